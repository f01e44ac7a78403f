/* A stand-in for libkavuzet that opens nothing and exports only two of its functions. */
#include <stddef.h>

typedef struct sqlite sqlite;

__attribute__((visibility("default"))) sqlite* sqlite_open(const char* name, int mode, char** err) {
  (void)name;
  (void)mode;
  (void)err;
  return (sqlite*)&sqlite_open;
}

__attribute__((visibility("default"))) void sqlite_close(sqlite* db) { (void)db; }
