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
// backs a widget lets it take what it still needs of the old lines and keep them for a command
// that may fail, and ends in Changed(), where it tells the widget. If either throws, the list
// stays as it was.
class TStrings
{
public:
    virtual ~TStrings() = default;

    void Clear();
    int Add(String line);
    int Count() const { return static_cast<int>(lines.size()); }
    const String &Get(int index) const;
    void Put(int index, const String &line);

    const std::vector<String> &Lines() const { return lines; }

protected:
    enum class Change { Clear, Add, Put };
    virtual void Changing(Change /*change*/) { }
    virtual void Changed(Change /*change*/) { }
    // The lines themselves, for a list that keeps and puts back its old ones.
    std::vector<String> &Items() { return lines; }

private:
    std::size_t checked(int index) const;

    std::vector<String> lines;
};
