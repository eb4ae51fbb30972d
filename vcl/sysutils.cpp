#include "vcl/sysutils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<int> digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

// The magnitude of a run of digits, or nothing if a character is not a digit or the value passes
// limit. Stops accumulating once past the limit, so any number of digits is safe.
std::optional<std::uint64_t> readMagnitude(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const auto digit = digitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<int> readInteger(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            const auto value = readMagnitude(text.substr(prefix.size()), 16, UINT32_MAX);
            if (!value)
                return std::nullopt;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
        }
    }

    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const std::uint64_t limit = negative ? std::uint64_t(INT32_MAX) + 1 : INT32_MAX;
    const auto value = readMagnitude(text, 10, limit);
    if (!value)
        return std::nullopt;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(*value) : *value);
}

} // namespace

int StrToInt(const String &text)
{
    if (const auto value = readInteger(text))
        return *value;
    // Quote at most a screenful of a pasted text in the error.
    constexpr std::size_t quoted = 64;
    const String shown = text.size() <= quoted ? text : text.substr(0, quoted) + "...";
    throw EConvertError("'" + shown + "' is not a valid integer value");
}
