/*
 * Registers itself as the progress display and turns each call into one line of text, so tests can
 * compare the order of calls.
 */
#include "support/CountingProgress.h"

CountingProgress::CountingProgress()
{
    platform::SetProgress(this);
}

CountingProgress::~CountingProgress()
{
    // Sets null, not an earlier display, so lifetimes must not overlap.
    platform::SetProgress(nullptr);
}

bool CountingProgress::SetMaximum(int value)
{
    log << QStringLiteral("SetMaximum(%1)").arg(value);
    return value > 0;
}

void CountingProgress::Advance()
{
    ++advances;
    log << QStringLiteral("Advance");
}

void CountingProgress::Restart()
{
    log << QStringLiteral("Restart");
}

void CountingProgress::SetShown(bool value)
{
    log << QStringLiteral("SetShown(%1)").arg(value ? QStringLiteral("true") : QStringLiteral("false"));
}

void CountingProgress::SetTitle(const QString& text)
{
    log << QStringLiteral("SetTitle(%1)").arg(text);
}
