// Fuzz target for the search query language: any typed or pasted text goes through
// normalising, checking and the LIKE condition without a crash, and the condition keeps every
// apostrophe of the text inside its SQL string literals.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cSearchQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString normalised = cSearchQuery::normalizeQuery(text);
  QString keyword;
  const cSearchQuery::Check check = cSearchQuery::checkQuery(normalised, 4, false, keyword);
  // Only blanks count as white space: a valid text has something else in it.
  if (check == cSearchQuery::Valid && normalised.count(QLatin1Char(' ')) == normalised.size())
    std::abort();
  const QString condition =
      cSearchQuery::buildLikeCondition(text, QStringLiteral("dt.tt, dt.ar, dt.st"));
  if (!condition.startsWith(QLatin1Char('(')) || !condition.endsWith(QLatin1Char(')')))
    std::abort();
  // With the doubled apostrophes taken out, only the two around each pattern are left.
  QString quotes = condition;
  quotes.remove(QLatin1String("''"));
  if (quotes.count(QLatin1Char('\'')) != 2 * condition.count(QLatin1String(" LIKE '")))
    std::abort();
  return 0;
}
