#pragma once
// Stand-in for the progress window: logs every call ("Restart",
// "SetMaximum(3)", "SetTitle(...)", "SetShown(true)", "Advance") and counts
// the Advance calls. Installs itself for its lifetime.

#include "platform/Progress.h"

#include <QStringList>

class CountingProgress final : public platform::Progress {
public:
    CountingProgress();
    ~CountingProgress() override;
    CountingProgress(const CountingProgress&) = delete;
    CountingProgress& operator=(const CountingProgress&) = delete;

    bool SetMaximum(int value) override;
    void Advance() override;
    void Restart() override;
    void SetShown(bool value) override;
    void SetTitle(const QString& text) override;

    int advances = 0;
    QStringList log;
};
