-- Sample content of document file 1: the small-enterprise accounting act and the cash-book
-- regulation.

-- Elements.
INSERT INTO de1 VALUES (1, 1, 'top', '', 'ЗАКОН
за счетоводството на малките предприятия', '1');
INSERT INTO de1 VALUES (2, 1, '', '', 'Обн. ДВ. бр. 23 от 14 март 2005 г.', '2');
INSERT INTO de1 VALUES (3, 1, '', '', 'Обн. ДВ. бр. 23 от 14 март 2005 г., изм. ДВ. бр. 54 от 10 юли 2009 г.', '2');
INSERT INTO de1 VALUES (4, 1, '', '', 'Обн. ДВ. бр. 23 от 14 март 2005 г., изм. ДВ. бр. 54 от 10 юли 2009 г.,
бр. 101 от 22 декември 2015 г.', '2');
INSERT INTO de1 VALUES (5, 1, 'Глава първа', 'ОБЩИ ПОЛОЖЕНИЯ', '', '3');
INSERT INTO de1 VALUES (6, 1, 'Чл. 1', '', 'Този закон урежда счетоводството на малките предприятия, съставянето и публикуването на техните финансови отчети.', '5');
INSERT INTO de1 VALUES (7, 1, 'Чл. 2', 'Малко предприятие', '(1) Малко предприятие е предприятие, което не надвишава два от показателите по приложението.
(2) Показателите се определят към 31 декември на предходната година.', '5');
INSERT INTO de1 VALUES (8, 1, 'Чл. 3', '', 'Малките предприятия водят счетоводство по опростен сметкоплан.', '5');
INSERT INTO de1 VALUES (9, 1, 'Чл. 3', '', '(1) Малките предприятия водят счетоводство по опростен сметкоплан.
(2) Предприятията на занаятчии по смисъла на чл. 5 от Закона за данъка върху доходите на занаятчиите могат да водят само книга за приходите и разходите.', '5');
INSERT INTO de1 VALUES (10, 1, 'Глава втора', 'ФИНАНСОВИ ОТЧЕТИ', '', '3');
INSERT INTO de1 VALUES (11, 1, 'Чл. 4', 'Съдържание на отчета', 'Годишният финансов отчет съдържа счетоводен баланс и отчет за приходите и разходите по образеца:
[[таблица1]]', '5');
INSERT INTO de1 VALUES (12, 1, '11', 'таблица1', '<TABLE border=1 cellpadding=3><TR><TD>Раздел</TD><TD>Показател</TD></TR><TR><TD>А</TD><TD>Нетекущи активи</TD></TR><TR><TD>Б</TD><TD>Текущи активи</TD></TR></TABLE>', '10');
INSERT INTO de1 VALUES (13, 1, 'Чл. 5', '', 'Финансовият отчет се публикува до 30 юни на следващата година.', '5');
INSERT INTO de1 VALUES (14, 1, 'Чл. 5', '', '(1) Финансовият отчет се публикува до 30 юни на следващата година.
(2) Предприятията, облагани по Закона за местните такси за търговски обекти, прилагат към отчета и справка за платените такси.', '5');
INSERT INTO de1 VALUES (15, 1, 'Чл. 6', '', 'Отчетите се съхраняват 10 години.', '5');
INSERT INTO de1 VALUES (16, 1, '§ 1', '', 'По смисъла на този закон „отчетен период“ е календарната година.', '6');
INSERT INTO de1 VALUES (17, 1, 'Допълнителна разпоредба', '', '', '4');
INSERT INTO de1 VALUES (18, 4, 'top', '', 'НАРЕДБА № 7
за воденето на касовите книги', '1');
INSERT INTO de1 VALUES (19, 4, '', '', 'Обн. ДВ. бр. 61 от 28 юли 2006 г.', '2');
INSERT INTO de1 VALUES (20, 4, '', '', 'Обн. ДВ. бр. 61 от 28 юли 2006 г., попр. ДВ. бр. 12 от 9 февруари 2018 г.', '2');
INSERT INTO de1 VALUES (21, 4, 'Чл. 1', '', 'Касова книга водят предприятията по чл. 2 от Закона за счетоводството на малките предприятия.', '5');
INSERT INTO de1 VALUES (22, 4, 'Чл. 2', '', 'Записванията се правят в деня на плащането.', '5');
INSERT INTO de1 VALUES (23, 4, 'Чл. 2', '', 'Записванията се правят в деня на плащането, а при електронна книга – до края на работния ден.', '5');
INSERT INTO de1 VALUES (24, 4, 'Заключителна разпоредба', '', '', '4');
INSERT INTO de1 VALUES (25, 4, '§ 2', '', 'Наредбата се издава на основание чл. 5 от Закона за счетоводството на малките предприятия.', '6');
INSERT INTO de1 VALUES (26, 4, 'Бележка', '', 'Образецът на касовата книга се публикува на страницата на министерството.', '8');

-- Structure of the versions.
INSERT INTO ds1 VALUES (1, 1, 1, 0);
INSERT INTO ds1 VALUES (2, 1, 2, 1);
INSERT INTO ds1 VALUES (3, 1, 5, 1);
INSERT INTO ds1 VALUES (4, 1, 6, 3);
INSERT INTO ds1 VALUES (5, 1, 7, 3);
INSERT INTO ds1 VALUES (6, 1, 8, 3);
INSERT INTO ds1 VALUES (7, 1, 10, 1);
INSERT INTO ds1 VALUES (8, 1, 11, 7);
INSERT INTO ds1 VALUES (9, 1, 13, 7);
INSERT INTO ds1 VALUES (10, 1, 17, 1);
INSERT INTO ds1 VALUES (11, 1, 16, 10);
INSERT INTO ds1 VALUES (12, 2, 1, 0);
INSERT INTO ds1 VALUES (13, 2, 3, 12);
INSERT INTO ds1 VALUES (14, 2, 5, 12);
INSERT INTO ds1 VALUES (15, 2, 6, 14);
INSERT INTO ds1 VALUES (16, 2, 7, 14);
INSERT INTO ds1 VALUES (17, 2, 9, 14);
INSERT INTO ds1 VALUES (18, 2, 10, 12);
INSERT INTO ds1 VALUES (19, 2, 11, 18);
INSERT INTO ds1 VALUES (20, 2, 13, 18);
INSERT INTO ds1 VALUES (21, 2, 15, 18);
INSERT INTO ds1 VALUES (22, 2, 17, 12);
INSERT INTO ds1 VALUES (23, 2, 16, 22);
INSERT INTO ds1 VALUES (24, 3, 1, 0);
INSERT INTO ds1 VALUES (25, 3, 4, 24);
INSERT INTO ds1 VALUES (26, 3, 5, 24);
INSERT INTO ds1 VALUES (27, 3, 6, 26);
INSERT INTO ds1 VALUES (28, 3, 7, 26);
INSERT INTO ds1 VALUES (29, 3, 9, 26);
INSERT INTO ds1 VALUES (30, 3, 10, 24);
INSERT INTO ds1 VALUES (31, 3, 11, 30);
INSERT INTO ds1 VALUES (32, 3, 14, 30);
INSERT INTO ds1 VALUES (33, 3, 15, 30);
INSERT INTO ds1 VALUES (34, 3, 17, 24);
INSERT INTO ds1 VALUES (35, 3, 16, 34);
INSERT INTO ds1 VALUES (36, 10, 18, 0);
INSERT INTO ds1 VALUES (37, 10, 19, 36);
INSERT INTO ds1 VALUES (38, 10, 21, 36);
INSERT INTO ds1 VALUES (39, 10, 22, 36);
INSERT INTO ds1 VALUES (40, 10, 24, 36);
INSERT INTO ds1 VALUES (41, 10, 25, 40);
INSERT INTO ds1 VALUES (42, 11, 18, 0);
INSERT INTO ds1 VALUES (43, 11, 20, 42);
INSERT INTO ds1 VALUES (44, 11, 21, 42);
INSERT INTO ds1 VALUES (45, 11, 23, 42);
INSERT INTO ds1 VALUES (46, 11, 24, 42);
INSERT INTO ds1 VALUES (47, 11, 25, 46);
INSERT INTO ds1 VALUES (48, 11, 26, 46);
