// The clipboard between the program and other X programs (the CLIPBOARD
// selection). A hidden bridge window listens to the platform's clipboard:
// when a window of ours puts data there, the bridge takes the selection and
// answers other programs' requests from it: text, the "HTML Format" block
// as text/html, images as PNG, and the registered formats under targets of
// their names (x11_transfer.cpp). When another program takes the
// selection, the bridge asks what it offers and becomes the owner of the
// platform's clipboard with those formats promised, fetching each from the
// server when someone asks for it (WM_RENDERFORMAT).
#include "platform/display/src/x11_transfer.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstdio>

namespace tx11 {

namespace {

const wchar_t kBridgeClass[] = L"TavX11ClipboardBridge";

// What the selection's owner offers, by format (empty: text, asked for
// blindly when the owner names no targets).
std::vector<Offer> g_promised;

// The bridge owns the platform's clipboard with the owner's formats
// promised.
void Promise(Conn& c) {
    std::vector<Atom> targets;
    const bool named = FetchTargets(c, c.atoms.clipboard, c.lastTime, &targets);
    g_promised = named ? FormatsFrom(c, targets) : std::vector<Offer>{};
    if (!OpenClipboard(c.bridge)) return;
    EmptyClipboard();
    if (!named) SetClipboardData(CF_UNICODETEXT, nullptr);
    for (const Offer& o : g_promised) SetClipboardData(o.format, nullptr);
    CloseClipboard();
}

// The formats on the platform's clipboard (which the caller opened).
std::vector<UINT> OpenFormats() {
    std::vector<UINT> formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    return formats;
}

// The platform's clipboard changed: data of ours goes to the server.
void TakeSelection(Conn& c) {
    if (GetClipboardOwner() == c.bridge) return;
    // Open elsewhere: whoever has it tells again when it changed.
    if (!OpenClipboard(c.bridge)) return;
    const bool offered = !OffersFor(c, OpenFormats()).empty();
    CloseClipboard();
    if (offered) {
        XSetSelectionOwner(c.dpy, c.atoms.clipboard, c.bridgeX, c.lastTime);
    } else if (XGetSelectionOwner(c.dpy, c.atoms.clipboard) == c.bridgeX) {
        XSetSelectionOwner(c.dpy, c.atoms.clipboard, None, c.lastTime);
    }
    XFlush(c.dpy);
}

// WM_RENDERFORMAT: a format of the X selection into the platform's
// clipboard (nothing when the owner does not answer in time or sends what
// cannot be read).
void Render(Conn& c, UINT format) {
    std::string bytes;
    Atom type = None;
    if (g_promised.empty()) {
        // Text of an owner that names no targets.
        if (format != CF_UNICODETEXT) return;
        Offer utf8{c.atoms.utf8String, CF_UNICODETEXT, Carry::Text};
        Offer latin1{XA_STRING, CF_UNICODETEXT, Carry::Text};
        const Fetched got = FetchSelection(c, c.atoms.clipboard, utf8.target, c.lastTime, &bytes, &type);
        HGLOBAL h = nullptr;
        if (got == Fetched::Data && type == c.atoms.utf8String) {
            h = Import(c, utf8, bytes, type);
        } else if (got == Fetched::Refused &&
                   FetchSelection(c, c.atoms.clipboard, XA_STRING, c.lastTime, &bytes, &type) == Fetched::Data &&
                   type == XA_STRING) {
            h = Import(c, latin1, bytes, type);
        }
        if (h) SetClipboardData(CF_UNICODETEXT, h);
        return;
    }
    for (const Offer& o : g_promised) {
        if (o.format != format) continue;
        if (FetchSelection(c, c.atoms.clipboard, o.target, c.lastTime, &bytes, &type) != Fetched::Data) return;
        if (HGLOBAL h = Import(c, o, bytes, type)) SetClipboardData(format, h);
        return;
    }
}

void RenderAll(Conn& c) {
    if (g_promised.empty()) {
        Render(c, CF_UNICODETEXT);
        return;
    }
    const std::vector<Offer> promised = g_promised;
    for (const Offer& o : promised) Render(c, o.format);
}

// The bytes of a target made of our clipboard's data; false when we have
// none for it.
bool OwnBytes(Conn& c, Atom target, std::string* bytes, Atom* type) {
    if (!OpenClipboard(c.bridge)) return false;
    bool ok = false;
    Offer offer{};
    if (FindOffer(OffersFor(c, OpenFormats()), target, &offer)) {
        HANDLE data = GetClipboardData(offer.format);
        ok = data && Export(c, offer, BlockBytes((HGLOBAL)data), bytes, type);
    }
    CloseClipboard();
    return ok;
}

void Answer(Conn& c, const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = c.dpy;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.property = None;
    reply.xselection.time = r.time;
    const Atom property = r.property != None ? r.property : r.target;
    const Atoms& a = c.atoms;
    std::string bytes;
    Atom type = None;
    if (r.selection != a.clipboard || r.owner != c.bridgeX) {
        // Not ours: refused.
    } else if (r.target == a.targets) {
        std::vector<Atom> targets{a.targets};
        if (OpenClipboard(c.bridge)) {
            for (const Offer& o : OffersFor(c, OpenFormats())) targets.push_back(o.target);
            CloseClipboard();
        }
        std::vector<long> items(targets.begin(), targets.end());
        XChangeProperty(c.dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)items.data(), (int)items.size());
        reply.xselection.property = property;
    } else if (OwnBytes(c, r.target, &bytes, &type)) {
        // One request carries it, or it is refused.
        if (PutProperty(c, r.requestor, property, type, bytes)) reply.xselection.property = property;
    }
    XSendEvent(c.dpy, r.requestor, False, 0, &reply);
    XFlush(c.dpy);
}

// The bridge talks with the server outside the loop: events that came
// along meanwhile are left for the loop.
LRESULT CALLBACK BridgeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Conn* c = Current();
    switch (msg) {
    case WM_CLIPBOARDUPDATE:
        if (c && !c->dead) {
            TakeSelection(*c);
            MarkTakenEvents(*c);
        }
        return 0;
    case WM_RENDERFORMAT:
        if (c && !c->dead) {
            Render(*c, (UINT)wParam);
            MarkTakenEvents(*c);
        }
        return 0;
    case WM_RENDERALLFORMATS:
        if (c && !c->dead && OpenClipboard(hwnd)) {
            if (GetClipboardOwner() == hwnd) RenderAll(*c);
            CloseClipboard();
            MarkTakenEvents(*c);
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void StartClipboard(Conn& c) {
    InternTransferAtoms(c);
    g_promised.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = BridgeProc;
    wc.lpszClassName = kBridgeClass;
    RegisterClassW(&wc);
    c.bridge = CreateWindowExW(0, kBridgeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    c.bridgeX = XCreateWindow(c.dpy, c.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attrs);
    if (c.xfixesEvent >= 0) XFixesSelectSelectionInput(c.dpy, c.bridgeX, c.atoms.clipboard, XFixesSetSelectionOwnerNotifyMask);
    AddClipboardFormatListener(c.bridge);
    const ::Window owner = XGetSelectionOwner(c.dpy, c.atoms.clipboard);
    if (owner != None) Promise(c);
    else TakeSelection(c);
}

void StopClipboard(Conn& c) {
    if (c.bridge) {
        RemoveClipboardFormatListener(c.bridge);
        // The promised text is fetched before the bridge goes.
        DestroyWindow(c.bridge);
    }
    if (c.bridgeX) XDestroyWindow(c.dpy, c.bridgeX);
    c.bridge = nullptr;
    c.bridgeX = 0;
}

bool HandleClipboardEvent(Conn& c, XEvent& ev) {
    if (c.xfixesEvent >= 0 && ev.type == c.xfixesEvent + XFixesSelectionNotify) {
        auto& e = (XFixesSelectionNotifyEvent&)ev;
        if (e.selection == c.atoms.clipboard && e.owner != c.bridgeX && e.owner != None) Promise(c);
        return true;
    }
    switch (ev.type) {
    case SelectionRequest:
        if (!HandleDndEvent(c, ev)) Answer(c, ev.xselectionrequest);
        return true;
    case SelectionClear:
        // Without the fixes extension this is the only news of a new owner.
        if (ev.xselectionclear.selection == c.atoms.clipboard && c.xfixesEvent < 0) Promise(c);
        return true;
    case SelectionNotify:
    case PropertyNotify:
        return true;  // late parts of a transfer that was given up
    default:
        return false;
    }
}

}  // namespace tx11
