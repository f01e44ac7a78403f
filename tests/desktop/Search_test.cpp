// The search and look-up windows walked from the main window: the search by Ctrl+G and the
// Document menu, a query that leaves a results window whose hit opens, the date picker, the
// look-up by abbreviation by Ctrl+B, the dictionary, the State Gazette browser and the court
// decisions from the Extras menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include "Desktop.h"
#include "WebBrowser.h"
#include "cSimpleCombo.h"
#include "frmAbrev.h"
#include "frmDateChooser.h"
#include "frmDictionary.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmResult.h"
#include "frmSearch.h"
#include "frmSydebniReshenia.h"
#include "stCalendar.h"

namespace {

const QSize kSearchTwips(5865, 4905);  // the window with its border
const QSize kResultTwips(8655, 3840);  // the frame in the work area
const QSize kPickerTwips(3525, 3030);  // no frame
const QSize kAbrevTwips(3990, 6435);   // inside the frame
const QSize kDictionaryTwips(9315, 3585);
const QSize kDVViewTwips(9945, 7485);     // the frame in the work area
const QSize kDecisionsTwips(9015, 5745);  // inside the frame

// Ctrl and a letter where the user's keys go now: a window of the program has them.
void pressCtrl(Qt::Key key) {
  ASSERT_TRUE(Desktop::waitFor([] { return QApplication::activeWindow() != nullptr; }))
      << "no window of the program has the keys";
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != QApplication::activeWindow())
    target = QApplication::activeWindow();
  QTest::keyClick(target, key, Qt::ControlModifier);
}

// Where a check box's caption ends.
int checkBoxTextEnd(QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  return contents.left() + box->fontMetrics().horizontalAdvance(box->text());
}

// Each button, box and label shows whole: none is cut off by the edge of what holds it.
void expectControlsInside(QWidget* w) {
  ASSERT_NE(w, nullptr);
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!c->isVisibleTo(w) || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_")))
      continue;
    // What a control needs across: a button its caption, a check box or label its hint, a box
    // all of it.
    int need = c->width();
    if (auto* b = qobject_cast<QPushButton*>(c))
      need = qMin(need, b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) + 8);
    else if (auto* box = qobject_cast<QCheckBox*>(c))
      need = qMin(need, checkBoxTextEnd(box));
    else if (qobject_cast<QLabel*>(c))
      need = qMin(need, c->sizeHint().width());
    else if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c))
      continue;
    const QRect seen = c->geometry() & c->parentWidget()->rect();
    EXPECT_TRUE(seen.height() == c->height() && seen.width() >= need)
        << w->metaObject()->className() << ": " << c->objectName().toStdString() << " at " << c->x()
        << "," << c->y() << " " << c->width() << "x" << c->height() << " is cut off by the edge of "
        << c->parentWidget()->width() << "x" << c->parentWidget()->height();
  }
}

// The control the user's keys go to.
void expectKeysIn(QWidget* box) {
  EXPECT_TRUE(Desktop::waitFor([box] { return box->hasFocus(); }))
      << box->objectName().toStdString() << " has not the keys; "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                      : std::string("nothing"))
      << " has";
}

void expectWhole(QWidget* w) {
  Desktop::expectUsable(w);
  expectControlsInside(w);
}

void expectDocumentShown(frmDocument* d, const char* from) {
  ASSERT_NE(d, nullptr) << "no document window came forward from " << from;
  Desktop::expectShownNormalActive(d);
  Desktop::expectInsideWorkArea(d);
  EXPECT_FALSE(d->WebBrowser1->visibleRegion().isEmpty()) << "the page cannot be seen";
}

// A double click on a row of a list, as the user opens it.
void doubleClickRow(QAbstractItemView* list, const QModelIndex& row) {
  list->scrollTo(row);
  Desktop::settle();
  // Where the row shows: a wide row reaches past the list's edge.
  const QPoint at = (list->visualRect(row) & list->viewport()->rect()).center();
  Desktop::click(list->viewport(), at);
  Desktop::click(list->viewport(), at, true);
}

TEST(Search, CtrlGAndTheDocumentMenuShowTheSearchWindow) {
  using Open = std::function<void()>;
  struct Way {
    const char* name;
    const char* shot;
    Open open;
  };
  const Way ways[] = {
      {"Ctrl+G", "search-keys", [] { pressCtrl(Qt::Key_G); }},
      {"the Document menu", "search-menu",
       [] { Desktop::clickMenu(QStringLiteral("mnuDocument"), 0); }},
  };
  for (const auto& [way, shotName, open] : ways) {
    SCOPED_TRACE(way);
    QWidget* w = Desktop::openBy(open, QStringLiteral("frmSearch"));
    ASSERT_NE(w, nullptr) << way << " showed no search window";
    expectWhole(w);
    Desktop::expectDesignedSize(w, kSearchTwips);
    auto* s = qobject_cast<frmSearch*>(w);
    expectKeysIn(s->txtSearch);
    Desktop::shot(QString::fromLatin1(shotName));
    Desktop::closeWindow(w);
    Desktop::expectAlive();
  }
}

// Tab from the search box goes round every control of the window, the search button too.
TEST(Search, TabGoesRoundTheSearchWindow) {
  QWidget* w = Desktop::openBy([] { pressCtrl(Qt::Key_G); }, QStringLiteral("frmSearch"));
  ASSERT_NE(w, nullptr);
  auto* s = qobject_cast<frmSearch*>(w);
  expectKeysIn(s->txtSearch);
  QStringList walked;
  for (int i = 0; i < 40; ++i) {
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    QTest::keyClick(from, Qt::Key_Tab);
    Desktop::waitFor([from] { return QApplication::focusWidget() != from; });
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    if (now == s->txtSearch) break;
    walked << now->objectName();
  }
  EXPECT_TRUE(walked.contains(QStringLiteral("Command1"))) << walked.join(u',').toStdString();
  Desktop::closeWindow(w);
  Desktop::expectAlive();
}

TEST(Search, AQueryAndEnterLeaveAResultsWindowWhoseHitOpens) {
  QWidget* w = Desktop::openBy([] { pressCtrl(Qt::Key_G); }, QStringLiteral("frmSearch"));
  ASSERT_NE(w, nullptr);
  auto* s = qobject_cast<frmSearch*>(w);
  s->txtSearch->selectAll();
  QTest::keyClick(s->txtSearch, Qt::Key_Delete);
  Desktop::type(s->txtSearch, QStringLiteral("данък"));
  EXPECT_EQ(s->txtSearch->text(), QStringLiteral("данък"));
  Desktop::shot("search-typed");
  const QList<QWidget*> before = Desktop::windows(QStringLiteral("frmResult"));
  QTest::keyClick(s->txtSearch, Qt::Key_Return);
  frmResult* r = nullptr;
  ASSERT_TRUE(Desktop::waitFor([&] {
    for (QWidget* each : Desktop::windows(QStringLiteral("frmResult")))
      if (!before.contains(each) && Desktop::frameOf(each)->isVisible())
        r = qobject_cast<frmResult*>(each);
    return r && r->ListView1->isVisible();
  })) << "the search left no results window";
  ASSERT_GT(r->ListView1->topLevelItemCount(), 0) << "the results window lists no hit";
  Desktop::waitFor([r] { return Desktop::isActive(r); });
  expectWhole(r);
  Desktop::expectDesignedSize(Desktop::frameOf(r), kResultTwips);
  EXPECT_TRUE(s->isVisible()) << "the search window went with the run";
  Desktop::shot("results");

  doubleClickRow(r->ListView1, r->ListView1->model()->index(0, 0));
  expectDocumentShown(Desktop::documentInFront(), "the results");
  Desktop::expectAlive();
  Desktop::shot("result-opened");
  Desktop::closeWindow(r);
  Desktop::expectAlive();
}

TEST(Search, TheDatePickerShowsUnderItsButtonAndWritesTheDate) {
  QWidget* w = Desktop::openBy([] { pressCtrl(Qt::Key_G); }, QStringLiteral("frmSearch"));
  ASSERT_NE(w, nullptr);
  auto* s = qobject_cast<frmSearch*>(w);
  ASSERT_FALSE(s->chkFrom->isChecked());
  QWidget* p =
      Desktop::openBy([s] { Desktop::click(s->cmdFrom); }, QStringLiteral("frmDateChooser"));
  ASSERT_NE(p, nullptr) << "the date picker did not show";
  auto* picker = qobject_cast<frmDateChooser*>(p);
  expectWhole(picker);
  Desktop::expectDesignedSize(picker, kPickerTwips);
  Desktop::shot("date-picker");

  stCalendar* cal = picker->stCalendar1;
  int day = -1;
  for (int cell = 7; cell < stCalendar::kCells && day < 0; ++cell)
    if (cal->cellKind(cell) >= stCalendar::KindDay) day = cell;
  ASSERT_GE(day, 0) << "the picker shows no day";
  const QString before = s->chkFrom->text();
  Desktop::click(cal, cal->cellRect(day).center());
  EXPECT_TRUE(Desktop::waitFor([picker] { return !picker->isVisible(); }))
      << "the picker stayed after the pick";
  EXPECT_TRUE(s->chkFrom->isChecked());
  EXPECT_NE(s->chkFrom->text(), before) << "the picked date is not shown";
  // Shown whole: the check box carries the date as its caption.
  Desktop::expectTextsFit(s);
  Desktop::shot("date-picked");
  // The search goes back to no from-date for the steps after this one.
  Desktop::click(s->chkFrom, QPoint(6, s->chkFrom->height() / 2));
  EXPECT_TRUE(Desktop::waitFor([s] { return !s->chkFrom->isChecked(); }));
  Desktop::closeWindow(s);
  Desktop::expectAlive();
}

TEST(Search, CtrlBLooksUpAnAbbreviationAndOpensTheAct) {
  auto* a = qobject_cast<frmAbrev*>(
      Desktop::openBy([] { pressCtrl(Qt::Key_B); }, QStringLiteral("frmAbrev")));
  ASSERT_NE(a, nullptr) << "Ctrl+B showed no look-up";
  expectWhole(a);
  Desktop::expectDesignedSize(a, kAbrevTwips);
  expectKeysIn(a->Combo1());
  Desktop::type(a->Combo1(), QStringLiteral("зд"));
  ASSERT_TRUE(Desktop::waitFor([a] {
    return !a->Combo1()->waiting() && a->List1()->count() == 1 &&
           a->List1()->item(0)->text().startsWith(QStringLiteral("ЗДДЗ"));
  })) << "the look-up did not narrow to the one act";
  Desktop::expectTextsFit(a);
  Desktop::shot("abbreviation");
  QPointer<frmAbrev> look(a);
  doubleClickRow(a->List1(), a->List1()->model()->index(0, 0));
  frmDocument* d = Desktop::documentInFront();
  expectDocumentShown(d, "the look-up");
  if (d) {
    EXPECT_TRUE(d->Title.contains(QStringLiteral("данъка"))) << d->Title.toStdString();
  }
  // The look-up steps aside once the act has the activation.
  EXPECT_TRUE(Desktop::waitFor([look] { return !look || look->unloaded(); }));
  Desktop::expectAlive();
  Desktop::shot("abbreviation-opened");
}

TEST(Search, TheDictionaryShowsATermsDefinition) {
  auto* w = qobject_cast<frmDictionary*>(
      Desktop::openFromMenu(QStringLiteral("mnuExtras"), 11, QStringLiteral("frmDictionary")));
  ASSERT_NE(w, nullptr);
  expectWhole(w);
  Desktop::expectDesignedSize(w, kDictionaryTwips);
  ASSERT_GT(w->cboName()->count(), 1);
  // The first term, chosen with the keys from its list.
  expectKeysIn(w->cboName());
  QTest::keyClick(w->cboName(), Qt::Key_Down);
  ASSERT_TRUE(Desktop::waitFor([w] { return w->cboName()->currentIndex() > 0; }));
  Desktop::expectTextsFit(w);
  Desktop::shot("dictionary");
  Desktop::closeWindow(w);
  Desktop::expectAlive();
}

TEST(Search, TheStateGazetteAndTheCourtDecisionsShowInTheWorkArea) {
  struct Case {
    int item;
    const char* type;
    QSize twips;
    bool frameSized;  // the design gives the frame's size, not the window's
  };
  const Case cases[] = {
      {2, "frmDVView", kDVViewTwips, true},
      {15, "frmSydebniReshenia", kDecisionsTwips, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    QWidget* w =
        Desktop::openFromMenu(QStringLiteral("mnuExtras"), c.item, QString::fromLatin1(c.type));
    ASSERT_NE(w, nullptr) << c.type << " did not show";
    if (auto* sr = qobject_cast<frmSydebniReshenia*>(w)) {
      ASSERT_TRUE(Desktop::waitFor([sr] { return sr->firstActivationDone(); }));
    }
    Desktop::settle();
    expectWhole(w);
    Desktop::expectDesignedSize(c.frameSized ? Desktop::frameOf(w) : w, c.twips);
    Desktop::shot(QString::fromLatin1(c.type));
    Desktop::closeWindow(w);
    Desktop::expectAlive();
  }
}

}  // namespace
