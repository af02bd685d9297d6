// The Office 2007 look's frame painting: activation, window regions, the
// non-client area of frames, MDI children and dialogs, the caption with its
// text and buttons.
#include "ui/looks/RuzaVisualManager2007.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaNcPaintRects.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaPropertySheet.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <cmath>

namespace {

// The layer's hit codes of caption buttons.
constexpr UINT kFrame2007HitClose = 19;
constexpr UINT kFrame2007HitMaximize = 26;
constexpr UINT kFrame2007HitMinimize = 27;
constexpr UINT kFrame2007HitHelp = 28;
// Style types from this one on draw their caption backs whole.
constexpr int kFrame2007WholeCaptionType = 20;
// The separator between a frame's title and its document name.
constexpr int kFrame2007TitleSeparator = 3;
// Corner ellipses of window regions.
constexpr int kFrame2007PopupCorner = 3;
constexpr int kFrame2007FrameCorner = 9;
// Glyph rows of a caption button strip.
constexpr int kFrame2007RowNormal = 0;
constexpr int kFrame2007RowHighlighted = 1;
constexpr int kFrame2007RowPressed = 2;
// Used for buttons of an inactive window and also for disabled buttons of an active one.
constexpr int kFrame2007RowInactive = 3;

// Accepts NULL, which DrawNcCaption relies on when no window is noted in m_pNcPaintedWnd.
BOOL Frame2007IsDialog(CWnd* wnd) {
    return wnd != NULL &&
           (wnd->IsKindOf(RUNTIME_CLASS(CRuzaDialog)) || wnd->IsKindOf(RUNTIME_CLASS(CRuzaPropertySheet)));
}

// A dialog of the layer with a caption (the caption flag its window
// object took from WS_CAPTION when it was initialised).
BOOL Frame2007DialogHasCaption(CWnd* wnd) {
    if (wnd->IsKindOf(RUNTIME_CLASS(CRuzaDialog))) {
        return static_cast<CRuzaDialog*>(wnd)->GetImpl().GetCaptionHeight() > 0;
    }
    if (wnd->IsKindOf(RUNTIME_CLASS(CRuzaPropertySheet))) {
        return static_cast<CRuzaPropertySheet*>(wnd)->GetImpl().GetCaptionHeight() > 0;
    }
    return FALSE;
}

// Maximize and minimize turn into SC_RESTORE when the window is already in that state, so the
// button shows the restore glyph. An unknown hit gives 0, for which CaptionButtonsStyle::Strip has
// no strip, so such a button gets no glyph.
UINT Frame2007CommandOfHit(UINT hit, DWORD style) {
    switch (hit) {
        case kFrame2007HitClose:
            return SC_CLOSE;
        case kFrame2007HitMaximize:
            return (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
        case kFrame2007HitMinimize:
            return (style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
        case kFrame2007HitHelp:
            return SC_CONTEXTHELP;
        default:
            return 0;
    }
}

// The part of its border a maximized window keeps around its client area
// and caption: all of it when the border lies off screen, none when the
// window lies on the work area and its client starts under the caption.
CSize Frame2007MaximizedBorder(CWnd* wnd, const CSize& border, int captionHeight) {
    // Without a window there is nothing to measure, and the full border is assumed.
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) {
        return border;
    }
    CRect window;
    CRect client;
    RuzaGetNcPaintRects(*wnd, window, client);
    // What the client's offset leaves after the caption is the kept border, limited to the range
    // from 0 to the full border. With a border of 8 and a caption of 23, a client top of 31 keeps
    // 8 and a client top of 23 keeps 0.
    return CSize(std::clamp<int>(client.left, 0, border.cx), std::clamp<int>(client.top - captionHeight, 0, border.cy));
}

// The height of the caption strip a ribbon draws for its frame: the bar's
// own caption height.
int Frame2007RibbonCaptionHeight(CRuzaRibbonBar* ribbon) { return ribbon->GetCaptionHeight(); }

// The extended area of a status bar of either kind, in its client
// coordinates; FALSE when it has none.
BOOL Frame2007StatusExtendedArea(CWnd* bar, CRect& area) {
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaStatusBar))) {
        return static_cast<CRuzaStatusBar*>(bar)->GetExtendedArea(area);
    }
    return static_cast<CZOROZevuziRtatusBar*>(bar)->GetExtendedArea(area);
}

}  // namespace

// ==================================================================== activation

// The status bar continues the frame's pictures of the active or inactive
// state: it is painted again with the frame.
void CRuzaVisualManager2007::RedrawFrameStatusBar(CWnd* wnd) {
    CWnd* bar = wnd->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
    // The two classes tested here are the ones Frame2007StatusExtendedArea can cast to; another
    // window with the status bar's id is left alone.
    if (bar != NULL && bar->GetSafeHwnd() != NULL &&
        (bar->IsKindOf(RUNTIME_CLASS(CRuzaStatusBar)) || bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar)))) {
        bar->Invalidate();
    }
}

void CRuzaVisualManager2007::OnActivateApp(CWnd* wnd, BOOL active) {
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) {
        return;
    }
    // With desktop composition in use the frame is not painted from here, so neither the flag nor
    // the window is touched.
    if (GetGlobalData().DwmIsCompositionEnabled() && IsDwmCompositionEnabled()) {
        return;
    }
    // The state is stored before WM_NCPAINT goes out, because SendMessage paints before it
    // returns. A disabled window is noted as inactive whatever the caller passed.
    m_ActivateFlag.SetAt(wnd->GetSafeHwnd(), wnd->IsWindowEnabled() ? active : FALSE);
    const HWND hwnd = wnd->GetSafeHwnd();
    wnd->SendMessage(WM_NCPAINT, 0, 0);
    // Handling the message can destroy the window. The handle, saved beforehand, is looked up in
    // the permanent map, and the object is used again only if it still belongs to that handle.
    if (CWnd::FromHandlePermanent(hwnd) == wnd) {
        RedrawFrameStatusBar(wnd);
    }
}

// Returns TRUE only if it stored the state and had the frame painted; FALSE means that nothing was
// done here.
BOOL CRuzaVisualManager2007::OnNcActivate(CWnd* wnd, BOOL active) {
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    if (GetGlobalData().DwmIsCompositionEnabled() && IsDwmCompositionEnabled()) {
        return FALSE;
    }
    BOOL state = active;
    // Being disabled outweighs WF_STAYACTIVE: a disabled window is inactive even with the flag,
    // while an enabled one with the flag stays active even when active is FALSE.
    if (!wnd->IsWindowEnabled()) {
        state = FALSE;
    } else if ((CRuzaWndFlagsAccess::Of(*wnd) & WF_STAYACTIVE) != 0) {
        state = TRUE;
    }
    m_ActivateFlag.SetAt(wnd->GetSafeHwnd(), state);
    const HWND hwnd = wnd->GetSafeHwnd();
    wnd->SendMessage(WM_NCPAINT, 0, 0);
    if (CWnd::FromHandlePermanent(hwnd) == wnd) {
        RedrawFrameStatusBar(wnd);
    }
    return TRUE;
}

// ==================================================================== window regions

BOOL CRuzaVisualManager2007::OnSetWindowRegion(CWnd* wnd, CSize sizeWindow) {
    const CRuzaSystemData& sys = GetGlobalData();
    // With 256 colours or fewer, or in high contrast, the 2003 look decides about the region.
    if (sys.bitsPerPixel <= 8 || sys.IsHighContrast()) {
        return CRuzaVisualManager2003::OnSetWindowRegion(wnd, sizeWindow);
    }
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL || !m_bLoaded) {
        return FALSE;
    }
    if (GetGlobalData().DwmIsCompositionEnabled() && IsDwmCompositionEnabled()) {
        return FALSE;
    }
    CSize corner(kFrame2007FrameCorner, kFrame2007FrameCorner);
    // The order of the tests matters. Popup menus take the small corner and skip the zoomed test,
    // a ribbon bar gets no region from here, and a maximized window has its region removed so that
    // it fills its whole rectangle.
    if (wnd->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu))) {
        corner = CSize(kFrame2007PopupCorner, kFrame2007PopupCorner);
    } else if (wnd->IsKindOf(RUNTIME_CLASS(CRuzaRibbonBar))) {
        return FALSE;
    } else if (wnd->IsZoomed()) {
        wnd->SetWindowRgn(NULL, TRUE);
        return TRUE;
    }

    const BOOL dialog = Frame2007IsDialog(wnd);
    const BOOL dialogCaption = dialog && Frame2007DialogHasCaption(wnd);
    CRgn region;
    BOOL made = FALSE;
    // A dialog without a caption gets a plain rectangle. The extra pixel is there because the
    // right and bottom edges given to a GDI region are not part of it.
    if (dialog && !dialogCaption) {
        made = region.CreateRectRgn(0, 0, sizeWindow.cx + 1, sizeWindow.cy + 1);
    } else {
        made = region.CreateRoundRectRgn(0, 0, sizeWindow.cx + 1, sizeWindow.cy + 1, corner.cx, corner.cy);
        // Only the top corners rounded.
        if (made && (wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) || dialogCaption)) {
            CRgn lower;
            // The plain rectangle starts below the top corners and fills in the rounded lower
            // ones. For a window of 400 by 300 with corner 9 it runs from (0, 9) to (400, 300).
            if (lower.CreateRectRgn(0, corner.cy, sizeWindow.cx, sizeWindow.cy)) {
                region.CombineRgn(&region, &lower, RGN_OR);
            }
        }
    }
    if (!made) {
        return FALSE;
    }
    // The window owns the region from here on.
    wnd->SetWindowRgn((HRGN)region.Detach(), TRUE);
    return TRUE;
}

// ==================================================================== the non-client area

BOOL CRuzaVisualManager2007::OnNcPaint(CWnd* wnd, const CObList& captionButtons, CRect rectRedraw) {
    // Paints the caption first, then the borders and the status bar's strip, each on the same
    // window DC. A window that cannot be drawn in this look goes to the 2003 painting; otherwise
    // the result is TRUE, even when a maximized window needs no borders.
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::OnNcPaint(wnd, captionButtons, rectRedraw);
    }
    CWindowDC dc(wnd);
    if (dc.GetSafeHdc() == NULL) {
        return CRuzaVisualManager2003::OnNcPaint(wnd, captionButtons, rectRedraw);
    }

    CRect rectWindow;
    CRect rectClient;
    RuzaGetNcPaintRects(*wnd, rectWindow, rectClient);
    CRgn clip;
    // An empty rectangle means no limit, so the whole non-client area is painted.
    if (!rectRedraw.IsRectEmpty()) {
        clip.CreateRectRgnIndirect(rectRedraw);
        dc.SelectClipRgn(&clip);
    }
    // The client area is cut out of the clip. The painting below can therefore use rectangles that
    // reach over it, as the borders and the status bar strip do.
    dc.ExcludeClipRect(rectClient);

    CRuzaRibbonBar* ribbon = GetFrameRibbonBar(wnd);
    // The ribbon takes over the caption only while it exists, is visible and is set to replace it.
    // Hiding the ribbon brings the ordinary caption back.
    const BOOL ribbonCaption =
        ribbon != NULL && ribbon->GetSafeHwnd() != NULL && ribbon->IsWindowVisible() && ribbon->IsReplaceFrameCaption();
    const BOOL active = IsWindowActive(wnd);
    const DWORD style = (DWORD)wnd->GetStyle();
    const CSize border = GetGlobalUtils().GetFrameSizeFromStyle(style);
    const BOOL dialog = Frame2007IsDialog(wnd);
    const BOOL maximized = (style & WS_MAXIMIZE) != 0;

    // Starts as the top border alone. NcPaintCaption and NcPaintRibbonCaption take it by reference
    // and enlarge it to the area they paint, which is then kept clear of the borders.
    CRect rectCaption = rectWindow;
    rectCaption.bottom = rectCaption.top + border.cy;

    BOOL painted = TRUE;
    if (!ribbonCaption) {
        painted = NcPaintCaption(&dc, wnd, rectCaption, captionButtons, active, border);
    } else if (maximized) {
        // A maximized frame whose ribbon draws the caption gets no painting here, neither caption
        // nor borders.
        painted = FALSE;
    } else {
        NcPaintRibbonCaption(&dc, rectCaption, Frame2007RibbonCaptionHeight(ribbon), active);
    }
    if (painted) {
        // The borders from the window's top, under the caption.
        dc.ExcludeClipRect(rectCaption);
        NcPaintBorders(&dc, wnd, rectWindow, dialog, active);
        if (!dialog) {
            NcPaintStatusBar(&dc, wnd, rectWindow, border, active);
        }
    }
    dc.SelectClipRgn(NULL);
    return TRUE;
}

BOOL CRuzaVisualManager2007::NcPaintCaption(CDC* pDC, CWnd* wnd, CRect& rectCaption, const CObList& buttons,
                                            BOOL active, const CSize& border) {
    const DWORD style = (DWORD)wnd->GetStyle();
    const DWORD exStyle = (DWORD)wnd->GetExStyle();
    const BOOL toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const BOOL minimized = (style & WS_MINIMIZE) != 0;
    const BOOL maximized = (style & WS_MAXIMIZE) != 0;
    CRect rectWindow;
    CRect rectClient;
    RuzaGetNcPaintRects(*wnd, rectWindow, rectClient);

    // The caption height depends on the tool window style, and DrawNcCaption repeats the same
    // choice. The two must agree, since DrawNcCaption tells a short caption by comparing its
    // rectangle with this height plus the border.
    const int captionHeight = ::GetSystemMetrics(toolWindow ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (!minimized) {
        rectCaption.bottom += captionHeight;
        if (maximized) {
            // Down to the client area, over what is left of the top border.
            const CSize kept = Frame2007MaximizedBorder(wnd, border, captionHeight);
            rectCaption.bottom = rectCaption.top + kept.cy + captionHeight;
        }
    } else {
        // A minimized window is all caption: the rectangle covers the window except for its last
        // row.
        rectCaption = rectWindow;
        rectCaption.bottom -= 1;
    }

    BOOL destroyIcon = FALSE;
    HICON icon = GetGlobalUtils().GetWindowSmallIcon(wnd, &destroyIcon);

    CString title;
    CString document;
    BOOL prefix = FALSE;
    SplitCaptionTitle(wnd, title, document, prefix);

    // A window without a caption: only the top border.
    if (!minimized && rectClient.top <= border.cy) {
        rectCaption.bottom = rectCaption.top + border.cy;
    }
    if (maximized) {
        // The caption is widened to the left, the right and the top by the border. The bottom
        // stays, as it was already set to meet the client area.
        rectCaption.InflateRect(border.cx, border.cy, border.cx, 0);
    }

    m_pNcPaintedWnd = wnd;
    // DrawNcCaption and its helper values depend on m_pNcPaintedWnd, for the dialog test, the kept
    // border and the background brush. It is valid only during this call and is reset afterwards.
    DrawNcCaption(pDC, rectCaption, style, exStyle, title, document, icon, prefix, active, m_bNcTextCenter, buttons);
    m_pNcPaintedWnd = NULL;

    // The flag set by GetWindowSmallIcon tells whether this method owns the icon; one that is not
    // flagged must not be destroyed.
    if (icon != NULL && destroyIcon) {
        ::DestroyIcon(icon);
    }
    // FALSE for a maximized window makes OnNcPaint leave out the borders and the status bar strip.
    return !maximized;
}

void CRuzaVisualManager2007::NcPaintRibbonCaption(CDC* pDC, CRect& rectCaption, int ribbonCaptionHeight,
                                                  BOOL active) {
    rectCaption.bottom += ribbonCaptionHeight;
    const UINT image = active ? 0 : 1;
    // Older types have the middle filled with a gradient from the start colour to the finish
    // colour and back, and the picture supplies only the frame around it. From type 20 on the
    // picture covers the whole caption.
    if (m_nType < kFrame2007WholeCaptionType) {
        const CRect& sides = m_borders.m_ctrlMainBorderCaption.GetParams().m_rectSides;
        CRect inner = rectCaption;
        inner.DeflateRect(sides.left, sides.top, sides.right, sides.bottom);
        CRuzaDrawManager dm(*pDC);
        const COLORREF start = active ? m_caption.m_clrAppCaptionActiveStart : m_caption.m_clrAppCaptionInactiveStart;
        const COLORREF finish = active ? m_caption.m_clrAppCaptionActiveFinish : m_caption.m_clrAppCaptionInactiveFinish;
        dm.FillTwoPartGradient(inner, start, finish, finish, start, FALSE, 50);
        m_borders.m_ctrlMainBorderCaption.DrawFrame(pDC, rectCaption, image);
    } else {
        m_borders.m_ctrlMainBorderCaption.Draw(pDC, rectCaption, image);
    }
}

void CRuzaVisualManager2007::NcPaintBorders(CDC* pDC, CWnd* wnd, const CRect& rectWindow, BOOL dialog,
                                            BOOL active) {
    CRuzaControlRenderer* renderer = &m_borders.m_ctrlMainBorder;
    if (wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) {
        renderer = &m_borders.m_ctrlMDIChildBorder;
    } else if (dialog) {
        // A valid dialog border is preferred. MDI children were sorted out above, so a window that
        // is both would use the child's border.
        if (m_borders.m_ctrlDialogBorder.IsValid()) {
            renderer = &m_borders.m_ctrlDialogBorder;
        } else {
            // Without a dialog border: the dialog's background under the
            // MDI child's border.
            renderer = &m_borders.m_ctrlMDIChildBorder;
            const CRect back(rectWindow.left + 1, rectWindow.top, rectWindow.right - 1, rectWindow.bottom - 1);
            pDC->FillRect(back, GetDialogBackgroundBrush(wnd));
            // The filled part is removed from the clip, so the MDI child's frame drawn next shows
            // only in the single pixel column at the left and right and the bottom row.
            pDC->ExcludeClipRect(back);
        }
    }
    renderer->DrawFrame(pDC, rectWindow, active ? 0 : 1);
}

void CRuzaVisualManager2007::NcPaintStatusBar(CDC* pDC, CWnd* wnd, const CRect& rectWindow, const CSize& border,
                                              BOOL active) {
    // The strip continues the status bar's background into the borders beside and below it. A
    // hidden bar or one of another class leaves the plain borders.
    CWnd* bar = wnd->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
    if (bar == NULL || bar->GetSafeHwnd() == NULL || !bar->IsWindowVisible()) {
        return;
    }
    const BOOL layerBar = bar->IsKindOf(RUNTIME_CLASS(CRuzaStatusBar));
    const BOOL ribbonBar = bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar));
    if (!layerBar && !ribbonBar) {
        return;
    }
    CRect extended;
    const BOOL hasExtended = Frame2007StatusExtendedArea(bar, extended);
    CRect client;
    bar->GetClientRect(client);
    // The height is taken from the window's bottom: the bar's client height plus the border below
    // it. A ribbon status bar that reports IsBottomFrame counts without the border, so a bar of 22
    // with a border of 8 gives 22 and not 30.
    int height = client.Height() + border.cy;
    if (ribbonBar && static_cast<CZOROZevuziRtatusBar*>(bar)->IsBottomFrame()) {
        height = client.Height();
    }
    CRect rectStatus(rectWindow.left, rectWindow.bottom - height, rectWindow.right, rectWindow.bottom);
    const UINT image = active ? 0 : 1;
    m_bars.m_ctrlStatusBarBack.Draw(pDC, rectStatus, image);
    if (hasExtended) {
        CRect rectExt = rectStatus;
        // The extended picture starts left of the extended area by the border and its own left
        // corner. With the right edge at 800, a width of 100, a border of 8 and a corner of 3 it
        // begins at 689.
        rectExt.left = rectStatus.right - extended.Width() - border.cx;
        rectExt.left -= m_bars.m_ctrlStatusBarBack_Ext.GetParams().m_rectCorners.left;
        m_bars.m_ctrlStatusBarBack_Ext.Draw(pDC, rectExt, image);
    }
}

CSize CRuzaVisualManager2007::GetNcCaptionButtonSize(BOOL small) {
    return m_szNcBtnSize[small ? 1 : 0];
}

CFont* CRuzaVisualManager2007::GetNcCaptionTextFont() {
    // Without a caption font of its own the look uses the 2003 font, so DrawNcCaption still gets a
    // font to select.
    if (!IsDrawable() || m_caption.m_AppCaptionFont.GetSafeHandle() == NULL) {
        return CRuzaVisualManager2003::GetNcCaptionTextFont();
    }
    return &m_caption.m_AppCaptionFont;
}

COLORREF CRuzaVisualManager2007::GetNcCaptionTextColor(BOOL active, BOOL title) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::GetNcCaptionTextColor(active, title);
    }
    // The title and the document name have separate colours, each with an active and an inactive
    // form.
    if (title) {
        return active ? m_caption.m_clrAppCaptionActiveTitleText : m_caption.m_clrAppCaptionInactiveTitleText;
    }
    return active ? m_caption.m_clrAppCaptionActiveText : m_caption.m_clrAppCaptionInactiveText;
}

// ==================================================================== the title split

void CRuzaVisualManager2007::SplitCaptionTitle(CWnd* wnd, CString& title, CString& document, BOOL& prefix) {
    // Splits the window text for two-colour drawing. All outputs are cleared first, so a missing
    // window gives two empty strings. A window that is not a frame, or a frame without
    // FWS_ADDTOTITLE, keeps its whole text as title.
    title.Empty();
    document.Empty();
    prefix = FALSE;
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) {
        return;
    }
    CString text;
    wnd->GetWindowText(text);
    title = text;
    const DWORD style = (DWORD)wnd->GetStyle();
    if ((style & FWS_ADDTOTITLE) == 0 || !wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        return;
    }
    prefix = (style & FWS_PREFIXTITLE) != 0;
    const CString frameTitle = static_cast<CFrameWnd*>(wnd)->GetTitle();
    // With no frame title to look for, the whole text counts as the document name.
    if (frameTitle.IsEmpty()) {
        title.Empty();
        document = text;
        return;
    }
    const int textLength = text.GetLength();
    const int titleLength = frameTitle.GetLength();
    // The frame title with the separator, never more than the text holds.
    const int withSeparator = std::min(titleLength + kFrame2007TitleSeparator, textLength);
    // The separator stays with the title. "Doc1 - App" with the prefix style and frame title "App"
    // gives document "Doc1" and title " - App"; "App - Doc1" without it gives title "App - " and
    // document "Doc1". A text of just "App" has no room for a separator, so the title is "App" and
    // the document is empty.
    if (textLength >= titleLength) {
        if (prefix) {
            if (text.Find(frameTitle, textLength - titleLength) >= 0) {
                title = text.Right(withSeparator);
                document = text.Left(textLength - withSeparator);
                return;
            }
        } else if (text.Find(frameTitle) >= 0) {
            title = text.Left(withSeparator);
            document = text.Mid(withSeparator);
            return;
        }
    }
    // Reached when the window text does not contain the frame title where expected; the frame
    // title is then shown alone.
    title = frameTitle;
    document.Empty();
}

int CRuzaVisualManager2007::GetStripRows(const CRuzaToolBarImages& strip) {
    const HBITMAP bitmap = strip.GetStripBitmap();
    const CSize size = strip.GetImageSize();
    if (bitmap == NULL || size.cy <= 0) {
        return 0;
    }
    BITMAP info{};
    if (::GetObject(bitmap, sizeof(info), &info) == 0) {
        return 0;
    }
    // Whole rows only: a bitmap 64 high with images 16 high has 4 rows. No bitmap or no image
    // height gives 0, which stops DrawNcCaptionButton from drawing a glyph.
    return info.bmHeight / size.cy;
}

// ==================================================================== the caption

void CRuzaVisualManager2007::DrawNcCaption(CDC* pDC, CRect rectCaption, DWORD style, DWORD exStyle,
                                           const CString& title, const CString& document, HICON icon, BOOL prefix,
                                           BOOL active, BOOL centred, const CObList& buttons) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || rectCaption.IsRectEmpty()) {
        return;
    }
    const BOOL toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const BOOL rtl = (exStyle & WS_EX_LAYOUTRTL) != 0;
    const int captionHeight = ::GetSystemMetrics(toolWindow ? SM_CYSMCAPTION : SM_CYCAPTION);
    const CSize border = GetGlobalUtils().GetFrameSizeFromStyle(style);
    const BOOL maximized = (style & WS_MAXIMIZE) != 0;

    // Composed off screen at the caption's own coordinates, copied once.
    CDC dcMem;
    CBitmap bitmap;
    if (!dcMem.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, rectCaption.Width(), rectCaption.Height())) {
        return;
    }
    CBitmap* previousBitmap = dcMem.SelectObject(&bitmap);
    // The present screen contents are copied in first, so pixels that the pictures do not cover
    // keep what was there. This copy comes before the origin moves, so it goes to 0, 0.
    dcMem.BitBlt(0, 0, rectCaption.Width(), rectCaption.Height(), pDC, rectCaption.left, rectCaption.top, SRCCOPY);
    const CPoint previousOrigin = dcMem.SetViewportOrg(-rectCaption.left, -rectCaption.top);

    // A caption lower than border plus caption height is only a top border. It gets its own
    // picture and no icon, buttons or text.
    const BOOL shortCaption = rectCaption.Height() < border.cy + captionHeight;
    const BOOL shortDialog = shortCaption && Frame2007IsDialog(m_pNcPaintedWnd);
    int image = 0;
    const int images = m_borders.m_ctrlMainBorderAppCaption.GetImageCount();
    // Pictures come in pairs of active and inactive: 0 and 1 for a full caption, 2 and 3 for a
    // short one, 4 and 5 for a short dialog one. An inactive short dialog with six pictures uses 4
    // + 1 = 5. With fewer pictures the choice stays at the earlier pair.
    if (images > 2 && shortCaption) {
        image = 2;
    }
    if (images > 4 && shortDialog) {
        image = 4;
    }
    if (!active) {
        ++image;
    }
    // A maximized caption spreads over the border the window keeps; the
    // buttons are laid out inside it.
    const CSize kept = maximized ? Frame2007MaximizedBorder(m_pNcPaintedWnd, border, captionHeight) : border;
    DrawNcCaptionBack(&dcMem, rectCaption, image, shortDialog, maximized, kept, active);

    if (!shortCaption) {
        CRect rectText = rectCaption;
        rectText.DeflateRect(border.cx, 0);
        rectText.top = rectText.bottom - captionHeight - 1;

        if (!toolWindow && icon != NULL) {
            const CSize sizeIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
            const int x = rectText.left + (maximized ? border.cx : 0) + 2;
            // Centres the icon in the caption height: 23 with an icon of 16 puts it 3 below the
            // top. An icon taller than the caption starts at the top and not above it.
            const int y = std::max<int>(rectText.top, rectText.top + (captionHeight - sizeIcon.cy) / 2);
            ::DrawIconEx(dcMem.GetSafeHdc(), x, y, icon, sizeIcon.cx, sizeIcon.cy, 0, NULL, DI_NORMAL);
            rectText.left = x + sizeIcon.cx + (maximized ? border.cx : 4);
        }

        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = dynamic_cast<CRuzaCaptionButton*>(buttons.GetNext(pos));
            if (button == NULL) {
                continue;
            }
            const RUZA_CAPTION_BUTTON_DRAW_DATA draw = button->GetDrawData();
            CRect rectButton = button->GetRect();
            if (maximized) {
                // The rectangles of the buttons are moved by the border a maximized window keeps,
                // the same amount that the caption's bottom edge was worked out with.
                rectButton.OffsetRect(kept.cx, kept.cy);
            }
            DrawNcCaptionButton(&dcMem, rectButton, Frame2007CommandOfHit(button->GetHit(), style), draw.GetState(),
                                FALSE, active, FALSE, draw.m_bEnabled);
            // The text ends at the leftmost button, whatever order the list has, because the
            // smallest left edge is kept.
            rectText.right = std::min<int>(rectText.right, rectButton.left);
        }

        if ((!title.IsEmpty() || !document.IsEmpty()) && !rectText.IsRectEmpty()) {
            CFont* previousFont = dcMem.SelectObject(GetNcCaptionTextFont());
            // DrawNcCaptionText changes the rectangle it is given, so it works on a copy.
            CRect rectDraw = rectText;
            rectDraw.right -= 1;
            DrawNcCaptionText(&dcMem, rectDraw, title, document, prefix, active, rtl, centred, FALSE, 0,
                              (COLORREF)-1);
            dcMem.SelectObject(previousFont);
        }
    }
    // Covers the inside of a short dialog caption with the dialog's own background. The left and
    // right columns and the top row stay free and show the one pixel frame drawn before.
    if (shortDialog && m_pNcPaintedWnd != NULL) {
        const CRect back(rectCaption.left + 1, rectCaption.top + 1, rectCaption.right - 1, rectCaption.bottom);
        dcMem.FillRect(back, GetDialogBackgroundBrush(m_pNcPaintedWnd));
    }

    // The origin must be back before the copy, which reads the bitmap from 0, 0; the old bitmap is
    // selected again last, so that the new one can be deleted.
    dcMem.SetViewportOrg(previousOrigin);
    pDC->BitBlt(rectCaption.left, rectCaption.top, rectCaption.Width(), rectCaption.Height(), &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(previousBitmap);
}

void CRuzaVisualManager2007::DrawNcCaptionBack(CDC* pDC, const CRect& rectCaption, int image, BOOL shortDialog,
                                               BOOL maximized, const CSize& border, BOOL active) {
    CRuzaControlRenderer& renderer = m_borders.m_ctrlMainBorderAppCaption;
    if (m_nType < kFrame2007WholeCaptionType && !shortDialog) {
        const CRect& sides = renderer.GetParams().m_rectSides;
        CRect inner = rectCaption;
        inner.DeflateRect(sides.left, sides.top, sides.right, sides.bottom);
        const COLORREF start = active ? m_caption.m_clrAppCaptionActiveStart : m_caption.m_clrAppCaptionInactiveStart;
        const COLORREF finish = active ? m_caption.m_clrAppCaptionActiveFinish : m_caption.m_clrAppCaptionInactiveFinish;
        CRuzaDrawManager dm(*pDC);
        dm.FillTwoPartGradient(inner, start, finish, finish, start, FALSE, 50);
        renderer.DrawFrame(pDC, rectCaption, image);
        return;
    }
    CRect rect = rectCaption;
    if (maximized) {
        // The border here is the one the caller found to be kept, so a maximized window lying on
        // the work area loses nothing.
        rect.bottom -= border.cy;
    }
    if (shortDialog) {
        // The frame alone, one pixel wide and open at the bottom.
        CRuzaControlRendererParams& params = const_cast<CRuzaControlRendererParams&>(renderer.GetParams());
        // The renderer is a shared member. Its corners and sides are saved, replaced for this one
        // drawing and put back, or later captions would be drawn with one pixel borders.
        const CRect corners = params.m_rectCorners;
        const CRect sides = params.m_rectSides;
        params.m_rectCorners = CRect(1, 1, 1, 0);
        params.m_rectSides = CRect(1, 1, 1, 0);
        renderer.DrawFrame(pDC, rect, image);
        params.m_rectCorners = corners;
        params.m_rectSides = sides;
        return;
    }
    renderer.Draw(pDC, rect, image);
}

// ==================================================================== caption text

void CRuzaVisualManager2007::DrawNcCaptionText(CDC* pDC, CRect& rect, const CString& title,
                                               const CString& document, BOOL prefix, BOOL active, BOOL rtl,
                                               BOOL centred, BOOL glass, int glowSize, COLORREF clrText) {
    // Draws one or two texts in a single line and narrows rect on the way, so the caller cannot
    // count on it afterwards. The colour clrText is used only on glass; otherwise the colours come
    // from GetNcCaptionTextColor.
    if (pDC == NULL || (title.IsEmpty() && document.IsEmpty()) || rect.IsRectEmpty()) {
        return;
    }
    const int previousMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF previousColor = pDC->GetTextColor();
    DWORD flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (rtl) {
        flags |= DT_RTLREADING;
    }
    auto draw = [&](const CString& text, COLORREF clr) {
        if (glass) {
            OnDrawTextOnGlass(pDC, text, rect, flags, glowSize, clrText);
        } else {
            pDC->SetTextColor(clr);
            pDC->DrawText(text, rect, flags);
        }
    };

    const COLORREF clrTitle = GetNcCaptionTextColor(active, TRUE);
    if (document.IsEmpty()) {
        const int width = pDC->GetTextExtent(title).cx;
        // Centring is done only when the text fits. A longer one begins at the left edge and is
        // cut with an ellipsis.
        if (centred && width < rect.Width()) {
            rect.left += (rect.Width() - width) / 2;
        }
        rect.right = std::min<int>(rect.left + width, rect.right);
        draw(title, clrTitle);
    } else {
        const COLORREF clrDocument = GetNcCaptionTextColor(active, FALSE);
        // With prefix the document name is read first, and each text carries its colour along when
        // they change places.
        const CString& first = prefix ? document : title;
        const CString& second = prefix ? title : document;
        const COLORREF clrFirst = prefix ? clrDocument : clrTitle;
        const COLORREF clrSecond = prefix ? clrTitle : clrDocument;
        const int w1 = pDC->GetTextExtent(first).cx;
        const int w2 = pDC->GetTextExtent(second).cx;
        const int w = w1 + w2;
        const int savedLeft = rect.left;
        if (centred && w < rect.Width()) {
            rect.left += (rect.Width() - w) / 2;
        }
        rect.right = std::min<int>(rect.left + w, rect.right);
        // Left to right, the second text starts where the first ends. If the first uses up the
        // width, the rectangle becomes empty and the second is not drawn.
        if (!rtl) {
            draw(first, clrFirst);
            rect.left += w1;
        } else {
            const int width = rect.Width();
            // Right to left, the first text goes to the right end. With widths 50 and 40 in a
            // space of 300 it takes 40 to 90 and the second 0 to 40. In a space of 70 the left
            // edge moves by 70 - 90 + 40 = 20, so the first keeps its full 50 and the second is
            // cut to 20.
            if (w <= width) {
                rect.left += w2;
            } else if (w1 < width) {
                rect.left += std::max(0, width - w + w2);
            }
            draw(first, clrFirst);
            // The space is measured from the saved left edge because rect.left has already moved
            // for the first text.
            if (w <= rect.right - savedLeft) {
                rect.right = rect.left;
                rect.left = rect.right - w2;
            } else {
                rect.left = savedLeft;
                rect.right -= w1;
            }
        }
        if (!rect.IsRectEmpty()) {
            draw(second, clrSecond);
        }
    }
    pDC->SetTextColor(previousColor);
    // The ribbon caption draws through here on the bar's own DC.
    pDC->SetBkMode(previousMode);
}

// ==================================================================== caption buttons

CRuzaToolBarImages* CRuzaVisualManager2007::CaptionButtonsStyle::Strip(UINT command, int size) {
    // Returns NULL for a command without a strip, so callers must test it. The size index is 0 for
    // the normal glyphs and 1 for the small ones.
    switch (command) {
        case SC_CLOSE:
            return &m_SysBtnClose[size];
        case SC_MINIMIZE:
            return &m_SysBtnMinimize[size];
        case SC_MAXIMIZE:
            return &m_SysBtnMaximize[size];
        case SC_RESTORE:
            return &m_SysBtnRestore[size];
        case SC_CONTEXTHELP:
            return &m_SysBtnHelp[size];
        default:
            return NULL;
    }
}

void CRuzaVisualManager2007::DrawNcCaptionButton(CDC* pDC, CRect& rect, UINT command, int state, BOOL small,
                                                 BOOL active, BOOL mdi, BOOL enabled) {
    if (pDC == NULL || rect.IsRectEmpty()) {
        return;
    }
    const double scale = GetGlobalData().GetImageScale();
    int size = small ? 1 : 0;
    if (!small) {
        const CRect& corners = m_captionButtons.m_SysBtnBack[0].GetParams().m_rectCorners;
        const CSize glyph = m_captionButtons.m_SysBtnRestore[0].GetImageSize();
        // Switches to the small set when the normal glyph does not fit between the corners of the
        // background. A button 20 wide with corners of 3 and 3 leaves 14, too little for a glyph
        // of 15. The restore glyph stands for all commands here, so the buttons of one caption do
        // not mix sizes for lack of a single strip.
        if (rect.Width() - corners.left - corners.right < (int)std::lround(glyph.cx * scale) ||
            rect.Height() - corners.top - corners.bottom < (int)std::lround(glyph.cy * scale)) {
            size = 1;
        }
    }

    CRuzaToolBarImages* strip = m_captionButtons.Strip(command, size);

    int row = kFrame2007RowNormal;
    // Only hot and pushed buttons get a background, picture 0 for hot and 1 for pushed. These
    // states come before the inactive test, so a hot button in an inactive window still looks
    // highlighted.
    if (state == kButtonStatePushed || state == kButtonStateHot) {
        const UINT image = state == kButtonStateHot ? 0 : 1;
        // From type 20 on, MDI buttons borrow the ribbon button's picture. Otherwise close uses
        // its own background if there is a valid one, and the common one if not.
        if (m_nType >= kFrame2007WholeCaptionType && mdi) {
            m_ribbon.m_ctrlRibbonBtn[0].Draw(pDC, rect, image);
        } else if (command == SC_CLOSE && m_captionButtons.m_SysBtnBackC[size].IsValid()) {
            m_captionButtons.m_SysBtnBackC[size].Draw(pDC, rect, image);
        } else {
            m_captionButtons.m_SysBtnBack[size].Draw(pDC, rect, image);
        }
        row = state == kButtonStateHot ? kFrame2007RowHighlighted : kFrame2007RowPressed;
    } else if (!active || !enabled) {
        row = kFrame2007RowInactive;
    }

    // A row the strip does not hold is not drawn.
    if (strip == NULL || row >= GetStripRows(*strip)) {
        return;
    }
    const CSize glyph = strip->GetImageSize();
    const CRect source(0, row * glyph.cy, glyph.cx, (row + 1) * glyph.cy);
    // At scale 1 the glyph is centred pixel for pixel. Other scales need a target rectangle of
    // their own, worked out below, for the stretched drawing.
    if (scale == 1.0) {
        strip->DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre, source);
        return;
    }
    double cx = glyph.cx * scale;
    double cy = glyph.cy * scale;
    // A scaled glyph too large for the button is fitted with one factor for both directions, which
    // keeps its proportions. A 16 by 16 glyph at scale 2 in a button of 28 by 20 gets min(1.75,
    // 1.25) = 1.25 and is drawn 20 by 20, 4 pixels in from the left.
    if (cx > rect.Width() || cy > rect.Height()) {
        const double fit = std::min((double)rect.Width() / glyph.cx, (double)rect.Height() / glyph.cy);
        cx = glyph.cx * fit;
        cy = glyph.cy * fit;
    }
    CRect target(0, 0, (int)std::lround(cx), (int)std::lround(cy));
    target.OffsetRect(rect.left + (rect.Width() - target.Width()) / 2, rect.top + (rect.Height() - target.Height()) / 2);
    strip->DrawAligned(pDC, target, 0, CRuzaToolBarImages::alignStretch, CRuzaToolBarImages::alignStretch, source);
}
