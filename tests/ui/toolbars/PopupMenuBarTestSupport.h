// What the popup menu bar tests share: a popup window holding a bar, and a
// message window that receives the bar's WM_INITMENUPOPUP and commands.
#pragma once

#include "../controls/ControlsTestSupport.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <functional>
#include <vector>

namespace pmbtest {

// A bar whose items a test adds directly.
class CProbeMenuBar : public CRuzaPopupMenuBar {
public:
    CRuzaToolbarButton* AddItem(CRuzaToolbarButton* item) {
        if (InsertButtonObject(item, -1) < 0) {
            delete item;
            return NULL;
        }
        return item;
    }
    void SetHot(int index) { m_iHighlighted = index; }
};

// The popup's message window: keeps WM_INITMENUPOPUP, the commands and
// the status prompts it gets.
class CMessageWindow : public CWnd {
public:
    std::function<void(HMENU, LPARAM)> onInit;
    std::function<void(UINT, WPARAM)> onCommand;
    std::vector<std::pair<UINT, WPARAM>> commands;  // WM_COMMAND or WM_SYSCOMMAND, id
    std::vector<WPARAM> prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_INITMENUPOPUP && onInit) {
            auto handler = onInit;
            handler((HMENU)wParam, lParam);
            return 0;
        }
        if (message == WM_COMMAND || message == WM_SYSCOMMAND) {
            commands.emplace_back(message, wParam);
            if (onCommand) {
                auto handler = onCommand;
                handler(message, wParam);
            }
            return 0;
        }
        if (message == WM_SETMESSAGESTRING) {
            prompts.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A popup window at (150, 150), 300 x 300, routing to the message window,
// with a bar filling it.
class PopupMenuBarTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(notify.CreateEx(0, AfxRegisterWndClass(0), _T("notify"), WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr));
        // A frame window deletes itself when its window is destroyed.
        popup = new CRuzaPopupMenu;
        ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), _T("menu"), WS_POPUP | WS_VISIBLE,
                                    CRect(150, 150, 450, 450), NULL, 0));
        popupHwnd = popup->GetSafeHwnd();
        popup->m_pMessageWnd = &notify;
        // The bar style a popup gives its bar.
        ASSERT_TRUE(bar.Create(popup, WS_CHILD | WS_VISIBLE | 0x402808, 1));
        ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 300, 300, FALSE);
        bar.SetOwner(&notify);
    }
    void TearDown() override {
        notify.onInit = nullptr;
        notify.onCommand = nullptr;
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (::IsWindow(popupHwnd)) popup->DestroyWindow();
        notify.DestroyWindow();
        ControlsTest::TearDown();
    }
    CMessageWindow notify;
    CRuzaPopupMenu* popup = nullptr;
    HWND popupHwnd = NULL;  // the popup object goes with its window
    CProbeMenuBar bar;
};

}  // namespace pmbtest
