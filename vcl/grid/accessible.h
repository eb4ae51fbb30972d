#pragma once

// What a screen reader is told of a TextGrid: read-only, multi-line text it reads a piece at a
// time. Every answer is worked out from the row that holds the offset asked about, so a query
// costs the same on a picture of millions of characters as on a small one; nothing hands over
// the whole text unless a range that large is asked for.

#include <QAccessibleWidget>

#include <array>

namespace vcl {

class GridText;
class TextGrid;

class TextGridAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextGridAccessible(TextGrid *grid);
    ~TextGridAccessible() override;

    // Makes every TextGrid answer with this interface. Calling it again changes nothing.
    static void install();

    // The view and the bars, but not a bar with nothing to scroll: always shown, it would be
    // read as "blank" by a screen reader's review of the window, which reads a bar by its value.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // Offsets count a "\n" between rows. Lines and paragraphs are rows, with the "\n" that ends
    // them; words and sentences are found within the row.
    int characterCount() const override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;

    // In screen coordinates, as the accessibility bridges pass them.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

private:
    TextGrid *grid() const;
    QList<QAccessibleInterface *> children() const;
    const GridText &content() const;

    std::array<QMetaObject::Connection, 3> notifications;
};

} // namespace vcl
