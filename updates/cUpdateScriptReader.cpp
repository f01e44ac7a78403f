// The update script reader (see cUpdateScriptReader.h).
#include "cUpdateScriptReader.h"

#include <cstring>

#include "UpdateScrambler.h"

namespace {
constexpr qint64 kTextStep = 5000;
constexpr qint64 kLineStep = 4096;
}  // namespace

// Must run before any other read: the later calls decode with m_key and count on m_pos standing
// just past the two key bytes.
bool cUpdateScriptReader::readKey() {
  char k[2];
  if (m_in.read(k, 2) != 2) return false;
  m_pos = 2;
  m_key = UpdateScrambler::key(uint8_t(k[0]), uint8_t(k[1]));
  return true;
}

qint64 cUpdateScriptReader::scanLine(const std::function<void(const char*, qint64)>& piece) {
  // The line feed is sought in its encoded form, so the raw bytes can be searched before they are
  // decoded.
  const char lf = UpdateScrambler::encode('\n', m_key);
  char buf[kLineStep];
  qint64 length = 0;
  while (m_pos < m_size) {
    // Peeked, because the bytes past the line feed belong to the next read: with it at index 100,
    // 100 bytes are handed on and 101 skipped.
    const qint64 got = m_in.peek(buf, qMin(kLineStep, m_size - m_pos));
    if (got <= 0) break;
    const char* end = static_cast<const char*>(std::memchr(buf, lf, size_t(got)));
    const qint64 n = end ? qint64(end - buf) : got;
    for (qint64 i = 0; i < n; ++i) buf[i] = UpdateScrambler::decode(buf[i], m_key);
    const qint64 used = end ? n + 1 : n;
    if (m_in.skip(used) != used) break;
    m_pos += used;
    if (n > 0) piece(buf, n);
    length += n;
    if (end) break;
  }
  return length;
}

QByteArray cUpdateScriptReader::readLine(qint64 keep, bool* cut) {
  QByteArray line;
  const qint64 length = scanLine([&](const char* p, qint64 n) {
    if (line.size() < keep) line.append(p, qMin(n, keep - line.size()));
  });
  if (cut) *cut = length > line.size();
  return line;
}

bool cUpdateScriptReader::readHead(qint32& length, char& type) {
  unsigned char b[4];
  if (m_pos + 5 > m_size || m_in.read(reinterpret_cast<char*>(b), 4) != 4) return false;
  m_pos += 4;
  // Bytes 0, 0, 1, 2 give 258. A set top bit gives a negative length, which the applier refuses
  // like 0.
  length = qint32((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) |
                  uint32_t(b[3]));
  // Only the four length bytes are consumed here and type stays untouched, so the caller must
  // check length before using it.
  if (length < 1) return true;
  if (!m_in.getChar(&type)) return false;
  ++m_pos;
  type = UpdateScrambler::decode(type, m_key);
  return true;
}

qint64 cUpdateScriptReader::readText(qint64 count, QByteArray& text,
                                     const std::function<void(qint64)>& step) {
  const qint64 n = readScrambled(m_in, m_size, m_pos, count, m_key, text, step);
  m_pos += n;
  return n;
}

qint64 cUpdateScriptReader::readScrambled(QIODevice& in, qint64 fileSize, qint64 position,
                                          qint64 count, int key, QByteArray& text,
                                          const std::function<void(qint64)>& step) {
  count = qMin(count, fileSize - position);
  if (count <= 0) return 0;
  // Read straight into the text, allocated once: no piece is copied and nothing is reserved twice.
  const qsizetype start = text.size();
  text.resize(start + count);
  char* out = text.data() + start;
  qint64 done = 0;
  while (done < count) {
    const qint64 want = qMin(kTextStep, count - done);
    const qint64 got = in.read(out + done, want);
    if (got <= 0) break;
    for (qint64 i = done; i < done + got; ++i) out[i] = UpdateScrambler::decode(out[i], key);
    done += got;
    if (got < want) break;
    // A count of 12000 reports after 5000 and 10000 bytes here, and the last 2000 are reported
    // after the loop. A short count of up to 4999 reports nothing.
    if (want == kTextStep && step) step(position + done);
  }
  // Drops the part of the buffer that a short read left unfilled.
  text.resize(start + done);
  if (done == count && count % kTextStep != 0 && count > kTextStep && step) step(position + done);
  return done;
}

bool cUpdateScriptReader::tableOf(const QByteArray& body, QByteArray& table, int& file) {
  const qsizetype space = body.indexOf(' ');
  if (space < 0) return false;
  table = body.left(space);
  const char last = table.isEmpty() ? 0 : table.back();
  // "ab3" gives file 3 and "bf" gives 0; 6 to 9 pass here and are refused by the applier's
  // runBatch.
  file = (last >= '0' && last <= '9') ? last - '0' : 0;
  return true;
}

bool cUpdateScriptReader::cutStoredContent(QByteArray& body) {
  qsizetype fourth = -1;
  for (int n = 0; n < 4; ++n) {
    fourth = body.indexOf(",'", fourth + 1);
    if (fourth < 0) return false;
  }
  // Searched from the end, so quotes and commas inside the content do not end it early:
  // "1,'a','b','c','x','f'" becomes "1,'a','b','c','f'". With no value after the fourth, last
  // falls before fourth and the body stays as it was.
  const qsizetype last = body.lastIndexOf("',");
  if (last < fourth) return false;
  body = body.left(fourth) + body.mid(last + 1);
  return true;
}
