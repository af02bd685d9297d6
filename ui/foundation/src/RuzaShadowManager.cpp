/*
 * Surrounds an owner window with a shadow made of four side windows. Create stores the shape,
 * renders the shared shadow image and makes the windows; after that UpdatePosition has to be
 * called whenever the owner moves, resizes or changes state, since nothing here watches it.
 * UpdateShadow renders the image again for a new color and refreshes the existing sides.
 */
#include "ui/foundation/RuzaShadowManager.h"

#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaShadowOwner.h"
#include "ui/foundation/RuzaShadowSideWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <algorithm>

namespace {

// Defaults of the shadow's shape, handed to the renderer as they are.
constexpr double kDefaultFactor1 = 2.0;
constexpr double kDefaultFactor2 = 0.25;
constexpr double kCreateFactor2 = 0.65;  // a second factor of 0 at Create

}  // namespace

CRuzaShadowManager::CRuzaShadowManager(CWnd* owner, BOOL resizable)
    : m_pOwner(owner),
      m_nAlpha(255),
      m_bResizable(resizable),
      m_bEnabled(FALSE),
      m_Size(0, 0),
      m_nMinBrightness(0),
      m_nMaxBrightness(100),
      m_dblFactor1(kDefaultFactor1),
      m_dblFactor2(kDefaultFactor2),
      m_arWnd{nullptr, nullptr, nullptr, nullptr} {
}

CRuzaShadowManager::~CRuzaShadowManager() {
    for (CRuzaShadowSideWnd*& side : m_arWnd) {
        if (side == nullptr) continue;
        // The sides were given a pointer to this manager, so they go before it does.
        if (side->GetSafeHwnd() != NULL) side->DestroyWindow();
        delete side;
        side = nullptr;
    }
}

BOOL CRuzaShadowManager::Create(const CSize& size, int minBrightness, int maxBrightness, double factor1,
                                double factor2) {
    // Unless both dimensions are positive the size becomes 0 by 0, which makes GetShadowSize
    // measure the owner's frame instead.
    m_Size = (size.cx > 0 && size.cy > 0) ? size : CSize(0, 0);
    m_nMinBrightness = std::clamp(minBrightness, 0, 100);
    // As asked: a maximum outside the range becomes 100, never 0.
    m_nMaxBrightness = (maxBrightness < 0 || maxBrightness > 100) ? 100 : maxBrightness;
    m_dblFactor1 = factor1 == 0 ? kDefaultFactor1 : factor1;
    m_dblFactor2 = factor2 == 0 ? kCreateFactor2 : factor2;
    // Rendered before any side window is made; on a repeated Create this also refreshes the sides
    // that already exist.
    UpdateShadow((COLORREF)-1);

    BOOL created = TRUE;
    // Stops at the first failure and keeps the sides made so far, so another call creates just
    // those still lacking.
    for (int i = 0; i < 4 && created; ++i) {
        if (m_arWnd[i] == nullptr) m_arWnd[i] = new CRuzaShadowSideWnd(this, i);
        if (m_arWnd[i]->GetSafeHwnd() == NULL) created = m_arWnd[i]->Create();
    }
    m_bEnabled = TRUE;
    m_nAlpha = 255;
    return created;
}

CSize CRuzaShadowManager::GetShadowSize() const {
    if (m_Size.cx != 0 || m_Size.cy != 0) return m_Size;
    if (m_pOwner == nullptr || !::IsWindow(m_pOwner->GetSafeHwnd())) return CSize(0, 0);
    // A frame whose caption the layer draws (or a ribbon replaces) is
    // measured as if it had one.
    DWORD style = m_pOwner->GetStyle();
    const CRuzaShadowOwner* owner = CRuzaShadowOwner::Of(m_pOwner);
    if (owner != nullptr && owner->IsShadowMeasuredWithCaption()) style |= WS_CAPTION;
    return GetGlobalUtils().GetFrameSizeFromStyle(style);
}

// The top and bottom strips include the corners, the left and right ones do not. For an owner at
// 100,100 to 300,200 and a size of 8, the left strip is 92,100 to 100,200 and the top one 92,92 to
// 308,100.
CRect CRuzaShadowManager::GetSideRect(int side, const CRect& r) const {
    const CSize s = GetShadowSize();
    switch (side) {
    case sideLeft:
        return CRect(r.left - s.cx, r.top, r.left, r.bottom);
    case sideTop:
        return CRect(r.left - s.cx, r.top - s.cy, r.right + s.cx, r.top);
    case sideRight:
        return CRect(r.right, r.top, r.right + s.cx, r.bottom);
    case sideBottom:
        return CRect(r.left - s.cx, r.bottom, r.right + s.cx, r.bottom + s.cy);
    default:
        return CRect();
    }
}

void CRuzaShadowManager::UpdateShadow(COLORREF base) {
    if (base == (COLORREF)-1) base = CRuzaVisualManager::GetInstance()->GetFrameShadowColor(TRUE);
    const CSize s = GetShadowSize();
    const int depth = 2 * std::max<int>(s.cx, s.cy);
    m_Shadow.CreateShadow(depth, base, m_nMinBrightness, m_nMaxBrightness, FALSE, m_dblFactor1, m_dblFactor2);
    for (CRuzaShadowSideWnd* side : m_arWnd) {
        if (side == nullptr || side->GetSafeHwnd() == NULL) continue;
        side->RebuildImage();
        if (side->IsWindowVisible()) side->UpdateLayer(TRUE);
    }
}

BOOL CRuzaShadowManager::UpdatePosition() {
    const BOOL ownerIsWindow = m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd());
    // A disabled shadow moves nothing but still returns TRUE as long as the owner is a window.
    if (!ownerIsWindow || !m_bEnabled) return ownerIsWindow;
    if (m_pOwner->IsZoomed() || m_pOwner->IsIconic() || !m_pOwner->IsWindowVisible()) {
        Show(FALSE);
        return FALSE;
    }
    CRect owner;
    m_pOwner->GetWindowRect(owner);
    // Batching moves the four sides in one step. When a call in the batch fails it returns NULL,
    // and the remaining sides and the final EndDeferWindowPos are then skipped.
    HDWP hdwp = ::BeginDeferWindowPos(4);
    for (int i = 0; i < 4; ++i) {
        CRuzaShadowSideWnd* side = m_arWnd[i];
        if (side == nullptr || side->GetSafeHwnd() == NULL || hdwp == NULL) continue;
        const CRect rect = GetSideRect(i, owner);
        UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        if (!side->IsWindowVisible()) flags |= SWP_SHOWWINDOW;
        // Just behind the owner.
        hdwp = ::DeferWindowPos(hdwp, side->GetSafeHwnd(), m_pOwner->GetSafeHwnd(), rect.left, rect.top,
                                rect.Width(), rect.Height(), flags);
    }
    return hdwp != NULL && ::EndDeferWindowPos(hdwp);
}

void CRuzaShadowManager::Enable(BOOL enable) {
    if (enable == m_bEnabled) return;
    // Set before Show, because UpdatePosition does nothing while the flag is FALSE.
    m_bEnabled = enable;
    Show(enable);
}

void CRuzaShadowManager::Show(BOOL show) {
    // Showing goes through UpdatePosition, so a hidden, minimized or maximized owner still gets no
    // shadow. UpdatePosition calls back with FALSE only, which ends the recursion.
    if (show) {
        UpdatePosition();
        return;
    }
    for (CRuzaShadowSideWnd* side : m_arWnd)
        if (side != nullptr && side->GetSafeHwnd() != NULL && side->IsWindowVisible()) side->ShowWindow(SW_HIDE);
}
