// Takes the screenshots of the program's windows that docs/ keeps, on the X
// display it runs on (scripts/screenshots.sh starts it under Xvfb with a
// window manager, so the windows carry their title bars). Each window is
// shown as the program shows it and grabbed from the screen over its frame,
// so the main window shows as the ellipse the screen shows. The vocabulary
// files it shows are written with the program's own writers into a folder of
// their own in the temporary folder first.
//
// Usage: make_screenshots <folder for the PNG files>

#include "app/DesktopServices.h"
#include "app/uAbout.h"
#include "app/uProgress.h"
#include "app/u_Main.h"
#include "app/u_Select.h"
#include "editor/u_Edit_a0_1.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/Progress.h"
#include "platform/Random.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"
#include "training/widgets/u_List.h"
#include "training/widgets/u_Statistik.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A list as a learner writes it in the editor: words, translations indented
// by a space, a comment and a blank line.
const char* const kAnimals = "// Tiere, Lektion 1\r\n"
                             "Hund\r\n"
                             " dog\r\n"
                             " hound\r\n"
                             "Katze\r\n"
                             " cat\r\n"
                             "\r\n"
                             "Maus\r\n"
                             " mouse\r\n"
                             "Vogel\r\n"
                             " bird\r\n";

const TStrArray2D Colours{{"rot", "red"}, {"grün", "green"}, {"blau", "blue"}, {"gelb", "yellow"}};
// A list in another script: Russian words with their German translations.
const TStrArray2D Russian{{"собака", "der Hund"},
                          {"кошка", "die Katze"},
                          {"море", "das Meer", "die See"},
                          {"дом", "das Haus", "das Heim"}};
const TStrArray2D Travel{{"der Bahnhof", "station"}, {"die Fahrkarte", "ticket"}, {"der Koffer", "suitcase"}};

// Lets the window system and the windows catch up for `ms` milliseconds.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until the window is on the screen, framed by the window manager when
// one runs, and painted.
void waitShown(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && !(window->windowHandle() && window->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool framed = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    while (framed && clock.elapsed() < 3000 && window->windowHandle()->frameMargins().isNull())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(500);
}

// What the screen shows over the window and its frame.
QImage screenOver(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return window->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB888);
}

// Saves what the screen shows over the window and its frame, once three
// looks a moment apart agree: the window manager may still be placing or
// framing the window.
void grab(QWidget* window, const QString& file)
{
    waitShown(window);
    QImage shot = screenOver(window);
    for (int look = 0, agreed = 0; look < 30 && agreed < 2; ++look) {
        settle(300);
        QImage again = screenOver(window);
        agreed = again == shot ? agreed + 1 : 0;
        shot = std::move(again);
    }
    if (shot.isNull() || !shot.save(file, "PNG", 0))
        throw std::runtime_error("cannot save " + file.toStdString());
    std::printf("%s: %d x %d\n", qPrintable(file), shot.width(), shot.height());
}

// A key typed into the window, at the control that has its focus.
void pressKey(QWidget* window, Qt::Key key)
{
    QWidget* focus = window->focusWidget();
    if (!focus)
        throw std::runtime_error("no control of " + window->objectName().toStdString() + " has the focus");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)).toLower());
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key)).toLower());
    QApplication::sendEvent(focus, &press);
    QApplication::sendEvent(focus, &release);
}

// Runs `act` on the modal window that `open` brings up, once it shows.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || acted)
            return;
        acted = true;
        poll.stop();
        act(modal);
    });
    poll.start(50);
    open();
    if (!acted)
        throw std::runtime_error("the modal window did not come up");
}

// The folder of the demo files: one name, so that the list shows the same
// names in every run; made anew for each run and removed after it.
class DemoFolder {
public:
    DemoFolder() : dir_(QDir::temp().filePath(QStringLiteral("Lumerix-Beispiele")))
    {
        if (!dir_.removeRecursively() || !dir_.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot make " + dir_.path().toStdString());
    }
    ~DemoFolder() { dir_.removeRecursively(); }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    std::string Path(const char* name) const
    {
        return QFile::encodeName(dir_.filePath(QString::fromLatin1(name))).toStdString();
    }

private:
    QDir dir_;
};

// The demo files: the animals as the editor turns its text into a table, in
// the compressed format; colours in the INI format; travel words.
TStrArray2D writeDemoFiles(const DemoFolder& dir)
{
    u_Edit_a0_1::TextToArrayResult animals = u_Edit_a0_1::TextToArray(kAnimals, [] { return true; });
    if (animals.outcome != u_Edit_a0_1::TextToArrayResult::Outcome::Table
        || !u_Fa0_2::Save2File(dir.Path("tiere.lum"), animals.table)
        || !u_Fa0_1::Save2File(dir.Path("farben.ini"), Colours) || !u_Fa0_2::Save2File(dir.Path("reisen.lum"), Travel))
        throw std::runtime_error("cannot write the demo files");
    TStrArray2D readBack;
    if (!u_Fa0_2::LoadFromFile(dir.Path("tiere.lum"), readBack))
        throw std::runtime_error("cannot read tiere.lum back");
    return readBack;
}

// The trainer on the files of the list, its cards kept until word shows.
// The progress window (taken on its own) stays out of it: shown and hidden
// within milliseconds while the pool is built, its frame can still be on the
// screen, now and then, when the trainer is grabbed.
std::unique_ptr<TfrmTrain_a0_1_VnS> trainerAt(const QString& word)
{
    platform::SetProgress(nullptr);
    std::unique_ptr<TfrmTrain_a0_1_VnS> trainer(frmTrain_a0_1_VnS = new TfrmTrain_a0_1_VnS);
    trainer->show();
    waitShown(trainer.get());
    platform::SetProgress(Form1);
    for (int kept = 0; kept < 100 && trainer->pnlVokabel->text() != word; ++kept)
        pressKey(trainer.get(), Qt::Key_B);
    return trainer;
}

void takeScreenshots(const QDir& out)
{
    const DemoFolder dir;
    TStrArray2D animals = writeDemoFiles(dir);
    platform::SeedRandom(3);  // the same first card every time

    // the long-lived windows, as start-up makes them
    std::unique_ptr<TfrmMain> mainWindow(frmMain = new TfrmMain);
    std::unique_ptr<TfrmList> listWindow(frmList = new TfrmList);
    std::unique_ptr<TForm1> progressWindow(Form1 = new TForm1);

    {
        // a plain desktop behind the main window, so its corners show it
        QWidget desktop(nullptr, Qt::Window | Qt::FramelessWindowHint);
        QPalette grey;
        grey.setColor(QPalette::Window, QColor(0xd6, 0xd9, 0xde));
        desktop.setPalette(grey);
        desktop.setAutoFillBackground(true);
        desktop.setGeometry(frmMain->geometry().adjusted(-20, -20, 20, 20));
        desktop.show();
        waitShown(&desktop);
        frmMain->show();
        grab(frmMain, out.filePath(QStringLiteral("main-window.png")));
    }

    whileModal([] { frmMain->cmdTrain->click(); },
               [&](QWidget* choice) {
                   grab(choice, out.filePath(QStringLiteral("choice-dialog.png")));
                   static_cast<TfrmSelect*>(choice)->cmdCancel->click();
               });
    frmMain->hide();

    for (const char* name : {"tiere.lum", "farben.ini", "reisen.lum"})
        frmList->AddEntry(dir.Path(name));
    frmList->ListBox->setCurrentRow(1);
    frmList->show();
    grab(frmList, out.filePath(QStringLiteral("file-list.png")));
    frmList->hide();

    Form1->Restart();
    Form1->SetMaximum(9);
    Form1->SetTitle(QString::fromUtf8("Vokabeln werden eingelesen..."));
    Form1->SetShown(true);
    for (int step = 0; step < 5; ++step)
        Form1->Advance();
    grab(Form1, out.filePath(QStringLiteral("progress-window.png")));
    Form1->SetShown(false);

    {
        // kept until a card with two translations shows, as a learner would
        const std::unique_ptr<TfrmTrain_a0_1_VnS> trainer = trainerAt(QStringLiteral("Hund"));
        grab(trainer.get(), out.filePath(QStringLiteral("trainer-card.png")));
        pressKey(trainer.get(), Qt::Key_S);
        grab(trainer.get(), out.filePath(QStringLiteral("trainer-translations.png")));
        trainer->hide();
    }

    {
        // a card in another script, from a list of its own on the list
        const std::string russian = dir.Path("russisch.lum");
        if (!u_Fa0_2::Save2File(russian, Russian))
            throw std::runtime_error("cannot write russisch.lum");
        frmList->ListBox->clear();
        frmList->AddEntry(russian);
        const std::unique_ptr<TfrmTrain_a0_1_VnS> trainer = trainerAt(QString::fromUtf8("море"));
        pressKey(trainer.get(), Qt::Key_S);
        grab(trainer.get(), out.filePath(QStringLiteral("trainer-cyrillic.png")));
        trainer->hide();
    }

    {
        // the Karteikasten's statistics after some weeks of learning
        uKarteikasten::Statistik statistik;
        statistik.karten = 40;
        statistik.neu = 12;
        statistik.proFach = {17, 9, 7, 4, 3};
        statistik.faelligAm = {14, 3, 0, 5, 2, 0, 0, 4, 0, 1, 0, 0, 0, 2};
        std::unique_ptr<TfrmStatistik> window(
            frmStatistik = new TfrmStatistik(statistik, TfrmTrain_a0_1_Kartei::Titel(uLernstand::Richtung::Hin),
                                             nullptr, QDate(2026, 12, 15).toJulianDay()));
        window->show();
        grab(window.get(), out.filePath(QStringLiteral("statistics.png")));
        window->hide();
    }

    {
        std::unique_ptr<TfrmEdit_A0_1> editor(frmEdit_A0_1 = new TfrmEdit_A0_1);
        editor->PutTable(animals);
        editor->show();
        grab(editor.get(), out.filePath(QStringLiteral("editor.png")));
        editor->hide();
    }

    {
        std::unique_ptr<TfrmAbout> about(frmAbout = new TfrmAbout);
        about->show();
        grab(about.get(), out.filePath(QStringLiteral("about-window.png")));
        about->hide();
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the PNG files>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }
    const DesktopServices services;
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0);  // a caret that does not blink looks the same in every run
    try {
        takeScreenshots(out);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_screenshots: %s\n", failure.what());
        return 1;
    }
    return 0;
}
