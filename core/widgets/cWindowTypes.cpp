// The makers by type name (see cWindowTypes.h).
#include "cWindowTypes.h"

#include <QHash>
#include <QWidget>

namespace {
// One map from type name to maker function serves every call here; it is built on first use, so
// registrations made during static initialisation find it ready. create() looks the name up and
// runs its maker.
QHash<QString, cWindowTypes::Maker>& makers() {
  static QHash<QString, cWindowTypes::Maker> m;
  return m;
}
}  // namespace

void cWindowTypes::add(const QString& typeName, Maker maker) {
  makers().insert(typeName, std::move(maker));
}

void cWindowTypes::remove(const QString& typeName) { makers().remove(typeName); }

bool cWindowTypes::has(const QString& typeName) { return makers().contains(typeName); }

QStringList cWindowTypes::names() {
  QStringList out = makers().keys();
  out.sort();
  return out;
}

QWidget* cWindowTypes::create(const QString& typeName) {
  const auto it = makers().constFind(typeName);
  // Calling an empty function would throw, so a name registered with one counts as having no
  // maker.
  if (it == makers().constEnd() || !*it) return nullptr;
  return (*it)();
}
