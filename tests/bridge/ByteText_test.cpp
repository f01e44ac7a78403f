// Single-byte text: the databases hold windows-1251 bytes, so the text functions count bytes, LIKE
// folds with the windows-1251 table, and '=', GLOB, ORDER BY, upper and lower do not fold Cyrillic.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "BridgeTestUtil.h"
#include "cp1251_table.h"

using namespace bridgetest;

namespace {

struct ValueCase {
  const char* expr;
  Cell expected;
};

// Failure messages and test names show the SQL, not the bytes of the case.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.expr; }

class ByteText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ByteText, Evaluates) {
  MemDb m;
  std::string sql = std::string("select ") + GetParam().expr;
  Rows r = rows(m.db, sql);
  ASSERT_EQ(r.size(), 1u) << sql;
  EXPECT_EQ(r[0][0], GetParam().expected) << sql;
}

const ValueCase kValues[] = {
    // length and substr count bytes, one byte per character.
    {"length('Закон')", "5"},
    {"length('')", "0"},
    {"length(NULL)", std::nullopt},
    {"length(12.5)", "4"},
    {"substr('Закон', 2, 3)", "ако"},
    {"substr('Закон', 2)", "акон"},
    {"substr('Закон', -2)", "он"},
    {"substr('Закон', -2, 1)", "о"},
    {"substr('Закон', 0, 2)", "З"},
    {"substr('Закон', 3, -2)", "За"},
    {"substr('Закон', 10)", ""},
    {"substr('Закон', -10, 7)", "За"},
    {"substr('Закон', 2, NULL)", std::nullopt},
    {"substr(NULL, 1)", std::nullopt},
    // LIKE folds Latin and Cyrillic capitals; '%' any run, '_' one byte.
    {"'ABC' LIKE 'abc'", "1"},
    {"'ЗАКОН' LIKE 'закон'", "1"},
    {"'Закон за данъците' LIKE '%ЗАКОН%'", "1"},
    {"'Ёж' LIKE 'ёЖ'", "1"},
    {"'Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є Ї І Ѕ' LIKE 'ђ ѓ љ њ ќ ћ џ ў ј ґ є ї і ѕ'", "1"},
    {"'Ё' LIKE 'е'", "0"},
    {"'Я' LIKE '_'", "1"},
    {"'Ях' LIKE '_'", "0"},
    {"'ЯхЪ' LIKE 'я%ъ'", "1"},
    {"'закон' LIKE 'зак'", "0"},
    {"'' LIKE '%'", "1"},
    {"'a_b' LIKE 'a\\_b' ESCAPE '\\'", "1"},
    {"'axb' LIKE 'a\\_b' ESCAPE '\\'", "0"},
    {"'5%' LIKE '_!%' ESCAPE '!'", "1"},
    {"NULL LIKE 'a'", std::nullopt},
    {"CAST(x'98' AS TEXT) LIKE '?'", "1"},
    {"'?' LIKE CAST(x'98' AS TEXT)", "1"},
    // No folding of Cyrillic anywhere else.
    {"'ЗАКОН' = 'закон'", "0"},
    {"'abc' = 'ABC'", "0"},
    {"upper('абв')", "абв"},
    {"upper('abc абв')", "ABC абв"},
    {"lower('ЗАКОН Law')", "ЗАКОН law"},
    {"'Закон' GLOB 'З*'", "1"},
    {"'Закон' GLOB 'з*'", "0"},
    {"'Закон' GLOB '?ак?"
     "?'",
     "1"},
    {"'Закон' GLOB '?ак?'", "0"},
    {"'Закон' GLOB '[А-Я]*'", "1"},
    {"'закон' GLOB '[А-Я]*'", "0"},
    {"'закон' GLOB '[^А-Я]*'", "1"},
    {"'a]' GLOB '[]]*'", "0"},
    {"']a' GLOB '[]]*'", "1"},
    {"'abc' GLOB '[abc'", "0"},
    {"'a*c' GLOB 'a[*]c'", "1"},
    // ORDER BY, DISTINCT and GROUP BY compare bytes.
    {"group_concat(v, ',') from (select v from (select 'б' v union all select 'А' union all "
     "select 'а' union all select 'Z' union all select 'я' union all select 'Ё') order by v)",
     "Z,Ё,А,а,б,я"},
    {"count(distinct v) from (select 'А' v union all select 'а' union all select 'а')", "2"},
    {"count(*) from (select v from (select 'Я' v union all select 'я') group by v)", "2"},
};

INSTANTIATE_TEST_SUITE_P(Bridge, ByteText, ::testing::ValuesIn(kValues));

// Every pair of bytes that LIKE takes as equal is exactly a pair of the folding table.
TEST(ByteTextLike, FoldsWithTheWindows1251TableOnly) {
  MemDb m;
  std::string hex;
  const char* digits = "0123456789ABCDEF";
  for (int b = 1; b < 256; ++b) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  rows(m.db, "CREATE TABLE b(c TEXT)");
  rows(m.db,
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 255) "
       "INSERT INTO b SELECT CAST(substr(x'" +
           hex + "', i, 1) AS TEXT) FROM n");
  ASSERT_EQ(rows(m.db, "select count(*) from b where length(c) = 1"), (Rows{{"255"}}));

  auto fold = [](int b) {
    static const int odd[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                 {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                                 {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
                                 {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return b + 0x20;
    if (b == 0x98) return 0x3F;
    for (const auto& p : odd)
      if (p[0] == b) return p[1];
    return b;
  };
  std::set<std::pair<std::string, std::string>> expected;
  for (int x = 1; x < 256; ++x)
    for (int y = 1; y < 256; ++y)
      if (x != y && x != '%' && x != '_' && fold(x) == fold(y)) {
        char buf[8];
        snprintf(buf, sizeof buf, "%02X", x);
        std::string hx = buf;
        snprintf(buf, sizeof buf, "%02X", y);
        expected.insert({hx, buf});
      }
  std::set<std::pair<std::string, std::string>> actual;
  for (const auto& row : rows(m.db,
                              "select hex(p.c), hex(t.c) from b p, b t "
                              "where t.c LIKE p.c and p.c <> t.c and p.c not in ('%', '_')"))
    actual.insert({*row[0], *row[1]});
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(expected.size(), 2u * (26 + 32 + 15 + 1));
}

}  // namespace
