// Stored files of an update script: written under temporary names in "dataf" while the script
// runs, listed in "dataf" just before the commit and renamed after it, so that a script that is
// rolled back, or a program that is killed, never leaves "dataf" out of step with the database.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class cDBMul;

class cStoredFileJournal {
 public:
  // Writes the content under a temporary name for the final name inside "dataf"; false when the
  // file cannot be written whole.
  bool stage(const QString& finalName, const QByteArray& content);
  bool isEmpty() const { return m_files.isEmpty(); }
  // Written before the commit: the files and the us row that tells whether the commit happened.
  bool writeList(qint64 usId, const QString& uti);
  // After the commit: the temporary files take their names; the list goes.
  void commit();
  // After a rollback: the temporary files go.
  void discard();

  // At start and before every script: finishes what a killed program left. With a list, its
  // files are renamed when its us row is in the database and deleted otherwise; temporary files
  // without a list belong to no commit and are deleted.
  static void recover(cDBMul& db);
  // The same at program start: the document database is opened only when a list is there.
  static void recoverAtStart();
  static QString listPath();

 private:
  struct File {
    QString temp;
    QString final;
  };
  QList<File> m_files;
};
