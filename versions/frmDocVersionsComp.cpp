// The version comparison window (see frmDocVersionsComp.h). The comparison lets events through
// after every row: the window may be stopped, closed or deleted there, so it is looked at again
// through a QPointer each time and it ends at its next row.
#include "frmDocVersionsComp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QTimer>

#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "VirtualKeys.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "cDBMul.h"
#include "cVersionAlignment.h"
#include "cVersionTexts.h"
#include "cWindows.h"
#include "cWordDiff.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modLocalFind.h"
#include "modWindowSystem.h"

namespace {

QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

void letEventsThrough() { QCoreApplication::processEvents(); }

void pointer(int shape) {
  if (IMainForm* m = gMainForm()) m->setMousePointer(shape);
}

}  // namespace

frmDocVersionsComp::frmDocVersionsComp(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmDocVersionsComp"));
  setWindowTitle(QStringLiteral("Сравняване на редакции"));
  cWindows::add(this);
  resize(Twips::toPx(QSize(11655, 7170)));
  FormDesign::moveTo(this, 60, 345);
  m_label2 = FormDesign::add<QLabel>(this, "Label2", 120, 165, 1900, 255,
                                     QStringLiteral("Предишна редакция:"));
  m_left = FormDesign::add<QComboBox>(this, "cboLeft", 2040, 120, 2880, 345);
  m_label1 = FormDesign::add<QLabel>(this, "Label1", 5040, 165, 1650, 255,
                                     QStringLiteral("Текуща редакция:"));
  m_right = FormDesign::add<QComboBox>(this, "cboRight", 6720, 120, 2880, 345);
  m_stop =
      FormDesign::add<QPushButton>(this, "cmdStop", 9840, 120, 1215, 375, QStringLiteral("Спри"));
  m_stop->setEnabled(false);
  m_legend =
      FormDesign::add<QLabel>(this, "lblLegend", 120, 600, 975, 255, QStringLiteral("Легенда:"));
  m_green = FormDesign::add<QLabel>(this, "lblGreen", 1200, 600, 2055, 255,
                                    QStringLiteral("Зелено = нов текст"));
  m_red = FormDesign::add<QLabel>(this, "lblRed", 3360, 600, 2895, 255,
                                  QStringLiteral("Червено = премахнат тескт"));
  m_green->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
  m_red->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
  m_wb = FormDesign::add<WebBrowser>(this, "oWB", 0, 810, 10755, 6390);
  for (QLabel* l : {m_label2, m_label1}) l->adjustSize();
  // Key presses go to the focused control first, so each control is filtered for Escape. This must
  // come after the controls are made: children added later are not covered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // activated fires only for a choice made by the user, so setting an index in code does not start
  // these handlers; code that needs them calls them itself.
  connect(m_left, &QComboBox::activated, this, [this] { cboLeft_Click(); });
  connect(m_right, &QComboBox::activated, this, [this] { cboRight_Click(); });
  connect(m_stop, &QPushButton::clicked, this, &frmDocVersionsComp::cmdStop_Click);
  // Until a first page has completed there is no body to write to, and emptyPage and the row
  // insertion skip their work. The direct connection sets the flag before the signal returns.
  connect(
      m_wb, &WebBrowser::DocumentComplete, this,
      [this](WebBrowser*, const QString&, WebBrowser::LoadResult) { m_hasBody = true; },
      Qt::DirectConnection);
}

frmDocVersionsComp::~frmDocVersionsComp() { bInProgress = false; }

QStringList frmDocVersionsComp::MySplit(const QString& Text, const QString& DelimiterTbl) {
  return cWordDiff::MySplit(Text, DelimiterTbl);
}

// Only stores the ids. Call it before the window loads, or call forceCboReload afterwards to bring
// the lists in line.
void frmDocVersionsComp::setVersions(qint32 rightVersion, qint32 leftVersion) {
  Rdvi = rightVersion;
  Ldvi = leftVersion;
}

void frmDocVersionsComp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_loaded) Form_Load();
}

// Prepares the browser, then the texts, then the lists. m_loaded is set first because events run
// in between, and because forceCboReload calls back here while it is false.
void frmDocVersionsComp::Form_Load() {
  if (m_loaded) return;
  m_loaded = true;
  // While this is set, cboLeft_Click does not start a comparison, although filling the lists calls
  // it.
  m_loading = true;
  QPointer<frmDocVersionsComp> self(this);
  if (gFontDialog) gFontDialog->SetToForm(this);
  // The page fits the window as after a resize: a window shown at its designed size gets none.
  Form_Resize();
  m_customizer = new WBCustomizer(this);
  m_customizer->setHostBrowser(m_wb);
  m_customizer->setContextMenusOn(true);
  m_customizer->SetAccelerator(70, VirtualKeys::kControl, true);
  m_customizer->SetAccelerator(78, VirtualKeys::kControl, false);
  m_customizer->SetAccelerator(79, VirtualKeys::kControl, false);
  m_customizer->SetAccelerator(116, VirtualKeys::kNone, false);
  connect(m_customizer, &WBCustomizer::OnAcceleratorDown, this,
          &frmDocVersionsComp::onAcceleratorDown, Qt::DirectConnection);
  connect(
      m_customizer, &WBCustomizer::OnContextMenu, this, [](bool& cancel) { cancel = true; },
      Qt::DirectConnection);
  // Loads an empty page to give the later insertions a body; the events let through next give it a
  // chance to complete.
  m_wb->Navigate(getAppPath(QStringLiteral("HTML/empty.htm")));
  letEventsThrough();
  if (!self) return;
  bInProgress = false;

  const auto row = getOptions().DB().GetSingleRow(
      QStringLiteral("SELECT dti,tt,vtd FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id=") +
          QString::number(Rdvi) + QStringLiteral(" ORDER BY vtd DESC"),
      std::nullopt, true, 0);
  setTexts(row ? cVersionTexts::cell(*row, 2) : QString());
  // A version that names no act leaves the window without one: its lists stay empty.
  const auto act = row ? cVersionTexts::id(cVersionTexts::cell(*row, 1)) : std::nullopt;
  dti = act ? QString::number(*act) : QString();
  letEventsThrough();
  if (!self) return;
  forceCboReload();
  if (self) m_loading = false;
}

void frmDocVersionsComp::setTexts(const QString& title) {
  QString caption = text("TXT_DOCCOMPARE_TITLE");
  // The title template carries %s for the act: "Compare %s" with title "Act A" becomes "Compare
  // Act A". The match ignores case, so %S works too.
  caption.replace(QStringLiteral("%s"), title, Qt::CaseInsensitive);
  setWindowTitle(caption);
  m_label2->setText(text("TXT_DOCCOMPARE_PREV"));
  m_label1->setText(text("TXT_DOCCOMPARE_CURV"));
  m_stop->setText(text("TXT_DOCCOMPARE_STOP"));
  m_legend->setText(text("TXT_DOCCOMPARE_LEGEND"));
  m_green->setText(text("TXT_DOCCOMPARE_GREEN"));
  m_red->setText(text("TXT_DOCCOMPARE_RED"));
  for (QLabel* l : {m_legend, m_green, m_red}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // Sizes are taken after the bold font is set, since bold text is wider. fitTopRow later places
  // the top row by the widths found here.
  for (QLabel* l : {m_label2, m_label1, m_legend, m_green, m_red}) l->adjustSize();
}

// Refills one list with the versions of the act, newest first. A dateLimit of "-1" means no limit;
// choose is the id to select, and when it is not among the rows the list is left with no choice.
// Signals are blocked, so callers run the click handlers themselves.
void frmDocVersionsComp::fillVersionCombo(QComboBox* list, const QString& dateLimit,
                                          qint32 choose) {
  const QSignalBlocker block(list);
  list->clear();
  const auto act = cVersionTexts::id(dti);
  if (!act) return;
  QString sql = QStringLiteral("SELECT id, vtd, dv FROM dv WHERE dti=") + QString::number(*act);
  // The comparison is strict, so the version whose date is the limit, and others of the same date,
  // are left out.
  if (dateLimit != QLatin1String("-1")) sql += QStringLiteral(" AND vtd<") + sqlText(dateLimit);
  sql += cVersionTexts::lawDateWhere() + QStringLiteral(" ORDER BY vtd DESC");
  const auto rs = getOptions().DB().ExecQuery(sql, true, 0);
  int chosen = -1;
  if (rs) {
    for (const cDBRow& row : rs->Rows()) {
      const auto id = cVersionTexts::id(cVersionTexts::cell(row, 1));
      if (!id) continue;
      if (*id == choose) chosen = list->count();
      list->addItem(QStringLiteral("ДВ. ") + cVersionTexts::cell(row, 3) + QStringLiteral(" от ") +
                        cVersionTexts::formatDate(cVersionTexts::cell(row, 2)),
                    *id);
    }
  }
  // Adding the first item to an empty combo box makes it current, so -1 has to be set explicitly
  // when nothing was chosen.
  list->setCurrentIndex(chosen);
  fitTopRow();
}

void frmDocVersionsComp::fitTopRow() {
  // A list as wide as its longest version in the interface font; what stands right of it
  // moves along, so that no version is cut off.
  static constexpr int kDesignLeftTw[] = {120, 2040, 5040, 6720, 9840};
  static constexpr int kListWidthTw = 2880;
  int next = 0;
  int i = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_label2, m_left, m_label1, m_right, m_stop}) {
    if (auto* list = qobject_cast<QComboBox*>(w)) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, list);
      int need = 0;
      for (int k = 0; k < list->count(); ++k)
        need = qMax(need, list->fontMetrics().horizontalAdvance(list->itemText(k)));
      // The list width less its edit field is what the frame and arrow take. With a longest text
      // of 200 px, a list of 192 and a field of 170, the need is 200 + 22 + 2 = 224 px. The
      // designed width is the lower bound.
      list->resize(qMax(Twips::toPx(kListWidthTw), need + list->width() - field.width() + 2),
                   list->height());
    }
    // A control never moves left of its designed place. Taken in twips: a left list at 2040 grown
    // to 3300 ends at 5340, so with the gap of 60 the next label goes to 5400 instead of 5040.
    w->move(qMax(Twips::toPx(kDesignLeftTw[i++]), next), w->y());
    next = w->x() + w->width() + Twips::toPx(60);
  }
}

// Gives 0 when the list has no choice.
qint32 frmDocVersionsComp::chosenVersion(QComboBox* list) const {
  return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

// The vtd of the chosen version as the database returns it, used as the limit for the left list;
// empty when nothing is chosen or found.
QString frmDocVersionsComp::getVersionDate(QComboBox* list) const {
  if (list->currentIndex() < 0) return QString();
  return getOptions()
      .DB()
      .GetSingleValue(
          QStringLiteral("SELECT vtd FROM dv WHERE id=") + QString::number(chosenVersion(list)),
          QString(), true, 0)
      .toString();
}

// Fills the right list first, because the left one may depend on its date. Events can run in the
// handlers called here, so the window is checked after each.
void frmDocVersionsComp::forceCboReload() {
  if (!m_loaded) {
    // Loading fills the lists itself and then comes back here.
    Form_Load();
    return;
  }
  QPointer<frmDocVersionsComp> self(this);
  fillVersionCombo(m_right, QStringLiteral("-1"), Rdvi);
  // This also fills the left list with no choice; the fill below replaces that with the one that
  // selects Ldvi.
  if (m_right->currentIndex() >= 0) cboRight_Click();
  if (!self) return;
  // A left version given by the caller must be found whatever its date, so the limit is dropped
  // for it. Without one, only versions older than the right one are offered.
  const QString limit = Ldvi != 0 ? QStringLiteral("-1") : getVersionDate(m_right);
  fillVersionCombo(m_left, limit, Ldvi);
  // During loading this does nothing when both sides are chosen; on a later reload it starts the
  // comparison at once.
  if (m_left->currentIndex() >= 0) cboLeft_Click();
  if (!self) return;
  letEventsThrough();
}

void frmDocVersionsComp::emptyPage() {
  if (m_hasBody) m_wb->setBodyHtml(QString());
}

// A new right version leaves only older ones on the left, none of them selected. The old result is
// cleared, and the next comparison starts when a left version is chosen.
void frmDocVersionsComp::cboRight_Click() {
  fillVersionCombo(m_left, getVersionDate(m_right), -1);
  emptyPage();
}

// Compares when both sides are chosen, clears the page when one is missing, and leaves the page
// alone when both are chosen but the window is still loading.
void frmDocVersionsComp::cboLeft_Click() {
  const bool both = m_left->currentIndex() >= 0 && m_right->currentIndex() >= 0;
  if (!m_loading && both)
    compareVersions();
  else if (!both)
    emptyPage();
}

// Runs inside the events that compareVersions lets through. Clearing bInProgress makes that loop
// end before its next row; the lists are enabled again at once.
void frmDocVersionsComp::cmdStop_Click() {
  setInProgress(false, text("TXT_DOCCOMPARE_STOPPED"));
  QPointer<frmDocVersionsComp> self(this);
  letEventsThrough();
  if (self) QThread::msleep(200);
}

void frmDocVersionsComp::setInProgress(bool running, const QString& status) {
  // Keeps the first reason for ending. After a stop, the closing call in compareVersions finds the
  // state unchanged and returns here, so the button keeps the stopped text instead of the ready
  // one.
  if (running == bInProgress) return;
  bInProgress = running;
  const QString shown = status.isEmpty() ? text("TXT_DOCCOMPARE_READY") : status;
  // The lists are disabled during a run, so the user cannot start a second comparison from them.
  // The stop button doubles as the status display once it is disabled.
  m_stop->setEnabled(running);
  m_left->setEnabled(!running);
  m_right->setEnabled(!running);
  m_stop->setText(running ? text("TXT_DOCCOMPARE_STOP") : shown);
}

// Returns false when there was nothing to compare, with the page untouched. True means the run was
// begun, even if it was stopped, the read failed or the window was deleted meanwhile.
bool frmDocVersionsComp::compareVersions() {
  if (m_left->currentIndex() < 0 || m_right->currentIndex() < 0) return false;
  QPointer<frmDocVersionsComp> self(this);
  const auto act = cVersionTexts::id(dti);
  cVersionAlignment::Input input =
      act ? cVersionAlignment::read(getOptions().DB(), *act, chosenVersion(m_left),
                                    chosenVersion(m_right))
          : cVersionAlignment::Input{true, {}, {}, {}};
  // A side without rows ends it here. A failed read goes on instead: the page is cleared, no rows
  // are added and comparisonEnded is still emitted.
  if (!input.failed && (input.left.rows.isEmpty() || input.right.rows.isEmpty())) return false;
  setInProgress(true, QString());
  emptyPage();
  pointer(11);
  if (!input.failed) {
    // The info window is looked up at each call, as it may close while events run; without it the
    // text is empty.
    cVersionAlignment rows(std::move(input), [](qint32 id) {
      return gInfoForm() ? gInfoForm()->getOutOfDB(id) : QString();
    });
    while (bInProgress) {
      const std::optional<QString> row = rows.next();
      if (!row) break;
      // Each piece goes into the page by itself, so the closing table tag is added to each one
      // rather than once at the end.
      if (m_hasBody) m_wb->insertBodyHtmlAtEnd(*row + QStringLiteral("</TABLE>"));
      emit rowAppended();
      letEventsThrough();
      // The window is gone, so no member may be touched any more, bInProgress included; only the
      // mouse pointer is put back, and comparisonEnded is not emitted.
      if (!self) {
        pointer(0);
        return true;
      }
    }
  }
  setInProgress(false, QString());
  pointer(0);
  emit comparisonEnded();
  return true;
}

void frmDocVersionsComp::Form_Resize() {
  m_wb->hide();
  // Sizes are reckoned in twips. A window of 11655 by 7170 with a list 345 high gives 11655 - 120
  // = 11535 and 7170 - 345 - 970 = 5855. The lower bounds keep a very small window from giving a
  // zero or negative size.
  const int w = qMax(60, Twips::fromPx(width()) - 120);
  const int h = qMax(100, Twips::fromPx(height()) - Twips::fromPx(m_left->height()) - 970);
  FormDesign::place(m_wb, 0, Twips::fromPx(m_wb->y()), w, h);
  m_wb->show();
}

void frmDocVersionsComp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizing before loading is ignored; Form_Load fits the page itself.
  if (m_loaded) Form_Resize();
}

// Reached from closeEvent and from unloadWindow, and takes effect once. It ends a running
// comparison through bInProgress; the customizer exists only if the window was loaded, and it lets
// go of the browser here.
void frmDocVersionsComp::Form_Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  // The main window no longer finds it among the open windows.
  cWindows::setUnloaded(this);
  setInProgress(false, QString());
  if (m_customizer) m_customizer->setHostBrowser(nullptr);
}

void frmDocVersionsComp::closeEvent(QCloseEvent* event) {
  Form_Unload();
  QWidget::closeEvent(event);
}

// Unloads first, so that a close event arriving while the window is removed finds the work already
// done.
void frmDocVersionsComp::unloadWindow() {
  Form_Unload();
  unloadChildWindow(this);
}

// Handles Escape when the window itself has the focus; the event filter is installed on its
// children only.
void frmDocVersionsComp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    unloadWindow();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool frmDocVersionsComp::eventFilter(QObject* watched, QEvent* event) {
  // The window sees key presses before its controls.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    unloadWindow();
    // The key is used up: the control must not go on to handle Escape in a window that is being
    // unloaded.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Only key 70 with Control is taken from the browser, by setting cancel; for other keys cancel is
// left false.
void frmDocVersionsComp::onAcceleratorDown(int keyCode, int ext, bool& cancel) {
  cancel = false;
  if (keyCode != 70 || ext != VirtualKeys::kExtControl) return;
  cancel = true;
  // The find window is modal: the key event finishes first.
  QPointer<frmDocVersionsComp> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->showFindDialog();
  });
}

// The customizer is null before loading, and then no host window is passed.
void frmDocVersionsComp::showFindDialog() {
  showLocalFind(m_wb, m_customizer ? m_customizer->HostWindow() : nullptr);
}
