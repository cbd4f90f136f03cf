#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "messages/help.h"
#include "platform/kernel/paths.h"
#include "tests/support/headless.h"
#include "user/dialogs/help_record.h"

namespace {

using glim::testing::HeadlessPlatform;

// The default "(none)" is not a position, so a missing key shows up by name in a failed
// comparison.
std::string HelpPosition() {
    char value[64];
    GetPrivateProfileString("Windows Help", "M_WindowPosition", "(none)", value, sizeof value,
                            "WIN.INI");
    return value;
}

// Help opens at 3,4 with a size of 360 x 488 and leaves the user's position as it found it.
TEST(Help, OpensAtItsOwnPositionAndRestoresTheUsers) {
    const struct {
        const char* before;  // nullptr: no key
        const char* after;
    } cases[] = {
        {nullptr, "[4,4,638,480,0]"},
        {"[10,20,300,200,1]", "[10,20,300,200,1]"},
        {"[7,8]", "[7,8,638,480,0]"},  // missing numbers take the default's
    };
    for (const auto& c : cases) {
        HeadlessPlatform platform(800, 600, 24);
        // The new platform of each case has its own prefix, so the help file must be put there
        // again before ShowHelp.
        std::filesystem::copy_file(glim::testing::build_path("glimhelp.hlp"),
                                   glim::kernel::windows_directory_host() + "/glimhelp.hlp");
        if (c.before)
            WritePrivateProfileString("Windows Help", "M_WindowPosition", c.before, "WIN.INI");
        // The calls are recorded outside the platform; emptying the record keeps the count of 1 to
        // this case alone.
        glim::user::dialogs::clear_help_calls();

        ShowHelp(0, HELP_CONTEXT, 3);

        const auto& calls = glim::user::dialogs::help_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].file, "glimhelp.hlp");
        EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(calls[0].data, 3u);
        HWND help = glim::user::dialogs::help_window();
        ASSERT_NE(help, 0);
        RECT place;
        GetWindowRect(help, &place);
        EXPECT_EQ(place.left, 3);
        EXPECT_EQ(place.top, 4);
        EXPECT_EQ(place.right - place.left, 360);
        EXPECT_EQ(place.bottom - place.top, 488);
        EXPECT_EQ(HelpPosition(), c.after);
        DestroyWindow(help);
    }
}

}  // namespace
