// What the browser pane's pop-up menu needs of the document window: its type and the handler
// of the menu's items. The document window implements it.
#pragma once

#include <QString>

class QWidget;

class IDocumentForm {
 public:
  virtual ~IDocumentForm() = default;
  // Runs the action of the item (0 copy ... 7 watch the document) and clears
  // frmSubmenus::DocumentForm.
  virtual void HTMLMenu_Click(qint16& Index) = 0;
  // The document's type: "1" for an act.
  virtual QString documentType() const = 0;
  // The title shown in its caption.
  virtual QString documentTitle() const { return QString(); }
  // The window itself, which the menu pops up over.
  virtual QWidget* documentWindow() = 0;
};
