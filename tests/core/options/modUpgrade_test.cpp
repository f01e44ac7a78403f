// The user-database upgrade: a current file is left alone, a version-5 file is brought up to
// date once, and an upgrade cut short is finished at the next start.
#include "modUpgrade.h"

#include <sys/wait.h>
#include <unistd.h>

#include "OptionsFixture.h"

namespace {

const char kVersion5[] =
    "CREATE TABLE Settings (Key TEXT, Value TEXT);"
    "INSERT INTO Settings VALUES ('TXT_NAME', 'Маровинта 5.0');"
    "INSERT INTO Settings VALUES ('TXT_ABOUT_TITLE', 'За Маровинта 5.0');"
    "INSERT INTO Settings VALUES ('SaveAsDir', '/home/u/old');"
    "INSERT INTO Settings VALUES ('OPT_Calendar_LEFT', '315');";

class UpgradeTest : public OptionsFixture {
 protected:
  void expectUpgraded() {
    EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='TXT_NAME'"), "Маровинта 6.0");
    EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='TXT_ABOUT_TITLE'"), "За Маровинта 6.0");
    EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='TXT_MDI_TITLE'"), "Маровинта 6.0");
    EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='SaveAsDir'"), "");
    EXPECT_EQ(query("SELECT Count(*) FROM Settings WHERE Key='SaveAsDir'"), "1");
    EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='OPT_Calendar_LEFT'"), "315");
    EXPECT_EQ(query("SELECT Count(*) FROM od"), "0");
    EXPECT_EQ(query("SELECT Count(*) FROM nd"), "0");
    // The new layout: its five columns, and nothing of the old one.
    EXPECT_EQ(query("SELECT Count(*) FROM (SELECT id, pid, dvi, tp, dt FROM od)"), "0");
    EXPECT_EQ(query("SELECT Count(*) FROM (SELECT x FROM od)"), "<none>");
  }
};

TEST_F(UpgradeTest, Version5FileWithOrWithoutHistoryIsUpgradedOnce) {
  const struct {
    const char* name;
    QString extra;
  } cases[] = {
      {"with old od", "CREATE TABLE od (id INTEGER PRIMARY KEY, x); INSERT INTO od VALUES (1, 2);"},
      {"without od", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetOptionsForTesting();
    buildUserDb(QString(kVersion5) + c.extra);
    upgradeUserSettings();
    expectUpgraded();

    // A second start finds a current file and writes nothing.
    getOptions().setDBProperty("SaveAsDir", "/home/u/new");
    getOptions().InsertOpenedDocumentInDB(4, "1", 0);
    resetOptionsForTesting();
    upgradeUserSettings();
    EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='SaveAsDir'"), "/home/u/new");
    EXPECT_EQ(query("SELECT Count(*) FROM od"), "1");
  }
}

TEST_F(UpgradeTest, CurrentFileAndMissingFileAreLeftAlone) {
  upgradeUserSettings();
  EXPECT_FALSE(QFile::exists(userDbFile()));

  resetOptionsForTesting();
  buildUserDb(
      "CREATE TABLE Settings (Key TEXT, Value TEXT);"
      "INSERT INTO Settings VALUES ('TXT_NAME', 'Маровинта');"
      "INSERT INTO Settings VALUES ('SaveAsDir', '/x');"
      "CREATE TABLE od (id INTEGER PRIMARY KEY, pid, dvi, tp, dt);"
      "INSERT INTO od VALUES (3, 0, 1, '1', 'bwo6d');");
  upgradeUserSettings();
  EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='SaveAsDir'"), "/x");
  EXPECT_EQ(query("SELECT Count(*) FROM od"), "1");
  EXPECT_EQ(query("SELECT Count(*) FROM sqlite_master WHERE name='nd'"), "0");
}

TEST_F(UpgradeTest, UpgradeCutShortIsFinishedAtNextStart) {
  buildUserDb(kVersion5);
  // The child dies at the first failing statement (the DROP of the missing od), after the
  // keys were written and before the tables were made.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    cDB* db = getOptions().UserDB();
    if (!db) _exit(2);
    QObject::connect(db, &cDB::DBError, [] { _exit(9); });
    upgradeUserSettings();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 9);

  EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='TXT_NAME'"), "Маровинта 5.0");
  EXPECT_EQ(query("SELECT Value FROM Settings WHERE Key='SaveAsDir'"), "/home/u/old");

  resetOptionsForTesting();
  upgradeUserSettings();
  expectUpgraded();
}

}  // namespace
