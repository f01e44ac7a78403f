// The ordered keyed collections under every result: positions, case-insensitive keys, errors,
// the shared key index of result rows and its copy-on-write.
#include <gtest/gtest.h>

#include <memory>

#include "AppError.h"
#include "Columns.h"
#include "Items.h"
#include "Rows.h"

namespace {

// Checks the 1-based collections that hold result rows and cells: access by position or by
// case-insensitive key, refusal of keys in use, removal and copying. cells() makes small Items
// from texts and keys; a null text becomes a NULL cell, and texts beyond the last key are added
// without one. Rows hold Items, so a change through the nested calls reaches the stored cell,
// while copies and rows sharing a key index must part as soon as one is written to.
Items cells(std::initializer_list<const char*> texts, std::initializer_list<const char*> keys) {
  Items items;
  auto k = keys.begin();
  for (const char* t : texts)
    items.Add(t ? QVariant(QString::fromUtf8(t)) : QVariant(),
              k != keys.end() ? QString::fromUtf8(*k++) : QString());
  return items;
}

}  // namespace

TEST(Collection, PositionsAndKeys) {
  Items items = cells({"1", "Закон", nullptr}, {"id", "Заглавие", "бел"});
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Item(2).text(), "Закон");
  // Addresses are compared, not texts: each spelling must lead to the stored element itself and
  // not to a copy.
  for (const char* key : {"Заглавие", "заглавие", "ЗАГЛАВИЕ"})
    EXPECT_EQ(&items.Item(QString::fromUtf8(key)), &items.Item(2)) << key;
  EXPECT_EQ(&items.Item("ID"), &items.Item(1));
  EXPECT_TRUE(items.Item("бел").isNull());

  // With three elements the valid positions are 1 to 3, so both neighbours of the range and a
  // negative number throw.
  for (int bad : {0, 4, -1}) EXPECT_THROW(items.Item(bad), AppError) << bad;
  EXPECT_THROW(items.Item("няма"), AppError);
  EXPECT_THROW(items.Add("x", "Id"), AppError);
  EXPECT_EQ(items.Count(), 3);  // a refused key adds nothing
}

TEST(Collection, KeyInUseThrowsAndChangesNothing) {
  Columns cols;
  cols.Add("a", "tt");
  EXPECT_THROW(cols.Add("b", "TT"), AppError);
  EXPECT_EQ(cols.Count(), 1);
  cols.Add("c");  // elements without keys may repeat freely
  cols.Add("c");
  EXPECT_EQ(cols.Count(), 3);
}

TEST(Collection, NullAndEmptyTextDiffer) {
  Items items;
  items.Add(QVariant());
  items.Add(QString(""));
  EXPECT_TRUE(items.Item(1).isNull());
  EXPECT_FALSE(items.Item(1).Value().isValid());
  EXPECT_EQ(items.Item(1).text(), "");  // compared with "" a NULL is the empty text
  EXPECT_EQ(items.Item(1).Value().toInt(), 0);
  EXPECT_FALSE(items.Item(2).isNull());
  EXPECT_EQ(items.Item(2).Value().toString().size(), 0);
  EXPECT_TRUE(items.Item(2).Value().isValid());
}

TEST(Collection, RemoveShiftsPositionsAndKeys) {
  Items items = cells({"a", "b", "c"}, {"k1", "k2", "k3"});
  // Removing "a" moves "c" from position 3 to 2, and its key has to move along. The next removal,
  // by position, takes "b" and must drop its key k2 too.
  items.Remove("K1");
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Item("k3").text(), "c");
  EXPECT_EQ(&items.Item("k3"), &items.Item(2));
  items.Remove(1);
  EXPECT_EQ(items.Item(1).text(), "c");
  EXPECT_THROW(items.Item("k2"), AppError);
  EXPECT_THROW(items.Remove(5), AppError);
  EXPECT_NO_THROW(items.Add("d", "k1"));  // a removed key is free again
}

TEST(Collection, ManyKeysUseTheHash) {
  Rows rows;
  // The keys run from Док0 to Док4999, so дОк999 clashes with an existing one and док5000 is not
  // found.
  for (int i = 0; i < 5000; ++i) {
    Items one;
    one.Add(QString::number(i));
    rows.Add(one, QStringLiteral("Док%1").arg(i));
  }
  EXPECT_EQ(rows.Item("док4321").Items().Item(1).text(), "4321");
  EXPECT_EQ(rows.Item("ДОК17").Items().Item(1).text(), "17");
  EXPECT_THROW(rows.Add(Items(), "дОк999"), AppError);
  EXPECT_THROW(rows.Item("док5000"), AppError);
}

TEST(Collection, SharedIndexDetachesWhenOneRowAddsAKey) {
  auto index = std::make_shared<cKeyIndex>();
  // Index positions count from 0 while Item() counts from 1, so "id" names Item(1) and "tt" names
  // Item(2).
  index->setKey(0, "id");
  index->setKey(1, "tt");
  Items a({cDBItem("1"), cDBItem("x")}, index);
  Items b({cDBItem("2"), cDBItem("y")}, index);
  // Both rows hold the same index object here. Row a needs its own copy before it takes the new
  // key, or b would find a key for a cell it does not have.
  a.Add("extra", "бел");
  EXPECT_EQ(a.Item("бел").text(), "extra");
  EXPECT_THROW(b.Item("бел"), AppError);  // b keeps the shared keys unchanged
  EXPECT_EQ(b.Item("TT").text(), "y");
  // The copy made for a still holds the shared keys, so "id" remains in use.
  EXPECT_THROW(a.Add("again", "ID"), AppError);
}

TEST(Collection, ItemChangesInPlaceAndCopiesStayApart) {
  Rows rows;
  rows.Add(cells({"1", "стар"}, {"id", "tx"}));
  // The copy is taken before the change, so a write through rows must leave its cells as they
  // were.
  Rows kept = rows;
  rows.Item(1).Items().Item("tx").setValue(QString("нов"));
  EXPECT_EQ(rows.Item(1).Items().Item("TX").text(), "нов");
  EXPECT_EQ(kept.Item(1).Items().Item("tx").text(), "стар");

  rows.Item(1).Items().Item(2).setValue(QVariant());
  EXPECT_TRUE(rows.Item(1).Items().Item(2).isNull());

  QStringList walked;
  for (const cDBItem& c : kept.Item(1).Items()) walked << c.text();
  EXPECT_EQ(walked, QStringList({"1", "стар"}));
}
