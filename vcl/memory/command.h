#pragma once

// A command of the user's, a press of a button, that changes the lines a widget shows either
// whole or not at all: what its changes replaced is kept until it is over, and put back if it
// fails. Only the layer's lists take part; a command changes them as it would any list.

namespace vcl {

// What a command changed and can still put back.
class Undoable
{
public:
    // The command is over: what the change needs to stay is checked, and std::bad_alloc thrown
    // where it is missing, the change still undoable.
    virtual void check() = 0;
    // Kept no longer: the change stays.
    virtual void release() noexcept = 0;
    // Put back as it was before the command, and what the change took freed.
    virtual void undo() noexcept = 0;

protected:
    ~Undoable() = default;

private:
    friend class Command;
    Undoable *next = nullptr;
};

// One command, from a button's press to its end, on the user-interface thread. Nested ones are
// parts of the outermost. Destroyed without finish(), as when the command threw, it undoes its
// changes.
class Command
{
public:
    Command() noexcept;
    ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    // The command in progress, if any.
    static Command *current() noexcept;
    // From now on, what changes calls on `change` when the command ends. Needs no memory.
    void enlist(Undoable &change) noexcept;
    // The command succeeded: its changes stay if each passes its check; if not, all are undone
    // and std::bad_alloc goes on.
    void finish();
    // The command failed: its changes are undone.
    void undo() noexcept;

private:
    Command *outer;
    Undoable *changes = nullptr;
};

} // namespace vcl
