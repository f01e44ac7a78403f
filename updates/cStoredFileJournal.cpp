// The stored files' journal (see cStoredFileJournal.h). Renames replace the old file in one
// step (rename(2)); the list is synced to disk before the commit it stands for.
#include "cStoredFileJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUuid>
#include <cstdio>

#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modUpdates.h"

Q_LOGGING_CATEGORY(lcJournal, "marovinta.updates")

namespace {

const QString kTempPrefix = QStringLiteral(".mvu-");
const QString kTempSuffix = QStringLiteral(".part");
// The first line of every list this program writes.
const QByteArray kListHeader = "marovinta stored files 1";

// A temporary name as stage() makes it: ".mvu-", 32 hex digits, ".part".
bool isTempName(const QString& name) {
  if (name.size() != kTempPrefix.size() + 32 + kTempSuffix.size() ||
      !name.startsWith(kTempPrefix) || !name.endsWith(kTempSuffix))
    return false;
  for (qsizetype i = kTempPrefix.size(); i < kTempPrefix.size() + 32; ++i) {
    const QChar c = name.at(i);
    if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))) return false;
  }
  return true;
}

// A stored file's own name: one name in "dataf", never one of the program's dotted files.
bool isStoredName(const QString& name) {
  return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QChar(0));
}

bool syncFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool replaceFile(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void removeStrayTemps() {
  QDir dir(storedFilesFolder());
  const QStringList names =
      dir.entryList({kTempPrefix + QLatin1Char('*') + kTempSuffix}, QDir::Files | QDir::Hidden);
  for (const QString& n : names) QFile::remove(dir.filePath(n));
  // A list cut short while it was written: the script it was for never reached its commit.
  QFile::remove(cStoredFileJournal::listPath() + QStringLiteral(".new"));
}

}  // namespace

QString cStoredFileJournal::listPath() {
  // Beside the files it names, under a dotted name that neither a package entry (they go into
  // "Updates") nor a stored file (its name begins with its id) can take.
  return storedFilesFolder() + QStringLiteral("/.mvu-journal.lst");
}

bool cStoredFileJournal::stage(const QString& finalName, const QByteArray& content) {
  const QString folder = storedFilesFolder();
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return false;
  const QString temp = folder + QLatin1Char('/') + kTempPrefix +
                       QUuid::createUuid().toString(QUuid::Id128) + kTempSuffix;
  QFile f(temp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  const bool ok = f.write(content) == content.size() && f.flush();
  f.close();
  if (!ok || !syncFile(temp)) {
    QFile::remove(temp);
    return false;
  }
  for (File& file : m_files) {
    if (file.final == finalName) {  // a later record for the same file wins
      QFile::remove(file.temp);
      file.temp = temp;
      return true;
    }
  }
  m_files.append({temp, finalName});
  return true;
}

bool cStoredFileJournal::writeList(qint64 usId, const QString& uti) {
  if (m_files.isEmpty()) return true;
  if (!QFileInfo(storedFilesFolder()).isDir()) return false;
  QByteArray text =
      kListHeader + "\nus\t" + QByteArray::number(usId) + '\t' + uti.toUtf8().toHex() + '\n';
  for (const File& f : m_files)
    text += "f\t" + QFileInfo(f.temp).fileName().toUtf8().toHex() + '\t' +
            QFileInfo(f.final).fileName().toUtf8().toHex() + '\n';
  const QString path = listPath();
  const QString temp = path + QStringLiteral(".new");
  QFile out(temp);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = out.write(text) == text.size() && out.flush();
  out.close();
  if (!ok || !syncFile(temp) || !replaceFile(temp, path)) {
    QFile::remove(temp);
    return false;
  }
  return true;
}

void cStoredFileJournal::commit() {
  for (const File& f : m_files)
    if (!replaceFile(f.temp, f.final))
      qCWarning(lcJournal) << "stored file not renamed" << f.temp << f.final;
  m_files.clear();
  QFile::remove(listPath());
}

void cStoredFileJournal::discard() {
  for (const File& f : m_files) QFile::remove(f.temp);
  m_files.clear();
  QFile::remove(listPath());
}

void cStoredFileJournal::recover(cDBMul& db) {
  QFile list(listPath());
  if (!QFileInfo(listPath()).isSymLink() && list.open(QIODevice::ReadOnly)) {
    // A list is a few lines per stored file of one script.
    const QList<QByteArray> lines = list.read(1 << 20).split('\n');
    list.close();
    // Only a list of ours decides anything: its header, then its us line, then its files.
    int usLine = -1;
    bool committed = false;
    const QString folder = storedFilesFolder();
    for (qsizetype i = 0; i < lines.size() && lines.value(0) == kListHeader; ++i) {
      const QList<QByteArray> f = lines[i].split('\t');
      if (i == 1 && f.size() == 3 && f[0] == "us") {
        bool ok = false;
        const qint64 id = f[1].toLongLong(&ok);
        const QString uti = QString::fromUtf8(QByteArray::fromHex(f[2]));
        const QVariant n =
            db.GetSingleValue(QStringLiteral("SELECT count(*) FROM us WHERE id=") +
                                  QString::number(id) + QStringLiteral(" AND uti=") + sqlText(uti),
                              QVariant(), false, 0);
        // A database that cannot be asked decides nothing: the list waits for the next start.
        if (!ok || !n.isValid()) return;
        committed = n.toString() == QLatin1String("1");
        usLine = 1;
      } else if (usLine == 1 && f.size() == 3 && f[0] == "f") {
        const QString tempName = QString::fromUtf8(QByteArray::fromHex(f[1]));
        const QString finalName = QString::fromUtf8(QByteArray::fromHex(f[2]));
        // Only files this program staged are renamed or deleted.
        if (!isTempName(tempName) || !isStoredName(finalName)) continue;
        const QString temp = confinedPath(folder, tempName);
        const QString final = confinedPath(folder, finalName);
        const QFileInfo info(temp);
        if (temp.isEmpty() || final.isEmpty() || !info.isFile() || info.isSymLink()) continue;
        if (committed)
          replaceFile(temp, final);
        else
          QFile::remove(temp);
      }
    }
    QFile::remove(listPath());
  }
  removeStrayTemps();
}

void cStoredFileJournal::recoverAtStart() {
  if (QFileInfo::exists(listPath()))
    recover(getOptions().DB());
  else
    removeStrayTemps();
  // No script is being applied at start: whatever a killed update unpacked goes.
  removeUpdateLeftovers();
}
