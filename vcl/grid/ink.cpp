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
    levels = {};
    drawn.reset();
}

namespace {

// The union of two sorted lists of runs.
void unite(std::span<const GridInk::Run> a, std::span<const GridInk::Run> b,
           std::vector<GridInk::Run> &out)
{
    const std::size_t first = out.size();
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() || j != b.end()) {
        const GridInk::Run next =
            j == b.end() || (i != a.end() && i->start < j->start) ? *i++ : *j++;
        if (out.size() > first && next.start <= out.back().end)
            out.back().end = std::max(out.back().end, next.end);
        else
            out.push_back(next);
    }
}

} // namespace

void GridInk::index(const GridText &text)
{
    const int rows = text.rowCount();
    if (done && levels[0].lengths.size() == std::size_t(rows))
        return;
    drawn.reset();
    std::vector<Level> found(1);
    Level &rowLevel = found[0];
    rowLevel.starts.reserve(std::size_t(rows) + 1);
    rowLevel.lengths.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        rowLevel.starts.push_back(std::uint32_t(rowLevel.all.size()));
        const std::string_view row = text.row(r);
        const std::size_t most = row.size() / 128 + 2;
        std::size_t count = 0;
        for (std::size_t at = findInk(row, 0); at < row.size(); at = findInk(row, at)) {
            const std::size_t end = findSpace(row, at);
            if (++count > most)
                break;
            rowLevel.all.push_back({std::uint32_t(at), std::uint32_t(end)});
            at = end;
        }
        if (count > most)
            rowLevel.all.resize(rowLevel.starts.back());
        rowLevel.lengths.push_back(count > most ? -1 : std::int32_t(row.size()));
    }
    rowLevel.starts.push_back(std::uint32_t(rowLevel.all.size()));
    // Each level halves the blocks; a union is never longer than its halves together.
    while (found.back().lengths.size() > 1) {
        const Level &below = found.back();
        Level level;
        const std::size_t blocks = below.lengths.size() / 2;
        level.starts.reserve(blocks + 1);
        level.lengths.reserve(blocks);
        for (std::size_t b = 0; b < blocks; ++b) {
            level.starts.push_back(std::uint32_t(level.all.size()));
            const std::int32_t length = below.lengths[2 * b];
            const bool alike = length >= 0 && below.lengths[2 * b + 1] == length;
            if (alike)
                unite(below.runs(2 * b), below.runs(2 * b + 1), level.all);
            level.lengths.push_back(alike ? length : -1);
        }
        level.starts.push_back(std::uint32_t(level.all.size()));
        level.all.shrink_to_fit();
        found.push_back(std::move(level));
    }
    levels = std::move(found);
    done = true;
}

std::size_t GridInk::bytes() const
{
    std::size_t total = 0;
    for (const Level &level : levels)
        total += level.all.capacity() * sizeof(Run) +
            level.starts.capacity() * sizeof(std::uint32_t) +
            level.lengths.capacity() * sizeof(std::int32_t);
    return total;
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
    // The same view as last time, as when the window is exposed again, is drawn as it was.
    const View view {l.top,
                     l.left,
                     l.scale,
                     l.viewWidth,
                     l.viewHeight,
                     l.centred,
                     l.widest,
                     l.metrics.cell,
                     l.metrics.lineHeight,
                     frame.exposed,
                     ratio,
                     frame.selectionStart,
                     frame.selectionEnd};
    if (drawn != view) {
        drawn.reset();
        findRectangles(frame, x0, y0, width, height);
        drawn = view;
    }
    const QColor colours[] = {frame.textColor, frame.highlightColor, frame.highlightedTextColor};
    painter.save();
    painter.setPen(Qt::NoPen);
    for (std::size_t kind = 0; kind < rectangles.size(); ++kind) {
        const std::vector<QRect> &device = rectangles[kind];
        if (device.empty())
            continue;
        painter.setBrush(colours[kind]);
        if (ratio == 1) {
            painter.drawRects(device.data(), int(device.size()));
        } else {
            logical.clear();
            for (const QRect &r : device)
                logical.emplace_back(r.x() / ratio, r.y() / ratio, r.width() / ratio,
                                     r.height() / ratio);
            painter.drawRects(logical.data(), int(logical.size()));
        }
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

void GridInk::findRectangles(const Frame &frame, int x0, int y0, int width, int height)
{
    const GridLayout &l = frame.layout;
    const qreal ratio = frame.devicePixelRatio;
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
    // The pixel rows a row reaches into.
    const auto pixelRows = [&](int r) {
        const qreal top = l.rowY(r) * ratio - y0;
        return std::pair {std::max(0, inFrom(top)), std::min(height, inTo(top + lineHeight))};
    };
    const auto lineX = [&](int r) {
        return (grid_units::real(l.lineX(r)) * l.scale - l.left) * ratio - x0;
    };
    const GridPosition selectionFrom = frame.text.positionOf(selectionStart);
    const GridPosition selectionTo = frame.text.positionOf(selectionEnd);
    const qreal bar = l.metrics.lineHeight / 4.0 / grid_units::real(l.metrics.cell);
    // The selection's part of a row, and the narrow bar of the line break after it.
    const auto markSelection = [&](int r, int pixelTop, int pixelBottom) {
        const qsizetype length = frame.text.rowLength(r);
        const qsizetype start = std::max<qsizetype>(selectionStart - frame.text.rowStart(r), 0);
        const qsizetype end = selectionEnd - frame.text.rowStart(r);
        if (end <= 0 || start > length)
            return;
        const qreal x = lineX(r);
        mark(x, qreal(start), qreal(std::min(end, length)), pixelTop, pixelBottom, Selected);
        if (end > length)
            mark(x, qreal(length), qreal(length) + bar, pixelTop, pixelBottom, Selected);
    };
    // The last row from r on that falls on the same pixel rows as r: found in as many steps as
    // the rows there are a power of two, by doubling and then halving.
    const auto lastAlike = [&](int r, std::pair<int, int> pixels) {
        int step = 1;
        while (r + step < rows && pixelRows(r + step) == pixels)
            step *= 2;
        int low = r + step / 2, high = std::min(r + step, rows) - 1;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (pixelRows(mid) == pixels)
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    };
    int bandEnd = -1;
    std::pair<int, int> band;
    while (row < rows) {
        if (row > bandEnd) {
            band = pixelRows(row);
            if (band.first >= height)
                break;
            bandEnd = lastAlike(row, band);
        }
        const auto [pixelTop, pixelBottom] = band;
        // The largest block from this row within the rows on these pixel rows.
        std::size_t level = 0;
        while (level + 1 < levels.size()) {
            const int size = 2 << level;
            if (row % size != 0 || row + size - 1 > bandEnd ||
                levels[level + 1].lengths[std::size_t(row / size)] < 0)
                break;
            ++level;
        }
        const int size = 1 << level;
        if (pixelBottom > 0) {
            const qreal x = lineX(row);
            if (anySelection) {
                // Rows wholly selected, line breaks and all, are alike: one of them marks all.
                if (level > 0 && selectionFrom.row < row && row + size - 1 < selectionTo.row)
                    markSelection(row, pixelTop, pixelBottom);
                else
                    for (int r = row; r < row + size; ++r)
                        markSelection(r, pixelTop, pixelBottom);
            }
            const std::string_view text = frame.text.row(row);
            const qsizetype length = level == 0 ? qsizetype(text.size())
                                                : levels[level].lengths[std::size_t(row) >> level];
            // The cells in view, and the ink in them.
            const qsizetype first =
                std::clamp<qsizetype>(qsizetype(std::floor(-x / cell)) - 1, 0, length);
            const qsizetype last =
                std::clamp<qsizetype>(qsizetype(std::ceil((width - x) / cell)) + 1, 0, length);
            if (level > 0 || kept(row)) {
                for (const Run &run : levels[level].runs(std::size_t(row) >> level)) {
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
        row += size;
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
                rectangles[span.kind - 1].emplace_back(x0 + span.left, y0 + span.top,
                                                       span.right - span.left, y - span.top);
            }
        }
        std::swap(open, next);
    }
}

} // namespace vcl
