/*
 * Gives an MFC dialog a themed look by routing its window messages to the helper m_Impl and then,
 * where the helper leaves a message open, to the default processing. Background colour, bitmap and
 * bitmap ownership live in the dialog itself and come together when the background is erased.
 * Creation opens a resource scope that WM_INITDIALOG closes, and only then are the stored style,
 * Aero and backstage settings applied to the real window. A popup closer, when set, takes over OK
 * and Cancel and belongs to the dialog.
 */
#include "ui/controls/RuzaDialog.h"

#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

IMPLEMENT_DYNAMIC(CRuzaDialog, CDialog)

namespace {

// Where the background bitmap goes (the location field).
enum BackgroundLocation { kTiled = 0, kTopRight = 2, kBottomLeft = 3, kBottomRight = 4 };

}  // namespace

CRuzaDialog::CRuzaDialog() : m_Impl(*this) {
    CommonConstruct();
}

CRuzaDialog::CRuzaDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_Impl(*this) {
    CommonConstruct();
}

CRuzaDialog::CRuzaDialog(LPCTSTR templateName, CWnd* parent) : CDialog(templateName, parent), m_Impl(*this) {
    CommonConstruct();
}

BOOL CRuzaDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The helper sees the command first, and a nonzero answer keeps it from CDialog and so from
    // the message map.
    if (m_Impl.OnCommand(wParam, lParam)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CRuzaDialog::PreTranslateMessage(MSG* msg) {
    if (m_Impl.PreTranslateMessage(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Shared by the three constructors, so a new plain member needs its start value here once. No
// window exists yet, so nothing here may use the handle.
void CRuzaDialog::CommonConstruct() {
    m_bVisualManagerStyle = FALSE;
    m_bUsesLibraryResources = FALSE;
    m_hBkgrBitmap = NULL;
    m_sizeBkgrBitmap = CSize(0, 0);
    // -1 matches none of the named locations, so a bitmap drawn with it would land in the top left
    // corner.
    m_nBkgrLocation = -1;
    m_bAutoDestroyBmp = FALSE;
    m_bWasMaximized = FALSE;
    m_pLocalResource = nullptr;
    m_rectBackstageImage.SetRectEmpty();
    m_pBackstageImage = nullptr;
    m_pClosePopupDialogImpl = nullptr;
}

CRuzaDialog::~CRuzaDialog() {
    // A creation that never reached the initialisation leaves no scope behind.
    EndResourceScope();
    delete m_pClosePopupDialogImpl;
}

BEGIN_MESSAGE_MAP(CRuzaDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_NCACTIVATE, &CRuzaDialog::OnNcActivate)
    ON_WM_ENABLE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCLBUTTONUP()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_SETTEXT, &CRuzaDialog::OnSetText)
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, &CRuzaDialog::OnDWMCompositionChanged)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaDialog::OnChangeVisualManager)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaDialog::OnPowerBroadcast)
END_MESSAGE_MAP()

// ------------------------------------------------------------ creation

void CRuzaDialog::BeginResourceScope() {
    // The null test keeps one scope at a time, so a repeated call doesn't leak the first.
    // m_bUsesLibraryResources starts FALSE and has to be set before Create or DoModal to have any
    // effect.
    if (m_bUsesLibraryResources && m_pLocalResource == nullptr) m_pLocalResource = new CRuzaLocalResource;
}

void CRuzaDialog::EndResourceScope() {
    // Deleting and clearing together makes repeated calls harmless. That matters because a normal
    // creation ends the scope in OnInitDialog and again after the base call returns.
    delete m_pLocalResource;
    m_pLocalResource = nullptr;
}

BOOL CRuzaDialog::Create(UINT templateId, CWnd* parent) {
    // The platform creates by the numeric name: the scope is opened there.
    return CDialog::Create(templateId, parent);
}

BOOL CRuzaDialog::Create(LPCTSTR templateName, CWnd* parent) {
    BeginResourceScope();
    const BOOL created = CDialog::Create(templateName, parent);
    EndResourceScope();  // also when the creation failed before the initialisation
    return created;
}

INT_PTR CRuzaDialog::DoModal() {
    // CDialog::DoModal doesn't go through Create, so it needs a scope of its own. OnInitDialog
    // closes that scope while the modal loop is still to run; the call after the loop covers a
    // dialog that never got that far.
    BeginResourceScope();
    const INT_PTR result = CDialog::DoModal();
    EndResourceScope();
    return result;
}

int CRuzaDialog::OnCreate(LPCREATESTRUCT) {
    // -1 makes window creation fail, so the helper isn't started for a window about to vanish. The
    // helper's own result is returned under the same convention.
    if (Default() == -1) return -1;
    return m_Impl.OnCreate();
}

BOOL CRuzaDialog::OnInitDialog() {
    // The template has been loaded and the controls exist by now, so the scope ends before any
    // further code runs, including a derived class's work after this call.
    EndResourceScope();
    // Only the main window sets the layout direction, because the global data and the toolbar
    // images are shared by the whole program.
    if (AfxGetMainWnd() == this) {
        GetGlobalData().isRTL = GetExStyle() & WS_EX_LAYOUTRTL;
        CRuzaToolBarImages::SetRightToLeft(GetGlobalData().isRTL != 0);
    }
    CDialog::OnInitDialog();
    const DWORD style = (DWORD)GetStyle();
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, hence the comparison with the
    // full mask. A window with WS_BORDER alone would pass a plain nonzero test and be reported as
    // having a caption.
    m_Impl.SetBorderAndCaption((style & WS_BORDER) != 0, (style & WS_CAPTION) == WS_CAPTION);
    // The settings may have been made before the window existed. They are read back from the
    // helper and applied again now that there is a handle.
    if (m_Impl.IsVisualManagerStyle()) m_Impl.EnableVisualManagerStyle(TRUE, m_Impl.IsVisualManagerNCArea(), NULL);
    if (m_Impl.HasAeroMargins()) {
        MARGINS margins = m_Impl.GetAeroMargins();
        m_Impl.EnableAero(margins);
    }
    if (m_Impl.IsBackstageMode()) m_Impl.EnableBackstageMode();
    // SWP_FRAMECHANGED forces a new WM_NCCALCSIZE without moving or resizing, so the helper can
    // work out the frame for an owner-drawn caption on a window lacking the border or caption
    // style.
    if (m_Impl.IsOwnerDrawCaption() && ((style & WS_BORDER) == 0 || (style & WS_CAPTION) != WS_CAPTION))
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_bVisualManagerStyle = m_Impl.IsVisualManagerStyle();
    return TRUE;
}

// ------------------------------------------------------------ public settings

void CRuzaDialog::EnableVisualManagerStyle(BOOL enable, BOOL ncArea, const CList<UINT>* excluded) {
    // The non-client area is themed only along with the dialog, so ncArea counts for nothing when
    // enable is FALSE.
    m_Impl.EnableVisualManagerStyle(enable, enable && ncArea, excluded);
    if (enable && ncArea) m_Impl.OnChangeVisualManager();
    m_bVisualManagerStyle = enable;
}

void CRuzaDialog::EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip) {
    m_Impl.EnableLayout(enable, layoutClass, sizeGrip);
}

void CRuzaDialog::SetWhiteBackground(BOOL white) {
    // High contrast wins over the request at the time of the call; FillBackground tests it again,
    // since the user may switch it on later.
    m_Impl.SetWhiteBackground(white && !GetGlobalData().IsHighContrast());
}

void CRuzaDialog::SetBackgroundColor(COLORREF color, BOOL repaint) {
    if (m_brBkgr.GetSafeHandle() != NULL) m_brBkgr.DeleteObject();
    // A color of -1 means no colour: the old brush is gone and none replaces it, so painting falls
    // back to the theme or the default.
    if (color != (COLORREF)-1) m_brBkgr.CreateSolidBrush(color);
    if (repaint && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CRuzaDialog::SetBackgroundImage(HBITMAP bitmap, int location, BOOL autoDestroy, BOOL repaint) {
    // The old bitmap is judged by the old ownership flag, so this must come before the new flag is
    // stored. Setting the same handle again doesn't destroy it.
    if (m_bAutoDestroyBmp && m_hBkgrBitmap != NULL && m_hBkgrBitmap != bitmap) ::DeleteObject(m_hBkgrBitmap);
    m_hBkgrBitmap = bitmap;
    m_nBkgrLocation = location;
    m_bAutoDestroyBmp = autoDestroy;
    // The size stays zero for a null or unreadable bitmap, and DrawBackgroundImage then draws
    // nothing.
    m_sizeBkgrBitmap = CSize(0, 0);
    BITMAP info{};
    if (bitmap != NULL && ::GetObject(bitmap, sizeof(info), &info))
        m_sizeBkgrBitmap = CSize(info.bmWidth, info.bmHeight);
    if (repaint && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ------------------------------------------------------------ settings

void CRuzaDialog::SetPopupCloser(CRuzaClosePopupDialogImpl* closer) {
    // The dialog owns the closer from here on and deletes it on replacement, in OnDestroy or in
    // the destructor.
    delete m_pClosePopupDialogImpl;
    m_pClosePopupDialogImpl = closer;
}

void CRuzaDialog::AdjustControlsLayout() {
    m_Impl.AdjustControlsLayout();
}

BOOL CRuzaDialog::SetWindowPlacementEx(WINDOWPLACEMENT& placement) {
    return m_Impl.SetWindowPlacement(placement);
}

// ------------------------------------------------------------ OK and Cancel

void CRuzaDialog::OnOK() {
    // With a closer, the popup is ended through it and CDialog::OnOK is skipped, so neither its
    // data exchange nor EndDialog runs. TRUE marks OK; OnCancel passes FALSE.
    if (m_pClosePopupDialogImpl != nullptr) {
        m_pClosePopupDialogImpl->ClosePopupDlg(NULL, TRUE, 0);
        return;
    }
    if (m_Impl.IsBackstageMode()) return;  // a backstage page is never ended by OK
    CDialog::OnOK();
}

void CRuzaDialog::OnCancel() {
    if (m_pClosePopupDialogImpl != nullptr) {
        m_pClosePopupDialogImpl->ClosePopupDlg(NULL, FALSE, 0);
        return;
    }
    if (m_Impl.IsBackstageMode()) {
        // Cancelling a backstage page closes the window that hosts it rather than the page alone.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
        return;
    }
    CDialog::OnCancel();
}

// ------------------------------------------------------------ messages

void CRuzaDialog::OnDestroy() {
    if (m_pClosePopupDialogImpl != nullptr) {
        // The popup's owner must forget this dialog before it goes.
        CRuzaClosePopupDialogImpl* closer = m_pClosePopupDialogImpl;
        // Cleared before the callback, so an OnCancel arriving during it won't reach the closer,
        // and the destructor won't delete it twice.
        m_pClosePopupDialogImpl = nullptr;
        closer->OnDestroyPopupDlg();
        delete closer;
    }
    if (m_bAutoDestroyBmp && m_hBkgrBitmap != NULL) {
        ::DeleteObject(m_hBkgrBitmap);
        m_hBkgrBitmap = NULL;
    }
    m_Impl.ClearOwnedWrappers();
    Default();
}

HBRUSH CRuzaDialog::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (m_brBkgr.GetSafeHandle() != NULL || m_hBkgrBitmap != NULL || m_Impl.IsVisualManagerStyle()) {
        // A null brush means the helper has no colour for this control, and the default one is
        // used.
        if (HBRUSH brush = m_Impl.OnCtlColor(dc, control, ctlType)) return brush;
    }
    return (HBRUSH)Default();
}

// Picks one fill in order of priority: own brush, default, backstage, white, theme. Default()
// handles the message being processed, so call this only while handling WM_ERASEBKGND.
void CRuzaDialog::FillBackground(CDC* dc, const CRect& client) {
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const BOOL highContrast = GetGlobalData().IsHighContrast();
    if (m_brBkgr.GetSafeHandle() != NULL) {
        dc->FillRect(client, &m_brBkgr);
    } else if (!m_Impl.IsVisualManagerStyle()) {
        Default();
    } else if (m_Impl.IsBackstageMode()) {
        CRuzaMemDC memDC(*dc, this);
        CDC& paint = memDC.GetDC();
        manager->OnFillContentBackground(&paint, client);
        if (!m_rectBackstageImage.IsRectEmpty() && !highContrast) {
            if (m_pBackstageImage != nullptr)
                m_pBackstageImage->DrawAligned(&paint, m_rectBackstageImage, 0, 0, 0);
            else
                OnDrawBackstageImage(&paint, m_rectBackstageImage);
        }
    } else if (m_Impl.IsWhiteBackground() && !highContrast && !manager->IsDarkTheme()) {
        dc->FillSolidRect(client, RGB(255, 255, 255));
    } else if (!manager->OnFillDialogBackground(dc, this, client)) {
        Default();
    }
}

void CRuzaDialog::DrawBackgroundImage(CDC* dc, const CRect& client) {
    const int cx = m_sizeBkgrBitmap.cx, cy = m_sizeBkgrBitmap.cy;
    // Besides skipping an empty bitmap, this keeps the tiling loops from running forever on a zero
    // step.
    if (cx <= 0 || cy <= 0) return;
    auto Draw = [&](int x, int y) {
        dc->DrawState(CPoint(x, y), m_sizeBkgrBitmap, m_hBkgrBitmap, DSS_NORMAL | DST_BITMAP);
    };
    switch (m_nBkgrLocation) {
    case kTiled:
        // For a client 250 wide and a bitmap 100 wide, columns start at 0, 100 and 200, and the
        // last is clipped at the edge.
        for (int x = client.left; x < client.Width(); x += cx)
            for (int y = client.top; y < client.Height(); y += cy) Draw(x, y);
        break;
    case kTopRight: Draw(client.right - cx, client.top); break;
    case kBottomLeft: Draw(client.left, client.bottom - cy); break;
    // In a 400 by 300 client, a 100 by 50 bitmap goes to (300, 250).
    case kBottomRight: Draw(client.right - cx, client.bottom - cy); break;
    default: Draw(client.left, client.top); break;
    }
}

BOOL CRuzaDialog::OnEraseBkgnd(CDC* dc) {
    BOOL result = TRUE;
    if (m_brBkgr.GetSafeHandle() == NULL && m_hBkgrBitmap == NULL && !m_Impl.IsVisualManagerStyle()) {
        result = (BOOL)Default();
    } else {
        CRect client;
        GetClientRect(client);
        // Tiles cover the whole client area, so the fill beneath them is skipped. A bitmap at a
        // corner needs it for the rest.
        const BOOL tiled = m_hBkgrBitmap != NULL && m_nBkgrLocation == kTiled;
        if (!tiled) FillBackground(dc, client);
        if (m_hBkgrBitmap != NULL) DrawBackgroundImage(dc, client);
    }
    // These come last in both cases, as the background would otherwise paint over them.
    m_Impl.DrawResizeBox(dc);
    m_Impl.ClearAeroAreas(dc);
    return result;
}

void CRuzaDialog::OnSize(UINT type, int, int) {
    if (m_Impl.IsOwnerDrawCaption()) {
        CRect window;
        GetWindowRect(window);
        WINDOWPOS pos{GetSafeHwnd(), NULL, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
        m_Impl.UpdateWindowRegion(&pos);
    }
    m_Impl.UpdateCaption();
    // Default processing runs on minimizing, on maximizing and on the first size change after
    // maximizing. Maximize, restore, then drag an edge: the first two reach Default(), the drag
    // doesn't.
    if (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED || m_bWasMaximized) {
        Default();
        m_bWasMaximized = type == SIZE_MAXIMIZED;
    }
    AdjustControlsLayout();
}

void CRuzaDialog::OnShowWindow(BOOL, UINT) {
    m_Impl.LoadPlacement(NULL);
    Default();
}

void CRuzaDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    m_Impl.OnGetMinMaxInfo(info);
    Default();
}

void CRuzaDialog::OnWindowPosChanged(WINDOWPOS* pos) {
    // The region is updated before Default(), which is what sends WM_SIZE and so runs OnSize. The
    // shadow follows afterwards, once the size handling is done.
    if (pos != nullptr && (pos->flags & SWP_FRAMECHANGED)) m_Impl.UpdateWindowRegion(pos);
    Default();
    if (CRuzaShadowManager* shadow = m_Impl.GetShadow()) shadow->UpdatePosition();
}

void CRuzaDialog::OnSysColorChange() {
    Default();
    if (AfxGetMainWnd() == this) GetGlobalData().UpdateSysColors();
}

void CRuzaDialog::OnSettingChange(UINT, LPCTSTR) {
    Default();
    if (AfxGetMainWnd() == this) GetGlobalData().UpdateSystemSettings();
}

LRESULT CRuzaDialog::OnNcHitTest(CPoint point) {
    const LRESULT hit = m_Impl.OnNcHitTest(point);
    // Zero is HTNOWHERE, taken here as no answer from the helper.
    return hit != 0 ? hit : Default();
}

void CRuzaDialog::OnActivate(UINT state, CWnd* other, BOOL) {
    Default();
    m_Impl.OnActivate(state, other);
}

LRESULT CRuzaDialog::OnNcActivate(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(WM_NCACTIVATE, wParam, lParam);
    // Zero refuses the change of activation, so the helper hears only of changes that took place.
    if (result != 0) {
        BOOL active = (BOOL)wParam;
        m_Impl.OnNcActivate(active);
    }
    return result;
}

void CRuzaDialog::OnEnable(BOOL enable) {
    Default();
    // Enabling is passed on as activation, so a disabled dialog is treated like an inactive one.
    m_Impl.OnNcActivate(enable);
}

void CRuzaDialog::OnNcPaint() {
    if (!m_Impl.OnNcPaint()) Default();
}

void CRuzaDialog::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (!m_Impl.OnNcCalcSize(calcValidRects, params)) Default();
}

void CRuzaDialog::OnNcMouseMove(UINT hit, CPoint point) {
    m_Impl.OnNcMouseMove(hit, point);
    Default();
}

void CRuzaDialog::OnMouseMove(UINT, CPoint point) {
    m_Impl.OnMouseMove(point);
    Default();
}

void CRuzaDialog::OnLButtonDown(UINT, CPoint point) {
    m_Impl.OnLButtonDown(point);
    Default();
}

void CRuzaDialog::OnLButtonUp(UINT, CPoint point) {
    m_Impl.OnLButtonUp(point);
    Default();
}

void CRuzaDialog::OnNcLButtonDown(UINT hit, CPoint point) {
    // A nonzero answer means the helper took the click, and the system doesn't start its own
    // moving, sizing or button tracking.
    if (!m_Impl.OnNcLButtonDown(hit, point)) Default();
}

// A second click soon after the first is a click of its own on a caption button.
void CRuzaDialog::OnNcLButtonDblClk(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonDown(hit, point)) Default();
}

void CRuzaDialog::OnNcLButtonUp(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonUp(hit, point)) Default();
}

void CRuzaDialog::OnSysCommand(UINT id, LPARAM) {
    m_Impl.OnSysCommand(id);
    Default();
}

LRESULT CRuzaDialog::OnSetText(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // The default processing changes the caption text; repainting the frame at once sends
    // WM_NCPAINT, so the themed caption shows the new text.
    if (result && m_Impl.IsVisualManagerStyle() && m_Impl.IsVisualManagerNCArea())
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    return result;
}

LRESULT CRuzaDialog::OnDWMCompositionChanged(WPARAM, LPARAM) {
    m_Impl.OnDWMCompositionChanged();
    return 0;
}

LRESULT CRuzaDialog::OnChangeVisualManager(WPARAM, LPARAM) {
    m_Impl.OnChangeVisualManager();
    return 0;
}

LRESULT CRuzaDialog::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    if (wParam == PBT_APMRESUMESUSPEND && AfxGetMainWnd() == this) {
        GetGlobalData().Resume();
    }
    return result;
}
