// The grid as a widget: the view over its text, its control, its painter and its copies. It keeps
// where rows and cells are in the view, the bars, the painting, the caret's blinking, the
// clipboard and the menu, and hands the keys and the mouse to the control, which moves the caret
// and the selection, each as a plain text box does, and zooms. Where a function does what one of
// Qt's does, its comment names that one.

#include "vcl/grid/text_grid.h"
#include "vcl/grid/clipboard.h"
#include "vcl/grid/control.h"
#include "vcl/grid/ink.h"
#include "vcl/grid/layout.h"
#include "vcl/grid/painter.h"
#include "vcl/memory/event_boundary.h"

#include <QBasicTimer>
#include <QCursor>
#include <QDrag>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace vcl {

using namespace grid_units;

namespace {

// The plain text box this grid replaces moves its horizontal bar 20 pixels a step: the grid
// does too.
constexpr int HorizontalStep = 20;
constexpr int Margin = GridLayout::Margin;

// The zooms above the font's own size, as a text editor steps through them; below it each step
// is a quarter smaller, down to the whole text in view.
constexpr std::array ZoomsIn {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, qreal(TextGrid::MaximumZoom)};
constexpr qreal ZoomOutStep = 1.25;
// Zooms this close are the same: a step never stops just short of the font's own size.
constexpr qreal ZoomEpsilon = 1.0 / 64;
// One notch of a mouse wheel.
constexpr int WheelNotch = 120;

using Move = GridControl::Move;
using MoveMode = GridControl::MoveMode;
using PageCaret = GridControl::PageCaret;

} // namespace

class TextGrid::Private final : public GridControl::View
{
public:
    explicit Private(TextGrid *q) : q(q) { }

    // New lines: the caret and selection back at the start at once, with what a click or a
    // page move kept of the old ones; the view at the top and the signals when shown.
    void forgetSelection();
    void showReplaced();
    // Indexes the lines by index(), then forgets the selection and shows them, even when the
    // index ran out of memory: its std::bad_alloc is thrown on after.
    template<class Index> void replaceLines(Index index);

    // Geometry: what a plain text box of the same font and size would have.
    const GridMetrics &metrics() const { return painter.metrics(); }
    int top() const { return q->verticalScrollBar()->value(); }
    // How far right the view is scrolled, as QPlainTextEditPrivate::horizontalOffset reads it off
    // the bar: right to left, the bar's value counts from the right.
    int left() const
    {
        const QScrollBar *bar = q->horizontalScrollBar();
        return q->isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
    }
    // The bar's value that scrolls the view x pixels right.
    int horizontalValue(int x) const
    {
        return q->isRightToLeft() ? q->horizontalScrollBar()->maximum() - x : x;
    }
    // Where rows and cells are now: made afresh for each question, as the view scrolls.
    GridLayout layout() const override
    {
        return {.text = text,
                .metrics = metrics(),
                .viewWidth = q->viewport()->width(),
                .viewHeight = q->viewport()->height(),
                .top = top(),
                .left = left(),
                .centred = centred,
                .widest = widest,
                .scale = scale};
    }
    QRect caretRect() const { return layout().caretRect(selection().caret); }
    void measureWidest();
    void fontChanged();
    void adjustScrollbars();
    // A new picture larger than the view opens at its middle.
    void showMiddle();

    // The zoom: the font it draws in, the zoom that shows the whole text, and a change of it
    // that keeps the text under a point of the view where it was.
    QFont fontAt(qreal zoom) const;
    qreal fitZoom() const;
    qreal minimumZoom() const { return std::min<qreal>(fitZoom(), 1); }
    void takeZoom(qreal zoom);
    void zoomAround(qreal zoom, QPointF at);
    void stepZoom(int steps, QPointF at);
    QPointF viewCentre() const { return QRectF(q->viewport()->rect()).center(); }

    // What the control asks of the view.
    const GridSelection &selection() const { return control.selection(); }
    void scrollToRow(int row) override { q->verticalScrollBar()->setValue(row); }
    void scrollToX(int x) override { q->horizontalScrollBar()->setValue(horizontalValue(x)); }
    void selectionChanged(bool caretMoved, bool selectionMoved) override;
    void restartBlinking() override;
    void publishSelection() override { putOnClipboard(QClipboard::Selection); }
    void startDrag() override;
    void autoScroll();

    // The clipboard.
    void putOnClipboard(QClipboard::Mode mode);

    void makeMenu();
    void layOutAfterDroppedResizes();

    // Painting.
    void paint(QRect exposed);

    TextGrid *q;
    GridText text;
    GridPainter painter;
    // The rows' ink, for the view zoomed out.
    GridInk ink;
    qreal zoom = 1;
    // View pixels to a pixel of the font's own size: the zoom when zoomed out, else 1.
    qreal scale = 1;
    bool fitted = false;
    // What is left of the wheel's turn, with Ctrl held, short of a notch.
    int wheelAngle = 0;
    // Where the last zoom was about: the point of the view, the row and column there, and the
    // bars after it.
    struct Anchor
    {
        QPointF at;
        qreal row, column;
        std::pair<int, int> bars;
    };
    std::optional<Anchor> anchor;
    // After the text, so that the copies take theirs before it goes.
    GridCopies copies {q, text};
    // The widest row's width, with what its last glyph reaches past its cell.
    Fixed widest = 0;
    bool centred = false;
    // The text keeps the colours of the group current when the palette or the enabled state last
    // changed, as the plain text box's copy of its palette does: an inactive window leaves them.
    QPalette::ColorGroup textGroup = QPalette::Active;

    // The caret, the selection and the mouse's presses.
    GridControl control {text, *this};
    // The signals a change of the lines owes until the view follows it.
    bool caretOwed = false;
    bool selectionOwed = false;
    bool focused = false;
    bool caretOn = false;
    QBasicTimer blinkTimer;
    QBasicTimer autoScrollTimer;

    QMenu *menu = nullptr;
    QAction *copyAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *actualSizeAction = nullptr;
    QAction *fitAction = nullptr;
    bool menuIcons = false;
    bool resizeDropped = false;
    bool viewResizeDropped = false;
};

// The lines

void TextGrid::Private::forgetSelection()
{
    const auto [caretMoved, selectionMoved] = control.forget();
    caretOwed = caretOwed || caretMoved;
    selectionOwed = selectionOwed || selectionMoved;
}

void TextGrid::Private::showReplaced()
{
    anchor.reset();
    if (fitted)
        takeZoom(fitZoom());
    measureWidest();
    adjustScrollbars();
    control.ensureCaretVisible();
    showMiddle();
    q->viewport()->update();
    const bool caretMoved = std::exchange(caretOwed, false);
    const bool selectionMoved = std::exchange(selectionOwed, false);
    emit q->linesReset();
    if (caretMoved)
        emit q->caretMoved();
    if (selectionMoved)
        emit q->selectionChanged();
}

template<class Index> void TextGrid::Private::replaceLines(Index index)
{
    std::exception_ptr failure;
    ink.clear();
    try {
        index();
    } catch (const std::bad_alloc &) {
        failure = std::current_exception();
    }
    forgetSelection();
    showReplaced();
    if (failure)
        std::rethrow_exception(failure);
}

// Geometry

namespace {

// The widest row's width in a painter's font.
Fixed widestRow(GridPainter &painter, const GridText &text)
{
    Fixed widest = 0;
    for (int row = 0; row < text.rowCount(); ++row)
        widest = std::max(widest, painter.rowWidth(text.row(row)));
    return widest;
}

} // namespace

void TextGrid::Private::measureWidest()
{
    widest = widestRow(painter, text);
}

void TextGrid::Private::fontChanged()
{
    painter.setFont(fontAt(zoom), q->viewport());
    measureWidest();
    adjustScrollbars();
    q->viewport()->update();
}

// The middle row and column in the middle of the view, where the word of a sign is; the caret
// stays at the start, where a screen reader begins.
void TextGrid::Private::showMiddle()
{
    QScrollBar *vbar = q->verticalScrollBar();
    QScrollBar *hbar = q->horizontalScrollBar();
    vbar->setValue(text.rowCount() / 2 - vbar->pageStep() / 2);
    hbar->setValue((hbar->minimum() + hbar->maximum()) / 2);
}

// Zoom

QFont TextGrid::Private::fontAt(qreal zoom) const
{
    QFont font = q->font();
    if (zoom <= 1)
        return font;
    // A face without outlines has no larger size to give: the desktop's fixed-pitch face, which
    // has, takes its place, so that a larger glyph is drawn sharp and never as a scaled bitmap.
    const QFontInfo info(font);
    if (!QFontDatabase::isScalable(info.family())) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::TypeWriter);
    }
    font.setPixelSize(std::max(1, qRound(info.pixelSize() * zoom)));
    return font;
}

// The largest zoom at which every row and both margins are in view, up to the largest zoom.
qreal TextGrid::Private::fitZoom() const
{
    if (text.characterCount() == 0)
        return 1;
    const QSize view = q->viewport()->size();
    // The scale at which the text in a font fits: the last page is what fits whole above the
    // bottom margin, less a pixel, as adjustScrollbars() counts it.
    const auto fitIn = [&](const QFont &font) {
        GridPainter measure;
        measure.setFont(font, q->viewport());
        const qreal width = real(widestRow(measure, text)) + 2 * Margin;
        const qreal height = qreal(text.rowCount()) * measure.metrics().lineHeight + 2 * Margin;
        return std::min(view.width() / width, (view.height() - 1) / height);
    };
    const qreal fit = fitIn(q->font());
    if (fit < 1)
        // A hair less, that rounding leaves no bar to scroll.
        return std::max(fit * (1 - 1e-9), 1e-6);
    for (auto zoomIn = ZoomsIn.rbegin(); zoomIn != ZoomsIn.rend(); ++zoomIn) {
        if (fitIn(fontAt(*zoomIn)) >= 1)
            return *zoomIn;
    }
    return 1;
}

// The zoom and the font it draws in, with no view to keep.
void TextGrid::Private::takeZoom(qreal newZoom)
{
    const bool fontChanges = std::max<qreal>(zoom, 1) != std::max<qreal>(newZoom, 1);
    zoom = newZoom;
    scale = std::min<qreal>(newZoom, 1);
    if (fontChanges)
        painter.setFont(fontAt(zoom), q->viewport());
}

// The row and column under the point stay under it, as far as the bars' steps allow.
void TextGrid::Private::zoomAround(qreal newZoom, QPointF at)
{
    const GridLayout before = layout();
    const QPointF content = before.mapToContents(at);
    qreal row = top() + content.y() / metrics().lineHeight;
    qreal column = (content.x() - real(before.lineX(0))) / real(metrics().cell);
    // Steps about the same point, with no scroll between, keep to the place the first one had:
    // the bars' whole steps would otherwise move it a little at each.
    const std::pair bars {q->horizontalScrollBar()->value(), q->verticalScrollBar()->value()};
    if (anchor && anchor->at == at && anchor->bars == bars) {
        row = anchor->row;
        column = anchor->column;
    }
    // About the view's middle, a text shown whole that way keeps its own middle there: a pixel
    // of a view zoomed far out covers many rows, and its middle is not the text's.
    if (at == viewCentre()) {
        if (q->verticalScrollBar()->maximum() == 0)
            row = text.rowCount() / 2.0;
        if (q->horizontalScrollBar()->maximum() == 0)
            column = real(widest) / real(metrics().cell) / 2;
    }
    takeZoom(newZoom);
    measureWidest();
    adjustScrollbars();
    const GridLayout after = layout();
    q->verticalScrollBar()->setValue(qRound(row - at.y() / scale / metrics().lineHeight));
    const qreal x = real(after.lineX(0)) + column * real(metrics().cell);
    q->horizontalScrollBar()->setValue(horizontalValue(qRound(x * scale - at.x())));
    anchor = Anchor {
        at, row, column, {q->horizontalScrollBar()->value(), q->verticalScrollBar()->value()}};
    q->viewport()->update();
}

// Steps through the zooms, in or out, from the fit or where the user left it.
void TextGrid::Private::stepZoom(int steps, QPointF at)
{
    qreal next = zoom;
    std::optional<qreal> smallest;
    for (; steps > 0; --steps) {
        if (next < 1 - ZoomEpsilon) {
            next *= ZoomOutStep;
            if (next > 1 - ZoomEpsilon)
                next = 1;
        } else {
            const auto larger = std::ranges::find_if(
                ZoomsIn, [next](qreal zoomIn) { return zoomIn > next + ZoomEpsilon; });
            next = larger == ZoomsIn.end() ? MaximumZoom : *larger;
        }
    }
    for (; steps < 0; ++steps) {
        if (next > 1 + ZoomEpsilon) {
            const auto smaller = std::find_if(ZoomsIn.rbegin(), ZoomsIn.rend(),
                                              [next](qreal z) { return z < next - ZoomEpsilon; });
            next = smaller == ZoomsIn.rend() ? 1 : *smaller;
        } else {
            next /= ZoomOutStep;
        }
        // Measured only on the way out, where the bound is, and once.
        if (!smallest)
            smallest = minimumZoom();
        if (next < *smallest + *smallest * ZoomEpsilon)
            next = *smallest;
    }
    fitted = false;
    if (next != zoom)
        zoomAround(next, at);
}

// The bars' ranges and steps, as QPlainTextEditPrivate::_q_adjustScrollbars sets them.
void TextGrid::Private::adjustScrollbars()
{
    QScrollBar *vbar = q->verticalScrollBar();
    QScrollBar *hbar = q->horizontalScrollBar();
    const int height = q->viewport()->height();
    const int rows = text.rowCount();
    int maximum = std::max(0, rows - 1);
    const int lineSpacing = zoom == 1 ? q->fontMetrics().lineSpacing() : metrics().lineHeight;
    int page = int(height / (std::max(1, lineSpacing) * scale));
    if (q->isVisible()) {
        // The last page is the rows that fit whole above the bottom margin, counted from the end.
        const qreal visible = (height - 1) / scale - Margin;
        int fit = 0;
        for (qreal y = 0; fit < rows; ++fit) {
            y += layout().rowHeight(text.lastRow() - fit);
            if (y > visible)
                break;
        }
        maximum = rows - fit;
        page = fit;
    }
    // Zoomed out, a step is about a row of the font's own size.
    vbar->setSingleStep(std::max(1, qRound(1 / scale)));
    vbar->setPageStep(page);
    vbar->setRange(0, maximum);
    hbar->setSingleStep(HorizontalStep);
    hbar->setPageStep(q->viewport()->width());
    hbar->setRange(0, int(layout().documentWidth() * scale) - q->viewport()->width());
}

// The caret and the selection

void TextGrid::Private::selectionChanged(bool caretMoved, bool selectionMoved)
{
    q->viewport()->update();
    if (caretMoved)
        emit q->caretMoved();
    if (selectionMoved)
        emit q->selectionChanged();
}

// The caret shown at once, then blinking while the grid has the focus, as
// QWidgetTextControlPrivate::setCursorVisible has it.
void TextGrid::Private::restartBlinking()
{
    caretOn = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (focused && flashTime >= 2)
        blinkTimer.start(flashTime / 2, q);
    else
        blinkTimer.stop();
}

// The mouse

void TextGrid::Private::startDrag()
{
    // No view to scroll after a mouse that is no longer held.
    autoScrollTimer.stop();
    const auto [start, end] = q->selection();
    // A drag there is no memory for goes with the mouse's move, and does not start.
    auto drag = std::make_unique<QDrag>(q->viewport());
    drag->setMimeData(copies.forDrag(start, end));
    drag.release()->exec(Qt::CopyAction, Qt::CopyAction);
}

// While the mouse is held outside the box, the selection follows it and the view scrolls, the
// faster the further out it is, as QPlainTextEdit's timerEvent scrolls it.
void TextGrid::Private::autoScroll()
{
    const QRect visible = q->viewport()->rect();
    const QPoint globalPos = QCursor::pos();
    const QPoint pos = q->viewport()->mapFromGlobal(globalPos);
    QMouseEvent move(QEvent::MouseMove, pos, q->viewport()->mapTo(q->window(), pos), globalPos,
                     Qt::LeftButton, Qt::LeftButton, QGuiApplication::keyboardModifiers());
    q->mouseMoveEvent(&move);
    // The move may have started a drag of the selection, which has ended the press.
    if (!autoScrollTimer.isActive())
        return;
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

// The clipboard

void TextGrid::Private::putOnClipboard(QClipboard::Mode mode)
{
    const GridSelection &selection = this->selection();
    if (!selection.hasSelection() ||
        (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection()))
        return;
    copies.put(mode, text.offsetOf(selection.start()), text.offsetOf(selection.end()));
}

// Painting

// The rows in view, as QPlainTextEdit::paintEvent goes through its blocks.
void TextGrid::Private::paint(QRect exposed)
{
    const GridLayout l = layout();
    QPainter p(q->viewport());
    // No image to paint on, as when a large window's could not be made for want of memory: the
    // next paint that has one draws all of it.
    if (!p.isActive())
        return;
    const bool caretShown = focused && caretOn && q->isEnabled();
    const GridSelection &selection = this->selection();
    const qsizetype selectionStart = text.offsetOf(selection.start());
    const qsizetype selectionEnd = text.offsetOf(selection.end());
    if (scale < 1) {
        const QPalette &palette = q->palette();
        const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
        ink.paint(p,
                  {.text = text,
                   .layout = l,
                   .exposed = exposed,
                   .devicePixelRatio = q->viewport()->devicePixelRatioF(),
                   .selectionStart = selectionStart,
                   .selectionEnd = selectionEnd,
                   .caret = caretShown ? &selection.caret : nullptr,
                   .textColor = palette.color(textGroup, QPalette::Text),
                   .highlightColor = palette.color(group, QPalette::Highlight),
                   .highlightedTextColor = palette.color(group, QPalette::HighlightedText)});
        return;
    }
    const QSize view = q->viewport()->size();
    p.setBrushOrigin(QPointF(-left(), -l.verticalOffset()));
    // The right margin stays clear of anything drawn.
    const int maxX = int(-left() + std::max<qreal>(view.width(), l.documentWidth()) - Margin +
                         metrics().caretWidth);
    exposed.setRight(std::min(exposed.right(), maxX));
    p.setClipRect(exposed);
    const GridPainter::Frame frame {q->palette(), textGroup,
                                    focused ? QPalette::Active : QPalette::Inactive, exposed,
                                    fixed(Margin - left())};
    int y = -l.verticalOffset();
    for (int row = top(); row < text.rowCount(); ++row) {
        const int height = l.rowHeight(row);
        if (y + height >= exposed.top() && y <= exposed.bottom()) {
            GridPainter::Row line {text.row(row), y, fixed(-left()) + l.lineX(row), 0, 0, {}};
            if (selection.hasSelection()) {
                line.selectionStart = selectionStart - text.rowStart(row);
                line.selectionEnd = selectionEnd - text.rowStart(row);
            }
            if (caretShown && row == selection.caret.row)
                line.caret = selection.caret.column;
            painter.paintRow(p, frame, line);
        }
        y += height;
        if (y > view.height())
            break;
    }
}

// The widget

TextGrid::TextGrid(QWidget *parent)
    : QAbstractScrollArea(parent), d(std::make_unique<Private>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setInputMethodHints(Qt::ImhMultiLine);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    // The bars run the grid's code from their own events: they need the boundary too.
    setVerticalScrollBar(new EventBoundary<QScrollBar>(Qt::Vertical));
    setHorizontalScrollBar(new EventBoundary<QScrollBar>(Qt::Horizontal));
    // A page on the bar turns the page as Page Down does, not by the bar's page step.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd)
            d->control.pageUpDown(Move::Down, MoveMode::MoveAnchor, PageCaret::Stays);
        else if (action == QAbstractSlider::SliderPageStepSub)
            d->control.pageUpDown(Move::Up, MoveMode::MoveAnchor, PageCaret::Stays);
    });
    d->fontChanged();
    d->makeMenu();
}

TextGrid::~TextGrid() = default;

void TextGrid::setLines(const std::vector<String> *lines)
{
    d->copies.keep();
    d->replaceLines([&] { d->text.attach(lines); });
}

void TextGrid::linesChanging()
{
    d->copies.keep();
}

void TextGrid::linesChanged()
{
    d->replaceLines([&] {
        try {
            d->text.reindex();
        } catch (const std::bad_alloc &) {
            d->text.clear();
            throw;
        }
    });
}

void TextGrid::indexChangedLines()
{
    d->ink.clear();
    d->text.reindex();
    d->forgetSelection();
}

void TextGrid::indexAppendedLine()
{
    d->ink.clear();
    d->text.indexAppended();
    d->forgetSelection();
}

void TextGrid::keepIndex()
{
    d->text.keep();
}

void TextGrid::restoreKeptIndex() noexcept
{
    d->ink.clear();
    d->text.restoreKept();
    d->forgetSelection();
}

void TextGrid::dropKeptIndex() noexcept
{
    d->text.forgetKept();
}

void TextGrid::showChangedLines()
{
    d->showReplaced();
}

const GridText &TextGrid::content() const
{
    return d->text;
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

QSize TextGrid::cellSize() const
{
    return {qRound(real(d->metrics().cell) * d->scale), qRound(d->metrics().lineHeight * d->scale)};
}

qreal TextGrid::zoom() const
{
    return d->zoom;
}

qreal TextGrid::minimumZoom() const
{
    return d->minimumZoom();
}

bool TextGrid::isFitted() const
{
    return d->fitted;
}

void TextGrid::setZoom(qreal zoom)
{
    d->fitted = false;
    zoom = std::clamp(zoom, d->minimumZoom(), MaximumZoom);
    if (zoom != d->zoom)
        d->zoomAround(zoom, d->viewCentre());
}

void TextGrid::zoomIn()
{
    d->stepZoom(1, d->viewCentre());
}

void TextGrid::zoomOut()
{
    d->stepZoom(-1, d->viewCentre());
}

void TextGrid::zoomToActualSize()
{
    setZoom(1);
}

void TextGrid::zoomToFit()
{
    const qreal fit = d->fitZoom();
    d->fitted = true;
    if (fit != d->zoom)
        d->zoomAround(fit, d->viewCentre());
}

QRect TextGrid::cellRect(GridPosition position) const
{
    return d->layout().cellRect(position);
}

GridPosition TextGrid::positionAt(QPoint point) const
{
    const GridLayout layout = d->layout();
    return layout.hitTest(layout.mapToContents(point));
}

GridPosition TextGrid::cellAt(QPoint point) const
{
    return d->layout().cellAt(point);
}

GridPosition TextGrid::caret() const
{
    return d->selection().caret;
}

GridPosition TextGrid::anchor() const
{
    return d->selection().anchor;
}

void TextGrid::setCaret(GridPosition position)
{
    d->control.putCaret(position);
    d->restartBlinking();
    d->control.ensureCaretVisible();
}

void TextGrid::setSelection(GridPosition anchor, GridPosition caret)
{
    d->control.setSelection({anchor, caret});
    d->restartBlinking();
    d->control.ensureCaretVisible();
}

bool TextGrid::hasSelection() const
{
    return d->selection().hasSelection();
}

std::pair<qsizetype, qsizetype> TextGrid::selection() const
{
    return {d->text.offsetOf(d->selection().start()), d->text.offsetOf(d->selection().end())};
}

String TextGrid::selectedText() const
{
    const auto [start, end] = selection();
    return d->text.text(start, end);
}

void TextGrid::selectAll()
{
    d->control.selectAll();
}

void TextGrid::copy() const
{
    d->putOnClipboard(QClipboard::Clipboard);
}

// Every event Qt delivers reaches the grid here, or at viewportEvent() for the view's own: an
// event that runs out of memory is dropped there, whichever handler it reached.
bool TextGrid::event(QEvent *event)
{
    bool delivered = false;
    const bool handled = deliverOrDrop(event, [&] {
        bool result = true;
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            // From the keyboard the menu opens at the caret.
            d->control.ensureCaretVisible();
            const QPoint pos = d->caretRect().center();
            QContextMenuEvent atCaret(QContextMenuEvent::Keyboard, pos,
                                      viewport()->mapToGlobal(pos));
            contextMenuEvent(&atCaret);
            event->accept();
        } else {
            result = QAbstractScrollArea::event(event);
        }
        if (event->type() == QEvent::Resize)
            d->layOutAfterDroppedResizes();
        delivered = true;
        return result;
    });
    if (event->type() == QEvent::Resize && !delivered)
        d->resizeDropped = true;
    return handled;
}

bool TextGrid::viewportEvent(QEvent *event)
{
    bool delivered = false;
    const bool handled = deliverOrDrop(event, [&] {
        const bool result = QAbstractScrollArea::viewportEvent(event);
        delivered = true;
        return result;
    });
    if (event->type() == QEvent::Resize && !delivered)
        d->viewResizeDropped = true;
    return handled;
}

// Qt's scroll area lays out its view and bars on a resize only when it is not inside one
// already: a resize that ran out of memory there leaves it thinking it is, for good, and only a
// layout request lays them out after that. A dropped resize of the view left the bars' ranges.
void TextGrid::Private::layOutAfterDroppedResizes()
{
    if (resizeDropped) {
        // The ranges first, which decide the bars the layout makes room for.
        adjustScrollbars();
        QEvent layout(QEvent::LayoutRequest);
        q->QAbstractScrollArea::event(&layout);
    }
    if (viewResizeDropped) {
        adjustScrollbars();
        viewResizeDropped = false;
    }
}

void TextGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
        d->fontChanged();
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
    d->adjustScrollbars();
}

void TextGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const qreal fit = d->fitted ? d->fitZoom() : d->zoom;
    if (fit != d->zoom)
        d->zoomAround(fit, d->viewCentre());
    else
        d->adjustScrollbars();
}

void TextGrid::paintEvent(QPaintEvent *event)
{
    // Out of memory, what is not drawn yet stays as the background until the next paint.
    d->paint(event->rect());
}

void TextGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

namespace {

// The zoom's keys, as text editors have them: Ctrl with +, = or -, Ctrl+0 back to the font's
// own size, and F to fit, as image viewers have it.
enum class ZoomKey { None, In, Out, ActualSize, Fit };
ZoomKey zoomKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ZoomKey::In;
        case Qt::Key_Minus:
            return ZoomKey::Out;
        case Qt::Key_0:
            return ZoomKey::ActualSize;
        default:
            return ZoomKey::None;
        }
    }
    return event.modifiers() == Qt::NoModifier && event.key() == Qt::Key_F ? ZoomKey::Fit
                                                                           : ZoomKey::None;
}

} // namespace

void TextGrid::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (const ZoomKey key = zoomKey(*event); key != ZoomKey::None) {
        switch (key) {
        case ZoomKey::In:
            zoomIn();
            break;
        case ZoomKey::Out:
            zoomOut();
            break;
        case ZoomKey::ActualSize:
            zoomToActualSize();
            break;
        default:
            zoomToFit();
            break;
        }
    } else if (event->matches(QKeySequence::SelectPreviousPage))
        d->control.pageUpDown(Move::Up, MoveMode::KeepAnchor, PageCaret::Moves);
    else if (event->matches(QKeySequence::SelectNextPage))
        d->control.pageUpDown(Move::Down, MoveMode::KeepAnchor, PageCaret::Moves);
    else if (event->matches(QKeySequence::MoveToPreviousPage))
        d->control.pageUpDown(Move::Up, MoveMode::MoveAnchor, PageCaret::Moves);
    else if (event->matches(QKeySequence::MoveToNextPage))
        d->control.pageUpDown(Move::Down, MoveMode::MoveAnchor, PageCaret::Moves);
    else if (event->key() == Qt::Key_Space)
        verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier
                                               ? QAbstractSlider::SliderPageStepSub
                                               : QAbstractSlider::SliderPageStepAdd);
    else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        d->putOnClipboard(QClipboard::Selection);
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (d->control.caretMoveKeyEvent(*event)) {
        d->putOnClipboard(QClipboard::Selection);
        d->restartBlinking();
    } else {
        // Arrows the caret does not take scroll the view; anything else, Return among them,
        // goes on to the window, and no key changes the text.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// The mouse's events go to the control, in content coordinates; the view scrolls after a
// mouse held outside it.
void TextGrid::mousePressEvent(QMouseEvent *event)
{
    if (!d->control.mousePressEvent(event->button(), event->modifiers(),
                                    d->layout().mapToContents(event->position().toPoint())))
        event->ignore();
}

void TextGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint viewportPos = event->position().toPoint();
    if (!d->control.mouseMoveEvent(d->layout().mapToContents(viewportPos)))
        return;
    if (event->source() == Qt::MouseEventNotSynthesized) {
        if (viewport()->rect().contains(viewportPos))
            d->autoScrollTimer.stop();
        else if (!d->autoScrollTimer.isActive())
            d->autoScrollTimer.start(100, this);
    }
}

void TextGrid::mouseReleaseEvent(QMouseEvent *event)
{
    d->control.mouseReleaseEvent(event->button(),
                                 d->layout().mapToContents(event->position().toPoint()));
    if (event->source() == Qt::MouseEventNotSynthesized && d->autoScrollTimer.isActive()) {
        d->autoScrollTimer.stop();
        d->control.ensureCaretVisible();
    }
}

void TextGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!d->control.mouseDoubleClickEvent(event->button(),
                                          d->layout().mapToContents(event->position().toPoint())))
        event->ignore();
}

void TextGrid::wheelEvent(QWheelEvent *event)
{
    // Ctrl+wheel zooms about the pointer, a notch a step.
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        d->wheelAngle += event->angleDelta().y();
        const int steps = d->wheelAngle / WheelNotch;
        d->wheelAngle -= steps * WheelNotch;
        if (steps != 0)
            d->stepZoom(steps, event->position());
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

// The read-only text box's own menu, in its words and with its shortcuts, as
// QWidgetTextControl::createStandardContextMenu makes it. Made once with the grid rather than
// for each event: Qt's widgets are not made whole when memory runs out while they are made.
void TextGrid::Private::makeMenu()
{
    // Its actions run the grid's code from the menu's own events.
    menu = new EventBoundary<QMenu>(q->viewport());
    copyAction = menu->addAction(QString(), q, &TextGrid::copy);
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    menu->addSeparator();
    selectAllAction = menu->addAction(QString(), q, &TextGrid::selectAll);
    selectAllAction->setObjectName(QStringLiteral("select-all"));
    menu->addSeparator();
    zoomInAction = menu->addAction(QString(), q, &TextGrid::zoomIn);
    zoomInAction->setObjectName(QStringLiteral("zoom-in"));
    zoomOutAction = menu->addAction(QString(), q, &TextGrid::zoomOut);
    zoomOutAction->setObjectName(QStringLiteral("zoom-out"));
    actualSizeAction = menu->addAction(QString(), q, &TextGrid::zoomToActualSize);
    actualSizeAction->setObjectName(QStringLiteral("zoom-original"));
    fitAction = menu->addAction(QString(), q, &TextGrid::zoomToFit);
    fitAction->setObjectName(QStringLiteral("zoom-fit-best"));
    fitAction->setCheckable(true);
    // Its window too, which Qt would otherwise make at the first popup, and leave half made.
    menu->winId();
}

void TextGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const auto withKeys = [](QString label, const QKeySequence &keys) {
        if (!QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            label += u'\t' + keys.toString(QKeySequence::NativeText);
        return label;
    };
    const auto withShortcut = [&withKeys](const char *text, QKeySequence::StandardKey key) {
        return withKeys(QCoreApplication::translate("QWidgetTextControl", text), QKeySequence(key));
    };
    // The icons at the first popup: looking them up in the desktop's theme would cost the
    // start-up a twentieth of its time.
    if (!d->menuIcons) {
        d->copyAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
        d->selectAllAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all")));
        for (QAction *zoomAction :
             {d->zoomInAction, d->zoomOutAction, d->actualSizeAction, d->fitAction})
            zoomAction->setIcon(QIcon::fromTheme(zoomAction->objectName()));
        d->menuIcons = true;
    }
    d->copyAction->setText(withShortcut("&Copy", QKeySequence::Copy));
    d->copyAction->setEnabled(hasSelection());
    d->selectAllAction->setText(withShortcut("Select All", QKeySequence::SelectAll));
    d->selectAllAction->setEnabled(d->text.characterCount() > 0);
    // The zoom's words are KDE's and GNOME's standard actions'.
    d->zoomInAction->setText(withKeys(QStringLiteral("Zoom &In"), QKeySequence::ZoomIn));
    d->zoomInAction->setEnabled(zoom() < MaximumZoom);
    d->zoomOutAction->setText(withKeys(QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut));
    d->zoomOutAction->setEnabled(zoom() > minimumZoom());
    d->actualSizeAction->setText(
        withKeys(QStringLiteral("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0)));
    d->actualSizeAction->setEnabled(zoom() != 1 || isFitted());
    d->fitAction->setText(withKeys(QStringLiteral("&Fit to Page"), QKeySequence(Qt::Key_F)));
    d->fitAction->setChecked(isFitted());
    d->menu->popup(event->globalPos());
}

void TextGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    d->focused = true;
    d->restartBlinking();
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
        if (d->selection().hasSelection())
            d->caretOn &= style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected) != 0;
        viewport()->update(d->caretRect().adjusted(-4, 0, 4, 0));
    } else if (event->timerId() == d->autoScrollTimer.timerId()) {
        d->autoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace vcl
