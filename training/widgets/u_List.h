#pragma once
// The file list window: the vocabulary files a training run draws on, kept in
// the order of the user's locale ignoring case, and the three options that
// steer how their contents are merged. It is created once at start-up and only
// hidden when it closes, so the list and the options last for the whole run.

#include "storage/u_Include.h"
#include "training/set/uFormat.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

class TfrmList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmList(QWidget* parent = nullptr);
    ~TfrmList() override;

    QListWidget* ListBox;
    QPushButton* cmdOk;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;  // merge entries with equal words
    QCheckBox* CheckBox2;  // remove duplicate translations within an entry
    QCheckBox* CheckBox3;  // sort the translations of each entry

    void FormCreate();
    void cmdAddClick();
    void cmdOkClick();
    void cmdRemoveClick();

    // Puts fileName on the list at its sorted place; among names that compare
    // equal it goes last. The name's bytes are kept as they are.
    void AddEntry(const std::string& fileName);

    // The entries in the list's order, each exactly as it was added.
    TStrArray Entries() const;

    // The three options as they are ticked now.
    uFormat::MergeOptions Options() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmList* frmList;
