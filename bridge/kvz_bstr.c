/* The length-prefixed strings that cross the interface: 32-bit byte length before the content,
   two NUL bytes after it, so that both UTF-16 and byte texts end cleanly. */
#include <stdlib.h>
#include <string.h>

#include "kvz_internal.h"

kvz_bstr kvz_bstr_alloc(const void* bytes, uint32_t nbytes) {
  char* block = malloc((size_t)nbytes + 6);
  if (!block) return NULL;
  memcpy(block, &nbytes, 4);
  if (bytes)
    memcpy(block + 4, bytes, nbytes);
  else
    memset(block + 4, 0, nbytes);
  block[4 + (size_t)nbytes] = 0;
  block[5 + (size_t)nbytes] = 0;
  return block + 4;
}

uint32_t kvz_bstr_bytelen(const kvz_bstr s) {
  if (!s) return 0;
  uint32_t n;
  memcpy(&n, s - 4, 4);
  return n;
}

void kvz_bstr_free(kvz_bstr s) {
  if (s) free(s - 4);
}
