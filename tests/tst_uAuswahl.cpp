#include "training/answers/uAuswahl.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <set>

namespace {

// A set written "a|b/c/d" in a data row: cards by "/", a card's answers by "|".
TStrArray2D satz(const QString& text)
{
    TStrArray2D karten;
    for (const QString& karte : text.split(u'/')) {
        TStrArray antworten;
        for (const QString& a : karte.split(u'|'))
            antworten.push_back(a.toStdString());
        karten.push_back(antworten);
    }
    return karten;
}

QStringList sortiert(const TStrArray& antworten)
{
    QStringList liste;
    for (const std::string& a : antworten)
        liste.push_back(QString::fromStdString(a));
    liste.sort();
    return liste;
}

// Made-up Latin words of the given length, distinct for distinct numbers.
std::string wort(std::size_t nummer, std::size_t laenge)
{
    std::string w(laenge, 'a');
    for (std::size_t i = 0; i < laenge; ++i, nummer /= 26)
        w[i] = char('a' + nummer % 26);
    return w;
}

}  // namespace

class tst_uAuswahl : public QObject {
    Q_OBJECT
private slots:
    void offersOnlyWrongAnswers_data();
    void offersOnlyWrongAnswers();
    void prefersTheCardsScriptAndLength();
    void takesOtherScriptsWhenItsOwnRunsShort();
    void sameSeedSameChoice();
};

void tst_uAuswahl::offersOnlyWrongAnswers_data()
{
    QTest::addColumn<QString>("karten");
    // every answer the choice may take for card 0, sorted, "|" between
    QTest::addColumn<QString>("moeglich");
    QTest::addColumn<int>("anzahl");

    QTest::newRow("one card alone") << "Haus"
                                    << "" << 0;
    QTest::newRow("two cards") << "Haus/Baum"
                               << "Baum" << 1;
    QTest::newRow("three cards") << "Haus/Baum/Tisch"
                                 << "Baum|Tisch" << 2;
    QTest::newRow("more cards than needed") << "Haus/Baum/Tisch/Stuhl/Tür"
                                            << "Baum|Stuhl|Tisch|Tür" << 3;
    // another card's answer that is right for this card, however written
    QTest::newRow("right answers of the card left out")
        << "gehen (ging)|laufen/gehen/ laufen /gehen (ging)/rennen/springen/Lauf"
        << "Lauf|rennen|springen" << 3;
    QTest::newRow("the card's own form with brackets left out") << "gehen/gehen (ging)/rennen"
                                                                << "rennen" << 1;
    QTest::newRow("decomposed the same") << "été/e\u0301te\u0301/hiver"
                                         << "hiver" << 1;
    // one answer of several cards comes once
    QTest::newRow("duplicates once") << "Haus/Baum/Baum/Baum"
                                     << "Baum" << 1;
    QTest::newRow("a card without answers") << "<>/Baum/Tisch"
                                            << "Baum|Tisch" << 2;
}

void tst_uAuswahl::offersOnlyWrongAnswers()
{
    QFETCH(QString, karten);
    QFETCH(QString, moeglich);
    QFETCH(int, anzahl);

    TStrArray2D set = satz(karten);
    if (set[0] == TStrArray{"<>"})
        set[0].clear();
    const uAuswahl::Auswahl auswahl(set);
    const QStringList erlaubt = moeglich.isEmpty() ? QStringList() : moeglich.split(u'|');
    for (unsigned seed = 0; seed < 50; ++seed) {
        std::mt19937 random(seed);
        const QStringList gewaehlt = sortiert(auswahl.Waehlen(0, random));
        QCOMPARE(gewaehlt.size(), anzahl);
        QCOMPARE(QSet<QString>(gewaehlt.begin(), gewaehlt.end()).size(), anzahl);
        for (const QString& g : gewaehlt)
            QVERIFY2(erlaubt.contains(g), qPrintable(g));
    }
}

// Among thousands of Latin words of the same length, the card's Cyrillic
// neighbours come first, the ones of its own length before the others.
void tst_uAuswahl::prefersTheCardsScriptAndLength()
{
    TStrArray2D set = satz("собака/кошка/лошадь/корова/медведь/я/здравствуйте");
    for (std::size_t i = 0; i < 5000; ++i)
        set.push_back({wort(i, 6)});
    const uAuswahl::Auswahl auswahl(set);
    std::set<QString> dritte;
    for (unsigned seed = 0; seed < 50; ++seed) {
        std::mt19937 random(seed);
        const QStringList gewaehlt = sortiert(auswahl.Waehlen(0, random));
        QCOMPARE(gewaehlt.size(), 3);
        QVERIFY(gewaehlt.contains("лошадь") && gewaehlt.contains("корова"));
        const QString d = gewaehlt.contains("кошка") ? "кошка" : "медведь";
        QVERIFY2(gewaehlt.contains(d), qPrintable(gewaehlt.join(u' ')));
        dritte.insert(d);
    }
    // the two of nearest length take turns
    QCOMPARE(dritte.size(), std::size_t(2));
}

void tst_uAuswahl::takesOtherScriptsWhenItsOwnRunsShort()
{
    const TStrArray2D set = satz("собака/кошка/house/tree/ありがとう");
    const uAuswahl::Auswahl auswahl(set);
    std::mt19937 random(7);
    const QStringList gewaehlt = sortiert(auswahl.Waehlen(0, random));
    QCOMPARE(gewaehlt.size(), 3);
    QVERIFY(gewaehlt.contains("кошка"));
}

// The choice is the random generator's: the same seed gives the same
// answers in the same order, other seeds other answers.
void tst_uAuswahl::sameSeedSameChoice()
{
    TStrArray2D set;
    for (std::size_t i = 0; i < 2000; ++i)
        set.push_back({wort(i, 3 + i % 8), wort(i + 7777, 5)});
    const uAuswahl::Auswahl auswahl(set);
    std::set<TStrArray> verschiedene;
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::mt19937 a(seed), b(seed);
        const TStrArray erste = auswahl.Waehlen(42, a);
        QCOMPARE(erste.size(), std::size_t(3));
        QVERIFY(erste == auswahl.Waehlen(42, b));
        verschiedene.insert(erste);
    }
    QVERIFY(verschiedene.size() > 15);
}

QTEST_APPLESS_MAIN(tst_uAuswahl)
#include "tst_uAuswahl.moc"
