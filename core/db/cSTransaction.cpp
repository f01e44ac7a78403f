// The user database's transaction.
#include "cSTransaction.h"

#include <QString>

#include "cDB.h"
#include "cKavuzet.h"

bool cSTransaction::Begin() {
  if (m_isStarted) return true;
  m_isStarted = DBObj && DBObj->ExecNonQuery(QStringLiteral("BEGIN TRANSACTION;"), true);
  return m_isStarted;
}

bool cSTransaction::Commit() {
  if (!m_isStarted) return false;
  m_isStarted = false;
  const bool ok = DBObj->ExecNonQuery(QStringLiteral("COMMIT TRANSACTION;"), true);
  if (!ok && DBObj->DB_Handle) {
    // A refused commit may leave the transaction open; undo it rather than leave it half done.
    QString ignored;
    cKavuzet::getTable(DBObj->DB_Handle, QStringLiteral("ROLLBACK TRANSACTION;"), ignored, nullptr);
  }
  return ok;
}

bool cSTransaction::Rollback() {
  if (!m_isStarted) return false;
  m_isStarted = false;
  return DBObj->ExecNonQuery(QStringLiteral("ROLLBACK TRANSACTION;"), true);
}
