// The browser layer's page preparation from any body: no private marker of ours stays in the
// text and every named element points inside the document.
#include <QApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include "FuzzCheck.h"
#include "WebBrowser.h"

namespace {

void onMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  // A place outside the document asked of Qt.
  FUZZ_CHECK(!message.contains(QLatin1String("out of range")));
}

bool privateUse(QChar c) { return c.unicode() >= 0xE000 && c.unicode() < 0xF900; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*argc, *argv);
  qInstallMessageHandler(onMessage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WebBrowser* browser = new WebBrowser;
  const QString body = fuzzText(data, size);
  // Appended the second time, as the pages that grow at their end are.
  const qsizetype half = body.size() / 2;
  browser->setBodyHtml(body.left(half));
  browser->insertBodyHtmlAtEnd(body.mid(half));
  browser->setBodyHtml(body);

  const QString raw = browser->document()->toRawText();
  for (const QChar c : raw) FUZZ_CHECK(!privateUse(c) || body.contains(c));

  static const QRegularExpression named(
      QStringLiteral("\\b(?:id|name)\\s*=\\s*\"?([A-Za-z0-9_-]+)"),
      QRegularExpression::CaseInsensitiveOption);
  const int count = browser->document()->characterCount();
  for (auto it = named.globalMatch(body); it.hasNext();) {
    const int at = browser->elementPosition(it.next().captured(1));
    FUZZ_CHECK(at >= -1 && at < count);
  }
  return 0;
}
