// Statutory interest on an overdue amount in leva between two dates, period by period of the
// base interest rate (table cl), with a margin that depends on the kind of obligation.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StatutoryInterest {
 public:
  enum class Kind { StateReceivables, SocialSecurity };

  // The year lists begin with this year at the latest, so that dates from the rate table can
  // always be chosen; they end with the earliest year.
  static constexpr int kListLatestYear = 2007;
  static constexpr int kListEarliestYear = 1988;
  static const QStringList kMonthNames;
  static const QString kMessageTitle;       // "Внимание"
  static constexpr int kMessageFlags = 48;  // exclamation, OK

  // One row of cl: the last day of a base-rate period and its rate as stored.
  struct BaseRate {
    int id = 0;
    QDate end;
    QString olp;
  };
  // Runs the rate query for the first day of the interest (see rateQuery); nullopt when the
  // query failed, in which case nothing is shown.
  using RateSource = std::function<std::optional<QList<BaseRate>>(const QDate& from)>;

  // The date lists as chosen: the year row's number (0 when the list has no selection), the
  // month 1 to 12 and the day 1 to 31 by row position.
  struct Input {
    QString amountText;
    int fromYear = 0, fromMonth = 1, fromDay = 1;
    int toYear = 0, toMonth = 1, toDay = 1;
    Kind kind = Kind::StateReceivables;
  };

  struct Row {
    QStringList cells;  // "Период", "Брой дни", "ОЛП", "ЗЛПЗ", "Лихва"
    bool bold = false;
  };
  struct Result {
    bool amountRed = false;
    // Not empty: shown with showMsgBox(message, kMessageFlags, kMessageTitle); no rows then.
    QString message;
    QList<Row> rows;  // the result list is emptied first and then gets these
  };

  static int margin(Kind kind);
  // The year list, latest first: from the later of 2007 and the latest year in cl down to 1988.
  static QStringList yearList(int latestDataYear);
  // A day past the month's end carries over into the next month (31 April is 1 May).
  static QDate makeDate(int year, int month, int day);
  // The check on a click of a date list: same year and month with From's day not before To's.
  static bool daysClash(const Input& input);
  // The queries the window runs on file 0 of the document database.
  static QString rateQuery(const QString& fromDateCode);
  static QString latestYearQuery();

  static Result calculate(const Input& input, const RateSource& rates);
};
