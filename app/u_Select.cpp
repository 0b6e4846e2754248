#include "app/u_Select.h"

#include "platform/widgets/AccessKeys.h"
#include "platform/widgets/WindowLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

TfrmSelect* frmSelect = nullptr;

TfrmSelect::TfrmSelect(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelect"));
    setWindowTitle(QStringLiteral("frmSelect"));
    setFixedSize(252, 170);

    platform::ApplyFormLook(this, platform::Navy);

    lblHeadline = platform::MakeLabel(this, "lblHeadline", platform::Green, 11, false);
    lblHeadline->move(8, 8);
    lblHeadline->adjustSize();

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(21, 32, 209, 89);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setSortingEnabled(false);
    ListBox->setUniformItemSizes(true);
    platform::FixItemHeight(ListBox, 13);
    // the headline is the list's label for a screen reader
    ListBox->setAccessibleName(QStringLiteral("Auswahl"));
    lblHeadline->setBuddy(ListBox);

    cmdOk = new QPushButton(QStringLiteral("cmdOk"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(44, 136, 75, 25);
    cmdOk->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("cmdCancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(132, 136, 75, 25);

    setTabOrder(ListBox, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    ListBox->setFocus();

    connect(cmdOk, &QPushButton::clicked, this, &TfrmSelect::cmdOkClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmSelect::cmdCancelClick);
    platform::EnableAccessKeysAlone(this);
}

TfrmSelect::~TfrmSelect()
{
    if (frmSelect == this)
        frmSelect = nullptr;
}

void TfrmSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    lblHeadline->adjustSize();
    platform::CentreOnScreen(this);
    FormShow();
}

void TfrmSelect::FormShow()
{
    if (ListBox->count() == 0) {
        // nothing to choose: close as soon as the dialog is up, unconfirmed
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // every entry shows whole, also in a face wider than the form font
    platform::FitListEntries(ListBox, 11);
    ListBox->setCurrentRow(0);
}

void TfrmSelect::cmdOkClick()
{
    if (ListBox->selectedItems().isEmpty()) {
        // a box of this dialog's own rather than platform::Tell: it belongs to
        // the dialog (its owner, modal over it), while the seam's boxes have
        // no owner window
        QMessageBox warning(QMessageBox::Warning, QStringLiteral("Warning"), NoSelectionText, QMessageBox::Ok, this);
        warning.setTextFormat(Qt::PlainText);
        warning.exec();
        return;
    }
    Confirmed = true;
    ConfirmedIndex = ListBox->row(ListBox->selectedItems().constFirst());
    accept();
}

void TfrmSelect::cmdCancelClick()
{
    Cancelled = true;
    reject();
}

void TfrmSelect::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the cancel button, so that Cancelled is set; every other way
    // of closing leaves both flags alone
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
