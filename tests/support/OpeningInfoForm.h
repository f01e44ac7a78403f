// An info window with nothing behind it that records every document it is asked to open, for
// tests that check where a window sends the user.
#pragma once

#include <QStringList>

#include "NullInfoForm.h"

class OpeningInfoForm : public NullInfoForm {
 public:
  // Records "lid|tag|type|hash|keyword|pId".
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override;

  QStringList opened;
};
