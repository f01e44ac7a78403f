// Help for tests on real windows: showing one until it is active, answering a modal window,
// clicking a link in a page, putting every window away, and a picture of a window for the eye.
#pragma once

#include <QString>
#include <functional>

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
};
