// Registration of the personal tools (see registerPersonalWindowTypes.h).
#include "registerPersonalWindowTypes.h"

#include "WatchedChanges.h"
#include "cWindowTypes.h"
#include "frmCalendar.h"
#include "frmLichnaPapka.h"
#include "frmNabliudavani.h"
#include "frmPripomniane.h"
#include "modFunctions.h"

// Ties each type name to a lambda that creates a new, parentless window at each call, and hands
// over the watch check as a function, so the code that uses them needs none of these form headers.
void registerPersonalWindowTypes() {
  cWindowTypes::add(QStringLiteral("frmLichnaPapka"), [] { return new frmLichnaPapka; });
  cWindowTypes::add(QStringLiteral("frmNabliudavani"), [] { return new frmNabliudavani; });
  cWindowTypes::add(QStringLiteral("frmCalendar"), [] { return new frmCalendar; });
  cWindowTypes::add(QStringLiteral("frmPripomniane"), [] { return new frmPripomniane; });
  setWatchedChangesCheck(checkWatchedChangesAndTell);
}
