// The answer of a query of either database: its rows and its columns, both always present.
#pragma once

#include "Columns.h"
#include "Rows.h"

class cRecordSet {
 public:
  cRecordSet() = default;
  cRecordSet(::Rows rows, ::Columns columns)
      : m_rows(std::move(rows)), m_columns(std::move(columns)) {}

  ::Rows& Rows() { return m_rows; }
  const ::Rows& Rows() const { return m_rows; }
  ::Columns& Columns() { return m_columns; }
  const ::Columns& Columns() const { return m_columns; }

 private:
  ::Rows m_rows;
  ::Columns m_columns;
};
