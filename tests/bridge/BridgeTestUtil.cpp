// Helpers for the bridge tests (see BridgeTestUtil.h).
#include "BridgeTestUtil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "cp1251_table.h"

namespace bridgetest {

// Carries test text to the library and its results back. query turns UTF-8 SQL into windows-1251
// with ansi, runs it and copies the returned UTF-16 cells out through utf8, while rows and names
// build on query and report a failed statement as a test failure. TempDir and MemDb tie a folder
// and a database to a scope.
std::string ansi(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      // "З" is D0 97: 0x10 shifted by 6 plus 0x17 gives U+0417.
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    }
    i += len;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    int found = -1;
    // The table covers the bytes from 0x80 up, so index b stands for byte 0x80 + b.
    for (int b = 0; b < 128; ++b)
      if (kvz_cp1251_high[b] == cp) found = 0x80 + b;
    EXPECT_GE(found, 0) << "no windows-1251 byte for U+" << std::hex << cp;
    // EXPECT does not stop the function, so a '?' keeps the text one byte per character.
    out += static_cast<char>(found < 0 ? '?' : found);
  }
  return out;
}

std::string utf8(const uint16_t* units, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    uint32_t u = units[i];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // "№", U+2116, becomes E2 84 96.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kvzXXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so it needs a modifiable buffer. On
  // failure the path stays empty and the destructor touches nothing.
  path = mkdtemp(tmpl.data()) ? tmpl : std::string();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path.empty()) {
    // Restores the owner's rights first, as a folder made read-only by a test could not be
    // emptied. The error_code overloads keep a failure from throwing out of the destructor.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
}

Result query(sqlite* db, std::string_view sqlUtf8) {
  Result r;
  kvz_bstr err = nullptr;
  kvz_array* a = kvz_sqlite_get_table(db, ansi(sqlUtf8).c_str(), &err);
  // Read straight after the call, since the counter belongs to the last one.
  r.counter = kvz_number_of_rows_from_last_call();
  if (err) {
    r.failed = true;
    // Copied by byte length, so a zero byte would not cut the text short.
    r.error.assign(err, kvz_bstr_bytelen(err));
    kvz_bstr_free(err);
  }
  if (a) {
    r.isNull = false;
    for (int i = 0; i < a->rows; ++i) {
      std::vector<Cell> row;
      for (int j = 0; j < a->cols; ++j) {
        // Cells lie row by row and point into one shared text buffer; a negative length marks
        // NULL, while zero is an empty string.
        const kvz_cell& c = a->cells[i * a->cols + j];
        if (c.length < 0)
          row.push_back(std::nullopt);
        else
          row.push_back(utf8(a->text + c.offset, c.length));
      }
      r.cells.push_back(std::move(row));
    }
    kvz_array_free(a);
  }
  return r;
}

Rows rows(sqlite* db, std::string_view sqlUtf8) {
  Result r = query(db, sqlUtf8);
  EXPECT_FALSE(r.failed) << sqlUtf8 << ": " << r.error;
  // A failed call or one without an array has no names row to remove.
  if (r.cells.empty()) return {};
  r.cells.erase(r.cells.begin());
  return r.cells;
}

std::vector<std::string> names(sqlite* db, std::string_view sqlUtf8) {
  Result r = query(db, sqlUtf8);
  EXPECT_FALSE(r.failed) << sqlUtf8 << ": " << r.error;
  std::vector<std::string> out;
  if (!r.cells.empty())
    for (const Cell& c : r.cells[0]) out.push_back(c.value_or("<NULL>"));
  return out;
}

MemDb::MemDb() {
  char* err = nullptr;
  db = sqlite_open(":memory:", 0, &err);
  EXPECT_NE(db, nullptr) << (err ? err : "");
  // Freed only after the message above has used it.
  sqlite_freemem(err);
}

MemDb::~MemDb() { sqlite_close(db); }

}  // namespace bridgetest
