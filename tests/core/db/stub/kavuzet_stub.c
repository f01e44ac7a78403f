/* A stand-in for libkavuzet that opens nothing and exports only two of its functions. */
#include <stddef.h>

typedef struct sqlite sqlite;

__attribute__((visibility("default"))) sqlite* kvz_sqlite_open(const char* name, int create,
                                                               char** err) {
  (void)name;
  (void)create;
  (void)err;
  return (sqlite*)&kvz_sqlite_open;
}

__attribute__((visibility("default"))) void sqlite_close(sqlite* db) { (void)db; }
