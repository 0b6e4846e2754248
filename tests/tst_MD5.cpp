/*
 * Checks the MD5 code in two ways: through u_Fa0_2::MD5Hex, which takes a whole message and
 * returns hex text, and through MD5Init, MD5Update and MD5Final on a context the test owns. Known
 * digests pin down the result. A 1101-byte message with its fixed digest then ties both ways
 * together, since it is hashed in one go, in pieces of many sizes, and once more before the
 * context is inspected. The remaining tests read the context's fields directly, so they depend on
 * its layout as well as on the digests.
 */
#include "storage/MD5.h"
#include "storage/u_Fa0_2.h"

#include <QtTest>

#include <cstring>
#include <string>
#include <vector>

class tst_MD5 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with knownDigests by the _data suffix and runs the test once per
    // row.
    void knownDigests_data();
    void knownDigests();
    void piecesEqualOneShot_data();
    void piecesEqualOneShot();
    void bitCountCarriesIntoHighWord();
    void initClearsWholeContext();
    void finalWipesContext();
};

namespace {

// High half of each byte first, in lower case: 0xd4 gives digits[13] and digits[4], "d4". Sixteen
// bytes always make 32 characters.
std::string hexOf(const unsigned char digest[16])
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        s += digits[digest[i] >> 4];
        s += digits[digest[i] & 15];
    }
    return s;
}

// 1101 bytes: every byte value four times, then 77 letters x
std::string longMessage()
{
    std::string m;
    // 4 * 256 + 77 = 1101 bytes, or 17 blocks of 64 and 13 bytes over, so the message does not end
    // on a block edge.
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 256; ++b)
            m += char(b);
    m += std::string(77, 'x');
    return m;
}
// Belongs to the exact bytes of longMessage(); a change there needs a new digest here.
const char* const longMessageDigest = "71b2c58fcb72471d5955ffd7ee37adc6";

}  // namespace

void tst_MD5::knownDigests_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");

    // the test suite of RFC 1321
    QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QByteArray("message digest") << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                              << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
    QTest::newRow("alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                  << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
    QTest::newRow("digits x 8") << QByteArray(
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890")
                                << QByteArray("57edf4a22be3c955ac49da2e2107b67a");

    // lengths around the padding boundary: 55 fits one block, 56 and up need a second
    QTest::newRow("55 a") << QByteArray(55, 'a') << QByteArray("ef1772b6dff9a122358552954ad0df65");
    // The padding adds one byte and an 8-byte length: 55 + 9 = 64 just fits, 56 + 9 = 65 does not.
    QTest::newRow("56 a") << QByteArray(56, 'a') << QByteArray("3b0c8ac703f828b04c6c197006d17218");
    QTest::newRow("63 a") << QByteArray(63, 'a') << QByteArray("b06521f39153d618550606be297466d5");
    QTest::newRow("64 a") << QByteArray(64, 'a') << QByteArray("014842d480b571495a4a0363793f7367");
    QTest::newRow("65 a") << QByteArray(65, 'a') << QByteArray("c743a45e0d2e6a95cb859adae0248435");

    // zero bytes are hashed like any other
    QTest::newRow("zero bytes inside") << QByteArray("a\0b\0\0c", 6) << QByteArray("9dda6c26e3a9d07b7c2eb984cf3b59e1");
    QTest::newRow("all byte values") << QByteArray::fromStdString(longMessage()) << QByteArray(longMessageDigest);
}

void tst_MD5::knownDigests()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    const std::string hex = u_Fa0_2::MD5Hex(message.toStdString());
    // a plain comparison: an upper-case digit anywhere would differ
    QCOMPARE(QByteArray::fromStdString(hex), digest);
}

void tst_MD5::piecesEqualOneShot_data()
{
    QTest::addColumn<std::vector<int>>("pieces");  // sizes, repeated until the message ends
    QTest::newRow("bytewise") << std::vector<int>{1};
    QTest::newRow("3") << std::vector<int>{3};
    QTest::newRow("63") << std::vector<int>{63};
    QTest::newRow("64") << std::vector<int>{64};
    QTest::newRow("65") << std::vector<int>{65};
    QTest::newRow("mixed with empty pieces") << std::vector<int>{0, 7, 0, 120, 1, 64, 0, 200, 55};
    // 60 + 4 completes a block, 128 is two whole blocks from an empty buffer, 3 + 61 completes
    // another, and 300 leaves 44 bytes waiting.
    QTest::newRow("fill to block edge then blocks") << std::vector<int>{60, 4, 128, 3, 61, 300};
}

void tst_MD5::piecesEqualOneShot()
{
    QFETCH(std::vector<int>, pieces);
    const std::string m = longMessage();
    const auto* data = reinterpret_cast<const unsigned char*>(m.data());
    MD5_CTX ctx;
    MD5Init(ctx);
    std::size_t done = 0;
    // The sizes are used in rotation. An empty piece does not advance done, so each row needs at
    // least one size above 0 or the loop would not end.
    for (std::size_t i = 0; done < m.size(); ++i) {
        // The last piece is cut to what is left: with 64, seventeen full pieces reach 1088 and the
        // eighteenth has 13 bytes.
        const std::size_t n = std::min<std::size_t>(std::size_t(pieces[i % pieces.size()]), m.size() - done);
        MD5Update(ctx, data + done, std::uint32_t(n));
        done += n;
    }
    unsigned char digest[16];
    MD5Final(digest, ctx);
    QCOMPARE(hexOf(digest), std::string(longMessageDigest));
}

void tst_MD5::bitCountCarriesIntoHighWord()
{
    // 513 MiB: the low word of the bit count wraps after 512 MiB
    const std::vector<unsigned char> zeros(1 << 20, 0);
    MD5_CTX ctx;
    MD5Init(ctx);
    for (int i = 0; i < 513; ++i)
        MD5Update(ctx, zeros.data(), std::uint32_t(zeros.size()));
    // 513 * 2^20 * 8 bits is 2^32 + 8388608, so exactly one carry is expected. It is read before
    // MD5Final, which clears the context.
    QCOMPARE(ctx.count[1], std::uint32_t(1));
    unsigned char digest[16];
    MD5Final(digest, ctx);
    QCOMPARE(hexOf(digest), std::string("f3a8799d64129a6fd8a5aa56f199ac54"));
}

void tst_MD5::initClearsWholeContext()
{
    MD5_CTX ctx;
    // Filled with a non-zero pattern first, so a field that MD5Init leaves alone shows up below.
    std::memset(&ctx, 0xab, sizeof ctx);
    MD5Init(ctx);
    QCOMPARE(ctx.state[0], std::uint32_t(0x67452301));
    QCOMPARE(ctx.state[1], std::uint32_t(0xefcdab89));
    QCOMPARE(ctx.state[2], std::uint32_t(0x98badcfe));
    QCOMPARE(ctx.state[3], std::uint32_t(0x10325476));
    QCOMPARE(ctx.count[0], std::uint32_t(0));
    QCOMPARE(ctx.count[1], std::uint32_t(0));
    const unsigned char zeros[64] = {};
    QVERIFY(std::memcmp(ctx.buffer, zeros, 64) == 0);
}

void tst_MD5::finalWipesContext()
{
    MD5_CTX ctx;
    MD5Init(ctx);
    const std::string m = longMessage();  // leaves bytes waiting in the buffer
    MD5Update(ctx, reinterpret_cast<const unsigned char*>(m.data()), std::uint32_t(m.size()));
    unsigned char digest[16];
    MD5Final(digest, ctx);
    // The digest must still be right: wiping may only happen after the result is written out.
    QCOMPARE(hexOf(digest), std::string(longMessageDigest));

    // Looks at the context as plain bytes, so every field is covered without naming it, including
    // one added later.
    unsigned char raw[sizeof ctx];
    std::memcpy(raw, &ctx, sizeof ctx);
    for (std::size_t i = 0; i < sizeof ctx; ++i)
        QVERIFY2(raw[i] == 0, qPrintable(QStringLiteral("byte %1 of the context is not 0").arg(i)));
}

QTEST_GUILESS_MAIN(tst_MD5)
#include "tst_MD5.moc"
