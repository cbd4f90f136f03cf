// A window of ours whose buffers the compositor all holds: a change made meanwhile waits, and
// goes out with the release of one. A real window on a headless sway, its buffers held by
// the test and one released through the buffer's listener, as the compositor's release is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "display/wayland/connection.h"
#include "display/wayland/toplevel.h"
#include "tests/support/sway_server.h"

namespace {

using glim::display::Area;
using glim::display::BufferPool;
using glim::display::Connection;
using glim::display::ShmBuffer;
using glim::display::Toplevel;
using glim::testing::SwayServer;

// Handles the compositor's events for `ms`, or until `done` holds.
template <typename Done>
bool DispatchFor(Connection& connection, int ms, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        connection.dispatch(10);
    }
    return done();
}

TEST(WaylandToplevel, AChangeMadeWhileEveryBufferIsHeldGoesOutWhenOneIsReleased) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    for (const std::string& assignment : sway.environment()) {
        size_t equals = assignment.find('=');
        setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
    }
    Connection connection;
    std::string error;
    ASSERT_TRUE(connection.connect(error)) << error;
    {
        Toplevel window(connection, nullptr, "buffers");
        std::vector<std::vector<Area>> drawn;
        window.set_painter([&](const std::vector<Area>& areas, uint32_t* pixels, size_t stride) {
            for (const Area& a : areas)
                for (int y = a.top; y < a.bottom; ++y)
                    for (int x = a.left; x < a.right; ++x) pixels[y * stride + x] = 0x336699;
            drawn.push_back(areas);
        });
        window.set_size(64, 48);
        ASSERT_TRUE(DispatchFor(connection, 10000, [&] { return !drawn.empty(); })) << "the first frame never came";
        // Its frame callback and whatever the compositor releases of it come meanwhile.
        DispatchFor(connection, 300, [] { return false; });

        BufferPool& pool = window.buffers();
        std::vector<ShmBuffer*> held;
        while (ShmBuffer* buffer = pool.take()) {
            buffer->busy = true;
            held.push_back(buffer);
        }
        // The compositor may still hold the one it shows: the rest are ours.
        ASSERT_GE(held.size(), static_cast<size_t>(BufferPool::kMost - 1));
        ASSERT_EQ(pool.take(), nullptr);
        size_t frames = drawn.size();
        const Area change{10, 5, 20, 15};
        window.changed({change});
        DispatchFor(connection, 300, [] { return false; });
        EXPECT_EQ(drawn.size(), frames) << "drawn into a buffer the compositor holds";

        BufferPool::on_release(held[1], held[1]->buffer);
        ASSERT_EQ(drawn.size(), frames + 1) << "the waiting change did not go out with the release";
        bool change_drawn = false;
        for (const Area& a : drawn.back())
            if (a.left <= change.left && a.top <= change.top && a.right >= change.right && a.bottom >= change.bottom)
                change_drawn = true;
        EXPECT_TRUE(change_drawn);
        EXPECT_TRUE(held[1]->busy) << "the released buffer was not the one committed";
    }
    connection.disconnect();
}

}  // namespace
