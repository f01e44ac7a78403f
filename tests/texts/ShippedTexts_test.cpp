// A key missing from the shipped user database shows as an empty caption, so every "TXT_" key
// written in the program's sources must be a row of the Settings table that the build ships.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "cDB.h"

namespace {

const QStringList kSourceFolders = {"core",    "mainwin", "document",   "info",    "search",
                                    "versions", "personal", "updates", "calculators", "platform"};

// The keys written as whole string literals in the sources ("TXT_" + n is not one of them).
QSet<QString> keysReadByTheCode() {
  static const QRegularExpression literal(QStringLiteral("\"(TXT_[A-Za-z0-9_]+)\""));
  QSet<QString> keys;
  for (const QString& folder : kSourceFolders) {
    QDirIterator it(QStringLiteral(MRV_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.readAll());
      for (const auto& m : literal.globalMatch(text)) keys.insert(m.captured(1));
    }
  }
  return keys;
}

}  // namespace

TEST(ShippedTexts, EveryKeyTheCodeReadsShipsWithAText) {
  cDB db;
  db.OpenDB(QStringLiteral(MRV_APP_DIR "/DB/UserDb.db"));
  ASSERT_TRUE(db.LastDBError().isEmpty()) << db.LastDBError().toStdString();
  auto rows = db.ExecQuery(QStringLiteral("SELECT Key, Value FROM Settings WHERE Key LIKE 'TXT!_%' ESCAPE '!'"));
  ASSERT_TRUE(rows.has_value());
  QSet<QString> shipped;
  for (const cDBRow& row : rows->Rows()) {
    if (!row.Items().Item(2).text().isEmpty()) shipped.insert(row.Items().Item(1).text());
  }

  const QSet<QString> used = keysReadByTheCode();
  ASSERT_FALSE(used.isEmpty());
  QStringList missing;
  for (const QString& key : used) {
    if (!shipped.contains(key)) missing.append(key);
  }
  missing.sort();
  EXPECT_TRUE(missing.isEmpty()) << "keys without a shipped text: "
                                 << missing.join(QStringLiteral(", ")).toStdString();
}
