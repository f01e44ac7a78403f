// The update-from-file window (see frmUpdatesFromFile.h).
#include "frmUpdatesFromFile.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <initializer_list>

#include "AppError.h"
#include "FormDesign.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cUpdateApplier.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "clsZip.h"
#include "frmUpdatesFromInet.h"
#include "modCommon.h"
#include "modMessage.h"
#include "modSystem.h"
#include "modUpdates.h"

namespace {

// An empty function means the real file dialog is used. Keeping it inside a function has it
// constructed on first use.
std::function<QString(QWidget*, const QString&)>& fileChooser() {
  static std::function<QString(QWidget*, const QString&)> chooser;
  return chooser;
}

QString txt(const char* key) { return FormDesign::text(QLatin1String(key)); }

}  // namespace

void frmUpdatesFromFile::setFileChooserForTesting(
    std::function<QString(QWidget*, const QString&)> chooser) {
  fileChooser() = std::move(chooser);
}

frmUpdatesFromFile::frmUpdatesFromFile(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmUpdatesFromFile"));
  FormDesign::setClientSize(this, 4545, 1440);
  m_lblStatus = FormDesign::add<QLabel>(this, "lblStatus", 180, 240, 4215, 195);
  m_lblStatus->setTextFormat(Qt::PlainText);
  m_lblStatus->setWordWrap(true);
  m_pb = FormDesign::add<QProgressBar>(this, "pb", 135, 510, 4275, 315);
  m_pb->setTextVisible(false);
  m_lbUpdates =
      FormDesign::add<QLabel>(this, "lbUpdates", 1545, 930, 975, 285, QStringLiteral("0%"));
  m_lbUpdates->setAlignment(Qt::AlignCenter);
  m_cmdStop =
      FormDesign::add<QPushButton>(this, "cmdStop", 3270, 915, 1155, 375, QStringLiteral("Отказ"));
  // Buttons in a QDialog are auto-default, so without this the Enter key could press the stop
  // button.
  m_cmdStop->setAutoDefault(false);
  connect(m_cmdStop, &QPushButton::clicked, this, &frmUpdatesFromFile::cmdStop_Click);

  if (gFontDialog) gFontDialog->SetToForm(this);
  setWindowIcon(QIcon());
  setWindowTitle(txt("TXT_UPDATE_FILE_TITLE"));
  m_lblStatus->clear();
  m_cmdStop->setText(txt("TXT_CANCEL"));
}

frmUpdatesFromFile::~frmUpdatesFromFile() = default;

// A cancelled choice leaves through the same handler as an exception thrown by ShowMeEx, so both
// end with the cancel message and a hidden window.
void frmUpdatesFromFile::ShowMe(QWidget* parent) {
  try {
    const QString title = txt("TXT_UPDATE_FILE_CHOOSEFILE");
    const QString file =
        fileChooser() ? fileChooser()(parent, title)
                      : QFileDialog::getOpenFileName(parent, title, documentsFolder(),
                                                     QStringLiteral("Solmirat update (*.mvu)"));
    if (file.isEmpty()) throw AppError(QString());  // a cancelled dialog counts as a failure
    ShowMeEx(parent, file, false);
  } catch (...) {
    showMsgBox(txt("TXT_UPDATE_FILE_CANCEL"), vbInformation, kProgramTitleMarker);
    hide();
  }
}

// The window can be used for several packages, so the state of the previous run is reset first. An
// empty path returns 0 before anything is touched.
qint32 frmUpdatesFromFile::ShowMeEx(QWidget* parent, const QString& strFile, bool bAutoClose) {
  if (strFile.isEmpty()) return 0;
  m_stop = false;
  m_activated = false;
  m_tried = false;
  m_zipError = false;
  m_path = strFile;
  m_autoClose = bAutoClose;
  m_counter = 0;
  removeUpdateLeftovers(strFile);
  m_Zip = std::make_unique<clsZip>();
  // Connected before OpenZip, which already reports its opening status and errors through these
  // signals.
  connect(m_Zip.get(), &clsZip::Progress, this, &frmUpdatesFromFile::onProgress);
  connect(m_Zip.get(), &clsZip::status, this, &frmUpdatesFromFile::onStatus);
  connect(m_Zip.get(), &clsZip::ZipError, this, &frmUpdatesFromFile::onZipError);
  m_pb->setRange(0, 100);
  m_pb->setValue(0);
  if (m_Zip->OpenZip(strFile)) {
    // The flags are passed along because setParent without them would turn the dialog into a plain
    // child widget.
    if (parent) setParent(parent, windowFlags());
    FormDesign::centerOn(this, parent);
    setWindowModality(Qt::ApplicationModal);
    // Returns when the window is hidden. The extraction runs inside this call, started by
    // showEvent.
    exec();
  } else {
    QString text = txt("TXT_UPDATE_FILE_CANCEL");
    text.replace(QStringLiteral("%s"), QStringLiteral("mvu update"), Qt::CaseInsensitive);
    showMsgBox(text, vbExclamation, kProgramTitleMarker);
  }
  // Close the archive before its file is deleted. With bAutoClose the package goes whatever the
  // outcome, even when it could not be opened.
  m_Zip->CloseZip();
  if (m_autoClose && !m_path.isEmpty()) deleteFiles(m_path);
  // A stop outweighs the statements already counted, so the caller gets -1 even if some were
  // applied.
  const qint32 result = m_stop ? -1 : m_counter;
  if (auto* inet = qobject_cast<frmUpdatesFromInet*>(parent))
    inet->setStatusLabel(m_lblStatus->text());
  hide();
  return result;
}

void frmUpdatesFromFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The work starts once the window is up, from the event loop of its modal display.
  QTimer::singleShot(0, this, &frmUpdatesFromFile::onActivate);
}

void frmUpdatesFromFile::onActivate() {
  letEventsThrough();
  // A window can be shown more than once in a run, and each showing queues this method; the flag
  // lets only the first start the extraction.
  if (m_activated || !m_Zip) return;
  m_activated = true;
  m_working = true;
  emit activated();
  // Extract processes events and calls back into this window, which may be destroyed meanwhile.
  // The guarded pointer tells, so that no member is touched afterwards.
  QPointer<frmUpdatesFromFile> self(this);
  // Paths are kept and existing files replaced, so a script left from an earlier run does not
  // block the new one.
  m_Zip->Extract(updatesFolder(), true, true);
  if (!self) return;
  m_working = false;
  // A package whose every entry was passed over gives no script to try: say so and end the
  // work as a failed script would, so that an automatic window closes too.
  if (!m_tried && !m_zipError && !m_stop) {
    setStatus(txt("TXT_UPDATE_FILE_FAILED")
                  .replace(QStringLiteral("%s"), QStringLiteral("в пакета няма актуализация")));
    finishUpdateWindow();
  }
}

// Repeated values are dropped to save repaints. The designed text "0%" has no space, so a first
// call with 0 still rewrites the label as "0 %". The bar is held to 0 to 100, while the label
// shows the number as given.
void frmUpdatesFromFile::setProgress(int percent) {
  if (m_pb->value() == percent &&
      m_lbUpdates->text() == QString::number(percent) + QStringLiteral(" %"))
    return;
  m_pb->setValue(qBound(0, percent, 100));
  m_lbUpdates->setText(QString::number(percent) + QStringLiteral(" %"));
  m_lbUpdates->repaint();
}

void frmUpdatesFromFile::setStatus(const QString& text) {
  m_lblStatus->setText(text);
  fitStatus();
  m_lblStatus->repaint();
}

// The status line is one line high: a longer text (a refusal, a reader's error with its file)
// wraps, and the window grows downwards by the lines it needs, so that it shows whole. It never
// shrinks again, so it does not jump as the texts change.
void frmUpdatesFromFile::fitStatus() {
  const int designed = Twips::toPx(195);
  const int need = m_lblStatus->heightForWidth(m_lblStatus->width());
  // One line is what the design shows, however its font rounds.
  if (need <= qMax(designed, m_lblStatus->fontMetrics().height())) return;
  const int grow = need - designed;
  if (grow <= m_grown) return;
  // Only the growth not yet applied moves the controls. With a designed height of 13 pixels, a
  // need of 39 grows the window by 26; a later need of 52 makes the total 39 and adds just 13.
  const int by = grow - m_grown;
  m_grown = grow;
  m_lblStatus->resize(m_lblStatus->width(), designed + grow);
  for (QWidget* below : std::initializer_list<QWidget*>{m_pb, m_lbUpdates, m_cmdStop})
    below->move(below->x(), below->y() + by);
  setFixedSize(width(), height() + by);
}

void frmUpdatesFromFile::onProgress(qint32 Percent, bool& /*Cancel*/) { setProgress(Percent); }

void frmUpdatesFromFile::onStatus(qint32 nStatus, const QString& strFile) {
  switch (nStatus) {
    case 0:
      setStatus(txt("TXT_UPDATE_FILE_OPENING"));
      break;
    case 1:
      setStatus(txt("TXT_UPDATE_FILE_OPENED"));
      break;
    case 3:
      setStatus(txt("TXT_UPDATE_FILE_READING") + strFile);
      break;
    // The script is applied inside the reader's signal, so Extract stands still until this returns
    // and scripts run in the package's order. The done text is set only on success.
    case 4: {
      m_tried = true;
      setStatus(txt("TXT_UPDATE_FILE_APPLY"));
      cUpdateApplier applier(getOptions().DB(), *this);
      if (applier.applyUpdateFile(strFile)) setStatus(txt("TXT_UPDATE_FILE_DONE"));
      finishUpdateWindow();
      break;
    }
    default:
      break;
  }
}

void frmUpdatesFromFile::onZipError(qint32 /*Number*/, const QString& Description) {
  m_zipError = true;
  setStatus(Description);
  finishUpdateWindow();
}

// Runs after each script and each error, and on a stop. In OpenZip the window is not yet visible,
// so there is nothing to hide. Without auto-close or a stop it stays open, so that the last text
// can be read.
void frmUpdatesFromFile::finishUpdateWindow() {
  m_cmdStop->setText(QStringLiteral("Затвори"));
  if (isVisible() && (m_autoClose || m_stop)) hide();
}

void frmUpdatesFromFile::cmdStop_Click() {
  // The flag is set before events are let through, so that work asking stopRequested() meanwhile
  // already sees the stop. The nested loop then gives it 200 ms, and with the flag set
  // finishUpdateWindow hides the window.
  m_stop = true;
  letEventsThrough();
  QEventLoop wait;
  QTimer::singleShot(200, &wait, &QEventLoop::quit);
  wait.exec();
  finishUpdateWindow();
}

void frmUpdatesFromFile::reject() {
  // Esc is the stop button: the work stops at its next check, and the window closes.
  cmdStop_Click();
}

void frmUpdatesFromFile::closeEvent(QCloseEvent* event) {
  // Qt must not close the window by itself; it is hidden by the same path as the button, which
  // sets the stop flag first.
  event->ignore();
  cmdStop_Click();
}
