// The calculators window: a list of the eight calculators and one frame at a time with the chosen
// calculator's inputs and results; the arithmetic itself lives in the calculator classes.
#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "IActivation.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class frmCalculatori : public QWidget, public IActivation {
  Q_OBJECT

 public:
  explicit frmCalculatori(QWidget* parent = nullptr);
  ~frmCalculatori() override;

  // The one window: a second call while it is open only brings it forward (and back to normal
  // size when minimised). It lives in the main window's work area when there is one.
  static frmCalculatori* showCalculators();

  // Shows the frame of the list's current row and puts the focus into its amount box.
  void showCalculator();
  // Keeps the window at normal size, 6480 twips high and at least 9045 twips wide.
  void Form_Resize();
  void Form_Activate() override;

  void calcMonthlyPay();
  void calcAnnualTax();
  void calcStatutoryInterest();
  void calcSimpleInterest();
  void calcCompoundInterest();
  void calcEmployerContributions();
  void calcCarTax();

  // The window's outer frame: its work-area sub-window, or the window itself.
  QWidget* frameWidget() const;

  // Controls, named as designed; arrays keep the design indices.
  QListWidget* List1 = nullptr;
  QPushButton* cmdClose = nullptr;
  QList<QGroupBox*> frmCalc1;
  QList<QLineEdit*> txtPay1;
  QList<QRadioButton*> optBorn;
  QList<QLabel*> lblPensiiP;
  QList<QLabel*> lblPensiiV;
  QList<QLabel*> lblPersonal;
  QList<QLabel*> Label2;
  QLabel* lblGrid = nullptr;
  QLabel* Label3_2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lblDFL2005 = nullptr;
  // Statutory interest.
  QLabel* Label8 = nullptr;
  QList<QRadioButton*> optInterest1;
  QComboBox* cmbInterestFromYear = nullptr;
  QComboBox* cmbInterestFromMonth = nullptr;
  QComboBox* cmbInterestFromDay = nullptr;
  QComboBox* cmbInterestToYear = nullptr;
  QComboBox* cmbInterestToMonth = nullptr;
  QComboBox* cmbInterestToDay = nullptr;
  QPushButton* cmdSmetni = nullptr;
  QTreeWidget* lvwInterest1 = nullptr;
  // Simple and compound interest.
  QLabel* Label13 = nullptr;
  QLineEdit* txtYPercent = nullptr;
  QLineEdit* txtDays = nullptr;
  QLabel* lblProstaResult = nullptr;
  QLabel* Label44 = nullptr;
  QLabel* Label22 = nullptr;
  QLineEdit* txtSlojnaPercent = nullptr;
  QLineEdit* txtSlojnaPeriodi = nullptr;
  QLabel* lblSlojnaResult = nullptr;
  QLabel* Label42 = nullptr;
  // Check digits.
  QLabel* Label27 = nullptr;
  QLineEdit* txtEGN = nullptr;
  QPushButton* cmdEGN = nullptr;
  QLabel* lblEGNMessage = nullptr;
  QLineEdit* txtBulstat = nullptr;
  QPushButton* cmdBulstat = nullptr;
  QLabel* lblBulstatMessage = nullptr;
  // Employer contributions.
  QLabel* Label35 = nullptr;
  QLabel* Label36 = nullptr;  // column headings
  QLabel* Label37 = nullptr;
  QComboBox* cmbRabotodatelia = nullptr;
  // Car tax.
  QLabel* Label29 = nullptr;
  QLineEdit* txtKw = nullptr;
  QLineEdit* txtKS = nullptr;
  QComboBox* cboCarAge = nullptr;
  QLineEdit* txtYearMade = nullptr;
  QCheckBox* chkKatalizator = nullptr;
  QLabel* Label31 = nullptr;

  // The statutory-interest margin of the chosen kind.
  double margin = 10;
  bool bCarTaxBusy = false;

  static const QColor kRed;
  static const QColor kGreen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The work area's frame of the window gets its buttons when the window is put in it.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void nameBoxesByLabels(QWidget* frame);
  void buildMonthlyPay(QWidget* f);
  void buildAnnualTax(QWidget* f);
  void buildStatutoryInterest(QWidget* f);
  void buildSimpleInterest(QWidget* f);
  void buildCompoundInterest(QWidget* f);
  void buildCheckDigits(QWidget* f);
  void buildEmployerContributions(QWidget* f);
  void buildCarTax(QWidget* f);
  void connectHandlers();
  void Form_Load();
  void placeOnLoad();
  void storeSettings();

  // The amount box of the list's current row, or null when no row is chosen.
  QLineEdit* amountBox() const;
  void recalculate(int boxIndex);
  void optBorn_Click(int index);
  void optInterest1_Click(int index);
  // kind: 0 year lists, 1 month lists, 2 day lists.
  void checkInterestDates(int kind);
  QDate today() const;
  void cmdEGN_Click();
  void cmdBulstat_Click();
  void txtKw_Change();
  void txtKS_Change();
  void txtYearMade_Change();
  void cboCarAge_Click();

  static void setBoxColor(QWidget* box, const QColor& color);
  static void markRed(QWidget* box, bool red);

  bool m_loaded = false;
  bool m_closed = false;
  bool m_inResize = false;
  static QPointer<frmCalculatori> s_instance;
};
