// One row of a query result: its cells. A copy shares the cells until one side changes them.
#pragma once

#include "Items.h"

class cDBRow {
 public:
  cDBRow() = default;
  explicit cDBRow(::Items cells) : m_items(std::move(cells)) {}

  ::Items& Items() { return m_items; }
  const ::Items& Items() const { return m_items; }
  void setItems(::Items cells) { m_items = std::move(cells); }

 private:
  ::Items m_items;
};
