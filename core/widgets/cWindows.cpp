// Kept as a list of guarded pointers: a window removes itself simply by being destroyed.
#include "cWindows.h"

namespace {

// Keeps one list of guarded pointers, in order of registration, shared by the whole program.
// Destroying a window nulls its entry, and the nulls are dropped before the list is read or
// extended. Searches work on a plain copy of it, while the tag and the unloaded mark live as
// properties on the window itself.
QList<QPointer<QWidget>>& registry() {
  static QList<QPointer<QWidget>> windows;
  return windows;
}

// Null guarded pointers compare equal, so one null value removes every dead entry.
void prune() { registry().removeAll(QPointer<QWidget>()); }

}  // namespace

void cWindows::add(QWidget* window) {
  prune();
  if (window && !registry().contains(window)) registry().append(window);
}

QList<QWidget*> cWindows::all() {
  prune();
  QList<QWidget*> out;
  out.reserve(registry().size());
  for (const auto& w : registry()) out.append(w.data());
  return out;
}

QList<QWidget*> cWindows::findAll(const QString& typeName, const QString& tag) {
  QList<QWidget*> out;
  for (QWidget* w : all()) {
    // The class name must match exactly: a subclass is not found under its base's name.
    if (QString::fromLatin1(w->metaObject()->className()) != typeName) continue;
    // A null tag means any window; an empty but non-null one is still compared and picks only
    // untagged windows.
    if (!tag.isNull() && cWindows::tag(w) != tag) continue;
    out.append(w);
  }
  return out;
}

QWidget* cWindows::find(const QString& typeName, const QString& tag) {
  const QList<QWidget*> found = findAll(typeName, tag);
  return found.isEmpty() ? nullptr : found.first();
}

QString cWindows::tag(const QWidget* window) {
  return window ? window->property("Tag").toString() : QString();
}

void cWindows::setTag(QWidget* window, const QString& tag) {
  if (window) window->setProperty("Tag", tag);
}

void cWindows::setUnloaded(QWidget* window) {
  if (window) window->setProperty("mrvUnloaded", true);
}

bool cWindows::isUnloaded(const QWidget* window) {
  return window && window->property("mrvUnloaded").toBool();
}
