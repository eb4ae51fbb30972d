// The classes under every control, with no Qt in them: components, which free what they own
// with themselves, and the list of lines a memo shows.

#include "vcl/classes.h"

#include <algorithm>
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

void TStrings::Clear()
{
    Changing(Change::Clear);
    // Emptied to no capacity, so that a large text's memory goes with it.
    std::vector<String> old;
    old.swap(lines);
    try {
        Changed(Change::Clear);
    } catch (...) {
        lines.swap(old);
        throw;
    }
}

int TStrings::Add(String line)
{
    Changing(Change::Add);
    lines.push_back(std::move(line));
    try {
        Changed(Change::Add);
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
    Changing(Change::Put);
    std::swap(lines[i], next);
    try {
        Changed(Change::Put);
    } catch (...) {
        std::swap(lines[i], next);
        throw;
    }
}

std::size_t TStrings::checked(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index);
}
