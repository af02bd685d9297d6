// The layer's window base: font, right-to-left changes, drawing-mode flags
// and the accessible answers.
#include "ui/foundation/RuzaWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CProbeWnd : public CRuzaWnd {
public:
    std::vector<BOOL> rtlChanges;
    int paints = 0;
    void OnRTLChanged(BOOL isRTL) override { rtlChanges.push_back(isRTL); }

protected:
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CRuzaWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class RuzaWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    300, 200, nullptr, nullptr));
        ASSERT_TRUE(wnd.Create(nullptr, _T("probe"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &parent, 1));
        wnd.UpdateWindow();
        wnd.paints = 0;
    }
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
    CProbeWnd wnd;
};

TEST_F(RuzaWndTest, SetFontStoresTheHandleAndRepaintsOnlyWhenAsked) {
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    wnd.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    EXPECT_EQ((HFONT)wnd.SendMessage(WM_GETFONT), font);
    EXPECT_EQ(wnd.paints, 0);
    CRect update;
    EXPECT_FALSE(wnd.GetUpdateRect(&update));

    wnd.SendMessage(WM_SETFONT, (WPARAM)font, MAKELPARAM(TRUE, 0));
    EXPECT_EQ(wnd.paints, 1);
}

TEST_F(RuzaWndTest, OnlyALayoutDirectionChangeIsReported) {
    wnd.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    EXPECT_TRUE(wnd.rtlChanges.empty());
    wnd.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    wnd.ModifyStyle(0, WS_BORDER);  // a plain style change says nothing
    wnd.ModifyStyleEx(WS_EX_LAYOUTRTL | WS_EX_CLIENTEDGE, 0);
    EXPECT_EQ(wnd.rtlChanges, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST_F(RuzaWndTest, PressAndHoldIsSwitchedOff) {
    EXPECT_EQ(wnd.SendMessage(WM_TABLET_QUERYSYSTEMGESTURESTATUS), 1);
}

}  // namespace
