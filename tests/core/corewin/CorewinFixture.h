// The program folder of a window test: its own $MAROVINTA_HOME with a user database and a
// document database made from SQL text, a fresh options object, and help for modal windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "Fixture.h"
#include "ModStaticOptions.h"
#include "clsFontDialog.h"

class CorewinFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    qputenv("MAROVINTA_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("DB"));
    gDBPath = home.path() + QStringLiteral("/DB/MrvDb.db");
    resetOptionsForTesting();
    gFontDialog.reset();
  }
  void TearDown() override {
    gFontDialog.reset();
    resetOptionsForTesting();
    qunsetenv("MAROVINTA_HOME");
  }

  // The user database: the shipped Settings rows when asked, then the extra SQL.
  void buildUserDb(bool shipped = true, const QString& extraSql = QString()) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildUserDatabase(home.path() + QStringLiteral("/DB/UserDb.db"),
                                                extraSql, shipped, &error))
        << error.toStdString();
  }
  // The six document files, with extra SQL for file 0.
  void buildDocDb(const QString& file0Sql) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildDocumentDatabase(gDBPath, {file0Sql}, &error))
        << error.toStdString();
  }

  // Runs `act` on the modal window once it is up. When `act` leaves it open, it is closed
  // later, so that a failing test ends instead of waiting.
  static void onModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
      QWidget* modal = QApplication::activeModalWidget();
      act(modal);
      if (modal && QApplication::activeModalWidget() == modal)
        QTimer::singleShot(2000, modal, [modal] { modal->close(); });
    });
  }

  // A picture of the window for the eye, not compared.
  static void shot(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(MRV_BINARY_DIR "/shots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  QTemporaryDir home;
};

// One QApplication for the whole test program.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "corewin_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) app = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app;
    app = nullptr;
  }

 private:
  QApplication* app = nullptr;
};
