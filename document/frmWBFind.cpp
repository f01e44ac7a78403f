// The find-in-page window (see frmWBFind.h).
#include "frmWBFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ISearchForm.h"
#include "FormDesign.h"
#include "WebBrowser.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "modLocalFind.h"
#include "modMessage.h"

namespace {

// Gives the configured text for the key, or the built-in Bulgarian one when the configured text is
// empty, so a control is not left without a caption.
QString textOf(const char* key, const char16_t* fallback) {
  const QString t = FormDesign::text(QString::fromLatin1(key));
  return t.isEmpty() ? QString::fromUtf16(fallback) : t;
}

}  // namespace

frmWBFind::frmWBFind(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmWBFind"));
  setAttribute(Qt::WA_DeleteOnClose);
  cWindows::add(this);
  FormDesign::setClientSize(this, 6120, 1575);

  Label1 = FormDesign::add<QLabel>(this, "Label1", 120, 120, 975, 375);
  txtFind = FormDesign::add<QLineEdit>(this, "txtFind", 1080, 120, 3615, 315);
  cmdFind = FormDesign::add<QPushButton>(this, "cmdFind", 4800, 120, 1215, 315);
  cmdFind->setDefault(true);
  cmdFind->setAutoDefault(true);
  cmdCancel = FormDesign::add<QPushButton>(this, "cmdCancel", 4800, 600, 1215, 315);
  cmdCancel->setAutoDefault(false);
  fraDirection = FormDesign::add<QGroupBox>(this, "fraDirection", 3240, 600, 1455, 855);
  // Index 0 is up and index 1 is down. The group box is the parent of both, which makes them
  // exclusive.
  optDirection[0] =
      FormDesign::add<QRadioButton>(fraDirection, "optDirection(0)", 120, 240, 1095, 255);
  optDirection[1] =
      FormDesign::add<QRadioButton>(fraDirection, "optDirection(1)", 120, 480, 975, 255);
  chkWholeWord = FormDesign::add<QCheckBox>(this, "chkWholeWord", 120, 720, 3015, 315);
  chkMatchCase = FormDesign::add<QCheckBox>(this, "chkMatchCase", 120, 1080, 3015, 315);

  if (gFontDialog) gFontDialog->SetToForm(this, QString(), false);
  setWindowIcon(QIcon());
  setWindowTitle(QStringLiteral("Търсене в текущия документ"));
  Label1->setText(textOf("TXT_LOCALSEARCH_LOOKFOR", u"Виж за:"));
  cmdFind->setText(textOf("TXT_LOCALSEARCH_SEARCH", u"Търси"));
  cmdCancel->setText(textOf("TXT_CANCEL", u"Отказ"));
  fraDirection->setTitle(textOf("TXT_LOCALSEARCH_DIRECTION", u"Посока"));
  optDirection[0]->setText(textOf("TXT_LOCALSEARCH_UP", u"Нагоре"));
  optDirection[1]->setText(textOf("TXT_LOCALSEARCH_DOWN", u"Надолу"));
  chkWholeWord->setText(textOf("TXT_LOCALSEARCH_WHOLEWORDS", u"Сравнявай по цели думи"));
  chkMatchCase->setText(textOf("TXT_LOCALSEARCH_CASESENS", u"Разлика малки големи букви"));
  optDirection[1]->setChecked(true);

  txtFind->installEventFilter(this);
  connect(cmdFind, &QPushButton::clicked, this, &frmWBFind::cmdFind_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmWBFind::cmdCancel_Click);
  connect(txtFind, &QLineEdit::textChanged, this, &frmWBFind::txtFind_Change);
  // Cancel, Escape and the title bar button all end the dialog through finished, so the ranges are
  // released in one place.
  connect(this, &QDialog::finished, this, &frmWBFind::unload);
  // textChanged does not fire for a field that starts empty, so this first call is what disables
  // the find button.
  txtFind_Change();
}

frmWBFind::~frmWBFind() = default;

// Registers the factory once, however often it is called. The factory creates a new window each
// time, owned by the window active at that moment.
void frmWBFind::registerFactory() {
  static bool done = false;
  if (done) return;
  done = true;
  setWBFindFactory([]() -> IWBFind* { return new frmWBFind(QApplication::activeWindow()); });
}

// One text for the whole program, created on first use. It outlives the individual find windows,
// so the next one can offer the last search.
QString& frmWBFind::gLastFindText() {
  static QString text;
  return text;
}

// Resets the search state, takes the page's range and then shows the window modally. A given
// keyword is searched at once, before the window appears; otherwise the last text is only filled
// in.
void frmWBFind::ShowMe(QObject* document, QWidget* hParent, const QString& sKeyword) {
  QPointer<frmWBFind> self(this);
  m_findTag.clear();
  m_started = false;
  m_range = WebBrowserRange();
  m_document = qobject_cast<WebBrowser*>(document);
  QCoreApplication::processEvents();
  if (!self) return;
  if (m_document && !m_document->bodyHtml().isEmpty()) {
    m_range = m_document->bodyRange();
    // A separate copy, because m_range shrinks to each match while m_fullRange has to keep the
    // limits of the page.
    m_fullRange = m_range.duplicate();
  } else {
    // With both ranges null, cmdFind_Click() skips the search and reports that nothing was found.
    m_fullRange = WebBrowserRange();
  }
  if (!sKeyword.isEmpty()) txtFind->setText(sKeyword);
  optDirection[1]->setChecked(true);
  if (!sKeyword.isEmpty())
    cmdFind_Click();
  else
    txtFind->setText(gLastFindText());
  if (!self) return;
  FormDesign::centerOn(this, hParent ? hParent->window() : parentWidget());
  // exec() returns when the dialog ends, and WA_DeleteOnClose then deletes it. No member may be
  // used after this line.
  exec();
}

// After a match m_range covers just that match. Each further find moves the range past it and
// stretches it to the page's limit in the chosen direction, then searches that remainder.
void frmWBFind::cmdFind_Click() {
  const QString text = txtFind->text();
  const int t = int(text.size());
  bool match = false;
  if (!m_range.isNull() && !m_fullRange.isNull() && !text.isEmpty()) {
    const bool up = optDirection[0]->isChecked();
    // The first find searches the whole page: moving past t characters would skip a match
    // at its very start.
    if (!m_started) {
      m_started = true;
    } else if (up) {
      // Going up, the end moves back over the match and the start returns to the top. With a match
      // at 10 to 14 and t = 4, the range becomes the top of the page to 10.
      m_range.moveEnd(-t);
      m_range.setEndPoint(WebBrowserRange::StartToStart, m_fullRange);
    } else {
      // Going down, the start moves past the match and the end goes to the bottom. The same match
      // at 10 to 14 leaves 14 to the end of the page.
      m_range.moveStart(t);
      m_range.setEndPoint(WebBrowserRange::EndToEnd, m_fullRange);
    }
    match = m_range.findText(text, !up, chkWholeWord->isChecked(), chkMatchCase->isChecked());
  }
  if (match) {
    // Remembers which text the "next" caption belongs to; txtFind_Change() puts the search caption
    // back as soon as the field differs from it.
    m_findTag = text;
    cmdFind->setText(textOf("TXT_LOCALSEARCH_NEXT", u"Следващ"));
    m_bFound = true;
    m_range.select();
  } else {
    QPointer<frmWBFind> self(this);
    showMsgBox(FormDesign::text(QStringLiteral("TXT_LOCALSEARCH_COMPLETE")), vbExclamation,
               kProgramTitleMarker);
    // The window can be destroyed while the message is open; after that its members are gone.
    if (!self) return;
    m_bFound = false;
  }
  // Remembered after a failed search too, so the next window offers the same text again.
  gLastFindText() = text;
}

void frmWBFind::txtFind_Change() {
  cmdFind->setEnabled(!txtFind->text().isEmpty());
  if (txtFind->text() != m_findTag) cmdFind->setText(textOf("TXT_LOCALSEARCH_SEARCH", u"Търси"));
}

// Also empties the keyword of an open search form before closing.
void frmWBFind::cmdCancel_Click() {
  if (ISearchForm* search = openSearchForm()) search->setKeyword(QString());
  close();
}

void frmWBFind::keyPressEvent(QKeyEvent* event) {
  // Handled here because QDialog's own Escape would only reject the dialog and leave the search
  // form's keyword in place.
  if (event->key() == Qt::Key_Escape) {
    cmdCancel_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmWBFind::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activated();
}

void frmWBFind::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) activated();
}

// Called on showing and on each activation. It selects the last match in the page again, and then
// returns the focus to the input field.
void frmWBFind::activated() {
  if (!txtFind->text().isEmpty() && m_bFound && !m_range.isNull()) m_range.select();
  txtFind->setFocus();
}

bool frmWBFind::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtFind && event->type() == QEvent::FocusIn)
    QMetaObject::invokeMethod(txtFind, &QLineEdit::selectAll, Qt::QueuedConnection);
  return QDialog::eventFilter(watched, event);
}

// Drops the ranges and the page pointer, so a call to activated() after the dialog has finished
// finds a null range and selects nothing.
void frmWBFind::unload() {
  m_range = WebBrowserRange();
  m_fullRange = WebBrowserRange();
  m_document = nullptr;
}
