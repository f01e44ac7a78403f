// Check digits of personal and company numbers: valid and invalid numbers with their messages.
#include <gtest/gtest.h>

#include "CheckDigits.h"
#include "QStringPrinter.h"

// Tests the validators for personal and company numbers, which return a verdict and put the reason
// for a refusal in the message argument. The company check rests on two functions that compute the
// expected ninth and thirteenth digits and return -1 for malformed text. The message is left alone
// on success, so a caller has to start with an empty one.
TEST(CheckDigits, PersonalNumbers) {
  struct Case {
    const char* number;
    bool valid;
    const char* message;
  };
  // In "0099010005" the weighted sum of the first nine digits is 9*8 + 9*5 + 1*9 = 126, and 126
  // mod 11 is 5, the last digit. The two numbers with day 00 and day 32 also have a wrong check
  // digit, so their message shows that the day is judged first.
  const Case cases[] = {
      {"0099010005", true, ""},  // the month digits are not examined
      {"7501020018", true, ""},
      {"0099010004", false, "Фалшиво ЕГН"},
      {"0099000005", false, "Невалиден ден от месеца"},
      {"0099320005", false, "Невалиден ден от месеца"},
      {"009901000", false, "Невалидно ЕГН"},
      {"00990100050", false, "Невалидно ЕГН"},
      {"00990a0005", false, "Невалидно ЕГН"},
      {"", false, "Невалидно ЕГН"},
      {"+099010005", false, "Невалидно ЕГН"},  // numeric, but a sign is no digit
      {" 099010005", false, "Невалидно ЕГН"},
      {"00990e0005", false, "Невалидно ЕГН"},
      {"0099.10005", false, "Невалидно ЕГН"},
      {"123456789012345678901234567890", false, "Невалидно ЕГН"},
  };
  for (const Case& c : cases) {
    QString message;
    EXPECT_EQ(CheckDigits::checkEGN(c.number, message), c.valid) << c.number;
    EXPECT_EQ(message, QString(c.message)) << c.number;
  }
}

TEST(CheckDigits, CompanyNumbers) {
  struct Case {
    const char* number;
    bool valid;
  };
  // "0000000410021" has the right last digit for its digits 9 to 12, but its ninth digit should be
  // 7, so a 13-digit number must pass both checks.
  const Case cases[] = {{"000000047", true},
                        {"000000040", false},
                        {"000000000", true},
                        {"121212120", false},
                        {"831642181", true},
                        {"0000000470022", true},
                        {"0000000000020", true},
                        {"0000000410021", false},
                        {"0000000470023", false},
                        {"0000000000", false},
                        {"00000000000", false},
                        {"000000000000", false},
                        {"+00000047", false},
                        {"00000004 ", false},
                        {"", false},
                        {"123456789012345678901234567890", false}};
  for (const Case& c : cases) {
    QString message;
    EXPECT_EQ(CheckDigits::checkBulstat(c.number, message), c.valid) << c.number;
    EXPECT_EQ(message, c.valid ? QString() : QStringLiteral("Невалиден Булстат")) << c.number;
  }
}

TEST(CheckDigits, ExpectedDigits) {
  QString message;
  // The first weights give 4*8 = 32, and 32 mod 11 is 10, which is no digit. The second weights
  // then give 4*10 = 40, and 40 mod 11 is 7.
  EXPECT_EQ(CheckDigits::bulstatDigit9("000000047", message), 7);
  // The function returns the digit that ought to stand ninth, 8, and does not compare it with the
  // 0 in the text.
  EXPECT_EQ(CheckDigits::bulstatDigit9("000000010", message), 8);
  EXPECT_EQ(CheckDigits::bulstatDigit13("0000000470022", message), 2);
  EXPECT_EQ(CheckDigits::bulstatDigit13("0000000000020", message), 0);
  EXPECT_TRUE(message.isEmpty());
  EXPECT_EQ(CheckDigits::bulstatDigit9("12345678", message), -1);
  EXPECT_EQ(message, QStringLiteral("Невалиден Булстат"));
  // Without this the text left by the previous call would satisfy the next check.
  message.clear();
  EXPECT_EQ(CheckDigits::bulstatDigit13("00000004700x2", message), -1);
  EXPECT_EQ(message, QStringLiteral("Невалиден Булстат"));
}
