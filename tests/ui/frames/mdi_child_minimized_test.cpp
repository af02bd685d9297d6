// An MDI child of the layer minimized leaves nothing of itself at its old
// place in the client, in either direction.
#include "../controls/ControlsTestSupport.h"

#include "afx/mdi.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <string>

namespace {

constexpr COLORREF kMinCaption = RGB(0, 0, 210);

// Paints the layer's MDI children's captions and buttons in tag colours.
class CMinCaptionLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CMinCaptionLook)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    CSize GetNcCaptionButtonSize(BOOL) override { return CSize(20, 16); }
    BOOL OnNcPaint(CWnd* wnd, const CObList& buttons, CRect) override {
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd);
        if (child == NULL) return FALSE;
        CWindowDC dc(wnd);
        dc.FillSolidRect(child->GetFrameImpl().GetCaptionRect(), kMinCaption);
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos));
            dc.FillSolidRect(button->GetRect(), RGB(0, 170, 0));
        }
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CMinCaptionLook, CRuzaVisualManager)

using MDIChildMinimized = ctltest::ControlsTest;

// Minimized by ShowWindow or its system command, at once after it is made
// or once it has painted, under the default look and one that draws the
// child's caption: the caption's old place and the middle of the old
// window show the client's background.
TEST_F(MDIChildMinimized, TheOldPlaceShowsTheClientsBackground) {
    for (const bool ownerCaption : {false, true}) {
        CRuzaVisualManager::SetDefaultManager(ownerCaption ? RUNTIME_CLASS(CMinCaptionLook) : NULL);
        for (const DWORD exStyle : {0ul, (unsigned long)WS_EX_LAYOUTRTL}) {
            for (const bool paintedFirst : {false, true}) {
                for (const bool command : {false, true}) {
                    SCOPED_TRACE(std::string(ownerCaption ? "caption drawn by the look" : "default look") +
                                 (exStyle ? ", right to left" : ", left to right") +
                                 (paintedFirst ? ", painted first" : ", at once") +
                                 (command ? ", system command" : ", ShowWindow"));
                    auto* frame = new CRuzaMDIFrameWnd;  // deletes itself with its window
                    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                              CRect(100, 100, 700, 500), NULL, NULL, exStyle));
                    ctltest::Pump();
                    auto* child = new CRuzaMDIChildWnd;  // deletes itself with its window
                    ASSERT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                              CRect(20, 30, 320, 230), frame));
                    if (paintedFirst) ctltest::Pump();
                    CRect before;
                    child->GetWindowRect(&before);
                    const CPoint caption(before.CenterPoint().x, before.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
                    if (command) {
                        child->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
                    } else {
                        child->ShowWindow(SW_MINIMIZE);
                    }
                    ctltest::Pump();
                    ASSERT_TRUE(child->IsIconic());
                    CRect after;
                    child->GetWindowRect(&after);
                    ASSERT_FALSE(after.PtInRect(caption));
                    const COLORREF back = GetSysColor(COLOR_APPWORKSPACE);
                    EXPECT_EQ(TavGetScreenPixel(caption.x, caption.y), back);
                    EXPECT_EQ(TavGetScreenPixel(before.CenterPoint().x, before.CenterPoint().y), back);
                    frame->DestroyWindow();
                    ctltest::Pump();
                }
            }
        }
    }
}

}  // namespace
