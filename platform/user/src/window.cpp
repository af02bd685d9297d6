// Window classes, the handle table, creation and destruction, window and
// class longs, text, properties and the queries of the window tree.

#include "platform/user/src/user_internal.h"
#include "platform/user/src/menu_internal.h"
#include "platform/user/src/nonclient.h"
#include "user/classstamp.h"
#include "user/dwmapi.h"

#include "core/module.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <unordered_map>

namespace tuser {

// ---------------------------------------------------------------- the table
namespace {
// Entry points programs look up by name at run time.
const bool kExportsRegistered = [] {
    TavRegisterExport(L"user32.dll", "SetLayeredWindowAttributes", (void*)&SetLayeredWindowAttributes);
    TavRegisterExport(L"user32.dll", "GetLayeredWindowAttributes", (void*)&GetLayeredWindowAttributes);
    TavRegisterExport(L"user32.dll", "UpdateLayeredWindow", (void*)&UpdateLayeredWindow);
    TavRegisterExport(L"user32.dll", "UpdateLayeredWindowIndirect", (void*)&UpdateLayeredWindowIndirect);
    TavRegisterExport(L"user32.dll", "PrintWindow", (void*)&PrintWindow);
    TavRegisterExport(L"dwmapi.dll", "DwmIsCompositionEnabled", (void*)&DwmIsCompositionEnabled);
    TavRegisterExport(L"dwmapi.dll", "DwmExtendFrameIntoClientArea", (void*)&DwmExtendFrameIntoClientArea);
    return true;
}();

// Class names fold to upper case for the index, the way SameName compares.
struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view s) const noexcept { return std::hash<std::wstring_view>{}(s); }
};
struct FoldedEq {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept { return a == b; }
};

// Handles are given from here on, four apart.
constexpr uintptr_t kFirstHandle = 0x10020;

struct Table {
    uintptr_t next = kFirstHandle;
    std::vector<std::unique_ptr<WndClass>> classes;
    // Registered (non-system) classes by folded name, each list in the
    // order of registration, and by atom.
    std::unordered_map<std::wstring, std::vector<WndClass*>, FoldedHash, FoldedEq> byName;
    std::unordered_map<ATOM, WndClass*> byAtom;
    ATOM nextAtom = 0xC000;
    // Every live window in the order they were made, for the walks; the
    // index below answers look-ups, this map those of handles past it.
    Window* firstMade = nullptr;
    Window* lastMade = nullptr;
    std::unordered_map<HWND, Window*> pastIndex;
    Window* desktop = nullptr;
    Window* messageRoot = nullptr;
};
Table& Handles() {
    static Table* t = new Table;
    return *t;
}

// The windows by handle, for look-ups without the lock: a handle is the
// first handle plus four times its number, and its window sits at that
// number in pages that are made as handles need them and never freed (a
// handle is never given again). Written under the lock; an empty entry is
// a window gone or never made. The pages cover the first four million
// handles (at most 32 MB); windows past them are found in the table.
constexpr size_t kIndexPageBits = 12;
constexpr size_t kIndexPageSize = size_t{1} << kIndexPageBits;
constexpr size_t kIndexPages = size_t{1} << 10;
using IndexPage = std::atomic<Window*>[kIndexPageSize];
// How many handles the index covers: all its pages but in tests.
std::atomic<size_t> g_indexReach{kIndexPages * kIndexPageSize};
std::atomic<IndexPage*> g_index[kIndexPages];
// The desktop, once made: looking it up brings its size up to date.
std::atomic<Window*> g_desktopWindow{nullptr};
// The parent of the windows for messages only, once made.
std::atomic<Window*> g_messageRootWindow{nullptr};

// The entry of a handle's number within the first `reach` numbers, or none
// past the pages made.
inline std::atomic<Window*>* IndexEntry(HWND hwnd, size_t reach = g_indexReach.load(std::memory_order_relaxed)) {
    // Below the first handle the number wraps past every page.
    const size_t number = ((uintptr_t)hwnd - kFirstHandle) >> 2;
    if (((uintptr_t)hwnd & 3) != 0 || number >= reach) return nullptr;
    IndexPage* entries = g_index[number >> kIndexPageBits].load(std::memory_order_acquire);
    return entries ? &(*entries)[number & (kIndexPageSize - 1)] : nullptr;
}

// Under the lock: the entry of a new handle, its page made if need be.
std::atomic<Window*>* MakeIndexEntry(HWND hwnd) {
    const size_t number = ((uintptr_t)hwnd - kFirstHandle) >> 2;
    if (((uintptr_t)hwnd & 3) != 0 || number >= g_indexReach.load(std::memory_order_relaxed)) return nullptr;
    std::atomic<IndexPage*>& page = g_index[number >> kIndexPageBits];
    if (!page.load(std::memory_order_acquire))
        page.store(reinterpret_cast<IndexPage*>(new std::atomic<Window*>[kIndexPageSize]()), std::memory_order_release);
    return IndexEntry(hwnd);
}

// Whether a handle lies past the index's pages.
inline bool PastIndex(HWND hwnd) {
    return (uintptr_t)hwnd >= kFirstHandle &&
           ((uintptr_t)hwnd - kFirstHandle) >> 2 >= g_indexReach.load(std::memory_order_relaxed);
}

// Under the lock: the window enters or leaves the table and the index.
void Enter(Window* w) {
    Table& t = Handles();
    w->madeBefore = t.lastMade;
    w->madeAfter = nullptr;
    (t.lastMade ? t.lastMade->madeAfter : t.firstMade) = w;
    t.lastMade = w;
    if (std::atomic<Window*>* entry = MakeIndexEntry(w->handle))
        entry->store(w, std::memory_order_release);
    else
        t.pastIndex[w->handle] = w;
}
void Leave(Window* w) {
    Table& t = Handles();
    (w->madeBefore ? w->madeBefore->madeAfter : t.firstMade) = w->madeAfter;
    (w->madeAfter ? w->madeAfter->madeBefore : t.lastMade) = w->madeBefore;
    w->madeBefore = w->madeAfter = nullptr;
    // Wherever it went in, whatever the reach now.
    std::atomic<Window*>* entry = IndexEntry(w->handle, kIndexPages * kIndexPageSize);
    if (entry && entry->load(std::memory_order_relaxed) == w) entry->store(nullptr, std::memory_order_release);
    if (!t.pastIndex.empty()) t.pastIndex.erase(w->handle);
}

// Under the lock: every live window, in the order they were made (f
// changes no window's presence).
template <class F>
void ForEachWindow(F f) {
    for (Window* w = Handles().firstMade; w != nullptr; w = w->madeAfter) f(w);
}

HWND NewHandle() {
    auto& t = Handles();
    HWND h = (HWND)t.next;
    t.next += 4;
    return h;
}

bool SameName(const std::wstring& a, LPCWSTR b) {
    size_t n = wcslen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (towupper(a[i]) != towupper(b[i])) return false;
    return true;
}

// A name folded into a buffer on the stack, or into a string when long.
class FoldedName {
public:
    explicit FoldedName(LPCWSTR name) {
        size_t n = wcslen(name);
        wchar_t* out = buf_;
        if (n > kShort) {
            long_.resize(n);
            out = long_.data();
        }
        for (size_t i = 0; i < n; ++i) out[i] = Upper(name[i]);
        view_ = std::wstring_view(out, n);
    }
    std::wstring_view view() const { return view_; }

private:
    // As towupper, without the call for the ASCII characters that fold the
    // same in every locale ('i' does not: it is asked).
    static wchar_t Upper(wchar_t c) {
        if (c < 0x80 && c != L'i') return c >= L'a' && c <= L'z' ? (wchar_t)(c - (L'a' - L'A')) : c;
        return (wchar_t)towupper(c);
    }
    static constexpr size_t kShort = 128;
    wchar_t buf_[kShort];
    std::wstring long_;
    std::wstring_view view_;
};

const std::vector<WndClass*>* ClassesNamed(LPCWSTR name) {
    auto& byName = Handles().byName;
    auto it = byName.find(FoldedName(name).view());
    return it == byName.end() ? nullptr : &it->second;
}

Window* MakeRoot(LPCWSTR className) {
    auto* w = new Window;
    w->handle = NewHandle();
    w->style = WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE;
    auto cls = std::make_unique<WndClass>();
    cls->name = className;
    cls->system = true;
    cls->proc = DefWindowProcW;
    cls->atom = Handles().nextAtom++;
    w->cls = cls.get();
    w->proc = DefWindowProcW;
    Handles().classes.push_back(std::move(cls));
    int cx = 0, cy = 0;
    TavGetScreenSettings(&cx, &cy, nullptr, nullptr);
    w->rcWindow = w->rcClient = RECT{0, 0, cx, cy};
    w->created = true;
    return w;  // entered by the caller, once it is known for what it is
}
}  // namespace

std::recursive_mutex& Lock() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

void SetWindowIndexReach(HWND last) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    const size_t all = kIndexPages * kIndexPageSize;
    const size_t reach = last ? (((uintptr_t)last - kFirstHandle) >> 2) + 1 : all;
    g_indexReach.store(std::min(reach, all), std::memory_order_relaxed);
}

Window* Desktop() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto& t = Handles();
    if (!t.desktop) {
        t.desktop = MakeRoot(L"#32769");
        g_desktopWindow.store(t.desktop, std::memory_order_release);
        Enter(t.desktop);  // among the first handles
    }
    // The desktop follows the size of the virtual screen.
    int cx = 0, cy = 0;
    TavGetScreenSettings(&cx, &cy, nullptr, nullptr);
    t.desktop->rcWindow = t.desktop->rcClient = RECT{0, 0, cx, cy};
    return t.desktop;
}

static Window* MessageRoot() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto& t = Handles();
    if (!t.messageRoot) {
        t.messageRoot = MakeRoot(L"Message");
        t.messageRoot->style &= ~WS_VISIBLE;
        g_messageRootWindow.store(t.messageRoot, std::memory_order_release);
        Enter(t.messageRoot);
    }
    return t.messageRoot;
}

// Bumped whenever a handle leaves the table: the per-thread memory of the
// handles last looked up holds only while it is unchanged.
std::atomic<unsigned> g_handleTableGeneration{1};

namespace {
struct LastHandle {
    HWND hwnd = nullptr;
    Window* window = nullptr;
    unsigned generation = 0;
};
// A few slots, one per handle by its low bits (handles step by 4).
constexpr size_t kHandleSlots = 256;
thread_local LastHandle t_lastHandles[kHandleSlots];
LastHandle& SlotOf(HWND hwnd) { return t_lastHandles[((ULONG_PTR)hwnd >> 2) % kHandleSlots]; }

// The index's answer, remembered in the handle's slot; the table's for the
// desktop (made on first use, and its size follows the screen when it is
// the window asked for, so it is not remembered). Out of line, so that the
// slot's answer costs no more than a look.
__attribute__((noinline)) Window* LookUpHandle(HWND hwnd, LastHandle& last) {
    // Read first: a window gone after this is as one gone after the look-up.
    const unsigned generation = g_handleTableGeneration.load(std::memory_order_acquire);
    std::atomic<Window*>* entry = IndexEntry(hwnd);
    Window* found = entry ? entry->load(std::memory_order_acquire) : nullptr;
    Window* desktop = g_desktopWindow.load(std::memory_order_acquire);
    if (found == nullptr && desktop != nullptr && PastIndex(hwnd)) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        auto it = Handles().pastIndex.find(hwnd);
        found = it == Handles().pastIndex.end() ? nullptr : it->second;
        if (found == desktop) return found;
    }
    if (found != desktop) {
        if (found != nullptr) {
            last.hwnd = hwnd;
            last.window = found;
            last.generation = generation;
        }
        return found;  // or none, once the desktop is made
    }
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto& t = Handles();
    if (!t.desktop || hwnd == t.desktop->handle) Desktop();
    entry = IndexEntry(hwnd);
    return entry ? entry->load(std::memory_order_acquire) : nullptr;
}
}  // namespace

Window* FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    // Messages look up the same window again and again.
    LastHandle& last = SlotOf(hwnd);
    if (last.hwnd == hwnd && last.generation == g_handleTableGeneration.load(std::memory_order_acquire))
        return last.window;
    return LookUpHandle(hwnd, last);
}

bool IsDesktop(const Window* w) { return w && w == g_desktopWindow.load(std::memory_order_relaxed); }
bool IsTopLevel(const Window* w) {
    const Window* parent = w ? w->parent : nullptr;
    if (!parent) return false;
    return parent == g_desktopWindow.load(std::memory_order_relaxed) ||
           parent == g_messageRootWindow.load(std::memory_order_relaxed);
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent && !IsTopLevel(w)) w = w->parent;
    return w && IsTopLevel(w) ? w : nullptr;
}

bool IsChildStyle(const Window* w) { return (w->style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }

static bool IsRoot(const Window* w) {
    return w == g_desktopWindow.load(std::memory_order_relaxed) ||
           w == g_messageRootWindow.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------- classes
// Moves whenever a class comes or goes.
std::atomic<ULONG> g_classStamp{1};

namespace {
// The table's answer, under its lock.
WndClass* FindClassLocked(LPCWSTR name, HINSTANCE inst) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (IS_INTRESOURCE(name)) {
        auto& byAtom = Handles().byAtom;
        auto it = byAtom.find((ATOM)(ULONG_PTR)name);
        return it == byAtom.end() ? nullptr : it->second;
    }
    const std::vector<WndClass*>* named = ClassesNamed(name);
    if (!named) return nullptr;
    WndClass* global = nullptr;
    for (WndClass* c : *named) {
        if (c->inst == inst || !inst) return c;
        if (c->style & CS_GLOBALCLASS) global = c;
    }
    if (global) return global;
    // Classes registered with another instance still serve: a process
    // holds one module in practice, and the framework registers with it.
    return named->front();
}
}  // namespace

// The thread's last answers by name (none among them: a class not there)
// hold while no class came or went; the table is asked under its lock
// otherwise.
WndClass* FindClass(LPCWSTR name, HINSTANCE inst) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) return FindClassLocked(name, inst);
    struct Answer {
        std::wstring name;
        HINSTANCE inst = nullptr;
        WndClass* cls = nullptr;
        ULONG stamp = 0;  // 0: no answer
    };
    static constexpr size_t kAnswers = 4;
    thread_local Answer answers[kAnswers];
    thread_local size_t next = 0;
    // Read first: a class that comes or goes after it makes the answer stale.
    const ULONG stamp = g_classStamp.load(std::memory_order_acquire);
    const size_t length = wcslen(name);
    for (const Answer& a : answers)
        if (a.stamp == stamp && a.inst == inst && a.name.size() == length &&
            wmemcmp(a.name.data(), name, length) == 0)
            return a.cls;
    WndClass* found = FindClassLocked(name, inst);
    Answer& a = answers[next];
    next = (next + 1) % kAnswers;
    a.name.assign(name, length);
    a.inst = inst;
    a.cls = found;
    a.stamp = stamp;
    return found;
}

static ATOM Register(const WNDCLASSEXW& wc) {
    if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) || wc.cbClsExtra < 0 ||
        wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (IS_INTRESOURCE(wc.lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (const std::vector<WndClass*>* named = ClassesNamed(wc.lpszClassName))
        for (WndClass* c : *named)
            if (c->inst == wc.hInstance || (c->style & CS_GLOBALCLASS)) {
                SetLastError(ERROR_CLASS_ALREADY_EXISTS);
                return 0;
            }
    auto c = std::make_unique<WndClass>();
    c->atom = Handles().nextAtom++;
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->inst = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSm = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        if (IS_INTRESOURCE(wc.lpszMenuName)) c->menuId = (ULONG_PTR)wc.lpszMenuName;
        else c->menuName = wc.lpszMenuName;
    }
    c->extra.assign((size_t)wc.cbClsExtra, 0);
    ATOM a = c->atom;
    auto& t = Handles();
    t.byName[std::wstring(FoldedName(wc.lpszClassName).view())].push_back(c.get());
    t.byAtom[a] = c.get();
    t.classes.push_back(std::move(c));
    g_classStamp.fetch_add(1, std::memory_order_acq_rel);
    return a;
}

}  // namespace tuser

using namespace tuser;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*wc);
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return Register(ex);
}

BOOL UnregisterClassW(LPCWSTR name, HINSTANCE inst) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    WndClass* c = FindClass(name, inst);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->windows > 0) {
        SetLastError(1412L);  // ERROR_CLASS_HAS_WINDOWS
        return FALSE;
    }
    // Answers kept of it go stale before it goes.
    g_classStamp.fetch_add(1, std::memory_order_acq_rel);
    auto& t = Handles();
    auto named = t.byName.find(FoldedName(c->name.c_str()).view());
    if (named != t.byName.end()) {
        std::erase(named->second, c);
        if (named->second.empty()) t.byName.erase(named);
    }
    t.byAtom.erase(c->atom);
    auto& cl = t.classes;
    cl.erase(std::remove_if(cl.begin(), cl.end(), [&](auto& p) { return p.get() == c; }), cl.end());
    return TRUE;
}

ULONG TavGetClassStamp() { return g_classStamp.load(std::memory_order_acquire); }

static void FillClassInfo(const WndClass* c, WNDCLASSEXW* wc) {
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->inst;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuId ? (LPCWSTR)c->menuId : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    wc->lpszClassName = c->name.c_str();
    wc->hIconSm = c->iconSm;
}

BOOL GetClassInfoExW(HINSTANCE inst, LPCWSTR name, LPWNDCLASSEXW wc) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    WndClass* c = FindClass(name, inst);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    FillClassInfo(c, wc);
    return c->atom;
}

BOOL GetClassInfoW(HINSTANCE inst, LPCWSTR name, LPWNDCLASSW wc) {
    WNDCLASSEXW ex{};
    ex.cbSize = sizeof(ex);
    BOOL r = GetClassInfoExW(inst, name, &ex);
    if (r && wc) {
        wc->style = ex.style;
        wc->lpfnWndProc = ex.lpfnWndProc;
        wc->cbClsExtra = ex.cbClsExtra;
        wc->cbWndExtra = ex.cbWndExtra;
        wc->hInstance = ex.hInstance;
        wc->hIcon = ex.hIcon;
        wc->hCursor = ex.hCursor;
        wc->hbrBackground = ex.hbrBackground;
        wc->lpszMenuName = ex.lpszMenuName;
        wc->lpszClassName = ex.lpszClassName;
    }
    return r;
}

int GetClassNameW(HWND hwnd, LPWSTR name, int count) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!name || count <= 0) return 0;
    int n = std::min<int>((int)w->cls->name.size(), count - 1);
    wmemcpy(name, w->cls->name.c_str(), (size_t)n);
    name[n] = 0;
    return n;
}

static bool ClassLong(WndClass* c, int index, ULONG_PTR* get, const LONG_PTR* set, size_t size) {
    if (index >= 0) {
        if ((size_t)index + size > c->extra.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return false;
        }
        ULONG_PTR v = 0;
        memcpy(&v, c->extra.data() + index, size);
        *get = v;
        if (set) memcpy(c->extra.data() + index, set, size);
        return true;
    }
    ULONG_PTR old = 0;
    switch (index) {
    case GCL_STYLE: old = c->style; if (set) c->style = (UINT)*set; break;
    case GCLP_WNDPROC: old = (ULONG_PTR)c->proc; if (set) c->proc = (WNDPROC)*set; break;
    case GCLP_HBRBACKGROUND: old = (ULONG_PTR)c->background; if (set) c->background = (HBRUSH)*set; break;
    case GCLP_HCURSOR: old = (ULONG_PTR)c->cursor; if (set) c->cursor = (HCURSOR)*set; break;
    case GCLP_HICON: old = (ULONG_PTR)c->icon; if (set) c->icon = (HICON)*set; break;
    case GCLP_HICONSM: old = (ULONG_PTR)c->iconSm; if (set) c->iconSm = (HICON)*set; break;
    case GCLP_HMODULE: old = (ULONG_PTR)c->inst; if (set) c->inst = (HINSTANCE)*set; break;
    case GCL_CBWNDEXTRA: old = (ULONG_PTR)c->wndExtra; break;
    case GCL_CBCLSEXTRA: old = (ULONG_PTR)c->clsExtra; break;
    case GCW_ATOM: old = c->atom; break;
    case GCLP_MENUNAME: old = c->menuId ? c->menuId : (ULONG_PTR)(c->menuName.empty() ? nullptr : c->menuName.c_str()); break;
    default: SetLastError(ERROR_INVALID_INDEX); return false;
    }
    *get = old;
    return true;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    if (!w) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
    ULONG_PTR v = 0;
    ClassLong(w->cls, index, &v, nullptr, sizeof(LONG_PTR));
    return v;
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    if (!w) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
    ULONG_PTR v = 0;
    ClassLong(w->cls, index, &v, &value, sizeof(LONG_PTR));
    return v;
}

DWORD GetClassLongW(HWND hwnd, int index) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    if (!w) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
    ULONG_PTR v = 0;
    ClassLong(w->cls, index, &v, nullptr, sizeof(DWORD));
    return (DWORD)v;
}

DWORD SetClassLongW(HWND hwnd, int index, LONG value) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    if (!w) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
    ULONG_PTR v = 0;
    LONG_PTR lv = index >= 0 ? (LONG_PTR)(ULONG_PTR)(DWORD)value : (LONG_PTR)value;
    ClassLong(w->cls, index, &v, &lv, sizeof(DWORD));
    return (DWORD)v;
}

WORD GetClassWord(HWND hwnd, int index) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    if (!w) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0; }
    ULONG_PTR v = 0;
    ClassLong(w->cls, index, &v, nullptr, sizeof(WORD));
    return (WORD)v;
}

// ---------------------------------------------------------------- creation

namespace tuser {
// Client rectangle of a window rectangle under the standard frame
// (used by DefWindowProc's WM_NCCALCSIZE and AdjustWindowRectEx).
RECT StandardClient(const Window* w, const RECT& window) {
    RECT f;
    bool menu = false;
    f = NonClientInsets(w->style, w->exStyle, menu);
    RECT c{window.left + f.left, window.top + f.top, window.right - f.right, window.bottom - f.bottom};
    if (w->style & WS_VSCROLL) {
        if (w->exStyle & WS_EX_LEFTSCROLLBAR) c.left += Metric(SM_CXVSCROLL);
        else c.right -= Metric(SM_CXVSCROLL);
    }
    if (w->style & WS_HSCROLL) c.bottom -= Metric(SM_CYHSCROLL);
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}
}  // namespace tuser

BOOL AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rc) return FALSE;
    RECT f;
    // Overlapped windows always have a caption.
    if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
    f = tuser::NonClientInsets(style, exStyle, menu != FALSE);
    rc->left -= f.left;
    rc->top -= f.top;
    rc->right += f.right;
    rc->bottom += f.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu) { return AdjustWindowRectEx(rc, style, menu, 0); }

namespace tuser {
void FreeWindow(Window* w);
LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
void LinkChild(Window* parent, Window* w, HWND after);
void UnlinkChild(Window* w);
}  // namespace tuser

namespace {
std::atomic<DWORD>& ProcessLayout() {
    static std::atomic<DWORD> layout{0};
    return layout;
}
}  // namespace

BOOL SetProcessDefaultLayout(DWORD layout) {
    if (layout & ~(DWORD)LAYOUT_RTL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ProcessLayout().store(layout, std::memory_order_relaxed);
    return TRUE;
}

BOOL GetProcessDefaultLayout(DWORD* layout) {
    if (!layout) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *layout = ProcessLayout().load(std::memory_order_relaxed);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx, int cy,
                     HWND parentHandle, HMENU menu, HINSTANCE inst, LPVOID param) {
    WndClass* cls = FindClass(className, inst);
    if (!cls) {
        SetLastError(1407L);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    bool messageOnly = parentHandle == HWND_MESSAGE;
    if (messageOnly) {
        parent = MessageRoot();
    } else if (parentHandle) {
        Window* p = FromHandle(parentHandle);
        if (!p) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
            parent = p;
        } else {
            // The owner of a top-level window is always a top-level window.
            while (p && !IsTopLevel(p) && !IsRoot(p)) p = p->parent;
            owner = IsRoot(p) ? nullptr : p;
        }
    } else if ((style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
        SetLastError(1406L);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    // A child does not bring the desktop's size up to date.
    Window* desktop = parent ? g_desktopWindow.load(std::memory_order_acquire) : nullptr;
    if (!desktop) desktop = Desktop();
    if (!parent) parent = desktop;

    const bool child = parent != desktop && !messageOnly;
    // A child takes its parent's right-to-left layout unless the parent
    // keeps it to itself.
    if (child && (parent->exStyle & WS_EX_LAYOUTRTL) && !(parent->exStyle & WS_EX_NOINHERITLAYOUT))
        exStyle |= WS_EX_LAYOUTRTL;
    // So does a window without parent or owner when the process asks for it.
    if (!child && !owner && !messageOnly && (ProcessLayout().load(std::memory_order_relaxed) & LAYOUT_RTL))
        exStyle |= WS_EX_LAYOUTRTL;
    const bool overlapped = !child && !(style & WS_POPUP);
    if (overlapped) style |= WS_CLIPSIBLINGS | WS_CAPTION;
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME))) exStyle |= WS_EX_WINDOWEDGE;
    else exStyle &= ~WS_EX_WINDOWEDGE;

    // Default position and size: overlapped windows cascade from the
    // top-left of the screen and take three quarters of it.
    const bool sizeLimits = (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
    int scx = 0, scy = 0;
    if (overlapped || sizeLimits) TavGetScreenSettings(&scx, &scy, nullptr, nullptr);
    if (x == CW_USEDEFAULT) {
        if (overlapped) {
            static int cascade = 0;
            int step = Metric(SM_CYCAPTION) + Metric(SM_CYFRAME);
            x = y = (cascade++ % 8) * step;
        } else {
            x = y = 0;
        }
    }
    if (cx == CW_USEDEFAULT) {
        if (overlapped) {
            cx = scx * 3 / 4;
            cy = scy * 3 / 4;
        } else {
            cx = cy = 0;
        }
    }
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;

    auto* w = new Window;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        w->handle = NewHandle();
        Enter(w);
        cls->windows++;
        // The new window is asked for at once, by its creator's thread.
        LastHandle& last = SlotOf(w->handle);
        last.hwnd = w->handle;
        last.window = w;
        last.generation = g_handleTableGeneration.load(std::memory_order_acquire);
    }
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->inst = inst;
    w->extra.assign((size_t)cls->wndExtra, 0);
    w->owner = owner;
    if (owner) owner->owns = true;
    w->threadId = GetCurrentThreadId();
    w->queue = &CurrentQueue();
    w->messageOnly = messageOnly;
    // A top-level window without a menu of its own gets its class's menu.
    if (!child && !messageOnly && !menu && (cls->menuId || !cls->menuName.empty()))
        menu = LoadMenuW(cls->inst ? cls->inst : inst, cls->menuId ? (LPCWSTR)cls->menuId : cls->menuName.c_str());
    w->id = (UINT_PTR)menu;
    // x is measured from a right-to-left parent's right edge.
    auto placeAt = [&]() {
        w->rcWindow = MirrorInParent(w, RECT{x, y, FarEdge(x, cx), FarEdge(y, cy)});
        w->rcClient = w->rcWindow;
        w->normalRect = w->rcWindow;
    };
    w->parent = parent;
    placeAt();
    w->parent = nullptr;
    // Children go to the bottom of their siblings (creation order is the
    // tab order); top-level windows to the top.
    LinkChild(parent, w, child ? HWND_BOTTOM : HWND_TOP);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menu;
    cs.hwndParent = child ? parent->handle : (owner ? owner->handle : nullptr);
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = (LONG)style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    HWND h = w->handle;
    if (input::CbtHook && input::CbtHook(3 /* HCBT_CREATEWND */, (WPARAM)h, (LPARAM)&cs)) {
        FreeWindow(w);
        return nullptr;
    }

    // Sizing limits.
    if (sizeLimits) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{scx, scy};
        mmi.ptMaxPosition = POINT{0, 0};
        mmi.ptMinTrackSize = POINT{Metric(SM_CXMINTRACK), Metric(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{Metric(SM_CXMAXTRACK), Metric(SM_CYMAXTRACK)};
        CallProc(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        if (!FromHandle(h)) return nullptr;
        cx = std::clamp<int>(cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        cy = std::clamp<int>(cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
        placeAt();
        TouchVisibility(w);
        cs.cx = cx;
        cs.cy = cy;
    }

    if (!CallProc(w, WM_NCCREATE, 0, (LPARAM)&cs)) {
        // Never created: only WM_NCDESTROY follows.
        if (FromHandle(h)) {
            CallProc(w, WM_NCDESTROY, 0, 0);
            if (FromHandle(h)) FreeWindow(w);
        }
        return nullptr;
    }
    if (!FromHandle(h)) return nullptr;
    {
        RECT rc = w->rcWindow;
        CallProc(w, WM_NCCALCSIZE, FALSE, (LPARAM)&rc);
        if (!FromHandle(h)) return nullptr;
        if (rc.right < rc.left) rc.right = rc.left;
        if (rc.bottom < rc.top) rc.bottom = rc.top;
        w->rcClient = rc;
        TouchVisibility(w);  // the window may have shown itself already
    }
    // A top-level window gets its surface when it is first placed, shown or
    // drawn: one that stays hidden clears none.
    if (CallProc(w, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        if (FromHandle(h)) DestroyWindow(h);
        return nullptr;
    }
    if (!FromHandle(h)) return nullptr;
    w->created = true;

    RECT cr = w->rcClient;
    CallProc(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right - cr.left, cr.bottom - cr.top));
    if (!FromHandle(h)) return nullptr;
    const POINT at = LogicalClientPos(w);
    CallProc(w, WM_MOVE, 0, MAKELPARAM(at.x, at.y));
    if (!FromHandle(h)) return nullptr;

    // Tell the parents about the new child.
    if (child && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        for (Window* p = w->parent; p && !IsRoot(p); p = p->parent) {
            Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)w->id), (LPARAM)h);
            if (!FromHandle(h)) return nullptr;
            if ((p->exStyle & WS_EX_NOPARENTNOTIFY) || !IsChildStyle(p)) break;
        }
    }

    if (style & WS_VISIBLE) {
        int cmd = SW_SHOW;
        if (style & WS_MAXIMIZE) cmd = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE) cmd = SW_SHOWMINIMIZED;
        // ShowWindow would see the state bits as already set.
        if (style & (WS_MAXIMIZE | WS_MINIMIZE)) w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        ShowWindow(h, cmd);
    }
    return FromHandle(h) ? h : nullptr;
}

// ---------------------------------------------------------------- destruction
namespace tuser {
void PurgeMessages(Window* w);

void FreeWindow(Window* w) {
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Leave(w);
        ForgetPaint(w);
        g_handleTableGeneration.fetch_add(1, std::memory_order_acq_rel);
        if (w->cls) w->cls->windows--;
    }
    UnlinkChild(w);
    // Owned windows forget their owner.
    if (w->owns) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        ForEachWindow([w](Window* other) {
            if (other->owner == w) other->owner = nullptr;
        });
    }
    PurgeMessages(w);
    if (w->surface) DeleteObject(w->surface);
    if (w->regionHandle) DeleteObject(w->regionHandle);
    delete w;
}
}  // namespace tuser

static void SendDestroy(HWND h) {
    Window* w = FromHandle(h);
    if (!w || w->destroySent) return;
    w->destroySent = true;
    CallProc(w, WM_DESTROY, 0, 0);
    w = FromHandle(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) SendDestroy(k);
}

static void SendNcDestroy(HWND h) {
    Window* w = FromHandle(h);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) SendNcDestroy(k);
    w = FromHandle(h);
    if (!w) return;
    CallProc(w, WM_NCDESTROY, 0, 0);
    // The window's menus go with it, whatever its procedure did.
    menus::WindowGone(h);
    w = FromHandle(h);
    if (w) FreeWindow(w);
}

static void MarkDestroying(Window* w) {
    w->destroying = true;
    for (Window* c : w->children) MarkDestroying(c);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || IsRoot(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (w->destroying) {
        // A window of a tree being destroyed, not reached yet (a child of a
        // window whose owned windows or WM_DESTROY are running): it goes now,
        // as the handler asks; the rest of the tree goes on by handle.
        if (w->destroySent) return TRUE;
        SendDestroy(hwnd);
        SendNcDestroy(hwnd);
        return TRUE;
    }
    if (input::CbtHook && input::CbtHook(4 /* HCBT_DESTROYWND */, (WPARAM)hwnd, 0)) return FALSE;

    if (IsChildStyle(w) && !IsTopLevel(w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        for (Window* p = w->parent; p && !IsRoot(p); p = p->parent) {
            Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)w->id), (LPARAM)hwnd);
            if (!FromHandle(hwnd)) return TRUE;
            if ((p->exStyle & WS_EX_NOPARENTNOTIFY) || !IsChildStyle(p)) break;
        }
    }
    w = FromHandle(hwnd);
    if (!w || w->destroying) return TRUE;

    if (w->style & WS_VISIBLE) {
        if (IsChildStyle(w) && !IsTopLevel(w))
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        else
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        w = FromHandle(hwnd);
        if (!w) return TRUE;
    }
    MarkDestroying(w);
    if (input::WindowGone) input::WindowGone(w, true);
    // Losing the capture or focus may have let a handler destroy it.
    w = FromHandle(hwnd);
    if (!w) return TRUE;

    // Owned windows go first.
    std::vector<HWND> owned;
    if (w->owns) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        ForEachWindow([w, &owned](Window* other) {
            if (other->owner == w && !other->destroying) owned.push_back(other->handle);
        });
    }
    for (HWND o : owned) DestroyWindow(o);
    // An owned window's handler may have destroyed this one meanwhile.
    w = FromHandle(hwnd);
    if (!w || w->destroySent) return TRUE;

    if (IsTopLevel(w)) NotifyDisplay(w, TAV_DISPLAY_DESTROYED, nullptr);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }
BOOL IsWindowUnicode(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

// ---------------------------------------------------------------- window longs
static bool ExtraAccess(Window* w, int index, size_t size, LONG_PTR* old, const LONG_PTR* set) {
    if (index < 0 || (size_t)index + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    LONG_PTR v = 0;
    memcpy(&v, w->extra.data() + index, size);
    if (size == sizeof(DWORD)) v = (LONG_PTR)(LONG)(DWORD)v;
    *old = v;
    if (set) memcpy(w->extra.data() + index, set, size);
    return true;
}

static LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
    Window* w = FromHandle(hwnd);
    if (!w || IsRoot(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    SetLastError(0);
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT ss;
        ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        ss.styleNew = (DWORD)value;
        old = (LONG_PTR)(LONG)ss.styleOld;
        CallProc(w, WM_STYLECHANGING, (WPARAM)index, (LPARAM)&ss);
        if (!(w = FromHandle(hwnd))) return old;
        if (index == GWL_STYLE) {
            // The visibility bit follows ShowWindow, not this call.
            const DWORD was = w->style;
            w->style = (ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
            if ((ss.styleNew ^ ss.styleOld) & WS_VISIBLE) {
                w->style = (w->style & ~WS_VISIBLE) | (ss.styleNew & WS_VISIBLE);
                MarkShown(w);  // a pending update region may show now
                if ((w->style & WS_VISIBLE) && IsTopLevel(w)) SyncSurface(w);
            }
            // What shows and what clips (the extended styles clip nothing).
            if ((w->style ^ was) & (WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) TouchVisibility(w);
        } else {
            w->exStyle = ss.styleNew;
        }
        CallProc(w, WM_STYLECHANGED, (WPARAM)index, (LPARAM)&ss);
        return old;
    }
    case GWLP_WNDPROC: old = (LONG_PTR)w->proc; w->proc = (WNDPROC)value; return old;
    case GWLP_ID: old = (LONG_PTR)w->id; w->id = (UINT_PTR)value; return old;
    case GWLP_USERDATA: old = w->userData; w->userData = value; return old;
    case GWLP_HINSTANCE: old = (LONG_PTR)w->inst; w->inst = (HINSTANCE)value; return old;
    case GWLP_HWNDPARENT: {
        // Changes the owner of a top-level window.
        old = (LONG_PTR)(w->owner ? w->owner->handle : nullptr);
        if (IsTopLevel(w)) {
            Window* o = FromHandle((HWND)value);
            while (o && !IsTopLevel(o) && !IsRoot(o)) o = o->parent;
            w->owner = (o && !IsRoot(o) && o != w) ? o : nullptr;
            if (w->owner) w->owner->owns = true;
        }
        return old;
    }
    default:
        ExtraAccess(w, index, size, &old, &value);
        return old;
    }
}

static LONG_PTR GetLong(HWND hwnd, int index, size_t size) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE: return (LONG_PTR)(LONG)w->style;
    case GWL_EXSTYLE: return (LONG_PTR)(LONG)w->exStyle;
    case GWLP_WNDPROC: return (LONG_PTR)w->proc;
    case GWLP_ID: return (LONG_PTR)w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_HINSTANCE: return (LONG_PTR)w->inst;
    case GWLP_HWNDPARENT:
        if (IsTopLevel(w)) return (LONG_PTR)(w->owner ? w->owner->handle : nullptr);
        return (LONG_PTR)(w->parent ? w->parent->handle : nullptr);
    default: {
        LONG_PTR v = 0;
        ExtraAccess(w, index, size, &v, nullptr);
        return v;
    }
    }
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) { return GetLong(hwnd, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return SetLong(hwnd, index, value, sizeof(LONG_PTR)); }
LONG GetWindowLongW(HWND hwnd, int index) { return (LONG)GetLong(hwnd, index, sizeof(LONG)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE) ? (LONG_PTR)(DWORD)value : (LONG_PTR)value;
    return (LONG)SetLong(hwnd, index, v, sizeof(LONG));
}
WORD GetWindowWord(HWND hwnd, int index) { return (WORD)GetLong(hwnd, index, sizeof(WORD)); }
WORD SetWindowWord(HWND hwnd, int index, WORD value) { return (WORD)SetLong(hwnd, index, value, sizeof(WORD)); }

// ---------------------------------------------------------------- text
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return (BOOL)SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)text);
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int count) {
    if (text && count > 0) text[0] = 0;
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!text || count <= 0) return 0;
    if (w->threadId != GetCurrentThreadId()) return InternalGetWindowText(hwnd, text, count);
    return (int)SendMessageW(hwnd, WM_GETTEXT, (WPARAM)count, (LPARAM)text);
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return (int)SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

int InternalGetWindowText(HWND hwnd, LPWSTR text, int count) {
    Window* w = FromHandle(hwnd);
    if (!w || !text || count <= 0) return 0;
    std::lock_guard<std::recursive_mutex> g(Lock());
    int n = std::min<int>((int)w->text.size(), count - 1);
    wmemcpy(text, w->text.c_str(), (size_t)n);
    text[n] = 0;
    return n;
}

// ---------------------------------------------------------------- properties
static std::wstring PropKey(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring((unsigned)(ULONG_PTR)name);
    std::wstring k = name;
    for (auto& c : k) c = (wchar_t)towupper(c);
    return k;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
    Window* w = FromHandle(hwnd);
    if (!w || !name) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::recursive_mutex> g(Lock());
    w->props[PropKey(name)] = data;
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    Window* w = FromHandle(hwnd);
    if (!w || !name) return nullptr;
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto it = w->props.find(PropKey(name));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    Window* w = FromHandle(hwnd);
    if (!w || !name) return nullptr;
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto it = w->props.find(PropKey(name));
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

int EnumPropsExW(HWND hwnd, PROPENUMPROCEXW proc, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w || !proc) return -1;
    std::vector<std::pair<std::wstring, HANDLE>> all(w->props.begin(), w->props.end());
    int last = -1;
    for (auto& p : all) {
        last = proc(hwnd, p.first.data(), p.second, (ULONG_PTR)lParam);
        if (!last) break;
    }
    return last;
}

// ---------------------------------------------------------------- queries
HWND GetDesktopWindow() { return Desktop()->handle; }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId) *processId = GetCurrentProcessId();
    return w->threadId ? w->threadId : GetCurrentThreadId();
}

BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO info) {
    Window* w = FromHandle(hwnd);
    if (!w || !info) return FALSE;
    info->rcWindow = ScreenWindowRect(w);
    info->rcClient = ScreenClientRect(w);
    info->dwStyle = w->style;
    info->dwExStyle = w->exStyle;
    info->dwWindowStatus = (w->queue && w->queue->active == hwnd) ? WS_ACTIVECAPTION : 0;
    info->cxWindowBorders = (UINT)(w->rcClient.left - w->rcWindow.left);
    info->cyWindowBorders = (UINT)(w->rcWindow.bottom - w->rcClient.bottom);
    info->atomWindowType = w->cls->atom;
    info->wCreatorVersion = 0x0601;
    return TRUE;
}

static bool MatchesFind(Window* w, LPCWSTR cls, LPCWSTR name) {
    if (cls) {
        bool m = IS_INTRESOURCE(cls) ? w->cls->atom == (ATOM)(ULONG_PTR)cls : SameName(w->cls->name, cls);
        if (!m) return false;
    }
    if (name && w->text != name) return false;
    return true;
}

HWND FindWindowExW(HWND parentHandle, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    Window* parent = parentHandle ? (parentHandle == HWND_MESSAGE ? MessageRoot() : FromHandle(parentHandle)) : Desktop();
    if (!parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> g(Lock());
    bool started = childAfter == nullptr;
    for (Window* c : parent->children) {
        if (!started) {
            if (c->handle == childAfter) started = true;
            continue;
        }
        if (MatchesFind(c, className, windowName)) return c->handle;
    }
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) { return FindWindowExW(nullptr, nullptr, className, windowName); }

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = FromHandle(dialog);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (Window* c : w->children)
        if ((int)c->id == id) return c->handle;
    SetLastError(1421L);  // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !IsChildStyle(w) || IsTopLevel(w)) return 0;
    return (int)w->id;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(dialog, id);
    return h ? SendMessageW(h, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND h = GetDlgItem(dialog, id);
    return h ? SetWindowTextW(h, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int count) {
    HWND h = GetDlgItem(dialog, id);
    if (!h) {
        if (text && count > 0) text[0] = 0;
        return 0;
    }
    return (UINT)GetWindowTextW(h, text, count);
}
