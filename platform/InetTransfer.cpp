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
int gTransferTimeForTesting = 0;
constexpr int kMaxRedirects = 5;
}  // namespace

void InetTransfer::setIdleTimeoutForTesting(int ms) { gIdleForTesting = ms; }

void InetTransfer::setTransferTimeForTesting(int ms) { gTransferTimeForTesting = ms; }

InetTransfer::InetTransfer(QObject* parent)
    : QObject(parent), m_net(std::make_unique<QNetworkAccessManager>()) {}

InetTransfer::~InetTransfer() { Cancel(); }

qint64 InetTransfer::idleLimitMs() const {
  return gIdleForTesting > 0 ? gIdleForTesting : (qint64(RequestTimeout) + 1) * 1000;
}

bool InetTransfer::idleTooLong() const {
  return m_idle.isValid() && m_idle.elapsed() > idleLimitMs();
}

bool InetTransfer::checkTime() {
  if (!m_reply || m_finished) return false;
  const bool overdue = m_started.isValid() && m_started.elapsed() > m_timeLimitMs;
  if (!overdue && !(m_reply->bytesAvailable() == 0 && idleTooLong())) return false;
  Cancel();
  m_timedOut = true;
  m_failure = QStringLiteral("time-out");
  setState(icError);
  return true;
}

void InetTransfer::setState(int state) {
  m_state = state;
  emit StateChanged(state);
}

void InetTransfer::Execute(const QString& url, qint64 maxBody) {
  Cancel();
  m_status = 0;
  m_headers = false;
  m_finished = false;
  m_timedOut = false;
  m_tooLong = false;
  m_failure.clear();
  m_maxBody = qMax<qint64>(maxBody, 0);
  m_bodyRead = 0;
  m_timeLimitMs = gTransferTimeForTesting > 0
                      ? gTransferTimeForTesting
                      : idleLimitMs() + m_maxBody * 1000 / kMinBytesPerSecond;
  QNetworkRequest request{QUrl(url)};
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(0);  // our own idle time-out decides
  m_idle.start();
  m_started.start();
  setState(icResolvingHost);
  QNetworkReply* reply = m_net->get(request);
  // Unread bytes stay bounded: a server sending faster than they are written waits for us.
  reply->setReadBufferSize(kReadBufferBytes);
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
  // Any HTTP answer completes the response, a 404 as well: what its status means for the
  // request is the caller's to judge.
  setState(icReceivingResponse);
  setState(icResponseCompleted);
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
    if (StillExecuting() && checkTime()) return;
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
  // A server that trickles bytes keeps the idle timer from firing: the transfer's own time
  // is checked before every chunk.
  if (checkTime()) return QByteArray();
  while (m_reply && m_reply->bytesAvailable() == 0 && !m_finished && !(m_stop && m_stop())) {
    pump();
    if (checkTime()) return QByteArray();
  }
  if (!m_reply) return QByteArray();
  const QByteArray chunk = m_reply->read(size);
  m_bodyRead += chunk.size();
  if (m_bodyRead > m_maxBody) {
    Cancel();
    m_tooLong = true;
    m_failure = QStringLiteral("reply too long");
    setState(icError);
    return QByteArray();
  }
  return chunk;
}

QString InetTransfer::GetHeader(const QString& name) const {
  if (!m_reply) return QString();
  const QByteArray value = m_reply->rawHeader(name.toLatin1());
  return QString::fromLatin1(value);
}
