#include "training/scheduler/uFSRS.h"

#include <QtTest>

#include <cmath>
#include <numeric>
#include <utility>

using namespace uFSRS;

namespace {

constexpr qint64 kTag0 = 2460000;

// The memory after answering notes, the i-th after tage[i] days (tage[0] is
// the first answer's day, counted from kTag0), with the interval after each.
struct Verlauf {
    Gedaechtnis gedaechtnis;
    QList<int> intervalle;
};

Verlauf beantworten(const QList<int>& noten, const QList<int>& tage)
{
    Verlauf verlauf;
    qint64 heute = kTag0;
    for (qsizetype i = 0; i < noten.size(); ++i) {
        heute += tage[i];
        const Note note = static_cast<Note>(noten[i]);
        verlauf.gedaechtnis = i == 0 ? Anfang(note, heute) : NachWiederholung(verlauf.gedaechtnis, note, heute);
        verlauf.intervalle.append(Intervall(verlauf.gedaechtnis.stabilitaet));
    }
    return verlauf;
}

}  // namespace

class tst_uFSRS : public QObject {
    Q_OBJECT
private slots:
    void referenceSequences_data();
    void referenceSequences();
    void higherGradeRemembersLongerAndEasier_data();
    void higherGradeRemembersLongerAndEasier();
    void stabilityIsTheDaysToNinetyPercent();
    void intervalMeetsTheRetention_data();
    void intervalMeetsTheRetention();
    void intervalBoundsAndRounding_data();
    void intervalBoundsAndRounding();
    void stabilityForAnInterval_data();
    void stabilityForAnInterval();
    void dueDaysInASitting();
};

// Answer sequences with the values of the reference scheduler's test suite
// (default parameters, no random spread of intervals). An interval of 0 there
// is a step within the same day (the card comes again minutes later): the
// model sees it as a same-day review and it is not compared here, because the
// sitting, not the model, asks such a card again.
void tst_uFSRS::referenceSequences_data()
{
    QTest::addColumn<QList<int>>("noten");       // 1 Again, 2 Hard, 3 Good, 4 Easy
    QTest::addColumn<QList<int>>("tage");        // days before each answer
    QTest::addColumn<QList<int>>("intervalle");  // the interval after each answer; 0: not compared
    QTest::addColumn<double>("stabilitaet");     // after the last answer; < 0: not compared
    QTest::addColumn<double>("schwierigkeit");   // after the last answer; < 0: not compared

    // each answer given on the day it is due
    QTest::newRow("good, lapse twice, good")
        << QList<int>{3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3} << QList<int>{0, 0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12}
        << QList<int>{0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12, 21} << -1.0 << -1.0;
    QTest::newRow("again, then good") << QList<int>{1, 3, 3, 3, 3, 3} << QList<int>{0, 0, 1, 3, 8, 21} << QList<int>{}
                                      << 53.62691 << 6.3574867;
    QTest::newRow("easy ten times in a day") << QList<int>(10, 4) << QList<int>(10, 0) << QList<int>{} << -1.0 << 1.0;
}

void tst_uFSRS::referenceSequences()
{
    QFETCH(QList<int>, noten);
    QFETCH(QList<int>, tage);
    QFETCH(QList<int>, intervalle);
    QFETCH(double, stabilitaet);
    QFETCH(double, schwierigkeit);

    const Verlauf verlauf = beantworten(noten, tage);
    for (qsizetype i = 0; i < intervalle.size(); ++i) {
        if (intervalle[i] != 0)
            QCOMPARE(verlauf.intervalle[i], intervalle[i]);
    }
    if (stabilitaet >= 0)
        QVERIFY2(std::abs(verlauf.gedaechtnis.stabilitaet - stabilitaet) < 1e-4,
                 qPrintable(QString::number(verlauf.gedaechtnis.stabilitaet, 'g', 10)));
    if (schwierigkeit >= 0)
        QVERIFY2(std::abs(verlauf.gedaechtnis.schwierigkeit - schwierigkeit) < 1e-4,
                 qPrintable(QString::number(verlauf.gedaechtnis.schwierigkeit, 'g', 10)));
    QCOMPARE(verlauf.gedaechtnis.letzterTag, kTag0 + std::accumulate(tage.begin(), tage.end(), qint64(0)));
}

// From one memory, each grade leaves a longer stability and a lower
// difficulty than the one below it: first answer, a same-day review, a review
// on the due day and long after it. "nicht gewusst" never leaves a card more
// stable than before, not even a card forgotten long ago whose stability
// was tiny; "gewusst" never less, not even on the same day.
void tst_uFSRS::higherGradeRemembersLongerAndEasier_data()
{
    QTest::addColumn<bool>("erste");
    QTest::addColumn<double>("stabilitaet");
    QTest::addColumn<double>("schwierigkeit");
    QTest::addColumn<int>("tage");

    QTest::newRow("first answer") << true << 0.0 << 0.0 << 0;
    QTest::newRow("same day") << false << 12.0 << 5.0 << 0;
    QTest::newRow("on the due day") << false << 12.0 << 5.0 << 12;
    QTest::newRow("long overdue") << false << 12.0 << 5.0 << 400;
    QTest::newRow("tiny stability, easy, long overdue") << false << 0.1 << 1.0 << 400;
    QTest::newRow("great stability, hard, same day") << false << 300.0 << 9.0 << 0;
}

void tst_uFSRS::higherGradeRemembersLongerAndEasier()
{
    QFETCH(bool, erste);
    QFETCH(double, stabilitaet);
    QFETCH(double, schwierigkeit);
    QFETCH(int, tage);

    const Gedaechtnis vorher{stabilitaet, schwierigkeit, kTag0};
    const auto nach = [&](Note note) {
        return erste ? Anfang(note, kTag0) : NachWiederholung(vorher, note, kTag0 + tage);
    };
    for (const auto& [niedriger, hoeher] :
         {std::pair{Note::Again, Note::Hard}, std::pair{Note::Hard, Note::Good}, std::pair{Note::Good, Note::Easy}}) {
        QVERIFY(nach(niedriger).stabilitaet < nach(hoeher).stabilitaet);
        QVERIFY(nach(niedriger).schwierigkeit >= nach(hoeher).schwierigkeit);
    }
    if (!erste) {
        QVERIFY(nach(Note::Again).stabilitaet < vorher.stabilitaet);
        QVERIFY(nach(Note::Good).stabilitaet >= vorher.stabilitaet);
    }
    QCOMPARE(nach(Note::Good).letzterTag, kTag0 + tage);
}

// The stability is the number of days after which recall has fallen to 90 %.
void tst_uFSRS::stabilityIsTheDaysToNinetyPercent()
{
    for (const double s : {0.5, 2.3065, 30.0, 1000.0}) {
        QCOMPARE(Abrufwahrscheinlichkeit(0, s), 1.0);
        QVERIFY(std::abs(Abrufwahrscheinlichkeit(s, s) - 0.9) < 1e-12);
        QVERIFY(Abrufwahrscheinlichkeit(2 * s, s) < Abrufwahrscheinlichkeit(s, s));
        QVERIFY(Abrufwahrscheinlichkeit(2 * s, s) > 0.0);
    }
}

// At the interval, rounded to whole days, recall has fallen to the desired
// retention: within half a day of the exact point.
void tst_uFSRS::intervalMeetsTheRetention_data()
{
    QTest::addColumn<double>("stabilitaet");
    QTest::addColumn<double>("retention");

    QTest::newRow("S 10, 80 %") << 10.0 << 0.80;
    QTest::newRow("S 10, 97 %") << 10.0 << 0.97;
    QTest::newRow("S 75.3, 90 %") << 75.3 << 0.90;
    QTest::newRow("S 400, 85 %") << 400.0 << 0.85;
}

void tst_uFSRS::intervalMeetsTheRetention()
{
    QFETCH(double, stabilitaet);
    QFETCH(double, retention);

    const int tage = Intervall(stabilitaet, retention);
    QVERIFY(Abrufwahrscheinlichkeit(tage - 0.5, stabilitaet) >= retention);
    QVERIFY(Abrufwahrscheinlichkeit(tage + 0.5, stabilitaet) <= retention);
}

void tst_uFSRS::intervalBoundsAndRounding_data()
{
    QTest::addColumn<double>("stabilitaet");
    QTest::addColumn<double>("retention");
    QTest::addColumn<int>("tage");

    QTest::newRow("tiny stability: 1 day") << MinStabilitaet << 0.97 << 1;
    QTest::newRow("below a day at a high retention") << 1.0 << 0.97 << 1;
    QTest::newRow("100 years at most") << 1e6 << 0.80 << MaxIntervall;
    QTest::newRow("beyond any int") << 1e300 << 0.90 << MaxIntervall;
    // at 90 % the interval is S itself, to the nearest day, a half to the even day
    QTest::newRow("2.49") << 2.49 << 0.90 << 2;
    QTest::newRow("2.51") << 2.51 << 0.90 << 3;
    QTest::newRow("2.5 to the even 2") << 2.5 << 0.90 << 2;
    QTest::newRow("3.5 to the even 4") << 3.5 << 0.90 << 4;
}

void tst_uFSRS::intervalBoundsAndRounding()
{
    QFETCH(double, stabilitaet);
    QFETCH(double, retention);
    QFETCH(int, tage);
    QCOMPARE(Intervall(stabilitaet, retention), tage);
}

// A card whose progress is only its interval starts with the stability whose
// interval that is.
void tst_uFSRS::stabilityForAnInterval_data()
{
    QTest::addColumn<double>("retention");

    QTest::newRow("80 %") << 0.80;
    QTest::newRow("90 %") << 0.90;
    QTest::newRow("97 %") << 0.97;
}

void tst_uFSRS::stabilityForAnInterval()
{
    QFETCH(double, retention);
    for (const int tage : {1, 3, 7, 14, 30, 365}) {
        const double s = StabilitaetFuerIntervall(tage, retention);
        QCOMPARE(Intervall(s, retention), tage);
        QVERIFY(std::abs(Abrufwahrscheinlichkeit(tage, s) - retention) < 1e-9);
        if (retention == 0.90)
            QVERIFY(std::abs(s - tage) < 1e-9);
    }
}

// Again: again in this sitting. Known after not being known the same day: the
// next day. Known otherwise: the interval.
void tst_uFSRS::dueDaysInASitting()
{
    const Gedaechtnis nichtGewusst = Anfang(Note::Again, kTag0);
    QCOMPARE(TageBisFaellig(nichtGewusst, Note::Again, false), 0);
    const Gedaechtnis dannGewusst = NachWiederholung(nichtGewusst, Note::Good, kTag0);
    QCOMPARE(TageBisFaellig(dannGewusst, Note::Good, true), 1);

    const Gedaechtnis gewusst = Anfang(Note::Good, kTag0);
    QCOMPARE(TageBisFaellig(gewusst, Note::Good, false), 2);  // the first stability of Good, 2.3065 days
    const Gedaechtnis spaeter = NachWiederholung(gewusst, Note::Good, kTag0 + 2);
    QCOMPARE(TageBisFaellig(spaeter, Note::Good, false), Intervall(spaeter.stabilitaet));
    QVERIFY(TageBisFaellig(spaeter, Note::Good, false, 0.80) > TageBisFaellig(spaeter, Note::Good, false, 0.97));
    QCOMPARE(TageBisFaellig(spaeter, Note::Again, false), 0);
}

QTEST_APPLESS_MAIN(tst_uFSRS)
#include "tst_uFSRS.moc"
