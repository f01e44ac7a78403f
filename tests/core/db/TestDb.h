// Helpers of the database tests: a recorder of DBError events and small databases made through
// the classes under test in a temporary folder.
#pragma once

#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include "cDB.h"
#include "cDBMul.h"

struct DBErrorEvent {
  QString sql;
  QString desc;
  QString lastErrorAtEvent;  // LastDBError as the handler saw it
};

// Records every DBError of one database.
template <typename Db>
class ErrorLog {
 public:
  explicit ErrorLog(Db& db) {
    QObject::connect(&db, &Db::DBError, [this, &db](const QString& sql, const QString& desc) {
      events.append({sql, desc, db.LastDBError()});
    });
  }
  QList<DBErrorEvent> events;
};

// Six files with one table each of their own: m0..m5 (one row, g = 0) and dt / de1..de5.
inline void createDocumentTables(cDBMul& db) {
  db.ExecNonQuery("CREATE TABLE m0 (g INTEGER); INSERT INTO m0 VALUES (0);", true, 0);
  db.ExecNonQuery("CREATE TABLE dt (id INTEGER PRIMARY KEY, tid INTEGER, tt TEXT);", true, 0);
  for (int k = 1; k <= 5; ++k) {
    db.ExecNonQuery(
        QStringLiteral("CREATE TABLE m%1 (g INTEGER); INSERT INTO m%1 VALUES (0);").arg(k), true,
        k);
    db.ExecNonQuery(QStringLiteral("CREATE TABLE de%1 (id INTEGER PRIMARY KEY, tx TEXT);").arg(k),
                    true, k);
  }
}

// The base path of the six document files in the folder; the missing ones are made as empty
// files (an empty file is an empty database), since opening them never creates one.
inline QString documentBase(const QTemporaryDir& dir) {
  const QString base = dir.path() + "/MrvDb.db";
  for (int n = 0; n < 6; ++n) {
    QFile file(base + QString::number(n));
    if (!file.exists()) file.open(QIODevice::WriteOnly);
  }
  return base;
}
