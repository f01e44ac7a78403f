// The single-text document page: the header by type, the header links, then the one element.
#include "cTextPage.h"

#include "IMainForm.h"
#include "cDBMul.h"
#include "modCommon.h"

namespace {

using Conv = cPageConventions;

// Builds the page of one document in a single pass: its dt row gives the titles and names the
// element file and element, whose row gives the body. Links and inserts are read before any HTML
// is written, then header and element are put together and the markers are replaced. The text-only
// form leaves out anchors and links but keeps inserts and pictures. One anchor cache serves the
// header links and the body links of the same call.
void appendParagraph(QString& page, const QString& text) {
  page += QLatin1String("<P class=dt>");
  Conv::appendEscaped(page, text);
  page += QLatin1String("</P>");
}

// The header link list of a court decision ("5") or an opinion ("10"); nothing without rows.
void appendHeaderLinks(cDBMul& db, QString& page, const QString& where, bool breakEveryLink,
                       QHash<QString, QString>& cache) {
  const auto rs = db.ExecQuery(
      QStringLiteral("SELECT sei AS id, slt, dti, dtr, lvi, tid FROM el LEFT JOIN dt ON "
                     "el.dti=dt.id WHERE ") +
          where + QStringLiteral(" ORDER BY el.id ASC"),
      true, 0);
  if (!rs || rs->Rows().Count() == 0) return;
  page += QLatin1String("<P class=c>");
  for (const cDBRow& row : rs->Rows()) {
    const Items& it = row.Items();
    const qint32 lvi = Conv::parseId(it.Item(5).text());
    const QString& dtr = it.Item(4).text();
    const QString anchor =
        Conv::anchorLookup(db, Conv::parseId(it.Item(6).text()), lvi, dtr, &cache);
    Conv::appendLinkFragment(page, lvi, anchor, Conv::escapeHtml(it.Item(2).text()));
    // A link to a whole document ends its line even in the list that otherwise runs on.
    if (breakEveryLink || dtr == QLatin1String("top")) page += QLatin1String("<BR>");
  }
  page += QLatin1String("</P>");
}

}  // namespace

QString cTextPage::renderSingleDocument(cDBMul& db, qint32 docId, const QString& sType,
                                        bool bTextOnly, QString& sDate,
                                        const cPageConventions::Hooks& hooks) {
  auto pump = [&hooks] {
    // The hook may run other window code, so nothing here relies on the caller's window still
    // being there.
    if (hooks.letMessagesThrough) hooks.letMessagesThrough();
  };
  pump();
  const QString d = QString::number(docId);
  const auto doc = db.GetSingleRow(
      QStringLiteral("SELECT id, tt, st, ar, dt, lvi, tid FROM dt WHERE dt.id=") + d);
  if (!doc || doc->Items().Count() < 7) return QString();
  const Items& dr = doc->Items();
  // Set before the checks below, so the caller gets the date even when the result is an empty
  // page.
  sDate = Conv::displayDate(dr.Item(5).text());
  const qint32 k = Conv::parseId(dr.Item(7).text());
  const qint32 e = Conv::parseId(dr.Item(6).text());
  // The number goes into the table name, so only the files 1 to 5 can be asked.
  if (k < 1 || k > 5) return QString();
  const QString ks = QString::number(k);
  const QString es = QString::number(e);
  const QString de = QStringLiteral("de") + ks;

  const auto element =
      db.ExecQuery(QStringLiteral("SELECT ") + de + QStringLiteral(".id AS id, ") + de +
                       QStringLiteral(".id AS elid, tt, ct, tid, tp FROM ") + de +
                       QStringLiteral(" WHERE id=") + es + QStringLiteral(" LIMIT 1"),
                   true, qint16(k));
  if (!element || element->Rows().Count() == 0) return QString();
  // This pair identifies the element as the source of links in el; the header links and the body
  // links both select by it.
  const QString source = QStringLiteral("sti=") + ks + QStringLiteral(" AND sei=") + es;

  QHash<QString, QString> cache;
  QList<Conv::Link> links;
  if (!bTextOnly) {
    QString dateWhere;
    // With a date limit set in the main window, links to documents outside it are not made.
    if (IMainForm* main = gMainForm(); main && main->bIsSetDate) dateWhere = main->sDocDateWhere;
    const auto rs = db.ExecQuery(
        QStringLiteral("SELECT sei AS id, slt, dti, dtr, lvi, tid FROM el LEFT JOIN dt ON "
                       "el.dti=dt.id WHERE ") +
            source + QStringLiteral(" AND irf<>'Y' AND lvi<>0") + dateWhere +
            QStringLiteral(" ORDER BY LENGTH(slt) DESC"),
        true, 0);
    if (rs) {
      for (const cDBRow& row : rs->Rows()) {
        const Items& it = row.Items();
        const qint32 lvi = Conv::parseId(it.Item(5).text());
        links.append({it.Item(2).text(), lvi,
                      Conv::anchorLookup(db, Conv::parseId(it.Item(6).text()), lvi,
                                         it.Item(4).text(), &cache)});
      }
    }
  }
  // Read for the text-only form too, since inserts are part of the text and not navigation.
  QList<Conv::Insert> inserts;
  if (const auto ir =
          db.ExecQuery(QStringLiteral("SELECT tid, tt, ct FROM ") + de +
                           QStringLiteral(" WHERE tid='") + es + QStringLiteral("' AND tp='10'"),
                       true, qint16(k))) {
    for (const cDBRow& row : ir->Rows())
      inserts.append({row.Items().Item(2).text(), row.Items().Item(3).text()});
  }

  // Rows and items count from 1, in the order of the SELECT list above: item 2 is the element id
  // used as anchor name and item 5 the label.
  const Items& it = element->Rows().Item(1).Items();
  const QString& elid = it.Item(2).text();
  const QString& tt = it.Item(3).text();
  const QString& ct = it.Item(4).text();
  const QString& label = it.Item(5).text();
  const QString& tp = it.Item(6).text();

  QString page;
  page.reserve(ct.size() + ct.size() / 4 + 1024);
  if (!bTextOnly) page += Conv::topAnchor();

  const QString& title = dr.Item(2).text();
  const QString& subtitle = dr.Item(3).text();
  // Type "4" puts its st and ar fields in one paragraph above the title; the other types begin
  // with the title.
  if (sType == QLatin1String("4")) {
    page += QLatin1String("<P class=dt>");
    Conv::appendEscaped(page, dr.Item(4).text());
    page += QLatin1String("<BR>");
    Conv::appendEscaped(page, subtitle);
    page += QLatin1String("</P>");
    appendParagraph(page, title);
  } else if (sType == QLatin1String("3") || sType == QLatin1String("8")) {
    appendParagraph(page, title);
    appendParagraph(page, subtitle);
  } else {
    appendParagraph(page, title);
    if (!bTextOnly && sType == QLatin1String("5"))
      appendHeaderLinks(db, page, source + QStringLiteral(" AND irf='Y'"), false, cache);
    else if (!bTextOnly && sType == QLatin1String("10"))
      appendHeaderLinks(db, page, source + QStringLiteral(" AND irf IS NOT NULL"), true, cache);
  }

  QString el;
  // A heading shows the label and the title; a text kind shows an optional bold title and then the
  // body.
  if (!Conv::isTextKind(tp)) {
    el += QLatin1String("<P class=t><BR>");
    if (!bTextOnly) el += QLatin1String("<A name=\"") + elid + QLatin1String("\">");
    el += textToHtml(Conv::escapeHtml(label), true, true);
    if (!bTextOnly) el += QLatin1String("</A>");
    el += QLatin1String("<BR>");
    el += textToHtml(Conv::escapeHtml(tt), true, true);
    el += QLatin1String("</P>");
  } else {
    el += QLatin1String("<P class=c>");
    if (!tt.isEmpty()) {
      if (!bTextOnly) el += QLatin1String("<A name=\"") + elid + QLatin1String("\">");
      el += QLatin1String("<STRONG>");
      el += textToHtml(Conv::escapeHtml(tt), true, false);
      el += QLatin1String("</STRONG> &nbsp;");
      if (!bTextOnly) el += QLatin1String("</A>");
      el += QLatin1String("<BR>");
    } else if (!bTextOnly) {
      // Without a title there is nothing to wrap, so a blank anchor keeps the element reachable
      // for links.
      el += QLatin1String("<A name=\"") + elid + QLatin1String("\">&nbsp; </A>");
    }
    // Unlike label and title, the body is not escaped: it is stored as HTML, and escaping would
    // show its tags as text.
    const QString body = textToHtml(ct, true, true);
    el += bTextOnly ? body : Conv::applyLinks(body, links);
    el += QLatin1String("</P>");
  }
  // After the links, so that link texts occurring inside an insert are not turned into links.
  Conv::applyInserts(el, inserts);
  page += el;
  pump();
  // Runs last and over the whole page, so picture markers brought in by an insert are replaced as
  // well.
  Conv::applyPictures(db, page, docId);
  return page;
}
