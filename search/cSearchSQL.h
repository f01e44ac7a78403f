// The full search's statement: candidate and element queries per element file gather the hits
// in memory, and one final UNION for file 0 names them as literal lists of whole numbers. No
// statement joins two files.
#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <optional>

class cDBMul;

class cSearchSQL {
 public:
  struct Options {
    QString text;  // the normalised query
    bool lastVersionsOnly = false;
    QList<qint32> categoryIds;  // empty: no category condition at all
    QString fromDate;           // "YYYY-MM-DD" or ""
    QString toDate;
    bool titlesOnly = false;
    bool repealedOnly = false;
    bool inForceOnly = false;
    // The main window's past date.
    bool bIsSetDate = false;
    QString sLawDateWhere;
    QString sDocDateWhere;
  };

  explicit cSearchSQL(cDBMul& db) : m_db(db) {}

  // The statement to run in file 0, or nothing when one of its queries failed: a search
  // with a file left out must not look complete.
  std::optional<QString> buildSearchSQL(const Options& o);

  // The decimal texts of values 0 to lastIndex (all of them for -1), joined by separator.
  static QString joinArray(const QString& separator, const QList<qint32>& values, qint32 lastIndex);

  // Every query the build ran, as (file, SQL), in order.
  QList<QPair<int, QString>> statements;

 private:
  // Ids in the order first seen; each once.
  struct IdList {
    QList<qint64> order;
    QSet<qint64> seen;
    bool add(qint64 id);
    QString joined() const;
  };
  // Adds the first column of every row, read as a whole number; false when the query failed.
  bool addIds(IdList& ids, const QString& sql, int file);
  bool titleHitsInForce(IdList& hits, const QString& titleCondition, const Options& o);

  cDBMul& m_db;
};
