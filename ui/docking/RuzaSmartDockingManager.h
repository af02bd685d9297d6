// Smart docking of one dock manager: the markers shown while a bar is
// dragged and the marker under the cursor.
#pragma once

#include "core/object.h"

class CRuzaSmartDockingManager : public CObject {
    DECLARE_DYNAMIC(CRuzaSmartDockingManager)
public:
    CRuzaSmartDockingManager() = default;
    ~CRuzaSmartDockingManager() override = default;

    // Marker indexes: 0-3 the side markers (left, right, top, bottom), 4-7
    // the central group's sides in the same order, 8 its centre.
    BOOL m_bStarted = FALSE;  // a drag is being tracked
    BOOL m_bShown = FALSE;    // the markers are visible
    int m_nHiliteSideNo = -1; // the highlighted marker, -1 when none
};
