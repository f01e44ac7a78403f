// What the main window sets on the windows it opens for one act version (the two link windows
// and the version history): the version and the opened-documents id of the document window.
#pragma once

#include <QtGlobal>

class IVersionWindowForm {
 public:
  virtual ~IVersionWindowForm() = default;
  // The version (dv.id) the window is opened for; 0 before it is set.
  virtual qint32 openedVersion() const = 0;
  // Set before the window loads. openedId is passed on to the documents opened from the window;
  // the history keeps none.
  virtual void setOpenedVersion(qint32 version, qint32 openedId) = 0;
};
