// File system checks behind the databases' ReadOnly flag.
#include "cStorageInfo.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace {

// The answers come from the file's permission bits and from the type of the file system under the
// program folder, unless a test has set its own answer, which is looked at first.
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

std::optional<bool>& cdRomOverride() {
  static std::optional<bool> answer;
  return answer;
}

QString programFolder() {
  const QString home = qEnvironmentVariable("MAROVINTA_HOME");
  if (!home.isEmpty()) return home;
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? QFileInfo(QString::fromLocal8Bit(buf, n)).absolutePath() : QString();
}

}  // namespace

bool cStorageInfo::hasReadOnlyAttribute(const QString& file) {
  struct stat st {};
  // A file that cannot be examined, such as a missing one, counts as not read-only.
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return false;
  // Mode 0444 answers true, 0644 false; who runs the program plays no part.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool cStorageInfo::programOnCdRom() {
  if (cdRomOverride()) return *cdRomOverride();
  const QString folder = programFolder();
  struct statfs fs {};
  if (folder.isEmpty() || ::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
  return long(fs.f_type) == kIso9660Magic || long(fs.f_type) == kUdfMagic;
}

void cStorageInfo::setCdRomForTesting(std::optional<bool> answer) { cdRomOverride() = answer; }
