// Fuzz target: bytes stored as a frame's saved docking layout and loaded
// into a frame with four panes (two in a group on the left, one floating,
// one auto-hidden at the top). A load either reads the whole record, and
// the layout is then applied and saved again, or fails and leaves every
// window of the frame as it was, no window added.
#include "afx/afx.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

constexpr TCHAR kFuzzLayoutProfile[] = L"Software\\Taviro\\Fuzz\\DockLayout\\";
constexpr TCHAR kFuzzLayoutKey[] = L"Software\\Taviro\\Fuzz\\DockLayout\\RuzaDockManager-1";
constexpr UINT kFuzzLayoutFirstId = 0x7B00;

std::set<HWND> FuzzLayoutWindows(CWnd* frame) {
    std::set<HWND> windows;
    for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT))
        windows.insert(child);
    for (POSITION pos = CRuzaMiniFrameWnd::GetFrameList().GetHeadPosition(); pos != NULL;)
        windows.insert(CRuzaMiniFrameWnd::GetFrameList().GetNext(pos));
    return windows;
}

void FuzzLayoutPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        if (!registry.CreateKey(kFuzzLayoutKey) ||
            !registry.WriteBinary(L"DockingCBAndSliders", const_cast<BYTE*>(data), (UINT)size))
            std::abort();
    }
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    if (!frame->Create(NULL, L"site", WS_POPUP, CRect(0, 0, 800, 600)) ||
        !frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY) ||
        !frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY))
        std::abort();
    CRuzaDockingControlBar* panes[4] = {};
    for (int i = 0; i < 4; ++i) {
        panes[i] = new CRuzaDockingControlBar;
        if (!panes[i]->CreateWithRect(L"pane", frame, CRect(0, 0, 160, 120), TRUE, kFuzzLayoutFirstId + i,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                                      RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_RESIZE |
                                          RUZA_BAR_CAN_CLOSE))
            std::abort();
        panes[i]->EnableDocking(CBRS_ALIGN_ANY);
        panes[i]->DockToFrameWindow(CBRS_ALIGN_LEFT, NULL, 1, NULL, -1, FALSE);
    }
    panes[1]->DockToWindow(panes[0], CBRS_ALIGN_BOTTOM);
    panes[2]->FloatControlBar(CRect(300, 300, 460, 420), 0, TRUE);
    panes[3]->SetAutoHideMode(TRUE, CBRS_ALIGN_TOP, NULL, FALSE);
    frame->GetDockManager()->AdjustDockingLayout(NULL);
    FuzzLayoutPump();

    const std::set<HWND> before = FuzzLayoutWindows(frame);
    if (frame->GetDockManager()->LoadState(kFuzzLayoutProfile, 1)) {
        frame->GetDockManager()->SetDockState();
        FuzzLayoutPump();
        frame->GetDockManager()->SaveState(kFuzzLayoutProfile, 1);
    } else if (FuzzLayoutWindows(frame) != before) {
        std::abort();  // a refused layout left or took a window
    }
    for (CRuzaDockingControlBar* pane : panes)
        if (::IsWindow(pane->GetSafeHwnd()))
            pane->DestroyWindow();
    frame->DestroyWindow();
    FuzzLayoutPump();
    for (CRuzaDockingControlBar* pane : panes)
        delete pane;
    return 0;
}
