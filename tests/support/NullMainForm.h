// A main window with nothing behind it: every command does nothing, there is no window and no
// status bar. A test's stand-in overrides only what its window asks of the main window.
#pragma once

#include "IMainForm.h"

class NullMainForm : public IMainForm {
 public:
  QString getRightDate(QString& sDate, const QString& sFormat = QStringLiteral("N")) override;
  void setNavigation(bool) override {}
  void setProfile(bool) override {}
  void setMainToBottom(bool) override {}
  void killChildrenOf(QWidget*) override {}
  void hideChildrenOf(QWidget*) override {}
  void restoreChildrenOf(QWidget*) override {}
  void mnuFile_Click(int) override {}
  void mnuDocument_Click(int) override {}
  void mnuLinks_Click(int) override {}
  void mnuExtras_Click(int) override {}
  void InternetUpdates() override {}
  void UpdatesFromFile() override {}
  void AutomaticInternetUpdates() override {}
  QWidget* window() override { return nullptr; }
  QStatusBar* sb() override { return nullptr; }
  void setMousePointer(int) override {}
};
