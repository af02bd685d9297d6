// The base of a Gantt item storage: a derived storage supplies the
// container (items and connections); the base loads and saves them,
// removes items with their links and tells the owner window of changes.
#pragma once

#include "core/collections.h"

class CRuzaGanttConnection;
class CRuzaGanttItem;
class CWnd;

// Gantt notifications and the Gantt control's messages, registered at
// start-up in this order.
extern const UINT RUZA_GANTT_ITEM_CLICK;
extern const UINT RUZA_GANTT_HEADER_CLICK;
extern const UINT RUZA_GANTT_CHART_CLICK;
extern const UINT RUZA_GANTT_ITEM_DBLCLICK;
extern const UINT RUZA_GANTT_HEADER_DBLCLICK;
extern const UINT RUZA_GANTT_CHART_DBLCLICK;
extern const UINT RUZA_GANTT_ITEM_MOVING;
extern const UINT RUZA_GANTT_SCALE_CHANGING;
extern const UINT RUZA_GANTT_SCALE_CHANGED;
extern const UINT RUZA_NM_GANTT_STORAGECHANGED;
extern const UINT RUZA_NM_GANTT_LINKADDED;
extern const UINT RUZA_NM_GANTT_LINKREMOVED;
extern const UINT RUZA_GANTT_CTRL_READITEMFROMGRID;
extern const UINT RUZA_GANTT_CTRL_WRITEITEMTOGRID;
extern const UINT RUZA_GANTT_CONTROL_CREATE_CHART;
extern const UINT RUZA_GANTT_CONTROL_CREATE_GRID;

// lParam of RUZA_NM_GANTT_STORAGECHANGED (wParam 0).
struct RUZA_GANTT_STORAGE_UPDATE_INFO {
    enum { ActionRemoving = 2, ActionRemoved = 3, ActionChanged = 4 };
    int nAction;
    int nFirstIndex;
    int nLastIndex;
    CRuzaGanttItem* pItem;
    int nHint;
    int nReserved;
};

class CRuzaGanttItemStorageBase : public CObject {
    DECLARE_SERIAL(CRuzaGanttItemStorageBase)
public:
    typedef CArray<CRuzaGanttConnection*, CRuzaGanttConnection*> XConnectionArray;
    typedef CArray<CRuzaGanttItem*, CRuzaGanttItem*> XItemArray;

    CRuzaGanttItemStorageBase() = default;
    ~CRuzaGanttItemStorageBase() override = default;

    // The items and their links; loading replaces every item.
    void Serialize(CArchive& ar) override;

    virtual POSITION GetFirstItemPosition() const { return NULL; }
    virtual void* SpareQueryA(void* /*p*/) const { return NULL; }
    virtual CRuzaGanttItem* GetNextItem(POSITION& /*pos*/) const { return NULL; }
    virtual void* SpareQueryB(void* /*p*/) const { return NULL; }
    virtual BOOL SpareTestA(void* /*p*/) const { return FALSE; }
    virtual int IndexOf(const CRuzaGanttItem* /*pItem*/) const { return -1; }
    virtual CRuzaGanttItem* GetItem(int /*nIndex*/) const { return NULL; }
    virtual int GetCount() const { return 0; }
    virtual void SpareListA(void* /*p*/, XItemArray& ar) const { ar.RemoveAll(); }
    virtual void SpareListB(void* /*p*/, XItemArray& ar) const { ar.RemoveAll(); }
    virtual void GetConnections(XConnectionArray& ar) const { ar.RemoveAll(); }
    // The number of links removed.
    virtual int RemoveItemConnections(CRuzaGanttItem* /*pItem*/) { return 0; }
    virtual CRuzaGanttConnection* AddConnection(CRuzaGanttItem* /*pSource*/, CRuzaGanttItem* /*pTarget*/,
                                                int /*nType*/) {
        return NULL;
    }
    virtual void* SpareQueryC(void* /*p1*/, void* /*p2*/) const { return NULL; }
    virtual void* SpareQueryD(void* /*p1*/, void* /*p2*/) const { return NULL; }
    virtual CRuzaGanttItem* FindItemByID(int nID) const;
    virtual void NotifyItemChanged(CRuzaGanttItem* pItem, int nHint);
    virtual void NotifyAllChanged(int nHint);
    virtual void AddItem(CRuzaGanttItem* /*pItem*/) {}
    virtual void SpareOperationA(void* /*p1*/, void* /*p2*/) {}
    virtual void SpareOperationB(void* /*p1*/, void* /*p2*/) {}
    // Takes the item out of the container without deleting it.
    virtual void DetachItem(CRuzaGanttItem* /*pItem*/) {}
    virtual void DetachItemAt(int /*nIndex*/) {}
    virtual void SpareOperationC() {}

    // Removes and deletes the items first .. last with their links.
    void RemoveItems(int nFirst, int nLast);
    void RemoveAllItems();
    void NotifyItem(int nAction, CRuzaGanttItem* pItem, int nIndex, int nHint);
    void NotifyRange(int nAction, int nFirst, int nLast, int nHint);

    CWnd* GetOwnerWindow() const { return m_pOwnerWnd; }
    void SetOwnerWindow(CWnd* pWnd) { m_pOwnerWnd = pWnd; }

private:
    void Send(const RUZA_GANTT_STORAGE_UPDATE_INFO& info);
    void LoadItems(CArchive& ar);

    CWnd* m_pOwnerWnd = NULL;
};
