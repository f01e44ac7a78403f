// The walk through an act's versions on the sample database: the act opened from the info window,
// the comparison window from the Links menu and from the toolbar, the version history window
// with its Open and Compare, and the article details pop-up from the arrows beside an article,
// whose links tree opens further documents while two or more document windows are open.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

#include "Desktop.h"
#include "FormDesign.h"
#include "ModStaticOptions.h"
#include "WebBrowser.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmChenDetails.h"
#include "frmDocVersions.h"
#include "frmDocVersionsComp.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"

namespace {

// The sample's act with three versions; its newest version and an earlier one.
const QString kActTag = QStringLiteral("V3");
const QString kOldestTag = QStringLiteral("V1");
const QString kArticle = QStringLiteral("Чл. 2|");
const QSize kDocumentTwips(11400, 10215);
const QSize kComparisonTwips(11655, 7170);
// Design sizes are client sizes; the frame is the window manager's.
const QSize kHistoryTwips(6195, 4110);
const QSize kDetailsTwips(12435, 4560);

QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

// The document window with the tag once its page stands and its caption is the title.
// The user's click into the main window: the window manager gives it the activation, which a
// click sent to the program alone does not.
void activateMain() {
  frmMDIForm* m = Desktop::main();
  ASSERT_NE(m, nullptr);
  if (!m->isActiveWindow()) m->activateWindow();
  ASSERT_TRUE(Desktop::waitFor([m] { return m->isActiveWindow(); }))
      << "the program stays inactive";
}

// Brings the document window forward with a click on its frame's title.
void bringForward(frmDocument* d) {
  ASSERT_NE(d, nullptr);
  QMdiSubWindow* sub = Desktop::subOf(d);
  ASSERT_NE(sub, nullptr);
  if (sub->isMinimized()) sub->showNormal();
  ASSERT_NO_FATAL_FAILURE(activateMain());
  Desktop::click(sub, QPoint(sub->width() / 3, 8));
  ASSERT_TRUE(Desktop::waitFor([d] { return Desktop::activeChild() == d; }));
}

// The act's window through the titles of the info window's first tab.
frmDocument* openAct() { return Desktop::openActFromCategories(kActTag); }

frmDocument* act() {
  return qobject_cast<frmDocument*>(cWindows::find(QStringLiteral("frmDocument"), kActTag));
}

// The page's fragments in the colour, as the user sees them marked.
QString marked(WebBrowser* b, const QColor& color) {
  QString out;
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() == color)
        out += it.fragment().text();
    }
  }
  return out.trimmed();
}

// A finished comparison: the stop button says so, the lists are free again, and the page shows
// rows with added words green, inside the window (the sample's later versions take no words
// out, so none shows red).
void expectComparisonShown(frmDocVersionsComp* c) {
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Desktop::waitFor([c] { return !c->bInProgress; }));
  EXPECT_EQ(c->cmdStop()->text(), text("TXT_DOCCOMPARE_READY"));
  EXPECT_FALSE(c->cmdStop()->isEnabled());
  EXPECT_TRUE(c->cboLeft()->isEnabled());
  EXPECT_GT(c->oWB()->bodyHtml().count(QStringLiteral("<TABLE"), Qt::CaseInsensitive), 1);
  EXPECT_FALSE(marked(c->oWB(), QColor(0, 0xCC, 0)).isEmpty()) << "no added words shown green";
  EXPECT_TRUE(c->oWB()->isVisible());
  EXPECT_FALSE(c->oWB()->visibleRegion().isEmpty()) << "the comparison page cannot be seen";
  EXPECT_TRUE(c->rect().contains(c->oWB()->geometry()))
      << "the page reaches out of its window: " << c->oWB()->geometry().bottom() << " > "
      << c->height();
  EXPECT_TRUE(c->rect().contains(c->cmdStop()->geometry())) << "the stop button is cut off";
}

// Chooses the item of the list as a user does: a click opens it, the keys go to the item.
void choose(QComboBox* list, int index) {
  Desktop::click(list);
  QAbstractItemView* view = list->view();
  ASSERT_TRUE(Desktop::waitFor([view] { return view->isVisible(); })) << "the list did not open";
  QTest::keyClick(view, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(view->currentIndex().row(), index);
  QTest::keyClick(view, Qt::Key_Return);
}

// A pop-up of its own, shown as its design has it: it shows no picture in its caption.
void expectPopupUsable(QWidget* w) {
  Desktop::expectShownNormalActive(w);
  Desktop::expectInsideWorkArea(w);
  Desktop::expectNotCovered(w);
  Desktop::expectTextsFit(w);
}

void expectComparisonWindow(frmDocVersionsComp* c) {
  ASSERT_NE(c, nullptr);
  Desktop::expectUsable(c);
  Desktop::expectDesignedSize(c, kComparisonTwips);
  EXPECT_TRUE(c->windowTitle().contains(QStringLiteral("Закон за счетоводството")))
      << c->windowTitle().toStdString();
}

TEST(Versions, TheActOpensInADocumentWindow) {
  // A walk of its own: two document windows at most, so that the third comes from the links.
  ASSERT_NO_FATAL_FAILURE(activateMain());
  if (!Desktop::windows(QStringLiteral("frmDocument")).isEmpty())
    Desktop::clickMenu(QStringLiteral("mnuWindows"), 3);
  ASSERT_TRUE(
      Desktop::waitFor([] { return Desktop::windows(QStringLiteral("frmDocument")).isEmpty(); }));
  frmDocument* d = openAct();
  ASSERT_NE(d, nullptr) << "no category lists the act";
  Desktop::expectUsable(d);
  Desktop::expectDesignedSize(d, kDocumentTwips);
  Desktop::shot("versions-act");
}

TEST(Versions, TheLinksMenuComparesWithAnEarlierVersion) {
  ASSERT_NO_FATAL_FAILURE(bringForward(act()));
  auto* c = qobject_cast<frmDocVersionsComp*>(
      Desktop::openFromMenu(QStringLiteral("mnuLinks"), 0, QStringLiteral("frmDocVersionsComp")));
  ASSERT_NE(c, nullptr);
  expectComparisonWindow(c);
  ASSERT_GE(c->cboRight()->count(), 3);
  EXPECT_EQ(c->cboRight()->currentData().toInt(), kActTag.mid(1).toInt());
  ASSERT_GE(c->cboLeft()->count(), 2);
  EXPECT_EQ(c->cboLeft()->currentIndex(), -1) << "a comparison was chosen for the user";
  Desktop::shot("versions-compare-empty");

  QSignalSpy ended(c, &frmDocVersionsComp::comparisonEnded);
  ASSERT_NO_FATAL_FAILURE(choose(c->cboLeft(), c->cboLeft()->count() - 1));
  ASSERT_TRUE(ended.count() > 0 || ended.wait(20000)) << "the comparison never ended";
  expectComparisonShown(c);
  Desktop::expectUsable(c);
  Desktop::shot("versions-compare");
  Desktop::closeWindow(c);
  Desktop::expectAlive();
}

TEST(Versions, TheToolbarButtonOpensTheComparison) {
  ASSERT_NO_FATAL_FAILURE(bringForward(act()));
  QAction* compare = Desktop::main()->findChild<QAction*>(QStringLiteral("Toolbar1_Compare"));
  ASSERT_NE(compare, nullptr);
  ASSERT_TRUE(compare->isEnabled());
  QWidget* button = Desktop::main()->Toolbar1()->widgetForAction(compare);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  Desktop::click(button);
  frmDocVersionsComp* c = nullptr;
  ASSERT_TRUE(Desktop::waitFor([&] {
    c = qobject_cast<frmDocVersionsComp*>(Desktop::activeChild());
    return c != nullptr;
  }));
  Desktop::settle();
  expectComparisonWindow(c);
  EXPECT_EQ(c->cboRight()->currentData().toInt(), kActTag.mid(1).toInt());
  QSignalSpy ended(c, &frmDocVersionsComp::comparisonEnded);
  ASSERT_NO_FATAL_FAILURE(choose(c->cboLeft(), 0));
  ASSERT_TRUE(ended.count() > 0 || ended.wait(20000)) << "the comparison never ended";
  expectComparisonShown(c);
  Desktop::shot("versions-compare-toolbar");
  Desktop::closeWindow(c);
  Desktop::expectAlive();
}

TEST(Versions, TheHistoryOpensAVersionAndComparesIt) {
  ASSERT_NO_FATAL_FAILURE(bringForward(act()));
  auto* h = qobject_cast<frmDocVersions*>(
      Desktop::openFromMenu(QStringLiteral("mnuLinks"), 3, QStringLiteral("frmDocVersions")));
  ASSERT_NE(h, nullptr);
  QPointer<frmDocVersions> history(h);
  expectPopupUsable(h);
  Desktop::expectDesignedSize(h, kHistoryTwips);
  QListWidget* list = h->ListView1();
  ASSERT_GE(list->count(), 3);
  for (int i = 0; i < list->count(); ++i) {
    const QRect r = list->visualItemRect(list->item(i));
    EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(i)->text()),
              list->viewport()->width())
        << "the version '" << list->item(i)->text().toStdString() << "' is clipped";
    EXPECT_TRUE(list->viewport()->rect().contains(r)) << "version " << i << " is out of sight";
  }
  Desktop::shot("versions-history");

  // The oldest version opens in a document window of its own.
  QListWidgetItem* oldest = list->item(list->count() - 1);
  Desktop::click(list->viewport(), list->visualItemRect(oldest).center());
  ASSERT_TRUE(oldest->isSelected());
  Desktop::click(h->cmdOpen());
  frmDocument* opened = Desktop::shownDocument(kOldestTag);
  ASSERT_NE(opened, nullptr) << "Open showed no document";
  Desktop::expectAlive();
  Desktop::expectShownNormalActive(opened);
  Desktop::expectInsideWorkArea(opened);
  Desktop::shot("versions-history-opened");

  // Back in the history, Compare sets the chosen version beside the act's own.
  ASSERT_TRUE(history) << "the history went with the opened document";
  ASSERT_TRUE(h->isVisible());
  h->activateWindow();
  Desktop::click(list->viewport(), list->visualItemRect(oldest).center());
  ASSERT_TRUE(Desktop::waitFor([h] { return h->isActiveWindow(); }));
  qRegisterMetaType<frmDocVersionsComp*>();
  QSignalSpy done(h, &frmDocVersions::compareDone);
  Desktop::click(h->cmdCompare());
  ASSERT_TRUE(done.count() > 0 || done.wait(20000)) << "Compare never returned";
  const QList<QWidget*> comparisons = Desktop::windows(QStringLiteral("frmDocVersionsComp"));
  ASSERT_EQ(comparisons.size(), 1);
  auto* c = qobject_cast<frmDocVersionsComp*>(comparisons.first());
  ASSERT_NE(c, nullptr);
  Desktop::waitFor([c] { return Desktop::isActive(c); });
  expectComparisonShown(c);
  EXPECT_EQ(c->cboLeft()->currentData().toInt(), kOldestTag.mid(1).toInt());
  EXPECT_EQ(c->cboRight()->currentData().toInt(), kActTag.mid(1).toInt());
  Desktop::expectShownNormalActive(c);
  Desktop::expectInsideWorkArea(c);
  Desktop::expectTextsFit(c);
  Desktop::expectDesignedSize(c, kComparisonTwips);
  Desktop::shot("versions-history-compare");
  Desktop::closeWindow(c);
  Desktop::expectAlive();
  ASSERT_TRUE(history);
  Desktop::closeWindow(h);
  Desktop::expectAlive();
}

// The arrows beside the article in the act's page open its details.
frmChenDetails* openDetails(frmDocument* d) {
  QString href;
  for (const QString& l : Desktop::links(d->WebBrowser1, "chlendts=")) {
    if (l.contains(kArticle)) href = l;
  }
  if (href.isEmpty()) {
    ADD_FAILURE() << "the act's page has no arrows beside " << kArticle.toStdString();
    return nullptr;
  }
  if (!Desktop::clickLink(d->WebBrowser1, href)) return nullptr;
  frmChenDetails* w = nullptr;
  Desktop::waitFor([&] {
    const QList<QWidget*> open = Desktop::windows(QStringLiteral("frmChenDetails"));
    w = open.isEmpty() ? nullptr : qobject_cast<frmChenDetails*>(open.last());
    return w && w->isVisible() && w->isActiveWindow();
  });
  // What the window manager and the page still deliver must leave it open.
  Desktop::settle();
  return w;
}

// The first (or last) node of the kind under `parent`, expanded with a click and the Right key.
QTreeWidgetItem* expandNode(QTreeWidget* tree, QTreeWidgetItem* parent, QChar kind, bool last) {
  for (int j = 0; j < parent->childCount(); ++j) {
    QTreeWidgetItem* n = parent->child(last ? parent->childCount() - 1 - j : j);
    if (!n->data(0, frmChenDetails::kKeyRole).toString().startsWith(kind)) continue;
    tree->scrollToItem(n);
    Desktop::settle();
    Desktop::click(tree->viewport(), tree->visualItemRect(n).center());
    QTest::keyClick(tree->viewport(), Qt::Key_Right);
    Desktop::waitFor([n] { return n->isExpanded(); });
    return n;
  }
  return nullptr;
}

// Opens the first element that links to the article through the first (or last) act's node and
// its first version's node; the document window it opens is given back.
frmDocument* openFromLinks(frmChenDetails* w, bool lastAct) {
  QTreeWidget* tree = w->tvwPrepratki();
  QTreeWidgetItem* laws = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (tree->topLevelItem(i)->data(0, frmChenDetails::kKeyRole).toString() == "LAWS")
      laws = tree->topLevelItem(i);
  }
  if (!laws) {
    ADD_FAILURE() << "no act links to the article";
    return nullptr;
  }
  QTreeWidgetItem* title = expandNode(tree, laws, u'T', lastAct);
  QTreeWidgetItem* version = title ? expandNode(tree, title, u'V', false) : nullptr;
  if (!version || version->childCount() == 0) {
    ADD_FAILURE() << "the links tree did not expand to an element";
    return nullptr;
  }
  EXPECT_TRUE(w->isVisible() && w->isActiveWindow()) << "the details closed while expanding";
  QTreeWidgetItem* element = version->child(0);
  tree->scrollToItem(element);
  Desktop::settle();
  Desktop::click(tree->viewport(), tree->visualItemRect(element).center());
  EXPECT_TRUE(w->cmdOpen()->isEnabled());
  Desktop::shot("versions-details-tree");
  const QString tag = version->data(0, frmChenDetails::kKeyRole).toString();
  QPointer<frmChenDetails> guard(w);
  Desktop::click(w->cmdOpen());
  frmDocument* opened = Desktop::shownDocument(tag);
  // The document window that comes forward closes the details.
  EXPECT_TRUE(Desktop::waitFor([guard] { return !guard || !guard->isVisible(); }))
      << "the details stayed over the opened document";
  return opened;
}

// The details of the article, then a document opened from its links, with the act's window in
// the given state and at least one more document window open.
void detailsOpenADocument(bool maximised, const QString& step) {
  frmDocument* d = act();
  ASSERT_NO_FATAL_FAILURE(bringForward(d));
  ASSERT_GE(Desktop::windows(QStringLiteral("frmDocument")).size(), 2);
  QMdiSubWindow* sub = Desktop::subOf(d);
  if (maximised) {
    sub->showMaximized();
    ASSERT_TRUE(Desktop::waitFor([sub] { return sub->isMaximized(); }));
  }
  Desktop::settle();
  frmChenDetails* w = openDetails(d);
  ASSERT_NE(w, nullptr) << "the arrows opened no details";
  ASSERT_TRUE(w->isVisible()) << "the details closed at once";
  expectPopupUsable(w);
  Desktop::expectDesignedSize(w, kDetailsTwips);
  EXPECT_TRUE(w->windowTitle().startsWith(kArticle.chopped(1))) << w->windowTitle().toStdString();
  EXPECT_GE(w->cboHistory()->count(), 1);
  EXPECT_FALSE(w->Text1()->toPlainText().isEmpty()) << "the article's text is not shown";
  Desktop::shot(step);
  const qsizetype before = Desktop::windows(QStringLiteral("frmDocument")).size();
  // Each pass opens the document of another act.
  frmDocument* opened = openFromLinks(w, maximised);
  ASSERT_NE(opened, nullptr) << "the links tree opened no document";
  Desktop::expectAlive();
  if (maximised) {
    // A new window in a work area whose window is maximised comes maximised.
    EXPECT_TRUE(Desktop::isActive(opened));
    EXPECT_TRUE(Desktop::frameOf(opened)->isVisible());
    EXPECT_FALSE(Desktop::frameOf(opened)->isMinimized());
  } else {
    Desktop::expectShownNormalActive(opened);
    Desktop::expectInsideWorkArea(opened);
  }
  EXPECT_FALSE(opened->WebBrowser1->visibleRegion().isEmpty()) << "the page cannot be seen";
  EXPECT_GT(Desktop::windows(QStringLiteral("frmDocument")).size(), before)
      << "no new document window";
  Desktop::shot(step + QStringLiteral("-opened"));
  if (maximised && Desktop::subOf(opened)->isMaximized()) Desktop::subOf(opened)->showNormal();
  if (sub && sub->isMaximized()) sub->showNormal();
  Desktop::waitFor([sub] { return !sub->isMaximized(); });
}

TEST(Versions, TheArticleDetailsStayOpenAndOpenAThirdDocument) {
  detailsOpenADocument(false, QStringLiteral("versions-details"));
}

TEST(Versions, TheArticleDetailsOpenADocumentBesideAMaximisedOne) {
  detailsOpenADocument(true, QStringLiteral("versions-details-maximised"));
}

TEST(Versions, ExitClosesTheArticleDetails) {
  frmDocument* d = act();
  ASSERT_NO_FATAL_FAILURE(bringForward(d));
  frmChenDetails* w = openDetails(d);
  ASSERT_NE(w, nullptr);
  QPointer<frmChenDetails> guard(w);
  expectPopupUsable(w);
  Desktop::click(w->cmdExit());
  EXPECT_TRUE(Desktop::waitFor([guard] { return !guard || !guard->isVisible(); }));
  Desktop::expectAlive();
  EXPECT_TRUE(Desktop::waitFor([d] { return Desktop::activeChild() == d; }));
}

// The history's own list, opened with a click and with Alt+Down, leaves the details open; the
// window opens with a control that has the keys.
TEST(Versions, TheArticleDetailsStayOpenWhileTheirHistoryListIsOpen) {
  frmDocument* d = act();
  ASSERT_NO_FATAL_FAILURE(bringForward(d));
  frmChenDetails* w = openDetails(d);
  ASSERT_NE(w, nullptr);
  QPointer<frmChenDetails> guard(w);
  EXPECT_TRUE(Desktop::waitFor([w] {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == w;
  })) << "no control of the details has the keys";
  QComboBox* history = w->cboHistory();
  QWidget* list = history->view();
  const std::function<void()> opens[] = {[history] { Desktop::click(history); },
                                         [history] {
                                           history->setFocus();
                                           QTest::keyClick(history, Qt::Key_Down, Qt::AltModifier);
                                         }};
  for (const auto& open : opens) {
    open();
    ASSERT_TRUE(Desktop::waitFor([&] { return !guard || list->isVisible(); }));
    ASSERT_TRUE(guard) << "the details closed when their list opened";
    Desktop::settle();
    ASSERT_TRUE(guard && w->isVisible()) << "the details closed while their list was open";
    Desktop::shot(QStringLiteral("versions-details-history-list"));
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(Desktop::waitFor([&] { return !guard || !list->isVisible(); }));
    Desktop::settle();
    ASSERT_TRUE(guard && w->isVisible()) << "the details closed with their list";
  }
  Desktop::click(w->cmdExit());
  EXPECT_TRUE(Desktop::waitFor([guard] { return !guard || !guard->isVisible(); }));
  Desktop::expectAlive();
}

// The walk hands on the program as it started: the info window alone.
TEST(Versions, CloseAllLeavesTheInfoWindow) {
  Desktop::clickMenu(QStringLiteral("mnuWindows"), 3);
  ASSERT_TRUE(
      Desktop::waitFor([] { return Desktop::windows(QStringLiteral("frmDocument")).isEmpty(); }));
  Desktop::settle();
  Desktop::expectAlive();
  Desktop::expectInfoFillsAndStaysBehind();
}

}  // namespace
