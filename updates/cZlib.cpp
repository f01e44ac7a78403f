// The run-time binding to libz.so.1 (see cZlib.h). Only the few calls the reader needs are bound;
// the stream structure is declared here as zlib lays it out on this platform.
#include "cZlib.h"

#include <dlfcn.h>

#include <climits>
#include <cstring>

namespace {

// zlib's z_stream for LP64 Linux (zconf: uInt 32 bits, uLong 64 bits).
struct ZStream {
  const unsigned char* next_in;
  unsigned int avail_in;
  unsigned long total_in;
  unsigned char* next_out;
  unsigned int avail_out;
  unsigned long total_out;
  const char* msg;
  void* state;
  void* zalloc;
  void* zfree;
  void* opaque;
  int data_type;
  unsigned long adler;
  unsigned long reserved;
};

constexpr int kZOk = 0;
constexpr int kZStreamEnd = 1;
constexpr int kZBufError = -5;
constexpr int kZNoFlush = 0;

// After the first api() call the function pointers are either all bound or all null, so callers
// test just the one they are about to use and may then rely on the others. A failed attempt counts
// as tried too, so a missing library is not searched for again on every call.
struct Api {
  bool tried = false;
  const char* (*zlibVersion)() = nullptr;
  int (*inflateInit2_)(ZStream*, int, const char*, int) = nullptr;
  int (*inflate)(ZStream*, int) = nullptr;
  int (*inflateEnd)(ZStream*) = nullptr;
  unsigned long (*crc32)(unsigned long, const unsigned char*, unsigned int) = nullptr;
};

template <typename F>
void bind(void* lib, F& slot, const char* name) {
  slot = reinterpret_cast<F>(::dlsym(lib, name));
}

QByteArray& libraryName() {
  static QByteArray name = "libz.so.1";
  return name;
}

Api& apiSlot() {
  static Api a;
  return a;
}

const Api& api() {
  Api& a = apiSlot();
  if (a.tried) return a;
  a.tried = true;
  void* lib = ::dlopen(libraryName().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return a;
  bind(lib, a.zlibVersion, "zlibVersion");
  bind(lib, a.inflateInit2_, "inflateInit2_");
  bind(lib, a.inflate, "inflate");
  bind(lib, a.inflateEnd, "inflateEnd");
  bind(lib, a.crc32, "crc32");
  // A library lacking even one function is treated as absent. The reset drops the pointers that
  // did bind but keeps `tried` set.
  if (!a.zlibVersion || !a.inflateInit2_ || !a.inflate || !a.inflateEnd || !a.crc32) a = Api{true};
  return a;
}

}  // namespace

void cZlib::setLibraryForTesting(const QByteArray& name) {
  libraryName() = name.isEmpty() ? QByteArray("libz.so.1") : name;
  // Clearing the table also clears `tried`, so the next api() call opens the new name. No Inflater
  // may live across this call, because its destructor fetches inflateEnd through api() again.
  apiSlot() = Api{};
}

QString cZlib::version() {
  const Api& a = api();
  if (!a.zlibVersion) return QString();
  const char* v = a.zlibVersion();
  return v ? QString::fromLatin1(v) : QString();
}

// Continues a running checksum: start with 0 and pass each result back in for the next piece. A
// size of 0 returns `crc` unchanged, and without the library the answer is 0.
uint32_t cZlib::crc32(uint32_t crc, const char* data, qint64 size) {
  const Api& a = api();
  if (!a.crc32) return 0;
  unsigned long c = crc;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  while (size > 0) {
    // zlib takes a 32-bit length, so longer data goes in steps: 3,000,000,000 bytes are passed as
    // 2,147,483,647 and then 852,516,353.
    const unsigned int step = size > INT_MAX ? unsigned(INT_MAX) : unsigned(size);
    c = a.crc32(c, p, step);
    p += step;
    size -= step;
  }
  return uint32_t(c);
}

struct cZlib::Inflater::State {
  ZStream z;
};

cZlib::Inflater::Inflater() : m_state(std::make_unique<State>()) {
  // Null zalloc and zfree make zlib use its own allocator, and they must be in place before
  // inflateInit2_ reads them.
  std::memset(&m_state->z, 0, sizeof m_state->z);
  const Api& a = api();
  // Window bits -15: raw deflate data, as zip entries hold it.
  m_ok = a.inflateInit2_ &&
         a.inflateInit2_(&m_state->z, -15, a.zlibVersion(), int(sizeof(ZStream))) == kZOk;
}

cZlib::Inflater::~Inflater() {
  // Only a stream that inflateInit2_ accepted has state to release.
  if (m_ok) api().inflateEnd(&m_state->z);
}

qint64 cZlib::Inflater::inflate(const char* in, qint64 inSize, qint64& inUsed, char* out,
                                qint64 outSize, bool& finished, bool& failed) {
  finished = false;
  failed = false;
  inUsed = 0;
  if (!m_ok) {
    failed = true;
    return 0;
  }
  ZStream& z = m_state->z;
  z.next_in = reinterpret_cast<const unsigned char*>(in);
  z.avail_in = unsigned(qMin<qint64>(inSize, INT_MAX));
  z.next_out = reinterpret_cast<unsigned char*>(out);
  z.avail_out = unsigned(qMin<qint64>(outSize, INT_MAX));
  const unsigned int inBefore = z.avail_in;
  const unsigned int outBefore = z.avail_out;
  const int rc = api().inflate(&z, kZNoFlush);
  // zlib counts avail_in down as it reads: 1000 before and 200 after means 800 bytes used. The
  // returned output size is worked out in the same way.
  inUsed = qint64(inBefore - z.avail_in);
  // kZBufError only says that nothing could move with the given buffers, so it is not a failure.
  // The caller sees zero bytes used and written and decides whether more input can come.
  if (rc == kZStreamEnd)
    finished = true;
  else if (rc != kZOk && rc != kZBufError)
    failed = true;
  return qint64(outBefore - z.avail_out);
}
