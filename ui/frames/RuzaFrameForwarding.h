// What the frame kinds' handlers pass alike to their frame implementation:
// the main frames' class template (RuzaMainFrameBase.h) and the in-place
// frames' (RuzaOleIPFrameWnd.h) call these.
#pragma once

#include "ui/frames/RuzaFrameImpl.h"

#include <cwctype>

// User toolbars made and deleted through the frame, and Alt mnemonics: every
// frame kind passes them to its frame implementation.
inline LRESULT RuzaFrameCreateUserToolbar(CRuzaFrameImpl& impl, LPARAM lParam) {
    return (LRESULT)impl.CreateUserToolbar((LPCTSTR)lParam);
}
inline LRESULT RuzaFrameDeleteUserToolbar(CRuzaFrameImpl& impl, LPARAM lParam) {
    return impl.DeleteUserToolbar(reinterpret_cast<CRuzaToolBar*>(lParam));
}
// The bars take letters by their virtual keys: upper case. TRUE: one took it.
inline BOOL RuzaFrameMenuChar(CRuzaFrameImpl& impl, UINT nChar) {
    return impl.OnMenuChar((UINT)std::towupper((wint_t)nChar));
}

// The in-place frames' message map.
#define RUZA_OLE_FRAME_MESSAGE_MAP(Class, Base)                                                                \
    BEGIN_MESSAGE_MAP(Class, Base)                                                                             \
        ON_WM_MENUCHAR()                                                                                       \
        ON_WM_ACTIVATE()                                                                                       \
        ON_WM_CLOSE()                                                                                          \
        ON_WM_DESTROY()                                                                                        \
        ON_MESSAGE(WM_IDLEUPDATECMDUI, &Class::OnIdleUpdateCmdUI)                                              \
        ON_REGISTERED_MESSAGE(VERUDAVODU_CREATE, &Class::OnCreateUserToolbar)                                  \
        ON_REGISTERED_MESSAGE(VERUDAVODU_DELETE, &Class::OnDeleteUserToolbar)                                  \
        ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &Class::OnToolbarContextMenu)                              \
        ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &Class::OnUpdateControlBarMenu)                                  \
        ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &Class::OnUpdateControlBarMenu)                               \
        ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &Class::OnUpdateControlBarMenu)                                    \
        ON_COMMAND_EX(ID_VIEW_TOOLBAR, &Class::OnBarCheck)                                                     \
        ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &Class::OnBarCheck)                                                  \
        ON_COMMAND_EX(ID_VIEW_REBAR, &Class::OnBarCheck)                                                       \
    END_MESSAGE_MAP()
