#include "vcl/stdctrls.h"
#include "vcl/dialogs.h"
#include "vcl/grid/accessible.h"
#include "vcl/grid/clipboard.h"
#include "vcl/grid/text_grid.h"
#include "vcl/memory/command.h"
#include "vcl/memory/event_boundary.h"
#include "vcl/memory/freed_memory.h"
#include "vcl/memory/reserve.h"
#include "vcl/qt/qt_support.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

TLabel::TLabel(TControl *Parent, const TLabelDescription &description)
    : TControl(Parent, Parent, new vcl::EventBoundary<QLabel>(vcl::toQString(description.Caption)))
{
    auto *label = widgetAs<QLabel>();
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetDesignedBounds(description.Bounds);
}

String TLabel::Caption() const
{
    return vcl::fromQString(widgetAs<QLabel>()->text());
}

void TLabel::SetCaption(const String &caption)
{
    widgetAs<QLabel>()->setText(vcl::toQString(caption));
}

void TLabel::SetFocusControl(TControl *control)
{
    widgetAs<QLabel>()->setBuddy(control ? control->Handle() : nullptr);
    focusControl = control;
}

namespace {

// Every way of pasting reads the program's own copies only as far as the box has room: a paste
// of the largest picture then costs what the box keeps, not the millions of characters copied.
// Qt's own paste does the rest, undo step and cut at the limit included.
class EditWidget : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent *event) override
    {
        return vcl::deliverOrDrop(event, [&] {
            switch (event->type()) {
            case QEvent::KeyPress: // Ctrl+V, Shift+Insert, and KDE's Ctrl+Shift+Insert
            case QEvent::MouseButtonRelease: // a middle click pastes the primary selection
            case QEvent::Drop:
            case QEvent::ContextMenu: // the menu reads the clipboard to enable its Paste
                return withPasteLimit([&] { return QLineEdit::event(event); });
            default:
                return QLineEdit::event(event);
            }
        });
    }

    // Qt's own menu, built under the limit event() sets, but popped up rather than run in a loop
    // of its own: its Paste runs after the event is over, so it is limited on its own.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Held here until it pops up: a half-made menu goes with the event.
        const std::unique_ptr<QMenu> standard(createStandardContextMenu());
        // Its actions in a menu whose events meet the boundary: they run from its clicks.
        auto menu = std::make_unique<vcl::EventBoundary<QMenu>>(this);
        for (QAction *action : standard->actions()) {
            action->setParent(menu.get());
            if (QMenu *submenu = action->menu())
                submenu->setParent(menu.get(), submenu->windowFlags());
            menu->addAction(action);
            // However Qt connected its Paste, by name or by function.
            if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
                connect(action, &QAction::triggered, this, [this] {
                    // A paste there is no memory for is not made, and unwinds no further than
                    // here: not through Qt's menu on its way to the boundary.
                    try {
                        withPasteLimit([this] { paste(); });
                    } catch (const std::bad_alloc &) {
                    }
                });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        menu.release();
    }

private:
    // The one place a paste's limit is set: what may paste runs with the clipboard's text cut
    // to the room left.
    template<typename Run> auto withPasteLimit(Run &&run) -> decltype(run())
    {
        vcl::ClipboardTextLimit limit(room());
        return std::forward<Run>(run)();
    }

    // What a paste can keep, the selection it replaces included. At least one character, so
    // that Qt still sees that the clipboard holds text when the box is full.
    qsizetype room() const
    {
        const qsizetype selected = hasSelectedText() ? selectionLength() : 0;
        return std::max<qsizetype>(1, maxLength() - text().size() + selected);
    }
};

} // namespace

TEdit::TEdit(TControl *Parent, const TEditDescription &description)
    : TControl(Parent, Parent, new EditWidget(vcl::toQString(description.Text)))
{
    widgetAs<QLineEdit>()->setMaxLength(EditMaxLength);
    SetDesignedBounds(description.Bounds);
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

const char *const NoMemoryForTheCommand = "Not enough memory to finish this command";

// Enter and keypad Enter press the button while it has the focus, as Space does and as the
// platform's buttons behave. Qt does that only for default buttons, which this one is not.
class ButtonWidget : public vcl::EventBoundary<QPushButton>
{
public:
    using EventBoundary::EventBoundary;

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
    SetDesignedBounds(description.Bounds);
    SetTabOrder(description.TabOrder);
}

String TButton::Caption() const
{
    return vcl::fromQString(widgetAs<QPushButton>()->text());
}

void TButton::SetCaption(const String &caption)
{
    widgetAs<QPushButton>()->setText(vcl::toQString(caption));
}

void TButton::Click()
{
    if (!OnClick)
        return;
    // No exception may unwind through Qt's event dispatch. What an exception says is meant for
    // programmers: the user is told in a sentence of their own, once the exception is gone and
    // what the command changed is put back. EOutOfMemory carries a sentence for the user.
    const char *failure = nullptr;
    String told;
    {
        vcl::Command command;
        try {
            OnClick(this);
            command.finish();
        } catch (const EOutOfMemory &e) {
            command.undo();
            try {
                told = e.Message();
            } catch (const std::bad_alloc &) {
                failure = NoMemoryForTheCommand;
            }
        } catch (const std::bad_alloc &) {
            failure = NoMemoryForTheCommand;
        } catch (...) {
            failure = "This command could not be finished because of an unexpected error";
        }
    }
    if (!told.empty()) {
        try {
            ShowMessage(told);
        } catch (...) {
            failure = NoMemoryForTheCommand;
        }
    }
    if (failure)
        vcl::showMessageWhereNothingMayThrow(failure);
}

// Kept by a command, the memo's old lines stay whole until it is over, and are put back if it
// fails: the box never shows a picture half drawn, and a failed one frees all it took.
class TMemo::MemoLines : public TStrings, public vcl::Undoable
{
public:
    explicit MemoLines(TMemo *memo) : memo(memo) { }

protected:
    void Changing(Change change) override
    {
        vcl::Command *command = vcl::Command::current();
        if (command && kept)
            return;
        // What the change frees is kept for a change that follows at once, and given back after
        // a pause. Armed before anything changes, so that a pause that cannot be timed fails the
        // change with the lines untouched.
        vcl::returnFreedMemoryAfterAPause();
        // The box takes what it still needs of the old lines.
        grid()->linesChanging();
        if (!command)
            return;
        grid()->keepIndex();
        try {
            kept.emplace(change == Change::Clear ? std::move(Items()) : Items());
        } catch (...) {
            grid()->dropKeptIndex();
            throw;
        }
        command->enlist(*this);
    }

    void Changed(Change change) override
    {
        // A command whose last change is a replace, as a draw's is, learns there that its lines
        // leave no room, while it can still say so in its own words.
        if (change == Change::Put)
            check();
        // Marked only once posted: a post that fails for want of memory leaves a later change
        // free to post again.
        if (!memo->showPending) {
            QMetaObject::invokeMethod(
                memo->Handle(), [m = memo] { m->showLines(); }, Qt::QueuedConnection);
            memo->showPending = true;
        }
        // Indexed now, so that nothing reads these lines by the rows of the ones before: only
        // the view waits for the loop. Last, as when it fails the list puts the old lines back,
        // which the index still fits.
        if (change == Change::Add)
            grid()->indexAppendedLine();
        else
            grid()->indexChangedLines();
    }

    void check() override
    {
        // The lines, built by now, must leave as much memory again for the window's buffers and
        // the threads Qt paints with to go on once they are shown.
        std::size_t bytes = 0;
        for (const String &line : Lines())
            bytes += line.size() + 2 * sizeof(String);
        const vcl::MemoryReserve forTheWindow(bytes);
    }

    void release() noexcept override
    {
        kept.reset();
        grid()->dropKeptIndex();
    }

    void undo() noexcept override
    {
        std::vector<String>().swap(Items());
        Items() = std::move(*kept);
        kept.reset();
        grid()->restoreKeptIndex();
        // What the failed command took goes back to the system at once, so that what follows,
        // telling the user above all, has room.
        vcl::returnFreedMemory();
    }

private:
    vcl::TextGrid *grid() const { return memo->widgetAs<vcl::TextGrid>(); }

    TMemo *memo;
    std::optional<std::vector<String>> kept;
};

TMemo::TMemo(TControl *Parent, const TMemoDescription &description)
    : TControl(Parent, Parent, new vcl::TextGrid), lines(std::make_unique<MemoLines>(this))
{
    // The grid is what the description's ReadOnly, WordWrap and WantReturns allow: read-only,
    // each line on one row, and Return left to the window.
    auto *grid = widgetAs<vcl::TextGrid>();
    // A memo's lines may be a large picture: what its old ones free is kept for the next ones
    // until a pause, not given back at once only to be taken again page by page.
    vcl::keepFreedMemory();
    if (!description.AccessibleName.empty())
        grid->setAccessibleName(vcl::toQString(description.AccessibleName));
    grid->setLines(&lines->Lines());
    grid->setCentred(description.Alignment == taCenter);
    const auto scrollBars =
        description.ScrollBars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    grid->setHorizontalScrollBarPolicy(scrollBars);
    grid->setVerticalScrollBarPolicy(scrollBars);
    if (!description.ParentFont)
        SetFont(description.Font);
    SetDesignedBounds(description.Bounds);
    SetAlign(description.Align);
    SetAnchors(description.Anchors);
    SetTabOrder(description.TabOrder);
}

TMemo::~TMemo()
{
    // The list goes before the grid that shows it: the grid lets go of it, and what the
    // clipboard holds of it is taken now.
    widgetAs<vcl::TextGrid>()->setLines(nullptr);
}

TStrings *TMemo::Lines() const
{
    return lines.get();
}

void TMemo::showLines()
{
    showPending = false;
    widgetAs<vcl::TextGrid>()->showChangedLines();
}
