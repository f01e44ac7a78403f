// Keeps one running copy of the program per user: the first copy listens on a local socket;
// a later copy finds it there, asks it to come forward and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class cSingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit cSingleInstance(const QString& name = defaultName(), QObject* parent = nullptr);
  ~cSingleInstance() override;

  // "Marovinta-<user id>": one copy per user, whatever folder it runs from.
  static QString defaultName();

  // True when another copy is listening on the name.
  bool otherIsRunning() const;
  // Starts listening; false when the name is taken by a live copy.
  bool listen();
  // Asks the running copy to come forward; true when the request was delivered.
  bool activateOther() const;

 signals:
  void activateRequested();

 private:
  void onNewConnection();

  QString m_name;
  QLocalServer* m_server = nullptr;
};
