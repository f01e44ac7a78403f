// The main window (see frmMDIForm.h). The other subsystems' windows are reached by type name
// through cWindowTypes and through the small interfaces of core/widgets, so that this window
// depends on none of them.
#include "frmMDIForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindowStateChangeEvent>
#include <exception>

#include "CorePictures.h"
#include "IActivation.h"
#include "IDocVersionsCompForm.h"
#include "IDocumentForm.h"
#include "IFormLoad.h"
#include "IInfoForm.h"
#include "ILocalFind.h"
#include "IPersonalFolderForm.h"
#include "ISearchForm.h"
#include "IUpdateForm.h"
#include "IVersionWindowForm.h"
#include "IWatchListForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "WBCustomizer.h"
#include "WatchedChanges.h"
#include "WebBrowser.h"
#include "cDB.h"
#include "cDBMul.h"
#include "cMainToolbar.h"
#include "cMdiTiling.h"
#include "cMenuTable.h"
#include "cSingleInstance.h"
#include "cStoredPlace.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmAbout.h"
#include "frmSplash.h"
#include "modDateCode.h"
#include "modMain.h"
#include "modMessage.h"
#include "modRegistry.h"
#include "modWindowSystem.h"

// Runs the program's main window, from the check for an already running copy through to shutdown.
// The constructor builds the widgets; Form_Load must follow to claim the instance, open the
// databases, fill the toolbar and load the info window. Menu actions and most toolbar buttons lead
// to the mnu..._Click methods, which find or create a window by type name, register it in cWindows
// and show it. The info window is kept at the bottom of the QMdiArea and sized to fill it. Many
// steps let queued events run, so pointers to windows, this one included, are checked again
// afterwards.
const QColor frmMDIForm::kEventsWhite = QColor(0xff, 0xff, 0xff);
// White is the resting colour of the deadlines button; tmrEvents_Timer alternates between the two
// while a reminder is pending.
const QColor frmMDIForm::kEventsRed = QColor(0xff, 0x80, 0x80);

namespace {

// These names are compared with the class name in the Qt meta-object and also given to
// cWindowTypes, so renaming a window class means changing the string here too.
const QString kDocument = QStringLiteral("frmDocument");
// This type is the info window that fills the work area, not the main window, whose class is
// frmMDIForm.
const QString kInfo = QStringLiteral("frmMain");
const QString kSearch = QStringLiteral("frmSearch");
const QString kNotAvailable = QStringLiteral("Функцията все още не е налична.");
// The product's web site, stored in InternetPage when that setting is empty.
const QString kDefaultInternetPage = QStringLiteral("https://www.marovinta.bg/");
// Number of documents by which iNavPos moves for one page. cmdNav_Click and setNavigation share
// it, so that the buttons are enabled for exactly the pages a click can reach.
constexpr int kPageSize = 40;

// A null window gives an empty string, which equals none of the type names, so callers can compare
// without testing the pointer first.
QString typeOf(const QWidget* w) {
  return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

// The frame that carries a window's state: its sub-window in the work area, or itself.
QWidget* frameOf(QWidget* w) {
  if (!w) return nullptr;
  // QMdiSubWindow makes itself the parent of the widget it holds, so one look at the parent is
  // enough. Hiding or minimising the inner widget alone would leave an empty frame in the work
  // area.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
  return w;
}

// A null window counts as not minimised.
bool isMinimizedWin(QWidget* w) {
  QWidget* f = frameOf(w);
  return f && f->isMinimized();
}

void setMinimized(QWidget* w) {
  if (QWidget* f = frameOf(w)) f->showMinimized();
}

void setNormal(QWidget* w) {
  if (QWidget* f = frameOf(w)) f->showNormal();
}

QString setting(const QString& key) { return getOptions().DBProperty(key); }

// Handlers run inside this call may close or delete windows, even the main one. Code that goes on
// using a window after it keeps a QPointer and tests it.
void letMessagesThrough() { QCoreApplication::processEvents(); }

// The first character is dropped without being looked at: "V123" gives 123. A tag with no number
// after that character gives 0.
qint32 idOfTag(const QString& tag) { return tag.mid(1).toInt(); }

// Runs one step; an error in it is passed over.
template <class F>
void step(F&& f) {
  // Only exceptions derived from std::exception stop here. What follows the throwing line inside
  // the same step is skipped, so independent actions get a step each. A return inside the passed
  // lambda leaves the step, not the method around it.
  try {
    f();
  } catch (const std::exception&) {
  }
}

}  // namespace

// ---------------------------------------------------------------------------------- Initialize

frmMDIForm::frmMDIForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMDIForm"));
  // The main window is in the registry like the others, so loops over openWindows() meet it and
  // have to skip it themselves.
  cWindows::add(this);
  registerWBC();
  cboNoResize = false;
  static const char* monthKeys[] = {"TXT_JAN", "TXT_FEB", "TXT_MAR", "TXT_APR",
                                    "TXT_MY",  "TXT_JUN", "TXT_JUL", "TXT_AUG",
                                    "TXT_SEP", "TXT_OCT", "TXT_NOV", "TXT_DEC"};
  aMonths.clear();
  // The keys stand in calendar order because getRightDate takes the name at month - 1; month 5
  // reads aMonths[4].
  for (const char* key : monthKeys) aMonths.append(setting(QLatin1String(key)));
  // Monday comes first to match QDate::dayOfWeek, which counts from 1 for Monday; checkHolidays
  // subtracts 1 to get the index.
  daysOfWeek = {QStringLiteral("Понеделник"), QStringLiteral("Вторник"), QStringLiteral("Сряда"),
                QStringLiteral("Четвъртък"),  QStringLiteral("Петък"),   QStringLiteral("Събота"),
                QStringLiteral("Неделя")};
  // While this is false a click on the second status panel does nothing.
  bIsSetDate = false;
  realDate.clear();
  sDocDateWhere.clear();
  sLawDateWhere.clear();

  // Sizes and positions are written in twips, 1440 to the inch, and turned into pixels at run
  // time.
  resize(Twips::toPx(QSize(9975, 5985)));
  setMinimumSize(Twips::toPx(QSize(9000, 5000)));
  m_mdi = new QMdiArea(this);
  m_mdi->setObjectName(QStringLiteral("mdiArea"));
  m_mdi->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(m_mdi);
  // The info window fills the work area whenever its size changes, whichever comes first: the
  // first resize or the window manager's maximising.
  m_mdi->viewport()->installEventFilter(this);
  // Every window that has no picture of its own shows the program's.
  if (QApplication::windowIcon().isNull()) {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(CorePictures::logo(size));
    QApplication::setWindowIcon(icon);
  }
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMDIForm::onSubWindowActivated);
  buildMenus();
  m_toolbar = new QToolBar(QStringLiteral("Toolbar1"), this);
  m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(24, 24));
  m_toolbar->setFixedHeight(Twips::toPx(780));
  addToolBar(Qt::TopToolBarArea, m_toolbar);
  m_indicators = new QToolBar(QStringLiteral("Toolbar1Indicators"), this);
  m_indicators->setObjectName(QStringLiteral("Toolbar1Indicators"));
  m_indicators->setMovable(false);
  m_indicators->setFloatable(false);
  m_indicators->setFixedHeight(Twips::toPx(780));
  // A QMainWindow offers these actions in the context menu of its tool bars. Hiding them keeps the
  // user from switching either row off there.
  m_indicators->toggleViewAction()->setVisible(false);
  m_toolbar->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, m_indicators);
  m_indicators->installEventFilter(this);
  buildToolbarControls();
  buildStatusBar();
  m_tmrEvents = new QTimer(this);
  // The colour changes every 1.5 seconds, so a full cycle of white and red takes 3. The timer is
  // started in Form_Load, not here.
  m_tmrEvents->setInterval(1500);
  connect(m_tmrEvents, &QTimer::timeout, this, &frmMDIForm::tmrEvents_Timer);
  letMessagesThrough();
  letMessagesThrough();
}

frmMDIForm::~frmMDIForm() {
  // Form_Load sets the global pointer only after the instance check has passed, so a window that
  // ended earlier must leave it alone.
  if (gMainForm() == this) setMainForm(nullptr);
  // The sub-windows go first, while the frame they report to is still whole.
  for (QMdiSubWindow* sub : m_mdi->subWindowList()) delete sub;
  // Left to the base class destructor, the area would go after this class's members were already
  // destroyed, while its signals and events still lead to them.
  delete m_mdi;
}

// Turns the table of cMenuTable into actions and files them in m_items by menu name and index.
// Each action passes its table index to the click method of its menu, so the case numbers in those
// methods must agree with the table.
void frmMDIForm::buildMenus() {
  for (const MenuDef& def : cMenuTable::menus()) {
    QMenu* menu = menuBar()->addMenu(def.caption);
    menu->setObjectName(def.name);
    m_menus.insert(def.name, menu);
    for (const MenuItemDef& item : def.items) {
      // Separators are not entered in m_items, so menuItem returns null for them.
      if (item.caption == QLatin1String("-")) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(item.caption);
      a->setObjectName(QStringLiteral("%1_%2").arg(def.name).arg(item.index));
      a->setData(item.index);
      a->setCheckable(item.checkable);
      if (!item.shortcut.isEmpty()) a->setShortcut(item.shortcut);
      m_items[def.name].insert(item.index, a);
      // The lambda outlives the loop, so it captures copies of the name and the index instead of
      // references to the table entries.
      const QString name = def.name;
      const int index = item.index;
      connect(a, &QAction::triggered, this, [this, a, name, index] {
        // A ticked item's click member does the toggling itself.
        if (a->isCheckable()) a->setChecked(!a->isChecked());
        if (name == QLatin1String("mnuFile")) mnuFile_Click(index);
        if (name == QLatin1String("mnuDocument")) mnuDocument_Click(index);
        if (name == QLatin1String("mnuLinks")) mnuLinks_Click(index);
        if (name == QLatin1String("mnuExtras")) mnuExtras_Click(index);
        if (name == QLatin1String("mnuWindows")) mnuWindows_Click(index);
        if (name == QLatin1String("mnuPreferences")) mnuPreferences_Click(index);
        if (name == QLatin1String("mnuHelp")) mnuHelp_Click(index);
      });
    }
  }
  // The Preferences item 0 shows its check mark until start-up reads the setting.
  menuItem(QStringLiteral("mnuPreferences"), 0)->setChecked(true);
  // Both update commands stay disabled until Form_Load has the databases and the toolbar ready.
  menuItem(QStringLiteral("mnuFile"), 0)->setEnabled(false);
  menuItem(QStringLiteral("mnuFile"), 1)->setEnabled(false);
  // Nothing on this platform to run the reader's installer with.
  menuItem(QStringLiteral("mnuHelp"), 1)->setEnabled(false);
  QMenu* windows = m_menus.value(QStringLiteral("mnuWindows"));
  m_windowList = windows;
  // The list is rebuilt whenever the menu opens, so nothing has to follow windows that open, close
  // or change their title.
  connect(windows, &QMenu::aboutToShow, this, &frmMDIForm::refreshWindowList);
}

void frmMDIForm::refreshWindowList() {
  for (QAction* a : m_windowList->actions()) {
    // The property marks the entries added by an earlier run; the fixed items of the menu lack it
    // and stay.
    if (a->property("mrvWindowList").toBool()) {
      m_windowList->removeAction(a);
      a->deleteLater();
    }
  }
  const QList<QMdiSubWindow*> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
  bool first = true;
  int n = 0;
  for (QMdiSubWindow* sub : subs) {
    // Hidden or empty frames get no entry and use up no number, so the numbering has no gaps.
    if (sub->isHidden() || !sub->widget()) continue;
    if (first) {
      QAction* sep = m_windowList->addSeparator();
      sep->setProperty("mrvWindowList", true);
      first = false;
    }
    ++n;
    // The ampersand makes the first digit the access key. From the tenth window on that digit
    // repeats: "&10" answers to 1, as the first entry does.
    QAction* a =
        m_windowList->addAction(QStringLiteral("&%1 %2").arg(n).arg(sub->widget()->windowTitle()));
    a->setProperty("mrvWindowList", true);
    a->setCheckable(true);
    a->setChecked(sub == m_mdi->activeSubWindow());
    // The window may be gone by the time its entry is chosen; the pointer is then null and the
    // click does nothing.
    QPointer<QMdiSubWindow> target(sub);
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      m_mdi->setActiveSubWindow(target);
      // Choosing the info window here is going back to it.
      if (target == m_infoSub) setMainToBottom(true);
    });
  }
}

void frmMDIForm::buildToolbarControls() {
  // The indicators are placed by hand on the second tool bar, without actions or a layout, so
  // placeIndicators has to run after any change of size or visibility. All of them start hidden.
  m_frmHoliday = new QFrame(m_indicators);
  m_frmHoliday->setObjectName(QStringLiteral("frmHoliday"));
  m_frmHoliday->setFrameShape(QFrame::NoFrame);
  m_frmHoliday->setGeometry(Twips::toPx(QRect(1800, 60, 3300, 600)));
  m_lblHoliday = new QLabel(m_frmHoliday);
  m_lblHoliday->setObjectName(QStringLiteral("lblHoliday"));
  // The text comes from the database; as plain text, any markup in it is shown literally.
  m_lblHoliday->setTextFormat(Qt::PlainText);
  m_lblHoliday->setGeometry(Twips::toPx(QRect(30, 0, 2805, 495)));
  QFont bold = m_lblHoliday->font();
  bold.setBold(true);
  m_lblHoliday->setFont(bold);
  m_frmHoliday->hide();

  static const char* navCaptions[] = {"|<<<", "<<", ">>", ">>>|"};
  // The position in the array is the number cmdNav_Click receives: 0 first page, 1 previous, 2
  // next, 3 last.
  for (int i = 0; i < 4; ++i) {
    m_cmdNav[i] = new QPushButton(QLatin1String(navCaptions[i]), m_indicators);
    m_cmdNav[i]->setObjectName(QStringLiteral("cmdNav_%1").arg(i));
    m_cmdNav[i]->setFont(bold);
    m_cmdNav[i]->resize(Twips::toPx(QSize(620, 375)));
    // Without focus on click, the keyboard stays with the window the user was working in.
    m_cmdNav[i]->setFocusPolicy(Qt::NoFocus);
    m_cmdNav[i]->hide();
    connect(m_cmdNav[i], &QPushButton::clicked, this, [this, i] { cmdNav_Click(i); });
  }
  m_cmdEvents = new QPushButton(QStringLiteral("Срокове"), m_indicators);
  m_cmdEvents->setObjectName(QStringLiteral("cmdEvents"));
  m_cmdEvents->resize(Twips::toPx(QSize(915, 375)));
  m_cmdEvents->setFocusPolicy(Qt::NoFocus);
  m_cmdEvents->hide();
  setEventsColor(kEventsWhite);
  connect(m_cmdEvents, &QPushButton::clicked, this, &frmMDIForm::cmdEvents_Click);
}

void frmMDIForm::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("sb"));
  bar->setSizeGripEnabled(false);
  m_panel1 = new QLabel(bar);
  m_panel1->setObjectName(QStringLiteral("sbPanel1"));
  m_panel1->setFrameShape(QFrame::StyledPanel);
  m_panel1->setMinimumWidth(Twips::toPx(1500));
  m_panel2 = new QLabel(bar);
  m_panel2->setObjectName(QStringLiteral("sbPanel2"));
  m_panel2->setFrameShape(QFrame::StyledPanel);
  bar->addWidget(m_panel1);
  bar->addWidget(m_panel2, 1);
  // A QLabel has no click signal. The event filter turns a mouse release on either panel into
  // sb_PanelClick.
  m_panel1->installEventFilter(this);
  m_panel2->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------- Load

bool frmMDIForm::registerWBC() {
  // The customizer is our own class: creating one is all the check there is.
  try {
    WBCustomizer probe;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The query results are dropped: the point is to touch the tables before their first real use. It
// runs inside a step of Form_Load, so a failing query does not stop the start.
void frmMDIForm::warmUpCache() {
  cDBMul& db = *gDB;
  db.ExecQuery(QStringLiteral("SELECT * FROM dt LEFT JOIN dv ON dv.id = dt.lvi WHERE dt.tp=1 OR "
                              "dt.tp=2 AND lvi=dv.id LIMIT 500"),
               true, 0);
  QString last;
  for (int k = 1; k <= 5; ++k) {
    const QString v =
        db.GetSingleValue(QStringLiteral("SELECT lvi FROM dt WHERE dt.tp='1' AND tid='%1'").arg(k),
                          QString(), false, 0)
            .toString();
    bool ok = false;
    const qlonglong id = v.toLongLong(&ok);
    // Every turn overwrites this, so after the loop it holds the value found for k = 5. It is
    // empty if that turn found no number, even when earlier ones did.
    last = ok ? QString::number(id) : QString();
    if (!ok) continue;  // only a number goes into the statement
    // For k = 3 and id 70 this gives "SELECT * FROM de3 LEFT JOIN ds3 ON eid=de3.id WHERE dvi=70".
    // For k = 1 the join starts from ds1 instead.
    const QString sql =
        k == 1
            ? QStringLiteral("SELECT * FROM ds1 LEFT JOIN de1 ON eid=de1.id WHERE dvi=%1").arg(id)
            : QStringLiteral("SELECT * FROM de%1 LEFT JOIN ds%1 ON eid=de%1.id WHERE dvi=%2")
                  .arg(k)
                  .arg(id);
    db.ExecQuery(sql, false, qint16(k));
  }
  if (!last.isEmpty()) db.ExecQuery(QStringLiteral("SELECT * FROM el WHERE dti=") + last, false, 0);
  letMessagesThrough();
}

frmMDIForm::LoadResult frmMDIForm::Form_Load(cSingleInstance* guard) {
  // Steps below let events through, and those may delete this window. The pointer is tested before
  // members are used again.
  QPointer<frmMDIForm> self(this);
  // A copy that ends here has opened nothing: its close must not touch any other window.
  if (gMDIClosed) {
    // Setting this before close() makes closeEvent accept at once, without the question and
    // without Form_Unload, which would unload windows and raise gMDIClosed.
    m_unloadDone = true;
    close();
    return AlreadyClosed;
  }
  // A guard made here belongs to this window; one passed in is only stored.
  if (!guard) guard = new cSingleInstance(cSingleInstance::defaultName(), this);
  m_guard = guard;
  // A failed listen is taken to mean that another copy holds the name. That copy is asked to come
  // forward and this one ends.
  if (!m_guard->listen()) {
    ActivatePrevInstance();
    m_unloadDone = true;
    close();
    return SecondCopy;
  }
  connect(m_guard, &cSingleInstance::activateRequested, this, &frmMDIForm::comeForward);
  setMainForm(this);

  gDB = &getOptions().DB();
  gUserDB = getOptions().UserDB();
  if (!gDB || !gUserDB) {
    showMsgBox(QStringLiteral("Проблем при стартирането на Маровинтра 6"), vbCritical,
               QStringLiteral("Критична грешка 7"));
    // Unlike the two exits above, this close() leaves m_unloadDone false. The event is not
    // spontaneous, so no question is asked, but the whole of Form_Unload runs.
    close();
    return MissingDatabase;
  }
  if (!registerWBC()) {
    showMsgBox(QStringLiteral("Проблем при стартирането на Маровинтра 6"), vbCritical,
               QStringLiteral("Критична грешка 12"));
    close();
    return NoCustomizer;
  }
  step([&] { warmUpCache(); });
  // warmUpCache ends by letting events through, so the window may no longer exist.
  if (!self) return AlreadyClosed;

  const QDate today = QDate::currentDate();
  month = today.month();
  year = today.year();
  // This form is shown in the first status panel, so it has to be set before setMDITexts runs
  // below.
  realDate = today.toString(QStringLiteral("yyyy.MM.dd"));
  todDate = today.toString(QStringLiteral("yyyy-MM-dd"));

  m_toolbar->hide();
  step([&] { setMDITexts(); });
  // The buttons must exist before setProfile, because setButtonPicture passes over keys that are
  // not yet in m_buttons.
  step([&] { fillToolbar(); });
  step([&] { setProfile(false); });
  step([&] { setSluchaj(false); });
  m_toolbar->show();

  step([&] {
    // The deadlines button appears whenever deadlines lie ahead, but it blinks only if the
    // calendar has not been opened today. mnuExtras_Click stores the day of the last opening under
    // OPT_TMR_CHECK.
    if (checkEvents(-1, -1)) {
      m_cmdEvents->show();
      placeIndicators();
      if (setting(QStringLiteral("OPT_TMR_CHECK")) != today.toString(QStringLiteral("yyyyMMdd")))
        m_tmrEvents->start();
    }
  });
  step([&] {
    menuItem(QStringLiteral("mnuFile"), 0)->setEnabled(true);
    menuItem(QStringLiteral("mnuFile"), 1)->setEnabled(true);
    // These two settings are kept inverted: empty or blanks means shown, so the item is ticked;
    // any other text means switched off. mnuPreferences_Click writes them the same way.
    auto blank = [](const QString& v) { return QString(v).remove(QLatin1Char(' ')).isEmpty(); };
    menuItem(QStringLiteral("mnuPreferences"), 2)->setChecked(blank(setting("ShowEvents")));
    menuItem(QStringLiteral("mnuPreferences"), 3)->setChecked(blank(setting("ShowHolidays")));
    m_buttons.value(QStringLiteral("Favorites"))->setIcon(picture(QStringLiteral("Favorites")));
  });
  // Comes after the check marks are set, because setHolidayLabel reads item 3 to decide whether to
  // show anything.
  step([&] { setHolidayLabel(); });
  setWindowTitle(setting(QStringLiteral("TXT_NAME")));
  step([&] {
    if (gFontDialog) gFontDialog->SetToForm(this, QStringLiteral("VUdiv"), true);
  });
  setWindowState(windowState() | Qt::WindowMaximized);
  step([&] { mnuWindows_Click(1); });
  letMessagesThrough();
  if (!self || gMDIClosed) return AlreadyClosed;
  gLastFindText.clear();

  // The info window's load may end in the modal reminder of deadlines: the user sees the
  // program's window first, with the reminder over it.
  showMaximized();
  letMessagesThrough();
  if (!self || gMDIClosed) return AlreadyClosed;
  step([&] { loadInfoWindow(); });
  // From here on an early end is reported as InfoFailed, so the caller can tell it from a window
  // closed before the info window was tried.
  if (!self || gMDIClosed) return InfoFailed;
  showMaximized();
  letMessagesThrough();
  if (!self || gMDIClosed) return InfoFailed;
  frmSplash::unloadSplash();
  letMessagesThrough();
  if (!self || gMDIClosed) return InfoFailed;
  setMousePointer(0);
  return Loaded;
}

void frmMDIForm::loadInfoWindow() {
  if (m_info) {
    if (m_infoSub) m_infoSub->raise();
    return;
  }
  QWidget* info = cWindowTypes::create(kInfo);
  if (!info) return;
  // The window and its frame are stored before its Form_Load is called, so the resize and stacking
  // handlers already know it while that load runs.
  m_info = info;
  cWindows::add(info);
  // Without a title bar the user has nothing to drag or close the info window by.
  QMdiSubWindow* sub = m_mdi->addSubWindow(info, Qt::FramelessWindowHint);
  m_infoSub = sub;
  // Whatever raises it (an activation, a click, arranging), it goes back behind the others.
  sub->installEventFilter(this);
  sub->setGeometry(m_mdi->viewport()->rect());
  // Its Load shows it and ends start-up (splash, update check, reminder).
  if (auto* load = dynamic_cast<IFormLoad*>(info)) load->Form_Load();
  if (m_infoSub) m_infoSub->raise();
}

void frmMDIForm::sizeInfoWindow() {
  if (!m_infoSub) return;
  const QRect all = m_mdi->viewport()->rect();
  // A minimised or maximised frame has its geometry set by its state, so it goes back to normal
  // before the rectangle is applied.
  if (m_infoSub->isMinimized() || m_infoSub->isMaximized()) m_infoSub->showNormal();
  if (m_infoSub->geometry() != all) m_infoSub->setGeometry(all);
}

void frmMDIForm::keepInfoBehind() {
  if (!m_infoSub) return;
  const QList<QMdiSubWindow*> order = m_mdi->subWindowList(QMdiArea::StackingOrder);
  // StackingOrder lists the lowest window first. The test also ends the recursion: lower() raises
  // a ZOrderChange event, which leads back here through eventFilter, and the second time the info
  // window is already first.
  if (!order.isEmpty() && order.first() != m_infoSub) m_infoSub->lower();
}

// An empty or non-numeric setting converts to 0 and counts as off. When the setting is on, the
// update window runs straight away, inside this call.
void frmMDIForm::AutomaticInternetUpdates() {
  QAction* item = menuItem(QStringLiteral("mnuPreferences"), 0);
  const bool on = setting(QStringLiteral("AutomaticUpdates")).trimmed().toDouble() != 0;
  item->setProperty("Tag", on ? QStringLiteral("True") : QStringLiteral("False"));
  item->setChecked(item->property("Tag").toString() == QLatin1String("True"));
  if (item->isChecked()) InternetUpdates();
}

void frmMDIForm::ActivatePrevInstance() {
  if (m_guard) m_guard->activateOther();
}

// Answers the signal a second copy sends when it finds this one running. raise() only changes the
// stacking; activateWindow() is what asks for the keyboard focus.
void frmMDIForm::comeForward() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// -------------------------------------------------------------------------- Resize and closing

void frmMDIForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void frmMDIForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Only going minimised or maximised hides the tools: the window manager also resizes a
  // window that stays maximised, and a tool shown meanwhile (the calendar at start) stays.
  const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  if ((isMinimized() && !(old & Qt::WindowMinimized)) ||
      (isMaximized() && !(old & Qt::WindowMaximized)))
    hideTools();
  Form_Resize();
}

// The windows are hidden, not unloaded, so showTool finds the same ones again with their contents.
// Documents, the info window and the main window are left alone.
void frmMDIForm::hideTools() {
  for (QWidget* w : openWindows()) {
    const QString t = typeOf(w);
    if (t == kDocument || w == this || t == kInfo) continue;
    if (t == kSearch)
      if (auto* search = dynamic_cast<ISearchForm*>(w)) search->setGoClose(true);
    if (QWidget* f = frameOf(w)) f->hide();
  }
}

void frmMDIForm::Form_Resize() {
  sizeInfoWindow();
  placeIndicators();
}

void frmMDIForm::placeIndicators() {
  // Places counted from the window's right edge, in the part of the row that ends there.
  const int widthTw = Twips::fromPx(width());
  // Shifts a position counted in the window to one counted in the indicator row, whose right edge
  // is the window's. With a window of 1200 pixels and a row of 400 the shift is -800, so 1100
  // becomes 300.
  const int toBar = m_indicators->width() - width();
  const int eventsW = Twips::fromPx(m_cmdEvents->width());
  m_cmdEvents->move(Twips::toPx(widthTw - eventsW - 160) + toBar, Twips::toPx(55));
  // Distances in pixels from the deadlines button, 46 apart, with the first-page button furthest
  // to the left.
  static const int offsets[] = {181, 135, 89, 43};
  for (int i = 0; i < 4; ++i) {
    m_cmdNav[i]->move(Twips::toPx(widthTw - eventsW - 380 - Twips::kPerPixel * offsets[i]) + toBar,
                      Twips::toPx(55));
  }
  // The holiday frame hangs on the left edge of the first page button, so the buttons must be
  // placed before it.
  const int navLeft = Twips::fromPx(m_cmdNav[0]->x() - toBar);
  m_frmHoliday->move(Twips::toPx(navLeft - Twips::fromPx(m_frmHoliday->width()) - 40) + toBar,
                     m_frmHoliday->y());
  m_lblHoliday->move(Twips::toPx(30), m_lblHoliday->y());
  // The part is as wide as its leftmost shown indicator needs; the buttons take the rest.
  int room = 0;
  // One page button is enough here: setNavigation shows and hides all four together and this one
  // is the leftmost.
  for (QWidget* w : {static_cast<QWidget*>(m_frmHoliday), static_cast<QWidget*>(m_cmdNav[0]),
                     static_cast<QWidget*>(m_cmdEvents)}) {
    // isHidden reports an explicit hide. isVisible would also be false while the main window
    // itself is not yet shown, and no room would be kept.
    if (!w->isHidden()) room = qMax(room, m_indicators->width() - w->x());
  }
  // A new width resizes the row and brings control back here. The distance of each indicator from
  // the right edge does not depend on the row's width, so the second pass finds the same room and
  // the cycle ends.
  if (m_indicators->minimumWidth() != room) m_indicators->setMinimumWidth(room);
}

// Returns true when closing must be called off. Mode 0 is the user's own request and asks the
// question; other modes close without asking. If showing the question fails, cancel stays false
// and closing goes on.
bool frmMDIForm::QueryUnload(int unloadMode) {
  if (unloadMode != 0) return false;
  bool cancel = false;
  step([&] {
    const int answer =
        showMsgBox(setting(QStringLiteral("TXT_MDI_RUSUREQUIT")), vbYesNo, QStringLiteral("Изход"));
    cancel = answer == vbNo;
  });
  if (!cancel) {
    if (ISearchForm* search = openSearchForm()) search->setGoClose(true);
  }
  return cancel;
}

void frmMDIForm::closeEvent(QCloseEvent* event) {
  if (m_unloadDone) {
    event->accept();
    return;
  }
  // A spontaneous event comes from the window system, such as a click on the close button, and
  // leads to the question. A close() called by the program does not.
  if (QueryUnload(event->spontaneous() ? 0 : 1)) {
    event->ignore();
    return;
  }
  event->accept();
  Form_Unload();
}

void frmMDIForm::Form_Unload() {
  if (m_unloadDone) return;
  // Raised before anything else, because events let through below can bring another close while
  // this one is still running.
  m_unloadDone = true;
  QPointer<frmMDIForm> self(this);
  // Form_Load may be waiting further up the call stack; it tests this flag after letting events
  // through and stops.
  gMDIClosed = true;
  m_tmrEvents->stop();
  letMessagesThrough();
  step([&] {
    // The search window is taken separately because closeAllWindows passes over it.
    if (QWidget* search = cWindows::find(kSearch)) {
      if (auto* form = dynamic_cast<ISearchForm*>(search)) form->setGoClose(true);
      unloadWindow(search);
    }
  });
  letMessagesThrough();
  frmSplash::unloadSplash();
  letMessagesThrough();
  step([&] { closeAllWindows(); });
  letMessagesThrough();
  // A second round for what closeAllWindows leaves: the info window, which it skips, and windows
  // still open after it.
  for (QWidget* w : openWindows()) {
    if (w != this) step([&] { unloadWindow(w); });
  }
  letMessagesThrough();
  gFontDialog.reset();
  letMessagesThrough();
  letMessagesThrough();
  if (gMainForm() == this) setMainForm(nullptr);
  if (self) emit unloaded();
}

void frmMDIForm::quit() {
  m_unloadDone = false;
  if (!QueryUnload(0)) {
    // Form_Unload sets m_unloadDone, so the close() after it is accepted without asking the user a
    // second time.
    Form_Unload();
    close();
    QCoreApplication::quit();
  }
}

void frmMDIForm::sb_PanelClick(int panel) {
  if (panel == 2 && bIsSetDate) showTool(QStringLiteral("frmVremeviProzorec"));
}

bool frmMDIForm::eventFilter(QObject* watched, QEvent* event) {
  // One filter serves the work area, the indicator row, the info window's frame and the two status
  // labels. It reacts to events without swallowing them; they all go on to the base class.
  if (event->type() == QEvent::Resize && m_mdi && watched == m_mdi->viewport()) sizeInfoWindow();
  if (event->type() == QEvent::Resize && watched == m_indicators) placeIndicators();
  if (event->type() == QEvent::ZOrderChange && m_infoSub && watched == m_infoSub) keepInfoBehind();
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == m_panel1) sb_PanelClick(1);
    if (watched == m_panel2) sb_PanelClick(2);
  }
  return QMainWindow::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------- Past-date state

QString frmMDIForm::getRightDate(QString& sDate, const QString& /*sFormat*/) {
  // The caller's string is trimmed in place, as the parameter is a reference.
  sDate = sDate.trimmed();
  // The shortest date with a four-digit year, such as 1.1.2024, has 8 characters; anything shorter
  // gives an empty result.
  if (sDate.size() <= 7) return QString();
  // Splits at the first two separators at most and leaves the rest in the third part: "17.05.2024
  // x" gives "17", "05" and "2024 x".
  auto split3 = [](const QString& s, QChar sep) {
    QStringList parts;
    const int a = s.indexOf(sep);
    if (a < 0) return QStringList{s};
    const int b = s.indexOf(sep, a + 1);
    parts << s.left(a);
    if (b < 0) {
      parts << s.mid(a + 1);
    } else {
      parts << s.mid(a + 1, b - a - 1) << s.mid(b + 1);
    }
    return parts;
  };
  bool dashes = true;
  QStringList parts = split3(sDate, QLatin1Char('-'));
  if (parts.size() == 1) {
    parts = split3(sDate, QLatin1Char('.'));
    dashes = false;
  }
  // One part, or two (no caller passes those): nothing to show.
  if (parts.size() < 3) return QString();
  bool ok = false;
  const int m = parts[1].trimmed().toInt(&ok);
  // A month that is no number or lies outside the list leaves the name empty; the day and the year
  // are still returned.
  const QString name = ok && m >= 1 && m <= aMonths.size() ? aMonths[m - 1] : QString();
  // With dashes the year comes first, with dots the day. Both 2024-05-17 and 17.05.2024 become
  // "17", the fifth month name and "2024".
  const QString day = dashes ? parts[2] : parts[0];
  // Cutting at four characters drops whatever follows the year in the dotted form.
  const QString yearText = (dashes ? parts[0] : parts[2]).left(4);
  return day + QLatin1Char(' ') + name + QLatin1Char(' ') + yearText;
}

// ------------------------------------------------------------------------ Deadlines, holidays

bool frmMDIForm::checkEvents(int /*iYear*/, int /*iMonth*/) {
  const QDate today = QDate::currentDate();
  const QString from = encodeDate(today.toString(QStringLiteral("yyyy-MM-dd")));
  // Both ends count, so the search covers eight days: from 28 May it reaches 4 June. The dates are
  // compared as encoded text, so encodeDate has to keep their order.
  const QString to = encodeDate(today.addDays(7).toString(QStringLiteral("yyyy-MM-dd")));
  const auto rs = getOptions().DB().ExecQuery(
      QStringLiteral("SELECT dt FROM tc WHERE dt>='%1' AND dt <='%2' AND tp<>5 ORDER BY dt ASC")
          .arg(from, to),
      true, 0);
  return rs && rs->Rows().Count() > 0;
}

QString frmMDIForm::checkHolidays(int /*iYear*/, int /*iMonth*/) {
  // The same code serves as lower and upper bound, so only today's entry can match. Type 5 is the
  // one checkEvents leaves out.
  const QString code = encodeDate(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  const auto rs = getOptions().DB().ExecQuery(
      QStringLiteral("SELECT dt,nt FROM tc WHERE dt>='%1' AND dt <='%1' AND tp=5 ORDER BY dt ASC "
                     "LIMIT 1")
          .arg(code),
      true, 0);
  if (!rs || rs->Rows().Count() == 0) return QString();
  // Rows and columns are counted from 1: column 1 is dt, column 2 is nt.
  const cDBRow& row = rs->Rows().Item(1);
  const QDate d =
      QDate::fromString(decodeDate(row.Items().Item(1).Value().toString()), Qt::ISODate);
  if (!d.isValid()) return QString();
  const QString text =
      QLocale(QLocale::Bulgarian, QLocale::Bulgaria).toString(d, QStringLiteral("dd MMMM yyyy")) +
      QStringLiteral("\r\n") + row.Items().Item(2).Value().toString();
  // For 17 May 2024, a Friday, dayOfWeek is 5 and index 4 is taken. The note follows the date on a
  // second line.
  return daysOfWeek.value(d.dayOfWeek() - 1) + QLatin1Char(' ') + text;
}

void frmMDIForm::setHolidayLabel() {
  if (menuItem(QStringLiteral("mnuPreferences"), 3)->isChecked()) {
    m_frmHoliday->move(m_cmdEvents->x() - m_frmHoliday->width() - Twips::toPx(40),
                       m_frmHoliday->y());
    m_lblHoliday->move(Twips::toPx(30), m_lblHoliday->y());
    // The label keeps a margin of 30 twips on both sides, hence 60 less than the frame.
    m_lblHoliday->resize(m_frmHoliday->width() - Twips::toPx(60), m_lblHoliday->height());
    const QString text = checkHolidays(-1, -1);
    if (text.isEmpty()) return;
    m_lblHoliday->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_lblHoliday->show();
    m_frmHoliday->show();
    m_frmHoliday->raise();
  } else {
    m_lblHoliday->hide();
    m_frmHoliday->hide();
  }
  // Left of the page buttons, as every resize places it, with its room on the row.
  placeIndicators();
}

QColor frmMDIForm::eventsColor() const { return m_eventsColor; }

void frmMDIForm::setEventsColor(const QColor& color) {
  // The colour is kept in a member because the timer has to know the current one, and the button
  // holds it only as style sheet text.
  m_eventsColor = color;
  m_cmdEvents->setStyleSheet(
      QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
          .arg(color.name()));
}

void frmMDIForm::tmrEvents_Timer() {
  setEventsColor(m_eventsColor == kEventsWhite ? kEventsRed : kEventsWhite);
}

// Takes the same path as the Calendar button of the toolbar, so the blinking stops here too.
void frmMDIForm::cmdEvents_Click() { mnuExtras_Click(9); }

// ------------------------------------------------------------------------- Page buttons

void frmMDIForm::setNavigation(bool bShow) {
  for (QPushButton* b : m_cmdNav) {
    b->setVisible(bShow);
    if (bShow) b->raise();
  }
  // The room for the indicators depends on which are shown, so it is worked out again on hiding as
  // well.
  placeIndicators();
  if (!bShow) return;
  IInfoForm* info = gInfoForm();
  // Without an info window both values are 0 and all four buttons come out disabled.
  const qint32 pos = info ? info->iNavPos : 0;
  const qint32 count = info ? info->iCount : 0;
  m_cmdNav[0]->setEnabled(pos != 0);
  m_cmdNav[1]->setEnabled(pos != 0);
  // With 100 documents this holds at positions 0 and 40 but not at 80, the last page. With exactly
  // 80 it already fails at 40, so no empty page can be reached.
  m_cmdNav[2]->setEnabled(pos + kPageSize < count);
  m_cmdNav[3]->setEnabled(pos + kPageSize < count);
}

void frmMDIForm::cmdNav_Click(int index) {
  IInfoForm* info = gInfoForm();
  if (!info || index < 0 || index > 3) return;
  switch (index) {
    case 0:
      info->iNavPos = 0;
      break;
    case 1:
      info->iNavPos = qMax(0, info->iNavPos - kPageSize);
      break;
    case 2:
      info->iNavPos += kPageSize;
      break;
    case 3: {
      // 95 documents give 95 - 15 = 80, the start of the last, partly filled page. With 80 the
      // result equals the count and would be an empty page, so one page less, 40, is taken.
      const qint32 last = info->iCount - info->iCount % kPageSize;
      info->iNavPos = last == info->iCount ? info->iCount - kPageSize : last;
      // A category without documents has no last page before the first.
      if (info->iNavPos < 0) info->iNavPos = 0;
      break;
    }
  }
  // The new position is stored before the list page is loaded again; without this call the click
  // would change nothing on screen.
  info->webGO(QStringLiteral("blanklist.htm"), QString());
}

// ------------------------------------------------------------------- Command availability

QAction* frmMDIForm::menuItem(const QString& menu, int index) const {
  // An unknown name or index gives null. Most callers use the result untested, so an item they
  // name must stay in the table of cMenuTable.
  return m_items.value(menu).value(index);
}

QString frmMDIForm::buttonPicture(const QString& key) const {
  QAction* a = m_buttons.value(key);
  return a ? a->property("pictureKey").toString() : QString();
}

// An unavailable button changes only its picture; the action itself stays enabled and clicks still
// arrive. Toolbar1_ButtonClick rejects them by the "Gray" ending stored here.
void frmMDIForm::setButtonPicture(const QString& key, bool available) {
  QAction* a = m_buttons.value(key);
  if (!a) return;
  const QString pic = available ? key : key + QStringLiteral("Gray");
  a->setProperty("pictureKey", pic);
  a->setIcon(picture(pic));
}

void frmMDIForm::setProfile(bool bDocumentActive) {
  // The flags come from the current child of the work area: a window of its own that opened a
  // document (the new documents list) stays the program's active window meanwhile.
  QMdiSubWindow* activeSub = m_mdi->currentSubWindow();
  QWidget* active = activeSub && isOpen(activeSub->widget()) ? activeSub->widget() : activeForm();
  // A minimised window counts as no active document, whatever the caller passed.
  if (active && isMinimizedWin(active)) bDocumentActive = false;
  const bool version =
      active && cWindows::tag(active).startsWith(QLatin1Char('V')) && typeOf(active) != kInfo;
  // Comparing and following links needs an active document whose tag also starts with V; the other
  // document commands need only the first.
  const bool links = bDocumentActive && version;
  const QString file = QStringLiteral("mnuFile");
  const QString doc = QStringLiteral("mnuDocument");
  for (int i : {9, 8, 4, 5, 7}) menuItem(file, i)->setEnabled(bDocumentActive);
  for (int i : {1, 9, 5, 4, 6, 7}) menuItem(doc, i)->setEnabled(bDocumentActive);
  menuItem(QStringLiteral("mnuWindows"), 4)->setEnabled(bDocumentActive);
  for (int i : {3, 1, 2, 0}) menuItem(QStringLiteral("mnuLinks"), i)->setEnabled(links);
  setButtonPicture(QStringLiteral("Save"), bDocumentActive);
  setButtonPicture(QStringLiteral("Print"), bDocumentActive);
  setButtonPicture(QStringLiteral("Compare"), links);
  setButtonPicture(QStringLiteral("LocalSearch"), bDocumentActive);
  setButtonPicture(QStringLiteral("PrepratkiDO"), links);
  setButtonPicture(QStringLiteral("PrepratkiOT"), links);
  setButtonPicture(QStringLiteral("OpenInWord"), bDocumentActive);
  setButtonPicture(QStringLiteral("PrintPreview"), bDocumentActive);
}

void frmMDIForm::setSluchaj(bool bToSet) {
  // True switches both items on outright. False does not mean off: the open windows are searched,
  // and one document among them keeps the items enabled.
  bool on = bToSet;
  if (!on) {
    for (QWidget* w : openWindows()) {
      if (typeOf(w) == kDocument) {
        on = true;
        break;
      }
    }
  }
  menuItem(QStringLiteral("mnuExtras"), 5)->setEnabled(on);
  menuItem(QStringLiteral("mnuWindows"), 3)->setEnabled(on);
}

void frmMDIForm::setMDITexts() {
  m_panel2->setText(setting(QStringLiteral("TXT_MDI_STATUSBAR_TITLE")));
  m_panel1->setText(realDate);
}

QStatusBar* frmMDIForm::sb() { return statusBar(); }

QLabel* frmMDIForm::sbPanel(int panel) {
  return panel == 1 ? m_panel1 : panel == 2 ? m_panel2 : nullptr;
}

void frmMDIForm::setMousePointer(int pointer) {
  // Qt stacks override cursors, so m_busy makes sure one is pushed and one popped. Calls do not
  // nest: when the toolbar opens frmDVView, mnuExtras_Click already ends the wait cursor and the
  // later call with 0 has no effect.
  if (pointer == 11 && !m_busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
  } else if (pointer != 11 && m_busy) {
    QApplication::restoreOverrideCursor();
    m_busy = false;
  }
}

QIcon frmMDIForm::picture(const QString& key) { return cMainToolbar::picture(key); }

// ------------------------------------------------------------------------------------ Toolbar

void frmMDIForm::fillToolbar() {
  m_toolbar->clear();
  // Emptied along with the bar, so that no key leads to a button of an earlier fill.
  m_buttons.clear();
  for (const ToolbarButtonDef& def : cMainToolbar::buttons()) {
    if (def.key.isEmpty()) {
      m_toolbar->addSeparator();
      continue;
    }
    QAction* a = m_toolbar->addAction(picture(def.key), QString());
    a->setObjectName(QStringLiteral("Toolbar1_") + def.key);
    a->setProperty("key", def.key);
    a->setProperty("pictureKey", def.key);
    a->setToolTip(def.tooltip);
    // A screen reader names the button by what its tooltip says.
    if (QWidget* button = m_toolbar->widgetForAction(a)) button->setAccessibleName(def.tooltip);
    const QString key = def.key;
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    m_buttons.insert(def.key, a);
  }
  m_frmHoliday->raise();
  m_cmdEvents->raise();
  for (QPushButton* b : m_cmdNav) b->raise();
}

void frmMDIForm::Toolbar1_ButtonClick(const QString& key) {
  if (buttonPicture(key).endsWith(QLatin1String("Gray"))) return;
  setMousePointer(11);
  // The step takes up an error in the command, so the wait cursor is still removed below.
  step([&] {
    if (key == QLatin1String("InetPage")) {
      mnuFile_Click(2);
    } else if (key == QLatin1String("Save") || key == QLatin1String("Print")) {
      if (auto* doc = dynamic_cast<IDocumentForm*>(activeDocument())) {
        // The same numbers mnuFile_Click sends for its items 4 and 9: 1 for Save, 4 for Print.
        qint16 index = key == QLatin1String("Save") ? 1 : 4;
        doc->HTMLMenu_Click(index);
      }
    } else if (key == QLatin1String("OpenInWord")) {
      mnuFile_Click(5);
    } else if (key == QLatin1String("PrintPreview")) {
      mnuFile_Click(8);
    } else if (key == QLatin1String("GlobalSearch")) {
      mnuDocument_Click(0);
    } else if (key == QLatin1String("LocalSearch")) {
      mnuDocument_Click(1);
    } else if (key == QLatin1String("Abrev")) {
      mnuDocument_Click(2);
    } else if (key == QLatin1String("SydebniResh")) {
      mnuExtras_Click(15);
    } else if (key == QLatin1String("Compare")) {
      mnuLinks_Click(0);
    } else if (key == QLatin1String("PrepratkiDO")) {
      mnuLinks_Click(1);
    } else if (key == QLatin1String("PrepratkiOT")) {
      mnuLinks_Click(2);
    } else if (key == QLatin1String("Favorites")) {
      showTool(QStringLiteral("frmLichnaPapka"));
    } else if (key == QLatin1String("DVView")) {
      mnuExtras_Click(2);
    } else if (key == QLatin1String("Calendar")) {
      mnuExtras_Click(9);
    } else if (key == QLatin1String("Rechnik")) {
      mnuExtras_Click(11);
    } else if (key == QLatin1String("Calculatori")) {
      mnuExtras_Click(13);
    }
  });
  setMousePointer(0);
}

// ---------------------------------------------------------------------------- Window helpers

void frmMDIForm::notAvailable() { showMsgBox(kNotAvailable, vbInformation, kProgramTitleMarker); }

// A window marked as unloaded may exist until Qt deletes it; it counts as closed all the same.
bool frmMDIForm::isOpen(QWidget* w) const { return w && !cWindows::isUnloaded(w); }

QList<QWidget*> frmMDIForm::openWindows() const {
  // The result is a separate list, so callers can unload windows while looping over it. Hidden and
  // minimised windows are included, since only unloaded ones are left out.
  QList<QWidget*> out;
  for (QWidget* w : cWindows::all()) {
    if (isOpen(w)) out.append(w);
  }
  return out;
}

QWidget* frmMDIForm::activeForm() const {
  QWidget* top = QApplication::activeWindow();
  // A registered window standing outside the work area comes before the active child. An active
  // window that is not registered is ignored and the child is returned instead.
  if (top && top != this && isOpen(top) && cWindows::all().contains(top)) return top;
  QMdiSubWindow* sub = m_mdi->activeSubWindow();
  if (sub && isOpen(sub->widget())) return sub->widget();
  return nullptr;
}

QWidget* frmMDIForm::activeDocument() const {
  QWidget* w = activeForm();
  return typeOf(w) == kDocument ? w : nullptr;
}

QMdiSubWindow* frmMDIForm::addChild(QWidget* window) {
  if (!window) return nullptr;
  // A window that already has a frame gets it back, so calling this again does no harm.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
  // A window placed by hand has no layout to ask for a size: the frame takes the size the
  // window was designed at, as far as the work area has room.
  const QSize designed = window->size();
  const bool placed = !window->layout();
  // A window given its designed place keeps it; the others go where the area puts them.
  const bool moved = window->testAttribute(Qt::WA_Moved);
  const QPoint designedAt = window->pos();
  QMdiSubWindow* sub = m_mdi->addSubWindow(window);
  if (placed && !designed.isEmpty()) {
    // The style may set the frame's margins only when it polishes the widget, and they are read on
    // the next line.
    sub->ensurePolished();
    const QMargins frame = sub->contentsMargins();
    const QSize room = m_mdi->viewport()->size();
    // A design of 600 by 400 with side and bottom margins of 4 and a top margin of 24 gives a
    // frame of 608 by 428, cut to the work area if that is smaller.
    sub->resize(designed.grownBy(frame).boundedTo(room));
  }
  if (moved) sub->move(designedAt);
  // The area placed the frame at its first, smaller size: the grown frame stays inside.
  cStoredPlace::keepOnScreen(sub);
  return sub;
}

// Keeps one open window per type: an existing one is returned before a new one is made. The window
// is registered but not shown; null means the type could not be created.
QWidget* frmMDIForm::loadWindow(const QString& typeName) {
  for (QWidget* w : openWindows()) {
    if (typeOf(w) == typeName) return w;
  }
  QWidget* w = cWindowTypes::create(typeName);
  if (!w) return nullptr;
  cWindows::add(w);
  // Plain windows live in the work area; dialogs and tool windows stay on their own.
  const Qt::WindowType kind = w->windowType();
  if (kind == Qt::Widget || kind == Qt::Window) addChild(w);
  return w;
}

void frmMDIForm::showWindow(QWidget* w, bool focus) {
  if (!w) return;
  QWidget* f = frameOf(w);
  if (f->isMinimized()) f->showNormal();
  f->show();
  // The inner window may have been hidden on its own, and showing its frame would not bring it
  // back.
  w->show();
  f->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) m_mdi->setActiveSubWindow(sub);
  if (focus) {
    w->activateWindow();
    // The keys go to a control of the window; to the window itself only when it has none.
    QWidget* target = controlForKeys(w);
    (target ? target : w)->setFocus(Qt::OtherFocusReason);
  }
}

QWidget* frmMDIForm::showTool(const QString& typeName, bool focus) {
  QWidget* w = loadWindow(typeName);
  if (!w) {
    notAvailable();
    return nullptr;
  }
  showWindow(w, focus);
  return w;
}

void frmMDIForm::unloadWindow(QWidget* w) {
  if (!isOpen(w) || w == this) return;
  // Handlers of the close event may delete the window, so it is checked again before it is marked.
  QPointer<QWidget> guard(w);
  QWidget* f = frameOf(w);
  // A window may refuse to close; it then stays registered as open.
  if (!f->close()) return;
  if (!guard) return;
  // From here openWindows() leaves it out, even though the object may last until the event loop
  // deletes it.
  cWindows::setUnloaded(w);
  f->hide();
  // With WA_DeleteOnClose set, close() has already arranged the deletion; otherwise it is done
  // here.
  if (!f->testAttribute(Qt::WA_DeleteOnClose)) f->deleteLater();
}

void frmMDIForm::onSubWindowActivated(QMdiSubWindow* sub) {
  QWidget* now = sub ? sub->widget() : nullptr;
  // A null sub means that no child is active any more, and the last one is still told that it was
  // left. Activating the same window again calls Form_Activate without a Form_Deactivate before
  // it.
  if (m_lastActive && m_lastActive != now && isOpen(m_lastActive)) {
    if (auto* left = dynamic_cast<IActivation*>(m_lastActive.data())) left->Form_Deactivate();
  }
  m_lastActive = now;
  if (auto* active = dynamic_cast<IActivation*>(now)) active->Form_Activate();
  // Activating a child raises it; the info window still lies behind every other one.
  keepInfoBehind();
}

// ---------------------------------------------------------------------- Windows of a document

void frmMDIForm::killChildrenOf(QWidget* oForm) {
  if (!oForm) return;
  const QString tag = cWindows::tag(oForm);
  // Windows belonging to a document carry its tag. An empty tag would match every untagged window,
  // so nothing is done for it.
  if (tag.trimmed().isEmpty()) return;
  const QString type = typeOf(oForm);
  for (QWidget* w : openWindows()) {
    // Windows of the same type as the form are spared even with an equal tag; the others that
    // share the tag are unloaded.
    if (w != oForm && cWindows::tag(w) == tag && typeOf(w) != type) unloadWindow(w);
  }
}

void frmMDIForm::hideChildrenOf(QWidget* oForm) {
  if (!oForm) return;
  const QString tag = cWindows::tag(oForm);
  if (tag.trimmed().isEmpty()) return;
  const QString type = typeOf(oForm);
  for (QWidget* w : openWindows()) {
    // Chooses the windows just as killChildrenOf does but only minimises them, so that
    // restoreChildrenOf can bring them back.
    if (w != oForm && cWindows::tag(w) == tag && typeOf(w) != type) step([&] { setMinimized(w); });
  }
  letMessagesThrough();
}

void frmMDIForm::restoreChildrenOf(QWidget* oForm) {
  if (!oForm || m_restoring) return;
  QPointer<QWidget> form(oForm);
  const QString tag = cWindows::tag(oForm);
  if (tag.trimmed().isEmpty()) return;
  const QString type = typeOf(oForm);
  // The focus and the messages let through resize other windows, whose handlers come back
  // here: one restore at a time. The focus goes to the window only while it is the active
  // one and no other child holds the focus, so the resize of a window that the work area
  // is just leaving (a maximised one giving way to a new one) never takes the activation back.
  m_restoring = true;
  // Clears the flag on every way out, the early return below included; left set, it would block
  // all later restores.
  const auto done = qScopeGuard([this] { m_restoring = false; });
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(oForm->parentWidget());
  QWidget* focus = QApplication::focusWidget();
  QMdiSubWindow* focusSub = nullptr;
  // Climbs from the focused control to the first sub-window around it, to learn which child holds
  // the focus.
  for (QWidget* p = focus; p && !focusSub; p = p->parentWidget())
    focusSub = qobject_cast<QMdiSubWindow*>(p);
  const bool focusElsewhere = focusSub && focusSub != sub;
  if (!sub || (sub == m_mdi->activeSubWindow() && !focusElsewhere)) oForm->setFocus();
  letMessagesThrough();
  // The events let through may have closed the form.
  if (!form) return;
  // A maximised form covers the work area, so its companions stay minimised.
  if (!frameOf(form)->isMaximized()) {
    for (QWidget* w : openWindows()) {
      if (w == form || cWindows::tag(w) != tag || typeOf(w) == type) continue;
      // Back to the normal state, as large as the work area now has room for.
      step([&] {
        setNormal(w);
        if (QWidget* f = frameOf(w)) cStoredPlace::fitInside(f);
      });
    }
  }
  letMessagesThrough();
}

void frmMDIForm::setMainToBottom(bool bSetToBottom) {
  if (!bSetToBottom) return;
  // Only a search window that is open is put away: making one here would take the activation.
  step([&] {
    // Hidden, not minimised first: the desktop minimises a tool window's owner with it, here
    // the main window.
    if (QWidget* search = cWindows::find(kSearch)) frameOf(search)->hide();
  });
  for (QWidget* w : openWindows()) {
    if (w == this || typeOf(w) == kInfo || typeOf(w) == kSearch) continue;
    QWidget* f = frameOf(w);
    // Only windows that can be seen are minimised; showMinimized on a hidden one would bring it
    // back as an icon.
    if (f->isVisible() && !f->isMinimized()) step([&] { f->showMinimized(); });
  }
  if (m_infoSub) m_infoSub->lower();
}

void frmMDIForm::closeAllWindows() {
  // Unloading one window can delete others, for instance those that belong to a document, so weak
  // pointers are kept and tested.
  QList<QPointer<QWidget>> wins;
  for (QWidget* w : openWindows()) wins.append(w);
  // Goes backwards through the registry's order.
  for (auto it = wins.crbegin(); it != wins.crend(); ++it) {
    QWidget* w = it->data();
    if (!w || !isOpen(w) || w == this) continue;
    const QString t = typeOf(w);
    if (t == kSearch || t == kInfo) continue;
    step([&] { unloadWindow(w); });
  }
  // The open windows are counted afresh: a document that refused to close keeps the two commands
  // enabled.
  setSluchaj(false);
}

// --------------------------------------------------------------------------------------- Menus

void frmMDIForm::reloadStartPage() {
  if (IInfoForm* info = gInfoForm())
    info->webGO(QStringLiteral("info.htm"), QStringLiteral("info"));
}

void frmMDIForm::afterUpdate() {
  step([&] {
    // The check comes before the page is loaded. Both share one step, so an error in the check
    // also leaves out the reload.
    runWatchedChangesCheck();
    reloadStartPage();
  });
}

// Both updates run modally in a window of their own; what they changed is shown afterwards.
void frmMDIForm::runUpdateWindow(const QString& type) {
  step([&] {
    QWidget* w = cWindowTypes::create(type);
    if (!w) {
      notAvailable();
      return;
    }
    QPointer<QWidget> guard(w);
    // The window is never entered in cWindows, so loops over openWindows() do not meet it while it
    // runs.
    if (auto* form = dynamic_cast<IUpdateForm*>(w)) form->ShowMe(this);
    if (guard) guard->deleteLater();
  });
  // Runs also when the window could not be created or ended with an error.
  afterUpdate();
}

void frmMDIForm::UpdatesFromFile() { runUpdateWindow(QStringLiteral("frmUpdatesFromFile")); }

void frmMDIForm::InternetUpdates() { runUpdateWindow(QStringLiteral("frmUpdatesFromInet")); }

void frmMDIForm::GoToSupportSite() {
  QString page = setting(QStringLiteral("InternetPage"));
  if (page.trimmed().isEmpty()) {
    page = kDefaultInternetPage;
    // The default is written back, so from then on the setting holds a value.
    getOptions().setDBProperty(QStringLiteral("InternetPage"), page);
  }
  // Only a web address leaves the program, and only through the desktop's own handler.
  const QUrl url(page.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Text without a scheme, such as a bare host name, is refused, and so are file paths and other
  // protocols.
  const bool web = url.isValid() &&
                   (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                   !url.host().isEmpty();
  // The desktop starts its opener whether or not a web browser is there to open the page: ask
  // it first whether it has one, so that a failure is not taken for success.
  QString browser;
  const bool hasBrowser =
      readRegValue(HKEY_LOCAL_MACHINE,
                   QStringLiteral("SOFTWARE\\Classes\\HTTP\\shell\\open\\command"), QString(),
                   browser) &&
      !browser.trimmed().isEmpty();
  // The conditions are tested from left to right, so the desktop is asked to open the page only
  // after the address and the browser have passed.
  if (!web || !hasBrowser || !QDesktopServices::openUrl(url)) {
    showMsgBox(setting(QStringLiteral("TXT_MDI_ERR_LOADING_PAGE")), vbCritical,
               kProgramTitleMarker);
  }
}

void frmMDIForm::mnuFile_Click(int index) {
  switch (index) {
    case 0:
      UpdatesFromFile();
      return;
    case 1:
      InternetUpdates();
      return;
    case 2:
      GoToSupportSite();
      return;
    case 3:
    case 6:
    case 10:
    case 12:
      return;
    case 4:
    case 8:
    case 9:
      if (auto* doc = dynamic_cast<IDocumentForm*>(activeDocument())) {
        // Maps the menu items to the document's own commands: 4 to 1, 8 to 3 and 9 to 4.
        qint16 item = index == 4 ? 1 : index == 8 ? 3 : 4;
        doc->HTMLMenu_Click(item);
      }
      return;
    case 5:
      if (QWidget* doc = activeDocument()) {
        letMessagesThrough();
        // The browser control is found by its object name, so that name must be kept in the
        // document window.
        auto* wb = doc->findChild<WebBrowser*>(QStringLiteral("WebBrowser1"));
        if (IInfoForm* info = gInfoForm()) info->openInWord(wb);
      }
      return;
    case 7:
      if (QWidget* doc = activeDocument()) {
        letMessagesThrough();
        if (auto* c = doc->findChild<WBCustomizer*>()) c->ShowPageSetup();
      }
      return;
    case 11: {
      // A new window is made each time and stands on its own. loadWindow would return one already
      // open and could place it in the work area.
      QWidget* w = cWindowTypes::create(QStringLiteral("frmOtvarqniDokumenti"));
      if (!w) {
        notAvailable();
        return;
      }
      cWindows::add(w);
      showWindow(w, true);
      return;
    }
    case 15:
      quit();
      return;
    default:
      showMsgBox(QStringLiteral("Menu not found: index=%1").arg(index), vbOKOnly,
                 kProgramTitleMarker);
  }
}

void frmMDIForm::sendKeys(int index) {
  // In the order of menu items 4 to 7, so index 6 takes Key_V. Other indexes would read outside
  // the array; clipboardCommand is called with these four only.
  static const Qt::Key keys[] = {Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_A};
  QWidget* target = QApplication::focusWidget();
  if (!target) return;
  // The item's own shortcut would catch the keystroke before the control sees it.
  QAction* item = menuItem(QStringLiteral("mnuDocument"), index);
  const bool wasEnabled = item->isEnabled();
  item->setEnabled(false);
  QKeyEvent press(QEvent::KeyPress, keys[index - 4], Qt::ControlModifier);
  QKeyEvent release(QEvent::KeyRelease, keys[index - 4], Qt::ControlModifier);
  // The key press may destroy the control; the release is then not sent.
  QPointer<QWidget> guard(target);
  QCoreApplication::sendEvent(target, &press);
  if (guard) QCoreApplication::sendEvent(target, &release);
  item->setEnabled(wasEnabled);
}

void frmMDIForm::clipboardCommand(int index) {
  // Index 6 is sent as Ctrl+V even to a browser control; the other three commands call the
  // browser's own methods when it has the focus.
  if (index == 6) {
    sendKeys(index);
    return;
  }
  if (auto* wb = qobject_cast<WebBrowser*>(QApplication::focusWidget())) {
    if (index == 4) wb->cut();
    if (index == 5) wb->copy();
    if (index == 7) wb->selectAll();
    return;
  }
  sendKeys(index);
}

void frmMDIForm::mnuDocument_Click(int index) {
  switch (index) {
    case 0:
      showTool(kSearch);
      return;
    case 1: {
      QWidget* active = activeForm();
      if (!active) return;
      const bool browserFocused = qobject_cast<WebBrowser*>(active->focusWidget()) != nullptr;
      // A document is searched wherever its focus lies, another window only while its browser
      // control has the focus, and the info window not at all.
      if ((typeOf(active) != kInfo && browserFocused) || typeOf(active) == kDocument) {
        if (auto* find = dynamic_cast<ILocalFind*>(active)) find->callLocalFind();
      }
      return;
    }
    case 2:
      showTool(QStringLiteral("frmAbrev"));
      return;
    case 3:
    case 8:
      return;
    case 4:
    case 5:
    case 6:
    case 7:
      clipboardCommand(index);
      return;
    case 9: {
      // The document window opens its own notes window (it knows its members).
      QMdiSubWindow* sub = m_mdi->activeSubWindow();
      QWidget* doc = sub ? sub->widget() : nullptr;
      if (auto* form = dynamic_cast<IDocumentForm*>(doc); form && typeOf(doc) == kDocument)
        form->openNotes();
      return;
    }
    default:
      showMsgBox(QStringLiteral("Menu not found: index=%1").arg(index), vbOKOnly,
                 kProgramTitleMarker);
  }
}

void frmMDIForm::mnuLinks_Click(int index) {
  if (index < 0 || index > 3) return;
  setMousePointer(11);
  // The active window is tested and read alike: one and the same window.
  QWidget* doc = activeDocument();
  // The returns inside leave only the step, so the wait cursor is removed at the end in every
  // case.
  step([&] {
    if (!doc) return;
    const QString tag = cWindows::tag(doc);
    const qint32 id = idOfTag(tag);
    QWidget* target = nullptr;
    if (index == 0) {
      if (!tag.startsWith(QLatin1Char('V'))) return;
      auto* form = dynamic_cast<IDocumentForm*>(doc);
      const int act = form ? form->GetDocTitidByVerid(id) : 0;
      for (QWidget* w : openWindows()) {
        auto* open = dynamic_cast<IDocVersionsCompForm*>(w);
        // An open comparison of the same document is used again; its number is kept as text and
        // converted before comparing.
        if (open && typeOf(w) == QLatin1String("frmDocVersionsComp") &&
            open->comparedDocument().toInt() == act) {
          target = w;
          break;
        }
      }
      if (!target) target = cWindowTypes::create(QStringLiteral("frmDocVersionsComp"));
      auto* comp = dynamic_cast<IDocVersionsCompForm*>(target);
      if (!comp) {
        // The created window lacks the needed interface or is null; deleting null does nothing.
        delete target;
        notAvailable();
        return;
      }
      cWindows::add(target);
      comp->setVersions(id, 0);
      // Reloading the lists may close the window, so it is tested before it gets its tag and is
      // shown.
      QPointer<QWidget> alive(target);
      comp->forceCboReload();
      if (!alive) return;
      cWindows::setTag(target, tag);
      if (target->windowType() == Qt::Widget || target->windowType() == Qt::Window)
        addChild(target);
      // Raised just while the window is being shown and cleared straight after, so later resizes
      // are not affected.
      cboNoResize = true;
      showWindow(target, true);
      cboNoResize = false;
      return;
    }
    const QString type = index == 1   ? QStringLiteral("frmToPrepratki")
                         : index == 2 ? QStringLiteral("frmPrepratki")
                                      : QStringLiteral("frmDocVersions");
    for (QWidget* w : openWindows()) {
      auto* open = dynamic_cast<IVersionWindowForm*>(w);
      if (!open || typeOf(w) != type) continue;
      // The window of index 3 is recognised by its tag, the two link windows by the version they
      // were opened for.
      const bool match = index == 3 ? cWindows::tag(w) == tag : open->openedVersion() == id;
      if (match) {
        target = w;
        break;
      }
    }
    if (!target) {
      target = cWindowTypes::create(type);
      auto* form = dynamic_cast<IVersionWindowForm*>(target);
      if (!form) {
        delete target;
        notAvailable();
        return;
      }
      cWindows::add(target);
      const auto* opener = dynamic_cast<IDocumentForm*>(doc);
      // For index 3 the second argument is 0, as it also is when the document has no
      // IDocumentForm.
      form->setOpenedVersion(id, index != 3 && opener ? opener->openedId() : 0);
      if (target->windowType() == Qt::Widget || target->windowType() == Qt::Window)
        addChild(target);
    }
    // The shared tag is what ties the window to its document: killChildrenOf, hideChildrenOf and
    // restoreChildrenOf find it by that.
    cWindows::setTag(target, tag);
    showWindow(target, true);
  });
  setMousePointer(0);
}

void frmMDIForm::mnuExtras_Click(int index) {
  switch (index) {
    case 0:
      showTool(QStringLiteral("frmNewStuff"));
      return;
    case 2:
      setMousePointer(11);
      letMessagesThrough();
      showTool(QStringLiteral("frmDVView"));
      setMousePointer(0);
      letMessagesThrough();
      return;
    case 4:
      showTool(QStringLiteral("frmLichnaPapka"));
      return;
    case 5: {
      QWidget* w = loadWindow(QStringLiteral("frmLichnaPapka"));
      auto* folders = dynamic_cast<IPersonalFolderForm*>(w);
      if (!folders) {
        notAvailable();
        return;
      }
      // AddCase runs before the window is shown and may end with it closed.
      QPointer<QWidget> guard(w);
      folders->AddCase(QString());
      if (guard) showWindow(w, true);
      return;
    }
    case 7:
      showTool(QStringLiteral("frmVremeviProzorec"));
      return;
    case 9:
      // The colour is reset after the timer stops, because the blinking may have ended on red.
      m_tmrEvents->stop();
      setEventsColor(kEventsWhite);
      showTool(QStringLiteral("frmCalendar"));
      // Form_Load compares this day with the current one, so the button does not blink again on a
      // later start today.
      getOptions().setDBProperty(QStringLiteral("OPT_TMR_CHECK"),
                                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
      return;
    case 11:
      showTool(QStringLiteral("frmDictionary"));
      return;
    case 13:
      showTool(QStringLiteral("frmCalculatori"));
      return;
    case 15:
      showTool(QStringLiteral("frmSydebniReshenia"));
      return;
    case 17: {
      // Read before loadWindow, because loading a window can change which one is active.
      QWidget* doc = activeDocument();
      QWidget* w = loadWindow(QStringLiteral("frmNabliudavani"));
      if (!w) {
        notAvailable();
        return;
      }
      auto* document = dynamic_cast<IDocumentForm*>(doc);
      auto* watches = dynamic_cast<IWatchListForm*>(w);
      // The version is handed over only from a document of type "1"; otherwise the window opens
      // without one.
      if (watches && document && document->documentType() == QLatin1String("1"))
        watches->setTDVerId(idOfTag(cWindows::tag(doc)));
      showWindow(w, true);
      return;
    }
    default:
      return;
  }
}

void frmMDIForm::mnuWindows_Click(int index) {
  switch (index) {
    case 0:
      cMdiTiling::cascade(m_mdi, m_infoSub);
      return;
    case 1:
      cMdiTiling::tile(m_mdi, true, m_infoSub);
      return;
    case 2:
      cMdiTiling::tile(m_mdi, false, m_infoSub);
      return;
    case 3:
      closeAllWindows();
      return;
    case 4: {
      QWidget* w = activeForm();
      // The info window cannot be closed by this command.
      if (w && w != this && typeOf(w) != kInfo) unloadWindow(w);
      return;
    }
    default:
      return;
  }
}

void frmMDIForm::FontSettings() {
  // Nothing is stored or applied when the dialog is cancelled.
  if (!gFontDialog || !gFontDialog->Show(this)) return;
  // Larger sizes are cut to 12 before saving and applying: a choice of 14 is stored as 12.
  if (gFontDialog->FontSize() > 12) gFontDialog->setFontSize(12);
  if (gFontDialog->FontCharset() != clsFontDialog::kCyrillicCharset)
    gFontDialog->setFontCharset(clsFontDialog::kCyrillicCharset);
  clsOptions& o = getOptions();
  o.setDBProperty(QStringLiteral("FontName"), gFontDialog->FontName());
  o.setDBProperty(QStringLiteral("FontSize"), QString::number(gFontDialog->FontSize()));
  o.setDBProperty(QStringLiteral("FontBold"), gFontDialog->FontBold() ? "1" : "0");
  o.setDBProperty(QStringLiteral("FontItalic"), gFontDialog->FontItalic() ? "1" : "0");
  o.setDBProperty(QStringLiteral("FontCharset"), QString::number(gFontDialog->FontCharset()));
  for (QWidget* w : openWindows()) {
    if (w != this) gFontDialog->SetToForm(w, QString(), false);
  }
}

void frmMDIForm::mnuPreferences_Click(int index) {
  QAction* item = menuItem(QStringLiteral("mnuPreferences"), index);
  switch (index) {
    case 0:
    case 2:
    case 3: {
      item->setChecked(!item->isChecked());
      const bool on = item->isChecked();
      const QString key = index == 0   ? QStringLiteral("AutomaticUpdates")
                          : index == 2 ? QStringLiteral("ShowEvents")
                                       : QStringLiteral("ShowHolidays");
      // Item 0 stores "1" for on, while items 2 and 3 store an empty text for on and "1" for off.
      // A missing setting therefore means no automatic updates, but deadlines and holidays shown.
      const QString value = index == 0 ? (on ? QStringLiteral("1") : QStringLiteral("0"))
                                       : (on ? QString() : QStringLiteral("1"));
      getOptions().setDBProperty(key, value);
      return;
    }
    case 1:
      step([&] { FontSettings(); });
      // Stands outside the step, so the page is loaded again even after an error or a cancelled
      // dialog.
      reloadStartPage();
      return;
    default:
      return;
  }
}

void frmMDIForm::mnuHelp_Click(int index) {
  switch (index) {
    case 0:
      if (IInfoForm* info = gInfoForm()) {
        info->webGO(QStringLiteral("help.htm"), QStringLiteral("help"));
        // The focus given to the info window uncovers it, as the user's own return to it does.
        if (m_infoSub) m_mdi->setActiveSubWindow(m_infoSub);
        // Minimises the other open windows and hides the search window, which would otherwise
        // cover the help page.
        setMainToBottom(true);
        if (QWidget* w = info->window()) w->setFocus();
      }
      return;
    case 2: {
      frmAbout about(this);
      about.exec();
      return;
    }
    default:
      // Item 1 runs a reader installer that has nothing to run on this platform.
      return;
  }
}
