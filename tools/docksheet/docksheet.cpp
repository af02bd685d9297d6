// Shows a frame of the layer docking toolbars on its four edges, in each
// look that is built: two rows on the top dock bar (two bars sharing the
// first), one bar each at the bottom, left and right, the view between;
// saves the frames as one PNG for a person to look at.
// A second page shows pane captions (active, inactive, each button state,
// scroll buttons) and floating frames' borders and captions (a toolbar, a
// toolbar floated from the left edge with a customize button, a pane, the
// docking states 0 to 2) in each look.
// Usage: docksheet [out.png]   (default: docksheet.png in the build folder;
//                               writes the two pages below beside it as
//                               <out>-captions.png and <out>-smart.png)
//        docksheet --captions out.png
//        docksheet --smart out.png  (smart-docking markers highlighted and
//                               not, the central group with and without its
//                               centre, both previews, a dialog bar)
//        docksheet --show      (one frame on the X display named by DISPLAY,
//                               with a floating toolbar and a floating pane,
//                               until it is closed: for dragging by hand or
//                               by xdotool; "--show smart" drags with
//                               the smart-docking markers)
#include "res/samplebars/bars.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaDialogBar.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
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

constexpr int kDockSheetWidth = 760;
constexpr int kDockSheetHeight = 420;
constexpr int kDockTitleHeight = 20;
constexpr UINT kTop = 0xE81B, kLeft = 0xE81C, kRight = 0xE81D, kBottom = 0xE81E;

// The frame with its toolbars; the frame deletes itself with its window,
// the toolbars live as long as this object.
class CDockSheet {
public:
    BOOL Build(int x = 0, int y = 0) {
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Docking"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(x, y, x + kDockSheetWidth, y + kDockSheetHeight)) ||
            !m_frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        CRuzaToolBar* first = AddBar(kTop, NULL);
        CRect beside;
        first->GetWindowRect(beside);
        beside.OffsetRect(beside.Width() + 20, 0);
        AddBar(kTop, &beside);
        // A second row under the first.
        CRuzaDockBar* top = m_frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_TOP, TRUE);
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
    // For the display: one more toolbar and a pane, floating, the pane
    // rolling up away from the cursor.
    void AddFloating(int x, int y) {
        CRuzaToolBar* bar = AddBar(kTop, NULL);
        bar->FloatControlBar(CRect(x, y, x + 200, y + 40), RUZA_DM_PLAIN, TRUE);
        auto* pane = new CRuzaDockingControlBar;
        m_panes.emplace_back(pane);
        pane->CreateWithRect(_T("Floating pane"), m_frame, CRect(0, 0, 220, 140), TRUE, 0x2100,
                             WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE | 0x10);
        pane->EnableDocking(CBRS_ALIGN_ANY);
        pane->FloatControlBar(CRect(x, y + 120, x + 220, y + 260), RUZA_DM_PLAIN, TRUE);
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
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> m_panes;
};

// A pane whose content scrolls both ways: all four scroll buttons show.
class CSheetScrollPane : public CRuzaDockingControlBar {
public:
    BOOL CanScrollHorz(BOOL) const override { return TRUE; }
    BOOL CanScrollVert(BOOL) const override { return TRUE; }
};

constexpr int kCaptionSheetWidth = 760;
constexpr int kCaptionSheetHeight = 400;

// Pane captions in their states and floating frames around a frame at
// the screen's top left; captured from the composed screen.
class DockCaptionsSheet {
public:
    BOOL Build() {
        CRuzaDockingControlBar::m_bCaptionAreaOption = TRUE;  // the window-position button shows too
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Captions"), WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, kCaptionSheetWidth, kCaptionSheetHeight)) ||
            !m_frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        m_frame->GetDockManager()->EnableMaximizeFloatingBars(TRUE);
        // Panes: active with the close button hot, inactive with it pressed,
        // and one with its four scroll buttons.
        const struct {
            const wchar_t* title;
            BOOL active;
            int state;  // 0 plain, 1 hot, 2 pressed
        } panes[] = {{L"Active, close hot", TRUE, 1}, {L"Inactive, close pressed", FALSE, 2},
                     {L"Active", TRUE, 0}, {L"Inactive", FALSE, 0}};
        int x = 8;
        int y = 8;
        for (const auto& p : panes) {
            CRuzaDockingControlBar* pane = AddPane(new CRuzaDockingControlBar, p.title, CRect(x, y, x + 240, y + 60));
            pane->SetCaptionActive(p.active);
            if (CRuzaCaptionButton* close = pane->FindCaptionButton(CRuzaDockingControlBar::kHitClose)) {
                close->m_bHighlighted = p.state != 0;
                close->m_bPushed = p.state == 2;
            }
            pane->SendMessage(WM_NCPAINT);
            y += 66;  // the last pane whole under an Office look's frame caption too
        }
        CRuzaDockingControlBar* scroll = AddPane(new CSheetScrollPane, L"Scroll buttons", CRect(x, y, x + 240, y + 90));
        if (CRuzaDockingBarScrollButton* down = scroll->GetScrollButton(1)) down->m_bHighlighted = TRUE;
        scroll->SendMessage(WM_NCPAINT);

        // Floating frames: a toolbar, a pane, and the docking states.
        // A toolbar docked on one side, then floated.
        auto floated = [&](DWORD side, UINT id, LPCTSTR title, UINT dockId, const CRect& rect) {
            auto* bar = new CRuzaToolBar;
            m_bars.emplace_back(bar);
            bar->Create(m_frame, WS_CHILD | WS_VISIBLE | side, id);
            bar->LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED);
            bar->SetWindowText(title);
            bar->EnableDocking(CBRS_ALIGN_ANY);
            m_frame->DockControlBar(bar, dockId, NULL);
            bar->FloatControlBar(rect, RUZA_DM_PLAIN, TRUE);
            return bar;
        };
        CRuzaToolBar* toolbar = floated(CBRS_TOP, 0x2200, _T("Floating toolbar"), kTop, CRect(280, 20, 520, 60));
        // A bar floated from the left edge lies in one row; the customize
        // button it gets afloat puts the menu button into the caption.
        CRuzaToolBar* side = floated(CBRS_LEFT, 0x2201, _T("From the left"), kLeft, CRect(520, 240, 740, 280));
        side->EnableCustomizeButton(TRUE, 0xE902, _T("Customize..."), TRUE);
        m_frame->RecalcLayout();
        const wchar_t* titles[] = {L"Pane, state 0", L"Pane, state 1", L"Pane, state 2"};
        for (int state = 0; state < 3; ++state) {
            CRuzaDockingControlBar* pane =
                AddPane(new CRuzaDockingControlBar, titles[state], CRect(0, 0, 200, 70));
            pane->EnableDocking(CBRS_ALIGN_ANY);
            const int top = 110 + state * 95;
            pane->FloatControlBar(CRect(280, top, 480, top + 70), RUZA_DM_PLAIN, TRUE);
            if (CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame())) {
                mini->m_nMode = state;
                if (state == 0) mini->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose | CRuzaMiniFrameWnd::kButtonPin);
                mini->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            }
        }
        CRuzaDockingControlBar* maximized = AddPane(new CRuzaDockingControlBar, L"Restore button", CRect(0, 0, 200, 70));
        maximized->EnableDocking(CBRS_ALIGN_ANY);
        maximized->FloatControlBar(CRect(520, 110, 740, 180), RUZA_DM_PLAIN, TRUE);
        if (CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(maximized->GetParentMiniFrame())) {
            if (CRuzaCaptionButton* button = mini->FindButton(CRuzaMiniFrameWnd::kHitMaximize)) {
                button->m_nHit = CRuzaMiniFrameWnd::kHitRestore;  // drawn as restore, the frame kept small
            }
            // A maximized frame has no border: its client area takes the border's room.
            mini->SetWindowPos(NULL, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            mini->ArrangeCaptionButtons();
            mini->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        CRuzaDockingControlBar::m_bCaptionAreaOption = FALSE;
        return TRUE;
    }
    HWND GetSafeHwnd() const { return m_frame != NULL ? m_frame->GetSafeHwnd() : NULL; }
    void CaptureInto(CDC& sheet, int top) {
        looksheets::CopyComposedScreen(sheet, top, kCaptionSheetWidth, kCaptionSheetHeight);
    }
    void DestroyWindow() {
        for (auto& pane : m_panes)
            if (pane->GetSafeHwnd() != NULL) pane->DestroyWindow();
        for (auto& bar : m_bars)
            if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        if (::IsWindow(GetSafeHwnd())) m_frame->DestroyWindow();
        m_frame = NULL;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }

private:
    CRuzaDockingControlBar* AddPane(CRuzaDockingControlBar* pane, const wchar_t* title, const CRect& rect) {
        m_panes.emplace_back(pane);
        pane->CreateWithRect(title, m_frame, rect, TRUE, 0x2300 + (UINT)m_panes.size(),
                             WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE);
        return pane;
    }

    CRuzaFrameWnd* m_frame = NULL;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> m_panes;
    std::vector<std::unique_ptr<CRuzaToolBar>> m_bars;
};

// The smart-docking windows over a frame at the screen's top left: one
// manager with its left side marker and its group's centre highlighted
// and a plain preview, a second with a centreless group (right side
// highlighted) and a tabbed preview; a dialog bar docked at the right.
class CSmartSheet {
public:
    BOOL Build() {
        m_frame = new CRuzaFrameWnd;
        if (!m_frame->Create(looksheets::FrameClass(), _T("Smart docking"), WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, kCaptionSheetWidth, kCaptionSheetHeight)) ||
            !m_frame->EnableDocking(CBRS_ALIGN_ANY))
            return FALSE;
        auto* pane = new CRuzaDockingControlBar;
        m_panes.emplace_back(pane);
        pane->CreateWithRect(L"Pane under the group", m_frame, CRect(0, 0, 230, 200), TRUE, 0x2401,
                             WS_CHILD | WS_VISIBLE | CBRS_LEFT);
        pane->EnableDocking(CBRS_ALIGN_ANY);
        pane->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE);
        AddDialogBar();
        m_frame->GetDockManager()->AdjustDockingLayout(NULL);
        CRect client;
        m_frame->GetClientRect(client);
        CRect paneRect;
        pane->GetWindowRect(paneRect);
        for (CRuzaSmartDockingManager& manager : m_managers) {
            manager.Create(m_frame);
            manager.SetDockArea(client);
            manager.Start(m_frame);
            manager.ShowMarkers(TRUE);
            manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
        }
        // The first: side markers, the group with its centre over the pane.
        CRuzaSmartDockingManager& first = m_managers[0];
        first.PlaceCentralGroup(paneRect, 1, CBRS_ALIGN_ANY);
        first.TrackCursor(CentreOf(first, CRuzaSmartDockingMarker::sdLeft));
        first.ShowDockPreview(CRect(8, 8, 28, 28));  // (no highlight: not shown)
        first.TrackCursor(CentreOf(first, CRuzaSmartDockingMarker::sdCMiddle));
        first.ShowDockPreview(CRect(paneRect.left, paneRect.top + 110, paneRect.right, paneRect.bottom));
        first.GetMarker(CRuzaSmartDockingMarker::sdLeft)->SetHighlight(TRUE);
        // The second: no side markers, a centreless group, a tabbed preview.
        CRuzaSmartDockingManager& second = m_managers[1];
        for (int i = 0; i < 4; ++i) second.GetMarker(i)->Show(FALSE);
        second.PlaceCentralGroup(CRect(300, 150, 420, 270), 0, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM);
        second.TrackCursor(CentreOf(second, CRuzaSmartDockingMarker::sdCRight));
        // Clear of the first manager's bottom marker (one frame shows both).
        second.ShowTabPreview(CRect(300, 285, 460, 335), 10, 40, 16);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        return TRUE;
    }
    HWND GetSafeHwnd() const { return m_frame != NULL ? m_frame->GetSafeHwnd() : NULL; }
    void CaptureInto(CDC& sheet, int top) {
        looksheets::CopyComposedScreen(sheet, top, kCaptionSheetWidth, kCaptionSheetHeight);
    }
    void DestroyWindow() {
        for (CRuzaSmartDockingManager& manager : m_managers) manager.Destroy();
        for (auto& pane : m_panes)
            if (pane->GetSafeHwnd() != NULL) pane->DestroyWindow();
        if (::IsWindow(GetSafeHwnd())) m_frame->DestroyWindow();
        m_frame = NULL;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }

private:
    static CPoint CentreOf(CRuzaSmartDockingManager& manager, int index) {
        CRuzaSmartDockingMarker* marker = manager.GetMarker(index);
        if (index <= CRuzaSmartDockingMarker::sdBottom) {
            CRect rect;
            marker->GetMarkerWnd().GetWindowRect(rect);
            return rect.CenterPoint();
        }
        auto* central = static_cast<CRuzaSDCentralGroupMarker*>(marker);
        CRect group;
        manager.GetCentralGroup()->GetGroupRect(group);
        const CSize size = central->GetImages().GetImageSize();
        return group.TopLeft() + central->GetPosition() + CPoint(size.cx / 2, size.cy / 2);
    }
    // A dialog bar from a template of two buttons, smaller than its
    // template so that its scroll buttons show.
    void AddDialogBar() {
        std::vector<BYTE> t;
        auto word = [&t](WORD w) {
            t.push_back((BYTE)(w & 0xFF));
            t.push_back((BYTE)(w >> 8));
        };
        auto dword = [&word](DWORD d) {
            word((WORD)(d & 0xFFFF));
            word((WORD)(d >> 16));
        };
        auto text = [&word](const wchar_t* s) {
            for (; *s != 0; ++s) word((WORD)*s);
            word(0);
        };
        dword(WS_CHILD);
        dword(0);
        word(3);
        word(0);
        word(0);
        word(120);
        word(300);
        word(0);
        word(0);
        word(0);
        const struct {
            WORD cls;
            const wchar_t* label;
            short y;
        } items[] = {{0x82, L"A dialog bar", 6}, {0x80, L"First", 24}, {0x80, L"Last", 280}};
        WORD id = 1000;
        for (const auto& item : items) {
            while (t.size() % 4 != 0) t.push_back(0);
            dword(WS_CHILD | WS_VISIBLE);
            dword(0);
            word(8);
            word((WORD)item.y);
            word(90);
            word(14);
            word(id++);
            word(0xFFFF);
            word(item.cls);
            text(item.label);
            word(0);
        }
        auto* bar = new CRuzaDialogBar;
        m_panes.emplace_back(bar);
        if (!bar->CreateIndirect(L"Dialog bar", m_frame, TRUE, t.data(), t.size(), WS_CHILD | WS_VISIBLE | CBRS_RIGHT,
                                 0x2402))
            return;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        bar->DockToFrameWindow(CBRS_ALIGN_RIGHT, NULL, 1, NULL, -1, FALSE);
    }

    CRuzaFrameWnd* m_frame = NULL;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> m_panes;
    CRuzaSmartDockingManager m_managers[2];
};

// One frame on the X display until it is closed.
int DockShowOnDisplay(BOOL smart) {
    if (smart) CRuzaDockManager::SetDockingMode(128);
    if (!TavStartDisplay()) {
        std::fprintf(stderr, "docksheet: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    int code = 1;
    {
        CDockSheet sheet;
        if (sheet.Build(40, 40)) {
            sheet.AddFloating(500, 200);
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
    if (argc > 1 && std::strcmp(argv[1], "--show") == 0)
        return DockShowOnDisplay(argc > 2 && std::strcmp(argv[2], "smart") == 0);
    if (argc > 2 && std::strcmp(argv[1], "--captions") == 0) {
        const std::string out = argv[2];
        return looksheets::CaptureInAllLooks<DockCaptionsSheet>(std::wstring(out.begin(), out.end()), kCaptionSheetWidth, kCaptionSheetHeight, kDockTitleHeight);
    }
    if (argc > 2 && std::strcmp(argv[1], "--smart") == 0) {
        const std::string out = argv[2];
        return looksheets::CaptureInAllLooks<CSmartSheet>(std::wstring(out.begin(), out.end()), kCaptionSheetWidth, kCaptionSheetHeight, kDockTitleHeight);
    }
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    int result = looksheets::CaptureInAllLooks<CDockSheet>(path, kDockSheetWidth, kDockSheetHeight, kDockTitleHeight);
    // The captions and smart-docking pages beside it.
    result |= looksheets::CaptureInAllLooks<DockCaptionsSheet>(looksheets::BesidePath(path, L"captions"),
                                                           kCaptionSheetWidth, kCaptionSheetHeight, kDockTitleHeight);
    result |= looksheets::CaptureInAllLooks<CSmartSheet>(looksheets::BesidePath(path, L"smart"), kCaptionSheetWidth,
                                                         kCaptionSheetHeight, kDockTitleHeight);
    return result;
}
