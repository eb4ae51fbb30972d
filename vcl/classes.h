#pragma once

#include "vcl/sysutils.h"

#include <cstddef>
#include <memory>
#include <vector>

class TObject
{
public:
    virtual ~TObject() = default;
};

// A component belongs to its owner, which destroys it with itself.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *Owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

protected:
    // Destroys the owned components, last created first. Owners whose own resources the
    // components depend on call it before releasing them.
    void DestroyComponents();

private:
    void removeComponent(TComponent *component);

    TComponent *owner;
    std::vector<std::unique_ptr<TComponent>> components;
};

// Raised for a line index outside the list.
class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

// An ordered list of lines, 0-based. Every change begins with Changing(), where a list that
// backs a widget lets it take what it still needs of the old lines and make sure there is room
// for the new ones, and ends in Changed(), where it tells the widget to catch up. If either
// throws, the list stays as it was.
class TStrings
{
public:
    // Let go while an exception unwinds, the list gives its memory back to the system at once.
    virtual ~TStrings();

    void Clear();
    int Add(String line);
    int Count() const { return static_cast<int>(lines.size()); }
    const String &Get(int index) const;
    void Put(int index, const String &line);
    // For lines built apart and put in place whole, so that the list is never seen half done:
    // puts apart's lines in place of these in one step and frees these, leaving apart empty. If
    // Changing() or Changed() throws, both lists stay as they were.
    void Replace(TStrings &apart);

    const std::vector<String> &Lines() const { return lines; }

protected:
    // `incoming`: about the bytes the lines the change brings take, apart from those it keeps.
    virtual void Changing(std::size_t /*incoming*/) { }
    virtual void Changed() { }

private:
    std::size_t checked(int index) const;

    std::vector<String> lines;
};
