// The synthetic generator writes the requested counts in the shapes the pages read.
#include "SyntheticGenerator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DbReader.h"

using namespace mrv::fixture;

TEST(SyntheticGenerator, WritesTheRequestedCounts) {
  QTemporaryDir dir;
  const QString base = dir.filePath("Gen.db");
  GenOptions o;
  o.docs = 20;  // 16 acts and 4 other documents
  o.versions = 30;
  o.articles = 12;
  o.paragraphs = 2;
  o.links = 3;
  o.categories = 9;
  o.seed = 7;
  QString error;
  ASSERT_TRUE(generateDocumentDatabase(base, o, &error)) << error.toStdString();

  DbReader f0(base + "0");
  EXPECT_EQ(f0.number("SELECT count(*) FROM dt"), 20);
  EXPECT_EQ(f0.number("SELECT count(*) FROM dt WHERE tp=1"), 16);
  EXPECT_EQ(f0.number("SELECT count(*) FROM dv"), 30);
  EXPECT_EQ(f0.number("SELECT count(*) FROM cs"), 9);
  EXPECT_EQ(f0.number("SELECT count(*) FROM dt WHERE tp=1 AND lvi NOT IN "
                      "(SELECT id FROM dv WHERE dti=dt.id)"),
            0);

  // Every act's latest version: title, publication line, two chapters, 12 articles with two
  // paragraphs each, and three links from every paragraph.
  for (const auto& a : f0.rows("SELECT id, lvi, tid FROM dt WHERE tp=1")) {
    const QString k = a[2];
    DbReader fk(base + k);
    const auto eids = fk.rows("SELECT eid FROM ds" + k + " LEFT JOIN de" + k + " ON eid=de" + k +
                              ".id WHERE dvi=" + a[1] + " AND tp='6'");
    EXPECT_EQ(fk.number("SELECT count(*) FROM ds" + k + " WHERE dvi=" + a[1]), 2 + 2 + 12 * 3);
    ASSERT_EQ(eids.size(), 24);
    QStringList ids;
    for (const auto& e : eids) ids << e[0];
    EXPECT_EQ(
        f0.number("SELECT count(*) FROM el WHERE sti=" + k + " AND sei IN (" + ids.join(',') + ")"),
        72);
  }
  // Link targets exist, and a labelled target is placed in the target's latest version.
  EXPECT_EQ(f0.number("SELECT count(*) FROM el WHERE dti NOT IN (SELECT id FROM dt WHERE tp=1)"),
            0);
  const auto sample = f0.rows(
      "SELECT dtr, lvi, tid FROM el LEFT JOIN dt ON el.dti=dt.id "
      "WHERE dtr<>'top' LIMIT 20");
  ASSERT_FALSE(sample.isEmpty());
  for (const auto& l : sample) {
    const QString t = l[2];
    DbReader ft(base + t);
    EXPECT_NE(ft.value("SELECT ds" + t + ".id FROM ds" + t + " LEFT JOIN de" + t + " ON de" + t +
                       ".id=ds" + t + ".eid WHERE dvi=" + l[1] + " AND tid='" + l[0] + "'"),
              "")
        << l[0].toStdString();
  }
  // Document 1 collects the first link of every paragraph.
  EXPECT_GE(f0.number("SELECT count(*) FROM el WHERE dti=1"), 16 * 24);
}

TEST(SyntheticGenerator, SameSeedSameDatabase) {
  QTemporaryDir dir;
  GenOptions o;
  o.docs = 10;
  o.versions = 12;
  QString error;
  ASSERT_TRUE(generateDocumentDatabase(dir.filePath("a"), o, &error));
  ASSERT_TRUE(generateDocumentDatabase(dir.filePath("b"), o, &error));
  const QString q = "SELECT group_concat(vtd || dv, ',') FROM dv";
  EXPECT_EQ(DbReader(dir.filePath("a0")).value(q), DbReader(dir.filePath("b0")).value(q));
}
