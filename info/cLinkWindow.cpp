// The ground of the link windows (see cLinkWindow.h).
#include "cLinkWindow.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTreeWidget>

#include "AppError.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "cPageLink.h"
#include "clsOptions.h"
#include "modDateCode.h"
#include "modDocLookups.h"

// Gives the windows built on it one guarded life cycle and the steps from database rows to tree
// nodes. Form_Load runs the derived build(), which can draw on readAct, query, idList and addNode.
// These helpers report trouble by throwing, and Form_Load turns a std::exception into an unload
// and a false result. dvi has to be set before loading, because readAct looks up the act from it
// and leaves the title id in dti.
cLinkWindow::cLinkWindow(QWidget* parent) : QDialog(parent) {}

bool cLinkWindow::Form_Load() {
  // Set before build(), so a show event that arrives during building does not start a second
  // build.
  m_loaded = true;
  try {
    build();
    return true;
  } catch (const std::exception&) {
    // Deletion waits for the event loop, so the caller still holds a live object when it receives
    // false.
    unloadWindow();
    return false;
  }
}

void cLinkWindow::unloadWindow() {
  // Closing can be asked for more than once, for example by reject() after a failed build;
  // beforeUnload() still runs a single time.
  if (m_unloaded) return;
  m_unloaded = true;
  beforeUnload();
  hide();
  deleteLater();
}

void cLinkWindow::reject() { unloadWindow(); }

// When the user switches to another application, activeWindow() is null and the window stays where
// it is.
void cLinkWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Another window of the program became active: step aside, the main window shows us again.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
      QApplication::activeWindow() != nullptr)
    hide();
}

void cLinkWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_loaded) Form_Load();
}

QString cLinkWindow::cell(const cDBRow& row, int position) {
  return row.Items().Item(position).text();
}

QString cLinkWindow::lawDateWhere() {
  return gMainForm() && gMainForm()->bIsSetDate ? gMainForm()->sLawDateWhere : QString();
}

QString cLinkWindow::docDateWhere() {
  return gMainForm() && gMainForm()->bIsSetDate ? gMainForm()->sDocDateWhere : QString();
}

cDBRow cLinkWindow::readAct(cDBMul& db) {
  sDV = getOptions().DBProperty(QStringLiteral("TXT_DVBR"));
  sOT = getOptions().DBProperty(QStringLiteral("TXT_OT"));
  dti = toId(GetDocTitidByVerid(dvi, db));
  if (dti == -1) throw AppError(QStringLiteral("Версията не съществува."));
  const auto doc =
      db.GetSingleRow(QStringLiteral("SELECT tt, tid FROM dt WHERE id=") + QString::number(dti),
                      std::nullopt, true, 0);
  if (!doc) throw AppError(db.LastDBError());
  return *doc;
}

// " 12 " gives 12, while "12a" or an empty text throws, so no such text gets into a query.
qint32 cLinkWindow::toId(const QString& text) {
  qint32 id = 0;
  if (!cPageLink::parseId(text, id)) throw AppError(QStringLiteral("Невалиден номер: ") + text);
  return id;
}

QString cLinkWindow::idList(const cRecordSet& rs) {
  QStringList ids;
  ids.reserve(rs.Rows().Count());
  // Positions count from 1. Rows with 5 and 9 in that column give "5,9"; one bad value makes the
  // whole call throw.
  for (const cDBRow& row : rs.Rows()) ids.append(QString::number(toId(cell(row, 1))));
  return ids.join(QLatin1Char(','));
}

cRecordSet cLinkWindow::query(cDBMul& db, const QString& sql, int file) {
  auto rs = db.ExecQuery(sql, true, qint16(file));
  if (!rs) throw AppError(db.LastDBError());
  return std::move(*rs);
}

QString cLinkWindow::formatDate(const QString& code) {
  QString date = decodeDate(code);
  if (gMainForm()) return gMainForm()->getRightDate(date);
  return date;
}

QTreeWidgetItem* cLinkWindow::addNode(QTreeWidget* tree, QTreeWidgetItem* parent,
                                      const QString& key, const QString& text, const QString& tag) {
  // Without a parent the node becomes a top-level entry of the tree.
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, text);
  node->setData(0, KeyRole, key);
  node->setData(0, TagRole, tag);
  return node;
}
