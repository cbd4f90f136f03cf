/*
 * Tests the handle table reached through handles(): adding an object yields a 16-bit value, and
 * later lookups and removals must name its kind as well. Misuse returns null and is collected as
 * text in problems(), while live() lists what has not been released. The table is shared between
 * tests, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include "platform/core/handles.h"

using glim::core::handles;
using glim::core::Kind;

namespace {
// Counts its living instances in the test's own counter, which shows when an object added to the
// table is really destroyed.
struct Thing : glim::core::Object {
    explicit Thing(int* alive) : alive(alive) { ++*alive; }
    ~Thing() override { --*alive; }
    int* alive;
};

class HandleTableTest : public ::testing::Test {
protected:
    void SetUp() override { handles().reset_for_test(); }
    void TearDown() override { handles().reset_for_test(); }
};
}  // namespace

TEST_F(HandleTableTest, ObjectsAreFoundByKindAndReleasedOnce) {
    int alive = 0;
    uint16_t pen = handles().add(Kind::Pen, std::make_unique<Thing>(&alive), "test pen");
    ASSERT_NE(pen, 0);
    EXPECT_NE(handles().lookup(pen, Kind::Pen, "Test"), nullptr);
    EXPECT_EQ(handles().live().size(), 1u);
    EXPECT_EQ(handles().live()[0].label, "test pen");

    EXPECT_NE(handles().remove(pen, Kind::Pen, "DeleteObject"), nullptr);
    // Nothing may keep the object past its removal: the count that its constructor raised to 1 is
    // back at 0.
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(handles().live().empty());
    EXPECT_TRUE(handles().problems().empty());
}

TEST_F(HandleTableTest, MisuseIsReported) {
    int alive = 0;
    uint16_t brush = handles().add(Kind::Brush, std::make_unique<Thing>(&alive));
    // A wrong kind fails and is reported.
    EXPECT_EQ(handles().lookup(brush, Kind::Bitmap, "SelectObject"), nullptr);
    ASSERT_EQ(handles().problems().size(), 1u);
    EXPECT_NE(handles().problems()[0].find("not a bitmap"), std::string::npos);
    // A second delete finds a stale handle.
    EXPECT_NE(handles().remove(brush, Kind::Brush, "DeleteObject"), nullptr);
    EXPECT_EQ(handles().remove(brush, Kind::Brush, "DeleteObject"), nullptr);
    ASSERT_EQ(handles().problems().size(), 2u);
    EXPECT_NE(handles().problems()[1].find("stale"), std::string::npos);
    // A value never handed out, and the null handle.
    EXPECT_EQ(handles().lookup(0xFF00, Kind::Window, "IsWindow"), nullptr);
    EXPECT_EQ(handles().lookup(0, Kind::Window, "ShowWindow"), nullptr);
    // The wrong kind and the stale delete made two problems, and each of the two lookups above
    // adds one, so the null handle is reported too.
    EXPECT_EQ(handles().problems().size(), 4u);
}

TEST_F(HandleTableTest, FreedValuesAreNotReusedAtOnce) {
    int alive = 0;
    uint16_t first = handles().add(Kind::Region, std::make_unique<Thing>(&alive));
    handles().remove(first, Kind::Region, "DeleteObject");
    // A freed value must stay out of use for at least these 100 rounds of add and remove, so that
    // a stale handle is not taken for a newer object.
    for (int i = 0; i < 100; ++i) {
        uint16_t next = handles().add(Kind::Region, std::make_unique<Thing>(&alive));
        EXPECT_NE(next, first);
        handles().remove(next, Kind::Region, "DeleteObject");
    }
}

TEST_F(HandleTableTest, LeaksAreListedButPermanentObjectsAreNot) {
    int alive = 0;
    uint16_t stock = handles().add(Kind::Pen, std::make_unique<Thing>(&alive));
    // A permanent object is left out of live(), so of the two objects added here only the bitmap
    // is listed.
    handles().set_permanent(stock);
    uint16_t leaked = handles().add(Kind::Bitmap, std::make_unique<Thing>(&alive), "picture");
    auto live = handles().live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].handle, leaked);
    EXPECT_EQ(live[0].kind, Kind::Bitmap);
    // Deleting a stock object is ignored and keeps it alive.
    handles().remove(stock, Kind::Pen, "DeleteObject");
    EXPECT_NE(handles().find(stock, Kind::Pen), nullptr);
}
