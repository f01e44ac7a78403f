// The main window's menus as the program's table of commands: seven menus of indexed items.
// The toolbar, the deadlines button, pop-up menus and page links call the click members with
// these indexes, so they must never shift.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

struct MenuItemDef {
  int index;
  QString caption;  // "-" is a separator
  QKeySequence shortcut;
  bool checkable = false;
};

struct MenuDef {
  QString name;  // "mnuFile", ...
  QString caption;
  QList<MenuItemDef> items;
};

class cMenuTable {
 public:
  static const QList<MenuDef>& menus();
  static const MenuDef* menu(const QString& name);
};
