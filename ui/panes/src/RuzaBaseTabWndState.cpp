// The tabs saved with the docking layout and applied once the bars exist.
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTabInfo.h"

namespace {
// Our own bound: a count above it cannot come from a real layout (every
// record takes at least 21 bytes), so it is refused before any reading.
constexpr LONG kBaseTabStateMaxTabs = 0x10000;
}  // namespace

// Stores and loads one fixed sequence: tab count; per tab its text, visibility, control id,
// detachable flag, text colour and back colour; then active tab and location. Nothing in the
// stream marks a field, so both branches must change together. Loading creates no tabs: it fills
// m_lstRestoredTabInfo and two numbers, which wait for ApplyRestoredTabInfo.
void CRuzaBaseTabWnd::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The new-tab placeholder has no window to restore it by: skipped.
        LONG count = 0;
        // The count goes out ahead of the records, so this loop must use the same m_bIsNewTab test
        // as the one below. With four tabs, one of them the placeholder, 3 is written and three
        // records follow.
        for (int i = 0; i < m_iTabsNum; ++i)
            count += TabAt(i)->m_bIsNewTab ? 0 : 1;
        ar << count;
        for (int i = 0; i < m_iTabsNum; ++i) {
            const CRuzaTabInfo* info = TabAt(i);
            if (info->m_bIsNewTab)
                continue;
            // The control id is the key by which ApplyRestoredTabInfo finds the tab again. A tab
            // without a live window is still written, with id 0, so that the number of records
            // matches the count.
            const LONG id = info->m_pWnd != NULL && info->m_pWnd->GetSafeHwnd() != NULL ? info->m_pWnd->GetDlgCtrlID()
                                                                                         : 0;
            ar << info->m_strText;
            ar << (LONG)info->m_bVisible;
            ar << id;
            ar << (LONG)info->m_bIsDetachable;
            ar << (LONG)info->m_clrText;
            ar << (LONG)info->m_clrBack;
        }
        ar << (LONG)m_iActiveTab;
        ar << (LONG)m_location;
        return;
    }
    // Read whole before anything is replaced: a truncated or bad archive
    // throws and leaves the records read before.
    LONG count = 0;
    ar >> count;
    if (count < 0 || count > kBaseTabStateMaxTabs)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CList<CRuzaRestoredTabInfo, CRuzaRestoredTabInfo&> loaded(10);
    for (LONG i = 0; i < count; ++i) {
        CRuzaRestoredTabInfo info;
        // LONG like the casts on the storing side, so both sides move the same number of bytes per
        // field; the values are converted to the record's own types afterwards.
        LONG visible = 0, id = 0, detachable = 0, clrText = 0, clrBack = 0;
        ar >> info.m_strText;
        ar >> visible >> id >> detachable >> clrText >> clrBack;
        info.m_bVisible = visible;
        info.m_nControlBarID = id;
        info.m_bDetachable = detachable;
        info.m_clrText = (COLORREF)clrText;
        info.m_clrBack = (COLORREF)clrBack;
        loaded.AddTail(info);
    }
    LONG active = 0, location = 0;
    ar >> active >> location;
    // The last archive read is done by now, so an archive error can no longer leave the old list
    // half replaced.
    m_lstRestoredTabInfo.RemoveAll();
    for (POSITION pos = loaded.GetHeadPosition(); pos != NULL;)
        m_lstRestoredTabInfo.AddTail(loaded.GetNext(pos));
    // An index despite its name: it comes from m_iActiveTab and is later compared with tab
    // positions and passed to SetActiveTab.
    m_nRestoredActiveTabID = active;
    m_nRestoredLocation = location;  // kept; nothing applies it
}

// Works in two passes matched by control id: the first fetches bars that sit elsewhere and
// attaches them here, the second gives the tabs their saved look, visibility and, with
// bUseTabIndexes, order. Many steps can destroy this window, so the guard is asked after them and
// a dead window ends the method at once.
void CRuzaBaseTabWnd::ApplyRestoredTabInfo(BOOL bUseTabIndexes) {
    const CRuzaWindowGuard guard(this);
    CRuzaDockManager* manager = GetSafeHwnd() != NULL ? GetGlobalUtils().GetDockManager(GetOwnerFrameWnd(this)) : NULL;
    // Saved bars that are elsewhere now come back as tabs here: out of
    // another tabbed bar, auto-hide or a floating frame. Without a dock
    // manager (or a tabbed bar holding this window) the pass is skipped.
    auto* owner = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, GetParent());
    if (manager != NULL && owner != NULL) {
        // The ids first: what a step does may change the records' owner.
        CList<int, int> ids;
        for (POSITION pos = m_lstRestoredTabInfo.GetHeadPosition(); pos != NULL;)
            ids.AddTail(m_lstRestoredTabInfo.GetNext(pos).m_nControlBarID);
        for (POSITION pos = ids.GetHeadPosition(); pos != NULL && guard.IsAlive();) {
            const int id = ids.GetNext(pos);
            CRuzaTabInfo* found = NULL;
            if (GetTabByCtrlID(id, found) >= 0)
                continue;
            auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, manager->FindBarByID((UINT)id, TRUE));
            if (bar == NULL || bar == owner || bar->GetSafeHwnd() == NULL || !bar->CanBeAttached())
                continue;
            // The handle is copied because ::IsWindow can test it after each step without touching
            // the bar object, which may be gone by then.
            const HWND hwnd = bar->GetSafeHwnd();
            CWnd* site = owner->GetParent();
            if (bar->IsTabbed()) {
                CWnd* tabs = bar->GetParent();
                auto* holder = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs != NULL ? tabs->GetParent() : NULL);
                if (holder == owner)
                    continue;
                // The bar leaves the old tab window before the holder drops it; were it still a
                // child, it would be destroyed along with that window if the removal destroyed it.
                bar->SetParent(site);
                if (holder != NULL)
                    holder->RemoveControlBar(bar);
                if (!guard.IsAlive() || !::IsWindow(hwnd))
                    continue;
                bar->EnableGripper(TRUE);
                bar->ShowWindow(SW_SHOW);
            }
            if (bar->IsAutoHideMode())
                bar->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
            if (!guard.IsAlive() || !::IsWindow(hwnd))
                continue;
            if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE)))
                frame->RemoveControlBar(bar, FALSE, FALSE);
            if (!guard.IsAlive() || !::IsWindow(hwnd) || !::IsWindow(owner->GetSafeHwnd()))
                continue;
            bar->SetParent(owner->GetParent());
            bar->AttachToTabWnd(owner, CRuzaDockingControlBar::RUZA_DM_RECENT_SHOW, FALSE, NULL);
        }
        if (!guard.IsAlive())
            return;
    }

    int position = 0;
    int visibleCount = 0;
    // The position advances for records without a tab too, so it stays the saved index. If the
    // second of three records finds no tab, the third still has position 2, and the range test
    // below prevents a swap past the last tab.
    for (POSITION pos = m_lstRestoredTabInfo.GetHeadPosition(); pos != NULL; ++position) {
        const CRuzaRestoredTabInfo& record = m_lstRestoredTabInfo.GetNext(pos);
        CRuzaTabInfo* info = NULL;
        int tab = GetTabByCtrlID(record.m_nControlBarID, info);
        if (tab < 0)
            continue;
        if (CanRestoreTabAttributes()) {
            info->m_strText = record.m_strText;
            info->m_clrText = record.m_clrText;
            info->m_clrBack = record.m_clrBack;
            info->m_bIsDetachable = record.m_bDetachable;
        }
        ShowTab(tab, record.m_bVisible, FALSE, FALSE);
        if (!guard.IsAlive())
            return;
        if (record.m_bVisible)
            ++visibleCount;
        // The tab is looked up afresh for each record, so earlier swaps are taken into account.
        // Tabs C, A, B saved as A, B, C: A is found at 1 and swapped to 0, giving A, C, B; then B
        // is found at 2 and swapped to 1, giving A, B, C.
        if (bUseTabIndexes && tab != position && position < m_iTabsNum) {
            SwapTabs(tab, position);
            CWnd* wnd = GetTabWnd(position);
            if (position == m_nRestoredActiveTabID && wnd != NULL && wnd->GetSafeHwnd() != NULL)
                wnd->ShowWindow(SW_SHOW);
        }
    }
    if (visibleCount > 0) {
        // The saved index may no longer be accepted, in which case the first tab is tried. The
        // guard sits between the calls because a refusal can also mean that the window died.
        if (!SetActiveTab(m_nRestoredActiveTabID) && guard.IsAlive())
            SetActiveTab(0);
        if (!guard.IsAlive())
            return;
    } else if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, GetParent())) {
        tabbed->ShowControlBar(FALSE, FALSE, FALSE);
        if (!guard.IsAlive())
            return;
    }
    RecalcLayout();
}
