// The tests' own update server (update_server.py beside this file) on 127.0.0.1, over http or
// https, with its folder of list, packages and fault modes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class UpdateServer {
 public:
  // With a certificate and key, the server speaks https.
  explicit UpdateServer(const QString& cert = QString(), const QString& key = QString(),
                        const QString& redirectTo = QString());
  ~UpdateServer();
  bool ok() const { return m_port > 0; }
  QString base() const;
  void setList(const QByteArray& text);
  void setPackage(const QString& uid, const QByteArray& bytes);
  // "list", "get" or a uid; "" for a good answer.
  void setMode(const QString& what, const QString& mode);
  QStringList requests() const;
  // "path bytes" for each endless reply that has ended.
  QStringList sent() const;

  QTemporaryDir dir;

 private:
  void put(const QString& name, const QByteArray& bytes);
  QStringList lines(const QString& name) const;

  QProcess m_process;
  int m_port = 0;
  bool m_https = false;
};
