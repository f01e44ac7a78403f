// The deadlines calendar (see frmCalendar.h). The page is the entries' own HTML in a pane that
// runs no scripts and loads only the program's files.
#include "frmCalendar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>

#include "AppError.h"
#include "FormDesign.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "cStoredPlace.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modLocalFind.h"
#include "modPersonal.h"
#include "stCalendar.h"

using personal::letMessagesThrough;
using personal::step;

namespace {

// Shows rows of table tc for one month or one year as HTML beside a month grid. The combo boxes
// and the tab strip lead to buildPage(), which reads year and month back from the grid, queries
// the options database and appends the rows piece by piece. It lets messages through between
// steps, so another build or a close can come in the middle; the counter m_build tells a run
// whether it is still the current one. The window's place is restored at the first show and saved
// at the first close.
constexpr int kHeightTw = 5805;
constexpr int kMinWidthTw = 11295;
const QString kTopKey = QStringLiteral("OPT_Calendar_TOP");
const QString kLeftKey = QStringLiteral("OPT_Calendar_LEFT");
// The order is the calendar's: an index in cboMonth plus one is the month number.
const char* const kMonthKeys[] = {"TXT_JAN", "TXT_FEB", "TXT_MAR", "TXT_APR", "TXT_MY",  "TXT_JUN",
                                  "TXT_JUL", "TXT_AUG", "TXT_SEP", "TXT_OCT", "TXT_NOV", "TXT_DEC"};

void setPointer(int pointer) {
  if (IMainForm* m = gMainForm()) m->setMousePointer(pointer);
}

int tw(int px) { return Twips::fromPx(px); }

// Pads with zeros so that the parts keep their places: iso(2005, 3, 1) gives "2005-03-01".
QString iso(int year, int month, int day) {
  return QStringLiteral("%1-%2-%3")
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

// "март 2005" of a date "YYYY-MM-DD", with our own month names.
QString monthAndYear(const QString& isoDate) {
  // Everything up to the first space is the day: "22 март 2005" becomes "март 2005". Without a
  // space indexOf() gives -1 and the whole text is returned.
  const QString full = decodeDate(encodeDate(isoDate), true);
  return full.mid(full.indexOf(QLatin1Char(' ')) + 1);
}

}  // namespace

// The signals are connected before Form_Load() fills the controls, so m_loading has to hold
// buildPage() back until the lists and the pane are ready.
frmCalendar::frmCalendar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCalendar"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Календар"));
  setFont(FormDesign::font(QStringLiteral("Arial"), 9));
  resize(Twips::toPx(QSize(11175, 5295)));
  cboMonth = FormDesign::add<QComboBox>(this, "cboMonth", 180, 240, 2115, 345);
  cboYear = FormDesign::add<QComboBox>(this, "cboYear", 2760, 240, 1095, 345);
  stCalendar1 = FormDesign::add<stCalendar>(this, "stCalendar1", 120, 720, 3795, 3855);
  stCalendar1->setViewHeaderChar(1);
  stCalendar1->setViewHeaderLang(3);
  TabStrip1 = FormDesign::add<QTabBar>(this, "TabStrip1", 4020, 120, 7095, 450);
  TabStrip1->setExpanding(false);
  const char* const tabs[] = {"Данъчен", "Осигурителен", "Трудов", "Инцидентни срокове",
                              "Празници"};
  for (int i = 0; i < 5; ++i) {
    TabStrip1->addTab(QString::fromUtf8(tabs[i]));
    // The key's digit is the tp value that buildPage() puts into its query, so "k1" selects
    // tp='1'. Captions may change freely, the keys may not.
    TabStrip1->setTabData(i, QStringLiteral("k%1").arg(i + 1));
  }
  WebBrowser1 = FormDesign::add<WebBrowser>(this, "WebBrowser1", 4140, 600, 6855, 4515);
  FormDesign::addLine(this, "Line1", 120, 720, 120, 3480, QColor(128, 128, 128))->lower();

  connect(cboMonth, &QComboBox::activated, this, &frmCalendar::cboMonth_Click);
  connect(cboYear, &QComboBox::activated, this, &frmCalendar::cboYear_Click);
  connect(TabStrip1, &QTabBar::currentChanged, this, &frmCalendar::buildPage);
  connect(stCalendar1, &stCalendar::SelChanged, this, &frmCalendar::highlightToday);
  Form_Load();
}

frmCalendar::~frmCalendar() {
  // The child widgets still exist here; the customizer lets go of the pane before they are
  // destroyed.
  if (wbCust) wbCust->setHostBrowser(nullptr);
}

// Inside an MDI area it is the subwindow around the form that is moved and resized; otherwise the
// form is its own frame.
QWidget* frmCalendar::frameWidget() const {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return const_cast<frmCalendar*>(this);
}

// ------------------------------------------------------------------------------- Life cycle

void frmCalendar::Form_Load() {
  // fillLists() calls both combo slots, and each would build a page; m_loading makes buildPage()
  // return at once.
  m_loading = true;
  m_guard = false;
  step([&] {
    stCalendar1->setSelectionType(0);
    // Taken before fillLists() gives the grid another month and year; highlightToday() hands this
    // day back to the grid each time.
    m_today = stCalendar1->cDay();
  });
  step([&] {
    TabStrip1->hide();
    if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
    setTexts();
    fillLists();
    TabStrip1->show();
  });
  step([&] {
    wbCust = new WBCustomizer(this);
    wbCust->setHostBrowser(WebBrowser1);
    wbCust->setContextMenusOn(false);
    wbCust->SetAccelerator(70, 17, true);
    wbCust->SetAccelerator(78, 17, false);
    wbCust->SetAccelerator(79, 17, false);
    wbCust->SetAccelerator(116, 0, false);
    // The slot answers through the reference bCancel, so it must run inside the emit; a queued
    // call would answer too late.
    connect(wbCust, &WBCustomizer::OnAcceleratorDown, this, &frmCalendar::wbCust_OnAcceleratorDown,
            Qt::DirectConnection);
  });
  step([&] {
    WebBrowser1->Navigate(getAppPath(QStringLiteral("HTML/empty.htm")));
    WebBrowser1->setMouseSelectionAllowed(false);
  });
  m_loading = false;
  // The first page comes once the window has been made and placed.
  QTimer::singleShot(0, this, &frmCalendar::buildPage);
}

void frmCalendar::setTexts() {
  clsOptions& options = getOptions();
  const QString title = options.DBProperty(QStringLiteral("TXT_CALENDAR_TITLE"));
  if (!title.isEmpty()) setWindowTitle(title);
  // Tabs 0 to 3 take the texts TYPE2 to TYPE5, and the fifth tab keeps its built-in caption. An
  // empty text changes nothing.
  for (int i = 0; i < 4; ++i) {
    const QString t = options.DBProperty(QStringLiteral("TXT_CALENDAR_TYPE%1").arg(i + 2));
    if (!t.isEmpty()) TabStrip1->setTabText(i, t);
  }
  QFont f = TabStrip1->font();
  f.setPointSizeF(10);
  TabStrip1->setFont(f);
  // Every kind's tab shows whole in the strip, none behind its scroll buttons.
  personal::shrinkFontToFit(TabStrip1,
                            [this] { return TabStrip1->sizeHint().width() <= TabStrip1->width(); });
}

void frmCalendar::fillLists() {
  IMainForm* main = gMainForm();
  const QDate today = QDate::currentDate();
  // A month outside 1 to 12 or a year that is not positive, or no main window at all, falls back
  // to today's date.
  const int month = main && main->month >= 1 && main->month <= 12 ? main->month : today.month();
  const int year = main && main->year > 0 ? main->year : today.year();
  {
    const QSignalBlocker block(cboMonth);
    cboMonth->clear();
    for (const char* key : kMonthKeys)
      cboMonth->addItem(getOptions().DBProperty(QLatin1String(key)));
    cboMonth->setCurrentIndex(month - 1);
  }
  // Setting an index from code does not emit activated(), so the slot is called by hand to pass
  // the month to the grid.
  cboMonth_Click();
  {
    const QSignalBlocker block(cboYear);
    cboYear->clear();
    // Runs downwards from eleven years ahead: for 2005 the first entry is 2016 and 2005 itself
    // stands at index 11.
    for (int y = year + 11; y >= 1899; --y) cboYear->addItem(QString::number(y));
    cboYear->setCurrentIndex(cboYear->findText(QString::number(year)));
  }
  cboYear_Click();
}

void frmCalendar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The surrounding frame is looked up at the first show, not in the constructor, where the form
  // may not have one yet. Later shows leave the window where the user put it.
  if (m_placed) return;
  m_placed = true;
  if (QWidget* f = frameWidget(); f != this) f->installEventFilter(this);
  step([&] { placeOnShow(); });
  step([&] { Form_Resize(); });
  // Laid out at its size, the frame lies inside the work area.
  step([&] { cStoredPlace::fitInside(frameWidget()); });
}

void frmCalendar::placeOnShow() {
  QWidget* f = frameWidget();
  QPoint at = f->pos();
  double top = 0, left = 0;
  // Top and left are restored one by one; a value that cannot be read keeps the present
  // coordinate.
  if (personal::readTwips(kTopKey, top)) at.setY(Twips::toPx(top));
  if (personal::readTwips(kLeftKey, left)) at.setX(Twips::toPx(left));
  // A top saved with a taller main window would put the window out of sight.
  if (IMainForm* m = gMainForm()) {
    if (QWidget* main = m->window()) {
      // With a main window 12000 twips high, a top beyond 8000 is replaced by 120.
      if (tw(at.y()) > tw(main->frameGeometry().height()) - 4000) at.setY(Twips::toPx(120));
    }
  }
  cStoredPlace::moveFrame(f, at);
}

void frmCalendar::closeEvent(QCloseEvent* event) {
  // A second close event neither saves the place again nor repeats the rest.
  if (!m_closed) {
    m_closed = true;
    // Gone for the main window from now on (its frame waits to be deleted).
    setProperty("mrvUnloaded", true);
    ++m_build;  // a build under way stops
    step([&] { cStoredPlace::save(this, QString(), QString(), kTopKey, kLeftKey); });
    step([&] {
      if (wbCust) wbCust->setHostBrowser(nullptr);
    });
    // A stopped build returns without resetting the pointer, so closing in the middle of one has
    // to do it.
    setPointer(0);
  }
  QWidget::closeEvent(event);
}

void frmCalendar::Form_Resize() {
  // Resizing the frame can lead back here; the nested call ends at once.
  if (m_inResize) return;
  m_inResize = true;
  step([&] {
    QWidget* f = frameWidget();
    if (f->isMaximized()) f->showNormal();
    if (f->isMinimized()) return;
    // The height is fixed and the width has a floor: a frame 9000 twips wide becomes 11295 by
    // 5805.
    const int widthTw = std::max(tw(f->width()), kMinWidthTw);
    f->resize(Twips::toPx(QSize(widthTw, kHeightTw)));
    const int clientW = tw(width());
    // A client width of 11175 gives 11175 - 4200 + 120 = 7095 for the strip and 7095 - 240 = 6855
    // for the pane, the widths the constructor placed them with.
    TabStrip1->resize(Twips::toPx(std::max(240, clientW - 4200 + 120)), TabStrip1->height());
    WebBrowser1->resize(TabStrip1->width() - Twips::toPx(240), WebBrowser1->height());
  });
  m_inResize = false;
}

bool frmCalendar::eventFilter(QObject* watched, QEvent* event) {
  // Without a subwindow frameWidget() is the form itself, which is ruled out here. The call is
  // queued so that the frame finishes its own change before it is resized again.
  if (watched == frameWidget() && watched != this &&
      (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
    QTimer::singleShot(0, this, &frmCalendar::Form_Resize);
  return QWidget::eventFilter(watched, event);
}

void frmCalendar::wbCust_OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel) {
  if (nKeyCode == 70 && nVirtExtKey == 16) {
    bCancel = true;
    // The find window is modal: the key event finishes first.
    QTimer::singleShot(
        0, this, [this] { showLocalFind(WebBrowser1, wbCust ? wbCust->HostWindow() : nullptr); });
    return;
  }
  bCancel = false;
}

// ------------------------------------------------------------------------------ Month, year

void frmCalendar::cboMonth_Click() {
  // The grid must have the month before buildPage() reads it back. An index of -1, nothing chosen,
  // leaves the grid's month alone.
  if (cboMonth->currentIndex() >= 0) stCalendar1->setCMonth(cboMonth->currentIndex() + 1);
  buildPage();
  highlightToday();
}

void frmCalendar::cboYear_Click() {
  bool ok = false;
  // The year comes from the text, since the list runs downwards and the index says nothing by
  // itself. A text that is no number leaves the grid's year.
  const int year = cboYear->currentText().toInt(&ok);
  if (ok) stCalendar1->setCYear(year);
  buildPage();
  highlightToday();
}

void frmCalendar::highlightToday() {
  // The grid's SelChanged signal is connected to this method, so a selection made below could call
  // it again without end.
  if (m_guard) return;
  m_guard = true;
  step([&] {
    stCalendar1->setCDay(m_today);
    const QDate now = QDate::currentDate();
    if (stCalendar1->cMonth() != now.month() || stCalendar1->cYear() != now.year())
      stCalendar1->DaySelect(stCalendar1->cDay(), false);
    else
      stCalendar1->DaySelect(m_today, true);
  });
  m_guard = false;
}

QString frmCalendar::tabKey() const {
  // With no tab selected the index is -1, and the first tab's key is used.
  return TabStrip1->tabData(std::max(0, TabStrip1->currentIndex())).toString();
}

// ------------------------------------------------------------------------------------ Page

void frmCalendar::buildPage() {
  if (m_loading || m_closed) return;
  // A change during a build starts a new one; the old one stops at its next message pass.
  const int generation = ++m_build;
  QPointer<frmCalendar> self(this);
  // The form may be deleted while messages pass, so self is tested before m_build is read.
  auto alive = [&] { return self && m_build == generation; };
  setPointer(11);
  stCalendar1->hide();
  letMessagesThrough();
  // A run that stops here or later leaves the controls hidden and the pointer set; the build that
  // replaced it, or closeEvent(), takes over from there.
  if (!alive()) return;
  WebBrowser1->hide();
  WebBrowser1->setBodyHtml(QString());
  // The grey comes before the entries: colouring a full page lays it all out again.
  WebBrowser1->setBodyBgColor(QStringLiteral("#CCCCCC"));
  letMessagesThrough();
  if (!alive()) return;
  const QString tab = tabKey();
  const int year = stCalendar1->cYear();
  const int month = stCalendar1->cMonth();
  const QString title = getOptions().DBProperty(QStringLiteral("TXT_CALENDAR_TITLE"));
  // An AppError ends the reading but not the build: grid and pane are shown again with whatever
  // had been appended.
  try {
    // Day 22 exists in every month, and monthAndYear() drops it again.
    setWindowTitle(title + QLatin1Char(' ') + monthAndYear(iso(year, month, 22)));
    QString sql = QStringLiteral("SELECT nt, dt FROM tc WHERE ");
    // Tab "k3" in March 2005 asks for the dates of that month with tp='3'; "k2" asks for the whole
    // of 2005 with tp='2'.
    if (tab != QLatin1String("k2")) {
      sql += QStringLiteral(" dt >='") + encodeDate(iso(year, month, 1)) +
             QStringLiteral("' AND dt <= '") + encodeDate(iso(year, month, 31)) +
             QStringLiteral("' ") + QStringLiteral(" AND tp='") + tab.right(1) +
             QStringLiteral("'");
    } else {
      sql += QStringLiteral(" ( dt >='") + encodeDate(iso(year, 1, 1)) +
             QStringLiteral("' AND dt <='") + encodeDate(iso(year, 12, 31)) +
             QStringLiteral("'  AND tp = '2')");
    }
    QString pastDate = gMainForm() ? gMainForm()->sDocDateWhere : QString();
    // The main window's condition names the column dt.dt, but this query has no table called dt,
    // so the first occurrence is cut to the bare column.
    const int at = pastDate.indexOf(QStringLiteral("dt.dt"), 0, Qt::CaseInsensitive);
    if (at >= 0) pastDate.replace(at, 5, QStringLiteral("dt"));
    sql += pastDate + QStringLiteral(" ORDER BY dt ASC");
    letMessagesThrough();
    if (!alive()) return;
    const auto rs = getOptions().DB().ExecQuery(sql, false);
    if (!rs) throw AppError(getOptions().DB().LastDBError());
    // A row goes to the pane as soon as its date differs from the one before; a row with the same
    // date waits in pending. For dates A, A, B the first row is appended at once, and the second
    // goes out together with the third.
    QString previous;
    QString pending;
    for (const cDBRow& row : rs->Rows()) {
      const QString code = row.Items().Item(2).text();
      const QString cur = decodeDate(code);
      // As previous starts empty, a first row with a date gets a header. After that "k2" and "k3"
      // set one when the year changes, "k4" when the month changes, "k1" and "k5" at each new
      // date.
      QString header;
      if (tab != QLatin1String("k2") && tab != QLatin1String("k3") &&
          previous.left(8) != cur.left(8))
        header = decodeDate(code, true);
      else if (tab == QLatin1String("k2") && previous.left(4) != cur.left(4))
        header = cur.left(4);
      else if (tab == QLatin1String("k3") && previous.left(4) != cur.left(4))
        header = monthAndYear(cur);
      else if ((tab == QLatin1String("k1") || tab == QLatin1String("k5")) && previous != cur)
        header = decodeDate(code, true);
      if (!header.isEmpty())
        pending += QStringLiteral("<B><U>") + header + QStringLiteral("</U></B><BR>");
      pending += row.Items().Item(1).text().trimmed() + QStringLiteral("<BR><BR>");
      if (cur != previous) {
        previous = cur;
        WebBrowser1->insertBodyHtmlAtEnd(pending + QStringLiteral("<BR><BR>"));
        pending.clear();
        letMessagesThrough();
        if (!alive()) return;
      }
    }
    // Rows that share the last date were still waiting when the loop ended.
    if (!pending.isEmpty()) WebBrowser1->insertBodyHtmlAtEnd(pending + QStringLiteral("<BR><BR>"));
  } catch (const AppError& e) {
    qCWarning(lcPersonal) << "error in calendar:" << e.message();
  }
  letMessagesThrough();
  if (!alive()) return;
  stCalendar1->show();
  WebBrowser1->show();
  setPointer(0);
  ++m_builds;
  emit pageBuilt();
  // Nothing of the form is touched after this pass, so no alive() test follows.
  letMessagesThrough();
}
