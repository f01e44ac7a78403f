// The tests' update server process (see UpdateServer.h).
#include "UpdateServer.h"

#include <QFile>

// Runs a python3 script as a child process and exchanges files with it in a temporary folder: the
// list, packages and modes are written there, and the logs are read back from there. The child
// reports its port on its first output line. The port stays 0 when the start fails or that line
// does not come, so ok() has to be checked before base() is used.
UpdateServer::UpdateServer(const QString& cert, const QString& key, const QString& redirectTo) {
  QStringList args = {QStringLiteral(MRV_SUPPORT_DIR "/update_server.py"), dir.path()};
  if (!cert.isEmpty()) args << QStringLiteral("--tls") << cert << key;
  if (!redirectTo.isEmpty()) args << QStringLiteral("--redirect-to") << redirectTo;
  m_https = !cert.isEmpty();
  // Written before the start, so that the list file exists when the server comes up.
  setList("NO");
  m_process.start(QStringLiteral("python3"), args);
  if (!m_process.waitForStarted(10000)) return;
  // Output may arrive in pieces, so this waits until a whole line is buffered, and gives up when a
  // wait of 10 seconds brings nothing or the process ends.
  while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
  }
  const QByteArray line = m_process.readLine().trimmed();
  // Skips the five characters of "PORT ", so "PORT 8080" gives 8080.
  if (line.startsWith("PORT ")) m_port = line.mid(5).toInt();
}

UpdateServer::~UpdateServer() {
  // The server ends when its input closes.
  m_process.closeWriteChannel();
  if (!m_process.waitForFinished(3000)) {
    m_process.kill();
    m_process.waitForFinished(3000);
  }
}

QString UpdateServer::base() const {
  return QStringLiteral("%1://127.0.0.1:%2").arg(m_https ? "https" : "http").arg(m_port);
}

void UpdateServer::put(const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  // Truncating keeps the tail of a longer earlier text out of the new one.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void UpdateServer::setList(const QByteArray& text) { put(QStringLiteral("list.txt"), text); }

void UpdateServer::setPackage(const QString& uid, const QByteArray& bytes) {
  put(uid + QStringLiteral(".mvu"), bytes);
}

void UpdateServer::setMode(const QString& what, const QString& mode) {
  put(what + QStringLiteral(".mode"), mode.toLatin1());
}

QStringList UpdateServer::requests() const { return lines(QStringLiteral("requests.log")); }

QStringList UpdateServer::sent() const { return lines(QStringLiteral("sent.log")); }

QStringList UpdateServer::lines(const QString& name) const {
  QFile f(dir.filePath(name));
  // A log that does not exist yet reads as an empty list.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
