// The look-up windows as the program runs them: reached from the real main window by Ctrl+B,
// its menus and its toolbar, with the real info window behind them, and opening documents
// through it.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "LookupTestEnv.h"
#include "TestWindows.h"
#include "cSimpleCombo.h"
#include "cSingleInstance.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "frmAbrev.h"
#include "frmDVView.h"
#include "frmDictionary.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmSearch.h"
#include "frmSydebniReshenia.h"
#include "modMain.h"
#include "registerLookupWindowTypes.h"

namespace {

class LookupFromMainTest : public LookupEnv {
 protected:
  void SetUp() override {
    LookupEnv::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // tested here before building on it.
    if (HasFatalFailure()) return;
    setMainForm(nullptr);
    setInfoForm(nullptr);
    for (const char* page : {"info.htm", "blanklist.htm", "help.htm"})
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/info/HTML/") + QLatin1String(page),
                  home.filePath(QStringLiteral("HTML/") + QLatin1String(page)));
    QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/template.htm"),
                home.filePath(QStringLiteral("HTML/template.htm")));
    gMDIClosed = false;
    cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
    cWindowTypes::add(QStringLiteral("frmSearch"), [] { return new frmSearch; });
    registerLookupWindowTypes();
    mainWin = new frmMDIForm;
    // The process id in the name keeps test runs going on at the same time from meeting as one
    // instance.
    auto* guard = new cSingleInstance(
        QStringLiteral("mrv-lookup-wired-%1").arg(QCoreApplication::applicationPid()), mainWin);
    ASSERT_EQ(mainWin->Form_Load(guard), frmMDIForm::Loaded);
    mainWin->resize(1100, 800);
    mainWin->show();
    mainWin->sizeInfoWindow();
    mainWin->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWin.data()));
  }
  void TearDown() override {
    // Windows go first, while the base fixture still holds the font dialog that its TearDown
    // resets. The QPointer makes this a harmless delete of null when SetUp stopped early.
    delete mainWin.data();
    TestWindows::deleteAll();
    for (const char* type : {"frmAbrev", "frmDictionary", "frmDVView", "frmSydebniReshenia"})
      cWindowTypes::remove(QLatin1String(type));
    LookupEnv::TearDown();
  }
  // File 1 holds the elements of versions 12 and 71, the latest versions of acts 1 and 7 in file
  // 0. Version 12 is a tree: row 1000 is its root and row 1001 hangs under it.
  QStringList docFiles() const override {
    return {doc0(), QStringLiteral(R"(
INSERT INTO de1 VALUES (100, 1, 'top', 'ЗАКОН', '', '1');
INSERT INTO de1 VALUES (101, 1, 'Чл. 2', 'Предмет', 'Текст на члена', '5');
INSERT INTO ds1 VALUES (1000, 12, 100, 0);
INSERT INTO ds1 VALUES (1001, 12, 101, 1000);
INSERT INTO ds1 VALUES (1002, 71, 100, 0);
)")};
  }
  QString doc0() const override {
    return lookupDoc0() + QStringLiteral(R"(
INSERT INTO cs VALUES (1, 'Законодателство', 0, 0);
INSERT INTO cs VALUES (3, 'Счетоводство', 1, 0);
INSERT INTO cts VALUES (1, 'Y');
INSERT INTO dc VALUES (3, 1);
)");
  }
  QString userSql() const override {
    return QStringLiteral("UPDATE Settings SET Value='1' WHERE Key='ShowEvents';");
  }
  // A click on the menu's item, with the menu open as the user opens it.
  void clickMenuItem(const QString& menu, int index) {
    QAction* item = mainWin->menuItem(menu, index);
    ASSERT_TRUE(item);
    QMenu* m = mainWin->menu(menu);
    ASSERT_TRUE(m);
    // popup() returns at once, whereas exec() would block the test; the item's geometry is used
    // only after the menu is visible.
    m->popup(mainWin->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(waitFor([m] { return m->isVisible(); }));
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(item).center());
    ASSERT_TRUE(waitFor([m] { return !m->isVisible(); }));
  }
  void clickButton(const QString& key) {
    QAction* a = mainWin->toolbarButton(key);
    ASSERT_TRUE(a) << key.toStdString();
    // Clicking the button's own widget, not triggering the action, makes a hidden button fail the
    // test.
    QWidget* b = mainWin->Toolbar1()->widgetForAction(a);
    ASSERT_TRUE(b && b->isVisible()) << key.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  template <class T>
  T* shown() {
    // May return null: ASSERT cannot be used in a function that returns a value, so callers check
    // the result before using it.
    T* w = cWindows::find<T>();
    EXPECT_TRUE(w && waitFor([w] { return w->isVisible(); })) << T::staticMetaObject.className();
    return w;
  }
  QWidget* documentWindow(const QString& tag) {
    for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument")))
      if (cWindows::tag(w) == tag && !cWindows::isUnloaded(w)) return w;
    return nullptr;
  }
  // The window stands inside the screen or the work area, at least at its design size.
  static void expectOnScreen(QWidget* w) {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    // frameGeometry() is in screen coordinates for a top-level window and in the parent's for a
    // child, so each is compared with an area in the same coordinates.
    const QRect area =
        frame->isWindow() ? frame->screen()->availableGeometry() : frame->parentWidget()->rect();
    EXPECT_TRUE(area.contains(frame->frameGeometry())) << w->objectName().toStdString();
  }

  QPointer<frmMDIForm> mainWin;
};

TEST_F(LookupFromMainTest, CtrlBTheMenuAndTheToolbarOpenTheAbbreviationLookUp) {
  // The key goes to the focused widget, as from a keyboard, and to the main window when nothing
  // has focus.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mainWin.data(),
                  Qt::Key_B, Qt::ControlModifier);
  auto* abrev = shown<frmAbrev>();
  ASSERT_TRUE(abrev);
  ASSERT_TRUE(waitFor([abrev] { return QApplication::activeWindow() == abrev; }));
  expectOnScreen(abrev);
  EXPECT_EQ(mainWin->menuItem(QStringLiteral("mnuDocument"), 2)->text().remove(QLatin1Char('&')),
            QStringLiteral("Търсене по абревиатура"));
  abrev->Combo1()->setFocus();
  type(abrev->Combo1(), QStringLiteral("зс"));
  // Of the fixture's abbreviations only "ЗСч" of act 1 contains these letters, typed here in lower
  // case.
  ASSERT_TRUE(waitFor([abrev] { return abrev->List1()->count() == 1; }));
  clickRow(abrev->List1(), 0, true);
  // The act opens at its latest version, and the look-up steps aside for it.
  ASSERT_TRUE(waitFor([this] { return documentWindow(QStringLiteral("V12")) != nullptr; }));
  mainWin->activateWindow();
  // Either state counts as closed: already deleted, or unloaded and awaiting deletion.
  ASSERT_TRUE(waitFor([] {
    return cWindows::find<frmAbrev>() == nullptr || cWindows::find<frmAbrev>()->unloaded();
  }));

  clickMenuItem(QStringLiteral("mnuDocument"), 2);
  ASSERT_TRUE(shown<frmAbrev>());
  cWindows::find<frmAbrev>()->unloadWindow();
  // Runs the pending deletion now, so that the next shown() cannot find the old window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  clickButton(QStringLiteral("Abrev"));
  EXPECT_TRUE(shown<frmAbrev>());
}

TEST_F(LookupFromMainTest, TheStateGazetteWindowFromTheMenuAndToolbarOpensActsThroughTheRouter) {
  clickMenuItem(QStringLiteral("mnuExtras"), 2);
  auto* dv = shown<frmDVView>();
  ASSERT_TRUE(dv);
  // A QMdiSubWindow as parent shows that the window opened inside the work area.
  auto* sub = qobject_cast<QMdiSubWindow*>(dv->parentWidget());
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->isMinimized());
  expectOnScreen(dv);
  // A typed letter brings the search window forward; arrows stay in the list.
  dv->cboYear()->setFocus();
  QTest::keyClick(dv->cboYear(), Qt::Key_D);
  EXPECT_TRUE(shown<frmSearch>());
  EXPECT_EQ(dv->cboYear()->currentIndex(), 1);
  mainWin->mdiArea()->setActiveSubWindow(sub);

  WebBrowser* pane = dv->wbOfic();
  TestWindows::clickLink(pane, QStringLiteral("Нов закон"));
  // Act 7 has the single version 71, hence the tag V71.
  ASSERT_TRUE(waitFor([this] { return documentWindow(QStringLiteral("V71")) != nullptr; }));
  // The pane keeps its own page: the link opened a document window and did not navigate the pane.
  EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("Нов закон")));
  // The document window ends its build by taking the focus.
  ASSERT_TRUE(waitFor([this] {
    QMdiSubWindow* active = mainWin->mdiArea()->activeSubWindow();
    return active && active->widget() == documentWindow(QStringLiteral("V71"));
  }));

  // The toolbar button shows the one window again.
  sub->showMinimized();
  clickButton(QStringLiteral("DVView"));
  EXPECT_EQ(cWindows::findAll(QStringLiteral("frmDVView")).size(), 1);
  EXPECT_TRUE(sub->isVisible() && !sub->isMinimized());
}

TEST_F(LookupFromMainTest, TheDictionaryAndTheCourtDecisionSearchFromTheMenuAndToolbar) {
  clickMenuItem(QStringLiteral("mnuExtras"), 11);
  auto* dict = shown<frmDictionary>();
  ASSERT_TRUE(dict);
  expectOnScreen(dict);
  EXPECT_EQ(dict->cboName()->count(), 5);
  dict->unloadWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  clickButton(QStringLiteral("Rechnik"));
  EXPECT_TRUE(shown<frmDictionary>());

  clickMenuItem(QStringLiteral("mnuExtras"), 15);
  auto* sr = shown<frmSydebniReshenia>();
  ASSERT_TRUE(sr);
  ASSERT_TRUE(waitFor([sr] { return sr->firstActivationDone(); }));
  expectOnScreen(sr);
  // Decisions cite acts 1 and 3; the one citation of act 2 has an empty last field and adds no
  // row.
  EXPECT_EQ(sr->List1()->count(), 2);
  clickRow(sr->List1(), 1);
  clickRow(sr->lstChlen(), 0);
  QTest::mouseClick(sr->cmdSearch(), Qt::LeftButton);
  // Row 1 is act 1 and its first article is "Чл. 2". Four citations name it, two of them from
  // version 1000, so three decisions are listed.
  ASSERT_EQ(sr->lstReshenie()->count(), 3);
  sr->cmdClose()->setFocus();
  QTest::keyClick(sr->cmdClose(), Qt::Key_Escape);
  // Waits until the window is gone, so the toolbar click below has to open a new one.
  ASSERT_TRUE(waitFor([] { return cWindows::find<frmSydebniReshenia>() == nullptr; }));
  clickButton(QStringLiteral("SydebniResh"));
  EXPECT_TRUE(shown<frmSydebniReshenia>());
}

}  // namespace
