// The State Gazette browser (see frmDVView.h). Titles are escaped into the issue page and act
// ids written as parsed numbers; the official pane's links go to the info window's router.
#include "frmDVView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>

#include "AppError.h"
#include "FormDesign.h"
#include "IInfoForm.h"
#include "Twips.h"
#include "VirtualKeys.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "cLookupSql.h"
#include "cStoredPlace.h"
#include "clsFontDialog.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modLocalFind.h"

namespace {
// Builds a window with a year list, an issue list and two browser panes, and fills the official
// pane with links to the acts of the chosen issue. Control runs down a chain: fillYears calls
// cboYear_Click, which calls fillIssues, which calls cboDV_Click, which calls showIssue. While a
// year change refills the issues, bRefillingIssues cuts the chain before showIssue, so the new
// year opens on the placeholder row. Keys pressed in the controls arrive through eventFilter,
// accelerators pressed in a pane through its WBCustomizer.
constexpr int kDesignWidth = 9945;
constexpr int kDesignHeight = 7485;
constexpr int kFrameWidth = 3200;
constexpr int kFrameHeight = 735;
constexpr int kLabelHeight = 255;

// "ДВ. 23 от 14 март" from the issue number and its date code.
QString issueText(const QString& number, const QString& code) {
  QString date = decodeDate(code, true);
  // The long form ends with the year; the list shows day and month only.
  const qsizetype blank = date.lastIndexOf(QLatin1Char(' '));
  // "14 март 2023" has its last blank at index 7 and is cut to "14 март". A text with no blank
  // stays whole.
  if (blank > 0) date.truncate(blank);
  return QStringLiteral("ДВ. ") + number + QStringLiteral(" от ") + date;
}
}  // namespace

frmDVView::frmDVView(QWidget* parent)
    : cLookupChild("frmDVView",
                   {QStringLiteral("OPT_DVView_WidTH"), QStringLiteral("OPT_DVView_HEIGHT"),
                    QStringLiteral("OPT_DVView_TOP"), QStringLiteral("OPT_DVView_LEFT")},
                   QPoint(0, 0), true, parent) {
  m_fmYear = FormDesign::add<QGroupBox>(this, "fmYear", 100, 60, kFrameWidth, kFrameHeight);
  m_year = FormDesign::add<QComboBox>(m_fmYear, "cboYear", 120, 240, 2500, 345);
  m_fmDV = FormDesign::add<QGroupBox>(this, "fmDV", 5000, 60, kFrameWidth, kFrameHeight);
  m_dv = FormDesign::add<QComboBox>(m_fmDV, "cboDV", 120, 240, 2500, 345);
  m_lblOfic = FormDesign::add<QLabel>(this, "lblOfic", 300, 855, 3000, kLabelHeight);
  m_lblNeof = FormDesign::add<QLabel>(this, "lblNeof", 5200, 855, 3000, kLabelHeight);
  m_ofic = FormDesign::add<WebBrowser>(this, "wbOfic", 100, 1110, 4700, 5000);
  m_neof = FormDesign::add<WebBrowser>(this, "wbNeof", 5000, 1110, 4700, 5000);
  resize(Twips::toPx(QSize(kDesignWidth, kDesignHeight)));
  // activated fires for the user's choice only, even when the same row is picked again. Code that
  // sets a row must therefore call the Click handler itself.
  connect(m_year, &QComboBox::activated, this, &frmDVView::cboYear_Click);
  connect(m_dv, &QComboBox::activated, this, &frmDVView::cboDV_Click);
  // The handler answers through the Cancel reference, so it has to run before the emitter goes on.
  // The accelerator connections below are direct for the same reason, with bCancel.
  connect(m_ofic, &WebBrowser::BeforeNavigate2, this, &frmDVView::wbOfic_BeforeNavigate2,
          Qt::DirectConnection);

  // Loading.
  cLookupSql::setMainPointer(11);
  if (gFontDialog) gFontDialog->SetToForm(this);
  setTexts();
  m_custNeof = customize(m_neof);
  connect(m_custNeof, &WBCustomizer::OnAcceleratorDown, this,
          &frmDVView::wbCustNeof_OnAcceleratorDown, Qt::DirectConnection);
  m_custOfic = customize(m_ofic);
  connect(m_custOfic, &WBCustomizer::OnAcceleratorDown, this,
          &frmDVView::wbCustOfic_OnAcceleratorDown, Qt::DirectConnection);
  // Lets the two loads below through wbOfic_BeforeNavigate2 when there is no info window. At other
  // times that handler then cancels every navigation of the official pane.
  m_loadingPanes = true;
  const QString emptyPage = getAppPath(QStringLiteral("HTML/empty.htm"));
  m_neof->Navigate(emptyPage);
  m_ofic->Navigate(emptyPage);
  m_loadingPanes = false;
  // setBodyHtml replaces the whole body, so the empty page's own content is kept here and put back
  // after each table by showIssue. This must come before fillYears and fillIssues, which can lead
  // to showIssue.
  QString tail = m_ofic->bodyHtml();
  const QString font = gFontDialog ? gFontDialog->Font().Name : QString();
  tail.replace(QStringLiteral("[myfont]"), font, Qt::CaseInsensitive);
  sPageTail = tail;
  fillYears();
  // The fillYears call has filled the issue list with bRefillingIssues set, which left the
  // placeholder chosen but recorded iStartIssue. This second run has the flag clear, so it selects
  // that first issue and shows its acts. With no year found the index is 0 and nothing is loaded.
  if (m_year->currentIndex() > 0) fillIssues();
  // The window sees every key of its controls first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  cLookupSql::setMainPointer(0);
}

// Child objects are destroyed after this body, so the customizers let go of their panes first. The
// pointers are QPointers and read null if a customizer is already gone.
frmDVView::~frmDVView() {
  if (m_custOfic) m_custOfic->setHostBrowser(nullptr);
  if (m_custNeof) m_custNeof->setHostBrowser(nullptr);
}

WBCustomizer* frmDVView::customize(WebBrowser* pane) {
  auto* c = new WBCustomizer(this);
  c->setHostBrowser(pane);
  c->setContextMenusOn(false);
  // As virtual-key codes, 70, 78 and 79 are the letters F, N and O, and 116 is F5. onAccelerator
  // acts on Ctrl+F alone and leaves bCancel false for the rest.
  c->SetAccelerator(70, VirtualKeys::kControl, true);
  c->SetAccelerator(78, VirtualKeys::kControl, false);
  c->SetAccelerator(79, VirtualKeys::kControl, false);
  c->SetAccelerator(116, VirtualKeys::kNone, false);
  return c;
}

void frmDVView::setTexts() {
  setWindowTitle(FormDesign::text(QStringLiteral("TXT_DVVIEW_TITLE")));
  m_fmYear->setTitle(FormDesign::text(QStringLiteral("TXT_DVVIEW_CHYEAR")));
  m_fmDV->setTitle(FormDesign::text(QStringLiteral("TXT_DVVIEW_CHISSUE")));
  m_lblOfic->setText(FormDesign::text(QStringLiteral("TXT_DVVIEW_OFIC")));
  m_lblNeof->setText(FormDesign::text(QStringLiteral("TXT_DVVIEW_UNOFIC")));
}

QSize frmDVView::designSize() const { return QSize(kDesignWidth, kDesignHeight); }

void frmDVView::arrangePanes() {
  QWidget* frame = cStoredPlace::frameOf(this);
  // A minimized frame has no useful size, so the last layout stays.
  if (frame->isMinimized()) return;
  const QSize outer = Twips::fromPx(frame->size());
  const int w = qMax(kMinWidth, outer.width());
  const int h = qMax(kMinHeight, outer.height());
  // All values are twips. The top is 735 + 120 + 255 = 1110, exactly where the labels end: 855 +
  // 255. With w = 9945 a pane is 4972 - 200 = 4772 wide and the right one starts at 4972.
  const int top = kFrameHeight + 120 + kLabelHeight;
  const int paneWidth = w / 2 - 200;
  const int paneHeight = h - (top + 500);
  FormDesign::place(m_ofic, 100, top, paneWidth, paneHeight);
  FormDesign::place(m_neof, paneWidth + 200, top, paneWidth, paneHeight);
  FormDesign::place(m_fmYear, 100, 60, kFrameWidth, kFrameHeight);
  FormDesign::place(m_fmDV, paneWidth + 200, 60, kFrameWidth, kFrameHeight);
  const int labelTop = 60 + kFrameHeight + 60;
  FormDesign::place(m_lblOfic, 300, labelTop, paneWidth - 200, kLabelHeight);
  FormDesign::place(m_lblNeof, paneWidth + 400, labelTop, paneWidth - 200, kLabelHeight);
}

QString frmDVView::dateWhere() { return cLookupSql::lawDateWhere(); }

void frmDVView::fillYears() {
  // The fragment from dateWhere is appended to an existing condition, here and in fillIssues, so
  // it has to be empty or bring its own AND. The 1=1 gives it something to follow.
  const auto rs = cLookupSql::query(QStringLiteral("SELECT DISTINCT vtd AS year FROM dv ") +
                                    QStringLiteral(" WHERE 1=1 ") + dateWhere() +
                                    QStringLiteral(" ORDER BY year DESC"));
  {
    const QSignalBlocker block(m_year);
    m_year->clear();
    m_year->addItem(FormDesign::text(QStringLiteral("TXT_DVVIEW_PLCH")));
    QString last;
    if (rs) {
      for (const cDBRow& row : rs->Rows()) {
        try {
          // The code is a date in base 36: a value of 20230314 gives "2023".
          const QString year =
              QString::number(fromBase(cLookupSql::cell(row, 1).trimmed(), 36)).left(4);
          // DISTINCT works on whole dates, so a year comes back once for each of its dates.
          // Comparing with the last year alone is enough while equal years stand together, which
          // the sort provides.
          if (year == last) continue;
          m_year->addItem(year);
          last = year;
          // Row 0 is the placeholder, so 1 is the first year added, the newest by the sort. With
          // no usable row the start stays 0.
          if (iStartYear == 0) iStartYear = 1;
        } catch (const AppError&) {
          // A date code that is no number names no year.
        }
      }
    }
    m_year->setCurrentIndex(iStartYear);
  }
  cboYear_Click();
}

void frmDVView::fillIssues() {
  setCursor(Qt::WaitCursor);
  const QString y = m_year->currentText();
  static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
  std::optional<cRecordSet> rs;
  // The placeholder text is no year, so it runs no query and the issue list gets its placeholder
  // row only.
  if (fourDigits.match(y).hasMatch()) {
    rs = cLookupSql::query(QStringLiteral("SELECT DISTINCT dv, vtd FROM dv WHERE vtd>=") +
                           sqlText(encodeDate(y + QStringLiteral("-01-01"))) +
                           QStringLiteral(" AND vtd<=") +
                           sqlText(encodeDate(y + QStringLiteral("-12-31"))) + QLatin1Char(' ') +
                           dateWhere() + QStringLiteral(" ORDER BY dv DESC"));
  }
  {
    const QSignalBlocker block(m_dv);
    m_dv->clear();
    m_dv->addItem(FormDesign::text(QStringLiteral("TXT_DVVIEW_PLCH")));
    if (rs) {
      for (const cDBRow& row : rs->Rows()) {
        try {
          const QString code = cLookupSql::cell(row, 2).trimmed();
          // The row carries its date as a number, which showIssue turns back into the base 36 code
          // for its query. Both arguments are worked out before addItem runs, so a bad code adds
          // no row.
          m_dv->addItem(issueText(cLookupSql::cell(row, 1), code), fromBase(code, 36));
          // Set once, at the first issue ever added, and not changed by later refills.
          if (iStartIssue == 0) iStartIssue = qint16(m_dv->count() - 1);
        } catch (const AppError&) {
          // An issue whose date is no code cannot be shown; the rest are.
        }
      }
    }
    // After a year change the placeholder is chosen. Otherwise the start issue is, unless the list
    // is too short to hold it.
    const int pick = bRefillingIssues ? 0 : iStartIssue;
    m_dv->setCurrentIndex(pick < m_dv->count() ? pick : 0);
  }
  cboDV_Click();
  unsetCursor();
}

// The flag is held only around the refill and keeps the nested cboDV_Click from querying. The
// official pane is emptied in either case, since its acts belong to the former choice.
void frmDVView::cboYear_Click() {
  if (bRefillingIssues) return;
  if (m_year->currentIndex() > 0) {
    bRefillingIssues = true;
    fillIssues();
  } else {
    const QSignalBlocker block(m_dv);
    m_dv->clear();
  }
  m_ofic->setBodyHtml(QString());
  bRefillingIssues = false;
}

void frmDVView::cboDV_Click() {
  if (bRefillingIssues) return;
  cLookupSql::setMainPointer(11);
  showIssue();
  cLookupSql::setMainPointer(0);
}

void frmDVView::showIssue() {
  // Index 0 is the placeholder and -1 an empty list. Both leave the pane as it is.
  if (m_year->currentIndex() <= 0 || m_dv->currentIndex() <= 0) return;
  bool ok = false;
  const qint32 day = m_dv->currentData().toInt(&ok);
  if (!ok || day < 0) return;
  // The condition on vtd drops acts without a matching dv row, although the join is a left one.
  // The cells below are numbered from 1 in the order of this column list.
  const auto rs = cLookupSql::query(
      QStringLiteral("SELECT dt.id AS titid, dt.tt AS tt, dv.st as st FROM dt LEFT JOIN dv ON "
                     "dti=dt.id WHERE vtd=") +
      sqlText(toBase36(day)) + QStringLiteral(" ORDER BY tt ASC"));
  QString html = QStringLiteral("<TABLE width=100% cellpadding=2 cellspacing=2>");
  if (rs) {
    for (const cDBRow& row : rs->Rows()) {
      bool idOk = false;
      const qint32 titid = cLookupSql::cell(row, 1).toInt(&idOk);
      if (!idOk) continue;
      html += QStringLiteral("<TR><TD VALIGN=TOP>");
      // Status 5 gets its own icon; any other value, an empty one included, gets the common one.
      html += cLookupSql::cell(row, 3) == QLatin1String("5")
                  ? QStringLiteral("<IMG SRC=docs-can.gif WidTH=16 HEIGHT=14 BORDER=0>")
                  : QStringLiteral("<IMG SRC=docs-frm.gif WidTH=11 HEIGHT=12 BORDER=0>");
      html += QStringLiteral(" </TD><TD><A href=\"?loadtit=") + QString::number(titid) +
              QStringLiteral("tp=1#top\" class=\"dvofic\">") +
              cLookupSql::cell(row, 2).toHtmlEscaped() + QStringLiteral("</A></TD></TR>");
    }
  }
  html += QStringLiteral("</TABLE>") + sPageTail;
  m_ofic->setBodyHtml(html);
}

void frmDVView::wbOfic_BeforeNavigate2(WebBrowser* pDisp, const QString& URL, bool& Cancel) {
  if (IInfoForm* info = gInfoForm()) {
    info->wbInfo_BeforeNavigate2(pDisp, URL, Cancel);
    return;
  }
  // Without the router only the window's own page loads.
  Cancel = !m_loadingPanes;
}

void frmDVView::onAccelerator(int nKeyCode, int nVirtExtKey, bool& bCancel) {
  // The accelerator is registered with kControl but reported with kExtControl, so the two
  // constants must not be swapped.
  if (nKeyCode == 70 && nVirtExtKey == VirtualKeys::kExtControl) {
    bCancel = true;
    findInActivePane();
    return;
  }
  bCancel = false;
}

void frmDVView::wbCustNeof_OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel) {
  onAccelerator(nKeyCode, nVirtExtKey, bCancel);
}

void frmDVView::wbCustOfic_OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel) {
  onAccelerator(nKeyCode, nVirtExtKey, bCancel);
}

// Picks the pane by object name, so the checks depend on the names given in the constructor. When
// the focus is in neither pane, nothing opens.
void frmDVView::findInActivePane() {
  QWidget* focus = focusWidget();
  // A pane's viewport holds the focus as often as the pane itself.
  if (focus && focus != m_ofic && focus != m_neof && focus->parentWidget() &&
      (focus->parentWidget() == m_ofic || focus->parentWidget() == m_neof))
    focus = focus->parentWidget();
  const QString name = focus ? focus->objectName() : QString();
  if (name == QLatin1String("wbNeof") && m_custNeof)
    showLocalFind(m_neof, m_custNeof->HostWindow());
  else if (name == QLatin1String("wbOfic") && m_custOfic)
    showLocalFind(m_ofic, m_custOfic->HostWindow());
}

bool frmDVView::eventFilter(QObject* watched, QEvent* event) {
  // A combo's open list has the keys for itself: its Esc closes the list, not the window.
  auto* target = qobject_cast<QWidget*>(watched);
  const bool inPopup = target && target->window()->windowType() == Qt::Popup;
  // Returning true consumes the key, so the control never sees what handleKey has taken.
  if (event->type() == QEvent::KeyPress && !inPopup && handleKey(static_cast<QKeyEvent*>(event)))
    return true;
  return cLookupChild::eventFilter(watched, event);
}

// Detaches the customizers at unload; the destructor does it again for a window destroyed without
// one.
void frmDVView::beforeUnload() {
  if (m_custOfic) m_custOfic->setHostBrowser(nullptr);
  if (m_custNeof) m_custNeof->setHostBrowser(nullptr);
}
