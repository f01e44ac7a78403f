// The Internet transfer control on Qt Network (see InetTransfer.h). Qt's own progress signals
// stand in for the control's states: the socket starting to connect, TLS done, the request sent,
// the headers in, the body done or the failure.
#include "InetTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
int gIdleForTesting = 0;
constexpr int kMaxRedirects = 5;
}  // namespace

void InetTransfer::setIdleTimeoutForTesting(int ms) { gIdleForTesting = ms; }

InetTransfer::InetTransfer(QObject* parent)
    : QObject(parent), m_net(std::make_unique<QNetworkAccessManager>()) {}

InetTransfer::~InetTransfer() { Cancel(); }

qint64 InetTransfer::idleLimitMs() const {
  return gIdleForTesting > 0 ? gIdleForTesting : (qint64(RequestTimeout) + 1) * 1000;
}

bool InetTransfer::idleTooLong() const {
  return m_idle.isValid() && m_idle.elapsed() > idleLimitMs();
}

void InetTransfer::setState(int state) {
  m_state = state;
  emit StateChanged(state);
}

void InetTransfer::Execute(const QString& url) {
  Cancel();
  m_status = 0;
  m_headers = false;
  m_finished = false;
  m_timedOut = false;
  m_failure.clear();
  QNetworkRequest request{QUrl(url)};
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(0);  // our own idle time-out decides
  m_idle.start();
  setState(icResolvingHost);
  QNetworkReply* reply = m_net->get(request);
  m_reply = reply;
  connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
    m_idle.restart();
    setState(icConnecting);
  });
  connect(reply, &QNetworkReply::encrypted, this, [this] {
    m_idle.restart();
    setState(icConnected);
  });
  connect(reply, &QNetworkReply::requestSent, this, [this] {
    m_idle.restart();
    setState(icRequestSent);
  });
  connect(reply, &QNetworkReply::metaDataChanged, this, &InetTransfer::onMetaData);
  connect(reply, &QNetworkReply::readyRead, this, [this] { m_idle.restart(); });
  connect(reply, &QNetworkReply::redirected, this, [this] { m_idle.restart(); });
  connect(reply, &QNetworkReply::finished, this, &InetTransfer::onFinished);
}

void InetTransfer::onMetaData() {
  if (!m_reply || m_headers) return;
  const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A redirect's own headers come first; the answer is the reply that ends the chain.
  const int status = code.toInt();
  if (status >= 300 && status < 400) return;
  m_idle.restart();
  m_status = status;
  m_headers = true;
  setState(icReceivingResponse);
  if (m_status == 200)
    setState(icResponseCompleted);
  else
    setState(icError);
}

void InetTransfer::onFinished() {
  if (!m_reply) return;
  m_finished = true;
  if (m_reply->error() != QNetworkReply::NoError) {
    m_failure = m_reply->errorString();
    if (!m_status) m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool dropped = m_reply->error() == QNetworkReply::RemoteHostClosedError;
    setState(dropped ? icDisconnected : icError);
    return;
  }
  if (!m_headers) onMetaData();
}

void InetTransfer::pump() {
  // Events go through until the reply moves or a short tick passes, so a stop is seen soon.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  if (m_reply) {
    connect(m_reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    connect(m_reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  }
  loop.exec();
}

bool InetTransfer::StillExecuting() const { return m_reply && !m_headers && !m_finished; }

void InetTransfer::waitForResponse() {
  while (StillExecuting() && !(m_stop && m_stop())) {
    pump();
    if (StillExecuting() && idleTooLong()) {
      Cancel();
      m_timedOut = true;
      m_failure = QStringLiteral("time-out");
      setState(icError);
      return;
    }
  }
}

void InetTransfer::Cancel() {
  if (!m_reply) return;
  QNetworkReply* reply = m_reply;
  m_reply = nullptr;
  reply->disconnect(this);
  if (!m_finished) {
    m_finished = true;
    if (m_failure.isEmpty()) m_failure = QStringLiteral("cancelled");
  }
  reply->abort();
  reply->deleteLater();
}

QByteArray InetTransfer::GetChunk(qint64 size) {
  while (m_reply && m_reply->bytesAvailable() == 0 && !m_finished && !(m_stop && m_stop())) {
    pump();
    if (m_reply && m_reply->bytesAvailable() == 0 && idleTooLong()) {
      Cancel();
      m_timedOut = true;
      m_failure = QStringLiteral("time-out");
      setState(icError);
      return QByteArray();
    }
  }
  if (!m_reply) return QByteArray();
  return m_reply->read(size);
}

QString InetTransfer::GetHeader(const QString& name) const {
  if (!m_reply) return QString();
  const QByteArray value = m_reply->rawHeader(name.toLatin1());
  return QString::fromLatin1(value);
}
