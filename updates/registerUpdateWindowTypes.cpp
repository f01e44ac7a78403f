// Registration of the update windows (see registerUpdateWindowTypes.h).
#include "registerUpdateWindowTypes.h"

#include "cStoredFileJournal.h"
#include "cWindowTypes.h"
#include "frmUpdatesFromFile.h"
#include "frmUpdatesFromInet.h"

// Registers a factory for each window, so none is built until asked for, then has the stored-file
// journal recover.
void registerUpdateWindowTypes() {
  cWindowTypes::add(QStringLiteral("frmUpdatesFromFile"), [] { return new frmUpdatesFromFile; });
  cWindowTypes::add(QStringLiteral("frmUpdatesFromInet"), [] { return new frmUpdatesFromInet; });
  cStoredFileJournal::recoverAtStart();
}
