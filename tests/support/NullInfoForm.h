// An info window with nothing behind it: no document opens, nothing is stored. A test's or a
// benchmark's stand-in overrides only what its code asks of the info window.
#pragma once

#include "IInfoForm.h"

class NullInfoForm : public IInfoForm {
 public:
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override;
  void webGO(const QString&, const QString&) override {}
  void getSearch(qint16) override {}
  qint16 openInWord(WebBrowser*) override { return 0; }
  QString getOutOfDB(qint32) override { return QString(); }
  void setTimer1(bool) override {}
  bool timer1() const override { return false; }
  QWidget* window() override { return nullptr; }
};
