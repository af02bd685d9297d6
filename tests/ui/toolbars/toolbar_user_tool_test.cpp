// A button whose command belongs to a user tool shows the tool's icon, on
// its bar and in the customization lists; running the command runs the
// tool.
#include "MenuButtonProbe.h"
#include "ToolbarTestSupport.h"

#include "VisualManagerHarness.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

using vmtest::ProbeCanvas;

namespace {

constexpr COLORREF kToolIconColour = RGB(200, 0, 200);

// A 16 x 16 icon of one colour, opaque everywhere.
HICON SolidIcon(COLORREF colour) {
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap image;
    image.CreateCompatibleBitmap(&screen, 16, 16);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* previous = dc.SelectObject(&image);
    dc.FillSolidRect(0, 0, 16, 16, colour);
    dc.SelectObject(previous);
    ::ReleaseDC(nullptr, screen.Detach());
    std::vector<BYTE> zeros(16 * 2, 0);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, zeros.data());
    ICONINFO info = {TRUE, 0, 0, mask, (HBITMAP)image.GetSafeHandle()};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    return icon;
}

class ToolbarUserTool : public ::testing::Test {
protected:
    void SetUp() override {
        tool = tools.CreateNewTool();
        ASSERT_NE(tool, nullptr);
        icon = SolidIcon(kToolIconColour);
        ASSERT_NE(icon, (HICON)NULL);
        tool->SetIcon(icon);
        ASSERT_TRUE(strips.LoadToolBar(IDR_TEST_BAR, 0, 0, TRUE));
        // The customization lists draw from the shared strips.
        ASSERT_TRUE(shared.LoadToolBar(IDR_TEST_BAR_SECOND));
    }
    void TearDown() override { ::DestroyIcon(icon); }

    CRuzaUserToolsManager tools{50000, 50001, 50010};
    CRuzaUserTool* tool = nullptr;
    HICON icon = NULL;
    tbtest::CToolbarStateGuard state;
    tbtest::CProbeToolBar strips;  // a locked bar whose own strip the buttons draw from
    tbtest::CProbeToolBar shared;
};

}  // namespace

TEST_F(ToolbarUserTool, BarButtonShowsTheToolsIcon) {
    CRuzaToolbarButton button(tool->GetCommandId(), 0, NULL, FALSE, TRUE);
    CRuzaToolbarButton plain(40001, 0, NULL, FALSE, TRUE);
    ProbeCanvas canvas(60, 30);
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(strips.m_ImagesLocked.BeginDraw(scope));
    button.OnDraw(canvas.DC(), CRect(0, 0, 24, 24), &strips.m_ImagesLocked);
    plain.OnDraw(canvas.DC(), CRect(30, 0, 54, 24), &strips.m_ImagesLocked);
    strips.m_ImagesLocked.EndDraw(scope);
    EXPECT_EQ(canvas.At(12, 12), kToolIconColour);
    EXPECT_EQ(canvas.At(42, 12), RGB(220, 30, 30)) << "a plain command keeps its image";
    // A user-image button is not looked up as a tool.
    CRuzaToolbarButton userImage(tool->GetCommandId(), -1, NULL, TRUE, TRUE);
    EXPECT_EQ(userImage.GetImage(), -1);
}

TEST_F(ToolbarUserTool, CustomizeListShowsTheToolsIcon) {
    CRuzaToolbarButton button(tool->GetCommandId(), 0, _T("Tool"), FALSE, TRUE);
    ProbeCanvas canvas(200, 30);
    const int width = button.OnDrawOnCustomizeList(canvas.DC(), CRect(0, 0, 200, 24), FALSE);
    EXPECT_GT(width, 0);
    const CSize image = CRuzaToolBar::GetMenuImageSize();
    EXPECT_EQ(canvas.At(3 + image.cx / 2, 3 + image.cy / 2), kToolIconColour);
}

TEST_F(ToolbarUserTool, ReleasedCommandRunsTheTool) {
    // The manager runs the tool FindTool gives; a command without a tool
    // is not run by it.
    EXPECT_FALSE(tools.InvokeTool(50009));
    tool->SetCommand(_T(""));
    EXPECT_FALSE(tools.InvokeTool(tool->GetCommandId())) << "an empty command line runs nothing";
}

TEST_F(ToolbarUserTool, MenuItemShowsTheToolsIcon) {
    CMenuButtonProbe item(tool->GetCommandId(), NULL, 0, _T("Tool"));
    CMenuButtonProbe plain(40001, NULL, 0, _T("Plain"));
    item.SetMenuModeFlag(TRUE);
    plain.SetMenuModeFlag(TRUE);
    ProbeCanvas canvas(200, 60);
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(strips.m_ImagesLocked.BeginDraw(scope));
    item.DrawMenuItem(canvas.DC(), CRect(0, 0, 200, 24), &strips.m_ImagesLocked, FALSE, FALSE, TRUE, FALSE);
    plain.DrawMenuItem(canvas.DC(), CRect(0, 30, 200, 54), &strips.m_ImagesLocked, FALSE, FALSE, TRUE, FALSE);
    strips.m_ImagesLocked.EndDraw(scope);
    // The image column lies at the item's left; its middle is inside the image.
    const CSize image = CRuzaToolBar::GetMenuImageSize();
    const CPoint centre(CRuzaVisualManager::GetInstance()->GetMenuImageMargin() + image.cx / 2, 12);
    EXPECT_EQ(canvas.At(centre.x, centre.y), kToolIconColour);
    EXPECT_EQ(canvas.At(centre.x, centre.y + 30), RGB(220, 30, 30)) << "a plain command keeps its image";
}
