/*
 * Keeps a memory device context with a 32-bit bitmap selected into it. SetSize makes the context
 * on first use and replaces the bitmap when the size changes; the destructor releases both.
 */
#include "ui/foundation/MemoryDC.h"

#include "ui/foundation/RuzaDrawManager.h"

CMemoryDC::~CMemoryDC() {
    if (previousBitmap != NULL && dc.GetSafeHdc() != NULL) ::SelectObject(dc.GetSafeHdc(), previousBitmap);
    bitmap.DeleteObject();
    dc.DeleteDC();
}

void CMemoryDC::CreateDC() {
    if (dc.GetSafeHdc() != NULL) return;
    HDC screen = ::GetDC(NULL);
    dc.Attach(::CreateCompatibleDC(screen));
    ::ReleaseDC(NULL, screen);
}

void CMemoryDC::SetSize(const CSize& newSize) {
    CreateDC();
    // GDI does not delete a selected bitmap, so the previous one is selected back first. An
    // unchanged size keeps the bitmap and its pixels.
    if (bitmap.GetSafeHandle() != NULL && newSize != size) {
        ::SelectObject(dc.GetSafeHdc(), previousBitmap);
        previousBitmap = NULL;
        bitmap.DeleteObject();
    }
    size = newSize;
    if (bitmap.GetSafeHandle() == NULL) {
        HBITMAP made = CRuzaDrawManager::CreateBitmap32(size, NULL);
        if (made != NULL) {
            bitmap.Attach(made);
            previousBitmap = (HBITMAP)::SelectObject(dc.GetSafeHdc(), made);
        }
    }
    if (bitmap.GetSafeHandle() != NULL) OnBitmapReady();
}
