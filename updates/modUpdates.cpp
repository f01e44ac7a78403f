// The shared helpers of the updates (see modUpdates.h).
#include "modUpdates.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "modCommon.h"

// Gives the folders the updates work in, lets waiting events run and clears leftovers. The
// clean-up walks the tree once, deleting files and collecting folders, and removes the folders
// only afterwards.
QString updatesFolder() { return getAppPath(QStringLiteral("Updates")); }

QString storedFilesFolder() { return getAppPath(QStringLiteral("dataf")); }

void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void removeUpdateLeftovers(const QString& keep) {
  const QString folder = updatesFolder();
  const QFileInfo root(folder);
  if (!root.isDir() || root.isSymLink()) return;
  // Made absolute because the walk compares absolute paths; a relative one would not match, and
  // the package would be deleted.
  const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath();
  QStringList folders;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    if (info.isSymLink()) continue;
    if (info.isDir())
      folders.append(info.absoluteFilePath());
    else if (info.absoluteFilePath() != kept)
      QFile::remove(info.absoluteFilePath());
  }
  // Deepest first; a folder that still holds something stays.
  std::sort(folders.begin(), folders.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& f : folders) QDir().rmdir(f);
}
