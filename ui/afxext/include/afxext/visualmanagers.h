// The looks of the extension classes: the component layer's visual managers
// under the class library's names. A look the layer does not have yet draws
// as the nearest one it has (see docs/platform.md).
#pragma once

#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

class CMFCVisualManager : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager() = default;
};

class CMFCVisualManagerOfficeXP : public CRuzaVisualManagerXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
public:
    CMFCVisualManagerOfficeXP() = default;
};

// The themed look of the system: the layer has no such look, so it draws as
// the base look. The tab option is kept for when it comes.
class CMFCVisualManagerWindows : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    CMFCVisualManagerWindows() = default;
    static BOOL m_b3DTabsXPTheme;
};

class CMFCVisualManagerOffice2003 : public CRuzaVisualManager2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
public:
    CMFCVisualManagerOffice2003() = default;
};

// The development environment's look: the layer has no such look, so it
// draws as the 2003 look.
class CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
public:
    CMFCVisualManagerVS2005() = default;
};

// The Office 2007 look; its style is the class-wide index set before the
// look is installed (0 blue, 1 black, 2 aqua, 3 silver).
class CMFCVisualManagerOffice2007 : public CRuzaVisualManager2007 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style {
        Office2007_LunaBlue = VS2007_LunaBlue,
        Office2007_ObsidianBlack = VS2007_ObsidianBlack,
        Office2007_Aqua = VS2007_Aqua,
        Office2007_Silver = VS2007_Silver
    };
    CMFCVisualManagerOffice2007() = default;
};
