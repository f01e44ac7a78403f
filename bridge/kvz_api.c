/* The SQLite 2.8 call interface under its 2.8 names, on SQLite 3: open with the schema probe and
   our byte-wise functions, exec and get_table through the shared runner, and the small calls. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "kvz_internal.h"

/* The answers are string literals, so nobody may free them; callers that owe the user a freeable
   message copy them first. A code with no case here, such as SQLITE_ROW, gives "unknown error". */
const char* kvz_error_text(int code) {
  switch (code) {
    case SQLITE_OK:
      return "not an error";
    case SQLITE_ERROR:
      return "SQL logic error or missing database";
    case SQLITE_INTERNAL:
      return "internal SQLite implementation flaw";
    case SQLITE_PERM:
      return "access permission denied";
    case SQLITE_ABORT:
      return "callback requested query abort";
    case SQLITE_BUSY:
      return "database is locked";
    case SQLITE_LOCKED:
      return "database table is locked";
    case SQLITE_NOMEM:
      return "out of memory";
    case SQLITE_READONLY:
      return "attempt to write a readonly database";
    case SQLITE_INTERRUPT:
      return "interrupted";
    case SQLITE_IOERR:
      return "disk I/O error";
    case SQLITE_CORRUPT:
      return "database disk image is malformed";
    case SQLITE_NOTFOUND:
      return "table or record not found";
    case SQLITE_FULL:
      return "database is full";
    case SQLITE_CANTOPEN:
      return "unable to open database file";
    case SQLITE_PROTOCOL:
      return "database locking protocol failure";
    case SQLITE_EMPTY:
      return "table contains no data";
    case SQLITE_SCHEMA:
      return "database schema has changed";
    case SQLITE_TOOBIG:
      return "too much data for one table row";
    case SQLITE_CONSTRAINT:
      return "constraint failed";
    case SQLITE_MISMATCH:
      return "datatype mismatch";
    case SQLITE_MISUSE:
      return "library routine called out of sequence";
    case SQLITE_NOLFS:
      return "kernel lacks large file support";
    case SQLITE_AUTH:
      return "authorization denied";
    case SQLITE_FORMAT:
      return "auxiliary database format error";
    case SQLITE_RANGE:
      return "bind index out of range";
    case SQLITE_NOTADB:
      return "file is encrypted or is not a database";
    default:
      return "unknown error";
  }
}

/* Copies the text with SQLite's allocator so that sqlite_freemem can release it. The "%s" keeps a
   percent sign in the text from being read as a format. */
static void kvz_set_message(char** errmsg, const char* text) {
  if (errmsg) *errmsg = sqlite3_mprintf("%s", text);
}

sqlite* sqlite_open(const char* filename, int mode, char** errmsg) {
  (void)mode;
  return kvz_sqlite_open(filename, 1, errmsg);
}

/* Each step runs only while rc is still SQLITE_OK, so all failures after the null check meet in
   one exit that reports and closes. */
sqlite* kvz_sqlite_open(const char* filename, int create, char** errmsg) {
  if (errmsg) *errmsg = NULL;
  if (!filename) {
    kvz_set_message(errmsg, kvz_error_text(SQLITE_CANTOPEN));
    return NULL;
  }
  sqlite3* h = NULL;
  /* The name goes to the file system as it came: only SQL text is windows-1251. */
  int rc = sqlite3_open_v2(filename, &h, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0),
                           NULL);
  /* SQLite 3 reads a file only at its first statement; 2.8 refused a non-database at once. */
  if (rc == SQLITE_OK) rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", NULL, NULL, NULL);
  /* With both settings off a column is named by its text in the query. kvz_prepare_star_names
     switches full names on for a moment and back to OFF, so it relies on this state. */
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(h, "PRAGMA short_column_names=OFF; PRAGMA full_column_names=OFF", NULL, NULL,
                      NULL);
  if (rc == SQLITE_OK) rc = kvz_register_functions(h);
  sqlite* db = NULL;
  if (rc == SQLITE_OK) {
    /* Zeroed memory means no busy handler and a change count of 0 from the start. */
    db = calloc(1, sizeof *db);
    if (!db) rc = SQLITE_NOMEM;
  }
  if (rc != SQLITE_OK) {
    /* The message belongs to the connection, so it is copied before the close. When calloc failed
       the connection itself has no error to tell, hence the fixed text for SQLITE_NOMEM. */
    const char* m = h ? sqlite3_errmsg(h) : NULL;
    kvz_set_message(errmsg, m && *m && rc != SQLITE_NOMEM ? m : kvz_error_text(rc));
    /* A failed open can still leave a handle that must be closed; a null one is accepted. */
    sqlite3_close_v2(h);
    return NULL;
  }
  db->db = h;
  return db;
}

void sqlite_close(sqlite* db) {
  if (!db) return;
  sqlite3_close_v2(db->db);
  free(db);
}

/* ---- sqlite_exec ---- */

typedef struct kvz_exec_ctx {
  sqlite_callback cb;
  void* arg;
} kvz_exec_ctx;

/* Turns the current row into the string array that a 2.8 callback expects, with a null pointer for
   SQL NULL. The strings belong to the statement and last only until its next step, so a callback
   must copy what it keeps. */
static int kvz_exec_row(void* p, const kvz_row* row, char** err) {
  (void)err;
  kvz_exec_ctx* c = p;
  char* small[16];
  /* Up to 16 columns use the stack array; a row of 17 takes a heap block, released after the
     callback. */
  char** values = row->ncol <= 16 ? small : sqlite3_malloc64(sizeof(char*) * (size_t)row->ncol);
  if (!values) return SQLITE_NOMEM;
  /* The type is asked before the text, because sqlite3_column_type is undefined once a conversion
     has taken place. */
  for (int i = 0; i < row->ncol; ++i)
    values[i] = sqlite3_column_type(row->stmt, i) == SQLITE_NULL
                    ? NULL
                    : (char*)sqlite3_column_text(row->stmt, i);
  /* A nonzero answer becomes SQLITE_ABORT, which makes kvz_run drop the remaining rows and
     statements. */
  int stop = c->cb(c->arg, row->ncol, values, row->names);
  if (values != small) sqlite3_free(values);
  return stop ? SQLITE_ABORT : SQLITE_OK;
}

int sqlite_exec(sqlite* db, const char* sql, sqlite_callback cb, void* arg, char** errmsg) {
  if (errmsg) *errmsg = NULL;
  if (!db || !sql) {
    kvz_set_message(errmsg, kvz_error_text(SQLITE_MISUSE));
    return SQLITE_MISUSE;
  }
  kvz_exec_ctx c = {cb, arg};
  char* err = NULL;
  /* Without a callback kvz_run still steps through every row, so the statements take full effect. */
  int rc = kvz_run(db, sql, cb ? kvz_exec_row : NULL, &c, &err);
  /* The message passes to the caller, or is freed here when the caller gave no place for it. */
  if (errmsg)
    *errmsg = err;
  else
    sqlite3_free(err);
  return rc;
}

/* Formats with SQLite's own printf, so %q and %Q quote text for SQL. A null format is answered
   like a failed allocation, with SQLITE_NOMEM. */
int sqlite_exec_vprintf(sqlite* db, const char* sqlFormat, sqlite_callback cb, void* arg,
                        char** errmsg, va_list ap) {
  char* sql = sqlFormat ? sqlite3_vmprintf(sqlFormat, ap) : NULL;
  if (!sql) {
    if (errmsg) *errmsg = NULL;
    kvz_set_message(errmsg, kvz_error_text(SQLITE_NOMEM));
    return SQLITE_NOMEM;
  }
  int rc = sqlite_exec(db, sql, cb, arg, errmsg);
  sqlite3_free(sql);
  return rc;
}

int sqlite_exec_printf(sqlite* db, const char* sqlFormat, sqlite_callback cb, void* arg,
                       char** errmsg, ...) {
  va_list ap;
  va_start(ap, errmsg);
  int rc = sqlite_exec_vprintf(db, sqlFormat, cb, arg, errmsg, ap);
  va_end(ap);
  return rc;
}

/* ---- sqlite_get_table: 2.8's layout, the slot before the result holds the number of texts ---- */

typedef struct kvz_get_ctx {
  /* The block that grows while rows arrive. cap counts slot 0 as well but used does not, so a cap
     of 64 has room for 63 texts. */
  char** slots; /* slots[0] is the count, the texts follow */
  size_t used;  /* texts stored */
  size_t cap;
  int nrow;
  int ncol;
} kvz_get_ctx;

static int kvz_get_push(kvz_get_ctx* c, const char* text, int len) {
  /* Room is needed for the count slot too: with 63 texts and a cap of 64, 63 + 1 >= 64 doubles the
     block to 128. The first call finds cap 0 and allocates 64. */
  if (c->used + 1 >= c->cap) {
    size_t cap = c->cap ? c->cap * 2 : 64;
    char** grown = sqlite3_realloc64(c->slots, sizeof(char*) * cap);
    if (!grown) return SQLITE_NOMEM;
    c->slots = grown;
    c->cap = cap;
  }
  char* copy = NULL;
  /* A null text is stored as a null pointer and still counted, which keeps the cells in their
     columns. */
  if (text) {
    copy = sqlite3_malloc64((sqlite3_uint64)len + 1);
    if (!copy) return SQLITE_NOMEM;
    memcpy(copy, text, (size_t)len);
    copy[len] = 0;
  }
  /* used rises only once the copy exists, so after a failure kvz_get_free sees complete entries
     only. */
  c->slots[1 + c->used++] = copy;
  return SQLITE_OK;
}

static int kvz_get_row(void* p, const kvz_row* row, char** err) {
  kvz_get_ctx* c = p;
  /* ncol 0 means that no row has come yet, so the column names go in first. Later statements of
     the same text add their rows under these names and must have the same number of columns. */
  if (c->ncol == 0) {
    c->ncol = row->ncol;
    for (int i = 0; i < row->ncol; ++i)
      if (kvz_get_push(c, row->names[i], (int)strlen(row->names[i])) != SQLITE_OK)
        return SQLITE_NOMEM;
  } else if (row->ncol != c->ncol) {
    *err = sqlite3_mprintf("sqlite_get_table() called with two or more incompatible queries");
    return SQLITE_ERROR;
  }
  for (int i = 0; i < row->ncol; ++i) {
    int null = sqlite3_column_type(row->stmt, i) == SQLITE_NULL;
    const char* v = null ? NULL : (const char*)sqlite3_column_text(row->stmt, i);
    /* A value that is not NULL but has no text means the conversion ran out of memory. */
    if (!null && !v) return SQLITE_NOMEM;
    /* The byte count is asked after the text, so it is the length of the converted form: 4 for the
       integer 1234. */
    if (kvz_get_push(c, v, null ? 0 : sqlite3_column_bytes(row->stmt, i)) != SQLITE_OK)
      return SQLITE_NOMEM;
  }
  c->nrow++;
  return SQLITE_OK;
}

/* Slot 0 is never freed as a text, since it is kept for a number. */
static void kvz_get_free(kvz_get_ctx* c) {
  if (!c->slots) return;
  for (size_t i = 0; i < c->used; ++i) sqlite3_free(c->slots[1 + i]);
  sqlite3_free(c->slots);
}

int sqlite_get_table(sqlite* db, const char* sql, char*** result, int* nrow, int* ncol,
                     char** errmsg) {
  /* The outputs are cleared before any check, so a failed call leaves no stale pointer or count. */
  if (result) *result = NULL;
  if (nrow) *nrow = 0;
  if (ncol) *ncol = 0;
  if (errmsg) *errmsg = NULL;
  if (!db || !sql || !result) {
    kvz_set_message(errmsg, kvz_error_text(SQLITE_MISUSE));
    return SQLITE_MISUSE;
  }
  kvz_get_ctx c = {NULL, 0, 0, 0, 0};
  char* err = NULL;
  int rc = kvz_run(db, sql, kvz_get_row, &c, &err);
  /* No row came, so nothing was allocated. One slot is still made, giving the caller a non-null
     result that sqlite_free_table accepts. */
  if (rc == SQLITE_OK && !c.slots) {
    c.slots = sqlite3_malloc64(sizeof(char*));
    if (!c.slots) rc = SQLITE_NOMEM;
  }
  if (rc != SQLITE_OK) {
    /* Rows gathered before the failure are dropped; the caller gets a whole table or none. */
    kvz_get_free(&c);
    if (!err) err = sqlite3_mprintf("%s", kvz_error_text(rc));
    if (errmsg)
      *errmsg = err;
    else
      sqlite3_free(err);
    return rc;
  }
  /* The count is stored as a number inside a pointer slot. For 2 rows of 3 columns it is 9:
     result[0] to result[2] are the names and result[3] is the first cell. */
  c.slots[0] = (char*)(intptr_t)c.used;
  *result = c.slots + 1;
  if (nrow) *nrow = c.nrow;
  if (ncol) *ncol = c.ncol;
  return SQLITE_OK;
}

int sqlite_get_table_vprintf(sqlite* db, const char* sqlFormat, char*** result, int* nrow,
                             int* ncol, char** errmsg, va_list ap) {
  char* sql = sqlFormat ? sqlite3_vmprintf(sqlFormat, ap) : NULL;
  if (!sql) {
    /* sqlite_get_table is not reached on this path, so the result is cleared here. */
    if (result) *result = NULL;
    if (errmsg) *errmsg = NULL;
    kvz_set_message(errmsg, kvz_error_text(SQLITE_NOMEM));
    return SQLITE_NOMEM;
  }
  int rc = sqlite_get_table(db, sql, result, nrow, ncol, errmsg);
  sqlite3_free(sql);
  return rc;
}

int sqlite_get_table_printf(sqlite* db, const char* sqlFormat, char*** result, int* nrow, int* ncol,
                            char** errmsg, ...) {
  va_list ap;
  va_start(ap, errmsg);
  int rc = sqlite_get_table_vprintf(db, sqlFormat, result, nrow, ncol, errmsg, ap);
  va_end(ap);
  return rc;
}

/* Accepts only the pointer that sqlite_get_table gave, since it steps back one slot to find the
   count and the start of the block. */
void sqlite_free_table(char** result) {
  if (!result) return;
  char** slots = result - 1;
  size_t n = (size_t)(intptr_t)slots[0];
  for (size_t i = 0; i < n; ++i) sqlite3_free(result[i]);
  sqlite3_free(slots);
}

/* ---- The small calls ---- */

void sqlite_freemem(void* p) { sqlite3_free(p); }

char* sqlite_vmprintf(const char* format, va_list ap) {
  return format ? sqlite3_vmprintf(format, ap) : NULL;
}

char* sqlite_mprintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char* s = sqlite_vmprintf(format, ap);
  va_end(ap);
  return s;
}

/* kvz_run sets this to the growth of the connection's total over a whole text: inserting 2 rows
   and then updating 3 in one call gives 5. */
int sqlite_changes(sqlite* db) { return db ? db->changes : 0; }

/* The 64-bit rowid is narrowed to the interface's int; values up to 2147483647 come through
   unchanged. */
int sqlite_last_insert_rowid(sqlite* db) { return db ? (int)sqlite3_last_insert_rowid(db->db) : 0; }

/* May be called from another thread while a statement runs, provided the connection stays open
   during the call. */
void sqlite_interrupt(sqlite* db) {
  if (db) sqlite3_interrupt(db->db);
}

int sqlite_complete(const char* sql) { return sql ? sqlite3_complete(sql) : 0; }

/* 2.8 told the handler which table was locked; SQLite 3 does not, so it gets "". */
static int kvz_busy_adapter(void* p, int count) {
  /* The answer 0 gives up with SQLITE_BUSY, any other asks SQLite to try again; count tells how
     often it has asked for this lock. */
  sqlite* db = p;
  return db->busy ? db->busy(db->busyArg, "", count) : 0;
}

/* SQLite gets the sqlite object as its argument, not arg, because the adapter needs both the
   handler and its argument from there. */
void sqlite_busy_handler(sqlite* db, int (*handler)(void*, const char*, int), void* arg) {
  if (!db) return;
  db->busy = handler;
  db->busyArg = arg;
  sqlite3_busy_handler(db->db, handler ? kvz_busy_adapter : NULL, handler ? db : NULL);
}

/* A connection has one busy handler, and the timeout replaces it, so the stored one is cleared to
   match. */
void sqlite_busy_timeout(sqlite* db, int ms) {
  if (!db) return;
  db->busy = NULL;
  db->busyArg = NULL;
  sqlite3_busy_timeout(db->db, ms);
}

const char* sqlite_error_string(int code) { return kvz_error_text(code); }

/* The 6 leaves out the literal's own NUL; kvz_bstr_alloc adds the ending. */
kvz_bstr sqlite_libversion(void) { return kvz_bstr_alloc("2.8.16", 6); }

kvz_bstr sqlite_libencoding(void) { return kvz_bstr_alloc("iso8859", 7); }

/* The memory comes zeroed, and a size of 0 or less gives null. */
void* sqliteMalloc(int n) {
  if (n <= 0) return NULL;
  void* p = sqlite3_malloc(n);
  if (p) memset(p, 0, (size_t)n);
  return p;
}

void sqliteFree(void* p) { sqlite3_free(p); }

/* A null block makes this an allocation with zeroed memory, and a size of 0 or less makes it a
   free. */
void* sqliteRealloc(void* p, int n) {
  if (!p) return sqliteMalloc(n);
  if (n <= 0) {
    sqlite3_free(p);
    return NULL;
  }
  /* Bytes added by growth are not zeroed. If this returns null, the old block is still valid and
     still the caller's. */
  return sqlite3_realloc(p, n);
}
