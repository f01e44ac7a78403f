// Results built from the bridge's array: rows and cells by position and by column name, NULL
// against the empty text, duplicate column names, order and text conversion.
#include "cRecordSet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AppError.h"
#include "TestDb.h"

// Runs SQL through a cDB on a fresh temporary database and checks the result that comes back: a
// set of rows whose cells are reached by position, counted from 1, or by column name in any case.
// SetUp fills table t first, so each test starts from two rows: id 1 with NULL in nb, and id 2
// with an empty text in tt. The tests then query those rows, add their own, or change and drop the
// table to show that copied rows and cells no longer depend on it.
class RecordSet : public ::testing::Test {
 protected:
  void SetUp() override {
    db.OpenDB(dir.path() + "/UserDb.db");
    ASSERT_NE(db.DB_Handle, nullptr);
    ASSERT_TRUE(
        db.ExecNonQuery("CREATE TABLE t (id INTEGER, tt TEXT, nb TEXT);"
                        "INSERT INTO t VALUES (1, 'Закон за счетоводството', NULL);"
                        "INSERT INTO t VALUES (2, '', 'бел.');"));
  }
  // Declared before db, so db is destroyed first and the folder holding its file goes last.
  QTemporaryDir dir;
  cDB db;
};

TEST_F(RecordSet, NoRowsMeansNoRowsAndNoColumns) {
  // The UPDATE matches no row and yields no result set, yet ExecQuery still answers a value:
  // has_value tells that the statement ran, not that it found rows.
  for (const char* sql : {"SELECT id, tt FROM t WHERE id > 5", "UPDATE t SET nb = nb WHERE 0"}) {
    auto rs = db.ExecQuery(sql);
    ASSERT_TRUE(rs.has_value()) << sql;
    EXPECT_EQ(rs->Rows().Count(), 0);
    EXPECT_EQ(rs->Columns().Count(), 0);
    // The body must not run at all; walking the empty result would report a failure for each row
    // it met.
    for (const cDBRow& row : rs->Rows()) ADD_FAILURE() << row.Items().Count();
  }
}

TEST_F(RecordSet, CellByNameAnyCaseAndByPosition) {
  auto rs = db.ExecQuery("SELECT id, tt FROM t ORDER BY id");
  ASSERT_TRUE(rs.has_value());
  ASSERT_EQ(rs->Rows().Count(), 2);
  ASSERT_EQ(rs->Columns().Count(), 2);
  EXPECT_EQ(rs->Columns().Item(2).ColumnName(), "tt");
  // A reference, not a copy: the setValue further down writes into the result itself, and fetching
  // row 2 again shows the new text.
  Items& cells = rs->Rows().Item(2).Items();
  // Addresses are compared, so both lookups must lead to one and the same cell, not to two equal
  // ones.
  EXPECT_EQ(&cells.Item("tt"), &cells.Item(2));
  EXPECT_EQ(&cells.Item("TT"), &cells.Item(2));
  EXPECT_EQ(rs->Rows().Item(1).Items().Item("Id").text(), "1");
  EXPECT_EQ(rs->Rows().Item(1).Items().Item("tt").text(), "Закон за счетоводството");

  // Positions run from 1 to Count, so with two rows both 3 and 0 raise. The column nb exists in
  // the table but was not selected, so asking for it by name raises as well.
  EXPECT_THROW(rs->Rows().Item(3), AppError);
  EXPECT_THROW(rs->Rows().Item(0), AppError);
  EXPECT_THROW(cells.Item("nb"), AppError);
  EXPECT_THROW(cells.Item(3), AppError);

  cells.Item("tt").setValue(QString("променен"));
  EXPECT_EQ(rs->Rows().Item(2).Items().Item(2).text(), "променен");
}

TEST_F(RecordSet, NullIsTheEmptyVariantAndDiffersFromEmptyText) {
  auto rs = db.ExecQuery("SELECT tt, nb FROM t ORDER BY id");
  ASSERT_TRUE(rs.has_value());
  const cDBItem& null = rs->Rows().Item(1).Items().Item("nb");
  const cDBItem& empty = rs->Rows().Item(2).Items().Item("tt");
  EXPECT_TRUE(null.isNull());
  EXPECT_FALSE(null.Value().isValid());
  EXPECT_EQ(null.text(), "");
  // The empty variant converts to 0 and to an empty text, so only isNull or isValid can tell NULL
  // from a stored zero or empty text.
  EXPECT_EQ(null.Value().toInt(), 0);
  EXPECT_FALSE(empty.isNull());
  EXPECT_TRUE(empty.Value().isValid());
  EXPECT_EQ(empty.Value().toString(), "");
}

TEST_F(RecordSet, SameColumnNameTwiceRaisesKeyInUse) {
  // Column names are keyed without regard to case, so tt with TT and the aliases a with A clash
  // just as id with id does.
  for (const char* sql :
       {"SELECT id, id FROM t", "SELECT tt, TT FROM t", "SELECT id AS a, tt AS A FROM t"}) {
    try {
      db.ExecQuery(sql);
      ADD_FAILURE() << "no error for " << sql;
    } catch (const AppError& e) {
      EXPECT_TRUE(e.message().contains("вече се използва")) << e.message().toStdString();
    }
  }
  // The engine accepted these statements; the clash arises while the result is built, so it leaves
  // no database error behind.
  EXPECT_TRUE(db.LastDBError().isEmpty());
  // Without rows there is nothing to key, so nothing fails.
  auto none = db.ExecQuery("SELECT id, id FROM t WHERE 0");
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->Rows().Count(), 0);
}

TEST_F(RecordSet, RowsComeInTheOrderOfTheQuery) {
  // The rows now lie in the order 1, 2, 3, 0, so the expected 3, 2, 1, 0 is neither the insertion
  // order nor its reverse.
  db.ExecNonQuery("INSERT INTO t VALUES (3, 'в', NULL); INSERT INTO t VALUES (0, 'г', NULL);");
  auto rs = db.ExecQuery("SELECT id FROM t ORDER BY id DESC");
  ASSERT_TRUE(rs.has_value());
  QStringList ids;
  for (const cDBRow& row : rs->Rows()) ids << row.Items().Item(1).text();
  EXPECT_EQ(ids, QStringList({"3", "2", "1", "0"}));
}

TEST_F(RecordSet, TextCrossesAsWindows1251) {
  // The ruble sign has no windows-1251 byte: it reaches the engine as '?'.
  ASSERT_TRUE(
      db.ExecNonQuery(QString::fromUtf8("INSERT INTO t VALUES (9, 'Цена 5 ₽ €', NULL)")));
  // The euro sign survives because windows-1251 has a byte for it.
  EXPECT_EQ(db.GetSingleValue("SELECT tt FROM t WHERE id = 9").toString(),
            QString::fromUtf8("Цена 5 ? €"));
  // The upper-case pattern finds the mixed-case title of row 1, so LIKE ignores case for Cyrillic
  // letters too.
  EXPECT_EQ(db.GetSingleValue(QString::fromUtf8("SELECT count(*) FROM t WHERE tt LIKE '%ЗАКОН%'"))
                .toString(),
            "1");
}

TEST_F(RecordSet, KeptRowOutlivesItsResult) {
  // Declared outside the block so that the copied row is still there once rs is destroyed at the
  // end of it.
  std::optional<cDBRow> row;
  {
    auto rs = db.ExecQuery("SELECT id, tt FROM t WHERE id = 1");
    ASSERT_TRUE(rs.has_value());
    row = rs->Rows().Item(1);
  }
  EXPECT_EQ(row->Items().Item("tt").text(), "Закон за счетоводството");
}

TEST_F(RecordSet, CellsOutliveTheStatementAndReadAlikeAfterLaterQueries) {
  ASSERT_TRUE(db.ExecNonQuery("INSERT INTO t VALUES (3, 'Държавен вестник', 'бр. 5')"));
  // Copies are taken at each level, single cells, a whole cell collection and whole rows, because
  // each must hold its data without the result.
  std::optional<cDBItem> title, nothing, empty;
  std::optional<Items> third;
  QList<cDBRow> kept;
  {
    auto rs = db.ExecQuery("SELECT id, tt, nb FROM t ORDER BY id");
    ASSERT_TRUE(rs.has_value());
    ASSERT_EQ(rs->Rows().Count(), 3);
    title = rs->Rows().Item(1).Items().Item("tt");
    nothing = rs->Rows().Item(1).Items().Item("nb");
    empty = rs->Rows().Item(2).Items().Item("tt");
    third = rs->Rows().Item(3).Items();
    for (const cDBRow& row : rs->Rows()) kept << row;
  }
  // Later statements on the same connection change and drop what the result was read from.
  ASSERT_TRUE(db.ExecNonQuery("UPDATE t SET tt = 'друго', nb = 'x'"));
  auto later = db.ExecQuery("SELECT tt, nb FROM t ORDER BY id");
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->Rows().Item(1).Items().Item("tt").text(), "друго");
  ASSERT_TRUE(db.ExecNonQuery("DROP TABLE t"));
  // The second result is released too, so the checks below can rest only on the copies.
  later.reset();

  EXPECT_EQ(title->text(), "Закон за счетоводството");
  EXPECT_EQ(title->Value().toString(), "Закон за счетоводството");
  EXPECT_TRUE(nothing->isNull());
  EXPECT_FALSE(nothing->Value().isValid());
  EXPECT_FALSE(empty->isNull());
  EXPECT_TRUE(empty->Value().isValid());
  EXPECT_EQ(third->Item("TT").text(), "Държавен вестник");
  EXPECT_EQ(third->Item(3).text(), "бр. 5");
  QStringList ids;
  for (const cDBRow& row : kept) ids << row.Items().Item("id").text();
  EXPECT_EQ(ids, QStringList({"1", "2", "3"}));

  // A kept row changed by its holder changes only its own copy.
  cDBRow copy = kept[2];
  copy.Items().Item("tt").setValue(QString("променен"));
  // Storing an invalid variant turns the cell back into NULL.
  copy.Items().Item("nb").setValue(QVariant());
  EXPECT_EQ(copy.Items().Item("tt").text(), "променен");
  EXPECT_TRUE(copy.Items().Item("nb").isNull());
  EXPECT_EQ(kept[2].Items().Item("tt").text(), "Държавен вестник");
  EXPECT_EQ(kept[2].Items().Item("nb").text(), "бр. 5");
}

TEST_F(RecordSet, CellBytesReadAsWindows1251) {
  // Bytes put in past the program's own conversion, so only the reading side is tested.
  const struct {
    // Two hex digits per stored byte: C0FF is the bytes C0 and FF, read as А and я. Byte 98 has no
    // character in windows-1251 and reads as U+FFFD.
    const char* hex;
    const char16_t* text;
  } cases[] = {
      {"C0FF", u"Ая"},   {"A8B8", u"Ёё"},          {"B9", u"№"}, {"88", u"€"},
      {"98", u"\uFFFD"}, {"AB5A415BBB", u"«ZA[»"}, {"20", u" "},
  };
  ASSERT_TRUE(db.ExecNonQuery(QString("CREATE TABLE raw (k INTEGER, v TEXT)")));
  // Serves as key while inserting, so it ends as the number of cases and gives the expected row
  // count; it is then reset to walk the rows in step with the cases.
  int k = 0;
  for (const auto& c : cases)
    ASSERT_TRUE(db.ExecNonQuery(
        QString("INSERT INTO raw VALUES (%1, CAST(X'%2' AS TEXT))").arg(++k).arg(c.hex)));
  auto rs = db.ExecQuery("SELECT v FROM raw ORDER BY k");
  ASSERT_TRUE(rs.has_value());
  ASSERT_EQ(rs->Rows().Count(), k);
  k = 0;
  for (const auto& c : cases) {
    const cDBItem& cell = rs->Rows().Item(++k).Items().Item("v");
    const QString expected = QString::fromUtf16(c.text);
    EXPECT_EQ(cell.text(), expected) << c.hex;
    EXPECT_EQ(cell.Value().toString(), expected) << c.hex;
  }
}
