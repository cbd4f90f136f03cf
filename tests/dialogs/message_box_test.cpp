// Message boxes: buttons and their keys, the default caption, the box centred on the
// screen and sized to its text, the icon of its style.
#include <sys/stat.h>

#include <cstdlib>

#include "dialog_session.h"
#include "display/headless/capture.h"
#include "display/screen.h"

using namespace dialog_test;

namespace {

// Opens message boxes that are answered by steps queued beforehand, then checks the returned
// button, the cleanup and the box's look. MessageBox does not return until its box is closed, so
// the steps must be in the session before the call. The session's owner window also owns the
// boxes, and the session hands each step the box as its dialog. The layout test shares one
// measuring lambda between a short and a long box and compares the two afterwards.
std::string caption_of(HWND window) {
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

}  // namespace

TEST(MessageBox, ButtonsAnswerTheirKeys) {
    struct Case {
        const char* name;
        UINT type;
        std::function<void(glim::testing::HeadlessPlatform&)> keys;
        int expected;
    } cases[] = {
        {"Enter on OK", MB_OK, [](auto& p) { p.key(VK_RETURN); }, IDOK},
        {"Escape ends a lone OK box with OK", MB_OK | MB_ICONHAND, [](auto& p) { p.key(VK_ESCAPE); }, IDOK},
        {"Escape is Cancel", MB_OKCANCEL, [](auto& p) { p.key(VK_ESCAPE); }, IDCANCEL},
        {"Tab then Enter picks the second button", MB_OKCANCEL,
         [](auto& p) { p.key(VK_TAB); p.key(VK_RETURN); }, IDCANCEL},
        {"a Yes/No box ignores Escape and takes its mnemonic", MB_YESNO | MB_ICONEXCLAMATION,
         [](auto& p) { p.key(VK_ESCAPE); p.type("n"); }, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glim::testing::HeadlessPlatform platform;
        DialogSession session(platform);
        // Both keys of a row go out in the same step. In the Yes/No row Escape comes first, so
        // getting IDNO proves that Escape left the box open for the letter.
        session.then([&](HWND) { c.keys(platform); });
        // The handles are noted after the session exists, so its own windows are in both lists and
        // a difference can come from the message box alone.
        std::vector<uint16_t> before;
        for (const auto& object : platform.live_handles()) before.push_back(object.handle);
        EXPECT_EQ(MessageBox(session.owner(), "Something happened.", "Caption", c.type), c.expected);
        std::vector<uint16_t> after;
        for (const auto& object : platform.live_handles()) after.push_back(object.handle);
        // The box must destroy what it created. The vectors are compared element by element, so
        // the order of the handles counts as well.
        EXPECT_EQ(after, before);
        // The owner is disabled while the box is up and must accept input again afterwards.
        EXPECT_TRUE(IsWindowEnabled(session.owner()));
    }
}

TEST(MessageBox, CentredSizedToItsTextWithTheDefaultCaption) {
    glim::testing::HeadlessPlatform platform(640, 480, 24);
    DialogSession session(platform);
    RECT shortBox{}, longBox{};
    std::string caption;
    bool icon_drawn = false;
    int box = 0;
    // Runs once in each box. The counter box tells the two runs apart: the first fills shortBox
    // and also checks caption and icon, the second fills longBox.
    auto look = [&](HWND dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        (box == 0 ? shortBox : longBox) = r;
        if (box == 0) {
            caption = caption_of(dialog);
            // The stop sign is red; somewhere in the icon's square at the left.
            RECT client;
            GetClientRect(dialog, &client);
            POINT origin{0, 0};
            ClientToScreen(dialog, &origin);
            // Covers a square of 32 by 32 pixels, client coordinates 12 to 43 both ways, moved to
            // the screen by origin.
            for (int y = 12; y < 44; ++y)
                for (int x = 12; x < 44; ++x) {
                    uint32_t p = platform.pixel(origin.x + x, origin.y + y);
                    // Red is in bits 16 to 23 and green in bits 8 to 15. Pure red, 0xFF0000, has
                    // 255 and 0 and passes; white, 0xFFFFFF, fails on its green of 255. One such
                    // pixel is enough.
                    if ((p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x40) icon_drawn = true;
                }
            std::string error;
            const char* build = std::getenv("GLIM_BUILD_DIR");
            std::string directory = std::string(build ? build : ".") + "/captures";
            mkdir(directory.c_str(), 0755);
            // The picture is written for people to look at and has no say in the test's outcome.
            glim::display::write_capture(glim::display::screen(), directory + "/message_box.png", error);
        }
        ++box;
        EndDialog(dialog, IDOK);
    };
    // The empty step lets one turn go by before look measures the box and ends it.
    session.then([](HWND) {});
    session.then(look);
    // A null caption selects the default one, checked below as "Error".
    MessageBox(session.owner(), "An error has occurred \nopening glimview.scr", nullptr, MB_OK | MB_ICONHAND);
    session.then([](HWND) {});
    session.then(look);
    MessageBox(session.owner(),
               "A much longer message that needs more room than the first one did, so that its box "
               "has to be wider and, once it reaches its widest, taller as well, with its words "
               "wrapped onto several lines.",
               "Long", MB_OK);

    EXPECT_EQ(caption, "Error");
    EXPECT_TRUE(icon_drawn);
    for (const RECT& r : {shortBox, longBox}) {
        // The centre of a 640 by 480 screen is 320, 240. One pixel is allowed for the integer
        // halving: edges at 170 and 469 give 639 / 2 = 319.
        EXPECT_LE(std::abs((r.left + r.right) / 2 - 320), 1);
        EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 240), 1);
    }
    EXPECT_GT(longBox.right - longBox.left, shortBox.right - shortBox.left);
    EXPECT_LE(longBox.right - longBox.left, 640);
}
