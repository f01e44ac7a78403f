// The one table between Qt keys and the Windows virtual-key numbers that the key handlers of the
// windows compare (70 for F, 116 for F5, 17 for Ctrl ...), in both directions.
#pragma once

#include <Qt>

class QKeyEvent;

class VirtualKeys {
 public:
  // Modifier codes as the handlers pass them: none, Shift, Ctrl, Alt.
  static constexpr int kNone = 0;
  static constexpr int kShift = 16;
  static constexpr int kControl = 17;
  static constexpr int kAlt = 18;

  // Bits of the extended code that accelerator events carry; Ctrl+F arrives as 70 with 16.
  static constexpr int kExtShift = 8;
  static constexpr int kExtControl = 16;
  static constexpr int kExtAlt = 32;

  // 0 when the key has no virtual-key number.
  static int fromQtKey(int qtKey);
  // 0 (Qt has no Key 0) when the number names no key of the table.
  static int toQtKey(int virtualKey);
  // The key of an event; letters typed on a non-Latin layout fall back to the physical key.
  static int fromKeyEvent(const QKeyEvent* event);

  // kNone, kShift, kControl or kAlt for none or exactly one of them; -1 for a combination.
  static int modifierCode(Qt::KeyboardModifiers modifiers);
  static Qt::KeyboardModifiers modifiersFromCode(int code);
  static int extendedCode(Qt::KeyboardModifiers modifiers);
};
