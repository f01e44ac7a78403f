// A program folder of its own for each test: $MAROVINTA_HOME with its DB folder, a fresh
// options object, and the user and document databases built there from SQL text.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestHome : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString userDbFile() const;
  // The base name of the six document files (MrvDb.db0 .. MrvDb.db5).
  QString docDbBase() const;

  // The user database: the shipped schema, the shipped Settings rows when asked, then extraSql.
  void buildUserDb(const QString& extraSql = QString(), bool shipped = true);
  // The six document files with their shipped schema, then extra SQL for file 0.
  void buildDocDb(const QString& file0Sql);
  // The same with extra SQL for files 0, 1, ... in turn.
  void buildDocDb(const QStringList& fileSql);
  // Both databases as above (extra SQL for the document files in turn, then for the user
  // database), and the program's options reading them.
  void openDatabases(const QStringList& docSql, const QString& userSql = QString());

  QTemporaryDir home;
};
