// Clipboard text between the program and other X programs (the CLIPBOARD
// selection). A hidden bridge window listens to the platform's clipboard:
// when a window of ours puts text there, the bridge takes the selection and
// answers other programs' requests (UTF8_STRING, STRING, TEXT) from it.
// When another program takes the selection, the bridge becomes the owner of
// the platform's clipboard with CF_UNICODETEXT promised, and fetches the
// text from the server when someone asks for it (WM_RENDERFORMAT).
#include "platform/display/src/x11_internal.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <climits>
#include <cstdio>

namespace tx11 {

namespace {

constexpr size_t kMaxTransfer = 64u << 20;  // bytes taken from another program
constexpr int kTransferWaitMs = 2000;

const wchar_t kBridgeClass[] = L"TavX11ClipboardBridge";

// The bridge owns the platform's clipboard with the X text promised.
void Promise(Conn& c) {
    if (!OpenClipboard(c.bridge)) return;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
}

bool OwnText(std::wstring* text) {
    Conn* c = Current();
    if (!c || !OpenClipboard(c->bridge)) return false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const bool ok = data && TavReadClipboardText((HGLOBAL)data, text);
    CloseClipboard();
    return ok;
}

// The platform's clipboard changed: text of ours goes to the server.
void TakeSelection(Conn& c) {
    if (GetClipboardOwner() == c.bridge) return;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        XSetSelectionOwner(c.dpy, c.atoms.clipboard, c.bridgeX, c.lastTime);
    } else if (XGetSelectionOwner(c.dpy, c.atoms.clipboard) == c.bridgeX) {
        XSetSelectionOwner(c.dpy, c.atoms.clipboard, None, c.lastTime);
    }
    XFlush(c.dpy);
}

struct PropertyWait {
    ::Window window;
    Atom property;
};

bool IsSelectionNotify(const XEvent& ev, void* data) {
    auto* w = (PropertyWait*)data;
    return ev.type == SelectionNotify && ev.xselection.requestor == w->window;
}

bool IsNewValue(const XEvent& ev, void* data) {
    auto* w = (PropertyWait*)data;
    return ev.type == PropertyNotify && ev.xproperty.window == w->window && ev.xproperty.atom == w->property &&
           ev.xproperty.state == PropertyNewValue;
}

// Reads and deletes the transfer property; `type` gets its type.
bool ReadProperty(Conn& c, std::string* bytes, Atom* type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.dpy, c.bridgeX, c.atoms.transfer, 0, LONG_MAX / 4, True, AnyPropertyType, type, &format,
                           &count, &after, &data) != Success)
        return false;
    if (data && format == 8) bytes->assign((const char*)data, count);
    else if (data && *type == c.atoms.incr) bytes->clear();
    if (data) XFree(data);
    return *type != None;
}

// What an owner did with a request: gave text, refused it, never answered,
// or sent more than is taken.
enum class Fetched { Text, Refused, Silent, TooLarge };

// The selection's text converted to `target`, incrementally when large.
Fetched Fetch(Conn& c, Atom target, std::string* bytes, Atom* type) {
    XDeleteProperty(c.dpy, c.bridgeX, c.atoms.transfer);
    XConvertSelection(c.dpy, c.atoms.clipboard, target, c.atoms.transfer, c.bridgeX, c.lastTime);
    XFlush(c.dpy);
    PropertyWait wait{c.bridgeX, c.atoms.transfer};
    XEvent ev;
    if (!WaitForEvent(c, &ev, kTransferWaitMs, IsSelectionNotify, &wait)) return Fetched::Silent;
    if (ev.xselection.property == None) return Fetched::Refused;
    // Notices of the property written so far are old news.
    while (XCheckIfEvent(c.dpy, &ev, [](::Display*, XEvent* e, XPointer arg) -> Bool {
        return IsNewValue(*e, arg) ? True : False;
    }, (XPointer)&wait)) {
    }
    if (!ReadProperty(c, bytes, type)) return Fetched::Refused;
    if (*type != c.atoms.incr) return Fetched::Text;
    // Pieces follow, each announced by a new value; an empty one ends.
    bytes->clear();
    for (;;) {
        if (!WaitForEvent(c, &ev, kTransferWaitMs, IsNewValue, &wait)) return Fetched::Silent;
        std::string piece;
        if (!ReadProperty(c, &piece, type)) continue;  // gone again meanwhile
        if (piece.empty()) return Fetched::Text;
        if (bytes->size() + piece.size() > kMaxTransfer) {
            fprintf(stderr, "taviro: clipboard text of another program is larger than %zu bytes; not taken\n",
                    kMaxTransfer);
            // Let the sender finish into the void.
            while (WaitForEvent(c, &ev, kTransferWaitMs, IsNewValue, &wait)) {
                if (ReadProperty(c, &piece, type) && piece.empty()) break;
            }
            return Fetched::TooLarge;
        }
        *bytes += piece;
    }
}

// WM_RENDERFORMAT: the text of the X selection into the platform's
// clipboard (nothing when the owner does not answer in time).
void Render(Conn& c) {
    std::string bytes;
    Atom type = None;
    std::wstring text;
    const Fetched utf8 = Fetch(c, c.atoms.utf8String, &bytes, &type);
    if (utf8 == Fetched::Text && type == c.atoms.utf8String) {
        text = FromUtf8(bytes.data(), bytes.size());
    } else if (utf8 == Fetched::Refused && Fetch(c, XA_STRING, &bytes, &type) == Fetched::Text && type == XA_STRING) {
        for (unsigned char ch : bytes) text += (wchar_t)ch;  // Latin-1
    } else {
        return;
    }
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text.c_str(), (int)text.size()));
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
    std::wstring text;
    if (r.selection != a.clipboard || r.owner != c.bridgeX) {
        // Not ours: refused.
    } else if (r.target == a.targets) {
        const Atom targets[] = {a.targets, a.utf8String, a.text, XA_STRING};
        XChangeProperty(c.dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace, (const unsigned char*)targets, 4);
        reply.xselection.property = property;
    } else if ((r.target == a.utf8String || r.target == a.text || r.target == XA_STRING) && OwnText(&text)) {
        std::string bytes;
        Atom type = a.utf8String;
        if (r.target == XA_STRING) {
            type = XA_STRING;
            for (wchar_t ch : text) bytes += ch < 256 ? (char)ch : '?';
        } else {
            bytes = ToUtf8(text);
        }
        // One request carries it, or it is refused.
        long limit = XExtendedMaxRequestSize(c.dpy);
        if (!limit) limit = XMaxRequestSize(c.dpy);
        if ((long long)bytes.size() < (long long)limit * 4 - 1024) {
            XChangeProperty(c.dpy, r.requestor, property, type, 8, PropModeReplace, (const unsigned char*)bytes.data(),
                            (int)bytes.size());
            reply.xselection.property = property;
        }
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
        if (c && !c->dead && wParam == CF_UNICODETEXT) {
            Render(*c);
            MarkTakenEvents(*c);
        }
        return 0;
    case WM_RENDERALLFORMATS:
        if (c && !c->dead && OpenClipboard(hwnd)) {
            if (GetClipboardOwner() == hwnd) Render(*c);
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
        Answer(c, ev.xselectionrequest);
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
