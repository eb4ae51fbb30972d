#include "vcl/grid/text_grid.h"

#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QDrag>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace vcl {

namespace {

// The plain text box this grid replaces keeps a 4-pixel margin around its text, moves its
// horizontal bar 20 pixels a step and takes this much for a caret: the grid keeps all three.
constexpr int Margin = 4;
constexpr int HorizontalStep = 20;

const std::vector<String> noLines;

// Clipboard reads happen on the GUI thread only.
std::optional<qsizetype> clipboardTextLimit;

// Lengths in 64ths of a pixel, as Qt's text layout counts them: glyphs, selections and the caret
// placed in these units land on the very pixels a text layout gives them.
using Fixed = qint64;
constexpr Fixed fixed(int pixels)
{
    return Fixed(pixels) * 64;
}
qreal real(Fixed value)
{
    return qreal(value) / 64;
}
Fixed fixed(qreal value)
{
    return qRound64(value * 64);
}
// Qt's fixed-point division truncates.
constexpr Fixed half(Fixed value)
{
    return value / 2;
}

const QString PlainText = QStringLiteral("text/plain");

bool isSpace(char c)
{
    return QChar::isSpace(uchar(c));
}

// Whether no byte has its high bit set. A word at a time: a copy of the whole picture is checked.
bool isAscii(std::string_view s)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + sizeof seen <= s.size(); i += sizeof seen) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        seen |= word;
    }
    for (; i < s.size(); ++i)
        seen |= uchar(s[i]);
    return (seen & HighBits) == 0;
}

// The characters a word ends at, as Qt's text engine has them.
bool isSeparator(char c)
{
    return std::string_view(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").find(c) != std::string_view::npos;
}

// Word movement inside one line, as a plain text box moves: back to where a word begins ...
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

// ... the start of the word a position is in or just after ...
int startOfWord(std::string_view s, int pos)
{
    const int length = int(s.size());
    if (pos == 0)
        return 0;
    if (pos == length && (isSpace(s[pos - 1]) || isSeparator(s[pos - 1])))
        return pos;
    return previousWordStart(s, pos < length ? pos + 1 : pos);
}

// ... and its end ...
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
        while (pos < length && !isSpace(s[pos]) && !isSeparator(s[pos]))
            ++pos;
    }
    return pos;
}

// ... on past a word and the spaces after it.
int nextWordStart(std::string_view s, int pos)
{
    pos = endOfWord(s, pos);
    while (pos < int(s.size()) && isSpace(s[pos]))
        ++pos;
    return pos;
}

// A caret and the anchor of its selection, with the x a run of moves up and down keeps to.
struct Cursor
{
    GridPosition anchor;
    GridPosition caret;
    int x = -1;

    bool hasSelection() const { return anchor != caret; }
    GridPosition start() const { return std::min(anchor, caret); }
    GridPosition end() const { return std::max(anchor, caret); }
};

enum class Move { Left, Right, WordLeft, WordRight, Up, Down, LineStart, LineEnd, Start, End };

} // namespace

// The selected text, made when a paste asks for it. The lines it reads may change while it is
// on the clipboard: the grid tells it to take its text before they do.
class GridMimeData : public QMimeData
{
public:
    GridMimeData(TextGrid *grid, qsizetype start, qsizetype end)
        : grid(grid), start(start), end(end)
    {
    }

    QStringList formats() const override { return {PlainText}; }
    bool hasFormat(const QString &mimeType) const override { return mimeType == PlainText; }

    void keep()
    {
        if (!kept && grid)
            kept = latin1();
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray latin1() const;

    QPointer<TextGrid> grid;
    qsizetype start, end;
    std::optional<QByteArray> kept;
};

class TextGrid::Private
{
public:
    explicit Private(TextGrid *q) : q(q) { }

    // The lines and where each row begins in the text as a whole.
    std::string_view rowText(int row) const
    {
        return std::size_t(row) < lines->size() ? std::string_view((*lines)[row])
                                                : std::string_view();
    }
    int rowLength(int row) const { return int(rowText(row).size()); }
    int rowCount() const { return std::max(1, int(rowStarts.size()) - 1); }
    int lastRow() const { return rowCount() - 1; }
    qsizetype rowStart(int row) const { return rowStarts[std::size_t(row)]; }
    qsizetype offsetOf(GridPosition p) const { return rowStart(p.row) + p.column; }
    GridPosition clamped(GridPosition p) const;
    GridPosition positionOf(qsizetype offset) const;
    template<class Write> void forEachPiece(qsizetype start, qsizetype end, Write write) const;
    String text(qsizetype start, qsizetype end) const;
    void measureLines();
    void measureWidest();
    Fixed overhang(uchar c);
    Fixed rowWidth(int row);

    // Geometry: what a plain text box of the same font and size would have.
    void measureFont();
    int top() const { return q->verticalScrollBar()->value(); }
    int left() const { return q->horizontalScrollBar()->value(); }
    // The content offset above the first visible row: the top margin when scrolled to the top.
    int verticalOffset() const { return top() == 0 ? -Margin : 0; }
    int rowY(int row) const { return (row - top()) * lineHeight - verticalOffset(); }
    int rowHeight(int row) const { return lineHeight + (row == lastRow() ? Margin : 0); }
    bool centredNow() const;
    // Where a row's first character starts, in layout coordinates (not scrolled).
    Fixed lineX(int row) const;
    Fixed cursorX(GridPosition p) const { return lineX(p.row) + p.column * cell; }
    int columnAtX(int row, Fixed x) const;
    qreal documentWidth() const;
    QRectF cursorRectF(GridPosition p) const;
    QRect caretRect() const;
    GridPosition hitTest(QPointF point) const;
    void updateRanges();

    // Moving the caret, with the signals and repaints each change brings.
    void setCursor(const Cursor &next);
    bool movePosition(Cursor &c, Move move, bool keepAnchor) const;
    bool moveKey(QKeyEvent *event);
    void ensureVisible(int row);
    void ensureCaretVisible();
    void pageUpDown(bool down, bool keepAnchor, bool moveCaret);
    void setTop(int row) { q->verticalScrollBar()->setValue(row); }
    void setCaretOn();

    // The mouse.
    void setCursorPosition(GridPosition p, bool keepAnchor);
    void restore(const Cursor &c);
    void selectWordAt(GridPosition p);
    void extendWordwise(GridPosition suggested, qreal mouseX);
    void extendBlockwise(GridPosition suggested);
    void mouseMoved(QPointF pos);
    void startDrag();
    void autoScroll();

    void putOnClipboard(QClipboard::Mode mode);
    void keepClipboard();

    // Painting.
    struct Glyph
    {
        bool resolved = false;
        int font = -1;
        quint32 index = 0;
    };
    const Glyph &glyphFor(uchar c);
    void paint(QRect exposed);
    void paintRow(QPainter &painter, int row, int y, const QRect &exposed);
    void drawGlyphs(QPainter &painter, std::string_view text, int from, int to, Fixed x,
                    qreal baseline, const QColor &color);

    TextGrid *q;
    const std::vector<String> *lines = &noLines;
    std::vector<qsizetype> rowStarts {0, 1};
    // The widest row's width, with what its last glyph reaches past its cell.
    Fixed widest = 0;
    bool centred = false;
    // The text keeps the colours of the group current when the palette or the enabled state last
    // changed, as the plain text box's copy of its palette does: an inactive window leaves them.
    QPalette::ColorGroup textGroup = QPalette::Active;

    Fixed cell = 0;
    Fixed ascent = 0, descent = 0, leading = 0;
    int lineHeight = 1;
    int caretWidth = 1;

    Cursor cursor;
    bool focused = false;
    bool caretOn = false;
    QBasicTimer blinkTimer;
    qreal pageCaretY = 0;
    bool pageCaretYValid = false;

    bool mousePressed = false;
    bool mightStartDrag = false;
    QPoint mousePressPos;
    std::optional<Cursor> wordOnDoubleClick, lineOnTripleClick;
    QBasicTimer tripleClickTimer;
    QPointF tripleClickPoint;
    QBasicTimer autoScrollTimer;

    std::array<Glyph, 256> glyphs;
    std::array<std::optional<Fixed>, 256> overhangs;
    std::vector<QRawFont> rawFonts;
    std::vector<QList<quint32>> runIndexes;
    std::vector<QList<QPointF>> runPositions;

    std::vector<QPointer<GridMimeData>> lazyData;
};

QVariant GridMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != PlainText || (!kept && !grid))
        return {};
    if (type.id() == QMetaType::QByteArray) {
        const QByteArray bytes = latin1();
        // Plain text is read as UTF-8, which the ASCII of the picture already is.
        if (isAscii(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
            return bytes;
        return QString::fromLatin1(bytes).toUtf8();
    }
    const qsizetype whole = end - start;
    const qsizetype length = std::min(whole, ClipboardTextLimit::current().value_or(whole));
    if (kept)
        return QString::fromLatin1(kept->constData(), std::min(kept->size(), length));
    // Straight into the string a paste reads: the text is made once, in its final form.
    QString text;
    text.reserve(length);
    grid->d->forEachPiece(start, start + length, [&](std::string_view piece) {
        text.append(QLatin1String(piece.data(), qsizetype(piece.size())));
    });
    return text;
}

// Straight into the bytes a paste reads, in one pass.
QByteArray GridMimeData::latin1() const
{
    if (kept)
        return *kept;
    QByteArray bytes(end - start, Qt::Uninitialized);
    char *out = bytes.data();
    grid->d->forEachPiece(start, end,
                          [&out](std::string_view piece) { out += piece.copy(out, piece.size()); });
    // Offsets past the end of the text give less than they span.
    bytes.truncate(out - bytes.constData());
    return bytes;
}

ClipboardTextLimit::ClipboardTextLimit(qsizetype characters) : outer(clipboardTextLimit)
{
    clipboardTextLimit = std::max<qsizetype>(characters, 0);
}

ClipboardTextLimit::~ClipboardTextLimit()
{
    clipboardTextLimit = outer;
}

std::optional<qsizetype> ClipboardTextLimit::current()
{
    return clipboardTextLimit;
}

GridPosition TextGrid::Private::clamped(GridPosition p) const
{
    p.row = std::clamp(p.row, 0, lastRow());
    p.column = std::clamp(p.column, 0, rowLength(p.row));
    return p;
}

GridPosition TextGrid::Private::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, rowStarts.back() - 1);
    const auto after = std::upper_bound(rowStarts.begin(), rowStarts.end() - 1, offset);
    const int row = int(after - rowStarts.begin()) - 1;
    return clamped({row, int(offset - rowStart(row))});
}

// Calls write with each piece of the text from start to end: parts of rows and the "\n" between.
template<class Write>
void TextGrid::Private::forEachPiece(qsizetype start, qsizetype end, Write write) const
{
    const GridPosition from = positionOf(std::min(start, end));
    const GridPosition to = positionOf(std::max(start, end));
    for (int row = from.row; row <= to.row; ++row) {
        const std::string_view line = rowText(row);
        // Clamped to the line as it is now: the lines may have changed since the grid last looked.
        const std::size_t begin =
            std::min(row == from.row ? std::size_t(from.column) : 0, line.size());
        const std::size_t stop =
            std::clamp(row == to.row ? std::size_t(to.column) : line.size(), begin, line.size());
        write(line.substr(begin, stop - begin));
        if (row != to.row)
            write(std::string_view("\n"));
    }
}

String TextGrid::Private::text(qsizetype start, qsizetype end) const
{
    String result;
    result.reserve(std::size_t(std::abs(end - start)));
    forEachPiece(start, end, [&](std::string_view piece) { result += piece; });
    return result;
}

void TextGrid::Private::measureLines()
{
    rowStarts.assign(1, 0);
    rowStarts.reserve(std::max<std::size_t>(lines->size(), 1) + 1);
    for (const String &line : *lines)
        rowStarts.push_back(rowStarts.back() + qsizetype(line.size()) + 1);
    // No lines at all show as one empty row, as an empty text box has one.
    if (lines->empty())
        rowStarts.push_back(1);
    measureWidest();
}

// How far a character's glyph reaches right of its cell. A text line ending in it is that much
// wider, which its scroll range and selection take in; spaces reach nowhere.
Fixed TextGrid::Private::overhang(uchar c)
{
    std::optional<Fixed> &known = overhangs[c];
    if (!known) {
        const QChar character(c);
        known = character.isSpace() || !character.isPrint()
            ? 0
            : std::max<Fixed>(0, -fixed(QFontMetricsF(q->font()).rightBearing(character)));
    }
    return *known;
}

Fixed TextGrid::Private::rowWidth(int row)
{
    const std::string_view line = rowText(row);
    return line.empty() ? 0 : Fixed(line.size()) * cell + overhang(uchar(line.back()));
}

void TextGrid::Private::measureWidest()
{
    widest = 0;
    for (int row = 0; row < rowCount(); ++row)
        widest = std::max(widest, rowWidth(row));
}

void TextGrid::Private::measureFont()
{
    // One character laid out as the text box lays out its lines gives the cell and the line.
    QTextLayout layout(QStringLiteral("0"), q->font(), q->viewport());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    cell = std::max<Fixed>(1, fixed(line.naturalTextWidth()));
    ascent = fixed(line.ascent());
    descent = fixed(line.descent());
    leading = fixed(line.leading());
    lineHeight = std::max(1, int(line.height()));
    caretWidth = QApplication::style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr);
    glyphs = {};
    rawFonts.clear();
    overhangs = {};
    measureWidest();
}

// Centred only when the widest line fits, margins and all: a wider centred line would begin
// left of the box, where no scrolling reaches it.
bool TextGrid::Private::centredNow() const
{
    return centred && widest + fixed(2 * Margin) <= fixed(q->viewport()->width());
}

Fixed TextGrid::Private::lineX(int row) const
{
    Fixed x = fixed(Margin);
    if (centredNow())
        x += half(fixed(q->viewport()->width() - 2 * Margin) - rowLength(row) * cell);
    return x;
}

// The column nearest to x in a row, ties going left, as a text line finds it.
int TextGrid::Private::columnAtX(int row, Fixed x) const
{
    const int length = rowLength(row);
    x -= lineX(row);
    if (length == 0 || x <= 0)
        return 0;
    if (x >= length * cell)
        return length;
    const Fixed column = x / cell;
    return int(column + (2 * (x - column * cell) > cell ? 1 : 0));
}

qreal TextGrid::Private::documentWidth() const
{
    return std::max<qreal>(q->viewport()->width(), real(widest) + 2 * Margin);
}

// The caret's rectangle in content coordinates, relative to the top row's top.
QRectF TextGrid::Private::cursorRectF(GridPosition p) const
{
    return {real(cursorX(p)), qreal((p.row - top()) * lineHeight), qreal(caretWidth),
            qreal(lineHeight)};
}

QRect TextGrid::Private::caretRect() const
{
    return cursorRectF(cursor.caret).toRect().translated(-left(), -verticalOffset());
}

// The place a point in content coordinates falls on, as a plain text box finds it: above the
// first row is its start, below a row's text or the last row is that row's end.
GridPosition TextGrid::Private::hitTest(QPointF point) const
{
    const int rows = int(std::floor(point.y() / lineHeight));
    const int row = std::clamp(top() + rows, 0, lastRow());
    const qreal y = point.y() - (row - top()) * lineHeight;
    if (y < 0)
        return {row, 0};
    if (y >= real(ascent + descent + std::max<Fixed>(0, leading)))
        return {row, rowLength(row)};
    return {row, columnAtX(row, fixed(point.x()))};
}

void TextGrid::Private::updateRanges()
{
    QScrollBar *vbar = q->verticalScrollBar();
    QScrollBar *hbar = q->horizontalScrollBar();
    const int height = q->viewport()->height();
    const int rows = rowCount();
    int maximum = std::max(0, rows - 1);
    int page = height / std::max(1, q->fontMetrics().lineSpacing());
    if (q->isVisible()) {
        // The last page is the rows that fit whole above the bottom margin, counted from the end.
        const qreal visible = height - Margin - 1;
        int fit = 0;
        for (qreal y = 0; fit < rows; ++fit) {
            y += rowHeight(lastRow() - fit);
            if (y > visible)
                break;
        }
        maximum = rows - fit;
        page = fit;
    }
    vbar->setSingleStep(1);
    vbar->setPageStep(page);
    vbar->setRange(0, maximum);
    hbar->setSingleStep(HorizontalStep);
    hbar->setPageStep(q->viewport()->width());
    hbar->setRange(0, int(documentWidth()) - q->viewport()->width());
}

void TextGrid::Private::setCaretOn()
{
    caretOn = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (focused && flashTime >= 2)
        blinkTimer.start(flashTime / 2, q);
    else
        blinkTimer.stop();
}

void TextGrid::Private::setCursor(const Cursor &next)
{
    Cursor c = next;
    c.anchor = clamped(c.anchor);
    c.caret = clamped(c.caret);
    const Cursor old = cursor;
    cursor = c;
    const bool caretMoved = c.caret != old.caret;
    const bool selectionMoved = c.hasSelection() != old.hasSelection() ||
        (c.hasSelection() && (caretMoved || c.anchor != old.anchor));
    if (caretMoved)
        pageCaretYValid = false;
    if (caretMoved || selectionMoved)
        q->viewport()->update();
    if (caretMoved)
        emit q->caretMoved();
    if (selectionMoved)
        emit q->selectionChanged();
}

// One step of the caret, as a plain text box's cursor takes it. False when it could not move.
bool TextGrid::Private::movePosition(Cursor &c, Move move, bool keepAnchor) const
{
    GridPosition to = c.caret;
    const std::string_view line = rowText(to.row);
    int x = -1;
    switch (move) {
    case Move::Left:
        if (!keepAnchor && c.hasSelection())
            to = c.start();
        else if (to.column > 0)
            --to.column;
        else if (to.row > 0)
            to = {to.row - 1, rowLength(to.row - 1)};
        break;
    case Move::Right:
        if (!keepAnchor && c.hasSelection())
            to = c.end();
        else if (to.column < int(line.size()))
            ++to.column;
        else if (to.row < lastRow())
            to = {to.row + 1, 0};
        break;
    case Move::WordLeft:
        if (to.column > 0)
            to.column = previousWordStart(line, to.column);
        else if (to.row > 0)
            to = {to.row - 1, rowLength(to.row - 1)};
        break;
    case Move::WordRight:
        if (to.column < int(line.size()))
            to.column = nextWordStart(line, to.column);
        else if (to.row < lastRow())
            to = {to.row + 1, 0};
        break;
    case Move::Up:
    case Move::Down: {
        const int row = to.row + (move == Move::Up ? -1 : 1);
        if (row < 0 || row > lastRow())
            return false;
        x = c.x >= 0 ? c.x : int(real(cursorX(c.caret)));
        to = {row, columnAtX(row, fixed(x))};
        break;
    }
    case Move::LineStart:
        to.column = 0;
        break;
    case Move::LineEnd:
        to.column = int(line.size());
        break;
    case Move::Start:
        to = {0, 0};
        break;
    case Move::End:
        to = {lastRow(), rowLength(lastRow())};
        break;
    }
    const bool moved = to != c.caret;
    c.caret = to;
    if (!keepAnchor)
        c.anchor = to;
    c.x = x;
    return moved;
}

// The keys that move the caret, in the order a plain text box tries them.
bool TextGrid::Private::moveKey(QKeyEvent *event)
{
    struct Binding
    {
        QKeySequence::StandardKey key;
        Move move;
        bool select;
    };
    static const Binding bindings[] = {
        {QKeySequence::MoveToNextChar, Move::Right, false},
        {QKeySequence::MoveToPreviousChar, Move::Left, false},
        {QKeySequence::SelectNextChar, Move::Right, true},
        {QKeySequence::SelectPreviousChar, Move::Left, true},
        {QKeySequence::SelectNextWord, Move::WordRight, true},
        {QKeySequence::SelectPreviousWord, Move::WordLeft, true},
        {QKeySequence::SelectStartOfLine, Move::LineStart, true},
        {QKeySequence::SelectEndOfLine, Move::LineEnd, true},
        {QKeySequence::SelectStartOfBlock, Move::LineStart, true},
        {QKeySequence::SelectEndOfBlock, Move::LineEnd, true},
        {QKeySequence::SelectStartOfDocument, Move::Start, true},
        {QKeySequence::SelectEndOfDocument, Move::End, true},
        {QKeySequence::SelectPreviousLine, Move::Up, true},
        {QKeySequence::SelectNextLine, Move::Down, true},
        {QKeySequence::MoveToNextWord, Move::WordRight, false},
        {QKeySequence::MoveToPreviousWord, Move::WordLeft, false},
        {QKeySequence::MoveToEndOfBlock, Move::LineEnd, false},
        {QKeySequence::MoveToStartOfBlock, Move::LineStart, false},
        {QKeySequence::MoveToNextLine, Move::Down, false},
        {QKeySequence::MoveToPreviousLine, Move::Up, false},
        {QKeySequence::MoveToStartOfLine, Move::LineStart, false},
        {QKeySequence::MoveToEndOfLine, Move::LineEnd, false},
        {QKeySequence::MoveToStartOfDocument, Move::Start, false},
        {QKeySequence::MoveToEndOfDocument, Move::End, false},
    };
    const auto found =
        std::ranges::find_if(bindings, [&](const Binding &b) { return event->matches(b.key); });
    if (found == std::end(bindings))
        return false;
    Move move = found->move;
    // Selecting up from the first row or down from the last goes to the end of the text.
    if (found->select && move == Move::Up && cursor.caret.row == 0)
        move = Move::Start;
    if (found->select && move == Move::Down && cursor.caret.row == lastRow())
        move = Move::End;
    Cursor c = cursor;
    movePosition(c, move, found->select);
    setCursor(c);
    ensureCaretVisible();
    return true;
}

// Scrolls the least that shows a row whole, as a plain text box scrolls to its cursor.
void TextGrid::Private::ensureVisible(int row)
{
    const qreal lineTop = (row - top()) * lineHeight;
    const qreal lineBottom = lineTop + real(ascent + descent + std::max<Fixed>(0, leading));
    const int height = q->viewport()->height();
    if (lineBottom >= verticalOffset() + height) {
        // The row goes at the bottom: the top is the last row that leaves it in view.
        qreal h = lineBottom - lineTop;
        int first = row, below = row;
        while (h < height && first > 0) {
            below = first;
            --first;
            h += lineHeight;
        }
        const int offset = first == 0 ? -Margin : 0;
        setTop(h - offset <= height ? first : below);
    } else if (lineTop < verticalOffset()) {
        setTop(row);
    }
}

void TextGrid::Private::ensureCaretVisible()
{
    const QRect visible = q->viewport()->rect();
    QRect r = caretRect();
    if (r.top() < visible.top() || r.bottom() > visible.bottom())
        ensureVisible(cursor.caret.row);
    r = caretRect();
    if (r.left() < visible.left() || r.right() > visible.right())
        q->horizontalScrollBar()->setValue(r.center().x() + left() - visible.width() / 2);
}

// A page up or down, as a plain text box turns it: the view moves to the first row not wholly
// shown, and the caret, when it moves too, keeps its place in the view.
void TextGrid::Private::pageUpDown(bool down, bool keepAnchor, bool moveCaret)
{
    Cursor c = cursor;
    if (moveCaret) {
        ensureCaretVisible();
        if (!pageCaretYValid)
            pageCaretY = cursorRectF(c.caret).top() - verticalOffset();
    }
    qreal lastY = pageCaretY;
    const int height = q->viewport()->height();
    if (down) {
        const qreal visibleBottom = verticalOffset() + height;
        int row = top();
        qreal h = 0;
        bool atEnd = false;
        while (h + rowHeight(row) <= visibleBottom) {
            if (row == lastRow()) {
                atEnd = true;
                lastY = visibleBottom;
                break;
            }
            h += rowHeight(row);
            ++row;
        }
        if (!atEnd)
            setTop(row);
        if (moveCaret) {
            lastY += verticalOffset();
            while (movePosition(c, Move::Down, keepAnchor) && cursorRectF(c.caret).top() < lastY) {
            }
        }
    } else {
        const qreal visibleTop = verticalOffset() - height;
        const int first = top();
        int row = first;
        qreal h = 0;
        while (h >= visibleTop) {
            if (row == 0) {
                if (first == 0)
                    lastY = 0;
                break;
            }
            --row;
            h -= rowHeight(row);
        }
        if (0 < visibleTop - h && row + 1 <= lastRow() && row + 1 != first)
            ++row;
        setTop(row);
        if (moveCaret) {
            lastY += verticalOffset();
            while (movePosition(c, Move::Up, keepAnchor) && cursorRectF(c.caret).top() > lastY) { }
        }
    }
    if (moveCaret) {
        setCursor(c);
        setCaretOn();
        ensureCaretVisible();
        if (keepAnchor)
            putOnClipboard(QClipboard::Selection);
        pageCaretYValid = true;
    }
}

// Back to the word or line first selected, shown as a cursor set anew is.
void TextGrid::Private::restore(const Cursor &c)
{
    setCursor(c);
    setCaretOn();
    ensureCaretVisible();
}

void TextGrid::Private::setCursorPosition(GridPosition p, bool keepAnchor)
{
    Cursor c = cursor;
    c.caret = p;
    if (!keepAnchor) {
        c.anchor = p;
        wordOnDoubleClick.reset();
        lineOnTripleClick.reset();
    }
    c.x = -1;
    setCursor(c);
}

void TextGrid::Private::selectWordAt(GridPosition p)
{
    const std::string_view line = rowText(p.row);
    Cursor c;
    c.anchor = {p.row, startOfWord(line, p.column)};
    c.caret = {p.row, endOfWord(line, c.anchor.column)};
    setCursor(c);
}

// Dragging or Shift+clicking after a double-click selects whole words, as far as the mouse has
// gone past the middle of the word under it.
void TextGrid::Private::extendWordwise(GridPosition suggested, qreal mouseX)
{
    const Cursor &word = *wordOnDoubleClick;
    if (suggested >= word.start() && suggested <= word.end()) {
        restore(word);
        return;
    }
    const std::string_view line = rowText(suggested.row);
    const int wordStart = startOfWord(line, suggested.column);
    if (wordStart == suggested.column)
        return;
    const int wordEnd = endOfWord(line, wordStart);
    if (wordEnd == wordStart)
        return;
    const qreal wordStartX = real(cursorX({suggested.row, wordStart}));
    const qreal wordEndX = real(cursorX({suggested.row, wordEnd}));
    if (mouseX < wordStartX || mouseX > wordEndX)
        return;
    Cursor c;
    c.anchor = suggested < word.caret ? word.end() : word.start();
    c.caret = {suggested.row, mouseX - wordStartX < wordEndX - mouseX ? wordStart : wordEnd};
    setCursor(c);
    putOnClipboard(QClipboard::Selection);
}

// And after a triple-click, whole lines with the line break after them.
void TextGrid::Private::extendBlockwise(GridPosition suggested)
{
    const Cursor &block = *lineOnTripleClick;
    if (suggested >= block.start() && suggested <= block.end()) {
        restore(block);
        return;
    }
    Cursor c;
    if (suggested < block.caret) {
        c.anchor = block.end();
        c.caret = {suggested.row, 0};
    } else {
        c.anchor = block.start();
        c.caret = suggested.row < lastRow()
            ? GridPosition {suggested.row + 1, 0}
            : GridPosition {suggested.row, rowLength(suggested.row)};
    }
    setCursor(c);
    putOnClipboard(QClipboard::Selection);
}

void TextGrid::Private::mouseMoved(QPointF pos)
{
    const bool words = wordOnDoubleClick && wordOnDoubleClick->hasSelection();
    const bool wholeLines = lineOnTripleClick && lineOnTripleClick->hasSelection();
    if (!(mousePressed || mightStartDrag || words || wholeLines))
        return;
    if (mightStartDrag) {
        if ((pos.toPoint() - mousePressPos).manhattanLength() > QApplication::startDragDistance())
            startDrag();
        return;
    }
    const GridPosition hit = hitTest(pos);
    if (wholeLines)
        extendBlockwise(hit);
    else if (words)
        extendWordwise(hit, pos.x());
    else if (mousePressed)
        setCursorPosition(hit, true);
}

void TextGrid::Private::startDrag()
{
    mousePressed = false;
    const auto [start, end] = q->selection();
    auto *data = new GridMimeData(q, start, end);
    lazyData.emplace_back(data);
    auto *drag = new QDrag(q->viewport());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// While the mouse is held outside the box, the selection follows it and the view scrolls, the
// faster the further out it is.
void TextGrid::Private::autoScroll()
{
    const QRect visible = q->viewport()->rect();
    const QPoint globalPos = QCursor::pos();
    const QPoint pos = q->viewport()->mapFromGlobal(globalPos);
    QMouseEvent move(QEvent::MouseMove, pos, q->viewport()->mapTo(q->window(), pos), globalPos,
                     Qt::LeftButton, Qt::LeftButton, QGuiApplication::keyboardModifiers());
    q->mouseMoveEvent(&move);
    const int deltaY =
        std::max(pos.y() - visible.top(), visible.bottom() - pos.y()) - visible.height();
    const int deltaX =
        std::max(pos.x() - visible.left(), visible.right() - pos.x()) - visible.width();
    int delta = std::max(deltaX, deltaY);
    if (delta < 0)
        return;
    delta = std::max(delta, 7);
    autoScrollTimer.start(4900 / (delta * delta), q);
    if (deltaY > 0)
        q->verticalScrollBar()->triggerAction(pos.y() < visible.center().y()
                                                  ? QAbstractSlider::SliderSingleStepSub
                                                  : QAbstractSlider::SliderSingleStepAdd);
    if (deltaX > 0)
        q->horizontalScrollBar()->triggerAction(pos.x() < visible.center().x()
                                                    ? QAbstractSlider::SliderSingleStepSub
                                                    : QAbstractSlider::SliderSingleStepAdd);
}

// The selection goes on the clipboard as a promise: its text is made when a paste asks.
void TextGrid::Private::putOnClipboard(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!cursor.hasSelection() ||
        (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return;
    auto *data = new GridMimeData(q, offsetOf(cursor.start()), offsetOf(cursor.end()));
    std::erase_if(lazyData, [](const QPointer<GridMimeData> &p) { return !p; });
    lazyData.emplace_back(data);
    clipboard->setMimeData(data, mode);
}

void TextGrid::Private::keepClipboard()
{
    for (const QPointer<GridMimeData> &data : lazyData)
        if (data)
            data->keep();
    lazyData.clear();
}

// The glyph of each character, found once per font by laying the character out alone: the
// font that draws it may be a fallback, as in a text layout.
const TextGrid::Private::Glyph &TextGrid::Private::glyphFor(uchar c)
{
    Glyph &glyph = glyphs[c];
    if (glyph.resolved)
        return glyph;
    glyph.resolved = true;
    const QChar character(c);
    if (!character.isPrint() || character.isSpace())
        return glyph;
    QTextLayout layout(QString(character), q->font(), q->viewport());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.front().glyphIndexes().isEmpty())
        return glyph;
    const QRawFont font = runs.front().rawFont();
    auto known = std::ranges::find(rawFonts, font);
    if (known == rawFonts.end()) {
        rawFonts.push_back(font);
        known = rawFonts.end() - 1;
        runIndexes.resize(rawFonts.size());
        runPositions.resize(rawFonts.size());
    }
    glyph.font = int(known - rawFonts.begin());
    glyph.index = runs.front().glyphIndexes().front();
    return glyph;
}

void TextGrid::Private::drawGlyphs(QPainter &painter, std::string_view text, int from, int to,
                                   Fixed x, qreal baseline, const QColor &color)
{
    for (std::size_t i = 0; i < runIndexes.size(); ++i) {
        runIndexes[i].clear();
        runPositions[i].clear();
    }
    for (int column = from; column < to; ++column) {
        const Glyph &glyph = glyphFor(uchar(text[std::size_t(column)]));
        if (glyph.font < 0)
            continue;
        runIndexes[std::size_t(glyph.font)].append(glyph.index);
        runPositions[std::size_t(glyph.font)].append({real(x + column * cell), baseline});
    }
    painter.setPen(color);
    for (std::size_t i = 0; i < runIndexes.size(); ++i) {
        if (runIndexes[i].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(rawFonts[i]);
        run.setGlyphIndexes(runIndexes[i]);
        run.setPositions(runPositions[i]);
        painter.drawGlyphRun(QPointF(), run);
    }
}

// Paints the rows in view as a plain text box paints its blocks: the same clip, selection
// regions, glyph positions and caret, so that the pixels are the same.
void TextGrid::Private::paint(QRect exposed)
{
    QPainter painter(q->viewport());
    const QSize view = q->viewport()->size();
    painter.setBrushOrigin(QPointF(-left(), -verticalOffset()));
    // The right margin stays clear of anything drawn.
    const int maxX =
        int(-left() + std::max<qreal>(view.width(), documentWidth()) - Margin + caretWidth);
    exposed.setRight(std::min(exposed.right(), maxX));
    painter.setClipRect(exposed);
    int y = -verticalOffset();
    for (int row = top(); row < rowCount(); ++row) {
        const int height = rowHeight(row);
        if (y + height >= exposed.top() && y <= exposed.bottom())
            paintRow(painter, row, y, exposed);
        y += height;
        if (y > view.height())
            break;
    }
}

void TextGrid::Private::paintRow(QPainter &painter, int row, int y, const QRect &exposed)
{
    const QPalette &palette = q->palette();
    const QColor textColor = palette.color(textGroup, QPalette::Text);
    const std::string_view line = rowText(row);
    const int length = int(line.size());
    const Fixed x = fixed(-left()) + lineX(row);
    const Fixed height = ascent + descent + std::max<Fixed>(0, leading);
    const qreal baseline = real(fixed(y) + ascent + std::max<Fixed>(0, leading));
    const QRectF clip(exposed);

    // The cells in view, and one more each side for glyphs that reach past their cell.
    const int from = int(std::clamp<Fixed>((fixed(exposed.left()) - x) / cell - 1, 0, length));
    const int to = int(std::clamp<Fixed>((fixed(exposed.right() + 1) - x) / cell + 2, 0, length));

    // The selection's part of this row, counting the line break after it.
    QPainterPath region;
    region.setFillRule(Qt::WindingFill);
    if (cursor.hasSelection()) {
        const qsizetype start = offsetOf(cursor.start()) - rowStart(row);
        const qsizetype end = offsetOf(cursor.end()) - rowStart(row);
        if (start < length + 1 && end > 0) {
            QRectF lineRect(real(x), y, real(rowWidth(row)), real(height));
            lineRect.setBottom(std::ceil(lineRect.bottom()));
            const QRectF bounds = lineRect & clip;
            if (length > 0 && (start >= 0 || end < length + 1)) {
                const qsizetype first = std::max<qsizetype>(start, 0);
                const qsizetype last = std::min<qsizetype>(end, length);
                if (first < last) {
                    const QRectF selected(real(x + first * cell), y, real((last - first) * cell),
                                          real(height));
                    region.addRect((bounds & selected).toAlignedRect());
                }
            } else {
                region.addRect(bounds);
            }
            // A selection that goes on past the line break shows it as a narrow bar after the row.
            if (end >= length + 1)
                region.addRect(QRectF(lineRect.right(), lineRect.top(), lineRect.height() / 4,
                                      lineRect.height()) &
                               clip);
        }
    }

    if (region.isEmpty()) {
        drawGlyphs(painter, line, from, to, x, baseline, textColor);
    } else {
        const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
        const QPen pen = painter.pen();
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.brush(group, QPalette::Highlight));
        painter.drawPath(region);
        painter.setPen(pen);
        painter.setBrush(QBrush());

        painter.save();
        painter.setClipPath(region, Qt::IntersectClip);
        drawGlyphs(painter, line, from, to, x, baseline,
                   palette.brush(group, QPalette::HighlightedText).color());
        painter.restore();

        painter.save();
        QRectF bounds(real(fixed(Margin - left())), y, 0, std::ceil(real(height)));
        bounds.setRight(INT_MAX / 256);
        QPainterPath rest;
        rest.addRect(bounds & clip);
        painter.setClipPath(rest - region, Qt::IntersectClip);
        drawGlyphs(painter, line, from, to, x, baseline, textColor);
        painter.restore();
    }

    if (row == cursor.caret.row && focused && caretOn && q->isEnabled()) {
        // The caret inverts what is under it.
        const qreal caretX = real(x + cursor.caret.column * cell);
        const qreal caretY = real(fixed(y) + std::max<Fixed>(0, leading));
        const qreal caretHeight = real(ascent + descent);
        painter.setPen(textColor);
        const QPainter::CompositionMode mode = painter.compositionMode();
        if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        const QTransform &device = painter.deviceTransform();
        const qreal scale = device.m11();
        if (device.type() != QTransform::TxScale || std::trunc(scale) == scale) {
            painter.fillRect(QRectF(caretX, caretY, caretWidth, caretHeight),
                             painter.pen().brush());
        } else {
            // A fractional scale rounds a thin rectangle unevenly: a cosmetic line keeps its width.
            const QPen textPen = painter.pen();
            QPen line(textPen.brush(), qRound(caretWidth * scale), Qt::SolidLine, Qt::FlatCap);
            line.setCosmetic(true);
            const qreal centre = caretX + qreal(caretWidth) / 2;
            painter.setPen(line);
            painter.drawLine(QPointF(centre, caretY),
                             QPointF(centre, std::ceil(caretY + caretHeight)));
            painter.setPen(textPen);
        }
        painter.setCompositionMode(mode);
    }
}

TextGrid::TextGrid(QWidget *parent)
    : QAbstractScrollArea(parent), d(std::make_unique<Private>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setInputMethodHints(Qt::ImhMultiLine);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    // A page on the bar turns the page as Page Down does, not by the bar's page step.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd)
            d->pageUpDown(true, false, false);
        else if (action == QAbstractSlider::SliderPageStepSub)
            d->pageUpDown(false, false, false);
    });
    d->measureFont();
    d->updateRanges();
}

TextGrid::~TextGrid()
{
    // A clipboard manager may ask for the text once the program is gone.
    d->keepClipboard();
}

void TextGrid::setLines(const std::vector<String> *lines)
{
    d->lines = lines ? lines : &noLines;
    linesChanged();
}

void TextGrid::linesChanging()
{
    d->keepClipboard();
}

void TextGrid::linesChanged()
{
    d->measureLines();
    d->wordOnDoubleClick.reset();
    d->lineOnTripleClick.reset();
    d->mightStartDrag = false;
    const Cursor old = d->cursor;
    d->cursor = {};
    d->pageCaretYValid = false;
    d->updateRanges();
    d->ensureCaretVisible();
    viewport()->update();
    emit linesReset();
    if (old.caret != d->cursor.caret)
        emit caretMoved();
    if (old.hasSelection())
        emit selectionChanged();
}

const std::vector<String> &TextGrid::lines() const
{
    return *d->lines;
}

void TextGrid::setCentred(bool centred)
{
    d->centred = centred;
    viewport()->update();
}

bool TextGrid::isCentred() const
{
    return d->centred;
}

qsizetype TextGrid::characterCount() const
{
    return d->lines->empty() ? 0 : d->rowStarts.back() - 1;
}

qsizetype TextGrid::offsetOf(GridPosition position) const
{
    return d->offsetOf(d->clamped(position));
}

GridPosition TextGrid::positionOf(qsizetype offset) const
{
    return d->positionOf(offset);
}

String TextGrid::text(qsizetype start, qsizetype end) const
{
    return d->text(start, end);
}

QSize TextGrid::cellSize() const
{
    return {qRound(real(d->cell)), d->lineHeight};
}

QRect TextGrid::cellRect(GridPosition position) const
{
    const GridPosition p = d->clamped(position);
    return QRectF(real(d->cursorX(p)) - d->left(), d->rowY(p.row), real(d->cell), d->lineHeight)
        .toRect();
}

GridPosition TextGrid::positionAt(QPoint point) const
{
    return d->hitTest(QPointF(point) + QPointF(d->left(), d->verticalOffset()));
}

GridPosition TextGrid::cellAt(QPoint point) const
{
    const int row = std::clamp(
        d->top() + int(std::floor(qreal(point.y() + d->verticalOffset()) / d->lineHeight)), 0,
        d->lastRow());
    const Fixed x = fixed(point.x() + d->left()) - d->lineX(row);
    const Fixed column = x < 0 ? -1 : x / d->cell;
    return {row, int(std::clamp<Fixed>(column, 0, d->rowLength(row)))};
}

GridPosition TextGrid::caret() const
{
    return d->cursor.caret;
}

GridPosition TextGrid::anchor() const
{
    return d->cursor.anchor;
}

void TextGrid::setCaret(GridPosition position, bool extendSelection)
{
    Cursor c = d->cursor;
    c.caret = position;
    if (!extendSelection)
        c.anchor = position;
    c.x = -1;
    d->setCursor(c);
    d->setCaretOn();
    d->ensureCaretVisible();
}

void TextGrid::setSelection(GridPosition anchor, GridPosition caret)
{
    d->setCursor({anchor, caret, -1});
    d->setCaretOn();
    d->ensureCaretVisible();
}

bool TextGrid::hasSelection() const
{
    return d->cursor.hasSelection();
}

std::pair<qsizetype, qsizetype> TextGrid::selection() const
{
    return {d->offsetOf(d->cursor.start()), d->offsetOf(d->cursor.end())};
}

String TextGrid::selectedText() const
{
    const auto [start, end] = selection();
    return d->text(start, end);
}

void TextGrid::selectAll()
{
    // As in a plain text box, the caret's place for the next page up or down is kept.
    const bool pageCaretYValid = d->pageCaretYValid;
    d->setCursor({{0, 0}, {d->lastRow(), d->rowLength(d->lastRow())}, -1});
    d->pageCaretYValid = pageCaretYValid;
}

void TextGrid::copy() const
{
    d->putOnClipboard(QClipboard::Clipboard);
}

bool TextGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard the menu opens at the caret.
        d->ensureCaretVisible();
        const QPoint pos = d->caretRect().center();
        QContextMenuEvent atCaret(QContextMenuEvent::Keyboard, pos, viewport()->mapToGlobal(pos));
        contextMenuEvent(&atCaret);
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TextGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
        d->measureFont();
        d->updateRanges();
        viewport()->update();
        break;
    case QEvent::ActivationChange:
        if (!isActiveWindow())
            d->autoScrollTimer.stop();
        viewport()->update();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        d->textGroup = palette().currentColorGroup();
        viewport()->update();
        break;
    default:
        break;
    }
}

void TextGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    d->updateRanges();
}

void TextGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    d->updateRanges();
}

void TextGrid::paintEvent(QPaintEvent *event)
{
    d->paint(event->rect());
}

void TextGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TextGrid::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->matches(QKeySequence::SelectPreviousPage))
        d->pageUpDown(false, true, true);
    else if (event->matches(QKeySequence::SelectNextPage))
        d->pageUpDown(true, true, true);
    else if (event->matches(QKeySequence::MoveToPreviousPage))
        d->pageUpDown(false, false, true);
    else if (event->matches(QKeySequence::MoveToNextPage))
        d->pageUpDown(true, false, true);
    else if (event->key() == Qt::Key_Space)
        verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier
                                               ? QAbstractSlider::SliderPageStepSub
                                               : QAbstractSlider::SliderPageStepAdd);
    else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        d->putOnClipboard(QClipboard::Selection);
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (d->moveKey(event)) {
        d->putOnClipboard(QClipboard::Selection);
        d->setCaretOn();
    } else {
        // Arrows the caret does not take scroll the view; anything else, Return among them,
        // goes on to the window, and no key changes the text.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TextGrid::mousePressEvent(QMouseEvent *event)
{
    d->mightStartDrag = false;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF pos = event->position().toPoint() + QPointF(d->left(), d->verticalOffset());
    d->mousePressPos = pos.toPoint();
    d->mousePressed = true;
    if (d->tripleClickTimer.isActive() &&
        (pos - d->tripleClickPoint).toPoint().manhattanLength() <
            QApplication::startDragDistance()) {
        const int row = d->cursor.caret.row;
        Cursor line;
        line.anchor = {row, 0};
        line.caret =
            row < d->lastRow() ? GridPosition {row + 1, 0} : GridPosition {row, d->rowLength(row)};
        d->setCursor(line);
        d->lineOnTripleClick = d->cursor;
        d->tripleClickTimer.stop();
        return;
    }
    const GridPosition hit = d->hitTest(pos);
    if (event->modifiers() == Qt::ShiftModifier) {
        if (d->lineOnTripleClick && d->lineOnTripleClick->hasSelection())
            d->extendBlockwise(hit);
        else if (d->wordOnDoubleClick && d->wordOnDoubleClick->hasSelection())
            d->extendWordwise(hit, pos.x());
        else
            d->setCursorPosition(hit, true);
        return;
    }
    if (d->cursor.hasSelection() && hit >= d->cursor.start() && hit <= d->cursor.end()) {
        // A press on the selection may be the start of dragging it elsewhere.
        d->mightStartDrag = true;
        return;
    }
    d->setCursorPosition(hit, false);
}

void TextGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint viewportPos = event->position().toPoint();
    d->mouseMoved(viewportPos + QPointF(d->left(), d->verticalOffset()));
    if (event->source() == Qt::MouseEventNotSynthesized) {
        if (viewport()->rect().contains(viewportPos))
            d->autoScrollTimer.stop();
        else if (!d->autoScrollTimer.isActive())
            d->autoScrollTimer.start(100, this);
    }
}

void TextGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->position().toPoint() + QPointF(d->left(), d->verticalOffset());
    if (d->mightStartDrag && event->button() == Qt::LeftButton) {
        d->mousePressed = false;
        Cursor c = d->cursor;
        c.anchor = c.caret = d->hitTest(pos);
        c.x = -1;
        d->setCursor(c);
    }
    if (d->mousePressed) {
        d->mousePressed = false;
        d->putOnClipboard(QClipboard::Selection);
    }
    if (event->source() == Qt::MouseEventNotSynthesized && d->autoScrollTimer.isActive()) {
        d->autoScrollTimer.stop();
        d->ensureCaretVisible();
    }
}

void TextGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    d->mightStartDrag = false;
    const QPointF pos = event->position().toPoint() + QPointF(d->left(), d->verticalOffset());
    const GridPosition hit = d->hitTest(pos);
    Cursor c = d->cursor;
    c.anchor = c.caret = hit;
    c.x = -1;
    d->setCursor(c);
    if (d->rowLength(hit.row) > 0)
        d->selectWordAt(hit);
    d->wordOnDoubleClick = d->cursor;
    d->tripleClickPoint = pos;
    d->tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    if (d->rowLength(hit.row) > 0)
        d->putOnClipboard(QClipboard::Selection);
}

void TextGrid::wheelEvent(QWheelEvent *event)
{
    // Ctrl+wheel would zoom a text box, which a box of pixel-sized text does not do.
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        return;
    }
    const QPoint angle = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) && std::abs(angle.y()) > std::abs(angle.x())) {
        // Shift turns the wheel sideways.
        QWheelEvent sideways(event->position(), event->globalPosition(),
                             event->pixelDelta().transposed(), angle.transposed(), event->buttons(),
                             event->modifiers() & ~Qt::ShiftModifier, event->phase(),
                             event->inverted(), event->source());
        QCoreApplication::sendEvent(horizontalScrollBar(), &sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TextGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The read-only text box's own menu, in its words and with its shortcuts.
    const auto withShortcut = [](const char *text, QKeySequence::StandardKey key) {
        QString label = QCoreApplication::translate("QWidgetTextControl", text);
        if (!QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        return label;
    };
    auto *menu = new QMenu(viewport());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copyAction =
        menu->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")),
                        withShortcut("&Copy", QKeySequence::Copy), this, &TextGrid::copy);
    copyAction->setEnabled(hasSelection());
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    menu->addSeparator();
    QAction *selectAllAction = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")),
                                               withShortcut("Select All", QKeySequence::SelectAll),
                                               this, &TextGrid::selectAll);
    selectAllAction->setEnabled(characterCount() > 0);
    selectAllAction->setObjectName(QStringLiteral("select-all"));
    menu->popup(event->globalPos());
}

void TextGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    d->focused = true;
    d->setCaretOn();
    viewport()->update();
}

void TextGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    d->focused = false;
    d->caretOn = false;
    d->blinkTimer.stop();
    viewport()->update();
}

void TextGrid::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == d->blinkTimer.timerId()) {
        d->caretOn = !d->caretOn;
        if (d->cursor.hasSelection())
            d->caretOn &= style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected) != 0;
        viewport()->update(d->caretRect().adjusted(-4, 0, 4, 0));
    } else if (event->timerId() == d->tripleClickTimer.timerId()) {
        d->tripleClickTimer.stop();
    } else if (event->timerId() == d->autoScrollTimer.timerId()) {
        d->autoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace vcl
