#pragma once

// What the grid's tests share: the lines a grid shows, their text as Qt strings, and its places
// as a failed comparison prints them.

#include "vcl/grid/text_grid.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <vector>

using Lines = std::vector<String>;

Q_DECLARE_METATYPE(vcl::GridPosition)
Q_DECLARE_METATYPE(Lines)

namespace QTest {
template<> inline char *toString(const vcl::GridPosition &p)
{
    return qstrdup("(row " + QByteArray::number(p.row) + ", column " +
                   QByteArray::number(p.column) + ")");
}
} // namespace QTest

// The grid's text is single-byte: each byte one character.
inline QString qt(const String &s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

inline QStringList rowsOf(const Lines &lines)
{
    QStringList rows;
    rows.reserve(qsizetype(lines.size()));
    for (const String &line : lines)
        rows << qt(line);
    return rows;
}

inline Lines linesOf(const QStringList &rows)
{
    Lines lines;
    lines.reserve(std::size_t(rows.size()));
    for (const QString &row : rows)
        lines.push_back(row.toStdString());
    return lines;
}

// All that a grid shows, its rows joined by newlines.
inline QString allText(const vcl::TextGrid &grid)
{
    return qt(grid.content().text(0, grid.content().characterCount()));
}
