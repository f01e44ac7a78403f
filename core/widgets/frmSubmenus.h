// The hidden window that holds the browser panes' pop-up menu: one instance for the program,
// made on first use. A click on an item goes to the document window that popped the menu up.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class IDocumentForm;
class QAction;
class QMenu;
class WBCustomizer;

class frmSubmenus : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kItems = 8;

  static frmSubmenus& instance();

  // The document window that receives the next item click, or null (also once it is gone).
  IDocumentForm* DocumentForm() const;
  void setDocumentForm(IDocumentForm* form);

  QMenu* mnuHTML() const { return m_mnuHTML; }
  QAction* mnuHTMLelem(int index) const { return m_items[index]; }
  void mnuHTMLelem_Click(qint16 index);

  // Makes the form the receiver, sets the items for its document and pops the menu up there.
  void showHTMLMenu(IDocumentForm* form, const QPoint& globalPos);
  // The browser's own context menu gives way to this one, popped up at the mouse.
  static void attach(WBCustomizer* customizer, IDocumentForm* form);

 private:
  frmSubmenus();

  QMenu* m_mnuHTML;
  QAction* m_items[kItems];
  IDocumentForm* m_form = nullptr;
  QPointer<QWidget> m_formWindow;
};
