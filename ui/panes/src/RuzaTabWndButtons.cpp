// The tab window's buttons (scroll, first, last, close, the "Active Files"
// menu), the tabs menu, tooltips, per-tab close buttons, Ctrl+PgUp/PgDn,
// the shared horizontal scroll bar, the resize edge, MDI tab drags and
// presses outside the tabs.
#include "ui/panes/RuzaTabWnd.h"

#include "afx/menu.h"
#include "res/ruza_tabs.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaGlobalUIntMap.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/panes/RuzaTabbedToolbar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <vector>

const UINT RUZA_ON_HSCROLL = ::RegisterWindowMessageW(L"RUZA_ON_HSCROLL");
const UINT RUZA_GETDRAGBOUNDS = ::RegisterWindowMessageW(L"RUZA_GETDRAGBOUNDS");
const UINT RUZA_ON_DRAGCOMPLETE = ::RegisterWindowMessageW(L"RUZA_ON_DRAGCOMPLETE");
const UINT RUZA_ON_TABGROUPMOUSEMOVE = ::RegisterWindowMessageW(L"RUZA_ON_TABGROUPMOUSEMOVE");
const UINT RUZA_ON_CANCELTABMOVE = ::RegisterWindowMessageW(L"RUZA_ON_CANCELTABMOVE");
const UINT RUZA_ON_MOVETABCOMPLETE = ::RegisterWindowMessageW(L"RUZA_ON_MOVETABCOMPLETE");

BEGIN_MESSAGE_MAP(CRuzaTabWnd, CRuzaBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaTabWnd::OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaTabWnd::OnUpdateToolTips)
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

namespace {
// Pixels one click of a scroll button moves the pixel-scrolled styles.
constexpr int kTabWndScrollStep = 20;
// Command ids of the tabs menu: -100 - index.
constexpr int kTabWndMenuBase = -100;
// Our own re-entrancy flag of the shared scroll bar, process-wide.
BOOL g_bTabWndInSharedScroll = FALSE;
constexpr int kTabGlyphClose = 5;
constexpr int kTabGlyphMenuArrow = 13;
constexpr int kTabGlyphFirst = 18;
constexpr int kTabGlyphLast = 19;
constexpr int kTabGlyphRight = 20;
constexpr int kTabGlyphLeft = 21;
constexpr int kTabGlyphRightDisabled = 22;
constexpr int kTabGlyphLeftDisabled = 23;
constexpr int kTabGlyphMenuMore = 33;

// Every single "&" doubled; an existing "&&" stays as it is.
CString TabMenuLabel(const CString& label) {
    CString text = label;
    const CString placeholder(L"\x01\x01");
    text.Replace(L"&&", placeholder);
    text.Replace(L"&", L"&&");
    text.Replace(placeholder, L"&&");
    return text;
}
}  // namespace

// ---- glyphs and button states

int CRuzaTabWnd::GetTabButtonGlyphState(CRuzaTabButton* button) const {
    if (button == &m_btnScrollFirst || button == &m_btnScrollLast)
        return CRuzaMenuGlyphImages::stateBlack;
    const int state =
        m_bFlat || IsScrolledByTabs() ? CRuzaMenuGlyphImages::stateBlack : CRuzaMenuGlyphImages::stateDarkGrey;
    return CRuzaVisualManager::GetInstance()->GetTabButtonGlyphState(this, state);
}

void CRuzaTabWnd::SetButtonImages() {
    if (GetSafeHwnd() == NULL || !m_bScroll)
        return;
    const BOOL rtl = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const BOOL repeat = m_nStyle != STYLE_3D_NOTEBOOK && !m_bActiveFilesMenu;
    m_btnScrollLeft.SetAutoRepeatDelay(repeat ? 50 : 0);
    m_btnScrollRight.SetAutoRepeatDelay(repeat ? 50 : 0);
    const int state = IsScrolledByTabs() ? CRuzaMenuGlyphImages::stateBlack : CRuzaMenuGlyphImages::stateDarkGrey;
    m_btnScrollLeft.SetStdImage(rtl ? kTabGlyphRight : kTabGlyphLeft, state,
                                rtl ? kTabGlyphRightDisabled : kTabGlyphLeftDisabled);
    if (m_bActiveFilesMenu)
        m_btnScrollRight.SetStdImage(kTabGlyphMenuArrow, state, kTabGlyphMenuArrow);
    else
        m_btnScrollRight.SetStdImage(rtl ? kTabGlyphLeft : kTabGlyphRight, state,
                                     rtl ? kTabGlyphLeftDisabled : kTabGlyphRightDisabled);
    m_btnClose.SetStdImage(kTabGlyphClose, state);
    if (m_bFlat) {
        m_btnScrollFirst.SetStdImage(rtl ? kTabGlyphLast : kTabGlyphFirst, CRuzaMenuGlyphImages::stateBlack);
        m_btnScrollLast.SetStdImage(rtl ? kTabGlyphFirst : kTabGlyphLast, CRuzaMenuGlyphImages::stateBlack);
    }
}

void CRuzaTabWnd::OnRTLChanged(BOOL isRTL) {
    CRuzaBaseTabWnd::OnRTLChanged(isRTL);
    SetButtonImages();
}

void CRuzaTabWnd::UpdateScrollButtonsState() {
    if (GetSafeHwnd() == NULL || !m_bScroll || m_bFlat)
        return;
    BOOL left = FALSE, right = FALSE;
    if (m_nStyle == STYLE_3D_SCROLLED || m_nStyle == STYLE_POINTER) {
        left = m_nTabsHorzOffset > 0;
        right = m_bActiveFilesMenu || m_nTabsHorzOffset < m_nTabsHorzOffsetMax;
    } else if (m_iTabsNum > 0) {
        left = m_nFirstVisibleTab > 0;
        right = m_bActiveFilesMenu || (TabAt(m_iTabsNum - 1)->m_rect.right > m_rectTabsArea.right &&
                                       m_nFirstVisibleTab < m_iTabsNum - 1);
    }
    if (m_bActiveFilesMenu) {
        const int state = IsScrolledByTabs() ? CRuzaMenuGlyphImages::stateBlack : CRuzaMenuGlyphImages::stateDarkGrey;
        m_btnScrollRight.SetStdImage(m_bTabsHiddenByMenu ? kTabGlyphMenuMore : kTabGlyphMenuArrow, state,
                                     kTabGlyphMenuArrow);
    }
    for (CRuzaTabButton* button : {&m_btnScrollLeft, &m_btnScrollRight}) {
        if (button->GetSafeHwnd() == NULL)
            continue;
        const BOOL enable = button == &m_btnScrollLeft ? left : right;
        button->EnableWindow(enable);
        if (!enable)
            button->SendMessage(WM_CANCELMODE);  // stops a running auto-repeat
    }
}

// ---- button commands

void CRuzaTabWnd::ScrollLeft() {
    if (!IsScrolledByTabs()) {
        m_nTabsHorzOffset -= kTabWndScrollStep;
    } else if (m_nFirstVisibleTab > 0 && m_nFirstVisibleTab <= m_iTabsNum) {
        m_nTabsHorzOffset -= TabAt(m_nFirstVisibleTab - 1)->m_rect.Width() - (GetTabsHeight() - TAB_IMAGE_MARGIN - 2);
        --m_nFirstVisibleTab;
    }
}

void CRuzaTabWnd::ScrollRight() {
    if (!IsScrolledByTabs()) {
        m_nTabsHorzOffset += kTabWndScrollStep;
    } else if (m_nFirstVisibleTab < m_iTabsNum - 1) {
        // Never past the last tab (the counter would read beyond the list).
        m_nTabsHorzOffset += TabAt(m_nFirstVisibleTab)->m_rect.Width() - (GetTabsHeight() - TAB_IMAGE_MARGIN - 1);
        ++m_nFirstVisibleTab;
    }
}

BOOL CRuzaTabWnd::ClampScrollAndRelayout(int oldOffset) {
    if (!IsScrolledByTabs())
        m_nTabsHorzOffset = std::min(std::max(0, m_nTabsHorzOffset), m_nTabsHorzOffsetMax);
    else
        m_nTabsHorzOffset = std::max(0, m_nTabsHorzOffset);
    if (m_nTabsHorzOffset != oldOffset) {
        AdjustTabs();
        UpdateScrollButtonsState();
        Invalidate();
        UpdateWindow();
    }
    return TRUE;
}

BOOL CRuzaTabWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND from = (HWND)lParam;
    if (from == NULL || !m_lstButtons.Find(from))
        return CRuzaBaseTabWnd::OnCommand(wParam, lParam);
    const int oldOffset = m_nTabsHorzOffset;
    if (from == m_btnScrollLeft.GetSafeHwnd()) {
        ScrollLeft();
    } else if (from == m_btnScrollRight.GetSafeHwnd()) {
        if (!m_bActiveFilesMenu) {
            ScrollRight();
        } else {
            m_btnScrollRight.SetHighlighted(TRUE);
            m_btnScrollRight.SetPushed(TRUE);
            m_btnScrollRight.RedrawWindow();
            CRect rect;
            m_btnScrollRight.GetWindowRect(&rect);
            const BOOL rtl = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
            m_btnScrollRight.SendMessage(WM_CANCELMODE);
            m_btnScrollRight.SetHighlighted(TRUE);
            m_btnScrollRight.SetPushed(TRUE);
            m_btnScrollRight.RedrawWindow();
            const CRuzaWindowGuard guard(this);
            ShowTabsMenu(rtl ? rect.right : rect.left, rect.bottom + 2);
            if (!guard.IsAlive())
                return TRUE;
            m_btnScrollRight.SetHighlighted(FALSE);
            m_btnScrollRight.SetPushed(FALSE);
            m_btnScrollRight.RedrawWindow();
            return TRUE;
        }
    } else if (from == m_btnScrollFirst.GetSafeHwnd()) {
        m_nTabsHorzOffset = 0;
    } else if (from == m_btnScrollLast.GetSafeHwnd()) {
        m_nTabsHorzOffset = m_nTabsHorzOffsetMax;
    } else if (from == m_btnClose.GetSafeHwnd()) {
        if (CWnd* active = GetActiveWnd())
            CloseTabWnd(active);
        return TRUE;
    }
    return ClampScrollAndRelayout(oldOffset);
}

// ---- the tabs menu

void CRuzaTabWnd::ShowTabsMenu(int x, int y) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRuzaTabInfo* info = TabAt(i);
        if (!info->m_bVisible || info->m_bIsNewTab)
            continue;
        const UINT command = (UINT)(kTabWndMenuBase - i);
        const CString text = TabMenuLabel(info->m_strText);
        int before = -1;
        for (int item = 0; item < (int)menu.GetMenuItemCount(); ++item) {
            CString existing;
            menu.GetMenuString(item, existing, MF_BYPOSITION);
            if (existing.CompareNoCase(text) > 0) {
                before = item;
                break;
            }
        }
        if (before >= 0)
            menu.InsertMenu(before, MF_BYPOSITION | MF_STRING, command, text);
        else
            menu.AppendMenu(MF_STRING, command, text);
        if (CRuzaWindowGuard::HasLiveWindow(info->m_pWnd)) {
            HICON icon = (HICON)info->m_pWnd->SendMessage(WM_GETICON, ICON_SMALL);
            if (icon == NULL)
                icon = (HICON)::GetClassLongPtr(info->m_pWnd->GetSafeHwnd(), GCLP_HICONSM);
            if (icon != NULL)
                SetInGlobalUIntMap(command, icon);
        }
    }
    const CRuzaWindowGuard guard(this);
    const int chosen = (int)menu.TrackPopupMenuEx(TPM_RETURNCMD | TPM_NONOTIFY, x, y, this, NULL);
    ClearGlobalUIntMap();
    menu.DestroyMenu();
    if (!guard.IsAlive() || chosen == 0)
        return;
    const int index = kTabWndMenuBase - chosen;
    if (index >= 0 && index < m_iTabsNum) {
        m_bSetActiveTabByMouse = TRUE;
        SetActiveTab(index);
        if (guard.IsAlive())
            m_bSetActiveTabByMouse = FALSE;
    }
}

void CRuzaTabWnd::EnableActiveFilesMenu(BOOL on) {
    m_bActiveFilesMenu = on;
    if (m_btnScrollRight.GetSafeHwnd() != NULL) {
        CString text;
        text.LoadString(on ? IDS_RUZA_ACTIVE_FILES : IDS_RUZA_SCROLL_RIGHT);
        m_btnScrollRight.SetTooltip(text);
    }
    SetButtonImages();
    RecalcLayout();
    m_nTabsHorzOffset = 0;
    m_nFirstVisibleTab = 0;
    if (m_iActiveTab >= 0)
        EnsureTabVisible(m_iActiveTab);
}

// ---- tooltips and per-tab close buttons

BOOL CRuzaTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const BOOL handled = CRuzaBaseTabWnd::OnNotify(wParam, lParam, pResult);
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_SHOW) {
        if (AfxHwndOf(m_pToolTip) != NULL)
            m_pToolTip->SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (AfxHwndOf(m_pToolTipClose) != NULL && hdr->hwndFrom == AfxHwndOf(m_pToolTipClose))
            m_pToolTipClose->SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (hdr->code == HDN_ITEMCHANGEDW) {
        SyncScrollBar();
    }
    return handled;
}

LRESULT CRuzaTabWnd::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if ((wParam & RUZA_TOOLTIP_TYPE_TAB) == 0)
        return 0;
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_TAB);
    if (AfxHwndOf(m_pToolTip) != NULL) {
        CRuzaTooltipFactory::DeleteToolTip(m_pToolTipClose);
        CRuzaTooltipFactory::CreateToolTip(m_pToolTipClose, this, RUZA_TOOLTIP_TYPE_TAB);
        for (int i = 0; i < m_iTabsNum; ++i) {
            CRuzaTabInfo* info = TabAt(i);
            info->m_rectToolSet.SetRectEmpty();  // the new tools start empty
            info->m_rectCloseToolSet.SetRectEmpty();
            m_pToolTip->AddTool(this, m_bCustomToolTips ? LPSTR_TEXTCALLBACK : (LPCTSTR)info->m_strText,
                                CRect(0, 0, 0, 0), info->m_iTabID);
            if (AfxHwndOf(m_pToolTipClose) != NULL)
                m_pToolTipClose->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), info->m_iTabID);
        }
        RecalcLayout();
    }
    return 0;
}

void CRuzaTabWnd::UpdateTabToolRects(CRuzaTabInfo* tab, BOOL show) {
    if (AfxHwndOf(m_pToolTip) != NULL) {
        CRect rect;
        if (show) {
            rect = tab->m_rect;
            if (!tab->m_rectClose.IsRectEmpty())
                rect.right = tab->m_rectClose.left - 1;
            if (IsScrolledByTabs() && m_nTabCloseMode >= TAB_CLOSE_HOT)
                rect.left += GetTabsHeight();
        }
        if (rect != tab->m_rectToolSet) {
            m_pToolTip->SetToolRect(this, tab->m_iTabID, rect);
            tab->m_rectToolSet = rect;
        }
    }
    if (AfxHwndOf(m_pToolTipClose) != NULL && tab->m_rectClose != tab->m_rectCloseToolSet) {
        m_pToolTipClose->SetToolRect(this, tab->m_iTabID, tab->m_rectClose);
        tab->m_rectCloseToolSet = tab->m_rectClose;
    }
}

void CRuzaTabWnd::CalcTabCloseButtonRect(CRuzaTabInfo* tab, int index) {
    CRect rect = tab->m_rect;
    if (!rect.IsRectEmpty()) {
        if (rect.Width() * 2 < rect.Height() * 3) {
            rect.SetRectEmpty();
        } else {
            CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
            if (m_bFlat && m_location == LOCATION_BOTTOM)
                rect.top -= 1;
            rect.left = rect.right - rect.Height();
            const int size = CRuzaMenuGlyphImages::GetSize().cy + 6;
            int room = tab->m_rect.Height() - 2;
            if (look->HasTabOwnColor(this, index)) {
                const int strip = std::max(3, (int)rect.Height() / 6);
                if (m_location == LOCATION_BOTTOM)
                    rect.bottom -= strip;
                else
                    rect.top += strip;
                room = size;
            }
            rect.DeflateRect(0, 1);
            rect.bottom = rect.top + size;
            rect.OffsetRect(-look->GetTabHorzOffset(this), std::max(0, (room - size + 2) / 2));
            if (m_bFlat || m_bTrapezoid)
                rect.OffsetRect(-GetTabsHeight() / 2, 0);
            const int left = (rect.left + rect.right) / 2 - size / 2;
            rect.left = left;
            rect.right = left + size;
        }
    }
    if (rect.right > m_rectTabsArea.right || (m_bNewTab && index == m_iTabsNum - 1))
        rect.SetRectEmpty();
    tab->m_rectClose = rect;
    UpdateTabToolRects(tab, !tab->m_rectToolSet.IsRectEmpty());
}

void CRuzaTabWnd::OnChangeHighlightedTab(int previous) {
    const int mode = CloseModeForLayout();
    if (mode == TAB_CLOSE_NONE)
        return;
    if (CRuzaTabInfo* info = TabAt(previous)) {
        info->m_bCloseHighlighted = FALSE;
        info->m_bClosePressed = FALSE;
        if (mode <= TAB_CLOSE_HOT_WIDE && previous != m_iActiveTab) {
            info->m_rectClose.SetRectEmpty();
            RedrawWindow(info->m_rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    if ((mode == TAB_CLOSE_HOT || mode == TAB_CLOSE_HOT_WIDE) && !(m_bNewTab && m_iHighlighted == m_iTabsNum - 1)) {
        if (CRuzaTabInfo* hot = TabAt(m_iHighlighted)) {
            CalcTabCloseButtonRect(hot, m_iHighlighted);
            RedrawWindow(hot->m_rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
}

// ---- keyboard and tooltip relay

BOOL CRuzaTabWnd::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
        case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_SYSKEYDOWN:
            if (AfxHwndOf(m_pToolTipClose) != NULL)
                m_pToolTipClose->RelayEvent(pMsg);
            if (AfxHwndOf(m_pToolTip) != NULL)
                m_pToolTip->RelayEvent(pMsg);
            break;
        default: break;
    }
    if (pMsg->message == WM_KEYDOWN && m_iActiveTab >= 0 && (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        const int step = pMsg->wParam == VK_PRIOR ? -1 : 1;
        int next = -1;
        for (int k = 1; k < m_iTabsNum; ++k) {
            const int candidate = ((m_iActiveTab + step * k) % m_iTabsNum + m_iTabsNum) % m_iTabsNum;
            if (IsTabVisible(candidate) && !IsNewTabPlaceholder(candidate)) {
                next = candidate;
                break;
            }
        }
        if (next >= 0) {
            const CRuzaWindowGuard guard(this);
            m_bSetActiveTabByMouse = TRUE;
            SetActiveTab(next);
            if (!guard.IsAlive())
                return TRUE;
            m_bSetActiveTabByMouse = FALSE;
            if (CWnd* active = GetActiveWnd(); CRuzaWindowGuard::HasLiveWindow(active))
                active->SetFocus();
        }
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN) {
        if (AfxHwndOf(m_pToolTipClose) != NULL)
            m_pToolTipClose->RelayEvent(pMsg);
        if (AfxHwndOf(m_pToolTip) != NULL)
            m_pToolTip->RelayEvent(pMsg);
    }
    if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_btnClose.GetSafeHwnd() && pMsg->hwnd != NULL)
        return TRUE;
    return CRuzaBaseTabWnd::PreTranslateMessage(pMsg);
}

// ---- the shared horizontal scroll bar

BOOL CRuzaTabWnd::SyncScrollBar(SCROLLINFO* info) {
    if (m_nStyle != STYLE_FLAT_SHARED_HORZ_SCROLL || m_wndScrollWnd.GetSafeHwnd() == NULL)
        return FALSE;
    SCROLLINFO read{};
    read.cbSize = sizeof(read);
    CWnd* active = GetActiveWnd();
    if (info == NULL) {
        if (CRuzaWindowGuard::HasLiveWindow(active)) {
            read.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
            if (!active->GetScrollInfo(SB_HORZ, &read, read.fMask) ||
                read.nMax <= read.nMin + (int)read.nPage) {
                m_wndScrollWnd.EnableScrollBar(ESB_DISABLE_BOTH);
                return TRUE;
            }
        } else {
            read.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        }
        info = &read;
    }
    m_wndScrollWnd.SetScrollInfo(info, TRUE);
    m_wndScrollWnd.EnableScrollBar(ESB_ENABLE_BOTH);
    HideActiveWndScrollBar();
    return TRUE;
}

void CRuzaTabWnd::HideActiveWndScrollBar() {
    if (m_nStyle != STYLE_FLAT_SHARED_HORZ_SCROLL)
        return;
    CWnd* active = GetActiveWnd();
    if (!CRuzaWindowGuard::HasLiveWindow(active))
        return;
    active->ShowScrollBar(SB_HORZ, FALSE);
    active->ModifyStyle(WS_HSCROLL, 0, SWP_DRAWFRAME);
}

void CRuzaTabWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (!m_bFlat || pScrollBar == NULL || pScrollBar->GetSafeHwnd() != m_wndScrollWnd.GetSafeHwnd()) {
        CRuzaBaseTabWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    CWnd* active = GetActiveWnd();
    if (!CRuzaWindowGuard::HasLiveWindow(active) || g_bTabWndInSharedScroll)
        return;
    const CRuzaWindowGuard guard(this);
    g_bTabWndInSharedScroll = TRUE;
    const CRuzaTabInfo* info = TabAt(m_iActiveTab);
    if (info != NULL && info->m_bIsListView && (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK)) {
        const int dx = (int)nPos - active->GetScrollPos(SB_HORZ);
        active->SendMessage(LVM_SCROLL, (WPARAM)dx, 0);
    }
    if (CRuzaWindowGuard::HasLiveWindow(active))
        active->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    g_bTabWndInSharedScroll = FALSE;
    if (!guard.IsAlive())
        return;
    if (CRuzaWindowGuard::HasLiveWindow(active))
        m_wndScrollWnd.SetScrollPos(active->GetScrollPos(SB_HORZ));
    HideActiveWndScrollBar();
    if (CWnd* parent = GetParent())
        CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), RUZA_ON_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
}

void CRuzaTabWnd::RepositionScrollBar() {
    if (m_nStyle != STYLE_FLAT_SHARED_HORZ_SCROLL || m_wndScrollWnd.GetSafeHwnd() == NULL) {
        // No bar, no splitter box (also after a switch away from style 2).
        m_rectTabSplitter.SetRectEmpty();
        return;
    }
    CRect bar = m_rectTabsArea;
    if (GetTabsHeight() == 0) {
        bar.bottom -= 2;
        m_rectTabSplitter.SetRectEmpty();
    } else if (m_nHorzScrollWidth < 2 * ::GetSystemMetrics(SM_CXHSCROLL)) {
        bar.SetRectEmpty();
        m_rectTabSplitter.SetRectEmpty();
    } else {
        bar.left = m_nScrollBarRight - m_nHorzScrollWidth;
        bar.right = m_nScrollBarRight;
        bar.top += 1;
        bar.bottom -= 2;
        m_rectTabSplitter = CRect(bar.left - 5, bar.top + 1, bar.left, bar.bottom);
        m_rectTabsArea.right = m_rectTabSplitter.left;
    }
    m_wndScrollWnd.SetWindowPos(NULL, bar.left, bar.top, bar.Width(), bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- resize edge

void CRuzaTabWnd::DrawResizeLine(const CRect& rectNew, const CRect& rectOld) {
    CWindowDC dc(CWnd::GetDesktopWindow());
    const int half = m_nResizeMode == 1 ? m_rectResizeDrag.Width() / 2 + 1 : m_rectResizeDrag.Height() / 2 + 1;
    const CSize size(half, half);
    dc.DrawDragRect(rectNew, size, rectOld, size);
}

void CRuzaTabWnd::StopResize(BOOL cancel) {
    if (!m_bResize)
        return;
    DrawResizeLine(CRect(0, 0, 0, 0), m_rectResizeDrag);
    m_bResize = FALSE;
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    if (!cancel) {
        CRect proposed;
        GetWindowRect(&proposed);
        if (m_nResizeMode == 1)
            proposed.right = m_rectResizeDrag.right;
        else
            proposed.bottom = m_rectResizeDrag.bottom;
        if (CWnd* parent = GetParent())
            CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), RUZA_ON_DRAGCOMPLETE, (WPARAM)this, (LPARAM)&proposed);
    }
    m_rectResizeDrag.SetRectEmpty();
    m_rectResizeBounds.SetRectEmpty();
}

BOOL CRuzaTabWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (m_bFlat && m_rectTabSplitter.PtInRect(pt)) {
        ::SetCursor(m_hcurStretch);
        return TRUE;
    }
    if (m_rectResize.PtInRect(pt)) {
        ::SetCursor(m_nResizeMode == 1 ? m_hcurStretch : m_hcurStretchVert);
        return TRUE;
    }
    return CRuzaBaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---- MDI tabs

void CRuzaTabWnd::ActivateMDITab(int tab) {
    if (tab == -1)
        tab = m_iActiveTab;
    CWnd* wnd = GetTabWnd(tab);
    if (!CRuzaWindowGuard::HasLiveWindow(wnd))
        return;
    const CRuzaWindowGuard guard(this);
    if (tab == m_iActiveTab || SetActiveTab(tab)) {
        if (!guard.IsAlive() || GetParent() == NULL)
            return;
        if (!CRuzaWindowGuard::Send(this, GetParent()->GetSafeHwnd(), WM_MDIACTIVATE, (WPARAM)wnd->GetSafeHwnd(), 0))
            return;
        if (CRuzaWindowGuard::HasLiveWindow(wnd))
            wnd->SetFocus();
    }
}

void CRuzaTabWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    CRuzaBaseTabWnd::OnWindowPosChanging(lpwndpos);
    if (IsMDITab())
        lpwndpos->hwndInsertAfter = HWND_BOTTOM;
}

void CRuzaTabWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CRuzaBaseTabWnd::OnWindowPosChanged(lpwndpos);
    if (IsMDITab())
        lpwndpos->hwndInsertAfter = HWND_BOTTOM;
}

// ---- mouse

void CRuzaTabWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bFlat && m_rectTabSplitter.PtInRect(point)) {
        m_bTrackSplitter = TRUE;
        SetCapture();
        return;
    }
    if (m_rectResize.PtInRect(point) && GetParent() != NULL) {
        CRect bounds;
        LRESULT answer = 0;
        if (!CRuzaWindowGuard::Send(this, GetParent()->GetSafeHwnd(), RUZA_GETDRAGBOUNDS, (WPARAM)this,
                                    (LPARAM)&bounds, &answer))
            return;
        m_rectResizeBounds = bounds;
        if (answer != 0 && !bounds.IsRectEmpty()) {
            m_bResize = TRUE;
            SetCapture();
            m_rectResizeDrag = m_rectResize;
            ClientToScreen(&m_rectResizeDrag);
            DrawResizeLine(m_rectResizeDrag, CRect(0, 0, 0, 0));
            return;
        }
    }
    const CRuzaWindowGuard guard(this);
    if (IsMDITab() && GetTabFromPoint(point) == m_iActiveTab && m_iActiveTab >= 0) {
        ActivateMDITab(m_iActiveTab);
        if (!guard.IsAlive())
            return;
    }
    CRuzaBaseTabWnd::OnLButtonDown(nFlags, point);
    if (!guard.IsAlive() || m_bReadyToDetach)
        return;
    if (CWnd* target = FindTargetWnd(point)) {
        CPoint pt = point;
        MapWindowPoints(target, &pt, 1);
        target->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(pt.x, pt.y));
    }
}

void CRuzaTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        const HWND button = m_lstButtons.GetNext(pos);
        CRect rect;
        ::GetWindowRect(button, &rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point))
            return;
    }
    if (CWnd* target = FindTargetWnd(point)) {
        CPoint pt = point;
        MapWindowPoints(target, &pt, 1);
        target->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(pt.x, pt.y));
        return;
    }
    CRuzaBaseTabWnd::OnLButtonDblClk(nFlags, point);
}

void CRuzaTabWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bTrackSplitter || m_bResize) {
        StopResize(FALSE);
        m_bTrackSplitter = FALSE;
        m_bResize = FALSE;
        if (::GetCapture() == GetSafeHwnd())
            ::ReleaseCapture();
        return;
    }
    const CRuzaWindowGuard guard(this);
    if (IsMDITab() && ::GetCapture() == GetSafeHwnd() && m_bReadyToDetach) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (std::abs(cursor.x - m_ptHot.x) > ::GetSystemMetrics(SM_CXDRAG) ||
            std::abs(cursor.y - m_ptHot.y) > ::GetSystemMetrics(SM_CXDRAG)) {
            ::ReleaseCapture();
            if (!IsPtInTabArea(point) && GetParent() != NULL &&
                !CRuzaWindowGuard::Send(this, GetParent()->GetSafeHwnd(), RUZA_ON_MOVETABCOMPLETE, (WPARAM)this,
                                        MAKELPARAM(point.x, point.y)))
                return;
        } else {
            ActivateMDITab(-1);
            if (!guard.IsAlive())
                return;
        }
    }
    CRuzaBaseTabWnd::OnLButtonUp(nFlags, point);
}

void CRuzaTabWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bTrackSplitter) {
        const int oldLeft = m_rectTabSplitter.left;
        m_nHorzScrollWidth = std::min(m_nScrollBarRight - m_rectTabsArea.left - 5, m_nScrollBarRight - point.x);
        m_nHorzScrollWidth = std::max(m_nHorzScrollWidth, 2 * ::GetSystemMetrics(SM_CXHSCROLL));
        RepositionScrollBar();
        const int border = GetTabBorderSize();
        if (m_rectTabSplitter.left > oldLeft) {
            CRect strip(oldLeft - 20, m_rectTabSplitter.top, m_rectTabSplitter.left, m_rectTabSplitter.bottom);
            strip.InflateRect(0, border + 1);
            InvalidateRect(strip);
        }
        CRect box = m_rectTabSplitter;
        box.InflateRect(0, border);
        InvalidateRect(box);
        UpdateWindow();
        AdjustScroll();
        return;
    }
    if (m_bResize) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect rect = m_rectResizeDrag;
        if (m_nResizeMode == 1) {
            const int width = rect.Width();
            rect.left = cursor.x - width / 2;
            rect.right = rect.left + width;
            if (rect.left < m_rectResizeBounds.left)
                rect.OffsetRect(m_rectResizeBounds.left - rect.left, 0);
            else if (rect.right > m_rectResizeBounds.right)
                rect.OffsetRect(m_rectResizeBounds.right - rect.right, 0);
        } else {
            const int height = rect.Height();
            rect.top = cursor.y - height / 2;
            rect.bottom = rect.top + height;
            if (rect.top < m_rectResizeBounds.top)
                rect.OffsetRect(0, m_rectResizeBounds.top - rect.top);
            else if (rect.bottom > m_rectResizeBounds.bottom)
                rect.OffsetRect(0, m_rectResizeBounds.bottom - rect.bottom);
        }
        DrawResizeLine(rect, m_rectResizeDrag);
        m_rectResizeDrag = rect;
        return;
    }
    if (IsMDITab() && ::GetCapture() == GetSafeHwnd() && m_bReadyToDetach) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (std::abs(cursor.x - m_ptHot.x) > ::GetSystemMetrics(SM_CXDRAG) ||
            std::abs(cursor.y - m_ptHot.y) > ::GetSystemMetrics(SM_CXDRAG)) {
            LRESULT answer = 0;
            if (GetParent() != NULL &&
                (!CRuzaWindowGuard::Send(this, GetParent()->GetSafeHwnd(), RUZA_ON_TABGROUPMOUSEMOVE, nFlags,
                                         MAKELPARAM(point.x, point.y), &answer) ||
                 answer != 0))
                return;
        }
    }
    if (!m_bFlat) {
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        if (look->IsHighlightTabsAlways())
            m_bHighLightTabs = TRUE;
        else if (m_bNotebook)
            m_bHighLightTabs = look->IsTabHighlightSupported();
    }
    CRuzaBaseTabWnd::OnMouseMove(nFlags, point);
}

void CRuzaTabWnd::OnCancelMode() {
    if (IsMDITab() && ::GetCapture() == GetSafeHwnd() && GetParent() != NULL) {
        if (!CRuzaWindowGuard::Send(this, GetParent()->GetSafeHwnd(), RUZA_ON_CANCELTABMOVE, 0, 0))
            return;
    }
    CRuzaBaseTabWnd::OnCancelMode();
    StopResize(TRUE);
    m_bTrackSplitter = FALSE;
}

void CRuzaTabWnd::OnSetFocus(CWnd* pOldWnd) {
    CRuzaBaseTabWnd::OnSetFocus(pOldWnd);
    if (CWnd* active = GetActiveWnd(); CRuzaWindowGuard::HasLiveWindow(active))
        active->SetFocus();
}

// ---- toolbar buttons dragged over tabs

DROPEFFECT CRuzaTabWnd::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    if (GetSafeHwnd() == NULL || !GetParent()->IsKindOf(RUNTIME_CLASS(CRuzaTabbedToolbar)))
        return DROPEFFECT_NONE;
    CRuzaToolbarButton* button = CRuzaToolbarButton::CreateFromOleData(data);
    if (button == NULL)
        return DROPEFFECT_NONE;
    delete button;
    const int tab = GetTabFromPoint(point);
    if (tab < 0)
        return DROPEFFECT_NONE;
    const CRuzaWindowGuard guard(this);
    m_bSetActiveTabByMouse = TRUE;
    SetActiveTab(tab);
    if (guard.IsAlive())
        m_bSetActiveTabByMouse = FALSE;
    return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CRuzaTabWnd::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
    return OnDragOver(data, keyState, point);
}
