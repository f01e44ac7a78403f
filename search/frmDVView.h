// The State Gazette browser: a year and an issue of that year chosen from two lists, and the
// acts with a version of that issue's day listed in the official pane as links that open them.
#pragma once

#include <QPointer>
#include <QString>

#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "cLookupChild.h"

class QComboBox;
class QGroupBox;
class QLabel;

class frmDVView : public cLookupChild {
  Q_OBJECT

 public:
  explicit frmDVView(QWidget* parent = nullptr);
  ~frmDVView() override;

  void wbCustNeof_OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel);
  void wbCustOfic_OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel);

  // The Click handlers of the two lists, also run where a row is chosen by code.
  void cboYear_Click();
  void cboDV_Click();

  QComboBox* cboYear() const { return m_year; }
  QComboBox* cboDV() const { return m_dv; }
  WebBrowser* wbOfic() const { return m_ofic; }
  WebBrowser* wbNeof() const { return m_neof; }
  WBCustomizer* wbCustOfic() const { return m_custOfic; }
  WBCustomizer* wbCustNeof() const { return m_custNeof; }

 protected:
  QSize designSize() const override;
  void arrange() override { arrangePanes(); }
  void beforeUnload() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setTexts();
  void arrangePanes();
  void fillYears();
  void fillIssues();
  void showIssue();
  void findInActivePane();
  WBCustomizer* customize(WebBrowser* pane);
  void onAccelerator(int nKeyCode, int nVirtExtKey, bool& bCancel);
  void wbOfic_BeforeNavigate2(WebBrowser* pDisp, const QString& URL, bool& Cancel);
  // The past-date fragment of the year and issue queries; "" while no past date is set.
  static QString dateWhere();

  QGroupBox* m_fmYear;
  QComboBox* m_year;
  QGroupBox* m_fmDV;
  QComboBox* m_dv;
  QLabel* m_lblOfic;
  QLabel* m_lblNeof;
  WebBrowser* m_ofic;
  WebBrowser* m_neof;
  QPointer<WBCustomizer> m_custOfic;
  QPointer<WBCustomizer> m_custNeof;

  QString sPageTail;
  bool bRefillingIssues = false;
  qint16 iStartYear = 0;
  qint16 iStartIssue = 0;
  bool m_loadingPanes = false;
};
