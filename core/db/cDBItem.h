// One cell of a query result: the engine's text of the value, or SQL NULL (a null QString, shown
// to callers as the empty variant). An empty text is a separate, non-null value.
#pragma once

#include <QString>
#include <QVariant>

class cDBItem {
 public:
  cDBItem() = default;
  explicit cDBItem(QString text) : m_value(std::move(text)) {}

  // Invalid for NULL, else the text.
  QVariant Value() const;
  // An invalid variant stores NULL; anything else is stored as its text.
  void setValue(const QVariant& value);

  // NULL reads as the empty text here, as callers compare cells with "" without testing for NULL.
  const QString& text() const { return m_value; }
  bool isNull() const { return m_value.isNull(); }

 private:
  QString m_value;
};
