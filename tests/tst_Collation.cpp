// The order the program sorts text in, under a German locale: case does not
// count, an umlaut sorts beside its base letter.

#include "platform/Collation.h"

#include <QtTest>

#include <algorithm>

using namespace platform;

class tst_Collation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void compare_data();
    void compare();
    void germanOrder();
};

void tst_Collation::initTestCase()
{
    // the collator takes the locale in force at its first use
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
}

void tst_Collation::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("case does not count") << QStringLiteral("apfel") << QStringLiteral("Apfel") << 0;
    QTest::newRow("nor with an umlaut") << QString::fromUtf8("Äpfel") << QString::fromUtf8("äpfel") << 0;
    QTest::newRow("the plain letter first") << QStringLiteral("Apfel") << QString::fromUtf8("äpfel") << -1;
    QTest::newRow("umlaut beside its letter, not after z") << QString::fromUtf8("Bär") << QStringLiteral("Birne") << -1;
    QTest::newRow("z after the umlaut") << QStringLiteral("Zebra") << QString::fromUtf8("Äpfel") << 1;
    QTest::newRow("a prefix first") << QStringLiteral("Haus") << QStringLiteral("haustür") << -1;
}

void tst_Collation::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const auto signOf = [](int value) { return (value > 0) - (value < 0); };
    QCOMPARE(signOf(CompareIgnoringCase(a, b)), sign);
    QCOMPARE(signOf(CompareIgnoringCase(b, a)), -sign);
    // views into a longer text compare as the texts themselves
    const QString joined = QStringLiteral("<") + a + QStringLiteral("|") + b + QStringLiteral(">");
    QCOMPARE(signOf(CompareIgnoringCase(QStringView(joined).mid(1, a.size()),
                                        QStringView(joined).mid(2 + a.size(), b.size()))),
             sign);
}

void tst_Collation::germanOrder()
{
    QStringList words = QString::fromUtf8("Birne äpfel Bär Apfel Äpfel apfel").split(QLatin1Char(' '));
    std::stable_sort(words.begin(), words.end(), LessIgnoringCase);
    // words equal but for case keep the order they came in
    QCOMPARE(words.join(QLatin1String(", ")), QString::fromUtf8("Apfel, apfel, äpfel, Äpfel, Bär, Birne"));
}

QTEST_APPLESS_MAIN(tst_Collation)
#include "tst_Collation.moc"
