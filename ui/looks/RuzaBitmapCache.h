// Images pre-rendered from a nine-part renderer, one entry per size: the
// first paint of a size renders every state image of the renderer once,
// later paints of that size copy the ready image. Entries live until the
// cache is cleared; there is no eviction (the owning look clears its
// caches with every style load).
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <vector>

class CRuzaControlRenderer;

class CRuzaBitmapCache {
public:
    class CBitmapCacheItem {
    public:
        CBitmapCacheItem();
        virtual ~CBitmapCacheItem();
        CBitmapCacheItem(const CBitmapCacheItem&) = delete;
        CBitmapCacheItem& operator=(const CBitmapCacheItem&) = delete;

        // Renders every state image of the renderer at the size.
        void Cache(const CSize& size, CRuzaControlRenderer& renderer);
        // Appends a copy of the bitmap; its index, -1 on failure.
        int AddImage(HBITMAP bitmap);
        // The image whole and unscaled at the rectangle's top-left; FALSE
        // for an index the entry does not hold.
        BOOL Draw(CDC* pDC, CRect rect, int index = 0, BYTE alpha = 255);
        // The image in three horizontal parts: the left and right widths
        // at their size, the middle stretched; the height is never stretched.
        void DrawSides(CDC* pDC, CRect rect, int leftWidth, int rightWidth, int index = 0, BYTE alpha = 255);

        int GetCount() const { return m_Images.GetCount(); }
        CSize GetImageSize() const { return m_Images.GetImageSize(); }
        BOOL IsMirror() const { return m_bMirror; }

    private:
        CRuzaToolBarImages m_Images;
        BOOL m_bMirror;
    };

    CRuzaBitmapCache() = default;
    virtual ~CRuzaBitmapCache();
    CRuzaBitmapCache(const CRuzaBitmapCache&) = delete;
    CRuzaBitmapCache& operator=(const CRuzaBitmapCache&) = delete;

    // -1 when the size is cached already (the existing index is not
    // returned); else the new entry's index. The entry is kept even when
    // the renderer gave no image.
    int Cache(const CSize& size, CRuzaControlRenderer& renderer);
    // Cache at the renderer's image width and the given height, for
    // entries drawn in three parts.
    int CacheForHeight(int height, CRuzaControlRenderer& renderer);
    int FindIndex(const CSize& size) const;
    // NULL for an index out of range.
    CBitmapCacheItem* Get(int index);
    void Clear();
    int GetCount() const { return (int)m_Sizes.size(); }

private:
    std::vector<CBitmapCacheItem*> m_Items;
    std::vector<CSize> m_Sizes;
};
