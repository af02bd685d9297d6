// A link between two Gantt items: the source, the target and the link type.
#pragma once

#include "core/object.h"

class CRuzaGanttItem;

class CRuzaGanttConnection : public CObject {
    DECLARE_DYNAMIC(CRuzaGanttConnection)
public:
    CRuzaGanttConnection(CRuzaGanttItem* pSource = NULL, CRuzaGanttItem* pTarget = NULL, int nType = 0)
        : m_pSourceItem(pSource), m_pTargetItem(pTarget), m_nType(nType) {}
    ~CRuzaGanttConnection() override = default;

    CRuzaGanttItem* GetSourceItem() const { return m_pSourceItem; }
    CRuzaGanttItem* GetTargetItem() const { return m_pTargetItem; }
    int GetType() const { return m_nType; }

private:
    CRuzaGanttItem* m_pSourceItem;
    CRuzaGanttItem* m_pTargetItem;
    int m_nType;
};
