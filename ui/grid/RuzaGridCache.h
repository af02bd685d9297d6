// The virtual-mode row cache: a few pages of consecutive rows, the oldest
// dropped first unless used since the last trim.
#pragma once

#include "core/collections.h"
#include "ui/grid/RuzaGridCachePageInfo.h"

class CRuzaGridCache {
public:
    CRuzaGridCache();
    virtual ~CRuzaGridCache();

    CRuzaGridCache(const CRuzaGridCache&) = delete;
    CRuzaGridCache& operator=(const CRuzaGridCache&) = delete;

    // The row built for the index; NULL when none is.
    CRuzaGridRow* Lookup(int nRow);
    // Stores a row (the cache owns it); FALSE for a negative index.
    BOOL Add(int nRow, CRuzaGridRow* pRow);
    // Deletes every page and its rows.
    void RemoveAll();

    int GetPageCount() const { return (int)m_lstCache.GetCount(); }
    const CList<CRuzaGridCachePageInfo, const CRuzaGridCachePageInfo&>& GetPages() const { return m_lstCache; }

    static constexpr int kPageSize = 150;
    static constexpr int kMaxPages = 5;

protected:
    void AddPage(CArray<CRuzaGridRow*, CRuzaGridRow*>* pArr, int nFirst);
    void FreePage(CRuzaGridCachePageInfo& page);
    void Trim();

    int m_nCachePageSize;
    int m_nCachePageCount;
    CList<CRuzaGridCachePageInfo, const CRuzaGridCachePageInfo&> m_lstCache;  // oldest first
};
