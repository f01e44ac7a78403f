// The makers of the search windows (see registerSearchWindowTypes.h).
#include "registerSearchWindowTypes.h"

#include "cWindowTypes.h"
#include "frmDateChooser.h"
#include "frmResult.h"
#include "frmSearch.h"

// Registers makers for the three search windows by type name; each call creates a new window, and
// frmResult is given an empty string as its constructor argument.
void registerSearchWindowTypes() {
  cWindowTypes::add(QStringLiteral("frmSearch"), [] { return new frmSearch; });
  cWindowTypes::add(QStringLiteral("frmResult"), [] { return new frmResult(QString()); });
  cWindowTypes::add(QStringLiteral("frmDateChooser"), [] { return new frmDateChooser; });
}
