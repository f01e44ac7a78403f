// Reads a built database straight through SQLite, so the checks do not depend on the bridge.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

class DbReader {
 public:
  explicit DbReader(const QString& file);
  ~DbReader();
  DbReader(const DbReader&) = delete;
  DbReader& operator=(const DbReader&) = delete;

  bool isOpen() const { return db_ != nullptr; }
  // Rows of a query (UTF-8 SQL); each cell is the stored bytes read as windows-1251.
  QList<QStringList> rows(const QString& sql) const;
  // The first cell of the first row, or "" when there is none.
  QString value(const QString& sql) const;
  long long number(const QString& sql) const { return value(sql).toLongLong(); }
  // The raw bytes of the first cell.
  QByteArray bytes(const QString& sql) const;

 private:
  sqlite3* db_ = nullptr;
};
