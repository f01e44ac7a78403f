// The version history window: the versions of the act of one document window, newest first,
// each opened in a document window or compared with that window's version.
#pragma once

#include <QDialog>
#include <QString>

#include "IVersionWindowForm.h"

class QLabel;
class QListWidget;
class QPushButton;
class frmDocVersionsComp;

class frmDocVersions : public QDialog, public IVersionWindowForm {
  Q_OBJECT

 public:
  static constexpr int kDefaultTop = 1000;
  static constexpr int kDefaultLeft = 6300;

  explicit frmDocVersions(QWidget* parent = nullptr);

  qint32 dvi = 0;
  qint32 dti = 0;
  qint32 openedVersion() const override { return dvi; }
  void setOpenedVersion(qint32 version, qint32 /*openedId*/) override { dvi = version; }

  void Form_Load();
  bool isLoaded() const { return m_loaded; }
  void cmdOpen_Click();
  // The comparison window it opened, null when nothing was selected or it is gone.
  frmDocVersionsComp* cmdCompare_Click();
  void unloadWindow();

  QLabel* lblDocName() const { return m_name; }
  QListWidget* ListView1() const { return m_list; }
  QPushButton* cmdOpen() const { return m_open; }
  QPushButton* cmdCompare() const { return m_compare; }
  QPushButton* cmdExit() const { return m_exit; }

 signals:
  // A comparison window was made and its comparison has returned.
  void compareDone(frmDocVersionsComp* window);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void setTexts(const QString& title);
  // The stored place in twips, the default when missing or not a number, kept on the screen.
  void place();
  void storePlace();
  qint32 selectedVersion() const;

  QLabel* m_name;
  QListWidget* m_list;
  QPushButton* m_open;
  QPushButton* m_compare;
  QPushButton* m_exit;
  bool m_loaded = false;
  bool m_unloaded = false;
};
