// The bridge's running part: looking for the bus, joining it through ATK's
// bridge, the GLib context pumped from the message loop, raised events and
// focus moves turned into the reader's events, and the look at what the
// reader has seen.
#include "platform/a11y/src/atspi_internal.h"

#include <atk-bridge.h>
#include <gio/gio.h>

#include "a11y/atspi.h"
#include "user/focuswatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <sys/eventfd.h>

namespace tatspi {

namespace {

constexpr UINT kMsgJoin = WM_APP + 1;    // the bus answered: join it
constexpr UINT kMsgPump = WM_APP + 2;    // the GLib context has something
constexpr UINT kMsgAction = WM_APP + 3;  // run a node's default action (lParam: its object)
constexpr UINT kMsgEvent = WM_APP + 4;   // an event raised on another thread (lParam: RaisedEvent*)
constexpr guint kWatchMs = 200;          // how often what the reader saw is looked at again
constexpr gint64 kWalkSliceUs = 5000;    // the longest stretch of one look before the loop goes on
constexpr int kBusAnswerMs = 5000;       // how long the bus may take to tell its address

struct RaisedEvent {
    DWORD event;
    HWND hwnd;
    LONG idObject;
    LONG idChild;
};

struct Bridge {
    DWORD thread = 0;
    HWND hwnd = nullptr;
    bool connected = false;
    // The pump: the loop's thread prepares the context and hands its file
    // descriptors to the watcher, which polls them and posts kMsgPump.
    GMainContext* context = nullptr;
    std::vector<GPollFD> fds;
    gint maxPriority = 0;
    gint timeout = -1;
    std::thread watcher;
    std::mutex m;
    std::condition_variable cv;
    bool armed = false;     // fds handed over, not polled yet
    bool stopping = false;  // the watcher ends
    int wakeFd = -1;        // stops a poll
    bool inDispatch = false;
    bool pumpOwed = false;
    guint watchSource = 0;
    // The look in progress: the nodes still to look at, the next last, and
    // the source that goes on with it once the loop has served the bus.
    std::vector<Node*> walk;
    guint walkSource = 0;
    Node* root = nullptr;
    Node* focused = nullptr;
};

Bridge* g_bridge = nullptr;

// ---------------------------------------------------------------- the pump
void Arm(Bridge& b);

void Watcher(Bridge* b) {
    std::vector<GPollFD> fds;
    for (;;) {
        gint timeout;
        {
            std::unique_lock<std::mutex> g(b->m);
            b->cv.wait(g, [&] { return b->armed || b->stopping; });
            if (b->stopping) return;
            fds = b->fds;
            timeout = b->timeout;
        }
        GPollFD wake{b->wakeFd, G_IO_IN, 0};
        fds.push_back(wake);
        for (GPollFD& f : fds) f.revents = 0;
        const int n = g_poll(fds.data(), (guint)fds.size(), timeout);
        if (n < 0 && errno == EINTR) continue;
        if (fds.back().revents != 0) {
            uint64_t v;
            (void)!read(b->wakeFd, &v, sizeof(v));
        }
        fds.pop_back();
        {
            std::lock_guard<std::mutex> g(b->m);
            if (b->stopping) return;
            b->fds = fds;
            b->armed = false;
        }
        PostMessageW(b->hwnd, kMsgPump, 0, 0);
    }
}

// The loop's thread: what the context waits for, handed to the watcher.
void Arm(Bridge& b) {
    g_main_context_prepare(b.context, &b.maxPriority);
    std::vector<GPollFD> fds(8);
    gint timeout = -1;
    for (;;) {
        const gint n = g_main_context_query(b.context, b.maxPriority, &timeout, fds.data(), (gint)fds.size());
        if ((size_t)n <= fds.size()) {
            fds.resize((size_t)n);
            break;
        }
        fds.resize((size_t)n);
    }
    {
        std::lock_guard<std::mutex> g(b.m);
        b.fds = fds;
        b.timeout = timeout;
        b.armed = true;
    }
    b.cv.notify_one();
}

void Pump(Bridge& b) {
    if (b.inDispatch) {
        // A modal loop inside a dispatch: the outer one arms again.
        b.pumpOwed = true;
        return;
    }
    std::vector<GPollFD> fds;
    {
        std::lock_guard<std::mutex> g(b.m);
        if (b.armed) return;  // not polled yet
        fds = b.fds;
    }
    b.inDispatch = true;
    do {
        b.pumpOwed = false;
        if (g_main_context_check(b.context, b.maxPriority, fds.data(), (gint)fds.size()))
            g_main_context_dispatch(b.context);
        fds.clear();
    } while (b.pumpOwed);
    b.inDispatch = false;
    if (g_bridge == &b) Arm(b);
}

// Wakes the watcher so that what the loop's thread just queued (an event
// to send) goes out: the context is prepared again.
void Rearm(Bridge& b) {
    if (b.inDispatch) return;  // armed once the dispatch ends
    uint64_t one = 1;
    (void)!write(b.wakeFd, &one, sizeof(one));
}

// ---------------------------------------------------------------- finding nodes
Node* FindWindowChild(Node* parent, HWND hwnd);
void Relist(Node* node);

// The node of a window, its ancestors listed on the way; null when it is
// not in the tree (hidden).
Node* WindowNode(HWND hwnd) {
    if (g_bridge == nullptr || hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
    std::vector<HWND> chain;
    for (HWND h = hwnd; h != nullptr;) {
        chain.insert(chain.begin(), h);
        if (!(GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) break;
        h = GetParent(h);
    }
    Node* node = g_bridge->root;
    for (HWND h : chain) {
        node = FindWindowChild(node, h);
        if (node == nullptr) return nullptr;
    }
    return node;
}

// The first child that matches, looked for again after one relisting.
template <typename Match>
Node* FindChild(Node* parent, const Match& match) {
    for (int pass = 0; pass < 2; ++pass) {
        for (Node* c : ChildrenOf(parent))
            if (match(c)) return c;
        if (pass == 0) Relist(parent);
    }
    return nullptr;
}

Node* FindWindowChild(Node* parent, HWND hwnd) {
    return FindChild(parent, [hwnd](const Node* c) { return c->kind == Kind::Window && c->hwnd == hwnd; });
}

Node* FindItem(Node* parent, LONG childId) {
    return FindChild(parent, [childId](const Node* c) { return c->kind == Kind::Item && c->childId == childId; });
}

bool Contains(Node* node, POINT pt) {
    AccRef ref;
    if (!AccOf(node, ref)) return false;
    long x = 0, y = 0, cx = 0, cy = 0;
    if (FAILED(ref.acc->accLocation(&x, &y, &cx, &cy, ref.id))) return false;
    return pt.x >= x && pt.x < x + cx && pt.y >= y && pt.y < y + cy;
}

// The deepest item under a screen point (children that hold a point by
// their place, as the grid's focus event names its cell).
Node* ItemAt(Node* node, POINT pt) {
    for (int depth = 0; depth < 8; ++depth) {
        Node* hit = nullptr;
        for (Node* c : ChildrenOf(node))
            if (c->kind == Kind::Item && Contains(c, pt)) {
                hit = c;
                break;
            }
        if (hit == nullptr) break;
        node = hit;
    }
    return node;
}

// The node an event names: the window's, or its child.
Node* EventNode(HWND hwnd, LONG idChild) {
    Node* w = WindowNode(hwnd);
    if (w == nullptr || idChild <= 0) return w;
    if (Node* item = FindItem(w, idChild)) return item;
    // Not a child's number: a point packed into it.
    const POINT pt{(short)LOWORD((DWORD)idChild), (short)HIWORD((DWORD)idChild)};
    return ItemAt(w, pt);
}

// ---------------------------------------------------------------- telling the reader
void Remember(Node* node) {
    node->name = NameOf(node);
    node->value = ValueOf(node);
    node->description = DescriptionOf(node);
    if (node->states != nullptr) g_object_unref(node->states);
    node->states = StatesOf(node);
    const bool first = !node->known;
    node->known = true;
    // A table's rows and a row's cells are looked at from the start, so a
    // cell's status is heard as it changes even if the reader never walked
    // that cell before.
    if (first && !node->listed) {
        const LONG role = RoleNumber(node);
        if (role == ROLE_SYSTEM_TABLE || role == ROLE_SYSTEM_ROW) ListChildren(node, nullptr, nullptr);
    }
}

void TellValue(AtkObject* obj, const std::string& value) {
    if (!ATK_IS_VALUE(obj)) return;
    g_object_notify(G_OBJECT(obj), "accessible-value");
    g_signal_emit_by_name(obj, "value-changed", atof(value.c_str()), value.c_str());
}

// Compares the node with what the reader was told and tells the change.
void Check(Node* node) {
    if (node->obj == nullptr) return;
    if (!node->known) {
        Remember(node);
        return;
    }
    const std::string name = NameOf(node), value = ValueOf(node), description = DescriptionOf(node);
    AtkStateSet* states = StatesOf(node);
    AtkObject* obj = node->obj;
    g_object_ref(obj);
    if (name != node->name) {
        node->name = name;
        g_object_notify(G_OBJECT(obj), "accessible-name");
    }
    if (description != node->description) {
        node->description = description;
        g_object_notify(G_OBJECT(obj), "accessible-description");
    }
    if (value != node->value) {
        node->value = value;
        TellValue(obj, value);
    }
    for (int t = ATK_STATE_INVALID + 1; t < ATK_STATE_LAST_DEFINED; ++t) {
        const auto type = (AtkStateType)t;
        if (type == ATK_STATE_DEFUNCT) continue;
        const gboolean was = atk_state_set_contains_state(node->states, type);
        const gboolean now = atk_state_set_contains_state(states, type);
        if (was != now && node->obj != nullptr) atk_object_notify_state_change(obj, type, now);
    }
    g_object_unref(node->states);
    node->states = states;
    g_object_unref(obj);
}

// A value the window says changed is told at once, also where the look
// has not reached the node yet (it would take the new value as known).
void ValueChanged(Node* node) {
    if (node->obj == nullptr) return;
    if (node->known) {
        Check(node);
        return;
    }
    Remember(node);
    TellValue(node->obj, node->value);
}

// Lists the children again and tells the reader what came and went.
void Relist(Node* node) {
    if (!node->listed) {
        ListChildren(node, nullptr, nullptr);
        return;
    }
    std::vector<Node*> added, removed;
    std::vector<Node*> before = node->children;
    ListChildren(node, &added, &removed);
    for (Node* r : removed) {
        auto it = std::find(before.begin(), before.end(), r);
        const gint index = it == before.end() ? -1 : (gint)(it - before.begin());
        g_signal_emit_by_name(node->obj, "children-changed::remove", index, r->obj);
        Forget(r);
    }
    for (Node* a : added) {
        auto it = std::find(node->children.begin(), node->children.end(), a);
        g_signal_emit_by_name(node->obj, "children-changed::add", (gint)(it - node->children.begin()), a->obj);
    }
}

void AnnounceFocus(Node* node) {
    if (node == nullptr || node->obj == nullptr) return;
    Bridge& b = *g_bridge;
    if (b.focused == node) return;
    if (b.focused != nullptr && b.focused->obj != nullptr) {
        atk_object_notify_state_change(b.focused->obj, ATK_STATE_FOCUSED, FALSE);
        Remember(b.focused);  // told already: the next look finds nothing new
    }
    b.focused = node;
    // An item by its place (a tree's shown folders) may stand for another
    // one now: the reader learns its name before it hears the focus.
    if (node->known) {
        const std::string name = NameOf(node);
        if (name != node->name) {
            node->name = name;
            g_object_notify(G_OBJECT(node->obj), "accessible-name");
        }
    }
    atk_object_notify_state_change(node->obj, ATK_STATE_FOCUSED, TRUE);
    // Readers still listen for the tracker's focus event.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(node->obj);
    G_GNUC_END_IGNORE_DEPRECATIONS
    Remember(node);
}

// Looks at the nodes the reader has seen, in tree order: changed children,
// names, values and states are told. A look over a large tree takes long,
// the more so on a loaded machine: it goes on in short slices, and between
// them the loop dispatches what came (a reader's call first).
void LookAt(Node* node, std::vector<Node*>& walk) {
    if (node->kind != Kind::Root) Check(node);
    if (!node->listed) return;
    Relist(node);
    walk.insert(walk.end(), node->children.rbegin(), node->children.rend());
}

gboolean OnWalkSlice(gpointer) {
    Bridge* b = g_bridge;
    if (b == nullptr) return G_SOURCE_REMOVE;
    const gint64 end = g_get_monotonic_time() + kWalkSliceUs;
    while (!b->walk.empty() && g_get_monotonic_time() < end) {
        Node* node = b->walk.back();
        b->walk.pop_back();
        LookAt(node, b->walk);
    }
    if (!b->walk.empty()) return G_SOURCE_CONTINUE;
    b->walkSource = 0;
    return G_SOURCE_REMOVE;
}

gboolean OnWatch(gpointer) {
    Bridge* b = g_bridge;
    // A look still going on is not begun again.
    if (b == nullptr || b->root == nullptr || b->walkSource != 0) return G_SOURCE_CONTINUE;
    b->walk.assign(1, b->root);
    if (OnWalkSlice(nullptr) == G_SOURCE_CONTINUE) b->walkSource = g_idle_add(OnWalkSlice, nullptr);
    return G_SOURCE_CONTINUE;
}

void HandleEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    Bridge* b = g_bridge;
    if (b == nullptr || !b->connected) return;
    if (idObject != OBJID_CLIENT && idObject != OBJID_WINDOW) return;
    switch (event) {
    case EVENT_OBJECT_FOCUS:
        AnnounceFocus(EventNode(hwnd, idChild));
        break;
    case EVENT_OBJECT_VALUECHANGE:
        // A place names the deepest item there (a cell's text part): the
        // items that hold it read that value too.
        for (Node* n = EventNode(hwnd, idChild); n != nullptr; n = n->parent) {
            ValueChanged(n);
            if (n->kind != Kind::Item || n->parent == nullptr || n->parent->kind != Kind::Item) break;
        }
        break;
    case EVENT_OBJECT_NAMECHANGE:
    case EVENT_OBJECT_STATECHANGE:
    case EVENT_OBJECT_DESCRIPTIONCHANGE:
    case EVENT_OBJECT_SELECTION:
    case EVENT_OBJECT_SELECTIONADD:
    case EVENT_OBJECT_SELECTIONREMOVE:
        if (Node* n = EventNode(hwnd, idChild)) Check(n);
        break;
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE:
    case EVENT_OBJECT_CREATE:
    case EVENT_OBJECT_DESTROY:
    case EVENT_OBJECT_REORDER:
        if (idChild > 0) {
            if (Node* w = WindowNode(hwnd)) Relist(w);
        } else {
            HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
            Node* p = parent != nullptr ? WindowNode(parent) : b->root;
            if (p != nullptr) Relist(p);
        }
        break;
    case EVENT_SYSTEM_FOREGROUND:
        if (Node* w = WindowNode(hwnd)) g_signal_emit_by_name(w->obj, "activate");
        break;
    case EVENT_SYSTEM_MENUPOPUPSTART:
    case EVENT_SYSTEM_MENUPOPUPEND:
        Relist(b->root);
        break;
    default:
        break;
    }
    Rearm(*b);
}

void OnWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild, void*) {
    Bridge* b = g_bridge;
    if (b == nullptr) return;
    if (GetCurrentThreadId() != b->thread) {
        PostMessageW(b->hwnd, kMsgEvent, 0, (LPARAM) new RaisedEvent{event, hwnd, idObject, idChild});
        return;
    }
    HandleEvent(event, hwnd, idObject, idChild);
}

void OnFocus(HWND hwnd, void*) {
    Bridge* b = g_bridge;
    if (b == nullptr || !b->connected || GetCurrentThreadId() != b->thread || hwnd == nullptr) return;
    AnnounceFocus(WindowNode(hwnd));
    Rearm(*b);
}

// ---------------------------------------------------------------- ATK's utility class
struct Hook {
    guint signal;
    gulong hook;
};
std::map<guint, Hook>& Hooks() {
    static auto* hooks = new std::map<guint, Hook>;
    return *hooks;
}

guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
    gchar** parts = g_strsplit(eventType, ":", 3);
    guint id = 0;
    if (parts[0] != nullptr && parts[1] != nullptr && parts[2] != nullptr) {
        const GType type = g_type_from_name(parts[1]);
        if (type != 0) {
            if (G_TYPE_IS_INTERFACE(type)) g_type_default_interface_ref(type);
            else g_type_class_ref(type);
            const guint signal = g_signal_lookup(parts[2], type);
            if (signal != 0) {
                const gulong hook = g_signal_add_emission_hook(signal, 0, listener, g_strdup(eventType), g_free);
                static guint s_next = 1;
                id = s_next++;
                Hooks()[id] = {signal, hook};
            }
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalListener(guint id) {
    auto it = Hooks().find(id);
    if (it == Hooks().end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    Hooks().erase(it);
}

AtkObject* GetRoot() { return g_bridge != nullptr && g_bridge->root != nullptr ? g_bridge->root->obj : nullptr; }
const gchar* GetToolkitName() { return "Taviro"; }
const gchar* GetToolkitVersion() { return "1.0"; }

// ---------------------------------------------------------------- joining and leaving
LRESULT CALLBACK BridgeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void Join(Bridge& b) {
    if (b.connected) return;
    InstallUtility();
    b.root = new Node;
    b.root->kind = Kind::Root;
    MakeObject(b.root);
    b.context = g_main_context_default();
    if (!g_main_context_acquire(b.context)) return;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        g_main_context_release(b.context);
        return;
    }
    b.connected = true;
    b.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    b.watcher = std::thread(Watcher, &b);
    b.watchSource = g_timeout_add(kWatchMs, OnWatch, nullptr);
    TavSetWinEventListener(OnWinEvent, nullptr);
    TavSetFocusListener(OnFocus, nullptr);
    Arm(b);
}

LRESULT CALLBACK BridgeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Bridge* b = g_bridge;
    switch (msg) {
    case kMsgJoin:
        if (b != nullptr) Join(*b);
        return 0;
    case kMsgPump:
        if (b != nullptr && b->connected) Pump(*b);
        return 0;
    case kMsgAction: {
        auto* obj = (AtkObject*)lParam;
        Node* node = ((TavAtkObject*)obj)->node;
        AccRef ref;
        if (b != nullptr && node != nullptr && AccOf(node, ref)) ref.acc->accDoDefaultAction(ref.id);
        g_object_unref(obj);
        return 0;
    }
    case kMsgEvent: {
        auto* e = (RaisedEvent*)lParam;
        HandleEvent(e->event, e->hwnd, e->idObject, e->idChild);
        delete e;
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Off the loop's thread: whether the session bus has an accessibility bus
// (asking it starts one when the desktop provides it). The loop joins once
// it answered.
void Probe(HWND hwnd) {
    if (getenv("AT_SPI_BUS_ADDRESS") == nullptr) {
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (address == nullptr) return;
        GDBusConnection* c = g_dbus_connection_new_for_address_sync(
            address,
            (GDBusConnectionFlags)(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        if (c == nullptr) return;
        GVariant* reply = g_dbus_connection_call_sync(c, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                                      nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE,
                                                      kBusAnswerMs, nullptr, nullptr);
        g_dbus_connection_close_sync(c, nullptr, nullptr);
        g_object_unref(c);
        if (reply == nullptr) return;
        g_variant_unref(reply);
    }
    PostMessageW(hwnd, kMsgJoin, 0, 0);
}

}  // namespace

Node* RootNode() { return g_bridge != nullptr ? g_bridge->root : nullptr; }

void PostAction(Node* node) {
    if (g_bridge == nullptr || node->obj == nullptr) return;
    PostMessageW(g_bridge->hwnd, kMsgAction, 0, (LPARAM)g_object_ref(node->obj));
}

void Forgotten(Node* node) {
    if (g_bridge == nullptr) return;
    if (g_bridge->focused == node) g_bridge->focused = nullptr;
    std::vector<Node*>& walk = g_bridge->walk;
    walk.erase(std::remove(walk.begin(), walk.end(), node), walk.end());
}

void InstallUtility() {
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    // The interface types the reader's bridge hooks by name.
    g_type_ensure(ATK_TYPE_OBJECT);
    g_type_ensure(ATK_TYPE_WINDOW);
    g_type_ensure(ATK_TYPE_VALUE);
    g_type_ensure(ATK_TYPE_ACTION);
    g_type_ensure(ATK_TYPE_COMPONENT);
    g_type_ensure(ATK_TYPE_TEXT);
    g_type_ensure(ATK_TYPE_TABLE);
    g_type_ensure(ATK_TYPE_SELECTION);
    g_type_ensure(ATK_TYPE_DOCUMENT);
    g_type_ensure(ATK_TYPE_HYPERTEXT);
    auto* util = (AtkUtilClass*)g_type_class_ref(ATK_TYPE_UTIL);
    util->add_global_event_listener = AddGlobalListener;
    util->remove_global_event_listener = RemoveGlobalListener;
    util->get_root = GetRoot;
    util->get_toolkit_name = GetToolkitName;
    util->get_toolkit_version = GetToolkitVersion;
}

}  // namespace tatspi

using namespace tatspi;

BOOL TavStartAccessibility() {
    if (g_bridge != nullptr) return TRUE;
    // Without a session bus there is nobody to ask: nothing starts.
    if (getenv("AT_SPI_BUS_ADDRESS") == nullptr && getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return FALSE;
    if (getenv("NO_AT_BRIDGE") != nullptr && strcmp(getenv("NO_AT_BRIDGE"), "1") == 0) return FALSE;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BridgeProc;
    wc.lpszClassName = L"TavAccessibilityBridge";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (hwnd == nullptr) return FALSE;
    auto* b = new Bridge;
    b->thread = GetCurrentThreadId();
    b->hwnd = hwnd;
    g_bridge = b;
    // It touches nothing of the bridge but the window's handle: a bus that
    // is slow to answer holds back neither the start nor the end.
    std::thread(Probe, hwnd).detach();
    return TRUE;
}

void TavStopAccessibility() {
    Bridge* b = g_bridge;
    if (b == nullptr || GetCurrentThreadId() != b->thread) return;
    TavSetWinEventListener(nullptr, nullptr);
    TavSetFocusListener(nullptr, nullptr);
    if (b->connected) {
        {
            std::lock_guard<std::mutex> g(b->m);
            b->stopping = true;
        }
        b->cv.notify_one();
        uint64_t one = 1;
        (void)!write(b->wakeFd, &one, sizeof(one));
        b->watcher.join();
        close(b->wakeFd);
        if (b->watchSource != 0) g_source_remove(b->watchSource);
        if (b->walkSource != 0) g_source_remove(b->walkSource);
        atk_bridge_adaptor_cleanup();
        g_main_context_release(b->context);
    }
    DestroyWindow(b->hwnd);
    g_bridge = nullptr;
    // The tree stays: the reader's bridge may still hold its objects.
    delete b;
}

BOOL TavIsAccessibilityConnected() { return g_bridge != nullptr && g_bridge->connected ? TRUE : FALSE; }
