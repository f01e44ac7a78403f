// Typed characters to the search window (see cTypedKey.h).
#include "cTypedKey.h"

#include <QKeyEvent>

#include "IInfoForm.h"

// Hands the first character of a key's text to getSearch, masked to 15 bits so that it fits a
// positive qint16; control characters and Ctrl or Alt combinations are refused.
bool cTypedKey::handOn(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) return false;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (IInfoForm* info = gInfoForm()) info->getSearch(qint16(text.at(0).unicode() & 0x7fff));
  return true;
}
