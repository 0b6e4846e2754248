#pragma once
// The one order in which the program sorts text for the user: the user's
// locale, ignoring case. The sorted file list and the sorting of translations
// both use it, so both order text alike.

#include <QString>
#include <QStringView>

namespace platform {

// Negative, zero or positive as a sorts before, with or after b.
int CompareIgnoringCase(const QString& a, const QString& b);

// The same order on views into longer texts, so that parts of one text sort
// without being copied out first.
int CompareIgnoringCase(QStringView a, QStringView b);

// True when a sorts strictly before b.
inline bool LessIgnoringCase(const QString& a, const QString& b)
{
    return CompareIgnoringCase(a, b) < 0;
}

}  // namespace platform
