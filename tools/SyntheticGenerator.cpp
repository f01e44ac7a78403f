// The synthetic generator: the schema comes from the fixture tool, the rows go in through
// SQLite prepared statements, because benchmark databases hold millions of rows.
#include "SyntheticGenerator.h"

#include <sqlite3.h>

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <random>

#include "Cp1251.h"
#include "Fixture.h"

namespace mrv::fixture {
namespace {

// Fills a six-file document database with pseudo-random rows. Generator::run has the fixture tool
// create the files, opens them, starts a transaction in each and prepares the INSERTs; generate
// then hands each document id to writeAct or writeOther and ends with the categories. Elements and
// their places go into files 1 to 5, the other rows into file 0. The random choices come from one
// seeded engine, so adding or moving a pick changes everything generated after it. Row failures
// collect in ok_ and lastError_, which run reports once the files are closed.
QString dateCode(const QDate& d) {
  // The digits yyyymmdd read as one number in base 36: 1 January 2000 is 20000101, written
  // "bwo6d".
  return QString::number(d.year() * 10000 + d.month() * 100 + d.day(), 36);
}

// One prepared INSERT; texts are bound as windows-1251 bytes, as the program writes them.
class Insert {
 public:
  // A failed prepare leaves stmt_ null; run then returns false, because SQLite answers a null
  // statement with a misuse code, not SQLITE_DONE.
  Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Insert() { sqlite3_finalize(stmt_); }
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;

  bool ok() const { return stmt_ != nullptr; }

  // Binds by position, so the list must match the placeholders in number and order: a reset keeps
  // old bindings, and a missing value would repeat the previous row's.
  bool run(std::initializer_list<QVariant> values) {
    int i = 1;
    for (const QVariant& v : values) {
      // In Qt 6 a variant holding a null QString is not null itself, so QString() arguments arrive
      // as empty text, not as NULL.
      if (v.isNull()) {
        sqlite3_bind_null(stmt_, i);
      } else if (v.typeId() == QMetaType::QString) {
        const QByteArray b = toAnsi(v.toString());
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is gone before the step below.
        sqlite3_bind_text(stmt_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int64(stmt_, i, v.toLongLong());
      }
      ++i;
    }
    const int rc = sqlite3_step(stmt_);
    // Reset on failure as well, because SQLite refuses new bindings on a statement that is still
    // running.
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// One of the six database files. The statements stay null for file 0, and the id counters are per
// file, so an element id means something only together with its file number.
struct File {
  sqlite3* db = nullptr;
  std::unique_ptr<Insert> de, ds;
  qint64 nextElement = 1;
  qint64 nextPlace = 1;
};

// An article's latest wording, carried from version to version. Element 0 means that nothing was
// written yet; texts is filled only when edits are asked for.
struct Article {
  qint64 element = 0;
  QList<qint64> paragraphs;
  QString head;
  QStringList texts;
};

const char* const kWords[] = {"задължение",   "данък",    "осигуровка", "срок",   "лице",
                              "предприятие",  "отчет",    "декларация", "сума",   "вноска",
                              "счетоводство", "документ", "разход",     "приход", "плащане"};

// Good for one run: the id counters, acts_, ok_ and lastError_ are not set back.
class Generator {
 public:
  Generator(const GenOptions& o) : o_(o), rnd_(o.seed) {}

  bool run(const QString& base, QString* error) {
    if (!buildDocumentDatabase(base, {}, error)) return false;
    for (int k = 0; k < 6; ++k) {
      const QByteArray name = QString(base + QString::number(k)).toLocal8Bit();
      if (sqlite3_open(name.constData(), &files_[k].db) != SQLITE_OK) {
        return fail(error, QStringLiteral("cannot open %1").arg(QString::fromLocal8Bit(name)));
      }
      // Trades durability for speed: nothing waits for the disk, and one transaction per file
      // avoids a commit per row.
      exec(k, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; BEGIN");
      if (k > 0) {
        const QByteArray de =
            QStringLiteral("INSERT INTO de%1 VALUES (?,?,?,?,?,?)").arg(k).toLatin1();
        const QByteArray ds = QStringLiteral("INSERT INTO ds%1 VALUES (?,?,?,?)").arg(k).toLatin1();
        files_[k].de = std::make_unique<Insert>(files_[k].db, de.constData());
        files_[k].ds = std::make_unique<Insert>(files_[k].db, ds.constData());
      }
    }
    sqlite3* db0 = files_[0].db;
    dt_ = std::make_unique<Insert>(db0, "INSERT INTO dt VALUES (?,?,?,?,?,?,?,?)");
    dv_ = std::make_unique<Insert>(db0, "INSERT INTO dv VALUES (?,?,?,?,?)");
    el_ = std::make_unique<Insert>(db0, "INSERT INTO el VALUES (NULL,?,?,?,?,?,?)");
    bool ok = generate();
    // The COMMIT stands before "&& ok" so that each file is committed even after a failure; the
    // other way round, the short circuit would skip it.
    for (int k = 0; k < 6; ++k) ok = exec(k, "COMMIT") && ok;
    // Statements have to be finalized first, as sqlite3_close refuses a connection that still has
    // some.
    dt_.reset();
    dv_.reset();
    el_.reset();
    for (File& f : files_) {
      f.de.reset();
      f.ds.reset();
      sqlite3_close(f.db);
      f.db = nullptr;
    }
    if (!ok) return fail(error, QStringLiteral("generating %1 failed: %2").arg(base, lastError_));
    return true;
  }

 private:
  bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    // When run fails at its end the handles are already null, which sqlite3_close accepts as a
    // no-op.
    for (File& f : files_) {
      sqlite3_close(f.db);
      f.db = nullptr;
    }
    return false;
  }

  bool exec(int k, const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(files_[k].db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
      lastError_ = QString::fromUtf8(msg ? msg : "");
      sqlite3_free(msg);
      return false;
    }
    return true;
  }

  // Keeps the first error text, as later failures are often only consequences. Call it right after
  // the statement, before another call on db replaces the message.
  bool check(bool ok, sqlite3* db) {
    if (!ok && lastError_.isEmpty()) lastError_ = QString::fromUtf8(sqlite3_errmsg(db));
    return ok;
  }

  // A number from 0 to n - 1; n must be at least 1, so callers rule out empty ranges themselves.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }

  QString words(int n) {
    QStringList w;
    for (int i = 0; i < n; ++i) w << QString::fromUtf8(kWords[pick(std::size(kWords))]);
    return w.join(u' ');
  }

  // The text with `edits` of its words replaced.
  QString edit(const QString& text) {
    // Positions may repeat and a word may be replaced by itself, so `edits` is the upper limit of
    // changed words.
    QStringList w = text.split(u' ');
    for (int i = 0; i < o_.edits && !w.isEmpty(); ++i)
      w[pick(int(w.size()))] = QString::fromUtf8(kWords[pick(std::size(kWords))]);
    return w.join(u' ');
  }

  // Used both for the act's dt row and for link texts, so the two agree.
  static QString actAbbreviation(int id) { return QStringLiteral("ЗСП-%1").arg(id); }

  // Adds a de row to file k and returns its id. A failure only clears ok_ and the id is still
  // returned; the callers' loops and results test ok_.
  qint64 element(int k, int dti, const QString& label, const QString& title, const QString& text,
                 const char* kind) {
    File& f = files_[k];
    const qint64 id = f.nextElement++;
    if (!check(f.de->run({id, dti, label, title, text, QString::fromLatin1(kind)}), f.db))
      ok_ = false;
    return id;
  }

  // Puts an element into the tree of one version. The parent is the id of a place, not of an
  // element, and 0 for the root, so parents must be placed before their children.
  qint64 place(int k, qint64 version, qint64 element, qint64 parent) {
    File& f = files_[k];
    const qint64 id = f.nextPlace++;
    if (!check(f.ds->run({id, version, element, parent}), f.db)) ok_ = false;
    return id;
  }

  struct Link {
    int target;
    QString label;
    QString text;
  };

  // The text of a linking element carries each link text once.
  QString linkTexts(QList<Link>* links, bool hubFirst) {
    QString text;
    for (int j = 0; j < o_.links; ++j) {
      // Document 1 can serve as the hub because id 1 is always an act.
      const int target = (j == 0 && hubFirst) ? 1 : acts_[pick(int(acts_.size()))];
      // Every fifth link (j = 4, 9, ...) leads to a whole act. Without articles all of them do,
      // since pick(0) has no valid range.
      const bool whole = o_.articles == 0 || j % 5 == 4;
      // The labels must be spelled as writeAct spells them for its title and article elements.
      const QString label =
          whole ? QStringLiteral("top") : QStringLiteral("Чл. %1").arg(1 + pick(o_.articles));
      // For article 7 of act 1 the text is "чл. 7 от ЗСП-1".
      const QString slt =
          whole ? actAbbreviation(target)
                : QStringLiteral("%1 от %2").arg(label.toLower(), actAbbreviation(target));
      links->append({target, label, slt});
      text += QStringLiteral(" съгласно %1 (%2),").arg(slt).arg(j + 1);
    }
    return text;
  }

  // The el rows are in file 0 while their source elements are in file k, so each row carries k
  // beside the source id.
  void writeLinks(int k, qint64 source, const QList<Link>& links, const QString& irf) {
    for (const Link& l : links)
      if (!check(el_->run({k, source, l.text, l.target, l.label, irf}), files_[0].db)) ok_ = false;
  }

  bool generate() {
    const int docs = qMax(1, o_.docs);
    // Every fifth id is a single-text document, the others are acts.
    QList<bool> isAct(docs + 1, false);
    // acts_ must be complete before the first text is written, because links may lead to acts with
    // higher ids.
    for (int id = 1; id <= docs; ++id) {
      isAct[id] = id % 5 != 0;
      if (isAct[id]) acts_.append(id);
    }
    const int actCount = int(acts_.size());

    const int versions = qMax(o_.versions, actCount);
    qint64 nextVersion = 1;
    int actIndex = 0;
    int otherIndex = 0;
    const QDate start(2000, 1, 1);
    for (int id = 1; id <= docs && ok_; ++id) {
      // Blocks of five ids share a file, so acts and other documents reach every file.
      const int k = (id - 1) / 5 % 5 + 1;
      if (isAct[id]) {
        // Spreads the versions evenly, the remainder going to the first acts. With 100 documents
        // and 150 versions there are 80 acts: the first 70 get two versions, the last 10 get one.
        const int nv = versions / actCount + (actIndex < versions % actCount ? 1 : 0);
        const bool repealed = actIndex % 20 == 19;
        ++actIndex;
        // Version ids run on across acts; this one owns first to first + nv - 1.
        const qint64 first = nextVersion;
        nextVersion += nv;
        if (!writeAct(id, k, first, nv, repealed, start)) return false;
      } else {
        if (!writeOther(id, k, otherIndex++, start)) return false;
      }
    }
    return ok_ && writeCategories(docs) && writeRest();
  }

  bool writeAct(int id, int k, qint64 firstVersion, int nv, bool repealed, const QDate& start) {
    const QString title = QStringLiteral("Закон за синтетичните проби № %1").arg(id);
    const qint64 lastVersion = firstVersion + nv - 1;
    if (!check(dt_->run({id, 1, title, QString(), actAbbreviation(id), QString(), lastVersion, k}),
               files_[0].db))
      return false;
    const qint64 titleEl = element(k, id, QStringLiteral("top"), QString(), title, "1");
    QList<qint64> chapters;
    // One chapter per ten articles begun: 20 articles give 2 chapters, 21 give 3.
    for (int c = 0; c * 10 < o_.articles; ++c)
      chapters.append(
          element(k, id, QStringLiteral("Глава %1").arg(c + 1), words(3), QString(), "3"));
    QList<Article> articles(o_.articles);
    QDate day = start.addDays(pick(9000));
    int issue = 1 + pick(100);
    for (int v = 0; v < nv && ok_; ++v) {
      const qint64 version = firstVersion + v;
      // Repeal is tested first, so a repealed act with a single version gets "5" and not "New".
      const QString st = (repealed && v == nv - 1) ? QStringLiteral("5")
                         : v == 0                  ? QStringLiteral("New")
                                                   : QStringLiteral("Chg");
      if (!check(dv_->run({version, id, issue, dateCode(day), st}), files_[0].db)) return false;
      for (int a = 0; a < o_.articles; ++a) {
        Article& art = articles[a];
        const bool edited = o_.edits > 0 && art.element != 0;
        // The first version writes all articles. For v = 3 and 20 articles, indexes 3, 10 and 17
        // are reworded without edits, and 3 and 13 with them.
        if (edited ? (a % 10) != (v % 10) : v != 0 && (a % 7) != (v % 7)) continue;
        // Every version rewords a seventh of the articles; the others keep their elements.
        const QString label = QStringLiteral("Чл. %1").arg(a + 1);
        if (!edited) art.head = words(8) + QLatin1Char('.');
        // A new element each time; the old one stays, as the places of earlier versions refer to
        // it.
        art.element = element(k, id, label, QString(), art.head, "5");
        art.paragraphs.clear();
        for (int p = 0; p < o_.paragraphs; ++p) {
          QList<Link> links;
          QString text;
          if (edited && p < art.texts.size()) {
            // Starts from the last stored wording, so the edits add up over the versions.
            text = edit(art.texts[p]);
          } else {
            text = QStringLiteral("(%1) ").arg(p + 1) + words(10) + linkTexts(&links, true) +
                   QLatin1Char(' ') + words(4) + QLatin1Char('.');
          }
          const qint64 e = element(k, id, QStringLiteral("%1, ал. %2").arg(label).arg(p + 1),
                                   QString(), text, "6");
          writeLinks(k, e, links, QString());
          art.paragraphs.append(e);
          if (o_.edits > 0) {
            if (art.texts.size() <= p) art.texts.append(text);
            art.texts[p] = text;
          }
        }
      }
      // Each version gets a full tree of its own, with places for unchanged articles too. By
      // default that is 84 places: root, publication line, 2 chapters, 20 articles and 60
      // paragraphs.
      const qint64 root = place(k, version, titleEl, 0);
      const QString pub =
          QStringLiteral("Обн. ДВ. бр. %1 от %2 г.").arg(issue).arg(day.toString(u"dd.MM.yyyy"));
      place(k, version, element(k, id, QString(), QString(), pub, "2"), root);
      qint64 chapterPlace = root;
      for (int a = 0; a < o_.articles; ++a) {
        // Must come before the skip below: with edits, article index 110 is left out of the first
        // version, yet it opens the chapter for 111 to 119.
        if (a % 10 == 0) chapterPlace = place(k, version, chapters[a / 10], root);
        // With edits some articles come with the later versions and some go with the last.
        if (o_.edits > 0 && ((a % 97 == 13 && v == 0) || (a % 89 == 7 && v == nv - 1 && v > 0)))
          continue;
        const qint64 ap = place(k, version, articles[a].element, chapterPlace);
        for (qint64 e : std::as_const(articles[a].paragraphs)) place(k, version, e, ap);
      }
      day = day.addDays(30 + pick(300));
      issue = 1 + (issue + pick(40)) % 110;
    }
    return ok_;
  }

  bool writeOther(int id, int k, int index, const QDate& start) {
    static const int kTypes[] = {5, 5, 3, 4, 10, 7};
    // Ids 5, 10, 15, 20, 25 and 30 get types 5, 5, 3, 4, 10 and 7, then the cycle repeats.
    const int tp = kTypes[index % 6];
    const QDate day = start.addDays(pick(9000));
    QString title;
    QString st;
    switch (tp) {
      case 5:
        title = QStringLiteral("Решение № %1 по адм. дело № %2").arg(id).arg(100 + pick(9000));
        break;
      case 7:
        title = QStringLiteral("Образец на декларация № %1").arg(id);
        break;
      default:
        title = QStringLiteral("Указание № %1 относно %2").arg(id).arg(words(3));
        break;
    }
    if (tp == 3 || tp == 4) st = words(4);
    QList<Link> links;
    const QString text =
        words(20) + linkTexts(&links, false) + QLatin1Char(' ') + words(6) + QLatin1Char('.');
    const qint64 e = element(k, id, QString(), QString(), text, "7");
    writeLinks(k, e, links, tp == 5 ? QStringLiteral("Y") : QString());
    if (tp == 7) {
      Insert bf(files_[0].db, "INSERT INTO bf VALUES (?,?,?,?,?)");
      if (!check(bf.run({id, id, QStringLiteral("obrazec%1.pdf").arg(id), QString(),
                         QStringLiteral("f")}),
                 files_[0].db))
        return false;
      st = QString::number(id);
    }
    // The seventh value is the text element here, whereas writeAct puts the last version there.
    // ok_ brings in failures from element and writeLinks.
    return check(dt_->run({id, tp, title, st, QString(), dateCode(day), e, k}), files_[0].db) &&
           ok_;
  }

  bool writeCategories(int docs) {
    sqlite3* db = files_[0].db;
    Insert cs(db, "INSERT INTO cs VALUES (?,?,?,?)");
    Insert cts(db, "INSERT INTO cts VALUES (?,?)");
    Insert dc(db, "INSERT INTO dc VALUES (?,?)");
    const int n = o_.categories;
    const int roots = qMin(3, n);
    QList<int> children(n + 1, 0);
    for (int id = 1; id <= n; ++id) {
      // A parent always has a lower id, so the tree has no cycles and the parent's row already
      // exists.
      const int parent = id <= roots ? 0 : 1 + pick(id - 1);
      // children[parent]++ numbers siblings from 0; slot 0 counts the roots.
      if (!check(cs.run({id, QStringLiteral("Категория %1 ").arg(id) + words(2), parent,
                         children[parent]++}),
                 db))
        return false;
      if (id <= roots && !check(cts.run({id, QString::fromLatin1(id == 1 ? "Y" : "N")}), db))
        return false;
    }
    // One random category per document; n > 0 keeps pick from an empty range.
    for (int d = 1; n > 0 && d <= docs; ++d)
      if (!check(dc.run({1 + pick(n), d}), db)) return false;
    return true;
  }

  bool writeRest() {
    sqlite3* db = files_[0].db;
    Insert us(db, "INSERT INTO us VALUES (?,?,?,?,?)");
    // A fixed date, so the output does not depend on the day of the run.
    const QString today = dateCode(QDate(2026, 1, 15));
    return check(us.run({1, QStringLiteral("GEN0001"), today, today, QStringLiteral("upd")}), db);
  }

  GenOptions o_;
  std::mt19937 rnd_;
  std::array<File, 6> files_;
  std::unique_ptr<Insert> dt_, dv_, el_;
  QList<int> acts_;
  QString lastError_;
  bool ok_ = true;
};

}  // namespace

bool generateDocumentDatabase(const QString& base, const GenOptions& options, QString* error) {
  Generator g(options);
  return g.run(base, error);
}

}  // namespace mrv::fixture
