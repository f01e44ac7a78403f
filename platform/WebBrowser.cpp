// The program's web browser control on QTextBrowser: local page files only, no scripts, every
// navigation routed through BeforeNavigate2 and answered by DocumentComplete.
#include "WebBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include "Cp1251.h"
#include "HtmlNesting.h"
#include "WebBrowserAccessible.h"

namespace {

QString& rootStorage() {
  static QString root;
  return root;
}

constexpr auto kCi = QRegularExpression::CaseInsensitiveOption;
constexpr auto kCiDot =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

QString decodePage(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  static const QRegularExpression cp1251(
      QStringLiteral("charset\\s*=\\s*[\"']?\\s*(windows-1251|cp1251|x-cp1251)"), kCi);
  const QString probe = QString::fromLatin1(bytes.left(4096));
  if (cp1251.match(probe).hasMatch()) return mrv::fromAnsi(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return mrv::fromAnsi(bytes);
}

// Splits a page into what comes before the body's content, the content and what follows it.
void splitPage(const QString& html, QString* head, QString* body, QString* tail) {
  static const QRegularExpression bodyOpen(QStringLiteral("<body\\b[^>]*>"), kCi);
  static const QRegularExpression htmlClose(QStringLiteral("</html\\s*>"), kCi);
  const QRegularExpressionMatch m = bodyOpen.match(html);
  QString rest;
  if (m.hasMatch()) {
    *head = html.left(m.capturedEnd());
    rest = html.mid(m.capturedEnd());
  } else {
    const int headEnd = int(html.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive));
    if (headEnd >= 0) {
      *head = html.left(headEnd + 7) + QStringLiteral("<body>");
      rest = html.mid(headEnd + 7);
    } else {
      *head = QStringLiteral("<html><head></head><body>");
      rest = html;
    }
  }
  const int close = int(rest.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive));
  if (close >= 0) {
    *body = rest.left(close);
    *tail = rest.mid(close);
    return;
  }
  const QRegularExpressionMatch h = htmlClose.match(rest);
  *body = h.hasMatch() ? rest.left(h.capturedStart()) : rest;
  *tail = QStringLiteral("</body></html>");
}

QString withoutScripts(QString html) {
  static const QRegularExpression script(QStringLiteral("<script\\b.*?(</script\\s*>|$)"), kCiDot);
  // Until nothing changes: taking one script out can join the pieces of another around it.
  for (qsizetype before = -1; before != html.size();) {
    before = html.size();
    html.remove(script);
  }
  return html;
}

// What Qt renders of our source: no scripts, no deeper nesting than Qt copes with, and an empty
// named anchor that stands between two blocks moved into the next block, where Qt keeps it
// (between blocks it is lost).
QString forRendering(const QString& html) {
  static const QRegularExpression anchorBeforeBlock(
      QStringLiteral("(<a\\s+(?:name|id)\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)\\s*>\\s*</a\\s*>)"
                     "(\\s*)(<(?:p|div|h[1-6]|li|center|blockquote|pre)\\b[^>]*>)"),
      kCi);
  return HtmlNesting::bounded(
      withoutScripts(html).replace(anchorBeforeBlock, QStringLiteral("\\2\\3\\1")));
}

QString styleSheetOf(const QString& head) {
  static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style\\s*>"), kCiDot);
  QString css;
  for (auto it = style.globalMatch(head); it.hasNext();) css += it.next().captured(1) + u'\n';
  return css;
}

// Whether HTML begins with, or ends after, an element that stands as a block of its own.
const QString kBlockTags =
    QStringLiteral("p|div|table|h[1-6]|ul|ol|li|dl|pre|blockquote|center|hr");

bool startsBlock(const QString& html) {
  static const QRegularExpression re(QStringLiteral("^\\s*<(%1)\\b").arg(kBlockTags), kCi);
  return re.match(html).hasMatch();
}

bool endsBlock(const QString& html) {
  static const QRegularExpression re(
      QStringLiteral("(</(%1)\\s*>|<hr\\b[^>]*>)\\s*$").arg(kBlockTags), kCi);
  return re.match(html).hasMatch();
}

// endsBlock over the last tag of the HTML only: a match holds no '>' before its last character,
// so it lies after the last '>' but one. Costs what the tail costs, not the whole body.
bool tailEndsBlock(const QString& html) {
  qsizetype end = html.size();
  while (end > 0 && html.at(end - 1).isSpace()) --end;
  if (end == 0 || html.at(end - 1) != u'>') return false;
  const qsizetype from = end >= 2 ? html.lastIndexOf(u'>', end - 2) + 1 : 0;
  return endsBlock(html.mid(from));
}

bool hasScheme(const QString& href) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
  return re.match(href).hasMatch();
}

void drawPageLine(QPainter& p, const QRectF& rect, const QStringList& parts) {
  if (parts.size() == 1) {
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, parts[0]);
    return;
  }
  const QFontMetricsF fm(p.font(), p.device());
  const bool three = parts.size() >= 3;
  const QString right = parts.mid(three ? 2 : 1).join(QString());
  const qreal room = three ? rect.width() / 3 : rect.width() / 2;
  p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(parts[0], Qt::ElideRight, room));
  if (three)
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter,
               fm.elidedText(parts[1], Qt::ElideRight, room));
  p.drawText(rect, Qt::AlignRight | Qt::AlignVCenter,
             fm.elidedText(right, Qt::ElideRight,
                           three ? room : rect.width() - fm.horizontalAdvance(parts[0])));
}

// Attribute values as the HTML parser reads them: the common entities decoded.
QString decodeEntities(const QString& value) {
  if (!value.contains(u'&')) return value;
  static const QHash<QString, QChar> named{
      {QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},
      {QStringLiteral("gt"), u'>'},    {QStringLiteral("quot"), u'"'},
      {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), QChar::Nbsp}};
  QString out;
  out.reserve(value.size());
  for (int i = 0; i < value.size(); ++i) {
    const int semi = value.at(i) == u'&' ? int(value.indexOf(u';', i)) : -1;
    if (semi > i + 1 && semi - i < 12) {
      const QString code = value.mid(i + 1, semi - i - 1);
      bool ok = false;
      uint cp = 0;
      if (code.startsWith(u'#'))
        cp = (code.size() > 1 && (code.at(1) == u'x' || code.at(1) == u'X'))
                 ? code.mid(2).toUInt(&ok, 16)
                 : code.mid(1).toUInt(&ok, 10);
      if (ok && cp > 0 && cp <= 0x10FFFF) {
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        i = semi;
        continue;
      }
      const auto it = named.constFind(code);
      if (it != named.constEnd()) {
        out += *it;
        i = semi;
        continue;
      }
    }
    out += value.at(i);
  }
  return out;
}

struct TagAttribute {
  QString name;
  QString value;
  int from = 0, to = 0;  // the attribute's extent in the page, leading blanks included
};

// Reads the attributes of a start tag whose name ends at `at`; answers the index after its '>'.
int readAttributes(const QString& html, int at, QList<TagAttribute>* out) {
  const int n = int(html.size());
  while (at < n) {
    const int lead = at;
    while (at < n && html.at(at).isSpace()) ++at;
    if (at >= n) return n;
    if (html.at(at) == u'>') return at + 1;
    if (html.at(at) == u'/') {
      ++at;
      continue;
    }
    const int nameStart = at;
    while (at < n && !html.at(at).isSpace() && html.at(at) != u'=' && html.at(at) != u'>' &&
           html.at(at) != u'/')
      ++at;
    TagAttribute a;
    a.from = lead;
    a.name = html.mid(nameStart, at - nameStart).toLower();
    int probe = at;
    while (probe < n && html.at(probe).isSpace()) ++probe;
    if (probe < n && html.at(probe) == u'=') {
      at = probe + 1;
      while (at < n && html.at(at).isSpace()) ++at;
      if (at < n && (html.at(at) == u'"' || html.at(at) == u'\'')) {
        const QChar quote = html.at(at);
        const int close = int(html.indexOf(quote, at + 1));
        const int end = close < 0 ? n : close;
        a.value = html.mid(at + 1, end - at - 1);
        at = close < 0 ? n : close + 1;
      } else {
        const int valueStart = at;
        while (at < n && !html.at(at).isSpace() && html.at(at) != u'>') ++at;
        a.value = html.mid(valueStart, at - valueStart);
      }
    }
    a.to = at;
    if (at == nameStart) ++at;  // a stray character: step over it
    out->append(a);
  }
  return n;
}

// Elements whose content is no text of the page.
bool isRawTextTag(const QString& tag) {
  return tag == QLatin1String("style") || tag == QLatin1String("script") ||
         tag == QLatin1String("title") || tag == QLatin1String("textarea");
}

// Table and list structure: text right after their start tag would stand outside any cell or
// item, so their marker goes before the tag, where it stands alone between blocks.
bool markerGoesBefore(const QString& tag) {
  static const QStringList tags{QStringLiteral("table"), QStringLiteral("ul"), QStringLiteral("ol"),
                                QStringLiteral("dl")};
  return tags.contains(tag);
}

// Row and column structure holds no text at all: such ids stay with Qt.
bool keepsItsId(const QString& tag) {
  static const QStringList tags{
      QStringLiteral("tr"),    QStringLiteral("tbody"), QStringLiteral("thead"),
      QStringLiteral("tfoot"), QStringLiteral("col"),   QStringLiteral("colgroup"),
      QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("body")};
  return tags.contains(tag);
}

// The bytes that a data: address holds itself.
QByteArray dataUrlBytes(const QUrl& url) {
  const QByteArray whole = url.path(QUrl::FullyEncoded).toLatin1();
  const qsizetype comma = whole.indexOf(',');
  if (comma < 0) return QByteArray();
  const QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
  return whole.left(comma).endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

// What a picture that is refused or cannot be read shows: Qt's own sign for a missing picture.
QPixmap brokenPicture() {
  QPixmap sign(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
  if (sign.isNull()) {
    sign = QPixmap(16, 16);
    sign.fill(Qt::white);
    QPainter p(&sign);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 15);
  }
  return sign;
}

// A private-use character that the HTML does not hold.
QChar freeMarker(const QString& html) {
  QList<bool> used(0x1900, false);
  for (const QChar c : html)
    if (c.unicode() >= 0xE000 && c.unicode() < 0xF900) used[c.unicode() - 0xE000] = true;
  for (int i = 0; i < used.size(); ++i)
    if (!used[i]) return QChar(char16_t(0xE000 + i));
  return QChar();
}

}  // namespace

QStringList WebBrowser::pageSetupLine(const QString& text, const QString& title,
                                      const QString& address, int page, int pages) {
  QStringList parts{QString()};
  const QDateTime now = QDateTime::currentDateTime();
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'&' || i + 1 >= text.size()) {
      parts.last() += c;
      continue;
    }
    const QChar code = text.at(++i);
    switch (code.unicode()) {
      case 'b':
        parts << QString();
        break;
      case 'w':
        parts.last() += title;
        break;
      case 'u':
        parts.last() += address;
        break;
      case 'p':
        parts.last() += QString::number(page);
        break;
      case 'P':
        parts.last() += QString::number(pages);
        break;
      case 'd':
        parts.last() += now.toString(QStringLiteral("dd.MM.yyyy"));
        break;
      case 'D':
        parts.last() +=
            QLocale(QLocale::Bulgarian).toString(now.date(), QStringLiteral("d MMMM yyyy"));
        break;
      case 't':
        parts.last() += now.toString(QStringLiteral("HH:mm"));
        break;
      case '&':
        parts.last() += u'&';
        break;
      default:
        parts.last() += c;
        parts.last() += code;
    }
  }
  return parts;
}

WebBrowser::WebBrowser(QWidget* parent)
    : QTextBrowser(parent),
      m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                   QPageLayout::Millimeter) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &WebBrowser::onAnchorClicked);
  WebBrowserAccessible::install();
}

void WebBrowser::setRootFolder(const QString& folder) {
  const QFileInfo info(folder);
  rootStorage() =
      info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

QString WebBrowser::rootFolder() {
  if (rootStorage().isEmpty()) setRootFolder(QCoreApplication::applicationDirPath());
  return rootStorage();
}

bool WebBrowser::insidePageFolders(const QString& path) const {
  const QString root = rootFolder();
  if (root.isEmpty()) return false;
  // Links and symbolic links must not lead out of the folders: compare real paths.
  QString rest;
  QString probe = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  while (!QFileInfo::exists(probe) && probe != QLatin1String("/")) {
    rest.prepend(u'/' + QFileInfo(probe).fileName());
    probe = QFileInfo(probe).absolutePath();
  }
  const QString real = QFileInfo(probe).canonicalFilePath() + rest;
  // A folder that the user made a link to another disk is followed there.
  for (const QLatin1String folder : {QLatin1String("HTML"), QLatin1String("dataf")}) {
    const QFileInfo info(root + u'/' + folder);
    const QString base =
        info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    if (real.startsWith(base + u'/')) return true;
  }
  return false;
}

QString WebBrowser::resolve(const QString& rawHref) const {
  const QString href = rawHref.trimmed();
  if (href.isEmpty()) return m_location;
  if (hasScheme(href)) return href;
  if (href.startsWith(u'/')) return QStringLiteral("file://") + href;
  const QString page = m_pagePath.isEmpty() ? rootFolder() + QStringLiteral("/") : m_pagePath;
  if (href.startsWith(u'?') || href.startsWith(u'#'))
    return QStringLiteral("file://") + page + href;
  const QString dir = m_pagePath.isEmpty() ? rootFolder() : QFileInfo(m_pagePath).absolutePath();
  return QStringLiteral("file://") + dir + u'/' + href;
}

QString WebBrowser::localPath(const QString& url) const {
  QString path;
  if (url.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
    path = url.mid(7);
  else if (url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
    path = url.mid(5);
  else if (!hasScheme(url))
    path = url;
  else
    return QString();
  path.replace(u'\\', u'/');
  // The address may carry a query or a fragment after the file name; the file decides.
  QStringList candidates{path};
  const int hash = int(path.indexOf(u'#'));
  if (hash >= 0) candidates << path.left(hash);
  const int query = int(candidates.last().indexOf(u'?'));
  if (query >= 0) candidates << candidates.last().left(query);
  for (const QString& c : QStringList(candidates)) {
    const QString decoded = QUrl::fromPercentEncoding(c.toUtf8());
    if (decoded != c) candidates << decoded;
  }
  for (const QString& c : candidates)
    if (QFileInfo(c).isFile()) return QDir::cleanPath(c);
  return QDir::cleanPath(candidates.at(qMin(2, int(candidates.size()) - 1)));
}

void WebBrowser::Navigate(const QString& url) {
  QPointer<WebBrowser> self(this);
  const QString address = resolve(url);
  m_complete = false;
  bool cancel = false;
  emit BeforeNavigate2(this, address, cancel);
  if (!self) return;
  if (cancel) return finish(address, Cancelled);

  const QString path = localPath(address);
  if (path.isEmpty() || !QDir::isAbsolutePath(path) || !insidePageFolders(path))
    return finish(address, Refused);

  QFile file(path);
  m_location = address;
  m_pagePath = path;
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    loadPage(QStringLiteral("<html><head></head><body>"), QString(),
             QStringLiteral("</body></html>"));
    return finish(address, Failed);
  }
  QString head, body, tail;
  splitPage(decodePage(file.readAll()), &head, &body, &tail);
  loadPage(head, body, tail);
  const int hash = int(address.lastIndexOf(u'#'));
  if (hash >= 0 && !path.endsWith(address.mid(hash))) scrollToElement(address.mid(hash + 1));
  finish(address, Loaded);
}

void WebBrowser::finish(const QString& url, LoadResult result) {
  m_complete = true;
  emit DocumentComplete(this, url, result);
}

bool WebBrowser::waitForComplete(int maxMs) {
  QPointer<WebBrowser> self(this);
  QElapsedTimer clock;
  clock.start();
  while (self && !self->m_complete && clock.elapsed() < maxMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!self) return false;
    if (!self->m_complete) {
      QEventLoop pause;
      QTimer::singleShot(5, &pause, &QEventLoop::quit);
      pause.exec();
    }
  }
  return self && self->m_complete;
}

void WebBrowser::loadPage(const QString& head, const QString& body, const QString& tail) {
  m_head = head;
  m_body = body;
  m_tail = tail;
  m_title = QString();
  render();
  m_title = document()->metaInformation(QTextDocument::DocumentTitle);
}

void WebBrowser::render() {
  m_bodyBreaksBlock = endsBlock(m_body);
  document()->setDefaultStyleSheet(styleSheetOf(m_head));
  if (!m_pagePath.isEmpty())
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(m_pagePath).absolutePath() + u'/'));
  QStringList names;
  // The page as Qt takes it is made inside the call and dropped with it: while Qt parses it, the
  // only other copy is our source.
  const auto pageForQt = [this, &names] {
    const QString page = forRendering(m_head + m_body + m_tail);
    static const QRegularExpression bodyOpen(QStringLiteral("<body\\b[^>]*>"), kCi);
    const QRegularExpressionMatch body = bodyOpen.match(page);
    return withoutAnchorNames(page, body.hasMatch() ? int(body.capturedEnd()) : 0, &names);
  };
  m_anchors.clear();
  setHtml(pageForQt());
  indexAnchorMarkers(0, names);
  if (!m_title.isNull()) document()->setMetaInformation(QTextDocument::DocumentTitle, m_title);
}

QString WebBrowser::withoutAnchorNames(const QString& html, int from, QStringList* names) {
  m_marker = freeMarker(html);
  if (m_marker.isNull()) return html;
  QString out;
  out.reserve(html.size());
  out += QStringView(html).left(from);
  const int n = int(html.size());
  int at = from;
  bool dropAnchorEnd = false;  // the <a> whose name was taken out still waits for its </a>
  while (at < n) {
    const int lt = int(html.indexOf(u'<', at));
    if (lt < 0) break;
    out += QStringView(html).mid(at, lt - at);
    at = lt;
    if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
      const int close = int(html.indexOf(QLatin1String("-->"), lt + 4));
      const int end = close < 0 ? n : close + 3;
      out += QStringView(html).mid(lt, end - lt);
      at = end;
      continue;
    }
    const bool closing = lt + 1 < n && html.at(lt + 1) == u'/';
    int nameEnd = lt + (closing ? 2 : 1);
    while (nameEnd < n && (html.at(nameEnd).isLetterOrNumber())) ++nameEnd;
    const QString tag =
        html.mid(lt + (closing ? 2 : 1), nameEnd - lt - (closing ? 2 : 1)).toLower();
    if (tag.isEmpty()) {
      out += u'<';
      at = lt + 1;
      continue;
    }
    if (closing) {
      const int gt = int(html.indexOf(u'>', nameEnd));
      const int end = gt < 0 ? n : gt + 1;
      if (!(dropAnchorEnd && tag == QLatin1String("a"))) out += QStringView(html).mid(lt, end - lt);
      if (tag == QLatin1String("a")) dropAnchorEnd = false;
      at = end;
      continue;
    }
    QList<TagAttribute> attributes;
    const int end = readAttributes(html, nameEnd, &attributes);
    const QStringView whole = QStringView(html).mid(lt, end - lt);
    at = end;
    if (isRawTextTag(tag)) {
      const int close = int(html.indexOf(QStringLiteral("</") + tag, end, Qt::CaseInsensitive));
      const int stop = close < 0 ? n : close;
      out += whole;
      out += QStringView(html).mid(end, stop - end);
      at = stop;
      continue;
    }
    const bool isA = tag == QLatin1String("a");
    if (isA) dropAnchorEnd = false;
    if (keepsItsId(tag)) {
      out += whole;
      continue;
    }
    QStringList found;
    bool hasHref = false;
    for (const TagAttribute& a : attributes) {
      if ((isA && a.name == QLatin1String("name")) || a.name == QLatin1String("id")) {
        const QString name = decodeEntities(a.value);
        if (!name.isEmpty() && !found.contains(name)) found << name;
      }
      if (a.name == QLatin1String("href")) hasHref = true;
    }
    if (found.isEmpty()) {
      out += whole;
      continue;
    }
    *names += found;
    const QString markers(found.size(), m_marker);
    if (isA && !hasHref) {
      // The anchor only named a place: the marker stands for it, its text stays plain text.
      out += markers;
      dropAnchorEnd = true;
      continue;
    }
    QString kept;
    int copied = lt;
    for (const TagAttribute& a : attributes)
      if ((isA && a.name == QLatin1String("name")) || a.name == QLatin1String("id")) {
        kept += QStringView(html).mid(copied, a.from - copied);
        copied = a.to;
      }
    kept += QStringView(html).mid(copied, end - copied);
    if (markerGoesBefore(tag))
      out += markers + kept;
    else
      out += kept + markers;
  }
  if (at < n) out += QStringView(html).mid(at);
  return out;
}

void WebBrowser::indexAnchorMarkers(int from, const QStringList& names) {
  if (names.isEmpty() || m_marker.isNull()) return;
  QTextDocument* doc = document();
  const QString raw = doc->toRawText();
  QList<int> marks;
  marks.reserve(names.size());
  for (int i = int(raw.indexOf(m_marker, from)); i >= 0; i = int(raw.indexOf(m_marker, i + 1)))
    marks << i;

  // Markers that make up a block of their own go with their block: the page had none there.
  struct Cut {
    int from, to;  // the characters removed
    bool restore;  // the merged block takes back the formats of the block after the cut
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
  };
  QList<Cut> cuts;
  QList<int> positions(marks.size());
  int removed = 0;
  int goneTo = -1;  // where the last block that went with the block after it ended
  for (int k = 0; k < marks.size();) {
    const QTextBlock block = doc->findBlock(marks[k]);
    int run = 1;
    while (k + run < marks.size() && marks[k + run] == marks[k] + run) ++run;
    const bool fills = marks[k] == block.position() && run == block.length() - 1;
    // Only a marker that fills its block needs its frame (costly to find in a long page).
    const bool inRoot = fills && QTextCursor(block).currentFrame() == doc->rootFrame();
    const QTextBlock after = block.next();
    // A block before that goes itself is no block to merge with.
    const QTextBlock before = goneTo == block.position() ? QTextBlock() : block.previous();
    const bool withBefore = fills && inRoot && before.isValid() &&
                            QTextCursor(before).currentFrame() == doc->rootFrame();
    const bool withAfter = fills && inRoot && !before.isValid() && after.isValid() &&
                           QTextCursor(after).currentFrame() == doc->rootFrame();
    for (int i = 0; i < run; ++i) positions[k + i] = (fills ? marks[k] : marks[k + i]) - removed;
    if (withBefore) {
      cuts << Cut{marks[k] - 1, marks[k] + run, false, {}, {}};
      removed += run + 1;
    } else if (withAfter) {
      const Cut cut{marks[k], marks[k] + run + 1, true, after.blockFormat(), after.charFormat()};
      // Blocks of markers one after another go as one cut, into the first block that stays.
      if (goneTo == block.position())
        cuts.last() = Cut{cuts.last().from, cut.to, true, cut.blockFormat, cut.charFormat};
      else
        cuts << cut;
      goneTo = cut.to;
      removed += run + 1;
    } else {
      for (int i = 0; i < run; ++i) {
        cuts << Cut{marks[k + i], marks[k + i] + 1, false, {}, {}};
        positions[k + i] = marks[k + i] - (removed + i);
      }
      removed += run;
    }
    k += run;
  }

  const bool undo = doc->isUndoRedoEnabled();
  const bool modified = doc->isModified();
  doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  c.beginEditBlock();
  // From the end backwards, so that the positions still to come stay valid.
  for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
    c.setPosition(it->from);
    c.setPosition(it->to, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    if (it->restore) {
      c.setBlockFormat(it->blockFormat);
      c.setBlockCharFormat(it->charFormat);
    }
  }
  c.endEditBlock();
  doc->setUndoRedoEnabled(undo);
  doc->setModified(modified);
  // Qt lays out only part of a document edited all over; lay it out anew, as after a page load.
  doc->setPageSize(doc->pageSize());

  const int last = qMax(0, doc->characterCount() - 1);
  const int count = int(qMin(names.size(), positions.size()));
  for (int k = 0; k < count; ++k)
    if (!m_anchors.contains(names[k])) m_anchors.insert(names[k], qBound(0, positions[k], last));
}

int WebBrowser::elementPosition(const QString& name) const { return m_anchors.value(name, -1); }

void WebBrowser::setBodyHtml(const QString& html) {
  m_body = html;
  render();
}

void WebBrowser::insertBodyHtmlAtEnd(const QString& html) {
  if (html.isEmpty()) return;
  const bool newBlock = startsBlock(html) || m_bodyBreaksBlock;
  m_body += html;
  m_bodyBreaksBlock = tailEndsBlock(m_body);
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  // As the whole page would render: a block element, or text after one, starts its own block.
  if (newBlock && !c.block().text().isEmpty()) c.insertBlock(QTextBlockFormat(), QTextCharFormat());
  const int from = c.position();
  QStringList names;
  c.insertHtml(withoutAnchorNames(forRendering(html), 0, &names));
  indexAnchorMarkers(from, names);
}

void WebBrowser::setBodyBgColor(const QString& color) {
  static const QRegularExpression bodyTag(QStringLiteral("<body\\b[^>]*>"), kCi);
  static const QRegularExpression bgAttr(
      QStringLiteral("\\s+bgcolor\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]*)"), kCi);
  const QRegularExpressionMatch m = bodyTag.match(m_head);
  if (m.hasMatch()) {
    QString tag = m.captured(0);
    tag.remove(bgAttr);
    tag.insert(5, QStringLiteral(" bgcolor=\"%1\"").arg(color.toHtmlEscaped()));
    m_head.replace(m.capturedStart(), m.capturedLength(), tag);
  }
  QTextFrameFormat format = document()->rootFrame()->frameFormat();
  format.setBackground(QColor::fromString(color));
  document()->rootFrame()->setFrameFormat(format);
}

QString WebBrowser::documentTitle() const {
  return document()->metaInformation(QTextDocument::DocumentTitle);
}

void WebBrowser::setDocumentTitle(const QString& title) {
  m_title = title;
  document()->setMetaInformation(QTextDocument::DocumentTitle, title);
}

void WebBrowser::setMouseSelectionAllowed(bool allowed) {
  Qt::TextInteractionFlags flags = textInteractionFlags();
  flags.setFlag(Qt::TextSelectableByMouse, allowed);
  setTextInteractionFlags(flags);
}

WebBrowserRange WebBrowser::bodyRange() {
  return WebBrowserRange(this, 0, qMax(0, document()->characterCount() - 1));
}

bool WebBrowser::hasElement(const QString& name) const {
  if (name.isEmpty()) return false;
  if (m_anchors.contains(name)) return true;
  // Names the index does not take (ids of table rows) are still Qt's anchors.
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isAnchor() && f.anchorNames().contains(name)) return true;
    }
  return false;
}

bool WebBrowser::scrollToElement(const QString& name) {
  if (!hasElement(name)) return false;
  const int pos = elementPosition(name);
  if (pos < 0) {
    scrollToAnchor(name);
  } else {
    // The line that holds the element at the top, as QTextEdit scrolls to its own anchors.
    const QTextBlock block = document()->findBlock(pos);
    const QRectF rect = document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line =
        block.layout() ? block.layout()->lineForTextPosition(pos - block.position()) : QTextLine();
    const int y = qRound(rect.top() + (line.isValid() ? line.y() : 0));
    // Right after a load Qt is still laying out the rest of a long page, and the scroll range
    // covers only what it has done so far: lay it out to the end and widen the range.
    if (y > verticalScrollBar()->maximum()) {
      document()->documentLayout()->blockBoundingRect(document()->lastBlock());
      const int height = qRound(document()->documentLayout()->documentSize().height());
      verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    }
    verticalScrollBar()->setValue(y);
  }
  // An element at the very start shows the page from its start, margin included.
  if (verticalScrollBar()->value() <= document()->documentMargin())
    verticalScrollBar()->setValue(0);
  return true;
}

void WebBrowser::clearSelection() {
  QTextCursor c = textCursor();
  c.clearSelection();
  setTextCursor(c);
}

QString WebBrowser::selectedText() const {
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  text.replace(QChar::Nbsp, u' ');
  return text;
}

QString WebBrowser::selectedHtml() const {
  if (!textCursor().hasSelection()) return QString();
  const QString html = textCursor().selection().toHtml();
  const QLatin1String begin("<!--StartFragment-->"), end("<!--EndFragment-->");
  const int from = int(html.indexOf(begin));
  const int to = int(html.lastIndexOf(end));
  if (from < 0 || to < from) return html;
  return html.mid(from + begin.size(), to - from - begin.size());
}

void WebBrowser::mouseReleaseEvent(QMouseEvent* event) {
  QPointer<WebBrowser> self(this);
  m_releaseHref = anchorAt(event->position().toPoint());
  QTextBrowser::mouseReleaseEvent(event);
  if (self) m_releaseHref.clear();
}

void WebBrowser::onAnchorClicked(const QUrl& url) {
  QString href = m_releaseHref;
  if (href.isEmpty()) href = textCursor().charFormat().anchorHref();
  if (href.isEmpty()) href = url.toString();
  // The router may open and build windows: let it run after the click has been handled.
  QMetaObject::invokeMethod(
      this, [this, href] { Navigate(href); }, Qt::QueuedConnection);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 &&
      type != QTextDocument::ImageResource)
    return QVariant();
  QString path;
  if (name.isLocalFile())
    path = name.toLocalFile();
  else if (name.scheme().isEmpty() && !m_pagePath.isEmpty())
    path = QFileInfo(m_pagePath).absoluteDir().absoluteFilePath(name.path());
  QByteArray data;
  bool found = false;
  if (!path.isEmpty() && insidePageFolders(path)) {
    QFile file(path);
    found = file.open(QIODevice::ReadOnly);
    if (found) data = file.readAll();
  } else if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
    data = dataUrlBytes(name);
  }
  if (type == QTextDocument::ImageResource) {
    // Qt reads the file of any answer that is no picture itself: answer with one always.
    QImage image;
    if (!data.isEmpty()) image.loadFromData(data);
    if (image.isNull()) return brokenPicture();
    return QPixmap::fromImage(image);
  }
  // Answer something for every refused resource, so the document does not load it itself.
  if (!found) return QVariant(QByteArray());
  if (type == QTextDocument::StyleSheetResource || type == QTextDocument::HtmlResource)
    return decodePage(data);
  return data;
}

int WebBrowser::printTo(QPrinter* printer, const QString& header, const QString& footer) {
  if (!printer) return 0;
  // Its pictures are asked of this browser again: a copy of its own would read any file.
  std::unique_ptr<QTextDocument> doc(document()->clone(this));
  doc->setBaseUrl(document()->baseUrl());
  QPainter p(printer);
  if (!p.isActive()) return 0;
  // Laid out at screen resolution and scaled, so that sizes in pixels keep their length on paper.
  const qreal screenDpi = qMax(1, doc->documentLayout()->paintDevice()
                                      ? doc->documentLayout()->paintDevice()->logicalDpiY()
                                      : logicalDpiY());
  const qreal scale = printer->logicalDpiY() / screenDpi;
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const qreal w = page.width() / scale;
  const qreal h = page.height() / scale;
  QFont font = doc->defaultFont();
  // In screen pixels, as the page: a size in points would be taken at the printer's resolution
  // and then scaled once more.
  const qreal points = qMax<qreal>(7, font.pointSizeF() - 1);
  font.setPixelSize(qMax(1, qRound(points * screenDpi / 72.0)));
  const qreal lineH = QFontMetricsF(font, this).lineSpacing() * 1.8;
  const qreal bodyH = qMax<qreal>(lineH, h - 2 * lineH);
  doc->setPageSize(QSizeF(w, bodyH));
  const int pages = qMax(1, doc->pageCount());
  p.scale(scale, scale);
  p.setFont(font);
  const QString title = documentTitle();
  for (int i = 0; i < pages; ++i) {
    if (i > 0) printer->newPage();
    drawPageLine(p, QRectF(0, 0, w, lineH), pageSetupLine(header, title, m_location, i + 1, pages));
    p.save();
    p.translate(0, lineH - i * bodyH);
    doc->drawContents(&p, QRectF(0, i * bodyH, w, bodyH));
    p.restore();
    drawPageLine(p, QRectF(0, h - lineH, w, lineH),
                 pageSetupLine(footer, title, m_location, i + 1, pages));
  }
  return pages;
}

bool WebBrowser::print(const QString& header, const QString& footer) {
  QPointer<WebBrowser> self(this);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(m_pageLayout);
  QPrintDialog dialog(&printer, this);
  emit dialogOpening(&dialog);
  const int answer = dialog.exec();
  if (!self || answer != QDialog::Accepted) return false;
  return printTo(&printer, header, footer) > 0;
}

bool WebBrowser::printPreview(const QString& header, const QString& footer) {
  QPointer<WebBrowser> self(this);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(m_pageLayout);
  QPrintPreviewDialog dialog(&printer, this);
  int pages = 0;
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [&](QPrinter* target) { pages = printTo(target, header, footer); });
  emit dialogOpening(&dialog);
  dialog.exec();
  return self && pages > 0;
}

bool WebBrowser::printToPdf(const QString& filePath, const QString& header, const QString& footer) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(filePath);
  printer.setPageLayout(m_pageLayout);
  return printTo(&printer, header, footer) > 0;
}
