#include "app/RichEditCtrlBold.h"

void CRichEditCtrlBold::ToggleBold() {
    // The wrappers set the record's size to this platform's CHARFORMAT.
    CHARFORMAT cf{};
    cf.dwMask = CFM_BOLD;
    GetSelectionCharFormat(cf);
    if ((cf.dwMask & CFM_BOLD) != 0)
        cf.dwEffects ^= CFE_BOLD;
    else
        cf.dwEffects |= CFE_BOLD;
    cf.dwMask = CFM_BOLD;
    SetSelectionCharFormat(cf);
}
