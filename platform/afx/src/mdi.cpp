// The MDI client window, the default frame and child procedures, and the
// MDI frame and child objects.
#include "afx_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Implements MDI on plain windows: a client window procedure that manages the children, default
// procedures for frame and child, and the CMDIFrameWnd and CMDIChildWnd objects on top. The object
// methods mostly send WM_MDI messages to the client, which keeps the active child, the maximized
// state and the menus in a ClientData record per client window. Changes of activation run through
// Activate, which notifies the old and new child, moves the focus, relists the window menu and
// tells the frame. Children report focus, size, title and destruction back through
// DefMDIChildProcW, so the record follows changes that did not start in the client. Many of these
// sends re-enter the client, which is why state is often set before a message goes out and looked
// up again afterwards.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// State of one client window, created in WM_CREATE and erased in WM_NCDESTROY. The menus are plain
// handles that this record does not destroy.
struct ClientData {
    // Set before the children are notified, so a WM_MDIGETACTIVE sent from their handlers already
    // sees the new child.
    HWND active = nullptr;
    // Describes the active child and carries over on a switch: while it is set, the next child
    // activated is maximized too.
    BOOL maximized = FALSE;
    HMENU windowMenu = nullptr;
    HMENU frameMenu = nullptr;
    UINT idFirstChild = AFX_IDM_FIRST_MDICHILD;
    std::vector<HWND> order;   // the children in creation order (their menu numbers)
    BOOL listed = FALSE;       // the window menu holds the list (after a separator)
    BOOL swapping = FALSE;     // a maximized child is handing over to another
    HWND frameMaximized = nullptr;  // the maximized child the frame was last told of
};

std::unordered_map<HWND, ClientData>& Clients() {
    // A window's messages run on the thread that created it, so one map per thread needs no lock.
    // A lookup from another thread finds nothing. Pointers to the records survive the insertion of
    // other clients, but not the erasure of their own.
    static thread_local std::unordered_map<HWND, ClientData> map;
    return map;
}

ClientData* FindClient(HWND hClient) {
    auto it = Clients().find(hClient);
    return it == Clients().end() ? nullptr : &it->second;
}

// The extended style separates real MDI children from other windows that may be parented to the
// client.
bool IsMDIChild(HWND h) { return (::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// The children in stacking order, top first.
std::vector<HWND> Children(HWND hClient, bool usableOnly) {
    std::vector<HWND> v;
    for (HWND h = ::GetWindow(hClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!IsMDIChild(h)) continue;
        DWORD style = (DWORD)::GetWindowLongW(h, GWL_STYLE);
        // Activation wants children that are visible and enabled; numbering and listing take
        // hidden and disabled ones as well.
        if (usableOnly && (!(style & WS_VISIBLE) || (style & WS_DISABLED))) continue;
        v.push_back(h);
    }
    return v;
}

// The children in creation order: those the client made, then any other.
std::vector<HWND> NumberedChildren(HWND hClient, ClientData* d, HWND hExclude = nullptr) {
    std::vector<HWND> all = Children(hClient, false);
    // A child being destroyed is still a window of the client, so the caller has to name it to
    // keep it out. The default null matches no entry.
    all.erase(std::remove(all.begin(), all.end(), hExclude), all.end());
    std::vector<HWND> v;
    for (HWND h : d->order)
        if (std::find(all.begin(), all.end(), h) != all.end()) v.push_back(h);
    // Children that WM_MDICREATE did not record are added from the bottom of the stack up, which
    // approximates the order in which they appeared.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (std::find(v.begin(), v.end(), *it) == v.end()) v.push_back(*it);
    return v;
}

// Takes the list of children out of the window menu.
void UnlistChildren(ClientData* d) {
    HMENU m = d->windowMenu;
    // A menu that has been destroyed, or that holds no list, is left alone; otherwise the
    // separator test below could remove one of the menu's own separators.
    if (m == nullptr || !::IsMenu(m) || !d->listed) {
        d->listed = FALSE;
        return;
    }
    // Runs backwards because deleting an entry shifts the positions of those after it.
    for (int i = ::GetMenuItemCount(m) - 1; i >= 0; i--) {
        UINT id = ::GetMenuItemID(m, i);
        // Submenus report -1 as their id and are skipped. The ten ids cover nine children and the
        // "More Windows" line.
        if (id != (UINT)-1 && id >= d->idFirstChild && id < d->idFirstChild + 10) ::DeleteMenu(m, (UINT)i, MF_BYPOSITION);
    }
    int n = ::GetMenuItemCount(m);
    // With the entries gone, the separator that ListChildren added is the last item.
    if (n > 0 && (::GetMenuState(m, (UINT)(n - 1), MF_BYPOSITION) & MF_SEPARATOR)) ::DeleteMenu(m, (UINT)(n - 1), MF_BYPOSITION);
    d->listed = FALSE;
}

// Lists the children ("&1 title" ...) at the end of the window menu, the
// active one checked.
void ListChildren(HWND hClient, ClientData* d, HWND hExclude = nullptr) {
    // The old list goes first, so repeated calls replace it instead of adding a second one.
    UnlistChildren(d);
    HMENU m = d->windowMenu;
    if (m == nullptr || !::IsMenu(m)) return;
    std::vector<HWND> v = NumberedChildren(hClient, d, hExclude);
    // Without children no separator is added either, and listed stays FALSE.
    if (v.empty()) return;
    ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    // Index 0 is shown as "&1" with id idFirstChild, and index 8 as "&9" with idFirstChild + 8.
    for (size_t i = 0; i < v.size() && i < 9; i++) {
        wchar_t title[256] = {0};
        ::GetWindowTextW(v[i], title, 256);
        CString text;
        text.Format(_T("&%d %s"), (int)i + 1, title);
        ::AppendMenuW(m, MF_STRING | (v[i] == d->active ? MF_CHECKED : MF_UNCHECKED), d->idFirstChild + (UINT)i, text);
    }
    // More than nine: the tenth line stands for the rest (its command
    // activates the tenth child).
    if (v.size() > 9) ::AppendMenuW(m, MF_STRING, d->idFirstChild + 9, L"&More Windows...");
    d->listed = TRUE;
}

// The frame's menu bar carries a maximized child's buttons, so the frame is
// laid out again (a frame change) whenever its maximized child changes:
// one maximized, restored, closed or handing over to another.
void TellFrame(HWND hClient) {
    ClientData* d = FindClient(hClient);
    if (d == nullptr) return;
    // A child counts here only while it is both active and maximized. Going from maximized A to
    // maximized B is a change, and so is restoring B, which gives null.
    const HWND maximized = d->maximized ? d->active : nullptr;
    // Unchanged states stop here, so ordinary activations do not force a new frame layout.
    if (maximized == d->frameMaximized) return;
    d->frameMaximized = maximized;
    ::SetWindowPos(::GetParent(hClient), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes hNew the active child. The order matters: record the new child, deactivate the old one,
// hand over the maximized state, raise and activate the new one, then update focus, menu and
// frame. Callers pass a child of this client.
void Activate(HWND hClient, ClientData* d, HWND hNew) {
    HWND hOld = d->active;
    // Showing or focusing a child sends WM_MDIACTIVATE back here. The first test ends that loop
    // for the child already active, and the second ignores requests raised in the middle of a
    // maximized handover.
    if (hOld == hNew || d->swapping) return;
    // The old child may already be destroyed, and then it gets no messages and no handover.
    if (hOld != nullptr && !::IsWindow(hOld)) hOld = nullptr;
    // Must come before the sends below: DefMDIChildProcW compares the active child with its own
    // window to decide whether to ask for activation.
    d->active = hNew;
    if (hOld != nullptr) {
        ::SendMessageW(hOld, WM_NCACTIVATE, FALSE, 0);
        ::SendMessageW(hOld, WM_MDIACTIVATE, (WPARAM)hOld, (LPARAM)hNew);
    }
    if (hNew != nullptr) {
        if (d->maximized && hOld != nullptr && !d->swapping) {
            // Restoring the old child and maximizing the new one activate
            // them as children; those activations belong to this one.
            d->swapping = TRUE;
            ::ShowWindow(hOld, SW_SHOWNORMAL);
            ::ShowWindow(hNew, SW_SHOWMAXIMIZED);
            // The two ShowWindow calls run child handlers that could destroy the client, so the
            // record is looked up again before it is used.
            if ((d = FindClient(hClient)) == nullptr) return;
            d->swapping = FALSE;
        }
        ::SetWindowPos(hNew, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessageW(hNew, WM_NCACTIVATE, TRUE, 0);
        ::SendMessageW(hNew, WM_MDIACTIVATE, (WPARAM)hOld, (LPARAM)hNew);
        // The focus follows when the frame holds it.
        HWND hFocus = ::GetFocus();
        // Focus held elsewhere, for example in a control bar of the frame, stays there; it moves
        // if nobody, the client, the frame or the old child and its descendants had it.
        HWND hFrame = ::GetParent(hClient);
        if (hFocus == nullptr || hFocus == hClient || hFocus == hFrame || hFocus == hOld ||
            (hOld != nullptr && ::IsChild(hOld, hFocus)))
            ::SetFocus(hNew);
    } else if (d->maximized) {
        d->maximized = FALSE;
    }
    ListChildren(hClient, d);
    TellFrame(hClient);
}

// The child to activate instead of hChild: the next one below it.
HWND NextChild(HWND hClient, HWND hChild, BOOL bPrevious) {
    std::vector<HWND> v = Children(hClient, true);
    // hChild is removed wherever it stands in the stack, so it cannot be chosen as its own
    // successor.
    v.erase(std::remove(v.begin(), v.end(), hChild), v.end());
    if (v.empty()) return nullptr;
    return bPrevious ? v.back() : v.front();
}

// Splits the client area into lanes and each lane into equal cells, filling them in stacking order
// from the top window. Hidden and minimized children keep their place.
void Tile(HWND hClient, UINT how) {
    std::vector<HWND> v;
    for (HWND h : Children(hClient, false)) {
        DWORD style = (DWORD)::GetWindowLongW(h, GWL_STYLE);
        if (!(style & WS_VISIBLE) || ::IsIconic(h)) continue;
        if ((how & MDITILE_SKIPDISABLED) && (style & WS_DISABLED)) continue;
        v.push_back(h);
    }
    if (v.empty()) return;
    RECT rc;
    ::GetClientRect(hClient, &rc);
    int n = (int)v.size();
    // Columns (vertical tiling) or rows (horizontal): about the square root,
    // the remainder going to the last ones.
    int lanes = (int)std::sqrt((double)n);
    if (lanes < 1) lanes = 1;
    bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    // Vertical tiling puts windows side by side in rows, horizontal tiling
    // stacks them in columns.
    int total = horizontal ? rc.right - rc.left : rc.bottom - rc.top;
    int across = horizontal ? rc.bottom - rc.top : rc.right - rc.left;
    int idx = 0;
    for (int lane = 0; lane < lanes; lane++) {
        // With five windows in two lanes the remainder is 1, so lane 0 gets 2 windows and lane 1
        // gets 3.
        int inLane = n / lanes + (lane >= lanes - n % lanes ? 1 : 0);
        // Both edges come from the same formula, so neighbours meet without gaps despite integer
        // division: 1001 pixels in two lanes become 0-500 and 500-1001.
        int laneStart = total * lane / lanes, laneEnd = total * (lane + 1) / lanes;
        for (int k = 0; k < inLane; k++, idx++) {
            int a0 = across * k / inLane, a1 = across * (k + 1) / inLane;
            if (horizontal)
                ::SetWindowPos(v[idx], nullptr, laneStart, a0, laneEnd - laneStart, a1 - a0,
                               SWP_NOZORDER | SWP_NOACTIVATE);
            else
                ::SetWindowPos(v[idx], nullptr, a0, laneStart, a1 - a0, laneEnd - laneStart,
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Gives each window three quarters of the client's width and height, for example 600 by 450 in a
// client of 800 by 600, and shifts it by one step from the one before.
void Cascade(HWND hClient, UINT how) {
    std::vector<HWND> v = Children(hClient, (how & MDITILE_SKIPDISABLED) != 0);
    RECT rc;
    ::GetClientRect(hClient, &rc);
    // A step the height of a caption and border leaves the title bar of the window beneath
    // visible; 24 stands in if the metrics report nothing.
    int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    if (step <= 0) step = 24;
    int w = (rc.right - rc.left) * 3 / 4, h = (rc.bottom - rc.top) * 3 / 4;
    int i = 0;
    // The bottom window first, so the active one ends on top.
    for (auto it = v.rbegin(); it != v.rend(); ++it, ++i) {
        // A minimized child is left as it is but still uses up its step, since the counter
        // advances in the loop header.
        if (::IsIconic(*it)) continue;
        ::ShowWindow(*it, SW_SHOWNORMAL);
        ::SetWindowPos(*it, HWND_TOP, i * step, i * step, w, h, SWP_NOACTIVATE);
    }
}

// Sent by DefMDIChildProcW during WM_DESTROY, while the child's handle is still valid. The value,
// 0x8300, lies in the range left to applications.
const UINT WM_TAVMDICHILDGONE = WM_USER + 0x7F00;  // private: a child is being destroyed

// Handles the WM_MDI messages for one client window. The record pointer d is null for messages
// that arrive before WM_CREATE or after WM_NCDESTROY, so the cases test it before use. After a
// call that runs child code, d may be stale.
LRESULT CALLBACK MDIClientProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ClientData* d = FindClient(hWnd);
    switch (msg) {
    case WM_CREATE: {
        ClientData& data = Clients()[hWnd];
        CREATESTRUCTW* cs = (CREATESTRUCTW*)lParam;
        // Without creation data the client starts with no window menu and the default first child
        // id.
        if (cs != nullptr && cs->lpCreateParams != nullptr) {
            CLIENTCREATESTRUCT* ccs = (CLIENTCREATESTRUCT*)cs->lpCreateParams;
            data.windowMenu = (HMENU)ccs->hWindowMenu;
            data.idFirstChild = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_NCDESTROY:
        // Invalidates pointers to this record, so code further up the stack has to call FindClient
        // again.
        Clients().erase(hWnd);
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    case WM_MDICREATE: {
        MDICREATESTRUCTW* mcs = (MDICREATESTRUCTW*)lParam;
        if (mcs == nullptr || d == nullptr) return 0;
        DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS;
        // A client with MDIS_ALLCHILDSTYLES takes the caller's styles as given; otherwise the
        // usual caption, border and boxes are forced on.
        if (!(::GetWindowLongW(hWnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
            style |= WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        // A new child also starts maximized if the current one is. The style bit is removed so
        // that the window is created at its normal size and maximized by ShowWindow below.
        BOOL maximize = d->maximized || (mcs->style & WS_MAXIMIZE);
        style &= ~WS_MAXIMIZE;
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        int x = mcs->x == CW_USEDEFAULT ? 0 : mcs->x, y = mcs->y == CW_USEDEFAULT ? 0 : mcs->y;
        int cx = mcs->cx == CW_USEDEFAULT || mcs->cx == 0 ? (rc.right - rc.left) * 3 / 4 : mcs->cx;
        int cy = mcs->cy == CW_USEDEFAULT || mcs->cy == 0 ? (rc.bottom - rc.top) * 3 / 4 : mcs->cy;
        // A default x makes the client choose both coordinates, 24 pixels further for each
        // existing child: with two children the new one lands at 48, 48.
        if (mcs->x == CW_USEDEFAULT) {
            int n = (int)Children(hWnd, false).size();
            x = y = n * 24;
        }
        HWND hChild = ::CreateWindowExW(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, hWnd,
                                        nullptr, (HINSTANCE)mcs->hOwner, (LPVOID)mcs->lParam);
        if (hChild == nullptr) return 0;
        // Creating the child runs its handlers, so the record is fetched again. If the client is
        // gone, the handle is all there is left to return.
        d = FindClient(hWnd);
        if (d == nullptr) return (LRESULT)hChild;
        if (std::find(d->order.begin(), d->order.end(), hChild) == d->order.end()) d->order.push_back(hChild);
        ListChildren(hWnd, d);
        if (maximize) {
            // Set before showing, so that an Activate reached from ShowWindow already performs the
            // maximized handover from the old child.
            d->maximized = TRUE;
            ::ShowWindow(hChild, SW_SHOWMAXIMIZED);
        } else if (style & WS_VISIBLE) {
            ::ShowWindow(hChild, SW_SHOW);
        }
        // Does nothing if showing the child has already activated it. A child created hidden is
        // not activated until it is shown or activated later.
        if (::GetWindowLongW(hChild, GWL_STYLE) & WS_VISIBLE) Activate(hWnd, d, hChild);
        return (LRESULT)hChild;
    }
    case WM_MDIACTIVATE:
        // Handles that are not direct children of this client are ignored.
        if (d != nullptr && wParam != 0 && ::GetParent((HWND)wParam) == hWnd) Activate(hWnd, d, (HWND)wParam);
        return 0;
    case WM_MDIGETACTIVE:
        // The caller may pass a BOOL to learn the maximized state as well; it is FALSE when no
        // child is active.
        if (lParam != 0) *(BOOL*)lParam = d != nullptr && d->active != nullptr && d->maximized;
        return d != nullptr ? (LRESULT)d->active : 0;
    case WM_MDINEXT: {
        if (d == nullptr) return 0;
        // A wParam of zero means start from the active child. The handle is kept because d->active
        // changes in Activate below.
        HWND hCur = wParam != 0 ? (HWND)wParam : d->active;
        HWND hNext = NextChild(hWnd, hCur, lParam != 0);
        if (hNext == nullptr) return 0;
        Activate(hWnd, d, hNext);
        // Going forward sends the old child to the bottom.
        if (lParam == 0 && hCur != nullptr)
            ::SetWindowPos(hCur, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDIDESTROY: {
        HWND hChild = (HWND)wParam;
        // The bookkeeping is not done here: DestroyWindow leads to the child's WM_DESTROY, which
        // sends WM_TAVMDICHILDGONE. Children destroyed directly take the same route.
        if (hChild == nullptr || ::GetParent(hChild) != hWnd) return 0;
        ::DestroyWindow(hChild);
        return 0;
    }
    case WM_TAVMDICHILDGONE: {
        HWND hChild = (HWND)wParam;
        // Dropping the child from order closes the gap, so the children after it move up one menu
        // number.
        if (d != nullptr) d->order.erase(std::remove(d->order.begin(), d->order.end(), hChild), d->order.end());
        if (d != nullptr && d->active == hChild) {
            HWND hNext = NextChild(hWnd, hChild, FALSE);
            BOOL wasMax = d->maximized;
            if (hNext == nullptr) {
                // The last child: it is told it lost the activation to nobody.
                d->active = nullptr;
                // Cleared before the send, so the child's handler finds no active child. The null
                // lParam makes OnMDIActivate update the frame's title at once.
                d->maximized = FALSE;
                ::SendMessageW(hChild, WM_MDIACTIVATE, (WPARAM)hChild, 0);
            } else {
                d->active = nullptr;  // the old one is no longer told anything
                // With no old child recorded, Activate skips the maximized handover.
                Activate(hWnd, d, hNext);
                // Activate maximizes the new child only when it knows an old one, so the state is
                // passed on here.
                if (wasMax) ::ShowWindow(hNext, SW_SHOWMAXIMIZED);
            }
        }
        // Activate has just listed the children with the dying one still among them, so the list
        // is built again without it.
        if ((d = FindClient(hWnd)) != nullptr) ListChildren(hWnd, d, hChild);  // without the child that goes
        TellFrame(hWnd);
        return 0;
    }
    case WM_MDIMAXIMIZE:
        if (d != nullptr && wParam != 0) {
            // The flag goes first: if this child is not the active one yet, the activation caused
            // by ShowWindow then treats the change as a maximized handover.
            d->maximized = TRUE;
            ::ShowWindow((HWND)wParam, SW_SHOWMAXIMIZED);
        }
        return 0;
    case WM_MDIRESTORE:
        if (d != nullptr && wParam != 0) {
            d->maximized = FALSE;
            ::ShowWindow((HWND)wParam, SW_SHOWNORMAL);
        }
        return 0;
    case WM_MDITILE:
        // A maximized child is restored first, because tiling gives it a new place and size as a
        // normal window.
        if (d != nullptr && d->maximized && d->active) {
            ::ShowWindow(d->active, SW_SHOWNORMAL);
            d->maximized = FALSE;
        }
        Tile(hWnd, (UINT)wParam);
        return TRUE;
    case WM_MDICASCADE:
        if (d != nullptr && d->maximized && d->active) {
            ::ShowWindow(d->active, SW_SHOWNORMAL);
            d->maximized = FALSE;
        }
        Cascade(hWnd, (UINT)wParam);
        return TRUE;
    case WM_MDIICONARRANGE:
        return 0;
    case WM_MDISETMENU: {
        if (d == nullptr) return 0;
        HWND hFrame = ::GetParent(hWnd);
        HMENU old = ::GetMenu(hFrame);
        // The list must leave the old window menu before the handle is replaced, or its entries
        // would stay behind there.
        if (wParam != 0 || lParam != 0) UnlistChildren(d);
        if (wParam != 0) {
            d->frameMenu = (HMENU)wParam;
            if (old != (HMENU)wParam) ::SetMenu(hFrame, (HMENU)wParam);
        }
        // A new frame menu without a window menu drops the old popup, which belonged to the
        // previous bar. With both arguments zero the list is merely refreshed.
        if (lParam != 0) d->windowMenu = (HMENU)lParam;
        else if (wParam != 0) d->windowMenu = nullptr;
        ListChildren(hWnd, d);
        // The previous bar goes back to the caller; SetMenu does not destroy it.
        return (LRESULT)old;
    }
    case WM_MDIREFRESHMENU:
        if (d == nullptr) return 0;
        // DefMDIChildProcW sends this message after a title change, so the entries show the
        // current texts.
        ListChildren(hWnd, d);
        return (LRESULT)::GetMenu(::GetParent(hWnd));
    case WM_SIZE:
        if (d != nullptr && d->maximized && d->active != nullptr) {
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            // Sizes the window so that its inner area fills the client, leaving caption and
            // borders outside. With borders of 8 and a caption of 23, a client of 800 by 600 gives
            // left -8, top -31, width 816 and height 639.
            RECT wr = rc;
            ::AdjustWindowRectEx(&wr, (DWORD)::GetWindowLongW(d->active, GWL_STYLE), FALSE,
                                 (DWORD)::GetWindowLongW(d->active, GWL_EXSTYLE));
            ::SetWindowPos(d->active, nullptr, wr.left, wr.top, wr.right - wr.left, wr.bottom - wr.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        // The client keeps no focus for itself while it has an active child.
        if (d != nullptr && d->active != nullptr && ::IsWindow(d->active)) ::SetFocus(d->active);
        return 0;
    default:
        return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

// Registers the client class once; later calls find it and return TRUE, so CreateClient can call
// this for each frame.
BOOL TavRegisterMDIClientClass() {
    WNDCLASSW wc{};
    if (::GetClassInfoW(nullptr, TAV_MDICLIENT_CLASS, &wc)) return TRUE;
    wc.lpfnWndProc = &MDIClientProc;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Window classes take a system colour as its index plus one.
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = TAV_MDICLIENT_CLASS;
    return ::RegisterClassW(&wc) != 0;
}

// Default processing for a frame that owns an MDI client: passes on the focus, maps window-menu
// commands to children and fits the client to the frame. A null client leaves it all to
// DefWindowProcW.
LRESULT DefFrameProcW(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SETFOCUS:
        if (hWndMDIClient != nullptr && ::IsWindow(hWndMDIClient)) {
            ::SetFocus(hWndMDIClient);
            return 0;
        }
        break;
    case WM_COMMAND:
        // Menu and accelerator commands have a zero lParam; notifications from controls carry a
        // window handle and are not taken for child numbers.
        if (hWndMDIClient != nullptr && lParam == 0) {
            // Window-menu entries activate their child.
            ClientData* d = FindClient(hWndMDIClient);
            UINT id = LOWORD(wParam);
            if (d != nullptr && id >= d->idFirstChild) {
                std::vector<HWND> v = NumberedChildren(hWndMDIClient, d);
                // Command idFirstChild + 2 picks v[2], the child listed as "&3". The "More
                // Windows" command has index 9 and picks the tenth. An index past the end falls
                // through to DefWindowProcW.
                UINT i = id - d->idFirstChild;
                if (i < v.size()) {
                    ::SendMessageW(hWndMDIClient, WM_MDIACTIVATE, (WPARAM)v[i], 0);
                    return 0;
                }
            }
        }
        break;
    case WM_SIZE:
        if (hWndMDIClient != nullptr && ::IsWindow(hWndMDIClient)) {
            ::MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Default processing for a child, which reports its changes to the client. The parent is taken to
// be the client, so it must not be used for windows parented elsewhere.
LRESULT DefMDIChildProcW(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    HWND hClient = ::GetParent(hWnd);
    switch (uMsg) {
    case WM_CLOSE:
        ::SendMessageW(hClient, WM_MDIDESTROY, (WPARAM)hWnd, 0);
        return 0;
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        // Asking first avoids a needless request when Activate itself has set the focus on this
        // child.
        if (hClient != nullptr && ::SendMessageW(hClient, WM_MDIGETACTIVE, 0, 0) != (LRESULT)hWnd)
            ::SendMessageW(hClient, WM_MDIACTIVATE, (WPARAM)hWnd, 0);
        return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    case WM_DESTROY:
        // Sent before the window is gone, so the client can still send it a last WM_MDIACTIVATE.
        if (hClient != nullptr) ::SendMessageW(hClient, WM_TAVMDICHILDGONE, (WPARAM)hWnd, 0);
        return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    case WM_SETTEXT: {
        // The default handler stores the new text first, since the refresh reads the titles back
        // from the windows.
        LRESULT r = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        if (hClient != nullptr) ::SendMessageW(hClient, WM_MDIREFRESHMENU, 0, 0);
        return r;
    }
    case WM_SIZE: {
        // The active child maximized, restored or minimized by any path
        // (its system command, the client, ShowWindow).
        LRESULT r = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        ClientData* d = hClient != nullptr ? FindClient(hClient) : nullptr;
        // During a maximized handover the sizes are passing states, and Activate calls TellFrame
        // itself at the end. Minimizing the active child also clears the flag here.
        if (d != nullptr && d->active == hWnd && !d->swapping) {
            d->maximized = wParam == SIZE_MAXIMIZED;
            TellFrame(hClient);
        }
        return r;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command internally, so they are masked off
        // before comparing.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            ::SendMessageW(hClient, WM_MDIMAXIMIZE, (WPARAM)hWnd, 0);
            return 0;
        case SC_RESTORE:
            ::SendMessageW(hClient, WM_MDIRESTORE, (WPARAM)hWnd, 0);
            return 0;
        case SC_NEXTWINDOW:
            ::SendMessageW(hClient, WM_MDINEXT, (WPARAM)hWnd, 0);
            return 0;
        case SC_PREVWINDOW:
            ::SendMessageW(hClient, WM_MDINEXT, (WPARAM)hWnd, 1);
            return 0;
        // Sent as WM_CLOSE so that the child's own close handling runs before DefMDIChildProcW
        // destroys it.
        case SC_CLOSE:
            ::SendMessageW(hWnd, WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Turns Ctrl+F4, Ctrl+F6 and Ctrl+Tab into system commands for the active child, with Shift
// reversing the last two. Call it from the message loop before dispatch; TRUE means the key has
// been used up and must not be dispatched again.
BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg) {
    if (hWndClient == nullptr || lpMsg == nullptr) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return FALSE;
    // The high bit of GetKeyState means the key is down: Ctrl has to be held and Alt must not be.
    if (!(::GetKeyState(VK_CONTROL) & 0x8000) || (::GetKeyState(VK_MENU) & 0x8000)) return FALSE;
    HWND hActive = (HWND)::SendMessageW(hWndClient, WM_MDIGETACTIVE, 0, 0);
    // Keys typed outside the active child, such as in a control bar, keep their normal meaning.
    if (hActive == nullptr || (lpMsg->hwnd != hActive && !::IsChild(hActive, lpMsg->hwnd))) return FALSE;
    WPARAM sc;
    switch (lpMsg->wParam) {
    case VK_F4: sc = SC_CLOSE; break;
    case VK_F6:
    case VK_TAB: sc = (::GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    default: return FALSE;
    }
    ::SendMessageW(hActive, WM_SYSCOMMAND, sc, 0);
    return TRUE;
}

// ---------------------------------------------------------------- CMDIFrameWnd
BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowTileVert)
    ON_COMMAND(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade)
    ON_COMMAND(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnWindowArrange)
    ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG);
        cs.lpszClass = _afxWndMDIFrame;
    }
    // A frame that shows document names in its title puts them before the application name.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    // The window popup is looked up in the frame's default menu, and the client appends the list
    // of children to it.
    return CreateClient(lpcs, GetWindowMenuPopup(m_hMenuDefault));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, HMENU hWindowMenu) {
    TavRegisterMDIClientClass();
    // The first id must match the constant tested in OnCommand, or window-menu picks would not
    // reach the client. The structure can be local because WM_CREATE is handled inside
    // CreateWindowExW.
    CLIENTCREATESTRUCT ccs{hWindowMenu, AFX_IDM_FIRST_MDICHILD};
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_BORDER | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES;
    CRect rc;
    GetClientRect(&rc);
    // The pane id lets the frame's layout code find the client as the window that fills the space
    // left by the bars.
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, TAV_MDICLIENT_CLASS, nullptr, dwStyle, 0, 0, rc.Width(),
                                        rc.Height(), m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST,
                                        AfxGetInstanceHandle(), (LPVOID)&ccs);
    if (m_hWndMDIClient == nullptr) return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window subclassed from another class continues with that class's procedure; others go to
    // DefFrameProcW along with the client handle.
    if (m_pfnSuper != nullptr && m_pfnSuper != &::DefWindowProcW)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    if (m_hWndMDIClient == nullptr) {
        if (pbMaximized) *pbMaximized = FALSE;
        return nullptr;
    }
    HWND h = (HWND)::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)pbMaximized);
    // Gives null when there is no active child, and also when the active window has no permanent
    // CMDIChildWnd object.
    return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)AfxHwndOf(pWndActivate), 0);
}
void CMDIFrameWnd::MDIIconArrange() { ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)AfxHwndOf(pWnd), 0);
}
// A zero wParam makes the client start from its active child; in MDIPrev the nonzero lParam
// reverses the direction.
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIPrev() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)AfxHwndOf(pWnd), 0);
}
void CMDIFrameWnd::MDITile() { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDICascade() { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, (WPARAM)nType, 0); }
// Returns the previous menu bar, still owned by the caller. A null hWindowMenu with a new frame
// menu leaves the client without a window list.
HMENU CMDIFrameWnd::MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu) {
    return (HMENU)::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hFrameMenu, (LPARAM)hWindowMenu);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pActive = MDIGetActive();
    // Falls back to the main frame, so callers get a frame even with no child open.
    return pActive != nullptr ? (CFrameWnd*)pActive : (CFrameWnd*)this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr) return pActive->GetActiveDocument();
    return CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active child (with its view and document) comes first.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // A command handled by the child ends the search, so the frame's own handlers serve commands
    // the child leaves open.
    if (pActiveChild != nullptr && pActiveChild->CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Window-menu entries belong to the client.
    if (lParam == 0 && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) {
        ::DefFrameProcW(m_hWnd, m_hWndMDIClient, WM_COMMAND, wParam, lParam);
        // Ids in the child range count as handled even if no child has that number, so they do not
        // go on to command routing.
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (bAddToTitle && pActiveChild != nullptr) {
        CDocument* pDoc = pActiveChild->GetActiveDocument();
        // A child without a document contributes its window title instead.
        CString name = pDoc != nullptr ? pDoc->GetTitle() : pActiveChild->GetTitle();
        UpdateFrameTitleForDocument(name);
    } else {
        // Null leaves the title without a document name, as after the last child closes.
        UpdateFrameTitleForDocument(nullptr);
    }
}

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild != nullptr ? pActiveChild->GetActiveDocument() : nullptr;
    // A second window needs both an active document and the template that knows how to build its
    // frame and view.
    if (pDocument == nullptr || pDocument->GetDocTemplate() == nullptr) return;
    CDocTemplate* pTemplate = pDocument->GetDocTemplate();
    // The active child serves as the pattern for the new frame; both then show the same document.
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    if (pFrame != nullptr) pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

// Greys the window commands while no child is active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// ---------------------------------------------------------------- CMDIChildWnd
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::HandleMDIActivate)
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
        cs.lpszClass = _afxWndFrameOrView;
    }
    // The prefix order is meant for the main frame; a child's caption carries just the document
    // title.
    cs.style &= ~(DWORD)FWS_PREFIXTITLE;
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    HWND hClient = ::GetParent(m_hWnd);
    // The child's parent is the client and the client's parent is the frame, hence two steps up.
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(hClient)));
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    // Without an explicit parent the application's main window is used, provided it is an MDI
    // frame.
    if (pParentWnd == nullptr) pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    // This exit comes before any cleanup, so the object is left as it was, unlike the failures
    // further down.
    if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr) return FALSE;
    m_strTitle = lpszWindowName;
    CREATESTRUCT cs{};
    // The maximize bit is kept out of PreCreateWindow's view and put back in the MDI structure,
    // where the client turns it into a ShowWindow call.
    cs.style = (LONG)(dwStyle & ~WS_MAXIMIZE);
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = AfxRectExtent(rect.left, rect.right);
    cs.cy = AfxRectExtent(rect.top, rect.bottom);
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.lpCreateParams = (LPVOID)pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    MDICREATESTRUCTW mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = AfxGetInstanceHandle();
    // CW_USEDEFAULT must reach the client unchanged, since that value makes it pick the cascaded
    // position.
    mcs.x = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    mcs.style = (DWORD)cs.style | (dwStyle & WS_MAXIMIZE);
    mcs.lParam = (LPARAM)cs.lpCreateParams;
    // The hook ties this object to the window while it is being created inside the client, so its
    // handlers see even the earliest messages. It must be set directly before the send, or another
    // window could take it.
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    // An unused hook means no window was attached, so no WM_NCDESTROY will come and the cleanup is
    // done here. The object may be deleted by it, so only a local is read afterwards.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    return hWnd != nullptr;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString strFullString, title;
    // The resource string holds several fields, and the first one is the window title.
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(title, strFullString, 0);
    CMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd);
    // The template's shared menu and accelerators serve its children.
    CMultiDocTemplate* pTemplate =
        pContext != nullptr ? DYNAMIC_DOWNCAST(CMultiDocTemplate, pContext->m_pNewDocTemplate) : nullptr;
    if (pTemplate != nullptr) {
        // These handles are borrowed from the template, so children of one type share them and the
        // template must outlive them. Without a template the child loads just its own
        // accelerators.
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelTable = pTemplate->m_hAccelTable;
    } else {
        LoadAccelTable(MAKEINTRESOURCEW(nIDResource));
    }
    if (!Create(GetIconWndClass(dwDefaultStyle, nIDResource), title, dwDefaultStyle, rectDefault, pFrame, pContext))
        return FALSE;
    return TRUE;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // As in the frame, a subclassed window continues with its former procedure; otherwise
    // DefMDIChildProcW keeps the client informed.
    if (m_pfnSuper != nullptr && m_pfnSuper != &::DefWindowProcW)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    // Destruction goes through the client. The object may be deleted by the time the call returns,
    // so no member is read after it.
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::MDIDestroy() {
    HWND hClient = ::GetParent(m_hWnd);
    ::SendMessageW(hClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIActivate() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0); }

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) nCmdShow = SW_SHOW;
    ShowWindow(nCmdShow);
    // The client does not activate a child that was created hidden, so showing it is followed by
    // an explicit request. If showing already activated it, the request has no effect.
    MDIActivate();
}

LRESULT CMDIChildWnd::HandleMDIActivate(WPARAM wParam, LPARAM lParam) {
    // Both children receive the same message, with the one losing activation in wParam and the one
    // gaining it in lParam. Comparing lParam with its own handle tells the child which side it is
    // on.
    OnMDIActivate((HWND)lParam == m_hWnd, CWnd::FromHandle((HWND)lParam), CWnd::FromHandle((HWND)wParam));
    return 0;
}

// Runs on the losing child first and then on the gaining one, because Activate sends in that
// order.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
    m_bActive = bActivate;
    CView* pView = GetActiveView();
    if (pView != nullptr) {
        if (bActivate) pView->OnActivateView(TRUE, pView, pView);
        else pView->OnActivateView(FALSE, pView, pView);
    }
    // The main frame shows the active document's name and menu.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr) {
        // The title is set at once if this child gains activation or nobody does. When another
        // child follows, the update is deferred, as that child sets the title itself.
        if (bActivate || pActivateWnd == nullptr) pFrame->OnUpdateFrameTitle(TRUE);
        else pFrame->DelayUpdateFrameTitle();
        OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
        ::DrawMenuBar(pFrame->m_hWnd);
    }
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // If the base handler refuses activation for this click, the active child stays as it is.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    MDIActivate();
    return nResult;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The main frame is updated first, even if this child's own style keeps document names out of
    // its caption.
    if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr) {
        CString s;
        GetWindowText(s);
        // Setting the text makes the client rebuild its window menu, so an unchanged title is not
        // set again.
        if (s != pDocument->GetTitle()) SetWindowText(pDocument->GetTitle());
    }
}
