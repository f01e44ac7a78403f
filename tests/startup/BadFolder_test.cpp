// Starts the real program on bad copies of its folder: a document file missing, empty or text;
// the user database cut short, random or missing; no HTML folder; a read-only DB folder; a folder
// whose path holds letters outside windows-1251. Each start says what it must, ends as it must,
// and leaves every file of the folder as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>

#include "QtTestApp.h"

namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtTestApp("startup_test"));

// Runs a tool to its end; its standard output, "" on any failure.
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            int ms = 10000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(ms)) {
    p.kill();
    p.waitForFinished();
    return QString();
  }
  return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// An X server and a window manager of one start: each start finds the desktop as a user would.
class Desktop {
 public:
  bool start() {
    m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          "-noreset"});
    QByteArray out;
    const QDeadlineTimer deadline(20000);
    while (!out.contains('\n') && !deadline.hasExpired() && m_xvfb.state() != QProcess::NotRunning)
      if (m_xvfb.waitForReadyRead(200)) out += m_xvfb.readAllStandardOutput();
    if (!out.contains('\n')) return false;
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("DISPLAY", ":" + QString::fromLatin1(out.trimmed()));
    m_wm.setProcessEnvironment(m_env);
    m_wm.start("openbox", {"--sm-disable"});
    // The window manager is up once its own window is there.
    while (!deadline.hasExpired() &&
           run("xdotool", {"search", "--maxdepth", "1", "--class", "openbox"}, m_env).isEmpty())
      m_wm.waitForFinished(100);
    return m_wm.state() == QProcess::Running;
  }
  ~Desktop() {
    for (QProcess* p : {&m_wm, &m_xvfb}) {
      p->terminate();
      if (!p->waitForFinished(3000)) p->kill();
      p->waitForFinished();
    }
  }
  const QProcessEnvironment& env() const { return m_env; }

 private:
  QProcess m_xvfb, m_wm;
  QProcessEnvironment m_env;
};

using Sums = std::map<std::string, std::string>;

// Every file under the folder with the checksum of its bytes.
Sums checksums(const QString& folder) {
  Sums sums;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    sums[QDir(folder).relativeFilePath(path).toStdString()] =
        f.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                  .toHex()
                  .toStdString()
            : "unreadable";
  }
  return sums;
}

void copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    const QString target = to + "/" + e.fileName();
    if (e.isDir())
      copyFolder(e.filePath(), target);
    else
      QFile::copy(e.filePath(), target);
  }
}

struct Started {
  int exitCode = -1;
  bool crashed = false;
  QStringList messages;  // "title | text" of each message shown, in order
  QString errors;        // what the program wrote on standard error
};

class BadFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    Desktop probe;
    if (!probe.start()) GTEST_SKIP() << "no X server (Xvfb and openbox) could be started";
  }

  // A copy of the staged program folder under the given name, with what a test spoils.
  QString stage(const QString& name = "Маровинта") {
    const QString folder = tmp.path() + "/" + name;
    for (const QString& part :
         {QStringLiteral("DB"), QStringLiteral("HTML"), QStringLiteral("dataf"),
          QStringLiteral("temp"), QStringLiteral("Updates")})
      copyFolder(QStringLiteral(MRV_APP_DIR) + "/" + part, folder + "/" + part);
    for (const QString& file : {QStringLiteral("Marovinta"), QStringLiteral("libkavuzet.so")}) {
      EXPECT_TRUE(QFile::copy(QStringLiteral(MRV_APP_DIR) + "/" + file, folder + "/" + file));
      QFile::setPermissions(folder + "/" + file,
                            QFile::permissions(QStringLiteral(MRV_APP_DIR) + "/" + file));
    }
    // The sample calendar has deadlines all year: on some days the start-up reminder would wait
    // for an answer that these starts never give, so it is switched off as a user can.
    EXPECT_EQ(QProcess::execute("sqlite3", {folder + "/DB/UserDb.db",
                                            "UPDATE Settings SET Value='1' WHERE Key='ShowEvents'"}),
              0);
    return folder;
  }

  // Starts the program of the folder (through `wrap` when given) and answers each message with
  // Enter; a start that succeeds ends right away.
  Started start(const QString& folder, const QStringList& wrap = {}) {
    Started s;
    Desktop desktop;
    if (!desktop.start()) {
      ADD_FAILURE() << "no X server (Xvfb and openbox) could be started";
      return s;
    }
    QProcessEnvironment env = desktop.env();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_LOGGING_RULES", "marovinta.messages.info=true");
    env.insert("MAROVINTA_QUIT_AFTER_START", "1");
    env.remove("MAROVINTA_HOME");
    env.remove("LD_LIBRARY_PATH");  // the bridge library is the one beside the program or none
    // The one-copy guard, the settings store and the user's folders stay outside the folder,
    // fresh for each start.
    const QString user = tmp.path() + "/user" + QString::number(++m_starts);
    QDir().mkpath(user + "/tmp");
    env.insert("TMPDIR", user + "/tmp");
    env.insert("HOME", user);
    env.insert("XDG_CONFIG_HOME", user + "/.config");
    QProcess program;
    program.setProcessEnvironment(env);
    const QString exe = folder + "/Marovinta";
    if (wrap.isEmpty())
      program.start(exe, {});
    else
      program.start(wrap.first(), wrap.mid(1) + QStringList{exe});
    if (!program.waitForStarted(10000)) {
      ADD_FAILURE() << "the program did not start";
      return s;
    }
    QByteArray pending;
    const QDeadlineTimer deadline(120000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      program.waitForReadyRead(200);
      pending += program.readAllStandardError();
      for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
        const QString line = QString::fromUtf8(pending.left(nl));
        const qsizetype at = line.indexOf("message: ");
        if (at < 0) {
          s.errors += line + "\n";
          continue;
        }
        s.messages << line.mid(at + 9);
        answer(desktop.env(), line.mid(at + 9).section(" | ", 0, 0));
      }
    }
    if (program.state() != QProcess::NotRunning) {
      ADD_FAILURE() << "the program did not end; messages: "
                    << s.messages.join(" // ").toStdString();
      program.kill();
    }
    program.waitForFinished();
    s.errors += QString::fromUtf8(pending + program.readAllStandardError());
    s.exitCode = program.exitCode();
    s.crashed = program.exitStatus() == QProcess::CrashExit;
    return s;
  }

  // Presses Enter in the message window of the title once it is on the screen.
  void answer(const QProcessEnvironment& env, const QString& title) {
    QString id;
    const QDeadlineTimer deadline(20000);
    while (id.isEmpty() && !deadline.hasExpired())
      id = run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, env)
               .section('\n', 0, 0)
               .trimmed();
    ASSERT_FALSE(id.isEmpty()) << "no window " << title.toStdString();
    run("xdotool", {"windowactivate", "--sync", id}, env);
    run("xdotool", {"key", "--clearmodifiers", "--window", id, "Return"}, env);
  }

  QTemporaryDir tmp;
  int m_starts = 0;
};

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray randomBytes(int n) {
  QByteArray b(n, '\0');
  for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
  return b;
}

const QString kFatal = QStringLiteral("Критична грешка");
const QString kUserDbUnreadable = QStringLiteral("Внимание | Потребителската база данни");

struct Case {
  const char* name;
  std::function<void(const QString& folder)> spoil;
  QString message;              // the start of the one message shown, "" for none
  bool starts;                  // the program runs (and is ended at once) rather than giving up
  bool storesSettings = false;  // a session that ran normally keeps its settings at its end
};

TEST_F(BadFolder, EachStartSaysWhyEndsAndChangesNoFile) {
  const Case cases[] = {
      {"document file missing", [](const QString& f) { QFile::remove(f + "/DB/MrvDb.db3"); },
       kFatal, false},
      {"document file empty", [](const QString& f) { writeFile(f + "/DB/MrvDb.db0", ""); }, kFatal,
       false},
      {"document file is text",
       [](const QString& f) { writeFile(f + "/DB/MrvDb.db0", QByteArray(3000, 'x')); }, kFatal,
       false},
      {"user database cut short",
       [](const QString& f) {
         QFile db(f + "/DB/UserDb.db");
         ASSERT_TRUE(db.resize(db.size() / 3));
       },
       kUserDbUnreadable, true},
      {"user database random",
       [](const QString& f) {
         const qint64 size = QFileInfo(f + "/DB/UserDb.db").size();
         writeFile(f + "/DB/UserDb.db", randomBytes(int(size)));
       },
       kUserDbUnreadable, true},
      {"user database missing", [](const QString& f) { QFile::remove(f + "/DB/UserDb.db"); },
       kFatal, false},
      // Each page that cannot be loaded is skipped: the program runs with empty panes.
      {"no HTML folder", [](const QString& f) { QDir(f + "/HTML").removeRecursively(); }, "", true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = stage(QString::fromUtf8(c.name).replace(' ', '-'));
    c.spoil(folder);
    Sums before = checksums(folder);
    const Started s = start(folder);
    EXPECT_FALSE(s.crashed) << s.errors.toStdString();
    if (c.message.isEmpty()) {
      EXPECT_EQ(s.messages, QStringList());
    } else {
      EXPECT_EQ(s.messages.size(), 1) << s.messages.join(" // ").toStdString();
      EXPECT_TRUE(s.messages.value(0).startsWith(c.message)) << s.messages.value(0).toStdString();
    }
    EXPECT_EQ(s.exitCode, c.starts ? 0 : 1) << s.errors.toStdString();
    Sums after = checksums(folder);
    if (c.storesSettings) {
      before.erase("DB/UserDb.db");
      after.erase("DB/UserDb.db");
    }
    EXPECT_EQ(after, before);
  }
}

// Names outside windows-1251 and Cyrillic ones are the file system's bytes all the way.
TEST_F(BadFolder, FoldersNamedInAnyLanguageStart) {
  for (const QString& name : {QStringLiteral("café/zoë"), QStringLiteral("Документи/Маровинта")}) {
    SCOPED_TRACE(name.toStdString());
    const QString folder = stage(name);
    const Sums before = checksums(folder + "/DB");
    const Started s = start(folder);
    EXPECT_EQ(s.messages, QStringList());
    EXPECT_EQ(s.exitCode, 0) << s.errors.toStdString();
    // The document files are read only; the user database keeps what the session stored.
    Sums after = checksums(folder + "/DB");
    after.erase("UserDb.db");
    Sums documents = before;
    documents.erase("UserDb.db");
    EXPECT_EQ(after, documents);
  }
}

// A read-only DB folder: the program reads what it can and writes nothing.
TEST_F(BadFolder, AReadOnlyDatabaseFolderIsLeftAsItIs) {
  const QString folder = stage();
  QStringList wrap;
  if (geteuid() == 0) {
    // Root writes through any permission: a read-only mount of the folder, in a mount namespace
    // of this start alone, binds root too.
    if (QProcess::execute("unshare", {"-m", "true"}) != 0)
      GTEST_SKIP() << "running as root without mount namespaces: a read-only folder cannot be made";
    wrap = {"unshare",     "-m", "sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$1\"",
            folder + "/DB"};
  } else {
    for (const QFileInfo& f : QDir(folder + "/DB").entryInfoList(QDir::Files))
      QFile::setPermissions(f.filePath(), QFile::ReadOwner | QFile::ReadGroup);
    QFile::setPermissions(folder + "/DB", QFile::ReadOwner | QFile::ExeOwner);
  }
  const Sums before = checksums(folder);
  const Started s = start(folder, wrap);
  EXPECT_FALSE(s.crashed) << s.errors.toStdString();
  EXPECT_EQ(s.messages, QStringList());
  EXPECT_EQ(s.exitCode, 0) << s.errors.toStdString();
  EXPECT_EQ(checksums(folder), before);
  QFile::setPermissions(folder + "/DB", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Without the bridge library the program ends as before, but says on standard error which file
// it could not load.
TEST_F(BadFolder, AMissingBridgeLibraryIsNamedOnStandardError) {
  const QString folder = stage();
  QFile::remove(folder + "/libkavuzet.so");
  const Sums before = checksums(folder);
  const Started s = start(folder);
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_EQ(s.messages, QStringList());
  EXPECT_TRUE(s.errors.contains("libkavuzet.so")) << s.errors.toStdString();
  // One line says it, however often the library was asked for.
  EXPECT_EQ(s.errors.split('\n').filter("libkavuzet.so").size(), 1) << s.errors.toStdString();
  EXPECT_EQ(checksums(folder), before);
}

}  // namespace
