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
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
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
#include <QTimer>

#include "Cp1251.h"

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
  return html.remove(script);
}

// What Qt renders of our source: no scripts, and an empty named anchor that stands between two
// blocks moved into the next block, where Qt keeps it (between blocks it is lost).
QString forRendering(const QString& html) {
  static const QRegularExpression anchorBeforeBlock(
      QStringLiteral("(<a\\s+(?:name|id)\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]+)\\s*>\\s*</a\\s*>)"
                     "(\\s*)(<(?:p|div|h[1-6]|li|center|blockquote|pre)\\b[^>]*>)"),
      kCi);
  return withoutScripts(html).replace(anchorBeforeBlock, QStringLiteral("\\2\\3\\1"));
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

bool WebBrowser::insideRoot(const QString& path) const {
  const QString root = rootFolder();
  if (root.isEmpty()) return false;
  // Links and symbolic links must not lead out of the folder: compare real paths.
  QString rest;
  QString probe = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  while (!QFileInfo::exists(probe) && probe != QLatin1String("/")) {
    rest.prepend(u'/' + QFileInfo(probe).fileName());
    probe = QFileInfo(probe).absolutePath();
  }
  const QString real = QFileInfo(probe).canonicalFilePath() + rest;
  return real.startsWith(root + u'/');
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
  if (path.isEmpty() || !QDir::isAbsolutePath(path) || !insideRoot(path))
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
  setHtml(forRendering(m_head + m_body + m_tail));
  if (!m_title.isNull()) document()->setMetaInformation(QTextDocument::DocumentTitle, m_title);
}

void WebBrowser::setBodyHtml(const QString& html) {
  m_body = html;
  render();
}

void WebBrowser::insertBodyHtmlAtEnd(const QString& html) {
  if (html.isEmpty()) return;
  const bool newBlock = startsBlock(html) || m_bodyBreaksBlock;
  m_body += html;
  m_bodyBreaksBlock = endsBlock(m_body);
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  // As the whole page would render: a block element, or text after one, starts its own block.
  if (newBlock && !c.block().text().isEmpty()) c.insertBlock(QTextBlockFormat(), QTextCharFormat());
  c.insertHtml(forRendering(html));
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
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isAnchor() && f.anchorNames().contains(name)) return true;
    }
  return false;
}

bool WebBrowser::scrollToElement(const QString& name) {
  if (!hasElement(name)) return false;
  scrollToAnchor(name);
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
  if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) return QVariant();
  QString path;
  if (name.isLocalFile())
    path = name.toLocalFile();
  else if (name.scheme().isEmpty() && !m_pagePath.isEmpty())
    path = QFileInfo(m_pagePath).absoluteDir().absoluteFilePath(name.path());
  // Answer something for every refused resource, so the document does not load it itself.
  if (path.isEmpty() || !insideRoot(path)) return QVariant(QByteArray());
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QVariant(QByteArray());
  const QByteArray data = file.readAll();
  if (type == QTextDocument::StyleSheetResource || type == QTextDocument::HtmlResource)
    return decodePage(data);
  return data;
}

int WebBrowser::printTo(QPrinter* printer, const QString& header, const QString& footer) {
  if (!printer) return 0;
  std::unique_ptr<QTextDocument> doc(document()->clone());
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
  font.setPointSizeF(qMax<qreal>(7, font.pointSizeF() - 1));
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
