/* windows-1251 text inside the bridge: the UTF-16 table built from the shared code page table, the
   case folding that LIKE uses. */
#include <string.h>

#include "cp1251_table.h"
#include "kvz_internal.h"

uint16_t kvz_to_utf16[256];
unsigned char kvz_fold[256];

/* The other Cyrillic capitals of the code page and their small letters. */
static const unsigned char kvz_odd_capitals[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

__attribute__((constructor)) static void kvz_fill_tables(void) {
  for (int i = 0; i < 256; ++i) {
    kvz_to_utf16[i] = i < 128 ? (uint16_t)i : kvz_cp1251_high[i - 128];
    kvz_fold[i] = (unsigned char)i;
  }
  for (int c = 'A'; c <= 'Z'; ++c) kvz_fold[c] = (unsigned char)(c + 0x20);
  for (int c = 0xC0; c <= 0xDF; ++c) kvz_fold[c] = (unsigned char)(c + 0x20);
  for (size_t i = 0; i < sizeof kvz_odd_capitals / sizeof kvz_odd_capitals[0]; ++i)
    kvz_fold[kvz_odd_capitals[i][0]] = kvz_odd_capitals[i][1];
  /* 0x98 has no character; the folding table of the original engine maps it to '?'. */
  kvz_fold[0x98] = 0x3F;
}

static int kvz_is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char* kvz_collapse_space(const char* text) {
  size_t n = strlen(text);
  char* out = sqlite3_malloc64(n + 1);
  if (!out) return NULL;
  const unsigned char* p = (const unsigned char*)text;
  size_t j = 0;
  while (kvz_is_space(*p)) ++p;
  while (*p) {
    if (kvz_is_space(*p)) {
      while (kvz_is_space(*p)) ++p;
      if (*p) out[j++] = ' ';
    } else {
      out[j++] = (char)*p++;
    }
  }
  out[j] = 0;
  return out;
}
