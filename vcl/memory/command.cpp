/*
 * Keeps the outermost command's changes in a linked list, newest first, which finish() checks and
 * releases and undo() puts back; nested commands add to that same list.
 */
#include "vcl/memory/command.h"

namespace {

vcl::Command *inProgress = nullptr;

} // namespace

vcl::Command::Command() noexcept : outer(inProgress)
{
    if (!outer)
        inProgress = this;
}

vcl::Command::~Command()
{
    undo();
    if (!outer)
        inProgress = nullptr;
}

vcl::Command *vcl::Command::current() noexcept
{
    return inProgress;
}

void vcl::Command::enlist(Undoable &change) noexcept
{
    // Needs a command in progress, whose list is used even when called on a nested one.
    change.next = inProgress->changes;
    inProgress->changes = &change;
}

void vcl::Command::finish()
{
    if (outer)
        return;
    try {
        // All are checked before any is released: a released change can no longer be undone.
        for (Undoable *change = changes; change; change = change->next)
            change->check();
    } catch (...) {
        undo();
        throw;
    }
    while (Undoable *change = changes) {
        changes = change->next;
        change->release();
    }
}

void vcl::Command::undo() noexcept
{
    if (outer)
        return;
    // Changes enlisted as A, B are undone B, A, each unlinked before its call.
    while (Undoable *change = changes) {
        changes = change->next;
        change->undo();
    }
}
