// What the bridge's parts share: the nodes of the tree a reader sees and
// the ATK objects that show them.
#pragma once

// GLib's headers first: the platform's names come after them.
#include <atk/atk.h>
#include <glib.h>

#include "ole/winevents.h"

#include <string>
#include <vector>

namespace tatspi {

struct Node;

// The ATK object of a node. `node` is null once the node is gone (the
// object is defunct then and answers nothing).
struct TavAtkObject {
    AtkObject parent;
    Node* node;
};

// What a node shows: the application, a window (its client object), or an
// item of a window or of another item (a child by id, or an object of its
// own).
enum class Kind { Root, Window, Item };

struct Node {
    Kind kind = Kind::Item;
    Node* parent = nullptr;
    HWND hwnd = nullptr;         // Window: the window
    LONG childId = 0;            // Item: its id under the parent
    IAccessible* own = nullptr;  // Item: its own object (a reference), else null
    AtkObject* obj = nullptr;    // a reference held by the node
    std::vector<Node*> children;
    bool listed = false;         // the children were asked for
    // What the reader was last told, for the look that finds changes.
    bool known = false;
    std::string name, value, description;
    AtkStateSet* states = nullptr;
};

// The object asked about a node: `acc` with `id` (VT_I4).
struct AccRef {
    IAccessible* acc = nullptr;
    VARIANT id{};
    AccRef() {
        id.vt = VT_I4;
        id.lVal = CHILDID_SELF;
    }
    ~AccRef() {
        if (acc != nullptr) acc->Release();
    }
    AccRef(const AccRef&) = delete;
    AccRef& operator=(const AccRef&) = delete;
};

// ---- atspi_objects.cpp
// Makes the ATK object of a node (its interfaces follow what the object
// answers now: an action, a value, a window).
AtkObject* MakeObject(Node* node);
// Fills `ref`; false when the object cannot be reached (its window is gone).
bool AccOf(Node* node, AccRef& ref);
// The object's role number, 0 when it answers none.
LONG RoleNumber(Node* node);
std::string NameOf(Node* node);
std::string ValueOf(Node* node);
std::string DescriptionOf(Node* node);
AtkStateSet* StatesOf(Node* node);
// The children as they are now: nodes kept where the same child is still
// there, made for new ones; `added` and `removed` tell the change.
void ListChildren(Node* node, std::vector<Node*>* added, std::vector<Node*>* removed);
// The node's children, listed once.
const std::vector<Node*>& ChildrenOf(Node* node);
// A node that went (its window or its place under the parent): the reader
// is told it is defunct, its object forgets it, it and its children are
// freed.
void Forget(Node* node);

std::string Utf8(BSTR text);
// The window a node lies in (its own, or the nearest above it).
HWND WindowOf(Node* node);
Node* NodeOf(gpointer obj);

// ---- atspi_text.cpp
// The Text interface (static texts, edits, cells), EditableText (edits),
// Table and TableCell (the grid's and list view's rows and cells) and
// Selection (their rows).
bool HasText(Node* node, LONG role);
bool HasEditableText(Node* node, LONG role);
bool IsTable(Node* node, LONG role);
bool IsTableCell(Node* node, LONG role);
void TextInit(gpointer iface, gpointer);
void EditableTextInit(gpointer iface, gpointer);
void TableInit(gpointer iface, gpointer);
void TableCellInit(gpointer iface, gpointer);
void SelectionInit(gpointer iface, gpointer);

// ---- atspi_bridge.cpp
Node* RootNode();
// Runs the default action of a node later, from the message loop.
void PostAction(Node* node);
// A node is being freed: the bridge lets go of it.
void Forgotten(Node* node);
// The utility class of ATK made the program's (root, toolkit, listeners).
void InstallUtility();

}  // namespace tatspi
