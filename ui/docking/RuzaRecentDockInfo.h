// Where a control bar was last docked and floating, so that it can go back
// there: its floating rectangle, the frame edge, row and dock bar it was
// docked in, and the rectangles of its docked and floating containers.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

class CRuzaControlBar;
class CRuzaDockBar;
class CRuzaDockBarRow;

// One container record (docked or floating) of a bar's recent positions.
class CRuzaRecentContainerInfo {
public:
    CRuzaRecentContainerInfo() = default;

    CRect m_rectDockedRect{0, 0, 30, 30};
};

class CRuzaRecentDockInfo {
public:
    explicit CRuzaRecentDockInfo(CRuzaControlBar* owner = NULL);
    virtual ~CRuzaRecentDockInfo() = default;

    // Takes every position of the other record; the owner stays.
    CRuzaRecentDockInfo& operator=(const CRuzaRecentDockInfo& other);
    CRuzaRecentDockInfo(const CRuzaRecentDockInfo&) = delete;

    CRuzaControlBar* GetOwner() const { return m_pOwner; }

    CRect m_rectRecentFloatingRect{10, 10, 110, 110};
    DWORD m_dwRecentAlignmentToFrame = 0x1000;  // CBRS_ALIGN_LEFT
    int m_nRecentRowIndex = 0;
    CRuzaDockBar* m_pRecentDockBar = NULL;
    CRuzaDockBarRow* m_pRecentDockBarRow = NULL;
    int m_nRecentTabNumber = -1;
    CRuzaRecentContainerInfo m_recentDockedInfo;
    CRuzaRecentContainerInfo m_recentFloatingInfo;

private:
    CRuzaControlBar* m_pOwner;
};
