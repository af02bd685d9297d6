// What the toolbar tests share: a toolbar that shows its inner state, a
// button that counts its cancelled clicks, a recording parent window with
// the test clock, and input at the bar's client points.
#pragma once

#include "../controls/ControlsTestSupport.h"
#include "res/samplebars/bars.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <functional>
#include <vector>

namespace tbtest {

// A button that counts what the bar tells it.
class CCountingButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CCountingButton)
public:
    CCountingButton() = default;
    explicit CCountingButton(UINT id) : CRuzaToolbarButton(id, -1, _T("B"), FALSE, TRUE) {}
    void OnCancelClick() override { ++cancelled; }
    int cancelled = 0;
};

// A toolbar whose inner state a test reads and sets.
class CProbeToolBar : public CRuzaToolBar {
public:
    std::vector<int> hotChanges;
    std::function<void(int)> onHotChange;

    void OnChangeHot(int index) override {
        hotChanges.push_back(index);
        CRuzaToolBar::OnChangeHot(index);
    }
    CRuzaToolbarButton* AddButton(CRuzaToolbarButton* button) {
        if (InsertButtonObject(button, -1) < 0) {
            delete button;
            return NULL;
        }
        return button;
    }
    void SetHot(int index) { m_iHighlighted = index; }
    void SetPressed(int index) { m_iButtonCapture = index; }
    void SetSelected(int index) { m_iSelected = index; }
    void SetMenuNavigation(int index) { m_iHot = index; }
    int MenuNavigation() const { return m_iHot; }
    void SetAccTimerIndex(int index) { m_iAccHotItem = index; }
    int AccTimerIndex() const { return m_iAccHotItem; }
    void SetDragButton(CRuzaToolbarButton* button) { m_pDragButton = button; }
    CRuzaToolbarButton* DragButton() const { return m_pDragButton; }
    CRect StretchRect() const { return m_rectTrack; }
    void SetDropMarker(int index, const CRect& rect) {
        m_iDragIndex = index;
        m_rectDrag = rect;
    }
    void MakeSelectedToolbar() { m_pSelToolbar = this; }
    void SetFloatingCache(BOOL floating) { m_bFloating = floating; }
    void SetMenuModeFlag(BOOL menuMode) { m_bMenuMode = menuMode; }
    void SetOwnImageOffset(int offset) { m_iImagesOffset = offset; }
    BOOL LabelsTaller() const { return m_bLabelsTaller; }
    void ResetOriginalResource() { m_uiOriginalResID = 0; }
    // A bar with no image strip of its own and no shared images: drawn
    // without images.
    void SetLockedFlag(BOOL locked) { m_bLocked = locked; }
};

// An owner that also keeps the status prompts it is sent.
class CPromptOwner : public ctltest::CRecordingParent {
public:
    std::vector<WPARAM> prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETMESSAGESTRING)
            prompts.push_back(wParam);
        return CRecordingParent::WindowProc(message, wParam, lParam);
    }
};

// Saves the class-wide toolbar state a test may change and puts it back.
class CToolbarStateGuard {
public:
    CToolbarStateGuard()
        : m_button(CRuzaToolBar::GetBaseButtonSize()),
          m_image(CRuzaToolBar::GetBaseImageSize()),
          m_dpi(GetGlobalData().dpiScale),
          m_scaling(GetGlobalData().imageScaling) {}
    ~CToolbarStateGuard() {
        GetGlobalData().dpiScale = m_dpi;
        GetGlobalData().imageScaling = m_scaling;
        CRuzaToolBar::SetLargeIcons(FALSE);
        CRuzaToolBar::SetCustomizeMode(FALSE);
        CRuzaToolBar::SetSizes(m_button, m_image);
    }
    CToolbarStateGuard(const CToolbarStateGuard&) = delete;
    CToolbarStateGuard& operator=(const CToolbarStateGuard&) = delete;

private:
    CSize m_button;
    CSize m_image;
    double m_dpi;
    BOOL m_scaling;
};

// A recording parent at (100, 100), 400 x 300, the test clock, and a
// toolbar docked nowhere in it (a child at (10, 10), 300 x 40).
class ToolbarWindowTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr));
        ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1234));
        bar.SetOwner(&owner);
        ::MoveWindow(bar.GetSafeHwnd(), 10, 10, 300, 40, TRUE);
    }
    void TearDown() override {
        owner.onNotice = nullptr;
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        owner.DestroyWindow();
        ControlsTest::TearDown();
    }
    // Plain buttons with texts and no images, laid out.
    void AddTextButtons(std::initializer_list<UINT> ids) {
        for (UINT id : ids) {
            if (id == 0) {
                bar.InsertSeparator(-1);
                continue;
            }
            CString text;
            text.Format(_T("C%u"), id % 100);
            bar.AddButton(new CRuzaToolbarButton(id, -1, text, FALSE, TRUE));
        }
        bar.AdjustLocations();
        ctltest::Pump();
    }
    CPoint Centre(int index) const { return bar.GetButton(index)->m_rect.CenterPoint(); }
    std::vector<WPARAM> Commands() const {
        std::vector<WPARAM> ids;
        for (const ctltest::Notice& n : owner.notices)
            if (n.message == WM_COMMAND) ids.push_back(n.wParam);
        return ids;
    }

    CToolbarStateGuard state;
    CPromptOwner owner;  // receives the bar's commands and prompts
    CProbeToolBar bar;
};

}  // namespace tbtest
