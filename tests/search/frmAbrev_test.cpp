// The look-up by abbreviation on real widgets: the first 20 abbreviations with the extra row,
// typing with its throttle and capitals echo, the limit lifted by the extra row, wildcards and
// apostrophes, the past date, tool tips, opening and the stored place.
#include "frmAbrev.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>

#include "LookupTestEnv.h"
#include "Twips.h"
#include "cSimpleCombo.h"

namespace {

// Fixture for the tests below. Tests that close the window check the guarded pointer kept here
// rather than the raw one returned by open(), since it turns null when the window is deleted.
class AbrevTest : public LookupEnv {
 protected:
  frmAbrev* open() {
    auto* w = openTool<frmAbrev>();
    window = w;
    return w;
  }
  // Item data and rows of the list stay in step.
  static void expectInStep(frmAbrev* w) {
    // The counts must match before the loop, because item(i) is null past the end of the list. A
    // failed ASSERT leaves only this helper, so the calling test still runs on.
    ASSERT_EQ(w->Combo1()->count(), w->List1()->count());
    for (int i = 0; i < w->List1()->count(); ++i)
      EXPECT_EQ(w->Combo1()->itemText(i), w->List1()->item(i)->text()) << i;
  }
  QPointer<frmAbrev> window;
};

TEST_F(AbrevTest, OpensOnTheFirstTwentyWithTheExtraRowAndItsTexts) {
  frmAbrev* w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Търсене по абревиатура"));
  EXPECT_EQ(w->cmdOpen()->text(), QStringLiteral("Отвори Документ"));
  EXPECT_EQ(w->cmdCancel()->text(), QStringLiteral("Изход"));
  // Twenty abbreviations take rows 0 to 19 and the extra row is row 20, which carries -1 as item
  // data where an act carries its number.
  ASSERT_EQ(w->List1()->count(), 21);
  EXPECT_EQ(w->List1()->item(0)->text(), QStringLiteral("А01"));
  EXPECT_EQ(w->List1()->item(19)->text(), QStringLiteral("А20"));
  EXPECT_EQ(w->List1()->item(20)->text(), frmAbrev::moreRow());
  EXPECT_EQ(w->Combo1()->itemData(20), -1);
  EXPECT_EQ(w->Combo1()->itemData(0), 201);
  expectInStep(w);
  TestWindows::shot(w, QStringLiteral("frmAbrev"));
}

TEST_F(AbrevTest, TypingLooksUpAtOnceThenOnceAtTheTickWithCapitals) {
  frmAbrev* w = open();
  // The spy is attached after opening, so it counts only look-ups caused by typing.
  QSignalSpy lookUps(w->Combo1(), &cSimpleCombo::lookUp);
  w->Combo1()->setFocus();
  type(w->Combo1(), QStringLiteral("з"));
  ASSERT_EQ(lookUps.count(), 1);
  EXPECT_EQ(w->Combo1()->text(), QStringLiteral("З"));
  EXPECT_EQ(w->Combo1()->cursorPosition(), 1);
  // Case does not matter to the look-up: "з" finds the acts whose abbreviation begins with З.
  EXPECT_EQ(rows(w->List1()),
            (QStringList{QStringLiteral("ЗДП"), QStringLiteral("ЗО'Б"), QStringLiteral("ЗСч")}));
  // Two letters typed straight after the first start no look-up yet: the count stays 1 and the
  // list still holds the three matches of "з". At the tick a single look-up takes both.
  type(w->Combo1(), QStringLiteral("дп"));
  EXPECT_EQ(lookUps.count(), 1);
  EXPECT_EQ(w->List1()->count(), 3);
  ASSERT_TRUE(waitFor([&] { return lookUps.count() == 2; }));
  // The signal carries the text as it stood before the echo: a capital З from the first look-up,
  // then "дп" as typed. The field itself turns to capitals afterwards.
  EXPECT_EQ(lookUps.at(1).at(0).toString(), QStringLiteral("Здп"));
  EXPECT_EQ(w->Combo1()->text(), QStringLiteral("ЗДП"));
  EXPECT_EQ(rows(w->List1()), QStringList{QStringLiteral("ЗДП")});
  expectInStep(w);
}

TEST_F(AbrevTest, WildcardsApostrophesAndTheLimit) {
  struct Case {
    QString typed;
    QStringList listed;
  };
  // The underscore stands for one character, so "з_п" finds ЗДП, and the percent sign for any run,
  // so "%'" finds ЗО'Б. Quotes and SQL text are matched as plain characters and list nothing.
  const Case cases[] = {
      {QStringLiteral("зо'"), {QStringLiteral("ЗО'Б")}},
      {QStringLiteral("з_п"), {QStringLiteral("ЗДП")}},
      {QStringLiteral("%'"), {QStringLiteral("ЗО'Б")}},
      {QStringLiteral("'; DROP TABLE dt; --"), {}},
      {QStringLiteral("\""), {}},
      {QString(61, QChar(0x436)), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    frmAbrev* w = open();
    w->Combo1()->setFocus();
    type(w->Combo1(), c.typed);
    // Wait for the look-up of the whole text. The rows alone would not tell, as they may still
    // belong to a shorter prefix.
    ASSERT_TRUE(waitFor([&] { return w->Combo1()->lastText() == c.typed.toUpper(); }));
    EXPECT_EQ(w->Combo1()->text(), c.typed.toUpper());
    EXPECT_EQ(rows(w->List1()), c.listed);
    delete w;
  }
  // Twenty matches with two versions each give no extra row; more than twenty do.
  frmAbrev* w = open();
  w->Combo1()->setFocus();
  type(w->Combo1(), QStringLiteral("б"));
  EXPECT_EQ(w->List1()->count(), 20);
  EXPECT_FALSE(rows(w->List1()).contains(frmAbrev::moreRow()));
}

TEST_F(AbrevTest, TheExtraRowListsEveryMatchUntilTheFieldIsEmptied) {
  frmAbrev* w = open();
  clickRow(w->List1(), 20);
  EXPECT_FALSE(w->limited());
  // 25 rows begin with А and 20 with Б, as the single-letter look-ups show; the last 4 include the
  // three under З.
  EXPECT_EQ(w->List1()->count(), 25 + 20 + 4);
  EXPECT_FALSE(rows(w->List1()).contains(frmAbrev::moreRow()));
  expectInStep(w);
  w->Combo1()->setFocus();
  type(w->Combo1(), QStringLiteral("а"));
  // 25 rows, more than the usual 20, show that the limit stays lifted while there is text in the
  // field.
  EXPECT_EQ(w->List1()->count(), 25);
  QTest::keyClick(w->Combo1(), Qt::Key_Backspace);
  ASSERT_TRUE(waitFor([&] { return w->List1()->count() == 21; }));
  EXPECT_TRUE(w->limited());
}

TEST_F(AbrevTest, ClickShowsTheTitleTipsFollowTheRowsAndOpeningGoesToTheVersion) {
  frmAbrev* w = open();
  w->Combo1()->setFocus();
  type(w->Combo1(), QStringLiteral("зд"));
  // The first letter alone lists three acts, so the click must wait until the second has narrowed
  // them to one.
  ASSERT_TRUE(waitFor([&] { return w->List1()->count() == 1; }));
  clickRow(w->List1(), 0);
  EXPECT_EQ(w->txtTitle()->toPlainText(), QStringLiteral("Закон за данъците <върху> печалбата"));
  EXPECT_EQ(w->List1()->item(0)->toolTip(), QStringLiteral("Закон за данъците <върху> печалбата"));
  // Below the last row the pointer shows nothing; over the row its title.
  QListWidget* list = w->List1();
  // Three pixels above the bottom edge of the viewport, well clear of the single row at the top.
  const QPoint below(5, list->viewport()->height() - 3);
  QHelpEvent under(QEvent::ToolTip, below, list->viewport()->mapToGlobal(below));
  QApplication::sendEvent(list->viewport(), &under);
  EXPECT_TRUE(QToolTip::text().isEmpty());
  const QPoint on = list->visualItemRect(list->item(0)).center();
  QHelpEvent over(QEvent::ToolTip, on, list->viewport()->mapToGlobal(on));
  QApplication::sendEvent(list->viewport(), &over);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Закон за данъците <върху> печалбата"));
  QToolTip::hideText();

  QTest::mouseClick(w->cmdOpen(), Qt::LeftButton);
  EXPECT_EQ(info.opened, QStringList{QStringLiteral("21|V21|1|top||0")});
  // Double-clicking the title opens it too.
  QTest::mouseDClick(w->txtTitle()->viewport(), Qt::LeftButton);
  EXPECT_EQ(info.opened.size(), 2);
  // The extra row has no title and opens nothing.
  info.opened.clear();
  // Opening put the abbreviation into the field; the user empties it.
  EXPECT_EQ(w->Combo1()->text(), QStringLiteral("ЗДП"));
  QTest::keyClick(w->Combo1(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w->Combo1(), Qt::Key_Backspace);
  ASSERT_TRUE(waitFor([w] { return w->List1()->count() == 21; }));
  EXPECT_TRUE(w->List1()->item(20)->toolTip().isEmpty());
  // The same call with true opens an act's row in the past date test, so an empty record here
  // comes from the extra row itself.
  clickRow(w->List1(), 20, true);
  EXPECT_TRUE(info.opened.isEmpty());
}

TEST_F(AbrevTest, UnderAPastDateOnlyPublishedActsAndTheVersionInForce) {
  main.setPastDate(QStringLiteral("2010-01-01"));
  frmAbrev* w = open();
  w->Combo1()->setFocus();
  type(w->Combo1(), QStringLiteral("н"));
  EXPECT_EQ(w->List1()->count(), 0);
  // Let the throttle run out first, so that the next typing starts afresh.
  ASSERT_TRUE(waitFor([&] { return !w->Combo1()->waiting(); }));
  w->Combo1()->clear();
  type(w->Combo1(), QStringLiteral("зс"));
  ASSERT_TRUE(waitFor([&] { return rows(w->List1()) == QStringList{QStringLiteral("ЗСч")}; }));
  clickRow(w->List1(), 0, true);
  EXPECT_EQ(info.opened, QStringList{QStringLiteral("11|V11|1|top||0")});
}

TEST_F(AbrevTest, EscOrAnotherWindowUnloadsAndThePlaceIsStored) {
  frmAbrev* w = open();
  // At 15 twips to the pixel this is 60 by 100 pixels, so the place survives the conversion both
  // ways without rounding.
  w->move(Twips::toPx(QPoint(900, 1500)));
  QTest::keyClick(w->List1(), Qt::Key_Escape);
  EXPECT_TRUE(w->unloaded());
  EXPECT_EQ(setting(QStringLiteral("OPT_Abr_LEFT")), QStringLiteral("900"));
  EXPECT_EQ(setting(QStringLiteral("OPT_Abr_TOP")), QStringLiteral("1500"));
  // The unloaded window lives on until its deferred delete is delivered. After this line the old w
  // must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);

  w = open();
  EXPECT_EQ(Twips::fromPx(w->pos()), QPoint(900, 1500));
  main.form.activateWindow();
  ASSERT_TRUE(waitFor([&] { return !window || window->unloaded(); }));
}

TEST_F(AbrevTest, StoredPlacesThatAreNoNumbersOrTooLowGiveTheDesignPlace) {
  struct Case {
    QString top, left;
    QPoint expected;  // twips, left and top
  };
  // Text that only starts with a digit, such as "1x", counts as no number. Each coordinate is
  // judged alone: a top of 99999 falls back to 120 while the left of 300 is kept.
  const Case cases[] = {
      {QStringLiteral("abc"), QStringLiteral("1x"), QPoint(1200, 1200)},
      {QString(), QString(), QPoint(1200, 1200)},
      {QStringLiteral("99999"), QStringLiteral("300"), QPoint(300, 120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top.toStdString());
    getOptions().setDBProperty(QStringLiteral("OPT_Abr_TOP"), c.top);
    getOptions().setDBProperty(QStringLiteral("OPT_Abr_LEFT"), c.left);
    frmAbrev* w = open();
    EXPECT_EQ(Twips::fromPx(w->pos()), c.expected);
    // Deleted at once, so that the next case opens a new window that reads its own stored values.
    delete w;
  }
}

}  // namespace
