// Scroll bars report every scroll code, with the thumb's position on the thumb codes and the
// bar's window in the high word, and move only when the parent sets their position.
#include "dialog_session.h"

using namespace dialog_test;

namespace {

// One reported scroll message: the scroll code and the position that came with it.
struct Expected {
    int code;
    int position;
};

// Picks the WM_HSCROLL events out of everything the session recorded, in order of arrival, so that
// other messages cannot shift the indices compared later. A wrong sender fails the test but the
// event is still kept, which leaves the sequence complete for the comparison.
std::vector<Expected> scroll_events(const DialogSession& session, HWND bar) {
    std::vector<Expected> seen;
    for (const Event& e : session.events)
        if (e.message == WM_HSCROLL) {
            EXPECT_EQ(e.control, bar);
            // For a scroll message the session's id field holds the scroll code and its code field
            // holds the position.
            seen.push_back({e.id, e.code});
        }
    return seen;
}

}  // namespace

TEST(ScrollBar, MouseAndKeysSendEveryScrollCode) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    HWND bar = 0;
    RECT r{};
    int mid_y = 0, arrow = 0;
    // Position 5 of 0..10 puts the thumb in the middle of the bar, clear of the points clicked
    // beside the arrows and under the point where the drag starts.
    session.on_init = [&](HWND dialog) {
        bar = GetDlgItem(dialog, kBar);
        SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
        SetScrollPos(bar, SB_CTL, 5, TRUE);
        return TRUE;
    };
    // The steps run in the order they are queued and share r, mid_y and arrow by reference. This
    // one has to come first because the drag step reuses the measurements.
    session.then([&](HWND) {
        GetWindowRect(bar, &r);
        mid_y = (r.top + r.bottom) / 2;
        arrow = r.bottom - r.top;  // the arrows are square
        // The four clicks hit the left arrow, the right arrow, then the trough two pixels inside
        // each arrow. A RECT's right edge is exclusive, hence the extra 1 on the right: with
        // 16-pixel arrows the arrow clicks land at left + 8 and right - 9, which mirror each
        // other.
        platform.click(r.left + arrow / 2, mid_y);
        platform.click(r.right - arrow / 2 - 1, mid_y);
        platform.click(r.left + arrow + 2, mid_y);
        platform.click(r.right - arrow - 3, mid_y);
    });
    session.then([&](HWND) {
        // Drag the thumb (in the middle at 5 of 0..10) to the right end.
        int centre = (r.left + r.right) / 2;
        platform.press(centre, mid_y);
        // This is the last trough pixel before the right arrow, far enough for the thumb to reach
        // the end of the range, 10. The release is at the same point, so the final position equals
        // the tracked one.
        platform.move(r.right - arrow - 1, mid_y);
        platform.release(r.right - arrow - 1, mid_y);
    });
    session.then([&](HWND) {
        SetFocus(bar);
        // The keys go to the focused control, so the focus is set first. Their order matches the
        // last twelve expected events, two for each key.
        for (int key : {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) platform.key(key);
    });
    session.then([&](HWND dialog) { EndDialog(dialog, 0); });
    session.run("TESTDLG");

    // Four clicks give two events each, the drag three and the six keys two each, 23 in all. The
    // dialog never sets the position in answer, so the bar is still at 5 after the drag has
    // reported 10.
    std::vector<Expected> expected = {
        {SB_LINELEFT, 5},     {SB_ENDSCROLL, 5},      {SB_LINERIGHT, 5},   {SB_ENDSCROLL, 5},
        {SB_PAGELEFT, 5},     {SB_ENDSCROLL, 5},      {SB_PAGERIGHT, 5},   {SB_ENDSCROLL, 5},
        {SB_THUMBTRACK, 10},  {SB_THUMBPOSITION, 10}, {SB_ENDSCROLL, 5},
        {SB_LINELEFT, 5},     {SB_ENDSCROLL, 5},      {SB_LINERIGHT, 5},   {SB_ENDSCROLL, 5},
        {SB_PAGELEFT, 5},     {SB_ENDSCROLL, 5},      {SB_PAGERIGHT, 5},   {SB_ENDSCROLL, 5},
        {SB_LEFT, 5},         {SB_ENDSCROLL, 5},      {SB_RIGHT, 5},       {SB_ENDSCROLL, 5},
    };
    std::vector<Expected> seen = scroll_events(session, bar);
    std::string codes;
    for (const Expected& e : seen) codes += std::to_string(e.code) + "/" + std::to_string(e.position) + " ";
    // A fatal check, because the loop below indexes seen by the length of expected. On failure the
    // whole sequence is printed as code/position pairs.
    ASSERT_EQ(seen.size(), expected.size()) << codes;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].code, expected[i].code) << "event " << i;
        // Only the thumb codes carry a position worth comparing; the 5 beside the other codes just
        // shows where the bar stands.
        if (expected[i].code == SB_THUMBTRACK || expected[i].code == SB_THUMBPOSITION) {
            EXPECT_EQ(seen[i].position, expected[i].position) << "event " << i;
        }
    }
}

TEST(ScrollBar, PositionIsClampedAndMovesOnlyWhenSet) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.then([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, kBar);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
        SetScrollRange(bar, SB_CTL, 1, 60, FALSE);
        // The position began at 0, and the new range 1..60 already pulled it up to 1, which is
        // what comes back here.
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 30, TRUE), 1);  // the former position
        // 99 is cut to the upper limit 60, while the return value is still the position before the
        // call, 30.
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 30);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 60);
        int low = 0, high = 0;
        GetScrollRange(bar, SB_CTL, &low, &high);
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 60);
        SetScrollRange(bar, SB_CTL, 1, 5, TRUE);  // a narrower range pulls the position in
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
        // Not a scroll-bar control: nothing to set.
        EXPECT_EQ(SetScrollPos(GetDlgItem(dialog, kNameEdit), SB_CTL, 3, FALSE), 0);
        SetFocus(bar);
        // The result is checked in the next step, after the dialog has had a turn to handle the
        // key. A bar that moved itself would then stand at 4.
        platform.key(VK_LEFT);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, kBar), SB_CTL), 5);  // the parent did not move it
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(ScrollBar, HeldArrowRepeatsUntilReleased) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    RECT r{};
    session.on_init = [&](HWND dialog) {
        SetScrollRange(GetDlgItem(dialog, kBar), SB_CTL, 0, 100, FALSE);
        return TRUE;
    };
    session.then([&](HWND dialog) {
        GetWindowRect(GetDlgItem(dialog, kBar), &r);
        // Three pixels in from the right edge is inside the right arrow. The button stays down
        // through the empty steps that follow.
        platform.press(r.right - 3, (r.top + r.bottom) / 2);
    });
    // About seven tenths of a second of frames with the button held.
    for (int i = 0; i < 42; ++i) session.then([](HWND) {});
    session.then([&](HWND) { platform.release(r.right - 3, (r.top + r.bottom) / 2); });
    session.then([&](HWND dialog) { EndDialog(dialog, 0); });
    session.run("TESTDLG");
    // The bounds are loose because the count depends on the timing of the pause and the repeats. A
    // repeat on each of the 42 frames, with no pause, would go well past 10.
    int lines = session.count(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_GE(lines, 3);   // the first, then repeats after the first pause
    EXPECT_LE(lines, 10);
    // The end is reported once, for the release, and not after each repeat.
    EXPECT_EQ(session.count(WM_HSCROLL, SB_ENDSCROLL, 0), 1);
}
