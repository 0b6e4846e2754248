// Tests of the compression codec: streams written by hand from the layout, the
// indexed Compress against a plain-scan coder on many generated texts, round
// trips, and the decoder on broken streams.
#include <QtTest>

#include <random>
#include <string>

#include "reference/uKompression_Plain.h"
#include "storage/uKompression.h"

namespace {

std::string Bytes(const QByteArray& a)
{
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}
QByteArray Q(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
// Stream bytes as written in the tests: hexadecimal, parts separated by "|".
std::string Hex(const char* hex)
{
    return Bytes(QByteArray::fromHex(QByteArray(hex).replace('|', ' ')));
}

// Generated texts ----------------------------------------------------------

std::string RandomBytes(std::mt19937& rng, std::size_t n, unsigned alphabet)
{
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(alphabet >= 256 ? rng() % 256 : 'a' + rng() % alphabet);
    return s;
}

// A vocabulary list in its stored text form: word lines and " translation"
// lines with CR LF, words drawn with repetition from a small vocabulary.
std::string VocabularyText(std::mt19937& rng, std::size_t n)
{
    static const char* syllables[] = {"ha",  "us", "ba", "um",    "ge", "hen", "the", "to", "sch",  "ei",
                                      "ung", "er", "in", "\xE4r", "st", "tr",  "ee",  "ck", "lich", "o"};
    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i) {
        std::string w;
        for (unsigned j = 0, m = 1 + rng() % 4; j < m; ++j)
            w += syllables[rng() % std::size(syllables)];
        words.push_back(w);
    }
    const auto pick = [&] { return words[std::min(rng() % words.size(), rng() % words.size())]; };
    std::string s;
    while (s.size() < n) {
        s += (rng() % 3 == 0 ? "der " : "") + pick() + "\r\n";
        for (unsigned t = 0, m = rng() % 4; t < m; ++t)
            s += " " + std::string(rng() % 2 ? "to " : "") + pick() + "\r\n";
    }
    s.resize(n);
    return s;
}

// Runs of one byte of random lengths, some very long, between short random pieces.
std::string Runs(std::mt19937& rng, std::size_t n)
{
    std::string s;
    while (s.size() < n) {
        s.append(rng() % 4 == 0 ? 2000 + rng() % 9000 : rng() % 40, static_cast<char>('a' + rng() % 3));
        s += RandomBytes(rng, rng() % 12, 256);
    }
    s.resize(n);
    return s;
}

std::string Generate(const QString& kind, std::mt19937& rng, std::size_t n)
{
    if (kind == "random")
        return RandomBytes(rng, n, 256);
    if (kind.startsWith("letters"))  // small alphabets repeat a lot
        return RandomBytes(rng, n, kind.mid(7).toUInt());
    if (kind == "vocabulary")
        return VocabularyText(rng, n);
    if (kind == "run")
        return std::string(n, 'a');
    if (kind == "runs")
        return Runs(rng, n);
    if (kind == "mixed") {  // stretches of vocabulary text between stretches of random bytes
        std::string s;
        for (bool random = false; s.size() < n; random = !random)
            s += random ? RandomBytes(rng, 6000 + rng() % 9000, 256) : VocabularyText(rng, 6000 + rng() % 9000);
        s.resize(n);
        return s;
    }
    if (kind == "periodic") {  // a period just too long for one match, and one that fits
        const std::string unit = RandomBytes(rng, 5 + rng() % 20, 256);
        std::string s;
        while (s.size() < n)
            s += unit;
        s.resize(n);
        return s;
    }
    qFatal("unknown kind");
}

}  // namespace

class tst_uKompression : public QObject {
    Q_OBJECT

private slots:
    void handWrittenStreams_data();
    void handWrittenStreams();
    void findMatch_data();
    void findMatch();
    void sameStreamAsPlainScan_data();
    void sameStreamAsPlainScan();
    void manyShortTexts();
    void brokenStreams_data();
    void brokenStreams();
    void hugeStoredLengthAllocatesLittle();
    void integerBytes();
    void bits();
};

void tst_uKompression::handWrittenStreams_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("stream");

    QTest::newRow("empty text") << QByteArray() << Q(Hex("00 00 00 00 | 00"));
    QTest::newRow("one byte") << QByteArray("a") << Q(Hex("01 00 00 00 | 00 | 61"));
    QTest::newRow("abcabcabcabc") << QByteArray("abcabcabcabc")
                                  << Q(Hex("0C 00 00 00 | 80 00 | 61 62 63 61 62 63 61 | 12 00"));
    // window xabc, lookahead abc: only start position 1 is tried
    QTest::newRow("xabcabc all literals") << QByteArray("xabcabc") << Q(Hex("07 00 00 00 | 00 | 78 61 62 63 61 62 63"));
    // at position 11 the window is not longer than the lookahead
    QTest::newRow("abcdefghij twice") << QByteArray("abcdefghijabcdefghij")
                                      << Q(Hex("14 00 00 00 | 00 08 00 | 61 62 63 64 65 66 67 68 69 6A 61 | 16 00"));
    QTest::newRow("24 letters a") << QByteArray(24, 'a')
                                  << Q(Hex("18 00 00 00 | 00 08 20 00 | 61 61 61 61 61 61 61 61 61 61 61 "
                                           "| 0F 00 | 08 00"));
    // abc at window positions 1 and 5: the lower one wins
    QTest::newRow("tie goes to the lowest position")
        << QByteArray("abc-abc-0123456789abc+")
        << Q(Hex("16 00 00 00 | 00 00 04 | 61 62 63 2D 61 62 63 2D 30 31 32 33 34 35 36 37 38 39 | 08 00 | 2B"));
    // the text form of the table (Haus: house, home; Baum: tree)
    QTest::newRow("two vocabulary entries")
        << QByteArray("Haus\r\n house\r\n home\r\nBaum\r\n tree\r\n")
        << Q(Hex("22 00 00 00 | 00 00 00 82 00 | 48 61 75 73 0D 0A 20 68 6F 75 73 65 0D 0A 20 68 6F 6D 65 0D 0A "
                 "42 61 75 6D | 28 00 | 74 72 65 | 60 00"));
}

void tst_uKompression::handWrittenStreams()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, stream);

    QCOMPARE(Q(uKompression::Compress(Bytes(text))), stream);
    QCOMPARE(Q(uKompression::CompressPlain(Bytes(text))), stream);

    std::string decoded = "left over";
    QVERIFY(uKompression::TryDecompress(Bytes(stream), decoded));
    QCOMPARE(Q(decoded), text);
    QCOMPARE(Q(uKompression::Decompress(Bytes(stream))), text);
}

void tst_uKompression::findMatch_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("lookahead");
    QTest::addColumn<int>("expectedLength");
    QTest::addColumn<int>("expectedPosition");

    QTest::newRow("empty window") << QByteArray() << QByteArray("abc") << 0 << 0;
    QTest::newRow("window not longer than lookahead") << QByteArray("abc") << QByteArray("abc") << 0 << 0;
    QTest::newRow("last c positions never tried") << QByteArray("xabc") << QByteArray("abc") << 0 << 0;
    QTest::newRow("lowest of equal matches") << QByteArray("abc-abc-0123456789") << QByteArray("abc+") << 3 << 1;
    QTest::newRow("longer match later") << QByteArray("abxxabcdyyyy") << QByteArray("abcd") << 4 << 5;
    QTest::newRow("short result") << QByteArray("aab") << QByteArray("ab") << 1 << 1;
    QTest::newRow("length capped at the lookahead")
        << QByteArray("aaaaaaaaaaaaaaa") << QByteArray("aaaaaaaaaa") << 10 << 1;
    QTest::newRow("empty lookahead") << QByteArray("abc") << QByteArray() << 0 << 0;
}

void tst_uKompression::findMatch()
{
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, lookahead);
    QFETCH(int, expectedLength);
    QFETCH(int, expectedPosition);
    int length = -1;
    int position = -1;
    uKompression::FindMatch(Bytes(window), Bytes(lookahead), length, position);
    QCOMPARE(length, expectedLength);
    QCOMPARE(position, expectedPosition);
}

void tst_uKompression::sameStreamAsPlainScan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("seed");

    // Texts past 8100 bytes trim the window many times; sizes near 8100 put the
    // first trim at the end of the text.
    QTest::newRow("random 20000") << "random" << 20000 << 1;
    QTest::newRow("two letters 30000") << "letters2" << 30000 << 2;
    QTest::newRow("three letters 8105") << "letters3" << 8105 << 3;
    QTest::newRow("four letters 8111") << "letters4" << 8111 << 4;
    QTest::newRow("eight letters 40000") << "letters8" << 40000 << 5;
    QTest::newRow("vocabulary 2000") << "vocabulary" << 2000 << 6;
    QTest::newRow("vocabulary 100000") << "vocabulary" << 100000 << 7;
    QTest::newRow("vocabulary 65537") << "vocabulary" << 65537 << 8;
    QTest::newRow("one byte 30000") << "run" << 30000 << 0;
    QTest::newRow("one byte 8101") << "run" << 8101 << 0;
    QTest::newRow("runs 60000") << "runs" << 60000 << 9;
    // the coder changes its way of searching between repetitive and random stretches
    QTest::newRow("mixed 150000") << "mixed" << 150000 << 12;
    QTest::newRow("periodic 30000") << "periodic" << 30000 << 10;
    QTest::newRow("periodic 30001") << "periodic" << 30001 << 11;
}

void tst_uKompression::sameStreamAsPlainScan()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(int, seed);
    std::mt19937 rng(static_cast<unsigned>(seed));
    const std::string text = Generate(kind, rng, static_cast<std::size_t>(size));

    const std::string stream = uKompression::Compress(text);
    QVERIFY(stream == uKompression::CompressPlain(text));  // QCOMPARE would print megabytes

    std::string decoded;
    QVERIFY(uKompression::TryDecompress(stream, decoded));
    QVERIFY(decoded == text);
}

// Short texts over small alphabets reach every corner of the search bounds:
// windows shorter than the lookahead, lookaheads of 1 and 2 bytes at the end,
// matches that end exactly at the bound.
void tst_uKompression::manyShortTexts()
{
    std::mt19937 rng(42);
    for (int i = 0; i < 4000; ++i) {
        const std::string text = RandomBytes(rng, rng() % 200, 1 + rng() % 4);
        const std::string stream = uKompression::Compress(text);
        if (stream != uKompression::CompressPlain(text))
            QFAIL(qPrintable("differs from the plain scan on " + Q(text)));
        std::string decoded;
        QVERIFY(uKompression::TryDecompress(stream, decoded));
        QVERIFY(decoded == text);
    }
}

void tst_uKompression::brokenStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("no bytes") << QByteArray() << false << QByteArray();
    QTest::newRow("three bytes") << Q(Hex("07 00 00")) << false << QByteArray();
    QTest::newRow("length only") << Q(Hex("01 00 00 00")) << false << QByteArray();
    QTest::newRow("length 0 with bytes behind") << Q(Hex("00 00 00 00 | FF | 61 62")) << true << QByteArray();
    QTest::newRow("length 0 without bitmap") << Q(Hex("00 00 00 00")) << true << QByteArray();
    QTest::newRow("negative length") << Q(Hex("FF FF FF FF | 00 | 61")) << true << QByteArray();
    QTest::newRow("most negative length") << Q(Hex("00 00 00 80 | 00 | 61")) << true << QByteArray();
    QTest::newRow("largest length, tiny body") << Q(Hex("FF FF FF 7F | 00 | 61")) << false << QByteArray();
    QTest::newRow("bitmap cut short") << Q(Hex("10 00 00 00 | 00")) << false << QByteArray();
    QTest::newRow("body ends early") << Q(Hex("05 00 00 00 | 00 | 61 62")) << false << QByteArray("ab");
    QTest::newRow("half a token") << Q(Hex("05 00 00 00 | 08 | 61 62 63 | 08")) << false << QByteArray("abc");
    QTest::newRow("body beyond N ignored") << Q(Hex("01 00 00 00 | 00 | 61 62 63")) << true << QByteArray("a");
    // only the first N = 2 body bytes count: the token's second byte is not one of them
    QTest::newRow("body taken up to N bytes only") << Q(Hex("02 00 00 00 | 02 | 61 08 00")) << false << QByteArray("a");
    // a; at length 1 a token beyond the window (copies nothing), then one of 3
    // bytes from position 1 that stops at the window's end after one byte; at
    // length 2 one that copies aa; then three of 10 bytes that copy 4, 8 and 10.
    // Each item takes the flag bit of the length reached so far.
    QTest::newRow("tokens copy what the window holds")
        << Q(Hex("1A 00 00 00 | 16 01 01 00 | 61 | F8 FF | 08 00 | 08 00 | 0F 00 | 0F 00 | 0F 00")) << true
        << QByteArray(26, 'a');
    QTest::newRow("position 0 counts as 1")
        << Q(Hex("08 00 00 00 | 14 00 | 61 62 | 02 00 | 07 00")) << true << QByteArray("abababab");
    QTest::newRow("tokens that copy nothing until the body ends")
        << Q(Hex("14 00 00 00 | 02 00 00 | 61 | F8 FF | 10 00 | 00 01")) << false << QByteArray("a");
    // abcd, a token that copies abcd, then one that would copy 8 bytes where 4 are left
    QTest::newRow("last token runs past N")
        << Q(Hex("0C 00 00 00 | 10 01 | 61 62 63 64 | 0F 00 | 0F 00")) << false << QByteArray("abcdabcdabcd");
    QTest::newRow("unconsulted bits set, abcabcabcabc")
        << Q(Hex("0C 00 00 00 | 80 FF | 61 62 63 61 62 63 61 | 12 00")) << true << QByteArray("abcabcabcabc");
    QTest::newRow("unconsulted bit beyond N, xabcabc")
        << Q(Hex("07 00 00 00 | 80 | 78 61 62 63 61 62 63")) << true << QByteArray("xabcabc");
    QTest::newRow("unconsulted last byte, N multiple of 8")
        << Q(Hex("08 00 00 00 | 00 FF | 61 62 63 64 65 66 67 68")) << true << QByteArray("abcdefgh");
}

void tst_uKompression::brokenStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, whole);
    QFETCH(QByteArray, text);

    std::string decoded = "left over";
    QCOMPARE(uKompression::TryDecompress(Bytes(stream), decoded), whole);
    QCOMPARE(Q(decoded), text);
    QCOMPARE(Q(uKompression::Decompress(Bytes(stream))), text);
}

// A stored length far beyond what the body can produce must not make the decoder
// reserve that much: it would need gigabytes here.
void tst_uKompression::hugeStoredLengthAllocatesLittle()
{
    const std::int32_t n = 2147483647;
    std::string stream;
    uKompression::IntToBytes(n, stream);
    stream.append(static_cast<std::size_t>(n) / 8 + 1, '\0');  // full bitmap, all literals
    stream += "abc";
    std::string decoded;
    QVERIFY(!uKompression::TryDecompress(stream, decoded));
    QCOMPARE(Q(decoded), QByteArray("abc"));
    QVERIFY(decoded.capacity() < 1024);
}

void tst_uKompression::integerBytes()
{
    std::string b = "longer than four";
    uKompression::IntToBytes(0x12345678, b);
    QCOMPARE(Q(b), Q(Hex("78 56 34 12")));
    QCOMPARE(uKompression::BytesToInt(b), 0x12345678);
    uKompression::IntToBytes(-2, b);
    QCOMPARE(Q(b), Q(Hex("FE FF FF FF")));
    QCOMPARE(uKompression::BytesToInt(b + "zz"), -2);  // only the first four bytes count

    uKompression::WordToBytes(0xABCD, b);
    QCOMPARE(Q(b), Q(Hex("CD AB")));
    QCOMPARE(uKompression::BytesToWord(b), std::uint16_t(0xABCD));
}

void tst_uKompression::bits()
{
    std::string b(3, '\0');
    uKompression::SetBit(b, 0, 1);
    uKompression::SetBit(b, 9, 1);
    uKompression::SetBit(b, 23, 1);
    QCOMPARE(Q(b), Q(Hex("01 02 80")));
    QVERIFY(uKompression::GetBit(b, 9));
    QVERIFY(!uKompression::GetBit(b, 8));
    uKompression::SetBit(b, 9, 2);  // any value other than 1 clears
    QCOMPARE(Q(b), Q(Hex("01 00 80")));
    uKompression::SetBit(b, 23, 0);
    QCOMPARE(Q(b), Q(Hex("01 00 00")));
}

QTEST_GUILESS_MAIN(tst_uKompression)
#include "tst_uKompression.moc"
