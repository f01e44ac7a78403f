// The HTML vocabulary shared by both document pages; see the header.
#include "cPageConventions.h"

#include <QVector>

#include "AppError.h"
#include "IMainForm.h"
#include "cDBMul.h"
#include "modCommon.h"
#include "modDateCode.h"

namespace {

// Turns database text into the HTML that the document pages are made of. A renderer escapes plain
// text, looks up the anchor of each link target and then lets applyLinks, applyInserts and
// applyPictures rewrite the finished markup. Links depend on the spans found here, which mark what
// must stay as it is. No state is kept between calls: a look-up cache, when wanted, belongs to the
// caller. Unreadable ids, dates and missing rows give an empty string or a fallback instead of an
// exception.
struct Span {
  qsizetype start;
  qsizetype end;  // one past the last protected character
};

// Without this test "<abbr>" would count as a link, because its second character is an "a" too.
// The end of the text counts as a match.
bool isSpaceOrEnd(const QString& s, qsizetype i) {
  return i >= s.size() || s.at(i).isSpace() || s.at(i) == QLatin1Char('>');
}

// The parts of the HTML that a link must not touch: the markup of every tag, and the whole of
// every link already there (its text included), so that no link is made inside another.
QVector<Span> protectedSpans(const QString& html) {
  QVector<Span> spans;
  qsizetype i = html.indexOf(QLatin1Char('<'));
  while (i >= 0) {
    qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
    qsizetype end = close < 0 ? html.size() : close + 1;
    const bool opensLink =
        i + 1 < html.size() &&
        (html.at(i + 1) == QLatin1Char('a') || html.at(i + 1) == QLatin1Char('A')) &&
        isSpaceOrEnd(html, i + 2);
    if (opensLink && close >= 0) {
      // For "<a href=x>Law</a>" the opening tag ends at 10, "</a" is found at 13 and the span
      // becomes 0 to 17, so the word "Law" is covered as well.
      const qsizetype endTag = html.indexOf(QLatin1String("</a"), end, Qt::CaseInsensitive);
      if (endTag < 0) {
        end = html.size();
      } else {
        const qsizetype endClose = html.indexOf(QLatin1Char('>'), endTag);
        end = endClose < 0 ? html.size() : endClose + 1;
      }
    }
    // The search goes on at the end of this span, so spans are in ascending order and do not
    // overlap; applyLinks walks them with a single cursor and needs that.
    spans.append({i, end});
    if (end >= html.size()) break;
    i = html.indexOf(QLatin1Char('<'), end);
  }
  return spans;
}

}  // namespace

const QStringList& cPageConventions::textKinds() {
  static const QStringList kinds = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("8"),
                                    QStringLiteral("7")};
  return kinds;
}

bool cPageConventions::isInArray(const QString& text, const QStringList& list) {
  for (const QString& s : list)
    if (s == text) return true;
  return false;
}

// Each character is looked at once, so text that is already escaped gets escaped again: "&lt;"
// becomes "&amp;lt;". Call it once per text.
void cPageConventions::appendEscaped(QString& out, const QString& text) {
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        out += QLatin1String("&amp;");
        break;
      case '<':
        out += QLatin1String("&lt;");
        break;
      case '>':
        out += QLatin1String("&gt;");
        break;
      case '"':
        out += QLatin1String("&quot;");
        break;
      default:
        out += c;
    }
  }
}

QString cPageConventions::escapeHtml(const QString& text) {
  QString out;
  out.reserve(text.size() + 16);
  appendEscaped(out, text);
  return out;
}

// With lvi 12 and anchor 345 the address is "?loadver=12tp=1#345". The window's parsePageLink cuts
// the id out between "loadver=" and "tp=", so both ends must change together. Plain text has to be
// escaped by the caller.
void cPageConventions::appendLinkFragment(QString& out, qint32 lvi, const QString& anchor,
                                          const QString& text) {
  out += QLatin1String("<A HREF=\"?loadver=");
  out += QString::number(lvi);
  out += QLatin1String("tp=1#");
  appendEscaped(out, anchor);
  out += QLatin1String("\">");
  out += text;
  out += QLatin1String("</A>");
}

QString cPageConventions::anchorLookup(cDBMul& db, qint32 t, qint32 lvi, const QString& dtr,
                                       QHash<QString, QString>* cache) {
  if (dtr == QLatin1String("top")) return QStringLiteral("top");
  // The number becomes part of the table names de1 to de5 and ds1 to ds5, so anything outside that
  // range has no table to ask.
  if (t < 1 || t > 5) return QString();
  QString key;
  if (cache) {
    // The same label can stand in several versions and element files, so all three parts belong in
    // the key.
    key = QString::number(t) + QLatin1Char('|') + QString::number(lvi) + QLatin1Char('|') + dtr;
    const auto it = cache->constFind(key);
    if (it != cache->constEnd()) return it.value();
  }
  const QString k = QString::number(t);
  // Driven from the label's index (de.tid), not from the version's many structure rows; the
  // smallest structure id wins when a label occurs twice.
  const QString sql = QStringLiteral("SELECT ds") + k + QStringLiteral(".id AS id FROM de") + k +
                      QStringLiteral(" CROSS JOIN ds") + k + QStringLiteral(" ON de") + k +
                      QStringLiteral(".id=ds") + k + QStringLiteral(".eid WHERE dvi=") +
                      QString::number(lvi) + QStringLiteral(" AND tid=") + sqlText(dtr) +
                      QStringLiteral(" ORDER BY ds") + k + QStringLiteral(".id");
  const QVariant v = db.GetSingleValue(sql, QString(), true, qint16(t));
  const QString anchor = v.isValid() ? v.toString() : QString();
  // A label that was not found is kept too, as an empty anchor, and costs no second query.
  if (cache) cache->insert(key, anchor);
  return anchor;
}

// Each link works on the result of the one before, with the spans computed afresh, so a link just
// made is protected from the next. Longer texts should come first: "art. 5 par. 1" after "art. 5"
// would no longer find its words whole.
QString cPageConventions::applyLinks(const QString& html, const QList<Link>& links) {
  QString cur = html;
  for (const Link& link : links) {
    const QString& slt = link.slt;
    if (slt.isEmpty()) continue;
    qsizetype hit = cur.indexOf(slt);
    if (hit < 0) continue;
    const QVector<Span> spans = protectedSpans(cur);
    QString out;
    out.reserve(cur.size() + 64);
    qsizetype copied = 0;
    qsizetype sp = 0;
    while (hit >= 0) {
      const qsizetype hitEnd = hit + slt.size();
      while (sp < spans.size() && spans[sp].end <= hit) ++sp;
      // A hit from 10 to 15 is blocked by a span starting at 12, but not by one starting at 15.
      const bool blocked = sp < spans.size() && spans[sp].start < hitEnd;
      if (blocked) {
        // One character further, not a whole hit: an overlapping occurrence may begin outside the
        // span.
        hit = cur.indexOf(slt, hit + 1);
        continue;
      }
      out += QStringView(cur).mid(copied, hit - copied);
      appendLinkFragment(out, link.lvi, link.anchor, slt);
      copied = hitEnd;
      hit = cur.indexOf(slt, hitEnd);
    }
    // Every replacement moves this past zero, so zero means that all hits were blocked and the
    // text stays as it was.
    if (copied == 0) continue;
    out += QStringView(cur).mid(copied);
    cur = std::move(out);
  }
  return cur;
}

// Order counts: a marker inside an insert's HTML is filled by a later insert of the list, not by
// an earlier one.
void cPageConventions::applyInserts(QString& html, const QList<Insert>& inserts) {
  for (const Insert& ins : inserts) {
    const QString marker = QStringLiteral("[[") + ins.tt + QStringLiteral("]]");
    html.replace(marker, ins.ct, Qt::CaseInsensitive);
  }
}

void cPageConventions::applyPictures(cDBMul& db, QString& page, qint32 docId) {
  const auto rs = db.ExecQuery(QStringLiteral("SELECT id, nm, fn, tp FROM bf WHERE tid=") +
                                   QString::number(docId) + QStringLiteral(" AND tp='i'"),
                               true, 0);
  if (!rs) return;
  for (const cDBRow& row : rs->Rows()) {
    const Items& it = row.Items();
    const QString& id = it.Item(1).text();
    const QString marker =
        QStringLiteral("[[app_") + id + QLatin1Char('_') + it.Item(2).text() + QStringLiteral("]]");
    // Pictures whose marker is not on the page cost no path look-up.
    if (!page.contains(marker)) continue;
    const QString tag = QStringLiteral("<img src=\"") +
                        escapeHtml(storedFilePath(parseId(id, -1), it.Item(2).text(),
                                                  it.Item(3).text(), it.Item(4).text())) +
                        QStringLiteral("\" border=0>");
    page.replace(marker, tag);
  }
}

// Id 12 with fn ".jpg" gives the name "12.jpg". A negative id, which applyPictures passes for an
// unreadable one, gives no path.
QString cPageConventions::storedFilePath(qint32 id, const QString& nm, const QString& fn,
                                         const QString& tp) {
  if (id < 0) return QString();
  const QString name = QString::number(id) + (tp == QLatin1String("f") ? nm : fn);
  const QString path = confinedPath(getAppPath(QStringLiteral("dataf")), name);
  return path.isNull() ? QString() : path;
}

QString cPageConventions::displayDate(const QString& code) {
  QString date;
  try {
    date = decodeDate(code);
  } catch (const AppError&) {
    return QString();
  }
  if (date.isEmpty()) return QString();
  if (IMainForm* main = gMainForm()) return main->getRightDate(date, QStringLiteral("N"));
  try {
    return decodeDate(code, true);
  } catch (const AppError&) {
    return QString();
  }
}

QString cPageConventions::replaceFontMarker(const QString& body, const QString& fontName) {
  QString out = body;
  out.replace(QStringLiteral("[myfont]"), fontName, Qt::CaseInsensitive);
  return out;
}

// Surrounding spaces are accepted; empty text, "12a" and numbers beyond 32 bits give the fallback.
qint32 cPageConventions::parseId(const QString& text, qint32 fallback) {
  bool ok = false;
  const qint32 n = text.trimmed().toInt(&ok);
  return ok ? n : fallback;
}
