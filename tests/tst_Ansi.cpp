// The Windows-1252 conversion: every byte to UTF-8 and back, the characters
// of the bytes the code page treats specially, where text stops fitting, and
// what counts as well-formed UTF-8.

#include "platform/Ansi.h"

#include <QtTest>

#include <string>

using namespace platform;

// Qt Test runs each slot once per row of the table built by the slot of the same name ending in
// _data, and everyByteRoundTrips, which has no table, once. The rows hold raw bytes in escapes, so
// no expected value rests on the encoding of this source file.
class tst_Ansi : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips();
    void characterOfByte_data();
    void characterOfByte();
    void ansiFromUtf8_data();
    void ansiFromUtf8();
    void isUtf8_data();
    void isUtf8();
    void characterName_data();
    void characterName();
};

// Converts all 256 byte values to UTF-8 and back. This holds only if no two bytes share a
// character, the unassigned ones included.
void tst_Ansi::everyByteRoundTrips()
{
    std::string all;
    for (int round = 0; round < 2; ++round)  // long enough for the word-wise scan
        for (int b = 0; b < 256; ++b)
            all += char(b);
    const std::string utf8 = Utf8FromAnsi(all);
    QVERIFY(IsUtf8(utf8));
    // Counts UTF-16 units: 2 times 256 bytes give 512 only if each byte, zero included, becomes
    // exactly one character of the BMP.
    QCOMPARE(QString::fromUtf8(utf8).size(), 512);
    std::string back;
    // npos is the result when everything fits; otherwise AnsiFromUtf8 returns the byte offset of
    // the first character that does not.
    QCOMPARE(AnsiFromUtf8(utf8, back), std::string::npos);
    QVERIFY(back == all);  // QCOMPARE would not show the bytes usefully
}

void tst_Ansi::characterOfByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("ASCII") << 0x41 << 0x41;
    QTest::newRow("zero") << 0x00 << 0x00;
    // Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1; outside them byte and code
    // point are equal, as in the rows for 0x41, 0xA0 and 0xFF.
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("unassigned 0x81 keeps its value") << 0x81 << 0x81;
    QTest::newRow("unassigned 0x8D keeps its value") << 0x8D << 0x8D;
    QTest::newRow("unassigned 0x8F keeps its value") << 0x8F << 0x8F;
    QTest::newRow("unassigned 0x90 keeps its value") << 0x90 << 0x90;
    QTest::newRow("unassigned 0x9D keeps its value") << 0x9D << 0x9D;
    QTest::newRow("Y diaeresis, last of the special range") << 0x9F << 0x178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("a umlaut") << 0xE4 << 0xE4;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

void tst_Ansi::characterOfByte()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    // The leading x puts the tested character at index 1. Appending a char rather than a C string
    // keeps the zero byte of the row "zero".
    const std::string bytes = std::string("x") + char(byte);
    const QString text = QString::fromUtf8(Utf8FromAnsi(bytes));
    QCOMPARE(text.size(), 2);
    QCOMPARE(int(text.at(1).unicode()), unicode);
    std::string back;
    QCOMPARE(AnsiFromUtf8(text.toStdString(), back), std::string::npos);
    QVERIFY(back == bytes);
}

void tst_Ansi::ansiFromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<int>("first");         // byte offset of what does not fit, -1: all fit
    QTest::addColumn<QByteArray>("bytes");  // the Windows-1252 bytes when all fit
    QTest::newRow("empty") << QByteArray() << -1 << QByteArray();
    QTest::newRow("German and the euro sign fit")
        << QByteArray("B\xC3\xA4r 5\xE2\x82\xAC") << -1 << QByteArray("B\xE4r 5\x80");
    QTest::newRow("typographic quotes, S caron")
        << QByteArray("\xE2\x80\x9E\xC5\xA0\xE2\x80\x9C") << -1 << QByteArray("\x84\x8A\x93");
    // The literal is split because a hex escape takes in every hex digit that follows: an unsplit
    // b would be read as part of the escape.
    QTest::newRow("Greek letter in the middle") << QByteArray("a\xCE\xA9"
                                                              "b")
                                                << 1 << QByteArray();
    // The offset counts bytes, not characters: "Hausaufgabe " takes 12, the umlaut 2 and the space
    // 1, so the Cyrillic letter starts at 15, though it is the 15th character, at index 14.
    QTest::newRow("Cyrillic after German, past eight ASCII bytes")
        << QByteArray("Hausaufgabe \xC3\xA4 \xD0\x96") << 15 << QByteArray();
    QTest::newRow("emoji") << QByteArray("ab\xF0\x9F\x98\x80") << 2 << QByteArray();
    // U+0080 has no byte of its own, since byte 0x80 is taken by U+20AC. U+009D in the next row
    // fits because byte 0x9D is unassigned.
    QTest::newRow("C1 control 0x80 is not the euro sign") << QByteArray("\xC2\x80") << 0 << QByteArray();
    QTest::newRow("unassigned U+009D is its byte") << QByteArray("\xC2\x9D") << -1 << QByteArray("\x9D");
    QTest::newRow("a Windows-1252 byte is no UTF-8") << QByteArray("M\xE4"
                                                                   "dchen")
                                                     << 1 << QByteArray();
    // C1 BF would decode to U+007F, which must be written as the single byte 7F.
    QTest::newRow("overlong form") << QByteArray("a\xC1\xBF") << 1 << QByteArray();
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 0 << QByteArray();
    QTest::newRow("cut off at the end") << QByteArray("ab\xC3") << 2 << QByteArray();
}

void tst_Ansi::ansiFromUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(int, first);
    QFETCH(QByteArray, bytes);
    std::string out;
    const std::size_t at = AnsiFromUtf8(utf8.toStdString(), out);
    QCOMPARE(at, first < 0 ? std::string::npos : std::size_t(first));
    // The output is compared only when all of the text fits; what it holds after a failure is left
    // open.
    if (first < 0)
        QCOMPARE(QByteArray::fromStdString(out), bytes);
}

void tst_Ansi::isUtf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("every length of character") << QByteArray("a\xC3\xA4\xE7\x8C\xAB\xF0\x9F\x98\x80") << true;
    QTest::newRow("last character, U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    // F4 90 80 80 would decode to U+110000, one past the last code point of the row above.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("continuation byte alone") << QByteArray("abcdefghij\x80") << false;
    QTest::newRow("overlong zero") << QByteArray("\xC0\x80") << false;
    // E0 80 AF would decode to U+002F, which needs only one byte.
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xBF\xBF") << false;
    QTest::newRow("character cut off") << QByteArray("\xE7\x8C") << false;
}

void tst_Ansi::isUtf8()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, wellFormed);
    QCOMPARE(IsUtf8(text.toStdString()), wellFormed);
}

void tst_Ansi::characterName_data()
{
    QTest::addColumn<QByteArray>("text");
    // A byte offset into the UTF-8 text, which has to be the start of a character: 1 in the first
    // row, after the one-byte a.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("name");
    QTest::newRow("Cyrillic") << QByteArray("a\xD0\x96") << 1 << QString::fromUtf8("„Ж“ (U+0416)");
    QTest::newRow("beyond the BMP") << QByteArray("\xF0\x9F\x98\x80") << 0 << QString::fromUtf8("„😀“ (U+1F600)");
    QTest::newRow("control character: its code alone") << QByteArray("\xC2\x85") << 0 << QStringLiteral("(U+0085)");
}

void tst_Ansi::characterName()
{
    QFETCH(QByteArray, text);
    QFETCH(int, offset);
    QFETCH(QString, name);
    QCOMPARE(CharacterName(CharacterAt(text.toStdString(), std::size_t(offset))), name);
}

QTEST_APPLESS_MAIN(tst_Ansi)
#include "tst_Ansi.moc"
