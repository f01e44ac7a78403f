// The test's program folder (see TestHome.h).
#include "TestHome.h"

#include <QDir>

#include "Fixture.h"
#include "ModStaticOptions.h"

// Gives a test a temporary program folder, named to the program by MAROVINTA_HOME, and builds
// databases in its DB subfolder. The options are reset once the variable is set and again before
// it is removed. openDatabases builds the document files before the user database, and sets
// gDBPath when both have succeeded.
void TestHome::SetUp() {
  ASSERT_TRUE(home.isValid());
  qputenv("MAROVINTA_HOME", home.path().toUtf8());
  QDir(home.path()).mkpath(QStringLiteral("DB"));
  resetOptionsForTesting();
}

void TestHome::TearDown() {
  resetOptionsForTesting();
  qunsetenv("MAROVINTA_HOME");
}

QString TestHome::userDbFile() const { return home.path() + QStringLiteral("/DB/UserDb.db"); }

QString TestHome::docDbBase() const { return home.path() + QStringLiteral("/DB/MrvDb.db"); }

void TestHome::buildUserDb(const QString& extraSql, bool shipped) {
  QString error;
  ASSERT_TRUE(mrv::fixture::buildUserDatabase(userDbFile(), extraSql, shipped, &error))
      << error.toStdString();
}

void TestHome::buildDocDb(const QString& file0Sql) { buildDocDb(QStringList{file0Sql}); }

void TestHome::buildDocDb(const QStringList& fileSql) {
  QString error;
  ASSERT_TRUE(mrv::fixture::buildDocumentDatabase(docDbBase(), fileSql, &error))
      << error.toStdString();
}

void TestHome::openDatabases(const QStringList& docSql, const QString& userSql) {
  buildDocDb(docSql);
  // A fatal assertion in a helper returns from that helper alone, so the failure is checked here.
  if (HasFatalFailure()) return;
  buildUserDb(userSql);
  if (HasFatalFailure()) return;
  gDBPath = docDbBase();
  resetOptionsForTesting();
}
