/* A light tokenizer of one SQL statement: enough to see the result list and FROM clause of its
   first SELECT (for 2.8's names of star columns) and the column list of a CREATE TABLE (for 2.8's
   typeless columns). It never decides what runs: SQLite parses every statement itself. */
#include <string.h>

#include "kvz_internal.h"

/* Cuts SQL text into tokens on demand, each a pointer and a length into the caller's buffer with
   nothing copied. kvz_next is the only reader, and every entry point walks its own kvz_lex through
   it, so quotes and comments are treated alike everywhere. kvz_scan_statement sorts a statement by
   its leading keywords and hands the same lexer, standing just past SELECT, to kvz_scan_select.
   kvz_rewrite_create_table first collects insert positions in one pass, then builds the new text
   in a second. The buffer must outlive the scan result, which points into it. */
enum { T_END, T_WORD, T_QUOTED, T_PUNCT };

typedef struct kvz_tok {
  int type;
  const char* s;
  size_t n;
} kvz_tok;

typedef struct kvz_lex {
  const char* p;
  const char* end;
} kvz_lex;

/* Bytes from 0x80 up count as word bytes, so a name in windows-1251 letters stays one token. */
static int kvz_word_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c >= 0x80;
}

/* At the end of the text the token is T_END with s at `end` and n 0, so callers can use s as a
   position without a special case. */
static kvz_tok kvz_next(kvz_lex* lx) {
  kvz_tok t = {T_END, lx->end, 0};
  const char* p = lx->p;
  const char* e = lx->end;
  /* Repeats because a comment can be followed by more blanks or another comment. */
  for (;;) {
    while (p < e &&
           (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
      ++p;
    if (p + 1 < e && p[0] == '-' && p[1] == '-') {
      while (p < e && *p != '\n') ++p;
      continue;
    }
    if (p + 1 < e && p[0] == '/' && p[1] == '*') {
      p += 2;
      while (p + 1 < e && !(p[0] == '*' && p[1] == '/')) ++p;
      /* A comment that is never closed runs to the end of the text. */
      p = p + 1 < e ? p + 2 : e;
      continue;
    }
    break;
  }
  if (p >= e) {
    lx->p = e;
    return t;
  }
  t.s = p;
  unsigned char c = (unsigned char)*p;
  if (c == '\'' || c == '"' || c == '`' || c == '[') {
    char close = c == '[' ? ']' : (char)c;
    ++p;
    /* One pass per quoted piece: 'it''s' stops after the second quote, sees a third one and goes
       on, giving a single token. Brackets have no such doubling, so the first ']' ends them. An
       unclosed quote takes the rest of the text. */
    for (;;) {
      while (p < e && *p != close) ++p;
      if (p < e) ++p;
      /* A doubled quote stays inside the text. */
      if (close != ']' && p < e && *p == close) {
        ++p;
        continue;
      }
      break;
    }
    t.type = T_QUOTED;
  } else if (kvz_word_byte(c)) {
    while (p < e && kvz_word_byte((unsigned char)*p)) ++p;
    t.type = T_WORD;
  } else {
    ++p;
    t.type = T_PUNCT;
  }
  t.n = (size_t)(p - t.s);
  lx->p = p;
  return t;
}

/* `word` must be given in capitals, since only the token's letters are raised. Quoted tokens never
   match, so a column named "from" is not taken for the keyword. */
static int kvz_is(const kvz_tok* t, const char* word) {
  if (t->type != T_WORD || strlen(word) != t->n) return 0;
  for (size_t i = 0; i < t->n; ++i) {
    char c = t->s[i];
    if (c >= 'a' && c <= 'z') c = (char)(c - 0x20);
    if (c != word[i]) return 0;
  }
  return 1;
}

static int kvz_is_any(const kvz_tok* t, const char* const* words) {
  for (; *words; ++words)
    if (kvz_is(t, *words)) return 1;
  return 0;
}

static int kvz_punct(const kvz_tok* t, char c) { return t->type == T_PUNCT && t->s[0] == c; }

const char* kvz_statement_end(const char* sql, const char* textEnd) {
  kvz_lex lx = {sql, textEnd};
  for (;;) {
    kvz_tok t = kvz_next(&lx);
    /* A ';' inside quotes or a comment is part of another token or skipped, so it does not count.
       The result points at the ';' itself, not past it. */
    if (t.type == T_END || kvz_punct(&t, ';')) return t.s;
  }
}

/* These words close the FROM clause, and also the result list of a SELECT that has no FROM. */
static const char* const kvz_from_end[] = {"WHERE", "GROUP",  "HAVING",    "ORDER",  "LIMIT",
                                           "UNION", "EXCEPT", "INTERSECT", "WINDOW", NULL};

static void kvz_scan_select(kvz_lex* lx, kvz_scan* out) {
  kvz_tok t = kvz_next(lx);
  if (kvz_is(&t, "DISTINCT") || kvz_is(&t, "ALL")) t = kvz_next(lx);
  /* The result list: items split at top-level commas. */
  int depth = 0, itemToks = 0;
  /* Three remembered tokens are enough to tell a star item: `*` alone, or a name, '.' and `*`. For
     `a, t.*` the star is item 1 and its text is the three bytes `t.*`. */
  kvz_tok first = t, second = t, last = t;
  for (;; t = kvz_next(lx)) {
    /* Keywords and commas count only at depth 0, so a subquery's FROM or the commas of a function
       call do not end or split an item. */
    int stop =
        t.type == T_END ||
        (depth == 0 && (kvz_punct(&t, ';') || kvz_is(&t, "FROM") || kvz_is_any(&t, kvz_from_end)));
    if (stop || (depth == 0 && kvz_punct(&t, ','))) {
      int star = (itemToks == 1 && kvz_punct(&first, '*')) ||
                 (itemToks == 3 && kvz_punct(&second, '.') && kvz_punct(&last, '*'));
      if (star && out->starCount < KVZ_MAX_STAR) {
        out->starItem[out->starCount] = out->items;
        out->starText[out->starCount] = first.s;
        out->starLen[out->starCount] = (int)(last.s + last.n - first.s);
        out->starCount++;
      } else if (star) {
        /* From here the limit test above fails for later stars as well, so the count stays at 17
           and nothing is written past the arrays. */
        out->starCount = KVZ_MAX_STAR + 1; /* too many to map: keep SQLite's names */
      }
      if (itemToks > 0) out->items++;
      if (stop) break;
      itemToks = 0;
      continue;
    }
    if (kvz_punct(&t, '(')) ++depth;
    if (kvz_punct(&t, ')')) --depth;
    if (itemToks == 0) first = t;
    if (itemToks == 1) second = t;
    last = t;
    ++itemToks;
  }
  if (!kvz_is(&t, "FROM")) return;
  t = kvz_next(lx);
  out->fromText = t.s;
  const char* fromEnd = t.s;
  depth = 0;
  for (; t.type != T_END; t = kvz_next(lx)) {
    /* A ')' at depth 0 belongs to something that encloses this SELECT, so the clause ends before
       it. */
    if (depth == 0 && (kvz_punct(&t, ';') || kvz_punct(&t, ')') || kvz_is_any(&t, kvz_from_end)))
      break;
    if (kvz_punct(&t, '(')) ++depth;
    if (kvz_punct(&t, ')')) --depth;
    if (depth == 0 && (kvz_punct(&t, ',') || kvz_is(&t, "JOIN"))) out->severalTables = 1;
    /* Moves only over accepted tokens, which keeps blanks and comments before the closing word out
       of fromLen. */
    fromEnd = t.s + t.n;
  }
  out->fromLen = (int)(fromEnd - out->fromText);
}

void kvz_scan_statement(const char* sql, const char* end, kvz_scan* out) {
  /* Zero is also KVZ_STMT_OTHER, so each early return below leaves a complete result. */
  memset(out, 0, sizeof *out);
  kvz_lex lx = {sql, end};
  kvz_tok t = kvz_next(&lx);
  if (kvz_is(&t, "CREATE")) {
    t = kvz_next(&lx);
    if (kvz_is(&t, "TEMP") || kvz_is(&t, "TEMPORARY")) t = kvz_next(&lx);
    if (kvz_is(&t, "TABLE")) out->kind = KVZ_STMT_CREATE_TABLE;
    return;
  }
  if (kvz_is(&t, "WITH")) {
    /* Skips the parenthesised bodies: in `WITH c AS (SELECT 1) SELECT * FROM c` the scan starts at
       the second SELECT. */
    int depth = 0;
    while (t.type != T_END && !(depth == 0 && kvz_is(&t, "SELECT"))) {
      if (kvz_punct(&t, '(')) ++depth;
      if (kvz_punct(&t, ')')) --depth;
      t = kvz_next(&lx);
    }
  }
  if (!kvz_is(&t, "SELECT")) return;
  out->kind = KVZ_STMT_SELECT;
  kvz_scan_select(&lx, out);
}

/* A definition that opens with one of these words is a constraint of the table, not a column. */
static const char* const kvz_table_constraint[] = {"CONSTRAINT", "PRIMARY", "UNIQUE",
                                                   "CHECK",      "FOREIGN", NULL};
/* One of these right after a column name means that the type was left out, as in `id PRIMARY KEY`. */
static const char* const kvz_column_constraint[] = {"CONSTRAINT", "PRIMARY",   "NOT",     "NULL",
                                                    "UNIQUE",     "CHECK",     "DEFAULT", "COLLATE",
                                                    "REFERENCES", "GENERATED", "AS",      NULL};

char* kvz_rewrite_create_table(const char* sql, size_t len) {
  kvz_lex lx = {sql, sql + len};
  kvz_tok t = kvz_next(&lx);
  /* CREATE [TEMP] TABLE [IF NOT EXISTS] [schema.]name ( */
  while (t.type != T_END && !kvz_punct(&t, '(')) {
    /* CREATE TABLE ... AS SELECT has no column list to change. */
    if (kvz_is(&t, "AS")) return NULL;
    t = kvz_next(&lx);
  }
  if (t.type == T_END) return NULL;
  /* Where to put " NUMERIC": after the name of each column that has no type. */
  const char* at[256];
  int count = 0;
  /* The list's opening parenthesis has already been read, hence 1; reaching 0 means the list is
     closed. */
  int depth = 1;
  for (;;) {
    kvz_tok name = kvz_next(&lx);
    if (name.type == T_END) return NULL;
    kvz_tok next = kvz_next(&lx);
    int typeless = !kvz_is_any(&name, kvz_table_constraint) &&
                   (kvz_punct(&next, ',') || kvz_punct(&next, ')') ||
                    kvz_is_any(&next, kvz_column_constraint));
    if (typeless && count < 256) at[count++] = name.s + name.n;
    /* Skip to the end of this definition. */
    for (t = next; t.type != T_END; t = kvz_next(&lx)) {
      if (kvz_punct(&t, '(')) ++depth;
      if (kvz_punct(&t, ')') && --depth == 0) break;
      if (depth == 1 && kvz_punct(&t, ',')) break;
    }
    if (t.type == T_END) return NULL;
    if (depth == 0) break;
  }
  if (count == 0) return NULL;
  static const char kNumeric[] = " NUMERIC";
  /* Each insertion adds 8 bytes: `t(a, b INT, c)` grows by 16 into `t(a NUMERIC, b INT, c
     NUMERIC)`. */
  size_t extra = (sizeof kNumeric - 1) * (size_t)count;
  char* out = sqlite3_malloc64(len + extra + 1);
  if (!out) return NULL;
  char* o = out;
  const char* p = sql;
  /* Positions were collected from left to right, so each copy takes the stretch between the
     previous insertion and this one. */
  for (int i = 0; i < count; ++i) {
    memcpy(o, p, (size_t)(at[i] - p));
    o += at[i] - p;
    memcpy(o, kNumeric, sizeof kNumeric - 1);
    o += sizeof kNumeric - 1;
    p = at[i];
  }
  /* The tail holds everything after the last insertion, including what follows the closing
     parenthesis. */
  memcpy(o, p, (size_t)(sql + len - p));
  o += sql + len - p;
  *o = 0;
  return out;
}
