/*
 * Tests the card list model: it puts small vocabulary sets into a Kartenliste, drives it by
 * Suchen, sort, StandSetzen and KennzahlenSetzen, and reads the rows back as text. Most tests
 * start from fixture(), whose sixteen cards have hand-picked learning states and answer counts, so
 * expected orders can be written out as joined questions. Others compute the expected result a
 * slower, plainer way, from a turned set, a full scan or std::stable_sort, and compare. Dates hang
 * on the fixed day kHeute, so results do not depend on when the tests run.
 */
#include "training/set/uUmkehrung.h"
#include "training/uKartenliste.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <future>
#include <numeric>
#include <random>

using uKarteikasten::Stand;
using uKartenliste::Filter;
using uKartenliste::Kartenliste;
using uLernstand::Richtung;

// Lets QTest::addColumn and QFETCH carry a whole set in a QVariant. It has to stand before the
// first use of the type in a test table.
Q_DECLARE_METATYPE(TStrArray2D)

namespace {

// A Julian day number, so that due days are plain sums: kHeute + 3 is 17.03.2026, as a later test
// expects to read.
const qint64 kHeute = QDate(2026, 3, 14).toJulianDay();

qint64 zeit(int tag, int stunde, int minute)
{
    return QDateTime(QDate(2026, 3, tag), QTime(stunde, minute)).toSecsSinceEpoch();
}

// Seven words with umlauts, ß, Cyrillic ё, kana with sound marks and Polish ł,
// and one ("Film") that is a card of the same text in both directions. The
// set turned around: street, road, bear, Tannenbaum, Führer, Boot, house,
// home, Film.
std::unique_ptr<Kartenliste> fixture()
{
    // The order of these rows is the order of the forward cards, and the states below are matched
    // to them by position. A new row here needs a new state at the same place and shifts the
    // expected lists of many tests.
    TStrArray2D hin{
        {"Straße", "street", "road"}, {"Bär", "bear"}, {"ёлка", "Tannenbaum"}, {"ガイド", "Führer"}, {"łódź", "Boot"},
        {"Haus", "house", "home"},    {"Film", "Film"}};
    // The state of a card that has been learnt. Fach, due day and stability differ from card to
    // card so that sorting by each has one right order; 5.125 is the same for all and is shown as
    // "5,1".
    const auto gelernt = [](int fach, qint64 faellig, double stabilitaet, bool zurueck = false) {
        return Stand{fach, faellig, false, stabilitaet, 5.125, kHeute - 3, zurueck};
    };
    const Stand neu = uKarteikasten::Neu(kHeute);
    // A card can be new and set aside at once (Haus below). It shows that the two filters overlap
    // instead of excluding each other.
    Stand neuZurueck = neu;
    neuZurueck.zurueckgestellt = true;
    // One state for each forward card, in order: Straße is due today, Bär two days overdue, ガイド
    // overdue but set aside, łódź not due for thirty days, and ёлка, Haus and Film are new.
    std::vector<Stand> staendeHin{gelernt(2, kHeute, 3.26),
                                  gelernt(3, kHeute - 2, 10.0),
                                  neu,
                                  gelernt(1, kHeute - 1, 0.5, true),
                                  gelernt(5, kHeute + 30, 120.75),
                                  neuZurueck,
                                  neu};
    // The nine reversed cards in the order of the turned set. Index 0 is street, due tomorrow, and
    // index 1 is road, five days overdue; the other seven stay new.
    std::vector<Stand> staendeUmgekehrt(9, neu);
    staendeUmgekehrt[0] = gelernt(2, kHeute + 1, 2.0);
    staendeUmgekehrt[1] = gelernt(4, kHeute - 5, 45.5);
    auto liste = std::make_unique<Kartenliste>(uKartenliste::Bestand::Bauen(std::move(hin), {}), staendeHin,
                                               staendeUmgekehrt, kHeute);
    // Counts reach a card through the key of its question together with the direction. "Film"
    // gives the same key both ways, so there the direction alone tells the two cards apart.
    const auto schluessel = [](const char* frage) { return uLernstandVerlauf::KartenSchluessel(frage); };
    liste->KennzahlenSetzen({
        {Richtung::Hin, schluessel("Straße"), 5, 1, zeit(13, 23, 30)},
        {Richtung::Hin, schluessel("Bär"), 2, 0, zeit(14, 8, 0)},
        {Richtung::Umgekehrt, schluessel("road"), 3, 2, zeit(1, 12, 0)},
        {Richtung::Hin, schluessel("Film"), 7, 3, zeit(14, 9, 0)},
        {Richtung::Umgekehrt, schluessel("Film"), 1, 1, zeit(14, 10, 0)},
        // no reversed card asks "Bär": its counts go nowhere
        {Richtung::Umgekehrt, schluessel("Bär"), 99, 99, zeit(14, 11, 0)},
    });
    return liste;
}

// The cell's text for the default display role, as a view would show it, so number and date
// formats are tested along with the values.
QString zelle(const Kartenliste& liste, int row, int spalte)
{
    return liste.data(liste.index(row, spalte)).toString();
}

// The questions shown, top to bottom, joined by "|".
QString fragen(const Kartenliste& liste)
{
    // Goes through the model's rows, so the result reflects the current sort and search and not
    // the order of the set.
    QStringList f;
    for (int r = 0; r < liste.rowCount(); ++r)
        f << zelle(liste, r, uKartenliste::SpalteFrage);
    return f.join(u'|');
}

// Builds a filter from a short code: each letter of h, u, n and z switches on one box, and f takes
// the digit behind it. "uf4" gives ueberfaellig and fach 4. Without an f, fach is 0, which leaves
// the Fach open. Just one digit is read.
Filter filterVon(const QString& text, const QString& kaesten)
{
    Filter f;
    f.text = text;
    f.heuteFaellig = kaesten.contains(u'h');
    f.ueberfaellig = kaesten.contains(u'u');
    f.neu = kaesten.contains(u'n');
    f.zurueckgestellt = kaesten.contains(u'z');
    const qsizetype fach = kaesten.indexOf(u'f');
    f.fach = fach < 0 ? 0 : kaesten.mid(fach + 1, 1).toInt();
    return f;
}

// Spreads the lowest three bits over the three merge options, so counting from 0 to 7 goes through
// each combination once.
uFormat::MergeOptions optionenVon(int bits)
{
    return uFormat::MergeOptions{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The card's folded answers, each ended by a zero byte: what sorting by
// answers orders by.
std::string gefalteteAntworten(const uKartenliste::Bestand& bestand, Richtung richtung, std::size_t karte)
{
    // The zero byte sorts below any other byte, so a short answer comes before a longer one that
    // begins with it: the answers "a", "c" come before the single answer "ab". A card without
    // answers gives an empty string, while one empty answer still gives a zero byte.
    std::string s;
    for (const std::string& a : bestand.AntwortenVon(richtung, karte))
        s += uKartenliste::Falten(a) + '\0';
    return s;
}

}  // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data runs first and fills
// the table, and the test of the same name is then called once for each row, so the two names must
// stay in step.
class tst_uKartenliste : public QObject {
    Q_OBJECT
private slots:
    void reversedCardsAreThoseOfTheTurnedSet_data();
    void reversedCardsAreThoseOfTheTurnedSet();
    void searchFindsFoldedTextInOneCell_data();
    void searchFindsFoldedTextInOneCell();
    void typingNarrowsLikeAFullSearch_data();
    void typingNarrowsLikeAFullSearch();
    void sortsEveryColumnStablyWithEmptyLast_data();
    void sortsEveryColumnStablyWithEmptyLast();
    void aLargeListSortsAsAPlainStableSort();
    void aNewStandShowsInItsRowWhichKeepsItsPlace();
    void countsGoToTheCardOfTheirDirection();
    void tableGivesTheCellsAsShownInGerman();
};

void tst_uKartenliste::reversedCardsAreThoseOfTheTurnedSet_data()
{
    QTest::addColumn<TStrArray2D>("set");
    QTest::newRow("distinct") << TStrArray2D{{"a", "x", "y"}, {"b", "z"}};
    QTest::newRow("a translation of several words")
        << TStrArray2D{{"Haus", "house", "home"}, {"Heim", "home"}, {"Bau", "house"}};
    // The word "a" stands in three rows, not all adjacent, and "x" and "X" differ in case alone,
    // so the merge options have something to decide on both sides.
    QTest::newRow("a word in two rows") << TStrArray2D{{"a", "x"}, {"a", "y", "x"}, {"b", "X"}, {"a", "z"}};
    // Covers empty translations, a row that has a question and nothing else, and an empty
    // question.
    QTest::newRow("empty translations, a row without") << TStrArray2D{{"a", ""}, {"b"}, {"c", "", "d"}, {"", "d"}};
    QTest::newRow("a translation twice in its row") << TStrArray2D{{"a", "x", "x"}, {"b", "x"}, {"a", "x"}};
    QTest::newRow("words out of order, case")
        << TStrArray2D{{"b", "Z"}, {"a", "Z"}, {"C", "z"}, {"a", "Z"}, {"B", "Z"}};
    // small random sets: few letters, so that texts meet often
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Seeded by the row's number, so that a failing row can be run again by its name. The
        // standard leaves the algorithm of uniform_int_distribution open, so another standard
        // library may draw other sets.
        std::mt19937 rng(seed);
        const auto unter = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        // From 0 to 24 rows, so the empty set can occur too. Each row gets a one-letter question
        // and up to four translations, about one in eight of them empty.
        TStrArray2D set(std::size_t(unter(25)));
        for (TStrArray& zeile : set) {
            zeile.push_back(std::string(1, "ABCDa"[unter(5)]));
            for (int t = unter(5); t > 0; --t)
                zeile.push_back(unter(8) == 0 ? std::string() : std::string(1, "abcdeABx"[unter(8)]));
        }
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(seed))) << set;
    }
}

void tst_uKartenliste::reversedCardsAreThoseOfTheTurnedSet()
{
    QFETCH(TStrArray2D, set);
    for (int bits = 0; bits < 8; ++bits) {
        const uFormat::MergeOptions optionen = optionenVon(bits);
        const QByteArray wo = "options " + QByteArray::number(bits);
        // MergeEntries changes its argument, so each of the eight option sets starts from a fresh
        // copy of the table's set.
        TStrArray2D hin = set;
        uFormat::MergeEntries(hin, optionen);  // as the files' set is built
        const uKartenliste::Bestand bestand(hin, optionen);

        // the plain way: the set turned around into rows of its own, its cards and their entries
        TStrArray2D turned;
        uUmkehrung::Umkehren(hin, optionen, turned);
        const uKartensatz::Kartensatz plain(turned);
        const uKartensatz::Kartensatz& karten = bestand.Karten(Richtung::Umgekehrt);
        // Equal counts, together with each question of the plain set being found below, rule out
        // both missing and extra cards. The cards' numbers may differ between the two, which is
        // why they are looked up by question.
        QVERIFY2(karten.Anzahl() == plain.Anzahl(), wo);
        for (std::size_t k = 0; k < plain.Anzahl(); ++k) {
            const std::size_t karte = karten.Finde(plain.Frage(k));
            QVERIFY2(karte != uKartensatz::Kartensatz::npos, wo);
            TStrArray erwartet = uKartensatz::Eintrag(turned, plain, k, optionen);
            // The entry begins with the question, whereas AntwortenVon gives the answers alone.
            erwartet.erase(erwartet.begin());
            const TStrArray antworten = bestand.AntwortenVon(Richtung::Umgekehrt, karte);
            if (antworten != erwartet) {
                // Joins the answers with "|" for the failure message, so that an empty answer or a
                // changed order can be seen.
                const auto text = [](const TStrArray& a) {
                    return QString::fromStdString(
                        std::accumulate(a.begin(), a.end(), std::string(),
                                        [](std::string s, const std::string& t) { return s + t + '|'; }));
                };
                QFAIL(qPrintable(QStringLiteral("%1, %2: %3 against %4")
                                     .arg(QString::fromLatin1(wo), QString::fromStdString(std::string(plain.Frage(k))),
                                          text(antworten), text(erwartet))));
            }
        }

        // sorted by answers, the cards follow their answers' folded texts
        // (cards without answers last)
        Kartenliste liste(uKartenliste::Bestand::Bauen(hin, optionen), {}, {}, kHeute);
        // The list has its own Bestand, built from the same set and options as the one above, so a
        // row's direction and card number can be looked up in that one.
        liste.sort(uKartenliste::SpalteAntworten);
        for (int r = 1; r < liste.rowCount(); ++r) {
            const auto vorher = liste.Karte(r - 1), karte = liste.Karte(r);
            const std::string a = gefalteteAntworten(bestand, vorher.richtung, vorher.karte);
            const std::string b = gefalteteAntworten(bestand, karte.richtung, karte.karte);
            // Neighbours are enough to prove the whole order. An empty b is allowed after
            // anything, but once a is empty b must be too, which keeps the cards without answers
            // together at the end.
            QVERIFY2(b.empty() || (!a.empty() && a <= b), wo + " row " + QByteArray::number(r) + ": "
                                                              + QByteArray::fromStdString(a) + " / "
                                                              + QByteArray::fromStdString(b));
        }

        // a search finds the cards whose question or one of whose answers holds the text
        for (const char* text : {"a", "x", "B", "d", "Z"}) {
            // The same list is searched for five texts in turn and none continues the one before,
            // so the hits of one search must not limit the next.
            liste.Suchen(filterVon(QString::fromLatin1(text), QString()));
            std::vector<std::pair<Richtung, std::size_t>> gefunden, erwartet;
            for (int r = 0; r < liste.rowCount(); ++r)
                gefunden.emplace_back(liste.Karte(r).richtung, liste.Karte(r).karte);
            const std::string nadel = uKartenliste::Falten(text);
            for (const Richtung richtung : {Richtung::Hin, Richtung::Umgekehrt})
                for (std::size_t k = 0; k < bestand.Karten(richtung).Anzahl(); ++k) {
                    // Question and answers are searched one at a time, never joined, so a text
                    // that would only match across the border of two of them does not count.
                    bool trifft =
                        uKartenliste::Falten(bestand.Karten(richtung).Frage(k)).find(nadel) != std::string::npos;
                    for (const std::string& antwort : bestand.AntwortenVon(richtung, k))
                        trifft = trifft || uKartenliste::Falten(antwort).find(nadel) != std::string::npos;
                    if (trifft)
                        erwartet.emplace_back(richtung, k);
                }
            // The list is still sorted by answers here, while the expected cards were collected by
            // direction and number. Sorting the found ones makes this a comparison of which cards
            // match, not of their order.
            std::sort(gefunden.begin(), gefunden.end());
            QVERIFY2(gefunden == erwartet, wo + " text " + text);
        }
    }
}

void tst_uKartenliste::searchFindsFoldedTextInOneCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kaesten");  // h heute fällig, u überfällig, n neu, z zurückgestellt, f<n> Fach n
    QTest::addColumn<QString>("erwartet");
    // An empty filter lets all sixteen cards through: the forward ones in the order of the set,
    // then the reversed ones.
    QTest::newRow("nothing asked") << ""
                                   << ""
                                   << "Straße|Bär|ёлка|ガイド|łódź|Haus|Film|street|road|bear|Tannenbaum|"
                                      "Führer|Boot|house|home|Film";
    // street and road are found through their answer, Straße. A search for a word therefore also
    // brings up the cards that lead back to it.
    QTest::newRow("ß as ss, case") << "STRASSE"
                                   << ""
                                   << "Straße|street|road";
    QTest::newRow("ß typed") << "straße"
                             << ""
                             << "Straße|street|road";
    QTest::newRow("umlaut without its dots") << "bar"
                                             << ""
                                             << "Bär|bear";
    QTest::newRow("umlaut typed") << "BÄR"
                                  << ""
                                  << "Bär|bear";
    QTest::newRow("Russian е for ё, upper case") << "ЕЛКА"
                                                 << ""
                                                 << "ёлка|Tannenbaum";
    QTest::newRow("kana without sound marks") << "カイト"
                                              << ""
                                              << "ガイド|Führer";
    QTest::newRow("kana with sound marks") << "ガイ"
                                           << ""
                                           << "ガイド|Führer";
    // Unicode has no decomposition of ł into l and a mark, so stripping marks alone would not find
    // this one.
    QTest::newRow("Polish ł as l") << "lodz"
                                   << ""
                                   << "łódź|Boot";
    QTest::newRow("in an answer only") << "road"
                                       << ""
                                       << "Straße|road";
    QTest::newRow("spaces around") << "  HOME "
                                   << ""
                                   << "Haus|home";
    // Haus has the answers house and home. The text would match if they were searched as one
    // string without a border; the next two rows ask the same of question and answer.
    QTest::newRow("across two answers") << "househome"
                                        << ""
                                        << "";
    QTest::newRow("across question and answer") << "haushouse"
                                                << ""
                                                << "";
    QTest::newRow("across a cell's end") << "ushou"
                                         << ""
                                         << "";
    // Due today includes what is overdue (Bär, road) but leaves out ガイド, which is overdue and set
    // aside, and the new cards.
    QTest::newRow("due today") << ""
                               << "h"
                               << "Straße|Bär|road";
    // Strictly before today, so Straße, due on the day itself, drops out.
    QTest::newRow("overdue") << ""
                             << "u"
                             << "Bär|road";
    QTest::newRow("new") << ""
                         << "n"
                         << "ёлка|Haus|Film|bear|Tannenbaum|Führer|Boot|house|home|Film";
    QTest::newRow("set aside") << ""
                               << "z"
                               << "ガイド|Haus";
    // Filters narrow each other: ten cards are new and two are set aside, but Haus alone is both.
    QTest::newRow("new and set aside") << ""
                                       << "nz"
                                       << "Haus";
    QTest::newRow("Fach 2") << ""
                            << "f2"
                            << "Straße|street";
    QTest::newRow("Fach 1, set aside too") << ""
                                           << "f1"
                                           << "ガイド";
    // The text alone finds Straße, street and road; street is due tomorrow and falls away.
    QTest::newRow("text and due today") << "stra"
                                        << "h"
                                        << "Straße|road";
    QTest::newRow("overdue and Fach") << ""
                                      << "uf4"
                                      << "road";
}

void tst_uKartenliste::searchFindsFoldedTextInOneCell()
{
    QFETCH(QString, text);
    QFETCH(QString, kaesten);
    QFETCH(QString, erwartet);
    const auto liste = fixture();
    // the index built on another thread, as the window does
    auto index = std::async(std::launch::async, [&] { return liste->SuchindexBauen(); });
    // get() waits for the other thread to finish, so the list is not changed or searched while the
    // index is being built from it.
    liste->SuchindexSetzen(index.get());
    liste->Suchen(filterVon(text, kaesten));
    QCOMPARE(fragen(*liste), erwartet);
    QCOMPARE(liste->Treffer(), std::size_t(liste->rowCount()));
}

void tst_uKartenliste::typingNarrowsLikeAFullSearch_data()
{
    QTest::addColumn<QStringList>("tasten");  // the text after each keystroke
    QTest::addColumn<QString>("kaesten");
    QTest::addColumn<int>("sortiert");  // a column sorted descending first, or -1
    QTest::newRow("a word typed") << QStringList{"s", "st", "str", "stra", "straß"} << "" << -1;
    // Going back from "hou" to "ho" must bring back cards that the longer text had ruled out, and
    // "ha" after "h" must not start from the hits of "ho".
    QTest::newRow("a letter deleted") << QStringList{"h", "ho", "hou", "ho", "h", "ha"} << "" << -1;
    QTest::newRow("a letter replaced") << QStringList{"b", "bo", "b", "be", "bea"} << "n" << -1;
    // "e " adds nothing but a space, and "ел" is Cyrillic after the Latin "el", so no earlier hits
    // can be reused there.
    QTest::newRow("in a sorted list") << QStringList{"e", "e ", "el", "ел", "елк"} << ""
                                      << int(uKartenliste::SpalteFach);
    QTest::newRow("marks typed later") << QStringList{"ba", "bä", "bär", "bä"} << "h" << int(uKartenliste::SpalteFrage);
}

void tst_uKartenliste::typingNarrowsLikeAFullSearch()
{
    QFETCH(QStringList, tasten);
    QFETCH(QString, kaesten);
    QFETCH(int, sortiert);
    // This list lives through all keystrokes and carries its state from search to search, while
    // each text is also given to a fresh list that searches once. Neither is handed an index
    // through SuchindexSetzen, so searching without that step is covered as well.
    const auto liste = fixture();
    if (sortiert >= 0)
        liste->sort(sortiert, Qt::DescendingOrder);
    for (const QString& text : tasten) {
        liste->Suchen(filterVon(text, kaesten));
        const auto neu = fixture();
        // The fresh list needs the same sort, because the comparison includes the order of the
        // rows.
        if (sortiert >= 0)
            neu->sort(sortiert, Qt::DescendingOrder);
        neu->Suchen(filterVon(text, kaesten));
        QVERIFY2(fragen(*liste) == fragen(*neu), qPrintable(text));
    }
}

void tst_uKartenliste::sortsEveryColumnStablyWithEmptyLast_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<bool>("absteigend");
    QTest::addColumn<QString>("erwartet");
    using namespace uKartenliste;
    // The order follows the folded texts: Bär counts as "bar" and comes before bear, łódź stands
    // among the words with l, and Cyrillic and kana follow the Latin words.
    QTest::newRow("Frage") << int(SpalteFrage) << false
                           << "Bär|bear|Boot|Film|Film|Führer|Haus|home|house|łódź|road|Straße|street|Tannenbaum|"
                              "ёлка|ガイド";
    QTest::newRow("Frage descending")
        << int(SpalteFrage) << true
        << "ガイド|ёлка|Tannenbaum|street|Straße|road|łódź|house|home|Haus|Führer|Film|Film|Boot|bear|Bär";
    // The names are questions, ordered by answers that are not shown: bear leads because its
    // answer is Bär, then Bär with bear, then łódź with Boot. Haus (house, home) follows house and
    // home, whose answer is Haus.
    QTest::newRow("Antworten") << int(SpalteAntworten) << false
                               << "bear|Bär|łódź|Film|Film|ガイド|house|home|Haus|Boot|street|road|Straße|ёлка|"
                                  "Tannenbaum|Führer";
    // Turning an ascending result upside down would also reverse the cards within each direction;
    // here they keep their order.
    QTest::newRow("Richtung descending, ties in their order")
        << int(SpalteRichtung) << true
        << "street|road|bear|Tannenbaum|Führer|Boot|house|home|Film|Straße|Bär|ёлка|ガイド|łódź|Haus|Film";
    QTest::newRow("Fach, new last") << int(SpalteFach) << false
                                    << "ガイド|Straße|street|Bär|road|łódź|ёлка|Haus|Film|bear|Tannenbaum|Führer|"
                                       "Boot|house|home|Film";
    // Empty cells stay at the end in both directions, so descending is not the mirror image of
    // ascending.
    QTest::newRow("Fach descending, new still last")
        << int(SpalteFach) << true
        << "łódź|road|Bär|Straße|street|ガイド|ёлка|Haus|Film|bear|Tannenbaum|Führer|Boot|house|home|Film";
    QTest::newRow("Fällig") << int(SpalteFaellig) << false
                            << "road|Bär|ガイド|Straße|street|łódź|ёлка|Haus|Film|bear|Tannenbaum|Führer|Boot|"
                               "house|home|Film";
    // Sorted by the moment and not by the day shown: Bär at 8:00, Film at 9:00 and the reversed
    // Film at 10:00 all fall on 14.03.2026.
    QTest::newRow("Letzte Antwort") << int(SpalteLetzteAntwort) << false
                                    << "road|Straße|Bär|Film|Film|ёлка|ガイド|łódź|Haus|street|bear|Tannenbaum|"
                                       "Führer|Boot|house|home";
    // A count of 0 is a value and not an empty cell, so the cards never answered come first here,
    // unlike in the date column.
    QTest::newRow("Antworten gegeben") << int(SpalteAntwortenGegeben) << false
                                       << "ёлка|ガイド|łódź|Haus|street|bear|Tannenbaum|Führer|Boot|house|home|"
                                          "Film|Bär|road|Straße|Film";
    // Straße and the reversed Film tie at 1, and Bär ties at 0 with the cards never answered. Ties
    // keep the cards' order, so Bär comes before ёлка.
    QTest::newRow("Nicht gewusst descending")
        << int(SpalteNichtGewusst) << true
        << "Film|road|Straße|Film|Bär|ёлка|ガイド|łódź|Haus|street|bear|Tannenbaum|Führer|Boot|house|home";
    QTest::newRow("Stabilität") << int(SpalteStabilitaet) << false
                                << "ガイド|street|Straße|Bär|road|łódź|ёлка|Haus|Film|bear|Tannenbaum|Führer|Boot|"
                                   "house|home|Film";
    // "ja" comes before the empty cells, which go last as in the other columns.
    QTest::newRow("Zurückgestellt") << int(SpalteZurueckgestellt) << false
                                    << "ガイド|Haus|Straße|Bär|ёлка|łódź|Film|street|road|bear|Tannenbaum|Führer|"
                                       "Boot|house|home|Film";
}

void tst_uKartenliste::sortsEveryColumnStablyWithEmptyLast()
{
    QFETCH(int, spalte);
    QFETCH(bool, absteigend);
    QFETCH(QString, erwartet);
    const auto liste = fixture();
    liste->sort(spalte, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(fragen(*liste), erwartet);
    // a search keeps the order, and a sort keeps the search
    liste->Suchen(filterVon(QString(), QStringLiteral("n")));
    // The six names are the cards that are not new. Taking them out of the expected order leaves
    // what the search for new cards must show, in the sorted order.
    QStringList neu;
    for (const QString& f : erwartet.split(u'|'))
        if (f != u"Straße" && f != u"Bär" && f != u"ガイド" && f != u"łódź" && f != u"street" && f != u"road")
            neu << f;
    QCOMPARE(fragen(*liste), neu.join(u'|'));
    // Sorting twice under a running search must not bring back the hidden cards; the number of
    // rows is what is checked.
    liste->sort(uKartenliste::SpalteRichtung);
    liste->sort(spalte, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(liste->rowCount(), neu.size());
}

void tst_uKartenliste::aLargeListSortsAsAPlainStableSort()
{
    // enough cards to be sorted in two halves and merged; questions of few
    // letters, so that many share their first bytes or are equal once folded
    std::mt19937 rng(3);
    // ß and ss, and ka and KA, fold to the same bytes, so different questions can become equal and
    // test the stability of the sort.
    const char* const silben[] = {"a", "Ä", "b", "ß", "ss", "ka", "KA"};
    TStrArray2D hin;
    // The number in the translation is unique, which gives 60000 different reversed questions.
    // Together with the forward cards that passes the 100000 checked below.
    for (int i = 0; i < 60000; ++i) {
        std::string frage;
        for (int s = 0; s < 9; ++s)
            frage += silben[rng() % std::size(silben)];
        hin.push_back({frage + std::to_string(i % 7000), "x" + std::to_string(i)});
    }
    for (const bool absteigend : {false, true}) {
        Kartenliste liste(uKartenliste::Bestand::Bauen(hin, {}), {}, {}, kHeute);
        // the plain form: every card's folded question, in the cards' order, stably sorted
        std::vector<std::pair<std::string, int>> erwartet;
        // The list is not sorted yet, so r is the card's original place. It travels with the
        // folded text and leads back to the card after sorting.
        for (int r = 0; r < liste.rowCount(); ++r)
            erwartet.emplace_back(uKartenliste::Falten(liste.Karte(r).frage), r);
        QVERIFY(erwartet.size() > 100000);
        // Compares the text alone and swaps the comparison for descending. Comparing whole pairs,
        // or reversing the ascending result, would decide ties by r or turn them round.
        std::stable_sort(erwartet.begin(), erwartet.end(), [&](const auto& a, const auto& b) {
            return absteigend ? a.first > b.first : a.first < b.first;
        });
        // Has to be recorded before liste.sort, since Karte(r) goes by the rows as they stand at
        // the moment.
        std::vector<std::pair<Richtung, std::size_t>> karten;
        for (int r = 0; r < liste.rowCount(); ++r)
            karten.emplace_back(liste.Karte(r).richtung, liste.Karte(r).karte);
        liste.sort(uKartenliste::SpalteFrage, absteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
        for (int r = 0; r < liste.rowCount(); ++r) {
            const uKartenliste::KarteDerZeile karte = liste.Karte(r);
            const auto& soll = karten[std::size_t(erwartet[std::size_t(r)].second)];
            if (karte.richtung != soll.first || karte.karte != soll.second)
                QFAIL(qPrintable(QStringLiteral("row %1").arg(r)));
        }
    }
}

void tst_uKartenliste::aNewStandShowsInItsRowWhichKeepsItsPlace()
{
    const auto liste = fixture();
    liste->Suchen(filterVon(QString(), QStringLiteral("n")));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteFrage), QStringLiteral("ёлка"));
    const int zeilen = liste->rowCount();
    // Created after the search, so it counts just the signals of StandSetzen.
    QSignalSpy geaendert(liste.get(), &QAbstractItemModel::dataChanged);
    // Each value is one the new card did not have, so that a cell left stale would show: Fach 3,
    // due in three days, stability 4.0, set aside.
    const Stand stand{3, kHeute + 3, false, 4.0, 6.5, kHeute, true};
    liste->StandSetzen(0, stand);
    QCOMPARE(geaendert.size(), 1);
    // The two arguments are the top left and bottom right cell, so the signal covers row 0 alone.
    QCOMPARE(geaendert.front().at(0).toModelIndex().row(), 0);
    QCOMPARE(geaendert.front().at(1).toModelIndex().row(), 0);
    // it no longer matches "neu", but stays until the next search
    QCOMPARE(liste->rowCount(), zeilen);
    QCOMPARE(liste->Karte(0).frage, std::string("ёлка"));
    QCOMPARE(liste->StandVon(0), stand);
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteFach), QStringLiteral("3"));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteFaellig), QStringLiteral("17.03.2026"));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteStabilitaet), QStringLiteral("4,0"));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteZurueckgestellt), QStringLiteral("ja"));
    // the next keystroke looks again
    liste->Suchen(filterVon(QString(), QStringLiteral("n")));
    // The filter is the same as before. The search must still test the cards again and not take an
    // unchanged filter as a reason to keep its hits.
    QVERIFY(!fragen(*liste).contains(QStringLiteral("ёлка")));
}

void tst_uKartenliste::countsGoToTheCardOfTheirDirection()
{
    const auto liste = fixture();
    liste->Suchen(filterVon(QStringLiteral("film"), QString()));
    QCOMPARE(liste->rowCount(), 2);
    QCOMPARE(liste->Karte(0).richtung, Richtung::Hin);
    QCOMPARE(liste->Karte(1).richtung, Richtung::Umgekehrt);
    // Counted from 0 in the turned set: street, road, bear, Tannenbaum, Führer, Boot, house, home,
    // Film.
    QCOMPARE(liste->Karte(1).karte, std::size_t(8));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteAntwortenGegeben), QStringLiteral("7"));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteNichtGewusst), QStringLiteral("3"));
    QCOMPARE(zelle(*liste, 1, uKartenliste::SpalteAntwortenGegeben), QStringLiteral("1"));
    QCOMPARE(zelle(*liste, 1, uKartenliste::SpalteNichtGewusst), QStringLiteral("1"));

    // new counts replace the old; a card not among them has none
    QSignalSpy geaendert(liste.get(), &QAbstractItemModel::dataChanged);
    // The forward Film is left out on purpose: its 7 and 3 must go, not stay beside the new
    // counts.
    liste->KennzahlenSetzen({{Richtung::Umgekehrt, uLernstandVerlauf::KartenSchluessel("Film"), 4, 0, zeit(2, 7, 0)}});
    QCOMPARE(geaendert.size(), 1);
    // Without counts the number reads "0" while the date is empty.
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteAntwortenGegeben), QStringLiteral("0"));
    QCOMPARE(zelle(*liste, 0, uKartenliste::SpalteLetzteAntwort), QString());
    QCOMPARE(zelle(*liste, 1, uKartenliste::SpalteAntwortenGegeben), QStringLiteral("4"));
    QCOMPARE(zelle(*liste, 1, uKartenliste::SpalteLetzteAntwort), QStringLiteral("02.03.2026"));
}

void tst_uKartenliste::tableGivesTheCellsAsShownInGerman()
{
    const auto liste = fixture();
    // Tabelle follows the search, so three of the sixteen cards are expected below the header row.
    liste->Suchen(filterVon(QStringLiteral("stra"), QString()));
    // Numbers are shown with a decimal comma and one place: 3.26 becomes "3,3" and 5.125 becomes
    // "5,1". Due days count from 14.03.2026: street at +1 gives the 15th, road at -5 the 9th.
    const TStrArray2D erwartet{
        {"Frage", "Antworten", "Richtung", "Fach", "Fällig", "Letzte Antwort", "Antworten gegeben", "Nicht gewusst",
         "Stabilität (Tage)", "Schwierigkeit", "Zurückgestellt"},
        // the last answer late in the evening: its day in local time
        {"Straße", "street, road", "Wort → Übersetzung", "2", "14.03.2026", "13.03.2026", "5", "1", "3,3", "5,1", ""},
        {"street", "Straße", "Übersetzung → Wort", "2", "15.03.2026", "", "0", "0", "2,0", "5,1", ""},
        {"road", "Straße", "Übersetzung → Wort", "4", "09.03.2026", "01.03.2026", "3", "2", "45,5", "5,1", ""},
    };
    QCOMPARE(liste->Tabelle(), erwartet);
    // The header of the view and the first row of the table must carry the same titles, column by
    // column.
    for (int spalte = 0; spalte < uKartenliste::Spalten; ++spalte)
        QCOMPARE(liste->headerData(spalte, Qt::Horizontal).toString().toStdString(), erwartet[0][std::size_t(spalte)]);

    // a new card: no date, no memory, "neu" for its Fach
    liste->Suchen(filterVon(QStringLiteral("ЁЛКА"), QString()));
    // Row 0 holds the titles, so the first card is at 1. The search also finds Tannenbaum, whose
    // answer is ёлка, in the row below.
    QCOMPARE(liste->Tabelle().at(1),
             (TStrArray{"ёлка", "Tannenbaum", "Wort → Übersetzung", "neu", "", "", "0", "0", "", "", ""}));
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc file has to be included
// after the class because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_uKartenliste)
#include "tst_uKartenliste.moc"
