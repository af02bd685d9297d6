/*
 * Draws and hit-tests one marker of the smart docking group, working in the client coordinates of
 * the group's window. CreateInGroup has to run first: it loads the pictures and works out the
 * offset, pens and region that Draw and HitTest read later. SetVisible and SetHighlight change the
 * state and have the group's window refresh. With the default pictures, CreateInGroup also writes
 * the total size into the shared SmartDockingParams, so its effect reaches beyond this one marker.
 */
#include "ui/docking/RuzaSDCentralGroupMarker.h"

#include "ui/docking/RuzaMarkerBmpWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {
constexpr COLORREF kRuzaSDGroupMarkerHighlight = RGB(65, 112, 202);
// The outline stops this far short of the side that faces the centre.
constexpr int kRuzaSDGroupMarkerOpenSide = 7;
}  // namespace

void CRuzaSDCentralGroupMarker::CreateInGroup(int type, CRuzaSDCentralGroup* group) {
    m_nType = type;
    m_pCentralGroup = group;
    LoadImages(SmartDockingParams);
    // These sizes belong to the default pictures; with other pictures this step leaves the total
    // size and the offset in the parameters alone.
    if (m_bIsDefaultImage) {
        switch (m_nDrawStyle) {
        case 2: SmartDockingParams.m_sizeTotal = CSize(110, 110); SmartDockingParams.m_nCentralGroupOffset = 5; break;
        case 3:
        case 4: SmartDockingParams.m_sizeTotal = CSize(114, 114); SmartDockingParams.m_nCentralGroupOffset = 5; break;
        default: SmartDockingParams.m_sizeTotal = CSize(88, 88); SmartDockingParams.m_nCentralGroupOffset = 9; break;
        }
    }
    // Both colours start at 0, so without a visual manager the frame pen comes out black.
    COLORREF face = 0, border = 0;
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance()) look->GetSmartDockingMarkerColors(face, border);
    m_clrFrame = border;
    // The old pens go first so that CreateInGroup can run again: CreatePen attaches a new handle
    // and needs an empty object.
    m_penFrame.DeleteObject();
    m_penHighlight.DeleteObject();
    m_penFrame.CreatePen(PS_SOLID, 1, m_clrFrame);
    m_penHighlight.CreatePen(PS_SOLID, 1, kRuzaSDGroupMarkerHighlight);
    const CSize image = m_Image.GetImageSize();
    const CSize total = SmartDockingParams.m_sizeTotal;
    // Side markers sit at the middle of their edge, and other types are centred. With a total of
    // 88 by 88 and a picture of 30 by 30, left gives (0, 29), right gives (58, 29) and the centre
    // gives (29, 29).
    switch (type) {
    case sdCLeft: m_ptOffset = CPoint(0, (total.cy - image.cy) / 2); break;
    case sdCRight: m_ptOffset = CPoint(total.cx - image.cx, (total.cy - image.cy) / 2); break;
    case sdCTop: m_ptOffset = CPoint((total.cx - image.cx) / 2, 0); break;
    case sdCBottom: m_ptOffset = CPoint((total.cx - image.cx) / 2, total.cy - image.cy); break;
    default: m_ptOffset = CPoint((total.cx - image.cx) / 2, (total.cy - image.cy) / 2); break;
    }
    m_Rgn.DeleteObject();
    if (HBITMAP strip = m_Image.GetStripBitmap()) {
        // The region comes from the picture and is then moved by the picture's own offset, which
        // lets HitTest compare client points with it directly. The CRgn owns the handle once it is
        // attached.
        m_Rgn.Attach(CRuzaToolBarImages::CreateRegionFromImage(strip, SmartDockingParams.m_clrTransparent));
        if (m_Rgn.GetSafeHandle() != NULL) m_Rgn.OffsetRgn(m_ptOffset);
    }
}

void CRuzaSDCentralGroupMarker::DeleteRegion() {
    m_Rgn.DeleteObject();
}

void CRuzaSDCentralGroupMarker::SetVisible(BOOL visible, BOOL redraw) {
    // Only a real change is counted, yet a requested refresh happens even when the state stays the
    // same.
    if (m_bVisible != visible) CRuzaSDCentralGroup::CountStateChange();
    m_bVisible = visible;
    if (redraw && m_pCentralGroup != NULL) m_pCentralGroup->GetWnd().Refresh();
}

void CRuzaSDCentralGroupMarker::SetHighlight(BOOL on) {
    if (m_bHiLited == on) return;
    m_bHiLited = on;
    CountLit(on);
    if (m_pCentralGroup != NULL) m_pCentralGroup->GetWnd().Refresh();
}

BOOL CRuzaSDCentralGroupMarker::HitTest(CPoint point) {
    if (!m_bVisible || m_pCentralGroup == NULL || m_Rgn.GetSafeHandle() == NULL) return FALSE;
    CWnd& window = m_pCentralGroup->GetWnd();
    if (window.GetSafeHwnd() == NULL) return FALSE;
    // Nothing outside the group's window is on one of its markers.
    CRect rect;
    window.GetWindowRect(rect);
    if (!rect.PtInRect(point)) return FALSE;
    // The point arrives in screen coordinates, while the region lies in the window's client
    // coordinates.
    window.ScreenToClient(&point);
    return m_Rgn.PtInRegion(point);
}

void CRuzaSDCentralGroupMarker::Draw(CDC* dc, BOOL alpha) {
    const BOOL useHot = m_bHiLited && m_ImageHot.GetStripBitmap() != NULL;
    CRuzaToolBarImages& images = useHot ? m_ImageHot : m_Image;
    if (images.GetStripBitmap() == NULL) return;
    CPoint at = m_ptOffset;
    if (m_nDrawStyle == 3 || m_nDrawStyle == 4) {
        switch (m_nType) {
        case sdCLeft: at.x += 2; break;
        case sdCRight: at.x -= 2; break;
        case sdCTop: at.y += 2; break;
        case sdCBottom: at.y -= 2; break;
        default: break;
        }
    }
    const CSize size = images.GetImageSize();
    if (alpha) {
        CRect dest(at, size);
        CRect source(CPoint(0, 0), size);
        if (m_nImageInset != 0) {
            dest.DeflateRect(m_nImageInset, m_nImageInset);
            source.DeflateRect(m_nImageInset, m_nImageInset);
        }
        // An unlit marker gets an opacity of 192 out of 255, about three quarters, and a lit one
        // is opaque. The return below means that alpha drawing gets no outline.
        images.DrawAligned(dc, dest, 0, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear, source,
                           (BYTE)(m_bHiLited ? 255 : 192));
        return;
    }
    // Without hot pictures both states share one picture, so the unlit one is faded to keep them
    // apart.
    const BOOL faded = !m_bHiLited && !useHot && m_ImageHot.GetStripBitmap() == NULL;
    CRuzaImageDrawScope scope;
    if (images.BeginDraw(scope, 0, 0, faded)) {
        images.Draw(dc, at.x, at.y, 0, FALSE, FALSE, FALSE, FALSE, faded);
        images.EndDraw(scope);
    }
    if (!m_bIsDefaultImage || m_nDrawStyle != 1 || m_nType == sdCMiddle || m_Rgn.GetSafeHandle() == NULL) return;
    CRect box;
    // The right and bottom of a region box lie just outside it, hence the "- 1" on those edges
    // below. For a box from 0 to 30, the left marker's outline is cut back to x = 23.
    m_Rgn.GetRgnBox(box);
    CPen* old = dc->SelectObject(m_bHiLited ? &m_penHighlight : &m_penFrame);
    const int open = kRuzaSDGroupMarkerOpenSide;
    switch (m_nType) {
    case sdCLeft:
        box.right -= open;
        dc->MoveTo(box.right, box.top);
        dc->LineTo(box.left, box.top);
        dc->LineTo(box.left, box.bottom - 1);
        dc->LineTo(box.right, box.bottom - 1);
        break;
    case sdCRight:
        box.left += open;
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.right - 1, box.top);
        dc->LineTo(box.right - 1, box.bottom - 1);
        dc->LineTo(box.left, box.bottom - 1);
        break;
    case sdCTop:
        box.bottom -= open;
        dc->MoveTo(box.left, box.bottom);
        dc->LineTo(box.left, box.top);
        dc->LineTo(box.right - 1, box.top);
        dc->LineTo(box.right - 1, box.bottom);
        break;
    default:  // bottom
        box.top += open;
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.left, box.bottom - 1);
        dc->LineTo(box.right - 1, box.bottom - 1);
        // LineTo leaves out its end point, so aiming one above box.top still paints the pixel at
        // box.top.
        dc->LineTo(box.right - 1, box.top - 1);
        break;
    }
    // A pen that is still selected into a DC cannot be deleted, and CreateInGroup deletes these
    // pens when it runs again.
    dc->SelectObject(old);
    CRuzaMarkerBmpWnd::DrawMarkerBevel(dc, box, m_nType == sdCTop || m_nType == sdCBottom);
}
