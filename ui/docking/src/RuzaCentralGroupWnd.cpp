/*
 * Shows the central group of docking markers in its own window and skips drawing while the window
 * surface still holds the right picture. A paint stores a summary of what it drew (size, marker
 * states, colour settings) in m_keptPicture, and m_bPictureKept tells whether that summary can be
 * relied on. OnPaint and ShowKeptPicture compare it with a fresh CurrentPicture(), while creation,
 * a size change and Refresh clear the flag. For an alpha group, Refresh draws through a layered
 * picture instead of through a paint message.
 */
#include "ui/docking/RuzaCentralGroupWnd.h"

#include "ui/docking/RuzaMarkerBmpWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

RUZA_MARKER_WND_MESSAGE_MAP(CRuzaCentralGroupWnd)

int CRuzaCentralGroupWnd::OnCreate(LPCREATESTRUCT create) {
    CRuzaMarkerBmpWnd::CountPlacing();
    m_bPictureKept = FALSE;
    return CWnd::OnCreate(create);
}

void CRuzaCentralGroupWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    CRuzaMarkerBmpWnd::CountPlacing();
    // A surface of a new size may start blank.
    if ((pos->flags & SWP_NOSIZE) == 0) m_bPictureKept = FALSE;
    CWnd::OnWindowPosChanged(pos);
}

// The brushes are made once, so later colour changes do not reach an existing window. A base
// colour set in the parameters wins over the white of styles 3 and 4, which wins over the visual
// manager's face colour.
CRuzaCentralGroupWnd::CRuzaCentralGroupWnd() {
    COLORREF face = 0, border = 0;
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance()) look->GetSmartDockingMarkerColors(face, border);
    const int style = CRuzaSmartDockingParams::GetStyle();
    if (style == 3 || style == 4) face = RGB(255, 255, 255);
    const CRuzaSmartDockingParams& params = SmartDockingParams;
    m_brBaseBackground.CreateSolidBrush(params.m_clrBaseBackground != (COLORREF)-1 ? params.m_clrBaseBackground : face);
    m_brBaseBorder.CreateSolidBrush(params.m_clrBaseBorder != (COLORREF)-1 ? params.m_clrBaseBorder : border);
}

void CRuzaCentralGroupWnd::Refresh() {
    if (GetSafeHwnd() == NULL || m_pCentralGroup == NULL) return;
    // Cleared first, or the OnPaint run by RDW_UPDATENOW could find an equal picture and draw
    // nothing.
    m_bPictureKept = FALSE;
    if (!m_pCentralGroup->IsAlpha()) {
        RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return;
    }
    CRuzaMarkerBmpWnd::UpdateLayeredPicture(*this, 255, [this](CDC& memDC, const CRect& client) {
        m_pCentralGroup->Draw(&memDC, &m_brBaseBackground, &m_brBaseBorder, client);
    });
}

// The callers check m_pCentralGroup first, because it is used here without a test.
CRuzaCentralGroupWnd::Picture CRuzaCentralGroupWnd::CurrentPicture() const {
    Picture picture;
    CRect client;
    GetClientRect(client);
    picture.size = client.Size();
    for (int i = 0; i < 5; ++i) {
        const CRuzaSDCentralGroupMarker* marker = m_pCentralGroup->GetMarker(CRuzaSmartDockingMarker::sdCLeft + i);
        // A marker takes two bits: number 2, visible and highlighted, adds 3 << 4 = 48. A missing
        // marker counts like a hidden one.
        if (marker != NULL)
            picture.markers |= ((marker->IsVisible() ? 1u : 0u) | (marker->IsHighlighted() ? 2u : 0u)) << (2 * i);
    }
    picture.centre = m_pCentralGroup->IsCentreEnabled();
    picture.alpha = m_pCentralGroup->IsAlpha();
    picture.layered = CRuzaSmartDockingParams::IsLayeredSupported();
    picture.ownBitmaps = SmartDockingParams.m_uiMarkerBmpResID[0] != 0;
    picture.transparent = SmartDockingParams.m_clrTransparent;
    return picture;
}

BOOL CRuzaCentralGroupWnd::ShowKeptPicture() {
    // FALSE tells the caller to show the window the usual way; a window that is already visible
    // gets this answer too.
    if (!m_bPictureKept || m_pCentralGroup == NULL || GetSafeHwnd() == NULL || (GetStyle() & WS_VISIBLE) != 0 ||
        !(CurrentPicture() == m_keptPicture))
        return FALSE;
    // Shown as a plain show would show it.
    return SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOREDRAW);
}

void CRuzaCentralGroupWnd::OnPaint() {
    if (m_pCentralGroup == NULL) {
        CPaintDC paint(this);
        return;
    }
    const Picture picture = CurrentPicture();
    if (m_bPictureKept && picture == m_keptPicture) {
        CPaintDC paint(this);  // the surface shows it already
        return;
    }
    // Asked before CPaintDC is built, because BeginPaint empties the update region. After a
    // partial paint the flag stays FALSE, so the next paint draws again.
    const BOOL whole = CRuzaMarkerBmpWnd::PaintsWholeClient(*this);
    CPaintDC paint(this);
    m_bPictureKept = whole;
    m_keptPicture = picture;
    CRuzaMemDC mem(paint, this);
    CDC& dc = mem.GetDC();
    CRect client;
    GetClientRect(client);
    if (CRuzaSmartDockingParams::IsLayeredSupported()) dc.FillSolidRect(client, SmartDockingParams.m_clrTransparent);
    m_pCentralGroup->Draw(&dc, &m_brBaseBackground, &m_brBaseBorder, client);
}

void CRuzaCentralGroupWnd::OnClose() {
    // Not closed by the user; the manager destroys it.
}

BOOL CRuzaCentralGroupWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}
