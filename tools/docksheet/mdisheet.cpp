// Shows the MDI client area of the layer's MDI frame in each look: an MDI
// frame with MDI tabs (three documents) beside a docked pane, and one with
// two tabbed groups while a tab is dragged into a new-group zone (the drop
// marker showing); saves them as one PNG for a person to look at.
// Usage: mdisheet [out.png]   (default: mdisheet.png in the build folder)
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "user/display.h"
#include "user/input.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMdiSheetWidth = 900;
constexpr int kMdiSheetHeight = 320;
constexpr int kMdiTitleHeight = 20;

// A plain white view that goes with its window.
class CMDISheetView : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

class CMDISheet {
public:
    BOOL Build() {
        m_tabs = new CRuzaMDIFrameWnd;  // deletes itself with its window
        if (!m_tabs->Create(NULL, _T("MDI tabs"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 440, 320)) ||
            !m_tabs->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        CRuzaMDITabOptions options;
        options.m_bActiveTabCloseButton = TRUE;
        m_tabs->EnableMDITabs(TRUE, options);
        m_pane = std::make_unique<CRuzaDockingControlBar>();
        if (!m_pane->CreateWithRect(_T("Properties"), m_tabs, CRect(0, 0, 130, 200), TRUE, 0x2100,
                                    WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0x20, RUZA_BAR_CAN_FLOAT | 0x10))
            return FALSE;
        m_pane->EnableDocking(CBRS_ALIGN_ANY);
        if (!m_pane->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE)) return FALSE;
        for (LPCTSTR title : {_T("Report.pdf"), _T("Scan 2.pdf"), _T("Invoice.pdf")}) Open(m_tabs, title);
        m_tabs->MDIMaximize(m_tabs->MDIGetActive());
        m_tabs->RecalcLayout();

        m_groups = new CRuzaMDIFrameWnd;
        if (!m_groups->Create(NULL, _T("Tabbed groups: Four.pdf dragged to a new group"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(450, 0, 900, 320)))
            return FALSE;
        m_groups->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        for (LPCTSTR title : {_T("One.pdf"), _T("Two.pdf"), _T("Three.pdf"), _T("Four.pdf")}) Open(m_groups, title);
        CRuzaMainClientAreaWnd& client = m_groups->m_wndClientArea;
        auto* first = static_cast<CRuzaTabWnd*>(client.GetTabGroups().GetHead());
        CRect screen;
        first->GetWindowRect(screen);
        CRuzaTabWnd* second =
            client.CreateNewTabGroup(first, CRect(screen.right - 180, screen.top, screen.right, screen.bottom), TRUE);
        if (second == NULL || !client.MoveWindowToTabGroup(first, second, 0)) return FALSE;
        m_groups->RecalcLayout();
        Pump();
        // A tab of the first group dragged into the second group's new-group zone.
        first->GetWindowRect(screen);
        CRect tab;
        first->GetTabRect(first->GetActiveTab(), tab);
        first->ClientToScreen(tab);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, tab.CenterPoint().x, tab.CenterPoint().y);
        Pump();
        CRect target;
        second->GetWindowRect(target);
        for (int step = 1; step <= 4; ++step) {
            const CPoint from = tab.CenterPoint(), to(target.right - 10, target.CenterPoint().y);
            TavMouseInput(MOUSEEVENTF_MOVE, from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            Pump();
        }
        return TRUE;
    }
    void CaptureInto(CDC& sheet, int top) {
        looksheets::CopyComposedScreen(sheet, top, kMdiSheetWidth, kMdiSheetHeight);
        // The marker is drawn on the screen itself, not in a window: the
        // sheet draws it where it shows, as the client area draws it.
        const CRect marker = m_groups->m_wndClientArea.GetDragMarker();
        if (!marker.IsRectEmpty()) {
            CRect shown = marker;
            shown.OffsetRect(0, top);
            sheet.DrawDragRect(shown, CSize(4, 4), NULL, CSize(4, 4));
        }
    }
    void DestroyWindow() {
        if (m_groups != NULL && ::IsWindow(m_groups->GetSafeHwnd())) {
            ::SendMessage(::GetCapture(), WM_CANCELMODE, 0, 0);
            TavResetInput();
            m_groups->DestroyWindow();
        }
        if (m_tabs != NULL && ::IsWindow(m_tabs->GetSafeHwnd())) m_tabs->DestroyWindow();
        m_groups = m_tabs = NULL;
        m_pane.reset();
    }
    ~CMDISheet() { DestroyWindow(); }

private:
    static void Pump() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }
    static void Open(CRuzaMDIFrameWnd* frame, LPCTSTR title, DWORD extra = 0) {
        auto* child = new CRuzaMDIChildWnd;
        if (!child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | extra, CRect(0, 0, 200, 150),
                           frame))
            return;
        auto* view = new CMDISheetView;
        view->CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), title, WS_CHILD | WS_VISIBLE,
                       CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST);
        child->RecalcLayout();
    }

    CRuzaMDIFrameWnd* m_tabs = NULL;
    CRuzaMDIFrameWnd* m_groups = NULL;
    std::unique_ptr<CRuzaDockingControlBar> m_pane;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;
    return looksheets::CaptureInAllLooks<CMDISheet>(path, kMdiSheetWidth, kMdiSheetHeight, kMdiTitleHeight);
}
