#pragma once

// The grid's selection on the clipboard, as a promise: its text is made when a paste asks for
// it, straight into the form the paste reads.

#include <QClipboard>
#include <QPointer>

#include <optional>
#include <vector>

class QMimeData;

namespace vcl {

class GridText;
class GridMimeData;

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

// The copies a grid has handed out of its text, on the clipboard or in a drag. They read the
// text where it is: before it changes or goes, keep() has each take its own.
class GridCopies
{
public:
    // The copies read text while owner lives.
    GridCopies(const QObject *owner, const GridText &text);
    ~GridCopies();
    GridCopies(const GridCopies &) = delete;
    GridCopies &operator=(const GridCopies &) = delete;

    // Puts the text between the offsets on the clipboard, or on X's primary selection; out of
    // memory, nothing.
    void put(QClipboard::Mode mode, qsizetype start, qsizetype end) noexcept;
    // The same text for a drag, which owns what it is given; other programs' drops get nothing
    // of more than the display can carry to them in one answer. Throws std::bad_alloc.
    QMimeData *forDrag(qsizetype start, qsizetype end);
    // Each copy takes its own text; one there is no memory for is dropped, and reads as nothing.
    void keep() noexcept;

private:
    GridMimeData *make(qsizetype start, qsizetype end,
                       std::optional<qsizetype> byteLimit = std::nullopt);

    const QObject *owner;
    const GridText &text;
    std::vector<QPointer<GridMimeData>> handedOut;
};

} // namespace vcl
