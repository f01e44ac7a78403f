// The comparison, history and article details windows on the sample database, opened as the
// user opens them: from the real main window's Links menu and toolbar and from an act page's
// article link, and driven with real clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <ostream>

#include "IMainForm.h"
#include "ISearchForm.h"
#include "ModStaticOptions.h"
#include "QStringPrinter.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "TestWindows.h"
#include "Twips.h"
#include "WebBrowser.h"
#include "cDB.h"
#include "cSingleInstance.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmChenDetails.h"
#include "frmDocVersions.h"
#include "frmDocVersionsComp.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmWBFind.h"
#include "modDateCode.h"
#include "modLocalFind.h"
#include "modMain.h"
#include "registerVersionWindowTypes.h"

// The search window's place: it records what it is asked to open.
class frmSearch : public QWidget, public ISearchForm {
  Q_OBJECT
 public:
  void NavigateDoc(const QString& docid, const QString& tid, const QString& sType) override {
    opened << docid + '|' + tid + '|' + sType;
  }
  QString GetDocTitleByid(const QString& id) override { return id; }
  static inline QStringList opened;
};

namespace {

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new QtTestApp("versions_windows_test"));

int tables(const WebBrowser* wb) { return int(wb->bodyHtml().count(QStringLiteral("<TABLE"))); }

class VersionWindowsTest : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    const QString h = home.path();
    for (const char* d : {"HTML", "dataf", "temp"}) QDir(h).mkpath(d);
    for (const char* f : {"template.htm", "arrows.gif", "empty.htm"})
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/") + f, h + "/HTML/" + f);
    for (const char* f : {"info.htm", "blanklist.htm", "help.htm"})
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/info/HTML/") + f, h + "/HTML/" + f);
    QStringList files;
    for (int k = 0; k < 6; ++k) {
      QFile src(QStringLiteral(MRV_SOURCE_DIR "/data/sample/doc%1.sql").arg(k));
      ASSERT_TRUE(src.open(QIODevice::ReadOnly));
      files << QString::fromUtf8(src.readAll());
    }
    openDatabases(
        files, QStringLiteral("UPDATE Settings SET Value='1' WHERE Key='ShowEvents';") + userSql());
    if (HasFatalFailure()) return;
    WebBrowser::setRootFolder(h);
    gMDIClosed = false;
    frmSearch::opened.clear();
    cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
    cWindowTypes::add(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    registerVersionWindowTypes();
    frmWBFind::registerFactory();
    mdi = new frmMDIForm;
    auto* guard = new cSingleInstance(
        QStringLiteral("mrv-versions-%1").arg(QCoreApplication::applicationPid()), mdi);
    ASSERT_EQ(mdi->Form_Load(guard), frmMDIForm::Loaded);
    mdi->resize(1000, 750);
    mdi->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi));
  }
  void TearDown() override {
    delete mdi.data();
    TestWindows::deleteAll();
    TestHome::TearDown();
  }
  virtual QString userSql() const { return QString(); }

  // The act version opened through the info window and made the active document window.
  frmDocument* openAct(qint32 version) {
    QString tag = QStringLiteral("V") + QString::number(version);
    gInfoForm()->docNavigate(version, tag, QStringLiteral("1"), QStringLiteral("top"), QString(),
                             0);
    auto* doc = qobject_cast<frmDocument*>(cWindows::find(QStringLiteral("frmDocument"), tag));
    if (!doc) return nullptr;
    auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
    QApplication::setActiveWindow(mdi);
    if (sub) mdi->mdiArea()->setActiveSubWindow(sub);
    QCoreApplication::processEvents();
    return doc;
  }
  static void chooseFirstLeft(frmDocVersionsComp* comp) {
    comp->cboLeft()->setFocus();
    QTest::keyClick(comp->cboLeft(), Qt::Key_Down);
  }

  QPointer<frmMDIForm> mdi;
};

TEST_F(VersionWindowsTest, ComparisonFromTheLinksMenuAndTheToolbar) {
  ASSERT_TRUE(openAct(3));
  mdi->mnuLinks_Click(0);
  QPointer<frmDocVersionsComp> comp = cWindows::find<frmDocVersionsComp>();
  ASSERT_TRUE(comp);
  EXPECT_EQ(cWindows::tag(comp), "V3");
  EXPECT_EQ(comp->dti, "1");
  EXPECT_TRUE(comp->windowTitle().contains(QStringLiteral("Закон за счетоводството")));
  // The right list shows the window's version, the left one only the earlier ones, unchosen.
  ASSERT_EQ(comp->cboRight()->count(), 3);
  EXPECT_EQ(comp->cboRight()->currentData().toInt(), 3);
  EXPECT_TRUE(comp->cboRight()->currentText().startsWith(QStringLiteral("ДВ. 101 от ")));
  ASSERT_EQ(comp->cboLeft()->count(), 2);
  EXPECT_EQ(comp->cboLeft()->currentIndex(), -1);
  EXPECT_EQ(tables(comp->oWB()), 0);
  EXPECT_EQ(comp->cmdStop()->text(), QStringLiteral("Спри"));
  EXPECT_FALSE(comp->cmdStop()->isEnabled());

  // Choosing the left version compares at once: version 54 against 101.
  chooseFirstLeft(comp);
  EXPECT_EQ(comp->cboLeft()->currentData().toInt(), 2);
  const QString page = comp->oWB()->bodyHtml();
  EXPECT_GT(tables(comp->oWB()), 5);
  EXPECT_TRUE(page.contains(QStringLiteral("<font color=\"#00CC00\">")));
  EXPECT_TRUE(comp->oWB()->toPlainText().contains(QStringLiteral("Нетекущи активи")))
      << "the insert of Чл. 4 is filled in";
  EXPECT_FALSE(page.contains(QStringLiteral("[[таблица1]]")));
  EXPECT_EQ(comp->cmdStop()->text(), QStringLiteral("Готово"));
  EXPECT_FALSE(comp->cmdStop()->isEnabled());
  EXPECT_TRUE(comp->cboLeft()->isEnabled());

  // Another right version empties the page and limits the left list.
  comp->cboRight()->setFocus();
  QTest::keyClick(comp->cboRight(), Qt::Key_Down);
  EXPECT_EQ(comp->cboRight()->currentData().toInt(), 2);
  EXPECT_EQ(comp->cboLeft()->count(), 1);
  EXPECT_EQ(comp->cboLeft()->currentIndex(), -1);
  EXPECT_EQ(tables(comp->oWB()), 0);

  // The toolbar button reuses the window for the same act: new right version, no left choice.
  openAct(2);
  mdi->Toolbar1_ButtonClick(QStringLiteral("Compare"));
  ASSERT_EQ(cWindows::findAll(QStringLiteral("frmDocVersionsComp")).size(), 1);
  EXPECT_EQ(cWindows::tag(comp), "V2");
  EXPECT_EQ(comp->cboRight()->currentData().toInt(), 2);
  EXPECT_EQ(comp->cboLeft()->currentIndex(), -1);

  // Ctrl+F in the page opens the find window.
  QString found;
  comp->oWB()->setFocus();
  QTest::keyClick(comp->oWB(), Qt::Key_F, Qt::ControlModifier);
  // The find window opens once the key event is done; it is modal, so it is closed from a timer.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && qstrcmp(w->metaObject()->className(), "frmWBFind") == 0) {
        found = QStringLiteral("frmWBFind");
        poll.stop();
        w->close();
      }
    }
  });
  poll.start(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return found == QLatin1String("frmWBFind"); }));

  // A very small window keeps a pane of at least 60 x 100 twips.
  comp->resize(10, 10);
  EXPECT_GE(comp->oWB()->width(), 4);
  EXPECT_GE(comp->oWB()->height(), 6);
}

TEST_F(VersionWindowsTest, StopAndEscapeEndARunningComparisonAtItsNextRow) {
  ASSERT_TRUE(openAct(3));
  mdi->mnuLinks_Click(0);
  QPointer<frmDocVersionsComp> comp = cWindows::find<frmDocVersionsComp>();
  ASSERT_TRUE(comp);
  int rows = 0;
  auto stop = QObject::connect(comp, &frmDocVersionsComp::rowAppended, [&] {
    if (++rows == 2) QTest::mouseClick(comp->cmdStop(), Qt::LeftButton);
  });
  chooseFirstLeft(comp);
  QObject::disconnect(stop);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(tables(comp->oWB()), 2);
  EXPECT_EQ(comp->cmdStop()->text(), QStringLiteral("Спряно"));
  EXPECT_FALSE(comp->cmdStop()->isEnabled());
  EXPECT_TRUE(comp->cboLeft()->isEnabled());

  // Running again empties the page first; Esc on the stop button closes the window.
  rows = 0;
  QObject::connect(comp, &frmDocVersionsComp::rowAppended, [&] {
    if (++rows == 1) QTest::keyClick(comp->cmdStop(), Qt::Key_Escape);
  });
  comp->cboLeft()->setFocus();
  QTest::keyClick(comp->cboLeft(), Qt::Key_Down);
  EXPECT_EQ(rows, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(comp.isNull()); }));
  EXPECT_TRUE(mdi->isVisible());
}

// The main window's work area on the screen: a window of its own opens inside it.
QRect workAreaOnScreen(frmMDIForm* m) {
  const QWidget* port = m->mdiArea()->viewport();
  return QRect(port->mapToGlobal(QPoint(0, 0)), port->size());
}

TEST_F(VersionWindowsTest, HistoryOpensAndComparesVersions) {
  ASSERT_TRUE(openAct(3));
  mdi->mnuLinks_Click(3);
  QPointer<frmDocVersions> history = cWindows::find<frmDocVersions>();
  ASSERT_TRUE(history);
  EXPECT_EQ(cWindows::tag(history), "V3");
  EXPECT_EQ(history->dti, 1);
  EXPECT_TRUE(history->lblDocName()->text().contains(QStringLiteral("Закон за счетоводството")));
  QListWidget* list = history->ListView1();
  ASSERT_EQ(list->count(), 3);
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("ДВ бр. 101 от ")));
  EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("ДВ бр. 23 от ")));
  EXPECT_EQ(history->y(), qMax(Twips::toPx(1000), workAreaOnScreen(mdi).top()));
  EXPECT_TRUE(workAreaOnScreen(mdi).contains(history->frameGeometry()));

  // Nothing selected: Open and Compare do nothing.
  QTest::mouseClick(history->cmdOpen(), Qt::LeftButton);
  QTest::mouseClick(history->cmdCompare(), Qt::LeftButton);
  EXPECT_TRUE(frmSearch::opened.isEmpty());
  EXPECT_TRUE(cWindows::findAll(QStringLiteral("frmDocVersionsComp")).isEmpty());

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(2)).center());
  QTest::mouseClick(history->cmdOpen(), Qt::LeftButton);
  EXPECT_EQ(frmSearch::opened, QStringList{"1|top|1"});

  // Every Compare makes a comparison window of its own, without a tag, and runs it.
  QTest::mouseClick(history->cmdCompare(), Qt::LeftButton);
  QTest::mouseClick(history->cmdCompare(), Qt::LeftButton);
  const QList<QWidget*> comps = cWindows::findAll(QStringLiteral("frmDocVersionsComp"));
  ASSERT_EQ(comps.size(), 2);
  for (QWidget* w : comps) {
    auto* comp = qobject_cast<frmDocVersionsComp*>(w);
    EXPECT_TRUE(cWindows::tag(comp).isEmpty());
    EXPECT_EQ(comp->cboLeft()->count(), 3) << "every version, the chosen one included";
    EXPECT_EQ(comp->cboLeft()->currentData().toInt(), 1);
    EXPECT_EQ(comp->cboRight()->currentData().toInt(), 3);
    EXPECT_GT(tables(comp->oWB()), 5);
  }

  // Reopening from the same document shows the same window; closing stores its place.
  mdi->mnuLinks_Click(3);
  EXPECT_EQ(cWindows::findAll(QStringLiteral("frmDocVersions")).size(), 1);
  history->move(history->x(), 200);
  QTest::mouseClick(history->cmdExit(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(history.isNull()); }));
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("OPT_DOCVER_TOP")), QString::number(200 * 15));
}

class StoredPlaceTest : public VersionWindowsTest {
 protected:
  QString userSql() const override {
    return QStringLiteral(
        "INSERT INTO Settings VALUES ('OPT_DOCVER_TOP', 'abc');"
        "INSERT INTO Settings VALUES ('OPT_DOCVER_LEFT', '999999');");
  }
};

TEST_F(StoredPlaceTest, PlacesThatAreNoNumbersOrOffTheScreenStayReachable) {
  ASSERT_TRUE(openAct(3));
  mdi->mnuLinks_Click(3);
  frmDocVersions* history = cWindows::find<frmDocVersions>();
  ASSERT_TRUE(history);
  const QRect area = workAreaOnScreen(mdi);
  EXPECT_EQ(history->y(), qMax(Twips::toPx(1000), area.top()));
  EXPECT_TRUE(area.contains(history->frameGeometry()));
}

QTextCursor articleLink(WebBrowser* wb, const QString& label) {
  for (QTextBlock b = wb->document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QString href = f.charFormat().anchorHref();
      if (href.contains(QStringLiteral("chlendts=")) && href.contains(label)) {
        QTextCursor c(wb->document());
        c.setPosition(f.position());
        return c;
      }
    }
  }
  return QTextCursor();
}

TEST_F(VersionWindowsTest, ArticleDetailsFromAnArticleLinkOfThePage) {
  frmDocument* doc = openAct(3);
  ASSERT_TRUE(doc);
  WebBrowser* page = doc->WebBrowser1;
  const QTextCursor at = articleLink(page, QStringLiteral("Чл. 2|"));
  ASSERT_FALSE(at.isNull());
  page->setTextCursor(at);
  page->ensureCursorVisible();
  QRect r = page->cursorRect(at);
  QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, r.center() + QPoint(4, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cWindows::find<frmChenDetails>()); }));
  QPointer<frmChenDetails> details = cWindows::find<frmChenDetails>();
  EXPECT_EQ(details->lmyId, doc->myId);
  EXPECT_EQ(details->sParams, QStringLiteral("Чл. 2|7|1"));
  EXPECT_EQ(cWindows::tag(details), "V3");
  EXPECT_TRUE(
      details->windowTitle().startsWith(QStringLiteral("Чл. 2 от Закон за счетоводството")));

  // One element in every version: one entry, marked and shown.
  ASSERT_EQ(details->cboHistory()->count(), 1);
  EXPECT_EQ(details->cboHistory()->currentIndex(), 0);
  EXPECT_TRUE(details->cboHistory()->currentText().startsWith(QStringLiteral("* Изменен")));
  EXPECT_TRUE(details->Text1()->toPlainText().startsWith(QStringLiteral("Малко предприятие")));

  QTreeWidget* tree = details->tvwPrepratki();
  QStringList keys;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    keys << (*it)->data(0, frmChenDetails::kKeyRole).toString();
  EXPECT_EQ(keys.first(), "LAWS");
  EXPECT_FALSE(details->cmdRight()->isEnabled());
  EXPECT_FALSE(details->cmdLeft()->isEnabled());
  EXPECT_EQ(keys, (QStringList{"LAWS", "T2", "", "T4", ""}));

  // Activating the document window behind the pop-up closes the pop-up.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(tree->topLevelItem(0)->child(0)).center());
  EXPECT_TRUE(details->cmdOpen()->isEnabled());
  ASSERT_TRUE(TestWindows::showActive(details));
  mdi->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(details.isNull()); }));
}

TEST_F(VersionWindowsTest, ComparisonWithoutVersionsPageOrEarlierVersions) {
  // A version that does not exist: empty lists, nothing compared, the window usable.
  QFile::remove(home.filePath(QStringLiteral("HTML/empty.htm")));
  auto* comp = new frmDocVersionsComp;
  comp->setVersions(999, 0);
  comp->forceCboReload();
  EXPECT_EQ(comp->cboRight()->count(), 0);
  EXPECT_EQ(comp->cboLeft()->count(), 0);
  EXPECT_FALSE(comp->compareVersions());
  delete comp;

  // Without the empty page the rows still come; the first version has no earlier one.
  comp = new frmDocVersionsComp;
  comp->setVersions(3, 1);
  comp->show();
  EXPECT_EQ(comp->cboLeft()->currentData().toInt(), 1);
  comp->cboLeft_Click();
  EXPECT_GT(tables(comp->oWB()), 5);
  comp->setVersions(1, 0);
  comp->forceCboReload();
  EXPECT_EQ(comp->cboLeft()->count(), 0);
  EXPECT_EQ(tables(comp->oWB()), 0);
  delete comp;

  // A past date before every version: no version to show, nothing starts by itself.
  gMainForm()->bIsSetDate = true;
  gMainForm()->sLawDateWhere = QStringLiteral(" AND vtd<='") + encodeDate("1990-01-01") + "'";
  comp = new frmDocVersionsComp;
  comp->setVersions(3, 2);
  comp->show();
  EXPECT_EQ(comp->cboRight()->count(), 0);
  EXPECT_EQ(tables(comp->oWB()), 0);
  delete comp;
  gMainForm()->bIsSetDate = false;
  gMainForm()->sLawDateWhere.clear();
}

}  // namespace

#include "VersionWindows_test.moc"
