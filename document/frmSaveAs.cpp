// The save-as window (see frmSaveAs.h).
#include "frmSaveAs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include "FormDesign.h"
#include "ModStaticOptions.h"
#include "WebBrowser.h"
#include "cPageConventions.h"
#include "cRtfWriter.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmDocument.h"
#include "modCommon.h"
#include "modMessage.h"
#include "modWindowSystem.h"

namespace {

// Pending events can run other code, including code that closes windows. Callers that go on using
// members check their QPointer afterwards.
void letEventsRun() { QCoreApplication::processEvents(); }

// The file can be replaced: it may be written, and its folder takes the new copy beside it.
bool replaceable(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

}  // namespace

frmSaveAs::frmSaveAs(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmSaveAs"));
  setAttribute(Qt::WA_DeleteOnClose);
  FormDesign::setClientSize(this, 4410, 720);
  setWindowTitle(QStringLiteral("Запиши като"));
  lblCaption = FormDesign::add<QLabel>(this, "lblCaption", 180, 60, 4155, 675,
                                       QStringLiteral("Един момент моля..."));
  FormDesign::centerOn(this, nullptr);
  for (int i = 0; i < 3; ++i) letEventsRun();
}

frmSaveAs::~frmSaveAs() = default;

// Runs the whole save: choose the file, build the page, write it in the format of the extension,
// report a failure, close. The window, browser and document can each disappear during dialogs and
// event processing, so all three are held in QPointers.
void frmSaveAs::Run(WebBrowser* target, const QString& title, frmDocument* document) {
  QPointer<frmSaveAs> self(this);
  QPointer<WebBrowser> browser(target);
  QPointer<frmDocument> doc(document);
  m_path = chooseSaveFile(cleanTitle(title));
  if (!self) return;
  // An empty path means the user cancelled, and the window closes without a message.
  if (m_path.isEmpty()) return unload();

  setCursor(Qt::WaitCursor);
  // The last three characters choose the format: "htm" and "txt" have their own branches, and
  // everything else is written as RTF, which is what ".doc" files contain here.
  const QString ext = m_path.right(3);
  letEventsRun();
  bool built = false;
  // The save methods read their content from the browser, so the build has to succeed first. If
  // document or browser is gone, built stays false and nothing is written.
  if (doc && browser) built = doc->QuickBuild();
  if (!self) return;
  if (gFontDialog) gFontDialog->SetToForm(this);
  letEventsRun();
  if (!self) return;

  bool saved = false;
  if (built && browser) {
    if (ext == QLatin1String("htm")) {
      saved = saveHtml(browser->bodyHtml());
    } else if (ext == QLatin1String("txt")) {
      saved = saveText(browser);
      // The page is emptied only after saveText() has read it; the other order would save an empty
      // file.
      browser->setBodyHtml(QString());
    } else {
      saved = saveRtf(browser);
      browser->setBodyHtml(QString());
    }
  }
  if (!self) return;
  unsetCursor();
  // A failed build and a failed write have separate messages. In the first case no file was
  // touched.
  if (!built) {
    showMsgBox(
        QStringLiteral("Документът не може да бъде подготвен за запис. Файлът не е записан."),
        vbExclamation, QStringLiteral("Запиши като"));
  } else if (!saved) {
    showMsgBox(QStringLiteral("Грешка при записа на файла (") + m_path +
                   QStringLiteral("). Старият файл, ако има такъв, е запазен."),
               vbCritical, QStringLiteral("Запиши като"));
  }
  if (self) unload();
}

// Returns the chosen path, or an empty string when the user cancels or this window is destroyed
// meanwhile. It also sets m_pageTitle, which the RTF and HTML writers use later, so it must run
// before them.
QString frmSaveAs::chooseSaveFile(const QString& title) {
  QPointer<frmSaveAs> self(this);
  setCursor(Qt::WaitCursor);
  m_pageTitle = cleanTitle(title);
  clsOptions& options = getOptions();
  QString folder = options.DBProperty(QStringLiteral("SaveAsDir"));
  // With no remembered folder, a folder under the user's documents is used, and it is created if
  // it does not exist.
  if (folder.trimmed().isEmpty()) folder = getMyDocumentsFolder() + QStringLiteral("Marovinta");
  if (!dirExists(folder)) makeDir(folder);

  QString path;
  // Repeats until the name is free or the existing file may be replaced. Answering No, or a file
  // that cannot be replaced, brings the dialog back.
  for (;;) {
    QFileDialog dialog(this, QStringLiteral("Запиши като"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog's own overwrite question is off because the loop asks itself and then checks
    // replaceable().
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({QStringLiteral("Windows Document (*.doc)"),
                           QStringLiteral("HTML Document (*.htm)"),
                           QStringLiteral("Text Document (*.txt)")});
    // Added when the name is typed without an extension: "report" becomes "report.doc".
    dialog.setDefaultSuffix(QStringLiteral("doc"));
    dialog.selectFile(transliterate(m_pageTitle));
    unsetCursor();
    const int answer = dialog.exec();
    if (!self) return QString();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    path = dialog.selectedFiles().constFirst();
    if (!fileExists(path)) break;
    const int replace = showMsgBox(
        QStringLiteral("Файл с избраното име вече съществува. Да изтрия ли старият файл?"), vbYesNo,
        QStringLiteral("Файла съществува"));
    if (!self) return QString();
    if (replace != vbYes) continue;
    // The old file is replaced only once the new one is written; here we only check we may.
    if (replaceable(path)) break;
    showMsgBox(QStringLiteral("Грешка, не мога да изтрия файл (") + path + QStringLiteral(").") +
                   QStringLiteral("\r\nВероятно в момента се ползва от друга програма."),
               vbCritical, QStringLiteral("Не мога да изтрия файла"));
    if (!self) return QString();
  }
  // Keeps the trailing slash: "C:/Docs/a.doc" gives "C:/Docs/". The option is written only when
  // the folder differs from the one the dialog started in.
  const QString dir = path.left(path.lastIndexOf(u'/') + 1);
  if (dir != folder) options.setDBProperty(QStringLiteral("SaveAsDir"), dir);
  letEventsRun();
  return path;
}

bool frmSaveAs::saveRtf(WebBrowser* target) {
  QString text = cRtfWriter::fromDocument(*target->document(), m_pageTitle);
  // Charset 0 is the ANSI set and 204 the Cyrillic one in RTF font tables. Marking the fonts as
  // 204 makes readers treat their 8-bit characters as Cyrillic.
  text.replace(QLatin1String("fcharset0"), QLatin1String("fcharset204"), Qt::CaseInsensitive);
  return saveToFile(m_path, text);
}

bool frmSaveAs::saveText(WebBrowser* target) {
  QString text = target->toPlainText();
  text.replace(QChar::Nbsp, u' ');
  // Line ends are first reduced to a single "\n" and then widened. Without the first step an
  // existing "\r\n" would become "\r\r\n".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\n', QLatin1String("\r\n"));
  return saveToFile(m_path, text);
}

// Removes the opening and closing link tags but keeps the text between them: "<A href=x>law</A>"
// becomes "law". Title and generator are escaped as plain text, while the body is inserted as the
// markup it already is.
QString frmSaveAs::htmlPage(QString body, const QString& pageTitle, const QString& generator) {
  body.remove(QLatin1String("</A>"), Qt::CaseInsensitive);
  for (;;) {
    const qsizetype p1 = body.indexOf(QLatin1String("<IMG "), 0, Qt::CaseInsensitive);
    const qsizetype p2 = body.indexOf(QLatin1String("<A "), 0, Qt::CaseInsensitive);
    if (p1 < 0 && p2 < 0) break;
    // Takes whichever tag comes first. With no image (p1 = -1) and a link at 40, start is 40.
    const qsizetype start = p1 < 0 ? p2 : (p2 < 0 ? p1 : qMin(p1, p2));
    const qsizetype e = body.indexOf(u'>', start);
    // A tag without a closing bracket has no end to cut at, so the loop stops and leaves the rest
    // as it is.
    if (e < 0) break;
    // Removes each occurrence of this exact tag text, not just the one found. At least one tag
    // goes in each pass, so the loop ends.
    body.remove(body.mid(start, e - start + 1), Qt::CaseInsensitive);
  }
  return QStringLiteral(
             "<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; "
             "charset=windows-1251\"><META name=\"GENERATOR\" content=\"") +
         cPageConventions::escapeHtml(generator) + QStringLiteral("\"><TITLE>") +
         cPageConventions::escapeHtml(pageTitle) + QStringLiteral("</TITLE></HEAD><BODY>") + body +
         QStringLiteral("</BODY></HTML>");
}

bool frmSaveAs::saveHtml(const QString& body) {
  return saveToFile(
      m_path, htmlPage(body, m_pageTitle, getOptions().DBProperty(QStringLiteral("TXT_NAME"))));
}

// close() also deletes the window because of WA_DeleteOnClose, so callers must not use members
// after this.
void frmSaveAs::unload() {
  unsetCursor();
  close();
}
