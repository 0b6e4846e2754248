-- A database of version 2: the cards by direction and question (the
-- question's bytes) with each card's memory (stability, difficulty, the day of
-- its last answer), and the history of answers (a card named by the 47-bit
-- hash of its question); "Wort1" known in Fach 3 in both directions; as in
-- version 1, keys of Windows-1252 bytes beyond ASCII: "Bär" in Fach 4, "ä" in
-- Fach 2, "Ã¤" in Fach 5, and the byte 0x8D in Fach 4, reversed.
CREATE TABLE karte ( richtung INTEGER NOT NULL, frage BLOB NOT NULL, fach INTEGER NOT NULL, faellig INTEGER NOT NULL, stabilitaet REAL NOT NULL DEFAULT 0, schwierigkeit REAL NOT NULL DEFAULT 0, letzter INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (richtung, frage)) WITHOUT ROWID
CREATE TABLE verlauf ( zeit INTEGER NOT NULL, richtung INTEGER NOT NULL, karte INTEGER NOT NULL, gewusst INTEGER NOT NULL, vorher INTEGER, nachher INTEGER NOT NULL)
INSERT INTO karte VALUES (0, CAST('Wort1' AS BLOB), 3, 2460000, 7.0, 5.28, 2459993)
INSERT INTO karte VALUES (1, CAST('Wort1' AS BLOB), 3, 2460000, 7.0, 5.28, 2459993)
INSERT INTO karte VALUES (0, CAST('anderswo' AS BLOB), 2, 2460000, 3.0, 5.28, 2459997)
INSERT INTO karte VALUES (0, X'42E472', 4, 2460000, 14.0, 5.28, 2459986)
INSERT INTO karte VALUES (0, X'E4', 2, 2460000, 3.0, 5.28, 2459997)
INSERT INTO karte VALUES (0, X'C3A4', 5, 2460000, 30.0, 5.28, 2459970)
INSERT INTO karte VALUES (1, X'8D', 4, 2460000, 14.0, 5.28, 2459986)
INSERT INTO verlauf VALUES (1765000000, 0, 1234567, 1, 3, 7)
PRAGMA user_version = 2
