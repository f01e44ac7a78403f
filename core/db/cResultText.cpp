// Shared result texts, decoded from windows-1251 only when a cell is read.
#include "cResultText.h"

#include "Cp1251.h"
#include "kavuzet.h"

cResultText* cResultText::adopt(kvz_byte_array* array, FreeFn freeFn, qint64 refs) {
  auto* t = new cResultText;
  t->m_bytes = array->text;
  t->m_array = array;
  t->m_free = freeFn;
  t->m_refs.store(refs, std::memory_order_relaxed);
  return t;
}

cResultText* cResultText::own(QString text) {
  auto* t = new cResultText;
  t->m_own = std::move(text);
  t->m_refs.store(1, std::memory_order_relaxed);
  return t;
}

cResultText::~cResultText() {
  if (m_free) m_free(m_array);
}

QString cResultText::text(quint32 offset, qint32 length) const {
  if (!m_bytes) return m_own;
  // The empty text is not NULL: it must stay a non-null QString.
  if (length <= 0) return QStringLiteral("");
  return mrv::fromAnsi(
      QByteArrayView(reinterpret_cast<const char*>(m_bytes) + offset, qsizetype(length)));
}

QByteArray cResultText::bytes(quint32 offset, qint32 length) const {
  if (!m_bytes) return mrv::toAnsi(m_own);
  if (length <= 0) return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(m_bytes) + offset, qsizetype(length));
}
