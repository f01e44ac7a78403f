// Applies one update script to the document database: the chain check, the records decoded into
// statements and run in batches in their files, the stored files, the us row; all of it in one
// transaction over the six files, so a script is either wholly applied and recorded or not at all.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class QFile;
class cDBMul;
class IUpdateSink;
class cStoredFileJournal;

class cUpdateApplier {
 public:
  cUpdateApplier(cDBMul& db, IUpdateSink& sink);

  // True when the script was committed and recorded. The script file is deleted in every case.
  bool applyUpdateFile(const QString& path);
  // Reads up to `count` bytes at `position` (never past `fileSize`), decodes them with `key` and
  // appends them to `text`; moves the progress every 5000 bytes. Answers the bytes read.
  qint64 readScrambledText(QFile& file, qint64 fileSize, qint64 position, qint64 count, int key,
                           QByteArray& text);
  // Writes the us row for the update line "uti|cdt|..."; the result of the insert.
  bool registerAppliedUpdate(const QByteArray& line2);

  // True when `id` stands in `line` as a whole word (between characters that are not letters or
  // digits, or the line's ends), letter case ignored; an empty id stands in every non-empty line.
  static bool chainContains(const QByteArray& line, const QByteArray& id);

 private:
  bool runBatch(QByteArray& batch, int file, bool raise);
  // Stages the stored file of a bf record and cuts bd out of the body; false fails the script.
  bool installStoredFile(char type, QByteArray& body, cStoredFileJournal& journal);
  void fail(const QString& why);
  void progressAt(qint64 position, qint64 size);

  cDBMul& m_db;
  IUpdateSink& m_sink;
  qint64 m_usId = 0;
  bool m_failed = false;
  int m_lastPercent = -1;
  QElapsedTimer m_sinceEvents;
};
