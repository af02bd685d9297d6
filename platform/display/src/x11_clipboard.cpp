// The clipboard between the program and other X programs (the CLIPBOARD
// selection), and the text the user selected last (the PRIMARY selection),
// both as the inter-client conventions have them: TARGETS, TIMESTAMP and
// MULTIPLE answered, data larger than one request sent in pieces (INCR).
// A hidden bridge window listens to the platform's clipboard:
// when a window of ours puts data there, the bridge takes the selection and
// answers other programs' requests from it: text, the "HTML Format" block
// as text/html, images as PNG, and the registered formats under targets of
// their names (x11_transfer.cpp). When another program takes the
// selection, the bridge asks what it offers and becomes the owner of the
// platform's clipboard with those formats promised, fetching each from the
// server when someone asks for it (WM_RENDERFORMAT).
#include "platform/display/src/x11_transfer.h"

#include "core/unicode.h"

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

// When the bridge took each selection (CurrentTime: it has not).
Time g_clipboardTime = CurrentTime;
Time g_primaryTime = CurrentTime;
// The selected text's offer last taken to the server.
DWORD g_selectedNumber = 0;

bool IsTimeNotice(const XEvent& ev, void* data) {
    auto* c = (Conn*)data;
    return ev.type == PropertyNotify && ev.xproperty.window == c->bridgeX &&
           ev.xproperty.atom == c->atoms.timestamp;
}

// The server's time now, for taking a selection: that of a property change
// of the bridge's own. Never CurrentTime, which leaves requests of the past
// unanswerable; and no older event's time, which the server ignores when
// another program took the selection after it.
Time ServerTime(Conn& c) {
    XChangeProperty(c.dpy, c.bridgeX, c.atoms.timestamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XFlush(c.dpy);
    XEvent ev;
    if (WaitForEvent(c, &ev, 1000, IsTimeNotice, &c)) return ev.xproperty.time;
    return c.lastTime;
}

// The platform's clipboard changed: data of ours goes to the server.
void TakeSelection(Conn& c) {
    if (GetClipboardOwner() == c.bridge) return;
    // Open elsewhere: whoever has it tells again when it changed.
    if (!OpenClipboard(c.bridge)) return;
    const bool offered = !OffersFor(c, OpenFormats()).empty();
    CloseClipboard();
    if (offered) {
        const Time time = ServerTime(c);
        XSetSelectionOwner(c.dpy, c.atoms.clipboard, c.bridgeX, time);
        g_clipboardTime = XGetSelectionOwner(c.dpy, c.atoms.clipboard) == c.bridgeX ? time : CurrentTime;
    } else if (XGetSelectionOwner(c.dpy, c.atoms.clipboard) == c.bridgeX) {
        XSetSelectionOwner(c.dpy, c.atoms.clipboard, None, c.lastTime);
        g_clipboardTime = CurrentTime;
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

// The text selected last as bytes of the platform's clipboard text.
bool SelectedBytes(Conn& c, Atom target, std::string* bytes, Atom* type) {
    std::wstring text;
    TavGetSelectedText(&text);
    Offer offer{};
    if (text.empty() || !FindOffer(OffersFor(c, {CF_UNICODETEXT}), target, &offer)) return false;
    const std::vector<unsigned char> wide = TavToUtf16LE(text.c_str(), text.size());
    return Export(c, offer, std::string(wide.begin(), wide.end()), bytes, type);
}

// Data sent in pieces: each piece when the requestor has deleted the one
// before, an empty one at the end.
struct PiecesOut {
    ::Window requestor;
    Atom property;
    Atom type;
    std::string bytes;
    size_t sent;
    ULONGLONG last;  // tick of the last step
};
std::vector<PiecesOut> g_outgoing;

constexpr size_t kPieceBytes = 256u << 10;
constexpr size_t kLargeBytes = 4 * kPieceBytes;
constexpr ULONGLONG kPieceWaitMs = 10000;  // a requestor silent this long is given up

bool IsOurs(Conn& c, ::Window w) { return w == c.bridgeX || c.byX.count(w) != 0; }

// The requestor's property changes are heard while a transfer to it runs.
void Listen(Conn& c, ::Window requestor, bool on) {
    if (IsOurs(c, requestor)) return;
    if (!on)
        for (const PiecesOut& o : g_outgoing)
            if (o.requestor == requestor) return;
    XSelectInput(c.dpy, requestor, on ? PropertyChangeMask : NoEventMask);
}

void GiveUpSilent(Conn& c) {
    const ULONGLONG now = GetTickCount64();
    for (size_t i = 0; i < g_outgoing.size();) {
        if (now - g_outgoing[i].last < kPieceWaitMs) {
            ++i;
            continue;
        }
        const ::Window requestor = g_outgoing[i].requestor;
        g_outgoing.erase(g_outgoing.begin() + (long)i);
        Listen(c, requestor, false);
    }
}

// Puts the bytes on the requestor's property: at once when they are few,
// else (megabytes, or more than one request carries) announced as INCR
// with their size and sent in pieces.
void Deliver(Conn& c, ::Window requestor, Atom property, Atom type, const std::string& bytes) {
    if (bytes.size() <= kLargeBytes && PutProperty(c, requestor, property, type, bytes)) return;
    for (size_t i = 0; i < g_outgoing.size(); ++i)
        if (g_outgoing[i].requestor == requestor && g_outgoing[i].property == property) {
            g_outgoing.erase(g_outgoing.begin() + (long)i);
            break;
        }
    Listen(c, requestor, true);
    const long size = (long)std::min<size_t>(bytes.size(), 0x7FFFFFFF);
    XChangeProperty(c.dpy, requestor, property, c.atoms.incr, 32, PropModeReplace, (const unsigned char*)&size, 1);
    g_outgoing.push_back(PiecesOut{requestor, property, type, bytes, 0, GetTickCount64()});
}

// The requestor deleted the property: the next piece, or the end.
void NextPiece(Conn& c, const XPropertyEvent& e) {
    for (size_t i = 0; i < g_outgoing.size(); ++i) {
        PiecesOut& o = g_outgoing[i];
        if (o.requestor != e.window || o.property != e.atom) continue;
        const size_t n = std::min(kPieceBytes, o.bytes.size() - o.sent);
        XChangeProperty(c.dpy, o.requestor, o.property, o.type, 8, PropModeReplace,
                        (const unsigned char*)o.bytes.data() + o.sent, (int)n);
        o.sent += n;
        o.last = GetTickCount64();
        if (n == 0) {
            const ::Window requestor = o.requestor;
            g_outgoing.erase(g_outgoing.begin() + (long)i);
            Listen(c, requestor, false);
        }
        XFlush(c.dpy);
        return;
    }
}

// One target of a selection of ours onto the requestor's property; false
// when there is nothing to give.
bool Convert(Conn& c, Atom selection, Atom target, ::Window requestor, Atom property) {
    const Atoms& a = c.atoms;
    const Atom multiple = XInternAtom(c.dpy, "MULTIPLE", False);
    const bool clipboard = selection == a.clipboard;
    if (target == a.targets) {
        std::vector<Atom> targets{a.targets, a.timestamp, multiple};
        if (clipboard) {
            if (OpenClipboard(c.bridge)) {
                for (const Offer& o : OffersFor(c, OpenFormats())) targets.push_back(o.target);
                CloseClipboard();
            }
        } else {
            for (const Offer& o : OffersFor(c, {CF_UNICODETEXT})) targets.push_back(o.target);
        }
        std::vector<long> items(targets.begin(), targets.end());
        XChangeProperty(c.dpy, requestor, property, XA_ATOM, 32, PropModeReplace, (const unsigned char*)items.data(),
                        (int)items.size());
        return true;
    }
    if (target == a.timestamp) {
        const long time = (long)(clipboard ? g_clipboardTime : g_primaryTime);
        XChangeProperty(c.dpy, requestor, property, XA_INTEGER, 32, PropModeReplace, (const unsigned char*)&time, 1);
        return true;
    }
    if (target == multiple) return false;  // not inside MULTIPLE
    std::string bytes;
    Atom type = None;
    if (!(clipboard ? OwnBytes(c, target, &bytes, &type) : SelectedBytes(c, target, &bytes, &type))) return false;
    Deliver(c, requestor, property, type, bytes);
    return true;
}

// MULTIPLE: the property holds pairs of target and property; each is
// converted, and a pair that cannot be has its property replaced by None.
bool ConvertMany(Conn& c, Atom selection, ::Window requestor, Atom property) {
    const Atom pairType = XInternAtom(c.dpy, "ATOM_PAIR", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.dpy, requestor, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    std::vector<long> pairs;
    if (data && format == 32) pairs.assign((const long*)data, (const long*)data + (count & ~1ul));
    if (data) XFree(data);
    if (pairs.empty()) return false;
    for (size_t i = 0; i < pairs.size(); i += 2)
        if (pairs[i + 1] == None || !Convert(c, selection, (Atom)pairs[i], requestor, (Atom)pairs[i + 1]))
            pairs[i + 1] = None;
    XChangeProperty(c.dpy, requestor, property, type == None ? pairType : type, 32, PropModeReplace,
                    (const unsigned char*)pairs.data(), (int)pairs.size());
    return true;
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
    const Atoms& a = c.atoms;
    const bool ours = r.owner == c.bridgeX && (r.selection == a.clipboard || r.selection == XA_PRIMARY);
    const Time since = r.selection == a.clipboard ? g_clipboardTime : g_primaryTime;
    GiveUpSilent(c);
    if (!ours || (r.time != CurrentTime && since != CurrentTime && r.time < since)) {
        // Not ours, or asked of a time before we had it: refused.
    } else if (r.target == XInternAtom(c.dpy, "MULTIPLE", False)) {
        // Needs the property that names the pairs.
        if (r.property != None && ConvertMany(c, r.selection, r.requestor, r.property))
            reply.xselection.property = r.property;
    } else {
        // Old requestors name no property: the target's name serves.
        const Atom property = r.property != None ? r.property : r.target;
        if (Convert(c, r.selection, r.target, r.requestor, property)) reply.xselection.property = property;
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
    g_outgoing.clear();
    g_clipboardTime = g_primaryTime = CurrentTime;
    // Only selections made from now on are offered.
    g_selectedNumber = TavGetSelectedText(nullptr);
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

void ApplySelectedText(Conn& c) {
    if (c.dead || !c.bridgeX) return;
    std::wstring text;
    const DWORD number = TavGetSelectedText(&text);
    if (number == g_selectedNumber) return;
    g_selectedNumber = number;
    if (text.empty()) {
        // The selected text is gone: what it was is no longer offered.
        if (XGetSelectionOwner(c.dpy, XA_PRIMARY) == c.bridgeX)
            XSetSelectionOwner(c.dpy, XA_PRIMARY, None, ServerTime(c));
        g_primaryTime = CurrentTime;
        XFlush(c.dpy);
        return;
    }
    const Time time = ServerTime(c);
    XSetSelectionOwner(c.dpy, XA_PRIMARY, c.bridgeX, time);
    g_primaryTime = XGetSelectionOwner(c.dpy, XA_PRIMARY) == c.bridgeX ? time : CurrentTime;
    XFlush(c.dpy);
}

void StopClipboard(Conn& c) {
    if (c.bridge) {
        RemoveClipboardFormatListener(c.bridge);
        // The promised text is fetched before the bridge goes.
        DestroyWindow(c.bridge);
    }
    if (c.bridgeX) XDestroyWindow(c.dpy, c.bridgeX);
    for (const PiecesOut& o : g_outgoing)
        if (!IsOurs(c, o.requestor)) XSelectInput(c.dpy, o.requestor, NoEventMask);
    g_outgoing.clear();
    g_clipboardTime = g_primaryTime = CurrentTime;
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
        if (ev.xselectionclear.selection == XA_PRIMARY) {
            // Another program's selection is the one of the moment now.
            g_primaryTime = CurrentTime;
            TavDropSelectedText();
            g_selectedNumber = TavGetSelectedText(nullptr);
            return true;
        }
        if (ev.xselectionclear.selection == c.atoms.clipboard) g_clipboardTime = CurrentTime;
        // Without the fixes extension this is the only news of a new owner.
        if (ev.xselectionclear.selection == c.atoms.clipboard && c.xfixesEvent < 0) Promise(c);
        return true;
    case PropertyNotify:
        if (ev.xproperty.state == PropertyDelete) NextPiece(c, ev.xproperty);
        return true;  // else late parts of a transfer that was given up
    case SelectionNotify:
        return true;
    default:
        return false;
    }
}

}  // namespace tx11
