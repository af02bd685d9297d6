// Registration of every control class of the library.
#include "controls_internal.h"
#include "core/cstring.h"

#include <cwchar>

namespace {

// Registers the window classes on first use and gives unhandled control messages a common end.
// Both InitCommonControls functions come through TavRegisterControlClasses, which runs RegisterAll
// on the first call. Messages passed to DefControlProc can be traced there before the system
// default takes over.
BOOL RegisterAll() {
    BOOL ok = TRUE;
    // The call stands left of && so that a failed class does not keep the later ones from
    // registering.
    ok = tavctl::RegisterButton() && ok;
    ok = tavctl::RegisterStatic() && ok;
    ok = tavctl::RegisterToolTip() && ok;
    ok = tavctl::RegisterTab() && ok;
    ok = tavctl::RegisterTreeView() && ok;
    ok = tavctl::RegisterScrollBar() && ok;
    ok = tavctl::RegisterUpDown() && ok;
    ok = tavctl::RegisterReBar() && ok;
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
    // The first result is kept, failure included; later calls do not try again.
    static const BOOL done = RegisterAll();
    return done;
}

void InitCommonControls() { TavRegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    return TavRegisterControlClasses();
}

namespace tavctl {

LRESULT DefControlProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg >= WM_USER && msg < WM_APP && TavTraceEnabled()) {
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 64);
        wchar_t line[128];
        swprintf(line, 128, L"%ls: message 0x%04X (WM_USER+%u) is not implemented\n", cls, msg, msg - WM_USER);
        TavTraceText(line);
    }
    return DefWindowProcW(h, msg, w, l);
}

}  // namespace tavctl
