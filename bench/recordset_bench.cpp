// Cost of a large query result: the bridge's table call plus building the cRecordSet, against
// SQLite 3's own sqlite3_get_table on the same file, and the memory the result keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QStringList>
#include <QTemporaryDir>
#include <random>

#include "Cp1251.h"
#include "cDBMul.h"

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 6;
const char kSelect[] = "SELECT a, b, c, d, e, f FROM big";

struct BigFile {
  QTemporaryDir dir;
  QString base;
  qint64 textUnits = 0;  // UTF-16 units of all cell texts

  BigFile() {
    base = dir.path() + "/MrvDb.db";
    const QStringList words = {"закон",      "член",     "алинея",     "данък",  "счетоводство",
                               "декларация", "срок",     "осигуровки", "разход", "приход",
                               "наредба",    "държавен", "вестник",    "отчет",  "дружество"};
    std::mt19937 rng(7);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(base + "0").constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE big (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO big VALUES (?,?,?,?,?,?)", -1, &st, nullptr);
    std::uniform_int_distribution<int> len(10, 60), word(0, int(words.size()) - 1);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const int n = len(rng);
        QString text;
        while (text.size() < n) text += words[word(rng)] + QLatin1Char(' ');
        text.truncate(n);
        textUnits += n;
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
};

BigFile& bigFile() {
  static BigFile file;
  return file;
}

void BM_ExecQueryRecordSet(benchmark::State& state) {
  cDBMul db;
  db.OpenDB(bigFile().base);
  size_t kept = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto rs = db.ExecQuery(kSelect);
    kept = mallinfo2().uordblks - before;
    if (!rs || rs->Rows().Count() != kRows) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(rs);
  }
  const double textBytes = double(bigFile().textUnits) * 2;
  state.counters["result_bytes"] = double(kept);
  state.counters["text_bytes_utf16"] = textBytes;
  state.counters["memory_ratio"] = double(kept) / textBytes;
}

void BM_Sqlite3GetTable(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(bigFile().base + "0").constData(), &db, SQLITE_OPEN_READONLY,
                  nullptr);
  size_t kept = 0;
  for (auto _ : state) {
    char** table = nullptr;
    int rows = 0, cols = 0;
    const size_t before = mallinfo2().uordblks;
    sqlite3_get_table(db, kSelect, &table, &rows, &cols, nullptr);
    kept = mallinfo2().uordblks - before;
    if (rows != kRows) state.SkipWithError("wrong result");
    sqlite3_free_table(table);
  }
  state.counters["result_bytes"] = double(kept);
  sqlite3_close(db);
}

}  // namespace

BENCHMARK(BM_ExecQueryRecordSet)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Sqlite3GetTable)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
