// StrToInt against a second reading of the same syntax: on every input both must give the same
// value, or both must fail. A failure must also quote the text briefly in its message.

#include "strtoint_reference.h"
#include "vcl/sysutils.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void disagree(const String &text, const char *what)
{
    std::fprintf(stderr, "StrToInt and the reference disagree (%s) on %zu bytes: ", what,
                 text.size());
    for (unsigned char c : text.substr(0, 200))
        std::fprintf(stderr, c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const String text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = referenceStrToInt(text);
    try {
        const int value = StrToInt(text);
        if (!expected)
            disagree(text, "accepted by StrToInt only");
        if (value != *expected)
            disagree(text, "different values");
    } catch (const EConvertError &e) {
        if (expected)
            disagree(text, "accepted by the reference only");
        // The quoted text is cut at 64 characters.
        if (String(e.what()).size() > 64 + 40)
            disagree(text, "a long error message");
    }
    return 0;
}
