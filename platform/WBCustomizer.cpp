// The browser customizer on an event filter of the browser and its viewport.
#include "WBCustomizer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "VirtualKeys.h"
#include "WebBrowser.h"

namespace {

// The first matching type decides, so a combo box gives its current choice and a window of no
// listed type its title. Other widgets give an empty string.
QString controlText(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return w->isWindow() ? w->windowTitle() : QString();
}

}  // namespace

WBCustomizer::WBCustomizer(QObject* parent) : QObject(parent) {}

WBCustomizer::~WBCustomizer() { detach(); }

void WBCustomizer::setHostBrowser(WebBrowser* browser) {
  // Setting the same browser again changes nothing, so the connection below is not made twice and
  // dialogs are not reported twice.
  if (browser == m_browser) return;
  detach();
  m_browser = browser;
  if (!browser) return;
  m_viewport = browser->viewport();
  browser->installEventFilter(this);
  m_viewport->installEventFilter(this);
  connect(browser, &WebBrowser::dialogOpening, this, &WBCustomizer::enumDialogControls);
}

// Leaves both pointers null, so a repeated call returns at once. A browser already destroyed has
// cleared its QPointer and needs no undoing.
void WBCustomizer::detach() {
  if (!m_browser) return;
  m_browser->removeEventFilter(this);
  if (m_viewport) m_viewport->removeEventFilter(this);
  disconnect(m_browser, nullptr, this, nullptr);
  m_browser = nullptr;
  m_viewport = nullptr;
}

// A key moves from one set to the other and is never in both. A key never passed here is in
// neither and gets the filter's default treatment.
void WBCustomizer::SetAccelerator(int keyCode, int modifierCode, bool enabled) {
  const int k = key(keyCode, modifierCode);
  if (enabled) {
    m_disabled.remove(k);
    m_enabled.insert(k);
  } else {
    m_enabled.remove(k);
    m_disabled.insert(k);
  }
}

void WBCustomizer::ShowPageSetup() { emit PageSetupRequested(); }

QWidget* WBCustomizer::HostWindow() const { return m_browser ? m_browser->window() : nullptr; }

void WBCustomizer::enumDialogControls(QWidget* dialog) {
  if (!dialog) return;
  QPointer<QWidget> guard(dialog);
  // Handlers of the signal may delete the dialog or a control, so the list holds QPointers and the
  // loop checks both before each emit.
  QList<QPointer<QWidget>> controls{dialog};
  for (QWidget* w : dialog->findChildren<QWidget*>()) controls << w;
  for (const QPointer<QWidget>& w : controls) {
    if (!guard) return;
    if (w)
      emit EnumDlgWindows(dialog, QString::fromLatin1(w->metaObject()->className()), w,
                          controlText(w));
  }
}

bool WBCustomizer::eventFilter(QObject* watched, QEvent* event) {
  // Keys and menus first: the other events also come while the browser is being destroyed,
  // when it is no browser to ask any more.
  const QEvent::Type t = event->type();
  const bool ours =
      t == QEvent::ShortcutOverride || t == QEvent::KeyPress || t == QEvent::ContextMenu;
  if (!ours || !m_browser || (watched != m_browser && watched != m_viewport))
    return QObject::eventFilter(watched, event);

  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      const int vk = VirtualKeys::fromKeyEvent(ke);
      if (vk == 0 || vk == VirtualKeys::kShift || vk == VirtualKeys::kControl ||
          vk == VirtualKeys::kAlt)
        return false;
      const Qt::KeyboardModifiers mods = ke->modifiers();
      const int code = VirtualKeys::modifierCode(mods);
      // Ctrl+F gives 70 << 8 | 17 = 17937. A combination has code -1, stored as 255, so
      // Ctrl+Shift+F gives 18175 and an entry for Ctrl+F doesn't touch it.
      const int k = key(vk, code);
      if (m_disabled.contains(k)) {
        // Claim the key so no shortcut of the window fires, then drop it.
        event->accept();
        return true;
      }
      const bool isFunctionKey = vk >= 112 && vk <= 123;
      const bool accelerator = isFunctionKey || (mods & (Qt::ControlModifier | Qt::AltModifier)) ||
                               m_enabled.contains(k);
      if (!accelerator) return false;
      // Accepting the override makes Qt deliver the key as a KeyPress instead of firing a
      // shortcut. The signal waits for that KeyPress, so one press isn't reported twice.
      if (event->type() == QEvent::ShortcutOverride) {
        if (m_enabled.contains(k)) event->accept();
        return false;
      }
      // A handler may delete this customizer; the guard then yields false without touching
      // members. Ctrl+Shift+F is reported as 70 with 16 | 8 = 24.
      QPointer<WBCustomizer> self(this);
      bool cancel = false;
      emit OnAcceleratorDown(vk, VirtualKeys::extendedCode(mods), cancel);
      return self && cancel;
    }
    case QEvent::ContextMenu: {
      // With menus off the event is swallowed here and no signal is raised.
      if (!m_contextMenusOn) return true;
      QPointer<WBCustomizer> self(this);
      bool cancel = false;
      emit OnContextMenu(cancel);
      // Unlike for keys, the event also stops here when a handler deleted the customizer.
      return !self || cancel;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}
