/*
 * Skips leading spaces, then takes one of two ways: after a hex prefix the digits are read as a
 * 32-bit pattern, otherwise an optional sign and decimal digits give a range-checked value. Both
 * ways check every character first, then drop leading zeros and limit the length before parse
 * converts the rest. Every failure comes back as an empty optional.
 */
#include "strtoint_reference.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

namespace {

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Drops leading zeros, keeping one digit; the base is not changed by them.
std::string_view significant(std::string_view digits)
{
    // "007" gives "7" and "000" gives "0". There must be at least one digit, since size() - 1
    // would wrap on an empty text.
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? digits.substr(digits.size() - 1)
                                           : digits.substr(first);
}

template<class T> std::optional<T> parse(std::string_view digits, int base)
{
    T value {};
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops without an error at the first character it can't use, so the end is checked
    // too.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> referenceStrToInt(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text = text.substr(start);

    std::size_t prefix = 0;
    if (text.starts_with("0x") || text.starts_with("0X"))
        prefix = 2;
    else if (text.front() == '$' || text.front() == 'x' || text.front() == 'X')
        prefix = 1;
    if (prefix > 0) {
        const std::string_view digits = text.substr(prefix);
        if (digits.empty() || !std::ranges::all_of(digits, isHex))
            return std::nullopt;
        const std::string_view value = significant(digits);
        if (value.size() > 8)
            return std::nullopt;
        const auto bits = parse<std::uint32_t>(value, 16);
        // Eight hex digits fill all 32 bits and the top bit becomes the sign: "$FFFFFFFF" gives
        // -1.
        return bits ? std::optional(std::bit_cast<std::int32_t>(*bits)) : std::nullopt;
    }

    // The prefixes were tried before the sign, so "-$10" comes here and fails on its "$".
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || !std::ranges::all_of(text, isDecimal))
        return std::nullopt;
    const std::string_view value = significant(text);
    // Ten digits are enough for 2147483648, the magnitude of the lowest value, and always fit in
    // 64 bits, so the negation below can't overflow.
    if (value.size() > 10)
        return std::nullopt;
    const auto magnitude = parse<std::int64_t>(value, 10);
    if (!magnitude)
        return std::nullopt;
    const std::int64_t result = negative ? -*magnitude : *magnitude;
    if (result < std::numeric_limits<std::int32_t>::min() ||
        result > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(result);
}
