#include "ui/foundation/RuzaMemDC.h"

#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>
#include <vector>

BOOL CRuzaMemDC::useMemoryDC = TRUE;

CRect CRuzaMemDC::ClientOf(CWnd* window) {
    CRect rect;
    window->GetClientRect(rect);
    rect.right += window->GetScrollPos(SB_HORZ);
    rect.bottom += window->GetScrollPos(SB_VERT);
    return rect;
}

CRuzaMemDC::CRuzaMemDC(CDC& target, CWnd* window, BYTE alpha, double scale)
    : m_dcTarget(target), m_rect(ClientOf(window)), m_nAlpha(alpha), m_dScale(scale) {
    Begin();
}

CRuzaMemDC::CRuzaMemDC(CDC& target, CWnd* window, DrawnWhole drawn)
    : m_dcTarget(target), m_bDrawnWhole(drawn.whole), m_rect(ClientOf(window)), m_nAlpha(0), m_dScale(1.0) {
    Begin();
}

CRuzaMemDC::CRuzaMemDC(CDC& target, const CRect& rect, BYTE alpha, double scale)
    : m_dcTarget(target), m_rect(rect), m_nAlpha(alpha), m_dScale(scale) {
    Begin();
}

void CRuzaMemDC::Begin() {
    if (m_dScale <= 0.0)
        m_dScale = 1.0;
    CRuzaSystemData& data = GetGlobalData();
    if (m_dScale == 1.0 && data.HasBufferedPaint()) {
        // Buffered painting: nothing else is tried when it fails.
        HDC buffered = nullptr;
        m_hBufferedPaint =
            data.BeginBufferedPaint(m_dcTarget.GetSafeHdc(), &m_rect, BPBF_TOPDOWNDIB, nullptr, &buffered);
        if (m_hBufferedPaint != nullptr && buffered != nullptr) {
            isMemDC = TRUE;
            m_dcMem.Attach(buffered);
        }
        return;
    }
    if (!useMemoryDC)
        return;
    if (m_dScale == 1.0 && TakeSpare()) {
        isMemDC = TRUE;
        m_pDC->SetWindowOrg(m_rect.left, m_rect.top);
        // As a fresh bitmap: bounded by the rectangle, black where the
        // picture goes back.
        m_pDC->IntersectClipRect(m_rect);
        if (!m_bDrawnWhole)
            ClearCopiedArea();
        return;
    }
    if (!m_dcMem.CreateCompatibleDC(&m_dcTarget))
        return;
    if (!m_bmp.CreateCompatibleBitmap(&m_dcTarget, m_rect.Width(), m_rect.Height()))
        return;
    isMemDC = TRUE;
    m_pOldBmp = m_dcMem.SelectObject(&m_bmp);
    // The caller draws in the target's coordinates: the bitmap's top-left
    // corner is the rectangle's.
    m_dcMem.SetWindowOrg(m_rect.left, m_rect.top);
}

namespace {

// What a memory DC takes from the DC it is made compatible with.
struct DeviceOf {
    DWORD layout = 0;
    int caps[5] = {};

    DeviceOf() = default;
    explicit DeviceOf(HDC dc) : layout(::GetLayout(dc)) {
        static const int kCaps[] = {LOGPIXELSX, LOGPIXELSY, BITSPIXEL, HORZRES, VERTRES};
        for (size_t i = 0; i < std::size(kCaps); ++i)
            caps[i] = ::GetDeviceCaps(dc, kCaps[i]);
    }
    bool operator==(const DeviceOf& o) const {
        return layout == o.layout && std::equal(std::begin(caps), std::end(caps), std::begin(o.caps));
    }
};

// One bitmap kept between paints of a window's DC, grown to the largest
// rectangle asked for, and a memory DC that holds it, kept with its first
// state saved so that each paint starts from a new DC's state; a nested
// memory DC makes its own.
struct SpareBitmap {
    CBitmap bmp;
    CSize size;
    CDC dc;
    HGDIOBJ first = nullptr;  // the DC's own bitmap
    DeviceOf device;
    BOOL busy = FALSE;

    ~SpareBitmap() { DropDC(); }
    void DropDC() {
        if (dc.GetSafeHdc() == NULL)
            return;
        ::RestoreDC(dc.GetSafeHdc(), 1);
        ::SelectObject(dc.GetSafeHdc(), first);
        dc.DeleteDC();
        first = nullptr;
    }
    // The DC for a target, made when there is none or the target's device
    // is another, with the bitmap selected.
    BOOL DCFor(CDC& target, const DeviceOf& targetDevice) {
        if (dc.GetSafeHdc() != NULL && device == targetDevice)
            return TRUE;
        DropDC();
        if (!dc.CreateCompatibleDC(&target))
            return FALSE;
        device = targetDevice;
        first = ::SelectObject(dc.GetSafeHdc(), bmp.GetSafeHandle());
        ::SaveDC(dc.GetSafeHdc());
        return TRUE;
    }
};

SpareBitmap& Spare() {
    thread_local SpareBitmap spare;
    return spare;
}

}  // namespace

BOOL CRuzaMemDC::TakeSpare() {
    // Only a window's DC: a memory target makes bitmaps of its own format.
    const HDC target = m_dcTarget.GetSafeHdc();
    if (::GetObjectType(target) != OBJ_DC)
        return FALSE;
    SpareBitmap& spare = Spare();
    if (spare.busy || m_rect.Width() <= 0 || m_rect.Height() <= 0)
        return FALSE;
    if (spare.bmp.GetSafeHandle() == NULL || spare.size.cx < m_rect.Width() || spare.size.cy < m_rect.Height()) {
        const CSize size(std::max<LONG>(spare.size.cx, m_rect.Width()), std::max<LONG>(spare.size.cy, m_rect.Height()));
        spare.DropDC();
        spare.bmp.DeleteObject();
        spare.size = CSize(0, 0);
        if (!spare.bmp.CreateCompatibleBitmap(&m_dcTarget, size.cx, size.cy))
            return FALSE;
        spare.size = size;
    }
    if (!spare.DCFor(m_dcTarget, DeviceOf(target)))
        return FALSE;
    m_pDC = &spare.dc;
    spare.busy = TRUE;
    m_bSpare = TRUE;
    return TRUE;
}

void CRuzaMemDC::ClearCopiedArea() {
    // Only what goes back to the target need be black: the target's clip
    // region within the rectangle.
    CRect box;
    const int kind = m_dcTarget.GetClipBox(box);
    if (kind == NULLREGION)
        return;
    if (!box.IntersectRect(box, m_rect))
        return;
    // A clip of one rectangle is its box.
    if (kind == SIMPLEREGION) {
        Clear(box);
        return;
    }
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    CRgn bounds;
    bounds.CreateRectRgnIndirect(box);
    // The application's clip is in device units: used only where they are
    // the drawing's.
    const BOOL plain = m_dcTarget.GetWindowOrg() == CPoint(0, 0) && m_dcTarget.GetViewportOrg() == CPoint(0, 0) &&
                       m_dcTarget.GetMapMode() == MM_TEXT;
    if (plain && ::GetClipRgn(m_dcTarget.GetSafeHdc(), (HRGN)clip.GetSafeHandle()) == 1)
        clip.CombineRgn(&clip, &bounds, RGN_AND);
    else
        clip.SetRectRgn(box);
    const int bytes = clip.GetRegionData(nullptr, 0);
    if (bytes <= 0) {
        Clear(m_rect);
        return;
    }
    std::vector<BYTE> data((size_t)bytes);
    auto* rgnData = reinterpret_cast<RGNDATA*>(data.data());
    if (clip.GetRegionData(rgnData, bytes) <= 0) {
        Clear(m_rect);
        return;
    }
    const RECT* rects = reinterpret_cast<const RECT*>(rgnData->Buffer);
    for (DWORD i = 0; i < rgnData->rdh.nCount; ++i)
        Clear(rects[i]);
}

void CRuzaMemDC::Clear(const RECT& rect) {
    // All bits clear, as a fresh bitmap's pixels.
    ::PatBlt(m_pDC->GetSafeHdc(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, BLACKNESS);
}

CRuzaMemDC::~CRuzaMemDC() {
    if (m_hBufferedPaint != nullptr) {
        m_dcMem.Detach();
        CRuzaSystemData& data = GetGlobalData();
        if (m_nAlpha != 0)
            data.BufferedPaintSetAlpha(m_hBufferedPaint, nullptr, m_nAlpha);
        data.EndBufferedPaint(m_hBufferedPaint, TRUE);
        return;
    }
    if (!isMemDC)
        return;
    CopyBack();
    if (m_bSpare) {
        // Back to the state saved when the DC was made, saved again for the
        // next paint.
        SpareBitmap& spare = Spare();
        const HDC kept = spare.dc.GetSafeHdc();
        if (::RestoreDC(kept, 1)) {
            ::SaveDC(kept);
            ::SetBoundsRect(kept, nullptr, DCB_RESET | DCB_DISABLE);
        } else {
            // The paint restored past the saved state: made anew next time.
            spare.DropDC();
        }
        spare.busy = FALSE;
        return;
    }
    m_dcMem.SelectObject(m_pOldBmp);
}

void CRuzaMemDC::CopyBack() {
    if (m_dScale == 1.0) {
        CRect area;
        switch (m_dcTarget.GetClipBox(area)) {
        case NULLREGION:
            return;
        case SIMPLEREGION:
            // The bitmap holds the rectangle only: the target keeps the rest.
            if (!area.IntersectRect(area, m_rect))
                return;
            break;
        default:
            area = m_rect;
            break;
        }
        m_dcTarget.BitBlt(area.left, area.top, area.Width(), area.Height(), m_pDC, area.left, area.top, SRCCOPY);
        return;
    }
    const CRect dest(m_rect.TopLeft(),
                     CSize((int)(m_rect.Width() * m_dScale + 0.5), (int)(m_rect.Height() * m_dScale + 0.5)));
    m_dcTarget.SetStretchBltMode(HALFTONE);
    if (m_dScale < 1.0) {
        CRuzaSystemData& data = GetGlobalData();
        CRect right = m_rect;
        right.left = dest.right;
        CRect below = m_rect;
        below.top = dest.bottom;
        m_dcTarget.FillRect(right, &data.brushWindow);
        m_dcTarget.FillRect(below, &data.brushWindow);
    }
    m_dcTarget.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), m_pDC, m_rect.left, m_rect.top,
                          m_rect.Width(), m_rect.Height(), SRCCOPY);
}
