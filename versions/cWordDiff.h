// The word-level difference of two element texts and the order of two element labels: pure
// functions of their arguments, used by the version comparison.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class cWordDiff {
 public:
  // One step of a difference: "=" in both texts, "-" only in the left, "+" only in the right;
  // the missing side's word is the text "-".
  struct Record {
    QString op;
    QString left;
    QString right;
    bool operator==(const Record&) const = default;
  };
  using Records = QList<Record>;

  // The most records a difference may need before it is treated as too large.
  static constexpr qsizetype kMaxRecords = 30001;
  // The most memory the table of common-subsequence lengths may take.
  static constexpr qint64 kMaxTableBytes = 64LL * 1024 * 1024;

  // Blank, comma, exclamation and question marks, semicolon and line feed.
  static QString delimiters();

  // The words of Text between the characters of DelimiterTbl; never an empty word.
  static QStringList MySplit(const QString& Text, const QString& DelimiterTbl);
  // The records of the longest common subsequence of the two texts' words, a removal before an
  // addition where both are as long. A difference beyond the limits above gives every left word
  // removed and then every right word added; `exact`, when given, tells which one came back.
  static Records diffWords(const QString& left, const QString& right, bool* exact = nullptr);
  // 0 the same label (or the same number), 1 left greater or unreadable, -1 left smaller,
  // 3 the same number written differently.
  static qint16 compareTids(const QString& left, const QString& right);
  static qint32 maxOf(qint32 a, qint32 b) { return a > b ? a : b; }
};
