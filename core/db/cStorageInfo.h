// Where a database file lives: whether it is marked read-only and whether the program folder
// sits on a CD-ROM or DVD file system, which together make a database read-only.
#pragma once

#include <QString>
#include <optional>

class cStorageInfo {
 public:
  // No write permission for anyone: what the read-only attribute is on this platform.
  static bool hasReadOnlyAttribute(const QString& file);
  // The program folder ($MAROVINTA_HOME, else the executable's folder) is on iso9660 or udf.
  static bool programOnCdRom();
  // Tests cannot mount a disc: this answers programOnCdRom in their place (nullopt: ask the
  // system).
  static void setCdRomForTesting(std::optional<bool> answer);
};
