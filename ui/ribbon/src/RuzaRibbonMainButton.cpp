/*
 * Draws the ribbon's application button and opens what lies behind it, a popup menu or the
 * backstage view. The look decides between two forms: a scenic button in the tab row, with text or
 * a small image and arrow, and a round button with its own image. OnCalcTextSize records the
 * scenic text's size, which GetImageSize and OnDraw then use to place the content. Mouse, keyboard
 * and accessibility actions all lead to ShowMainMenu, which picks the category, prepares its first
 * panel and creates the window.
 */
#include "ui/ribbon/RuzaRibbonMainButton.h"

#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/foundation/RuzaVisualManager.h"


IMPLEMENT_DYNCREATE(CRuzaRibbonMainButton, CRuzaRibbonButton)

BOOL CRuzaRibbonMainButton::IsScenic() const {
    const CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    return bar != NULL && bar->IsScenicLook();
}

// ---------------------------------------------------------------- accessibility

HRESULT CRuzaRibbonMainButton::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    // The out pointer is already NULL here, so S_FALSE leaves the caller with a defined result.
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return S_FALSE;
    *ppdispParent = bar->GetAccessibleObject();
    return S_OK;
}

// Knows one move only: from the button itself (child 0) right or next to the quick access toolbar,
// provided that the toolbar has been laid out. The result is set to VT_EMPTY first, so the failing
// returns after it leave a valid VARIANT.
HRESULT CRuzaRibbonMainButton::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt == NULL) return E_INVALIDARG;
    pvarEndUpAt->vt = VT_EMPTY;
    if (varStart.vt != VT_I4) return E_INVALIDARG;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (varStart.lVal != 0 || bar == NULL || bar->GetSafeHwnd() == NULL) return S_FALSE;
    if (navDir != NAVDIR_RIGHT && navDir != NAVDIR_NEXT) return S_FALSE;
    CRuzaRibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    if (qat.GetLayoutRect().IsRectEmpty()) return S_FALSE;
    pvarEndUpAt->vt = VT_DISPATCH;
    pvarEndUpAt->pdispVal = qat.GetAccessible();
    return S_OK;
}

BOOL CRuzaRibbonMainButton::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    CRuzaRibbonButton::GetAccData(pParent, data);
    data.m_strAccName = m_strText.IsEmpty() ? CString(L"Application menu") : m_strText;
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    // Assigned rather than added, which drops the state bits the base class has set; only the
    // focus bit may follow.
    data.m_dwAccState = STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_FOCUSABLE;
    if (IsHighlighted() || IsFocused()) data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    return TRUE;
}

// ---------------------------------------------------------------- image and text

CSize CRuzaRibbonMainButton::GetImageSize(int) const {
    // A measured scenic text takes precedence over both images. Its width is 0 whenever text is
    // not used, as OnCalcTextSize resets it.
    if (m_sizeScenicText.cx > 0) return m_sizeScenicText;
    if (IsScenic() && m_ImageScenic.GetCount() > 0) return m_ImageScenic.GetImageSize();
    return m_Image.GetImageSize();
}

void CRuzaRibbonMainButton::OnCalcTextSize(CDC* pDC) {
    // Cleared first so that a change of look or text leaves no old size behind; a width of 0 tells
    // GetImageSize and OnDraw to use an image.
    m_sizeScenicText = CSize(0, 0);
    if (pDC == NULL || !IsScenic() || m_strScenicText.IsEmpty()) return;
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), m_strScenicText, m_strScenicText.GetLength(), &m_sizeScenicText);
}

void CRuzaRibbonMainButton::DrawScenicText(CDC* pDC, const CRect& rect) {
    CRect rectText = rect;
    // The text spans the button's width less one pixel at each side, whatever the width of the
    // rectangle passed in; only the vertical place comes from that rectangle.
    rectText.left = m_rect.left + 1;
    rectText.right = m_rect.right - 1;
    rectText.OffsetRect(0, 1);
    CRect rectShadow = rectText;
    rectShadow.OffsetRect(1, 1);
    m_nGlowSize = 0;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Glass drawing only with both of the bar's glass-text flags.
    const BOOL onGlass = CRuzaToolBarImages::IsDrawOnGlass();
    const CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    // The glass flag is static and shared with other drawing, so the value read above is put back
    // at the end of the method.
    if (onGlass && (bar == NULL || !bar->IsButtonTextOnGlass())) CRuzaToolBarImages::SetDrawOnGlass(FALSE);
    CString text = m_strScenicText;
    if (CRuzaVisualManager::GetInstance()->IsTopLevelCaptionUpperCase()) text.MakeUpper();
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (GetGlobalData().IsHighContrast()) {
        // High contrast draws the text once, in a system colour and without a shadow.
        DoDrawText(pDC, text, rectText, flags, GetGlobalData().colorWindow);
    } else {
        // White over a dark grey shadow; on the light fill some looks give
        // the button white would not read: the look's dark text over a
        // white shadow there.
        const COLORREF clrText = CRuzaVisualManager::GetInstance()->GetRibbonScenicMainButtonTextColor(this);
        const BOOL white = clrText == RGB(0xFF, 0xFF, 0xFF) || clrText == (COLORREF)-1;
        // The shadow goes first, one pixel right and down, so that the text lies over it. A look
        // that returns (COLORREF)-1 is treated as asking for white.
        DoDrawText(pDC, text, rectShadow, flags, white ? RGB(0x64, 0x64, 0x64) : RGB(0xFF, 0xFF, 0xFF));
        DoDrawText(pDC, text, rectText, flags, white ? RGB(0xFF, 0xFF, 0xFF) : clrText);
    }
    pDC->SetBkMode(oldMode);
    CRuzaToolBarImages::SetDrawOnGlass(onGlass);
}

void CRuzaRibbonMainButton::DrawImage(CDC* pDC, int, CRect rect) {
    if (pDC == NULL) return;
    const BOOL scenic = IsScenic();
    if (scenic && !m_strScenicText.IsEmpty()) {
        DrawScenicText(pDC, rect);
        return;
    }
    CRuzaToolBarImages* strip = &m_Image;
    // The scenic strip is used only if it holds an image; otherwise the scenic button shrinks the
    // regular one.
    if (scenic && m_ImageScenic.GetCount() > 0) strip = &m_ImageScenic;
    if (strip->GetCount() == 0) return;
    const double scale = GetGlobalData().GetImageScale();
    CRect rectImage = rect;
    int horz = CRuzaToolBarImages::alignNear;
    int vert = CRuzaToolBarImages::alignNear;
    if (scenic) {
        // The flat button in the tab row shows a small image: a side other
        // than the small size is stretched to it, the other centred.
        const int small = (int)(16 * scale);
        // At a scale of 1.5 the small size is 24, so an image of 16 by 16 is stretched to 24 by
        // 24; at 1.0 the same image is centred unchanged. Each side is decided separately.
        CSize size = strip->GetImageSize();
        horz = size.cx != small ? CRuzaToolBarImages::alignStretch : CRuzaToolBarImages::alignCentre;
        vert = size.cy != small ? CRuzaToolBarImages::alignStretch : CRuzaToolBarImages::alignCentre;
        if (size.cx != small) size.cx = small;
        if (size.cy != small) size.cy = small;
        rectImage = CRect(CPoint(rect.CenterPoint().x - size.cx / 2, rect.CenterPoint().y - size.cy / 2), size);
        // A small arrow right of the image, black one pixel lower and then
        // white (grey when disabled).
        const CSize glyph = CRuzaMenuGlyphImages::GetSize();
        const CPoint at(rectImage.right - glyph.cx / 2 + 2, rectImage.top + (size.cy - glyph.cy) / 2);
        CRuzaMenuGlyphImages::Draw(pDC, 0, at + CPoint(0, 1), 0);
        CRuzaMenuGlyphImages::Draw(pDC, 0, at, IsDisabled() ? 1 : 3);
        // The image moves left by half the arrow's width only after the arrow has been placed,
        // which makes room for the arrow and keeps the pair roughly centred.
        rectImage.OffsetRect(-glyph.cx / 2, 0);
    } else if (scale != 1.0) {
        // Scaled: a small image is stretched to the rectangle, a large one
        // centred.
        const CSize size = strip->GetImageSize();
        // Both sides must reach 32 for centring: 32 by 16 is stretched.
        horz = vert = size.cx < 32 || size.cy < 32 ? CRuzaToolBarImages::alignStretch
                                                   : CRuzaToolBarImages::alignCentre;
    }
    strip->DrawAligned(pDC, rectImage, 0, horz, vert, CRect(), 255);
}

void CRuzaRibbonMainButton::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRuzaVisualManager::GetInstance()->OnFillRibbonMainButton(pDC, this);
    // The image's place: its size centred in the button less its margins,
    // 0.8 of the scale when images are scaled, moved by the look's offset.
    CRect inner = m_rect;
    inner.DeflateRect(GetMargin().cx, GetMargin().cy);
    CSize size = GetImageSize(0);
    const double scale = GetGlobalData().GetImageScale();
    // Text has been measured at its real size and is left alone. An image of 32 at a scale of 1.5
    // becomes 38, from 32 * 0.8 * 1.5 = 38.4.
    if (scale != 1.0 && m_sizeScenicText.cx <= 0)
        size = CSize((int)(size.cx * 0.8 * scale), (int)(size.cy * 0.8 * scale));
    const CRect rectImage =
        CRect(CPoint(inner.CenterPoint().x - size.cx / 2, inner.CenterPoint().y - size.cy / 2), size) +
        CRuzaVisualManager::GetInstance()->m_ptRibbonImageOffset;
    // An image larger than the button never draws over its neighbours.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(m_rect);
    DrawImage(pDC, 0, rectImage);
    pDC->RestoreDC(saved);
}

// ---------------------------------------------------------------- input

BOOL CRuzaRibbonMainButton::OnKey(BOOL bIsMenuKey) {
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL) return FALSE;
    if (bar->GetKeyTipLevel() == 0) bar->RemoveAllKeyTips();
    // With neither category there is no menu to open, and the key acts as on an ordinary button.
    if (bar->GetMainCategory() == NULL && bar->GetBackstageCategory() == NULL)
        return CRuzaRibbonButton::OnKey(bIsMenuKey);
    // Success alone does not prove that there is a popup: the backstage path of ShowMainMenu
    // returns TRUE after making a view instead. The menu, if there is one, is sent a Home key as
    // though the user had pressed it.
    if (ShowMainMenu() && m_pPopupMenu != NULL && m_pPopupMenu->GetSafeHwnd() != NULL)
        m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME);
    return FALSE;
}

// The menu opens on the press, not on the release. If ShowMainMenu opens nothing, the ordinary
// button's handling follows.
void CRuzaRibbonMainButton::OnLButtonDown(CPoint point) {
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar != NULL && (bar->GetMainCategory() != NULL || bar->GetBackstageCategory() != NULL)) {
        CRuzaBaseRibbonElement::OnLButtonDown(point);
        if (ShowMainMenu()) return;
    }
    CRuzaRibbonButton::OnLButtonDown(point);
}

// The round button closes the window on a double click, as a system menu icon does. The command is
// posted, so this handler returns before the bar's parent starts to close.
void CRuzaRibbonMainButton::OnLButtonDblClk(CPoint) {
    if (IsScenic()) return;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    CWnd* parent = bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetParent() : NULL;
    if (parent != NULL) parent->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void CRuzaRibbonMainButton::OnAccDefaultAction() { ShowMainMenu(); }

// ---------------------------------------------------------------- the menu

BOOL CRuzaRibbonMainButton::ShowMainMenu() {
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL || bar->IsBackstageViewActive()) return FALSE;
    CRuzaRibbonCategory* main = bar->GetMainCategory();
    CRuzaRibbonCategory* backstage = bar->GetBackstageCategory();
    // With both categories present the bar's mode chooses; with one, that one is taken. With
    // neither, the last branch yields NULL, which the next test rejects.
    CRuzaRibbonCategory* category = main != NULL && backstage != NULL ? (bar->IsBackstageMode() ? backstage : main)
                                    : main != NULL                   ? main
                                                                     : backstage;
    if (category == NULL || category->GetPanelCount() == 0) return FALSE;
    if (category == backstage && bar->IsPrintPreviewMode()) return FALSE;
    // OnShowPopupMenu may run code that destroys the bar or empties the category. The guard and
    // the repeated count are therefore checked before either is used again.
    CRuzaWindowGuard guard(bar);
    OnShowPopupMenu();
    if (!guard.IsAlive() || category->GetPanelCount() == 0) return FALSE;
    CRect rect = m_rect;
    bar->ClientToScreen(&rect);
    const BOOL rtl = (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CRuzaRibbonPanel* panel = category->GetPanel(0);
    const BOOL scenic = IsScenic();
    // The menu's top: the scenic button's menu covers the tab row up to the
    // caption; the round button's drops from its centre, the menu drawing
    // the button's lower half in its top band.
    const int y = scenic ? rect.bottom - bar->GetCaptionHeight() - 1 : rect.CenterPoint().y;
    if (auto* mainPanel = DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, panel)) {
        // In both menu forms the top margin makes up for the menu's start: y plus the margin is
        // rect.bottom - 2. For a button from 10 to 50 the round form gives 30 + 18; with a caption
        // height of 30 the scenic form gives 19 + 29, both 48.
        mainPanel->SetTopMargin(panel->IsBackstageView() ? 6
                                : scenic                 ? bar->GetCaptionHeight() - 1
                                                         : rect.Height() / 2 - 2);
        mainPanel->SetMainButton(this);
    }
    panel->SetMargins(CRuzaVisualManager::GetInstance()->GetRibbonPanelMargin(category), panel->GetVertMargin());
    {
        // Widths are measured in the bar's own font, after the margins have been set. The block
        // ends the DC's life before any window is created.
        CClientDC dc(bar);
        CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)bar->SendMessage(WM_GETFONT)));
        panel->RecalcWidths(&dc, 32767);
        dc.SelectObject(old);
    }
    if (panel->IsBackstageView()) {
        // The bar can refuse here, before anything has been allocated.
        if (!bar->OnBeforeShowBackstageView()) return FALSE;
        auto* view = new CRuzaRibbonBackstageView(bar, panel);
        if (!view->Create()) {
            // A view that could not be made is not recorded as open.
            delete view;
            return FALSE;
        }
        // Set by hand, as this path has no popup menu to pass to SetDroppedDown.
        m_bIsDroppedDown = TRUE;
        Redraw();
        return TRUE;
    }
    auto* menu = new CRuzaRibbonPanelMenu(panel);
    // The menu learns its owning element before its window is created, so it is already known
    // during creation.
    menu->SetParentRibbonElement(this);
    // In a right-to-left layout the menu starts from the button's right edge.
    const int x = rtl ? rect.right : rect.left;
    if (!menu->Create(bar, x, y, (HMENU)NULL)) {
        // A popup that could not be made is not recorded as open.
        delete menu;
        return FALSE;
    }
    SetDroppedDown(menu);
    return TRUE;
}
