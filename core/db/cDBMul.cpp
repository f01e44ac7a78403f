// The six-file document database on the bridge library.
#include "cDBMul.h"

#include "Cp1251.h"
#include "cKavuzet.h"
#include "cStorageInfo.h"
#include "cTransaction.h"

namespace {
const QString kBreak = QStringLiteral("\r\n\r\n");
}

cDBMul::cDBMul(QObject* parent) : QObject(parent) {}

cDBMul::~cDBMul() { CloseDB(); }

// Returns a reference to the member itself, so that OpenDB and CloseDB can assign through it. The
// index is not checked: n must be 0 to 5.
sqlite*& cDBMul::handle(int n) {
  sqlite** all[] = {&DB_Handle0, &DB_Handle1, &DB_Handle2, &DB_Handle3, &DB_Handle4, &DB_Handle5};
  return *all[n];
}

bool cDBMul::allOpen() const {
  return DB_Handle0 && DB_Handle1 && DB_Handle2 && DB_Handle3 && DB_Handle4 && DB_Handle5;
}

// True means only that the number is in range; the handle may still be null, which callers test
// separately.
bool cDBMul::getDBHandle(qint16 iDBNum, sqlite*& dbh) const {
  if (iDBNum < 0 || iDBNum > 5) return false;
  dbh = const_cast<cDBMul*>(this)->handle(iDBNum);
  return true;
}

// During a transaction the statements for files 1 to 5 run on file 0's connection, where beginAll
// has attached those files. That puts all the writes under one BEGIN and one COMMIT; on their own
// connections they would fall outside it.
sqlite* cDBMul::connectionFor(int n, sqlite* own) const {
  return m_inTransaction && n > 0 ? DB_Handle0 : own;
}

void cDBMul::fail(const QString& SQL, const QString& stored, const QString& error, bool raise) {
  if (raise) emit DBError(SQL, error);
  m_LastDBError = stored + kBreak + error;
}

void cDBMul::CloseDB() {
  for (int n = 0; n < 6; ++n) {
    if (handle(n)) {
      cKavuzet::close(handle(n));
      handle(n) = nullptr;
    }
  }
  // Attachments belong to file 0's connection and end with it, so the next beginAll must attach
  // from file 1 again.
  m_attached = 0;
  m_inTransaction = false;
  if (m_transaction) m_transaction->m_isStarted = false;
}

void cDBMul::OpenDB(const QString& FileName) {
  if (DB_Handle0 || DB_Handle1 || DB_Handle2 || DB_Handle3 || DB_Handle4 || DB_Handle5) CloseDB();
  m_fileName = FileName;
  for (int n = 0; n < 6; ++n) {
    // The file number is appended to the whole name: "MrvDb.db" gives "MrvDb.db0" to "MrvDb.db5".
    const QString file = FileName + QString::number(n);
    QString error;
    // The document files are the program's: a missing one is an error, never made empty.
    sqlite* db = cKavuzet::open(file, error, false);
    if (!db) {
      const QString tag = QStringLiteral("DatabaseOpen") + QString::number(n);
      fail(tag, tag, error, true);
      // The remaining files are still tried, so each failure is signalled. One missing file is
      // enough for allOpen to refuse every later query.
      continue;
    }
    handle(n) = db;
    m_ReadOnly = cStorageInfo::hasReadOnlyAttribute(file) && cStorageInfo::programOnCdRom();
  }
}

std::optional<cRecordSet> cDBMul::ExecQuery(const QString& SQL, bool bThrowEventIfError,
                                            qint16 iDBNum) {
  sqlite* db = nullptr;
  // Refused without a signal and without touching LastDBError.
  if (!allOpen() || !getDBHandle(iDBNum, db) || !db) return std::nullopt;
  QString error;
  std::optional<cRecordSet> result;
  if (!cKavuzet::getTable(connectionFor(iDBNum, db), SQL, error, &result)) {
    fail(SQL, SQL, error, bThrowEventIfError);
    return std::nullopt;
  }
  return result;
}

bool cDBMul::ExecNonQuery(const QVariant& SQL, bool bThrowEventIfError, qint16 iDBNum) {
  sqlite* db = nullptr;
  if (!allOpen() || !getDBHandle(iDBNum, db) || !db) return false;
  QString error;
  // Bytes go to the engine as they are: an update script's statements never pass through text.
  if (SQL.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = SQL.toByteArray();
    if (cKavuzet::getTable(connectionFor(iDBNum, db), bytes, error, nullptr)) return true;
    // Converted to text only for the report; the engine was given the raw bytes.
    fail(mrv::fromAnsi(bytes), mrv::fromAnsi(bytes.left(100)), error, bThrowEventIfError);
    return false;
  }
  const QString text = SQL.toString();
  if (cKavuzet::getTable(connectionFor(iDBNum, db), text, error, nullptr)) return true;
  fail(text, text.left(100), error, bThrowEventIfError);
  return false;
}

QVariant cDBMul::GetSingleValue(const QString& SQL, const QVariant& DefaultValue,
                                bool bThrowEventIfError, qint16 iDBNum) {
  if (!allOpen()) return QVariant();
  const auto rs = ExecQuery(SQL + QStringLiteral(" LIMIT 1"), bThrowEventIfError, iDBNum);
  if (rs && rs->Rows().Count() > 0) return rs->Rows().Item(1).Items().Item(1).Value();
  return DefaultValue;
}

std::optional<cDBRow> cDBMul::GetSingleRow(const QString& SQL,
                                           const std::optional<cDBRow>& DefaultValue,
                                           bool bThrowEventIfError, qint16 iDBNum) {
  sqlite* db = nullptr;
  if (!getDBHandle(iDBNum, db) || !db) return std::nullopt;
  const auto rs = ExecQuery(SQL + QStringLiteral(" LIMIT 1"), bThrowEventIfError, iDBNum);
  if (rs && rs->Rows().Count() > 0) return rs->Rows().Item(1);
  return DefaultValue;
}

Rows cDBMul::getCollection(const QString& SQL, qint16 iDBNum) {
  Rows collection;
  addCollection(collection, SQL, iDBNum);
  return collection;
}

// Each row is keyed by the text of its first column, and a NULL or empty first cell adds the row
// without a key. A key already in t_col, compared without regard to case, raises AppError and
// leaves the rows added before it in place. A failed query adds nothing and is reported through
// DBError.
bool cDBMul::addCollection(Rows& t_col, const QString& SQL, qint16 iDBNum) {
  const auto rs = ExecQuery(SQL, true, iDBNum);
  if (!rs) return true;
  t_col.reserve(t_col.Count() + rs->Rows().Count());
  for (const cDBRow& row : rs->Rows()) t_col.Add(row.Items(), row.Items().Item(1).text());
  return true;
}

cTransaction& cDBMul::Transaction() {
  if (!m_transaction) {
    m_transaction = std::make_unique<cTransaction>();
    m_transaction->DBObj = this;
  }
  return *m_transaction;
}

// Attaches files 1 to 5 to file 0's connection as f1 to f5, then begins one transaction there.
// Called while a transaction is open, it fails at BEGIN and leaves the open one in force.
bool cDBMul::beginAll() {
  if (!allOpen()) return false;
  // Resumes after the last file attached: if file 3 failed, m_attached is 2 and the next call
  // starts at 3. Once all five are attached the loop does not run.
  for (int n = m_attached + 1; n <= 5; ++n) {
    const QString path = m_fileName + QString::number(n);
    const QString schema = QStringLiteral("f") + QString::number(n);
    QString error;
    if (!cKavuzet::attach(DB_Handle0, path, schema, error)) {
      // Rebuilt only for the error report, with quotes in the path doubled as SQL requires.
      const QString sql =
          QStringLiteral("ATTACH DATABASE '%1' AS %2")
              .arg(QString(path).replace(QLatin1Char('\''), QStringLiteral("''")), schema);
      fail(sql, sql.left(100), error, true);
      return false;
    }
    m_attached = n;
  }
  // Comes after the attaching, since SQLite refuses ATTACH inside a transaction. The flag is set
  // only once BEGIN has succeeded.
  if (!ExecNonQuery(QStringLiteral("BEGIN TRANSACTION;"), true, 0)) return false;
  m_inTransaction = true;
  return true;
}

bool cDBMul::commitAll() {
  if (!m_inTransaction) return false;
  const bool ok = ExecNonQuery(QStringLiteral("COMMIT TRANSACTION;"), true, 0);
  if (!ok && DB_Handle0) {
    // A refused commit may leave the transaction open; undo it so the six files stay as they were.
    QString ignored;
    // Sent straight to the bridge, so LastDBError keeps the reason the commit failed.
    cKavuzet::getTable(DB_Handle0, QStringLiteral("ROLLBACK TRANSACTION;"), ignored, nullptr);
  }
  // Cleared whether or not the commit succeeded: statements go back to each file's own connection.
  m_inTransaction = false;
  return ok;
}

bool cDBMul::rollbackAll() {
  if (!m_inTransaction) return false;
  // Cleared before the attempt, so a second rollback returns false and does nothing, even if this
  // one fails.
  m_inTransaction = false;
  if (!DB_Handle0) return false;
  QString error;
  if (cKavuzet::getTable(DB_Handle0, QStringLiteral("ROLLBACK TRANSACTION;"), error, nullptr))
    return true;
  // After a full disk or an I/O error the engine has already rolled the transaction back: the
  // error that caused it stays the one reported.
  if (error.contains(QLatin1String("no transaction is active"))) return true;
  fail(QStringLiteral("ROLLBACK TRANSACTION;"), QStringLiteral("ROLLBACK TRANSACTION;"), error,
       true);
  return false;
}
