// Test helper: direct SQLite reads of the files the fixture tool writes.
#include "DbReader.h"

#include <sqlite3.h>

#include "Cp1251.h"

// Opens a database file read-only and returns query results as text or raw bytes. value() and
// number() go through rows(), which sends the query and decodes the cells in windows-1251, while
// bytes() does no decoding. After a failed open the handle is null, and isOpen() tells so.
DbReader::DbReader(const QString& file) {
  if (sqlite3_open_v2(file.toLocal8Bit().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

DbReader::~DbReader() { sqlite3_close(db_); }

QList<QStringList> DbReader::rows(const QString& sql) const {
  QList<QStringList> out;
  sqlite3_stmt* st = nullptr;
  // Literals in the checks are Cyrillic: they must reach the engine as the stored bytes.
  const QByteArray text = mrv::toAnsi(sql);
  if (!db_ || sqlite3_prepare_v2(db_, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
    // The error becomes a single cell, so a failed comparison in a test prints the engine's
    // message.
    out.append({QStringLiteral("SQL ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_))});
    return out;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      // The text is fetched before its length, so the length belongs to the text form. A NULL cell
      // has no pointer and becomes an empty string.
      row << mrv::fromAnsi(QByteArrayView(p, p ? sqlite3_column_bytes(st, i) : 0));
    }
    out.append(row);
  }
  sqlite3_finalize(st);
  return out;
}

QString DbReader::value(const QString& sql) const {
  const auto r = rows(sql);
  return r.isEmpty() || r[0].isEmpty() ? QString() : r[0][0];
}

QByteArray DbReader::bytes(const QString& sql) const {
  sqlite3_stmt* st = nullptr;
  QByteArray out;
  if (db_ && sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    out = QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, 0)),
                     sqlite3_column_bytes(st, 0));
  }
  // Finalizing a null statement does nothing, so this also covers a query that was not prepared.
  sqlite3_finalize(st);
  return out;
}
