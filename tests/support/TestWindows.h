// Help for tests on real windows: showing one until it is active, answering a modal window,
// clicking a link in a page, putting every window away, a picture of a window for the eye, and
// what a window cuts off of its controls and entries.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QTreeView;
class QWidget;
class WebBrowser;

class TestWindows {
 public:
  // Shows the window and waits until it is the active window, as a user's showing makes it.
  static bool showActive(QWidget* w);
  // Runs `act` on the modal window once it is up. When `act` leaves it open, it is closed
  // later, so that a failing test ends instead of waiting.
  static void onModal(std::function<void(QWidget*)> act);
  // Saves a picture of the window under shots/ of the build folder; it is not compared.
  static void shot(QWidget* w, const QString& name);
  // Clicks the link whose text holds `text` in the pane, as the user does.
  static void clickLink(WebBrowser* pane, const QString& text);
  // Deletes every registered window, then whatever waits for deletion.
  static void deleteAll();
  // The designed controls (named, visible) of the window that reach outside its client area or
  // outside the control that holds them, as "name x,y w x h"; empty when each one fits.
  static QStringList controlsOutside(QWidget* w);
  // The shown entries of the view whose text is wider than the cell that holds it, by the
  // view's font, where the view cannot scroll to the rest; empty when each one fits.
  static QStringList cutEntries(QTreeView* view);
};
