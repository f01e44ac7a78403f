// The HTML vocabulary shared by the act version page and the single-text page: text kinds,
// escaping, anchors, links with their anchor look-up, inserts and stored pictures.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class cDBMul;

class cPageConventions {
 public:
  // What a renderer hands back to its window while it works. Both may be empty.
  struct Hooks {
    // Called after the title block and after every element, so the window can let messages
    // through (and must check afterwards that it still exists).
    std::function<void()> letMessagesThrough;
    // The beginning of a long act, shown at once; the window appends its template body.
    std::function<void(const QString& pageSoFar)> showPartial;
  };

  // One link of an element, as the renderers read it from el joined with the target's dt row.
  struct Link {
    QString slt;     // link text, as it stands in the source element's HTML
    qint32 lvi = 0;  // the target's latest version
    QString anchor;  // "top", a structure id, or "" when the look-up found nothing
  };

  // One insert: its marker name and its HTML.
  struct Insert {
    QString tt;
    QString ct;
  };

  // "5", "6", "8", "7": the kinds shown as text; every other kind is a heading.
  static const QStringList& textKinds();
  static bool isInArray(const QString& text, const QStringList& list);
  static bool isTextKind(const QString& kind) { return isInArray(kind, textKinds()); }

  // Plain text made safe inside a page: "&", "<", ">" and '"' become entities.
  static QString escapeHtml(const QString& text);
  static void appendEscaped(QString& out, const QString& text);

  static QString topAnchor() { return QStringLiteral("<A name=top> &nbsp;</A>"); }
  // "<A HREF=\"?loadver=" lvi "tp=1#" anchor "\">" text "</A>"; the text goes in as given.
  static void appendLinkFragment(QString& out, qint32 lvi, const QString& anchor,
                                 const QString& text);

  // The anchor of a link target: "top" for dtr "top", else the structure id of the label dtr in
  // version lvi of element file t, or "" when there is none. Results are kept in `cache`.
  static QString anchorLookup(cDBMul& db, qint32 t, qint32 lvi, const QString& dtr,
                              QHash<QString, QString>* cache = nullptr);

  // Makes every occurrence of each link's slt a link, link by link in the given order; text
  // inside tags and inside links already in the HTML is left alone, so no link nests.
  static QString applyLinks(const QString& html, const QList<Link>& links);
  // Replaces "[[" tt "]]" (letter case ignored) by the insert's ct, insert by insert.
  static void applyInserts(QString& html, const QList<Insert>& inserts);
  // Replaces "[[app_" id "_" nm "]]" (exact) by the picture's img tag, for the rows of
  // "SELECT id, nm, fn, tp FROM bf WHERE tid=" d " AND tp='i'".
  static void applyPictures(cDBMul& db, QString& page, qint32 docId);

  // The full path of a stored file under dataf ("" when the row is missing or its name would
  // leave the folder): dataf/<id><fn>, or dataf/<id><nm> for a row of tp "f".
  static QString storedFilePath(qint32 id, const QString& nm, const QString& fn, const QString& tp);

  // The display date of a date code through the main window's formatter ("" when unreadable).
  static QString displayDate(const QString& code);
  // The template body with every "[myfont]" (letter case ignored) replaced by the font name.
  static QString replaceFontMarker(const QString& body, const QString& fontName);
  // A decimal id parsed whole, or `fallback` when the text is not one.
  static qint32 parseId(const QString& text, qint32 fallback = 0);
};
