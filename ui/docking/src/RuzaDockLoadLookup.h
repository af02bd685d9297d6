// Reading a layout record: a pane's id is asked for by the frame's record
// and again by its group's. Nothing the read does moves a live pane, so the
// first answer for an id holds until the read ends.
#pragma once

#include "core/types.h"

class CRuzaBaseControlBar;
class CRuzaDockManager;

class CRuzaDockLoadLookup {
public:
    // Opens the read's answers for the manager unless some are open on this
    // thread already.
    explicit CRuzaDockLoadLookup(const CRuzaDockManager* manager);
    ~CRuzaDockLoadLookup();
    CRuzaDockLoadLookup(const CRuzaDockLoadLookup&) = delete;
    CRuzaDockLoadLookup& operator=(const CRuzaDockLoadLookup&) = delete;

    // The manager's FindBarByID(id, TRUE), asked once per read.
    static CRuzaBaseControlBar* FindBar(const CRuzaDockManager* manager, UINT id);

private:
    BOOL m_bOwner;
};
