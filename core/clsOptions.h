// The one place through which the program reaches its two databases and the rows of the user
// database's Settings table (settings and interface texts), and records opened documents.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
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
  // The user database, or null while its file is missing (each read tests again). A file that
  // is there but cannot be read is left as it is: the object then has no open handle.
  cDB* UserDB();
  // The user database's file is there but could not be read (see UserDB).
  bool userDBUnreadable() const { return m_userDBUnreadable; }

  // While held, stored settings wait here and reads see them; release writes them. A start that
  // fails never releases, so the user database is left as it was found.
  void holdSettings() { m_held = true; }
  void releaseSettings();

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
  bool m_userDBUnreadable = false;
  bool m_held = false;
  QHash<QString, QString> m_heldSettings;
  QStringList m_heldOrder;
};
