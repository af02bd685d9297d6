/*
 * Turns a position inside a range into a filled bar on the ribbon. SetRange and SetPos keep the
 * numbers, GetProgressRect maps them to pixels, and OnDraw passes the bar and its filled part to
 * the visual manager, which does the painting. Only SetPos clamps, so a new range should be set
 * before the position that belongs to it. OnDrawOnList paints a half filled sample instead and
 * lends its own values to the members while it does.
 */
#include "ui/ribbon/RuzaRibbonProgressBar.h"

#include "ui/foundation/RuzaIntMath.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CRuzaRibbonProgressBar, CRuzaBaseRibbonElement)

CRuzaRibbonProgressBar::CRuzaRibbonProgressBar() { InitProgress(); }

CRuzaRibbonProgressBar::CRuzaRibbonProgressBar(UINT nID, int nWidth, int nHeight, BOOL bIsVertical) {
    InitProgress();
    m_nID = nID;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bIsVertical = bIsVertical;
}

CRuzaRibbonProgressBar::~CRuzaRibbonProgressBar() = default;

void CRuzaRibbonProgressBar::InitProgress() {
    m_nMin = 0;
    m_nMax = 100;
    m_nPos = 0;
    m_nWidth = 100;
    m_nHeight = 22;
    m_bInfiniteMode = FALSE;
    m_bIsVertical = FALSE;
}

// An empty or inverted range is kept as given: such a bar shows no progress.
void CRuzaRibbonProgressBar::SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
}

void CRuzaRibbonProgressBar::SetPos(int nPos, BOOL bRedraw) {
    // The upper bound is applied last, so an inverted range gives m_nMax: with 10 to 5, any
    // position becomes 5. std::clamp would be undefined there.
    m_nPos = std::min(std::max(nPos, m_nMin), m_nMax);
    if (!bRedraw) return;
    Redraw();
    // Menu shadows over the bar are refreshed with it.
    CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
    CWnd* pParent = GetParentWnd();
    // The menu is used only while its handle still maps to this very object; FromHandlePermanent
    // looks that up without making a temporary CWnd.
    if (pActive != NULL && pActive->GetSafeHwnd() != NULL && CWnd::FromHandlePermanent(pActive->GetSafeHwnd()) == pActive &&
        pParent != NULL && pParent->GetSafeHwnd() != NULL) {
        CRect rect = m_rect;
        pParent->ClientToScreen(&rect);
        CRuzaPopupMenu::UpdateAllShadows(&rect);
    }
}

void CRuzaRibbonProgressBar::GetProgressRect(const CRect& rectBar, CRect& rectProgress) const {
    rectProgress.SetRectEmpty();
    // The products run in 64 bits: a range of the whole int span times a
    // bar of any size stays exact.
    const long long nRange = (long long)m_nMax - m_nMin;
    if (nRange <= 0 || rectBar.Width() <= 0 || rectBar.Height() <= 0) return;
    rectProgress = rectBar;
    const BOOL bVertical = IsVertical();
    if (m_bInfiniteMode) {
        if (bVertical) {
            const int nBlock = std::min(3 * rectBar.Width(), rectBar.Height() / 3);
            rectProgress.InflateRect(0, nBlock);
            const long long y = rectProgress.bottom - (long long)rectProgress.Height() * m_nPos / nRange;
            rectProgress.bottom = ClampToInt(std::min<long long>(rectBar.bottom, y));
            rectProgress.top = ClampToInt(std::max<long long>(rectBar.top, y - nBlock));
        } else {
            // The block slides over a track one block longer at both ends, so it enters and leaves
            // gradually. For a bar from 0 to 120 and 10 high, nBlock is min(30, 20) = 20 and the
            // track runs from -20 to 140; with range 0 to 100, position 50 gives x = 160 * 50 /
            // 100 - 20 = 60 and a block from 60 to 80.
            const int nBlock = std::min(3 * rectBar.Height(), rectBar.Width() / 6);
            rectProgress.InflateRect(nBlock, 0);
            const long long x = (long long)rectProgress.Width() * m_nPos / nRange + rectProgress.left;
            rectProgress.left = ClampToInt(std::max<long long>(rectBar.left, x));
            rectProgress.right = ClampToInt(std::min<long long>(rectBar.right, x + nBlock));
        }
        return;
    }
    // Plain mode: on a bar 120 wide, position 50 in 0 to 200 fills 50 * 120 / 200 = 30 pixels,
    // from the left, or from the bottom when vertical.
    const long long nExtent = bVertical ? rectBar.Height() : rectBar.Width();
    // A position left outside a range set after it fills nothing, or all.
    const long long nLength =
        std::clamp<long long>(((long long)m_nPos - m_nMin) * nExtent / nRange, 0, nExtent);
    if (bVertical)
        rectProgress.top = ClampToInt(std::max<long long>(rectBar.top, rectProgress.bottom - nLength));
    else
        rectProgress.right = ClampToInt(std::min<long long>(rectBar.right, rectProgress.left + nLength));
}

CSize CRuzaRibbonProgressBar::GetRegularSize(CDC*) {
    int cx = m_nWidth;
    int cy = m_nHeight;
    if (m_bIsVertical && m_bQuickAccessMode) std::swap(cx, cy);
    const double dblScale = GetGlobalData().GetImageScale();
    if (dblScale != 1.0) {
        // Only the thickness grows, by half of its scaled growth.
        if (IsVertical()) {
            const int s = (int)(cx * dblScale + 0.5);
            cx = s - (s - m_nWidth) / 2;
        } else {
            // At scale 1.5 a height of 22 gives s = 33 and ends as 33 - 11 / 2 = 28.
            const int s = (int)(cy * dblScale + 0.5);
            cy = s - (s - m_nHeight) / 2;
        }
    }
    return CSize(cx, cy);
}

void CRuzaRibbonProgressBar::OnDraw(CDC* pDC) {
    if (m_rect.IsRectEmpty() || (long long)m_nMax - m_nMin < 1) return;
    CRect rectBar = m_rect;
    rectBar.DeflateRect(5, 5);
    CRect rectProgress;
    GetProgressRect(rectBar, rectProgress);
    CRuzaVisualManager::GetInstance()->OnDrawRibbonProgressBar(pDC, this, rectBar, rectProgress, m_bInfiniteMode);
}

void CRuzaRibbonProgressBar::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL) {
    // The flag is cleared so that a disabled element is still drawn as enabled in the list. It and
    // m_nPos are put back at the end, so a return added in between must restore both.
    const BOOL bDisabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;

    const int nSampleWidth = 2 * rect.Height();
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.right -= nSampleWidth;
    rectText.DeflateRect(3, 0);
    DoDrawText(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    CRect rectBar = rect;
    rectBar.left = rectBar.right - nSampleWidth;
    const BOOL bVertical = IsVertical();
    if (bVertical)
        rectBar.DeflateRect(rectBar.Width() / 3, 1);
    else
        rectBar.DeflateRect(1, rectBar.Height() / 4);
    CRect rectProgress = rectBar;
    if (bVertical)
        rectProgress.top = rectProgress.CenterPoint().y;
    else
        rectProgress.right = rectProgress.CenterPoint().x;
    rectProgress.DeflateRect(1, 1);

    const int nPos = m_nPos;
    // The visual manager is given this object and can read its position, so the middle is set to
    // match the half filled rectangle: 50 for 0 to 100.
    m_nPos = ClampToInt(((long long)m_nMax - m_nMin) / 2 + m_nMin);
    CRuzaVisualManager::GetInstance()->OnDrawRibbonProgressBar(pDC, this, rectBar, rectProgress, FALSE);
    m_nPos = nPos;
    m_bIsDisabled = bDisabled;
}

void CRuzaRibbonProgressBar::CopyFrom(const CRuzaBaseRibbonElement& src) {
    CRuzaBaseRibbonElement::CopyFrom(src);
    const CRuzaRibbonProgressBar* pSource = DYNAMIC_DOWNCAST(CRuzaRibbonProgressBar, const_cast<CRuzaBaseRibbonElement*>(&src));
    if (pSource == NULL) return;
    m_nMin = pSource->m_nMin;
    m_nMax = pSource->m_nMax;
    m_nPos = pSource->m_nPos;
    m_nWidth = pSource->m_nWidth;
    m_nHeight = pSource->m_nHeight;
    m_bInfiniteMode = pSource->m_bInfiniteMode;
    m_bIsVertical = pSource->m_bIsVertical;
}

BOOL CRuzaRibbonProgressBar::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaBaseRibbonElement::GetAccData(pParent, data)) return FALSE;
    data.m_nAccRole = ROLE_SYSTEM_PROGRESSBAR;
    data.m_strAccDefAction.Empty();
    // The value is the raw position, not a percentage: 50 in 0 to 200 is reported as 50. State and
    // default action from the base are dropped.
    data.m_dwAccState = 0;
    data.m_strAccValue.Format(_T("%d"), m_nPos);
    return TRUE;
}
