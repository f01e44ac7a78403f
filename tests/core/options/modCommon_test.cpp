// The common helpers: paths under the program folder, file tests, title cleaning, text to HTML,
// SQL literals, the result helpers and the reading of typed numbers.
#include "modCommon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Cp1251.h"
#include "Rows.h"

namespace {

// Checks free helper functions, mostly with tables whose rows hold an input and the expected
// answer. Text helpers are called directly, while the file helpers work in a temporary folder that
// is removed after each test. The path test steers the program folder through MAROVINTA_HOME,
// which the whole process shares, and puts the earlier value back at the end. The result helpers
// count rows and columns from 1, which leaves 0 free to mean not found.
TEST(AppPath, FolderFromEnvironmentJoinedWithOneSeparator) {
  const QByteArray saved = qgetenv("MAROVINTA_HOME");
  const struct {
    const char* home;
    const char* relative;
    const char* expected;
  } cases[] = {
      {"/opt/mrv", "DB\\MrvDb.db", "/opt/mrv/DB/MrvDb.db"},
      {"/opt/mrv", "\\DB\\MrvDb.db", "/opt/mrv/DB/MrvDb.db"},
      {"/opt/mrv/", "DB\\UserDb.db", "/opt/mrv/DB/UserDb.db"},
      {"/opt/mrv", "", "/opt/mrv"},
      {"/", "DB\\MrvDb.db", "/DB/MrvDb.db"},
  };
  for (const auto& c : cases) {
    // The variable changes for every row, so getAppPath has to read it at each call and may not
    // keep its first answer.
    qputenv("MAROVINTA_HOME", c.home);
    EXPECT_EQ(getAppPath(c.relative), c.expected) << c.home << " + " << c.relative;
  }
  qunsetenv("MAROVINTA_HOME");
  EXPECT_FALSE(getAppPath().isEmpty());
  EXPECT_FALSE(getAppPath().endsWith('/'));
  // A null array means the variable was not set before; it then stays unset, which differs from
  // being set to an empty text.
  if (!saved.isNull()) qputenv("MAROVINTA_HOME", saved);
}

TEST(ConfinedPath, NamesStayInsideTheirFolder) {
  const struct {
    const char* name;
    const char* expected;  // null: refused
  } cases[] = {
      {"file.pdf", "/app/dataf/file.pdf"},
      {"sub\\file.pdf", "/app/dataf/sub/file.pdf"},
      {"./a/./b.txt", "/app/dataf/a/b.txt"},
      {"..\\..\\etc\\passwd", nullptr},
      {"a/../../b", nullptr},
      {"/etc/passwd", nullptr},
      {"\\etc\\passwd", nullptr},
      {"C:\\Windows\\x.dll", nullptr},
      {"", nullptr},
      {".", nullptr},
  };
  for (const auto& c : cases) {
    const QString got = confinedPath("/app/dataf", c.name);
    // A refusal is a null string. The empty name and "." are refused too, as they name the folder
    // itself and no file in it; "a/../../b" is refused because it climbs one level higher than it
    // went down.
    if (c.expected)
      EXPECT_EQ(got, c.expected) << c.name;
    else
      EXPECT_TRUE(got.isNull()) << c.name << " gave " << got.toStdString();
  }
}

// Links inside the folder are judged where they lead: out of it is refused like "..".
TEST(ConfinedPath, RefusesLinksThatLeadOutOfTheFolder) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString folder = home.filePath("dataf");
  QDir().mkpath(folder + "/sub");
  QDir().mkpath(home.filePath("outside"));
  // The link targets are real files, so the links lead somewhere that can be resolved.
  for (const QString& f : {folder + "/in.pdf", home.filePath("outside/secret.pdf")}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The first argument is the target, the second the link to be made.
  ASSERT_TRUE(QFile::link(home.filePath("outside/secret.pdf"), folder + "/out.pdf"));
  ASSERT_TRUE(QFile::link(home.filePath("outside"), folder + "/outdir"));
  ASSERT_TRUE(QFile::link(folder + "/in.pdf", folder + "/sub/alias.pdf"));
  // The target of this link does not exist. It still has to be refused, since writing through the
  // link would create a file outside the folder.
  ASSERT_TRUE(QFile::link(home.filePath("outside/gone.pdf"), folder + "/dangling.pdf"));
  // Names that do not exist yet are judged by the part that does: sub/new/x.pdf is kept, but
  // outdir/new.pdf is refused because outdir already leads away.
  const struct {
    const char* name;
    bool kept;
  } cases[] = {
      {"in.pdf", true},          {"sub/alias.pdf", true}, {"new.pdf", true},
      {"sub/new/x.pdf", true},   {"out.pdf", false},      {"outdir/secret.pdf", false},
      {"outdir/new.pdf", false}, {"outdir", false},       {"dangling.pdf", false},
  };
  for (const auto& c : cases) {
    const QString got = confinedPath(folder, c.name);
    // A kept name comes back as asked for, not as its target: sub/alias.pdf stays sub/alias.pdf
    // although it leads to in.pdf.
    if (c.kept)
      EXPECT_EQ(got, folder + "/" + c.name) << c.name;
    else
      EXPECT_TRUE(got.isNull()) << c.name << " gave " << got.toStdString();
  }
}

TEST(SqlText, QuotesAndDoublesApostrophes) {
  EXPECT_EQ(sqlText(""), "''");
  EXPECT_EQ(sqlText("O'Brien"), "'O''Brien'");
  // Two apostrophes double to four, and the enclosing pair makes six.
  EXPECT_EQ(sqlText("''"), "''''''");
  EXPECT_EQ(sqlText("закон"), "'закон'");
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path(const QString& name) const { return dir.filePath(name); }
  // The file is closed when f goes out of scope, so it is complete before the helper under test
  // looks at it. A failed open ends only this function, not the calling test.
  void touch(const QString& name) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QTemporaryDir dir;
};

TEST_F(FilesTest, ExistsTestsWithWildcardsAndHiddenFiles) {
  touch("a.htm");
  // Brackets must stand for themselves. Read as a wildcard set, b[1].htm would match b1.htm and
  // miss this file.
  touch("b[1].htm");
  touch(".hidden.htm");
  QDir(dir.path()).mkdir("folder");
  // dirExists answers true for plain files as well as folders, fileExists for files alone. Hidden
  // files are not reported even by their exact name, and letter case counts.
  const struct {
    const char* pattern;
    bool file;
    bool dir;
  } cases[] = {
      {"a.htm", true, true},    {"*.htm", true, true},   {"?.htm", true, true},
      {"b[1].htm", true, true}, {"*.pdf", false, false}, {".hidden.htm", false, false},
      {"folder", false, true},  {"fold*", false, true},  {"missing", false, false},
      {"A.HTM", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileExists(path(c.pattern)), c.file) << c.pattern;
    EXPECT_EQ(dirExists(path(c.pattern)), c.dir) << c.pattern;
  }
  EXPECT_TRUE(dirExists(dir.path() + "/"));
}

TEST_F(FilesTest, MakeAndDeleteAnswerFailures) {
  EXPECT_TRUE(makeDir(path("new")));
  EXPECT_FALSE(makeDir(path("new")));
  EXPECT_FALSE(makeDir(path("no/parent")));

  // Deleting nothing is a failure: no match answers false.
  EXPECT_FALSE(deleteFiles(path("*.tmp")));
  touch("x1.tmp");
  touch("x2.tmp");
  touch("keep.txt");
  EXPECT_TRUE(deleteFiles(path("x?.tmp")));
  EXPECT_FALSE(fileExists(path("*.tmp")));
  EXPECT_TRUE(fileExists(path("keep.txt")));

  touch("ro.tmp");
  // On Linux the right to remove a file comes from its folder, so a plain remove would succeed
  // here. The refusal has to come from deleteFiles looking at the file's own permission.
  QFile::setPermissions(path("ro.tmp"), QFile::ReadOwner);
  EXPECT_FALSE(deleteFiles(path("ro.tmp")));
  EXPECT_TRUE(QFile::exists(path("ro.tmp")));
}

TEST_F(FilesTest, SaveToFileWritesAnsiWithLineEndAndReportsFailure) {
  ASSERT_TRUE(saveToFile(path("out.txt"), "Закон"));
  // The second save replaces the first and does not append, so the file holds one line.
  ASSERT_TRUE(saveToFile(path("out.txt"), "Наредба №1"));
  QFile f(path("out.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), mrv::toAnsi(u"Наредба №1") + "\r\n");
  EXPECT_FALSE(saveToFile(path("no/such/folder/out.txt"), "x"));
  EXPECT_FALSE(saveToFile(QString(), "x"));
}

TEST(SearchFileOnPath, FindsProgramsOrAnswersEmpty) {
  EXPECT_FALSE(SearchFileOnPath("sh", "").isEmpty());
  EXPECT_EQ(SearchFileOnPath("no-such-program-mrv", ""), "");
  // The second argument replaces the search path and does not extend it: sh is found with an empty
  // argument but not with this folder.
  EXPECT_EQ(SearchFileOnPath("sh", "/nonexistent-dir"), "");
}

// The case of the answer goes by the letter, not by the input: capital З gives a small z, small ч
// gives Ch, and ЦЕНА becomes Tcena. Letters outside the table, such as Ё, pass through.
TEST(Transliterate, CyrillicLettersOfBothCases) {
  const struct {
    const char16_t* in;
    const char* out;
  } cases[] = {
      {u"Щастие", "Shtastie"},
      {u"Юли", "Iuli"},
      {u"ЦЕНА", "Tcena"},
      {u"жй ъь", "jj yy"},
      {u"Закон 2005, чл.5", "zakon 2005, Chl.5"},
      {u"Ёё", "Ёё"},
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(transliterate(QString::fromUtf16(c.in)), c.out);
}

TEST(CleanTitle, MarksBecomeBlanksAndQuotesApostrophes) {
  // Each mark turns into a blank, so the number sign and the full stop each leave two blanks in a
  // row, which shrink to one; the outer blanks are trimmed.
  EXPECT_EQ(cleanTitle(QString::fromUtf16(u" Наредба №5. за \"данъците\" ")),
            QString::fromUtf16(u"Наредба 5 за 'данъците'"));
  // Pairs of blanks are replaced in a single pass: of three blanks the first two become one and
  // the third remains, which leaves two.
  EXPECT_EQ(cleanTitle("a   b"), "a  b");
  EXPECT_EQ(cleanTitle("a,b;c/d"), "a b c d");
  EXPECT_EQ(cleanTitle("  "), "");
}

TEST(TextToHtml, LineFeedsBecomeBreaks) {
  const QString nbsp6 = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
  // Only the line feed is replaced, so the carriage return stays in front of the break. A line
  // feed at the very end gives a break and indent as well.
  EXPECT_EQ(textToHtml("a\r\nb\r\n", true, false), "a\r<BR>" + nbsp6 + "b\r<BR>" + nbsp6);
  EXPECT_EQ(textToHtml("a\nb", false, true), "a<BR><BR>b");
  EXPECT_EQ(textToHtml("a\nb", false, false), "a<BR>b");
}

Rows rowsOf(const QList<QStringList>& cells) {
  Rows rows;
  for (const QStringList& r : cells) {
    Items items;
    for (const QString& c : r) items.Add(c);
    rows.Add(items);
  }
  return rows;
}

TEST(ResultHelpers, JoinColumnValuesAndFindRowIndex) {
  const Rows three = rowsOf({{"12", "a"}, {"40", "b'c"}, {"7", "d"}});
  // Numbers are quoted like text, and apostrophes inside a value are doubled, so b'c becomes
  // 'b''c'.
  EXPECT_EQ(joinColumnValues(&three, 1), "'12','40','7'");
  EXPECT_EQ(joinColumnValues(&three, 2), "'a','b''c','d'");
  const Rows one = rowsOf({{"5"}});
  EXPECT_EQ(joinColumnValues(&one, 1), "'5'");
  const Rows none;
  EXPECT_EQ(joinColumnValues(&none, 1), "");
  EXPECT_EQ(joinColumnValues(nullptr, 1), "");

  EXPECT_EQ(findRowIndex(&three, 40, 1), 2);
  EXPECT_EQ(findRowIndex(&three, 7, 1), 3);
  EXPECT_EQ(findRowIndex(&three, 8, 1), 0);
  // A column beyond the last one counts as not found and is no error.
  EXPECT_EQ(findRowIndex(&three, 12, 3), 0);
  EXPECT_EQ(findRowIndex(&none, 1, 1), 0);
  EXPECT_EQ(findRowIndex(nullptr, 1, 1), 0);
}

TEST(ToDouble, ReadsTheLeadingNumber) {
  // Blanks inside the number are skipped, so "1 200" is 1200, but a comma ends it. D works as an
  // exponent sign like E, an exponent without digits is ignored, and a number too large for a
  // double gives 0.
  const struct {
    const char* in;
    double out;
  } cases[] = {
      {"", 0},          {"abc", 0},  {"  3.5x", 3.5}, {"12,5", 12}, {"1 200", 1200},
      {"-4.25", -4.25}, {"+7", 7},   {"1E3", 1000},   {"2D2", 200}, {"1e", 1},
      {"3E-1", 0.3},    {".5", 0.5}, {"\t\n9", 9},    {"-", 0},     {"1E999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(toDouble(c.in), c.out) << c.in;
}

TEST(IEVer, PassesTheStartUpTest) { EXPECT_GE(getIEVer(), 4); }

}  // namespace
