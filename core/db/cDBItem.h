// One cell of a query result: the engine's text of the value, or SQL NULL (shown to callers as the
// empty variant). An empty text is a separate, non-null value. A cell of a result is a view into
// the result's shared text, converted only when read; copies share it and keep it alive.
#pragma once

#include <QString>
#include <QVariant>

#include "cResultText.h"

class cDBItem {
 public:
  cDBItem() = default;
  explicit cDBItem(QString text);
  // A cell of `source` that takes over one reference already counted for it.
  static cDBItem adopted(cResultText* source, quint32 offset, qint32 length);

  cDBItem(const cDBItem& other)
      : m_source(other.m_source), m_offset(other.m_offset), m_length(other.m_length) {
    if (m_source) m_source->ref();
  }
  cDBItem(cDBItem&& other) noexcept
      : m_source(other.m_source), m_offset(other.m_offset), m_length(other.m_length) {
    other.m_source = nullptr;
  }
  cDBItem& operator=(const cDBItem& other);
  cDBItem& operator=(cDBItem&& other) noexcept;
  ~cDBItem() { release(); }

  // Invalid for NULL, else the text.
  QVariant Value() const;
  // An invalid variant stores NULL; anything else is stored as its text.
  void setValue(const QVariant& value);

  // NULL reads as the empty text here, as callers compare cells with "" without testing for NULL.
  QString text() const;
  // The engine's bytes of the value, unconverted (a stored file's content); empty for NULL.
  QByteArray bytes() const;
  bool isNull() const { return !m_source; }

 private:
  void release() {
    if (m_source) m_source->deref();
    m_source = nullptr;
  }

  cResultText* m_source = nullptr;  // null for NULL
  quint32 m_offset = 0;
  qint32 m_length = 0;
};
