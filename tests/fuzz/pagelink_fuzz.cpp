// Page links from any address: an id is a number or the link does not open, and the window tag
// made from it is never raw text of the address.
#include <QRegularExpression>

#include "FuzzCheck.h"
#include "cPageLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString address = fuzzText(data, size);
  static const QRegularExpression tagForm(QStringLiteral("^[VD]-?[0-9]+$"));

  const cPageLink::DocLink link = cPageLink::readDocLink(address);
  if (link.opens()) {
    FUZZ_CHECK(address.contains(QLatin1String("tp="), Qt::CaseInsensitive));
    FUZZ_CHECK(tagForm.match(cPageLink::tagFor(link.id, link.type)).hasMatch());
  }
  if (link.key == cPageLink::NoKey) FUZZ_CHECK(!link.idValid && link.anchor.isEmpty());

  const cPageLink::Article article = cPageLink::readArticle(address);
  if (article.valid) {
    FUZZ_CHECK(cPageLink::isArticle(address));
    FUZZ_CHECK(article.params.count(u'|') == 2);
  }

  qint32 id = 0;
  if (cPageLink::parseId(address, id)) {
    // What was read is the number the text says.
    FUZZ_CHECK(address.trimmed().toLongLong() == id);
  }
  cPageLink::isPage(address);
  cPageLink::isHelp(address);
  cPageLink::isNewDocs(address);
  cPageLink::isNotes(address);
  return 0;
}
