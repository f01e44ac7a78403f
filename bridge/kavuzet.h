/* The C interface of libkavuzet: the SQLite 2.8 call interface under its 2.8 names, run on
   SQLite 3, and the library's own calls that hand a whole result back as a table of UTF-16 text.
   Only C types cross this interface; text arguments are windows-1251 bytes. */
#ifndef KAVUZET_H
#define KAVUZET_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KVZ_EXPORT __attribute__((visibility("default")))

/* ---- Our own small types in place of the OLE Automation ones ---------------------------- */

/* A length-prefixed string: the pointer points at the first byte of the content, the 32-bit
   byte length is stored just before it and two NUL bytes follow the content. It holds either
   UTF-16 units (cell texts) or raw windows-1251 bytes (error and version texts). */
typedef char* kvz_bstr;

KVZ_EXPORT kvz_bstr kvz_bstr_alloc(const void* bytes, uint32_t nbytes);
KVZ_EXPORT uint32_t kvz_bstr_bytelen(const kvz_bstr s); /* 0 for a null string */
KVZ_EXPORT void kvz_bstr_free(kvz_bstr s);              /* accepts null */

/* One cell of a result: `length` UTF-16 units at `offset` in the array's text, or
   length -1 for SQL NULL (the empty variant). A length of 0 is the empty text. */
typedef struct kvz_cell {
  uint32_t offset;
  int32_t length;
} kvz_cell;

/* A result: `rows` x `cols` cells in row-major order. Row 0 holds the column names, rows 1 to
   rows - 1 the result rows in the engine's order. All texts live in one UTF-16 buffer. */
typedef struct kvz_array {
  int32_t rows;
  int32_t cols;
  const kvz_cell* cells;
  const uint16_t* text;
} kvz_array;

KVZ_EXPORT void kvz_array_free(kvz_array* a); /* frees the array and every text; accepts null */

/* ---- The library's own calls -------------------------------------------------------------- */

typedef struct sqlite sqlite;

/* Runs every statement of `sql` and returns its rows, or null when it failed (then *err receives
   a new string with the engine's message as windows-1251 bytes) or returned no rows (then *err
   is left as it was). The caller frees both. */
KVZ_EXPORT kvz_array* kvz_sqlite_get_table(sqlite* db, const char* sql, kvz_bstr* err);
/* The number of result rows of the last kvz_sqlite_get_table call (0 after a failure). */
KVZ_EXPORT int32_t kvz_number_of_rows_from_last_call(void);
/* A new string holding the bytes "1.1.0". */
KVZ_EXPORT kvz_bstr kvz_sqlite_libversion(void);
/* Attaches the existing database file `path` to `db` under `schema`, so that one transaction
   of `db` covers both files; a missing file is refused, never created. File names are the file
   system's own bytes (UTF-8), not windows-1251. Returns 0 on success; on failure *err as above. */
KVZ_EXPORT int kvz_sqlite_attach(sqlite* db, const char* path, const char* schema, kvz_bstr* err);

/* ---- The SQLite 2.8 call interface -------------------------------------------------------- */

#define SQLITE_OK 0
#define SQLITE_ERROR 1
#define SQLITE_INTERNAL 2
#define SQLITE_PERM 3
#define SQLITE_ABORT 4
#define SQLITE_BUSY 5
#define SQLITE_LOCKED 6
#define SQLITE_NOMEM 7
#define SQLITE_READONLY 8
#define SQLITE_INTERRUPT 9
#define SQLITE_IOERR 10
#define SQLITE_CORRUPT 11
#define SQLITE_NOTFOUND 12
#define SQLITE_FULL 13
#define SQLITE_CANTOPEN 14
#define SQLITE_PROTOCOL 15
#define SQLITE_EMPTY 16
#define SQLITE_SCHEMA 17
#define SQLITE_TOOBIG 18
#define SQLITE_CONSTRAINT 19
#define SQLITE_MISMATCH 20
#define SQLITE_MISUSE 21
#define SQLITE_NOLFS 22
#define SQLITE_AUTH 23
#define SQLITE_FORMAT 24
#define SQLITE_RANGE 25
#define SQLITE_NOTADB 26
#define SQLITE_ROW 100
#define SQLITE_DONE 101

typedef int (*sqlite_callback)(void*, int, char**, char**);

/* sqlite_open with a choice: `create` 0 opens only a file that exists (a missing one fails and
   nothing is made). The file name is the file system's own bytes. */
KVZ_EXPORT sqlite* kvz_sqlite_open(const char* filename, int create, char** errmsg);
/* The file name is the file system's own bytes; a missing file is created as an empty database. */
KVZ_EXPORT sqlite* sqlite_open(const char* filename, int mode, char** errmsg);
KVZ_EXPORT void sqlite_close(sqlite* db);
KVZ_EXPORT int sqlite_exec(sqlite* db, const char* sql, sqlite_callback cb, void* arg,
                           char** errmsg);
KVZ_EXPORT int sqlite_exec_printf(sqlite* db, const char* sqlFormat, sqlite_callback cb, void* arg,
                                  char** errmsg, ...);
KVZ_EXPORT int sqlite_exec_vprintf(sqlite* db, const char* sqlFormat, sqlite_callback cb, void* arg,
                                   char** errmsg, va_list ap);
KVZ_EXPORT int sqlite_get_table(sqlite* db, const char* sql, char*** result, int* nrow, int* ncol,
                                char** errmsg);
KVZ_EXPORT int sqlite_get_table_printf(sqlite* db, const char* sqlFormat, char*** result, int* nrow,
                                       int* ncol, char** errmsg, ...);
KVZ_EXPORT int sqlite_get_table_vprintf(sqlite* db, const char* sqlFormat, char*** result,
                                        int* nrow, int* ncol, char** errmsg, va_list ap);
KVZ_EXPORT void sqlite_free_table(char** result);
KVZ_EXPORT void sqlite_freemem(void* p);
KVZ_EXPORT char* sqlite_mprintf(const char* format, ...);
KVZ_EXPORT char* sqlite_vmprintf(const char* format, va_list ap);
KVZ_EXPORT int sqlite_changes(sqlite* db);
KVZ_EXPORT int sqlite_last_insert_rowid(sqlite* db);
KVZ_EXPORT void sqlite_interrupt(sqlite* db);
KVZ_EXPORT int sqlite_complete(const char* sql);
KVZ_EXPORT void sqlite_busy_handler(sqlite* db, int (*handler)(void*, const char*, int), void* arg);
KVZ_EXPORT void sqlite_busy_timeout(sqlite* db, int ms);
KVZ_EXPORT const char* sqlite_error_string(int code);
/* These two answer new strings (free with kvz_bstr_free): "2.8.16" and "iso8859". */
KVZ_EXPORT kvz_bstr sqlite_libversion(void);
KVZ_EXPORT kvz_bstr sqlite_libencoding(void);
KVZ_EXPORT void* sqliteMalloc(int n);
KVZ_EXPORT void sqliteFree(void* p);
KVZ_EXPORT void* sqliteRealloc(void* p, int n);

#ifdef __cplusplus
}
#endif

#endif
