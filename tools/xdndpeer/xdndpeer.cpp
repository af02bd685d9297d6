// A small X program that speaks the drag-and-drop protocol (version 5) the
// way file managers and editors do, for tests of the program's side.
//
//   xdndpeer drop X Y TYPE FILE
//     A drop source: offers the bytes of FILE as TYPE to the drop-aware
//     window under the screen point (X, Y), moves over it, drops when the
//     window accepts, and serves the data. Prints "status ACCEPT ACTION"
//     for the window's answer and "finished ACCEPT ACTION" at the end.
//     Exits 0 when the drop was taken, 1 when refused, 2 on time-out or
//     error.
//   xdndpeer take X Y WIDTH HEIGHT OUT TYPE...
//     A drop target: maps a drop-aware window there, prints "ready", then
//     "offered T1 T2 ..." when a drag enters; accepts (copy) when one of
//     the TYPEs is offered, and on the drop fetches the first of them that
//     is offered into the file OUT and prints "dropped TYPE". Exits 0 after
//     a drop, 1 when the drag left or offered none, 2 on time-out or error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <vector>

namespace {

// Plays either the source or the target of an X drag and drop and turns the other program's
// answers into printed lines and an exit code. One connection and the atoms interned at start are
// shared by all the functions, so main opens the display and calls InternAll before anything else.
// Drop and Take then each run an event loop that reads through Next against a fixed deadline and
// answers through Send. Messages carry only window ids, flags, types and actions; the dragged
// bytes travel through the XdndSelection selection and a window property.
Display* dpy = nullptr;
Atom aAware, aEnter, aPosition, aStatus, aLeave, aDrop, aFinished, aSelection, aTypeList, aCopy, aTargets, aData;

using Clock = std::chrono::steady_clock;

// False makes the server create a name it does not know yet, so these atoms are usable even when
// no other program has spoken the protocol on this display.
void InternAll() {
    aAware = XInternAtom(dpy, "XdndAware", False);
    aEnter = XInternAtom(dpy, "XdndEnter", False);
    aPosition = XInternAtom(dpy, "XdndPosition", False);
    aStatus = XInternAtom(dpy, "XdndStatus", False);
    aLeave = XInternAtom(dpy, "XdndLeave", False);
    aDrop = XInternAtom(dpy, "XdndDrop", False);
    aFinished = XInternAtom(dpy, "XdndFinished", False);
    aSelection = XInternAtom(dpy, "XdndSelection", False);
    aTypeList = XInternAtom(dpy, "XdndTypeList", False);
    aCopy = XInternAtom(dpy, "XdndActionCopy", False);
    aTargets = XInternAtom(dpy, "TARGETS", False);
    aData = XInternAtom(dpy, "XDNDPEER_DATA", False);
}

// None is handled first because it is no real atom and asking the server for its name would be an
// X error.
std::string Name(Atom a) {
    if (a == None) return "None";
    char* n = XGetAtomName(dpy, a);
    std::string s = n ? n : "?";
    if (n) XFree(n);
    return s;
}

// The next event, waiting until `end`; false on time-out.
bool Next(XEvent* ev, Clock::time_point end) {
    for (;;) {
        // Looked at before the clock, so an event that is already queued is still delivered after
        // the deadline has passed.
        if (XPending(dpy)) {
            XNextEvent(dpy, ev);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        // Sleeps on the connection for at most 100 ms at a time, then looks at the queue and the
        // clock again. With 250 ms left and no events it waits about 100, 100 and 50 ms.
        poll(&fd, 1, (int)std::min<long long>(left, 100));
    }
}

// Sends one protocol message of five 32-bit items. With an empty event mask the server delivers it
// to the client that created the window, whatever events that client selected.
void Send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = to;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(dpy, to, False, NoEventMask, &ev);
    XFlush(dpy);
}

// Gives the protocol version the window announces, or 0 when the property is missing or is not a
// single 32-bit atom item.
long AwareVersion(Window w) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long v = 0;
    if (XGetWindowProperty(dpy, w, aAware, 0, 1, False, XA_ATOM, &type, &format, &n, &after, &data) == Success &&
        data && format == 32 && n == 1)
        v = (long)((unsigned long*)data)[0];
    if (data) XFree(data);
    return v;
}

// Walks down from the root through the child under the point and stops at the first window with a
// version above 0, so an aware outer window wins over its children. Under a window manager this
// passes through the frame to the program's window. The root itself is not tested, and version is
// meaningful only when a window is returned.
Window AwareAt(int x, int y, long* version) {
    Window root = DefaultRootWindow(dpy), w = root;
    for (int depth = 0; depth < 32; ++depth) {
        int tx, ty;
        Window child = None;
        if (!XTranslateCoordinates(dpy, root, w, x, y, &tx, &ty, &child) || child == None) return None;
        w = child;
        if ((*version = AwareVersion(w)) > 0) return w;
    }
    return None;
}

// Sends enter and a first position, then lets the target's answers drive the rest: the first
// status brings the second position, the second status decides between drop and leave, and the
// finished message gives the result.
int Drop(int x, int y, const char* typeName, const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fprintf(stderr, "xdndpeer: cannot read %s\n", file);
        return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Atom type = XInternAtom(dpy, typeName, False);
    Window root = DefaultRootWindow(dpy);
    // Never mapped: it only owns the selection and identifies this source in the messages.
    Window self = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
    long version = 0;
    Window target = AwareAt(x, y, &version);
    if (target == None) {
        fprintf(stderr, "xdndpeer: no drop-aware window at %d,%d\n", x, y);
        return 2;
    }
    if (version > 5) version = 5;
    // Owned before the enter message goes out, because a target may ask for the data while the
    // drag is still under way.
    XSetSelectionOwner(dpy, aSelection, self, CurrentTime);
    // The version sits in the top byte, so 5 becomes 0x05000000. The low bit stays 0, which says
    // that the types are in the message itself and no type list has to be read.
    Send(target, aEnter, (long)self, version << 24, (long)type, 0, 0);
    // Two positions: entering, then where it is dropped.
    Send(target, aPosition, (long)self, 0, ((long)(x - 1) << 16) | (y - 1), CurrentTime, (long)aCopy);
    bool positioned = false, accepted = false, dropped = false;
    // One limit for the whole exchange; an answer does not extend it.
    const auto end = Clock::now() + std::chrono::seconds(10);
    XEvent ev;
    while (Next(&ev, end)) {
        // Requests are served at any stage, before the drop as well as after it.
        if (ev.type == SelectionRequest) {
            const XSelectionRequestEvent& r = ev.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            // None tells the requestor it was refused, and it stays so unless one of the branches
            // below stores data.
            reply.xselection.property = None;
            // Old clients may leave the property out; the convention is then to use the target
            // atom as the property name.
            const Atom property = r.property != None ? r.property : r.target;
            if (r.target == aTargets) {
                const long list[] = {(long)aTargets, (long)type};
                XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace, (const unsigned char*)list, 2);
                reply.xselection.property = property;
            } else if (r.target == type) {
                XChangeProperty(dpy, r.requestor, property, type, 8, PropModeReplace,
                                (const unsigned char*)bytes.data(), (int)bytes.size());
                reply.xselection.property = property;
            }
            XSendEvent(dpy, r.requestor, False, 0, &reply);
            XFlush(dpy);
        } else if (ev.type == ClientMessage && ev.xclient.message_type == aStatus) {
            accepted = ev.xclient.data.l[1] & 1;
            printf("status %d %s\n", accepted ? 1 : 0, Name((Atom)ev.xclient.data.l[4]).c_str());
            fflush(stdout);
            // The first answer only triggers the move to the real point. Its accept flag is
            // printed but decides nothing, since the target may judge the two points differently.
            if (!positioned) {
                positioned = true;
                // The point is packed as x in the high 16 bits and y in the low 16: 100,50 becomes
                // 6553650.
                Send(target, aPosition, (long)self, 0, ((long)x << 16) | y, CurrentTime, (long)aCopy);
            } else if (!dropped) {
                if (!accepted) {
                    // Tells the target that the drag is over, so it does not go on waiting for a
                    // drop.
                    Send(target, aLeave, (long)self, 0, 0, 0, 0);
                    return 1;
                }
                // Keeps a later status from causing a second drop; it is still printed.
                dropped = true;
                Send(target, aDrop, (long)self, 0, CurrentTime, 0, 0);
            }
        } else if (ev.type == ClientMessage && ev.xclient.message_type == aFinished) {
            const bool taken = ev.xclient.data.l[1] & 1;
            printf("finished %d %s\n", taken ? 1 : 0, Name((Atom)ev.xclient.data.l[2]).c_str());
            fflush(stdout);
            return taken ? 0 : 1;
        }
    }
    fprintf(stderr, "xdndpeer: no answer from the window dropped on\n");
    return 2;
}

// Follows one drag at a time: an enter message sets the source and the chosen type, and the later
// messages count only when they come from that source.
int Take(int x, int y, int width, int height, const char* out, const std::vector<Atom>& wanted) {
    Window root = DefaultRootWindow(dpy);
    XSetWindowAttributes attrs{};
    // Keeps a window manager from moving or framing the window, so it lies exactly where the
    // caller asked.
    attrs.override_redirect = True;
    attrs.event_mask = StructureNotifyMask | PropertyChangeMask;
    attrs.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
    Window w = XCreateWindow(dpy, root, x, y, (unsigned)width, (unsigned)height, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixel, &attrs);
    const long version = 5;
    // Set before the window is mapped, so a source never finds it on screen without the mark.
    XChangeProperty(dpy, w, aAware, XA_ATOM, 32, PropModeReplace, (const unsigned char*)&version, 1);
    XMapRaised(dpy, w);
    XSync(dpy, False);
    auto end = Clock::now() + std::chrono::seconds(20);
    XEvent ev;
    // "ready" must not be printed before the window is on screen, or a caller could start its drag
    // too early.
    while (Next(&ev, end)) {
        if (ev.type == MapNotify) break;
    }
    printf("ready\n");
    fflush(stdout);
    Window source = None;
    Atom chosen = None;
    while (Next(&ev, end)) {
        if (ev.type != ClientMessage) continue;
        const XClientMessageEvent& m = ev.xclient;
        if (m.message_type == aEnter) {
            source = (Window)m.data.l[0];
            std::vector<Atom> types;
            // The low bit means the source has more types than the three the message can hold, and
            // the full list is a property on its window.
            if (m.data.l[1] & 1) {
                Atom type;
                int format;
                unsigned long n, after;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(dpy, source, aTypeList, 0, 1024, False, XA_ATOM, &type, &format, &n, &after,
                                       &data) == Success && data && format == 32)
                    for (unsigned long i = 0; i < n; ++i) types.push_back((Atom)((unsigned long*)data)[i]);
                if (data) XFree(data);
            } else {
                for (int i = 2; i < 5; ++i)
                    if (m.data.l[i]) types.push_back((Atom)m.data.l[i]);
            }
            printf("offered");
            for (Atom t : types) printf(" %s", Name(t).c_str());
            printf("\n");
            fflush(stdout);
            chosen = None;
            // The order of the command line decides, not that of the offer: with A B wanted and B
            // A offered, A is chosen.
            for (Atom want : wanted) {
                for (Atom t : types)
                    if (t == want && chosen == None) chosen = want;
            }
        } else if (m.message_type == aPosition && (Window)m.data.l[0] == source) {
            Send(source, aStatus, (long)w, chosen != None ? 1 : 0, 0, 0, chosen != None ? (long)aCopy : 0);
        } else if (m.message_type == aLeave && (Window)m.data.l[0] == source) {
            printf("left\n");
            return 1;
        } else if (m.message_type == aDrop && (Window)m.data.l[0] == source) {
            if (chosen == None) {
                // A drop that cannot be used is still answered, so the source need not wait for
                // its time-out.
                Send(source, aFinished, (long)w, 0, 0, 0, 0);
                return 1;
            }
            // Asks for the data to be put in a property of this window, with the time stamp from
            // the drop message. The source's reply arrives as a SelectionNotify event.
            XConvertSelection(dpy, aSelection, chosen, aData, w, (Time)m.data.l[2]);
            XFlush(dpy);
            bool got = false;
            while (!got && Next(&ev, end)) {
                if (ev.type != SelectionNotify) continue;
                got = true;
                if (ev.xselection.property == None) {
                    fprintf(stderr, "xdndpeer: the source refused %s\n", Name(chosen).c_str());
                    Send(source, aFinished, (long)w, 0, 0, 0, 0);
                    return 1;
                }
                Atom type;
                int format;
                unsigned long n, after;
                unsigned char* data = nullptr;
                std::string bytes;
                // The length is counted in 4-byte units and is large enough to fetch the property
                // in one call; True deletes it once read.
                if (XGetWindowProperty(dpy, w, aData, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &n,
                                       &after, &data) == Success && data && format == 8)
                    bytes.assign((const char*)data, n);
                if (data) XFree(data);
                std::ofstream o(out, std::ios::binary);
                o << bytes;
            }
            // Sent only after the data has been fetched, since the source may discard it on this
            // message. When time ran out it reports failure instead.
            Send(source, aFinished, (long)w, got ? 1 : 0, 0, got ? (long)aCopy : 0, 0);
            if (!got) return 2;
            printf("dropped %s\n", Name(chosen).c_str());
            fflush(stdout);
            return 0;
        }
    }
    fprintf(stderr, "xdndpeer: no drop came\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // take needs at least one TYPE, which makes eight arguments with the program name.
    if (!((mode == "drop" && argc == 6) || (mode == "take" && argc >= 8))) {
        fprintf(stderr, "usage: xdndpeer drop X Y TYPE FILE | xdndpeer take X Y WIDTH HEIGHT OUT TYPE...\n");
        return 2;
    }
    dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        fprintf(stderr, "xdndpeer: cannot open the display\n");
        return 2;
    }
    InternAll();
    // Line buffering lets a caller that reads through a pipe see each answer as it comes.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int rc;
    if (mode == "drop") {
        rc = Drop(atoi(argv[2]), atoi(argv[3]), argv[4], argv[5]);
    } else {
        std::vector<Atom> wanted;
        for (int i = 7; i < argc; ++i) wanted.push_back(XInternAtom(dpy, argv[i], False));
        rc = Take(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), argv[6], wanted);
    }
    // Closing the connection also destroys the windows made by Drop or Take and gives up the
    // selection.
    XCloseDisplay(dpy);
    return rc;
}
