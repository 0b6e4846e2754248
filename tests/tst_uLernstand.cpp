#include "training/progress/uLernstand.h"

#include "support/FixedClock.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandText.h"
#include "support/TableText.h"

#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace uKarteikasten;
using namespace uKartensatz;
using namespace standtext;
using namespace uLernstand;
using uFSRS::Note;

Q_DECLARE_METATYPE(uLernstand::Zustand)
Q_DECLARE_METATYPE(uLernstand::Ursache)
Q_DECLARE_METATYPE(uLernstand::Modus)
Q_DECLARE_METATYPE(uLernstand::Eingriff)
Q_DECLARE_METATYPE(uKarteikasten::Stand)

namespace {

// A moment the tests call now (seconds since 1970).
constexpr qint64 kZeit = 1765000000;

std::vector<Stand> laden(Lernstand& lernstand, Richtung richtung, const TStrArray2D& set)
{
    return lernstand.Laden(richtung, Kartensatz(set), kHeute);
}

// n cards "Wort0" to "Wort<n-1>", each with one translation.
// The first schema version that keeps cards by their UTF-8 text.
constexpr int kUtf8Schluessel = 3;
// The first version whose history keeps each answer's grade.
constexpr int kMitNote = 4;

TStrArray2D woerter(int n)
{
    TStrArray2D set;
    for (int i = 0; i < n; ++i)
        set.push_back({"Wort" + std::to_string(i), "word"});
    return set;
}

QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreiben(const QString& datei, const QByteArray& bytes)
{
    QFile f(datei);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs statements on a database file through a connection of its own.
bool sql(const QString& datei, const QStringList& anweisungen, QVariant* ergebnis = nullptr)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        db.setDatabaseName(datei);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& a : anweisungen) {
            ok = ok && q.exec(a);
            if (ok && ergebnis && q.next())
                *ergebnis = q.value(0);
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return ok;
}

// Runs tun in a child process that is killed with SIGKILL right after it:
// whether the child did it and died so.
bool imKindGetoetet(const std::function<bool()>& tun)
{
    const pid_t kind = fork();
    if (kind < 0)
        return false;
    if (kind == 0) {
        if (!tun())
            _exit(2);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    return waitpid(kind, &status, 0) == kind && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

class tst_uLernstand : public QObject {
    Q_OBJECT
private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void questionsAreBytes();
    void answerSurvivesKill();
    void historyKeepsEveryAnswer();
    void answerTakenBackLeavesNoTrace();
    void actionChangesTheCard_data();
    void actionChangesTheCard();
    void setAsideIsNeitherAskedNorCounted();
    void learningAnewKeepsTheAnswers();
    void figuresOfTheHistoryCountEveryCard();
    void actionsSurviveKill();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
    void damageMetByThePassOverEveryCard();
    void keptAsideNameComesFromTheClock();
    void newerDatabaseIsLeftAlone();
    void unwritableFolderKeepsNothing();
    void readOnlyChangesNothing_data();
    void readOnlyChangesNothing();
    void upgradesFromEveryOlderVersion();
    void upgradeKeepsDueDaysAndStartsTheMemory_data();
    void upgradeKeepsDueDaysAndStartsTheMemory();
    void standardFileInTheDataFolder();
    void countsForStatisticsAndDue();
    void damagedHistoryIsFoundWhereItIsRead_data();
    void damagedHistoryIsFoundWhereItIsRead();
    void missingHistoryKeepsTheCards_data();
    void missingHistoryKeepsTheCards();

private:
    // A database of 50 known cards with a history of 4000 answers over the
    // 40 days up to kZeit; bytes of the history's first leaf page (its oldest
    // answers) overwritten when beschaedigen.
    void mitVerlauf(bool beschaedigen);
    // Overwrites the first leaf page of the table with bytes of no page.
    void seiteBeschaedigen(const char* tabelle);
    QString datei() const { return dir_->filePath(QStringLiteral("daten/lumerix/lernstand.sqlite")); }
    // Every file below the test's folder with its bytes (a folder as "/"; the
    // shared memory of an open database, "-shm", which every reader marks, as "shm").
    QMap<QString, QByteArray> alles() const;
    std::unique_ptr<QTemporaryDir> dir_;
};

QMap<QString, QByteArray> tst_uLernstand::alles() const
{
    QMap<QString, QByteArray> dateien;
    QDirIterator it(dir_->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        dateien.insert(info.filePath(), info.isDir()                                      ? QByteArray("/")
                                        : info.fileName().endsWith(QLatin1String("-shm")) ? QByteArray("shm")
                                                                                          : inhalt(info.filePath()));
    }
    return dateien;
}

void tst_uLernstand::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Answers kept in one run are there in the next, by direction and question;
// a small set is looked up card by card, a large one in one pass.
void tst_uLernstand::roundTrip_data()
{
    QTest::addColumn<int>("karten");
    QTest::newRow("card by card") << 40;
    QTest::newRow("one pass") << 5000;
}

void tst_uLernstand::roundTrip()
{
    QFETCH(int, karten);
    ScriptedMessageBoxes boxes;
    const TStrArray2D set = woerter(karten);
    {
        Lernstand lernstand(datei());
        QVERIFY(lernstand.Bewahrt());
        QCOMPARE(lernstand.Geoeffnet(), Zustand::Neu);
        QVERIFY(QFileInfo::exists(datei()));
        QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort1", bekannt(3, 7)));
        QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort2", bekannt(2, 3)));
        QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort2", bekannt(1, 0)));  // the later answer counts
        QVERIFY(lernstand.Speichern(Richtung::Umgekehrt, "Wort3", bekannt(5, 30)));
        QVERIFY(lernstand.Speichern(Richtung::Hin, "anderswo", bekannt(4, 14)));  // a card of another list
        // the last card of the set, among many of another list
        std::vector<std::string> fremde;
        for (int i = 0; i < 3000; ++i)
            fremde.push_back("fremd" + std::to_string(i));
        std::vector<std::pair<std::string_view, Stand>> viele;
        for (const std::string& f : fremde)
            viele.emplace_back(f, bekannt(2, 1));
        const std::string letzte = "Wort" + std::to_string(karten - 1);
        viele.emplace_back(letzte, bekannt(4, 2));
        QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, viele));
    }
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    QCOMPARE(lernstand.Geoeffnet(), Zustand::Bereit);
    std::vector<Stand> erwartet(std::size_t(karten), Neu(kHeute));
    erwartet[1] = bekannt(3, 7);
    erwartet[2] = bekannt(1, 0);
    erwartet[std::size_t(karten) - 1] = bekannt(4, 2);
    QCOMPARE(text(laden(lernstand, Richtung::Hin, set)), text(erwartet));
    std::vector<Stand> umgekehrt(std::size_t(karten), Neu(kHeute));
    umgekehrt[3] = bekannt(5, 30);
    QCOMPARE(text(laden(lernstand, Richtung::Umgekehrt, set)), text(umgekehrt));
    // both directions from one pass, read-only too
    Lernstand lesen(datei(), Modus::NurLesen);
    QCOMPARE(lesen.Geoeffnet(), Zustand::Bereit);
    QVERIFY(!lesen.Speichern(Richtung::Hin, "Wort1", bekannt(5, 30)));
    const auto [hin, zurueck] = lesen.LadenBeide(Kartensatz(set), Kartensatz(set), kHeute);
    QCOMPARE(text(hin), text(erwartet));
    QCOMPARE(text(zurueck), text(umgekehrt));
    QCOMPARE(boxes.shown.size(), 0);

    // the journal that makes every answer outlive the process, and the schema's version
    QVariant wert;
    QVERIFY(sql(datei(), {QStringLiteral("PRAGMA journal_mode")}, &wert));
    QCOMPARE(wert.toString(), QStringLiteral("wal"));
    QVERIFY(sql(datei(), {QStringLiteral("PRAGMA user_version")}, &wert));
    QCOMPARE(wert.toInt(), HoechsteVersion());
}

// Questions are compared as bytes: case, code page bytes, NUL and the empty text.
void tst_uLernstand::questionsAreBytes()
{
    ScriptedMessageBoxes boxes;
    const TStrArray2D set{{"Haus"},
                          {"haus"},
                          {"Stra\xdf"
                           "e"},
                          {std::string("a\0b", 3)},
                          {""},
                          {"a"}};
    {
        Lernstand lernstand(datei());
        QVERIFY(lernstand.Speichern(Richtung::Hin, "haus", bekannt(2, 3)));
        QVERIFY(lernstand.Speichern(Richtung::Hin,
                                    "Stra\xdf"
                                    "e",
                                    bekannt(3, 7)));
        QVERIFY(lernstand.Speichern(Richtung::Hin, std::string_view("a\0b", 3), bekannt(4, 14)));
        QVERIFY(lernstand.Speichern(Richtung::Hin, "", bekannt(5, 30)));
    }
    Lernstand lernstand(datei());
    QCOMPARE(text(laden(lernstand, Richtung::Hin, set)),
             text({Neu(kHeute), bekannt(2, 3), bekannt(3, 7), bekannt(4, 14), bekannt(5, 30), Neu(kHeute)}));
    QCOMPARE(boxes.shown.size(), 0);
}

// A child process answers k cards of a sitting and is killed with SIGKILL:
// every one of the k answers is kept, nothing else.
void tst_uLernstand::answerSurvivesKill()
{
    constexpr int kKarten = 50;
    constexpr int kBeantwortet = 17;
    const TStrArray2D set = woerter(kKarten);
    {
        Lernstand lernstand(datei());
        QVERIFY(lernstand.Bewahrt());
    }
    QVERIFY2(
        imKindGetoetet([&] {
            // never closed: the process dies with the database open
            auto* lernstand = new Lernstand(datei());
            const Kartensatz karten(set);
            std::mt19937 random(5);
            Reihe sitzung(lernstand->Laden(Richtung::Hin, karten, kHeute), kHeute, random);
            for (int i = 0; i < kBeantwortet; ++i) {
                const std::size_t karte = sitzung.Karte();
                const Stand stand = sitzung.Antworten(true, kHeute);
                const Antwort antwort{kZeit + i, Richtung::Hin, Note::Good, std::nullopt, int(stand.faellig - kHeute)};
                if (!lernstand->Speichern(karten.Frage(karte), stand, antwort))
                    return false;
            }
            return true;
        }),
        "the child did not answer and die as planned");

    ScriptedMessageBoxes boxes;
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    const Statistik s = Zaehlen(lernstand, Richtung::Hin, set, kHeute);
    QCOMPARE(s.karten, std::size_t(kKarten));
    QCOMPARE(s.neu, std::size_t(kKarten - kBeantwortet));
    QCOMPARE(s.FaelligHeute(), std::size_t(kKarten - kBeantwortet));
    QCOMPARE(s.proFach[1], std::size_t(kBeantwortet));  // Fach 2, due in 3 days
    QCOMPARE(s.faelligAm[3], std::size_t(kBeantwortet));
    // and exactly one history row for each answer
    QCOMPARE(lernstand.Verlauf(0).size(), std::size_t(kBeantwortet));
    QCOMPARE(lernstand.NeuSeit(Richtung::Hin, kZeit), std::size_t(kBeantwortet));
    QCOMPARE(boxes.shown.size(), 0);
}

// Every answer is a row of the history, oldest first, with its grade and how
// its card was asked; the cards answered for the first time since a moment
// are counted per direction.
void tst_uLernstand::historyKeepsEveryAnswer()
{
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    const std::vector<std::pair<const char*, Antwort>> antworten{
        {"Wort1", {kZeit - 86400, Richtung::Hin, Note::Good, std::nullopt, 2}},  // yesterday's new card
        {"Wort2", {kZeit, Richtung::Hin, Note::Again, std::nullopt, 0, 0, Abfrage::Schreiben}},
        // the same card again, no longer new
        {"Wort2", {kZeit + 5, Richtung::Hin, Note::Hard, 0, 1, 0, Abfrage::Schreiben}},
        {"Wort1", {kZeit + 9, Richtung::Hin, Note::Easy, 2, 11, 0, Abfrage::Auswaehlen}},
        {"Wort3", {kZeit + 20, Richtung::Umgekehrt, Note::Good, std::nullopt, 2, 0, Abfrage::Auswaehlen}},
    };
    for (const auto& [frage, antwort] : antworten)
        QVERIFY(lernstand.Speichern(frage, bekannt(2, antwort.nachher), antwort));
    std::vector<Antwort> erwartet;
    for (const auto& [frage, antwort] : antworten) {
        erwartet.push_back(antwort);
        erwartet.back().karte = KartenSchluessel(frage);
    }
    QVERIFY(lernstand.Verlauf(0) == erwartet);
    QVERIFY(lernstand.Verlauf(kZeit) == std::vector<Antwort>(erwartet.begin() + 1, erwartet.end()));
    QCOMPARE(lernstand.NeuSeit(Richtung::Hin, kZeit), std::size_t(1));
    QCOMPARE(lernstand.NeuSeit(Richtung::Hin, 0), std::size_t(2));
    QCOMPARE(lernstand.NeuSeit(Richtung::Umgekehrt, kZeit), std::size_t(1));
    QCOMPARE(lernstand.NeuSeit(Richtung::Umgekehrt, kZeit + 21), std::size_t(0));
    // each answer's card kept with it
    QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(3))), text({Neu(kHeute), bekannt(2, 11), bekannt(2, 1)}));
    // the look back counts every grade but Again as known (Hard and Easy on the day of kZeit)
    const qint64 tag = QDateTime::fromSecsSinceEpoch(kZeit).date().toJulianDay();
    const Rueckblick rueckblick = Zurueckblicken(lernstand, Richtung::Hin, Kartensatz(woerter(3)), tag);
    QCOMPARE(rueckblick.gewusst.back(), std::size_t(2));
    QCOMPARE(rueckblick.nichtGewusst.back(), std::size_t(1));
    // a store that keeps nothing has no history
    Lernstand lesen(datei(), Modus::NurLesen);
    QCOMPARE(lesen.Verlauf(0).size(), antworten.size());
    QVERIFY(!lesen.Speichern("Wort1", bekannt(2, 3), antworten[0].second));
}

// An answer taken back leaves the store as it was before it, card and
// history alike; one judged anew takes its row's place.
void tst_uLernstand::answerTakenBackLeavesNoTrace()
{
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    const std::pair<std::string_view, Stand> alt{"Wort2", bekannt(3, 0)};
    QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, std::span(&alt, 1)));
    const Antwort erste{kZeit, Richtung::Hin, Note::Good, std::nullopt, 3, 0, Abfrage::Schreiben};
    qint64 nummer1 = 0, nummer2 = 0;
    QVERIFY(lernstand.Speichern("Wort1", bekannt(2, 3), erste, &nummer1));
    const QByteArray vorher = text(laden(lernstand, Richtung::Hin, woerter(3)));
    const Antwort zweite{kZeit + 5, Richtung::Hin, Note::Again, 7, 0, 0, Abfrage::Schreiben};
    QVERIFY(lernstand.Speichern("Wort2", bekannt(1, 0), zweite, &nummer2));
    QVERIFY(nummer2 > nummer1);
    // judged anew: the same row's place, the grade and Stand of the new judgement
    Antwort umgewertet = zweite;
    umgewertet.note = Note::Good;
    umgewertet.nachher = 9;
    qint64 nummer3 = 0;
    QVERIFY(lernstand.Speichern("Wort2", bekannt(3, 9), umgewertet, &nummer3, nummer2));
    QCOMPARE(lernstand.Verlauf(0).size(), std::size_t(2));
    QCOMPARE(lernstand.Verlauf(0).back().note, Note::Good);
    QVariant wert;
    QVERIFY(
        sql(datei(), {QStringLiteral("SELECT note * 10 + abfrage FROM verlauf WHERE rowid = %1").arg(nummer3)}, &wert));
    QCOMPARE(wert.toInt(), int(Note::Good) * 10 + int(Abfrage::Schreiben));
    // taken back: the card known before has its Stand again, and the row is gone
    QVERIFY(lernstand.Zuruecknehmen(Richtung::Hin, "Wort2", alt.second, nummer3));
    QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(3))), vorher);
    QCOMPARE(lernstand.Verlauf(0).size(), std::size_t(1));
    // a new card is no longer kept at all
    QVERIFY(lernstand.Zuruecknehmen(Richtung::Hin, "Wort1", Neu(kHeute), nummer1));
    QVERIFY(lernstand.Verlauf(0).empty());
    QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(3))), text({Neu(kHeute), Neu(kHeute), alt.second}));
    QVERIFY(sql(datei(), {QStringLiteral("SELECT count(*) FROM karte")}, &wert));
    QCOMPARE(wert.toInt(), 1);
}

namespace {

// A card answered before, set aside.
Stand beiseite(Stand stand)
{
    stand.zurueckgestellt = true;
    return stand;
}

// The rows of the card table.
int kartenZeilen(const QString& datei)
{
    QVariant wert;
    return sql(datei, {QStringLiteral("SELECT count(*) FROM karte")}, &wert) ? wert.toInt() : -1;
}

}  // namespace

void tst_uLernstand::actionChangesTheCard_data()
{
    QTest::addColumn<Eingriff>("eingriff");
    QTest::addColumn<bool>("gespeichert");  // vorher is kept (else the card is not kept at all)
    QTest::addColumn<Stand>("vorher");
    QTest::addColumn<Stand>("nachher");
    QTest::addColumn<bool>("behalten");     // the card has a row afterwards
    QTest::addColumn<bool>("eingetragen");  // the action has a history row
    const Stand neu = Neu(kHeute);
    QTest::newRow("set aside: a card answered before")
        << Eingriff::Zurueckstellen << true << bekannt(3, 0) << beiseite(bekannt(3, 0)) << true << true;
    QTest::newRow("set aside: a new card is kept, marked new")
        << Eingriff::Zurueckstellen << false << neu << beiseite(neu) << true << true;
    QTest::newRow("set aside: set aside already")
        << Eingriff::Zurueckstellen << true << beiseite(bekannt(2, 4)) << beiseite(bekannt(2, 4)) << true << false;
    QTest::newRow("brought back: overdue, as it was")
        << Eingriff::Zurueckholen << true << beiseite(bekannt(2, -3)) << bekannt(2, -3) << true << true;
    QTest::newRow("brought back: a new card is no longer kept")
        << Eingriff::Zurueckholen << true << beiseite(neu) << neu << false << true;
    QTest::newRow("brought back: never set aside")
        << Eingriff::Zurueckholen << true << bekannt(4, 9) << bekannt(4, 9) << true << false;
    QTest::newRow("learnt anew: no longer kept")
        << Eingriff::NeuLernen << true << bekannt(5, 20) << neu << false << true;
    QTest::newRow("learnt anew: set aside, it stays so, marked new")
        << Eingriff::NeuLernen << true << beiseite(bekannt(5, 20)) << beiseite(neu) << true << true;
    QTest::newRow("learnt anew: a new card") << Eingriff::NeuLernen << false << neu << neu << false << false;
    QTest::newRow("due today: a card answered before")
        << Eingriff::HeuteFaellig << true << bekannt(3, 5) << bekannt(3, 0) << true << true;
    QTest::newRow("due today: set aside, it stays so")
        << Eingriff::HeuteFaellig << true << beiseite(bekannt(3, 5)) << beiseite(bekannt(3, 0)) << true << true;
    QTest::newRow("due today: due today already")
        << Eingriff::HeuteFaellig << true << bekannt(3, 0) << bekannt(3, 0) << true << false;
    QTest::newRow("due today: a new card comes under the day's limit")
        << Eingriff::HeuteFaellig << false << neu << neu << false << false;
}

// An action gives the card its new Stand, which every way of reading finds
// (card by card, one pass, a sitting's start), a history row when it changed
// it, and a sitting asks the card just when it is due and not set aside.
void tst_uLernstand::actionChangesTheCard()
{
    QFETCH(Eingriff, eingriff);
    QFETCH(bool, gespeichert);
    QFETCH(Stand, vorher);
    QFETCH(Stand, nachher);
    QFETCH(bool, behalten);
    QFETCH(bool, eingetragen);
    ScriptedMessageBoxes boxes;
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    if (gespeichert)
        QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort1", vorher));
    // the same word the other way round is not touched
    QVERIFY(lernstand.Speichern(Richtung::Umgekehrt, "Wort1", bekannt(2, 0)));
    const std::string_view frage = "Wort1";
    const auto staende = lernstand.Eingreifen(eingriff, Richtung::Hin, {&frage, 1}, kHeute, kZeit);
    QVERIFY(staende);
    QCOMPARE(text(*staende), text(std::vector<Stand>{nachher}));

    const TStrArray2D set = woerter(2);
    Lernstand lesen(datei(), Modus::NurLesen);
    for (Lernstand* l : {&lernstand, &lesen}) {
        const std::vector<Stand> geladen = laden(*l, Richtung::Hin, set);
        QVERIFY2(geladen[1] == nachher, text(geladen).constData());
        QVERIFY(l->LadenBeide(Kartensatz(set), Kartensatz(set), kHeute).first[1] == nachher);
        QVERIFY(laden(*l, Richtung::Umgekehrt, set)[1] == bekannt(2, 0));
    }
    const Gefragt gefragt = lernstand.LadenGefragt(Richtung::Hin, Kartensatz(set), kHeute, 5);
    const bool gefragtErwartet = IstFaellig(nachher, kHeute);
    QCOMPARE(std::count(gefragt.karten.begin(), gefragt.karten.end(), 1u), gefragtErwartet ? 1 : 0);
    if (gefragtErwartet)
        QVERIFY(gefragt.staende.back() == nachher);
    QCOMPARE(kartenZeilen(datei()), behalten ? 2 : 1);

    std::vector<Ereignis> erwartet;
    if (eingetragen) {
        Ereignis ereignis{Antwort{}, eingriff};
        ereignis.antwort.zeit = kZeit;
        erwartet.push_back(ereignis);
    }
    QVERIFY(lernstand.KartenVerlauf(Richtung::Hin, "Wort1") == erwartet);
    QVERIFY(lernstand.KartenVerlauf(Richtung::Umgekehrt, "Wort1").empty());
    QCOMPARE(boxes.shown.size(), 0);
}

// Cards set aside, one answered before and one new, in one action: no
// sitting asks them and no count counts them; brought back, they are asked
// and counted as before. A store that keeps nothing changes nothing.
void tst_uLernstand::setAsideIsNeitherAskedNorCounted()
{
    ScriptedMessageBoxes boxes;
    const TStrArray2D set = woerter(4);
    const Kartensatz karten(set);
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort0", bekannt(2, -1)));
    QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort1", bekannt(3, 0)));
    const auto gefragt = [&] { return lernstand.LadenGefragt(Richtung::Hin, karten, kHeute, 10).karten; };
    const auto zaehlen = [&] {
        Lernstand lesen(datei(), Modus::NurLesen);
        const Statistik s = Zaehlen(lesen, Richtung::Hin, set, kHeute);
        return std::vector<std::size_t>{s.karten, s.neu, s.FaelligHeute()};
    };
    const std::vector<std::uint32_t> alleGefragt = gefragt();
    QCOMPARE(alleGefragt, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    QCOMPARE(zaehlen(), (std::vector<std::size_t>{4, 2, 4}));

    const std::array<std::string_view, 2> fragen{"Wort1", "Wort3"};
    const auto beiseite = lernstand.Eingreifen(Eingriff::Zurueckstellen, Richtung::Hin, fragen, kHeute, kZeit);
    QVERIFY(beiseite);
    QCOMPARE(beiseite->size(), std::size_t(2));
    QCOMPARE(gefragt(), (std::vector<std::uint32_t>{0, 2}));
    QCOMPARE(zaehlen(), (std::vector<std::size_t>{2, 1, 2}));
    // a sitting's store opened anew reads them in the background just as well
    {
        const auto sitzung = Lernstand::FuerSitzung(datei(), Richtung::Hin, kHeute);
        QCOMPARE(sitzung->LadenGefragt(Richtung::Hin, karten, kHeute, 10).karten, (std::vector<std::uint32_t>{0, 2}));
    }

    QVERIFY(lernstand.Eingreifen(Eingriff::Zurueckholen, Richtung::Hin, fragen, kHeute, kZeit + 60));
    QCOMPARE(gefragt(), alleGefragt);
    QCOMPARE(zaehlen(), (std::vector<std::size_t>{4, 2, 4}));
    QCOMPARE(kartenZeilen(datei()), 2);

    // counting keeps nothing
    Lernstand lesen(datei(), Modus::NurLesen);
    const QMap<QString, QByteArray> vorher = alles();
    QVERIFY(!lesen.Eingreifen(Eingriff::Zurueckstellen, Richtung::Hin, fragen, kHeute, kZeit));
    QCOMPARE(alles(), vorher);
    QCOMPARE(boxes.shown.size(), 0);
}

// Learnt anew, a card keeps its answers: its history shows them before the
// action, and the figures of the history still count them.
void tst_uLernstand::learningAnewKeepsTheAnswers()
{
    Lernstand lernstand(datei());
    const Antwort erste{kZeit, Richtung::Hin, Note::Again, std::nullopt, 0, 0, Abfrage::Schreiben};
    const Antwort zweite{kZeit + 30, Richtung::Hin, Note::Good, 0, 1};
    const Antwort andere{kZeit + 40, Richtung::Umgekehrt, Note::Good, std::nullopt, 3};
    QVERIFY(lernstand.Speichern("Wort1", bekannt(1, 0), erste));
    QVERIFY(lernstand.Speichern("Wort1", bekannt(2, 1), zweite));
    QVERIFY(lernstand.Speichern("Wort1", bekannt(2, 3), andere));
    QVERIFY(lernstand.Speichern("Wort0", bekannt(2, 3), erste));
    const std::string_view frage = "Wort1";
    QVERIFY(lernstand.Eingreifen(Eingriff::NeuLernen, Richtung::Hin, {&frage, 1}, kHeute, kZeit + 50));
    // the same second as the answer before it: the answer comes first
    QVERIFY(lernstand.Eingreifen(Eingriff::Zurueckstellen, Richtung::Hin, {&frage, 1}, kHeute, kZeit + 30));

    std::vector<Ereignis> erwartet{{erste, std::nullopt}, {zweite, std::nullopt}, {}, {}};
    for (std::size_t i = 0; i < 2; ++i)
        erwartet[i].antwort.karte = KartenSchluessel(frage);
    erwartet[2].eingriff = Eingriff::Zurueckstellen;
    erwartet[2].antwort.zeit = kZeit + 30;
    erwartet[3].eingriff = Eingriff::NeuLernen;
    erwartet[3].antwort.zeit = kZeit + 50;
    QVERIFY(lernstand.KartenVerlauf(Richtung::Hin, frage) == erwartet);
    QVERIFY(laden(lernstand, Richtung::Hin, woerter(2))[1] == beiseite(Neu(kHeute)));

    const std::atomic<bool> weiter{false};
    const auto kennzahlen = lernstand.KennzahlenLesen(weiter);
    QVERIFY(kennzahlen);
    const std::int64_t wort0 = KartenSchluessel("Wort0");
    const std::int64_t wort1 = KartenSchluessel("Wort1");
    std::vector<Kennzahlen> hin{{Richtung::Hin, wort0, 1, 1, kZeit}, {Richtung::Hin, wort1, 2, 1, kZeit + 30}};
    if (wort1 < wort0)
        std::swap(hin[0], hin[1]);
    hin.push_back({Richtung::Umgekehrt, wort1, 1, 0, kZeit + 40});
    QVERIFY(*kennzahlen == hin);
    // read on a thread of its own, as the card browser does
    QVERIFY(std::async(std::launch::async, [&] { return lernstand.KennzahlenLesen(weiter); }).get() == kennzahlen);
    // a store with no file yet knows no answers; one that cannot be read says so
    QVERIFY(Lernstand(dir_->filePath(QStringLiteral("keine.sqlite")), Modus::NurLesen).KennzahlenLesen(weiter)
            == std::vector<Kennzahlen>());
    QVERIFY(!Lernstand(QString()).KennzahlenLesen(weiter));
}

// The figures of a history of many cards in both directions, each card's
// answers far apart: every card once, with all its answers; asked to stop
// before it starts, the reading stops at once.
void tst_uLernstand::figuresOfTheHistoryCountEveryCard()
{
    constexpr int kZeilen = 20000;
    constexpr int kKarten = 3000;
    QVERIFY(Lernstand(datei()).Bewahrt());
    QVERIFY(sql(datei(), {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                         " INSERT INTO verlauf (zeit, richtung, karte, gewusst, nachher)"
                                         " SELECT %2 + i, i / %3 % 2, (i % %3) * 40503, i % 3 <> 0, 1 FROM n")
                              .arg(kZeilen - 1)
                              .arg(kZeit)
                              .arg(kKarten)}));
    std::map<std::pair<int, std::int64_t>, Kennzahlen> erwartet;
    for (int i = 0; i < kZeilen; ++i) {
        const auto richtung = Richtung((i / kKarten) % 2);
        Kennzahlen& k = erwartet[{int(richtung), std::int64_t(i % kKarten) * 40503}];
        k = {richtung, std::int64_t(i % kKarten) * 40503, k.antworten + 1, k.nichtGewusst + (i % 3 == 0 ? 1u : 0u),
             kZeit + i};
    }
    std::vector<Kennzahlen> alle;
    for (const auto& [schluessel, k] : erwartet)
        alle.push_back(k);
    Lernstand lernstand(datei(), Modus::NurLesen);
    std::atomic<bool> abbrechen{false};
    const auto kennzahlen = lernstand.KennzahlenLesen(abbrechen);
    QVERIFY(kennzahlen);
    QCOMPARE(kennzahlen->size(), alle.size());
    QVERIFY(*kennzahlen == alle);

    abbrechen = true;
    const auto teil = lernstand.KennzahlenLesen(abbrechen);
    QVERIFY(teil);
    QVERIFY(teil->empty());
}

// A child process sets cards aside and brings one back, and is killed with
// SIGKILL right after: both actions are kept.
void tst_uLernstand::actionsSurviveKill()
{
    {
        Lernstand lernstand(datei());
        QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort1", bekannt(3, 2)));
    }
    QVERIFY2(imKindGetoetet([&] {
                 auto* lernstand = new Lernstand(datei());  // never closed
                 const std::array<std::string_view, 2> fragen{"Wort1", "Wort2"};
                 return lernstand->Eingreifen(Eingriff::Zurueckstellen, Richtung::Hin, fragen, kHeute, kZeit)
                        && lernstand->Eingreifen(Eingriff::Zurueckholen, Richtung::Hin, {&fragen[1], 1}, kHeute,
                                                 kZeit + 1);
             }),
             "the child did not act and die as planned");

    Lernstand lernstand(datei());
    QCOMPARE(lernstand.Geoeffnet(), Zustand::Bereit);
    QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(3))),
             text({Neu(kHeute), beiseite(bekannt(3, 2)), Neu(kHeute)}));
    QCOMPARE(lernstand.KartenVerlauf(Richtung::Hin, "Wort2").size(), std::size_t(2));
    QCOMPARE(lernstand.KartenVerlauf(Richtung::Hin, "Wort1").size(), std::size_t(1));
    QCOMPARE(kartenZeilen(datei()), 1);
}

void tst_uLernstand::damagedFileIsKeptAside_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("not a database") << QStringLiteral("garbage");
    QTest::newRow("truncated database") << QStringLiteral("truncated");
    QTest::newRow("database of something else") << QStringLiteral("foreign");
    QTest::newRow("our version without our table") << QStringLiteral("version only");
}

// The damaged file stays as it was under a name that keeps it, the user is
// told in German, and a new database works in its place.
void tst_uLernstand::damagedFileIsKeptAside()
{
    QFETCH(QString, art);
    QVERIFY(QDir().mkpath(QFileInfo(datei()).absolutePath()));
    if (art == QLatin1String("garbage")) {
        QVERIFY(schreiben(datei(), QByteArray("Das ist keine Datenbank, nur Text.\r\n").repeated(200)));
    } else if (art == QLatin1String("truncated")) {
        {
            Lernstand lernstand(datei());
            const TStrArray2D set = woerter(5000);
            std::vector<std::pair<std::string_view, Stand>> karten;
            for (const TStrArray& row : set)
                karten.emplace_back(row[0], bekannt(2, 3));
            QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, karten));
        }
        QVERIFY(!QFileInfo::exists(datei() + QStringLiteral("-wal")));
        const QByteArray ganz = inhalt(datei());
        QVERIFY(ganz.size() > 16 * 4096);
        QVERIFY(schreiben(datei(), ganz.left(ganz.size() / 2)));
    } else if (art == QLatin1String("foreign")) {
        QVERIFY(sql(datei(), {QStringLiteral("CREATE TABLE notizen (text)"),
                              QStringLiteral("INSERT INTO notizen VALUES ('wichtig')")}));
    } else {
        QVERIFY(sql(datei(), {QStringLiteral("CREATE TABLE karte (x)"), QStringLiteral("PRAGMA user_version = 1")}));
    }
    const QByteArray vorher = inhalt(datei());

    ScriptedMessageBoxes boxes;
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    QCOMPARE(lernstand.Geoeffnet(), Zustand::Beiseitegelegt);
    QCOMPARE(boxes.shown.size(), 0);  // the store tells nobody; its caller does

    QVERIFY(QRegularExpression(QStringLiteral("^\\Q%1\\E\\.beschaedigt-\\d{8}-\\d{6}$").arg(datei()))
                .match(lernstand.Aufbewahrt())
                .hasMatch());
    QCOMPARE(inhalt(lernstand.Aufbewahrt()), vorher);

    QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort1", bekannt(2, 3)));
    QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(2))), text({Neu(kHeute), bekannt(2, 3)}));
    QCOMPARE(boxes.shown.size(), 0);
}

// Opened for a pass over every card, the store checks nothing first: the
// pass meets a damaged page of the cards, and the file is kept aside as at
// an opening; every card reads as new.
void tst_uLernstand::damageMetByThePassOverEveryCard()
{
    const TStrArray2D set = woerter(5000);
    {
        Lernstand lernstand(datei());
        std::vector<std::pair<std::string_view, Stand>> karten;
        for (const TStrArray& row : set)
            karten.emplace_back(row[0], bekannt(2, 3));
        QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, karten));
    }
    seiteBeschaedigen("karte");
    const QByteArray beschaedigt = inhalt(datei());
    const std::unique_ptr<Lernstand> lernstand = Lernstand::FuerAlleKarten(datei());
    QCOMPARE(lernstand->Geoeffnet(), Zustand::Bereit);  // nothing read yet
    const Kartensatz karten(set);
    const auto [hin, umgekehrt] = lernstand->LadenBeide(karten, karten, kHeute);
    QCOMPARE(lernstand->Geoeffnet(), Zustand::Beiseitegelegt);
    QCOMPARE(inhalt(lernstand->Aufbewahrt()), beschaedigt);
    QVERIFY(std::all_of(hin.begin(), hin.end(), [](const Stand& s) { return s.neu; }));
    QVERIFY(lernstand->Speichern(Richtung::Hin, "Wort1", bekannt(2, 3)));
}

// The name a damaged file is kept under tells when by the program's clock,
// and a second damaged file of the same second does not take the first one's.
void tst_uLernstand::keptAsideNameComesFromTheClock()
{
    FixedClock uhr(0);
    uhr.SetNow(QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9)));
    QVERIFY(QDir().mkpath(QFileInfo(datei()).absolutePath()));
    const QString stamm = datei() + QStringLiteral(".beschaedigt-20240229-070509");
    for (const QString& erwartet : {stamm, stamm + QStringLiteral("-2")}) {
        QVERIFY(schreiben(datei(), QByteArray("keine Datenbank\n").repeated(300)));
        Lernstand lernstand(datei());
        QCOMPARE(lernstand.Geoeffnet(), Zustand::Beiseitegelegt);
        QCOMPARE(lernstand.Aufbewahrt(), erwartet);
        QVERIFY(QFileInfo::exists(erwartet));
    }
}

// A database a newer program wrote is not ours to change: it stays as it is,
// and nothing is kept.
void tst_uLernstand::newerDatabaseIsLeftAlone()
{
    QVERIFY(QDir().mkpath(QFileInfo(datei()).absolutePath()));
    QVERIFY(sql(datei(), {QStringLiteral("CREATE TABLE karte (x)"),
                          QStringLiteral("PRAGMA user_version = %1").arg(HoechsteVersion() + 1)}));
    const QByteArray vorher = inhalt(datei());

    ScriptedMessageBoxes boxes;
    Lernstand lernstand(datei());
    QVERIFY(!lernstand.Bewahrt());
    QCOMPARE(lernstand.Geoeffnet(), Zustand::Neuer);
    QCOMPARE(boxes.shown.size(), 0);
    QVERIFY(!lernstand.Speichern(Richtung::Hin, "Wort1", bekannt(2, 3)));
    QCOMPARE(inhalt(datei()), vorher);
    QCOMPARE(QDir(QFileInfo(datei()).absolutePath()).entryList(QDir::Files), QStringList{"lernstand.sqlite"});
}

// The data folder cannot be created (a file stands where a folder should be;
// the tests run as root, whom permission bits do not stop): the user is told,
// and the sitting goes on with every card new and nothing kept.
void tst_uLernstand::unwritableFolderKeepsNothing()
{
    QVERIFY(schreiben(dir_->filePath(QStringLiteral("daten")), "eine Datei"));
    ScriptedMessageBoxes boxes;
    Lernstand lernstand(datei());
    QVERIFY(!lernstand.Bewahrt());
    QCOMPARE(lernstand.Geoeffnet(), Zustand::Unbrauchbar);
    QCOMPARE(lernstand.Grund(), Ursache::OrdnerNichtAnlegbar);

    QVERIFY(!lernstand.Speichern(Richtung::Hin, "Wort0", bekannt(2, 3)));
    QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(2))), text({Neu(kHeute), Neu(kHeute)}));
    QCOMPARE(lernstand.Grund(), Ursache::OrdnerNichtAnlegbar);
    QCOMPARE(boxes.shown.size(), 0);
    QCOMPARE(inhalt(dir_->filePath(QStringLiteral("daten"))), QByteArray("eine Datei"));
}

void tst_uLernstand::readOnlyChangesNothing_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<Zustand>("zustand");
    QTest::addColumn<Ursache>("ursache");
    QTest::addColumn<int>("gelesen");  // the Fach read for "Wort1"; 0: every card new
    QTest::newRow("no database yet") << "fehlt" << Zustand::Neu << Ursache::Keine << 0;
    QTest::newRow("a closed database") << "geschlossen" << Zustand::Bereit << Ursache::Keine << 3;
    QTest::newRow("a database a sitting holds open") << "offen" << Zustand::Bereit << Ursache::Keine << 3;
    QTest::newRow("an empty file") << "leer" << Zustand::Neu << Ursache::Keine << 0;
    QTest::newRow("a folder in its place") << "ordner" << Zustand::Unbrauchbar << Ursache::KeineDatei << 0;
    QTest::newRow("not a database") << "kaputt" << Zustand::Unbrauchbar << Ursache::Beschaedigt << 0;
    QTest::newRow("a newer schema") << "neuer" << Zustand::Neuer << Ursache::Keine << 0;
}

// Opened for counting, the store creates, renames and changes no file or
// folder, whatever it finds; it says what it found.
void tst_uLernstand::readOnlyChangesNothing()
{
    QFETCH(QString, art);
    QFETCH(Zustand, zustand);
    QFETCH(Ursache, ursache);
    QFETCH(int, gelesen);
    ScriptedMessageBoxes boxes;
    std::unique_ptr<Lernstand> sitzung;
    if (art == QLatin1String("geschlossen") || art == QLatin1String("offen")) {
        sitzung = std::make_unique<Lernstand>(datei());
        QVERIFY(sitzung->Speichern(Richtung::Hin, "Wort1", bekannt(3, 7)));
        if (art == QLatin1String("geschlossen"))
            sitzung.reset();
    } else if (art != QLatin1String("fehlt")) {
        QVERIFY(QDir().mkpath(QFileInfo(datei()).absolutePath()));
        if (art == QLatin1String("leer"))
            QVERIFY(schreiben(datei(), QByteArray()));
        else if (art == QLatin1String("ordner"))
            QVERIFY(QDir().mkpath(datei()));
        else if (art == QLatin1String("kaputt"))
            QVERIFY(schreiben(datei(), QByteArray("kein SQLite ").repeated(400)));
        else
            QVERIFY(sql(datei(), {QStringLiteral("CREATE TABLE karte (x)"),
                                  QStringLiteral("PRAGMA user_version = %1").arg(HoechsteVersion() + 1)}));
    }
    const QMap<QString, QByteArray> vorher = alles();

    {
        Lernstand lernstand(datei(), Modus::NurLesen);
        QCOMPARE(lernstand.Geoeffnet(), zustand);
        QCOMPARE(lernstand.Grund(), ursache);
        QVERIFY(!lernstand.Bewahrt());
        QVERIFY(!lernstand.Speichern(Richtung::Hin, "Wort0", bekannt(2, 3)));
        const Stand wort1 = gelesen ? bekannt(gelesen, 7) : Neu(kHeute);
        QCOMPARE(text(laden(lernstand, Richtung::Hin, woerter(2))), text({Neu(kHeute), wort1}));
        // the one pass, for sets too large to look up card by card
        const auto [hin, zurueck] = lernstand.LadenBeide(Kartensatz(woerter(3000)), Kartensatz(woerter(1)), kHeute);
        QCOMPARE(text({hin[0], hin[1]}), text({Neu(kHeute), wort1}));
        QCOMPARE(text(zurueck), text(std::vector<Stand>{Neu(kHeute)}));
        QCOMPARE(alles(), vorher);
    }
    QCOMPARE(alles(), vorher);
    QCOMPARE(boxes.shown.size(), 0);
}

// A database of every version older than this program's is brought up to the
// newest at a writing opening, its cards kept, and read through an upgraded
// copy at a reading one. Each older version has a fixture in
// tests/data/lernstand/: "version-N.sql", statements that make a database of
// version N, one a line; one that keeps cards keeps "Wort1" in Fach 3 in both
// directions. A database of version 0 is empty.
void tst_uLernstand::upgradesFromEveryOlderVersion()
{
    ScriptedMessageBoxes boxes;
    for (int version = NiedrigsteVersion(); version < HoechsteVersion(); ++version) {
        const QString name = QStringLiteral("version-%1.sql").arg(version);
        const QString fixture = QStringLiteral(LUMERIX_TEST_DATA "/lernstand/") + name;
        QVERIFY2(QFileInfo::exists(fixture), qPrintable(QStringLiteral("no fixture %1").arg(name)));
        QStringList anweisungen;
        for (const QString& zeile : QString::fromUtf8(inhalt(fixture)).split(QLatin1Char('\n')))
            if (!zeile.trimmed().isEmpty() && !zeile.startsWith(QLatin1String("--")))
                anweisungen << zeile;
        const QString alt = dir_->filePath(QStringLiteral("alt-%1.sqlite").arg(version));
        QVERIFY(schreiben(alt, QByteArray()));
        QVERIFY(sql(alt, anweisungen));
        // a history row of "Bär" under the hash of its Windows-1252 key follows the key
        const bool mitVerlauf = anweisungen.join(QLatin1Char('\n')).contains(QLatin1String("CREATE TABLE verlauf"));
        if (mitVerlauf && version < kUtf8Schluessel)
            QVERIFY(sql(alt, {QStringLiteral("INSERT INTO verlauf VALUES (1765000001, 0, %1, 1, 7, 14)")
                                  .arg(KartenSchluessel("B\xE4r"))}));
        QVariant wert;
        QVERIFY(sql(alt, {QStringLiteral("PRAGMA user_version")}, &wert));
        QCOMPARE(wert.toInt(), version);
        // the cards the fixture keeps ("Wort1" in Fach 3 when it keeps any) are there afterwards
        QVERIFY(sql(alt, {QStringLiteral("SELECT count(*) FROM sqlite_schema")}, &wert));
        const bool mitKarten = wert.toInt() > 0;
        const int karten = mitKarten ? kartenZeilen(alt) : 0;
        QVariant antworten = 0;
        if (mitVerlauf)
            QVERIFY(sql(alt, {QStringLiteral("SELECT count(*) FROM verlauf")}, &antworten));
        {
            // a reading opening counts from an upgraded copy and leaves the file as it is
            const QByteArray vorher = inhalt(alt);
            Lernstand lesen(alt, Modus::NurLesen);
            QCOMPARE(lesen.Geoeffnet(), version == 0 ? Zustand::Neu : Zustand::Bereit);
            const auto [hin, zurueck] = lesen.LadenBeide(Kartensatz(woerter(3000)), Kartensatz(woerter(2)), kHeute);
            QCOMPARE(hin[1].fach, mitKarten ? 3 : 1);
            QCOMPARE(zurueck[1].fach, mitKarten ? 3 : 1);
            QCOMPARE(laden(lesen, Richtung::Hin, woerter(2))[1].fach, mitKarten ? 3 : 1);
            QCOMPARE(inhalt(alt), vorher);
            QVERIFY(!QFileInfo::exists(alt + QStringLiteral("-wal")));
        }
        Lernstand lernstand(alt);
        QVERIFY2(lernstand.Bewahrt(), qPrintable(name));
        if (version > 0 && version < kUtf8Schluessel) {
            // keys of Windows-1252 bytes are found by their UTF-8 text: "Bär"
            // and "ä", and "Ã¤" (whose bytes are the UTF-8 of "ä") as a word
            // of its own; a byte the code page leaves unassigned too
            const TStrArray2D hin = {{"B\xC3\xA4r", "bear"}, {"\xC3\xA4", "a"}, {"\xC3\x83\xC2\xA4", "b"}};
            const std::vector<Stand> staende = laden(lernstand, Richtung::Hin, hin);
            QCOMPARE(staende[0].fach, 4);
            QCOMPARE(staende[1].fach, 2);
            QCOMPARE(staende[2].fach, 5);
            QCOMPARE(staende[0].faellig, kHeute);
            QVERIFY(!staende[0].neu);
            QCOMPARE(laden(lernstand, Richtung::Umgekehrt, {{"\xC2\x8D", "x"}})[0].fach, 4);
            if (mitVerlauf) {
                QVERIFY(sql(alt, {QStringLiteral("SELECT karte FROM verlauf WHERE zeit = 1765000001")}, &wert));
                QCOMPARE(wert.toLongLong(), qint64(KartenSchluessel("B\xC3\xA4r")));
            }
        }
        QCOMPARE(lernstand.Geoeffnet(), Zustand::Bereit);
        // every card and every answer is kept, none of the cards set aside
        QCOMPARE(lernstand.Verlauf(0).size(), std::size_t(antworten.toInt()));
        if (mitKarten) {
            QCOMPARE(kartenZeilen(alt), karten);
            QVariant beiseite;
            QVERIFY(sql(alt, {QStringLiteral("SELECT count(*) FROM karte WHERE zurueckgestellt OR neu")}, &beiseite));
            QCOMPARE(beiseite.toInt(), 0);
        }
        if (mitVerlauf && version < kMitNote) {
            // rows kept before grades were: revealed, Good or Again as gewusst says
            QStringList gewusst;
            for (const Antwort& antwort : lernstand.Verlauf(0)) {
                QCOMPARE(antwort.abfrage, Abfrage::Aufdecken);
                QVERIFY(antwort.note == Note::Good || antwort.note == Note::Again);
                gewusst << QString::number(int(antwort.Gewusst()));
            }
            QVERIFY(sql(alt, {QStringLiteral("SELECT group_concat(gewusst) FROM verlauf")}, &wert));
            QCOMPARE(gewusst.join(QLatin1Char(',')), wert.toString());
        }
        if (mitKarten) {
            // a sitting finds the kept card by the Kennung the upgrade gave it, the other one as new
            const Gefragt gefragt = lernstand.LadenGefragt(Richtung::Hin, Kartensatz(woerter(2)), kHeute, 5);
            QCOMPARE(gefragt.karten, (std::vector<std::uint32_t>{0, 1}));
            QVERIFY(gefragt.staende[0].neu);
            QCOMPARE(gefragt.staende[1].fach, 3);
            QVERIFY(!gefragt.staende[1].neu);
        }
        QVERIFY(lernstand.Speichern(Richtung::Umgekehrt, "Wort0", bekannt(2, 3)));
        QCOMPARE(text(laden(lernstand, Richtung::Umgekehrt, woerter(1))), text(std::vector<Stand>{bekannt(2, 3)}));
        if (mitKarten)
            QCOMPARE(laden(lernstand, Richtung::Hin, woerter(2))[1].fach, 3);
        QVERIFY(sql(alt, {QStringLiteral("PRAGMA user_version")}, &wert));
        QCOMPARE(wert.toInt(), HoechsteVersion());
    }
    QCOMPARE(boxes.shown.size(), 0);
}

void tst_uLernstand::upgradeKeepsDueDaysAndStartsTheMemory_data()
{
    QTest::addColumn<int>("fach");
    QTest::addColumn<int>("inTagen");
    QTest::addColumn<int>("intervall");
    QTest::newRow("Fach 1, due today: not known last time") << 1 << 0 << 0;
    QTest::newRow("Fach 2, overdue") << 2 << -4 << 3;
    QTest::newRow("Fach 3") << 3 << 5 << 7;
    QTest::newRow("Fach 4") << 4 << 14 << 14;
    QTest::newRow("Fach 5") << 5 << 29 << 30;
}

// A card kept by the Fächer alone keeps its Fach and due day; its memory
// starts from its Fach's interval, its last answer that interval before. A
// card of Fach 1 was not known on its due day: it has the memory a lapse
// leaves, less than a day's stability and harder than a card first known,
// and known the day after it comes again within days, as after a lapse in
// the model, not after the 6 days of a card known for a day.
void tst_uLernstand::upgradeKeepsDueDaysAndStartsTheMemory()
{
    QFETCH(int, fach);
    QFETCH(int, inTagen);
    QFETCH(int, intervall);
    QVERIFY(QDir().mkpath(QFileInfo(datei()).absolutePath()));
    QVERIFY(sql(
        datei(),
        {QStringLiteral("CREATE TABLE karte ( richtung INTEGER NOT NULL, frage BLOB NOT NULL,"
                        " fach INTEGER NOT NULL, faellig INTEGER NOT NULL,"
                        " PRIMARY KEY (richtung, frage)) WITHOUT ROWID"),
         QStringLiteral("INSERT INTO karte VALUES (0, CAST('Wort1' AS BLOB), %1, %2)").arg(fach).arg(kHeute + inTagen),
         QStringLiteral("PRAGMA user_version = 1")}));
    Lernstand lernstand(datei());
    QVERIFY(lernstand.Bewahrt());
    const Stand stand = laden(lernstand, Richtung::Hin, woerter(2))[1];
    QCOMPARE(stand.fach, fach);
    QCOMPARE(stand.faellig, kHeute + inTagen);
    QVERIFY(!stand.neu);
    QCOMPARE(stand.letzterTag, kHeute + inTagen - intervall);
    if (intervall > 0) {
        QCOMPARE(stand.stabilitaet, uFSRS::StabilitaetFuerIntervall(intervall));
        QCOMPARE(stand.schwierigkeit, uFSRS::Anfang(uFSRS::Note::Good, 0).schwierigkeit);
    } else {
        QVERIFY(stand.stabilitaet < uFSRS::StabilitaetFuerIntervall(1));
        QVERIFY(stand.schwierigkeit > uFSRS::Anfang(uFSRS::Note::Good, 0).schwierigkeit);
        const Stand morgen = Fsrs().Planen(stand, true, kHeute + inTagen + 1, false);
        QVERIFY2(morgen.faellig - morgen.letzterTag >= 1 && morgen.faellig - morgen.letzterTag <= 5,
                 qPrintable(QString::number(morgen.faellig - morgen.letzterTag)));
    }

    // the memory an answer gives is kept whole
    const Stand danach = Fsrs().Planen(stand, true, kHeute + inTagen, false);
    QVERIFY(danach.stabilitaet > stand.stabilitaet);
    QVERIFY(lernstand.Speichern(Richtung::Hin, "Wort1", danach));
    QVERIFY(laden(lernstand, Richtung::Hin, woerter(2))[1] == danach);
}

void tst_uLernstand::standardFileInTheDataFolder()
{
    const QByteArray alt = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("share"))));
    const QString datei = StandardDatei();
    {
        ScriptedMessageBoxes boxes;
        Lernstand lernstand;
        QCOMPARE(lernstand.Datei(), datei);
        QVERIFY(lernstand.Bewahrt());
        QCOMPARE(boxes.shown.size(), 0);
    }
    qputenv("XDG_DATA_HOME", alt);
    QVERIFY2(datei.startsWith(dir_->filePath(QStringLiteral("share")) + QLatin1Char('/')), qPrintable(datei));
    QVERIFY(datei.endsWith(QStringLiteral("/lernstand.sqlite")));
    QVERIFY(QFileInfo(datei).isFile());
}

// The figures of the statistics window and of the due count, for a set whose
// words partly share their cards with another list.
void tst_uLernstand::countsForStatisticsAndDue()
{
    ScriptedMessageBoxes boxes;
    Lernstand lernstand(datei());
    const TStrArray2D liste1 = table("Haus,house/Baum,tree/Katze,cat/Hund,dog");
    const TStrArray2D liste2 = table("Hund,dog/Maus,mouse");
    QVERIFY(lernstand.Speichern(Richtung::Hin, "Haus", bekannt(2, 3)));
    QVERIFY(lernstand.Speichern(Richtung::Hin, "Hund", bekannt(5, 30)));
    QVERIFY(lernstand.Speichern(Richtung::Hin, "Katze", bekannt(1, 0)));

    const Statistik s1 = Zaehlen(lernstand, Richtung::Hin, liste1, kHeute);
    QCOMPARE(s1.karten, std::size_t(4));
    QCOMPARE(s1.FaelligHeute(), std::size_t(2));  // Baum (new) and Katze
    QCOMPARE(s1.proFach, (std::array<std::size_t, kFaecher>{2, 1, 0, 0, 1}));
    const Statistik s2 = Zaehlen(lernstand, Richtung::Hin, liste2, kHeute);
    QCOMPARE(s2.karten, std::size_t(2));
    QCOMPARE(s2.FaelligHeute(), std::size_t(1));  // Maus; Hund shares the card of the first list
    const Statistik zurueck = Zaehlen(lernstand, Richtung::Umgekehrt, liste1, kHeute);
    QCOMPARE(zurueck.FaelligHeute(), std::size_t(4));
    QCOMPARE(zurueck.neu, std::size_t(4));
}

void tst_uLernstand::mitVerlauf(bool beschaedigen)
{
    {
        Lernstand lernstand(datei());
        QVERIFY(lernstand.Bewahrt());
        for (int i = 0; i < 4000; ++i) {
            const std::string frage = "Wort" + std::to_string(i % 50);
            const Antwort antwort{kZeit - 40 * 86400 + i * 864, Richtung::Hin, Note::Good, 3, 7};
            QVERIFY(lernstand.Speichern(frage, bekannt(3, 7), antwort));
        }
    }
    if (beschaedigen)
        seiteBeschaedigen("verlauf");
}

void tst_uLernstand::seiteBeschaedigen(const char* tabelle)
{
    QVariant seite;
    QVariant groesse;
    QVERIFY(sql(datei(),
                {QStringLiteral("SELECT pageno FROM dbstat WHERE name = '%1' AND pagetype = 'leaf'"
                                " ORDER BY pageno LIMIT 1")
                     .arg(QLatin1String(tabelle))},
                &seite));
    QVERIFY(sql(datei(), {QStringLiteral("PRAGMA page_size")}, &groesse));
    QVERIFY(seite.toInt() > 1 && groesse.toInt() >= 512);
    QVERIFY(!QFileInfo::exists(datei() + QStringLiteral("-wal")));
    QFile f(datei());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(seite.toInt() - 1) * groesse.toInt()));
    QCOMPARE(f.write(QByteArray(groesse.toInt(), '\xab')), qint64(groesse.toInt()));
}

void tst_uLernstand::damagedHistoryIsFoundWhereItIsRead_data()
{
    QTest::addColumn<QString>("leser");
    QTest::newRow("the look back of the statistics") << "rueckblick";
    QTest::newRow("a sitting's count of the day's new cards") << "sitzung";
    QTest::newRow("counting") << "zaehlen";
}

// One damaged page among the oldest answers of the history, which a look
// back over the last days does not reach: the history is checked whole where
// it is read, and the damage is met as any other: the file is put aside
// whole (counting leaves it as it is and says so).
void tst_uLernstand::damagedHistoryIsFoundWhereItIsRead()
{
    QFETCH(QString, leser);
    mitVerlauf(true);
    const QByteArray vorher = inhalt(datei());
    const qint64 heute = QDateTime::fromSecsSinceEpoch(kZeit).date().toJulianDay();
    const TStrArray2D set = woerter(50);
    ScriptedMessageBoxes boxes;
    if (leser == QLatin1String("zaehlen")) {
        Lernstand lernstand(datei(), Modus::NurLesen);
        QCOMPARE(lernstand.Geoeffnet(), Zustand::Bereit);  // its cards are sound
        QCOMPARE(lernstand.NeuSeit(Richtung::Hin, kZeit - 3600), std::size_t(0));
        QCOMPARE(lernstand.Geoeffnet(), Zustand::Unbrauchbar);
        QCOMPARE(lernstand.Grund(), Ursache::Beschaedigt);
        QCOMPARE(inhalt(datei()), vorher);
        return;
    }
    std::unique_ptr<Lernstand> lernstand;
    if (leser == QLatin1String("sitzung")) {
        lernstand = Lernstand::FuerSitzung(datei(), Richtung::Hin, heute);
        QCOMPARE(lernstand->NeuSeit(Richtung::Hin, kZeit - 3600), std::size_t(0));
    } else {
        lernstand = std::make_unique<Lernstand>(datei());
        QCOMPARE(lernstand->Geoeffnet(), Zustand::Bereit);
        const Rueckblick rueckblick = Zurueckblicken(*lernstand, Richtung::Hin, Kartensatz(set), heute);
        QCOMPARE(rueckblick.gewusst, Rueckblick().gewusst);
    }
    QCOMPARE(lernstand->Geoeffnet(), Zustand::Beiseitegelegt);
    QCOMPARE(inhalt(lernstand->Aufbewahrt()), vorher);
    QVERIFY(lernstand->Bewahrt());
    QVERIFY(lernstand->Speichern("Wort1", bekannt(2, 3), Antwort{kZeit, Richtung::Hin, Note::Good, std::nullopt, 3}));
    QCOMPARE(lernstand->Verlauf(0).size(), std::size_t(1));
    QCOMPARE(boxes.shown.size(), 0);
}

void tst_uLernstand::missingHistoryKeepsTheCards_data()
{
    QTest::addColumn<Modus>("modus");
    QTest::newRow("a sitting") << Modus::Schreiben;
    QTest::newRow("counting") << Modus::NurLesen;
}

// A database whose history table is gone, its cards intact: every card
// keeps its Fach; a writing opening begins a new history and says so once,
// a reading one counts the cards and changes nothing.
void tst_uLernstand::missingHistoryKeepsTheCards()
{
    QFETCH(Modus, modus);
    mitVerlauf(false);
    QVERIFY(sql(datei(), {QStringLiteral("DROP TABLE verlauf")}));
    const QMap<QString, QByteArray> vorher = alles();
    const TStrArray2D set = woerter(60);
    {
        Lernstand lernstand(datei(), modus);
        QCOMPARE(lernstand.Geoeffnet(), modus == Modus::Schreiben ? Zustand::NeuerVerlauf : Zustand::Bereit);
        const Statistik s = Zaehlen(lernstand, Richtung::Hin, set, kHeute);
        QCOMPARE(s.proFach[2], std::size_t(50));
        QCOMPARE(s.neu, std::size_t(10));
        QCOMPARE(lernstand.Verlauf(0).size(), std::size_t(0));
        QCOMPARE(lernstand.NeuSeit(Richtung::Hin, 0), std::size_t(0));
        if (modus == Modus::NurLesen) {
            QCOMPARE(lernstand.Geoeffnet(), Zustand::Bereit);
            QCOMPARE(alles(), vorher);
            return;
        }
        QVERIFY(
            lernstand.Speichern("Wort55", bekannt(2, 3), Antwort{kZeit, Richtung::Hin, Note::Good, std::nullopt, 3}));
        QCOMPARE(lernstand.Verlauf(0).size(), std::size_t(1));
    }
    Lernstand lernstand(datei());
    QCOMPARE(lernstand.Geoeffnet(), Zustand::Bereit);  // told once
    QCOMPARE(Zaehlen(lernstand, Richtung::Hin, set, kHeute).proFach[2], std::size_t(50));
    QCOMPARE(lernstand.NeuSeit(Richtung::Hin, 0), std::size_t(1));
}

QTEST_GUILESS_MAIN(tst_uLernstand)
#include "tst_uLernstand.moc"
