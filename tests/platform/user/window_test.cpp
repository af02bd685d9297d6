// Window classes, creation and destruction order, longs, properties and the
// window tree.

#include "tests/platform/user/window_fixture.h"

#include "platform/user/src/user_internal.h"

#include <climits>
#include <map>
#include <set>

using namespace wtest;

namespace {

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    int param = 7;
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_CREATE) {
            EXPECT_EQ(((CREATESTRUCTW*)l)->lpCreateParams, &param);
        }
        return false;
    };
    HWND top = CreateWindowExW(0, kClass, L"Top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr, nullptr, &param);
    ASSERT_TRUE(top);
    made.push_back(top);
    OnMessage() = nullptr;
    EXPECT_EQ(Seen(top, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    wchar_t text[16];
    EXPECT_EQ(GetWindowTextW(top, text, 16), 3);
    EXPECT_STREQ(text, L"Top");
    // Overlapped windows always get a caption and clip their siblings.
    EXPECT_EQ(GetWindowLongW(top, GWL_STYLE) & (WS_CAPTION | WS_CLIPSIBLINGS), (LONG)(WS_CAPTION | WS_CLIPSIBLINGS));
    EXPECT_FALSE(IsWindowVisible(top));

    Log().clear();
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, top, 0, 42);
    ASSERT_TRUE(child);
    EXPECT_EQ(Seen(child, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    const Rec* pn = Last(top, WM_PARENTNOTIFY);
    ASSERT_TRUE(pn);
    EXPECT_EQ(pn->wParam, MAKEWPARAM(WM_CREATE, 42));
    EXPECT_EQ((HWND)pn->lParam, child);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(top, 42), child);
}

TEST_F(WindowTest, FailedCreationDestroysTheWindow) {
    struct Case {
        UINT refuse;
        LRESULT answer;
        std::vector<UINT> expect;
    };
    for (const Case& c : {Case{WM_NCCREATE, FALSE, {WM_NCDESTROY}}, Case{WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}}}) {
        Log().clear();
        HWND seen = nullptr;
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (m == WM_NCCREATE) seen = h;
            if (m != c.refuse) return false;
            *r = c.answer;
            return true;
        };
        HWND h = Make(WS_POPUP, 0, 0, 10, 10);
        EXPECT_EQ(h, nullptr);
        ASSERT_TRUE(seen);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_EQ(Seen(seen, {WM_DESTROY, WM_NCDESTROY}), c.expect) << c.refuse;
    }
}

// Origins and extents as stored records may give them: the far edges stay
// in the int range instead of wrapping round.
TEST_F(WindowTest, HugeOriginsAndExtentsKeepTheFarEdgeInRange) {
    HWND parent = Make(WS_POPUP, 0, 0, 100, 100);
    ASSERT_TRUE(parent);
    HWND child = Make(WS_CHILD, 1399415115, -2000000000, 1821810167, 10, parent);
    ASSERT_TRUE(child);
    RECT rc{};
    GetWindowRect(child, &rc);
    EXPECT_EQ(rc.right, INT_MAX);
    EXPECT_LT(rc.left, rc.right);
    EXPECT_EQ(rc.top, -2000000000);
    SetWindowPos(child, nullptr, 2000000000, 5, 2000000000, 2000000000, SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(child, &rc);
    EXPECT_EQ(rc.right, INT_MAX);
    EXPECT_EQ(rc.bottom - rc.top, 2000000000);
}

TEST_F(WindowTest, DestructionOrder) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    HWND a = Make(WS_CHILD, 0, 0, 10, 10, parent, 0, 1);
    HWND b = Make(WS_CHILD, 0, 0, 10, 10, parent, 0, 2);
    HWND a1 = Make(WS_CHILD, 0, 0, 5, 5, a, 0, 3);
    HWND owned = Make(WS_POPUP, 0, 0, 10, 10, parent);
    ASSERT_TRUE(parent && a && b && a1 && owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (auto& r : Log())
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.emplace_back(r.hwnd, r.msg);
    std::vector<std::pair<HWND, UINT>> expect{
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY},  // owned windows go first
        {parent, WM_DESTROY}, {a, WM_DESTROY},      {a1, WM_DESTROY},    {b, WM_DESTROY},
        {a1, WM_NCDESTROY},   {a, WM_NCDESTROY},    {b, WM_NCDESTROY},   {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expect);
    for (HWND h : {parent, a, b, a1, owned}) EXPECT_FALSE(IsWindow(h));
    // Children destroyed with their parent do not notify it.
    EXPECT_EQ(Count(parent, WM_PARENTNOTIFY), 0);
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// The table of handles: windows made by the thousand are each found by
// their handle, a window gone is found no more (though its handle was
// looked up just before), and an owner made long before its owned window
// still takes it along; so too past the lock-free index's reach, where
// windows are found through the table alone.
TEST_F(WindowTest, HandlesOfManyWindowsFindTheLiveOnesOnly) {
    for (bool pastIndex : {false, true}) {
        SCOPED_TRACE(pastIndex ? "past the index" : "in the index");
        HWND before = Make(WS_POPUP, 0, 0, 50, 50);
        ASSERT_TRUE(before);
        if (pastIndex)
            tuser::SetWindowIndexReach(before);
        HWND owner = Make(WS_POPUP, 0, 0, 50, 50);
        HWND parent = Make(WS_POPUP, 0, 0, 50, 50);
        ASSERT_TRUE(owner && parent);
        std::vector<HWND> kids;
        for (int i = 0; i < (pastIndex ? 600 : 5000); ++i) {
            HWND kid = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClass, L"", WS_CHILD, 0, 0, 1, 1, parent,
                                       (HMENU)(UINT_PTR)(i + 1), nullptr, nullptr);
            ASSERT_TRUE(kid);
            kids.push_back(kid);
        }
        std::set<HWND> distinct(kids.begin(), kids.end());
        EXPECT_EQ(distinct.size(), kids.size());
        for (size_t i = 0; i < kids.size(); i += 2) {
            ASSERT_TRUE(IsWindow(kids[i]));
            EXPECT_TRUE(DestroyWindow(kids[i]));
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(IsWindow(kids[i]) != FALSE, i % 2 == 1) << i;
            EXPECT_EQ(GetDlgCtrlID(kids[i]), i % 2 == 1 ? (int)i + 1 : 0) << i;
        }
        EXPECT_TRUE(IsWindow(before));
        HWND owned = Make(WS_POPUP, 0, 0, 10, 10, owner);
        ASSERT_TRUE(owned);
        EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
        EXPECT_TRUE(DestroyWindow(owner));
        EXPECT_FALSE(IsWindow(owned));
        EXPECT_TRUE(DestroyWindow(parent));
        for (HWND kid : kids) EXPECT_FALSE(IsWindow(kid));
        tuser::SetWindowIndexReach(nullptr);
        EXPECT_TRUE(IsWindow(before));
        EXPECT_TRUE(DestroyWindow(before));
        EXPECT_FALSE(IsWindow(before));
    }
}

// An owner given after the window was made takes it along as one given
// at its making does; the owner it had before no longer does.
TEST_F(WindowTest, AnOwnerGivenLaterTakesItsOwnedWindowAlong) {
    HWND before = Make(WS_POPUP, 0, 0, 50, 50);
    HWND later = Make(WS_POPUP, 0, 0, 50, 50);
    HWND owned = Make(WS_POPUP, 0, 0, 10, 10, before);
    ASSERT_TRUE(before && later && owned);
    SetWindowLongPtrW(owned, GWLP_HWNDPARENT, (LONG_PTR)later);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), later);
    EXPECT_TRUE(DestroyWindow(before));
    EXPECT_TRUE(IsWindow(owned));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), later);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(later));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(Seen(owned, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

// While a window goes, its owned windows go first; one whose WM_DESTROY
// destroys a child of that window (or the window itself) has it destroyed
// at once, with its WM_DESTROY and WM_NCDESTROY, and the rest of the tree
// still goes once.
TEST_F(WindowTest, AnOwnedWindowDestroyingPartOfItsOwnerMeanwhileHasItGoAtOnce) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the owner itself" : "a child of the owner");
        HWND parent = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
        HWND child = Make(WS_CHILD, 0, 0, 10, 10, parent, 0, 1);
        HWND other = Make(WS_CHILD, 0, 0, 10, 10, parent, 0, 2);
        HWND owned = Make(WS_POPUP, 0, 0, 10, 10, parent);
        ASSERT_TRUE(parent && child && other && owned);
        const HWND target = whole ? parent : child;
        bool goneAtOnce = false;
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (h == owned && m == WM_DESTROY) {
                DestroyWindow(target);
                goneAtOnce = !IsWindow(target);
            }
            return false;
        };
        Log().clear();
        EXPECT_TRUE(DestroyWindow(parent));
        OnMessage() = nullptr;
        EXPECT_TRUE(goneAtOnce);
        for (HWND h : {parent, child, other, owned}) {
            EXPECT_FALSE(IsWindow(h));
            EXPECT_EQ(Count(h, WM_DESTROY), 1);
            EXPECT_EQ(Count(h, WM_NCDESTROY), 1);
        }
    }
}

TEST_F(WindowTest, DestroyingAChildNotifiesItsParentAndMessagesToItAreDropped) {
    HWND parent = Make(WS_POPUP, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD, 0, 0, 10, 10, parent, 0, 9);
    PostMessageW(child, WM_USER, 1, 2);
    Log().clear();
    DestroyWindow(child);
    const Rec* pn = Last(parent, WM_PARENTNOTIFY);
    ASSERT_TRUE(pn);
    EXPECT_EQ(pn->wParam, MAKEWPARAM(WM_DESTROY, 9));
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

// A window asked for with a class no one has registered is refused; once
// the class comes (or comes back after it went), the same name makes it.
TEST_F(WindowTest, AClassAskedForBeforeItCameMakesWindowsOnceItIsThere) {
    const wchar_t* name = L"ComesLater";
    auto make = [&]() {
        HWND h = CreateWindowExW(0, name, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        if (h) made.push_back(h);
        return h;
    };
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(make(), nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND h = make();
    ASSERT_TRUE(h);
    EXPECT_TRUE(DestroyWindow(h));
    ASSERT_TRUE(UnregisterClassW(name, nullptr));
    EXPECT_EQ(make(), nullptr);
    ASSERT_NE(RegisterClassExW(&wc), 0);
    EXPECT_NE(make(), nullptr);
}

TEST_F(WindowTest, ClassesRegisterOnceAndKeepTheirData) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = L"ExtraBytes";
    wc.cbClsExtra = 8;
    wc.cbWndExtra = 16;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    ATOM atom = RegisterClassExW(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, L"extrabytes", &info));
    EXPECT_EQ(info.cbWndExtra, 16);
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);

    HWND h = CreateWindowExW(0, MAKEINTATOM(atom), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    made.push_back(h);
    wchar_t name[32];
    EXPECT_EQ(GetClassNameW(h, name, 32), 10);
    EXPECT_STREQ(name, L"ExtraBytes");
    EXPECT_EQ(SetWindowLongPtrW(h, 8, 0x1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, 8), 0x1234);
    EXPECT_EQ(SetWindowLongW(h, 4, -5), 0);
    EXPECT_EQ(GetWindowLongW(h, 4), -5);
    // Past the extra bytes.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(h, 12), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);
    EXPECT_EQ(SetClassLongPtrW(h, 0, 99), 0u);
    EXPECT_EQ(GetClassLongPtrW(h, 0), 99u);
    EXPECT_EQ(GetClassLongPtrW(h, GCLP_HBRBACKGROUND), (ULONG_PTR)(COLOR_WINDOW + 1));
    EXPECT_EQ(GetClassWord(h, GCW_ATOM), atom);

    EXPECT_FALSE(UnregisterClassW(L"ExtraBytes", nullptr));  // a window still uses it
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(L"ExtraBytes", nullptr));
    EXPECT_EQ(CreateWindowExW(0, L"ExtraBytes", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Classes are found by name without case, by atom, per instance: the
// instance's own class first, then a global one, then any of the name.
TEST_F(WindowTest, ClassesFoundByNameAtomAndInstance) {
    enum Op { Reg, Unreg, Find, FindAtom };
    struct Step {
        Op op;
        const wchar_t* name;
        uintptr_t inst;
        UINT style;
        int tag;     // Reg: the class's tag; FindAtom: whose atom is asked
        int expect;  // Reg/Unreg: succeeds; Find/FindAtom: the tag found, 0 for none
    };
    static const std::wstring kLong = std::wstring(70, L'q') + L"Long";
    static const std::wstring kLongUpper = std::wstring(70, L'Q') + L"LONG";
    const Step steps[] = {
        {Reg, L"IdxA", 1, 0, 1, true},
        {Reg, L"idxa", 1, 0, 9, false},  // same name in another case, same instance
        {Reg, L"IDXA", 2, 0, 2, true},   // another instance may have its own
        {Find, L"idxA", 2, 0, 0, 2},
        {Find, L"IdxA", 1, 0, 0, 1},
        {Find, L"IDXA", 0, 0, 0, 1},     // no instance: the first registered
        {Find, L"idxa", 3, 0, 0, 1},     // an unknown instance falls back to the first
        {Find, L"IdxB", 1, 0, 0, 0},
        {Find, L"IdxA2", 1, 0, 0, 0},
        {FindAtom, nullptr, 0, 0, 2, 2},
        {FindAtom, nullptr, 0, 0, 1, 1},
        {Reg, L"IdxG", 1, CS_GLOBALCLASS, 3, true},
        {Reg, L"idxg", 2, 0, 9, false},  // a global class holds the name for every instance
        {Reg, L"IdxH", 1, 0, 4, true},
        {Reg, L"IdxH", 2, CS_GLOBALCLASS, 5, true},
        {Find, L"idxh", 3, 0, 0, 5},     // the global class before the first one
        {Find, L"idxh", 1, 0, 0, 4},
        {Unreg, L"idxa", 2, 0, 0, true},
        {Find, L"IdxA", 2, 0, 0, 1},
        {FindAtom, nullptr, 0, 0, 2, 0},  // its atom went with it
        {Find, L"IdxA", 1, 0, 0, 1},
        {Unreg, L"idxa", 2, 0, 0, true},  // none of its own left: the one it falls back to goes
        {Find, L"IdxA", 1, 0, 0, 0},      // asked for just before it went
        {FindAtom, nullptr, 0, 0, 1, 0},
        {Reg, L"IdxA", 2, 0, 6, true},    // registered again after it went
        {Find, L"idxa", 2, 0, 0, 6},
        {Find, L"idxa", 1, 0, 0, 6},
        {FindAtom, nullptr, 0, 0, 6, 6},
        {Unreg, L"IDXA", 2, 0, 0, true},
        {Find, L"IdxA", 0, 0, 0, 0},
        {Unreg, L"IdxA", 1, 0, 0, false},
        {Reg, kLong.c_str(), 1, 0, 7, true},
        {Reg, kLongUpper.c_str(), 1, 0, 9, false},
        {Find, kLongUpper.c_str(), 1, 0, 0, 7},
        {Unreg, kLongUpper.c_str(), 1, 0, 0, true},
        {Find, kLong.c_str(), 1, 0, 0, 0},
        {Unreg, L"IdxG", 1, 0, 0, true},
        {Unreg, L"IdxH", 1, 0, 0, true},
        {Unreg, L"IdxH", 2, 0, 0, true},
        {Find, L"IdxH", 0, 0, 0, 0},
    };
    std::map<int, ATOM> atoms;
    int row = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << row++);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        switch (s.op) {
        case Reg: {
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = s.name;
            wc.hInstance = (HINSTANCE)s.inst;
            wc.style = s.style;
            wc.cbWndExtra = s.tag;
            ATOM a = RegisterClassExW(&wc);
            EXPECT_EQ(a != 0, (bool)s.expect);
            if (a) atoms[s.tag] = a;
            if (!a) {
                EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
            }
            break;
        }
        case Unreg:
            EXPECT_EQ((bool)UnregisterClassW(s.name, (HINSTANCE)s.inst), (bool)s.expect);
            break;
        case Find:
        case FindAtom: {
            LPCWSTR name = s.op == Find ? s.name : MAKEINTATOM(atoms.at(s.tag));
            BOOL found = GetClassInfoExW((HINSTANCE)s.inst, name, &wc);
            EXPECT_EQ(found ? wc.cbWndExtra : 0, s.expect);
            break;
        }
        }
    }
}

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto old = (WNDPROC)GetPropW(h, L"OldProc");
    if (m == WM_USER + 1) return 100 + CallWindowProcW(old, h, m, w, l);
    return CallWindowProcW(old, h, m, w, l);
}

TEST_F(WindowTest, LongsSubclassingAndStyleNotifications) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    OnMessage() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_USER + 1) return false;
        *r = 5;
        return true;
    };
    auto old = (WNDPROC)SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)&Subclass);
    EXPECT_EQ(old, &RecordingProc);
    SetPropW(h, L"OldProc", (HANDLE)old);
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 0, 0), 105);
    SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)old);

    Log().clear();
    LONG before = GetWindowLongW(h, GWL_STYLE);
    EXPECT_EQ(SetWindowLongW(h, GWL_STYLE, before | WS_BORDER), before);
    EXPECT_EQ(Seen(h, {WM_STYLECHANGING, WM_STYLECHANGED}), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_EQ(Last(h, WM_STYLECHANGED)->wParam, (WPARAM)GWL_STYLE);
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_BORDER);
    SetWindowLongPtrW(h, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 77);
}

TEST_F(WindowTest, PropertiesByNameAndAtom) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_TRUE(SetPropW(h, L"Name", (HANDLE)1));
    EXPECT_TRUE(SetPropW(h, MAKEINTATOM(0xC123), (HANDLE)2));
    EXPECT_EQ(GetPropW(h, L"NAME"), (HANDLE)1);
    EXPECT_EQ(GetPropW(h, MAKEINTATOM(0xC123)), (HANDLE)2);
    EXPECT_EQ(RemovePropW(h, L"name"), (HANDLE)1);
    EXPECT_EQ(GetPropW(h, L"Name"), nullptr);
}

TEST_F(WindowTest, TreeQueries) {
    HWND top = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 300);
    HWND first = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, 1, L"first");
    HWND second = Make(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, 0, 2, L"second");
    HWND inner = Make(WS_CHILD, 0, 0, 5, 5, second, 0, 3);
    HWND popup = Make(WS_POPUP, 0, 0, 10, 10, second);
    // Children keep the creation order from the top of the z-order.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), second);
    EXPECT_EQ(GetParent(inner), second);
    // A popup is owned by the top-level window of the window it was given.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(top, popup));
    EXPECT_EQ(FindWindowExW(top, nullptr, nullptr, L"second"), second);
    EXPECT_EQ(FindWindowExW(top, first, kClass, nullptr), second);

    std::vector<HWND> all;
    EnumChildWindows(top, [](HWND h, LPARAM p) { ((std::vector<HWND>*)p)->push_back(h); return TRUE; }, (LPARAM)&all);
    EXPECT_EQ(all, (std::vector<HWND>{first, second, inner}));

    // Reparenting keeps the position relative to the new parent's client area.
    EXPECT_EQ(SetParent(inner, first), second);
    EXPECT_EQ(GetParent(inner), first);
    RECT r;
    GetWindowRect(inner, &r);
    POINT o{0, 0};
    ClientToScreen(first, &o);
    EXPECT_EQ(r.left, o.x);
    EXPECT_EQ(r.top, o.y);
    // No cycles.
    EXPECT_EQ(SetParent(top, inner), nullptr);
}

TEST_F(WindowTest, TextThroughMessages) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, 0, L"Hello world");
    EXPECT_EQ(GetWindowTextLengthW(h), 11);
    wchar_t buf[6];
    EXPECT_EQ(GetWindowTextW(h, buf, 6), 5);
    EXPECT_STREQ(buf, L"Hello");
    EXPECT_TRUE(SetWindowTextW(h, L"New"));
    EXPECT_EQ(Count(h, WM_SETTEXT), 1);
    wchar_t all[16];
    GetWindowTextW(h, all, 16);
    EXPECT_STREQ(all, L"New");
}

}  // namespace
