// What the ribbon element tests share: a category with image strips, a
// frame of the layer holding a ribbon bar window (the popups' owner and
// the command target), an element that tells when it goes, and a frame
// that may refuse popups.
#pragma once

#include "../controls/ControlsTestSupport.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <deque>
#include <functional>
#include <vector>

namespace ribbontest {

// Steps a test runs one at a time while a menu loop waits (the loop's
// owner hears WM_ENTERIDLE with MSGF_MENU); with none left the loop's menu
// is closed, so a failing test never hangs. TRUE when the message was one
// of those and was answered.
inline BOOL RunMenuIdleStep(CWnd& owner, std::deque<std::function<void()>>& steps, UINT message, WPARAM wParam) {
    if (message != WM_ENTERIDLE || wParam != MSGF_MENU) return FALSE;
    if (steps.empty()) {
        TavKeyInput(VK_ESCAPE, TRUE);
        TavKeyInput(VK_ESCAPE, FALSE);
        return TRUE;
    }
    auto step = steps.front();
    steps.pop_front();
    step();
    owner.PostMessage(WM_NULL);
    return TRUE;
}

// A strip of `count` images of `size`, each filled with its own colour.
inline void FillStrip(CRuzaToolBarImages& images, CSize size, int count) {
    images.Clear();
    images.SetImageSize(size);
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx * count, size.cy);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int i = 0; i < count; ++i) {
        HBRUSH brush = ::CreateSolidBrush(RGB(40 + 20 * i, 90, 200 - 10 * i));
        RECT rect = {i * size.cx, 0, (i + 1) * size.cx, size.cy};
        ::FillRect(dc, &rect, brush);
        ::DeleteObject(brush);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    images.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
}

// A category with four small 16 x 16 and two large 32 x 32 images.
inline void FillCategory(CRuzaRibbonCategory& category) {
    FillStrip(category.GetSmallImages(), CSize(16, 16), 4);
    FillStrip(category.GetLargeImages(), CSize(32, 32), 2);
}

// An active "Home" category with image strips and a panel of the name
// holding the elements.
inline CRuzaRibbonPanel* AddHomePanel(CRuzaRibbonBar& bar, LPCTSTR panelName,
                                      std::initializer_list<CRuzaBaseRibbonElement*> elements) {
    auto* category = new CRuzaRibbonCategory(&bar, L"Home");
    FillCategory(*category);
    auto* panel = new CRuzaRibbonPanel(panelName);
    for (CRuzaBaseRibbonElement* element : elements) panel->Add(element);
    category->AddPanel(panel);
    bar.AddCategory(category);
    bar.SetActiveCategory(category);
    return panel;
}

// The application button and an active "Home" category whose "Clipboard"
// panel holds Paste and then `extra`; answers a new "File" category, filled
// with images, for the test's own panel.
inline CRuzaRibbonCategory* AddHomeAndFile(CRuzaRibbonBar& bar, CRuzaRibbonMainButton*& main,
                                           std::vector<CRuzaRibbonButton*> extra = {}) {
    main = new CRuzaRibbonMainButton;
    FillStrip(main->GetImage(), CSize(32, 32), 1);
    bar.SetApplicationButton(main, CSize(0, 0));
    auto* home = new CRuzaRibbonCategory(&bar, L"Home");
    FillCategory(*home);
    auto* clipboard = new CRuzaRibbonPanel(L"Clipboard");
    clipboard->Add(new CRuzaRibbonButton(5001, L"Paste", 0));
    for (CRuzaRibbonButton* button : extra) clipboard->Add(button);
    home->AddPanel(clipboard);
    bar.AddCategory(home);
    bar.SetActiveCategory(home);
    auto* file = new CRuzaRibbonCategory(&bar, L"File");
    FillCategory(*file);
    return file;
}

// A button that sets a flag when it is deleted.
class CDeletionButton : public CRuzaRibbonButton {
public:
    CDeletionButton(UINT id, LPCTSTR text, BOOL* deleted) : CRuzaRibbonButton(id, text), m_deleted(deleted) {}
    ~CDeletionButton() override { *m_deleted = TRUE; }

private:
    BOOL* m_deleted;
};

// A frame of the layer that keeps the commands it gets and may refuse popups.
class CRibbonFrame : public CRuzaFrameWnd {
public:
    BOOL refuse = FALSE;
    std::vector<UINT> commands;
    BOOL OnShowPopupMenu(CRuzaPopupMenu* menu) override {
        if (refuse) return FALSE;
        return CRuzaFrameWnd::OnShowPopupMenu(menu);
    }
    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Commands only: the notifications of edit windows, which carry
        // their element's id, are not.
        if (message == WM_COMMAND && HIWORD(wParam) == 0) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame of the given class with a ribbon bar of the given class across
// its top, popups without animation; Relayout lays it out again.
template <class Bar, class Frame = CRibbonFrame>
class RibbonFrameTest : public ctltest::ControlsTest {
protected:
    void OpenFrame(const CRect& rect) {
        m_animation = CRuzaPopupMenu::m_AnimationType;
        CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, rect));
        frame.m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(bar.Create(&frame));
        frame.AddControlBar(&bar);
    }
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        ctltest::Pump();
        CRuzaPopupMenu::m_AnimationType = m_animation;
        CRuzaPopupMenu::m_pActivePopupMenu = NULL;
        ControlsTest::TearDown();
    }
    void Relayout() {
        bar.SetRecalcPending(TRUE);
        frame.RecalcLayout();
        ctltest::Pump();
        bar.UpdateWindow();
    }

    Frame frame;
    Bar bar;
    CRuzaPopupMenu::ANIMATION_TYPE m_animation = CRuzaPopupMenu::NO_ANIMATION;
};

// A frame at (100, 100), 500 x 400, with a ribbon bar window across its
// top (0, 0, 500, 120) and a category that has image strips.
class RibbonPopupTest : public RibbonFrameTest<CRuzaRibbonBar> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_animation = CRuzaPopupMenu::m_AnimationType;
        CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 600, 500)));
        frame.m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 120),
                               &frame, 1));
        category = new CRuzaRibbonCategory;  // the bar owns it
        FillCategory(*category);
        bar.AddCategory(category);
        frame.SetFocus();
        ctltest::Pump();
    }
    // A button of the bar at the rectangle, laid out large or not.
    void Place(CRuzaRibbonButton& button, const CRect& rect) {
        button.SetParentCategory(category);
        button.SetParentRibbonBar(&bar);
        button.SetRect(rect);
    }
    // Runs what was posted (the commands of closed popups).
    static void Drain() { ctltest::Pump(); }

    CRuzaRibbonCategory* category = NULL;
};

}  // namespace ribbontest
