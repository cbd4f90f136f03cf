// The hack's own options are taken off the command line; what names a window, and what is
// refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "display/hack_arguments.h"

namespace {

using glim::display::take_window_arguments;

TEST(HackArguments, NameTheWindowAndLeaveTheRestToTheProgram) {
    // No window named is a different result from window 0, which is what the root option gives
    // when the environment names none.
    constexpr std::optional<unsigned long> none;
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        bool ok;
        std::optional<unsigned long> window;
        std::vector<std::string> rest;
    };
    // An explicit window number wins over the environment, but the root option gives way to it:
    // with 0x400007 set, "--root" yields that window. Numbers may be decimal or hexadecimal, so
    // 0x2a is 42, and an empty environment value counts as unset. Zero, a negative number,
    // trailing letters and a value too large for the type are refused.
    const Case cases[] = {
        {{}, nullptr, true, none, {}},
        {{"/c"}, nullptr, true, none, {"/c"}},
        {{"/s"}, "", true, none, {"/s"}},
        {{"--root"}, nullptr, true, 0ul, {}},
        {{"-root"}, nullptr, true, 0ul, {}},
        {{"--root"}, "0x400007", true, 0x400007ul, {}},
        {{}, "0x400007", true, 0x400007ul, {}},
        {{}, "4194311", true, 4194311ul, {}},
        {{"--window-id", "0x2a"}, nullptr, true, 42ul, {}},
        {{"--window-id", "42", "/s"}, "0x400007", true, 42ul, {"/s"}},
        {{"-window-id", "42"}, nullptr, true, 42ul, {}},
        {{"--window-id"}, nullptr, false, none, {}},
        {{"--window-id", "0"}, nullptr, false, none, {}},
        {{"--window-id", "-5"}, nullptr, false, none, {}},
        {{"--window-id", "12ab"}, nullptr, false, none, {}},
        {{"--window-id", "0x1ffffffffffffffff"}, nullptr, false, none, {}},
        {{}, "window", false, none, {}},
    };
    for (const Case& c : cases) {
        // The call removes the options it takes from the list it is given, so it works on a copy
        // and the label can still show the original arguments.
        std::vector<std::string> arguments = c.arguments;
        std::optional<unsigned long> window;
        std::string error;
        std::string label = ::testing::PrintToString(c.arguments) + " with " + (c.environment ? c.environment : "(unset)");
        ASSERT_EQ(take_window_arguments(arguments, c.environment, window, error), c.ok) << label;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << label;
            // After a refusal only the message is checked; the window and the remaining arguments
            // are left open.
            continue;
        }
        EXPECT_EQ(window, c.window) << label;
        EXPECT_EQ(arguments, c.rest) << label;
    }
}

}  // namespace
