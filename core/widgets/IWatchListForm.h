// What the main window uses of the watch list window: the act version the watch picker selects
// when it opens. The watch list window implements it.
#pragma once

#include <QtGlobal>

class IWatchListForm {
 public:
  virtual ~IWatchListForm() = default;
  // 0 for none; the picker sets it back to 0 when it closes.
  virtual void setTDVerId(qint32 versionId) = 0;
};
