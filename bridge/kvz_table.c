/* The library's own calls: a whole result as one table of UTF-16 texts (the program's hot path:
   one growing text buffer and one cell array, no allocation per cell), its row counter, the
   version, and ATTACH with the path bound as a parameter. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "kvz_internal.h"

/* One counter for the whole library, as the program reads it right after each call. */
static int32_t kvz_last_rows = 0;

typedef struct kvz_table_ctx {
  kvz_cell* cells;
  size_t ncells, capCells;
  uint16_t* text;
  size_t ntext, capText;
  int ncol;
  int32_t nrow;
} kvz_table_ctx;

static int kvz_reserve(kvz_table_ctx* c, size_t cells, size_t units) {
  if (c->ncells + cells > c->capCells) {
    size_t cap = c->capCells ? c->capCells : 256;
    while (cap < c->ncells + cells) cap *= 2;
    kvz_cell* grown = realloc(c->cells, cap * sizeof *grown);
    if (!grown) return SQLITE_NOMEM;
    c->cells = grown;
    c->capCells = cap;
  }
  if (c->ntext + units > c->capText) {
    size_t cap = c->capText ? c->capText : 4096;
    while (cap < c->ntext + units) cap *= 2;
    /* Offsets are 32-bit. */
    if (cap > UINT32_MAX) {
      if (c->ntext + units > UINT32_MAX) return SQLITE_NOMEM;
      cap = UINT32_MAX;
    }
    uint16_t* grown = realloc(c->text, cap * sizeof *grown);
    if (!grown) return SQLITE_NOMEM;
    c->text = grown;
    c->capText = cap;
  }
  return SQLITE_OK;
}

/* Called with room reserved: one windows-1251 byte is one UTF-16 unit. */
static void kvz_put(kvz_table_ctx* c, const unsigned char* s, int n) {
  kvz_cell* cell = &c->cells[c->ncells++];
  cell->offset = (uint32_t)c->ntext;
  cell->length = n;
  /* No text yet (a first column named "") leaves the buffer null: no pointer to make then. */
  if (n == 0) return;
  uint16_t* o = c->text + c->ntext;
  for (int i = 0; i < n; ++i) o[i] = kvz_to_utf16[s[i]];
  c->ntext += (size_t)n;
}

static int kvz_table_row(void* p, const kvz_row* row, char** err) {
  kvz_table_ctx* c = p;
  int n = row->ncol;
  if (c->ncol == 0) {
    size_t units = 0;
    for (int i = 0; i < n; ++i) units += strlen(row->names[i]);
    if (kvz_reserve(c, (size_t)n, units) != SQLITE_OK) return SQLITE_NOMEM;
    for (int i = 0; i < n; ++i)
      kvz_put(c, (const unsigned char*)row->names[i], (int)strlen(row->names[i]));
    c->ncol = n;
  } else if (n != c->ncol) {
    *err = sqlite3_mprintf("sqlite_get_table() called with two or more incompatible queries");
    return SQLITE_ERROR;
  }
  if (c->nrow == INT32_MAX - 1) return SQLITE_NOMEM;
  if (kvz_reserve(c, (size_t)n, 0) != SQLITE_OK) return SQLITE_NOMEM;
  sqlite3_stmt* st = row->stmt;
  for (int i = 0; i < n; ++i) {
    if (sqlite3_column_type(st, i) == SQLITE_NULL) {
      kvz_cell* cell = &c->cells[c->ncells++];
      cell->offset = (uint32_t)c->ntext;
      cell->length = -1;
      continue;
    }
    const unsigned char* v = sqlite3_column_text(st, i);
    int len = sqlite3_column_bytes(st, i);
    if (!v) return SQLITE_NOMEM;
    if (kvz_reserve(c, 0, (size_t)len) != SQLITE_OK) return SQLITE_NOMEM;
    kvz_put(c, v, len);
  }
  c->nrow++;
  return SQLITE_OK;
}

kvz_array* kvz_sqlite_get_table(sqlite* db, const char* sql, kvz_bstr* err) {
  kvz_last_rows = 0;
  kvz_table_ctx c;
  memset(&c, 0, sizeof c);
  char* msg = NULL;
  int rc = db && sql ? kvz_run(db, sql, kvz_table_row, &c, &msg) : SQLITE_MISUSE;
  if (rc != SQLITE_OK) {
    /* The message goes back as the engine's bytes; never an empty text. */
    const char* text = msg && *msg ? msg : kvz_error_text(rc);
    if (err) *err = kvz_bstr_alloc(text, (uint32_t)strlen(text));
    sqlite3_free(msg);
    free(c.cells);
    free(c.text);
    return NULL;
  }
  sqlite3_free(msg);
  kvz_last_rows = c.nrow;
  if (c.ncol <= 0) {
    free(c.cells);
    free(c.text);
    return NULL;
  }
  kvz_array* a = malloc(sizeof *a);
  if (!c.text) c.text = malloc(sizeof(uint16_t));
  if (!a || !c.text) {
    free(a);
    free(c.cells);
    free(c.text);
    kvz_last_rows = 0;
    if (err) *err = kvz_bstr_alloc("out of memory", 13);
    return NULL;
  }
  a->rows = c.nrow + 1;
  a->cols = c.ncol;
  a->cells = c.cells;
  a->text = c.text;
  return a;
}

void kvz_array_free(kvz_array* a) {
  if (!a) return;
  free((void*)a->cells);
  free((void*)a->text);
  free(a);
}

int32_t kvz_number_of_rows_from_last_call(void) { return kvz_last_rows; }

kvz_bstr kvz_sqlite_libversion(void) { return kvz_bstr_alloc("1.1.0", 5); }

static int kvz_plain_identifier(const char* s) {
  if (!s || !*s || strlen(s) > 64) return 0;
  if (!((*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z') || *s == '_')) return 0;
  for (; *s; ++s)
    if (!((*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z') || (*s >= '0' && *s <= '9') ||
          *s == '_'))
      return 0;
  return 1;
}

static int kvz_attach_fail(kvz_bstr* err, int rc, const char* text) {
  if (!text || !*text) text = kvz_error_text(rc);
  if (err) *err = kvz_bstr_alloc(text, (uint32_t)strlen(text));
  return rc;
}

int kvz_sqlite_attach(sqlite* db, const char* path, const char* schema, kvz_bstr* err) {
  if (!db || !path) return kvz_attach_fail(err, SQLITE_MISUSE, NULL);
  if (!kvz_plain_identifier(schema))
    return kvz_attach_fail(err, SQLITE_ERROR, "invalid database name");
  /* ATTACH would create a missing file; the caller's files must already be there. */
  if (access(path, F_OK) != 0)
    return kvz_attach_fail(err, SQLITE_CANTOPEN, "unable to open database file");
  char* sql = sqlite3_mprintf("ATTACH DATABASE ?1 AS \"%w\"", schema);
  if (!sql) return kvz_attach_fail(err, SQLITE_NOMEM, NULL);
  sqlite3_stmt* st = NULL;
  int rc = sqlite3_prepare_v2(db->db, sql, -1, &st, NULL);
  sqlite3_free(sql);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, path, -1, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    char* m = sqlite3_mprintf("%s", sqlite3_errmsg(db->db));
    sqlite3_finalize(st);
    kvz_attach_fail(err, rc, m);
    sqlite3_free(m);
    return rc;
  }
  sqlite3_finalize(st);
  return SQLITE_OK;
}
