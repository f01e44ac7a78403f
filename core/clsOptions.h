// The one place through which the program reaches its two databases and the rows of the user
// database's Settings table (settings and interface texts), and records opened documents.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class cDB;
class cDBMul;

class clsOptions : public QObject {
  Q_OBJECT

 public:
  explicit clsOptions(QObject* parent = nullptr);
  ~clsOptions() override;

  // The document database, created and opened with gDBPath on the first read.
  cDBMul& DB();
  // The user database, or null while its file is missing (each read tests again).
  cDB* UserDB();

  // The Value of the Settings row of the key (exact case), or "" in every other case.
  QString DBProperty(const QString& strKey);
  // Stores the value under the key: updates the row that exists, else inserts one.
  void setDBProperty(const QString& strKey, const QString& strValue);

  // The id of the history row for this document, opener and day, added when there is none.
  // Raises AppError when no row id can be given (no user database, no table, a failed insert).
  qint32 InsertOpenedDocumentInDB(qint32 dvi, const QString& sType, qint32 pId);

 private:
  void ensureDefaultSettings();

  std::unique_ptr<cDBMul> mvarDB;
  std::unique_ptr<cDB> mvarUserDB;
};
