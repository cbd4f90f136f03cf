// What the outputs' listener makes of an output's news: the size of its current mode whatever
// other modes it lists and in whatever order, its place and scale, and a change only once a
// round of news is done.
#include <gtest/gtest.h>

#include <vector>

#include "display/wayland/outputs.h"

namespace {

using glim::display::Output;
using glim::display::Outputs;

struct Mode {
    bool current;
    int width, height;
};

TEST(WaylandOutputs, TheCurrentModeIsTheOutputsSizeWhereverItStandsInTheList) {
    struct Case {
        const char* name;
        std::vector<Mode> modes;
        int width, height;  // 0: no current mode, the output not yet known
    };
    const Case cases[] = {
        {"one mode", {{true, 1920, 1080}}, 1920, 1080},
        {"the current first", {{true, 1920, 1080}, {false, 1280, 720}, {false, 800, 600}}, 1920, 1080},
        {"the current between others", {{false, 3840, 2160}, {true, 1920, 1080}, {false, 1280, 720}}, 1920, 1080},
        {"the current last", {{false, 3840, 2160}, {true, 1280, 720}}, 1280, 720},
        {"none current", {{false, 3840, 2160}, {false, 1280, 720}}, 0, 0},
    };
    for (const Case& c : cases) {
        Outputs outputs;
        std::vector<Output> announced;
        outputs.changed = [&](const Output& output) { announced.push_back(output); };
        Output output;
        output.list = &outputs;
        Outputs::on_geometry(&output, nullptr, 1920, 0, 0, 0, 0, "maker", "model", 0);
        for (const Mode& m : c.modes)
            Outputs::on_mode(&output, nullptr, m.current ? WL_OUTPUT_MODE_CURRENT : 0, m.width, m.height, 60000);
        Outputs::on_scale(&output, nullptr, 2);
        EXPECT_TRUE(announced.empty()) << c.name << ": a change before the round of news was done";
        Outputs::on_done(&output, nullptr);
        if (c.width == 0) {
            EXPECT_TRUE(announced.empty()) << c.name;
            EXPECT_FALSE(output.known) << c.name;
            continue;
        }
        ASSERT_EQ(announced.size(), 1u) << c.name;
        const Output& seen = announced.front();
        EXPECT_TRUE(seen.known) << c.name;
        EXPECT_EQ(seen.width, c.width) << c.name;
        EXPECT_EQ(seen.height, c.height) << c.name;
        EXPECT_EQ(seen.x, 1920) << c.name;
        EXPECT_EQ(seen.scale, 2) << c.name;
        EXPECT_EQ(seen.logical_width(), c.width / 2) << c.name;
    }
}

TEST(WaylandOutputs, ANewCurrentModeInALaterRoundChangesTheSize) {
    Outputs outputs;
    std::vector<Output> announced;
    outputs.changed = [&](const Output& output) { announced.push_back(output); };
    Output output;
    output.list = &outputs;
    Outputs::on_mode(&output, nullptr, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, 1920, 1080, 60000);
    Outputs::on_mode(&output, nullptr, 0, 1280, 720, 60000);
    Outputs::on_done(&output, nullptr);
    // The compositor switches modes: only the new current one is sent again.
    Outputs::on_mode(&output, nullptr, WL_OUTPUT_MODE_CURRENT, 1280, 720, 60000);
    Outputs::on_done(&output, nullptr);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].width, 1920);
    EXPECT_EQ(announced[1].width, 1280);
    EXPECT_EQ(announced[1].height, 720);
}

}  // namespace
