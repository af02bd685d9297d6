// Base look: lists, trees, dialogs and auxiliary drawing.
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/foundation/RuzaDCStateScope.h"

// Supplies the base look's small answers for dialogs, captions, tooltips and selected items,
// mostly straight from the shared system data or from colours held by the manager. The brush and
// font are returned as pointers to objects owned elsewhere, so callers must not delete them.
CBrush* CRuzaVisualManager::GetAuxAreaBrush(CWnd*, COLORREF* clrLine) {
    if (clrLine != NULL) {
        *clrLine = GetGlobalData().colorBarDarkShadow;
    }
    return &m_brAuxArea;
}

CFont* CRuzaVisualManager::GetNcCaptionTextFont() {
    return &GetGlobalData().fontBold;
}

COLORREF CRuzaVisualManager::GetNcCaptionTextColor(BOOL, BOOL) {
    return GetGlobalData().colorWindowText;
}

BOOL CRuzaVisualManager::OnDrawTextOnGlass(CDC* pDC, CString text, CRect rect, DWORD flags, int glowSize,
                                           COLORREF clr) {
    // Black is set only for the length of the call; the wanted colour travels separately as clr,
    // and the caller's DC colour is put back whether or not drawing succeeded.
    const COLORREF clrPrevious = pDC->SetTextColor(RGB(0, 0, 0));
    const BOOL drawn = GetGlobalData().DrawTextOnGlass(m_hThemeButton, pDC, 0, 0, text, rect, flags, glowSize, clr);
    pDC->SetTextColor(clrPrevious);
    return drawn;
}

CSize CRuzaVisualManager::GetToolTipBorderSize(CRuzaToolTipCtrl* tooltip) {
    // GetWindowTheme may be missing even where other entry points exist.
    const HWND hwnd = tooltip != NULL ? tooltip->GetSafeHwnd() : NULL;
    return GetWindowThemeSafe(hwnd) != NULL ? CSize(3, 3) : CSize(0, 0);
}

COLORREF CRuzaVisualManager::GetSelectedItemColor(CWnd*, BOOL focused) {
    return focused ? m_clrSelectedFocused : m_clrSelectedUnfocused;
}

COLORREF CRuzaVisualManager::GetSelectedItemTextColor(CWnd*, BOOL focused) {
    return focused ? m_clrSelectedTextFocused : m_clrSelectedTextUnfocused;
}
