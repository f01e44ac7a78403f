// The system helpers: starting programs (missing, ending, still running), network paths, the
// CD-ROM test and the documents folder.
#include "modSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "cStorageInfo.h"

namespace {

// Checks helpers that depend on the running system, using real programs, environment variables and
// temporary folders. SyncShell reports whether a program started, not how it ended: an exit code
// of 3 is a success, and so is a program still running when the time is up. The folder tests steer
// the helpers through variables shared by the whole process, so each test clears or restores them
// at its end.
TEST(SyncShell, MissingProgramFailsAndStartedOnesSucceed) {
  EXPECT_FALSE(SyncShell("/no/such/program-mrv --x", 2100, false, true));
  EXPECT_FALSE(SyncShell("no-such-program-mrv", 1000, true, false));
  EXPECT_FALSE(SyncShell("", 1000, false, false));
  EXPECT_TRUE(SyncShell("true", 2100, false, true));
  EXPECT_TRUE(SyncShell("\"/bin/sh\" -c \"exit 3\"", 2100, false, true));
}

TEST(SyncShell, WaitsForTheEndAndNeverThroughAShell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString marker = dir.filePath("done");
  // The argument reaches the program as one text: no shell splits or expands it.
  ASSERT_TRUE(SyncShell(QString("touch \"%1;rm -rf x\"").arg(marker), 0, false, true));
  EXPECT_TRUE(QFile::exists(marker + ";rm -rf x"));
  // Had the argument been split at the semicolon, touch would have made this file instead.
  EXPECT_FALSE(QFile::exists(marker));
}

TEST(SyncShell, ProgramStillRunningAfterTheTimeOutCountsAsStartedAndGoesOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pidFile = dir.filePath("pid");
  // The shell writes its own process number, and exec then turns that same process into sleep, so
  // the number in the file belongs to the program that goes on running.
  const QString command = QString("/bin/sh -c \"echo $$ > '%1'; exec sleep 30\"").arg(pidFile);
  EXPECT_TRUE(SyncShell(command, 300, false, true));
  QFile f(pidFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const pid_t pid = f.readAll().trimmed().toInt();
  // An unreadable number gives 0, and kill with 0 would signal the test's own process group.
  ASSERT_GT(pid, 0);
  // Signal 0 sends nothing and only tells whether the process exists.
  EXPECT_EQ(kill(pid, 0), 0) << "the program was stopped by the wait";
  // Ends the sleeper so that it does not outlive the test.
  kill(pid, SIGTERM);
}

TEST(NetworkPath, TwoLeadingSlashesOfEitherKind) {
  // Each of the first two characters may be either kind of slash, so mixed pairs count too. A
  // single slash does not.
  const struct {
    const char* path;
    bool network;
  } cases[] = {
      {"\\\\server\\share", true},
      {"//server/share", true},
      {"/\\x", true},
      {"\\/x", true},
      {"C:\\", false},
      {"\\", false},
      {"/opt/mrv", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isNetworkPath(c.path), c.network) << c.path;
}

TEST(CdRom, NetworkFolderIsNeverACdRom) {
  // With the answer forced to yes, only the network path can turn the first check to false.
  cStorageInfo::setCdRomForTesting(true);
  qputenv("MAROVINTA_HOME", "//server/share/mrv");
  EXPECT_FALSE(isAppOnCDROM());
  qputenv("MAROVINTA_HOME", "/media/cdrom/mrv");
  EXPECT_TRUE(isAppOnCDROM());
  // Drops the forced answer, so the temporary folder is judged by its real storage.
  cStorageInfo::setCdRomForTesting(std::nullopt);
  qputenv("MAROVINTA_HOME", QDir::tempPath().toUtf8());
  EXPECT_FALSE(isAppOnCDROM());
  qunsetenv("MAROVINTA_HOME");
}

TEST(DocumentsFolder, IsTheDesktopsDocumentsFolderElseHomeAndNeverTheRoot) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QByteArray savedHome = qgetenv("HOME");
  const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());

  // No documents folder on this desktop: the home folder, not "/".
  bool missing = true;
  // The flag starts as true, so finding it false shows that the function sets it.
  EXPECT_EQ(documentsFolder(&missing), home.path() + "/");
  EXPECT_FALSE(missing);

  ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
  QString folder = documentsFolder(&missing);
  EXPECT_FALSE(missing);
  EXPECT_EQ(folder, home.path() + "/Documents/");
  EXPECT_FALSE(folder.endsWith("//"));

  // The desktop's own name for it (user-dirs.dirs) wins over the usual one.
  ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
  ASSERT_TRUE(QDir(home.path()).mkdir("Документи"));
  QFile dirs(home.path() + "/.config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  // The entry holds $HOME as plain text, which has to be expanded to the folder set above.
  dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n");
  dirs.close();
  EXPECT_EQ(documentsFolder(&missing), home.path() + "/Документи/");

  // A home folder that is the root is no documents folder either.
  qputenv("HOME", "/");
  // With this file gone and the home folder at the root, falling back to home would give "/". Some
  // other folder that exists must be answered.
  ASSERT_TRUE(dirs.remove());
  folder = documentsFolder(&missing);
  EXPECT_NE(folder, "/");
  EXPECT_TRUE(QFileInfo(folder).isDir());

  qputenv("HOME", savedHome);
  if (savedXdg.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", savedXdg);
}

}  // namespace
