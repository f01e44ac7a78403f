// The personal tools from the running main window: the deadline reminder at start and the
// calendar it opens, the folders window with a folder made and renamed, a case of the open
// document and its entry opened, the calendar's tabs and months, the watch list, the watch picker
// from a document's pop-up menu, the toolbar buttons and the deadlines button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "Desktop.h"
#include "Fixture.h"
#include "FormDesign.h"
#include "WebBrowser.h"
#include "WhenShown.h"
#include "cKeyedTree.h"
#include "cWindows.h"
#include "frmCalendar.h"
#include "frmDocument.h"
#include "frmLichnaPapka.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmNabliuda.h"
#include "frmNabliudavani.h"
#include "frmPripomniane.h"
#include "frmSubmenus.h"
#include "modDateCode.h"
#include "stCalendar.h"

namespace {

const QString kNearDeadline = QStringLiteral("Подаване на годишната данъчна декларация.");
// The calendar keeps its frame at 11295 x 5805 twips.
const QSize kCalendarTwips(11295 - 2 * FormDesign::kBorderTw, FormDesign::clientHeight(5805));
// Design sizes are client sizes.
const QSize kFoldersTwips(8385, 4470);
const QSize kWatchesTwips(8610, 6120);
const QSize kPickerTwips(9885, 3450);
const QSize kReminderTwips(9060, 5280);

// What the start-up reminder showed, checked when it came up; the first step reports it.
struct ReminderSeen {
  bool shown = false;
  QString page;
  QStringList failures;
};
ReminderSeen gReminder;

// The staged document file 0 gets deadlines today and in the next days, so that the reminder
// shows at start whatever the date, and its answer opens the calendar.
void beforeStart() {
  const QString home = qEnvironmentVariable("MAROVINTA_HOME");
  if (home.isEmpty()) return;
  const QDate today = QDate::currentDate();
  auto code = [](const QDate& d) { return encodeDate(d.toString(QStringLiteral("yyyy-MM-dd"))); };
  const QString error = Desktop::restageDocumentFile0(
      home, QStringLiteral("INSERT INTO tc VALUES ('%1', '%2', 1);\n"
                           "INSERT INTO tc VALUES ('%3', 'Инцидентен срок за подаване.', 4);\n")
                .arg(code(today.addDays(1)), kNearDeadline, code(today.addDays(3))));
  if (!error.isEmpty())
    gReminder.failures << QStringLiteral("the near deadlines were not staged: ") + error;
  WhenShown::run<frmPripomniane>([](frmPripomniane* d) {
    gReminder.shown = true;
    gReminder.failures += Desktop::failuresOf([d] {
      // The program's window is there first; the reminder comes over it.
      frmMDIForm* m = Desktop::main();
      EXPECT_TRUE(m && m->isVisible() && m->isMaximized() && !m->frameGeometry().isEmpty())
          << "the reminder shows before the main window";
      EXPECT_TRUE(Desktop::waitFor([d] { return d->isActiveWindow(); }))
          << "the reminder is not active";
      Desktop::expectShownNormalActive(d);
      Desktop::expectInsideWorkArea(d);
      Desktop::expectTextsFit(d);
      Desktop::expectDesignedSize(d, kReminderTwips);
    });
    gReminder.page = d->wbDeadlines->toPlainText();
    Desktop::shot("reminder");
    Desktop::click(d->cmdCalendar);
  });
}

void onApplication() { beforeStart(); }

frmMain* info() { return qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain"))); }

template <class T>
T* only(const QString& type) {
  const QList<QWidget*> all = Desktop::windows(type);
  return all.size() == 1 ? qobject_cast<T*>(all.first()) : nullptr;
}

// The checks of a window just opened; designed size in twips. The folders window is a tool
// window whose frame shows no picture at all.
void expectWindow(QWidget* w, QSize twips, const QString& shot) {
  ASSERT_NE(w, nullptr) << shot.toStdString();
  if (qobject_cast<frmLichnaPapka*>(w)) {
    // A tool window counts as active with its main window: it must have the activation itself.
    EXPECT_TRUE(Desktop::waitFor([w] { return QApplication::activeWindow() == w; }))
        << "the folders window is not active";
    Desktop::expectShownNormalActive(w);
    Desktop::expectInsideWorkArea(w);
    Desktop::expectNotCovered(w);
    Desktop::expectTextsFit(w);
  } else {
    Desktop::expectUsable(w);
  }
  Desktop::expectDesignedSize(w, twips);
  Desktop::shot(shot);
}

// Closes the window and waits until it has gone from memory: the next opening makes a new one.
void closeAndLive(QWidget* w) {
  QPointer<QWidget> guard(w);
  Desktop::closeWindow(w);
  EXPECT_TRUE(Desktop::waitFor([guard] { return !guard; })) << "the closed window stayed";
  Desktop::expectAlive();
}

// The calendar shows its month: the grid and the page of the kind chosen.
void expectCalendar(frmCalendar* c, const QString& shot) {
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(Desktop::waitFor([c] { return c->builds() > 0; })) << "the page was never built";
  expectWindow(c, kCalendarTwips, shot);
  EXPECT_FALSE(c->WebBrowser1->visibleRegion().isEmpty()) << "the page cannot be seen";
  EXPECT_FALSE(c->stCalendar1->visibleRegion().isEmpty()) << "the month cannot be seen";
  QTabBar* tabs = c->TabStrip1;
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)) &&
                tabs->visibleRegion().contains(tabs->tabRect(i).center()))
        << "the tab " << tabs->tabText(i).toStdString() << " cannot be seen whole";
    EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)), tabs->tabRect(i).width())
        << "the tab " << tabs->tabText(i).toStdString() << " is clipped";
  }
}

QAction* toolbarButton(const QString& key) {
  return Desktop::main()->Toolbar1()->findChild<QAction*>(QStringLiteral("Toolbar1_") + key);
}

void clickToolbar(const QString& key) {
  QAction* a = toolbarButton(key);
  ASSERT_NE(a, nullptr) << key.toStdString();
  QWidget* button = Desktop::main()->Toolbar1()->widgetForAction(a);
  ASSERT_TRUE(button && button->isVisible()) << key.toStdString();
  Desktop::click(button);
}

// The window of a type shown after a click, once the window manager has made it active.
QWidget* shownAfter(const std::function<void()>& click, const QString& type) {
  QList<QWidget*> shownBefore;
  for (QWidget* w : Desktop::windows(type)) {
    if (Desktop::frameOf(w)->isVisible()) shownBefore << w;
  }
  click();
  QPointer<QWidget> found;
  Desktop::waitFor([&] {
    for (QWidget* w : Desktop::windows(type)) {
      if (!shownBefore.contains(w) && Desktop::frameOf(w)->isVisible()) found = w;
    }
    return found != nullptr;
  });
  if (found) Desktop::waitFor([found] { return !found || Desktop::isActive(found); });
  EXPECT_TRUE(found) << type.toStdString() << " did not show, or went at once";
  return found;
}

frmDocument* openedDocument() {
  frmDocument* found = nullptr;
  Desktop::waitFor([&] {
    for (QWidget* w : Desktop::windows(QStringLiteral("frmDocument"))) {
      auto* d = qobject_cast<frmDocument*>(w);
      if (d && d->pageLoaded() && !d->Title.isEmpty() && d->windowTitle() == d->Title) found = d;
    }
    return found != nullptr;
  });
  if (found) Desktop::settle();
  return found;
}

// The first act of the first tab's first category without sub-categories, opened from the
// info window's list.
frmDocument* openAnAct() {
  QTreeWidget* tree = info()->tvCats();
  Desktop::click(info()->TabStrip1(), info()->TabStrip1()->tabRect(0).center());
  QTreeWidgetItem* n = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr;
  while (n && n->childCount() > 0) {
    n->setExpanded(true);
    n = n->child(0);
  }
  if (!n) return nullptr;
  tree->scrollToItem(n);
  Desktop::settle();
  Desktop::click(tree->viewport(), tree->visualItemRect(n).center());
  if (!Desktop::waitFor([] { return !Desktop::links(info()->wbInfo(), "loadver=").isEmpty(); }))
    return nullptr;
  if (!Desktop::clickLink(info()->wbInfo(), "loadver=")) return nullptr;
  return openedDocument();
}

// The box in which a folder's name is being edited.
QLineEdit* labelEditor(frmLichnaPapka* f) {
  for (auto* e : f->tvwCategories->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}

// Types over the label being edited and ends the edit with Enter.
void typeLabel(frmLichnaPapka* f, const QString& text) {
  QLineEdit* e = nullptr;
  ASSERT_TRUE(Desktop::waitFor([&] { return (e = labelEditor(f)) != nullptr; }))
      << "no name box for the folder";
  e->selectAll();
  Desktop::type(e, text);
  QTest::keyClick(e, Qt::Key_Return);
  ASSERT_TRUE(Desktop::waitFor([f] { return !f->tvwCategories->isEditingLabel(); }));
}

QTreeWidgetItem* folderNamed(frmLichnaPapka* f, const QString& name) {
  for (QTreeWidgetItem* i : f->tvwCategories->itemsInOrder())
    if (i->text(0) == name) return i;
  return nullptr;
}

TEST(Personal, TheReminderAtStartOpensTheCalendarShownNormalAndActive) {
  ASSERT_TRUE(gReminder.shown) << "the reminder did not show at start with near deadlines";
  for (const QString& failure : gReminder.failures)
    ADD_FAILURE() << "the reminder: " << failure.toStdString();
  EXPECT_TRUE(gReminder.page.contains(kNearDeadline)) << gReminder.page.toStdString();
  Desktop::settle();
  auto* c = only<frmCalendar>(QStringLiteral("frmCalendar"));
  ASSERT_NE(c, nullptr) << "the calendar did not open";
  Desktop::waitFor([c] { return Desktop::isActive(c); });
  expectCalendar(c, QStringLiteral("calendar-at-start"));
  closeAndLive(c);
  Desktop::expectInfoFillsAndStaysBehind();
}

TEST(Personal, TheFoldersWindowMakesAndRenamesAFolder) {
  auto* f = qobject_cast<frmLichnaPapka*>(
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 4, QStringLiteral("frmLichnaPapka")));
  expectWindow(f, kFoldersTwips, QStringLiteral("folders"));
  ASSERT_NE(f, nullptr);
  Desktop::click(f->tvwCategories->viewport(),
                 f->tvwCategories->visualItemRect(f->tvwCategories->topLevelItem(0)).center());
  Desktop::click(f->txtFolderName);
  f->txtFolderName->selectAll();
  Desktop::type(f->txtFolderName, QStringLiteral("Данъци"));
  Desktop::click(f->cmd[0]);
  // The new folder's name is open for editing at once: Enter keeps it.
  typeLabel(f, QStringLiteral("Данъци"));
  QTreeWidgetItem* made = folderNamed(f, QStringLiteral("Данъци"));
  ASSERT_NE(made, nullptr) << "the folder was not made";
  f->tvwCategories->scrollToItem(made);
  Desktop::click(f->tvwCategories->viewport(), f->tvwCategories->visualItemRect(made).center());
  QTest::keyClick(f->tvwCategories, Qt::Key_F2);
  typeLabel(f, QStringLiteral("Данъци и осигуровки"));
  EXPECT_NE(folderNamed(f, QStringLiteral("Данъци и осигуровки")), nullptr)
      << "F2 did not rename the folder";
  Desktop::expectShownNormalActive(f);
  Desktop::expectTextsFit(f);
  Desktop::shot("folders-renamed");
  closeAndLive(f);
}

// Opened from the menu, the folders window has the keys at once: Esc closes it.
TEST(Personal, TheFoldersWindowTakesKeysAtOnce) {
  auto* f = qobject_cast<frmLichnaPapka*>(
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 4, QStringLiteral("frmLichnaPapka")));
  ASSERT_NE(f, nullptr);
  QPointer<frmLichnaPapka> guard(f);
  EXPECT_TRUE(Desktop::waitFor([f] { return QApplication::focusWidget() == f->tvwCategories; }))
      << "the folders tree has not the keys";
  QWidget* keys = QApplication::focusWidget();
  ASSERT_NE(keys, nullptr);
  QTest::keyClick(keys, Qt::Key_Escape);
  EXPECT_TRUE(Desktop::waitFor([guard] { return !guard || !guard->isVisible(); }))
      << "Esc did not close the folders window";
  Desktop::expectAlive();
}

TEST(Personal, ACaseOfTheOpenDocumentOpensItsEntry) {
  frmDocument* d = openAnAct();
  ASSERT_NE(d, nullptr) << "no act opened from the info window";
  QPointer<frmDocument> doc(d);
  auto* f = qobject_cast<frmLichnaPapka*>(
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 5, QStringLiteral("frmLichnaPapka")));
  ASSERT_NE(f, nullptr);
  // The case's name waits for the user: Enter keeps the proposed one.
  if (f->tvwCategories->isEditingLabel()) {
    QLineEdit* e = labelEditor(f);
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_Return);
    ASSERT_TRUE(Desktop::waitFor([f] { return !f->tvwCategories->isEditingLabel(); }));
  }
  expectWindow(f, kFoldersTwips, QStringLiteral("case"));
  const QList<QTreeWidgetItem*> entries = f->ListView1->itemsInOrder();
  ASSERT_EQ(entries.size(), 1) << "the case does not hold the open document";
  Desktop::click(f->ListView1->viewport(), f->ListView1->visualItemRect(entries.first()).center());
  ASSERT_TRUE(f->cmdOpen->isEnabled());
  QPointer<frmLichnaPapka> folders(f);
  Desktop::click(f->cmdOpen);
  ASSERT_TRUE(Desktop::waitFor([doc] { return doc && Desktop::activeChild() == doc; }))
      << "the entry did not bring its document forward";
  Desktop::expectShownNormalActive(doc);
  // Another window of the program became active: the folders window has gone.
  EXPECT_TRUE(Desktop::waitFor([folders] { return !folders || !folders->isVisible(); }));
  Desktop::expectAlive();
  Desktop::shot("case-opened");
}

TEST(Personal, TheCalendarSwitchesKindAndMonth) {
  auto* c = qobject_cast<frmCalendar*>(
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 9, QStringLiteral("frmCalendar")));
  expectCalendar(c, QStringLiteral("calendar"));
  ASSERT_NE(c, nullptr);
  int built = c->builds();
  Desktop::click(c->TabStrip1, c->TabStrip1->tabRect(1).center());
  ASSERT_TRUE(Desktop::waitFor([&] { return c->builds() > built; })) << "no page for the tab";
  EXPECT_EQ(c->tabKey(), QStringLiteral("k2"));
  built = c->builds();
  const int month = c->stCalendar1->cMonth();
  Desktop::click(c->cboMonth);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c->cboMonth,
                  month == 12 ? Qt::Key_Up : Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c->cboMonth,
                  Qt::Key_Return);
  ASSERT_TRUE(Desktop::waitFor([&] { return c->builds() > built; })) << "no page for the month";
  EXPECT_NE(c->stCalendar1->cMonth(), month) << "the grid kept its month";
  Desktop::expectUsable(c);
  Desktop::shot("calendar-month");
  closeAndLive(c);
}

TEST(Personal, TheWatchListOpensFromTheMenu) {
  auto* w = qobject_cast<frmNabliudavani*>(
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 17, QStringLiteral("frmNabliudavani")));
  expectWindow(w, kWatchesTwips, QStringLiteral("watch-list"));
  closeAndLive(w);
}

TEST(Personal, TheWatchPickerOpensFromADocumentsPopUpMenu) {
  auto* d = only<frmDocument>(QStringLiteral("frmDocument"));
  ASSERT_NE(d, nullptr);
  QMdiSubWindow* sub = Desktop::subOf(d);
  Desktop::click(sub, QPoint(sub->width() / 3, 8));
  ASSERT_TRUE(Desktop::waitFor([d] { return Desktop::activeChild() == d; }));
  bool picked = false;
  WhenShown::run<frmNabliuda>([&](frmNabliuda* p) {
    picked = true;
    EXPECT_TRUE(Desktop::waitFor([p] { return p->isActiveWindow(); })) << "the picker is inactive";
    expectWindow(p, kPickerTwips, QStringLiteral("watch-picker"));
    Desktop::click(p->cmdExit);
  });
  // A right click in the page, through the window as the platform delivers it.
  QWidget* port = d->WebBrowser1->viewport();
  const QPoint at = port->rect().center();
  QTest::mouseClick(port->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                    port->mapTo(port->window(), at));
  QMenu* menu = frmSubmenus::instance().mnuHTML();
  ASSERT_TRUE(Desktop::waitFor([menu] { return menu->isVisible(); })) << "no pop-up menu";
  QAction* watch = frmSubmenus::instance().mnuHTMLelem(7);
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(watch->isEnabled()) << "the act cannot be watched";
  const QRect place = menu->actionGeometry(watch);
  QTest::mouseMove(menu, place.center());
  Desktop::click(menu, place.center());
  EXPECT_TRUE(Desktop::waitFor([&] { return picked; })) << "the picker did not show";
  auto* list = only<frmNabliudavani>(QStringLiteral("frmNabliudavani"));
  ASSERT_NE(list, nullptr) << "the watch list did not stay";
  EXPECT_TRUE(Desktop::waitFor([list] { return Desktop::isActive(list); }));
  Desktop::expectUsable(list);
  closeAndLive(list);
  WhenShown::dropAll();
}

TEST(Personal, TheToolbarButtonsAndTheDeadlinesButtonOpenTheirWindows) {
  QWidget* f = shownAfter([] { clickToolbar(QStringLiteral("Favorites")); },
                          QStringLiteral("frmLichnaPapka"));
  expectWindow(f, kFoldersTwips, QStringLiteral("toolbar-folders"));
  closeAndLive(f);
  auto* c = qobject_cast<frmCalendar*>(
      shownAfter([] { clickToolbar(QStringLiteral("Calendar")); }, QStringLiteral("frmCalendar")));
  expectCalendar(c, QStringLiteral("toolbar-calendar"));
  closeAndLive(c);
  auto* events = Desktop::main()->findChild<QPushButton*>(QStringLiteral("cmdEvents"));
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(events->isVisible()) << "no deadlines button with deadlines this week";
  EXPECT_FALSE(events->visibleRegion().isEmpty()) << "the deadlines button is covered";
  Desktop::expectTextsFit(Desktop::main()->Toolbar1());
  c = qobject_cast<frmCalendar*>(
      shownAfter([events] { Desktop::click(events); }, QStringLiteral("frmCalendar")));
  expectCalendar(c, QStringLiteral("deadlines-button"));
  closeAndLive(c);
}

// The walk goes on from the start: the act opened here goes.
TEST(Personal, TheOpenedActCloses) {
  for (QWidget* d : Desktop::windows(QStringLiteral("frmDocument"))) closeAndLive(d);
  EXPECT_TRUE(
      Desktop::waitFor([] { return Desktop::windows(QStringLiteral("frmDocument")).isEmpty(); }));
  Desktop::expectAlive();
  Desktop::expectInfoFillsAndStaysBehind();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(onApplication)
