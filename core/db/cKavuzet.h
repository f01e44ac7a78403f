// The binding to the bridge library libkavuzet.so: loaded on first need, each function bound by
// name on its first call, and the result array turned into a cRecordSet and freed on every path.
#pragma once

#include <QString>
#include <optional>

#include "cRecordSet.h"

struct sqlite;

class cKavuzet {
 public:
  // Opens a database file, creating a missing one only when `create`; nullptr with `error` set
  // when it cannot be opened.
  static sqlite* open(const QString& fileName, QString& error, bool create = true);
  static void close(sqlite* db);
  // Runs `sql` (sent as windows-1251). False with `error` set when the engine refused it; on
  // success `result`, when given, receives the rows (an empty result when there are none).
  static bool getTable(sqlite* db, const QString& sql, QString& error,
                       std::optional<cRecordSet>* result);
  // Attaches another database file to `db` under `schema`.
  static bool attach(sqlite* db, const QString& path, const QString& schema, QString& error);

  // Loads the library only from `folder` (no fallback to the search path); an empty text
  // restores the normal search. Forgets every bound function.
  static void setLibraryPathForTesting(const QString& folder);
};
