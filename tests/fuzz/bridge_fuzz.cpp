// The bridge's SQL entry points from any bytes, and its LIKE and GLOB against a plain matcher
// written here: every result array reads inside its buffers, the row count agrees with it, and
// both matchers give the same answer for any pattern, text and escape byte.
#include <sqlite3.h>

#include <QByteArray>
#include <vector>

#include "Cp1251.h"
#include "FuzzCheck.h"
#include "kvz_internal.h"  // the engine connection behind the handle, to fence the fuzzer in

namespace {

int g_steps = 0;  // progress calls of the statement that runs

// Case folding as the code page's letters have it: each byte's character made small.
unsigned foldByte(unsigned char b) {
  static const std::vector<unsigned> folded = [] {
    std::vector<unsigned> table(256);
    for (int i = 0; i < 256; ++i) {
      const char c = char(i);
      table[i] = mrv::fromAnsi(QByteArrayView(&c, 1)).at(0).toLower().unicode();
    }
    table[0x98] = '?';  // no character; the engine's own table folds it to '?'
    return table;
  }();
  return folded[b];
}

// One pattern element: a run, or a test of one byte.
struct Element {
  bool run = false;
  std::vector<bool> takes = std::vector<bool>(256, false);
};

// The pattern as elements; false when it can match nothing (an escape or a bracket left open).
bool elements(const QByteArray& p, bool glob, int escape, std::vector<Element>* out) {
  for (qsizetype i = 0; i < p.size();) {
    Element e;
    const unsigned char x = p[i];
    if (!glob && escape >= 0 && x == escape) {
      if (i + 1 >= p.size()) return false;
      for (int c = 0; c < 256; ++c) e.takes[c] = foldByte(c) == foldByte(p[i + 1]);
      i += 2;
    } else if (glob ? x == '*' : x == '%') {
      e.run = true;
      ++i;
    } else if (glob ? x == '?' : x == '_') {
      e.takes.assign(256, true);
      ++i;
    } else if (glob && x == '[') {
      qsizetype k = i + 1;
      const bool invert = k < p.size() && p[k] == '^';
      if (invert) ++k;
      std::vector<bool> set(256, false);
      if (k < p.size() && p[k] == ']') set[']'] = true, ++k;
      for (; k < p.size() && p[k] != ']'; ++k) {
        const unsigned char lo = p[k];
        if (k + 2 < p.size() && p[k + 1] == '-' && p[k + 2] != ']') {
          for (int c = lo; c <= (unsigned char)p[k + 2]; ++c) set[c] = true;
          k += 2;
        } else {
          set[lo] = true;
        }
      }
      if (k >= p.size()) return false;
      for (int c = 0; c < 256; ++c) e.takes[c] = set[c] != invert;
      i = k + 1;
    } else {
      for (int c = 0; c < 256; ++c) e.takes[c] = glob ? c == x : foldByte(c) == foldByte(x);
      ++i;
    }
    out->push_back(std::move(e));
  }
  return true;
}

// Whole-text match by the table of which pattern prefixes match which text prefixes.
bool plainMatch(const QByteArray& pattern, const QByteArray& text, bool glob, int escape) {
  std::vector<Element> es;
  if (!elements(pattern, glob, escape, &es)) return false;
  const size_t n = size_t(text.size());
  std::vector<bool> row(n + 1, false);  // row[j]: the elements so far match text[0, j)
  row[0] = true;
  for (const Element& e : es) {
    std::vector<bool> next(n + 1, false);
    for (size_t j = 0; j <= n; ++j) {
      if (e.run)
        next[j] = row[j] || (j > 0 && next[j - 1]);
      else if (j > 0)
        next[j] = row[j - 1] && e.takes[(unsigned char)text[j - 1]];
    }
    row.swap(next);
  }
  return row[n];
}

QByteArray literal(QByteArray bytes) { return "'" + bytes.replace('\'', "''") + "'"; }

sqlite* openMemory() {
  char* err = nullptr;
  sqlite* db = sqlite_open(":memory:", 0, &err);
  FUZZ_CHECK(db && !err);
  // Nothing the fuzzer writes may reach a file, and no statement may run for long.
  sqlite3_set_authorizer(
      db->db,
      [](void*, int action, const char*, const char*, const char*, const char*) {
        return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
      },
      nullptr);
  sqlite3_progress_handler(
      db->db, 1000, [](void* steps) -> int { return ++*static_cast<int*>(steps) > 200; }, &g_steps);
  sqlite3_limit(db->db, SQLITE_LIMIT_LENGTH, 100000);
  kvz_bstr e = nullptr;
  kvz_array_free(kvz_sqlite_get_table(
      db, "CREATE TABLE t(a TEXT, b INTEGER); INSERT INTO t VALUES('Ябълка', 1), (NULL, 2);", &e));
  FUZZ_CHECK(!e);
  return db;
}

// Runs the SQL through the result-array call and reads every cell of what comes back.
int runTable(sqlite* db, const QByteArray& sql, bool* failed) {
  g_steps = 0;
  kvz_bstr err = nullptr;
  kvz_array* a = kvz_sqlite_get_table(db, sql.constData(), &err);
  const int rows = kvz_number_of_rows_from_last_call();
  *failed = err != nullptr;
  int first = -1;
  if (a) {
    FUZZ_CHECK(!err && a->rows >= 1 && a->cols >= 1 && rows == a->rows - 1);
    unsigned sum = 0;
    for (qint64 k = 0; k < qint64(a->rows) * a->cols; ++k) {
      const kvz_cell& c = a->cells[k];
      FUZZ_CHECK(c.length >= -1);
      for (int32_t u = 0; u < c.length; ++u) sum += a->text[c.offset + u];
    }
    if (a->rows >= 2 && a->cells[a->cols].length == 1)
      first = a->text[a->cells[a->cols].offset] - u'0';
    (void)sum;
  } else {
    FUZZ_CHECK(rows == 0);
  }
  if (err) FUZZ_CHECK(kvz_bstr_bytelen(err) > 0);
  kvz_bstr_free(err);
  kvz_array_free(a);
  return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static sqlite* db = openMemory();
  QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  rest.replace('\0', "");
  const int mode = data[0] % 4;
  if (mode == 3) {
    // Any SQL, through all three calls that take it.
    if (rest.toLower().contains("vacuum")) return 0;
    bool failed = false;
    runTable(db, rest, &failed);
    char* err = nullptr;
    g_steps = 0;
    sqlite_exec(db, rest.constData(), nullptr, nullptr, &err);
    sqlite_freemem(err);
    char** result = nullptr;
    int nrow = 0, ncol = 0;
    err = nullptr;
    g_steps = 0;
    if (sqlite_get_table(db, rest.constData(), &result, &nrow, &ncol, &err) == 0 && result) {
      for (int k = 0; k < (nrow + 1) * ncol; ++k)
        if (result[k]) (void)strlen(result[k]);
    }
    sqlite_free_table(result);
    sqlite_freemem(err);
    sqlite_complete(rest.constData());
    return 0;
  }
  // Pattern, a byte 0x01, text; with an escape, its byte comes first.
  const bool glob = mode == 1;
  int escape = -1;
  if (mode == 2) {
    if (rest.isEmpty()) return 0;
    escape = (unsigned char)rest[0];
    rest.remove(0, 1);
  }
  const qsizetype cut = rest.indexOf('\x01');
  const QByteArray pattern = cut < 0 ? rest : rest.left(cut);
  const QByteArray text = cut < 0 ? QByteArray() : rest.mid(cut + 1);
  if (pattern.size() > 200 || text.size() > 200) return 0;
  QByteArray sql = "SELECT " + literal(text) + (glob ? " GLOB " : " LIKE ") + literal(pattern);
  if (escape >= 0) sql += " ESCAPE " + literal(QByteArray(1, char(escape)));
  bool failed = false;
  const int answer = runTable(db, sql, &failed);
  FUZZ_CHECK(!failed);
  FUZZ_CHECK(answer == (plainMatch(pattern, text, glob, escape) ? 1 : 0));
  return 0;
}
