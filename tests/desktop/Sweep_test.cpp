// The sweep over every window of the program at the screen size run-desktop.sh gave: the
// reminder at start, the toolbar row, every window the menus, toolbar and windows' buttons open
// that needs no document, an act's window, arranging the windows, a search started from the
// maximised act, and every window of the act. Closing all and leaving are the last steps
// (LastSteps_test.cpp).
#include "Sweep.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include "Desktop.h"
#include "Fixture.h"
#include "ModStaticOptions.h"
#include "MsgAnswerer.h"
#include "UpdateServer.h"
#include "WebBrowser.h"
#include "WhenShown.h"
#include "cKeyedTree.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmDocSelect.h"
#include "frmDocVersionsComp.h"
#include "frmDocument.h"
#include "frmLichnaPapka.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmNabliudavani.h"
#include "frmPripomniane.h"
#include "frmSearch.h"
#include "frmSydebniReshenia.h"
#include "frmUpdatesFromFile.h"
#include "modDateCode.h"

namespace {

// The sample's act with three versions, and the article whose arrows open its details.
const QString kActTag = QStringLiteral("V3");
const QString kArticle = QStringLiteral("Чл. 2|");

frmMain* info() { return qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain"))); }

// ------------------------------------------------------------------ the reminder at start

struct AtStart {
  bool shown = false;
  bool mainShown = false;
  QString mainState;
  QStringList failures;
};
AtStart gStart;

// A deadline tomorrow in the staged document file 0, so that the reminder shows at start.
void beforeStart() {
  const QString home = qEnvironmentVariable("MAROVINTA_HOME");
  if (home.isEmpty()) return;
  const QString day = encodeDate(QDate::currentDate().addDays(1).toString(Qt::ISODate));
  // And a holiday today, so that the toolbar row shows its date and holiday label.
  const QString today = encodeDate(QDate::currentDate().toString(Qt::ISODate));
  const QString error = Desktop::restageDocumentFile0(
      home, QStringLiteral("INSERT INTO tc VALUES ('%1', 'Срок за проверка на прозорците.', 1);\n"
                           "INSERT INTO tc VALUES ('%2', 'Ден на проверката на прозорците', 5);\n")
                .arg(day, today));
  if (!error.isEmpty())
    gStart.failures << QStringLiteral("the near deadline was not staged: ") + error;
  WhenShown::run<frmPripomniane>([](frmPripomniane* d) {
    gStart.shown = true;
    frmMDIForm* m = Desktop::main();
    // The program's window stands under its reminder, shown and mapped by the window manager,
    // which maps the two one after the other as they were shown.
    const auto shown = [m] {
      return m && m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed() &&
             m->width() > 0 && m->height() > 0;
    };
    gStart.mainShown = Sweep::waitShort(shown);
    gStart.mainState =
        m ? QStringLiteral("visible %1, %2x%3").arg(m->isVisible()).arg(m->width()).arg(m->height())
          : QStringLiteral("none");
    SweepWindow e;
    e.name = QStringLiteral("reminder");
    e.type = QStringLiteral("frmPripomniane");
    e.frame = frameOf("cnx");
    gStart.failures += Desktop::failuresOf([d, &e] { Sweep::inspect(d, e); });
    d->close();
  });
}

void onApplication() { beforeStart(); }

// ------------------------------------------------------------------ ways of opening

std::function<void()> menu(const char* name, int item) {
  return [name, item] { Desktop::clickMenu(QString::fromLatin1(name), item); };
}

std::function<void()> toolbar(const char* key) {
  return [key] { Sweep::clickToolbar(QString::fromLatin1(key)); };
}

std::function<void()> ctrl(Qt::Key key) {
  return [key] { Sweep::pressCtrl(key); };
}

// Opens the window of `type` the way `first` does, then clicks what `button` gives in it.
std::function<void()> within(std::function<void()> first, const char* type,
                             std::function<QWidget*(QWidget*)> button) {
  return [first, type, button] {
    QWidget* w = Desktop::openBy(first, QString::fromLatin1(type));
    if (!w) w = Sweep::shown(QString::fromLatin1(type));
    ASSERT_NE(w, nullptr) << type << " did not show";
    QWidget* b = button(w);
    ASSERT_NE(b, nullptr) << "no button in " << type;
    ASSERT_TRUE(b->isEnabled()) << "the button " << b->objectName().toStdString() << " of " << type
                                << " is disabled";
    Desktop::click(b);
  };
}

frmDocument* act() {
  return qobject_cast<frmDocument*>(cWindows::find(QStringLiteral("frmDocument"), kActTag));
}

// The act's window through the titles of the info window's first tab.
frmDocument* openAct() { return Desktop::openActFromCategories(kActTag); }

// The act's window comes forward with a click on its frame's title, as the user does it.
void bringActForward() {
  frmDocument* d = act();
  ASSERT_NE(d, nullptr) << "the act is not open";
  QMdiSubWindow* sub = Desktop::subOf(d);
  if (sub->isMinimized() || sub->isMaximized()) sub->showNormal();
  frmMDIForm* m = Desktop::main();
  if (!m->isActiveWindow()) m->activateWindow();
  Desktop::waitFor([m] { return m->isActiveWindow(); });
  Desktop::click(sub, QPoint(sub->width() / 3, 8));
  ASSERT_TRUE(Desktop::waitFor([d] { return Desktop::activeChild() == d; }));
}

std::function<void()> onAct(std::function<void()> then) {
  return [then] {
    bringActForward();
    then();
  };
}

void clickDetailsArrows() {
  frmDocument* d = act();
  ASSERT_NE(d, nullptr);
  for (const QString& l : Desktop::links(d->WebBrowser1, "chlendts=")) {
    if (l.contains(kArticle)) {
      Desktop::clickLink(d->WebBrowser1, l);
      return;
    }
  }
  ADD_FAILURE() << "the act's page has no arrows beside " << kArticle.toStdString();
}

// The update server of the sweep lists one update, which is never fetched.
UpdateServer* server() {
  static UpdateServer* s = [] {
    auto* u = new UpdateServer;
    const QString day = encodeDate(QDate::currentDate().toString(Qt::ISODate));
    u->setList(QStringLiteral("1|%1|903|100").arg(day).toLatin1());
    return u;
  }();
  return s;
}

void expectSearchButtonsKeepTheSelection(QWidget* w) {
  auto* s = qobject_cast<frmSearch*>(w);
  ASSERT_NE(s, nullptr);
  s->txtSearch->setFocus(Qt::MouseFocusReason);
  s->txtSearch->selectAll();
  QTest::keyClick(s->txtSearch, Qt::Key_Delete);
  Desktop::type(s->txtSearch, QStringLiteral("данък"));
  s->txtSearch->setSelection(3, 2);
  Desktop::click(s->cmdAND);
  Desktop::settle();
  EXPECT_TRUE(s->txtSearch->text().startsWith(QStringLiteral("дан [И]")))
      << "И with «ък» selected in «данък» gives '" << s->txtSearch->text().toStdString() << "'";
  s->txtSearch->selectAll();
  QTest::keyClick(s->txtSearch, Qt::Key_Delete);
}

bool comparisonDone(QWidget* w) {
  auto* c = qobject_cast<frmDocVersionsComp*>(w);
  return c && !c->bInProgress;
}

// Lists the first folder under the root of the folders window (the root while there is none), as
// a click on it does.
void listFirstFolder(frmLichnaPapka* f) {
  QTreeWidget* tree = f->findChild<QTreeWidget*>(QStringLiteral("tvwCategories"));
  QTreeWidgetItem* root = tree ? tree->topLevelItem(0) : nullptr;
  if (!root) return;
  QTreeWidgetItem* folder = root->childCount() > 0 ? root->child(0) : root;
  tree->scrollToItem(folder);
  Desktop::click(tree->viewport(), tree->visualItemRect(folder).center());
}

// The folders window listing its first folder with the act in it: the act is added through
// "Добави ..." while the folder holds nothing.
void openFoldersWithAnEntry() {
  const QString type = QStringLiteral("frmLichnaPapka");
  QWidget* w = Desktop::openBy(menu("mnuExtras", 4), type);
  auto* f = qobject_cast<frmLichnaPapka*>(w ? w : Sweep::shown(type));
  ASSERT_NE(f, nullptr) << "the folders window did not show";
  listFirstFolder(f);
  Desktop::settle();
  if (f->ListView1->topLevelItemCount() > 0) return;
  WhenShown::run<frmDocSelect>([](frmDocSelect* d) {
    // The list may come with the act chosen: a click would take it out again.
    QTreeWidgetItem* first = d->ListView1->topLevelItem(0);
    // Its column is wider than the list: the click goes to the part that shows.
    QWidget* port = d->ListView1->viewport();
    if (first && !first->isSelected())
      Desktop::click(port, d->ListView1->visualItemRect(first).intersected(port->rect()).center());
    Desktop::click(d->OKButton);
  });
  Desktop::click(f->cmd.value(3));
  WhenShown::dropAll();
  EXPECT_TRUE(Desktop::waitFor([f] { return f->ListView1->topLevelItemCount() > 0; }))
      << "the act was not added to the first folder";
}

// A package whose update follows none applied: the applying window shows its refusal and the
// database stays as it was, so every opening shows the same.
QString refusedPackage() {
  static QTemporaryDir work;
  const QString package = work.filePath(QStringLiteral("sweep.mvu"));
  if (QFile::exists(package)) return package;
  const QString script = work.filePath(QStringLiteral("sweep.sql"));
  QFile out(script);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write("-- mvu chain: NOT-APPLIED\n-- mvu update: SWEEP-1|" +
                encodeDate(QDate::currentDate().toString(Qt::ISODate)).toLatin1() +
                "\nUPDATE dt SET tt = tt WHERE id = 0;\n") < 0)
    return QString();
  out.close();
  QProcess pack;
  pack.start(QStringLiteral(MRV_BINARY_DIR "/tools/mvupack"), {package, script});
  if (!pack.waitForFinished(60000) || pack.exitCode() != 0) {
    ADD_FAILURE() << "mvupack: " << pack.readAllStandardError().toStdString();
    return QString();
  }
  return package;
}

void openUpdateFromFile() {
  const QString package = refusedPackage();
  ASSERT_FALSE(package.isEmpty());
  WhenShown::run<QFileDialog>([package](QFileDialog* d) { WhenShown::acceptFile(d, package); });
  Desktop::clickMenu(QStringLiteral("mnuFile"), 0);
}

// A table of windows and the adder of its entries; each entry's opening runs after `before`.
struct SweepTable {
  explicit SweepTable(std::function<std::function<void()>(std::function<void()>)> before = {})
      : before(std::move(before)) {}
  SweepWindow& operator()(const char* name, const char* type, std::function<void()> open,
                          const char* frame, bool modal = false) {
    SweepWindow e;
    e.name = QString::fromLatin1(name);
    e.type = QString::fromLatin1(type);
    e.open = before ? before(std::move(open)) : std::move(open);
    e.frame = frameOf(frame);
    e.modal = modal;
    t << e;
    return t.last();
  }
  std::function<std::function<void()>(std::function<void()>)> before;
  QList<SweepWindow> t;
};

QList<SweepWindow> withoutDocument() {
  SweepTable add;
  {
    SweepWindow& e = add("search", "frmSearch", ctrl(Qt::Key_G), "Cnx");
    e.tabRound = true;
    e.probe = expectSearchButtonsKeepTheSelection;
  }
  add("date-picker", "frmDateChooser",
      within(ctrl(Qt::Key_G), "frmSearch",
             [](QWidget* w) { return qobject_cast<frmSearch*>(w)->cmdFrom; }),
      "")
      .leave = {QStringLiteral("frmSearch")};
  add("abbreviation", "frmAbrev", ctrl(Qt::Key_B), "x").tabRound = true;
  add("dictionary", "frmDictionary", toolbar("Rechnik"), "x").tabRound = true;
  add("calculators", "frmCalculatori", toolbar("Calculatori"), "x");
  add("state-gazette", "frmDVView", toolbar("DVView"), "");
  {
    SweepWindow& e = add("court-decisions", "frmSydebniReshenia", toolbar("SydebniResh"), "x");
    e.tabRound = true;
    e.ready = [](QWidget* w) {
      auto* s = qobject_cast<frmSydebniReshenia*>(w);
      return s && s->firstActivationDone();
    };
  }
  add("folders", "frmLichnaPapka", menu("mnuExtras", 4), "x").tabRound = true;
  add("watch-list", "frmNabliudavani", menu("mnuExtras", 17), "Nx").tabRound = true;
  // The picker has an ordinary frame: it may be maximised, its controls keep their places.
  add("watch-picker", "frmNabliuda",
      within(menu("mnuExtras", 17), "frmNabliudavani",
             [](QWidget* w) { return qobject_cast<frmNabliudavani*>(w)->cmdAdd; }),
      "CNX", true)
      .leave = {QStringLiteral("frmNabliudavani")};
  add("calendar", "frmCalendar", toolbar("Calendar"), "");
  add("past-date", "frmVremeviProzorec", menu("mnuExtras", 7), "cnx");
  add("new-documents", "frmNewStuff", menu("mnuExtras", 0), "nx");
  add("opened-documents", "frmOtvarqniDokumenti", menu("mnuFile", 11), "nx");
  add("about", "frmAbout", menu("mnuHelp", 2), "cnx", true);
  {
    SweepWindow& e = add("message", "frmMessage", menu("mnuFile", 2), "nx", true);
    e.probe = [](QWidget* w) {
      EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("Marovinta")))
          << "the message box is titled '" << w->windowTitle().toStdString() << "'";
    };
  }
  add("font", "QFontDialog", menu("mnuPreferences", 1), "", true);
  add(
      "update-file-dialog", "QFileDialog",
      [] {
        MsgAnswerer any;
        Desktop::clickMenu(QStringLiteral("mnuFile"), 0);
      },
      "", true);
  add("update-file", "frmUpdatesFromFile", openUpdateFromFile, "", true).ready = [](QWidget* w) {
    auto* f = qobject_cast<frmUpdatesFromFile*>(w);
    return f && f->cmdStop()->text() == QStringLiteral("Затвори");
  };
  add(
      "update-internet", "frmUpdatesFromInet",
      [] {
        const QString shipped = getOptions().DBProperty(QStringLiteral("UpdateServer"));
        getOptions().setDBProperty(QStringLiteral("UpdateServer"), server()->base());
        MsgAnswerer any;
        Desktop::clickMenu(QStringLiteral("mnuFile"), 1);
        getOptions().setDBProperty(QStringLiteral("UpdateServer"), shipped);
      },
      "x", true);
  return add.t;
}

QList<SweepWindow> ofADocument() {
  SweepTable add(onAct);
  add("comparison", "frmDocVersionsComp", menu("mnuLinks", 0), "").ready = comparisonDone;
  add("links-from", "frmPrepratki", menu("mnuLinks", 2), "nx").tabRound = true;
  add("history", "frmDocVersions", menu("mnuLinks", 3), "nx").tabRound = true;
  add("notes", "frmRemarks", menu("mnuDocument", 9), "nx").tabRound = true;
  add("find-in-page", "frmWBFind", menu("mnuDocument", 1), "nx", true).tabRound = true;
  add("article-details", "frmChenDetails", clickDetailsArrows, "x").tabRound = true;
  add("save-as", "QFileDialog", menu("mnuFile", 4), "", true);
  add("folders-add", "frmDocSelect",
      within(menu("mnuExtras", 4), "frmLichnaPapka",
             [](QWidget* w) {
               auto* f = qobject_cast<frmLichnaPapka*>(w);
               listFirstFolder(f);
               return f->cmd.value(3);
             }),
      "nx", true)
      .leave = {QStringLiteral("frmLichnaPapka")};
  add("folders-with-an-entry", "frmLichnaPapka", openFoldersWithAnEntry, "x");
  // Qt's own print dialogs, over the act's page.
  add("print", "QPrintDialog", toolbar("Print"), "", true);
  add("print-preview", "QPrintPreviewDialog", toolbar("PrintPreview"), "", true);
  // The browser's own page-setup dialog: no Part gives its frame.
  add("page-setup", "frmPageSetup", menu("mnuFile", 7), "", true);
  // Last of the act's windows: opening it has crashed the program (a label's paint) on a branch.
  add("links-to", "frmToPrepratki", menu("mnuLinks", 1), "Xn");
  return add.t;
}

// ------------------------------------------------------------------ the steps

TEST(Sweep, TheReminderAtStartShowsOverTheProgramsWindow) {
  ASSERT_TRUE(gStart.shown) << "the reminder did not show at start with a near deadline";
  EXPECT_TRUE(gStart.mainShown) << "at " << Sweep::sizeName().toStdString()
                                << " the reminder shows while the main window is not shown ("
                                << gStart.mainState.toStdString() << ")";
  for (const QString& f : gStart.failures) ADD_FAILURE() << "the reminder: " << f.toStdString();
  Desktop::settle();
  Desktop::expectAlive();
}

TEST(Sweep, EveryWindowTypeHasAnEntry) {
  QStringList swept{QStringLiteral("frmMain"), QStringLiteral("frmPripomniane"),
                    QStringLiteral("frmResult")};
  for (const SweepWindow& e : withoutDocument() + ofADocument()) swept << e.type;
  for (const QString& type : cWindowTypes::names())
    EXPECT_TRUE(swept.contains(type)) << "the sweep opens no " << type.toStdString();
}

TEST(Sweep, NothingOnTheToolbarRowCoversAnything) {
  QToolBar* bar = Desktop::main()->Toolbar1();
  Sweep::expectControlsPlaced(bar);
  for (QAction* a : bar->actions()) {
    QWidget* b = bar->widgetForAction(a);
    if (!b || !b->isVisible() || a->isSeparator()) continue;
    QWidget* hit = QApplication::widgetAt(b->mapToGlobal(b->rect().center()));
    EXPECT_EQ(hit, b) << "at " << Sweep::sizeName().toStdString() << " the toolbar button "
                      << a->objectName().toStdString() << " is covered by "
                      << (hit ? hit->objectName().toStdString() : std::string("nothing"));
  }
  Sweep::shot("toolbar");
}

TEST(Sweep, TheInfoWindow) {
  ASSERT_NE(info(), nullptr);
  Sweep::expectControlsPlaced(info());
  Sweep::expectTextsWhole(info());
  Sweep::expectPaintedAsItStands(info(), QStringLiteral("start"));
  Desktop::expectInfoFillsAndStaysBehind();
  Sweep::shot("info");
}

TEST(Sweep, EveryWindowThatNeedsNoDocument) {
  for (const SweepWindow& e : withoutDocument()) {
    Sweep::visit(e);
    Desktop::expectAlive();
  }
}

TEST(Sweep, TheActsWindow) {
  frmDocument* d = openAct();
  ASSERT_NE(d, nullptr) << "the act did not open";
  SweepWindow e;
  e.name = QStringLiteral("document");
  e.type = QStringLiteral("frmDocument");
  Sweep::inspect(d, e);
  Sweep::expectMaximiseAndRestore(d);
}

TEST(Sweep, ArrangingLeavesEveryWindowPainted) {
  ASSERT_NE(act(), nullptr);
  // A second document: a title of the first category listed, other than the act.
  const auto count = [] { return Desktop::windows(QStringLiteral("frmDocument")).size(); };
  for (int n = 0; n < 4 && count() < 2; ++n) Desktop::openTitle(n);
  ASSERT_GE(count(), 2) << "no second document opened";
  // Going to the info window's list minimised the act: it comes back beside the new one.
  ASSERT_NO_FATAL_FAILURE(bringActForward());
  static const char* ways[] = {"cascade", "tile-horizontally", "tile-vertically"};
  for (int item : {0, 1, 2}) {
    Desktop::clickMenu(QStringLiteral("mnuWindows"), item);
    Desktop::settle();
    Sweep::expectAllPainted(QString::fromLatin1(ways[item]));
    Sweep::shot(QString::fromLatin1(ways[item]));
  }
  bringActForward();
  Sweep::expectAllPainted(QStringLiteral("bringing the act forward"));
}

TEST(Sweep, ASearchFromAMaximisedActLeavesEveryWindowPainted) {
  ASSERT_NO_FATAL_FAILURE(bringActForward());
  frmDocument* d = act();
  QMdiSubWindow* sub = Desktop::subOf(d);
  sub->showMaximized();
  ASSERT_TRUE(Desktop::waitFor([sub] { return sub->isMaximized(); }));
  Desktop::settle();
  QWidget* w = Desktop::openBy(ctrl(Qt::Key_G), QStringLiteral("frmSearch"));
  ASSERT_NE(w, nullptr) << "Ctrl+G showed no search window";
  auto* s = qobject_cast<frmSearch*>(w);
  s->txtSearch->selectAll();
  QTest::keyClick(s->txtSearch, Qt::Key_Delete);
  Desktop::type(s->txtSearch, QStringLiteral("данък"));
  const QList<QWidget*> before = Desktop::windows(QStringLiteral("frmResult"));
  QWidget* r = Desktop::openBy([s] { QTest::keyClick(s->txtSearch, Qt::Key_Return); },
                               QStringLiteral("frmResult"));
  ASSERT_NE(r, nullptr) << "the search left no results window";
  Desktop::settle();
  SweepWindow e;
  e.name = QStringLiteral("results-from-maximised");
  e.type = QStringLiteral("frmResult");
  e.mayBeMaximised = true;
  Sweep::inspect(r, e);
  Sweep::expectAllPainted(QStringLiteral("a search from a maximised act"));
  // The work area paints again when the main window changes its size.
  frmMDIForm* m = Desktop::main();
  m->showNormal();
  Desktop::waitFor([m] { return !m->isMaximized(); });
  m->showMaximized();
  Desktop::waitFor([m] { return m->isMaximized(); });
  Desktop::settle();
  Sweep::expectAllPainted(QStringLiteral("resizing the main window after the search"));
  Sweep::shot("after-search-resized");
  Sweep::closeAll({QStringLiteral("frmResult"), QStringLiteral("frmSearch")});
  if (sub && sub->isMaximized()) sub->showNormal();
  Desktop::expectAlive();
}

TEST(Sweep, EveryWindowOfAnAct) {
  ASSERT_NE(act(), nullptr);
  for (const SweepWindow& e : ofADocument()) {
    Sweep::visit(e);
    Desktop::expectAlive();
  }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(onApplication)
