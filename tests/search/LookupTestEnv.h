// Shared ground of the look-up window tests: an offscreen application, a program folder with a
// small document database (acts with abbreviations and versions, issues, dictionary terms, court
// decisions citing articles), stand-ins for the main and info windows that record what the
// windows ask, and typing and picking as the user does it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <memory>

#include "ModStaticOptions.h"
#include "NullMainForm.h"
#include "OpeningInfoForm.h"
#include "QStringPrinter.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "TestWindows.h"
#include "WebBrowser.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modDateCode.h"

inline const auto* const gLookupTestApp =
    ::testing::AddGlobalTestEnvironment(new QtTestApp("lookup_test"));

// The main window as the look-up windows see it: a real top-level window, the past date and
// the pointer it was last given.
class LookupMain : public NullMainForm {
 public:
  LookupMain() {
    form.setObjectName(QStringLiteral("LookupMain"));
    form.resize(1000, 750);
  }
  void setPastDate(const QString& date) {
    bIsSetDate = !date.isEmpty();
    todDate = date;
    sLawDateWhere = date.isEmpty()
                        ? QString()
                        : QStringLiteral(" AND vtd<='") + encodeDate(date) + QLatin1Char('\'');
    sDocDateWhere = date.isEmpty()
                        ? QString()
                        : QStringLiteral(" AND dt.dt<='") + encodeDate(date) + QLatin1Char('\'');
  }
  QWidget* window() override { return &form; }
  QStatusBar* sb() override { return form.statusBar(); }
  void setMousePointer(int pointer) override { pointers.append(pointer); }
  QMainWindow form;
  QList<int> pointers;
};

// The info window: records every docNavigate, getSearch and routed address.
class LookupInfo : public OpeningInfoForm {
 public:
  void getSearch(qint16 nKey) override { keys.append(nKey); }
  void wbInfo_BeforeNavigate2(WebBrowser*, const QString& url, bool& cancel) override {
    routed << url;
    // The router loads page files and handles every other address itself.
    cancel = !url.endsWith(QLatin1String(".htm"));
  }
  QList<qint16> keys;
  QStringList routed;
};

// File 0 of the fixture. Acts 1 to 3 have abbreviations, act 4 none, act 5 no element file;
// 25 acts "А01".."А25" and 20 acts "Б01".."Б20" with two versions each; act 7 is published only
// in 2024. Decisions 100.. cite articles of acts 1 and 3.
inline QString lookupDoc0() {
  auto c = [](const char* date) { return encodeDate(QString::fromLatin1(date)); };
  QString sql = QStringLiteral(R"(
INSERT INTO dt VALUES (1, 1, 'Закон за счетоводството', '', 'ЗСч', '%1', 12, 1);
INSERT INTO dt VALUES (2, 1, 'Закон за данъците <върху> печалбата', '', 'ЗДП', '%1', 21, 1);
INSERT INTO dt VALUES (3, 1, 'Закон за O''Brien', '', 'ЗО''Б', '%1', 32, 1);
INSERT INTO dt VALUES (4, 1, 'Закон без абревиатура', '', '', '%1', 41, 1);
INSERT INTO dt VALUES (5, 1, 'Закон без файл', '', 'ЗБФ', '%1', 51, 0);
INSERT INTO dt VALUES (7, 1, 'Нов закон', '', 'НЗ', '%4', 71, 1);
INSERT INTO dv VALUES (11, 1, 23, '%1', 'New');
INSERT INTO dv VALUES (12, 1, 45, '%2', 'Chg');
INSERT INTO dv VALUES (21, 2, 23, '%1', '5');
INSERT INTO dv VALUES (22, 2, 24, '%1', 'Chg');
INSERT INTO dv VALUES (31, 3, 45, '%2', 'New');
INSERT INTO dv VALUES (32, 3, 45, '%2', 'Cor');
INSERT INTO dv VALUES (41, 4, 3, '%3', 'New');
INSERT INTO dv VALUES (51, 5, 3, '%3', 'New');
INSERT INTO dv VALUES (71, 7, 40, '%4', 'New');
INSERT INTO dy VALUES ('Акт', 'Закон за счетоводството', 'Определение на акт по ЗСч');
INSERT INTO dy VALUES ('Актив', 'Закон за данъците', 'Актив по ЗД');
INSERT INTO dy VALUES ('Актив', 'Закон за счетоводството', 'Актив по ЗСч');
INSERT INTO dy VALUES ('O''Brien', 'Закон за O''Brien', 'Дефиниция с апостроф');
INSERT INTO dy VALUES ('Пасив', 'Закон за счетоводството', 'Пасив по ЗСч');
INSERT INTO dt VALUES (100, 5, 'Решение № 12 от 2005 г.', '', '', '%1', 1000, 4);
INSERT INTO dt VALUES (101, 5, 'Решение № 7 от 2015 г. по дело O''Brien', '', '', '%2', 1001, 4);
INSERT INTO dt VALUES (102, 5, 'Определение-без-интервал', '', '', '%3', 1002, 4);
INSERT INTO el VALUES (1, 4, 1000, '', 1, 'Чл. 2', 'Y');
INSERT INTO el VALUES (2, 4, 1000, '', 1, 'Чл. 2', 'Y');
INSERT INTO el VALUES (3, 4, 1001, '', 1, 'Чл. 2', 'Y');
INSERT INTO el VALUES (4, 4, 1002, '', 1, 'Чл. 2', 'Y');
INSERT INTO el VALUES (5, 4, 1001, '', 1, 'Чл. 5', 'Y');
INSERT INTO el VALUES (6, 4, 1001, '', 3, 'Чл. O''Brien', 'Y');
INSERT INTO el VALUES (7, 4, 1000, '', 2, 'Чл. 9', '');
INSERT INTO el VALUES (8, 4, 1000, '', 1, 'top', 'Y');
)")
                    .arg(c("2005-03-14"), c("2015-06-02"), c("2015-01-10"), c("2024-05-01"));
  // `count` acts titled "<title> NN" with abbreviations "<letter>NN", ids from `first` + 1,
  // their two versions from `firstVersion` + 2.
  auto numberedActs = [&](int count, const QString& title, const QString& letter, int first,
                          int firstVersion) {
    for (int i = 1; i <= count; ++i)
      sql += (QStringLiteral("INSERT INTO dt VALUES (%1, 1, '") + title +
              QStringLiteral(" %2', '', '") + letter +
              QStringLiteral("%2', '%3', %4, 1);\n"
                             "INSERT INTO dv VALUES (%4, %1, 1, '%3', 'New');\n"
                             "INSERT INTO dv VALUES (%5, %1, 2, '%3', 'Chg');\n"))
                 .arg(first + i)
                 .arg(i, 2, 10, QLatin1Char('0'))
                 .arg(c("2005-03-14"))
                 .arg(firstVersion + 2 * i)
                 .arg(firstVersion + 1 + 2 * i);
  };
  numberedActs(25, QStringLiteral("Акт номер"), QStringLiteral("А"), 200, 2000);
  numberedActs(20, QStringLiteral("Бюджетен акт"), QStringLiteral("Б"), 300, 3000);
  return sql;
}

class LookupEnv : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    QDir(home.path()).mkpath(QStringLiteral("HTML"));
    QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/data/html/empty.htm"),
                home.filePath(QStringLiteral("HTML/empty.htm")));
    // The program folder, as at start: its pages are under HTML.
    WebBrowser::setRootFolder(home.path());
    openDatabases(docFiles(), userSql());
    if (HasFatalFailure()) return;
    gFontDialog = std::make_unique<clsFontDialog>();
    setMainForm(&main);
    setInfoForm(&info);
    main.form.show();
    main.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main.form; }));
  }
  void TearDown() override {
    delete opened.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setInfoForm(nullptr);
    setMainForm(nullptr);
    gFontDialog.reset();
    TestHome::TearDown();
  }
  virtual QString doc0() const { return lookupDoc0(); }
  virtual QStringList docFiles() const { return {doc0()}; }
  virtual QString userSql() const { return QString(); }

  // A new free-standing window, shown and active.
  template <class T>
  T* openTool() {
    auto* w = new T;
    opened = w;
    EXPECT_TRUE(TestWindows::showActive(w));
    return w;
  }
  // A new window of the work area in the main window, shown and active there.
  template <class T>
  T* openChild() {
    if (!mdi) {
      mdi = new QMdiArea;
      main.form.setCentralWidget(mdi);
      mdi->show();
    }
    auto* w = new T;
    opened = w;
    QMdiSubWindow* sub = mdi->addSubWindow(w);
    sub->show();
    mdi->setActiveSubWindow(sub);
    return w;
  }

  QString setting(const QString& key) { return getOptions().DBProperty(key); }

  // Lets events through until the condition holds; false after five seconds.
  static bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
  }
  // Types the text into the widget one character at a time, as a keyboard does.
  static void type(QWidget* w, const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), {});
  }
  static QStringList rows(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  static QStringList rows(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  }
  static void clickRow(QListWidget* list, int row, bool twice = false) {
    QListWidgetItem* item = list->item(row);
    ASSERT_TRUE(item) << row;
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  // Opens the list's drop-down and clicks the row with that text.
  static void pick(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
    const QRect r = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
  }

  LookupMain main;
  LookupInfo info;
  QMdiArea* mdi = nullptr;
  QPointer<QWidget> opened;
};
