// The package builder (see UpdatePackageBuilder.h). The scrambler constant is the program's own.
#include "UpdatePackageBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>

#include "Cp1251.h"
#include "UpdateScrambler.h"

namespace mrv::packer {

namespace {

// Turns script texts into scrambled update scripts and packs them into a zip archive.
// parseScriptText fills a Script from marker lines and statements, buildScript writes it out as
// two plain key bytes, two header lines and a run of records, and storedZip wraps the finished
// scripts without compression. Byte order differs between the layers: record lengths are
// big-endian, zip fields little-endian.
void put32be(QByteArray& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}
void put16(QByteArray& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void put32(QByteArray& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

QByteArray scrambled(QByteArray text, int key) {
  for (char& c : text) c = UpdateScrambler::encode(c, key);
  return text;
}

QByteArray quoted(const QByteArray& v) { return '\'' + QByteArray(v).replace('\'', "''") + '\''; }

// Commas and quotes are refused because a stored file's record is split at ",'" and "',": a name
// ending in a comma would add a separator of its own.
bool plainName(const QString& n) {
  return !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
         !n.contains(QLatin1Char('\'')) && !n.contains(QLatin1Char(',')) &&
         n != QLatin1String("..") && mrv::fitsAnsi(n);
}

// The statement as a record: REPLACE INTO, DELETE FROM and UPDATE become their type bytes.
QPair<char, QByteArray> toRecord(const QByteArray& statement) {
  static const struct {
    const char* head;
    char type;
  } kinds[] = {{"REPLACE INTO ", 'c'}, {"DELETE FROM ", 'q'}, {"UPDATE ", 'o'}};
  for (const auto& k : kinds) {
    const QByteArray head(k.head);
    // Ignores case but wants exactly these single spaces. "delete from dt WHERE id=5" becomes type
    // q with the body "dt WHERE id=5"; a statement matching no head goes out whole as x.
    if (statement.left(head.size()).toUpper() == head) {
      QByteArray body = statement.mid(head.size()).trimmed();
      // A body always holds at least one space: "DELETE FROM cs" gives "cs ".
      if (!body.contains(' ')) body += ' ';
      return {k.type, body};
    }
  }
  QByteArray body = statement;
  if (!body.contains(' ')) body += ' ';
  return {'x', body};
}

}  // namespace

// The CRC-32 that zip uses, in its bit-reversed form, with a table built on first use. "123456789"
// gives 0xCBF43926, empty data gives 0.
uint32_t crc32(const QByteArray& data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char b : data) c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

QByteArray record(char type, const QByteArray& body, int key) {
  QByteArray out;
  // The length counts the type byte but not itself, and is not scrambled: the body "cs " is stored
  // with length 4.
  put32be(out, uint32_t(body.size() + 1));
  out += UpdateScrambler::encode(type, key);
  out += scrambled(body, key);
  return out;
}

QByteArray buildScript(const Script& script, uint8_t key0, uint8_t key1, QString* error) {
  // Key bytes 200 and 100 give 300 % 241 = 59, so 'A' (65) is stored as 6.
  const int key = UpdateScrambler::key(key0, key1);
  QByteArray out;
  out += char(key0);
  out += char(key1);
  // The line ends are scrambled as well. They alone close the two header lines, so neither value
  // may contain a line feed.
  out += scrambled(script.chain + '\n', key);
  out += scrambled(script.update + '\n', key);
  for (const QByteArray& s : script.statements) {
    const auto r = toRecord(s.trimmed());
    out += record(r.first, r.second, key);
  }
  for (const StoredFile& f : script.files) {
    if (!plainName(f.nm) || !plainName(f.fn) || !plainName(f.tp)) {
      if (error) *error = QStringLiteral("stored file %1: not a plain file name").arg(f.id);
      // An empty result can only mean failure, as a finished script has at least its key bytes.
      return QByteArray();
    }
    if (f.content.contains("%0^")) {
      if (error) *error = QStringLiteral("stored file %1: content holds %0^").arg(f.id);
      return QByteArray();
    }
    QByteArray bd = f.content;
    // Percent signs are doubled first; afterwards, the step would also double the one in each
    // "%0^" marker. The bytes a, %, NUL become "a%%%0^".
    bd.replace('%', "%%");
    bd.replace(QByteArray(1, '\0'), "%0^");
    // Every value quoted, so that bd follows the fourth ",'" and ends at the last "',".
    const QByteArray body = "bf VALUES(" + quoted(QByteArray::number(f.id)) + ',' +
                            quoted(QByteArray::number(f.tid)) + ',' + quoted(mrv::toAnsi(f.nm)) +
                            ',' + quoted(mrv::toAnsi(f.fn)) + ',' + quoted(bd) + ',' +
                            quoted(mrv::toAnsi(f.tp)) + ')';
    out += record('c', body, key);
  }
  return out;
}

// Collects into a local Script, so *out is untouched when parsing fails.
bool parseScriptText(const QString& text, const QString& baseDir, Script* out, QString* error) {
  Script s;
  QString pending;
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString t = line.trimmed();
    // Only between statements; inside one, a line starting with "--" is kept as part of its text.
    if (pending.isEmpty() && t.startsWith(QLatin1String("--"))) {
      const QString c = t.mid(2).trimmed();
      if (c.startsWith(QLatin1String("mvu chain:"))) {
        // The number passed to mid is the length of the prefix tested above it and must change
        // with it.
        s.chain = mrv::toAnsi(c.mid(10).trimmed());
      } else if (c.startsWith(QLatin1String("mvu update:"))) {
        s.update = mrv::toAnsi(c.mid(11).trimmed());
      } else if (c.startsWith(QLatin1String("mvu file:"))) {
        const QStringList f = c.mid(9).trimmed().split(QLatin1Char('|'));
        // Exactly six fields, so no field, the path included, can contain '|'.
        if (f.size() != 6) return fail(QStringLiteral("bad file line: ") + t);
        StoredFile file;
        bool a = false, b = false;
        file.id = f[0].toLongLong(&a);
        file.tid = f[1].toLongLong(&b);
        file.nm = f[2];
        file.fn = f[3];
        file.tp = f[4];
        QFile content(QFileInfo(baseDir + QLatin1Char('/') + f[5]).absoluteFilePath());
        if (!a || !b || !content.open(QIODevice::ReadOnly))
          return fail(QStringLiteral("bad file line: ") + t);
        file.content = content.readAll();
        s.files.append(file);
      }
      continue;
    }
    if (t.isEmpty() && pending.isEmpty()) continue;
    if (!mrv::fitsAnsi(line)) return fail(QStringLiteral("not windows-1251: ") + t);
    pending += (pending.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    // Any line ending in ";" closes the statement, even within a quoted value, so such a value
    // must not break its line there.
    if (t.endsWith(QLatin1Char(';'))) {
      pending = pending.trimmed();
      pending.chop(1);
      s.statements.append(mrv::toAnsi(pending));
      pending.clear();
    }
  }
  if (!pending.trimmed().isEmpty()) return fail(QStringLiteral("statement without ';' at the end"));
  // The chain line may be missing, the update line may not.
  if (!s.update.contains('|')) return fail(QStringLiteral("no \"-- mvu update: uti|cdt\" line"));
  *out = s;
  return true;
}

// Writes each local header with its data, then the central directory and the end record. There are
// no Zip64 fields, so sizes and offsets must fit 32 bits and the entry count 16.
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& entries) {
  QByteArray out;
  QByteArray central;
  for (const auto& e : entries) {
    const QByteArray name = e.first.toUtf8();
    const uint32_t crc = crc32(e.second);
    // Taken before the header is written, since the directory entry must point at its first byte.
    const uint32_t offset = uint32_t(out.size());
    put32(out, 0x04034B50);
    put16(out, 20);
    put16(out, 0x0800);
    put16(out, 0);
    put16(out, 0);
    // The DOS date 1 January 1980; with a constant date and time, the same entries give the same
    // bytes.
    put16(out, 0x21);
    put32(out, crc);
    put32(out, uint32_t(e.second.size()));
    put32(out, uint32_t(e.second.size()));
    put16(out, uint32_t(name.size()));
    put16(out, 0);
    out += name;
    out += e.second;
    put32(central, 0x02014B50);
    put16(central, 0x031E);
    put16(central, 20);
    put16(central, 0x0800);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0x21);
    put32(central, crc);
    put32(central, uint32_t(e.second.size()));
    put32(central, uint32_t(e.second.size()));
    put16(central, uint32_t(name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    // The Unix mode of a regular file, rw-r--r--, in the upper half; the 3 in 0x031E marks the
    // attributes as Unix ones.
    put32(central, 0100644u << 16);
    put32(central, offset);
    central += name;
  }
  // Must be read before the directory is appended, as it is the directory's own start.
  const uint32_t cdOffset = uint32_t(out.size());
  out += central;
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, uint32_t(entries.size()));
  put16(out, uint32_t(entries.size()));
  put32(out, uint32_t(central.size()));
  put32(out, cdOffset);
  put16(out, 0);
  return out;
}

}  // namespace mrv::packer
