/*
 * Keeps grid rows by index in pages, each an array covering a run of consecutive indexes, and owns
 * the rows it holds. A lookup or an added row marks its page as used; a row outside the listed
 * pages gets a page fitted between its neighbours, after which the list is trimmed to its page
 * limit. Trimming deletes rows, so a pointer got from a lookup may dangle after a later addition.
 */
#include "ui/grid/RuzaGridCache.h"

#include "ui/grid/RuzaGridRow.h"

#include <algorithm>

CRuzaGridCache::CRuzaGridCache() : m_nCachePageSize(kPageSize), m_nCachePageCount(kMaxPages) {}

CRuzaGridCache::~CRuzaGridCache() { RemoveAll(); }

// NULL means either that no page covers the index or that its slot is still empty.
CRuzaGridRow* CRuzaGridCache::Lookup(int nRow) {
    for (POSITION pos = m_lstCache.GetHeadPosition(); pos != NULL;) {
        CRuzaGridCachePageInfo& page = m_lstCache.GetNext(pos);
        if (nRow >= page.nFirst && nRow - page.nFirst < page.nSize) {
            page.bUsed = TRUE;
            return page.pArrCachePage->GetAt(nRow - page.nFirst);
        }
    }
    return NULL;
}

// On TRUE the cache owns the row; on FALSE, for a negative index, it stays with the caller.
BOOL CRuzaGridCache::Add(int nRow, CRuzaGridRow* pRow) {
    if (nRow < 0) return FALSE;
    for (POSITION pos = m_lstCache.GetHeadPosition(); pos != NULL;) {
        CRuzaGridCachePageInfo& page = m_lstCache.GetNext(pos);
        if (nRow >= page.nFirst && nRow - page.nFirst < page.nSize) {
            page.bUsed = TRUE;
            CRuzaGridRow*& pEntry = page.pArrCachePage->ElementAt(nRow - page.nFirst);
            // Adding the row already held here must not delete it.
            if (pEntry != pRow) delete pEntry;
            pEntry = pRow;
            return TRUE;
        }
    }
    // A new page from the index on, as long as the next page allows, and
    // reaching back over free indexes when it is short.
    const int nSize = m_nCachePageSize;
    long long d = nSize;
    long long e = std::max(nRow - nSize, 0);
    for (POSITION pos = m_lstCache.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridCachePageInfo& page = m_lstCache.GetNext(pos);
        if (page.nFirst > nRow) d = std::min<long long>(d, page.nFirst - nRow);
        const long long nEnd = (long long)page.nFirst + page.nSize;
        if (nEnd <= nRow) e = std::max<long long>(e, nEnd);
    }
    // With a page size of 100 and pages 0-99 and 150-249, row 120 gives d = 30 and e = 100. It
    // reaches back 20, so the new page covers 100-149 and overlaps neither neighbour.
    long long nFirst = nRow;
    long long nCount = d;
    if (d < nSize && e < nRow) {
        const long long nBack = std::min<long long>(nRow - e, nSize - d);
        nFirst -= nBack;
        nCount += nBack;
    }
    auto* pArr = new CArray<CRuzaGridRow*, CRuzaGridRow*>;
    pArr->SetSize((INT_PTR)nCount);
    for (INT_PTR i = 0; i < pArr->GetSize(); ++i) pArr->SetAt(i, NULL);
    pArr->SetAt((INT_PTR)(nRow - nFirst), pRow);
    AddPage(pArr, (int)nFirst);
    Trim();
    return TRUE;
}

void CRuzaGridCache::AddPage(CArray<CRuzaGridRow*, CRuzaGridRow*>* pArr, int nFirst) {
    CRuzaGridCachePageInfo page;
    page.nFirst = nFirst;
    page.nSize = (int)pArr->GetSize();
    page.pArrCachePage = pArr;
    page.bUsed = TRUE;
    m_lstCache.AddTail(page);
}

void CRuzaGridCache::FreePage(CRuzaGridCachePageInfo& page) {
    if (page.pArrCachePage != NULL) {
        for (INT_PTR i = page.pArrCachePage->GetSize() - 1; i >= 0; --i) delete page.pArrCachePage->GetAt(i);
        page.pArrCachePage->RemoveAll();
        delete page.pArrCachePage;
        page.pArrCachePage = NULL;
    }
}

void CRuzaGridCache::Trim() {
    // If all pages are used, the first round clears every flag and the second frees the oldest, so
    // the loop ends.
    while (m_lstCache.GetCount() > m_nCachePageCount) {
        CRuzaGridCachePageInfo page = m_lstCache.RemoveHead();
        if (page.bUsed) {
            // A second chance: it goes to the end of the list again.
            page.bUsed = FALSE;
            m_lstCache.AddTail(page);
        } else {
            FreePage(page);
        }
    }
}

void CRuzaGridCache::RemoveAll() {
    while (!m_lstCache.IsEmpty()) {
        CRuzaGridCachePageInfo page = m_lstCache.RemoveHead();
        FreePage(page);
    }
}
