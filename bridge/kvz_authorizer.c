/* Confinement of a connection while outside SQL (an update script) runs on it: the statements may
   read and write the tables of the open files but not attach or detach files, end or nest the
   running transaction, change settings through PRAGMA, load extensions or reach memory
   addresses. */
#include <string.h>
#include <strings.h>

#include "kvz_internal.h"

/* Pragmas whose argument names what to read, not a value to set. */
static int kvz_reading_pragma(const char* name) {
  static const char* const reading[] = {"table_info",  "table_xinfo",    "index_info",
                                        "index_xinfo", "index_list",     "foreign_key_list",
                                        "quick_check", "integrity_check"};
  for (size_t i = 0; i < sizeof reading / sizeof reading[0]; ++i)
    if (name && strcasecmp(name, reading[i]) == 0) return 1;
  return 0;
}

static int kvz_confined(void* arg, int action, const char* a1, const char* a2, const char* a3,
                        const char* a4) {
  (void)arg;
  (void)a3;
  (void)a4;
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      /* Reading a pragma names no value; an argument sets one, unless it names what to read. */
      return a2 && !kvz_reading_pragma(a1) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_FUNCTION:
      /* Loading code, and fts3_tokenizer, which answers (and with two arguments takes) the address
         of a tokenizer in the program's memory. */
      return a2 && (strcasecmp(a2, "load_extension") == 0 || strcasecmp(a2, "fts3_tokenizer") == 0)
                 ? SQLITE_DENY
                 : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

int kvz_sqlite_confine(sqlite* db, int on) {
  if (!db) return SQLITE_MISUSE;
  /* VACUUM has no authorizer action; it cannot run inside the transaction the caller holds. */
  return sqlite3_set_authorizer(db->db, on ? kvz_confined : NULL, NULL);
}
