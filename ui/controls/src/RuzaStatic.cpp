/*
 * Draws static text and etched lines through the visual manager, and leaves the other static kinds
 * to the native control. OnPaint first lays down the parent's background and then calls DoPaint,
 * which picks font, format and colour from the window style and the mode flags. Since the text
 * sits on the parent's background, a change of text or enabled state is repainted through the
 * parent by RepaintInParent. Registered messages set the glass, style and backstage flags that
 * choose between this painting and Default().
 */
#include "ui/controls/RuzaStatic.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaStatic, CStatic)

BEGIN_MESSAGE_MAP(CRuzaStatic, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_SETTEXT, &CRuzaStatic::OnSetText)
    ON_MESSAGE(WM_SETFONT, &CRuzaStatic::OnSetFont)
    ON_MESSAGE(WM_PRINT, &CRuzaStatic::OnPrint)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaStatic::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaStatic::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROBACKSTAGEMMODE, &CRuzaStatic::OnSetControlBackstageMode)
END_MESSAGE_MAP()

namespace {

// Passed to OnDrawTextOnGlass as the size of the glow behind the text.
constexpr int kStaticGlassGlowSize = 6;
// Style bits of the etched kinds; SS_ETCHEDVERT has both.
constexpr DWORD kEtchedBit = 0x10;
constexpr DWORD kEtchedVertBits = 0x11;

}  // namespace

BOOL CRuzaStatic::IsTextStatic() const {
    // The type is a number within the mask, so it is compared whole. SS_LEFT is zero and could not
    // be found by testing a bit.
    const DWORD type = GetStyle() & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
}

BOOL CRuzaStatic::IsEtched() const { return (GetStyle() & kEtchedBit) != 0; }

BOOL CRuzaStatic::IsThemedFrame(BOOL& bHorizontal) {
    // Both bits must be set for a vertical line: SS_ETCHEDHORZ (0x10) masks to 0x10 and gives
    // TRUE, SS_ETCHEDVERT (0x11) masks to 0x11 and gives FALSE. The output is written even when
    // the function returns FALSE.
    bHorizontal = (GetStyle() & kEtchedVertBits) != kEtchedVertBits;
    return IsEtched() && CRuzaVisualManager::GetInstance()->IsStaticFrameThemed();
}

void CRuzaStatic::RepaintInParent(CWnd* pControl, UINT nFlags) {
    CWnd* parent = pControl->GetParent();
    if (parent == NULL) return;
    CRect rect;
    pControl->GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, but RedrawWindow on the parent expects the parent's
    // client coordinates.
    parent->ScreenToClient(rect);
    parent->RedrawWindow(rect, NULL, nFlags);
}

// ---------------------------------------------------------------- painting

void CRuzaStatic::DoPaint(CDC* pDC) {
    // The font belongs to whoever sent WM_SETFONT and may have been deleted since. GetObjectType
    // then no longer reports a font, and the handle is dropped in favour of the default GUI font.
    if (m_hFont != NULL && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = NULL;
    CFont* oldFont =
        pDC->SelectObject(CFont::FromHandle(m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT)));

    const DWORD style = GetStyle();
    CString text;
    GetWindowText(text);
    UINT format = DT_WORDBREAK;
    // The alignment is a value of the type field, not a bit of it.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT;
        break;
    default:
        break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so a centred static shows its text on one
    // line.
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    // Tabs expand at the standard stops: DT_TABSTOP would read the high byte
    // of the format, DT_NOPREFIX among it, as the tab length.
    if (text.Find(L'\t') >= 0) format |= DT_EXPANDTABS;

    CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const BOOL enabled = IsWindowEnabled();
    COLORREF clr = m_clrText;
    // A text colour of -1 means none was set, and the mode then decides. The disabled colour comes
    // afterwards and so overrides even a colour that was set.
    if (clr == (COLORREF)-1) clr = m_bBackstageMode ? vm->GetStaticTextColor() : sys.colorBarText;
    if (!enabled) clr = vm->GetDisabledTextColor();

    CRect client;
    GetClientRect(client);
    if (!m_bOnGlass) {
        const COLORREF clrOld = pDC->SetTextColor(clr);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(text, client, format);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(clrOld);
    } else {
        vm->OnDrawTextOnGlass(pDC, text, client, format, kStaticGlassGlowSize, enabled ? m_clrText : sys.colorGrayText);
    }
    // The old font goes back before returning because the DC belongs to the caller.
    pDC->SelectObject(oldFont);
}

BOOL CRuzaStatic::OnEraseBkgnd(CDC* pDC) {
    // On glass the erase is reported as done without painting, since OnPaint lays down the
    // background itself.
    if (m_bOnGlass) return TRUE;
    return (BOOL)Default();
}

void CRuzaStatic::OnPaint() {
    // The choice has to fall before a CPaintDC exists. Its BeginPaint validates the update region,
    // so a later Default() would find nothing left to paint.
    if ((!m_bVisualManagerStyle && !m_bOnGlass) || !IsTextStatic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRuzaMemDC memDC(dc, this);
    GetGlobalData().DrawParentBackground(this, &memDC.GetDC());
    DoPaint(&memDC.GetDC());
}

void CRuzaStatic::OnEnable(BOOL bEnable) {
    Default();
    // RDW_ALLCHILDREN makes the parent's repaint reach this control too, so the background and the
    // text in its new colour appear together.
    RepaintInParent(this, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CRuzaStatic::OnNcPaint() {
    BOOL horizontal = TRUE;
    if (!IsThemedFrame(horizontal)) {
        Default();
        return;
    }
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(rect);
    // A window DC has its origin at the window's top left corner, so the frame rectangle starts at
    // 0,0 and takes only the size from the screen rectangle.
    CRuzaVisualManager::GetInstance()->OnDrawStaticFrame(&dc, this, CRect(0, 0, rect.Width(), rect.Height()), horizontal);
}

LRESULT CRuzaStatic::OnSetText(WPARAM, LPARAM) {
    LRESULT result;
    if (m_bBackstageMode && !GetGlobalData().IsHighContrast()) {
        // Switching redrawing on again would show a hidden static.
        const BOOL visible = IsWindowVisible();
        // A native static draws its new text straight away while handling WM_SETTEXT. With
        // redrawing off, that text does not flash up before the control's own painting.
        if (visible) SetRedraw(FALSE);
        result = Default();
        if (visible) SetRedraw(TRUE);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else {
        result = Default();
    }
    // Runs on both paths: the old text has to be wiped by the parent's background before the new
    // text is drawn over it.
    RepaintInParent(this, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return result;
}

LRESULT CRuzaStatic::OnSetFont(WPARAM wParam, LPARAM) {
    // Remembered for DoPaint and also passed on, so the native control measures and draws with the
    // same font.
    m_hFont = (HFONT)wParam;
    return Default();
}

LRESULT CRuzaStatic::OnPrint(WPARAM wParam, LPARAM lParam) {
    const BOOL etched = IsEtched();
    if (!IsTextStatic() && !etched) return Default();
    BOOL horizontal = TRUE;
    // IsThemedFrame runs only for etched kinds, so horizontal keeps its initial TRUE for text.
    // That does no harm, because it is read only when themedFrame is set.
    const BOOL themedFrame = etched && IsThemedFrame(horizontal);
    CDC* pDC = CDC::FromHandle((HDC)wParam);
    if (m_bBackstageMode && !themedFrame) {
        // WM_PRINT carries the DC in wParam and the drawing flags in lParam. Only the text is
        // drawn here, without the parent background that OnPaint adds.
        if (lParam & PRF_CLIENT) DoPaint(pDC);
        return 0;
    }
    if ((lParam & PRF_NONCLIENT) && themedFrame) {
        CRect rect;
        GetWindowRect(rect);
        CRuzaVisualManager::GetInstance()->OnDrawStaticFrame(pDC, this, CRect(0, 0, rect.Width(), rect.Height()), horizontal);
    }
    return Default();
}

// ---------------------------------------------------------------- styling

LRESULT CRuzaStatic::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaStatic::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaStatic::OnSetControlBackstageMode(WPARAM, LPARAM) {
    // Works one way: the argument is ignored and the flag is set whatever the message carries.
    m_bBackstageMode = TRUE;
    return 0;
}
