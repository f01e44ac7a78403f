// The deadline reminder at start: the tax and incidental deadlines of today and the next four
// days, the switch of the reminder itself, and the way on to the calendar.
#pragma once

#include <QDialog>

#include "IReminderForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class WBCustomizer;
class WebBrowser;

class frmPripomniane : public QDialog, public IReminderForm {
  Q_OBJECT

 public:
  explicit frmPripomniane(QWidget* parent = nullptr);
  ~frmPripomniane() override;

  bool showReminder() override;
  bool bPripomnianeToShowCalendar = false;

  QGroupBox* Frame1 = nullptr;
  WebBrowser* wbDeadlines = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdCalendar = nullptr;
  WBCustomizer* customizer = nullptr;

  void closing();
  void reject() override { closing(); }

 private:
  void Form_Load();
};
