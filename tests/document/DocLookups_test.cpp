// The document look-ups, found and missing, with and without a past date.
#include "DocTestDb.h"
#include "modDocLookups.h"

namespace {

// The rows form one string, so they go into the first of the database's files. Document 1 has
// versions 1, 2 and 3 with rising order numbers and dates, document 2 has no version row, and
// version 7 points to document 55, which does not exist. The number 40000 does not fit a signed
// 16-bit integer, so a look-up that narrowed its result would fail here.
QStringList lookupSql() {
  return {
      QStringLiteral("INSERT INTO dt VALUES (1, 1, 'Закон <А> & Б', 'под', 'ЗА', 'bxqx6', 3, 1);"
                     "INSERT INTO dt VALUES (2, 5, 'Решение', '', '', 'c16gc', 9, 2);"
                     "INSERT INTO dt VALUES (3, 1, 'Голям', '', 'ГЗ', 'c0000', 40000, 1);"
                     "INSERT INTO dt VALUES (4, 1, 'Бъдещ', '', '', 'c9000', 8, 1);"
                     "INSERT INTO dv VALUES (1, 1, 10, 'bxqx6', '');"
                     "INSERT INTO dv VALUES (2, 1, 11, 'c0000', '');"
                     "INSERT INTO dv VALUES (3, 1, 12, 'c5000', '');"
                     "INSERT INTO dv VALUES (7, 55, 1, 'bxqx6', '');"
                     "INSERT INTO dv VALUES (8, 4, 1, 'c9000', '');"
                     "INSERT INTO dv VALUES (40000, 3, 1, 'c0000', '');")};
}

class DocLookups : public ::testing::Test {
 protected:
  MainFormScope main;
  DocDb fx{lookupSql()};
};

}  // namespace

TEST_F(DocLookups, OneValueQuestions) {
  cDBMul& db = fx.db;
  EXPECT_EQ(GetDocTitleByid(1, db), "Закон <А> & Б");
  EXPECT_EQ(GetDocTitleByid(99, db), "");
  EXPECT_EQ(GetDocSubTitleByid(1, db), "под");
  EXPECT_EQ(GetDocAbrByid(1, db), "ЗА");
  EXPECT_EQ(GetDocAbrByid(99, db), "");
  EXPECT_EQ(GetDocType("2", db), "5");
  EXPECT_EQ(GetDocType("99", db), "");
  EXPECT_EQ(GetDocType("1 OR 1=1", db), "");  // not a whole number: no query
  EXPECT_EQ(getDocDateByTitleid(2, db), "c16gc");
  EXPECT_EQ(getDocDateByTitleid(99, db), "0000-00-00");
  EXPECT_EQ(GetDocTitidByVerid(2, db), "1");
  // A version with no row of its own gives "-1", while a version whose document is gone gives
  // empty text, so a caller can tell the two apart.
  EXPECT_EQ(GetDocTitidByVerid(99, db), "-1");
  EXPECT_EQ(GetDocTitidByVerid(7, db), "");  // its document row is missing
  EXPECT_EQ(GetDocTitleByVerid(2, db), "Закон <А> & Б");
  EXPECT_EQ(GetDocTitleByVerid(99, db), "");
}

TEST_F(DocLookups, VersionToOpen) {
  cDBMul& db = fx.db;
  // Without a past date, an id that has no versions comes back unchanged (2 and 99); with one, the
  // answer is -1. For document 1 the condition vtd<='c1000' drops the version dated 'c5000' and
  // leaves 'bxqx6' and 'c0000', so the later of these, version 2, is opened.
  struct Case {
    bool pastDate;
    qint32 id;
    qint32 expected;
  } cases[] = {
      {false, 1, 3}, {false, 2, 2}, {false, 3, 40000}, {false, 99, 99},
      {true, 1, 2},  {true, 4, -1}, {true, 2, -1},     {true, 3, 40000},
  };
  for (const Case& c : cases) {
    main.form.bIsSetDate = c.pastDate;
    main.form.sLawDateWhere = c.pastDate ? " AND vtd<='c1000'" : "";
    EXPECT_EQ(GetDocLastVeridByTitid(c.id, db), c.expected) << c.pastDate << " " << c.id;
  }
}
