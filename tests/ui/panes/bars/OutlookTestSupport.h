// Shared pieces of the outlook tests: a parent that records the tab
// notifications, panes filled with buttons of a known image size.
#pragma once

#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaOutlookBarPane.h"

#include "afx/afx.h"
#include "controls/controls.h"

#include <functional>
#include <vector>

namespace outlooktest {

// A frame parent (the outlook bar looks for its dock site) that records
// the tab notifications and commands it gets.
class COutlookTestFrame : public CFrameWnd {
public:
    BOOL Make(int width = 300, int height = 420) {
        if (!TavRegisterControlClasses()) return FALSE;
        return CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 40, 30, width, height, nullptr,
                        nullptr);
    }
    int Count(UINT message) const {
        int n = 0;
        for (const MSG& m : notices)
            n += m.message == message ? 1 : 0;
        return n;
    }
    std::vector<MSG> notices;
    LRESULT veto = 0;

protected:
    void PostNcDestroy() override {}  // a member of the fixture
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ON_CHANGING_ACTIVE_TAB || message == RUZA_ONCHANGE_ACTIVE_TAB) {
            MSG m = {};
            m.message = message;
            m.wParam = wParam;
            m.lParam = lParam;
            notices.push_back(m);
            return message == RUZA_ON_CHANGING_ACTIVE_TAB ? veto : 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A solid bitmap of the size (the caller deletes it).
inline HBITMAP MakeOutlookTestBitmap(CSize size, COLORREF color) {
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), size.cx, size.cy);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    dc.FillSolidRect(0, 0, size.cx, size.cy, color);
    ::SelectObject(dc.GetSafeHdc(), old);
    return bitmap;
}

// Fills a pane (own image list, so nothing shared changes) with count
// labelled buttons of a 32 x 32 image, commands 100 + i, labels "Item i".
inline void FillOutlookTestPane(CRuzaOutlookBarPane& pane, int count) {
    pane.SetOwnImageList(TRUE);
    pane.EnableTextLabels(TRUE);
    if (count == 0) return;
    HBITMAP bitmap = MakeOutlookTestBitmap(CSize(32, 32), RGB(0, 120, 0));
    const int image = pane.AddImageToList(bitmap);
    ::DeleteObject(bitmap);
    for (int i = 0; i < count; ++i) {
        CString label;
        label.Format(L"Item %d", i);
        pane.AddButtonWithImage(image, label, 100 + i);
    }
}

inline void PumpOutlookTest() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

}  // namespace outlooktest
