// INI text from outside: reading must never fail on it, and an update must read back as
// written while every other section keeps its values. Input: up to three NUL-ended fields
// (section, key, value) followed by the file's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/paths.h"
#include "platform/kernel/profile_text.h"

using glim::kernel::profile_lookup;
using glim::kernel::profile_update;

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string fields[3] = {"Glimmerframes", "Vals", "[1,2,3,4]"};
    for (std::string& field : fields) {
        size_t end = input.find('\0');
        if (end == std::string_view::npos) break;
        field = input.substr(0, end);
        input.remove_prefix(end + 1);
    }
    const std::string text(input);
    const char* section = fields[0].c_str();
    const char* key = fields[1].c_str();
    const char* value = fields[2].c_str();

    std::string before_other, found;
    const bool had_other = profile_lookup(text, "Other", "k", before_other);
    profile_lookup(text, section, key, found);

    struct Change {
        const char* key;
        const char* value;
    } changes[] = {{key, value}, {key, nullptr}, {nullptr, nullptr}};
    for (const Change& change : changes) {
        std::string updated;
        if (!profile_update(text, section, change.key, change.value, updated)) continue;
        const bool set = change.key && change.value;
        require(profile_lookup(updated, section, key, found) == set);
        if (set) require(found == trimmed(value));
        // Sections of other names keep what they had; names match without regard to case.
        std::string other;
        if (!glim::kernel::same_name(section, "Other")) {
            require(profile_lookup(updated, "Other", "k", other) == had_other);
            if (had_other) require(other == before_other);
        }
    }
    return 0;
}

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    using namespace std::string_view_literals;
    return {
        bytes("[Glimmerframes]\r\nbCol=[3,58,255]\r\nVals=[7,3,4,0]\r\n\r\n[Other]\r\nk=v\r\n"),
        bytes("; comment\n[Other]\nk = spaced \n[glimmerframes]\n  vals=x\n[broken\n=lost\njunk\n"),
        bytes("S\0key\0 value \0[s]\nkey=1\n[S]\nkey=2"sv),
        bytes("OthEr\0k\0changed\0[Other]\nk=v\n"sv),
        bytes("[Glimmerframes]"),
        bytes(""),
    };
}
