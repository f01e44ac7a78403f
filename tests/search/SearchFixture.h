// The six small document files of the search tests: acts with versions in files 1, 2 and 5,
// other documents with their texts in files 3 and 4, two stored-file documents that name one
// stored file, and a category tree with two leaves.
#pragma once

#include <QString>
#include <QStringList>

#include "modDateCode.h"

inline QString searchDate(const char* date) { return encodeDate(QLatin1String(date)); }

// Categories: root 1 with "Данъци" (2) holding the leaf "Местни" (4), and the leaf "Труд" (3).
// Act 10 has an old version 101 and a latest one 102; act 20 has one repealed version; act 60 a
// single version in file 5. Document 50 has no date and an apostrophe in its title.
inline QStringList searchDocFiles() {
  QString file0 = QStringLiteral(R"(
INSERT INTO cs VALUES (1, 'Всички', 0, 0);
INSERT INTO cs VALUES (2, 'Данъци', 1, 0);
INSERT INTO cs VALUES (3, 'Труд', 1, 1);
INSERT INTO cs VALUES (4, 'Местни', 2, 0);
INSERT INTO cts VALUES (1, 'Y');
INSERT INTO dc VALUES (4, 10);
INSERT INTO dc VALUES (3, 20);
INSERT INTO dc VALUES (3, 30);
INSERT INTO dt VALUES (10, 1, 'Закон за корпоративното подоходно облагане', '', 'ЗКПО', '%1', 102, 1);
INSERT INTO dt VALUES (20, 1, 'Кодекс на труда', '', 'КТ', '%3', 201, 2);
INSERT INTO dt VALUES (60, 1, 'Закон за акцизите', '', 'ЗА', '%5', 601, 5);
INSERT INTO dt VALUES (30, 4, 'Указание за данъчна печалба', '', '', '%4', 3001, 3);
INSERT INTO dt VALUES (31, 4, 'Указание за отстъпките', '', '', '%4', 3101, 3);
INSERT INTO dt VALUES (40, 7, 'Образец на декларация', '9', '', '%4', 401, 3);
INSERT INTO dt VALUES (41, 7, 'Образец втори', '9', '', '%4', 411, 3);
INSERT INTO dt VALUES (50, 5, 'Решение по данък на O''Нийл <спор>', '', '', NULL, 4001, 4);
INSERT INTO dv VALUES (101, 10, 5, '%1', 'New');
INSERT INTO dv VALUES (102, 10, 40, '%2', 'New');
INSERT INTO dv VALUES (201, 20, 26, '%3', '5');
INSERT INTO dv VALUES (601, 60, 12, '%5', 'New');
INSERT INTO bf VALUES (9, 40, 'obrazec.pdf', '', 'f');
)");
  file0 = file0.arg(searchDate("2005-01-01"), searchDate("2010-01-01"), searchDate("2008-06-01"),
                    searchDate("2009-03-05"), searchDate("2012-02-01"));
  return {file0,
          QStringLiteral(R"(
INSERT INTO de1 VALUES (1000, 10, 'top', 'ЗАКОН', '', '1');
INSERT INTO de1 VALUES (1001, 10, 'чл. 1', 'Предмет', 'Данъкът върху печалбата се определя годишно.', '5');
INSERT INTO de1 VALUES (1002, 10, 'чл. 2', 'Основа', 'Стар текст за ДАНЪЧНА основа.', '5');
INSERT INTO ds1 VALUES (1, 101, 1000, 0);
INSERT INTO ds1 VALUES (2, 101, 1001, 1);
INSERT INTO ds1 VALUES (3, 101, 1002, 1);
INSERT INTO ds1 VALUES (4, 102, 1000, 0);
INSERT INTO ds1 VALUES (5, 102, 1001, 4);
)"),
          QStringLiteral(R"(
INSERT INTO de2 VALUES (2001, 20, 'чл. 1', 'Трудов договор', 'Трудовият договор и данъкът.', '5');
INSERT INTO ds2 VALUES (1, 201, 2001, 0);
)"),
          QStringLiteral(R"(
INSERT INTO de3 VALUES (3001, 30, 'top', '', 'Печалба и отстъпка.', '1');
INSERT INTO de3 VALUES (3101, 31, 'top', '', 'Отстъпка от 50% за 2009.', '1');
)"),
          QStringLiteral(R"(
INSERT INTO de4 VALUES (4001, 50, 'top', '', 'Данък при продажба.', '1');
)"),
          QStringLiteral(R"(
INSERT INTO de5 VALUES (5001, 60, 'чл. 1', '', 'Акциз върху горивата.', '5');
INSERT INTO ds5 VALUES (1, 601, 5001, 0);
)")};
}
