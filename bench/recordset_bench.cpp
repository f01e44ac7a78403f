// Cost of a large query result: the bridge's table call plus building the cRecordSet, beside
// SQLite 3's own sqlite3_get_table on the same file, each case in a fresh process, with the peak
// memory the case adds to the process. Arguments: row counts (default 25k, 50k, 100k, 200k).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "BenchCase.h"
#include "Cp1251.h"
#include "cDBMul.h"
#include "cKavuzet.h"

namespace {

constexpr int kCols = 6;
constexpr int kPairs = 7;
const char kSelect[] = "SELECT a, b, c, d, e, f FROM big";

// `rows` rows of six texts of 10 to 60 characters, Bulgarian words, in the first file of `base`;
// the five element files beside it hold one empty table, since the bridge opens all six.
void makeFile(const QString& base, int rows) {
  for (int k = 1; k <= 5; ++k) {
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(base + QString::number(k)).constData(), &other);
    sqlite3_exec(other, "CREATE TABLE nothing (a TEXT);", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  const QStringList words = {"закон",      "член",     "алинея",     "данък",  "счетоводство",
                             "декларация", "срок",     "осигуровки", "разход", "приход",
                             "наредба",    "държавен", "вестник",    "отчет",  "дружество"};
  std::mt19937 rng(7);
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(base + "0").constData(), &db);
  sqlite3_exec(db, "CREATE TABLE big (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT); BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO big VALUES (?,?,?,?,?,?)", -1, &st, nullptr);
  std::uniform_int_distribution<int> len(10, 60), word(0, int(words.size()) - 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const int n = len(rng);
      QString text;
      while (text.size() < n) text += words[word(rng)] + QLatin1Char(' ');
      text.truncate(n);
      const QByteArray bytes = mrv::toAnsi(text);
      sqlite3_bind_text(st, c + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One case in this process: the query and the result it leaves, kept until measured.
int runCase(const QString& base, int rows, const QString& which) {
  if (which == QLatin1String("ours")) {
    cKavuzet::setLibraryPathForTesting(QStringLiteral(MRV_APP_DIR));
    cDBMul db;
    db.OpenDB(base);
    if (!db.DB_Handle0 || !db.DB_Handle1 || !db.DB_Handle2 || !db.DB_Handle3 || !db.DB_Handle4 ||
        !db.DB_Handle5) {
      std::fprintf(stderr, "the bridge did not open %s0 to 5: %s\n", qPrintable(base),
                   qPrintable(db.LastDBError()));
      return 1;
    }
    BenchCase c;
    const auto rs = db.ExecQuery(QString::fromLatin1(kSelect));
    c.report();
    return rs && rs->Rows().Count() == rows ? 0 : 1;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(base + "0").constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  char** table = nullptr;
  int n = 0, cols = 0;
  BenchCase c;
  sqlite3_get_table(db, kSelect, &table, &n, &cols, nullptr);
  c.report();
  sqlite3_free_table(table);
  sqlite3_close(db);
  return n == rows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--case"))
    return runCase(args.value(1), args.value(2).toInt(), args.value(3));

  QList<int> sizes;
  for (const QString& a : args) sizes << a.toInt();
  if (sizes.isEmpty()) sizes = {25000, 50000, 100000, 200000};
  std::printf(
      "query -> result of N rows x %d texts, median of %d fresh-process pairs; "
      "floor: sqlite3_get_table\n",
      kCols, kPairs);
  for (int rows : sizes) {
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/MrvDb.db");
    makeFile(base, rows);
    BenchCase::comparePrint(QStringLiteral("%1 rows").arg(rows),
                            {QStringLiteral("--case"), base, QString::number(rows)}, kPairs);
  }
  return BenchCase::exitCode();
}
