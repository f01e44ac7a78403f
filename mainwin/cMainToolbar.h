// The main window's toolbar: its buttons in order (key, tooltip, separators) and the image list
// with a picture under each key and a greyed "Gray" picture for the switchable ones.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

struct ToolbarButtonDef {
  QString key;  // empty for a separator
  QString tooltip;
};

class cMainToolbar {
 public:
  // Seventeen buttons and six separators, the last item a separator.
  static const QList<ToolbarButtonDef>& buttons();
  // The eight buttons whose picture shows their availability.
  static const QStringList& switchable();
  // ImageList1: every key of the design, pictures from the icon theme built in, else drawn.
  static const QHash<QString, QIcon>& imageList();
  static QIcon picture(const QString& key);
};
