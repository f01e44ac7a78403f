// The sweep over every window: one entry per window with the user's way to open it, and the checks
// that every window must pass whatever it shows (placed controls, whole texts, a place in the work
// area that stays, fresh paint, the keys, pop-ups that stay open, the frame's buttons).
//
// A window's entry says how a user opens it (real clicks and keys) and what its frame shows; one
// loop (Sweep::visit) opens it, checks it, opens and closes it again and saves its screenshot
// under <build>/desktop-shots/sweep-WxH/.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The buttons of a window's frame; a bit in `checked` says the entry knows whether it is there.
struct FrameButtons {
  enum : int { Close = 1, Minimize = 2, Maximize = 4 };
  int shown = 0;
  int checked = 0;
};

struct SweepWindow {
  QString name;  // of its screenshot
  QString type;  // the window's class
  // The user's action that shows it; for a modal window it returns once the window has gone.
  std::function<void()> open;
  bool modal = false;
  FrameButtons frame;
  // It may come maximised: a new child of a work area whose window is maximised does.
  bool mayBeMaximised = false;
  // Tab goes round every control of the window and changes none of its lists.
  bool tabRound = false;
  // Each opening shows it at the same place (windows that open where the last one was closed).
  bool samePlace = true;
  // Windows the opening needed, closed after the window (by type).
  QStringList leave;
  // The window's contents are built (a page, a finished comparison).
  std::function<bool(QWidget*)> ready;
  // Steps of its own on the open window, after the common checks.
  std::function<void(QWidget*)> probe;
};

// Frame buttons: "c" close, "n" minimise, "x" maximise; upper case shown, lower case absent.
FrameButtons frameOf(const char* buttons);

class Sweep {
 public:
  // The screen's size, as the screenshots' folder names it.
  static QString sizeName();
  static void shot(const QString& name);

  // Opens the window as the entry says, runs every check, closes it and opens it three more
  // times to compare its places.
  static void visit(const SweepWindow& e);
  // Every check on a window that is open.
  static void inspect(QWidget* w, const SweepWindow& e);

  // The checks, each adding its failures to the running step with the window's name.
  static void expectControlsPlaced(QWidget* w);
  static void expectTextsWhole(QWidget* w);
  static void expectInWorkArea(QWidget* w);
  static void expectNoWindowOver(QWidget* w);
  // The screen shows in the window what the window itself paints now.
  static void expectPaintedAsItStands(QWidget* w, const QString& when);
  // Every visible frame in the work area and the program's other windows.
  static void expectAllPainted(const QString& when);
  static void expectFocusInside(QWidget* w);
  static void expectPopupsStayOpen(QWidget* w);
  static void expectFrameButtons(QWidget* w, FrameButtons want);
  static void expectTabRound(QWidget* w);
  // Maximise with the frame's own button, then restore: the window fills the work area, then
  // comes back, painted each time.
  static void expectMaximiseAndRestore(QWidget* w);

  // The frame's place on the screen.
  static QRect placeOf(QWidget* w);
  // Waits a short while for the window manager's frame of a window of its own.
  static void waitForFrame(QWidget* frame);
  // The global rectangle of the main window's work area.
  static QRect workAreaOnScreen();
  // The visible button of the window whose caption (without '&') is `text`.
  static QWidget* button(QWidget* w, const QString& text);
  // The top-level window of the type that shows, or null.
  static QWidget* shown(const QString& type);
  // Waits on a state for a short while: a window that is right gets there at once.
  static bool waitShort(const std::function<bool()>& cond);
  // Presses Ctrl and a key where the program's keys now go.
  static void pressCtrl(int key);
  static void clickToolbar(const QString& key);
  static void closeAll(const QStringList& types);
};
