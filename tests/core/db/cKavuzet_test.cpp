// The binding to the bridge library: a missing library or function reaches the caller of the
// database operation as AppError; the normal search finds the library again afterwards.
#include "cKavuzet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AppError.h"
#include "TestDb.h"

class Binding : public ::testing::Test {
 protected:
  void TearDown() override { cKavuzet::setLibraryPathForTesting(QString()); }
  QTemporaryDir dir;
};

TEST_F(Binding, MissingLibraryIsRaisedToTheCaller) {
  QTemporaryDir empty;
  cKavuzet::setLibraryPathForTesting(empty.path());
  cDB user;
  try {
    user.OpenDB(dir.path() + "/UserDb.db");
    FAIL() << "no error raised";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().contains("libkavuzet.so")) << e.message().toStdString();
  }
  cDBMul doc;
  EXPECT_THROW(doc.OpenDB(documentBase(dir)), AppError);
  EXPECT_TRUE(doc.LastDBError().isEmpty());  // raised, not reported as a database failure
}

TEST_F(Binding, MissingFunctionIsNamedInTheError) {
  cKavuzet::setLibraryPathForTesting(MRV_STUB_DIR);
  cDB user;
  try {
    user.OpenDB(dir.path() + "/UserDb.db");
    FAIL() << "no error raised";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.message().contains("sqlite_freemem")) << e.message().toStdString();
  }
}

TEST_F(Binding, NormalSearchFindsTheLibrary) {
  cKavuzet::setLibraryPathForTesting(QTemporaryDir().path());
  cKavuzet::setLibraryPathForTesting(QString());
  cDB user;
  user.OpenDB(dir.path() + "/UserDb.db");
  EXPECT_NE(user.DB_Handle, nullptr);
  EXPECT_TRUE(user.ExecNonQuery("CREATE TABLE t (a TEXT)"));
}
