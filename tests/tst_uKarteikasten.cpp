#include "training/scheduler/uKarteikasten.h"

#include "training/set/uFormat.h"
#include "training/set/uKartensatz.h"

#include "support/StandText.h"
#include "support/TableText.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace uKarteikasten;
using namespace uKartensatz;
using namespace standtext;

Q_DECLARE_METATYPE(uKarteikasten::Stand)

namespace {

// The cards shown until the sitting ends, answering with gewusst(card, how
// often it was shown before).
std::vector<std::size_t> durchlaufen(Reihe& sitzung, const std::function<bool(std::size_t, int)>& gewusst)
{
    std::vector<std::size_t> gezeigt;
    std::map<std::size_t, int> mal;
    while (!sitzung.Fertig() && gezeigt.size() < 1000) {
        const std::size_t karte = sitzung.Karte();
        gezeigt.push_back(karte);
        sitzung.Antworten(gewusst(karte, mal[karte]++), kHeute);
    }
    return gezeigt;
}

}  // namespace

class tst_uKarteikasten : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
    void cardsOfASet();
    void cardsOfGeneratedSets_data();
    void cardsOfGeneratedSets();
    void cardAnswersUnderTheOptions_data();
    void cardAnswersUnderTheOptions();
    void sittingAsksTheDueCardsInRandomOrder();
    void unknownCardComesAgainUntilKnown();
    void answerIsScheduledFromItsDay();
    void answersGoThroughThePlaner();
    void gradesSchedule();
    void answersAreTakenBackInTurn();
    void nothingDueNamesTheNextDay();
    void statistics();
    void setAsideCardIsNeitherAskedNorCounted_data();
    void setAsideCardIsNeitherAskedNorCounted();
    void newCardsComeAsTheLimitLetsThemIn_data();
    void newCardsComeAsTheLimitLetsThemIn();
    void fachPicturesTheInterval_data();
    void fachPicturesTheInterval();
    void memoryModelSchedules_data();
    void memoryModelSchedules();
    void cardAlwaysKnownIsAskedRarely();
    void notKnownThenKnownInASittingIsDueTomorrow();
};

void tst_uKarteikasten::answer_data()
{
    QTest::addColumn<Stand>("before");
    QTest::addColumn<bool>("gewusst");
    QTest::addColumn<Stand>("after");

    QTest::newRow("new, known") << Neu(kHeute) << true << bekannt(2, 3);
    QTest::newRow("new, not known") << Neu(kHeute) << false << bekannt(1, 0);
    // up one Fach, due after the interval of the Fach it comes into
    QTest::newRow("Fach 1 known") << bekannt(1, 0) << true << bekannt(2, 3);
    QTest::newRow("Fach 2 known") << bekannt(2, 0) << true << bekannt(3, 7);
    QTest::newRow("Fach 3 known") << bekannt(3, 0) << true << bekannt(4, 14);
    QTest::newRow("Fach 4 known") << bekannt(4, 0) << true << bekannt(5, 30);
    QTest::newRow("Fach 5 stays") << bekannt(5, 0) << true << bekannt(5, 30);
    // counted from the day of the answer, even when it was overdue
    QTest::newRow("overdue, known") << bekannt(3, -20) << true << bekannt(4, 14);
    // back to Fach 1, due at once, from any Fach
    QTest::newRow("Fach 5 not known") << bekannt(5, -1) << false << bekannt(1, 0);
    QTest::newRow("Fach 3 not known") << bekannt(3, 0) << false << bekannt(1, 0);
}

void tst_uKarteikasten::answer()
{
    QFETCH(Stand, before);
    QFETCH(bool, gewusst);
    QFETCH(Stand, after);
    QCOMPARE(text(NachFaecherregel(before, gewusst, kHeute)), text(after));
}

// Equal words are one card whose answers are those of all its rows.
void tst_uKarteikasten::cardsOfASet()
{
    const TStrArray2D set = table("Haus,house/Baum,tree/Haus,home,building/haus/,leer");
    const Kartensatz karten(set);
    QCOMPARE(karten.Anzahl(), std::size_t(4));
    QCOMPARE(karten.Frage(0), std::string_view("Haus"));
    QCOMPARE(karten.Finde("Haus"), std::size_t(0));
    QCOMPARE(karten.Finde("haus"), std::size_t(2));
    QCOMPARE(karten.Finde(""), std::size_t(3));
    QCOMPARE(karten.Finde("Hau"), Kartensatz::npos);
    const auto zeilen = karten.Zeilen(0);
    QCOMPARE(std::vector<std::uint32_t>(zeilen.begin(), zeilen.end()), (std::vector<std::uint32_t>{0, 2}));
    QCOMPARE(dump({Eintrag(set, karten, 0, {})}), dump(table("Haus,house,home,building")));
    QCOMPARE(dump({Eintrag(set, karten, 2, {})}), dump(table("haus")));
    QCOMPARE(dump({Eintrag(set, karten, 3, {})}), dump(table(",leer")));
}

void tst_uKarteikasten::cardsOfGeneratedSets_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<int>("woerter");      // drawn from this many distinct words
    QTest::addColumn<int>("verschieden");  // the first rows all distinct
    QTest::newRow("every word once") << 3000 << 0 << 3000;
    QTest::newRow("a word again only in the last row") << 3000 << 0 << 2999;
    QTest::newRow("many words again") << 3000 << 500 << 0;
    QTest::newRow("words again after 1000 distinct rows") << 3000 << 1200 << 1000;
}

// The cards of a set against a plain grouping of its rows by word: numbered
// in the order of their first row, each with its rows ascending, each found
// by its word, and no other word found.
void tst_uKarteikasten::cardsOfGeneratedSets()
{
    QFETCH(int, zeilen);
    QFETCH(int, woerter);
    QFETCH(int, verschieden);
    std::mt19937 random(7);
    TStrArray2D set;
    for (int z = 0; z < zeilen; ++z) {
        const int wort = z < verschieden || woerter == 0 ? z : int(random() % unsigned(woerter));
        set.push_back({"w" + std::to_string(z == zeilen - 1 && woerter == 0 && verschieden < zeilen ? 0 : wort), "t"});
    }
    std::vector<std::string> reihenfolge;
    std::map<std::string, std::vector<std::uint32_t>> gruppen;
    for (std::size_t z = 0; z < set.size(); ++z) {
        if (!gruppen.count(set[z][0]))
            reihenfolge.push_back(set[z][0]);
        gruppen[set[z][0]].push_back(std::uint32_t(z));
    }
    const Kartensatz karten(set);
    QCOMPARE(karten.Anzahl(), reihenfolge.size());
    for (std::size_t k = 0; k < karten.Anzahl(); ++k) {
        QCOMPARE(std::string(karten.Frage(k)), reihenfolge[k]);
        const auto z = karten.Zeilen(k);
        QCOMPARE(std::vector<std::uint32_t>(z.begin(), z.end()), gruppen[reihenfolge[k]]);
        QCOMPARE(karten.Finde(reihenfolge[k]), k);
        QCOMPARE(karten.StreuwertVon(k), Kartensatz::Streuwert(reihenfolge[k]));
    }
    QCOMPARE(karten.Finde("w" + std::to_string(zeilen)), Kartensatz::npos);
}

// The rows of one card are cleaned as one entry under the list's options:
// exactly as the entry that merging their words gives.
void tst_uKarteikasten::cardAnswersUnderTheOptions_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("removeDuplicates");
    QTest::addColumn<bool>("sort");
    QTest::addColumn<QString>("card");

    QTest::newRow("a translation in two rows, once")
        << "Haus,house,home/Haus,home,building" << true << false << "Haus,house,building,home";
    QTest::newRow("sorted across the rows")
        << "Haus,house,home/Haus,building" << false << true << "Haus,building,home,house";
    QTest::newRow("both") << "Haus,house,home/Baum,tree/Haus,home,building/Haus,abode" << true << true
                          << "Haus,abode,building,home,house";
    QTest::newRow("options off: every answer of every row")
        << "Haus,house,home/Haus,home" << false << false << "Haus,house,home,home";
    QTest::newRow("one row stays as the set has it")
        << "Haus,home,house,home" << true << true << "Haus,home,house,home";
}

void tst_uKarteikasten::cardAnswersUnderTheOptions()
{
    QFETCH(QString, rows);
    QFETCH(bool, removeDuplicates);
    QFETCH(bool, sort);
    QFETCH(QString, card);
    const TStrArray2D set = table(rows);
    const uFormat::MergeOptions optionen{false, removeDuplicates, sort};
    const Kartensatz karten(set);
    const TStrArray eintrag = Eintrag(set, karten, 0, optionen);
    QCOMPARE(dump({eintrag}), dump(table(card)));
    if (karten.Zeilen(0).size() > 1) {
        TStrArray2D merged = set;
        uFormat::MergeRows(merged, {true, removeDuplicates, sort});
        QCOMPARE(dump({eintrag}), dump({merged[0]}));
    }
}

void tst_uKarteikasten::sittingAsksTheDueCardsInRandomOrder()
{
    // cards 0, 2, 3, 5 are due (new, today, overdue, new); 1 and 4 later
    const std::vector<Stand> staende{Neu(kHeute),    bekannt(2, 1),  bekannt(3, 0),
                                     bekannt(5, -9), bekannt(4, 14), Neu(kHeute)};
    std::set<std::vector<std::size_t>> orders;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        Reihe sitzung(staende, kHeute, random);
        QCOMPARE(sitzung.Faellig(), std::size_t(4));
        QCOMPARE(sitzung.Verbleibend(), std::size_t(4));
        if (sitzung.Karte() == 3)
            QCOMPARE(sitzung.Fach(), 5);
        std::vector<std::size_t> gezeigt = durchlaufen(sitzung, [](std::size_t, int) { return true; });
        orders.insert(gezeigt);
        std::sort(gezeigt.begin(), gezeigt.end());
        QCOMPARE(gezeigt, (std::vector<std::size_t>{0, 2, 3, 5}));
        QCOMPARE(text(sitzung.StandVon(3)), text(bekannt(5, 30)));
        QCOMPARE(text(sitzung.StandVon(1)), text(bekannt(2, 1)));  // not asked, unchanged
    }
    QVERIFY2(orders.size() > 5, "the order of the cards does not change with the generator");
}

void tst_uKarteikasten::unknownCardComesAgainUntilKnown()
{
    std::mt19937 random(7);
    Reihe sitzung({Neu(kHeute), Neu(kHeute), Neu(kHeute)}, kHeute, random);
    const std::size_t erste = sitzung.Karte();
    // the first card is not known twice, then known; the others at once
    QCOMPARE(text(sitzung.Antworten(false, kHeute)), text(bekannt(1, 0)));
    QCOMPARE(sitzung.Verbleibend(), std::size_t(3));  // still to be known
    const std::vector<std::size_t> rest =
        durchlaufen(sitzung, [&](std::size_t karte, int vorher) { return karte != erste || vorher >= 1; });
    // after the others, it comes again: not known, so once more at the back
    QCOMPARE(rest.size(), std::size_t(4));
    QVERIFY(rest[0] != erste && rest[1] != erste);
    QCOMPARE(rest[2], erste);
    QCOMPARE(rest[3], erste);
    QCOMPARE(text(sitzung.StandVon(erste)), text(bekannt(2, 3)));

    // a pool of one: "nicht gewusst" shows the same card again
    Reihe eine({Neu(kHeute)}, kHeute, random);
    eine.Antworten(false, kHeute);
    QVERIFY(!eine.Fertig());
    QCOMPARE(eine.Karte(), std::size_t(0));
    QCOMPARE(eine.Fach(), 1);
    eine.Antworten(true, kHeute);
    QVERIFY(eine.Fertig());
    QCOMPARE(eine.NaechsterTag(kHeute), std::optional<qint64>(kHeute + 3));
}

// The four grades: Again brings the card back in the sitting, every other
// grade lets it go, Hard for less time than Good, Good for less than Easy.
void tst_uKarteikasten::gradesSchedule()
{
    const Fsrs planer;
    std::array<qint64, 4> tage{};
    for (const uFSRS::Note note : {uFSRS::Note::Again, uFSRS::Note::Hard, uFSRS::Note::Good, uFSRS::Note::Easy}) {
        std::mt19937 random(1);
        Reihe reihe({Neu(kHeute)}, kHeute, random, planer);
        const Stand stand = reihe.Antworten(note, kHeute);
        QCOMPARE(reihe.Fertig(), note != uFSRS::Note::Again);
        QCOMPARE(reihe.AufAnhieb(), std::size_t(note != uFSRS::Note::Again));
        tage[std::size_t(note) - 1] = stand.faellig - kHeute;
        // a card known before, answered on its due day
        const Stand alt = planer.Planen(bekannt(3, 0), note, kHeute, false);
        QCOMPARE(alt.faellig == kHeute, note == uFSRS::Note::Again);
    }
    QCOMPARE(tage[0], qint64(0));
    QVERIFY2(0 < tage[1] && tage[1] < tage[2] && tage[2] < tage[3],
             qPrintable(QStringLiteral("%1 %2 %3").arg(tage[1]).arg(tage[2]).arg(tage[3])));
    // the Fächer know no grades: all but Again is "gewusst"
    QCOMPARE(text(Faecher().Planen(Neu(kHeute), uFSRS::Note::Hard, kHeute, false)), text(bekannt(2, 3)));
}

// Answers taken back one by one, the latest first, leave the sitting as it
// was before each: the card on show, the counts and every card's Stand.
void tst_uKarteikasten::answersAreTakenBackInTurn()
{
    struct Bild {
        std::size_t karte, verbleibend, neu, beantwortet, aufAnhieb;
        std::vector<Stand> staende;
        bool operator==(const Bild&) const = default;
    };
    const auto bild = [](const Reihe& r) {
        return Bild{r.Karte(),       r.Verbleibend(), r.NeuVerbleibend(),
                    r.Beantwortet(), r.AufAnhieb(),   {r.Staende().begin(), r.Staende().end()}};
    };
    std::mt19937 random(11);
    std::vector<Stand> staende(6, Neu(kHeute));
    staende[2] = bekannt(3, -2);
    staende[4] = bekannt(2, 5);  // not due
    Reihe reihe(staende, kHeute, random, StandardFsrs());
    QVERIFY(!reihe.KannZuruecknehmen());
    std::vector<Bild> bilder;
    std::mt19937 noten(7);
    while (!reihe.Fertig() && bilder.size() < 40) {
        bilder.push_back(bild(reihe));
        reihe.Antworten(uFSRS::Note(1 + noten() % 4), kHeute);
    }
    QVERIFY(reihe.Fertig());
    while (!bilder.empty()) {
        QVERIFY(reihe.KannZuruecknehmen());
        const std::size_t karte = reihe.Zuruecknehmen();
        QCOMPARE(karte, bilder.back().karte);
        QVERIFY(bild(reihe) == bilder.back());
        bilder.pop_back();
    }
    QVERIFY(!reihe.KannZuruecknehmen());
}

// A sitting that goes on past midnight: each answer counts from its own day.
void tst_uKarteikasten::answerIsScheduledFromItsDay()
{
    std::mt19937 random(3);
    Reihe sitzung({Neu(kHeute), Neu(kHeute), Neu(kHeute)}, kHeute, random);
    const std::size_t erste = sitzung.Karte();
    QCOMPARE(text(sitzung.Antworten(true, kHeute)), text(bekannt(2, 3)));
    const std::size_t zweite = sitzung.Karte();
    QCOMPARE(text(sitzung.Antworten(false, kHeute + 1)), text(bekannt(1, 1)));
    QCOMPARE(text(sitzung.Antworten(true, kHeute + 1)), text(bekannt(2, 4)));
    QCOMPARE(sitzung.Karte(), zweite);  // not known: once more, after the others
    QCOMPARE(text(sitzung.Antworten(true, kHeute + 1)), text(bekannt(2, 4)));
    QVERIFY(sitzung.Fertig());
    QCOMPARE(text(sitzung.StandVon(erste)), text(bekannt(2, 3)));
    QCOMPARE(sitzung.NaechsterTag(kHeute + 1), std::optional<qint64>(kHeute + 3));
}

// A scheduler of another kind takes the Fächer's place: the sitting hands it
// every answer, with whether the card was not known before in the sitting, and
// keeps what it gives back. The sitting counts the cards answered and those
// known the first time.
void tst_uKarteikasten::answersGoThroughThePlaner()
{
    struct Aufzeichnung final : Planer {
        using Planer::Planen;
        Stand Planen(const Stand& stand, uFSRS::Note note, qint64 heute, bool nachFehler) const override
        {
            const bool gewusst = Gewusst(note);
            gehoert.push_back({gewusst, nachFehler});
            return Stand{stand.fach, heute + (gewusst ? 100 : 0), false};
        }
        mutable std::vector<std::pair<bool, bool>> gehoert;
    } planer;
    std::mt19937 random(5);
    Reihe sitzung({Neu(kHeute), Neu(kHeute), Neu(kHeute)}, kHeute, random, planer);
    const std::size_t schwer = sitzung.Karte();
    const std::vector<std::size_t> gezeigt =
        durchlaufen(sitzung, [&](std::size_t karte, int vorher) { return karte != schwer || vorher >= 2; });
    QCOMPARE(gezeigt.size(), std::size_t(5));
    QCOMPARE(sitzung.Beantwortet(), std::size_t(3));
    QCOMPARE(sitzung.AufAnhieb(), std::size_t(2));
    QCOMPARE(text(sitzung.StandVon(schwer)), text(bekannt(1, 100)));
    // the hard card: not known, then not known after a miss, then known after one
    std::vector<std::pair<bool, bool>> schwerGehoert;
    for (std::size_t i = 0; i < gezeigt.size(); ++i)
        if (gezeigt[i] == schwer)
            schwerGehoert.push_back(planer.gehoert[i]);
    QCOMPARE(schwerGehoert, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}, {true, true}}));
    QCOMPARE(std::count(planer.gehoert.begin(), planer.gehoert.end(), std::pair<bool, bool>{true, false}), 2);
}

void tst_uKarteikasten::nothingDueNamesTheNextDay()
{
    std::mt19937 random(1);
    Reihe sitzung({bekannt(3, 9), bekannt(2, 2), bekannt(5, 30)}, kHeute, random);
    QVERIFY(sitzung.Fertig());
    QCOMPARE(sitzung.Verbleibend(), std::size_t(0));
    QCOMPARE(sitzung.NaechsterTag(kHeute), std::optional<qint64>(kHeute + 2));
    QCOMPARE(sitzung.NaechsterTag(kHeute + 5), std::optional<qint64>(kHeute + 5));  // overdue by then
    Reihe leer({}, kHeute, random);
    QVERIFY(leer.Fertig());
    QCOMPARE(leer.NaechsterTag(kHeute), std::optional<qint64>());
    // new cards only, and none a day: none is ever due
    const Stand neu = Neu(kHeute);
    QCOMPARE(NaechsterTag(std::span(&neu, 1), kHeute, NeueKarten{0, 0}), std::optional<qint64>());
}

void tst_uKarteikasten::statistics()
{
    const std::vector<Stand> staende{Neu(kHeute),   Neu(kHeute),    bekannt(1, 0),  bekannt(2, -3), bekannt(2, 1),
                                     bekannt(3, 7), bekannt(4, 13), bekannt(5, 14), bekannt(5, 30)};
    const Statistik s = Auswerten(staende, kHeute);
    QCOMPARE(s.karten, std::size_t(9));
    QCOMPARE(s.neu, std::size_t(2));
    QCOMPARE(s.proFach, (std::array<std::size_t, kFaecher>{3, 2, 1, 1, 2}));
    // today: the new, the due and the overdue; the last day shown is today + 29
    std::array<std::size_t, Statistik::kTage> tage{};
    tage[0] = 4;
    tage[1] = 1;
    tage[7] = 1;
    tage[13] = 1;
    tage[14] = 1;
    QCOMPARE(s.faelligAm, tage);
    QCOMPARE(s.FaelligHeute(), std::size_t(4));
}

void tst_uKarteikasten::setAsideCardIsNeitherAskedNorCounted_data()
{
    QTest::addColumn<Stand>("karte");
    QTest::newRow("overdue") << bekannt(2, -4);
    QTest::newRow("due today") << bekannt(1, 0);
    QTest::newRow("due tomorrow") << bekannt(3, 1);
    QTest::newRow("new") << Neu(kHeute);
}

// A card set aside is asked by no sitting and counted by no figure, whatever
// it was; brought back, the same Stand is asked and counted again.
void tst_uKarteikasten::setAsideCardIsNeitherAskedNorCounted()
{
    QFETCH(Stand, karte);
    const std::vector<Stand> andere{bekannt(4, 5), bekannt(5, 9)};
    Stand beiseite = karte;
    beiseite.zurueckgestellt = true;
    std::vector<Stand> staende = andere;
    staende.push_back(beiseite);

    QVERIFY(!IstFaellig(beiseite, kHeute + 100));
    std::mt19937 random(1);
    QVERIFY(Reihe(staende, kHeute, random).Fertig());
    QCOMPARE(NaechsterTag(staende, kHeute), std::optional<qint64>(kHeute + 5));
    const Statistik mit = Auswerten(staende, kHeute);
    const Statistik ohne = Auswerten(andere, kHeute);
    QCOMPARE(mit.karten, ohne.karten);
    QCOMPARE(mit.neu, ohne.neu);
    QCOMPARE(mit.proFach, ohne.proFach);
    QCOMPARE(mit.faelligAm, ohne.faelligAm);

    // brought back, it counts as before it was set aside
    staende.back() = karte;
    QCOMPARE(Auswerten(staende, kHeute).karten, ohne.karten + 1);
    QCOMPARE(NaechsterTag(staende, kHeute), std::optional<qint64>(std::max(karte.faellig, kHeute)));
    const Reihe zurueck(staende, kHeute, random);
    QCOMPARE(zurueck.Verbleibend(), std::size_t(IstFaellig(karte, kHeute) ? 1 : 0));
}

void tst_uKarteikasten::newCardsComeAsTheLimitLetsThemIn_data()
{
    QTest::addColumn<int>("neu");
    QTest::addColumn<int>("neuHeute");  // what the day's limit leaves today; -1: no limit
    QTest::addColumn<int>("neuProTag");
    QTest::addColumn<QList<int>>("faellig");  // by day from today; the reviews: 2 today, 1 in 3 days
    QTest::addColumn<int>("naechsterTag");    // days after today
    QTest::newRow("no limit") << 5 << -1 << -1 << QList<int>{7, 0, 0, 1} << 0;
    QTest::newRow("within the limit") << 5 << 20 << 20 << QList<int>{7, 0, 0, 1} << 0;
    QTest::newRow("beyond the limit") << 45 << 5 << 20 << QList<int>{7, 20, 20, 1} << 0;
    QTest::newRow("the day's limit used up") << 30 << 0 << 20 << QList<int>{2, 20, 10, 1} << 1;
    QTest::newRow("no new cards a day") << 3 << 0 << 0 << QList<int>{2, 0, 0, 1} << 3;
}

// New cards held back by the day's limit are due on the days the limit lets
// them in, today's share first, then so many a day: the figures of the
// statistics and the next day a card is due (here with the new cards and a
// review in 3 days) both count them so.
void tst_uKarteikasten::newCardsComeAsTheLimitLetsThemIn()
{
    QFETCH(int, neu);
    QFETCH(int, neuHeute);
    QFETCH(int, neuProTag);
    QFETCH(QList<int>, faellig);
    QFETCH(int, naechsterTag);
    const NeueKarten neue{neuHeute < 0 ? NeueKarten::kAlle : std::size_t(neuHeute),
                          neuProTag < 0 ? NeueKarten::kAlle : std::size_t(neuProTag)};
    std::vector<Stand> staende(std::size_t(neu), Neu(kHeute));
    staende.push_back(bekannt(3, 3));
    QCOMPARE(NaechsterTag(staende, kHeute, neue), std::optional<qint64>(kHeute + naechsterTag));
    staende.insert(staende.end(), {bekannt(1, 0), bekannt(2, -3)});
    const Statistik s = Auswerten(staende, kHeute, neue);
    QCOMPARE(s.neu, std::size_t(neu));
    std::array<std::size_t, Statistik::kTage> tage{};
    for (std::size_t tag = 0; tag < std::size_t(faellig.size()); ++tag)
        tage[tag] = std::size_t(faellig[qsizetype(tag)]);
    QCOMPARE(s.faelligAm, tage);
}

void tst_uKarteikasten::fachPicturesTheInterval_data()
{
    QTest::addColumn<int>("tage");
    QTest::addColumn<int>("fach");
    const std::pair<int, int> grenzen[] = {{0, 1},  {1, 2},  {3, 2},  {4, 3},    {14, 3},
                                           {15, 4}, {60, 4}, {61, 5}, {36500, 5}};
    for (const auto& [tage, fach] : grenzen)
        QTest::addRow("%d days", tage) << tage << fach;
}

void tst_uKarteikasten::fachPicturesTheInterval()
{
    QFETCH(int, tage);
    QFETCH(int, fach);
    QCOMPARE(FachFuerIntervall(tage), fach);
}

// Answers under the memory model, each given on its day (days after
// kHeute), "+" gewusst, "-" nicht gewusst; the last answer's due day (days
// after its own day) and Fach. A "-" followed by "+" on the same day is an
// answer after a miss in the sitting.
void tst_uKarteikasten::memoryModelSchedules_data()
{
    QTest::addColumn<Stand>("vorher");
    QTest::addColumn<QList<int>>("tage");
    QTest::addColumn<QString>("antworten");
    QTest::addColumn<int>("inTagen");
    QTest::addColumn<int>("fach");
    // a new card known: stability w2 = 2.31 days, rounded to 2
    QTest::newRow("new, known") << Neu(kHeute) << QList<int>{0} << QStringLiteral("+") << 2 << 2;
    QTest::newRow("new, not known") << Neu(kHeute) << QList<int>{0} << QStringLiteral("-") << 0 << 1;
    QTest::newRow("new, not known, known") << Neu(kHeute) << QList<int>{0, 0} << QStringLiteral("-+") << 1 << 2;
    // known when due, the intervals grow (stability 10.96 days after two days)
    QTest::newRow("known twice") << Neu(kHeute) << QList<int>{0, 2} << QStringLiteral("++") << 11 << 3;
    // a card kept by the Fächer alone goes on from its Fach's interval (S 30,
    // known at its due day: S 111.46)
    QTest::newRow("Fach 5, known on its day") << bekannt(5, 0) << QList<int>{0} << QStringLiteral("+") << 111 << 5;
    QTest::newRow("Fach 5, not known") << bekannt(5, 0) << QList<int>{0} << QStringLiteral("-") << 0 << 1;
    QTest::newRow("Fach 5, not known, known") << bekannt(5, 0) << QList<int>{0, 0} << QStringLiteral("-+") << 1 << 2;
}

void tst_uKarteikasten::memoryModelSchedules()
{
    QFETCH(Stand, vorher);
    QFETCH(QList<int>, tage);
    QFETCH(QString, antworten);
    QFETCH(int, inTagen);
    QFETCH(int, fach);
    const Fsrs planer;
    Stand stand = vorher;
    bool fehlerHeute = false;
    qint64 tag = kHeute;
    for (qsizetype i = 0; i < antworten.size(); ++i) {
        if (kHeute + tage[i] != tag)
            fehlerHeute = false;
        tag = kHeute + tage[i];
        const bool gewusst = antworten[i] == QLatin1Char('+');
        stand = planer.Planen(stand, gewusst, tag, fehlerHeute);
        fehlerHeute = fehlerHeute || !gewusst;
        QVERIFY(!stand.neu);
        QCOMPARE(stand.letzterTag, tag);
    }
    QCOMPARE(stand.faellig - tag, qint64(inTagen));
    QCOMPARE(stand.fach, fach);
}

// A card known every time it is due, day after day, is asked at most 8 times
// in its first year; at a higher retention more often.
void tst_uKarteikasten::cardAlwaysKnownIsAskedRarely()
{
    const auto malImJahr = [](const Planer& planer) {
        std::mt19937 random(3);
        std::vector<Stand> staende{Neu(kHeute)};
        int mal = 0;
        for (qint64 tag = kHeute; tag < kHeute + 365; ++tag) {
            Reihe sitzung(staende, tag, random, planer);
            while (!sitzung.Fertig()) {
                sitzung.Antworten(true, tag);
                ++mal;
            }
            staende.assign(sitzung.Staende().begin(), sitzung.Staende().end());
        }
        return mal;
    };
    const int standard = malImJahr(Fsrs());
    QVERIFY2(standard <= 8, qPrintable(QString::number(standard)));
    QVERIFY(standard >= 4);
    QVERIFY(malImJahr(Fsrs(0.97)) > standard);
    QVERIFY(malImJahr(Faecher()) > 8);
}

// Not known, then known in the same sitting: due the next day, whatever its
// interval was, and the sitting hands the planer that it was missed.
void tst_uKarteikasten::notKnownThenKnownInASittingIsDueTomorrow()
{
    std::mt19937 random(7);
    const Fsrs planer;
    Reihe sitzung({Neu(kHeute), bekannt(5, 0), bekannt(3, -10)}, kHeute, random, planer);
    durchlaufen(sitzung, [](std::size_t, int vorher) { return vorher >= 1; });
    for (const Stand& stand : sitzung.Staende()) {
        QCOMPARE(stand.faellig, kHeute + 1);
        QCOMPARE(stand.fach, 2);
    }
    QCOMPARE(sitzung.AufAnhieb(), std::size_t(0));
}

QTEST_GUILESS_MAIN(tst_uKarteikasten)
#include "tst_uKarteikasten.moc"
