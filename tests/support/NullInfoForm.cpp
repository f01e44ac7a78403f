// The info window with nothing behind it (see NullInfoForm.h).
#include "NullInfoForm.h"

qint16 NullInfoForm::docNavigate(qint32, QString&, const QString&, const QString&, const QString&,
                                 qint32) {
  return 0;
}
