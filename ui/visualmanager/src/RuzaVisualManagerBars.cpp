// Base look: bars, menus and toolbar buttons.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaDCStateScope.h"

#include <algorithm>

void CRuzaVisualManager::OnFillMenuImageRect(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    OnFillButtonInterior(pDC, button, rect, state);
}

void CRuzaVisualManager::OnDrawMenuImageRectBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    OnDrawButtonBorder(pDC, button, rect, state);
}

void CRuzaVisualManager::OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar*, CRect rect, int range, int position,
                                                 COLORREF clrBar, COLORREF clrBarEnd, COLORREF clrText,
                                                 BOOL showPercent) {
    if (range == 0) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    CRuzaSystemData& sys = GetGlobalData();
    CRect rectFill = rect;
    rectFill.right = rect.left + (int)((long long)rect.Width() * position / range);
    // A position past the range fills the whole rectangle and no more; the
    // text still tells the position as it stands.
    rectFill.right = std::clamp(rectFill.right, (int)rect.left, (int)rect.right);
    if (clrBarEnd == (COLORREF)-1) {
        CBrush brush(clrBar);
        pDC->FillRect(rectFill, &brush);
    } else {
        CRuzaDrawManager dm(*pDC);
        dm.FillGradient(rectFill, clrBar, clrBarEnd, FALSE);
    }
    if (!showPercent) {
        return;
    }
    CString text;
    text.Format(L"%d%%", (int)((long long)position * 100 / range));
    constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(sys.colorBarText);
    pDC->DrawText(text, rect, kFlags);
    // The part over the filled bar in the second colour.
    CRgn clip;
    clip.CreateRectRgnIndirect(rectFill);
    pDC->SelectClipRgn(&clip, RGN_AND);
    pDC->SetTextColor(clrText == (COLORREF)-1 ? sys.colorHighlightText : clrText);
    pDC->DrawText(text, rect, kFlags);
}
