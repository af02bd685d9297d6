// What the customize-mode tests share: OLE on the thread, two toolbars of
// text buttons, input queued ahead of a press (the drag loop and the
// customize menu run inside the press) and the reading of a bar's commands.
#pragma once

#include "ToolbarTestSupport.h"

#include "ole/ole.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <functional>
#include <vector>

namespace tbtest {

// Two bars of text buttons in the test's parent window, OLE initialised
// before the bars register their drop targets: `bar` at (10, 10) and
// `other` at (10, 60), each 300 x 40.
class TwoBarsTest : public ToolbarWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ToolbarWindowTest::SetUp();
        ASSERT_TRUE(other.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1235));
        other.SetOwner(&owner);
        ::MoveWindow(other.GetSafeHwnd(), 10, 60, 300, 40, TRUE);
        ctltest::Pump();
    }
    void TearDown() override {
        CRuzaToolBar::SetAltCustomization(FALSE);
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        ToolbarWindowTest::TearDown();
        OleUninitialize();
    }
    static void AddButtons(CProbeToolBar& target, std::initializer_list<UINT> ids) {
        for (UINT id : ids) {
            if (id == 0) {
                target.InsertSeparator(-1);
                continue;
            }
            CString text;
            text.Format(_T("C%u"), id % 100);
            target.AddButton(new CRuzaToolbarButton(id, -1, text, FALSE, TRUE));
        }
        target.AdjustLocations();
        ctltest::Pump();
    }
    // The commands of a bar in order; separators read 0.
    static std::vector<UINT> Ids(const CRuzaToolBar& target) {
        std::vector<UINT> ids;
        for (int i = 0; i < target.GetCount(); ++i) ids.push_back(target.GetItemID(i));
        return ids;
    }
    static CPoint Screen(const CWnd& wnd, CPoint client) { return ctltest::ToScreen(wnd, client); }
    static CPoint CentreOf(const CRuzaToolBar& target, int index) {
        return target.GetButton(index)->m_rect.CenterPoint();
    }
    // Queued input, taken by whatever loop runs when the thread pumps.
    static void QueueMove(CPoint screen) { TavMouseInput(MOUSEEVENTF_MOVE, screen.x, screen.y); }
    static void QueuePress(CPoint screen) {
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen.x, screen.y);
    }
    static void QueueRelease(CPoint screen) {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen.x, screen.y);
    }
    static void QueueKey(WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
    }
    // Presses at `from` on the source bar, moves out of the button and
    // along `path`, and releases at the last point; `during` queues more
    // (keys) before the release.
    void Drag(const CRuzaToolBar& source, CPoint from, std::vector<CPoint> path,
              const std::function<void()>& beforeRelease = nullptr) {
        const CPoint start = Screen(source, from);
        QueuePress(start);
        QueueMove(start + CSize(0, 30));  // out of the start rectangle: the drag starts
        for (size_t i = 0; i + 1 < path.size(); ++i) QueueMove(path[i]);
        if (!path.empty()) QueueMove(path.back());
        if (beforeRelease) beforeRelease();
        QueueRelease(path.empty() ? start : path.back());
        ctltest::Pump();
    }

    CProbeToolBar other;
};

// Customize mode on for the test's duration.
class CCustomizeModeScope {
public:
    CCustomizeModeScope() { CRuzaToolBar::SetCustomizeMode(TRUE); }
    ~CCustomizeModeScope() { CRuzaToolBar::SetCustomizeMode(FALSE); }
    CCustomizeModeScope(const CCustomizeModeScope&) = delete;
    CCustomizeModeScope& operator=(const CCustomizeModeScope&) = delete;
};

}  // namespace tbtest
