// libFuzzer target of the update script reader: any bytes as a script, read as the applier reads
// it (key, chain line, update line, records with their table routing and the stored-file cut).
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "cUpdateScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  cUpdateScriptReader reader(in, bytes.size());
  if (!reader.readKey()) return 0;
  reader.readLine();
  const QByteArray line2 = reader.readLine();
  if (line2.split('|').size() > 1000000) __builtin_trap();
  qint64 last = reader.position();
  while (!reader.atEnd()) {
    qint32 length = 0;
    char type = 0;
    if (!reader.readHead(length, type) || length < 1) break;
    QByteArray body;
    reader.readText(qint64(length) - 1, body, [&](qint64 p) {
      if (p > bytes.size() || p < last) __builtin_trap();
      last = p;
    });
    if (reader.position() > bytes.size()) __builtin_trap();
    QByteArray table;
    int file = 0;
    if (!cUpdateScriptReader::tableOf(body, table, file)) break;
    if (file < 0 || file > 9) __builtin_trap();
    if (table == "bf") {
      const qsizetype before = body.size();
      if (cUpdateScriptReader::cutStoredContent(body) && body.size() > before) __builtin_trap();
    }
  }
  return 0;
}
