// The order the program sorts in and the locale it formats in, under the
// locale settings a user may have: none (C or POSIX) gives German, a real
// locale is kept. Each case runs this program once more with that
// environment, since the order is fixed for a run at its first use.

#include "platform/Collation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kOrderArgument = "--print-order";

// In the run started by the test: the words sorted as the program sorts,
// then the name of the default locale after start-up, one line.
int printOrder()
{
    QStringList words{QStringLiteral("Birne"),  QString::fromUtf8("Äpfel"), QStringLiteral("apfel"),
                      QString::fromUtf8("Bär"), QString::fromUtf8("äpfel"), QStringLiteral("Apfel")};
    platform::UseProgramLocale();
    std::stable_sort(words.begin(), words.end(), platform::LessIgnoringCase);
    std::printf("%s | %s\n", qPrintable(words.join(QLatin1Char(' '))), qPrintable(QLocale().name()));
    return 0;
}

}  // namespace

class tst_Collation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void compare_data();
    void compare();
    void orderAndLocale_data();
    void orderAndLocale();
};

void tst_Collation::initTestCase()
{
    // the collator of this run takes the locale in force at its first use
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
    // every script: case does not count, the letters keep their order
    QTest::newRow("Cyrillic, case") << QString::fromUtf8("СОБАКА") << QString::fromUtf8("собака") << 0;
    QTest::newRow("Cyrillic order") << QString::fromUtf8("ёж") << QString::fromUtf8("Жук") << -1;
    QTest::newRow("Greek capital and small sigma") << QString::fromUtf8("ΣΟΦΟΣ") << QString::fromUtf8("σοφοσ") << 0;
    QTest::newRow("Greek final sigma") << QString::fromUtf8("σοφος") << QString::fromUtf8("σοφοσ") << 0;
    QTest::newRow("Latin before Greek before Cyrillic") << QStringLiteral("z") << QString::fromUtf8("α") << -1;
    QTest::newRow("Greek before Cyrillic") << QString::fromUtf8("ω") << QString::fromUtf8("а") << -1;
    QTest::newRow("Polish, case") << QString::fromUtf8("ŹDŹBŁO") << QString::fromUtf8("źdźbło") << 0;
}

void tst_Collation::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const auto signOf = [](int value) { return (value > 0) - (value < 0); };
    QCOMPARE(signOf(platform::CompareIgnoringCase(a, b)), sign);
    QCOMPARE(signOf(platform::CompareIgnoringCase(b, a)), -sign);
    // views into a longer text compare as the texts themselves
    const QString joined = QStringLiteral("<") + a + QStringLiteral("|") + b + QStringLiteral(">");
    QCOMPARE(signOf(platform::CompareIgnoringCase(QStringView(joined).mid(1, a.size()),
                                                  QStringView(joined).mid(2 + a.size(), b.size()))),
             sign);
}

void tst_Collation::orderAndLocale_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");
    // words equal but for case keep their order: the sort is stable
    const QString german = QString::fromUtf8("apfel Apfel Äpfel äpfel Bär Birne | de_DE");
    QTest::newRow("nothing set") << QStringList{} << german;
    QTest::newRow("LANG=C") << QStringList{QStringLiteral("LANG=C")} << german;
    QTest::newRow("LANG=C.UTF-8") << QStringList{QStringLiteral("LANG=C.UTF-8")} << german;
    QTest::newRow("LC_ALL=POSIX") << QStringList{QStringLiteral("LC_ALL=POSIX")} << german;
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{QStringLiteral("LANG=de_DE.UTF-8")} << german;
    // Swedish puts ä after z: the user's own order, not German
    QTest::newRow("LANG=sv_SE.UTF-8") << QStringList{QStringLiteral("LANG=sv_SE.UTF-8")}
                                      << QString::fromUtf8("apfel Apfel Birne Bär Äpfel äpfel | sv_SE");
    QTest::newRow("LC_ALL=sv_SE.UTF-8 over LANG=C")
        << QStringList{QStringLiteral("LANG=C"), QStringLiteral("LC_ALL=sv_SE.UTF-8")}
        << QString::fromUtf8("apfel Apfel Birne Bär Äpfel äpfel | sv_SE");
}

void tst_Collation::orderAndLocale()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
            env.remove(name);
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOrderArgument)});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()).trimmed(), expected);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], kOrderArgument) == 0)
        return printOrder();
    tst_Collation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Collation.moc"
