// A result cell and its variant view.
#include "cDBItem.h"

// Tests isNull, not isEmpty: QString("") makes a real empty cell, QString() makes NULL.
cDBItem::cDBItem(QString text) {
  if (!text.isNull()) m_source = cResultText::own(std::move(text));
}

// No ref() here, because the caller's counted reference passes to the cell and release() gives it
// back.
cDBItem cDBItem::adopted(cResultText* source, quint32 offset, qint32 length) {
  cDBItem item;
  item.m_source = source;
  item.m_offset = offset;
  item.m_length = length;
  return item;
}

cDBItem& cDBItem::operator=(const cDBItem& other) {
  if (this != &other) {
    if (other.m_source) other.m_source->ref();
    release();
    m_source = other.m_source;
    m_offset = other.m_offset;
    m_length = other.m_length;
  }
  return *this;
}

cDBItem& cDBItem::operator=(cDBItem&& other) noexcept {
  if (this != &other) {
    release();
    m_source = other.m_source;
    m_offset = other.m_offset;
    m_length = other.m_length;
    // Without this the moved-from cell would drop, when destroyed, the reference now held here.
    other.m_source = nullptr;
  }
  return *this;
}

QString cDBItem::text() const { return m_source ? m_source->text(m_offset, m_length) : QString(); }

QByteArray cDBItem::bytes() const {
  return m_source ? m_source->bytes(m_offset, m_length) : QByteArray();
}

QVariant cDBItem::Value() const { return m_source ? QVariant(text()) : QVariant(); }

// A valid variant holding a null QString also ends as NULL.
void cDBItem::setValue(const QVariant& value) {
  *this = cDBItem(value.isValid() ? value.toString() : QString());
}
