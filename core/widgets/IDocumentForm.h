// What the browser pane's pop-up menu and the main window's commands need of the document
// window: its type, the handler of the menu's items, its notes and its act. The document window
// implements it.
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
  // Opens the notes window on the document; stand-ins without notes open nothing.
  virtual void openNotes() {}
  // The id of the act whose version verId is, 0 when there is none.
  virtual int GetDocTitidByVerid(int /*verId*/) { return 0; }
  // Its row in the history of opened documents (myId), 0 when it has none.
  virtual qint32 openedId() const { return 0; }
};
