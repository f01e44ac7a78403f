// The alignment of two versions into comparison rows (see cVersionAlignment.h). Labels and
// headings are plain texts and are escaped; element texts are HTML and stay as they are.
#include "cVersionAlignment.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "cDBMul.h"
#include "cVersionTexts.h"
#include "cWordDiff.h"
#include "modCommon.h"

namespace {

// Turns two versions of a text into HTML table rows, the left version in one cell and the right in
// the other. read loads an Input, the constructor takes it over and prepares the image tags, and
// each call of next gives one row until both sides run out. The sides keep their place between
// calls: one that waits holds its element for a later row and shows a blank cell, so the other can
// catch up.
QString cellText(const cDBRow& row, int position) { return cVersionTexts::cell(row, position); }

// Most labels and headings have nothing to escape: they are copied as they are.
QString& appendEscaped(QString& out, const QString& text) {
  // The first special character hands the whole text to toHtmlEscaped: "A<B" becomes "A&lt;B".
  // Returning `out` lets callers append further.
  for (QChar c : text) {
    if (c == u'<' || c == u'>' || c == u'&' || c == u'"') {
      out += text.toHtmlEscaped();
      return out;
    }
  }
  out += text;
  return out;
}

std::optional<cRecordSet> run(cDBMul& db, const QString& sql, int file) {
  return db.ExecQuery(sql, true, qint16(file));
}

}  // namespace

cVersionAlignment::Input cVersionAlignment::read(cDBMul& db, qint32 dti, qint32 leftVersion,
                                                 qint32 rightVersion) {
  Input in;
  bool ok = false;
  const int k =
      db.GetSingleValue(QStringLiteral("SELECT tid FROM dt WHERE id=") + QString::number(dti),
                        QString(), true, 0)
          .toString()
          .trimmed()
          .toInt(&ok);
  // The file number becomes part of a table name: only the five element files qualify.
  if (!ok || k < 1 || k > 5) {
    in.failed = true;
    return in;
  }
  const QString ds = QStringLiteral("ds") + QString::number(k);
  const QString de = QStringLiteral("de") + QString::number(k);
  // Loads one version in the order of its ds ids. Rows of type 10 are texts to be put inside other
  // elements, so they are kept in a list of their own and do not become table rows.
  const auto side = [&](qint32 v, Side& out) {
    const QString vs = QString::number(v);
    const auto rows =
        run(db,
            QStringLiteral("SELECT ") + ds + QStringLiteral(".id AS id, ") + de +
                QStringLiteral(".id AS elid, tt, ct, tid, tp FROM ") + ds +
                QStringLiteral(" LEFT JOIN ") + de + QStringLiteral(" ON eid=") + de +
                QStringLiteral(".id WHERE dvi=") + vs + QStringLiteral(" AND tp<>'10' ORDER BY ") +
                ds + QStringLiteral(".id ASC"),
            k);
    const auto inserts =
        run(db,
            QStringLiteral("SELECT tid, tt, ct FROM ") + ds + QStringLiteral(" LEFT JOIN ") + de +
                QStringLiteral(" ON eid=") + de + QStringLiteral(".tid WHERE dvi=") + vs +
                QStringLiteral(" AND tp='10' ORDER BY ") + ds + QStringLiteral(".id ASC"),
            k);
    if (!rows || !inserts) return false;
    out.rows.reserve(rows->Rows().Count());
    for (const cDBRow& r : rows->Rows())
      out.rows.append(
          {cellText(r, 2), cellText(r, 3), cellText(r, 4), cellText(r, 5), cellText(r, 6)});
    for (const cDBRow& r : inserts->Rows())
      out.inserts.append({cellText(r, 1), cellText(r, 2), cellText(r, 3)});
    return true;
  };
  if (!side(leftVersion, in.left) || !side(rightVersion, in.right)) {
    in.failed = true;
    return in;
  }
  // A failed image query does not set `failed`: the comparison still works, with the placeholders
  // left in the text.
  if (const auto images =
          run(db,
              QStringLiteral(" SELECT bf.id AS id, bf.nm AS nm FROM bf WHERE tid=") +
                  QString::number(dti) + QStringLiteral(" AND bf.tp='i'"),
              0))
    for (const cDBRow& r : images->Rows()) in.images.append({cellText(r, 1), cellText(r, 2)});
  return in;
}

std::optional<QString> cVersionAlignment::imageSource(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  // Both paths are made absolute and cleaned, so a ".." is resolved before they are compared.
  const QString folder =
      QDir::cleanPath(QFileInfo(getAppPath(QStringLiteral("dataf"))).absoluteFilePath());
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // The added slash keeps a neighbour such as "dataf2/x.png" from matching "dataf".
  if (!file.startsWith(folder + QLatin1Char('/'))) return std::nullopt;
  // Escaped after the URL encoding because the result goes into a quoted src attribute.
  return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

QString cVersionAlignment::lineFeedsToBr(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
  return out;
}

cVersionAlignment::cVersionAlignment(Input input, PathOf pathOf) : m_in(std::move(input)) {
  for (const Image& image : m_in.images) {
    bool ok = false;
    const qint32 id = image.id.toInt(&ok);
    // An image with a non-numeric id, or without a path function, is skipped, and its placeholder
    // stays as text.
    if (!ok || !pathOf) continue;
    const auto src = imageSource(pathOf(id));
    if (!src) continue;
    // An image with id 7 and name plan replaces "[[app_7_plan]]".
    m_images.append(
        {QStringLiteral("[[app_") + image.id + QLatin1Char('_') + image.nm + QStringLiteral("]]"),
         QStringLiteral("<img src=\"") + *src + QStringLiteral("\" border=0>")});
  }
}

void cVersionAlignment::markWords(QString& left, QString& right) {
  // The diff needs both texts, so it runs before they are cleared and rebuilt from its records.
  const cWordDiff::Records records = cWordDiff::diffWords(left, right);
  left.clear();
  right.clear();
  for (const cWordDiff::Record& r : records) {
    if (r.op == QLatin1String("=")) {
      left += QLatin1Char(' ') + r.left + QLatin1Char(' ');
      right += QLatin1Char(' ') + r.right + QLatin1Char(' ');
    } else if (r.op == QLatin1String("-")) {
      left += QStringLiteral(" <font color=\"#CC0000\">") + r.left + QStringLiteral("</font>");
    } else {
      right += QStringLiteral(" <font color=\"#00CC00\">") + r.right + QStringLiteral("</font> ");
    }
  }
}

// Inserts are taken only from the cursor onward, so they must come in the order of their hosts:
// with hosts 7, 7, 9, element 7 takes two and element 9 the third. The row must not be null.
void cVersionAlignment::fillInserts(Turn& side, const QList<Insert>& inserts, QString& ct) {
  while (side.nextInsert < inserts.size() && inserts[side.nextInsert].host == side.row->elid) {
    const Insert& insert = inserts[side.nextInsert];
    ct.replace(QStringLiteral("[[") + insert.name + QStringLiteral("]]"), insert.ct,
               Qt::CaseInsensitive);
    ++side.nextInsert;
  }
}

QString cVersionAlignment::cell(const Turn& side, const QString& ct) {
  // A waiting side has an element but does not show it yet; a finished side without a row gives an
  // empty cell.
  if (side.wait) return QStringLiteral("&nbsp");
  if (!side.row) return QString();
  QString out;
  out.reserve(side.row->tid.size() + side.row->tt.size() + ct.size() + 32);
  out += QLatin1String("<B>");
  if (!side.row->tid.isEmpty()) appendEscaped(out, side.row->tid) += QLatin1Char(' ');
  appendEscaped(out, side.row->tt) += QLatin1String("</B><BR>");
  if (ct.contains(QLatin1Char('\n')))
    out += lineFeedsToBr(ct);
  else
    out += ct;
  return out;
}

void cVersionAlignment::replaceImages(QString& row) {
  // Most rows hold no image, so one search spares trying each placeholder.
  if (m_images.isEmpty() || !row.contains(QLatin1String("[[app_"), Qt::CaseInsensitive)) return;
  for (const auto& [placeholder, tag] : m_images)
    row.replace(placeholder, tag, Qt::CaseInsensitive);
}

// Decides who waits when a row is of this kind, and returns false when neither is. If only one
// side has it, that side waits while the other moves on. If both do, the order of their tids
// decides: 1 makes the left wait, 3 leaves both flags as they were, anything else makes the right
// wait. Both rows must exist.
bool cVersionAlignment::numberedRule(const QString& kind) {
  const bool l = m_left.row->tp == kind;
  const bool r = m_right.row->tp == kind;
  if (!l && !r) return false;
  bool leftWaits = l && !r;
  if (l && r) {
    const qint16 order = cWordDiff::compareTids(m_left.row->tid, m_right.row->tid);
    if (order == 3) return true;
    leftWaits = order == 1;
  }
  m_left.wait = leftWaits;
  m_right.wait = !leftWaits;
  return true;
}

std::optional<QString> cVersionAlignment::next() {
  // A waiting side keeps its element; the other moves to its next one, or to null at the end. The
  // pointer leads into m_in, so those lists must not change between calls.
  const auto take = [](Turn& side, const QList<Element>& rows) {
    if (side.wait) return;
    side.row = side.nextRow < rows.size() ? &rows[side.nextRow++] : nullptr;
  };
  take(m_left, m_in.left.rows);
  take(m_right, m_in.right.rows);
  if (!m_left.row && !m_right.row) return std::nullopt;
  // Once the other side is finished there is nothing to wait for, so a held element is shown now.
  if (!m_left.row) m_right.wait = false;
  if (!m_right.row) m_left.wait = false;

  // Copies are marked and filled, so a held element meets the next comparison with its original
  // text.
  QString lct = m_left.row ? m_left.row->ct : QString();
  QString rct = m_right.row ? m_right.row->ct : QString();
  if (!m_left.row || !m_right.row) {
    Turn& one = m_left.row ? m_left : m_right;
    Turn& other = m_left.row ? m_right : m_left;
    if (one.row->tp == QLatin1String("5") || one.row->tp == QLatin1String("6")) {
      // The finished side has no element to hold; the flag only turns its empty cell into a blank
      // one.
      other.wait = true;
      one.wait = false;
    }
  } else if (m_left.row->elid == m_right.row->elid) {
    // The same element on both sides needs no word comparison, which is why this case comes before
    // equal tids.
    m_left.wait = m_right.wait = false;
  } else if (m_left.row->tid == m_right.row->tid) {
    m_left.wait = m_right.wait = false;
    // The same tid with a different element is taken as a changed text, so its words are compared.
    markWords(lct, rct);
  } else if (!numberedRule(QStringLiteral("5"))) {
    numberedRule(QStringLiteral("6"));
  }
  // Filled after markWords, so inserted texts stay out of the word comparison. A waiting side is
  // passed over, which saves its inserts for the row that shows the element.
  if (m_left.row && !m_left.wait) fillInserts(m_left, m_in.left.inserts, lct);
  if (m_right.row && !m_right.wait) fillInserts(m_right, m_in.right.inserts, rct);

  QString row;
  row.reserve(lct.size() + rct.size() + 400);
  row += QStringLiteral(
      "<TABLE width=100% cellpadding=5 cellspacing=5 border=0><TR><TD valign=\"top\" "
      "width=\"50%\">");
  row += cell(m_left, lct);
  row += QStringLiteral("</TD><TD valign=\"top\" width=\"50%\">");
  row += cell(m_right, rct);
  row += QStringLiteral("</TD></TR>");
  // Runs last and over the whole row, so it also reaches placeholders that came in with the
  // inserts.
  replaceImages(row);
  return row;
}
