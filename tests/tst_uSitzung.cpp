// A Karteikasten sitting without a window, on a store of the test's own and
// a clock set by the test: each answer is in the store before the next card
// comes up, scheduled from the day it is given; the card shows its answers
// under the list's options; the figures at the end; a store that cannot keep
// leaves the sitting going; new cards up to the day's limit; a history row
// for every answer.

#include "training/uSitzung.h"

#include "support/FixedClock.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandText.h"
#include "support/TableText.h"
#include "training/progress/uLernstand.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <map>

using namespace standtext;
using uKarteikasten::Neu;
using uKarteikasten::Stand;
using uFSRS::Note;
using uLernstand::Abfrage;
using uLernstand::Richtung;

namespace {

const TStrArray2D DreiWoerter{{"Haus", "house", "home"}, {"Baum", "tree"}, {"Hund", "dog"}};

// The Stand of each card of set as a second opening of the store finds it.
std::map<std::string, QByteArray> gespeichert(const QString& datei, const TStrArray2D& set)
{
    uLernstand::Lernstand lernstand(datei);
    const uKartensatz::Kartensatz karten(set);
    const std::vector<Stand> staende = lernstand.Laden(Richtung::Hin, karten, kHeute);
    std::map<std::string, QByteArray> stand;
    for (std::size_t k = 0; k < karten.Anzahl(); ++k)
        stand[std::string(karten.Frage(k))] = text(staende[k]);
    return stand;
}

// n cards "Wort0" to "Wort<n-1>", each with one translation.
TStrArray2D woerter(int n)
{
    TStrArray2D set;
    for (int i = 0; i < n; ++i)
        set.push_back({"Wort" + std::to_string(i), "word"});
    return set;
}

}  // namespace

class tst_uSitzung : public QObject {
    Q_OBJECT
private slots:
    void init();
    void answerIsKeptBeforeTheNextCard();
    void answerAfterMidnightCountsFromItsDay();
    void cardShowsItsAnswersUnderTheOptions();
    void storeThatCannotKeep();
    void newCardsPerDay_data();
    void newCardsPerDay();
    void everyAnswerIsAHistoryRow();
    void notKnownEarlierThatDay_data();
    void notKnownEarlierThatDay();
    void progressIsReadWhileTheSetIsBuilt_data();
    void progressIsReadWhileTheSetIsBuilt();
    void gradedAnswersAreCountedAndTakenBack();
    void choiceOffersItsOwnAnswerAmongOthers();
    void asksWhatTheQueueOfEveryCardAsks_data();
    void asksWhatTheQueueOfEveryCardAsks();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString datei() const { return dir_->filePath(QStringLiteral("lernstand.sqlite")); }
    // A sitting on the day the clock shows, every card answered "gewusst";
    // returns the cards it asked and the new ones among them.
    std::pair<std::size_t, std::size_t> sitzen(int karten, std::size_t neuProTag, Richtung richtung = Richtung::Hin);
};

void tst_uSitzung::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// After every answer, while the next card is on show, the store already holds
// the answered card's new Stand; the figures at the end count each card once
// (planned by the Fächer, whose fixed intervals make the days plain).
void tst_uSitzung::answerIsKeptBeforeTheNextCard()
{
    const FixedClock uhr(kHeute);
    std::mt19937 random(4);
    uSitzung::Sitzung sitzung(DreiWoerter, Richtung::Hin, {}, datei(), random, uKarteikasten::Faecher());
    QVERIFY(sitzung.Lernstand().Bewahrt());
    QCOMPARE(sitzung.Faellig(), std::size_t(3));
    std::map<std::string, QByteArray> erwartet{
        {"Haus", text(Neu(kHeute))}, {"Baum", text(Neu(kHeute))}, {"Hund", text(Neu(kHeute))}};
    QCOMPARE(gespeichert(datei(), DreiWoerter), erwartet);

    // the first card not known, then every card known
    bool gewusst = false;
    while (!sitzung.Fertig()) {
        const std::string frage = sitzung.Eintrag().front();
        QVERIFY(sitzung.Antworten(gewusst));
        erwartet[frage] = text(gewusst ? bekannt(2, 3) : bekannt(1, 0));
        QCOMPARE(gespeichert(datei(), DreiWoerter), erwartet);
        gewusst = true;
    }
    QCOMPARE(sitzung.Ergebnis(), (uSitzung::Bilanz{3, 2, kHeute + 3}));
    QCOMPARE(sitzung.Auswerten().proFach[1], std::size_t(3));
}

// A sitting that goes on past midnight: the day of each answer counts, and
// the figures count from the new day.
void tst_uSitzung::answerAfterMidnightCountsFromItsDay()
{
    FixedClock uhr(kHeute);
    std::mt19937 random(9);
    uSitzung::Sitzung sitzung(DreiWoerter, Richtung::Hin, {}, datei(), random, uKarteikasten::Faecher());
    const std::string erste = sitzung.Eintrag().front();
    QVERIFY(sitzung.Antworten(true));
    uhr.SetNow(QDateTime(QDate::fromJulianDay(kHeute + 1), QTime(0, 5)));
    const std::string zweite = sitzung.Eintrag().front();
    QVERIFY(sitzung.Antworten(false));
    const std::string dritte = sitzung.Eintrag().front();
    QVERIFY(sitzung.Antworten(true));
    QVERIFY(sitzung.Antworten(true));  // the second card again, now known
    QVERIFY(sitzung.Fertig());

    const std::map<std::string, QByteArray> erwartet{
        {erste, text(bekannt(2, 3))}, {zweite, text(bekannt(2, 4))}, {dritte, text(bekannt(2, 4))}};
    QCOMPARE(gespeichert(datei(), DreiWoerter), erwartet);
    QCOMPARE(sitzung.Ergebnis(), (uSitzung::Bilanz{3, 2, kHeute + 3}));
    const uKarteikasten::Statistik zahlen = sitzung.Auswerten();  // from the new day
    QCOMPARE(zahlen.faelligAm[2], std::size_t(1));
    QCOMPARE(zahlen.faelligAm[3], std::size_t(2));
}

// With merge off the rows of one word are one card: its answers are cleaned
// under the list's other options as one entry.
void tst_uSitzung::cardShowsItsAnswersUnderTheOptions()
{
    const FixedClock uhr(kHeute);
    std::mt19937 random(1);
    const TStrArray2D set = table("Haus,house,home/Haus,home,building");
    uSitzung::Sitzung sitzung(set, Richtung::Hin, {false, true, true}, datei(), random);
    QCOMPARE(sitzung.Verbleibend(), std::size_t(1));
    QCOMPARE(dump({sitzung.Eintrag()}), dump(table("Haus,building,home,house")));
    uSitzung::Sitzung ohne(set, Richtung::Hin, {}, datei(), random);
    QCOMPARE(dump({ohne.Eintrag()}), dump(table("Haus,house,home,home,building")));
}

// A store that cannot keep (a file stands where its folder should be): every
// card is new, the answers are not kept, and the sitting goes on to its end.
void tst_uSitzung::storeThatCannotKeep()
{
    const FixedClock uhr(kHeute);
    QFile imWeg(dir_->filePath(QStringLiteral("daten")));
    QVERIFY(imWeg.open(QIODevice::WriteOnly));
    imWeg.close();
    ScriptedMessageBoxes boxes;
    std::mt19937 random(2);
    uSitzung::Sitzung sitzung(DreiWoerter, Richtung::Hin, {}, dir_->filePath(QStringLiteral("daten/l.sqlite")), random,
                              uKarteikasten::Faecher());
    QVERIFY(!sitzung.Lernstand().Bewahrt());
    QCOMPARE(sitzung.Verbleibend(), std::size_t(3));
    while (!sitzung.Fertig())
        QVERIFY(!sitzung.Antworten(true));
    QCOMPARE(sitzung.Ergebnis(), (uSitzung::Bilanz{3, 3, kHeute + 3}));
    // the store tells nobody: it says why, and the window chooses its words
    QCOMPARE(sitzung.Lernstand().Geoeffnet(), uLernstand::Zustand::Unbrauchbar);
    QCOMPARE(boxes.shown.size(), 0);
}

std::pair<std::size_t, std::size_t> tst_uSitzung::sitzen(int karten, std::size_t neuProTag, Richtung richtung)
{
    std::mt19937 random(11);
    uSitzung::Sitzung sitzung(woerter(karten), richtung, uFormat::MergeOptions{}, datei(), random,
                              uKarteikasten::StandardFsrs(), neuProTag);
    const std::pair<std::size_t, std::size_t> gefragt{sitzung.Verbleibend(), sitzung.NeuVerbleibend()};
    while (!sitzung.Fertig())
        sitzung.Antworten(true);
    return gefragt;
}

void tst_uSitzung::newCardsPerDay_data()
{
    QTest::addColumn<int>("karten");
    QTest::addColumn<int>("neuProTag");
    QTest::addColumn<int>("tag1");
    QTest::addColumn<int>("tag1NochEinmal");
    QTest::addColumn<int>("tag2");
    QTest::newRow("100 words, 20 a day") << 100 << 20 << 20 << 0 << 20;
    QTest::newRow("fewer words than the limit") << 10 << 20 << 10 << 0 << 0;
    QTest::newRow("no new cards") << 100 << 0 << 0 << 0 << 0;
}

// A new list gives the day's limit of new cards on its first day, nothing
// new in a second sitting that day, and the limit again the next day (the
// cards known on day 1 are due later than day 2); the other direction has
// its own limit.
void tst_uSitzung::newCardsPerDay()
{
    QFETCH(int, karten);
    QFETCH(int, neuProTag);
    QFETCH(int, tag1);
    QFETCH(int, tag1NochEinmal);
    QFETCH(int, tag2);
    FixedClock uhr(kHeute);
    const auto nurNeu = [](int n) { return std::pair<std::size_t, std::size_t>(std::size_t(n), std::size_t(n)); };
    QCOMPARE(sitzen(karten, std::size_t(neuProTag)), nurNeu(tag1));
    QCOMPARE(sitzen(karten, std::size_t(neuProTag)), nurNeu(tag1NochEinmal));
    QCOMPARE(sitzen(karten, std::size_t(neuProTag), Richtung::Umgekehrt), nurNeu(tag1));
    uhr.SetDay(kHeute + 1);
    QCOMPARE(sitzen(karten, std::size_t(neuProTag)), nurNeu(tag2));
}

// Each answer adds its history row; a card not known, then known in the
// sitting, is due the next day and asked then.
void tst_uSitzung::everyAnswerIsAHistoryRow()
{
    FixedClock uhr(kHeute);
    const qint64 beginn = uhr.Now().toSecsSinceEpoch();
    {
        std::mt19937 random(3);
        uSitzung::Sitzung sitzung(woerter(1), Richtung::Hin, uFormat::MergeOptions{}, datei(), random);
        QVERIFY(sitzung.Antworten(false));
        uhr.SetNow(uhr.Now().addSecs(7));
        QVERIFY(sitzung.Antworten(true));
        QVERIFY(sitzung.Fertig());
        QCOMPARE(sitzung.Ergebnis().naechsterTag, std::optional<qint64>(kHeute + 1));
    }
    uLernstand::Lernstand lernstand(datei());
    const std::int64_t karte = uLernstand::KartenSchluessel("Wort0");
    const std::vector<uLernstand::Antwort> erwartet{{beginn, Richtung::Hin, Note::Again, std::nullopt, 0, karte},
                                                    {beginn + 7, Richtung::Hin, Note::Good, 0, 1, karte}};
    QVERIFY(lernstand.Verlauf(0) == erwartet);
    uhr.SetDay(kHeute + 1);
    QCOMPARE(sitzen(1, 20), (std::pair<std::size_t, std::size_t>(1, 0)));
}

void tst_uSitzung::notKnownEarlierThatDay_data()
{
    QTest::addColumn<bool>("neueSitzung");  // known in a sitting of its own, not in the one that missed it
    QTest::addColumn<int>("tag");           // the day it is known, after the day it was not
    QTest::addColumn<int>("faellig");       // the day it is due then, after the day it was not known
    QTest::newRow("in the same sitting") << false << 0 << 1;
    QTest::newRow("in a second sitting that day") << true << 0 << 1;
    QTest::newRow("in a sitting the next day") << true << 1 << 6;  // the model: 5 days after it
}

// A card long known is not known and then known again: on the day it was
// missed it is due the next day, whether the trainer was closed between or
// not (the history keeps the miss); on a later day the model's interval
// after the lapse counts.
void tst_uSitzung::notKnownEarlierThatDay()
{
    QFETCH(bool, neueSitzung);
    QFETCH(int, tag);
    QFETCH(int, faellig);
    FixedClock uhr(kHeute);
    {
        // a stability of 100 days, due today
        uLernstand::Lernstand lernstand(datei());
        const std::pair<std::string_view, Stand> karte{"Wort0", Stand{5, kHeute, false, 100, 5, kHeute - 100}};
        QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, std::span(&karte, 1)));
    }
    std::mt19937 random(5);
    auto sitzung =
        std::make_unique<uSitzung::Sitzung>(woerter(1), Richtung::Hin, uFormat::MergeOptions{}, datei(), random);
    QCOMPARE(sitzung->Verbleibend(), std::size_t(1));
    QVERIFY(sitzung->Antworten(false));
    if (neueSitzung) {
        uhr.SetDay(kHeute + tag);
        sitzung =
            std::make_unique<uSitzung::Sitzung>(woerter(1), Richtung::Hin, uFormat::MergeOptions{}, datei(), random);
    }
    QCOMPARE(sitzung->Verbleibend(), std::size_t(1));
    QVERIFY(sitzung->Antworten(true));
    QVERIFY(sitzung->Fertig());
    QCOMPARE(sitzung->Ergebnis().naechsterTag.value_or(0) - kHeute, qint64(faellig));
    sitzung.reset();
    uLernstand::Lernstand lernstand(datei());
    QCOMPARE(lernstand.Laden(Richtung::Hin, uKartensatz::Kartensatz(woerter(1)), kHeute)[0].faellig, kHeute + faellig);
}

void tst_uSitzung::asksWhatTheQueueOfEveryCardAsks_data()
{
    QTest::addColumn<int>("neuProTag");
    QTest::addColumn<bool>("doppelt");
    QTest::newRow("no new cards") << 0 << false;
    QTest::newRow("some of the new cards") << 3 << false;
    QTest::newRow("every new card") << 1000 << false;
    QTest::newRow("words in several rows, unmerged") << 3 << true;
}

// The sitting reads only the cards it asks; it asks the very cards, in the
// very order, that a queue over every card's Stand draws from the same
// random: every kept card due (overdue and due today, not those due later
// or kept in the other direction), and of the new cards the first ones in
// the order of the cards; its statistics still count every card.
void tst_uSitzung::asksWhatTheQueueOfEveryCardAsks()
{
    QFETCH(int, neuProTag);
    QFETCH(bool, doppelt);
    const FixedClock uhr(kHeute);
    TStrArray2D set = woerter(40);
    if (doppelt)
        for (int i = 0; i < 40; i += 7)
            set.push_back({"Wort" + std::to_string(i), "noch ein Wort"});
    {
        uLernstand::Lernstand lernstand(datei());
        std::vector<std::pair<std::string_view, Stand>> hin;
        std::vector<std::pair<std::string_view, Stand>> umgekehrt;
        for (std::size_t i = 0; i < 40; ++i) {
            if (i % 4 != 0)
                hin.emplace_back(set[i][0], bekannt(int(i % 5) + 1, int(i % 7) - 3));
            else
                umgekehrt.emplace_back(set[i][0], bekannt(2, -1));
        }
        hin.emplace_back("anderswo", bekannt(2, -1));
        QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, hin));
        QVERIFY(lernstand.SpeichernAlle(Richtung::Umgekehrt, umgekehrt));
    }
    const uKartensatz::Kartensatz karten(set);
    std::vector<Stand> staende;
    {
        uLernstand::Lernstand lernstand(datei(), uLernstand::Modus::NurLesen);
        staende = lernstand.Laden(Richtung::Hin, karten, kHeute);
    }
    std::mt19937 random(11);
    std::mt19937 randomAlle(11);
    uSitzung::Sitzung sitzung(set, Richtung::Hin, {}, datei(), random, uKarteikasten::Faecher(),
                              std::size_t(neuProTag));
    uKarteikasten::Reihe alle(staende, kHeute, randomAlle, uKarteikasten::Faecher(), std::size_t(neuProTag));
    QCOMPARE(sitzung.Faellig(), alle.Faellig());
    QCOMPARE(sitzung.NeuVerbleibend(), alle.NeuVerbleibend());
    QVERIFY(alle.Faellig() > alle.NeuVerbleibend());
    while (!alle.Fertig()) {
        QVERIFY(!sitzung.Fertig());
        QCOMPARE(sitzung.Eintrag()[0], std::string(karten.Frage(alle.Karte())));
        QCOMPARE(sitzung.Fach(), alle.Fach());
        const bool gewusst = alle.Karte() % 3 != 0 || sitzung.Verbleibend() < sitzung.Faellig();
        alle.Antworten(gewusst, kHeute);
        QVERIFY(sitzung.Antworten(gewusst));
    }
    QVERIFY(sitzung.Fertig());
    const uKarteikasten::Statistik statistik = sitzung.Auswerten();
    const uKarteikasten::Statistik erwartet = uKarteikasten::Auswerten(alle.Staende(), kHeute);
    QCOMPARE(statistik.karten, karten.Anzahl());
    QCOMPARE(statistik.neu, erwartet.neu);
    QCOMPARE(statistik.proFach, erwartet.proFach);
    QCOMPARE(sitzung.Ergebnis().naechsterTag,
             alle.NaechsterTag(kHeute, uKarteikasten::NeueKarten{0, std::size_t(neuProTag)}));
}

QTEST_GUILESS_MAIN(tst_uSitzung)
#include "tst_uSitzung.moc"

void tst_uSitzung::progressIsReadWhileTheSetIsBuilt_data()
{
    QTest::addColumn<bool>("beschaedigt");
    QTest::newRow("progress kept in both directions") << false;
    QTest::newRow("a damaged database") << true;
}

// The store is opened before the set is built and reads the direction's
// progress meanwhile: the sitting finds every card as kept, in its own
// direction only; a damaged database shows then, is kept aside unchanged,
// and the sitting asks every card as new and keeps its answers anew.
void tst_uSitzung::progressIsReadWhileTheSetIsBuilt()
{
    QFETCH(bool, beschaedigt);
    const FixedClock uhr(kHeute);
    const TStrArray2D set = woerter(5000);
    {
        uLernstand::Lernstand lernstand(datei());
        std::vector<std::pair<std::string_view, Stand>> hin;
        std::vector<std::pair<std::string_view, Stand>> umgekehrt;
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i % 3 != 0)
                hin.emplace_back(set[i][0], bekannt(int(i % 5) + 1, int(i % 7) + 1));
            umgekehrt.emplace_back(set[i][0], bekannt(1, 0));
        }
        QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, hin));
        QVERIFY(lernstand.SpeichernAlle(Richtung::Umgekehrt, umgekehrt));
    }
    QByteArray vorher;
    if (beschaedigt) {
        QFile datenbank(datei());
        QVERIFY(datenbank.open(QIODevice::ReadWrite));
        vorher = datenbank.readAll().left(int(datenbank.size() / 2));
        QVERIFY(datenbank.resize(vorher.size()));
    }

    std::unique_ptr<uLernstand::Lernstand> lernstand = uSitzung::LernstandOeffnen(datei(), Richtung::Hin);
    TStrArray2D gebaut = set;  // the set is built meanwhile
    std::mt19937 random(3);
    const uSitzung::Sitzung sitzung(std::move(gebaut), Richtung::Hin, {}, std::move(lernstand), random,
                                    uKarteikasten::Faecher(), 0);
    QVERIFY(sitzung.Lernstand().Bewahrt());
    const uKarteikasten::Statistik statistik = sitzung.Auswerten();
    if (beschaedigt) {
        QCOMPARE(sitzung.Lernstand().Geoeffnet(), uLernstand::Zustand::Beiseitegelegt);
        QCOMPARE(statistik.neu, set.size());
        QFile aufbewahrt(sitzung.Lernstand().Aufbewahrt());
        QVERIFY(aufbewahrt.open(QIODevice::ReadOnly));
        QCOMPARE(aufbewahrt.readAll(), vorher);
        return;
    }
    QCOMPARE(sitzung.Lernstand().Geoeffnet(), uLernstand::Zustand::Bereit);
    QCOMPARE(statistik.neu, (set.size() + 2) / 3);
    std::array<std::size_t, uKarteikasten::kFaecher> proFach{};
    for (std::size_t i = 0; i < set.size(); ++i)
        ++proFach[i % 3 != 0 ? i % 5 : 0];
    QCOMPARE(statistik.proFach, proFach);
    QCOMPARE(sitzung.Faellig(), std::size_t(0));  // no new cards today, and every card kept is due later
}

// Written and chosen answers are kept with their grade and counted right,
// almost right and wrong; one taken back leaves no trace in the store and
// its card is asked again; one judged anew replaces its row.
void tst_uSitzung::gradedAnswersAreCountedAndTakenBack()
{
    const FixedClock uhr(kHeute);
    std::mt19937 random(6);
    std::map<std::string, QByteArray> anfangs, nachErster;
    std::string erste, zweite;
    {
        uSitzung::Sitzung sitzung(DreiWoerter, Richtung::Hin, {}, datei(), random);
        anfangs = gespeichert(datei(), DreiWoerter);
        erste = sitzung.Eintrag().front();
        QVERIFY(sitzung.Antworten(Note::Hard, Abfrage::Schreiben));
        nachErster = gespeichert(datei(), DreiWoerter);
        zweite = sitzung.Eintrag().front();
        QVERIFY(sitzung.Antworten(Note::Again, Abfrage::Auswaehlen));
        QCOMPARE(sitzung.Verbleibend(), std::size_t(2));  // the second card comes again
        const uSitzung::Bilanz bilanz = sitzung.Ergebnis();
        QCOMPARE((std::array{bilanz.richtig, bilanz.fast, bilanz.falsch}), (std::array<std::size_t, 3>{0, 1, 1}));

        // "doch gewusst": the wrong answer becomes a right one in its row's place
        QVERIFY(sitzung.Umwerten(Note::Good));
        QCOMPARE(sitzung.Verbleibend(), std::size_t(1));
        QCOMPARE(sitzung.Ergebnis().falsch, std::size_t(0));
        QCOMPARE(sitzung.Ergebnis().richtig, std::size_t(1));
        {
            uLernstand::Lernstand lernstand(datei());
            const std::vector<uLernstand::Antwort> verlauf = lernstand.Verlauf(0);
            QCOMPARE(verlauf.size(), std::size_t(2));
            QCOMPARE(verlauf[0].note, Note::Hard);
            QCOMPARE(verlauf[0].abfrage, Abfrage::Schreiben);
            QCOMPARE(verlauf[1].note, Note::Good);
            QCOMPARE(verlauf[1].abfrage, Abfrage::Auswaehlen);
        }
        // taken back, the latest first: each card is on show again, the store as before its answer
        QVERIFY(sitzung.Zuruecknehmen());
        QCOMPARE(sitzung.Eintrag().front(), zweite);
        QCOMPARE(gespeichert(datei(), DreiWoerter), nachErster);
        QVERIFY(sitzung.Zuruecknehmen());
        QCOMPARE(sitzung.Eintrag().front(), erste);
        QCOMPARE(gespeichert(datei(), DreiWoerter), anfangs);
        QVERIFY(!sitzung.KannZuruecknehmen());
        QVERIFY(!sitzung.Zuruecknehmen());
        QCOMPARE(sitzung.Verbleibend(), std::size_t(3));
        QCOMPARE(sitzung.Ergebnis(), (uSitzung::Bilanz{0, 0, kHeute}));
    }
    uLernstand::Lernstand lernstand(datei());
    QVERIFY(lernstand.Verlauf(0).empty());
}

// The four answers of a choice: the card's own once, at the index given, and
// three of other cards that are not right for it.
void tst_uSitzung::choiceOffersItsOwnAnswerAmongOthers()
{
    const FixedClock uhr(kHeute);
    std::mt19937 random(2);
    const TStrArray2D set{{"Haus", "house", "home"}, {"Heim", "home"}, {"Baum", "tree"},
                          {"Hund", "dog"},           {"Katze", "cat"}, {"Maus", "mouse"}};
    uSitzung::Sitzung sitzung(set, Richtung::Hin, {}, datei(), random);
    while (!sitzung.Fertig()) {
        const TStrArray eigene = sitzung.Antworten();
        const uSitzung::Sitzung::Angebot angebot = sitzung.Anbieten();
        QCOMPARE(angebot.antworten.size(), std::size_t(4));
        QVERIFY(angebot.richtig < 4);
        for (std::size_t i = 0; i < 4; ++i) {
            const bool eigen = std::find(eigene.begin(), eigene.end(), angebot.antworten[i]) != eigene.end();
            QCOMPARE(eigen, i == angebot.richtig);
        }
        QVERIFY(sitzung.Antworten(Note::Good, Abfrage::Auswaehlen));
    }
}
