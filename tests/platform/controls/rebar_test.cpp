// The "ReBarWindow32" class: bands inserted, read back and deleted, their
// children stacked across the control's width, and band records of a size
// the control cannot fill refused.
#include "controls/controls.h"
#include "controls/rebar.h"
#include "tests/platform/controls/controls_fixture.h"

#include <cstddef>

namespace {

// Tests the rebar control through its band messages. Make creates a rebar 300 pixels wide, Child
// creates a static control to place in it, and Band fills the record that ties such a child to a
// minimum height and an ideal width. The tests insert bands, read them back, compare the
// children's positions with the band order, and check that unsuitable records leave the band count
// at zero.
class ReBarTest : public ctest::ControlTest {
protected:
    HWND Make() { return Control(REBARCLASSNAMEW, WS_CHILD | WS_VISIBLE, 0, 0, 300, 80, 9); }
    HWND Child(int id) { return Control(L"STATIC", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, id); }
    static REBARBANDINFOW Band(HWND child, UINT height, UINT ideal) {
        REBARBANDINFOW info = {};
        info.cbSize = sizeof(info);
        // The mask names the fields that hold data; the test sets the same bits when it reads a
        // band back.
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        info.hwndChild = child;
        info.cyMinChild = height;
        info.cxIdeal = ideal;
        return info;
    }
};

}  // namespace

TEST_F(ReBarTest, BandsAreCountedReadBackAndStackedAcrossTheWidth) {
    HWND rebar = Make();
    ASSERT_NE(nullptr, rebar);
    HWND first = Child(11), second = Child(12);
    REBARBANDINFOW a = Band(first, 20, 150), b = Band(second, 30, 90);
    ASSERT_TRUE(SendMessageW(rebar, RB_INSERTBANDW, (WPARAM)-1, (LPARAM)&a));
    // Inserting at index 0 shifts the earlier band to index 1, so from here on the child named
    // second stands first.
    ASSERT_TRUE(SendMessageW(rebar, RB_INSERTBANDW, 0, (LPARAM)&b));  // before the first
    EXPECT_EQ(2, SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    EXPECT_EQ(rebar, GetParent(first)) << "the band's child lives in the rebar";

    REBARBANDINFOW read = {};
    read.cbSize = sizeof(read);
    read.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    ASSERT_TRUE(SendMessageW(rebar, RB_GETBANDINFOW, 1, (LPARAM)&read));
    EXPECT_EQ(first, read.hwndChild);
    EXPECT_EQ(20u, read.cyMinChild);
    EXPECT_EQ(150u, read.cxIdeal);

    RECT rc;
    GetWindowRect(second, &rc);
    // Converts both corners from screen to rebar coordinates.
    MapWindowPoints(nullptr, rebar, (POINT*)&rc, 2);
    EXPECT_EQ(0, rc.top);
    // The child was created 10 pixels wide, so the rebar has stretched it to its full width.
    EXPECT_EQ(300, rc.right - rc.left);
    GetWindowRect(first, &rc);
    MapWindowPoints(nullptr, rebar, (POINT*)&rc, 2);
    // The band above has a minimum height of 30, which is where this one begins.
    EXPECT_EQ(30, rc.top) << "under the first band";

    EXPECT_TRUE(SendMessageW(rebar, RB_DELETEBAND, 0, 0));
    // Index 5 does not exist, and the failed call must not remove anything, as the count of 1
    // shows.
    EXPECT_FALSE(SendMessageW(rebar, RB_DELETEBAND, 5, 0));
    EXPECT_EQ(1, SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    // Index 1 was valid before the deletion; the remaining band has moved to index 0.
    EXPECT_FALSE(SendMessageW(rebar, RB_GETBANDINFOW, 1, (LPARAM)&read)) << "past the bands";
}

TEST_F(ReBarTest, BandRecordsOfAWrongSizeAreRefused) {
    HWND rebar = Make();
    REBARBANDINFOW a = Band(Child(11), 20, 150);
    // The middle size ends just before cxIdeal although the mask asks for that field; the last is
    // one byte more than the structure.
    const struct {
        const char* name;
        UINT size;
    } cases[] = {{"empty", 0},
                 {"short of the ideal size", (UINT)offsetof(REBARBANDINFOW, cxIdeal)},
                 {"larger than the record", (UINT)sizeof(REBARBANDINFOW) + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.cbSize = c.size;
        EXPECT_FALSE(SendMessageW(rebar, RB_INSERTBANDW, (WPARAM)-1, (LPARAM)&a));
        EXPECT_FALSE(SendMessageW(rebar, RB_GETBANDINFOW, 0, (LPARAM)&a));
    }
    EXPECT_FALSE(SendMessageW(rebar, RB_INSERTBANDW, (WPARAM)-1, 0)) << "no record";
    // None of the refused inserts may leave a band behind.
    EXPECT_EQ(0, SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
}
