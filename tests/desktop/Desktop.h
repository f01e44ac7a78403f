// What the desktop suite's steps share: the running program's windows, real clicks on menus, tabs,
// tree items and page links, waits on window state (never on time), the checks of what the user
// sees, and a screenshot of the screen after each step.
//
// The suite runs inside the real program (app/main.cpp, see DesktopMain.cpp) once its start-up
// has ended, on an X server with a window manager (run-desktop.sh). Each TEST is one step of the
// walk and runs in the order written, the files in the order CMakeLists.txt lists them (a new
// file of steps goes before LastSteps_test.cpp, which closes all and leaves); a step starts from
// what the previous one left.
// A step for a new window reads:
//
//   QWidget* w = Desktop::openFromMenu("mnuExtras", 13, "frmCalculatori");  // real clicks
//   ASSERT_NE(w, nullptr);
//   Desktop::expectUsable(w);        // shown, normal, active, inside the work area, not covered,
//                                    // its texts not clipped
//   Desktop::expectProgramIcon(w);   // for a window that shows no picture of its own
//   Desktop::expectDesignedSize(w, QSize(9000, 6000));   // twips, as the design gives it
//   // a modal window: WhenShown::run<T>([](T* d) { ...; d->accept(); }) before the click
//   Desktop::shot("calculators");    // the screen, into <build>/desktop-shots
//   Desktop::closeWindow(w);
//   Desktop::expectAlive();          // the program still runs, its main window whole
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class WebBrowser;
class frmDocument;
class frmMDIForm;

class Desktop {
 public:
  static frmMDIForm* main();
  static QMdiArea* area();
  // The work area: the part of the main window where its child windows live, in the area's
  // viewport coordinates.
  static QRect workArea();
  // Waits, letting events run, until cond holds; false when it never did.
  static bool waitFor(const std::function<bool()>& cond);
  // Lets run what is already queued, and what that queues in turn.
  static void settle();
  // The frame in the work area that carries a child's state, or the window itself.
  static QWidget* frameOf(QWidget* w);
  static QMdiSubWindow* subOf(QWidget* w);
  // The child whose frame is active in the work area.
  static QWidget* activeChild();
  // The window is the active child, or the active window for one of its own.
  static bool isActive(QWidget* w);
  // Waits until the window is active. When the window manager has not activated it after a
  // while, asks for it as the user's click on a task bar does; false when it never is.
  static bool waitActive(QWidget* w);
  // Asks the window manager to activate the window's top level as a task bar does.
  static void activateAsTheUser(QWidget* w);
  // The open windows of a type (class name), in the order they were registered.
  static QList<QWidget*> windows(const QString& type);

  // Real clicks on the menu bar and the item; a modal window it opens must have its answer
  // arranged before (WhenShown).
  static void clickMenu(const QString& menu, int index);
  // clickMenu, then the window of that type once it has shown (null when none came).
  static QWidget* openFromMenu(const QString& menu, int index, const QString& type);
  // The same for any user action (keys, a button): the window of that type it showed or
  // brought forward.
  static QWidget* openBy(const std::function<void()>& act, const QString& type);
  // A real click in a widget at a point (its centre by default); a double click when asked.
  static void click(QWidget* w, QPoint at = QPoint(-1, -1), bool twice = false);
  // Types the text into the widget key by key, Cyrillic letters too.
  static void type(QWidget* w, const QString& text);
  // Clicks the first link of the page whose address contains `part`; false when none shows.
  static bool clickLink(WebBrowser* b, const QString& part);
  // The addresses of the page's links that contain `part`.
  static QStringList links(WebBrowser* b, const QString& part);

  // Checks; each adds its failures to the running step.
  static void expectUsable(QWidget* w);
  static void expectShownNormalActive(QWidget* w);
  static void expectInsideWorkArea(QWidget* w);
  static void expectNotCovered(QWidget* w);
  static void expectTextsFit(QWidget* w);
  static void expectProgramIcon(QWidget* w);
  // The window's inner size is its designed size in twips, or the work area where that is less.
  static void expectDesignedSize(QWidget* w, QSize twips);
  static void expectPicturesLoad(WebBrowser* b);
  // The info window fills the work area and lies behind every other child.
  static void expectInfoFillsAndStaysBehind();
  static void expectAlive();

  // Builds the staged document file 0 again from the sample's source and the extra statements
  // (before the program starts); the error, empty when it was built.
  static QString restageDocumentFile0(const QString& home, const QString& extraSql);
  // Runs checks outside any step and gives the texts of the failures they added.
  static QStringList failuresOf(const std::function<void()>& checks);
  // The document window of the tag (any, when empty) once its page stands and it shows.
  static frmDocument* shownDocument(const QString& tag);
  // The document window in front of the work area once its page stands.
  static frmDocument* documentInFront();
  // Lists the first category of the info window that has titles; true once the pane shows them.
  static bool listACategory();
  // Opens the act of the `n`th title of that category; its window once its page stands.
  static frmDocument* openTitle(int n);
  // Opens the act of the version tag through the titles of the info window's first tab, one
  // category after another until one lists it; null when none does.
  static frmDocument* openActFromCategories(const QString& tag);

  static void shot(const QString& step);
  // Closes a child the way its frame's close button does, and waits until it has gone.
  static void closeWindow(QWidget* w);
};

// Texts in failures as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
