/*
 * Makes one docking marker: a small topmost window showing a bitmap chosen by style and kind, with
 * a region cut from that bitmap for hit tests. Create fixes the type, loads the images, derives
 * the region and size from them and then makes the window, each step needing the one before.
 * Highlighting swaps the window's look and keeps a shared count of lit markers, which the manager
 * uses to skip work. Edge markers compute their own place in the host area, while central ones are
 * given none here.
 */
#include "ui/docking/RuzaSmartDockingMarker.h"

#include "res/ruza_smart_docking.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"

#include <atomic>

IMPLEMENT_DYNCREATE(CRuzaSmartDockingMarker, CObject)

namespace {

// Built-in bitmaps per style, by kind (left, right, top, bottom, centre);
// only style 1's are in the layer's resources.
constexpr UINT kRuzaSDMarkerIds[5][5] = {
    {0, 0, 0, 0, 0},
    {IDB_RUZA_SD_LEFT, IDB_RUZA_SD_RIGHT, IDB_RUZA_SD_TOP, IDB_RUZA_SD_BOTTOM, IDB_RUZA_SD_CENTRE},
    {17127, 17129, 17125, 17126, 17128},
    {17143, 17145, 17141, 17142, 17144},
    {17290, 17292, 17288, 17289, 17291},
};
// Built-in bitmaps for the highlighted state, in the same order of kinds as the table above; the
// other built-in styles have none.
constexpr UINT kRuzaSDMarkerHotIdsStyle2[5] = {17132, 17134, 17130, 17131, 17133};
// Pixels left between an edge marker and the border of the host area.
constexpr int kRuzaSDMarkerEdgeGap = 16;

// Loads one image set as a single image in the parameters' transparent
// colour; FALSE when the bitmap is not there.
BOOL RuzaSDMarkerLoad(CRuzaToolBarImages& images, UINT id, BOOL lighterForDeep, COLORREF transparent) {
    images.SetMap3DColors(FALSE);
    images.SetLighterForDeepImages(lighterForDeep);
    // An id of 0 counts as a bitmap that is not there, and a failed load leaves the set empty.
    if (id == 0 || !images.Load(id)) {
        images.Clear();
        return FALSE;
    }
    // The lighter copy once, in the markers' transparent colour; markers
    // are never drawn shadowed.
    images.SetSingleImage(FALSE);
    images.SetTransparentColor(transparent);
    images.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
    return TRUE;
}
}  // namespace

CRuzaSmartDockingMarker::~CRuzaSmartDockingMarker() {
    Destroy();
    // A marker destroyed while lit must leave the count, or GetLitCount would stay above zero and
    // TrackCursorAnew would lose its early return.
    if (m_bHiLited) CountLit(FALSE);
}

int CRuzaSmartDockingMarker::KindOf(int type) {
    switch (type) {
    case sdLeft: case sdCLeft: return CRuzaSmartDockingParams::kindLeft;
    case sdRight: case sdCRight: return CRuzaSmartDockingParams::kindRight;
    case sdTop: case sdCTop: return CRuzaSmartDockingParams::kindTop;
    case sdBottom: case sdCBottom: return CRuzaSmartDockingParams::kindBottom;
    default: return CRuzaSmartDockingParams::kindCentre;
    }
}

// The unlit look is the lighter copy, or the plain strip when no such copy was made.
HBITMAP CRuzaSmartDockingMarker::RestingBitmap() const {
    HBITMAP lighter = m_Image.GetDerivedBitmap(CRuzaToolBarImages::derivedLighter);
    return lighter != NULL ? lighter : m_Image.GetStripBitmap();
}

void CRuzaSmartDockingMarker::LoadImages(CRuzaSmartDockingParams& params) {
    m_Image.Clear();
    m_ImageHot.Clear();
    m_Image.SetLighterPercent(-1);
    m_nImageInset = 0;
    if (m_nType > sdCMiddle) return;
    const int kind = KindOf(m_nType);
    UINT id = params.m_uiMarkerBmpResID[kind];
    UINT hotId = params.m_uiMarkerLightBmpResID[kind];
    // A custom bitmap id for this kind takes precedence; 0 selects the built-in picture.
    m_bIsDefaultImage = id == 0;
    const int style = CRuzaSmartDockingParams::GetStyle();
    m_nDrawStyle = style;
    if (m_bIsDefaultImage) {
        // Styles outside 1 to 4 use row 1. Style 0 gets here when the first custom bitmap is set
        // but the one for this kind is not.
        const int row = style >= 1 && style <= 4 ? style : 1;
        id = kRuzaSDMarkerIds[row][kind];
        hotId = row == 2 ? kRuzaSDMarkerHotIdsStyle2[kind] : 0;
        if (row == 4) m_nImageInset = 3;
    }
    const CRuzaLocalResource local;
    // The lighter treatment is asked for when no separate highlighted bitmap exists, and not for
    // styles 3 and 4.
    const BOOL lighterForDeep = hotId == 0 && style != 3 && style != 4;
    BOOL loaded = RuzaSDMarkerLoad(m_Image, id, lighterForDeep, params.m_clrTransparent);
    // The comparison of ids avoids loading the same style 1 bitmap a second time after it failed.
    if (!loaded && m_bIsDefaultImage && id != kRuzaSDMarkerIds[1][kind]) {
        // The built-in bitmaps of styles 2 to 4 are not in the layer's
        // resources: such a marker draws as style 1.
        m_nDrawStyle = 1;
        m_nImageInset = 0;
        // Clearing this keeps a style 2 highlight from being paired with a style 1 resting
        // picture.
        hotId = 0;
        loaded = RuzaSDMarkerLoad(m_Image, kRuzaSDMarkerIds[1][kind], TRUE, params.m_clrTransparent);
    }
    if (hotId != 0) RuzaSDMarkerLoad(m_ImageHot, hotId, FALSE, params.m_clrTransparent);
    // Tinting applies to custom bitmaps alone and needs both colours; (COLORREF)-1 stands for one
    // that is not set.
    if (loaded && !m_bIsDefaultImage && params.m_clrToneSrc != (COLORREF)-1 && params.m_clrToneDest != (COLORREF)-1)
        m_Image.Retint(params.m_clrToneSrc, params.m_clrToneDest, TRUE);
    // When the window already exists, a reload is passed on to it; in Create this step is skipped
    // because the window comes later.
    if (m_wndBmp.GetSafeHwnd() != NULL) {
        m_wndBmp.SetDrawStyle(m_nDrawStyle);
        m_wndBmp.SetBitmap(RestingBitmap(), FALSE);
        if (!CRuzaSmartDockingParams::IsAlphaStyle(m_nDrawStyle))
            GetGlobalData().SetLayeredWindowAttributes(m_wndBmp.m_hWnd, params.m_clrTransparent, 0, LWA_COLORKEY);
    }
}

void CRuzaSmartDockingMarker::Create(int type, CWnd* parent) {
    m_nType = type;
    LoadImages(SmartDockingParams);
    m_Rgn.DeleteObject();
    // The size stays at -1 if a return below leaves the marker without a window.
    m_cx = m_cy = -1;
    HBITMAP strip = m_Image.GetStripBitmap();
    if (strip == NULL) return;  // no picture: no marker window
    m_Rgn.Attach(CRuzaToolBarImages::CreateRegionFromImage(strip, SmartDockingParams.m_clrTransparent));
    CRect box;
    // A picture made up entirely of the transparent colour gives an empty region, and no window is
    // made.
    if (m_Rgn.GetSafeHandle() == NULL || m_Rgn.GetRgnBox(box) == NULLREGION) return;
    m_cx = box.Width();
    m_cy = box.Height();
    const BOOL verticalBevel = type == sdTop || type == sdBottom;
    const CRect rect(0, 0, m_cx, m_cy);
    m_wndBmp.SetDrawStyle(m_nDrawStyle);
    if (CRuzaSmartDockingParams::IsLayeredSupported()) {
        if (!m_wndBmp.Create(&rect, RestingBitmap(), NULL, parent, m_bIsDefaultImage, verticalBevel)) return;
        // The layered style has to be on before the colour key is set, as Windows refuses the
        // attributes on a window without it.
        m_wndBmp.ModifyStyleEx(0, WS_EX_LAYERED);
        if (!CRuzaSmartDockingParams::IsAlphaStyle(m_nDrawStyle))
            GetGlobalData().SetLayeredWindowAttributes(m_wndBmp.m_hWnd, SmartDockingParams.m_clrTransparent, 0,
                                                       LWA_COLORKEY);
        m_bLayered = TRUE;
    } else {
        // The window gets a copy of the region because m_Rgn is still needed by HitTest.
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, (HRGN)m_Rgn.GetSafeHandle(), NULL, RGN_COPY);
        if (!m_wndBmp.Create(&rect, RestingBitmap(), copy, parent, m_bIsDefaultImage, verticalBevel)) return;
        m_bLayered = FALSE;
    }
    m_wndBmp.ModifyStyleEx(0, WS_EX_TOPMOST);
    m_wndBmp.RenderLayered();
}

void CRuzaSmartDockingMarker::Destroy() {
    if (m_wndBmp.GetSafeHwnd() != NULL) m_wndBmp.DestroyWindow();
}

void CRuzaSmartDockingMarker::Show(BOOL show) {
    // When the window can bring up its kept picture, that already shows it and ShowWindow is not
    // needed.
    if (m_wndBmp.GetSafeHwnd() == NULL || (show && m_wndBmp.ShowKeptPicture())) return;
    m_wndBmp.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Gives the top left corner of an edge marker, centred along its side. For a 40 by 30 right marker
// in a host from (0,0) to (1000,600), x is 1000 - 40 - 16 = 944 and y is 300 - 15 = 285. Central
// markers get FALSE, so Reposition leaves them where they are.
BOOL CRuzaSmartDockingMarker::PlaceOn(const CRect& host, CPoint& at) const {
    const CPoint centre((host.left + host.right) / 2, (host.top + host.bottom) / 2);
    switch (m_nType) {
    case sdLeft: at = CPoint(host.left + kRuzaSDMarkerEdgeGap, centre.y - m_cy / 2); return TRUE;
    case sdRight: at = CPoint(host.right - m_cx - kRuzaSDMarkerEdgeGap, centre.y - m_cy / 2); return TRUE;
    case sdTop: at = CPoint(centre.x - m_cx / 2, host.top + kRuzaSDMarkerEdgeGap); return TRUE;
    case sdBottom: at = CPoint(centre.x - m_cx / 2, host.bottom - m_cy - kRuzaSDMarkerEdgeGap); return TRUE;
    default: return FALSE;
    }
}

void CRuzaSmartDockingMarker::Reposition(CRect host) {
    CPoint at;
    // SWP_NOSIZE makes the -1 sizes irrelevant, and SWP_NOACTIVATE keeps the marker from taking
    // activation during the drag.
    if (PlaceOn(host, at) && m_wndBmp.GetSafeHwnd() != NULL)
        m_wndBmp.SetWindowPos(&CWnd::wndTopMost, at.x, at.y, -1, -1, SWP_NOSIZE | SWP_NOACTIVATE);
}

// FALSE tells Start to fall back to Reposition and Show.
BOOL CRuzaSmartDockingMarker::ShowKeptAt(CRect host) {
    CPoint at;
    return PlaceOn(host, at) && m_wndBmp.GetSafeHwnd() != NULL && m_wndBmp.ShowKeptPicture(&at);
}

void CRuzaSmartDockingMarker::SetHighlight(BOOL on) {
    // The layered picture stays as rendered until the highlight changes.
    if (m_bHiLited == on) return;
    m_bHiLited = on;
    // Reached on a real change of state alone, so each marker is counted at most once and the
    // count comes out even.
    CountLit(on);
    m_wndBmp.SetHighlight(on);
    // Built-in pictures other than style 2 keep their bitmap; for them the window's own highlight
    // flag is the whole change.
    if (m_bIsDefaultImage && m_nDrawStyle != 2) return;
    HBITMAP hot = m_ImageHot.GetStripBitmap();
    // Lit markers use the highlighted bitmap if there is one, else the plain strip, which differs
    // from the lighter resting copy.
    HBITMAP bitmap = on ? (hot != NULL ? hot : m_Image.GetStripBitmap()) : RestingBitmap();
    m_wndBmp.SetBitmap(bitmap, TRUE);
}

BOOL CRuzaSmartDockingMarker::HitTest(CPoint point) {
    if (m_wndBmp.GetSafeHwnd() == NULL) return FALSE;
    // Nothing outside the window is on the marker: most points are passed
    // over before its visibility and shape are asked.
    CRect window;
    m_wndBmp.GetWindowRect(window);
    if (!window.PtInRect(point) || (m_wndBmp.GetStyle() & WS_VISIBLE) == 0) return FALSE;
    // The region is in the picture's own coordinates, so the screen point is converted first.
    m_wndBmp.ScreenToClient(&point);
    // The window's own region (without layered windows) is a copy of this
    // shape: both paths test the shape itself.
    return m_Rgn.GetSafeHandle() != NULL && m_Rgn.PtInRegion(point);
}
