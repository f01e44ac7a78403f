// The zip reader on archives that Debian's zip and Python's zipfile make at test time: every
// entry written byte for byte, the faults reported and nothing written outside the folder.
#include "clsZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "UpdateTestTools.h"
#include "cZlib.h"

namespace {

// Builds archives with outside tools, runs clsZip over them and checks both the files on disk and
// the sequence of events. The tests share one layout in a temporary folder: sources in src, the
// archive at p.mvu beside it, output in out. The archivers run inside src, which is why they write
// to ../p.mvu. OpenZip() must succeed before Extract() can work, and a ZipEvents has to be
// attached before the call whose events it should record.
class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid());
    src = work.filePath(QStringLiteral("src"));
    out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(src + QStringLiteral("/sub/dir"));
    // Bytes that text handling would spoil: CR LF, a lone LF, NUL, 0x98, high bytes.
    QByteArray binary;
    // 7919 is odd, so each run of 256 indexes takes in every byte value once: 0, 239, 222 and so
    // on.
    for (int i = 0; i < 3000; ++i) binary += char((i * 7919) & 0xFF);
    binary += QByteArray("\r\n\n\0\x98\xff", 6);
    // Serves as both the source of the files and the expected result; tests also use it by index,
    // 0 for a.txt and 1 for b.bin.
    files = {{QStringLiteral("a.txt"), QByteArray("first line\r\nsecond\n")},
             {QStringLiteral("sub/dir/b.bin"), binary},
             {QStringLiteral("sub/c.txt"), QByteArray(20000, 'x') + "end"}};
    for (const auto& f : files) ASSERT_TRUE(writeAll(src + QLatin1Char('/') + f.first, f.second));
  }

  void expectExtracted() {
    for (const auto& f : files) {
      const QString path = out + QLatin1Char('/') + f.first;
      // A missing file reads as empty, and no source file is empty, so it fails here too.
      EXPECT_EQ(readAll(path), f.second) << f.first.toStdString();
    }
  }

  QString zipPath() const { return work.filePath(QStringLiteral("p.mvu")); }

  // One reader run on p.mvu with its events.
  struct Extraction {
    clsZip zip;
    ZipEvents ev{zip};
    bool opened = false;
    bool ok = false;
  };
  // Returned by pointer because the connected lambdas hold the address of ev, which must not move.
  // ok stays false when the archive does not open, as Extract is then skipped.
  std::unique_ptr<Extraction> extract(const QString& folder, bool preserve = true) {
    auto r = std::make_unique<Extraction>();
    r->opened = r->zip.OpenZip(zipPath());
    if (r->opened) r->ok = r->zip.Extract(folder, preserve, true);
    return r;
  }

  QTemporaryDir work;
  QString src, out;
  QList<QPair<QString, QByteArray>> files;
};

// argv[1] picks the method and argv[2] the target. The class S can only write and flush, so
// zipfile cannot go back to fill in sizes and puts them in a descriptor after the data. The
// comment holds the letters PK, the start of a zip signature, to try the search for the end
// record.
const char kPyWrite[] =
    "import zipfile,sys\n"
    "m=zipfile.ZIP_STORED if sys.argv[1]=='stored' else zipfile.ZIP_DEFLATED\n"
    "names=['a.txt','sub/dir/b.bin','sub/c.txt']\n"
    "if sys.argv[2]=='stream':\n"
    "  f=open('../p.mvu','wb')\n"
    "  class S:\n"
    "    def write(self,b): return f.write(b)\n"
    "    def flush(self): f.flush()\n"
    "  z=zipfile.ZipFile(S(),'w',m)\n"
    "else:\n"
    "  z=zipfile.ZipFile('../p.mvu','w',m)\n"
    "for n in names:\n"
    "  z.write(n)\n"
    "z.comment=b'a comment PK'\n"
    "z.close()\n";

struct MakerCase {
  const char* label;
  QStringList program;  // program and arguments, run in src
};

}  // namespace

TEST_F(ZipTest, ArchivesOfBothMakersExtractByteForByte) {
  const QString p = QStringLiteral("../p.mvu");
  const QList<MakerCase> cases = {
      {"zip stored", {"zip", "-q", "-0", "-r", p, "a.txt", "sub"}},
      {"zip deflated", {"zip", "-q", "-9", "-r", p, "a.txt", "sub"}},
      {"zip data descriptor", {"zip", "-q", "-fd", "-r", p, "a.txt", "sub"}},
      {"zip without folder entries", {"zip", "-q", "-D", "-r", p, "a.txt", "sub"}},
      {"python stored", {"python3", "-c", kPyWrite, "stored", "file"}},
      {"python deflated", {"python3", "-c", kPyWrite, "deflated", "file"}},
      {"python streamed (descriptor)", {"python3", "-c", kPyWrite, "deflated", "stream"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // zip updates an archive that already exists, so entries of the previous maker would stay in
    // it.
    QFile::remove(zipPath());
    QDir(out).removeRecursively();
    ASSERT_EQ(run(c.program[0], c.program.mid(1), src), 0);
    clsZip zip;
    ZipEvents ev(zip);
    ASSERT_TRUE(zip.OpenZip(zipPath()));
    EXPECT_TRUE(zip.Extract(out, true, true));
    EXPECT_TRUE(ev.errors.isEmpty()) << ev.log.join(QLatin1Char('\n')).toStdString();
    expectExtracted();
    // Status 3 carries the name from the archive, status 4 the full path written, and the closing
    // status 2 has no text.
    EXPECT_TRUE(ev.log.contains(QStringLiteral("status 3 sub/dir/b.bin")));
    EXPECT_TRUE(
        ev.log.contains(QStringLiteral("status 4 ") + out + QStringLiteral("/sub/dir/b.bin")));
    EXPECT_EQ(ev.log.last(), QStringLiteral("status 2 "));
    EXPECT_EQ(ev.percents.last(), 100);
  }
}

TEST_F(ZipTest, WithoutPathsEntriesGoIntoTheFolderItself) {
  ASSERT_EQ(run("zip", {"-q", "-r", "../p.mvu", "a.txt", "sub"}, src), 0);
  clsZip zip;
  ASSERT_TRUE(zip.OpenZip(zipPath()));
  // With the second argument false, sub/dir/b.bin loses its folders and lands as out/b.bin.
  EXPECT_TRUE(zip.Extract(out, false, true));
  EXPECT_EQ(readAll(out + QStringLiteral("/b.bin")), files[1].second);
  EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/sub")));
}

TEST_F(ZipTest, NestedArchiveIsAnEntryLikeAnyOther) {
  ASSERT_EQ(run("zip", {"-q", "inner.zip", "a.txt"}, src), 0);
  const QByteArray inner = readAll(src + QStringLiteral("/inner.zip"));
  // zip stores .zip files without compressing them, so the inner archive's own signatures lie
  // readable inside the outer one and must not mislead the reader.
  ASSERT_EQ(run("zip", {"-q", "../p.mvu", "inner.zip"}, src), 0);
  const auto r = extract(out);
  ASSERT_TRUE(r->opened);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(readAll(out + QStringLiteral("/inner.zip")), inner);
  clsZip second;
  ASSERT_TRUE(second.OpenZip(out + QStringLiteral("/inner.zip")));
  EXPECT_TRUE(second.Extract(out + QStringLiteral("/in"), true, true));
  EXPECT_EQ(readAll(out + QStringLiteral("/in/a.txt")), files[0].second);
}

TEST_F(ZipTest, NamesFlaggedUtf8AreUtf8AndOthersWindows1251) {
  // Python flags a non-ASCII name as UTF-8; the second name is patched to windows-1251 bytes
  // without the flag, as older archivers write them.
  const char* script =
      "import zipfile\n"
      "z=zipfile.ZipFile('../p.mvu','w',zipfile.ZIP_DEFLATED)\n"
      "z.writestr('закон.txt',b'utf8 name')\n"
      "z.writestr('XXXX.txt',b'ansi name')\n"
      "z.close()\n"
      "d=open('../p.mvu','rb').read().replace(b'XXXX','тест'.encode('cp1251'))\n"
      "open('../p.mvu','wb').write(d)\n";
  // XXXX and its replacement are both four bytes, so no offset or length shifts. replace() changes
  // the name in the local header and in the central directory alike, and the checksum covers only
  // the data.
  ASSERT_EQ(python(QString::fromUtf8(script), src), 0);
  const auto r = extract(out);
  ASSERT_TRUE(r->opened);
  EXPECT_TRUE(r->ok);
  EXPECT_TRUE(r->ev.errors.isEmpty());
  EXPECT_EQ(readAll(out + QStringLiteral("/закон.txt")), "utf8 name");
  EXPECT_EQ(readAll(out + QStringLiteral("/тест.txt")), "ansi name");
}

TEST_F(ZipTest, EndRecordIsFoundBehindCommentsAndTrailingBytesAcrossBlockEdges) {
  ASSERT_EQ(
      run("zip", {"-q", "-z", "../p.mvu", "a.txt"}, src, "a comment that is long enough\n.\n"), 0);
  QByteArray bytes = readAll(zipPath());
  bytes += QByteArray(333, '\0');  // trailing bytes after the comment
  ASSERT_TRUE(writeAll(zipPath(), bytes));
  // Searching in blocks of 5 or 7 bytes puts many edges where the end record's four-byte signature
  // could be cut in two.
  for (qint64 block : {5, 7, 64, 1000, 0}) {
    SCOPED_TRACE(block);
    clsZip::setBlockSizeForTesting(block);
    QDir(out).removeRecursively();
    clsZip zip;
    ASSERT_TRUE(zip.OpenZip(zipPath()));
    EXPECT_TRUE(zip.Extract(out, true, true));
    EXPECT_EQ(readAll(out + QStringLiteral("/a.txt")), files[0].second);
  }
  // The setting is static and would carry over into later tests.
  clsZip::setBlockSizeForTesting(0);
}

TEST_F(ZipTest, NotAPackageGivesErrorTwoAndExtractThenErrorThree) {
  const QList<QPair<const char*, QByteArray>> cases = {
      {"empty", QByteArray()}, {"short", QByteArray("PK\x05")}, {"text", QByteArray(5000, 'a')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(writeAll(zipPath(), c.second));
    clsZip zip;
    ZipEvents ev(zip);
    EXPECT_FALSE(zip.OpenZip(zipPath()));
    EXPECT_FALSE(zip.Extract(out, true, true));
    // The first two events come from OpenZip, the other two from Extract, which finds no open
    // archive.
    const QStringList want = {QStringLiteral("status 0 ") + zipPath(),
                              QStringLiteral("error 2 Файлът ") + zipPath() +
                                  QStringLiteral(" не е Маровинта актуализация!"),
                              QStringLiteral("status 3 "),
                              QStringLiteral("error 3 Няма избран файл.")};
    EXPECT_EQ(ev.log, want);
  }
  clsZip zip;
  ZipEvents ev(zip);
  // A file that is not there gives 10, which tells it apart from the 2 of a file that is no
  // package.
  EXPECT_FALSE(zip.OpenZip(work.filePath(QStringLiteral("missing.mvu"))));
  EXPECT_EQ(ev.errors, QList<int>{10});
}

TEST_F(ZipTest, ReopeningClosesTheOldArchiveFirst) {
  ASSERT_EQ(run("zip", {"-q", "../p.mvu", "a.txt"}, src), 0);
  clsZip zip;
  ASSERT_TRUE(zip.OpenZip(zipPath()));
  // Attached after the first open, so the log holds only the second: opening, closing of the old
  // archive, opened.
  ZipEvents ev(zip);
  ASSERT_TRUE(zip.OpenZip(zipPath()));
  EXPECT_EQ(ev.log,
            QStringList({QStringLiteral("status 0 ") + zipPath(), QStringLiteral("status 2 "),
                         QStringLiteral("status 1 ") + zipPath()}));
}

TEST_F(ZipTest, ProgressRoundsHalvesToEvenAndEmptyEntriesWriteNothing) {
  const char* script =
      "import zipfile\n"
      "z=zipfile.ZipFile('../p.mvu','w')\n"
      "z.writestr('e0.txt',b'')\n"
      "for i in range(1,8): z.writestr('f%d.txt'%i,b'x'*i)\n"
      "z.close()\n";
  ASSERT_EQ(python(QString::fromLatin1(script), src), 0);
  const auto r = extract(out);
  auto& ev = r->ev;
  ASSERT_TRUE(r->opened);
  EXPECT_TRUE(r->ok);
  // Eight entries make 12.5 per cent each: 12.5 becomes 12, 37.5 becomes 38, 62.5 becomes 62 and
  // 87.5 becomes 88. The empty e0.txt counts as a step although it writes no file.
  EXPECT_EQ(ev.percents, QList<int>({12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/e0.txt")));
  EXPECT_FALSE(ev.log.contains(QStringLiteral("status 3 e0.txt")));
  EXPECT_EQ(readAll(out + QStringLiteral("/f7.txt")), QByteArray(7, 'x'));
}

TEST_F(ZipTest, AnArchiveWithoutEntries) {
  ASSERT_EQ(
      python(QStringLiteral("import zipfile\nzipfile.ZipFile('../p.mvu','w').close()\n"), src), 0);
  const auto r = extract(out);
  auto& ev = r->ev;
  ASSERT_TRUE(r->opened);
  EXPECT_TRUE(r->ok);
  // mid(2) skips the two events of OpenZip. With no entries there is no percentage, not even 100.
  EXPECT_EQ(ev.log.mid(2), QStringList({QStringLiteral("status 3 "), QStringLiteral("status 2 ")}));
  EXPECT_TRUE(ev.percents.isEmpty());
}

TEST_F(ZipTest, BadChecksumsLeaveNoFileAndTheWalkGoesOn) {
  // The first entry's data is flipped in place; the second stays good.
  for (const char* method : {"ZIP_STORED", "ZIP_DEFLATED"}) {
    SCOPED_TRACE(method);
    QDir(out).removeRecursively();
    const QString script = QStringLiteral(
                               "import zipfile\n"
                               "z=zipfile.ZipFile('../p.mvu','w',zipfile.%1)\n"
                               "z.writestr('bad.txt',b'hello hello hello hello '*50)\n"
                               "z.writestr('good.txt',b'fine')\n"
                               "z.close()\n"
                               "d=bytearray(open('../p.mvu','rb').read())\n"
                               "d[30+len('bad.txt')+5]^=0x55\n"
                               "open('../p.mvu','wb').write(d)\n")
                               .arg(QLatin1String(method));
    // A local header has 30 fixed bytes before the name, so index 30+7+5 hits the sixth byte of
    // the data and leaves the headers and the stored checksum as they were.
    ASSERT_EQ(python(script, src), 0);
    clsZip zip;
    ZipEvents ev(zip);
    ASSERT_TRUE(zip.OpenZip(zipPath()));
    // Extract still returns true: a bad checksum costs its own entry and shows up only as error 5.
    EXPECT_TRUE(zip.Extract(out, true, true));
    EXPECT_EQ(ev.errors, QList<int>{5});
    EXPECT_TRUE(ev.log.contains(QStringLiteral("error 5 Data checksum error in ") + out +
                                QStringLiteral("/bad.txt")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/bad.txt")));
    EXPECT_EQ(readAll(out + QStringLiteral("/good.txt")), "fine");
  }
}

TEST_F(ZipTest, NamesThatLeaveTheFolderAndLinksArePassedOver) {
  const char* script =
      "import zipfile\n"
      "z=zipfile.ZipFile('../p.mvu','w')\n"
      "for n in "
      "['../up.txt','/abs.txt','\\\\back.txt','C:drive.txt','sub/../../up2.txt','ok/x.txt']:\n"
      "  i=zipfile.ZipInfo(n); z.writestr(i,b'evil '+n.encode())\n"
      "z.close()\n";
  ASSERT_EQ(python(QString::fromLatin1(script), src), 0);
  clsZip zip;
  ZipEvents ev(zip);
  ASSERT_TRUE(zip.OpenZip(zipPath()));
  // Extracting one level down gives ../up.txt and sub/../../up2.txt a place inside out to land,
  // where the listing below would show them.
  const QString inner = out + QStringLiteral("/in");
  EXPECT_TRUE(zip.Extract(inner, true, true));
  EXPECT_EQ(readAll(inner + QStringLiteral("/ok/x.txt")), "evil ok/x.txt");
  QStringList written;
  for (const QString& l : ev.log)
    if (l.startsWith(QLatin1String("status 4"))) written << l;
  EXPECT_EQ(written,
            QStringList{QStringLiteral("status 4 ") + inner + QStringLiteral("/ok/x.txt")});
  EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("in")});
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs.txt")));

  // A symbolic link stored by zip --symlinks is never made; nothing is written through a link
  // that already stands in the folder.
  QDir(out).removeRecursively();
  const QString outside = work.filePath(QStringLiteral("outside"));
  QDir().mkpath(outside);
  ASSERT_TRUE(QFile::link(outside, src + QStringLiteral("/ln")));
  QFile::remove(zipPath());
  ASSERT_EQ(run("zip", {"-q", "--symlinks", "../p.mvu", "ln", "a.txt"}, src), 0);
  clsZip links;
  ASSERT_TRUE(links.OpenZip(zipPath()));
  EXPECT_TRUE(links.Extract(out, true, true));
  // exists() follows a link to its target, so isSymLink() is needed to catch a dangling one.
  EXPECT_FALSE(QFileInfo(out + QStringLiteral("/ln")).exists() ||
               QFileInfo(out + QStringLiteral("/ln")).isSymLink());
  EXPECT_EQ(readAll(out + QStringLiteral("/a.txt")), files[0].second);

  QFile::remove(zipPath());
  ASSERT_EQ(python(QStringLiteral(
                       "import zipfile\nz=zipfile.ZipFile('../p.mvu','w')\n"
                       "z.writestr('ln/x.txt',b'through')\nz.writestr('a.txt',b'a')\nz.close()\n"),
                   src),
            0);
  // Two traps: ln is a link to a folder on the way to ln/x.txt, and a.txt becomes a link to a
  // target that does not exist yet. Written through, either would create a file in outside.
  ASSERT_TRUE(QFile::link(outside, out + QStringLiteral("/ln")));
  QFile::remove(out + QStringLiteral("/a.txt"));
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/target.txt"), out + QStringLiteral("/a.txt")));
  clsZip through;
  ZipEvents ev2(through);
  ASSERT_TRUE(through.OpenZip(zipPath()));
  EXPECT_TRUE(through.Extract(out, true, true));
  EXPECT_TRUE(QDir(outside).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(readAll(out + QStringLiteral("/a.txt")), "a");  // the link was replaced, not followed
  EXPECT_FALSE(QFileInfo(out + QStringLiteral("/a.txt")).isSymLink());
  // ln/x.txt is refused with ErrFolder, yet Extract as a whole returns true.
  EXPECT_TRUE(ev2.errors.contains(clsZip::ErrFolder));
}

TEST_F(ZipTest, ForgedSizesAndTruncationGiveErrorsNotOverreads) {
  // Field offsets of the central header that follows one stored/deflated entry.
  const char* script =
      "import zipfile,struct,sys\n"
      "z=zipfile.ZipFile('../p.mvu','w',zipfile.ZIP_DEFLATED)\n"
      "z.writestr('big.txt',b'0123456789'*1000)\n"
      "z.close()\n"
      "d=bytearray(open('../p.mvu','rb').read())\n"
      "c=d.find(b'PK\\x01\\x02')\n"
      "mode=sys.argv[1]\n"
      "if mode=='small': struct.pack_into('<I',d,c+24,100)\n"
      "if mode=='huge': struct.pack_into('<I',d,c+24,0x7fffffff)\n"
      "if mode=='offset': struct.pack_into('<I',d,c+42,0x7ffffff0)\n"
      "if mode=='compressed': struct.pack_into('<I',d,18,0x7ffffff0)\n"
      "if mode=='cdoffset':\n"
      "  e=d.rfind(b'PK\\x05\\x06'); struct.pack_into('<I',d,e+16,0x7ffffff0)\n"
      "if mode=='cut': d=d[:40]+d[c:]\n"
      "open('../p.mvu','wb').write(d)\n";
  // A declared size past what a package may unpack refuses the package before a byte is written.
  const QList<QPair<const char*, bool>> cases = {{"small", true},     {"huge", false},
                                                 {"offset", true},    {"compressed", true},
                                                 {"cdoffset", false}, {"cut", false}};
  // small declares 100 bytes for 10,000, huge claims one byte less than 2 GiB, and offset,
  // compressed and cdoffset point or reach far past the end. cut keeps 40 bytes, that is the
  // header, the name and three bytes of data, so the end record's offset no longer matches where
  // the directory lies. The flag is what Extract should return.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    QDir(out).removeRecursively();
    ASSERT_EQ(run("python3", {"-c", QString::fromLatin1(script), QLatin1String(c.first)}, src), 0);
    clsZip zip;
    ZipEvents ev(zip);
    // Opening succeeds in every case, as the end record is still found; the damage shows only in
    // Extract.
    ASSERT_TRUE(zip.OpenZip(zipPath()));
    EXPECT_EQ(zip.Extract(out, true, true), c.second);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/big.txt")));
    // The offset case is not required to report an error, just to write nothing.
    if (QLatin1String(c.first) != QLatin1String("offset")) {
      EXPECT_FALSE(ev.errors.isEmpty());
    }
    EXPECT_EQ(ev.errors.contains(clsZip::ErrTooLarge),
              QLatin1String(c.first) == QLatin1String("huge"));
  }
}

TEST_F(ZipTest, ExistingFilesFollowOverwrite) {
  ASSERT_EQ(run("zip", {"-q", "../p.mvu", "a.txt"}, src), 0);
  QDir().mkpath(out);
  ASSERT_TRUE(writeAll(out + QStringLiteral("/a.txt"), "old"));
  clsZip zip;
  ZipEvents ev(zip);
  ASSERT_TRUE(zip.OpenZip(zipPath()));
  // Overwrite is off: the existing file earns error 11 and stays, but the run still returns true.
  // The same open reader is then used a second time with overwrite on.
  EXPECT_TRUE(zip.Extract(out, true, false));
  EXPECT_EQ(ev.errors, QList<int>{11});
  EXPECT_EQ(readAll(out + QStringLiteral("/a.txt")), "old");
  EXPECT_TRUE(zip.Extract(out, true, true));
  EXPECT_EQ(readAll(out + QStringLiteral("/a.txt")), files[0].second);
}

TEST_F(ZipTest, WithoutZlibExtractReportsErrorOne) {
  ASSERT_EQ(run("zip", {"-q", "../p.mvu", "a.txt"}, src), 0);
  // Names a library that cannot be loaded. The override is static, so it has to be reset before
  // the test ends.
  cZlib::setLibraryForTesting("libz-not-installed.so.1");
  clsZip zip;
  ZipEvents ev(zip);
  EXPECT_TRUE(zip.OpenZip(zipPath()));
  EXPECT_EQ(zip.ZLibVersion(), QString());
  EXPECT_FALSE(zip.Extract(out, true, true));
  cZlib::setLibraryForTesting(QByteArray());
  // Opening still works without zlib; of the three calls, two report error 1.
  EXPECT_EQ(ev.errors, QList<int>({1, 1}));
  EXPECT_TRUE(ev.log.contains(QStringLiteral("error 1 Zlib is not installed")));
  EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/a.txt")));
  EXPECT_FALSE(zip.ZLibVersion().isEmpty());
}
