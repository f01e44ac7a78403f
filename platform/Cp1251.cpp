// Built on the code page table that the bridge library uses, so both sides convert alike.
#include "Cp1251.h"

#include <QHash>

#include "cp1251_table.h"

namespace mrv {
namespace {

// Unicode character -> byte for the upper half of the code page.
const QHash<char16_t, char>& reverseTable() {
  static const QHash<char16_t, char> table = [] {
    QHash<char16_t, char> t;
    for (int i = 0; i < 128; ++i) {
      if (kvz_cp1251_high[i] != 0xFFFD) t.insert(kvz_cp1251_high[i], char(0x80 + i));
    }
    return t;
  }();
  return table;
}

inline int byteOf(char16_t c) {
  if (c < 0x80) return c;
  // The Cyrillic letters А..я (0x410..0x44F) sit at 0xC0..0xFF in one run.
  if (c >= 0x410 && c <= 0x44F) return 0xC0 + (c - 0x410);
  auto it = reverseTable().constFind(c);
  return it == reverseTable().constEnd() ? -1 : static_cast<unsigned char>(*it);
}

}  // namespace

QByteArray toAnsi(QStringView text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  char* d = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = byteOf(text[i].unicode());
    d[i] = b < 0 ? '?' : char(b);
  }
  return out;
}

QString fromAnsi(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = b < 0x80 ? QChar(b) : QChar(kvz_cp1251_high[b - 0x80]);
  }
  return out;
}

bool fitsAnsi(QStringView text) {
  for (QChar c : text) {
    if (byteOf(c.unicode()) < 0) return false;
  }
  return true;
}

}  // namespace mrv
