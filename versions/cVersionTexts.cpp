// Shared texts and readings of the version windows (see cVersionTexts.h).
#include "cVersionTexts.h"

#include <QRegularExpression>

#include "IMainForm.h"
#include "cDBRow.h"
#include "modDateCode.h"

// An exception from decodeDate ends here as "", so callers can put the result straight into a line
// of text. Without a main window the decoded date is returned as it is.
QString cVersionTexts::formatDate(const QString& code) {
  QString date;
  try {
    date = decodeDate(code.trimmed());
  } catch (const std::exception&) {
    return QString();
  }
  if (IMainForm* m = gMainForm()) return m->getRightDate(date);
  return date;
}

// The pattern refuses what toInt alone would take, such as "+5", and toInt refuses what is too
// large: "2147483648" has ten digits and matches, but gives nothing.
std::optional<qint32> cVersionTexts::id(const QString& text) {
  static const QRegularExpression whole(QStringLiteral("^-?\\d{1,10}$"));
  const QString t = text.trimmed();
  if (!whole.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint32 value = t.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QString cVersionTexts::cell(const cDBRow& row, int position) {
  const Items& items = row.Items();
  return position >= 1 && position <= items.Count() ? items.Item(position).text() : QString();
}

// The callers append this text behind a finished condition, so it has to bring its own leading
// blank and AND.
QString cVersionTexts::lawDateWhere() {
  IMainForm* m = gMainForm();
  return m && m->bIsSetDate ? m->sLawDateWhere : QString();
}

QString cVersionTexts::docDateWhere() {
  IMainForm* m = gMainForm();
  return m && m->bIsSetDate ? m->sDocDateWhere : QString();
}

QString cVersionTexts::issueLine(const QString& dvbr, const QString& ot, const QString& issue,
                                 const QString& vtd) {
  return dvbr + issue + QLatin1Char(' ') + ot + QLatin1Char(' ') + formatDate(vtd);
}
