// List values from CONTROL.INI ("[a,b,c]"), hand-edited or damaged: ParseListValue reads
// only within the text, finds a field exactly when the text has enough commas, and gives the
// field's value whatever default it is handed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the profile hands it over: text up to its first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* list = text.c_str();
    const std::string_view seen(list);
    for (int16_t n = 0; n < 6; ++n) {
        const int16_t a = ParseListValue(n, list, -32768);
        const int16_t b = ParseListValue(n, list, 32767);
        const bool present = a == b;
        // Past the opening character, a field n needs n commas before it.
        size_t commas = seen.empty() ? 0 : std::count(seen.begin() + 1, seen.end(), ',');
        if (commas < size_t(n)) Require(!present && a == -32768 && b == 32767);
        if (n > 0 && commas >= size_t(n)) Require(present);
        if (present) Require(ParseListValue(n, list) == a);
    }
    return 0;
}

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    return {bytes("[7,3,4,0]"), bytes("[ 12 ,x5,9]"), bytes("[70000]"), bytes("[3,58,255]"),
            bytes("[]"), bytes("[,5]"), bytes("[-1,+2, \t3,0004]"), bytes("")};
}
