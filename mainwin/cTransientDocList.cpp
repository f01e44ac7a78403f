// The transient document lists (see cTransientDocList.h).
#include "cTransientDocList.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWindow>

#include "FormDesign.h"
#include "IMainForm.h"
#include "cWindows.h"
#include "clsFontDialog.h"

namespace {

// Both values are stored in column 0 of each node, beside its visible text, in the roles Qt leaves
// to applications.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

}  // namespace

// Only lays out the controls and connects them. The tree is filled later, at activation, since the
// virtual buildTree() of a derived class cannot be reached from this constructor.
cTransientDocList::cTransientDocList(QWidget* parent)
    : QDialog(parent ? parent : (gMainForm() ? gMainForm()->window() : nullptr), Qt::Dialog) {
  // The list must not be modal: other windows have to stay reachable, as moving to one of them is
  // what closes it.
  setModal(false);
  FormDesign::setClientSize(this, 8595, 4665);
  TreeView1 = FormDesign::add<QTreeWidget>(this, "TreeView1", 60, 60, 8475, 3915);
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeView1->setExpandsOnDoubleClick(true);
  cmdOpen = FormDesign::add<QPushButton>(this, "cmdOpen", 5820, 4080, 1215, 495,
                                         QStringLiteral("Отвори"));
  Command1 = FormDesign::add<QPushButton>(this, "Command1", 7320, 4080, 1215, 495,
                                          QStringLiteral("Отказ"));
  cmdOpen->setDefault(true);
  cmdOpen->setEnabled(false);

  connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, [this] { setOpenAvailability(); });
  // Clicking a node that is already selected changes no selection, so the click itself is checked
  // as well.
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { setOpenAvailability(); });
  // On a node that is not an entry, Open is disabled and the double click only expands or
  // collapses it.
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (!m_empty && cmdOpen->isEnabled()) cmdOpen_Click();
  });
  connect(cmdOpen, &QPushButton::clicked, this, [this] {
    if (cmdOpen->isEnabled()) cmdOpen_Click();
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { onFocusWindowChanged(); });

  cWindows::add(this);
}

QString cTransientDocList::keyOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kKeyRole).toString() : QString();
}

QString cTransientDocList::tagOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kTagRole).toString() : QString();
}

bool cTransientDocList::event(QEvent* e) {
  // Each activation rebuilds the tree, so a list that regains focus is refreshed. Once unloading
  // has begun, no rebuild may start.
  if (e->type() == QEvent::WindowActivate && !m_unloading) {
    m_activated = true;
    const bool result = QDialog::event(e);
    buildTree();
    return result;
  }
  return QDialog::event(e);
}

void cTransientDocList::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred at the first show only, so a later show keeps the place the user chose.
  if (!m_centred) {
    m_centred = true;
    FormDesign::centerOn(this, parentWidget());
  }
}

// Esc and a close request do what Cancel does.
void cTransientDocList::reject() { Command1_Click(); }

// Only another window of this program counts, and only once the list has been active: switching
// to another program keeps it.
void cTransientDocList::onFocusWindowChanged() {
  // Before the first activation the focus may still be moving between other windows, and reacting
  // to that would close the list as it opens.
  if (m_unloading || !m_activated || !isVisible()) return;
  QWindow* focus = QGuiApplication::focusWindow();
  if (!focus || focus == windowHandle()) return;
  unload();
}

void cTransientDocList::startBuild() {
  if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  setTexts();
  m_empty = false;
  TreeView1->hide();
  {
    // Clearing would otherwise report a selection change while m_nodes still holds pointers to the
    // deleted items.
    const QSignalBlocker block(TreeView1);
    TreeView1->clear();
  }
  m_nodes.clear();
}

void cTransientDocList::finishBuild(const QString& emptyText) {
  if (m_nodes.isEmpty()) {
    // The map is empty here, so this key cannot be refused. m_empty then keeps Open disabled,
    // whatever isEntryKey() says of the key.
    addNode(QString(), QStringLiteral("RT"), emptyText, QStringLiteral("KN0"));
    m_empty = true;
  }
  TreeView1->setToolTip(QString());
  TreeView1->show();
  TreeView1->setFocus();
  // Signals were blocked while nodes were cleared and added, so the button is brought up to date
  // by hand.
  setOpenAvailability();
}

QTreeWidgetItem* cTransientDocList::addNode(const QString& parentKey, const QString& key,
                                            const QString& text, const QString& tag) {
  // The first node with a key wins. Parents must be added before their children: a child whose
  // parent is not yet in the map is refused, and both checks come before the item is allocated, so
  // nothing leaks.
  if (key.isEmpty() || m_nodes.contains(key)) return nullptr;
  QTreeWidgetItem* parent = nullptr;
  if (!parentKey.isEmpty()) {
    parent = m_nodes.value(parentKey);
    if (!parent) return nullptr;
  }
  auto* item = new QTreeWidgetItem(QStringList{text});
  item->setData(0, kKeyRole, key);
  item->setData(0, kTagRole, tag);
  const QSignalBlocker block(TreeView1);
  if (parent)
    parent->addChild(item);
  else
    TreeView1->addTopLevelItem(item);
  m_nodes.insert(key, item);
  return item;
}

QTreeWidgetItem* cTransientDocList::selectedNode() const {
  const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

void cTransientDocList::setOpenAvailability() {
  const QTreeWidgetItem* item = selectedNode();
  cmdOpen->setEnabled(item && !m_empty && isEntryKey(keyOf(item)));
}

void cTransientDocList::cmdOpen_Click() {
  const QTreeWidgetItem* item = selectedNode();
  if (!item) return;
  QPointer<cTransientDocList> self(this);
  // The item must not be used after this call, as a new activation may have rebuilt the tree. A
  // false result leaves the list open for another choice.
  const bool opened = openEntry(item);
  // Opening lets events through; the activation of the new window may have unloaded us.
  if (!self || !opened) return;
  unload();
}

void cTransientDocList::Command1_Click() { unload(); }

void cTransientDocList::unload() {
  // The flag is set before hide(), because hiding can move the focus and lead back here. It also
  // absorbs a second call, as when the opened document's window has already unloaded the list and
  // cmdOpen_Click() then asks again.
  if (m_unloading) return;
  m_unloading = true;
  hide();
  deleteLater();
}
