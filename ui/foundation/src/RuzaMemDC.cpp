#include "ui/foundation/RuzaMemDC.h"

#include "ui/foundation/RuzaSystemData.h"

BOOL CRuzaMemDC::useMemoryDC = TRUE;

CRuzaMemDC::CRuzaMemDC(CDC& target, CWnd* window, BYTE alpha, double scale)
    : m_dcTarget(target), m_nAlpha(alpha), m_dScale(scale) {
    window->GetClientRect(m_rect);
    m_rect.right += window->GetScrollPos(SB_HORZ);
    m_rect.bottom += window->GetScrollPos(SB_VERT);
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
    if (!useMemoryDC || !m_dcMem.CreateCompatibleDC(&m_dcTarget))
        return;
    if (!m_bmp.CreateCompatibleBitmap(&m_dcTarget, m_rect.Width(), m_rect.Height()))
        return;
    isMemDC = TRUE;
    m_pOldBmp = m_dcMem.SelectObject(&m_bmp);
    // The caller draws in the target's coordinates: the bitmap's top-left
    // corner is the rectangle's.
    m_dcMem.SetWindowOrg(m_rect.left, m_rect.top);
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
    m_dcMem.SelectObject(m_pOldBmp);
}

void CRuzaMemDC::CopyBack() {
    if (m_dScale == 1.0) {
        CRect area;
        switch (m_dcTarget.GetClipBox(area)) {
        case NULLREGION:
            return;
        case SIMPLEREGION:
            break;
        default:
            area = m_rect;
            break;
        }
        m_dcTarget.BitBlt(area.left, area.top, area.Width(), area.Height(), &m_dcMem, area.left, area.top, SRCCOPY);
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
    m_dcTarget.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), &m_dcMem, m_rect.left, m_rect.top,
                          m_rect.Width(), m_rect.Height(), SRCCOPY);
}
