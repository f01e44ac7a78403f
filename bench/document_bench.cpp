// Speed of the act version page: the whole build beside its SQL alone and the browser's setHtml
// of the final page alone, on a generated act of 2,000 articles (four paragraphs, three links
// each), with the peak memory of the process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "SyntheticGenerator.h"
#include "cActPage.h"
#include "cDBMul.h"
#include "modCommon.h"

namespace {

cDBMul* g_db = nullptr;
qint32 g_ver = 0;

long peakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

void BM_BuildPage(benchmark::State& state) {
  cPageConventions::Hooks hooks;
  hooks.letMessagesThrough = [] { QCoreApplication::processEvents(); };
  qsizetype size = 0;
  for (auto _ : state) {
    cActPage::VersionInfo info;
    const QString page = cActPage::renderVersion(*g_db, g_ver, false, info, hooks);
    size = page.size();
    benchmark::DoNotOptimize(page.constData());
  }
  state.counters["chars"] = double(size);
  state.counters["peak_kb"] = double(peakKb());
}

// The same statements the page builder runs, and nothing else.
void BM_PageSqlOnly(benchmark::State& state) {
  cDBMul& db = *g_db;
  const QString v = QString::number(g_ver);
  for (auto _ : state) {
    const auto row = db.GetSingleRow(
        "SELECT dt.id AS id, tt, dt.st AS st, ar, lvi, tid, dv, vtd AS dt FROM dv LEFT JOIN dt ON "
        "dti=dt.id WHERE dv.id=" +
        v);
    const QString k = row->Items().Item(6).text();
    const QString d = row->Items().Item(1).text();
    const auto els = db.ExecQuery("SELECT ds" + k + ".id AS id, de" + k +
                                      ".id AS elid, tt, ct, tid, tp FROM ds" + k + " LEFT JOIN de" +
                                      k + " ON eid=de" + k + ".id WHERE dvi=" + v +
                                      " AND tp<>'10' AND tp<>'i' ORDER BY ds" + k + ".id ASC",
                                  true, qint16(k.toInt()));
    QString ids;
    QSet<QString> shownText;
    for (const cDBRow& r : els->Rows()) {
      if (!ids.isEmpty()) ids += ',';
      ids += r.Items().Item(2).text();
      if (cPageConventions::isTextKind(r.Items().Item(6).text()))
        shownText.insert(r.Items().Item(2).text());
    }
    const auto links = db.ExecQuery(
        "SELECT el.id AS id, sei, slt, dti, dtr, tid, lvi FROM el LEFT JOIN dt ON dti=dt.id WHERE "
        "lvi<>0 AND sti=" +
            k + " AND sei IN (" + ids + ") ORDER BY sei, el.id",
        true, 0);
    QHash<QString, QString> cache;
    for (const cDBRow& r : links->Rows()) {
      const Items& it = r.Items();
      if (!shownText.contains(it.Item(2).text())) continue;
      cPageConventions::anchorLookup(db, it.Item(6).text().toInt(), it.Item(7).text().toInt(),
                                     it.Item(5).text(), &cache);
    }
    db.ExecQuery("SELECT tid, tt, ct FROM de" + k + " CROSS JOIN ds" + k + " ON eid=de" + k +
                     ".tid WHERE dvi=" + v + " AND tp='10' ORDER BY ds" + k + ".id ASC, de" + k +
                     ".id ASC",
                 true, qint16(k.toInt()));
    db.ExecQuery("SELECT id, nm, fn, tp FROM bf WHERE tid=" + d + " AND tp='i'", true, 0);
    benchmark::DoNotOptimize(cache.size());
  }
}

void BM_SetHtmlOnly(benchmark::State& state) {
  cActPage::VersionInfo info;
  const QString page = cActPage::renderVersion(*g_db, g_ver, false, info);
  QTextBrowser browser;
  browser.resize(900, 700);
  for (auto _ : state) {
    browser.setHtml(page);
    benchmark::DoNotOptimize(browser.document()->blockCount());
  }
  state.counters["peak_kb"] = double(peakKb());
}

}  // namespace

BENCHMARK(BM_BuildPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageSqlOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetHtmlOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("MrvDb.db"));
  mrv::fixture::GenOptions o;
  o.docs = 5;  // four acts and one other document
  o.versions = 4;
  // MRV_BENCH_ARTICLES gives a smaller act for a first look.
  o.articles = qEnvironmentVariableIntValue("MRV_BENCH_ARTICLES");
  if (o.articles <= 0) o.articles = 2000;
  o.paragraphs = 4;
  o.links = 3;
  o.categories = 2;
  QString error;
  if (!mrv::fixture::generateDocumentDatabase(base, o, &error)) {
    fprintf(stderr, "generate: %s\n", qPrintable(error));
    return 1;
  }
  cDBMul db;
  db.OpenDB(base);
  g_db = &db;
  g_ver = db.GetSingleValue(QStringLiteral("SELECT lvi FROM dt WHERE id=1"), 0).toInt();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
