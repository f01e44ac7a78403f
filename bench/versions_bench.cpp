// Speed of the version comparison on a generated act of 2,000 articles of four paragraphs in two
// versions (a tenth of the articles changed by a few words, some added, some repealed): the whole
// comparison into the pane, the rows' HTML alone, the SQL with the appends alone, and git's word
// diff of the same two texts; then one element of 15,000 words against a reworded copy. The
// counters give the peak memory of the process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ModStaticOptions.h"
#include "SyntheticGenerator.h"
#include "WebBrowser.h"
#include "cVersionAlignment.h"
#include "cWordDiff.h"
#include "clsOptions.h"
#include "frmDocVersionsComp.h"

namespace {

QTemporaryDir* g_dir = nullptr;
cVersionAlignment::Input g_input;
QString g_left15k, g_right15k;

long peakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

QStringList allRows(cVersionAlignment::Input in) {
  cVersionAlignment rows(std::move(in), {});
  QStringList out;
  while (const auto r = rows.next()) out << *r;
  return out;
}

// One element a line, its line feeds made blanks.
QString plainText(const QList<cVersionAlignment::Element>& rows) {
  QString out;
  for (const auto& e : rows) out += QString(e.tid + ' ' + e.ct).replace('\n', ' ') + '\n';
  return out;
}

void writeFile(const QString& path, const QString& text) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

void gitWordDiff(benchmark::State& state, const QString& a, const QString& b) {
  const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
  if (git.isEmpty()) {
    state.SkipWithError("git is not installed");
    return;
  }
  const QString left = g_dir->filePath("left.txt"), right = g_dir->filePath("right.txt");
  writeFile(left, a);
  writeFile(right, b);
  for (auto _ : state) {
    QProcess p;
    p.start(git, {"diff", "--no-index", "--word-diff", left, right});
    p.waitForFinished(120000);
    benchmark::DoNotOptimize(p.readAllStandardOutput().size());
  }
  state.counters["peak_kb"] = double(peakKb());
}

void BM_CompareIntoPane(benchmark::State& state) {
  frmDocVersionsComp w;
  w.setVersions(2, 1);
  w.Form_Load();
  int rows = 0;
  QObject::connect(&w, &frmDocVersionsComp::rowAppended, [&] { ++rows; });
  for (auto _ : state) {
    rows = 0;
    w.compareVersions();
  }
  state.counters["rows"] = rows;
  state.counters["peak_kb"] = double(peakKb());
}

void BM_RowsHtmlOnly(benchmark::State& state) {
  qsizetype n = 0;
  for (auto _ : state) n = allRows(g_input).size();
  state.counters["rows"] = double(n);
  state.counters["peak_kb"] = double(peakKb());
}

// The statements of a comparison and the appends of its finished rows, nothing else.
void BM_SqlAndAppendsOnly(benchmark::State& state) {
  const QStringList rows = allRows(g_input);
  WebBrowser wb;
  wb.Navigate(QString());
  for (auto _ : state) {
    benchmark::DoNotOptimize(cVersionAlignment::read(getOptions().DB(), 1, 1, 2).left.rows.size());
    wb.setBodyHtml(QString());
    for (const QString& r : rows) {
      wb.insertBodyHtmlAtEnd(r + QStringLiteral("</TABLE>"));
      QCoreApplication::processEvents();
    }
  }
  state.counters["peak_kb"] = double(peakKb());
}

void BM_GitWordDiffOfTheVersions(benchmark::State& state) {
  gitWordDiff(state, plainText(g_input.left.rows), plainText(g_input.right.rows));
}

void BM_Diff15kWords(benchmark::State& state) {
  bool exact = false;
  for (auto _ : state)
    benchmark::DoNotOptimize(cWordDiff::diffWords(g_left15k, g_right15k, &exact).size());
  state.counters["exact"] = exact ? 1 : 0;
  state.counters["peak_kb"] = double(peakKb());
}

void BM_GitWordDiff15kWords(benchmark::State& state) {
  gitWordDiff(state, g_left15k + '\n', g_right15k + '\n');
}

BENCHMARK(BM_CompareIntoPane)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RowsHtmlOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlAndAppendsOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GitWordDiffOfTheVersions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diff15kWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GitWordDiff15kWords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  g_dir = &dir;
  qputenv("MAROVINTA_HOME", dir.path().toUtf8());
  QApplication app(argc, argv);
  mrv::fixture::GenOptions o;
  o.docs = 1;
  o.versions = 2;
  o.articles = 2000;
  o.paragraphs = 4;
  o.edits = 3;
  QString error;
  const QString base = dir.filePath(QStringLiteral("MrvDb.db"));
  if (!mrv::fixture::generateDocumentDatabase(base, o, &error)) {
    std::fprintf(stderr, "versions_bench: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  gDBPath = base;
  resetOptionsForTesting();
  g_input = cVersionAlignment::read(getOptions().DB(), 1, 1, 2);
  QStringList words, reworded;
  const QStringList vocabulary = {"срок", "данък", "лице", "отчет", "сума", "вноска", "разход"};
  for (int i = 0; i < 15000; ++i)
    words << vocabulary[(i * 7 + i / 13) % vocabulary.size()] + QString::number(i % 101);
  reworded = words;
  for (int i = 5; i < reworded.size(); i += 40) reworded[i] = QStringLiteral("нова");
  g_left15k = words.join(' ');
  g_right15k = reworded.join(' ');
  return runBenchmarks(argc, argv,
                       {{"BM_CompareIntoPane", "BM_GitWordDiffOfTheVersions"},
                        {"BM_Diff15kWords", "BM_GitWordDiff15kWords"}});
}
