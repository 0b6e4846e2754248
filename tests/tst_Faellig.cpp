// "lumerix --due" run as the real program, without a display and with a data
// folder of the test's own: every card of a new list due; none due today
// after a sitting in which every card was known; exactly k fewer after a
// sitting killed with SIGKILL after k answers (a child process that answers
// through the Karteikasten window's real buttons); a damaged database kept
// aside and a new one used; a file that cannot be read told in German with a
// non-zero exit.

#include "platform/Clock.h"
#include "support/Files.h"
#include "support/ListedFiles.h"
#include "training/progress/uJournal.h"
#include "training/progress/uLernstand.h"
#include "training/uEinstellungen.h"
#include "training/uFaellig.h"
#include "training/widgets/u_Statistik.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const TStrArray2D Vier{{"Haus", "house"}, {"Baum", "tree"}, {"Hund", "dog"}, {"1x1", "Kommentar"}, {"Katze", "cat"}};
const TStrArray2D Zwei{{"Hund", "dog", "hound"}, {"Maus", "mouse"}};
const TStrArray2D Eins{{"Haus", "house"}};

// The child's part: a Karteikasten sitting on the files named in the
// environment, k cards answered "gewusst" through the window's button, then
// it says so and waits to be killed.
int SitzungImKind(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    TfrmList list;
    frmList = &list;
    for (const QString& file : qEnvironmentVariable("LUMERIX_KIND_DATEIEN").split(QLatin1Char(';')))
        list.AddEntry(QFile::encodeName(file).toStdString());
    TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Hin);
    kartei.show();
    const int k = qEnvironmentVariableIntValue("LUMERIX_KIND_ANTWORTEN");
    for (int i = 0; i < k; ++i)
        kartei.cmdNext->click();
    std::printf("%d beantwortet\n", k);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

class tst_Faellig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newListAllDue();
    void eachFileCountsItsDistinctCards();
    void allKnownNoneDue();
    void setAsideCardIsNotCounted();
    void countsWithTheOtherMachinesAnswers();
    void killedAfterKAnswers_data();
    void killedAfterKAnswers();
    void storeThatCannotBeCounted_data();
    void storeThatCannotBeCounted();
    void unreadableFile();
    void noRegularFile_data();
    void noRegularFile();
    void namesAScriptCanTell_data();
    void namesAScriptCanTell();
    void dueCountsTheDaysNewCards_data();
    void dueCountsTheDaysNewCards();
    void writerDiedInsideATransaction();
    void everyPlaceNamesTheDayDueNames_data();
    void everyPlaceNamesTheDayDueNames();

private:
    // Runs the program with arguments; its standard output, error and exit code.
    struct Lauf {
        QString out;
        QString err;
        int code = -1;
    };
    Lauf Due(const QStringList& files);
    // The list of the test in place of the others: n new words "Wort0" to
    // "Wort<n-1>", each with its own translation; its name.
    QString NeueListe(int n);
    QProcessEnvironment Umgebung() const;

    QTemporaryDir daten_;
    QString share_;
    QString config_;
    std::unique_ptr<ListedFiles> files_;
    QString vier_, zwei_, eins_;
};

void tst_Faellig::initTestCase()
{
    QVERIFY(daten_.isValid());
}

void tst_Faellig::init()
{
    // each test a fresh data folder, in this process and in the children
    share_ = daten_.filePath(QStringLiteral("share-%1").arg(QTest::currentTestFunction()));
    QDir(share_).removeRecursively();
    qputenv("XDG_DATA_HOME", QFile::encodeName(share_));
    // and a configuration folder of its own: the settings are the defaults
    config_ = daten_.filePath(QStringLiteral("config-%1").arg(QTest::currentTestFunction()));
    QDir(config_).removeRecursively();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_));
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    files_.reset();  // the old list goes before the new one stands in for frmList
    files_ = std::make_unique<ListedFiles>();
    vier_ = QFile::decodeName(files_->Add("vier.lum", Vier).c_str());
    zwei_ = QFile::decodeName(files_->Add("zwei.lum", Zwei).c_str());
    eins_ = QFile::decodeName(files_->Add("eins.lum", Eins).c_str());
}

QProcessEnvironment tst_Faellig::Umgebung() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), share_);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
    return env;
}

QString tst_Faellig::NeueListe(int n)
{
    TStrArray2D woerter;
    for (int i = 0; i < n; ++i)
        woerter.push_back({"Wort" + std::to_string(i), "word" + std::to_string(i)});
    files_.reset();
    files_ = std::make_unique<ListedFiles>();
    return QFile::decodeName(files_->Add("viele.lum", woerter).c_str());
}

tst_Faellig::Lauf tst_Faellig::Due(const QStringList& files)
{
    QProcess program;
    program.setProcessEnvironment(Umgebung());
    program.start(QStringLiteral(LUMERIX_PROGRAM), QStringList{QStringLiteral("--due")} + files);
    Lauf lauf;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return lauf;
    lauf.out = QString::fromUtf8(program.readAllStandardOutput());
    lauf.err = QString::fromUtf8(program.readAllStandardError());
    lauf.code = program.exitCode();
    return lauf;
}

void tst_Faellig::newListAllDue()
{
    const Lauf lauf = Due({vier_, zwei_, eins_});
    QCOMPARE(lauf.err, QString());
    QCOMPARE(lauf.code, 0);
    // the comment line is no card; Hund is in both files and counts once in
    // all, and so do dog turned around and Haus, house of the third file
    QCOMPARE(lauf.out, QString::fromUtf8("%1: 4 fällig, 4 Karten; umgekehrt: 4 fällig, 4 Karten\n"
                                         "%2: 2 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten\n"
                                         "%3: 1 fällig, 1 Karte; umgekehrt: 1 fällig, 1 Karte\n"
                                         "Gesamt: 5 fällig, 5 Karten; umgekehrt: 6 fällig, 6 Karten\n")
                           .arg(vier_, zwei_, eins_));
    // counting creates nothing, not even the data folder
    QVERIFY(!QFileInfo::exists(share_));
}

// A file's cards are its distinct questions in each direction: a word or a
// translation asked twice in one file is one card, an empty translation none;
// each card counts with the progress kept for it, whichever files ask it.
void tst_Faellig::eachFileCountsItsDistinctCards()
{
    const QString erste = QFile::decodeName(
        files_->Add("erste.lum", {{"Haus", "house", "home"}, {"Tür", "", "door"}, {"Haus", "house"}, {"Tor", "door"}})
            .c_str());
    const QString zweite = QFile::decodeName(files_->Add("zweite.lum", {{"Tor", "gate"}, {"Maus"}}).c_str());
    {
        const qint64 heute = platform::Today();
        const uKarteikasten::Stand spaeter{3, heute + 10, false};
        uLernstand::Lernstand lernstand;
        const std::pair<std::string_view, uKarteikasten::Stand> haus{"Haus", spaeter};
        const std::pair<std::string_view, uKarteikasten::Stand> door{"door", spaeter};
        QVERIFY(lernstand.SpeichernAlle(uLernstand::Richtung::Hin, {&haus, 1}));
        QVERIFY(lernstand.SpeichernAlle(uLernstand::Richtung::Umgekehrt, {&door, 1}));
    }
    const Lauf lauf = Due({erste, zweite});
    QCOMPARE(lauf.err, QString());
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.out, QString::fromUtf8("%1: 2 fällig, 3 Karten; umgekehrt: 2 fällig, 3 Karten\n"
                                         "%2: 2 fällig, 2 Karten; umgekehrt: 1 fällig, 1 Karte\n"
                                         "Gesamt: 3 fällig, 4 Karten; umgekehrt: 3 fällig, 4 Karten\n")
                           .arg(erste, zweite));
}

void tst_Faellig::allKnownNoneDue()
{
    {
        TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Hin);
        kartei.show();
        QVERIFY(kartei.Lernstand() && kartei.Lernstand()->Bewahrt());
        QCOMPARE(QFileInfo(kartei.Lernstand()->Datei()).absolutePath(), share_ + QStringLiteral("/Lumerix"));
        while (kartei.cmdNext->isEnabled())
            kartei.cmdNext->click();
        QCOMPARE(kartei.Sitzung()->Faellig(), std::size_t(5));
    }
    const Lauf lauf = Due({vier_, zwei_});
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.out, QString::fromUtf8("%1: 0 fällig, 4 Karten; umgekehrt: 4 fällig, 4 Karten\n"
                                         "%2: 0 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten\n"
                                         "Gesamt: 0 fällig, 5 Karten; umgekehrt: 6 fällig, 6 Karten\n")
                           .arg(vier_, zwei_));
}

// A card set aside counts in no file, due or not, until it is brought back.
void tst_Faellig::setAsideCardIsNotCounted()
{
    const std::string_view hund = "Hund";
    {
        uLernstand::Lernstand lernstand;
        QVERIFY(lernstand.Eingreifen(uLernstand::Eingriff::Zurueckstellen, uLernstand::Richtung::Hin, {&hund, 1},
                                     platform::Today(), 1765000000));
    }
    Lauf lauf = Due({vier_, zwei_});
    QCOMPARE(lauf.err, QString());
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.out, QString::fromUtf8("%1: 3 fällig, 3 Karten; umgekehrt: 4 fällig, 4 Karten\n"
                                         "%2: 1 fällig, 1 Karte; umgekehrt: 3 fällig, 3 Karten\n"
                                         "Gesamt: 4 fällig, 4 Karten; umgekehrt: 6 fällig, 6 Karten\n")
                           .arg(vier_, zwei_));
    {
        uLernstand::Lernstand lernstand;
        QVERIFY(lernstand.Eingreifen(uLernstand::Eingriff::Zurueckholen, uLernstand::Richtung::Hin, {&hund, 1},
                                     platform::Today(), 1765000001));
    }
    lauf = Due({vier_, zwei_});
    QVERIFY2(lauf.out.endsWith(QString::fromUtf8("Gesamt: 5 fällig, 5 Karten; umgekehrt: 6 fällig, 6 Karten\n")),
             qPrintable(lauf.out));
}

// With an Abgleichsordner, --due counts with the answers other installations
// wrote there, also on a machine that never trained, and writes nothing: no
// store, no journal. A folder that is away is named on standard error.
void tst_Faellig::countsWithTheOtherMachinesAnswers()
{
    const QString ordner = daten_.filePath(QStringLiteral("abgleich-due"));
    QVERIFY(QDir().mkpath(uJournal::Ordner(ordner)));
    uEinstellungen::Karteikasten einstellungen;
    einstellungen.abgleichsordner = ordner;
    QVERIFY(uEinstellungen::Schreiben(einstellungen));
    const std::uint64_t fremd = 0x0123012301230123ull;
    const qint64 heute = platform::Today();
    const qint64 gestern = QDateTime(QDate::fromJulianDay(heute - 1), QTime(12, 0)).toSecsSinceEpoch();
    const QByteArray journal =
        uJournal::Kopf(fremd)
        + uJournal::Zeile(uJournal::Satz{1, uJournal::Art::Antwort, gestern, heute - 1, uLernstand::Richtung::Hin,
                                         int(uFSRS::Note::Easy), 0, std::nullopt, 8, "Hund"});
    QFile datei(QDir(uJournal::Ordner(ordner)).filePath(uJournal::Dateiname(fremd)));
    QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(journal) == journal.size());
    datei.close();
    const auto alles = [&] {
        QStringList namen;
        for (const QString& wurzel : {share_, ordner}) {
            QDirIterator it(wurzel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                namen << it.next();
        }
        return namen;
    };
    const QStringList vorher = alles();
    // "Hund" known elsewhere yesterday: not due, no new card
    Lauf lauf = Due({vier_, zwei_});
    QCOMPARE(lauf.err, QString());
    QCOMPARE(lauf.code, 0);
    QVERIFY2(lauf.out.endsWith(QString::fromUtf8("Gesamt: 4 fällig, 5 Karten; umgekehrt: 6 fällig, 6 Karten\n")),
             qPrintable(lauf.out));
    QCOMPARE(alles(), vorher);
    // the folder away: counted without it, and said
    QVERIFY(QDir(ordner).removeRecursively());
    lauf = Due({vier_, zwei_});
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.err, QString::fromUtf8("Der Abgleichsordner ist nicht erreichbar; gezählt wird ohne die Antworten, "
                                         "die von dort noch nicht übernommen sind.\n"));
    QVERIFY2(lauf.out.endsWith(QString::fromUtf8("Gesamt: 5 fällig, 5 Karten; umgekehrt: 6 fällig, 6 Karten\n")),
             qPrintable(lauf.out));
}

void tst_Faellig::killedAfterKAnswers_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("four") << 4;
}

void tst_Faellig::killedAfterKAnswers()
{
    QFETCH(int, k);
    QProcess kind;
    QProcessEnvironment env = Umgebung();
    env.insert(QStringLiteral("LUMERIX_KIND_DATEIEN"), vier_ + QLatin1Char(';') + zwei_);
    env.insert(QStringLiteral("LUMERIX_KIND_ANTWORTEN"), QString::number(k));
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(kind.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return kind.canReadLine() || kind.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(QString::fromUtf8(kind.readLine()), QStringLiteral("%1 beantwortet\n").arg(k));
    kind.kill();  // SIGKILL: nothing of the child's runs any more
    QVERIFY(kind.waitForFinished());
    QCOMPARE(kind.exitStatus(), QProcess::CrashExit);

    const Lauf lauf = Due({vier_, zwei_});
    QCOMPARE(lauf.code, 0);
    QVERIFY2(
        lauf.out.endsWith(QString::fromUtf8("Gesamt: %1 fällig, 5 Karten; umgekehrt: 6 fällig, 6 Karten\n").arg(5 - k)),
        qPrintable(lauf.out));
}

void tst_Faellig::storeThatCannotBeCounted_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");  // a part of standard error
    QTest::newRow("a damaged file") << "kaputt" << QString::fromUtf8("ist beschädigt");
    QTest::newRow("a folder") << "ordner" << QString::fromUtf8("steht keine Datei");
    QTest::newRow("a newer schema") << "neuer" << QString::fromUtf8("stammt von einer neueren Version");
}

// --due counts from the database or not at all: it says why on standard
// error, exits 1, prints no figures, and leaves every file as it was (the
// window's sitting, not a count, puts a damaged database aside).
void tst_Faellig::storeThatCannotBeCounted()
{
    QFETCH(QString, art);
    QFETCH(QString, grund);
    const QString ordner = share_ + QStringLiteral("/Lumerix");
    const QString datei = ordner + QStringLiteral("/lernstand.sqlite");
    QVERIFY(QDir().mkpath(ordner));
    if (art == QLatin1String("ordner")) {
        QVERIFY(QDir().mkpath(datei));
    } else if (art == QLatin1String("kaputt")) {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("kein SQLite, nur Bytes ").repeated(200));
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("neuer"));
            db.setDatabaseName(datei);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE karte (x)")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(uLernstand::HoechsteVersion() + 1)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("neuer"));
    }
    const auto alles = [&] {
        QStringList eintraege;
        QDirIterator it(share_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            QFile f(info.filePath());
            eintraege << info.filePath() + QLatin1Char(' ')
                             + (info.isDir() || !f.open(QIODevice::ReadOnly)
                                    ? QString()
                                    : QString::fromLatin1(f.readAll().toHex()));
        }
        return eintraege;
    };
    const QStringList vorher = alles();

    const Lauf lauf = Due({vier_});
    QCOMPARE(lauf.code, 1);
    QCOMPARE(lauf.out, QString());
    QVERIFY2(lauf.err.contains(grund) && lauf.err.contains(datei), qPrintable(lauf.err));
    QCOMPARE(alles(), vorher);
}

void tst_Faellig::unreadableFile()
{
    const QString fehlt = daten_.filePath(QStringLiteral("fehlt.lum"));
    const Lauf lauf = Due({fehlt, zwei_});
    QCOMPARE(lauf.code, 1);
    QVERIFY2(lauf.err.contains(QString::fromUtf8("%1: Die Datei konnte nicht gelesen werden.").arg(fehlt)),
             qPrintable(lauf.err));
    // the total is that of the files counted, and says that one is missing
    QCOMPARE(lauf.out, QString::fromUtf8(
                           "%1: 2 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten\n"
                           "Gesamt: 2 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten (ohne 1 nicht gezählte Datei)\n")
                           .arg(zwei_));
    const Lauf zwei = Due({fehlt, zwei_, fehlt + QLatin1Char('2')});
    QCOMPARE(zwei.code, 1);
    QVERIFY2(zwei.out.endsWith(QString::fromUtf8("\nGesamt: 2 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten "
                                                 "(ohne 2 nicht gezählte Dateien)\n")),
             qPrintable(zwei.out));

    const Lauf ohne = Due({});
    QCOMPARE(ohne.code, 2);
    QVERIFY(ohne.err.contains(QStringLiteral("lumerix --due DATEI")));
}

void tst_Faellig::noRegularFile_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("a folder") << "ordner";
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a device") << "geraet";
}

// A folder, a named pipe or a device is named for what it is, not taken for a
// missing file, and never opened (a pipe without a writer would block); the
// total leaves it out and says so.
void tst_Faellig::noRegularFile()
{
    QFETCH(QString, art);
    QString pfad = daten_.filePath(art);
    if (art == QLatin1String("ordner")) {
        QVERIFY(QDir().mkpath(pfad));
    } else if (art == QLatin1String("pipe")) {
        QFile::remove(pfad);
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else {
        pfad = QStringLiteral("/dev/zero");
    }
    const Lauf lauf = Due({pfad, zwei_});
    QCOMPARE(lauf.code, 1);
    QCOMPARE(lauf.err, QString::fromUtf8("%1: keine gewöhnliche Datei (sondern ein Ordner, eine Pipe oder ein Gerät); "
                                         "sie wird nicht gelesen.\n")
                           .arg(pfad));
    QCOMPARE(lauf.out, QString::fromUtf8(
                           "%1: 2 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten\n"
                           "Gesamt: 2 fällig, 2 Karten; umgekehrt: 3 fällig, 3 Karten (ohne 1 nicht gezählte Datei)\n")
                           .arg(zwei_));
}

void tst_Faellig::namesAScriptCanTell_data()
{
    QTest::addColumn<QByteArray>("name");     // the file's name, its bytes
    QTest::addColumn<QByteArray>("gezeigt");  // as the line names it
    QTest::newRow("a line break") << QByteArray("zwei\nZeilen.lum") << QByteArray("zwei\\nZeilen.lum");
    QTest::newRow("tab and carriage return") << QByteArray("a\tb\r.lum") << QByteArray("a\\tb\\r.lum");
    QTest::newRow("another control character") << QByteArray("a\x1b[31m.lum") << QByteArray("a\\x1b[31m.lum");
    QTest::newRow("a backslash as it stands") << QByteArray("a\\nb.lum") << QByteArray("a\\\\nb.lum");
    QTest::newRow("Windows-1252, no UTF-8") << QByteArray("Gr\xFC\xDF"
                                                          "e.lum")
                                            << QByteArray("Gr\\xfc\\xdf"
                                                          "e.lum");
    QTest::newRow("an encoded surrogate") << QByteArray("a\xED\xA0\x80.lum") << QByteArray("a\\xed\\xa0\\x80.lum");
    QTest::newRow("UTF-8 as it stands") << QByteArray("Grüße Привет.lum") << QByteArray("Grüße Привет.lum");
}

// Each line of --due names its file so that a script can tell which: a name
// that holds a line break, a control character or bytes that are no UTF-8 is
// written with backslashes, and a backslash of its own doubled.
void tst_Faellig::namesAScriptCanTell()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, gezeigt);
    const QByteArray ordner = QFile::encodeName(daten_.path()) + '/';
    const std::string pfad = (ordner + name).toStdString();
    QVERIFY(u_Fa0_2::Save2File(pfad, Eins));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QVERIFY(out && err);
    const int code = uFaellig::RunDue({pfad}, out, err);
    const auto inhalt = [](std::FILE* f) {
        std::rewind(f);
        QByteArray bytes;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, f))
            bytes.append(buffer, qsizetype(n));
        std::fclose(f);
        return bytes;
    };
    const QByteArray geschrieben = inhalt(out);
    QCOMPARE(inhalt(err), QByteArray());
    QCOMPARE(code, 0);
    QCOMPARE(geschrieben, ordner + gezeigt
                              + ": 1 f\xC3\xA4llig, 1 Karte; umgekehrt: 1 f\xC3\xA4llig, 1 Karte\n"
                                "Gesamt: 1 f\xC3\xA4llig, 1 Karte; umgekehrt: 1 f\xC3\xA4llig, 1 Karte\n");
    ::unlink(pfad.c_str());
}

void tst_Faellig::dueCountsTheDaysNewCards_data()
{
    QTest::addColumn<QByteArray>("eingestellt");  // the configuration's value, as it stands in the file; empty: none
    QTest::addColumn<int>("heuteGelernt");
    QTest::addColumn<int>("faellig");
    QTest::addColumn<int>("umgekehrt");
    QTest::newRow("none set: 20 a day") << QByteArray() << 0 << 20 << 20;
    QTest::newRow("5 a day") << QByteArray("5") << 0 << 5 << 5;
    QTest::newRow("20 a day, 3 learnt today") << QByteArray("20") << 3 << 17 << 20;
    QTest::newRow("5 a day, all learnt today") << QByteArray("5") << 5 << 0 << 5;
    // a value that cannot be meant takes the default
    QTest::newRow("no number") << QByteArray("zwanzig") << 0 << 20 << 20;
    QTest::newRow("past int") << QByteArray("2147483648") << 0 << 20 << 20;
    QTest::newRow("far past int") << QByteArray("-99999999999999999999") << 0 << 20 << 20;
    QTest::newRow("negative") << QByteArray("-1") << 0 << 20 << 20;
    QTest::newRow("above the greatest") << QByteArray("10000") << 0 << 20 << 20;
    QTest::newRow("the greatest") << QByteArray("9999") << 0 << 25 << 25;
    QTest::newRow("none") << QByteArray("0") << 0 << 0 << 0;
}

// A list of 25 new words: --due counts the new cards the day's limit leaves,
// after those a sitting today already brought in; the other direction has
// a limit of its own.
void tst_Faellig::dueCountsTheDaysNewCards()
{
    QFETCH(QByteArray, eingestellt);
    QFETCH(int, heuteGelernt);
    QFETCH(int, faellig);
    QFETCH(int, umgekehrt);
    const QString liste = NeueListe(25);
    if (!eingestellt.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(uEinstellungen::Datei()).absolutePath()));
        writeFile(uEinstellungen::Datei(), "[Karteikasten]\nNeueKartenProTag=" + eingestellt + "\n");
    }
    if (heuteGelernt > 0) {
        TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Hin);
        kartei.show();
        for (int i = 0; i < heuteGelernt; ++i)
            kartei.cmdNext->click();
    }
    const Lauf lauf = Due({liste});
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.out.section(QLatin1Char('\n'), 0, 0),
             QString::fromUtf8("%1: %2 fällig, 25 Karten; umgekehrt: %3 fällig, 25 Karten")
                 .arg(liste)
                 .arg(faellig)
                 .arg(umgekehrt));
}

// A writer that dies inside a transaction in rollback-journal mode (as an
// older store is written before its upgrade switches to WAL) leaves
// half-written pages in the file and the old ones in its journal: --due
// reads neither as sound, says so, exits 1 and changes no file; the next
// writing opening rolls the journal back, and the count is the one before.
void tst_Faellig::writerDiedInsideATransaction()
{
    const QString datei = share_ + QStringLiteral("/Lumerix/lernstand.sqlite");
    {
        // every card of the list known and due in 30 days, among many of other lists
        uLernstand::Lernstand lernstand(datei);
        QVERIFY(lernstand.Bewahrt());
        std::vector<std::string> fragen{"Haus", "Baum", "Hund", "Katze"};
        for (int i = 0; i < 6000; ++i)
            fragen.push_back("anderswo" + std::to_string(i));
        const qint64 heute = platform::Today();
        std::vector<std::pair<std::string_view, uKarteikasten::Stand>> karten;
        for (const std::string& frage : fragen)
            karten.emplace_back(frage, uKarteikasten::Stand{5, heute + 30, false, 30.0, 5.0, heute});
        QVERIFY(lernstand.SpeichernAlle(uLernstand::Richtung::Hin, karten));
    }
    const QByteArray pfad = QFile::encodeName(datei);
    {
        // back to a rollback journal, as a store of an older version keeps it
        sqlite3* db = nullptr;
        const bool umgestellt =
            sqlite3_open(pfad.constData(), &db) == SQLITE_OK
            && sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        QVERIFY(umgestellt);
    }
    const Lauf vorher = Due({vier_});
    QCOMPARE(vorher.code, 0);
    QVERIFY2(vorher.out.startsWith(QString::fromUtf8("%1: 0 fällig, 4 Karten").arg(vier_)), qPrintable(vorher.out));

    const auto inhalt = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray ganz = inhalt(datei);
    // the writer: a cache of a few pages, so that the change reaches the file before its commit
    const pid_t kind = fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(pfad.constData(), &db) != SQLITE_OK
            || sqlite3_exec(db, "PRAGMA cache_size = 4; BEGIN; UPDATE karte SET fach = 1, faellig = 0", nullptr,
                            nullptr, nullptr)
                   != SQLITE_OK)
            _exit(2);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    QCOMPARE(waitpid(kind, &status, 0), kind);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the writer did not die as planned");
    const QString journal = datei + QStringLiteral("-journal");
    QVERIFY(QFileInfo::exists(journal));
    const QByteArray halb = inhalt(datei);
    QVERIFY2(halb != ganz, "no page reached the file before the writer died");
    const QByteArray altePages = inhalt(journal);

    const Lauf lauf = Due({vier_});
    QCOMPARE(lauf.code, 1);
    QCOMPARE(lauf.out, QString());
    QVERIFY2(lauf.err.contains(QString::fromUtf8("„%1“ wurde mitten in einer Änderung unterbrochen").arg(datei)),
             qPrintable(lauf.err));
    QCOMPARE(inhalt(datei), halb);
    QCOMPARE(inhalt(journal), altePages);
    QVERIFY(!QFileInfo::exists(datei + QStringLiteral("-wal")));
    QVERIFY(!QFileInfo::exists(datei + QStringLiteral("-shm")));

    {
        uLernstand::Lernstand lernstand(datei);
        QCOMPARE(lernstand.Geoeffnet(), uLernstand::Zustand::Bereit);
    }
    const Lauf danach = Due({vier_});
    QCOMPARE(danach.code, 0);
    QCOMPARE(danach.out, vorher.out);
}

void tst_Faellig::everyPlaceNamesTheDayDueNames_data()
{
    QTest::addColumn<int>("woerter");
    QTest::addColumn<int>("neuProTag");     // -1: none set
    QTest::addColumn<int>("nichtGewusst");  // cards of the sitting not known the first time
    QTest::addColumn<int>("pause");         // cards left unanswered when the sitting is closed
    QTest::newRow("25 words, 5 a day") << 25 << 5 << 0 << 0;
    QTest::newRow("25 words, 5 a day, 2 not known at first") << 25 << 5 << 2 << 0;
    QTest::newRow("47 words, 20 a day unless set, 3 not known at first") << 47 << -1 << 3 << 0;
    QTest::newRow("25 words, 5 a day, closed with 2 left") << 25 << 5 << 0 << 2;
}

// A list of more new words than the day's limit, learnt in one sitting as far
// as the limit goes (or closed before): the end of the sitting, the
// Karteikasten opened again, its statistics and --due all count the new cards
// held back as due tomorrow, and the cards left as due today.
void tst_Faellig::everyPlaceNamesTheDayDueNames()
{
    QFETCH(int, woerter);
    QFETCH(int, neuProTag);
    QFETCH(int, nichtGewusst);
    QFETCH(int, pause);
    const QString datei = NeueListe(woerter);
    if (neuProTag >= 0)
        QVERIFY(uEinstellungen::Schreiben({neuProTag, uEinstellungen::kRetentionStandard}));
    const int limit = neuProTag < 0 ? uEinstellungen::kNeuProTagStandard : neuProTag;
    const qint64 heute = platform::Today();
    const QString morgen = QDate::fromJulianDay(heute + 1).toString(QStringLiteral("dd.MM.yyyy"));
    const int faellig = pause;  // due today: the cards the sitting left
    const int gelernt = limit - pause;
    {
        TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Hin);
        kartei.show();
        QCOMPARE(kartei.Sitzung()->Verbleibend(), std::size_t(limit));
        for (int i = 0; i < nichtGewusst; ++i)
            kartei.cmdNext2->click();
        while (kartei.Sitzung()->Verbleibend() > std::size_t(pause))
            kartei.cmdNext->click();
        if (pause == 0)
            QVERIFY2(kartei.pnlUebersetzung->text().endsWith(
                         QString::fromUtf8(" Die nächste Karte ist am %1 fällig.").arg(morgen)),
                     qPrintable(kartei.pnlUebersetzung->text()));
        // the statistics: the cards left today; tomorrow the day's new cards and those not known at first
        const uKarteikasten::Statistik zahlen = kartei.Auswerten();
        QCOMPARE(zahlen.FaelligHeute(), std::size_t(faellig));
        QCOMPARE(zahlen.faelligAm[1], std::size_t(std::min(limit, woerter - gelernt - faellig) + nichtGewusst));
        QVERIFY2(TfrmStatistik::InWorten(zahlen, {}, heute)
                     .contains(QString::fromUtf8("Heute fällig: %1.").arg(uKarteikasten::AnzahlKarten(faellig))),
                 qPrintable(TfrmStatistik::InWorten(zahlen, {}, heute)));
    }
    {
        TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Hin);
        kartei.show();
        QCOMPARE(kartei.Sitzung()->Verbleibend(), std::size_t(faellig));
        if (faellig == 0)
            QCOMPARE(kartei.pnlUebersetzung->text(),
                     QString::fromUtf8("Heute ist nichts fällig. Die nächste Karte ist am %1 fällig.").arg(morgen));
        QCOMPARE(kartei.Auswerten().FaelligHeute(), std::size_t(faellig));
    }
    const Lauf lauf = Due({datei});
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.out.section(QLatin1Char('\n'), 0, 0),
             QString::fromUtf8("%1: %2 fällig, %3 Karten; umgekehrt: %4 fällig, %3 Karten")
                 .arg(datei)
                 .arg(faellig)
                 .arg(woerter)
                 .arg(limit));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("LUMERIX_KIND_ANTWORTEN"))
        return SitzungImKind(argc, argv);
    QApplication app(argc, argv);
    tst_Faellig test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Faellig.moc"
