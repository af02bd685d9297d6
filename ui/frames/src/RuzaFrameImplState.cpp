// The frame implementation's saved state (the main window's placement and
// the workspace's bars) and its user-defined toolbars.
#include "ui/frames/RuzaFrameImpl.h"

#include "afx/docview.h"
#include "afx/wnd.h"
#include "afx/app.h"
#include "res/ruza_frames.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaWinApp.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "user/sysparams.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The work area of the monitor nearest to a point; the system's when the
// monitor cannot be asked.
CRect RuzaFrameImplWorkAreaAt(CPoint point) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfo(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return CRect(info.rcWork);
    CRect area;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

int RuzaFrameImplClampInt(int64_t value) {
    return (int)std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
}

}  // namespace

BOOL CRuzaFrameImpl::FitPlacement(const CRect& saved, int showCmd, const CRect& workArea, int& x, int& y, int& cx,
                                  int& cy) {
    if (workArea.IsRectEmpty()) return FALSE;
    if (showCmd == SW_SHOWMAXIMIZED) {
        x = workArea.left;
        y = workArea.top;
        cx = workArea.Width();
        cy = workArea.Height();
        return TRUE;
    }
    // The saved corner and size, where the saved rectangle meets the work
    // area: placed at the meeting's top-left with the saved size. Stored
    // numbers may be anything: the size is worked out wide.
    if (saved.left >= saved.right || saved.top >= saved.bottom) return FALSE;
    CRect meet;
    if (!meet.IntersectRect(saved, workArea)) return FALSE;
    x = meet.left;
    y = meet.top;
    cx = RuzaFrameImplClampInt((int64_t)saved.right - saved.left);
    cy = RuzaFrameImplClampInt((int64_t)saved.bottom - saved.top);
    return TRUE;
}

void CRuzaFrameImpl::RestorePosition(CREATESTRUCT& cs) {
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL || cs.hInstance == NULL) return;
    // CW_USEDEFAULT is INT_MIN: the sum is taken wide and clamped.
    CRect saved(cs.x, cs.y, RuzaFrameImplClampInt((int64_t)cs.x + cs.cx), RuzaFrameImplClampInt((int64_t)cs.y + cs.cy));
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    if (!workspace->LoadWindowPlacement(saved, flags, showCmd)) return;
    if (showCmd != SW_SHOWMAXIMIZED) showCmd = SW_SHOWNORMAL;
    if (CWinApp* app = AfxGetApp()) {
        const int appShow = app->m_nCmdShow;
        if (appShow != SW_SHOWMINIMIZED && appShow != SW_SHOWMAXIMIZED && appShow != SW_MINIMIZE &&
            appShow != SW_SHOWMINNOACTIVE)
            app->m_nCmdShow = showCmd;
    }
    // Stored numbers can be far off: the corner is clamped before the
    // monitor is asked.
    const CPoint corner(saved.left, saved.top);
    const CRect workArea = RuzaFrameImplWorkAreaAt(corner);
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    if (!FitPlacement(saved, showCmd, workArea, x, y, cx, cy)) return;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
}

void CRuzaFrameImpl::StoreWindowPlacement() {
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    CFrameWnd* frame = LiveFrame();
    if (workspace == NULL || frame == NULL) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!frame->GetWindowPlacement(&placement)) return;
    int showCmd = (int)placement.showCmd;
    if (showCmd != SW_SHOWMAXIMIZED) showCmd = SW_SHOWNORMAL;
    // The normal rectangle is kept relative to the system work area.
    CRect area;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    CRect normal(placement.rcNormalPosition);
    normal.OffsetRect(area.left, area.top);
    workspace->StoreWindowPlacement(normal, (int)placement.flags, showCmd);
}

void CRuzaFrameImpl::RecalcRibbonLayout() {
    auto* bar = m_pRibbonBar != NULL ? DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pRibbonBar->FrameRibbonWnd()) : NULL;
    if (CRuzaWindowGuard::HasLiveWindow(bar)) bar->RecalcLayout();
}

void CRuzaFrameImpl::OnLoadFrame() {
    LoadUserToolbars();  // before the bars' state
    if (CRuzaAppWorkspace* workspace = GetAppWorkspace()) workspace->LoadState(NULL, this);
    CFrameWnd* frame = LiveFrame();
    if (frame == NULL) return;
    // A ribbon status bar takes part in the non-client size: it is computed
    // again; otherwise the ribbon is laid out again.
    if (m_pRibbonStatusBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pRibbonStatusBar->FrameRibbonWnd()))
        frame->SetWindowPos(NULL, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        RecalcRibbonLayout();
    if ((frame = LiveFrame()) == NULL) return;
    GetGlobalData().isRTL = (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    m_bHasWindowsMenu = ::GetMenu(frame->GetSafeHwnd()) != NULL;
}

void CRuzaFrameImpl::OnCloseFrame() {
    if (CWnd* view = GetBackstageViewWnd()) view->SendMessage(WM_CLOSE);
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL || LiveFrame() == NULL) return;
    if (IsFullScreen() && LiveFrame() != NULL) m_FullScreenMgr.RestoreState(m_pFrame);
    if (LiveFrame() == NULL) return;
    SaveUserToolbars();
    workspace->OnClosingMainFrame(this);
    StoreWindowPlacement();
}

BOOL CRuzaFrameImpl::LoadToolbarParameters() {
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL) return FALSE;
    return CRuzaToolBar::LoadParameters(workspace->GetRegSectionPath(_T("")));
}

// ---------------------------------------------------------------- user toolbars

void CRuzaFrameImpl::SetUserToolbarClass(CRuntimeClass* barClass) {
    if (barClass != NULL && barClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaToolBar))) m_pCustomUserToolBarRTC = barClass;
}

CRuzaToolBar* CRuzaFrameImpl::CreateUserToolbar(LPCTSTR name) {
    CFrameWnd* frame = LiveFrame();
    if (frame == NULL) return NULL;
    UINT freeId = (UINT)-1;
    int rangeSize = 0;
    if (m_uiUserToolbarFirst != (UINT)-1 && m_uiUserToolbarLast != (UINT)-1 &&
        m_uiUserToolbarLast >= m_uiUserToolbarFirst) {
        rangeSize = (int)(m_uiUserToolbarLast - m_uiUserToolbarFirst + 1);
        for (UINT id = m_uiUserToolbarFirst; id <= m_uiUserToolbarLast && freeId == (UINT)-1; ++id) {
            BOOL used = FALSE;
            for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != NULL && !used;) {
                auto* bar = static_cast<CRuzaToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
                used = bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id;
            }
            if (!used) freeId = id;
        }
    }
    if (freeId == (UINT)-1) {
        CString format, text;
        format.LoadString(IDS_RUZA_USER_TOOLBARS_LIMIT);
        text.Format(format, rangeSize);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return NULL;
    }
    return MakeUserToolbar(name, freeId);
}

CRuzaToolBar* CRuzaFrameImpl::MakeUserToolbar(LPCTSTR name, UINT id) {
    CFrameWnd* frame = LiveFrame();
    if (frame == NULL) return NULL;
    auto* bar = static_cast<CRuzaToolBar*>(m_pCustomUserToolBarRTC->CreateObject());
    if (bar == NULL) return NULL;
    constexpr DWORD kUserToolbarStyle = 0x50402808;  // child, visible, gripper, top, bottom border, hides in place
    if (!bar->Create(frame, kUserToolbarStyle, id)) {
        delete bar;
        return NULL;
    }
    bar->SetWindowText(name != NULL ? name : _T(""));
    if (auto* app = DYNAMIC_DOWNCAST(CRuzaWinApp, AfxGetApp())) {
        if (app->HasUserToolbarCustomizeButton())
            bar->EnableCustomizeButton(TRUE, (int)app->GetCustomizeCommand(), app->GetCustomizeText(), TRUE);
    }
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    CRect rect;
    bar->GetWindowRect(rect);
    const CPoint at(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    bar->FloatControlBar(CRect(at, rect.Size()), RUZA_DM_PLAIN);
    // Floating in one open row: docked later, it takes the row's length.
    bar->SetMRUWidth(32767);
    m_listUserDefinedToolbars.AddTail(bar);
    if (LiveFrame() != NULL) frame->RecalcLayout(TRUE);
    return bar;
}

BOOL CRuzaFrameImpl::DeleteUserToolbar(CRuzaToolBar* bar) {
    POSITION listed = bar != NULL ? m_listUserDefinedToolbars.Find(bar) : NULL;
    if (listed == NULL) return FALSE;
    m_listUserDefinedToolbars.RemoveAt(listed);
    bar->RemoveStateFromRegistry(m_strControlBarRegEntry, -1, (UINT)-1);
    if (bar->GetSafeHwnd() != NULL) {
        if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE))) {
            miniFrame->RemoveControlBar(bar);
        } else if (m_pDockManager != NULL) {
            m_pDockManager->RemoveControlBarFromDockManager(bar, FALSE, FALSE);
        }
    }
    if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
    delete bar;
    if (LiveFrame() != NULL) m_pFrame->RecalcLayout(TRUE);
    return TRUE;
}

// The user toolbars outlive a restart: their ids and names in a record of
// their own, made again before the bars' state loads.

namespace {

const TCHAR kUserToolbarsKey[] = _T("\\UserToolbars");
// A stored name longer than this is cut there.
constexpr int kUserToolbarNameMax = 255;

// A value name is the bar's id in decimal digits alone; anything else,
// or a number past 32 bits, is no id.
BOOL RuzaFrameImplParseId(const CString& text, UINT& id) {
    if (text.IsEmpty() || text.GetLength() > 10) return FALSE;
    uint64_t value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < _T('0') || text[i] > _T('9')) return FALSE;
        value = value * 10 + (uint64_t)(text[i] - _T('0'));
    }
    if (value > UINT32_MAX) return FALSE;
    id = (UINT)value;
    return TRUE;
}

}  // namespace

BOOL CRuzaFrameImpl::SaveUserToolbars() {
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL || m_uiUserToolbarFirst == (UINT)-1 || m_uiUserToolbarLast == (UINT)-1) return FALSE;
    const CString path = workspace->GetRegSectionPath(kUserToolbarsKey);
    if (path.IsEmpty()) return FALSE;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    reg.DeleteKey(path);  // the bars deleted since the last save go with it
    if (!reg.CreateKey(path)) return FALSE;
    BOOL saved = TRUE;
    for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
        if (bar->GetSafeHwnd() == NULL) continue;
        CString id, name;
        id.Format(_T("%u"), (UINT)bar->GetDlgCtrlID());
        bar->GetWindowText(name);
        saved = reg.WriteString(id, name) && saved;
    }
    return saved;
}

BOOL CRuzaFrameImpl::LoadUserToolbars() {
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    CFrameWnd* frame = LiveFrame();
    if (workspace == NULL || frame == NULL || m_uiUserToolbarFirst == (UINT)-1 || m_uiUserToolbarLast == (UINT)-1 ||
        m_uiUserToolbarLast < m_uiUserToolbarFirst)
        return FALSE;
    const CString path = workspace->GetRegSectionPath(kUserToolbarsKey);
    if (path.IsEmpty()) return FALSE;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    CStringArray values;
    if (!reg.Open(path) || !reg.ReadKeyValues(values)) return FALSE;
    // The ids in the range, in order, each once.
    std::vector<std::pair<UINT, CString>> bars;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        UINT id = 0;
        if (!RuzaFrameImplParseId(values[i], id) || id < m_uiUserToolbarFirst || id > m_uiUserToolbarLast) continue;
        DWORD type = REG_NONE, size = 0;
        if (::RegQueryValueEx(reg.m_hCurrentKey, values[i], NULL, &type, NULL, &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            continue;  // a name is text
        CString name;
        if (!reg.ReadString(values[i], name)) continue;
        if (name.GetLength() > kUserToolbarNameMax) name = name.Left(kUserToolbarNameMax);
        bars.emplace_back(id, name);
    }
    std::sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < bars.size(); ++i) {
        const UINT id = bars[i].first;
        if (i > 0 && bars[i - 1].first == id) continue;
        // An id a window of the frame already has stays with that window.
        if (LiveFrame() == NULL || ::GetDlgItem(frame->GetSafeHwnd(), (int)id) != NULL) continue;
        BOOL taken = FALSE;
        for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != NULL && !taken;) {
            auto* bar = static_cast<CRuzaToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
            taken = bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id;
        }
        if (!taken) MakeUserToolbar(bars[i].second, id);
    }
    return TRUE;
}

void CRuzaFrameImpl::SetFocusToBackstageView() {
    if (CWnd* view = GetBackstageViewWnd()) view->SetFocus();
}
