#include "platform/Collation.h"

#include <QCollator>
#include <QLocale>

namespace platform {

int CompareIgnoringCase(const QString& a, const QString& b)
{
    // one collator for the run, made for the locale in force at its first use
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

}  // namespace platform
