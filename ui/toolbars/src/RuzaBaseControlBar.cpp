/*
 * Gives the bars their common window behaviour: creation under a parent, visibility, icons, saved
 * state, painting and message routing. CreateEx finds the frame that becomes the dock site.
 * LoadState and Serialize only record the visibility they read, and IsVisible reports that record
 * while a dock state is being restored; otherwise the tab window or the window style decides.
 * Messages travel outward: a bar tries its own handlers first, then its owner, and
 * PreTranslateMessage goes on through the parent frames before dialog keys are handled. An owner
 * may destroy the bar during such a call, so a window guard is asked before the bar is used again.
 */
#include "ui/toolbars/RuzaBaseControlBar.h"

#include "afx/dialog.h"
#include "afx/docview.h"
#include "core/overrides.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaBaseControlBar, CRuzaWnd)

BEGIN_MESSAGE_MAP(CRuzaBaseControlBar, CRuzaWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETICON, &CRuzaBaseControlBar::OnSetIcon)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaBaseControlBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, &CRuzaBaseControlBar::OnHelpHitTest)
    ON_MESSAGE(WM_PRINT, &CRuzaBaseControlBar::OnPrint)
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaBaseControlBar::OnPrintClient)
    ON_WM_SETTINGCHANGE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CObList CRuzaBaseControlBar::m_lstControlBars;

// While this is TRUE, IsVisible answers an untabbed bar's recorded visibility instead of its
// window style.
BOOL CRuzaDockSettings::m_bRestoringDockState = FALSE;
int CRuzaDockSettings::m_nDockingMode = 2;
const CString CRuzaDockSettings::m_strBaseControlBarsSection(_T("RuzaBaseControlBars"));
const CString CRuzaDockSettings::m_strControlBarsSection(_T("RuzaControlBars"));
BOOL CRuzaDockSettings::m_bMinSizeHandling = FALSE;

namespace {

// The stretched side of CalcFixedLayout.
constexpr int kBarStretchedLength = 32767;
// Registry value of the base part of a bar's state.
const TCHAR kBarValueIsVisible[] = _T("IsVisible");
const TCHAR kBarStateKeyName[] = _T("RuzaBaseControlBar");

BOOL BarParentIsDialog(const CWnd* parent) {
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CDialog));
}

}  // namespace

CRuzaBaseControlBar::CRuzaBaseControlBar()
    : m_dwEnabledAlignment(0),
      m_dwStyle(0),
      m_dwControlBarStyle(0),
      m_bRecentVisibleState(FALSE),
      m_bIsRestoredFromRegistry(FALSE),
      m_pParentDockBar(NULL),
      m_pDockBarRow(NULL),
      m_pDockSite(NULL),
      m_nDockingMode(0),
      m_bIsDlgControl(FALSE),
      m_bIsMDITabbed(FALSE),
      m_hGreyIconSmall(NULL),
      m_hGreyIconLarge(NULL),
      m_hWndOwner(NULL) {
    // The list holds plain pointers and owns nothing; the destructor takes the bar out again, so
    // no entry outlives its bar.
    m_lstControlBars.AddTail(this);
}

CRuzaBaseControlBar::~CRuzaBaseControlBar() {
    ForgetGreyIcons();
    if (POSITION pos = m_lstControlBars.Find(this)) {
        m_lstControlBars.RemoveAt(pos);
    }
}

// The bar owns both grey copies. Setting them to NULL makes GetControlBarIcon build a new copy on
// the next request, so this must run whenever the source icon may have changed.
void CRuzaBaseControlBar::ForgetGreyIcons() {
    for (HICON* icon : {&m_hGreyIconSmall, &m_hGreyIconLarge}) {
        if (*icon != NULL)
            ::DestroyIcon(*icon);
        *icon = NULL;
    }
}

// ---------------------------------------------------------------- queries

CWnd* CRuzaBaseControlBar::GetOwner() const {
    // The owner is kept as a handle and tested on each call, so an owner window that has been
    // destroyed gives way to the parent.
    if (m_hWndOwner != NULL && ::IsWindow(m_hWndOwner))
        return CWnd::FromHandle(m_hWndOwner);
    return GetParent();
}

BOOL CRuzaBaseControlBar::IsTabbed() const {
    CWnd* parent = GetParent();
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd));
}

BOOL CRuzaBaseControlBar::IsVisible() const {
    if (IsTabbed()) {
        // The tab may be the bar's wrapper's.
        HWND tabHwnd = NULL;
        CRuzaBaseTabWnd* tabs = GetParentTabWnd(tabHwnd);
        if (tabs == NULL || !tabs->IsWindowVisible())
            return FALSE;
        const int tab = tabs->GetTabFromHwnd(tabHwnd);
        return tab >= 0 && tab < tabs->GetTabsNum() && tabs->IsTabVisible(tab);
    }
    if (CRuzaDockSettings::m_bRestoringDockState)
        return m_bRecentVisibleState;
    // The style bit is read, not IsWindowVisible: a shown bar inside a hidden parent still counts
    // as visible, and SaveState stores it that way.
    return m_hWnd != NULL && (GetStyle() & WS_VISIBLE) != 0;
}

BOOL CRuzaBaseControlBar::CanFloat() const {
    HWND tabHwnd = NULL;
    CRuzaBaseTabWnd* tabs = IsTabbed() ? GetParentTabWnd(tabHwnd) : NULL;
    if (tabs != NULL) {
        // A bar whose tab was just taken out (a tab floating away) answers
        // for itself.
        const int tab = tabs->GetTabFromHwnd(tabHwnd);
        if (tab >= 0)
            return tabs->IsTabDetachable(tab);
    }
    return (m_dwControlBarStyle & RUZA_BAR_CAN_FLOAT) != 0;
}

int CRuzaBaseControlBar::GetDockingMode() const {
    // 0 means the bar has no mode of its own and follows the shared setting.
    return m_nDockingMode != 0 ? m_nDockingMode : CRuzaDockSettings::m_nDockingMode;
}

HICON CRuzaBaseControlBar::GetControlBarIcon(BOOL big) {
    // The flag doubles as the WM_GETICON argument: FALSE is ICON_SMALL, TRUE is ICON_BIG. A grey
    // result belongs to the bar's cache, so the caller must not destroy it, and it is valid only
    // until ForgetGreyIcons runs.
    HICON icon = m_hWnd != NULL ? (HICON)SendMessage(WM_GETICON, (WPARAM)big, 0) : NULL;
    if (icon == NULL || !CRuzaVisualManager::GetInstance()->IsGrayscaleImages())
        return icon;
    HICON& grey = big ? m_hGreyIconLarge : m_hGreyIconSmall;
    if (grey == NULL)
        grey = GetGlobalUtils().CreateGrayIcon(icon);
    // If no grey copy could be made, the coloured icon is returned, and the next call tries again.
    return grey != NULL ? grey : icon;
}

CSize CRuzaBaseControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    // Without stretching the base asks for no room. Stretched, it gives 32767 x 0 when horizontal
    // and 0 x 32767 when vertical.
    if (!stretch)
        return CSize(0, 0);
    return horizontal ? CSize(kBarStretchedLength, 0) : CSize(0, kBarStretchedLength);
}

// Picks the bar's own font, then the stock GUI font in a dialog, then the menu font. The return
// value is the font that was selected before, which the caller has to select back into the device
// context.
CFont* CRuzaBaseControlBar::SelectDefaultFont(CDC* pDC) {
    if (m_hFont != NULL && ::GetObjectType(m_hFont) != OBJ_FONT)
        m_hFont = NULL;  // a font that no longer exists is forgotten
    if (m_hFont != NULL)
        return pDC->SelectObject(CFont::FromHandle(m_hFont));
    if (m_bIsDlgControl)
        return pDC->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    return pDC->SelectObject(CRuzaMenuBar::GetMenuFont());
}

void CRuzaBaseControlBar::CopyState(CRuzaBaseControlBar* source) {
    m_dwEnabledAlignment = source->m_dwEnabledAlignment;
    m_bRecentVisibleState = source->m_bRecentVisibleState;
    m_bIsRestoredFromRegistry = source->m_bIsRestoredFromRegistry;
    m_pDockSite = source->m_pDockSite;
    m_rectRecentBorder = source->m_rectRecentBorder;
    // A source in visual manager mode does not pass on its dialog flag; this bar then keeps its
    // own.
    if (!source->IsVisualManagerMode())
        m_bIsDlgControl = source->m_bIsDlgControl;
    m_dwStyle = source->m_dwStyle;
    m_dwControlBarStyle = source->m_dwControlBarStyle;
}

// ---------------------------------------------------------------- creation and placing

BOOL CRuzaBaseControlBar::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                                   const RECT& rect, CWnd* parent, UINT id, DWORD controlBarStyle,
                                   CCreateContext* context) {
    // Set before the window exists because creation messages such as WM_CREATE arrive inside
    // CWnd::CreateEx, and their handlers may already depend on it.
    m_bIsDlgControl = BarParentIsDialog(parent);
    SetBarStyle(style | GetBarStyle());
    m_dwControlBarStyle = controlBarStyle;
    // The gripper bit stays out of the window style (it would give the
    // window a dialog frame); the low word is the window class's own and
    // carries a toolbar's control style.
    if (!CWnd::CreateEx(exStyle, className, windowName, style & ~(DWORD)CBRS_GRIPPER, rect, parent, id, context))
        return FALSE;
    // A frame as parent is itself the dock site. For any other parent the owning frame is looked
    // up, and the dock site stays NULL if that yields no frame.
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        m_pDockSite = static_cast<CFrameWnd*>(parent);
    else
        m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(parent));
    m_bIsDlgControl = BarParentIsDialog(parent);
    return TRUE;
}

HDWP CRuzaBaseControlBar::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags,
                                       HDWP hdwp) {
    HWND after = insertAfter != NULL ? insertAfter->GetSafeHwnd() : NULL;
    if (hdwp == NULL) {
        ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
        return NULL;
    }
    // DeferWindowPos may return a different handle from the one passed in, so the caller must go
    // on with the returned one.
    HDWP deferred = ::DeferWindowPos(hdwp, m_hWnd, after, x, y, cx, cy, flags);
    if (deferred != NULL)
        return deferred;
    // Deferring failed: the bar moves now and the caller's batch goes on.
    ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    return hdwp;
}

// ---------------------------------------------------------------- state

CString CRuzaBaseControlBar::BuildStateKey(LPCTSTR path, LPCTSTR name, int index, UINT id, int defaultIndex) {
    // An index of -1 stands for "not given", and the default takes its place; LoadState and
    // SaveState pass the control id. With index -1, control id 59 and id 35 the key ends in
    // "RuzaBaseControlBar-59-23"; with id -1 it ends in "RuzaBaseControlBar-59".
    if (index == -1)
        index = defaultIndex;
    CString key;
    // A '-' between the decimal index and the hexadecimal id: glued, two
    // different pairs could share one key (1 and 0x23, 12 and 3) and one
    // bar's state overwrite the other's.
    if (id == (UINT)-1)
        key.Format(_T("%s%s-%d"), path, name, index);
    else
        key.Format(_T("%s%s-%d-%x"), path, name, index, id);
    return key;
}

BOOL CRuzaBaseControlBar::LoadState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockSettings::m_strBaseControlBarsSection, profile);
    const CString key = BuildStateKey(path, kBarStateKeyName, index, id, (int)GetDlgCtrlID());
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    // A missing key leaves the bar unchanged. If the key exists but holds no visibility value, the
    // earlier record stays and the bar still counts as restored. The window itself is neither
    // shown nor hidden here.
    if (!registry.Open(key))
        return FALSE;
    int visible = 0;
    if (registry.ReadInt(kBarValueIsVisible, visible))
        m_bRecentVisibleState = visible != 0;
    m_bIsRestoredFromRegistry = TRUE;
    ForgetGreyIcons();
    return TRUE;
}

BOOL CRuzaBaseControlBar::SaveState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockSettings::m_strBaseControlBarsSection, profile);
    if (path.IsEmpty())
        return FALSE;  // no place to keep it
    const CString key = BuildStateKey(path, kBarStateKeyName, index, id, (int)GetDlgCtrlID());
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
    // A state that was not written is a failure, not a success.
    return registry.CreateKey(key) && registry.WriteInt(kBarValueIsVisible, IsVisible());
}

void CRuzaBaseControlBar::Serialize(CArchive& ar) {
    CRuzaWnd::Serialize(ar);
    if (ar.IsStoring()) {
        // Two DWORDs follow the base class's data, alignment first and then visibility. The
        // reading branch relies on this order and width, so both branches must change together.
        ar << (DWORD)(m_dwStyle & CBRS_ALIGN_ANY) << (DWORD)IsVisible();
        return;
    }
    DWORD alignment = 0;
    DWORD visible = 0;
    ar >> alignment >> visible;
    // The stored alignment replaces the bar's: OR-ed in, it would leave the
    // bar on two sides at once.
    SetBarAlignment(alignment);
    m_bRecentVisibleState = visible != 0;
}

// ---------------------------------------------------------------- painting and messages

void CRuzaBaseControlBar::DoPaint(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    CRect clip;
    pDC->GetClipBox(clip);
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, this, client, clip, FALSE);
}

void CRuzaBaseControlBar::OnPaint() {
    // The paint DC is made even for a hidden bar: BeginPaint validates the update region, and
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if ((GetStyle() & WS_VISIBLE) != 0)
        DoPaint(&dc);
}

BOOL CRuzaBaseControlBar::OnEraseBkgnd(CDC*) {
    // TRUE reports the background as erased; DoPaint fills the whole client area later, which
    // avoids a flash in between.
    return TRUE;
}

LRESULT CRuzaBaseControlBar::OnSetIcon(WPARAM wParam, LPARAM lParam) {
    // The new icon has to be set first, since GetControlBarIcon reads it back with WM_GETICON.
    // Only then are the old grey copies dropped and the tab given its icon. The result is the
    // previous icon, as WM_SETICON callers expect.
    const LRESULT result = Default();
    ForgetGreyIcons();
    if (IsTabbed()) {
        HWND tab = NULL;
        if (CRuzaBaseTabWnd* tabs = GetParentTabWnd(tab)) {
            const int index = tabs->GetTabFromHwnd(tab);
            if (index >= 0 && index < tabs->GetTabsNum())
                tabs->SetTabHicon(index, GetControlBarIcon(FALSE));
        }
    }
    return result;
}

namespace {

// The messages a bar offers its owner when it has no handler of its own;
// every other one passes on to the window's own handlers unchanged.
inline bool OfferedToOwner(UINT message) {
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
        return true;
    default:
        return false;
    }
}

// Tells the library which messages WindowProc passes on as its base does.
struct BarWindowProc : CRuzaBaseControlBar {
    static bool Register() {
        // The predicate is the exact opposite of the first test in WindowProc. Both use
        // OfferedToOwner, so a message added there changes both at once.
        AfxRegisterPassingWindowProc(TAV_FUNCTION_OF(BarWindowProc, WindowProc),
                                     [](UINT message) -> BOOL { return !OfferedToOwner(message); });
        return true;
    }
};
// The initialiser exists for its side effect: it runs the registration while this file's statics
// are constructed.
const bool g_barWindowProcTold = BarWindowProc::Register();

}  // namespace

BOOL CRuzaBaseControlBar::PreTranslateMessage(MSG* msg) {
    if (CRuzaWnd::PreTranslateMessage(msg))
        return TRUE;
    CFrameWnd* topFrame = GetTopLevelFrame();
    // In help mode neither the owners nor the dialog handling see the message; it goes on to
    // normal dispatch.
    if (topFrame != NULL && topFrame->m_bHelpMode != CFrameWnd::HELP_INACTIVE)
        return FALSE;
    const CRuzaWindowGuard self(this);
    for (CWnd* owner = GetOwner(); owner != NULL;) {
        // The handle is taken before the call because the owner may be destroyed by it; afterwards
        // only the handle can tell whether the pointer may still be used.
        const HWND hwndOwner = owner->GetSafeHwnd();
        if (owner->PreTranslateMessage(msg))
            return TRUE;
        if (!self.IsAlive())
            return TRUE;  // gone with the message: nothing left to do
        if (hwndOwner == NULL || !::IsWindow(hwndOwner))
            break;
        owner = owner->GetParentFrame();
    }
    return PreTranslateInput(msg);
}

BOOL CRuzaBaseControlBar::PreTranslateInput(MSG* msg) {
    const BOOL key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    const BOOL mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    // IsDialogMessage dispatches the messages it processes, so only keyboard and mouse input is
    // handed to it. TRUE means the message is finished and must not be dispatched again.
    if (!key && !mouse)
        return FALSE;
    return IsDialogMessage(msg);
}

LRESULT CRuzaBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!OfferedToOwner(message))
        return CRuzaWnd::WindowProc(message, wParam, lParam);
    // Out of line, so that every other message passes on without a frame.
    const auto toOwner = [this, message, wParam, lParam]() __attribute__((noinline)) -> LRESULT {
        LRESULT result = 0;
        // The bar's own message map comes first; the owner gets only what no handler here took.
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        if (owner == NULL || owner->GetSafeHwnd() == NULL)
            return CRuzaWnd::WindowProc(message, wParam, lParam);
        // The owner may destroy the bar: nothing of it is touched then.
        if (!CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), message, wParam, lParam, &result))
            return result;
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header != NULL && (header->code == TTN_GETDISPINFOW || header->code == TTN_GETDISPINFOA)) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                // The text is read only when hinst is NULL, because with an instance set lpszText
                // may be a string resource id and no pointer. A tooltip request the owner left
                // without text goes to the default procedure.
                const BOOL noText = info->hinst == NULL && (info->lpszText == NULL || info->lpszText[0] == 0);
                if (noText)
                    return DefWindowProc(message, wParam, lParam);
            }
        }
        return result;
    };
    return toOwner();
}

LRESULT CRuzaBaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if ((GetStyle() & WS_VISIBLE) == 0)
        return 0;
    // A bar can keep its visible style while the dock bar around it is hidden, so that one is
    // tested too before time is spent on command updates.
    if (m_pParentDockBar != NULL && (m_pParentDockBar->GetEdgeBar()->GetStyle() & WS_VISIBLE) == 0)
        return 0;
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner != NULL && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                            ? static_cast<CFrameWnd*>(owner)
                            : DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(this));
    if (target != NULL)
        OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
}

LRESULT CRuzaBaseControlBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    constexpr LRESULT kToolHelpBase = 0x10000;
    constexpr LRESULT kBarHelpBase = 0x50000;
    // The casts through short keep the sign of coordinates left of or above the client area. Tool
    // 5 yields 0x10005; with no tool hit, a bar of id 0x20 yields 0x50020, and 0 means no help
    // context.
    const INT_PTR hit = OnToolHitTest(CPoint((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)), NULL);
    if (hit != -1)
        return kToolHelpBase + hit;
    const int id = GetDlgCtrlID();
    return id != 0 ? kBarHelpBase + id : 0;
}

LRESULT CRuzaBaseControlBar::OnPrint(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_NONCLIENT) != 0)
        DrawCaption(CDC::FromHandle((HDC)wParam));
    return Default();
}

LRESULT CRuzaBaseControlBar::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    CDC* pDC = CDC::FromHandle((HDC)wParam);
    // Erasing comes before DoPaint, which would otherwise be painted over by a derived bar that
    // erases for itself.
    if ((lParam & PRF_ERASEBKGND) != 0)
        SendMessage(WM_ERASEBKGND, wParam, 0);
    if ((lParam & PRF_CLIENT) != 0)
        DoPaint(pDC);
    return Default();
}

void CRuzaBaseControlBar::OnSettingChange(UINT flags, LPCTSTR section) {
    CRuzaWnd::OnSettingChange(flags, section);
    GetGlobalData().UpdateSystemSettings();
}
