// The texts behind result cells, shared by every cell that reads them: a whole result's
// windows-1251 bytes as the bridge library made them, or one text set by code.
#pragma once

#include <QString>
#include <atomic>

struct kvz_byte_array;

class cResultText {
 public:
  using FreeFn = void (*)(kvz_byte_array*);

  // Takes over the library's array (freed with `freeFn` once the last reference is gone), whose
  // text the cells read. Starts with `refs` references.
  static cResultText* adopt(kvz_byte_array* array, FreeFn freeFn, qint64 refs);
  // One text of its own, with one reference.
  static cResultText* own(QString text);

  void ref() { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void deref(qint64 n = 1) {
    if (m_refs.fetch_sub(n, std::memory_order_acq_rel) == n) delete this;
  }

  // The text at `offset` of `length` characters (a text of its own ignores both).
  QString text(quint32 offset, qint32 length) const;
  // The same as bytes, unconverted (a text of its own as windows-1251).
  QByteArray bytes(quint32 offset, qint32 length) const;

 private:
  cResultText() = default;
  ~cResultText();

  std::atomic<qint64> m_refs{0};
  const unsigned char* m_bytes = nullptr;
  kvz_byte_array* m_array = nullptr;
  FreeFn m_free = nullptr;
  QString m_own;
};
