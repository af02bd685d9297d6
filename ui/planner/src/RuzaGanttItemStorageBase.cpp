/*
 * Implements the storage-independent part of a Gantt item collection: archiving, lookup by ID,
 * removal and change notices. Saving writes the items first and then the links as pairs of item
 * indexes, so loading must rebuild the items before it can resolve a link. Changes go as one
 * synchronous message to the owner window, and are dropped while there is no such window. Removal
 * brackets the work with a removing and a removed notice and frees the items last.
 */
#include "ui/planner/RuzaGanttItemStorageBase.h"

#include "afx/wnd.h"
#include "ui/planner/RuzaGanttConnection.h"
#include "ui/planner/RuzaGanttItem.h"
#include "ui/planner/RuzaPlannerArchive.h"

#include <vector>

// RegisterWindowMessage returns the same number for the same string throughout the session, so
// sender and receiver must agree on the exact text. The values are known only at run time and
// can't be case labels.
const UINT RUZA_GANTT_ITEM_CLICK = ::RegisterWindowMessage(_T("RUZA_GANTT_ITEM_CLICK"));
const UINT RUZA_GANTT_HEADER_CLICK = ::RegisterWindowMessage(_T("RUZA_GANTT_HEADER_CLICK"));
const UINT RUZA_GANTT_CHART_CLICK = ::RegisterWindowMessage(_T("RUZA_GANTT_CHART_CLICK"));
const UINT RUZA_GANTT_ITEM_DBLCLICK = ::RegisterWindowMessage(_T("RUZA_GANTT_ITEM_DBLCLICK"));
const UINT RUZA_GANTT_HEADER_DBLCLICK = ::RegisterWindowMessage(_T("RUZA_GANTT_HEADER_DBLCLICK"));
const UINT RUZA_GANTT_CHART_DBLCLICK = ::RegisterWindowMessage(_T("RUZA_GANTT_CHART_DBLCLICK"));
const UINT RUZA_GANTT_ITEM_MOVING = ::RegisterWindowMessage(_T("RUZA_GANTT_ITEM_MOVING"));
const UINT RUZA_GANTT_SCALE_CHANGING = ::RegisterWindowMessage(_T("RUZA_GANTT_SCALE_CHANGING"));
const UINT RUZA_GANTT_SCALE_CHANGED = ::RegisterWindowMessage(_T("RUZA_GANTT_SCALE_CHANGED"));
const UINT RUZA_NM_GANTT_STORAGECHANGED = ::RegisterWindowMessage(_T("RUZA_NM_GANTT_STORAGECHANGED"));
const UINT RUZA_NM_GANTT_LINKADDED = ::RegisterWindowMessage(_T("RUZA_NM_GANTT_LINKADDED"));
const UINT RUZA_NM_GANTT_LINKREMOVED = ::RegisterWindowMessage(_T("RUZA_NM_GANTT_LINKREMOVED"));
const UINT RUZA_GANTT_CTRL_READITEMFROMGRID = ::RegisterWindowMessage(_T("RUZA_GANTT_CTRL_READITEMFROMGRID"));
const UINT RUZA_GANTT_CTRL_WRITEITEMTOGRID = ::RegisterWindowMessage(_T("RUZA_GANTT_CTRL_WRITEITEMTOGRID"));
const UINT RUZA_GANTT_CONTROL_CREATE_CHART = ::RegisterWindowMessage(_T("RUZA_GANTT_CONTROL_CREATE_CHART"));
const UINT RUZA_GANTT_CONTROL_CREATE_GRID = ::RegisterWindowMessage(_T("RUZA_GANTT_CONTROL_CREATE_GRID"));

IMPLEMENT_SERIAL(CRuzaGanttItemStorageBase, CObject, VERSIONABLE_SCHEMA | 1)

void CRuzaGanttItemStorageBase::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        const int nCount = GetCount();
        ar << (LONG)nCount;
        POSITION pos = GetFirstItemPosition();
        // The count written above and the objects written here must agree, because the reader
        // takes exactly that many.
        for (int i = 0; i < nCount && pos != NULL; ++i) ar.WriteObject(GetNextItem(pos));
        XConnectionArray connections;
        GetConnections(connections);
        ar << (LONG)connections.GetSize();
        for (INT_PTR i = 0; i < connections.GetSize(); ++i) {
            const CRuzaGanttConnection* pLink = connections[i];
            // A link is saved as four LONGs: source index, target index, type and a zero that the
            // reader skips. Indexes stand in for pointers, which mean nothing in another session.
            ar << (LONG)IndexOf(pLink->GetSourceItem()) << (LONG)IndexOf(pLink->GetTargetItem())
               << (LONG)pLink->GetType() << (LONG)0;
        }
        return;
    }
    // Loading replaces the present contents; the old items are announced and freed before the
    // first new one is read.
    RemoveAllItems();
    LoadItems(ar);
    NotifyAllChanged(-1);
}

void CRuzaGanttItemStorageBase::LoadItems(CArchive& ar) {
    LONG nItems = 0;
    RuzaPlannerGuardRead(ar, [&] { ar >> nItems; });
    if (nItems < 0) RuzaPlannerThrowDamaged(ar);
    // The count sizes nothing: a count beyond the data ends in the reader's
    // exception with every item read so far held by the storage.
    for (LONG i = 0; i < nItems; ++i) {
        CObject* pOb = RuzaPlannerReadObject(ar, RUNTIME_CLASS(CRuzaGanttItem));
        if (pOb == NULL) continue;
        CRuzaGanttItem* pItem = static_cast<CRuzaGanttItem*>(pOb);
        // The storage pointer is not part of the saved item, so it is set here; without it the
        // item's Update would reach nobody.
        pItem->SetStorage(this);
        AddItem(pItem);
    }
    // Taken after the items are in, as the upper limit for the link indexes that follow.
    const int nCount = GetCount();
    LONG nLinks = 0;
    RuzaPlannerGuardRead(ar, [&] { ar >> nLinks; });
    if (nLinks < 0) RuzaPlannerThrowDamaged(ar);
    for (LONG i = 0; i < nLinks; ++i) {
        LONG s = 0, t = 0, type = 0, reserved = 0;
        RuzaPlannerGuardRead(ar, [&] { ar >> s >> t >> type >> reserved; });
        // With 3 items, a link 0 to 2 is added, while 0 to 3, -1 to 1 and 1 to 1 are skipped. All
        // four values are already consumed, so the next link is still read from its proper place.
        if (s >= 0 && s < nCount && t >= 0 && t < nCount && s != t) AddConnection(GetItem(s), GetItem(t), type);
    }
}

// Linear search that returns the first match in storage order, or NULL when no item has the ID.
CRuzaGanttItem* CRuzaGanttItemStorageBase::FindItemByID(int nID) const {
    POSITION pos = GetFirstItemPosition();
    while (pos != NULL) {
        CRuzaGanttItem* pItem = GetNextItem(pos);
        if (pItem != NULL && pItem->GetID() == nID) return pItem;
    }
    return NULL;
}

void CRuzaGanttItemStorageBase::NotifyItemChanged(CRuzaGanttItem* pItem, int nHint) {
    NotifyItem(RUZA_GANTT_STORAGE_UPDATE_INFO::ActionChanged, pItem, IndexOf(pItem), nHint);
}

void CRuzaGanttItemStorageBase::NotifyAllChanged(int nHint) {
    const int nCount = GetCount();
    // The range is inclusive, hence nCount - 1; an empty storage has no valid range and sends
    // nothing.
    if (nCount > 0) NotifyRange(RUZA_GANTT_STORAGE_UPDATE_INFO::ActionChanged, 0, nCount - 1, nHint);
}

void CRuzaGanttItemStorageBase::Send(const RUZA_GANTT_STORAGE_UPDATE_INFO& info) {
    // The record lives on this stack: it is delivered before Send returns,
    // whichever thread owns the window.
    ::SendMessageW(m_pOwnerWnd->GetSafeHwnd(), RUZA_NM_GANTT_STORAGECHANGED, 0, (LPARAM)&info);
}

void CRuzaGanttItemStorageBase::NotifyItem(int nAction, CRuzaGanttItem* pItem, int nIndex, int nHint) {
    if (m_pOwnerWnd == NULL || m_pOwnerWnd->GetSafeHwnd() == NULL) return;
    const RUZA_GANTT_STORAGE_UPDATE_INFO info{nAction, nIndex, nIndex, pItem, nHint, 0};
    Send(info);
}

void CRuzaGanttItemStorageBase::NotifyRange(int nAction, int nFirst, int nLast, int nHint) {
    if (m_pOwnerWnd == NULL || m_pOwnerWnd->GetSafeHwnd() == NULL) return;
    // A range notice carries no item pointer, so the receiver has to work from the two indexes.
    const RUZA_GANTT_STORAGE_UPDATE_INFO info{nAction, nFirst, nLast, NULL, nHint, 0};
    Send(info);
}

// Both indexes are inclusive and must be valid, with nFirst not above nLast. The storage's items
// are deleted here, so callers must drop their pointers to them.
void CRuzaGanttItemStorageBase::RemoveItems(int nFirst, int nLast) {
    int nRemoved = 0;
    if (nFirst == nLast) {
        CRuzaGanttItem* pItem = GetItem(nFirst);
        NotifyItem(RUZA_GANTT_STORAGE_UPDATE_INFO::ActionRemoving, pItem, nFirst, 0);
        // Links go while the item is still in the storage, so none is left pointing at an item
        // about to be freed.
        nRemoved = RemoveItemConnections(pItem);
        DetachItem(pItem);
        // The item is already detached but not yet deleted, so the receiver can still read it
        // through the notice.
        NotifyItem(RUZA_GANTT_STORAGE_UPDATE_INFO::ActionRemoved, pItem, nFirst, 0);
        delete pItem;
    } else {
        NotifyRange(RUZA_GANTT_STORAGE_UPDATE_INFO::ActionRemoving, nFirst, nLast, 0);
        std::vector<CRuzaGanttItem*> taken;
        // Runs from the end so that detaching one item does not shift those still to come: for 2
        // to 4 it takes 4, 3, 2.
        for (int i = nLast; i >= nFirst; --i) {
            CRuzaGanttItem* pItem = GetItem(i);
            taken.push_back(pItem);
            nRemoved += RemoveItemConnections(pItem);
            DetachItemAt(i);
        }
        NotifyRange(RUZA_GANTT_STORAGE_UPDATE_INFO::ActionRemoved, nFirst, nLast, 0);
        // Deletion waits until the removed notice has been handled, as in the single-item case.
        for (CRuzaGanttItem* pItem : taken) delete pItem;
    }
    // Lost links can alter items that remain, so these are announced as changed too.
    if (nRemoved > 0) NotifyAllChanged(0);
}

void CRuzaGanttItemStorageBase::RemoveAllItems() {
    const int nCount = GetCount();
    // A storage with one item passes 0 and 0 and so takes the single-item path, whose notices
    // carry the item.
    if (nCount > 0) RemoveItems(0, nCount - 1);
}
