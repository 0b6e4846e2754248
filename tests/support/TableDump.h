#pragma once
// A vocabulary table as readable text for comparisons in tests: one line per
// row in brackets, cells separated by " | ", bytes outside printable ASCII
// escaped, so that a difference shows where it is.

#include "storage/u_Include.h"

#include <QByteArray>

inline QByteArray dump(const TStrArray2D& table)
{
    QByteArray out;
    for (const TStrArray& row : table) {
        out += '[';
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += " | ";
            for (unsigned char c : row[i]) {
                if (c >= 32 && c < 127 && c != '\\')
                    out += char(c);
                else
                    out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
            }
        }
        out += "]\n";
    }
    return out;
}
