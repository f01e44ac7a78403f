/* The one statement runner of the bridge: runs the statements of a text in order on SQLite 3
   and hands each row, with 2.8's column names, to the caller's row function. */
#include <stdlib.h>
#include <string.h>

#include "kvz_internal.h"

typedef struct kvz_star_names {
  int ncol;     /* columns of the statement when prepared with full names */
  char** full;  /* their names, or null */
  int* useFull; /* per column: take the full name (a column of a star item) */
} kvz_star_names;

static void kvz_star_names_free(kvz_star_names* s) {
  if (s->full) {
    for (int i = 0; i < s->ncol; ++i) sqlite3_free(s->full[i]);
    sqlite3_free(s->full);
  }
  sqlite3_free(s->useFull);
  memset(s, 0, sizeof *s);
}

static int kvz_count_columns(sqlite3* db, const char* item, int itemLen, const char* from,
                             int fromLen) {
  char* sql = sqlite3_mprintf("SELECT %.*s FROM %.*s", itemLen, item, fromLen, from);
  if (!sql) return -1;
  sqlite3_stmt* st = NULL;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, NULL);
  sqlite3_free(sql);
  int n = rc == SQLITE_OK && st ? sqlite3_column_count(st) : -1;
  sqlite3_finalize(st);
  return n;
}

/* 2.8 names the columns of a star over several tables "table.col" (the alias when there is one);
   SQLite 3 does so with full_column_names, which however names other column references by the
   table and not by their text. So take just the star columns from a second prepare. */
static void kvz_prepare_star_names(sqlite3* db, const char* sql, const kvz_scan* sc,
                                   kvz_star_names* out) {
  memset(out, 0, sizeof *out);
  if (sqlite3_exec(db, "PRAGMA full_column_names=ON", NULL, NULL, NULL) != SQLITE_OK) return;
  sqlite3_stmt* st = NULL;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, NULL);
  if (rc == SQLITE_OK && st) {
    int n = sqlite3_column_count(st);
    out->full = sqlite3_malloc64(sizeof(char*) * (size_t)(n > 0 ? n : 1));
    if (out->full) {
      memset(out->full, 0, sizeof(char*) * (size_t)(n > 0 ? n : 1));
      out->ncol = n;
      for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(st, i);
        out->full[i] = sqlite3_mprintf("%s", name ? name : "");
      }
    }
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "PRAGMA full_column_names=OFF", NULL, NULL, NULL);
  if (!out->full) return;

  int n = out->ncol;
  int plain = sc->items - sc->starCount; /* each other item gives one column */
  int counts[KVZ_MAX_STAR];
  if (sc->starCount == 1) {
    counts[0] = n - plain;
  } else {
    int sum = 0;
    for (int s = 0; s < sc->starCount; ++s) {
      counts[s] = kvz_count_columns(db, sc->starText[s], sc->starLen[s], sc->fromText, sc->fromLen);
      if (counts[s] < 0) {
        kvz_star_names_free(out);
        return;
      }
      sum += counts[s];
    }
    if (sum + plain != n) {
      kvz_star_names_free(out);
      return;
    }
  }
  out->useFull = sqlite3_malloc64(sizeof(int) * (size_t)(n > 0 ? n : 1));
  if (!out->useFull || counts[0] < 0) {
    kvz_star_names_free(out);
    return;
  }
  memset(out->useFull, 0, sizeof(int) * (size_t)(n > 0 ? n : 1));
  int col = 0, item = 0;
  for (int s = 0; s < sc->starCount; ++s) {
    col += sc->starItem[s] - item; /* the plain items before this star */
    item = sc->starItem[s] + 1;
    for (int k = 0; k < counts[s] && col < n; ++k) out->useFull[col++] = 1;
  }
}

static char** kvz_make_names(sqlite3_stmt* st, int ncol, const kvz_star_names* stars) {
  char** names = sqlite3_malloc64(sizeof(char*) * (size_t)ncol);
  if (!names) return NULL;
  for (int i = 0; i < ncol; ++i) {
    if (stars->useFull && stars->ncol == ncol && stars->useFull[i] && stars->full[i]) {
      names[i] = sqlite3_mprintf("%s", stars->full[i]);
    } else {
      const char* name = sqlite3_column_name(st, i);
      names[i] = kvz_collapse_space(name ? name : "");
    }
    if (!names[i]) {
      for (int k = 0; k < i; ++k) sqlite3_free(names[k]);
      sqlite3_free(names);
      return NULL;
    }
  }
  return names;
}

static void kvz_free_names(char** names, int ncol) {
  if (!names) return;
  for (int i = 0; i < ncol; ++i) sqlite3_free(names[i]);
  sqlite3_free(names);
}

static char* kvz_engine_message(sqlite3* db, int rc) {
  const char* m = sqlite3_errmsg(db);
  if (!m || !*m) m = kvz_error_text(rc);
  return sqlite3_mprintf("%s", m);
}

int kvz_run(sqlite* db, const char* sql, kvz_row_fn fn, void* ctx, char** err) {
  sqlite3* h = db->db;
  int rc = SQLITE_OK;
  int before = sqlite3_total_changes(h);
  const char* p = sql;
  const char* textEnd = sql + strlen(sql);
  *err = NULL;
  while (p && *p) {
    kvz_scan sc;
    kvz_scan_statement(p, kvz_statement_end(p, textEnd), &sc);
    kvz_star_names stars;
    memset(&stars, 0, sizeof stars);
    if (sc.kind == KVZ_STMT_SELECT && sc.severalTables && sc.starCount > 0 &&
        sc.starCount <= KVZ_MAX_STAR)
      kvz_prepare_star_names(h, p, &sc, &stars);

    sqlite3_stmt* st = NULL;
    const char* tail = NULL;
    rc = sqlite3_prepare_v2(h, p, -1, &st, &tail);
    if (rc != SQLITE_OK) {
      *err = kvz_engine_message(h, rc);
      kvz_star_names_free(&stars);
      break;
    }
    if (st && sc.kind == KVZ_STMT_CREATE_TABLE) {
      char* typed = kvz_rewrite_create_table(p, (size_t)(tail - p));
      sqlite3_stmt* st2 = NULL;
      if (typed && sqlite3_prepare_v2(h, typed, -1, &st2, NULL) == SQLITE_OK && st2) {
        sqlite3_finalize(st);
        st = st2;
      } else {
        sqlite3_finalize(st2);
      }
      sqlite3_free(typed);
    }
    p = tail;
    if (!st) {
      kvz_star_names_free(&stars);
      continue;
    }

    kvz_row row = {st, sqlite3_column_count(st), 1, NULL};
    int ours = 0; /* the stop came from us or the row function, not from the engine */
    for (;;) {
      rc = sqlite3_step(st);
      if (rc != SQLITE_ROW) break;
      if (row.firstRow) {
        row.names = kvz_make_names(st, row.ncol, &stars);
        if (!row.names) {
          rc = SQLITE_NOMEM;
          ours = 1;
          break;
        }
      }
      rc = fn ? fn(ctx, &row, err) : SQLITE_OK;
      if (rc != SQLITE_OK) {
        ours = 1;
        break;
      }
      row.firstRow = 0;
    }
    if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    } else if (!*err) {
      if (ours)
        *err = sqlite3_mprintf("%s", kvz_error_text(rc));
      else
        *err = kvz_engine_message(h, rc);
    }
    kvz_free_names(row.names, row.ncol);
    kvz_star_names_free(&stars);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) break;
  }
  db->changes = sqlite3_total_changes(h) - before;
  return rc;
}
