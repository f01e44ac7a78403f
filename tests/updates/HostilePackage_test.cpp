// Hostile packages applied by a child the way the update window applies them, its memory and file
// sizes bounded by ulimit so that a regression fails fast: zip bombs and overlong lines and
// records, package entries aimed at the stored files' journal, and what a killed update left in
// "Updates". After every refused package each file of the program folder is byte-identical.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "TestHome.h"
#include "UpdateTestTools.h"

namespace {

const QString kChild = QStringLiteral(MRV_BINARY_DIR "/tests/updates/update_child");
// Address space for the child: its libraries (under 100 MB) and some 150 MB of work; see
// ChildBaseline.
constexpr qint64 kChildVmKb = 256 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
// Nothing the child writes may grow past 100 MB (the bombs inflate to more).
constexpr qint64 kChildFileKb = 100 * 1024;

const QByteArray kStoredPdf = "%PDF-1.4 the declaration of 2026\n";

class HostilePackageTest : public OneActHome {
 protected:
  void SetUp() override {
    OneActHome::SetUp();
    if (HasFatalFailure()) return;
    for (const char* d : {"Updates", "dataf"}) QDir(home.path()).mkpath(QLatin1String(d));
    ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("dataf/1deklaracia-2026.pdf")), kStoredPdf));
    ASSERT_TRUE(packages.isValid());
  }

  // Runs update_child under the bounds; its exit code and what it printed.
  int child(const QStringList& args, QString* out = nullptr, qint64 vmKb = kChildVmKb) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAROVINTA_HOME"), home.path());
    QString vm = QString::number(vmKb);
    if (kSanitized) {
      // The sanitizer's shadow memory takes more address space than any bound: its own limit
      // on the resident memory ends a runaway child instead.
      vm = QStringLiteral("unlimited");
      env.insert(QStringLiteral("ASAN_OPTIONS"),
                 env.value(QStringLiteral("ASAN_OPTIONS")) +
                     QStringLiteral(":hard_rss_limit_mb=%1").arg(vmKb / 1024 * 4));
    }
    p.setProcessEnvironment(env);
    p.start(
        QStringLiteral("bash"),
        QStringList{
            QStringLiteral("-c"),
            QStringLiteral("ulimit -v %1 -f %2 && exec \"$0\" \"$@\"").arg(vm).arg(kChildFileKb),
            kChild} +
            args);
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    if (out) *out = text;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      ADD_FAILURE() << "child: " << p.exitCode() << " " << text.toStdString()
                    << p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  // Every file below the program folder as "name=SHA-1 of its bytes".
  QStringList files() {
    QStringList all;
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      all.append(f.mid(home.path().size()) + QLatin1Char('=') +
                 QString::fromLatin1(
                     QCryptographicHash::hash(readAll(f), QCryptographicHash::Sha1).toHex()));
    }
    all.sort();
    return all;
  }

  // A package made by Python's zipfile from a script that writes its entries into `z`.
  QString pythonPackage(const QString& entries) {
    const QString path = packages.filePath(QStringLiteral("p.mvu"));
    QFile::remove(path);
    EXPECT_EQ(python(QStringLiteral("import zipfile, struct\n"
                                    "z = zipfile.ZipFile('p.mvu', 'w', zipfile.ZIP_DEFLATED)\n"
                                    "def big(name, head, size, tail=b''):\n"
                                    "    with z.open(name, 'w') as f:\n"
                                    "        f.write(head)\n"
                                    "        left = size - len(head) - len(tail)\n"
                                    "        block = bytes(1 << 20)\n"
                                    "        while left > 0:\n"
                                    "            f.write(block[:min(left, len(block))])\n"
                                    "            left -= len(block)\n"
                                    "        f.write(tail)\n") +
                         entries + QStringLiteral("z.close()\n"),
                     packages.path()),
              0);
    return path;
  }

  QTemporaryDir packages;  // beside the program folder, so that it is not among its files
};

}  // namespace

TEST_F(HostilePackageTest, ChildBaseline) {
  // The bounds leave room for the child itself: an honest package goes through under them.
  const QString pkg = pythonPackage(
      QStringLiteral("z.writestr('u1.upd', b'\\x00\\x00B2\\nC3|c2b00\\n' + struct.pack('>i', 27) + "
                     "b'odt SET tt=\\'new\\' WHERE id=1')\n"));
  QString out;
  ASSERT_EQ(child({QStringLiteral("apply"), pkg}, &out), 0);
  EXPECT_TRUE(out.startsWith(QStringLiteral("applied 1"))) << out.toStdString();
}

TEST_F(HostilePackageTest, BombsAndOverlongScriptsAreRefusedAndLeaveEveryFileAsItWas) {
  // Scripts with the key bytes 0, 0: every byte stands for itself.
  const struct {
    const char* what;
    const char* entries;
    const char* status;
  } cases[] = {
      {"one deflated entry of 1 GiB of zeros", "big('big.upd', b'', 1 << 30)\n", "е твърде голям"},
      {"three entries of 200 MiB", "for i in range(3): big('b%d.upd' % i, b'', 200 << 20)\n",
       "е твърде голям"},
      {"a chain line of 64 MiB", "big('long.upd', b'\\x00\\x00', 64 << 20)\n",
       "не може да бъде приложена"},
      {"an update line of 32 MiB without its date",
       "big('line2.upd', b'\\x00\\x00B2\\nC3', 32 << 20, b'|c2b00\\n')\n", "знака"},
      {"a record of 90 MiB",
       "big('rec.upd', b'\\x00\\x00B2\\nC3|c2b00\\n' + struct.pack('>i', 90 << 20) + b'cdt ', "
       "(90 << 20) + 16)\n",
       "допустимите 64 MB"},
  };
  const QStringList before = files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString pkg = pythonPackage(QString::fromLatin1(c.entries));
    QString out;
    EXPECT_EQ(child({QStringLiteral("apply"), pkg}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("applied 0"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.status))) << out.toStdString();
    EXPECT_EQ(files(), before);
  }
}

TEST_F(HostilePackageTest, AnEntryNamedLikeTheJournalReachesNoStoredFile) {
  // The list a package might bring, in the form the program once wrote into "Updates".
  const QString name = QStringLiteral("1deklaracia-2026.pdf").toUtf8().toHex();
  const QString other = QStringLiteral("x").toUtf8().toHex();
  const struct {
    const char* what;
    QString entry;
    QString text;
  } cases[] = {
      {"delete", QStringLiteral("pending-stored-files.lst"),
       QStringLiteral("f\t%1\t%2\n").arg(name, other)},
      {"rename after a committed us row", QStringLiteral("pending-stored-files.lst"),
       QStringLiteral("us\t1\t4232\nf\t%1\t%2\n").arg(name, other)},
      {"the journal's own name and header", QStringLiteral(".mvu-journal.lst"),
       QStringLiteral("marovinta stored files 1\nus\t1\t4232\nf\t%1\t%2\n").arg(name, other)},
      {"a folder up to dataf", QStringLiteral("../dataf/.mvu-journal.lst"),
       QStringLiteral("marovinta stored files 1\nus\t1\t4232\nf\t%1\t%2\n").arg(name, other)},
  };
  const QStringList before = files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With a script that is refused after it, as the attack came.
    const QString pkg =
        pythonPackage(QStringLiteral("z.writestr(%1, %2)\n"
                                     "z.writestr('u1.upd', b'\\x00\\x00A1\\nC3|c2b00\\n')\n")
                          .arg(QStringLiteral("'") + c.entry + QStringLiteral("'"),
                               QStringLiteral("b'") +
                                   QString(c.text)
                                       .replace(QLatin1Char('\t'), "\\t")
                                       .replace(QLatin1Char('\n'), "\\n") +
                                   QStringLiteral("'")));
    QString out;
    EXPECT_EQ(child({QStringLiteral("apply"), pkg}, &out), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("applied 0"))) << out.toStdString();
    EXPECT_EQ(readAll(home.filePath(QStringLiteral("dataf/1deklaracia-2026.pdf"))), kStoredPdf);
    EXPECT_EQ(files(), before);
  }
}

TEST_F(HostilePackageTest, WhatAKilledUpdateUnpackedGoesAtTheNextStart) {
  const QString outside = packages.filePath(QStringLiteral("kept.txt"));
  ASSERT_TRUE(writeAll(outside, "not the program's"));
  const QStringList before = files();
  ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("Updates/big.upd")), QByteArray(3 << 20, 'x')));
  QDir(home.path()).mkpath(QStringLiteral("Updates/a/b"));
  ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("Updates/a/b/u2.upd")), "script"));
  ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("Updates/.hidden")), "left"));
  ASSERT_TRUE(QFile::link(outside, home.filePath(QStringLiteral("Updates/link"))));
  ASSERT_EQ(child({QStringLiteral("recover")}), 0);
  // A link is neither followed nor removed; what it points to stays.
  EXPECT_EQ(QDir(home.filePath(QStringLiteral("Updates")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("link")});
  EXPECT_EQ(readAll(outside), "not the program's");
  QFile::remove(home.filePath(QStringLiteral("Updates/link")));
  EXPECT_EQ(files(), before);
}
