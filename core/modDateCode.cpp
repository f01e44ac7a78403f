// Date code and base conversions.
#include "modDateCode.h"

#include <QDate>
#include <QStringList>
#include <random>

#include "AppError.h"

namespace {

const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

[[noreturn]] void invalidArgument() {
  throw AppError(QStringLiteral("Невалидно извикване на процедура или аргумент."));
}

[[noreturn]] void overflow() { throw AppError(QStringLiteral("Препълване.")); }

// Our own names: the locale of the machine need not be Bulgarian.
const QStringList& monthNames() {
  static const QStringList names = {
      QStringLiteral("януари"),   QStringLiteral("февруари"), QStringLiteral("март"),
      QStringLiteral("април"),    QStringLiteral("май"),      QStringLiteral("юни"),
      QStringLiteral("юли"),      QStringLiteral("август"),   QStringLiteral("септември"),
      QStringLiteral("октомври"), QStringLiteral("ноември"),  QStringLiteral("декември")};
  return names;
}

}  // namespace

QString toBase36(qint32 n) {
  if (n < 0) invalidArgument();
  QString text;
  while (n > 35) {
    text.prepend(QLatin1Char(kDigits[n % 36]));
    n /= 36;
  }
  text.prepend(QLatin1Char(kDigits[n]));
  return text.toLower();
}

qint32 fromBase(const QString& text, int base) {
  if (base < 2 || base > 36) invalidArgument();
  qint32 result = 0;
  for (QChar c : QStringView(text).trimmed()) {
    // Latin digits and letters of either case directly; any other character as Qt folds it.
    const char16_t u = c.unicode();
    qsizetype value = u >= '0' && u <= '9'   ? u - '0'
                      : u >= 'A' && u <= 'Z' ? u - 'A' + 10
                      : u >= 'a' && u <= 'z'
                          ? u - 'a' + 10
                          : QString::fromLatin1(kDigits, 36).indexOf(c, 0, Qt::CaseInsensitive);
    if (value >= base) value = -1;
    if (value < 0) invalidArgument();
    if (__builtin_mul_overflow(result, base, &result) ||
        __builtin_add_overflow(result, qint32(value), &result))
      overflow();
  }
  return result;
}

QString encodeDate(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return QString("");
  t.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
  bool isNumber = false;
  const qlonglong n = t.toLongLong(&isNumber);
  if (!isNumber) throw AppError(QStringLiteral("Несъответствие на типовете."));
  if (n < 0 || n > std::numeric_limits<qint32>::max()) overflow();
  return toBase36(qint32(n));
}

QString decodeDate(const QString& code, bool longForm) {
  QString t = code.trimmed();
  t.remove(QLatin1Char('-'));
  if (t.isEmpty()) return QString("");
  const QString d = QString::number(fromBase(t, 36));
  const QStringView v(d);
  QString shortForm;
  shortForm.reserve(d.size() + 2);
  shortForm.append(v.left(4)).append(u'-').append(v.mid(4, 2)).append(u'-').append(v.right(2));
  if (!longForm) return shortForm;
  const QDate date = QDate::fromString(shortForm, QStringLiteral("yyyy-MM-dd"));
  // A code that is no date has no long form; its short text is all there is to show.
  if (!date.isValid()) return shortForm;
  return QStringLiteral("%1 %2 %3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(monthNames().at(date.month() - 1))
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString randomCode(qint16 n) {
  // Seeded once per process from the system's random source, so codes do not repeat by day.
  static std::mt19937 generator = [] {
    std::random_device source;
    std::seed_seq seed{source(), source(), source(), source(), source(), source()};
    return std::mt19937(seed);
  }();
  std::uniform_int_distribution<int> pick(0, 35);
  QString code;
  for (int i = 0; i < n; ++i) code.append(QLatin1Char(kDigits[pick(generator)]));
  return code;
}
