// The cells of one row.
#include "Items.h"

cDBItem& Items::Add(const QVariant& Value, const QString& sKey) {
  cDBItem item;
  item.setValue(Value);
  return append(std::move(item), sKey);
}

// Cells behind the removed one move down one position; a bad position raises AppError first.
void Items::Remove(int position) { removeAt(checked(position)); }

void Items::Remove(const QString& key) { removeAt(located(key)); }
