-- A database of version 1: one table of cards by direction and question (the
-- question's Windows-1252 bytes), "Wort1" known in Fach 3 in both directions;
-- "Bär" in Fach 4, "ä" in Fach 2, "Ã¤" (the bytes of "ä" in UTF-8, read as
-- Windows-1252) in Fach 5, and the unassigned byte 0x8D in Fach 4, reversed.
CREATE TABLE karte ( richtung INTEGER NOT NULL, frage BLOB NOT NULL, fach INTEGER NOT NULL, faellig INTEGER NOT NULL, PRIMARY KEY (richtung, frage)) WITHOUT ROWID
INSERT INTO karte VALUES (0, CAST('Wort1' AS BLOB), 3, 2460000)
INSERT INTO karte VALUES (1, CAST('Wort1' AS BLOB), 3, 2460000)
INSERT INTO karte VALUES (0, CAST('anderswo' AS BLOB), 2, 2460000)
INSERT INTO karte VALUES (0, X'42E472', 4, 2460000)
INSERT INTO karte VALUES (0, X'E4', 2, 2460000)
INSERT INTO karte VALUES (0, X'C3A4', 5, 2460000)
INSERT INTO karte VALUES (1, X'8D', 4, 2460000)
PRAGMA user_version = 1
