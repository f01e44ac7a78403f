// The options object: settings rows, default settings, the opened-documents history and the
// user database that is missing, unreadable or without its table.
#include <QDate>
#include <QFile>

#include "AppError.h"
#include "FontSettings.h"
#include "OptionsFixture.h"
#include "cDBMul.h"
#include "modDateCode.h"

namespace {

// Runs the options object against user databases that each test builds from SQL text, and checks
// both what the object answers and, through the separate connection of query(), what the file
// really holds. When the database cannot be used, reading a setting answers an empty text and
// writing one is dropped, while recording an opened document raises AppError. Tests that go
// through several databases call resetOptionsForTesting between them, so that the next getOptions
// starts afresh. FakeFont stands at the other end of the font settings and records what it is
// given.
const char kSettingsOnly[] = "CREATE TABLE Settings (Key TEXT, Value TEXT);";

class ClsOptionsTest : public OptionsFixture {};

TEST_F(ClsOptionsTest, SetInsertsOnceThenUpdatesAndGetSeesEveryWrite) {
  buildUserDb(kSettingsOnly);
  clsOptions& o = getOptions();
  EXPECT_EQ(o.DBProperty("OPT_Calendar_LEFT"), "");
  o.setDBProperty("OPT_Calendar_LEFT", "120");
  EXPECT_EQ(o.DBProperty("OPT_Calendar_LEFT"), "120");
  o.setDBProperty("OPT_Calendar_LEFT", "240");
  EXPECT_EQ(o.DBProperty("OPT_Calendar_LEFT"), "240");
  // Nothing in the table keeps a key unique, so the count shows that the second write updated the
  // row instead of adding one.
  EXPECT_EQ(query("SELECT Count(*) FROM Settings WHERE Key='OPT_Calendar_LEFT'"), "1");
}

TEST_F(ClsOptionsTest, RowHoldingNullIsUpdatedNotDoubled) {
  // A NULL value reads as an empty text, just like a missing key. The choice between insert and
  // update must therefore rest on the row being there, not on the value read.
  buildUserDb(QString(kSettingsOnly) + "INSERT INTO Settings VALUES ('SaveAsDir', NULL);");
  clsOptions& o = getOptions();
  EXPECT_EQ(o.DBProperty("SaveAsDir"), "");
  o.setDBProperty("SaveAsDir", "/home/a");
  o.setDBProperty("SaveAsDir", "/home/b");
  EXPECT_EQ(o.DBProperty("SaveAsDir"), "/home/b");
  EXPECT_EQ(query("SELECT Count(*) FROM Settings WHERE Key='SaveAsDir'"), "1");
}

TEST_F(ClsOptionsTest, HardValuesAndKeysRoundTrip) {
  buildUserDb(kSettingsOnly);
  clsOptions& o = getOptions();
  const QString longCyrillic = QString(10000, QChar(u'ж'));
  // Quotes in keys and values must be stored as plain text; unescaped, the first value would end
  // its literal early and the rest would run as SQL.
  const struct {
    QString key;
    QString value;
  } cases[] = {
      {"SaveAsDir", "/home/o'brien/Документи/'; DROP TABLE Settings; --"},
      {"Ключ с 'апостроф'", "стойност"},
      {"TXT_LONG", longCyrillic},
      {"Empty", ""},
  };
  // Everything is written before anything is read, so a write that harmed the table or another row
  // would show.
  for (const auto& c : cases) o.setDBProperty(c.key, c.value);
  for (const auto& c : cases) EXPECT_EQ(o.DBProperty(c.key), c.value) << c.key.toStdString();
  EXPECT_EQ(query("SELECT Count(*) FROM Settings WHERE Key='SaveAsDir'"), "1");
}

TEST_F(ClsOptionsTest, KeysAreCaseSensitive) {
  buildUserDb(QString(kSettingsOnly) + "INSERT INTO Settings VALUES ('OPT_DVView_WidTH', '300');");
  clsOptions& o = getOptions();
  EXPECT_EQ(o.DBProperty("OPT_DVView_WidTH"), "300");
  EXPECT_EQ(o.DBProperty("OPT_DVVIEW_WIDTH"), "");
  // A key differing only in case gets a row of its own and leaves the first one alone.
  o.setDBProperty("OPT_DVVIEW_WIDTH", "5");
  EXPECT_EQ(o.DBProperty("OPT_DVView_WidTH"), "300");
  EXPECT_EQ(o.DBProperty("OPT_DVVIEW_WIDTH"), "5");
}

TEST_F(ClsOptionsTest, DefaultsAddOnlyMissingKeys) {
  buildUserDb(QString(kSettingsOnly) +
              "INSERT INTO Settings VALUES ('FontName', '');"
              "INSERT INTO Settings VALUES ('FontSize', '11');");
  clsOptions& o = getOptions();
  // A present but empty value counts as set, so no default replaces it.
  EXPECT_EQ(o.DBProperty("FontName"), "");
  EXPECT_EQ(o.DBProperty("FontSize"), "11");
  EXPECT_EQ(o.DBProperty("FontCharset"), "204");
  EXPECT_EQ(o.DBProperty("FontBold"), "0");
  EXPECT_EQ(o.DBProperty("AutomaticUpdates"), "0");
  EXPECT_TRUE(o.DBProperty("ListUpdatesPage").endsWith("/start/listupdates.php?luid=[LUID]"));
  EXPECT_TRUE(o.DBProperty("GetUpdatePage").endsWith("/start/getupdate.php?uid=[UID]"));
  EXPECT_FALSE(o.DBProperty("InternetPage").isEmpty());
  // The two rows inserted above plus seven added defaults.
  EXPECT_EQ(query("SELECT Count(*) FROM Settings"), "9");
}

TEST_F(ClsOptionsTest, MissingFileIsRetestedAtEveryRead) {
  clsOptions& o = getOptions();
  EXPECT_EQ(o.UserDB(), nullptr);
  EXPECT_EQ(o.DBProperty("TXT_NAME"), "");
  // The write is dropped without an error, and it must not create the file, since an empty new
  // database would hide that the real one is missing.
  o.setDBProperty("TXT_NAME", "x");
  EXPECT_FALSE(QFile::exists(userDbFile()));
  EXPECT_THROW(o.InsertOpenedDocumentInDB(1, "1", 0), AppError);

  // The same options object finds the file once it appears, with no reset, and adds the default
  // settings then, as the font size shows.
  buildUserDb(QString(kSettingsOnly) + "INSERT INTO Settings VALUES ('TXT_NAME', 'Маровинта');");
  ASSERT_NE(o.UserDB(), nullptr);
  EXPECT_EQ(o.DBProperty("TXT_NAME"), "Маровинта");
  EXPECT_EQ(o.DBProperty("FontSize"), "8");
}

TEST_F(ClsOptionsTest, UnreadableFileOrMissingTableAnswersNothing) {
  const struct {
    const char* name;
    QByteArray content;
    // Chooses how content is used: as SQL to build a database from, or as the raw bytes of the
    // file.
    bool asDatabase;
    bool unreadable;  // the user is told at start and the file is left as it is
  } cases[] = {
      {"not a database",
       QByteArray("this is no database file at all, only some text\n").repeated(40), false, true},
      // The engine takes an empty file for a sound database without tables.
      {"empty file", QByteArray(), false, true},
      {"no Settings table", "CREATE TABLE other (x TEXT);", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the file is replaced, so each case starts with an object that has not seen the
    // previous file.
    resetOptionsForTesting();
    QFile::remove(userDbFile());
    if (c.asDatabase) {
      buildUserDb(QString::fromUtf8(c.content));
    } else {
      QFile f(userDbFile());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    clsOptions& o = getOptions();
    // The database object exists even for a file that is no database; a null answer stands for a
    // missing file.
    ASSERT_NE(o.UserDB(), nullptr);
    EXPECT_EQ(o.DBProperty("FontName"), "");
    o.setDBProperty("FontName", "Arial");
    EXPECT_EQ(o.DBProperty("FontName"), "");
    EXPECT_THROW(o.InsertOpenedDocumentInDB(1, "1", 0), AppError);
    EXPECT_EQ(o.userDBUnreadable(), c.unreadable);
    if (!c.asDatabase) {
      QFile f(userDbFile());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // Neither adding defaults nor the attempted writes may alter a single byte of the unreadable
      // file.
      EXPECT_EQ(f.readAll(), c.content);
    }
  }
}

TEST_F(ClsOptionsTest, HistoryKeepsOneRowPerDocumentOpenerAndDay) {
  buildUserDb(QString(kSettingsOnly) +
              "CREATE TABLE od (id INTEGER PRIMARY KEY, pid NOT NULL, dvi NOT NULL, tp NOT NULL, "
              "dt NOT NULL);"
              "INSERT INTO od VALUES (7, 0, 55, '1', 'bwo6d');");
  clsOptions& o = getOptions();
  // Row 7 has the same document, type and parent but an older date, so a new row 8 is made.
  // Repeating the call on the same day answers 8 again. A parent of 8 instead of 0 gives row 9,
  // and type 5 gives row 10, four rows in all.
  const qint32 first = o.InsertOpenedDocumentInDB(55, "1", 0);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(o.InsertOpenedDocumentInDB(55, "1", 0), first);
  const qint32 fromWindow = o.InsertOpenedDocumentInDB(55, "1", first);
  EXPECT_EQ(fromWindow, 9);
  EXPECT_EQ(o.InsertOpenedDocumentInDB(55, "5", 0), 10);
  const QString today = encodeDate(QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(query("SELECT dt FROM od WHERE id=9"), today);
  EXPECT_EQ(query("SELECT pid FROM od WHERE id=9"), "8");
  EXPECT_EQ(query("SELECT Count(*) FROM od"), "4");
}

TEST_F(ClsOptionsTest, FailedHistoryInsertRaisesInsteadOfAnsweringAnotherRow) {
  buildUserDb(
      QString(kSettingsOnly) +
      "CREATE TABLE od (id INTEGER PRIMARY KEY, pid NOT NULL, dvi NOT NULL, tp NOT NULL, "
      "dt NOT NULL);"
      "INSERT INTO od VALUES (40, 0, 3, '1', 'bwo6d');"
      "CREATE TRIGGER od_refuse BEFORE INSERT ON od BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // The trigger refuses the insert while row 40 is already there, so an answer taken from the
  // newest row would wrongly be 40. The call must raise instead.
  EXPECT_THROW(getOptions().InsertOpenedDocumentInDB(12, "1", 0), AppError);
  EXPECT_EQ(query("SELECT Count(*) FROM od"), "1");
}

TEST_F(ClsOptionsTest, DocumentDatabaseIsOpenedOnceWithItsBasePath) {
  // Set before DB() is first called, so that the object opens the same database that is built
  // here.
  gDBPath = getAppPath("DB\\MrvDb.db");
  QString error;
  ASSERT_TRUE(
      mrv::fixture::buildDocumentDatabase(gDBPath, {"INSERT INTO dt (id) VALUES (5);"}, &error))
      << error.toStdString();
  cDBMul& db = getOptions().DB();
  EXPECT_EQ(&getOptions().DB(), &db);
  EXPECT_EQ(db.GetSingleValue("SELECT Count(*) FROM dt").toString(), "1");
}

// Keeps the font values in plain fields. They start out different from the values stored by the
// test, apart from the size in some cases, so a setting that is not carried over is noticed.
class FakeFont : public FontSettings {
 public:
  QString FontName() const override { return name; }
  void setFontName(const QString& v) override { name = v; }
  qint16 FontSize() const override { return size; }
  void setFontSize(qint16 v) override { size = v; }
  qint16 FontCharset() const override { return charset; }
  void setFontCharset(qint16 v) override { charset = v; }
  bool FontBold() const override { return bold; }
  void setFontBold(bool v) override { bold = v; }
  bool FontItalic() const override { return italic; }
  void setFontItalic(bool v) override { italic = v; }
  // Builds nothing and only counts, so the test can see that the font is rebuilt exactly once per
  // read.
  void CreateLogFont(bool) override { ++built; }

  QString name = "";
  qint16 size = 10;
  qint16 charset = 1;
  bool bold = false;
  bool italic = true;
  int built = 0;
};

TEST_F(ClsOptionsTest, FontSettingsAreReadOrStoredFromTheFont) {
  const struct {
    const char* size;
    // 10.5 gives 10, not 11, so halves go to the even number. Text after the number is ignored,
    // and 99999 does not fit a qint16, so the font keeps its starting 10.
    qint16 expected;
  } sizes[] = {{"9.5", 10}, {"10.5", 10}, {"12pt", 12}, {"99999", 10}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.size);
    resetOptionsForTesting();
    buildUserDb(QString(kSettingsOnly) +
                "INSERT INTO Settings VALUES ('FontName', 'DejaVu Sans');"
                "INSERT INTO Settings VALUES ('FontSize', '" +
                c.size +
                "');"
                "INSERT INTO Settings VALUES ('FontBold', '1');"
                "INSERT INTO Settings VALUES ('FontItalic', '0');"
                "INSERT INTO Settings VALUES ('FontCharset', '');");
    FakeFont font;
    readFontOptions(font);
    EXPECT_EQ(font.name, "DejaVu Sans");
    EXPECT_EQ(font.size, c.expected);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    // The stored charset is empty, so the value travels the other way: the font keeps its own 1,
    // and that 1 is written to the settings.
    EXPECT_EQ(font.charset, 1);
    EXPECT_EQ(getOptions().DBProperty("FontCharset"), "1");
    EXPECT_EQ(font.built, 1);
  }

  resetOptionsForTesting();
  QFile::remove(userDbFile());
  // Without a user database the font keeps all its own values, yet it is still built once.
  FakeFont untouched;
  readFontOptions(untouched);
  EXPECT_EQ(untouched.name, "");
  EXPECT_EQ(untouched.size, 10);
  EXPECT_TRUE(untouched.italic);
  EXPECT_EQ(untouched.built, 1);
}

}  // namespace
