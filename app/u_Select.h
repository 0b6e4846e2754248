#pragma once
// The choice dialog: offers a list of entries and reports whether the user
// confirmed one, and which. The caller sets every text, fills the list, clears
// both flags, shows it with exec() and reads Confirmed (and ConfirmedIndex
// when it offered more than one entry); then it deletes it.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelect(QWidget* parent = nullptr);
    ~TfrmSelect() override;

    QListWidget* ListBox;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QLabel* lblHeadline;
    bool Cancelled = false;   // the cancel button (or Esc) closed the dialog
    bool Confirmed = false;   // OK closed the dialog with an entry selected
    int ConfirmedIndex = -1;  // the row OK confirmed; -1 while nothing was confirmed
    QString NoSelectionText;

    void FormShow();
    void cmdOkClick();
    void cmdCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmSelect* frmSelect;
