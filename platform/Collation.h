#pragma once
// The one order in which the program sorts text for the user: the user's
// locale, ignoring case. The sorted file list and the sorting of translations
// both use it, so both order text alike. Where the user has set no locale (C
// or POSIX, as on minimal systems and in containers), the program, whose
// interface is German, sorts and formats as German.

#include <QLocale>
#include <QString>
#include <QStringView>

namespace platform {

// The locale the program formats in (dates and numbers, also in Qt's own
// dialogs): the user's, or German where the user's is C or POSIX.
QLocale ProgramLocale();

// Makes ProgramLocale() Qt's default locale; the program calls it at start-up.
void UseProgramLocale();

// The locale whose order CompareIgnoringCase follows: the user's collation,
// or German where it is C or POSIX.
QLocale CollationLocale();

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
