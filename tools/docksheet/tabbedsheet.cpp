// Shows tabbed panes and a floating group in each look that is built: a
// tabbed pane docked left with three tabs at the bottom (the second one
// active), one docked right with two tabs at the top, a tab hidden, and a
// floating group of two panes side by side; saves the frames as one PNG
// for a person to look at.
// Usage: tabbedsheet [out.png]   (default: tabbedsheet.png in the build folder)
//        tabbedsheet --show         (on the X display, until the frame closes)
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "display/xdisplay.h"
#include "user/input.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTabbedSheetWidth = 640;
constexpr int kTabbedSheetHeight = 360;
constexpr int kTabbedSheetTitleHeight = 20;

// A pane that shows its name on the window colour inside a border.
class CTabbedSheetPane : public CRuzaDockingControlBar {
protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(client, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
        CString name;
        GetWindowText(name);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(name, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTabbedSheetPane, CRuzaDockingControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CTabbedSheet {
public:
    BOOL Build() {
        TavResetInput();
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Tabbed panes"), WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, kTabbedSheetWidth, kTabbedSheetHeight)))
            return FALSE;
        m_frame->EnableDocking(CBRS_ALIGN_ANY);
        m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_APPWORKSPACE + 1)), _T("view"),
                        WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, AFX_IDW_PANE_FIRST);

        // Left: three tabs at the bottom, the second one active.
        CRuzaBaseTabbedBar* left = MakeTabbed(CBRS_ALIGN_LEFT, {_T("Files"), _T("Classes"), _T("Resources")});
        // Right: tabs at the top, one of three hidden.
        const BOOL onTop = CRuzaTabbedControlBar::TabbedBarTabsOnTop;
        CRuzaTabbedControlBar::TabbedBarTabsOnTop = TRUE;
        CRuzaBaseTabbedBar* right = MakeTabbed(CBRS_ALIGN_RIGHT, {_T("Output"), _T("Hidden"), _T("Find")});
        CRuzaTabbedControlBar::TabbedBarTabsOnTop = onTop;
        if (left == NULL || right == NULL)
            return FALSE;
        left->GetUnderlinedWindow()->SetActiveTab(1);
        right->GetUnderlinedWindow()->ShowTab(1, FALSE, TRUE, FALSE);

        // A floating group of two panes side by side, over the view.
        CTabbedSheetPane* a = AddPane(_T("Group A"), CBRS_FLOAT_MULTI);
        CTabbedSheetPane* b = AddPane(_T("Group B"), CBRS_FLOAT_MULTI);
        if (a == NULL || b == NULL)
            return FALSE;
        a->FloatControlBar(CRect(230, 150, 480, 320), RUZA_DM_RECT, TRUE);
        auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(a->GetParentMiniFrame(TRUE)));
        if (group == NULL)
            return FALSE;
        CRect rect;
        a->GetWindowRect(rect);
        TavMouseInput(MOUSEEVENTF_MOVE, rect.right - 3, rect.CenterPoint().y);
        Pump();
        if (group->InsertDraggedBar(b))
            return FALSE;
        group->SetWindowPos(&CWnd::wndTop, 230, 150, 250, 170, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_frame->RecalcLayout();
        m_frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        group->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) {
        Pump();
        looksheets::CopyComposedScreen(sheet, top, kTabbedSheetWidth, kTabbedSheetHeight);
    }
    HWND GetSafeHwnd() const { return m_frame != NULL ? m_frame->GetSafeHwnd() : NULL; }
    void DestroyWindow() {
        TavResetInput();
        if (::IsWindow(GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_frame = NULL;
        Pump();
    }

private:
    static void Pump() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
    CTabbedSheetPane* AddPane(LPCTSTR name, DWORD extraStyle = 0) {
        auto* pane = new CTabbedSheetPane;
        m_panes.emplace_back(pane);
        if (!pane->CreateWithRect(name, m_frame, CRect(0, 0, 200, 200), TRUE, 100 + (UINT)m_panes.size(),
                                  WS_CHILD | WS_VISIBLE | CBRS_LEFT | extraStyle))
            return NULL;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        return pane;
    }
    CRuzaBaseTabbedBar* MakeTabbed(DWORD alignment, std::initializer_list<LPCTSTR> names) {
        CTabbedSheetPane* first = NULL;
        CRuzaDockingControlBar* tabbed = NULL;
        for (LPCTSTR name : names) {
            CTabbedSheetPane* pane = AddPane(name);
            if (pane == NULL)
                return NULL;
            if (first == NULL) {
                first = pane;
                if (!first->DockToFrameWindow(alignment, NULL, 1, NULL, -1, FALSE))
                    return NULL;
                continue;
            }
            if (pane->AttachToTabWnd(tabbed != NULL ? tabbed : first, RUZA_DM_MOUSE, TRUE, &tabbed) == NULL)
                return NULL;
        }
        return DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabbed);
    }

    CRuzaFrameWnd* m_frame = NULL;
    CWnd m_view;
    std::vector<std::unique_ptr<CTabbedSheetPane>> m_panes;
};

int ShowTabbedSheetOnDisplay() {
    if (!TavStartDisplay()) {
        std::fprintf(stderr, "tabbedsheet: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    int code = 1;
    {
        CTabbedSheet sheet;
        if (sheet.Build()) {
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
    // A program has its application: a floating group of several panes
    // shows its name.
    CWinApp app(_T("Taviro for PDF Repair"));
    if (argc > 1 && std::strcmp(argv[1], "--show") == 0) return ShowTabbedSheetOnDisplay();
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    return looksheets::CaptureInAllLooks<CTabbedSheet>(path, kTabbedSheetWidth, kTabbedSheetHeight,
                                                       kTabbedSheetTitleHeight);
}
