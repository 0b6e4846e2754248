// The program driven with the unexpected, across its windows: a named pipe or
// a device chosen in the open dialogs, listed files that vanished or became
// folders before the training, saves that may not or cannot be written,
// windows closed while the progress window runs (and, on a real X display,
// keys and the window manager's close held back until the work is done), a
// second start while a save is under way, and a list of 200,000 entries
// through the list, the trainer, the editor and back. Nothing blocks, crashes
// or loses a file, and every failure is told in German.

#include "app/uProgress.h"
#include "app/u_Main.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/FileIO.h"
#include "platform/Random.h"
#include "platform/widgets/QtFileDialogs.h"
#include "storage/uDialogs.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/WindowTesting.h"
#include "training/widgets/u_List.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <xcb/xcb.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace platform;
using namespace u_Train_a0_1_VnS;

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList Boxes(const ScriptedMessageBoxes& boxes)
{
    QStringList lines;
    for (const MessageRequest& box : boxes.shown)
        lines << describe(box);
    return lines;
}

QString ErrorBox(const char* caption, const QString& text)
{
    return describe(QString::fromUtf8(caption), text, MsgIcon::Error);
}

QString Missing(const char* unit, const QString& path)
{
    return ErrorBox(unit, QString::fromUtf8("Die zu ladene Datei (") + path + QString::fromUtf8(") existiert nich."));
}

const char* const kFa02List = "Fehler (@u_Fa0_2, LoadElementListFromFile) !";
const char* const kFa01List = "Fehler (@u_Fa0_1, LoadElementListFromFile) !";
const QString kNotRead = ErrorBox("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."));
const QString kNotSaved = ErrorBox("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."));
const QString kSaved =
    describe(QStringLiteral("Hinweis."), QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert."),
             MsgIcon::Information);
const QString kLoaded = describe(QStringLiteral("Hinweis."),
                                 QString::fromUtf8("Die Vokabeln wurden erfolgreich geladen."), MsgIcon::Information);

const TStrArray2D kTiere{{"Hund", "dog"}, {"Katze", "cat", "puss"}};
const TStrArray2D kHaus{{"Haus", "house"}, {"Baum", "tree"}};

TStrArray2D ReadBack(const QString& path)
{
    TStrArray2D table;
    if (!u_Fa0_2::LoadFromFile(nameOf(path), table))
        table = {{"<unreadable>"}};
    return table;
}

// The long-lived windows as the start-up makes them (main window, list,
// progress window), without the lock and the event loop of a real start.
class Program {
public:
    Program()
    {
        frmMain = &main;
        frmList = &list;
        Form1 = &progress;
    }
    TfrmMain main;
    TfrmList list;
    TForm1 progress;  // the progress display in use while it lives
};

// Qt's own file dialogs in place of the silent default, for this scope.
class QtDialogs {
public:
    QtDialogs() { SetFileDialogs(&dialogs_); }
    ~QtDialogs() { SetFileDialogs(nullptr); }

private:
    QtFileDialogs dialogs_;
};

// Calls act on the first modal window of type T that comes up. Whatever is
// modal after ten seconds without one is closed, so a failing test ends.
template <typename T>
void WhenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window && window->isVisible()) {
            timer->deleteLater();
            timer->stop();
            act(window);
        } else if (clock->elapsed() > 10000) {
            timer->deleteLater();
            timer->stop();
            qWarning("no %s came up", T::staticMetaObject.className());
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start(20);
}

// Lines typed into the editor, each ended with Enter.
void TypeLines(TfrmEdit_A0_1* editor, const QStringList& lines)
{
    for (const QString& line : lines) {
        QTest::keyClicks(editor->rtxtLum, line);
        QTest::keyClick(editor->rtxtLum, Qt::Key_Return);
    }
}

// In Qt's file dialog: the name typed into its name field, then Enter.
void TypeFileName(QFileDialog* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Ends a modal loop that is still running after the time given (a window
// that was hidden while its loop ran is shown for it first), and notes that
// it had to.
class Watchdog {
public:
    explicit Watchdog(int ms)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired = true;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->testAttribute(Qt::WA_ShowModal)) {
                    dialog->show();
                    dialog->done(QDialog::Rejected);
                }
            }
        });
        timer_.start(ms);
    }
    bool fired = false;

private:
    QTimer timer_;
};

// The program's progress window, with something happening in the middle of
// the work: at the given step, `during` runs before the window's own pass
// over the pending events.
class ProgressWithEvent final : public Progress {
public:
    ProgressWithEvent(int step, std::function<void()> during) : step_(step), during_(std::move(during))
    {
        SetProgress(this);
    }
    ~ProgressWithEvent() override { SetProgress(Form1); }
    bool SetMaximum(int value) override { return Form1->SetMaximum(value); }
    void Advance() override
    {
        if (++steps == step_)
            during_();
        Form1->Advance();
        if (steps > step_)
            after(steps);
    }
    void Restart() override { Form1->Restart(); }
    void SetShown(bool value) override { Form1->SetShown(value); }
    void SetTitle(const QString& text) override { Form1->SetTitle(text); }

    int steps = 0;
    std::function<void(int)> after = [](int) {};

private:
    int step_;
    std::function<void()> during_;
};

// A close of the trainer or the editor, as its close box gives it: it arrives
// in the event pass of the progress step.
void CloseWindowAtWorkSoon()
{
    QPointer<QWidget> window = frmTrain_a0_1_VnS ? static_cast<QWidget*>(frmTrain_a0_1_VnS) : frmEdit_A0_1;
    QVERIFY(window);
    QTimer::singleShot(0, window, [window] {
        if (window)
            window->close();
    });
}

// --- a real X display ---------------------------------------------------------

bool OnX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Waits until the X server has handled everything this program sent, and a
// little longer, so events it sent back are in the program's queue.
void SyncWithServer(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QTest::qSleep(200);
}

// What the window manager sends when the close box of window is clicked.
void SendWindowManagerClose(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t* connection = x11->connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    SyncWithServer(connection);
}

// Keys typed into window through the X server, by xdotool.
void TypeOnX(QWidget* window, const QStringList& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--window"), QString::number(window->winId())}
                      + keys);
    QVERIFY2(xdotool.waitForFinished(10000) && xdotool.exitCode() == 0, "xdotool did not type");
    SyncWithServer(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
}

// The id of the visible window with exactly this title, once it is up.
QString WindowTitled(const QString& title)
{
    for (int i = 0; i < 100; ++i) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
        search.waitForFinished(5000);
        const QString id = QString::fromLatin1(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
        if (!id.isEmpty())
            return id;
        QTest::qSleep(100);
    }
    return {};
}

}  // namespace

class tst_Robustness : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pipeOrDeviceChosenInTheOpenDialogs_data();
    void pipeOrDeviceChosenInTheOpenDialogs();
    void listedFilesGoneOrUnreadableBeforeTraining();
    void saveThatCannotBeWritten_data();
    void saveThatCannotBeWritten();
    void saveDialogRefusesFolderWithoutWriteAccess();
    void closedWhileTheProgressWindowRuns_data();
    void closedWhileTheProgressWindowRuns();
    void inputOnXWaitsUntilThePoolIsBuilt();
    void secondStartRefusedWhileASaveIsUnderWay();
    void programOutlivesAFileSizeLimit();
    void twoHundredThousandEntriesThereAndBack();

private:
    QTemporaryDir dir_;
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
};

void tst_Robustness::init()
{
    SeedRandom(11);
    Pool.clear();
    CurrentIndex = -1;
    TotalCount = 0;
}

void tst_Robustness::cleanup()
{
    for (const QString& entry : entriesOf(dir_.path()))
        QFileInfo(dir_.filePath(entry)).isDir() ? void(QDir(dir_.filePath(entry)).removeRecursively())
                                                : void(QFile::remove(dir_.filePath(entry)));
}

void tst_Robustness::pipeOrDeviceChosenInTheOpenDialogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe .lum") << "rohr.lum";
    QTest::newRow("named pipe .ini") << "rohr.ini";
    QTest::newRow("device") << "/dev/zero";
}

// Chosen in Qt's file dialog, as a user picks it: the editor's "Öffnen" says
// in German that it read nothing and keeps its text; the list takes the name
// (names are not checked there), and the training says so in turn.
void tst_Robustness::pipeOrDeviceChosenInTheOpenDialogs()
{
    QFETCH(QString, kind);
    QString chosen = kind;
    if (!kind.startsWith(QLatin1Char('/'))) {
        chosen = dir_.filePath(kind);
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
    }
    const QString lum = path("tiere.lum");
    QVERIFY(u_Fa0_2::Save2File(nameOf(lum), kTiere));
    const QString readerBox = Missing(kind.endsWith(QLatin1String(".ini")) ? kFa01List : kFa02List, chosen);

    Program program;
    ScriptedMessageBoxes boxes;
    const QtDialogs qtDialogs;

    TfrmEdit_A0_1 editor;
    editor.show();
    editor.rtxtLum->setPlainText(QStringLiteral("Maus\n mouse"));
    editor.rtxtLum->document()->setModified(false);
    WhenModal<QFileDialog>([chosen](QFileDialog* d) { TypeFileName(d, chosen); });
    editor.ffnen2->trigger();
    QCOMPARE(Boxes(boxes), (QStringList{readerBox, kNotRead}));
    QCOMPARE(editor.rtxtLum->toPlainText(), QStringLiteral("Maus\n mouse"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1"));
    editor.close();

    // on the list beside a good file: the training reports it and goes on
    boxes.shown.clear();
    for (const QString& name : {chosen, lum}) {
        WhenModal<QFileDialog>([name](QFileDialog* d) { TypeFileName(d, name); });
        program.list.cmdAdd->click();
    }
    QCOMPARE(program.list.ListBox->count(), 2);
    TfrmTrain_a0_1_VnS trainer;
    frmTrain_a0_1_VnS = &trainer;
    trainer.show();
    QTRY_VERIFY(!trainer.lblStatus->text().isEmpty());
    QCOMPARE(Boxes(boxes), QStringList{readerBox});
    QCOMPARE(trainer.lblStatus->text(), QStringLiteral("2 / 2 verbleiben"));
    QVERIFY(trainer.cmdNext->isEnabled());
}

// Files put on the list, then deleted, replaced by a folder, made a pipe, or a
// device from the start: each reader says what went wrong, the one good file
// trains, and the progress window never waits on any of them.
void tst_Robustness::listedFilesGoneOrUnreadableBeforeTraining()
{
    Program program;
    ScriptedMessageBoxes boxes;
    for (const char* name : {"a.lum", "b.lum", "c.lum"})
        QVERIFY(u_Fa0_2::Save2File(nameOf(path(name)), kTiere));
    QVERIFY(u_Fa0_1::Save2File(nameOf(path("d.ini")), kHaus));
    for (const char* name : {"a.lum", "b.lum", "c.lum", "d.ini"})
        program.list.AddEntry(nameOf(path(name)));
    program.list.AddEntry("/dev/zero");
    // after they were put on the list
    QVERIFY(QFile::remove(path("b.lum")));
    QVERIFY(QFile::remove(path("c.lum")) && QDir(dir_.path()).mkdir("c.lum"));
    QVERIFY(QFile::remove(path("d.ini")));
    QCOMPARE(::mkfifo(QFile::encodeName(path("d.ini")).constData(), 0600), 0);

    TfrmTrain_a0_1_VnS trainer;
    frmTrain_a0_1_VnS = &trainer;
    trainer.show();
    QTRY_VERIFY(!trainer.lblStatus->text().isEmpty());
    QStringList expected{Missing(kFa02List, QStringLiteral("/dev/zero")), Missing(kFa02List, path("b.lum")),
                         Missing(kFa02List, path("c.lum")), Missing(kFa01List, path("d.ini"))};
    QStringList shown = Boxes(boxes);  // in the order of the list
    expected.sort();
    shown.sort();
    QCOMPARE(shown, expected);
    QCOMPARE(trainer.lblStatus->text(), QStringLiteral("2 / 2 verbleiben"));
    QCOMPARE(TotalCount, 2);
    QVERIFY(trainer.cmdNext->isEnabled());
    QVERIFY(!Form1->isVisible());
}

void tst_Robustness::saveThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("folder without write access")
        << "read-only folder"
        << QStringList{describe(QStringLiteral("Speichern unter"),
                                path("nur/kurs.lum")
                                    + QString::fromUtf8("\nDie Datei ist schreibgeschützt oder der "
                                                        "Ordner darf nicht beschrieben werden. Die "
                                                        "Vokabeln wurden nicht gespeichert."),
                                MsgIcon::Warning)};
    QTest::newRow("disk full midway") << "write fault" << QStringList{kNotSaved};
    QTest::newRow("a named pipe as the target")
        << "pipe"
        << QStringList{ErrorBox("Fehler (@u_Fa0_2, Save2File) !",
                                QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden.")),
                       kNotSaved};
}

// A save from the editor that cannot be written: German boxes, the old file
// (or pipe) as it was, no temporary file left, and the text still counts as
// unsaved, so closing the editor asks before it is lost.
void tst_Robustness::saveThatCannotBeWritten()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    QVERIFY(QDir(dir_.path()).mkdir("nur"));
    const QString target = path("nur/kurs.lum");
    if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old bytes") == 9);
    }
    if (kind == "read-only folder")
        QCOMPARE(::chmod(QFile::encodeName(path("nur")).constData(), 0500), 0);
    const FullDisk disk(kind == "write fault" ? 4 : -1);

    Program program;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    dialogs.answers << QStringList{target};
    TfrmEdit_A0_1 editor;
    editor.show();
    TypeLines(&editor, {"Haus", " house"});
    editor.ffnen1->trigger();
    ::chmod(QFile::encodeName(path("nur")).constData(), 0700);

    QCOMPARE(Boxes(boxes), expected);
    QCOMPARE(entriesOf(path("nur")), QStringList{"kurs.lum"});
    struct stat status { };
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
    if (kind == "pipe")
        QVERIFY(S_ISFIFO(status.st_mode));
    else
        QCOMPARE(contentOf(target), QByteArray("old bytes"));
    QVERIFY(!Form1->isVisible());
    boxes.shown.clear();
    editor.close();
    QCOMPARE(boxes.shown.size(), 1);  // "Der Text wurde geändert und noch nicht gespeichert. ..."
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Achtung!"));
}

// Qt's save dialog itself refuses a name in a folder the user may not write
// (decided from the permission bits: the tests run as root), says so in
// German and stays open; cancelled then, the editor writes nothing.
void tst_Robustness::saveDialogRefusesFolderWithoutWriteAccess()
{
    QVERIFY(QDir(dir_.path()).mkdir("nur"));
    QCOMPARE(::chmod(QFile::encodeName(path("nur")).constData(), 0500), 0);
    Program program;
    ScriptedMessageBoxes boxes;
    const QtDialogs qtDialogs;
    TfrmEdit_A0_1 editor;
    editor.show();
    TypeLines(&editor, {"Haus", " house"});

    QString refusal;
    bool stayed = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        WhenModal<QMessageBox>([&, dialog](QMessageBox* box) {
            refusal = box->text();
            box->button(QMessageBox::Ok)->click();
            WhenModal<QFileDialog>([&, dialog](QFileDialog* same) {
                stayed = same == dialog;
                same->reject();
            });
        });
        TypeFileName(dialog, path("nur/kurs"));
    });
    editor.ffnen1->trigger();
    ::chmod(QFile::encodeName(path("nur")).constData(), 0700);

    QCOMPARE(refusal, path("nur/kurs")
                          + QString::fromUtf8("\nDie Datei ist schreibgeschützt oder der Ordner darf "
                                              "nicht beschrieben werden. Bitte wählen Sie einen "
                                              "anderen Namen."));
    QVERIFY(stayed);
    QCOMPARE(entriesOf(path("nur")), QStringList());
    QCOMPARE(Boxes(boxes), QStringList());  // a cancelled save says nothing
    QVERIFY(editor.rtxtLum->document()->isModified());
}

void tst_Robustness::closedWhileTheProgressWindowRuns_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<int>("step");  // of the progress window, at which the close comes
    QTest::newRow("training set built") << "build" << 2;
    QTest::newRow("file opened in the editor") << "open" << 1;
    QTest::newRow("editor's text saved") << "save" << 1;
    QTest::newRow("session backup saved") << "backup" << 1;
}

// A window closed (as its close box does it) while the progress window lets
// events through: nothing hangs or crashes, the pool is trained only once it
// is complete, and every file is whole. The trainer closes once its pool is
// built, or at once while a backup is written; the editor stays until its
// file is read or written, and asks nothing about it.
void tst_Robustness::closedWhileTheProgressWindowRuns()
{
    QFETCH(QString, work);
    QFETCH(int, step);
    Program program;
    program.main.show();
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    for (const char* name : {"a.lum", "b.lum"}) {
        QVERIFY(u_Fa0_2::Save2File(nameOf(path(name)), name[0] == 'a' ? kTiere : kHaus));
        program.list.AddEntry(nameOf(path(name)));
    }
    const QString target = path("neu.lum");
    std::unique_ptr<ProgressWithEvent> closing;
    const auto closeAtStep = [&] { closing = std::make_unique<ProgressWithEvent>(step, CloseWindowAtWorkSoon); };
    QStringList seen;  // what the open window showed at the end of its work
    TStrArray2D poolSaved;

    Watchdog watchdog(15000);
    if (work == "build" || work == "backup") {
        if (work == "build")
            closeAtStep();
        else
            WhenModal<TfrmTrain_a0_1_VnS>([&](TfrmTrain_a0_1_VnS* trainer) {
                QTRY_VERIFY(trainer->cmdNext->isEnabled());
                QTest::keyClick(trainer->cmdNext, Qt::Key_N);
                poolSaved = Pool;
                dialogs.answers << QStringList{target};
                closeAtStep();
                trainer->mnuBackupSession->trigger();
                seen << QString::number(trainer->isVisible());
            });
        program.main.ShowModalChild(frmTrain_a0_1_VnS = new TfrmTrain_a0_1_VnS);
        QVERIFY(!watchdog.fired);
        QCOMPARE(TotalCount, 4);  // the training began on the whole pool
        if (work == "build") {
            QCOMPARE(Pool.size(), std::size_t(4));
            QVERIFY(CurrentIndex >= 0 && CurrentIndex < 4);
            QCOMPARE(Boxes(boxes), QStringList());
        } else {
            QCOMPARE(seen, QStringList{"0"});  // closed, once the backup was written
            QCOMPARE(ReadBack(target), poolSaved);
            QCOMPARE(Boxes(boxes), QStringList{kSaved});
        }
    } else {
        if (work == "open")
            dialogs.answers << QStringList{path("a.lum")};
        else
            dialogs.answers << QStringList{target};
        WhenModal<TfrmEdit_A0_1>([&](TfrmEdit_A0_1* editor) {
            if (work == "save")
                TypeLines(editor, {"Haus", " house", "Baum", " tree"});
            closeAtStep();
            (work == "open" ? editor->ffnen2 : editor->ffnen1)->trigger();
            seen << QString::number(editor->isVisible()) << editor->rtxtLum->toPlainText()
                 << QString::number(editor->rtxtLum->document()->isModified());
            editor->close();
        });
        program.main.ShowModalChild(frmEdit_A0_1 = new TfrmEdit_A0_1);
        QVERIFY(!watchdog.fired);
        if (work == "open") {
            QCOMPARE(seen, (QStringList{"1", "Hund\n dog\nKatze\n cat\n puss", "0"}));
            QCOMPARE(Boxes(boxes), QStringList{kLoaded});
        } else {
            QCOMPARE(seen, (QStringList{"1", "Haus\n house\nBaum\n tree\n", "0"}));
            QCOMPARE(ReadBack(target), kHaus);
            QCOMPARE(Boxes(boxes), QStringList{kSaved});  // no question about losing the text
        }
    }
    QVERIFY(closing && closing->steps >= step);
    QVERIFY(program.main.isVisible());
    QVERIFY(!Form1->isVisible());
}

// On a real X display, keys and the window manager's close sent to the
// trainer while its files are read wait in the queue (the progress window's
// passes leave user input there, and Qt counts the close among it): the pool
// is built whole, then the two keys drop two cards of it and the close ends
// the window.
void tst_Robustness::inputOnXWaitsUntilThePoolIsBuilt()
{
    if (!OnX())
        QSKIP("needs a real X display (the test command runs it under Xvfb)");
    Program program;
    program.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.main));
    ScriptedMessageBoxes boxes;
    for (const char* name : {"a.lum", "b.lum"}) {
        QVERIFY(u_Fa0_2::Save2File(nameOf(path(name)), name[0] == 'a' ? kTiere : kHaus));
        program.list.AddEntry(nameOf(path(name)));
    }
    QStringList duringTheBuild;
    ProgressWithEvent input(1, [] {
        QWidget* trainer = frmTrain_a0_1_VnS;
        QVERIFY(trainer && trainer->isVisible());
        TypeOnX(trainer, {QStringLiteral("n"), QStringLiteral("n")});
        SendWindowManagerClose(trainer);
    });
    input.after = [&](int) {
        duringTheBuild << QStringLiteral("%1 %2 %3")
                              .arg(Pool.size())
                              .arg(CurrentIndex)
                              .arg(frmTrain_a0_1_VnS && frmTrain_a0_1_VnS->isVisible());
    };
    Watchdog watchdog(15000);
    program.main.ShowModalChild(frmTrain_a0_1_VnS = new TfrmTrain_a0_1_VnS);
    QVERIFY(!watchdog.fired);
    QCOMPARE(duringTheBuild, QStringList(5, QStringLiteral("0 -1 1")));  // steps 2 to 6: nothing acted
    QCOMPARE(TotalCount, 4);
    QCOMPARE(Pool.size(), std::size_t(2));  // the two keys, after the build
    QVERIFY(!frmTrain_a0_1_VnS);            // then the close
    QVERIFY(program.main.isVisible());
}

// The real program started a second time while the first one (this test, run
// as the program runs) writes a file: the second start is refused with its
// box and ends; the save finishes whole.
void tst_Robustness::secondStartRefusedWhileASaveIsUnderWay()
{
    if (!OnX())
        QSKIP("needs a real X display (the test command runs it under Xvfb)");
    const PrivateRuntimeFolder runtime;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString target = path("sitzung.lum.backup");
    dialogs.answers << QStringList{path("sitzung")};
    bool saved = false;
    QStringList second;
    std::unique_ptr<ProgressWithEvent> starting;

    QTimer::singleShot(0, [&] {
        QVERIFY(frmMain && Form1);
        starting = std::make_unique<ProgressWithEvent>(1, [&] {
            QProcess program;
            program.start(QStringLiteral(LUMERIX_PROGRAM), {});
            QVERIFY(program.waitForStarted());
            const QString box = WindowTitled(QString::fromLatin1(u_Main::LockName));
            second << (box.isEmpty() ? QStringLiteral("no refusal box") : QStringLiteral("refusal box"));
            if (!box.isEmpty())
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                              box, QStringLiteral("key"), QStringLiteral("Return")});
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
            second << QStringLiteral("ended %1").arg(program.exitCode());
        });
        std::string name;
        TStrArray2D table = kTiere;
        saved =
            uDialogs::SaveVocabularyAs(name, table, ".lum.backup", QString::fromUtf8(uDialogs::SessionBackupFilter));
        starting.reset();
        frmMain->close();
    });
    QCOMPARE(u_Main::RunProgram(), 0);
    QCOMPARE(second, (QStringList{"refusal box", "ended 0"}));
    QVERIFY(saved);
    QCOMPARE(ReadBack(target), kTiere);
    QCOMPARE(Boxes(boxes), QStringList{kSaved});
    QCOMPARE(entriesOf(dir_.path()), QStringList{"sitzung.lum.backup"});
}

// Under a file-size limit, a save growing past it would end the program with
// SIGXFSZ; the program ignores the signal from its start, so the write fails
// and the save reports it like any other failure.
void tst_Robustness::programOutlivesAFileSizeLimit()
{
    const PrivateRuntimeFolder runtime;
    std::signal(SIGXFSZ, SIG_DFL);  // what the program would inherit from a plain shell
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMERIX_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const auto ignored = [&] {
        QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigIgn:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1) != 0;
        return false;
    };
    const bool settled = QTest::qWaitFor([&] { return ignored() || program.state() != QProcess::Running; }, 10000);
    const bool wasIgnored = ignored();
    program.kill();
    program.waitForFinished();
    QVERIFY(settled);
    QVERIFY(wasIgnored);
}

// 200,000 entries (a third of their words repeated) from a file through the
// list, a few cards of training, a backup, the editor and a save back: the
// file comes back byte for byte. The time of each step is printed, to be
// looked at; none is held against a limit.
void tst_Robustness::twoHundredThousandEntriesThereAndBack()
{
    constexpr int kEntries = 200000;
    TStrArray2D table;
    table.reserve(kEntries);
    int cells = 0;
    for (int i = 0; i < kEntries; ++i) {
        TStrArray row{"Wort" + std::to_string(i % (kEntries * 2 / 3))};
        for (int t = 0; t <= i % 3; ++t)
            row.push_back("\xC3\x9C"
                          "bersetzung "
                          + std::to_string(i) + "-" + std::to_string(t));
        cells += int(row.size());
        table.push_back(std::move(row));
    }
    const QString file = path("gross.lum");
    QElapsedTimer clock;
    clock.start();
    const auto took = [&clock](const char* step) { qInfo("%-36s %6lld ms", step, clock.restart()); };
    QVERIFY(u_Fa0_2::Save2File(nameOf(file), table));
    took("file written");

    Program program;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    dialogs.answers << QStringList{file};
    clock.restart();
    program.list.cmdAdd->click();
    QCOMPARE(program.list.ListBox->count(), 1);
    took("put on the list");
    {
        TfrmTrain_a0_1_VnS trainer;
        frmTrain_a0_1_VnS = &trainer;
        trainer.show();
        QTRY_VERIFY_WITH_TIMEOUT(trainer.cmdNext->isEnabled(), 120000);
        took("training started (read, merged)");
        QCOMPARE(trainer.lblStatus->text(), QStringLiteral("133333 / 133333 verbleiben"));
        for (int i = 0; i < 9; ++i)
            trainer.cmdNext->click();
        trainer.cmdNext2->click();
        QCOMPARE(trainer.lblStatus->text(), QStringLiteral("133324 / 133333 verbleiben"));
        took("ten cards");
        dialogs.answers << QStringList{path("sitzung")};
        trainer.mnuBackupSession->trigger();
        took("session backup");
        QCOMPARE(ReadBack(path("sitzung.lum.backup")).size(), std::size_t(133324));
    }
    {
        TfrmEdit_A0_1 editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        dialogs.answers << QStringList{file};
        clock.restart();
        editor.ffnen2->trigger();
        QCOMPARE(editor.rtxtLum->document()->blockCount(), cells);  // the word and each translation on a line
        took("opened in the editor");
        QTest::keyClick(editor.rtxtLum, Qt::Key_X);
        QTest::keyClick(editor.rtxtLum, Qt::Key_Backspace);
        took("a key typed and taken back");
        dialogs.answers << QStringList{path("wieder")};
        editor.ffnen1->trigger();
        took("saved from the editor");
    }
    QCOMPARE(Boxes(boxes), (QStringList{kSaved, kLoaded, kSaved}));
    QVERIFY(contentOf(path("wieder.lum")) == contentOf(file));
}

QTEST_MAIN(tst_Robustness)
#include "tst_Robustness.moc"
