// The ATK objects of the tree: each asks its node's accessible object when
// the reader asks (name, role, states, children, location, action, value).
#include "platform/a11y/src/atspi_internal.h"

#include <algorithm>
#include <cstdlib>

namespace tatspi {

namespace {
// Presents a tree of nodes to ATK: an object built here points at one node, and its callbacks
// answer by asking that node's IAccessible at that moment. AccOf is the common way from a node to
// its COM object, and AskText and AskNumber turn the answers into strings and numbers.
// ListChildren reconciles a node's children with what its object and window give now, and
// MakeObject picks a GType whose ATK interfaces suit the role found at creation. Forget ends a
// node while its object may live on in a reader's hands, so callbacks have to check for a null
// node first.
constexpr long kMostChildren = 4096;  // children read of one object at most
}  // namespace

// The bus carries only well-formed UTF-8: what is no character (a lone
// surrogate, a number past U+10FFFF) becomes U+FFFD, the rest is kept.
std::string Utf8(BSTR text) {
    std::string out;
    if (text == nullptr) return out;
    // Reading stops at the first zero character. Each wchar_t is taken as one whole code point, so
    // surrogates are not joined in pairs.
    for (const wchar_t* p = text; *p != 0; ++p) {
        gunichar c = (gunichar)*p;
        if (!g_unichar_validate(c)) c = 0xFFFD;
        // g_unichar_to_utf8 may write up to six bytes, adds no closing zero and returns the count,
        // which append therefore needs. A lone U+D800 arrives here as U+FFFD and gives three
        // bytes.
        char buffer[6];
        out.append(buffer, (size_t)g_unichar_to_utf8(c, buffer));
    }
    return out;
}

namespace {

// A text answer of the object (empty when it has none).
template <class F>
std::string AskText(Node* node, F ask) {
    AccRef ref;
    // An unreachable object, a failed call and a null BSTR all end in the same empty string, so
    // callers cannot tell them apart.
    if (!AccOf(node, ref)) return std::string();
    BSTR text = nullptr;
    const HRESULT hr = ask(ref.acc, ref.id, &text);
    std::string out = SUCCEEDED(hr) ? Utf8(text) : std::string();
    // The caller owns a BSTR it was handed, so it is freed even when the call reported failure but
    // set one.
    if (text != nullptr) SysFreeString(text);
    return out;
}

// The method is passed as a member pointer because role and state are asked with the same
// signature. `ok` tells a real 0 from no answer, which StatesOf depends on.
LONG AskNumber(Node* node, HRESULT (STDMETHODCALLTYPE IAccessible::*method)(VARIANT, VARIANT*), bool* ok) {
    *ok = false;
    AccRef ref;
    if (!AccOf(node, ref)) return 0;
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = (ref.acc->*method)(ref.id, &v);
    LONG out = 0;
    // An accessible object may also answer with a string variant; that counts as no number here,
    // and VariantClear below still frees it.
    if (SUCCEEDED(hr) && v.vt == VT_I4) {
        out = v.lVal;
        *ok = true;
    }
    VariantClear(&v);
    return out;
}

}  // namespace

// Gives 0 when the object has no numeric role. No ROLE_SYSTEM constant is 0, so role comparisons
// on the result simply fail and RoleOf falls to its default.
LONG RoleNumber(Node* node) {
    bool ok = false;
    const LONG role = AskNumber(node, &IAccessible::get_accRole, &ok);
    return ok ? role : 0;
}

namespace {

// Several system roles share one ATK role, so the mapping cannot be turned round; code that needs
// the exact kind must compare RoleNumber instead.
AtkRole RoleOf(Node* node) {
    if (node->kind == Kind::Root) return ATK_ROLE_APPLICATION;
    const LONG role = RoleNumber(node);
    // A window directly under the root becomes a frame when its role is WINDOW, CLIENT or
    // unmapped. A mapped role such as DIALOG is kept even there.
    const bool topLevel = node->kind == Kind::Window && node->parent != nullptr && node->parent->kind == Kind::Root;
    switch (role) {
    case ROLE_SYSTEM_TITLEBAR: return ATK_ROLE_PANEL;
    case ROLE_SYSTEM_MENUBAR: return ATK_ROLE_MENU_BAR;
    case ROLE_SYSTEM_SCROLLBAR: return ATK_ROLE_SCROLL_BAR;
    case ROLE_SYSTEM_ALERT: return ATK_ROLE_ALERT;
    case ROLE_SYSTEM_WINDOW: return topLevel ? ATK_ROLE_FRAME : ATK_ROLE_WINDOW;
    case ROLE_SYSTEM_CLIENT: return topLevel ? ATK_ROLE_FRAME : ATK_ROLE_PANEL;
    case ROLE_SYSTEM_MENUPOPUP: return ATK_ROLE_MENU;
    case ROLE_SYSTEM_MENUITEM: return ATK_ROLE_MENU_ITEM;
    case ROLE_SYSTEM_TOOLTIP: return ATK_ROLE_TOOL_TIP;
    case ROLE_SYSTEM_APPLICATION: return ATK_ROLE_APPLICATION;
    case ROLE_SYSTEM_DOCUMENT: return ATK_ROLE_DOCUMENT_FRAME;
    case ROLE_SYSTEM_PANE: return ATK_ROLE_PANEL;
    case ROLE_SYSTEM_CHART: return ATK_ROLE_CHART;
    case ROLE_SYSTEM_DIALOG: return ATK_ROLE_DIALOG;
    case ROLE_SYSTEM_BORDER: return ATK_ROLE_PANEL;
    case ROLE_SYSTEM_GROUPING: return ATK_ROLE_GROUPING;
    case ROLE_SYSTEM_SEPARATOR: return ATK_ROLE_SEPARATOR;
    case ROLE_SYSTEM_TOOLBAR: return ATK_ROLE_TOOL_BAR;
    case ROLE_SYSTEM_STATUSBAR: return ATK_ROLE_STATUSBAR;
    case ROLE_SYSTEM_TABLE: return ATK_ROLE_TABLE;
    case ROLE_SYSTEM_COLUMNHEADER: return ATK_ROLE_COLUMN_HEADER;
    case ROLE_SYSTEM_ROWHEADER: return ATK_ROLE_ROW_HEADER;
    case ROLE_SYSTEM_ROW: return ATK_ROLE_TABLE_ROW;
    case ROLE_SYSTEM_CELL: return ATK_ROLE_TABLE_CELL;
    case ROLE_SYSTEM_LINK: return ATK_ROLE_LINK;
    case ROLE_SYSTEM_HELPBALLOON: return ATK_ROLE_TOOL_TIP;
    case ROLE_SYSTEM_LIST: return ATK_ROLE_LIST;
    case ROLE_SYSTEM_LISTITEM: return ATK_ROLE_LIST_ITEM;
    case ROLE_SYSTEM_OUTLINE: return ATK_ROLE_TREE;
    case ROLE_SYSTEM_OUTLINEITEM: return ATK_ROLE_TREE_ITEM;
    case ROLE_SYSTEM_PAGETAB: return ATK_ROLE_PAGE_TAB;
    case ROLE_SYSTEM_PROPERTYPAGE: return ATK_ROLE_PANEL;
    case ROLE_SYSTEM_GRAPHIC: return ATK_ROLE_IMAGE;
    case ROLE_SYSTEM_STATICTEXT: return ATK_ROLE_LABEL;
    case ROLE_SYSTEM_TEXT: return ATK_ROLE_TEXT;
    case ROLE_SYSTEM_PUSHBUTTON: return ATK_ROLE_PUSH_BUTTON;
    case ROLE_SYSTEM_CHECKBUTTON: return ATK_ROLE_CHECK_BOX;
    case ROLE_SYSTEM_RADIOBUTTON: return ATK_ROLE_RADIO_BUTTON;
    case ROLE_SYSTEM_COMBOBOX: return ATK_ROLE_COMBO_BOX;
    case ROLE_SYSTEM_DROPLIST: return ATK_ROLE_COMBO_BOX;
    case ROLE_SYSTEM_PROGRESSBAR: return ATK_ROLE_PROGRESS_BAR;
    case ROLE_SYSTEM_DIAL: return ATK_ROLE_DIAL;
    case ROLE_SYSTEM_HOTKEYFIELD: return ATK_ROLE_TEXT;
    case ROLE_SYSTEM_SLIDER: return ATK_ROLE_SLIDER;
    case ROLE_SYSTEM_SPINBUTTON: return ATK_ROLE_SPIN_BUTTON;
    case ROLE_SYSTEM_DIAGRAM: return ATK_ROLE_IMAGE;
    case ROLE_SYSTEM_ANIMATION: return ATK_ROLE_ANIMATION;
    case ROLE_SYSTEM_EQUATION: return ATK_ROLE_MATH;
    case ROLE_SYSTEM_BUTTONDROPDOWN: return ATK_ROLE_PUSH_BUTTON_MENU;
    case ROLE_SYSTEM_BUTTONMENU: return ATK_ROLE_PUSH_BUTTON_MENU;
    case ROLE_SYSTEM_BUTTONDROPDOWNGRID: return ATK_ROLE_PUSH_BUTTON_MENU;
    case ROLE_SYSTEM_WHITESPACE: return ATK_ROLE_FILLER;
    case ROLE_SYSTEM_PAGETABLIST: return ATK_ROLE_PAGE_TAB_LIST;
    case ROLE_SYSTEM_CLOCK: return ATK_ROLE_LABEL;
    case ROLE_SYSTEM_SPLITBUTTON: return ATK_ROLE_PUSH_BUTTON_MENU;
    case ROLE_SYSTEM_IPADDRESS: return ATK_ROLE_ENTRY;
    case ROLE_SYSTEM_OUTLINEBUTTON: return ATK_ROLE_PUSH_BUTTON;
    // This also takes role 0, the missing answer, so a top-level window whose object does not
    // respond still reads as a frame.
    default: return topLevel ? ATK_ROLE_FRAME : ATK_ROLE_UNKNOWN;
    }
}

// The node's own rectangle on the screen; false when it has none.
bool LocationOf(Node* node, RECT* rc) {
    if (node->kind == Kind::Root) return false;
    AccRef ref;
    if (!AccOf(node, ref)) return false;
    // accLocation gives a corner and a size, while a RECT holds edges: x 10 with cx 30 becomes
    // left 10 and right 40.
    long x = 0, y = 0, cx = 0, cy = 0;
    if (FAILED(ref.acc->accLocation(&x, &y, &cx, &cy, ref.id))) return false;
    *rc = {(LONG)x, (LONG)y, (LONG)(x + cx), (LONG)(y + cy)};
    return true;
}

}  // namespace

// The climb starts at the node itself, so a window gives its own handle and an item that of the
// nearest window above it. Null means there is no window on the way up.
HWND WindowOf(Node* node) {
    for (Node* n = node; n != nullptr; n = n->parent)
        if (n->kind == Kind::Window) return n->hwnd;
    return nullptr;
}

// Reads the back pointer that MakeObject sets and Forget clears, so the result can be null. It
// takes AtkComponent, AtkAction and other interface pointers too, because in GObject these are the
// address of the instance itself.
Node* NodeOf(gpointer obj) { return ((TavAtkObject*)obj)->node; }

namespace {

// ---------------------------------------------------------------- the object class
struct TavAtkObjectClass {
    // It has to stand first, because ObjClassInit casts the class pointer straight to
    // AtkObjectClass and GObjectClass.
    AtkObjectClass parent_class;
};

const gchar* ObjGetName(AtkObject* obj) {
    Node* node = NodeOf(obj);
    if (node == nullptr) return nullptr;
    // The caller does not free this string, so the node keeps it. The pointer holds until the name
    // is asked again or the node is forgotten.
    node->name = NameOf(node);
    return node->name.c_str();
}

const gchar* ObjGetDescription(AtkObject* obj) {
    Node* node = NodeOf(obj);
    if (node == nullptr) return nullptr;
    // Kept in a field of its own, so asking for the description leaves a name pointer handed out
    // earlier intact.
    node->description = DescriptionOf(node);
    return node->description.c_str();
}

AtkObject* ObjGetParent(AtkObject* obj) {
    Node* node = NodeOf(obj);
    if (node == nullptr || node->parent == nullptr) return nullptr;
    // ATK expects no new reference from get_parent, unlike ObjRefChild, whose result the caller
    // must unref.
    return node->parent->obj;
}

gint ObjGetNChildren(AtkObject* obj) {
    Node* node = NodeOf(obj);
    if (node == nullptr) return 0;
    // The first such question lists the children, so merely counting may create nodes and their
    // objects.
    return (gint)ChildrenOf(node).size();
}

AtkObject* ObjRefChild(AtkObject* obj, gint i) {
    Node* node = NodeOf(obj);
    if (node == nullptr) return nullptr;
    const std::vector<Node*>& children = ChildrenOf(node);
    if (i < 0 || (size_t)i >= children.size()) return nullptr;
    // The caller gets a reference of its own; the node keeps the one it has held since MakeObject.
    return (AtkObject*)g_object_ref(children[(size_t)i]->obj);
}

gint ObjGetIndexInParent(AtkObject* obj) {
    Node* node = NodeOf(obj);
    if (node == nullptr || node->parent == nullptr) return -1;
    // The stored list is read without setting off a listing. While ListChildren is still building
    // a new list, a fresh node is not in it yet and gets -1.
    const std::vector<Node*>& siblings = node->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), node);
    return it == siblings.end() ? -1 : (gint)(it - siblings.begin());
}

AtkRole ObjGetRole(AtkObject* obj) {
    Node* node = NodeOf(obj);
    return node == nullptr ? ATK_ROLE_INVALID : RoleOf(node);
}

AtkStateSet* ObjRefStateSet(AtkObject* obj) {
    Node* node = NodeOf(obj);
    if (node == nullptr) {
        // The caller unrefs whatever comes back, so an object without a node still builds a set,
        // holding DEFUNCT alone.
        AtkStateSet* set = atk_state_set_new();
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    return StatesOf(node);
}

// The node of a window among the children of `parent` (null when the
// window is not there).
Node* SiblingOfWindow(Node* parent, HWND hwnd) {
    if (parent == nullptr || hwnd == nullptr) return nullptr;
    for (Node* c : ChildrenOf(parent))
        if (c->kind == Kind::Window && c->hwnd == hwnd) return c;
    return nullptr;
}

// A control named by the static text before it is labelled by that text,
// and the text is its label.
AtkRelationSet* ObjRefRelationSet(AtkObject* obj) {
    AtkRelationSet* set = atk_relation_set_new();
    Node* node = NodeOf(obj);
    // Labels are looked up by window handle, so items and the root get an empty set, never null.
    if (node == nullptr || node->kind != Kind::Window || node->parent == nullptr) return set;
    auto add = [&](Node* other, AtkRelationType type) {
        if (other == nullptr || other->obj == nullptr) return;
        AtkObject* targets[1] = {other->obj};
        AtkRelation* relation = atk_relation_new(targets, 1, type);
        atk_relation_set_add(set, relation);
        // The set takes its own reference when the relation is added, so the one from
        // atk_relation_new is dropped here.
        g_object_unref(relation);
    };
    add(SiblingOfWindow(node->parent, TavAccessibleLabelOf(node->hwnd)), ATK_RELATION_LABELLED_BY);
    // Looks for the reverse link. Hidden windows are stepped over, and the first visible one after
    // this window is the only candidate, matching or not. With a label, a hidden edit and a
    // visible edit in that order, only the visible edit is asked.
    for (HWND h = GetWindow(node->hwnd, GW_HWNDNEXT); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h)) continue;
        if (TavAccessibleLabelOf(h) == node->hwnd) add(SiblingOfWindow(node->parent, h), ATK_RELATION_LABEL_FOR);
        break;
    }
    return set;
}

void ObjFinalize(GObject* obj);

// Each type registered by TypeFor runs ObjClassInit and writes this again. They all derive
// directly from ATK_TYPE_OBJECT, so it is the same class each time.
gpointer g_parentClass = nullptr;

void ObjClassInit(gpointer klass, gpointer) {
    g_parentClass = g_type_class_peek_parent(klass);
    auto* atk = (AtkObjectClass*)klass;
    atk->get_name = ObjGetName;
    atk->get_description = ObjGetDescription;
    atk->get_parent = ObjGetParent;
    atk->get_n_children = ObjGetNChildren;
    atk->ref_child = ObjRefChild;
    atk->get_index_in_parent = ObjGetIndexInParent;
    atk->get_role = ObjGetRole;
    atk->ref_state_set = ObjRefStateSet;
    atk->ref_relation_set = ObjRefRelationSet;
    ((GObjectClass*)klass)->finalize = ObjFinalize;
}

// Only chains up: a node's life is ended by Forget, not by the last reference to its object.
void ObjFinalize(GObject* obj) { G_OBJECT_CLASS(g_parentClass)->finalize(obj); }

// ---------------------------------------------------------------- component
void CompGetExtents(AtkComponent* comp, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
    *x = *y = *width = *height = 0;
    Node* node = NodeOf(comp);
    if (node == nullptr) return;
    RECT rc;
    // An early return leaves the zeros written at the top, an empty rectangle at 0,0.
    if (!LocationOf(node, &rc)) return;
    // Screen coordinates keep this zero origin. For the others it is subtracted: left 150 in a
    // window that starts at 100 gives x 50. When the window or parent has no rectangle, the origin
    // stays zero and the result is in screen coordinates.
    POINT origin{0, 0};
    if (type == ATK_XY_WINDOW) {
        // GA_ROOT leads to the top-level window, so a control inside nested child windows is
        // measured from the outermost corner, not from its nearest window.
        HWND top = GetAncestor(WindowOf(node), GA_ROOT);
        RECT wr;
        if (top != nullptr && GetWindowRect(top, &wr)) origin = {wr.left, wr.top};
    } else if (type == ATK_XY_PARENT && node->parent != nullptr) {
        RECT pr;
        if (LocationOf(node->parent, &pr)) origin = {pr.left, pr.top};
    }
    *x = rc.left - origin.x;
    *y = rc.top - origin.y;
    *width = rc.right - rc.left;
    *height = rc.bottom - rc.top;
}

gboolean CompGrabFocus(AtkComponent* comp) {
    Node* node = NodeOf(comp);
    if (node == nullptr) return FALSE;
    // SetFocus returns the previous holder, which is null on failure but also when no window had
    // the focus before. GetFocus tells these two cases apart.
    if (node->kind == Kind::Window) return SetFocus(node->hwnd) != nullptr || GetFocus() == node->hwnd;
    AccRef ref;
    if (!AccOf(node, ref)) return FALSE;
    return SUCCEEDED(ref.acc->accSelect(SELFLAG_TAKEFOCUS, ref.id)) ? TRUE : FALSE;
}

void ComponentInit(gpointer iface, gpointer) {
    auto* c = (AtkComponentIface*)iface;
    c->get_extents = CompGetExtents;
    c->grab_focus = CompGrabFocus;
}

// ---------------------------------------------------------------- action
std::string ActionName(Node* node) {
    // The default action's text serves both as the action's name and as the sign that there is an
    // action at all.
    return AskText(node, [](IAccessible* a, VARIANT id, BSTR* out) { return a->get_accDefaultAction(id, out); });
}

gint ActGetNActions(AtkAction* action) {
    Node* node = NodeOf(action);
    // There is one action at most, as an accessible object has a single default action. It is
    // asked anew each time, so an object may carry the action interface and report 0 for now.
    return node != nullptr && !ActionName(node).empty() ? 1 : 0;
}

const gchar* ActGetName(AtkAction* action, gint i) {
    Node* node = NodeOf(action);
    if (node == nullptr || i != 0) return nullptr;
    // Kept until the next question, as the reader copies it at once.
    static std::string s_name;
    s_name = ActionName(node);
    return s_name.empty() ? nullptr : s_name.c_str();
}

gboolean ActDoAction(AtkAction* action, gint i) {
    Node* node = NodeOf(action);
    if (node == nullptr || i != 0 || ActionName(node).empty()) return FALSE;
    // Later: a command may open a modal loop, and the reader waits for the
    // answer meanwhile.
    PostAction(node);
    // TRUE says the action was posted, not that it has run or succeeded.
    return TRUE;
}

void ActionInit(gpointer iface, gpointer) {
    auto* a = (AtkActionIface*)iface;
    a->get_n_actions = ActGetNActions;
    a->get_name = ActGetName;
    a->do_action = ActDoAction;
}

// ---------------------------------------------------------------- value
// The number a value text starts with ("45%" is 45); 0 without one.
double NumberOf(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ') ++s;
    // strtod leaves `end` at `s` when no number could be read, as with "Ready", and that case
    // becomes 0. Otherwise it stops after the longest number, so "12.5 MB" gives 12.5 where the
    // locale's decimal sign is a point.
    char* end = nullptr;
    const double d = strtod(s, &end);
    return end == s ? 0.0 : d;
}

void ValGetValueAndText(AtkValue* value, gdouble* number, gchar** text) {
    Node* node = NodeOf(value);
    // An object without a node answers with 0 and an empty text.
    const std::string v = node != nullptr ? ValueOf(node) : std::string();
    // Either output may be left out by the caller; ValGetCurrentValue passes no text pointer.
    if (number != nullptr) *number = NumberOf(v);
    // A copy that the caller frees, as `v` ends with this call.
    if (text != nullptr) *text = g_strdup(v.c_str());
}

void ValGetCurrentValue(AtkValue* value, GValue* out) {
    gdouble number = 0;
    ValGetValueAndText(value, &number, nullptr);
    // g_value_init must come before the set and needs a GValue that has not been given a type yet.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, number);
}

// No limits are reported, because ValueOf yields only the current text and no minimum or maximum.
AtkRange* ValGetRange(AtkValue*) { return nullptr; }

void ValueInit(gpointer iface, gpointer) {
    auto* v = (AtkValueIface*)iface;
    v->get_value_and_text = ValGetValueAndText;
    v->get_current_value = ValGetCurrentValue;
    v->get_range = ValGetRange;
}

// AtkWindow has signals but no methods to fill in, so having the interface on the type is all that
// is needed.
void WindowInit(gpointer, gpointer) {}

// ---------------------------------------------------------------- types
enum : unsigned {
    // MakeObject combines these bits into an index for TypeFor: action and text together are 1 + 8
    // = 9. kAllFlags is the next free power of two and the number of combinations, so it must
    // double when a bit is added.
    kHasAction = 1,
    kHasValue = 2,
    kIsWindow = 4,
    kHasText = 8,
    kEditable = 16,
    kTable = 32,
    kTableCell = 64,
    kAllFlags = 128
};

// In GObject, interfaces belong to a type and not to an instance, so each combination of flags
// gets a type of its own, registered at first use. Flags of 9 make "TavAccessible9".
GType TypeFor(unsigned flags) {
    // Indexed by the flags themselves, which must therefore stay below kAllFlags. A zero entry
    // means not registered yet.
    static GType types[kAllFlags] = {};
    if (types[flags] != 0) return types[flags];
    gchar* name = g_strdup_printf("TavAccessible%u", flags);
    GType t = g_type_register_static_simple(ATK_TYPE_OBJECT, name, sizeof(TavAtkObjectClass), ObjClassInit,
                                            sizeof(TavAtkObject), nullptr, (GTypeFlags)0);
    // The type system keeps its own copy of the name.
    g_free(name);
    // Component goes on every type, whatever the flags. All interfaces are added before the type
    // is handed out, and so before its class or an instance exists.
    const GInterfaceInfo component = {ComponentInit, nullptr, nullptr};
    g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
    if (flags & kHasAction) {
        const GInterfaceInfo action = {ActionInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_ACTION, &action);
    }
    if (flags & kHasValue) {
        const GInterfaceInfo value = {ValueInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_VALUE, &value);
    }
    if (flags & kIsWindow) {
        const GInterfaceInfo window = {WindowInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_WINDOW, &window);
    }
    if (flags & kHasText) {
        const GInterfaceInfo text = {TextInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_TEXT, &text);
    }
    if (flags & kEditable) {
        const GInterfaceInfo editable = {EditableTextInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_EDITABLE_TEXT, &editable);
    }
    if (flags & kTable) {
        const GInterfaceInfo table = {TableInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_TABLE, &table);
        // The one table flag brings two interfaces, so SelectionInit's methods can count on a node
        // that IsTable accepted when its object was made.
        const GInterfaceInfo selection = {SelectionInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_SELECTION, &selection);
    }
    if (flags & kTableCell) {
        const GInterfaceInfo cell = {TableCellInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_TABLE_CELL, &cell);
    }
    // A type name can be registered only once in a process, so later calls must find the type
    // here.
    types[flags] = t;
    return t;
}

// Roles whose objects carry a value that changes (a cell's status, a bar's
// position) even while it is empty now.
bool ValueRole(LONG role) {
    // The role is judged beside the present value because an object's interfaces cannot be added
    // later: an item that is empty when made could otherwise never report a value.
    switch (role) {
    case ROLE_SYSTEM_CELL:
    case ROLE_SYSTEM_ROW:
    case ROLE_SYSTEM_PROGRESSBAR:
    case ROLE_SYSTEM_SLIDER:
    case ROLE_SYSTEM_SPINBUTTON:
    case ROLE_SYSTEM_TEXT:
    case ROLE_SYSTEM_COMBOBOX:
    case ROLE_SYSTEM_STATICTEXT:
        return true;
    default:
        return false;
    }
}

// Roles that are pressed or chosen, whose action a reader may run.
bool ActionRole(LONG role) {
    // These roles get the action interface even when they name no default action at creation;
    // ActGetNActions then reports 0 until they do.
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON:
    case ROLE_SYSTEM_CHECKBUTTON:
    case ROLE_SYSTEM_RADIOBUTTON:
    case ROLE_SYSTEM_MENUITEM:
    case ROLE_SYSTEM_BUTTONDROPDOWN:
    case ROLE_SYSTEM_BUTTONMENU:
    case ROLE_SYSTEM_SPLITBUTTON:
    case ROLE_SYSTEM_PAGETAB:
    case ROLE_SYSTEM_LINK:
    case ROLE_SYSTEM_LISTITEM:
    case ROLE_SYSTEM_OUTLINEITEM:
        return true;
    default:
        return false;
    }
}

void AddState(AtkStateSet* set, bool on, AtkStateType type) {
    if (on) atk_state_set_add_state(set, type);
}

}  // namespace

// Fills `ref` for a single use. A window's client object is fetched anew, an item with an object
// of its own uses that, and any other item is reached through its parent by child id. The first
// two leave ref.id as it came in.
bool AccOf(Node* node, AccRef& ref) {
    switch (node->kind) {
    case Kind::Root:
        return false;
    case Kind::Window:
        if (!IsWindow(node->hwnd)) return false;
        return SUCCEEDED(AccessibleObjectFromWindow(node->hwnd, (DWORD)OBJID_CLIENT, IID_IAccessible,
                                                    (void**)&ref.acc)) &&
               ref.acc != nullptr;
    case Kind::Item:
        if (node->own != nullptr) {
            // The window branch receives a counted reference too, so `ref` holds one of its own on
            // either path, and the node keeps its own.
            node->own->AddRef();
            ref.acc = node->own;
            return true;
        }
        // Child ids do not nest: the parent has to be a full object, reached as CHILDID_SELF. If
        // the parent is itself reached by an id, say 3, there is no way to address a child below
        // it and the call fails.
        if (node->parent == nullptr || !AccOf(node->parent, ref) || ref.id.lVal != CHILDID_SELF) return false;
        ref.id.lVal = node->childId;
        return true;
    }
    return false;
}

std::string NameOf(Node* node) {
    if (node->kind == Kind::Root) {
        static std::string s_program;
        // The program does not change while it runs, so the link is read once. A path such as
        // /usr/bin/editor gives "editor", and an unreadable link gives "program".
        if (s_program.empty()) {
            gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
            gchar* base = exe != nullptr ? g_path_get_basename(exe) : g_strdup("program");
            s_program = base;
            g_free(base);
            g_free(exe);
        }
        return s_program;
    }
    return AskText(node, [](IAccessible* a, VARIANT id, BSTR* out) { return a->get_accName(id, out); });
}

std::string ValueOf(Node* node) {
    if (node->kind == Kind::Root) return std::string();
    return AskText(node, [](IAccessible* a, VARIANT id, BSTR* out) { return a->get_accValue(id, out); });
}

std::string DescriptionOf(Node* node) {
    if (node->kind == Kind::Root) return std::string();
    return AskText(node, [](IAccessible* a, VARIANT id, BSTR* out) { return a->get_accDescription(id, out); });
}

// Returns a new set that the caller must unref. Nothing is cached here, so every call asks the
// object again.
AtkStateSet* StatesOf(Node* node) {
    AtkStateSet* set = atk_state_set_new();
    if (node->kind == Kind::Root) return set;
    bool ok = false;
    const LONG s = AskNumber(node, &IAccessible::get_accState, &ok);
    // An item that gives no state is taken as gone. A window is not: `s` is then 0, and the window
    // system still says whether it is visible and enabled.
    if (!ok && node->kind != Kind::Window) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const bool invisible = (s & STATE_SYSTEM_INVISIBLE) != 0 ||
                           (node->kind == Kind::Window && !IsWindowVisible(node->hwnd));
    const bool unavailable = (s & STATE_SYSTEM_UNAVAILABLE) != 0 ||
                             (node->kind == Kind::Window && !IsWindowEnabled(node->hwnd));
    AddState(set, !unavailable, ATK_STATE_ENABLED);
    AddState(set, !unavailable, ATK_STATE_SENSITIVE);
    AddState(set, !invisible, ATK_STATE_VISIBLE);
    // Visible and showing differ for what is scrolled away: an OFFSCREEN row is visible but not
    // showing.
    AddState(set, !invisible && !(s & STATE_SYSTEM_OFFSCREEN), ATK_STATE_SHOWING);
    // The states that follow one bit of the object's own.
    static const struct {
        // May hold several bits, any of which is enough to set the state.
        DWORD bits;
        AtkStateType type;
    } kStates[] = {
        {STATE_SYSTEM_SELECTED, ATK_STATE_SELECTED},
        {STATE_SYSTEM_PRESSED, ATK_STATE_PRESSED},
        {STATE_SYSTEM_CHECKED, ATK_STATE_CHECKED},
        {STATE_SYSTEM_MIXED, ATK_STATE_INDETERMINATE},
        {STATE_SYSTEM_READONLY, ATK_STATE_READ_ONLY},
        {STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED, ATK_STATE_EXPANDABLE},
        {STATE_SYSTEM_EXPANDED, ATK_STATE_EXPANDED},
        {STATE_SYSTEM_BUSY, ATK_STATE_BUSY},
        {STATE_SYSTEM_SIZEABLE, ATK_STATE_RESIZABLE},
        {STATE_SYSTEM_SELECTABLE, ATK_STATE_SELECTABLE},
        {STATE_SYSTEM_MULTISELECTABLE, ATK_STATE_MULTISELECTABLE},
        {STATE_SYSTEM_TRAVERSED, ATK_STATE_VISITED},
        {STATE_SYSTEM_HASPOPUP, ATK_STATE_HAS_POPUP},
    };
    // A collapsed item matches only the EXPANDABLE row, while an expanded one matches EXPANDABLE
    // and EXPANDED.
    for (const auto& st : kStates) AddState(set, (s & st.bits) != 0, st.type);
    // The default of a dialog is a button; the bit on any other object
    // (a bar says it of itself) is no default a reader could press.
    AddState(set, (s & STATE_SYSTEM_DEFAULT) && RoleNumber(node) == ROLE_SYSTEM_PUSHBUTTON, ATK_STATE_DEFAULT);
    if (node->kind == Kind::Window) {
        // The keyboard focus is the window system's: a window that holds it
        // is focused whatever its object says.
        const bool focused = GetFocus() == node->hwnd;
        AddState(set, focused || (s & STATE_SYSTEM_FOCUSED), ATK_STATE_FOCUSED);
        // An enabled and visible window counts as focusable even when its object does not claim
        // it. Items, in the branch below, depend on their own bit alone.
        AddState(set, focused || (s & STATE_SYSTEM_FOCUSABLE) || (!unavailable && !invisible), ATK_STATE_FOCUSABLE);
        // Activation belongs to top-level windows, so a child window never reports this state.
        if (node->parent != nullptr && node->parent->kind == Kind::Root)
            AddState(set, GetActiveWindow() == node->hwnd, ATK_STATE_ACTIVE);
    } else {
        AddState(set, s & STATE_SYSTEM_FOCUSED, ATK_STATE_FOCUSED);
        AddState(set, s & STATE_SYSTEM_FOCUSABLE, ATK_STATE_FOCUSABLE);
    }
    return set;
}

// Gives the node its ATK object. The interfaces are chosen from what the node answers now and stay
// fixed for the object's life, even if its role changes later.
AtkObject* MakeObject(Node* node) {
    unsigned flags = 0;
    if (node->kind == Kind::Window && node->parent != nullptr && node->parent->kind == Kind::Root) flags |= kIsWindow;
    // The root has no accessible object to ask, so its flags stay 0 and it gets the component
    // interface alone.
    if (node->kind != Kind::Root) {
        const LONG role = RoleNumber(node);
        if (ActionRole(role) || !ActionName(node).empty()) flags |= kHasAction;
        // Only items get the value interface; a window's value reaches the reader through the text
        // interface, if its role has one.
        if (node->kind == Kind::Item && (ValueRole(role) || !ValueOf(node).empty())) flags |= kHasValue;
        if (HasText(node, role)) flags |= kHasText;
        if (HasEditableText(node, role)) flags |= kEditable;
        if (IsTable(node, role)) flags |= kTable;
        if (IsTableCell(node, role)) flags |= kTableCell;
    }
    auto* obj = (TavAtkObject*)g_object_new(TypeFor(flags), nullptr);
    // Set before initialization, so that a callback run from then on finds its node.
    obj->node = node;
    atk_object_initialize(&obj->parent, nullptr);
    // The reference from g_object_new now belongs to the node, and Forget drops it.
    node->obj = &obj->parent;
    return node->obj;
}

namespace {

// A child as found now: a window, or an item by id (with its own object).
struct Found {
    // When set, this entry is a window and the other two fields are unused; when null, it is the
    // item childId.
    HWND hwnd = nullptr;
    LONG childId = 0;
    // Holds a reference that Found does not release by itself: FindChildren drops it with a
    // discarded entry, and ListChildren passes it on to a node.
    IAccessible* own = nullptr;
};

BOOL CALLBACK AddTopLevel(HWND hwnd, LPARAM lp) {
    // Hidden top-level windows are left out here, whereas FindChildren keeps hidden child windows.
    // The TRUE below keeps the enumeration going.
    if (IsWindowVisible(hwnd)) ((std::vector<Found>*)lp)->push_back({hwnd, 0, nullptr});
    return TRUE;
}

// The object a window hands out, as its IUnknown (a reference), or null.
IUnknown* IdentityOfWindow(HWND hwnd) {
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&acc)) || acc == nullptr)
        return nullptr;
    // COM guarantees one IUnknown pointer per object whichever interface is asked, which makes it
    // fit for comparing. The caller releases it.
    IUnknown* identity = nullptr;
    acc->QueryInterface(IID_IUnknown, (void**)&identity);
    acc->Release();
    return identity;
}

bool SameObject(IAccessible* acc, IUnknown* identity) {
    // Two IAccessible pointers to one object may differ, so IUnknown pointers are compared
    // instead.
    IUnknown* mine = nullptr;
    if (FAILED(acc->QueryInterface(IID_IUnknown, (void**)&mine)) || mine == nullptr) return false;
    const bool same = mine == identity;
    mine->Release();
    return same;
}

// Whether an object still answers for itself (its window lives).
bool Answers(IAccessible* acc) {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    // The role itself is thrown away; only whether the call succeeds matters.
    const HRESULT hr = acc->get_accRole(self, &role);
    VariantClear(&role);
    return SUCCEEDED(hr);
}

// Lists items first and child windows after them, which becomes the order of the node's children.
std::vector<Found> FindChildren(Node* node) {
    std::vector<Found> found;
    if (node->kind == Kind::Root) {
        // Only windows of the calling thread are found, so the root must be listed on the thread
        // that owns them.
        EnumThreadWindows(GetCurrentThreadId(), AddTopLevel, (LPARAM)&found);
        return found;
    }
    AccRef ref;
    // A node reached by a child id is a simple element of its parent's object, so its children are
    // not asked for: the answer would be the parent's.
    if (AccOf(node, ref) && ref.id.lVal == CHILDID_SELF) {
        // The items the object describes; objects of windows are left to
        // the windows below (a window's standard object gives only its
        // simple elements here, a list's items).
        const bool standard = TavStdAccessibleWindow(ref.acc) != nullptr;
        long count = 0;
        if (SUCCEEDED(ref.acc->get_accChildCount(&count))) {
            // Bounds the time and the nodes spent on one object: with 5000 reported children, ids
            // 1 to 4096 are read.
            count = std::min(count, kMostChildren);
            for (long i = 1; i <= count; ++i) {
                VARIANT id;
                id.vt = VT_I4;
                id.lVal = i;
                IDispatch* disp = nullptr;
                const HRESULT hr = ref.acc->get_accChild(id, &disp);
                // A standard object answers S_FALSE for its simple elements. The first other
                // result, a failure included, ends the items.
                if (standard && hr != S_FALSE) {
                    // The child windows follow the items.
                    if (disp != nullptr) disp->Release();
                    break;
                }
                // Stays null for a simple element, or when the child offers no IAccessible; AccOf
                // then reaches it through the parent by id.
                IAccessible* own = nullptr;
                if (hr == S_OK && disp != nullptr) {
                    disp->QueryInterface(IID_IAccessible, (void**)&own);
                    disp->Release();
                    // The child belongs to a window, and the window loop below adds windows
                    // itself, so keeping it here would show it twice.
                    if (own != nullptr && TavStdAccessibleWindow(own) != nullptr) {
                        own->Release();
                        continue;
                    }
                } else if (FAILED(hr)) {
                    continue;
                }
                // The id is kept even when ones before it were skipped: if 2 is a window's object,
                // the items are 1 and 3. ListChildren matches by id, so gaps do no harm.
                found.push_back({nullptr, (LONG)i, own});
            }
        }
    }
    if (node->kind == Kind::Window) {
        // Hidden child windows stay (without the showing state): a window
        // hidden for a moment keeps its place, and what the reader saw of it.
        for (HWND child = GetWindow(node->hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            // An item that is a child window's own object shows as that window.
            IUnknown* identity = IdentityOfWindow(child);
            if (identity != nullptr) {
                // The reference is released before the entry is erased. erase already gives the
                // next entry, so the iterator moves on only in the other branch.
                for (auto it = found.begin(); it != found.end();) {
                    if (it->own != nullptr && SameObject(it->own, identity)) {
                        it->own->Release();
                        it = found.erase(it);
                    } else {
                        ++it;
                    }
                }
                identity->Release();
            }
            found.push_back({child, 0, nullptr});
        }
    }
    return found;
}

}  // namespace

// Brings the node's children up to date and keeps the nodes that still match, so objects a reader
// holds stay alive. New nodes are reported in `added`. Those gone are handed over in `removed` for
// the caller to Forget, or forgotten here when it is null.
void ListChildren(Node* node, std::vector<Node*>* added, std::vector<Node*>* removed) {
    std::vector<Found> found = FindChildren(node);
    // A copy whose entries are nulled as they are matched, so that no node is used twice. With A,
    // B, C before and A, D, C found, A and C are kept, D is new, and B remains at the end as gone.
    std::vector<Node*> old = node->children;
    std::vector<Node*> now;
    now.reserve(found.size());
    for (Found& f : found) {
        Node* kept = nullptr;
        for (Node*& o : old) {
            if (o == nullptr) continue;
            // An item stays the same node while its parent gives it, with an
            // object of its own or without one for a moment: a new node
            // would be defunct to a reader that was told of the old one and
            // would start from the value it has now, unheard.
            const bool same = f.hwnd != nullptr ? (o->kind == Kind::Window && o->hwnd == f.hwnd)
                                                : (o->kind == Kind::Item && o->childId == f.childId);
            if (same) {
                kept = o;
                o = nullptr;
                break;
            }
        }
        if (kept != nullptr) {
            // The item is what its parent gives now: an object given before
            // may stand for a row the control has since replaced. Given
            // without one for a moment, it keeps the one it had.
            if (f.own != nullptr) {
                // The new object's reference moves from `f` into the node, so the old one has to
                // be released first.
                if (kept->own != nullptr) kept->own->Release();
                kept->own = f.own;
            } else if (kept->own != nullptr && !Answers(kept->own)) {
                // The object it had is gone (a menu's popup closed): the
                // item is its parent's again.
                kept->own->Release();
                kept->own = nullptr;
            }
            now.push_back(kept);
            continue;
        }
        auto* n = new Node;
        n->parent = node;
        if (f.hwnd != nullptr) {
            n->kind = Kind::Window;
            n->hwnd = f.hwnd;
        } else {
            n->kind = Kind::Item;
            n->childId = f.childId;
            n->own = f.own;
        }
        // Comes after the parent and the handle or id are set, because MakeObject asks for the
        // role and AccOf needs them to reach the object.
        MakeObject(n);
        now.push_back(n);
        if (added != nullptr) added->push_back(n);
    }
    // The new list is in place before old nodes are forgotten, so whoever reacts to their defunct
    // notice no longer finds them among the children.
    node->children = now;
    node->listed = true;
    for (Node* o : old) {
        if (o == nullptr) continue;
        if (removed != nullptr) removed->push_back(o);
        else Forget(o);
    }
}

const std::vector<Node*>& ChildrenOf(Node* node) {
    // Only the first question lists the children; later ones return the stored list until
    // ListChildren is run again. The reference must not be held across such a run.
    if (!node->listed) ListChildren(node, nullptr, nullptr);
    return node->children;
}

void Forget(Node* node) {
    // Children go first, while their parent is still whole. A forgotten node does not take itself
    // out of its parent's list, so that is left to the caller, as ListChildren does.
    for (Node* c : node->children) Forget(c);
    Forgotten(node);
    node->children.clear();
    if (node->obj != nullptr) {
        // Sent while the object still has its node and the tree's reference. The back pointer is
        // cleared right after, and from then on callbacks give their answers for a missing node.
        atk_object_notify_state_change(node->obj, ATK_STATE_DEFUNCT, TRUE);
        ((TavAtkObject*)node->obj)->node = nullptr;
        // A reader may hold references of its own, so the object can outlive the node deleted
        // below.
        g_object_unref(node->obj);
        node->obj = nullptr;
    }
    if (node->own != nullptr) node->own->Release();
    if (node->states != nullptr) g_object_unref(node->states);
    delete node;
}

}  // namespace tatspi
