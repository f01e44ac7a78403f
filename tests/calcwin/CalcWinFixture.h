// Shared ground of the calculators window's tests: an offscreen application, a program folder of
// its own with both databases built from SQL text, a main window with a work area, and an
// answerer that records every message box.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Fixture.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDB.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmMessage.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "calcwin_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app.reset(); }

 private:
  std::unique_ptr<QApplication> app;
};

// The main window as the calculators see it: its today and a work area for child windows.
class StandInMain : public IMainForm {
 public:
  StandInMain() {
    form.setObjectName(QStringLiteral("StandInMain"));
    mdi = new QMdiArea(&form);
    form.setCentralWidget(mdi);
    setToday(QDate::currentDate());
  }
  void setToday(const QDate& d) {
    realDate = d.toString(QStringLiteral("yyyy.MM.dd"));
    todDate = d.toString(QStringLiteral("yyyy-MM-dd"));
    month = d.month();
    year = d.year();
  }
  QString getRightDate(QString& sDate, const QString&) override { return sDate; }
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
  QStatusBar* sb() override { return nullptr; }
  void setMousePointer(int) override {}
  QMdiSubWindow* addChild(QWidget* w) override { return mdi->addSubWindow(w); }

  QMainWindow form;
  QMdiArea* mdi = nullptr;
};

// Answers each message box with its first visible button and remembers its text and title.
class MsgAnswerer : public QObject {
 public:
  MsgAnswerer() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
  }
  QStringList texts;
  QStringList titles;

 private:
  void poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<frmMessage*>(w);
      if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
      box->setProperty("answered", true);
      texts << box->lblText()->text();
      titles << box->windowTitle();
      for (int i = 0; i < 3; ++i) {
        if (box->cmdBtn(i)->isVisible()) {
          box->cmdBtn(i)->click();
          return;
        }
      }
      box->reject();
    }
  }
  QTimer m_timer;
};

class CalcWinTest : public ::testing::Test {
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
    main->form.resize(800, 8000 / 15);
    main->form.show();
    main->form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main->form));
    QString error;
    ASSERT_TRUE(mrv::fixture::buildUserDatabase(home.path() + QStringLiteral("/DB/UserDb.db"),
                                                QString(), true, &error))
        << error.toStdString();
  }
  void TearDown() override {
    main->mdi->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMainForm(nullptr);
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gFontDialog.reset();
    resetOptionsForTesting();
    qunsetenv("MAROVINTA_HOME");
  }

  // The document database with these statements run on file 0.
  void buildDocDb(const QString& file0Sql) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildDocumentDatabase(gDBPath, {file0Sql}, &error))
        << error.toStdString();
  }
  QString setting(const QString& key) { return getOptions().DBProperty(key); }
  void setSetting(const QString& key, const QString& value) {
    getOptions().setDBProperty(key, value);
  }
  static void saveShot(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(MRV_BINARY_DIR) + QStringLiteral("/shots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  QTemporaryDir home;
  std::unique_ptr<StandInMain> main;
};
