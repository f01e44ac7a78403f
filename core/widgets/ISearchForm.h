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
  // The window really closes when asked, instead of hiding (the program is ending).
  virtual void setGoClose(bool /*on*/) {}
  // The word the find-in-page window starts from.
  virtual void setKeyword(const QString& /*word*/) {}
  virtual QString searchKeyword() const { return QString(); }
  // The query box's cursor goes after its text, so a key typed elsewhere lands at the end.
  virtual void moveCursorToEnd() {}
};

// The search window, loaded through the main window when it is not open yet; null when the
// program has none.
ISearchForm* gSearchForm();

// The search window when it is open, without making one; null otherwise.
ISearchForm* openSearchForm();
