// Shows a frame of the layer docking toolbars on its four edges, in each
// look that is built: two rows on the top dock bar (two bars sharing the
// first), one bar each at the bottom, left and right, the view between;
// saves the frames as one PNG for a person to look at.
// Usage: docksheet [out.png]   (default: docksheet.png in the build folder)
//        docksheet --show      (one frame on the X display named by DISPLAY,
//                               until it is closed: for dragging by hand or
//                               by xdotool)
#include "../../tests/ui/toolbars/data/bars.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"
#include "display/xdisplay.h"
#include "user/display.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSheetWidth = 760;
constexpr int kSheetHeight = 420;
constexpr int kTitleHeight = 20;
constexpr UINT kTop = 0xE81B, kLeft = 0xE81C, kRight = 0xE81D, kBottom = 0xE81E;

const char* const kLooks[] = {"CRuzaVisualManager", "CRuzaVisualManagerXP", "CRuzaVisualManager2003"};

// The frame with its toolbars; the frame deletes itself with its window,
// the toolbars live as long as this object.
class CDockSheet {
public:
    BOOL Build(int x = 0, int y = 0) {
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(NULL, _T("Docking"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(x, y, x + kSheetWidth, y + kSheetHeight)) ||
            !m_frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        CRuzaToolBar* first = AddBar(kTop, NULL);
        CRect beside;
        first->GetWindowRect(beside);
        beside.OffsetRect(beside.Width() + 20, 0);
        AddBar(kTop, &beside);
        // A second row under the first.
        CRuzaDockBar* top = m_frame->m_dockManager.FindControlBarByID(CBRS_ALIGN_TOP, TRUE);
        top->InsertRow(NULL, 26);
        CRect below;
        top->GetWindowRect(below);
        below.top = below.bottom - 20;
        below.bottom = below.top + 1;
        below.right = below.left + 1;
        AddBar(kTop, &below);
        AddBar(kBottom, NULL);
        AddBar(kLeft, NULL);
        AddBar(kRight, NULL);
        // The view takes what the bars leave.
        m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), _T("view"),
                        WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, AFX_IDW_PANE_FIRST);
        m_frame->RecalcLayout();
        m_frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        return TRUE;
    }
    HWND GetSafeHwnd() const { return m_frame != NULL ? m_frame->GetSafeHwnd() : NULL; }
    void DestroyWindow() {
        if (::IsWindow(GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_frame = NULL;
    }

private:
    CRuzaToolBar* AddBar(UINT dockBarId, const CRect* at) {
        auto* bar = new CRuzaToolBar;
        m_bars.emplace_back(bar);
        const DWORD side = dockBarId == kLeft ? CBRS_LEFT : dockBarId == kRight ? CBRS_RIGHT
                                                          : dockBarId == kBottom ? CBRS_BOTTOM : CBRS_TOP;
        bar->Create(m_frame, WS_CHILD | WS_VISIBLE | side, 0x2000 + (UINT)m_bars.size());
        bar->LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED);
        CString name;
        name.Format(_T("Toolbar %d"), (int)m_bars.size());
        bar->SetWindowText(name);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(bar, dockBarId, at);
        return bar;
    }

    CRuzaFrameWnd* m_frame = NULL;
    CWnd m_view;
    std::vector<std::unique_ptr<CRuzaToolBar>> m_bars;
};

// One frame on the X display until it is closed.
int ShowOnDisplay() {
    if (!TavStartDisplay()) {
        std::fprintf(stderr, "docksheet: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    int code = 1;
    {
        CDockSheet sheet;
        if (sheet.Build(40, 40)) {
            const HWND frame = sheet.GetSafeHwnd();
            MSG msg;
            while (::IsWindow(frame) && ::GetMessage(&msg, NULL, 0, 0) > 0) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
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
    if (argc > 1 && std::strcmp(argv[1], "--show") == 0) return ShowOnDisplay();
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    return looksheets::CaptureInEachLook<CDockSheet>(path, kLooks, kSheetWidth, kSheetHeight, kTitleHeight);
}
