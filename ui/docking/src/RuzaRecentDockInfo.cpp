/*
 * Keeps a record of where a control bar was last floating and docked, and copies that record from
 * one bar to another.
 */
#include "ui/docking/RuzaRecentDockInfo.h"

CRuzaRecentDockInfo::CRuzaRecentDockInfo(CRuzaControlBar* owner) : m_pOwner(owner) {
}

CRuzaRecentDockInfo& CRuzaRecentDockInfo::operator=(const CRuzaRecentDockInfo& other) {
    if (this == &other)
        return *this;
    // The owner stays out of the copy, so the target keeps m_pOwner from its constructor.
    m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
    m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
    m_nRecentRowIndex = other.m_nRecentRowIndex;
    m_pRecentDockBar = other.m_pRecentDockBar;
    m_pRecentDockBarRow = other.m_pRecentDockBarRow;
    m_nRecentTabNumber = other.m_nRecentTabNumber;
    m_recentDockedInfo = other.m_recentDockedInfo;
    m_recentFloatingInfo = other.m_recentFloatingInfo;
    return *this;
}
