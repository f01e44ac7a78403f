// The nesting bound of pages from any text: what comes back is within the bounds (a second pass
// changes nothing), never longer, and holds the text's characters in their order, with nothing
// added but the spaces and line breaks that stand for flattened blocks.
#include "FuzzCheck.h"
#include "HtmlNesting.h"

namespace {

QString withoutBreaks(QString s) {
  s.remove(QStringLiteral("<br>"));
  s.remove(u' ');
  return s;
}

bool isSubsequence(const QString& part, const QString& whole) {
  qsizetype at = 0;
  for (const QChar c : part) {
    while (at < whole.size() && whole.at(at) != c) ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString page = fuzzText(data, size);
  const QString out = HtmlNesting::bounded(page);
  FUZZ_CHECK(out.size() <= page.size());
  FUZZ_CHECK(HtmlNesting::bounded(out) == out);
  FUZZ_CHECK(isSubsequence(withoutBreaks(out), withoutBreaks(page)));
  if (!page.contains(u'<')) FUZZ_CHECK(out == page);
  return 0;
}
