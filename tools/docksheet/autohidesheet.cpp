// Shows auto-hidden docking panes in each look that is built: buttons on
// the four frame edges (a tabbed pane of three pinned whole on the left,
// only its active tab titled; a titled and an untitled button at the top;
// a highlighted one at the bottom) and the right edge's pane slid out over
// the view; saves the frames as one PNG for a person to look at.
// Usage: autohidesheet [out.png]   (default: autohidesheet.png in the build folder)
//        autohidesheet --show      (the frame on the X display named by
//                                   DISPLAY until it is closed: hover the
//                                   buttons by hand or by xdotool)
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "display/xdisplay.h"
#include "user/display.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAutohideSheetWidth = 700;
constexpr int kAutohideSheetHeight = 460;
constexpr int kAutohideTitleHeight = 20;

// A pane that shows its name on the window colour.
class CAutoHideSheetPane : public CRuzaDockingControlBar {
protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
        CString name;
        GetWindowText(name);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(name.IsEmpty() ? CString(_T("(untitled)")) : name, client,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAutoHideSheetPane, CRuzaDockingControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void AutoHideSheetPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class CAutoHideSheet {
public:
    BOOL Build(int x = 0, int y = 0, DWORD style = WS_POPUP | WS_VISIBLE) {
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Auto-hide"), style, CRect(x, y, x + kAutohideSheetWidth, y + kAutohideSheetHeight)) ||
            !m_frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY) ||
            !m_frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY))
            return FALSE;
        m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_APPWORKSPACE + 1)),
                        _T("view"), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 100, 100), m_frame, AFX_IDW_PANE_FIRST);
        // A tabbed pane pinned whole: its tabs one group, the active one titled.
        if (!PinTabbed(CBRS_ALIGN_LEFT, {_T("Solution Explorer"), _T("Class View"), _T("Resource View")}, 1))
            return FALSE;
        Pin(CBRS_ALIGN_TOP, _T("Output"));
        Pin(CBRS_ALIGN_TOP, _T(""));
        CRuzaDockingControlBar* errors = Pin(CBRS_ALIGN_BOTTOM, _T("Error List"));
        Pin(CBRS_ALIGN_BOTTOM, _T("Find Results"));
        m_out = Pin(CBRS_ALIGN_RIGHT, _T("Properties"));
        if (errors == NULL || m_out == NULL)
            return FALSE;
        errors->GetAutoHideButton()->HighlightButton(TRUE);
        m_frame->RecalcLayout();
        AutoHideSheetPump();
        return TRUE;
    }
    // The right edge's pane slides out, in one step, once the layout has
    // settled (a docking area that changes takes auto-hidden panes in).
    BOOL SlideOut() {
        AutoHideSheetPump();
        CRuzaDockingControlBar::m_bDisableAnimation = TRUE;
        m_out->GetAutoHideButton()->ShowAttachedWindow(TRUE);
        for (int i = 0; i < 400 && m_out->IsSliding(); ++i) {
            AutoHideSheetPump();
            ::Sleep(2);
        }
        CRuzaDockingControlBar::m_bDisableAnimation = FALSE;
        m_out->SetAutoHideHold(TRUE);
        m_frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        AutoHideSheetPump();
        return m_out->IsWindowVisible();
    }
    HWND GetSafeHwnd() const { return m_frame != NULL ? m_frame->GetSafeHwnd() : NULL; }
    void CaptureInto(CDC& sheet, int top) {
        if (!SlideOut())
            std::fprintf(stderr, "autohidesheet: the right pane did not slide out\n");
        looksheets::CopyComposedScreen(sheet, top, kAutohideSheetWidth, kAutohideSheetHeight);
    }
    void DestroyWindow() {
        for (auto& pane : m_panes)
            if (pane->GetSafeHwnd() != NULL)
                pane->DestroyWindow();
        if (::IsWindow(GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_frame = NULL;
        AutoHideSheetPump();
    }

private:
    CRuzaDockingControlBar* Pin(DWORD edge, LPCTSTR title) {
        auto* pane = new CAutoHideSheetPane;
        m_panes.emplace_back(pane);
        const UINT style = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE;
        if (!pane->CreateWithRect(title, m_frame, CRect(0, 0, 200, 140), TRUE, 0x2400 + (UINT)m_panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, style) ||
            !pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE))
            return NULL;
        m_frame->GetDockManager()->AdjustDockingLayout(NULL);
        return pane->SetAutoHideMode(TRUE, edge, NULL, FALSE) != NULL ? pane : NULL;
    }

    // Panes made tabs of the first, tab active made active, then the tabbed
    // pane pinned.
    BOOL PinTabbed(DWORD edge, std::initializer_list<LPCTSTR> titles, int active) {
        CRuzaDockingControlBar* first = NULL;
        CRuzaDockingControlBar* tabbed = NULL;
        for (LPCTSTR title : titles) {
            auto* pane = new CAutoHideSheetPane;
            m_panes.emplace_back(pane);
            const UINT style = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE;
            if (!pane->CreateWithRect(title, m_frame, CRect(0, 0, 200, 140), TRUE, 0x2400 + (UINT)m_panes.size(),
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, style))
                return FALSE;
            pane->EnableDocking(CBRS_ALIGN_ANY);
            if (first == NULL) {
                first = pane;
                if (!pane->DockToFrameWindow(edge, NULL, 1, NULL, -1, FALSE))
                    return FALSE;
            } else if (pane->AttachToTabWnd(tabbed != NULL ? tabbed : first, RUZA_DM_MOUSE, TRUE,
                                            tabbed == NULL ? &tabbed : NULL) == NULL) {
                return FALSE;
            }
        }
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabbed);
        if (bar == NULL)
            return FALSE;
        bar->GetUnderlinedWindow()->SetActiveTab(active);
        m_frame->GetDockManager()->AdjustDockingLayout(NULL);
        bar->SetAutoHideMode(TRUE, edge, NULL, FALSE);
        return first->IsAutoHideMode();
    }

    CRuzaFrameWnd* m_frame = NULL;
    CRuzaDockingControlBar* m_out = NULL;
    CWnd m_view;
    std::vector<std::unique_ptr<CAutoHideSheetPane>> m_panes;
};

// The frame on the X display until it is closed; no pane is held out.
int AutohideShowOnDisplay() {
    if (!TavStartDisplay()) {
        std::fprintf(stderr, "autohidesheet: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    int code = 1;
    {
        CAutoHideSheet sheet;
        if (sheet.Build(40, 40, WS_OVERLAPPEDWINDOW | WS_VISIBLE)) {
            looksheets::RunUntilClosed(sheet.GetSafeHwnd());
            code = 0;
        }
        sheet.DestroyWindow();
    }
    TavStopDisplay();
    return code;
}

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    if (!TavRegisterControlClasses()) return 1;
    if (argc > 1 && std::strcmp(argv[1], "--show") == 0) return AutohideShowOnDisplay();
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    return looksheets::CaptureInAllLooks<CAutoHideSheet>(path, kAutohideSheetWidth, kAutohideSheetHeight, kAutohideTitleHeight);
}
