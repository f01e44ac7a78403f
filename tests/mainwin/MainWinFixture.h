// A program folder of its own per test ($MAROVINTA_HOME) with a small document database, the
// shipped user database, and a message-box answerer that records every message.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "Fixture.h"
#include "ModStaticOptions.h"
#include "clsOptions.h"
#include "frmMessage.h"
#include "modDateCode.h"

// Answers each message box with the button of that caption and remembers its text and title.
class MsgAnswerer : public QObject {
 public:
  explicit MsgAnswerer(QString caption = QString()) : m_caption(std::move(caption)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
  }
  void setCaption(const QString& caption) { m_caption = caption; }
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
        QPushButton* b = box->cmdBtn(i);
        if (b->isVisible() && (m_caption.isEmpty() || b->text() == m_caption)) {
          b->click();
          return;
        }
      }
      box->reject();
    }
  }
  QString m_caption;
  QTimer m_timer;
};

// The one application object of the test program, made on first use.
inline QApplication* testApp() {
  static int argc = 1;
  static char name[] = "mrv_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  return qApp;
}

class MainWinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ASSERT_TRUE(home.isValid());
    qputenv("MAROVINTA_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("DB"));
    QDir(home.path()).mkpath(QStringLiteral("HTML"));
    QDir(home.path()).mkpath(QStringLiteral("dataf"));
    for (const char* page : {"info.htm", "help.htm", "blanklist.htm"}) {
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/info/HTML/") + QLatin1String(page),
                  home.path() + QStringLiteral("/HTML/") + QLatin1String(page));
    }
    resetOptionsForTesting();
    gDBPath = home.path() + QStringLiteral("/DB/MrvDb.db");
  }
  void TearDown() override {
    resetOptionsForTesting();
    qunsetenv("MAROVINTA_HOME");
  }
  // Document files with one act version, plus the extra rows of file 0.
  void buildDocs(const QString& file0Sql = QString(), bool withIssue = true) {
    QString sql = file0Sql;
    if (withIssue) {
      sql += QStringLiteral(
          "INSERT INTO dt (id, tp, tid, lvi) VALUES (1, 1, 1, 10);"
          "INSERT INTO dv (id, dti, dv, vtd) VALUES (10, 1, 12, '%1');")
                 .arg(encodeDate(QStringLiteral("2007-03-05")));
    }
    QString error;
    ASSERT_TRUE(mrv::fixture::buildDocumentDatabase(gDBPath, {sql}, &error)) << error.toStdString();
  }
  void buildUser(const QString& extra = QString()) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildUserDatabase(home.path() + QStringLiteral("/DB/UserDb.db"),
                                                extra, true, &error))
        << error.toStdString();
  }
  static QString code(int daysFromToday) {
    return encodeDate(QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate));
  }
  static QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

  QTemporaryDir home;
};
