// A program folder of its own for each test ($MAROVINTA_HOME) and a fresh options object.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "Fixture.h"
#include "ModStaticOptions.h"
#include "cDB.h"
#include "clsOptions.h"
#include "modCommon.h"

class OptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    qputenv("MAROVINTA_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("DB"));
    resetOptionsForTesting();
  }
  void TearDown() override {
    resetOptionsForTesting();
    qunsetenv("MAROVINTA_HOME");
  }
  QString userDbFile() const { return home.path() + QStringLiteral("/DB/UserDb.db"); }
  // A user database made of the SQL text alone.
  void buildUserDb(const QString& sql) {
    QString error;
    ASSERT_TRUE(mrv::fixture::buildFromText(userDbFile(), sql, &error)) << error.toStdString();
  }
  // Reads the file through a database object of its own, not the options object.
  QString query(const QString& sql) {
    cDB db;
    db.OpenDB(userDbFile());
    return db.GetSingleValue(sql, QStringLiteral("<none>")).toString();
  }

  QTemporaryDir home;
};
