#include "training/uSitzung.h"

#include "training/uLernstand.h"

#include "support/FixedClock.h"
#include "support/StandText.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace standtext;
using uLernstand::Richtung;

namespace {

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
    void newCardsPerDay_data();
    void newCardsPerDay();
    void everyAnswerIsAHistoryRow();

private:
    QString datei() const { return dir_->filePath(QStringLiteral("lernstand.sqlite")); }
    // A sitting on the day the clock shows, every card answered "gewusst";
    // returns the cards it asked and the new ones among them.
    std::pair<std::size_t, std::size_t> sitzen(int karten, std::size_t neuProTag, Richtung richtung = Richtung::Hin);
    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_uSitzung::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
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
    const std::vector<uLernstand::Antwort> erwartet{{beginn, Richtung::Hin, false, std::nullopt, 0, karte},
                                                    {beginn + 7, Richtung::Hin, true, 0, 1, karte}};
    QVERIFY(lernstand.Verlauf(0) == erwartet);
    uhr.SetDay(kHeute + 1);
    QCOMPARE(sitzen(1, 20), (std::pair<std::size_t, std::size_t>(1, 0)));
}

QTEST_GUILESS_MAIN(tst_uSitzung)
#include "tst_uSitzung.moc"
