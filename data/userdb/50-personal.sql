-- Texts of the personal folders that the shipped texts lack.
INSERT INTO Settings (Key, Value) VALUES ('TXT_FAVORITES_BADNAME', 'Името на папката съдържа знаци, които не могат да бъдат записани. Моля, използвайте само кирилица, латиница, цифри и обичайните знаци.');
