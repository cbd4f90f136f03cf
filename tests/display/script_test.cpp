#include <gtest/gtest.h>

#include "api.h"
#include "display/display_setting.h"
#include "display/headless/script.h"

using namespace glim::display;
using Type = InputEvent::Type;

namespace {

std::string describe(const Script& script) {
    std::string out;
    for (const ScriptStep& s : script.steps) {
        out += std::to_string(s.time) + ":";
        if (s.kind == ScriptStep::Kind::Capture) {
            out += "capture " + s.path + " ";
            continue;
        }
        const InputEvent& e = s.event;
        switch (e.type) {
        case Type::KeyDown: out += "down" + std::to_string(e.key); break;
        case Type::KeyUp: out += "up" + std::to_string(e.key); break;
        case Type::MouseMove: out += "move" + std::to_string(e.x) + "," + std::to_string(e.y); break;
        case Type::ButtonDown: out += "press" + std::to_string(static_cast<int>(e.button)); break;
        case Type::ButtonUp: out += "release" + std::to_string(static_cast<int>(e.button)); break;
        case Type::DoubleClick: out += "double"; break;
        case Type::Wheel: out += "wheel" + std::to_string(e.notches); break;
        case Type::SysCommand: out += "sys" + std::to_string(e.command); break;
        case Type::End: out += "end"; break;
        case Type::CloseRequest: out += "close"; break;
        case Type::Moved: out += "moved" + std::to_string(e.x) + "," + std::to_string(e.y); break;
        case Type::Activated: out += "activated"; break;
        case Type::Deactivated: out += "deactivated"; break;
        }
        out += " ";
    }
    return out;
}

TEST(Script, ParsesEveryVerbIntoTimedEvents) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // A key line gives a press and a release; modifiers go down in the order written and come up
    // in reverse, so Alt+F4 is 18, 115, 115, 18. Typed text uses the key code for the letter, 65
    // for "a", and wraps a capital in Shift, code 16. A click without a button means the left one,
    // shown as 0, and a double click takes four events. Comments and blank lines give no steps.
    const Case cases[] = {
        {"10 key A", "10:down65 10:up65 "},
        {"5 key Alt+F4", "5:down18 5:down115 5:up115 5:up18 "},
        {"0 key shift+ctrl+Return", "0:down16 0:down17 0:down13 0:up13 0:up17 0:up16 "},
        {"1 down Escape", "1:down27 "},
        {"1 up space", "1:up32 "},
        {"2 text aB", "2:down65 2:up65 2:down16 2:down66 2:up66 2:up16 "},
        {"3 move 10 -2", "3:move10,-2 "},
        {"4 click 1 2 right", "4:press1 4:release1 "},
        {"4 click 1 2", "4:press0 4:release0 "},
        {"6 dclick 5 5", "6:press0 6:release0 6:double 6:release0 "},
        {"7 syscommand 0xF140", "7:sys61760 "},
        {"7 syscommand 61808", "7:sys61808 "},
        {"8 capture out/frame.png", "8:capture out/frame.png "},
        {"9 end  # done", "9:end "},
        {"   # only a comment", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script script;
        std::string error;
        ASSERT_TRUE(parse_script(c.line, script, error)) << error;
        EXPECT_EQ(describe(script), c.expected);
    }
}

TEST(Script, StepsRunInTimeOrderKeepingLineOrderWithinATime) {
    Script script;
    std::string error;
    // The sort by time has to be stable: the key and the move both fall at 50 and keep their
    // written order, with the key's press still before its release.
    ASSERT_TRUE(parse_script("100 end\n50 key A\n50 move 1 1\n", script, error));
    EXPECT_EQ(describe(script), "50:down65 50:up65 50:move1,1 100:end ");
}

TEST(Script, AMalformedLineIsAClearErrorNamingTheLine) {
    struct Case {
        const char* text;
        const char* expected_start;
    };
    const Case cases[] = {
        {"key A", "line 1: a time"},
        {"10", "line 1: a verb"},
        {"-5 key A", "line 1: a time"},
        {"10 key", "line 1: \"key\" takes 1"},
        {"# fine\n10 key NoSuchKey", "line 2: unknown key"},
        {"10 key Meta+A", "line 1: unknown key"},
        {"10 click 1", "line 1: \"click\" takes 2 to 3"},
        {"10 click a b", "line 1: \"click\" needs a position"},
        {"10 click 1 2 side", "line 1: the button"},
        {"10 move 1 99999", "line 1: \"move\" needs a position"},
        {"10 syscommand 0x10000", "line 1: \"syscommand\" needs a number"},
        {"10 syscommand close", "line 1: \"syscommand\" needs a number"},
        {"10 capture frame.bmp", "line 1: \"capture\" writes a .png"},
        {"10 end now", "line 1: \"end\" takes 0"},
        {"10 jump", "line 1: unknown verb"},
        {"10 text", "line 1: \"text\" needs"},
        {"10 text \x01", "line 1: cannot type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script script;
        std::string error;
        EXPECT_FALSE(parse_script(c.text, script, error));
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(c.expected_start, 0), 0u) << error;
        // A refused text leaves no steps behind that could be run by mistake.
        EXPECT_TRUE(script.steps.empty());
    }
    Script script;
    std::string error;
    // A file that cannot be read is reported separately from a malformed line.
    EXPECT_FALSE(load_script("/nonexistent/script.txt", script, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(DisplaySetting, ParsesBackendSizeAndDepth) {
    struct Case {
        const char* text;
        bool ok;
        const char* backend;
        int width, height, depth;
    };
    const Case cases[] = {
        {"sdl", true, "sdl", 0, 0, 24},
        {"sdl:320x240", true, "sdl", 320, 240, 24},
        {"sdl:800x600x8", true, "sdl", 800, 600, 8},
        {"wayland", true, "wayland", 0, 0, 24},
        {"wayland:640x400x8", true, "wayland", 640, 400, 8},
        {"headless:640x480x4", true, "headless", 640, 480, 4},
        {"headless:100x50x16", true, "headless", 100, 50, 16},
        {"headless:640x480x32", false, "", 0, 0, 0},
        {"headless:640", false, "", 0, 0, 0},
        {"headless:0x480x24", false, "", 0, 0, 0},
        {"headless:99999x480x24", false, "", 0, 0, 0},
        {"headless:-640x480x24", false, "", 0, 0, 0},
        {"x11", false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DisplaySetting setting;
        std::string error;
        ASSERT_EQ(parse_display_setting(c.text, setting, error), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(setting.backend, c.backend);
        EXPECT_EQ(setting.width, c.width);
        EXPECT_EQ(setting.height, c.height);
        EXPECT_EQ(setting.depth, c.depth);
    }
}

}  // namespace
