// The notes window (see frmRemarks.h).
#include "frmRemarks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "FormDesign.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDB.h"
#include "cPageConventions.h"
#include "cSTransaction.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmDocument.h"
#include "modCommon.h"
#include "modMessage.h"

namespace {

// The pair of dvi and tp identifies a note, and reading and deleting share this clause so that
// both address the same rows. The type is appended after arg() has run, so a percent sign in it is
// not taken for a place marker.
QString noteWhere(qint32 dvi, const QString& type) {
  return QStringLiteral(" WHERE dvi =%1 AND tp=").arg(dvi) + sqlText(type);
}

}  // namespace

// The window is filled by load(), writes through storeNote(), and leaves through closeEvent(),
// which asks about unsaved text. The buttons, Escape and loss of activation end in close(), so the
// question lives in one place.
frmRemarks::frmRemarks(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmRemarks"));
  // An accepted close deletes the object. Methods that show a message box therefore hold a
  // QPointer to themselves and check it before touching members again.
  setAttribute(Qt::WA_DeleteOnClose);
  cWindows::add(this);
  FormDesign::setClientSize(this, 5610, 3195);
  setWindowTitle(QStringLiteral("Забележки"));

  lblCaption = FormDesign::add<QLabel>(this, "lblCaption", 120, 60, 5295, 255);
  txt = FormDesign::add<QPlainTextEdit>(this, "txt", 120, 360, 5295, 1995);
  Command1 = FormDesign::add<QPushButton>(this, "Command1", 120, 2460, 1575, 375,
                                          QStringLiteral("Запиши"));
  Command2 = FormDesign::add<QPushButton>(this, "Command2", 1980, 2460, 1575, 375,
                                          QStringLiteral("Изчисти"));
  Command3 = FormDesign::add<QPushButton>(this, "Command3", 3840, 2460, 1575, 375,
                                          QStringLiteral("Отказ"));
  for (QPushButton* b : {Command1, Command2, Command3}) b->setAutoDefault(false);

  connect(Command1, &QPushButton::clicked, this, &frmRemarks::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmRemarks::Command2_Click);
  // Cancel is a plain close, so changed text still brings up the question in closeEvent().
  connect(Command3, &QPushButton::clicked, this, [this] { close(); });
}

frmRemarks::~frmRemarks() = default;

// The fields are set before load(), because load() builds its query from dvi and its title and
// caption from sTitle, sDate and iDV. The first character of the tag is skipped and the rest is
// parsed as the id.
frmRemarks* frmRemarks::openFor(frmDocument* document) {
  if (!document || document->tag().isEmpty()) return nullptr;
  auto* notes = new frmRemarks(document);
  notes->dvi = cPageConventions::parseId(document->tag().mid(1));
  notes->sType = document->sType;
  notes->sTitle = document->Title;
  notes->sDate = document->sDate;
  notes->iDV = document->dv;
  cWindows::setTag(notes, document->tag());
  notes->load(document);
  FormDesign::centerOn(notes, document);
  notes->show();
  notes->activateWindow();
  return notes;
}

void frmRemarks::load(frmDocument* document) {
  // If the active window is not a document window the cast gives null. The note still loads by the
  // fields already set, but no document is updated on closing.
  if (!document) document = qobject_cast<frmDocument*>(QApplication::activeWindow());
  if (IMainForm* m = gMainForm(); m && m->window()) setWindowIcon(m->window()->windowIcon());
  if (document) {
    sType = document->sType;
    m_document = document;
  }
  if (gFontDialog) gFontDialog->SetToForm(this);
  setTexts(sTitle);
  bMessage = false;
  // sStartText is the saved state that closeEvent() compares with the editor. It stays empty when
  // there is no user database or no note.
  sStartText.clear();
  if (cDB* user = getOptions().UserDB())
    sStartText = user->GetSingleValue(QStringLiteral("SELECT nt FROM dn") + noteWhere(dvi, sType),
                                      QString(), true)
                     .toString();
  txt->setPlainText(sStartText);
  // Set last, so that changes of activation before this point do not make changeEvent() close a
  // half-filled window.
  m_loaded = true;
}

void frmRemarks::setTexts(const QString& title) {
  clsOptions& o = getOptions();
  setWindowTitle(o.DBProperty(QStringLiteral("TXT_REMARKS_TITLE")) + QLatin1Char(' ') + title);
  // For type "1" the caption combines the number iDV and the date in brackets; other types show
  // the date alone.
  if (sType != QLatin1String("1"))
    lblCaption->setText(sDate);
  else
    lblCaption->setText(QStringLiteral(" ( ") + o.DBProperty(QStringLiteral("TXT_dv")) +
                        QLatin1Char(' ') + QString::number(iDV) + QLatin1Char(' ') +
                        o.DBProperty(QStringLiteral("TXT_OT")) + QLatin1Char(' ') + sDate +
                        QStringLiteral(" )"));
  Command2->setText(o.DBProperty(QStringLiteral("TXT_REMARKS_CLEAR")));
  Command1->setText(o.DBProperty(QStringLiteral("TXT_REMARKS_SAVE")));
  Command3->setText(o.DBProperty(QStringLiteral("TXT_CANCEL")));
}

// Replaces the note by a delete followed by an insert, so the same path serves a new and an
// existing note. Empty text leaves just the delete. Without a user database, or with a read-only
// one, it fails before running a statement.
bool frmRemarks::storeNote(const QString& text) {
  cDB* user = getOptions().UserDB();
  bool ok = user && !user->ReadOnly();
  if (ok) {
    cSTransaction& tr = user->Transaction();
    // Must be read before Begin(). If a transaction was already running, this method neither
    // commits nor rolls back and leaves that to whoever started it.
    const bool own = !tr.isStarted();
    ok = tr.Begin();
    ok = ok && user->ExecNonQuery(QStringLiteral("DELETE FROM dn") + noteWhere(dvi, sType), true);
    // arg() applies only to the literal before it, and the note is appended afterwards. A note
    // containing "%1" is therefore stored as typed.
    if (ok && !text.isEmpty())
      ok = user->ExecNonQuery(
          QStringLiteral("INSERT INTO dn (id, dvi, nt, tp) VALUES (NULL, %1, ").arg(dvi) +
              sqlText(text) + QStringLiteral(", ") + sqlText(sType) + QStringLiteral(")"),
          true);
    if (own) {
      if (ok)
        ok = tr.Commit();
      else
        tr.Rollback();
    }
  }
  if (!ok) {
    // The note stays as it was: tell the user and keep the window open.
    QPointer<frmRemarks> self(this);
    // While bMessage is set, closeEvent() refuses to close and changeEvent() does not treat the
    // message box as a switch to another window.
    bMessage = true;
    showMsgBox(QStringLiteral("Забележката не може да бъде записана. Предишната забележка е "
                              "запазена."),
               vbExclamation, kProgramTitleMarker);
    if (self) bMessage = false;
  }
  return ok;
}

void frmRemarks::Command1_Click() {
  const QString text = txt->toPlainText();
  if (!storeNote(text)) return;
  if (text.isEmpty()) return;
  // The stored text becomes the new starting point, so the close() below finds no difference and
  // asks nothing.
  sStartText = text;
  close();
}

// Asks first, then stores an empty text, which deletes the note. If that fails, the editor keeps
// its text and the window stays open.
void frmRemarks::Command2_Click() {
  QPointer<frmRemarks> self(this);
  bMessage = true;
  const int answer = showMsgBox(getOptions().DBProperty(QStringLiteral("TXT_REMARKS_CLEAR_RUSURE")),
                                vbYesNo | vbQuestion, kProgramTitleMarker);
  if (!self) return;
  if (answer == vbNo) {
    bMessage = false;
    return;
  }
  bMessage = false;
  if (!storeNote(QString())) return;
  txt->clear();
  // Editor and starting text are both empty now, so closeEvent() sees no unsaved change.
  sStartText.clear();
  close();
}

// close() returns false when closeEvent() ignored the event, which is how a refusal reaches the
// caller.
bool frmRemarks::unloadWindow() { return close(); }

void frmRemarks::closeEvent(QCloseEvent* event) {
  // Once the unload steps have run, a further close is accepted without asking or running them
  // again.
  if (m_closed) {
    event->accept();
    return;
  }
  // A question or message is still open, or this handler is already waiting for its answer. A
  // second close is refused, so the question cannot be stacked.
  if (bMessage || m_closing) {
    event->ignore();
    return;
  }
  if (txt->toPlainText() != sStartText) {
    QPointer<frmRemarks> self(this);
    m_closing = true;
    const int answer = showMsgBox(getOptions().DBProperty(QStringLiteral("TXT_REMARKS_CHANGES")),
                                  vbYesNoCancel | vbQuestion, kProgramTitleMarker);
    // The window was destroyed while the question was open, so neither members nor the event's
    // outcome are handled any further.
    if (!self) return;
    m_closing = false;
    if (answer == vbYes) {
      const QString text = txt->toPlainText();
      // Save closes the window itself; an empty text or a failed write keeps it open.
      if (!storeNote(text) || text.isEmpty()) {
        event->ignore();
        return;
      }
      sStartText = text;
    } else if (answer != vbNo) {
      event->ignore();
      activateWindow();
      txt->setFocus();
      return;
    }
  }
  finishUnload();
  event->accept();
}

// Runs after the note has been stored or dropped, so checkForNotes() looks at the final state.
// m_document is a QPointer and is null if the document window has gone first.
void frmRemarks::finishUnload() {
  m_closed = true;
  if (m_document) m_document->iNotesExist = m_document->checkForNotes(sType, dvi);
  m_document = nullptr;
}

void frmRemarks::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Closes the notes when they lose activation, but only after loading and while no message or close
// is in progress.
void frmRemarks::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || isActiveWindow() || !m_loaded) return;
  if (bMessage || m_closing || m_closed) return;
  // Only another window of this program taking over closes the notes.
  QWidget* now = QApplication::activeWindow();
  // A null active window means that another program has the focus, and the notes stay. Message
  // windows are recognised by class name and do not count as a switch.
  if (!now || now == this || now->inherits("QMessageBox") || now->inherits("frmMessage")) return;
  // Queued, so that the close and its possible question run after the activation change has been
  // handled. With this object as context the call is dropped if the window is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}
