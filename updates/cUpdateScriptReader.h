// Reads an update script: the two key bytes, the scrambled lines and the records (a plain
// big-endian length, a scrambled type byte and body), never past the end of the file. No
// database is involved, so the applier's parsing can be checked and fuzzed on its own.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <functional>

class cUpdateScriptReader {
 public:
  cUpdateScriptReader(QIODevice& in, qint64 size) : m_in(in), m_size(size) {}

  qint64 position() const { return m_pos; }
  qint64 size() const { return m_size; }
  int key() const { return m_key; }
  bool atEnd() const { return m_pos >= m_size; }

  // What a script may make the reader hold: the first bytes of a line (the update line's id and
  // date are a few dozen bytes) and one record (a statement, or a stored file of some MB).
  static constexpr qint64 kLineKeep = 4096;
  static constexpr qint64 kRecordLimit = 64LL << 20;

  bool readKey();
  // Reads up to the next line feed (or the end) in steps of a few KB and hands each decoded piece
  // to `piece`; nothing of the line is kept here. The line feed is dropped. Answers the length.
  qint64 scanLine(const std::function<void(const char*, qint64)>& piece);
  // The first `keep` bytes of the line; the rest is read past. `cut` tells whether there was more.
  QByteArray readLine(qint64 keep = kLineKeep, bool* cut = nullptr);
  // The record's length and type; false when the file ends inside them.
  bool readHead(qint32& length, char& type);
  // Up to `count` body bytes (cut to what the file holds), decoded, in steps of 5000 bytes; after
  // each full step `step` gets the position of the last byte read.
  qint64 readText(qint64 count, QByteArray& text, const std::function<void(qint64)>& step);

  // The table a body names (up to its first space) and the file it lives in: the digit that ends
  // it, else 0. False for a body without a space.
  static bool tableOf(const QByteArray& body, QByteArray& table, int& file);
  // A bf record's body without its content: the text before the fourth ",'" and from the comma of
  // the last "'," on. False when the body has fewer than four ",'" before a "',".
  static bool cutStoredContent(QByteArray& body);
  // Decodes stored bytes read elsewhere at `position` of a file of `fileSize` bytes.
  static qint64 readScrambled(QIODevice& in, qint64 fileSize, qint64 position, qint64 count,
                              int key, QByteArray& text, const std::function<void(qint64)>& step);

 private:
  QIODevice& m_in;
  qint64 m_size;
  qint64 m_pos = 0;
  int m_key = 0;
};
