// Key look-up of the ordered collections: a scan while small, a hash of case-folded keys when
// large.
#include "cKeyIndex.h"

#include "AppError.h"

// m_keys holds the keys by position, and m_folded repeats them as a hash once there are more than
// 16; find uses the hash whenever it is filled. Both ways ignore letter case, and setKey relies on
// find to refuse duplicates.
qsizetype cKeyIndex::find(QStringView key) const {
  if (key.isEmpty() || m_keyCount == 0) return -1;
  if (!m_folded.isEmpty()) return m_folded.value(key.toString().toCaseFolded(), -1);
  for (qsizetype i = 0; i < m_keys.size(); ++i) {
    const QString& k = m_keys.at(i);
    if (!k.isNull() && k.compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

void cKeyIndex::setKey(qsizetype pos, const QString& key) {
  if (find(key) >= 0)
    throw AppError(QStringLiteral("Ключът „%1“ вече се използва в колекцията.").arg(key));
  // Skipped positions become null strings: a first key at position 3 leaves 0 to 2 without one.
  if (m_keys.size() <= pos) m_keys.resize(pos + 1);
  m_keys[pos] = key;
  ++m_keyCount;
  // The 17th key builds the hash; later keys are added singly.
  if (!m_folded.isEmpty())
    m_folded.insert(key.toCaseFolded(), pos);
  else if (m_keyCount > kLinearLimit)
    rebuildHash();
}

void cKeyIndex::removeAt(qsizetype pos) {
  if (pos >= m_keys.size()) return;
  if (!m_keys.at(pos).isNull()) --m_keyCount;
  m_keys.removeAt(pos);
  // Every later position has moved, so the stored numbers are stale.
  if (!m_folded.isEmpty()) rebuildHash();
}

void cKeyIndex::rebuildHash() {
  m_folded.clear();
  m_folded.reserve(m_keyCount);
  for (qsizetype i = 0; i < m_keys.size(); ++i)
    if (!m_keys.at(i).isNull()) m_folded.insert(m_keys.at(i).toCaseFolded(), i);
}
