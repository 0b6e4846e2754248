#pragma once
// Helpers of the window tests: answering the next modal window, reading a
// window's tab order, typing text in any script, and a single-instance lock
// of the test's own.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// Types text into the line as a learner does: letters on the keyboard, and
// what an input method composes committed to the line as it commits it.
inline void Tippen(QLineEdit* zeile, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(zeile, QString(c));
            continue;
        }
        QInputMethodEvent zusammengesetzt;
        zusammengesetzt.setCommitString(QString(c));
        QApplication::sendEvent(zeile, &zusammengesetzt);
    }
}

// Calls `act` once the next modal window is up and active, so that keys go
// to it. Should that window still be
// open a few seconds later, it is closed, so a failing test cannot hang.
inline void WhenModal(const std::function<void(QWidget*)>& act)
{
    QTimer::singleShot(0, qApp, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QPointer<QWidget> guarded(modal);
        QTimer::singleShot(5000, modal, [guarded] {
            if (guarded && guarded->isVisible())
                guarded->close();
        });
        QVERIFY(QTest::qWaitForWindowActive(modal));
        act(modal);
    });
}

// Runs the dialog modally and calls `act` once it is up and active (or has
// closed by itself). A dialog still open a few seconds later is closed with
// result -1, so a failing test cannot hang.
inline int ExecWith(QDialog& dialog, const std::function<void()>& act)
{
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        QVERIFY(QTest::qWaitFor([&dialog] { return dialog.isActiveWindow() || !dialog.isVisible(); }));
        act();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
    guard.start(5000);
    return dialog.exec();
}

// A key pressed on whatever has the focus.
inline void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// The object names of the window's controls that Tab reaches, in Tab's order.
inline QStringList TabOrder(QWidget* window)
{
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    return names;
}

// Points XDG_RUNTIME_DIR at a fresh folder while it lives, so the
// single-instance lock of a test is its own.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() : saved_(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
    }
    ~PrivateRuntimeFolder()
    {
        if (saved_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};
