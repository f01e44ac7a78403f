/* The SQL functions that must see one byte as one character of windows-1251: SQLite 3's own
   ones read the text as UTF-8. They replace the built-in ones on every connection we open. */
#include <string.h>

#include "kvz_internal.h"

/* Counts bytes. A number is measured by its text form, so 1234 gives 4. */
static void kvz_length(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
      /* Returning without setting a result answers SQL NULL; the other functions here do the same. */
      return;
    case SQLITE_BLOB:
      sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
      return;
    default: {
      /* A text ends at its first NUL, as in SQLite 3. */
      const unsigned char* z = sqlite3_value_text(argv[0]);
      if (!z) {
        sqlite3_result_error_nomem(ctx);
        return;
      }
      /* Asked after sqlite3_value_text, so it counts the converted text. For the bytes a, b, NUL,
         c it is 4, and the search below makes the answer 2. */
      int n = sqlite3_value_bytes(argv[0]);
      const void* nul = memchr(z, 0, (size_t)n);
      sqlite3_result_int(ctx, nul ? (int)((const unsigned char*)nul - z) : n);
    }
  }
}

/* SQLite 3's substr rules, counted in bytes. */
static void kvz_substr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL ||
      (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL))
    return;
  /* Read before any conversion, because it decides both how the bytes are fetched and which type
     is answered. */
  int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return;
  const unsigned char* z =
      type == SQLITE_BLOB ? sqlite3_value_blob(argv[0]) : sqlite3_value_text(argv[0]);
  sqlite3_int64 len = sqlite3_value_bytes(argv[0]);
  /* An empty blob has a null pointer and length 0, which gives the empty text; a null pointer with
     a length means memory ran out. */
  if (!z) {
    if (len == 0) {
      sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
      return;
    }
    sqlite3_result_error_nomem(ctx);
    return;
  }
  sqlite3_int64 p1 = sqlite3_value_int64(argv[1]);
  sqlite3_int64 p2;
  int negP2 = 0;
  if (argc == 3) {
    p2 = sqlite3_value_int64(argv[2]);
    if (p2 < 0) {
      p2 = -p2;
      negP2 = 1;
    }
  } else {
    /* Without a length the connection's size limit stands in (-1 reads it without changing it),
       and the clamp below cuts it to the end of the value. */
    p2 = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
  }
  /* A negative start counts from the end: for 'abcdef', -2 becomes offset 4. If it falls before
     the first byte, the missing part is taken off the length: -8 with length 4 becomes offset 0
     with length 2, 'ab'. */
  if (p1 < 0) {
    p1 += len;
    if (p1 < 0) {
      p2 += p1;
      if (p2 < 0) p2 = 0;
      p1 = 0;
    }
  } else if (p1 > 0) {
    p1--;
  } else if (p2 > 0) {
    /* Position 0 lies just before the first byte and uses up one of the length, so substr('abc',
       0, 2) is 'a'. */
    p2--;
  }
  /* A negative length takes the bytes before the start: substr('abcdef', 4, -2) moves offset 3
     back to 1 and gives 'bc'. */
  if (negP2) {
    p1 -= p2;
    if (p1 < 0) {
      p2 += p1;
      p1 = 0;
    }
  }
  /* The start is clamped first, so that len - p1 below cannot go negative. */
  if (p1 > len) p1 = len;
  if (p1 + p2 > len) p2 = len - p1;
  if (p2 < 0) p2 = 0;
  /* The type of the answer follows the input. SQLITE_TRANSIENT makes SQLite copy the bytes, which
     belong to the argument. */
  if (type == SQLITE_BLOB)
    sqlite3_result_blob64(ctx, z + p1, (sqlite3_uint64)p2, SQLITE_TRANSIENT);
  else
    sqlite3_result_text64(ctx, (const char*)z + p1, (sqlite3_uint64)p2, SQLITE_TRANSIENT,
                          SQLITE_UTF8);
}

/* upper and lower change the Latin letters only, as the original engine did. */
static void kvz_case(sqlite3_context* ctx, sqlite3_value** argv, int toUpper) {
  const unsigned char* z = sqlite3_value_text(argv[0]);
  if (!z) return;
  int n = sqlite3_value_bytes(argv[0]);
  /* The extra byte holds the closing NUL and keeps the size above zero for an empty text. */
  char* out = sqlite3_malloc64((sqlite3_uint64)n + 1);
  if (!out) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  for (int i = 0; i < n; ++i) {
    unsigned char c = z[i];
    /* The letter cases lie 0x20 apart: 'a' 0x61 becomes 'A' 0x41. Bytes from 0x80 up, the Cyrillic
       ones included, pass unchanged. */
    if (toUpper && c >= 'a' && c <= 'z') c = (unsigned char)(c - 0x20);
    if (!toUpper && c >= 'A' && c <= 'Z') c = (unsigned char)(c + 0x20);
    out[i] = (char)c;
  }
  out[n] = 0;
  /* The buffer passes to SQLite, which releases it with sqlite3_free. */
  sqlite3_result_text(ctx, out, n, sqlite3_free);
}

static void kvz_upper(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  kvz_case(ctx, argv, 1);
}

static void kvz_lower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  kvz_case(ctx, argv, 0);
}

/* One pattern element: a run wildcard, or a matcher of exactly one byte. */
enum { KVZ_PAT_END, KVZ_PAT_RUN, KVZ_PAT_ONE, KVZ_PAT_BAD };

/* One pattern for both operators: glob chooses the syntax that kvz_pat_next reads, and escape is
   used for LIKE alone. */
typedef struct kvz_pat {
  const unsigned char* p;
  size_t n;
  int glob;
  int escape; /* LIKE's escape byte, or -1 */
} kvz_pat;

/* Reads the element at *i; for a one-byte element tells whether it matches byte c. */
static int kvz_pat_next(const kvz_pat* pt, size_t* i, unsigned char c, int* hit) {
  if (*i >= pt->n) return KVZ_PAT_END;
  unsigned char x = pt->p[*i];
  if (pt->glob) {
    if (x == '*') {
      ++*i;
      return KVZ_PAT_RUN;
    }
    if (x == '?') {
      ++*i;
      *hit = 1;
      return KVZ_PAT_ONE;
    }
    if (x == '[') {
      size_t k = *i + 1;
      int invert = 0, seen = 0;
      if (k < pt->n && pt->p[k] == '^') {
        invert = 1;
        ++k;
      }
      /* A closing bracket right after the opening one or the ^ is a member of the set, not its
         end. */
      if (k < pt->n && pt->p[k] == ']') {
        seen = c == ']';
        ++k;
      }
      while (k < pt->n && pt->p[k] != ']') {
        unsigned char lo = pt->p[k];
        /* A dash makes a range only with a byte after it that is not the closing bracket, so [a-]
           matches 'a' or '-'. Ranges compare byte values, in windows-1251 order. */
        if (k + 2 < pt->n && pt->p[k + 1] == '-' && pt->p[k + 2] != ']') {
          if (c >= lo && c <= pt->p[k + 2]) seen = 1;
          k += 3;
        } else {
          if (c == lo) seen = 1;
          ++k;
        }
      }
      if (k >= pt->n) return KVZ_PAT_BAD; /* no closing bracket: matches nothing */
      *i = k + 1;
      *hit = seen != invert;
      return KVZ_PAT_ONE;
    }
    /* GLOB compares exact bytes, so letter case counts here, while the LIKE branch below folds
       both sides. */
    ++*i;
    *hit = x == c;
    return KVZ_PAT_ONE;
  }
  /* Tested before % and _, so either of them can itself be the escape byte. An escape with nothing
     after it makes the match fail. */
  if (pt->escape >= 0 && x == (unsigned char)pt->escape) {
    if (*i + 1 >= pt->n) return KVZ_PAT_BAD;
    *hit = kvz_fold[pt->p[*i + 1]] == kvz_fold[c];
    *i += 2;
    return KVZ_PAT_ONE;
  }
  if (x == '%') {
    ++*i;
    return KVZ_PAT_RUN;
  }
  ++*i;
  *hit = x == '_' || kvz_fold[x] == kvz_fold[c];
  return KVZ_PAT_ONE;
}

/* Every element but the run matches exactly one byte, so the usual backtrack to the last run is
   enough and the match stays linear in practice. */
static int kvz_match(const kvz_pat* pt, const unsigned char* s, size_t n) {
  size_t i = 0, j = 0;
  /* starI is the pattern place after the last run, with -1 for none yet; starJ is where the text
     after that run is being tried. */
  size_t starI = (size_t)-1, starJ = 0;
  for (;;) {
    size_t at = i;
    int hit = 0;
    /* Works on a copy of the position, so an element that does not match is not used up. Past the
       end of the text it gets 0, and the j < n test below then ignores the hit. */
    int kind = kvz_pat_next(pt, &at, j < n ? s[j] : 0, &hit);
    if (kind == KVZ_PAT_BAD) return 0;
    if (kind == KVZ_PAT_RUN) {
      i = at;
      starI = i;
      starJ = j;
      continue;
    }
    if (kind == KVZ_PAT_END && j == n) return 1;
    if (kind == KVZ_PAT_ONE && j < n && hit) {
      i = at;
      ++j;
      continue;
    }
    /* With no run to widen, or one that already covers the whole text, there is nothing left to
       try. */
    if (starI == (size_t)-1 || starJ >= n) return 0;
    /* The last run takes one more byte and matching resumes after it. For %ab on 'aab' the first
       try fails at the second a; the retry from offset 1 matches. starJ only grows, so the loop
       ends. */
    i = starI;
    j = ++starJ;
  }
}

static int kvz_like_match(const unsigned char* pattern, size_t plen, const unsigned char* text,
                          size_t tlen, int escape) {
  kvz_pat pt = {pattern, plen, 0, escape};
  return kvz_match(&pt, text, tlen);
}

static int kvz_glob_match(const unsigned char* pattern, size_t plen, const unsigned char* text,
                          size_t tlen) {
  kvz_pat pt = {pattern, plen, 1, -1};
  return kvz_match(&pt, text, tlen);
}

/* like(pattern, text [, escape]): X LIKE Y reaches us as like(Y, X). */
static void kvz_like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const unsigned char* pat = sqlite3_value_text(argv[0]);
  int plen = sqlite3_value_bytes(argv[0]);
  const unsigned char* txt = sqlite3_value_text(argv[1]);
  int tlen = sqlite3_value_bytes(argv[1]);
  /* A NULL pattern or text gives NULL, not 0. */
  if (!pat || !txt) return;
  int escape = -1;
  if (argc == 3) {
    const unsigned char* e = sqlite3_value_text(argv[2]);
    if (!e) return;
    /* The length is in bytes, so a single windows-1251 letter is accepted, while an empty or
       two-byte text is an error. */
    if (sqlite3_value_bytes(argv[2]) != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = e[0];
  }
  sqlite3_result_int(ctx, kvz_like_match(pat, (size_t)plen, txt, (size_t)tlen, escape));
}

/* The pattern is the first argument here too: X GLOB Y arrives as glob(Y, X). */
static void kvz_glob(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  (void)argc;
  const unsigned char* pat = sqlite3_value_text(argv[0]);
  int plen = sqlite3_value_bytes(argv[0]);
  const unsigned char* txt = sqlite3_value_text(argv[1]);
  int tlen = sqlite3_value_bytes(argv[1]);
  if (!pat || !txt) return;
  sqlite3_result_int(ctx, kvz_glob_match(pat, (size_t)plen, txt, (size_t)tlen));
}

/* SQLite tells functions apart by name and argument count, so substr and like are registered once
   per count. Replacing like and glob also changes the LIKE and GLOB operators, which call them. */
int kvz_register_functions(sqlite3* db) {
  static const struct {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  } fns[] = {
      {"length", 1, kvz_length}, {"substr", 2, kvz_substr}, {"substr", 3, kvz_substr},
      {"upper", 1, kvz_upper},   {"lower", 1, kvz_lower},   {"like", 2, kvz_like},
      {"like", 3, kvz_like},     {"glob", 2, kvz_glob},
  };
  for (size_t i = 0; i < sizeof fns / sizeof fns[0]; ++i) {
    int rc =
        sqlite3_create_function_v2(db, fns[i].name, fns[i].argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   NULL, fns[i].fn, NULL, NULL, NULL);
    /* Stops at the first failure; kvz_sqlite_open then closes the connection, so none is handed
       out with only some of the functions replaced. */
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}
