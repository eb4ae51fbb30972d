#include "vcl/grid/clipboard.h"
#include "vcl/grid/text.h"

#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace vcl {

namespace {

const QString PlainText = QStringLiteral("text/plain");

// Clipboard reads happen on the GUI thread only.
std::optional<qsizetype> clipboardTextLimit;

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

// The most bytes another program's drop can be answered with. Qt's drag source on X11 answers
// in a single property change, where its clipboard sends large text in pieces; a request longer
// than the server takes breaks the connection, and the program with it.
std::optional<qsizetype> largestDropAnswer()
{
    // Qt's offscreen platform answers as X11 too, with no connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    // In four-byte units; the change's own fields take 24 bytes, and 4 more for a long length.
    const qsizetype request = qsizetype(xcb_get_maximum_request_length(connection)) * 4;
    return std::max<qsizetype>(request - 28, 0);
}

} // namespace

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

// The text between two offsets, made when a paste asks for it. The text it reads may change
// while it is on the clipboard: it is told to take its own before it does.
class GridMimeData : public QMimeData
{
public:
    GridMimeData(const QObject *owner, const GridText &text, qsizetype start, qsizetype end,
                 std::optional<qsizetype> byteLimit = std::nullopt)
        : owner(owner), text(text), start(start), end(end), byteLimit(byteLimit)
    {
    }

    QStringList formats() const override { return {PlainText}; }
    bool hasFormat(const QString &mimeType) const override { return mimeType == PlainText; }

    // Where there is no memory for the copy's own text, the copy is dropped: a later read gets
    // nothing rather than text that has changed since the copy.
    void keep() noexcept
    {
        if (kept || dropped || !owner)
            return;
        try {
            kept = latin1();
        } catch (const std::bad_alloc &) {
            dropped = true;
        }
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QVariant read(QMetaType type) const;
    QByteArray latin1() const;

    QPointer<const QObject> owner;
    const GridText &text;
    qsizetype start, end;
    // Reads as bytes, which come from other programs, give nothing rather than more than this.
    std::optional<qsizetype> byteLimit;
    std::optional<QByteArray> kept;
    bool dropped = false;
};

// Qt calls this from its event handling, where nothing catches, for whoever asks: another
// program's paste or drop, a clipboard manager. A text there is no memory for is refused.
QVariant GridMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != PlainText || dropped || (!kept && !owner))
        return {};
    try {
        return read(type);
    } catch (const std::bad_alloc &) {
        return {};
    }
}

QVariant GridMimeData::read(QMetaType type) const
{
    if (type.id() == QMetaType::QByteArray) {
        // Nothing, and at once, rather than a cut picture: the text is at least a byte a
        // character, and is not made only to be dropped.
        const auto fits = [this](qsizetype bytes) { return !byteLimit || bytes <= *byteLimit; };
        if (!fits(end - start))
            return QByteArray();
        QByteArray bytes = latin1();
        // Plain text is read as UTF-8, which the ASCII of the picture already is.
        if (!isAscii(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
            bytes = QString::fromLatin1(bytes).toUtf8();
        return fits(bytes.size()) ? bytes : QByteArray();
    }
    const qsizetype whole = end - start;
    const qsizetype length = std::min(whole, ClipboardTextLimit::current().value_or(whole));
    if (kept)
        return QString::fromLatin1(kept->constData(), std::min(kept->size(), length));
    // Straight into the string a paste reads: the text is made once, in its final form.
    QString result;
    result.reserve(length);
    text.forEachPiece(start, start + length, [&](std::string_view piece) {
        result.append(QLatin1String(piece.data(), qsizetype(piece.size())));
    });
    return result;
}

// Straight into the bytes a paste reads, in one pass.
QByteArray GridMimeData::latin1() const
{
    if (kept)
        return *kept;
    QByteArray bytes(end - start, Qt::Uninitialized);
    char *out = bytes.data();
    text.forEachPiece(start, end,
                      [&out](std::string_view piece) { out += piece.copy(out, piece.size()); });
    // Offsets past the end of the text give less than they span.
    bytes.truncate(out - bytes.constData());
    return bytes;
}

GridCopies::GridCopies(const QObject *owner, const GridText &text) : owner(owner), text(text) { }

GridCopies::~GridCopies()
{
    // A clipboard manager may ask for the text once the program is gone.
    keep();
}

void GridCopies::put(QClipboard::Mode mode, qsizetype start, qsizetype end) noexcept
{
    // Copies are put from keys and clicks, where nothing catches: one there is no memory for is
    // not made, and the clipboard keeps what it had. The clipboard owns what it was handed.
    try {
        QGuiApplication::clipboard()->setMimeData(make(start, end), mode);
    } catch (const std::bad_alloc &) {
    }
}

QMimeData *GridCopies::forDrag(qsizetype start, qsizetype end)
{
    // A drop in this program reads the text as a string, and takes all of it.
    return make(start, end, largestDropAnswer());
}

void GridCopies::keep() noexcept
{
    for (const QPointer<GridMimeData> &data : handedOut)
        if (data)
            data->keep();
    handedOut.clear();
}

GridMimeData *GridCopies::make(qsizetype start, qsizetype end, std::optional<qsizetype> byteLimit)
{
    auto data = std::make_unique<GridMimeData>(owner, text, start, end, byteLimit);
    std::erase_if(handedOut, [](const QPointer<GridMimeData> &p) { return !p; });
    handedOut.emplace_back(data.get());
    return data.release();
}

} // namespace vcl
