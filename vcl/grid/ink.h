#pragma once

// The grid zoomed out below its font's size, where a cell is smaller than a glyph: each pixel
// shows ink when any character that is not a space falls in it, so that an outline one character
// wide stays a continuous line at every scale. What it keeps of the text is each row's runs of
// ink, found once for a set of lines; painting then costs the runs in view and the pixels, not
// the characters each pixel covers.

#include "vcl/grid/layout.h"
#include "vcl/grid/text.h"

#include <QColor>
#include <QRect>
#include <QRectF>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace vcl {

class GridInk
{
public:
    // Columns [start, end) of a row, none of them a space.
    struct Run
    {
        std::uint32_t start, end;
        friend bool operator==(const Run &, const Run &) = default;
    };

    // The lines changed: the runs are found again when next asked for.
    void clear();
    // Finds the runs of the text, unless they are found already. All or nothing: on
    // std::bad_alloc nothing is kept.
    void index(const GridText &text);
    bool indexed() const { return done; }

    // Whether a row's runs are kept. A row with more runs than a 128th of its length is read
    // where it is instead, so that the runs never take more than a sixteenth of the text.
    bool kept(int row) const { return !dense[std::size_t(row)]; }
    std::span<const Run> runs(int row) const
    {
        return {allRuns.data() + rowRuns[std::size_t(row)],
                allRuns.data() + rowRuns[std::size_t(row) + 1]};
    }
    // What the runs take, in bytes.
    std::size_t bytes() const;

    // What one paint of the zoomed-out view needs: where the rows are, the selection as offsets,
    // the caret when shown, and the colours.
    struct Frame
    {
        const GridText &text;
        const GridLayout &layout;
        QRect exposed;
        qreal devicePixelRatio;
        qsizetype selectionStart, selectionEnd;
        const GridPosition *caret;
        QColor textColor, highlightColor, highlightedTextColor;
    };
    // Paints the exposed part of the view; indexes the text first if need be.
    void paint(QPainter &painter, const Frame &frame);

private:
    // A run of equal pixels on a row, and the row its rectangle began on.
    struct Span
    {
        int left, right, top;
        uchar kind;
    };

    bool done = false;
    // What one paint works in, kept from paint to paint.
    std::vector<uchar> mask;
    std::vector<Span> open, next;
    std::array<std::vector<QRectF>, 3> rectangles;
    std::vector<Run> allRuns;
    // Where each row's runs begin in allRuns, and one past the last row's.
    std::vector<std::uint32_t> rowRuns;
    std::vector<bool> dense;
};

} // namespace vcl
