#pragma once
// The about window: the program's name, its version and a credit text. A
// sizeable tool window with only a close box; the labels keep their places
// when it is resized.

#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    QLabel* lblAusgabe;
    QLabel* lblAppName;
    QLabel* lblAppVers;
    QLabel* lblBy;

    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmAbout* frmAbout;
