// The makers of the comparison, history and article details windows.
#include "registerVersionWindowTypes.h"

#include "cWindowTypes.h"
#include "frmChenDetails.h"
#include "frmDocVersions.h"
#include "frmDocVersionsComp.h"

void registerVersionWindowTypes() {
  cWindowTypes::add(QStringLiteral("frmDocVersionsComp"), [] { return new frmDocVersionsComp; });
  cWindowTypes::add(QStringLiteral("frmDocVersions"), [] { return new frmDocVersions; });
  cWindowTypes::add(QStringLiteral("frmChenDetails"), [] { return new frmChenDetails; });
}
