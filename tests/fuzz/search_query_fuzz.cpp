// The search query language on any typed or pasted text: normalising, checking and the LIKE
// condition never crash, and the condition keeps every apostrophe of the text inside its SQL
// string literals.
#include "FuzzCheck.h"
#include "cSearchQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzzText(data, size);
  const QString normalised = cSearchQuery::normalizeQuery(text);
  QString keyword;
  const cSearchQuery::Check check = cSearchQuery::checkQuery(normalised, 4, false, keyword);
  // Only blanks count as white space: a valid text has something else in it.
  if (check == cSearchQuery::Valid)
    FUZZ_CHECK(normalised.count(QLatin1Char(' ')) != normalised.size());
  const QString condition =
      cSearchQuery::buildLikeCondition(text, QStringLiteral("dt.tt, dt.ar, dt.st"));
  FUZZ_CHECK(condition.startsWith(QLatin1Char('(')) && condition.endsWith(QLatin1Char(')')));
  // With the doubled apostrophes taken out, only the two around each pattern are left.
  QString quotes = condition;
  quotes.remove(QLatin1String("''"));
  FUZZ_CHECK(quotes.count(QLatin1Char('\'')) == 2 * condition.count(QLatin1String(" LIKE '")));
  return 0;
}
