-- Sample content of document file 3: a repealed act of local fees.

-- Elements.
INSERT INTO de3 VALUES (1, 3, 'top', '', 'ЗАКОН
за местните такси за търговски обекти', '1');
INSERT INTO de3 VALUES (2, 3, '', '', 'Обн. ДВ. бр. 18 от 15 февруари 2002 г.', '2');
INSERT INTO de3 VALUES (3, 3, '', '', 'Обн. ДВ. бр. 18 от 15 февруари 2002 г., отм. ДВ. бр. 53 от 29 юни 2018 г.', '2');
INSERT INTO de3 VALUES (4, 3, 'Чл. 1', '', 'Общините събират такса за всеки търговски обект на своята територия.', '5');
INSERT INTO de3 VALUES (5, 3, 'Чл. 2', '', 'Таксата не се дължи от лицата по чл. 1 от Закона за данъка върху доходите на занаятчиите.', '5');
INSERT INTO de3 VALUES (6, 3, 'Чл. 3', '', 'Таксата се плаща на две равни вноски до 30 юни и до 31 октомври.', '5');

-- Structure of the versions.
INSERT INTO ds3 VALUES (1, 8, 1, 0);
INSERT INTO ds3 VALUES (2, 8, 2, 1);
INSERT INTO ds3 VALUES (3, 8, 4, 1);
INSERT INTO ds3 VALUES (4, 8, 5, 1);
INSERT INTO ds3 VALUES (5, 8, 6, 1);
INSERT INTO ds3 VALUES (6, 9, 1, 0);
INSERT INTO ds3 VALUES (7, 9, 3, 6);
INSERT INTO ds3 VALUES (8, 9, 4, 6);
INSERT INTO ds3 VALUES (9, 9, 5, 6);
INSERT INTO ds3 VALUES (10, 9, 6, 6);
