// The system helpers that need widgets (see modWindowSystem.h).
#include "modWindowSystem.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include "modMessage.h"
#include "modSystem.h"

namespace {

// Reads and writes a widget's text through whichever property carries it, finds the control that
// should get the keys and unloads windows together with their frames. getWindowText and
// setToWindow both ask textProperty, so they address the same text; this limit cuts only what is
// read.
constexpr int kMaxWindowText = 1024;

// Labels, buttons and edit boxes carry "text"; group boxes carry "title"; windows their title.
const char* textProperty(const QWidget* w) {
  if (w->metaObject()->indexOfProperty("text") >= 0) return "text";
  if (w->metaObject()->indexOfProperty("title") >= 0) return "title";
  return nullptr;
}

}  // namespace

QVariant getWindowText(const QWidget* window) {
  if (!window) return QVariant();
  const char* property = textProperty(window);
  const QString text = property ? window->property(property).toString() : window->windowTitle();
  if (text.isEmpty()) return QVariant();
  return text.left(kMaxWindowText);
}

bool setToWindow(QWidget* window, const QString& text) {
  if (!window) return false;
  // The font is set before the text is looked at, so a call without a text just refreshes the
  // font.
  window->setFont(QApplication::font());
  if (text.isNull()) return true;
  if (const char* property = textProperty(window)) return window->setProperty(property, text);
  window->setWindowTitle(text);
  return true;
}

QString getMyDocumentsFolder() {
  bool missing = false;
  const QString folder = documentsFolder(&missing);
  if (missing) {
    showMsgBox(QStringLiteral("The folder does not exist"), 0, QStringLiteral("$$$###"));
  }
  return folder;
}

void unloadChildWindow(QWidget* window) {
  if (!window) return;
  window->hide();
  // In the work area the parent is a frame of its own; deleting only the inner window would leave
  // that frame behind, so the frame is closed and deletes itself with its content.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    sub->hide();
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->close();
  } else {
    window->deleteLater();
  }
}

QWidget* controlForKeys(QWidget* window) {
  if (!window) return nullptr;
  QWidget* last = window->focusWidget();
  // isVisibleTo asks whether the control would show once the window does, so this also works while
  // the window itself is hidden.
  if (last && last != window && window->isAncestorOf(last) && last->isVisibleTo(window))
    return last;
  // The focus chain is a ring shared by the whole top-level window: it can lead through foreign
  // controls, which are skipped, and the walk ends when it is back at the start.
  for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain()) {
    if (!window->isAncestorOf(c)) continue;
    if (c->isVisibleTo(window) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) return c;
  }
  return nullptr;
}
