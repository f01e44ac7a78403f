// The makers of the look-up windows (see registerLookupWindowTypes.h).
#include "registerLookupWindowTypes.h"

#include "cWindowTypes.h"
#include "frmAbrev.h"
#include "frmDVView.h"
#include "frmDictionary.h"
#include "frmSydebniReshenia.h"

// Registers a maker for each of four look-up windows under its type name. No window is built here:
// each maker creates a new one on the heap whenever it is called.
void registerLookupWindowTypes() {
  cWindowTypes::add(QStringLiteral("frmAbrev"), [] { return new frmAbrev; });
  cWindowTypes::add(QStringLiteral("frmDictionary"), [] { return new frmDictionary; });
  cWindowTypes::add(QStringLiteral("frmDVView"), [] { return new frmDVView; });
  cWindowTypes::add(QStringLiteral("frmSydebniReshenia"), [] { return new frmSydebniReshenia; });
}
