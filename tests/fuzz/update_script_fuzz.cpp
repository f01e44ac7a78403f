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
  // The chain line is only scanned; of the update line no more than its bound is kept.
  qint64 scanned = 0;
  const qint64 lineStart = reader.position();
  const qint64 length = reader.scanLine([&](const char*, qint64 n) {
    if (n <= 0 || n > 4096) __builtin_trap();
    scanned += n;
  });
  if (scanned != length || reader.position() - lineStart < length) __builtin_trap();
  bool cut = false;
  const QByteArray line2 = reader.readLine(cUpdateScriptReader::kLineKeep, &cut);
  if (line2.size() > cUpdateScriptReader::kLineKeep) __builtin_trap();
  qint64 last = reader.position();
  while (!reader.atEnd()) {
    qint32 recordLength = 0;
    char type = 0;
    if (!reader.readHead(recordLength, type) || recordLength < 1) break;
    if (qint64(recordLength) - 1 > cUpdateScriptReader::kRecordLimit) break;
    QByteArray body;
    reader.readText(qint64(recordLength) - 1, body, [&](qint64 p) {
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
