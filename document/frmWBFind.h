// The find-in-page window: one modal dialog for every browser window of the program, searching
// the page forward or backward, by whole words or letter case, never wrapping around.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "IWBFind.h"
#include "WebBrowserRange.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class WebBrowser;

class frmWBFind : public QDialog, public IWBFind {
  Q_OBJECT

 public:
  explicit frmWBFind(QWidget* parent = nullptr);
  ~frmWBFind() override;

  // Makes this window the one that showLocalFind creates when none is open.
  static void registerFactory();
  // The text of the last find anywhere in the program.
  static QString& gLastFindText();

  void ShowMe(QObject* document, QWidget* hParent, const QString& sKeyword) override;
  void cmdFind_Click();

  QLabel* Label1;
  QLineEdit* txtFind;
  QPushButton* cmdFind;
  QPushButton* cmdCancel;
  QGroupBox* fraDirection;
  QRadioButton* optDirection[2];
  QCheckBox* chkWholeWord;
  QCheckBox* chkMatchCase;

  bool found() const { return m_bFound; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmdCancel_Click();
  void txtFind_Change();
  void activated();
  void unload();

  QPointer<WebBrowser> m_document;
  WebBrowserRange m_range;
  WebBrowserRange m_fullRange;
  bool m_bFound = false;
  bool m_started = false;  // a find has run since ShowMe
  QString m_findTag;       // the text of the last successful find
};
