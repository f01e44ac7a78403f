// Runs an answer on a window as soon as it has shown: an application event filter sees the
// window's own Show event and the answer runs from the event loop right after it, so that no
// test polls for a window or races one that is still filling itself in.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

class WhenShown : public QObject {
  Q_OBJECT

 public:
  // Runs `act` once, on the first window for which `match` is true, after it has shown.
  static void run(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act);
  template <class T>
  static void run(std::function<void(T*)> act) {
    run([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
        [act](QWidget* w) { act(qobject_cast<T*>(w)); });
  }
  // Answers a file dialog with `path` whatever it has proposed and wherever its focus is: the
  // path goes into its name box, its list's selection is cleared and the dialog accepted.
  static void acceptFile(QFileDialog* dialog, const QString& path);
  // Forgets every answer still waiting, so that none answers a later window.
  static void dropAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WhenShown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act);
  void fire(QWidget* w);

  std::function<bool(QWidget*)> m_match;
  std::function<void(QWidget*)> m_act;
  bool m_done = false;
};
