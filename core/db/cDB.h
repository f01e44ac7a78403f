// The user database: one file (settings, opened documents, personal folders, notes). Like the
// document database without file numbers; writes through ExecNonQuery are refused while read-only.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "cRecordSet.h"

struct sqlite;
class cSTransaction;

class cDB : public QObject {
  Q_OBJECT

 public:
  explicit cDB(QObject* parent = nullptr);
  ~cDB() override;

  // Null while no file is open; the query methods test it first and then return their empty result
  // without reporting an error.
  sqlite* DB_Handle = nullptr;

  bool ReadOnly() const { return m_ReadOnly; }
  const QString& LastDBError() const { return m_LastDBError; }
  void CloseDB();
  void OpenDB(const QString& FileName);
  QVariant GetSingleValue(const QString& SQL, const QVariant& DefaultValue = QString(""),
                          bool bThrowEventIfError = true);
  std::optional<cDBRow> GetSingleRow(const QString& SQL,
                                     const std::optional<cDBRow>& DefaultValue = std::nullopt,
                                     bool bThrowEventIfError = true);
  std::optional<cRecordSet> ExecQuery(const QString& SQL, bool bThrowEventIfError = true);
  // False when the database is closed, read-only or the statement failed; only the last case
  // updates LastDBError.
  bool ExecNonQuery(const QVariant& SQL, bool bThrowEventIfError = true);
  cSTransaction& Transaction();

 signals:
  // After a failed open, SQL carries the tag "DatabaseOpen" instead of a statement.
  void DBError(const QString& SQL, const QString& ErrorDesc);

 private:
  void fail(const QString& SQL, const QString& stored, const QString& error, bool raise);

  // Starts true and is worked out anew only by a successful OpenDB.
  bool m_ReadOnly = true;
  // A later success does not clear it, so read it only after a failure.
  QString m_LastDBError;
  std::unique_ptr<cSTransaction> m_transaction;
};
