#pragma once
// The about window: the program's name, its version and a credit text. A
// sizeable tool window with only a close box, 338 x 214 pixels with its frame;
// the labels keep their places when it is resized.

#include <QDialog>
#include <QElapsedTimer>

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Gives the window its outer size with the frame the window system has
    // drawn so far, narrows the first line to the room it has, and centres.
    void FitToFrame();
    QPoint CentredFramePosition() const;

    bool settling_ = false;  // the frame may still change the fit
    bool fitQueued_ = false;
    QElapsedTimer sinceShown_;
};

extern TfrmAbout* frmAbout;
