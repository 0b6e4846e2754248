// The choice dialog: how it is closed decides its two flags; an empty list
// closes it at once; OK without a selection warns and keeps it open.

#include "app/u_Select.h"
#include "support/WindowTesting.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <functional>

namespace {

// Fills the dialog the way the main window does.
void Prepare(TfrmSelect& dialog, const QStringList& entries)
{
    dialog.setWindowTitle(QStringLiteral("Trainerauswahl"));
    dialog.NoSelectionText = QString::fromUtf8("Bitte wählen Sie einen Trainer aus!");
    dialog.lblHeadline->setText(QString::fromUtf8("Bitte wählen Sie einen Trainer aus :"));
    dialog.cmdCancel->setText(QStringLiteral("&Abbrechen"));
    dialog.cmdOk->setText(QStringLiteral("&Ok"));
    // Emptied first, so that filling the same dialog twice would not add the entries twice.
    dialog.ListBox->clear();
    dialog.ListBox->addItems(entries);
    // Reset before each showing, as the caller reads them afterwards to learn how the dialog was
    // closed.
    dialog.Cancelled = false;
    dialog.Confirmed = false;
}

// The ways to close the dialog that closing() tries. EscapeOnOk differs from Escape in the widget
// that has the focus when the key comes.
enum class Closing { OkButton, Enter, CancelButton, Escape, EscapeOnOk, CloseEvent };

}  // namespace

Q_DECLARE_METATYPE(Closing)

class tst_u_Select : public QObject {
    Q_OBJECT
private slots:
    void shape();
    void closing_data();
    void closing();
    void confirmedIndex_data();
    void confirmedIndex();
    void emptyListClosesAtOnce();
    void okWithoutSelectionWarns();
};

void tst_u_Select::shape()
{
    TfrmSelect dialog;
    // The entries are not in alphabetical order, so a list that sorted them would be noticed, and
    // one holds tags that must stay as they are.
    Prepare(dialog, {QStringLiteral("zwei"), QStringLiteral("eins <b>drei</b>")});
    const Qt::WindowFlags flags = dialog.windowFlags();
    // This hint turns off the window manager's default decorations, so the close button and the
    // system menu are missing unless asked for.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(dialog.size(), QSize(252, 170));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(dialog.lblHeadline->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(dialog.lblHeadline->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(dialog.font().pixelSize(), 11);

    QCOMPARE(dialog.ListBox->geometry(), QRect(21, 32, 209, 89));
    QCOMPARE(dialog.cmdOk->geometry(), QRect(44, 136, 75, 25));
    QCOMPARE(dialog.cmdCancel->geometry(), QRect(132, 136, 75, 25));
    QVERIFY(dialog.cmdOk->isDefault());
    QCOMPARE(dialog.ListBox->selectionMode(), QAbstractItemView::SingleSelection);
    // At 13 pixels a row, the five trainer entries take 65 of the list's 89 pixels of height.
    QCOMPARE(dialog.ListBox->visualItemRect(dialog.ListBox->item(0)).height(), 13);
    QCOMPARE(TabOrder(&dialog), (QStringList{"ListBox", "cmdOk", "cmdCancel"}));

    dialog.show();
    // The selection of the first entry, the label's size and the centring are checked after this,
    // once the dialog has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // entries keep the caller's order; the first is selected on showing
    QCOMPARE(dialog.ListBox->item(0)->text(), QStringLiteral("zwei"));
    QCOMPARE(dialog.ListBox->item(1)->text(), QStringLiteral("eins <b>drei</b>"));
    QCOMPARE(dialog.ListBox->selectedItems().value(0), dialog.ListBox->item(0));
    QCOMPARE(dialog.lblHeadline->pos(), QPoint(8, 8));
    // The label is exactly as large as its text needs, so a longer headline makes it wider.
    QCOMPARE(dialog.lblHeadline->size(), dialog.lblHeadline->sizeHint());
    // Measured with the window frame and against the whole screen, not the part left free by
    // panels.
    QCOMPARE(dialog.frameGeometry().center(), dialog.screen()->geometry().center());
}

void tst_u_Select::closing_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("OK button") << Closing::OkButton << true << false;
    QTest::newRow("Enter right after showing") << Closing::Enter << true << false;
    QTest::newRow("cancel button") << Closing::CancelButton << false << true;
    QTest::newRow("Esc") << Closing::Escape << false << true;
    QTest::newRow("Esc while OK has the focus") << Closing::EscapeOnOk << false << true;
    // Neither flag is set here, which lets a caller tell a closed window from a pressed cancel
    // button.
    QTest::newRow("closed by the window system") << Closing::CloseEvent << false << false;
}

void tst_u_Select::closing()
{
    QFETCH(Closing, closing);
    QFETCH(bool, confirmed);
    QFETCH(bool, cancelled);
    TfrmSelect dialog;
    Prepare(dialog, {QStringLiteral("Trainer a0.1   (View & Show)")});
    // The callback acts while the dialog is open, and the result comes back after it has closed.
    const int result = ExecWith(dialog, [&] {
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        // The focus can arrive a little after the dialog appears, so this waits for it. Key
        // presses sent earlier could miss the list.
        QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox);
        switch (closing) {
        case Closing::OkButton:
            QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
            break;
        case Closing::Enter:
            Press(Qt::Key_Return);
            break;
        case Closing::CancelButton:
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
            break;
        case Closing::Escape:
            Press(Qt::Key_Escape);
            break;
        case Closing::EscapeOnOk:
            // Tab moves from the list to the OK button, the next in the tab order. Escape must
            // cancel there too and not press the button.
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog.cmdOk);
            Press(Qt::Key_Escape);
            break;
        case Closing::CloseEvent:
            dialog.close();
            break;
        }
    });
    QVERIFY(result != -1);  // the dialog closed itself, not the guard
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.Confirmed, confirmed);
    QCOMPARE(dialog.Cancelled, cancelled);
    // The index is -1 unless the choice was confirmed, so it can't be mistaken for the first
    // entry, which is 0.
    QCOMPARE(dialog.ConfirmedIndex, confirmed ? 0 : -1);
}

void tst_u_Select::confirmedIndex_data()
{
    QTest::addColumn<int>("down");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("index");
    QTest::newRow("first, as shown") << 0 << true << 0;
    QTest::newRow("second") << 1 << true << 1;
    QTest::newRow("last") << 3 << true << 3;
    // The selection stands on row 3 when Escape comes, yet the index has to be -1: a row that was
    // merely selected is not a choice.
    QTest::newRow("last, then cancelled") << 3 << false << -1;
}

// Of several entries the dialog tells which one was confirmed; the trainers'
// entries and the card list's fit the list without scrolling.
void tst_u_Select::confirmedIndex()
{
    QFETCH(int, down);
    QFETCH(bool, confirm);
    QFETCH(int, index);
    TfrmSelect dialog;
    Prepare(dialog,
            {QStringLiteral("Trainer a0.1   (View & Show)"), QStringLiteral("Trainer a0.1   (View & Show, umgekehrt)"),
             QStringLiteral("Trainer a0.1   (Karteikasten)"), QStringLiteral("Trainer a0.1   (Karteikasten, umgekehrt)"),
             QStringLiteral("Kartei   (Karten und Fortschritt)")});
    // Gathered inside the callback, because scroll bars and row positions mean something while the
    // dialog is on the screen, and checked after it has closed.
    bool allShown = false;
    ExecWith(dialog, [&] {
        // every entry whole: its text within the list's width, the last row within its height
        const QFontMetrics metrics(dialog.ListBox->font());
        allShown =
            !dialog.ListBox->horizontalScrollBar()->isVisible()
            && dialog.ListBox->viewport()->rect().contains(dialog.ListBox->visualItemRect(dialog.ListBox->item(dialog.ListBox->count() - 1)));
        // The measured text must be narrower than the visible part of the list, so that a text
        // which just touches the edge counts as too wide.
        for (int i = 0; i < dialog.ListBox->count(); ++i)
            allShown =
                allShown
                && metrics.horizontalAdvance(dialog.ListBox->item(i)->text()) < dialog.ListBox->viewport()->width();
        QTRY_COMPARE(QApplication::focusWidget(), dialog.ListBox);
        for (int i = 0; i < down; ++i)
            Press(Qt::Key_Down);
        Press(confirm ? Qt::Key_Return : Qt::Key_Escape);
    });
    QVERIFY(allShown);
    QCOMPARE(dialog.Confirmed, confirm);
    QCOMPARE(dialog.ConfirmedIndex, index);
}

void tst_u_Select::emptyListClosesAtOnce()
{
    TfrmSelect dialog;
    Prepare(dialog, {});
    // The callback does nothing, so the dialog has to end by itself. Rejected is 0 and so differs
    // from the -1 that stands for the guard.
    QCOMPARE(ExecWith(dialog, [] {}), int(QDialog::Rejected));
    QVERIFY(!dialog.Confirmed);
    QVERIFY(!dialog.Cancelled);
}

void tst_u_Select::okWithoutSelectionWarns()
{
    TfrmSelect dialog;
    Prepare(dialog, {QStringLiteral("Editor a0.1")});
    QString warning;
    bool stillOpen = false;
    const int result = ExecWith(dialog, [&] {
        // The first entry is selected on showing and has to be deselected here. Qt leaves the
        // current row as it is, so OK must go by the selection and not by the current row.
        dialog.ListBox->clearSelection();
        // Queued before the click on OK, because that click does not return while the warning is
        // open. The timer fires in the warning's own event loop and answers it.
        QTimer::singleShot(0, &dialog, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            warning = QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(box->windowTitle(), box->text(), buttons.join(QLatin1Char(',')))
                          .arg(int(box->icon()))
                          .arg(box->parentWidget() == &dialog);
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        // Read after the warning has been closed, to show that the choice dialog outlasts it. The
        // cancel button then ends the dialog, which sets the flag checked last.
        stillOpen = dialog.isVisible();
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    // The final 1 says that the warning has the dialog as its parent, which keeps it in front of
    // it. The text is the one Prepare put into NoSelectionText.
    QCOMPARE(warning,
             QString::fromUtf8("Warning|Bitte wählen Sie einen Trainer aus!|OK|%1|1").arg(int(QMessageBox::Warning)));
    QVERIFY(stillOpen);
    QVERIFY(result != -1);
    QVERIFY(!dialog.Confirmed);
    QVERIFY(dialog.Cancelled);
}

QTEST_MAIN(tst_u_Select)
#include "tst_u_Select.moc"
