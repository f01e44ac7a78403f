// The act version page on a small act: title, publication line, headings, articles, links,
// inserts, pictures, the text-only form, the partial display and the empty results.
#include <QDir>

#include "DocTestDb.h"
#include "cActPage.h"

namespace {

// Indent that the expected pages put after the <BR> of a later line in a heading or an article:
// "ОБЩИ\nПОЛОЖЕНИЯ" becomes "ОБЩИ<BR>", these six entities, then "ПОЛОЖЕНИЯ". The publication line
// breaks with a bare <BR>, so the constant is left out there.
const QString kNb6 = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");

// Three scripts: the first fills the shared tables, the second de1 and ds1, the third de2 and ds2.
// The last column of a dt row picks the numbered pair, and 0 means the act has none. A ds row
// holds its own id, the version, the id of a de row and the parent ds row, so versions can share
// elements: versions 1 and 6 both use de1 row 1 as their title. Anchors and link targets in the
// pages are ds ids, so renumbering ds rows changes the expected strings.
QStringList actSql() {
  return {
      QStringLiteral("INSERT INTO dt VALUES (1, 1, 'Закон за теста', '', 'ЗТ', 'bxqx6', 1, 1);"
                     "INSERT INTO dt VALUES (2, 1, 'Закон за целта', '', 'ЗЦ', 'bxqx6', 5, 2);"
                     "INSERT INTO dt VALUES (3, 1, 'Без файл', '', '', 'bxqx6', 7, 0);"
                     "INSERT INTO dv VALUES (1, 1, 23, 'bxqx6', '5');"
                     "INSERT INTO dv VALUES (5, 2, 10, 'bxqx6', 'New');"
                     "INSERT INTO dv VALUES (6, 1, 24, 'bxqx6', 'Chg');"
                     "INSERT INTO dv VALUES (7, 3, 25, 'bxqx6', 'New');"
                     "INSERT INTO dv VALUES (8, 1, 26, 'bxqx6', 'New');"
                     "INSERT INTO el VALUES (1, 1, 4, 'чл. 5 от ЗЦ', 2, 'Чл. 5', '');"
                     "INSERT INTO el VALUES (2, 1, 4, 'ЗЦ', 2, 'top', '');"
                     "INSERT INTO el VALUES (3, 1, 3, 'ОБЩИ', 2, 'top', '');"
                     "INSERT INTO el VALUES (4, 1, 4, 'Втори', 2, 'Чл. 99', '');"
                     "INSERT INTO el VALUES (5, 1, 5, 'bold', 2, 'Чл. 1''а', '');"
                     "INSERT INTO bf VALUES (1, 1, 'pic.gif', '.gif', 'i');"
                     "INSERT INTO bf VALUES (2, 1, 'other.gif', '.gif', 'i');"),
      QStringLiteral(
          "INSERT INTO de1 VALUES (1, 1, 'top', '', 'Закон <за> & \"тест\"', '1');"
          "INSERT INTO de1 VALUES (2, 1, '', '', ' Обн. ДВ. бр. 23\nот 2005 г. ', '2');"
          "INSERT INTO de1 VALUES (3, 1, 'Глава <1>', 'ОБЩИ\nПОЛОЖЕНИЯ', '', '3');"
          "INSERT INTO de1 VALUES (4, 1, 'Чл. 1', '', 'По чл. 5 от ЗЦ и чл. 5 от ЗЦ.\nВтори "
          "[[Табл]]', '5');"
          "INSERT INTO de1 VALUES (5, 1, '', 'Заглавие', '<b>bold</b> [[app_1_pic.gif]] "
          "[[APP_1_pic.gif]] [[табл]]', '7');"
          "INSERT INTO de1 VALUES (6, 1, '4', 'табл', '<TABLE><TR><TD>x</TD></TR></TABLE>', '10');"
          "INSERT INTO de1 VALUES (7, 1, '99', 'табл', 'чуждо', '10');"
          "INSERT INTO de1 VALUES (8, 1, '', '', 'обн. само с малки', '7');"
          "INSERT INTO ds1 VALUES (1, 1, 1, 0);"
          "INSERT INTO ds1 VALUES (2, 1, 2, 1);"
          "INSERT INTO ds1 VALUES (3, 1, 3, 1);"
          "INSERT INTO ds1 VALUES (4, 1, 4, 3);"
          "INSERT INTO ds1 VALUES (5, 1, 5, 3);"
          "INSERT INTO ds1 VALUES (6, 1, 6, 4);"
          "INSERT INTO ds1 VALUES (7, 1, 7, 5);"
          "INSERT INTO ds1 VALUES (20, 6, 1, 0);"
          "INSERT INTO ds1 VALUES (21, 6, 8, 20);"),
      QStringLiteral("INSERT INTO de2 VALUES (1, 2, 'Чл. 5', '', 'цел', '5');"
                     "INSERT INTO de2 VALUES (2, 2, 'Чл. 1''а', '', 'цел', '5');"
                     "INSERT INTO ds2 VALUES (50, 5, 1, 0);"
                     "INSERT INTO ds2 VALUES (51, 5, 2, 50);"),
  };
}

// Each test gets a fresh folder and database, so a test may not rely on rows or files of another.
// The members are built in the order declared, all of them before SetUp runs.
class ActPage : public ::testing::Test {
 protected:
  // The renderer must resolve pictures under this temporary folder, because the expected pages
  // take the picture's path from the same home.path().
  void SetUp() override { qputenv("MAROVINTA_HOME", home.path().toUtf8()); }
  QTemporaryDir home;
  MainFormScope main;
  DocDb fx{actSql()};
};

}  // namespace

// Compares the whole page as one string, so a changed space or entity fails it as surely as a lost
// link. The rows of version 1 are chosen so that each rule meets a case that applies and one that
// doesn't.
TEST_F(ActPage, FullPageFragments) {
  cActPage::VersionInfo info;
  const QString page = cActPage::renderVersion(fx.db, 1, false, info);
  EXPECT_EQ(info.dv, 23);
  EXPECT_EQ(info.sDate, "<2005-03-14>");
  EXPECT_EQ(info.tid, 1);
  // The file is named after the bf row, not the stored name: id 1 and ".gif" give 1.gif for
  // pic.gif.
  const QString pic = QDir(home.path()).filePath("dataf/1.gif");
  // In ds row 4 both occurrences of "чл. 5 от ЗЦ" are linked to version 5 at #50, the ds2 row of
  // that article. The shorter phrase "ЗЦ" lies inside them and gets no link of its own. "Втори"
  // points to an article that act 2 lacks, so its link ends in a bare "#". "ОБЩИ" stands in a
  // heading and stays plain. The target "Чл. 1'а" has an apostrophe in its name and must still be
  // found, as #51.
  const QString expected =
      "<A name=top> &nbsp;</A><P class=dt>Закон &lt;за&gt; &amp; &quot;тест&quot;</P>"
      "<span class=hs>Обн. ДВ. бр. 23<BR>от 2005 г.</span>"
      "<P class=t><BR><A name=\"3\">Глава &lt;1&gt;</A><BR>ОБЩИ<BR>" +
      kNb6 +
      "ПОЛОЖЕНИЯ</P>"
      "<P class=c><A name=\"4\">&nbsp; </A>&nbsp;<A href=\"?chlendts=Чл. 1|4|1\"><IMG "
      "src=\"arrows.gif\" border=0 width=9 height=9 align=absmiddle></A>&nbsp;&nbsp;&nbsp;&nbsp;"
      "&nbsp;По <A HREF=\"?loadver=5tp=1#50\">чл. 5 от ЗЦ</A> и <A HREF=\"?loadver=5tp=1#50\">чл. "
      "5 "
      "от ЗЦ</A>.<BR>" +
      kNb6 +
      "<A HREF=\"?loadver=5tp=1#\">Втори</A> "
      "<TABLE><TR><TD>x</TD></TR></TABLE></P>"
      "<P class=c>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<A name=\"5\"><STRONG>Заглавие</STRONG> &nbsp;</A>"
      "<BR>&nbsp;&nbsp;&nbsp;&nbsp;<b><A HREF=\"?loadver=5tp=1#51\">bold</A></b> <img src=\"" +
      pic + "\" border=0> [[APP_1_pic.gif]] [[табл]]</P>";
  // The markers follow different rules on case. "[[Табл]]" is replaced by the table titled "табл",
  // whose de1 row is named 4 like the row that holds the marker. "[[табл]]" in row 5 stays as
  // written, since the insert below it is named 99. The picture marker must match exactly:
  // "[[app_1_pic.gif]]" becomes an image and "[[APP_1_pic.gif]]" stays text.
  EXPECT_EQ(page, expected);
}

// Same version as the full page, with the flag set. The top anchor, the heading's anchor, the
// arrows and the links go, while the table and the picture stay. The titled article still keeps
// its anchor "5", so the form isn't free of anchors.
TEST_F(ActPage, TextOnlyLeavesOutAnchorsLinksAndMarkers) {
  cActPage::VersionInfo info;
  const QString page = cActPage::renderVersion(fx.db, 1, true, info);
  // Articles start with six ordinary spaces here, where the full page has entities and the arrows;
  // later lines of a text still use the entity indent.
  const QString expected =
      "<P class=dt>Закон &lt;за&gt; &amp; &quot;тест&quot;</P>"
      "<span class=hs>Обн. ДВ. бр. 23<BR>от 2005 г.</span>"
      "<P class=t><BR>Глава &lt;1&gt;<BR>ОБЩИ<BR>" +
      kNb6 +
      "ПОЛОЖЕНИЯ</P>"
      "<P class=c>      По чл. 5 от ЗЦ и чл. 5 от ЗЦ.<BR>" +
      kNb6 +
      "Втори "
      "<TABLE><TR><TD>x</TD></TR></TABLE></P>"
      "<P class=c>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<A name=\"5\"><STRONG>Заглавие</STRONG> &nbsp;</A>"
      "<BR>      <b>bold</b> <img src=\"" +
      QDir(home.path()).filePath("dataf/1.gif") + "\" border=0> [[APP_1_pic.gif]] [[табл]]</P>";
  EXPECT_EQ(page, expected);
}

// Version 6 has two ds rows, 20 and 21. The second points to de1 row 8, whose "обн." is in lower
// case, and is drawn as an article paragraph instead of the "hs" span. Its anchor is 21, the ds
// id, not 8, and with no name it gets no arrows.
TEST_F(ActPage, RowTwoWithoutObnIsAnOrdinaryElement) {
  cActPage::VersionInfo info;
  const QString page = cActPage::renderVersion(fx.db, 6, false, info);
  EXPECT_EQ(info.dv, 24);
  EXPECT_EQ(page,
            "<A name=top> &nbsp;</A><P class=dt>Закон &lt;за&gt; &amp; &quot;тест&quot;</P>"
            "<P class=c><A name=\"21\">&nbsp; </A>&nbsp;&nbsp;&nbsp;&nbsp;обн. само с малки</P>");
}

// Each case stops at a different lookup: version 7 belongs to act 3, whose dt row ends in 0;
// version 99 has no dv row; version 8 has a dv row but no ds1 row.
TEST_F(ActPage, NothingToShowGivesEmptyPage) {
  struct Case {
    qint32 ver;
    const char* why;
  } cases[] = {{7, "act without element file"}, {99, "no such version"}, {8, "no structure rows"}};
  for (const Case& c : cases) {
    cActPage::VersionInfo info;
    // A marker value that shows whether the call wrote to the caller's info; it is checked just
    // for the case where no version row is found.
    info.sDate = "keep";
    EXPECT_EQ(cActPage::renderVersion(fx.db, c.ver, false, info), "") << c.why;
    if (c.ver == 99) {
      EXPECT_EQ(info.sDate, "keep");  // no version row: nothing changes
    }
  }
}

TEST_F(ActPage, RepealedVersionRendersLikeAnyOther) {
  // Version 1 carries st "5"; the page itself is unchanged (the window prefixes the title).
  cActPage::VersionInfo info;
  EXPECT_TRUE(cActPage::renderVersion(fx.db, 1, false, info).startsWith("<A name=top>"));
}

// Pins the limit from both sides: 90 rows show no partial page, 91 rows show one. The title row
// counts, so 91 rows are a title and 90 articles. Text-only output shows none at either size.
TEST(ActPagePartial, ShownOnceAfterRowSevenOnlyForLongActs) {
  for (int rows : {90, 91}) {
    QString de, ds;
    // Row 1 is the title and root, and the other rows are articles directly under it. The text "т"
    // with the row number lets the checks below tell where the partial page was cut.
    for (int i = 1; i <= rows; ++i) {
      de += QStringLiteral("INSERT INTO de1 VALUES (%1, 1, 'Чл. %1', '', 'т%1', '%2');")
                .arg(i)
                .arg(i == 1 ? "1" : "5");
      ds += QStringLiteral("INSERT INTO ds1 VALUES (%1, 1, %1, %2);").arg(i).arg(i == 1 ? 0 : 1);
    }
    DocDb fx(
        {"INSERT INTO dt VALUES (1, 1, 'А', '', '', 'bxqx6', 1, 1);"
         "INSERT INTO dv VALUES (1, 1, 1, 'bxqx6', '');",
         de + ds});
    for (bool textOnly : {false, true}) {
      QStringList shown;
      int pumps = 0;
      cPageConventions::Hooks hooks;
      hooks.showPartial = [&](const QString& p) { shown << p; };
      hooks.letMessagesThrough = [&] { ++pumps; };
      cActPage::VersionInfo info;
      const QString page = cActPage::renderVersion(fx.db, 1, textOnly, info, hooks);
      const bool expectShown = rows == 91 && !textOnly;
      ASSERT_EQ(shown.size(), expectShown ? 1 : 0) << rows << textOnly;
      // The count is the same with and without a partial page and in both forms: 91 calls for 90
      // rows, 92 for 91.
      EXPECT_EQ(pumps, 1 + 1 + (rows - 1));  // start, after the title, after every element
      if (expectShown) {
        // The partial page ends with row 7, that is the title and six articles, and the finished
        // page must begin with exactly that text, so what the reader already sees doesn't change.
        EXPECT_TRUE(shown[0].endsWith("т7</P>"));
        EXPECT_TRUE(page.startsWith(shown[0]));
      }
    }
  }
}
