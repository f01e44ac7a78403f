// Statutory interest, period by period of the base interest rate.
#include "StatutoryInterest.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "CalcNumbers.h"

// Charges interest on an overdue amount by walking through base-rate periods, each known only by
// its last day, and cutting the span between the two dates at those days. The rates come through a
// callback, so the calculation knows nothing of the database. A run ends with a full set of rows,
// with a message and no rows, or with neither when an input is lacking or the query failed.
const QStringList StatutoryInterest::kMonthNames = {
    QStringLiteral("Януари"),   QStringLiteral("Февруари"), QStringLiteral("Март"),
    QStringLiteral("Април"),    QStringLiteral("Май"),      QStringLiteral("Юни"),
    QStringLiteral("Юли"),      QStringLiteral("Август"),   QStringLiteral("Септември"),
    QStringLiteral("Октомври"), QStringLiteral("Ноември"),  QStringLiteral("Декември")};
const QString StatutoryInterest::kMessageTitle = QStringLiteral("Внимание");

namespace {
const QString kOrderMessage = QStringLiteral("Датата 'До' трябва да е след датата 'От'");

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
QString period(const QDate& from, const QDate& to) {
  return QStringLiteral("от ") + dateText(from) + QStringLiteral(" до ") + dateText(to);
}
}  // namespace

int StatutoryInterest::margin(Kind kind) { return kind == Kind::StateReceivables ? 10 : 20; }

QStringList StatutoryInterest::yearList(int latestDataYear) {
  QStringList years;
  // Without newer data the list starts at 2007; a latest data year of 2010 would put 2010, 2009
  // and 2008 above it.
  for (int y = std::max(kListLatestYear, latestDataYear); y >= kListEarliestYear; --y)
    years << QString::number(y);
  return years;
}

QDate StatutoryInterest::makeDate(int year, int month, int day) {
  // Counting from the first of the month keeps the date valid where QDate(year, 4, 31) would not
  // be.
  return QDate(year, month, 1).addDays(day - 1);
}

bool StatutoryInterest::daysClash(const Input& in) {
  return in.fromYear == in.toYear && in.fromMonth == in.toMonth && in.fromDay >= in.toDay;
}

QString StatutoryInterest::rateQuery(const QString& fromDateCode) {
  // The column holds period ends, so this drops the periods that were over before the first day.
  // It compares codes and not dates, and needs codes that sort in date order.
  return QStringLiteral("SELECT * FROM cl WHERE my >= '") + fromDateCode +
         QStringLiteral("' ORDER BY my ASC, id ASC");
}

QString StatutoryInterest::latestYearQuery() { return QStringLiteral("SELECT MAX(my) FROM cl"); }

StatutoryInterest::Result StatutoryInterest::calculate(const Input& in, const RateSource& rates) {
  Result r;
  r.amountRed = !CalcNumbers::isNumeric(in.amountText);
  const bool yearsChosen = in.fromYear != 0 && in.toYear != 0;
  // The tuples compare year, then month, then day; equal dates are refused as well.
  if (yearsChosen && std::tie(in.fromYear, in.fromMonth, in.fromDay) >=
                         std::tie(in.toYear, in.toMonth, in.toDay)) {
    r.message = kOrderMessage;
    return r;
  }
  if (in.amountText.trimmed().isEmpty() || !yearsChosen) return r;
  const double amount = CalcNumbers::round(CalcNumbers::boxValue(in.amountText));

  const QDate from = makeDate(in.fromYear, in.fromMonth, in.fromDay);
  const QDate to = makeDate(in.toYear, in.toMonth, in.toDay);
  // The lists may pass the check while the carried-over dates are out of order (30 February
  // against 1 March); a negative day count would be no answer.
  if (from > to) {
    r.message = kOrderMessage;
    return r;
  }
  const std::optional<QList<BaseRate>> found = rates(from);
  // Only the red flag goes back to the caller after a failed query.
  if (!found) return r;
  QList<BaseRate> table = *found;
  // The walk below needs ascending end dates, whatever order the callback delivered.
  std::stable_sort(table.begin(), table.end(), [](const BaseRate& a, const BaseRate& b) {
    return std::tie(a.end, a.id) < std::tie(b.end, b.id);
  });

  QList<Row> rows;
  QDate start = from;
  double total = 0;
  for (const BaseRate& rate : table) {
    if (!rate.end.isValid()) continue;
    const QDate end = std::min(rate.end, to);
    // This skips periods already passed, and of two rows with the same end date the one with the
    // higher id.
    if (end < start) continue;
    // Both end days count: 1 to 31 January is 30 days apart and gives 31.
    const qint64 days = start.daysTo(end) + 1;
    const double base = CalcNumbers::toDouble(rate.olp);
    // Obligations to social security carry the higher margin only from 2004 on.
    const int m = (margin(in.kind) == 20 && start.year() < 2004) ? 10 : margin(in.kind);
    const double v = CalcNumbers::atTextPrecision((m + base) * amount);
    // With margin 10, base rate 2, amount 1000 and 30 days, v is 12000 and the interest 30 / 360 *
    // 12000 / 100 = 10.
    const double interest = CalcNumbers::round(static_cast<double>(days) / 360 * v / 100);
    if (!std::isfinite(interest)) {
      r.message = CalcNumbers::kCannotCompute;
      return r;
    }
    rows << Row{{period(start, end), QString::number(days), rate.olp + QLatin1Char('%'),
                 QString::number(m) + QLatin1Char('%'), CalcNumbers::leva(interest)},
                false};
    total += interest;
    // The next piece starts the day after this one. Once the span is covered, start lies past the
    // last day, which the test after the loop relies on.
    start = end.addDays(1);
    if (end == to) break;
  }
  // Days without a base rate would count in the total with no interest at all.
  if (start <= to) {
    r.message = QStringLiteral("Липсва основен лихвен процент за периода ") + period(start, to) +
                QLatin1Char('.');
    return r;
  }
  const QString blank;
  rows << Row{{blank, blank, blank, blank, blank}, false};
  rows << Row{{QStringLiteral("за целия период"), blank, blank, blank, blank}, true};
  rows << Row{{period(from, to), QString::number(from.daysTo(to) + 1), blank, blank,
               CalcNumbers::leva(total)},
              true};
  // The rows are handed over only here, so an earlier return carries none of a half-finished
  // table.
  r.rows = rows;
  return r;
}
