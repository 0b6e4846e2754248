#include "platform/Collation.h"

#include <QCollator>
#include <QLocale>

namespace platform {
namespace {

// one collator for the run, made for the locale in force at its first use
const QCollator& collator()
{
    static const QCollator c = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return c;
}

}  // namespace

int CompareIgnoringCase(const QString& a, const QString& b)
{
    return collator().compare(a, b);
}

int CompareIgnoringCase(QStringView a, QStringView b)
{
    return collator().compare(a, b);
}

}  // namespace platform
