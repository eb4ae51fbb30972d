#pragma once

// A description's setting the layer supports in one value only.

namespace vcl {

// Takes `Supported` alone: a description that asks for any other value does not compile, rather
// than have the layer ignore it without a word.
template<class T, T Supported> class Only
{
public:
    consteval Only(T value) : value(value)
    {
        if (value != Supported)
            throw "the layer supports only one value of this setting";
    }
    constexpr operator T() const { return value; }

private:
    T value;
};

} // namespace vcl
