// The comparison rows as a function of the two versions' elements, with exact row texts, and the
// reading of two versions from a document database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>
#include <ostream>

#include "ModStaticOptions.h"
#include "QStringPrinter.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "cDBMul.h"
#include "cVersionAlignment.h"
#include "clsOptions.h"
#include "modCommon.h"

namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtTestApp("versions_logic_test"));

using Input = cVersionAlignment::Input;
using E = cVersionAlignment::Element;

// The frame of a comparison row, kept to the exact character because the tests compare whole rows.
QString row(const QString& left, const QString& right) {
  return QStringLiteral(
             "<TABLE width=100% cellpadding=5 cellspacing=5 border=0><TR><TD valign=\"top\" "
             "width=\"50%\">") +
         left + QStringLiteral("</TD><TD valign=\"top\" width=\"50%\">") + right +
         QStringLiteral("</TD></TR>");
}

// A null ct, the default, takes the element's own text, while an empty one is used as given. A
// label is followed by a blank even without a heading: "<B>Чл. 1 </B><BR>текст". Nothing is
// escaped here, so tests with special characters spell out their rows.
QString cell(const E& e, const QString& ct = QString()) {
  return QStringLiteral("<B>") + (e.tid.isEmpty() ? QString() : e.tid + ' ') + e.tt +
         QStringLiteral("</B><BR>") + (ct.isNull() ? e.ct : ct);
}

// Fills the cell of the side that has no element in a row.
const QString kWait = QStringLiteral("&nbsp");

// Drives the alignment as its callers must: next() gives one row at a time until it returns
// nothing.
QStringList rowsOf(Input in, cVersionAlignment::PathOf pathOf = {}) {
  cVersionAlignment a(std::move(in), std::move(pathOf));
  QStringList out;
  while (const auto r = a.next()) {
    out << *r;
    if (out.size() > 1000) break;  // a walk that never ends shows as too many rows
  }
  return out;
}

// The arguments are not in the order of the fields: the label comes second here but fourth in
// Element. The heading stays empty.
E art(const char* elid, const char* tid, const char* ct = "текст", const char* tp = "5") {
  return {elid, "", ct, tid, tp};
}

TEST(VersionAlignment, RowsFollowTheRules) {
  const E top{"1", "ЗАКОН", "", "top", "1"};
  const E a1 = art("10", "Чл. 1");
  const E a2 = art("11", "Чл. 2");
  // This pair shares the label but differs in the last words and in a comma. The expected row
  // marks just "ден" and "месец" and drops the comma, so punctuation alone is no difference.
  const E a2new = art("21", "Чл. 2", "срокът е един месец");
  const E a2old = art("12", "Чл. 2", "срокът е, един ден");
  const E a3 = art("13", "Чл. 3");
  const E par = {"30", "", "§ 1 текст", "§ 1", "6"};
  const E note = {"40", "Бележка", "a\nb", "", "8"};
  struct Case {
    const char* name;
    QList<E> left, right;
    QStringList rows;
  };
  // Labels decide who waits. With "Чл. 3" on the left and "Чл. 1", "Чл. 3" on the right, 1 is
  // below 3, so "Чл. 1" stands alone on the right and then the two "Чл. 3" meet. In the paragraph
  // case "§ 1" leaves the left side before "Чл. 1" is shown, so the "§ 1" on the right finds no
  // partner and stands alone too.
  const Case cases[] = {
      {"same elements", {top, a1}, {top, a1}, {row(cell(top), cell(top)), row(cell(a1), cell(a1))}},
      {"a changed text under one label",
       {a2old},
       {a2new},
       {row(QStringLiteral("<B>Чл. 2 </B><BR> срокът  е  един  <font color=\"#CC0000\">ден</font>"),
            QStringLiteral(
                "<B>Чл. 2 </B><BR> срокът  е  един  <font color=\"#00CC00\">месец</font> "))}},
      {"a new article with a smaller number comes first on the right",
       {a3},
       {a1, a3},
       {row(kWait, cell(a1)), row(cell(a3), cell(a3))}},
      {"an article only on the left, with the smaller number, comes first on the left",
       {a1, a3},
       {a3},
       {row(cell(a1), kWait), row(cell(a3), cell(a3))}},
      {"the rest of the longer side is shown alone",
       {a1},
       {a1, a2, note},
       {row(cell(a1), cell(a1)), row(kWait, cell(a2)), row(kWait, cell(note, "a<BR>b"))}},
      {"an article against a paragraph: the paragraph goes alone first",
       {par},
       {a1, par},
       {row(cell(par), kWait), row(kWait, cell(a1)), row(kWait, cell(par))}},
      {"unnumbered elements side by side", {note}, {top}, {row(cell(note, "a<BR>b"), cell(top))}},
      {"one side empty", {}, {a1}, {row(kWait, cell(a1))}},
  };
  // Inserts, images and pathOf stay empty, so the rows depend on the elements alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    in.left.rows = c.left;
    in.right.rows = c.right;
    EXPECT_EQ(rowsOf(in), c.rows);
  }
}

TEST(VersionAlignment, TextsLabelsInsertsAndImages) {
  Input in;
  // A label with "<" and a heading with "&" are texts; the element text is HTML.
  in.left.rows = {{"1", "Срок & ред", "<i>[[t1]]</i> и [[T2]]", "Чл. <5>", "8"}};
  // The app marks carry an image's id and file name, joined by underscores.
  in.right.rows = {{"2", "", "[[app_7_a.b+c.png]] [[app_8_x.png]] [[t1]]", "", "8"}};
  // An insert is found by host element and name. [[T2]] finds "t2", so case is ignored, and the
  // insert of host 9 must not appear in element 1.
  in.left.inserts = {{"1", "t1", "първа"}, {"1", "t2", "втора"}, {"9", "t1", "чужда"}};
  // The same name as on the left with another text: each side has to use its own inserts.
  in.right.inserts = {{"2", "t1", "трета"}};
  // The dots and the plus in the first name would have a special meaning in a regular expression,
  // so they must be matched literally. The last id is not a number and must do no harm.
  in.images = {{"7", "a.b+c.png"}, {"8", "x.png"}, {"x", "bad.png"}};
  const QString dataf = getAppPath("dataf");
  // Image 7 lies in the stored files folder and becomes an img tag. Image 8 resolves to a path
  // outside it, so its mark stays in the row as written.
  const auto pathOf = [&](qint32 id) {
    return id == 7 ? QDir(dataf).filePath("7a.b+c.png") : QStringLiteral("/etc/passwd");
  };
  const QStringList rows = rowsOf(in, pathOf);
  ASSERT_EQ(rows.size(), 1);
  // Built from the cleaned absolute path, because the folder's own path may need percent encoding
  // in the address.
  const QString src =
      QUrl::fromLocalFile(QDir::cleanPath(QDir(dataf).absoluteFilePath("7a.b+c.png")))
          .toString(QUrl::FullyEncoded);
  EXPECT_EQ(rows[0],
            row(QStringLiteral("<B>Чл. &lt;5&gt; Срок &amp; ред</B><BR><i>първа</i> и втора"),
                QStringLiteral("<B></B><BR><img src=\"") + src +
                    QStringLiteral("\" border=0> [[app_8_x.png]] трета")));
}

TEST(VersionAlignment, ImagesOnlyFromTheStoredFilesFolder) {
  const QString dataf = getAppPath("dataf");
  EXPECT_TRUE(cVersionAlignment::imageSource(dataf + "/5pic.png"));
  // A bare quote would end the src attribute early. Either way of encoding it will do.
  EXPECT_TRUE(cVersionAlignment::imageSource(dataf + "/a\"b.png")->contains("&quot;") ||
              cVersionAlignment::imageSource(dataf + "/a\"b.png")->contains("%22"));
  // In turn: no path, a path that climbs out through "..", a neighbouring folder whose name merely
  // begins with "dataf", and a folder elsewhere. The third would pass a plain prefix comparison
  // without the separator.
  for (const QString& bad :
       {QString(), dataf + "/../x.png", dataf + "x/y.png", QStringLiteral("/tmp/y.png")})
    EXPECT_FALSE(cVersionAlignment::imageSource(bad)) << bad.toStdString();
}

class AlignmentReadTest : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    // The last column of dt names the element file: 1 is usable, 0 is out of range and '1; x' is
    // not a number. Version 11 lists element 102 before 100, so structure order differs from id
    // order, and its row for 999 has no element behind it.
    buildDocDb(QStringList{
        QStringLiteral("INSERT INTO dt VALUES (1, 1, 'Закон', '', '', 'bxqx6', 11, 1);\n"
                       "INSERT INTO dt VALUES (2, 1, 'Без файл', '', '', 'bxqx6', 21, 0);\n"
                       "INSERT INTO dt VALUES (3, 1, 'Лош файл', '', '', 'bxqx6', 31, '1; x');\n"
                       "INSERT INTO dv VALUES (10, 1, 1, 'bxqx6', 'New');\n"
                       "INSERT INTO dv VALUES (11, 1, 2, 'bym3a', 'Chg');\n"
                       "INSERT INTO bf VALUES (4, 1, 'p.png', '', 'i');\n"
                       "INSERT INTO bf VALUES (5, 1, 'f.pdf', '', 'f');\n"),
        QStringLiteral("INSERT INTO de1 VALUES (100, 1, 'Чл. 1', '', 'a [[в]]', '5');\n"
                       "INSERT INTO de1 VALUES (101, 1, '100', 'в', 'вмъкнато', '10');\n"
                       "INSERT INTO de1 VALUES (102, 1, 'Чл. 2', '', 'b', '5');\n"
                       "INSERT INTO ds1 VALUES (1, 10, 100, 0);\n"
                       "INSERT INTO ds1 VALUES (2, 10, 101, 0);\n"
                       "INSERT INTO ds1 VALUES (3, 11, 102, 0);\n"
                       "INSERT INTO ds1 VALUES (4, 11, 100, 0);\n"
                       "INSERT INTO ds1 VALUES (5, 11, 999, 0);\n")});
    if (HasFatalFailure()) return;
    // The path has to be in place before the options are reset, so that the next getOptions()
    // works with the database built above.
    gDBPath = docDbBase();
    resetOptionsForTesting();
  }
};

TEST_F(AlignmentReadTest, ReadsBothVersionsInStructureOrder) {
  const Input in = cVersionAlignment::read(getOptions().DB(), 1, 10, 11);
  ASSERT_FALSE(in.failed);
  // Version 10 has two structure rows, but element 101 is an insert: it leaves the rows and
  // appears among the inserts, with its label "100" as host and its heading as name.
  ASSERT_EQ(in.left.rows.size(), 1);
  EXPECT_EQ(in.left.rows[0].elid, "100");
  // Two rows out of three: the one for the missing element 999 is skipped without failing the
  // read.
  ASSERT_EQ(in.right.rows.size(), 2);
  EXPECT_EQ(in.right.rows[0].tid, "Чл. 2");
  ASSERT_EQ(in.left.inserts.size(), 1);
  EXPECT_EQ(in.left.inserts[0].host, "100");
  EXPECT_EQ(in.left.inserts[0].name, "в");
  // Title 1 has two stored files; the one of kind 'i' is taken and the PDF of kind 'f' is left
  // out.
  ASSERT_EQ(in.images.size(), 1);
  EXPECT_EQ(in.images[0].nm, "p.png");

  // A version without rows reads as such; an element file outside 1 to 5 or not a number fails.
  EXPECT_TRUE(cVersionAlignment::read(getOptions().DB(), 1, 99, 11).left.rows.isEmpty());
  EXPECT_TRUE(cVersionAlignment::read(getOptions().DB(), 2, 10, 11).failed);
  EXPECT_TRUE(cVersionAlignment::read(getOptions().DB(), 3, 10, 11).failed);
  // There is no title 77, so no element file can be found, and that counts as a failure rather
  // than as an empty version.
  EXPECT_TRUE(cVersionAlignment::read(getOptions().DB(), 77, 10, 11).failed);
}

}  // namespace
