// The one table between Qt keys and Windows virtual-key numbers.
#include "VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

struct KeyPair {
  int qt;
  int vk;
};

// Letters and digits share their ASCII codes in both worlds; they are added by range below.
constexpr KeyPair kTable[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},  {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},  {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
};

constexpr int kFirstF = 112;  // F1; F12 is 123
constexpr int kFKeys = 12;

// X keycodes (evdev + 8) of the letter keys, in QWERTY order of the physical rows.
constexpr struct {
  int firstCode;
  const char* letters;
} kLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

int letterFromScanCode(quint32 scanCode) {
  for (const auto& row : kLetterRows) {
    const int i = int(scanCode) - row.firstCode;
    if (i >= 0 && i < int(qstrlen(row.letters))) return row.letters[i];
  }
  return 0;
}

}  // namespace

int VirtualKeys::fromQtKey(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFKeys) return kFirstF + (qtKey - Qt::Key_F1);
  for (const auto& p : kTable)
    if (p.qt == qtKey) return p.vk;
  return 0;
}

int VirtualKeys::toQtKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey;
  if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
  if (virtualKey >= kFirstF && virtualKey < kFirstF + kFKeys)
    return Qt::Key_F1 + (virtualKey - kFirstF);
  for (const auto& p : kTable)
    if (p.vk == virtualKey) return p.qt;  // the first pair wins: Return, Tab
  return 0;
}

int VirtualKeys::fromKeyEvent(const QKeyEvent* event) {
  if (!event) return 0;
  if (const int vk = fromQtKey(event->key())) return vk;
  // Windows numbers letter keys by position on non-Latin layouts; do the same for Cyrillic.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
    return letterFromScanCode(event->nativeScanCode());
  return 0;
}

int VirtualKeys::modifierCode(Qt::KeyboardModifiers modifiers) {
  modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (modifiers == Qt::NoModifier) return kNone;
  if (modifiers == Qt::ShiftModifier) return kShift;
  if (modifiers == Qt::ControlModifier) return kControl;
  if (modifiers == Qt::AltModifier) return kAlt;
  return -1;
}

Qt::KeyboardModifiers VirtualKeys::modifiersFromCode(int code) {
  switch (code) {
    case kShift:
      return Qt::ShiftModifier;
    case kControl:
      return Qt::ControlModifier;
    case kAlt:
      return Qt::AltModifier;
    default:
      return Qt::NoModifier;
  }
}

int VirtualKeys::extendedCode(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers & Qt::ShiftModifier) code |= kExtShift;
  if (modifiers & Qt::ControlModifier) code |= kExtControl;
  if (modifiers & Qt::AltModifier) code |= kExtAlt;
  return code;
}
