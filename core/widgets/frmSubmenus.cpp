// The browser panes' pop-up menu (see frmSubmenus.h).
#include "frmSubmenus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "IDocumentForm.h"
#include "WBCustomizer.h"
#include "WebBrowser.h"
#include "modCommon.h"

namespace {

// Builds one menu of eight items and routes a chosen item to the document form that opened it.
// attach answers a browser's context-menu signal, showHTMLMenu records the form, sets the enabled
// states and pops the menu up, and a later trigger reaches HTMLMenu_Click. The position of a
// caption in this array is the index the form receives, so the order here must match what the
// forms expect.
const char16_t* const kCaptions[frmSubmenus::kItems] = {u"Копирай",
                                                        u"Запиши като...",
                                                        u"Форматиране на страница",
                                                        u"Предпечатен изглед",
                                                        u"Печат",
                                                        u"Въведи случай",
                                                        u"Бележки",
                                                        u"Наблюдавай документ"};
constexpr int kPageSetupItem = 2;
constexpr int kWatchItem = 7;

}  // namespace

frmSubmenus& frmSubmenus::instance() {
  static QPointer<frmSubmenus> one;
  // The guarded pointer turns null if the window is destroyed, and the next call then builds a new
  // one.
  if (!one) one = new frmSubmenus;
  return *one;
}

frmSubmenus::frmSubmenus() {
  setObjectName(QStringLiteral("frmSubmenus"));
  setWindowTitle(QStringLiteral("Form1"));
  m_mnuHTML = new QMenu(QStringLiteral("HTML"), this);
  m_mnuHTML->setObjectName(QStringLiteral("mnuHTML"));
  for (int i = 0; i < kItems; ++i) {
    m_items[i] = m_mnuHTML->addAction(QString::fromUtf16(kCaptions[i]));
    m_items[i]->setObjectName(QStringLiteral("mnuHTMLelem(%1)").arg(i));
    connect(m_items[i], &QAction::triggered, this, [this, i] { mnuHTMLelem_Click(qint16(i)); });
  }
  // Hidden, not left out, so that the items after it keep their indices.
  m_items[kPageSetupItem]->setVisible(false);
}

// popup returns at once, so the form can close before the click. Qt clears m_formWindow then but
// not m_form, which is why m_form is read only through this check.
IDocumentForm* frmSubmenus::DocumentForm() const { return m_formWindow ? m_form : nullptr; }

void frmSubmenus::setDocumentForm(IDocumentForm* form) {
  m_form = form;
  m_formWindow = form ? form->documentWindow() : nullptr;
}

void frmSubmenus::mnuHTMLelem_Click(qint16 index) {
  IDocumentForm* form = DocumentForm();
  if (!form) return;
  form->HTMLMenu_Click(index);
}

void frmSubmenus::showHTMLMenu(IDocumentForm* form, const QPoint& globalPos) {
  setDocumentForm(form);
  m_items[5]->setEnabled(true);
  m_items[6]->setEnabled(true);
  // The watch item is offered for type 1 alone; a null form disables it too.
  m_items[kWatchItem]->setEnabled(form && toDouble(form->documentType()) == 1);
  m_mnuHTML->popup(globalPos);
}

void frmSubmenus::attach(WBCustomizer* customizer, IDocumentForm* form) {
  if (!customizer || !form) return;
  QPointer<QWidget> window = form->documentWindow();
  // The customizer is also the context object, so the connection ends with it. It has to be direct
  // because bCancel is a reference that must be set before the signal returns. If the form's
  // window is gone, the browser's menu is still cancelled and none is shown.
  connect(
      customizer, &WBCustomizer::OnContextMenu, customizer,
      [form, window](bool& bCancel) {
        bCancel = true;
        if (window) instance().showHTMLMenu(form, QCursor::pos());
      },
      Qt::DirectConnection);
}
