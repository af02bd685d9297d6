// A parent window for tab window tests: records the registered messages it
// gets, answers them as told and runs a hook on each (to destroy tabs, the
// tab window or windows from inside a notification).
#pragma once

#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaTabWnd.h"

#include "afx/afx.h"
#include "controls/controls.h"

#include <functional>
#include <memory>
#include <vector>

namespace tabtest {

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CTabTestParent : public CWnd {
public:
    BOOL Make(int width = 400, int height = 200) {
        // The tab area's buttons are platform buttons.
        if (!TavRegisterControlClasses()) return FALSE;
        return CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                        nullptr);
    }
    int Count(UINT message) const {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.message == message ? 1 : 0;
        return n;
    }
    const Notice* Last(UINT message) const {
        for (auto it = notices.rbegin(); it != notices.rend(); ++it)
            if (it->message == message) return &*it;
        return nullptr;
    }

    std::vector<Notice> notices;
    LRESULT vetoChanging = 0;
    LRESULT rejectRename = 0;
    std::function<void(UINT, WPARAM, LPARAM)> hook;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ON_CHANGING_ACTIVE_TAB || message == RUZA_ONCHANGE_ACTIVE_TAB || message == RUZA_NEW_TAB ||
            message == RUZA_ON_RENAME_TAB || message == RUZA_ON_MOVE_TAB || message == RUZA_ON_GET_TAB_TOOLTIP ||
            message == RUZA_ON_DRAGCOMPLETE || message == RUZA_GETDRAGBOUNDS || message == RUZA_ON_HSCROLL) {
            notices.push_back({message, wParam, lParam});
            if (hook) hook(message, wParam, lParam);
            if (message == RUZA_ON_CHANGING_ACTIVE_TAB) return vetoChanging;
            if (message == RUZA_ON_RENAME_TAB) return rejectRename;
            if (message == RUZA_GETDRAGBOUNDS) {
                *reinterpret_cast<CRect*>(lParam) = bounds;
                return bounds.IsRectEmpty() ? 0 : 1;
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

public:
    CRect bounds;
};

// Child windows that the tab window owns once added (auto-destroy): made on
// the heap and deleted when their window goes.
class CTabTestPage : public CWnd {
public:
    static CTabTestPage* Make(CWnd* parent, UINT id = 0) {
        auto* page = new CTabTestPage;
        page->CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent->GetSafeHwnd(),
                       (HMENU)(UINT_PTR)id);
        return page;
    }
    void PostNcDestroy() override { delete this; }
};

// A tab window with n pages labelled "T0".."Tn-1", page control ids 10+i.
inline void AddTestPages(CRuzaTabWnd& tabs, int n) {
    for (int i = 0; i < n; ++i) {
        CString label;
        label.Format(L"T%d", i);
        tabs.AddTab(CTabTestPage::Make(&tabs, 10 + i), label);
    }
}

inline CString TabLabelOf(const CRuzaBaseTabWnd& tabs, int tab) {
    CString label;
    tabs.GetTabLabel(tab, label);
    return label;
}

// The labels in index order, joined: "T0 T2 T1".
inline CString TabOrderOf(const CRuzaBaseTabWnd& tabs) {
    CString all;
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        if (i > 0) all += L" ";
        all += TabLabelOf(tabs, i);
    }
    return all;
}

}  // namespace tabtest
