// Registry access: our own store (missing, corrupt, values of every kind and size) and the
// open commands answered from the desktop's handlers.
#include "modRegistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Runs the registry functions against a JSON store in a temporary folder. The fixture points
// XDG_CONFIG_HOME and PATH there before each test, so the user's own store and desktop tools stay
// out of play. Keys and value names are matched without regard to letter case. readRegValue
// reports a failure and empties the text, and getRegString turns that failure into the caller's
// default. Open commands are not read from the store but worked out from what xdg-mime and
// xdg-open on the path offer.
const char kPageSetup[] = "Software\\Microsoft\\Internet Explorer\\PageSetup";
const char kHttp[] = "SOFTWARE\\Classes\\HTTP\\shell\\open\\command";

class RegistryTest : public ::testing::Test {
 protected:
  // Both variables are saved before they are changed, since TearDown needs the old values. The
  // nobin folder is never created, so a search of the path finds nothing there.
  void SetUp() override {
    ASSERT_TRUE(config.isValid());
    savedXdg = qgetenv("XDG_CONFIG_HOME");
    savedPath = qgetenv("PATH");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // No desktop tools unless a test puts its own on the path.
    qputenv("PATH", config.filePath("nobin").toUtf8());
  }
  void TearDown() override {
    // A variable that was unset must be unset again, because an empty value is not the same thing.
    if (savedXdg.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", savedXdg);
    qputenv("PATH", savedPath);
  }
  // The bytes go in as given, so a test can also write a broken store. The folder is made first,
  // as QFile does not create missing parents.
  void writeStore(const QByteArray& json) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(registryStorePath()).absolutePath()));
    QFile f(registryStorePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }
  // The execute permission is what lets a search of the path accept the file as a program. The
  // file is closed on return, before a test runs it.
  void script(const QString& folder, const QString& name, const QByteArray& body) {
    QDir().mkpath(folder);
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QTemporaryDir config;
  QByteArray savedXdg;
  QByteArray savedPath;
};

TEST_F(RegistryTest, StoreIsUnderTheConfigFolder) {
  EXPECT_EQ(registryStorePath(), config.path() + "/marovinta/registry.json");
}

TEST_F(RegistryTest, ReadsEachKindOfValue) {
  const QByteArray big(1100 - 1, 'x');  // with its NUL: 1100 bytes
  // The limit is 1024 bytes including the closing NUL: 1023 letters still fit, one more would not.
  const QByteArray edge(1023, 'y');     // with its NUL: exactly the limit
  // In a raw literal both backslashes stay, and JSON reads the pair as one. The long values are
  // spliced in between raw pieces, each of which ends just after the opening quote of the data.
  writeStore(R"({"keys": {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test": {
      "": {"type": "sz", "data": "0123456789"},
      "Big": {"type": "sz", "data": ")" +
             big + R"("},
      "Edge": {"type": "sz", "data": ")" +
             edge + R"("},
      "Exp": {"type": "expand_sz", "data": "%HOME%/x"},
      "Num": {"type": "dword", "data": 42},
      "Bin": {"type": "binary", "data": "00ff"},
      "Cyr": {"type": "sz", "data": "Маровинта 'ЕООД'"}
  }}})");
  // The empty name is the key's default value. Expandable and binary values read successfully but
  // give an empty text, a dword gives its decimal digits, and a value over the limit fails as if
  // it were missing.
  const struct {
    const char* name;
    bool ok;
    QString text;
  } cases[] = {
      {"", true, "0123456789"},
      {"Big", false, ""},
      {"Edge", true, QString(1023, 'y')},
      {"Exp", true, ""},
      {"Num", true, "42"},
      {"Bin", true, ""},
      {"cyr", true, "Маровинта 'ЕООД'"},
      {"Missing", false, ""},
  };
  for (const auto& c : cases) {
    QString text = "";
    EXPECT_EQ(readRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", c.name, text), c.ok) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
  // The value exists and reads as empty, so the default is not used. Only a failed read brings the
  // default.
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, "software\\test", "Exp", "def"), "");
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Missing", "def"), "def");
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Big", "def"), "def");
  // The same key under another root is a different key, and an unknown root number simply has no
  // values.
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, "SOFTWARE\\Test", "", "def"), "def");
  EXPECT_EQ(getRegString(12345, "SOFTWARE\\Test", "", "def"), "def");
}

TEST_F(RegistryTest, MissingOrCorruptStoreHasNoValues) {
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header", "d"), "d");
  // Four ways to be unreadable: JSON cut off in the middle, an array at the top, bytes that are no
  // JSON at all, and keys that is not an object.
  for (const QByteArray& bad :
       {QByteArray("{\"keys\": {\"HKEY_CURRENT_USER\\\\x\": "), QByteArray("[1, 2]"),
        QByteArray("\xff\xfe garbage"), QByteArray("{\"keys\": 5}")}) {
    writeStore(bad);
    // The text starts filled to show that a failed read clears it.
    QString text = "keep";
    EXPECT_FALSE(readRegValue(HKEY_CURRENT_USER, kPageSetup, "header", text)) << bad.constData();
    EXPECT_EQ(text, "");
    // A store we cannot read is not written over.
    EXPECT_FALSE(setRegString(HKEY_CURRENT_USER, kPageSetup, "header", "x"));
    QFile f(registryStorePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bad);
  }
}

TEST_F(RegistryTest, WritesOnlyUnderKeysThatExist) {
  EXPECT_FALSE(setRegString(HKEY_CURRENT_USER, "Software\\NoSuchKey", "v", "x"));
  // A refused write must not leave an empty store behind.
  EXPECT_FALSE(QFile::exists(registryStorePath()));

  const QString header = "&w&bСтраница &p от &P 'x'" + QString(2000, 'z');
  // The page-setup key counts as existing even without a store, so this first write creates the
  // file.
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "header", header));
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "footer", ""));
  // The key and name differ from the line above only in letter case, so this has to overwrite the
  // footer and not add a second one; the read further down expects the new text.
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, "software\\microsoft\\internet explorer\\pagesetup",
                           "FOOTER", "Маровинта"));
  // Longer than a read takes: written, but not read back, as the old registry did.
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header", "d"), "d");
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "header", "&w&b&p"));
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header"), "&w&b&p");
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "footer"), "Маровинта");
  EXPECT_FALSE(setRegString(HKEY_CURRENT_USER, "Software\\NoSuchKey", "v", "x"));
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, "Software\\NoSuchKey", "v", "d"), "d");

  // Characters the code page lacks come back as the old registry gave them.
  ASSERT_TRUE(setRegString(HKEY_CURRENT_USER, kPageSetup, "header", "a\u4e2db"));
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, kPageSetup, "header"), "a?b");
}

TEST_F(RegistryTest, ReadNeedsNoWriteAccess) {
  writeStore(
      R"({"keys": {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test": {"": {"type": "sz", "data": "v"}}}})");
  QFile::setPermissions(registryStorePath(), QFile::ReadOwner);
  // Without write permission on the folder, no lock or temporary file can be created beside the
  // store, so the read has to manage without either.
  QFile::setPermissions(QFileInfo(registryStorePath()).absolutePath(),
                        QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "", "d"), "v");
  // Write permission comes back so that the temporary folder can be removed with its contents.
  QFile::setPermissions(QFileInfo(registryStorePath()).absolutePath(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(RegistryTest, OpenCommandsComeFromTheDesktopHandlers) {
  const QString bin = config.filePath("bin");
  qputenv("PATH", bin.toUtf8());
  // Only pdf has a handler; the arguments show the type asked for.
  script(
      bin, "xdg-mime",
      "[ \"$1 $2\" = \"query default\" ] || exit 2\n"
      "case \"$3\" in application/pdf) echo viewer.desktop;; x-scheme-handler/http) echo;; esac\n");
  script(bin, "xdg-open", "exit 0\n");
  // The command is the full path found for xdg-open, in quotes, followed by a quoted %1 for the
  // document.
  const QString expected = "\"" + bin + "/xdg-open\" \"%1\"";
  // The keys spell Shell and Open in different cases, and all three must ask for application/pdf,
  // the one type the script has a handler for.
  const char* pdfKeys[] = {"SOFTWARE\\Classes\\AcroExch.Document\\Shell\\open\\command",
                           "SOFTWARE\\Classes\\AcroExch.XDPDoc\\shell\\Open\\command",
                           "SOFTWARE\\Classes\\acrobat\\shell\\open\\command"};
  for (const char* key : pdfKeys) {
    QString text;
    EXPECT_TRUE(readRegValue(HKEY_LOCAL_MACHINE, key, "", text)) << key;
    EXPECT_EQ(text, expected);
  }
  // For http the script prints an empty line and still exits normally. An empty answer counts as
  // no handler, so the default is used.
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, kHttp, "", "IEXPLORE.EXE"), "IEXPLORE.EXE");
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\rtffile\\shell\\open\\command", "",
                         "wordpad"),
            "wordpad");
  // Only the default value under HKEY_LOCAL_MACHINE is answered this way. Another value name or
  // another root gives the caller's default, and writing is refused.
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, pdfKeys[0], "Other", "d"), "d");
  EXPECT_EQ(getRegString(HKEY_CURRENT_USER, pdfKeys[0], "", "d"), "d");
  EXPECT_FALSE(setRegString(HKEY_LOCAL_MACHINE, pdfKeys[0], "", "x"));

  // Without the desktop tools nothing is answered.
  qputenv("PATH", config.filePath("nobin").toUtf8());
  // The same key was answered a moment ago, so this also shows that answers are not kept from one
  // call to the next.
  EXPECT_EQ(getRegString(HKEY_LOCAL_MACHINE, pdfKeys[0], "", "d"), "d");
}

}  // namespace
