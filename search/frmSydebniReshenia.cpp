// The court-decision search (see frmSydebniReshenia.h). Typed text, labels and patterns go into
// literals with apostrophes doubled; act, link and decision ids go into statements as numbers.
#include "frmSydebniReshenia.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "FormDesign.h"
#include "IInfoForm.h"
#include "Twips.h"
#include "cClickList.h"
#include "cLookupSql.h"
#include "cSimpleCombo.h"
#include "cStoredPlace.h"
#include "clsFontDialog.h"
#include "modCommon.h"

namespace {
// Runs a look-up in three steps: an act is picked, its linked articles are listed, and the
// decisions citing the chosen article are searched for and can be opened. A click on an act
// refills the articles, a click on an article enables the search button, and typing in the act or
// article box disables it again. bListsBusy holds off a refill of the articles or a second search
// while either is running. toggleControls flips states, so its calls must stay paired: the
// constructor with Form_Activate, and the start of searchDecisions with its end.
constexpr int kDesignWidth = 9015;
constexpr int kDesignHeight = 5745;
constexpr int kDesignPlace = 200;
// Given to the act box alone: its lookUp runs a query, while the article box filters a list
// already in memory.
constexpr int kThrottleMs = 1400;
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

frmSydebniReshenia::frmSydebniReshenia(QWidget* parent)
    : cLookupChild("frmSydebniReshenia",
                   {QStringLiteral("OPT_SRSearch_WIDTH"), QStringLiteral("OPT_SRSearch_HEIGHT"),
                    QStringLiteral("OPT_SRSearch_TOP"), QStringLiteral("OPT_SRSearch_LEFT")},
                   QPoint(kDesignPlace, kDesignPlace), false, parent) {
  setWindowTitle(QStringLiteral("Търсене в съдебни решения"));
  FormDesign::setClientSize(this, kDesignWidth, kDesignHeight);
  m_label4 = FormDesign::add<QLabel>(
      this, "Label4", 120, 120, 8775, 555,
      QStringLiteral("Изберете нормативен акт заедно с друг критерий или друга свободна "
                     "комбинация от критерии.    Първите 200 резултата се показват в най-дясното "
                     "поле."));
  m_label4->setWordWrap(true);
  FormDesign::add<QLabel>(this, "lblNormativenAkt", 180, 780, 1455, 255,
                          QStringLiteral("Нормативен Акт"));
  FormDesign::add<QLabel>(this, "Label1", 1620, 780, 1275, 255, QStringLiteral("Чл/Параграф"));
  FormDesign::add<QLabel>(this, "Label3", 2940, 780, 3435, 255,
                          QStringLiteral("Година / Име / Номер на решение"));
  m_combo = FormDesign::add<cSimpleCombo>(this, "Combo1", 120, 1020, 1395, 315);
  m_list = FormDesign::add<cClickList>(this, "List1", 120, 1380, 1395, 2595);
  m_chlen = FormDesign::add<cSimpleCombo>(this, "cboChlen", 1620, 1020, 1155, 315);
  m_lstChlen = FormDesign::add<cClickList>(this, "lstChlen", 1620, 1380, 1155, 2595);
  m_reshenie = FormDesign::add<cSimpleCombo>(this, "cboReshenie", 2880, 1020, 6015, 315);
  m_lstReshenie = FormDesign::add<QListWidget>(this, "lstReshenie", 2880, 1380, 6015, 2595);
  m_title = FormDesign::add<QPlainTextEdit>(this, "txtTitle", 120, 4080, 4935, 1575);
  m_title->setReadOnly(true);
  m_title->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_search = FormDesign::add<QPushButton>(this, "cmdSearch", 5220, 4140, 3615, 675,
                                          QStringLiteral("Търси"));
  // The button is left out of toggleControls; its state follows the choice of act and article
  // instead.
  m_search->setEnabled(false);
  m_close = FormDesign::add<QPushButton>(this, "cmdClose", 5220, 5160, 3615, 435,
                                         QStringLiteral("Затвори"));
  m_frame1 = FormDesign::add<QGroupBox>(this, "Frame1", 1740, 2340, 5895, 3075,
                                        QStringLiteral("В процес на търсене..."));
  // The frame lies over the lists, and a child widget paints no background of its own by default,
  // so they would show through it.
  m_frame1->setAutoFillBackground(true);
  m_label5 = FormDesign::add<QLabel>(m_frame1, "Label5", 180, 300, 5565, 2535);
  m_label5->setWordWrap(true);
  m_label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_frame1->hide();
  m_combo->setList(m_list);
  m_combo->setThrottle(kThrottleMs);
  m_chlen->setList(m_lstChlen);
  m_reshenie->setList(m_lstReshenie);

  connect(m_combo, &cSimpleCombo::lookUp, this, &frmSydebniReshenia::Combo1_Change);
  connect(m_list, &cClickList::Click, this, &frmSydebniReshenia::List1_Click);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &frmSydebniReshenia::List1_DblClick);
  // textEdited fires for the user's typing only, so text set by the program does not start the
  // filter.
  connect(m_chlen, &QLineEdit::textEdited, this, &frmSydebniReshenia::cboChlen_Change);
  connect(m_lstChlen, &cClickList::Click, this, &frmSydebniReshenia::lstChlen_Click);
  connect(m_search, &QPushButton::clicked, this, &frmSydebniReshenia::cmdSearch_Click);
  connect(m_reshenie, &cSimpleCombo::Click, this, &frmSydebniReshenia::cboReshenie_Click);
  connect(m_lstReshenie, &QListWidget::itemDoubleClicked, this,
          &frmSydebniReshenia::cboReshenie_Click);
  connect(m_close, &QPushButton::clicked, this, &frmSydebniReshenia::closeWindow);

  // Loading.
  cLookupSql::setMainPointer(11);
  if (gFontDialog) gFontDialog->SetToForm(this);
  // Taken after SetToForm, so that the bold fonts derive from whatever font the form has been
  // given.
  QFont bold = m_label4->font();
  bold.setBold(true);
  m_label4->setFont(bold);
  bold.setPointSize(9);
  m_label5->setFont(bold);
  // Disables the seven controls until Form_Activate has filled the act list and flips them back.
  toggleControls();
}

void frmSydebniReshenia::showEvent(QShowEvent* event) {
  cLookupChild::showEvent(event);
  // A fixed dialog: its frame in the work area has no maximise button, and neither a double
  // click on the title nor the frame's menu maximises it.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(cStoredPlace::frameOf(this));
      frame && frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
    // Changing the flags hides the frame, hence the show() after it. The test for the maximise
    // flag fails from then on, so the show event this causes does not come back here.
    frame->setWindowFlags((frame->windowFlags() | Qt::CustomizeWindowHint) &
                          ~Qt::WindowMaximizeButtonHint);
    frame->show();
  }
  // The first activation comes once the window stands; the main window may also raise it.
  if (bFirstActivate) QTimer::singleShot(0, this, &frmSydebniReshenia::Form_Activate);
}

void frmSydebniReshenia::Form_Activate() {
  if (!bFirstActivate) return;
  // Cleared before the fill, so that another activation arriving meanwhile can neither refill the
  // list nor flip the controls a second time.
  bFirstActivate = false;
  fillLaws(QStringLiteral("%"));
  toggleControls();
  cLookupSql::setMainPointer(0);
}

void frmSydebniReshenia::toggleControls() {
  // Each control is inverted on its own, not set to a common state: one that is enabled or
  // disabled elsewhere between two paired calls would end up the wrong way round.
  for (QWidget* w : std::initializer_list<QWidget*>{m_combo, m_chlen, m_reshenie, m_list,
                                                    m_lstChlen, m_lstReshenie, m_close})
    w->setEnabled(!w->isEnabled());
}

void frmSydebniReshenia::fillLaws(const QString& pattern) {
  m_list->setUpdatesEnabled(false);
  colActTitles.clear();
  m_combo->clearItems();
  const QString pastDate = cLookupSql::lawDateWhere();
  // Under a past date the act's versions join in, with every column named by its table.
  const QString sql =
      QStringLiteral(
          "SELECT DISTINCT dt.id as id, dt.ar as ar, dt.tt as tt FROM dt LEFT JOIN el "
          "ON el.dti=dt.id ") +
      (pastDate.isEmpty() ? QString() : QStringLiteral("LEFT JOIN dv ON dv.dti=dt.id ")) +
      QStringLiteral("WHERE el.irf<>'' AND dt.ar <> '' AND dt.ar LIKE ") + sqlText(pattern) +
      QLatin1Char(' ') + pastDate +
      QStringLiteral(" AND dt.tid<>0 AND dt.lvi<>0 ORDER BY dt.ar ASC ");
  if (const auto rs = cLookupSql::query(sql)) {
    for (const cDBRow& row : rs->Rows()) {
      bool ok = false;
      // Cells are counted from 1 in the order of the SELECT: id, ar, tt. A row whose id is not a
      // number is skipped.
      const qint32 id = cLookupSql::cell(row, 1).toInt(&ok);
      if (!ok) continue;
      const QString title = cLookupSql::cell(row, 3);
      colActTitles.insert(id, title);
      m_combo->addItem(cLookupSql::cell(row, 2), id, title);
    }
  }
  m_list->setUpdatesEnabled(true);
}

// colArticles keeps the full set of labels, so that filterList can narrow the visible list and
// widen it again without a query.
void frmSydebniReshenia::fillChlens(const QString& pattern, qint32 dti) {
  m_lstChlen->setUpdatesEnabled(false);
  colArticles.clear();
  m_chlen->clearItems();
  // Articles are not narrowed by a past date: the link table has no date of its own.
  const QString sql =
      QStringLiteral("SELECT DISTINCT dtr FROM el WHERE irf<>'' AND dtr<>'top' AND dtr LIKE ") +
      sqlText(pattern) + QLatin1Char(' ') +
      (dti != 0 ? QStringLiteral(" AND dti=") + QString::number(dti) + QLatin1Char(' ')
                : QString()) +
      QStringLiteral(" ORDER BY dtr ASC");
  if (const auto rs = cLookupSql::query(sql)) {
    for (const cDBRow& row : rs->Rows()) {
      const QString label = cLookupSql::cell(row, 1);
      colArticles.append(label);
      m_chlen->addItem(label, 0);
    }
  }
  m_lstChlen->setUpdatesEnabled(true);
}

void frmSydebniReshenia::Combo1_Change(const QString& typed) {
  // The typed text is matched as a prefix: "ЗД" becomes the pattern "ЗД%".
  fillLaws(typed + QLatin1Char('%'));
  // The refill drops the chosen act, so a search has to wait for a new choice.
  m_search->setEnabled(false);
}

// Relies on the rows of List1 and the items of Combo1 having the same order, as fillLaws leaves
// them.
qint32 frmSydebniReshenia::chosenAct() const { return m_combo->itemData(m_list->currentRow()); }

void frmSydebniReshenia::List1_Click(int row) {
  if (row < 0) return;
  // The title is shown even while the lists are busy; only the refill of the articles is held
  // back.
  m_title->setPlainText(colActTitles.value(chosenAct()));
  if (bListsBusy) return;
  bListsBusy = true;
  fillChlens(QStringLiteral("%"), chosenAct());
  // The new article list has no choice yet; lstChlen_Click enables the button again.
  m_search->setEnabled(false);
  bListsBusy = false;
  m_list->setFocus();
}

void frmSydebniReshenia::List1_DblClick() {
  const int row = m_list->currentRow();
  if (row >= 0) m_combo->setListIndex(row);
}

void frmSydebniReshenia::cboChlen_Change(const QString& text) {
  filterList(text, m_lstChlen, colArticles);
  m_search->setEnabled(false);
}

// Keeps the entries that contain the text anywhere, in any case. An empty text is contained in
// every entry, so clearing the box brings the whole list back.
void frmSydebniReshenia::filterList(const QString& text, QListWidget* list,
                                    const QStringList& entries) {
  list->setUpdatesEnabled(false);
  {
    // Without the blocker, clear() would report a change of the current row for each filter run.
    const QSignalBlocker block(list);
    list->clear();
    for (const QString& entry : entries)
      if (entry.contains(text, Qt::CaseInsensitive)) list->addItem(entry);
  }
  list->setUpdatesEnabled(true);
}

// An article alone is not enough: after the act list has been refilled, old articles may still be
// shown with no act chosen.
void frmSydebniReshenia::lstChlen_Click() { m_search->setEnabled(m_list->currentRow() >= 0); }

void frmSydebniReshenia::cmdSearch_Click() {
  if (m_list->currentRow() < 0 || m_lstChlen->currentRow() < 0 || bListsBusy) return;
  bListsBusy = true;
  // Taken before searchDecisions clears the box; the title condition, the progress text and the
  // restored box all use this copy.
  sDecisionText = m_reshenie->text();
  searchDecisions();
  bListsBusy = false;
}

void frmSydebniReshenia::buildCriteria(QString& linkConditions, QString& titleCondition) const {
  const QListWidgetItem* article = m_lstChlen->currentItem();
  // The article is read from the row's text, not by its index, because filterList may have changed
  // the rows. For "чл. 5" of act 12 this gives " AND dtr='чл. 5' AND dti=12".
  linkConditions = QStringLiteral(" AND dtr=") + sqlText(article ? article->text() : QString()) +
                   QStringLiteral(" AND dti=") + QString::number(chosenAct());
  titleCondition.clear();
  // Trimming only decides whether there is anything to look for; the pattern keeps the blanks as
  // typed. "2005" gives " AND tt LIKE '%2005%'", and blanks alone add no condition.
  if (!sDecisionText.trimmed().isEmpty())
    titleCondition = QStringLiteral(" AND tt LIKE ") +
                     sqlText(QLatin1Char('%') + sDecisionText + QLatin1Char('%'));
}

QString frmSydebniReshenia::displayText(const QString& title) {
  // In "Решение № 15 от 2005" the first 12 characters end at "15" and their last blank is at index
  // 9, so the row shows "Р 15 от 2005".
  const qsizetype blank = title.left(12).lastIndexOf(QLatin1Char(' '));
  if (blank < 0) return title;
  return title.left(1) + title.mid(blank);
}

// Works in two queries: the first collects the ids of the links to the chosen article, the second
// finds the decisions that hold those links. There must be no early return between the two
// toggleControls calls, or the window would stay disabled.
void frmSydebniReshenia::searchDecisions() {
  toggleControls();
  colDecisionTitles.clear();
  m_reshenie->clearItems();
  m_reshenie->setText(sDecisionText);
  m_reshenie->setCursorPosition(int(sDecisionText.size()));
  const QListWidgetItem* article = m_lstChlen->currentItem();
  m_label5->setText(
      QStringLiteral("Търсене за съдебни решения по следните критерии :") + kCrLf + kCrLf +
      QStringLiteral("Нормативен акт: ") + kCrLf + colActTitles.value(chosenAct()) + kCrLf + kCrLf +
      QStringLiteral("Член: ") + (article ? article->text() : QString()) + kCrLf + kCrLf +
      QStringLiteral("Годината / Името / Номера на съдебното решение съдържа: ") + kCrLf +
      QLatin1Char('\'') +
      (m_reshenie->text().isEmpty() ? QStringLiteral("Без значение") : sDecisionText) +
      QLatin1Char('\'') + QStringLiteral(" ..."));
  m_frame1->show();
  m_frame1->raise();
  cLookupSql::setMainPointer(11);

  QString links, title;
  buildCriteria(links, title);
  QStringList ids;
  if (const auto rs =
          cLookupSql::query(QStringLiteral("SELECT id FROM el WHERE irf<>'' ") + links)) {
    for (const cDBRow& row : rs->Rows()) {
      bool ok = false;
      const qint32 id = cLookupSql::cell(row, 1).toInt(&ok);
      // Converting to a number and back lets only digits into the IN list.
      if (ok) ids.append(QString::number(id));
    }
  }
  // DISTINCT gives a decision that cites the article through several links a single row.
  const auto rs = cLookupSql::query(
      QStringLiteral("SELECT DISTINCT dt.id AS id, tt FROM dt LEFT JOIN el ON sei=lvi AND sti=tid "
                     "WHERE tp=5 AND el.id IN (") +
      ids.join(QLatin1Char(',')) + QLatin1Char(')') + title +
      QStringLiteral(" ORDER BY dt.dt DESC LIMIT 200"));
  if (rs) {
    m_lstReshenie->setUpdatesEnabled(false);
    for (const cDBRow& row : rs->Rows()) {
      bool ok = false;
      const qint32 id = cLookupSql::cell(row, 1).toInt(&ok);
      if (!ok) continue;
      const QString tt = cLookupSql::cell(row, 2);
      colDecisionTitles.insert(id, tt);
      m_reshenie->addItem(QString::number(id), id, tt, displayText(tt));
    }
    m_lstReshenie->setUpdatesEnabled(true);
  }
  cLookupSql::setMainPointer(0);
  setFocus();
  m_frame1->hide();
  toggleControls();
}

void frmSydebniReshenia::cboReshenie_Click() {
  const int row = m_lstReshenie->currentRow();
  if (row < 0) return;
  // The row comes from the list for both signals, the box's Click and the list's double click. An
  // id of zero or less opens nothing.
  const qint32 id = m_reshenie->itemData(row);
  if (id <= 0) return;
  // Decision 42 gets the tag "D42".
  QString tag = QStringLiteral("D") + QString::number(id);
  if (IInfoForm* info = gInfoForm())
    info->docNavigate(id, tag, QStringLiteral("5"), QStringLiteral("top"), QString(), 0);
}

void frmSydebniReshenia::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) cLookupChild::keyPressEvent(event);
}

void frmSydebniReshenia::beforeUnload() {
  if (IInfoForm* info = gInfoForm())
    if (QWidget* w = info->window()) w->setFocus();
}
