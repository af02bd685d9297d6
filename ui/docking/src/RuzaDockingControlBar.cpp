/*
 * Gives a docking pane its caption, caption buttons and scroll buttons, and the mouse, tooltip and
 * archive handling around them. These parts lie in the non-client area: WM_NCCALCSIZE places them
 * and cuts their room from the client area, WM_NCPAINT draws them, and hit testing reads the same
 * rectangles. m_nHotHit is the button under the pointer and m_nHit the pressed one; a press is
 * noted in OnLButtonDown and its command runs in OnLButtonUp. A change of caption height or scroll
 * buttons needs the frame computed again. Handlers may destroy the pane, so window guards are
 * asked before it is touched again.
 */
#include "ui/docking/RuzaDockingControlBar.h"

#include "res/ruza_bars.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaDockingControlBar, CRuzaControlBar, VERSIONABLE_SCHEMA | 2)

UINT RUZA_ON_PRESS_CLOSE_BUTTON = ::RegisterWindowMessageW(L"RUZA_ON_PRESS_CLOSE_BUTTON");

BEGIN_MESSAGE_MAP(CRuzaDockingControlBar, CRuzaControlBar)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_NCMOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_TIMER()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETTINGCHANGE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_SETTEXT, &CRuzaDockingControlBar::OnSetText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaDockingControlBar::OnNeedTipText)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaDockingControlBar::OnUpdateToolTips)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaDockingControlBar::OnChangeVisualManager)
    ON_MESSAGE(CRuzaDockingControlBar::kMsgRedrawFrame, &CRuzaDockingControlBar::OnRedrawFrame)
END_MESSAGE_MAP()

BOOL CRuzaDockingControlBar::m_bCaptionAreaOption = FALSE;
// While TRUE, LayoutCaptionButtons leaves out a pin or close button that the pane could not obey
// at the moment.
BOOL CRuzaDockingControlBar::m_bHideDisabledButtons = TRUE;
BOOL CRuzaDockingControlBar::m_bDisableAnimation = FALSE;

namespace {
// HitTest's answer where the default hit test decides.
constexpr int kDockingBarDefaultHit = -2;
// The four scroll buttons, in the order of the array.
constexpr UINT kDockingBarScrollHits[4] = {CRuzaDockingBarScrollButton::kHitUp, CRuzaDockingBarScrollButton::kHitDown,
                                           CRuzaDockingBarScrollButton::kHitLeft,
                                           CRuzaDockingBarScrollButton::kHitRight};
// Indexes into m_arrScrollButtons. They follow the order of kDockingBarScrollHits, from which the
// constructor fills the array, so the two must change together.
enum { kDockingBarScrollUp, kDockingBarScrollDown, kDockingBarScrollLeft, kDockingBarScrollRight };
// Scroll codes of ScrollClient (the scroll bar codes of one line and of
// the ends).
constexpr UINT kDockingBarLineBack = 0;
constexpr UINT kDockingBarLineForward = 1;
constexpr UINT kDockingBarToStart = 6;
constexpr UINT kDockingBarToEnd = 7;

// A range test: it holds only while the codes from kHitUp to kHitRight belong to the scroll
// buttons alone.
BOOL DockingBarIsScrollHit(UINT hit) {
    return hit >= CRuzaDockingBarScrollButton::kHitUp && hit <= CRuzaDockingBarScrollButton::kHitRight;
}

// The code ScrollClient takes for a scroll button and a direction code.
UINT DockingBarScrollCode(UINT hit, UINT code) {
    // ScrollClient takes both axes in one value, the horizontal code in the low byte and the
    // vertical one in the byte above, with kScrollNone for the axis at rest. One line down is (1
    // << 8) | kScrollNone, one line right is (kScrollNone << 8) | 1.
    const BOOL vertical = hit == CRuzaDockingBarScrollButton::kHitUp || hit == CRuzaDockingBarScrollButton::kHitDown;
    return vertical ? (code << 8) | CRuzaDockingControlBar::kScrollNone : (CRuzaDockingControlBar::kScrollNone << 8) | code;
}

// The window's frame is computed again, nothing else changes.
void DockingBarRecalcFrame(CWnd* wnd) {
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although the size stays the same; that
    // message is what lays out the caption and scroll buttons again.
    wnd->SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A main window without a frame site counts as not closing.
BOOL DockingBarMainFrameIsClosing() {
    CWnd* main = AfxGetMainWnd();
    CRuzaFrameSite* site = CRuzaFrameSite::Of(main);
    return site != NULL && site->IsSiteClosing();
}

// The shared tooltip text of all docking panes (the tooltip keeps the
// pointer it is handed).
CString& DockingBarTipText() {
    // Allocated once and never freed, so a pointer handed to a tooltip stays valid until the
    // process ends. Each request overwrites the text of the one before.
    static CString* text = new CString;
    return *text;
}
}  // namespace

CRuzaDockingControlBar::CRuzaDockingControlBar()
    : m_bPrepareToFloat(FALSE),
      m_bReadyToFloat(FALSE),
      m_nCaptionHeight(0),
      m_bHasGripper(FALSE),
      m_nCaptionVertOffset(0),
      m_bActive(FALSE),
      m_nReserved1(0),
      m_nSplitShare(100),
      m_bEnableAutoHideAll(TRUE),
      m_bAutoHideMode(FALSE),
      m_nAutoHideConditionTimerID(0),
      m_nSlideTimer(0),
      m_nSlideStepCount(0),
      m_nSlideStep(0),
      m_bIsSliding(FALSE),
      m_bHoldShown(FALSE),
      m_bSlidingIn(FALSE),
      m_nSlideMode(CRuzaDockManager::m_nDefaultSlideMode),
      m_pAutoHideButton(NULL),
      m_pAutoHideBar(NULL),
      m_pTabbedControlBarRTC(RUNTIME_CLASS(CRuzaTabbedControlBar)),
      m_hDefaultSlider(NULL),
      m_nReserved2(0),
      m_nHotHit(0),
      m_nHit(0),
      m_bCaptionButtonsCaptured(FALSE),
      m_pToolTip(NULL),
      m_bRecentShowOnly(FALSE) {
    m_dwControlBarStyle = RUZA_CBRS_FLOAT | RUZA_CBRS_FLOAT_MULTI;
    m_rectRedraw.SetRectEmpty();
    m_rectRestored.SetRectEmpty();
    for (int i = 0; i < 4; ++i) {
        // The four scroll buttons live as long as the pane object and are only hidden when not
        // needed, which is why the layout and drawing code indexes them without a NULL test.
        m_arrScrollButtons[i] = new CRuzaDockingBarScrollButton(kDockingBarScrollHits[i]);
    }
}

CRuzaDockingControlBar::~CRuzaDockingControlBar() {
    // The bar owns its tooltip even when its window went without WM_DESTROY
    // reaching it (an object deleted with its window still there).
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    // OnDestroy may have removed the buttons already; on an empty array this only clears the hit
    // codes.
    RemoveCaptionButtons();
    for (CRuzaDockingBarScrollButton*& button : m_arrScrollButtons) {
        delete button;
        button = NULL;
    }
}

// ---------------------------------------------------------------- creation

BOOL CRuzaDockingControlBar::Create(LPCTSTR caption, CWnd* parent, CSize defaultSize, BOOL hasCaption, UINT id,
                                    DWORD style, DWORD tabbedStyle, DWORD barStyle) {
    return CreateEx(0, caption, parent, CRect(0, 0, defaultSize.cx, defaultSize.cy), hasCaption, id, style,
                    tabbedStyle, barStyle, NULL);
}

BOOL CRuzaDockingControlBar::CreateWithRect(LPCTSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption,
                                            UINT id, DWORD style, DWORD tabbedStyle, DWORD barStyle,
                                            CCreateContext* context) {
    return CreateEx(0, caption, parent, rect, hasCaption, id, style, tabbedStyle, barStyle, context);
}

BOOL CRuzaDockingControlBar::CreateEx(DWORD exStyle, LPCTSTR caption, CWnd* parent, const RECT& rect,
                                      BOOL hasCaption, UINT id, DWORD style, DWORD tabbedStyle, DWORD barStyle,
                                      CCreateContext* context) {
    // kFloatMulti and kTabbedOutlook have the same value but belong to different arguments: the
    // first is tested in style, the second in tabbedStyle.
    constexpr DWORD kFloatMulti = 0x40;
    constexpr DWORD kTabbedOutlook = 0x40;
    constexpr DWORD kTabbedRegular = 0x20;
    if (style & kFloatMulti) {
        m_pMiniFrameRTC = RUNTIME_CLASS(CRuzaMultiMiniFrameWnd);
    }
    if (tabbedStyle & kTabbedOutlook) {
        // The outlook bar lives above docking: found by its class name, the
        // regular tabbed bar where a program does not have it.
        CRuntimeClass* outlook = CRuntimeClass::FromName(L"CRuzaOutlookBar");
        m_pTabbedControlBarRTC = outlook != NULL ? outlook : RUNTIME_CLASS(CRuzaTabbedControlBar);
    } else if (tabbedStyle & kTabbedRegular) {
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CRuzaTabbedControlBar);
    }
    // Either way of asking for a caption sets the gripper. WS_CAPTION is taken out before the
    // window is created, since Windows would otherwise add a title bar of its own above the one
    // drawn here.
    if ((style & WS_CAPTION) != 0 || hasCaption) {
        m_bHasGripper = TRUE;
        style &= ~WS_CAPTION;
    }
    if (!CRuzaControlBar::Create(NULL, style, rect, parent, id, barStyle, context)) {
        return FALSE;
    }
    // The base class Create takes no extended style, so it is added once the window exists.
    if (exStyle != 0) {
        ModifyStyleEx(0, exStyle);
    }
    m_rectRestored = rect;
    SetBarAlignment(style & CBRS_ALIGN_ANY);
    EnableGripper(m_bHasGripper);
    // Must follow EnableGripper, as GetCaptionHeight answers 0 before the height is set. The
    // minimum size is given without the caption: with 100 by 60 and a caption of 20, m_sizeMin
    // becomes 100 by 80 and the restored rectangle shrinks or grows to that size, keeping its top
    // left corner.
    if (m_sizeMin != CSize(0, 0)) {
        m_sizeMin.cy += GetCaptionHeight();
        m_rectRestored.right = m_rectRestored.left + m_sizeMin.cx;
        m_rectRestored.bottom = m_rectRestored.top + m_sizeMin.cy;
    }
    if (caption != NULL) {
        SetWindowText(caption);
    }
    return TRUE;
}

int CRuzaDockingControlBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaControlBar::OnCreate(lpcs) == -1) {
        return -1;
    }
    // The buttons come before the tooltip, because CreateToolTips adds one tool for each button it
    // finds.
    SetCaptionButtons();
    CreateToolTips();
    return 0;
}

void CRuzaDockingControlBar::CreateToolTips() {
    // Deleting the old tooltip first lets this run again at any time, as OnUpdateToolTips does.
    // Without a new one the pane simply works without tips.
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    if (!CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_DOCKBAR) || m_pToolTip == NULL) {
        return;
    }
    const CRect empty(0, 0, 0, 0);
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        // Tool IDs are the button index plus 1, which OnNeedTipText and UpdateTooltips count on.
        // The rectangles stay empty, and so catch nothing, until UpdateTooltips places them.
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &empty, (UINT_PTR)(i + 1));
    }
}

// The order matters twice: the layout places right-aligned buttons from the right edge inwards, so
// the close button comes outermost, and OnNeedTipText picks the tip text by position in this
// array.
void CRuzaDockingControlBar::SetCaptionButtons() {
    RemoveCaptionButtons();
    m_arrButtons.Add(new CRuzaCaptionButton(kHitClose));
    m_arrButtons.Add(new CRuzaCaptionButton(kHitPin));
    m_arrButtons.Add(new CRuzaCaptionButton(kHitMenu));
}

void CRuzaDockingControlBar::RemoveCaptionButtons() {
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        delete m_arrButtons[i];
    }
    m_arrButtons.RemoveAll();
    // A hit code kept beyond its button would match the new button of the same code, and a release
    // could then run a command that was never pressed.
    m_nHotHit = 0;
    m_nHit = 0;
}

// Everything that could call back into the pane ends first: timer, auto-hide, capture, buttons.
// Then the pane leaves its frame or dock bar, and the base class comes last, while the window
// handle is still valid for all the steps before it.
void CRuzaDockingControlBar::OnDestroy() {
    KillTimer(kTimerScrollRepeat);
    LeaveAutoHideOnDestroy();
    if (m_bCaptionButtonsCaptured && ::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    m_bCaptionButtonsCaptured = FALSE;
    RemoveCaptionButtons();
    // A floating bar leaves its frame, any other its group and dock bar, so
    // that no slider, container or frame keeps a pointer to it. The window
    // keeps its parent: it is going anyway.
    if (CRuzaMiniFrameWnd* miniFrame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)))
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
    else
        UndockControlBar(TRUE);
    // A layout waiting to be applied forgets the pane.
    if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd()))
        manager->ForgetLoadedBar(this);
    // A pane tabbed among MDI children is also struck from the manager's list of hidden ones. Its
    // child frame gets WM_CLOSE by post, so that it closes after this window's destruction has run
    // its course and not in the middle of it.
    if (IsMDITabbed()) {
        if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd())) {
            manager->RemoveHiddenMDITabbedBar(this);
        }
        if (CWnd* child = GetParent()) {
            child->PostMessage(WM_CLOSE);
        }
    }
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CRuzaControlBar::OnDestroy();
}

void CRuzaDockingControlBar::OnClose() {
    DestroyWindow();
}

// ---------------------------------------------------------------- caption and metrics

void CRuzaDockingControlBar::EnableGripper(BOOL enable) {
    // Enabling has no effect on a pane created without a caption: the height stays 0 as long as
    // m_bHasGripper is FALSE.
    if (enable && m_bHasGripper) {
        CRuzaSystemData& sys = GetGlobalData();
        const int text = CRuzaVisualManager::GetInstance()->IsLargeCaptionFont() ? sys.textHeightLarge : sys.textHeight;
        // With a text height of 20 and a text margin of 4 this gives 19 plus twice
        // kCaptionSpacing. Extra room asked for by the visual manager is not part of it;
        // GetCaptionHeight adds that on each call.
        m_nCaptionHeight = text - sys.textMargin + 2 * kCaptionSpacing + 3;
    } else {
        m_nCaptionHeight = 0;
    }
    // While the main frame closes, a new frame layout would only be work on windows about to go.
    if (m_hWnd != NULL && !DockingBarMainFrameIsClosing()) {
        DockingBarRecalcFrame(this);
    }
}

// The height in effect, unlike m_nCaptionHeight, which only keeps the base value. A pane that is
// not docked or is tabbed among MDI children answers 0 even with a caption set, so layout code
// must ask here and not read the field.
int CRuzaDockingControlBar::GetCaptionHeight() const {
    if (!IsDocked() || IsMDITabbed() || m_nCaptionHeight == 0) {
        return 0;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    return m_nCaptionHeight + look->GetCaptionButtonExtraSize().cy + look->GetDockingBarCaptionExtraHeight();
}

void CRuzaDockingControlBar::OnSettingChange(UINT flags, LPCTSTR section) {
    CRuzaControlBar::OnSettingChange(flags, section);
    // A height of 0 means the caption is switched off, and a settings change must not switch it
    // on. Otherwise EnableGripper works the height out anew from the current text height and
    // updates the frame.
    if (m_nCaptionHeight > 0) {
        m_nCaptionHeight = 0;
        EnableGripper(TRUE);
    }
}

LRESULT CRuzaDockingControlBar::OnChangeVisualManager(WPARAM, LPARAM) {
    // A new look may want the large caption font, so the height is worked out again, again only
    // where a caption is shown.
    if (m_nCaptionHeight > 0) {
        m_nCaptionHeight = 0;
        EnableGripper(TRUE);
    }
    return 0;
}

// ---------------------------------------------------------------- queries and state copies

BOOL CRuzaDockingControlBar::IsVisible() const {
    // In auto-hide mode the pane's own window says nothing about whether it takes part, as it
    // slides in and out; the answer is then whether the bar with its auto-hide button is shown,
    // provided the global option allows it.
    if (!m_bAutoHideMode) {
        return CRuzaControlBar::IsVisible();
    }
    if (!GetAutoHideVisibleOption()) {
        return FALSE;
    }
    return m_pAutoHideBar != NULL && m_pAutoHideBar->GetSafeHwnd() != NULL &&
           (m_pAutoHideBar->GetStyle() & WS_VISIBLE) != 0;
}

BOOL CRuzaDockingControlBar::GetAutoHideVisibleOption() const {
    return CRuzaDockManager::m_bAutoHideVisibleOption;
}

// Only another docking pane can be put into this one, and only while this one is docked or floats
// in a frame that can hold several panes.
BOOL CRuzaDockingControlBar::CanAcceptBar(const CRuzaBaseControlBar* bar) const {
    if (bar == NULL || !bar->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar))) {
        return FALSE;
    }
    return IsDocked() || IsInFloatingMultiMiniFrame();
}

BOOL CRuzaDockingControlBar::IsInFloatingMultiMiniFrame() const {
    CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE));
    return frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd));
}

// Needs the style bit, a live slider and a manager that allows auto-hide on the slider's side. The
// slider is kept as a window handle and looked up each time, so one that has been destroyed gives
// NULL here and not a stale pointer.
BOOL CRuzaDockingControlBar::CanAutoHide() const {
    if ((m_dwControlBarStyle & RUZA_BAR_CAN_AUTOHIDE) == 0 || m_hDefaultSlider == NULL) {
        return FALSE;
    }
    CWnd* parent = GetParent();
    // A floating pane hangs below its mini frame; the dock manager belongs to the window above
    // that, so the search starts one level higher.
    if (auto* frame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, parent)) {
        parent = frame->GetParent();
    }
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(parent);
    auto* slider = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(m_hDefaultSlider));
    if (manager == NULL || slider == NULL) {
        return FALSE;
    }
    return (manager->GetEnabledAutoHideAlignment() & slider->GetCurrentAlignment()) != 0;
}

void CRuzaDockingControlBar::CopyDockingState(CRuzaDockingControlBar* source) {
    if (source == NULL) {
        return;
    }
    CopyControlBarState(source);
    m_rectRestored = source->m_rectRestored;
    m_nSlideMode = source->GetSlideMode();
    m_nSplitShare = source->m_nSplitShare;
    m_bEnableAutoHideAll = source->m_bEnableAutoHideAll;
}

// Both arguments are ignored: the pane reports its present window size, so a fixed layout leaves
// it as large as it is.
CSize CRuzaDockingControlBar::CalcFixedLayout(BOOL, BOOL) {
    CRect window;
    GetWindowRect(window);
    return window.Size();
}

void CRuzaDockingControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    UpdateDialogControls(target, disableIfNoHandler);
    HWND focus = ::GetFocus();
    // The focus in a child window counts as well, so a pane stays active while the user works in
    // its content. The caption is repainted only when this answer changes, since this function is
    // called over and over.
    const BOOL active = focus != NULL && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (active != m_bActive) {
        m_bActive = active;
        OnCaptionActivated();
        SendMessage(WM_NCPAINT);
    }
}

BOOL CRuzaDockingControlBar::LoadState(LPCTSTR profile, int index, UINT id) {
    return CRuzaControlBar::LoadState(profile, index, id);
}

BOOL CRuzaDockingControlBar::SaveState(LPCTSTR profile, int index, UINT id) {
    return CRuzaControlBar::SaveState(profile, index, id);
}

// ---------------------------------------------------------------- archive record

void CRuzaDockingControlBar::Serialize(CArchive& ar) {
    // The record is the base class part, the floating rectangle, the docked rectangle and a LONG,
    // 16 + 16 + 4 bytes after the base part. Storing and loading must keep this order and these
    // sizes, or older records are misread.
    CRuzaControlBar::Serialize(ar);
    CRect floating;
    CRect docked;
    if (ar.IsStoring()) {
        floating = m_recentDockInfo.GetRecentFloatingRect();
        docked = m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect;
        // A pane in a mini frame refreshes the floating rectangle from that frame and stores the
        // docked one as last remembered. In the other branch it is the reverse: the docked
        // rectangle is measured now, the floating one is the remembered one.
        if (CRuzaMiniFrameWnd* frame = IsDocked() ? NULL : CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE))) {
            frame->GetWindowRect(floating);
            m_recentDockInfo.SetRecentFloatingRect(floating);
        } else if (m_hWnd != NULL) {
            GetWindowRect(docked);
            CWnd* relative =
                m_pParentDockBar != NULL ? static_cast<CWnd*>(CRuzaDockBar::Of(m_pParentDockBar)) : m_pDockSite;
            // The docked position is kept relative to the dock bar, or to the dock site without
            // one, so it stays right when the main window is moved on the screen.
            if (relative != NULL && relative->GetSafeHwnd() != NULL) {
                relative->ScreenToClient(docked);
            }
            m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = docked;
        }
        for (const CRect* rect : {&floating, &docked}) {
            ar.Write(static_cast<const RECT*>(rect), sizeof(RECT));
        }
        ar << (LONG)m_bRecentShowOnly;
        return;
    }
    // Each block is read whole or not at all: a short record raises the
    // end-of-file exception instead of leaving half a rectangle. The
    // rectangles come from outside, so they are normalised.
    for (CRect* rect : {&floating, &docked}) {
        RECT raw;
        if (ar.Read(&raw, sizeof(RECT)) != sizeof(RECT)) {
            AfxThrowArchiveException(CArchiveException::endOfFile, NULL);
        }
        *rect = raw;
        rect->NormalizeRect();
    }
    // All values are read into locals before a field is set. If the record ends early, the
    // exception leaves the rectangles and the flag of this class as they were.
    LONG showOnly = 0;
    ar >> showOnly;
    m_recentDockInfo.SetRecentFloatingRect(floating);
    m_rectSavedDockedRect = docked;
    m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = docked;
    m_bRecentShowOnly = showOnly != 0;
}

// ---------------------------------------------------------------- non-client size

void CRuzaDockingControlBar::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    // The base class takes its borders first, and the caption comes off what is left. Buttons are
    // placed relative to a rectangle moved to (0, 0), while params stays in the coordinates
    // Windows passed in.
    CRuzaControlBar::OnNcCalcSize(calcValidRects, params);
    CRect client = params->rgrc[0];
    const CRect window(0, 0, client.Width(), client.Height());
    // A pane that is not docked has no caption row, so its buttons are hidden; otherwise hit
    // testing would still find them at their old places.
    if (!IsDocked()) {
        for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
            m_arrButtons[i]->m_bHidden = TRUE;
        }
    } else {
        const int h = GetCaptionHeight();
        client.top += h;
        LayoutCaptionButtons(window, h);
    }
    // A caption higher than the pane would give a client area of negative size; it is cut to zero
    // height or width.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    // The order is fixed: the buttons get their rectangles, then SubtractScrollButtons reads them,
    // and the tooltips follow at the end because they copy the caption buttons' places.
    RepositionScrollButtons();
    SubtractScrollButtons(client);
    params->rgrc[0] = client;
    UpdateTooltips();
}

void CRuzaDockingControlBar::LayoutCaptionButtons(const CRect& window, int captionHeight) {
    // Without a caption row all the buttons are hidden and their old positions are kept unused.
    if (captionHeight < 1) {
        for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
            m_arrButtons[i]->m_bHidden = TRUE;
        }
        return;
    }
    const CSize size = CRuzaCaptionButton::GetSize();
    // Centres the button in the caption row: with a height of 20 and a button of 14 it starts at
    // row 3, less the vertical offset.
    const int y = (captionHeight - size.cy) / 2 - m_nCaptionVertOffset;
    int right = window.right - size.cx - kCaptionButtonMargin;
    int left = window.left + kCaptionButtonMargin;
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        CRuzaCaptionButton* button = m_arrButtons[i];
        const UINT hit = button->GetHit();
        BOOL hidden = FALSE;
        if (hit == kHitMenu) {
            hidden = !m_bCaptionAreaOption;
        } else if (m_bHideDisabledButtons) {
            hidden = (hit == kHitPin && !CanAutoHide()) || (hit == kHitClose && !CanBeClosed());
        }
        // A hidden button takes no room, so the next one moves into its place. With a window 200
        // wide, buttons of 16 and a margin of 2, the first visible one from the right stands at
        // 182 and the next at 164.
        button->m_bHidden = hidden;
        // Each layout drops the pressed and highlighted looks. Code that causes a layout while a
        // button is held, as OnTimer does, has to set them again.
        button->m_bPushed = FALSE;
        button->m_bHighlighted = FALSE;
        if (button->m_bLeftAlign) {
            button->m_ptOrigin = CPoint(left, y);
            if (!hidden) left += size.cx + kCaptionButtonMargin;
        } else {
            button->m_ptOrigin = CPoint(right, y);
            if (!hidden) right -= size.cx + kCaptionButtonMargin;
        }
    }
    // Left-aligned buttons that run into the right group are hidden.
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        CRuzaCaptionButton* button = m_arrButtons[i];
        if (button->m_bLeftAlign) {
            button->m_bHidden = button->m_ptOrigin.x >= right;
        }
    }
}

// Scroll buttons are as thick as the longer side of a menu glyph plus one pixel on each side: a
// glyph of 9 by 7 gives 11.
int CRuzaDockingControlBar::GetScrollButtonSize() {
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    return std::max(glyph.cx, glyph.cy) + 2;
}

void CRuzaDockingControlBar::RepositionScrollButtons() {
    // All four start hidden and empty, so every early return below leaves the pane without scroll
    // buttons and SubtractScrollButtons takes nothing off.
    for (CRuzaDockingBarScrollButton* button : m_arrScrollButtons) {
        button->m_bHidden = TRUE;
        button->m_rect.SetRectEmpty();
        button->m_bPushed = FALSE;
        button->m_bHighlighted = FALSE;
    }
    if (m_hWnd == NULL) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    const int s = GetScrollButtonSize();
    const int width = window.Width();
    const int height = window.Height();
    // Below three button sizes in either direction there would be hardly any content left between
    // the buttons: with a size of 11, a pane under 33 pixels shows none.
    if (width < 3 * s || height < 3 * s) {
        return;
    }
    const int caption = GetCaptionHeight();
    const BOOL left = CanScrollHorz(TRUE);
    const BOOL right = CanScrollHorz(FALSE);
    // The left button keeps its whole column, so the up and down buttons start to the right of it.
    const int shift = left ? s : 0;
    int sideTop = caption;
    int sideBottom = height;
    if (CanScrollVert(TRUE)) {
        auto* up = m_arrScrollButtons[kDockingBarScrollUp];
        up->m_rect.SetRect(shift, caption, width, caption + s);
        up->m_bHidden = FALSE;
        // The side buttons overlap the up and down buttons by one pixel. With a caption of 20, a
        // button size of 11 and a height of 200, up covers rows 20 to 30 and the sides start at
        // 30; down starts at 189 and the sides end with it.
        sideTop = caption + s - 1;
    }
    if (CanScrollVert(FALSE)) {
        auto* down = m_arrScrollButtons[kDockingBarScrollDown];
        down->m_rect.SetRect(shift, height - s, width, height);
        down->m_bHidden = FALSE;
        sideBottom = height - s + 1;
    }
    if (left) {
        auto* button = m_arrScrollButtons[kDockingBarScrollLeft];
        button->m_rect.SetRect(0, sideTop, s, sideBottom);
        button->m_bHidden = FALSE;
    }
    if (right) {
        auto* button = m_arrScrollButtons[kDockingBarScrollRight];
        button->m_rect.SetRect(width - s, sideTop, width, sideBottom);
        button->m_bHidden = FALSE;
    }
}

// Hidden buttons have empty rectangles and take nothing, so no flag is tested. The caption is not
// taken off here; OnNcCalcSize has done that before.
void CRuzaDockingControlBar::SubtractScrollButtons(CRect& client) const {
    client.top += m_arrScrollButtons[kDockingBarScrollUp]->m_rect.Height();
    client.bottom -= m_arrScrollButtons[kDockingBarScrollDown]->m_rect.Height();
    client.left += m_arrScrollButtons[kDockingBarScrollLeft]->m_rect.Width();
    client.right -= m_arrScrollButtons[kDockingBarScrollRight]->m_rect.Width();
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
}

void CRuzaDockingControlBar::UpdateTooltips() {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL || m_hWnd == NULL) {
        return;
    }
    // Tool rectangles are client coordinates; the buttons lie above the
    // client area.
    const CPoint offset = RuzaWindowToClientOffset(*this);
    const int tools = m_pToolTip->GetToolCount();
    // The tooltip may hold fewer tools than there are buttons, for instance when the buttons were
    // added after it was made, so both counts bound the loop.
    for (int i = 0; i < m_arrButtons.GetSize() && i < tools; ++i) {
        CRect rect = m_arrButtons[i]->GetRect();
        rect.OffsetRect(offset);
        m_pToolTip->SetToolRect(this, (UINT_PTR)(i + 1), rect);
    }
}

// ---------------------------------------------------------------- non-client painting

void CRuzaDockingControlBar::OnNcPaint() {
    // A window DC reaches the non-client area, where a client DC would clip the caption away.
    CWindowDC dc(this);
    DrawCaption(&dc);
}

void CRuzaDockingControlBar::DrawCaption(CDC* pDC) {
    CRect window;
    GetWindowRect(window);
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    // Both rectangles are brought to the window's own origin, which is where a window DC starts.
    // The client must be moved first: after the next line window.TopLeft() is (0, 0) and the
    // distance is lost.
    client.OffsetRect(-window.TopLeft());
    window.OffsetRect(-window.TopLeft());
    if (window.IsRectEmpty()) {
        return;
    }

    // The buffer covers the non-client rows only: with the client area
    // reaching the window's sides and bottom, the caption rows above it.
    int rows = window.Height();
    // For a pane of 300 by 200 whose client area starts at row 20 and fills the rest, the buffer
    // needs 20 rows and not 200. Scroll buttons at the sides or the bottom break the condition,
    // and the whole height is buffered.
    if (!client.IsRectEmpty() && client.left <= 0 && client.right >= window.right && client.bottom >= window.bottom)
        rows = std::max((int)client.top, 0);
    // While one button is redrawn, nothing below its lower edge is needed.
    if (!m_rectRedraw.IsRectEmpty())
        rows = std::min(rows, (int)m_rectRedraw.bottom);
    // A bitmap cannot be useful without at least one row.
    rows = std::max(rows, 1);
    CDC memory;
    CBitmap bitmap;
    CBitmap* oldBitmap = NULL;
    CDC* dc = pDC;
    // If the buffer cannot be made, dc stays the window DC and everything is drawn straight to the
    // screen.
    if (memory.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, window.Width(), rows)) {
        oldBitmap = memory.SelectObject(&bitmap);
        dc = &memory;
    }
    // Window DC and buffer get the same clipping: never over the client area, and only inside
    // m_rectRedraw while a single button is redrawn. Without a buffer both are the same DC, and
    // the break keeps it from being clipped twice.
    for (CDC* target : {pDC, dc}) {
        target->ExcludeClipRect(client);
        if (!m_rectRedraw.IsRectEmpty()) {
            target->IntersectClipRect(m_rectRedraw);
        }
        target->IntersectClipRect(window);
        if (target == dc) break;
    }
    DrawBackground(dc, window);
    if (m_nCaptionHeight > 0 && GetCaptionHeight() > 0) {
        const int leftScroll = m_arrScrollButtons[kDockingBarScrollLeft]->m_rect.Width();
        // The bar reaches left over the column of the left scroll button, which is not part of the
        // client area, and leaves the last two rows of the caption height to the background.
        const CRect caption(client.left - leftScroll, 0, window.right, GetCaptionHeight() - 2);
        DrawCaptionBar(dc, caption);
        for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
            CRuzaCaptionButton* button = m_arrButtons[i];
            const UINT hit = button->GetHit();
            // The menu button is always drawn in its set state and the pin shows whether the pane
            // is in auto-hide mode.
            const BOOL state = hit == kHitMenu ? TRUE : hit == kHitPin ? m_bAutoHideMode : FALSE;
            button->OnDraw(dc, m_bActive, IsHorizontal(), state, FALSE);
            // The text colour that DrawCaptionBar gave the buttons holds for this one drawing
            // only.
            button->m_clrText = CRuzaCaptionButton::kNoTextColor;
        }
    }
    // Highlighted scroll buttons last, over their neighbours.
    for (BOOL highlighted : {FALSE, TRUE}) {
        for (CRuzaDockingBarScrollButton* button : m_arrScrollButtons) {
            if (button->m_bHighlighted == highlighted) {
                button->OnDraw(dc, FALSE);
            }
        }
    }
    if (dc != pDC) {
        pDC->BitBlt(0, 0, window.Width(), rows, &memory, 0, 0, SRCCOPY);
        // The bitmap must leave the DC before both are destroyed, as GDI does not delete a bitmap
        // that is still selected.
        memory.SelectObject(oldBitmap);
    }
    pDC->SelectClipRgn(NULL);
}

void CRuzaDockingControlBar::DrawBackground(CDC* pDC, CRect rect) {
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rect, rect, TRUE);
}

void CRuzaDockingControlBar::DrawCaptionBar(CDC* pDC, CRect rectCaption) {
    // Starts as an empty strip at the right edge and grows to the left with each visible
    // right-aligned button. The array runs from the right edge inwards, so the last one seen gives
    // the left end.
    CRect buttons(rectCaption.right, rectCaption.top, rectCaption.right, rectCaption.bottom);
    int leftEnd = rectCaption.left;
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        CRuzaCaptionButton* button = m_arrButtons[i];
        if (button->m_bHidden) continue;
        const CRect rect = button->GetRect();
        if (button->m_bLeftAlign) {
            leftEnd = rect.right;
        } else {
            buttons.left = rect.left;
        }
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const COLORREF text = look->OnFillDockingBarCaption(pDC, this, m_bActive, rectCaption, buttons);
    // The buttons take the colour of the title. DrawCaption draws them after this call, so they
    // must have it by then.
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        m_arrButtons[i]->m_clrText = text;
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(text);
    CRuzaSystemData& sys = GetGlobalData();
    CFont* oldFont = pDC->SelectObject(look->IsLargeCaptionFont() ? &sys.fontLarge : &sys.fontRegular);
    CString title;
    GetWindowText(title);
    if (look->IsDockingCaptionUpperCase()) {
        title.MakeUpper();
    }
    // The title gets the room between the left-aligned and the right-aligned buttons, less a
    // margin at both ends.
    CRect rectText(leftEnd, rectCaption.top + 1, buttons.left, rectCaption.bottom);
    rectText.DeflateRect(2 * kCaptionButtonMargin, 0);
    look->OnDrawCaptionText(pDC, this, m_bActive, title, rectText);
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

// Limits the drawing to one button through m_rectRedraw. The message is sent and not posted, so
// the rectangle still holds while OnNcPaint runs; it is emptied right after, or later paints would
// be cut to this button. NULL is allowed and does nothing.
void CRuzaDockingControlBar::RedrawButton(const CRuzaCaptionButton* button) {
    if (button == NULL || !button->m_bEnabled || m_hWnd == NULL) {
        return;
    }
    m_rectRedraw = button->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

// ---------------------------------------------------------------- hit testing

CRuzaCaptionButton* CRuzaDockingControlBar::FindCaptionButton(UINT hit) const {
    // Caption and scroll buttons share one set of hit codes; caption buttons are searched first,
    // so a code used in both arrays would never reach the scroll button.
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        if (m_arrButtons[i]->GetHit() == hit) return m_arrButtons[i];
    }
    for (CRuzaDockingBarScrollButton* button : m_arrScrollButtons) {
        if (button->GetHit() == hit) return button;
    }
    return NULL;
}

void CRuzaDockingControlBar::EnableCaptionButton(UINT hit, BOOL enable) {
    if (CRuzaCaptionButton* button = FindCaptionButton(hit)) {
        button->m_bEnabled = enable;
    }
}

CRuzaCaptionButton* CRuzaDockingControlBar::FindButtonByPoint(CPoint screen) const {
    if (m_hWnd == NULL) {
        return NULL;
    }
    CRect window;
    GetWindowRect(window);
    const CPoint point = screen - window.TopLeft() + CPoint(0, m_nCaptionVertOffset);
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        CRuzaCaptionButton* button = m_arrButtons[i];
        // A hidden button keeps the origin of its last layout, so the flag is tested before its
        // rectangle.
        if (!button->m_bHidden && button->GetRect().PtInRect(point)) return button;
    }
    for (CRuzaDockingBarScrollButton* button : m_arrScrollButtons) {
        if (!button->m_bHidden && button->GetRect().PtInRect(point)) return button;
    }
    return NULL;
}

// Takes a screen point and tests from the special to the general: buttons, client area, caption.
// kDockingBarDefaultHit leaves the decision to the base class, as OnNcHitTest shows.
int CRuzaDockingControlBar::HitTest(CPoint point, BOOL detectCaption) {
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) {
        return HTNOWHERE;
    }
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd());
    // While the manager has window updates locked, or without a manager, the buttons are not
    // reported and the point is judged by the areas below.
    if (manager != NULL && !manager->IsWindowUpdateLocked()) {
        if (CRuzaCaptionButton* button = FindButtonByPoint(point)) {
            return (int)button->GetHit();
        }
    }
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (client.PtInRect(point)) {
        return HTCLIENT;
    }
    if (!IsDocked()) {
        return kDockingBarDefaultHit;
    }
    const int up = m_arrScrollButtons[kDockingBarScrollUp]->m_rect.Height();
    // The row of the up button counts as caption too. With the window at row 100, a caption of 20
    // and an up button of 11, the zone runs from 101 up to 132.
    const CRect caption(window.left, window.top + 1, window.right, window.top + 1 + GetCaptionHeight() + up);
    if (caption.PtInRect(point)) {
        return detectCaption ? HTCAPTION : HTCLIENT;
    }
    return kDockingBarDefaultHit;
}

LRESULT CRuzaDockingControlBar::OnNcHitTest(CPoint point) {
    // With detectCaption FALSE the caption answers HTCLIENT, so a press on it arrives as
    // WM_LBUTTONDOWN in OnLButtonDown, which can start a drag, and Windows does not begin a move
    // of its own.
    const int hit = HitTest(point, FALSE);
    return hit == kDockingBarDefaultHit ? CRuzaControlBar::OnNcHitTest(point) : hit;
}

// ---------------------------------------------------------------- caption button tracking

void CRuzaDockingControlBar::OnTrackCaptionButtons(CPoint screen) {
    // An open popup menu owns the mouse; highlighting or capturing here would disturb it.
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return;
    }
    const UINT oldHot = m_nHotHit;
    CRuzaCaptionButton* button = FindButtonByPoint(screen);
    m_nHotHit = button != NULL ? button->GetHit() : 0;
    if (button != NULL) {
        // While one button is held, the others do not light up; the held one does when the pointer
        // comes back to it.
        button->m_bHighlighted = m_nHit == 0 || m_nHit == m_nHotHit;
    }
    if (m_nHotHit != oldHot) {
        RedrawButton(button);
        // The button left behind is looked up by its code and may be gone after a rebuild, in
        // which case there is nothing to redraw.
        if (CRuzaCaptionButton* old = FindCaptionButton(oldHot)) {
            old->m_bHighlighted = FALSE;
            RedrawButton(old);
        }
    }
    if (m_nHit == 0) {
        // With no button pressed, capture lasts just as long as the pointer is over a button. The
        // owner is checked first, because another window may have taken the capture meanwhile.
        if (m_nHotHit == 0 && m_bCaptionButtonsCaptured) {
            m_bCaptionButtonsCaptured = FALSE;
            if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        } else if (m_nHotHit != 0 && !m_bCaptionButtonsCaptured) {
            // Capture does two things here: the pane learns when the pointer leaves the button,
            // and the click comes as WM_LBUTTONDOWN even though the button lies outside the client
            // area.
            m_bCaptionButtonsCaptured = TRUE;
            SetCapture();
        }
    }
}

// Ends press and highlight without running a command. It clears m_nHit and m_nHotHit, so a caller
// that still needs them, such as OnLButtonUp, must copy them first. Each code is zeroed before its
// button is redrawn.
void CRuzaDockingControlBar::StopCaptionButtonsTracking() {
    if (m_nHit != 0) {
        CRuzaCaptionButton* pressed = FindCaptionButton(m_nHit);
        m_nHit = 0;
        if (pressed != NULL) {
            pressed->m_bPushed = FALSE;
            RedrawButton(pressed);
        }
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        KillTimer(kTimerScrollRepeat);
    }
    if (m_nHotHit != 0) {
        CRuzaCaptionButton* hot = FindCaptionButton(m_nHotHit);
        m_nHotHit = 0;
        if (hot != NULL) {
            hot->m_bHighlighted = FALSE;
            RedrawButton(hot);
        }
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
    m_bCaptionButtonsCaptured = FALSE;
}

void CRuzaDockingControlBar::OnNcMouseMove(UINT hit, CPoint point) {
    if (!m_bPrepareToFloat) {
        OnTrackCaptionButtons(point);
    }
    CRuzaControlBar::OnNcMouseMove(hit, point);
}

void CRuzaDockingControlBar::OnMouseMove(UINT flags, CPoint point) {
    // With bit 0x01 of the docking mode set, a drag under way or about to start is moved at once,
    // and the base class sees the message only if MoveImmediateDrag declines it.
    if ((GetDockingMode() & 0x01) != 0 && (m_bPrepareToFloat || IsDragging()) && MoveImmediateDrag()) {
        return;
    }
    if (!m_bPrepareToFloat && !IsDragging()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        OnTrackCaptionButtons(screen);
        // A move that belongs to a caption button stops here, so the base class cannot take it for
        // the start of a drag.
        if (m_bCaptionButtonsCaptured || m_nHit != 0) {
            return;
        }
    }
    CRuzaControlBar::OnMouseMove(flags, point);
}

void CRuzaDockingControlBar::OnLButtonDown(UINT flags, CPoint point) {
    // The press relies on OnTrackCaptionButtons having noted the button under the pointer; it does
    // not test the point again.
    CRuzaCaptionButton* hot = m_nHotHit != 0 ? FindCaptionButton(m_nHotHit) : NULL;
    if (hot != NULL) {
        SetFocus();
        m_nHit = m_nHotHit;
        hot->m_bPushed = TRUE;
        RedrawButton(hot);
        if (DockingBarIsScrollHit(m_nHit)) {
            // A held scroll button repeats through this timer; OnTimer does the scrolling until
            // StopCaptionButtonsTracking ends it.
            SetTimer(kTimerScrollRepeat, kButtonRepeatInterval, NULL);
        }
        return;
    }
    CWnd* onlyChild = NULL;
    int children = 0;
    for (CWnd* child = GetWindow(GW_CHILD); child != NULL; child = child->GetWindow(GW_HWNDNEXT)) {
        onlyChild = child;
        ++children;
    }
    const CRuzaWindowGuard guard(this);
    // A tabbed or auto-hidden pane cannot be dragged by its surface, so the base class handler is
    // passed over. It may run code that destroys the pane, hence the guard before the focus is
    // set.
    if (!m_bAutoHideMode && !IsTabbed()) {
        if (CanFloat()) {
            m_bPrepareToFloat = TRUE;
        }
        CRuzaControlBar::OnLButtonDown(flags, point);
        if (!guard.IsAlive()) {
            return;
        }
    }
    // With exactly one child the focus goes to the content; with none or several, the pane keeps
    // it.
    if (children == 1) {
        onlyChild->SetFocus();
    } else {
        SetFocus();
    }
}

void CRuzaDockingControlBar::OnLButtonUp(UINT flags, CPoint point) {
    if (m_nHit == 0) {
        m_bPrepareToFloat = FALSE;
        CRuzaControlBar::OnLButtonUp(flags, point);
        return;
    }
    m_bPrepareToFloat = FALSE;
    // Both codes are copied because StopCaptionButtonsTracking clears them. The tracking ends
    // before the command, since the command may open a menu, hide the pane or destroy it.
    const UINT hot = m_nHotHit;
    const UINT pressed = m_nHit;
    StopCaptionButtonsTracking();
    const CRuzaWindowGuard guard(this);
    BOOL runDefault = TRUE;
    // A press that is dragged off its button and released elsewhere runs nothing.
    if (hot == pressed) {
        runDefault = pressed != kHitPin && pressed != kHitMenu;
        RunCaptionButtonCommand(pressed);
    }
    if (runDefault && guard.IsAlive()) {
        CWnd::Default();
    }
}

void CRuzaDockingControlBar::RunCaptionButtonCommand(UINT hit) {
    CRuzaCaptionButton* button = FindCaptionButton(hit);
    if (button == NULL) {
        return;
    }
    switch (hit) {
    case kHitMenu: {
        if (!m_bCaptionAreaOption) {
            return;
        }
        button->m_bDroppedDown = TRUE;
        RedrawButton(button);
        CRect window;
        GetWindowRect(window);
        // Button rectangles count from the window's corner, the menu wants screen coordinates. In
        // a mirrored window it opens from the right edge of the button.
        const CRect rect = button->GetRect() + window.TopLeft();
        const BOOL rtl = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        // The menu runs until the user has chosen, and its command may destroy the pane, so the
        // guard is asked before a member is used.
        const CRuzaWindowGuard guard(this);
        OnShowPositionMenu(CPoint(rtl ? rect.right : rect.left, rect.bottom + 1));
        if (!guard.IsAlive()) {
            return;
        }
        // The menu's commands may have rebuilt the buttons.
        if (CRuzaCaptionButton* again = FindCaptionButton(hit)) {
            again->m_bDroppedDown = FALSE;
            RedrawButton(again);
        }
        return;
    }
    case kHitPin:
        // With Ctrl held the pin switches all the panes at once, if that is enabled.
        if (::GetKeyState(VK_CONTROL) < 0 && IsAutoHideAllEnabled()) {
            ToggleAutoHideAll();
            return;
        }
        if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd())) {
            auto* slider = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(m_hDefaultSlider));
            // The side to hide on is that of the default slider; a pane without one falls back on
            // its own alignment. A side the manager has not enabled leaves the mode as it is.
            const DWORD alignment = slider != NULL ? slider->GetCurrentAlignment() : GetCurrentAlignment();
            if ((manager->GetEnabledAutoHideAlignment() & alignment) != 0) {
                SetAutoHideMode(!m_bAutoHideMode, alignment);
            }
        }
        return;
    case kHitClose:
        if (AllowCloseByFrame()) {
            OnPressCloseButton();
        }
        return;
    default:
        OnPressOtherCaptionButton(hit);
        return;
    }
}

BOOL CRuzaDockingControlBar::AllowCloseByFrame() {
    // Asks the global top-level frame if there is a live one, else the frame above the pane.
    // Without a frame site nothing objects and the pane may close.
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL || frame->GetSafeHwnd() == NULL) {
        frame = GetTopLevelFrame();
    }
    // The in-place frames get their close permissions with the frames.
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    return site != NULL ? site->SiteCloseDockingBar(this) : TRUE;
}

// The owner is asked first by message: any answer but 0 means it has dealt with the close, and the
// pane is not hidden. Otherwise the pane leaves auto-hide mode, is hidden, and the docking layout
// closes the gap, with the guard asked after each step that could destroy it.
void CRuzaDockingControlBar::OnPressCloseButton() {
    CWnd* owner = GetOwnerFrameWnd(this);
    if (owner == NULL) {
        owner = GetDockSiteFrameWnd();
    }
    if (owner != NULL && owner->GetSafeHwnd() != NULL) {
        LRESULT handled = 0;
        // The owner's handler may destroy the pane: then nothing of it is
        // touched again.
        if (!CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), RUZA_ON_PRESS_CLOSE_BUTTON, 0, (LPARAM)this,
                                    &handled)) {
            return;
        }
        if (handled != 0) {
            return;
        }
    }
    const CRuzaWindowGuard guard(this);
    if (m_bAutoHideMode) {
        SetAutoHideMode(FALSE, GetCurrentAlignment(), NULL, TRUE);
        if (!guard.IsAlive()) return;
    }
    ShowControlBar(FALSE, FALSE, FALSE);
    if (!guard.IsAlive()) return;
    AdjustDockingLayout();
}

// ---------------------------------------------------------------- tooltips

BOOL CRuzaDockingControlBar::OnNeedTipText(UINT, NMHDR* nmhdr, LRESULT* result) {
    // Requests of other tooltips are not answered here; FALSE passes them on.
    if (m_pToolTip == NULL || nmhdr->hwndFrom != m_pToolTip->GetSafeHwnd()) {
        return FALSE;
    }
    const int index = (int)nmhdr->idFrom - 1;
    if (index < 0 || index >= m_arrButtons.GetSize()) {
        return FALSE;
    }
    CString& text = DockingBarTipText();
    if (!m_arrButtons[index]->GetCustomToolTip(text)) {
        UINT id = 0;
        // The numbers are the tool IDs, in the order SetCaptionButtons adds the buttons: close,
        // pin, menu. A button with a text of its own does not get here.
        switch (index + 1) {
        case 1:
            id = IDS_RUZA_CLOSE_BAR;
            break;
        case 2:
            id = ::GetKeyState(VK_CONTROL) < 0 && IsAutoHideAllEnabled() ? IDS_RUZA_AUTOHIDE_ALL
                                                                        : IDS_RUZA_AUTOHIDE_BAR;
            break;
        case 3:
            id = IDS_RUZA_WINDOW_POSITION;
            break;
        default:
            return FALSE;
        }
        text.LoadString(id);
    }
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(nmhdr);
    // The tooltip gets a pointer and no copy, which works because the shared string outlives the
    // call.
    info->lpszText = const_cast<LPTSTR>((LPCTSTR)text);
    *result = 0;
    return TRUE;
}

LRESULT CRuzaDockingControlBar::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if ((wParam & RUZA_TOOLTIP_TYPE_DOCKBAR) != 0) {
        CreateToolTips();
        // The new tools have empty rectangles, so they must be placed at once or no tip would show
        // until the next frame layout.
        UpdateTooltips();
    }
    return 0;
}

BOOL CRuzaDockingControlBar::PreTranslateMessage(MSG* msg) {
    // The caption buttons lie in the non-client area: moves there count too.
    if ((RuzaIsToolTipRelayMessage(msg->message) || msg->message == WM_NCMOUSEMOVE) && m_pToolTip != NULL &&
        m_pToolTip->GetSafeHwnd() != NULL) {
        m_pToolTip->RelayEvent(msg);
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        const int mode = GetDockingMode();
        // Escape cancels a drag. WM_CANCELMODE goes to whichever window holds the drag: the mini
        // frame when it has the capture, else the pane. It is posted, so this message is still
        // handled to its end first.
        if ((mode & 0x02) != 0 && m_bPrepareToFloat) {
            CRuzaMiniFrameWnd* frame = IsDocked() ? NULL : CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE));
            if (frame != NULL && ::GetCapture() == frame->GetSafeHwnd()) {
                frame->PostMessage(WM_CANCELMODE);
            } else {
                PostMessage(WM_CANCELMODE);
            }
        } else if ((mode & 0x80) != 0) {
            CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE));
            if (frame != NULL && frame->IsInDragMode()) {
                frame->PostMessage(WM_CANCELMODE);
            }
        }
    }
    return CRuzaControlBar::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- other messages

void CRuzaDockingControlBar::OnCancelMode() {
    // Losing the mouse in any way must leave neither a pressed button nor a prepared drag behind.
    StopCaptionButtonsTracking();
    m_bPrepareToFloat = FALSE;
    CRuzaControlBar::OnCancelMode();
}

void CRuzaDockingControlBar::OnContextMenu(CWnd* wnd, CPoint point) {
    // A right click during a prepared drag opens no menu.
    if (m_bPrepareToFloat) {
        return;
    }
    if (m_bCaptionButtonsCaptured) {
        StopCaptionButtonsTracking();
    }
    CRuzaControlBar::OnContextMenu(wnd, point);
}

void CRuzaDockingControlBar::OnTimer(UINT_PTR id) {
    if (id != kTimerScrollRepeat) {
        // Other timers are offered to the auto-hide code first and reach the base class only if it
        // does not know them.
        if (!OnAutoHideTimer(id))
            CRuzaControlBar::OnTimer(id);
        return;
    }
    // Scrolls only while the pointer is on the pressed button. Moving off it pauses the repeat, as
    // the timer runs on, and moving back resumes it.
    CRuzaCaptionButton* button = m_nHit != 0 && m_nHit == m_nHotHit ? FindCaptionButton(m_nHit) : NULL;
    if (button == NULL || button->m_bHidden || !DockingBarIsScrollHit(m_nHit)) {
        return;
    }
    const UINT hit = m_nHit;
    const BOOL back = hit == CRuzaDockingBarScrollButton::kHitUp || hit == CRuzaDockingBarScrollButton::kHitLeft;
    const BOOL vertical = hit == CRuzaDockingBarScrollButton::kHitUp || hit == CRuzaDockingBarScrollButton::kHitDown;
    if (ScrollAndCompare(DockingBarScrollCode(hit, back ? kDockingBarLineBack : kDockingBarLineForward), vertical)) {
        // The buttons were laid out again: the pressed one shows so again.
        if (CRuzaCaptionButton* again = FindCaptionButton(hit)) {
            again->m_bPushed = TRUE;
            again->m_bHighlighted = TRUE;
            RedrawButton(again);
        }
    }
}

// Scrolls and tells whether the frame had to be laid out again. From the very top, {FALSE, TRUE}
// becomes {TRUE, TRUE} after one line, so the up button must appear and the answer is TRUE;
// another line in the middle changes nothing and gives FALSE. FALSE also comes back when scrolling
// destroyed the pane.
BOOL CRuzaDockingControlBar::ScrollAndCompare(UINT code, BOOL vertical) {
    const BOOL before[2] = {vertical ? CanScrollVert(TRUE) : CanScrollHorz(TRUE),
                            vertical ? CanScrollVert(FALSE) : CanScrollHorz(FALSE)};
    const CRuzaWindowGuard guard(this);
    ScrollClient(code);
    if (!guard.IsAlive()) {
        return FALSE;
    }
    const BOOL after[2] = {vertical ? CanScrollVert(TRUE) : CanScrollHorz(TRUE),
                           vertical ? CanScrollVert(FALSE) : CanScrollHorz(FALSE)};
    if (before[0] == after[0] && before[1] == after[1]) {
        return FALSE;
    }
    DockingBarRecalcFrame(this);
    return TRUE;
}

void CRuzaDockingControlBar::OnLButtonDblClk(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    CRuzaCaptionButton* button = FindButtonByPoint(screen);
    // A double click on a scroll button goes straight to the end of that direction.
    if (button != NULL && DockingBarIsScrollHit(button->GetHit())) {
        const UINT hit = button->GetHit();
        const BOOL back = hit == CRuzaDockingBarScrollButton::kHitUp || hit == CRuzaDockingBarScrollButton::kHitLeft;
        const BOOL vertical =
            hit == CRuzaDockingBarScrollButton::kHitUp || hit == CRuzaDockingBarScrollButton::kHitDown;
        ScrollAndCompare(DockingBarScrollCode(hit, back ? kDockingBarToStart : kDockingBarToEnd), vertical);
        return;
    }
    if (IsAutoHideMode()) {
        CRuzaControlBar::OnLButtonDblClk(flags, point);
        return;
    }
    // A tab toggles the tabbed bar that holds it.
    CRuzaDockingControlBar* bar = this;
    if (IsTabbed()) {
        CWnd* tabs = GetParent();
        // The pane's parent is the tab window and the tabbed bar is the parent of that, so the
        // search goes up two levels. If it finds no docking bar, the pane itself is toggled.
        if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, tabs != NULL ? tabs->GetParent() : NULL))
            bar = tabbed;
    }
    const CRuzaWindowGuard guard(bar);
    // In a floating group: back where it was docked.
    if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE)))) {
        // The first click of the pair may have prepared a drag, which has to end before the bar
        // changes its place.
        bar->StopDragging();
        group->DockBarToRecentPos(bar);
        // If docking back destroyed the tabbed bar, this pane may have lived on, and its own drag
        // state must still be ended.
        if (!guard.IsAlive() && bar != this && CRuzaWindowGuard::HasLiveWindow(this))
            StopDragging();
        return;
    }
    // Last floated in a group that still keeps its place: back into it.
    CRuzaRecentDockInfo& recent = bar->RecentDockInfo();
    auto* recentGroup = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CWnd::FromHandlePermanent(recent.GetRecentMiniFrame()));
    // The group frame must still hold a container or tab container for the bar; the frame alone is
    // not enough to restore the position.
    if (recentGroup != NULL && (recent.GetRecentContainer(FALSE) != NULL || recent.GetRecentTabContainer(FALSE) != NULL)) {
        CRect rect = recent.GetRecentFloatingRect();
        bar->OnBeforeFloat(rect, RUZA_DM_DBLCLICK);
        bar->StopDragging();
        // The bar leaves its present place before it joins the group, so it is never held by two
        // at once. Each step may destroy it, hence the tests.
        bar->UndockControlBar(FALSE);
        if (!guard.IsAlive())
            return;
        recentGroup->DockRecentControlBar(bar);
        if (!guard.IsAlive())
            return;
        bar->OnAfterFloat();
        if (guard.IsAlive() && bar->CanFocus())
            bar->SetFocus();
        return;
    }
    if (bar == this) {
        // A pane outside a tabbed bar gets the base class behaviour; the lines below serve the
        // tabbed bar, which did not receive the double click itself.
        CRuzaControlBar::OnLButtonDblClk(flags, point);
        return;
    }
    bar->StopDragging();
    if (bar->CanFloat())
        bar->FloatControlBar(recent.GetRecentFloatingRect(), RUZA_DM_DBLCLICK, TRUE);
}

BOOL CRuzaDockingControlBar::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return TRUE;
    }
    if ((flags & (MK_SHIFT | MK_CONTROL)) == 0) {
        // The wheel scrolls the pane only if its content can move up or down. A positive delta,
        // the wheel turned away from the user, scrolls back; kHitUp merely selects the vertical
        // axis here.
        if (CanScrollVert(TRUE) || CanScrollVert(FALSE)) {
            const UINT code = DockingBarScrollCode(CRuzaDockingBarScrollButton::kHitUp,
                                                   delta > 0 ? kDockingBarLineBack : kDockingBarLineForward);
            ScrollAndCompare(code, TRUE);
            return TRUE;
        }
        CRuzaAppWorkspace* workspace = GetAppWorkspace();
        // Answering TRUE ends the message here, whereas Default lets Windows pass it on to the
        // parent.
        if (workspace != NULL && workspace->m_bForwardMouseWheel) {
            return TRUE;
        }
    }
    return (BOOL)Default();
}

void CRuzaDockingControlBar::OnSetFocus(CWnd* oldWnd) {
    CRuzaControlBar::OnSetFocus(oldWnd);
    // A floating group gives the focus back to the pane that had it last.
    if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE))))
        group->SetLastFocusedBar(m_hWnd);
}

void CRuzaDockingControlBar::OnRButtonDown(UINT flags, CPoint point) {
    SetFocus();
    CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
    if (menu != NULL && menu->GetSafeHwnd() != NULL) {
        CRuzaPopupMenu::UpdateAllShadows(NULL);
    }
    CRuzaControlBar::OnRButtonDown(flags, point);
}

void CRuzaDockingControlBar::OnNcLButtonDown(UINT hit, CPoint point) {
    // A docked pane has no frame the user could size or move, so the press is dropped; caption
    // clicks come as client messages.
    if (IsDocked()) {
        return;
    }
    CRuzaControlBar::OnNcLButtonDown(hit, point);
}

void CRuzaDockingControlBar::OnSize(UINT type, int cx, int cy) {
    CRuzaControlBar::OnSize(type, cx, cy);
    // The states are noted before the buttons are placed again, so that the frame is recomputed
    // only when a button appeared or vanished and not on every size message.
    BOOL hidden[4];
    for (int i = 0; i < 4; ++i) {
        hidden[i] = m_arrScrollButtons[i]->m_bHidden;
    }
    RepositionScrollButtons();
    AdjustScrollRange();
    BOOL changed = FALSE;
    BOOL anyShown = FALSE;
    for (int i = 0; i < 4; ++i) {
        changed = changed || hidden[i] != m_arrScrollButtons[i]->m_bHidden;
        anyShown = anyShown || !m_arrScrollButtons[i]->m_rect.IsRectEmpty();
    }
    if (changed) {
        DockingBarRecalcFrame(this);
    }
    if (changed || anyShown) {
        // Posted, so the frame is drawn once the sizing is done, from its final rectangles. It is
        // needed as well when buttons only moved.
        PostMessage(kMsgRedrawFrame);
    }
}

LRESULT CRuzaDockingControlBar::OnRedrawFrame(WPARAM, LPARAM) {
    RedrawWindow(NULL, NULL, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
    return 0;
}

LRESULT CRuzaDockingControlBar::OnSetText(WPARAM wParam, LPARAM lParam) {
    // The default handler stores the new text first, because the redraws below read it back from
    // the window.
    const LRESULT result = Default();
    if (!result) {
        return result;
    }
    HWND tabHwnd = NULL;
    CRuzaBaseTabWnd* tabs = GetParentTabWnd(tabHwnd);
    if (tabs != NULL && tabs->GetParent() != NULL && tabs->GetParent()->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabbedBar))) {
        const int tab = tabs->GetTabFromHwnd(tabHwnd);
        CString label;
        const CString text = lParam != 0 ? CString((LPCTSTR)lParam) : CString();
        // The label is set only if it differs, which spares the tab window a needless update. A
        // NULL lParam counts as empty text.
        if (tab >= 0 && tabs->GetTabLabel(tab, label) && label != text) {
            tabs->SetTabLabel(tab, text);
        }
    } else if (CRuzaMiniFrameWnd* frame = IsDocked() ? NULL : CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE))) {
        // The mini frame gets a new frame layout in place of the pane, which has no caption while
        // it floats.
        DockingBarRecalcFrame(frame);
    } else if (m_bAutoHideMode) {
        if (m_pAutoHideBar != NULL && m_pAutoHideBar->GetSafeHwnd() != NULL) {
            // The auto-hide bar is repainted at once, and the docking layout is adjusted after it
            // because the pane's button there carries its name.
            m_pAutoHideBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        DockingBarRecalcFrame(this);
        AdjustDockingLayout();
    } else {
        DockingBarRecalcFrame(this);
    }
    return result;
}

// A plain pane has no tabs, so both areas come back empty whatever the caller passed in.
void CRuzaDockingControlBar::GetTabArea(CRect& rectTop, CRect& rectBottom) const {
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
}
