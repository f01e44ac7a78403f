-- Interface texts of the shipped user database: one Settings row per TXT_ key that a window reads.
-- Keys are matched with their exact letter case; placeholders are filled by the reading window.

-- frmMessage: button captions of the message box, also used by many windows
INSERT INTO Settings (Key, Value) VALUES ('TXT_OK', 'ОК');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CANCEL', 'Отказ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_YES', 'Да');
INSERT INTO Settings (Key, Value) VALUES ('TXT_NO', 'Не');

-- shared by many windows
INSERT INTO Settings (Key, Value) VALUES ('TXT_NAME', 'Маровинта');
INSERT INTO Settings (Key, Value) VALUES ('TXT_OPEN', 'Отвори');
INSERT INTO Settings (Key, Value) VALUES ('TXT_EXIT', 'Изход');
INSERT INTO Settings (Key, Value) VALUES ('TXT_QUESTION', 'Въпрос');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVBR', 'ДВ бр. ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_OT', 'от');
INSERT INTO Settings (Key, Value) VALUES ('TXT_YEARABR', ' г.');

-- month names: frmMDIForm (aMonths), frmVremeviProzorec, frmCalendar, frmDateChooser
INSERT INTO Settings (Key, Value) VALUES ('TXT_JAN', 'януари');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FEB', 'февруари');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MAR', 'март');
INSERT INTO Settings (Key, Value) VALUES ('TXT_APR', 'април');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MY', 'май');
INSERT INTO Settings (Key, Value) VALUES ('TXT_JUN', 'юни');
INSERT INTO Settings (Key, Value) VALUES ('TXT_JUL', 'юли');
INSERT INTO Settings (Key, Value) VALUES ('TXT_AUG', 'август');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEP', 'септември');
INSERT INTO Settings (Key, Value) VALUES ('TXT_OCT', 'октомври');
INSERT INTO Settings (Key, Value) VALUES ('TXT_NOV', 'ноември');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DEC', 'декември');

-- frmMDIForm
INSERT INTO Settings (Key, Value) VALUES ('TXT_MDI_TITLE', 'Маровинта 6.0');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MDI_RUSUREQUIT', 'Сигурни ли сте, че искате да излезете от програмата?');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MDI_STATUSBAR_TITLE', 'Текстове в сила към днешна дата');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MDI_ERR_LOADING_PAGE', 'Страницата в Интернет не може да бъде отворена.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MDI_AR_USURE', 'Ще бъде стартирана инсталацията на програмата за преглед на PDF файлове. Продължавате ли?');

-- frmAbout, frmSplash
INSERT INTO Settings (Key, Value) VALUES ('TXT_ABOUT_TITLE', 'За Маровинта 6.0');
INSERT INTO Settings (Key, Value) VALUES ('TXT_ABOUT_UPDATED', 'Актуална към ДВ, бр. %dv от %date г.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_ABOUT_CNTDOCS', 'Брой документи в базата: %cnt');

-- frmVremeviProzorec
INSERT INTO Settings (Key, Value) VALUES ('TXT_KAKEBILO_TITLE', 'Назад във времето');
INSERT INTO Settings (Key, Value) VALUES ('TXT_KAKEBILO_DESCR', 'Пренесете се назад във времето: изберете ден от миналото и програмата ще показва документите и текстовете на актовете такива, каквито са били в сила към този ден.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_KAKEBILO_CLEAR', 'Анулирай');
INSERT INTO Settings (Key, Value) VALUES ('TXT_KAKEBILO_SHOWONLY', 'Текстове в сила към %s');
INSERT INTO Settings (Key, Value) VALUES ('TXT_KAKEBILO_SHOWALL', 'Текстове в сила към днешна дата');

-- frmOtvarqniDokumenti
INSERT INTO Settings (Key, Value) VALUES ('TXT_OPENED_DOCS_TITLE', 'Отваряни документи');

-- frmDocument
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCVIEW_LOAD', '(зареждане...)');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCVIEW_PR_NOT_ALLOWED', 'В момента документът не може да бъде отпечатан.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCVIEW_PP_NOT_ALLOWED', 'В момента не може да се покаже преглед на печата.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCVIEW_PP_ERROR', 'Грешка при прегледа на печата: ');

-- frmRemarks
INSERT INTO Settings (Key, Value) VALUES ('TXT_REMARKS_TITLE', 'Забележки към');
INSERT INTO Settings (Key, Value) VALUES ('TXT_dv', 'ДВ бр.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_REMARKS_SAVE', 'Запиши');
INSERT INTO Settings (Key, Value) VALUES ('TXT_REMARKS_CLEAR', 'Изчисти');
INSERT INTO Settings (Key, Value) VALUES ('TXT_REMARKS_CLEAR_RUSURE', 'Сигурни ли сте, че искате да изтриете забележката?');
INSERT INTO Settings (Key, Value) VALUES ('TXT_REMARKS_CHANGES', 'Забележката е променена. Да бъдат ли записани промените?');

-- frmWBFind
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_LOOKFOR', 'Виж за:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_SEARCH', 'Търси');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_NEXT', 'Следващ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_DIRECTION', 'Посока');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_UP', 'Нагоре');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_DOWN', 'Надолу');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_WHOLEWORDS', 'Сравнявай по цели думи');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_CASESENS', 'Разлика малки големи букви');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LOCALSEARCH_COMPLETE', 'Търсенето в документа завърши. Няма повече съвпадения.');

-- frmMain
INSERT INTO Settings (Key, Value) VALUES ('TXT_MAIN_TITLE', 'Инфо прозорец');
INSERT INTO Settings (Key, Value) VALUES ('TXT_MAIN_NAV', 'Документи от %1 до %2 от общо %3');

-- frmPrepratki
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS_FROM_DOC_TITLE', 'Препратки от');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS_FROM_DOC_TOLAWS', 'Към нормативни актове');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS_FROM_DOC_TODOCS', 'Към други документи');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS_FROM_DOC_NOLINKS', 'Документът няма препратки към други документи');

-- frmToPrepratki
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS_TO_DOC_TITLE', 'Препратки към');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS2CHLEN_NOLINKS', 'Няма препратки');

-- frmChenDetails
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS2CHLEN_FROMLAWS', 'Препратки от нормативни актове');
INSERT INTO Settings (Key, Value) VALUES ('TXT_LINKS2CHLEN_FROMDOCS', 'Препратки от други документи');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CHLEN_HISTORY_OBNOVEN', 'Обновен, ДВ бр.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CHLEN_HISTORY_IZMENEN', 'Изменен, ДВ бр.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CHLEN_HISTORY_DOPULNEN', 'Допълнен, ДВ бр.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CHLEN_HISTORY_POPRAVEN', 'Поправен, ДВ бр.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CHLEN_HISTORY_OTMENEN', 'Отменен, ДВ бр.');

-- frmSearch
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_AND', 'И');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_OR', 'ИЛИ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_ANDNOT', 'БЕЗ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_SEARCH', 'Търси');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_FROMDATE', 'От дата:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_TODATE', 'До дата:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_LASTVERONLY', 'Само в последни редакции');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_TITLESONLY', 'Само в заглавията');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_CATS', 'Категории:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_INVALidQUERY', 'Невалидна заявка: тя не може да започва или да завършва с логически оператор.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_SHORTQUERY', 'Въведете текст за търсене. Всяка дума трябва да е поне %s символа.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_ERR', 'Грешка при търсене');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_NOSELCATS', 'Не сте избрали нито една категория.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_SEARCHING', 'Търсене...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_HOWMANY', 'Намерени документи: %1');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_NORESULTS', 'Няма намерени документи.');

-- frmResult
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_RESULT_TITLE', 'Резултати от търсене: %s');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_RESULT_SHOWSRCH', 'Към търсенето');
INSERT INTO Settings (Key, Value) VALUES ('TXT_SEARCH_RESULT_CLOSE', 'Затвори');

-- frmAbrev
INSERT INTO Settings (Key, Value) VALUES ('TXT_ABREV_TITLE', 'Търсене по абревиатура');
INSERT INTO Settings (Key, Value) VALUES ('TXT_ABREV_OPENDOC', 'Отвори Документ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_ABREV_FULLTITLE', 'Пълно заглавие');

-- frmDictionary
INSERT INTO Settings (Key, Value) VALUES ('TXT_DICTIONARY_TITLE', 'Речник');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DICTIONARY_SPORED', 'според');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DICTIONARY_PLEASE_CHOOSE', '< Моля, изберете >');

-- frmDVView
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVVIEW_TITLE', 'Разглеждане по Държавен вестник');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVVIEW_CHYEAR', 'Изберете Година');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVVIEW_CHISSUE', 'Изберете ДВ брой');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVVIEW_OFIC', 'Официален раздел');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVVIEW_UNOFIC', 'Неофициален раздел');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DVVIEW_PLCH', '< Изберете >');

-- frmDocVersionsComp
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_TITLE', 'Сравняване на редакции - %s');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_PREV', 'Предишна редакция:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_CURV', 'Текуща редакция:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_STOP', 'Спри');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_LEGEND', 'Легенда:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_GREEN', 'Зелено = нов текст');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_RED', 'Червено = премахнат тескт');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_READY', 'Готово');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCCOMPARE_STOPPED', 'Спряно');

-- frmDocVersions
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCHISTORY_TITLE', 'История на документ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCHISTORY_WHICH', 'История на');
INSERT INTO Settings (Key, Value) VALUES ('TXT_DOCHISTORY_COMPARE', 'Сравни');

-- frmLichnaPapka
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_TITLE', 'Списък на лични папки');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_LBL', 'Документи към избраната папка:');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_NEWFOLDER', 'Нова папка');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_DELETE', 'Изтрий');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_REMOVE', 'Премахни');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_ADD', 'Добави ...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_DBERR', 'Грешка при записа в базата данни. Папката не е създадена.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_RUSURE_DELFOLDER', 'Сигурни ли сте, че искате да изтриете избраната папка и всички нейни подпапки?');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_EXISTS', 'Такава папка или документ вече има на това място.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_RUSURE_REMDOCS', 'Сигурни ли сте, че искате да премахнете избраните документи от папката?');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_FIRSTOPEN', 'Няма отворени документи. Първо отворете документа, който искате да добавите.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_RUSURE_TOOMANY', 'Избрали сте %s документа. Да бъдат ли отворени всички?');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_OPENMULTDOCS', 'Отваряне на няколко документа');
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_RUSURE_MORETOLOAD', 'Остават още %s документа за отваряне. Да продължи ли отварянето?');

-- frmDocSelect
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_ADDDOC_DOCSELECT_TITLE', 'Добавяне на отворени документи в папка %s');

-- frmCalendar
INSERT INTO Settings (Key, Value) VALUES ('TXT_CALENDAR_TITLE', 'Календар');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CALENDAR_TYPE2', 'Данъчен');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CALENDAR_TYPE3', 'Осигурителен');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CALENDAR_TYPE4', 'Трудов');
INSERT INTO Settings (Key, Value) VALUES ('TXT_CALENDAR_TYPE5', 'Инцидентни срокове');

-- frmUpdatesFromFile
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_TITLE', 'Актуализация от файл');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_CHOOSEFILE', 'Изберете файл с актуализация');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_CANCEL', 'Актуализацията от файл не беше извършена.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_OPENING', 'Отваряне на файла...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_OPENED', 'Файлът е отворен.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_READING', 'Четене на ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_APPLY', 'Прилагане на актуализацията...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_DONE', 'Актуализацията е приложена успешно.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_CANTAPPLY', 'Тази актуализация не може да бъде приложена към текущата база данни.');

-- frmUpdatesFromInet
INSERT INTO Settings (Key, Value) VALUES ('TXT_AKTUALNA_DO', 'Актуална към');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_UPDATING', 'Актуализиране');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_CONNECTING', 'Свързване...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_CONNSUCCESS', 'Връзката е установена. ');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_CHECKUPDATES', 'Проверка за нови актуализации...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_DLUPDATE', 'Изтегляне на актуализация...');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_CONNECTIONDROPPED', 'Връзката беше прекъсната.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_ERRTALKINGTOSERVER', 'Грешка при обмена на данни със сървъра.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_UNKNOWNRESPONSE', 'Сървърът върна неочакван отговор.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_ERRCONNECTING', 'Грешка при свързването със сървъра за актуализации.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_NOUPDATES', 'Няма нови актуализации.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_NORESPONSE', 'Сървърът не отговаря.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_ERRDLING', '- грешка при изтеглянето!');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_ERRAPPLYING', ' - грешка при прилагането!');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_ALLSUCCESS', 'Всички актуализации са приложени успешно.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_DONE', 'Актуализирането завърши, но някои актуализации не бяха приложени.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_CANCEL', 'Актуализирането е отказано.');
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_INET_CLOSE', 'Затвори');
