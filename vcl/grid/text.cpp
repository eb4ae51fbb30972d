/*
 * Turns a list of lines into one text addressed either by row and column or by a single offset. A
 * table of row starts, built whole or grown by one row, links the two: offsetOf() adds a column to
 * a start, positionOf() searches the starts, and pieces of text are cut through positionOf(). The
 * lines are read where they lie, so the table must be renewed after they change. The free
 * functions at the end find word edges within one line.
 */
#include "vcl/grid/text.h"

#include <QChar>

#include <new>

namespace vcl {

namespace {

// Stands in for a null or unusable list, so that the pointers to lines can be followed without a
// check.
const std::vector<String> noLines;

bool isSpace(char c)
{
    return QChar::isSpace(uchar(c));
}

// The characters a word ends at, as Qt's text engine has them.
bool isSeparator(char c)
{
    return std::string_view(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").find(c) != std::string_view::npos;
}

} // namespace

GridText::GridText() : attached(&noLines), shown(&noLines), rowStarts {0, 1} { }

void GridText::attach(const std::vector<String> *lines)
{
    attached = lines ? lines : &noLines;
    try {
        reindex();
    } catch (const std::bad_alloc &) {
        // The old index no longer matches the newly attached lines, so neither it nor the old
        // lines may stay in use.
        clear();
        throw;
    }
}

void GridText::reindex()
{
    // Built apart, so that the index in use stays whole if there is no room for the new one.
    std::vector<qsizetype> starts;
    // Lines "ab" and "c" give 0, 3, 5: each start counts the break before it, and the last entry
    // lies one past the end.
    starts.reserve(std::max<std::size_t>(attached->size(), 1) + 1);
    starts.push_back(0);
    for (const String &line : *attached)
        starts.push_back(starts.back() + qsizetype(line.size()) + 1);
    if (attached->empty())
        starts.push_back(1);
    rowStarts.swap(starts);
    shown = attached;
}

void GridText::indexAppended()
{
    const qsizetype length = qsizetype(attached->back().size()) + 1;
    // No lines index as one empty row: the first line takes its place.
    if (attached->size() == 1)
        rowStarts.assign({0, length});
    else
        rowStarts.push_back(rowStarts.back() + length);
    shown = attached;
}

void GridText::keep()
{
    kept = rowStarts;
}

void GridText::restoreKept() noexcept
{
    rowStarts.swap(kept);
    forgetKept();
    shown = attached;
}

void GridText::forgetKept() noexcept
{
    // Swapping with a temporary gives the memory back, which clear() on the vector would not.
    std::vector<qsizetype>().swap(kept);
}

void GridText::clear()
{
    shown = &noLines;
    // Every index holds two starts at the least, so this one needs no room it does not have.
    rowStarts.assign({0, 1});
}

qsizetype GridText::characterCount() const
{
    return shown->empty() ? 0 : rowStarts.back() - 1;
}

GridPosition GridText::clamped(GridPosition p) const
{
    // The row comes first, since the column's limit depends on it.
    p.row = std::clamp(p.row, 0, lastRow());
    p.column = std::clamp(p.column, 0, rowLength(p.row));
    return p;
}

qsizetype GridText::offsetOf(GridPosition position) const
{
    const GridPosition p = clamped(position);
    return rowStart(p.row) + p.column;
}

GridPosition GridText::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, rowStarts.back() - 1);
    // The closing entry is left out of the search. With starts 0, 3, 5, offset 2 gives row 0,
    // column 2, and offset 3 gives row 1, column 0.
    const auto after = std::upper_bound(rowStarts.begin(), rowStarts.end() - 1, offset);
    const int r = int(after - rowStarts.begin()) - 1;
    return clamped({r, int(offset - rowStart(r))});
}

GridSelection GridText::wholeRow(int row) const
{
    return {{row, 0},
            row < lastRow() ? GridPosition {row + 1, 0} : GridPosition {row, rowLength(row)}};
}

String GridText::text(qsizetype start, qsizetype end) const
{
    String result;
    result.reserve(std::size_t(std::abs(end - start)));
    forEachPiece(start, end, [&](std::string_view piece) { result += piece; });
    return result;
}

// A run of separators counts as a word: in "a += b", column 5 goes back to 2.
int previousWordStart(std::string_view s, int pos)
{
    while (pos > 0 && isSpace(s[pos - 1]))
        --pos;
    if (pos > 0 && isSeparator(s[pos - 1])) {
        --pos;
        while (pos > 0 && isSeparator(s[pos - 1]))
            --pos;
    } else {
        while (pos > 0 && !isSpace(s[pos - 1]) && !isSeparator(s[pos - 1]))
            --pos;
    }
    return pos;
}

int startOfWord(std::string_view s, int pos)
{
    const int length = int(s.size());
    if (pos == 0)
        return 0;
    if (pos == length && (isSpace(s[pos - 1]) || isSeparator(s[pos - 1])))
        return pos;
    // One further on, so that a column at a word's first letter finds that word, not the one
    // before.
    return previousWordStart(s, pos < length ? pos + 1 : pos);
}

int endOfWord(std::string_view s, int pos)
{
    const int length = int(s.size());
    if (pos >= length)
        return pos;
    if (isSeparator(s[pos])) {
        ++pos;
        while (pos < length && isSeparator(s[pos]))
            ++pos;
    } else {
        // On a space this moves nowhere, which lets nextWordStart() skip the spaces itself.
        while (pos < length && !isSpace(s[pos]) && !isSeparator(s[pos]))
            ++pos;
    }
    return pos;
}

int nextWordStart(std::string_view s, int pos)
{
    pos = endOfWord(s, pos);
    while (pos < int(s.size()) && isSpace(s[pos]))
        ++pos;
    return pos;
}

} // namespace vcl
