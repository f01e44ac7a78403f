// Builds update packages: scripts (key bytes, chain line, update line, scrambled records) from
// windows-1251 statements and stored files, and the zip archive that carries them. Used by the
// mvupack tool, the tests and the benchmarks.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

namespace mrv::packer {

struct StoredFile {
  qint64 id = 0;
  qint64 tid = 0;
  QString nm;
  QString fn;
  QString tp;  // "f" named by nm, else by fn
  QByteArray content;
};

struct Script {
  QByteArray chain;   // line 1: holds the id of the update that must be applied last
  QByteArray update;  // line 2: "uti|cdt"
  // Whole statements as windows-1251 bytes, without the closing ";".
  QList<QByteArray> statements;
  // Stored files; their records go after the statements.
  QList<StoredFile> files;
};

// The script file's bytes; "" with `error` set when a stored file cannot be carried (a name that
// is not a plain file name, content holding "%0^", which the format cannot express).
QByteArray buildScript(const Script& script, uint8_t key0, uint8_t key1, QString* error);
// One record: the length, the type byte and the body, scrambled with `key`.
QByteArray record(char type, const QByteArray& body, int key);
// Reads the text form (UTF-8): "-- mvu chain: ...", "-- mvu update: uti|cdt",
// "-- mvu file: id|tid|nm|fn|tp|content path" (relative to `baseDir`), other "--" lines are
// comments, and statements that end with ";" at the end of a line.
bool parseScriptText(const QString& text, const QString& baseDir, Script* out, QString* error);
// A zip archive of stored entries (name, bytes), in that order, names flagged UTF-8.
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& entries);
uint32_t crc32(const QByteArray& data);

}  // namespace mrv::packer
