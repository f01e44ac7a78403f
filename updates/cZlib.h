// zlib bound at run time from libz.so.1: raw inflate in steps and CRC-32. The reader works without
// the library being linked and reports its absence as its own error.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class cZlib {
 public:
  // The library's version text, "" when libz.so.1 or one of its functions cannot be bound.
  static QString version();
  static bool available() { return !version().isEmpty(); }
  static uint32_t crc32(uint32_t crc, const char* data, qint64 size);
  // Binds another library file in place of libz.so.1 ("" restores it), so tests can go without.
  static void setLibraryForTesting(const QByteArray& name);

  // One raw-deflate stream, inflated in pieces.
  class Inflater {
   public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ok() const { return m_ok; }
    // Feeds `in` and fills `out` from `outOffset`; answers the bytes written there and sets
    // `inUsed`. `finished` becomes true at the stream's end, `failed` on corrupt data.
    qint64 inflate(const char* in, qint64 inSize, qint64& inUsed, char* out, qint64 outSize,
                   bool& finished, bool& failed);

   private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_ok = false;
  };
};
