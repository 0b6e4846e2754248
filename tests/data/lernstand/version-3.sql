-- A database of version 3: the cards by direction and question (its UTF-8
-- bytes) with each card's memory, and the history of answers without their
-- grade or how the card was asked (each read as revealed, Good or Again as
-- gewusst says); "Wort1" known in Fach 3 in both directions, one card due
-- and one due later beside it, "Wort1" answered once "gewusst" and once
-- "nicht gewusst".
CREATE TABLE karte ( richtung INTEGER NOT NULL, frage BLOB NOT NULL, fach INTEGER NOT NULL, faellig INTEGER NOT NULL, stabilitaet REAL NOT NULL DEFAULT 0, schwierigkeit REAL NOT NULL DEFAULT 0, letzter INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (richtung, frage)) WITHOUT ROWID
CREATE TABLE verlauf ( zeit INTEGER NOT NULL, richtung INTEGER NOT NULL, karte INTEGER NOT NULL, gewusst INTEGER NOT NULL, vorher INTEGER, nachher INTEGER NOT NULL)
INSERT INTO karte VALUES (0, CAST('Wort1' AS BLOB), 3, 2460000, 7.0, 5.28, 2459993)
INSERT INTO karte VALUES (1, CAST('Wort1' AS BLOB), 3, 2460000, 7.0, 5.28, 2459993)
INSERT INTO karte VALUES (0, X'42C3A472', 4, 2460000, 14.0, 5.28, 2459986)
INSERT INTO karte VALUES (0, CAST('anderswo' AS BLOB), 2, 9999999, 3.0, 5.28, 9999996)
INSERT INTO verlauf VALUES (1765000000, 0, 1234567, 1, 3, 7)
INSERT INTO verlauf VALUES (1765000100, 1, 1234567, 0, 7, 0)
PRAGMA user_version = 3
