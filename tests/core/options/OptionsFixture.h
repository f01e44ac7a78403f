// A program folder of its own for each test ($MAROVINTA_HOME) and a fresh options object.
#pragma once

#include <gtest/gtest.h>

#include "Fixture.h"
#include "ModStaticOptions.h"
#include "TestHome.h"
#include "cDB.h"
#include "clsOptions.h"
#include "modCommon.h"

class OptionsFixture : public TestHome {
 protected:
  // A user database made of the SQL text alone, without the shipped schema.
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
};
