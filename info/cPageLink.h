// Reads the page links that the generated pages carry: one reader for the info pane's router and
// the document window's, so that both decode ids, types and anchors the same way.
#pragma once

#include <QString>

class cPageLink {
 public:
  enum Key { NoKey, Version, Title };

  // A version ("loadver=") or title ("loadtit=") link.
  struct DocLink {
    Key key = NoKey;
    bool idValid = false;  // the id is a whole number that fits 32 bits
    qint32 id = 0;
    QString type;
    QString anchor;
    // Has a key, a valid id and an anchor: something can be opened.
    bool opens() const { return key != NoKey && idValid && !anchor.isEmpty(); }
  };

  // An article link: "chlendts=" label "|" element id "|" document id.
  struct Article {
    bool valid = false;  // three parts, the two ids whole numbers
    QString params;      // the text after the last "chlendts=", "%20" turned into blanks
    QString label;
    qint32 elementId = 0;
    qint32 documentId = 0;
  };

  static DocLink readDocLink(const QString& address);
  static Article readArticle(const QString& address);

  // The last four characters are ".htm" (letter case counts).
  static bool isPage(const QString& address);
  // "help.htm" anywhere, letter case ignored.
  static bool isHelp(const QString& address);
  // The last six characters are "newwin".
  static bool isNewDocs(const QString& address);
  // "chlendts=" / "ldrks=" anywhere, letter case ignored.
  static bool isArticle(const QString& address);
  static bool isNotes(const QString& address);
  // The start page's update links, letter case counts.
  static bool isHowToUpdate(const QString& address);
  static bool isUpdateInet(const QString& address);
  static bool isUpdateFile(const QString& address);

  // A decimal whole number of 32 bits, blanks around it allowed; false for anything else.
  static bool parseId(const QString& text, qint32& id);
  // The window tag of a document: "V" + id for an act version ("1"), else "D" + id.
  static QString tagFor(qint32 id, const QString& type);
};
