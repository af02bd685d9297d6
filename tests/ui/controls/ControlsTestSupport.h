// What the control tests share: a visible parent window that records the
// notifications its children send, mouse and key input at client points of
// a control, a message pump that offers each message to PreTranslateMessage
// as the application's loop does, and the test clock.
#pragma once

#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ctltest {

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A parent that keeps every WM_COMMAND, WM_NOTIFY, scroll message and
// registered message it gets, and may act on each (for instance destroy the
// sender) through onNotice.
class CRecordingParent : public CWnd {
public:
    std::vector<Notice> notices;
    std::function<void(const Notice&)> onNotice;

    std::vector<Notice> Of(UINT message) const {
        std::vector<Notice> found;
        for (const Notice& n : notices)
            if (n.message == message) found.push_back(n);
        return found;
    }
    // The WM_COMMAND codes (high word) a control sent.
    std::vector<UINT> Commands(HWND from) const {
        std::vector<UINT> codes;
        for (const Notice& n : notices)
            if (n.message == WM_COMMAND && (HWND)n.lParam == from) codes.push_back(HIWORD(n.wParam));
        return codes;
    }
    // The scroll codes (low word) a bar sent.
    std::vector<UINT> ScrollCodes() const {
        std::vector<UINT> codes;
        for (const Notice& n : notices)
            if (n.message == WM_HSCROLL || n.message == WM_VSCROLL) codes.push_back(LOWORD(n.wParam));
        return codes;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const BOOL recorded = message == WM_COMMAND || message == WM_NOTIFY || message == WM_HSCROLL ||
                              message == WM_VSCROLL || message >= 0xC000;
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (recorded) {
            const Notice n{message, wParam, lParam};
            notices.push_back(n);
            if (onNotice) {
                // The handler may destroy this parent's children.
                std::function<void(const Notice&)> handler = onNotice;
                handler(n);
            }
        }
        return result;
    }
};

// Runs every waiting message the way the application's loop does.
inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

inline CPoint ToScreen(const CWnd& wnd, CPoint client) {
    ::ClientToScreen(wnd.GetSafeHwnd(), &client);
    return client;
}

inline void MouseMove(const CWnd& wnd, CPoint client) {
    const CPoint p = ToScreen(wnd, client);
    TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
    Pump();
}
// A press long after the last one: never part of a double click.
inline void MouseDown(const CWnd& wnd, CPoint client) {
    TavAdvanceClock(1000);
    const CPoint p = ToScreen(wnd, client);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    Pump();
}
inline void MouseUp(const CWnd& wnd, CPoint client) {
    const CPoint p = ToScreen(wnd, client);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
    Pump();
}
inline void Click(const CWnd& wnd, CPoint client) {
    MouseDown(wnd, client);
    MouseUp(wnd, client);
}
inline void Key(WORD vk) {
    TavKeyInput(vk, TRUE);
    Pump();
    TavKeyInput(vk, FALSE);
    Pump();
}
// Moves the test clock in steps, running the timers that come due.
inline void Advance(DWORD ms, DWORD step = 10) {
    for (DWORD done = 0; done < ms; done += step) {
        TavAdvanceClock(step);
        Pump();
    }
}

// Control classes registered, the test clock, input reset, and a visible
// parent window at (100, 100), 400 x 300.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        TavSetManualClock(TRUE, 1000000);
        TavResetInput();
        // The cursor starts away from every window of the test.
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), _T("parent"), WS_POPUP | WS_VISIBLE, 100,
                                    100, 400, 300, nullptr, nullptr));
        Pump();
    }
    void TearDown() override {
        parent.onNotice = nullptr;
        if (parent.GetSafeHwnd() != NULL) parent.DestroyWindow();
        Pump();
        TavResetInput();
        TavSetManualClock(FALSE);
        CRuzaVisualManager::SetDefaultManager(NULL);
    }

    CRecordingParent parent;
};

}  // namespace ctltest
