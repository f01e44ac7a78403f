// Opening documents and stored files (see modDocNavigate.h).
#include "modDocNavigate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "IInfoForm.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "cPageConventions.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmCheckDialog.h"
#include "frmDocument.h"
#include "modMessage.h"
#include "modRegistry.h"

namespace {

void letMessagesThrough() { QCoreApplication::processEvents(); }

void setTimer1(bool on) {
  if (IInfoForm* info = gInfoForm()) info->setTimer1(on);
}

// An empty tag matches nothing, so a window that has no tag yet is not taken for the one asked
// for. A match that is no frmDocument gives null too, and the caller then builds a new window.
frmDocument* openWindowOf(const QString& tag) {
  if (tag.isEmpty()) return nullptr;
  for (QWidget* w : cWindows::findAll(QStringLiteral("frmDocument")))
    if (cWindows::tag(w) == tag) return qobject_cast<frmDocument*>(w);
  return nullptr;
}

// Gives 1 when the user declines and 0 after an error message, so the caller needs no message of
// its own. From the lookup on, sTag holds the path, or nothing when the lookup failed.
qint16 openStoredFile(qint32 lid, QString& sTag, QString& hash) {
  hash.clear();
  sTag = getOutOfDB(lid);
  letMessagesThrough();
  if (sTag.isEmpty()) {
    showMsgBox(QStringLiteral("Не мога да отворя файла."), vbExclamation, QStringLiteral("Грешка"));
    return 0;
  }
  int answer = 1;
  // A stored "0" switches the warning off; any other value, an empty one included, still asks.
  if (getOptions().DBProperty(QStringLiteral("OPT_ARWARNING")) != QLatin1String("0")) {
    auto* dialog = new frmCheckDialog;
    dialog->exec();
    answer = dialog->iResult;
    dialog->deleteLater();
    letMessagesThrough();
  }
  if (answer != 1) return 1;
  letMessagesThrough();
  if (openInAR(sTag)) return 1;
  showMsgBox(QStringLiteral("Грешка при отварянето!"), vbOKOnly, QStringLiteral("Грешка"));
  return 0;
}

}  // namespace

qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, QString& hash,
                   const QString& sKeyword, qint32 pId) {
  try {
    if (sType == QLatin1String("7")) return openStoredFile(lid, sTag, hash);

    // The timer stays on while the window is found or built. Both ways out below switch it off, so
    // a new return in between has to do the same.
    setTimer1(true);
    // Events are processed below and may destroy the window; the guarded pointer then turns null,
    // which the later tests of it rely on.
    QPointer<frmDocument> window = openWindowOf(sTag);
    bool shown = false;
    if (!window) {
      auto* created = new frmDocument;
      created->myPId = pId;
      window = created;
      frmDocument::showWindow(created);
      const bool built = created->BuildDocument2(lid, sType, false);
      letMessagesThrough();
      if (built && window) {
        window->SelectTreeid(hash);
        shown = true;
      }
    } else {
      frmDocument::bringForward(window, true);
      window->SelectTreeid(hash);
      shown = true;
    }
    letMessagesThrough();
    setTimer1(false);
    if (!sKeyword.isEmpty() && shown && window) window->callLocalFind();
    return 1;
  } catch (const std::exception&) {
    setTimer1(false);
    return 0;
  }
}

qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                   const QString& sKeyword, qint32 pId) {
  // The other overload empties the hash for type "7"; this copy keeps the caller's value intact,
  // while sTag is still written through.
  QString own = hash;
  return docNavigate(lid, sTag, sType, own, sKeyword, pId);
}

QString getOutOfDB(qint32 lid) {
  try {
    // Item counts from 1 in the order of the SELECT, so storedFilePath receives nm, fn and tp
    // although tp is read second.
    const std::optional<cDBRow> row = getOptions().DB().GetSingleRow(
        QStringLiteral("SELECT nm, tp, fn FROM bf WHERE id=%1").arg(lid), std::nullopt, true, 0);
    if (!row) return QString();
    const Items& it = row->Items();
    return cPageConventions::storedFilePath(lid, it.Item(1).text(), it.Item(3).text(),
                                            it.Item(2).text());
  } catch (const std::exception&) {
    return QString();
  }
}

QStringList viewerCommand(const QString& sFile) {
  static const char* const kKeys[] = {"SOFTWARE\\Classes\\AcroExch.Document\\Shell\\open\\command",
                                      "SOFTWARE\\Classes\\AcroExch.XDPDoc\\shell\\Open\\command",
                                      "SOFTWARE\\Classes\\acrobat\\shell\\open\\command"};
  QString command;
  bool found = false;
  for (const char* key : kKeys) {
    // The first key with a non-blank command wins; a blank one is passed over like a missing key.
    if (readRegValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QString(), command) &&
        !command.trimmed().isEmpty()) {
      found = true;
      break;
    }
  }
  // A bare name without a folder, which openInAR looks up before starting it.
  if (!found) command = QStringLiteral("AcroRd32.exe \"%1\"");
  // The path replaces the placeholder inside its own argument, so no character of it can
  // become another argument or a shell word.
  QStringList parts = QProcess::splitCommand(command);
  bool placed = false;
  for (QString& part : parts) {
    if (part.contains(QLatin1String("%1"))) {
      part.replace(QLatin1String("%1"), sFile);
      placed = true;
    }
  }
  // A command without %1 gets the file as its last argument: "viewer.exe /n" becomes viewer.exe,
  // /n and the path.
  if (!placed && !parts.isEmpty()) parts << sFile;
  return parts;
}

bool openInAR(const QString& sFile) {
  letMessagesThrough();
  const QFileInfo info(sFile);
  if (!info.isFile() || info.size() == 0) return false;
  QStringList parts = viewerCommand(sFile);
  if (parts.isEmpty()) return false;
  QString program = parts.takeFirst();
  // A name without a full path is searched in the PATH folders; one that is not found ends here
  // without a start attempt.
  if (!QFileInfo(program).isAbsolute()) {
    program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) return false;
  }
  // True says that the process started, not that the viewer could show the file.
  return QProcess::startDetached(program, parts);
}
