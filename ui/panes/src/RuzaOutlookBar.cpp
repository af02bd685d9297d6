/*
 * Runs a tabbed outlook bar whose tabs live in a child outlook window, and saves and restores its
 * custom pages. OnCreate builds that window and keeps it in m_pTabWnd, through which the tab,
 * docking and state methods work. LoadState makes the custom pages and puts them in
 * m_lstCustomPages, and the bar owns them until its destructor. SaveState and LoadState must agree
 * on one key and one record layout: a page count, an id and a name per page, then the number of
 * buttons shown. LoadState makes no pages unless the outlook window exists.
 */
#include "ui/panes/RuzaOutlookBar.h"

#include "afx/afx.h"
#include "core/file.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/panes/RuzaOutlookBarDockingPane.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/panes/src/PaneStateBytes.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CRuzaOutlookBar, CRuzaBaseTabbedBar, 1)

const TCHAR* const CRuzaOutlookBar::kSection = _T("RuzaOutlookBars");
const TCHAR* const CRuzaOutlookBar::kValueCustomPages = _T("RuzaOutlookCustomPages");

namespace {
// Key formats of the state (the doubled s is part of the second).
const TCHAR kOutlookBarKeyNoId[] = _T("%sRuzaOutlookBar-%d");
const TCHAR kOutlookBarKeyWithId[] = _T("%ssRuzaOutlookBar-%d%x");
constexpr UINT kOutlookBarFileGrowth = 1024;
constexpr UINT kOutlookBarArchiveBuffer = 4096;
constexpr UINT kOutlookBarTabWndId = 101;
// The style of a page made from the record.
constexpr DWORD kOutlookBarPageStyle = 0x50402808;  // WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE
// The data versions of the buttons-shown field.
constexpr int kOutlookBarShownSince = 0x60710;
constexpr int kOutlookBarShownMissingIn = 0x70000;
// The smallest page entry: a LONG id and a one-byte empty name.
constexpr UINT kOutlookBarSmallestPage = 5;

struct OutlookBarPageRecord {
    LONG id;
    CString name;
};

struct OutlookBarRecord {
    std::vector<OutlookBarPageRecord> pages;
    LONG shown = -1;
    BOOL hasShown = FALSE;  // read only under the data versions that wrote it
};

// Reads a whole custom-page record; FALSE when it is damaged (a count the
// data cannot hold, an entry or the trailing count cut short).
BOOL OutlookBarReadRecord(BYTE* bytes, UINT size, OutlookBarRecord& record) {
    try {
        CMemFile file(bytes, size);
        CArchive ar(&file, CArchive::load, kOutlookBarArchiveBuffer);
        LONG count = 0;
        // Data shorter than a LONG throws here, so the subtraction in the next check cannot wrap
        // below zero. With 14 bytes, (14 - 4) / 5 allows at most 2 pages; a count of 3 is refused
        // before anything is allocated for it.
        ar >> count;
        // A count the data cannot hold is damage, not a request.
        if (count < 0 || (UINT)count > (size - sizeof(LONG)) / kOutlookBarSmallestPage) return FALSE;
        record.pages.resize((size_t)count);
        for (OutlookBarPageRecord& page : record.pages) {
            ar >> page.id;
            ar >> page.name;
        }
        // The count is always written: only data of a known older version
        // lacks it. Without a workspace, or with no data version read (-1),
        // the record is this program's.
        if (RuzaWrittenFieldPresent(kOutlookBarShownSince, kOutlookBarShownMissingIn)) {
            ar >> record.shown;
            record.hasShown = TRUE;
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaOutlookBar, CRuzaBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRuzaOutlookBar::CRuzaOutlookBar() : m_bIsMode2003(FALSE), m_pFontButtons(NULL) {}

CRuzaOutlookBar::~CRuzaOutlookBar() {
    // The outlook window goes first: its tabs name the custom pages. The
    // base deletes its object.
    if (m_pTabWnd != NULL && CRuzaWindowGuard::HasLiveWindow(m_pTabWnd)) m_pTabWnd->DestroyWindow();
    // Each page leaves the list before it is deleted, so the list never holds a dangling pointer.
    // The window has to be destroyed while the object is still whole, hence before the delete.
    while (!m_lstCustomPages.IsEmpty()) {
        auto* page = static_cast<CRuzaOutlookBarPane*>(m_lstCustomPages.RemoveHead());
        if (page == NULL) continue;
        if (CRuzaWindowGuard::HasLiveWindow(page)) page->DestroyWindow();
        delete page;
    }
}

CRuzaOutlookWnd* CRuzaOutlookBar::GetOutlookWnd() const {
    return static_cast<CRuzaOutlookWnd*>(m_pTabWnd);
}

BOOL CRuzaOutlookBar::Create(LPCTSTR name, CWnd* parent, const RECT& rect, UINT id, DWORD style,
                             DWORD controlBarStyle, CCreateContext* context) {
    if (!CreateWithRect(name, parent, rect, FALSE, id, style, 0x40, controlBarStyle, context)) return FALSE;
    // A resizable bar gets docking enabled and docks to its owner frame at once. Any other bar is
    // just registered with the parent's dock manager, and if there is none, creation still
    // succeeds.
    if ((controlBarStyle & RUZA_BAR_CAN_RESIZE) != 0) {
        EnableDocking(CBRS_ALIGN_ANY);
        DockToOwnerFrame(FALSE);
    } else if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(parent)) {
        manager->AddControlBar(this, TRUE, FALSE, FALSE);
    }
    if (name != NULL) m_strBarName = name;
    return TRUE;
}

int CRuzaOutlookBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaBaseTabbedBar::OnCreate(lpcs) == -1) return -1;
    auto* outlook = new CRuzaOutlookWnd;
    outlook->EnableWrapping(TRUE);
    if (!outlook->Create(CRect(0, 0, 0, 0), this, kOutlookBarTabWndId)) {
        delete outlook;
        return -1;
    }
    // The member is set only after the window was created, so a failed creation leaves no pointer
    // to the deleted object. Returning -1 above makes the creation of the bar itself fail.
    m_pTabWnd = outlook;
    outlook->SetWrapperClass(RUNTIME_CLASS(CRuzaOutlookBarDockingPane));
    if (CanFloat()) outlook->HideSingleTab(TRUE);
    return 0;
}

void CRuzaOutlookBar::OnPaint() {
    CPaintDC paint(this);
    CRuzaMemDC memDC(paint, this);
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(&memDC.GetDC(), this, client, client);
}

// The flag is stored even before the outlook window exists, since CanAcceptBar reads it as well.
// The layout is recalculated only for a live window.
void CRuzaOutlookBar::SetMode2003(BOOL navigationPane) {
    m_bIsMode2003 = navigationPane;
    CRuzaOutlookWnd* outlook = GetOutlookWnd();
    if (CRuzaWindowGuard::HasLiveWindow(outlook)) {
        if (navigationPane) outlook->EnableScrollButtons(FALSE);
        outlook->RecalcLayout();
    }
}

void CRuzaOutlookBar::SetButtonsFont(CFont* font, BOOL redraw) {
    // The pointer is kept, not a copy of the font, so the caller must keep the font alive while
    // the bar uses it.
    m_pFontButtons = font;
    if (redraw && CRuzaWindowGuard::HasLiveWindow(m_pTabWnd)) m_pTabWnd->RedrawWindow();
}

// ---------------------------------------------------------------- pages

BOOL CRuzaOutlookBar::AddTab(CWnd* bar, BOOL visible, BOOL activate, BOOL detachable) {
    // The base is reached only when the window already holds two or more tabs. AddPage and
    // LoadState add to the tab window directly, so this limit does not apply to them.
    if (m_pTabWnd == NULL || m_pTabWnd->GetTabsNum() <= 1) return FALSE;
    return CRuzaBaseTabbedBar::AddTab(bar, visible, activate, detachable);
}

BOOL CRuzaOutlookBar::AddPage(CWnd* page) {
    if (m_pTabWnd == NULL || page == NULL) return FALSE;
    CString label;
    page->GetWindowText(label);
    m_pTabWnd->AddTab(page, label, (UINT)-1, TRUE);
    // The new tab is taken to be the last one: with 3 tabs after the insertion its index is 2. A
    // count of zero means nothing was added and gives FALSE.
    const int tab = m_pTabWnd->GetTabsNum() - 1;
    if (tab < 0) return FALSE;
    m_pTabWnd->SetTabLabel(tab, label);
    m_pTabWnd->SetActiveTab(tab);
    return TRUE;
}

void CRuzaOutlookBar::StoreTabIDs() {
    // The old ids are dropped first, so the array is empty when there is no tab window and
    // otherwise follows the current tab order.
    m_arTabIDs.RemoveAll();
    if (m_pTabWnd == NULL) return;
    for (int i = 0; i < m_pTabWnd->GetTabsNum(); ++i)
        m_arTabIDs.Add(m_pTabWnd->GetTabID(i));
}

// In the 2003 mode every bar is refused. Otherwise a bar that can float leaves the choice to the
// base, while a fixed one takes just the three outlook classes tested below.
BOOL CRuzaOutlookBar::CanAcceptBar(const CRuzaBaseControlBar* bar) const {
    if (bar == NULL || m_bIsMode2003) return FALSE;
    if (CanFloat()) return CRuzaBaseTabbedBar::CanAcceptBar(bar);
    return bar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarDockingPane)) ||
           bar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarPane)) || bar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBar));
}

void CRuzaOutlookBar::GetTabArea(CRect& rectTop, CRect& rectBottom) const {
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (CanFloat()) {
        if (m_pTabWnd != NULL && m_pTabWnd->GetSafeHwnd() != NULL) m_pTabWnd->GetTabArea(rectTop, rectBottom);
        return;
    }
    // A bar that cannot float reports its whole client area, in screen coordinates, as the top
    // area and leaves the bottom one empty. GetDockingStatus therefore treats a point anywhere
    // inside it as a hit.
    GetClientRect(rectTop);
    ClientToScreen(rectTop);
}

int CRuzaOutlookBar::GetDockingStatus(CPoint point, int sensitivity) {
    if (m_pTabWnd == NULL) return 0;
    // With no tabs, or none visible, there is no tab area to aim at, so any point gives 3.
    if (m_pTabWnd->GetTabsNum() == 0 || m_pTabWnd->GetVisibleTabsNum() == 0) return 3;
    const int hit = HitTest(point, TRUE);
    CRect top, bottom;
    GetTabArea(top, bottom);
    // The areas grow only towards the inside of the bar. If the top area ends at y = 200 and
    // sensitivity is 10, points down to y = 209 still count, as PtInRect leaves out the bottom
    // edge. Empty areas are skipped, or growing them could make a false target.
    if (!top.IsRectEmpty()) top.bottom += sensitivity;
    if (!bottom.IsRectEmpty()) bottom.top -= sensitivity;
    if (hit == 2 || top.PtInRect(point) || bottom.PtInRect(point)) return 3;
    const int status = CRuzaBaseTabbedBar::GetDockingStatus(point, sensitivity);
    // A base status of 2 is turned into 0 for a bar that cannot float; other values pass through
    // unchanged.
    return !CanFloat() && status == 2 ? 0 : status;
}

// ---------------------------------------------------------------- state

CString CRuzaOutlookBar::StateKey(LPCTSTR profile, int index, UINT id) const {
    const CString path = GetRegistryPath(kSection, profile);
    // An index of -1 is replaced by the control id, and an id of -1 selects the format without an
    // id. The id is printed in hex straight after the index: index 3 and id 31 end the key in
    // "-31f". Changing either format cuts off state that is already stored.
    if (index == -1) index = (int)GetDlgCtrlID();
    CString key;
    if (id == (UINT)-1)
        key.Format(kOutlookBarKeyNoId, (LPCTSTR)path, index);
    else
        key.Format(kOutlookBarKeyWithId, (LPCTSTR)path, index, id);
    return key;
}

BOOL CRuzaOutlookBar::SaveState(LPCTSTR profile, int index, UINT id) {
    // A failure here or in a page does not stop the rest from being saved; it only makes the final
    // result FALSE.
    BOOL ok = CRuzaBaseTabbedBar::SaveState(profile, index, id);
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != NULL;) {
        auto* page = static_cast<CRuzaOutlookBarPane*>(m_lstCustomPages.GetNext(pos));
        // Each page is stored under its own control id, used both as index and as id. LoadState
        // finds it again through the id kept in the record.
        if (page != NULL && !page->SaveState(profile, page->GetDlgCtrlID(), page->GetDlgCtrlID())) ok = FALSE;
    }
    const CString key = StateKey(profile, index, id);
    BOOL written = FALSE;
    try {
        CMemFile file(kOutlookBarFileGrowth);
        {
            CArchive ar(&file, CArchive::store, kOutlookBarArchiveBuffer);
            // The order of writes from here on must match OutlookBarReadRecord, which has no field
            // markers to go by.
            ar << (LONG)m_lstCustomPages.GetCount();
            for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != NULL;) {
                auto* page = static_cast<CRuzaOutlookBarPane*>(m_lstCustomPages.GetNext(pos));
                CString name;
                // The tab's label is preferred, as it may differ from the window text. A page
                // without a tab in this window takes the text of its parent, and with no parent
                // the name stays empty.
                const int tab = m_pTabWnd != NULL ? m_pTabWnd->GetTabFromHwnd(page->GetSafeHwnd()) : -1;
                if (tab >= 0)
                    m_pTabWnd->GetTabLabel(tab, name);
                else if (page->GetParent() != NULL)
                    page->GetParent()->GetWindowText(name);
                ar << (LONG)page->GetDlgCtrlID();
                ar << name;
            }
            // Without an outlook window -1 is written, which LoadState accepts as the lowest valid
            // value.
            ar << (LONG)(GetOutlookWnd() != NULL ? GetOutlookWnd()->GetButtonsShown() : -1);
            // Closing flushes the archive's buffer into the memory file; WriteRecord would
            // otherwise miss the data still held there.
            ar.Close();
        }
        written = panestatebytes::WriteRecord(file, key, kValueCustomPages);
    } catch (CException* e) {
        e->Delete();
        written = FALSE;
    }
    return ok && written;
}

BOOL CRuzaOutlookBar::LoadState(LPCTSTR profile, int index, UINT id) {
    // The base result is ignored: the return value tells only whether the custom-page record was
    // read and applied.
    CRuzaBaseTabbedBar::LoadState(profile, index, id);
    LPBYTE bytes = NULL;
    UINT size = 0;
    if (!panestatebytes::ReadRecord(StateKey(profile, index, id), kValueCustomPages, bytes, size)) return FALSE;
    // The whole record is read before anything is made from it.
    OutlookBarRecord record;
    const BOOL complete = OutlookBarReadRecord(bytes, size, record);
    // The buffer from ReadRecord belongs to this method. The record holds its own copies, so the
    // buffer can go before the checks that may return early.
    delete[] bytes;
    CRuzaOutlookWnd* outlook = GetOutlookWnd();
    if (!complete || outlook == NULL) return FALSE;
    // The shown count is checked against the tabs present plus those to come. With 3 tabs and 2
    // recorded pages, -1 to 5 pass and 6 is refused, before any page is made.
    const int pagesAfter = outlook->GetTabsNum() + (int)record.pages.size();
    if (record.hasShown && (record.shown < -1 || record.shown > pagesAfter)) return FALSE;

    CWnd* owner = GetOwner();
    for (const OutlookBarPageRecord& entry : record.pages) {
        auto* page = new CRuzaOutlookBarPane;
        // A page that cannot be created is dropped and the loop goes on, so one failure neither
        // loses the other pages nor changes the result.
        if (!page->Create(this, kOutlookBarPageStyle, (UINT)entry.id, 0)) {
            delete page;
            continue;
        }
        page->SetOwner(owner);
        page->LoadState(profile, (int)entry.id, (UINT)entry.id);
        // From here the bar owns the page, and its destructor deletes it.
        m_lstCustomPages.AddTail(page);
        outlook->AddTab(page, entry.name, (UINT)-1, TRUE);
    }
    // This comes after the loop so that the tabs the number counts are already in the window.
    if (record.hasShown) outlook->SetButtonsShown((int)record.shown);
    return TRUE;
}
