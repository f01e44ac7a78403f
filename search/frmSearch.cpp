// The search window (see frmSearch.h).
#include "frmSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBMul.h"
#include "cSearchQuery.h"
#include "cSearchSQL.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmDateChooser.h"
#include "frmDocument.h"
#include "frmResult.h"
#include "modListView.h"
#include "modMessage.h"

// Gathers a query, a date range, some switches and a category tree, turns them into one SQL
// statement and opens a results window for the rows. The constructor builds the controls and
// connects them before Form_Load fills them, so a flag keeps changes made by code from being taken
// for clicks. Command1_Click wraps each run, and runSearch checks the input, queries the database
// and hands over the rows. Closing normally just hides the window, so its input outlives many
// runs. It also swaps its own text in and out of the main window's status panel, and it opens
// documents and looks up titles by id.
Q_LOGGING_CATEGORY(lcSearch, "marovinta.search", QtWarningMsg)

namespace {

constexpr int kKeyRole = Qt::UserRole;  // "key" + category id
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

// 7 becomes "07" and 12 stays "12". openPicker parses the stored dates strictly as yyyy-MM-dd, so
// months and days must have both digits.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Null without a main window, and callers test for it before each use.
QLabel* statusPanel() {
  IMainForm* main = gMainForm();
  return main ? main->sbPanel(1) : nullptr;
}

// Three roles are set because the role a caption is drawn with depends on the widget and the
// style.
void setCaptionColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

QWidget* mainWindow() { return gMainForm() ? gMainForm()->window() : nullptr; }

}  // namespace

// A tool window stays above its parent, so the main window steps in when no parent is given.
frmSearch::frmSearch(QWidget* parent)
    : QDialog(parent ? parent : mainWindow(), Qt::Tool | Qt::CustomizeWindowHint |
                                                  Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmSearch"));
  setModal(false);
  setWindowTitle(QStringLiteral("Търсене"));
  FormDesign::setClientSize(this, 5865, 4905);
  setFont(FormDesign::font(QStringLiteral("Arial"), 9));

  txtSearch = FormDesign::add<QLineEdit>(this, "txtSearch", 60, 60, 3555, 285);
  cmdAND = FormDesign::add<QPushButton>(this, "cmdAND", 3720, 60, 600, 285, QStringLiteral("И"));
  cmdOR = FormDesign::add<QPushButton>(this, "cmdOR", 4440, 60, 600, 285, QStringLiteral("ИЛИ"));
  cmdBEZ = FormDesign::add<QPushButton>(this, "cmdBEZ", 5160, 60, 600, 285, QStringLiteral("БЕЗ"));
  chkLastVer = FormDesign::add<QCheckBox>(this, "chkLastVer", 120, 480, 3015, 255,
                                          QStringLiteral("Само в последни редакции"));
  Label2 = FormDesign::add<QLabel>(this, "Label2", 3240, 540, 915, 255, QStringLiteral("От дата:"));
  chkFrom = FormDesign::add<QCheckBox>(this, "chkFrom", 4005, 540, 1455, 255);
  cmdFrom =
      FormDesign::add<QPushButton>(this, "cmdFrom", 5500, 540, 255, 255, QStringLiteral("]["));
  chkTitlesOnly = FormDesign::add<QCheckBox>(this, "chkTitlesOnly", 120, 840, 2655, 255,
                                             QStringLiteral("Само в заглавията"));
  Label3 = FormDesign::add<QLabel>(this, "Label3", 3240, 900, 915, 255, QStringLiteral("До дата:"));
  chkTo = FormDesign::add<QCheckBox>(this, "chkTo", 4005, 900, 1455, 255);
  cmdTo = FormDesign::add<QPushButton>(this, "cmdTo", 5500, 900, 255, 255, QStringLiteral("]["));
  chkCanceled = FormDesign::add<QCheckBox>(this, "chkCanceled", 120, 1200, 3015, 225,
                                           QStringLiteral("Само в Отменени актове"));
  // Designed 30 twips past the window's edge, which cut it there: it ends at the edge.
  chkActive = FormDesign::add<QCheckBox>(this, "chkActive", 3180, 1200, 2685, 225,
                                         QStringLiteral("Само в Действащи актове"));
  Frame2 = FormDesign::add<QGroupBox>(this, "Frame2", 60, 1440, 5715, 2835,
                                      QStringLiteral("Категории:"));
  TreeView1 = FormDesign::add<QTreeWidget>(Frame2, "TreeView1", 60, 240, 5595, 2535);
  TreeView1->setHeaderHidden(true);
  fitColumnToEntries(TreeView1);
  Command1 =
      FormDesign::add<QPushButton>(this, "Command1", 120, 4380, 1515, 435, QStringLiteral("Търси"));
  // Buttons in a dialog are auto-default, and one that has the focus would take Enter for itself.
  // With this off for the small buttons, Enter starts the search.
  for (QPushButton* b : {cmdAND, cmdOR, cmdBEZ, cmdFrom, cmdTo}) b->setAutoDefault(false);
  Command1->setDefault(true);
  chkLastVer->setChecked(true);
  chkTitlesOnly->setChecked(true);
  chkActive->setChecked(true);
  setCaptionColor(chkFrom, kGrey);
  setCaptionColor(chkTo, palette().color(QPalette::Dark));

  connect(cmdAND, &QPushButton::clicked, this,
          [this] { insertLogicElem(QStringLiteral(" [И] ")); });
  connect(cmdOR, &QPushButton::clicked, this,
          [this] { insertLogicElem(QStringLiteral(" [ИЛИ] ")); });
  connect(cmdBEZ, &QPushButton::clicked, this,
          [this] { insertLogicElem(QStringLiteral(" [БЕЗ] ")); });
  connect(chkFrom, &QCheckBox::toggled, this, [this] { dateCheck_Click(chkFrom); });
  connect(chkTo, &QCheckBox::toggled, this, [this] { dateCheck_Click(chkTo); });
  // The numbers 1 and 2 are the ones by which setDate tells the two ends of the range apart. The
  // date is read at the time of the click, so the picker opens on the current choice.
  connect(cmdFrom, &QPushButton::clicked, this, [this] { openPicker(cmdFrom, sFromDate, 1); });
  connect(cmdTo, &QPushButton::clicked, this, [this] { openPicker(cmdTo, sToDate, 2); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // textEdited comes from the user's edits only, so the setText inside the handler does not call
  // it again.
  connect(txtSearch, &QLineEdit::textEdited, this, [this] { txtSearch_Edited(); });
  // textChanged comes for changes made by code as well. A kept selection belongs to the old text,
  // so any change drops it.
  connect(txtSearch, &QLineEdit::textChanged, this, [this] { m_keptStart = -1; });
  txtSearch->installEventFilter(this);
  // The signal also comes for each setCheckState made in code. Without the flag, filling the tree
  // or passing a tick down would start nodeCheck again for every item.
  connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (!m_filling) nodeCheck(item);
  });

  cWindows::add(this);
  Form_Load();
}

// ------------------------------------------------------------------------------ Loading

void frmSearch::Form_Load() {
  // Each step fails on its own: an exception is logged and the next step still runs, so a database
  // error leaves a window that can be used without its categories.
  const auto step = [](auto&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      qCWarning(lcSearch) << "loading the search window:" << e.what();
    }
  };
  step([&] {
    if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  });
  bGoClose = false;
  step([&] { setTexts(); });
  step([&] {
    const QDate today = QDate::currentDate();
    const QString caption = QStringLiteral("%1. %2. %3")
                                .arg(twoDigits(today.day()), twoDigits(today.month()))
                                .arg(today.year());
    // The same day is held in two forms, for example "05. 03. 2024" on the box and "2024-03-05"
    // for the query. Both ends start at today but count only while their box is checked.
    chkFrom->setText(caption);
    chkTo->setText(caption);
    sFromDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    sToDate = sFromDate;
  });
  step([&] { fillTrees(); });
  // The limit also holds for text set by code: the normalised query that runSearch writes back and
  // an inserted operator are cut at 60 characters.
  txtSearch->setMaxLength(60);
  // Equal to the normal state without a set date, so the first activation leaves the last-version
  // box as the constructor set it.
  bKakEBiloChanged = false;
  step([&] { FormDesign::centerOn(this, mainWindow()); });
}

// Replaces the captions given at construction with the stored texts. chkCanceled and chkActive are
// not among them and keep theirs.
void frmSearch::setTexts() {
  // No picture of its own: the frame shows the program's icon, not the desktop's blank one.
  setWindowTitle(QStringLiteral("Търсене в цялата база"));
  cmdAND->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_AND")));
  cmdOR->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_OR")));
  cmdBEZ->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_ANDNOT")));
  Command1->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_SEARCH")));
  Label2->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_FROMDATE")));
  Label3->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_TODATE")));
  chkLastVer->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_LASTVERONLY")));
  chkTitlesOnly->setText(FormDesign::text(QStringLiteral("TXT_SEARCH_TITLESONLY")));
  Frame2->setTitle(FormDesign::text(QStringLiteral("TXT_SEARCH_CATS")));
}

void frmSearch::fillTrees() {
  // Only the first row is used: the one with the highest ae names the root category.
  const std::optional<cRecordSet> rs = getOptions().DB().ExecQuery(
      QStringLiteral(
          "SELECT cs.nm AS nm, rid AS id FROM cts LEFT JOIN cs ON rid=cs.id ORDER BY ae DESC"),
      true, 0);
  if (!rs) return;
  // Set before the first check state is written, as the itemChanged connection is already live.
  m_filling = true;
  TreeView1->hide();
  TreeView1->clear();
  if (rs->Rows().Count() > 0) {
    const Items& first = rs->Rows().Item(1).Items();
    bool ok = false;
    const qint32 rootId = first.Item(QStringLiteral("id")).text().toInt(&ok);
    if (ok) {
      auto* root = new QTreeWidgetItem(TreeView1, {first.Item(QStringLiteral("nm")).text()});
      root->setData(0, kKeyRole, QStringLiteral("key%1").arg(rootId));
      root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
      // Every category starts checked, which getCheckedCategories reports as no restriction at
      // all.
      root->setCheckState(0, Qt::Checked);
      fillTree(TreeView1, rootId);
      root->setExpanded(true);
      TreeView1->show();
    }
  }
  m_filling = false;
}

// Hangs the categories under the nodes already in the tree, in one pass over the rows. A row is
// placed only if its parent is there by then. With root 1, the row (id 5, pid 1) comes before (id
// 9, pid 5), so 9 finds its parent; this needs each parent to have a pid lower than its own id.
// Rows with an absent parent are left out.
void frmSearch::fillTree(QTreeWidget* tree, qint32 rootId) {
  const std::optional<cRecordSet> rs = getOptions().DB().ExecQuery(
      QStringLiteral("SELECT id, nm, pid FROM cs WHERE pid >= %1 ORDER BY pid, py").arg(rootId),
      true, 0);
  if (!rs) return;
  QHash<QString, QTreeWidgetItem*> nodes;
  // Starts the lookup with what the tree holds, which is the root that fillTrees has just added.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    nodes.insert((*it)->data(0, kKeyRole).toString(), *it);
  // Put back rather than cleared at the end, because fillTrees is still filling when this returns.
  const bool wasFilling = m_filling;
  m_filling = true;
  for (const cDBRow& row : rs->Rows()) {
    const Items& cells = row.Items();
    bool okId = false, okParent = false;
    // Cells count from 1 in the order of the SELECT: id, nm, pid. Changing the column list means
    // changing these numbers.
    const qint32 id = cells.Item(1).text().toInt(&okId);
    const qint32 pid = cells.Item(3).text().toInt(&okParent);
    if (!okId || !okParent) continue;
    const QString key = QStringLiteral("key%1").arg(id);
    QTreeWidgetItem* parent = nodes.value(QStringLiteral("key%1").arg(pid));
    // The second test skips an id that is already in the tree, so a repeated row cannot give two
    // nodes with one key.
    if (!parent || nodes.contains(key)) continue;
    auto* node = new QTreeWidgetItem(parent, {cells.Item(2).text()});
    node->setData(0, kKeyRole, key);
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, Qt::Checked);
    nodes.insert(key, node);
  }
  m_filling = wasFilling;
}

// ------------------------------------------------------------------ Activation and closing

void frmSearch::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  const bool active = isActiveWindow();
  // Only a real change goes on. Two activations in a row would save this window's own text as the
  // main window's status and lose the other one.
  if (active == m_active) return;
  m_active = active;
  if (active)
    Form_Activate();
  else
    Form_Deactivate();
}

void frmSearch::Form_Activate() {
  // Swaps the two texts: the panel's is kept for Form_Deactivate, and this window's last one comes
  // back.
  if (QLabel* panel = statusPanel()) {
    sSavedStatus = panel->text();
    panel->setText(sOwnStatus);
  }
  // The whole query is selected, so typing replaces it at once.
  txtSearch->setSelection(0, int(txtSearch->text().size()));
  const bool pastDate = gMainForm() && gMainForm()->bIsSetDate;
  // While the main window has a date set, the last-version box is off and locked. It is checked
  // again only when the date has gone since the last activation (bKakEBiloChanged true, pastDate
  // false). If nothing changed, the user's choice stays.
  chkLastVer->setEnabled(!pastDate);
  if (pastDate)
    chkLastVer->setChecked(false);
  else if (pastDate != bKakEBiloChanged)
    chkLastVer->setChecked(true);
  bKakEBiloChanged = pastDate;
  if (isMinimized()) showNormal();
  txtSearch->setFocus();
}

// The run's text is the window's own, also while a message has taken the activation.
void frmSearch::setStatus(const QString& text) {
  sOwnStatus = text;
  if (QLabel* panel = statusPanel()) panel->setText(text);
}

void frmSearch::Form_Deactivate() {
  if (QLabel* panel = statusPanel()) {
    // The text is read back from the panel, so whatever was written there while the window was
    // active returns with it.
    sOwnStatus = panel->text();
    panel->setText(sSavedStatus);
  }
}

void frmSearch::closeEvent(QCloseEvent* event) {
  // Until bGoClose is set, closing means hiding, which keeps the query, the dates and the ticks
  // for the next showing.
  if (!bGoClose) {
    event->ignore();
    hide();
    return;
  }
  event->accept();
}

// Replaces the dialog's own handling, so rejecting it just hides the window, as closeEvent does.
void frmSearch::reject() { hide(); }

void frmSearch::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Gives the status panel back at the hide itself. Clearing m_active first means that a later
  // activation change does not swap the texts a second time.
  if (m_active) {
    m_active = false;
    Form_Deactivate();
  }
  // The main window takes the activation back once the hide is through, so that the next
  // showing activates this window anew.
  if (QWidget* owner = parentWidget()) {
    // The main window may be gone before the timer fires, hence the guarded pointer. The timer is
    // tied to this window too and lapses with it.
    QPointer<QWidget> main(owner->window());
    QTimer::singleShot(0, this, [this, main] {
      // By then another window may be active or this one shown again, and in both cases the
      // activation is left alone.
      if (main && !isVisible() && !QApplication::activeWindow()) main->activateWindow();
    });
  }
}

void frmSearch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ------------------------------------------------------------------------------ Controls

void frmSearch::txtSearch_Edited() {
  // Quotes are refused, typed or pasted; the caret stays where the user left it.
  QString t = txtSearch->text();
  if (!t.contains(QLatin1Char('\'')) && !t.contains(QLatin1Char('"'))) return;
  int caret = txtSearch->cursorPosition();
  // Only quotes before the caret shift it: in ab"c with the caret at 4, one quote goes and the
  // caret lands at 3, still behind the c. It must be worked out before the quotes are removed.
  caret -= int(t.left(caret).count(QLatin1Char('\'')) + t.left(caret).count(QLatin1Char('"')));
  t.remove(QLatin1Char('\''));
  t.remove(QLatin1Char('"'));
  txtSearch->setText(t);
  // setText puts the caret at the end, so it has to be set afterwards.
  txtSearch->setCursorPosition(caret);
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
  // An event filter runs before the box's own handler. Without a selection the caret position is
  // kept with length 0, and -1 in m_keptStart means that nothing is kept.
  if (watched == txtSearch && event->type() == QEvent::FocusOut) {
    // Seen before the box handles the focus loss, which clears the selection.
    m_keptStart =
        txtSearch->hasSelectedText() ? txtSearch->selectionStart() : txtSearch->cursorPosition();
    m_keptLength = txtSearch->hasSelectedText() ? int(txtSearch->selectedText().size()) : 0;
  } else if (watched == txtSearch && event->type() == QEvent::FocusIn) {
    m_keptStart = -1;
  }
  // The event is only watched, and the box still gets it.
  return QDialog::eventFilter(watched, event);
}

// Puts an operator at the caret or in place of the selection. Clicking a button moves the focus
// away from the box, so the place noted by eventFilter is restored first, and the checks then read
// it as if the focus had never left.
void frmSearch::insertLogicElem(const QString& element) {
  // A button that took the focus: the box's selection as it was before.
  if (!txtSearch->hasFocus() && m_keptStart >= 0) {
    if (m_keptLength > 0)
      txtSearch->setSelection(m_keptStart, m_keptLength);
    else
      txtSearch->setCursorPosition(m_keptStart);
  }
  const QString t = txtSearch->text().trimmed();
  const int p =
      txtSearch->hasSelectedText() ? txtSearch->selectionStart() : txtSearch->cursorPosition();
  // At least two characters must stand before the place, and the last but one must not be "]". In
  // "ab" the caret at 2 allows the insert and gives "ab [И] ". There the caret is at 7 and the
  // character at index 5 is "]", so a second operator straight after it is refused.
  if (p > 1 && t.mid(p - 2, 1) != QLatin1String("]")) {
    // The element takes the selection's place.
    if (!txtSearch->hasSelectedText()) txtSearch->setCursorPosition(p);
    txtSearch->insert(element);
  }
  // Typing can go on right behind the operator without a click into the box.
  txtSearch->setFocus();
}

void frmSearch::dateCheck_Click(QCheckBox* box) {
  setCaptionColor(box, box->isChecked() ? kRed : kGrey);
}

// Tries a picker that is already registered, then one loaded through the main window, and makes
// its own only when both fail. The result is therefore never null.
frmDateChooser* frmSearch::datePicker() {
  if (auto* picker = cWindows::find<frmDateChooser>()) return picker;
  if (IMainForm* main = gMainForm())
    if (auto* picker =
            qobject_cast<frmDateChooser*>(main->loadWindow(QStringLiteral("frmDateChooser"))))
      return picker;
  return new frmDateChooser;
}

void frmSearch::openPicker(QPushButton* b, const QString& date, qint16 status) {
  frmDateChooser* picker = datePicker();
  const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
  // Three zeros tell the picker that there is no valid date to start from.
  picker->iDay = qint16(d.isValid() ? d.day() : 0);
  picker->iMonth = qint16(d.isValid() ? d.month() : 0);
  picker->iYear = qint16(d.isValid() ? d.year() : 0);
  // Adds up button, window and offset in twips. The picker's top comes 460 below the button's
  // lower edge, and its right edge 100 to the right of the button's.
  const int topTw = Twips::fromPx(b->height()) + Twips::fromPx(b->y()) + Twips::fromPx(y()) + 460;
  const int leftTw = Twips::fromPx(b->width()) + Twips::fromPx(b->x()) -
                     Twips::fromPx(picker->width()) + Twips::fromPx(x()) + 100;
  FormDesign::moveTo(picker, leftTw, topTw);
  // Kept on the screen when the search window stands near its edge.
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // On a screen running from 0 to 1919 a picker 300 pixels wide starts at 1619 at the latest.
    picker->move(qBound(area.left(), picker->x(), area.right() - picker->width()),
                 qBound(area.top(), picker->y(), area.bottom() - picker->height()));
  }
  // Set before the picker is shown, so it knows from the start which end of the range it works
  // for.
  picker->iStatus = status;
  picker->show();
  picker->raise();
  picker->activateWindow();
}

void frmSearch::setDate(int which, int day, int month, int year) {
  // 1 is the start and 2 the end of the range; another number changes nothing.
  QCheckBox* box = which == 1 ? chkFrom : which == 2 ? chkTo : nullptr;
  if (!box) return;
  box->setText(QStringLiteral("%1. %2. %3").arg(day).arg(month).arg(year));
  // The caption takes the numbers unpadded, but the query text needs two digits: 5, 3, 2024 gives
  // "5. 3. 2024" and "2024-03-05".
  const QString date = QStringLiteral("%1-%2-%3").arg(year).arg(twoDigits(month), twoDigits(day));
  (which == 1 ? sFromDate : sToDate) = date;
  box->setChecked(true);
  // setChecked sends toggled only when the state changes, so the colour is also set directly for a
  // box that was already checked.
  dateCheck_Click(box);
}

// Copies the tick of one node to everything below it, using a list of pending nodes instead of
// recursion. Nodes above it keep their state, which does no harm to the search, as only leaves are
// read there.
void frmSearch::nodeCheck(QTreeWidgetItem* node) {
  const Qt::CheckState state = node->checkState(0);
  // Each setCheckState below sends itemChanged, which would otherwise come back here for every
  // descendant.
  m_filling = true;
  TreeView1->hide();
  QList<QTreeWidgetItem*> pending{node};
  while (!pending.isEmpty()) {
    QTreeWidgetItem* n = pending.takeLast();
    for (int i = 0; i < n->childCount(); ++i) {
      n->child(i)->setCheckState(0, state);
      pending.append(n->child(i));
    }
  }
  TreeView1->show();
  TreeView1->setCurrentItem(node);
  m_filling = false;
}

// ------------------------------------------------------------------------- The search run

bool frmSearch::validateQuery(const QString& text, qint16 minLength) {
  QString found;
  switch (cSearchQuery::checkQuery(text, minLength, chkTitlesOnly->isChecked(), found)) {
    case cSearchQuery::Valid:
      // Taken over only from an accepted query, so after a refused one, documents opened from an
      // older list still use the earlier term.
      keyword = found;
      return true;
    case cSearchQuery::Invalid:
      showMsgBox(FormDesign::text(QStringLiteral("TXT_SEARCH_INVALidQUERY")), vbOKOnly,
                 kProgramTitleMarker);
      return false;
    case cSearchQuery::Empty:
    case cSearchQuery::TooShort: {
      QString message = FormDesign::text(QStringLiteral("TXT_SEARCH_SHORTQUERY"));
      // Empty and too short share one message, which names the least length.
      message.replace(QLatin1String("%s"), QString::number(minLength), Qt::CaseInsensitive);
      showMsgBox(message, vbOKOnly, FormDesign::text(QStringLiteral("TXT_SEARCH_ERR")));
      return false;
    }
  }
  return false;
}

// Collects the ids of the checked leaves and tells whether every leaf was checked. With leaves 4
// and 7 checked and 9 not, ids is {4, 7} and the result false. A tree without items gives true and
// no ids, which the caller treats as no restriction.
bool frmSearch::getCheckedCategories(QList<qint32>& ids) const {
  bool all = true;
  ids.clear();
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
    // A node with children only groups them, and its own tick may differ from theirs.
    if ((*it)->childCount() > 0) continue;
    if ((*it)->checkState(0) == Qt::Checked) {
      bool ok = false;
      // Cuts off the three letters of "key": "key12" gives 12.
      const qint32 id = (*it)->data(0, kKeyRole).toString().mid(3).toInt(&ok);
      if (ok) ids.append(id);
    } else {
      all = false;
    }
  }
  return all;
}

void frmSearch::Command1_Click() {
  // A run handles events and shows messages, so a second click can arrive before the first run has
  // ended.
  if (m_running) return;
  m_running = true;
  QPointer<frmSearch> self(this);
  try {
    runSearch();
  } catch (const std::exception& e) {
    qCWarning(lcSearch) << "search run:" << e.what();
  }
  // The window may have been destroyed during the run, and then no member may be touched.
  if (!self) return;
  // Reached after an exception too, so a failed run does not leave the button disabled or the wait
  // cursor on.
  m_running = false;
  unsetCursor();
  Command1->setEnabled(true);
}

void frmSearch::runSearch() {
  QPointer<frmSearch> self(this);
  // The normalised text goes back into the box, so the user sees what is really searched, and the
  // later steps read it from there.
  txtSearch->setText(cSearchQuery::normalizeQuery(txtSearch->text()));
  QCoreApplication::processEvents();
  // Handling events can destroy this window, and so can the message boxes below, so self is tested
  // before the members are used again.
  if (!self) return;
  if (!validateQuery(txtSearch->text(), 4)) {
    if (self) txtSearch->setFocus();
    return;
  }
  QList<qint32> ids;
  // Three outcomes: all leaves checked, some checked, or none. The last stops the run, because an
  // empty id list would otherwise read as no category condition.
  const bool everyLeaf = getCheckedCategories(ids);
  if (!everyLeaf && ids.isEmpty()) {
    showMsgBox(FormDesign::text(QStringLiteral("TXT_SEARCH_NOSELCATS")), vbOKOnly,
               kProgramTitleMarker);
    if (self) txtSearch->setFocus();
    return;
  }
  // Every leaf checked: no category condition, so documents outside every category are found.
  if (everyLeaf) ids.clear();

  setCursor(Qt::WaitCursor);
  Command1->setEnabled(false);
  setStatus(FormDesign::text(QStringLiteral("TXT_SEARCH_SEARCHING")));

  cSearchSQL::Options o;
  o.text = txtSearch->text();
  o.lastVersionsOnly = chkLastVer->isChecked();
  o.categoryIds = ids;
  // An unchecked box passes a null text, so the stored date does not reach the builder.
  o.fromDate = chkFrom->isChecked() ? sFromDate : QString();
  o.toDate = chkTo->isChecked() ? sToDate : QString();
  o.titlesOnly = chkTitlesOnly->isChecked();
  o.repealedOnly = chkCanceled->isChecked();
  o.inForceOnly = chkActive->isChecked();
  // Without a main window these three fields keep the defaults of the options.
  if (IMainForm* main = gMainForm()) {
    o.bIsSetDate = main->bIsSetDate;
    o.sLawDateWhere = main->sLawDateWhere;
    o.sDocDateWhere = main->sDocDateWhere;
  }
  cDBMul& db = getOptions().DB();
  cSearchSQL builder(db);
  const std::optional<QString> sql = builder.buildSearchSQL(o);
  // If no statement could be built, nothing is executed and the run takes the same error path as a
  // failed query.
  const std::optional<cRecordSet> rs =
      sql ? db.ExecQuery(*sql, false, 0) : std::optional<cRecordSet>();
  if (!rs) {
    qCWarning(lcSearch) << "search failed:" << db.LastDBError();
    // Cursor and button are restored before the message, so they are right while it is open.
    unsetCursor();
    Command1->setEnabled(true);
    showMsgBox(QStringLiteral("Грешка при опита за търсене"), vbOKOnly, kProgramTitleMarker);
    return;
  }
  const qint32 n = rs->Rows().Count();
  QString count = FormDesign::text(QStringLiteral("TXT_SEARCH_HOWMANY"));
  count.replace(QLatin1String("%1"), QString::number(n), Qt::CaseInsensitive);
  // The count is written before the test for zero, so the panel shows it for an empty result too.
  setStatus(count);
  if (n == 0) {
    unsetCursor();
    Command1->setEnabled(true);
    showMsgBox(FormDesign::text(QStringLiteral("TXT_SEARCH_NORESULTS")), vbOKOnly,
               kProgramTitleMarker);
    if (self) txtSearch->setFocus();
    return;
  }
  // Every successful run gets a results window of its own, and earlier lists stay open. It is
  // created without a parent, filled while still hidden, and placed last.
  auto* result = new frmResult(txtSearch->text());
  result->fillList(*rs);
  result->showInWorkArea();
}

// -------------------------------------------------------------------- Used by other windows

void frmSearch::NavigateDoc(const QString& docid, const QString& tid, const QString& sType) {
  // A blank id is passed over silently, while one that is not a number is logged. Neither opens
  // anything.
  if (docid.trimmed().isEmpty()) return;
  bool ok = false;
  const qint32 id = docid.trimmed().toInt(&ok);
  if (!ok) {
    qCWarning(lcSearch) << "NavigateDoc: not a document id:" << docid;
    return;
  }
  NavigateDoc(id, tid, sType);
}

void frmSearch::NavigateDoc(qint32 docid, const QString& tid, const QString& sType) {
  // A tree node is a whole number; anything else opens at the top of the page.
  bool okNode = false;
  const qint32 node = tid.trimmed().toInt(&okNode);
  const QString anchor = okNode ? QString::number(node) : QStringLiteral("top");
  // Type "1" with id 1203 gives "V1203" and any other type "D1203". The tag is what recognises a
  // document that is already open.
  const QString tag = (sType == QLatin1String("1") ? QStringLiteral("V") : QStringLiteral("D")) +
                      QString::number(docid);
  QPointer<frmDocument> window;
  for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument")))
    if (cWindows::tag(w) == tag) {
      window = qobject_cast<frmDocument*>(w);
      break;
    }
  if (!window) {
    auto* created = new frmDocument;
    window = created;
    frmDocument::showWindow(created);
    // Building can fail, and the window can be closed meanwhile; the guarded pointer shows the
    // second case. Either way there is nothing to scroll.
    if (!created->BuildDocument2(docid, sType, false) || !window) return;
    window->SelectTreeid(anchor);
    return;
  }
  frmDocument::bringForward(window, false);
  // A document that was already open moves only to a real node. Without one the reader's place is
  // kept, whereas a new window is sent to "top".
  if (window && okNode) window->SelectTreeid(anchor);
}

QString frmSearch::GetDocTitleByid(const QString& id) {
  bool ok = false;
  const qint32 n = id.trimmed().toInt(&ok);
  // Text that is not a number comes back as "id = ..." without asking the database.
  if (!ok) return QStringLiteral("id = ") + id;
  return GetDocTitleByid(n);
}

void frmSearch::moveCursorToEnd() { txtSearch->setCursorPosition(int(txtSearch->text().size())); }

QString frmSearch::GetDocTitleByid(qint32 id) {
  cDBMul& db = getOptions().DB();
  const std::optional<cRecordSet> rs = db.ExecQuery(
      QStringLiteral("SELECT     dv.id AS id,     dt.tt AS tt From     dt , dv Where     dt.id = "
                     "dv.dti AND     dv.id = %1")
          .arg(id),
      true, 0);
  // A failed query throws, but an id without a row gives "id = 5" for 5, so callers must expect
  // both an exception and a title that is only a stand-by text.
  if (!rs) throw AppError(db.LastDBError());
  if (rs->Rows().Count() == 0) return QStringLiteral("id = %1").arg(id);
  return rs->Rows().Item(1).Items().Item(QStringLiteral("tt")).text();
}
