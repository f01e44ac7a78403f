// Our own RTF writer for saving a page as ".doc": the page's paragraphs with their alignment,
// headings and bold text, links kept as their text, Cyrillic as windows-1251.
#pragma once

#include <QString>

class QTextDocument;

class cRtfWriter {
 public:
  // The RTF text (ASCII only: other characters are written as escapes) of the HTML page.
  static QString fromHtml(const QString& html, const QString& title = QString());
  static QString fromDocument(const QTextDocument& document, const QString& title = QString());
  // Text made safe inside RTF: control characters escaped, windows-1251 bytes as \'hh.
  static QString escape(const QString& text);
};
