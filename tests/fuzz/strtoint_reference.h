#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A second reading of the integer syntax StrToInt accepts, written apart from it: the shape of
// the text is checked first, and the digits then go to std::from_chars.
std::optional<std::int32_t> referenceStrToInt(std::string_view text);
