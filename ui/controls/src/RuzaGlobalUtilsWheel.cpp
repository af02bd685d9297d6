// The layer's mouse-wheel forwarding.
#include "ui/foundation/RuzaGlobalUtils.h"

#include "ui/controls/RuzaCalendar.h"

// Sends the wheel message to the window under the cursor, unless the focus is in a combo box with
// its list open or in a popup calendar, which then get it. Returns FALSE without sending when the
// window under the cursor has no permanent MFC object, even for those two.
BOOL CRuzaGlobalUtils::ForwardMouseWheel(WPARAM wParam, LPARAM lParam) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CWnd* underCursor = CWnd::FromHandlePermanent(::WindowFromPoint(cursor));
    if (underCursor == nullptr)
        return FALSE;
    CWnd* target = underCursor;
    const HWND focus = ::GetFocus();
    TCHAR className[64] = {};
    // Without a focus window the name stays empty and matches neither combo box class.
    if (focus != nullptr)
        ::GetClassName(focus, className, 64);
    const BOOL comboFocused =
        _tcsicmp(className, _T("COMBOBOX")) == 0 || _tcsicmp(className, _T("ComboBoxEx32")) == 0;
    if (comboFocused) {
        if (::SendMessage(focus, CB_GETDROPPEDSTATE, 0, 0) != 0)
            target = CWnd::FromHandle(focus);
    } else if (CRuzaCalendar* calendar = DYNAMIC_DOWNCAST(CRuzaCalendar, CWnd::FromHandlePermanent(focus))) {
        if (calendar->m_bIsPopup)
            target = calendar;
    }
    target->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
    return TRUE;
}
