// The single-text page: headers by type, header link lists, the element with its links (longest
// first, never nested), the past-date condition, inserts, the text-only form and empty results.
#include "DocTestDb.h"
#include "cTextPage.h"

namespace {

// A line break in a stored text becomes two <BR> and this indent, which the expected pages below
// spell out.
const QString kNb6 = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");

// One string per file, so the de3 rows belong to file 3. The last two values of a dt row name the
// element or version and the file that holds it: document 10 shows element 1 of file 3, while a
// link to document 1 opens version 5 and looks for its anchor in file 2. Document 15 names an
// element that does not exist and document 16 names file 0, which gives nothing to show.
QStringList docSql() {
  return {
      QStringLiteral(
          "INSERT INTO dt VALUES (1, 1, 'Закон за целта', '', 'ЗЦ', 'bxqx6', 5, 2);"
          "INSERT INTO dt VALUES (2, 1, 'Нов закон', '', 'НЗ', 'c5000', 6, 2);"
          "INSERT INTO dt VALUES (10, 4, 'Указание <№ 1> & още', 'НАП', '', 'bxqx6', 1, 3);"
          "INSERT INTO dt VALUES (11, 5, 'Решение', 'ВАС', '', 'bxqx6', 2, 3);"
          "INSERT INTO dt VALUES (12, 10, 'Становище', '', '', 'bxqx6', 3, 3);"
          "INSERT INTO dt VALUES (13, 3, 'Писмо', 'МФ', '', 'bxqx6', 4, 3);"
          "INSERT INTO dt VALUES (14, 5, 'Без връзки', '', '', 'bxqx6', 4, 3);"
          "INSERT INTO dt VALUES (15, 9, 'Липсващ елемент', '', '', 'bxqx6', 77, 3);"
          "INSERT INTO dt VALUES (16, 9, 'Без файл', '', '', 'bxqx6', 1, 0);"
          "INSERT INTO dt VALUES (17, 9, 'Заглавие', '', '', 'bxqx6', 5, 3);"
          "INSERT INTO el VALUES (1, 3, 1, 'чл. 5', 1, 'Чл. 5', 'N');"
          "INSERT INTO el VALUES (2, 3, 1, 'чл. 5, ал. 2 от ЗЦ', 1, 'Чл. 5', 'N');"
          "INSERT INTO el VALUES (3, 3, 1, 'НЗ', 2, 'top', 'N');"
          "INSERT INTO el VALUES (4, 3, 2, 'Закон за целта – чл. 5', 1, 'Чл. 5', 'Y');"
          "INSERT INTO el VALUES (5, 3, 2, 'Закон за целта', 1, 'top', 'Y');"
          "INSERT INTO el VALUES (6, 3, 2, 'Нов закон <нов>', 2, 'top', 'Y');"
          "INSERT INTO el VALUES (7, 3, 3, 'Закон за целта', 1, 'top', 'N');"
          "INSERT INTO el VALUES (8, 3, 3, 'чл. 5 от ЗЦ', 1, 'Чл. 5', NULL);"),
      QString(),
      QStringLiteral("INSERT INTO de2 VALUES (1, 1, 'Чл. 5', '', 'цел', '5');"
                     "INSERT INTO ds2 VALUES (50, 5, 1, 0);"),
      QStringLiteral("INSERT INTO de3 VALUES (1, 10, '', '', 'По чл. 5, ал. 2 от ЗЦ и чл. 5 от ЗЦ, "
                     "виж НЗ.\n[[Т]]', '7');"
                     "INSERT INTO de3 VALUES (2, 11, '', 'Мотиви', 'Текст', '7');"
                     "INSERT INTO de3 VALUES (3, 12, '', '', 'Текст', '8');"
                     "INSERT INTO de3 VALUES (4, 13, 'Раздел <I>', 'Ред\nдва', '', '3');"
                     "INSERT INTO de3 VALUES (5, 17, '', 'Заглавие <x>', 'ред\nдва', '5');"
                     "INSERT INTO de3 VALUES (9, 1, '1', 'т', '<I>вмъкнато</I>', '10');"),
  };
}

class TextPage : public ::testing::Test {
 protected:
  // For tests that compare the page alone; the date that the renderer hands back is dropped here.
  QString render(qint32 id, const char* type, bool textOnly = false) {
    QString sDate;
    return cTextPage::renderSingleDocument(fx.db, id, QString::fromLatin1(type), textOnly, sDate);
  }
  MainFormScope main;
  DocDb fx{docSql()};
};

}  // namespace

TEST_F(TextPage, GuidanceHeaderAndLongestLinkFirstWithoutNesting) {
  QString sDate;
  const QString page = cTextPage::renderSingleDocument(fx.db, 10, "4", false, sDate);
  // The angle brackets are added by FakeMainForm::getRightDate, which proves that the date went
  // through the main window.
  EXPECT_EQ(sDate, "<2005-03-14>");
  // The longer label "чл. 5, ал. 2 от ЗЦ" must be linked before "чл. 5"; in the other order the
  // short label would break it up. The second "чл. 5" is followed by " от ЗЦ", which matches no
  // label of this element and stays plain. The mark [[Т]] is filled from the de3 row named 'т',
  // and its markup is kept unescaped.
  EXPECT_EQ(
      page,
      "<A name=top> &nbsp;</A><P class=dt><BR>НАП</P><P class=dt>Указание &lt;№ 1&gt; &amp; "
      "още</P><P class=c><A name=\"1\">&nbsp; </A>По <A HREF=\"?loadver=5tp=1#50\">чл. 5, ал. "
      "2 от ЗЦ</A> и <A HREF=\"?loadver=5tp=1#50\">чл. 5</A> от ЗЦ, виж <A "
      "HREF=\"?loadver=6tp=1#top\">НЗ</A>.<BR><BR>" +
          kNb6 + "<I>вмъкнато</I></P>");
}

TEST_F(TextPage, PastDateLeavesLaterTargetsPlain) {
  main.form.bIsSetDate = true;
  // The condition is added to the link query. Document 2 is dated 'c5000', later than 'c0000', so
  // its label stays as plain text, while document 1 with 'bxqx6' keeps its link.
  main.form.sDocDateWhere = " AND dt.dt<='c0000'";
  const QString page = render(10, "4");
  EXPECT_TRUE(page.contains(", виж НЗ.")) << page.toStdString();
  EXPECT_TRUE(page.contains("<A HREF=\"?loadver=5tp=1#50\">чл. 5</A> от ЗЦ"));
}

TEST_F(TextPage, HeaderLinkListsByType) {
  // Court decision: only citations; a link to a whole act ends the line, and the past date does
  // not filter them.
  main.form.bIsSetDate = true;
  // The same condition as in the test before, yet the link to document 2 must still appear in the
  // decision's header list.
  main.form.sDocDateWhere = " AND dt.dt<='c0000'";
  EXPECT_EQ(render(11, "5"),
            "<A name=top> &nbsp;</A><P class=dt>Решение</P><P class=c>"
            "<A HREF=\"?loadver=5tp=1#50\">Закон за целта – чл. 5</A>"
            "<A HREF=\"?loadver=5tp=1#top\">Закон за целта</A><BR>"
            "<A HREF=\"?loadver=6tp=1#top\">Нов закон &lt;нов&gt;</A><BR></P>"
            "<P class=c><A name=\"2\"><STRONG>Мотиви</STRONG> &nbsp;</A><BR>Текст</P>");
  // Opinion: every row with irf set, each ending the line; the in-text query leaves out the
  // row with irf NULL as well.
  EXPECT_EQ(render(12, "10"),
            "<A name=top> &nbsp;</A><P class=dt>Становище</P><P class=c>"
            "<A HREF=\"?loadver=5tp=1#top\">Закон за целта</A><BR></P>"
            "<P class=c><A name=\"3\">&nbsp; </A>Текст</P>");
  // Without header links no empty paragraph; text-only never shows them.
  EXPECT_EQ(render(14, "5"),
            "<A name=top> &nbsp;</A><P class=dt>Без връзки</P>"
            "<P class=t><BR><A name=\"4\">Раздел &lt;I&gt;</A><BR>Ред<BR><BR>" +
                kNb6 + "два</P>");
  // The text-only form also leaves out the top anchor and the named anchors around the headings,
  // not just the links.
  EXPECT_EQ(render(11, "5", true),
            "<P class=dt>Решение</P><P class=c><STRONG>Мотиви</STRONG> &nbsp;<BR>Текст</P>");
}

// The place of the issuing body depends on the type: type 3 puts it after the title, type 4 before
// it, and type 5 does not show it. Element kind also matters: kind 3 gives a paragraph of class t
// with a plain heading, kind 5 one of class c with a bold heading. Both escape the heading.
TEST_F(TextPage, HeadersOfTheOtherTypes) {
  EXPECT_EQ(
      render(13, "3", true),
      "<P class=dt>Писмо</P><P class=dt>МФ</P><P class=t><BR>Раздел &lt;I&gt;<BR>Ред<BR><BR>" +
          kNb6 + "два</P>");
  EXPECT_EQ(render(17, "9"),
            "<A name=top> &nbsp;</A><P class=dt>Заглавие</P><P class=c><A name=\"5\"><STRONG>"
            "Заглавие &lt;x&gt;</STRONG> &nbsp;</A><BR>ред<BR><BR>" +
                kNb6 + "два</P>");
}

TEST_F(TextPage, NothingToShowGivesEmptyPage) {
  // Three ways to have no page: no document row (99), a row whose element is missing (15) and a
  // row without a file (16).
  for (qint32 id : {99, 15, 16}) {
    QString sDate = "keep";
    EXPECT_EQ(cTextPage::renderSingleDocument(fx.db, id, "9", false, sDate), "") << id;
    // With no row found there is no date to report, so the caller's text must survive. For the
    // other two ids the test leaves the date open.
    if (id == 99) {
      EXPECT_EQ(sDate, "keep");
    }
  }
}
