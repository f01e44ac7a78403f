// The date picker (see frmDateChooser.h). Created once and kept hidden between uses.
#include "frmDateChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "FormDesign.h"
#include "IMainForm.h"
#include "cWindows.h"
#include "frmSearch.h"
#include "stCalendar.h"

namespace {

// Shows a borderless month grid with month and year lists, and hands the clicked day to the search
// window. The caller sets iDay, iMonth, iYear and iStatus before showing it; showEvent then runs
// fillLists, which loads them into the lists and the grid. A day click writes the picked date back
// into the same fields, passes it on according to iStatus and hides the window. Losing activation
// hides it too, and each hide tries to return the user to the search window.
const char* const kMonthKeys[12] = {"TXT_JAN", "TXT_FEB", "TXT_MAR", "TXT_APR",
                                    "TXT_MY",  "TXT_JUN", "TXT_JUL", "TXT_AUG",
                                    "TXT_SEP", "TXT_OCT", "TXT_NOV", "TXT_DEC"};
constexpr int kFirstYear = 1899;

// The main form's year counts only when it is above 0; otherwise today's year is used. mainMonth
// follows the same rule.
int mainYear() {
  IMainForm* main = gMainForm();
  return main && main->year > 0 ? main->year : QDate::currentDate().year();
}

int mainMonth() {
  IMainForm* main = gMainForm();
  return main && main->month > 0 ? main->month : QDate::currentDate().month();
}

QWidget* mainWindow() { return gMainForm() ? gMainForm()->window() : nullptr; }

}  // namespace

frmDateChooser::frmDateChooser(QWidget* parent)
    : QWidget(parent ? parent : mainWindow(), Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmDateChooser"));
  setWindowTitle(QStringLiteral("Calendar"));
  // The black background shows wherever no control lies: a rim 15 twips wide at the sides and a
  // gap from 1950 to 2535 between the lists, by which the window can be dragged.
  FormDesign::setClientSize(this, 3525, 3030);
  FormDesign::setBackground(this, Qt::black);
  cboMonth = FormDesign::add<QComboBox>(this, "cboMonth", 15, 20, 1935, 315);
  cboYear = FormDesign::add<QComboBox>(this, "cboYear", 2535, 20, 975, 315);
  stCalendar1 = FormDesign::add<stCalendar>(this, "stCalendar1", 15, 360, 3495, 2655);
  stCalendar1->setFont(FormDesign::font(QStringLiteral("MS Sans Serif"), 8.25));
  connect(cboMonth, &QComboBox::activated, this, [this] { cboMonth_Click(); });
  connect(cboYear, &QComboBox::activated, this, [this] { cboYear_Click(); });
  connect(
      stCalendar1, &stCalendar::DayClicked, this,
      [this](qint16, qint16, qint16 day, bool&) { dayClicked(day); }, Qt::DirectConnection);
  cWindows::add(this);
}

// Runs at every showing through fillLists, not once. It fills in only values below 1, so a date
// set by the caller or picked earlier survives.
void frmDateChooser::Form_Load() {
  stCalendar1->setSelectionType(0);
  if (iDay < 1) iDay = 1;
  if (iMonth < 1) iMonth = qint16(mainMonth());
  if (iYear < 1) iYear = qint16(mainYear());
}

void frmDateChooser::fillLists() {
  Form_Load();
  const QSignalBlocker blockMonth(cboMonth);
  const QSignalBlocker blockYear(cboYear);
  cboMonth->clear();
  for (const char* key : kMonthKeys) cboMonth->addItem(FormDesign::text(QLatin1String(key)));
  // A month outside 1 to 12 selects nothing and the grid keeps its month.
  cboMonth->setCurrentIndex(iMonth >= 1 && iMonth <= 12 ? iMonth - 1 : -1);
  if (cboMonth->currentIndex() >= 0) cboMonth_Click();
  cboYear->clear();
  // The newest year comes first: with 2024 as the main year the list runs from 2035 down to 1899.
  // A year outside it selects nothing and the grid keeps its own.
  for (int y = mainYear() + 11; y >= kFirstYear; --y) cboYear->addItem(QString::number(y));
  cboYear->setCurrentIndex(cboYear->findText(QString::number(iYear)));
  if (cboYear->currentIndex() >= 0) cboYear_Click();
  // The day goes in last, once the grid has its month and year.
  stCalendar1->setCDay(iDay);
}

void frmDateChooser::cboMonth_Click() {
  // List rows count from 0 and months from 1, so row 2 is month 3. The order of kMonthKeys must
  // stay that of the calendar.
  if (cboMonth->currentIndex() >= 0) stCalendar1->setCMonth(cboMonth->currentIndex() + 1);
}

void frmDateChooser::cboYear_Click() {
  bool ok = false;
  const int y = cboYear->currentText().toInt(&ok);
  if (ok) stCalendar1->setCYear(y);
}

void frmDateChooser::dayClicked(qint16 day) {
  iDay = day;
  // Month and year are read from the grid, since either list may have no row selected.
  iMonth = qint16(stCalendar1->cMonth());
  iYear = qint16(stCalendar1->cYear());
  if (iStatus == 1 || iStatus == 2) {
    if (auto* search = cWindows::find<frmSearch>()) search->setDate(iStatus, iDay, iMonth, iYear);
  }
  hide();
}

// Every opening shows the date the caller has just set.
void frmDateChooser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fillLists();
}

void frmDateChooser::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The visibility test keeps a deactivation caused by hiding from hiding again.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) hide();
}

void frmDateChooser::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  bDragging = false;
  // The search window that opened the picker is where the user goes on, once the hide is
  // through.
  QPointer<frmSearch> search(cWindows::find<frmSearch>());
  // By the time this runs the picker may be open again or the search window gone, so both are
  // checked anew. With this as context the call is dropped if the picker is destroyed.
  QTimer::singleShot(0, this, [this, search] {
    if (!isVisible() && search && search->isVisible() && QApplication::activeWindow() != search)
      search->activateWindow();
  });
}

void frmDateChooser::mousePressEvent(QMouseEvent* event) {
  // Only the free strip around the lists drags the borderless window.
  if (event->button() == Qt::LeftButton &&
      !stCalendar1->geometry().contains(event->position().toPoint())) {
    bDragging = true;
    m_dragStart = event->globalPosition().toPoint();
    m_dragOrigin = pos();
  }
  QWidget::mousePressEvent(event);
}

void frmDateChooser::mouseMoveEvent(QMouseEvent* event) {
  if (bDragging) {
    // Worked out from the start of the drag, so clamping adds up no error. Origin (200, 100),
    // start (250, 110) and pointer (30, 130) give (-20, 120), which is moved to (0, 120).
    const QPoint to = m_dragOrigin + event->globalPosition().toPoint() - m_dragStart;
    move(qMax(0, to.x()), qMax(0, to.y()));
  }
  QWidget::mouseMoveEvent(event);
}

void frmDateChooser::mouseReleaseEvent(QMouseEvent* event) {
  bDragging = false;
  QWidget::mouseReleaseEvent(event);
}
