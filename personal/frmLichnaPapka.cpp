// The personal folders window (see frmLichnaPapka.h). Every statement on fv and dfv goes to the
// user database; ids come from tags and keys as whole numbers, names as doubled-apostrophe texts.
#include "frmLichnaPapka.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include "Cp1251.h"
#include "FormDesign.h"
#include "IDocumentForm.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDB.h"
#include "cDBItem.h"
#include "cDBRow.h"
#include "cKeyedTree.h"
#include "cSTransaction.h"
#include "cStoredPlace.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmDocSelect.h"
#include "modCommon.h"
#include "modDocLookups.h"
#include "modMessage.h"
#include "modPersonal.h"

using personal::letMessagesThrough;
using personal::step;

namespace {

// Manages a tree of folders (table fv) and the documents filed in them (table dfv). A tree key is
// "key" plus the folder id; a list key is "V" or "D" plus the document's id, with tp as the item's
// tag. A change of the filed documents goes to the database, then sListedKey is cleared and
// listFolder() reads the folder again. m_inListing marks selections made by code, and bDialogUp
// keeps the window from closing itself under a box. The window deletes itself on closing, so after
// calls that run messages a QPointer tells whether it still exists.
const QString kTopKey = QStringLiteral("OPT_LPView_TOP");
const QString kLeftKey = QStringLiteral("OPT_LPView_LEFT");
// The calls idInKey(sListedKey, 3) count on these three characters: "key12" is folder 12. Another
// length needs those calls changed too.
const QString kNodePrefix = QStringLiteral("key");

QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

cDB* userDb() { return getOptions().UserDB(); }

void setPointer(int pointer) {
  if (IMainForm* m = gMainForm()) m->setMousePointer(pointer);
}

QString replaceCount(QString text, qint64 n) {
  return text.replace(QStringLiteral("%s"), QString::number(n), Qt::CaseInsensitive);
}

}  // namespace

// Without a parent given, the main window becomes the owner, above which a tool window stays.
// WA_DeleteOnClose makes close() the end of the object.
frmLichnaPapka::frmLichnaPapka(QWidget* parent)
    : QWidget(
          parent ? parent : (gMainForm() ? gMainForm()->window() : nullptr),
          Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmLichnaPapka"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Списък на лични папки"));
  FormDesign::setClientSize(this, 8385, 4470);

  tvwCategories = FormDesign::add<cKeyedTree>(this, "tvwCategories", 60, 60, 2655, 3495);
  txtFolderName = FormDesign::add<QLineEdit>(this, "txtFolderName", 60, 3600, 2655, 315);
  txtFolderName->setText(QStringLiteral("Нов Случай"));
  lbl = FormDesign::add<QLabel>(this, "lbl", 2820, 60, 5475, 285,
                                QStringLiteral("Документи към избраната папка:"));
  ListView1 = new cKeyedTree(this, true);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  FormDesign::place(ListView1, 2820, 360, 5475, 3555);
  ListView1->setHeaderHidden(true);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  struct Button {
    const char* caption;
    int left, width;
  };
  // cmd keeps this order and the class addresses the buttons by index: 0 new folder, 1 delete, 2
  // remove, 3 add, 4 cancel. Putting a button in between would shift the connections and the
  // texts.
  const Button buttons[] = {{"Нова папка", 60, 1275},
                            {"Изтрий", 1440, 1275},
                            {"Премахни", 4260, 1335},
                            {"Добави ...", 2820, 1335},
                            {"Отказ", 7080, 1215}};
  for (const Button& b : buttons)
    cmd << FormDesign::add<QPushButton>(this, "cmd", b.left, 4020, b.width, 375,
                                        QString::fromUtf8(b.caption));
  cmdOpen = FormDesign::add<QPushButton>(this, "cmdOpen", 5760, 4020, 1215, 375,
                                         QStringLiteral("Отвори"));
  // Both buttons need a document: a click in the list turns them on, and listFolder() sets cmdOpen
  // again by whether the folder has entries.
  cmd[2]->setEnabled(false);
  cmdOpen->setEnabled(false);

  connect(cmd[0], &QPushButton::clicked, this, &frmLichnaPapka::newFolder);
  connect(cmd[1], &QPushButton::clicked, this, &frmLichnaPapka::deleteFolder);
  connect(cmd[2], &QPushButton::clicked, this, &frmLichnaPapka::removeDocuments);
  connect(cmd[3], &QPushButton::clicked, this, &frmLichnaPapka::addDocuments);
  connect(cmd[4], &QPushButton::clicked, this, &QWidget::close);
  connect(cmdOpen, &QPushButton::clicked, this, &frmLichnaPapka::openDocuments);
  // Unlike currentItemChanged, this signal also comes for the folder already selected, which
  // listFolder() needs to start a rename.
  connect(tvwCategories, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { listFolder(item); });
  connect(tvwCategories, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Keyboard moves list the folder; mouse clicks do it through itemClicked.
    if (!m_inListing && !m_mouseDown && !bDragging && item) listFolder(item);
  });
  m_deactivated.setSingleShot(true);
  m_deactivated.setInterval(150);
  connect(&m_deactivated, &QTimer::timeout, this, &frmLichnaPapka::closeIfDeactivated);
  m_renameTimer.setSingleShot(true);
  // A second click on the selected folder renames it, unless the tree has lost the keys in the
  // meantime (a button, a dialog of the window), as the platform's trees drop a pending edit.
  connect(&m_renameTimer, &QTimer::timeout, this, [this] {
    // The folder is looked up by its key, because a rebuild of the tree may have replaced the item
    // since the click.
    if (!bDragging && !bDialogUp && tvwCategories->hasFocus())
      tvwCategories->startLabelEdit(tvwCategories->find(m_renameKey));
  });
  connect(tvwCategories, &QTreeWidget::itemDoubleClicked, this, [this] {
    // The first click may have armed a rename; it is called off before all documents of the folder
    // are selected and opened.
    m_renameTimer.stop();
    ListView1->selectAll();
    openDocuments();
  });
  // The slot refuses a name through its reference argument, so it must run before the tree goes
  // on.
  connect(tvwCategories, &cKeyedTree::afterLabelEdit, this, &frmLichnaPapka::afterLabelEdit,
          Qt::DirectConnection);
  connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
    cmdOpen->setEnabled(true);
    cmd[2]->setEnabled(true);
  });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &frmLichnaPapka::openDocuments);

  // Mouse events go to the viewports of the trees and keys to the focused child, so the filter is
  // put on each child widget that exists by now. A child created later is not watched.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // The window's keys reach it from its first showing: the focus given to it goes to the tree.
  setFocusProxy(tvwCategories);
  Form_Load();
}

frmLichnaPapka::~frmLichnaPapka() {
  // The trees go with the widget base, after this window has ended: what they say then
  // reaches nothing of it.
  tvwCategories->disconnect(this);
  ListView1->disconnect(this);
}

// ------------------------------------------------------------------------------- Life cycle

void frmLichnaPapka::Form_Load() {
  cStoredPlace::restore(this, kTopKey, kLeftKey, QPoint(400, 400));
  step([&] {
    if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  });
  step([&] { setTexts(); });
  bDialogUp = false;
  bDeleting = false;
  step([&] {
    cDB* db = userDb();
    // fillFolders() starts from parent 0, so this row becomes the top folder of an empty table;
    // without it newFolder() would have no parent to insert under.
    if (db && db->GetSingleValue(QStringLiteral("SELECT * FROM fv")).toString().isEmpty())
      db->ExecNonQuery(QStringLiteral("INSERT INTO fv VALUES(1,0,'Papka')"));
  });
  step([&] {
    rebuildTree();
    if (QTreeWidgetItem* root = tvwCategories->topLevelItem(0)) {
      // Keeps currentItemChanged from listing the folder as well; the direct call below does it.
      m_inListing = true;
      tvwCategories->setCurrentItem(root);
      m_inListing = false;
      // listFolder() reads the database only if the folder's key differs from sListedKey. Clearing
      // it forces a fresh read, here and after each change of the entries.
      sListedKey.clear();
      listFolder(root);
    }
  });
}

void frmLichnaPapka::setTexts() {
  setWindowIcon(QIcon());
  // An empty text keeps the caption set in the constructor.
  auto set = [](auto* w, const char* key) {
    const QString t = text(key);
    if (!t.isEmpty()) w->setText(t);
  };
  const QString title = text("TXT_FAVORITES_TITLE");
  if (!title.isEmpty()) setWindowTitle(title);
  set(lbl, "TXT_FAVORITES_LBL");
  set(cmd[0], "TXT_FAVORITES_NEWFOLDER");
  set(cmd[1], "TXT_FAVORITES_DELETE");
  set(cmd[2], "TXT_FAVORITES_REMOVE");
  set(cmd[3], "TXT_FAVORITES_ADD");
  set(cmd[4], "TXT_CANCEL");
  set(cmdOpen, "TXT_OPEN");
}

void frmLichnaPapka::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activateWindow();
  if (!focusWidget()) tvwCategories->setFocus();
}

void frmLichnaPapka::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Another window of this program took the activation: the window goes, unless one of its
  // own boxes or dialogs is up. The platform may hand the activation on for a moment while a
  // box of ours closes, so only a change that lasts counts. Switching to another program
  // leaves no active window here.
  if (holdsActivation()) {
    // closeIfDeactivated() needs to know that the window was active at least once; coming back
    // before the timer ends calls the closing off.
    m_hadActivation = true;
    m_deactivated.stop();
  } else {
    m_deactivated.start();
  }
}

// A tool window counts as active while its main window is (the style's shared activation):
// what counts is the window that really has it.
bool frmLichnaPapka::holdsActivation() const {
  QWidget* active = QApplication::activeWindow();
  return active == this || isAncestorOf(active);
}

void frmLichnaPapka::closeIfDeactivated() {
  // Shown but not yet activated by the window manager: the main window is still the active one.
  if (bDialogUp || m_closed || !m_hadActivation || !QApplication::activeWindow() ||
      holdsActivation())
    return;
  close();
}

void frmLichnaPapka::closeEvent(QCloseEvent* event) {
  // The place is saved once, and closeIfDeactivated() leaves a window that is already closing
  // alone.
  if (!m_closed) {
    m_closed = true;
    step([&] { cStoredPlace::save(this, QString(), QString(), kTopKey, kLeftKey); });
  }
  QWidget::closeEvent(event);
}

// Shows a box with bDialogUp set. The window may be gone when the answer comes, so a caller that
// goes on must test a pointer of its own. The flag is cleared, not restored: who needs it set
// afterwards sets it again.
int frmLichnaPapka::ask(const QString& text, int flags, const QString& title) {
  QPointer<frmLichnaPapka> self(this);
  bDialogUp = true;
  const int answer = showMsgBox(text, flags, title);
  if (self) bDialogUp = false;
  return answer;
}

// ------------------------------------------------------------------------------------- Tree

bool frmLichnaPapka::rebuildTree() {
  // Clearing and refilling changes the current item, which must not list folders. Items from
  // before must not be used after this call; callers keep the key and look the folder up again.
  // The result is false if a folder was met twice.
  m_inListing = true;
  tvwCategories->clearItems();
  QSet<qint32> seen;
  const bool clean = fillFolders(0, nullptr, seen);
  m_inListing = false;
  return clean;
}

// Adds the folders whose pid is given, then calls itself for each of them, one query a level. With
// rows 1 (pid 0) and 2 (pid 1), the call for 0 adds folder 1 and the call for 1 puts folder 2
// below it.
bool frmLichnaPapka::fillFolders(qint32 pid, QTreeWidgetItem* parent, QSet<qint32>& seen) {
  cDB* db = userDb();
  if (!db) return true;
  const auto rs =
      db->ExecQuery(QStringLiteral("SELECT id, nm FROM fv WHERE pid = ") + QString::number(pid));
  if (!rs) return true;
  bool clean = true;
  for (const cDBRow& row : rs->Rows()) {
    qint32 id = 0;
    // A row whose id is not a whole number is left out without making the result false.
    if (!personal::toId(row.Items().Item(1).text(), id)) continue;
    // A folder met twice (a cycle, a repeated id) is not entered again.
    if (seen.contains(id)) {
      clean = false;
      continue;
    }
    // Noted before going deeper, so that a repeat of this id further down is caught as well.
    seen.insert(id);
    QTreeWidgetItem* node = tvwCategories->addItem(parent, kNodePrefix + QString::number(id),
                                                   row.Items().Item(2).text(), id);
    if (!node) continue;
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    if (!parent) node->setExpanded(true);
    if (!fillFolders(id, node, seen)) clean = false;
    // Only top-level folders open by themselves; this second call comes when the children are
    // there.
    if (!parent) node->setExpanded(true);
  }
  return clean;
}

// The root is known by its position alone: the first top-level item. It cannot be renamed, moved
// or deleted, so these operations ask here first.
bool frmLichnaPapka::isRoot(const QTreeWidgetItem* node) const {
  return node && node == tvwCategories->topLevelItem(0);
}

// The tag is the id that fillFolders() and newFolder() gave to addItem().
qint32 frmLichnaPapka::folderId(const QTreeWidgetItem* node) {
  return cKeyedTree::tag(node).toInt();
}

// Climbs from the parent of node, so a folder does not count as below itself; treeDragDrop()
// compares the two keys separately for that.
bool frmLichnaPapka::isBelow(const QTreeWidgetItem* node, const QString& key) {
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
    if (cKeyedTree::key(p) == key) return true;
  return false;
}

// A name that the ANSI code page cannot hold is refused with a message before any statement is
// run.
bool frmLichnaPapka::nameFits(const QString& name) {
  if (mrv::fitsAnsi(name)) return true;
  ask(text("TXT_FAVORITES_BADNAME"), vbExclamation, kProgramTitleMarker);
  return false;
}

void frmLichnaPapka::newFolder() {
  // The new folder goes below the current one. Its node is added only after the row is stored, and
  // it is then made current, which AddCase() and addDocuments() rely on to find it.
  QTreeWidgetItem* parent = tvwCategories->currentItem();
  const QString name = txtFolderName->text();
  if (name.trimmed().isEmpty() || !parent) return;
  if (!nameFits(name)) return;
  cDB* db = userDb();
  if (!db) return;
  // One more than the highest id: 1, 2 and 7 give 8, and gaps are not filled. An empty table gives
  // the default 0, so the first id is 1.
  const qint32 id =
      db->GetSingleValue(QStringLiteral("SELECT MAX(id) FROM fv"), 0).toString().toInt() + 1;
  // The name is filled in last; put in earlier, a percent sign with a digit in it would be taken
  // for a marker by the next arg().
  const QString sql = QStringLiteral("INSERT INTO fv(id, pid, nm) VALUES (%1, %2, %3)")
                          .arg(id)
                          .arg(folderId(parent))
                          .arg(sqlText(name));
  cSTransaction& tr = db->Transaction();
  tr.Begin();
  // The result of Begin() is not tested here, so isStarted() decides whether there is anything to
  // commit. A failed insert skips the commit and goes straight to the rollback.
  if (!db->ExecQuery(sql) || (tr.isStarted() && !tr.Commit())) {
    tr.Rollback();
    ask(text("TXT_FAVORITES_DBERR"), vbCritical, QStringLiteral("Error"));
    return;
  }
  QTreeWidgetItem* node =
      tvwCategories->addItem(parent, kNodePrefix + QString::number(id), name, id);
  if (!node) return;
  node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
  // The selection must not list the folder yet; that happens below, after the name box is cleared
  // and the messages are through.
  m_inListing = true;
  parent->setExpanded(true);
  tvwCategories->setCurrentItem(node);
  m_inListing = false;
  QPointer<frmLichnaPapka> self(this);
  step([&] { txtFolderName->clear(); });
  step([&] { tvwCategories->setFocus(); });
  letMessagesThrough();
  if (!self) return;
  // The current item is read again, since messages have run and another folder may be selected by
  // now.
  step([&] { listFolder(tvwCategories->currentItem()); });
  letMessagesThrough();
  if (!self) return;
  step([&] { tvwCategories->startLabelEdit(tvwCategories->currentItem()); });
  letMessagesThrough();
}

// Deletes a folder, the folders below it and their dfv rows in one transaction, so that a failure
// keeps them all. The tree is not changed: deleteFolder() rebuilds it when the result is true.
bool frmLichnaPapka::walk_tree(QTreeWidgetItem* node) {
  // Deepest first: each child's subtree before the child, the node itself last.
  QList<qint32> order;
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* n) {
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i));
    order << folderId(n);
  };
  // For folder 2 holding 3 and 4, with 5 inside 3, the order becomes 5, 3, 4, 2.
  collect(node);
  cDB* db = userDb();
  if (!db) return false;
  cSTransaction& tr = db->Transaction();
  if (!tr.Begin()) {
    ask(db->LastDBError(), vbCritical, QStringLiteral("Грешка"));
    return false;
  }
  for (qint32 id : order) {
    const QString n = QString::number(id);
    if (!db->ExecNonQuery(QStringLiteral("DELETE FROM fv WHERE id = ") + n) ||
        !db->ExecNonQuery(QStringLiteral("DELETE FROM dfv WHERE fid = ") + n)) {
      // The error text is taken before the rollback, which may replace it. The box comes after the
      // rollback, so no transaction stays open while the user reads.
      const QString error = db->LastDBError();
      tr.Rollback();
      ask(error, vbCritical, QStringLiteral("Грешка"));
      return false;
    }
  }
  if (!tr.Commit()) {
    const QString error = db->LastDBError();
    tr.Rollback();
    ask(error, vbCritical, QStringLiteral("Грешка"));
    return false;
  }
  return true;
}

void frmLichnaPapka::deleteFolder() {
  QPointer<frmLichnaPapka> self(this);
  // While this is set, listFolder() does not take the click on the folder for a request to rename
  // it.
  bDeleting = true;
  // Set before messages pass, so that the window does not close itself before or under the
  // question, which does not go through ask().
  bDialogUp = true;
  letMessagesThrough();
  if (!self) return;
  QTreeWidgetItem* node = tvwCategories->currentItem();
  if (node && !isRoot(node)) {
    const int answer = showMsgBox(text("TXT_FAVORITES_RUSURE_DELFOLDER"), vbOKCancel | vbQuestion,
                                  kProgramTitleMarker);
    if (!self) return;
    // The box ran messages, so the selection is read again and tested again; the item from before
    // may be gone.
    node = tvwCategories->currentItem();
    if (answer == vbOK && node && !isRoot(node)) {
      // The parent is remembered by key, because rebuildTree() replaces the items.
      const QString parentKey = cKeyedTree::key(node->parent());
      // walk_tree() can show boxes of its own.
      bDialogUp = true;
      if (walk_tree(node)) {
        rebuildTree();
        QTreeWidgetItem* parent = tvwCategories->find(parentKey);
        // If the parent is not found in the new tree, the root is selected instead.
        if (!parent) parent = tvwCategories->topLevelItem(0);
        m_inListing = true;
        tvwCategories->setCurrentItem(parent);
        m_inListing = false;
        sListedKey.clear();
        listFolder(parent);
      }
    }
  }
  if (!self) return;
  bDialogUp = false;
  bDeleting = false;
}

void frmLichnaPapka::afterLabelEdit(QTreeWidgetItem* item, const QString& text, bool& cancel) {
  // Setting cancel makes the tree drop the edited text. The root and blank names are refused
  // without a message.
  if (isRoot(item) || text.trimmed().isEmpty()) {
    cancel = true;
    return;
  }
  if (!nameFits(text)) {
    cancel = true;
    return;
  }
  cDB* db = userDb();
  if (!db || !db->ExecQuery(QStringLiteral("UPDATE fv SET nm=") + sqlText(text) +
                            QStringLiteral(" WHERE id=") + QString::number(folderId(item)))) {
    // The label keeps the name that is stored.
    cancel = true;
    ask(db ? db->LastDBError() : QString(), vbCritical, QStringLiteral("Грешка"));
  }
}

// ---------------------------------------------------------------------------------- Listing

void frmLichnaPapka::listFolder(QTreeWidgetItem* node) {
  // Makes node current, reads its documents if needed and may arm a rename. Nothing is listed
  // during a drag, so completeDrag() ends the drag before calling this.
  if (!node || bDragging) return;
  QPointer<frmLichnaPapka> self(this);
  ListView1->hide();
  m_inListing = true;
  tvwCategories->setCurrentItem(node);
  m_inListing = false;
  tvwCategories->setDropHighlight(node);
  // nodeAtMouseDown is the folder that was current before the press. With "key3" current, a click
  // on "key5" only lists it; a click on "key3" itself arms the rename.
  if (!bDeleting && !nodeAtMouseDown.isEmpty() && nodeAtMouseDown == cKeyedTree::key(node)) {
    nodeAtMouseDown.clear();
    // As the platform's trees do: a double-click in the meantime opens instead.
    m_renameKey = cKeyedTree::key(node);
    m_renameTimer.start(QApplication::doubleClickInterval());
  }
  setPointer(11);
  lbl->setText(text("TXT_FAVORITES_LBL") + QStringLiteral(" `") + node->text(0) +
               QStringLiteral("`"));
  // For the folder already shown the query is skipped, so the list keeps its items and selection.
  if (cKeyedTree::key(node) != sListedKey) {
    sListedKey = cKeyedTree::key(node);
    ListView1->clearItems();
    cDB* db = userDb();
    const auto rs = db ? db->ExecQuery(QStringLiteral("SELECT dvi, tp FROM dfv WHERE fid = ") +
                                       QString::number(folderId(node)))
                       : std::nullopt;
    const QStringList texts = personal::versionTexts();
    if (rs) {
      for (const cDBRow& row : rs->Rows()) {
        step([&] {
          qint32 dvi = 0;
          // The return leaves only this row's function: an entry without a usable id is passed
          // over and the next row follows.
          if (!personal::toId(row.Items().Item(1).text(), dvi)) return;
          const QString tp = row.Items().Item(2).text();
          // With tp "1" dvi is a version id: 345 gets the key "V345" and the caption of that
          // version, or "id = 345" in place of a missing title. With another tp it is a document
          // id: 12 gets "D12".
          const bool act = tp.trimmed() == QLatin1String("1");
          QString title;
          if (act) {
            title = GetDocTitleByVerid(dvi);
            if (title.isEmpty()) title = QStringLiteral("id = ") + QString::number(dvi);
            title = personal::versionCaption(title, dvi, QStringLiteral(" - "), texts);
          } else {
            title = GetDocTitleByid(dvi);
          }
          ListView1->addItem(
              nullptr, (act ? QStringLiteral("V") : QStringLiteral("D")) + QString::number(dvi),
              title, tp);
        });
      }
    }
  }
  if (!self) return;
  ListView1->show();
  setPointer(0);
  cmdOpen->setEnabled(ListView1->topLevelItemCount() > 0);
  letMessagesThrough();
}

qint32 frmLichnaPapka::countSelectedItems(const QTreeWidget* list) const {
  // Without a list ListView1 is counted. The leading colons choose the free function of the same
  // name; without them the method would call itself.
  return ::countSelectedItems(list ? list : ListView1);
}

// Copies ids and types out of the selected items, so the result stays usable when the list is
// refilled or the window closes. Key "V345" gives 345 from position 1; a key without a number is
// passed over.
QList<frmLichnaPapka::Entry> frmLichnaPapka::selectedEntries() const {
  QList<Entry> out;
  for (QTreeWidgetItem* item : ListView1->selectedInOrder()) {
    Entry e;
    e.key = cKeyedTree::key(item);
    if (!personal::toId(e.key.mid(1), e.dvi)) continue;
    e.tp = cKeyedTree::tag(item).toString();
    out << e;
  }
  return out;
}

// Entries 5 of type 1 and 9 of type 2 give ((dvi=5 AND tp='1') OR (dvi=9 AND tp='2')). The outer
// brackets are needed, as callers put a fid condition and AND in front; without them the OR would
// reach other folders. The callers make sure the list is not empty.
QString frmLichnaPapka::entriesCondition(const QList<Entry>& entries) {
  QStringList parts;
  for (const Entry& e : entries)
    parts << QStringLiteral("(dvi=%1 AND tp=%2)").arg(e.dvi).arg(sqlText(e.tp));
  return QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

void frmLichnaPapka::openDocuments() {
  const qint32 n = countSelectedItems();
  // Up to 3 documents open without a question, 4 or 5 after one. From 6 on a second question
  // follows when three are open: with 6 selected it says that 3 remain.
  if (n > 3) {
    bDialogUp = true;
    QPointer<frmLichnaPapka> self(this);
    const int answer = showMsgBox(replaceCount(text("TXT_FAVORITES_RUSURE_TOOMANY"), n), vbOKCancel,
                                  text("TXT_FAVORITES_OPENMULTDOCS"));
    if (!self) return;
    if (answer != vbOK) {
      bDialogUp = false;
      return;
    }
  }
  // A copy: the window may close while the documents open.
  const QList<Entry> entries = selectedEntries();
  // The texts are prepared here because the loop may outlive the window, of which it touches
  // nothing except through self.
  const QString moreText = replaceCount(text("TXT_FAVORITES_RUSURE_MORETOLOAD"), n - 3);
  const QString moreTitle = text("TXT_QUESTION");
  QPointer<frmLichnaPapka> self(this);
  int opened = 0;
  for (const Entry& e : entries) {
    if (opened == 3 && n > 5) {
      if (self) self->bDialogUp = true;
      const int answer = showMsgBox(moreText, vbOKCancel, moreTitle);
      if (self) self->bDialogUp = false;
      if (answer != vbOK) break;
    }
    IInfoForm* info = gInfoForm();
    if (!info) break;
    QString tag = e.key;
    try {
      info->docNavigate(e.dvi, tag, e.tp, QStringLiteral("top"), QString(), 0);
    } catch (const std::exception& ex) {
      qCWarning(lcPersonal) << "opening stopped:" << ex.what();
      // An exception ends the opening; the documents opened so far stay and still count.
      break;
    }
    ++opened;
  }
  // The documents are the main window's: it takes the activation from this tool window, which
  // then goes as another window of the program became active.
  if (opened > 0) {
    if (IMainForm* m = gMainForm()) {
      if (QWidget* w = m->window()) w->activateWindow();
    }
  }
}

void frmLichnaPapka::removeDocuments() {
  // Takes the selected entries out of the listed folder only. The condition includes its fid, so
  // the same document filed in another folder stays there.
  if (ListView1->topLevelItemCount() == 0 || countSelectedItems() == 0) return;
  QPointer<frmLichnaPapka> self(this);
  const int answer =
      ask(text("TXT_FAVORITES_RUSURE_REMDOCS"), vbOKCancel | vbQuestion, kProgramTitleMarker);
  if (!self || answer != vbOK) return;
  // Read after the answer, so the entries deleted are those selected at that moment.
  const QList<Entry> entries = selectedEntries();
  cDB* db = userDb();
  if (db && !entries.isEmpty())
    db->ExecNonQuery(QStringLiteral("DELETE FROM dfv WHERE fid=") +
                     QString::number(personal::idInKey(sListedKey, 3)) + QStringLiteral(" AND ") +
                     entriesCondition(entries));
  sListedKey.clear();
  listFolder(tvwCategories->currentItem());
}

// -------------------------------------------------------------------------------- Dragging

void frmLichnaPapka::collectDragIds() {
  // Copied when the drag starts, so the drop moves these entries whatever the list shows by then.
  // Ids 5 and 9 make sDragIds "5,9".
  m_dragEntries = selectedEntries();
  QStringList ids;
  for (const Entry& e : m_dragEntries) ids << QString::number(e.dvi);
  sDragIds = ids.join(QLatin1Char(','));
}

void frmLichnaPapka::treeDragDrop(bool fromTree, QTreeWidgetItem* target) {
  // A dragged folder gets the target as its parent, and dragged documents get it as their folder.
  // Without a target nothing is stored, but completeDrag() still ends the drag.
  bool clean = true;
  if (fromTree) {
    QTreeWidgetItem* dragged = tvwCategories->currentItem();
    if (dragged && target && !isRoot(dragged)) {
      const QString targetKey = cKeyedTree::key(target);
      // A folder is not dropped on itself or below itself. With 3 inside 2, moving 2 into 3 would
      // make each the parent of the other, and neither would be reached from parent 0 again.
      if (targetKey != cKeyedTree::key(dragged) && !isBelow(target, cKeyedTree::key(dragged))) {
        if (cDB* db = userDb())
          db->ExecNonQuery(QStringLiteral("UPDATE fv SET pid=%1 WHERE id=%2")
                               .arg(folderId(target))
                               .arg(folderId(dragged)),
                           false);
        // The rebuild replaces the items, so the target is found again by its key before it is
        // opened.
        clean = rebuildTree();
        target = tvwCategories->find(targetKey);
        if (target) target->setExpanded(true);
        sListedKey.clear();
      }
    }
  } else if (target && cKeyedTree::key(target) != sListedKey && !m_dragEntries.isEmpty()) {
    // The entries are moved, not copied: the rows of the listed folder get another fid. For
    // "key12" in sListedKey and target 7, fid changes from 12 to 7.
    if (cDB* db = userDb())
      db->ExecNonQuery(QStringLiteral("UPDATE dfv SET fid=%1 WHERE fid=%2 AND ")
                           .arg(folderId(target))
                           .arg(personal::idInKey(sListedKey, 3)) +
                       entriesCondition(m_dragEntries));
  }
  if (!clean) ask(text("TXT_FAVORITES_EXISTS"), vbInformation, kProgramTitleMarker);
  completeDrag(target);
}

void frmLichnaPapka::completeDrag(QTreeWidgetItem* target) {
  // Cleared first, since listFolder() returns at once during a drag.
  bDragging = false;
  // Takes back the one override cursor that was set when the drag started.
  QApplication::restoreOverrideCursor();
  if (target) listFolder(target);
  update();
  QPointer<frmLichnaPapka> self(this);
  letMessagesThrough();
  if (self) bDragging = false;
}

bool frmLichnaPapka::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Works from whichever watched child has the focus.
    if (ke->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      // The default button: New folder while the name box has the focus, else Open.
      if (watched == txtFolderName)
        cmd[0]->click();
      else if (cmdOpen->isEnabled())
        cmdOpen->click();
      // Consumed even while Open is disabled, so that no child acts on the key itself.
      return true;
    }
  }
  if (type == QEvent::KeyRelease && watched == tvwCategories) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_F2 &&
        (ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
      tvwCategories->startLabelEdit(tvwCategories->currentItem());
      return true;
    }
  }
  const bool onTree = watched == tvwCategories->viewport();
  const bool onList = watched == ListView1->viewport();
  // Mouse handling below concerns only the viewports of the tree and the list.
  if (!onTree && !onList) return QWidget::eventFilter(watched, event);
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  auto* me = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      // While the button is down, currentItemChanged does not list; the click that follows the
      // release does.
      m_mouseDown = true;
      if (onTree) {
        // The filter runs before the tree handles the press, so this is still the folder selected
        // until now. listFolder() compares it with the clicked one.
        nodeAtMouseDown = cKeyedTree::key(tvwCategories->currentItem());
        return false;
      }
      // The list selects on the press itself; what it selected is picked up when a drag
      // starts, before anything else can change the selection.
      return false;
    case QEvent::MouseMove: {
      if (!(me->buttons() & Qt::LeftButton)) return false;
      cKeyedTree* source = onTree ? tvwCategories : ListView1;
      if (!bDragging) {
        const bool overItem = source->itemAt(me->position().toPoint()) != nullptr;
        const bool selected =
            onTree ? tvwCategories->currentItem() != nullptr : !source->selectedItems().isEmpty();
        // A held move that cannot start a drag is swallowed, so the widget does not change its
        // selection by sweeping over items.
        if (!overItem || !selected) return true;
        bDragging = true;
        m_dragFromTree = onTree;
        if (onList) collectDragIds();
        // Set once a drag, as bDragging is already true at the next move; each call needs its own
        // restore.
        QApplication::setOverrideCursor(onTree ? Qt::DragMoveCursor : Qt::DragCopyCursor);
      }
      QWidget* view = tvwCategories->viewport();
      // While the button is held the events keep going to the viewport that was pressed, so a drag
      // from the list needs the position converted by way of the screen to the tree.
      const QPoint at = view->mapFromGlobal(me->globalPosition().toPoint());
      tvwCategories->setDropHighlight(view->rect().contains(at) ? tvwCategories->itemAt(at)
                                                                : nullptr);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      m_mouseDown = false;
      // Without a drag the release passes on to the widget, which then reports its click.
      if (!bDragging) return false;
      QWidget* view = tvwCategories->viewport();
      const QPoint at = view->mapFromGlobal(me->globalPosition().toPoint());
      // A release outside the tree, or on its empty part, has no target and moves nothing.
      QTreeWidgetItem* target = view->rect().contains(at) ? tvwCategories->itemAt(at) : nullptr;
      // A folder goes only to the item that the last move highlighted.
      if (m_dragFromTree && target != tvwCategories->dropHighlight()) target = nullptr;
      if (target) tvwCategories->setDropHighlight(target);
      treeDragDrop(m_dragFromTree, target);
      return true;
    }
    default:
      return false;
  }
}

// ------------------------------------------------------------------------- Cases and adding

bool frmLichnaPapka::areod() {
  // True at the first document window that is still loaded; addDocuments() does not open its
  // dialog without one.
  for (QWidget* w : cWindows::all()) {
    if (cWindows::isUnloaded(w)) continue;
    if (dynamic_cast<IDocumentForm*>(w)) return true;
  }
  return false;
}

void frmLichnaPapka::AddCase(const QString& sTags) {
  QPointer<frmLichnaPapka> self(this);
  // newFolder() inserts below the current folder, so the root is made current first to put the
  // case at the top.
  if (QTreeWidgetItem* root = tvwCategories->topLevelItem(0)) {
    m_inListing = true;
    tvwCategories->setCurrentItem(root);
    m_inListing = false;
  }
  const QString name = text("TXT_FAVORITES_NEWFOLDER");
  // newFolder() does nothing with an empty name, so a default is put in.
  if (txtFolderName->text().isEmpty()) txtFolderName->setText(name);
  newFolder();
  if (!self) return;
  QTreeWidgetItem* folder = tvwCategories->currentItem();
  cDB* db = userDb();
  if (folder && db) {
    const QString fid = QString::number(folderId(folder));
    // The NULL leaves the entry's own id to the database. The type is stored beside the number
    // because listFolder() tells versions from documents by it.
    auto insert = [&](qint32 dvi, const QString& tp) {
      db->ExecNonQuery(QStringLiteral("INSERT INTO dfv (id, fid, dvi, tp)  VALUES (NULL, ") + fid +
                       QStringLiteral(", ") + QString::number(dvi) + QStringLiteral(", ") +
                       sqlText(tp) + QStringLiteral(") "));
    };
    if (!sTags.isEmpty()) {
      // "V345,D12" gives two entries. For 345 the type is looked up through the document that the
      // version belongs to, for 12 directly. Doubled commas leave no empty pieces.
      for (const QString& piece : sTags.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        qint32 id = 0;
        // A piece whose id is not a whole number is skipped.
        if (!personal::toId(piece.mid(1), id)) continue;
        const QString type = piece.startsWith(QLatin1Char('V')) ? GetDocType(GetDocTitidByVerid(id))
                                                                : GetDocType(QString::number(id));
        insert(id, type);
      }
    } else {
      // Without tags the open documents are filed, each with the id from its window tag after the
      // first letter.
      for (QWidget* w : cWindows::all()) {
        auto* doc = dynamic_cast<IDocumentForm*>(w);
        if (!doc || cWindows::isUnloaded(w)) continue;
        qint32 id = 0;
        if (!personal::toId(cWindows::tag(w).mid(1), id)) continue;
        insert(id, doc->documentType());
      }
    }
  }
  sListedKey.clear();
  listFolder(tvwCategories->currentItem());
  if (!self) return;
  if (txtFolderName->text() == name) {
    tvwCategories->startLabelEdit(tvwCategories->currentItem());
    letMessagesThrough();
  }
}

// The whole key is compared, so "V12" and "D12" are different entries.
bool frmLichnaPapka::isListed(const QString& key) const { return ListView1->find(key) != nullptr; }

void frmLichnaPapka::addDocuments() {
  QPointer<frmLichnaPapka> self(this);
  letMessagesThrough();
  if (!self) return;
  if (!areod()) {
    ask(text("TXT_FAVORITES_FIRSTOPEN"), vbOKOnly, kProgramTitleMarker);
    return;
  }
  // insertChosenDocuments() puts nothing into the root, so a new folder is made first and becomes
  // the current one.
  if (isRoot(tvwCategories->currentItem())) {
    txtFolderName->setText(text("TXT_FAVORITES_NEWFOLDER"));
    newFolder();
    if (!self) return;
  }
  QTreeWidgetItem* folder = tvwCategories->currentItem();
  auto* dlg = new frmDocSelect(folder ? folder->text(0) : QString(), QString(), this);
  // The dialog is a child of this window and goes with it, so after exec() both pointers have to
  // be tested before either object is used.
  QPointer<frmDocSelect> dialog(dlg);
  bDialogUp = true;
  dlg->exec();
  if (!self) return;
  bDialogUp = false;
  if (dialog) {
    insertChosenDocuments(dialog);
    // Deleted only after the choice has been read from its list.
    delete dialog.data();
  }
  sListedKey.clear();
  listFolder(tvwCategories->currentItem());
  if (!self) return;
  if (isRoot(tvwCategories->currentItem())) {
    letMessagesThrough();
    if (!self) return;
    tvwCategories->startLabelEdit(tvwCategories->currentItem());
  }
  letMessagesThrough();
}

void frmLichnaPapka::insertChosenDocuments(frmDocSelect* dlg) {
  QTreeWidgetItem* folder = tvwCategories->currentItem();
  cDB* db = userDb();
  // If the new folder could not be made the root is still current, and nothing is stored.
  if (!folder || isRoot(folder) || !db) return;
  for (QTreeWidgetItem* item : dlg->ListView1->itemsInOrder()) {
    if (!item->isSelected()) continue;
    const QString key = cKeyedTree::key(item);
    qint32 id = 0;
    // ListView1 still shows the current folder, so entries filed there already are not stored
    // twice. Window tags and list keys have the same form, "V345" for example.
    if (isListed(key) || !personal::toId(key.mid(1), id)) continue;
    db->ExecNonQuery(QStringLiteral("INSERT INTO dfv (id, fid, dvi, tp) VALUES (NULL, ") +
                     QString::number(folderId(folder)) + QStringLiteral(", ") +
                     QString::number(id) + QStringLiteral(",") +
                     sqlText(cKeyedTree::tag(item).toString()) + QStringLiteral(")"));
  }
}
