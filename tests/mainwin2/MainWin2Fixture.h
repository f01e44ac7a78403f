// Shared ground of the tests of the past-date, new-documents and opened-documents windows: an
// offscreen application, a program folder of its own, the two databases built from SQL text,
// and stand-ins for the main window and the info window that record what the windows ask.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "NullInfoForm.h"
#include "NullMainForm.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "TestWindows.h"
#include "cDB.h"
#include "cTransientDocList.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modDateCode.h"

// Each test file registers one instance from a namespace-level constant, so it is in place before
// main runs and gtest sets it up ahead of the first test.
class QtEnvironment : public QtTestApp {
 public:
  QtEnvironment() : QtTestApp("mainwin2_test") {}
};

// The main window as the windows see it: its past-date state, a status bar with panel 2 and the
// mouse pointer it was last given.
class StandInMain : public NullMainForm {
 public:
  // The panel label is a child of the form and dies with it, so panel2 stays valid just as long as
  // this object. The dates start as the real current day; a test that needs a fixed day calls
  // setToday before it opens its window.
  StandInMain() {
    form.setObjectName(QStringLiteral("StandInMain"));
    form.resize(900, 600);
    panel2 = new QLabel(&form);
    form.statusBar()->addWidget(panel2);
    const char* names[] = {"януари", "февруари", "март",      "април",    "май",     "юни",
                           "юли",    "август",   "септември", "октомври", "ноември", "декември"};
    // The list is read by zero-based index, so month m is aMonths[m - 1] and the order of the
    // names matters.
    for (const char* n : names) aMonths << QString::fromUtf8(n);
    setToday(QDate::currentDate());
  }
  // Writes the same day in both text forms the windows compare with: 15 March 2026 gives realDate
  // "2026.03.15", todDate "2026-03-15", month 3 and year 2026. The past-date flag and the two SQL
  // conditions are left as they were.
  void setToday(const QDate& d) {
    realDate = d.toString(QStringLiteral("yyyy.MM.dd"));
    todDate = d.toString(QStringLiteral("yyyy-MM-dd"));
    month = d.month();
    year = d.year();
  }

  // Turns a date text into day, month name and year for the status bar. The argument is trimmed in
  // place, so the caller's own string changes too.
  QString getRightDate(QString& sDate, const QString&) override {
    sDate = sDate.trimmed();
    if (sDate.length() <= 7) return QString();
    QStringList parts = sDate.split(QLatin1Char('-'));
    bool dash = parts.size() > 1;
    // Dashes mean year first, dots mean day first: "2006-10-05" and "05.10.2006" both become "05
    // октомври 2006". The year is cut to four characters, which drops whatever follows it.
    if (!dash) parts = sDate.split(QLatin1Char('.'));
    if (parts.size() < 3) return QString();
    const int m = parts[1].toInt();
    // toInt gives 0 for text that is no number, so a bad month ends up with an empty name instead
    // of an index outside the list.
    const QString name = m >= 1 && m <= 12 ? aMonths[m - 1] : QString();
    return dash ? parts[2] + QLatin1Char(' ') + name + QLatin1Char(' ') + parts[0].left(4)
                : parts[0] + QLatin1Char(' ') + name + QLatin1Char(' ') + parts[2].left(4);
  }
  QWidget* window() override { return &form; }
  QStatusBar* sb() override { return form.statusBar(); }
  void setMousePointer(int pointer) override { mousePointer = pointer; }
  QLabel* sbPanel(int panel) override { return panel == 2 ? panel2 : nullptr; }
  // Only this one key yields a picture; any other gives a null icon. The past-date test relies on
  // it when it checks that the label in panel 2 holds a pixmap.
  QIcon picture(const QString& key) override {
    QPixmap p(16, 16);
    p.fill(Qt::darkRed);
    return key == QLatin1String("KakEBilo") ? QIcon(p) : QIcon();
  }

  QMainWindow form;
  QLabel* panel2 = nullptr;
  // Starts at a value no test expects, so a check for 0 proves that the window really set the
  // pointer.
  int mousePointer = -1;
};

// The fields follow the parameter order of docNavigate, so a test can write an expected call as a
// braced list. The defaulted comparison covers all of them.
struct NavigateCall {
  qint32 lid;
  QString sTag, sType, hash, sKeyword;
  qint32 pId;
  bool operator==(const NavigateCall&) const = default;
};
// gtest finds this operator when a comparison fails and prints the call as readable text instead
// of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const NavigateCall& c) {
  return os << c.lid << ' ' << c.sTag.toStdString() << ' ' << c.sType.toStdString() << ' '
            << c.hash.toStdString() << " '" << c.sKeyword.toStdString() << "' " << c.pId;
}

// The info window: records each docNavigate and webGO, and the past-date state at webGO.
class StandInInfo : public NullInfoForm {
 public:
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override {
    calls.append({lid, sTag, sType, hash, sKeyword, pId});
    return 1;
  }
  // The state is copied at the moment of the call, not read later, so a test can tell whether the
  // window finished its changes to the main window before it asked for the page.
  void webGO(const QString& sFile, const QString& sTag) override {
    pages.append(sFile + QLatin1Char('|') + sTag);
    if (IMainForm* m = gMainForm())
      stateAtWebGO.append((m->bIsSetDate ? QStringLiteral("set ") : QStringLiteral("clear ")) +
                          m->todDate + m->sLawDateWhere + m->sDocDateWhere);
  }

  QList<NavigateCall> calls;
  QStringList pages;
  QStringList stateAtWebGO;
};

class MainWin2Test : public TestHome {
 protected:
  // The order matters: the main window must exist and be registered before a tested window is
  // built, since the windows reach it through the global pointer.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TestHome::SetUp());
    gDBPath = docDbBase();
    gFontDialog = std::make_unique<clsFontDialog>();
    main = std::make_unique<StandInMain>();
    setMainForm(main.get());
    setInfoForm(&info);
    main->form.show();
    main->form.activateWindow();
    // Activation arrives through the event loop, so it has to be waited for. Without a settled
    // active window, the tests in which a window reacts to losing activation would depend on
    // timing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main->form; }));
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setInfoForm(nullptr);
    setMainForm(nullptr);
    main.reset();
    gFontDialog.reset();
    TestHome::TearDown();
  }

  // Gives a day in the encoded form in which the fixture rows store dates, so that sample data can
  // be placed relative to today.
  static QString code(const QDate& d) {
    return encodeDate(d.toString(QStringLiteral("yyyy-MM-dd")));
  }

  QString userValue(const QString& sql) {
    return getOptions().UserDB()->GetSingleValue(sql, QStringLiteral("<none>")).toString();
  }

  // Clicks the list's node of that key, as the user selects it.
  static void selectNode(cTransientDocList* list, const QString& key) {
    // The row must be visible for the click to land: scrolling brings it into the viewport, but an
    // item under a collapsed parent has no rectangle. Callers expand the parent first. A missing
    // key ends this helper only, not the calling test.
    QTreeWidgetItem* item = list->node(key);
    ASSERT_TRUE(item) << key.toStdString();
    list->TreeView1->scrollToItem(item);
    QTest::mouseClick(list->TreeView1->viewport(), Qt::LeftButton, {},
                      list->TreeView1->visualItemRect(item).center());
  }
  static bool showActive(QWidget* w) { return TestWindows::showActive(w); }
  static void saveShot(QWidget* w, const QString& name) { TestWindows::shot(w, name); }

  std::unique_ptr<StandInMain> main;
  // gtest builds a new fixture object for each test, so the recorded calls start empty. A test
  // that loops over several cases has to clear them itself.
  StandInInfo info;
};
