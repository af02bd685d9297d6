// A merged range of grid cells, shared by every item of the range through
// a reference count.
#pragma once

#include "core/geometry.h"
#include "ui/grid/RuzaGridItemID.h"
#include "ui/grid/RuzaGridRange.h"

class CRuzaGridMergedCells {
public:
    // A new object holds no reference; it deletes itself when the last
    // reference goes unless auto-delete is switched off.
    CRuzaGridMergedCells();
    explicit CRuzaGridMergedCells(const CRuzaGridRange& range);
    virtual ~CRuzaGridMergedCells();

    CRuzaGridMergedCells(const CRuzaGridMergedCells&) = delete;
    CRuzaGridMergedCells& operator=(const CRuzaGridMergedCells&) = delete;

    // The top-left cell, whose value the range shows.
    CRuzaGridItemID GetMainItemID() const { return CRuzaGridItemID(m_range.m_nTop, m_range.m_nLeft); }
    CRuzaGridItemID GetVisibleItemID() const { return m_idVisible; }
    CRect& GetRect() { return m_rect; }
    CRuzaGridRange& GetRange() { return m_range; }
    void ResetRect() { m_rect.SetRectEmpty(); }
    // Records the first item of the range drawn in this paint pass; an
    // empty rectangle or an invalid id changes nothing.
    void SetVisibleItem(const CRect& rect, const CRuzaGridItemID& id);
    void ResetVisibleItem() { m_bVisibleItemSet = FALSE; }
    BOOL IsVisibleItemSet() const { return m_bVisibleItemSet; }
    // The range is queued to be drawn in this paint pass.
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }

    void AddRef() { ++m_nRefCount; }
    void Release();
    int GetRefCount() const { return m_nRefCount; }
    void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }

private:
    CRect m_rect;
    CRuzaGridRange m_range;
    CRuzaGridItemID m_idVisible;
    BOOL m_bVisibleItemSet;
    BOOL m_bVisible;
    int m_nRefCount;
    BOOL m_bAutoDelete;
};
