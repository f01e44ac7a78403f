// What other windows use of the personal folders window: making a case of documents. The
// folders window implements it; the main window and the search results reach it by type name.
#pragma once

#include <QString>

class IPersonalFolderForm {
 public:
  virtual ~IPersonalFolderForm() = default;
  // A new folder under the root holding the documents of sTags (",V12,D34,": "V" an act
  // version, another letter a document) or, for "", every open document window.
  virtual void AddCase(const QString& sTags) = 0;
};
