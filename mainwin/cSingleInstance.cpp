// The local-socket guard (see cSingleInstance.h). Only the user's own processes may connect,
// and whatever a peer sends, the only effect is that this copy comes forward.
#include "cSingleInstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kConnectMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate\n");
}  // namespace

cSingleInstance::cSingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name) {}

cSingleInstance::~cSingleInstance() {
  if (m_server) m_server->close();
}

QString cSingleInstance::defaultName() {
  return QStringLiteral("Marovinta-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool cSingleInstance::otherIsRunning() const {
  QLocalSocket socket;
  socket.connectToServer(m_name);
  const bool up = socket.waitForConnected(kConnectMs);
  socket.abort();
  return up;
}

bool cSingleInstance::listen() {
  if (m_server && m_server->isListening()) return true;
  if (otherIsRunning()) return false;
  // Nobody answers: a socket file left by a copy that crashed would block listen().
  QLocalServer::removeServer(m_name);
  if (!m_server) {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &cSingleInstance::onNewConnection);
  }
  return m_server->listen(m_name);
}

bool cSingleInstance::activateOther() const {
  QLocalSocket socket;
  socket.connectToServer(m_name);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(kActivate);
  const bool sent = socket.waitForBytesWritten(kConnectMs);
  socket.disconnectFromServer();
  return sent;
}

void cSingleInstance::onNewConnection() {
  while (QLocalSocket* peer = m_server->nextPendingConnection()) {
    // The request may be in before the connection is looked at, or come with the hang-up.
    auto check = [this, peer] {
      if (peer->readAll().contains("activate")) emit activateRequested();
    };
    connect(peer, &QLocalSocket::readyRead, this, check);
    connect(peer, &QLocalSocket::disconnected, this, [peer, check] {
      check();
      peer->deleteLater();
    });
    check();
  }
}
