// The info window as the program runs it: started inside the real main window, a category
// clicked in its tree, the title list paged with the main window's page buttons, a title opened
// and the link windows shown for it.
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "InfoTestEnv.h"
#include "TestWindows.h"
#include "WebBrowser.h"
#include "cInfoPane.h"
#include "cSingleInstance.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmPrepratki.h"
#include "frmToPrepratki.h"
#include "modMain.h"

namespace {

class WiredInfoWindowTest : public InfoEnv {
 protected:
  void SetUp() override {
    InfoEnv::SetUp();
    setMainForm(nullptr);
    setInfoForm(nullptr);
    gMDIClosed = false;
    cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
    cWindowTypes::add(QStringLiteral("frmPrepratki"), [] { return new frmPrepratki; });
    cWindowTypes::add(QStringLiteral("frmToPrepratki"), [] { return new frmToPrepratki; });
    WebBrowser::setRootFolder(home.path());
    mdi = new frmMDIForm;
    auto* guard = new cSingleInstance(
        QStringLiteral("mrv-info2-wired-%1").arg(QCoreApplication::applicationPid()), mdi);
    ASSERT_EQ(mdi->Form_Load(guard), frmMDIForm::Loaded);
    info = dynamic_cast<frmMain*>(gInfoForm());
    ASSERT_TRUE(info);
    mdi->resize(1000, 750);
    mdi->show();
    mdi->sizeInfoWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi));
  }
  void TearDown() override {
    delete mdi.data();
    TestWindows::deleteAll();
    InfoEnv::TearDown();
  }
  QString userSql() const override {
    return QStringLiteral("UPDATE Settings SET Value='1' WHERE Key='ShowEvents';");
  }

  QTreeWidgetItem* node(const QString& key) {
    for (QTreeWidgetItemIterator it(info->tvCats()); *it; ++it)
      if ((*it)->data(0, cInfoPane::KeyRole).toString() == key) return *it;
    return nullptr;
  }
  void clickNode(const QString& key) {
    QTreeWidgetItem* item = node(key);
    ASSERT_TRUE(item) << key.toStdString();
    QTreeWidget* tree = info->tvCats();
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCoreApplication::processEvents();
  }
  void clickButton(int index) {
    QPushButton* b = mdi->cmdNav(index);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << index;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void clickLink(const QString& text) {
    TestWindows::clickLink(info->wbInfo(), text);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  QString paneText() const { return info->wbInfo()->toPlainText(); }

  QPointer<frmMDIForm> mdi;
  frmMain* info = nullptr;
};

TEST_F(WiredInfoWindowTest, TheSplitterBarLiesOverThePaneAndDrags) {
  auto* bar = info->findChild<QFrame*>(QStringLiteral("Frame1"));
  ASSERT_TRUE(bar);
  const int left = bar->x();
  // Every pixel of the bar is the bar's, the first one too.
  EXPECT_EQ(info->childAt(QPoint(left, bar->y() + 50)), bar);
  EXPECT_EQ(info->childAt(QPoint(left + bar->width() - 1, bar->y() + 50)), bar);
  // Pressed on its first pixel and dragged 60 pixels to the right, as a user drags it.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(0, 50));
  QTest::mouseMove(bar, QPoint(60, 50));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(60 - (bar->x() - left), 50));
  EXPECT_EQ(bar->x(), left + 60);
  EXPECT_EQ(info->wbInfo()->x(), bar->x() + bar->width());
  EXPECT_GE(info->tvCats()->width(), left + 60 - 8);
}

TEST_F(WiredInfoWindowTest, CategoryTitlesPageButtonsAndATitleOpened) {
  // Start-up filled the tabs and the default tab's tree behind the start page.
  ASSERT_EQ(info->TabStrip1()->count(), 2);
  EXPECT_EQ(info->TabStrip1()->tabText(info->TabStrip1()->currentIndex()),
            QStringLiteral("Законодателство"));
  EXPECT_EQ(info->treeTag(), QStringLiteral("info"));
  EXPECT_TRUE(node(QStringLiteral("N2")));

  clickNode(QStringLiteral("N5"));
  EXPECT_EQ(info->treeTag(), QStringLiteral("5"));
  EXPECT_EQ(info->iCount, 95);
  EXPECT_TRUE(paneText().contains(QStringLiteral("Много документи")));
  EXPECT_TRUE(paneText().contains(QStringLiteral("Документ 000")));
  EXPECT_FALSE(paneText().contains(QStringLiteral("Документ 040")));
  EXPECT_FALSE(mdi->cmdNav(0)->isEnabled());

  struct Step {
    int button;
    qint32 pos;
    QString first, last;
  };
  const Step steps[] = {
      {2, 40, QStringLiteral("Документ 040"), QStringLiteral("Документ 079")},
      {3, 80, QStringLiteral("Документ 080"), QStringLiteral("Документ 094")},
      {1, 40, QStringLiteral("Документ 040"), QStringLiteral("Документ 079")},
      {0, 0, QStringLiteral("Документ 000"), QStringLiteral("Документ 039")},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    clickButton(s.button);
    EXPECT_EQ(info->iNavPos, s.pos);
    EXPECT_TRUE(paneText().contains(s.first));
    EXPECT_TRUE(paneText().contains(s.last));
    EXPECT_FALSE(paneText().contains(s.pos == 0 ? QStringLiteral("Документ 040")
                                                : QStringLiteral("Документ 000")));
  }

  // An act's title opens its latest version in a document window through docNavigate.
  clickNode(QStringLiteral("N3"));
  EXPECT_EQ(info->iNavPos, 0);
  clickLink(QStringLiteral("Закон за счетоводството"));
  QWidget* doc = nullptr;
  for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument")))
    if (cWindows::tag(w) == QLatin1String("V11")) doc = w;
  ASSERT_TRUE(doc);
  const qint32 opened = qobject_cast<frmDocument*>(doc)->myId;
  // The history of opened documents gave the window its row.
  ASSERT_GT(opened, 0);

  // Its link windows come from their registered makers, opened for its version and its row, so
  // that what is opened from them has it as parent.
  for (const auto& [index, type] : {std::pair{1, "frmToPrepratki"}, std::pair{2, "frmPrepratki"}}) {
    SCOPED_TRACE(type);
    // The Links menu works on the active document window.
    auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
    ASSERT_TRUE(sub && sub->mdiArea());
    QApplication::setActiveWindow(mdi);
    sub->mdiArea()->setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    mdi->mnuLinks_Click(index);
    QCoreApplication::processEvents();
    const QList<QWidget*> found = cWindows::findAll(QLatin1String(type));
    ASSERT_EQ(found.size(), 1);
    auto* links = qobject_cast<cLinkWindow*>(found.first());
    ASSERT_TRUE(links);
    EXPECT_EQ(links->dvi, 11);
    EXPECT_EQ(links->myId, opened);
  }

  // A document opened from the links window has the act's window as its parent in the history.
  auto* from = qobject_cast<frmPrepratki*>(cWindows::find(QStringLiteral("frmPrepratki")));
  ASSERT_TRUE(from);
  QTreeWidgetItem* first = nullptr;
  for (QTreeWidgetItemIterator it(from->tvwPrepratki()); *it && !first; ++it)
    if ((*it)->parent()) first = *it;
  ASSERT_TRUE(first) << "the act links to no document";
  const qsizetype before = cWindows::findAll(QStringLiteral("frmDocument")).size();
  from->openLinkNode(first);
  QCoreApplication::processEvents();
  const QList<QWidget*> docs = cWindows::findAll(QStringLiteral("frmDocument"));
  ASSERT_GT(docs.size(), before) << first->text(0).toStdString();
  auto* child = qobject_cast<frmDocument*>(docs.last());
  EXPECT_EQ(child->myPId, opened);
}

}  // namespace
