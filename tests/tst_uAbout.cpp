// The about window: its texts, its labels, its outer size with the frame, a
// first line that ends inside the window, and a sizing border that moves none
// of the labels.

#include "app/uAbout.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QtTest>

class tst_uAbout : public QObject {
    Q_OBJECT
private slots:
    void window();
    void labels_data();
    void labels();
    void firstLineEndsInside();
    void resizingMovesNoLabel();
};

void tst_uAbout::window()
{
    TfrmAbout about;
    QCOMPARE(about.windowTitle(), QString::fromUtf8("Über ..."));
    const Qt::WindowFlags flags = about.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(about.minimumSize() != about.maximumSize());  // sizeable
    QCOMPARE(about.palette().color(QPalette::Window), QColor(0, 0, 128));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // 338 x 214 is the outer size: the frame takes its room from the inside
    // (a window manager may draw the frame a moment after the window shows)
    QTRY_COMPARE(about.frameGeometry().size(), QSize(338, 214));
    const QMargins frame = about.windowHandle()->frameMargins();  // offscreen: 2 pixels all round
    QCOMPARE(about.size(), QSize(338, 214).shrunkBy(frame));
    QTRY_COMPARE(about.frameGeometry().center(), about.screen()->geometry().center());
}

void tst_uAbout::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");  // an empty size: sized to its text
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("pixelSize");
    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    QTest::newRow("lblAusgabe") << "lblAusgabe"
                                << "Was zum Henker hast du erwartet ? ...^^\nne, also ...:" << QRect(31, 16, 0, 0)
                                << green << 13;
    QTest::newRow("lblAppName") << "lblAppName"
                                << "Lumerix" << QRect(8, 64, 321, 25) << red << 24;
    QTest::newRow("lblAppVers") << "lblAppVers"
                                << "Alpha 0.2.03" << QRect(8, 96, 321, 17) << green << 13;
    QTest::newRow("lblBy") << "lblBy"
                           << "Lumerix-Team\nkontakt@example.org\nwww.example.org" << QRect(7, 128, 322, 57) << red
                           << 13;
}

void tst_uAbout::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(QColor, colour);
    QFETCH(int, pixelSize);
    TfrmAbout about;
    auto* label = about.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->pos(), geometry.topLeft());
    if (geometry.isEmpty()) {
        QCOMPARE(label->size(), label->sizeHint());
    } else {
        QCOMPARE(label->size(), geometry.size());
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(!label->autoFillBackground());
    }
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QVERIFY(label->font().bold());
}

void tst_uAbout::firstLineEndsInside()
{
    // the face standing in for the form font is wider than the one the layout
    // was made for; the first line is narrowed, not cut off at the edge
    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QLabel* label = about.lblAusgabe;
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    QCOMPARE(label->font().pixelSize(), 13);
    QVERIFY(label->font().bold());
    // it ends where the labels below it end, with room to the window's edge
    QVERIFY2(label->geometry().right() < 329, qPrintable(QString::number(label->geometry().right())));
    QVERIFY(label->geometry().right() < about.width() - 8);
}

void tst_uAbout::resizingMovesNoLabel()
{
    TfrmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QMap<QString, QRect> before;
    for (QLabel* label : about.findChildren<QLabel*>())
        before.insert(label->objectName(), label->geometry());
    QCOMPARE(before.size(), 4);
    for (const QSize size : {QSize(600, 400), QSize(120, 80)}) {
        about.resize(size);
        QTRY_COMPARE(about.size(), size);
        for (QLabel* label : about.findChildren<QLabel*>())
            QCOMPARE(label->geometry(), before.value(label->objectName()));
    }
}

QTEST_MAIN(tst_uAbout)
#include "tst_uAbout.moc"
