// A year of Karteikasten sittings by the system clock, moved day by day by
// libfaketime: CTest starts this program with the library preloaded, reading
// the faked time from a file the test rewrites each day (tests/CMakeLists.txt);
// nothing here installs a clock of its own. Three words in a list, the store
// in the program's data folder (XDG_DATA_HOME of the test's own), every card
// answered "gewusst" whenever it comes up: each card is asked on the first day
// and no more than 8 times in the year (nor fewer than 4: the days did move it
// on). "lumerix --due", started as a child under the same faked day, counts
// what the day's sitting asks on every day a card comes up, the day before and
// the day after it, so no card comes up on a day it is not due nor stays away
// on a day it is.

#include "storage/u_Fa0_2.h"
#include "training/uEinstellungen.h"
#include "training/set/uFormat.h"
#include "training/progress/uLernstand.h"
#include "training/uSitzung.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <optional>
#include <set>

namespace {

const QDate kErsterTag(2027, 10, 1);  // the year holds a 29 February
constexpr int kTage = 365;
const TStrArray2D Woerter{{"Haus", "house"}, {"Baum", "tree"}, {"Hund", "dog"}};

}  // namespace

class tst_Lernjahr : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void aYearOfKnownCards();

private:
    // Moves the clock of this process, and of the children it starts, to noon
    // of tag; it runs on from there.
    void Stellen(const QDate& tag);
    // What "lumerix --due" prints for the list, behind the day it ran on.
    QString Due() const;
    // What it should print with faellig cards of the list due word to
    // translation (the other way round no card was ever asked).
    QString Erwartet(int faellig) const;

    QString uhr_;  // the file libfaketime reads the time from
    QTemporaryDir dir_;
    QString liste_;
};

void tst_Lernjahr::initTestCase()
{
    const QString bibliothek = qEnvironmentVariable("LUMERIX_FAKETIME");
    if (bibliothek.isEmpty() || !QFileInfo::exists(bibliothek))
        QSKIP("libfaketime (Debian package faketime) was not found: the system clock cannot be moved");
    uhr_ = qEnvironmentVariable("FAKETIME_TIMESTAMP_FILE");
    QVERIFY2(!uhr_.isEmpty(), "FAKETIME_TIMESTAMP_FILE is not set");

    // the clock follows the file, in steps of a day, whatever the real date
    for (const QDate tag : {kErsterTag.addDays(-1), kErsterTag}) {
        Stellen(tag);
        QVERIFY2(QDate::currentDate() == tag,
                 qPrintable(QStringLiteral("the clock shows %1 instead of %2 written to %3: "
                                           "libfaketime is not in effect (LD_PRELOAD=%4)")
                                .arg(QDate::currentDate().toString(Qt::ISODate), tag.toString(Qt::ISODate), uhr_,
                                     qEnvironmentVariable("LD_PRELOAD"))));
    }

    QVERIFY(dir_.isValid());
    // the program's data and configuration folders, here and in the children
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("share"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    liste_ = dir_.filePath(QStringLiteral("jahr.lum"));
    QVERIFY(u_Fa0_2::Save2File(QFile::encodeName(liste_).toStdString(), Woerter));
}

void tst_Lernjahr::cleanupTestCase()
{
    if (!uhr_.isEmpty())
        QFile::remove(uhr_);
}

void tst_Lernjahr::Stellen(const QDate& tag)
{
    // a new file put in place whole: the library reads it at every look at the clock
    QSaveFile datei(uhr_);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(QStringLiteral("@%1 12:00:00\n").arg(tag.toString(Qt::ISODate)).toLatin1());
    QVERIFY(datei.commit());
}

QString tst_Lernjahr::Due() const
{
    QProcess program;
    program.start(QStringLiteral(LUMERIX_PROGRAM), {QStringLiteral("--due"), liste_});
    const QString tag = QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ');
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return tag + QStringLiteral("lumerix --due did not finish");
    return tag + QString::fromUtf8(program.readAllStandardOutput()) + QString::fromUtf8(program.readAllStandardError())
           + (program.exitCode() == 0 ? QString() : QStringLiteral("exit code %1").arg(program.exitCode()));
}

QString tst_Lernjahr::Erwartet(int faellig) const
{
    const QString zeile = QString::fromUtf8("%1 fällig, 3 Karten; umgekehrt: 3 fällig, 3 Karten\n").arg(faellig);
    return QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + liste_ + QStringLiteral(": ") + zeile
           + QStringLiteral("Gesamt: ") + zeile;
}

void tst_Lernjahr::aYearOfKnownCards()
{
    TStrArray2D set;
    QVERIFY(uFormat::BuildTrainingSet({QFile::encodeName(liste_).toStdString()}, {}, set));
    std::mt19937 random(2027);
    std::map<std::string, std::vector<QDate>> gefragt;  // the days each card came up
    bool gestern = false;                               // a card came up yesterday
    std::optional<qint64> naechster;                    // the next day a card is due, from yesterday's sitting
    for (int i = 0; i < kTage; ++i) {
        const QDate tag = kErsterTag.addDays(i);
        Stellen(tag);
        QCOMPARE(QDate::currentDate(), tag);
        // the settings are the defaults, as --due finds them
        uSitzung::Sitzung sitzung(set, uLernstand::Richtung::Hin, {}, uLernstand::StandardDatei(), random,
                                  uKarteikasten::StandardFsrs(), uEinstellungen::kNeuProTagStandard);
        QVERIFY(sitzung.Lernstand().Bewahrt());
        const bool heute = sitzung.Faellig() > 0;
        if (heute || gestern || naechster == tag.toJulianDay() + 1)
            QCOMPARE(Due(), Erwartet(int(sitzung.Faellig())));

        std::set<std::string> heuteGefragt;
        while (!sitzung.Fertig()) {
            const std::string frage = sitzung.Eintrag().front();
            // known at once, a card does not come back the same day
            QVERIFY2(heuteGefragt.insert(frage).second, frage.c_str());
            QVERIFY(sitzung.Antworten(true));
        }
        QCOMPARE(heuteGefragt.size(), sitzung.Faellig());
        for (const std::string& frage : heuteGefragt)
            gefragt[frage].push_back(tag);
        if (heute)
            QCOMPARE(Due(), Erwartet(0));
        gestern = heute;
        naechster = sitzung.Ergebnis().naechsterTag;
        QVERIFY(naechster > tag.toJulianDay());
    }

    QCOMPARE(gefragt.size(), Woerter.size());
    for (const auto& [frage, tage] : gefragt) {
        QStringList liste;
        for (const QDate& tag : tage)
            liste << tag.toString(Qt::ISODate);
        const QByteArray meldung = (QString::fromStdString(frage) + QStringLiteral(": ") + liste.join(u' ')).toUtf8();
        QCOMPARE(tage.front(), kErsterTag);
        // the intervals grow, so even a year of known answers asks only a few times
        QVERIFY2(tage.size() <= 8, meldung.constData());
        QVERIFY2(tage.size() >= 4, meldung.constData());
        qInfo("%s", meldung.constData());
    }
}

QTEST_GUILESS_MAIN(tst_Lernjahr)
#include "tst_Lernjahr.moc"
