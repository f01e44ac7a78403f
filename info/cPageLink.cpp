// Reading of the page links: ids become numbers here or the link is dropped, so that nothing
// from a page address reaches SQL or a window tag as raw text.
#include "cPageLink.h"

#include <QStringList>

namespace {

// Recognises links by marker texts inside the address and cuts out the parts between them. The
// is... tests only classify an address, while readDocLink and readArticle take it apart and send
// their ids through parseId. A part that fails leaves its flag false, so callers check idValid,
// valid or opens() before using the numbers.
constexpr Qt::CaseSensitivity kCi = Qt::CaseInsensitive;

}  // namespace

bool cPageLink::parseId(const QString& text, qint32& id) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  int start = (t.at(0) == u'-' || t.at(0) == u'+') ? 1 : 0;
  if (start == t.size()) return false;
  for (int i = start; i < t.size(); ++i) {
    if (t.at(i) < u'0' || t.at(i) > u'9') return false;
  }
  // Digits too long for 64 bits clear ok; 2147483648 parses but fails the range test. On each
  // failure id keeps its old value.
  bool ok = false;
  const qint64 value = t.toLongLong(&ok);
  if (!ok || value < INT32_MIN || value > INT32_MAX) return false;
  id = qint32(value);
  return true;
}

cPageLink::DocLink cPageLink::readDocLink(const QString& address) {
  DocLink link;
  QString key;
  // An address that holds both markers is read as a version link.
  if (address.contains(QLatin1String("loadver="), kCi)) {
    link.key = Version;
    key = QStringLiteral("loadver=");
  } else if (address.contains(QLatin1String("loadtit="), kCi)) {
    link.key = Title;
    key = QStringLiteral("loadtit=");
  } else {
    return link;
  }
  const qsizetype from = address.lastIndexOf(key, -1, kCi) + key.size();
  const qsizetype tp = address.lastIndexOf(QLatin1String("tp="), -1, kCi);
  // "loadver=12tp=1#5" has the id from position 8 and "tp=" at 10, which gives id 12, type "1" and
  // anchor "5". Anything else between the id and "tp=" makes the id invalid.
  const QString idText = (tp >= from) ? address.mid(from, tp - from) : address.mid(from);
  link.idValid = parseId(idText, link.id);
  // Type and anchor stay empty here, so opens() is false even with a valid id.
  if (tp < 0) return link;
  const QString rest = address.mid(tp + 3);
  const qsizetype hash = rest.indexOf(u'#');
  if (hash < 0) {
    link.type = rest;
  } else {
    link.type = rest.left(hash);
    link.anchor = rest.mid(hash + 1);
  }
  return link;
}

cPageLink::Article cPageLink::readArticle(const QString& address) {
  Article article;
  const QString key = QStringLiteral("chlendts=");
  const qsizetype at = address.lastIndexOf(key, -1, kCi);
  if (at < 0) return article;
  article.params = address.mid(at + key.size());
  article.params.replace(QLatin1String("%20"), QLatin1String(" "), kCi);
  const QStringList parts = article.params.split(u'|');
  // params is already filled at this point, even when the link turns out not to be valid.
  if (parts.size() != 3) return article;
  article.label = parts.at(0);
  // "Art%205|7|9" gives label "Art 5", element 7 and document 9. After a bad element id the
  // document id is not read and stays 0.
  article.valid =
      parseId(parts.at(1), article.elementId) && parseId(parts.at(2), article.documentId);
  return article;
}

bool cPageLink::isPage(const QString& address) { return address.endsWith(QLatin1String(".htm")); }

bool cPageLink::isHelp(const QString& address) {
  return address.contains(QLatin1String("help.htm"), kCi);
}

bool cPageLink::isNewDocs(const QString& address) {
  return address.endsWith(QLatin1String("newwin"));
}

bool cPageLink::isArticle(const QString& address) {
  return address.contains(QLatin1String("chlendts="), kCi);
}

bool cPageLink::isNotes(const QString& address) {
  return address.contains(QLatin1String("ldrks="), kCi);
}

bool cPageLink::isHowToUpdate(const QString& address) {
  return address.contains(QLatin1String("HowToUpdate"));
}

bool cPageLink::isUpdateInet(const QString& address) {
  return address.contains(QLatin1String("UpdateInet"));
}

bool cPageLink::isUpdateFile(const QString& address) {
  return address.contains(QLatin1String("UpdateFile"));
}

QString cPageLink::tagFor(qint32 id, const QString& type) {
  // Id 12 becomes "V12" for type "1" and "D12" for any other type, the empty one included.
  return (type == QLatin1String("1") ? QStringLiteral("V") : QStringLiteral("D")) +
         QString::number(id);
}
