// Check digits of personal numbers (ЕГН) and company numbers (Булстат, 9 or 13 digits).
#pragma once

#include <QString>

class CheckDigits {
 public:
  static const QString kValidEgn;      // "Валидно ЕГН!"
  static const QString kValidBulstat;  // "Валиден Булстат!"

  // True for a valid personal number; on false the message holds the reason.
  static bool checkEGN(const QString& number, QString& message);
  // The expected 9th or 13th digit, or -1 after writing "Невалиден Булстат" into the message.
  static int bulstatDigit9(const QString& number, QString& message);
  static int bulstatDigit13(const QString& number, QString& message);
  // True for a valid 9- or 13-digit company number; on false the message is "Невалиден Булстат".
  static bool checkBulstat(const QString& number, QString& message);
};
