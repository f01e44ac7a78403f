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
}

}  // namespace

QString cStoredFileJournal::listPath() {
  return updatesFolder() + QStringLiteral("/pending-stored-files.lst");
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
  if (!QFileInfo(updatesFolder()).isDir() && !QDir().mkpath(updatesFolder())) return false;
  QByteArray text = "us\t" + QByteArray::number(usId) + '\t' + uti.toUtf8().toHex() + '\n';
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
  if (list.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> lines = list.readAll().split('\n');
    list.close();
    bool committed = false;
    const QString folder = storedFilesFolder();
    for (const QByteArray& line : lines) {
      const QList<QByteArray> f = line.split('\t');
      if (f.size() == 3 && f[0] == "us") {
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
      } else if (f.size() == 3 && f[0] == "f") {
        const QString temp = confinedPath(folder, QString::fromUtf8(QByteArray::fromHex(f[1])));
        const QString final = confinedPath(folder, QString::fromUtf8(QByteArray::fromHex(f[2])));
        if (temp.isEmpty() || final.isEmpty() || !QFileInfo::exists(temp)) continue;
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
}
