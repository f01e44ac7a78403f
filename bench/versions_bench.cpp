// Speed of the version comparison as the user waits for it, on a generated act in two versions
// (four paragraphs an article, a tenth of the articles changed by a few words, some added, some
// repealed) of 250, 500, 1,000 and 2,000 articles. Each case runs in a fresh process, ours and its
// floor in turn, and a line gives the medians and the median of the pairs' ratios:
//   BM_CompareIntoPane: the window shown, from the choice of the left version to the page
//     painted, beside the same rows given once to a plain QTextBrowser of the pane's size
//     (setHtml), laid out and painted. The window's pieces are laid out as they come, so its page
//     ends laid out; Qt lays out a page given whole in steps from the event loop after the first
//     screen, so the floor lays it out too. The same floor without that layout is on the line as
//     well, and when the first rows were painted;
//   BM_AnswersDuringCompare: how long input waits at any point of the comparison, and how long
//     a click on the stop button and Esc wait at three points;
//   BM_RowsHtmlOnly and BM_Diff15kWords: the rows' HTML alone and one element of 15,000 words,
//     beside git's word diff of the same texts.
// A case that fails says so; the program then exits 1, and 2 when an aim is not met.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextFrame>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#include "BenchCase.h"
#include "ModStaticOptions.h"
#include "SyntheticGenerator.h"
#include "WebBrowser.h"
#include "cVersionAlignment.h"
#include "cWordDiff.h"
#include "clsOptions.h"
#include "frmDocVersionsComp.h"

namespace {

constexpr int kPairs = 5;
constexpr int kAnswerRuns = 3;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString& path, const QString& text) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

// ---------------------------------------------------------------------------- In the child

// Figures for the parent: "FIG name value" lines.
void fig(const char* name, double value) {
  std::printf("FIG %s %.3f\n", name, value);
  std::fflush(stdout);
}

void pointAt(const QString& home) {
  qputenv("MAROVINTA_HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
  gDBPath = home + QStringLiteral("/DB/MrvDb.db");
  WebBrowser::setRootFolder(home);
  resetOptionsForTesting();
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

QStringList fifteenThousandWords(bool reworded) {
  QStringList words;
  const QStringList vocabulary = {"срок", "данък", "лице", "отчет", "сума", "вноска", "разход"};
  for (int i = 0; i < 15000; ++i)
    words << vocabulary[(i * 7 + i / 13) % vocabulary.size()] + QString::number(i % 101);
  if (reworded)
    for (int i = 5; i < words.size(); i += 40) words[i] = QStringLiteral("нова");
  return words;
}

// The act, the page file, the rows' HTML as the page ends up with them and the two texts.
int makeHome(const QString& home, int articles) {
  QDir(home).mkpath(QStringLiteral("DB"));
  QDir(home).mkpath(QStringLiteral("HTML"));
  QDir(home).mkpath(QStringLiteral("config"));
  QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/empty.htm"),
              home + QStringLiteral("/HTML/empty.htm"));
  mrv::fixture::GenOptions o;
  o.docs = 1;
  o.versions = 2;
  o.articles = articles;
  o.paragraphs = 4;
  o.edits = 3;
  QString error;
  if (!mrv::fixture::generateDocumentDatabase(home + QStringLiteral("/DB/MrvDb.db"), o, &error)) {
    std::fprintf(stderr, "versions_bench: %s\n", qPrintable(error));
    return 1;
  }
  pointAt(home);
  const cVersionAlignment::Input in = cVersionAlignment::read(getOptions().DB(), 1, 1, 2);
  if (in.failed || in.left.rows.isEmpty()) return 1;
  const QStringList rows = allRows(in);
  writeText(home + QStringLiteral("/rows.htm"),
            rows.join(QStringLiteral("</TABLE>")) + QStringLiteral("</TABLE>"));
  writeText(home + QStringLiteral("/rows.count"), QString::number(rows.size()));
  writeText(home + QStringLiteral("/left.txt"), plainText(in.left.rows));
  writeText(home + QStringLiteral("/right.txt"), plainText(in.right.rows));
  writeText(home + QStringLiteral("/left15k.txt"), fifteenThousandWords(false).join(' ') + '\n');
  writeText(home + QStringLiteral("/right15k.txt"), fifteenThousandWords(true).join(' ') + '\n');
  return 0;
}

// Paints of a window, finished: the time the first one that painted the page's rows ended.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget* window, QWidget* viewport, Clock::time_point* start)
      : m_viewport(viewport), m_start(start) {
    window->installEventFilter(this);
    viewport->installEventFilter(this);
  }
  double firstRowsMs = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_viewport && event->type() == QEvent::Paint && m_counting &&
        static_cast<QTextBrowser*>(m_viewport->parentWidget())
                ->document()
                ->rootFrame()
                ->childFrames()
                .size() > 0)
      m_rowsPainted = true;
    if (watched != m_viewport && event->type() == QEvent::UpdateRequest && !m_inside) {
      // The window paints all it has to inside this event: deliver it here to see it end.
      m_inside = true;
      m_counting = firstRowsMs < 0;
      QCoreApplication::sendEvent(watched, event);
      m_inside = false;
      if (m_rowsPainted && firstRowsMs < 0) firstRowsMs = msSince(*m_start);
      m_counting = false;
      return true;
    }
    return false;
  }

 private:
  QWidget* m_viewport;
  Clock::time_point* m_start;
  bool m_inside = false;
  bool m_counting = false;
  bool m_rowsPainted = false;
};

// The window as the user has it: shown at its designed size, the right version chosen and
// the left one in its list, loaded and painted.
QPointer<frmDocVersionsComp> openWindow() {
  auto* w = new frmDocVersionsComp;
  w->setVersions(2, 1);
  w->show();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QCoreApplication::processEvents();
  return w;
}

QString pageSizeFile(const QString& home) { return home + QStringLiteral("/pane-size.txt"); }

int compareCase(const QString& home, bool floor, bool laidOut) {
  pointAt(home);
  if (floor) {
    const QString rows = readText(home + QStringLiteral("/rows.htm"));
    QString page = readText(home + QStringLiteral("/HTML/empty.htm"));
    const qsizetype body = page.indexOf(QStringLiteral("<BODY>"), 0, Qt::CaseInsensitive);
    if (rows.isEmpty() || body < 0) return 1;
    page.insert(body + 6, rows);
    QSize size(900, 600);
    const QList<QByteArray> wh = [&] {
      QFile f(pageSizeFile(home));
      return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ') : QList<QByteArray>();
    }();
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
    QTextBrowser browser;
    browser.resize(size);
    browser.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents();
    const Clock::time_point start = Clock::now();
    browser.setHtml(page);
    // Qt lays out a page it is given whole in steps from the event loop, the first screen at
    // once; this floor lays it all out, as the window's pieces are.
    if (laidOut) browser.document()->documentLayout()->documentSize();
    browser.grab();
    fig("ms", msSince(start));
    return browser.document()->rootFrame()->childFrames().isEmpty() ? 1 : 0;
  }
  QPointer<frmDocVersionsComp> w = openWindow();
  Clock::time_point start = Clock::now();
  PaintWatch watch(w, w->oWB()->viewport(), &start);
  start = Clock::now();
  w->cboLeft_Click();
  if (!w) return 1;
  w->grab();
  fig("ms", msSince(start));
  fig("first", watch.firstRowsMs);
  writeText(pageSizeFile(home),
            QStringLiteral("%1 %2").arg(w->oWB()->width()).arg(w->oWB()->height()));
  const int tables = int(w->oWB()->bodyHtml().count(QStringLiteral("<TABLE")));
  const int expected = readText(home + QStringLiteral("/rows.count")).toInt();
  if (tables != expected || w->oWB()->document()->rootFrame()->childFrames().size() != tables) {
    std::fprintf(stderr, "the page has %d rows, %d expected\n", tables, expected);
    return 1;
  }
  return 0;
}

// Input as the window system delivers it: posted from another thread, with the time of posting.
class Probe : public QObject {
 public:
  static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 21);
  struct Event : QEvent {
    Clock::time_point posted;
    Event() : QEvent(kType), posted(Clock::now()) {}
  };
  QList<double> waits;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kType) return QObject::event(e);
    waits << std::chrono::duration<double, std::milli>(Clock::now() -
                                                       static_cast<Event*>(e)->posted)
                 .count();
    return true;
  }
};

// The longest wait of input posted every 5 ms through a whole comparison, and its 99th percentile.
int answerCase(const QString& home) {
  pointAt(home);
  QPointer<frmDocVersionsComp> w = openWindow();
  Probe probe;
  std::atomic<bool> running{true};
  std::thread poster([&] {
    while (running) {
      QCoreApplication::postEvent(&probe, new Probe::Event);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  w->cboLeft_Click();
  running = false;
  poster.join();
  QCoreApplication::processEvents();
  QList<double> waits = probe.waits;
  if (waits.size() < 10) return 1;
  std::sort(waits.begin(), waits.end());
  fig("longest", waits.last());
  fig("p99", waits[qsizetype(double(waits.size() - 1) * 0.99)]);
  return 0;
}

// Stop clicked, or Esc pressed in the page, `atMs` after the comparison started: how long the
// press waited, and until the comparison ended.
class Delivered : public QObject {
 public:
  Delivered(QObject* target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
  std::atomic<qint64> postedNs{0};
  double waitMs = -1;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == m_type && waitMs < 0 && postedNs > 0)
      waitMs = double(Clock::now().time_since_epoch().count() - postedNs) / 1e6;
    return false;
  }

 private:
  QEvent::Type m_type;
};

int interruptCase(const QString& home, bool esc, int atMs) {
  pointAt(home);
  QPointer<frmDocVersionsComp> w = openWindow();
  QWidget* target = esc ? static_cast<QWidget*>(w->oWB()) : w->cmdStop();
  Delivered delivered(target, esc ? QEvent::KeyPress : QEvent::MouseButtonRelease);
  static_assert(std::is_same_v<Clock::duration, std::chrono::nanoseconds>);
  const QPoint at = target->rect().center();
  const QPoint global = target->mapToGlobal(at);
  // Made here: Qt makes the input devices of events on the thread of the application.
  QList<QEvent*> events;
  if (esc) {
    events << new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)
           << new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  } else {
    events << new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier)
           << new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier);
  }
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(atMs));
    delivered.postedNs = Clock::now().time_since_epoch().count();
    for (QEvent* e : events) QCoreApplication::postEvent(target, e);
  });
  const Clock::time_point start = Clock::now();
  w->cboLeft_Click();
  const double endMs = msSince(start);
  poster.join();
  if (delivered.waitMs < 0) {
    std::fprintf(stderr, "the comparison ended before the %s came\n", esc ? "Esc" : "click");
    return 1;
  }
  const double pressedMs = double(delivered.postedNs - start.time_since_epoch().count()) / 1e6;
  fig("wait", delivered.waitMs);
  fig("toEnd", endMs - pressedMs);
  if (esc) {
    QCoreApplication::processEvents();
    if (w && w->isVisible()) return 1;
  } else if (!w || w->cmdStop()->isEnabled()) {
    return 1;
  }
  return 0;
}

int rowsCase(const QString& home, bool git, bool fifteenK) {
  pointAt(home);
  const QString left =
      home + (fifteenK ? QStringLiteral("/left15k.txt") : QStringLiteral("/left.txt"));
  const QString right =
      home + (fifteenK ? QStringLiteral("/right15k.txt") : QStringLiteral("/right.txt"));
  const QString a = readText(left).trimmed(), b = readText(right).trimmed();
  const Clock::time_point start = Clock::now();
  if (git) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("git")),
            {"diff", "--no-index", "--word-diff", left, right});
    if (!p.waitForFinished(120000)) return 1;
    if (p.readAllStandardOutput().isEmpty()) return 1;
  } else if (fifteenK) {
    bool exact = false;
    if (cWordDiff::diffWords(a, b, &exact).isEmpty()) return 1;
  } else if (allRows(cVersionAlignment::read(getOptions().DB(), 1, 1, 2)).isEmpty()) {
    return 1;
  }
  fig("ms", msSince(start));
  return 0;
}

// --------------------------------------------------------------------------- In the parent

bool g_caseFailed = false;
bool g_aimMissed = false;

QHash<QString, double> runFresh(const QStringList& arguments) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(), arguments);
  QHash<QString, double> figures;
  const bool ok =
      p.waitForFinished(900000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 3 && parts[0] == "FIG")
      figures.insert(QString::fromLatin1(parts[1]), parts[2].toDouble());
  }
  if (!ok || figures.isEmpty()) {
    std::printf("CASE FAILED: %s\n", qPrintable(arguments.join(u' ')));
    std::fflush(stdout);
    g_caseFailed = true;
    return {};
  }
  return figures;
}

double median(QList<double> v) {
  if (v.isEmpty()) return 0;
  std::sort(v.begin(), v.end());
  const qsizetype n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* verdict(bool met) {
  if (!met) g_aimMissed = true;
  return met ? "aim met" : "AIM NOT MET";
}

struct Pair {
  double ours = 0, floor = 0, ratio = 0;
  double fastestOurs = 0;
  QHash<QString, double> extra;  // medians of the other figures of ours
};

// `pairs` runs of ours and of the floor in turn; medians, the ratio the median of the pairs'.
Pair comparePairs(const QStringList& arguments, const QString& oursArg, const QString& floorArg,
                  int pairs) {
  QList<double> o, f, r;
  QHash<QString, QList<double>> extra;
  for (int i = 0; i < pairs; ++i) {
    const auto a = runFresh(arguments + QStringList{oursArg});
    const auto b = runFresh(arguments + QStringList{floorArg});
    if (a.isEmpty() || b.isEmpty()) continue;
    o << a.value(QStringLiteral("ms"));
    f << b.value(QStringLiteral("ms"));
    r << (f.last() > 0 ? o.last() / f.last() : 0);
    for (auto it = a.cbegin(); it != a.cend(); ++it) extra[it.key()] << it.value();
  }
  Pair p{
      median(o), median(f), median(r), o.isEmpty() ? 0 : *std::min_element(o.begin(), o.end()), {}};
  for (auto it = extra.cbegin(); it != extra.cend(); ++it)
    p.extra.insert(it.key(), median(it.value()));
  return p;
}

// The slope of log(time) over log(rows): 1 for a linear cost.
double slope(const QList<double>& rows, const QList<double>& ms) {
  const qsizetype n = rows.size();
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const double x = std::log(rows[i]), y = std::log(ms[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double d = double(n) * sxx - sx * sx;
  return d != 0 ? (double(n) * sxy - sx * sy) / d : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--make"))
    return makeHome(args.value(1), args.value(2).toInt());
  if (args.value(0) == QLatin1String("--case")) {
    const QString what = args.value(1), home = args.value(2), how = args.value(3);
    if (what == QLatin1String("compare"))
      return compareCase(home, how != QLatin1String("ours"), how == QLatin1String("laid"));
    if (what == QLatin1String("answer")) return answerCase(home);
    if (what == QLatin1String("stop") || what == QLatin1String("esc"))
      return interruptCase(home, what == QLatin1String("esc"), how.toInt());
    if (what == QLatin1String("rows") || what == QLatin1String("diff15k"))
      return rowsCase(home, how == QLatin1String("git"), what == QLatin1String("diff15k"));
    return 1;
  }

  const BenchRuntimeFolder runtime;
  QList<int> sizes;
  for (const QString& a : args) sizes << a.toInt();
  if (sizes.isEmpty()) sizes = {250, 500, 1000, 2000};
  const bool haveGit = !QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty();
  std::printf(
      "medians of %d fresh-process pairs, ours / floor = ratio (the median of the pairs')\n",
      kPairs);
  std::printf(
      "BM_CompareIntoPane: the window shown, left version chosen -> page painted, all of it laid"
      " out / the same rows in one QTextBrowser::setHtml of the pane's size + its layout +"
      " paint\n");
  QList<double> rowCounts, oursMs;
  double fastestMs = 0;
  std::vector<std::unique_ptr<QTemporaryDir>> homes;
  for (int articles : sizes) {
    homes.push_back(std::make_unique<QTemporaryDir>());
    const QString home = homes.back()->path();
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--make"), home, QString::number(articles)}) != 0) {
      std::printf("CASE FAILED: making an act of %d articles\n", articles);
      return 1;
    }
    const int rows = readText(home + QStringLiteral("/rows.count")).toInt();
    const Pair p = comparePairs({QStringLiteral("--case"), QStringLiteral("compare"), home},
                                QStringLiteral("ours"), QStringLiteral("laid"), kPairs);
    const Pair shown = comparePairs({QStringLiteral("--case"), QStringLiteral("compare"), home},
                                    QStringLiteral("ours"), QStringLiteral("floor"), kPairs);
    const double first = p.extra.value(QStringLiteral("first"), -1);
    const bool last = articles == sizes.last();
    std::printf(
        "BM_CompareIntoPane %4d articles %5d rows: %8.1f / %8.1f ms = %4.2f%s | first rows "
        "painted %6.1f ms (%s) | setHtml + paint of the first screen only: %8.1f / %8.1f ms = "
        "%4.2f\n",
        articles, rows, p.ours, p.floor, p.ratio,
        last ? qPrintable(QStringLiteral(" (<= 0.80: ") + verdict(p.ratio <= 0.8) + u')') : "",
        first, verdict(first >= 0 && first <= 150), shown.ours, shown.floor, shown.ratio);
    std::fflush(stdout);
    rowCounts << rows;
    oursMs << median({p.ours, shown.ours});
    fastestMs = std::min(p.fastestOurs, shown.fastestOurs);
  }
  if (rowCounts.size() >= 2) {
    const double s = slope(rowCounts, oursMs);
    std::printf(
        "BM_CompareIntoPane slope of log(time) over log(rows), %d sizes: %.2f (<= 1.15: %s)\n",
        int(rowCounts.size()), s, verdict(s <= 1.15));
  }

  const QString home = homes.back()->path();
  const int articles = sizes.last();
  // Early, half-way and late in the largest comparison, as fast as it ran.
  const double lastMs = fastestMs > 0 ? fastestMs : 1000;
  const QList<int> stopAtMs = {50, int(lastMs * 0.5), int(lastMs * 0.8)};
  {
    QList<double> longest, p99;
    for (int i = 0; i < kAnswerRuns; ++i) {
      const auto f = runFresh({QStringLiteral("--case"), QStringLiteral("answer"), home});
      if (f.isEmpty()) continue;
      longest << f.value(QStringLiteral("longest"));
      p99 << f.value(QStringLiteral("p99"));
    }
    std::printf(
        "BM_AnswersDuringCompare %d articles: input posted every 5 ms waited at most %.1f ms, 99%% "
        "within %.1f ms (median of %d runs; <= 200: %s)\n",
        articles, median(longest), median(p99), kAnswerRuns, verdict(median(longest) <= 200));
    for (const char* what : {"stop", "esc"}) {
      for (int at : stopAtMs) {
        QList<double> wait, toEnd;
        for (int i = 0; i < kAnswerRuns; ++i) {
          const auto f =
              runFresh({QStringLiteral("--case"), QLatin1String(what), home, QString::number(at)});
          if (f.isEmpty()) continue;
          wait << f.value(QStringLiteral("wait"));
          toEnd << f.value(QStringLiteral("toEnd"));
        }
        std::printf(
            "BM_AnswersDuringCompare %d articles: %-4s at %4d ms waited %6.1f ms, comparison "
            "ended %6.1f ms after it%s (<= 200: %s)\n",
            articles, what, at, median(wait), median(toEnd),
            qstrcmp(what, "stop") == 0 ? " (the stop handler pauses 200 ms by design)" : "",
            verdict(!wait.isEmpty() && median(wait) <= 200));
      }
    }
  }
  if (haveGit) {
    const Pair rows = comparePairs({QStringLiteral("--case"), QStringLiteral("rows"), home},
                                   QStringLiteral("ours"), QStringLiteral("git"), kPairs);
    std::printf(
        "BM_RowsHtmlOnly %d articles: the rows' HTML / git diff --word-diff of the texts: "
        "%.1f / %.1f ms = %.2f\n",
        articles, rows.ours, rows.floor, rows.ratio);
    const Pair words = comparePairs({QStringLiteral("--case"), QStringLiteral("diff15k"), home},
                                    QStringLiteral("ours"), QStringLiteral("git"), kPairs);
    std::printf("BM_Diff15kWords: diffWords / git diff --word-diff: %.1f / %.1f ms = %.2f\n",
                words.ours, words.floor, words.ratio);
  } else {
    std::printf("BM_RowsHtmlOnly, BM_Diff15kWords: skipped, git is not installed\n");
  }
  if (g_caseFailed) return 1;
  return g_aimMissed ? 2 : 0;
}
