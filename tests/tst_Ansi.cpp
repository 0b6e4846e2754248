// The Windows-1252 conversion: every byte there and back, the characters of
// the bytes the code page treats specially, and where text stops fitting.

#include "platform/Ansi.h"

#include <QtTest>

#include <string>

using namespace platform;

class tst_Ansi : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips();
    void characterOfByte_data();
    void characterOfByte();
    void firstNonAnsi_data();
    void firstNonAnsi();
};

void tst_Ansi::everyByteRoundTrips()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = FromAnsi(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(FirstNonAnsi(text), qsizetype(-1));
    QVERIFY(ToAnsi(text) == all);  // QCOMPARE would not show the bytes usefully
}

void tst_Ansi::characterOfByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("ASCII") << 0x41 << 0x41;
    QTest::newRow("zero") << 0x00 << 0x00;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("unassigned 0x81 keeps its value") << 0x81 << 0x81;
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
    const std::string bytes(1, char(byte));
    const QString text = FromAnsi(bytes);
    QCOMPARE(text.size(), 1);
    QCOMPARE(int(text.at(0).unicode()), unicode);
    QVERIFY(ToAnsi(text) == bytes);
}

void tst_Ansi::firstNonAnsi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");         // in UTF-16 units, -1: all fit
    QTest::addColumn<QByteArray>("bytes");  // what ToAnsi makes of the text
    QTest::newRow("empty") << QString() << -1 << QByteArray();
    QTest::newRow("German and the euro sign fit") << QString::fromUtf8("Bär 5€") << -1 << QByteArray("B\xE4r 5\x80");
    QTest::newRow("Greek letter in the middle") << QString::fromUtf8("aΩb") << 1 << QByteArray("a?b");
    QTest::newRow("first of two") << QString::fromUtf8("Ωä漢") << 0 << QByteArray("?\xE4?");
    QTest::newRow("surrogate pair: its first unit, one question mark")
        << QString::fromUtf8("ab😀c") << 2 << QByteArray("ab?c");
    QTest::newRow("lone surrogate") << (QStringLiteral("x") + QChar(0xD800)) << 1 << QByteArray("x?");
}

void tst_Ansi::firstNonAnsi()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(QByteArray, bytes);
    QCOMPARE(FirstNonAnsi(text), qsizetype(first));
    QCOMPARE(QByteArray::fromStdString(ToAnsi(text)), bytes);
}

QTEST_APPLESS_MAIN(tst_Ansi)
#include "tst_Ansi.moc"
