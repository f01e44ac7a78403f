// A result cell and its variant view.
#include "cDBItem.h"

QVariant cDBItem::Value() const { return m_value.isNull() ? QVariant() : QVariant(m_value); }

void cDBItem::setValue(const QVariant& value) {
  m_value = value.isValid() ? value.toString() : QString();
}
