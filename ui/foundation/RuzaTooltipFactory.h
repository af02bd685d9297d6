// How the layer's controls make, label and delete their tooltips, by one of
// fourteen tooltip types (a single bit each). An application may install a
// tooltip manager that gives each type its own tooltip class and look and
// asks every owner window to rebuild its tooltip; without one every type
// gets a plain tooltip control.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaToolTipParams.h"

#include <vector>

// Tooltip types, by owner.
enum : UINT {
    RUZA_TOOLTIP_TYPE_EDIT = 0x0001,
    RUZA_TOOLTIP_TYPE_TOOLBAR = 0x0002,
    RUZA_TOOLTIP_TYPE_TAB = 0x0004,
    RUZA_TOOLTIP_TYPE_MINIFRAME = 0x0008,
    RUZA_TOOLTIP_TYPE_DOCKBAR = 0x0010,
    RUZA_TOOLTIP_TYPE_UNUSED5 = 0x0020,
    RUZA_TOOLTIP_TYPE_BUTTON = 0x0040,
    RUZA_TOOLTIP_TYPE_TOOLBOX = 0x0080,
    RUZA_TOOLTIP_TYPE_PLANNER = 0x0100,
    RUZA_TOOLTIP_TYPE_RIBBON = 0x0200,
    RUZA_TOOLTIP_TYPE_CAPTIONBAR = 0x0400,
    RUZA_TOOLTIP_TYPE_UNUSED11 = 0x0800,
    RUZA_TOOLTIP_TYPE_UNUSED12 = 0x1000,
    RUZA_TOOLTIP_TYPE_GRID = 0x2000,
};
constexpr int RUZA_TOOLTIP_TYPES = 14;

// Asks an owner window to delete and re-create its tooltip (wParam 0xFFFF).
extern const UINT RUZA_UPDATETOOLTIPS;

class CRuzaTooltipFactory {
public:
    CRuzaTooltipFactory();
    CRuzaTooltipFactory(const CRuzaTooltipFactory&) = delete;
    CRuzaTooltipFactory& operator=(const CRuzaTooltipFactory&) = delete;

    // Replaces tip by a new tooltip of the type for owner; FALSE (tip NULL)
    // when the type is not one of the fourteen bits or the tooltip cannot
    // be made. Without a manager the tooltip is of ownClass (a tooltip
    // class), or a plain one when that is NULL.
    static BOOL CreateToolTip(CToolTipCtrl*& tip, CWnd* owner, UINT type, CRuntimeClass* ownClass = nullptr);
    static void DeleteToolTip(CToolTipCtrl*& tip);
    // Puts a calloc'ed copy of the text (the caller frees it) into the tool
    // information, with the description for tooltips that show one.
    static void SetTooltipText(TOOLINFO* info, CToolTipCtrl* tip, UINT type, const CString& text,
                               LPCTSTR description = nullptr);
    // Asks every owner window that still exists to rebuild its tooltip.
    static void UpdateTooltips();
    // The tooltip object of a type index (of the installed manager).
    static BOOL CreateTooltipObject(CToolTipCtrl*& tip, UINT typeIndex);
    // The index of a type (its bit number), -1 for anything else.
    static int GetTypeIndex(UINT type);

    // The class (NULL: a plain tooltip) and look of a type's tooltips.
    void SetTooltipParams(UINT type, CRuntimeClass* tooltipClass, const CRuzaToolTipParams* params = nullptr);
    const CRuzaToolTipParams& GetParams(int typeIndex) const { return m_Params[typeIndex]; }
    const std::vector<HWND>& GetOwners() const { return m_owners; }

private:
    CRuzaToolTipParams m_Params[RUZA_TOOLTIP_TYPES];
    CRuntimeClass* m_pClasses[RUZA_TOOLTIP_TYPES];
    std::vector<HWND> m_owners;
};

// The installed tooltip manager; nothing installs one in this program.
extern CRuzaTooltipFactory* g_pTooltipManager;
