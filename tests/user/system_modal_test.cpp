// The system-modal window holds the backend's grab of keyboard and pointer while it lives.
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

TEST(SystemModal, TheWindowHoldsTheInputUntilItIsDestroyed) {
    glim::testing::HeadlessPlatform platform;
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "Modal";
    ASSERT_TRUE(RegisterClass(&windowClass));
    HWND first = CreateWindow("Modal", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    HWND second = CreateWindow("Modal", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_FALSE(platform.backend().input_grabbed());

    EXPECT_EQ(SetSysModalWindow(first), 0);
    EXPECT_TRUE(platform.backend().input_grabbed());
    EXPECT_EQ(SetSysModalWindow(second), first);
    DestroyWindow(first);  // no longer the one: the grab stays
    EXPECT_EQ(GetSysModalWindow(), second);
    EXPECT_TRUE(platform.backend().input_grabbed());
    DestroyWindow(second);
    EXPECT_EQ(GetSysModalWindow(), 0);
    EXPECT_FALSE(platform.backend().input_grabbed());

    EXPECT_EQ(SetSysModalWindow(second), 0);  // a stale handle is refused and reported
    EXPECT_EQ(GetSysModalWindow(), 0);
    EXPECT_FALSE(platform.problems().empty());
    UnregisterClass("Modal", 0);
}

}  // namespace
