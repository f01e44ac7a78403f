// The rows of a result.
#include "Rows.h"

cDBRow& Rows::Add(const ::Items& cells, const QString& sKey) { return append(cDBRow(cells), sKey); }
