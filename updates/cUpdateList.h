// The update server's list reply: the lines that name updates, the reply that says there is
// none, and the reply text without the comment a server may put before it.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class cUpdateList {
 public:
  struct Entry {
    QString uid;       // the server's id, sent back to fetch the package
    QString dateCode;  // date code of the content
    QDate date;
    QString issue;  // State Gazette issue, shown as text
    qint64 size = 0;
  };

  // Reads the reply. Lines that look like updates but cannot be read (a date code that does
  // not decode, a size that is not a number) are counted in `malformed` and passed over.
  static cUpdateList parse(const QString& reply);
  // The reply without everything up to and including the first "-->" and the two characters
  // after it.
  static QString withoutLeadingComment(const QString& text);

  bool oneLine = false;  // the reply is a single line (the size column is then hidden)
  bool none = false;     // the server says there is no update
  QList<Entry> entries;
  int malformed = 0;
};
