// What the main window uses of the version comparison window: the two versions it is opened
// for, the act it compares (to find it again) and the refill of its lists.
#pragma once

#include <QString>

class IDocVersionsCompForm {
 public:
  virtual ~IDocVersionsCompForm() = default;
  // The right-hand (current) and left-hand (earlier; 0 lets the user choose) version ids.
  virtual void setVersions(qint32 rightVersion, qint32 leftVersion) = 0;
  // The compared act's document id as the window read it when it loaded; "" before.
  virtual QString comparedDocument() const = 0;
  // Refills both version lists; a window not loaded yet loads first.
  virtual void forceCboReload() = 0;
  // The left list's click: compares when both lists have a chosen entry.
  virtual void cboLeft_Click() = 0;
};
