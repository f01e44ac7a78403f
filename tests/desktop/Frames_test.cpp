// The frame of the program as the user sees it: after a search from a maximised document and
// after every arrangement of the windows, the screen shows each window as it now stands (its own
// rendering, not stale pixels); windows that keep a place open where they were closed, inside
// the work area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "Desktop.h"
#include "Twips.h"
#include "WebBrowser.h"
#include "cWindows.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmResult.h"
#include "frmSearch.h"

namespace {

frmMain* info() { return qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain"))); }

QList<QWidget*> documents() { return Desktop::windows(QStringLiteral("frmDocument")); }

// The share of the widget's visible pixels on the screen that differ from its own rendering.
// Windows of the program's own that lie over it are left out.
double stalePixels(QWidget* w) {
  QRegion seen = w->visibleRegion();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == w->window() || !top->isVisible() || top->windowType() == Qt::ToolTip) continue;
    seen -= QRect(w->mapFromGlobal(top->frameGeometry().topLeft()), top->frameGeometry().size());
  }
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  const QImage screen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  qint64 all = 0, differ = 0;
  for (const QRect& r : seen) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      if (y >= screen.height() || y >= own.height()) continue;
      const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
      const auto* b = reinterpret_cast<const QRgb*>(own.constScanLine(y));
      for (int x = r.left(); x <= r.right() && x < screen.width() && x < own.width(); ++x) {
        ++all;
        if ((a[x] & 0xffffff) != (b[x] & 0xffffff)) ++differ;
      }
    }
  }
  return all == 0 ? 0.0 : double(differ) / double(all);
}

// The screen comes to show the widget as it stands (a few pixels may differ: a blinking caret).
void expectPainted(QWidget* w, const QString& what) {
  ASSERT_NE(w, nullptr);
  double stale = 1.0;
  Desktop::waitFor([&] {
    Desktop::settle();
    return (stale = stalePixels(w)) < 0.01;
  });
  EXPECT_LT(stale, 0.01) << what.toStdString() << ": " << int(stale * 100)
                         << "% of the screen's pixels are not the window's own";
}

void expectAreaPaints(const QString& what) {
  QMdiArea* area = Desktop::area();
  EXPECT_TRUE(area->updatesEnabled()) << what.toStdString() << ": the work area paints no more";
  EXPECT_TRUE(area->viewport()->updatesEnabled())
      << what.toStdString() << ": the work area paints no more";
  expectPainted(area->viewport(), what);
}

// The page of a document window spans the window as it now stands.
void expectPageSpans(frmDocument* d) {
  const int treeW = d->TreeView1->isHidden() ? 0 : d->TreeView1->width();
  EXPECT_NEAR(d->WebBrowser1->x() + d->WebBrowser1->width(), d->width() + 1, 2)
      << "the page keeps the width of " << d->WebBrowser1->width() << " in a window " << d->width()
      << " wide (tree " << treeW << ")";
  EXPECT_EQ(d->WebBrowser1->height(), d->height());
}

// Ctrl and a letter where the keys go now.
void pressCtrl(Qt::Key key) {
  ASSERT_TRUE(Desktop::waitFor([] { return QApplication::activeWindow() != nullptr; }));
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != QApplication::activeWindow())
    target = QApplication::activeWindow();
  QTest::keyClick(target, key, Qt::ControlModifier);
}

frmDocument* activateAnAct();

TEST(Frames, ASearchFromAMaximisedDocumentLeavesEveryWindowPainted) {
  // An act open from the earlier steps, else one opened now.
  frmDocument* d = activateAnAct();
  if (!d) d = Desktop::openTitle(0);
  ASSERT_NE(d, nullptr) << "no document opened";
  QMdiSubWindow* sub = Desktop::subOf(d);
  sub->showMaximized();
  ASSERT_TRUE(Desktop::waitFor([sub] { return sub->isMaximized(); }));
  // Maximised from its normal state, as the frame's own button does: the page begins at the top
  // of the frame, with no band left where the title bar was.
  Desktop::settle();
  EXPECT_EQ(d->geometry(), sub->contentsRect());
  EXPECT_EQ(d->WebBrowser1->mapTo(sub, QPoint(0, 0)).y(), sub->contentsRect().top());
  EXPECT_EQ(d->WebBrowser1->height(), d->height());
  QWidget* s = Desktop::openBy([] { pressCtrl(Qt::Key_G); }, QStringLiteral("frmSearch"));
  ASSERT_NE(s, nullptr);
  auto* search = qobject_cast<frmSearch*>(s);
  search->txtSearch->selectAll();
  QTest::keyClick(search->txtSearch, Qt::Key_Delete);
  Desktop::type(search->txtSearch, QStringLiteral("данък"));
  const QList<QWidget*> before = Desktop::windows(QStringLiteral("frmResult"));
  QTest::keyClick(search->txtSearch, Qt::Key_Return);
  frmResult* r = nullptr;
  ASSERT_TRUE(Desktop::waitFor([&] {
    for (QWidget* each : Desktop::windows(QStringLiteral("frmResult")))
      if (!before.contains(each) && Desktop::frameOf(each)->isVisible())
        r = qobject_cast<frmResult*>(each);
    return r && r->ListView1->isVisible() && r->ListView1->topLevelItemCount() > 0;
  })) << "the search left no results window";
  Desktop::settle();
  Desktop::expectInsideWorkArea(r);
  expectAreaPaints(QStringLiteral("the results of a search from a maximised document"));
  Desktop::shot("frames-search-maximised");

  // The main window resized: the work area still paints.
  frmMDIForm* m = Desktop::main();
  m->showNormal();
  ASSERT_TRUE(Desktop::waitFor([m] { return !m->isMaximized(); }));
  m->resize(900, 700);
  ASSERT_TRUE(Desktop::waitFor([m] { return m->width() == 900; }));
  expectAreaPaints(QStringLiteral("the main window made smaller"));
  m->showMaximized();
  ASSERT_TRUE(Desktop::waitFor([m] { return m->isMaximized(); }));
  ASSERT_TRUE(Desktop::waitFor([] { return Desktop::workArea().width() > 900; }));
  expectAreaPaints(QStringLiteral("the main window maximised again"));
  Desktop::shot("frames-main-resized");

  Desktop::closeWindow(r);
  Desktop::closeWindow(s);
  if (QMdiSubWindow* ds = Desktop::subOf(d); ds && ds->isMaximized()) ds->showNormal();
  Desktop::waitFor([d] { return !Desktop::subOf(d)->isMaximized(); });
  Desktop::expectAlive();
}

TEST(Frames, ArrangingTheWindowsRepaintsEachAtItsNewSize) {
  while (documents().size() < 2) {
    ASSERT_NE(Desktop::openTitle(int(documents().size())), nullptr);
  }
  for (int item : {0, 2, 1, 0}) {
    SCOPED_TRACE(item);
    Desktop::clickMenu(QStringLiteral("mnuWindows"), item);
    Desktop::settle();
    for (QWidget* w : documents()) {
      auto* d = qobject_cast<frmDocument*>(w);
      if (Desktop::subOf(d)->isMinimized()) continue;
      Desktop::expectInsideWorkArea(d);
      expectPageSpans(d);
    }
    expectAreaPaints(QStringLiteral("arranged by item %1").arg(item));
    Desktop::shot(QStringLiteral("frames-arranged%1").arg(item));
  }
  Desktop::expectAlive();
}

// Where a window's frame lies: in the work area for a child of it, on the screen for a window
// of its own; and whether that is inside the work area.
QRect placeOf(QWidget* w) {
  QWidget* f = Desktop::frameOf(w);
  return Desktop::subOf(w) ? f->geometry() : f->frameGeometry();
}

bool insideWorkArea(QWidget* w) {
  if (Desktop::subOf(w)) return Desktop::workArea().contains(placeOf(w));
  const QWidget* port = Desktop::area()->viewport();
  return QRect(port->mapToGlobal(QPoint(0, 0)), port->size()).contains(placeOf(w));
}

// Makes an act version's window the active one, as a click on its title bar does.
frmDocument* activateAnAct() {
  for (QWidget* w : documents()) {
    auto* d = qobject_cast<frmDocument*>(w);
    if (!d || !d->tag().startsWith(QLatin1Char('V'))) continue;
    QMdiSubWindow* sub = Desktop::subOf(d);
    if (sub->isMinimized()) sub->showNormal();
    Desktop::click(sub, QPoint(sub->width() / 3, 8));
    if (Desktop::waitFor([d] { return Desktop::activeChild() == d; })) return d;
  }
  return nullptr;
}

TEST(Frames, WindowsOpenInsideTheWorkAreaWhereTheyWereClosed) {
  struct Case {
    const char* menu;
    int item;
    const char* type;
    QPoint designed;  // twips of the frame's place in the work area; (-1, -1): none to check
  };
  const Case cases[] = {
      {"mnuLinks", 3, "frmDocVersions", {-1, -1}},
      {"mnuLinks", 0, "frmDocVersionsComp", {60, 345}},
      {"mnuExtras", 4, "frmLichnaPapka", {-1, -1}},
      {"mnuExtras", 11, "frmDictionary", {-1, -1}},
      {"mnuExtras", 9, "frmCalendar", {-1, -1}},
      {"mnuExtras", 13, "frmCalculatori", {-1, -1}},
  };
  if (documents().isEmpty()) {
    ASSERT_NE(Desktop::openTitle(0), nullptr);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    QList<QRect> places;
    for (int round = 0; round < 3; ++round) {
      if (QLatin1String(c.menu) == QLatin1String("mnuLinks")) {
        ASSERT_NE(activateAnAct(), nullptr);
      }
      const QList<QWidget*> before = Desktop::windows(QString::fromLatin1(c.type));
      QWidget* w =
          Desktop::openFromMenu(QString::fromLatin1(c.menu), c.item, QString::fromLatin1(c.type));
      ASSERT_NE(w, nullptr) << "did not open";
      Desktop::settle();
      places << placeOf(w);
      EXPECT_TRUE(insideWorkArea(w))
          << "at " << places.last().x() << "," << places.last().y() << " " << places.last().width()
          << "x" << places.last().height() << ", outside the work area";
      // A new window opens at its designed place; one brought forward stays where it was, and
      // one that opens while the work area shows its windows maximised is maximised too.
      if (round == 0 && c.designed.x() >= 0 && !before.contains(w) &&
          !Desktop::frameOf(w)->isMaximized()) {
        EXPECT_EQ(places.last().topLeft(), Twips::toPx(c.designed))
            << "not at its designed place; maximised " << Desktop::frameOf(w)->isMaximized()
            << ", minimised " << Desktop::frameOf(w)->isMinimized() << ", size "
            << places.last().width() << "x" << places.last().height();
      }
      if (round == 0) Desktop::shot(QStringLiteral("frames-place-%1").arg(QLatin1String(c.type)));
      QPointer<QWidget> guard(w);
      Desktop::closeWindow(w);
      Desktop::waitFor([guard] {
        return !guard || guard->property("mrvUnloaded").toBool() ||
               !Desktop::frameOf(guard)->isVisible();
      });
      Desktop::settle();
    }
    EXPECT_EQ(places.value(1).topLeft(), places.value(0).topLeft())
        << "moved on the second opening";
    EXPECT_EQ(places.value(2).topLeft(), places.value(0).topLeft()) << "moved on the third opening";
  }
  Desktop::expectAlive();
}

}  // namespace
