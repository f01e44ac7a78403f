// The calculators window: builds the eight frames at their design places, filters the keys of
// the boxes, runs each calculation on its events and keeps the window's place and choice.
#include "frmCalculatori.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cmath>
#include <functional>

#include "AnnualTax.h"
#include "AppError.h"
#include "CalcNumbers.h"
#include "CarTax.h"
#include "CheckDigits.h"
#include "CompoundInterest.h"
#include "EmployerContributions.h"
#include "FormDesign.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "MonthlyPay.h"
#include "SimpleInterest.h"
#include "StatutoryInterest.h"
#include "Twips.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "cRecordSet.h"
#include "cStoredPlace.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modDateCode.h"
#include "modMessage.h"

// Builds the calculators' widgets, turns their events into calls of the calculator classes and
// writes the results back into labels and boxes. List row, frame, amount box and calculation share
// one index from 0 to 7, and calculations take the amount from the selected row's box.
// Construction creates the widgets, connects them and then loads the starting values; placing and
// sizing wait for the first show. The percent labels also serve as input, so they must be set
// before a calculation runs. Closing stores the place and the chosen row.
QPointer<frmCalculatori> frmCalculatori::s_instance;
const QColor frmCalculatori::kRed(255, 0, 0);
const QColor frmCalculatori::kGreen(0, 192, 0);

namespace {

// Sizes and positions are in twips and pass through Twips or FormDesign before they reach Qt.
constexpr int kOuterWidthTw = 9045;
constexpr int kOuterHeightTw = 6480;
constexpr int kFrameHeightTw = 4380;
constexpr int kLineH = 255;
constexpr int kBoxH = 315;

// The same keys serve reading in placeOnLoad and Form_Load and writing in storeSettings; they must
// stay the same for stored settings to be found.
const QString kTopKey = QStringLiteral("OPT_Calculatori_TOP");
const QString kLeftKey = QStringLiteral("OPT_Calculatori_LEFT");
const QString kFaceKey = QStringLiteral("CALC_FACE");

// The order is binding: a text's position is also its frame, its txtPay1 element and its case in
// recalculate. Entries 0, 6 and 7 double as headings inside their frames.
const char* const kListTexts[] = {
    "Месечен ДОД и осигурителни вноски за сметка на работника",
    "Годишния данък на физическите лица по декларации от 2006",
    "Лихва за просрочени задължения в левове",
    "Проста (договорна) лихва",
    "Сложна лихва",
    "Проверка на ЕГН / Булстат",
    "Осигурителни вноски за сметка на работодателя",
    "Данък върху леките автомобили за 2006 г.",
};

// Employer rows from top to bottom: label name and the lblPensiiP / lblPensiiV elements used.
struct EmployerRow {
  const char* name;
  int percent;  // -1: the labour-accident list stands there
  int amount;
};
// The array order sets only the place on screen; the numbers say which elements a row fills.
// Percent element 8 is never created, because the combo box stands in its place.
const EmployerRow kEmployerRows[] = {
    {"Пенсии", 7, 7},
    {"Общо заболяване и майчинство", 9, 9},
    {"Безработица", 10, 10},
    {"ДЗПО", 11, 11},
    {"Трудова злополука и проф. болест", -1, 8},
    {"Здравно осигуряване", 12, 12},
    {"Гарантирани вземания на работниците и служителите", 13, 13},
    {"Общо", 6, 6},
};

QString u8(const char* text) { return QString::fromUtf8(text); }

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height = kLineH) {
  return FormDesign::add<QLabel>(parent, name, left, top, width, height, text);
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width) {
  return FormDesign::add<QLineEdit>(parent, name, left, top, width, kBoxH);
}

void setBold(QWidget* w) {
  // Starting from the widget's present font keeps its family and size.
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

// Every step of loading, closing and showing stands alone: a failing one is skipped in silence.
void step(const std::function<void()>& f) {
  try {
    // In a chain of steps an error in one, such as a database read, still lets those after it run.
    f();
  } catch (...) {
  }
}

int tw(int px) { return Twips::fromPx(px); }

}  // namespace

frmCalculatori::frmCalculatori(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCalculatori"));
  // The pointer is a QPointer, so it turns null by itself when the window is deleted.
  s_instance = this;
  setWindowTitle(QStringLiteral("Маровинта 6 - Калкулатори"));
  resize(Twips::toPx(
      QSize(kOuterWidthTw - 2 * FormDesign::kBorderTw, FormDesign::clientHeight(kOuterHeightTw))));

  // The list ends where the calculators' frames begin (1020): the design's 1035 would run 75
  // twips under them and hide its own lower edge.
  List1 = FormDesign::add<QListWidget>(this, "List1", 120, 60, 8715, 960);
  List1->installEventFilter(this);
  for (const char* t : kListTexts) List1->addItem(u8(t));
  // The line lies behind the list, as drawn lines lie behind controls.
  FormDesign::addLine(this, "Line1", 60, 960, 8880, 960, QColor(128, 128, 128))->lower();

  // The arrays get their full size first because the build methods assign by index. Elements
  // without a widget stay null: lblPensiiP[8], lblPensiiV has none, and lblPersonal[3] and [4].
  txtPay1.resize(8);
  lblPensiiP.resize(14);
  lblPensiiV.resize(14);
  lblPersonal.resize(6);
  optBorn.resize(4);
  for (int i = 0; i < 8; ++i) {
    auto* f = FormDesign::add<QGroupBox>(this, "frmCalc1", 120, 1020, 8715, kFrameHeightTw);
    f->setProperty("index", i);
    // The eight frames lie on the same spot; showCalculator brings one of them forward by showing
    // it.
    f->hide();
    frmCalc1 << f;
  }
  buildMonthlyPay(frmCalc1[0]);
  buildAnnualTax(frmCalc1[1]);
  buildStatutoryInterest(frmCalc1[2]);
  buildSimpleInterest(frmCalc1[3]);
  buildCompoundInterest(frmCalc1[4]);
  buildCheckDigits(frmCalc1[5]);
  buildEmployerContributions(frmCalc1[6]);
  buildCarTax(frmCalc1[7]);
  for (int i = 0; i < 8; ++i) {
    QLineEdit* b = txtPay1[i];
    if (!b) {
      // The check-digit and car-tax frames take their input in boxes of their own.
      b = box(frmCalc1[i], "txtPay1", 6540, 3900, 1095);
      // An explicit hide keeps the box out of sight when its frame is shown, and showCalculator
      // uses that state to give it no focus.
      b->hide();
      txtPay1[i] = b;
    }
    b->setProperty("index", i);
    b->setMaxLength(12);
    // An empty box holds no number yet, so it starts red.
    markRed(b, true);
    b->installEventFilter(this);
  }
  // This comes after the loop above so that the boxes it adds are covered as well.
  for (QWidget* f : frmCalc1) nameBoxesByLabels(f);
  cmdClose = FormDesign::add<QPushButton>(this, "cmdClose", 3480, 5520, 2175, 375,
                                          QStringLiteral("Затвори"));
  // The handlers come before loading, so the row chosen in Form_Load already reaches
  // showCalculator through its signal.
  connectHandlers();
  Form_Load();
}

frmCalculatori::~frmCalculatori() = default;

void frmCalculatori::nameBoxesByLabels(QWidget* frame) {
  // A screen reader names a box by the caption on its left in the same line.
  const QList<QLabel*> labels = frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  // Only direct children are compared, so the positions share one coordinate system.
  for (QLineEdit* b : frame->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    QLabel* best = nullptr;
    for (QLabel* l : labels) {
      // The vertical centres may differ by half the box height plus 2 pixels, since labels and
      // boxes have different tops and heights.
      const bool sameLine =
          qAbs(l->geometry().center().y() - b->geometry().center().y()) <= b->height() / 2 + 2;
      if (!sameLine || l->text().trimmed().isEmpty() || l->geometry().left() >= b->x()) continue;
      // The label that starts furthest right wins: for txtDays the candidates start at 120, 3280
      // and 3600 twips, and the one at 3600 names it.
      if (!best || l->geometry().left() > best->geometry().left()) best = l;
    }
    if (!best) continue;
    QString name = best->text().trimmed();
    while (name.endsWith(u':')) name.chop(1);
    b->setAccessibleName(name.trimmed());
    // The buddy link ties the caption to the box as well, so a mnemonic in the caption would move
    // the focus there.
    best->setBuddy(b);
  }
}

// ------------------------------------------------------------------------------------- Frames

void frmCalculatori::buildMonthlyPay(QWidget* f) {
  lblGrid = label(f, "lblGrid", u8(kListTexts[0]), 180, 240, 8300);
  label(f, "Label1", QStringLiteral("Брутна Заплата:"), 180, 620, 1750);
  // Radio buttons exclude each other within one parent, so this pair is independent of the pair in
  // the employer frame.
  txtPay1[0] = box(f, "txtPay1", 1950, 580, 1400);
  optBorn[0] = FormDesign::add<QRadioButton>(f, "optBorn", 3600, 480, 3600, kLineH,
                                             QStringLiteral("Роден след 31.12.1959 г."));
  optBorn[1] = FormDesign::add<QRadioButton>(f, "optBorn", 3600, 780, 3600, kLineH,
                                             QStringLiteral("Роден преди 01.01.1960 г."));
  Label2 << label(f, "Label2", QStringLiteral("Фонд"), 180, 1140, 4300)
         << label(f, "Label2", QStringLiteral("Върху БТВ"), 5700, 1140, 1800);
  for (int i = 0; i < 6; ++i) {
    const int y = 1440 + i * 300;
    label(f, "Label3", MonthlyPay::kRowNames.value(i), 180, y, 4300);
    // The percent texts stay blank here; Form_Load sets the first group's rates.
    lblPensiiP[i] = label(f, "lblPensiiP", QString(), 4560, y, 1000);
    lblPensiiV[i] = label(f, "lblPensiiV", QString(), 5700, y, 1800);
  }
  // This text can stay fixed because both birth groups add up to the same rate: 6.65 + 1.4 and
  // 8.05 + 0 are both 8.05, and the other three rates are equal.
  lblPensiiP[5]->setText(MonthlyPay::kTotalPercent);
  const char* captions[] = {"Лични осигурителни вноски за сметка на служителя:",
                            "Авансов данък по чл. 38 от ЗОДФЛ:", "Нетно трудово възнаграждение:"};
  for (int i = 0; i < 3; ++i) {
    const int y = 3360 + i * 300;
    QLabel* c = label(f, "Label3", u8(captions[i]), 180, y, 5800);
    // The net pay caption is kept so that Form_Load can make it bold.
    if (i == 2) Label3_2 = c;
    lblPersonal[i] = label(f, "lblPersonal", QString(), 6000, y, 2500);
  }
}

void frmCalculatori::buildAnnualTax(QWidget* f) {
  Label4 = label(
      f, "Label4",
      QStringLiteral(
          "Изчисляване на годишния данък за физическите лица по данъчните декларации за 2006г."),
      180, 240, 8300, 510);
  Label4->setWordWrap(true);
  label(f, "Label5", QStringLiteral("Данъчна основа за общия годишен данък за 2006г. : "), 180, 960,
        5200);
  txtPay1[1] = box(f, "txtPay1", 5500, 920, 1500);
  label(f, "Label6", QStringLiteral("Дължим данък за 2006:"), 180, 1440, 5200);
  lblDFL2005 = label(f, "lblDFL2005", QString(), 5500, 1400, 1800, kBoxH);
  FormDesign::setBackground(lblDFL2005, QColor(192, 192, 192));
}

void frmCalculatori::buildStatutoryInterest(QWidget* f) {
  // The cast holds because the constructor passes one of its group boxes.
  static_cast<QGroupBox*>(f)->setTitle(QStringLiteral("Просрочени задължения в левове"));
  Label8 = label(f, "Label8", QStringLiteral("Законна лихва за просрочени задължения в левове"),
                 180, 300, 8300);
  optInterest1 << FormDesign::add<QRadioButton>(
                      f, "optInterest1", 180, 660, 8300, kLineH,
                      QStringLiteral(
                          "За задължения за данъци, такси и други подобни държавни вземания"))
               << FormDesign::add<QRadioButton>(
                      f, "optInterest1", 180, 960, 8300, kLineH,
                      QStringLiteral("За задължения към НОИ за невнесени осигурителни вноски"));
  label(f, "Label9", QStringLiteral("От:"), 120, 1360, 300);
  label(f, "Label10", QStringLiteral("До:"), 3300, 1360, 360);
  auto combo = [f](const char* name, int left, int width) {
    return FormDesign::add<QComboBox>(f, name, left, 1320, width, kBoxH);
  };
  cmbInterestFromYear = combo("cmbInterestFromYear", 420, 830);
  cmbInterestFromMonth = combo("cmbInterestFromMonth", 1260, 1300);
  cmbInterestFromDay = combo("cmbInterestFromDay", 2580, 700);
  cmbInterestToYear = combo("cmbInterestToYear", 3660, 830);
  cmbInterestToMonth = combo("cmbInterestToMonth", 4500, 1300);
  cmbInterestToDay = combo("cmbInterestToDay", 5820, 700);

  // The year lists reach the latest year of the rate table, so that its dates can be chosen.
  int latestYear = 0;
  // If the query or the decoding throws, latestYear stays 0 and yearList falls back to its own
  // latest year.
  step([&] {
    const QString code = getOptions()
                             .DB()
                             .GetSingleValue(StatutoryInterest::latestYearQuery(), QString(), false)
                             .toString();
    if (!code.isEmpty()) latestYear = decodeDate(code).left(4).toInt();
  });
  const QStringList years = StatutoryInterest::yearList(latestYear);
  QStringList days;
  // Every month offers 31 days; makeDate carries a day that does not exist into the next month.
  for (int d = 1; d <= 31; ++d) days << QString::number(d);
  // Both lists of a pair get the same entries in the same order, which lets checkInterestDates
  // compare row numbers instead of values.
  for (QComboBox* c : {cmbInterestFromYear, cmbInterestToYear}) c->addItems(years);
  for (QComboBox* c : {cmbInterestFromMonth, cmbInterestToMonth})
    c->addItems(StatutoryInterest::kMonthNames);
  for (QComboBox* c : {cmbInterestFromDay, cmbInterestToDay}) c->addItems(days);

  txtPay1[2] = box(f, "txtPay1", 6540, 1320, 855);
  label(f, "Label11", QStringLiteral("лв."), 7420, 1360, 255);
  cmdSmetni = FormDesign::add<QPushButton>(f, "cmdSmetni", 7680, 1320, 915, kBoxH,
                                           QStringLiteral("Сметни"));
  lvwInterest1 = FormDesign::add<QTreeWidget>(f, "lvwInterest1", 120, 1740, 8475, 2090);
  lvwInterest1->setRootIsDecorated(false);
  lvwInterest1->setColumnCount(5);
  lvwInterest1->setHeaderLabels({QStringLiteral("Период"), QStringLiteral("Брой дни"),
                                 QStringLiteral("ОЛП"), QStringLiteral("ЗЛПЗ"),
                                 QStringLiteral("Лихва")});
  const int widths[] = {2800, 1000, 900, 900, 2000};
  for (int c = 0; c < 5; ++c) lvwInterest1->setColumnWidth(c, Twips::toPx(widths[c]));
}

void frmCalculatori::buildSimpleInterest(QWidget* f) {
  Label13 = label(f, "Label13", QStringLiteral("Проста (договорна) лихва"), 180, 300, 8300);
  label(f, "Label14", QStringLiteral("Годишен лихвен процент:"), 120, 1360, 2380);
  txtYPercent = box(f, "txtYPercent", 2520, 1320, 735);
  label(f, "Label15", QStringLiteral("%"), 3280, 1360, 240);
  label(f, "Label16", QStringLiteral("Брой дни:"), 3600, 1360, 1120);
  txtDays = box(f, "txtDays", 4740, 1320, 735);
  label(f, "Label17", QStringLiteral("Сума:"), 5600, 1360, 900);
  txtPay1[3] = box(f, "txtPay1", 6540, 1320, 1095);
  label(f, "Label18", QStringLiteral("лв."), 7680, 1360, 400);
  label(f, "Label19", QStringLiteral("Сума на лихвата:"), 180, 2280, 4300)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblProstaResult = label(f, "lblProstaResult", QString(), 4560, 2280, 3000);
  label(f, "Label20", QStringLiteral("Олихвена сума в края на периода:"), 180, 2640, 4300)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label44 = label(f, "Label44", QString(), 4560, 2640, 3000);
  // These two boxes are not in txtPay1, so the constructor's loop does not mark them.
  for (QLineEdit* b : {txtYPercent, txtDays}) markRed(b, true);
}

void frmCalculatori::buildCompoundInterest(QWidget* f) {
  Label22 = label(f, "Label22", QStringLiteral("Сложна лихва"), 180, 300, 8300);
  label(f, "Label23", QStringLiteral("Годишен лихвен процент:"), 120, 1360, 2380);
  txtSlojnaPercent = box(f, "txtSlojnaPercent", 2520, 1320, 735);
  label(f, "Label24", QStringLiteral("%"), 3280, 1360, 240);
  label(f, "Label25", QStringLiteral("Брой години:"), 3600, 1360, 1120);
  txtSlojnaPeriodi = box(f, "txtSlojnaPeriodi", 4740, 1320, 735);
  label(f, "Label26", QStringLiteral("Сума:"), 5600, 1360, 900);
  txtPay1[4] = box(f, "txtPay1", 6540, 1320, 1095);
  label(f, "Label28", QStringLiteral("лв."), 7680, 1360, 400);
  label(f, "Label41", QStringLiteral("Сума на лихвата:"), 180, 2160, 3900)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label42 = label(f, "Label42", QString(), 4200, 2160, 3000);
  label(f, "Label43", QStringLiteral("Олихвена сума, в края на периода:"), 180, 2520, 4200)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblSlojnaResult = label(f, "lblSlojnaResult", QString(), 4500, 2520, 4000);
  for (QLineEdit* b : {txtSlojnaPercent, txtSlojnaPeriodi}) markRed(b, true);
}

void frmCalculatori::buildCheckDigits(QWidget* f) {
  Label27 = label(f, "Label27", QStringLiteral("Проверка на ЕГН / Булстат"), 180, 300, 8300);
  label(f, "Label30", QStringLiteral("ЕГН:"), 180, 940, 1000);
  txtEGN = box(f, "txtEGN", 1300, 900, 1800);
  cmdEGN =
      FormDesign::add<QPushButton>(f, "cmdEGN", 3250, 900, 1200, kBoxH, QStringLiteral("Проверка"));
  lblEGNMessage = label(f, "lblEGNMessage", QString(), 4600, 940, 3900);
  label(f, "Label32", QStringLiteral("Булстат:"), 180, 1540, 1000);
  txtBulstat = box(f, "txtBulstat", 1300, 1500, 1800);
  cmdBulstat = FormDesign::add<QPushButton>(f, "cmdBulstat", 3250, 1500, 1200, kBoxH,
                                            QStringLiteral("Проверка"));
  lblBulstatMessage = label(f, "lblBulstatMessage", QString(), 4600, 1540, 3900);
  // Red is the resting colour here, before any check has been run.
  for (QLineEdit* b : {txtEGN, txtBulstat}) markRed(b, true);
}

void frmCalculatori::buildEmployerContributions(QWidget* f) {
  Label35 = label(f, "Label35", u8(kListTexts[6]), 180, 240, 8300);
  label(f, "Label33", QStringLiteral("Брутна Заплата:"), 180, 620, 1750);
  txtPay1[6] = box(f, "txtPay1", 1950, 580, 1400);
  // The numbering is reversed against the employee frame: 3 is the later birth group and 2 the
  // earlier one. optBorn_Click depends on this.
  optBorn[3] = FormDesign::add<QRadioButton>(f, "optBorn", 3600, 480, 3600, kLineH,
                                             QStringLiteral("Роден след 31.12.1959 г."));
  optBorn[2] = FormDesign::add<QRadioButton>(f, "optBorn", 3600, 780, 3600, kLineH,
                                             QStringLiteral("Роден преди 01.01.1960 г."));
  Label36 = label(f, "Label36", QStringLiteral("Фонд"), 180, 1140, 5000);
  Label37 = label(f, "Label37", QStringLiteral("Върху БТВ"), 6500, 1140, 1800);
  int row = 0;
  for (const EmployerRow& r : kEmployerRows) {
    // The row counter advances for the accident row too, so the rows stay 300 twips apart.
    const int y = 1440 + row++ * 300;
    label(f, "Label38", u8(r.name), 180, y, 5250);
    if (r.percent >= 0) {
      lblPensiiP[r.percent] = label(f, "lblPensiiP", QString(), 5450, y, 1000);
    } else {
      cmbRabotodatelia =
          FormDesign::add<QComboBox>(f, "cmbRabotodatelia", 5450, y - 30, 750, kBoxH);
      label(f, "Label39", QStringLiteral("%"), 6230, y, 240);
    }
    lblPensiiV[r.amount] = label(f, "lblPensiiV", QString(), 6500, y, 1800);
  }
  const QStringList initial = EmployerContributions::initialPercentLabels();
  // The list leaves out 8, the accident row, and 13, whose rate does not depend on the birth
  // group.
  const int groupLabels[] = {7, 9, 10, 11, 12};
  for (int i = 0; i < 5; ++i) lblPensiiP[groupLabels[i]]->setText(initial.value(i));
  lblPensiiP[13]->setText(EmployerContributions::kGuaranteedPercent);
  label(f, "Label40", QStringLiteral("Oсигурителни вноски за сметка на работодателя:"), 180, 3900,
        6100);
  // This label repeats the total of lblPensiiV[6] at the foot of the frame.
  lblPersonal[5] = label(f, "lblPersonal", QString(), 6500, 3900, 2100);
}

void frmCalculatori::buildCarTax(QWidget* f) {
  Label29 = label(f, "Label29", u8(kListTexts[7]), 180, 300, 8300);
  label(f, "Label45", QStringLiteral("Мощност на двигателя:"), 180, 940, 2600);
  txtKw = box(f, "txtKw", 2900, 900, 900);
  label(f, "Label46", QStringLiteral("Kw      или      "), 3850, 940, 1200);
  txtKS = box(f, "txtKS", 5100, 900, 900);
  label(f, "Label47", QStringLiteral("Конски Сили"), 6050, 940, 1500);
  label(f, "Label48", QStringLiteral("Възраст на леката кола:"), 180, 1540, 2600);
  cboCarAge = FormDesign::add<QComboBox>(f, "cboCarAge", 2900, 1500, 3400, kBoxH);
  // The calculation takes the list position and not the item data, so the entries must keep the
  // order of kAgeTexts.
  for (int i = 0; i < CarTax::kAgeTexts.size(); ++i)
    cboCarAge->addItem(CarTax::kAgeTexts[i], CarTax::kAgeData.value(i));
  label(f, "Label49", QStringLiteral("Брой години, включително и годината на производство"), 2900,
        1860, 5600);
  label(f, "Label50", QStringLiteral("или"), 180, 2340, 420);
  label(f, "Label51", QStringLiteral("Година на производство:"), 600, 2340, 2540);
  txtYearMade = box(f, "txtYearMade", 3150, 2300, 900);
  chkKatalizator = FormDesign::add<QCheckBox>(f, "chkKatalizator", 180, 2880, 5000, kLineH,
                                              QStringLiteral("Колата има действащ катализатор"));
  Label31 = label(f, "Label31", CarTax::kResultPrefix, 180, 3420, 8300);
}

void frmCalculatori::connectHandlers() {
  // Both signals are needed: the first follows the keyboard and code, the second also fires on a
  // click on the row already chosen and puts the focus back into its box.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { showCalculator(); });
  connect(List1, &QListWidget::itemClicked, this, [this] { showCalculator(); });
  // Closing the frame closes the work-area window as a whole, not just its contents.
  connect(cmdClose, &QPushButton::clicked, this, [this] { frameWidget()->close(); });
  // The clicked signal does not fire on setChecked, so Form_Load has to set the labels for its
  // choice itself.
  for (int i = 0; i < 4; ++i)
    connect(optBorn[i], &QRadioButton::clicked, this, [this, i] { optBorn_Click(i); });
  for (int i = 0; i < 2; ++i)
    connect(optInterest1[i], &QRadioButton::clicked, this, [this, i] { optInterest1_Click(i); });
  const QList<QPair<QComboBox*, int>> dateLists = {
      {cmbInterestFromYear, 0}, {cmbInterestToYear, 0},  {cmbInterestFromMonth, 1},
      {cmbInterestToMonth, 1},  {cmbInterestFromDay, 2}, {cmbInterestToDay, 2}};
  // The activated signal comes from the user alone, so setting the lists in Form_Load starts no
  // check.
  for (const auto& [list, kind] : dateLists)
    connect(list, &QComboBox::activated, this, [this, k = kind] { checkInterestDates(k); });
  connect(cmdSmetni, &QPushButton::clicked, this, [this] { calcStatutoryInterest(); });
  // The filter turns a typed comma into a point in these boxes; they recalculate on a change of
  // text instead of on key release.
  for (QLineEdit* b : {txtYPercent, txtDays, txtSlojnaPercent, txtSlojnaPeriodi})
    b->installEventFilter(this);
  connect(txtYPercent, &QLineEdit::textChanged, this, [this] { calcSimpleInterest(); });
  connect(txtDays, &QLineEdit::textChanged, this, [this] { calcSimpleInterest(); });
  connect(txtSlojnaPercent, &QLineEdit::textChanged, this, [this] { calcCompoundInterest(); });
  connect(txtSlojnaPeriodi, &QLineEdit::textChanged, this, [this] { calcCompoundInterest(); });
  connect(cmdEGN, &QPushButton::clicked, this, [this] { cmdEGN_Click(); });
  connect(cmdBulstat, &QPushButton::clicked, this, [this] { cmdBulstat_Click(); });
  // A number of any other length takes back the last verdict; at ten characters colour and message
  // are left to the button.
  connect(txtEGN, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.size() == 10) return;
    lblEGNMessage->clear();
    markRed(txtEGN, true);
  });
  // On the way from 9 to 13 digits the verdict on the shorter number disappears with the tenth.
  connect(txtBulstat, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.size() == 9 || t.size() == 13) return;
    lblBulstatMessage->clear();
    markRed(txtBulstat, true);
  });
  connect(cmbRabotodatelia, &QComboBox::activated, this, [this] { calcEmployerContributions(); });
  // Unlike activated, textChanged also fires when code writes the text, so these handlers set each
  // other off; bCarTaxBusy breaks the circle.
  connect(txtKw, &QLineEdit::textChanged, this, [this] { txtKw_Change(); });
  connect(txtKS, &QLineEdit::textChanged, this, [this] { txtKS_Change(); });
  connect(txtYearMade, &QLineEdit::textChanged, this, [this] { txtYearMade_Change(); });
  // The list entry set by txtYearMade_Change does not fire this signal, so the typed year is not
  // cleared by its own effect.
  connect(cboCarAge, &QComboBox::activated, this, [this] { cboCarAge_Click(); });
  connect(chkKatalizator, &QCheckBox::clicked, this, [this] { calcCarTax(); });
}

// ----------------------------------------------------------------------- Loading and closing

void frmCalculatori::Form_Load() {
  // The place needs the window's frame, which exists once the window is shown (placeOnLoad).
  step([&] {
    // The labels are filled here because checking the button by code does not run optBorn_Click.
    const QStringList rates = MonthlyPay::percentLabels(MonthlyPay::BirthGroup::After1959);
    for (int i = 0; i < 5; ++i) lblPensiiP[i]->setText(rates.value(i));
    optBorn[0]->setChecked(true);
    optBorn[3]->setChecked(true);
  });
  step([&] {
    // The dialog's font is applied before the bold step, since setBold builds on the font it
    // finds.
    if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  });
  step([&] {
    const QString face = getOptions().DBProperty(kFaceKey);
    // With nothing stored the first calculator opens; a text that is no number selects none.
    int index = 0;
    if (!face.isEmpty()) {
      bool ok = false;
      const double v = face.trimmed().toDouble(&ok);
      // The clamp comes before the cast because converting a double beyond the range of int is
      // undefined.
      index = ok && std::isfinite(v) ? int(std::nearbyint(std::clamp(v, -1e6, 1e6))) : -1;
    }
    // An index outside the list leaves no row chosen and no frame on show.
    List1->setCurrentRow(index >= 0 && index < List1->count() ? index : -1);
  });
  // The explicit call is needed when the row is already the wanted one, as with -1 on an empty
  // choice, because then no signal is sent.
  step([&] { showCalculator(); });
  step([&] {
    QWidget* bold[] = {lblGrid,       Label2[0],         Label2[1],      Label3_2,
                       Label4,        lblDFL2005,        lblPersonal[2], Label8,
                       Label13,       lblProstaResult,   Label22,        lblSlojnaResult,
                       lblEGNMessage, lblBulstatMessage, lblPersonal[5], Label27,
                       Label35,       Label31,           Label29,        Label36,
                       Label37};
    for (QWidget* w : bold) setBold(w);
  });
  step([&] {
    const QDate now = today();
    cmbInterestFromYear->setCurrentIndex(cmbInterestFromYear->findText(QStringLiteral("2006")));
    cmbInterestFromMonth->setCurrentIndex(0);
    cmbInterestFromDay->setCurrentIndex(0);
    // A year missing from the list gives -1, no selection, which calcStatutoryInterest passes on
    // as year 0.
    cmbInterestToYear->setCurrentIndex(cmbInterestToYear->findText(QString::number(now.year())));
    cmbInterestToMonth->setCurrentIndex(now.month() - 1);
    cmbInterestToDay->setCurrentIndex(now.day() - 1);
    optInterest1[0]->setChecked(true);
    // This sets the margin field to match the checked button; checking it by code sends no click.
    optInterest1_Click(0);
  });
  step([&] {
    // The combo box is filled before the calculation, which reads both text and data of the chosen
    // entry.
    for (int i = 0; i < EmployerContributions::kAccidentTexts.size(); ++i)
      cmbRabotodatelia->addItem(EmployerContributions::kAccidentTexts[i],
                                EmployerContributions::kAccidentData.value(i));
    cmbRabotodatelia->setCurrentIndex(0);
    calcEmployerContributions();
  });
  step([&] {
    // With the flag still set, cboCarAge_Click would return at once and the tax line would not be
    // worked out.
    bCarTaxBusy = false;
    cboCarAge->setCurrentIndex(0);
    cboCarAge_Click();
  });
}

void frmCalculatori::placeOnLoad() {
  QWidget* f = frameWidget();
  clsOptions& options = getOptions();
  // Starting from the present position keeps the top where it is when no usable value is stored.
  QPoint at = f->pos();
  const QString top = options.DBProperty(kTopKey);
  if (CalcNumbers::isNumeric(top)) {
    const double v = std::nearbyint(CalcNumbers::toDouble(top.trimmed()));
    // The bound keeps the conversion to pixels within range; a larger value is ignored rather than
    // cut.
    if (std::isfinite(v) && std::abs(v) < 1e7) at.setY(Twips::toPx(v));
  }
  const QString left = options.DBProperty(kLeftKey);
  // The left edge, unlike the top, has a fixed default, used when the stored text is missing or
  // unusable.
  double leftTw = 120;
  if (CalcNumbers::isNumeric(left)) {
    const double v = std::nearbyint(CalcNumbers::toDouble(left.trimmed()));
    if (std::isfinite(v) && std::abs(v) < 1e7) leftTw = v;
  }
  at.setX(Twips::toPx(leftTw));
  // A top saved with a taller main window would put the window out of sight.
  if (IMainForm* m = gMainForm()) {
    if (QWidget* main = m->window()) {
      // With a main window 9000 twips high the limit is 5000: a top of 5200 becomes 150, while
      // 4900 stays.
      if (tw(at.y()) > tw(main->frameGeometry().height()) - 4000) at.setY(Twips::toPx(150));
    }
  }
  // The window manager's maximised main window may leave less room than the stored place.
  cStoredPlace::moveFrame(f, at);
}

void frmCalculatori::storeSettings() {
  clsOptions& options = getOptions();
  // The two settings are written in separate steps, so a failure with the place does not lose the
  // chosen calculator.
  step([&] { cStoredPlace::save(this, QString(), QString(), kTopKey, kLeftKey); });
  // With no row chosen -1 is stored, and Form_Load reads it back as no choice.
  step([&] { options.setDBProperty(kFaceKey, QString::number(List1->currentRow())); });
}

bool frmCalculatori::event(QEvent* event) {
  // This event arrives when the widget is put into a work-area frame; with another kind of parent
  // the cast gives null and nothing changes.
  if (event->type() == QEvent::ParentChange) {
    // Without CustomizeWindowHint the frame adds the buttons it was not given: no maximising.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
  }
  return QWidget::event(event);
}

void frmCalculatori::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Placing happens once. A later show, such as after minimising, must not move the window back to
  // the stored place.
  if (m_loaded) return;
  m_loaded = true;
  // The frame and not this widget receives the resizing in a work area, so its events are watched
  // through the filter.
  if (QWidget* f = frameWidget(); f != this) f->installEventFilter(this);
  step([&] { placeOnLoad(); });
  step([&] { Form_Resize(); });
  // The focus set while the window was hidden does not reach the box.
  step([&] { showCalculator(); });
}

void frmCalculatori::closeEvent(QCloseEvent* event) {
  // A second close event must neither store the settings again nor mark the window twice.
  if (!m_closed) {
    m_closed = true;
    // Gone for the main window from now on: opening the calculators again makes a new window
    // while this frame waits to be deleted.
    setProperty("mrvUnloaded", true);
    storeSettings();
  }
  QWidget::closeEvent(event);
}

QWidget* frmCalculatori::frameWidget() const {
  // A work-area frame is the direct parent of its contents. Before that link exists, or without a
  // work area, the widget is its own frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return const_cast<frmCalculatori*>(this);
}

frmCalculatori* frmCalculatori::showCalculators() {
  frmCalculatori* w = s_instance;
  // A closed window may still exist until it is deleted, so the pointer alone is not enough to
  // reuse it.
  if (!w || w->m_closed) {
    w = new frmCalculatori;
    s_instance = w;
    cWindows::add(w);
    QMdiSubWindow* sub = nullptr;
    IMainForm* main = gMainForm();
    if (main) sub = main->addChild(w);
    if (sub) {
      // The attribute belongs on the frame, which deletes its contents along with itself.
      sub->setAttribute(Qt::WA_DeleteOnClose);
    } else {
      // Without a work area the window stays on top of the main window.
      if (main && main->window()) w->setParent(main->window(), Qt::Window);
      w->setAttribute(Qt::WA_DeleteOnClose);
    }
  }
  QWidget* f = w->frameWidget();
  // A minimised window has to be restored first, as show alone would leave it minimised.
  if (f->isMinimized()) f->showNormal();
  f->show();
  w->show();
  f->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  }
  f->activateWindow();
  // The explicit call puts the focus into the amount box again, also when an open window was only
  // brought forward.
  w->Form_Activate();
  return w;
}

void frmCalculatori::Form_Activate() {
  step([&] { showCalculator(); });
}

void frmCalculatori::showCalculator() {
  for (QGroupBox* f : frmCalc1) f->hide();
  List1->update();
  const int index = List1->currentRow();
  // With no row chosen the frames stay hidden, which Form_Load uses for a stored choice outside
  // the list.
  if (index < 0 || index >= frmCalc1.size()) return;
  frmCalc1[index]->show();
  QLineEdit* b = txtPay1[index];
  // isHidden tells the box's own state and not whether the window is on screen. The boxes of rows
  // 5 and 7, hidden in the constructor, are passed over.
  if (!b->isHidden()) b->setFocus();
}

void frmCalculatori::Form_Resize() {
  // Resizing below sends another resize event through the filter, which would lead back here
  // without this flag.
  if (m_inResize) return;
  m_inResize = true;
  QWidget* f = frameWidget();
  if (f->isMaximized()) f->showNormal();
  const bool sub = f != this;
  // The design sizes are outer sizes; a window without a work-area frame has its client size.
  const int frameW = sub ? 0 : 2 * FormDesign::kBorderTw;
  const int frameH = sub ? 0 : kOuterHeightTw - FormDesign::clientHeight(kOuterHeightTw);
  // The width may grow but not fall below the design width: 8000 becomes 9045 and 10000 stays. The
  // height always returns to the design value.
  const int widthTw = std::max(tw(f->width()) + frameW, kOuterWidthTw);
  // Borders added for the comparison are taken off again, because resize wants the client size
  // when there is no work-area frame.
  f->resize(Twips::toPx(QSize(widthTw - frameW, kOuterHeightTw - frameH)));
  m_inResize = false;
}

// ----------------------------------------------------------------------------- Key handling

bool frmCalculatori::eventFilter(QObject* watched, QEvent* event) {
  if (watched == frameWidget() && watched != this &&
      (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
    step([&] { Form_Resize(); });
    // False lets the frame go on to handle its own event.
    return false;
  }
  // A list view that gets the focus without a current row would choose the first one itself;
  // a stored choice outside the list must leave no row chosen.
  if (watched == List1 && event->type() == QEvent::FocusIn && List1->currentRow() < 0 &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
    // The event is swallowed below, so the list does not redraw for its new focus by itself.
    List1->viewport()->update();
    return true;
  }
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return QWidget::eventFilter(watched, event);
  // The index tells two kinds of box apart: from 0 up it is an amount box with filtered keys, and
  // -1 marks a rate, day or year box.
  const int index = txtPay1.indexOf(edit);
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const QString text = ke->text();
    if (index < 0) {
      // The rate, day and year boxes take every key; only "," becomes ".".
      if (text == QLatin1String(",")) {
        // insert works like typing: it replaces a selection, goes in at the cursor and sends
        // textChanged, so the calculation follows.
        edit->insert(QStringLiteral("."));
        return true;
      }
      return false;
    }
    // Backspace carries a control character as its text and has to pass before the character
    // filter sees it.
    if (ke->key() == Qt::Key_Backspace) return false;
    // Ctrl with a letter types a control character, which the amount boxes refuse.
    if ((ke->modifiers() & Qt::ControlModifier) && ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z)
      return true;
    // Keys that type no character (arrows, Delete, Home, Tab) keep their editing role.
    if (text.isEmpty() || ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Tab ||
        ke->key() == Qt::Key_Backtab)
      return false;
    // There are three outcomes: no value refuses the key, a different character is inserted in its
    // place, and the same one goes on to the box as typed.
    const std::optional<QChar> taken = CalcNumbers::filterTypedChar(text.at(0));
    if (!taken) return true;
    if (*taken != text.at(0)) {
      edit->insert(QString(*taken));
      return true;
    }
    return false;
  }
  // The amount boxes calculate on release, when the typed character is already in the text. The
  // auto-repeat test makes a held key count once.
  if (event->type() == QEvent::KeyRelease && index >= 0) {
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) recalculate(index);
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

void frmCalculatori::recalculate(int boxIndex) {
  // A calculation that throws must not take the event loop with it.
  try {
    // Boxes 5 and 7 are the hidden ones, whose frames calculate from boxes of their own, so they
    // fall to the default.
    switch (boxIndex) {
      case 0:
        calcMonthlyPay();
        break;
      case 1:
        calcAnnualTax();
        break;
      case 2:
        calcStatutoryInterest();
        break;
      case 3:
        calcSimpleInterest();
        break;
      case 4:
        calcCompoundInterest();
        break;
      case 6:
        calcEmployerContributions();
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    showMsgBox(QString::fromUtf8(e.what()), vbExclamation, QStringLiteral("Внимание"));
  }
}

QLineEdit* frmCalculatori::amountBox() const {
  // The selected row decides, whichever calculation asks; a calculation reads its own frame's box
  // while that frame is the one on show.
  const int index = List1->currentRow();
  return index >= 0 && index < txtPay1.size() ? txtPay1[index] : nullptr;
}

void frmCalculatori::setBoxColor(QWidget* box, const QColor& color) {
  // The rest of the palette is kept. Two roles are set because text boxes paint with Base while
  // combo boxes may paint with Button.
  QPalette p = box->palette();
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);
  box->setPalette(p);
}

void frmCalculatori::markRed(QWidget* box, bool red) {
  // The normal colour is taken from the application's palette for this kind of widget, not from
  // the box, which may be red at the moment.
  setBoxColor(box, red ? kRed : QApplication::palette(box).color(QPalette::Base));
}

// ------------------------------------------------------------------------------ Calculations

void frmCalculatori::calcMonthlyPay() {
  QLineEdit* b = amountBox();
  if (!b) return;
  QStringList percents;
  // The order 0 to 4 is the row order MonthlyPay::calculate expects; the total row's label is not
  // passed.
  for (int i = 0; i < 5; ++i) percents << lblPensiiP[i]->text();
  const MonthlyPay::Result r = MonthlyPay::calculate(b->text(), percents);
  markRed(b, r.boxRed);
  for (int i = 0; i < 6; ++i) lblPensiiV[i]->setText(r.rowAmounts.value(i));
  lblPersonal[0]->setText(r.contributions);
  lblPersonal[1]->setText(r.tax);
  lblPersonal[2]->setText(r.net);
}

void frmCalculatori::calcAnnualTax() {
  QLineEdit* b = amountBox();
  if (!b) return;
  const AnnualTax::Result r = AnnualTax::calculate(b->text());
  markRed(b, r.boxRed);
  lblDFL2005->setText(r.tax);
}

void frmCalculatori::calcEmployerContributions() {
  QLineEdit* b = amountBox();
  if (!b) return;
  QStringList percents;
  // This order must match the amounts list below, since result row i belongs to percent text i.
  // Element 8 is left out because the accident rate comes from the combo box.
  for (int i : {7, 9, 10, 11, 12, 13}) percents << lblPensiiP[i]->text();
  // With nothing selected the index is -1, and the first entry is used instead.
  const int entry = std::max(0, cmbRabotodatelia->currentIndex());
  const EmployerContributions::Result r =
      EmployerContributions::calculate(b->text(), percents, cmbRabotodatelia->itemText(entry),
                                       cmbRabotodatelia->itemData(entry).toInt());
  markRed(b, r.boxRed);
  lblPensiiV[8]->setText(r.accident);
  const int amounts[] = {7, 9, 10, 11, 12, 13};
  for (int i = 0; i < 6; ++i) lblPensiiV[amounts[i]]->setText(r.rowAmounts.value(i));
  lblPensiiP[6]->setText(r.totalRate);
  lblPensiiV[6]->setText(r.total);
  lblPersonal[5]->setText(r.total);
}

void frmCalculatori::optBorn_Click(int index) {
  if (index == 0 || index == 1) {
    const QStringList rates = MonthlyPay::percentLabels(
        index == 0 ? MonthlyPay::BirthGroup::After1959 : MonthlyPay::BirthGroup::Before1960);
    // The labels change before the calculation, which reads its rates from them.
    for (int i = 0; i < 5; ++i) lblPensiiP[i]->setText(rates.value(i));
    calcMonthlyPay();
  } else if (index == 2 || index == 3) {
    const QStringList rates = EmployerContributions::percentLabels(
        index == 3 ? EmployerContributions::BirthGroup::After1959
                   : EmployerContributions::BirthGroup::Before1960);
    const int labels[] = {7, 9, 10, 11, 12};
    for (int i = 0; i < 5; ++i) lblPensiiP[labels[i]]->setText(rates.value(i));
    calcEmployerContributions();
  }
}

QDate frmCalculatori::today() const {
  if (IMainForm* m = gMainForm()) {
    // The main window's date goes first; the system clock serves only when there is no main window
    // or its text is no valid date.
    const QDate d = QDate::fromString(m->realDate, QStringLiteral("yyyy.MM.dd"));
    if (d.isValid()) return d;
  }
  return QDate::currentDate();
}

void frmCalculatori::optInterest1_Click(int index) {
  // The choice is kept as its margin, 10 or 20, and calcStatutoryInterest turns the number back
  // into the kind.
  margin = StatutoryInterest::margin(index == 0 ? StatutoryInterest::Kind::StateReceivables
                                                : StatutoryInterest::Kind::SocialSecurity);
  calcStatutoryInterest();
}

void frmCalculatori::checkInterestDates(int kind) {
  // Equal days clash too: with the same year and month, day 5 against day 5 gives row 4 on both
  // sides. Different years or months are not judged here but in the calculation.
  const bool clash = cmbInterestFromYear->currentIndex() == cmbInterestToYear->currentIndex() &&
                     cmbInterestFromMonth->currentIndex() == cmbInterestToMonth->currentIndex() &&
                     cmbInterestFromDay->currentIndex() >= cmbInterestToDay->currentIndex();
  const QList<QComboBox*> pairs[] = {{cmbInterestFromYear, cmbInterestToYear},
                                     {cmbInterestFromMonth, cmbInterestToMonth},
                                     {cmbInterestFromDay, cmbInterestToDay}};
  if (clash) {
    // Only the pair just used turns red, so the colour shows which choice caused the clash.
    for (QComboBox* c : pairs[kind]) setBoxColor(c, kRed);
    return;
  }
  // A valid choice clears its own pair and the finer ones: a new year clears years, months and
  // days, a new day only the days.
  for (int k = kind; k < 3; ++k)
    for (QComboBox* c : pairs[k]) markRed(c, false);
  // The rows belonged to the former dates.
  lvwInterest1->clear();
}

void frmCalculatori::calcStatutoryInterest() {
  // Emptying the list first means that no return below leaves an older result standing.
  lvwInterest1->clear();
  QLineEdit* b = amountBox();
  if (!b) return;
  StatutoryInterest::Input in;
  in.amountText = b->text();
  // The year goes in as a number, with 0 for no selection; months and days are row numbers plus
  // one.
  in.fromYear =
      cmbInterestFromYear->currentIndex() < 0 ? 0 : cmbInterestFromYear->currentText().toInt();
  in.toYear = cmbInterestToYear->currentIndex() < 0 ? 0 : cmbInterestToYear->currentText().toInt();
  in.fromMonth = cmbInterestFromMonth->currentIndex() + 1;
  in.toMonth = cmbInterestToMonth->currentIndex() + 1;
  in.fromDay = cmbInterestFromDay->currentIndex() + 1;
  in.toDay = cmbInterestToDay->currentIndex() + 1;
  in.kind = margin == 20 ? StatutoryInterest::Kind::SocialSecurity
                         : StatutoryInterest::Kind::StateReceivables;

  // A failed query shows nothing; the database keeps its text in LastDBError.
  const auto rates = [](const QDate& from) -> std::optional<QList<StatutoryInterest::BaseRate>> {
    // The query compares stored codes, so the date is encoded the same way first.
    const QString code = encodeDate(from.toString(QStringLiteral("yyyy-MM-dd")));
    const std::optional<cRecordSet> rs =
        getOptions().DB().ExecQuery(StatutoryInterest::rateQuery(code), false, 0);
    if (!rs) return std::nullopt;
    QList<StatutoryInterest::BaseRate> out;
    for (const cDBRow& row : rs->Rows()) {
      StatutoryInterest::BaseRate rate;
      rate.id = row.Items().Item("id").text().toInt();
      try {
        // If decoding throws, the end date stays invalid, and StatutoryInterest::calculate skips
        // such a row.
        rate.end = QDate::fromString(decodeDate(row.Items().Item("my").text()),
                                     QStringLiteral("yyyy-MM-dd"));
      } catch (const AppError&) {
        // A damaged end date gives no period; the rows around it still count.
      }
      rate.olp = row.Items().Item("olp").text();
      out << rate;
    }
    return out;
  };
  const StatutoryInterest::Result r = StatutoryInterest::calculate(in, rates);
  // The colour is set before the message, as the box should already show its state while the
  // message is open.
  markRed(b, r.amountRed);
  if (!r.message.isEmpty()) {
    showMsgBox(r.message, StatutoryInterest::kMessageFlags, StatutoryInterest::kMessageTitle);
    return;
  }
  if (r.rows.isEmpty()) return;
  // Painting is held back while the rows go in and is switched on again after the loop.
  lvwInterest1->setUpdatesEnabled(false);
  lvwInterest1->clear();
  for (const StatutoryInterest::Row& row : r.rows) {
    // Giving the tree as parent appends the item and hands over its ownership.
    auto* item = new QTreeWidgetItem(lvwInterest1, row.cells);
    if (row.bold) {
      // Fonts belong to the cells of an item, so each of the five columns is set separately.
      for (int c = 0; c < 5; ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
      }
    }
  }
  lvwInterest1->setUpdatesEnabled(true);
}

void frmCalculatori::calcSimpleInterest() {
  QLineEdit* b = amountBox();
  if (!b) return;
  const SimpleInterest::Result r =
      SimpleInterest::calculate(b->text(), txtYPercent->text(), txtDays->text());
  markRed(b, r.amountRed);
  markRed(txtYPercent, r.rateRed);
  markRed(txtDays, r.daysRed);
  // Colours follow each change, but with a blank input the former results stay on show.
  if (!r.changed) return;
  lblProstaResult->setText(r.interest);
  Label44->setText(r.withInterest);
  setBold(Label44);
}

void frmCalculatori::calcCompoundInterest() {
  QLineEdit* b = amountBox();
  if (!b) return;
  const CompoundInterest::Result r =
      CompoundInterest::calculate(b->text(), txtSlojnaPercent->text(), txtSlojnaPeriodi->text());
  markRed(b, r.amountRed);
  markRed(txtSlojnaPercent, r.rateRed);
  markRed(txtSlojnaPeriodi, r.yearsRed);
  // The colours above are already up to date; with a blank input both result labels keep their
  // text.
  if (!r.changed) return;
  lblSlojnaResult->setText(r.finalAmount);
  Label42->setText(r.interest);
  setBold(Label42);
  Label42->setVisible(true);
}

// ------------------------------------------------------------------------------ Check digits

void frmCalculatori::cmdEGN_Click() {
  QString message;
  // The message is filled only on failure, so the success text is chosen separately below.
  const bool ok = CheckDigits::checkEGN(txtEGN->text(), message);
  setBoxColor(txtEGN, ok ? kGreen : kRed);
  lblEGNMessage->setText(ok ? CheckDigits::kValidEgn : message);
}

void frmCalculatori::cmdBulstat_Click() {
  QString message;
  // The colour set here lasts until an edit leaves a length other than 9 or 13.
  const bool ok = CheckDigits::checkBulstat(txtBulstat->text(), message);
  setBoxColor(txtBulstat, ok ? kGreen : kRed);
  lblBulstatMessage->setText(ok ? CheckDigits::kValidBulstat : message);
}

// ----------------------------------------------------------------------------------- Car tax

void frmCalculatori::txtKw_Change() {
  if (bCarTaxBusy) return;
  const std::optional<QString> hp = CarTax::horsepowerFor(txtKw->text());
  // Without a number the horsepower box and the tax line keep what they show.
  if (!hp) return;
  // The flag goes up before setText, which runs txtKS_Change at once; otherwise the converted
  // value would be converted back over the text being typed.
  bCarTaxBusy = true;
  txtKS->setText(*hp);
  calcCarTax();
  bCarTaxBusy = false;
}

void frmCalculatori::txtKS_Change() {
  if (bCarTaxBusy) return;
  // This mirrors txtKw_Change, with the same flag guarding the opposite direction.
  const std::optional<QString> kw = CarTax::kilowattsFor(txtKS->text());
  if (!kw) return;
  bCarTaxBusy = true;
  txtKw->setText(*kw);
  calcCarTax();
  bCarTaxBusy = false;
}

void frmCalculatori::txtYearMade_Change() {
  if (bCarTaxBusy) return;
  // No value means the year selects no class, for example while it is still being typed; the list
  // then keeps its entry.
  const std::optional<int> entry = CarTax::ageClassForYear(txtYearMade->text(), today().year());
  if (!entry) return;
  bCarTaxBusy = true;
  cboCarAge->setCurrentIndex(*entry);
  calcCarTax();
  bCarTaxBusy = false;
}

void frmCalculatori::cboCarAge_Click() {
  if (bCarTaxBusy) return;
  bCarTaxBusy = true;
  // A class chosen from the list replaces the typed year. Clearing fires textChanged, and the flag
  // keeps txtYearMade_Change out of the way.
  txtYearMade->clear();
  calcCarTax();
  bCarTaxBusy = false;
}

void frmCalculatori::calcCarTax() {
  // Both power texts and the year go in as they stand, so callers must finish writing the
  // converted value first. Without a selected age the first entry is used.
  const CarTax::Result r =
      CarTax::calculate(txtKw->text(), txtKS->text(), txtYearMade->text(),
                        std::max(0, cboCarAge->currentIndex()), chkKatalizator->isChecked());
  markRed(txtKw, r.kwRed);
  markRed(txtKS, r.hpRed);
  markRed(txtYearMade, r.yearRed);
  Label31->setText(r.line);
  // repaint draws the line at once instead of waiting for the event loop.
  Label31->repaint();
}
