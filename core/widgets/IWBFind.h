// What showLocalFind needs of the find-in-page window: the window implements it.
#pragma once

#include <QString>

class QObject;
class QWidget;

class IWBFind {
 public:
  virtual ~IWBFind() = default;
  // Prepares the search on the document and shows the window modal; returns when it closes.
  virtual void ShowMe(QObject* document, QWidget* hParent, const QString& sKeyword) = 0;
};
