// The act version page: one query per kind of data, one pass over the elements, the page built
// by appending to one text.
#include "cActPage.h"

#include <QHash>

#include "cDBMul.h"
#include "modCommon.h"

namespace {

using Conv = cPageConventions;

// Holds a link row as read; its target is turned into an anchor only when the source element is
// rendered. The braces that fill it rely on this field order.
struct RawLink {
  QString slt;
  qint32 lvi;
  qint32 t;  // the target's element file
  QString dtr;
};

// Trims blanks only, as a line feed at either end belongs to the text.
QString trimBlanks(const QString& s) {
  // The second loop stops at b, so text made only of blanks gives an empty string, while " a\n "
  // gives "a\n".
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
  while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
  return s.mid(b, e - b);
}

}  // namespace

// Items and rows count from 1. The info fields are filled before the element file is checked and
// the structure is read, so an empty page can still come with info set; only a missing or short
// version row leaves info as it was.
QString cActPage::renderVersion(cDBMul& db, qint32 verId, bool bTextOnly, VersionInfo& info,
                                const cPageConventions::Hooks& hooks) {
  auto pump = [&hooks] {
    if (hooks.letMessagesThrough) hooks.letMessagesThrough();
  };
  pump();
  const QString v = QString::number(verId);
  // The version row carries the element file too, so it is not asked for separately.
  const auto version = db.GetSingleRow(
      QStringLiteral("SELECT dt.id AS id, tt, dt.st AS st, ar, lvi, tid, dv, vtd AS dt FROM dv "
                     "LEFT JOIN dt ON dti=dt.id WHERE dv.id=") +
      v);
  if (!version) return QString();
  const Items& vr = version->Items();
  // Item(8) is the last column read below, so a shorter row has to stop here.
  if (vr.Count() < 8) return QString();
  info.dv = qint16(Conv::parseId(vr.Item(7).text()));
  info.sDate = Conv::displayDate(vr.Item(8).text());
  const qint32 k = Conv::parseId(vr.Item(6).text());
  const qint32 d = Conv::parseId(vr.Item(1).text());
  info.tid = qint16(k);
  info.docId = d;
  // The number becomes part of the table names, ds1 to ds5 and de1 to de5, so anything outside
  // that range must not reach the queries.
  if (k < 1 || k > 5) return QString();
  const QString ks = QString::number(k);
  const QString ds = QStringLiteral("ds") + ks;
  const QString de = QStringLiteral("de") + ks;

  // Ordering by the structure id gives the page its reading order. A structure row without an
  // element has a null tp, which fails both comparisons, so the LEFT JOIN brings in no empty rows.
  // Kind '10' is left out because those rows are the inserts, fetched separately below.
  const auto elements = db.ExecQuery(
      QStringLiteral("SELECT ") + ds + QStringLiteral(".id AS id, ") + de +
          QStringLiteral(".id AS elid, tt, ct, tid, tp FROM ") + ds +
          QStringLiteral(" LEFT JOIN ") + de + QStringLiteral(" ON eid=") + de +
          QStringLiteral(".id WHERE dvi=") + v +
          QStringLiteral(" AND tp<>'10' AND tp<>'i' ORDER BY ") + ds + QStringLiteral(".id ASC"),
      true, qint16(k));
  if (!elements || elements->Rows().Count() == 0) return QString();
  const Rows& rows = elements->Rows();
  const qint32 count = rows.Count();

  // Links by source element. The shown elements are the only ones whose links can appear, so
  // their ids make the list, and a hash by source id replaces walking the linked rows in step.
  QHash<qint32, QList<RawLink>> links;
  // In text-only mode the hash stays empty and the link query is never sent.
  if (!bTextOnly) {
    QString ids;
    ids.reserve(count * 7);
    for (const cDBRow& row : rows) {
      const QString& elid = row.Items().Item(2).text();
      if (elid.isEmpty()) continue;
      // The comma goes before each id but the first, so 12 and 15 give "12,15".
      if (!ids.isEmpty()) ids += QLatin1Char(',');
      ids += QString::number(Conv::parseId(elid));
    }
    if (!ids.isEmpty()) {
      const auto lr = db.ExecQuery(
          QStringLiteral("SELECT el.id AS id, sei, slt, dti, dtr, tid, lvi FROM el LEFT JOIN dt "
                         "ON dti=dt.id WHERE lvi<>0 AND sti=") +
              ks + QStringLiteral(" AND sei IN (") + ids + QStringLiteral(") ORDER BY sei, el.id"),
          true, 0);
      if (lr) {
        for (const cDBRow& row : lr->Rows()) {
          const Items& it = row.Items();
          // The query sorts by source and then by link id, so each list keeps its links in id
          // order.
          links[Conv::parseId(it.Item(2).text())].append(
              {it.Item(3).text(), Conv::parseId(it.Item(7).text()),
               Conv::parseId(it.Item(6).text()), it.Item(5).text()});
        }
      }
    }
  }

  // Driven from the few inserts (index on tp) into the version's structure: tid is text and eid
  // a number, so the join can never use the tid index, and from the structure side it read the
  // whole element table once per structure row.
  QHash<qint32, QList<Conv::Insert>> inserts;
  const auto ir = db.ExecQuery(
      QStringLiteral("SELECT tid, tt, ct FROM ") + de + QStringLiteral(" CROSS JOIN ") + ds +
          QStringLiteral(" ON eid=") + de + QStringLiteral(".tid WHERE dvi=") + v +
          QStringLiteral(" AND tp='10' ORDER BY ") + ds + QStringLiteral(".id ASC, ") + de +
          QStringLiteral(".id ASC"),
      true, qint16(k));
  if (ir) {
    for (const cDBRow& row : ir->Rows()) {
      const Items& it = row.Items();
      // An insert's own tid names the element it belongs to, so that is the key the page loop
      // looks up.
      inserts[Conv::parseId(it.Item(1).text(), -1)].append({it.Item(2).text(), it.Item(3).text()});
    }
  }

  // Allows 220 characters of markup per element, then a quarter more for links and inserts. Ten
  // elements of 500 characters give 256 + 7200 = 7456, and 9320 are reserved. A low guess only
  // costs a reallocation.
  qsizetype estimate = 256;
  for (const cDBRow& row : rows) estimate += row.Items().Item(4).text().size() + 220;
  QString page;
  page.reserve(estimate + estimate / 4);

  const Items& first = rows.Item(1).Items();
  if (!bTextOnly) page += Conv::topAnchor();
  page += QLatin1String("<P class=dt>");
  Conv::appendEscaped(page, first.Item(4).text());
  page += QLatin1String("</P>");

  // Row 1 is already used as the title. Row 2 is taken out of the loop only when it is the
  // publication line; otherwise it is rendered as an ordinary element. With a single row the loop
  // does not run.
  int start = 2;
  if (count >= 2) {
    const QString pub = trimBlanks(rows.Item(2).Items().Item(4).text());
    if (pub.contains(QStringLiteral("Обн"))) {
      page += textToHtml(
          QStringLiteral("<span class=hs>") + Conv::escapeHtml(pub) + QStringLiteral("</span>"),
          false, false);
      start = 3;
    }
  }
  pump();

  const QString docId = QString::number(d);
  // Lives for the whole page, so lookups for different elements share it.
  QHash<QString, QString> anchorCache;
  QList<Conv::Link> applied;
  QString el;
  el.reserve(4096);
  for (int r = start; r <= count; ++r) {
    const Items& it = rows.Item(r).Items();
    const QString& sid = it.Item(1).text();
    const QString& elid = it.Item(2).text();
    const QString& tt = it.Item(3).text();
    const QString& ct = it.Item(4).text();
    const QString& label = it.Item(5).text();
    const QString& tp = it.Item(6).text();
    const qint32 elNum = Conv::parseId(elid, -1);
    el.clear();
    // Headings show their label and title but not ct; text elements show their title, if there is
    // one, and then ct.
    if (!Conv::isTextKind(tp)) {
      el += QLatin1String("<P class=t><BR>");
      // The anchor name is the structure row id, not the element id. The contents tree stores the
      // same id as its node tag and scrolls by it, so the two must stay in step.
      if (!bTextOnly) el += QLatin1String("<A name=\"") + sid + QLatin1String("\">");
      el += textToHtml(Conv::escapeHtml(label), false, false);
      if (!bTextOnly) el += QLatin1String("</A>");
      el += QLatin1String("<BR>");
      el += textToHtml(Conv::escapeHtml(tt), true, false);
      el += QLatin1String("</P>");
    } else {
      el += QLatin1String("<P class=c>");
      if (tt.isEmpty()) {
        if (!bTextOnly) el += QLatin1String("<A name=\"") + sid + QLatin1String("\">&nbsp; </A>");
      } else {
        el += QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<A name=\"") + sid +
              QLatin1String("\"><STRONG>");
        el += textToHtml(Conv::escapeHtml(tt), false, false);
        el += QLatin1String("</STRONG> &nbsp;</A><BR>");
      }
      if (bTextOnly) {
        el += QLatin1String("      ");
      } else if (tp == QLatin1String("5") || tp == QLatin1String("6")) {
        // The marker's address carries label, element id and document id split by bars, for
        // example "?chlendts=A 5|812|40". The label is escaped because it sits inside a quoted
        // attribute.
        el += QLatin1String("&nbsp;<A href=\"?chlendts=");
        Conv::appendEscaped(el, label);
        el += QLatin1Char('|') + elid + QLatin1Char('|') + docId;
        el += QLatin1String(
            "\"><IMG src=\"arrows.gif\" border=0 width=9 height=9 align=absmiddle></A>&nbsp;"
            "&nbsp;&nbsp;&nbsp;&nbsp;");
      } else {
        el += QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;");
      }
      // The body is converted to HTML first, as the links are then applied to the converted text.
      QString body = textToHtml(ct, true, false);
      if (!bTextOnly) {
        const auto found = links.constFind(elNum);
        if (found != links.constEnd()) {
          // The list is reused between elements, so links of the previous one must go first.
          applied.clear();
          for (const RawLink& l : found.value())
            applied.append({l.slt, l.lvi, Conv::anchorLookup(db, l.t, l.lvi, l.dtr, &anchorCache)});
          body = Conv::applyLinks(body, applied);
        }
      }
      el += body;
      el += QLatin1String("</P>");
    }
    const auto ins = inserts.constFind(elNum);
    // Inserts go into this element's HTML before it joins the page, so they cannot touch its
    // neighbours. This holds for headings and text-only pages too.
    if (ins != inserts.constEnd()) Conv::applyInserts(el, ins.value());
    page += el;
    pump();
    // Happens at most once, and only for pages of more than 90 rows: the window gets rows 1 to 7
    // while the rest is still being built. Pictures are not yet applied to that part.
    if (!bTextOnly && count > 90 && r == 7 && hooks.showPartial) hooks.showPartial(page);
  }

  // Runs once over the finished page, in text-only mode as well.
  Conv::applyPictures(db, page, d);
  return page;
}
