// One column of a query result: the name the engine gave it.
#pragma once

#include <QString>

class cDBColumn {
 public:
  cDBColumn() = default;
  explicit cDBColumn(QString name) : m_name(std::move(name)) {}

  const QString& ColumnName() const { return m_name; }
  void setColumnName(const QString& name) { m_name = name; }

 private:
  QString m_name;
};
