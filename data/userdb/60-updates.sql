-- Database updates: the texts and the setting that the update windows add to the shipped ones.

-- frmUpdatesFromFile: a script rolled back, with the reason in place of %s
INSERT INTO Settings (Key, Value) VALUES ('TXT_UPDATE_FILE_FAILED', 'Актуализацията не беше приложена: %s.');

-- frmUpdatesFromInet: the update server (scheme, host and port) of the two address templates
INSERT INTO Settings (Key, Value) VALUES ('UpdateServer', 'https://update.marovinta.example');
