// The docking classes' inner state for their tests: what the classes'
// operations keep to themselves, read and set here in one place instead of
// through accessors of the classes' own interfaces.
#pragma once

#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/toolbars/RuzaRecentDockInfo.h"
#include "ui/docking/RuzaSmartDockingManager.h"

class CRuzaDockingTestPeer {
public:
    static void SetChosenCommand(CRuzaCaptionMenuButton& button, UINT command) { button.m_nMenuResult = command; }
    static int GetRecentTabNumber(const CRuzaRecentDockInfo& info) { return info.m_nRecentTabNumber; }
    // A drag's marker state without a drag.
    static void SetStarted(CRuzaSmartDockingManager& smart, BOOL started) { smart.m_bStarted = started; }
    static void SetMarkersShown(CRuzaSmartDockingManager& smart, BOOL shown) { smart.m_bShown = shown; }
    static void SetHighlightedMarker(CRuzaSmartDockingManager& smart, int marker) { smart.m_nHiliteSideNo = marker; }
    // The tab ids a node keeps for a bar, as reading its record fills them.
    static CList<UINT, UINT>* TabIdList(CRuzaBarContainer& node, const CWnd* bar) {
        return const_cast<CList<UINT, UINT>*>(node.GetTabIdList(bar));
    }
    // The slider a node had before its group was copied away.
    static void SetSavedSlider(CRuzaBarContainer& node, DWORD style, const CRect& rect) {
        node.m_dwSavedSliderStyle = style;
        node.m_rectSavedSliderRect = rect;
    }
};
