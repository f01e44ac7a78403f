// The query language (see cSearchQuery.h).
#include "cSearchQuery.h"

#include <QStringList>

namespace {

// Cuts a query into terms at the logic elements and writes it as SQL LIKE text. The table of
// markers drives both normalizeQuery, which sets blanks around each marker, and scan, which yields
// the terms with their connectors. The check and the condition builder both rest on scan, so they
// see the same terms. Only the builder normalises its text itself; checkQuery takes the text as
// given.
struct Element {
  QString marker;     // as normalised
  QString connector;  // written between the groups of the terms on either side
};

const Element kElements[] = {
    {QStringLiteral("[И]"), QStringLiteral(") AND (")},
    {QStringLiteral("[ИЛИ]"), QStringLiteral(") OR (")},
    {QStringLiteral("[БЕЗ]"), QStringLiteral(") AND NOT (")},
};

// Only blanks count as white space in a query.
QString trimBlanks(const QString& s) {
  qsizetype from = 0;
  qsizetype to = s.size();
  while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

}  // namespace

QString cSearchQuery::normalizeQuery(const QString& text) {
  QString s = trimBlanks(text);
  // The table's spelling replaces the typed one, so "а[и]б-в" becomes "а [И] б-в" here and "а [И]
  // б в" once the hyphen is turned.
  for (const Element& e : kElements)
    s.replace(e.marker, QLatin1Char(' ') + e.marker + QLatin1Char(' '), Qt::CaseInsensitive);
  s = trimBlanks(s);
  s.replace(QLatin1Char('-'), QLatin1Char(' '));
  while (s.contains(QLatin1String("  "))) s.replace(QLatin1String("  "), QLatin1String(" "));
  return s;
}

QList<cSearchQuery::Term> cSearchQuery::scan(const QString& text) {
  QList<Term> terms;
  QString rest = trimBlanks(text);
  QString connector;
  // Every element is a separator wherever it stands, so every term is reached and two
  // elements in a row leave an empty term between them.
  while (!rest.isEmpty()) {
    qsizetype at = -1;
    const Element* found = nullptr;
    for (const Element& e : kElements) {
      const qsizetype i = rest.indexOf(e.marker, 0, Qt::CaseInsensitive);
      // The leftmost marker wins whatever the table order: in "а [ИЛИ] б [И] в" the later [И] is
      // found first, then [ИЛИ] replaces it.
      if (i >= 0 && (at < 0 || i < at)) {
        at = i;
        found = &e;
      }
    }
    if (!found) {
      terms.append({trimBlanks(rest), connector});
      break;
    }
    // The connector held so far belongs to this term; the one just found waits for the next.
    terms.append({trimBlanks(rest.left(at)), connector});
    connector = found->connector;
    rest = trimBlanks(rest.mid(at + found->marker.size()));
    // A closing element leaves nothing to loop over, so its empty term is added here: "а [И]"
    // gives "а" and "".
    if (rest.isEmpty()) terms.append({QString(), connector});
  }
  return terms;
}

cSearchQuery::Check cSearchQuery::checkQuery(const QString& text, int minLength, bool titlesOnly,
                                             QString& keyword) {
  const QString t = trimBlanks(text);
  if (t.isEmpty()) return Empty;
  if (t.startsWith(QLatin1Char('[')) || t.endsWith(QLatin1Char(']'))) return Invalid;
  const QList<Term> terms = scan(t);
  for (const Term& term : terms) {
    // All terms are tested for emptiness before any length, so Invalid takes precedence over
    // TooShort. The keyword changes only on Valid.
    if (term.text.isEmpty()) return Invalid;
  }
  for (const Term& term : terms) {
    if (term.text.size() < minLength) return TooShort;
  }
  keyword = terms.size() == 1 && !titlesOnly ? t : QString();
  return Valid;
}

QString cSearchQuery::buildLikeCondition(const QString& text, const QString& columns) {
  QStringList cols;
  for (const QString& c : columns.split(QLatin1Char(','))) {
    const QString name = c.trimmed();
    if (!name.isEmpty()) cols << name;
  }
  QString out;
  bool written = false;
  for (const Term& term : scan(normalizeQuery(text))) {
    if (cols.isEmpty()) break;
    QString pattern = term.text;
    // Since hyphens became blanks, "а-б" ends up as "а_б", which matches both "а-б" and "а б".
    pattern.replace(QLatin1Char(' '), QLatin1Char('_'));
    pattern.replace(QLatin1Char('\''), QLatin1String("''"));
    QString group;
    for (const QString& c : cols)
      group +=
          QStringLiteral(" OR ") + c + QStringLiteral(" LIKE '%") + pattern + QStringLiteral("%' ");
    // Drops the first " OR" and the last blank, leaving " dt.tt LIKE '%x%'" for a single column.
    group = group.mid(3);
    group.chop(1);
    if (written) out += term.connector;
    out += group;
    written = true;
  }
  return QLatin1Char('(') + out + QLatin1Char(')');
}
