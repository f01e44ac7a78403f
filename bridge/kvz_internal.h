/* Shared inside the bridge: the handle behind `sqlite*`, the text tables and the one statement
   runner that sqlite_exec, sqlite_get_table and kvz_sqlite_get_table all go through. */
#ifndef KVZ_INTERNAL_H
#define KVZ_INTERNAL_H

#include <sqlite3.h>
#include <stddef.h>
#include <stdint.h>

#include "kavuzet.h"

struct sqlite {
  sqlite3* db;
  int (*busy)(void*, const char*, int);
  void* busyArg;
  int changes; /* rows changed by the last run, as 2.8 counted them */
};

/* ---- Text (tables filled when the library is loaded) ---- */

/* windows-1251 byte -> UTF-16 unit, all 256 bytes. */
extern uint16_t kvz_to_utf16[256];
/* windows-1251 byte -> the byte that case-insensitive comparison uses. */
extern unsigned char kvz_fold[256];
/* Copies `text` (windows-1251) with each run of white space made one blank and the ends trimmed. */
char* kvz_collapse_space(const char* text);

/* ---- SQL functions ---- */

/* Registers the byte-wise length, substr, upper, lower, like and glob on a connection. */
int kvz_register_functions(sqlite3* db);

/* ---- Statement scan ---- */

enum { KVZ_STMT_OTHER = 0, KVZ_STMT_SELECT, KVZ_STMT_CREATE_TABLE };

#define KVZ_MAX_STAR 16

typedef struct kvz_scan {
  int kind;
  /* For a SELECT: the result items of its first SELECT, which of them are stars, and whether its
     FROM reads several tables. */
  int items;
  int starCount;
  int starItem[KVZ_MAX_STAR]; /* index of each star item among the result items */
  const char* starText[KVZ_MAX_STAR];
  int starLen[KVZ_MAX_STAR];
  int severalTables;
  const char* fromText; /* the FROM clause's sources, for counting a star's columns */
  int fromLen;
} kvz_scan;

/* Looks at the one statement that starts at `sql` (up to `end`). */
void kvz_scan_statement(const char* sql, const char* end, kvz_scan* out);
/* A new sqlite3_malloc'd CREATE TABLE text in which every column without a type is NUMERIC, or
   null when nothing needs changing. */
char* kvz_rewrite_create_table(const char* sql, size_t len);
/* The end of the statement at `sql`: its top-level ';' or `textEnd`. */
const char* kvz_statement_end(const char* sql, const char* textEnd);

/* ---- The runner ---- */

typedef struct kvz_row {
  sqlite3_stmt* stmt;
  int ncol;
  int firstRow; /* the first row of its statement */
  char** names; /* its statement's 2.8 column names (ncol entries) */
} kvz_row;

/* Called for each result row. Returns SQLITE_OK to go on; anything else stops the run with that
   code, and *err (sqlite3_malloc'd) when the callback sets it. */
typedef int (*kvz_row_fn)(void* ctx, const kvz_row* row, char** err);

/* Runs every statement of `sql` in order and stops at the first failure. Returns the result code;
   on failure *err receives a sqlite3_malloc'd message (null only when memory ran out). */
int kvz_run(sqlite* db, const char* sql, kvz_row_fn fn, void* ctx, char** err);

/* The 2.8 text of a result code. */
const char* kvz_error_text(int code);

#endif
