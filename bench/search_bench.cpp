// Speed of the full search on a generated database (50,000 documents, 100,000 act versions):
// the run from the search button to the filled results list, beside the statements that run
// captured, through SQLite 3's own sqlite3_get_table on the same files; peak memory too.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

#include "Cp1251.h"
#include "GeneratedHome.h"
#include "ModStaticOptions.h"
#include "cSearchSQL.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmResult.h"
#include "frmSearch.h"

namespace {

struct Case {
  const char* text;
  bool titlesOnly;
  bool lastVersionsOnly;
};
// A word in titles only; a phrase in all texts of the latest versions; the same in all versions.
const Case kCases[] = {
    {"относно", true, true},
    {"данък срок", false, true},
    {"данък срок", false, false},
};

// The floor's LIKE works on the files' windows-1251 bytes as the program's does: "%", "_" and
// letters of either case, Latin and Cyrillic; SQLite's own would read the bytes as UTF-8.
unsigned char fold(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) return c + 0x20;
  return c == 0xA8 ? 0xB8 : c;
}

bool likeMatch(const unsigned char* p, const unsigned char* pe, const unsigned char* t,
               const unsigned char* te) {
  while (p < pe) {
    if (*p == '%') {
      while (p < pe && *p == '%') ++p;
      if (p == pe) return true;
      for (; t < te; ++t)
        if (likeMatch(p, pe, t, te)) return true;
      return false;
    }
    if (t == te || (*p != '_' && fold(*p) != fold(*t))) return false;
    ++p;
    ++t;
  }
  return t == te;
}

void like(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto* p = sqlite3_value_text(argv[0]);
  const auto* t = sqlite3_value_text(argv[1]);
  if (!p || !t) return sqlite3_result_null(ctx);
  sqlite3_result_int(
      ctx, likeMatch(p, p + sqlite3_value_bytes(argv[0]), t, t + sqlite3_value_bytes(argv[1])));
}

long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct World {
  GeneratedHome home{{.docs = 50000,
                      .versions = 100000,
                      .articles = 4,
                      .paragraphs = 2,
                      .links = 1,
                      .categories = 200}};
  sqlite3* files[6] = {};
  World() {
    for (int k = 0; k < 6; ++k)
      sqlite3_open_v2(QFile::encodeName(gDBPath + QString::number(k)).constData(), &files[k],
                      SQLITE_OPEN_READONLY, nullptr);
    for (sqlite3* db : files)
      sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, like,
                                 nullptr, nullptr, nullptr);
  }
  frmSearch& search() {
    static frmSearch* form = new frmSearch;
    return *form;
  }
  void set(const Case& c) {
    frmSearch& s = search();
    s.txtSearch->setText(QString::fromUtf8(c.text));
    s.chkTitlesOnly->setChecked(c.titlesOnly);
    s.chkLastVer->setChecked(c.lastVersionsOnly);
    s.chkCanceled->setChecked(true);
    s.chkActive->setChecked(true);
  }
  // The statements of one run, as the builder ran them, and the final one in file 0.
  QList<QPair<int, QString>> statements(const Case& c) {
    set(c);
    frmSearch& s = search();
    cSearchSQL::Options o;
    o.text = s.txtSearch->text();
    o.lastVersionsOnly = c.lastVersionsOnly;
    o.titlesOnly = c.titlesOnly;
    o.repealedOnly = true;
    o.inForceOnly = true;
    cSearchSQL builder(getOptions().DB());
    const std::optional<QString> sql = builder.buildSearchSQL(o);
    QList<QPair<int, QString>> all = builder.statements;
    if (sql) all.append({0, *sql});
    return all;
  }
};

World& world() { return GeneratedHome::world<World>("search_bench"); }

void BM_SearchRun(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  World& w = world();
  w.set(c);
  qint64 hits = 0;
  for (auto _ : state) {
    w.search().Command1_Click();
    state.PauseTiming();
    for (QWidget* r : cWindows::findAll(QStringLiteral("frmResult"))) {
      hits = qobject_cast<frmResult*>(r)->ListView1->topLevelItemCount();
      delete r;
    }
    w.set(c);
    state.ResumeTiming();
  }
  state.counters["hits"] = double(hits);
  state.counters["peak_kb"] = double(peakKb());
}
BENCHMARK(BM_SearchRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SearchSqlOnly(benchmark::State& state) {
  World& w = world();
  QList<QPair<int, QByteArray>> sql;
  for (const auto& [file, text] : w.statements(kCases[state.range(0)]))
    sql.append({file, mrv::toAnsi(text)});
  qint64 rowsLast = 0;
  for (auto _ : state) {
    for (const auto& [file, bytes] : sql) {
      char** table = nullptr;
      int rows = 0, cols = 0;
      sqlite3_get_table(w.files[file], bytes.constData(), &table, &rows, &cols, nullptr);
      rowsLast = rows;
      sqlite3_free_table(table);
    }
  }
  state.counters["statements"] = double(sql.size());
  state.counters["hits"] = double(rowsLast);
  state.counters["peak_kb"] = double(peakKb());
}
BENCHMARK(BM_SearchSqlOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
