// The window that asks the update server for the updates after the last applied one, lists them
// and downloads and applies them one after the other through the update-from-file window.
#pragma once

#include <QDialog>
#include <memory>

#include "IUpdateForm.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class InetTransfer;

class frmUpdatesFromInet : public QDialog, public IUpdateForm {
  Q_OBJECT

 public:
  explicit frmUpdatesFromInet(QWidget* parent = nullptr);
  ~frmUpdatesFromInet() override;

  void ShowMe(QWidget* parent) override;
  void Form_Resize();

  // The status label and the close caption of cmdCancel.
  void setStatus(const QString& text);
  // The status label alone (the update-from-file window reports its last text here).
  void setStatusLabel(const QString& text);
  void setUpdateProgress(int bar, int value);

  QLabel* lblStatus() const { return m_lblStatus; }
  QTreeWidget* lvUpdates() const { return m_lvUpdates; }
  QPushButton* cmdUpdate() const { return m_cmdUpdate; }
  QPushButton* cmdCancel() const { return m_cmdCancel; }
  QProgressBar* pbUpdates(int i) const { return m_pb[i]; }
  QLabel* lbUpdates(int i) const { return m_lb[i]; }
  QGroupBox* fraUpdate() const { return m_fraUpdate; }
  // Icon of an item: 1 listed, 2 applied, 3 failed.
  static int itemIcon(const QTreeWidgetItem* item);

 signals:
  // The list request is answered (or failed) and the list is shown.
  void listReady();
  // The cmdUpdate run is over.
  void updatesDone();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onActivate();
  void fillUpdatesList(const QString& reply);
  void cmdUpdate_Click();
  void cmdCancel_Click();
  enum class Outcome { Applied, Failed, NoResponse };
  Outcome downloadAndApplyUpdate(QTreeWidgetItem* item);
  // The reply's body may hold at most `maxBody` bytes.
  bool requestUrl(const QString& address, qint64 maxBody);
  QString readTextResponse();
  // Ends, deleting what it wrote, once the body passes `limit` bytes.
  QString downloadToFile(qint64 expected, qint64 limit);
  void onStateChanged(int state);
  void setItemIcon(QTreeWidgetItem* item, int icon);
  QString pageTemplate(const char* key, const char* fallbackPath) const;

  QLabel* m_lblStatus;
  QTreeWidget* m_lvUpdates;
  QPushButton* m_cmdUpdate;
  QPushButton* m_cmdCancel;
  QGroupBox* m_fraUpdate;
  QProgressBar* m_pb[2];
  QLabel* m_lb[2];
  std::unique_ptr<InetTransfer> m_inet;
  QString m_luid;
  bool m_activated = false;
  bool m_stop = false;
  bool m_working = false;
  bool m_inResize = false;
  int m_current = 0;
  int m_lastState = 0;
  bool m_answered = false;  // the last request reached "response completed"
  qint64 m_sumSizes = 0;
  qint64 m_received = 0;
};
