// The sweep's loop and checks (see Sweep.h).
#include "Sweep.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "Desktop.h"
#include "MsgAnswerer.h"
#include "WhenShown.h"
#include "cWindows.h"
#include "frmMDIForm.h"

namespace {

// Bound for the waits whose condition may rightly never come true. Running out is then an answer
// the caller goes on with, so each such wait can cost the run up to three seconds.
constexpr int kShortMs = 3000;

// The name comes from the meta-object, so a class without Q_OBJECT answers with its nearest base's
// name. The lookups by type in this file compare this string exactly; a null widget gives an empty
// one.
QString typeOf(const QWidget* w) {
  return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

// The screen size is part of the name because the same check runs at several sizes, and a failure
// has to tell at which one it came up.
std::string nameOf(const QWidget* w) {
  return (typeOf(w) + QStringLiteral(" '") + (w ? w->windowTitle() : QString()) +
          QStringLiteral("' at ") + Sweep::sizeName())
      .toStdString();
}

// A tool button made for an action often has no name of its own, so the action's is used; a
// control without any name is told by its class. A label's text is cut to 40 characters to keep
// the failure on one line.
std::string ctl(const QWidget* c) {
  QString n = c->objectName();
  if (auto* t = qobject_cast<const QToolButton*>(c); t && t->defaultAction())
    n = t->defaultAction()->objectName();
  if (n.isEmpty()) n = typeOf(c);
  if (auto* b = qobject_cast<const QAbstractButton*>(c))
    n += QStringLiteral(" \"%1\"").arg(b->text());
  if (auto* l = qobject_cast<const QLabel*>(c))
    n += QStringLiteral(" \"%1\"").arg(l->text().left(40));
  return n.toStdString();
}

std::string rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .toStdString();
}

// Qt gives the helpers it builds inside its own widgets names starting with qt_. Splitter handles
// carry that prefix too, yet they take room in the window's design, so they stay among the checked
// controls.
bool internal(const QWidget* c) {
  if (qobject_cast<const QSizeGrip*>(c)) return true;
  return c->objectName().startsWith(QLatin1String("qt_")) &&
         !qobject_cast<const QSplitterHandle*>(c);
}

// Widgets whose insides are Qt's own: their children are not the window's controls.
bool composite(const QWidget* c) {
  // walkPlaced does not go down into these, and expectTabRound counts a focus anywhere inside one
  // as a stop at the whole. A class added here is therefore still checked itself, but its children
  // no longer are.
  return qobject_cast<const QAbstractScrollArea*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QTabBar*>(c) ||
         qobject_cast<const QLineEdit*>(c) || qobject_cast<const QAbstractButton*>(c) ||
         qobject_cast<const QMdiArea*>(c);
}

// A line drawn across a design covers nothing a user would click.
bool decoration(const QWidget* c) {
  // QLabel derives from QFrame, so it has to be ruled out by hand. A frame with children is a
  // container whatever its shape.
  auto* f = qobject_cast<const QFrame*>(c);
  if (!f || qobject_cast<const QLabel*>(c) || !f->children().isEmpty()) return false;
  return f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine;
}

// Gives direct children only, in the order of the parent's child list. Qt draws siblings in that
// order, the last on top, and walkPlaced depends on it to tell which of two overlapping controls
// hides the other.
QList<QWidget*> shownChildren(QWidget* parent) {
  QList<QWidget*> out;
  for (QObject* o : parent->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || !c->isVisible()) continue;
    out << c;
  }
  return out;
}

// Declared ahead because needed() measures check boxes and radio buttons with it.
int checkBoxTextEnd(QAbstractButton* box);

// What of a control must show for it to be whole: a caption, a label's text, or all of a box.
QRect needed(QWidget* c) {
  // All results are in the parent's coordinates, like the geometry itself, so that they can be
  // compared with the parent's rectangle and with the siblings.
  const QRect g = c->geometry();
  if (auto* b = qobject_cast<QPushButton*>(c)) {
    int w = 0;
    for (const QString& line : QString(b->text()).remove(u'&').split(u'\n'))
      w = std::max(w, b->fontMetrics().horizontalAdvance(line));
    // The caption gets 4 px of air on each side and is taken as centred. A button at x 10, 100 px
    // wide, with a 40 px caption needs 48 px, which start at 10 + (100 - 48) / 2 = 36; its blank
    // ends may be covered or cut.
    const int need = std::min(g.width(), w + 8);
    return QRect(g.x() + (g.width() - need) / 2, g.y(), need, g.height());
  }
  if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))
    return QRect(g.x(), g.y(),
                 std::min(g.width(), checkBoxTextEnd(static_cast<QAbstractButton*>(c))),
                 g.height());
  if (auto* l = qobject_cast<QLabel*>(c)) {
    // A picture, or a label with no text, has no smaller part that would do, so all of it must
    // show.
    if (!l->pixmap().isNull() || l->text().isEmpty()) return g;
    const QRect inside = l->contentsRect();
    QSize text = l->wordWrap() ? QSize(inside.width(), l->heightForWidth(l->width()))
                               : l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
    // Text bigger than the label is held to the label's inside. Here only the place counts; a
    // wrapped label too low for its text is reported by expectTextsWhole.
    text = text.boundedTo(inside.size());
    // The text stands where the alignment puts it, mirrored for right-to-left layouts, so a short
    // right-aligned text leaves the label's left part free to be covered. The rectangle is the
    // label's own until it is moved by the label's corner.
    return QStyle::alignedRect(l->layoutDirection(),
                               QStyle::visualAlignment(l->layoutDirection(), l->alignment()), text,
                               inside)
        .translated(g.topLeft());
  }
  return g;
}

// Where a sibling lying over a control hides something of it.
QRegion hideable(QWidget* c) {
  // Only the tabs count. The empty strip after the last tab often holds other controls, and
  // nothing is lost when they lie on it.
  if (auto* t = qobject_cast<QTabBar*>(c)) {
    QRegion r;
    for (int i = 0; i < t->count(); ++i) r += t->tabRect(i).translated(c->pos());
    return r;
  }
  return QRegion(needed(c));
}

// A splitter's bar drawn over the edge of the pane beside it covers nothing of it.
bool bar(const QWidget* c) {
  // Six pixels or less in either direction make a childless frame a bar. Such a frame is skipped
  // only as the covering control; it is still checked for being covered or cut itself.
  auto* f = qobject_cast<const QFrame*>(c);
  return f && !qobject_cast<const QLabel*>(c) && f->children().isEmpty() &&
         (f->width() <= 6 || f->height() <= 6);
}

// A control set on a frame, a group or a tab strip's body lies on it, not over it.
bool holder(QWidget* c) {
  // Labels and scroll areas are QFrames as well, so they must be turned away before the cast to
  // QFrame below, or text under another control would pass as a background.
  if (qobject_cast<QLabel*>(c) || composite(c)) return false;
  // The last test compares the class name exactly: a plain QWidget used as a panel counts, but a
  // subclass of it does not.
  return qobject_cast<QFrame*>(c) || qobject_cast<QGroupBox*>(c) || qobject_cast<QTabWidget*>(c) ||
         qobject_cast<QTabBar*>(c) ||
         QString::fromLatin1(c->metaObject()->className()) == QLatin1String("QWidget");
}

// Goes down the tree and compares each control with its direct parent and its siblings only, so
// all rectangles of one step share one coordinate system. The root is handed along just to name
// the window in the messages.
void walkPlaced(QWidget* root, QWidget* parent) {
  const QList<QWidget*> kids = shownChildren(parent);
  // Layouts of Qt's own place these children.
  const bool ownLayout = qobject_cast<QTabWidget*>(parent) || qobject_cast<QMainWindow*>(parent) ||
                         qobject_cast<QStackedWidget*>(parent);
  for (int i = 0; i < kids.size(); ++i) {
    QWidget* c = kids[i];
    // The pages of a QTabWidget sit in a stacked widget with a qt_ name. Skipping that one as
    // internal would leave every control on the tab pages unchecked.
    if (internal(c) && !qobject_cast<QStackedWidget*>(c)) continue;
    // A control set wholly beyond the edge is out of sight until the window grows to it.
    if (!c->geometry().intersects(parent->rect())) continue;
    const QRect need = needed(c);
    // One pixel over the edge is allowed on each side, so that rounding in a scaled design is no
    // failure.
    const QRect inside = parent->rect().adjusted(-1, -1, 1, 1);
    if (!inside.contains(need))
      ADD_FAILURE() << nameOf(root) << ": " << ctl(c) << " at " << rectText(c->geometry())
                    << " reaches out of " << ctl(parent) << " " << parent->width() << "x"
                    << parent->height() << " (it needs " << rectText(need) << ")";
    if (!ownLayout && !decoration(c)) {
      for (int j = 0; j < kids.size(); ++j) {
        if (i == j) continue;
        QWidget* o = kids[j];
        if (internal(o) || decoration(o) || !o->geometry().intersects(parent->rect())) continue;
        // Later children lie over earlier ones.
        if (j < i) continue;
        // Wholly inside a holder means placed on it, like a button on a frame. A control that
        // sticks out over the holder's edge is not excused and goes on to the overlap test.
        if (holder(c) && c->geometry().contains(o->geometry())) continue;
        if (bar(o)) continue;
        const QRegion hidden = hideable(c) & o->geometry();
        const QRect both = hidden.boundingRect();
        // A shared strip one pixel wide or high is borders touching. A common area of 1x20 passes,
        // one of 2x2 is reported.
        if (both.width() > 1 && both.height() > 1)
          ADD_FAILURE() << nameOf(root) << ": " << ctl(o) << " at " << rectText(o->geometry())
                        << " covers " << ctl(c) << " at " << rectText(c->geometry()) << " in "
                        << ctl(parent) << " (" << rectText(both) << ")";
      }
    }
    if (!composite(c)) walkPlaced(root, c);
  }
}

int checkBoxTextEnd(QAbstractButton* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
  // The style says where the caption starts, after the indicator and its spacing. With contents
  // starting at 20 and a 75 px caption the text ends at 95, which callers compare with the
  // control's width.
  const QRect contents = box->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
  int w = 0;
  // The ampersand marks the shortcut letter and is not drawn, so it must not be measured; of
  // several lines the widest decides.
  for (const QString& line : QString(box->text()).remove(u'&').split(u'\n'))
    w = std::max(w, box->fontMetrics().horizontalAdvance(line));
  return contents.left() + w;
}

// Asks for each shown cell how much width its delegate wants and compares that with the column and
// with how far the list can scroll. An item can fail either way: its column is too narrow, or its
// end can never be scrolled into view.
void expectItemsWhole(QWidget* root, QAbstractItemView* v) {
  QAbstractItemModel* m = v->model();
  if (!m) return;
  auto* tree = qobject_cast<QTreeView*>(v);
  QScrollBar* h = v->horizontalScrollBar();
  // The rightmost point the user can bring into view, counted from the viewport's present left
  // edge as visualRect counts. A 200 px viewport with 50 still to scroll gives 250; once scrolled
  // to the end it gives 200.
  const int reach = v->viewport()->width() + (h ? h->maximum() - h->value() : 0);
  int reported = 0;
  int seen = 0;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    // At most 400 rows are read, over all levels together, so a long list does not hold up the
    // run. Three reports are enough to show that a list is too narrow.
    for (int row = 0; row < m->rowCount(parent) && seen < 400 && reported < 3; ++row) {
      ++seen;
      for (int col = 0; col < m->columnCount(parent); ++col) {
        if (tree && tree->isColumnHidden(col)) continue;
        const QModelIndex idx = m->index(row, col, parent);
        const QString text = idx.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const QString tip = idx.data(Qt::ToolTipRole).toString();
        // A cut text is accepted where the tooltip carries it in full, since the user can still
        // read it.
        if (!tip.isEmpty() && tip.contains(text.trimmed())) continue;
        const QRect cell = v->visualRect(idx);
        // A row or column that takes no room has nothing to cut.
        if (cell.isEmpty()) continue;
        QStyleOptionViewItem opt;
        // The view's own way of filling this option is protected in Qt, so the parts that change
        // the width are set by hand: font, icon size and elision. Without the icon size an item
        // with an icon could be measured wrongly.
        opt.initFrom(v->viewport());
        opt.font = v->font();
        opt.decorationSize = v->iconSize().isValid()
                                 ? v->iconSize()
                                 : QSize(v->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                         v->style()->pixelMetric(QStyle::PM_SmallIconSize));
        opt.textElideMode = v->textElideMode();
        QAbstractItemDelegate* d = v->itemDelegateForIndex(idx);
        // The delegate's hint includes margins and icon, not just the text. The bare text width
        // serves only where there is no delegate.
        const int need =
            d ? d->sizeHint(opt, idx).width() : v->fontMetrics().horizontalAdvance(text);
        const bool fits = cell.width() + 1 >= need;
        const bool reached = cell.left() + need <= reach + 1;
        if (!fits || !reached) {
          ++reported;
          ADD_FAILURE() << nameOf(root) << ": " << ctl(v) << " cuts '" << text.toStdString()
                        << "': needs " << need << " px, its column gives " << cell.width()
                        << (reached ? "" : " and the list does not scroll to its end")
                        << " (viewport " << v->viewport()->width() << ", scroll "
                        << (h ? h->maximum() : 0) << ")";
          // The other columns of this row are left out, so the three reports tell of three
          // different rows.
          break;
        }
      }
      const QModelIndex first = m->index(row, 0, parent);
      // Children hang on the first column's index. Only opened branches are walked, as the closed
      // ones show nothing.
      if (tree && tree->isExpanded(first)) walk(first);
    }
  };
  walk(v->rootIndex());
}

// Asks the X server for the number of a name and waits for the answer; the 0 lets the server
// create the name if it is new. A failed request gives XCB_ATOM_NONE. XCB allocates replies with
// malloc, hence the free here and in the functions below.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

// What the window manager lets the user do with a top-level window (its frame's buttons).
QStringList allowedActions(QWidget* w) {
  QStringList out;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  // The handle is tested before winId is called, because winId would create a native window for a
  // widget that has none yet. Without X11 the list is empty, as if nothing were allowed.
  if (!x11 || !w->windowHandle()) return out;
  xcb_connection_t* c = x11->connection();
  const xcb_atom_t prop = atom(c, "_NET_WM_ALLOWED_ACTIONS");
  // Lengths are asked in units of 32 bits, so up to 64 actions are read. The answer's length comes
  // back in bytes and is divided by the size of an atom.
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, xcb_window_t(w->winId()), prop, XCB_ATOM_ATOM, 0, 64), nullptr);
  if (!r) return out;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
  const int n = xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t));
  for (int i = 0; i < n; ++i) {
    xcb_get_atom_name_reply_t* nr =
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
    if (nr)
      out << QString::fromLatin1(xcb_get_atom_name_name(nr), xcb_get_atom_name_name_length(nr));
    free(nr);
  }
  free(r);
  return out;
}

// Where the window's inside stands on the screen, as the X server has it once the window
// manager has mapped the window (it frames a window before it maps it): Qt learns the frame
// later, and a busy machine may read a window before that.
QRect insideOnScreen(QWidget* f) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  // Off X11, or before the native window exists, Qt's own idea of the place is all there is.
  if (!x11 || !f->windowHandle()) return QRect(f->mapToGlobal(QPoint(0, 0)), f->size());
  xcb_connection_t* c = x11->connection();
  const auto win = xcb_window_t(f->winId());
  // A window is viewable only when it and all its ancestors are mapped, the frame around it
  // included. If the wait runs out, the place is read all the same.
  Desktop::waitFor([c, win] {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return viewable;
  });
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The window's own 0,0 turned into coordinates of the root window gives the top left of its
  // inside, without title bar and border. Only the position comes from the server, the size is
  // Qt's.
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, win, root, 0, 0), nullptr);
  const QRect inside = t ? QRect(t->dst_x, t->dst_y, f->width(), f->height())
                         : QRect(f->mapToGlobal(QPoint(0, 0)), f->size());
  free(t);
  return inside;
}

// The program's managed windows from the bottom up, as the window manager stacks them.
QList<xcb_window_t> stacking() {
  QList<xcb_window_t> out;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return out;
  xcb_connection_t* c = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The window manager keeps this list on the root window, for all the windows it manages on the
  // display. The caller looks its own up by their ids; an id that is not found is not managed, for
  // instance a popup.
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c,
      xcb_get_property(c, 0, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024),
      nullptr);
  if (!r) return out;
  const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
  const int n = xcb_get_property_value_length(r) / int(sizeof(xcb_window_t));
  for (int i = 0; i < n; ++i) out << ids[i];
  free(r);
  return out;
}

constexpr int kMotifMinimize = 0x20;
constexpr int kMotifMaximize = 0x40;

// The decorations the window asks of the window manager through its Motif hints, as the bits of
// the buttons it keeps; none where it gives no decorations.
int motifDecorations(QWidget* w) {
  // The six single decorations, bits 1 to 6. Bit 0 is left out, as it turns the meaning of the
  // others round: a value of 0x41 means all but maximise, and 0x7e & ~0x41 leaves 0x3e.
  constexpr int all = 0x7e;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !w->windowHandle()) return 0;
  xcb_connection_t* c = x11->connection();
  const xcb_atom_t prop = atom(c, "_MOTIF_WM_HINTS");
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, xcb_window_t(w->winId()), prop, prop, 0, 5), nullptr);
  if (!r) return 0;
  int out = 0;
  // Flags, functions and decorations are the first three words, so a shorter property cannot be
  // read as far as the third.
  if (xcb_get_property_value_length(r) >= int(3 * sizeof(uint32_t))) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    // Flag 2: the decorations are given; their bit 1 means all but those listed.
    if (v[0] & 2) out = (v[2] & 1) ? (all & ~int(v[2])) : int(v[2]);
  }
  free(r);
  return out;
}

// Both images must have this format, since differing() reads their lines as 32-bit pixels; a grab
// may come in another depth.
QImage rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

// Pixels that differ between what the window paints and what the screen shows, over `where`
// (the frame's coordinates); the box around them in `box`.
qint64 differing(const QImage& own, const QImage& seen, const QRegion& where, QRect* box) {
  // Both images start at the frame's top left, so one pair of coordinates serves both. Points
  // outside either image are passed over, not counted as different.
  qint64 n = 0;
  QRect b;
  for (const QRect& r : where) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      if (y < 0 || y >= own.height() || y >= seen.height()) continue;
      const auto* a = reinterpret_cast<const QRgb*>(own.constScanLine(y));
      const auto* s = reinterpret_cast<const QRgb*>(seen.constScanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) {
        if (x < 0 || x >= own.width() || x >= seen.width()) continue;
        const QRgb p = a[x];
        const QRgb q = s[x];
        // The differences of the three colours are added up and must pass 48. A grey shifted by 16
        // gives exactly 48 and counts as the same, one shifted by 17 gives 51 and counts as
        // different.
        if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) >
            48) {
          ++n;
          b |= QRect(x, y, 1, 1);
        }
      }
    }
  }
  *box = b;
  return n;
}

}  // namespace

// Each letter names a button to check: c close, n minimise, and whatever else stands there
// maximise. A capital means the button must be there, a small letter that it must not. "Cx" checks
// close and maximise and wants close alone; minimise is then not looked at.
FrameButtons frameOf(const char* buttons) {
  FrameButtons f;
  for (const char* p = buttons; *p; ++p) {
    const char c = *p;
    const int bit = (c == 'c' || c == 'C')   ? FrameButtons::Close
                    : (c == 'n' || c == 'N') ? FrameButtons::Minimize
                                             : FrameButtons::Maximize;
    f.checked |= bit;
    if (c >= 'A' && c <= 'Z') f.shown |= bit;
  }
  return f;
}

// Read from the screen at each call, and used both in messages and in the name of the folder for
// the shots, so each screen size keeps its own pictures.
QString Sweep::sizeName() {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The shots are numbered through the whole process, so their names sort in the order they were
// taken. The first one empties the folder of the current size, so pictures of an earlier run do
// not mix with the new ones.
void Sweep::shot(const QString& name) {
  static int n = 0;
  const QString dir = QStringLiteral(MRV_BINARY_DIR "/desktop-shots/sweep-") + sizeName();
  if (n == 0) QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  QApplication::processEvents();
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QStringLiteral("%1/%2-%3.png").arg(dir).arg(++n, 2, 10, QLatin1Char('0')).arg(name));
}

// Keeps the event loop running while it waits, so anything may happen to a window meanwhile, its
// deletion included. Callers hold a QPointer where that matters.
bool Sweep::waitShort(const std::function<bool()>& cond) { return QTest::qWaitFor(cond, kShortMs); }

QRect Sweep::workAreaOnScreen() {
  QWidget* port = Desktop::area()->viewport();
  return QRect(port->mapToGlobal(QPoint(0, 0)), port->size());
}

// For a child the frame is a widget that draws its own border, so its 0,0 is the outer corner. For
// a window of its own 0,0 is the inside, and the outer corner is known only through frameGeometry,
// once the window manager has framed it.
QRect Sweep::placeOf(QWidget* w) {
  QWidget* f = Desktop::frameOf(w);
  if (Desktop::subOf(w)) return QRect(f->mapToGlobal(QPoint(0, 0)), f->size());
  waitForFrame(f);
  return f->frameGeometry();
}

// Qt reports the same rectangle for frame and inside until it learns the frame, and that is what
// the wait looks for. Children and frameless windows return at once; a window whose frame is never
// reported costs the full short wait.
void Sweep::waitForFrame(QWidget* f) {
  // A window of its own has its place once the window manager has framed it; Qt never learns
  // some windows' frames, so the wait is short.
  if (f->isWindow() && !f->windowFlags().testFlag(Qt::FramelessWindowHint))
    waitShort([f] { return f->frameGeometry() != f->geometry(); });
}

// The caption must match exactly once the shortcut mark and outer blanks are gone. The first
// visible match wins, and the result is null where there is none.
QWidget* Sweep::button(QWidget* w, const QString& text) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (b->isVisible() && QString(b->text()).remove(u'&').trimmed() == text) return b;
  }
  return nullptr;
}

// Looks at top-level windows only; a child in the work area is never found here.
QWidget* Sweep::shown(const QString& type) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && typeOf(w) == type) return w;
  }
  return nullptr;
}

void Sweep::pressCtrl(int key) {
  // With no window of the program active, or only one that is going away, the user first
  // clicks into the main window.
  const auto shownActive = [] {
    QWidget* a = QApplication::activeWindow();
    return a != nullptr && a->isVisible();
  };
  if (!waitShort(shownActive)) {
    fprintf(stderr, "[sweep] no window of the program is active: the main window is chosen\n");
    Desktop::activateAsTheUser(Desktop::main());
    Desktop::waitFor(shownActive);
  }
  // The focus may belong to a window other than the active one, or to nothing. The key then goes
  // to the active window itself, and where there is none either, no key is sent.
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != QApplication::activeWindow())
    target = QApplication::activeWindow();
  if (target) QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
}

void Sweep::clickToolbar(const QString& key) {
  QToolBar* bar = Desktop::main()->Toolbar1();
  QAction* a = bar->findChild<QAction*>(QStringLiteral("Toolbar1_") + key);
  ASSERT_NE(a, nullptr) << key.toStdString();
  QWidget* b = bar->widgetForAction(a);
  // A button that does not fit in the row is hidden or has no widget, and has to be reached
  // through the arrow at the row's end.
  if (!b || !b->isVisible()) {
    // A narrow row puts the button in the list behind the toolbar's extension arrow.
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(more && more->isVisible())
        << "the toolbar button " << key.toStdString() << " is neither shown nor in the list";
    Desktop::click(more);
    // The row of a main window unfolds with every button; another shows them in a list.
    QMenu* list = nullptr;
    // Either outcome ends the wait: a menu that holds the action, or the button itself having
    // become visible. The button is asked for anew, as the one read before the unfolding may have
    // been null.
    ASSERT_TRUE(waitShort([&] {
      for (QMenu* m : bar->findChildren<QMenu*>())
        if (m->isVisible() && m->actions().contains(a)) list = m;
      b = bar->widgetForAction(a);
      return list != nullptr || (b && b->isVisible());
    })) << "the toolbar's extension does not show "
        << key.toStdString();
    if (!list) {
      Desktop::click(b);
      return;
    }
    const QRect place = list->actionGeometry(a);
    // A menu follows the pointer to know its current entry, so a move is sent before the click.
    QMouseEvent move(QEvent::MouseMove, QPointF(place.center()),
                     QPointF(list->mapToGlobal(place.center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list, &move);
    Desktop::click(list, place.center());
    return;
  }
  // A click where the user sees the button: whatever lies there gets it.
  const QPoint at = b->rect().center();
  QWidget* hit = QApplication::widgetAt(b->mapToGlobal(at));
  EXPECT_EQ(hit, b) << "the toolbar button " << key.toStdString() << " at "
                    << sizeName().toStdString() << " is covered by "
                    << (hit ? ctl(hit) : std::string("nothing"));
  // The click goes to the widget really lying there, with the point turned into its coordinates.
  // The cover has already been reported; the action then does not happen, just as it would not for
  // the user.
  if (hit && hit != b)
    Desktop::click(hit, hit->mapFromGlobal(b->mapToGlobal(at)));
  else
    Desktop::click(b, at);
}

void Sweep::closeAll(const QStringList& types) {
  for (const QString& t : types) {
    // First the windows known by type, then one visible top-level window of the same class that
    // may still be left. Hidden ones are passed over.
    for (QWidget* w : Desktop::windows(t)) {
      if (Desktop::frameOf(w)->isVisible()) Desktop::closeWindow(w);
    }
    if (QWidget* w = shown(t)) {
      // Closing may delete the window, so only the guarded pointer is used afterwards. One that
      // refuses to close delays the run but is not reported here.
      QPointer<QWidget> g(w);
      w->close();
      waitShort([g] { return !g || !g->isVisible(); });
    }
  }
  Desktop::settle();
}

void Sweep::expectControlsPlaced(QWidget* w) {
  ASSERT_NE(w, nullptr);
  walkPlaced(w, w);
  if (QMdiSubWindow* sub = Desktop::subOf(w)) {
    // The window's geometry is relative to its frame, so it can be compared with the frame's
    // inside directly. A maximised child is left out, as its frame is then laid out differently.
    if (!sub->isMaximized() && !sub->contentsRect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
      ADD_FAILURE() << nameOf(w) << " at " << rectText(w->geometry())
                    << " reaches out of its frame's inside " << rectText(sub->contentsRect());
  }
}

void Sweep::expectTextsWhole(QWidget* w) {
  ASSERT_NE(w, nullptr);
  Desktop::expectTextsFit(w);
  for (QLabel* l : w->findChildren<QLabel*>()) {
    if (!l->isVisible() || !l->wordWrap() || l->text().isEmpty()) continue;
    // The height the text takes when broken at the label's present width. Labels that do not wrap
    // are not measured here.
    const int need = l->heightForWidth(l->width());
    EXPECT_LE(need, l->height()) << nameOf(w) << ": the wrapped label " << ctl(l) << " needs "
                                 << need << " px high, it has " << l->height();
  }
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty() || internal(b)) continue;
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
      EXPECT_LE(checkBoxTextEnd(b), b->width())
          << nameOf(w) << ": the caption of " << ctl(b) << " is cut at " << b->width();
    }
    // Two pixels may be missing in height: a caption of two lines in a 15 px font needs 30, and a
    // button 28 high still passes. Check boxes and radio buttons go through this as well, after
    // their width.
    const int lines = int(b->text().count(u'\n')) + 1;
    EXPECT_LE(b->fontMetrics().height() * lines, b->height() + 2)
        << nameOf(w) << ": " << ctl(b) << " is too low for its caption";
  }
  // Qt's own dialogs (files, fonts) size their lists themselves and let the user widen them.
  if (typeOf(w).startsWith(u'Q')) return;
  for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
    // A header is an item view too, but its sections are not rows of a list.
    if (!v->isVisible() || internal(v) || qobject_cast<QHeaderView*>(v)) continue;
    // The list that a combo box drops down sits in a container whose parent is the combo box,
    // hence the two steps up.
    if (v->parentWidget() && qobject_cast<QComboBox*>(v->parentWidget()->parentWidget())) continue;
    expectItemsWhole(w, v);
  }
}

void Sweep::expectInWorkArea(QWidget* w) {
  ASSERT_NE(w, nullptr);
  if (Desktop::subOf(w)) {
    Desktop::expectInsideWorkArea(w);
    return;
  }
  const QRect frame = placeOf(w);
  const QRect area = workAreaOnScreen();
  EXPECT_TRUE(area.contains(frame))
      << nameOf(w) << " at " << rectText(frame) << " leaves the work area " << rectText(area);
}

void Sweep::expectNoWindowOver(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QWidget* top = w->window();
  // Only the part of the screen this window itself takes. For a child that is its place inside the
  // main window, so a window lying over some other part of the main window is no failure.
  const QRect mine(w->mapToGlobal(QPoint(0, 0)), w->size());
  const QList<xcb_window_t> order = stacking();
  const qsizetype at = order.indexOf(xcb_window_t(top->winId()));
  // A window the window manager does not stack lies over all the others.
  if (at < 0) return;
  for (QWidget* t : QApplication::topLevelWidgets()) {
    // Asking winId of a widget that has no native window yet would create one, so the created
    // state is tested first.
    if (!t->isVisible() || t == top || !t->testAttribute(Qt::WA_WState_Created)) continue;
    // The list runs from the bottom up, so a smaller index lies below. A window not in the list
    // gives -1 and is skipped here too.
    if (order.indexOf(xcb_window_t(t->winId())) <= at) continue;
    // A window opened over this one by itself, or modal over it, is meant to be there.
    if (t->parentWidget() && t->parentWidget()->window() == top) continue;
    if (QApplication::activeModalWidget() == t) continue;
    const QRect over = t->frameGeometry() & mine;
    // An overlap of up to two pixels in one direction is taken as borders touching.
    if (over.width() > 2 && over.height() > 2)
      ADD_FAILURE() << nameOf(t) << " lies over " << nameOf(w) << " (" << rectText(over) << ")";
  }
}

void Sweep::expectPaintedAsItStands(QWidget* w, const QString& when) {
  ASSERT_NE(w, nullptr);
  QWidget* f = Desktop::frameOf(w);
  if (!f->isVisible() || f->isMinimized()) return;
  const QPoint origin = f->mapToGlobal(QPoint(0, 0));
  // The part that other widgets of the same window leave free, in the frame's coordinates. What is
  // covered shows something else on the screen and must not be compared.
  QRegion where = f->visibleRegion();
  for (QWidget* t : QApplication::topLevelWidgets()) {
    // The main window is not taken away: a child lies inside it, and its rectangle would remove
    // the whole region and leave nothing to compare.
    if (!t->isVisible() || t == f->window() || t == Desktop::main()) continue;
    where -= QRegion(t->frameGeometry().translated(-origin));
  }
  where &= QRect(-origin, QGuiApplication::primaryScreen()->size());
  qint64 area = 0;
  for (const QRect& r : where) area += qint64(r.width()) * r.height();
  // A window wholly covered or off the screen has no pixel to judge by.
  if (area == 0) return;
  QImage own;
  QImage seen;
  qint64 bad = 0;
  QRect box;
  // The screen catches up with what was last painted within a few turns of the loop.
  const bool same = waitShort([&] {
    Desktop::settle();
    // The window is made to paint itself into an image, which shows what it should look like now;
    // the next grab takes what really stands on the screen at the same place. Both are renewed at
    // each try, so a cursor or a late repaint does not spoil the comparison.
    own = rgb(f->grab().toImage());
    seen = rgb(QGuiApplication::primaryScreen()
                   ->grabWindow(0, origin.x(), origin.y(), f->width(), f->height())
                   .toImage());
    bad = differing(own, seen, where, &box);
    // Up to one pixel in 200 may differ. For a 400x300 window that is 120000 / 200 = 600 pixels.
    return bad * 200 <= area;
  });
  if (!same) {
    const QString dir = QStringLiteral(MRV_BINARY_DIR "/desktop-shots/sweep-") + sizeName();
    QDir().mkpath(dir);
    const QString base = QStringLiteral("%1/stale-%2-%3").arg(dir, typeOf(w), when);
    // Both pictures come from the last try and show exactly what was counted. The name holds the
    // class and the moment of the check, so a repeat for the same pair overwrites them.
    own.save(base + QStringLiteral("-own.png"));
    seen.save(base + QStringLiteral("-screen.png"));
    ADD_FAILURE() << nameOf(w) << " after " << when.toStdString() << ": the screen shows " << bad
                  << " of " << area << " pixels otherwise than the window paints, within "
                  << rectText(box) << " of its frame";
  }
}

void Sweep::expectAllPainted(const QString& when) {
  QMdiArea* area = Desktop::area();
  ASSERT_NE(area, nullptr);
  // Updates are switched off around larger changes to avoid flicker. If they stay off, the area
  // shows old contents until something switches them on again.
  EXPECT_TRUE(area->updatesEnabled()) << "the work area is left with its updates off after "
                                      << when.toStdString() << " at " << sizeName().toStdString();
  EXPECT_TRUE(area->viewport()->updatesEnabled())
      << "the work area's viewport is left with its updates off after " << when.toStdString();
  SCOPED_TRACE(when.toStdString());
  // Behind a maximised window the others are not seen; the area is a pixel shorter while the
  // maximised window's buttons stand in the menu bar, and the others fit again once it gives way.
  bool maximised = false;
  // This has to be known for the whole area before any single child is judged, so it takes a loop
  // of its own.
  for (QMdiSubWindow* sub : area->subWindowList())
    maximised = maximised || (sub->isVisible() && sub->isMaximized());
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (sub->isVisible() && sub->widget()) {
      expectPaintedAsItStands(sub->widget(), when);
      if (!sub->isMinimized() && (sub->isMaximized() || !maximised))
        Desktop::expectInsideWorkArea(sub->widget());
    }
  }
  // The main window is not compared as a whole, and tooltips and popups come and go by themselves.
  for (QWidget* t : QApplication::topLevelWidgets()) {
    if (t->isVisible() && t != Desktop::main() && t->windowType() != Qt::ToolTip &&
        t->windowType() != Qt::Popup)
      expectPaintedAsItStands(t, when);
  }
}

void Sweep::expectFocusInside(QWidget* w) {
  ASSERT_NE(w, nullptr);
  const bool focused = waitShort([w] {
    // Focus on the window itself is not enough: the user's keys would then reach none of its
    // controls.
    QWidget* f = QApplication::focusWidget();
    return f && f != w && w->isAncestorOf(f) && f->isVisible();
  });
  QWidget* f = QApplication::focusWidget();
  EXPECT_TRUE(focused) << nameOf(w) << " opens with no control of its own focused; "
                       << (f ? ctl(f) + " of " + nameOf(f->window()) : std::string("nothing"))
                       << " has the keys";
}

void Sweep::expectPopupsStayOpen(QWidget* w) {
  ASSERT_NE(w, nullptr);
  // Opening a list may run the program's own code, which can close or delete the window or rebuild
  // its boxes. So the window, the boxes and the lists are held by guarded pointers, and the names
  // are taken beforehand for the messages.
  QPointer<QWidget> guard(w);
  const std::string window = nameOf(w);
  QList<QPointer<QComboBox>> boxes;
  for (QComboBox* c : w->findChildren<QComboBox*>()) boxes << c;
  for (const QPointer<QComboBox>& c : boxes) {
    if (!c || !c->isVisible() || !c->isEnabled() || internal(c)) continue;
    const std::string name = ctl(c);
    // Each box is opened twice, by the mouse and then by the keys, because the two ways go through
    // different event handling.
    for (const bool keys : {false, true}) {
      if (!c) break;
      QPointer<QAbstractItemView> view = c->view();
      if (keys) {
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
      } else {
        // The arrow opens an editable box's list; the whole box the others'.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect arrow =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, c);
        // In an editable box a click into the middle only sets the text cursor, so the arrow is
        // aimed at.
        Desktop::click(c, c->isEditable() && arrow.isValid() ? arrow.center() : c->rect().center());
      }
      const bool opened = waitShort([view] { return view && view->isVisible(); });
      Desktop::settle();
      EXPECT_TRUE(opened) << window << ": the list of " << name << " did not open by "
                          << (keys ? "Alt+Down" : "a click");
      EXPECT_TRUE(guard && Desktop::frameOf(guard)->isVisible())
          << window << " closed when the list of " << name << " opened by "
          << (keys ? "Alt+Down" : "a click");
      // Without the window there is nothing left to check, and the failure above has already told
      // of it.
      if (!guard) return;
      if (view && view->isVisible()) {
        QTest::keyClick(view, Qt::Key_Escape);
        waitShort([view] { return !view || !view->isVisible(); });
      }
      Desktop::settle();
      EXPECT_TRUE(guard && Desktop::frameOf(guard)->isVisible())
          << window << " closed when the list of " << name << " closed";
      // A window that is merely hidden also ends the check, since its remaining boxes could not be
      // clicked.
      if (!guard || !Desktop::frameOf(guard)->isVisible()) return;
    }
  }
}

void Sweep::expectFrameButtons(QWidget* w, FrameButtons want) {
  ASSERT_NE(w, nullptr);
  if (!want.checked) return;
  int has = 0;
  QString how;
  if (QMdiSubWindow* sub = Desktop::subOf(w)) {
    // A child's title bar is drawn by Qt from these flags, so they tell what the user sees.
    const Qt::WindowFlags fl = sub->windowFlags();
    if (fl & Qt::WindowCloseButtonHint) has |= FrameButtons::Close;
    if (fl & Qt::WindowMinimizeButtonHint) has |= FrameButtons::Minimize;
    if (fl & Qt::WindowMaximizeButtonHint) has |= FrameButtons::Maximize;
    how = QStringLiteral("its frame's flags");
  } else {
    // The maximise button is the window manager's: it offers it while the window can be
    // resized and its Motif decorations do not leave it out. Close and minimise are what the
    // window asks for: openbox lets no hint take them away from a dialog.
    const QStringList actions = allowedActions(w);
    const int decor = motifDecorations(w);
    const Qt::WindowFlags fl = w->windowFlags();
    // Both must agree: the window asks for the button, and the window manager allows closing.
    if ((fl & Qt::WindowCloseButtonHint) && actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")))
      has |= FrameButtons::Close;
    if (fl & Qt::WindowMinimizeButtonHint) has |= FrameButtons::Minimize;
    if (actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ")) ||
        actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_VERT")) || (decor & kMotifMaximize))
      has |= FrameButtons::Maximize;
    how = QStringLiteral("flags %1, Motif decorations %2, actions ")
              .arg(int(fl), 0, 16)
              .arg(decor, 0, 16) +
          actions.filter(QStringLiteral("MAXIMIZE")).join(u' ');
  }
  static const struct {
    int bit;
    const char* name;
  } kinds[] = {{FrameButtons::Close, "close"},
               {FrameButtons::Minimize, "minimise"},
               {FrameButtons::Maximize, "maximise"}};
  for (const auto& k : kinds) {
    // A button the entry does not name is neither wanted nor forbidden.
    if (!(want.checked & k.bit)) continue;
    const bool wanted = want.shown & k.bit;
    EXPECT_EQ(bool(has & k.bit), wanted) << nameOf(w) << (wanted ? " lacks its " : " has a ")
                                         << k.name << " button (" << how.toStdString() << ")";
  }
}

// An editable text box may write the Tab into its text instead of passing the focus on. Sending it
// one would change the contents, so expectTabRound moves on from such a box in another way.
static bool takesTab(QWidget* f) {
  if (auto* p = qobject_cast<QPlainTextEdit*>(f)) return !p->isReadOnly() && !p->tabChangesFocus();
  if (auto* t = qobject_cast<QTextEdit*>(f)) return !t->isReadOnly() && !t->tabChangesFocus();
  return false;
}

// Collects the controls that Tab should stop at, then walks from the present focus until it is
// back there, and reports those never met. It relies on a focus already being inside the window;
// without one the walk ends at once and every expected control is reported.
void Sweep::expectTabRound(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QList<QWidget*> want;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!c->isVisible() || !c->isEnabled() || internal(c) || c->isWindow()) continue;
    // The default button (Enter presses it) is a stop of the round as well.
    auto* push = qobject_cast<QPushButton*>(c);
    const bool isDefault = push && push->isDefault();
    // A control with a focus proxy hands the focus on, so it would never be seen to have it; the
    // proxy is listed itself if it takes Tab.
    if ((!(c->focusPolicy() & Qt::TabFocus) && !isDefault) || c->focusProxy()) continue;
    // One of a group of choices takes the Tab; a composite's insides are its own.
    if (qobject_cast<QRadioButton*>(c)) continue;
    bool inside = false;
    for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
      if (composite(p)) inside = true;
    if (!inside) want << c;
  }
  // With fewer than two stops there is nowhere for Tab to go.
  if (want.size() < 2) return;
  // The row counts are kept to show that Tab only moved the focus: in a list being edited it could
  // add a row.
  QMap<QAbstractItemView*, int> rows;
  for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
    if (v->model()) rows.insert(v, v->model()->rowCount());
  QList<QWidget*> reached;
  QWidget* start = QApplication::focusWidget();
  // Two full rounds and a little more, so a focus chain that never comes back to the start still
  // ends. With five controls that makes 14 steps.
  for (int i = 0; i < want.size() * 2 + 4; ++i) {
    QWidget* f = QApplication::focusWidget();
    if (!f || !w->isAncestorOf(f)) break;
    if (takesTab(f)) {
      // A text box that writes the Tab is left the way the focus chain goes on.
      QWidget* n = f->nextInFocusChain();
      // Qt's focus chain is a ring through all the widgets of the window, so hidden, disabled and
      // unfocusable ones are stepped over, and coming back to the box itself means there is no
      // other stop.
      while (n && n != f &&
             (!n->isVisible() || !n->isEnabled() || !(n->focusPolicy() & Qt::TabFocus)))
        n = n->nextInFocusChain();
      if (n && n != f) n->setFocus(Qt::TabFocusReason);
    } else {
      QTest::keyClick(f, Qt::Key_Tab);
    }
    Desktop::settle();
    QWidget* next = QApplication::focusWidget();
    if (next == f) {
      // The control kept the Tab for itself, as a table does for its cells. Ctrl+Tab is the usual
      // way out; if that does not help either, the walk ends here.
      QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier);
      Desktop::settle();
      next = QApplication::focusWidget();
      if (next == f) break;
    }
    if (!next) break;
    // The focus may sit on an inner widget, such as the edit field of a spin box. Going up through
    // the parents counts the listed control around it as reached.
    for (QWidget* p = next; p && p != w; p = p->parentWidget())
      if (want.contains(p) && !reached.contains(p)) reached << p;
    if (next == start) break;
  }
  for (QWidget* c : want) {
    EXPECT_TRUE(reached.contains(c)) << nameOf(w) << ": Tab never reaches " << ctl(c);
  }
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    if (!it.key()->model()) continue;
    EXPECT_EQ(it.key()->model()->rowCount(), it.value())
        << nameOf(w) << ": going round with Tab changed the rows of " << ctl(it.key());
  }
}

void Sweep::expectMaximiseAndRestore(QWidget* w) {
  QMdiSubWindow* sub = Desktop::subOf(w);
  ASSERT_NE(sub, nullptr);
  if (!(sub->windowFlags() & Qt::WindowMaximizeButtonHint)) return;
  // The frame does not tell where its buttons are, so the title bar is described to the style once
  // more, with the same flags, state and text, and the style gives the button's rectangle.
  QStyleOptionTitleBar opt;
  opt.initFrom(sub);
  opt.subControls = QStyle::SC_All;
  opt.titleBarFlags = sub->windowFlags();
  opt.titleBarState = int(sub->windowState());
  opt.text = sub->windowTitle();
  // The frame's title bar lies inside its border, as the frame itself lays it out.
  const int border = 4;
  // For a frame 300 px wide the bar runs from x 4 over 292 px. Were this off, the click would miss
  // the button and the assertion after it would fail.
  opt.rect = QRect(border, border, sub->width() - 2 * border,
                   sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub) - border);
  const QRect maxButton =
      sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarMaxButton, sub);
  ASSERT_TRUE(maxButton.isValid());
  // The pointer comes over the button first: the frame reads the button under it on the move.
  const QPoint at = maxButton.center();
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(sub->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(sub, &move);
  Desktop::click(sub, at);
  ASSERT_TRUE(waitShort([sub] { return sub->isMaximized(); }))
      << nameOf(w) << ": its maximise button at " << rectText(maxButton) << " of the frame "
      << sub->width() << "x" << sub->height() << " did nothing";
  // The window fills the work area, or sets itself back to normal as some windows do.
  const QRect area = Desktop::workArea();
  // Top and bottom may be off by two pixels together; the sides are not looked at.
  const auto fills = [w, &area] {
    const QRect r(w->mapTo(Desktop::area()->viewport(), QPoint(0, 0)), w->size());
    return qAbs(r.top() - area.top()) + qAbs(r.bottom() - area.bottom()) <= 2;
  };
  // Maximised and filling the area arrive at different moments, and a window may undo the
  // maximising in between. Waiting for either keeps the next test from reading a state half way.
  waitShort([&] { return !sub->isMaximized() || fills(); });
  Desktop::settle();
  if (!sub->isMaximized()) {
    expectAllPainted(QStringLiteral("maximise refused"));
    return;
  }
  const QRect inArea(w->mapTo(Desktop::area()->viewport(), QPoint(0, 0)), w->size());
  EXPECT_LE(qAbs(inArea.top() - area.top()) + qAbs(inArea.bottom() - area.bottom()), 2)
      << nameOf(w) << " maximised lies at " << rectText(inArea) << " in the work area "
      << rectText(area);
  expectControlsPlaced(w);
  expectPaintedAsItStands(w, QStringLiteral("maximise"));
  shot(typeOf(w) + QStringLiteral("-maximised"));
  sub->showNormal();
  ASSERT_TRUE(waitShort([sub] { return !sub->isMaximized(); }));
  Desktop::settle();
  // All windows are looked at here, since the others were hidden behind the maximised one and must
  // all be painted again.
  expectAllPainted(QStringLiteral("restore"));
}

// The order matters. The focus is looked at first, before any step can move it, then come the
// checks that only look, then the picture. Tab round, opening the lists and the entry's own probe
// change the window, so they come last.
void Sweep::inspect(QWidget* w, const SweepWindow& e) {
  SCOPED_TRACE(e.name.toStdString());
  // Running out of time is not a failure by itself; the checks below then judge the window as it
  // is.
  if (e.ready) waitShort([&] { return e.ready(w); });
  // What the window manager and the window's own queued steps deliver after the show.
  Desktop::waitActive(w);
  Desktop::settle();
  expectFocusInside(w);
  if (e.mayBeMaximised && Desktop::frameOf(w)->isMaximized()) {
    EXPECT_TRUE(Desktop::isActive(w)) << nameOf(w) << " is not active";
    // Maximised, it fills the work area.
    const QRect r(w->mapTo(Desktop::area()->viewport(), QPoint(0, 0)), w->size());
    const QRect area = Desktop::workArea();
    // The window is widened by two pixels on each side before it must hold the whole work area, so
    // small gaps at the edges pass.
    EXPECT_TRUE(r.adjusted(-2, -2, 2, 2).contains(area))
        << nameOf(w) << " is maximised but lies at " << rectText(r) << " in the work area "
        << rectText(area);
  } else {
    Desktop::expectShownNormalActive(w);
  }
  expectInWorkArea(w);
  expectControlsPlaced(w);
  expectTextsWhole(w);
  expectNoWindowOver(w);
  expectFrameButtons(w, e.frame);
  expectPaintedAsItStands(w, QStringLiteral("open"));
  shot(e.name);
  // From here on each step may close the window, so each asks first whether it is still there.
  QPointer<QWidget> alive(w);
  if (e.tabRound) expectTabRound(w);
  if (alive) expectPopupsStayOpen(w);
  if (alive && e.probe) e.probe(w);
  EXPECT_TRUE(alive) << e.name.toStdString() << " went while it was checked";
}

namespace {

// The windows of the type that show now: those the registry knows and the program's top levels.
QList<QWidget*> shownOfType(const QString& type) {
  QList<QWidget*> out;
  for (QWidget* w : Desktop::windows(type))
    if (Desktop::frameOf(w)->isVisible()) out << w;
  // A window can be in both lists, and is then taken once.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && typeOf(w) == type && !out.contains(w)) out << w;
  return out;
}

// The window of the entry's type that its action showed or brought forward.
QWidget* openOne(const SweepWindow& e) {
  // Remembered before the action, to tell a new window from one that was open already.
  const QList<QWidget*> before = shownOfType(e.type);
  e.open();
  QPointer<QWidget> found;
  Desktop::waitFor([&] {
    for (QWidget* w : shownOfType(e.type)) {
      // A window that was already open counts only once it is active, for an action may bring it
      // forward instead of making another.
      if (!before.contains(w) || Desktop::isActive(w)) {
        found = w;
        return true;
      }
    }
    return false;
  });
  if (found) Desktop::waitActive(found);
  // Null where nothing came in time, or where the window went while it was waited for.
  return found;
}

}  // namespace

// What the openings of a window compare: a child's frame in the work area; for a window of its
// own, its inside on the screen, which stands for its frame (the frame's edges do not change).
static QRect sameness(QWidget* w) {
  if (Desktop::subOf(w)) return Sweep::placeOf(w);
  // The program moves a window placed before its frame came once the frame has come.
  Sweep::waitForFrame(Desktop::frameOf(w));
  // Gives a late move of the program's time to happen, so the final place is read.
  Desktop::settle();
  return insideOnScreen(Desktop::frameOf(w));
}

// Closes a modal window whatever buttons its frame has: its close, then Esc, then hiding it.
static void dismiss(QPointer<QWidget> w) {
  if (!w || !w->isVisible()) return;
  // Any of these steps may delete the window, so the guarded pointer is asked before each next
  // one. Hiding comes last because it works without the window's consent, and for a QDialog it
  // also ends the loop that exec runs, so the opening action can return.
  w->close();
  if (w && w->isVisible()) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  }
  if (w && w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
  if (w && w->isVisible()) w->hide();
}

// Opens the entry's window up to four times. The first time it goes through all the checks, the
// later times only its place is noted, and at the end each place is compared with the first. A
// window that fails to show ends the rounds, but the places gathered so far are still compared.
void Sweep::visit(const SweepWindow& e) {
  SCOPED_TRACE((e.name + QStringLiteral(" at ") + sizeName()).toStdString());
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  // Where the time of a run goes, in its log.
  fprintf(stderr, "[sweep %6.1f s] %s\n", clock.elapsed() / 1000.0, qPrintable(e.name));
  QList<QRect> places;
  // A message box the opening brings is answered and told; the message box's own entry has none.
  std::unique_ptr<MsgAnswerer> boxes;
  // The answerer lives for the whole visit and gathers the texts of the boxes it answers. For the
  // message box's own entry it would answer the very window under test.
  if (e.type != QLatin1String("frmMessage")) boxes = std::make_unique<MsgAnswerer>();
  for (int round = 0; round < 4; ++round) {
    QPointer<QWidget> seen;
    if (e.modal) {
      bool done = false;
      // Must be set up before the action runs: a modal window holds the action in its own event
      // loop, so the checks have to run from within that loop. The callback also has to close the
      // window, or the action would never return.
      WhenShown::run([type = e.type](QWidget* w) { return typeOf(w) == type; },
                     [&, round](QWidget* w) {
                       seen = w;
                       waitShort([w] { return w->isActiveWindow(); });
                       QPointer<QWidget> g(w);
                       if (round == 0) inspect(w, e);
                       // Its place as it stands once built: a window may grow while it works.
                       if (g && round > 0 && e.ready) waitShort([&] { return g && e.ready(g); });
                       if (g) Desktop::settle();
                       if (g) places << sameness(g);
                       dismiss(g);
                       done = true;
                     });
      e.open();
      // The modal window has come and gone inside the action.
      const bool came = waitShort([&] { return done; });
      // A callback that has not run yet holds references to variables of this round, so it must be
      // dropped before they go out of scope.
      WhenShown::dropAll();
      if (!came) {
        ADD_FAILURE() << e.name.toStdString() << " did not show at opening " << round + 1;
        break;
      }
    } else {
      QWidget* w = openOne(e);
      if (!w) {
        QStringList states;
        // Tells apart the ways to fail: no window at all, one that stayed hidden, or an old one
        // that was not brought forward.
        for (QWidget* x : Desktop::windows(e.type))
          states << QStringLiteral("%1 %2").arg(
              Desktop::frameOf(x)->isVisible() ? "shown" : "hidden",
              Desktop::isActive(x) ? "active" : "inactive");
        QWidget* active = QApplication::activeWindow();
        ADD_FAILURE() << e.name.toStdString() << " did not show at opening " << round + 1
                      << " (windows of the type: " << states.join(u',').toStdString()
                      << "; the active window: " << (active ? nameOf(active) : "none") << ")";
        shot(e.name + QStringLiteral("-did-not-show"));
        break;
      }
      seen = w;
      if (round == 0) {
        inspect(w, e);
        if (!seen) {
          ADD_FAILURE() << e.name.toStdString() << " went while it was checked";
          closeAll(e.leave);
          return;
        }
        // Maximising is tried on children only, and not where the entry says that the maximise
        // button must be missing.
        if (Desktop::subOf(w) && !(e.frame.checked & FrameButtons::Maximize &&
                                   !(e.frame.shown & FrameButtons::Maximize)))
          expectMaximiseAndRestore(w);
      }
      if (seen && round > 0 && e.ready) waitShort([&] { return seen && e.ready(seen); });
      if (!seen) {
        ADD_FAILURE() << e.name.toStdString() << " went by itself at opening " << round + 1;
        closeAll(e.leave);
        return;
      }
      // Read before closing, as a closed window has no place on the screen any more.
      places << sameness(seen);
      if (Desktop::frameOf(seen)->isVisible()) Desktop::closeWindow(seen);
    }
    // Windows the action leaves behind are closed in each round, so that the next opening starts
    // from the same state.
    closeAll(e.leave);
    if (!e.samePlace) break;
  }
  if (boxes && !boxes->texts.isEmpty())
    ADD_FAILURE() << e.name.toStdString() << ": opening it brought the message "
                  << boxes->texts.join(QStringLiteral(" | ")).toStdString();
  // Only the top left corner is compared; the size may differ between openings. The index counts
  // from 0, so places[1] belongs to opening 2, and with a single place there is nothing to
  // compare.
  for (int i = 1; i < places.size(); ++i) {
    EXPECT_EQ(places[i].topLeft(), places[0].topLeft())
        << e.name.toStdString() << " at " << sizeName().toStdString() << ": opening " << i + 1
        << " shows it at " << rectText(places[i]) << ", the first at " << rectText(places[0]);
  }
}
