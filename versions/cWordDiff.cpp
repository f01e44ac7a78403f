// The word difference on a table of common-subsequence lengths kept as bit rows: along a row the
// length changes by 0 or 1 from word to word, so a row is one bit a word. Rows come from the
// bit-parallel recurrence over the reversed words; the walk reads lengths as bit counts.
#include "cWordDiff.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <bit>
#include <vector>

namespace {

using Word = quint64;

// Ones in the low `bits` bits of a row.
int lowCount(const Word* row, qsizetype bits) {
  int count = 0;
  qsizetype w = 0;
  for (; bits >= 64; bits -= 64, ++w) count += std::popcount(row[w]);
  if (bits > 0) count += std::popcount(row[w] & ((Word(1) << bits) - 1));
  return count;
}

void appendAllRemovedAdded(cWordDiff::Records& out, const QStringList& a, const QStringList& b,
                           qsizetype from) {
  for (qsizetype i = from; i < a.size(); ++i)
    out.append({QStringLiteral("-"), a[i], QStringLiteral("-")});
  for (qsizetype k = from; k < b.size(); ++k)
    out.append({QStringLiteral("+"), QStringLiteral("-"), b[k]});
}

bool numericPart(const QString& s) {
  static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
  return whole.match(s).hasMatch();
}

// The number part of a label: after its first blank, before its first full stop, without a
// letter that follows the digits.
QString numberPart(const QString& label) {
  QString s = label;
  const qsizetype blank = s.indexOf(QLatin1Char(' '));
  if (blank >= 0) s = s.mid(blank + 1);
  const qsizetype dot = s.indexOf(QLatin1Char('.'));
  if (dot >= 0) s = s.left(dot);
  if (!numericPart(s) && !s.isEmpty()) s.chop(1);
  return s;
}

}  // namespace

QString cWordDiff::delimiters() { return QStringLiteral(" ,!?;\n"); }

QStringList cWordDiff::MySplit(const QString& Text, const QString& DelimiterTbl) {
  QStringList words;
  qsizetype start = -1;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (DelimiterTbl.contains(Text.at(i))) {
      if (start >= 0) words.append(Text.mid(start, i - start));
      start = -1;
    } else if (start < 0) {
      start = i;
    }
  }
  if (start >= 0) words.append(Text.mid(start));
  return words;
}

cWordDiff::Records cWordDiff::diffWords(const QString& left, const QString& right, bool* exact) {
  const QStringList a = MySplit(left, delimiters());
  const QStringList b = MySplit(right, delimiters());
  Records out;
  if (exact) *exact = true;
  // A common beginning is matched word for word by the walk anyway: it needs no table.
  qsizetype p = 0;
  while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
  const qsizetype n = a.size() - p;
  const qsizetype m = b.size() - p;
  const qsizetype words = (m + 63) / 64;
  const bool tooMany = p + qMax(n, m) > kMaxRecords;
  const bool tooLarge = double(n + 1) * double(words) * sizeof(Word) > double(kMaxTableBytes);
  const auto fallBack = [&] {
    if (exact) *exact = false;
    Records all;
    all.reserve(a.size() + b.size());
    appendAllRemovedAdded(all, a, b, 0);
    return all;
  };
  if (tooMany || tooLarge) return fallBack();

  // Words as numbers; the right words' places counted from the end.
  QHash<QString, int> ids;
  std::vector<int> ai(static_cast<size_t>(n)), bi(static_cast<size_t>(m));
  for (qsizetype k = 0; k < m; ++k) {
    auto it = ids.constFind(b[p + k]);
    if (it == ids.constEnd()) it = ids.insert(b[p + k], int(ids.size()));
    bi[size_t(k)] = it.value();
  }
  std::vector<std::vector<int>> places(size_t(ids.size()));
  for (qsizetype k = 0; k < m; ++k) places[size_t(bi[size_t(k)])].push_back(int(m - 1 - k));
  for (qsizetype i = 0; i < n; ++i) ai[size_t(i)] = ids.value(a[p + i], -1);

  // rows[i]: bit q set where T(i, j) - T(i, j + 1) = 1, j = m - 1 - q; row n is all zero.
  std::vector<Word> rows(size_t((n + 1) * words), 0);
  std::vector<Word> v(size_t(words), ~Word(0)), u(size_t(words), 0);
  const Word lastMask = (m % 64) ? (Word(1) << (m % 64)) - 1 : ~Word(0);
  for (qsizetype i = words > 0 ? n - 1 : -1; i >= 0; --i) {
    const int id = ai[size_t(i)];
    if (id >= 0) {
      const std::vector<int>& at = places[size_t(id)];
      for (int q : at) {
        const Word bit = Word(1) << (q % 64);
        if (v[size_t(q / 64)] & bit) u[size_t(q / 64)] |= bit;
      }
      Word carry = 0;
      for (qsizetype w = 0; w < words; ++w) {
        const Word x = v[size_t(w)], y = u[size_t(w)];
        const Word sum = x + y + carry;
        carry = (sum < x || (carry && sum == x)) ? 1 : 0;
        v[size_t(w)] = sum | (x & ~y);
      }
      for (int q : at) u[size_t(q / 64)] = 0;
    }
    Word* row = &rows[size_t(i * words)];
    for (qsizetype w = 0; w < words; ++w) row[w] = ~v[size_t(w)];
    if (words > 0) row[words - 1] &= lastMask;
  }
  const auto T = [&](qsizetype i, qsizetype k) {
    return k >= m ? 0 : lowCount(&rows[size_t(i * words)], m - k);
  };
  const qsizetype common = n > 0 ? T(0, 0) : 0;
  if (p + n + m - common > kMaxRecords) return fallBack();

  out.reserve(p + n + m - common);
  for (qsizetype i = 0; i < p; ++i) out.append({QStringLiteral("="), a[i], b[i]});
  qsizetype i = 0, k = 0;
  while (i < n) {
    if (k >= m) {
      for (; i < n; ++i) out.append({QStringLiteral("-"), a[p + i], QStringLiteral("-")});
      break;
    }
    if (ai[size_t(i)] == bi[size_t(k)]) {
      out.append({QStringLiteral("="), a[p + i], b[p + k]});
      ++i;
      ++k;
    } else if (T(i + 1, k) >= T(i, k + 1)) {
      out.append({QStringLiteral("-"), a[p + i], QStringLiteral("-")});
      ++i;
    } else {
      out.append({QStringLiteral("+"), QStringLiteral("-"), b[p + k]});
      ++k;
    }
  }
  for (; k < m; ++k) out.append({QStringLiteral("+"), QStringLiteral("-"), b[p + k]});
  return out;
}

qint16 cWordDiff::compareTids(const QString& left, const QString& right) {
  if (left == right) return 0;
  const QString l = numberPart(left);
  const QString r = numberPart(right);
  bool okL = false, okR = false;
  const qint32 nl = numericPart(l) ? l.trimmed().toInt(&okL) : 0;
  const qint32 nr = numericPart(r) ? r.trimmed().toInt(&okR) : 0;
  if (!okL || !okR) return 1;
  if (nl > nr) return 1;
  if (nl < nr) return -1;
  return l == r ? 0 : 3;
}
