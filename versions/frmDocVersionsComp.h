// The version comparison window: two lists of an act's versions, the stop button that shows how
// the last comparison ended, a legend, and the comparison page that grows row by row.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "IDocVersionsCompForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class WBCustomizer;
class WebBrowser;

class frmDocVersionsComp : public QWidget, public IDocVersionsCompForm {
  Q_OBJECT

 public:
  explicit frmDocVersionsComp(QWidget* parent = nullptr);
  ~frmDocVersionsComp() override;

  // Set by the opener before the window loads.
  qint32 Rdvi = 0;
  qint32 Ldvi = 0;
  // The compared act, read from Rdvi when the window loads.
  QString dti;
  bool bInProgress = false;

  static QStringList MySplit(const QString& Text, const QString& DelimiterTbl);

  void setVersions(qint32 rightVersion, qint32 leftVersion) override;
  QString comparedDocument() const override { return dti; }
  void forceCboReload() override;
  void cboLeft_Click() override;
  void cboRight_Click();
  void cmdStop_Click();

  // Loads the window once: texts, lists and the empty page. Showing loads it too.
  void Form_Load();
  bool isLoaded() const { return m_loaded; }
  // False when it did nothing (no chosen pair, a version without rows).
  bool compareVersions();
  void setInProgress(bool running, const QString& status);
  // Ends a running comparison at its next row, then closes the window.
  void unloadWindow();

  QComboBox* cboLeft() const { return m_left; }
  QComboBox* cboRight() const { return m_right; }
  QPushButton* cmdStop() const { return m_stop; }
  WebBrowser* oWB() const { return m_wb; }
  QLabel* lblRed() const { return m_red; }
  QLabel* lblGreen() const { return m_green; }

 signals:
  // A comparison row was made; it reaches the page with the next piece, at the latest when
  // the comparison ends.
  void rowAppended();
  // A comparison ended, finished or stopped.
  void comparisonEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setTexts(const QString& title);
  void fillVersionCombo(QComboBox* list, const QString& dateLimit, qint32 choose);
  QString getVersionDate(QComboBox* list) const;
  qint32 chosenVersion(QComboBox* list) const;
  void fitTopRow();
  void emptyPage();
  void Form_Resize();
  void Form_Unload();
  void showFindDialog();
  void onAcceleratorDown(int keyCode, int ext, bool& cancel);

  QLabel* m_label2;
  QComboBox* m_left;
  QLabel* m_label1;
  QComboBox* m_right;
  QPushButton* m_stop;
  QLabel* m_legend;
  QLabel* m_green;
  QLabel* m_red;
  WebBrowser* m_wb;
  WBCustomizer* m_customizer = nullptr;
  bool m_loaded = false;
  bool m_loading = false;
  bool m_hasBody = false;
  bool m_unloaded = false;
};
