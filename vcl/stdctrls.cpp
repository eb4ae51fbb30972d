#include "vcl/stdctrls.h"
#include "vcl/dialogs.h"
#include "vcl/qt_support.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <limits>

TLabel::TLabel(TControl *Parent, const TLabelDescription &description)
    : TControl(Parent, Parent, new QLabel(vcl::toQString(description.Caption)))
{
    auto *label = static_cast<QLabel *>(Handle());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBounds(description.Bounds);
}

String TLabel::Caption() const
{
    return vcl::fromQString(static_cast<QLabel *>(Handle())->text());
}

TEdit::TEdit(TControl *Parent, const TEditDescription &description)
    : TControl(Parent, Parent, new QLineEdit(vcl::toQString(description.Text)))
{
    static_cast<QLineEdit *>(Handle())->setMaxLength(std::numeric_limits<int>::max());
    SetBounds(description.Bounds);
    SetTabOrder(description.TabOrder);
}

String TEdit::Text() const
{
    return vcl::fromQString(static_cast<QLineEdit *>(Handle())->text());
}

void TEdit::SetText(const String &text)
{
    static_cast<QLineEdit *>(Handle())->setText(vcl::toQString(text));
}

TButton::TButton(TControl *Parent, const TButtonDescription &description)
    : TControl(Parent, Parent, new QPushButton(vcl::toQString(description.Caption)))
{
    auto *button = static_cast<QPushButton *>(Handle());
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
    SetBounds(description.Bounds);
    SetTabOrder(description.TabOrder);
}

String TButton::Caption() const
{
    return vcl::fromQString(static_cast<QPushButton *>(Handle())->text());
}

void TButton::Click()
{
    if (!OnClick)
        return;
    // An exception must not unwind through Qt's event dispatch: the user is shown its message.
    try {
        OnClick(this);
    } catch (const std::exception &e) {
        ShowMessage(e.what());
    }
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
        applyAlignment();
    }

    // Replaces the text as setPlainText does, a line at a time into one edit: no copy of the
    // whole text is made on the way, and the layout hears of the change once.
    void setLines(const std::vector<String> &lines)
    {
        QTextDocument *doc = document();
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(vcl::toQString(lines[i]));
        }
        cursor.endEditBlock();
        doc->setUndoRedoEnabled(undo);
        // The caret and the view back at the start, where setPlainText leaves them.
        setTextCursor(QTextCursor(doc));
        applyAlignment();
    }

    bool wantReturns = true;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        applyAlignment();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!wantReturns && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
            event->ignore();
        else
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    // New text or a new width: the alignment asked for, until fitAlignment finds lines too wide.
    void applyAlignment() { setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft); }

    void setAlignment(Qt::Alignment alignment)
    {
        QTextOption option = document()->defaultTextOption();
        if (option.alignment() == alignment)
            return;
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }

    // A centred line wider than the box would begin left of its edge, out of the scroll
    // range. Lines that wide are shown from the left instead, so every column can be reached.
    void fitAlignment()
    {
        if (centred && document()->documentLayout()->documentSize().width() > viewport()->width())
            setAlignment(Qt::AlignLeft);
    }

    bool centred = false;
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
        memo->showPending = true;
        QMetaObject::invokeMethod(
            memo->Handle(), [m = memo] { m->showLines(); }, Qt::QueuedConnection);
    }

private:
    TMemo *memo;
};

TMemo::TMemo(TControl *Parent, const TMemoDescription &description)
    : TControl(Parent, Parent, new MemoWidget), lines(std::make_unique<MemoLines>(this)),
      Lines(lines.get())
{
    auto *memo = static_cast<MemoWidget *>(Handle());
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
    static_cast<MemoWidget *>(Handle())->setLines(Lines->Lines());
}
