// The progress window: its operations, which of them let pending events run,
// its fixed tool-window shape, and that it shows above the window whose work
// it shows (on an X display: as the window manager is told).

#include "app/uProgress.h"

#include <QDialog>
#include <QGuiApplication>
#include <QProgressBar>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Counts the events it receives, to see whether an operation let the posted
// events through.
class EventProbe : public QObject {
public:
    int received = 0;
    bool event(QEvent* event) override
    {
        // Other event types go on to QObject uncounted, so only the kind posted by delivers can
        // change the number.
        if (event->type() == QEvent::User) {
            ++received;
            return true;
        }
        return QObject::event(event);
    }
    // posts one event and reports whether `operation` delivered it
    template <typename Operation>
    bool delivers(Operation operation)
    {
        // The result is the difference to this value, not the total. If an operation delivers
        // nothing, received stays at 0 and the result is false; the clearing below then raises it
        // to 1, and the next call starts from 1.
        const int before = received;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        operation();
        const bool delivered = received > before;
        QCoreApplication::sendPostedEvents(this, QEvent::User);  // leave nothing behind
        return delivered;
    }
};

// The X window that the window manager is told `window` is transient for
// (WM_TRANSIENT_FOR); 0 when it is told of none.
xcb_window_t TransientForOnX(const QWindow* window)
{
    // The interface is null on other platforms, so callers must first make sure that the platform
    // is "xcb".
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    // Reads without deleting the property and asks for one 32-bit unit, enough for one window id.
    // A property of another type than WINDOW comes back with an empty value.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()),
                                                              XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    // The reply is allocated with malloc and belongs to the caller; the deleter frees it on both
    // ways out.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // An X error gives no reply, and an unset property a length of 0; both end as 0, which is no
    // window's id.
    if (!reply || xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t))
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

class tst_uProgress : public QObject {
    Q_OBJECT
private slots:
    void windowShape();
    void installsItselfWhileItLives();
    void setMaximum_data();
    void setMaximum();
    void setMaximumBelowPositionKeepsBarInRange();
    void advanceStopsAtMaximum();
    void eventProcessing_data();
    void eventProcessing();
    void restartWhileHidden();
    void showsAboveTheWindowOfTheWork();
};

void tst_uProgress::windowShape()
{
    TForm1 form;
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    // This hint switches off the default decorations, so the title has to be asked for explicitly,
    // while the close button and the system menu stay away.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.size(), QSize(465, 33));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.pos(), QPoint(531, 123));
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));

    // The bar leaves a margin of 8 on every side: 8 + 449 + 8 = 465 across and 8 + 17 + 8 = 33
    // down, the size of the window.
    QCOMPARE(form.ProgressBar1->geometry(), QRect(8, 8, 449, 17));
    QVERIFY(!form.ProgressBar1->isTextVisible());
    QCOMPARE(form.ProgressBar1->minimum(), 0);
    QCOMPARE(form.ProgressBar1->maximum(), 100);
    QCOMPARE(form.ProgressBar1->value(), 0);

    form.SetTitle(QStringLiteral("Lese Vokabeln ..."));
    QCOMPARE(form.windowTitle(), QStringLiteral("Lese Vokabeln ..."));
    form.SetShown(true);
    QVERIFY(form.isVisible());
    // Checked a second time because showing a window could place it anew.
    QCOMPARE(form.pos(), QPoint(531, 123));
    QVERIFY(!form.isModal());
    form.SetShown(false);
    QVERIFY(!form.isVisible());
}

void tst_uProgress::installsItselfWhileItLives()
{
    // On the heap, so that the test can end its life before the last check.
    auto* form = new TForm1;
    // The cast comes first because the base part of an object may lie at another address than the
    // object itself.
    QCOMPARE(&platform::progress(), static_cast<platform::Progress*>(form));
    platform::progress().SetMaximum(7);
    QCOMPARE(form->ProgressBar1->maximum(), 7);
    delete form;
    // After the deletion progress() must still refer to a living object, since dynamic_cast looks
    // at its type; which object that is stays open here, as long as it is no TForm1.
    QVERIFY(dynamic_cast<TForm1*>(&platform::progress()) == nullptr);
}

void tst_uProgress::setMaximum_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("maximumAfter");
    // A refused value leaves the maximum at the 100 the bar starts with.
    QTest::newRow("zero") << 0 << false << 100;
    QTest::newRow("negative") << -5 << false << 100;
    QTest::newRow("one") << 1 << true << 1;
    QTest::newRow("three") << 3 << true << 3;
    QTest::newRow("large") << 1000000 << true << 1000000;
}

void tst_uProgress::setMaximum()
{
    QFETCH(int, value);
    QFETCH(bool, accepted);
    QFETCH(int, maximumAfter);
    TForm1 form;
    // One step puts the bar at 1, so a SetMaximum that reset the position would be noticed. The
    // smallest accepted maximum is 1 as well, so no row forces the position down.
    form.Advance();
    QCOMPARE(form.SetMaximum(value), accepted);
    QCOMPARE(form.ProgressBar1->maximum(), maximumAfter);
    QCOMPARE(form.ProgressBar1->value(), 1);  // the position stays
}

void tst_uProgress::setMaximumBelowPositionKeepsBarInRange()
{
    TForm1 form;
    // Five steps stand at 5 of 100. The new maximum of 3 pulls the position back to 3, and a
    // further step finds the bar full and leaves it there.
    for (int i = 0; i < 5; ++i)
        form.Advance();
    QVERIFY(form.SetMaximum(3));
    QCOMPARE(form.ProgressBar1->value(), 3);
    form.Advance();
    QCOMPARE(form.ProgressBar1->value(), 3);
}

void tst_uProgress::advanceStopsAtMaximum()
{
    TForm1 form;
    EventProbe probe;
    form.Restart();
    QVERIFY(form.SetMaximum(3));
    for (int step = 1; step <= 3; ++step) {
        QVERIFY(probe.delivers([&] { form.Advance(); }));
        QCOMPARE(form.ProgressBar1->value(), step);
    }
    // Read once the bar is full. The fourth Advance must neither move it nor let events run, which
    // is checked twice: by the probe's event and by this unchanged count.
    const int passes = form.EventPasses();
    QVERIFY(!probe.delivers([&] { form.Advance(); }));
    QCOMPARE(form.ProgressBar1->value(), 3);
    QCOMPARE(form.EventPasses(), passes);
}

void tst_uProgress::eventProcessing_data()
{
    // The number picks the case in the switch of eventProcessing, so both must be changed
    // together. A number without a case would do nothing, and a row expecting false would pass
    // without testing anything.
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("processes");
    QTest::newRow("SetMaximum") << 0 << false;
    QTest::newRow("SetTitle") << 1 << false;
    QTest::newRow("Restart") << 2 << true;
    QTest::newRow("SetShown(true)") << 3 << true;
    // The window was never shown in this row, so hiding lets events run even when there is nothing
    // to hide.
    QTest::newRow("SetShown(false)") << 4 << true;
    QTest::newRow("Advance below the maximum") << 5 << true;
}

void tst_uProgress::eventProcessing()
{
    QFETCH(int, operation);
    QFETCH(bool, processes);
    // A new form for each row stands at 0 of 100, which is why a single Advance there is below the
    // maximum.
    TForm1 form;
    EventProbe probe;
    const bool delivered = probe.delivers([&] {
        switch (operation) {
        case 0:
            form.SetMaximum(10);
            break;
        case 1:
            form.SetTitle(QStringLiteral("Speichere ..."));
            break;
        case 2:
            form.Restart();
            break;
        case 3:
            form.SetShown(true);
            break;
        case 4:
            form.SetShown(false);
            break;
        case 5:
            form.Advance();
            break;
        }
    });
    QCOMPARE(delivered, processes);
}

void tst_uProgress::restartWhileHidden()
{
    TForm1 form;
    form.SetMaximum(3);
    form.SetShown(true);
    for (int i = 0; i < 3; ++i)
        form.Advance();
    // Hidden with the bar full at 3 of 3, so that Restart has a position to clear and a window it
    // could wrongly bring back.
    form.SetShown(false);
    form.Restart();
    QCOMPARE(form.ProgressBar1->value(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.ProgressBar1->maximum(), 3);  // the maximum lasts until set again
}

// Each use puts the window above the modal window on top, the one whose work
// it shows (the trainer during its backup, the editor while it saves), and
// the window system hears of it: a window manager keeps a transient window
// above its parent.
void tst_uProgress::showsAboveTheWindowOfTheWork()
{
    // One form serves both rounds: the second shows that the parent is chosen anew at each showing
    // and not kept from the first, whose dialog is gone by then.
    TForm1 form;
    for (const char* name : {"trainer", "editor"}) {
        QDialog starter;
        starter.setWindowTitle(QString::fromLatin1(name));
        starter.setModal(true);
        starter.show();
        // The dialog has to be on screen before the form is shown, since the form goes above the
        // modal window on top at that moment.
        QVERIFY(QTest::qWaitForWindowExposed(&starter));
        form.SetShown(true);
        // A widget has no window handle until its native window exists; checking here keeps the
        // next line from using null.
        QVERIFY(form.windowHandle());
        QCOMPARE(form.windowHandle()->transientParent(), starter.windowHandle());
        // Elsewhere Qt's own transient parent is all that can be checked; under X the property is
        // read back from the server as well.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(TransientForOnX(form.windowHandle()), static_cast<xcb_window_t>(starter.winId()));
        }
        // Hidden while its parent still lives, because starter is destroyed at the end of the
        // round.
        form.SetShown(false);
    }
}

QTEST_MAIN(tst_uProgress)
#include "tst_uProgress.moc"
