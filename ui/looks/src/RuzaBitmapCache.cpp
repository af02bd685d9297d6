/*
 * Keeps ready-drawn pictures of a control renderer, one item for each size asked for.
 * CRuzaBitmapCache::Cache has a new CBitmapCacheItem draw the renderer's images into 32-bit
 * bitmaps and files the item beside its size; FindIndex turns a size into an index and Get turns
 * that into the item, whose Draw or DrawSides paints it. m_Items and m_Sizes run in parallel, so
 * they must grow and empty together. A size already held is not drawn again, so Clear has to come
 * first when the renderer's look changes.
 */
#include "ui/looks/RuzaBitmapCache.h"

#include "ui/foundation/RuzaControlRenderer.h"

#include <algorithm>

// ---------------------------------------------------------------- item

CRuzaBitmapCache::CBitmapCacheItem::CBitmapCacheItem() : m_bMirror(FALSE) {
}

CRuzaBitmapCache::CBitmapCacheItem::~CBitmapCacheItem() = default;

int CRuzaBitmapCache::CBitmapCacheItem::AddImage(HBITMAP bitmap) {
    return m_Images.AddImage(bitmap, TRUE);
}

void CRuzaBitmapCache::CBitmapCacheItem::Cache(const CSize& size, CRuzaControlRenderer& renderer) {
    // An unusable size or a renderer without images leaves the item empty, not with its old
    // pictures.
    m_Images.Clear();
    const int count = renderer.GetImageCount();
    if (count < 1 || size.cx <= 0 || size.cy <= 0) {
        return;
    }
    m_Images.SetImageSize(size);
    for (int i = 0; i < count; ++i) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = (DWORD)size.cx * (DWORD)size.cy * 4;
        void* bits = NULL;
        HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        if (bitmap == NULL || bits == NULL) {
            if (bitmap != NULL) {
                ::DeleteObject(bitmap);
            }
            // Stopping here, instead of skipping to the next image, keeps the pictures made so far
            // at the renderer's own indexes.
            break;
        }
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), bitmap);

        // The cached image is always the unmirrored one.
        m_bMirror = renderer.IsMirror();
        if (m_bMirror) {
            renderer.Mirror();
        }
        renderer.Draw(&dc, CRect(0, 0, size.cx, size.cy), (UINT)i, 255);
        // The second call undoes the first, so the caller gets its renderer back as it was.
        if (m_bMirror) {
            renderer.Mirror();
        }

        ::SelectObject(dc.GetSafeHdc(), previous);
        // The bitmap has to be out of the DC by now, as GDI does not delete one that is still
        // selected.
        AddImage(bitmap);
        ::DeleteObject(bitmap);
        dc.DeleteDC();
    }
}

BOOL CRuzaBitmapCache::CBitmapCacheItem::Draw(CDC* pDC, CRect rect, int index, BYTE alpha) {
    const CSize size = m_Images.GetImageSize();
    // Only the top left corner of rect counts; the picture keeps its cached size.
    const CRect dest(rect.TopLeft(), size);
    return m_Images.DrawAligned(pDC, dest, index, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear, CRect(CPoint(0, 0), size), alpha);
}

void CRuzaBitmapCache::CBitmapCacheItem::DrawSides(CDC* pDC, CRect rect, int leftWidth, int rightWidth, int index,
                                                   BYTE alpha) {
    if (index < 0 || index >= m_Images.GetCount()) {
        return;
    }
    const CSize size = m_Images.GetImageSize();
    CRect source(0, 0, size.cx, size.cy);
    // Our own guard: widths from a style text are kept to what the image
    // holds, the left part first.
    leftWidth = std::clamp(leftWidth, 0, (int)source.Width());
    rightWidth = std::clamp(rightWidth, 0, (int)source.Width() - leftWidth);

    // Example for a picture 10 wide with leftWidth 3 and rightWidth 4: unmirrored, the left part
    // spans 0 to 3, the right 6 to 10 and the middle 3 to 6; mirrored, they are 7 to 10, 0 to 4
    // and 4 to 7. source shrinks as each end is cut off it.
    if (leftWidth > 0) {
        CRect part = source;
        if (m_bMirror) {
            part.left = part.right - leftWidth;
            source.right -= leftWidth;
        } else {
            part.right = part.left + leftWidth;
            source.left += leftWidth;
        }
        m_Images.DrawAligned(pDC, rect, index, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear, part, alpha);
    }
    if (rightWidth > 0) {
        CRect part = source;
        if (m_bMirror) {
            part.right = part.left + rightWidth;
            source.left += rightWidth;
        } else {
            part.left = part.right - rightWidth;
            source.right -= rightWidth;
        }
        m_Images.DrawAligned(pDC, rect, index, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignNear, part, alpha);
    }
    if (source.Width() > 0) {
        const CRect middle(rect.left + leftWidth, rect.top, rect.right - rightWidth, rect.bottom);
        m_Images.DrawAligned(pDC, middle, index, CRuzaToolBarImages::alignStretch, CRuzaToolBarImages::alignNear, source, alpha);
    }
}

// ---------------------------------------------------------------- cache

CRuzaBitmapCache::~CRuzaBitmapCache() {
    Clear();
}

// Returns the new index, or -1 for a size already held, whose index FindIndex gives. An item that
// ended up without pictures is filed as well.
int CRuzaBitmapCache::Cache(const CSize& size, CRuzaControlRenderer& renderer) {
    if (FindIndex(size) >= 0) {
        return -1;
    }
    CBitmapCacheItem* item = new CBitmapCacheItem;
    item->Cache(size, renderer);
    m_Items.push_back(item);
    m_Sizes.push_back(size);
    return (int)m_Items.size() - 1;
}

int CRuzaBitmapCache::CacheForHeight(int height, CRuzaControlRenderer& renderer) {
    return Cache(CSize(renderer.GetParams().m_rectImage.Width(), height), renderer);
}

int CRuzaBitmapCache::FindIndex(const CSize& size) const {
    for (size_t i = 0; i < m_Sizes.size(); ++i) {
        if (m_Sizes[i] == size) {
            return (int)i;
        }
    }
    return -1;
}

CRuzaBitmapCache::CBitmapCacheItem* CRuzaBitmapCache::Get(int index) {
    if (index < 0 || index >= (int)m_Items.size()) {
        return NULL;
    }
    // The cache still owns the item, so the pointer is dead after Clear.
    return m_Items[(size_t)index];
}

void CRuzaBitmapCache::Clear() {
    for (CBitmapCacheItem* item : m_Items) {
        delete item;
    }
    m_Items.clear();
    m_Sizes.clear();
}
