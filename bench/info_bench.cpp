// Speed of the info window's contents on a generated database (5,000 categories, 50,000
// documents, one document with 20,000 incoming links): each step beside its SQL alone.
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include "BenchMain.h"
#include "GeneratedHome.h"
#include "ModStaticOptions.h"
#include "NullInfoForm.h"
#include "cDBMul.h"
#include "cInfoPane.h"
#include "clsOptions.h"
#include "frmToPrepratki.h"

namespace {

// Times three parts of the info window, the category tree, a page of titles and the window of
// incoming links, each beside a case that runs only SQL for the same data. The cases share one
// World, built at the first call of world(), so they all see the same generated database with its
// links already thinned out. Its home member comes first, which puts the database in place before
// the constructor body runs statements on it. main hands the case names in pairs to runBenchmarks,
// which prints the ratios and turns a case's error into the exit code.
struct World {
  // Every act's paragraph links document 1 once: one article each gives 40,000 such links,
  // of which every second is dropped below.
  GeneratedHome home{{.docs = 50000,
                      .versions = 50000,
                      .articles = 1,
                      .paragraphs = 1,
                      .links = 1,
                      .categories = 5000}};
  NullInfoForm info;
  int incoming = 0;
  World() {
    setInfoForm(&info);
    db().ExecNonQuery(QStringLiteral("DELETE FROM el WHERE dti=1 AND id % 2 = 0"), false, 0);
    // Counted after the deletion, so the counter shown with the links case is the number of links
    // really left.
    incoming = db().GetSingleValue(QStringLiteral("SELECT count(*) FROM el WHERE dti=1"),
                                   QStringLiteral("0"), false, 0)
                   .toInt();
  }
  cDBMul& db() { return getOptions().DB(); }
  // The groups are sorted by size, largest first, so the first row names the category with the
  // most documents.
  qint32 busiestCategory() {
    return db()
        .GetSingleValue(QStringLiteral("SELECT cid FROM dc GROUP BY cid ORDER BY count(*) DESC"),
                        QStringLiteral("1"), false, 0)
        .toInt();
  }
};

World& world() { return GeneratedHome::world<World>("info_bench"); }

void BM_FillTree(benchmark::State& state) {
  world();  // the application object comes before the first widget
  QTreeWidget tree;
  for (auto _ : state) {
    QString list;
    // Clearing is inside the timed loop: each fill starts from an empty tree, and the figure
    // includes removing the previous items.
    tree.clear();
    cInfoPane::fillTreeMegaFast(&tree, 1, list, world().db());
  }
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond);

void BM_FillTree_SqlOnly(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(world().db().ExecQuery(
        QStringLiteral("SELECT id, nm, pid FROM cs ORDER BY pid, py"), false, 0));
}
BENCHMARK(BM_FillTree_SqlOnly)->Unit(benchmark::kMillisecond);

void BM_TitlePage(benchmark::State& state) {
  cInfoPane pane(&world().info, nullptr, nullptr, nullptr, nullptr);
  // Looked up before the loop, so the search for the category is not timed; the id has to fit 16
  // bits.
  const qint16 cat = qint16(world().busiestCategory());
  for (auto _ : state) {
    // Set back before each call so that every iteration starts from the same position, as the
    // floor does with LIMIT 0, 40.
    world().info.iNavPos = 0;
    benchmark::DoNotOptimize(pane.getTitles(cat));
  }
}
BENCHMARK(BM_TitlePage)->Unit(benchmark::kMillisecond);

void BM_TitlePage_SqlOnly(benchmark::State& state) {
  const QString id = QString::number(world().busiestCategory());
  // The two halves split on tp: this one takes the rows where it is not 1, the other those where
  // it is 1, joined to dv through lvi.
  const QString a = QStringLiteral(" FROM dc LEFT JOIN dt ON dt.id=dc.did  WHERE dc.cid=") + id +
                    QStringLiteral(" AND lvi<>0 AND did IS NOT NULL AND tp<>1");
  const QString b =
      QStringLiteral(
          "FROM dc LEFT JOIN dt ON dt.id=dc.did LEFT JOIN dv ON dt.lvi=dv.id  WHERE dc.cid=") +
      id + QStringLiteral(" AND lvi<>0 AND did IS NOT NULL AND tp=1");
  for (auto _ : state) {
    // One statement counts all the titles and the next fetches the first 40 by title, so the floor
    // pays for both.
    benchmark::DoNotOptimize(world().db().GetSingleValue(
        QStringLiteral("SELECT count(*) FROM ( SELECT DISTINCT dt.id ") + a +
            QStringLiteral(" UNION  SELECT DISTINCT dt.id ") + b + QStringLiteral(")"),
        QStringLiteral("0"), false, 0));
    benchmark::DoNotOptimize(world().db().ExecQuery(
        QStringLiteral(" SELECT DISTINCT dt.id AS id, tt, ar, tp, dt.st AS st, dt.ar AS status ") +
            a +
            QStringLiteral(
                " UNION SELECT DISTINCT dv.id AS id, tt, ar, tp, dt.st AS st, dv.st AS status ") +
            b + QStringLiteral(" ORDER BY tt ASC  LIMIT 0, 40"),
        false, 0));
  }
}
BENCHMARK(BM_TitlePage_SqlOnly)->Unit(benchmark::kMillisecond);

void BM_LinksToWindow(benchmark::State& state) {
  // Document 1 is the one the generated links point at, so its lvi opens the window on the heavy
  // case.
  const qint32 dvi = world()
                         .db()
                         .GetSingleValue(QStringLiteral("SELECT lvi FROM dt WHERE id=1"),
                                         QStringLiteral("1"), false, 0)
                         .toInt();
  state.counters["incoming"] = world().incoming;
  for (auto _ : state) {
    // A new window per iteration, so building and destroying it is part of the figure.
    frmToPrepratki w;
    w.dvi = dvi;
    if (!w.Form_Load()) state.SkipWithError("window did not load");
  }
}
BENCHMARK(BM_LinksToWindow)->Unit(benchmark::kMillisecond);

void BM_LinksToWindow_SqlOnly(benchmark::State& state) {
  cDBMul& db = world().db();
  for (auto _ : state) {
    QStringList referring;
    // A link's source is a row id, sei, in the de table numbered by sti, so each table is asked
    // apart. For k = 2 and the ids 7 and 9 the second statement reads dti from de2 where id is in
    // (7,9).
    for (int k = 1; k <= 5; ++k) {
      const auto sei = db.ExecQuery(
          QStringLiteral("SELECT DISTINCT sei  FROM el  WHERE dti=1 AND sti=") + QString::number(k),
          false, 0);
      QStringList ids;
      for (const cDBRow& r : sei->Rows()) ids << r.Items().Item(1).text();
      if (ids.isEmpty()) continue;
      const auto own =
          db.ExecQuery(QStringLiteral("SELECT DISTINCT dti  FROM de") + QString::number(k) +
                           QStringLiteral(" WHERE id IN (") + ids.join(u',') + u')',
                       false, qint16(k));
      // A document can be added from several tables; the repeats do no harm inside the IN list
      // below.
      for (const cDBRow& r : own->Rows()) referring << r.Items().Item(1).text();
    }
    benchmark::DoNotOptimize(db.ExecQuery(
        QStringLiteral(
            "SELECT DISTINCT dt.id AS srcTitid, dt.tt AS srcTitle  FROM dt LEFT JOIN dv ON "
            "dt.id=dv.dti  WHERE dt.tp=1 AND dt.id IN (") +
            referring.join(u',') +
            QStringLiteral(") AND dt.tt IS NOT NULL  ORDER BY srcTitle ASC LIMIT 0, 20"),
        false, 0));
  }
}
BENCHMARK(BM_LinksToWindow_SqlOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The floor names begin with our names, yet are not taken for ours: runBenchmarks accepts only
  // an exact name or one that goes on with a slash.
  return runBenchmarks(argc, argv,
                       {{"BM_FillTree", "BM_FillTree_SqlOnly"},
                        {"BM_TitlePage", "BM_TitlePage_SqlOnly"},
                        {"BM_LinksToWindow", "BM_LinksToWindow_SqlOnly"}});
}
