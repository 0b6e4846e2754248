// Under a real X server: the main window is cut to its ellipse. The corners
// of its rectangle are outside the shape and show what lies behind the window;
// the inside is painted navy. Where no X display can be opened, the test
// skips with the reason.

#include "app/u_Main.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace {

const QColor Navy(0, 0, 128);

}  // namespace

class tst_MainWindowShape : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ellipse_data();
    void ellipse();

private:
    QImage screen_;  // the screen with the main window on it
    QPoint origin_;  // the window's top-left corner on the screen
    QRegion mask_;
};

void tst_MainWindowShape::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray reason = "needs a real X server (QT_QPA_PLATFORM=xcb); no X display could be opened"
                                  + (display.isEmpty() ? QByteArray(", DISPLAY is not set") : " at DISPLAY=" + display);
        QSKIP(reason.constData());
    }
    // a backdrop that is not navy, so the corners can tell what shows there
    QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint);
    backdrop.setObjectName(QStringLiteral("backdrop"));
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(white);
    backdrop.setAutoFillBackground(true);
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

    TfrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(300);  // let both windows paint
    mask_ = main.mask();
    origin_ = main.mapToGlobal(QPoint(0, 0));
    QCOMPARE(origin_, u_Main::MainWindowPlacement(main.screen()->geometry().size()));
    screen_ = main.screen()->grabWindow(0).toImage();
    QVERIFY(!screen_.isNull());

    // the window takes no clicks outside its shape: the corner belongs to
    // the window behind it
    QCOMPARE(QApplication::widgetAt(origin_ + QPoint(2, 2)), &backdrop);
    QCOMPARE(QApplication::widgetAt(origin_ + QPoint(180, 180)), &main);
}

void tst_MainWindowShape::ellipse_data()
{
    QTest::addColumn<QPoint>("point");  // in window coordinates
    QTest::addColumn<bool>("inside");
    QTest::newRow("top-left corner") << QPoint(2, 2) << false;
    QTest::newRow("top-right corner") << QPoint(239, 2) << false;
    QTest::newRow("bottom-left corner") << QPoint(2, 219) << false;
    QTest::newRow("bottom-right corner") << QPoint(239, 219) << false;
    QTest::newRow("outer rim, top left") << QPoint(0, 0) << false;
    QTest::newRow("lower right, inside") << QPoint(180, 180) << true;
    QTest::newRow("left of the centre") << QPoint(100, 170) << true;
    QTest::newRow("top, near the edge") << QPoint(121, 4) << true;
}

void tst_MainWindowShape::ellipse()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(mask_.contains(point), inside);
    const QPoint onScreen = origin_ + point;
    const QColor painted = screen_.pixelColor(onScreen);
    if (inside)
        QCOMPARE(painted, Navy);
    else
        QCOMPARE(painted, QColor(Qt::white));
}

int main(int argc, char** argv)
{
    // Without a display the xcb platform would abort the program before the
    // first test; offscreen takes over instead, and the test skips.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "xcb")
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    QApplication app(argc, argv);
    tst_MainWindowShape test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_MainWindowShape.moc"
