-- Sample content of document file 2: the crafts income tax act in four versions.

-- Elements.
INSERT INTO de2 VALUES (1, 2, 'top', '', 'ЗАКОН
за данъка върху доходите на занаятчиите', '1');
INSERT INTO de2 VALUES (2, 2, '', '', 'Обн. ДВ. бр. 105 от 22 декември 2006 г.', '2');
INSERT INTO de2 VALUES (3, 2, '', '', 'Обн. ДВ. бр. 105 от 22 декември 2006 г., изм. ДВ. бр. 26 от 30 март 2012 г.', '2');
INSERT INTO de2 VALUES (4, 2, '', '', 'Обн. ДВ. бр. 105 от 22 декември 2006 г., изм. ДВ. бр. 26 от 30 март 2012 г., доп. бр. 88 от 5 ноември 2019 г.', '2');
INSERT INTO de2 VALUES (5, 2, '', '', 'Обн. ДВ. бр. 105 от 22 декември 2006 г., изм. ДВ. бр. 26 от 30 март 2012 г., доп. бр. 88 от 5 ноември 2019 г., изм. бр. 104 от 19 декември 2025 г.', '2');
INSERT INTO de2 VALUES (6, 2, 'Глава първа', 'ДАНЪЧНО ЗАДЪЛЖЕНИ ЛИЦА', '', '3');
INSERT INTO de2 VALUES (7, 2, 'Чл. 1', '', 'Данък по този закон плащат занаятчиите, вписани в регистъра на занаятчиите.', '5');
INSERT INTO de2 VALUES (8, 2, 'Чл. 2', '', 'Данъкът е годишен.', '5');
INSERT INTO de2 VALUES (9, 2, 'Чл. 2', '', '(1) Данъкът е годишен.
(2) Занаятчиите, започнали дейност през годината, плащат данък за оставащите месеци.', '5');
INSERT INTO de2 VALUES (10, 2, 'Глава втора', 'РАЗМЕР НА ДАНЪКА', '', '3');
INSERT INTO de2 VALUES (11, 2, 'Чл. 5', '', 'Данъкът е 15 на сто от облагаемия доход.', '5');
INSERT INTO de2 VALUES (12, 2, 'Чл. 5', '', '(1) Данъкът е 10 на сто от облагаемия доход.
(2) Облагаемият доход се определя по счетоводните данни на малките предприятия по чл. 2 от Закона за счетоводството на малките предприятия.', '5');
INSERT INTO de2 VALUES (13, 2, 'Чл. 6', 'Авансови вноски', 'Авансовите вноски се внасят до края на всяко тримесечие.', '5');
INSERT INTO de2 VALUES (14, 2, 'Приложение № 1', '', 'Размер на данъка по видове занаяти: шивашки, обущарски, часовникарски и други услуги.', '7');

-- Structure of the versions.
INSERT INTO ds2 VALUES (1, 4, 1, 0);
INSERT INTO ds2 VALUES (2, 4, 2, 1);
INSERT INTO ds2 VALUES (3, 4, 6, 1);
INSERT INTO ds2 VALUES (4, 4, 7, 3);
INSERT INTO ds2 VALUES (5, 4, 8, 3);
INSERT INTO ds2 VALUES (6, 4, 10, 1);
INSERT INTO ds2 VALUES (7, 4, 11, 6);
INSERT INTO ds2 VALUES (8, 4, 13, 6);
INSERT INTO ds2 VALUES (9, 4, 14, 1);
INSERT INTO ds2 VALUES (10, 5, 1, 0);
INSERT INTO ds2 VALUES (11, 5, 3, 10);
INSERT INTO ds2 VALUES (12, 5, 6, 10);
INSERT INTO ds2 VALUES (13, 5, 7, 12);
INSERT INTO ds2 VALUES (14, 5, 8, 12);
INSERT INTO ds2 VALUES (15, 5, 10, 10);
INSERT INTO ds2 VALUES (16, 5, 12, 15);
INSERT INTO ds2 VALUES (17, 5, 13, 15);
INSERT INTO ds2 VALUES (18, 5, 14, 10);
INSERT INTO ds2 VALUES (19, 6, 1, 0);
INSERT INTO ds2 VALUES (20, 6, 4, 19);
INSERT INTO ds2 VALUES (21, 6, 6, 19);
INSERT INTO ds2 VALUES (22, 6, 7, 21);
INSERT INTO ds2 VALUES (23, 6, 9, 21);
INSERT INTO ds2 VALUES (24, 6, 10, 19);
INSERT INTO ds2 VALUES (25, 6, 12, 24);
INSERT INTO ds2 VALUES (26, 6, 13, 24);
INSERT INTO ds2 VALUES (27, 6, 14, 19);
INSERT INTO ds2 VALUES (28, 7, 1, 0);
INSERT INTO ds2 VALUES (29, 7, 5, 28);
INSERT INTO ds2 VALUES (30, 7, 6, 28);
INSERT INTO ds2 VALUES (31, 7, 7, 30);
INSERT INTO ds2 VALUES (32, 7, 9, 30);
INSERT INTO ds2 VALUES (33, 7, 10, 28);
INSERT INTO ds2 VALUES (34, 7, 12, 33);
INSERT INTO ds2 VALUES (35, 7, 13, 33);
INSERT INTO ds2 VALUES (36, 7, 14, 28);
