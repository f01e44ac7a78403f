// The text-only page of the document a window shows, for saving and for the word processor.
#pragma once

#include <QString>

class cDBMul;

class cTextOnlyPage {
 public:
  // Renders the document of the window tag ("V" + version id or "D" + document id) of type sType
  // in the renderers' text-only form; "" when the tag holds no id or nothing can be shown.
  static QString render(cDBMul& db, const QString& tag, const QString& sType);
};
