// The panel's inner state for its tests: options no operation sets and
// flags its layout keeps to itself, in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonPanel.h"

// Reads and writes the panel's inner members directly through static methods, which keep no state
// of their own. A setter stores its value and does nothing else, so no layout or repaint follows
// from the call itself. A test that needs the new option to show has to lay the panel out again
// afterwards.
class CRuzaRibbonPanelTestPeer {
public:
    static void SetID(CRuzaRibbonPanel& p, int id) { p.m_nID = id; }
    static void SetCustom(CRuzaRibbonPanel& p, BOOL custom) { p.m_bIsCustom = custom; }
    static void SetName(CRuzaRibbonPanel& p, const CString& name) { p.m_strName = name; }
    static void SetHighlighted(CRuzaRibbonPanel& p, BOOL highlighted) { p.m_bIsHighlighted = highlighted; }
    static void SetNonCollapsible(CRuzaRibbonPanel& p, BOOL on) { p.m_bNonCollapsible = on; }
    static void SetAlignByColumn(CRuzaRibbonPanel& p, BOOL on) { p.m_bAlignByColumn = on; }
    static void SetCenterColumnVert(CRuzaRibbonPanel& p, BOOL on) { p.m_bCenterColumnVert = on; }
    static void SetJustifyColumns(CRuzaRibbonPanel& p, BOOL on) { p.m_bJustifyColumns = on; }
    static void SetFullSizeElements(CRuzaRibbonPanel& p, BOOL on) { p.m_bFullSizeElements = on; }
    // Answers a reference to the panel's own string, so it follows a later SetName and must not
    // outlive the panel.
    static const CString& GetName(const CRuzaRibbonPanel& p) { return p.m_strName; }
    static void SetSearchNavigation(CRuzaRibbonPanel& p, BOOL on) { p.m_bSearchNavigation = on; }
    static BOOL IsForceCollapse(const CRuzaRibbonPanel& p) { return p.m_bForceCollapse; }
    static BOOL IsNonCollapsibleOption(const CRuzaRibbonPanel& p) { return p.m_bNonCollapsible; }
};
