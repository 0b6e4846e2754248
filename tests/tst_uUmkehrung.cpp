#include "reference/uFormat_Plain.h"
#include "training/set/uUmkehrung.h"

#include "support/TableText.h"

#include <QtTest>

#include <random>

using uFormat::MergeOptions;

Q_DECLARE_METATYPE(TStrArray2D)

namespace {

MergeOptions optionsOf(int bits)
{
    return MergeOptions{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// Each translation of each row, in order, as a row (translation, word): the
// cards the plain merging is then held against.
TStrArray2D turned(const TStrArray2D& set)
{
    TStrArray2D rows;
    for (const TStrArray& row : set)
        for (std::size_t t = 1; t < row.size(); ++t)
            if (!row[t].empty())
                rows.push_back({row[t], row[0]});
    return rows;
}

}  // namespace

class tst_uUmkehrung : public QObject {
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void givesThePlainMergeOfTheTurnedRows();
};

void tst_uUmkehrung::examples_data()
{
    QTest::addColumn<TStrArray2D>("set");
    QTest::addColumn<int>("options");
    QTest::addColumn<TStrArray2D>("expected");

    // a translation of two words becomes one card with both as answers
    QTest::newRow("merged") << table("Haus,house,home/Heim,home") << 1 << table("house,Haus/home,Haus,Heim");
    QTest::newRow("not merged") << table("Haus,house,home/Heim,home") << 0 << table("house,Haus/home,Haus/home,Heim");
    // a word merged with itself (the same file twice) answers twice unless de-duplicated
    QTest::newRow("answers twice") << table("Haus,house/Haus,house") << 1 << table("house,Haus,Haus");
    QTest::newRow("answers once") << table("Haus,house/Haus,house") << 3 << table("house,Haus");
    QTest::newRow("answers sorted") << table("b,x/A,x/c,x") << 5 << table("x,A,b,c");
    // the moves of the merging as the training set has them
    QTest::newRow("merge order follows the moves")
        << table("1,a/2,a/x,b/3,a/y,c/4,a") << 1 << table("a,1,2,4,3/c,y/b,x");
    QTest::newRow("translations differing in case stay apart")
        << table("Haus,House/haus,house") << 7 << table("House,Haus/house,haus");
    // nothing to ask: an empty translation, a word without translations
    QTest::newRow("empty translation asks nothing") << table("Haus,,house,") << 7 << table("house,Haus");
    QTest::newRow("word alone") << table("Haus") << 7 << table("-");
    QTest::newRow("empty set") << table("-") << 7 << table("-");
    // an empty word is an answer like any other
    QTest::newRow("empty word") << table(",x") << 7 << table("x,");
    // the files' placeholder rows are gone: a translation "2x" is a card
    QTest::newRow("1x and 2x are cards") << table("zweimal,2x/einmal,1x/doppelt,2x") << 1
                                         << table("2x,zweimal,doppelt/1x,einmal");
}

void tst_uUmkehrung::examples()
{
    QFETCH(TStrArray2D, set);
    QFETCH(int, options);
    QFETCH(TStrArray2D, expected);

    TStrArray2D reversed = table("alt,old");
    uUmkehrung::Umkehren(set, optionsOf(options), reversed);
    QCOMPARE(dump(reversed), dump(expected));
}

// Generated sets, every combination of the options: the reversed set is
// exactly what the training set's plain merging makes of the turned rows.
void tst_uUmkehrung::givesThePlainMergeOfTheTurnedRows()
{
    for (unsigned seed = 1; seed <= 80; ++seed) {
        std::mt19937 rng(seed);
        const auto below = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        TStrArray2D set(std::size_t(below(30)));
        for (TStrArray& row : set) {
            row.push_back(std::string(1, char('A' + below(5))));
            for (int t = below(5); t > 0; --t)
                row.push_back(below(8) == 0 ? std::string() : std::string(1, "abcdeABx"[below(8)]));
        }
        for (int bits = 0; bits < 8; ++bits) {
            TStrArray2D plain = turned(set);
            uFormat::Plain::MergeEntries(plain, optionsOf(bits));
            TStrArray2D reversed;
            uUmkehrung::Umkehren(set, optionsOf(bits), reversed);
            if (reversed != plain) {
                qWarning("seed %u, options %d, set:\n%s", seed, bits, dump(set).constData());
                QCOMPARE(dump(reversed), dump(plain));
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_uUmkehrung)
#include "tst_uUmkehrung.moc"
