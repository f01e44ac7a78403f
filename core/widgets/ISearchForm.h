// What other windows use of the search window: opening a document or act version with a contents
// node chosen, and a document's title. The search window implements it.
#pragma once

#include <QString>

class ISearchForm {
 public:
  virtual ~ISearchForm() = default;
  // Brings forward or builds the document window of docid and selects the tree node tid.
  virtual void NavigateDoc(const QString& docid, const QString& tid, const QString& sType) = 0;
  virtual QString GetDocTitleByid(const QString& id) = 0;
};

// The search window, loaded through the main window when it is not open yet; null when the
// program has none.
ISearchForm* gSearchForm();
