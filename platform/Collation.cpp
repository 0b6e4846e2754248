#include "platform/Collation.h"

#include <QCollator>
#include <QLocale>

namespace platform {
namespace {

// C and POSIX: no locale set
bool IsUnset(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

QLocale German()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

// one collator for the run, made for the locale in force at its first use
const QCollator& collator()
{
    static const QCollator c = [] {
        QCollator made{CollationLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return c;
}

}  // namespace

QLocale ProgramLocale()
{
    const QLocale user = QLocale::system();
    return IsUnset(user) ? German() : user;
}

void UseProgramLocale()
{
    // the user's own locale stays Qt's default as it is
    if (IsUnset(QLocale::system()))
        QLocale::setDefault(German());
}

QLocale CollationLocale()
{
    // the default locale's collation: the user's LC_COLLATE where the default
    // is the system's, otherwise the default itself
    const QLocale collation = QLocale().collation();
    return IsUnset(collation) ? German() : collation;
}

int CompareIgnoringCase(const QString& a, const QString& b)
{
    return collator().compare(a, b);
}

int CompareIgnoringCase(QStringView a, QStringView b)
{
    return collator().compare(a, b);
}

}  // namespace platform
