// The one exception type of the program: what an operation raises to its caller. It is caught at
// every event-handler boundary and shown there, so nothing escapes into Qt.
#pragma once

#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
 public:
  explicit AppError(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString& message() const { return m_message; }

 private:
  QString m_message;
};
