#include "training/progress/uJournal.h"
#include "training/progress/uLernstand.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace uLernstand;
using uFSRS::Note;
using uKarteikasten::Stand;

namespace {

// Noon of a day in the tests' calendar (seconds since 1970); day 0 is 2026-01-05.
qint64 mittag(int tag)
{
    return QDateTime(QDate(2026, 1, 5).addDays(tag), QTime(12, 0)).toSecsSinceEpoch();
}

qint64 tagVon(qint64 zeit)
{
    return uJournal::TagVon(zeit);
}

const std::shared_ptr<const uKarteikasten::Planer>& planer()
{
    static const std::shared_ptr<const uKarteikasten::Planer> fsrs = std::make_shared<uKarteikasten::Fsrs>(0.9);
    return fsrs;
}

// Everything of a card's Stand, the memory to the last bit.
QByteArray text(const Stand& s)
{
    return QByteArray("Fach ") + QByteArray::number(s.fach) + " faellig " + QByteArray::number(s.faellig) + " S "
           + QByteArray::number(s.stabilitaet, 'g', 17) + " D " + QByteArray::number(s.schwierigkeit, 'g', 17)
           + " zuletzt " + QByteArray::number(s.letzterTag) + (s.neu ? " neu" : "")
           + (s.zurueckgestellt ? " zurueckgestellt" : "");
}

QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreiben(const QString& datei, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

Stand standVon(Lernstand& lernstand, Richtung richtung, const std::string& frage, qint64 heute)
{
    const TStrArray2D set{{frage, "x"}};
    return lernstand.Laden(richtung, uKartensatz::Kartensatz(set), heute)[0];
}

// Keeps an answer of grade note at zeit to the card as a sitting would, from
// the Stand the store knows then (a miss the same day known to its history
// counts): the number of its history row, nothing when it was not kept.
std::optional<qint64> antworten(Lernstand& lernstand, Richtung richtung, const std::string& frage, Note note,
                                qint64 zeit, Stand* vorher = nullptr)
{
    const qint64 tag = tagVon(zeit);
    const Stand stand = standVon(lernstand, richtung, frage, tag);
    bool nachFehler = false;
    if (!stand.neu)
        for (const Antwort& a : lernstand.Verlauf(uKarteikasten::Tagesbeginn(tag)))
            nachFehler |= a.richtung == richtung && a.karte == KartenSchluessel(frage) && !a.Gewusst();
    Stand nachher = planer()->Planen(stand, note, tag, nachFehler);
    nachher.zurueckgestellt = stand.zurueckgestellt;
    const Antwort antwort{zeit,
                          richtung,
                          note,
                          stand.neu ? std::nullopt : std::optional<int>(uKarteikasten::IntervallVon(stand)),
                          int(nachher.faellig - tag),
                          0,
                          Abfrage::Aufdecken};
    qint64 nummer = 0;
    if (!lernstand.Speichern(frage, nachher, antwort, &nummer))
        return std::nullopt;
    if (vorher)
        *vorher = stand;
    return nummer;
}

// One installation: its store, and its own copy of the synced folder.
struct Installation {
    QString datei;
    QString ordner;
    std::uint64_t geraet = 0;
    std::unique_ptr<Lernstand> lernstand;

    // A new start (a sitting, the card list): the store opened and brought
    // together with the folder.
    Abgleichsbericht Oeffnen(qint64 heute)
    {
        lernstand.reset();
        lernstand = std::make_unique<Lernstand>(datei);
        lernstand->AbgleichSetzen(Abgleich{ordner, geraet, planer()});
        return lernstand->Abgleichen(heute);
    }
    QString Journal() const { return QDir(uJournal::Ordner(ordner)).filePath(uJournal::Dateiname(geraet)); }
};

enum class Kopie { Ganz, Abgeschnitten, Konflikt };

// A sync tool's copy of von's journal into nach's folder: whole, cut off
// anywhere, or beside it under a conflict copy's name.
void kopieren(const Installation& von, const Installation& nach, Kopie art, std::mt19937& zufall)
{
    QByteArray bytes = inhalt(von.Journal());
    if (bytes.isEmpty())
        return;
    const QString ordner = uJournal::Ordner(nach.ordner);
    QString ziel = QDir(ordner).filePath(uJournal::Dateiname(von.geraet));
    if (art == Kopie::Abgeschnitten)
        bytes.truncate(std::uniform_int_distribution<qsizetype>(1, bytes.size() - 1)(zufall));
    if (art == Kopie::Konflikt)
        ziel = QDir(ordner).filePath(QString::fromLatin1(uJournal::KennungText(von.geraet))
                                     + QString::fromUtf8(" (Konfliktkopie %1).journal").arg(zufall() % 3));
    QVERIFY(schreiben(ziel, bytes));
}

// A card's history without what may differ between installations (the
// row's place, the installation it came from), in one order.
QStringList verlaufText(Lernstand& lernstand, Richtung richtung, const std::string& frage)
{
    QStringList zeilen;
    for (const Ereignis& e : lernstand.KartenVerlauf(richtung, frage))
        zeilen << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(e.antwort.zeit)
                      .arg(e.eingriff ? int(*e.eingriff) : -1)
                      .arg(e.eingriff ? -1 : int(e.antwort.note))
                      .arg(e.antwort.vorher ? *e.antwort.vorher : -1)
                      .arg(e.eingriff ? -1 : e.antwort.nachher)
                      .arg(int(e.antwort.abfrage));
    zeilen.sort();
    return zeilen;
}

// Runs tun in a child process that is killed with SIGKILL after warte
// microseconds, or when it is done: whether it was killed.
bool getoetet(const std::function<void()>& tun, int warte)
{
    const pid_t kind = fork();
    if (kind < 0)
        return false;
    if (kind == 0) {
        tun();
        raise(SIGKILL);
        _exit(3);
    }
    usleep(useconds_t(warte));
    kill(kind, SIGKILL);
    int status = 0;
    return waitpid(kind, &status, 0) == kind && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const std::vector<std::string> kFragen = {
    "Haus", "Baum", "Katze", "Hund", "Tisch", "Stuhl", "\xD0\x94\xD0\xBE\xD0\xBC", "\xE5\xAE\xB6"};

}  // namespace

class tst_uAbgleich : public QObject {
    Q_OBJECT
private slots:
    void init();

    void twoInstallationsAgree_data();
    void twoInstallationsAgree();
    void thePastGoesToTheJournalTheFirstTime();
    void folderAwayTrainingGoesOn();
    void newerJournalsAndDamagedRecords();
    void countingWritesNothing();
    void killDuringTheMergeLosesNothing();
    void aCopiedHomeTakesANewId();
    void anAnswerJudgedAnewTravelsAsOne();

private:
    Installation installation(const char* name, std::uint64_t geraet) const
    {
        return Installation{dir_->filePath(QStringLiteral("%1/lernstand.sqlite").arg(QLatin1String(name))),
                            dir_->filePath(QStringLiteral("%1/Abgleich").arg(QLatin1String(name))), geraet, nullptr};
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_uAbgleich::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void tst_uAbgleich::twoInstallationsAgree_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("kopie");
    for (int seed = 1; seed <= 3; ++seed) {
        QTest::addRow("whole copies %d", seed) << seed << int(Kopie::Ganz);
        QTest::addRow("copies cut off %d", seed) << seed << int(Kopie::Abgeschnitten);
        QTest::addRow("conflict copies %d", seed) << seed << int(Kopie::Konflikt);
    }
}

// Two installations answer while apart over days, their journals copied
// between them at random moments (whole, cut off mid-record, or as conflict
// copies), some answers taken back; each evening they meet and one acts on a
// card. Afterwards both show what one installation shows that was given all
// those answers and actions in time order: every card's Stand and history.
void tst_uAbgleich::twoInstallationsAgree()
{
    QFETCH(int, seed);
    QFETCH(int, kopie);
    std::mt19937 zufall{std::uint32_t(seed)};
    Installation a = installation("a", 0x1111222233334444ull);
    Installation b = installation("b", 0x9999888877776666ull);  // above a's id: b comes second at a tie
    Installation* beide[2] = {&a, &b};
    QVERIFY(QDir().mkpath(a.ordner) && QDir().mkpath(b.ordner));
    a.Oeffnen(tagVon(mittag(0)));
    b.Oeffnen(tagVon(mittag(0)));

    // what the one installation is given, in the order of the replay
    struct Schritt {
        qint64 zeit;
        std::uint64_t geraet;
        int folge;
        Richtung richtung;
        std::string frage;
        std::optional<Note> note;
        std::optional<Eingriff> eingriff;
    };
    std::vector<Schritt> alle;
    int folge = 0;
    const auto karte = [&] {
        return std::pair(zufall() % 3 == 0 ? Richtung::Umgekehrt : Richtung::Hin, kFragen[zufall() % kFragen.size()]);
    };
    constexpr int kTage = 6;
    for (int tag = 0; tag < kTage; ++tag) {
        for (int k = 0; k < 24; ++k) {
            Installation& hier = *beide[zufall() % 2];
            if (zufall() % 4 == 0)
                hier.Oeffnen(tagVon(mittag(tag)));  // a new sitting: it takes in what reached its folder
            const auto [richtung, frage] = karte();
            const Note note = Note(1 + zufall() % 4);
            // two answers share each second: ties are broken by the installation
            const qint64 zeit = mittag(tag) + (k / 2) * 60;
            Stand vorher;
            const std::optional<qint64> nummer = antworten(*hier.lernstand, richtung, frage, note, zeit, &vorher);
            QVERIFY(nummer);
            if (zufall() % 7 == 0)
                QVERIFY(hier.lernstand->Zuruecknehmen(richtung, frage, vorher, *nummer));  // never given
            else
                alle.push_back(Schritt{zeit, hier.geraet, folge++, richtung, frage, note, std::nullopt});
            if (zufall() % 3 == 0) {
                const int von = int(zufall() % 2);
                kopieren(*beide[von], *beide[1 - von], Kopie(kopie), zufall);
            }
        }
        // the evening: together, and one acts on a card
        for (int von = 0; von < 2; ++von)
            kopieren(*beide[von], *beide[1 - von], Kopie::Ganz, zufall);
        a.Oeffnen(tagVon(mittag(tag)));
        b.Oeffnen(tagVon(mittag(tag)));
        Installation& hier = *beide[zufall() % 2];
        const auto [richtung, frage] = karte();
        const Eingriff eingriff = Eingriff(1 + zufall() % 4);
        const qint64 zeit = mittag(tag) + 6 * 3600;
        const std::string_view fragen[] = {frage};
        QVERIFY(hier.lernstand->Eingreifen(eingriff, richtung, fragen, tagVon(zeit), zeit));
        alle.push_back(Schritt{zeit, hier.geraet, folge++, richtung, frage, std::nullopt, eingriff});
    }
    for (int von = 0; von < 2; ++von)
        kopieren(*beide[von], *beide[1 - von], Kopie::Ganz, zufall);
    const qint64 danach = tagVon(mittag(kTage));
    a.Oeffnen(danach);
    b.Oeffnen(danach);

    Lernstand eine(dir_->filePath(QStringLiteral("eine/lernstand.sqlite")));
    std::sort(alle.begin(), alle.end(), [](const Schritt& x, const Schritt& y) {
        return std::tie(x.zeit, x.geraet, x.folge) < std::tie(y.zeit, y.geraet, y.folge);
    });
    for (const Schritt& s : alle) {
        if (s.note) {
            QVERIFY(antworten(eine, s.richtung, s.frage, *s.note, s.zeit));
        } else {
            const std::string_view fragen[] = {s.frage};
            QVERIFY(eine.Eingreifen(*s.eingriff, s.richtung, fragen, tagVon(s.zeit), s.zeit));
        }
    }
    for (const Richtung richtung : {Richtung::Hin, Richtung::Umgekehrt})
        for (const std::string& frage : kFragen) {
            const QByteArray erwartet = text(standVon(eine, richtung, frage, danach));
            const QByteArray name =
                QByteArray::fromStdString(frage) + (richtung == Richtung::Hin ? " hin" : " zurueck");
            QVERIFY2(text(standVon(*a.lernstand, richtung, frage, danach)) == erwartet,
                     name + ": " + text(standVon(*a.lernstand, richtung, frage, danach)) + " / " + erwartet);
            QVERIFY2(text(standVon(*b.lernstand, richtung, frage, danach)) == erwartet,
                     name + ": " + text(standVon(*b.lernstand, richtung, frage, danach)) + " / " + erwartet);
            QCOMPARE(verlaufText(*a.lernstand, richtung, frage), verlaufText(eine, richtung, frage));
            QCOMPARE(verlaufText(*b.lernstand, richtung, frage), verlaufText(eine, richtung, frage));
        }
    // the history names where each answer came from
    bool vonB = false;
    for (const std::string& frage : kFragen)
        for (const Ereignis& e : a.lernstand->KartenVerlauf(Richtung::Hin, frage)) {
            QVERIFY(e.geraet == 0 || e.geraet == b.geraet);
            vonB |= e.geraet == b.geraet;
        }
    QVERIFY(vonB);
    // reading every journal again, whole, changes nothing
    QVERIFY(QFile::copy(
        b.Journal(), QDir(uJournal::Ordner(a.ordner))
                         .filePath(QString::fromLatin1(uJournal::KennungText(b.geraet) + " (noch einmal).journal"))));
    QCOMPARE(a.Oeffnen(danach).aufgenommen, std::size_t(0));
    QCOMPARE(text(standVon(*a.lernstand, Richtung::Hin, kFragen[0], danach)),
             text(standVon(eine, Richtung::Hin, kFragen[0], danach)));
}

// A store with a history before the folder is chosen writes it all to its
// journal the first time, so that another installation gets the past too;
// an answer whose card is kept no more cannot be written (its question is
// known nowhere) and is counted.
void tst_uAbgleich::thePastGoesToTheJournalTheFirstTime()
{
    Installation a = installation("a", 0xaaaa000000000001ull);
    Installation b = installation("b", 0xbbbb000000000002ull);
    {
        Lernstand lernstand(a.datei);
        for (int i = 0; i < 5; ++i)
            QVERIFY(antworten(lernstand, Richtung::Hin, kFragen[std::size_t(i)], Note::Good, mittag(i)));
        QVERIFY(antworten(lernstand, Richtung::Umgekehrt, "house", Note::Again, mittag(4) + 5));
        // "Stuhl" answered, then made new again: no row of it is kept in the cards
        QVERIFY(antworten(lernstand, Richtung::Hin, "Stuhl", Note::Good, mittag(4) + 10));
        const std::string_view stuhl[] = {"Stuhl"};
        QVERIFY(lernstand.Eingreifen(Eingriff::NeuLernen, Richtung::Hin, stuhl, tagVon(mittag(5)), mittag(5)));
    }
    QVERIFY(QDir().mkpath(a.ordner));
    const Abgleichsbericht bericht = a.Oeffnen(tagVon(mittag(6)));
    QVERIFY(bericht.erreichbar);
    QCOMPARE(bericht.ohneFrage, std::size_t(2));  // Stuhl's answer and its action
    const uJournal::Gelesen journal = uJournal::Lesen(inhalt(a.Journal()));
    QCOMPARE(journal.geraet, a.geraet);
    QCOMPARE(journal.saetze.size(), std::size_t(6));
    for (std::size_t i = 0; i < journal.saetze.size(); ++i)
        QCOMPARE(journal.saetze[i].nummer, qint64(i + 1));
    // a second start writes nothing again
    a.Oeffnen(tagVon(mittag(6)));
    QCOMPARE(uJournal::Lesen(inhalt(a.Journal())).saetze.size(), std::size_t(6));

    QVERIFY(QDir().mkpath(uJournal::Ordner(b.ordner)));
    QVERIFY(QFile::copy(a.Journal(), QDir(uJournal::Ordner(b.ordner)).filePath(uJournal::Dateiname(a.geraet))));
    const Abgleichsbericht genommen = b.Oeffnen(tagVon(mittag(6)));
    QCOMPARE(genommen.aufgenommen, std::size_t(6));
    QCOMPARE(genommen.karten, std::size_t(6));
    for (const Richtung richtung : {Richtung::Hin, Richtung::Umgekehrt})
        for (const std::string& frage : {kFragen[0], kFragen[4], std::string("house")})
            QCOMPARE(text(standVon(*b.lernstand, richtung, frage, tagVon(mittag(6)))),
                     text(standVon(*a.lernstand, richtung, frage, tagVon(mittag(6)))));
    QCOMPARE(b.lernstand->Verlauf(0).size(), std::size_t(6));
}

// A folder that is away (a stick not plugged in): answers are kept, the
// store says so, and the journal catches up when the folder is back; the
// folder is never created in its place.
void tst_uAbgleich::folderAwayTrainingGoesOn()
{
    Installation a = installation("a", 0xaaaa000000000001ull);
    a.ordner = dir_->filePath(QStringLiteral("stick"));
    Abgleichsbericht bericht = a.Oeffnen(tagVon(mittag(0)));
    QVERIFY(!bericht.erreichbar);
    QVERIFY(antworten(*a.lernstand, Richtung::Hin, "Haus", Note::Good, mittag(0)));
    QVERIFY(!a.lernstand->JournalErreichbar());
    QVERIFY(!QFileInfo::exists(a.ordner));
    // plugged in while the sitting goes on: the next answer brings the journal up to date
    QVERIFY(QDir().mkpath(a.ordner));
    QVERIFY(antworten(*a.lernstand, Richtung::Hin, "Baum", Note::Again, mittag(0) + 1));
    QVERIFY(a.lernstand->JournalErreichbar());
    QCOMPARE(uJournal::Lesen(inhalt(a.Journal())).saetze.size(), std::size_t(2));
    // pulled out again, and back at the next start
    QVERIFY(QDir(a.ordner).removeRecursively());
    QVERIFY(antworten(*a.lernstand, Richtung::Hin, "Katze", Note::Easy, mittag(0) + 2));
    QVERIFY(!a.lernstand->JournalErreichbar());
    QVERIFY(QDir().mkpath(a.ordner));
    bericht = a.Oeffnen(tagVon(mittag(1)));
    QVERIFY(bericht.erreichbar);
    const uJournal::Gelesen journal = uJournal::Lesen(inhalt(a.Journal()));
    QCOMPARE(journal.saetze.size(), std::size_t(3));
    QCOMPARE(journal.saetze.back().frage, std::string("Katze"));
}

// A journal of a newer program is left alone and named; a damaged record
// is skipped and named once, never deleted; the sound records beside it
// are taken in.
void tst_uAbgleich::newerJournalsAndDamagedRecords()
{
    Installation a = installation("a", 0xaaaa000000000001ull);
    const QString ordner = uJournal::Ordner(a.ordner);
    const std::uint64_t neuer = 0xcccc000000000003ull;
    const std::uint64_t fremd = 0xdddd000000000004ull;
    const QByteArray neuerInhalt =
        QByteArray("Lumerix-Abgleich 7 ") + uJournal::KennungText(neuer) + "\nwas auch immer\n";
    QVERIFY(schreiben(QDir(ordner).filePath(uJournal::Dateiname(neuer)), neuerInhalt));
    const auto satz = [](qint64 nummer, const char* frage) {
        return uJournal::Satz{nummer,
                              uJournal::Art::Antwort,
                              mittag(0) + nummer,
                              tagVon(mittag(0)),
                              Richtung::Hin,
                              int(Note::Good),
                              0,
                              std::nullopt,
                              3,
                              frage};
    };
    QByteArray fremdInhalt = uJournal::Kopf(fremd) + uJournal::Zeile(satz(1, "Haus")) + uJournal::Zeile(satz(2, "Baum"))
                             + uJournal::Zeile(satz(3, "Hund"));
    fremdInhalt[fremdInhalt.indexOf("Baum")] = 'R';
    const QString fremdDatei = QDir(ordner).filePath(uJournal::Dateiname(fremd));
    QVERIFY(schreiben(fremdDatei, fremdInhalt));

    Abgleichsbericht bericht = a.Oeffnen(tagVon(mittag(1)));
    QCOMPARE(bericht.neuere, QStringList{uJournal::Dateiname(neuer)});
    QCOMPARE(bericht.beschaedigt.size(), std::size_t(1));
    QCOMPARE(bericht.beschaedigt[0], std::pair(uJournal::Dateiname(fremd), qint64(3)));
    QCOMPARE(bericht.aufgenommen, std::size_t(2));
    QVERIFY(!standVon(*a.lernstand, Richtung::Hin, "Haus", tagVon(mittag(1))).neu);
    QVERIFY(!standVon(*a.lernstand, Richtung::Hin, "Hund", tagVon(mittag(1))).neu);
    // the next start names nothing again, and both files are as they were
    bericht = a.Oeffnen(tagVon(mittag(1)));
    QVERIFY(bericht.neuere.isEmpty());
    QVERIFY(bericht.beschaedigt.empty());
    QCOMPARE(inhalt(fremdDatei), fremdInhalt);
    QCOMPARE(inhalt(QDir(ordner).filePath(uJournal::Dateiname(neuer))), neuerInhalt);
    // what the journal's writer adds later is taken in; the damaged line is not named again
    QVERIFY(schreiben(fremdDatei, fremdInhalt + uJournal::Zeile(satz(4, "Tisch"))));
    bericht = a.Oeffnen(tagVon(mittag(1)));
    QCOMPARE(bericht.aufgenommen, std::size_t(1));
    QVERIFY(bericht.beschaedigt.empty());
}

// --due opens the store for counting: it counts with the other journals'
// records, taken into a copy in memory, and changes no file.
void tst_uAbgleich::countingWritesNothing()
{
    Installation a = installation("a", 0xaaaa000000000001ull);
    Installation b = installation("b", 0xbbbb000000000002ull);
    QVERIFY(QDir().mkpath(a.ordner) && QDir().mkpath(b.ordner));
    a.Oeffnen(tagVon(mittag(0)));
    QVERIFY(antworten(*a.lernstand, Richtung::Hin, "Haus", Note::Good, mittag(0)));
    b.Oeffnen(tagVon(mittag(0)));
    QVERIFY(antworten(*b.lernstand, Richtung::Hin, "Baum", Note::Good, mittag(0) + 1));
    b.lernstand.reset();
    std::mt19937 zufall(1);
    kopieren(a, b, Kopie::Ganz, zufall);
    const auto dateien = [&] {
        QMap<QString, QByteArray> alle;
        QDirIterator it(dir_->filePath(QStringLiteral("b")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            alle.insert(pfad, pfad.endsWith(QLatin1String("-shm")) ? QByteArray() : inhalt(pfad));
        }
        return alle;
    };
    const auto vorher = dateien();
    {
        Lernstand zaehlen(b.datei, Modus::NurLesen);
        zaehlen.AbgleichSetzen(Abgleich{b.ordner, b.geraet, planer()});
        const Abgleichsbericht bericht = zaehlen.Abgleichen(tagVon(mittag(1)));
        QCOMPARE(bericht.aufgenommen, std::size_t(1));
        QVERIFY(!standVon(zaehlen, Richtung::Hin, "Haus", tagVon(mittag(1))).neu);
        QVERIFY(!standVon(zaehlen, Richtung::Hin, "Baum", tagVon(mittag(1))).neu);
    }
    QCOMPARE(dateien(), vorher);
}

// A merge killed at any moment leaves the store and the journals readable
// and loses nothing: the next start takes in everything.
void tst_uAbgleich::killDuringTheMergeLosesNothing()
{
    Installation a = installation("a", 0xaaaa000000000001ull);
    Installation b = installation("b", 0xbbbb000000000002ull);
    QVERIFY(QDir().mkpath(a.ordner) && QDir().mkpath(b.ordner));
    // a's journal of many answers, as another installation wrote it
    std::vector<uJournal::Satz> saetze;
    for (int i = 0; i < 3000; ++i)
        saetze.push_back(uJournal::Satz{i + 1, uJournal::Art::Antwort, mittag(0) + i, tagVon(mittag(0)), Richtung::Hin,
                                        int(Note::Good), 0, std::nullopt, 3, "Wort" + std::to_string(i % 1000)});
    QVERIFY(QDir().mkpath(uJournal::Ordner(b.ordner)));
    QVERIFY(uJournal::Anhaengen(QDir(uJournal::Ordner(b.ordner)).filePath(uJournal::Dateiname(a.geraet)), a.geraet,
                                saetze));
    b.Oeffnen(tagVon(mittag(0)));
    QVERIFY(antworten(*b.lernstand, Richtung::Hin, "Haus", Note::Good, mittag(0)));
    b.lernstand.reset();
    const QByteArray eigenesJournal = inhalt(b.Journal());
    for (const int warte : {0, 20000, 60000, 150000}) {
        QVERIFY(getoetet([&] { b.Oeffnen(tagVon(mittag(1))); }, warte));
        QCOMPARE(inhalt(b.Journal()).left(eigenesJournal.size()), eigenesJournal);
    }
    const Abgleichsbericht bericht = b.Oeffnen(tagVon(mittag(1)));
    QVERIFY(bericht.erreichbar);
    QCOMPARE(b.lernstand->Verlauf(0).size(), std::size_t(3001));
    QCOMPARE(uJournal::Lesen(inhalt(b.Journal())).saetze.size(), std::size_t(1));
    QVERIFY(uJournal::Lesen(inhalt(b.Journal())).beschaedigt.empty());
}

// A home folder copied to a second machine brings the installation's id
// along: the two notice it from records they did not write (their journals
// overwrite each other in the synced folder, or meet as conflict copies),
// exactly one of them takes a new id, and afterwards both show every answer
// of both once, as one installation that had given them all.
void tst_uAbgleich::aCopiedHomeTakesANewId()
{
    constexpr std::uint64_t kGemeinsam = 0x5555666677778888ull;
    Installation a = installation("a", kGemeinsam);
    Installation b = installation("b", kGemeinsam);
    QVERIFY(QDir().mkpath(a.ordner));
    struct Gegeben {
        qint64 zeit;
        Richtung richtung;
        std::string frage;
        Note note;
    };
    std::vector<Gegeben> alle;
    const auto geben = [&](Installation& i, int tag, int k, const std::string& frage, Note note) {
        const qint64 zeit = mittag(tag) + k * 60;
        QVERIFY(antworten(*i.lernstand, Richtung::Hin, frage, note, zeit));
        alle.push_back(Gegeben{zeit, Richtung::Hin, frage, note});
    };
    a.Oeffnen(tagVon(mittag(0)));
    geben(a, 0, 0, "Haus", Note::Good);
    geben(a, 0, 1, "Baum", Note::Again);
    a.lernstand.reset();
    // the copy: the store, its journal and its folder's contents
    QVERIFY(QDir().mkpath(QFileInfo(b.datei).absolutePath()));
    for (const QString& endung : {QString(), QStringLiteral("-wal")})
        if (QFileInfo::exists(a.datei + endung))
            QVERIFY(QFile::copy(a.datei + endung, b.datei + endung));
    QVERIFY(QDir().mkpath(uJournal::Ordner(b.ordner)));
    QVERIFY(QFile::copy(a.Journal(), b.Journal()));

    a.Oeffnen(tagVon(mittag(1)));
    geben(a, 1, 0, "Haus", Note::Good);
    geben(a, 1, 1, "Katze", Note::Easy);
    b.Oeffnen(tagVon(mittag(1)));
    geben(b, 1, 2, "Baum", Note::Good);
    geben(b, 1, 3, "Hund", Note::Hard);
    geben(b, 1, 4, "Haus", Note::Again);
    // the sync tool keeps a's journal in b's folder, and b's as a conflict copy in a's
    std::mt19937 zufall(3);
    kopieren(a, b, Kopie::Ganz, zufall);
    kopieren(b, a, Kopie::Konflikt, zufall);
    for (int runde = 0; runde < 3; ++runde) {
        for (Installation* i : {&a, &b}) {
            i->Oeffnen(tagVon(mittag(2)));
            i->geraet = i->lernstand->Geraet();
        }
        for (Installation* i : {&a, &b})
            if (i->geraet != kGemeinsam && i->lernstand->Bericht()->neueKennung)
                QCOMPARE(*i->lernstand->Bericht()->neueKennung, i->geraet);
        kopieren(a, b, Kopie::Ganz, zufall);
        kopieren(b, a, Kopie::Ganz, zufall);
    }
    QVERIFY2((a.geraet == kGemeinsam) != (b.geraet == kGemeinsam), "exactly one takes a new id");
    for (Installation* i : {&a, &b})
        i->Oeffnen(tagVon(mittag(2)));

    Lernstand eine(dir_->filePath(QStringLiteral("eine/lernstand.sqlite")));
    std::sort(alle.begin(), alle.end(), [](const Gegeben& x, const Gegeben& y) { return x.zeit < y.zeit; });
    for (const Gegeben& g : alle)
        QVERIFY(antworten(eine, g.richtung, g.frage, g.note, g.zeit));
    for (const char* frage : {"Haus", "Baum", "Katze", "Hund"}) {
        const QByteArray erwartet = text(standVon(eine, Richtung::Hin, frage, tagVon(mittag(3))));
        QCOMPARE(text(standVon(*a.lernstand, Richtung::Hin, frage, tagVon(mittag(3)))), erwartet);
        QCOMPARE(text(standVon(*b.lernstand, Richtung::Hin, frage, tagVon(mittag(3)))), erwartet);
        QCOMPARE(verlaufText(*a.lernstand, Richtung::Hin, frage), verlaufText(eine, Richtung::Hin, frage));
        QCOMPARE(verlaufText(*b.lernstand, Richtung::Hin, frage), verlaufText(eine, Richtung::Hin, frage));
    }
}

// "Doch gewusst" keeps the same answer judged anew in place of the first:
// in the journal the first is taken back, and another installation ends
// with the one answer, as this one does.
void tst_uAbgleich::anAnswerJudgedAnewTravelsAsOne()
{
    Installation a = installation("a", 0xaaaa000000000001ull);
    Installation b = installation("b", 0xbbbb000000000002ull);
    QVERIFY(QDir().mkpath(a.ordner) && QDir().mkpath(b.ordner));
    a.Oeffnen(tagVon(mittag(0)));
    const std::optional<qint64> erste = antworten(*a.lernstand, Richtung::Hin, "Haus", Note::Again, mittag(0));
    QVERIFY(erste);
    const qint64 tag = tagVon(mittag(0));
    const Stand gewusst = planer()->Planen(uKarteikasten::Neu(tag), Note::Good, tag, false);
    const Antwort antwort{mittag(0), Richtung::Hin, Note::Good, std::nullopt, int(gewusst.faellig - tag), 0,
                          Abfrage::Schreiben};
    QVERIFY(a.lernstand->Speichern("Haus", gewusst, antwort, nullptr, *erste));
    const uJournal::Gelesen journal = uJournal::Lesen(inhalt(a.Journal()));
    QCOMPARE(journal.saetze.size(), std::size_t(3));
    QCOMPARE(journal.saetze[1].art, uJournal::Art::Widerruf);
    QCOMPARE(journal.saetze[1].wert, int(journal.saetze[0].nummer));

    std::mt19937 zufall(1);
    kopieren(a, b, Kopie::Ganz, zufall);
    b.Oeffnen(tag);
    QCOMPARE(text(standVon(*b.lernstand, Richtung::Hin, "Haus", tag)), text(gewusst));
    QCOMPARE(verlaufText(*b.lernstand, Richtung::Hin, "Haus"), verlaufText(*a.lernstand, Richtung::Hin, "Haus"));
    QCOMPARE(b.lernstand->KartenVerlauf(Richtung::Hin, "Haus").size(), std::size_t(1));
}

QTEST_GUILESS_MAIN(tst_uAbgleich)
#include "tst_uAbgleich.moc"
