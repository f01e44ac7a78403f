/* Confinement of a connection while outside SQL (an update script) runs on it: the statements may
   read and write the tables of the open files but not attach or detach files, end or nest the
   running transaction, change settings through PRAGMA or load extensions. */
#include <string.h>
#include <strings.h>

#include "kvz_internal.h"

static int kvz_confined(void* arg, int action, const char* a1, const char* a2, const char* a3,
                        const char* a4) {
  (void)arg;
  (void)a1;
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
      /* Reading a pragma names no value; every assignment or call with an argument writes. */
      return a2 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_FUNCTION:
      return a2 && strcasecmp(a2, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

int kvz_sqlite_confine(sqlite* db, int on) {
  if (!db) return SQLITE_MISUSE;
  /* VACUUM has no authorizer action; it cannot run inside the transaction the caller holds. */
  return sqlite3_set_authorizer(db->db, on ? kvz_confined : NULL, NULL);
}
