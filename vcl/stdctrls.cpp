#include "vcl/stdctrls.h"
#include "vcl/dialogs.h"
#include "vcl/qt_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <new>

TLabel::TLabel(TControl *Parent, const TLabelDescription &description)
    : TControl(Parent, Parent, new QLabel(vcl::toQString(description.Caption)))
{
    auto *label = widgetAs<QLabel>();
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBounds(description.Bounds);
}

String TLabel::Caption() const
{
    return vcl::fromQString(widgetAs<QLabel>()->text());
}

void TLabel::SetFocusControl(TControl *control)
{
    widgetAs<QLabel>()->setBuddy(control->Handle());
}

TEdit::TEdit(TControl *Parent, const TEditDescription &description)
    : TControl(Parent, Parent, new QLineEdit(vcl::toQString(description.Text)))
{
    widgetAs<QLineEdit>()->setMaxLength(EditMaxLength);
    SetBounds(description.Bounds);
    SetTabOrder(description.TabOrder);
}

String TEdit::Text() const
{
    return vcl::fromQString(widgetAs<QLineEdit>()->text());
}

void TEdit::SetText(const String &text)
{
    widgetAs<QLineEdit>()->setText(vcl::toQString(text));
}

namespace {

// Enter and keypad Enter press the button while it has the focus, as Space does and as the
// platform's buttons behave. Qt does that only for default buttons, which this one is not.
class ButtonWidget : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            click();
        else
            QPushButton::keyPressEvent(event);
    }
};

} // namespace

TButton::TButton(TControl *Parent, const TButtonDescription &description)
    : TControl(Parent, Parent, new ButtonWidget(vcl::toQString(description.Caption)))
{
    auto *button = widgetAs<ButtonWidget>();
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
    SetBounds(description.Bounds);
    SetTabOrder(description.TabOrder);
}

String TButton::Caption() const
{
    return vcl::fromQString(widgetAs<QPushButton>()->text());
}

void TButton::Click()
{
    if (!OnClick)
        return;
    // No exception may unwind through Qt's event dispatch. What an exception says is meant for
    // programmers: the user is told in a sentence of their own, once the exception is gone.
    const char *failure = nullptr;
    try {
        OnClick(this);
    } catch (const std::bad_alloc &) {
        failure = "Not enough memory to finish this command";
    } catch (...) {
        failure = "This command could not be finished because of an unexpected error";
    }
    if (failure)
        vcl::showMessageWhereNothingMayThrow(failure);
}

namespace {

class MemoWidget : public QPlainTextEdit
{
public:
    MemoWidget()
    {
        // Queued: the size changes while blocks are laid out for painting, too late to relayout.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                this, &MemoWidget::fitAlignment, Qt::QueuedConnection);
    }

    void setCentred(bool value)
    {
        centred = value;
        fitAlignment();
    }

    // The lines as the text, in one piece with newlines between them, as setPlainText takes
    // it. The piece is built in a buffer kept for the purpose: refilled where it lies, it is
    // already in memory, and a large picture is drawn without waiting for fresh pages.
    void setLines(const std::vector<String> &lines)
    {
        // The document lets go of the last text first, which frees its memory for the new one.
        // Only setPlainText reports the change, once.
        {
            const QSignalBlocker quietDocument(document());
            const QSignalBlocker quietWidget(this);
            document()->clear();
        }
        // The alignment is settled before the first layout, which then need not be redone.
        longestLineWidth = centred ? lineWidth(document(), longest(lines)) : 0;
        fitAlignment();
        qsizetype size = lines.empty() ? 0 : static_cast<qsizetype>(lines.size()) - 1;
        for (const String &line : lines)
            size += static_cast<qsizetype>(line.size());
        // Kept at the largest picture's size: fresh pages would cost more than the drawing.
        text.resize(0);
        text.reserve(size);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += u'\n';
            text += QLatin1String(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
        }
        setPlainText(text);
    }

    // Empties the box and frees the buffer the text is built in.
    void releaseText()
    {
        text = QString();
        const QSignalBlocker quietWidget(this);
        document()->clear();
    }

    bool wantReturns = true;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fitAlignment();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!wantReturns && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
            event->ignore();
        else
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    static const String &longest(const std::vector<String> &lines)
    {
        static const String none;
        const auto found =
            std::ranges::max_element(lines, {}, [](const String &line) { return line.size(); });
        return found != lines.end() ? *found : none;
    }

    // As wide as the layout makes the line: its advance and the margins either side.
    static qreal lineWidth(const QTextDocument *doc, const String &line)
    {
        return QFontMetricsF(doc->defaultFont()).horizontalAdvance(vcl::toQString(line)) +
            2 * doc->documentMargin();
    }

    // A centred line wider than the box would begin left of its edge, out of the scroll range.
    // Text that wide is shown from the left instead, so every column can be reached.
    Qt::Alignment alignmentFor(qreal widest) const
    {
        return centred && widest <= viewport()->width() ? Qt::AlignHCenter : Qt::AlignLeft;
    }

    // The widest line is the longest one's width, or wider where the layout has found one.
    void fitAlignment()
    {
        const qreal laidOut = document()->documentLayout()->documentSize().width();
        const Qt::Alignment alignment = alignmentFor(std::max(longestLineWidth, laidOut));
        QTextOption option = document()->defaultTextOption();
        if (option.alignment() == alignment)
            return;
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }

    bool centred = false;
    qreal longestLineWidth = 0;
    // The buffer setLines builds the text in.
    QString text;
};

} // namespace

class TMemo::MemoLines : public TStrings
{
public:
    explicit MemoLines(TMemo *memo) : memo(memo) { }

protected:
    void Changed() override
    {
        if (memo->showPending)
            return;
        // Marked only once posted: a post that fails for want of memory leaves a later change
        // free to post again.
        QMetaObject::invokeMethod(
            memo->Handle(), [m = memo] { m->showLines(); }, Qt::QueuedConnection);
        memo->showPending = true;
    }

private:
    TMemo *memo;
};

TMemo::TMemo(TControl *Parent, const TMemoDescription &description)
    : TControl(Parent, Parent, new MemoWidget), lines(std::make_unique<MemoLines>(this)),
      Lines(lines.get())
{
    auto *memo = widgetAs<MemoWidget>();
    memo->setCentred(description.Alignment == taCenter);
    memo->setReadOnly(description.ReadOnly);
    if (description.ReadOnly)
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->wantReturns = description.WantReturns;
    memo->setLineWrapMode(description.WordWrap ? QPlainTextEdit::WidgetWidth
                                               : QPlainTextEdit::NoWrap);
    const auto scrollBars =
        description.ScrollBars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    memo->setHorizontalScrollBarPolicy(scrollBars);
    memo->setVerticalScrollBarPolicy(scrollBars);
    if (!description.ParentFont)
        SetFont(description.Font);
    SetBounds(description.Bounds);
    SetAlign(description.Align, description.Anchors);
    SetTabOrder(description.TabOrder);
}

TMemo::~TMemo() = default;

void TMemo::showLines()
{
    showPending = false;
    auto *memo = widgetAs<MemoWidget>();
    // Run from the event loop, where nothing may throw: text too large for the memory left is
    // not shown, what it took is given back, and the user is told.
    try {
        memo->setLines(Lines->Lines());
    } catch (const std::bad_alloc &) {
        memo->releaseText();
        vcl::showMessageWhereNothingMayThrow("Not enough memory to show the text");
    }
}
