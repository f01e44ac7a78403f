// The test's own update server (tests/support/update_server.py) on 127.0.0.1, over http or https,
// with its folder of list, packages and fault modes.
#pragma once

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "UpdateTestTools.h"

// Runs a Python server as a child process, learns its port from the first line the child prints,
// and from then on steers it through files in one temporary folder: the list, packages and modes
// go in, the request log comes out. Callers check ok() before using base(), as a failed start
// leaves the port at 0.
class UpdateServer {
 public:
  // With a certificate and key, the server speaks https.
  explicit UpdateServer(const QString& cert = QString(), const QString& key = QString(),
                        const QString& redirectTo = QString()) {
    QStringList args = {QStringLiteral(MRV_SOURCE_DIR "/tests/support/update_server.py"),
                        dir.path()};
    if (!cert.isEmpty()) args << QStringLiteral("--tls") << cert << key;
    if (!redirectTo.isEmpty()) args << QStringLiteral("--redirect-to") << redirectTo;
    m_https = !cert.isEmpty();
    setList("NO");
    m_process.start(QStringLiteral("python3"), args);
    if (!m_process.waitForStarted(10000)) return;
    // A read may bring only part of a line, so the loop waits for a whole one or gives up after
    // ten silent seconds. "PORT 8123" then gives 8123.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT ")) m_port = line.mid(5).toInt();
  }
  ~UpdateServer() {
    // Once its input closes, the child gets three seconds to end by itself before it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
      m_process.kill();
      m_process.waitForFinished(3000);
    }
  }
  bool ok() const { return m_port > 0; }
  QString base() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_https ? "https" : "http").arg(m_port);
  }
  void setList(const QByteArray& text) { writeAll(dir.filePath(QStringLiteral("list.txt")), text); }
  void setPackage(const QString& uid, const QByteArray& bytes) {
    writeAll(dir.filePath(uid + QStringLiteral(".mvu")), bytes);
  }
  // "list", "get" or a uid; "" for a good answer.
  void setMode(const QString& what, const QString& mode) {
    writeAll(dir.filePath(what + QStringLiteral(".mode")), mode.toLatin1());
  }
  QStringList requests() const {
    return QString::fromLatin1(readAll(dir.filePath(QStringLiteral("requests.log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // Declared before the process and so destroyed after it: the folder outlives the server.
  QTemporaryDir dir;

 private:
  QProcess m_process;
  int m_port = 0;
  bool m_https = false;
};
