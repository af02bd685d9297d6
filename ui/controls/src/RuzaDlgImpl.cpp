/*
 * Gives a dialog, property sheet or similar owner window a look drawn by the visual manager. It
 * covers wrapped child controls, glass margins, a drawn caption with its own buttons, a shadow, a
 * layout with a size grip, and a saved placement. The owner hands its messages to the methods
 * here. Style flags are set first, and OnChangeVisualManager then turns them into frame, region,
 * shadow and button state. IsOwnerDrawCaption is the switch that most caption code asks before
 * acting. Mouse handling shares a hot and a pressed button id, and resizing shares the grip
 * rectangle and the layout object.
 */
#include "ui/toolbars/RuzaDlgImpl.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/toolbars/RuzaDropDownList.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaProgressCtrl.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/controls/RuzaStatic.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaNcButtonMessage.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaControlsLayout.h"
#include "ui/controls/RuzaPropertySheetSite.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/controls/RuzaStaticLayout.h"
#include "ui/controls/RuzaBackstageViewQuery.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <algorithm>

#ifndef FS_SYNCACTIVE
#define FS_SYNCACTIVE 0x0040  // WM_FLOATSTATUS: the window shares its owner's activation
#endif

namespace {

// Window class names are read up to this many characters.
constexpr int kMaxClassName = 255;
// The group-box button type.
constexpr DWORD kGroupBoxType = 7;
// Erases, includes the children and paints before the call returns, so a change of style shows at
// once over the whole owner.
constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

const TCHAR kPlacementRect[] = _T("WindowRect");
const TCHAR kPlacementFlags[] = _T("Flags");
const TCHAR kPlacementShowCmd[] = _T("ShowCmd");

CString ClassNameOf(HWND hwnd) {
    // The zeroed buffer makes a failed call give an empty string, which matches none of the class
    // names compared in this code.
    TCHAR name[kMaxClassName + 1] = {};
    ::GetClassName(hwnd, name, kMaxClassName);
    return CString(name);
}

// Both ends are allowed: SW_HIDE (0) and SW_MAX pass, while -1 or a number above SW_MAX from the
// registry is refused.
BOOL IsKnownShowCommand(int showCmd) { return showCmd >= SW_HIDE && showCmd <= SW_MAX; }

// Window positions and sizes live in 16 bits; a stored rectangle beyond them
// is not one we wrote, and would overflow when moved between coordinates.
BOOL IsWindowCoordinate(const CRect& rect) {
    // The bounds are inclusive: an edge at 32767 passes and one at 32768 rejects the whole
    // rectangle.
    constexpr LONG kMin = -32768, kMax = 32767;
    for (LONG v : {rect.left, rect.top, rect.right, rect.bottom})
        if (v < kMin || v > kMax) return FALSE;
    return TRUE;
}

}  // namespace

// The owner is held by reference and may have no window yet, which is why so many methods test
// GetSafeHwnd first and only record settings until a window exists.
CRuzaDlgImpl::CRuzaDlgImpl(CWnd& owner)
    : m_Dlg(owner),
      m_bVisualManagerStyle(FALSE),
      m_bVisualManagerNCArea(FALSE),
      m_AeroMargins{0, 0, 0, 0},
      m_bTransparentStaticCtrls(TRUE),
      m_nHotSysButton(0),
      m_nHitSysButton(0),
      m_bWindowRegionGuard(FALSE),
      m_bHasRegion(FALSE),
      m_bHadBorder(FALSE),
      m_bHasCaption(TRUE),
      m_bIsWhiteBackground(FALSE),
      m_bDragClientArea(FALSE),
      m_pLayout(nullptr),
      m_MinSize{0, 0},
      m_bResizeBox(FALSE),
      m_bBackstageMode(FALSE),
      m_bSavePlacement(FALSE),
      m_bWindowPosChanged(FALSE),
      m_pShadow(nullptr) {
}

// Frees the buttons, the layout and the shadow. The control wrappers in m_arSubclassedCtrls are
// not freed here; ClearOwnedWrappers does that and has to be called separately.
CRuzaDlgImpl::~CRuzaDlgImpl() {
    DeleteCaptionButtons();
    delete m_pLayout;
    delete m_pShadow;
}

// ------------------------------------------------------------ visual-manager style

BOOL CRuzaDlgImpl::IsExcludedId(UINT id, const CList<UINT>* extra) const {
    // The list of the current call is looked at as well as the kept one, because the kept one may
    // come from an earlier call and lack these ids.
    if (extra != nullptr && extra->Find(id) != NULL) return TRUE;
    return m_lstNonSubclassedItems_Ids.Find(id) != NULL;
}

BOOL CRuzaDlgImpl::IsExcludedClass(const CString& strClass) const {
    return m_lstNonSubclassedItems.Find(strClass) != NULL;
}

// Picks the wrapper by exact, case-sensitive class name and returns a new object that the caller
// owns. An unlisted class gives nullptr, and the child then stays a plain window.
CWnd* CRuzaDlgImpl::CreateWrapperFor(HWND child) const {
    const CString strClass = ClassNameOf(child);
    if (strClass == _T("Static")) return new CRuzaStatic;
    if (strClass == _T("Button")) {
        // The low four bits of a button's style hold its type. A group box shares the class name
        // "Button" with push buttons and check boxes, so only the type tells them apart: a style
        // ending in 7 gets CRuzaGroup, one ending in 3 gets CRuzaButton.
        if (((DWORD)::GetWindowLong(child, GWL_STYLE) & 0x0F) == kGroupBoxType) return new CRuzaGroup;
        return new CRuzaButton;
    }
    if (strClass == _T("msctls_progress32")) return new CRuzaProgressCtrl;
    if (strClass == _T("msctls_trackbar32")) return new CRuzaSliderCtrl;
    if (strClass == _T("Edit")) return new CRuzaEdit;
    if (strClass == _T("ComboBox")) return new CRuzaComboBox;
    if (strClass == _T("ScrollBar")) return new CRuzaScrollBar;
    if (strClass == _T("msctls_updown32")) return new CRuzaSpinButtonCtrl;
    return nullptr;
}

// Stores the two flags, wraps the direct children that have no C++ object yet, tells them the
// mode, and then rebuilds the frame through OnChangeVisualManager. Switching off keeps the
// wrappers and only sends the children the new mode.
void CRuzaDlgImpl::EnableVisualManagerStyle(BOOL enable, BOOL ncArea, const CList<UINT>* excluded) {
    m_bVisualManagerStyle = enable;
    m_bVisualManagerNCArea = ncArea;
    if (m_Dlg.GetSafeHwnd() == NULL) return;  // the owner's initialisation applies it

    // Only the first list given is kept; a later one counts for its call.
    if (m_lstNonSubclassedItems_Ids.IsEmpty() && excluded != nullptr)
        m_lstNonSubclassedItems_Ids.AddTail(const_cast<CList<UINT>*>(excluded));

    for (HWND child = ::GetWindow(m_Dlg.GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // An excluded id skips everything, including the mode message, so such a control keeps the
        // look it has.
        if (IsExcludedId((UINT)::GetDlgCtrlID(child), excluded)) continue;
        // A child with a permanent CWnd is already attached to an object, either the owner's own
        // member or a wrapper from an earlier call. Subclassing it again would put two objects on
        // one window, so it only gets the message below.
        if (enable && CWnd::FromHandlePermanent(child) == nullptr) {
            if (IsExcludedClass(ClassNameOf(child))) continue;
            if (CWnd* wrapper = CreateWrapperFor(child)) {
                // The array takes ownership here; ClearOwnedWrappers deletes what it holds.
                m_arSubclassedCtrls.Add(wrapper);
                wrapper->SubclassWindow(child);
            }
        }
        ::SendMessage(child, RUZA_ONSETCONTROLVMMODE, (WPARAM)enable, 0);
    }

    // Comes after the loop so that the new wrappers are permanent objects by now and receive the
    // change message as well.
    OnChangeVisualManager();
    if (m_Dlg.IsWindowVisible()) RedrawOwner();
}

void CRuzaDlgImpl::RedrawOwner() {
    m_Dlg.RedrawWindow(NULL, NULL, kRedrawAll);
}

// Gives NULL when the visual manager has no brush for this dialog, so callers can pass the result
// straight on.
HBRUSH CRuzaDlgImpl::DialogBackgroundBrush() {
    CBrush* brush = CRuzaVisualManager::GetInstance()->GetDialogBackgroundBrush(&m_Dlg);
    return brush != nullptr ? (HBRUSH)brush->GetSafeHandle() : NULL;
}

// Tests the two low style bits together. SS_LEFT (0) and SS_CENTER (1) count as text, while
// SS_ICON (3) has both bits set and does not.
BOOL CRuzaDlgImpl::IsTextStatic(CWnd* control) {
    if (control == nullptr || control->GetSafeHwnd() == NULL) return FALSE;
    return ClassNameOf(control->GetSafeHwnd()).CompareNoCase(_T("Static")) == 0 &&
           ((DWORD)control->GetStyle() & 3) != 3;
}

// Chooses text colour, background mode and brush for static and button controls. NULL means that
// no brush was chosen here; that is the answer for a control without a window, an excluded id or
// class, and every type other than CTLCOLOR_STATIC.
HBRUSH CRuzaDlgImpl::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (control == nullptr || control->GetSafeHwnd() == NULL) return NULL;
    // Excluded ids count only while the visual style is on. The class exclusion further down
    // applies in both cases.
    if (m_bVisualManagerStyle && !m_lstNonSubclassedItems_Ids.IsEmpty() &&
        m_lstNonSubclassedItems_Ids.Find((UINT)control->GetDlgCtrlID()) != NULL)
        return NULL;
    if (ctlType != CTLCOLOR_STATIC) return NULL;
    const CString strClass = ClassNameOf(control->GetSafeHwnd());
    if (IsExcludedClass(strClass)) return NULL;

    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    // White needs all three conditions: it was asked for, high contrast is off and the theme is
    // not dark. Otherwise the code falls back to the dialog brush for statics and to a hollow
    // brush for buttons.
    const BOOL whiteAllowed =
        m_bIsWhiteBackground && !GetGlobalData().IsHighContrast() && !manager->IsDarkTheme();
    const DWORD style = (DWORD)control->GetStyle();

    if (strClass == _T("Static")) {
        dc->SetBkMode(TRANSPARENT);
        if (m_bVisualManagerStyle) dc->SetTextColor(GetGlobalData().colorBarText);
        // Transparency is tested before white, so white shows behind text only when transparent
        // statics are off. EnableBackstageMode switches them off for that reason. An icon static
        // fails IsTextStatic and goes on to the brushes below.
        if (m_bTransparentStaticCtrls && IsTextStatic(control)) return (HBRUSH)::GetStockObject(NULL_BRUSH);
        if (whiteAllowed) return (HBRUSH)::GetStockObject(WHITE_BRUSH);
        return DialogBackgroundBrush();
    }
    if (strClass == _T("Button")) {
        // A plain push button has type 0 and skips this branch. A check box (BS_AUTOCHECKBOX, 3)
        // or a group box (7) has type bits set and gets the bar text colour on the dialog
        // background.
        if ((style & 7) != 0 && m_bVisualManagerStyle) {
            dc->SetTextColor(GetGlobalData().colorBarText);
            dc->SetBkMode(TRANSPARENT);
            return DialogBackgroundBrush();
        }
        if ((style & 2) == 0) dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)::GetStockObject(whiteAllowed ? WHITE_BRUSH : NULL_BRUSH);
    }
    return NULL;
}

// ------------------------------------------------------------ glass

BOOL CRuzaDlgImpl::HasAeroMargins() const {
    return m_AeroMargins.cxLeftWidth != 0 || m_AeroMargins.cxRightWidth != 0 || m_AeroMargins.cyTopHeight != 0 ||
           m_AeroMargins.cyBottomHeight != 0;
}

// Calls back with one strip for each margin that is not zero, in the order left, right, top,
// bottom. With a 400 by 300 client area, a left margin of 10 gives (0, 0, 10, 300) and a top
// margin of 30 gives (0, 0, 400, 30). Both cover the corner, so a callback must bear the same
// pixels twice.
void CRuzaDlgImpl::ForEachMarginStrip(const CRect& client, const std::function<void(const CRect&)>& strip) const {
    if (m_AeroMargins.cxLeftWidth != 0)
        strip(CRect(client.left, client.top, client.left + m_AeroMargins.cxLeftWidth, client.bottom));
    if (m_AeroMargins.cxRightWidth != 0)
        strip(CRect(client.right - m_AeroMargins.cxRightWidth, client.top, client.right, client.bottom));
    if (m_AeroMargins.cyTopHeight != 0)
        strip(CRect(client.left, client.top, client.right, client.top + m_AeroMargins.cyTopHeight));
    if (m_AeroMargins.cyBottomHeight != 0)
        strip(CRect(client.left, client.bottom - m_AeroMargins.cyBottomHeight, client.right, client.bottom));
}

// Keeps the margins even without a window and then answers TRUE. With a window it extends the
// frame, tells each direct child whether it lies on glass, and returns what the frame call gave.
BOOL CRuzaDlgImpl::EnableAero(MARGINS& margins) {
    m_AeroMargins = margins;
    // Glass needs the visual style, so it is switched on here when it is off. That call also sets
    // the non-client flag to FALSE; a style that is already on is left as it is, with its flag.
    if (HasAeroMargins() && !m_bVisualManagerStyle) EnableVisualManagerStyle(TRUE, FALSE, nullptr);
    if (m_Dlg.GetSafeHwnd() == NULL) return TRUE;

    const BOOL result = GetGlobalData().DwmExtendFrameIntoClientArea(m_Dlg.GetSafeHwnd(), &m_AeroMargins);
    // The margins may be set while composition is off. Each child is then told FALSE, and
    // OnDWMCompositionChanged runs this method again once that changes.
    const BOOL composition = GetGlobalData().DwmIsCompositionEnabled();
    CRect client;
    m_Dlg.GetClientRect(client);
    for (HWND child = ::GetWindow(m_Dlg.GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        BOOL onGlass = FALSE;
        if (composition && HasAeroMargins()) {
            CRect rect;
            ::GetWindowRect(child, rect);
            // The child's rectangle comes in screen coordinates while the strips are in client
            // ones, so it is converted before the two are compared.
            m_Dlg.ScreenToClient(rect);
            // The first strip that the child touches decides.
            ForEachMarginStrip(client, [&](const CRect& strip) {
                CRect common;
                // Touching is enough: a child from x = 8 to 50 meets a left strip 10 wide and
                // counts as on glass. IntersectRect answers FALSE for an empty rectangle, so a
                // child of no size does not count.
                if (!onGlass && common.IntersectRect(rect, strip)) onGlass = TRUE;
            });
        }
        ::SendMessage(child, RUZA_ONSETCONTROLAERO, (WPARAM)onGlass, 0);
    }
    if (m_Dlg.IsWindowVisible()) RedrawOwner();
    return result;
}

void CRuzaDlgImpl::ClearAeroAreas(CDC* dc) {
    if (!HasAeroMargins() || m_Dlg.GetSafeHwnd() == NULL || !GetGlobalData().DwmIsCompositionEnabled()) return;
    CRect client;
    m_Dlg.GetClientRect(client);
    // Black has a special role on an extended frame: GDI fills it with a zero alpha, and the
    // desktop composition lets the glass show through there.
    ForEachMarginStrip(client, [&](const CRect& strip) { dc->FillSolidRect(strip, RGB(0, 0, 0)); });
}

void CRuzaDlgImpl::OnDWMCompositionChanged() {
    if (m_Dlg.GetSafeHwnd() == NULL) return;
    // The frame and its region are brought up to date before the glass is extended again, because
    // EnableAero rebuilds them only when it has to switch the style on.
    OnChangeVisualManager();
    if (HasAeroMargins()) {
        MARGINS margins = m_AeroMargins;
        EnableAero(margins);
    }
    RedrawOwner();
}

// ------------------------------------------------------------ backstage and looks

void CRuzaDlgImpl::EnableBackstageMode() {
    m_bBackstageMode = TRUE;
    // These two settings work together: opaque statics reach the white brush in OnCtlColor,
    // provided the visual manager reports a white content background.
    m_bTransparentStaticCtrls = FALSE;
    m_bIsWhiteBackground = CRuzaVisualManager::GetInstance()->IsContentBackgroundWhite();
    if (m_Dlg.GetSafeHwnd() == NULL) return;
    for (HWND child = ::GetWindow(m_Dlg.GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessage(child, RUZA_ONSETCONTROBACKSTAGEMMODE, 0, 0);
}

// Keeps a shadow only for thin frame borders with a drawn caption. With layered windows the shadow
// is an object held in m_pShadow; without them it is a setting switched on or off on the owner.
// Repeated calls are fine, as an existing object is updated and not made again.
void CRuzaDlgImpl::UpdateShadowState() {
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const BOOL layered = GetGlobalData().HasLayeredWindows();
    if (!manager->IsThinFrameBorders() || !m_bVisualManagerNCArea || !IsOwnerDrawCaption()) {
        if (!layered) GetGlobalUtils().EnableWindowShadow(&m_Dlg, FALSE);
        delete m_pShadow;
        m_pShadow = nullptr;
        return;
    }
    if (!layered) {
        GetGlobalUtils().EnableWindowShadow(&m_Dlg, TRUE);
    } else if (m_pShadow == nullptr) {
        // Read once, when the object is made. A layout counts as resizable here even if the sizing
        // frame style has not been set.
        const BOOL resizable = (m_Dlg.GetStyle() & WS_THICKFRAME) != 0 || m_pLayout != nullptr;
        m_pShadow = new CRuzaShadowManager(&m_Dlg, resizable);
        m_pShadow->Create(CSize(6, 6), -1, -1, 0, 0);
    } else {
        m_pShadow->UpdateShadow(-1);
    }
}

// Brings the whole owner in line with the current look. A top-level window gets its shadow, frame,
// caption and button states in that order; a child window skips these. Permanently wrapped
// children are told in both cases.
void CRuzaDlgImpl::OnChangeVisualManager() {
    if (m_Dlg.GetSafeHwnd() == NULL) return;
    if ((m_Dlg.GetStyle() & WS_CHILD) == 0) {
        if (m_bVisualManagerNCArea)
            GetGlobalData().EnableNCRendering(m_Dlg.GetSafeHwnd(),
                                              CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled());
        UpdateShadowState();
        // The size and the maximized state are taken before either branch changes the style, since
        // a style change can alter both.
        CRect rect;
        m_Dlg.GetWindowRect(rect);
        const BOOL maximized = m_Dlg.IsZoomed();
        if (!IsOwnerDrawCaption())
            RestorePlatformFrame(rect, maximized);
        else
            TakeOverFrame(maximized);
        // UpdateCaption makes and places the buttons, and UpdateCaptionButtons then sets their
        // enabled state from the system menu, so the order matters on the first run.
        UpdateCaption();
        UpdateCaptionButtons();
    }
    for (HWND child = ::GetWindow(m_Dlg.GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd::FromHandlePermanent(child) != nullptr) ::SendMessage(child, RUZA_CHANGEVISUALMANAGER, 0, 0);
}

// The platform draws the caption: give the border back when a drawn caption
// took it, drop the region, and let the system recompute the frame.
void CRuzaDlgImpl::RestorePlatformFrame(const CRect& rect, BOOL maximized) {
    BOOL borderRestored = FALSE;
    // Only a border that the window once had is given back; a window designed without one keeps
    // its style.
    if ((m_Dlg.GetStyle() & WS_BORDER) == 0 && m_bHadBorder) {
        // Changing the style with SWP_FRAMECHANGED can lead back into UpdateWindowRegion. The
        // guard makes it skip its work, so no region is set halfway through the switch.
        m_bWindowRegionGuard = TRUE;
        m_Dlg.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
        m_bWindowRegionGuard = FALSE;
        borderRestored = TRUE;
    }
    if (m_bHasRegion) {
        m_bHasRegion = FALSE;
        m_Dlg.SetWindowRgn(NULL, TRUE);
    }
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (!(maximized && borderRestored)) {
        // Setting the size a window already has brings no size change, so it goes one pixel up and
        // back: 400 by 300 becomes 401 by 301 and then 400 by 300. Both steps leave position,
        // z-order and activation alone.
        m_Dlg.SetWindowPos(NULL, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
        m_Dlg.SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height(), flags);
        return;
    }
    CRect window;
    m_Dlg.GetWindowRect(window);
    m_Dlg.CalcWindowRect(window, 0);  // adjust by the border
    window.top += GetCaptionHeight();
    m_Dlg.SetWindowPos(NULL, window.left, window.top, window.Width(), window.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// The visual manager draws the caption: no platform border, its region.
void CRuzaDlgImpl::TakeOverFrame(BOOL maximized) {
    BOOL borderRemoved = FALSE;
    if ((m_Dlg.GetStyle() & WS_BORDER) != 0 && m_bHadBorder) {
        m_bWindowRegionGuard = TRUE;
        m_Dlg.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        m_bWindowRegionGuard = FALSE;
        borderRemoved = TRUE;
    }
    CRect window;
    m_Dlg.GetWindowRect(window);
    // The answer is remembered so that RestorePlatformFrame knows whether there is a region to
    // drop later.
    m_bHasRegion = CRuzaVisualManager::GetInstance()->OnSetWindowRegion(&m_Dlg, window.Size());
    // Leaving and entering the maximized state again makes the system ask for the maximized size
    // once more. OnGetMinMaxInfo now sees a window without WS_BORDER and answers with the
    // monitor's work area.
    if (maximized && borderRemoved) {
        m_Dlg.ShowWindow(CRuzaVisualManager::GetInstance()->IsThinFrameBorders() ? SW_RESTORE : SW_MINIMIZE);
        m_Dlg.ShowWindow(SW_SHOWMAXIMIZED);
    }
}

// Ends the link between this object and the controls it wrapped. It should run while the owner
// still has its window, because SavePlacement at the end refuses to write without one.
void CRuzaDlgImpl::ClearOwnedWrappers() {
    for (INT_PTR i = 0; i < m_arSubclassedCtrls.GetSize(); ++i) delete m_arSubclassedCtrls[i];
    m_arSubclassedCtrls.RemoveAll();
    // The hook owner is compared by window handle. The static pointer is cleared so that it does
    // not outlive this object's use of the window.
    if (s_pHookOwner != nullptr && s_pHookOwner->m_Dlg.GetSafeHwnd() == m_Dlg.GetSafeHwnd()) s_pHookOwner = nullptr;
    SavePlacement(nullptr);
}

// ------------------------------------------------------------ pre-translation

BOOL CRuzaDlgImpl::PreTranslateMessage(MSG* msg) {
    if (msg == nullptr) return FALSE;
    // Looked up once, so all cases of one message judge by the same menu, even if handling the
    // message closes it.
    CRuzaPopupMenu* menu = GetActiveMenu();
    switch (msg->message) {
    case WM_SYSKEYDOWN:
        // Alt closes a shown menu, and the key goes no further. Other system keys pass through
        // here untouched.
        if (menu != nullptr && msg->wParam == VK_MENU) {
            menu->SendMessage(WM_CLOSE);
            return TRUE;
        }
        return FALSE;
    case WM_SYSKEYUP:
        // While a menu is shown the release is consumed too, so that letting go of Alt does not
        // activate the window's own menu.
        return menu != nullptr;
    case WM_KEYDOWN:
        // A dialog whose parent is the active menu lives inside that menu. It handles its keys
        // itself, so they are not sent back to the menu around it.
        if (menu != nullptr && menu->IsWindowVisible() && m_Dlg.GetParent() != static_cast<CWnd*>(menu))
            return PreTranslateMenuKey(msg, menu);
        return PreTranslateKeyDown(msg);
    case WM_MOUSEMOVE: {
        // The extracted coordinates are signed, which matters on monitors left of or above the
        // primary one, where screen positions are negative.
        CPoint screen(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        if (::IsWindow(msg->hwnd)) ::ClientToScreen(msg->hwnd, &screen);
        return ProcessMouseMove(screen);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return PreTranslateButton(msg, FALSE);
    case WM_MOUSEWHEEL:
        return PreTranslateMouseWheel(msg);
    default:
        if (RuzaIsNcButtonMessage(msg->message)) return PreTranslateButton(msg, TRUE);
        return FALSE;
    }
}

// Keys go to the shown menu. A drop-down list of an edit lets typing reach
// the edit as well.
BOOL CRuzaDlgImpl::PreTranslateMenuKey(const MSG* msg, CRuzaPopupMenu* menu) {
    // The mode is read before the key is sent, for the same reason as the edit below: after
    // SendMessage the menu pointer is not used again.
    CRuzaPopupMenuBar* bar = menu->GetMenuBar();
    const BOOL listMenu = bar != nullptr && bar->m_bDropDownListMode;
    // The list may close with the key: its edit is read before.
    auto* list = DYNAMIC_DOWNCAST(CRuzaDropDownList, menu);
    CWnd* listEdit = list != nullptr ? list->GetEditWnd() : nullptr;
    const HWND editHwnd = listEdit != nullptr ? listEdit->GetSafeHwnd() : NULL;
    menu->SendMessage(WM_KEYDOWN, msg->wParam, 0);
    if (!listMenu) return TRUE;
    // Only the list's own edit types on; any other focused window does not
    // see keys meant for the list.
    const HWND focus = ::GetFocus();
    // FALSE lets the key go on to the focused window. That happens only if the list has an edit
    // and the focus is on it after the menu has handled the key; in all other cases the key ends
    // here.
    return !(editHwnd != NULL && focus == editHwnd);
}

BOOL CRuzaDlgImpl::PreTranslateButton(const MSG* msg, BOOL nonClient) {
    // Client points are the message window's; non-client ones are screen points.
    CPoint screen(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    if (!nonClient && ::IsWindow(msg->hwnd)) ::ClientToScreen(msg->hwnd, &screen);
    // The handle is kept before the click is processed, as processing may close a menu and destroy
    // the window that the message was meant for.
    const HWND hwnd = msg->hwnd;
    if (ProcessMouseClick(screen)) return TRUE;
    // Closing the menu destroyed the window the press was for.
    if (!nonClient && !::IsWindow(hwnd)) return TRUE;
    // Tested last, so the system menu opens only for a release that no shown menu has claimed.
    if (msg->message == WM_NCRBUTTONUP) return PreTranslateNcRButtonUp(msg);
    return FALSE;
}

// A backstage page gives Home and Escape to the backstage view around it.
BOOL CRuzaDlgImpl::PreTranslateKeyDown(const MSG* msg) {
    if (!m_bBackstageMode || (msg->wParam != VK_HOME && msg->wParam != VK_ESCAPE)) return FALSE;
    CWnd* view = m_Dlg.GetParent();
    while (view != nullptr && !RuzaIsBackstageView(view)) view = view->GetParent();
    // Without a backstage view among the parents the key is still consumed, so Escape does not
    // reach the page's own dialog handling.
    if (view == nullptr) return TRUE;
    if (msg->wParam == VK_ESCAPE) {
        view->SendMessage(WM_CLOSE);
        return TRUE;
    }
    // Home in an edit moves its caret.
    const HWND focus = ::GetFocus();
    if (focus != NULL && ClassNameOf(focus) == _T("Edit")) return FALSE;
    view->SetFocus();
    return TRUE;
}

// A right click on a drawn caption opens the system menu there.
BOOL CRuzaDlgImpl::PreTranslateNcRButtonUp(const MSG* msg) {
    // The message may belong to a child window, and a platform caption brings up its own system
    // menu; both are left alone.
    if (msg->hwnd != m_Dlg.GetSafeHwnd() || !IsOwnerDrawCaption()) return FALSE;
    const CPoint screen(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    // Asks the window itself, which includes the owner's full hit testing. Only the caption and
    // the icon area lead on; a press over a caption button does not.
    const LRESULT hit = m_Dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTCAPTION && hit != HTSYSMENU) return FALSE;
    CMenu* sysMenu = m_Dlg.GetSystemMenu(FALSE);
    if (sysMenu == nullptr || sysMenu->GetSafeHmenu() == NULL) return FALSE;
    const HWND hwnd = m_Dlg.GetSafeHwnd();
    // TPM_RETURNCMD makes the call wait and return the chosen command without sending it; 0 means
    // that nothing was chosen. The menu runs its own message loop, in which the owner can be
    // destroyed, hence the saved handle and the check before sending.
    const UINT command = (UINT)::TrackPopupMenu(sysMenu->GetSafeHmenu(), TPM_RETURNCMD | TPM_LEFTALIGN, screen.x,
                                                screen.y, 0, hwnd, NULL);
    if (command == 0) return FALSE;
    if (::IsWindow(hwnd)) ::SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

// The wheel scrolls a shown menu and never what lies behind it; without a
// menu it may go to the window under the cursor.
BOOL CRuzaDlgImpl::PreTranslateMouseWheel(const MSG* msg) {
    // Without a frame no popup registers as the layer's active menu: the one
    // shown from a dialog counts then.
    CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
    if (menu == nullptr) menu = GetActiveMenu();
    if (menu != nullptr) {
        // A menu that cannot scroll still consumes the wheel, so the content behind it does not
        // move.
        if (menu->IsScrollable()) menu->SendMessage(WM_MOUSEWHEEL, msg->wParam, msg->lParam);
        return TRUE;
    }
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    // Forwarding needs an enabled owner and a workspace that asks for it. A dialog disabled by a
    // modal one on top therefore forwards nothing.
    if (!m_Dlg.IsWindowEnabled() || workspace == nullptr || !workspace->m_bForwardMouseWheel) return FALSE;
    return CRuzaGlobalUtils::ForwardMouseWheel(msg->wParam, msg->lParam);
}

BOOL CRuzaDlgImpl::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != 1) return FALSE;  // accelerators only
    const UINT command = LOWORD(wParam);
    CRuzaToolBar::AddCommandUsage(command);
    // With a menu open the command ends here, unless the owner lives inside that menu. User tools
    // are asked only after this check, so an accelerator starts none while a menu is shown.
    if (CRuzaPopupMenu* menu = GetActiveMenu()) {
        if (m_Dlg.GetParent() != static_cast<CWnd*>(menu)) {
            // The accelerator closes the menu instead of running behind it.
            menu->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            return TRUE;
        }
    }
    if (CRuzaUserToolsManager* tools = GetUserToolsManager())
        if (tools->InvokeTool(command)) return TRUE;
    return FALSE;
}

// ------------------------------------------------------------ layout and size grip

void CRuzaDlgImpl::EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip) {
    delete m_pLayout;
    m_pLayout = nullptr;
    if (!enable) return;
    if (layoutClass == nullptr) layoutClass = RUNTIME_CLASS(CRuzaStaticLayout);
    if (!layoutClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaControlsLayout))) return;  // refused
    m_pLayout = static_cast<CRuzaControlsLayout*>(layoutClass->CreateObject());
    m_bResizeBox = sizeGrip;
}

// Attaches the layout and, for top-level dialogs and sheets, exchanges the fixed frame for a
// sizing one. It returns 0 on success and -1 when the layout cannot be created; the layout is then
// already deleted.
int CRuzaDlgImpl::OnCreate() {
    if (GetGlobalData().isRTL) m_Dlg.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    const BOOL child = (m_Dlg.GetStyle() & WS_CHILD) != 0;
    if (child) m_bResizeBox = FALSE;
    if (m_pLayout == nullptr) return 0;
    if (!m_pLayout->Create(&m_Dlg)) {
        delete m_pLayout;
        m_pLayout = nullptr;
        return -1;
    }

    CRect client;
    // Measured before the style changes, so the outer size worked out below keeps the client area
    // as it was designed.
    m_Dlg.GetClientRect(client);
    const BOOL isDialog = m_Dlg.IsKindOf(RUNTIME_CLASS(CRuzaDialog));
    const BOOL isSheet = CRuzaPropertySheetSite::Of(&m_Dlg) != NULL;
    if (!child && (isDialog || isSheet)) {
        // A sizing frame around the designed client area, which is also the
        // smallest a dialog may become.
        m_Dlg.ModifyStyle(DS_MODALFRAME, WS_POPUP | WS_THICKFRAME);
        CRect window = client;
        ::AdjustWindowRectEx(window, (DWORD)m_Dlg.GetStyle(), m_Dlg.GetMenu() != nullptr,
                             (DWORD)m_Dlg.GetExStyle());
        if (m_bVisualManagerNCArea && IsOwnerDrawCaption() &&
            !CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled()) {
            // The drawn caption takes one caption height more, half above.
            const int caption = ::GetSystemMetrics(SM_CYCAPTION);
            // The odd pixel goes below: a caption of 23 moves the top up by 11 and the bottom down
            // by 12, together exactly 23.
            window.top -= caption / 2;
            window.bottom += caption - caption / 2;
        }
        m_Dlg.SetWindowPos(NULL, 0, 0, window.Width(), window.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        // The outer size is stored, since OnGetMinMaxInfo passes it on as the smallest tracking
        // size, which includes the frame. A sheet gets none from here.
        if (isDialog) m_MinSize = POINT{window.Width(), window.Height()};
    }
    if (!isSheet && !m_Dlg.IsKindOf(RUNTIME_CLASS(CRuzaPropertyPage))) m_pLayout->SetMinSize(client.Size());
    return 0;
}

// Moves the grip to the current bottom right corner and then lets the layout place the controls.
// It does nothing without a layout.
void CRuzaDlgImpl::AdjustControlsLayout() {
    if (m_pLayout == nullptr) return;
    BOOL changed = FALSE;
    if (!m_bResizeBox) {
        if (!m_rectResizeBox.IsRectEmpty()) {
            m_rectResizeBox.SetRectEmpty();
            changed = TRUE;
        }
    } else {
        if (!m_rectResizeBox.IsRectEmpty()) {
            // The old place is invalidated before the rectangle is overwritten; otherwise the
            // grip's former image would stay behind after the window grows.
            m_Dlg.InvalidateRect(m_rectResizeBox, TRUE);
            changed = TRUE;
        }
        CRect client;
        m_Dlg.GetClientRect(client);
        m_rectResizeBox = CRect(client.right - ::GetSystemMetrics(SM_CXVSCROLL),
                                client.bottom - ::GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom);
        if (!m_rectResizeBox.IsRectEmpty()) {
            m_Dlg.InvalidateRect(m_rectResizeBox, TRUE);
            changed = TRUE;
        }
    }
    // Paints the grip's old and new places before the controls are moved.
    if (changed) m_Dlg.UpdateWindow();
    m_pLayout->AdjustLayout();
}

void CRuzaDlgImpl::DrawResizeBox(CDC* dc) {
    if (m_rectResizeBox.IsRectEmpty()) return;
    if (GetGlobalData().IsHighContrast()) dc->SetBkMode(TRANSPARENT);
    CRuzaVisualManager::GetInstance()->OnDrawDialogSizeBox(dc, &m_Dlg, m_rectResizeBox);
}

void CRuzaDlgImpl::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (info == nullptr) return;
    // The platform would maximize a window without WS_BORDER over the whole monitor, taskbar
    // included, so the area is given here.
    if (m_Dlg.GetSafeHwnd() != NULL && (m_Dlg.GetStyle() & WS_BORDER) == 0) SetMaximizedArea(info);
    if (m_pLayout != nullptr && m_MinSize.x > 0 && m_MinSize.y > 0) {
        info->ptMinTrackSize.x = m_MinSize.x;
        info->ptMinTrackSize.y = m_MinSize.y;
    }
}

// A borderless owner maximizes into its monitor's work area, leaving two
// pixels at each edge where an auto-hide taskbar waits.
void CRuzaDlgImpl::SetMaximizedArea(MINMAXINFO* info) {
    CRect rect;
    // A minimized window's rectangle is a parking place away from the monitors. The normal
    // position is used in its stead to find the monitor.
    if (m_Dlg.IsIconic()) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        m_Dlg.GetWindowPlacement(&wp);
        rect = wp.rcNormalPosition;
    } else {
        m_Dlg.GetWindowRect(rect);
    }
    CRect area;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfo(::MonitorFromPoint(rect.CenterPoint(), MONITOR_DEFAULTTONEAREST), &mi)) {
        area = mi.rcWork;
        // The maximized position is counted from the monitor's own corner. For a monitor at x =
        // 1920 with the work area (1920, 0, 3840, 1040), this gives (0, 0, 1920, 1040).
        area.OffsetRect(-mi.rcMonitor.left, -mi.rcMonitor.top);
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    }
    static BOOL edgesRead = FALSE;  // read once per process
    if (!edgesRead) {
        edgesRead = TRUE;
        GetGlobalData().UpdateTaskbarAutoHideEdges();
    }
    const DWORD edges = GetGlobalData().taskbarAutoHideEdges;
    // One bit for each edge: 8 bottom, 4 top, 2 right, 1 left. A work area 1040 high with bit 8
    // set becomes 1038, and the taskbar can still be called up with the mouse.
    if (edges & 8) area.bottom -= 2;
    if (edges & 4) area.top += 2;
    if (edges & 2) area.right -= 2;
    if (edges & 1) area.left += 2;
    info->ptMaxPosition = area.TopLeft();
    info->ptMaxSize = CPoint(area.Width(), area.Height());
}

// Asks in order of precedence: size grip, draggable client area, caption buttons, then icon and
// caption. 0 means that this object has no answer for the point. Caption tracking uses the same
// method, so the hover and the press agree on where a button is.
LRESULT CRuzaDlgImpl::OnNcHitTest(CPoint screen) {
    CPoint client = screen;
    m_Dlg.ScreenToClient(&client);
    // A mirrored window counts client x from the right, so its grip appears at the bottom left on
    // the screen and needs the matching sizing direction.
    if (!m_rectResizeBox.IsRectEmpty() && m_rectResizeBox.PtInRect(client))
        return (m_Dlg.GetExStyle() & WS_EX_LAYOUTRTL) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    if (m_bDragClientArea && (m_Dlg.GetStyle() & WS_CHILD) == 0 && !m_Dlg.IsIconic() && !m_Dlg.IsZoomed()) {
        CRect rect;
        m_Dlg.GetClientRect(rect);
        // Only the dialog itself, not one of its controls (asking the window
        // under the point would hit-test this window again).
        if (rect.PtInRect(client) &&
            ::ChildWindowFromPointEx(m_Dlg.GetSafeHwnd(), client, CWP_SKIPINVISIBLE) == m_Dlg.GetSafeHwnd())
            return HTCAPTION;
    }
    if (!IsOwnerDrawCaption()) return 0;
    // The button and caption rectangles are measured from the window's corner, not the client
    // area's, so the point is shifted to match.
    const CPoint point = ToCaptionPoint(client);
    for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaFrameCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
        if (button->GetRect().PtInRect(point)) return button->GetHit();
    }
    const CRect caption = GetCaptionRect();
    if (!caption.PtInRect(point)) return 0;
    // A tool window shows no icon, so its whole caption serves for dragging.
    if (m_Dlg.GetExStyle() & WS_EX_TOOLWINDOW) return HTCAPTION;
    CRect icon = caption;
    // With small icons 16 wide, the first 18 pixels of the caption open the system menu; a
    // maximized window adds its frame width.
    icon.right = icon.left + ::GetSystemMetrics(SM_CXSMICON) + 2;
    if (m_Dlg.IsZoomed()) icon.right += GetGlobalUtils().GetWindowFrameSize(&m_Dlg).cx;
    return icon.PtInRect(point) ? HTSYSMENU : HTCAPTION;
}

// ------------------------------------------------------------ saved placement

BOOL CRuzaDlgImpl::GetPlacementStorageKey(LPCTSTR section, CString& key) {
    key.Empty();
    CString strName;
    if (const CRuzaDialog* dialog = DYNAMIC_DOWNCAST(CRuzaDialog, &m_Dlg)) {
        LPCTSTR templateName = dialog->m_lpszTemplateName;
        if (templateName == nullptr) return FALSE;
        if (IS_INTRESOURCE(templateName))
            strName.Format(_T("%d"), (int)(UINT_PTR)templateName);
        else
            strName = templateName;
    } else {
        const CRuntimeClass* runtime = m_Dlg.GetRuntimeClass();
        strName = runtime != nullptr ? CString(runtime->m_lpszClassName) : CString();
        // The plain base classes are refused because unrelated windows of the same base class
        // would share one key and overwrite each other's placement.
        if (strName.IsEmpty() || strName == _T("CRuzaDialog") || strName == _T("CRuzaPropertySheet")) return FALSE;
    }
    if (strName.IsEmpty()) return FALSE;
    CString strPrefix;
    if (CRuzaAppWorkspace* workspace = GetAppWorkspace())
        strPrefix = GetRegistryPath(workspace->m_strRegSection, section);
    key.Format(_T("%sRuzaDialog-%s"), (LPCTSTR)strPrefix, (LPCTSTR)strName);
    return TRUE;
}

// Reads a stored placement into placement; FALSE when it is missing or not
// sound (then nothing may be applied).
BOOL CRuzaDlgImpl::ReadPlacement(LPCTSTR section, WINDOWPLACEMENT& placement) {
    CString key;
    if (!GetPlacementStorageKey(section, key)) return FALSE;
    placement.length = sizeof(placement);
    // Starts from the window's present placement, so whatever is not replaced below keeps a valid
    // value.
    if (!m_Dlg.GetWindowPlacement(&placement)) return FALSE;

    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    if (!registry.Open(key)) return FALSE;
    CRect rect;
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    // All three values must be readable. A partly written key counts as missing, and placement may
    // be partly filled then, so callers must go by the answer.
    if (!registry.ReadRect(kPlacementRect, rect) || !registry.ReadInt(kPlacementFlags, flags) ||
        !registry.ReadInt(kPlacementShowCmd, showCmd))
        return FALSE;
    // A stored value we would not have written: keep the template's place.
    if (rect.IsRectEmpty() || !IsKnownShowCommand(showCmd) || !IsWindowCoordinate(rect)) return FALSE;

    MONITORINFO info{};
    info.cbSize = sizeof(info);
    CRect work;
    if (::GetMonitorInfo(::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Off every monitor (one that is gone): the window keeps its place but
    // still opens as it was shown.
    CRect common;
    if (common.IntersectRect(rect, work)) {
        // Stored in screen coordinates; the placement takes workspace ones.
        CRect system;
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &system, 0);
        // The reverse of the shift in SavePlacement. With a taskbar 40 high at the top of the
        // primary monitor, a stored top of 140 becomes 100 again.
        rect.OffsetRect(-system.left, -system.top);
        placement.rcNormalPosition = rect;
    }
    placement.showCmd = (UINT)showCmd;
    return TRUE;
}

BOOL CRuzaDlgImpl::LoadPlacement(LPCTSTR section) {
    // Applies a placement at most once until the next save: m_bWindowPosChanged records that it
    // was done. The applying flag turns away a nested call, since moving the window sends messages
    // that may lead back here.
    if (!m_bSavePlacement || m_bWindowPosChanged || m_bApplyingPlacement || m_Dlg.GetSafeHwnd() == NULL ||
        (m_Dlg.GetStyle() & WS_CHILD) != 0)
        return FALSE;
    WINDOWPLACEMENT placement{};
    if (!ReadPlacement(section, placement)) return FALSE;

    BOOL applied;
    // Placing the window can destroy the owner, and this object with it. The handle is therefore
    // copied to a local, and no member is touched until it has been checked.
    const HWND hwnd = m_Dlg.GetSafeHwnd();
    m_bApplyingPlacement = TRUE;
    if (CRuzaDialog* dialog = DYNAMIC_DOWNCAST(CRuzaDialog, &m_Dlg))
        applied = dialog->SetWindowPlacementEx(placement);
    else if (CRuzaPropertySheetSite* sheet = CRuzaPropertySheetSite::Of(&m_Dlg))
        applied = sheet->SetWindowPlacementEx(placement);
    else
        applied = SetWindowPlacement(placement);
    if (!::IsWindow(hwnd)) return FALSE;  // the owner went while it was placed
    m_bApplyingPlacement = FALSE;
    m_bWindowPosChanged = applied;
    // What applying gave, not a fixed TRUE.
    return applied;
}

BOOL CRuzaDlgImpl::SetWindowPlacement(WINDOWPLACEMENT& placement) {
    // Kept as asked: a restore already done answers TRUE and changes nothing.
    if (m_bWindowPosChanged) return TRUE;
    if (m_Dlg.GetSafeHwnd() == NULL) return FALSE;
    // A normal window is placed with SetWindowPos, which expects screen coordinates. The other
    // show states go through the platform's placement call, which takes workspace coordinates as
    // they are.
    if (placement.showCmd == SW_SHOWNORMAL) {
        // The normal position is in workspace coordinates.
        CRect system;
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &system, 0);
        CRect rect = placement.rcNormalPosition;
        rect.OffsetRect(system.left, system.top);
        UINT flags = SWP_NOZORDER | SWP_NOOWNERZORDER;
        // Without a layout the controls would not follow a new size, so the window is only moved
        // and keeps the size it has.
        if (m_pLayout == nullptr) flags |= SWP_NOSIZE;
        return m_Dlg.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), flags);
    }
    return m_Dlg.SetWindowPlacement(&placement);
}

// Writes the normal position, flags and show state of a top-level window. A maximized window thus
// stores the size it would be restored to along with its maximized state.
BOOL CRuzaDlgImpl::SavePlacement(LPCTSTR section) {
    if (!m_bSavePlacement || m_Dlg.GetSafeHwnd() == NULL || (m_Dlg.GetStyle() & WS_CHILD) != 0) return FALSE;
    CString key;
    if (!GetPlacementStorageKey(section, key)) return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!m_Dlg.GetWindowPlacement(&placement)) return FALSE;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
    if (!registry.CreateKey(key)) return FALSE;
    // The next load may apply the stored placement again. This happens only once the key is open,
    // so an earlier failure leaves the record as it was.
    m_bWindowPosChanged = FALSE;

    CRect system;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &system, 0);
    CRect rect = placement.rcNormalPosition;
    // Shifts from workspace to screen coordinates: with the primary work area starting at (0, 40),
    // a normal top of 100 is stored as 140.
    rect.OffsetRect(system.left, system.top);
    // Each write keeps its own result, so a failed one does not stop the others from being tried;
    // the method still reports the failure.
    const BOOL rectOk = registry.WriteRect(kPlacementRect, rect);
    const BOOL flagsOk = registry.WriteInt(kPlacementFlags, (int)placement.flags);
    const BOOL showOk = registry.WriteInt(kPlacementShowCmd, (int)placement.showCmd);
    return rectOk && flagsOk && showOk;
}

// ------------------------------------------------------------ caption and frame

namespace {

// Hit codes of the caption buttons.
constexpr UINT kHitClose = 19;
constexpr UINT kHitMaximize = 26;
constexpr UINT kHitMinimize = 27;
constexpr UINT kHitHelp = 28;
constexpr DWORD kContextHelpStyle = 0x2000;

}  // namespace

BOOL CRuzaDlgImpl::IsOwnerDrawCaption() const {
    // A window with a menu bar leaves its caption to the platform, whatever the flags say.
    if (m_Dlg.GetSafeHwnd() != NULL && ::GetMenu(m_Dlg.GetSafeHwnd()) != NULL) return FALSE;
    return m_bVisualManagerStyle && m_bVisualManagerNCArea && CRuzaVisualManager::GetInstance()->IsOwnerDrawCaption();
}

int CRuzaDlgImpl::GetCaptionHeight() const {
    if (m_Dlg.GetSafeHwnd() == NULL) return 0;
    // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME. TakeOverFrame removes WS_BORDER, so the
    // style test alone would then report no caption; m_bHasCaption keeps the height available.
    if ((m_Dlg.GetStyle() & WS_CAPTION) != WS_CAPTION && !m_bHasCaption) return 0;
    return ::GetSystemMetrics((m_Dlg.GetExStyle() & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// Turns a client point into the coordinates that GetCaptionRect uses, counted from the window's
// corner. With a frame of 8 and a caption of 23, client (0, -10) becomes (8, 21). A maximized
// window adds only the caption height. Any change here has to be matched there.
CPoint CRuzaDlgImpl::ToCaptionPoint(CPoint client) const {
    const BOOL iconic = m_Dlg.IsIconic();
    CSize frame = (iconic || m_Dlg.IsZoomed()) ? CSize(0, 0) : GetGlobalUtils().GetWindowFrameSize(&m_Dlg);
    if (m_Dlg.IsZoomed()) return CPoint(client.x, client.y + GetCaptionHeight());
    return CPoint(client.x + frame.cx, client.y + frame.cy + (iconic ? 0 : GetCaptionHeight()));
}

CRect CRuzaDlgImpl::GetCaptionRect() const {
    if (m_Dlg.GetSafeHwnd() == NULL) return CRect();
    if ((m_Dlg.GetStyle() & WS_CAPTION) != WS_CAPTION && !m_bHasCaption) return CRect();
    const BOOL iconic = m_Dlg.IsIconic();
    const CSize frame =
        (iconic || m_Dlg.IsZoomed()) ? CSize(0, 0) : GetGlobalUtils().GetWindowFrameSize(&m_Dlg);
    const int height = GetCaptionHeight();
    CRect window;
    m_Dlg.GetWindowRect(window);
    m_Dlg.ScreenToClient(window);
    // Moves the window's corner to the origin. With a frame of 8 and a caption of 23 the corner
    // lies at client (-8, -31); adding 8 and 31 gives (0, 0), and the caption then runs from y = 8
    // to 31.
    window.OffsetRect(frame.cx, frame.cy + (iconic ? 0 : height));
    CRect caption(window.left + frame.cx, window.top + frame.cy, window.right - frame.cx, window.top + frame.cy + height);
    if (iconic) {
        caption.right -= ::GetSystemMetrics(SM_CXDLGFRAME);
        caption.top += ::GetSystemMetrics(SM_CYDLGFRAME);
    }
    return caption;
}

BOOL CRuzaDlgImpl::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
    if (params == nullptr || !IsOwnerDrawCaption()) return FALSE;
    // Takes the caption's height from the top of the client area and leaves the other edges to the
    // caller. The answer is TRUE only for a maximized window, so the top has changed even when the
    // method returns FALSE.
    params->rgrc[0].top += GetCaptionHeight();
    return (m_Dlg.GetStyle() & WS_MAXIMIZE) != 0;
}

BOOL CRuzaDlgImpl::OnNcPaint() {
    // While the system settings are read again the platform paints.
    if (GetGlobalData().updatingSettings || !IsOwnerDrawCaption()) return FALSE;
    return CRuzaVisualManager::GetInstance()->OnNcPaint(&m_Dlg, m_lstCaptionSysButtons, m_rectRedraw);
}

void CRuzaDlgImpl::RedrawFrame() {
    m_Dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | RDW_UPDATENOW);
}

// The hot and pressed ids are cleared along with the objects, so neither keeps naming a button
// that no longer exists.
void CRuzaDlgImpl::DeleteCaptionButtons() {
    while (!m_lstCaptionSysButtons.IsEmpty()) delete m_lstCaptionSysButtons.RemoveHead();
    m_nHotSysButton = m_nHitSysButton = 0;
}

void CRuzaDlgImpl::UpdateCaption() {
    if (!IsOwnerDrawCaption()) return;
    const DWORD style = (DWORD)m_Dlg.GetStyle();
    if (m_lstCaptionSysButtons.IsEmpty() && (style & WS_SYSMENU) && m_Dlg.GetSystemMenu(FALSE) != nullptr) {
        // Made once; a later style change adds or removes none.
        m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitClose));
        if (style & WS_MAXIMIZEBOX) m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitMaximize));
        if (style & WS_MINIMIZEBOX) m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitMinimize));
        if ((style & kContextHelpStyle) && !m_Dlg.IsKindOf(RUNTIME_CLASS(CPropertySheet)))
            m_lstCaptionSysButtons.AddTail(new CRuzaFrameCaptionButton(kHitHelp));
    }
    const CRect caption = GetCaptionRect();
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    // The visual manager may place the buttons itself. Otherwise they go from right to left in
    // list order. In a caption ending at x = 300, buttons 40 wide start at 260 for close, 220 for
    // maximize and 180 for minimize.
    if (!manager->OnLayoutCaptionButtons(&m_Dlg, m_lstCaptionSysButtons, caption)) {
        CSize size = manager->GetNcCaptionButtonSize(FALSE);
        // Leaves at least one pixel above and below: a button 30 high in a caption of 23 is cut to
        // 21.
        size.cy = std::min<int>(size.cy, caption.Height() - 2);
        const int y = std::max<int>(caption.top, caption.top + (caption.Height() - size.cy) / 2);
        int x = caption.right - size.cx;
        for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
            button->m_rect = CRect(x, y, x + size.cx, y + size.cy);
            x -= size.cx;
        }
    }
    m_Dlg.SendMessage(RUZA_ONAFTERUPDATECAPTION);
    RedrawFrame();
}

// Also for a caption the platform draws: buttons made under a look that
// drew it follow the system menu, or go with the system menu.
void CRuzaDlgImpl::UpdateCaptionButtons() {
    if (m_Dlg.GetSafeHwnd() == NULL) return;
    if (m_Dlg.GetStyle() & WS_SYSMENU) {
        CMenu* menu = m_Dlg.GetSystemMenu(FALSE);
        if (menu == nullptr) return;
        for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
            UINT command = 0;
            switch (button->GetHit()) {
            case kHitClose: command = SC_CLOSE; break;
            case kHitMaximize: command = SC_MAXIMIZE; break;
            case kHitMinimize: command = SC_MINIMIZE; break;
            default: continue;  // the help button keeps its state
            }
            // A missing item counts as greyed.
            const UINT state = menu->GetMenuState(command, MF_BYCOMMAND);
            // GetMenuState answers -1 for an item that is not there. All bits are set in that
            // value, so it is tested by itself before the grey bit is looked at.
            button->m_bEnabled = state != (UINT)-1 && (state & MF_GRAYED) == 0;
        }
    } else {
        DeleteCaptionButtons();
    }
    m_Dlg.SendMessage(RUZA_ONAFTERUPDATECAPTION);
    RedrawFrame();
}

CRuzaFrameCaptionButton* CRuzaDlgImpl::FindCaptionButton(UINT hit) const {
    return RuzaFindCaptionButton(m_lstCaptionSysButtons, hit);
}

void CRuzaDlgImpl::RedrawCaptionButton(CRuzaFrameCaptionButton* button) {
    if (button == nullptr) return;
    // The rectangle reaches OnNcPaint through this member. WM_NCPAINT is sent, not posted, so the
    // painting is finished when the member is emptied again, and later paints are not given this
    // button's area.
    m_rectRedraw = button->GetRect();
    m_Dlg.SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    m_Dlg.UpdateWindow();
}

void CRuzaDlgImpl::OnNcMouseMove(UINT, CPoint screen) {
    if (IsOwnerDrawCaption()) OnTrackCaptionButtons(screen);
}

void CRuzaDlgImpl::OnMouseMove(CPoint client) {
    if (!IsOwnerDrawCaption()) return;
    m_Dlg.ClientToScreen(&client);
    OnTrackCaptionButtons(client);
}

// Lets the shared tracking routine follow the button under the point. It works on the two id
// members directly and repaints through RedrawCaptionButton.
void CRuzaDlgImpl::OnTrackCaptionButtons(CPoint screen) {
    if (GetActiveMenu() != nullptr) return;  // the shown menu has the mouse
    RuzaTrackCaptionButtons(m_lstCaptionSysButtons, (UINT)OnNcHitTest(screen), m_nHotSysButton, m_nHitSysButton, m_Dlg,
                            [this](CRuzaFrameCaptionButton* button) { RedrawCaptionButton(button); });
}

// Presses the button that tracking last marked as hot and ignores the point itself, so
// OnTrackCaptionButtons must have run before.
void CRuzaDlgImpl::OnLButtonDown(CPoint) {
    CRuzaFrameCaptionButton* button = FindCaptionButton(m_nHotSysButton);
    if (button == nullptr) return;
    m_nHitSysButton = m_nHotSysButton;
    button->m_bPushed = TRUE;
    RedrawCaptionButton(button);
}

void CRuzaDlgImpl::OnLButtonUp(CPoint) {
    if (!IsOwnerDrawCaption()) return;
    const UINT pressed = m_nHitSysButton;
    if (pressed != kHitClose && pressed != kHitMaximize && pressed != kHitMinimize && pressed != kHitHelp) return;
    // Both ids are copied first, because ending the tracking resets the members they come from.
    const UINT hot = m_nHotSysButton;
    StopCaptionButtonsTracking();
    if (hot != pressed) return;  // released away from the button
    UINT command = SC_CONTEXTHELP;
    switch (pressed) {
    case kHitClose: command = SC_CLOSE; break;
    // The command follows the window's present state, so the same button maximizes a normal window
    // and restores a maximized one.
    case kHitMaximize: command = (m_Dlg.GetStyle() & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE; break;
    case kHitMinimize: command = m_Dlg.IsIconic() ? SC_RESTORE : SC_MINIMIZE; break;
    default: break;
    }
    // Posted so that the click handling has ended before the command runs; a close command can
    // destroy the owner and this object.
    m_Dlg.PostMessage(WM_SYSCOMMAND, command);
}

// A press on a caption button counts without a hover seen first. The hover
// takes the mouse, so that the press comes to the client area; input read in
// one batch (while a run keeps the program busy) brings the press before the
// hover was handled, and a click without a move brings none. Such a press
// comes here: the hot button follows its own point.
BOOL CRuzaDlgImpl::OnNcLButtonDown(UINT hit, CPoint screen) {
    if (!IsOwnerDrawCaption() || FindCaptionButton(hit) == nullptr) return FALSE;
    OnTrackCaptionButtons(screen);
    OnLButtonDown(screen);
    return TRUE;
}

// The release of such a press, read before the mouse was taken.
BOOL CRuzaDlgImpl::OnNcLButtonUp(UINT hit, CPoint screen) {
    if (!IsOwnerDrawCaption()) return FALSE;
    // Looked up before the release is handled. The answer TRUE keeps the release over a button
    // from the platform even when no press was recorded.
    const BOOL onButton = FindCaptionButton(hit) != nullptr;
    if (m_nHitSysButton != 0) {
        OnTrackCaptionButtons(screen);
        OnLButtonUp(screen);
    }
    return onButton;
}

void CRuzaDlgImpl::StopCaptionButtonsTracking() {
    RuzaStopCaptionButtonsTracking(m_lstCaptionSysButtons, m_nHotSysButton, m_nHitSysButton,
                                   [this](CRuzaFrameCaptionButton* button) { RedrawCaptionButton(button); });
}

void CRuzaDlgImpl::OnNcActivate(BOOL& active) {
    int& flags = CRuzaWndFlagsAccess::Of(m_Dlg);
    const BOOL stayActive = (flags & WF_STAYACTIVE) != 0;
    // The bit is taken off while the frame is painted, so the caption shows the state passed in,
    // and is put back below. UpdateShadow runs last because it reads the bit.
    flags &= ~WF_STAYACTIVE;
    // A disabled owner, such as one behind a modal dialog, is shown as inactive even if asked
    // otherwise.
    if (!m_Dlg.IsWindowEnabled()) active = FALSE;
    if (IsOwnerDrawCaption()) {
        CRuzaVisualManager::GetInstance()->OnNcActivate(&m_Dlg, active);
        m_Dlg.RedrawWindow(CRect(0, 0, 0, 0), NULL, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
    if (stayActive) flags |= WF_STAYACTIVE;
    UpdateShadow(active);
}

void CRuzaDlgImpl::OnActivate(UINT state, CWnd* other) {
    int& flags = CRuzaWndFlagsAccess::Of(m_Dlg);
    flags &= ~WF_STAYACTIVE;
    // The window that becomes active: the owner itself, or the other window when the owner loses
    // activation. The other one can be missing, for instance when it belongs to another thread.
    CWnd* activated = state != WA_INACTIVE ? &m_Dlg : other;
    if (activated == nullptr) {
        m_Dlg.SendMessage(WM_NCPAINT, 1);
    } else if (activated == &m_Dlg || activated->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) != 0) {
        flags |= WF_STAYACTIVE;
    }
    if (state == WA_INACTIVE && IsOwnerDrawCaption()) m_Dlg.RedrawWindow(NULL, NULL, RDW_FRAME | RDW_UPDATENOW);
    UpdateShadow(TRUE);
}

void CRuzaDlgImpl::UpdateShadow(BOOL active) {
    if (m_pShadow == nullptr) return;
    const BOOL stayActive = (CRuzaWndFlagsAccess::Of(m_Dlg) & WF_STAYACTIVE) != 0;
    // A disabled owner loses its shadow's enabled state in any case; otherwise being active or
    // marked to stay active is enough.
    m_pShadow->Enable((active || stayActive) && m_Dlg.IsWindowEnabled());
}

void CRuzaDlgImpl::OnSysCommand(UINT id) {
    // The system uses the low four bits of the command itself, so they are masked off: 0xF022
    // still counts as SC_MINIMIZE (0xF020). The shadow is hidden before the window shrinks away.
    if (m_pShadow != nullptr && (id & 0xFFF0) == SC_MINIMIZE) m_pShadow->Show(FALSE);
}

// Renews the region when the size or the frame changes under a drawn caption; a pure move keeps
// the old one. The answer tells whether the window has a region now.
BOOL CRuzaDlgImpl::UpdateWindowRegion(WINDOWPOS* pos) {
    if (pos != nullptr && !m_bWindowRegionGuard &&
        ((pos->flags & SWP_NOSIZE) == 0 || (pos->flags & SWP_FRAMECHANGED) != 0) && IsOwnerDrawCaption()) {
        // Setting a region changes the window's position data and can call this method again. The
        // guard ends that nested call before it sets another region.
        m_bWindowRegionGuard = TRUE;
        m_bHasRegion = CRuzaVisualManager::GetInstance()->OnSetWindowRegion(&m_Dlg, CSize(pos->cx, pos->cy));
        m_bWindowRegionGuard = FALSE;
    }
    return m_bHasRegion;
}
