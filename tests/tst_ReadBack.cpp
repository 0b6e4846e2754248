// The writers decide row by row whether a table comes back from their file,
// holding no copy of it; here each decision is held against the whole table
// written and read back (reference/ReadBack_Plain), on small tables of the
// characters that split, trim, quote or end something in one of the formats,
// at every place in a table. The writers' bytes are held against the plain
// composition of the same file too.

#include "platform/Ansi.h"
#include "reference/ReadBack_Plain.h"
#include "storage/uDelimited.h"
#include "storage/uPlatzhalter.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"
#include "support/Files.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"

#include <QtTest>

#include <random>

namespace {

// Pieces of cells: the marks of every format, blanks, line breaks, a zero
// byte, umlauts, a letter beyond Windows-1252, placeholder prefixes.
const std::string kPieces[] = {
    "a",  "b", "xy",       ":",        "#",  ";",  " ",  "\t",   "\r", "\n", std::string("\0", 1),
    "\"", ",", "\xC3\xA4", "\xD0\xB6", "1x", "2x", "#;", "\r\n", "//", "@"};

std::string randomCell(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(0, 3), piece(0, int(std::size(kPieces)) - 1);
    std::string cell;
    for (int i = count(rng); i > 0; --i)
        cell += kPieces[piece(rng)];
    return cell;
}

// Rows of 0 to 4 cells, most of them plain, now and then an editor's
// placeholder row.
TStrArray2D randomTable(std::mt19937& rng)
{
    std::uniform_int_distribution<int> rows(0, 6), cells(0, 4), kind(0, 9), number(-1, 8);
    TStrArray2D table;
    for (int r = rows(rng); r > 0; --r) {
        const int k = kind(rng);
        if (k == 0) {
            table.push_back({"1x" + std::to_string(number(rng)), "//" + randomCell(rng)});
        } else if (k == 1) {
            table.push_back({"2x" + std::to_string(number(rng)), "X"});
        } else {
            TStrArray row;
            for (int c = cells(rng); c > 0; --c)
                row.push_back(k < 6 ? std::string(1, "abcxyz"[c]) + "w" : randomCell(rng));
            table.push_back(std::move(row));
        }
    }
    return table;
}

bool holdsAnsi(const TStrArray2D& table)
{
    std::string bytes;
    for (const TStrArray& row : table)
        for (const std::string& cell : row)
            if (platform::AnsiFromUtf8(cell, bytes) != std::string::npos)
                return false;
    return true;
}

}  // namespace

class tst_ReadBack : public QObject {
    Q_OBJECT
private slots:
    void decidedRowByRow_data();
    void decidedRowByRow();
    void placeholdersTakenWithoutChange();
    void writtenBytes();
};

void tst_ReadBack::decidedRowByRow_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow(".ini") << "ini";
    QTest::newRow(".lum") << "lum";
    QTest::newRow(".csv") << ";";
    QTest::newRow(".tsv") << "\t";
}

void tst_ReadBack::decidedRowByRow()
{
    QFETCH(QString, format);
    std::mt19937 rng(20240611);
    int refused = 0, compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const TStrArray2D table = randomTable(rng);
        int fast = 0, plain = 0;
        if (format == QLatin1String("ini")) {
            if (!holdsAnsi(table))
                continue;  // refused for the character before any row is looked at
            fast = u_Fa0_1::FirstRowNotReadBack(table);
            plain = u_Fa0_1::FirstRowNotReadBackPlain(table);
        } else if (format == QLatin1String("lum")) {
            fast = u_Fa0_2::FirstRowNotReadBack(table);
            plain = u_Fa0_2::FirstRowNotReadBackPlain(table);
        } else {
            const char separator = format.toLatin1().at(0);
            fast = uDelimited::FirstRowNotReadBack(table, separator);
            plain = uDelimited::FirstRowNotReadBackPlain(table, separator);
        }
        QVERIFY2(fast == plain, qPrintable(QStringLiteral("%1 row by row, %2 plain, in\n").arg(fast).arg(plain)
                                           + QString::fromUtf8(dump(table))));
        refused += plain >= 0;
        ++compared;
    }
    // both answers are common, so both are tested
    QVERIFY2(refused > compared / 10 && refused < compared * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 refused").arg(refused).arg(compared)));
}

// The placeholder rows and the rows left, found without changing the table,
// are what TakePlaceholders takes and leaves.
void tst_ReadBack::placeholdersTakenWithoutChange()
{
    std::mt19937 rng(4711);
    for (int i = 0; i < 20000; ++i) {
        const TStrArray2D table = randomTable(rng);
        TStrArray2D left = table;
        const std::vector<uPlatzhalter::PlaceholderLine> taken = uPlatzhalter::TakePlaceholders(left);
        const std::vector<uPlatzhalter::PlaceholderRow> rows = uPlatzhalter::PlaceholderRows(table);
        QCOMPARE(rows.size(), taken.size());
        for (std::size_t p = 0; p < rows.size(); ++p) {
            QCOMPARE(rows[p].number, taken[p].number);
            QCOMPARE(std::string(uPlatzhalter::PlaceholderText(table[rows[p].row])), taken[p].text);
        }
        TStrArray2D remaining;
        for (uPlatzhalter::RemainingRows r(table); !r.atEnd(); r.next())
            remaining.push_back(table[r.index()]);
        QCOMPARE(dump(remaining), dump(left));
    }
}

// What the writers of .ini and .lum put on disk, each cell converted where it
// goes, is the file composed of the whole list in one piece.
void tst_ReadBack::writtenBytes()
{
    QTemporaryDir dir;
    ScriptedMessageBoxes quiet;
    std::mt19937 rng(7);
    int written = 0;
    for (int i = 0; i < 300; ++i) {
        TStrArray2D table = randomTable(rng);
        for (int r = 0; r < 50; ++r)
            table.push_back({"W\xC3\xB6rter" + std::to_string(r), "\xE2\x82\xAC" + std::to_string(i)});
        const std::string ini = nameOf(dir.filePath(QStringLiteral("t.ini")));
        const std::string lum = nameOf(dir.filePath(QStringLiteral("t.lum")));
        QFile::remove(QString::fromStdString(ini));
        if (u_Fa0_1::Save2File(ini, table)) {
            std::string bytes;
            QVERIFY(platform::AnsiFromUtf8(u_Fa0_1::BuildElementList(table), bytes) == std::string::npos);
            QCOMPARE(contentOf(QString::fromStdString(ini)),
                     QByteArray::fromStdString(u_Fa0_1::BuildFileContent(bytes)));
            ++written;
        }
        if (u_Fa0_2::Save2File(lum, table)) {
            QCOMPARE(contentOf(QString::fromStdString(lum)),
                     QByteArray::fromStdString(u_Fa0_2::ContentOfText(u_Fa0_2::TextForm(table))));
            ++written;
        }
    }
    QVERIFY(written > 100);
}

QTEST_GUILESS_MAIN(tst_ReadBack)
#include "tst_ReadBack.moc"
