// The editor's text layout: TextToArray and ArrayToText on hand-written
// cases, the fast ArrayToText against the plain one on generated tables, and
// generated texts that must come back line for line after a save.

#include "editor/u_Edit_a0_1.h"
#include "reference/u_Edit_a0_1_Plain.h"

#include <QtTest>

#include <algorithm>
#include <random>

using u_Edit_a0_1::TextToArrayResult;
using Outcome = TextToArrayResult::Outcome;

// QFETCH and addColumn carry their values in a QVariant, which can hold these types only once they
// are declared as metatypes.
Q_DECLARE_METATYPE(TStrArray2D)
Q_DECLARE_METATYPE(Outcome)

namespace {

// Texts are written with "\n"; the editor's texts have CR LF.
std::string crlf(const char* text)
{
    // Each "\n" grows by one character, so the positions expected further down count two
    // characters for every line break: "A\n a" becomes five characters, not four.
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            out += '\r';
        out += *c;
    }
    return out;
}

// Comparing as QByteArray makes QCOMPARE print both texts with their control characters escaped
// when they differ.
QByteArray bytes(const std::string& s)
{
    return QByteArray::fromStdString(s);
}

// "[Haus|house|home] [1x0|// c]": a table as one readable line.
QString show(const TStrArray2D& table)
{
    // Latin-1 maps every byte to exactly one character, so a cell such as "\xC4pfel", which is no
    // valid UTF-8, still shows its own bytes. An empty table gives an empty string.
    QStringList rows;
    for (const TStrArray& row : table) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromLatin1(cell.data(), qsizetype(cell.size()));
        rows << QLatin1Char('[') + cells.join(QLatin1Char('|')) + QLatin1Char(']');
    }
    return rows.join(QLatin1Char(' '));
}

// Outcomes are compared by these names so that a failing test prints words. The "?" after the
// switch is reached only by a value that has no case here.
QString show(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Table:
        return QStringLiteral("table");
    case Outcome::ReservedCharacter:
        return QStringLiteral("reserved character");
    case Outcome::Abandoned:
        return QStringLiteral("abandoned");
    case Outcome::NoVocabulary:
        return QStringLiteral("no vocabulary");
    case Outcome::TranslationFirst:
        return QStringLiteral("translation first");
    }
    return QStringLiteral("?");
}

// Runs TextToArray, answering the questions from `answers` ('y' or 'n'; a
// question beyond them fails the test). Gives the number of questions asked.
TextToArrayResult convert(const std::string& text, const QByteArray& answers, int& asked)
{
    // The count starts afresh for each conversion, because callers compare it with the number of
    // questions they expect.
    asked = 0;
    return u_Edit_a0_1::TextToArray(text, [&] {
        // With the answers used up, the question is still counted and answered No. With answers ""
        // and one question, asked becomes 1 and the caller's comparison with 0 fails, while at()
        // is not called past the end.
        if (asked >= answers.size()) {
            ++asked;
            return false;
        }
        // The old value of asked picks the answer and the increment counts the question, so the
        // first question reads answer 0 and leaves asked at 1.
        return answers.at(asked++) == 'y';
    });
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row; the slots without such a partner run once and build
// their own input.
class tst_u_Edit_a0_1 : public QObject {
    Q_OBJECT
private slots:
    void textToArray_data();
    void textToArray();
    void arrayToText_data();
    void arrayToText();
    void tenLinesInEveryOrder();
    void fastMatchesPlainOnGeneratedTables();
    void generatedTextsComeBackLineForLine();
    void firstWordShownOtherwise_data();
    void firstWordShownOtherwise();
    void characterIndex_data();
    void characterIndex();
    void eintragFinden_data();
    void eintragFinden();
};

void tst_u_Edit_a0_1::textToArray_data()
{
    // The column names must match the variable names in the QFETCH lines of textToArray(), and the
    // types must be the same.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("position");
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<int>("questions");

    // Builds one test row from short literals. The values are streamed in the order of the columns
    // above; changing one order means changing the other.
    const auto row = [](const char* name, const char* text, const char* answers, Outcome outcome, int position,
                        const TStrArray2D& table, int questions) {
        QTest::newRow(name) << bytes(crlf(text)) << QByteArray(answers) << outcome << position << table << questions;
    };
    using O = Outcome;

    // With no vocabulary the result is NoVocabulary and an empty table, whether the text is empty,
    // blank or only comments.
    row("empty text", "", "", O::NoVocabulary, 0, {}, 0);
    row("blank lines only", "\n\n\n", "", O::NoVocabulary, 0, {}, 0);
    row("comment lines only", "// eins\n//zwei", "", O::NoVocabulary, 0, {}, 0);

    // the reserved character whose first occurrence lies furthest in wins;
    // both characters of every CR LF count
    row("first ; at 2, first : at 4", "a;b:c;d", "", O::ReservedCharacter, 4, {}, 0);
    // Positions start at 1: "Haus" ends at 4, its line break at 6, " house" at 12, the next break
    // at 14, and "// a" at 18, so # stands at 19.
    row("# in a comment, after two CR LF", "Haus\n house\n// a#b", "", O::ReservedCharacter, 19, {}, 0);
    row(": in the third line", "a\n b\nc:d", "", O::ReservedCharacter, 9, {}, 0);
    // A followed by B would raise a question, yet none is asked: the search for these characters
    // comes before the lines are converted.
    row("reserved beats a question", "A\nB\n b;", "", O::ReservedCharacter, 9, {}, 0);

    row("one entry", "Haus\n house\n home", "", O::Table, 0, {{"Haus", "house", "home"}}, 0);
    // A word directly followed by another word has no translation. Yes drops the earlier word and
    // goes on, No gives up the whole conversion.
    row("two words in a row, Yes", "Haus\nBaum\n tree\n wood", "y", O::Table, 0, {{"Baum", "tree", "wood"}}, 1);
    row("two words in a row, No", "Haus\nBaum\n tree", "n", O::Abandoned, 0, {}, 1);
    // Every dropped word costs its own question: A is asked about because of B, then B because of
    // C.
    row("three words in a row, Yes Yes", "A\nB\nC\n c", "yy", O::Table, 0, {{"C", "c"}}, 2);
    row("three words in a row, Yes No", "A\nB\nC\n c", "yn", O::Abandoned, 0, {}, 2);

    // the end of the text asks as a following word line does
    row("last word alone, Yes", "Haus\n house\nBaum", "y", O::Table, 0, {{"Haus", "house"}}, 1);
    row("last word alone, No", "Haus\n house\nBaum", "n", O::Abandoned, 0, {}, 1);
    // The comment does not count as a translation, so the end of the text asks about Haus. Once it
    // is dropped only the comment is left, and that is no vocabulary.
    row("only a word, Yes", "Haus\n// c", "y", O::NoVocabulary, 0, {}, 1);

    // The leading space makes the line a translation even though nothing remains after trimming. A
    // line with no characters at all would be a blank line instead.
    row("spaces-only line is an empty translation", "Haus\n   \n house", "", O::Table, 0, {{"Haus", "", "house"}}, 0);
    // Only a space marks a translation. A leading tab leaves the line a word, and the tab is then
    // trimmed away.
    row("tab line is a word, tabs trimmed", "Haus\n house\n\tBaum\t\n tree", "", O::Table, 0,
        {{"Haus", "house"}, {"Baum", "tree"}}, 0);
    // The first character decides the kind of line, so // after a space is ordinary translation
    // text.
    row("space then // is a translation", "Haus\n //x", "", O::Table, 0, {{"Haus", "//x"}}, 0);
    // Trimming takes characters up to 32 at both ends. 0xC4 and 0xA0 lie above that only when read
    // as unsigned, and 0x7f stays as well.
    row("control characters trimmed, high bytes kept", "\x01\xC4pfel\xA0\x1f\n apple\x7f ", "", O::Table, 0,
        {{"\xC4pfel\xA0", "apple\x7f"}}, 0);
    row("comment keeps its trailing spaces", "// note  \nHaus  \n house  ", "", O::Table, 0,
        {{"Haus", "house"}, {"1x0", "// note  "}}, 0);
    row("1x0 and 2x12", "//c\nA\n a\nB\n b\nC\n c\nD\n d\nE\n e\nF\n\n f", "", O::Table, 0,
        {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}, {"F", "f"}, {"1x0", "//c"}, {"2x12", "X"}}, 0);
    row("one closing line break: no placeholder", "Haus\n house\n", "", O::Table, 0, {{"Haus", "house"}}, 0);
    row("two closing line breaks: one blank line", "Haus\n house\n\n", "", O::Table, 0,
        {{"Haus", "house"}, {"2x2", "X"}}, 0);

    // placeholders after a dropped word count the lines of the saved text
    row("dropped word moves the later lines up", "//a\nHaus\n//b\n\nBaum\n tree\n//c", "y", O::Table, 0,
        {{"Baum", "tree"}, {"1x0", "//a"}, {"1x1", "//b"}, {"2x2", "X"}, {"1x5", "//c"}}, 1);
    row("dropped last word moves the lines after it", "A\n a\nB\n//c\n", "y", O::Table, 0, {{"A", "a"}, {"1x2", "//c"}},
        1);

    // a translation with no word to belong to is refused at its line
    row("translation in the first line", " house\nHaus\n x", "", O::TranslationFirst, 1, {}, 0);
    // The position is that of the line's first character: "//c" and two line breaks take 7, so the
    // line starts at 8. The lone Haus at the end raises no question, since the refusal comes
    // first.
    row("translation after a comment and a blank line", "//c\n\n house\nHaus", "", O::TranslationFirst, 8, {}, 0);
}

void tst_u_Edit_a0_1::textToArray()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, answers);
    QFETCH(Outcome, outcome);
    QFETCH(int, position);
    QFETCH(TStrArray2D, table);
    QFETCH(int, questions);

    int asked = 0;
    const TextToArrayResult result = convert(text.toStdString(), answers, asked);
    QCOMPARE(show(result.outcome), show(outcome));
    QCOMPARE(asked, questions);
    // Only these two outcomes have their position checked; the 0 in the other rows is just a
    // filler.
    if (outcome == Outcome::ReservedCharacter || outcome == Outcome::TranslationFirst)
        QCOMPARE(result.position, position);
    // The table is compared for the refusals too, so an abandoned or refused text has to give back
    // an empty one.
    QCOMPARE(show(result.table), show(table));
}

void tst_u_Edit_a0_1::arrayToText_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<QByteArray>("text");

    // Only the expected text goes through crlf(); the table is passed on as written.
    const auto row = [](const char* name, const TStrArray2D& table, const char* text) {
        QTest::newRow(name) << table << bytes(crlf(text));
    };
    row("empty table", {}, "");
    row("one row", {{"Haus", "house", "home"}}, "Haus\n house\n home");
    row("row without translations", {{"Haus"}, {"Baum", "tree"}}, "Haus\nBaum\n tree");
    // A number may equal the count of lines so far, which appends: 1x0 makes one line, 2x1 adds a
    // blank one behind it. 5 is then beyond the two lines, and its row is left out.
    row("placeholders alone, where their numbers allow", {{"1x0", "//a"}, {"2x1", "X"}, {"1x5", "//far"}}, "//a\n");
    row("blank last line ends the text with a line break", {{"Haus", "h"}, {"2x2", "X"}}, "Haus\n h\n");
    row("number past the end is left out", {{"Haus", "h"}, {"1x3", "//c"}}, "Haus\n h");
    row("negative number is left out", {{"1x-1", "//neg"}, {"Haus", "h"}}, "Haus\n h");
    // Both consist of digits but fit no integer type in common use. They still count as
    // placeholder rows, so they vanish from the text and do not appear as words.
    row("huge numbers are left out",
        {{"1x99999999999999999999999", "//big"}, {"2x-99999999999999999999", "X"}, {"A", "a"}}, "A\n a");
    row("leading zeros", {{"A", "a"}, {"1x001", "//c"}}, "A\n//c\n a");
    // a word that looks like a placeholder row is taken for one; the removal
    // moves the last row into its place
    row("word 2x0 is a placeholder", {{"2x0", "Y"}, {"Haus", "house"}, {"Baum", "tree"}},
        "\nBaum\n tree\nHaus\n house");
    row("comment row without its line gives an empty line", {{"A", "a"}, {"1x1"}}, "A\n\n a");
    // numbers that are no decimal integers keep their rows as vocabulary
    row("1x with letters stays vocabulary", {{"1xab", "cd"}, {"Haus", "h"}}, "1xab\n cd\nHaus\n h");
    // These pin the number format to an optional minus and digits to the very end. A lenient
    // parser would accept "+3", " 3" or the 3 of "3a" and lose the word.
    row("1x, 2x, 1x-, 1x+3, 1x 3, 1x3a stay vocabulary",
        {{"1x"}, {"2x", "X"}, {"1x-"}, {"1x+3"}, {"1x 3"}, {"1x3a", "t"}}, "1x\n2x\n X\n1x-\n1x+3\n1x 3\n1x3a\n t");
    // equal numbers: each goes in front of the line that has its number, so
    // the one noted later stands first
    row("equal numbers", {{"Haus", "h"}, {"1x1", "//a"}, {"1x1", "//b"}}, "Haus\n//b\n//a\n h");
    row("equal numbers, then the next number",
        {{"A", "a", "b", "c", "d"}, {"1x3", "//A"}, {"1x3", "//B"}, {"1x4", "//C"}},
        "A\n a\n b\n//B\n//C\n//A\n c\n d");
}

void tst_u_Edit_a0_1::arrayToText()
{
    QFETCH(TStrArray2D, table);
    QFETCH(QByteArray, text);
    // Copied before either function runs, so both conversions start from the same rows.
    TStrArray2D copy = table;
    QCOMPARE(bytes(u_Edit_a0_1::ArrayToText(table)), text);
    QCOMPARE(bytes(u_Edit_a0_1::PlainArrayToText(copy)), text);
}

void tst_u_Edit_a0_1::tenLinesInEveryOrder()
{
    std::vector<TStrArray> placeholders{{"1x0", "// Tiere"}, {"2x3", "X"}, {"2x6", "X"}, {"1x7", "// Pflanzen"}};
    // next_permutation stops at the last order in sorting sequence, so only a sorted start visits
    // all 4! = 24 orders.
    std::sort(placeholders.begin(), placeholders.end());
    // The numbers in the placeholder rows are lines of this finished text. The vocabulary alone
    // has six lines, so 1x7 fits only after smaller numbers have been placed; the order of the
    // rows in the table must not matter.
    const std::string expected = crlf("// Tiere\nHund\n dog\n\nKatze\n cat\n\n// Pflanzen\nBaum\n tree");
    int orders = 0;
    do {
        TStrArray2D table{{"Hund", "dog"}, {"Katze", "cat"}, {"Baum", "tree"}};
        table.insert(table.end(), placeholders.begin(), placeholders.end());
        QCOMPARE(bytes(u_Edit_a0_1::ArrayToText(table)), bytes(expected));
        ++orders;
    } while (std::next_permutation(placeholders.begin(), placeholders.end()));
    // Guards the loop itself: a missed sort or two equal rows would give fewer than 24 orders.
    QCOMPARE(orders, 24);

    // and the text saves to the same rows again
    int asked = 0;
    // No answers are supplied, because each word here has a translation and nothing should be
    // asked.
    const TextToArrayResult back = convert(expected, "", asked);
    QCOMPARE(show(back.outcome), show(Outcome::Table));
    QCOMPARE(show(back.table), show({{"Hund", "dog"},
                                     {"Katze", "cat"},
                                     {"Baum", "tree"},
                                     {"1x0", "// Tiere"},
                                     {"2x3", "X"},
                                     {"2x6", "X"},
                                     {"1x7", "// Pflanzen"}}));
}

// The plain version serves as the yardstick: the hand-written cases fix what is right, this test
// looks for tables on which the fast version departs from it.
void tst_u_Edit_a0_1::fastMatchesPlainOnGeneratedTables()
{
    // placeholder rows anywhere in the table, with numbers in and out of
    // range, repeated, negative and not numbers at all
    std::mt19937 random(20240611);
    // "x" and "" make rows that are vocabulary after all, "07" has a leading zero, and the last
    // entry is too large for an integer.
    const char* const numbers[] = {
        "0", "1", "2", "3", "5", "8", "13", "40", "-1", "x", "", "07", "99999999999999999999"};
    for (int round = 0; round < 3000; ++round) {
        TStrArray2D table;
        // Up to 11 rows, and sometimes none, so the empty table is covered too.
        const int rows = int(random() % 12);
        for (int r = 0; r < rows; ++r) {
            if (random() % 2) {
                const std::string number = numbers[random() % std::size(numbers)];
                if (random() % 2)
                    table.push_back({"1x" + number, "//c" + std::to_string(r)});
                else
                    table.push_back({"2x" + number, "X"});
            } else {
                // The row number in the word, as in the comments above, makes a row that landed in
                // the wrong place visible in the output.
                TStrArray row{"w" + std::to_string(r)};
                for (int t = int(random() % 4); t > 0; --t)
                    row.push_back("t" + std::to_string(t));
                table.push_back(row);
            }
        }
        TStrArray2D copy = table;
        const std::string plain = u_Edit_a0_1::PlainArrayToText(copy);
        QCOMPARE(bytes(u_Edit_a0_1::ArrayToText(table)), bytes(plain));
    }
}

void tst_u_Edit_a0_1::generatedTextsComeBackLineForLine()
{
    // Random texts of every kind of line, every question answered Yes. The
    // words without translations are dropped; all other lines come back at
    // their places in the text without them (word lines trimmed, translation
    // lines as a space and the trimmed translation).
    std::mt19937 random(7);
    // One sample for each kind of line and trimming case. "  Baum\t" counts as a translation
    // because of its leading space, "\tTisch" as a word. The empty line is listed twice to come up
    // more often.
    const char* const lines[] = {"Haus", "  Baum\t",       "\tTisch", "\xC4pfel", " house", "   tree  ",
                                 " ",    "// Kommentar  ", "//",      "",         "",       "\x01Stuhl"};
    // The test's own trimming, independent of the code under test. Without the cast, \xC4 could be
    // a negative char and would be cut off as if it were a control character.
    const auto trim = [](const std::string& s) {
        std::size_t b = 0, e = s.size();
        while (b < e && static_cast<unsigned char>(s[b]) <= 32)
            ++b;
        while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
            --e;
        return s.substr(b, e - b);
    };
    int tables = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> text;
        for (int n = int(random() % 16); n > 0; --n)
            text.push_back(lines[random() % std::size(lines)]);
        // a blank last line is a line only when a line break follows it
        const bool closingBreak = random() % 2 || (!text.empty() && text.back().empty());

        // the expectation, line by line
        enum Kind { Blank, Translation, Comment, Word };
        std::vector<Kind> kinds;
        // Blank is tested first, so l[0] is read only when there is a first character.
        for (const std::string& l : text)
            kinds.push_back(l.empty() ? Blank : l[0] == ' ' ? Translation : l.rfind("//", 0) == 0 ? Comment : Word);
        bool wordSeen = false, translationFirst = false;
        std::vector<bool> dropped(text.size(), false);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Once a word has been seen, no later translation can be left without one: a word is
            // dropped only if the next line that is neither blank nor comment is another word, or
            // if there is none.
            if (kinds[i] == Translation && !wordSeen)
                translationFirst = true;
            if (kinds[i] != Word)
                continue;
            wordSeen = true;
            std::size_t j = i + 1;
            // Blank lines and comments do not separate a word from its translation. In "Haus", "",
            // "//", " house" the search passes two lines and Haus stays.
            while (j < text.size() && kinds[j] != Word && kinds[j] != Translation)
                ++j;
            // The test for the end has to come first, since kinds[j] does not exist there.
            dropped[i] = j == text.size() || kinds[j] == Word;
        }
        std::vector<std::string> kept;
        int drops = 0, words = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (dropped[i]) {
                ++drops;
                continue;
            }
            words += kinds[i] == Word;
            // A translation of spaces only comes back as a single space, the mark of the line plus
            // an empty cell. Comments are kept untouched, trailing spaces included.
            kept.push_back(kinds[i] == Word ? trim(text[i]) : kinds[i] == Translation ? " " + trim(text[i]) : text[i]);
        }

        std::string joined, expected;
        for (std::size_t i = 0; i < text.size(); ++i)
            joined += (i ? "\r\n" : "") + text[i];
        // The closing break goes only into the input. The expected text has none, because
        // ArrayToText writes breaks between lines and not after the last.
        if (closingBreak && !text.empty())
            joined += "\r\n";
        for (std::size_t i = 0; i < kept.size(); ++i)
            expected += (i ? "\r\n" : "") + kept[i];

        int asked = 0;
        // A text has at most 15 lines and so at most 15 questions; 64 answers cannot run out.
        TextToArrayResult result = convert(joined, QByteArray(64, 'y'), asked);
        // Percent encoding makes line breaks, control characters and high bytes readable in a
        // failure message, with spaces and slashes left as they are.
        const QByteArray context = bytes(joined).toPercentEncoding(" /");
        // This must come before the count of questions is compared: drops covers the whole text,
        // while the conversion is refused at the first such translation and need not ask about
        // later words.
        if (translationFirst) {
            QVERIFY2(result.outcome == Outcome::TranslationFirst, context);
            continue;
        }
        QCOMPARE(asked, drops);
        // words counts only those that were kept, so a text whose words were all dropped is
        // expected to give no vocabulary.
        if (words == 0) {
            QVERIFY2(result.outcome == Outcome::NoVocabulary, context);
            continue;
        }
        QVERIFY2(result.outcome == Outcome::Table, context);
        QCOMPARE(bytes(u_Edit_a0_1::ArrayToText(result.table)), bytes(expected));
        ++tables;
    }
    // Many rounds leave early through a continue. This makes sure that enough of them got as far
    // as comparing a saved table.
    QVERIFY(tables > 100);
}

// Words that the text would show as a comment or a translation line.
void tst_u_Edit_a0_1::firstWordShownOtherwise_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<int>("row");
    // Only the start of the word matters: a slash further in, // in a translation and the comment
    // row's own // are all fine, hence -1.
    QTest::newRow("every word a word") << TStrArray2D{{"Haus", "house"}, {"T/\xFCr", "//door"}, {"1x0", "// c"}} << -1;
    QTest::newRow("a word that begins with //")
        << TStrArray2D{{"Haus", "house"}, {"//T\xFCr", "door"}, {"/x", "y"}} << 1;
    // Both rows qualify; the result is the index of the first one, counted from 0.
    QTest::newRow("a word that begins with a space") << TStrArray2D{{" Haus", "house"}, {"//a", "b"}} << 0;
    QTest::newRow("a placeholder row is no word") << TStrArray2D{{"1x3", "// c"}, {"2x0", "X"}} << -1;
    // "1xz" has no number and so is checked as a word, but it begins harmlessly. "//1x" in row 2
    // is the one found.
    QTest::newRow("a placeholder-like row that is none is one")
        << TStrArray2D{{"a", "b"}, {"1xz", "x"}, {"//1x", "x"}} << 2;
}

void tst_u_Edit_a0_1::firstWordShownOtherwise()
{
    QFETCH(TStrArray2D, table);
    QFETCH(int, row);
    QCOMPARE(u_Edit_a0_1::FirstWordShownOtherwise(table), row);
}

void tst_u_Edit_a0_1::characterIndex_data()
{
    // The position counts from 1 with CR and LF as two characters, the index from 0 with a line
    // break as one.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("first character") << QByteArray("a:b") << 1 << 0;
    QTest::newRow("same line") << QByteArray("a:b") << 2 << 1;
    // The colon is character 6. Less 1 for counting from 0 and 1 for the single line break gives
    // 4; with two breaks, as below, 8 becomes 5.
    QTest::newRow("after one CR LF") << QByteArray("ab\r\nc:") << 6 << 4;
    QTest::newRow("after two CR LF") << QByteArray("ab\r\n\r\nc:") << 8 << 5;
    QTest::newRow("start of a line") << QByteArray("ab\r\n x") << 5 << 3;
}

void tst_u_Edit_a0_1::characterIndex()
{
    QFETCH(QByteArray, text);
    QFETCH(int, position);
    QFETCH(int, index);
    QCOMPARE(u_Edit_a0_1::CharacterIndex(text.toStdString(), position), index);
}

void tst_u_Edit_a0_1::eintragFinden_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("wort");
    QTest::addColumn<QString>("uebersetzung");
    QTest::addColumn<int>("erste");
    QTest::addColumn<int>("letzte");
    // The line numbers expected below are indexes into this list, counted from 0. Inserting a line
    // here shifts them.
    const QStringList text{QStringLiteral("Haus"),     QStringLiteral(" house"),     QStringLiteral(" home"),
                           QStringLiteral("// Tiere"), QStringLiteral(""),           QStringLiteral("Bank"),
                           QStringLiteral(" bench"),   QStringLiteral("Bank"),       QStringLiteral(" bank"),
                           QString::fromUtf8("Bär"),   QString::fromUtf8(" медведь")};
    QTest::newRow("word, all its translation lines") << text << "Haus"
                                                     << "" << 0 << 2;
    QTest::newRow("word and translation pick the second of two entries") << text << "Bank"
                                                                         << "bank" << 7 << 8;
    QTest::newRow("translation alone") << text << ""
                                       << "bench" << 5 << 6;
    QTest::newRow("any script, last line")
        << text << QString::fromUtf8("Bär") << QString::fromUtf8("медведь") << 9 << 10;
    // Both texts exist, but not in the same entry, so nothing is found.
    QTest::newRow("translation of another word") << text << "Haus"
                                                 << "bench" << -1 << -1;
    QTest::newRow("a comment is no word") << text << "// Tiere"
                                          << "" << -1 << -1;
    QTest::newRow("a translation line is no word") << text << " house"
                                                   << "" << -1 << -1;
    QTest::newRow("missing") << text << "Katze"
                             << "" << -1 << -1;
}

void tst_u_Edit_a0_1::eintragFinden()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QString, wort);
    QFETCH(QString, uebersetzung);
    QFETCH(int, erste);
    QFETCH(int, letzte);
    // The lines are handed over through a function that fetches them by index, as UTF-8, and the
    // search texts are converted the same way so that they compare byte for byte.
    const auto gefunden = u_Edit_a0_1::EintragFinden(
        int(zeilen.size()), [&](int i) { return zeilen[i].toStdString(); }, wort.toStdString(),
        uebersetzung.toStdString());
    QCOMPARE(gefunden.erste, erste);
    QCOMPARE(gefunden.letzte, letzte);
}

// The tests use only strings and tables, so no application object is created. The moc include
// below is needed because the class with Q_OBJECT is defined in a source file.
QTEST_APPLESS_MAIN(tst_u_Edit_a0_1)
#include "tst_u_Edit_a0_1.moc"
