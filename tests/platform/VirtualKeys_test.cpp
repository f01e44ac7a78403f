// The key table: the numbers the handlers compare, both directions, and the modifier codes.
#include "VirtualKeys.h"

#include <gtest/gtest.h>

// Checks the table between Qt key codes and Windows key numbers, and the codes made from
// modifiers. The first test sends each listed pair through both directions, so a pair known one
// way only fails it; the keys tried without a number must give 0. The second test covers the
// functions that turn modifiers into codes or back, and shares no state with the first.
TEST(VirtualKeys, MapsQtKeysToWindowsNumbersAndBack) {
  struct Case {
    int qt;
    int vk;
  } cases[] = {
      {Qt::Key_A, 65},      {Qt::Key_F, 70},        {Qt::Key_N, 78},       {Qt::Key_O, 79},
      {Qt::Key_Z, 90},      {Qt::Key_0, 48},        {Qt::Key_9, 57},       {Qt::Key_F1, 112},
      {Qt::Key_F5, 116},    {Qt::Key_F12, 123},     {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
      {Qt::Key_Right, 39},  {Qt::Key_Down, 40},     {Qt::Key_Home, 36},    {Qt::Key_End, 35},
      {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_Return, 13},  {Qt::Key_Escape, 27},
      {Qt::Key_Tab, 9},     {Qt::Key_Backspace, 8}, {Qt::Key_Delete, 46},  {Qt::Key_Insert, 45},
      {Qt::Key_Space, 32},  {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}};
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeys::fromQtKey(c.qt), c.vk) << c.qt;
    EXPECT_EQ(VirtualKeys::toQtKey(c.vk), c.qt) << c.vk;
  }
  // Keypad Enter shares 13 with Return, so it stays out of the two-way list: 13 goes back to
  // Return.
  EXPECT_EQ(VirtualKeys::fromQtKey(Qt::Key_Enter), 13);
  EXPECT_EQ(VirtualKeys::fromQtKey(Qt::Key_F13), 0);
  EXPECT_EQ(VirtualKeys::fromQtKey(0x0444), 0);  // a Cyrillic letter has no number of its own
  EXPECT_EQ(VirtualKeys::toQtKey(124), 0);
}

TEST(VirtualKeys, ModifierCodes) {
  EXPECT_EQ(VirtualKeys::modifierCode(Qt::NoModifier), 0);
  EXPECT_EQ(VirtualKeys::modifierCode(Qt::ControlModifier), 17);
  EXPECT_EQ(VirtualKeys::modifierCode(Qt::ShiftModifier), 16);
  EXPECT_EQ(VirtualKeys::modifierCode(Qt::AltModifier), 18);
  EXPECT_EQ(VirtualKeys::modifierCode(Qt::KeypadModifier), 0);
  // Two modifiers together have no single code; -1 tells that apart from 0, which means no
  // modifier.
  EXPECT_EQ(VirtualKeys::modifierCode(Qt::ControlModifier | Qt::ShiftModifier), -1);
  EXPECT_EQ(VirtualKeys::modifiersFromCode(17), Qt::ControlModifier);
  EXPECT_EQ(VirtualKeys::modifiersFromCode(0), Qt::NoModifier);
  // Ctrl is 16 here but 17 in modifierCode, so the two codes can't be exchanged.
  EXPECT_EQ(VirtualKeys::extendedCode(Qt::ControlModifier), 16);
  EXPECT_EQ(VirtualKeys::extendedCode(Qt::NoModifier), 0);
}
