// The RTF writer (see cRtfWriter.h).
#include "cRtfWriter.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "Cp1251.h"
#include "HtmlNesting.h"

namespace {

// Writes a text document as RTF in one string. HTML is first loaded into a document that reads no
// resources, then each block becomes a paragraph and each fragment a group with its own bold,
// italic and size. All text passes through the escaping, which picks a windows-1251 byte where one
// exists and a Unicode escape otherwise, so the code page named in the RTF header must match it.
QString hexByte(unsigned char b) {
  return QStringLiteral("\\'") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
}

// Only the text is written: the page reads no picture or style sheet (a document of its own
// would read any file that it names), and is bounded in its nesting as the browser shows it.
class TextOnlyDocument : public QTextDocument {
 protected:
  QVariant loadResource(int, const QUrl&) override {
    QImage none(1, 1, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    return none;
  }
};

}  // namespace

QString cRtfWriter::escape(const QString& text) {
  QString out;
  out.reserve(text.size() * 2);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += u'\\';
      out += c;
    } else if (u == QChar::LineSeparator || u == u'\n') {
      out += QStringLiteral("\\line ");
    } else if (u == u'\t') {
      out += QStringLiteral("\\tab ");
    } else if (u == QChar::Nbsp) {
      out += QStringLiteral("\\~");
    } else if (u == QChar::ObjectReplacementCharacter || u == u'\r' || u < 0x20) {
      continue;  // pictures and stray control characters have no text
    } else if (u < 0x80) {
      out += c;
    } else if (mrv::fitsAnsi(QStringView(&c, 1))) {
      // Cyrillic capital A (U+0410) has the windows-1251 byte C0 and is written as \'c0.
      out += hexByte(static_cast<unsigned char>(mrv::toAnsi(QStringView(&c, 1)).at(0)));
    } else {
      // RTF takes this number as signed 16 bits, so U+F000 is written as -4096. The question mark
      // is what a reader without Unicode support shows instead.
      out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
  }
  return out;
}

QString cRtfWriter::fromHtml(const QString& html, const QString& title) {
  TextOnlyDocument document;
  document.setHtml(HtmlNesting::bounded(html));
  return fromDocument(document, title);
}

QString cRtfWriter::fromDocument(const QTextDocument& document, const QString& title) {
  QString out = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New "
      "Roman;}}\r\n");
  if (!title.isEmpty())
    out += QStringLiteral("{\\info{\\title ") + escape(title) + QStringLiteral("}}\r\n");
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat bf = block.blockFormat();
    // Resets paragraph and character formatting, so nothing carries over from the block before.
    // Sizes are in half points: 22 is 11 points.
    out += QStringLiteral("\\pard\\plain\\f0\\fs22");
    const Qt::Alignment a = bf.alignment();
    if (a & Qt::AlignHCenter)
      out += QStringLiteral("\\qc");
    else if (a & Qt::AlignRight)
      out += QStringLiteral("\\qr");
    else if (a & Qt::AlignJustify)
      out += QStringLiteral("\\qj");
    out += QStringLiteral("\\sa120 ");
    const bool heading = bf.headingLevel() > 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      const QTextCharFormat cf = f.charFormat();
      const bool bold = heading || cf.fontWeight() >= QFont::DemiBold;
      // The braces end the formatting with the fragment.
      out += u'{';
      if (bold) out += QStringLiteral("\\b");
      if (cf.fontItalic()) out += QStringLiteral("\\i");
      double points = cf.fontPointSize();
      // A heading without a size of its own gets 14 points, written as \fs28.
      if (heading && points <= 0) points = 14;
      if (points > 0) out += QStringLiteral("\\fs%1").arg(qRound(points * 2));
      // The space ends the last control word; without it a text starting with "5" would turn \fs28
      // into \fs285.
      out += u' ';
      out += escape(f.text());
      out += u'}';
    }
    out += QStringLiteral("\\par\r\n");
  }
  out += u'}';
  return out;
}
