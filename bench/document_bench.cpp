// Opening an act version of 1,000, 2,000 and 4,000 articles (four paragraphs, three links each)
// as the user sees it, from the call that opens the window to the painted window, beside its
// floor: the page's SQL and a plain QTextBrowser given the same final HTML and painted. Each case
// runs in a fresh process, with the peak memory it adds and what it keeps. Also the page build
// alone beside its SQL alone. Arguments: article counts.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <cstdio>

#include "BenchCase.h"
#include "Fixture.h"
#include "ModStaticOptions.h"
#include "NullInfoForm.h"
#include "NullMainForm.h"
#include "SyntheticGenerator.h"
#include "WebBrowser.h"
#include "cActPage.h"
#include "cDBMul.h"
#include "cKavuzet.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmDocument.h"
#include "modCommon.h"
#include "modDocNavigate.h"

namespace {

constexpr int kPairs = 7;

QString dbBase(const QString& home) { return home + QStringLiteral("/DB/MrvDb.db"); }
// The final HTML of the window: with its anchor names, and without them (Qt is slow with many).
// The size of the window's page, which the window's case leaves for the floor's (each pair runs
// the window first), so that both lay the page out at the same width.
QString pageSizeFile(const QString& home) { return home + QStringLiteral("/page-size.txt"); }

QString finalHtmlFile(const QString& home, bool named) {
  return home + (named ? QStringLiteral("/final.htm") : QStringLiteral("/final-plain.htm"));
}

// The statements the page builder runs, and nothing else.
void pageSql(cDBMul& db, qint32 ver) {
  const QString v = QString::number(ver);
  const auto row = db.GetSingleRow(
      "SELECT dt.id AS id, tt, dt.st AS st, ar, lvi, tid, dv, vtd AS dt FROM dv LEFT JOIN dt ON "
      "dti=dt.id WHERE dv.id=" +
      v);
  const QString k = row->Items().Item(6).text();
  const QString d = row->Items().Item(1).text();
  const auto els =
      db.ExecQuery("SELECT ds" + k + ".id AS id, de" + k + ".id AS elid, tt, ct, tid, tp FROM ds" +
                       k + " LEFT JOIN de" + k + " ON eid=de" + k + ".id WHERE dvi=" + v +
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
}

qint32 versionOf(cDBMul& db) {
  return db.GetSingleValue(QStringLiteral("SELECT lvi FROM dt WHERE id=1"), 0).toInt();
}

// A program folder with the generated act, the shipped user database and the page template,
// and the final HTML of the act's window (template around page) for the floor.
void makeHome(const QString& home, int articles) {
  QDir root(home);
  for (const char* d : {"DB", "HTML", "dataf", "temp", "Updates", "config"})
    root.mkpath(QLatin1String(d));
  for (const char* f : {"template.htm", "arrows.gif"})
    QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/") + f, home + "/HTML/" + f);
  QString error;
  if (!mrv::fixture::buildUserDatabase(home + QStringLiteral("/DB/UserDb.db"), QString(), true,
                                       &error))
    qFatal("user database: %s", qPrintable(error));
  mrv::fixture::GenOptions o;
  o.docs = 5;  // four acts and one other document
  o.versions = 4;
  o.articles = articles;
  o.paragraphs = 4;
  o.links = 3;
  o.categories = 2;
  if (!mrv::fixture::generateDocumentDatabase(dbBase(home), o, &error))
    qFatal("generate: %s", qPrintable(error));

  cDBMul db;
  db.OpenDB(dbBase(home));
  cActPage::VersionInfo info;
  const QString page = cActPage::renderVersion(db, versionOf(db), false, info);
  QFile t(home + QStringLiteral("/HTML/template.htm"));
  t.open(QIODevice::ReadOnly);
  QString html = QString::fromUtf8(t.readAll());
  static const QRegularExpression bodyOpen(QStringLiteral("<body\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = bodyOpen.match(html);
  html.insert(m.hasMatch() ? m.capturedEnd() : 0, page);
  QFile out(finalHtmlFile(home, true));
  out.open(QIODevice::WriteOnly);
  out.write(html.toUtf8());
  out.close();
  static const QRegularExpression named(QStringLiteral("<a\\s+name=[^>]*>(.*?)</a>"),
                                        QRegularExpression::CaseInsensitiveOption);
  html.replace(named, QStringLiteral("\\1"));
  QFile plain(finalHtmlFile(home, false));
  plain.open(QIODevice::WriteOnly);
  plain.write(html.toUtf8());
}

// The window as the info window opens it, painted.
// With `laidOut`, also until the whole page is laid out: Qt lays out a long page in steps from
// the event loop, and the window lets events through after its page is set, so without this the
// window's figure holds some of those steps and the floor's none.
int openActCase(const QString& home, bool floor, bool named, bool laidOut) {
  cDBMul floorDb;
  cDBMul* db = &floorDb;
  NullMainForm main;
  NullInfoForm info;
  if (floor) {
    floorDb.OpenDB(dbBase(home));
  } else {
    gDBPath = dbBase(home);
    WebBrowser::setRootFolder(home);
    setMainForm(&main);
    setInfoForm(&info);
    db = &getOptions().DB();
  }
  const qint32 ver = versionOf(*db);
  QFile sizeFile(pageSizeFile(home));
  QSize pageSize(900, 700);
  if (floor && sizeFile.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> wh = sizeFile.readAll().split(' ');
    pageSize = QSize(wh.value(0).toInt(), wh.value(1).toInt());
  }
  QApplication::processEvents();

  BenchCase c;
  if (floor) {
    pageSql(*db, ver);
    QFile f(finalHtmlFile(home, named));
    f.open(QIODevice::ReadOnly);
    const QString html = QString::fromUtf8(f.readAll());
    QTextBrowser browser;
    browser.resize(pageSize);
    // The page's pictures come from the folder of the template, as in the window.
    browser.document()->setBaseUrl(QUrl::fromLocalFile(home + QStringLiteral("/HTML/")));
    // The browser steps of the window: shown, hidden while the page is set, shown again.
    browser.show();
    browser.hide();
    browser.setHtml(html);
    browser.show();
    if (laidOut) browser.document()->documentLayout()->documentSize();
    browser.grab();
    c.report();
    return browser.document()->isEmpty() ? 1 : 0;
  }
  QString tag = QStringLiteral("V") + QString::number(ver);
  ::docNavigate(ver, tag, QStringLiteral("1"), QStringLiteral("top"), QString(), 0);
  auto* w = qobject_cast<frmDocument*>(cWindows::find(QStringLiteral("frmDocument"), tag));
  if (!w) return 1;
  if (laidOut) w->WebBrowser1->document()->documentLayout()->documentSize();
  w->grab();
  c.report();
  if (sizeFile.open(QIODevice::WriteOnly))
    sizeFile.write(QByteArray::number(w->WebBrowser1->width()) + ' ' +
                   QByteArray::number(w->WebBrowser1->height()));
  return w->WebBrowser1->document()->isEmpty() ? 1 : 0;
}

// The page text alone beside the page's SQL alone.
int buildPageCase(const QString& home, bool floor) {
  cDBMul db;
  db.OpenDB(dbBase(home));
  const qint32 ver = versionOf(db);
  BenchCase c;
  if (floor) {
    pageSql(db, ver);
    c.report();
    return 0;
  }
  cActPage::VersionInfo info;
  const QString page = cActPage::renderVersion(db, ver, false, info);
  c.report();
  return page.isEmpty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  cKavuzet::setLibraryPathForTesting(QStringLiteral(MRV_APP_DIR));
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--case")) {
    qputenv("MAROVINTA_HOME", args.value(2).toUtf8());
    qputenv("XDG_CONFIG_HOME", (args.value(2) + QStringLiteral("/config")).toUtf8());
    const bool floor = args.value(3) != QLatin1String("ours");
    const QString what = args.value(1);
    if (what == QLatin1String("page")) return buildPageCase(args.value(2), floor);
    return openActCase(args.value(2), floor, args.value(3) == QLatin1String("named"),
                       what == QLatin1String("laid"));
  }

  if (args.value(0) == QLatin1String("--make")) {
    makeHome(args.value(1), args.value(2).toInt());
    return 0;
  }
  const BenchRuntimeFolder runtime;
  QList<int> sizes;
  for (const QString& a : args) sizes << a.toInt();
  if (sizes.isEmpty()) sizes = {1000, 2000, 4000};
  std::printf("median of %d fresh-process pairs, ours / floor = ratio\n", kPairs);
  std::printf(
      "open: the window painted / the page's SQL + QTextBrowser::setHtml of the final HTML"
      " without its anchor names + paint\n");
  std::printf("laid: the same until the whole page is laid out\n");
  std::printf("open-named: as open, the floor given the final HTML with its anchor names\n");
  std::printf("page: the page text built / the page's SQL alone\n");
  for (int articles : sizes) {
    QTemporaryDir dir;
    makeHome(dir.path(), articles);
    const QStringList open = {QStringLiteral("--case"), QStringLiteral("open"), dir.path()};
    BenchCase::comparePrint(QStringLiteral("open %1").arg(articles), open, kPairs);
    BenchCase::comparePrint(QStringLiteral("laid %1").arg(articles),
                            {QStringLiteral("--case"), QStringLiteral("laid"), dir.path()}, kPairs);
    // Qt alone takes many times as long with the anchor names, more than linearly: fewer pairs
    // do, and the largest act is left out.
    if (articles <= 2000)
      BenchCase::comparePrint(QStringLiteral("open-named %1").arg(articles), open, 3,
                              QStringLiteral("named"));
    BenchCase::comparePrint(QStringLiteral("page %1").arg(articles),
                            {QStringLiteral("--case"), QStringLiteral("page"), dir.path()}, kPairs);
  }
  return BenchCase::exitCode();
}
