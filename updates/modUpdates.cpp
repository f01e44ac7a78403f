// The shared helpers of the updates (see modUpdates.h).
#include "modUpdates.h"

#include <QCoreApplication>
#include <cmath>

#include "modCommon.h"

int percentHalfEven(qint64 part, qint64 whole) {
  if (whole == 0) return 0;
  return int(std::nearbyint(double(part) * 100.0 / double(whole)));
}

QString updatesFolder() { return getAppPath(QStringLiteral("Updates")); }

QString storedFilesFolder() { return getAppPath(QStringLiteral("dataf")); }

void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
