// The version history window (see frmDocVersions.h). Open goes through the search window's
// NavigateDoc, or the info window's docNavigate when the program has no search window; Compare
// lets events through while the comparison runs, so this window is looked at again afterwards.
#include "frmDocVersions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ISearchForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBMul.h"
#include "cStoredPlace.h"
#include "cVersionTexts.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmDocVersionsComp.h"

namespace {

// Item data role that holds the dv id of a list row; selectedVersion reads it back.
constexpr int kVersionRole = Qt::UserRole;

QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

void pointer(int shape) {
  if (IMainForm* m = gMainForm()) m->setMousePointer(shape);
}

}  // namespace

frmDocVersions::frmDocVersions(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDocVersions"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("История на документ"));
  cWindows::add(this);
  // The window keeps the font of its layout, not the interface font.
  setFont(FormDesign::font(QStringLiteral("Arial"), 9));
  FormDesign::setClientSize(this, 6195, 4110);
  m_name = FormDesign::add<QLabel>(this, "lblDocName", 120, 120, 5835, 435,
                                   QStringLiteral("История на "));
  m_name->setWordWrap(true);
  m_list = FormDesign::add<QListWidget>(this, "ListView1", 120, 600, 5835, 2280);
  m_open =
      FormDesign::add<QPushButton>(this, "cmdOpen", 120, 3000, 1455, 375, QStringLiteral("Отвори"));
  m_compare = FormDesign::add<QPushButton>(this, "cmdCompare", 2280, 3000, 1455, 375,
                                           QStringLiteral("Сравни"));
  m_exit =
      FormDesign::add<QPushButton>(this, "cmdExit", 4500, 3000, 1455, 375, QStringLiteral("Отказ"));
  // QDialog makes its push buttons auto-default, so without this Enter in the list would press one
  // of them.
  for (QPushButton* b : {m_open, m_compare, m_exit}) b->setAutoDefault(false);
  connect(m_open, &QPushButton::clicked, this, &frmDocVersions::cmdOpen_Click);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &frmDocVersions::cmdOpen_Click);
  connect(m_compare, &QPushButton::clicked, this, [this] { cmdCompare_Click(); });
  connect(m_exit, &QPushButton::clicked, this, &frmDocVersions::unloadWindow);
}

void frmDocVersions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_loaded) Form_Load();
}

// Runs once, from the first show or an earlier direct call. It reads dvi, so setOpenedVersion must
// come first; a later change of dvi does not refill the list.
void frmDocVersions::Form_Load() {
  if (m_loaded) return;
  m_loaded = true;
  cDBMul& db = getOptions().DB();
  const auto row = db.GetSingleRow(
      QStringLiteral("SELECT tt, dti FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id =") +
          QString::number(dvi),
      std::nullopt, true, 0);
  // Cells are counted from 1 in SELECT order: 1 is tt, 2 is dti. With no row or no readable act
  // id, dti becomes 0; the texts and the place are still set, but the list stays empty.
  const auto act = row ? cVersionTexts::id(cVersionTexts::cell(*row, 2)) : std::nullopt;
  dti = act ? *act : 0;
  setTexts(row ? cVersionTexts::cell(*row, 1) : QString());
  const QString dvbr = text("TXT_DVBR");
  const QString ot = text("TXT_OT");
  place();
  m_list->clear();
  if (!act) return;
  const auto rs = db.ExecQuery(QStringLiteral("SELECT id, vtd, dv FROM dv WHERE dti = ") +
                                   QString::number(dti) + cVersionTexts::lawDateWhere() +
                                   QStringLiteral(" ORDER BY vtd DESC, dv DESC"),
                               true, 0);
  if (!rs) return;
  for (const cDBRow& r : rs->Rows()) {
    const auto id = cVersionTexts::id(cVersionTexts::cell(r, 1));
    if (!id) continue;
    // The query returns id, vtd, dv, while issueLine takes dv before vtd, hence cell 3 before cell
    // 2.
    auto* item = new QListWidgetItem(
        cVersionTexts::issueLine(dvbr, ot, cVersionTexts::cell(r, 3), cVersionTexts::cell(r, 2)),
        m_list);
    item->setData(kVersionRole, *id);
  }
}

void frmDocVersions::setTexts(const QString& title) {
  setWindowIcon(QIcon());
  setWindowTitle(text("TXT_DOCHISTORY_TITLE"));
  m_name->setText(text("TXT_DOCHISTORY_WHICH") + QLatin1Char(' ') + title);
  m_compare->setText(text("TXT_DOCHISTORY_COMPARE"));
  m_open->setText(text("TXT_OPEN"));
  m_exit->setText(text("TXT_CANCEL"));
}

void frmDocVersions::place() {
  cStoredPlace::restore(this, QStringLiteral("OPT_DOCVER_TOP"), QStringLiteral("OPT_DOCVER_LEFT"),
                        QPoint(kDefaultLeft, kDefaultTop));
}

void frmDocVersions::storePlace() {
  cStoredPlace::save(this, QString(), QString(), QStringLiteral("OPT_DOCVER_TOP"),
                     QStringLiteral("OPT_DOCVER_LEFT"));
}

// Gives 0 when nothing is chosen. An item can be current without being selected, for instance
// after a deselection, so both are tested.
qint32 frmDocVersions::selectedVersion() const {
  const QListWidgetItem* item = m_list->currentItem();
  return item && item->isSelected() ? item->data(kVersionRole).toInt() : 0;
}

void frmDocVersions::cmdOpen_Click() {
  const qint32 id = selectedVersion();
  if (id == 0) return;
  if (ISearchForm* search = gSearchForm()) {
    search->NavigateDoc(QString::number(id), QStringLiteral("top"), QStringLiteral("1"));
  } else if (IInfoForm* info = gInfoForm()) {
    // The info window takes the version both as a number and as a tag: id 412 goes as 412 and
    // "V412".
    QString tag = QStringLiteral("V") + QString::number(id);
    info->docNavigate(id, tag, QStringLiteral("1"), QStringLiteral("top"), QString(), 0);
  }
}

// Opens a comparison window with this window's version on the right and the selected one on the
// left. The selection is read before events run, since they could change it.
frmDocVersionsComp* frmDocVersions::cmdCompare_Click() {
  const qint32 left = selectedVersion();
  if (left == 0) return nullptr;
  QPointer<frmDocVersions> self(this);
  pointer(11);
  QCoreApplication::processEvents();
  QPointer<frmDocVersionsComp> comp(new frmDocVersionsComp);
  // The ids must be in place before the window is shown, because its showEvent loads the lists
  // from them.
  comp->setVersions(dvi, left);
  // In the main window the comparison sits inside an MDI frame, and that frame has to be shown
  // too; otherwise the widget is its own frame.
  QWidget* frame = comp;
  if (IMainForm* m = gMainForm())
    if (QMdiSubWindow* sub = m->addChild(comp)) frame = sub;
  frame->show();
  comp->show();
  QCoreApplication::processEvents();
  // Loading fills both lists but holds the comparison back, so this call starts it. It returns
  // when the rows are done, or earlier if the run is stopped or the window goes away.
  if (comp) comp->cboLeft_Click();
  QCoreApplication::processEvents();
  pointer(0);
  if (self) emit compareDone(comp);
  return comp;
}

// The place is stored on the first close only, before QDialog hides the window; m_unloaded keeps a
// repeated close event from storing it again.
void frmDocVersions::closeEvent(QCloseEvent* event) {
  if (!m_unloaded) {
    m_unloaded = true;
    cWindows::setUnloaded(this);
    storePlace();
  }
  QDialog::closeEvent(event);
}

// QDialog sends Escape here, and its own closeEvent also calls this while the window is visible,
// so those ways out end in the deletion as well.
void frmDocVersions::reject() { unloadWindow(); }

// close() runs closeEvent, which stores the place. The deletion waits for the event loop because
// this is usually called from a slot of the window's own button.
void frmDocVersions::unloadWindow() {
  close();
  deleteLater();
}
