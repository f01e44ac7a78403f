// Helpers of the personal tools (see modPersonal.h).
#include "modPersonal.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>
#include <exception>

#include "AppError.h"
#include "ModStaticOptions.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "clsOptions.h"
#include "modDateCode.h"

// Small helpers that mostly turn bad input into a plain result instead of an exception: toId and
// readTwips return false and leave the output untouched, versionCaption falls back to the bare
// title, and step logs the failure and goes on. Settings and database are fetched through
// getOptions() at each call, so nothing is cached here.
Q_LOGGING_CATEGORY(lcPersonal, "marovinta.personal", QtWarningMsg)

namespace personal {

void letMessagesThrough(int times) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
}

void step(const std::function<void()>& f) {
  try {
    f();
  } catch (const AppError& e) {
    qCWarning(lcPersonal) << "skipped step:" << e.message();
  } catch (const std::exception& e) {
    qCWarning(lcPersonal) << "skipped step:" << e.what();
  }
}

bool readTwips(const QString& key, double& value) {
  bool ok = false;
  const double v = getOptions().DBProperty(key).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::abs(v) > 1e7) return false;
  value = v;
  return true;
}

QStringList versionTexts() {
  clsOptions& options = getOptions();
  return {options.DBProperty(QStringLiteral("TXT_DVBR")),
          options.DBProperty(QStringLiteral("TXT_OT")),
          options.DBProperty(QStringLiteral("TXT_YEARABR"))};
}

QString versionCaption(const QString& title, qint32 verId, const QString& separator,
                       const QStringList& texts) {
  const auto row = getOptions().DB().GetSingleRow(
      QStringLiteral("SELECT dv, vtd AS year FROM dv WHERE id=") + QString::number(verId));
  if (!row || texts.size() < 3) return title;
  const Items& cells = row->Items();
  if (cells.Count() < 2) return title;
  QString year;
  try {
    // The cell holds a base 36 number whose first four decimal digits are the year: a decoded
    // 20051231 gives 2005.
    year = QString::number(fromBase(cells.Item(2).text(), 36)).left(4);
  } catch (const AppError&) {
    return title;
  }
  return title + separator + texts[0] + cells.Item(1).text() + QLatin1Char(' ') + texts[1] +
         QLatin1Char(' ') + year + texts[2];
}

bool toId(const QString& text, qint32& id) {
  bool ok = false;
  const qint32 v = text.trimmed().toInt(&ok);
  if (!ok) return false;
  id = v;
  return true;
}

qint32 idInKey(const QString& key, int from) {
  // Val-like: the digits that start there, 0 when there are none.
  QString digits;
  // From index 1, "A125" gives 125. Ten digits can still exceed the qint32 range, and toInt then
  // returns 0.
  for (int i = from; i < key.size() && key.at(i).isDigit() && digits.size() < 10; ++i)
    digits += key.at(i);
  return digits.toInt();
}

void shrinkFontToFit(QWidget* w, const std::function<bool()>& fits) {
  QFont f = w->font();
  // A font set in pixels reports a point size of -1, so it is left as it is.
  while (!fits() && f.pointSizeF() > 6) {
    f.setPointSizeF(f.pointSizeF() - 0.5);
    w->setFont(f);
  }
}

}  // namespace personal
