// Registration of every control class of the library.
#include "controls_internal.h"

namespace {

BOOL RegisterAll() {
    BOOL ok = TRUE;
    ok = tavctl::RegisterButton() && ok;
    ok = tavctl::RegisterStatic() && ok;
    ok = tavctl::RegisterToolTip() && ok;
    ok = tavctl::RegisterTab() && ok;
    ok = tavctl::RegisterTreeView() && ok;
    ok = tavctl::RegisterScrollBar() && ok;
    ok = tavctl::RegisterUpDown() && ok;
    ok = tavctl::RegisterTrackbar() && ok;
    ok = tavctl::RegisterProgress() && ok;
    ok = tavctl::RegisterListBox() && ok;
    ok = tavctl::RegisterComboBox() && ok;
    ok = tavctl::RegisterHeader() && ok;
    ok = tavctl::RegisterListView() && ok;
    ok = tavctl::RegisterEdit() && ok;
    ok = tavctl::RegisterRichEdit() && ok;
    return ok;
}

}  // namespace

BOOL TavRegisterControlClasses() {
    static const BOOL done = RegisterAll();
    return done;
}

void InitCommonControls() { TavRegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    return TavRegisterControlClasses();
}
