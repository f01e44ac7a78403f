// The word split, the word difference against the plain full table, its limits, and the order
// of two element labels.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <ostream>
#include <vector>

#include "QStringPrinter.h"
#include "cWordDiff.h"

// Checks the word split, the word difference and the label order of cWordDiff against fixed
// tables, and the difference also against a slow reference kept here. plainDiff builds a full
// table and walks it, so random pairs can be compared record by record with diffWords. Texts too
// large for that table are checked by record counts, a few chosen records and the exact flag.
// PrintTo stays in the global namespace, where cWordDiff lives, because GoogleTest finds it by
// argument-dependent lookup when it prints a mismatch.
inline void PrintTo(const cWordDiff::Record& r, std::ostream* os) {
  *os << '(' << r.op.toStdString() << ' ' << r.left.toStdString() << ' ' << r.right.toStdString()
      << ')';
}

namespace {

using R = cWordDiff::Record;
using Records = cWordDiff::Records;

// The expected records of the tables below; a "-" in the left or right field fills the side that
// has no word.
R eq(const char* w) { return {"=", w, w}; }
R del(const char* w) { return {"-", w, "-"}; }
R add(const char* w) { return {"+", "-", w}; }

// The difference exactly as the plain algorithm states it: a full table of ints and its walk.
Records plainDiff(const QString& left, const QString& right) {
  const QStringList a = cWordDiff::MySplit(left, cWordDiff::delimiters());
  const QStringList b = cWordDiff::MySplit(right, cWordDiff::delimiters());
  // Both are last indexes, not counts: an empty text gives -1, so the loops below are skipped.
  const qsizetype n = a.size() - 1, m = b.size() - 1;
  // T[i][j] is the length of the longest common word sequence of a from i and b from j. The extra
  // row and column stay zero, so T[i + 1][j + 1] is valid at the last words.
  std::vector<std::vector<int>> T(size_t(n + 2), std::vector<int>(size_t(m + 2), 0));
  for (qsizetype i = n; i >= 0; --i)
    for (qsizetype j = m; j >= 0; --j)
      T[i][j] = a[i] == b[j] ? T[i + 1][j + 1] + 1 : cWordDiff::maxOf(T[i + 1][j], T[i][j + 1]);
  Records out;
  qsizetype i = 0, k = 0;
  while (i <= n) {
    // The right text is used up, so the remaining left words are all removals. It must be tested
    // before b[k] is read.
    if (k > m) {
      for (; i <= n; ++i) out.append({"-", a[i], "-"});
      break;
    }
    if (a[i] == b[k]) {
      out.append({"=", a[i], b[k]});
      ++i;
      ++k;
    } else if (T[i + 1][k] >= T[i][k + 1]) {
      // A tie removes first. For "x y" against "y x" both neighbours hold 1, so x is removed, y
      // matches and x is added last.
      out.append({"-", a[i], "-"});
      ++i;
    } else {
      out.append({"+", "-", b[k]});
      ++k;
    }
  }
  for (; k <= m; ++k) out.append({"+", "-", b[k]});
  return out;
}

TEST(MySplit, WordsBetweenDelimiters) {
  struct Case {
    QString text, delimiters;
    QStringList words;
  };
  // Runs of delimiters, and those at either end, give no empty words, and an empty delimiter set
  // leaves the text whole. The long case shows that the full stop, brackets, tab and carriage
  // return stay inside words, while the line feed splits.
  const Case cases[] = {
      {"", cWordDiff::delimiters(), {}},
      {" ,;  ;,", cWordDiff::delimiters(), {}},
      {"a,,b", ",", {"a", "b"}},
      {"ab cd", " ", {"ab", "cd"}},
      {"a b", "", {"a b"}},
      {"Чл. 5 (1) ал.\tx\r\ny!?z",
       cWordDiff::delimiters(),
       {"Чл.", "5", "(1)", "ал.\tx\r", "y", "z"}},
      {",a", ",", {"a"}},
      {"a,", ",", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(cWordDiff::MySplit(c.text, c.delimiters), c.words);
  }
}

TEST(DiffWords, EdgeCasesGiveTheirRecords) {
  struct Case {
    QString left, right;
    Records records;
  };
  // Words compare exactly, so "Y" and "y" differ, as do "a." and "a", while commas and exclamation
  // marks vanish in the split.
  const Case cases[] = {
      {"", "", {}},
      {"p q", "p r", {eq("p"), del("q"), add("r")}},
      {"b", "a b", {add("a"), eq("b")}},
      {"x, y!", "x y", {eq("x"), eq("y")}},
      {"Y", "y", {del("Y"), add("y")}},
      {"a.", "a", {del("a."), add("a")}},
      {"a b", "", {del("a"), del("b")}},
      {"", "a b", {add("a"), add("b")}},
      // At equal lengths the removal comes first.
      {"x y", "y x", {del("x"), eq("y"), add("x")}},
      {"a c", "c a c", {add("c"), eq("a"), eq("c")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.left + " | " + c.right).toStdString());
    // Starts false, so the check below proves that the call itself set it.
    bool exact = false;
    EXPECT_EQ(cWordDiff::diffWords(c.left, c.right, &exact), c.records);
    EXPECT_TRUE(exact);
  }
}

TEST(DiffWords, RandomPairsMatchThePlainTable) {
  // The fixed seed gives the same pairs on each run, so the traced pair number is enough to find a
  // failure again.
  QRandomGenerator rng(20261226);
  const QStringList vocabulary = {"чл.", "ал.", "1", "2", "се", "и", "закон", "срок", "x", "y"};
  const auto text = [&](int words) {
    QStringList out;
    for (int w = 0; w < words; ++w) out << vocabulary[rng.bounded(int(vocabulary.size()))];
    return out.join(rng.bounded(4) == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
  };
  for (int pair = 0; pair < 300; ++pair) {
    // Sizes across the 64-bit word boundaries of the bit rows, up to 300 words.
    const int n = rng.bounded(pair % 3 == 0 ? 300 : 70);
    const int m = rng.bounded(pair % 3 == 0 ? 300 : 70);
    QString left = text(n);
    // Even pairs share a long beginning: the right text is the left one plus 0 to 4 words. Each
    // seventh pair shares a long end instead, after three new words.
    QString right = pair % 2 ? text(m) : left + QLatin1Char(' ') + text(m % 5);
    if (pair % 7 == 0) right = text(3) + QLatin1Char(' ') + left;
    SCOPED_TRACE(pair);
    ASSERT_EQ(cWordDiff::diffWords(left, right), plainDiff(left, right));
  }
}

TEST(DiffWords, LargeTextsStayExactWithinTheLimitsAndFallBackBeyond) {
  // 15,000 words against a reworded copy: within the limits, so the exact difference.
  QStringList words;
  for (int i = 0; i < 15000; ++i) words << QStringLiteral("д%1").arg(i % 977);
  QStringList reworded = words;
  // Positions 7, 57 and so on to 14957 change, which is 300 words. The new word occurs nowhere in
  // the original, so each change costs one removal and one addition.
  for (int i = 7; i < reworded.size(); i += 50) reworded[i] = QStringLiteral("нова");
  bool exact = false;
  const Records big = cWordDiff::diffWords(words.join(' '), reworded.join(' '), &exact);
  EXPECT_TRUE(exact);
  qsizetype same = 0, removed = 0;
  for (const R& r : big) {
    same += r.op == "=";
    removed += r.op == "-";
  }
  EXPECT_EQ(same, 15000 - 300);
  EXPECT_EQ(removed, 300);

  // More records than the list holds: every left word removed, then every right word added.
  QStringList left, right;
  for (int i = 0; i < 16000; ++i) {
    left << QStringLiteral("l%1").arg(i);
    right << QStringLiteral("r%1").arg(i);
  }
  const Records beyond = cWordDiff::diffWords(left.join(' '), right.join(' '), &exact);
  EXPECT_FALSE(exact);
  ASSERT_EQ(beyond.size(), 32000);
  EXPECT_EQ(beyond.first(), R({"-", "l0", "-"}));
  // The 16000 removals fill indexes 0 to 15999, so the additions start at 16000.
  EXPECT_EQ(beyond[15999], R({"-", "l15999", "-"}));
  EXPECT_EQ(beyond[16000], R({"+", "-", "r0"}));

  // One text alone over the limit: nothing is tried.
  const Records one = cWordDiff::diffWords(QStringLiteral("a ").repeated(30002), "a", &exact);
  EXPECT_FALSE(exact);
  // 30002 removals and one addition: the "a" that both texts share is not matched. An exact result
  // would have 30002 records.
  EXPECT_EQ(one.size(), 30003);
  // A long common beginning is no table: exact.
  const QString common = QStringLiteral("w ").repeated(29990);
  // 29990 equal words, one removal and one addition make 29992.
  EXPECT_EQ(cWordDiff::diffWords(common + "a", common + "b", &exact).size(), 29992);
  EXPECT_TRUE(exact);
}

TEST(CompareTids, OrderByTheNumberInTheLabel) {
  struct Case {
    QString left, right;
    qint16 result;
  };
  // Numbers compare by value, so 9 comes before 10, and letters or decimals after the number are
  // ignored. The result is 3 when equal numbers differ in a leading zero or in spacing, and 1 when
  // one of two different labels has no number after a space.
  const Case cases[] = {
      {"A 5", "A 12", -1},         {"A 12", "A 5", 1}, {"A 5", "A 5", 0},
      {"A 5a", "A 5b", 0},         {"A 5", "A 5a", 0}, {"A 5.1", "A 5.2", 0},
      {"A 05", "A 5", 3},          {"A", "B", 1},      {"top", "A 1", 1},
      {"A  5", "A 5", 3},          {"A .5", "A 1", 1}, {"Чл. 9", "Чл. 10", -1},
      {"A 99999999999", "A 1", 1}, {"A 1", "B", 1},    {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.left + " | " + c.right).toStdString());
    EXPECT_EQ(cWordDiff::compareTids(c.left, c.right), c.result);
  }
  EXPECT_EQ(cWordDiff::maxOf(-3, 2), 2);
  EXPECT_EQ(cWordDiff::maxOf(7, 7), 7);
}

}  // namespace
