// The classes under every control, with no Qt in them: components, which free what they own
// with themselves, and the list of lines a memo shows.

#include "vcl/classes.h"
#include "vcl/memory.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <numeric>
#include <utility>

TComponent::TComponent(TComponent *Owner) : owner(Owner)
{
    if (owner)
        owner->components.emplace_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner)
        owner->removeComponent(this);
}

void TComponent::DestroyComponents()
{
    while (!components.empty()) {
        // Out of the list before its destructor runs, so it finds nothing to remove itself from.
        const std::unique_ptr<TComponent> last = std::move(components.back());
        components.pop_back();
    }
}

// A component destroyed other than by its owner leaves the owner's list, or it would die twice.
void TComponent::removeComponent(TComponent *component)
{
    const auto found = std::ranges::find(components, component, &std::unique_ptr<TComponent>::get);
    if (found != components.end()) {
        found->release();
        components.erase(found);
    }
}

namespace {

// About what a line takes: its characters, and for the string that holds them, its place in the
// list and the allocator's own header.
std::size_t bytesOf(const String &line)
{
    return line.size() + 2 * sizeof(String);
}

} // namespace

TStrings::~TStrings()
{
    // A list let go while an exception unwinds is a failed command's: what it took goes back to
    // the system at once, so that what follows, telling the user above all, has room.
    if (std::uncaught_exceptions() > 0 && !lines.empty()) {
        std::vector<String>().swap(lines);
        vcl::returnFreedMemory();
    }
}

void TStrings::Clear()
{
    Changing(0);
    // Emptied to no capacity, so that a large text's memory goes with it.
    std::vector<String> old;
    old.swap(lines);
    try {
        Changed();
    } catch (...) {
        lines.swap(old);
        throw;
    }
}

int TStrings::Add(String line)
{
    Changing(bytesOf(line));
    lines.push_back(std::move(line));
    try {
        Changed();
    } catch (...) {
        lines.pop_back();
        throw;
    }
    return Count() - 1;
}

const String &TStrings::Get(int index) const
{
    return lines[checked(index)];
}

void TStrings::Put(int index, const String &line)
{
    const std::size_t i = checked(index);
    String next = line;
    Changing(bytesOf(next));
    std::swap(lines[i], next);
    try {
        Changed();
    } catch (...) {
        std::swap(lines[i], next);
        throw;
    }
}

void TStrings::Replace(TStrings &apart)
{
    // A widget showing these lines takes what it still needs of them before they go.
    Changing(std::transform_reduce(apart.lines.begin(), apart.lines.end(), std::size_t(0),
                                   std::plus<>(), bytesOf));
    lines.swap(apart.lines);
    try {
        Changed();
    } catch (...) {
        // A widget that could not be told of the new lines still shows the old ones.
        lines.swap(apart.lines);
        throw;
    }
    std::vector<String>().swap(apart.lines);
}

std::size_t TStrings::checked(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index);
}
