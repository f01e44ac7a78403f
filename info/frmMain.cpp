// The info window (see frmMain.h): start-up, layout, splitter, activation, keyboard and closing.
// What the tabs, the tree and the pane show, and where the pane's links lead, is cInfoPane's.
#include "frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <exception>

#include "AppError.h"
#include "IMainForm.h"
#include "IReminderForm.h"
#include "ISearchForm.h"
#include "ModStaticOptions.h"
#include "WBCustomizer.h"
#include "cDBMul.h"
#include "cInfoPane.h"
#include "cWindows.h"
#include "cWordExport.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmSplash.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modDocNavigate.h"
#include "modListView.h"
#include "modMessage.h"

namespace {

// Builds the info window's controls, hands them to cInfoPane and runs everything around them:
// start-up, layout, keys and closing. Form_Load repeats loadSequence until it succeeds, the window
// is gone or the tries are used up. Form_Resize and applySplit share the geometry, with the tab
// strip's width as the common measure, and the bar's position is saved on closing and restored at
// the next start. Several steps run the event loop, where this window can be destroyed, so a
// QPointer to it is tested before members are touched again.
constexpr int kMaxRetries = 6;
constexpr int kSplitMin = 100;
constexpr int kSplitMax = 450;
const QString kNotAvailable = QStringLiteral("Функцията все още не е налична.");

QString setting(const QString& key) { return getOptions().DBProperty(key); }

// Pending events can run any handler, even one that destroys the calling window; callers that go
// on using their members have to check for that.
void letMessagesThrough() { QCoreApplication::processEvents(); }

// Start-up found nothing to show: no second try can help.
class NoIssue : public std::exception {};

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Инфо прозорец"));
  cWindows::add(this);
  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(QStringLiteral("TabStrip1"));
  m_tabs->setGeometry(0, 8, 200, 337);
  // Every tab shows inside the strip, however long the captions: they share its width.
  m_tabs->setUsesScrollButtons(false);
  m_tabs->setElideMode(Qt::ElideRight);
  m_tabs->setExpanding(true);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("tvCats"));
  m_tree->setHeaderHidden(true);
  m_tree->setAccessibleName(QStringLiteral("Категории"));
  // A long category name shows whole: the column takes the longest entry and the tree scrolls.
  fitColumnToEntries(m_tree);
  m_tree->setGeometry(4, 40, 192, 316);
  m_split = new QFrame(this);
  m_split->setObjectName(QStringLiteral("Frame1"));
  m_split->setFrameShape(QFrame::NoFrame);
  m_split->setCursor(Qt::SizeHorCursor);
  m_split->setGeometry(200, 8, 4, 433);
  m_pane = new WebBrowser(this);
  m_pane->setObjectName(QStringLiteral("wbInfo"));
  m_pane->setGeometry(199, 8, 301, 153);
  m_pane->setMouseSelectionAllowed(false);
  m_pane->setContextMenuPolicy(Qt::NoContextMenu);
  m_paneWidth = m_pane->width();
  m_paneHeight = m_pane->height();
  // The pane starts at 199, over the bar's first pixels: the bar lies on top, to be dragged.
  m_split->raise();
  m_timer1 = new QTimer(this);
  m_timer1->setObjectName(QStringLiteral("Timer1"));
  m_timer1->setInterval(500);
  // Comes after the controls, because the pane object receives their pointers in its constructor.
  m_info = new cInfoPane(this, this, m_tabs, m_tree, m_pane, this);
  connect(m_timer1, &QTimer::timeout, this, [] {
    // Animates the caption of the document window being built.
    IMainForm* main = gMainForm();
    QWidget* active = nullptr;
    if (main) {
      for (QWidget* w : cWindows::all()) {
        // Compares the exact class name, so a class derived from frmDocument would not match.
        if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("frmDocument"))
          continue;
        // Every child of the active main window counts as in the active window; only the
        // active child is the one being built.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // A document inside a work area is judged by that area's active child, a free-standing one
        // by the window activation.
        if (sub ? sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub : w->isActiveWindow())
          active = w;
      }
    }
    if (!active) return;
    QString t = active->windowTitle();
    // The dots run in a cycle of three ticks: "Law." becomes "Law..", then "Law...", and chopping
    // two characters leads back to "Law.".
    t = t.endsWith(QLatin1String("...")) ? t.chopped(2) : t + QLatin1Char('.');
    active->setWindowTitle(t);
  });
  // Keys reach the window before its controls.
  for (QWidget* w : {static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_tree),
                     static_cast<QWidget*>(m_pane), m_pane->viewport()})
    w->installEventFilter(this);
  m_split->installEventFilter(this);
  setInfoForm(this);
}

frmMain::~frmMain() {
  // Clears the registration only while it still points here, so another info window registered
  // since then keeps its place.
  if (gInfoForm() == this) setInfoForm(nullptr);
  // Detached before the base destructor deletes the child controls, the pane among them.
  if (m_customizer) m_customizer->setHostBrowser(nullptr);
}

QString frmMain::treeTag() const { return m_info->treeTag; }

bool frmMain::infoPageLoaded() const { return m_info->bInfoPageLoaded; }

// ---------------------------------------------------------------------------------- Start-up

void frmMain::loadSequence() {
  // A retry starts again from this line, so each step below has to bear being repeated.
  ++m_loadRuns;
  restoreSplitter();
  if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  setWindowTitle(setting(QStringLiteral("TXT_MAIN_TITLE")));
  m_info->treeTag = QStringLiteral("info");
  // Created by the first run only; a retry keeps the existing one and just applies the settings
  // again.
  if (!m_customizer) {
    m_customizer = new WBCustomizer(this);
    m_customizer->setHostBrowser(m_pane);
  }
  m_customizer->setContextMenusOn(false);
  m_customizer->SetAccelerator(70, 17, true);
  m_customizer->SetAccelerator(78, 17, false);
  m_customizer->SetAccelerator(79, 17, false);
  m_customizer->SetAccelerator(116, 0, false);

  const auto row =
      getOptions().DB().GetSingleRow(QStringLiteral("SELECT dv, vtd FROM dv ORDER BY vtd DESC"));
  letMessagesThrough();
  // The row's values are not used, only whether there is one. NoIssue makes Form_Load give up
  // without another try.
  if (!row) throw NoIssue();

  QPointer<frmMain> self(this);
  webGO(QStringLiteral("info.htm"), QString());
  // The page load runs events; if the window went away meanwhile, the start-up ends quietly and is
  // not counted as an error.
  if (!self) return;
  // Thrown as AppError so that Form_Load tries again and keeps the database's message for the
  // final report.
  if (!m_info->fillTabs()) throw AppError(getOptions().DB().LastDBError());
  letMessagesThrough();
  frmSplash::unloadSplash();
  letMessagesThrough();
  letMessagesThrough();
  if (!self) return;
  if (IMainForm* main = gMainForm()) main->AutomaticInternetUpdates();
  if (!self) return;
  // Inside a work area the surrounding sub-window has to be shown as well, otherwise this widget
  // stays invisible in a hidden frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->show();
  show();
  showReminder();
}

void frmMain::showReminder() {
  // Any stored text switches the reminder off; only an empty setting lets it through.
  if (!setting(QStringLiteral("ShowEvents")).isEmpty()) return;
  const QDate today = QDate::currentDate();
  const QString from = encodeDate(today.toString(QStringLiteral("yyyy-MM-dd")));
  // Both ends belong to the range, so it covers five days: on the 10th it runs from the 10th to
  // the 14th.
  const QString to = encodeDate(today.addDays(4).toString(QStringLiteral("yyyy-MM-dd")));
  const QVariant count =
      getOptions().DB().GetSingleValue(QStringLiteral("SELECT count(*) FROM tc WHERE  dt >='") +
                                           from + QStringLiteral("' AND dt <= '") + to +
                                           QStringLiteral("'  AND tp IN (1,4)  ORDER BY dt ASC"),
                                       QVariant());
  // A missing value is a failed query, not a count of zero. The exception passes through
  // loadSequence to Form_Load and causes a retry.
  if (!count.isValid() || count.toString().isEmpty()) throw AppError(QStringLiteral("tc"));
  if (count.toString().trimmed().toLongLong() == 0) return;
  IMainForm* main = gMainForm();
  QPointer<QWidget> w = main ? main->loadWindow(QStringLiteral("frmPripomniane")) : nullptr;
  auto* reminder = dynamic_cast<IReminderForm*>(w.data());
  if (!reminder) return;
  const bool calendar = reminder->showReminder();
  // The reminder may already have been destroyed while it was showing, hence the QPointer and this
  // test.
  if (w) w->deleteLater();
  if (!calendar) return;
  // Once the main window is up: a window shown in its hidden work area stays hidden.
  QTimer::singleShot(0, this, [] {
    IMainForm* m = gMainForm();
    QWidget* c = m ? m->loadWindow(QStringLiteral("frmCalendar")) : nullptr;
    if (!c) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget())) sub->show();
    c->show();
  });
}

void frmMain::Form_Load() {
  QPointer<frmMain> self(this);
  m_loadRuns = 0;
  QString lastError;
  // Retries go from 0 to 6, which makes seven runs at most; the error of the last one goes into
  // the message.
  for (int retries = 0;; ++retries) {
    try {
      loadSequence();
      return;
    } catch (const NoIssue&) {
      // No exception text belongs to this case, so the message ends after its fixed part.
      fatal(QString());
      return;
    } catch (const AppError& e) {
      lastError = e.message();
    } catch (const std::exception& e) {
      lastError = QString::fromUtf8(e.what());
    }
    if (!self) return;
    letMessagesThrough();
    if (!self) return;
    if (retries >= kMaxRetries) {
      fatal(lastError);
      return;
    }
  }
}

void frmMain::fatal(const QString& description) {
  showMsgBox(QStringLiteral("Проблем при стартирането на Маровинтра 6\r\n"
                            "Възможно е програмата да е била затворена неправилно. \r\n"
                            "Моля рестартирайте компютъра си.\r\nГрешка # 9\r\n") +
                 description,
             vbCritical, QStringLiteral("Критична грешка"));
  if (IMainForm* main = gMainForm()) {
    if (QWidget* w = main->window()) w->close();
  }
  // quit() only asks the event loop to end and then returns, which is why Form_Load returns right
  // after calling fatal().
  QCoreApplication::quit();
}

// ----------------------------------------------------------------------------------- Layout

void frmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmMain::Form_Resize() {
  const int W = width();
  const int H = height();
  // Agrees with applySplit, where the tree is 8 narrower than the bar's position: for a bar at 250
  // in a window 800 wide, 800 - 242 - 12 gives 546, the same as 800 - 254. Change the margins in
  // both places together. The lower bound of 1 covers windows smaller than the margins.
  m_pane->resize(qMax(1, W - m_tree->width() - 12), qMax(1, H - m_tabs->y() - 22));
  m_paneWidth = m_pane->width();
  m_paneHeight = m_pane->height();
  const int h = qint16(H - m_tabs->y() - 15);
  m_tabs->resize(m_tabs->width(), qMax(1, h));
  const int firstTab = m_tabs->count() > 0 ? m_tabs->tabRect(0).height() : 0;
  // With a height of 377 and tabs 25 high the tree gets 336. A height below 100 is treated as 100,
  // and without tabs nothing is taken off for them.
  m_tree->resize(m_tree->width(), qMax(1, qMax(h, 100) - firstTab - 16));
  // The strip starts at 0, so its width is also the place of the bar.
  m_split->move(m_tabs->width(), m_split->y());
  m_split->resize(m_split->width(), m_tabs->height());
}

void frmMain::applySplit(int left) {
  m_split->move(left, m_split->y());
  m_split->update();
  m_tabs->resize(qMax(1, left), m_tabs->height());
  m_tree->resize(qMax(1, left - 8), m_tree->height());
  m_pane->move(left + m_split->width(), m_pane->y());
  // Uses the pane's new x, so the move has to come first. With left at 250 and a bar of 4 the pane
  // starts at 254 and takes the rest of the window.
  m_pane->resize(qMax(1, width() - m_pane->x()), m_pane->height());
  m_paneWidth = m_pane->width();
  m_paneHeight = m_pane->height();
}

void frmMain::restoreSplitter() {
  const QString stored = setting(QStringLiteral("OPT_WinSplit")).trimmed();
  bool ok = false;
  const double value = stored.toDouble(&ok);
  // Only a stored number that is a usable position; anything else keeps the design's place.
  if (stored.isEmpty() || !ok || value < 0 || value > 100000) return;
  // Fractions are cut off, so "250.7" puts the bar at 250. The upper limit above keeps the number
  // within int.
  applySplit(int(value));
}

void frmMain::splitPress(int x) {
  // Measured from the bar's own left edge, as are the later move positions.
  m_splitStartX = x;
  m_splitDrag = true;
}

void frmMain::splitRelease() { m_splitDrag = false; }

void frmMain::splitMove(int x) {
  if (!m_splitDrag) return;
  const int L = m_split->x();
  const bool inRange = L >= kSplitMin && L <= kSplitMax;
  // The test looks at where the bar stands now, not where it would go. From outside 100 to 450
  // only a move back towards the range is accepted: at 460 the pointer has to be left of the
  // pressed point.
  if (!(inRange || (L < kSplitMin && x > m_splitStartX) || (L > kSplitMax && x < m_splitStartX)))
    return;
  // A bar at 200 pressed at 2 and dragged to 7 goes to 205. The pointer is then at 2 inside the
  // bar again, so the start value must stay unchanged during the drag.
  applySplit(L + (x - m_splitStartX));
  // Lets the moved controls repaint while the drag is still going on.
  letMessagesThrough();
}

// ------------------------------------------------------------------- Activation, keyboard

void frmMain::Form_Activate() {
  IMainForm* main = gMainForm();
  if (!main) return;
  main->setProfile(false);
  // The first activation passes false whatever the mouse and keys are doing; the test for the
  // user's action applies from the second one on.
  if (!m_activatedOnce) {
    main->setMainToBottom(false);
    m_activatedOnce = true;
    return;
  }
  // Only the user going back to this window uncovers it: a click on it or the window keys. The
  // work area also hands it the activation when another child closes, and the platform after
  // a click in the pane that opened a document: that minimises nothing.
  const bool byUser = QGuiApplication::mouseButtons() != Qt::NoButton ||
                      QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
  if (byUser) main->setMainToBottom(true);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_split) {
    // Only mouse events are mouse events: the bar gets paint and resize events too.
    const auto x = [event] { return int(static_cast<QMouseEvent*>(event)->position().x()); };
    // Qt sends the moves to the pressed bar until the button is released, so x may be negative or
    // beyond the bar's width.
    if (event->type() == QEvent::MouseButtonPress) splitPress(x());
    if (event->type() == QEvent::MouseMove) splitMove(x());
    if (event->type() == QEvent::MouseButtonRelease) splitRelease();
    // False lets the bar go on to handle its own events, painting included.
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Drops the keypad flag, so a digit from the keypad counts as an unmodified key.
    const Qt::KeyboardModifiers mods =
        ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plainKey = mods == Qt::NoModifier && ke->key() != Qt::Key_unknown;
    const bool typed = !ke->text().isEmpty() && ke->text().at(0).unicode() >= 32 &&
                       !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Navigation and function keys count as typed too, as the window sees its controls' keys.
    if (plainKey || typed) {
      // "a" arrives as 97, while F5 has no text and uses its Qt key number 0x01000034, which the
      // mask below cuts to 0x34 so that it fits 16 bits.
      const int code = typed ? ke->text().at(0).unicode() : ke->key();
      if (code >= 32) {
        getSearch(qint16(code & 0x7fff));
        // Swallows the key: the tree, the tabs and the page do not see it once the search window
        // has been asked for.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmMain::getSearch(qint16 nKey) {
  IMainForm* main = gMainForm();
  QWidget* search = main ? main->loadWindow(QStringLiteral("frmSearch")) : nullptr;
  if (!search) {
    notAvailable();
    return;
  }
  // nKey serves only as a flag here: any value but zero moves the cursor to the end.
  if (nKey != 0)
    if (auto* form = dynamic_cast<ISearchForm*>(search)) form->moveCursorToEnd();
  // In a work area the sub-window is the frame to show first; otherwise the search window is its
  // own frame.
  QWidget* frame = search;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(search->parentWidget())) frame = sub;
  frame->show();
  search->show();
  search->activateWindow();
  search->setFocus();
}

// ----------------------------------------------------------------------------------- Closing

void frmMain::QueryUnload() {
  // restoreSplitter reads this value back at the next start.
  getOptions().setDBProperty(QStringLiteral("OPT_WinSplit"), QString::number(m_split->x()));
  // With no tab selected the index is -1 and the stored default tab is left as it was.
  if (m_tabs->currentIndex() >= 0) {
    const QString tag = m_tabs->tabData(m_tabs->currentIndex()).toString();
    getOptions().setDBProperty(QStringLiteral("OPT_MAIN_DEFAULT_TAB"), tag);
  }
  letMessagesThrough();
}

void frmMain::closeEvent(QCloseEvent* event) {
  // A repeated close event is only accepted; settings are written by the first one.
  if (!m_closing) {
    m_closing = true;
    try {
      // An error while saving must not keep the window open, so it ends in the empty handler
      // below.
      QueryUnload();
    } catch (const std::exception&) {
    }
    if (m_customizer) m_customizer->setHostBrowser(nullptr);
  }
  event->accept();
}

// -------------------------------------------------------------------------------- The pane

void frmMain::webGO(const QString& sFile, const QString& sTag) {
  // The page load can destroy this window, so the layout is only redone if it still exists.
  QPointer<frmMain> self(this);
  m_info->webGO(sFile, sTag);
  if (self) Form_Resize();
}

// ------------------------------------------------------------------------ Opening documents

void frmMain::notAvailable() { showMsgBox(kNotAvailable, vbInformation, kProgramTitleMarker); }

qint16 frmMain::docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                            const QString& sKeyword, qint32 pId) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::docNavigate(lid, sTag, sType, hash, sKeyword, pId);
}

qint16 frmMain::openInWord(WebBrowser* wb) {
  cWordExport::Source source;
  // 0 means nothing was written, here because there is no browser or no document window around it.
  if (!wb || !cWordExport::sourceOf(wb, source)) return 0;
  QPointer<frmMain> self(this);
  setCursor(Qt::WaitCursor);
  const QString written = cWordExport().run(source);
  // run() lets events through, so the window can be gone by now and its cursor with it.
  if (self) unsetCursor();
  return written.isEmpty() ? 0 : 1;
}

QString frmMain::getOutOfDB(qint32 id) { return ::getOutOfDB(id); }

void frmMain::setTimer1(bool on) {
  if (on) {
    // start() on a running timer begins its interval anew.
    m_timer1->start();
  } else {
    m_timer1->stop();
  }
}

bool frmMain::timer1() const { return m_timer1->isActive(); }

void frmMain::wbInfo_BeforeNavigate2(WebBrowser* pDisp, const QString& URL, bool& Cancel) {
  // Assigned on every call, so whatever the caller had put into Cancel is overwritten.
  Cancel = m_info->routeLink(pDisp, URL);
}
