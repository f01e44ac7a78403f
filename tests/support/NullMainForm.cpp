// The main window with nothing behind it (see NullMainForm.h).
#include "NullMainForm.h"

QString NullMainForm::getRightDate(QString&, const QString&) { return QString(); }
