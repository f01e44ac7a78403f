// The window that applies one update package: it extracts the package into "Updates" and applies
// each script as the reader writes it, showing the reader's status and the progress, with a stop
// button that later closes the window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "IUpdateForm.h"
#include "IUpdateSink.h"

class QLabel;
class QProgressBar;
class QPushButton;
class clsZip;

class frmUpdatesFromFile : public QDialog, public IUpdateForm, public IUpdateSink {
  Q_OBJECT

 public:
  explicit frmUpdatesFromFile(QWidget* parent = nullptr);
  ~frmUpdatesFromFile() override;

  // Asks for a package file and applies it.
  void ShowMe(QWidget* parent) override;
  // Applies the package modally over `parent`: -1 after a stop, else the statement counter.
  qint32 ShowMeEx(QWidget* parent, const QString& strFile, bool bAutoClose);

  QLabel* lblStatus() const { return m_lblStatus; }
  QProgressBar* pb() const { return m_pb; }
  QLabel* lbUpdates() const { return m_lbUpdates; }
  QPushButton* cmdStop() const { return m_cmdStop; }

  // The open dialog of ShowMe; tests answer it.
  static void setFileChooserForTesting(std::function<QString(QWidget*, const QString&)> chooser);

  void setProgress(int percent) override;
  void setStatus(const QString& text) override;
  bool stopRequested() const override { return m_stop; }
  qint32& statementCounter() override { return m_counter; }

 signals:
  // The extraction has been started for this package (the window is shown and working).
  void activated();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void onActivate();
  void onProgress(qint32 Percent, bool& Cancel);
  void onStatus(qint32 nStatus, const QString& strFile);
  void onZipError(qint32 Number, const QString& Description);
  void finishUpdateWindow();
  void fitStatus();
  void cmdStop_Click();

  QLabel* m_lblStatus;
  QProgressBar* m_pb;
  QLabel* m_lbUpdates;
  QPushButton* m_cmdStop;
  std::unique_ptr<clsZip> m_Zip;
  QString m_path;
  bool m_autoClose = false;
  bool m_stop = false;
  bool m_activated = false;
  bool m_working = false;
  bool m_tried = false;     // a script of this package reached the applier
  bool m_zipError = false;  // the reader reported an error
  qint32 m_counter = 0;
  int m_grown = 0;  // pixels the status text has added to the window's designed height
};
