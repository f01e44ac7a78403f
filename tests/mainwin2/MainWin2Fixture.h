// Shared ground of the tests of the past-date, new-documents and opened-documents windows: an
// offscreen application, a program folder of its own, the two databases built from SQL text,
// and stand-ins for the main window and the info window that record what the windows ask.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Fixture.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDB.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modDateCode.h"

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "mainwin2_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app.reset(); }

 private:
  std::unique_ptr<QApplication> app;
};

// The main window as the windows see it: its past-date state, a status bar with panel 2 and the
// mouse pointer it was last given.
class StandInMain : public IMainForm {
 public:
  StandInMain() {
    form.setObjectName(QStringLiteral("StandInMain"));
    form.resize(900, 600);
    panel2 = new QLabel(&form);
    form.statusBar()->addWidget(panel2);
    const char* names[] = {"януари", "февруари", "март",      "април",    "май",     "юни",
                           "юли",    "август",   "септември", "октомври", "ноември", "декември"};
    for (const char* n : names) aMonths << QString::fromUtf8(n);
    setToday(QDate::currentDate());
  }
  void setToday(const QDate& d) {
    realDate = d.toString(QStringLiteral("yyyy.MM.dd"));
    todDate = d.toString(QStringLiteral("yyyy-MM-dd"));
    month = d.month();
    year = d.year();
  }

  QString getRightDate(QString& sDate, const QString&) override {
    sDate = sDate.trimmed();
    if (sDate.length() <= 7) return QString();
    QStringList parts = sDate.split(QLatin1Char('-'));
    bool dash = parts.size() > 1;
    if (!dash) parts = sDate.split(QLatin1Char('.'));
    if (parts.size() < 3) return QString();
    const int m = parts[1].toInt();
    const QString name = m >= 1 && m <= 12 ? aMonths[m - 1] : QString();
    return dash ? parts[2] + QLatin1Char(' ') + name + QLatin1Char(' ') + parts[0].left(4)
                : parts[0] + QLatin1Char(' ') + name + QLatin1Char(' ') + parts[2].left(4);
  }
  void setNavigation(bool) override {}
  void setProfile(bool) override {}
  void setMainToBottom(bool) override {}
  void killChildrenOf(QWidget*) override {}
  void hideChildrenOf(QWidget*) override {}
  void restoreChildrenOf(QWidget*) override {}
  void mnuFile_Click(int) override {}
  void mnuDocument_Click(int) override {}
  void mnuLinks_Click(int) override {}
  void mnuExtras_Click(int) override {}
  void InternetUpdates() override {}
  void UpdatesFromFile() override {}
  void AutomaticInternetUpdates() override {}
  QWidget* window() override { return &form; }
  QStatusBar* sb() override { return form.statusBar(); }
  void setMousePointer(int pointer) override { mousePointer = pointer; }
  QLabel* sbPanel(int panel) override { return panel == 2 ? panel2 : nullptr; }
  QIcon picture(const QString& key) override {
    QPixmap p(16, 16);
    p.fill(Qt::darkRed);
    return key == QLatin1String("KakEBilo") ? QIcon(p) : QIcon();
  }

  QMainWindow form;
  QLabel* panel2 = nullptr;
  int mousePointer = -1;
};

struct NavigateCall {
  qint32 lid;
  QString sTag, sType, hash, sKeyword;
  qint32 pId;
  bool operator==(const NavigateCall&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const NavigateCall& c) {
  return os << c.lid << ' ' << c.sTag.toStdString() << ' ' << c.sType.toStdString() << ' '
            << c.hash.toStdString() << " '" << c.sKeyword.toStdString() << "' " << c.pId;
}

// The info window: records each docNavigate and webGO, and the past-date state at webGO.
class StandInInfo : public IInfoForm {
 public:
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override {
    calls.append({lid, sTag, sType, hash, sKeyword, pId});
    return 1;
  }
  void webGO(const QString& sFile, const QString& sTag) override {
    pages.append(sFile + QLatin1Char('|') + sTag);
    if (IMainForm* m = gMainForm())
      stateAtWebGO.append((m->bIsSetDate ? QStringLiteral("set ") : QStringLiteral("clear ")) +
                          m->todDate + m->sLawDateWhere + m->sDocDateWhere);
  }
  void getSearch(qint16) override {}
  qint16 openInWord(WebBrowser*) override { return 0; }
  QString getOutOfDB(qint32) override { return QString(); }
  void setTimer1(bool) override {}
  bool timer1() const override { return false; }
  QWidget* window() override { return nullptr; }

  QList<NavigateCall> calls;
  QStringList pages;
  QStringList stateAtWebGO;
};

class MainWin2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    qputenv("MAROVINTA_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("DB"));
    resetOptionsForTesting();
    gDBPath = home.path() + QStringLiteral("/DB/MrvDb.db");
    gFontDialog = std::make_unique<clsFontDialog>();
    main = std::make_unique<StandInMain>();
    setMainForm(main.get());
    setInfoForm(&info);
    main->form.show();
    main->form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main->form; }));
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setInfoForm(nullptr);
    setMainForm(nullptr);
    main.reset();
    gFontDialog.reset();
    resetOptionsForTesting();
    qunsetenv("MAROVINTA_HOME");
  }

  static QString code(const QDate& d) {
    return encodeDate(d.toString(QStringLiteral("yyyy-MM-dd")));
  }

  void buildDocDb(const QString& file0Sql) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildDocumentDatabase(gDBPath, {file0Sql}, &error))
        << error.toStdString();
  }
  void buildUserDb(const QString& sql) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildUserDatabase(home.path() + QStringLiteral("/DB/UserDb.db"), sql,
                                                true, &error))
        << error.toStdString();
  }
  QString userValue(const QString& sql) {
    return getOptions().UserDB()->GetSingleValue(sql, QStringLiteral("<none>")).toString();
  }

  // Shows the window and waits until it is the active window, as a user's showing makes it.
  static bool showActive(QWidget* w) {
    // A dialog counts as active for Qt's window wait while its owner is; wait for the widget.
    // The offscreen platform leaves nothing active after a hide, and then activates nothing
    // until the owner has been activated again.
    if (!QApplication::activeWindow() && w->parentWidget()) {
      QWidget* owner = w->parentWidget()->window();
      owner->activateWindow();
      if (!QTest::qWaitFor([owner] { return QApplication::activeWindow() == owner; })) return false;
    }
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
  }
  static void saveShot(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(MRV_BINARY_DIR) + QStringLiteral("/shots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  QTemporaryDir home;
  std::unique_ptr<StandInMain> main;
  StandInInfo info;
};
