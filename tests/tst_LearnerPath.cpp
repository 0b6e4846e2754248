// The whole program as a learner meets it, on a real X display: the real
// start-up and event loop, Qt's own message boxes and file dialogs, every
// window driven by keys and clicks on whatever has the focus. The learner
// writes a list in the editor, saves it in both formats, opens both again,
// puts them on the list, trains through every card, takes a backup midway,
// trains the backup and quits. Every file is checked byte for byte where its
// bytes are known.

#include "app/DesktopServices.h"
#include "app/uProgress.h"
#include "app/u_Main.h"
#include "app/u_Select.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/Ansi.h"
#include "storage/MD5.h"
#include "storage/uKompression.h"
#include "storage/u_Fa0_2.h"
#include "support/Files.h"
#include "support/WindowTesting.h"
#include "training/widgets/u_List.h"
#include "training/widgets/u_Statistik.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <map>
#include <set>

namespace {

// One thing the learner does once a window is up: `find` returns the window
// when it is the one that has the user's attention, `act` works on it. An act
// that opens a modal window blocks inside it; the script goes on from there.
struct Step {
    QString what;
    std::function<QWidget*()> find;
    std::function<void(QWidget*)> act;
};

// Plays the steps one after the other as their windows come up. A step that
// does not come up within the time limit fails the script, and every window
// is closed so the program can end.
class UserScript : public QObject {
public:
    void add(const QString& what, std::function<QWidget*()> find, std::function<void(QWidget*)> act)
    {
        steps_.push_back({what, std::move(find), std::move(act)});
    }

    void start()
    {
        connect(&timer_, &QTimer::timeout, this, &UserScript::poll);
        timer_.start(20);
        clock_.start();
    }

    bool done() const { return next_ == steps_.size(); }
    QString failure;

private:
    void poll()
    {
        if (!failure.isEmpty()) {
            giveUp();
            return;
        }
        if (done())
            return;
        if (clock_.elapsed() > 20000) {
            failure = QStringLiteral("waited in vain for: ") + steps_[next_].what;
            return;
        }
        // A window counts as up once it has been found on three polls in a
        // row, and (but for the boxes that report the work) with no progress
        // showing: a poll can also come in the middle of the program's work
        // (the progress window lets timers run), where the learner's input
        // would wait until the work is done.
        QWidget* window = steps_[next_].find();
        if (window && Form1 && Form1->isVisible() && !qobject_cast<QMessageBox*>(window))
            window = nullptr;
        seen_ = window && window == candidate_ ? seen_ + 1 : 0;
        candidate_ = window;
        if (!window || seen_ < 2)
            return;
        seen_ = 0;
        candidate_ = nullptr;
        const Step& step = steps_[next_++];  // the next poll looks at the following step
        clock_.restart();
        qInfo("step: %s", qPrintable(step.what));
        // acted on from a timer of its own: a timer does not fire again while
        // its own handler runs, and the act may run a modal window for long
        QPointer<QWidget> guarded(window);
        QTimer::singleShot(0, this, [act = step.act, guarded] {
            if (guarded)
                act(guarded);
        });
    }

    // Ends the modal window on top, one a poll, and at last the main window,
    // so that the program ends.
    void giveUp()
    {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
        else if (frmMain)
            frmMain->close();
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QPointer<QWidget> candidate_;
    int seen_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;
};

// The modal window on top when it is of type T (and, for message boxes and
// file dialogs, has the given title or text).
template <typename T>
std::function<QWidget*()> modal()
{
    return [] { return qobject_cast<T*>(QApplication::activeModalWidget()); };
}

std::function<QWidget*()> box(const QString& text)
{
    return [text]() -> QWidget* {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return b && b->isVisible() && b->text() == text ? b : nullptr;
    };
}

std::function<QWidget*()> mainWindow()
{
    return []() -> QWidget* {
        return frmMain && frmMain->isVisible() && !QApplication::activeModalWidget() ? frmMain : nullptr;
    };
}

// A key as the learner types it: to the control that has the focus in window.
void type(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

void typeText(QWidget* window, const QString& text)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else  // an umlaut, as a German keyboard sends it
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Opens a menu of the window's menu bar with the mouse. A click that comes
// while the window still takes back the input from a box that just closed
// opens nothing: the learner clicks again.
void openMenu(QMenuBar* bar, QMenu* menu)
{
    QElapsedTimer waited;
    waited.start();
    while (!menu->isVisible() && waited.elapsed() < 10000) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        for (int i = 0; i < 20 && !menu->isVisible(); ++i)
            QTest::qWait(10);
    }
    QVERIFY(menu->isVisible());
}

// Opens a menu with the mouse, then walks down to the item with the arrow
// keys and takes it with Enter.
void chooseMenuItem(QMenuBar* bar, QMenu* menu, QAction* item)
{
    openMenu(bar, menu);
    if (!menu->isVisible())
        return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled())
            continue;
        QTest::keyClick(menu, Qt::Key_Down);
        if (action == item)
            break;
    }
    QCOMPARE(menu->activeAction(), item);
    QTest::keyClick(menu, Qt::Key_Return);
}

// In Qt's file dialog: types the name into its name field and presses Enter.
void typeFileName(QWidget* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, name);
    // a name the dialog offers to complete is not taken: the learner typed it whole
    if (QCompleter* completer = field->completer(); completer && completer->popup()->isVisible())
        completer->popup()->hide();
    QTest::keyClick(field, Qt::Key_Return);
}

// The checksum of an element list short enough that no reset comes into play.
QByteArray plainSum(const QByteArray& list)
{
    qint64 sum = 0;
    for (qsizetype i = 0; i < list.size(); ++i)
        sum += 4 * qint64(static_cast<unsigned char>(list[i])) * (i + 1);
    return QByteArray::number(sum);
}

// The rows of a compressed vocabulary file, after checking its digest line.
QByteArray textFormOf(const QByteArray& file)
{
    const qsizetype lineEnd = file.indexOf("\r\n");
    if (lineEnd != 32)
        return "<no digest line>";
    const QByteArray payload = file.mid(34);
    if (file.left(32) != QByteArray::fromStdString(u_Fa0_2::MD5Hex(payload.toStdString())))
        return "<digest does not match>";
    std::string text;
    if (!uKompression::TryDecompress(payload.toStdString(), text))
        return "<payload does not decode>";
    return QByteArray::fromStdString(text);
}

// The words of a text form (lines that do not begin with a space).
std::multiset<QByteArray> wordsOf(const QByteArray& textForm)
{
    std::multiset<QByteArray> words;
    for (const QByteArray& line : textForm.split('\n'))
        if (!line.isEmpty() && !line.startsWith(' '))
            words.insert(line.chopped(1));  // without its CR
    return words;
}

}  // namespace

class tst_LearnerPath : public QObject {
    Q_OBJECT
private slots:
    void writeSaveTrainBackUpAndTrainAgain();
};

void tst_LearnerPath::writeSaveTrainBackUpAndTrainAgain()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X display (the test command runs it under Xvfb)");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString lum = work.filePath(QStringLiteral("tiere.lum"));
    const QString ini = work.filePath(QStringLiteral("tiere.ini"));
    const QString backup = work.filePath(QStringLiteral("sitzung.lum.backup"));

    // what the learner types, line by line (each line ends with Enter)
    const QStringList lines{
        QStringLiteral("// Tiere"), QStringLiteral("Hund"),   QStringLiteral(" dog"),    QString(),
        QStringLiteral("Katze"),    QStringLiteral(" cat"),   QStringLiteral(" kitten"), QStringLiteral("Maus"),
        QStringLiteral(" mouse"),   QString::fromUtf8("Bär"), QStringLiteral(" bear")};
    // after merging the two files, with duplicate translations removed
    const std::map<QString, QString> translations{{QStringLiteral("Hund"), QStringLiteral("dog")},
                                                  {QStringLiteral("Katze"), QStringLiteral("cat, kitten")},
                                                  {QStringLiteral("Maus"), QStringLiteral("mouse")},
                                                  {QString::fromUtf8("Bär"), QStringLiteral("bear")}};
    const QByteArray elementList = "Hund:dog#;Katze:cat#kitten#;Maus:mouse#;B\xe4r:bear#;1x0:// Tiere#;2x3:X#;";
    const QByteArray textForm =
        "Hund\r\n dog\r\nKatze\r\n cat\r\n kitten\r\nMaus\r\n mouse\r\nB\xe4r\r\n bear\r\n1x0\r\n // Tiere\r\n2x3\r\n X\r\n";

    UserScript script;
    const auto dismiss = [](QWidget* w) { type(w, Qt::Key_Return); };
    const QString saved = QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert.");
    const QString loaded = QString::fromUtf8("Die Vokabeln wurden erfolgreich geladen.");

    // --- the editor: write, save twice, open both again ---------------------
    script.add("main window", mainWindow(), [](QWidget* w) { typeText(w, QStringLiteral("b")); });
    script.add("editor choice", modal<QDialog>(), [](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Editorauswahl"));
        type(w, Qt::Key_Return);
    });
    script.add("editor", modal<TfrmEdit_A0_1>(), [&](QWidget* w) {
        auto* editor = static_cast<TfrmEdit_A0_1*>(w);
        QCOMPARE(editor->focusWidget(), editor->rtxtLum);
        for (const QString& line : lines) {
            typeText(editor, line);
            type(editor, Qt::Key_Return);
        }
        chooseMenuItem(editor->MainMenu1, editor->Datei1, editor->ffnen1);
    });
    script.add("save dialog (.lum)", modal<QFileDialog>(), [&](QWidget* w) {
        typeFileName(w, work.filePath(QStringLiteral("tiere")));  // the program adds ".lum"
    });
    script.add("saved (.lum)", box(saved), dismiss);
    script.add("editor again", modal<TfrmEdit_A0_1>(), [&](QWidget* w) {
        auto* editor = static_cast<TfrmEdit_A0_1*>(w);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Editor a0.1"));
        chooseMenuItem(editor->MainMenu1, editor->Datei1, editor->ffnen1);
    });
    script.add("save dialog (.ini)", modal<QFileDialog>(), [&](QWidget* w) { typeFileName(w, ini); });
    script.add("saved (.ini)", box(saved), dismiss);
    for (const QString& file : {lum, ini}) {
        script.add("editor before opening " + file, modal<TfrmEdit_A0_1>(), [](QWidget* w) {
            auto* editor = static_cast<TfrmEdit_A0_1*>(w);
            // empty the window first, so the text seen next comes from the file
            chooseMenuItem(editor->MainMenu1, editor->Datei1, editor->Clear1);
            QVERIFY(editor->rtxtLum->toPlainText().isEmpty());
            chooseMenuItem(editor->MainMenu1, editor->Datei1, editor->ffnen2);
        });
        script.add("open dialog " + file, modal<QFileDialog>(), [file](QWidget* w) { typeFileName(w, file); });
        script.add("loaded " + file, box(loaded), dismiss);
        script.add("editor after opening " + file, modal<TfrmEdit_A0_1>(), [&, file](QWidget* w) {
            auto* editor = static_cast<TfrmEdit_A0_1*>(w);
            QCOMPARE(editor->windowTitle(), QStringLiteral("Editor a0.1 - ") + file);
            // every line at its place; the closing line break is not kept
            QCOMPARE(editor->rtxtLum->toPlainText(), lines.join(QLatin1Char('\n')));
            if (file == ini)
                chooseMenuItem(editor->MainMenu1, editor->Datei1, editor->Schliessen1);
        });
    }

    // --- the list: both files on it, duplicate translations removed ---------
    script.add("main window before the list", mainWindow(), [](QWidget* w) { typeText(w, QStringLiteral("l")); });
    script.add("list", modal<TfrmList>(), [](QWidget* w) {
        auto* list = static_cast<TfrmList*>(w);
        list->cmdAdd->setFocus();
        typeText(list, QStringLiteral("f"));  // "Doppelte Übersetzungen ent&fernen", its letter alone
        QVERIFY(list->CheckBox2->isChecked());
        typeText(list, QStringLiteral("h"));  // "&Hinzufügen"
    });
    script.add("file dialog of the list", modal<QFileDialog>(), [&](QWidget* w) {
        typeFileName(w, work.path());  // into the folder first, as a user does
        typeFileName(w, QStringLiteral("\"tiere.lum\" \"tiere.ini\""));
    });
    script.add("list with both files", modal<TfrmList>(), [&](QWidget* w) {
        auto* list = static_cast<TfrmList*>(w);
        QCOMPARE(list->ListBox->count(), 2);
        QCOMPARE(list->ListBox->item(0)->text(), ini);
        QCOMPARE(list->ListBox->item(1)->text(), lum);
        type(list, Qt::Key_Return);  // "&Ok"
    });

    // --- the trainer: every card, a backup midway ----------------------------
    int dropped = 0;
    std::multiset<QByteArray> poolAtBackup;
    script.add("main window before training", mainWindow(), [](QWidget* w) { typeText(w, QStringLiteral("t")); });
    script.add("trainer choice", modal<QDialog>(), [](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Trainerauswahl"));
        type(w, Qt::Key_Return);
    });
    script.add("trainer", modal<TfrmTrain_a0_1_VnS>(), [&](QWidget* w) {
        auto* trainer = static_cast<TfrmTrain_a0_1_VnS*>(w);
        QCOMPARE(trainer->lblStatus->text(), QStringLiteral("4 / 4 verbleiben"));
        // first card: reveal, hide, reveal again, keep it
        const QString word = trainer->pnlVokabel->text();
        QVERIFY(translations.count(word));
        const QString placeholder = trainer->pnlUebersetzung->text();
        QVERIFY(placeholder.startsWith(QStringLiteral("****  [")));
        typeText(trainer, QStringLiteral("s"));
        QCOMPARE(trainer->pnlUebersetzung->text(), translations.at(word));
        type(trainer, Qt::Key_S, Qt::ShiftModifier);
        QCOMPARE(trainer->pnlUebersetzung->text(), placeholder);
        typeText(trainer, QStringLiteral("b"));  // "&Behalten"
        QCOMPARE(trainer->lblStatus->text(), QStringLiteral("4 / 4 verbleiben"));
        QVERIFY(trainer->pnlVokabel->text() != word);  // another word comes next
        // drop one card, then back up the rest
        typeText(trainer, QStringLiteral("s"));
        QCOMPARE(trainer->pnlUebersetzung->text(), translations.at(trainer->pnlVokabel->text()));
        typeText(trainer, QStringLiteral("n"));  // "&Nächste"
        ++dropped;
        QCOMPARE(trainer->lblStatus->text(), QStringLiteral("3 / 4 verbleiben"));
        for (const TStrArray& row : u_Train_a0_1_VnS::Pool)
            poolAtBackup.insert(QByteArray::fromStdString(row[0]));
        chooseMenuItem(trainer->MainMenu1, trainer->Datei1, trainer->mnuBackupSession);
    });
    script.add("backup dialog", modal<QFileDialog>(), [&](QWidget* w) {
        typeFileName(w, work.filePath(QStringLiteral("sitzung")));  // becomes sitzung.lum.backup
    });
    script.add("backup saved", box(saved), dismiss);
    script.add("trainer after the backup", modal<TfrmTrain_a0_1_VnS>(), [&](QWidget* w) {
        auto* trainer = static_cast<TfrmTrain_a0_1_VnS*>(w);
        while (trainer->cmdNext->isEnabled()) {
            typeText(trainer, QStringLiteral("s"));
            QCOMPARE(trainer->pnlUebersetzung->text(), translations.at(trainer->pnlVokabel->text()));
            typeText(trainer, QStringLiteral("n"));
            ++dropped;
        }
        QCOMPARE(dropped, 4);
        QCOMPARE(trainer->pnlUebersetzung->text(), QStringLiteral("Das wars ..."));
        QCOMPARE(trainer->lblStatus->text(), QStringLiteral("0 / 0 verbleiben"));
        QCOMPARE(trainer->focusWidget(), trainer->cmdClose);
        type(trainer, Qt::Key_Escape);  // "&Abbrechen"
    });

    // --- the backup on its own list, trained through -------------------------
    script.add("main window before the second list", mainWindow(),
               [](QWidget* w) { typeText(w, QStringLiteral("l")); });
    script.add("list to empty", modal<TfrmList>(), [](QWidget* w) {
        auto* list = static_cast<TfrmList*>(w);
        QListWidget* entries = list->ListBox;
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(1)).center());
        QVERIFY(entries->item(1)->isSelected());
        list->cmdRemove->setFocus();
        typeText(list, QStringLiteral("e"));  // "&Entfernen"
    });
    for (int i = 0; i < 2; ++i) {
        script.add("remove question", box(QStringLiteral("Wollen Sie die Datei wirklich löschen?")),
                   [](QWidget* w) { click(static_cast<QMessageBox*>(w)->button(QMessageBox::Yes)); });
        script.add("list after a removal", modal<TfrmList>(), [i](QWidget* w) {
            auto* list = static_cast<TfrmList*>(w);
            QCOMPARE(list->ListBox->count(), 1 - i);
            typeText(list, i == 0 ? QStringLiteral("e") : QStringLiteral("h"));
        });
    }
    script.add("file dialog for the backup", modal<QFileDialog>(), [&](QWidget* w) { typeFileName(w, backup); });
    script.add("list with the backup", modal<TfrmList>(), [&](QWidget* w) {
        auto* list = static_cast<TfrmList*>(w);
        QCOMPARE(list->ListBox->count(), 1);
        QCOMPARE(list->ListBox->item(0)->text(), backup);
        type(list, Qt::Key_Escape);
    });
    script.add("main window before the backup training", mainWindow(),
               [](QWidget* w) { typeText(w, QStringLiteral("t")); });
    script.add("trainer choice again", modal<QDialog>(), [](QWidget* w) { type(w, Qt::Key_Return); });
    script.add("backup trainer", modal<TfrmTrain_a0_1_VnS>(), [&](QWidget* w) {
        auto* trainer = static_cast<TfrmTrain_a0_1_VnS*>(w);
        QCOMPARE(trainer->lblStatus->text(), QStringLiteral("3 / 3 verbleiben"));
        std::multiset<QByteArray> trained;
        while (trainer->cmdNext->isEnabled()) {
            trained.insert(trainer->pnlVokabel->text().toUtf8());
            typeText(trainer, QStringLiteral("n"));
        }
        QCOMPARE(trained, poolAtBackup);
        typeText(trainer, QStringLiteral("a"));  // "&Abbrechen"
    });

    // --- the Karteikasten on the same list: a sitting, its statistics, and
    // nothing due when it is opened again ------------------------------------
    const auto chooseKarteikasten = [](QWidget* w) {
        auto* choice = qobject_cast<TfrmSelect*>(w);
        QVERIFY(choice);
        QCOMPARE(choice->ListBox->item(2)->text(), QStringLiteral("Trainer a0.1   (Karteikasten)"));
        type(w, Qt::Key_Down);
        type(w, Qt::Key_Down);
        type(w, Qt::Key_Return);
    };
    script.add("main window before the Karteikasten", mainWindow(),
               [](QWidget* w) { typeText(w, QStringLiteral("t")); });
    script.add("Karteikasten choice", modal<TfrmSelect>(), chooseKarteikasten);
    script.add("Karteikasten", modal<TfrmTrain_a0_1_Kartei>(), [&](QWidget* w) {
        auto* kartei = static_cast<TfrmTrain_a0_1_Kartei*>(w);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 3 neu, Fach 1"));
        // the first card not known: it comes again after the other two
        const QString first = kartei->pnlVokabel->text();
        typeText(kartei, QStringLiteral("s"));
        QCOMPARE(kartei->pnlUebersetzung->text(), translations.at(first));
        // the menu opened with the mouse and closed with Esc: the keys answer again
        openMenu(kartei->MainMenu1, kartei->Datei1);
        QTest::keyClick(kartei->Datei1, Qt::Key_Escape);
        QTRY_VERIFY(!kartei->Datei1->isVisible());
        QTRY_VERIFY(kartei->focusWidget() == kartei->cmdNext);
        typeText(kartei, QStringLiteral("b"));  // "&Behalten": nicht gewusst
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("1 Wdh. + 2 neu, Fach 1"));
        QVERIFY(kartei->pnlVokabel->text() != first);
        QStringList asked;
        while (kartei->cmdNext->isEnabled()) {
            asked << kartei->pnlVokabel->text();
            typeText(kartei, QStringLiteral("n"));  // "&Nächste": gewusst
        }
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.last(), first);
        QVERIFY(kartei->pnlUebersetzung->text().startsWith(
            QStringLiteral("Das wars ... 3 Karten beantwortet, davon 2 auf Anhieb gewusst.")));
        QCOMPARE(kartei->focusWidget(), kartei->cmdClose);
        chooseMenuItem(kartei->MainMenu1, kartei->Datei1, kartei->mnuStatistik);
    });
    script.add("Statistik", modal<TfrmStatistik>(), [](QWidget* w) {
        auto* statistik = static_cast<TfrmStatistik*>(w);
        QVERIFY(statistik->lblZahlen->text().startsWith(
            QStringLiteral("3 Karten insgesamt, davon 0 neu. Fach 1: 0 Karten, Fach 2: 3 Karten,")));
        type(statistik, Qt::Key_Escape);
    });
    script.add("Karteikasten after the Statistik", modal<TfrmTrain_a0_1_Kartei>(), [](QWidget* w) {
        typeText(w, QStringLiteral("a"));  // "&Abbrechen"
    });
    script.add("main window before the second sitting", mainWindow(),
               [](QWidget* w) { typeText(w, QStringLiteral("t")); });
    script.add("Karteikasten choice again", modal<TfrmSelect>(), chooseKarteikasten);
    script.add("Karteikasten with nothing due", modal<TfrmTrain_a0_1_Kartei>(), [](QWidget* w) {
        auto* kartei = static_cast<TfrmTrain_a0_1_Kartei*>(w);
        // the card known only after a miss comes first: tomorrow
        const QString morgen = QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(kartei->pnlUebersetzung->text(),
                 QString::fromUtf8("Heute ist nichts fällig. Die nächste Karte ist am %1 fällig.").arg(morgen));
        type(kartei, Qt::Key_Escape);
    });
    script.add("main window at the end", mainWindow(),
               [](QWidget* w) { typeText(w, QStringLiteral("e")); });  // "Be&enden"

    // the Karteikasten keeps its progress in the test's own data folder
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("share"))));
    const PrivateRuntimeFolder runtime;
    const DesktopServices services;
    script.start();
    const int exitCode = u_Main::RunProgram();
    QVERIFY2(script.failure.isEmpty(), qPrintable(script.failure));
    QVERIFY(script.done());
    QCOMPARE(exitCode, 0);

    // the files, byte for byte
    QCOMPARE(contentOf(ini), "[Info]\r\nAppName=Lum**:-)\r\nAppVersion=a0.1\r\nType=Fa0.1\r\nSum="
                                 + plainSum(elementList) + "\r\n[Data]\r\nLum=" + elementList + "\r\n");
    QCOMPARE(textFormOf(contentOf(lum)), textForm);
    // the file's Windows-1252 words are the pool's UTF-8 ones
    QCOMPARE(wordsOf(QByteArray::fromStdString(platform::Utf8FromAnsi(textFormOf(contentOf(backup)).toStdString()))),
             poolAtBackup);
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), (QStringList{"sitzung.lum.backup", "tiere.ini", "tiere.lum"}));
}

QTEST_MAIN(tst_LearnerPath)
#include "tst_LearnerPath.moc"
