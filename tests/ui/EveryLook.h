// The looks a drawing probe runs in, one table for every component's tests:
// the base look, XP, 2003 and the two Office looks (in their default styles;
// without their style resources in the test program they draw as 2003),
// and the seven styles of the Office looks for a program that has them.
#pragma once

#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

namespace everylook {

struct Look {
    const char* name;
    CRuntimeClass* look;  // NULL: the base look
};

inline const Look kLooks[] = {{"base", NULL},
                              {"XP", RUNTIME_CLASS(CRuzaVisualManagerXP)},
                              {"2003", RUNTIME_CLASS(CRuzaVisualManager2003)},
                              {"2007", RUNTIME_CLASS(CRuzaVisualManager2007)},
                              {"2010", RUNTIME_CLASS(CRuzaVisualManager2010)}};

// The seven styles of the Office looks, and making one of them the look.
struct OfficeStyle {
    const char* name;
    bool office2010;
    int style;
};
inline const OfficeStyle kOfficeStyles[] = {
    {"2007 blue", false, CRuzaVisualManager2007::VS2007_LunaBlue},
    {"2007 black", false, CRuzaVisualManager2007::VS2007_ObsidianBlack},
    {"2007 silver", false, CRuzaVisualManager2007::VS2007_Silver},
    {"2007 aqua", false, CRuzaVisualManager2007::VS2007_Aqua},
    {"2010 blue", true, CRuzaVisualManager2010::VS2010_Blue},
    {"2010 silver", true, CRuzaVisualManager2010::VS2010_Silver},
    {"2010 black", true, CRuzaVisualManager2010::VS2010_Black},
};
// Answers the look made, or NULL when it is not an Office look. The style
// is read when the look is made: the look is left first, so that a change
// of style alone makes it anew.
inline CRuzaVisualManager2007* UseOfficeStyle(const OfficeStyle& look) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    if (look.office2010)
        CRuzaVisualManager2010::SetStyle(look.style);
    else
        CRuzaVisualManager2007::SetStyle(look.style);
    CRuzaVisualManager::SetDefaultManager(look.office2010 ? RUNTIME_CLASS(CRuzaVisualManager2010)
                                                          : RUNTIME_CLASS(CRuzaVisualManager2007));
    return DYNAMIC_DOWNCAST(CRuzaVisualManager2007, CRuzaVisualManager::GetInstance());
}

}  // namespace everylook
