/*
 * Builds an image list of small clock faces, one for each hour and five-minute hand position, and
 * draws single icons from it. The list is composed on first use from a strip of faces and a strip
 * of hands, and later calls reuse it. The drawing and size methods start that step themselves, so
 * callers need no set-up call. If a strip can't be loaded, nothing is drawn, the size stays zero
 * and the next call tries again.
 */
#include "ui/planner/RuzaPlannerClockIcons.h"

#include "afx/app.h"
#include "ui/foundation/RuzaLocalResource.h"

#include "res/ruza_planner.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerClockIcons, CObject)

CRuzaPlannerClockIcons::CRuzaPlannerClockIcons() : m_nIconWidth(0), m_nIconHeight(0), m_bInitialized(FALSE) {}

CRuzaPlannerClockIcons::~CRuzaPlannerClockIcons() = default;

namespace {
// One strip of the current resource module, its images side by side.
BOOL RuzaClockIconsLoadStrip(UINT nID, CBitmap& bitmap) {
    CRuzaLocalResource scope;
    HBITMAP hbmp = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID));
    return hbmp != NULL && bitmap.Attach(hbmp);
}
}  // namespace

BOOL CRuzaPlannerClockIcons::Initialize() {
    if (m_bInitialized) return TRUE;

    CBitmap bmpFaces;
    if (!RuzaClockIconsLoadStrip(IDB_RUZA_PLANNER_CLOCK_FACES, bmpFaces)) return FALSE;
    BITMAP bm = {};
    bmpFaces.GetBitmap(&bm);
    // The strip's width divided by the face count gives the cell width, which is also used to cut
    // up the hands. A strip narrower than kFaceCount pixels gives 0 and is refused.
    const int cx = bm.bmWidth / kFaceCount, cy = bm.bmHeight;
    if (cx <= 0 || cy <= 0) return FALSE;
    CImageList faces;
    faces.Create(cx, cy, ILC_COLOR, kFaceCount, 0);
    faces.Add(&bmpFaces, (CBitmap*)NULL);

    CBitmap bmpHands;
    if (!RuzaClockIconsLoadStrip(IDB_RUZA_PLANNER_CLOCK_HANDS, bmpHands)) return FALSE;
    CImageList hands;
    hands.Create(cx, cy, ILC_COLOR, kHandCount, 0);
    hands.Add(&bmpHands, (CBitmap*)NULL);

    // Checked before any drawing, since the composition below needs both lists.
    if (faces.GetSafeHandle() == NULL || hands.GetSafeHandle() == NULL) return FALSE;

    CBitmap strip;
    {
        // The strip is made compatible with the screen and not with the memory DC, whose initial
        // bitmap is monochrome.
        HDC hdcScreen = ::GetDC(NULL);
        CDC dcMem;
        if (hdcScreen == NULL || !dcMem.CreateCompatibleDC(CDC::FromHandle(hdcScreen)) ||
            !strip.CreateCompatibleBitmap(CDC::FromHandle(hdcScreen), cx * kIconCount, cy)) {
            if (hdcScreen != NULL) ::ReleaseDC(NULL, hdcScreen);
            return FALSE;
        }
        CBitmap* pOld = dcMem.SelectObject(&strip);
        for (int h = 0; h < 24; ++h)
            for (int s = 0; s < 12; ++s) {
                // Icons lie in hour order with 12 per hour: 13:15 has h = 13 and s = 3, which
                // gives cell 159.
                const CPoint pt((h * 12 + s) * cx, 0);
                // Each hour has two faces, the second used from the 25-minute position on: h = 13
                // takes face 26 for s = 3 and face 27 for s = 5.
                ImageList_Draw(faces.GetSafeHandle(), 2 * h + (s >= 5 ? 1 : 0), dcMem.GetSafeHdc(), pt.x, pt.y,
                               ILD_IMAGE);
                // Morning hands are dark on white (AND), afternoon ones
                // light on black (OR).
                hands.DrawIndirect(&dcMem, h < 12 ? s : 12 + s, pt, CSize(cx, cy), CPoint(0, 0), ILD_IMAGE | ILD_ROP,
                                   h < 12 ? SRCAND : SRCPAINT, CLR_DEFAULT, CLR_DEFAULT, 0, 0, CLR_DEFAULT);
            }
        // A bitmap has to be out of the DC before the image list can read it, so this comes before
        // ImageList_AddMasked.
        dcMem.SelectObject(pOld);
        ::ReleaseDC(NULL, hdcScreen);
    }

    if (strip.GetSafeHandle() != NULL) {
        m_Icons.DeleteImageList();
        m_Icons.Create(cx, cy, ILC_MASK, kIconCount, 0);
        // White becomes the transparent colour, so the icon background shows whatever it is drawn
        // on.
        ImageList_AddMasked(m_Icons.GetSafeHandle(), (HBITMAP)strip.GetSafeHandle(), RGB(255, 255, 255));
        m_nIconWidth = cx;
        m_nIconHeight = cy;
        // Set only once the list and sizes are in place, so an earlier failure leaves the next
        // call free to retry.
        m_bInitialized = TRUE;
    }
    return m_bInitialized;
}

void CRuzaPlannerClockIcons::DrawIcon(CDC* pDC, const CPoint& pt, int nHour, int nMinute) {
    Initialize();
    const int nIndex = GetIconIndex(nHour, nMinute);
    // After a failed load the list holds no images, so the range check also covers that case.
    if (nIndex < 0 || nIndex >= m_Icons.GetImageCount() || pDC == NULL) return;
    ImageList_Draw(m_Icons.GetSafeHandle(), nIndex, pDC->GetSafeHdc(), pt.x, pt.y, ILD_NORMAL);
}

void CRuzaPlannerClockIcons::DrawIcon(CDC* pDC, const CPoint& pt, const COleDateTime& time) {
    Initialize();
    if (m_Icons.GetSafeHandle() == NULL || pDC == NULL || pDC->GetSafeHdc() == NULL) return;
    DrawIcon(pDC, pt, time.GetHour(), time.GetMinute());
}

CSize CRuzaPlannerClockIcons::GetIconSize() {
    Initialize();
    return CSize(m_nIconWidth, m_nIconHeight);
}
