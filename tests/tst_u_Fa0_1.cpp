/*
 * Checks the checksummed .ini vocabulary format from both ends: first the checksum and the list
 * parser as pure functions, then Save2File and LoadFile on real files in a temporary folder.
 * Functions ending in _data supply the rows for the test function of the same name, and init gives
 * each run a fresh folder. Expected files come from iniFile, expected messages from describe, and
 * table() turns a short text such as "a,b/c,d" into rows of cells. Message boxes are scripted and
 * recorded, and progress is counted: a save or a load advances it by three steps, whether it
 * succeeds or fails.
 */
#include "storage/u_Fa0_1.h"

#include "platform/FileIO.h"
#include "support/CountingProgress.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"

#include <QtTest>

#include <random>

using namespace platform;

namespace {

// The caption names the stage that raised a message, so comparing whole texts also shows where a
// load stopped: kCaptionList belongs to reading and checking the file, kCaptionLoad to the later
// conversion of the list into rows.
const QString kCaptionSave = QString::fromUtf8("Fehler (@u_Fa0_1, Save2File) !");
const QString kCaptionList = QString::fromUtf8("Fehler (@u_Fa0_1, LoadElementListFromFile) !");
const QString kCaptionLoad = QString::fromUtf8("Fehler (@u_Fa0_1, LoadFile) !");

// "<file>" stands for the file name in the expected texts
const QString kEmpty = describe(kCaptionSave, QString::fromUtf8("Das übergebene Array ist leer."), MsgIcon::Error);
const QString kCannotDelete = describe(
    kCaptionSave, QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden."), MsgIcon::Error);
const QString kUnknown = describe(
    kCaptionSave, QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."), MsgIcon::Error);
const QString kMissing =
    describe(kCaptionList, QString::fromUtf8("Die zu ladene Datei (<file>) existiert nich."), MsgIcon::Error);
const QString kDamaged =
    describe(kCaptionList,
             QString::fromUtf8("Die Datei (<file>) konnte nicht geladen werden, da ihr Format beschädigt scheint."),
             MsgIcon::Error);
// This one asks for Yes or No. It is expected when Sum is missing, empty or the lower-case word
// unknown. Yes lets the load go on, but it can still end in kDamaged or kNoRows; No ends it
// without a further message.
const QString kQuestion =
    describe(QString::fromUtf8("Fehlende Signatur!"),
             QString::fromUtf8("Die von Ihnen gewählte Datei \"<file>\" enthält keine Signatur. Achtung: Es ist nicht "
                               "sichergestellt, dass das Format der Daten korrekt ist. Trotzdem fortfahren?"),
             MsgIcon::Warning, MsgButtons::YesNo);
const QString kNoRows = describe(
    kCaptionLoad, QString::fromUtf8("Die ElementListe konnte nicht in ein Array umgewandelt werden."), MsgIcon::Error);

// The refusal of an entry the format would not give back.
QString notReadBack(const QString& word)
{
    // The text quotes the first cell of the refused row, even when a translation is the reason:
    // for the row x / y#;z the quoted entry is x.
    return describe(kCaptionSave,
                    QString::fromUtf8("Der Eintrag „%1“ käme aus einer .ini-Datei nicht unverändert zurück (etwa "
                                      "wegen der Zeichen „:“, „#“ oder „;“, eines Zeilenumbruchs oder einer leeren "
                                      "Übersetzung). Eine .lum-Datei kann ihn aufnehmen: Bitte speichern Sie die "
                                      "Vokabeln als .lum-Datei.")
                        .arg(word),
                    MsgIcon::Error);
}

// The refusal of a character beyond Windows-1252.
QString notWindows1252(const QString& character)
{
    // The argument is the finished description of the character, not the bare character: the glyph
    // in quotes with its code point, such as „ź“ (U+017A), or the code point alone for a control
    // character, as in (U+0085).
    return describe(kCaptionSave,
                    QString::fromUtf8("Das Zeichen %1 kann in einer .ini-Datei nicht gespeichert werden, da diese nur "
                                      "den Zeichensatz Windows-1252 kennt. Eine .lum-Datei kann es aufnehmen: Bitte "
                                      "speichern Sie die Vokabeln als .lum-Datei.")
                        .arg(character),
                    MsgIcon::Error);
}

// A file in the layout of the format, with the given values; a null value
// leaves its line out.
QByteArray iniFile(const QByteArray& sum, const QByteArray& lum, const QByteArray& appName = "Lum**:-)",
                   const QByteArray& version = "a0.1", const QByteArray& type = "Fa0.1")
{
    // Null and empty differ here: QByteArray() drops the line, while "" writes the key with
    // nothing behind it, so iniFile("unknown", "") ends in a bare "Lum=" line. The default
    // arguments are values the loader accepts, which lets a failure row spoil one of them at a
    // time. Nothing is computed, so the caller has to pass a Sum that fits its Lum.
    QByteArray f = "[Info]\r\n";
    if (!appName.isNull())
        f += "AppName=" + appName + "\r\n";
    if (!version.isNull())
        f += "AppVersion=" + version + "\r\n";
    if (!type.isNull())
        f += "Type=" + type + "\r\n";
    if (!sum.isNull())
        f += "Sum=" + sum + "\r\n";
    f += "[Data]\r\n";
    if (!lum.isNull())
        f += "Lum=" + lum + "\r\n";
    return f;
}

QByteArray sumOf(const QByteArray& list)
{
    // This uses the function under test, so rows built with it check how the loader treats a
    // matching sum, not the sum itself. The fixed numbers in calcSum_data pin the value.
    return QByteArray::fromStdString(u_Fa0_1::CalcSum(list.toStdString()));
}

QStringList boxes(const ScriptedMessageBoxes& mb, const QString& fileName)
{
    // Turns the recorded requests into comparable lines, in the order they were shown. A test thus
    // checks number, order and wording of the messages in one comparison.
    QStringList lines;
    for (const MessageRequest& r : mb.shown) {
        QString line = describe(r);
        // An empty name has to be skipped, because replacing an empty string would insert the
        // placeholder throughout the text. saveFailures passes an empty name, as its expected
        // messages hold no path.
        if (!fileName.isEmpty())
            line.replace(fileName, QStringLiteral("<file>"));
        lines << line;
        // The default button is not part of the expected texts, so a question with another default
        // adds an extra line here. That line matches no expected list and makes the comparison
        // fail.
        if (r.buttons == MsgButtons::YesNo && r.defaultButton != MsgAnswer::No)
            lines << QStringLiteral("question without No as its default");
    }
    return lines;
}

// Rows put into a table before a load. A failed load must leave exactly these behind, and a
// successful one must replace them rather than append to them.
const TStrArray2D kSentinel{{"keep", "me"}};

}  // namespace

class tst_u_Fa0_1 : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around each test function and, where there is a data function,
    // around each of its rows. Tests can therefore reuse names such as in.ini or create folder.ini
    // again without meeting the leftovers of an earlier row.
    void init();
    void cleanup();

    void calcSum_data();
    void calcSum();
    void calcSumMatchesPlainLoop();
    void elementListToArray_data();
    void elementListToArray();

    void writesTheSevenLines();
    void readsHandMadeFile();
    void parseIniTakesValuesExactly();
    void leavesOutRowsWithoutTranslation();
    void longListRoundTrips();

    void loadsFiles_data();
    void loadsFiles();
    void loadFailures_data();
    void loadFailures();
    void hundredMegabytesOfGarbage();

    void saveFailures_data();
    void saveFailures();
    void windows1252FileComesBackByteForByte();

private:
    // Created in init and deleted in cleanup, which also removes the folder from the disk. It is
    // null between tests, so path() may only be called from within a running test.
    QTemporaryDir* dir_ = nullptr;
    QString path(const QString& name) const { return dir_->filePath(name); }
};

void tst_u_Fa0_1::init()
{
    dir_ = new QTemporaryDir;
    QVERIFY(dir_->isValid());
}

void tst_u_Fa0_1::cleanup()
{
    delete dir_;
    dir_ = nullptr;
}

void tst_u_Fa0_1::calcSum_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("sum");
    QTest::newRow("empty text has no sum") << QByteArray() << QByteArray("");
    // Each byte counts four times its value times its position, starting at 1: 97*1 + 58*2 + 98*3
    // + 35*4 + 59*5 = 942, and 942*4 = 3768.
    QTest::newRow("a:b#;") << QByteArray("a:b#;") << QByteArray("3768");
    QTest::newRow("two rows") << QByteArray("Haus:house#home#;Baum:tree#;") << QByteArray("142068");
    // The sum for n letters a is 194*n*(n+1), so 3314 of them give 2131266540. That is above the
    // threshold of 2131163647, but the reset happens only when another byte follows. In the next
    // row byte 3315 finds the high value, starts again from 0 and adds 4*97*3315 = 1286220.
    QTest::newRow("3314 a: above the threshold, nothing follows") << QByteArray(3314, 'a') << QByteArray("2131266540");
    QTest::newRow("3315 a: reset before the last byte") << QByteArray(3315, 'a') << QByteArray("1286220");
    // The gap between the threshold and the largest 32-bit value is 16320000, which equals
    // 4*255*16000. Only past position 16000 can a single byte 255 jump over the gap, so the text
    // must be this long to reach the wrap into negative numbers.
    QTest::newRow("20000 bytes 255: wraps, negative never reset")
        << QByteArray(20000, char(255)) << QByteArray("-1371951512");
}

void tst_u_Fa0_1::calcSum()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, sum);
    QCOMPARE(QByteArray::fromStdString(u_Fa0_1::CalcSum(text.toStdString())), sum);
}

void tst_u_Fa0_1::calcSumMatchesPlainLoop()
{
    // the checksum step by step, as plainly as it can be written
    const auto plainSum = [](const std::string& text) -> std::string {
        // Empty text yields an empty string and not "0". The random lengths below start at 0, so
        // this case belongs to the comparison too.
        if (text.empty())
            return {};
        std::int32_t value = 0;
        for (std::size_t i = 1; i <= text.size(); ++i) {
            if (value > 2131163647)
                value = 0;
            // The addition is done on unsigned numbers because overflow of a signed integer is
            // undefined in C++. Converting the result back gives the 32-bit wrap, after which a
            // negative value passes the threshold test until it has climbed up again.
            const std::uint32_t add = 4u * std::uint32_t(static_cast<unsigned char>(text[i - 1])) * std::uint32_t(i);
            value = std::int32_t(std::uint32_t(value) + add);
        }
        return std::to_string(value);
    };
    // A fixed seed makes each run produce the same 300 texts, so a failing round can be repeated.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        // small alphabets keep the value climbing slowly through many resets,
        // large bytes and long texts make it wrap
        const int alphabet = 1 + int(random() % 256);
        // The base is limited so that base + alphabet - 1 stays at or below 255. With an alphabet
        // of 256 the only possible base is 0; with an alphabet of 1 the text repeats a single byte
        // value.
        const int base = int(random() % (257 - alphabet));
        std::string text(random() % 60000, '\0');
        for (char& c : text)
            c = char(base + int(random() % unsigned(alphabet)));
        QCOMPARE(u_Fa0_1::CalcSum(text), plainSum(text));
    }
}

void tst_u_Fa0_1::elementListToArray_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QByteArray>("left");  // what stays unread in the list
    QTest::newRow("one-character translation") << QByteArray("a:x#;") << "a,x" << QByteArray();
    QTest::newRow("empty word stays") << QByteArray(":b#;c:d#;") << ",b/c,d" << QByteArray();
    // The list ":b#;" has four characters and is refused as a whole, although the row above shows
    // that an entry with an empty word is accepted once the list is longer. The refused list stays
    // unread.
    QTest::newRow("fewer than 5 characters") << QByteArray(":b#;") << "-" << QByteArray(":b#;");
    // An empty translation survives only when another one follows it. "a:#x#;" keeps the empty
    // cell before x, whereas "a:x##;" in the next row loses the one at the end.
    QTest::newRow("empty translation in the middle") << QByteArray("a:#x#;") << "a,,x" << QByteArray();
    QTest::newRow("empty last translation lost") << QByteArray("a:x##;") << "a,x" << QByteArray();
    QTest::newRow("only the first colon separates") << QByteArray("a:b:c#;") << "a,b:c" << QByteArray();
    QTest::newRow("entry ends only at #;") << QByteArray("a#b:c#;") << "a#b,c" << QByteArray();
    // The entry "a:#;" gives a word without translation. Its row is overwritten by the last row, c
    // / y, and the table shrinks by one, so the order changes: c now stands before b.
    QTest::newRow("incomplete row replaced by the last") << QByteArray("a:#;b:x#;c:y#;") << "c,y/b,x" << QByteArray();
    QTest::newRow("text after the last #; ignored") << QByteArray("a:b#;Haus:;") << "a,b" << QByteArray("Haus:;");
    // Entries end at "#;" and not at a plain semicolon. The first "#;" comes after tree, so
    // everything behind the first colon, ";Baum:tree", becomes the one translation of Haus.
    QTest::newRow("a word alone runs into the next entry")
        << QByteArray("Haus:;Baum:tree#;") << "Haus,;Baum:tree" << QByteArray();
    QTest::newRow("entry without colon dropped") << QByteArray("ab#;c:d#;") << "c,d" << QByteArray();
    QTest::newRow("control characters and blanks at both ends") << QByteArray("\r\n \t\x01"
                                                                              "a:b#;\x1f \r\n")
                                                                << "a,b" << QByteArray();
    QTest::newRow("no end mark at all") << QByteArray("a:b#c#d") << "-" << QByteArray("a:b#c#d");
}

void tst_u_Fa0_1::elementListToArray()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, rows);
    QFETCH(QByteArray, left);
    // The parser gets a modifiable copy because it consumes the list: what it has used is gone
    // afterwards, and the column "left" holds the rest. The table starts with a stale row, so rows
    // that were kept or appended to would show.
    std::string elementList = list.toStdString();
    TStrArray2D t{{"old", "row"}};
    QCOMPARE(u_Fa0_1::ElementListToArray(elementList, t), rows != QLatin1String("-"));
    QCOMPARE(t, table(rows));
    QCOMPARE(QByteArray::fromStdString(elementList), left);
}

void tst_u_Fa0_1::writesTheSevenLines()
{
    ScriptedMessageBoxes mb;
    CountingProgress progress;
    const QString file = path(QStringLiteral("ab.ini"));
    // The target exists beforehand, so the test also covers replacing a file. The folder listing
    // further down proves that no helper file stays beside it.
    writeFile(file, "an older file of that name\r\n");

    QVERIFY(u_Fa0_1::Save2File(nameOf(file), table(QStringLiteral("a,b"))));
    QCOMPARE(contentOf(file), QByteArray("[Info]\r\n"
                                         "AppName=Lum**:-)\r\n"
                                         "AppVersion=a0.1\r\n"
                                         "Type=Fa0.1\r\n"
                                         "Sum=3768\r\n"
                                         "[Data]\r\n"
                                         "Lum=a:b#;\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"ab.ini"});

    TStrArray2D back;
    QVERIFY(u_Fa0_1::LoadFile(nameOf(file), back));
    QCOMPARE(back, table(QStringLiteral("a,b")));
    QCOMPARE(mb.shown.size(), 0);
    // Three steps from the save and three from the load that follows.
    QCOMPARE(progress.advances, 6);
}

void tst_u_Fa0_1::readsHandMadeFile()
{
    ScriptedMessageBoxes mb;
    CountingProgress progress;
    TStrArray2D t = kSentinel;
    // LUMERIX_TEST_DATA is a path supplied from outside the source. Because this input was not
    // produced by Save2File, reader and writer cannot hide a shared mistake from each other here.
    QVERIFY(u_Fa0_1::LoadFile(nameOf(QStringLiteral(LUMERIX_TEST_DATA "/fa01_handmade_lf.ini")), t));
    QCOMPARE(t, table(QStringLiteral("Haus,house,home/Baum,tree")));
    QCOMPARE(mb.shown.size(), 0);
    QCOMPARE(progress.advances, 3);
}

void tst_u_Fa0_1::parseIniTakesValuesExactly()
{
    // values keep their blanks, a lone CR and everything after a second "=";
    // keys outside [Info]/[Data] or before any section do not count
    const std::string content = "Sum=outside\n[Info]\r\nAppName= Lum**:-) \r\nType=a=b\rc\r\n"
                                "[Data]\r\nSum=wrong section\r\nLum=\t x:y#; \r\r\n";
    // Only the CR directly before the LF belongs to the line end, so "; \r\r\n" leaves one CR in
    // the value of Lum. Sum appears twice, once before any section and once under [Data], and
    // neither counts, so it stays empty just like the absent AppVersion.
    const u_Fa0_1::IniValues v = u_Fa0_1::ParseIni(content);
    QCOMPARE(QByteArray::fromStdString(v.appName), QByteArray(" Lum**:-) "));
    QCOMPARE(QByteArray::fromStdString(v.appVersion), QByteArray());
    QCOMPARE(QByteArray::fromStdString(v.type), QByteArray("a=b\rc"));
    QCOMPARE(QByteArray::fromStdString(v.sum), QByteArray());
    QCOMPARE(QByteArray::fromStdString(v.lum), QByteArray("\t x:y#; \r"));
}

void tst_u_Fa0_1::leavesOutRowsWithoutTranslation()
{
    ScriptedMessageBoxes mb;
    CountingProgress progress;
    const QString file = path(QStringLiteral("words.ini"));
    QVERIFY(u_Fa0_1::Save2File(nameOf(file), table(QStringLiteral("Haus/Baum,tree/Katze/a,b"))));
    // Haus and Katze have no translation and vanish from the list without a message. Saving is
    // refused only when no row is left at all, which saveFailures covers.
    QVERIFY(contentOf(file).endsWith("\r\nLum=Baum:tree#;a:b#;\r\n"));

    TStrArray2D back;
    QVERIFY(u_Fa0_1::LoadFile(nameOf(file), back));
    QCOMPARE(back, table(QStringLiteral("Baum,tree/a,b")));
    QCOMPARE(mb.shown.size(), 0);
    QCOMPARE(progress.advances, 6);
}

void tst_u_Fa0_1::longListRoundTrips()
{
    ScriptedMessageBoxes mb;
    CountingProgress progress;
    TStrArray2D t;
    // The third cell cycles through one to seven letters x, so entries differ in length. The
    // shortest, "Wort0:word0#x#;", takes 15 bytes, which puts 2000 rows at 30000 bytes or more,
    // above the bound of 20470 checked next.
    for (int i = 0; i < 2000; ++i)
        t.push_back({"Wort" + std::to_string(i), "word" + std::to_string(i), std::string(1 + i % 7, 'x')});
    QVERIFY(u_Fa0_1::BuildElementList(t).size() > 10 * 2047);

    const QString file = path(QStringLiteral("long.ini"));
    QVERIFY(u_Fa0_1::Save2File(nameOf(file), t));
    TStrArray2D back;
    QVERIFY(u_Fa0_1::LoadFile(nameOf(file), back));
    QCOMPARE(back, t);
    QCOMPARE(mb.shown.size(), 0);
    QCOMPARE(progress.advances, 6);
}

void tst_u_Fa0_1::loadsFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("expectedBoxes");  // each question is answered Yes

    QTest::newRow("checksummed") << iniFile("142068", "Haus:house#home#;Baum:tree#;") << "Haus,house,home/Baum,tree"
                                 << QStringList{};
    // With Sum=unknown there is nothing to compare, so the user is asked. The row after it leaves
    // the Sum line out altogether and must lead to the same question.
    QTest::newRow("Sum unknown, Yes") << iniFile("unknown", "a:b#;") << "a,b" << QStringList{kQuestion};
    QTest::newRow("Sum line missing, Yes") << iniFile(QByteArray(), "a:b#;") << "a,b" << QStringList{kQuestion};
    QTest::newRow("older file with a word alone")
        << iniFile(sumOf("Haus:;Baum:tree#;"), "Haus:;Baum:tree#;") << "Haus,;Baum:tree" << QStringList{};
    // The length 7 is given explicitly because a plain literal would end at the zero byte. The
    // null text for the rows tells loadsFiles to compare with a table built in code, as this case
    // holds a zero byte inside a cell.
    QTest::newRow("NUL inside a checksummed value")
        << iniFile(sumOf(QByteArray("a:b\0c#;", 7)), QByteArray("a:b\0c#;", 7)) << QString() << QStringList{};
}

void tst_u_Fa0_1::loadsFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, rows);
    QFETCH(QStringList, expectedBoxes);
    const QString file = path(QStringLiteral("in.ini"));
    writeFile(file, content);

    ScriptedMessageBoxes mb;
    // The answer is prepared for each row, even where no question is expected. An unwanted
    // question would be answered, but it would show up in the comparison of the boxes.
    mb.answers = {MsgAnswer::Yes};
    CountingProgress progress;
    TStrArray2D t = kSentinel;
    QVERIFY(u_Fa0_1::LoadFile(nameOf(file), t));
    if (rows.isNull())  // a NUL byte comes through as it is
        QCOMPARE(t, (TStrArray2D{{"a", std::string("b\0c", 3)}}));
    else
        QCOMPARE(t, table(rows));
    QCOMPARE(boxes(mb, file), expectedBoxes);
    QCOMPARE(progress.advances, 3);
}

void tst_u_Fa0_1::loadFailures_data()
{
    QTest::addColumn<QByteArray>("content");  // null: no file; "<dir>": a folder of that name
    QTest::addColumn<int>("answer");          // to a question, if one comes
    QTest::addColumn<QStringList>("expectedBoxes");
    const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);

    // The content is null here, so no file is written. The rows for an empty file further down
    // pass "" instead, which is not null and does create one.
    QTest::newRow("no such file") << QByteArray() << yes << QStringList{kMissing};
    QTest::newRow("a folder named x.ini") << QByteArray("<dir>") << yes << QStringList{kMissing};
    QTest::newRow("signature in other case") << iniFile("3768", "a:b#;", "lum**:-)") << yes << QStringList{kDamaged};
    // Nine bytes: the accepted signature of eight characters plus a zero byte. A comparison that
    // stops at the zero byte would take it for the right one.
    QTest::newRow("signature with NUL") << iniFile("3768", "a:b#;", QByteArray("Lum**:-)\0", 9)) << yes
                                        << QStringList{kDamaged};
    QTest::newRow("other version") << iniFile("3768", "a:b#;", "Lum**:-)", "a0.2") << yes << QStringList{kDamaged};
    QTest::newRow("other format id") << iniFile("3768", "a:b#;", "Lum**:-)", "a0.1", "Fa0.2") << yes
                                     << QStringList{kDamaged};
    QTest::newRow("wrong checksum") << iniFile("3769", "a:b#;") << yes << QStringList{kDamaged};
    QTest::newRow("checksum not a number") << iniFile("12ab", "a:b#;") << yes << QStringList{kDamaged};
    QTest::newRow("UNKNOWN in capitals asks nothing") << iniFile("UNKNOWN", "a:b#;") << yes << QStringList{kDamaged};
    // 3768 is the sum of "a:b#;", the part before the zero byte. The row fails only if the
    // checksum covers all 11 bytes of the value.
    QTest::newRow("NUL inside the list, checksum of the text before it")
        << iniFile("3768", QByteArray("a:b#;\0x:y#;", 11)) << yes << QStringList{kDamaged};
    QTest::newRow("no checksum, No") << iniFile(QByteArray(), "a:b#;") << no << QStringList{kQuestion};
    QTest::newRow("no checksum, Yes, empty list")
        << iniFile("unknown", "") << yes << (QStringList{kQuestion, kDamaged});
    QTest::newRow("no checksum, Yes, Lum missing")
        << iniFile("unknown", QByteArray()) << yes << (QStringList{kQuestion, kDamaged});
    QTest::newRow("other INI file, Yes") << QByteArray("[Settings]\r\nSize=3\r\n") << yes
                                         << (QStringList{kQuestion, kDamaged});
    QTest::newRow("empty file, Yes") << QByteArray("") << yes << (QStringList{kQuestion, kDamaged});
    QTest::newRow("empty file, No") << QByteArray("") << no << QStringList{kQuestion};
    // Random bytes from a fixed seed, so the same 4096 bytes are tested each time. They hold no
    // usable Sum, which is why the question comes before the damage message.
    QByteArray garbage(4096, '\0');
    std::mt19937 random(7);
    for (char& c : garbage)
        c = char(random());
    QTest::newRow("binary garbage, Yes") << garbage << yes << (QStringList{kQuestion, kDamaged});
    // The checksum fits and the file passes as sound, but ":b#;" is below the five characters the
    // parser requires. The message therefore comes from the conversion stage. In the next row the
    // list has no "#;" at all, with the same outcome after a Yes.
    QTest::newRow("list yields no row") << iniFile(sumOf(":b#;"), ":b#;") << yes << QStringList{kNoRows};
    QTest::newRow("no checksum, Yes, list yields no row")
        << iniFile("", "Haus:;Baum:;") << yes << (QStringList{kQuestion, kNoRows});
}

void tst_u_Fa0_1::loadFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(int, answer);
    QFETCH(QStringList, expectedBoxes);
    const QString file = path(QStringLiteral("x.ini"));
    if (content == "<dir>")
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("x.ini")));
    else if (!content.isNull())
        writeFile(file, content);

    ScriptedMessageBoxes mb;
    mb.answers = {MsgAnswer(answer)};
    CountingProgress progress;
    TStrArray2D t = kSentinel;
    QVERIFY(!u_Fa0_1::LoadFile(nameOf(file), t));
    QCOMPARE(t, kSentinel);
    QCOMPARE(boxes(mb, file), expectedBoxes);
    QCOMPARE(progress.advances, 3);

    // The inner function is called directly on the same file. It may succeed, as in the rows where
    // only the conversion into rows fails; otherwise it must have cleared the list, so that no
    // caller goes on with old text. The answer is set again because this call may ask as well.
    std::string list = "stale";
    mb.answers = {MsgAnswer(answer)};
    const bool passed = u_Fa0_1::LoadElementListFromFile(nameOf(file), list);
    QVERIFY(passed || list.empty());
}

void tst_u_Fa0_1::hundredMegabytesOfGarbage()
{
    const QString file = path(QStringLiteral("big.ini"));
    {
        // The inner block closes the file before it is loaded, so its buffered bytes are on disk.
        // Writing one mebibyte a hundred times avoids holding the whole content in memory here;
        // the loader has to cope with the full 104857600 bytes.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        std::mt19937 random(11);
        QByteArray chunk(1 << 20, '\0');
        for (int mb = 0; mb < 100; ++mb) {
            for (char& c : chunk)
                c = char(random());
            QCOMPARE(f.write(chunk), chunk.size());
        }
    }
    ScriptedMessageBoxes mb;
    mb.answers = {MsgAnswer::Yes};
    CountingProgress progress;
    TStrArray2D t = kSentinel;
    QVERIFY(!u_Fa0_1::LoadFile(nameOf(file), t));
    QCOMPARE(t, kSentinel);
    QCOMPARE(boxes(mb, file), (QStringList{kQuestion, kDamaged}));
    QCOMPARE(progress.advances, 3);
}

void tst_u_Fa0_1::saveFailures_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("target");  // relative to the test folder
    QTest::addColumn<int>("writeFault");  // bytes before the disk is "full"; -1 none
    QTest::addColumn<QString>("expectedBox");

    QTest::newRow("empty table") << "-"
                                 << "old.ini" << -1 << kEmpty;
    // Both rows lack a translation and are left out, which leaves nothing to write, so the message
    // is the one for an empty table.
    QTest::newRow("only words without translation") << "Haus/Baum"
                                                    << "old.ini" << -1 << kEmpty;
    QTest::newRow("disk full at once") << "a,b"
                                       << "old.ini" << 0 << kUnknown;
    // The complete file for a / b has 84 bytes. Byte 40 falls into the AppVersion line, which ends
    // at byte 43, so a beginning of the file has been accepted before the fault strikes.
    QTest::newRow("disk full in the middle") << "a,b"
                                             << "old.ini" << 40 << kUnknown;
    QTest::newRow("target is a folder") << "a,b"
                                        << "folder.ini" << -1 << kCannotDelete;
    QTest::newRow("folder does not exist") << "a,b"
                                           << "nowhere/new.ini" << -1 << kUnknown;
    // entries that would read back as other entries: nothing is written
    QTest::newRow("colon in a word") << "a,b/Uhr: 12,clock"
                                     << "old.ini" << -1 << notReadBack("Uhr: 12");
    // The entry would be written as "C#:language##;". The reader drops the empty translation after
    // the last but one hash, so language would come back without its own. A hash inside the word
    // does no harm by itself.
    QTest::newRow("hash at the end of a translation") << "C#,language#/a,b"
                                                      << "old.ini" << -1 << notReadBack("C#");
    // Written out this gives "x:y#;z#;". The reader ends the entry at the first "#;", returns x /
    // y and finds z as an entry without a colon, which it drops.
    QTest::newRow("entry end inside a translation") << "a,b/x,y#;z"
                                                    << "old.ini" << -1 << notReadBack("x");
    QTest::newRow("line break in a translation") << "a,b/x,y\r\nz"
                                                 << "old.ini" << -1 << notReadBack("x");
    QTest::newRow("empty last translation") << "a,b/x,y,"
                                            << "old.ini" << -1 << notReadBack("x");
    // The reader strips blanks from both ends of the list, so a blank at the very start, before
    // the first word, would be lost.
    QTest::newRow("first word begins with a blank") << " a,b/x,y"
                                                    << "old.ini" << -1 << notReadBack(" a");
    // characters that Windows-1252 does not hold: the first one is named
    QTest::newRow("Cyrillic translation")
        << QString::fromUtf8("a,b/Hund,собака") << "old.ini" << -1 << notWindows1252(QString::fromUtf8("„с“ (U+0441)"));
    // Both the word and the translation hold characters outside the code page; the message must
    // name the first one in reading order, the ź of the word.
    QTest::newRow("Polish word, Greek translation")
        << QString::fromUtf8("źdźbło,ΣΊΣ") << "old.ini" << -1 << notWindows1252(QString::fromUtf8("„ź“ (U+017A)"));
    QTest::newRow("beyond the BMP") << QString::fromUtf8("a,b 😀") << "old.ini" << -1
                                    << notWindows1252(QString::fromUtf8("„😀“ (U+1F600)"));
    // In Windows-1252 the byte 85 stands for the ellipsis, so U+0085 has no byte of its own. This
    // differs from U+0081 and the four others used in the next test, whose bytes are unassigned
    // and map to the control characters of the same number.
    QTest::newRow("a C1 control the code page does not assign to its byte")
        << QString::fromUtf8("a,b\u0085") << "old.ini" << -1 << notWindows1252(QStringLiteral("(U+0085)"));
}

// A file written by hand, in Windows-1252 with the five bytes the code page
// leaves unassigned: read as their characters, saved back byte for byte.
void tst_u_Fa0_1::windows1252FileComesBackByteForByte()
{
    // The sum 38400 is taken over the 13 bytes as they stand in the file, with ä as the one byte
    // E4. A sum over the UTF-8 text in memory would differ, so the loader has to check before it
    // converts and the writer has to convert before it sums.
    const QByteArray lum("B\xE4r:\x80 \x81\x8D\x8F\x90\x9D#;");
    const QByteArray content = iniFile("38400", lum);
    const QString file = path(QStringLiteral("alt.ini"));
    writeFile(file, content);
    ScriptedMessageBoxes mb;
    TStrArray2D t;
    QVERIFY(u_Fa0_1::LoadFile(nameOf(file), t));
    QCOMPARE(t, (TStrArray2D{{"Bär", "€ \u0081\u008D\u008F\u0090\u009D"}}));
    const QString saved = path(QStringLiteral("neu.ini"));
    QVERIFY(u_Fa0_1::Save2File(nameOf(saved), t));
    QCOMPARE(contentOf(saved).toHex(' '), content.toHex(' '));
    QCOMPARE(mb.shown.size(), 0);
}

void tst_u_Fa0_1::saveFailures()
{
    QFETCH(QString, rows);
    QFETCH(QString, target);
    QFETCH(int, writeFault);
    QFETCH(QString, expectedBox);
    const QByteArray old = iniFile("142068", "Haus:house#home#;Baum:tree#;");
    writeFile(path(QStringLiteral("old.ini")), old);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.ini")));
    const QDir folder(dir_->path());
    // The listing and the time stamp are taken after the setup and before the save, hidden entries
    // included. A temporary file left behind by a failed save would appear in the second listing.
    const QStringList before = folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    const QDateTime oldTime = QFileInfo(path(QStringLiteral("old.ini"))).lastModified();

    ScriptedMessageBoxes mb;
    CountingProgress progress;
    {
        // The simulated full disk covers the save alone; the block ends before the files are read
        // back for the checks.
        const FullDisk disk(writeFault);
        QVERIFY(!u_Fa0_1::Save2File(nameOf(path(target)),
                                    table(rows.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")))));
    }

    QCOMPARE(boxes(mb, QString()), QStringList{expectedBox});
    QCOMPARE(progress.advances, 3);
    QCOMPARE(contentOf(path(QStringLiteral("old.ini"))), old);
    // Equal content is not enough: an unchanged time stamp shows that the old file was not
    // rewritten with the same bytes or restored from a copy.
    QCOMPARE(QFileInfo(path(QStringLiteral("old.ini"))).lastModified(), oldTime);
    QCOMPARE(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before);
    QVERIFY(QDir(path(QStringLiteral("folder.ini"))).isEmpty());
}

// Message boxes are answered by script, so the test runs without a GUI application. The moc output
// is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_u_Fa0_1)
#include "tst_u_Fa0_1.moc"
