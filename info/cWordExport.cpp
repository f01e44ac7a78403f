// The word-processor export. The user's clipboard is never used: the selection and the RTF are
// taken from the page directly.
#include "cWordExport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "WebBrowser.h"
#include "cRtfWriter.h"
#include "frmDocument.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modMessage.h"
#include "modRegistry.h"

// Turns a document or its selected text into a .doc file under temp/ and opens it with the
// desktop's RTF program. sourceOf gathers the texts from the window around a browser; run then
// picks the content, finds a free file name, saves and launches. launch and msgBox get working
// defaults here and can be replaced before run is called.
cWordExport::cWordExport() {
  launch = [](const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
  };
  msgBox = [](const QString& text, qint32 flags, const QString& title) {
    return showMsgBox(text, flags, title);
  };
}

bool cWordExport::sourceOf(WebBrowser* wb, Source& source) {
  frmDocument* doc = nullptr;
  // Climbs the parent chain from the browser itself to the nearest document window; a null browser
  // ends the loop at once.
  for (QWidget* w = wb; w && !doc; w = w->parentWidget()) doc = qobject_cast<frmDocument*>(w);
  if (!doc) return false;
  source.sType = doc->sType;
  source.Title = doc->Title;
  source.Abr = doc->Abr;
  source.selection = wb->selectedText();
  QPointer<frmDocument> window(doc);
  source.wholeRtf = [window]() -> QString {
    // The window is tested again after QuickBuild(), since it may have been destroyed meanwhile;
    // the result is then an empty text.
    if (!window || !window->QuickBuild() || !window || !window->WebBrowser2) return QString();
    return cRtfWriter::fromHtml(window->WebBrowser2->bodyHtml(), window->Title);
  };
  return true;
}

QString cWordExport::baseName(const Source& source) {
  QString base = cleanTitle(source.sType == QLatin1String("1") ? source.Abr : source.Title);
  base = transliterate(base);
  for (QChar& c : base) {
    // Runs after transliterate, so characters produced there are covered too: "a/b" becomes "a b".
    if (c == u'/' || c == u'\\' || c.unicode() < 32 || c == u'*' || c == u'?') c = u' ';
  }
  return base;
}

QString cWordExport::freeName(const QString& folder, const QString& base) {
  QString name = base + QStringLiteral(".doc");
  // Two random characters give 1296 names; after many taken ones a longer code is drawn.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (!QFileInfo::exists(joinPath(folder, name))) return name;
    // The new name is tested at the top of the next pass. Attempts 0 to 999 draw two characters,
    // the later ones six.
    name = base + QLatin1Char('_') + randomCode(attempt < 1000 ? 2 : 6) + QStringLiteral(".doc");
  }
  return QString();
}

QStringList cWordExport::commandFor(const QString& file) {
  QString command;
  if (!readRegValue(HKEY_LOCAL_MACHINE,
                    QStringLiteral("SOFTWARE\\Classes\\rtffile\\shell\\open\\command"), QString(),
                    command) ||
      command.trimmed().isEmpty()) {
    const QString open = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    command = open.isEmpty() ? QStringLiteral("Wordpad.exe \"%1\"")
                             : QLatin1Char('"') + open + QStringLiteral("\" \"%1\"");
  }
  // Split before the path goes in: a path with blanks then stays one argument.
  QStringList args = QProcess::splitCommand(command);
  for (QString& arg : args) arg.replace(QStringLiteral("%1"), file);
  return args;
}

QString cWordExport::run(const Source& source) {
  const QString folder = getAppPath(QStringLiteral("temp"));
  if (!dirExists(folder)) makeDir(folder);
  QCoreApplication::processEvents();
  const QString base = baseName(source);
  const QString name = freeName(folder, base);
  // Without a free name the plain one still serves for the error message.
  const QString path = joinPath(folder, name.isEmpty() ? base + QStringLiteral(".doc") : name);
  // A selection of blanks alone counts as none. The whole document is built only in that case, as
  // wholeRtf does its work when called.
  QString content = source.selection.trimmed().isEmpty()
                        ? (source.wholeRtf ? source.wholeRtf() : QString())
                        : source.selection;
  // 204 is the Cyrillic character set of RTF font tables; with 0 a word processor may show the
  // letters as Western ones.
  content.replace(QStringLiteral("fcharset0"), QStringLiteral("fcharset204"), Qt::CaseInsensitive);
  if (name.isEmpty() || !saveToFile(path, content)) {
    msgBox(QStringLiteral("Не мога да създам временен файл: ") + path, 48,
           QStringLiteral("Грешка"));
    return QString();
  }
  QStringList args = commandFor(path);
  // takeFirst() needs a non-empty list, which a command without any words would not give.
  if (!args.isEmpty()) {
    const QString program = args.takeFirst();
    launch(program, args);
  }
  return path;
}
