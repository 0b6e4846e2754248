#pragma once
// The Karteikasten's card states in tests: made short, and written as one
// readable line per card for comparisons.

#include "training/scheduler/uKarteikasten.h"

#include <QByteArray>

#include <vector>

namespace standtext {

// The day the tests call today; any day number will do.
constexpr qint64 kHeute = 2460000;

// A card answered before: in fach, due inTagen days after kHeute.
inline uKarteikasten::Stand bekannt(int fach, qint64 inTagen)
{
    return uKarteikasten::Stand{fach, kHeute + inTagen, false};
}

inline QByteArray text(const uKarteikasten::Stand& s)
{
    return QByteArray("Fach ") + QByteArray::number(s.fach) + " faellig " + QByteArray::number(s.faellig - kHeute)
           + (s.neu ? " neu" : "") + (s.zurueckgestellt ? " zurueckgestellt" : "");
}

inline QByteArray text(const std::vector<uKarteikasten::Stand>& staende)
{
    QByteArray out;
    for (const uKarteikasten::Stand& s : staende)
        out += text(s) + '\n';
    return out;
}

}  // namespace standtext
