// The desktop suite's shared steps and checks (see Desktop.h).
#include "Desktop.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

#include "Fixture.h"
#include "Twips.h"
#include "WebBrowser.h"
#include "cWindows.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"

namespace {

// Finds the program's windows, works them with simulated mouse and key events, and checks how they
// stand on the desktop. Steps look up the main window afresh through main(), act by click(),
// clickMenu() or clickLink(), and the opening helpers wait for the resulting window, returning
// null when none comes. A child of the work area sits inside a QMdiSubWindow, so visibility, state
// and icon are asked of frameOf(), which for a separate window is the window itself. The expect...
// checks record GoogleTest failures instead of returning a result; failuresOf() turns those into
// texts.
constexpr int kWaitMs = 20000;

// Gives the class name from Qt's meta-object, and an empty string for null, so it can be compared
// without a check first.
QString typeOf(const QWidget* w) {
  return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

// Accepts null, because failure messages also name an active window that may not exist.
QString nameOf(const QWidget* w) {
  return typeOf(w) + QStringLiteral(" '") + (w ? w->windowTitle() : QString()) + QLatin1Char('\'');
}

// The rectangle of the frame in the area's viewport.
QRect frameRect(QWidget* w) {
  QWidget* f = Desktop::frameOf(w);
  QWidget* port = Desktop::area()->viewport();
  // mapTo() needs the viewport among the frame's ancestors, so this serves children of the work
  // area only.
  return QRect(f->mapTo(port, QPoint(0, 0)), f->size());
}

}  // namespace

// Searches on each call and keeps no pointer, so once the main window is gone the result is null,
// which expectAlive() relies on.
frmMDIForm* Desktop::main() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* m = qobject_cast<frmMDIForm*>(w)) return m;
  }
  return nullptr;
}

QMdiArea* Desktop::area() { return main() ? main()->mdiArea() : nullptr; }

// An empty rectangle when there is no main window.
QRect Desktop::workArea() { return area() ? area()->viewport()->rect() : QRect(); }

// The limit is an upper bound, not a pause: the wait ends as soon as the condition holds. The
// condition runs many times and must bear that.
bool Desktop::waitFor(const std::function<bool()>& cond) { return QTest::qWaitFor(cond, kWaitMs); }

// Handling one event can post another, such as a layout that asks for a paint, so a single round
// may not be enough.
void Desktop::settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

QMdiSubWindow* Desktop::subOf(QWidget* w) {
  // Only the widget directly inside the sub-window qualifies. Null therefore also means a separate
  // window, and the checks use it to tell the two kinds apart.
  return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

QWidget* Desktop::frameOf(QWidget* w) {
  if (QMdiSubWindow* sub = subOf(w)) return sub;
  return w;
}

// Gives the content, not the frame, so it can be compared with what windows() returns.
QWidget* Desktop::activeChild() {
  QMdiSubWindow* sub = area() ? area()->activeSubWindow() : nullptr;
  return sub ? sub->widget() : nullptr;
}

QList<QWidget*> Desktop::windows(const QString& type) {
  QList<QWidget*> out;
  for (QWidget* w : cWindows::all()) {
    // The name must match exactly, so a derived class is not found under its base. Windows that
    // cWindows still lists but has unloaded are left out.
    if (typeOf(w) == type && !cWindows::isUnloaded(w)) out << w;
  }
  return out;
}

// The position is in the widget's own coordinates; for a tree or a text page the caller passes the
// viewport. (-1, -1) stands for the centre.
void Desktop::click(QWidget* w, QPoint at, bool twice) {
  if (at == QPoint(-1, -1)) at = w->rect().center();
  if (twice)
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
  else
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the menu by its title in the bar and clicks the item, both with the mouse. A failed ASSERT
// leaves only this function: the caller carries on, and openFromMenu() then waits for a window in
// vain.
void Desktop::clickMenu(const QString& menuName, int index) {
  frmMDIForm* m = main();
  ASSERT_NE(m, nullptr);
  QMenu* menu = m->menu(menuName);
  QAction* item = m->menuItem(menuName, index);
  ASSERT_NE(menu, nullptr) << menuName.toStdString();
  ASSERT_NE(item, nullptr) << menuName.toStdString() << " " << index;
  // A click on a disabled item would do nothing and show up only later as a window that never
  // opens.
  ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
  QMenuBar* bar = m->menuBar();
  const QRect title = bar->actionGeometry(menu->menuAction());
  ASSERT_FALSE(title.isEmpty()) << menuName.toStdString();
  click(bar, title.center());
  // The place of an item is known only after the menu has been laid out, so actionGeometry() has
  // to wait for this.
  ASSERT_TRUE(waitFor([menu] { return menu->isVisible() && !menu->geometry().isEmpty(); }))
      << menuName.toStdString() << " did not open";
  const QRect place = menu->actionGeometry(item);
  ASSERT_FALSE(place.isEmpty()) << item->text().toStdString();
  // The item is chosen on the release, as a user's click does.
  QTest::mouseMove(menu, place.center());
  click(menu, place.center());
}

bool Desktop::isActive(QWidget* w) {
  if (!w) return false;
  // isActiveWindow() answers for the whole top-level window and would be true for any child of an
  // active main window, so for those the area is asked.
  return subOf(w) ? activeChild() == w : w->isActiveWindow();
}

// Asks the window manager to activate the window as a click on a task bar does. The keyboard
// focus first goes to the screen: the window manager may hold the focus on the window already
// while Qt, having seen it leave a closing window and no window take it, counts none active, and
// only a change of focus tells Qt again.
void Desktop::activateAsTheUser(QWidget* window) {
  // For a child of the work area this is the main window; which child is active inside it stays as
  // it is.
  QWidget* w = window->window();
  // Null when Qt does not run on X11. Then, or before the window has a native handle, Qt's own
  // request has to do.
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !w->windowHandle()) {
    w->activateWindow();
    return;
  }
  xcb_connection_t* c = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                      XCB_CURRENT_TIME);
  // The braces zero the fields not set below.
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = xcb_window_t(w->winId());
  // 18 is the length of the name, which xcb does not measure itself. The call waits for the
  // server's answer, and the reply belongs to the caller, who must free it.
  xcb_intern_atom_reply_t* a =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
  e.type = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(a);
  e.data.data32[0] = 2;  // from a pager: the user's own choice
  e.data.data32[1] = XCB_CURRENT_TIME;
  // A window manager listens on the root window with these two masks, so the message goes there
  // and not to the window it is about.
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  // xcb collects requests in a buffer; without the flush this one could stay there while
  // waitActive() is already waiting for its effect.
  xcb_flush(c);
}

// Gives the window manager 3 seconds to activate the window by itself, then asks once and waits up
// to 20 more. Null is never active, so it costs the full time and gives false.
bool Desktop::waitActive(QWidget* w) {
  if (QTest::qWaitFor([w] { return isActive(w); }, 3000)) return true;
  if (w) activateAsTheUser(w);
  return waitFor([w] { return isActive(w); });
}

QWidget* Desktop::openFromMenu(const QString& menu, int index, const QString& type) {
  return openBy([&] { clickMenu(menu, index); }, type);
}

// Notes which windows of the type are shown, runs the action, and waits for a new one. A window
// shown before counts only while it is active, which covers an action that brings an open window
// to the front.
QWidget* Desktop::openBy(const std::function<void()>& act, const QString& type) {
  QList<QWidget*> shownBefore;
  // These pointers are only compared later, never followed, so the action may destroy the windows
  // behind them.
  for (QWidget* w : windows(type)) {
    if (frameOf(w)->isVisible()) shownBefore << w;
  }
  act();
  QWidget* found = nullptr;
  waitFor([&] {
    for (QWidget* w : windows(type)) {
      if (frameOf(w)->isVisible() && (!shownBefore.contains(w) || isActive(w))) {
        found = w;
        return true;
      }
    }
    return false;
  });
  // The window manager gives a window of its own the activation a moment after it shows.
  if (found) waitActive(found);
  return found;
}

void Desktop::type(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    const QString one(c);
    // The character travels as the event's text, so Cyrillic needs no key of its own. Space gets
    // its real code because some widgets, buttons among them, react to the key and not to the
    // text.
    const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, w, key, one, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, key, one, Qt::NoModifier);
  }
}

// Walks the fragments of each text block in document order. A link whose formatting changes midway
// consists of several fragments and is listed once for each.
QStringList Desktop::links(WebBrowser* b, const QString& part) {
  QStringList out;
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isAnchor() && f.anchorHref().contains(part, Qt::CaseInsensitive)) out << f.anchorHref();
    }
  }
  return out;
}

// Clicks the first link whose address contains the part, ignoring case. True means that a link was
// clicked, not that its page has opened.
bool Desktop::clickLink(WebBrowser* b, const QString& part) {
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      if (!f.isAnchor() || !f.anchorHref().contains(part, Qt::CaseInsensitive)) continue;
      QTextCursor c(b->document());
      // Puts the cursor after the first character, so that the click lands within the link and not
      // on its edge. A link of one character has min(1, 0) = 0 and keeps its start.
      c.setPosition(frag.position() + qMin(1, frag.length() - 1));
      b->setTextCursor(c);
      b->ensureCursorVisible();
      // Must be read after the scrolling, since the rectangle is relative to the viewport.
      const QRect r = b->cursorRect(c);
      click(b->viewport(), QPoint(r.left() + 1, r.center().y()));
      return true;
    }
  }
  return false;
}

// Looks at the present moment without waiting, so the caller must have waited for the window, as
// openBy() does. For a child of the work area the minimised and maximised states belong to the
// sub-window.
void Desktop::expectShownNormalActive(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QWidget* f = frameOf(w);
  EXPECT_TRUE(f->isVisible()) << nameOf(w).toStdString() << " is not shown";
  EXPECT_FALSE(f->isMinimized()) << nameOf(w).toStdString() << " is minimised";
  EXPECT_FALSE(f->isMaximized()) << nameOf(w).toStdString() << " is maximised";
  EXPECT_TRUE(isActive(w))
      << nameOf(w).toStdString() << " is not active; "
      << nameOf(subOf(w) ? activeChild() : QApplication::activeWindow()).toStdString() << " is";
}

void Desktop::expectInsideWorkArea(QWidget* w) {
  ASSERT_NE(w, nullptr);
  if (!subOf(w)) {
    // The window manager's decoration counts as part of the window, and the screen's available
    // area leaves out panels.
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << nameOf(w).toStdString() << " lies outside the screen";
    return;
  }
  const QRect r = frameRect(w);
  EXPECT_TRUE(workArea().contains(r))
      << nameOf(w).toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
      << r.height() << " leaves the work area " << workArea().width() << "x" << workArea().height();
}

void Desktop::expectNotCovered(QWidget* w) {
  ASSERT_NE(w, nullptr);
  // What of the window can be seen: each widget's own visible part leaves out its children and
  // whatever lies over it, so the window's and its children's parts together are what shows.
  QRegion seen = w->visibleRegion();
  for (QWidget* c : w->findChildren<QWidget*>()) {
    // A child's region is in the child's coordinates and has to be moved into the window's before
    // it is added.
    if (c->isVisible()) seen += c->visibleRegion().translated(c->mapTo(w, QPoint(0, 0)));
  }
  seen &= w->rect();
  const QRect all = w->rect();
  qint64 seenArea = 0;
  for (const QRect& r : seen) seenArea += qint64(r.width()) * r.height();
  // At least nine tenths must show, reckoned in 64-bit integers without division: a window of 300
  // by 200 has 60000 pixels and needs 54000. The rectangles of a QRegion do not overlap, so their
  // areas add up exactly.
  EXPECT_GE(seenArea * 10, qint64(all.width()) * all.height() * 9)
      << nameOf(w).toStdString() << " is covered: " << seenArea << " of "
      << qint64(all.width()) * all.height() << " pixels seen";
  if (QMdiSubWindow* sub = subOf(w)) {
    // Stacking order runs from bottom to top, so whatever follows the window lies above it. This
    // check is stricter than the one before: any overlap fails, even within the permitted tenth.
    const QList<QMdiSubWindow*> order = area()->subWindowList(QMdiArea::StackingOrder);
    const int mine = int(order.indexOf(sub));
    for (int i = mine + 1; i < order.size(); ++i) {
      if (order[i]->isVisible() && order[i]->geometry().intersects(sub->geometry()))
        ADD_FAILURE() << nameOf(order[i]->widget()).toStdString() << " lies over "
                      << nameOf(w).toStdString();
    }
  }
}

void Desktop::expectTextsFit(QWidget* w) {
  ASSERT_NE(w, nullptr);
  for (QLabel* l : w->findChildren<QLabel*>()) {
    // isVisibleTo() counts what would show with the window, while tabs or panels that are hidden
    // inside it drop out. A label with a picture has no text to measure.
    if (!l->isVisibleTo(w) || l->text().isEmpty() || !l->pixmap().isNull()) continue;
    if (l->wordWrap()) {
      // Its lines fit its height; one line high, it holds one line a pixel short of the font.
      const QRect room = l->contentsRect();
      // heightForWidth() includes frame and margins, so their share is taken off. For a label 40
      // high with 36 inside, a result of 34 leaves 30 for the lines, which fit.
      EXPECT_LE(l->heightForWidth(l->width()) - (l->height() - room.height()),
                qMax(room.height(), l->fontMetrics().height()))
          << nameOf(w).toStdString() << ": the lines of label '" << l->text().toStdString()
          << "' are cut";
      continue;
    }
    // Plain font metrics would count the tags as text.
    if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
    // The flag leaves the & of a shortcut out of the width, as it is not drawn.
    const QSize need = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
    EXPECT_LE(need.width(), l->contentsRect().width())
        << nameOf(w).toStdString() << ": label '" << l->text().toStdString() << "' is clipped";
  }
  for (QComboBox* c : w->findChildren<QComboBox*>()) {
    if (!c->isVisibleTo(w)) continue;
    // Each item shows whole in the closed list, beside its arrow.
    QStyleOptionComboBox option;
    // Gives the style the size and state of the box, from which it works out how much the arrow
    // takes and what is left for the text.
    option.initFrom(c);
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    for (int i = 0; i < c->count(); ++i) {
      const int need = c->fontMetrics().horizontalAdvance(c->itemText(i));
      EXPECT_LE(need, field.width())
          << nameOf(w).toStdString() << ": item '" << c->itemText(i).toStdString()
          << "' is clipped in " << c->objectName().toStdString();
    }
  }
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    // Names beginning with qt_ belong to buttons that Qt makes for itself.
    if (!b->isVisibleTo(w) || b->text().isEmpty() ||
        b->objectName().startsWith(QLatin1String("qt_")))
      continue;
    // A tool button that shows its picture alone shows no text to cut.
    if (auto* t = qobject_cast<QToolButton*>(b);
        t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
      continue;
    // A caption of several lines needs the width of its longest.
    int need = 0;
    for (const QString& line : QString(b->text()).remove(u'&').split(u'\n'))
      need = std::max(need, b->fontMetrics().horizontalAdvance(line));
    EXPECT_LE(need, b->width()) << nameOf(w).toStdString() << ": button '"
                                << b->text().toStdString() << "' is clipped";
  }
}

void Desktop::expectProgramIcon(QWidget* w) {
  ASSERT_NE(w, nullptr);
  const QIcon program = QApplication::windowIcon();
  ASSERT_FALSE(program.isNull()) << "the program has no icon";
  const QIcon own = frameOf(w)->windowIcon();
  // Equal keys mean the same shared icon, so a separate copy of the picture would fail. A window
  // with no icon of its own reports the application's and passes.
  EXPECT_EQ(own.cacheKey(), program.cacheKey())
      << nameOf(w).toStdString() << " does not show the program's icon";
}

// Lets the size fall a tenth short of the design and exceed it by 2 pixels. A width of 6000 twips
// is 400 pixels, so 360 to 402 pass; in a work area 350 wide the lower limit is 315, while the
// upper one stays at 402.
void Desktop::expectDesignedSize(QWidget* w, QSize twips) {
  ASSERT_NE(w, nullptr);
  const QSize want = Twips::toPx(twips).boundedTo(workArea().size());
  const QSize got = w->size();
  // The frame of the work area's child takes its share from a bounded size.
  EXPECT_GE(got.width(), want.width() * 9 / 10) << nameOf(w).toStdString();
  EXPECT_GE(got.height(), want.height() * 9 / 10) << nameOf(w).toStdString();
  EXPECT_LE(got.width(), Twips::toPx(twips).width() + 2) << nameOf(w).toStdString();
  EXPECT_LE(got.height(), Twips::toPx(twips).height() + 2) << nameOf(w).toStdString();
}

void Desktop::expectPicturesLoad(WebBrowser* b) {
  ASSERT_NE(b, nullptr);
  // Captures the address up to the closing quote, a space or the >, with or without quotes around
  // it.
  static const QRegularExpression img(QStringLiteral("<img[^>]*\\ssrc\\s*=\\s*\"?([^\"\\s>]+)"),
                                      QRegularExpression::CaseInsensitiveOption);
  const QString html = b->document()->toHtml();
  for (auto it = img.globalMatch(html); it.hasNext();) {
    const QString src = it.next().captured(1);
    // The resource can come back as a finished image or as the bytes of its file, so both forms
    // are tried below. A page without pictures passes.
    const QVariant data = b->document()->resource(QTextDocument::ImageResource, QUrl(src));
    const bool loaded =
        data.isValid() && (data.canConvert<QImage>() || !data.toByteArray().isEmpty());
    QImage image;
    if (data.canConvert<QImage>()) image = data.value<QImage>();
    if (image.isNull()) image.loadFromData(data.toByteArray());
    EXPECT_TRUE(loaded && !image.isNull())
        << "the picture " << src.toStdString() << " of the page does not load";
  }
}

void Desktop::expectInfoFillsAndStaysBehind() {
  QMdiSubWindow* info = main() ? main()->infoSubWindow() : nullptr;
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isVisible());
  // The work area's rectangle starts at (0, 0), so the info window must sit in the corner as well
  // as have the size.
  EXPECT_EQ(info->geometry(), workArea())
      << "the info window is " << info->width() << "x" << info->height() << " in a work area of "
      << workArea().width() << "x" << workArea().height();
  const QList<QMdiSubWindow*> order = area()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_FALSE(order.isEmpty());
  // The first entry in stacking order is the lowest.
  EXPECT_EQ(order.first(), info) << "the info window is not behind every other child";
}

void Desktop::expectAlive() {
  frmMDIForm* m = main();
  ASSERT_NE(m, nullptr) << "the program has ended";
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(m->isMaximized()) << "the window manager's maximised main window was changed";
}

// An ASSERT in one check ends only that check; the others still run and report.
void Desktop::expectUsable(QWidget* w) {
  expectShownNormalActive(w);
  expectInsideWorkArea(w);
  expectNotCovered(w);
  expectTextsFit(w);
  expectProgramIcon(w);
}

void Desktop::shot(const QString& step) {
  // Numbers the pictures through the whole run of the program, so their names sort in the order of
  // the steps. Zero also marks the first call, which clears the old pictures.
  static int n = 0;
  const QString dir = QStringLiteral(MRV_BINARY_DIR "/desktop-shots");
  // The walk's own pictures go; the sweeps' folders beside them stay.
  if (n == 0) {
    QDir old(dir);
    for (const QString& f : old.entryList({QStringLiteral("*.png")}, QDir::Files)) old.remove(f);
  }
  QDir().mkpath(dir);
  // Let what the step changed paint first.
  QApplication::processEvents();
  QScreen* screen = QGuiApplication::primaryScreen();
  // Window 0 means the whole screen, so frames and other windows are in the picture. The number is
  // padded to two digits, as in 01 and 02.
  screen->grabWindow(0).save(
      QStringLiteral("%1/%2-%3.png").arg(dir).arg(++n, 2, 10, QLatin1Char('0')).arg(step));
}

void Desktop::closeWindow(QWidget* w) {
  ASSERT_NE(w, nullptr);
  // Closing may delete the window. QPointer then turns null, which counts as closed, just as
  // hiding the window does.
  QPointer<QWidget> guard(w);
  frameOf(w)->close();
  EXPECT_TRUE(waitFor([guard] { return !guard || !Desktop::frameOf(guard)->isVisible(); }))
      << "the window did not close";
}

// Runs the checks with their failures caught, so that they do not fail the running test, and
// returns the messages; an empty list means none failed. The inner block ends the interception
// before the results are read, and later failures count as usual again.
QStringList Desktop::failuresOf(const std::function<void()>& checks) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    checks();
  }
  QStringList out;
  for (int i = 0; i < results.size(); ++i) {
    if (results.GetTestPartResult(i).failed())
      out << QString::fromUtf8(results.GetTestPartResult(i).message());
  }
  return out;
}

// Waits for a shown document with this tag, or with any tag when it is empty. With several matches
// the last in the list is taken; null means that none was ready in time.
frmDocument* Desktop::shownDocument(const QString& tag) {
  frmDocument* found = nullptr;
  waitFor([&] {
    for (QWidget* w : windows(QStringLiteral("frmDocument"))) {
      auto* d = qobject_cast<frmDocument*>(w);
      // Ready means that the page has loaded, the title is filled in and the window already bears
      // it. A document caught earlier would still change under the checks.
      if (d && (tag.isEmpty() || d->tag() == tag) && d->pageLoaded() && !d->Title.isEmpty() &&
          d->windowTitle() == d->Title && frameOf(d)->isVisible())
        found = d;
    }
    return found != nullptr;
  });
  if (found) settle();
  return found;
}

// Waits like shownDocument(), but only for the active child. It suits a caller that does not know
// the tag of the document it has opened.
frmDocument* Desktop::documentInFront() {
  frmDocument* found = nullptr;
  waitFor([&] {
    auto* d = qobject_cast<frmDocument*>(activeChild());
    if (!d || !d->pageLoaded() || d->Title.isEmpty() || d->windowTitle() != d->Title) return false;
    found = d;
    return true;
  });
  if (found) settle();
  return found;
}

bool Desktop::listACategory() {
  auto* info = qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain")));
  if (!info) return false;
  QTreeWidget* tree = info->tvCats();
  click(info->TabStrip1(), info->TabStrip1()->tabRect(0).center());
  // A queue, so the tree is searched level by level and the leaf found is one of the highest.
  QList<QTreeWidgetItem*> todo;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
  QTreeWidgetItem* leaf = nullptr;
  while (!todo.isEmpty() && !leaf) {
    QTreeWidgetItem* n = todo.takeFirst();
    // An item at the top level is not accepted even when it has no children.
    if (n->childCount() == 0 && n->parent()) leaf = n;
    n->setExpanded(true);
    // Children are read after the expansion, so any that it adds are queued as well.
    for (int i = 0; i < n->childCount(); ++i) todo << n->child(i);
  }
  if (!leaf) return false;
  // Scrolling and settling come first because visualItemRect() gives the place in the viewport as
  // it is at that moment.
  tree->scrollToItem(leaf);
  settle();
  click(tree->viewport(), tree->visualItemRect(leaf).center());
  return waitFor([info] { return !links(info->wbInfo(), "loadver=").isEmpty(); });
}

frmDocument* Desktop::openTitle(int n) {
  if (!listACategory()) return nullptr;
  auto* info = qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain")));
  const QStringList titles = links(info->wbInfo(), "loadver=");
  if (titles.isEmpty()) return nullptr;
  // Numbers beyond the list start again from the front: with 5 links, n = 7 takes index 2.
  clickLink(info->wbInfo(), titles.value(n % titles.size()));
  return documentInFront();
}

// Clicks through the categories one after another until the page lists the act, then opens it from
// there. Null when no category lists it or the document does not come up in time.
frmDocument* Desktop::openActFromCategories(const QString& tag) {
  auto* info = qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain")));
  if (!info) return nullptr;
  QTreeWidget* tree = info->tvCats();
  QTabBar* tabs = info->TabStrip1();
  click(tabs, tabs->tabRect(0).center());
  waitFor([tabs] { return tabs->currentIndex() == 0; });
  QList<QTreeWidgetItem*> todo;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
  // The tag without its first character is the number in the link. The end of the pattern stops a
  // longer number from matching: 12 finds loadver=12 but not loadver=123.
  const QRegularExpression link(QStringLiteral("loadver=") + tag.mid(1) +
                                QStringLiteral("(\\D|$)"));
  while (!todo.isEmpty()) {
    QTreeWidgetItem* n = todo.takeFirst();
    // Items with children, and those at the top level, are only opened and their children queued;
    // the rest get clicked.
    if (n->childCount() > 0 || !n->parent()) {
      n->setExpanded(true);
      for (int i = 0; i < n->childCount(); ++i) todo << n->child(i);
      continue;
    }
    tree->scrollToItem(n);
    settle();
    click(tree->viewport(), tree->visualItemRect(n).center());
    const bool listed = waitFor([&] {
      return !links(info->wbInfo(), "loadver=").isEmpty() ||
             !links(info->wbInfo(), "loadtit=").isEmpty();
    });
    // A category that shows neither kind of link within the time limit is passed over, and the
    // search goes on.
    if (!listed) continue;
    for (const QString& href : links(info->wbInfo(), "loadver=")) {
      if (!link.match(href).hasMatch()) continue;
      if (!clickLink(info->wbInfo(), href)) continue;
      return shownDocument(tag);
    }
  }
  return nullptr;
}

// Builds document file 0 anew in the home folder from the sample's SQL followed by the given SQL.
// Returns the error text, so an empty string means success.
QString Desktop::restageDocumentFile0(const QString& home, const QString& extraSql) {
  const QString extra = home + QStringLiteral("/extra-doc0.sql");
  QFile f(extra);
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + extra;
  f.write(extraSql.toUtf8());
  // Closing writes out what is still buffered, so the build reads the complete file.
  f.close();
  const QString sample =
      QFileInfo(mrv::fixture::schemaFile(0)).absolutePath() + QStringLiteral("/../sample/doc0.sql");
  QString error;
  // A build that fails without a message gets one here, since an empty text would read as success.
  if (!mrv::fixture::buildDocumentFile(home + QStringLiteral("/DB/MrvDb.db0"), 0, {sample, extra},
                                       &error) &&
      error.isEmpty())
    error = QStringLiteral("not built");
  // Removed whether or not the build succeeded.
  QFile::remove(extra);
  return error;
}
