// The document database's transaction.
#include "cTransaction.h"

#include "cDBMul.h"

// Each call passes to the database only when the started flag allows it; the flag falls before
// commit or rollback runs, whatever the outcome.
bool cTransaction::Begin() {
  if (m_isStarted) return true;
  m_isStarted = DBObj && DBObj->beginAll();
  return m_isStarted;
}

bool cTransaction::Commit() {
  if (!m_isStarted) return false;
  m_isStarted = false;
  return DBObj->commitAll();
}

bool cTransaction::Rollback() {
  if (!m_isStarted) return false;
  m_isStarted = false;
  return DBObj->rollbackAll();
}
