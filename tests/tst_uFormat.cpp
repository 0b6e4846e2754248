/*
 * Checks two implementations of merging vocabulary tables and of dropping repeated file names, a
 * plain scan and a fast one, which must agree down to the order of rows and cells. Written
 * examples fix the rules for both, then tables generated from a seed compare one with the other.
 * The later tests run BuildTrainingSet on files that initTestCase writes into a shared temporary
 * folder, and compare the returned flag, the table, the message boxes and the progress calls.
 * Options travel through the tests as a number from 0 to 7, one bit for each option.
 */
#include "reference/uFormat_Plain.h"
#include "training/set/uFormat.h"

#include "platform/FileIO.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"
#include "support/CountingProgress.h"
#include "support/Files.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"

#include <QtTest>

#include <sys/stat.h>

#include <random>

using namespace platform;
using uFormat::MergeOptions;

// Needed before addColumn and QFETCH can carry these types through Qt Test's data tables.
Q_DECLARE_METATYPE(TStrArray2D)
Q_DECLARE_METATYPE(TStrArray)

namespace {

// Empty parts are skipped, so names("") is a list without names, not a list holding one empty
// name.
TStrArray names(const QString& text)
{
    TStrArray n;
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        n.push_back(name.toStdString());
    return n;
}

using ::dump;

// Turns each entry into a row of one cell and hands that to the table's dump. The using
// declaration above keeps the global dump visible here, because this overload would otherwise hide
// it.
QByteArray dump(const TStrArray& list)
{
    TStrArray2D one;
    for (const std::string& s : list)
        one.push_back({s});
    return dump(one);
}

// Bit 1 is merge, 2 dedupe, 4 sort: 5 gives {true, false, true}. The values are assigned by
// position, so the order of the fields in MergeOptions matters.
MergeOptions optionsOf(int bits)
{
    return MergeOptions{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// Must read the bits as optionsOf does, or failures are reported under the wrong options. 5
// becomes "merge - sort", 0 becomes "- - -".
QByteArray optionNames(int bits)
{
    QByteArray name;
    name += (bits & 1) ? "merge" : "-";
    name += (bits & 2) ? " dedupe" : " -";
    name += (bits & 4) ? " sort" : " -";
    return name;
}

// --- generated tables ------------------------------------------------------

struct Profile {
    // Inclusive, and the number of rows is drawn from 0 upwards, so empty tables occur too.
    int maxRows = 40;
    int words = 6;              // distinct base words
    bool caseVariants = false;  // words that differ only in letter case
    int placeholderPercent = 0;
    // A minimum share: a row also ends up with one cell when its number of translations is drawn
    // as 0.
    int oneCellPercent = 0;
    int noCellPercent = 0;
    int emptyPercent = 0;  // empty words and translations
    int maxTranslations = 3;
    int translations = 6;   // distinct translations
    // Takes precedence over scripts when both are set; words are not affected.
    bool anyBytes = false;  // translations of arbitrary characters, zero included
    bool scripts = false;   // words and translations in many scripts, in several cases
};

// Every draw advances the one random engine, so a table depends on the profile, the seed and the
// order of the draws. An added or moved draw changes the tables of existing seeds. The standard
// leaves the algorithm of uniform_int_distribution open, so a seed repeats its table only with the
// same standard library.
class Generator {
public:
    Generator(const Profile& p, unsigned seed) : p_(p), rng_(seed) { }

    TStrArray2D Table()
    {
        TStrArray2D table(std::size_t(below(p_.maxRows + 1)));
        for (TStrArray& row : table) {
            // Leaves a row without any cell, which is different from a row whose word is empty.
            if (percent(p_.noCellPercent))
                continue;
            row.push_back(Word());
            if (percent(p_.oneCellPercent))
                continue;
            for (int n = below(p_.maxTranslations + 1); n > 0; --n)
                row.push_back(Translation());
        }
        return table;
    }

private:
    // Gives 0 to n - 1; n must be at least 1, since the distribution needs a lower bound no
    // greater than the upper.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // 0 never holds and 100 always does; 35 holds for the draws 0 to 34. A number is drawn even
    // when p is 0.
    bool percent(int p) { return below(100) < p; }

    std::string Word()
    {
        if (percent(p_.emptyPercent))
            return {};
        // Drawn only when the word is not empty, so with both shares set this one applies to the
        // rest.
        if (percent(p_.placeholderPercent)) {
            // Real placeholders beside near misses: the first four begin with "1x" or "2x" and are
            // dropped by the merge, the other six must survive as words.
            static const char* const marks[] = {"1x", "2x", "1x7", "2x12", "1X3", "2X", "x1", "12x", "1", "2"};
            return marks[below(int(std::size(marks)))];
        }
        if (p_.scripts) {
            static const char* const scripts[] = {"дом",  "Дом", "ДОМ",  "σοφός",  "ΣΟΦΌΣ",   "Σοφός", "ağaç",
                                                  "AĞAÇ", "猫",  "שלום", "Straße", "STRASSE", "straße"};
            // The cap keeps the index inside the list when a profile asks for more words than it
            // holds; 13 reaches every entry.
            return scripts[below(std::min(p_.words, int(std::size(scripts))))];
        }
        static const char* const base[] = {"haus", "baum", "katze", "hund", "maus", "tisch", "stuhl", "fenster"};
        std::string w = base[below(std::min(p_.words, int(std::size(base))))];
        // More words than the base list holds are made by adding a number: 400 allows 8 * 400 =
        // 3200 spellings, "haus0" to "fenster399".
        if (p_.words > int(std::size(base)))
            w += std::to_string(below(p_.words));
        // Each letter becomes a capital with a chance of one in three, so the same word turns up
        // in several spellings within a table. Digits stay as they are.
        if (p_.caseVariants)
            for (char& c : w)
                if (c >= 'a' && c <= 'z' && below(3) == 0)
                    c = char(c - 'a' + 'A');
        return w;
    }

    std::string Translation()
    {
        if (percent(p_.emptyPercent))
            return {};
        if (p_.anyBytes) {
            // characters of every length in UTF-8, controls and zero included
            static const char32_t firsts[] = {0, 0x20, 0x7F, 0xC0, 0x391, 0x3C2, 0x410, 0x5D0, 0x3040, 0x1F600};
            // Each character is a start value plus 0 to 31. The highest is 0x1F61F and no range
            // touches the surrogates, so each one has a valid UTF-8 form, of one to four bytes.
            std::u32string t;
            for (int n = below(3) + 1; n > 0; --n)
                t += char32_t(firsts[below(int(std::size(firsts)))] + char32_t(below(32)));
            // The length is passed along because a zero character would otherwise end the string.
            return QString::fromUcs4(t.data(), qsizetype(t.size())).toStdString();
        }
        if (p_.scripts) {
            static const char* const scripts[] = {"кот",      "Кот",  "ς",    "σ", "Σ", "İstanbul", "istanbul",
                                                  "ISTANBUL", "ねこ", "ネコ", "ä", "Ä", "a",        "z",
                                                  "я",        "Я",    "ь",    "Ω", "ω", "ł",        "Ł"};
            return scripts[below(std::min(p_.translations, int(std::size(scripts))))];
        }
        static const char* const base[] = {"house", "House", "home", "b", "A", "c", "tree", "wood", "Wood"};
        // The default of 6 reaches "house" and "House", so sorting meets translations that rank
        // equal even without a special profile.
        std::string t = base[below(std::min(p_.translations, int(std::size(base))))];
        if (p_.translations > int(std::size(base)))
            t += std::to_string(below(p_.translations));
        return t;
    }

    Profile p_;
    std::mt19937 rng_;
};

// --- files for the assembly ---------------------------------------------------

QStringList boxLines(const ScriptedMessageBoxes& boxes, const QString& dir)
{
    // The temporary folder has another name in each run; the marker makes the lines comparable
    // with damaged() and missing().
    QStringList lines;
    for (const MessageRequest& r : boxes.shown)
        lines << describe(r).replace(dir, QStringLiteral("<dir>"));
    return lines;
}

// The calls expected for a number of distinct names: three steps for each, whether or not the file
// can be read. Two files give a maximum of 6 and six Advance lines, between showing and hiding the
// display.
QStringList progressLog(int files)
{
    QStringList log{QStringLiteral("Restart"), QStringLiteral("SetMaximum(%1)").arg(3 * files),
                    QStringLiteral("SetTitle(Vokabeln werden eingelesen...)"), QStringLiteral("SetShown(true)")};
    for (int i = 0; i < 3 * files; ++i)
        log << QStringLiteral("Advance");
    log << QStringLiteral("SetShown(false)");
    return log;
}

const QString kDamagedCaption = QString::fromUtf8("Fehler (@u_Fa0_2, LoadFromFile) !");

QString damaged(const QString& file)
{
    return describe(kDamagedCaption, QString::fromUtf8("Die Datei <dir>/%1 ist korrupt!").arg(file), MsgIcon::Error);
}

// Also the box expected for a folder or a named pipe that bears the name of a file.
QString missing(const QString& file)
{
    return describe(QString::fromUtf8("Fehler (@u_Fa0_2, LoadElementListFromFile) !"),
                    QString::fromUtf8("Die zu ladene Datei (<dir>/%1) existiert nich.").arg(file), MsgIcon::Error);
}

const QString kNothingLoaded = describe(QString::fromUtf8("Fehler!"),
                                        QString::fromUtf8("Es konnten keine Vokabeln geladen werden."), MsgIcon::Error);

// What the table holds before a build. With an entry in it, a table that was cleared can be told
// from one left untouched.
const TStrArray2D kOldTable{{"alt", "old"}};

}  // namespace

// Stands outside the unnamed namespace because the macro specializes a template of Qt.
Q_DECLARE_METATYPE(Profile)

class tst_uFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void mergeExamples_data();
    void mergeExamples();
    void fastMergeGivesThePlainScansTable_data();
    void fastMergeGivesThePlainScansTable();
    void duplicateNames_data();
    void duplicateNames();
    void fastNamesGiveThePlainScansList();

    void buildTrainingSet_data();
    void buildTrainingSet();
    void emptyListLeavesTableAndProgressAlone();
    void tableStaysEmptyWhileFilesAreRead();

private:
    // One folder for all tests, filled once and removed with the test object.
    QTemporaryDir dir_;
};

// Qt Test runs this before the first test; if it fails, the tests are not run.
void tst_uFormat::initTestCase()
{
    QVERIFY(dir_.isValid());
    ScriptedMessageBoxes quiet;
    const auto file = [this](const char* name) { return nameOf(dir_.filePath(QString::fromUtf8(name))); };
    QVERIFY(u_Fa0_2::Save2File(file("a.lum"), table("Haus,house/Baum,tree/1x1,Kommentar")));
    QVERIFY(u_Fa0_1::Save2File(file("b.ini"), table("Haus,house,home/Katze,cat")));
    // upper-case .INI: the compressed format, whatever the file holds
    QVERIFY(u_Fa0_2::Save2File(file("c.INI"), table("Hund,dog")));
    // Written in the plain format under a name that is read as compressed, so loading it must
    // report a damaged file.
    QVERIFY(u_Fa0_1::Save2File(file("d.INI"), table("Maus,mouse")));
    // Readable, but without a single real entry.
    QVERIFY(u_Fa0_2::Save2File(file("nur.lum"), table("1x1,Kommentar/2x2,X")));
    QCOMPARE(quiet.shown.size(), 0);

    // a digest line that does not belong to what follows it
    QFile broken(dir_.filePath("kaputt.lum"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("0123456789abcdef0123456789abcdef\r\nno payload of that digest");
    broken.close();
    QVERIFY(QDir(dir_.path()).mkdir("ordner.lum"));
    // Opening a pipe for reading normally blocks until something opens it for writing, which never
    // happens here. The build has to report it without waiting.
    QCOMPARE(::mkfifo(QFile::encodeName(dir_.filePath("rohr.lum")).constData(), 0600), 0);
}

// In the table texts a slash separates rows and a comma separates cells, the first cell being the
// word.
void tst_uFormat::mergeExamples_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<int>("options");
    QTest::addColumn<TStrArray2D>("expected");

    // two entries Haus under every combination of the options
    const TStrArray2D haus = table("Haus,house/Haus,house,home");
    // The index is the option number, so the order must follow the bits. For 3, merging gives
    // house, house, home; then the first house goes and home, the last, takes its place: home,
    // house.
    const char* const hausResults[8] = {
        "Haus,house/Haus,house,home",  // nothing
        "Haus,house,house,home",       // merge
        "Haus,house/Haus,house,home",  // dedupe
        "Haus,home,house",             // merge dedupe
        "Haus,house/Haus,home,house",  // sort
        "Haus,home,house,house",       // merge sort
        "Haus,house/Haus,home,house",  // dedupe sort
        "Haus,home,house",             // merge dedupe sort
    };
    for (int bits = 0; bits < 8; ++bits)
        QTest::addRow("Haus: %s", optionNames(bits).constData())
            << haus << bits << table(QString::fromUtf8(hausResults[bits]));

    // of equal translations the earlier goes, the last one taking its place
    QTest::newRow("x y x z") << table("w,x,y,x,z") << 2 << table("w,z,y,x");
    QTest::newRow("b A c") << table("w,b,A,c") << 4 << table("w,A,b,c");
    // case ignored when sorting, and equal-ranking translations keep their order
    QTest::newRow("b a B") << table("w,b,a,B") << 4 << table("w,a,b,B");
    // By character code B, a, b would already be in order; ignoring case, a comes first, and B
    // stays before b because it was there first.
    QTest::newRow("B a b") << table("w,B,a,b") << 4 << table("w,a,B,b");
    QTest::newRow("sorting leaves the word in front") << table("z,b,a") << 4 << table("z,a,b");
    // Removing duplicates heeds case although sorting ignores it: only the two "Wood" are equal.
    QTest::newRow("equal in case only: kept") << table("w,Wood,wood,Wood") << 2 << table("w,Wood,wood");

    // each removal moves the last row into the hole, and the scan looks again
    QTest::newRow("merge order follows the moves")
        << table("a,1/a,2/b,x/a,3/c,y/a,4") << 1 << table("a,1,2,4,3/c,y/b,x");
    // In the case above, a takes 2, and the last row, a,4, moves into the hole. It is looked at
    // next, so 4 comes before 3; then c,y fills the same hole and ends up ahead of b.
    QTest::newRow("word alone merges nothing") << table("a,1/a/b,2") << 1 << table("a,1/b,2");
    QTest::newRow("words differing in case stay apart")
        << table("Haus,a/haus,b/Haus,c") << 1 << table("Haus,a,c/haus,b");
    QTest::newRow("empty words merge") << table(",a/b,c/,d") << 1 << table(",a,d/b,c");

    // "1x" or "2x" exactly, in the first two places of the word; no cell at all is no entry
    QTest::newRow("placeholder rows") << table("1x1,c/a,b/2x3,X/1X,c/2xy/12x/1/<>/2x") << 0 << table("1/a,b/12x/1X,c");
    // The case above follows the same moves: 1x1 is replaced by 2x, that by the row without cells,
    // that by 1, which stays in front. Later 2x3 gives way to 12x.
    QTest::newRow("only placeholders") << table("1x1,Kommentar/2x2,X") << 7 << table("-");
    QTest::newRow("empty table") << table("-") << 7 << table("-");
}

void tst_uFormat::mergeExamples()
{
    QFETCH(TStrArray2D, table);
    QFETCH(int, options);
    QFETCH(TStrArray2D, expected);

    // Merging works in place, so the plain scan gets a copy and the fast one still starts from the
    // original.
    TStrArray2D plain = table;
    uFormat::Plain::MergeEntries(plain, optionsOf(options));
    QCOMPARE(dump(plain), dump(expected));

    uFormat::MergeEntries(table, optionsOf(options));
    QCOMPARE(dump(table), dump(expected));
}

void tst_uFormat::fastMergeGivesThePlainScansTable_data()
{
    QTest::addColumn<Profile>("profile");

    Profile p;
    QTest::newRow("repeated words and translations") << p;
    // Back to the defaults before each profile, or settings of the previous one would leak into
    // it.
    p = Profile();
    p.caseVariants = true;
    p.words = 3;
    QTest::newRow("words differing only in case") << p;
    p = Profile();
    p.placeholderPercent = 35;
    QTest::newRow("placeholder rows") << p;
    p = Profile();
    p.oneCellPercent = 40;
    p.noCellPercent = 5;
    QTest::newRow("rows of one cell, rows without cells") << p;
    p = Profile();
    p.emptyPercent = 25;
    QTest::newRow("empty words and translations") << p;
    p = Profile();
    // About 30 rows on average share 3 words, so a merged row collects some ten rows of 6
    // translations: about 60 cells in only 5 spellings.
    p.words = 3;
    p.maxRows = 60;
    p.maxTranslations = 12;
    p.translations = 5;
    QTest::newRow("long rows after merging") << p;
    p = Profile();
    p.anyBytes = true;
    p.words = 4;
    QTest::newRow("translations of any characters") << p;
    p = Profile();
    p.scripts = true;
    p.words = 13;
    p.translations = 21;
    p.maxTranslations = 8;
    QTest::newRow("many scripts, many cases") << p;
    p = Profile();
    p.words = 400;
    p.maxRows = 300;
    p.translations = 50;
    QTest::newRow("mostly distinct words") << p;
}

// 60 tables under 8 options make 480 comparisons for each profile.
void tst_uFormat::fastMergeGivesThePlainScansTable()
{
    QFETCH(Profile, profile);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const TStrArray2D table = Generator(profile, seed).Table();
        for (int bits = 0; bits < 8; ++bits) {
            TStrArray2D plain = table;
            uFormat::Plain::MergeEntries(plain, optionsOf(bits));
            TStrArray2D fast = table;
            uFormat::MergeEntries(fast, optionsOf(bits));
            // Compares the order of rows and cells too, not just the contents; the text form is
            // built only for a mismatch.
            if (fast != plain) {
                qWarning("seed %u, options %s, table:\n%s", seed, optionNames(bits).constData(),
                         dump(table).constData());
                QCOMPARE(dump(fast), dump(plain));
            }
        }
    }
}

// Unlike translations, where the earlier of two equals goes, here the first name stays in its
// place.
void tst_uFormat::duplicateNames_data()
{
    QTest::addColumn<TStrArray>("list");
    QTest::addColumn<TStrArray>("expected");
    // the later name of an equal pair goes, the last name taking its place
    QTest::newRow("moves") << names("p,q,p,r,s") << names("p,q,s,r");
    // The last a moves into the place of the second, so that place must be checked again before c
    // can fill it.
    QTest::newRow("three times") << names("a,b,a,c,a") << names("a,b,c");
    // Names are compared as text: a path with a dot counts as another name even when it leads to
    // the same file.
    QTest::newRow("case and dots count") << names("/d/a.lum,/d/A.lum,/d/./a.lum,/d/a.lum")
                                         << names("/d/a.lum,/d/A.lum,/d/./a.lum");
    QTest::newRow("all equal") << names("x,x,x") << names("x");
    QTest::newRow("empty") << names("") << names("");
}

void tst_uFormat::duplicateNames()
{
    QFETCH(TStrArray, list);
    QFETCH(TStrArray, expected);
    TStrArray plain = list;
    uFormat::Plain::RemoveDuplicateNames(plain);
    QCOMPARE(dump(plain), dump(expected));
    uFormat::RemoveDuplicateNames(list);
    QCOMPARE(dump(list), dump(expected));
}

void tst_uFormat::fastNamesGiveThePlainScansList()
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // Runs through 1 to 12 distinct names, 25 rounds each, from lists of one repeated name to
        // lists with few repeats.
        const int distinct = 1 + round % 12;
        TStrArray list(std::size_t(rng() % 40));
        for (std::string& name : list)
            name = "/liste/" + std::to_string(rng() % unsigned(distinct)) + ".lum";
        TStrArray plain = list;
        uFormat::Plain::RemoveDuplicateNames(plain);
        TStrArray fast = list;
        uFormat::RemoveDuplicateNames(fast);
        QCOMPARE(dump(fast), dump(plain));
    }
}

void tst_uFormat::buildTrainingSet_data()
{
    QTest::addColumn<QStringList>("files");  // in the temporary folder
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("result");
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<int>("filesRead");  // names left once duplicates are gone
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("both formats, everything merged")
        << QStringList{"a.lum", "b.ini"} << 7 << true << table("Haus,home,house/Baum,tree/Katze,cat") << 2
        << QStringList();
    // Read in order, the rows are Haus, Baum, 1x1, Haus, Katze. The placeholder goes only once
    // both files are in, so Katze, the last row of b.ini, moves ahead of the second Haus.
    QTest::newRow("no option") << QStringList{"a.lum", "b.ini"} << 0 << true
                               << table("Haus,house/Baum,tree/Katze,cat/Haus,house,home") << 2 << QStringList();
    QTest::newRow("a file listed twice is read once")
        << QStringList{"a.lum", "b.ini", "a.lum"} << 1 << true << table("Haus,house,house,home/Baum,tree/Katze,cat")
        << 2 << QStringList();
    // Merging without dedupe keeps both copies of each translation, which shows that the file was
    // read twice.
    QTest::newRow("one file under two names is read twice")
        << QStringList{"a.lum", "./a.lum"} << 1 << true << table("Haus,house,house/Baum,tree,tree") << 2
        << QStringList();
    QTest::newRow(".INI is the compressed format")
        << QStringList{"c.INI", "d.INI"} << 0 << true << table("Hund,dog") << 2 << QStringList{damaged("d.INI")};
    // The file loads without an error, yet the result is false, and the old entry is gone from the
    // table.
    QTest::newRow("placeholders only") << QStringList{"nur.lum"} << 7 << false << table("-") << 1
                                       << QStringList{kNothingLoaded};
    QTest::newRow("bad files reported, the others read")
        << QStringList{"fehlt.lum", "ordner.lum", "a.lum", "rohr.lum", "kaputt.lum", "c.INI"} << 1 << true
        << table("Haus,house/Baum,tree/Hund,dog") << 6
        << QStringList{missing("fehlt.lum"), missing("ordner.lum"), missing("rohr.lum"), damaged("kaputt.lum")};
    // The general message comes after those for the single files.
    QTest::newRow("nothing readable") << QStringList{"fehlt.lum", "rohr.lum"} << 7 << false << table("-") << 2
                                      << QStringList{missing("fehlt.lum"), missing("rohr.lum"), kNothingLoaded};
}

void tst_uFormat::buildTrainingSet()
{
    QFETCH(QStringList, files);
    QFETCH(int, options);
    QFETCH(bool, result);
    QFETCH(TStrArray2D, table);
    QFETCH(int, filesRead);
    QFETCH(QStringList, boxes);

    TStrArray list;
    // Joined as text, so "./a.lum" keeps its dot and remains a different name from "a.lum".
    for (const QString& file : files)
        list.push_back(nameOf(dir_.path() + QLatin1Char('/') + file));

    ScriptedMessageBoxes shown;
    CountingProgress progress;
    TStrArray2D built = kOldTable;
    QCOMPARE(uFormat::BuildTrainingSet(list, optionsOf(options), built), result);
    QCOMPARE(dump(built), dump(table));
    QCOMPARE(boxLines(shown, dir_.path()), boxes);
    QCOMPARE(progress.log, progressLog(filesRead));
}

// An empty list is refused before anything starts: the old entry stays, unlike after a failed
// read, and not even Restart reaches the progress display.
void tst_uFormat::emptyListLeavesTableAndProgressAlone()
{
    ScriptedMessageBoxes shown;
    CountingProgress progress;
    TStrArray2D table = kOldTable;
    QVERIFY(!uFormat::BuildTrainingSet({}, optionsOf(7), table));
    QCOMPARE(dump(table), dump(kOldTable));
    QCOMPARE(boxLines(shown, dir_.path()),
             QStringList{describe(QString::fromUtf8("Fehler!#"),
                                  QString::fromUtf8("Es befinden sich keine Dateien in der Liste, die geladen werden "
                                                    "könnten."),
                                  MsgIcon::Error)});
    QCOMPARE(progress.log, QStringList());
}

// Other handlers run while the progress display moves: they must never see
// a half-built table.
void tst_uFormat::tableStaysEmptyWhileFilesAreRead()
{
    // Registers itself as the progress display for its lifetime and notes the size of the table at
    // each step.
    class Watcher final : public platform::Progress {
    public:
        explicit Watcher(const TStrArray2D& table) : table_(table) { platform::SetProgress(this); }
        ~Watcher() override { platform::SetProgress(nullptr); }
        bool SetMaximum(int) override { return true; }
        void Advance() override { sizes << int(table_.size()); }
        void Restart() override { }
        void SetShown(bool) override { }
        void SetTitle(const QString&) override { }
        QList<int> sizes;

    private:
        // A reference, so that each step sees the caller's table as it is at that moment.
        const TStrArray2D& table_;
    };

    ScriptedMessageBoxes shown;
    TStrArray2D table = kOldTable;
    // Declared after the table, so it is destroyed first and its reference stays valid.
    Watcher watcher(table);
    const TStrArray list{nameOf(dir_.filePath("a.lum")), nameOf(dir_.filePath("b.ini"))};
    QVERIFY(uFormat::BuildTrainingSet(list, optionsOf(0), table));
    // Two files at three steps each: the old entry is gone by the first step, and no new row shows
    // up to the last.
    QCOMPARE(watcher.sizes, QList<int>(6, 0));
    // Three rows from a.lum and two from b.ini, less the placeholder.
    QCOMPARE(table.size(), std::size_t(4));
}

// Runs with a QCoreApplication and no GUI; the tests put recording objects in place of message
// boxes and the progress display.
QTEST_GUILESS_MAIN(tst_uFormat)
#include "tst_uFormat.moc"
