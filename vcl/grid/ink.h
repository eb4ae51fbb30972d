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
#include <optional>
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
    // where it is instead, so that the rows' runs never take more than a sixteenth of the text;
    // a block's are never more than its two halves' together.
    bool kept(int row) const { return levels[0].lengths[std::size_t(row)] >= 0; }
    std::span<const Run> runs(int row) const { return levels[0].runs(std::size_t(row)); }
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

    // The runs of rows in blocks of 1, 2, 4, ... rows, each block's the union of its two halves':
    // rows that fall on the same pixels are marked together, a block at a time. A block's rows
    // have one length, or none when they differ or one of them is read where it is (-1).
    struct Level
    {
        std::vector<Run> all;
        std::vector<std::uint32_t> starts;
        std::vector<std::int32_t> lengths;
        std::span<const Run> runs(std::size_t block) const
        {
            return {all.data() + starts[block], all.data() + starts[block + 1]};
        }
    };
    std::vector<Level> levels;
    bool done = false;
    // What one paint works in, kept from paint to paint.
    std::vector<uchar> mask;
    std::vector<Span> open, next;
    // The rectangles of ink, selection and selected ink in device pixels, and the view they are
    // of.
    std::array<std::vector<QRect>, 3> rectangles;
    std::vector<QRectF> logical;
    struct View
    {
        int top, left;
        qreal scale;
        int viewWidth, viewHeight;
        bool centred;
        grid_units::Fixed widest, cell;
        int lineHeight;
        QRect exposed;
        qreal ratio;
        qsizetype selectionStart, selectionEnd;
        friend bool operator==(const View &, const View &) = default;
    };
    std::optional<View> drawn;
    void findRectangles(const Frame &frame, int x0, int y0, int width, int height);
};

} // namespace vcl
