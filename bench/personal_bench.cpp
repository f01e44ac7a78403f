// Speed of the personal tools on a generated database, each beside its floor in the same run:
// the calendar of a month with 3,000 entries (100,000 calendar rows), opened and painted, beside
// its statement through sqlite3_get_table and one setHtml of the final page, painted; a folder of
// 5,000 act versions beside the same statements through sqlite3_get_table and filling a list with
// the same texts; the change marking over 20,000 watches beside its statements alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBrowser>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "BenchMain.h"
#include "Cp1251.h"
#include "Fixture.h"
#include "GeneratedHome.h"
#include "ModStaticOptions.h"
#include "NullMainForm.h"
#include "WebBrowser.h"
#include "cDBMul.h"
#include "cKeyedTree.h"
#include "clsOptions.h"
#include "frmCalendar.h"
#include "frmLichnaPapka.h"
#include "modDateCode.h"
#include "modFunctions.h"

namespace {

// Sets up one shared World, a generated home whose database files get calendar entries, a folder
// of versions and watches, and times the program's own windows and functions on it. Each benchmark
// calls world() before its timed loop, so the filling stays out of the figures. The floors read
// the same files through getTable. The calendar case times itself and its floor in pairs and
// judges the ratio; the other two cases are separate benchmarks that main names in pairs. Two
// global flags carry a failure or a missed aim to the exit code.
constexpr int kMonthEntries = 3000;
constexpr int kCalendarRows = 100000;
constexpr int kFolderEntries = 5000;
constexpr int kWatches = 20000;

// The rows of a statement through SQLite's own sqlite3_get_table, as windows-1251 texts.
QList<QStringList> getTable(sqlite3* db, const QByteArray& sql) {
  // SQLite returns one flat array whose first cols cells are the column names, so row r starts at
  // r * cols and the loop begins at 1. With 3 columns, the second cell of the first row is
  // table[4]. A NULL cell becomes an empty string, and a failed statement gives an empty list.
  char** table = nullptr;
  int rows = 0, cols = 0;
  QList<QStringList> out;
  if (sqlite3_get_table(db, sql.constData(), &table, &rows, &cols, nullptr) != SQLITE_OK)
    return out;
  out.reserve(rows);
  for (int r = 1; r <= rows; ++r) {
    QStringList cells;
    for (int c = 0; c < cols; ++c)
      cells << mrv::fromAnsi(table[r * cols + c] ? table[r * cols + c] : "");
    out << cells;
  }
  sqlite3_free_table(table);
  return out;
}

void exec(sqlite3* db, const QByteArray& sql) {
  sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

class BenchMain : public NullMainForm {
 public:
  BenchMain() {
    // Must stay the month that fillCalendar fills and monthSql asks for, or the count check in
    // BM_CalendarBuildPage fails.
    month = 3;
    year = 2007;
  }
};

struct World {
  // There are 200 more versions than folder entries, because fillFolder refers to versions by the
  // numbers 1 to kFolderEntries.
  GeneratedHome home{{.docs = 1000,
                      .versions = kFolderEntries + 200,
                      .articles = 10,
                      .paragraphs = 1,
                      .links = 0}};
  BenchMain main;
  QString file0;
  QString userFile;
  QString monthSql;
  World() {
    QDir(home.path()).mkpath(QStringLiteral("HTML"));
    QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/empty.htm"),
                home.filePath(QStringLiteral("HTML/empty.htm")));
    WebBrowser::setRootFolder(home.path());
    setMainForm(&main);
    file0 = gDBPath + QLatin1Char('0');
    userFile = home.filePath(QStringLiteral("DB/UserDb.db"));
    QString error;
    if (!mrv::fixture::buildUserDatabase(userFile, QString(), true, &error))
      qFatal("%s", qPrintable(error));
    fillCalendar();
    fillFolder();
    fillWatches();
  }
  void fillCalendar() {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file0).constData(), &db);
    // One transaction around all the inserts, so SQLite commits once and not for each of the
    // 100,000 rows.
    exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tc VALUES (?,?,?)", -1, &st, nullptr);
    // The fixed seed gives the same rows in every run, so figures from different runs stay
    // comparable.
    std::mt19937 rnd(7);
    const QDate first(1995, 1, 1);
    for (int i = 0; i < kCalendarRows; ++i) {
      QDate day;
      int kind = 1;
      if (i < kMonthEntries) {
        // March has 31 days, so the entries go round the month: 3000 = 96 * 31 + 24, which puts 97
        // entries on each of days 1 to 24 and 96 on the rest.
        day = QDate(2007, 3, 1 + i % 31);
      } else {
        // Draws a day from 1995-01-01 up to 11,999 days later, in November 2027, and draws again
        // when it falls in March 2007. Without that the month would hold more than kMonthEntries
        // rows.
        do day = first.addDays(int(rnd() % 12000));
        while (day.year() == 2007 && day.month() == 3);
        kind = 1 + int(rnd() % 5);
      }
      // monthSql compares these codes as text with >= and <=, so the stored dates and the bounds
      // of the query must go through the same encodeDate.
      const QByteArray code = encodeDate(day.toString(Qt::ISODate)).toLatin1();
      const QByteArray text =
          mrv::toAnsi(QStringLiteral("Срок за подаване на декларация № %1 по чл. %2 от закона")
                          .arg(i)
                          .arg(i % 90));
      // SQLITE_TRANSIENT makes SQLite copy the bytes: sqlite3_reset keeps the bindings, while the
      // two arrays die at the end of each round.
      sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 3, kind);
      sqlite3_step(st);
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(st);
    }
    // The statement has to be finalized before sqlite3_close, which refuses to close a connection
    // that still has one.
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    sqlite3_close(db);
    monthSql =
        QStringLiteral(
            "SELECT nt, dt FROM tc WHERE  dt >='%1' AND dt <= '%2'  AND tp='1' ORDER BY dt ASC")
            .arg(encodeDate(QStringLiteral("2007-03-01")),
                 encodeDate(QStringLiteral("2007-03-31")));
  }
  void fillFolder() {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(userFile).constData(), &db);
    // Folders 2 and 3 both hang under folder 1; BM_ListFolder finds them as key2 and key3.
    exec(db,
         "BEGIN; INSERT INTO fv VALUES (1,0,'Papka'); INSERT INTO fv VALUES (2,1,'Big');"
         "INSERT INTO fv VALUES (3,1,'Empty');");
    for (int i = 1; i <= kFolderEntries; ++i)
      exec(db, QByteArray("INSERT INTO dfv VALUES (NULL, 2, ") + QByteArray::number(i) + ", 1)");
    exec(db, "COMMIT");
    sqlite3_close(db);
  }
  // Watches of elements that are still in their act's latest version, so nothing is marked.
  void fillWatches() {
    sqlite3* db0 = nullptr;
    sqlite3_open(QFile::encodeName(file0).constData(), &db0);
    // The tid of an act is also the number of its element file and the suffix of the ds table in
    // it, hence the limit to 1 to 5.
    const QList<QStringList> acts =
        getTable(db0, "SELECT id, lvi, tid FROM dt WHERE tp=1 AND lvi>0 AND tid BETWEEN 1 AND 5");
    QList<QStringList> watches;
    for (const QStringList& act : acts) {
      sqlite3* dbn = nullptr;
      sqlite3_open(QFile::encodeName(gDBPath + act[2]).constData(), &dbn);
      for (const QStringList& e : getTable(
               dbn, "SELECT eid FROM ds" + act[2].toLatin1() + " WHERE dvi=" + act[1].toLatin1()))
        watches << QStringList{act[0], act[1], e[0]};
      sqlite3_close(dbn);
      if (watches.size() >= kWatches) break;
    }
    exec(db0, "BEGIN");
    // When there are fewer distinct watches than kWatches they are used again in turn: 300 would
    // give 66 or 67 copies of each. The test for an empty list also keeps the modulo from dividing
    // by zero.
    for (int i = 0; i < kWatches && !watches.isEmpty(); ++i) {
      const QStringList& w = watches[i % watches.size()];
      exec(db0, QStringLiteral("INSERT INTO nd VALUES (NULL, %1, %2, %3, 'N')")
                    .arg(w[0], w[1], w[2])
                    .toLatin1());
    }
    exec(db0, "COMMIT");
    sqlite3_close(db0);
  }
};

World& world() { return GeneratedHome::world<World>("personal_bench"); }

sqlite3* openRead(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  return db;
}

// The calendar as the user opens it: the window made and shown, its month built, laid out and
// painted; beside its floor, the month's statement through sqlite3_get_table and the final page
// given once to a QTextBrowser of the pane's size, shown, laid out and painted. Pairs in turn.
constexpr int kCalendarPairs = 7;
// Set when the figures mean nothing; main then exits with 1. A missed aim alone exits with 2, so a
// caller can tell a slow run from a broken one.
bool g_failed = false;
bool g_aimMissed = false;

// Takes a copy, so sorting leaves the caller's list in the order of the runs. An even count gives
// the mean of the middle two: 1, 2, 3, 4 gives 2.5. An empty list gives 0.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty()    ? 0
         : v.size() % 2 ? v[v.size() / 2]
                        : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_CalendarBuildPage(benchmark::State& state) {
  world();
  QString page;
  QSize paneSize;
  const auto openCalendar = [&](QString* body) {
    auto* cal = new frmCalendar;
    cal->show();
    while (cal->builds() == 0) QCoreApplication::processEvents();
    // Asking for the document's size forces the whole layout, and grab then paints the window, so
    // neither is left for later outside the measured time.
    cal->WebBrowser1->document()->documentLayout()->documentSize();
    cal->grab();
    if (body) *body = cal->WebBrowser1->bodyHtml();
    paneSize = cal->WebBrowser1->size();
    delete cal;
  };
  // This opening is not timed. It yields the page and the pane size that the floor needs, and it
  // takes the costs of a first use out of the pairs.
  openCalendar(&page);
  QString html = [] {
    QFile f(QStringLiteral(MRV_SOURCE_DIR "/data/html/empty.htm"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }();
  const qsizetype body = html.indexOf(QStringLiteral("<BODY>"), 0, Qt::CaseInsensitive);
  // body is -1 when the template could not be read or has no such tag. The entry count makes sure
  // that the floor will show the full month.
  if (page.count(QStringLiteral("Срок за подаване")) != kMonthEntries || body < 0) {
    state.SkipWithError("the calendar page does not hold the month's entries");
    g_failed = true;
    return;
  }
  // The 6 is the length of the tag being replaced.
  html.replace(body, 6, QStringLiteral("<BODY bgcolor=\"#CCCCCC\">") + page);
  sqlite3* db = openRead(world().file0);
  const QByteArray sql = mrv::toAnsi(world().monthSql);
  QList<double> ours, floor, ratio;
  for (auto _ : state) {
    for (int i = 0; i < kCalendarPairs; ++i) {
      QElapsedTimer t;
      t.start();
      openCalendar(nullptr);
      ours << double(t.nsecsElapsed()) / 1e6;
      QTextBrowser browser;
      browser.resize(paneSize);
      // Restarted here, so creating and sizing the browser does not count towards the floor.
      t.start();
      const QList<QStringList> rows = getTable(db, sql);
      browser.show();
      browser.setHtml(html);
      browser.document()->documentLayout()->documentSize();
      browser.grab();
      floor << double(t.nsecsElapsed()) / 1e6;
      // The ratio is taken within each pair, where both sides ran close together, and its median
      // is judged. It can differ from the ratio of the printed medians: 10, 20, 30 over 10, 10, 30
      // has medians 20 and 10 but a median ratio of 1.
      ratio << ours.last() / floor.last();
      if (rows.size() != kMonthEntries) g_failed = true;
    }
  }
  sqlite3_close(db);
  const bool met = median(ratio) <= 1.5;
  if (!met) g_aimMissed = true;
  std::printf(
      "BM_CalendarBuildPage %d entries: window opened -> month painted / its SQL + one setHtml + "
      "layout + paint: %.1f / %.1f ms = %.2f (median of %d pairs; <= 1.50: %s)\n",
      kMonthEntries, median(ours), median(floor), median(ratio), kCalendarPairs,
      met ? "aim met" : "AIM NOT MET");
  std::fflush(stdout);
  state.counters["ours_ms"] = median(ours);
  state.counters["floor_ms"] = median(floor);
  state.counters["ratio"] = median(ratio);
  if (g_failed) state.SkipWithError("the floor's statement did not give the month's entries");
}
// One iteration is enough, as the pairs inside it are the sample; more would only repeat them.
BENCHMARK(BM_CalendarBuildPage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListFolder(benchmark::State& state) {
  world();
  frmLichnaPapka win;
  QTreeWidgetItem* big = win.tvwCategories->find(QStringLiteral("key2"));
  QTreeWidgetItem* empty = win.tvwCategories->find(QStringLiteral("key3"));
  for (auto _ : state) {
    // Both calls are in the measured time. Passing through the empty folder means that the big one
    // is never listed straight after itself, and ending on the big one leaves its rows for the
    // entries counter.
    win.listFolder(empty);
    win.listFolder(big);
  }
  state.counters["entries"] = win.ListView1->topLevelItemCount();
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_ListFolderFloor_GetTableAndFill(benchmark::State& state) {
  world();
  sqlite3* user = openRead(world().userFile);
  sqlite3* db0 = openRead(world().file0);
  QTreeWidget list;
  for (auto _ : state) {
    list.clear();
    // One statement for the folder and two for each version make 10,001 statements a round.
    for (const QStringList& row : getTable(user, "SELECT dvi, tp FROM dfv WHERE fid = 2")) {
      const QByteArray id = row[0].toLatin1();
      const QList<QStringList> title = getTable(
          db0, "SELECT dt.tt FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id=" + id + " LIMIT 1");
      const QList<QStringList> version =
          getTable(db0, "SELECT dv, vtd AS year FROM dv WHERE id=" + id + " LIMIT 1");
      QString text = title.isEmpty() ? QString() : title[0][0];
      // The stored date is a base 36 number whose first four decimal digits are used as the year:
      // 20070301 would show 2007.
      if (!version.isEmpty())
        text += QStringLiteral(" - ДВ бр. ") + version[0][0] + QStringLiteral(" от ") +
                QString::number(fromBase(version[0][1], 36)).left(4) + QStringLiteral(" г.");
      auto* item = new QTreeWidgetItem(&list);
      item->setText(0, text);
      item->setData(0, Qt::UserRole, QStringLiteral("V") + row[0]);
    }
  }
  sqlite3_close(user);
  sqlite3_close(db0);
}
BENCHMARK(BM_ListFolderFloor_GetTableAndFill)->Unit(benchmark::kMillisecond);

void BM_CheckWatchedChanges(benchmark::State& state) {
  world();
  // The watched elements are all still present, so one iteration leaves the next the same work.
  for (auto _ : state) benchmark::DoNotOptimize(checkWatchedChanges());
}
BENCHMARK(BM_CheckWatchedChanges)->Unit(benchmark::kMillisecond);

void BM_CheckWatchedChangesFloor_SqlAlone(benchmark::State& state) {
  world();
  sqlite3* db[6] = {};
  for (int k = 0; k < 6; ++k) db[k] = openRead(gDBPath + QString::number(k));
  for (auto _ : state) {
    const QList<QStringList> rows =
        getTable(db[0],
                 "SELECT nd.id, nd.cid, dt.tid AS ttid, lvi FROM nd LEFT JOIN dt ON nd.tid=dt.id "
                 "ORDER BY dt.tid, vid");
    for (const QStringList& r : rows) {
      // A watch without a matching act has a NULL tid from the LEFT JOIN, which arrives as an
      // empty text and becomes 0, so it is skipped along with numbers that have no element file.
      const int n = r[2].toInt();
      if (n < 1 || n > 5) continue;
      benchmark::DoNotOptimize(getTable(db[n], "SELECT eid  FROM ds" + r[2].toLatin1() +
                                                   " WHERE dvi=" + r[3].toLatin1() +
                                                   " AND eid=" + r[1].toLatin1() + " LIMIT 1"));
    }
  }
  for (sqlite3* d : db) sqlite3_close(d);
}
BENCHMARK(BM_CheckWatchedChangesFloor_SqlAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the Qt application exists, since the platform plugin is chosen when it is
  // created. A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int code =
      runBenchmarks(argc, argv,
                    {{"BM_ListFolder", "BM_ListFolderFloor_GetTableAndFill"},
                     {"BM_CheckWatchedChanges", "BM_CheckWatchedChangesFloor_SqlAlone"}});
  // std::_Exit does not flush the C streams, so buffered results would be lost without this.
  std::fflush(stdout);
  std::fflush(stderr);
  // The world's application object is a function's static, which the exit handlers would end
  // after Qt's own: end here. A case whose figures mean nothing fails the run, a missed aim too.
  std::_Exit(code != 0 || g_failed ? 1 : g_aimMissed ? 2 : 0);
}
