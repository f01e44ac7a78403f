// The watch picker (see frmNabliuda.h).
#include "frmNabliuda.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "FormDesign.h"
#include "Twips.h"
#include "cKeyedTree.h"
#include "cTypeAhead.h"
#include "frmNabliudavani.h"
#include "modFunctions.h"
#include "modMessage.h"
#include "modPersonal.h"

using personal::idInKey;

// The picker holds its owner only through a QPointer and borrows the owner's fillDocs and
// fillChlens for both lists, so each handler checks m_owner first. Several articles can be
// selected at once, and cmdWatch starts disabled until an article is clicked.
frmNabliuda::frmNabliuda(frmNabliudavani* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_owner(owner) {
  setObjectName(QStringLiteral("frmNabliuda"));
  setModal(true);
  setWindowTitle(QStringLiteral("Избор на актове за наблюдение"));
  resize(Twips::toPx(QSize(9885, 3450)));
  lstNAllDocs = cKeyedTree::makeList(this, "lstNAllDocs", 120, 120, 7875, 2595,
                                     QStringLiteral("Наблюдавани Документи"));
  lstAllChlens =
      cKeyedTree::makeList(this, "lstAllChlens", 8100, 120, 1635, 2595, QStringLiteral("Членове"));
  lstAllChlens->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cmdWatch = FormDesign::add<QPushButton>(this, "cmdWatch", 360, 2880, 1695, 375,
                                          QStringLiteral("Добави!"));
  cmdWatch->setEnabled(false);
  cmdWatch->setAutoDefault(false);
  lblStatus = FormDesign::add<QLabel>(
      this, "lblStatus", 2520, 2880, 5175, 435,
      QStringLiteral("Моля изберете нормативен документ и членове/ параграфи, които искате да "
                     "наблюдавате."));
  lblStatus->setWordWrap(true);
  cmdExit = FormDesign::add<QPushButton>(this, "cmdExit", 8100, 2940, 1695, 375,
                                         QStringLiteral("Затвори"));
  cmdExit->setAutoDefault(false);
  typeAhead = new cTypeAhead(lstNAllDocs);

  connect(lstNAllDocs, &QTreeWidget::itemClicked, this, &frmNabliuda::lstNAllDocs_Click);
  connect(lstAllChlens, &QTreeWidget::itemClicked, this, &frmNabliuda::lstAllChlens_Click);
  connect(cmdWatch, &QPushButton::clicked, this, &frmNabliuda::cmdWatch_Click);
  connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
  // Clears the version id that made the owner open the picker. Left nonzero, it would make the
  // owner's changeEvent open the picker again at its next activation.
  connect(this, &QDialog::finished, this, [this] {
    if (m_owner) m_owner->tDVerId = 0;
  });
}

frmNabliuda::~frmNabliuda() {
  // Covers a picker deleted without finished being emitted. The QPointer is null when the owner
  // itself is already gone.
  if (m_owner) m_owner->tDVerId = 0;
}

// Swallows Esc before QDialog can turn it into reject(); other keys keep their usual handling.
void frmNabliuda::keyPressEvent(QKeyEvent* event) {
  // Esc does not close the picker.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// The zero timer lets the show event finish before the list is filled, since filling lets other
// messages through. With this as context, the call is dropped if the dialog is destroyed first.
void frmNabliuda::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QTimer::singleShot(0, this, &frmNabliuda::activated);
}

void frmNabliuda::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    QTimer::singleShot(0, this, &frmNabliuda::activated);
}

// Runs after showing and after each activation, so the acts are read anew each time. When the
// owner has a tDVerId, the act whose key holds that version id is selected, but its articles are
// not loaded until it is clicked.
void frmNabliuda::activated() {
  if (!m_owner) return;
  QPointer<frmNabliuda> self(this);
  m_owner->fillDocs(false, lstNAllDocs);
  // fillDocs lets messages through, so the dialog or its owner may have been destroyed by the time
  // it returns.
  if (!self || !m_owner || m_owner->tDVerId == 0) return;
  for (QTreeWidgetItem* item : lstNAllDocs->itemsInOrder()) {
    if (idInKey(cKeyedTree::key(item), 2) == m_owner->tDVerId) {
      lstNAllDocs->setCurrentItem(item);
      item->setSelected(true);
      break;
    }
  }
}

// A current row that is not selected does not count as a choice. The button is disabled again
// because the articles of the previous act are about to be replaced.
void frmNabliuda::lstNAllDocs_Click() {
  QTreeWidgetItem* act = lstNAllDocs->currentItem();
  if (!act || !act->isSelected() || !m_owner) return;
  lblStatus->setText(
      QStringLiteral("Моля изберете членове/параграфи, които искате да наблюдавате."));
  cmdWatch->setEnabled(false);
  m_owner->fillChlens(false, idInKey(cKeyedTree::key(act), 2), lstAllChlens);
}

void frmNabliuda::lstAllChlens_Click() {
  if (!lstAllChlens->selectedItems().isEmpty()) lblStatus->clear();
  cmdWatch->setEnabled(true);
}

void frmNabliuda::cmdWatch_Click() {
  if (lstAllChlens->topLevelItemCount() == 0) return;
  QTreeWidgetItem* act = lstNAllDocs->currentItem();
  // The id in the act's key is its latest version (lvi), so new watches are tied to that version.
  const qint32 vid = act ? idInKey(cKeyedTree::key(act), 2) : 0;
  QStringList notAdded;
  for (QTreeWidgetItem* item : lstAllChlens->selectedInOrder()) {
    // Starts as false, so an article counts as added only when addWatch has returned true. If the
    // second of three articles fails, the message names that one alone.
    bool stored = false;
    personal::step([&] { stored = addWatch(vid, idInKey(cKeyedTree::key(item), 2)); });
    if (!stored) notAdded << item->text(0);
  }
  QPointer<frmNabliuda> self(this);
  // A failure is never reported as success: the articles that could not be stored are named.
  showMsgBox(notAdded.isEmpty()
                 ? QStringLiteral("Избраните членове, бяха добавени за наблюдение.")
                 : QStringLiteral("Следните членове не бяха добавени за наблюдение: ") +
                       notAdded.join(QStringLiteral(", ")) + QLatin1Char('.'),
             0, kProgramTitleMarker);
  if (!self) return;
  // With the list empty, a further press returns at the first check until an act is clicked again
  // and its articles are loaded.
  lstAllChlens->clearItems();
}
