#include "vcl/grid/ink.h"

#include <QImage>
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
    if (done)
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
// or its selection; an image of the exposed area takes them, one byte a pixel, and is drawn once.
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
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        throw std::bad_alloc();
    image.setColorTable({0, frame.textColor.rgba(), frame.highlightColor.rgba(),
                         frame.highlightedTextColor.rgba()});
    image.fill(0);
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();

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
        const qsizetype start = std::max<qsizetype>(selectionStart - frame.text.rowStart(row), 0);
        const qsizetype end = selectionEnd - frame.text.rowStart(row);
        if (selectionStart < selectionEnd && end > 0 && start <= length) {
            mark(x, qreal(start), qreal(std::min(end, length)), pixelTop, pixelBottom, Selected);
            if (end > length) {
                const qreal bar = l.metrics.lineHeight / 4.0 / grid_units::real(l.metrics.cell);
                mark(x, qreal(length), qreal(length) + bar, pixelTop, pixelBottom, Selected);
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
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(x0 / ratio, y0 / ratio), image);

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
