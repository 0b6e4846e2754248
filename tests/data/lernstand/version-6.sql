-- A database of version 6: as version 5, and each card with whether it is
-- set aside and whether it is new, an index by card on the answers, and a
-- table of the learner's actions; "Wort1" known in Fach 3 in both
-- directions, one card due and one due later beside it, two answers and
-- one action.
CREATE TABLE karte ( richtung INTEGER NOT NULL, frage BLOB NOT NULL, fach INTEGER NOT NULL, faellig INTEGER NOT NULL, stabilitaet REAL NOT NULL DEFAULT 0, schwierigkeit REAL NOT NULL DEFAULT 0, letzter INTEGER NOT NULL DEFAULT 0, kennung INTEGER NOT NULL DEFAULT 0, zurueckgestellt INTEGER NOT NULL DEFAULT 0, neu INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (richtung, frage)) WITHOUT ROWID
CREATE TABLE verlauf ( zeit INTEGER NOT NULL, richtung INTEGER NOT NULL, karte INTEGER NOT NULL, gewusst INTEGER NOT NULL, vorher INTEGER, nachher INTEGER NOT NULL, note INTEGER, abfrage INTEGER NOT NULL DEFAULT 0)
CREATE INDEX verlauf_karte ON verlauf (karte)
CREATE TABLE eingriff ( zeit INTEGER NOT NULL, richtung INTEGER NOT NULL, karte INTEGER NOT NULL, aktion INTEGER NOT NULL)
CREATE INDEX eingriff_karte ON eingriff (karte)
INSERT INTO karte VALUES (0, CAST('Wort1' AS BLOB), 3, 2460000, 7.0, 5.28, 2459993, 2814071543745861115, 0, 0)
INSERT INTO karte VALUES (1, CAST('Wort1' AS BLOB), 3, 2460000, 7.0, 5.28, 2459993, 2814071543745861115, 0, 0)
INSERT INTO karte VALUES (0, X'42C3A472', 4, 2460000, 14.0, 5.28, 2459986, 6566901744270929738, 0, 0)
INSERT INTO karte VALUES (0, CAST('anderswo' AS BLOB), 2, 9999999, 3.0, 5.28, 9999996, -1239164315419703809, 0, 0)
INSERT INTO verlauf VALUES (1765000000, 0, 1234567, 1, 3, 7, NULL, 0)
INSERT INTO verlauf VALUES (1765000100, 1, 1234567, 0, 7, 0, 1, 1)
INSERT INTO eingriff VALUES (1765000200, 0, 1234567, 4)
PRAGMA user_version = 6
