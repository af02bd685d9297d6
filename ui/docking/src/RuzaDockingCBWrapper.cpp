/*
 * Makes an ordinary window dockable by holding it as the child that fills a docking pane.
 * SetWrappedWnd takes the window over and, when it is a control bar itself, adopts its docking
 * settings; OnSize then keeps it as large as the client area. SaveState and LoadState add the
 * window text under a key of the wrapper's own and leave the rest to the base class, so both must
 * build the key from the same path, index and IDs.
 */
#include "ui/docking/RuzaDockingCBWrapper.h"

#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaControlBar.h"

IMPLEMENT_SERIAL(CRuzaDockingCBWrapper, CRuzaDockingControlBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaDockingCBWrapper, CRuzaDockingControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

const CString CRuzaDockingCBWrapper::m_strDockManagersSection(_T("RuzaDockManagers"));
const CString CRuzaDockingCBWrapper::m_strWrapperSection(_T("RuzaControlBars"));
const CString CRuzaDockingCBWrapper::m_strRebarKeyFormat(_T("RuzaRebar-%ld"));
const CString CRuzaDockingCBWrapper::m_strRebarBandInfo(_T("RBI"));
const CString CRuzaDockingCBWrapper::m_strRebarIds(_T("IDs"));
const CString CRuzaDockingCBWrapper::m_strRebarLocked(_T("Locked"));

namespace {
constexpr TCHAR kRuzaWrapperKeyName[] = _T("RuzaDockingCBWrapper");
constexpr TCHAR kRuzaWrapperBarName[] = _T("BarName");
}  // namespace

// A wrapper that has not floated yet starts with a floating rectangle of 150 by 150 at (30, 30).
CRuzaDockingCBWrapper::CRuzaDockingCBWrapper()
    : m_rectRecentFloating(30, 30, 180, 180), m_dwDefaultAlignment(CBRS_ALIGN_ANY) {
}

CString CRuzaDockingCBWrapper::BuildWrapperKey(LPCTSTR path, int index, UINT id, int defaultIndex) {
    // The bars' key builder: a '-' keeps the decimal and hexadecimal parts
    // apart, so (1001, 0x5) and (100, 0x15) never share a key.
    return CRuzaBaseControlBar::BuildStateKey(path, kRuzaWrapperKeyName, index, id, defaultIndex);
}

// Reparents only a window that exists. With NULL, or with a window that is no control bar, the
// downcast gives NULL and the default alignment is enabled instead of an adopted one.
BOOL CRuzaDockingCBWrapper::SetWrappedWnd(CWnd* wnd) {
    if (wnd != NULL && wnd->GetSafeHwnd() != NULL) wnd->SetParent(GetSafeHwnd() != NULL ? this : NULL);
    m_pWnd = wnd;
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, wnd)) {
        EnableDocking(bar->GetEnabledAlignment());
        m_bRecentVisibleState = bar->GetRecentVisibleState();
        SetRestoredFromRegistry(bar->IsRestoredFromRegistry());
        if (auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, wnd))
            SetSavedDockedRect(controlBar->GetSavedDockedRect());
    } else {
        EnableDocking(m_dwDefaultAlignment);
    }
    return TRUE;
}

void CRuzaDockingCBWrapper::PostNcDestroy() {
    // The wrapped window went with the wrapper's window, as its child.
    m_pWnd = NULL;
    // The base class must finish first: after delete this no member may be touched.
    CRuzaDockingControlBar::PostNcDestroy();
    if (m_bDeleteWithWindow)
        delete this;
}

void CRuzaDockingCBWrapper::OnSize(UINT type, int cx, int cy) {
    CRuzaDockingControlBar::OnSize(type, cx, cy);
    // Sizes also arrive before a window has been wrapped, so the pointer and its handle are both
    // tested. The child always starts at the client origin.
    if (m_pWnd != NULL && m_pWnd->GetSafeHwnd() != NULL)
        m_pWnd->SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CRuzaDockingCBWrapper::SaveState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(m_strWrapperSection, profile);
    const CString key = BuildWrapperKey(path, index, id, (int)GetDlgCtrlID());
    {
        // The inner block ends the holder's life before the base class saves its own state.
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        if (registry.CreateKey(key)) {
            CString name;
            GetWindowText(name);
            registry.WriteString(kRuzaWrapperBarName, name);
        }
    }
    return CRuzaDockingControlBar::SaveState(profile, index, id);
}

BOOL CRuzaDockingCBWrapper::LoadState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(m_strWrapperSection, profile);
    const CString key = BuildWrapperKey(path, index, id, (int)GetDlgCtrlID());
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        // Saving writes the bar's own state even when the wrapper's key could
        // not be made: without the key the name stays, the state still loads.
        CString name;
        // An empty stored name counts as none, so the current window text is kept.
        if (registry.Open(key) && registry.ReadString(kRuzaWrapperBarName, name) && !name.IsEmpty())
            SetWindowText(name);
    }
    return CRuzaDockingControlBar::LoadState(profile, index, id);
}
