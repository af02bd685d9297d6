// The looks a drawing probe runs in, one table for every component's tests:
// the base look, XP, 2003 and the two Office looks (in their default styles;
// without their style resources in the test program they draw as 2003).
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

}  // namespace everylook
