// The RTF writer from any page: the output is ASCII with balanced groups, and the escaped text
// reads back as the text it came from.
#include <QGuiApplication>
#include <QTextDocument>

#include "Cp1251.h"
#include "FuzzCheck.h"
#include "cRtfWriter.h"

namespace {

// Reads the escapes that cRtfWriter::escape writes.
QString unescape(const QString& rtf) {
  QString out;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const QChar c = rtf.at(i);
    if (c != u'\\') {
      out += c;
      continue;
    }
    const QStringView rest = QStringView(rtf).mid(i + 1);
    if (rest.startsWith(u'\\') || rest.startsWith(u'{') || rest.startsWith(u'}')) {
      out += rest.at(0);
      ++i;
    } else if (rest.startsWith(u"line ")) {
      out += u'\n';
      i += 5;
    } else if (rest.startsWith(u"tab ")) {
      out += u'\t';
      i += 4;
    } else if (rest.startsWith(u'~')) {
      out += QChar::Nbsp;
      ++i;
    } else if (rest.startsWith(u'\'')) {
      const char byte = char(rest.mid(1, 2).toString().toInt(nullptr, 16));
      out += mrv::fromAnsi(QByteArrayView(&byte, 1));
      i += 3;
    } else if (rest.startsWith(u'u')) {
      const qsizetype end = rest.indexOf(u'?');
      FUZZ_CHECK(end > 1);
      out += QChar(char16_t(qint16(rest.mid(1, end - 1).toString().toInt())));
      i += end + 1;
    } else {
      FUZZ_CHECK(false && "an escape the writer does not write");
    }
  }
  return out;
}

// What of the text the RTF keeps: control characters and pictures have no text there.
QString kept(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == QChar::LineSeparator) {
      out += u'\n';
    } else if (u == u'\n' || u == u'\t' ||
               !(u == QChar::ObjectReplacementCharacter || u == u'\r' || u < 0x20)) {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzzText(data, size);
  FUZZ_CHECK(unescape(cRtfWriter::escape(text)) == kept(text));

  const QString rtf = cRtfWriter::fromHtml(text, text.left(20));
  int depth = 0;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const QChar c = rtf.at(i);
    FUZZ_CHECK(c.unicode() < 0x80);
    if (c == u'\\') {
      ++i;  // an escaped character or the first letter of a control word
      continue;
    }
    if (c == u'{') ++depth;
    if (c == u'}') --depth;
    FUZZ_CHECK(depth >= 0);
  }
  FUZZ_CHECK(depth == 0);
  return 0;
}
