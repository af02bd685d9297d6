// The shadow window of ribbon menus: its picture, whether it was made
// whole (a new size) or as the two strips beside the owner (a new window,
// the same size, a new transparency), is the same pixel for pixel.
#include "RibbonTestSupport.h"

#include "gdi/gdi.h"
#include "ui/toolbars/RuzaShadowWnd.h"
#include "user/display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class RibbonShadowTest : public ctltest::ControlsTest {
protected:
    void TearDown() override {
        for (CWnd* wnd : m_windows)
            if (wnd->GetSafeHwnd() != NULL) wnd->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }

    // A visible owner at `rect`, right-to-left when asked.
    void MakeOwner(CWnd& owner, const CRect& rect, BOOL rtl) {
        ASSERT_TRUE(owner.CreateEx(rtl ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), _T("owner"),
                                   WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
        m_windows.push_back(&owner);
    }

    // The window's surface as it is, alpha included.
    static std::vector<uint32_t> Picture(CWnd& wnd) {
        HBITMAP surface = TavGetWindowSurface(wnd.GetSafeHwnd());
        BITMAP bm{};
        if (surface == NULL || ::GetObject(surface, sizeof(bm), &bm) == 0) return {};
        std::vector<uint32_t> pixels((size_t)bm.bmWidth * bm.bmHeight);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = bm.bmWidth;
        bi.bmiHeader.biHeight = -bm.bmHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC screen = ::GetDC(NULL);
        const int rows = ::GetDIBits(screen, surface, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
        ::ReleaseDC(NULL, screen);
        return rows == bm.bmHeight ? pixels : std::vector<uint32_t>();
    }

    std::vector<CWnd*> m_windows;
};

TEST_F(RibbonShadowTest, ThePictureIsTheSameWhicheverWayItWasMade) {
    if (!GetGlobalData().HasLayeredWindows()) GTEST_SKIP() << "no layered windows";
    const CRect small(200, 150, 520, 390), large(200, 150, 600, 470);
    for (BOOL rtl : {FALSE, TRUE}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        CWnd owner, other;
        MakeOwner(owner, small, rtl);
        MakeOwner(other, large, rtl);
        CRuzaShadowWnd shadow(&owner, 6), fresh(&other, 6);
        ASSERT_TRUE(shadow.Create());
        ASSERT_TRUE(fresh.Create());
        m_windows.push_back(&shadow);
        m_windows.push_back(&fresh);

        shadow.Repos();  // a new window: the strips
        const std::vector<uint32_t> first = Picture(shadow);
        ASSERT_EQ((size_t)small.Width() * small.Height(), first.size());
        size_t shaded = 0;
        for (uint32_t p : first) shaded += (p >> 24) != 0;
        EXPECT_GT(shaded, (size_t)small.Height()) << "the shadow draws something";

        owner.MoveWindow(large);  // a new size: the whole picture
        shadow.Repos();
        fresh.Repos();
        EXPECT_EQ(Picture(fresh), Picture(shadow)) << "grown: nothing of the small picture is left";

        owner.MoveWindow(small);
        shadow.Repos();
        EXPECT_EQ(first, Picture(shadow)) << "made whole at the first size";

        shadow.SetTransparency(100);  // the same size: the strips again
        const std::vector<uint32_t> faint = Picture(shadow);
        EXPECT_NE(first, faint);
        shadow.SetTransparency(255);
        EXPECT_EQ(first, Picture(shadow)) << "the strips cover every pixel the fainter one changed";

        shadow.DestroyWindow();
        fresh.DestroyWindow();
        owner.DestroyWindow();
        other.DestroyWindow();
    }
}

}  // namespace
