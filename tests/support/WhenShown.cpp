// The answerer of windows that show (see WhenShown.h).
#include "WhenShown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <utility>

WhenShown::WhenShown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act)
    : QObject(QCoreApplication::instance()), m_match(std::move(match)), m_act(std::move(act)) {
  qApp->installEventFilter(this);
}

void WhenShown::run(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act) {
  auto* self = new WhenShown(std::move(match), std::move(act));
  // A window already up counts as shown.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && self->m_match(w)) {
      self->fire(w);
      return;
    }
  }
}

bool WhenShown::eventFilter(QObject* watched, QEvent* event) {
  if (!m_done && event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && m_match(w)) fire(w);
  }
  return false;
}

void WhenShown::fire(QWidget* w) {
  m_done = true;
  qApp->removeEventFilter(this);
  QPointer<QWidget> target(w);
  auto act = m_act;
  deleteLater();
  // From the loop, once the showing (and a modal window's own loop) has begun.
  QMetaObject::invokeMethod(
      qApp,
      [target, act] {
        if (target && target->isVisible()) act(target);
      },
      Qt::QueuedConnection);
}

void WhenShown::dropAll() {
  for (WhenShown* w : qApp->findChildren<WhenShown*>(Qt::FindDirectChildrenOnly)) {
    if (!w->m_done) delete w;
  }
}

void WhenShown::acceptFile(QFileDialog* dialog, const QString& path) {
  // The dialog keeps its proposed name while its name box has the focus, and a name typed
  // into the box selects a file of that name in its list, which then writes the name back
  // relative to the folder shown. So the list's selection is cleared and the box is set
  // without its signals.
  for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
    if (view->selectionModel()) view->selectionModel()->clear();
  }
  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    const QSignalBlocker quiet(name);
    name->setText(path);
  }
  static_cast<QDialog*>(dialog)->accept();
}
