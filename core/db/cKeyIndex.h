// The text keys of one ordered collection: which position has which key, found without regard to
// letter case. One index may serve many collections (all rows of a result share the column names).
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class cKeyIndex {
 public:
  // The 0-based position that holds the key, or -1.
  qsizetype find(QStringView key) const;
  // Gives position `pos` (0-based, without a key so far) the key; throws AppError when another
  // position already holds it.
  void setKey(qsizetype pos, const QString& key);
  // Forgets position `pos`; the later positions move down by one.
  void removeAt(qsizetype pos);

 private:
  // Up to this many keys a scan is cheaper than hashing every key on the way in.
  static constexpr qsizetype kLinearLimit = 16;

  void rebuildHash();

  QList<QString> m_keys;  // by position; a null string is a position without a key
  qsizetype m_keyCount = 0;
  QHash<QString, qsizetype> m_folded;  // case-folded key -> position, once past kLinearLimit
};
