// The shipped sample document database: it builds, and it holds what the document pages,
// lists, calendar and calculators read, with consistent ids, labels and date codes.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "DbReader.h"
#include "Fixture.h"

using namespace mrv::fixture;

namespace {

// Builds the six sample document files once for the whole group of tests, then queries them for
// broken references between tables and files. File 0 holds the documents, versions and links, and
// a document's tid is the number of the file with its text, so many checks read a row in file 0
// and then open another file. The tests share the built files and only read them. Dates are stored
// as base-36 codes, which fromCode turns into real dates.
QDate fromCode(const QString& code) {
  bool ok = false;
  const qlonglong n = code.toLongLong(&ok, 36);
  // Number parsing accepts capitals too, but the codes are compared as strings elsewhere, so a
  // code with capitals is refused and gives an invalid date.
  if (!ok || code != code.toLower()) return {};
  // The number reads as year, month, day: "c297a" is 20260630, which splits into 2026, 6 and 30.
  return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
}

class Sample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    base_ = dir_->filePath("MrvDb.db");
    const QString src = MRV_SOURCE_DIR "/data/";
    for (int k = 0; k < 6; ++k) {
      QString error;
      const QString n = QString::number(k);
      // The build call stands before `&& built_`, so the remaining files are still built after a
      // failure and their errors are collected too.
      built_ = buildDocumentFile(base_ + n, k, {src + "sample/doc" + n + ".sql"}, &error) && built_;
      if (!error.isEmpty()) errors_ += error + "\n";
    }
  }
  static void TearDownTestSuite() { delete dir_; }
  // Asserting here makes each test fail with the collected messages instead of running on missing
  // files.
  void SetUp() override { ASSERT_TRUE(built_) << errors_.toStdString(); }

  // DbReader cannot be copied; the returned temporary is constructed directly in the caller's
  // variable.
  static DbReader file(int k) { return DbReader(base_ + QString::number(k)); }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline QString base_;
  static inline bool built_ = true;
  static inline QString errors_;
};

}  // namespace

TEST_F(Sample, ActsHaveSeveralVersionsAndTheLatestIsLvi) {
  auto f0 = file(0);
  const auto acts = f0.rows("SELECT id, lvi, tid FROM dt WHERE tp=1");
  ASSERT_GE(acts.size(), 3);
  for (const auto& a : acts) {
    EXPECT_GE(f0.number("SELECT count(*) FROM dv WHERE dti=" + a[0]), 2) << a[0].toStdString();
    // Sorting the codes as text gives date order, since present-day dates all take five base-36
    // digits. The version with the latest vtd must be the one that lvi names.
    EXPECT_EQ(f0.value("SELECT id FROM dv WHERE dti=" + a[0] + " ORDER BY vtd DESC LIMIT 1"), a[1]);
    EXPECT_TRUE(a[2].toInt() >= 1 && a[2].toInt() <= 5);
  }
  EXPECT_GE(f0.number("SELECT count(*) FROM dv WHERE st='5'"), 1);
}

TEST_F(Sample, EveryVersionStartsWithTitleAndPublicationLine) {
  auto f0 = file(0);
  for (const auto& v : f0.rows("SELECT dv.id, tid FROM dv LEFT JOIN dt ON dti=dt.id")) {
    auto fk = file(v[1].toInt());
    const QString k = v[1];
    // For k = 3 this joins ds3 to de3. The rows of one version come in ds id order, without the
    // inserts of type 10, so the first two must be the title and the publication line.
    const auto rows =
        fk.rows("SELECT de" + k + ".tid, ct, tp FROM ds" + k + " LEFT JOIN de" + k + " ON eid=de" +
                k + ".id WHERE dvi=" + v[0] + " AND tp<>'10' ORDER BY ds" + k + ".id");
    ASSERT_GE(rows.size(), 3) << "version " << v[0].toStdString();
    EXPECT_EQ(rows[0][0], "top");
    EXPECT_TRUE(rows[1][1].trimmed().startsWith("Обн")) << rows[1][1].toStdString();
    // The left join keeps ds rows that have no matching element and gives them a null id, so the
    // count is the number of dangling references.
    EXPECT_EQ(fk.number("SELECT count(*) FROM ds" + k + " LEFT JOIN de" + k + " ON eid=de" + k +
                        ".id WHERE de" + k + ".id IS NULL"),
              0);
  }
}

TEST_F(Sample, LinksLeadToExistingLabelsAndTheirTextsOccurInTheSource) {
  auto f0 = file(0);
  const auto links = f0.rows(
      "SELECT sti, sei, slt, el.dti, dtr, lvi, tid, irf FROM el LEFT JOIN dt ON el.dti=dt.id");
  ASSERT_GE(links.size(), 5);
  int betweenActs = 0;
  for (const auto& l : links) {
    const std::string at = (l[0] + "/" + l[1] + " " + l[2]).toStdString();
    // The target's lvi comes from the left join and is empty when no document has the link's dti.
    ASSERT_FALSE(l[5].isEmpty()) << "target missing: " << at;
    auto src = file(l[0].toInt());
    // In a link, sti is the number of the file that holds the source and sei is the element's id
    // there.
    const QString owner = src.value("SELECT dti FROM de" + l[0] + " WHERE id=" + l[1]);
    ASSERT_FALSE(owner.isEmpty()) << "source missing: " << at;
    // Header lists (citations of a decision, the links of type 10) show slt on its own.
    const bool header = l[7] == "Y" || f0.value("SELECT tp FROM dt WHERE id=" + owner) == "10";
    if (!header) {
      EXPECT_TRUE(src.value("SELECT ct FROM de" + l[0] + " WHERE id=" + l[1]).contains(l[2])) << at;
    }
    // A link to "top" needs no anchor. Other labels must occur in the version that the target's
    // lvi names, in the file given by its tid.
    if (l[4] != "top") {
      auto dst = file(l[6].toInt());
      const QString t = l[6];
      EXPECT_NE(dst.value("SELECT ds" + t + ".id FROM ds" + t + " LEFT JOIN de" + t + " ON de" + t +
                          ".id=ds" + t + ".eid WHERE dvi=" + l[5] + " AND tid='" + l[4] + "'"),
                "")
          << "no anchor for " << at;
    }
    if (f0.value("SELECT tp FROM dt WHERE id=" + owner) == "1" &&
        f0.value("SELECT tp FROM dt WHERE id=" + l[3]) == "1")
      ++betweenActs;
  }
  EXPECT_GE(f0.number("SELECT count(*) FROM el WHERE irf='Y'"), 1);
  EXPECT_GT(betweenActs, 0);
}

TEST_F(Sample, SingleTextsStoredFileAndInserts) {
  auto f0 = file(0);
  for (const auto& d : f0.rows("SELECT id, tp, lvi, tid, st FROM dt WHERE tp<>1")) {
    auto fk = file(d[3].toInt());
    // For these documents lvi is the id of a text element and not of a version, and that element
    // must point back to the document.
    EXPECT_EQ(fk.value("SELECT dti FROM de" + d[3] + " WHERE id=" + d[2]), d[0])
        << d[0].toStdString();
    if (d[1] == "7") {
      EXPECT_EQ(f0.value("SELECT tp FROM bf WHERE id=" + d[4]), "f");
    }
  }
  EXPECT_EQ(f0.number("SELECT count(*) FROM dt WHERE tp=5"), 1);
  EXPECT_EQ(f0.number("SELECT count(*) FROM dt WHERE tp=7"), 1);
  // The insert of file 1 names its host, and the host's text carries the marker.
  auto f1 = file(1);
  const auto ins = f1.rows("SELECT tid, tt FROM de1 WHERE tp='10'");
  ASSERT_EQ(ins.size(), 1);
  // The insert's tid holds the id of its host element, and its tt is the name that must stand
  // between double square brackets in the host's text.
  EXPECT_TRUE(
      f1.value("SELECT ct FROM de1 WHERE id=" + ins[0][0]).contains("[[" + ins[0][1] + "]]"));
}

TEST_F(Sample, CategoriesFormATreeWithADefaultTab) {
  auto f0 = file(0);
  EXPECT_EQ(f0.number("SELECT count(*) FROM cts WHERE ae='Y'"), 1);
  // A parent must exist and have a smaller id than its child, which rules out loops: a row 3 with
  // parent 5 would be counted. A pid of 0 marks a root.
  EXPECT_EQ(f0.number("SELECT count(*) FROM cs c WHERE pid<>0 AND NOT EXISTS "
                      "(SELECT 1 FROM cs p WHERE p.id=c.pid AND p.id<c.id)"),
            0);
  EXPECT_EQ(f0.number("SELECT count(*) FROM dc WHERE did NOT IN (SELECT id FROM dt)"), 0);
  EXPECT_GE(f0.number("SELECT count(*) FROM cs"), 5);
}

TEST_F(Sample, DateCodesAreRealDates) {
  auto f0 = file(0);
  for (const char* q : {"SELECT vtd FROM dv", "SELECT dt FROM dt", "SELECT dt FROM tc",
                        "SELECT my FROM cl", "SELECT cdt FROM us", "SELECT adt FROM us"}) {
    const auto rows = f0.rows(q);
    // Without this an empty table would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(rows.isEmpty()) << q;
    for (const auto& r : rows)
      EXPECT_TRUE(fromCode(r[0]).isValid()) << q << ": " << r[0].toStdString();
  }
}

TEST_F(Sample, CalendarRatesAndDictionary) {
  auto f0 = file(0);
  for (int year : {2026, 2027}) {
    // For 2026 the bounds are "c28sl" and "c29nz". Comparing them as text works because the codes
    // have equal length and digits sort before lower-case letters.
    const QString from = QString::number(year * 10000 + 101, 36);
    const QString to = QString::number(year * 10000 + 1231, 36);
    const QString range = " AND dt>='" + from + "' AND dt<='" + to + "'";
    EXPECT_GE(f0.number("SELECT count(*) FROM tc WHERE tp=5" + range), 10) << year;
    EXPECT_GE(f0.number("SELECT count(*) FROM tc WHERE tp IN (1,4)" + range), 12) << year;
  }
  // One base rate per half-year, 2000 to 2026, each ending on 30 June or 31 December.
  const auto rates = f0.rows("SELECT my, olp FROM cl ORDER BY my");
  // 27 years with two rates each make 54.
  ASSERT_EQ(rates.size(), 54);
  for (qsizetype i = 0; i < rates.size(); ++i) {
    const QDate end = fromCode(rates[i][0]);
    // Even positions are the June ends and odd ones the December ends: 0 is 30 June 2000, 1 is 31
    // December 2000, and 53 is 31 December 2026.
    EXPECT_EQ(end, i % 2 ? QDate(2000 + int(i / 2), 12, 31) : QDate(2000 + int(i / 2), 6, 30));
    bool ok = false;
    // The conversion expects a decimal point whatever the locale, so a rate stored with a comma
    // leaves `ok` false.
    const double olp = rates[i][1].toDouble(&ok);
    EXPECT_TRUE(ok && olp >= 0 && olp < 10) << rates[i][1].toStdString();
  }
  EXPECT_GE(f0.number("SELECT count(DISTINCT wd) FROM dy"), 3);
  EXPECT_EQ(f0.number("SELECT count(*) FROM us"), 1);
}
