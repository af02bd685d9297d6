#include "ui/toolbars/RuzaBaseControlBar.h"

#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/panes/RuzaBaseTabWnd.h"

IMPLEMENT_DYNAMIC(CRuzaBaseControlBar, CRuzaWnd)

CObList CRuzaBaseControlBar::m_lstControlBars;

CRuzaBaseControlBar::CRuzaBaseControlBar()
    : m_dwStyle(0), m_dwControlBarStyle(0), m_dwEnabledAlignment(0), m_bIsDlgControl(FALSE) {
    m_lstControlBars.AddTail(this);
}

CRuzaBaseControlBar::~CRuzaBaseControlBar() {
    if (POSITION pos = m_lstControlBars.Find(this)) {
        m_lstControlBars.RemoveAt(pos);
    }
}

BOOL CRuzaBaseControlBar::IsTabbed() const {
    CWnd* parent = GetParent();
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd));
}

BOOL CRuzaBaseControlBar::CanFloat() const {
    if (IsTabbed()) {
        auto* tabs = static_cast<CRuzaBaseTabWnd*>(GetParent());
        return tabs->IsTabDetachable(tabs->GetTabFromHwnd(m_hWnd));
    }
    return (m_dwControlBarStyle & RUZA_CBRS_FLOAT) != 0;
}

CRuzaMiniFrameWnd* CRuzaBaseControlBar::GetParentMiniFrame(BOOL /*noAssert*/) const {
    for (CWnd* wnd = GetParent(); wnd != NULL; wnd = wnd->GetParent()) {
        if (wnd->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd))) {
            return static_cast<CRuzaMiniFrameWnd*>(wnd);
        }
    }
    return NULL;
}

BOOL CRuzaBaseControlBar::IsDocked() const {
    CRuzaMiniFrameWnd* miniFrame = GetParentMiniFrame();
    return miniFrame == NULL || miniFrame->GetControlBarCount() != 1;
}

HDWP CRuzaBaseControlBar::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags,
                                       HDWP hdwp) {
    HWND after = insertAfter != NULL ? insertAfter->GetSafeHwnd() : NULL;
    if (hdwp == NULL) {
        ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
        return NULL;
    }
    return ::DeferWindowPos(hdwp, m_hWnd, after, x, y, cx, cy, flags);
}
