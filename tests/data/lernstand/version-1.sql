-- A database of version 1: one table of cards by direction and question (the
-- question's bytes), "Wort1" known in Fach 3 in both directions.
CREATE TABLE karte ( richtung INTEGER NOT NULL, frage BLOB NOT NULL, fach INTEGER NOT NULL, faellig INTEGER NOT NULL, PRIMARY KEY (richtung, frage)) WITHOUT ROWID
INSERT INTO karte VALUES (0, CAST('Wort1' AS BLOB), 3, 2460000)
INSERT INTO karte VALUES (1, CAST('Wort1' AS BLOB), 3, 2460000)
INSERT INTO karte VALUES (0, CAST('anderswo' AS BLOB), 2, 2460000)
PRAGMA user_version = 1
