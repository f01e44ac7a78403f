// A program folder of its own per test ($MAROVINTA_HOME) with the info pages, a small document
// database and the shipped user database; message boxes are answered by MsgAnswerer.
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
#include "MsgAnswerer.h"
#include "QtTestApp.h"
#include "TestHome.h"
#include "clsOptions.h"
#include "frmMessage.h"
#include "modDateCode.h"

// The one application object of each test program that includes this.
inline const auto* const kMainWinApp =
    ::testing::AddGlobalTestEnvironment(new QtTestApp("mrv_test"));

class MainWinFixture : public TestHome {
 protected:
  void SetUp() override {
    TestHome::SetUp();
    if (HasFatalFailure()) return;
    QDir(home.path()).mkpath(QStringLiteral("HTML"));
    QDir(home.path()).mkpath(QStringLiteral("dataf"));
    for (const char* page : {"info.htm", "help.htm", "blanklist.htm"}) {
      QFile::copy(QStringLiteral(MRV_SOURCE_DIR "/info/HTML/") + QLatin1String(page),
                  home.path() + QStringLiteral("/HTML/") + QLatin1String(page));
    }
    gDBPath = docDbBase();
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
    buildDocDb(sql);
  }
  void buildUser(const QString& extra = QString()) { buildUserDb(extra); }
  static QString code(int daysFromToday) {
    return encodeDate(QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate));
  }
  static QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }
};
