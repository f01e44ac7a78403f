// Speed of the full search on a generated database (50,000 documents, 100,000 act versions):
// from the search button to the results window shown and painted, beside the statements that run
// captured, through SQLite 3's own sqlite3_get_table on the same files. Each case runs in a fresh
// process, in interleaved pairs, with the peak memory it adds.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

#include "BenchCase.h"
#include "Cp1251.h"
#include "ModStaticOptions.h"
#include "SyntheticGenerator.h"
#include "cKavuzet.h"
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

constexpr int kPairs = 7;

void setForm(frmSearch& s, const Case& c) {
  s.txtSearch->setText(QString::fromUtf8(c.text));
  s.chkTitlesOnly->setChecked(c.titlesOnly);
  s.chkLastVer->setChecked(c.lastVersionsOnly);
  s.chkCanceled->setChecked(true);
  s.chkActive->setChecked(true);
}

// The statements of one run, as the builder runs them, and the final one in file 0.
QList<QPair<int, QString>> statements(frmSearch& s, const Case& c) {
  setForm(s, c);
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

// One case in this process: the search form is open on the case's choices, the database too.
int runCase(const QString& home, const Case& c, bool floor) {
  gDBPath = home + QStringLiteral("/DB/MrvDb.db");
  getOptions().DB();
  frmSearch search;
  if (floor) {
    QList<QPair<int, QByteArray>> sql;
    for (const auto& [file, text] : statements(search, c)) sql.append({file, mrv::toAnsi(text)});
    sqlite3* files[6] = {};
    for (int k = 0; k < 6; ++k) {
      sqlite3_open_v2(QFile::encodeName(gDBPath + QString::number(k)).constData(), &files[k],
                      SQLITE_OPEN_READONLY, nullptr);
      sqlite3_create_function_v2(files[k], "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 like, nullptr, nullptr, nullptr);
    }
    int rows = 0;
    BenchCase bc;
    for (const auto& [file, bytes] : sql) {
      char** table = nullptr;
      int cols = 0;
      if (sqlite3_get_table(files[file], bytes.constData(), &table, &rows, &cols, nullptr) !=
          SQLITE_OK)
        return 1;
      sqlite3_free_table(table);
    }
    bc.report();
    std::fprintf(stderr, "floor: %d rows\n", rows);
    return rows > 0 ? 0 : 1;
  }
  setForm(search, c);
  search.show();
  QApplication::processEvents();
  BenchCase bc;
  search.Command1_Click();
  const QList<QWidget*> results = cWindows::findAll(QStringLiteral("frmResult"));
  if (results.isEmpty()) return 1;
  auto* list = qobject_cast<frmResult*>(results.first());
  list->window()->grab();
  bc.report();
  std::fprintf(stderr, "ours: %d hits\n", list->ListView1->topLevelItemCount());
  return list->ListView1->topLevelItemCount() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  cKavuzet::setLibraryPathForTesting(QStringLiteral(MRV_APP_DIR));
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--case")) {
    qputenv("MAROVINTA_HOME", args.value(1).toUtf8());
    return runCase(args.value(1), kCases[qBound(0, args.value(2).toInt(), 2)],
                   args.value(3) != QLatin1String("ours"));
  }
  QTemporaryDir tmp;
  const QString home = args.value(0) == QLatin1String("--make") ? args.value(1) : tmp.path();
  QDir(home).mkpath(QStringLiteral("DB"));
  mrv::fixture::GenOptions o;
  o.docs = 50000;
  o.versions = 100000;
  o.articles = 4;
  o.paragraphs = 2;
  o.links = 1;
  o.categories = 200;
  QString error;
  if (!mrv::fixture::generateDocumentDatabase(home + QStringLiteral("/DB/MrvDb.db"), o, &error))
    qFatal("%s", qPrintable(error));
  if (args.value(0) == QLatin1String("--make")) return 0;
  std::printf(
      "search run to the results window painted / its statements through sqlite3_get_table, "
      "median of %d fresh-process pairs\n",
      kPairs);
  const char* labels[] = {"titles, latest", "texts, latest", "texts, all"};
  QList<int> which;
  for (const QString& a : args) which << qBound(0, a.toInt(), 2);
  if (which.isEmpty()) which = {0, 1, 2};
  for (int k : which)
    BenchCase::comparePrint(QString::fromLatin1(labels[k]),
                            {QStringLiteral("--case"), home, QString::number(k)}, kPairs);
  return BenchCase::exitCode();
}
