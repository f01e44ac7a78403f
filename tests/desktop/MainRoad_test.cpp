// The main road of a user on the sample database, step by step in this order: start, the tabs,
// a category, a title, the document window and its links, the link windows, the lists of
// documents, the past date, the calculators, notes and fonts, arranging windows. Closing all
// and leaving are the last steps (LastSteps_test.cpp).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "Desktop.h"
#include "IMainForm.h"
#include "WebBrowser.h"
#include "WhenShown.h"
#include "cTransientDocList.h"
#include "cWindows.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmOtvarqniDokumenti.h"
#include "frmPrepratki.h"
#include "frmRemarks.h"
#include "frmToPrepratki.h"
#include "frmVremeviProzorec.h"
#include "stCalendar.h"

namespace {

// Width, then height, in twips. At 96 dots per inch a pixel is 15 twips, so the design asks for
// 760 by 681 pixels.
const QSize kDocumentTwips(11400, 10215);

// Looked up afresh on each call, so no pointer is kept between steps. qobject_cast passes a null
// through, so the result is null when no such window is registered.
frmMain* info() { return qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain"))); }

QList<QWidget*> documents() { return Desktop::windows(QStringLiteral("frmDocument")); }

// A document window that came after `before` and whose page stands.
frmDocument* builtSince(const QList<QWidget*>& before) {
  // The windows in `before` are compared by address and never dereferenced, so one that has closed
  // meanwhile does no harm. With several new windows built, the first in registration order wins.
  for (QWidget* w : documents()) {
    auto* d = qobject_cast<frmDocument*>(w);
    // Built: the caption is the document's title, no longer the loading text.
    if (d && !before.contains(w) && d->pageLoaded() && !d->tag().isEmpty() && !d->Title.isEmpty() &&
        d->windowTitle() == d->Title)
      return d;
  }
  // Null means either that no new window came or that it is still loading. Callers that must tell
  // a slow build from none poll this, as newDocument does.
  return nullptr;
}

// The document window that came after `before`, once its page stands.
frmDocument* newDocument(const QList<QWidget*>& before) {
  frmDocument* found = nullptr;
  // The assignment inside the condition keeps the result of the last poll, so `found` stays null
  // when the wait runs out.
  Desktop::waitFor([&] { return (found = builtSince(before)) != nullptr; });
  // What the platform still delivers after the build (activation, focus) has its say too.
  if (found) Desktop::settle();
  return found;
}

// An ASSERT in a helper leaves only the helper, and the calling step runs on. Callers therefore
// check the window for null themselves before they use it further.
void expectDocumentShown(frmDocument* d) {
  ASSERT_NE(d, nullptr);
  Desktop::expectUsable(d);
  Desktop::expectDesignedSize(d, kDocumentTwips);
  EXPECT_TRUE(d->WebBrowser1->isVisible());
  // isVisible() stays true for a page that other widgets cover completely. The visible region
  // leaves out what is covered, so an empty one means that the user sees nothing of the page.
  EXPECT_FALSE(d->WebBrowser1->visibleRegion().isEmpty()) << "the page cannot be seen";
  Desktop::expectPicturesLoad(d->WebBrowser1);
}

TEST(MainRoad, StartShowsTheInfoWindowFillingTheWorkArea) {
  Desktop::expectAlive();
  ASSERT_NE(info(), nullptr);
  ASSERT_TRUE(Desktop::waitFor([] { return info()->isVisible(); }));
  Desktop::expectInfoFillsAndStaysBehind();
  Desktop::expectPicturesLoad(info()->wbInfo());
  // Qt's own dialogs speak Bulgarian.
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
  // translate() gives the source text back when no installed translator knows it. A different text
  // therefore shows that a translation is loaded, though not in which language.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
  Desktop::shot("start");
}

TEST(MainRoad, TheInfoWindowFollowsTheMainWindowsSize) {
  frmMDIForm* m = Desktop::main();
  m->showNormal();
  // The window manager applies state changes in its own time. The resize waits until the window is
  // normal, since a size asked for while it is still maximised may be ignored or overridden.
  ASSERT_TRUE(Desktop::waitFor([m] { return !m->isMaximized(); }));
  m->resize(900, 700);
  ASSERT_TRUE(Desktop::waitFor([m] { return m->width() == 900 && m->height() == 700; }));
  Desktop::settle();
  Desktop::expectInfoFillsAndStaysBehind();
  Desktop::shot("main-window-smaller");
  m->showMaximized();
  ASSERT_TRUE(Desktop::waitFor([m] { return m->isMaximized(); }));
  // The maximised state can be reported before the new size has reached the work area. Inside a
  // main window 900 pixels wide the work area cannot be wider than that, so a greater width shows
  // that the layout has caught up. The screen must be wider than 900 pixels for this step.
  ASSERT_TRUE(Desktop::waitFor([] { return Desktop::workArea().width() > 900; }));
  Desktop::settle();
  Desktop::expectInfoFillsAndStaysBehind();
}

TEST(MainRoad, EachTabCanBeSeenAndChosen) {
  QTabBar* tabs = info()->TabStrip1();
  ASSERT_GE(tabs->count(), 2);
  QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabs);
  ASSERT_NE(strip, nullptr);
  // Goes from the last tab down to the first: with three tabs the clicks go to 2, 1 and 0. Every
  // click after the first must change the choice, and the walk goes on with tab 0 chosen.
  for (int i = tabs->count() - 1; i >= 0; --i) {
    const QRect r = tabs->tabRect(i);
    EXPECT_TRUE(tabs->rect().contains(r)) << "tab " << i << " lies outside its strip";
    EXPECT_TRUE(tabs->visibleRegion().contains(r.center())) << "tab " << i << " is covered";
    // tabRect() is in the strip's coordinates and the tree's geometry in those of its parent.
    // Adding the strip's position brings the tab into its parent's coordinates, which compares
    // rightly only while strip and tree share a parent.
    EXPECT_FALSE(info()->tvCats()->geometry().intersects(r.translated(tabs->pos())))
        << "the tree lies over tab " << i;
    const QString caption = tabs->tabText(i);
    EXPECT_EQ(strip->child(i) ? strip->child(i)->text(QAccessible::Name) : QString(), caption);
    Desktop::click(tabs, r.center());
    EXPECT_TRUE(Desktop::waitFor([&] { return tabs->currentIndex() == i; }))
        << caption.toStdString() << " cannot be chosen";
    EXPECT_GT(info()->tvCats()->topLevelItemCount(), 0) << caption.toStdString();
    Desktop::shot(QStringLiteral("tab%1").arg(i));
  }
}

// The first category without sub-categories whose list holds titles.
QTreeWidgetItem* listedCategory(QTreeWidget* tree) {
  // A queue, so the tree is walked level by level: a childless node on the second level is found
  // before the children of its neighbours. Titles are not looked at here; listFirstCategory waits
  // for their links in the pane.
  QList<QTreeWidgetItem*> todo;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
  while (!todo.isEmpty()) {
    QTreeWidgetItem* n = todo.takeFirst();
    // A top-level node without children is passed over, since only a node with a parent counts as
    // a category to click. The child count is read before the node is expanded.
    if (n->childCount() == 0 && n->parent()) return n;
    n->setExpanded(true);
    for (int i = 0; i < n->childCount(); ++i) todo << n->child(i);
  }
  return nullptr;
}

// Clicks the first tab and its first category without sub-categories; true once the pane lists
// its titles.
bool listFirstCategory() {
  QTreeWidget* tree = info()->tvCats();
  Desktop::click(info()->TabStrip1(), info()->TabStrip1()->tabRect(0).center());
  QTreeWidgetItem* leaf = listedCategory(tree);
  if (!leaf) return false;
  // The rectangle taken below is in viewport coordinates and moves with scrolling. The item is
  // scrolled into view and the events are let run first, else the click could land on another row
  // or outside the viewport.
  tree->scrollToItem(leaf);
  Desktop::settle();
  Desktop::click(tree->viewport(), tree->visualItemRect(leaf).center());
  return Desktop::waitFor([] {
    return !Desktop::links(info()->wbInfo(), "loadver=").isEmpty() ||
           !Desktop::links(info()->wbInfo(), "loadtit=").isEmpty();
  });
}

TEST(MainRoad, ACategoryListsItsTitlesWithTheirPictures) {
  ASSERT_TRUE(listFirstCategory()) << "no titles listed";
  Desktop::expectPicturesLoad(info()->wbInfo());
  Desktop::expectInfoFillsAndStaysBehind();
  Desktop::shot("category");
}

TEST(MainRoad, ATitleOpensItsDocumentShownNormalActiveAtItsSize) {
  // Taken before the click, because newDocument knows the new window only by its absence from this
  // list. Taken later, the list could already hold it and the wait would find nothing.
  const QList<QWidget*> before = documents();
  ASSERT_TRUE(Desktop::clickLink(info()->wbInfo(), "loadver="));
  frmDocument* d = newDocument(before);
  ASSERT_NE(d, nullptr) << "no document window";
  expectDocumentShown(d);
  Desktop::expectInfoFillsAndStaysBehind();
  Desktop::shot("document");
}

TEST(MainRoad, ALinkInAMaximisedDocumentOpensTheNextDocument) {
  // Rests on the previous step having left its document window active. Run alone, this step stops
  // at the check below.
  auto* d = qobject_cast<frmDocument*>(Desktop::activeChild());
  ASSERT_NE(d, nullptr);
  QMdiSubWindow* sub = Desktop::subOf(d);
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  ASSERT_TRUE(Desktop::waitFor([sub] { return sub->isMaximized(); }));
  Desktop::shot("maximised");
  QStringList targets = Desktop::links(d->WebBrowser1, "loadver=");
  targets += Desktop::links(d->WebBrowser1, "loadtit=");
  ASSERT_FALSE(targets.isEmpty()) << "the document has no link to follow";
  const QList<QWidget*> before = documents();
  // Turns null when the window is deleted, so the later check can tell whether following the link
  // destroyed the first document without touching a dangling pointer.
  QPointer<frmDocument> first(d);
  ASSERT_TRUE(Desktop::clickLink(d->WebBrowser1, targets.first()));
  frmDocument* next = newDocument(before);
  ASSERT_NE(next, nullptr);
  Desktop::expectAlive();
  EXPECT_EQ(Desktop::activeChild(), next);
  EXPECT_TRUE(first) << "the first document window went";
  Desktop::shot("link-followed");
  // A window opened while another is maximised may come up maximised as well. It is set back to
  // normal because later steps check windows in their normal state.
  if (QMdiSubWindow* s = Desktop::subOf(next)) s->showNormal();
  Desktop::waitFor([next] { return !Desktop::subOf(next)->isMaximized(); });
}

// Expands every node, building the ones that fill on expansion, and gives the first node whose
// choice enables `open` (null when none does).
QTreeWidgetItem* firstOpenable(QTreeWidget* tree, QPushButton* open) {
  QList<QTreeWidgetItem*> todo;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
  while (!todo.isEmpty()) {
    QTreeWidgetItem* n = todo.takeFirst();
    // Expanded before its children are read further down, because some nodes get their children
    // only then.
    tree->expandItem(n);
    tree->scrollToItem(n);
    Desktop::settle();
    Desktop::click(tree->viewport(), tree->visualItemRect(n).center());
    // The button is read straight after the click, so it must follow the choice within the click's
    // own handling. The node returned is still the chosen one, and the caller can click the button
    // at once.
    if (open->isEnabled()) return n;
    // Prepending in reverse order keeps the children in theirs: for children 1, 2 and 3 the queue
    // begins 1, 2, 3. The walk thus goes down into each node before its next sibling, unlike the
    // one in listedCategory.
    for (int i = n->childCount() - 1; i >= 0; --i) todo.prepend(n->child(i));
  }
  return nullptr;
}

// A document window with links of the kind asked for; the active one first.
frmDocument* activeDocument() { return qobject_cast<frmDocument*>(Desktop::activeChild()); }

// Opens a link window from the menu, chooses its first openable node and opens it: a document
// window is then the active one.
void openThroughLinkWindow(int item, const QString& type,
                           std::function<std::pair<QTreeWidget*, QPushButton*>(QWidget*)> parts) {
  // documents() gives a list of its own, so windows opened or closed inside the loop do not
  // disturb it. Only documents whose tag begins with V are tried, one after another, until one has
  // a node that can be opened.
  for (QWidget* candidate : documents()) {
    auto* doc = qobject_cast<frmDocument*>(candidate);
    if (!doc || !doc->tag().startsWith(QLatin1Char('V'))) continue;
    QMdiSubWindow* sub = Desktop::subOf(doc);
    // A point a third of the way along the frame and 8 pixels down, meant for the title bar, clear
    // of the icon on the left and the buttons on the right. In a frame 768 pixels wide it is (256,
    // 8).
    Desktop::click(sub, QPoint(sub->width() / 3, 8));
    ASSERT_TRUE(Desktop::waitFor([doc] { return Desktop::activeChild() == doc; }));
    QWidget* w = Desktop::openFromMenu(QStringLiteral("mnuLinks"), item, type);
    ASSERT_NE(w, nullptr) << type.toStdString();
    Desktop::expectShownNormalActive(w);
    Desktop::expectInsideWorkArea(w);
    Desktop::expectTextsFit(w);
    auto [tree, open] = parts(w);
    QTreeWidgetItem* node = firstOpenable(tree, open);
    if (!node) {
      Desktop::closeWindow(w);
      continue;
    }
    Desktop::shot(type);
    const QList<QWidget*> before = documents();
    // Open builds the document before it returns, or brings forward the one already open.
    Desktop::click(open);
    Desktop::settle();
    // A document just built is found by its absence from `before`. When the target was already
    // open there is no new window, and the active child is taken instead.
    frmDocument* shown = builtSince(before);
    if (!shown) shown = activeDocument();
    ASSERT_NE(shown, nullptr) << "Open in " << type.toStdString() << " showed no document";
    Desktop::expectAlive();
    EXPECT_EQ(Desktop::activeChild(), shown);
    EXPECT_FALSE(Desktop::frameOf(shown)->isMinimized());
    Desktop::shot(type + QStringLiteral("-opened"));
    // Closes whatever link windows of this type remain, so the next step does not meet them. When
    // opening the document has already closed the window, the list is empty and nothing happens.
    for (QWidget* left : Desktop::windows(type)) Desktop::closeWindow(left);
    return;
  }
  // Reached when no document has a suitable tag or none of their nodes can be opened. Without this
  // failure the step would pass having opened nothing.
  ADD_FAILURE() << "no document has anything to open in " << type.toStdString();
}

TEST(MainRoad, TheLinksFromWindowOpensItsTarget) {
  // The tree is found by its type alone, so a second tree added to this window could be picked in
  // its place. The button is found by its object name, which must stay as it is.
  openThroughLinkWindow(2, QStringLiteral("frmPrepratki"), [](QWidget* w) {
    auto* f = qobject_cast<frmPrepratki*>(w);
    return std::make_pair(f->findChild<QTreeWidget*>(), f->findChild<QPushButton*>("cmdOpen"));
  });
}

TEST(MainRoad, TheLinksToWindowOpensAReferringElement) {
  openThroughLinkWindow(1, QStringLiteral("frmToPrepratki"), [](QWidget* w) {
    auto* f = qobject_cast<frmToPrepratki*>(w);
    return std::make_pair(f->tvwLawPrepratki(), f->cmdLawOpen());
  });
}

// The list's first entry opens its document; a list that is empty today shows only its window.
void openFromDocumentList(const QString& menu, int item, const QString& type, bool mayBeEmpty) {
  // Null both when no window came and when the window does not derive from cTransientDocList, so
  // `type` must name a class built on it.
  auto* list = qobject_cast<cTransientDocList*>(Desktop::openFromMenu(menu, item, type));
  ASSERT_NE(list, nullptr) << type.toStdString();
  Desktop::expectShownNormalActive(list);
  Desktop::expectInsideWorkArea(list);
  Desktop::expectTextsFit(list);
  QTreeWidgetItem* node = firstOpenable(list->TreeView1, list->cmdOpen);
  if (!node && mayBeEmpty) {
    Desktop::shot(type);
    Desktop::closeWindow(list);
    return;
  }
  ASSERT_NE(node, nullptr) << type.toStdString() << " lists nothing to open";
  Desktop::shot(type);
  const QList<QWidget*> before = documents();
  Desktop::click(list->cmdOpen);
  Desktop::settle();
  frmDocument* shown = builtSince(before);
  if (!shown) shown = activeDocument();
  ASSERT_NE(shown, nullptr);
  Desktop::expectAlive();
  Desktop::expectShownNormalActive(shown);
  Desktop::shot(type + QStringLiteral("-opened"));
  for (QWidget* left : Desktop::windows(type)) Desktop::closeWindow(left);
}

TEST(MainRoad, TheOpenedDocumentsListOpensADocument) {
  // An empty list is a failure here, since the earlier steps have opened documents.
  openFromDocumentList(QStringLiteral("mnuFile"), 11, QStringLiteral("frmOtvarqniDokumenti"),
                       false);
}

TEST(MainRoad, TheNewDocumentsListOpensADocument) {
  // The sample's newest issue may be older than the list's month before today.
  openFromDocumentList(QStringLiteral("mnuExtras"), 0, QStringLiteral("frmNewStuff"), true);
}

TEST(MainRoad, APastDateIsSetAndCleared) {
  // The rounds depend on each other: the second finds the clear button enabled only because the
  // first has set a date.
  for (const bool set : {true, false}) {
    auto* w = qobject_cast<frmVremeviProzorec*>(Desktop::openFromMenu(
        QStringLiteral("mnuExtras"), 7, QStringLiteral("frmVremeviProzorec")));
    ASSERT_NE(w, nullptr);
    Desktop::expectShownNormalActive(w);
    Desktop::expectInsideWorkArea(w);
    Desktop::expectTextsFit(w);
    if (set) {
      stCalendar* cal = w->stCalendar1;
      int chosen = -1;
      // Clicks day cells in turn until one enables the OK button, and `chosen` then ends the loop.
      // The kinds are compared by order, so every kind from KindDay upwards counts as a day.
      for (int cell = 7; cell < stCalendar::kCells && chosen < 0; ++cell) {
        if (cal->cellKind(cell) >= stCalendar::KindDay) {
          Desktop::click(cal, cal->cellRect(cell).center());
          if (w->cmdOK->isEnabled()) chosen = cell;
        }
      }
      ASSERT_GE(chosen, 0) << "no day before today to choose";
      Desktop::shot("past-date");
      Desktop::click(w->cmdOK);
    } else {
      ASSERT_TRUE(w->cmdClear->isEnabled());
      Desktop::click(w->cmdClear);
    }
    // Compared with the round's own value: the flag must become true after OK and false after
    // clearing.
    ASSERT_TRUE(Desktop::waitFor([set] { return gMainForm()->bIsSetDate == set; }));
    Desktop::expectAlive();
    Desktop::expectInfoFillsAndStaysBehind();
    Desktop::shot(set ? "past-date-set" : "past-date-cleared");
  }
}

TEST(MainRoad, TheCalculatorsShowWithoutAMaximiseButton) {
  QWidget* w =
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 13, QStringLiteral("frmCalculatori"));
  ASSERT_NE(w, nullptr);
  Desktop::expectUsable(w);
  Desktop::expectProgramIcon(w);
  EXPECT_FALSE(Desktop::frameOf(w)->windowFlags() & Qt::WindowMaximizeButtonHint)
      << "the calculator window has a maximise button";
  for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
    if (!box->isVisible()) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    EXPECT_FALSE(a && a->text(QAccessible::Name).isEmpty())
        << "the box " << box->objectName().toStdString() << " has no name";
  }
  Desktop::shot("calculators");
  Desktop::closeWindow(w);
  // The work area hands the activation on; no document window goes for it.
  Desktop::settle();
  for (QWidget* d : documents())
    EXPECT_FALSE(Desktop::frameOf(d)->isMinimized()) << "closing a window minimised a document";
}

// Brings a document window forward with a click on its frame's title.
frmDocument* clickDocument(int index) {
  // The index counts in the order the windows were registered, not as they are stacked. value()
  // gives null beyond the end of the list, which the cast passes on to the check below.
  auto* d = qobject_cast<frmDocument*>(documents().value(index));
  if (!d) return nullptr;
  QMdiSubWindow* sub = Desktop::subOf(d);
  if (sub->isMinimized()) sub->showNormal();
  Desktop::click(sub, QPoint(sub->width() / 3, 8));
  Desktop::waitFor([d] { return Desktop::activeChild() == d; });
  return d;
}

TEST(MainRoad, TheNotesWindowShowsTheStoredNote) {
  frmDocument* d = clickDocument(0);
  ASSERT_NE(d, nullptr);
  const QString note = QStringLiteral("Да се провери до края на месеца.");
  // The first round writes the note and the second opens the window again and reads it back. Both
  // use the same text, so the comparison is exact, with Cyrillic letters and full stop.
  for (const bool write : {true, false}) {
    QWidget* w =
        Desktop::openFromMenu(QStringLiteral("mnuDocument"), 9, QStringLiteral("frmRemarks"));
    ASSERT_NE(w, nullptr);
    auto* notes = qobject_cast<frmRemarks*>(w);
    Desktop::expectShownNormalActive(notes);
    Desktop::expectTextsFit(notes);
    if (write) {
      notes->txt->clear();
      Desktop::type(notes->txt, note);
      Desktop::shot("notes");
      // Closing may delete the window or only hide it. The guarded pointer covers both: it is null
      // after deletion, and otherwise the window is asked whether it still shows.
      QPointer<frmRemarks> guard(notes);
      Desktop::click(notes->Command1);
      ASSERT_TRUE(Desktop::waitFor([guard] { return !guard || !guard->isVisible(); }));
      EXPECT_TRUE(Desktop::waitFor([d] { return d->iNotesExist > 0; }));
    } else {
      EXPECT_EQ(notes->txt->toPlainText(), note) << "the stored note is not shown";
      Desktop::closeWindow(notes);
    }
    // The document window is active again once the notes have gone.
    EXPECT_TRUE(Desktop::waitFor([d] { return Desktop::activeChild() == d; }));
  }
}

TEST(MainRoad, TheFontDialogShowsTheFontInUseWithASample) {
  bool seen = false;
  // Arranged before the menu click because the dialog is modal and the click does not return until
  // it has closed. `seen` makes the step fail when no dialog comes, since the checks inside would
  // then not run at all.
  WhenShown::run<QFontDialog>([&](QFontDialog* d) {
    seen = true;
    const QFont f = d->currentFont();
    EXPECT_FALSE(f.italic()) << "the dialog preselects " << f.styleName().toStdString();
    EXPECT_FALSE(f.styleName().contains(QStringLiteral("Oblique")));
    QString sample;
    // The sample is reached through the dialog's visible group boxes: the texts of all line edits
    // inside them are joined, and one that is not blank is enough.
    for (QGroupBox* g : d->findChildren<QGroupBox*>()) {
      if (!g->isVisible()) continue;
      for (QLineEdit* e : g->findChildren<QLineEdit*>()) sample += e->text();
    }
    EXPECT_FALSE(sample.trimmed().isEmpty()) << "the sample is empty";
    EXPECT_NE(d->windowTitle(), QStringLiteral("Select Font"));
    Desktop::shot("font-dialog");
    // Rejecting leaves the font in use as it was and ends the modal loop, so that the menu click
    // can return.
    d->reject();
  });
  Desktop::clickMenu(QStringLiteral("mnuPreferences"), 1);
  EXPECT_TRUE(Desktop::waitFor([&] { return seen; }));
  Desktop::expectAlive();
}

TEST(MainRoad, ToolbarTreesAndPanesCarryReadableNames) {
  for (QToolButton* b : Desktop::main()->Toolbar1()->findChildren<QToolButton*>()) {
    if (!b->isVisible() || !b->defaultAction() || b->defaultAction()->isSeparator()) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    EXPECT_FALSE(a && a->text(QAccessible::Name).isEmpty())
        << "a toolbar button has no name: " << b->defaultAction()->objectName().toStdString();
  }
  QList<QWidget*> trees{info()->tvCats()};
  for (QWidget* d : documents()) trees << qobject_cast<frmDocument*>(d)->TreeView1;
  for (QWidget* t : trees) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(t);
    EXPECT_FALSE(a && a->text(QAccessible::Name).isEmpty())
        << "the tree " << t->objectName().toStdString() << " has no name";
  }
  QList<WebBrowser*> panes{info()->wbInfo()};
  for (QWidget* d : documents()) panes << qobject_cast<frmDocument*>(d)->WebBrowser1;
  for (WebBrowser* b : panes) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a, nullptr);
    // The content may be offered as the value, through the text interface, or both, so the two are
    // joined before they are searched.
    QString text = a->text(QAccessible::Value);
    if (QAccessibleTextInterface* t = a->textInterface()) text += t->text(0, t->characterCount());
    for (const QChar c : text) {
      // The first range holds Unicode noncharacters, two of which Qt's text documents use to mark
      // the start and end of a frame; the second is the private use area. Neither is readable
      // text. U+FDD0 is reported, while a Cyrillic letter such as U+0430 passes.
      const bool marker = (c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF) ||
                          (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF);
      if (marker) {
        ADD_FAILURE() << "the pane " << b->objectName().toStdString()
                      << " reads a marker character U+" << std::hex << int(c.unicode());
        // One failure for each pane is enough; a page full of markers would otherwise flood the
        // report.
        break;
      }
    }
  }
}

TEST(MainRoad, ArrangedAndMinimisedWindowsStayInFrontOfTheInfoWindow) {
  ASSERT_GE(documents().size(), 2);
  for (int item : {0, 1, 2}) {
    Desktop::clickMenu(QStringLiteral("mnuWindows"), item);
    Desktop::settle();
    Desktop::expectInfoFillsAndStaysBehind();
    for (QWidget* d : documents()) {
      Desktop::expectInsideWorkArea(d);
      EXPECT_FALSE(qobject_cast<frmDocument*>(d)->WebBrowser1->visibleRegion().isEmpty())
          << "a document page cannot be seen after arranging " << item;
    }
    // Stacking order runs from the bottom to the top, so the last window is the front one. Only
    // that one must be wholly uncovered, since arranged windows may overlap; the others need just
    // some part of their page in sight.
    QWidget* front = Desktop::area()->subWindowList(QMdiArea::StackingOrder).last()->widget();
    Desktop::expectNotCovered(front);
    Desktop::shot(QStringLiteral("arranged%1").arg(item));
  }
  QWidget* d = documents().first();
  Desktop::subOf(d)->showMinimized();
  ASSERT_TRUE(Desktop::waitFor([d] { return Desktop::subOf(d)->isMinimized(); }));
  Desktop::settle();
  Desktop::expectInfoFillsAndStaysBehind();
  EXPECT_FALSE(Desktop::subOf(d)->visibleRegion().isEmpty()) << "the minimised window is hidden";
  Desktop::shot("minimised");
  // Clicking in the pane activates the info window, and a work area normally raises the window it
  // activates. The checks that follow make sure it still lies behind the documents and the
  // minimised window.
  Desktop::click(info()->wbInfo()->viewport(), QPoint(5, 5));
  Desktop::settle();
  Desktop::expectInfoFillsAndStaysBehind();
  EXPECT_FALSE(Desktop::subOf(d)->visibleRegion().isEmpty())
      << "the minimised window is hidden by the info window";
  Desktop::shot("info-in-front");
}

// Back in the info window with documents open, a title brings its window forward or opens it:
// shown, normal and active, whatever the info window's own activation did to the others.
TEST(MainRoad, ATitleClickedWhileDocumentsAreOpenShowsItsWindow) {
  ASSERT_TRUE(listFirstCategory());
  const QStringList titles = Desktop::links(info()->wbInfo(), "loadver=");
  ASSERT_FALSE(titles.isEmpty());
  // With a single title listed both rounds use the same one, and the second then covers bringing
  // an open window forward.
  for (const QString& title : {titles.first(), titles.last()}) {
    const QList<QWidget*> before = documents();
    ASSERT_TRUE(Desktop::clickLink(info()->wbInfo(), title));
    ASSERT_TRUE(Desktop::waitFor([&] {
      auto* d = qobject_cast<frmDocument*>(Desktop::activeChild());
      return d && (builtSince(before) == d || before.contains(d));
    })) << "no document window came forward for "
        << title.toStdString();
    Desktop::settle();
    // Read again after the events have run, because an activation that arrives late could have put
    // another window in front since the wait ended.
    auto* d = qobject_cast<frmDocument*>(Desktop::activeChild());
    ASSERT_NE(d, nullptr);
    // A window brought forward keeps the size it was given; a new one has its designed size.
    if (before.contains(d)) {
      Desktop::expectUsable(d);
      EXPECT_FALSE(d->WebBrowser1->visibleRegion().isEmpty()) << "the page cannot be seen";
    } else {
      expectDocumentShown(d);
    }
    Desktop::expectInfoFillsAndStaysBehind();
    Desktop::shot(QStringLiteral("title-again"));
  }
}

}  // namespace
