// The document window (see frmDocument.h): build, version list, layout and splitter, keys, link
// router, tree and customizer events, notes marker, printing and the document commands.
#include "frmDocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IArticleDetailsForm.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "VirtualKeys.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "cActPage.h"
#include "cContentsTree.h"
#include "cDB.h"
#include "cDBMul.h"
#include "cPageConventions.h"
#include "cStoredPlace.h"
#include "cTextOnlyPage.h"
#include "cTextPage.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmPageSetup.h"
#include "frmRemarks.h"
#include "frmSaveAs.h"
#include "frmSubmenus.h"
#include "frmWBFind.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modDocLookups.h"
#include "modListView.h"
#include "modLocalFind.h"
#include "modMessage.h"
#include "modPageSetup.h"
#include "modRegistry.h"
#include "modWindowSystem.h"

namespace {

// The browser layer always raises its completion; this only bounds a layer that would not.
constexpr int kPageWaitMs = 10000;

// runPrint writes its own header and footer under this key for the time of a print and then puts
// the remembered values back.
const QString kPageSetupKey = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");

// The address must end in ".htm": WebBrowser1_BeforeNavigate2 lets only such addresses load and
// cancels the rest.
QString templateUrl() { return getAppPath(QStringLiteral("HTML/template.htm")); }

// Without a font dialog the name is empty, and the font marker of the template is then simply
// removed.
QString fontName() { return gFontDialog ? gFontDialog->FontName() : QString(); }

// The main window's date goes before the clock. It is the upper limit of the version list, so it
// decides which versions count as already in force.
QString todayIso() {
  if (IMainForm* m = gMainForm(); m && !m->todDate.isEmpty()) return m->todDate;
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A text used inside the page-setup codes: a plain "&" must not start a code.
QString literalForCodes(const QString& text) {
  // "A & B" becomes "A && B", which prints as a single "&".
  QString out = text;
  return out.replace(u'&', QStringLiteral("&&"));
}

const QRegularExpression& wholeNumber() {
  // Signs, spaces and empty text do not match. The length is not limited, so a number too large
  // for an id still has to be caught when it is converted.
  static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
  return re;
}

// Null means that the window stands on its own and not in the work area; activation, closing and
// raising then go another way.
QMdiSubWindow* subWindowOf(const QWidget* w) {
  return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

}  // namespace

// Sets up an empty window: controls first, then the event filters and the customizer, then the
// browser signals, and last the template page. The content comes with BuildDocument2, which the
// opener calls after showing the window.
frmDocument::frmDocument(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmDocument"));
  cWindows::add(this);
  frmWBFind::registerFactory();
  resize(Twips::toPx(QSize(11400, 10215)));

  WebBrowser1 = FormDesign::add<WebBrowser>(this, "WebBrowser1", 2520, 0, 8880, 10215);
  // The print dialogs come centred on the window, which may put them over the menu.
  connect(WebBrowser1, &WebBrowser::dialogOpening, this, &cStoredPlace::keepOnScreenWhenShown);
  // This browser stays hidden and holds the text-only copy that QuickBuild makes for saving.
  WebBrowser2 = FormDesign::add<WebBrowser>(this, "WebBrowser2", 2400, 10080, 135, 135);
  WebBrowser2->hide();
  TreeView1 = FormDesign::add<QTreeWidget>(this, "TreeView1", 0, 660, 2505, 9675);
  TreeView1->setHeaderHidden(true);
  // A long heading shows whole: the column takes the longest entry and the tree scrolls.
  fitColumnToEntries(TreeView1);
  TreeView1->setAccessibleName(QStringLiteral("Съдържание на документа"));
  cboVersion = FormDesign::add<QComboBox>(this, "cboVersion", 0, 300, 2505, 345);
  cboVersion->setEditable(false);
  cboVersion->setAccessibleName(QStringLiteral("История на документа"));
  cboVersion->hide();
  lblHistory = FormDesign::add<QLabel>(this, "lblHistory", 120, 30, 2295, 255,
                                       QStringLiteral("История на документа"));
  Frame1 = FormDesign::add<QFrame>(this, "Frame1", 2520, 720, 60, 9495);
  Frame1->setCursor(Qt::SizeHorCursor);
  // The small red square marks a document with notes. checkForNotes shows and hides it, and a
  // click on it opens the notes command.
  Frame2 = FormDesign::add<QFrame>(this, "Frame2", 2580, 60, 100, 100);
  FormDesign::setBackground(Frame2, QColor(0xff, 0, 0));
  Frame2->setCursor(Qt::CrossCursor);
  Frame2->hide();

  if (gFontDialog) gFontDialog->SetToForm(this);
  setLoadingCaption();

  // Ours first, so the customizer (installed after) sees the page's keys before we do.
  WebBrowser1->installEventFilter(this);
  // Keys arrive at the tree itself but mouse presses at its viewport, so both need the filter.
  TreeView1->installEventFilter(this);
  TreeView1->viewport()->installEventFilter(this);
  cboVersion->installEventFilter(this);
  Frame1->installEventFilter(this);
  Frame2->installEventFilter(this);

  wbCustomizer = new WBCustomizer(this);
  wbCustomizer->setHostBrowser(WebBrowser1);
  wbCustomizer->setContextMenusOn(true);
  // The numbers are Windows virtual key codes: 70 is F, 78 is N, 79 is O and 116 is F5.
  wbCustomizer->SetAccelerator(70, VirtualKeys::kControl, true);
  wbCustomizer->SetAccelerator(78, VirtualKeys::kControl, false);
  wbCustomizer->SetAccelerator(79, VirtualKeys::kControl, false);
  wbCustomizer->SetAccelerator(116, VirtualKeys::kNone, false);
  // The slot answers through its reference argument, so it has to run before the emitter goes on;
  // a queued call would come too late. The same holds for the two BeforeNavigate2 connections.
  connect(wbCustomizer, &WBCustomizer::OnAcceleratorDown, this, &frmDocument::onAcceleratorDown,
          Qt::DirectConnection);
  connect(wbCustomizer, &WBCustomizer::EnumDlgWindows, this, &translatePageSetup);
  connect(wbCustomizer, &WBCustomizer::PageSetupRequested, this, &frmDocument::showPageSetup);
  frmSubmenus::attach(wbCustomizer, this);

  connect(
      WebBrowser1, &WebBrowser::BeforeNavigate2, this,
      [this](WebBrowser*, const QString& url, bool& cancel) {
        WebBrowser1_BeforeNavigate2(url, cancel);
      },
      Qt::DirectConnection);
  connect(
      WebBrowser2, &WebBrowser::BeforeNavigate2, this,
      [this](WebBrowser*, const QString& url, bool& cancel) {
        // A new navigation makes the old copy stale, so QuickBuild must wait for the next
        // completion.
        m_textCopyLoaded = false;
        WebBrowser1_BeforeNavigate2(url, cancel);
      },
      Qt::DirectConnection);
  connect(WebBrowser1, &WebBrowser::DocumentComplete, this,
          [this](WebBrowser*, const QString&, WebBrowser::LoadResult r) {
            // A link click is cancelled and routed elsewhere, with the page staying in place, so
            // it must not count as a finished load.
            if (r == WebBrowser::Cancelled) return;
            m_pageLoaded = true;
            // The page's select-start always allows selection.
            WebBrowser1->setMouseSelectionAllowed(true);
          });
  connect(WebBrowser2, &WebBrowser::DocumentComplete, this,
          [this](WebBrowser*, const QString&, WebBrowser::LoadResult r) {
            if (r == WebBrowser::Cancelled) return;
            // Two flags, because the end of a load and its success are different things:
            // QuickBuild stops waiting on the first and goes on only with the second.
            m_textCopyLoaded = true;
            m_textCopyOk = r == WebBrowser::Loaded;
          });
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { onTreeItemClicked(item); });
  // Fires for changes made by code as well as by the user; fillVersionList blocks it and
  // cboVersion_Click filters the rest.
  connect(cboVersion, &QComboBox::currentIndexChanged, this, [this](int) { cboVersion_Click(); });

  WebBrowser1->Navigate(templateUrl());
}

frmDocument::~frmDocument() = default;

// The tag names the document shown, "V" plus version id or "D" plus document id. An empty one
// marks a failed build, and routeDocumentLink finds windows that are already open by it.
QString frmDocument::tag() const { return cWindows::tag(this); }
void frmDocument::setTag(const QString& t) { cWindows::setTag(this, t); }

void frmDocument::setLoadingCaption() {
  setWindowTitle(getOptions().DBProperty(QStringLiteral("TXT_DOCVIEW_LOAD")));
}

// Any event may run in here, including one that deletes this window. Callers therefore hold a
// QPointer to the window and test it before they touch a member again.
void frmDocument::letMessagesThrough() { QCoreApplication::processEvents(); }

void frmDocument::setPointer(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

static void setMainPointer(int pointer) {
  if (IMainForm* m = gMainForm()) m->setMousePointer(pointer);
}

// In the work area the window gets a subwindow that is deleted on closing. A document's activation
// and minimising are then followed through the subwindow's state, since changeEvent leaves
// embedded windows to this connection.
void frmDocument::showWindow(QWidget* window) {
  if (!window) return;
  IMainForm* m = gMainForm();
  // Plain windows live in the work area; dialogs and tool windows stay on their own.
  const Qt::WindowType kind = window->windowType();
  QMdiSubWindow* sub =
      m && (kind == Qt::Widget || kind == Qt::Window) ? m->addChild(window) : nullptr;
  if (sub) {
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* doc = qobject_cast<frmDocument*>(window)) {
      QPointer<frmDocument> d(doc);
      connect(sub, &QMdiSubWindow::windowStateChanged, doc,
              [d](Qt::WindowStates before, Qt::WindowStates now) {
                if (!d) return;
                // Reacts to the change and not to the state, so other state changes of an active
                // window do not activate it again.
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                  d->onActivate();
                else if (!now.testFlag(Qt::WindowActive) && before.testFlag(Qt::WindowActive))
                  d->onDeactivate();
                if (now.testFlag(Qt::WindowMinimized) != before.testFlag(Qt::WindowMinimized))
                  d->Form_Resize();
              });
    }
    sub->show();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  }
  window->show();
  // The keys go to a control of the new window, not to the window itself.
  if (QWidget* keys = controlForKeys(window)) keys->setFocus();
}

// A window in the work area is activated through its subwindow and any other by itself. Focus goes
// to a control where there is one, so that keys work at once.
void frmDocument::bringForward(QWidget* window, bool restoreMinimised) {
  if (!window) return;
  if (QMdiSubWindow* sub = subWindowOf(window)) {
    if (restoreMinimised && sub->isMinimized()) sub->showNormal();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    sub->raise();
  } else {
    if (restoreMinimised && window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
  }
  QWidget* keys = controlForKeys(window);
  (keys ? keys : window)->setFocus();
}

void frmDocument::onActivate() {
  if (IMainForm* m = gMainForm()) {
    m->setProfile(true);
    m->setSluchaj(true);
  }
  // Puts the notes marker back to its size and height; the left position stays, as that follows
  // the splitter.
  Frame2->resize(Twips::toPx(QSize(100, 100)));
  Frame2->move(Frame2->x(), Twips::toPx(60));
}

void frmDocument::onDeactivate() {
  if (IMainForm* m = gMainForm()) m->setProfile(false);
}

bool frmDocument::failBuild() {
  // The tag goes first: runUnload then closes no child windows, and routeDocumentLink sees from
  // the empty tag that the build failed.
  setTag(QString());
  setPointer(false);
  setMainPointer(0);
  QPointer<frmDocument> self(this);
  letMessagesThrough();
  // The window may be gone after this, so only the constant result follows.
  if (self) unloadWindow();
  return false;
}

// For type "1" the id is a version id, for every other type a document id. The order is: check the
// document, set the tag, load the template, render, then put the page in front of the template
// body. Each step that lets messages through is followed by a test that the window still exists.
// False means that it was closed or is being unloaded.
bool frmDocument::BuildDocument2(qint32 id, const QString& type, bool bTextOnly) {
  QPointer<frmDocument> self(this);
  bool result = false;
  try {
    setPointer(true);
    setMainPointer(11);
    letMessagesThrough();
    if (!self) return false;
    letMessagesThrough();
    if (!self) return false;
    // No other version can be chosen while this one is being built; it is enabled again once the
    // list is filled.
    cboVersion->setEnabled(false);
    cDBMul& db = getOptions().DB();
    IMainForm* m = gMainForm();

    const bool isAct = type == QLatin1String("1");
    qint32 verId = 0;
    qint32 docId = id;
    if (isAct) {
      verId = id;
      docId = cPageConventions::parseId(::GetDocTitidByVerid(verId, db), 0);
      Abr = GetDocAbrByid(docId, db);
      cboVersion->show();
    }
    // A version without a document ends here, as does a zero id.
    if (docId == 0) return failBuild();

    // With a date limit in the main window the document must itself pass it. The "-1" is the
    // default for no row, so it means outside the limit.
    if (m && m->bIsSetDate) {
      const QString sql =
          isAct ? QStringLiteral("SELECT id FROM dv WHERE id=%1").arg(verId) + m->sLawDateWhere
                : QStringLiteral("SELECT id FROM dt WHERE id=%1").arg(docId) + m->sDocDateWhere;
      if (db.GetSingleValue(sql, QStringLiteral("-1"), true, 0).toString() == QLatin1String("-1"))
        return failBuild();
    }
    letMessagesThrough();
    if (!self) return false;
    sType = type;

    if (!isAct) {
      setTag(QStringLiteral("D%1").arg(docId));
      // Only acts have contents and versions; hiding the tree makes Form_Resize give the page the
      // full width.
      TreeView1->resize(0, TreeView1->height());
      TreeView1->hide();
      lblHistory->hide();
      Frame1->hide();
      Form_Resize();
    } else {
      // Must be set before fillVersionList, which reads the version id back from the tag.
      setTag(QStringLiteral("V%1").arg(verId));
      tid = qint16(cPageConventions::parseId(
          db.GetSingleValue(QStringLiteral("SELECT tid FROM dt WHERE id=%1").arg(docId),
                            QStringLiteral("0"), true, 0)
              .toString(),
          0));
    }
    letMessagesThrough();
    if (!self) return false;

    // Cleared before the navigation, so that a true value afterwards belongs to this load.
    m_pageLoaded = false;
    WebBrowser1->Navigate(templateUrl());
    if (!self) return false;
    // Completion may already have come during Navigate or the message handling inside it; waiting
    // is then skipped.
    if (!m_pageLoaded) WebBrowser1->waitForComplete(kPageWaitMs);
    if (!self) return false;
    letMessagesThrough();
    if (!self) return false;

    Title = GetDocTitleByid(docId, db);
    WebBrowser1->setDocumentTitle(Title);
    if (isAct) {
      const QString st =
          db.GetSingleValue(QStringLiteral("SELECT dv.st FROM dv WHERE id=%1").arg(verId),
                            QString(), false, 0)
              .toString();
      // A version with st "5" carries this prefix in the window title and later in the printed
      // header.
      if (st == QLatin1String("5")) Title = QStringLiteral("(отменен) ") + Title;
    }
    // Title and loading caption stand together while the page is built; the plain title replaces
    // them at the end.
    setWindowTitle(Title + QLatin1Char(' ') + windowTitle());

    // Kept in a member because the template body is needed twice: after each partial page and
    // after the final one.
    sBody = cPageConventions::replaceFontMarker(WebBrowser1->bodyHtml(), fontName());
    WebBrowser1->setBodyHtml(sBody);

    cPageConventions::Hooks hooks;
    hooks.letMessagesThrough = [] { QCoreApplication::processEvents(); };
    hooks.showPartial = [this, self](const QString& soFar) {
      // The renderer may call this after messages were handled, so the window is tested before its
      // browser is used.
      if (self) WebBrowser1->setBodyHtml(soFar + sBody);
    };

    QString page;
    if (!isAct) {
      page = cTextPage::renderSingleDocument(db, docId, type, bTextOnly, sDate, hooks);
      // The renderer lets messages through by the hooks, so the window can be gone although a page
      // came back.
      if (!self) return false;
      iNotesExist = checkForNotes(type, docId);
      Title +=
          QStringLiteral(" от ") + cPageConventions::displayDate(getDocDateByTitleid(docId, db));
    } else {
      // False means that the version has no structure row. The exception ends in the handler
      // below, which unloads the window.
      if (!cContentsTree::buildTree(TreeView1, db, verId, tid))
        throw AppError(QStringLiteral("Версията няма структура."));
      cActPage::VersionInfo info;
      // Goes in as input, while dv and sDate come back in the same structure and are later used
      // for the name of a saved file.
      info.tid = tid;
      page = cActPage::renderVersion(db, verId, bTextOnly, info, hooks);
      if (!self) return false;
      dv = info.dv;
      sDate = info.sDate;
      iNotesExist = checkForNotes(QStringLiteral("1"), verId);
      // Also adds issue and date of the shown version to Title, so it has to run before the title
      // is set on the window.
      fillVersionList(encodeDate(todayIso()), verId);
      cboVersion->setEnabled(true);
    }
    setPointer(false);

    if (page.isEmpty()) {
      return failBuild();
    }
    // The id of this opening. Windows opened by a link from here get it as their myPId.
    myId = getOptions().InsertOpenedDocumentInDB(isAct ? verId : docId, sType, myPId);
    WebBrowser1->hide();
    // The browser shares this text as its source: no second copy of a long page.
    page += sBody;
    WebBrowser1->setBodyHtml(page);
    // Lets go of this reference to the long text once the browser has it.
    page = QString();
    WebBrowser1->show();
    if (IInfoForm* info = gInfoForm()) info->setTimer1(false);
    setWindowTitle(Title);
    // Lays the window out again so that the notes marker sits at the left edge of the page and on
    // top.
    if (iNotesExist > 0) Form_Resize();
    letMessagesThrough();
    if (!self) return false;
    if (IMainForm* mf = gMainForm()) {
      mf->setProfile(true);
      mf->setSluchaj(false);
    }
    // The new page is the active window, whatever took the activation while it was built.
    bringForward(this, false);
    result = true;
  } catch (const std::exception&) {
    // Nothing may be cleaned up in a window that no longer exists; otherwise every failure takes
    // the same way out.
    if (!self) return false;
    return failBuild();
  }
  setPointer(false);
  setMainPointer(0);
  letMessagesThrough();
  // The last message handling may have closed the window, so success also needs it to be alive.
  return result && self;
}

void frmDocument::fillVersionList(const QString& vtd, qint32 verid) {
  cDBMul& db = getOptions().DB();
  IMainForm* m = gMainForm();
  // "-1" stands for no upper limit. Otherwise only versions with a vtd up to the given code are
  // listed.
  const QString filter =
      vtd == QLatin1String("-1") ? QString() : QStringLiteral(" AND vtd<=") + sqlText(vtd);
  const qint32 docId = cPageConventions::parseId(
      ::GetDocTitidByVerid(cPageConventions::parseId(tag().mid(1)), db), 0);
  // A date limit set in the main window narrows the list as well, so it offers no version that
  // BuildDocument2 would refuse.
  const QString past = m && m->bIsSetDate ? m->sLawDateWhere : QString();
  const std::optional<cRecordSet> rs =
      db.ExecQuery(QStringLiteral("SELECT id, vtd, dv FROM dv WHERE dti=%1").arg(docId) + filter +
                       past + QStringLiteral(" ORDER BY vtd DESC"),
                   true, 0);
  if (!rs) throw AppError(QStringLiteral("Списъкът на версиите не може да бъде прочетен."));
  cboVersion->hide();
  {
    // Clearing, filling and selecting each change the index, and without the blocker
    // cboVersion_Click would take that for a choice by the user.
    const QSignalBlocker block(cboVersion);
    cboVersion->clear();
    int i = 0;
    bool shown = false;
    for (const cDBRow& row : rs->Rows()) {
      const Items& it = row.Items();
      const qint32 id = cPageConventions::parseId(it.Item(1).text());
      const QString date = cPageConventions::displayDate(it.Item(2).text());
      const QString issue = it.Item(3).text();
      // The version id travels as item data, which is where cboVersion_Click reads it.
      cboVersion->insertItem(i, QStringLiteral("ДВ. ") + issue + QStringLiteral(" от ") + date, id);
      if (id == verid) {
        cboVersion->setCurrentIndex(i);
        // Remembered so that the list can return to the version on show after another one was
        // picked.
        curComboIndex = qint16(i);
        shown = true;
        Title += QStringLiteral(" ДВ. ") + issue + QStringLiteral(" от ") + date;
      }
      ++i;
    }
    // A version in force only after the as-of day is not in the list: nothing is selected.
    if (!shown) cboVersion->setCurrentIndex(-1);
  }
  fitVersionList();
  cboVersion->show();
}

void frmDocument::fitVersionList() {
  // The list and the tree below it widen, as a drag of the splitter would, until the longest
  // version text shows whole in the closed list.
  QStyleOptionComboBox option;
  option.initFrom(cboVersion);
  const QRect field = cboVersion->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, cboVersion);
  // Measured over all entries, not just the selected one, so that a later selection fits too.
  int need = 0;
  for (int i = 0; i < cboVersion->count(); ++i)
    need = qMax(need, cboVersion->fontMetrics().horizontalAdvance(cboVersion->itemText(i)));
  // The difference between list and field is what frame and arrow take. With a longest text of
  // 180, a list of 167 and a field of 143 the result is 180 + 24 + 6 = 210 pixels.
  const int wanted = need + cboVersion->width() - field.width() + 6;
  // The list is only widened; one that is wide enough, perhaps by the splitter, keeps its width.
  if (wanted <= cboVersion->width()) return;
  cboVersion->resize(wanted, cboVersion->height());
  // Form_Resize takes the tree's width as the measure for splitter and page, so the tree must be
  // set first.
  TreeView1->resize(wanted, TreeView1->height());
  Form_Resize();
}

void frmDocument::cboVersion_Click() {
  const int index = cboVersion->currentIndex();
  if (index < 0) return;
  const qint32 lid = cboVersion->itemData(index).toInt();
  // Picking the version already shown does nothing, and the flag stops the call that resetting the
  // index below causes.
  if (lid == cPageConventions::parseId(tag().mid(1)) || bDontTouchCombo) return;
  bDontTouchCombo = true;
  QPointer<frmDocument> self(this);
  // This window keeps its version, so its list goes back to it; the chosen one is handed to the
  // info window. The id was read before, as the index no longer points to it.
  cboVersion->setCurrentIndex(curComboIndex < cboVersion->count() ? curComboIndex : -1);
  QString vtag = QStringLiteral("V%1").arg(lid);
  if (IInfoForm* info = gInfoForm())
    info->docNavigate(lid, vtag, QStringLiteral("1"), QStringLiteral("top"), QString(), 0);
  if (self) bDontTouchCombo = false;
}

// Works in twips. The tree's width decides the rest: with a window of 11400 by 10215 and a tree of
// 2505, the tree is 9555 high and the page starts at 2509 with a width of 8895. A hidden tree
// counts as width 0.
void frmDocument::Form_Resize() {
  IMainForm* m = gMainForm();
  if (m && m->cboNoResize) return;
  const int w = Twips::fromPx(width());
  const int h = Twips::fromPx(height());
  const int treeW = TreeView1->isHidden() ? 0 : Twips::fromPx(TreeView1->width());
  FormDesign::place(TreeView1, 0, 660, treeW, qMax(0, h - 660));
  FormDesign::place(WebBrowser1, treeW + 4, 0, qMax(0, w - treeW), h);
  Frame2->move(Twips::toPx(QPoint(Twips::fromPx(WebBrowser1->x()) + 100, 60)));
  FormDesign::place(Frame1, treeW, 0, 60, h);
  Frame1->raise();
  Frame2->raise();
  // The rest touches other windows and lets messages through: it waits for the next turn, once
  // the platform has handed the window states over (a maximised child giving way to another)
  // and every window can paint as it then stands.
  if (!m_followUpQueued) {
    m_followUpQueued = true;
    QMetaObject::invokeMethod(this, &frmDocument::afterResize, Qt::QueuedConnection);
  }
}

void frmDocument::afterResize() {
  m_followUpQueued = false;
  IMainForm* m = gMainForm();
  // The call was queued, so the window may have been unloaded in the meantime and must not bring
  // its child windows back.
  if (!m || m_unloaded) return;
  QPointer<frmDocument> self(this);
  QMdiSubWindow* sub = subWindowOf(this);
  const bool minimised = sub ? sub->isMinimized() : isMinimized();
  if (!minimised) {
    // Child windows follow their document: they return with it here and are hidden below when it
    // is minimised.
    m->restoreChildrenOf(this);
    if (!self) return;
    m->setProfile(true);
  }
  // Letting messages through can bring in another follow-up; the flag keeps that one from hiding
  // the children a second time.
  if (!m_resizing) {
    m_resizing = true;
    if (minimised) {
      m->hideChildrenOf(this);
      letMessagesThrough();
      if (!self) return;
      if (sub) sub->raise();
    }
    m_resizing = false;
  }
}

void frmDocument::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmDocument::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // For a window in the work area showWindow has connected the subwindow's state instead, so
  // handling it here too would run activation twice.
  if (event->type() == QEvent::ActivationChange && !subWindowOf(this)) {
    if (isActiveWindow())
      onActivate();
    else
      onDeactivate();
  } else if (event->type() == QEvent::WindowStateChange) {
    Form_Resize();
  }
}

void frmDocument::closeEvent(QCloseEvent* event) {
  runUnload();
  event->accept();
  // A subwindow deletes itself with its content on closing; a window on its own has to ask for it.
  if (!subWindowOf(this)) deleteLater();
}

// Hides first, so that no half-built page is seen while it closes. Closing leads to closeEvent and
// from there to runUnload.
void frmDocument::unloadWindow() {
  hide();
  if (QMdiSubWindow* sub = subWindowOf(this)) {
    sub->hide();
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->close();
  } else {
    close();
  }
}

void frmDocument::runUnload() {
  // Closing can be asked for more than once, but child windows and shared menus may be released
  // just once.
  if (m_unloaded) return;
  m_unloaded = true;
  try {
    if (wbCustomizer) wbCustomizer->setHostBrowser(nullptr);
    // The submenus are shared by all document windows, so the pointer is cleared only if it still
    // names this one.
    if (frmSubmenus::instance().DocumentForm() == this)
      frmSubmenus::instance().setDocumentForm(nullptr);
    // A window whose build failed has no tag, and so no windows of its own.
    if (IMainForm* m = gMainForm(); m && !tag().isEmpty()) m->killChildrenOf(this);
    if (IMainForm* m = gMainForm()) {
      m->setSluchaj(false);
      m->setMousePointer(0);
    }
  } catch (const std::exception&) {
  }
}

void frmDocument::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QWidget::keyPressEvent(event);
}

// True means that the key goes no further. Ctrl+F opens the find window and the plain arrows up
// and down stay with the control. Other plain keys go to the search of the info window, and the
// remaining combinations are swallowed without effect.
bool frmDocument::handleKey(QKeyEvent* event) {
  const int vk = VirtualKeys::fromKeyEvent(event);
  const int mod = VirtualKeys::modifierCode(event->modifiers());
  if (mod == VirtualKeys::kControl && vk == 70) {
    callLocalFind();
    return true;
  }
  if (mod == VirtualKeys::kNone && (vk == 38 || vk == 40)) return false;
  if (mod == VirtualKeys::kNone && vk != 0) {
    if (IInfoForm* info = gInfoForm()) info->getSearch(qint16(vk));
  }
  return true;
}

bool frmDocument::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == TreeView1 || watched == cboVersion) {
    if (t == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      // The version list opens from the keys as any list does (Alt+Down, Alt+Up, F4).
      const bool opensList =
          watched == cboVersion &&
          (ke->key() == Qt::Key_F4 || ((ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up) &&
                                       ke->modifiers() == Qt::AltModifier));
      // False hands the key on to the list itself, which handleKey would have swallowed.
      if (opensList) return false;
      return handleKey(ke);
    }
  } else if (watched == WebBrowser1) {
    if (t == QEvent::KeyPress) {
      // Plain typing in the page goes to the search window; the page keeps its moving keys.
      auto* ke = static_cast<QKeyEvent*>(event);
      // Shift counts as plain, because capital letters are typed with it.
      const bool plain = VirtualKeys::modifierCode(ke->modifiers()) == VirtualKeys::kNone ||
                         VirtualKeys::modifierCode(ke->modifiers()) == VirtualKeys::kShift;
      // Arrow and page keys carry no printable text and so pass on to the page.
      if (plain && !ke->text().isEmpty() && ke->text().at(0).isPrint()) {
        if (IInfoForm* info = gInfoForm()) info->getSearch(qint16(ke->text().at(0).unicode()));
        return true;
      }
    }
  } else if (watched == TreeView1->viewport()) {
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
        t == QEvent::MouseButtonDblClick) {
      // Another button than the left one never moves the selection or the page.
      return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    }
  } else if (watched == Frame2) {
    if (t == QEvent::MouseButtonRelease) {
      QPointer<frmDocument> self(this);
      if (IMainForm* m = gMainForm()) m->mnuDocument_Click(9);
      // The notes may have been written or deleted by the command, so the marker is set anew. The
      // number in the tag is the version id for acts and the document id otherwise, as in the
      // build.
      if (self) iNotesExist = checkForNotes(sType, cPageConventions::parseId(tag().mid(1)));
      return true;
    }
  } else if (watched == Frame1 && (t == QEvent::MouseButtonPress || t == QEvent::MouseMove ||
                                   t == QEvent::MouseButtonRelease)) {
    // Only mouse events are mouse events: the frame gets paint and resize events too.
    auto* me = static_cast<QMouseEvent*>(event);
    // Only acts have a tree to resize; for other types the press is not taken and no drag begins.
    if (t == QEvent::MouseButtonPress && sType == QLatin1String("1")) {
      m_dragging = true;
      m_dragX = Twips::fromPx(int(me->position().x()));
      return true;
    }
    if (t == QEvent::MouseMove && m_dragging) {
      const int left = Twips::fromPx(Frame1->x());
      // The mouse position is relative to the splitter, which moves along. The start value
      // therefore stays the same for the whole drag, and this is the distance still to go.
      const int dx = Twips::fromPx(int(me->position().x())) - m_dragX;
      // Between 1000 and 5000 twips both directions are free, beyond that only the way back. At
      // 900 a step of -50 is refused and one of 50 leads to 950.
      const bool take =
          (left < 1000 && dx > 0) || (left > 5000 && dx < 0) || (left >= 1000 && left <= 5000);
      if (take) {
        const int nl = left + dx;
        Frame1->move(Twips::toPx(nl), Frame1->y());
        Frame1->update();
        TreeView1->resize(Twips::toPx(nl), TreeView1->height());
        cboVersion->resize(Twips::toPx(nl), cboVersion->height());
        const int wbLeft = nl + Twips::fromPx(Frame1->width());
        // The page begins to the right of the splitter and leaves 100 twips free at the right
        // edge. Its width never falls below zero in a narrow window.
        WebBrowser1->setGeometry(Twips::toPx(wbLeft), WebBrowser1->y(),
                                 qMax(0, Twips::toPx(Twips::fromPx(width()) - wbLeft - 100)),
                                 WebBrowser1->height());
        Frame2->move(Twips::toPx(Twips::fromPx(Frame2->x()) + dx), Frame2->y());
        Frame2->raise();
      }
      return true;
    }
    if (t == QEvent::MouseButtonRelease) {
      m_dragging = false;
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmDocument::onTreeItemClicked(QTreeWidgetItem* item) {
  if (!item) return;
  // The root stands for the whole document: it opens and the page goes to the top, as there is no
  // structure id to look for.
  if (!item->parent()) {
    item->setExpanded(true);
    SelectTreeid(QStringLiteral("top"));
    return;
  }
  const QString nodeTag = cContentsTree::nodeTag(item);
  if (nodeTag.isEmpty()) return;
  // The key "N345" without its first letter is "345", the name of the anchor on the page.
  const QString name = cContentsTree::nodeKey(item).mid(1);
  if (WebBrowser1->hasElement(name)) WebBrowser1->scrollToElement(name);
}

void frmDocument::SelectTreeid(const QString& id) {
  // Selecting a place is a convenience, so a failure here leaves the open document as it is.
  try {
    cContentsTree::SelectTreeid(TreeView1, WebBrowser1, id);
  } catch (const std::exception&) {
  }
}

// Returns 100 for a document with a note and 0 otherwise; the build only asks whether it is above
// zero. A missing user database, a failed query and a note of nothing but spaces all count as no
// note.
qint16 frmDocument::checkForNotes(const QString& type, qint32 lVerid) {
  if (lVerid <= 0) return 0;
  QString note;
  try {
    if (cDB* user = getOptions().UserDB()) {
      note = user->GetSingleValue(QStringLiteral("SELECT nt FROM dn WHERE tp=") + sqlText(type) +
                                      QStringLiteral(" AND dvi=%1").arg(lVerid),
                                  QString(), true)
                 .toString()
                 .trimmed();
    }
  } catch (const std::exception&) {
    note.clear();
  }
  if (!note.isEmpty()) {
    Frame2->show();
    Frame2->raise();
    return 100;
  }
  Frame2->hide();
  return 0;
}

void frmDocument::openNotes() { frmRemarks::openFor(this); }

int frmDocument::GetDocTitidByVerid(int verId) {
  // The leading "::" picks the free function; without it the method would call itself.
  return cPageConventions::parseId(::GetDocTitidByVerid(verId), 0);
}

void frmDocument::callLocalFind() {
  showLocalFind(WebBrowser1, wbCustomizer ? wbCustomizer->HostWindow() : nullptr);
}

void frmDocument::onAcceleratorDown(int keyCode, int ext, bool& cancel) {
  if (keyCode == 70 && ext == VirtualKeys::kExtControl) {
    // Taken away from the browser, which would otherwise handle Ctrl+F on its own.
    cancel = true;
    // The find window is modal: let the key event finish first.
    QPointer<frmDocument> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->callLocalFind();
    });
    return;
  }
  cancel = false;
}

// Makes the text-only copy in the hidden browser: loads the template, waits for it, then replaces
// its body with the rendered text. True means that the copy is complete and this window still
// exists. The document comes from the tag and type, so BuildDocument2 must have run before.
bool frmDocument::QuickBuild() {
  QPointer<frmDocument> self(this);
  try {
    letMessagesThrough();
    if (!self) return false;
    m_textCopyLoaded = false;
    m_textCopyOk = false;
    WebBrowser2->Navigate(templateUrl());
    if (!self) return false;
    letMessagesThrough();
    {
      // Runs the event loop for 150 ms, which gives the load time to finish before the blocking
      // wait is tried.
      QEventLoop pause;
      QTimer::singleShot(150, &pause, &QEventLoop::quit);
      pause.exec();
    }
    if (!self) return false;
    if (!m_textCopyLoaded) WebBrowser2->waitForComplete(kPageWaitMs);
    if (!self) return false;
    letMessagesThrough();
    // A load that ended without success is not used, even though the wait is over.
    if (!self || !m_textCopyOk) return false;
    WebBrowser2->setDocumentTitle(Title);
    sBody = cPageConventions::replaceFontMarker(WebBrowser2->bodyHtml(), fontName());
    const QString page = cTextOnlyPage::render(getOptions().DB(), tag(), sType);
    if (!self || page.isEmpty()) return false;
    WebBrowser2->setBodyHtml(page);
    WebBrowser2->setDocumentTitle(Title);
    letMessagesThrough();
    return bool(self);
  } catch (const std::exception&) {
    return false;
  }
}

// Decides what a navigation means. Addresses ending in ".htm" load as pages; everything else is
// cancelled and read as a command in the address: open a document, show an article or open the
// notes.
void frmDocument::WebBrowser1_BeforeNavigate2(const QString& url, bool& cancel) {
  m_pageLoaded = false;
  if (url.right(4) == QLatin1String(".htm")) {
    cancel = false;
    return;
  }
  cancel = true;
  try {
    if (url.contains(QLatin1String("loadver="), Qt::CaseInsensitive) ||
        url.contains(QLatin1String("loadtit="), Qt::CaseInsensitive)) {
      routeDocumentLink(url);
    } else if (url.contains(QLatin1String("chlendts="), Qt::CaseInsensitive)) {
      routeArticleLink(url);
    } else if (url.contains(QLatin1String("ldrks="), Qt::CaseInsensitive)) {
      if (IMainForm* m = gMainForm()) m->mnuDocument_Click(9);
    }
  } catch (const std::exception&) {
    // A link never takes the window down.
  }
}

// For "?loadver=12tp=1#345" the id starts at 9 and "tp=" at 11, which gives id 12, type "1" and
// anchor "345". The result stays invalid unless every part has the expected form, so nothing but
// whole numbers and "top" reaches the queries.
frmDocument::PageLink frmDocument::parsePageLink(const QString& url) {
  PageLink link;
  const bool version = url.contains(QLatin1String("loadver="), Qt::CaseInsensitive);
  if (!version && !url.contains(QLatin1String("loadtit="), Qt::CaseInsensitive)) return link;
  const QString key = version ? QStringLiteral("loadver=") : QStringLiteral("loadtit=");
  // Both keys are 8 characters long. The last occurrence counts, since the browser may have put a
  // base address in front.
  const int k = int(url.lastIndexOf(key, -1, Qt::CaseInsensitive)) + 8;
  const int t = int(url.lastIndexOf(QLatin1String("tp="), -1, Qt::CaseInsensitive));
  if (t < k) return link;  // no type: such a link never opens anything
  bool ok = false;
  const QString idText = url.mid(k, t - k);
  // The flag stays false when the text is not a number and also when the number is too large for
  // an id.
  const qint32 id = wholeNumber().match(idText).hasMatch() ? idText.toInt(&ok) : 0;
  if (!ok) return link;
  const QString rest = url.mid(t + 3);
  const int hash = int(rest.indexOf(u'#'));
  const QString type = hash < 0 ? rest : rest.left(hash);
  const QString anchor = hash < 0 ? QString() : rest.mid(hash + 1);
  if (!wholeNumber().match(type).hasMatch()) return link;
  if (!anchor.isEmpty() && anchor != QLatin1String("top") &&
      !wholeNumber().match(anchor).hasMatch())
    return link;
  link.valid = true;
  link.version = version;
  link.id = id;
  link.type = type;
  link.anchor = anchor;
  return link;
}

// Opens the target of a link or brings its window forward if it is already open, then moves to the
// anchor.
void frmDocument::routeDocumentLink(const QString& url) {
  PageLink link = parsePageLink(url);
  if (!link.valid) return;
  cDBMul& db = getOptions().DB();
  const bool isAct = link.type == QLatin1String("1");
  // A "loadtit=" link names the document, but an act is shown by version, so its last version is
  // taken.
  if (!link.version && isAct) link.id = GetDocLastVeridByTitid(link.id, db);
  const QString targetTag =
      (isAct ? QStringLiteral("V") : QStringLiteral("D")) + QString::number(link.id);

  if (IMainForm* m = gMainForm(); m && m->bIsSetDate) {
    const QString sql =
        isAct ? QStringLiteral("SELECT id FROM dv WHERE id=%1").arg(link.id) + m->sLawDateWhere
              : QStringLiteral("SELECT id FROM dt WHERE id=%1").arg(link.id) + m->sDocDateWhere;
    if (db.GetSingleValue(sql, QStringLiteral("-1"), true, 0).toString() == QLatin1String("-1"))
      return;
  }
  // An empty anchor is what anchorLookup gives for a label it did not find; such a link opens
  // nothing.
  if (link.anchor.isEmpty()) return;

  QPointer<frmDocument> self(this);
  QPointer<frmDocument> target;
  for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument"))) {
    // The tag identifies the document, so one version or text is not opened in two windows by a
    // link.
    if (cWindows::tag(w) == targetTag) {
      target = qobject_cast<frmDocument*>(w);
      break;
    }
  }
  if (!target) {
    auto* win = new frmDocument;
    win->myPId = myId;
    // Set before the build, which handles messages: a second click on the link in that time finds
    // this window instead of opening another.
    win->setTag(targetTag);
    target = win;
    showWindow(win);
    win->BuildDocument2(link.id, link.type, false);
  } else {
    bringForward(target, false);
  }
  // The tag tells the outcome, because a failed build clears it. The user then returns to the
  // window with the link, if that is still open.
  if (!target || target->tag().isEmpty()) {
    if (target) target->unloadWindow();
    if (self) bringForward(self, false);
    return;
  }
  // A link to the top needs no step of its own: a new page starts there, and an open one keeps its
  // place.
  if (link.anchor != QLatin1String("top")) target->SelectTreeid(link.anchor);
}

void frmDocument::routeArticleLink(const QString& url) {
  const int at = int(url.lastIndexOf(QLatin1String("chlendts="), -1, Qt::CaseInsensitive));
  // The 9 is the length of "chlendts=". What follows looks like "art. 5|345|12", with spaces still
  // written as "%20".
  QString params = url.mid(at + 9);
  params.replace(QLatin1String("%20"), QLatin1String(" "), Qt::CaseInsensitive);
  // label | element id | document id: the two ids must be whole numbers.
  const QStringList parts = params.split(u'|');
  if (parts.size() != 3 || !wholeNumber().match(parts[1]).hasMatch() ||
      !wholeNumber().match(parts[2]).hasMatch())
    return;
  IMainForm* m = gMainForm();
  if (!m) return;
  QWidget* details = m->loadWindow(QStringLiteral("frmChenDetails"));
  if (!details) return;
  // The window is loaded by name, so the interface is asked for at run time; a window without it
  // is not shown.
  auto* form = dynamic_cast<IArticleDetailsForm*>(details);
  if (!form) return;
  // The ids are rebuilt from their numbers, so "007" is passed on as "7".
  form->setArticle(myId, parts[0] + u'|' + QString::number(parts[1].toInt()) + u'|' +
                             QString::number(parts[2].toInt()));
  // The details window carries the tag of this document, which ties it to the document it was
  // opened from.
  cWindows::setTag(details, tag());
  showWindow(details);
  // The keys go to a control of the pop-up, not to its window.
  QWidget* keys = controlForKeys(details);
  (keys ? keys : details)->setFocus();
}

void frmDocument::HTMLMenu_Click(qint16& Index) {
  QPointer<frmDocument> self(this);
  IMainForm* m = gMainForm();
  try {
    switch (Index) {
      case 0:
        if (m) m->mnuDocument_Click(5);
        break;
      case 1: {
        setPointer(true);
        auto* saveAs = new frmSaveAs(this);
        saveAs->show();
        letMessagesThrough();
        // Acts are saved under a short name of abbreviation, issue and date, other documents under
        // their full title.
        const QString title = sType == QLatin1String("1")
                                  ? Abr + QStringLiteral(" - DV ") + QString::number(dv) +
                                        QStringLiteral(" ot ") + sDate
                                  : Title;
        // Saving works on the hidden browser with the text-only copy, not on the page the user
        // sees.
        if (self && saveAs) saveAs->Run(WebBrowser2, title, this);
        letMessagesThrough();
        if (self) setPointer(false);
        break;
      }
      case 3:
        previewDocument();
        break;
      case 4:
        printDocument();
        break;
      case 5:
        if (m) m->mnuExtras_Click(5);
        break;
      case 6:
        if (m) m->mnuDocument_Click(9);
        break;
      case 7:
        if (m) m->mnuExtras_Click(17);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    showMsgBox(QString::fromUtf8(e.what()), vbExclamation, kProgramTitleMarker);
  }
  // The menu's link to a document lasts for one choice, and it is dropped after a failure too.
  frmSubmenus::instance().setDocumentForm(nullptr);
}

QString frmDocument::printHeader() const { return QStringLiteral("&b") + literalForCodes(Title); }

QString frmDocument::printFooter() const {
  // The product name is made literal first, while the codes after it must stay codes: &p is the
  // page number and &P the number of pages.
  return literalForCodes(getOptions().DBProperty(QStringLiteral("TXT_NAME"))) +
         QStringLiteral(" &bСтраница &p от &P");
}

void frmDocument::printDocument(QPrinter* printer) { runPrint(false, printer); }

void frmDocument::previewDocument() { runPrint(true, nullptr); }

// Borrows the page-setup store: remembers header and footer, writes its own, prints with them and
// puts the old ones back. On failure it calls itself once more. Print and preview share this path
// but have separate retry flags.
void frmDocument::runPrint(bool preview, QPrinter* printer) {
  QPointer<frmDocument> self(this);
  bool& retry = preview ? m_bPreviewRetry : m_bPrintRetry;
  QString failure;
  try {
    if (!WebBrowser1->canPrint()) {
      showMsgBox(getOptions().DBProperty(preview ? QStringLiteral("TXT_DOCVIEW_PP_NOT_ALLOWED")
                                                 : QStringLiteral("TXT_DOCVIEW_PR_NOT_ALLOWED")),
                 vbOKOnly, kProgramTitleMarker);
      retry = false;
      return;
    }
    // A retry keeps what the store held before the first attempt.
    if (!retry) {
      m_rememberedHeader = getRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("header"));
      m_rememberedFooter = getRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("footer"));
    }
    letMessagesThrough();
    letMessagesThrough();
    if (!self) return;
    // The footer is written only if the header was; either failure leads to the retry.
    const bool written =
        setRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("header"), printHeader()) &&
        setRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("footer"), printFooter());
    if (written) {
      // The page is printed with what the page-setup store now holds.
      const QString header =
          getRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("header"));
      const QString footer =
          getRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("footer"));
      WebBrowser1->setPageLayout(frmPageSetup::currentLayout());
      // A printer handed in by the caller goes before preview and the normal print.
      if (printer)
        WebBrowser1->printTo(printer, header, footer);
      else if (preview)
        WebBrowser1->printPreview(header, footer);
      else
        WebBrowser1->print(header, footer);
    } else {
      failure = QStringLiteral("Настройките на страницата не могат да бъдат записани.");
    }
    if (self) {
      letMessagesThrough();
      letMessagesThrough();
    }
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  // The user's own values go back whatever happened.
  setRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("header"), m_rememberedHeader);
  setRegString(HKEY_CURRENT_USER, kPageSetupKey, QStringLiteral("footer"), m_rememberedFooter);
  if (!self) return;
  if (failure.isEmpty()) {
    retry = false;
    return;
  }
  // The flag is set before the second attempt, which therefore cannot start a third: it falls
  // through to the message below.
  if (!retry) {
    retry = true;
    letMessagesThrough();
    letMessagesThrough();
    if (!self) return;
    runPrint(preview, printer);
    if (self) retry = false;
    return;
  }
  // Only a failed preview is reported here; printing ends without a message from this method.
  if (preview)
    showMsgBox(getOptions().DBProperty(QStringLiteral("TXT_DOCVIEW_PP_ERROR")) + failure, vbOKOnly,
               kProgramTitleMarker);
}

void frmDocument::showPageSetup() {
  frmPageSetup dialog(this);
  if (wbCustomizer) wbCustomizer->enumDialogControls(&dialog);
  // The layout is taken over only on acceptance, so a cancelled dialog leaves the page as it was.
  if (dialog.exec() == QDialog::Accepted) WebBrowser1->setPageLayout(frmPageSetup::currentLayout());
}
