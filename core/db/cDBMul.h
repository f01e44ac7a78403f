// The document database: six files opened together (file 0 the shared tables, files 1 to 5 the
// element tables), each statement run in the file the caller names. Failures never raise: they
// answer nothing, set LastDBError and raise DBError unless asked not to.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "cRecordSet.h"

struct sqlite;
class cTransaction;

class cDBMul : public QObject {
  Q_OBJECT

 public:
  explicit cDBMul(QObject* parent = nullptr);
  ~cDBMul() override;

  sqlite* DB_Handle0 = nullptr;
  sqlite* DB_Handle1 = nullptr;
  sqlite* DB_Handle2 = nullptr;
  sqlite* DB_Handle3 = nullptr;
  sqlite* DB_Handle4 = nullptr;
  sqlite* DB_Handle5 = nullptr;

  bool ReadOnly() const { return m_ReadOnly; }
  const QString& LastDBError() const { return m_LastDBError; }
  void CloseDB();
  // Opens FileName followed by the digits 0 to 5.
  void OpenDB(const QString& FileName);
  QVariant GetSingleValue(const QString& SQL, const QVariant& DefaultValue = QString(""),
                          bool bThrowEventIfError = true, qint16 iDBNum = 0);
  std::optional<cDBRow> GetSingleRow(const QString& SQL,
                                     const std::optional<cDBRow>& DefaultValue = std::nullopt,
                                     bool bThrowEventIfError = true, qint16 iDBNum = 0);
  bool getDBHandle(qint16 iDBNum, sqlite*& dbh) const;
  // The rows keyed by the text of their first cell.
  Rows getCollection(const QString& SQL, qint16 iDBNum = 0);
  bool addCollection(Rows& t_col, const QString& SQL, qint16 iDBNum = 0);
  std::optional<cRecordSet> ExecQuery(const QString& SQL, bool bThrowEventIfError = true,
                                      qint16 iDBNum = 0);
  bool ExecNonQuery(const QVariant& SQL, bool bThrowEventIfError = true, qint16 iDBNum = 0);
  cTransaction& Transaction();

 signals:
  void DBError(const QString& SQL, const QString& ErrorDesc);

 private:
  friend class cTransaction;

  // One transaction over all six files: files 1 to 5 are attached to the connection of file 0,
  // whose commit then covers them all at once.
  bool beginAll();
  bool commitAll();
  bool rollbackAll();

  bool allOpen() const;
  sqlite*& handle(int n);
  // The connection that runs statements for file n: that of file 0 while a transaction runs.
  sqlite* connectionFor(int n, sqlite* own) const;
  void fail(const QString& SQL, const QString& stored, const QString& error, bool raise);

  bool m_ReadOnly = true;
  QString m_LastDBError;
  QString m_fileName;
  int m_attached = 0;  // files 1..m_attached are attached to the connection of file 0
  bool m_inTransaction = false;
  std::unique_ptr<cTransaction> m_transaction;
};
