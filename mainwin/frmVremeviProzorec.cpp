// The past-date window (see frmVremeviProzorec.h). Every exit only hides it, so the calendar keeps
// the chosen day from one showing to the next.
#include "frmVremeviProzorec.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "modDateCode.h"
#include "stCalendar.h"

namespace {

// Lets the user choose a past day with two lists and a calendar, and hands it to the main window
// as query conditions and an as-of date. A choice in a list moves the calendar through
// cboMonth_Click or cboYear_Click, and setPastDateControls then decides which buttons are enabled.
// OK takes its date from the calendar alone. oCurDate holds the day that Cancel puts back. OK and
// Clear change the main window's state first, then reload the info page, and hide the window last.
const char* const kMonthKeys[12] = {"TXT_JAN", "TXT_FEB", "TXT_MAR", "TXT_APR",
                                    "TXT_MY",  "TXT_JUN", "TXT_JUL", "TXT_AUG",
                                    "TXT_SEP", "TXT_OCT", "TXT_NOV", "TXT_DEC"};
constexpr int kFirstYear = 1899;
constexpr int kHourglass = 11;
constexpr int kPicturePx = 16;
const QString kPictureName = QStringLiteral("sbPanel2Picture");

// The padding (7 becomes "07") keeps dates at a fixed width, which the comparisons as text and the
// cutting by position rely on.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Today as the main window holds it; the system date only when there is no main window.
QString realDate() {
  // The format has to be yyyy.MM.dd, because the today functions cut it by position. An empty
  // realDate also falls back to the system date.
  if (IMainForm* main = gMainForm(); main && !main->realDate.isEmpty()) return main->realDate;
  return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

}  // namespace

frmVremeviProzorec::frmVremeviProzorec(QWidget* parent)
    : QDialog(parent ? parent : (gMainForm() ? gMainForm()->window() : nullptr),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmVremeviProzorec"));
  setModal(false);
  FormDesign::setClientSize(this, 6375, 2640);
  setWindowTitle(QStringLiteral("Назад във времето"));

  cboMonth = FormDesign::add<QComboBox>(this, "cboMonth", 120, 120, 1935, 315);
  cboYear = FormDesign::add<QComboBox>(this, "cboYear", 2160, 120, 975, 315);
  Label2 = FormDesign::add<QLabel>(this, "Label2", 120, 600, 2895, 1455,
                                   QStringLiteral("Пренесете се ..."));
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stCalendar1 = FormDesign::add<stCalendar>(this, "stCalendar1", 3240, 120, 3015, 2415);
  stCalendar1->setViewHeaderChar(1);
  stCalendar1->setViewHeaderLang(3);
  stCalendar1->setFont(FormDesign::font(QStringLiteral("Arial"), 9));
  cmdOK = FormDesign::add<QPushButton>(this, "cmdOK", 120, 2040, 975, 435, QStringLiteral("ОК"));
  cmdClear = FormDesign::add<QPushButton>(this, "cmdClear", 1200, 2040, 1095, 435,
                                          QStringLiteral("Анулирай"));
  cmdCancel = FormDesign::add<QPushButton>(this, "cmdCancel", 2400, 2040, 735, 435,
                                           QStringLiteral("Отказ"));
  cmdOK->setDefault(true);

  // activated is raised by the user's choice only; choices made from code call the handlers.
  connect(cboMonth, &QComboBox::activated, this, [this] { cboMonth_Click(); });
  connect(cboYear, &QComboBox::activated, this, [this] { cboYear_Click(); });
  connect(stCalendar1, &stCalendar::SelChanged, this, [this] { setPastDateControls(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    if (cmdOK->isEnabled()) cmdOK_Click();
  });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  cWindows::add(this);
  Form_Load();
}

void frmVremeviProzorec::Form_Load() {
  if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  setTexts();
  // The lists are still empty here, so this call sets the calendar alone; fillDateLists then
  // selects the entries and brings the calendar to the same month and year.
  setCalendarDate(realDate());
  fillDateLists();
  setPastDateControls();
}

void frmVremeviProzorec::setTexts() {
  setWindowIcon(QIcon());
  setWindowTitle(FormDesign::text(QStringLiteral("TXT_KAKEBILO_TITLE")));
  Label2->setText(FormDesign::text(QStringLiteral("TXT_KAKEBILO_DESCR")));
  cmdOK->setText(FormDesign::text(QStringLiteral("TXT_OK")));
  cmdCancel->setText(FormDesign::text(QStringLiteral("TXT_CANCEL")));
  cmdClear->setText(FormDesign::text(QStringLiteral("TXT_KAKEBILO_CLEAR")));
}

bool frmVremeviProzorec::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  if (e->type() == QEvent::WindowDeactivate) Form_Deactivate();
  return QDialog::event(e);
}

void frmVremeviProzorec::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred at the first showing only; later the window reappears where the user left it.
  if (!m_centred) {
    m_centred = true;
    FormDesign::centerOn(this, parentWidget());
  }
}

void frmVremeviProzorec::hideEvent(QHideEvent* e) {
  // A window hidden while not active gets no Deactivate; the pointer must not stay busy.
  setMousePointer(0);
  QDialog::hideEvent(e);
}

// Esc and a close request do what Cancel does.
void frmVremeviProzorec::reject() { cmdCancel_Click(); }

void frmVremeviProzorec::Form_Activate() {
  setMousePointer(0);
  // This is the day Cancel returns to. Coming back from another window counts as an activation
  // too, so a day picked before leaving becomes the new return point.
  oCurDate = getCalendarDate();
  setPastDateControls();
  if (isMinimized()) showNormal();
}

void frmVremeviProzorec::Form_Deactivate() {
  setPastDateControls();
  QPointer<frmVremeviProzorec> self(this);
  // Handling the pending events can destroy this window, hence the guarded pointer and the check
  // before another member is used.
  QCoreApplication::processEvents();
  if (!self) return;
  setMousePointer(0);
}

void frmVremeviProzorec::fillDateLists() {
  IMainForm* main = gMainForm();
  const int month = main && main->month >= 1 ? main->month : todayMonth();
  const int year = main && main->year > 0 ? main->year : todayYear().toInt();

  cboMonth->blockSignals(true);
  cboMonth->clear();
  for (const char* key : kMonthKeys) cboMonth->addItem(FormDesign::text(QLatin1String(key)));
  cboMonth->blockSignals(false);
  // The year list is still empty at this point, so afterCurrentMonth compares an empty year and
  // refuses no month. selectYear below repeats the check with the real year.
  selectMonth(month - 1);
  m_lastMonthIndex = cboMonth->currentIndex();

  cboYear->blockSignals(true);
  cboYear->clear();
  // Newest year first: cboYear_Click relies on entry 0 being the latest one.
  for (int y = year; y >= kFirstYear; --y) cboYear->addItem(QString::number(y));
  cboYear->blockSignals(false);
  selectYear(cboYear->findText(QString::number(year)));
}

void frmVremeviProzorec::selectMonth(int index) {
  if (index < 0 || index >= cboMonth->count()) return;
  {
    const QSignalBlocker block(cboMonth);
    cboMonth->setCurrentIndex(index);
  }
  cboMonth_Click();
}

void frmVremeviProzorec::selectYear(int index) {
  if (index < 0 || index >= cboYear->count()) return;
  {
    const QSignalBlocker block(cboYear);
    cboYear->setCurrentIndex(index);
  }
  cboYear_Click();
}

// For "2024.03.05" the three functions give "2024", 3 and 5.
QString frmVremeviProzorec::todayYear() const { return realDate().left(4); }
int frmVremeviProzorec::todayMonth() const { return realDate().mid(5, 2).toInt(); }
int frmVremeviProzorec::todayDay() const { return realDate().mid(8).toInt(); }

QString frmVremeviProzorec::chosenYear() const { return cboYear->currentText(); }

bool frmVremeviProzorec::afterCurrentMonth() const {
  const QString y = chosenYear();
  const int m = cboMonth->currentIndex() + 1;
  // Years are compared as text, which is right for four digits; an empty year sorts before all
  // others and so is never too late. With today in 2024.03, April 2024 is after the current month
  // and December 2023 is not.
  return y > todayYear() || (y == todayYear() && m > todayMonth());
}

void frmVremeviProzorec::cboMonth_Click() {
  if (afterCurrentMonth()) {
    // The last accepted index is never after the current month; today's month is the safe
    // fallback should it be the rejected index itself.
    const int back = m_lastMonthIndex >= 0 && m_lastMonthIndex != cboMonth->currentIndex()
                         ? m_lastMonthIndex
                         : todayMonth() - 1;
    // selectMonth enters this handler again with the earlier month, and that inner pass updates
    // the calendar and the buttons. With today in 2024.03 and February accepted last, choosing May
    // goes back to February.
    if (back != cboMonth->currentIndex()) selectMonth(back);
    return;
  }
  // Setting the month the calendar already shows would move a day above 28 to the 1st.
  const int chosen = cboMonth->currentIndex() + 1;
  if (chosen >= 1 && stCalendar1->cMonth() != chosen) stCalendar1->setCMonth(chosen);
  setPastDateControls();
  m_lastMonthIndex = cboMonth->currentIndex();
}

void frmVremeviProzorec::cboYear_Click() {
  if (afterCurrentMonth()) {
    // The year is kept and the month gives way. With today in 2024.03, going from December 2023 to
    // 2024 ends on March 2024 in both the lists and the calendar.
    selectMonth(todayMonth() - 1);
    m_lastMonthIndex = cboMonth->currentIndex();
    if (stCalendar1->cMonth() != todayMonth()) stCalendar1->setCMonth(todayMonth());
    if (cboYear->count() > 0) stCalendar1->setCYear(cboYear->itemText(0).toInt());
    setPastDateControls();
    return;
  }
  // With no entry selected the newest year is used; an empty list leaves the calendar's year as it
  // is.
  const QString y = cboYear->currentIndex() >= 0 ? chosenYear()
                    : cboYear->count() > 0       ? cboYear->itemText(0)
                                                 : QString();
  if (!y.isEmpty()) stCalendar1->setCYear(y.toInt());
  setPastDateControls();
}

void frmVremeviProzorec::setPastDateControls() {
  const QString y = chosenYear();
  const int m = cboMonth->currentIndex() + 1;
  // The day comes from the calendar, while year and month come from the lists. With today at
  // 2024.03.05, the 4th of March enables OK and the 5th does not, because today is no past date.
  const int d = stCalendar1->cDay();
  bool past = true;
  if (y > todayYear())
    past = false;
  else if (y == todayYear() && m > todayMonth())
    past = false;
  else if (y == todayYear() && m == todayMonth() && d >= todayDay())
    past = false;
  cmdOK->setEnabled(past);
  // Clear depends on the stored day, not on the one being picked, so moving about in the calendar
  // does not change it.
  cmdClear->setEnabled(oCurDate != realDate());
}

QString frmVremeviProzorec::getCalendarDate() const {
  // Same format as realDate(), so that setPastDateControls can compare the two as text; without
  // padding, "2024.3.5" would differ from "2024.03.05".
  return QString::number(stCalendar1->cYear()) + QLatin1Char('.') +
         twoDigits(stCalendar1->cMonth()) + QLatin1Char('.') + twoDigits(stCalendar1->cDay());
}

// The lists are selected without their Click handlers and the day is set after the month: run
// through the handlers, a 29th to 31st would end on the 1st, and a day of the current year could
// be moved to the current month while the month list still showed a later one.
void frmVremeviProzorec::setCalendarDate(const QString& sDate) {
  // A part that is not a number becomes -1 and is skipped below. An empty text, as Cancel passes
  // after Clear, thus leaves the calendar where it stands.
  bool ok = false;
  const int day = sDate.right(2).toInt(&ok);
  const int d = ok ? day : -1;
  const int month = sDate.mid(5, 2).toInt(&ok);
  const int m = ok ? month : -1;
  const int year = sDate.left(4).toInt(&ok);
  const int y = ok ? year : -1;

  if (y > 0) stCalendar1->setCYear(y);
  if (m > 0) stCalendar1->setCMonth(m);
  if (d > 0) stCalendar1->setCDay(d);

  // The lists follow what the calendar now shows rather than the text passed in, so they agree
  // with it even when a part was skipped.
  const int yearIndex = cboYear->findText(QString::number(stCalendar1->cYear()));
  if (yearIndex >= 0) {
    const QSignalBlocker block(cboYear);
    cboYear->setCurrentIndex(yearIndex);
  }
  const int monthIndex = stCalendar1->cMonth() - 1;
  if (monthIndex >= 0 && monthIndex < cboMonth->count()) {
    const QSignalBlocker block(cboMonth);
    cboMonth->setCurrentIndex(monthIndex);
    // Cancel and Clear bypass cboMonth_Click, so the month to fall back on has to be renewed here.
    m_lastMonthIndex = monthIndex;
  }
  setPastDateControls();
}

void frmVremeviProzorec::cmdOK_Click() {
  setMousePointer(kHourglass);
  const QString dd = twoDigits(stCalendar1->cDay());
  const QString mm = twoDigits(stCalendar1->cMonth());
  const QString yyyy = QString::number(stCalendar1->cYear());
  // The main window keeps the date with dashes, the form asOfDate in the opened-documents window
  // parses; oCurDate uses dots.
  const QString d = yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + dd;
  const QString c = encodeDate(d);

  QString status;
  if (IMainForm* main = gMainForm()) {
    // Both conditions begin with AND, to be appended to a WHERE clause that already has a
    // condition. The chosen day itself is included.
    main->sLawDateWhere = QStringLiteral(" AND vtd<='") + c + QLatin1Char('\'');
    main->sDocDateWhere = QStringLiteral(" AND dt.dt<='") + c + QLatin1Char('\'');
    main->todDate = d;
    main->bIsSetDate = true;
    // getRightDate works on a copy, so todDate keeps the value just set whatever the call does
    // with its argument.
    QString asOf = main->todDate;
    status = FormDesign::text(QStringLiteral("TXT_KAKEBILO_SHOWONLY"))
                 .replace(QStringLiteral("%s"), main->getRightDate(asOf), Qt::CaseInsensitive);
  }
  oCurDate = getCalendarDate();
  setPastDateControls();

  QPointer<frmVremeviProzorec> self(this);
  // The new conditions are already in place, so the page is loaded under the chosen date. The
  // reload may destroy this window, which is why self is checked afterwards.
  reloadInfoPage();
  if (!self) return;
  showStateInStatusBar(true, status);
  hide();
}

void frmVremeviProzorec::cmdClear_Click() {
  setMousePointer(kHourglass);
  if (IMainForm* main = gMainForm()) {
    main->sDocDateWhere.clear();
    main->sLawDateWhere.clear();
    main->bIsSetDate = false;
    // todDate is not left empty but set to today: "2024.03.05" becomes "2024-03-05".
    main->todDate = QString(realDate()).replace(QLatin1Char('.'), QLatin1Char('-'));
  }
  oCurDate.clear();
  setCalendarDate(realDate());
  setPastDateControls();

  QPointer<frmVremeviProzorec> self(this);
  reloadInfoPage();
  if (!self) return;
  showStateInStatusBar(false, FormDesign::text(QStringLiteral("TXT_KAKEBILO_SHOWALL")));
  hide();
}

void frmVremeviProzorec::cmdCancel_Click() {
  setMousePointer(kHourglass);
  setCalendarDate(oCurDate);
  setPastDateControls();
  // Hiding runs hideEvent, which takes back the busy pointer set above; OK and Clear end the same
  // way.
  hide();
}

void frmVremeviProzorec::setMousePointer(int pointer) {
  if (IMainForm* main = gMainForm()) main->setMousePointer(pointer);
}

void frmVremeviProzorec::showStateInStatusBar(bool pastDate, const QString& text) {
  IMainForm* main = gMainForm();
  if (!main) return;
  if (QStatusBar* bar = main->sb()) {
    QFont f = bar->font();
    f.setBold(pastDate);
    f.setUnderline(pastDate);
    bar->setFont(f);
  }
  QLabel* panel = main->sbPanel(2);
  if (!panel) return;
  panel->setText(text);
  // The panel is a plain label: the picture sits in a small label of its own at its left edge,
  // and the indent keeps the text clear of it.
  QLabel* picture = panel->findChild<QLabel*>(kPictureName, Qt::FindDirectChildrenOnly);
  // Going back to today gives a null icon, and so does a picture that cannot be found; both leave
  // a plain text panel.
  const QIcon icon = pastDate ? main->picture(QStringLiteral("KakEBilo")) : QIcon();
  if (icon.isNull()) {
    delete picture;
    panel->setIndent(-1);
    return;
  }
  // The label made earlier is found by its name and used again, so repeated OKs do not stack
  // pictures.
  if (!picture) {
    picture = new QLabel(panel);
    picture->setObjectName(kPictureName);
  }
  picture->setPixmap(icon.pixmap(kPicturePx, kPicturePx));
  // Centred vertically: a panel 20 pixels high puts the picture at 2. One lower than the picture
  // would give a negative value, which qMax raises to 0.
  picture->setGeometry(2, qMax(0, (panel->height() - kPicturePx) / 2), kPicturePx, kPicturePx);
  picture->show();
  // The indent is 20 pixels; the picture starts at 2 and is 16 wide, which leaves 2 before the
  // text.
  panel->setIndent(kPicturePx + 4);
}

void frmVremeviProzorec::reloadInfoPage() {
  if (IInfoForm* info = gInfoForm())
    info->webGO(QStringLiteral("info.htm"), QStringLiteral("info"));
}
