// The zip reader (see clsZip.h). Everything is read in blocks: the end record by a backward scan,
// each entry's data streamed through zlib into its file, so neither the archive nor an entry is
// ever held whole in memory. Sizes and offsets are checked against the archive before they are
// used, and an entry whose name would leave the target folder is passed over.
#include "clsZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStorageInfo>
#include <cmath>
#include <vector>

#include "Cp1251.h"
#include "cZlib.h"
#include "modUpdates.h"

namespace {

constexpr uint32_t kEndSig = 0x06054B50;
constexpr uint32_t kCentralSig = 0x02014B50;
constexpr uint32_t kLocalSig = 0x04034B50;
constexpr qint64 kEndSize = 22;
constexpr qint64 kCentralSize = 46;
constexpr qint64 kLocalSize = 30;
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;

// Shared by the backward scan and the copying, for every clsZip in the process.
qint64 gBlock = 256 * 1024;

// The uint8_t casts stop a plain char of 0x80 or more from being sign-extended into the high byte.
// The low byte comes first: bytes 34 12 give 0x1234.
uint16_t u16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint16_t(uint8_t(p[1])) << 8)); }
uint32_t u32(const char* p) { return uint32_t(u16(p)) | (uint32_t(u16(p + 2)) << 16); }

}  // namespace

struct clsZip::Central {
  uint16_t madeBy = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t compressed = 0;
  uint32_t size = 0;
  uint32_t external = 0;
  uint32_t localOffset = 0;
  QString name;  // as stored, "/" between its parts
};

clsZip::clsZip(QObject* parent) : QObject(parent) {}

clsZip::~clsZip() {
  if (m_file.isOpen()) m_file.close();
}

// The scan looks for four-byte signatures, so a size of 4 or less restores the default instead.
void clsZip::setBlockSizeForTesting(qint64 size) { gBlock = size > 4 ? size : 256 * 1024; }

QString clsZip::ZLibVersion() {
  const QString v = cZlib::version();
  if (v.isEmpty()) emit ZipError(ErrNoZlib, QStringLiteral("Zlib is not installed"));
  return v;
}

bool clsZip::OpenZip(const QString& ZipPath) {
  emit status(0, ZipPath);
  // Besides closing an earlier archive this sets m_endPos to 0, so when the open below fails the
  // check still finds 0 and reports ErrNotPackage.
  CloseZip();
  if (!QFileInfo(ZipPath).isFile()) {
    emit ZipError(ErrMissing,
                  QStringLiteral("Файлът ") + ZipPath + QStringLiteral(" не съществува!"));
    return false;
  }
  m_path = ZipPath;
  m_file.setFileName(ZipPath);
  if (m_file.open(QIODevice::ReadOnly)) m_endPos = findEndOfCentralDir();
  if (m_endPos > 0) {
    emit status(1, ZipPath);
    return true;
  }
  emit ZipError(ErrNotPackage, QStringLiteral("Файлът ") + ZipPath +
                                   QStringLiteral(" не е Маровинта актуализация!"));
  return false;
}

void clsZip::CloseZip() {
  if (m_file.isOpen()) {
    m_file.close();
    emit status(2, QString());
  }
  m_endPos = 0;
}

// Reads the whole range or fails. The range is checked first, so offsets taken from the archive
// can be passed in as they are; they are 32-bit values, and their sums cannot overflow qint64.
bool clsZip::readAt(qint64 pos, char* data, qint64 size) {
  if (pos < 0 || size < 0 || pos + size > m_file.size()) return false;
  return m_file.seek(pos) && m_file.read(data, size) == size;
}

// Answers the position of the last end signature in the file plus one, so that a record at offset
// 0 differs from 0, which means none found or a failed read. Extract subtracts the one again.
qint64 clsZip::findEndOfCentralDir() {
  const qint64 total = m_file.size();
  std::vector<char> buf;
  qint64 end = total;  // bytes from `end` on have been looked at
  while (end > 0) {
    const qint64 start = qMax<qint64>(0, end - gBlock);
    // Three bytes of the following block, so a signature across the edge is seen.
    const qint64 len = qMin(total, end + 3) - start;
    buf.resize(size_t(len));
    if (!readAt(start, buf.data(), len)) return 0;
    // Each offset is tested once. With 30 bytes and a block of 10, the first pass reads 20 to 29
    // and tests offsets 26 down to 20; the second reads 10 to 22 and tests 19 down to 10, so a
    // signature at 19 to 22 is found.
    for (qint64 i = qMin(len, end - start + 3) - 4; i >= 0; --i) {
      if (start + i + 4 > total) continue;
      if (u32(buf.data() + i) == kEndSig) return start + i + 1;
    }
    end = start;
  }
  return 0;
}

// Expects "/" as the only separator, which Extract sees to beforehand. A name with a root, a
// colon, a null character or a ".." part is refused even when only its last part would be used.
QString clsZip::targetName(const Central& c, bool PreservePath) const {
  QString name = c.name;
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')) ||
      name.contains(QChar(0)))
    return QString();
  // A symbolic link stored by a Unix zip: never made, never followed.
  if ((c.madeBy >> 8) == 3 && ((c.external >> 16) & 0170000) == 0120000) return QString();
  const QStringList parts = name.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part == QLatin1String("..")) return QString();
  // Without paths "a/b.txt" becomes "b.txt", and a folder entry such as "a/" becomes empty and is
  // refused below.
  if (!PreservePath) name = parts.last();
  if (name.isEmpty() || name.endsWith(QLatin1Char('/'))) return QString();
  return name;
}

// Makes the parents only, since the last part is the file itself: "a/b/c.txt" needs "a" and "a/b".
// Just the folders created here are recorded, parents before children, and the sweep in Extract
// relies on that order.
bool clsZip::makeFolders(const QString& folder, const QString& relative) {
  const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = folder;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    path += QLatin1Char('/') + parts[i];
    const QFileInfo info(path);
    if (info.isSymLink()) return false;  // nothing is written through a link
    if (info.isDir()) continue;
    if (info.exists() || !QDir().mkdir(path)) return false;
    m_madeFolders.append(path);
  }
  return true;
}

// Walks the directory as Extract does and counts every entry, including those passed over later.
// At most 65535 sizes of 32 bits are added, so the sum cannot overflow.
qint64 clsZip::declaredTotal(qint64 pos, int total) {
  qint64 sum = 0;
  for (int i = 1; i <= total; ++i) {
    char h[kCentralSize];
    if (!readAt(pos, h, kCentralSize) || u32(h) != kCentralSig) return -1;
    sum += u32(h + 24);
    // A record is its fixed part followed by name, extra field and comment: with a name of 8 bytes
    // and nothing else the next one starts 46 + 8 = 54 bytes on.
    pos += kCentralSize + u16(h + 28) + u16(h + 30) + u16(h + 32);
  }
  return sum;
}

// True means the directory was walked to its end, not that each entry was written: an entry's own
// failure is told by ZipError and the walk goes on. False means the package was refused, found
// damaged on the way, or cancelled.
bool clsZip::Extract(const QString& FolderPath, bool PreservePath, bool Overwrite) {
  if (ZLibVersion().isEmpty()) return false;
  emit status(3, QString());
  if (m_endPos <= 0) {
    emit ZipError(ErrNoArchive, QStringLiteral("Няма избран файл."));
    return false;
  }
  if (!QFileInfo(FolderPath).isDir() && !QDir().mkpath(FolderPath)) {
    emit ZipError(ErrFolder, QStringLiteral("Папката ") + FolderPath +
                                 QStringLiteral(" не може да бъде създадена!"));
    return false;
  }
  char end[kEndSize];
  if (!readAt(m_endPos - 1, end, kEndSize)) {
    emit ZipError(ErrDamaged, QStringLiteral("Файлът ") + m_path + QStringLiteral(" е повреден."));
    return false;
  }
  // The number of this disk and of the disk where the central directory starts must agree. This
  // exit emits no ZipError, only the closing status.
  if (u16(end + 4) != u16(end + 6)) {
    emit status(2, QString());
    return false;
  }
  const int total = u16(end + 10);
  qint64 pos = u32(end + 16);
  // Sizes are checked before a byte is written: a small package that declares more than a
  // package may hold is refused whole. The inflating never goes past an entry's declared size.
  const qint64 declared = declaredTotal(pos, total);
  if (declared > kPackageLimit) {
    emit ZipError(ErrTooLarge,
                  QStringLiteral("Пакетът %1 е твърде голям: разопакован би заел %2 MB, а "
                                 "допустимите са %3 MB. Актуализацията не е извършена.")
                      .arg(m_path)
                      .arg((declared + (1 << 20) - 1) >> 20)
                      .arg(kPackageLimit >> 20));
    return false;
  }
  // Folders made for entries go again when nothing is left in them (every script is deleted
  // once it has been applied, and a refused entry leaves no file).
  m_madeFolders.clear();
  // The destructor runs on every way out from here on, early returns included. It goes backwards
  // so that children are removed before their parents, and since rmdir takes only empty folders,
  // those that still hold files stay.
  struct FolderSweep {
    QStringList& made;
    ~FolderSweep() {
      for (qsizetype i = made.size() - 1; i >= 0; --i) QDir().rmdir(made[i]);
      made.clear();
    }
  } sweep{m_madeFolders};
  const auto damaged = [&] {
    emit ZipError(ErrDamaged, QStringLiteral("Файлът ") + m_path + QStringLiteral(" е повреден."));
    return false;
  };
  for (int i = 1; i <= total; ++i) {
    char h[kCentralSize];
    if (!readAt(pos, h, kCentralSize) || u32(h) != kCentralSig) return damaged();
    Central c;
    c.madeBy = u16(h + 4);
    c.flags = u16(h + 8);
    c.method = u16(h + 10);
    c.crc = u32(h + 16);
    c.compressed = u32(h + 20);
    c.size = u32(h + 24);
    c.external = u32(h + 38);
    c.localOffset = u32(h + 42);
    const qint64 nameLen = u16(h + 28);
    const qint64 rest = nameLen + u16(h + 30) + u16(h + 32);
    QByteArray rawName(nameLen, Qt::Uninitialized);
    if (!readAt(pos + kCentralSize, rawName.data(), nameLen)) return damaged();
    // The position moves on before the entry is handled, so whatever happens to the entry, the
    // walk continues at the next record. extractEntry may move the file position freely, because
    // readAt seeks each time.
    pos += kCentralSize + rest;
    if (pos > m_file.size()) return damaged();
    c.name = (c.flags & kFlagUtf8) ? QString::fromUtf8(rawName) : mrv::fromAnsi(rawName);
    // Must come before targetName, which splits at "/" only: "..\x" is recognised as leaving the
    // folder once it reads "../x".
    c.name.replace(QLatin1Char('\\'), QLatin1Char('/'));

    // Entries declaring no data, such as folders, produce neither a file nor a status 4.
    if (c.size > 0) {
      const QString name = targetName(c, PreservePath);
      if (!name.isEmpty()) {
        const QString target = FolderPath + QLatin1Char('/') + name;
        if (PreservePath && !makeFolders(FolderPath, name)) {
          emit ZipError(ErrFolder, QStringLiteral("Папката ") + QFileInfo(target).path() +
                                       QStringLiteral(" не може да бъде създадена!"));
        } else {
          emit status(3, name);
          const QFileInfo info(target);
          // exists() follows links and is false for a link whose target is gone, so isSymLink is
          // asked as well. Such a link then counts as an existing file: it is refused, or with
          // Overwrite the link itself is removed first.
          if (!info.exists() && !info.isSymLink()) {
            extractEntry(c, target);
          } else if (!Overwrite) {
            emit ZipError(ErrExists, QStringLiteral("Файльт ") + FolderPath + QLatin1Char('/') +
                                         name + QStringLiteral(" вече съществува!"));
          } else if (info.isDir() || !QFile::remove(target)) {
            emit ZipError(ErrCannotDelete, QStringLiteral("Не може да премахне ") + FolderPath +
                                               QLatin1Char('/') + name);
          } else {
            extractEntry(c, target);
          }
        }
      }
    }
    // Lets the window repaint and take clicks between entries. A cancel is looked at only here, so
    // an entry once begun is finished first.
    QCoreApplication::processEvents();
    bool cancel = false;
    emit Progress(percentHalfEven(i, total), cancel);
    if (cancel) return false;
  }
  emit status(2, QString());
  return true;
}

// Status 4 goes out only after the file is closed and its checksum has matched, so a directly
// connected listener can open the file at once. The next entry waits until that listener returns.
void clsZip::extractEntry(const Central& c, const QString& target) {
  char h[kLocalSize];
  if (!readAt(c.localOffset, h, kLocalSize) || u32(h) != kLocalSig) return;
  const uint16_t flags = u16(h + 6);
  const qint64 nameLen = u16(h + 26);
  QByteArray localName(nameLen, Qt::Uninitialized);
  if (!readAt(qint64(c.localOffset) + kLocalSize, localName.data(), nameLen)) return;
  // Only the checksum and the compressed size may be replaced from the local header. The unpacked
  // size stays that of the central directory, which is the one counted against kPackageLimit.
  Central entry = c;
  if (!(flags & kFlagDescriptor)) {
    // The local header's checksum and amount of data, unless a trailing descriptor holds them.
    entry.crc = u32(h + 14);
    entry.compressed = u32(h + 18);
  }
  // The extra field's length is taken from the local header because it may differ from the central
  // one. With an offset of 100, a name of 8 and no extra field the data starts at 100 + 30 + 8 =
  // 138.
  const qint64 dataPos = qint64(c.localOffset) + kLocalSize + nameLen + u16(h + 28);
  if (c.method != 0 && c.method != 8) {
    const QString shown =
        (flags & kFlagUtf8) ? QString::fromUtf8(localName) : mrv::fromAnsi(localName);
    emit ZipError(ErrMethod, QStringLiteral("The compression Method for ") + shown +
                                 QStringLiteral(" is unsupported"));
    return;
  }
  // Stored data must have equal sizes, because copyData copies it by its compressed size and does
  // not compare the result with the declared one.
  if (dataPos + entry.compressed > m_file.size() ||
      (c.method == 0 && entry.compressed != entry.size)) {
    emit ZipError(ErrDamaged,
                  QStringLiteral("Записът ") + c.name + QStringLiteral(" в архива е повреден."));
    return;
  }
  const QString folder = QFileInfo(target).path();
  if (QStorageInfo(folder).bytesAvailable() < qint64(entry.size)) {
    emit ZipError(ErrNoSpace, QStringLiteral("Няма достатъчно място на диска за ") + target);
    return;
  }
  QFile out(target);
  // NewOnly makes the open fail if something has appeared under this name since Extract looked, so
  // nothing is overwritten here.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    emit ZipError(ErrCannotWrite,
                  QStringLiteral("Файлът ") + target + QStringLiteral(" не може да бъде записан."));
    return;
  }
  uint32_t crc = 0;
  const bool copied = copyData(entry, dataPos, out, crc);
  // Written data may sit in a buffer, and a full disk may show only at the flush, so that comes
  // before the verdict. copyData also answers false for a failed write; testing the file's error
  // first reports it as ErrCannotWrite and not as a checksum error.
  const bool written = out.error() == QFileDevice::NoError && out.flush();
  out.close();
  if (!written) {
    QFile::remove(target);
    emit ZipError(ErrCannotWrite,
                  QStringLiteral("Файлът ") + target + QStringLiteral(" не може да бъде записан."));
    return;
  }
  if (!copied || crc != entry.crc) {
    QFile::remove(target);
    emit ZipError(ErrChecksum, QStringLiteral("Data checksum error in ") + target);
    return;
  }
  emit status(4, target);
}

// False covers failed reads and writes, corrupt data and a wrong length; the caller tells a write
// failure apart by the file's error. `crc` is taken over the unpacked bytes and must come in as 0.
bool clsZip::copyData(const Central& c, qint64 dataPos, QFile& out, uint32_t& crc) {
  std::vector<char> in(size_t(qMin<qint64>(gBlock, qMax<qint64>(c.compressed, 1))));
  if (!m_file.seek(dataPos)) return false;
  qint64 left = c.compressed;
  if (c.method == 0) {
    while (left > 0) {
      const qint64 n = m_file.read(in.data(), qMin<qint64>(left, qint64(in.size())));
      if (n <= 0) return false;
      crc = cZlib::crc32(crc, in.data(), n);
      if (out.write(in.data(), n) != n) return false;
      left -= n;
    }
    return true;
  }
  cZlib::Inflater inflater;
  if (!inflater.ok()) return false;
  std::vector<char> buf(size_t(qMax<qint64>(gBlock, 4096)));
  qint64 produced = 0;
  bool finished = false;
  qint64 have = 0, used = 0;
  while (!finished) {
    // New input is read only when the last block is used up, since zlib can stop in the middle of
    // it when the output buffer is full. After the last block it is called with no input, to hand
    // out what it still holds.
    if (used == have && left > 0) {
      have = m_file.read(in.data(), qMin<qint64>(left, qint64(in.size())));
      if (have <= 0) return false;
      left -= have;
      used = 0;
    }
    qint64 step = 0;
    bool failed = false;
    const qint64 n = inflater.inflate(in.data() + used, have - used, step, buf.data(),
                                      qint64(buf.size()), finished, failed);
    used += step;
    if (failed) return false;
    produced += n;
    // Never more than the declared size: a forged size cannot make the file grow past it.
    if (produced > qint64(c.size)) return false;
    crc = cZlib::crc32(crc, buf.data(), n);
    if (out.write(buf.data(), n) != n) return false;
    // No progress: the data ended before the stream did.
    if (n == 0 && step == 0 && !finished) return false;
  }
  // Too little is a failure as well: 990 bytes for a declared 1000 give false even though the
  // stream ended properly.
  return produced == qint64(c.size);
}
