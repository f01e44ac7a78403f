// The one-file user database on the bridge library.
#include "cDB.h"

#include "cKavuzet.h"
#include "cSTransaction.h"
#include "cStorageInfo.h"

namespace {
const QString kBreak = QStringLiteral("\r\n\r\n");
}

cDB::cDB(QObject* parent) : QObject(parent) {}

cDB::~cDB() { CloseDB(); }

// The signal goes out before the message is stored, so a directly connected slot still reads the
// previous LastDBError. The message is stored even when raise is false.
void cDB::fail(const QString& SQL, const QString& stored, const QString& error, bool raise) {
  if (raise) emit DBError(SQL, error);
  m_LastDBError = stored + kBreak + error;
}

void cDB::CloseDB() {
  if (DB_Handle) {
    cKavuzet::close(DB_Handle);
    DB_Handle = nullptr;
  }
  // The transaction object outlives the connection, so its started flag must not.
  if (m_transaction) m_transaction->m_isStarted = false;
}

void cDB::OpenDB(const QString& FileName) {
  if (DB_Handle) CloseDB();
  QString error;
  sqlite* db = cKavuzet::open(FileName, error);
  if (!db) {
    const QString tag = QStringLiteral("DatabaseOpen");
    fail(tag, tag, error, true);
    return;
  }
  DB_Handle = db;
  // Both conditions must hold: a read-only attribute alone, with the program not on a CD, still
  // leaves writing allowed.
  m_ReadOnly = cStorageInfo::hasReadOnlyAttribute(FileName) && cStorageInfo::programOnCdRom();
}

std::optional<cRecordSet> cDB::ExecQuery(const QString& SQL, bool bThrowEventIfError) {
  if (!DB_Handle) return std::nullopt;
  QString error;
  std::optional<cRecordSet> result;
  if (!cKavuzet::getTable(DB_Handle, SQL, error, &result)) {
    fail(SQL, SQL, error, bThrowEventIfError);
    return std::nullopt;
  }
  return result;
}

bool cDB::ExecNonQuery(const QVariant& SQL, bool bThrowEventIfError) {
  if (!DB_Handle || m_ReadOnly) return false;
  const QString text = SQL.toString();
  QString error;
  if (cKavuzet::getTable(DB_Handle, text, error, nullptr)) return true;
  fail(text, text.left(100), error, bThrowEventIfError);
  return false;
}

// LIMIT 1 is appended to the text, so the SQL must carry neither its own LIMIT nor a closing
// semicolon. DefaultValue stands in for a missing row or a failed query; a NULL cell or a closed
// database gives the invalid variant instead.
QVariant cDB::GetSingleValue(const QString& SQL, const QVariant& DefaultValue,
                             bool bThrowEventIfError) {
  if (!DB_Handle) return QVariant();
  const auto rs = ExecQuery(SQL + QStringLiteral(" LIMIT 1"), bThrowEventIfError);
  if (rs && rs->Rows().Count() > 0) return rs->Rows().Item(1).Items().Item(1).Value();
  return DefaultValue;
}

std::optional<cDBRow> cDB::GetSingleRow(const QString& SQL,
                                        const std::optional<cDBRow>& DefaultValue,
                                        bool bThrowEventIfError) {
  if (!DB_Handle) return std::nullopt;
  const auto rs = ExecQuery(SQL + QStringLiteral(" LIMIT 1"), bThrowEventIfError);
  if (rs && rs->Rows().Count() > 0) return rs->Rows().Item(1);
  return DefaultValue;
}

// Made on first use and owned here; DBObj is a plain pointer back to this object.
cSTransaction& cDB::Transaction() {
  if (!m_transaction) {
    m_transaction = std::make_unique<cSTransaction>();
    m_transaction->DBObj = this;
  }
  return *m_transaction;
}
