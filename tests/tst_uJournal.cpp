#include "training/progress/uJournal.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using uJournal::Art;
using uJournal::Satz;
using uLernstand::Richtung;

Q_DECLARE_METATYPE(uJournal::Satz)

namespace {

constexpr std::uint64_t kGeraet = 0x0123456789abcdefull;

Satz antwort(qint64 nummer, std::string frage)
{
    return Satz{nummer, Art::Antwort, 1765000000 + nummer, 2461000, Richtung::Hin, 3, 1, 7, 19, std::move(frage)};
}

QByteArray journal(std::initializer_list<Satz> saetze)
{
    QByteArray bytes = uJournal::Kopf(kGeraet);
    for (const Satz& satz : saetze)
        bytes += uJournal::Zeile(satz);
    return bytes;
}

std::vector<qint64> nummern(const uJournal::Gelesen& gelesen)
{
    std::vector<qint64> n;
    for (const Satz& satz : gelesen.saetze)
        n.push_back(satz.nummer);
    return n;
}

}  // namespace

class tst_uJournal : public QObject {
    Q_OBJECT
private slots:
    void recordsReadBackAsWritten_data();
    void recordsReadBackAsWritten();
    void whatASyncToolLeaves();
    void journalOfANewerProgramYieldsItsHeaderOnly();
    void journalsAndTheirCopiesAreFound();
    void appendingBeginsALineOfItsOwn();
};

void tst_uJournal::recordsReadBackAsWritten_data()
{
    QTest::addColumn<Satz>("satz");
    QTest::newRow("new card") << Satz{1, Art::Antwort, 1765000000, 2461000, Richtung::Hin, 1,
                                      0, std::nullopt, 0,          "Haus"};
    QTest::newRow("known card, reversed")
        << Satz{2, Art::Antwort, 1765000001, 2461000, Richtung::Umgekehrt, 4, 2, 30, 81, "house"};
    QTest::newRow("action") << Satz{3, Art::Eingriff, 1765000002, 2461001, Richtung::Hin, 3,
                                    0, std::nullopt,  0,          "Haus"};
    QTest::newRow("taken back") << Satz{4, Art::Widerruf, 1765000003, 2461001, Richtung::Hin, 2,
                                        0, std::nullopt,  0,          "Haus"};
    // the line's own separators, the escape, other control bytes and scripts stay the card's
    QTest::newRow("awkward question") << antwort(5, std::string("a\tb\nc%d\re\x7f\x01 \xD0\x9C\xE6\x97\xA5 %41"));
    QTest::newRow("empty question") << antwort(6, std::string());
}

void tst_uJournal::recordsReadBackAsWritten()
{
    QFETCH(Satz, satz);
    const QByteArray zeile = uJournal::Zeile(satz);
    QVERIFY(zeile.endsWith('\n'));
    QCOMPARE(zeile.count('\n'), 1);
    QCOMPARE(uJournal::SatzAus(zeile.chopped(1)), std::optional<Satz>(satz));
    // any byte changed is caught by the check (or makes the line no record)
    for (qsizetype i = 0; i + 1 < zeile.size(); ++i) {
        QByteArray falsch = zeile.chopped(1);
        falsch[i] = char(falsch[i] ^ 0x04);
        QVERIFY2(uJournal::SatzAus(falsch) != std::optional<Satz>(satz), qPrintable(QString::number(i)));
    }
}

// Copies cut off, damaged lines, a later reading from where the last one stopped.
void tst_uJournal::whatASyncToolLeaves()
{
    const QByteArray ganz = journal({antwort(1, "eins"), antwort(2, "zwei"), antwort(3, "drei")});
    const uJournal::Gelesen alles = uJournal::Lesen(ganz);
    QVERIFY(alles.kopf);
    QCOMPARE(alles.version, uJournal::kVersion);
    QCOMPARE(alles.geraet, kGeraet);
    QCOMPARE(nummern(alles), (std::vector<qint64>{1, 2, 3}));
    QCOMPARE(alles.ende, ganz.size());
    QVERIFY(alles.beschaedigt.empty());

    // cut off in the middle of the third record: it waits for a whole copy
    const qsizetype dritte = ganz.lastIndexOf('\n', ganz.size() - 2) + 1;
    for (const qsizetype laenge : {dritte + 1, ganz.size() - 1}) {
        const uJournal::Gelesen teil = uJournal::Lesen(ganz.first(laenge));
        QCOMPARE(nummern(teil), (std::vector<qint64>{1, 2}));
        QCOMPARE(teil.ende, dritte);
        QVERIFY(teil.beschaedigt.empty());
        // the whole copy later is read on from there
        QCOMPARE(nummern(uJournal::Lesen(ganz, teil.ende)), (std::vector<qint64>{3}));
    }
    // cut off inside the header: no journal yet
    QVERIFY(!uJournal::Lesen(ganz.first(10)).kopf);
    // an offset that is no start of a line reads from the start
    QCOMPARE(nummern(uJournal::Lesen(ganz, dritte + 3)), (std::vector<qint64>{1, 2, 3}));

    // a damaged line is skipped and named by its line (the header is line 1), the rest is read
    QByteArray beschaedigt = ganz;
    beschaedigt[ganz.indexOf("zwei") + 1] = 'X';
    const uJournal::Gelesen gelesen = uJournal::Lesen(beschaedigt);
    QCOMPARE(nummern(gelesen), (std::vector<qint64>{1, 3}));
    QCOMPARE(gelesen.beschaedigt, (std::vector<qint64>{3}));
    QCOMPARE(gelesen.ende, beschaedigt.size());
    // an empty line is nothing at all
    QCOMPARE(nummern(uJournal::Lesen(ganz + "\n" + uJournal::Zeile(antwort(4, "vier")))),
             (std::vector<qint64>{1, 2, 3, 4}));
    // what is no journal at all
    QVERIFY(!uJournal::Lesen(QByteArray("Lumerix-Abgleich 1 xyz\n")).kopf);
    QVERIFY(!uJournal::Lesen(QByteArray("irgendetwas\n") + uJournal::Zeile(antwort(1, "x"))).kopf);
}

void tst_uJournal::journalOfANewerProgramYieldsItsHeaderOnly()
{
    const QByteArray neuer =
        QByteArray("Lumerix-Abgleich 2 ") + uJournal::KennungText(kGeraet) + "\n" + uJournal::Zeile(antwort(1, "eins"));
    const uJournal::Gelesen gelesen = uJournal::Lesen(neuer);
    QVERIFY(gelesen.kopf);
    QCOMPARE(gelesen.version, 2);
    QCOMPARE(gelesen.geraet, kGeraet);
    QVERIFY(gelesen.saetze.empty());
}

void tst_uJournal::journalsAndTheirCopiesAreFound()
{
    QTemporaryDir dir;
    const QString id = QString::fromLatin1(uJournal::KennungText(kGeraet));
    QCOMPARE(uJournal::Dateiname(kGeraet), id + QStringLiteral(".journal"));
    const QStringList gelesen = {
        id + QStringLiteral(".journal"),
        id + QString::fromUtf8(" (Konfliktkopie von laptop 2026-12-18).journal"),
        id + QStringLiteral(" (conflicted copy 2026-12-18 101010).journal"),
        id + QStringLiteral(".sync-conflict-20261218-101010-ABCDEFG.journal"),
        id + QStringLiteral("_conflict-20261218-101010.journal"),
        id + QStringLiteral(".journal.conflict"),
        QStringLiteral("fedcba9876543210.journal"),
    };
    const QStringList uebergangen = {
        QStringLiteral(".") + id + QStringLiteral(".journal"),  // hidden: a tool's own
        QStringLiteral("~") + id + QStringLiteral(".journal"),  // a tool's temporary file
        id + QStringLiteral(".journal.tmp"),                    // the same
        QStringLiteral("0123456789abcdeX.journal"),             // no id
        QStringLiteral("notizen.txt"),
        id + QStringLiteral(".txt"),  // no journal
    };
    for (const QString& name : gelesen + uebergangen) {
        QFile datei(dir.filePath(name));
        QVERIFY(datei.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(id + QStringLiteral(".journal.d")));  // a folder is no journal
    QStringList gefunden;
    for (const QString& pfad : uJournal::Dateien(dir.path()))
        gefunden << QFileInfo(pfad).fileName();
    QStringList erwartet = gelesen;
    std::sort(erwartet.begin(), erwartet.end());
    std::sort(gefunden.begin(), gefunden.end());
    QCOMPARE(gefunden, erwartet);
    QCOMPARE(uJournal::Ordner(dir.path()), dir.filePath(QStringLiteral("Lumerix-Abgleich")));
}

void tst_uJournal::appendingBeginsALineOfItsOwn()
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(uJournal::Dateiname(kGeraet));
    const std::vector<Satz> erste = {antwort(1, "eins"), antwort(2, "zwei")};
    QVERIFY(uJournal::Anhaengen(pfad, kGeraet, erste));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), journal({erste[0], erste[1]}));
    datei.close();
    // a process that died while writing left half a line: it stays, a damaged record
    QVERIFY(datei.open(QIODevice::Append));
    datei.write(uJournal::Zeile(antwort(3, "drei")).first(12));
    datei.close();
    const std::vector<Satz> dann = {antwort(3, "drei")};
    QVERIFY(uJournal::Anhaengen(pfad, kGeraet, dann));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const uJournal::Gelesen gelesen = uJournal::Lesen(datei.readAll());
    QCOMPARE(nummern(gelesen), (std::vector<qint64>{1, 2, 3}));
    QCOMPARE(gelesen.beschaedigt, (std::vector<qint64>{4}));
    // a folder that is away is not created: the record waits
    errno = 0;
    QVERIFY(!uJournal::Anhaengen(dir.filePath(QStringLiteral("weg/x.journal")), kGeraet, dann));
    QCOMPARE(errno, ENOENT);
}

QTEST_GUILESS_MAIN(tst_uJournal)
#include "tst_uJournal.moc"
