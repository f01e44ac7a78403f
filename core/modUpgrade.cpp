// The user-database upgrade (see modUpgrade.h).
#include "modUpgrade.h"

#include "ModStaticOptions.h"
#include "cDB.h"
#include "cSTransaction.h"
#include "clsOptions.h"

void upgradeUserSettings() {
  clsOptions& options = getOptions();
  if (!options.DBProperty(QStringLiteral("TXT_NAME")).contains(QLatin1Char('5'))) return;
  cDB* db = options.UserDB();
  if (!db) return;

  // One transaction: the new name marks the file current, so it must never be stored without the
  // new tables. An interrupted or refused upgrade leaves the old file, which the next start
  // finishes.
  cSTransaction& transaction = db->Transaction();
  const bool ours = !transaction.isStarted();
  if (!transaction.Begin()) return;

  const QString title = QStringLiteral("Маровинта 6.0");
  options.setDBProperty(QStringLiteral("TXT_ABOUT_TITLE"), QStringLiteral("За Маровинта 6.0"));
  options.setDBProperty(QStringLiteral("TXT_NAME"), title);
  options.setDBProperty(QStringLiteral("TXT_MDI_TITLE"), title);
  options.setDBProperty(QStringLiteral("SaveAsDir"), QString(""));

  // Each statement stands alone: a missing old table or an existing new one is no failure.
  db->ExecNonQuery(QStringLiteral("DROP TABLE od"));
  db->ExecNonQuery(
      QStringLiteral("CREATE TABLE od ( id INTEGER PRIMARY KEY, pid NOT NULL, dvi NOT NULL, tp NOT "
                     "NULL, dt NOT NULL )"));
  db->ExecNonQuery(QStringLiteral("CREATE TABLE nd ( id INTEGER PRIMARY KEY, tid, vid, cid, ch )"));

  if (ours) transaction.Commit();
}
