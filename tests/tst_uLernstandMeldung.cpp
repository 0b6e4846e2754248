// The Karteikasten window's words for what the progress store found: one
// warning titled "Lernstand" per situation that keeps the learner's answers
// from being kept, naming the file, and nothing when the store is ready.

#include "support/KernelLimits.h"
#include "support/ScriptedMessageBoxes.h"
#include "training/widgets/uLernstandMeldung.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Gives true only when the file opened and took every byte: a failed write returns -1, which
// equals no size. The folder must already exist, since QFile creates none. The destructor closes
// and flushes f, so the bytes are there for whoever opens the path next.
bool schreiben(const QString& datei, const QByteArray& bytes)
{
    QFile f(datei);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

class tst_uLernstandMeldung : public QObject {
    Q_OBJECT
private slots:
    void wordsForEachState_data();
    void wordsForEachState();
    void namesTheSystemsCause_data();
    void namesTheSystemsCause();
};

void tst_uLernstandMeldung::wordsForEachState_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QStringList>("teile");  // parts of the text; "<datei>", "<ordner>", "<aufbewahrt>" stand in
    // An empty list is the sign for "no message": the test then demands that no box appears and
    // that the text is empty.
    QTest::newRow("new") << "neu" << QStringList{};
    QTest::newRow("ready") << "bereit" << QStringList{};
    // Each part is looked for on its own, so the order of the parts and the words between them are
    // left open; the line breaks inside a part do count.
    QTest::newRow("damaged, kept aside") << "kaputt"
                                         << QStringList{QString::fromUtf8("beschädigt oder nicht lesbar:\n<datei>\n"),
                                                        QString::fromUtf8("bleibt erhalten als:\n<aufbewahrt>\n"),
                                                        "Ein neuer Lernstand wird angelegt."};
    QTest::newRow("newer") << "neuer"
                           << QStringList{QString::fromUtf8("neueren Version des Programms:\n<datei>\n"),
                                          QString::fromUtf8("Die Datei bleibt unverändert."), "nicht gespeichert"};
    QTest::newRow("no folder") << "ohne Ordner"
                               << QStringList{"Der Ordner für den Lernstand kann nicht angelegt werden:\n<ordner>\n",
                                              "nicht gespeichert"};
    QTest::newRow("its history gone")
        << "ohne Verlauf"
        << QStringList{
               "Im Lernstand fehlte der Verlauf der Antworten:\n<datei>\n",
               QString::fromUtf8("Die Karten und ihre Fächer bleiben erhalten; ein neuer Verlauf wird begonnen.")};
    QTest::newRow("a folder in its place")
        << "ordner" << QStringList{"kann nicht angelegt oder beschrieben werden:\n<datei>\n", "nicht gespeichert"};
}

void tst_uLernstandMeldung::wordsForEachState()
{
    QFETCH(QString, art);
    QFETCH(QStringList, teile);
    QTemporaryDir dir;
    // Only the path is formed here. The row "neu" leaves it at that, so the store meets neither
    // folder nor file.
    const QString ordner = dir.filePath(QStringLiteral("daten"));
    const QString datei = ordner + QStringLiteral("/lernstand.sqlite");
    if (art == QLatin1String("ohne Ordner")) {
        // A plain file under the folder's name makes it impossible to create the folder.
        QVERIFY(schreiben(ordner, "eine Datei"));
    } else if (art != QLatin1String("neu")) {
        QVERIFY(QDir().mkpath(ordner));
        if (art == QLatin1String("bereit")) {
            // The recorder and the store both end with this block, so the database is released
            // before the opening that is judged below.
            ScriptedMessageBoxes quiet;
            uLernstand::Lernstand anlegen(datei);
        } else if (art == QLatin1String("kaputt")) {
            // 16 bytes repeated 300 times give 4800 bytes of text, which lack the header an SQLite
            // file begins with.
            QVERIFY(schreiben(datei, QByteArray("keine Datenbank ").repeated(300)));
        } else if (art == QLatin1String("ordner")) {
            // Creates a directory at the path of the database file itself, so it cannot be opened
            // as a file.
            QVERIFY(QDir().mkpath(datei));
        } else if (art == QLatin1String("ohne Verlauf")) {
            {
                // The inner block closes the store before a second connection changes the same
                // file.
                ScriptedMessageBoxes quiet;
                uLernstand::Lernstand anlegen(datei);
            }
            // A connection name of its own keeps this access apart from Qt's default connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ohne"));
            db.setDatabaseName(datei);
            QVERIFY(db.open());
            // The query is a temporary and is gone after this statement; a query still alive would
            // keep the connection in use when it is removed.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE verlauf")));
            db.close();
            // The handle has to let go of the connection first, or removeDatabase warns that it is
            // still in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("ohne"));
        } else {
            // Reached by "neuer", the one name left over. A new row whose art has no branch above
            // would land here too and get a store of a newer version.
            ScriptedMessageBoxes quiet;
            {
                uLernstand::Lernstand anlegen(datei);
            }
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("neuer"));
            db.setDatabaseName(datei);
            QVERIFY(db.open());
            QVERIFY(
                QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(uLernstand::HoechsteVersion() + 1)));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("neuer"));
        }
    }

    // Made after the preparation, so the boxes counted come from the opening and from Melden
    // alone.
    ScriptedMessageBoxes boxes;
    const uLernstand::Lernstand lernstand(datei);
    QCOMPARE(boxes.shown.size(), 0);  // the store itself tells nothing
    uLernstandMeldung::Melden(lernstand);
    if (teile.isEmpty()) {
        QCOMPARE(boxes.shown.size(), 0);
        QCOMPARE(uLernstandMeldung::Text(lernstand), QString());
        return;
    }
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Lernstand"));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Warning);
    // Taken by value because replace works in place. The paths are put in at run time: the
    // temporary folder differs with each run, and the name of the file kept aside is known only
    // from the opened store.
    for (QString teil : teile) {
        teil.replace(QStringLiteral("<datei>"), datei)
            .replace(QStringLiteral("<ordner>"), ordner)
            .replace(QStringLiteral("<aufbewahrt>"), lernstand.Aufbewahrt());
        QVERIFY2(boxes.shown[0].text.contains(teil), qPrintable(boxes.shown[0].text));
    }
}

void tst_uLernstandMeldung::namesTheSystemsCause_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");
    QTest::newRow("a read-only file system")
        << "nur lesbar" << QString::fromUtf8("Das Dateisystem ist schreibgeschützt (nur lesbar eingebunden).");
    QTest::newRow("a full disk") << "voll" << QString::fromUtf8("Auf dem Datenträger ist kein Platz mehr frei.");
    QTest::newRow("a folder not to be written")
        << "gesperrt"
        << QString::fromUtf8("Die Datei ist schreibgeschützt oder der Ordner darf nicht beschrieben werden.");
}

// A store that cannot be created for a real kernel error (each made in a
// child process) says why, in the command line's words for it.
void tst_uLernstandMeldung::namesTheSystemsCause()
{
    QFETCH(QString, art);
    QFETCH(QString, grund);
    // Root may write in spite of missing write bits, so the store would be kept and the row would
    // fail for no fault of the wording.
    if (art == QLatin1String("gesperrt") && ::geteuid() == 0)
        QSKIP("permission bits do not stop root");
    QTemporaryDir dir;
    const QString ordner = dir.filePath(QStringLiteral("daten"));
    const QString datei = ordner + QStringLiteral("/lernstand.sqlite");
    // The folder exists beforehand, so the failure arises at the file and not at creating its
    // folder.
    QVERIFY(QDir().mkpath(ordner));
    // The parent learns of the outcome through the returned bytes alone: a message from the
    // preparation, "kept", or the text for the learner. The checks on them follow in the parent.
    const QByteArray text = ReportFromChild([&]() -> QByteArray {
        // Stays empty when the preparation succeeds. For "gesperrt" the folder keeps its read and
        // search bits but loses the write bit, so it can be entered while no file can be created
        // in it.
        QByteArray vorbereitet;
        if (art == QLatin1String("nur lesbar"))
            vorbereitet = MakeReadOnly(ordner);
        else if (art == QLatin1String("voll"))
            vorbereitet = FillTinyFileSystem(ordner, QStringLiteral("notiz.txt"), "wichtig");
        else if (!QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
            vorbereitet = "the folder's permissions could not be set";
        if (!vorbereitet.isEmpty())
            return vorbereitet;
        ScriptedMessageBoxes quiet;
        const uLernstand::Lernstand lernstand(datei);
        // "kept" contains none of the words looked for below, so a store that opens after all
        // fails the test and shows up in its output.
        return lernstand.Bewahrt() ? QByteArray("kept") : uLernstandMeldung::Text(lernstand).toUtf8();
    });
    // The prefix is 6 characters long, so "skip: no mount" would be reported as "no mount".
    if (text.startsWith("skip: "))
        QSKIP(text.constData() + 6);
    // The blank lines on both sides belong to the match: the cause must be a paragraph of its own,
    // with nothing added to its sentence.
    QVERIFY2(QString::fromUtf8(text).contains(QString::fromUtf8("\n\nGrund: ") + grund + QStringLiteral("\n\n")),
             text.constData());
    QVERIFY2(text.contains("nicht gespeichert"), text.constData());
}

QTEST_GUILESS_MAIN(tst_uLernstandMeldung)
#include "tst_uLernstandMeldung.moc"
