// The trainer, driven through its real widgets on real files put on a real
// list: the counts after "&Nächste" and "&Behalten" (clicked, from the menu,
// or by their letters alone), a pool of one, a pool whose words are all equal,
// the S key whatever has the focus and whatever modifier is held, the finished
// state, the joining of translations, the session backup read back, the state
// without a training set, and the start: controls disabled and no stale card
// index while the pool is built, a training built once per window.

#include "platform/Progress.h"
#include "platform/Random.h"
#include "storage/uDialogs.h"
#include "storage/u_Fa0_2.h"
#include "support/ListedFiles.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"
#include "support/WindowTesting.h"
#include "training/widgets/u_List.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace platform;
using namespace u_Train_a0_1_VnS;

namespace {

// Whether the label's text, laid out as the label lays out plain text (on
// one line unless it wraps), needs no more room than its contents have.
bool ShownWhole(const QLabel* label)
{
    // The contents rectangle leaves out the frame and margins, so a text that runs under the
    // panel's border counts as cut off.
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // boundingRect does not clip to the room it is given: a text that needs more comes back with a
    // larger rectangle, and contains() then fails on whichever side it sticks out.
    return room.contains(QFontMetrics(label->font()).boundingRect(room, flags, label->text()));
}

// A trainer shown (as the main window shows it, but without waiting for it
// to close), with the training started.
class OpenTrainer {
public:
    // The global pointer is set before show(), because showing the window builds the pool, and
    // WatchingProgress looks the window up through that pointer while this happens. A window that
    // fails to become active gives only a warning, so later focus checks may fail for that reason.
    explicit OpenTrainer(uLernstand::Richtung richtung = uLernstand::Richtung::Hin)
        : window(new TfrmTrain_a0_1_VnS(richtung))
    {
        frmTrain_a0_1_VnS = window.get();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the trainer did not become active");
    }
    // Lets the tests and the helpers below reach the window's widgets and actions directly, as in
    // trainer->cmdNext.
    TfrmTrain_a0_1_VnS* operator->() const { return window.get(); }

    // Owns the window, which is destroyed with this object at the end of a test, before any
    // ListedFiles or WatchingProgress declared ahead of it.
    std::unique_ptr<TfrmTrain_a0_1_VnS> window;
};

QString Status(const OpenTrainer& trainer)
{
    return trainer->lblStatus->text();
}

QString Word(const OpenTrainer& trainer)
{
    return trainer->pnlVokabel->text();
}

QString Shown(const OpenTrainer& trainer)
{
    return trainer->pnlUebersetzung->text();
}

// Which of the five controls of training are enabled, as one text.
QString TrainingControls(const TfrmTrain_a0_1_VnS& t)
{
    // The digits stand for Nächste, its menu item, Behalten, its menu item and the backup item, in
    // that order: "11111" while a card can be worked on, "00000" while the pool is built, when it
    // is used up or when there is none.
    return QStringLiteral("%1%2%3%4%5")
        .arg(int(t.cmdNext->isEnabled()))
        .arg(int(t.mnuCmdNext->isEnabled()))
        .arg(int(t.cmdNext2->isEnabled()))
        .arg(int(t.mnuCmdNext2->isEnabled()))
        .arg(int(t.mnuBackupSession->isEnabled()));
}

// The card on show is the pool's row CurrentIndex, with its placeholder.
void CheckCardOnShow(const OpenTrainer& trainer)
{
    // The range is checked before the pool is indexed, since CurrentIndex is signed and is -1
    // while there is no card. A failing check returns from this helper only: the test is marked as
    // failed, but its caller runs on.
    QVERIFY(CurrentIndex >= 0 && std::size_t(CurrentIndex) < Pool.size());
    const TStrArray& row = Pool[std::size_t(CurrentIndex)];
    QCOMPARE(Word(trainer), QString::fromStdString(row[0]));
    // Cell 0 of a row is the word and the rest are translations, so {"Haus", "house", "home"} has
    // three cells and gives "****  [2]".
    QCOMPARE(Shown(trainer), QStringLiteral("****  [%1]").arg(row.size() - 1));
    // The focus belongs on Nächste after every draw, so that Enter can be pressed again and again
    // to go through the pool.
    QCOMPARE(QApplication::focusWidget(), trainer->cmdNext);
}

// The state after the last card is dropped. It holds only if S has not been pressed since, because
// S swaps "Das wars ..." for another text.
void CheckFinished(const OpenTrainer& trainer)
{
    QVERIFY(Pool.empty());
    QCOMPARE(Word(trainer), QString());
    QCOMPARE(Shown(trainer), QStringLiteral("Das wars ..."));
    // Both numbers fall to 0 here: a pool that began with three words ends with "0 / 0", not "0 /
    // 3".
    QCOMPARE(Status(trainer), QStringLiteral("0 / 0 verbleiben"));
    QCOMPARE(TrainingControls(*trainer.window), QStringLiteral("00000"));
    // Nächste is disabled by now and cannot keep the focus, so it has to have moved to the button
    // that closes the window.
    QCOMPARE(QApplication::focusWidget(), trainer->cmdClose);
}

// The three words differ, so while more than one is left the next card can always be required to
// show another word.
const TStrArray2D ThreeWords{{"Haus", "house"}, {"Baum", "tree"}, {"Hund", "dog"}};

// Records, at every step of the progress display while the pool is built,
// whether a training control is enabled and which card index is set, and
// tries the keys of the two buttons there.
class WatchingProgress final : public Progress {
public:
    // The object registers itself as the progress display, so it must be created before the
    // trainer is shown. The destructor takes it out again, so that no later test reports to a
    // destroyed object.
    WatchingProgress() { SetProgress(this); }
    ~WatchingProgress() override { SetProgress(nullptr); }
    bool SetMaximum(int) override { return true; }
    // Called from inside the building of the pool. The state is recorded first and the keys are
    // tried after it, so a key that did act would show in the next record or in the final count of
    // the pool.
    void Advance() override
    {
        if (auto* t = frmTrain_a0_1_VnS) {
            seen << QStringLiteral("%1 %2").arg(TrainingControls(*t)).arg(CurrentIndex);
            for (Qt::Key key : {Qt::Key_N, Qt::Key_B, Qt::Key_Return})
                QTest::keyClick(t->cmdNext, key);
            // click() does nothing on a disabled button, so this too has no effect as long as the
            // controls are off.
            t->cmdNext->click();
        }
    }
    void Restart() override { }
    // Adds 1 for true and 0 for false, so the sum is how often the display was opened, whatever
    // the number of times it was closed.
    void SetShown(bool value) override { shown += value; }
    void SetTitle(const QString&) override { }

    // One entry for each step, such as "00000 -1": no control enabled and no card index set.
    QStringList seen;
    int shown = 0;
};

}  // namespace

class tst_u_Train_a0_1_VnS : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row.
    void init();
    void window();
    void countsAfterNextAndKeep_data();
    void countsAfterNextAndKeep();
    void poolOfOne();
    void poolOfEqualWordsNeverHangs();
    void drawCard_data();
    void drawCard();
    void sKey_data();
    void sKey();
    void sKeyWhenFinished();
    void translationsJoined_data();
    void translationsJoined();
    void backupHoldsThePoolLeft_data();
    void backupHoldsThePoolLeft();
    void reversedPool();
    void noTrainingSet_data();
    void noTrainingSet();
    void nothingActsWhileThePoolIsBuilt();
    void trainingStartsOnlyOnFirstShow();
    void longTextsShownWhole_data();
    void longTextsShownWhole();
    void sevenDigitCountsFit();
};

void tst_u_Train_a0_1_VnS::init()
{
    // A fixed seed makes the order of the cards the same in every run, so a failure can be
    // repeated.
    SeedRandom(7);
}

void tst_u_Train_a0_1_VnS::window()
{
    // The window is never shown in this test, so no training starts, no list of files is needed
    // and the status text is still empty.
    TfrmTrain_a0_1_VnS t;
    QCOMPARE(t.windowTitle(), QStringLiteral("frmTrain_a0_1_VnS"));
    QCOMPARE(t.pos(), QPoint(496, 121));
    // Equal minimum and maximum sizes mean that the window cannot be resized, which the fixed
    // positions below rely on.
    QCOMPARE(t.minimumSize(), t.maximumSize());
    QCOMPARE(t.palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(t.font().pixelSize(), 11);
    QCOMPARE(t.MainMenu1->geometry().topLeft(), QPoint(0, 0));

    // bottomLeft() is the last row inside the menu bar, hence the added 1. With a bar 20 pixels
    // high the bottom is 19 and the client area starts at 20, so the panel listed at y 24 is
    // expected at 44.
    const QPoint client = t.MainMenu1->geometry().bottomLeft() + QPoint(0, 1);
    struct Control {
        QWidget* widget;
        QRect geometry;
        QString text;
    };
    for (const Control& c :
         {Control{t.pnlVokabel, QRect(16, 24, 265, 41), QString()},
          Control{t.pnlUebersetzung, QRect(16, 72, 265, 41), QString()},
          Control{t.Label2, QRect(56, 128, 89, 41), QString()}, Control{t.Label1, QRect(160, 128, 89, 41), QString()},
          Control{t.cmdNext2, QRect(64, 136, 75, 25), QStringLiteral("&Behalten")},
          Control{t.cmdNext, QRect(168, 136, 75, 25), QString::fromUtf8("&Nächste")},
          Control{t.cmdClose, QRect(368, 168, 75, 25), QStringLiteral("&Abbrechen")}}) {
        // geometry() is relative to the widget's own parent. Moving it by the parent's origin
        // within the window makes the comparison hold however deeply the control is nested.
        QCOMPARE(c.widget->geometry().translated(c.widget->parentWidget()->mapTo(&t, QPoint())),
                 c.geometry.translated(client));
        // The labels fail this cast, so their empty texts in the table are fillers and are not
        // compared.
        if (auto* button = qobject_cast<QPushButton*>(c.widget))
            QCOMPARE(button->text(), c.text);
    }
    // This position is compared as it is, relative to the label's parent, and not moved below the
    // menu bar like those in the table.
    QCOMPARE(t.lblStatus->pos(), QPoint(312, 56));
    QCOMPARE(t.lblStatus->text(), QString());
    QCOMPARE(t.lblStatus->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(t.Label2->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(t.Label1->palette().color(QPalette::Window), QColor(0, 255, 0));
    // the buttons lie on their frames
    QVERIFY(t.Label1->geometry().contains(t.cmdNext->geometry()));
    // The frame spans x 56 to 144 and y 128 to 168, the button x 64 to 138 and y 136 to 160, so a
    // border of the frame's colour is left on all sides.
    QVERIFY(t.Label2->geometry().contains(t.cmdNext2->geometry()));
    for (QLabel* panel : {t.pnlVokabel, t.pnlUebersetzung}) {
        // With plain text a word such as "<b>Ärger</b>" appears as typed. Automatic detection
        // would take it for markup and hide the tags.
        QCOMPARE(panel->textFormat(), Qt::PlainText);
        QCOMPARE(panel->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }
    // The default button is what Enter triggers in a dialog when no other button claims the key.
    QVERIFY(t.cmdNext->isDefault());

    QCOMPARE(t.Datei1->title(), QStringLiteral("Datei"));
    QStringList menu;
    for (QAction* item : t.Datei1->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(menu, (QStringList{QString::fromUtf8("&Nächste"), "Behalten", "-", "Sitzung sichern", "-", "Abbrechen"}));
    QStringList order;
    // The focus chain is a ring that leads back to the window, which ends the loop. Widgets that
    // Tab does not stop at are passed over, so only the stops a user meets are listed.
    for (QWidget* w = t.nextInFocusChain(); w != &t; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    QCOMPARE(order, (QStringList{"cmdNext", "cmdNext2", "cmdClose"}));
}

void tst_u_Train_a0_1_VnS::countsAfterNextAndKeep_data()
{
    // n/b click "&Nächste"/"&Behalten", N/B press their letters alone, m/M
    // trigger their menu items, R presses Enter
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QStringList>("counts");
    // The third press drops the last card, and the status goes from "1 / 3" straight to "0 / 0".
    QTest::newRow("Nächste clicked") << "nnn" << QStringList{"2 / 3", "1 / 3", "0 / 0"};
    // Keeping a card leaves it in the pool, so the first number changes only with the final "n".
    QTest::newRow("Behalten clicked") << "bbn" << QStringList{"3 / 3", "3 / 3", "2 / 3"};
    QTest::newRow("letters alone") << "NBNBN" << QStringList{"2 / 3", "2 / 3", "1 / 3", "1 / 3", "0 / 0"};
    QTest::newRow("menu items") << "mMm" << QStringList{"2 / 3", "2 / 3", "1 / 3"};
    QTest::newRow("Enter presses Nächste") << "RRR" << QStringList{"2 / 3", "1 / 3", "0 / 0"};
}

// Each letter in presses has its expected count at the same position in counts, so both must have
// the same length.
void tst_u_Train_a0_1_VnS::countsAfterNextAndKeep()
{
    QFETCH(QString, presses);
    QFETCH(QStringList, counts);
    // The list has to be filled before the trainer is created, because showing the window reads
    // the listed files at once.
    ListedFiles files;
    files.Add("drei.lum", ThreeWords);
    OpenTrainer trainer;

    QCOMPARE(TotalCount, 3);
    QCOMPARE(Status(trainer), QStringLiteral("3 / 3 verbleiben"));
    QCOMPARE(TrainingControls(*trainer.window), QStringLiteral("11111"));
    CheckCardOnShow(trainer);

    for (int i = 0; i < presses.size(); ++i) {
        // Taken before the press, so that the word on the next card can be compared with it
        // afterwards.
        const QString before = Word(trainer);
        const QChar press = presses.at(i);
        switch (press.toLatin1()) {
        case 'n':
            QTest::mouseClick(trainer->cmdNext, Qt::LeftButton);
            break;
        case 'b':
            QTest::mouseClick(trainer->cmdNext2, Qt::LeftButton);
            break;
        case 'N':
            Press(Qt::Key_N);
            break;
        case 'B':
            Press(Qt::Key_B);
            break;
        case 'm':
            trainer->mnuCmdNext->trigger();
            break;
        case 'M':
            trainer->mnuCmdNext2->trigger();
            break;
        case 'R':
            Press(Qt::Key_Return);
            break;
        }
        QCOMPARE(Status(trainer), counts.at(i) + QStringLiteral(" verbleiben"));
        // With an empty pool there is no card to check, and CheckCardOnShow would fail, so this
        // press ends with the check of the finished state.
        if (counts.at(i) == QStringLiteral("0 / 0")) {
            CheckFinished(trainer);
            continue;
        }
        // The first field of the expected count is the size of the pool: "2 / 3" gives 2.
        QCOMPARE(Pool.size(), std::size_t(counts.at(i).section(QLatin1Char(' '), 0, 0).toInt()));
        CheckCardOnShow(trainer);
        // while other words are left, the next card is always another one
        if (Pool.size() > 1)
            QVERIFY2(Word(trainer) != before, qPrintable(before));
    }
}

void tst_u_Train_a0_1_VnS::poolOfOne()
{
    ListedFiles files;
    files.Add("eins.lum", {{"Haus", "house"}});
    OpenTrainer trainer;
    QCOMPARE(Status(trainer), QStringLiteral("1 / 1 verbleiben"));
    // With a single entry there is no other word to draw, so Behalten has to bring the same card
    // back. A draw that insisted on a different word would never end here.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(trainer->cmdNext2, Qt::LeftButton);
        QCOMPARE(Word(trainer), QStringLiteral("Haus"));
        QCOMPARE(Status(trainer), QStringLiteral("1 / 1 verbleiben"));
    }
    QTest::mouseClick(trainer->cmdNext, Qt::LeftButton);
    CheckFinished(trainer);
}

// Four separate rows share one word, so a different word can never be found. Keeping and dropping
// must both go on working, and the test would hang if the draw searched until the word changed.
void tst_u_Train_a0_1_VnS::poolOfEqualWordsNeverHangs()
{
    ListedFiles files;
    files.list.CheckBox1->setChecked(false);  // equal words stay separate entries
    files.Add("gleich.lum", {{"Haus", "house"}, {"Haus", "home"}, {"Haus", "building"}, {"Haus", "hall"}});
    OpenTrainer trainer;
    QCOMPARE(Status(trainer), QStringLiteral("4 / 4 verbleiben"));
    for (int i = 0; i < 20; ++i) {
        Press(Qt::Key_B);
        QCOMPARE(Word(trainer), QStringLiteral("Haus"));
        CheckCardOnShow(trainer);
    }
    // Each press must remove one row and not every row with the same word: 4 goes to 3, 2 and 1,
    // and the press after the loop empties the pool.
    for (int left = 3; left > 0; --left) {
        Press(Qt::Key_N);
        QCOMPARE(Status(trainer), QStringLiteral("%1 / 4 verbleiben").arg(left));
        CheckCardOnShow(trainer);
    }
    Press(Qt::Key_N);
    CheckFinished(trainer);
}

void tst_u_Train_a0_1_VnS::drawCard_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("allowed");  // the words a draw may give
    QTest::newRow("every word is the one on show") << QStringList{"a", "a", "a"} << "a" << QStringList{"a"};
    // An empty word on show, as before the first card, equals all the words here, and a row must
    // still be returned.
    QTest::newRow("every word empty at the start") << QStringList{"", "", ""} << "" << QStringList{""};
    QTest::newRow("one entry, on show") << QStringList{"a"} << "a" << QStringList{"a"};
    // Words are compared exactly, so "haus" counts as another word than "Haus" and is the one row
    // allowed.
    QTest::newRow("differing only in case") << QStringList{"Haus", "haus"} << "Haus" << QStringList{"haus"};
    // Just one row in 2000 differs. All 50 draws have to find it, which a few random tries
    // followed by giving up would almost surely miss.
    QStringList many(2000, QStringLiteral("a"));
    many[1234] = QStringLiteral("b");
    QTest::newRow("one other word among many equal ones") << many << "a" << QStringList{"b"};
}

// Tests the draw by itself, without a window: it takes the pool, the word on show and the random
// generator, and returns a row number.
void tst_u_Train_a0_1_VnS::drawCard()
{
    QFETCH(QStringList, words);
    QFETCH(QString, shown);
    QFETCH(QStringList, allowed);
    TStrArray2D pool;
    for (const QString& word : words)
        pool.push_back({word.toStdString(), "x"});
    // One draw could be right by chance, so each case is drawn many times.
    for (int draw = 0; draw < 50; ++draw) {
        const std::size_t row = DrawCard(pool, shown.toStdString(), randomGenerator());
        // The row is checked against the size first, since the next line indexes the pool with it.
        QVERIFY(row < pool.size());
        QVERIFY(allowed.contains(QString::fromStdString(pool[row][0])));
    }
}

void tst_u_Train_a0_1_VnS::sKey_data()
{
    QTest::addColumn<QString>("focus");  // empty: no control has the focus
    // Kept as a plain int in the table and turned back into Qt's modifier flags when the key is
    // sent.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("plain, on Nächste") << "cmdNext" << int(Qt::NoModifier);
    QTest::newRow("Shift, on Behalten") << "cmdNext2" << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl, on Abbrechen") << "cmdClose" << int(Qt::ControlModifier);
    QTest::newRow("Alt, on Nächste") << "cmdNext" << int(Qt::AltModifier);
    QTest::newRow("Shift and Ctrl, no control focused") << "" << int(Qt::ShiftModifier | Qt::ControlModifier);
}

void tst_u_Train_a0_1_VnS::sKey()
{
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    ListedFiles files;
    files.Add("eins.lum", {{"Haus", "house", "home"}});
    OpenTrainer trainer;
    // The window itself receives the key when the row names no control.
    QWidget* target = trainer.window.get();
    if (!focus.isEmpty()) {
        target = trainer->findChild<QWidget*>(focus);
        target->setFocus();
    } else if (QWidget* w = QApplication::focusWidget()) {
        // A trainer opens with the focus on Nächste, so it has to be taken away to test the case
        // without a focused control.
        w->clearFocus();
    }
    // The key goes straight to the target, so each row shows that S is taken up from that place,
    // with that modifier held.
    const auto s = [&] { QTest::keyClick(target, Qt::Key_S, Qt::KeyboardModifiers(modifiers)); };

    s();
    QCOMPARE(Shown(trainer), QStringLiteral("house, home"));
    // S swaps the text on the panel with HiddenText. After the first press the placeholder is the
    // hidden one, and the next press brings it back.
    QCOMPARE(HiddenText, std::string("****  [2]"));
    s();
    QCOMPARE(Shown(trainer), QStringLiteral("****  [2]"));
    s();
    QCOMPARE(Shown(trainer), QStringLiteral("house, home"));
    // S acts on nothing else: the card and the count stay
    QCOMPARE(Word(trainer), QStringLiteral("Haus"));
    QCOMPARE(Status(trainer), QStringLiteral("1 / 1 verbleiben"));
}

// The end of the training replaces the text on the panel but leaves the last card's translations
// in HiddenText, so S can still swap the two.
void tst_u_Train_a0_1_VnS::sKeyWhenFinished()
{
    ListedFiles files;
    files.Add("eins.lum", {{"Haus", "house", "home"}});
    OpenTrainer trainer;
    Press(Qt::Key_N);
    CheckFinished(trainer);
    Press(Qt::Key_S);
    QCOMPARE(Shown(trainer), QStringLiteral("house, home"));  // the last card's translations
    Press(Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(Shown(trainer), QStringLiteral("Das wars ..."));
}

void tst_u_Train_a0_1_VnS::translationsJoined_data()
{
    QTest::addColumn<QList<QByteArray>>("row");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("revealed");
    using Row = QList<QByteArray>;
    QTest::newRow("three") << Row{"w", "a", "b", "c"} << "w"
                           << "****  [3]"
                           << "a, b, c";
    // A row with a word alone counts no translations, so the placeholder is "****  [0]" and
    // revealing it leaves the panel empty.
    QTest::newRow("none") << Row{"w"} << "w"
                          << "****  [0]"
                          << "";
    // The separator is put in only once the joined text is no longer empty, so "" and "b" give
    // "b". The placeholder still counts the empty cell and says 2.
    QTest::newRow("empty first translation, no separator") << Row{"w", "", "b"} << "w"
                                                           << "****  [2]"
                                                           << "b";
    // Here "a" is already joined, so the empty cell gets its separator and so does "c": "a", then
    // "a, ", then "a, , c".
    QTest::newRow("empty translation inside") << Row{"w", "a", "", "c"} << "w"
                                              << "****  [3]"
                                              << "a, , c";
    // UTF-8 shown as its characters, markup as typed
    QTest::newRow("umlaut and markup") << Row{"<b>\xC3\x84rger</b>", "\xE2\x82\xAC 5"}
                                       << QString::fromUtf8("<b>Ärger</b>") << "****  [1]" << QString::fromUtf8("€ 5");
    QTest::newRow("other scripts") << Row{"猫", "кошка", "γάτα", "חתול"} << QString::fromUtf8("猫") << "****  [3]"
                                   << QString::fromUtf8("кошка, γάτα, חתול");
}

void tst_u_Train_a0_1_VnS::translationsJoined()
{
    QFETCH(QList<QByteArray>, row);
    QFETCH(QString, word);
    QFETCH(QString, placeholder);
    QFETCH(QString, revealed);
    // The cells are stored as UTF-8 bytes, the form in which the pool holds its texts, while the
    // expected values are QStrings. The comparison therefore covers the decoding as well.
    TStrArray cells;
    for (const QByteArray& cell : row)
        cells.push_back(cell.toStdString());
    ListedFiles files;
    files.Add("eins.lum", {cells});
    OpenTrainer trainer;
    QCOMPARE(Word(trainer), word);
    QCOMPARE(Shown(trainer), placeholder);
    Press(Qt::Key_S);
    QCOMPARE(Shown(trainer), revealed);
    // The second press shows that revealing a text does not change the placeholder, even where the
    // revealed text is empty.
    Press(Qt::Key_S);
    QCOMPARE(Shown(trainer), placeholder);
}

void tst_u_Train_a0_1_VnS::backupHoldsThePoolLeft_data()
{
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("kept");
    QTest::newRow("right after the start") << 0 << 0;
    QTest::newRow("after one card dropped") << 1 << 2;
    // At least one of the five cards has to stay, because the test reads the row on show after the
    // presses.
    QTest::newRow("after three cards dropped") << 3 << 1;
}

void tst_u_Train_a0_1_VnS::backupHoldsThePoolLeft()
{
    QFETCH(int, dropped);
    QFETCH(int, kept);
    ListedFiles files;
    files.Add("fuenf.lum",
              {{"Haus", "house", "home"}, {"Baum", "tree"}, {"Hund", "dog"}, {"Katze", "cat"}, {"Maus", "mouse"}});
    OpenTrainer trainer;
    // The kept cards come first and must not change the count, so what is left depends on dropped
    // alone.
    for (int i = 0; i < kept; ++i)
        Press(Qt::Key_B);
    for (int i = 0; i < dropped; ++i)
        Press(Qt::Key_N);
    const QString status = Status(trainer);
    // A copy of the row on show. The card still belongs to the pool, so it must be found in the
    // backup too.
    const TStrArray onShow = Pool[std::size_t(CurrentIndex)];

    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // The answer has to be set before the menu item is triggered, since the dialog is asked for
    // during that call. The name is given without an ending, and the file is looked for below as
    // "kurs.lum.backup".
    dialogs.answers = {{files.dir.filePath(QStringLiteral("kurs"))}};
    trainer->mnuBackupSession->trigger();

    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(int(dialogs.requests[0].kind), int(FileDialogKind::Save));
    QVERIFY(dialogs.requests[0].startFolder.isEmpty());
    const QList<FileFilter> filters = dialogs.requests[0].filters;
    QCOMPARE(filters.size(), 2);
    QCOMPARE(filters[0].label, QStringLiteral("Lum-Backup-Dateien (*.lum.backup)"));
    QCOMPARE(filters[0].patterns, QStringLiteral("*.lum.backup"));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(describe(boxes.shown[0]),
             describe(QStringLiteral("Hinweis."), QStringLiteral("Die Vokabeln wurden erfolgreich gespeichert."),
                      MsgIcon::Information));

    TStrArray2D back;
    // encodeName turns the path into the file system's own encoding, which matters when the
    // temporary folder has letters outside ASCII.
    const std::string backup = QFile::encodeName(files.dir.filePath(QStringLiteral("kurs.lum.backup"))).toStdString();
    QVERIFY(u_Fa0_2::LoadFromFile(backup, back));
    // TotalCount keeps the size at the start. With five words and three dropped, two must be in
    // the file.
    QCOMPARE(back.size(), std::size_t(TotalCount - dropped));
    QVERIFY(back == Pool);  // in the pool's present order
    QVERIFY(std::find(back.begin(), back.end(), onShow) != back.end());

    // the training goes on as before
    QCOMPARE(Status(trainer), status);
    // One more card is dropped after the backup, which shows that saving took nothing from the
    // pool and left the controls working.
    Press(Qt::Key_N);
    QCOMPARE(Pool.size(), std::size_t(TotalCount - dropped - 1));
}

// Turned around, the trainer asks the translations of the listed files, each
// with the words it translates, merged by equal text; its backup is a normal
// vocabulary file of those entries, and the training runs as forward.
void tst_u_Train_a0_1_VnS::reversedPool()
{
    ListedFiles files;
    // Turned around, "home" gathers Haus from this file and Heim from the next. The "1x1" row and
    // the row with a word alone add no entry, so three remain.
    files.Add("a.lum", {{"Haus", "house", "home"}, {"1x1", "Kommentar"}, {"Baum", "tree"}});
    files.Add("b.lum", {{"Heim", "home"}, {"Leer"}});
    OpenTrainer trainer(uLernstand::Richtung::Umgekehrt);
    QCOMPARE(trainer->windowTitle(), QStringLiteral("frmTrain_a0_1_VnS"));
    // A copy is sorted to compare the contents whatever their order. Sorting Pool itself would
    // make CurrentIndex point at a different card.
    TStrArray2D sorted = Pool;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(dump(sorted), dump(table(QStringLiteral("home,Haus,Heim/house,Haus/tree,Baum"))));
    QCOMPARE(Status(trainer), QStringLiteral("3 / 3 verbleiben"));
    CheckCardOnShow(trainer);
    Press(Qt::Key_S);
    QCOMPARE(Shown(trainer), QString::fromStdString(JoinTranslations(Pool[std::size_t(CurrentIndex)])));

    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    dialogs.answers = {{files.dir.filePath(QStringLiteral("umgekehrt"))}};
    trainer->mnuBackupSession->trigger();
    TStrArray2D back;
    const std::string backup =
        QFile::encodeName(files.dir.filePath(QStringLiteral("umgekehrt.lum.backup"))).toStdString();
    QVERIFY(u_Fa0_2::LoadFromFile(backup, back));
    // The backup is compared with the unsorted pool, so the order has to match as well as the
    // entries.
    QCOMPARE(dump(back), dump(Pool));

    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_N);
    CheckFinished(trainer);
}

void tst_u_Train_a0_1_VnS::noTrainingSet_data()
{
    QTest::addColumn<QStringList>("listed");  // names in the folder, none of them written
    QTest::addColumn<QString>("lastBox");
    QTest::newRow("empty list") << QStringList{}
                                << describe(QStringLiteral("Fehler!#"),
                                            QString::fromUtf8("Es befinden sich keine Dateien in der Liste, "
                                                              "die geladen werden könnten."),
                                            MsgIcon::Error);
    QTest::newRow("a missing file") << QStringList{"fehlt.lum"}
                                    << describe(QStringLiteral("Fehler!"),
                                                QStringLiteral("Es konnten keine Vokabeln geladen werden."),
                                                MsgIcon::Error);
}

void tst_u_Train_a0_1_VnS::noTrainingSet()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, lastBox);
    ListedFiles files;
    // The names are put on the list without a file being written, so loading them is bound to
    // fail.
    for (const QString& name : listed)
        files.list.AddEntry(QFile::encodeName(files.dir.filePath(name)).toStdString());
    // Must exist before exec(), because the error boxes appear while the window starts and would
    // otherwise wait for a user.
    ScriptedMessageBoxes boxes;
    // what the last training left behind
    Pool = {{"alt", "old"}, {"noch", "still"}};
    // A valid index into the old pool. It has to become -1, or the trainer would go on with a card
    // from the earlier training.
    CurrentIndex = 1;
    HiddenText = "old";

    // Created directly and not through OpenTrainer, because this test runs the window as a modal
    // dialog and checks that it can be closed.
    TfrmTrain_a0_1_VnS trainer;
    frmTrain_a0_1_VnS = &trainer;
    QStringList seen;
    // exec() blocks, so the checks are queued to run inside its event loop, after the window has
    // been shown. A failing check leaves only this lambda, and the guard below then ends the
    // dialog.
    QTimer::singleShot(0, &trainer, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&trainer));
        seen << TrainingControls(trainer) << trainer.pnlVokabel->text() << trainer.pnlUebersetzung->text()
             << trainer.lblStatus->text();
        // nothing of training acts: the letters alone, clicks, menu items
        QCOMPARE(QApplication::focusWidget(), trainer.cmdClose);
        for (Qt::Key key : {Qt::Key_N, Qt::Key_B})
            QTest::keyClick(trainer.cmdClose, key);
        QTest::mouseClick(trainer.cmdNext, Qt::LeftButton);
        QTest::mouseClick(trainer.cmdNext2, Qt::LeftButton);
        trainer.mnuCmdNext->trigger();
        trainer.mnuCmdNext2->trigger();
        trainer.mnuBackupSession->trigger();
        // Read after all the attempts: the index must still be -1, the status empty and the window
        // open, so that none of the keys or clicks closed it.
        seen << QString::number(CurrentIndex) << trainer.lblStatus->text() << QString::number(trainer.isVisible());
        QTest::keyClick(trainer.cmdClose, Qt::Key_A);  // "&Abbrechen" alone closes it
    });
    QTimer guard;
    // Ends the dialog with -1 after five seconds if the letter A did not close it, so a failure is
    // reported and the test does not hang.
    connect(&guard, &QTimer::timeout, &trainer, [&trainer] { trainer.done(-1); });
    guard.start(5000);
    QVERIFY(trainer.exec() != -1);

    // In order: the controls, the word, the translations and the status before the attempts, then
    // the index, the status and the visibility after them.
    QCOMPARE(seen, (QStringList{"00000", "", "", "", "-1", "", "1"}));
    QVERIFY(!boxes.shown.isEmpty());
    QCOMPARE(describe(boxes.shown.last()), lastBox);
    // The empty list gives one box, and one missing file gives two.
    QCOMPARE(boxes.shown.size(), listed.size() + 1);  // the reader's box, then the closing one
}

void tst_u_Train_a0_1_VnS::nothingActsWhileThePoolIsBuilt()
{
    ListedFiles files;
    files.Add("a.lum", ThreeWords);
    files.Add("b.lum", {{"Katze", "cat"}});
    // a training that ended with its last card on show, at a row the new pool
    // does not have while it is built
    Pool = {{"x"}, {"y"}, {"z"}};
    // Row 2 would be out of range while the new pool has fewer than three rows, so the index has
    // to be reset before the building starts.
    CurrentIndex = 2;

    // Declared before the trainer, which builds the pool in its constructor and would otherwise
    // report to nobody.
    WatchingProgress watching;
    OpenTrainer trainer;
    // Two files with three steps each give six records. All must be alike, so the controls are
    // already off and the index reset at the first step.
    QCOMPARE(watching.seen, QStringList(6, QStringLiteral("00000 -1")));  // three steps per file
    // Three words and one word make four: the keys tried during the building dropped nothing.
    QCOMPARE(Pool.size(), std::size_t(4));
    QCOMPARE(TotalCount, 4);
    QCOMPARE(Status(trainer), QStringLiteral("4 / 4 verbleiben"));
    CheckCardOnShow(trainer);
}

void tst_u_Train_a0_1_VnS::trainingStartsOnlyOnFirstShow()
{
    ListedFiles files;
    files.Add("a.lum", ThreeWords);
    WatchingProgress watching;
    OpenTrainer trainer;
    // Dropping a card makes a second start visible: it would put the status back from "2 / 3" to
    // "3 / 3".
    Press(Qt::Key_N);
    const QString word = Word(trainer);
    trainer->hide();
    trainer->show();
    QVERIFY(QTest::qWaitForWindowExposed(trainer.window.get()));
    // The progress display was opened for the first show and not for the second.
    QCOMPARE(watching.shown, 1);  // built once
    QCOMPARE(Status(trainer), QStringLiteral("2 / 3 verbleiben"));
    QCOMPARE(Word(trainer), word);
}

void tst_u_Train_a0_1_VnS::longTextsShownWhole_data()
{
    QTest::addColumn<QStringList>("row");
    // wrapping alone is enough for the word, for the translations
    QTest::addColumn<bool>("wordFullSize");
    QTest::addColumn<bool>("fullSize");
    QTest::newRow("a list that ran past both ends on one line")
        << QStringList{"Haus", "abode", "building", "domicile", "dwelling", "home", "house", "household", "residence"}
        << true << true;
    QStringList many{QStringLiteral("Verbindung")};
    for (const char* t : {"connection", "link", "relationship", "association", "compound", "bond", "junction",
                          "liaison", "combination", "affiliation", "alliance", "coupling", "contact", "union",
                          "conjunction", "interconnection", "correspondence", "communication"})
        many << QString::fromLatin1(t);
    QTest::newRow("eighteen translations, some long") << many << true << false;
    // These words have no space to wrap at and are wider than the panel, so the smaller face is
    // needed for the word as well as for the translations.
    QTest::newRow("words too long for one line")
        << QStringList{QString::fromUtf8("Donaudampfschifffahrtsgesellschaftskapitänsmütze"),
                       QStringLiteral("captain's cap of the Danube steamship company"),
                       QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaensmuetze")}
        << false << false;
}

// Word and translations stand whole within the panels' fixed rectangles: a
// long list wraps onto more lines, and takes a smaller face only where
// wrapping is not enough; nothing is cut or elided.
void tst_u_Train_a0_1_VnS::longTextsShownWhole()
{
    QFETCH(QStringList, row);
    QFETCH(bool, wordFullSize);
    QFETCH(bool, fullSize);
    TStrArray entry;
    for (const QString& cell : row)
        entry.push_back(cell.toStdString());
    ListedFiles files;
    files.Add("lang.lum", {entry});
    OpenTrainer trainer;
    // Reveals the translations, so that the long text and not the short placeholder is measured.
    QTest::keyClick(trainer.window.get(), Qt::Key_S);
    const QString joined = row.mid(1).join(QStringLiteral(", "));
    QCOMPARE(Shown(trainer), joined);
    QCOMPARE(Word(trainer), row.first());
    for (QLabel* panel : {trainer->pnlVokabel, trainer->pnlUebersetzung}) {
        QVERIFY2(ShownWhole(panel), qPrintable(panel->objectName()));
        // The panel has to keep its size: growing to hold the text would also satisfy the check
        // before this one.
        QCOMPARE(panel->size(), QSize(265, 41));
    }
    // The full face is 11 pixels. Comparing with the expected flag tests both ways: the face
    // shrinks where wrapping is not enough and stays as it is where it does suffice.
    QCOMPARE(trainer->pnlVokabel->font().pixelSize() == 11, wordFullSize);
    QCOMPARE(trainer->pnlUebersetzung->font().pixelSize() == 11, fullSize);
    // the placeholder again, in the full face
    QTest::keyClick(trainer.window.get(), Qt::Key_S);
    // The smaller face must not stick to the panel once a short text is back on it.
    QCOMPARE(trainer->pnlUebersetzung->font().pixelSize(), 11);
}

// The status with seven-digit counts ends within the window.
void tst_u_Train_a0_1_VnS::sevenDigitCountsFit()
{
    ListedFiles files;
    files.Add("eins.lum", ThreeWords);
    OpenTrainer trainer;
    const QString counts = QStringLiteral("1000000 / 1000000 verbleiben");
    // The text is set directly, since reaching such counts through the list would take a million
    // words.
    trainer->SetStatusText(counts);
    const QLabel* status = trainer->lblStatus;
    QCOMPARE(status->text(), counts);
    QCOMPARE(status->pos(), QPoint(312, 56));
    // Two conditions are needed: the text fits in the label, and the label's right edge lies
    // within its parent. A label wide enough for the text could still run out of the window.
    QVERIFY(QFontMetrics(status->font()).horizontalAdvance(counts) <= status->contentsRect().width());
    QVERIFY(status->geometry().right() < status->parentWidget()->width());
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// declared in a source file and not in a header, so the generated moc code has to be included
// after it.
QTEST_MAIN(tst_u_Train_a0_1_VnS)
#include "tst_u_Train_a0_1_VnS.moc"
