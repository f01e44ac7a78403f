// The info window stand-in that records the documents it is asked to open.
#include "OpeningInfoForm.h"

qint16 OpeningInfoForm::docNavigate(qint32 lid, QString& sTag, const QString& sType,
                                    const QString& hash, const QString& sKeyword, qint32 pId) {
  opened << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(lid).arg(sTag, sType, hash, sKeyword).arg(pId);
  return 1;
}
