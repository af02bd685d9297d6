// Window subclass chains: a window with subclass procedures has the router
// below as its window procedure; the chain, kept in a window property,
// holds the procedures and the window procedure it replaced.

#include "controls/commctrl.h"

#include <algorithm>
#include <vector>

namespace {

const wchar_t kChainProp[] = L"TavSubclassChain";

struct Link {
    SUBCLASSPROC proc;
    UINT_PTR id;
    DWORD_PTR ref;
    bool removed = false;
};

struct Chain {
    WNDPROC original = nullptr;
    std::vector<Link> links;    // oldest first; the newest sees a message first
    std::vector<size_t> calls;  // index of the link each nested call is in
    bool gone = false;          // the window had WM_NCDESTROY
};

Chain* ChainOf(HWND h) { return static_cast<Chain*>(GetPropW(h, kChainProp)); }

Link* FindLink(Chain* c, SUBCLASSPROC proc, UINT_PTR id) {
    if (!c) return nullptr;
    for (Link& k : c->links)
        if (!k.removed && k.proc == proc && k.id == id) return &k;
    return nullptr;
}

LRESULT CALLBACK Router(HWND h, UINT msg, WPARAM w, LPARAM l);

// Drops removed links once no call is inside the chain, and the chain
// itself when it is empty and the window can have its procedure back (no
// one has put another in front of the router) or is gone. A window
// destroyed from inside one of its links is tidied when that call returns.
void Tidy(HWND h, Chain* c) {
    if (!c->calls.empty()) return;
    c->links.erase(std::remove_if(c->links.begin(), c->links.end(), [](const Link& k) { return k.removed; }),
                   c->links.end());
    if (!c->links.empty()) return;
    const bool front = !c->gone && (WNDPROC)GetWindowLongPtrW(h, GWLP_WNDPROC) == Router;
    if (!front && !c->gone) return;  // still forwards to the original
    if (front) SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)c->original);
    RemovePropW(h, kChainProp);
    delete c;
}

// Calls the first live link below `below` (all links: links.size()), or
// the original procedure after the last.
LRESULT CallFrom(HWND h, Chain* c, size_t below, UINT msg, WPARAM w, LPARAM l) {
    size_t i = below;
    while (i > 0 && c->links[i - 1].removed) --i;
    if (i == 0) return CallWindowProcW(c->original, h, msg, w, l);
    const Link k = c->links[i - 1];
    c->calls.push_back(i - 1);
    LRESULT r = k.proc(h, msg, w, l, k.id, k.ref);
    c->calls.pop_back();
    return r;
}

LRESULT CALLBACK Router(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Chain* c = ChainOf(h);
    if (!c) return DefWindowProcW(h, msg, w, l);
    LRESULT r = CallFrom(h, c, c->links.size(), msg, w, l);
    if (msg == WM_NCDESTROY) {
        // The window is gone: whatever procedure did not take itself out goes now.
        c->gone = true;
        for (Link& k : c->links) k.removed = true;
    }
    Tidy(h, c);
    return r;
}

}  // namespace

BOOL SetWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR ref) {
    if (!IsWindow(h) || !proc) return FALSE;
    Chain* c = ChainOf(h);
    if (Link* k = FindLink(c, proc, id)) {
        k->ref = ref;
        return TRUE;
    }
    if (!c) {
        c = new Chain;
        c->original = (WNDPROC)GetWindowLongPtrW(h, GWLP_WNDPROC);
        SetPropW(h, kChainProp, c);
        SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)Router);
    }
    c->links.push_back(Link{proc, id, ref});
    return TRUE;
}

BOOL GetWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* ref) {
    Link* k = FindLink(ChainOf(h), proc, id);
    if (ref) *ref = k ? k->ref : 0;
    return k != nullptr;
}

BOOL RemoveWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id) {
    Chain* c = ChainOf(h);
    Link* k = FindLink(c, proc, id);
    if (!k) return FALSE;
    k->removed = true;
    Tidy(h, c);
    return TRUE;
}

LRESULT DefSubclassProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Chain* c = ChainOf(h);
    if (!c) return DefWindowProcW(h, msg, w, l);
    // Called from a link: on to the one below it. Called from outside the
    // chain: the whole chain.
    size_t below = c->calls.empty() ? c->links.size() : c->calls.back();
    return CallFrom(h, c, below, msg, w, l);
}
