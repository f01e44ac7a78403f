// The shared helpers of the updates (see modUpdates.h).
#include "modUpdates.h"

#include <QCoreApplication>

#include "modCommon.h"

QString updatesFolder() { return getAppPath(QStringLiteral("Updates")); }

QString storedFilesFolder() { return getAppPath(QStringLiteral("dataf")); }

void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
