#pragma once
// The progress window shared by every long operation. Created hidden at
// start-up, it lives for the whole run and is the progress display the
// formats and the training-set assembly drive while it exists.

#include "platform/Progress.h"

#include <QWidget>

class QProgressBar;

class TForm1 : public QWidget, public platform::Progress {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QProgressBar* ProgressBar1;

    // false (and nothing changes) for a value of 0 or below
    bool SetMaximum(int value) override;
    // one step forward, then the pending events are handled; at the maximum
    // nothing happens at all
    void Advance() override;
    void Restart() override;
    // true shows the window above the window whose work it shows
    void SetShown(bool value) override;
    void SetTitle(const QString& text) override;

    // How often pending events were handled so far.
    int EventPasses() const { return eventPasses_; }

private:
    void ProcessPendingEvents();
    // The window whose work the progress window shows: the modal window on
    // top, or else the active one; none when neither is another window.
    QWidget* Starter() const;
    // Makes the hidden window transient for `starter`, so that it shows
    // above it and stays there while shown.
    void StayAbove(QWidget* starter);

    int eventPasses_ = 0;
};

extern TForm1* Form1;
