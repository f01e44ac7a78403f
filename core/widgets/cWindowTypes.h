// The makers of the windows that the main window opens by type name. A subsystem registers its
// windows here at program start, so the menus reach windows whose libraries come later, and
// tests can put stand-ins in their place.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class cWindowTypes {
 public:
  using Maker = std::function<QWidget*()>;

  static void add(const QString& typeName, Maker maker);
  static void remove(const QString& typeName);
  static bool has(const QString& typeName);
  // The registered type names, sorted.
  static QStringList names();
  // A new window of the type, or null when no maker is registered.
  static QWidget* create(const QString& typeName);
};
