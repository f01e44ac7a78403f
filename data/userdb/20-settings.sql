-- Default settings of the shipped user database: options, flags and the few window places that
-- have no default of their own. Other window positions are written when those windows first close.

-- clsOptions defaults: interface font (readFontOptions at start, frmMDIForm font change)
INSERT INTO Settings (Key, Value) VALUES ('FontName', 'MS Sans Serif');
INSERT INTO Settings (Key, Value) VALUES ('FontSize', '8');
INSERT INTO Settings (Key, Value) VALUES ('FontBold', '0');
INSERT INTO Settings (Key, Value) VALUES ('FontCharset', '204');
INSERT INTO Settings (Key, Value) VALUES ('FontItalic', '0');

-- frmMDIForm
INSERT INTO Settings (Key, Value) VALUES ('AutomaticUpdates', '0');
INSERT INTO Settings (Key, Value) VALUES ('ShowEvents', '');
INSERT INTO Settings (Key, Value) VALUES ('ShowHolidays', '');
INSERT INTO Settings (Key, Value) VALUES ('InternetPage', '');
INSERT INTO Settings (Key, Value) VALUES ('OPT_TMR_CHECK', '');

-- frmUpdatesFromInet
INSERT INTO Settings (Key, Value) VALUES ('ListUpdatesPage', '');
INSERT INTO Settings (Key, Value) VALUES ('GetUpdatePage', '');

-- frmSaveAs
INSERT INTO Settings (Key, Value) VALUES ('SaveAsDir', '');

-- frmCheckDialog
INSERT INTO Settings (Key, Value) VALUES ('OPT_ARWARNING', '1');

-- frmMain
INSERT INTO Settings (Key, Value) VALUES ('OPT_MAIN_DEFAULT_TAB', '');

-- frmToPrepratki
INSERT INTO Settings (Key, Value) VALUES ('ToPrepratki_WidTH', '10905');
INSERT INTO Settings (Key, Value) VALUES ('ToPrepratki_HEIGHT', '6015');
INSERT INTO Settings (Key, Value) VALUES ('ToPrepratki_TOP', '3765');
INSERT INTO Settings (Key, Value) VALUES ('ToPrepratki_LEFT', '2775');

-- frmCalculatori
INSERT INTO Settings (Key, Value) VALUES ('CALC_FACE', '0');
