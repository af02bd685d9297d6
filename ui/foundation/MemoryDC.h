// A small memory DC with a 32-bit bitmap of a settable size.
#pragma once

#include "gdi/afxgdi.h"

class CMemoryDC {
public:
    CMemoryDC() {}
    virtual ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    // Creates the DC, compatible with the screen, when it does not exist.
    void CreateDC();
    // Makes the bitmap that size (a new one when the size changes).
    virtual void SetSize(const CSize& size);
    // Called once a bitmap is selected; nothing here.
    virtual void OnBitmapReady() {}

    CDC& GetDC() { return dc; }
    CBitmap& GetBitmap() { return bitmap; }
    const CSize& GetSize() const { return size; }

private:
    CDC dc;
    CBitmap bitmap;
    HBITMAP previousBitmap = NULL;
    CSize size;
};
