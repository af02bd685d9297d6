// CButton and CStatic over the control classes.
#include "afx/afx.h"
#include "afx/ctrls.h"
#include "controls/controls.h"
#include "tests/platform/afx/parent_fixture.h"

#include <gtest/gtest.h>

namespace {

// Creates real buttons and a static control through CButton and CStatic and checks that calls on
// the wrappers reach the window and come back. OwnerButton records what its DrawItem receives,
// which shows that an owner-draw request sent to the parent is handed back to the button object.
class OwnerButton : public CButton {
public:
    void DrawItem(tagDRAWITEMSTRUCT* dis) override {
        ++draws;
        lastId = dis->CtlID;
        lastType = dis->CtlType;
    }
    int draws = 0;
    UINT lastId = 0, lastType = 0;
};

class WrappersTest : public atest::ParentWndTest {
protected:
    WrappersTest() : ParentWndTest(300, 200) {}
};

TEST_F(WrappersTest, ButtonWrapsTheMessages) {
    CButton b;
    ASSERT_TRUE(b.Create(_T("Check"), WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(5, 5, 105, 29), &parent, 100));
    EXPECT_EQ(b.GetButtonStyle(), (UINT)BS_AUTO3STATE);
    b.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(b.GetCheck(), BST_INDETERMINATE);
    b.SetState(TRUE);
    // GetState joins the check state with the pushed flag: 2 for indeterminate and 4 for pushed
    // give 6.
    EXPECT_EQ(b.GetState(), (UINT)(BST_INDETERMINATE | BST_PUSHED));
    b.SetButtonStyle(BS_AUTOCHECKBOX);
    EXPECT_EQ(b.GetButtonStyle(), (UINT)BS_AUTOCHECKBOX);
    b.DestroyWindow();
}

TEST_F(WrappersTest, OwnerDrawComesBackToTheButton) {
    OwnerButton b;
    ASSERT_TRUE(b.Create(_T(""), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 85, 35), &parent, 101));
    // Paints at once, so the draw request has already arrived when the counters are checked,
    // without a message loop.
    b.UpdateWindow();
    EXPECT_GE(b.draws, 1);
    EXPECT_EQ(b.lastId, 101u);
    EXPECT_EQ(b.lastType, (UINT)ODT_BUTTON);
    b.DestroyWindow();
}

TEST_F(WrappersTest, StaticKeepsItsBitmap) {
    CStatic s;
    ASSERT_TRUE(s.Create(_T(""), WS_CHILD | SS_BITMAP, CRect(5, 40, 45, 80), &parent));
    // Create was given no id, so the default 0xffff applies.
    EXPECT_EQ(s.GetDlgCtrlID(), 0xffff);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    // SetBitmap returns the image it replaces, which is null the first time.
    EXPECT_EQ(s.SetBitmap(bmp), nullptr);
    EXPECT_EQ(s.GetBitmap(), bmp);
    s.DestroyWindow();
    // The test made the bitmap and deletes it itself, after the control that shows it is gone.
    DeleteObject(bmp);
}

}  // namespace
