#pragma once

// A read-only box of single-byte text on a grid of equal cells: each line is one row, each
// character one column of the fixed-pitch font. It reads the lines where they are, holds no copy
// of the text and lays none out, and paints only the cells in view.

#include "vcl/sysutils.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vcl {

// A place between characters: a row, and a column from 0 to that row's length.
struct GridPosition
{
    int row = 0;
    int column = 0;

    friend auto operator<=>(const GridPosition &, const GridPosition &) = default;
};

// While one lives, text read from a grid's copy on the clipboard stops after `characters`: a
// paste into a box with that much room need not make all of a copy of millions of characters
// only to keep a few. Reads as bytes, which other programs ask for, stay whole.
class ClipboardTextLimit
{
public:
    explicit ClipboardTextLimit(qsizetype characters);
    ~ClipboardTextLimit();
    ClipboardTextLimit(const ClipboardTextLimit &) = delete;
    ClipboardTextLimit &operator=(const ClipboardTextLimit &) = delete;

    // The innermost limit alive, if any.
    static std::optional<qsizetype> current();

private:
    std::optional<qsizetype> outer;
};

class TextGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TextGrid(QWidget *parent = nullptr);
    ~TextGrid() override;

    // The lines shown. The grid keeps the pointer, not a copy: after they change, call
    // linesChanged() once.
    void setLines(const std::vector<String> *lines);
    // The lines are about to change: what the clipboard still holds of them is taken now.
    void linesChanging();
    // The lines were replaced: the caret and selection go back to the start.
    void linesChanged();
    const std::vector<String> &lines() const;

    // Lines narrower than the view are centred in it; wider ones are shown from the left edge.
    void setCentred(bool centred);
    bool isCentred() const;

    // The text as a whole counts a "\n" between rows, as a plain text box does.
    qsizetype characterCount() const;
    qsizetype offsetOf(GridPosition position) const;
    GridPosition positionOf(qsizetype offset) const;
    // The text from start to end (offsets, either order), rows joined by "\n".
    String text(qsizetype start, qsizetype end) const;

    // Cells in viewport coordinates, for the current scroll position.
    QSize cellSize() const;
    QRect cellRect(GridPosition position) const;
    // The place between characters nearest to point.
    GridPosition positionAt(QPoint point) const;
    // The cell under point, of the nearest row; its column is the row's length past its end.
    GridPosition cellAt(QPoint point) const;

    GridPosition caret() const;
    GridPosition anchor() const;
    // Moves the caret, and the anchor with it unless the selection is to be extended.
    void setCaret(GridPosition position, bool extendSelection = false);
    void setSelection(GridPosition anchor, GridPosition caret);
    bool hasSelection() const;
    // The selection's offsets, start before end; equal when nothing is selected.
    std::pair<qsizetype, qsizetype> selection() const;
    String selectedText() const;
    void selectAll();
    // Puts the selection on the clipboard.
    void copy() const;

signals:
    void caretMoved();
    void selectionChanged();
    // Sent once by linesChanged(), before the caret's and the selection's signals.
    void linesReset();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    class Private;
    friend class GridMimeData;
    std::unique_ptr<Private> d;
};

} // namespace vcl
