// Speed of one abbreviation look-up per keystroke on a generated database (50,000 documents,
// 100,000 versions): the window's refill of both lists beside its two statements through the
// bridge and through SQLite 3's own sqlite3_get_table on the same file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QFile>
#include <QListWidget>

#include "BenchMain.h"
#include "Cp1251.h"
#include "GeneratedHome.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "clsOptions.h"
#include "frmAbrev.h"

namespace {

// What the user has typed after 1, 2, 4 and 9 keystrokes.
const QString kTyped = QStringLiteral("ЗСП-12345");

// Times the refill of the abbreviation window for a growing pattern, beside the same two
// statements run through cDBMul and directly through SQLite. The cases share one World, whose home
// sets gDBPath before the constructor opens the raw connection. The destructor closes that
// connection before home, destroyed after it, removes the folder.
struct World {
  GeneratedHome home{{.docs = 50000,
                      .versions = 100000,
                      .articles = 1,
                      .paragraphs = 1,
                      .links = 1,
                      .categories = 100}};
  sqlite3* raw = nullptr;
  // The 0 is appended to the path, so DB/MrvDb.db is opened as DB/MrvDb.db0.
  World() { sqlite3_open(QFile::encodeName(gDBPath + QLatin1Char('0')).constData(), &raw); }
  ~World() { sqlite3_close(raw); }
};

World& world() { return GeneratedHome::world<World>("lookup_bench"); }

// An argument of 4 gives "ЗСП-%", and 9 gives the whole text with the percent sign.
QString pattern(const benchmark::State& state) {
  return kTyped.left(int(state.range(0))) + QLatin1Char('%');
}

// The window's two statements for a pattern, as it runs them.
QStringList statements(const QString& like) {
  const QString where =
      QStringLiteral("FROM dv, dt WHERE dv.dti = dt.id AND dt.ar <> '' AND dt.ar LIKE '") + like +
      QStringLiteral("'  AND tid<>0 AND lvi<>0");
  return {QStringLiteral("SELECT DISTINCT dt.id as id, dt.ar as ar, dt.tt as tt ") + where +
              QStringLiteral(" ORDER BY dt.ar ASC  LIMIT 20"),
          QStringLiteral("SELECT count(DISTINCT dt.id) ") + where + QStringLiteral(" LIMIT 1")};
}

void peakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB. It is the peak of the whole process and does not fall, so a
  // later case's figure also holds what earlier cases reached.
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_AbrevKeystroke(benchmark::State& state) {
  world();
  frmAbrev w;
  const QString like = pattern(state);
  for (auto _ : state) w.fillCombo(like);
  // Shows how many rows the last refill left, so a quick time on an empty list can be told apart.
  state.counters["rows"] = w.List1()->count();
  peakMemory(state);
}
BENCHMARK(BM_AbrevKeystroke)->Arg(1)->Arg(2)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_AbrevKeystroke_SqlBridge(benchmark::State& state) {
  // The comma runs world() first, so the database exists before the options are asked for theirs.
  cDBMul& db = (world(), getOptions().DB());
  const QStringList sql = statements(pattern(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(db.ExecQuery(sql[0], false, 0));
    benchmark::DoNotOptimize(db.ExecQuery(sql[1], false, 0));
  }
  peakMemory(state);
}
BENCHMARK(BM_AbrevKeystroke_SqlBridge)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond);

void BM_AbrevKeystroke_Sqlite(benchmark::State& state) {
  sqlite3* raw = world().raw;
  const QStringList sql = statements(pattern(state));
  // Converted once before the loop, so the time covers SQLite alone; the arrays must outlive the
  // loop, which passes their pointers.
  const QByteArray a = mrv::toAnsi(sql[0]), b = mrv::toAnsi(sql[1]);
  for (auto _ : state) {
    for (const QByteArray* s : {&a, &b}) {
      char** table = nullptr;
      int rows = 0, cols = 0;
      sqlite3_get_table(raw, s->constData(), &table, &rows, &cols, nullptr);
      // The table belongs to the caller; freeing it each time keeps the iterations from adding to
      // the peak.
      sqlite3_free_table(table);
    }
  }
  peakMemory(state);
}
BENCHMARK(BM_AbrevKeystroke_Sqlite)->Arg(1)->Arg(2)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Names pair by argument, BM_AbrevKeystroke/4 with BM_AbrevKeystroke_Sqlite/4; the bridge case
  // appears just in the console report.
  return runBenchmarks(argc, argv, {{"BM_AbrevKeystroke", "BM_AbrevKeystroke_Sqlite"}});
}
