// Drag and drop with other X programs (the XDND protocol, version 5).
//
// As a target: every window of ours is marked drop-aware. A drag of another
// program over it reaches the drop targets registered for our windows with
// a data object that fetches the offered data from the other program when
// asked (files as CF_HDROP, text, HTML, images, the registered formats of
// another program of ours). The protocol's messages are handled from a
// hidden window's queue, outside the reading of the server's events, so
// that a target may run a modal loop.
//
// As a source: a drag of ours whose pointer is over no window of the
// program goes to the drop-aware window of another program under it, which
// fetches the data object's formats as X targets (x11_transfer.cpp).
#include "ole/comobject.h"
#include "ole/foreigndrag.h"

#include "platform/display/src/x11_transfer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <map>

namespace tx11 {

namespace {

// Written on our windows by MakeDropAware, and the ceiling when talking to a newer program: a peer
// that names version 7 is handled as 5.
constexpr long kVersion = 5;
// An enter message below this is ignored, and a window marked with a lower version counts as no
// target.
constexpr long kOldestVersion = 3;
// OuterDrop can spend this twice, once waiting for the last status and once for the finish, so a
// drop on a silent program may hold the thread for about ten seconds.
constexpr int kFinishWaitMs = 5000;
const wchar_t kDndClass[] = L"TavX11DragAndDrop";
// Carries no data. It wakes DndProc, which takes the events themselves from g_dnd.pending.
constexpr UINT kDndMessage = WM_APP + 1;

struct DndAtoms {
    Atom aware, enter, position, status, leave, drop, finished, selection, typeList;
    Atom copy, move, link, ask, privateAction;
};

// Filled by StartDnd and cleared by StopDnd. A zero `aware` atom means drag and drop is not
// running; MakeDropAware and HandleDndEvent test for that.
struct DndState {
    ::Display* dpy = nullptr;
    DndAtoms a{};
    HWND hwnd = nullptr;        // takes the protocol's messages off the loop
    ::Window sourceX = 0;       // our window as a source
    // Messages for us as a target, in order of arrival: HandleDndEvent appends at the back and
    // DndProc takes from the front.
    std::deque<XClientMessageEvent> pending;
};
DndState g_dnd;

// Ask, private, None and unknown actions give DROPEFFECT_NONE. Callers must not read that as a
// refusal by itself: AllowedBy turns it into all three effects, OnStatus into the action proposed.
DWORD EffectOf(Atom action) {
    const DndAtoms& a = g_dnd.a;
    if (action == a.copy) return DROPEFFECT_COPY;
    if (action == a.move) return DROPEFFECT_MOVE;
    if (action == a.link) return DROPEFFECT_LINK;
    return DROPEFFECT_NONE;
}

// A mask with several effects yields one action, tried in the order move, copy, link. COPY | MOVE
// therefore becomes the move action.
Atom ActionOf(DWORD effect) {
    const DndAtoms& a = g_dnd.a;
    effect &= ~DROPEFFECT_SCROLL;
    if (effect & DROPEFFECT_MOVE) return a.move;
    if (effect & DROPEFFECT_COPY) return a.copy;
    if (effect & DROPEFFECT_LINK) return a.link;
    return None;
}

// With format 32 Xlib takes the five values as longs, whatever the size of a long. An empty event
// mask sends the message to the client that created the window. The flush puts it on the wire now,
// since the caller may go on to wait for the answer.
void SendClient(Conn& c, ::Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.display = c.dpy;
    ev.xclient.window = to;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(c.dpy, to, False, NoEventMask, &ev);
    XFlush(c.dpy);
}

// The atoms of a 32-bit property (at most `limit` of them).
std::vector<Atom> AtomList(Conn& c, ::Window w, Atom property, long limit) {
    std::vector<Atom> out;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.dpy, w, property, 0, limit, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        // Xlib returns 32-bit items as an array of unsigned long, which are 8 bytes each on 64-bit
        // Linux, so reading them as 32-bit integers would give wrong atoms. A missing property or
        // one of another type ends in an empty list.
        for (unsigned long i = 0; i < count; ++i) out.push_back((Atom)((unsigned long*)data)[i]);
    }
    if (data) XFree(data);
    return out;
}

// ---------------------------------------------------------------- the data of another program's drag
// Fetches each format once, when first asked, with the time stamp of the
// drag's last message.
class ForeignData final : public TavComObject<IDataObject> {
public:
    ForeignData(std::vector<Offer> offers) : m_offers(std::move(offers)) {}

    // Must be called before target code runs for a message, because that code may ask for data at
    // once and Fetch uses this time in its request.
    void SetTime(Time t) { m_time = t; }

    // Hands out a copy, and the fetched block stays in m_fetched, so a second call for the same
    // format does not go to the other program. The medium is cleared first and has no
    // pUnkForRelease, so the caller owns the copy and frees it.
    STDMETHODIMP GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override {
        if (pmedium != nullptr) *pmedium = STGMEDIUM{};
        if (pformatetcIn == nullptr || pmedium == nullptr) return E_INVALIDARG;
        HRESULT hr = Check(*pformatetcIn);
        if (hr != S_OK) return hr;
        HGLOBAL h = Fetch(pformatetcIn->cfFormat);
        if (h == nullptr) return DV_E_FORMATETC;
        HGLOBAL copy = (HGLOBAL)OleDuplicateData(h, pformatetcIn->cfFormat, GMEM_MOVEABLE);
        if (copy == nullptr) return E_OUTOFMEMORY;
        pmedium->tymed = TYMED_HGLOBAL;
        pmedium->hGlobal = copy;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Looks at the offered formats without contacting the other program. S_OK is thus no promise:
    // GetData can still fail when the source refuses.
    STDMETHODIMP QueryGetData(FORMATETC* pformatetc) override {
        return pformatetc == nullptr ? E_INVALIDARG : Check(*pformatetc);
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* pIn, FORMATETC* pOut) override {
        if (pIn == nullptr || pOut == nullptr) return E_INVALIDARG;
        *pOut = *pIn;
        pOut->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenum) override {
        if (ppenum == nullptr) return E_INVALIDARG;
        *ppenum = nullptr;
        if (dwDirection != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> list;
        for (const Offer& o : m_offers)
            list.push_back(FORMATETC{(CLIPFORMAT)o.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        *ppenum = TavCreateFormatEnumerator(list.data(), (ULONG)list.size());
        return *ppenum != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* pdwConnection) override {
        if (pdwConnection != nullptr) *pdwConnection = 0;
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** ppenum) override {
        if (ppenum != nullptr) *ppenum = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    // The object owns the fetched blocks. Null entries are remembered failures and have nothing to
    // free.
    ~ForeignData() override {
        for (auto& [format, h] : m_fetched)
            if (h != nullptr) GlobalFree(h);
    }
    bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IDataObject); }

    const Offer* Find(UINT format) const {
        for (const Offer& o : m_offers)
            if (o.format == format) return &o;
        return nullptr;
    }

    // tymed is a mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM passes and is answered with
    // a global block.
    HRESULT Check(const FORMATETC& fe) const {
        if (fe.ptd != nullptr) return DV_E_DVTARGETDEVICE;
        if (fe.dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (fe.lindex != -1) return DV_E_LINDEX;
        if (Find(fe.cfFormat) == nullptr) return DV_E_FORMATETC;
        return (fe.tymed & TYMED_HGLOBAL) != 0 ? S_OK : DV_E_TYMED;
    }

    // Returns a block that m_fetched keeps owning, so callers must copy it and not free it.
    // Anything other than Fetched::Data leaves null, which is stored as well.
    HGLOBAL Fetch(UINT format) {
        auto it = m_fetched.find(format);
        if (it != m_fetched.end()) return it->second;
        Conn* c = Current();
        const Offer* o = Find(format);
        HGLOBAL h = nullptr;
        std::string bytes;
        Atom type = None;
        if (c && !c->dead && o &&
            FetchSelection(*c, g_dnd.a.selection, o->target, m_time, &bytes, &type) == Fetched::Data)
            h = Import(*c, *o, bytes, type);
        if (c) MarkTakenEvents(*c);
        m_fetched[format] = h;  // a refusal is not asked again
        return h;
    }

    std::vector<Offer> m_offers;
    Time m_time = CurrentTime;
    std::map<UINT, HGLOBAL> m_fetched;
};

// ---------------------------------------------------------------- as a target
struct Incoming {
    ::Window source = 0;
    ::Window target = 0;  // the window of ours it is over
    long version = 0;
    // Our reference, and also the sign that a drag is over us: OnPosition and OnDrop ignore
    // messages while it is null.
    ForeignData* data = nullptr;
    POINT pt{0, 0};                  // the last position
    // Kept for OnDrop, because the drop message brings no action of its own.
    DWORD allowed = DROPEFFECT_NONE;  // what the source's action allows there
    DWORD effect = DROPEFFECT_NONE;   // the last answer
};
Incoming g_in;

// Gives up only our reference, so a target that holds its own keeps the data object alive.
// Resetting the whole struct also makes late messages of the old drag fail the checks on `data`.
void EndIncoming() {
    if (g_in.data) g_in.data->Release();
    g_in = Incoming{};
}

// The effects a source's proposed action allows.
DWORD AllowedBy(Atom action) {
    const DWORD e = EffectOf(action);
    // A source proposing a move also lets the target settle for a copy; a proposed copy or link
    // allows just itself.
    if (e == DROPEFFECT_MOVE) return DROPEFFECT_MOVE | DROPEFFECT_COPY;
    if (e != DROPEFFECT_NONE) return e;
    return DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;  // ask, private, unknown
}

// Prepares the drag without telling a drop target yet; the first position message does that. An
// earlier drag is ended first, in case its leave or drop did not arrive.
void OnEnter(Conn& c, const XClientMessageEvent& m) {
    TavForeignDragLeave();
    EndIncoming();
    // The top byte of l[1] is the version and bit 0 says that the types are in a property.
    // 0x05000001 means version 5 with the list to be read from the source's window; 0x05000000
    // means up to three types in l[2] to l[4].
    const long version = (m.data.l[1] >> 24) & 0xFF;
    // g_in stays empty here, so the positions and the drop that follow are ignored too.
    if (version < kOldestVersion) return;
    std::vector<Atom> types;
    if (m.data.l[1] & 1) {
        types = AtomList(c, (::Window)m.data.l[0], g_dnd.a.typeList, 1024);
    } else {
        for (int i = 2; i < 5; ++i)
            if (m.data.l[i] != None) types.push_back((Atom)m.data.l[i]);
    }
    g_in.source = (::Window)m.data.l[0];
    g_in.target = m.window;
    g_in.version = std::min(version, kVersion);
    g_in.data = new ForeignData(FormatsFrom(c, types));
}

void OnPosition(Conn& c, const XClientMessageEvent& m) {
    // Messages from a source other than the one that entered last are stale or out of turn.
    if (!g_in.data || (::Window)m.data.l[0] != g_in.source) return;
    // x is in the upper 16 bits and y in the lower, both signed. 0x0064FFF6 is x 100 and y -10;
    // without the cast to short, y would become 65526.
    const POINT pt{(LONG)(short)((m.data.l[2] >> 16) & 0xFFFF), (LONG)(short)(m.data.l[2] & 0xFFFF)};
    g_in.data->SetTime(g_in.version >= 1 ? (Time)m.data.l[3] : CurrentTime);
    const DWORD ok = AllowedBy(g_in.version >= 2 ? (Atom)m.data.l[4] : g_dnd.a.copy);
    DWORD effect = DROPEFFECT_NONE;
    g_in.pt = pt;
    g_in.allowed = ok;
    TavForeignDragOver(g_in.data, pt, MK_LBUTTON, ok, &effect);
    // Scrolling is no acceptance. If the bit stayed, a target that reports nothing but scrolling
    // would make the status below say yes.
    g_in.effect = effect & ~DROPEFFECT_SCROLL;
    // Positions keep coming (bit 1): the answer depends on the place.
    SendClient(c, g_in.source, g_dnd.a.status, (long)m.window, (g_in.effect ? 1 : 0) | 2, 0, 0,
               (long)ActionOf(g_in.effect));
}

void OnLeave(const XClientMessageEvent& m) {
    // A late leave from an earlier source must not end the drag of the present one.
    if ((::Window)m.data.l[0] != g_in.source) return;
    TavForeignDragLeave();
    EndIncoming();
}

void OnDrop(Conn& c, const XClientMessageEvent& m) {
    if (!g_in.data || (::Window)m.data.l[0] != g_in.source) return;
    // The drop has its own time stamp, which replaces that of the last position for the formats
    // fetched from here on.
    g_in.data->SetTime((Time)m.data.l[2]);
    DWORD effect = DROPEFFECT_NONE;
    // If the last answer was a refusal, the drop is turned into a leave, and the finished message
    // still goes out so that the source does not wait in vain.
    if (g_in.effect != DROPEFFECT_NONE) {
        // Dropped where the last position was.
        TavForeignDrop(g_in.data, g_in.pt, MK_LBUTTON, g_in.allowed, &effect);
    } else {
        TavForeignDragLeave();
    }
    // EndIncoming clears g_in, so what the finished message needs is saved first. Our reference to
    // the data is gone before the source is told that it may stop serving it.
    const ::Window source = g_in.source, target = g_in.target;
    const long version = g_in.version;
    EndIncoming();
    // The success flag and the action performed exist from version 5 on; older sources get zeros
    // in these fields.
    SendClient(c, source, g_dnd.a.finished, (long)target, version >= 5 && effect ? 1 : 0,
               version >= 5 ? (long)ActionOf(effect) : 0, 0, 0);
}

// One call empties the whole queue, so the messages posted for later events may find nothing to
// do.
LRESULT CALLBACK DndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kDndMessage) return DefWindowProcW(hwnd, msg, wParam, lParam);
    Conn* c = Current();
    while (c && !c->dead && !g_dnd.pending.empty()) {
        // Copied and removed before it is handled. A drop target may run a modal loop that enters
        // this procedure again, and the inner call must go on with the next event, not repeat this
        // one.
        const XClientMessageEvent m = g_dnd.pending.front();
        g_dnd.pending.pop_front();
        const DndAtoms& a = g_dnd.a;
        if (m.message_type == a.enter) OnEnter(*c, m);
        else if (m.message_type == a.position) OnPosition(*c, m);
        else if (m.message_type == a.leave) OnLeave(m);
        else if (m.message_type == a.drop) OnDrop(*c, m);
        MarkTakenEvents(*c);
    }
    return 0;
}

// ---------------------------------------------------------------- as a source
struct Outgoing {
    // OuterOver also compares this pointer to tell whether a new drag has begun.
    IDataObject* data = nullptr;  // with a reference while over another program
    std::vector<Offer> offers;
    ::Window target = 0;          // the drop-aware window under the pointer
    long version = 0;
    // At most one position is unanswered at a time. Moves made meanwhile overwrite `next`, so a
    // slow target gets the newest place and not a backlog.
    bool waiting = false;         // a position sent, its status not yet come
    bool accepted = false;
    Atom action = None;           // the target's last answer
    bool hasNext = false;         // a position to send when the status comes
    POINT next{0, 0};
    Atom proposed = None;
    bool finished = false;
    // Has a meaning once `finished` is set; OuterDrop does not read it after a timeout.
    DWORD finishedEffect = DROPEFFECT_NONE;
};
Outgoing g_out;

// The drop-aware window of another program under a screen point and its
// version (0 when there is none).
::Window AwareWindowAt(Conn& c, POINT pt, long* version) {
    *version = 0;
    ::Window w = c.root;
    // Walks from the root window down to the child containing the point, level by level, until a
    // window carries the mark. The depth limit bounds the number of round trips to the server.
    for (int depth = 0; depth < 32; ++depth) {
        int x = 0, y = 0;
        ::Window child = None;
        if (!XTranslateCoordinates(c.dpy, c.root, w, pt.x, pt.y, &x, &y, &child) || child == None) return 0;
        w = child;
        // Our own windows are not served through the protocol, so meeting one ends the search.
        if (c.byX.count(w)) return 0;
        const std::vector<Atom> v = AtomList(c, w, g_dnd.a.aware, 1);
        // The outermost marked window decides. Version 4 is used as 4 and 7 as 5, while 2 gives no
        // target, without looking further down.
        if (!v.empty()) {
            *version = std::min((long)v[0], kVersion);
            return *version >= kOldestVersion ? w : 0;
        }
    }
    return 0;
}

// A data object that cannot list its formats gives an empty list, and OuterOver then looks for no
// target at all.
std::vector<UINT> FormatsOf(IDataObject* data) {
    std::vector<UINT> out;
    IEnumFORMATETC* e = nullptr;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, &e)) || e == nullptr) return out;
    FORMATETC f;
    while (e->Next(1, &f, nullptr) == S_OK) {
        // The enumerator allocates the target device for the caller, so it has to be freed for
        // each entry, also for those that are skipped.
        if (f.ptd != nullptr) CoTaskMemFree(f.ptd);
        if (f.dwAspect == DVASPECT_CONTENT && (f.tymed & (TYMED_HGLOBAL | TYMED_GDI))) out.push_back(f.cfFormat);
    }
    e->Release();
    return out;
}

// Packs the point the way OnPosition unpacks it: (100, -10) becomes 0x0064FFF6. The masks keep the
// sign bits of a negative y out of the half that holds x. Call it with a target set and no
// position waiting.
void SendPosition(Conn& c, POINT pt) {
    SendClient(c, g_out.target, g_dnd.a.position, (long)g_dnd.sourceX, 0,
               ((long)(pt.x & 0xFFFF) << 16) | (long)(pt.y & 0xFFFF), (long)c.lastTime, (long)g_out.proposed);
    g_out.waiting = true;
    g_out.hasNext = false;
}

// Keeps the data and the offers, since the same drag may go on to another window. With no target
// nothing is sent, which OuterDrop relies on after a drop.
void LeaveTarget(Conn& c) {
    if (g_out.target) SendClient(c, g_out.target, g_dnd.a.leave, (long)g_dnd.sourceX, 0, 0, 0, 0);
    g_out.target = 0;
    g_out.waiting = g_out.accepted = g_out.hasNext = false;
    g_out.action = None;
}

void EndOutgoing(Conn& c) {
    LeaveTarget(c);
    if (g_out.data) g_out.data->Release();
    g_out = Outgoing{};
}

// The connection, when a drag's thread may use it (the display's own).
Conn* SourceConn() {
    Conn* c = Current();
    return c && !c->dead && g_dnd.sourceX && c->thread == GetCurrentThreadId() ? c : nullptr;
}

// Does not wait for the target: the effect returned is its latest known answer, which may belong
// to an earlier position. On entering a window it is DROPEFFECT_NONE until a status has come in
// through OnStatus.
DWORD OuterOver(IDataObject* data, POINT pt, DWORD keys, DWORD ok) {
    Conn* c = SourceConn();
    if (!c) return DROPEFFECT_NONE;
    // Another data object means a new drag. The formats are listed once here and not on each mouse
    // move.
    if (g_out.data != data) {
        EndOutgoing(*c);
        data->AddRef();
        g_out.data = data;
        g_out.offers = OffersFor(*c, FormatsOf(data));
    }
    // As between our windows: a move unless Ctrl asks for a copy.
    const bool copy = (keys & MK_CONTROL) || !(ok & DROPEFFECT_MOVE);
    // With COPY | MOVE allowed, Ctrl proposes a copy and no key a move. COPY | LINK gives a copy.
    // LINK alone fails the test for COPY and is proposed as a link.
    g_out.proposed = ActionOf(copy && (ok & DROPEFFECT_COPY) ? DROPEFFECT_COPY : ok);
    long version = 0;
    const ::Window w = g_out.offers.empty() ? 0 : AwareWindowAt(*c, pt, &version);
    if (w != g_out.target) {
        LeaveTarget(*c);
        if (!w) return DROPEFFECT_NONE;
        g_out.target = w;
        g_out.version = version;
        // Done before the enter message goes out, as is the type list below, so that a target
        // asking for data or types at once finds them in place.
        XSetSelectionOwner(c->dpy, g_dnd.a.selection, g_dnd.sourceX, c->lastTime);
        std::vector<Atom> types;
        // Several of our formats may share one X target, which should be listed once.
        for (const Offer& o : g_out.offers)
            if (std::find(types.begin(), types.end(), o.target) == types.end()) types.push_back(o.target);
        // The enter message has room for three types. With four, all of them go into the property
        // and bit 0 is set, while the first three still travel in the message; with two, the third
        // field is 0.
        if (types.size() > 3) {
            std::vector<long> items(types.begin(), types.end());
            XChangeProperty(c->dpy, g_dnd.sourceX, g_dnd.a.typeList, XA_ATOM, 32, PropModeReplace,
                            (const unsigned char*)items.data(), (int)items.size());
        }
        auto at = [&](size_t i) { return i < types.size() ? (long)types[i] : 0L; };
        SendClient(*c, w, g_dnd.a.enter, (long)g_dnd.sourceX, (version << 24) | (types.size() > 3 ? 1 : 0), at(0),
                   at(1), at(2));
        SendPosition(*c, pt);
    } else if (g_out.waiting) {
        // The last position is still unanswered, so this one is kept and OnStatus sends it.
        g_out.next = pt;
        g_out.hasNext = true;
    } else {
        SendPosition(*c, pt);
    }
    MarkTakenEvents(*c);
    return g_out.accepted ? EffectOf(g_out.action) : DROPEFFECT_NONE;
}

// With a live connection on another thread neither branch runs, and the state stays as it is.
void OuterLeave() {
    if (Conn* c = SourceConn()) {
        EndOutgoing(*c);
    } else if (!Current() || Current()->dead) {
        // The server is gone: only the reference is let go.
        if (g_out.data) g_out.data->Release();
        g_out = Outgoing{};
    }
}

void OnStatus(Conn& c, const XClientMessageEvent& m) {
    // A status from a window the pointer has already left must not count as the answer of the
    // present target.
    if (!g_out.target || (::Window)m.data.l[0] != g_out.target) return;
    g_out.waiting = false;
    g_out.accepted = (m.data.l[1] & 1) != 0;
    g_out.action = g_out.accepted ? (Atom)m.data.l[4] : None;
    // A target that names no action we know takes the one proposed.
    if (g_out.accepted && EffectOf(g_out.action) == DROPEFFECT_NONE) g_out.action = g_out.proposed;
    // Sending the stored position sets `waiting` again. Whoever wants the final answer must
    // therefore wait until both `waiting` and `hasNext` are false, as OuterDrop does.
    if (g_out.hasNext) SendPosition(c, g_out.next);
}

void OnFinished(const XClientMessageEvent& m) {
    if (!g_out.target || (::Window)m.data.l[0] != g_out.target) return;
    g_out.finished = true;
    // From version 5 the target reports whether it took the drop and with which action. If it took
    // it with an action we do not know, or the version is older, the action of its last status
    // stands in.
    if (g_out.version >= 5) {
        g_out.finishedEffect = (m.data.l[1] & 1) ? EffectOf((Atom)m.data.l[2]) : DROPEFFECT_NONE;
        if ((m.data.l[1] & 1) && g_out.finishedEffect == DROPEFFECT_NONE) g_out.finishedEffect = EffectOf(g_out.action);
    } else {
        g_out.finishedEffect = EffectOf(g_out.action);
    }
}

// The data of ours a target asks for while it is over it or dropped on.
void AnswerRequest(Conn& c, const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = c.dpy;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    // None tells the requestor that it was refused. It is replaced only after the data has been
    // written to its window.
    reply.xselection.property = None;
    reply.xselection.time = r.time;
    // A requestor that names no property gets the data under the name of the target.
    const Atom property = r.property != None ? r.property : r.target;
    Offer offer{};
    if (!g_out.data) {
        // No drag of ours: refused.
    } else if (r.target == c.atoms.targets) {
        std::vector<long> items{(long)c.atoms.targets};
        for (const Offer& o : g_out.offers) items.push_back((long)o.target);
        XChangeProperty(c.dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)items.data(), (int)items.size());
        reply.xselection.property = property;
    } else if (FindOffer(g_out.offers, r.target, &offer)) {
        FORMATETC fe{(CLIPFORMAT)offer.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        // The data object is asked anew for each request and the medium released after the bytes
        // are copied out, so nothing is kept between requests.
        if (SUCCEEDED(g_out.data->GetData(&fe, &m))) {
            std::string bytes;
            Atom type = None;
            if (m.tymed == TYMED_HGLOBAL && Export(c, offer, BlockBytes(m.hGlobal), &bytes, &type) &&
                PutProperty(c, r.requestor, property, type, bytes))
                reply.xselection.property = property;
            ReleaseStgMedium(&m);
        }
    }
    // Sent on all paths, refusals included; otherwise the requestor would wait until its own
    // timeout.
    XSendEvent(c.dpy, r.requestor, False, 0, &reply);
    XFlush(c.dpy);
}

// Picks out just the events the waiting source has to handle, so WaitAsSource does not act on
// input or messages meant for our windows.
bool IsSourceTraffic(const XEvent& ev, void*) {
    if (ev.type == SelectionRequest) return ev.xselectionrequest.owner == g_dnd.sourceX;
    return ev.type == ClientMessage && ev.xclient.window == g_dnd.sourceX &&
           (ev.xclient.message_type == g_dnd.a.status || ev.xclient.message_type == g_dnd.a.finished);
}

// Handles what comes for the source until `done` or the time runs out.
void WaitAsSource(Conn& c, int ms, bool (*done)()) {
    // The end is fixed once, so a target that keeps sending events cannot stretch the wait. The
    // function does not report why it returned; callers check the state in g_out afterwards.
    const ULONGLONG end = GetTickCount64() + (ULONGLONG)ms;
    XEvent ev;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end || !WaitForEvent(c, &ev, (int)(end - now), IsSourceTraffic, nullptr)) return;
        // Requests must be served while waiting: a target usually fetches the data before it
        // reports the finish, so ignoring them would block both sides.
        if (ev.type == SelectionRequest) AnswerRequest(c, ev.xselectionrequest);
        else if (ev.xclient.message_type == g_dnd.a.status) OnStatus(c, ev.xclient);
        else OnFinished(ev.xclient);
    }
}

DWORD OuterDrop(IDataObject* data, POINT pt, DWORD keys, DWORD ok) {
    Conn* c = SourceConn();
    if (!c) return DROPEFFECT_NONE;
    // Sends or stores the drop point as a last position, so that the target's answer fits the
    // place of the drop and the present keys.
    OuterOver(data, pt, keys, ok);
    // The answer to the last position decides.
    WaitAsSource(*c, kFinishWaitMs, [] { return !g_out.waiting && !g_out.hasNext; });
    DWORD effect = DROPEFFECT_NONE;
    // If the status did not come in time or was a refusal, no drop is sent; EndOutgoing then sends
    // a leave and the result is DROPEFFECT_NONE.
    if (g_out.target && !g_out.waiting && g_out.accepted) {
        SendClient(*c, g_out.target, g_dnd.a.drop, (long)g_dnd.sourceX, 0, (long)c->lastTime, 0, 0);
        WaitAsSource(*c, kFinishWaitMs, [] { return g_out.finished; });
        if (g_out.finished) effect = g_out.finishedEffect;
        else fprintf(stderr, "taviro: the program dropped on did not finish the drop\n");
        g_out.target = 0;  // no leave after a drop
    }
    EndOutgoing(*c);
    MarkTakenEvents(*c);
    return effect;
}

const TAVOUTERDRAG kOuterHooks{OuterOver, OuterLeave, OuterDrop};

}  // namespace

void StartDnd(Conn& c) {
    g_dnd = DndState{};
    g_dnd.dpy = c.dpy;
    DndAtoms& a = g_dnd.a;
    // False lets the server create a name it does not know yet, so these atoms are usable even
    // when no other program has used the protocol before.
    a.aware = XInternAtom(c.dpy, "XdndAware", False);
    a.enter = XInternAtom(c.dpy, "XdndEnter", False);
    a.position = XInternAtom(c.dpy, "XdndPosition", False);
    a.status = XInternAtom(c.dpy, "XdndStatus", False);
    a.leave = XInternAtom(c.dpy, "XdndLeave", False);
    a.drop = XInternAtom(c.dpy, "XdndDrop", False);
    a.finished = XInternAtom(c.dpy, "XdndFinished", False);
    a.selection = XInternAtom(c.dpy, "XdndSelection", False);
    a.typeList = XInternAtom(c.dpy, "XdndTypeList", False);
    a.copy = XInternAtom(c.dpy, "XdndActionCopy", False);
    a.move = XInternAtom(c.dpy, "XdndActionMove", False);
    a.link = XInternAtom(c.dpy, "XdndActionLink", False);
    a.ask = XInternAtom(c.dpy, "XdndActionAsk", False);
    a.privateAction = XInternAtom(c.dpy, "XdndActionPrivate", False);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DndProc;
    wc.lpszClassName = kDndClass;
    RegisterClassW(&wc);
    // A message-only window: it is not shown and exists to have DndProc called from the thread's
    // message loop.
    g_dnd.hwnd = CreateWindowExW(0, kDndClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // Not mapped, so not visible. Its id is the sender named in our messages, the owner of the
    // selection and the holder of the type list.
    g_dnd.sourceX = XCreateWindow(c.dpy, c.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    // Comes last, because the hooks need the atoms and the source window.
    TavSetOuterDrag(&kOuterHooks);
}

// The hooks go first, so that no new drag enters while the state is taken down. The outgoing drag
// is dropped without EndOutgoing, which would send a leave over a connection that may be dead.
void StopDnd(Conn& c) {
    TavSetOuterDrag(nullptr);
    TavForeignDragLeave();
    EndIncoming();
    if (g_out.data) g_out.data->Release();
    g_out = Outgoing{};
    if (g_dnd.hwnd) DestroyWindow(g_dnd.hwnd);
    if (g_dnd.sourceX && !c.dead) XDestroyWindow(c.dpy, g_dnd.sourceX);
    // Also discards messages still queued and zeroes the atoms, which turns MakeDropAware and
    // HandleDndEvent's message handling off.
    g_dnd = DndState{};
}

void MakeDropAware(Conn& c, ::Window xwin) {
    // Does nothing before StartDnd, so a window made earlier needs another call to be marked.
    if (!g_dnd.a.aware) return;
    const long version = kVersion;
    XChangeProperty(c.dpy, xwin, g_dnd.a.aware, XA_ATOM, 32, PropModeReplace, (const unsigned char*)&version, 1);
}

// Returns true when the event belonged to drag and drop and needs no further handling. What
// concerns us as a source is answered on the spot; what concerns us as a target is queued for
// DndProc.
bool HandleDndEvent(Conn& c, XEvent& ev) {
    const DndAtoms& a = g_dnd.a;
    if (ev.type == SelectionRequest) {
        // Requests for other selections, such as the clipboard, are left to the caller.
        if (ev.xselectionrequest.selection != a.selection || ev.xselectionrequest.owner != g_dnd.sourceX) return false;
        AnswerRequest(c, ev.xselectionrequest);
        return true;
    }
    if (ev.type != ClientMessage || !a.aware) return false;
    const Atom t = ev.xclient.message_type;
    if (t == a.status) {
        OnStatus(c, ev.xclient);
        return true;
    }
    if (t == a.finished) {
        OnFinished(ev.xclient);
        return true;
    }
    if (t == a.enter || t == a.position || t == a.leave || t == a.drop) {
        // Queued before the wake-up is posted, so that DndProc finds it.
        g_dnd.pending.push_back(ev.xclient);
        if (g_dnd.hwnd) PostMessageW(g_dnd.hwnd, kDndMessage, 0, 0);
        return true;
    }
    return false;
}

}  // namespace tx11
