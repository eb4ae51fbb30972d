#include "vcl/grid/ink.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vcl {

namespace {

constexpr std::uint64_t Spaces = 0x2020202020202020;
constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t Highs = 0x8080808080808080;

// The first byte of eight, in memory order, that is set in mask.
int firstByte(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(mask) / 8;
    else
        return std::countl_zero(mask) / 8;
}

// Eight characters at a time: the runs are found at the speed of reading the text.
std::size_t findInk(std::string_view row, std::size_t from)
{
    for (; from + 8 <= row.size(); from += 8) {
        std::uint64_t word;
        std::memcpy(&word, row.data() + from, 8);
        if (const std::uint64_t other = word ^ Spaces)
            return from + std::size_t(firstByte(other));
    }
    while (from < row.size() && row[from] == ' ')
        ++from;
    return from;
}

std::size_t findSpace(std::string_view row, std::size_t from)
{
    for (; from + 8 <= row.size(); from += 8) {
        std::uint64_t word;
        std::memcpy(&word, row.data() + from, 8);
        const std::uint64_t x = word ^ Spaces;
        // The bytes of x that are zero, which are the spaces; exact for the first of them.
        if (const std::uint64_t zero = (x - Ones) & ~x & Highs)
            return from + std::size_t(firstByte(zero));
    }
    while (from < row.size() && row[from] != ' ')
        ++from;
    return from;
}

// The pixels an extent from one edge to another reaches into, the first and one past the last.
// An edge on a pixel's border, less what the arithmetic lost on the way, reaches no further.
constexpr qreal Lost = 1e-7;
int inFrom(qreal edge)
{
    return int(std::floor(edge + Lost));
}
int inTo(qreal edge)
{
    return int(std::ceil(edge - Lost));
}

// The pixel indexes of one paint: what a pixel shows, as bits.
enum : uchar { Ink = 1, Selected = 2 };

} // namespace

void GridInk::clear()
{
    done = false;
    allRuns = {};
    rowRuns = {};
    dense = {};
}

void GridInk::index(const GridText &text)
{
    if (done && rowRuns.size() == std::size_t(text.rowCount()) + 1)
        return;
    std::vector<Run> runs;
    std::vector<std::uint32_t> starts;
    std::vector<bool> rowsDense;
    const int rows = text.rowCount();
    starts.reserve(std::size_t(rows) + 1);
    rowsDense.resize(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        starts.push_back(std::uint32_t(runs.size()));
        const std::string_view row = text.row(r);
        const std::size_t most = row.size() / 128 + 2;
        std::size_t found = 0;
        for (std::size_t at = findInk(row, 0); at < row.size(); at = findInk(row, at)) {
            const std::size_t end = findSpace(row, at);
            if (++found > most)
                break;
            runs.push_back({std::uint32_t(at), std::uint32_t(end)});
            at = end;
        }
        if (found > most) {
            runs.resize(starts.back());
            rowsDense[std::size_t(r)] = true;
        }
    }
    starts.push_back(std::uint32_t(runs.size()));
    runs.shrink_to_fit();
    allRuns = std::move(runs);
    rowRuns = std::move(starts);
    dense = std::move(rowsDense);
    done = true;
}

std::size_t GridInk::bytes() const
{
    return allRuns.capacity() * sizeof(Run) + rowRuns.capacity() * sizeof(std::uint32_t) +
        dense.capacity() / 8;
}

// Each row's cells are mapped to whole device pixels, every pixel a cell touches taking its ink
// or its selection, one byte a pixel; the pixels of each kind then go out as rectangles, a run of
// equal pixels across and the same run on the rows below it one rectangle, so that what is
// painted is the outline and the selection, not the view.
void GridInk::paint(QPainter &painter, const Frame &frame)
{
    index(frame.text);
    const GridLayout &l = frame.layout;
    const qreal ratio = frame.devicePixelRatio;
    const int x0 = int(std::floor(frame.exposed.left() * ratio));
    const int y0 = int(std::floor(frame.exposed.top() * ratio));
    const int width = int(std::ceil((frame.exposed.right() + 1) * ratio)) - x0;
    const int height = int(std::ceil((frame.exposed.bottom() + 1) * ratio)) - y0;
    if (width <= 0 || height <= 0)
        return;
    mask.assign(std::size_t(width) * std::size_t(height), 0);
    uchar *const bits = mask.data();
    const std::ptrdiff_t stride = width;

    const qreal pixels = l.scale * ratio;
    const qreal cell = grid_units::real(l.metrics.cell) * pixels;
    const qreal lineHeight = l.metrics.lineHeight * pixels;
    // Marks columns [from, to) of a row whose first cell starts at x, over pixel rows [top,
    // bottom).
    const auto mark = [&](qreal x, qreal from, qreal to, int top, int bottom, uchar bit) {
        const int left = std::max(0, inFrom(x + from * cell));
        const int right = std::min(width, inTo(x + to * cell));
        for (int y = top; y < bottom && left < right; ++y) {
            uchar *line = bits + y * stride;
            for (int px = left; px < right; ++px)
                line[px] |= bit;
        }
    };

    const qsizetype selectionStart = frame.selectionStart;
    const qsizetype selectionEnd = frame.selectionEnd;
    const bool anySelection = selectionStart < selectionEnd;
    const int rows = frame.text.rowCount();
    // The first row that reaches the exposed area.
    int row = std::clamp(l.top + int(std::floor((y0 / ratio) / l.scale / l.metrics.lineHeight)) - 1,
                         l.top, std::max(l.top, rows - 1));
    for (; row < rows; ++row) {
        const qreal top = l.rowY(row) * ratio - y0;
        if (top >= height)
            break;
        const int pixelTop = std::max(0, inFrom(top));
        const int pixelBottom = std::min(height, inTo(top + lineHeight));
        if (pixelBottom <= 0)
            continue;
        const qreal x = (grid_units::real(l.lineX(row)) * l.scale - l.left) * ratio - x0;
        const std::string_view text = frame.text.row(row);
        const qsizetype length = qsizetype(text.size());

        // The selection's part of this row, and the narrow bar of the line break after it.
        if (anySelection) {
            const qsizetype start =
                std::max<qsizetype>(selectionStart - frame.text.rowStart(row), 0);
            const qsizetype end = selectionEnd - frame.text.rowStart(row);
            if (end > 0 && start <= length) {
                mark(x, qreal(start), qreal(std::min(end, length)), pixelTop, pixelBottom,
                     Selected);
                if (end > length) {
                    const qreal bar = l.metrics.lineHeight / 4.0 / grid_units::real(l.metrics.cell);
                    mark(x, qreal(length), qreal(length) + bar, pixelTop, pixelBottom, Selected);
                }
            }
        }

        // The cells in view, and the ink in them.
        const qsizetype first =
            std::clamp<qsizetype>(qsizetype(std::floor(-x / cell)) - 1, 0, length);
        const qsizetype last =
            std::clamp<qsizetype>(qsizetype(std::ceil((width - x) / cell)) + 1, 0, length);
        if (kept(row)) {
            for (const Run &run : runs(row)) {
                if (qsizetype(run.end) <= first || qsizetype(run.start) >= last)
                    continue;
                mark(x, qreal(std::max<qsizetype>(run.start, first)),
                     qreal(std::min<qsizetype>(run.end, last)), pixelTop, pixelBottom, Ink);
            }
        } else {
            for (std::size_t at = findInk(text, std::size_t(first)); at < std::size_t(last);
                 at = findInk(text, at)) {
                const std::size_t stop = std::min(findSpace(text, at), std::size_t(last));
                mark(x, qreal(at), qreal(stop), pixelTop, pixelBottom, Ink);
                at = stop;
            }
        }
    }

    // The runs of each kind, row by row: a run the row above had too grows its rectangle down.
    for (auto &kind : rectangles)
        kind.clear();
    open.clear();
    for (int y = 0; y <= height; ++y) {
        next.clear();
        if (y < height) {
            const uchar *line = bits + y * stride;
            for (int px = 0; px < width;) {
                if (line[px] == 0) {
                    // Most of a row is background: eight pixels at a time past it.
                    std::uint64_t word = 0;
                    while (px + 8 <= width && (std::memcpy(&word, line + px, 8), word == 0))
                        px += 8;
                    while (px < width && line[px] == 0)
                        ++px;
                    continue;
                }
                const uchar kind = line[px];
                int end = px + 1;
                while (end < width && line[end] == kind)
                    ++end;
                next.push_back({px, end, y, kind});
                px = end;
            }
        }
        // Both lists run left to right: the runs that go on are found in one pass.
        std::size_t below = 0;
        for (const Span &span : open) {
            while (below < next.size() && next[below].left < span.left)
                ++below;
            if (below < next.size() && next[below].left == span.left &&
                next[below].right == span.right && next[below].kind == span.kind) {
                next[below].top = span.top;
                ++below;
            } else {
                rectangles[span.kind - 1].push_back(
                    QRectF((x0 + span.left) / ratio, (y0 + span.top) / ratio,
                           (span.right - span.left) / ratio, (y - span.top) / ratio));
            }
        }
        std::swap(open, next);
    }
    const QColor colours[] = {frame.textColor, frame.highlightColor, frame.highlightedTextColor};
    painter.save();
    painter.setPen(Qt::NoPen);
    for (std::size_t kind = 0; kind < rectangles.size(); ++kind) {
        if (rectangles[kind].empty())
            continue;
        painter.setBrush(colours[kind]);
        painter.drawRects(rectangles[kind].data(), int(rectangles[kind].size()));
    }
    painter.restore();

    // The caret inverts what is under it, a line's height at the least a pixel.
    if (frame.caret) {
        const QPainter::CompositionMode mode = painter.compositionMode();
        if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(l.caretRect(*frame.caret), frame.textColor);
        painter.setCompositionMode(mode);
    }
}

} // namespace vcl
