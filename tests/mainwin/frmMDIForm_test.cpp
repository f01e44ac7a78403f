// The main window on offscreen Qt: load and its failures, the past-date state, indicators on
// calendar rows, availability pictures, menus and toolbar, windows grouped by tag, closing.
#include "frmMDIForm.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "MainWinFixture.h"
#include "MainWinLoader.h"
#include "StandIns.h"
#include "cMainToolbar.h"
#include "cSingleInstance.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "modMain.h"

namespace {

const QString kGuard = QStringLiteral("mrv-test");

}  // namespace

// Catches the addresses the program hands to the desktop.
class UrlSink : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  // QDesktopServices finds this method by its name, "open", so it must stay a slot that takes one
  // QUrl.
  void open(const QUrl& u) { urls << u; }
};

namespace {

class MainWindowTest : public MainWinFixture {
 protected:
  void SetUp() override {
    MainWinFixture::SetUp();
    // This flag is global and a test that quits the program leaves it true, so it is put back
    // before each test.
    gMDIClosed = false;
    cWindowTypes::add("frmMain", [] { return new frmMain; });
    cWindowTypes::add("frmSearch", [] { return new frmSearch; });
    for (const char* t : {"frmToPrepratki", "frmDocVersionsComp", "frmDocVersions", "frmRemarks",
                          "frmLichnaPapka", "frmCalendar"}) {
      const QString type = QLatin1String(t);
      // The name is captured by value because the factory runs long after this loop step has
      // ended. The last return serves the one name not compared above it, frmCalendar; a new name
      // in the list needs a line of its own.
      cWindowTypes::add(type, [type]() -> QWidget* {
        if (type == "frmToPrepratki") return new frmToPrepratki;
        if (type == "frmDocVersionsComp") return new frmDocVersionsComp;
        if (type == "frmDocVersions") return new frmDocVersions;
        if (type == "frmRemarks") return new frmRemarks;
        if (type == "frmLichnaPapka") return new frmLichnaPapka;
        return new frmCalendar;
      });
    }
  }
  void TearDown() override {
    // The windows go first, while the program folder and its databases still exist.
    MainWinLoader::unload(main);
    MainWinFixture::TearDown();
  }
  // A loaded, shown main window on the fixture.
  frmMDIForm::LoadResult load() { return MainWinLoader::load(main, kGuard, &guard); }
  // Puts a document in the registry and in the work area and makes it the active sub-window, which
  // is where the menu commands look for their document. The tag is set in the constructor, so it
  // is already there when the window is registered. After addChild() the document's parent is its
  // sub-window, which the cast relies on.
  frmDocument* openDocument(const QString& tag) {
    auto* doc = new frmDocument(tag);
    cWindows::add(doc);
    main->addChild(doc)->show();
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(doc->parentWidget()));
    return doc;
  }
  // Becomes null by itself when the window is deleted, so unloading a second time deletes nothing.
  QPointer<frmMDIForm> main;
  // Filled by load(); the second-copy test listens to its signal.
  cSingleInstance* guard = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, LoadFillsTheStateTheToolbarAndTheStatusBar) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  EXPECT_EQ(gMainForm(), main.data());
  // Without a past date chosen, both filter texts below must be empty, so that nothing is
  // restricted by date.
  EXPECT_FALSE(main->bIsSetDate);
  EXPECT_TRUE(main->sLawDateWhere.isEmpty());
  EXPECT_TRUE(main->sDocDateWhere.isEmpty());
  // The same day is kept in two forms: todDate with hyphens, realDate with dots. The status bar
  // shows the second.
  EXPECT_EQ(main->todDate, QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(main->realDate, QDate::currentDate().toString("yyyy.MM.dd"));
  // The month list counts from 0, so index 2 is March.
  EXPECT_EQ(main->aMonths.value(2), text("TXT_MAR"));
  EXPECT_EQ(main->windowTitle(), text("TXT_NAME"));
  EXPECT_EQ(main->sbPanel(1)->text(), main->realDate);
  EXPECT_EQ(main->sbPanel(2)->text(), text("TXT_MDI_STATUSBAR_TITLE"));
  EXPECT_TRUE(main->isMaximized());
  EXPECT_TRUE(main->infoSubWindow());

  // Seventeen buttons, six separators, a separator last.
  const QList<QAction*> items = main->Toolbar1()->actions();
  int buttons = 0, separators = 0;
  // The conditional picks which of the two counters is raised.
  for (QAction* a : items) (a->isSeparator() ? separators : buttons)++;
  EXPECT_EQ(buttons, 17);
  EXPECT_EQ(separators, 6);
  EXPECT_TRUE(items.last()->isSeparator());
  // No document window: the eight switchable buttons are grey, the menu items off.
  for (const QString& key : cMainToolbar::switchable()) {
    EXPECT_EQ(main->buttonPicture(key), key + "Gray") << key.toStdString();
    // QIcon has no equality operator, so the cache keys are compared; they agree only if the
    // button carries the very picture that cMainToolbar hands out.
    EXPECT_EQ(main->toolbarButton(key)->icon().cacheKey(),
              cMainToolbar::picture(key + "Gray").cacheKey());
  }
  EXPECT_EQ(main->buttonPicture("Favorites"), "Favorites");
  EXPECT_FALSE(main->menuItem("mnuFile", 4)->isEnabled());
  EXPECT_FALSE(main->menuItem("mnuExtras", 5)->isEnabled());
  EXPECT_TRUE(main->menuItem("mnuFile", 0)->isEnabled());
  EXPECT_FALSE(main->menuItem("mnuHelp", 1)->isEnabled());
}

// An info window whose load ends in a modal window (the reminder of deadlines): what it finds of
// the main window at that moment.
class InfoWithReminder : public frmMain {
 public:
  // Looks at the main window from inside the load, since after load() has returned the window is
  // shown whatever the order was. The null check makes an unregistered main window count as not
  // shown.
  void Form_Load() override {
    frmMain::Form_Load();
    IMainForm* m = gMainForm();
    mainShownAtLoad = m && m->window()->isVisible() && m->window()->isMaximized();
  }
  // Static because the factory creates the object during load() and the test holds no pointer to
  // it. The test sets it to false first.
  static inline bool mainShownAtLoad = false;
};

TEST_F(MainWindowTest, TheMainWindowShowsBeforeTheInfoWindowsReminder) {
  buildDocs();
  buildUser();
  InfoWithReminder::mainShownAtLoad = false;
  // Takes the place of the factory registered in SetUp, so it has to come before load().
  cWindowTypes::add("frmMain", [] { return new InfoWithReminder; });
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  EXPECT_TRUE(InfoWithReminder::mainShownAtLoad);
}

TEST_F(MainWindowTest, GetRightDateReadsBothFormsAndRefusesShortText) {
  buildDocs();
  buildUser();
  // Constructed but not loaded: the month names must already be there after the constructor.
  main = new frmMDIForm;
  const QString march = main->aMonths.value(2);
  struct Case {
    // The text given, the text returned, and what the argument holds afterwards, since
    // getRightDate() trims it in place.
    QString in, out, trimmed;
  } cases[] = {
      {" 2007-03-05 ", "05 " + march + " 2007", "2007-03-05"},
      {"5.3.2007", "5 " + march + " 2007", "5.3.2007"},
      {"2007-3-5", "5 " + march + " 2007", "2007-3-5"},
      {"07-03-05", "05 " + march + " 07", "07-03-05"},
      {"05.03.2007 10:22", "05 " + march + " 2007", "05.03.2007 10:22"},
      {"2007-3", "", "2007-3"},
      {"20070305", "", "20070305"},
  };
  // Day and year keep the digits they came with: "2007-3-5" gives day 5 without a zero, "07-03-05"
  // keeps the year 07. A time after the date is dropped. Text with two parts or with no separators
  // gives an empty result but is still left trimmed.
  for (Case& c : cases) {
    QString s = c.in;
    EXPECT_EQ(main->getRightDate(s), c.out) << c.in.toStdString();
    EXPECT_EQ(s, c.trimmed);
  }
  main->aMonths[2].clear();
  QString s = "2007-03-05";
  // An empty month name leaves the two spaces around it, and the date is still returned.
  EXPECT_EQ(main->getRightDate(s), "05  2007");
}

// Three independent results come from the calendar rows and two settings. A deadline from today up
// to 7 days ahead shows the button, and 8 days is too far. The button blinks only if OPT_TMR_CHECK
// does not hold today's date. A row with 5 in its last column is a holiday: it shows the label,
// not the button, and a ShowHolidays value of "1" hides the label while an empty one shows it.
TEST_F(MainWindowTest, DeadlineButtonAndHolidayLabelFollowTheCalendarRows) {
  const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyyMMdd");
  const QString today = QDate::currentDate().toString("yyyyMMdd");
  struct Case {
    const char* name;
    QString rows;
    QString tmrCheck;
    QString showHolidays;
    bool button, blinking, label;
  } cases[] = {
      {"deadline in 7 days, calendar seen yesterday",
       QString("INSERT INTO tc VALUES ('%1','ДДС',1);").arg(code(7)), yesterday, "", true, true,
       false},
      {"deadline today, calendar seen today",
       QString("INSERT INTO tc VALUES ('%1','ДДС',2);").arg(code(0)), today, "", true, false,
       false},
      {"deadline in 8 days", QString("INSERT INTO tc VALUES ('%1','ДДС',3);").arg(code(8)),
       yesterday, "", false, false, false},
      {"only holidays", QString("INSERT INTO tc VALUES ('%1','Празник',5);").arg(code(0)),
       yesterday, "", false, false, true},
      {"holiday, preference off", QString("INSERT INTO tc VALUES ('%1','Празник',5);").arg(code(0)),
       yesterday, "1", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The databases are written anew for each case, so the options held from the case before have
    // to go first.
    resetOptionsForTesting();
    buildDocs(c.rows);
    buildUser(QString("UPDATE Settings SET Value='%1' WHERE Key='OPT_TMR_CHECK';"
                      "UPDATE Settings SET Value='%2' WHERE Key='ShowHolidays';")
                  .arg(c.tmrCheck, c.showHolidays));
    ASSERT_EQ(load(), frmMDIForm::Loaded);
    EXPECT_EQ(main->cmdEvents()->isVisible(), c.button);
    EXPECT_EQ(main->tmrEvents()->isActive(), c.blinking);
    EXPECT_EQ(main->frmHoliday()->isVisible(), c.label);
    if (c.label) {
      // Qt numbers the days from 1 for Monday to 7 for Sunday and the list counts from 0, hence
      // the minus one.
      const QString weekday = main->daysOfWeek.value(QDate::currentDate().dayOfWeek() - 1);
      EXPECT_TRUE(main->lblHoliday()->text().startsWith(weekday + " "));
      EXPECT_TRUE(main->lblHoliday()->text().endsWith("\nПразник"));
    }
    if (c.blinking) {
      EXPECT_EQ(main->eventsColor(), frmMDIForm::kEventsWhite);
      // The timer's handler is called directly, so the colour changes are checked without waiting
      // for real ticks.
      main->tmrEvents_Timer();
      EXPECT_EQ(main->eventsColor(), frmMDIForm::kEventsRed);
      main->tmrEvents_Timer();
      EXPECT_EQ(main->eventsColor(), frmMDIForm::kEventsWhite);
      // This third tick leaves the button red, so the white found after the click must come from
      // the click.
      main->tmrEvents_Timer();
      // The click opens the calendar, stops the blinking and remembers today.
      QTest::mouseClick(main->cmdEvents(), Qt::LeftButton);
      EXPECT_FALSE(main->tmrEvents()->isActive());
      EXPECT_EQ(main->eventsColor(), frmMDIForm::kEventsWhite);
      EXPECT_EQ(text("OPT_TMR_CHECK"), today);
      EXPECT_TRUE(cWindows::find("frmCalendar"));
    }
    // The next case loads a new window into the same pointer, so this one has to be deleted within
    // the loop.
    MainWinLoader::unload(main);
  }
}

// Measures the toolbar buttons, the navigation buttons and both indicators at five widths and
// compares their rectangles pair by pair.
TEST_F(MainWindowTest, NothingOnTheToolbarRowCoversAnythingElseFrom800PixelsUp) {
  // One argument fills both places of %1: a holiday and a deadline today, so that the label and
  // the button show together.
  buildDocs(QString("INSERT INTO tc VALUES ('%1','Ивановден',5);"
                    "INSERT INTO tc VALUES ('%1','ДДС',1);")
                .arg(code(0)));
  buildUser("UPDATE Settings SET Value='' WHERE Key='ShowHolidays';");
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  // Loading leaves the window maximized; it has to be a normal window before it can be given the
  // widths below.
  main->showNormal();
  // Shows the four page buttons, which belong to the crowded row as well.
  main->setNavigation(true);
  ASSERT_TRUE(main->frmHoliday()->isVisible());
  ASSERT_TRUE(main->cmdEvents()->isVisible());
  for (int width : {800, 1024, 1280, 1600, 1920}) {
    SCOPED_TRACE(width);
    main->resize(width, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->width() == width; }));
    // Layout changes wait as posted events; they are delivered here so that the positions read
    // next are the final ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // Widgets have different parents, so their positions are brought into the main window's
    // coordinates before they are compared.
    auto place = [&](QWidget* w) { return QRect(w->mapTo(main, QPoint(0, 0)), w->size()); };
    QList<QPair<QString, QRect>> shown;
    int overflow = 0;
    for (QAction* a : main->Toolbar1()->actions()) {
      if (a->isSeparator()) continue;
      QWidget* b = main->Toolbar1()->widgetForAction(a);
      ASSERT_TRUE(b);
      if (b->isVisible())
        shown.append({a->toolTip(), place(b)});
      else
        ++overflow;
    }
    // A button with no room on the row is still one click away, in the overflow menu.
    QWidget* more = main->Toolbar1()->findChild<QWidget*>("qt_toolbar_ext_button");
    // Qt's own extension button appears when the toolbar is too narrow. It takes up room too, so
    // it joins the overlap check.
    if (overflow > 0) {
      ASSERT_TRUE(more && more->isVisible()) << overflow << " buttons out of reach";
      shown.append({"overflow", place(more)});
    }
    // The indicators share a parent bar; one reaching outside it would be clipped although it
    // still counts as visible.
    const QRect bar = place(main->frmHoliday()->parentWidget());
    QList<QWidget*> indicators{main->frmHoliday(), main->cmdEvents()};
    for (int i = 0; i < 4; ++i) indicators << main->cmdNav(i);
    for (QWidget* w : indicators) {
      ASSERT_TRUE(w->isVisible());
      EXPECT_TRUE(bar.contains(place(w))) << w->objectName().toStdString() << " is cut off";
      shown.append({w->objectName(), place(w)});
    }
    for (int i = 0; i < shown.size(); ++i) {
      // QRect::right() is the last column inside the rectangle, so at a width of 800 the greatest
      // allowed value is 799.
      EXPECT_LE(shown[i].second.right(), main->width() - 1) << shown[i].first.toStdString();
      for (int j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
            << shown[i].first.toStdString() << " and " << shown[j].first.toStdString()
            << " overlap";
    }
    // Below 1280 pixels buttons may move to the overflow menu; from there on all must fit.
    if (width >= 1280) {
      EXPECT_EQ(overflow, 0) << "buttons go to the overflow menu on a wide screen";
    }
  }
}

TEST_F(MainWindowTest, DocumentWindowsSwitchTheCommandsAndTheirPictures) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  frmDocument* act = openDocument("V5");
  // Opening a document alone does not switch the commands; these two calls do, the first for
  // document commands and the second for cases.
  main->setProfile(true);
  main->setSluchaj(true);
  for (const QString& key : cMainToolbar::switchable()) EXPECT_EQ(main->buttonPicture(key), key);
  for (int i = 0; i <= 3; ++i) EXPECT_TRUE(main->menuItem("mnuLinks", i)->isEnabled());

  // A document whose tag starts with D is not an act: it can be saved, but comparison and links
  // stay grey.
  openDocument("D6");
  main->setProfile(true);
  EXPECT_EQ(main->buttonPicture("Save"), "Save");
  EXPECT_EQ(main->buttonPicture("Compare"), "CompareGray");
  EXPECT_EQ(main->buttonPicture("PrepratkiOT"), "PrepratkiOTGray");
  EXPECT_FALSE(main->menuItem("mnuLinks", 0)->isEnabled());

  // A grey button does nothing; an available one reaches the active document window.
  main->Toolbar1_ButtonClick("Compare");
  EXPECT_FALSE(cWindows::find("frmDocVersionsComp"));
  auto* button =
      qobject_cast<QToolButton*>(main->Toolbar1()->widgetForAction(main->toolbarButton("Save")));
  ASSERT_TRUE(button);
  QTest::mouseClick(button, Qt::LeftButton);
  auto* d6 = qobject_cast<frmDocument*>(cWindows::find("frmDocument", "D6"));
  // The Save button arrives at the active document as menu index 1, exactly once.
  EXPECT_EQ(d6->menuClicks, QList<int>{1});

  // The info window's activation greys the document commands; cases stay while documents do.
  main->setProfile(false);
  main->setSluchaj(false);
  EXPECT_EQ(main->buttonPicture("Print"), "PrintGray");
  EXPECT_TRUE(main->menuItem("mnuExtras", 5)->isEnabled());
  // Closes the document windows. With none left, the cases item and the close-all item itself go
  // off.
  main->mnuWindows_Click(3);
  EXPECT_FALSE(main->menuItem("mnuExtras", 5)->isEnabled());
  EXPECT_FALSE(main->menuItem("mnuWindows", 3)->isEnabled());
  Q_UNUSED(act);
}

TEST_F(MainWindowTest, AnActOpenedFromAToolWindowMakesTheLinksCommandsAvailable) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  // A window of its own (the new documents list) stays the program's active window while the
  // act it opened activates in the work area.
  auto* tool = new QDialog(main);
  tool->setObjectName("frmNewStuff");
  cWindows::add(tool);
  openDocument("V5");
  tool->show();
  // The dialog is now the application's active window, so the commands can become available only
  // if setProfile() takes the document from the work area instead of from
  // QApplication::activeWindow().
  QApplication::setActiveWindow(tool);
  ASSERT_EQ(QApplication::activeWindow(), tool);
  // The act's build ends in this call.
  main->setProfile(true);
  for (int i = 0; i <= 3; ++i) EXPECT_TRUE(main->menuItem("mnuLinks", i)->isEnabled()) << i;
  EXPECT_EQ(main->buttonPicture("Compare"), "Compare");
  EXPECT_EQ(main->buttonPicture("PrepratkiDO"), "PrepratkiDO");
  EXPECT_EQ(main->buttonPicture("PrepratkiOT"), "PrepratkiOT");
}

TEST_F(MainWindowTest, LinksWindowsAreFoundAgainAndWindowsGoWithTheirDocument) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  frmDocument* v5 = openDocument("V5");
  main->mnuLinks_Click(1);
  auto* links = cWindows::find<frmToPrepratki>();
  ASSERT_TRUE(links);
  // The version comes from the tag, "V5" giving 5, and the id from the document's openedId(),
  // which is 77.
  EXPECT_EQ(links->dvi, 5);
  EXPECT_EQ(links->myId, 77);
  // A mark: if the second click set the window up again, this would go back to 77.
  links->myId = 1;
  // The links window may have become the active one, and the command needs the document active
  // again.
  main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v5->parentWidget()));
  main->mnuLinks_Click(1);
  EXPECT_EQ(cWindows::findAll("frmToPrepratki").size(), 1);
  EXPECT_EQ(links->myId, 1);
  EXPECT_EQ(cWindows::tag(links), "V5");

  // Comparison of version 510 then 512 of act 5: one window, retagged.
  frmDocument* v510 = openDocument("V510");
  main->mnuLinks_Click(0);
  ASSERT_TRUE(cWindows::find("frmDocVersionsComp"));
  cWindows::find("frmDocVersionsComp")->setProperty("dti", 5);  // the window sets it on load
  openDocument("V512");
  main->mnuLinks_Click(0);
  ASSERT_EQ(cWindows::findAll("frmDocVersionsComp").size(), 1);
  QWidget* comp = cWindows::find("frmDocVersionsComp");
  // The window now holds the newer version on its right side, and its tag follows, so it belongs
  // to V512 from here on.
  EXPECT_EQ(comp->property("Rdvi").toInt(), 512);
  EXPECT_EQ(cWindows::tag(comp), "V512");
  EXPECT_FALSE(main->cboNoResize);
  Q_UNUSED(v510);

  // Windows tagged V50 and D5 stay when V5 goes; a document without a tag touches nothing.
  auto* other = new frmDocVersions;
  cWindows::add(other);
  cWindows::setTag(other, "V50");
  main->addChild(other)->show();
  auto* d5 = new frmRemarks;
  cWindows::add(d5);
  cWindows::setTag(d5, "D5");
  main->addChild(d5)->show();
  auto* untagged = new frmRemarks;
  cWindows::add(untagged);
  main->addChild(untagged)->show();
  // An empty tag equals the missing tag of the window above, so without a special case both calls
  // below would take that window along.
  frmDocument* failed = openDocument("");
  main->killChildrenOf(failed);
  main->hideChildrenOf(failed);
  EXPECT_FALSE(untagged->parentWidget()->isMinimized());

  // Hiding means minimizing here, so restoreChildrenOf() can bring the windows back with their
  // contents.
  main->hideChildrenOf(v5);
  EXPECT_TRUE(links->parentWidget()->isMinimized());
  EXPECT_FALSE(other->parentWidget()->isMinimized());
  main->restoreChildrenOf(v5);
  EXPECT_FALSE(links->parentWidget()->isMinimized());
  main->killChildrenOf(v5);
  EXPECT_TRUE(cWindows::isUnloaded(links));
  EXPECT_FALSE(cWindows::isUnloaded(other));
  EXPECT_FALSE(cWindows::isUnloaded(d5));
}

TEST_F(MainWindowTest, HelpWithADocumentOpenBringsTheInfoWindowForward) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  frmDocument* doc = openDocument("V5");
  auto* docSub = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
  ASSERT_TRUE(docSub);
  main->mnuHelp_Click(0);
  auto* info = qobject_cast<frmMain*>(cWindows::find("frmMain"));
  ASSERT_TRUE(info);
  // value() gives an empty string when no page was loaded, so the comparison fails in an orderly
  // way where last() would be invalid.
  EXPECT_EQ(info->pages.value(info->pages.size() - 1), "help.htm|help");
  // Nothing of the program lies over the help page.
  EXPECT_EQ(main->mdiArea()->activeSubWindow(), main->infoSubWindow());
  // Either way of clearing the view is accepted, minimized or hidden.
  EXPECT_TRUE(docSub->isMinimized() || !docSub->isVisible());
}

TEST_F(MainWindowTest, CloseAllLeavesTheMainInfoAndSearchWindows) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  for (const char* tag : {"V1", "V2", "D3"}) openDocument(tag);
  // Opens the search window, so that closing all has something to spare besides the main and info
  // windows.
  main->mnuDocument_Click(0);
  QWidget* search = cWindows::find("frmSearch");
  ASSERT_TRUE(search);
  main->mnuWindows_Click(3);
  QStringList left;
  for (QWidget* w : cWindows::all()) {
    // A closed window can still be listed in the registry, so those marked as unloaded are passed
    // over.
    if (!cWindows::isUnloaded(w)) left << w->metaObject()->className();
  }
  // The comparison should not depend on the order in which windows were registered.
  left.sort();
  EXPECT_EQ(left, QStringList({"frmMDIForm", "frmMain", "frmSearch"}));
}

TEST_F(MainWindowTest, LaterActivationsOfTheInfoWindowClearTheWorkArea) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  frmDocument* doc = openDocument("V1");
  // With false the documents stay as they are; with true they are minimized but remain open.
  main->setMainToBottom(false);
  EXPECT_FALSE(doc->parentWidget()->isMinimized());
  main->setMainToBottom(true);
  EXPECT_TRUE(doc->parentWidget()->isMinimized());
  // No search window is made only to be put away; an open one is hidden.
  EXPECT_EQ(cWindows::find("frmSearch"), nullptr);
  // The window is created through the main window and shown by hand, so there is a visible one to
  // put away.
  QWidget* search = main->loadWindow("frmSearch");
  ASSERT_TRUE(search);
  search->show();
  main->setMainToBottom(true);
  EXPECT_FALSE(search->isVisible());
}

TEST_F(MainWindowTest, QuittingAsksAndNoKeepsEverythingOpen) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  // Counts real closings, so the refused attempt must leave it at 0 and the accepted one must
  // bring it to 1.
  QSignalSpy unloaded(main.data(), &frmMDIForm::unloaded);
  MsgAnswerer no(text("TXT_NO"));
  main->mnuFile_Click(15);
  EXPECT_EQ(no.texts, QStringList{text("TXT_MDI_RUSUREQUIT")});
  EXPECT_EQ(no.titles, QStringList{"Изход"});
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(unloaded.count(), 0);

  // The same answerer now presses the other button, and the same command goes through to the end.
  no.setCaption(text("TXT_YES"));
  main->mnuFile_Click(15);
  EXPECT_EQ(unloaded.count(), 1);
  EXPECT_TRUE(gMDIClosed);
}

TEST_F(MainWindowTest, ACloseByCodeDoesNotAsk) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  // Expects no message; it is here to record one if the close asks after all, and the list must
  // stay empty.
  MsgAnswerer any;
  QSignalSpy unloaded(main.data(), &frmMDIForm::unloaded);
  EXPECT_TRUE(main->close());
  EXPECT_TRUE(any.texts.isEmpty());
  EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(MainWindowTest, MissingUserDatabaseStopsWithCriticalError7) {
  buildDocs();
  // No user database was built. Loading reports that in a modal box, which would hold the test up
  // without an answerer.
  MsgAnswerer ok;
  EXPECT_EQ(load(), frmMDIForm::MissingDatabase);
  EXPECT_EQ(ok.texts, QStringList{"Проблем при стартирането на Маровинтра 6"});
  EXPECT_EQ(ok.titles, QStringList{"Критична грешка 7"});
}

TEST_F(MainWindowTest, ASecondCopyBringsTheFirstForwardAndEnds) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  QSignalSpy forward(guard, &cSingleInstance::activateRequested);
  auto second = std::make_unique<frmMDIForm>();
  // The second window does not go through the loader, so the load count has not moved and
  // guardName() gives the name the first copy is already using.
  auto* guard2 = new cSingleInstance(MainWinLoader::guardName(kGuard), second.get());
  EXPECT_EQ(second->Form_Load(guard2), frmMDIForm::SecondCopy);
  // The request reaches the first copy through the event loop, so the test waits for it, for at
  // most two seconds.
  EXPECT_TRUE(forward.wait(2000));
  // The copy that gives up must not register itself as the main window or mark the program as
  // closed; the first one goes on working.
  EXPECT_EQ(gMainForm(), main.data());
  EXPECT_FALSE(gMDIClosed);
  EXPECT_TRUE(main->infoSubWindow());
}

// The desktop's web browser for the tests: a handler of web addresses in the user's desktop
// settings under `home`, or none. The settings before go back when it ends.
class DesktopBrowser {
 public:
  // The old values are read in the initializer list, before the body overwrites the variables.
  // Both folders lie under the test's own home, so the user's settings are not touched.
  DesktopBrowser(const QString& home, bool present)
      : m_config(qgetenv("XDG_CONFIG_HOME")), m_data(qgetenv("XDG_DATA_HOME")) {
    const QString config = home + "/xdg-config";
    const QString data = home + "/xdg-data";
    QDir().mkpath(config);
    QDir().mkpath(data + "/applications");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_DATA_HOME", data.toUtf8());
    QFile list(config + "/mimeapps.list");
    // The list is created even when no browser is wanted: an empty file names no handler for web
    // addresses.
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "no settings";
    if (!present) return;
    list.write(
        "[Default Applications]\nx-scheme-handler/http=mrvbrowser.desktop\n"
        "x-scheme-handler/https=mrvbrowser.desktop\n");
    QFile entry(data + "/applications/mrvbrowser.desktop");
    // The entry's command is "true", which ends at once, so even a real start would open nothing.
    if (entry.open(QIODevice::WriteOnly))
      entry.write("[Desktop Entry]\nType=Application\nName=browser\nExec=true %u\n");
  }
  ~DesktopBrowser() {
    restore("XDG_CONFIG_HOME", m_config);
    restore("XDG_DATA_HOME", m_data);
  }

 private:
  static void restore(const char* name, const QByteArray& value) {
    // An unset variable and an empty one both read as empty, and both are restored as unset.
    if (value.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  QByteArray m_config;
  QByteArray m_data;
};

TEST_F(MainWindowTest, SupportSiteWithoutAWebBrowserSaysItCannotOpenThePage) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  DesktopBrowser none(home.path(), false);
  UrlSink sink;
  // Would catch the address if the program tried to open it anyway; the empty list below shows
  // that it did not.
  QDesktopServices::setUrlHandler("https", &sink, "open");
  MsgAnswerer ok;
  main->mnuFile_Click(2);
  EXPECT_TRUE(sink.urls.isEmpty());
  EXPECT_EQ(ok.texts, QStringList{text("TXT_MDI_ERR_LOADING_PAGE")});
  // The handler is registered for the whole process and points to a local object, so it is removed
  // before that object goes.
  QDesktopServices::unsetUrlHandler("https");
}

TEST_F(MainWindowTest, SupportSiteOpensOnlyWebAddresses) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  DesktopBrowser browser(home.path(), true);
  UrlSink sink;
  QDesktopServices::setUrlHandler("https", &sink, "open");
  QDesktopServices::setUrlHandler("http", &sink, "open");
  MsgAnswerer ok;
  // Empty: the built-in address is stored and opened.
  main->mnuFile_Click(2);
  ASSERT_EQ(sink.urls.size(), 1);
  // The setting was filled in by the click, so it is read afterwards and must equal the address
  // opened.
  EXPECT_EQ(sink.urls[0].toString(), text("InternetPage"));
  // Four refusals: a local file, another protocol, a command line, and a web scheme without a
  // host. Each brings one message, and the count of opened addresses stays at 1.
  for (const char* bad : {"file:///etc/passwd", "ftp://example.org/", "xterm -e sh", "http://"}) {
    getOptions().setDBProperty("InternetPage", QLatin1String(bad));
    main->mnuFile_Click(2);
  }
  EXPECT_EQ(sink.urls.size(), 1);
  EXPECT_EQ(ok.texts.size(), 4);
  EXPECT_EQ(ok.texts.value(0), text("TXT_MDI_ERR_LOADING_PAGE"));
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("http");
}

TEST_F(MainWindowTest, MenusKeysAndMessagesForWhatIsNotThereYet) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  QApplication::setActiveWindow(main.data());
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
  MsgAnswerer ok;
  main->mnuExtras_Click(11);  // the dictionary comes later
  EXPECT_EQ(ok.texts, QStringList{"Функцията все още не е налична."});
  // No menu item has index 13; the handler answers with a message, the second in the list.
  main->mnuFile_Click(13);
  EXPECT_EQ(ok.texts.value(1), "Menu not found: index=13");
  // The menu item (Ctrl+G) shows the search window.
  EXPECT_EQ(main->menuItem("mnuDocument", 0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  main->menuItem("mnuDocument", 0)->trigger();
  QWidget* search = cWindows::find("frmSearch");
  ASSERT_TRUE(search);
  EXPECT_TRUE(search->isVisible());

  // Preferences store their settings; a cancelled font dialog still reloads the start page.
  main->mnuPreferences_Click(0);
  EXPECT_EQ(text("AutomaticUpdates"), main->menuItem("mnuPreferences", 0)->isChecked() ? "1" : "0");
  main->mnuPreferences_Click(0);
  EXPECT_EQ(text("AutomaticUpdates"), main->menuItem("mnuPreferences", 0)->isChecked() ? "1" : "0");
  // This setting is stored as "1" or as an empty text, unlike the one above, which uses "1" and
  // "0".
  main->menuItem("mnuPreferences", 2)->trigger();
  EXPECT_EQ(text("ShowEvents"), "1");
  main->menuItem("mnuPreferences", 2)->trigger();
  EXPECT_EQ(text("ShowEvents"), "");
  main->mnuHelp_Click(0);
  auto* info = dynamic_cast<frmMain*>(gInfoForm());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->pages.last(), "help.htm|help");
  // The help page is loaded into the existing info window; its own load ran once, with the main
  // window.
  EXPECT_EQ(info->loads, 1);
}

TEST_F(MainWindowTest, PageButtonsMoveFortyAtATime) {
  buildDocs();
  buildUser();
  ASSERT_EQ(load(), frmMDIForm::Loaded);
  main->show();
  IInfoForm* info = gInfoForm();
  ASSERT_TRUE(info);
  struct Case {
    // Rows in all, starting position, button pressed, and the position that goes with the expected
    // state. The start of the last page is the greatest multiple of 40 below the count: 80 for 85
    // rows, 40 for 80 rows, and 0 for 40 rows or none.
    int count, from, button, pos;
    bool prev, next;
  } cases[] = {
      {85, 0, 2, 40, true, true},  {85, 40, 3, 80, true, false}, {80, 0, 3, 40, true, false},
      {85, 40, 1, 0, false, true}, {40, 0, 3, 0, false, false},  {0, 0, 3, 0, false, false},
  };
  for (const Case& c : cases) {
    info->iCount = c.count;
    info->iNavPos = c.from;
    QTest::mouseClick(main->cmdNav(c.button), Qt::LeftButton);
    main->cmdNav_Click(c.button);  // the click above needs a visible, enabled button
    info->iNavPos = c.pos;
    // Works out the enabled state from count and position: 85 rows at 40 have pages on both sides,
    // at 80 there is nothing further, and at 0 nothing before.
    main->setNavigation(true);
    EXPECT_EQ(main->cmdNav(0)->isEnabled(), c.prev) << c.count << "/" << c.button;
    EXPECT_EQ(main->cmdNav(2)->isEnabled(), c.next) << c.count << "/" << c.button;
  }
  info->iCount = 85;
  info->iNavPos = 40;
  main->cmdNav_Click(3);
  EXPECT_EQ(info->iNavPos, 80);
  info->iCount = 80;
  // With exactly 80 rows a page starting at 80 would be empty, so the button goes back from 80 to
  // 40.
  main->cmdNav_Click(3);
  EXPECT_EQ(info->iNavPos, 40);
  main->cmdNav_Click(1);
  // Pressed again at the start, the position stays at 0 and does not become negative.
  main->cmdNav_Click(1);
  EXPECT_EQ(info->iNavPos, 0);
  main->setNavigation(false);
  EXPECT_FALSE(main->cmdNav(0)->isVisible());
}

#include "frmMDIForm_test.moc"
