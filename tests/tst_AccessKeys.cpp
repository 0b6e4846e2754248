// Training by keys alone: while a button has the focus, the access letter of
// a button of the same window, pressed without a modifier, presses it; in the
// main window, the file list and the choice dialog. Alt with the letter still
// works; other controls keep their letters; disabled and hidden buttons are
// left alone.

#include "app/uAbout.h"
#include "app/u_Main.h"
#include "app/u_Select.h"
#include "platform/widgets/AccessKeys.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/WindowTesting.h"
#include "training/widgets/u_List.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace platform;

class tst_AccessKeys : public QObject {
    Q_OBJECT
private slots:
    void accessLetter_data();
    void accessLetter();
    void onlyEnabledVisibleButtonsOfTheWindow();
    void mainWindow_data();
    void mainWindow();
    void listWindow();
    void choiceDialog();
};

void tst_AccessKeys::accessLetter_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("letter");  // empty: none
    QTest::newRow("first letter") << QString::fromUtf8("&Nächste") << "N";
    QTest::newRow("inside, upper-cased") << QString::fromUtf8("Übe&r") << "R";
    QTest::newRow("umlaut") << QString::fromUtf8("&Übersicht") << QString::fromUtf8("Ü");
    QTest::newRow("&& is a plain &") << "Tom && Jerry"
                                     << "";
    QTest::newRow("after a plain &") << "a&&&b"
                                     << "B";
    QTest::newRow("& at the end") << "Ende&"
                                  << "";
    QTest::newRow("none") << "Datei"
                          << "";
}

void tst_AccessKeys::accessLetter()
{
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    const QChar found = AccessLetter(caption);
    QCOMPARE(found.isNull() ? QString() : QString(found), letter);
}

void tst_AccessKeys::onlyEnabledVisibleButtonsOfTheWindow()
{
    QDialog window;
    auto* first = new QPushButton(QStringLiteral("&Weiter"), &window);
    auto* disabled = new QPushButton(QStringLiteral("&Zurück"), &window);
    auto* hidden = new QPushButton(QStringLiteral("&Xtra"), &window);
    auto* second = new QPushButton(QStringLiteral("&Wieder"), &window);  // W again: the first in focus order wins
    auto* box = new QCheckBox(QStringLiteral("&Merken"), &window);
    disabled->setEnabled(false);
    hidden->hide();
    QDialog other;  // a button of another window is never pressed
    auto* foreign = new QPushButton(QStringLiteral("&Fremd"), &other);
    EnableAccessKeysAlone(&window);
    QStringList pressed;
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(first), static_cast<QAbstractButton*>(disabled),
                               static_cast<QAbstractButton*>(hidden), static_cast<QAbstractButton*>(second),
                               static_cast<QAbstractButton*>(box), static_cast<QAbstractButton*>(foreign)})
        connect(b, &QAbstractButton::clicked, this, [&pressed, b] { pressed << b->text(); });
    other.show();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_X, Qt::Key_F, Qt::Key_Q})
        QTest::keyClick(first, key);
    QTest::keyClick(first, Qt::Key_W, Qt::ShiftModifier);  // a letter with a modifier is no access key
    QVERIFY(pressed.isEmpty());
    QTest::keyClick(first, Qt::Key_W);
    QCOMPARE(pressed, QStringList{"&Weiter"});
    // a check box takes the focus and toggles
    QTest::keyClick(first, Qt::Key_M);
    QVERIFY(box->isChecked());
    QCOMPARE(QApplication::focusWidget(), box);
    // while the check box has the focus the letters act as well
    QTest::keyClick(box, Qt::Key_W);
    QCOMPARE(pressed, (QStringList{"&Weiter", "&Merken", "&Weiter"}));
}

void tst_AccessKeys::mainWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");  // the window that comes up; "Closed": the program ends
    QTest::newRow("T: trainer's choice") << int(Qt::Key_T) << "Trainerauswahl";
    QTest::newRow("B: editor's choice") << int(Qt::Key_B) << "Editorauswahl";
    QTest::newRow("L: the list") << int(Qt::Key_L) << "Liste";
    QTest::newRow("R: about") << int(Qt::Key_R) << QString::fromUtf8("Über ...");
    QTest::newRow("E: end") << int(Qt::Key_E) << "Closed";
}

void tst_AccessKeys::mainWindow()
{
    QFETCH(int, key);
    QFETCH(QString, opens);
    TfrmList list;
    frmList = &list;
    TfrmMain main;
    QSignalSpy closed(&main, &TfrmMain::Closed);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    main.cmdQuit->setFocus();  // the focus on any button of the window will do

    const bool ends = opens == QStringLiteral("Closed");
    QString opened;
    if (!ends)
        WhenModal([&](QWidget* modal) {
            opened = modal->windowTitle();
            modal->close();
        });
    QTest::keyClick(main.cmdQuit, Qt::Key(key));
    if (ends) {
        QCOMPARE(closed.count(), 1);
        QVERIFY(!main.isVisible());
    } else {
        QCOMPARE(opened, opens);
        QCOMPARE(closed.count(), 0);
        QVERIFY(main.isVisible());
    }
    frmList = nullptr;
}

void tst_AccessKeys::listWindow()
{
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    TfrmList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowActive(&list));

    // the list box keeps its letters for itself
    list.ListBox->setFocus();
    QTest::keyClick(list.ListBox, Qt::Key_Z);
    QVERIFY(list.CheckBox1->isChecked());

    list.cmdOk->setFocus();
    QTest::keyClick(list.cmdOk, Qt::Key_Z);  // "Doppelte Vokabeln &zusammenfassen"
    QVERIFY(!list.CheckBox1->isChecked());
    QCOMPARE(QApplication::focusWidget(), list.CheckBox1);
    QTest::keyClick(list.CheckBox1, Qt::Key_F);  // "Doppelte Übersetzungen ent&fernen"
    QVERIFY(list.CheckBox2->isChecked());
    QTest::keyClick(list.CheckBox2, Qt::Key_H);  // "&Hinzufügen": the dialog, cancelled
    QCOMPARE(dialogs.requests.size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E);  // "&Entfernen" on the empty list
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QString::fromUtf8("Keine Dateien zum löschen vorhanden."));

    // Alt with the letter works as before, whatever has the focus
    list.ListBox->setFocus();
    QTest::keyClick(list.ListBox, Qt::Key_S, Qt::AltModifier);  // "Übersetzungen &sortieren"
    QTRY_VERIFY(list.CheckBox3->isChecked());

    list.cmdAdd->setFocus();
    QTest::keyClick(list.cmdAdd, Qt::Key_O);  // "&Ok" closes, which only hides the list
    QVERIFY(list.isHidden());
}

void tst_AccessKeys::choiceDialog()
{
    for (const bool confirm : {false, true}) {
        TfrmSelect dialog;
        dialog.cmdOk->setText(QStringLiteral("&Ok"));
        dialog.cmdCancel->setText(QStringLiteral("&Abbrechen"));
        dialog.ListBox->addItem(QStringLiteral("Trainer a0.1   (View & Show)"));
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(dialog.ListBox, Qt::Key_A);  // the list has the focus: no button pressed
            QVERIFY(dialog.isVisible());
            QTest::keyClick(dialog.ListBox, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog.cmdOk);
            QTest::keyClick(dialog.cmdOk, confirm ? Qt::Key_O : Qt::Key_A);
        });
        QTimer guard;
        connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
        guard.start(5000);
        QVERIFY(dialog.exec() != -1);
        QCOMPARE(dialog.Confirmed, confirm);
        QCOMPARE(dialog.Cancelled, !confirm);
    }
}

QTEST_MAIN(tst_AccessKeys)
#include "tst_AccessKeys.moc"
