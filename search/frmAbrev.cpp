// The look-up by abbreviation (see frmAbrev.h). The typed text goes into its LIKE literal with
// apostrophes doubled; "%" and "_" keep their wildcard meaning.
#include "frmAbrev.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBMul.h"
#include "cLookupSql.h"
#include "cSimpleCombo.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDocLookups.h"

namespace {
// Looks up documents by the beginning of their abbreviation and opens the latest version of the
// chosen one. Typing reaches fillCombo through the box's lookUp signal; it refills the box, the
// list under it and colTitles, which gives the full title for an id. Selecting a row shows that
// title, while a double click or the open button leads to Combo1_Click. A row with item data -1
// stands for further results: choosing it empties sLimitClause and fills the list again.
constexpr int kDesignTop = 1200;
constexpr int kDesignLeft = 1200;
constexpr int kThrottleMs = 1400;
const QString kLimit = QStringLiteral(" LIMIT 20");
}  // namespace

QString frmAbrev::moreRow() { return QStringLiteral("още резултати..."); }

frmAbrev::frmAbrev(QWidget* parent)
    : cLookupTool(QStringLiteral("OPT_Abr_TOP"), QStringLiteral("OPT_Abr_LEFT"), parent) {
  setObjectName(QStringLiteral("frmAbrev"));
  setWindowTitle(QStringLiteral("Търсене по абревиатура"));
  FormDesign::setClientSize(this, 3990, 6435);
  m_combo = FormDesign::add<cSimpleCombo>(this, "Combo1", 120, 60, 3735, 360);
  m_list = FormDesign::add<QListWidget>(this, "List1", 120, 435, 3735, 2700);
  m_open = FormDesign::add<QPushButton>(this, "cmdOpen", 120, 3240, 1695, 495,
                                        QStringLiteral("Отвори Документ"));
  m_cancel = FormDesign::add<QPushButton>(this, "cmdCancel", 3000, 3240, 855, 495,
                                          QStringLiteral("Излез"));
  m_frame = FormDesign::add<QGroupBox>(this, "Frame1", 0, 3840, 3975, 2535,
                                       QStringLiteral("Пълно заглавие"));
  m_title = FormDesign::add<QPlainTextEdit>(m_frame, "txtTitle", 120, 240, 3735, 2175);
  m_title->setReadOnly(true);
  m_title->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Mouse events of a text edit arrive at its viewport, so a filter on the edit itself would miss
  // the double click.
  m_title->viewport()->installEventFilter(this);
  // Must come before the first fillCombo, since items added without a list get no rows.
  m_combo->setList(m_list);
  m_combo->setThrottle(kThrottleMs);
  // The focus given to the window goes to the box, so that typing starts the look-up.
  setFocusProxy(m_combo);

  connect(m_combo, &cSimpleCombo::lookUp, this, &frmAbrev::Combo1_Change);
  connect(m_combo, &cSimpleCombo::Click, this, &frmAbrev::Combo1_Click);
  connect(m_list, &QListWidget::currentRowChanged, this, &frmAbrev::List1_Click);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &frmAbrev::List1_DblClick);
  connect(m_open, &QPushButton::clicked, this, [this] {
    if (m_list->currentRow() >= 0) Combo1_Click();
  });
  connect(m_cancel, &QPushButton::clicked, this, &frmAbrev::unloadWindow);

  // Loading.
  if (gFontDialog) gFontDialog->SetToForm(this);
  sLimitClause = kLimit;
  setTexts();
  int top = storedTop(kDesignTop);
  IMainForm* main = gMainForm();
  if (QWidget* frame = main ? main->window() : nullptr) {
    // Keeps the window from starting too low in the main window: with a frame 9000 twips high, a
    // stored top of 6000 exceeds 5000 and becomes 120.
    if (top > Twips::fromPx(frame->height()) - 4000) top = 120;
  }
  moveToTwips(top, storedLeft(kDesignLeft));
  // The bare wildcard matches every abbreviation that is not empty, so the list is filled before
  // anything is typed.
  fillCombo(QStringLiteral("%"));
}

void frmAbrev::setTexts() {
  // No picture of its own: the frame shows the program's icon, not the desktop's blank one.
  setWindowTitle(FormDesign::text(QStringLiteral("TXT_ABREV_TITLE")));
  m_open->setText(FormDesign::text(QStringLiteral("TXT_ABREV_OPENDOC")));
  m_cancel->setText(FormDesign::text(QStringLiteral("TXT_EXIT")));
  m_frame->setTitle(FormDesign::text(QStringLiteral("TXT_ABREV_FULLTITLE")));
}

void frmAbrev::fillCombo(const QString& pattern) {
  m_list->setUpdatesEnabled(false);
  // Titles and items are dropped together, as both are filled from the same rows. If the query
  // then fails, the list stays empty.
  colTitles.clear();
  m_combo->clearItems();
  // Shared by the row query and the count, so that both speak of the same documents.
  const QString where =
      QStringLiteral("FROM dv, dt WHERE dv.dti = dt.id AND dt.ar <> '' AND dt.ar LIKE ") +
      sqlText(pattern) + QLatin1Char(' ') + cLookupSql::lawDateWhere() +
      QStringLiteral(" AND tid<>0 AND lvi<>0");
  if (const auto rs = cLookupSql::query(
          QStringLiteral("SELECT DISTINCT dt.id as id, dt.ar as ar, dt.tt as tt ") + where +
          QStringLiteral(" ORDER BY dt.ar ASC ") + sLimitClause)) {
    for (const cDBRow& row : rs->Rows()) {
      bool ok = false;
      const qint32 id = cLookupSql::cell(row, 1).toInt(&ok);
      if (!ok) continue;
      const QString title = cLookupSql::cell(row, 3);
      colTitles.insert(id, title);
      m_combo->addItem(cLookupSql::cell(row, 2), id, title);
    }
    // Only a limited list can be cut short. With 57 matches the list has 20 rows and this extra
    // one; the 20 here must agree with kLimit. A count that cannot be read adds no row.
    if (!sLimitClause.isEmpty()) {
      bool ok = false;
      const int all =
          getOptions()
              .DB()
              .GetSingleValue(QStringLiteral("SELECT count(DISTINCT dt.id) ") + where, -1, true, 0)
              .toInt(&ok);
      if (ok && all > 20) m_combo->addItem(moreRow(), -1);
    }
  }
  m_list->setUpdatesEnabled(true);
}

void frmAbrev::Combo1_Change(const QString& typed) {
  // Once the limit was lifted it stays off during further typing; emptying the box brings it back.
  if (typed.toUpper().isEmpty()) sLimitClause = kLimit;
  fillCombo(typed + QLatin1Char('%'));
}

void frmAbrev::List1_Click(int row) {
  if (row < 0) return;
  const qint32 id = m_combo->itemData(row);
  if (id == -1) {
    // The refill clears the list from within its own row change. The box blocks the list's signals
    // meanwhile, so this handler is not entered again.
    sLimitClause.clear();
    m_title->clear();
    fillCombo(m_combo->text() + QLatin1Char('%'));
    return;
  }
  m_title->setPlainText(colTitles.value(id));
}

void frmAbrev::List1_DblClick() {
  const int row = m_list->currentRow();
  if (row < 0) return;
  if (m_combo->itemData(row) == -1) {
    List1_Click(row);
    return;
  }
  // Raises Click, which is connected to Combo1_Click and opens the document.
  m_combo->setListIndex(row);
}

void frmAbrev::Combo1_Click() {
  const int row = m_list->currentRow();
  if (row < 0) return;
  // Click must stay silent here: it is connected to this very method, which would call itself
  // without end.
  m_combo->setListIndex(row, false);
  const qint32 lid = GetDocLastVeridByTitid(m_combo->itemData(row));
  // Without a version to show the look-up stays open and nothing is navigated.
  if (lid <= 0) return;
  // Version 57 gets the tag "V57", by which the document's window is found again below.
  QString tag = QStringLiteral("V") + QString::number(lid);
  if (IInfoForm* info = gInfoForm())
    info->docNavigate(lid, tag, QStringLiteral("1"), QStringLiteral("top"), QString(), 0);
  // The act's window has the activation, as a window opened in the work area takes it; the
  // look-up then steps aside.
  for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument"))) {
    if (cWindows::tag(w) == tag && w->isVisible()) {
      w->window()->activateWindow();
      break;
    }
  }
}

bool frmAbrev::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_title->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Combo1_Click();
    // Consumed, so the text edit does not also select the word under the pointer.
    return true;
  }
  return cLookupTool::eventFilter(watched, event);
}
