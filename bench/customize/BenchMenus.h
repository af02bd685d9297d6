// A frame menu of a number of commands in 25 categories, the walk of a
// menu with GetMenuString that the catalogue cannot do without, and the
// frame the customize benchmarks open their windows on.
#pragma once
#include "afx/afx.h"
#include "controls/controls.h"
#include "ole/ole.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/menu.h"

#include "../BenchPump.h"

#include <cstddef>

namespace benchmenus {

constexpr int kCategories = 25;
constexpr UINT kFirstCommand = 0x9000;

inline HMENU MakeMenu(int commands) {
    HMENU bar = ::CreateMenu();
    const int perCategory = commands / kCategories;
    for (int c = 0; c < kCategories; ++c) {
        HMENU popup = ::CreatePopupMenu();
        for (int i = 0; i < perCategory; ++i) {
            CString text;
            text.Format(_T("Command &%d of %d\tCtrl+%d"), i, c, i % 10);
            ::AppendMenu(popup, MF_STRING, kFirstCommand + c * perCategory + i, text);
        }
        CString name;
        name.Format(_T("Category %02d"), c);
        ::AppendMenu(bar, MF_POPUP, (UINT_PTR)popup, name);
    }
    return bar;
}

// Every item's text and command, sub-menus walked; visit(text, id) for
// each command.
template <class Visit>
void Walk(HMENU menu, Visit&& visit, int depth = 0) {
    if (menu == NULL || depth > 8) return;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        TCHAR text[256];
        ::GetMenuString(menu, i, text, 256, MF_BYPOSITION);
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == (UINT)-1)
            Walk(::GetSubMenu(menu, i), visit, depth + 1);
        else if (id != 0)
            visit(text, id);
    }
}

// A shown frame (it deletes itself with its window), the controls' classes
// registered and OLE started.
inline CRuzaFrameWnd* OpenFrame() {
    TavRegisterControlClasses();
    OleInitialize(nullptr);
    auto* frame = new CRuzaFrameWnd;
    frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 800));
    benchpump::Pump();
    return frame;
}

}  // namespace benchmenus
