// The court-decision search on real widgets in a work area: the act list at the first
// activation, typing with its throttle and capitals, act and article choices, the search with
// its title words and summary, the past date, apostrophes, the 200 newest decisions, display
// texts, opening, keys and the stored place.
#include "frmSydebniReshenia.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "LookupTestEnv.h"
#include "TestWindows.h"
#include "Twips.h"
#include "cSimpleCombo.h"

namespace {

// Drives the court-decision search window with simulated clicks and keys and compares its lists,
// entry boxes, summary and stored place with fixed sample data. A test opens the window with
// open(), which returns after the first activation has filled the act list; search() then goes
// act, article, text, button, the order the window itself demands. Whatever the window reads while
// opening, such as the past date or its stored place, is set before open(). The derived fixture at
// the end changes only the sample data, through doc0().
class SydebniTest : public LookupEnv {
 protected:
  frmSydebniReshenia* open() {
    auto* w = openChild<frmSydebniReshenia>();
    window = w;
    // An ASSERT cannot stand in a function that returns a value, so a timeout is recorded as a
    // failure and the test still gets the window.
    EXPECT_TRUE(waitFor([w] { return w->firstActivationDone(); }));
    return w;
  }
  // Chooses act and article by clicks and runs the search with the decision text typed.
  void search(frmSydebniReshenia* w, const QString& act, const QString& article,
              const QString& text = QString()) {
    // indexOf gives -1 for a text that is not listed. The ASSERT then leaves only this helper; the
    // calling test goes on with its own checks.
    const int a = rows(w->List1()).indexOf(act);
    ASSERT_GE(a, 0) << act.toStdString();
    clickRow(w->List1(), a);
    const int c = rows(w->lstChlen()).indexOf(article);
    ASSERT_GE(c, 0) << article.toStdString();
    clickRow(w->lstChlen(), c);
    ASSERT_TRUE(w->cmdSearch()->isEnabled());
    // The box keeps the text of the search before, so without this a second search would add to
    // it.
    w->cboReshenie()->clear();
    type(w->cboReshenie(), text);
    QTest::mouseClick(w->cmdSearch(), Qt::LeftButton);
  }
  // Row i of the list belongs to item i of the box, which carries the record's number. Equal
  // counts and numbers above 0 are checked here, not the texts.
  static void expectInStep(const cSimpleCombo* box, const QListWidget* list) {
    ASSERT_EQ(box->count(), list->count());
    for (int i = 0; i < list->count(); ++i) EXPECT_GT(box->itemData(i), 0) << i;
  }

  // Turns null by itself when the window is destroyed, which is how a test sees that closing also
  // deletes it.
  QPointer<frmSydebniReshenia> window;
};

TEST_F(SydebniTest, TheFirstActivationListsTheCitedActsWithNothingChosen) {
  frmSydebniReshenia* w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Търсене в съдебни решения"));
  EXPECT_EQ(rows(w->List1()), (QStringList{QStringLiteral("ЗО'Б"), QStringLiteral("ЗСч")}));
  expectInStep(w->Combo1(), w->List1());
  EXPECT_EQ(w->List1()->item(1)->toolTip(), QStringLiteral("Закон за счетоводството"));
  EXPECT_EQ(w->List1()->currentRow(), -1);
  EXPECT_EQ(w->lstChlen()->count(), 0);
  EXPECT_FALSE(w->cmdSearch()->isEnabled());
  for (QWidget* c : {static_cast<QWidget*>(w->Combo1()), static_cast<QWidget*>(w->List1()),
                     static_cast<QWidget*>(w->cmdClose())})
    EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  TestWindows::shot(mdi, QStringLiteral("frmSydebniReshenia"));
}

TEST_F(SydebniTest, TypingInTheActBoxLooksUpThrottledAndShowsCapitals) {
  frmSydebniReshenia* w = open();
  // A spy counts only the signals sent after it is made, so it comes before the typing.
  QSignalSpy lookUps(w->Combo1(), &cSimpleCombo::lookUp);
  w->Combo1()->setFocus();
  type(w->Combo1(), QStringLiteral("зс"));
  // Two keys give one look-up at once; the other waits for the throttle. Both acts begin with "З",
  // so two rows remain until the second look-up, for "ЗС", leaves only "ЗСч".
  EXPECT_EQ(lookUps.count(), 1);
  EXPECT_EQ(rows(w->List1()).size(), 2);
  ASSERT_TRUE(waitFor([&] { return lookUps.count() == 2; }));
  EXPECT_EQ(w->Combo1()->text(), QStringLiteral("ЗС"));
  EXPECT_EQ(rows(w->List1()), QStringList{QStringLiteral("ЗСч")});
  expectInStep(w->Combo1(), w->List1());
  // Apostrophes and wildcards: "%'" finds the act whose abbreviation holds an apostrophe.
  w->Combo1()->clear();
  // Lets the throttle run out, so that the next typing starts from rest.
  ASSERT_TRUE(waitFor([w] { return !w->Combo1()->waiting(); }));
  type(w->Combo1(), QStringLiteral("%'"));
  // Waiting for the whole text matters: a look-up for "%" alone may come first, and its rows are
  // not the ones to check.
  ASSERT_TRUE(waitFor([w] { return w->Combo1()->lastText() == QStringLiteral("%'"); }));
  EXPECT_EQ(rows(w->List1()), QStringList{QStringLiteral("ЗО'Б")});
  // Typing in the entry box goes to the box, not to the search window.
  EXPECT_TRUE(info.keys.isEmpty());
}

TEST_F(SydebniTest, OnlyTheUserChoosesAnActAndTheFixedFrameStaysAsDesigned) {
  frmSydebniReshenia* w = open();
  // Focus moves and focusWidget() work only in an active window; without this the Tab keys below
  // could have no receiver.
  ASSERT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }));
  // Tab from the act box through both lists and back: taking the focus makes a row current,
  // which chooses no act and no article.
  w->Combo1()->setFocus();
  QStringList walked;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked << QApplication::focusWidget()->objectName();
  }
  // Proves that the walk reached the act list; otherwise the empty title and article list below
  // would show nothing.
  EXPECT_TRUE(walked.contains(QStringLiteral("List1"))) << walked.join(u',').toStdString();
  EXPECT_EQ(w->txtTitle()->toPlainText(), QString());
  EXPECT_EQ(w->lstChlen()->count(), 0);
  // A key that moves in the act list chooses, as a click does.
  w->List1()->setFocus();
  // Taking the focus has made row 0 current without choosing it, so one Down lands on row 1,
  // "ЗСч".
  ASSERT_EQ(w->List1()->currentRow(), 0);
  QTest::keyClick(w->List1(), Qt::Key_Down);
  EXPECT_EQ(w->txtTitle()->toPlainText(), QStringLiteral("Закон за счетоводството"));
  EXPECT_EQ(rows(w->lstChlen()), (QStringList{QStringLiteral("Чл. 2"), QStringLiteral("Чл. 5")}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_FALSE(w->cmdSearch()->isEnabled());
  clickRow(w->lstChlen(), 1);
  EXPECT_TRUE(w->cmdSearch()->isEnabled());

  // The frame has no maximise button, and a double click on its title does not maximise it.
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The form's offset inside its frame: half of its y lies in the title bar, where the double
  // click must land. The same offset afterwards shows that the frame kept its layout.
  const QPoint controls = w->mapTo(sub, QPoint(0, 0));
  QTest::mouseDClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, controls.y() / 2));
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_EQ(w->mapTo(sub, QPoint(0, 0)), controls);
  EXPECT_EQ(TestWindows::controlsOutside(w), QStringList());
}

TEST_F(SydebniTest, SearchListsEachDecisionOnceNewestFirstAndOpensIt) {
  frmSydebniReshenia* w = open();
  clickRow(w->List1(), 1);
  EXPECT_EQ(w->txtTitle()->toPlainText(), QStringLiteral("Закон за счетоводството"));
  EXPECT_EQ(rows(w->lstChlen()), (QStringList{QStringLiteral("Чл. 2"), QStringLiteral("Чл. 5")}));
  EXPECT_FALSE(w->cmdSearch()->isEnabled());
  // The article filter narrows the list and disables the search until an article is clicked.
  type(w->cboChlen(), QStringLiteral("5"));
  EXPECT_EQ(rows(w->lstChlen()), QStringList{QStringLiteral("Чл. 5")});
  w->cboChlen()->clear();
  type(w->cboChlen(), QStringLiteral("чл"));
  EXPECT_EQ(w->lstChlen()->count(), 2);

  search(w, QStringLiteral("ЗСч"), QStringLiteral("Чл. 2"));
  EXPECT_EQ(rows(w->lstReshenie()), (QStringList{QStringLiteral("Р от 2015 г. по дело O'Brien"),
                                                 QStringLiteral("Определение-без-интервал"),
                                                 QStringLiteral("Р 12 от 2005 г.")}));
  expectInStep(w->cboReshenie(), w->lstReshenie());
  // The box holds the decision's number as its text: 101 is the newest, while the last row, the
  // oldest, opens document 100 below.
  EXPECT_EQ(w->cboReshenie()->itemText(0), QStringLiteral("101"));
  EXPECT_EQ(w->lstReshenie()->item(0)->toolTip(),
            QStringLiteral("Решение № 7 от 2015 г. по дело O'Brien"));
  // An empty decision text appears in the summary as 'Без значение'. The label is hidden again
  // once the search has ended, but its text can still be read.
  EXPECT_TRUE(w->Label5()->text().contains(QStringLiteral("'Без значение' ...")));
  EXPECT_TRUE(w->Label5()->text().contains(QStringLiteral("Член: Чл. 2")));
  EXPECT_FALSE(w->Label5()->isVisible());
  EXPECT_TRUE(w->List1()->isEnabled());

  clickRow(w->lstReshenie(), 2, true);
  EXPECT_EQ(info.opened, QStringList{QStringLiteral("100|D100|5|top||0")});
}

TEST_F(SydebniTest, TitleWordsBlanksApostrophesAndNoHits) {
  struct Case {
    QString act, article, typed;
    QStringList listed;
  };
  // Lower case finds "O'Brien", and three blanks count as no title words, so all three decisions
  // stay. The SQL text is only words to look for: it finds nothing, and the case after it still
  // finds its decision in dt.
  const Case cases[] = {
      {QStringLiteral("ЗСч"),
       QStringLiteral("Чл. 2"),
       QStringLiteral("o'brien"),
       {QStringLiteral("Р от 2015 г. по дело O'Brien")}},
      {QStringLiteral("ЗСч"),
       QStringLiteral("Чл. 2"),
       QStringLiteral("   "),
       {QStringLiteral("Р от 2015 г. по дело O'Brien"), QStringLiteral("Определение-без-интервал"),
        QStringLiteral("Р 12 от 2005 г.")}},
      {QStringLiteral("ЗСч"),
       QStringLiteral("Чл. 2"),
       QStringLiteral("2005"),
       {QStringLiteral("Р 12 от 2005 г.")}},
      {QStringLiteral("ЗСч"), QStringLiteral("Чл. 2"), QStringLiteral("'; DELETE FROM dt; --"), {}},
      {QStringLiteral("ЗО'Б"),
       QStringLiteral("Чл. O'Brien"),
       QString(),
       {QStringLiteral("Р от 2015 г. по дело O'Brien")}},
  };
  frmSydebniReshenia* w = open();
  // One window serves all cases, so each also shows that nothing of the search before is left in
  // the list or the summary.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    search(w, c.act, c.article, c.typed);
    EXPECT_EQ(rows(w->lstReshenie()), c.listed);
    EXPECT_EQ(w->cboReshenie()->text(), c.typed);
    // Only a truly empty text is replaced: the three blanks are expected between the quotes as
    // typed.
    const QString shown = c.typed.isEmpty() ? QStringLiteral("Без значение") : c.typed;
    EXPECT_TRUE(w->Label5()->text().contains(QLatin1Char('\'') + shown + QStringLiteral("' ...")));
  }
}

TEST_F(SydebniTest, UnderAPastDateActsArePublishedOnesAndArticlesStayListed) {
  // Must come before open(), because the act list is filled at the first activation.
  main.setPastDate(QStringLiteral("2010-01-01"));
  frmSydebniReshenia* w = open();
  EXPECT_EQ(rows(w->List1()), QStringList{QStringLiteral("ЗСч")});
  search(w, QStringLiteral("ЗСч"), QStringLiteral("Чл. 5"));
  // The decision list is not narrowed by the date.
  EXPECT_EQ(rows(w->lstReshenie()), QStringList{QStringLiteral("Р от 2015 г. по дело O'Brien")});
}

TEST_F(SydebniTest, DisplayTexts) {
  // A title without a blank comes back unchanged, as does an empty one. The function is static, so
  // no window is needed.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Решение № 12 от 2005 г."), QStringLiteral("Р 12 от 2005 г.")},
      {QStringLiteral("Определение-без-интервал"), QStringLiteral("Определение-без-интервал")},
      {QStringLiteral("Кратко"), QStringLiteral("Кратко")},
      {QString(), QString()},
  };
  for (const auto& [title, shown] : cases)
    EXPECT_EQ(frmSydebniReshenia::displayText(title), shown) << title.toStdString();
}

TEST_F(SydebniTest, KeysOnTheWindowGoToTheSearchWindowEscClosesAndThePlaceIsStored) {
  // Neither value is a whole number, so the window has to fall back to its default place, 200 by
  // 200 twips.
  getOptions().setDBProperty(QStringLiteral("OPT_SRSearch_TOP"), QStringLiteral("none"));
  getOptions().setDBProperty(QStringLiteral("OPT_SRSearch_LEFT"), QStringLiteral("12a"));
  main.form.resize(1200, 900);
  frmSydebniReshenia* w = open();
  QWidget* frame = w->parentWidget();
  EXPECT_EQ(frame->pos(), Twips::toPx(QPoint(200, 200)));
  EXPECT_TRUE(mdi->viewport()->rect().contains(frame->geometry()));
  // The focus goes to a button because an entry box would keep the key for itself. Without Shift,
  // Key_Q arrives as a small 'q'.
  w->cmdClose()->setFocus();
  QTest::keyClick(w->cmdClose(), Qt::Key_Q);
  EXPECT_EQ(info.keys, QList<qint16>{'q'});
  // x is the left and y the top. At 96 dpi a pixel is 15 twips, so 450 and 300 are exactly 30 and
  // 20 pixels and come back unrounded.
  frame->move(Twips::toPx(QPoint(450, 300)));
  QTest::keyClick(w->cmdClose(), Qt::Key_Escape);
  // The window is deleted from the event loop, some time after the key, so the settings are read
  // only once it is gone.
  ASSERT_TRUE(waitFor([this] { return window.isNull(); }));
  EXPECT_EQ(setting(QStringLiteral("OPT_SRSearch_TOP")), QStringLiteral("300"));
  EXPECT_EQ(setting(QStringLiteral("OPT_SRSearch_LEFT")), QStringLiteral("450"));
}

// More decisions than the list takes: 205 citing one article, each a day newer than the last.
class ManyDecisionsTest : public SydebniTest {
 protected:
  QString doc0() const override {
    // The usual sample rows stay in front, since the test still needs the act "ЗСч" from them.
    QString sql = lookupDoc0();
    const QDate first(2016, 1, 1);
    // i = 0 gives decision 1000 of 2016-01-01, and i = 204 gives 1204 of 2016-07-23, so a higher
    // number is always a newer decision.
    for (int i = 0; i < 205; ++i) {
      const QString code = encodeDate(first.addDays(i).toString(QStringLiteral("yyyy-MM-dd")));
      // Each arg() fills every place of its marker, so the dt row and the el row get the same 1000
      // + i and 9000 + i.
      sql += QStringLiteral(
                 "INSERT INTO dt VALUES (%1, 5, 'Решение № %2 от 2016 г.', '', '', '%3', %4, 4);\n"
                 "INSERT INTO el VALUES (%1, 4, %4, '', 1, 'Чл. 77', 'Y');\n")
                 .arg(1000 + i)
                 .arg(i)
                 .arg(code)
                 .arg(9000 + i);
    }
    return sql;
  }
};

TEST_F(ManyDecisionsTest, OnlyTheTwoHundredNewestAreListed) {
  frmSydebniReshenia* w = open();
  search(w, QStringLiteral("ЗСч"), QStringLiteral("Чл. 77"));
  // The ASSERT guards the index 199 below. Of 205 decisions the five oldest, 1000 to 1004, drop
  // out, so the rows run from 1204 down to 1204 - 199 = 1005.
  ASSERT_EQ(w->lstReshenie()->count(), 200);
  EXPECT_EQ(w->cboReshenie()->itemData(0), 1204);
  EXPECT_EQ(w->cboReshenie()->itemData(199), 1005);
  expectInStep(w->cboReshenie(), w->lstReshenie());
}

}  // namespace
