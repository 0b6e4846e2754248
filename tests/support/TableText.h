#pragma once
// Vocabulary tables as text in tests, both ways: written short in a data row,
// and dumped readably for comparisons.

#include "storage/u_Include.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A table written as "Haus,house,home/Baum,tree" (rows by "/", cells by ","),
// so that data rows stay readable; "<>" is a row without cells, "-" the empty
// table.
inline TStrArray2D table(const QString& text)
{
    TStrArray2D t;
    if (text == QLatin1String("-"))
        return t;
    for (const QString& row : text.split(QLatin1Char('/'))) {
        TStrArray r;
        if (row != QLatin1String("<>"))
            for (const QString& cell : row.split(QLatin1Char(',')))
                r.push_back(cell.toStdString());
        t.push_back(r);
    }
    return t;
}

// One line per row in brackets, cells separated by " | ", bytes outside
// printable ASCII escaped, so that a difference shows where it is.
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
