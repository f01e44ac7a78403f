// The running main window opens each window of the personal tools from its Extras menu, its
// toolbar and its deadlines button.
#include <QAction>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "../mainwin/MainWinFixture.h"
#include "../mainwin/MainWinLoader.h"
#include "../mainwin/SearchStandIn.h"
#include "PersonalFixture.h"
#include "WebBrowser.h"
#include "cDB.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmPripomniane.h"
#include "modMain.h"
#include "registerPersonalWindowTypes.h"

namespace {

// Drives a frmMDIForm through its menu actions, toolbar buttons and deadlines button, and checks
// through cWindows, by type name, that the matching window comes up. start() has to run first in a
// test: it builds both databases and only then loads the window into main, which the other helpers
// read. A step closes the earlier windows of its type, acts and then waits for a shown one, so a
// leftover cannot pass for a new window. The second test sets up its answer to the modal reminder
// before start(), because start() does not return while that dialog is up.
class MainWalk : public MainWinFixture {
 protected:
  void SetUp() override {
    MainWinFixture::SetUp();
    gMDIClosed = false;
    cWindowTypes::add("frmMain", [] { return new frmMain; });
    cWindowTypes::add("frmSearch", [] { return new frmSearch; });
    registerPersonalWindowTypes();
    // Comes after the base SetUp, since the pages are looked for under home, the program folder of
    // this test.
    WebBrowser::setRootFolder(home.path());
    QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/empty.htm"),
                home.path() + QStringLiteral("/HTML/empty.htm"));
  }
  void start(const QString& calendarRows = QString()) {
    buildDocs(calendarRows);
    // One folder row is put in here, and the first test relies on it when it counts the rows of fv
    // at its end.
    buildUser(QStringLiteral("INSERT INTO fv VALUES (1, 0, 'Papka');"));
    MainWinLoader::loadActive(main, QStringLiteral("mrv-personal-walk"));
  }
  void TearDown() override {
    MainWinLoader::unload(main);
    MainWinFixture::TearDown();
  }
  QAction* extras(int index) {
    return main->findChild<QAction*>(QStringLiteral("mnuExtras_%1").arg(index));
  }
  QWidget* toolButton(const QString& key) {
    auto* bar = main->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    if (!bar) return nullptr;
    // A button is known by the "key" property of its action, not by its caption; a missing toolbar
    // or an unknown key gives nullptr.
    for (QAction* a : bar->actions())
      if (a->property("key").toString() == key) return bar->widgetForAction(a);
    return nullptr;
  }
  // The window of that type is open and shown, in the work area or on its own.
  static bool shown(const char* type) {
    return QTest::qWaitFor([type] {
      QWidget* w = cWindows::find(QLatin1String(type));
      // A window on its way out may still be registered, so it counts as not open. In the work
      // area both the page and its frame must be visible, because either can be hidden on its own.
      if (!w || cWindows::isUnloaded(w)) return false;
      auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
      return w->isVisible() && (!sub || sub->isVisible());
    });
  }
  void closeAll(const char* type) {
    for (QWidget* w : cWindows::findAll(QLatin1String(type))) {
      QWidget* f = qobject_cast<QMdiSubWindow*>(w->parentWidget());
      (f ? f : w)->close();
    }
    // Closing may finish only after events are handled, so the wait goes on until none of that
    // type is registered.
    ASSERT_TRUE(
        QTest::qWaitFor([type] { return cWindows::findAll(QLatin1String(type)).isEmpty(); }));
  }
  QPointer<frmMDIForm> main;
};

TEST_F(MainWalk, ExtrasToolbarAndDeadlinesButtonOpenTheirWindows) {
  start();
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* type;
  };
  const std::vector<Step> steps = {
      {"Лична папка", [&] { extras(4)->trigger(); }, "frmLichnaPapka"},
      // The item is on while a document window is open.
      {"Въведи случай",
       [&] {
         main->setSluchaj(true);
         extras(5)->trigger();
       },
       "frmLichnaPapka"},
      {"Срокове", [&] { extras(9)->trigger(); }, "frmCalendar"},
      {"Следене на документи и членове", [&] { extras(17)->trigger(); }, "frmNabliudavani"},
      {"toolbar Лична папка",
       [&] { QTest::mouseClick(toolButton(QStringLiteral("Favorites")), Qt::LeftButton); },
       "frmLichnaPapka"},
      {"toolbar Срокове и важни събития",
       [&] { QTest::mouseClick(toolButton(QStringLiteral("Calendar")), Qt::LeftButton); },
       "frmCalendar"},
      {"deadlines button",
       [&] { main->findChild<QPushButton*>(QStringLiteral("cmdEvents"))->click(); }, "frmCalendar"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    closeAll(s.type);
    // Made anew for each step, so a box that comes up is charged to the step that caused it.
    MsgAnswerer any;
    s.act();
    EXPECT_TRUE(shown(s.type));
    EXPECT_TRUE(any.texts.isEmpty()) << any.texts.value(0).toStdString();
  }
  // The case made by "Въведи случай" is in the folders.
  EXPECT_EQ(getOptions().UserDB()->GetSingleValue(QStringLiteral("SELECT count(*) FROM fv")),
            QVariant(QStringLiteral("2")));
}

TEST_F(MainWalk, ADeadlineOfTheNextDaysShowsTheReminderAtStartAndItsButtonTheCalendar) {
  QString shownText;
  // The lambda runs inside start(), from the timer, while the dialog blocks; the click on its
  // button is what lets start() go on.
  whenModal([&](QWidget* w) {
    auto* reminder = qobject_cast<frmPripomniane*>(w);
    ASSERT_NE(reminder, nullptr);
    shownText = reminder->wbDeadlines->bodyHtml();
    QTest::mouseClick(reminder->cmdCalendar, Qt::LeftButton);
  });
  start(QStringLiteral("INSERT INTO tc VALUES ('%1', 'Срок по ЗДДС', 1);").arg(code(2)));
  // If no reminder came up, shownText would still be empty and fail here.
  EXPECT_EQ(shownText, QStringLiteral("Срок по ЗДДС<BR>"));
  // The calendar is made and shown once start-up is over (the main window's own handling of
  // its maximizing then decides what stays in sight).
  EXPECT_TRUE(
      QTest::qWaitFor([] { return cWindows::find(QStringLiteral("frmCalendar")) != nullptr; }));
  EXPECT_TRUE(QTest::qWaitFor(
      [] { return cWindows::findAll(QStringLiteral("frmPripomniane")).isEmpty(); }));
}

}  // namespace
