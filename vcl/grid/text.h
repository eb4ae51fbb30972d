#pragma once

// The grid's text, with no widget: the lines it is attached to, where each row begins in the
// text as a whole, and the places, pieces and word edges in it. It reads the lines where they
// are and keeps no copy of them.

#include "vcl/sysutils.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>
#include <vector>

namespace vcl {

// A place between characters: a row, and a column from 0 to that row's length.
struct GridPosition
{
    int row = 0;
    int column = 0;

    friend auto operator<=>(const GridPosition &, const GridPosition &) = default;
};

// A caret and the anchor of its selection, as QTextCursor holds them, with the x that a run of
// moves up and down keeps to (-1 until one starts).
struct GridSelection
{
    GridPosition anchor;
    GridPosition caret;
    int x = -1;

    // The caret and anchor together at position, as a click leaves them.
    static GridSelection at(GridPosition position) { return {position, position}; }

    bool hasSelection() const { return anchor != caret; }
    GridPosition start() const { return std::min(anchor, caret); }
    GridPosition end() const { return std::max(anchor, caret); }
    bool contains(GridPosition p) const { return p >= start() && p <= end(); }
};

class GridText
{
public:
    GridText();

    // Shows lines, which must outlive the attachment; null shows none. Lines that the memory
    // left cannot index are not shown, and std::bad_alloc is thrown on.
    void attach(const std::vector<String> *lines);
    // The attached lines changed: they are indexed anew. On std::bad_alloc the index is left as
    // it was, to fit the lines once they are put back as they were, and the exception goes on.
    void reindex();
    // One line was added at the end of the attached lines: the index grows by its row. On
    // std::bad_alloc the index is left as it was.
    void indexAppended();
    // For changes that may be undone: the index as it is now is kept (std::bad_alloc where there
    // is no room for it), until restoreKept() puts it back, needing no memory, or forgetKept().
    void keep();
    void restoreKept() noexcept;
    void forgetKept() noexcept;
    // Shows no lines until the next attach() or reindex(), as an index too large for the memory
    // left does.
    void clear();

    const std::vector<String> &lines() const { return *shown; }
    std::string_view row(int row) const
    {
        return std::size_t(row) < shown->size() ? std::string_view((*shown)[std::size_t(row)])
                                                : std::string_view();
    }
    int rowLength(int row) const { return int(this->row(row).size()); }
    // No lines at all show as one empty row, as an empty text box has one.
    int rowCount() const { return std::max(1, int(rowStarts.size()) - 1); }
    int lastRow() const { return rowCount() - 1; }
    // Past the last row, where the text ends.
    qsizetype rowStart(int row) const
    {
        return rowStarts[std::min(std::size_t(row), rowStarts.size() - 1)];
    }

    // The text as a whole counts a "\n" between rows, as a plain text box does.
    qsizetype characterCount() const;
    GridPosition clamped(GridPosition position) const;
    qsizetype offsetOf(GridPosition position) const;
    GridPosition positionOf(qsizetype offset) const;
    // The place after the last character.
    GridPosition end() const { return {lastRow(), rowLength(lastRow())}; }
    // A row and the line break after it, as a triple-click selects it; the last row has none.
    GridSelection wholeRow(int row) const;

    // Calls write with each piece of the text from start to end (offsets, either order): parts
    // of rows and the "\n" between them.
    template<class Write> void forEachPiece(qsizetype start, qsizetype end, Write write) const;
    String text(qsizetype start, qsizetype end) const;

private:
    const std::vector<String> *attached;
    const std::vector<String> *shown;
    // Where each row begins, and one past the end of the last.
    std::vector<qsizetype> rowStarts;
    std::vector<qsizetype> kept;
};

template<class Write> void GridText::forEachPiece(qsizetype start, qsizetype end, Write write) const
{
    const GridPosition from = positionOf(std::min(start, end));
    const GridPosition to = positionOf(std::max(start, end));
    for (int r = from.row; r <= to.row; ++r) {
        const std::string_view line = row(r);
        // Clamped to the line as it is now: the lines may have changed since they were indexed.
        const std::size_t begin =
            std::min(r == from.row ? std::size_t(from.column) : 0, line.size());
        const std::size_t stop =
            std::clamp(r == to.row ? std::size_t(to.column) : line.size(), begin, line.size());
        write(line.substr(begin, stop - begin));
        if (r != to.row)
            write(std::string_view("\n"));
    }
}

// Word edges inside one line, as a plain text box finds them (QTextEngine's word boundaries
// for single-byte text): back to where a word begins ...
int previousWordStart(std::string_view line, int column);
// ... the start of the word a column is in or just after ...
int startOfWord(std::string_view line, int column);
// ... its end ...
int endOfWord(std::string_view line, int column);
// ... and on past a word and the spaces after it.
int nextWordStart(std::string_view line, int column);

} // namespace vcl
