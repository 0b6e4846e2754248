// Every window as a screen reader sees it, through Qt's accessibility
// interfaces: each button, check box, list, text field, progress bar, group
// box, panel, frame, menu and menu item that is up carries a name (no empty
// one, no designer placeholder such as "cmdOk"). And the trainer tells a
// screen reader of every new card, every S and the end of the training, by
// keys alone: the events are caught where the platform hands them to its
// accessibility bridges, with the name each one announces.

#include "app/uAbout.h"
#include "app/uProgress.h"
#include "app/u_Main.h"
#include "app/u_Select.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/Random.h"
#include "storage/u_Fa0_2.h"
#include "support/ListedFiles.h"
#include "training/widgets/u_List.h"
#include "training/widgets/u_Statistik.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

#include <map>
#include <set>
#include <vector>

namespace {

// One accessibility event as a bridge to a screen reader receives it, with
// the name of its object at that moment.
struct Heard {
    QPointer<QObject> object;
    QAccessible::Event type;
    QString name;
};

std::vector<Heard>& Events()
{
    static std::vector<Heard> events;
    return events;
}

bool bridgeCreated = false;

// Stands where a screen reader's bridge stands: the platform passes it every
// accessibility event the program sends.
class RecordingBridge final : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override { }
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        QAccessibleInterface* source = event->accessibleInterface();
        Events().push_back({event->object(), event->type(), source ? source->text(QAccessible::Name) : QString()});
    }
};

// Qt keeps the bridges its plugins make to the end of the run and never
// deletes them, so the one bridge is no object on the heap.
RecordingBridge recordingBridge;

}  // namespace

class RecordingBridgePlugin final : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "support/RecordingBridge.json")
public:
    QAccessibleBridge* create(const QString&) override
    {
        bridgeCreated = true;
        return &recordingBridge;
    }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

namespace {

// The names announced for `object` since the events were last cleared.
QStringList NamesHeard(const QObject* object)
{
    QStringList names;
    for (const Heard& event : Events())
        if (event.object == object && event.type == QAccessible::NameChanged)
            names << event.name;
    return names;
}

// What is wrong with the accessible names below `element`: each element that
// is up (menu items also while their menu is closed) and is no plain
// container or separator needs a name, and no name may be a designer
// placeholder, i.e. the object name of a widget of the window.
void CheckNames(QAccessibleInterface* element, const std::set<QString>& placeholders, bool inMenu, const QString& path,
                QStringList& faults)
{
    const QAccessible::Role role = element->role();
    const QAccessible::State state = element->state();
    if (state.invisible && !inMenu)
        return;
    const QString name = element->text(QAccessible::Name);
    const QString where = path + QLatin1Char('/') + (element->object() ? element->object()->objectName() : QString())
                          + QStringLiteral("[role %1]").arg(role, 0, 16);
    const bool container =
        (role == QAccessible::Client || role == QAccessible::Pane) && !state.focusable && !path.isEmpty();
    if (role != QAccessible::Separator && !container) {
        if (name.trimmed().isEmpty())
            faults << where + QStringLiteral(": no name");
        else if (placeholders.count(name))
            faults << where + QStringLiteral(": placeholder name \"") + name + QLatin1Char('"');
    }
    const bool menu = inMenu || role == QAccessible::MenuBar || role == QAccessible::PopupMenu;
    for (int i = 0; i < element->childCount(); ++i)
        if (QAccessibleInterface* child = element->child(i))
            CheckNames(child, placeholders, menu, where, faults);
}

QStringList NameFaults(QWidget* window)
{
    std::set<QString> placeholders{window->objectName()};
    for (const QObject* object : window->findChildren<QObject*>())
        if (!object->objectName().isEmpty())
            placeholders.insert(object->objectName());
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {QStringLiteral("no accessible interface for ") + window->objectName()};
    QStringList faults;
    CheckNames(root, placeholders, false, QString(), faults);
    return faults;
}

void ShowAndWait(QWidget* window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

enum class Window { Main, Choice, Progress, About, List, Trainer, Karteikasten, Statistik, Editor };

const TStrArray2D Animals{{"Hund", "dog", "hound"}, {"Katze", "cat"}, {"Maus"}};

}  // namespace

Q_DECLARE_METATYPE(Window)

class tst_Accessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void trainerAnnouncesByKeysAlone();
    void karteikastenAnnounces();
};

void tst_Accessibility::initTestCase()
{
    // the Karteikasten keeps its progress in a folder of the test's own
    static QTemporaryDir data;
    QVERIFY(data.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

    QLabel probe;
    probe.setAccessibleName(QStringLiteral("Probe"));
    if (!bridgeCreated || NamesHeard(&probe) != QStringList{QStringLiteral("Probe")})
        QFAIL("the platform passes no accessibility events to its bridges: nothing to listen to");
}

void tst_Accessibility::init()
{
    platform::SeedRandom(11);
    Events().clear();
}

void tst_Accessibility::names_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("main window") << Window::Main;
    QTest::newRow("choice dialog, as the main window fills it") << Window::Choice;
    QTest::newRow("progress window") << Window::Progress;
    QTest::newRow("about window") << Window::About;
    QTest::newRow("file list with enough files to scroll") << Window::List;
    QTest::newRow("trainer with a card on show") << Window::Trainer;
    QTest::newRow("Karteikasten with a card on show") << Window::Karteikasten;
    QTest::newRow("statistics") << Window::Statistik;
    QTest::newRow("editor with a list in it") << Window::Editor;
}

void tst_Accessibility::names()
{
    QFETCH(Window, window);
    QStringList faults;
    switch (window) {
    case Window::Main: {
        TfrmMain main;
        ShowAndWait(&main);
        faults = NameFaults(&main);
        break;
    }
    case Window::Choice: {
        TfrmMain main;
        ShowAndWait(&main);
        bool seen = false;
        QTimer::singleShot(0, &main, [&] {
            auto* dialog = qobject_cast<TfrmSelect*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            faults = NameFaults(dialog);
            dialog->cmdCancel->click();
        });
        main.cmdTrain->click();
        QVERIFY(seen);
        break;
    }
    case Window::Progress: {
        TForm1 progress;
        progress.SetTitle(QStringLiteral("Vokabeln werden eingelesen..."));
        progress.SetMaximum(3);
        progress.Advance();
        ShowAndWait(&progress);
        faults = NameFaults(&progress);
        break;
    }
    case Window::About: {
        TfrmAbout about;
        ShowAndWait(&about);
        faults = NameFaults(&about);
        break;
    }
    case Window::List: {
        TfrmList list;
        for (int i = 0; i < 30; ++i)
            list.AddEntry("/home/lerner/Vokabeln/Lektion " + std::to_string(i) + ".lum");
        ShowAndWait(&list);
        QVERIFY(list.ListBox->verticalScrollBar()->isVisible());
        faults = NameFaults(&list);
        break;
    }
    case Window::Trainer: {
        ListedFiles files;
        files.Add("tiere.lum", Animals);
        TfrmTrain_a0_1_VnS trainer;
        ShowAndWait(&trainer);
        QVERIFY(!trainer.pnlVokabel->text().isEmpty());
        faults = NameFaults(&trainer);
        break;
    }
    case Window::Karteikasten: {
        ListedFiles files;
        files.Add("tiere.lum", Animals);
        TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Umgekehrt);
        ShowAndWait(&kartei);
        QVERIFY(!kartei.pnlVokabel->text().isEmpty());
        faults = NameFaults(&kartei);
        break;
    }
    case Window::Statistik: {
        uKarteikasten::Statistik figures;
        figures.karten = 3;
        figures.neu = 2;
        figures.proFach = {2, 1, 0, 0, 0};
        figures.faelligAm[0] = 2;
        figures.faelligAm[3] = 1;
        TfrmStatistik statistik(figures, TfrmTrain_a0_1_Kartei::Titel(uLernstand::Richtung::Hin));
        ShowAndWait(&statistik);
        faults = NameFaults(&statistik);
        break;
    }
    case Window::Editor: {
        TfrmEdit_A0_1 editor;
        editor.rtxtLum->setPlainText(QString::fromUtf8("// Tiere\nHund\n dog\n\nKatze\n cat"));
        ShowAndWait(&editor);
        faults = NameFaults(&editor);
        break;
    }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_Accessibility::trainerAnnouncesByKeysAlone()
{
    // what the translation panel says with its translations covered and shown
    const std::map<QString, std::pair<QString, QString>> spoken{
        {QStringLiteral("Hund"),
         {QString::fromUtf8("2 Übersetzungen verdeckt"), QString::fromUtf8("Übersetzungen: dog, hound")}},
        {QStringLiteral("Katze"),
         {QString::fromUtf8("1 Übersetzung verdeckt"), QString::fromUtf8("Übersetzungen: cat")}},
        {QStringLiteral("Maus"),
         {QString::fromUtf8("0 Übersetzungen verdeckt"), QString::fromUtf8("Keine Übersetzungen")}},
    };
    ListedFiles files;
    files.Add("tiere.lum", Animals);
    TfrmTrain_a0_1_VnS trainer;
    QLabel* word = trainer.pnlVokabel;
    QLabel* translations = trainer.pnlUebersetzung;
    QLabel* count = trainer.lblStatus;
    const auto press = [&](Qt::Key key) {
        Events().clear();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == &trainer);
        QTest::keyClick(focus, key);
    };
    // a new card: the word, its covered translations and the count, once each
    const auto newCard = [&](int left) {
        const QString shown = word->text();
        QVERIFY2(spoken.count(shown), qPrintable(shown));
        QCOMPARE(NamesHeard(word), QStringList{QStringLiteral("Vokabel: ") + shown});
        QCOMPARE(NamesHeard(translations), QStringList{spoken.at(shown).first});
        QCOMPARE(NamesHeard(count), QStringList{QStringLiteral("Noch %1 von 3 Karten").arg(left)});
    };
    const auto onlyTranslations = [&](const QString& name) {
        QCOMPARE(NamesHeard(translations), QStringList{name});
        QCOMPARE(NamesHeard(word), QStringList());
        QCOMPARE(NamesHeard(count), QStringList());
    };

// each step stops the test at its first fault
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

    Events().clear();
    ShowAndWait(&trainer);
    STEP(newCard(3));
    int left = 3;
    while (left > 0) {
        const QString card = word->text();
        STEP(press(Qt::Key_S));
        STEP(onlyTranslations(spoken.at(card).second));
        STEP(press(Qt::Key_S));
        STEP(onlyTranslations(spoken.at(card).first));
        // kept: drawn again, and with one card left it is the same card,
        // which is announced all the same
        STEP(press(Qt::Key_B));
        STEP(newCard(left));
        if (left == 1)
            QCOMPARE(word->text(), card);
        STEP(press(Qt::Key_S));  // revealed when dropped
        STEP(press(Qt::Key_N));
        --left;
        if (left > 0)
            STEP(newCard(left));
    }
#undef STEP
    QCOMPARE(NamesHeard(word), QStringList{QStringLiteral("Keine Vokabel")});
    QCOMPARE(NamesHeard(translations), QStringList{QStringLiteral("Training beendet: Das wars ...")});
    QCOMPARE(NamesHeard(count), QStringList{QStringLiteral("Keine Karten mehr")});
    // S still swaps at the end, and says what it brought up
    press(Qt::Key_S);
    QVERIFY(translations->text().startsWith(QStringLiteral("****")));
    QVERIFY(NamesHeard(translations).value(0).endsWith(QStringLiteral("verdeckt")));
}

// The Karteikasten tells of a new card, of S and of the end as the trainer
// does, its count with the Fach of the card.
void tst_Accessibility::karteikastenAnnounces()
{
    ListedFiles files;
    files.Add("tiere.lum", Animals);
    TfrmTrain_a0_1_Kartei kartei(uLernstand::Richtung::Hin);
    Events().clear();
    ShowAndWait(&kartei);
    const QString card = kartei.pnlVokabel->text();
    QCOMPARE(NamesHeard(kartei.pnlVokabel), QStringList{QStringLiteral("Vokabel: ") + card});
    QVERIFY(NamesHeard(kartei.pnlUebersetzung).value(0).endsWith(QStringLiteral("verdeckt")));
    QCOMPARE(NamesHeard(kartei.lblStatus),
             QStringList{QStringLiteral("Noch 3 Karten (0 Wiederholungen, 3 neu), Fach 1")});
    Events().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    QCOMPARE(NamesHeard(kartei.pnlUebersetzung).size(), 1);
    QVERIFY(!NamesHeard(kartei.pnlUebersetzung)[0].endsWith(QStringLiteral("verdeckt")));
    for (int i = 0; i < 2; ++i) {
        Events().clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    }
    QCOMPARE(NamesHeard(kartei.lblStatus), QStringList{QStringLiteral("Noch 1 Karte (0 Wiederholungen, 1 neu), Fach 1")});
    Events().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    // the end, with the sitting's figures
    QCOMPARE(NamesHeard(kartei.pnlVokabel), QStringList{QStringLiteral("Keine Vokabel")});
    // the end of the sitting in words, as the panel shows it
    QCOMPARE(NamesHeard(kartei.pnlUebersetzung), QStringList{kartei.pnlUebersetzung->text()});
    QVERIFY(kartei.pnlUebersetzung->text().startsWith(
        QStringLiteral("Das wars ... 3 Karten beantwortet, alle auf Anhieb gewusst.")));
    QCOMPARE(NamesHeard(kartei.lblStatus), QStringList{QStringLiteral("Keine Karten mehr")});
}

QTEST_MAIN(tst_Accessibility)
#include "tst_Accessibility.moc"
