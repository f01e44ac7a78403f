// The ordered collection with optional unique text keys under Rows, Columns and Items: positions
// from 1, keys without regard to letter case, errors raised as AppError.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "AppError.h"
#include "cKeyIndex.h"

template <typename T>
class cCollection {
 public:
  using iterator = typename QList<T>::iterator;
  using const_iterator = typename QList<T>::const_iterator;

  cCollection() = default;
  // Takes the elements as they are; `index` (may be shared with other collections) keys them.
  cCollection(QList<T>&& elements, std::shared_ptr<cKeyIndex> index)
      : m_elements(std::move(elements)), m_index(std::move(index)) {}

  qint32 Count() const { return qint32(m_elements.size()); }

  T& Item(int position) { return m_elements[checked(position)]; }
  const T& Item(int position) const { return m_elements.at(checked(position)); }
  T& Item(const QString& key) { return m_elements[located(key)]; }
  const T& Item(const QString& key) const { return m_elements.at(located(key)); }
  T& Item(const char* key) { return Item(QString::fromUtf8(key)); }
  const T& Item(const char* key) const { return Item(QString::fromUtf8(key)); }

  // Walks the elements in insertion order (the enumerator of the collection).
  iterator begin() { return m_elements.begin(); }
  iterator end() { return m_elements.end(); }
  const_iterator begin() const { return m_elements.cbegin(); }
  const_iterator end() const { return m_elements.cend(); }

  void reserve(qsizetype n) { m_elements.reserve(n); }

 protected:
  // Appends under `key` when it is not empty; a key in use throws before anything changes.
  T& append(T element, const QString& key) {
    if (!key.isEmpty()) ownIndex().setKey(m_elements.size(), key);
    m_elements.append(std::move(element));
    return m_elements.last();
  }
  void removeAt(qsizetype i) {
    if (m_index) ownIndex().removeAt(i);
    m_elements.removeAt(i);
  }
  qsizetype checked(int position) const {
    if (position < 1 || position > m_elements.size())
      throw AppError(QStringLiteral("Позиция %1 е извън границите на колекцията (1 до %2).")
                         .arg(position)
                         .arg(m_elements.size()));
    return position - 1;
  }
  qsizetype located(const QString& key) const {
    const qsizetype i = m_index ? m_index->find(key) : -1;
    if (i < 0 || i >= m_elements.size())
      throw AppError(QStringLiteral("В колекцията няма елемент с ключ „%1“.").arg(key));
    return i;
  }

 private:
  // Copy-on-write: a collection that changes its keys stops sharing the index.
  cKeyIndex& ownIndex() {
    if (!m_index)
      m_index = std::make_shared<cKeyIndex>();
    else if (m_index.use_count() > 1)
      m_index = std::make_shared<cKeyIndex>(*m_index);
    return *m_index;
  }

  QList<T> m_elements;
  std::shared_ptr<cKeyIndex> m_index;
};
