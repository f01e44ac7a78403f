// Helpers for the bridge tests: windows-1251 from UTF-8 test text, a temporary folder, and a
// call of kvz_sqlite_get_table whose result comes back as UTF-8 for easy comparison.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavuzet.h"

namespace bridgetest {

// UTF-8 source text -> windows-1251 bytes (every character used in the tests has one).
std::string ansi(std::string_view utf8);
// UTF-16 units -> UTF-8.
std::string utf8(const uint16_t* units, int n);

struct TempDir {
  TempDir();
  ~TempDir();
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

using Cell = std::optional<std::string>;  // nullopt is SQL NULL
using Rows = std::vector<std::vector<Cell>>;

struct Result {
  bool isNull = true;   // the call returned no array
  bool failed = false;  // the call stored an error text
  std::string error;    // its bytes as they came
  int32_t counter = -1;
  Rows cells;  // row 0 the names, UTF-8
};

// Runs UTF-8 SQL (converted to windows-1251) through kvz_sqlite_get_table.
Result query(sqlite* db, std::string_view sqlUtf8);
// Runs it and expects success; returns the rows without the names row.
Rows rows(sqlite* db, std::string_view sqlUtf8);
// The names row of a query, or empty.
std::vector<std::string> names(sqlite* db, std::string_view sqlUtf8);

// An open in-memory database, closed at the end of the scope.
struct MemDb {
  MemDb();
  ~MemDb();
  sqlite* db = nullptr;
};

}  // namespace bridgetest
