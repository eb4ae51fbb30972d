#pragma once

// A read-only box of single-byte text on a grid of equal cells: each line is one row, each
// character one column of the fixed-pitch font. It reads the lines where they are, holds no copy
// of the text and lays none out, and paints only the cells in view.
//
// The grid does what a read-only QPlainTextEdit does, to the pixel: where a comment in vcl/grid/
// names a function of Qt, it is that function as it is in Qt 6.4, which the grid follows.

#include "vcl/grid/text.h"

#include <QAbstractScrollArea>

#include <memory>
#include <utility>
#include <vector>

namespace vcl {

class TextGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TextGrid(QWidget *parent = nullptr);
    ~TextGrid() override;

    // Shows lines, which the grid reads where they are: it keeps the pointer, not a copy. Null
    // shows none. Once attached, a change to them is announced with linesChanging() before and
    // linesChanged() after; either way the caret and selection go back to the start.
    void setLines(const std::vector<String> *lines);
    // The lines are about to change: what the clipboard still holds of them is taken now.
    void linesChanging();
    // The lines changed. Lines that the memory left cannot index are not shown, and
    // std::bad_alloc is thrown on; the next change shows them again.
    void linesChanged();
    // The two halves of linesChanged(), for lines that change more than once before the view
    // follows. The text is indexed anew and the caret goes back to the start at once, so that
    // whoever reads the grid meets the lines as they are; on std::bad_alloc nothing changes,
    // for the lines to be put back as they were.
    void indexChangedLines();
    // The same for one line added at the end: the index grows by its row.
    void indexAppendedLine();
    // For changes that may be undone as one: the index as it is now is kept, until
    // restoreKeptIndex() puts it back with the lines, needing no memory, or dropKeptIndex().
    void keepIndex();
    void restoreKeptIndex() noexcept;
    void dropKeptIndex() noexcept;
    // Then the view and the signals follow, once for all the changes before.
    void showChangedLines();
    // The text shown, its rows and offsets.
    const GridText &content() const;

    // Lines narrower than the view are centred in it; wider ones are shown from the left edge.
    void setCentred(bool centred);
    bool isCentred() const;

    // The zoom, by the user's hand: 1 is the font's own size; below it each row is drawn as its
    // ink, above it in a larger size of the font (its scalable stand-in where it has none).
    static constexpr qreal MaximumZoom = 4;
    qreal zoom() const;
    // The smallest zoom: the whole text in view, or the font's own size if that shows it all.
    qreal minimumZoom() const;
    // Whether the zoom follows the view's size and the lines, to show them whole.
    bool isFitted() const;
    // Sets the zoom, within its bounds, the view's centre staying where it is in the text.
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();
    void zoomToActualSize();
    void zoomToFit();

    // Cells in viewport coordinates, for the current scroll position.
    QSize cellSize() const;
    QRect cellRect(GridPosition position) const;
    // The place between characters nearest to point.
    GridPosition positionAt(QPoint point) const;
    // The cell under point, of the nearest row; its column is the row's length past its end.
    GridPosition cellAt(QPoint point) const;

    GridPosition caret() const;
    GridPosition anchor() const;
    // Moves the caret, and the anchor with it.
    void setCaret(GridPosition position);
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
    // Sent once for each new set of lines, before the caret's and the selection's signals.
    void linesReset();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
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
    std::unique_ptr<Private> d;
};

} // namespace vcl
