// A top-down 32-bit memory DC with the regular font and a transparent
// background, as the page-drawing benchmarks paint into; its old objects
// go back when it ends.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

namespace benchcanvas {

class CPageCanvas {
public:
    explicit CPageCanvas(CSize size) {
        dc.CreateCompatibleDC(NULL);
        m_bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(size.cx, -size.cy), NULL));
        m_pOldBitmap = dc.SelectObject(&m_bitmap);
        m_pOldFont = dc.SelectObject(&GetGlobalData().fontRegular);
        dc.SetBkMode(TRANSPARENT);
    }
    ~CPageCanvas() {
        dc.SelectObject(m_pOldFont);
        dc.SelectObject(m_pOldBitmap);
    }
    CPageCanvas(const CPageCanvas&) = delete;
    CPageCanvas& operator=(const CPageCanvas&) = delete;

    CDC dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CFont* m_pOldFont = nullptr;
};

}  // namespace benchcanvas
