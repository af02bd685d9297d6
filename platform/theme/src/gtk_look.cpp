// The theme classes' parts as GTK's style machinery draws them. Each part is
// a short recipe: the CSS nodes GTK itself would make for the nearest
// widget, and what to render of each (background, frame, check mark, arrow,
// icon). Backgrounds of bars and panes start with the window's, as GTK's
// widgets sit on their window, so that they cover what was there. The style
// contexts are made once per node path and state and kept.
#include "platform/theme/src/gtk_look.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// Draws theme parts into pixel buffers and answers questions about their colours, sizes and theme
// name with GTK's CSS style contexts. A caller turns a class name into an index, and index and
// part number pick a recipe from a fixed table; the state number becomes GTK state flags, each
// step's node path becomes a cached style context, and the step is rendered through cairo. GTK is
// started once, on first need, and a failed start is remembered. The exported calls that touch GTK
// hold this one lock, recursive because they call each other.
std::recursive_mutex& Lock() {
    static std::recursive_mutex m;
    return m;
}

// ---------------------------------------------------------------- start
bool StartGtk() {
    const char* x = getenv("DISPLAY");
    const char* wl = getenv("WAYLAND_DISPLAY");
    // Without a display of either kind there is nothing to connect to, so GTK is left untouched. A
    // variable that is set but empty counts as unset.
    if ((x == nullptr || *x == 0) && (wl == nullptr || *wl == 0)) return false;
    // The program keeps its own locale, its own accessibility and its own X
    // error handlers: GTK would set all three for the whole process.
    gtk_disable_setlocale();
    // Nor does it draw with OpenGL: GTK would load the GL drivers to ask.
    const bool ownBridge = getenv("NO_AT_BRIDGE") == nullptr;
    // Set only when the user has not set it, and removed again after the start, so that a user's
    // own value survives and child processes do not inherit ours.
    if (ownBridge) setenv("NO_AT_BRIDGE", "1", 1);
    const bool ownGl = getenv("GDK_GL") == nullptr;
    if (ownGl) setenv("GDK_GL", "disable", 1);
#ifdef GDK_WINDOWING_X11
    // Xlib has no call that only reads the handler: setting one returns the old one, so it is
    // swapped out and put straight back.
    XErrorHandler error = XSetErrorHandler(nullptr);
    XSetErrorHandler(error);
    XIOErrorHandler ioError = XSetIOErrorHandler(nullptr);
    XSetIOErrorHandler(ioError);
#endif
    // GTK's start takes over ATK's utility entries for its own widgets; the
    // program's accessibility answers through them, so they are put back.
    auto* util = (AtkUtilClass*)g_type_class_ref(ATK_TYPE_UTIL);
    // A copy of the whole class structure, taken before GTK writes its own functions into it. The
    // class reference keeps the structure alive until the entries are restored.
    const AtkUtilClass saved = *util;
    AtkMisc* const misc = atk_misc_instance;
    // The checking form of the start returns FALSE when no display can be opened, where gtk_init
    // would end the program.
    const bool ok = gtk_init_check(nullptr, nullptr) != FALSE;
    // Only these entries are put back, one by one; anything else GTK's start changed in the class
    // stays as GTK left it.
    util->add_global_event_listener = saved.add_global_event_listener;
    util->remove_global_event_listener = saved.remove_global_event_listener;
    util->add_key_event_listener = saved.add_key_event_listener;
    util->remove_key_event_listener = saved.remove_key_event_listener;
    util->get_root = saved.get_root;
    util->get_toolkit_name = saved.get_toolkit_name;
    util->get_toolkit_version = saved.get_toolkit_version;
    atk_misc_instance = misc;
    g_type_class_unref(util);
#ifdef GDK_WINDOWING_X11
    // Restored on failure as well as success, since a failed start may already have replaced them.
    XSetErrorHandler(error);
    XSetIOErrorHandler(ioError);
#endif
    if (ownBridge) unsetenv("NO_AT_BRIDGE");
    if (ownGl) unsetenv("GDK_GL");
    // The settings object belongs to a screen. CurrentTheme reads it without a null check and
    // relies on this test.
    return ok && gtk_settings_get_default() != nullptr;
}

// ---------------------------------------------------------------- states
enum class States {
    Single,    // one look
    Push,      // 1 normal, 2 hot, 3 pressed, 4 disabled, 5 and 6 default
    Check,     // rows of four (normal, hot, pressed, disabled): unchecked, checked, mixed
    Hot,       // 1 normal, 2 hot, 3 pressed, 4 disabled
    Toolbar,   // Hot, then 5 checked, 6 hot and checked, 7 and 8 hot
    Tab,       // 1 normal, 2 hot, 3 selected, 4 disabled, 5 selected with the focus
    Caption,   // 1 active, 2 inactive, 3 disabled
    Edit,      // 1 normal, 2 hot, 3 selected, 4 disabled, 5 focused, 6 read-only
    BarItem,   // 1 normal, 2 hot, 3 pushed, 4 disabled, 5 and 6 disabled
    PopupItem, // 1 normal, 2 hot, 3 disabled, 4 disabled and hot
    Header,    // Hot, and 4 to 6 again for a sorted column
    Item,      // 1 normal, 2 hot, 3 selected, 4 disabled, 5 selected without focus
    Glyph,     // 1 closed, 2 open
    SortArrow, // 1 up, 2 down
    Arrow4,    // rows of four (Hot) for up, down, left, right
    Expander,  // Hot as closed; the expand parts take it open
};

// What a state number comes to in GTK's terms: the flags for the context and, for the default
// button, classes to add.
struct Look {
    GtkStateFlags flags = GTK_STATE_FLAG_NORMAL;
    const char* extraClass = nullptr;  // added to the node the state falls on ("a.b" adds two)
};

// The four-state row that most kinds are built from. Numbers outside 2 to 4, such as 0 or a
// negative one, give the normal look.
GtkStateFlags HotFlags(int s) {
    switch (s) {
    case 2: return GTK_STATE_FLAG_PRELIGHT;
    // GTK shows a button held down by the mouse as hovered and active at once, so themes may style
    // the pair.
    case 3: return (GtkStateFlags)(GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_ACTIVE);
    case 4: return GTK_STATE_FLAG_INSENSITIVE;
    default: return GTK_STATE_FLAG_NORMAL;
    }
}

// Turns a part's state number into a look by the rule of its kind. A number the kind does not know
// leaves the normal look in most cases, so a bad state still draws something.
Look LookOf(States kind, int s) {
    Look l;
    switch (kind) {
    case States::Single: break;
    case States::Push:
        // The default button: GTK's own mark, which its themes mostly draw
        // as a normal button, and the mark they draw a dialog's answer to
        // Enter with.
        if (s == 5 || s == 6) l.extraClass = "default.suggested-action";
        else l.flags = HotFlags(s);
        break;
    case States::Check: {
        // State 6 gives row 1 (5 / 4) and column 2 (5 % 4 + 1), which is checked and hot. Rows
        // past the third are held at mixed, and states below 1 count as state 1.
        const int row = s >= 1 ? std::min((s - 1) / 4, 2) : 0;
        l.flags = HotFlags(s >= 1 ? (s - 1) % 4 + 1 : 1);
        if (row == 1) l.flags = (GtkStateFlags)(l.flags | GTK_STATE_FLAG_CHECKED);
        if (row == 2) l.flags = (GtkStateFlags)(l.flags | GTK_STATE_FLAG_INCONSISTENT);
        break;
    }
    case States::Hot: l.flags = HotFlags(s); break;
    case States::Toolbar:
        if (s == 5) l.flags = GTK_STATE_FLAG_CHECKED;
        else if (s == 6) l.flags = (GtkStateFlags)(GTK_STATE_FLAG_CHECKED | GTK_STATE_FLAG_PRELIGHT);
        else if (s == 7 || s == 8) l.flags = GTK_STATE_FLAG_PRELIGHT;
        else l.flags = HotFlags(s);
        break;
    case States::Tab:
        // Selected tabs carry the checked flag, with or without the focus. The other numbers are
        // narrowed to normal, hot and disabled, so no tab gets the active flag.
        if (s == 3 || s == 5) l.flags = GTK_STATE_FLAG_CHECKED;
        else l.flags = HotFlags(s == 4 ? 4 : s == 2 ? 2 : 1);
        break;
    case States::Caption:
        // The backdrop flag is the one that ContextFor also gives to the nodes outside the marked
        // one, so the whole window above the header bar is styled as inactive too.
        if (s == 2) l.flags = GTK_STATE_FLAG_BACKDROP;
        if (s == 3) l.flags = (GtkStateFlags)(GTK_STATE_FLAG_BACKDROP | GTK_STATE_FLAG_INSENSITIVE);
        break;
    case States::Edit:
        if (s == 2) l.flags = GTK_STATE_FLAG_PRELIGHT;
        // A selected and a focused entry look alike here: both take the focus flag.
        if (s == 3 || s == 5) l.flags = GTK_STATE_FLAG_FOCUSED;
        if (s == 4) l.flags = GTK_STATE_FLAG_INSENSITIVE;
        if (s == 6) l.extraClass = "read-only";
        break;
    case States::BarItem:
        if (s == 2 || s == 3) l.flags = GTK_STATE_FLAG_PRELIGHT;
        if (s >= 4) l.flags = GTK_STATE_FLAG_INSENSITIVE;
        break;
    case States::PopupItem:
        if (s == 2) l.flags = GTK_STATE_FLAG_PRELIGHT;
        if (s >= 3) l.flags = GTK_STATE_FLAG_INSENSITIVE;
        break;
    // States 4 to 6 fold back onto 1 to 3, so 5 looks as hot as 2. Here 4 is the sorted column's
    // normal look, not the disabled one.
    case States::Header: l.flags = HotFlags(s > 3 ? s - 3 : s); break;
    case States::Item:
        if (s == 2) l.flags = GTK_STATE_FLAG_PRELIGHT;
        if (s == 3) l.flags = GTK_STATE_FLAG_SELECTED;
        if (s == 4) l.flags = GTK_STATE_FLAG_INSENSITIVE;
        // A selection in a list without the focus: GTK dims it through the backdrop flag of an
        // inactive window.
        if (s == 5) l.flags = (GtkStateFlags)(GTK_STATE_FLAG_SELECTED | GTK_STATE_FLAG_BACKDROP);
        break;
    case States::Glyph:
        if (s == 2) l.flags = GTK_STATE_FLAG_CHECKED;
        break;
    // The state of a sort arrow picks only its direction, in ArrowAngle, and leaves the flags
    // alone.
    case States::SortArrow: break;
    // Only the column within the row of four matters here; ArrowAngle reads the row as the
    // direction.
    case States::Arrow4: l.flags = HotFlags(s >= 1 ? (s - 1) % 4 + 1 : 1); break;
    case States::Expander: l.flags = HotFlags(s); break;
    }
    return l;
}

// ---------------------------------------------------------------- recipes
enum class Draw { Background, Frame, Box, Check, Option, Arrow, Expander, Icon, Line, EdgeLine, Handle, Grip };

// The arrow of an Arrow step: a fixed direction, or one the state gives.
enum class Dir { Up, Down, Left, Right, FromArrow4, FromSort };

// One thing to render for a part. Steps are filled in by position in the table, so the order of
// the fields matters and new ones belong at the end.
struct Step {
    // CSS nodes from the outermost, "name.class.class" each, separated by
    // " > ". The state falls on the node marked '!' and those inside it,
    // else on the last node.
    const char* path;
    Draw draw;
    // Read by Arrow steps only; other steps give it just to reach the fields behind it.
    Dir dir = Dir::Down;
    // A name in the icon theme, for Icon steps; without one the step draws nothing.
    const char* icon = nullptr;
    // For a scroll bar arrow: the path for left and right arrows.
    const char* horizontalPath = nullptr;
    // Drawn on the box itself: the node's margins are room GTK leaves
    // outside a widget (a popup's shadow), which the box does not have.
    bool whole = false;
};

// How one range of part numbers is drawn. The steps are painted in order, each over the one
// before, and the last one also stands for the part when its colour or size is asked for.
struct Recipe {
    // Both ends belong to the range. FindRecipe takes the first range that fits, so ranges of a
    // class should not overlap.
    int firstPart, lastPart;
    States states;
    // May be empty: the part is then known but drawn as nothing, and Render still reports success
    // with clear pixels.
    std::vector<Step> steps;
    bool open = false;  // an expander drawn open
};

// A theme class with its recipes. Its position in the table is the index that callers pass back.
struct ThemeClass {
    const wchar_t* name;
    std::vector<Recipe> recipes;
};

// The table is built on the first call, which C++ makes safe between threads, and is constant from
// then on. That lets TavGtkClassIndex read it without the lock, and lets pointers to its recipes
// and steps stay good for the life of the program.
const std::vector<ThemeClass>& Classes() {
    static const std::vector<ThemeClass> classes = {
        {L"BUTTON",
         {
             {1, 1, States::Push, {{"button!", Draw::Box}}},
             {2, 2, States::Check, {{"radiobutton > radio!", Draw::Option}}},
             {3, 3, States::Check, {{"checkbutton > check!", Draw::Check}}},
             {4, 4, States::Single, {{"frame > border", Draw::Frame}}},
             {5, 5, States::Push, {{"button!", Draw::Box}}},
         }},
        {L"COMBOBOX",
         {
             {1, 1, States::Hot,
              {{"combobox > box.linked > button.combo!", Draw::Box},
               {"combobox > box.linked > button.combo! > box > arrow", Draw::Arrow, Dir::Down}}},
             {2, 4, States::Edit, {{"entry!", Draw::Box}}},
             {5, 5, States::Hot, {{"combobox > box.linked > button.combo!", Draw::Box}}},
             {6, 7, States::Hot,
              {{"combobox > box.linked > button.combo!", Draw::Box},
               {"combobox > box.linked > button.combo! > box > arrow", Draw::Arrow, Dir::Down}}},
         }},
        {L"PROGRESS",
         {
             {1, 1, States::Single, {{"progressbar.horizontal > trough", Draw::Box}}},
             {2, 2, States::Single, {{"progressbar.vertical > trough", Draw::Box}}},
             {3, 3, States::Single, {{"progressbar.horizontal > trough > progress", Draw::Box}}},
             {4, 4, States::Single, {{"progressbar.vertical > trough > progress", Draw::Box}}},
             {5, 5, States::Single, {{"progressbar.horizontal > trough > progress", Draw::Box}}},
             {6, 6, States::Single, {{"progressbar.vertical > trough > progress", Draw::Box}}},
             {11, 11, States::Single, {{"progressbar.horizontal > trough", Draw::Box}}},
             {12, 12, States::Single, {{"progressbar.vertical > trough", Draw::Box}}},
         }},
        {L"HEADER",
         {
             {0, 0, States::Single, {{"window.background", Draw::Background}, {"treeview.view > header", Draw::Background}}},
             {1, 3, States::Header, {{"treeview.view > header > button!", Draw::Box}}},
             {4, 4, States::SortArrow, {{"treeview.view > header > button > arrow", Draw::Arrow, Dir::FromSort}}},
         }},
        {L"SCROLLBAR",
         {
             {1, 1, States::Arrow4,
              {{"scrollbar.vertical > contents > button!", Draw::Box, Dir::Down, nullptr,
                "scrollbar.horizontal > contents > button!"},
               {"scrollbar.vertical > contents > button!", Draw::Arrow, Dir::FromArrow4, nullptr,
                "scrollbar.horizontal > contents > button!"}}},
             {2, 2, States::Hot, {{"scrollbar.horizontal > contents > trough > slider!", Draw::Box}}},
             {3, 3, States::Hot, {{"scrollbar.vertical > contents > trough > slider!", Draw::Box}}},
             {4, 5, States::Hot,
              {{"scrollbar.horizontal", Draw::Background}, {"scrollbar.horizontal > contents > trough!", Draw::Box}}},
             {6, 7, States::Hot,
              {{"scrollbar.vertical", Draw::Background}, {"scrollbar.vertical > contents > trough!", Draw::Box}}},
             // The thumbs' grippers: GTK draws none.
             {8, 9, States::Single, {}},
             // The size box: GTK's resize grip, in the corner the state
             // names (1 bottom right, 2 bottom left).
             {10, 10, States::Single, {{"window.background.grip", Draw::Grip}}},
         }},
        {L"TAB",
         {
             {1, 8, States::Tab,
              {{"notebook > header.top", Draw::Background}, {"notebook > header.top > tabs > tab!", Draw::Box}}},
             {9, 9, States::Single, {{"window.background", Draw::Background}, {"notebook > stack", Draw::Background}, {"notebook.frame", Draw::Frame}}},
             {10, 10, States::Single, {{"window.background", Draw::Background}, {"notebook > stack", Draw::Background}}},
         }},
        {L"TOOLBAR",
         {
             {0, 0, States::Single, {{"window.background", Draw::Background}, {"toolbar", Draw::Background}}},
             {1, 3, States::Toolbar, {{"toolbar > toolbutton > button.flat!", Draw::Box}}},
             {4, 4, States::Toolbar,
              {{"toolbar > toolbutton > button.flat!", Draw::Box},
               {"toolbar > toolbutton > button.flat! > arrow", Draw::Arrow, Dir::Down}}},
             {5, 5, States::Single, {{"separator.vertical", Draw::Line}}},
             {6, 6, States::Single, {{"separator.horizontal", Draw::Line}}},
         }},
        {L"REBAR",
         {
             {0, 0, States::Single, {{"window.background", Draw::Background}, {"toolbar", Draw::Background}}},
             // Grippers: a toolbar's handle (1 beside a horizontal band, 2
             // above a vertical one).
             {1, 2, States::Single, {{"toolbar.handle", Draw::Handle}}},
             {3, 3, States::Single, {{"window.background", Draw::Background}, {"toolbar", Draw::Background}}},
             {4, 4, States::Hot,
              {{"toolbar > toolbutton > button.flat!", Draw::Box},
               {"toolbar > toolbutton > button.flat! > arrow", Draw::Arrow, Dir::Down}}},
         }},
        {L"STATUS",
         {
             {0, 0, States::Single, {{"window.background", Draw::Background}, {"statusbar", Draw::Background}}},
             // A pane: the bar's face, parted from the next pane by a
             // separator along its right edge.
             {1, 1, States::Single,
              {{"window.background", Draw::Background},
               {"statusbar", Draw::Background},
               {"statusbar > separator.vertical", Draw::EdgeLine}}},
             {2, 2, States::Single, {{"window.background", Draw::Background}, {"statusbar", Draw::Background}}},
             {3, 3, States::Single, {{"window.background.grip", Draw::Grip}}},
         }},
        {L"WINDOW",
         {
             {1, 12, States::Caption, {{"window.background.csd > headerbar.titlebar!", Draw::Background}}},
             {15, 16, States::Hot,
              {{"window.background.csd > headerbar.titlebar > button.titlebutton.minimize!", Draw::Box},
               {"window.background.csd > headerbar.titlebar > button.titlebutton.minimize!", Draw::Icon, Dir::Down,
                "window-minimize-symbolic"}}},
             {17, 17, States::Hot,
              {{"window.background.csd > headerbar.titlebar > button.titlebutton.maximize!", Draw::Box},
               {"window.background.csd > headerbar.titlebar > button.titlebutton.maximize!", Draw::Icon, Dir::Down,
                "window-maximize-symbolic"}}},
             {18, 20, States::Hot,
              {{"window.background.csd > headerbar.titlebar > button.titlebutton.close!", Draw::Box},
               {"window.background.csd > headerbar.titlebar > button.titlebutton.close!", Draw::Icon, Dir::Down,
                "window-close-symbolic"}}},
             {21, 22, States::Hot,
              {{"window.background.csd > headerbar.titlebar > button.titlebutton.maximize!", Draw::Box},
               {"window.background.csd > headerbar.titlebar > button.titlebutton.maximize!", Draw::Icon, Dir::Down,
                "window-restore-symbolic"}}},
         }},
        {L"MENU",
         {
             {7, 7, States::Single, {{"window.background", Draw::Background}, {"menubar", Draw::Background}}},
             {8, 8, States::BarItem, {{"menubar > menuitem!", Draw::Box}}},
             {9, 9, States::Single,
              {{"window.background", Draw::Background}, {"menu", Draw::Background, Dir::Down, nullptr, nullptr, true}}},
             {10, 10, States::Single, {{"menu", Draw::Frame, Dir::Down, nullptr, nullptr, true}}},
             {11, 11, States::Single, {{"menu > menuitem > check!", Draw::Check}}},
             {12, 13, States::Single, {}},
             {14, 14, States::PopupItem, {{"menu > menuitem!", Draw::Box}}},
             {15, 15, States::Single, {{"menu > separator.horizontal", Draw::Line}}},
             {16, 16, States::PopupItem, {{"menu > menuitem! > arrow", Draw::Arrow, Dir::Right}}},
         }},
        {L"EDIT",
         {
             {1, 1, States::Edit, {{"entry!", Draw::Box}}},
             {3, 6, States::Edit, {{"entry!", Draw::Box}}},
         }},
        {L"TASKBAND",
         {
             {1, 3, States::Hot, {{"button!", Draw::Box}}},
         }},
        {L"EXPLORERBAR",
         {
             {0, 0, States::Single, {{"window.background", Draw::Background}}},
             {1, 1, States::Single, {{"headerbar", Draw::Background}}},
             {2, 3, States::Hot,
              {{"button.flat!", Draw::Box}, {"button.flat!", Draw::Icon, Dir::Down, "window-close-symbolic"}}},
             {4, 4, States::Hot, {{"button.flat!", Draw::Box}, {"button.flat! > arrow", Draw::Arrow, Dir::Down}}},
             {5, 5, States::Single, {{"list", Draw::Background}, {"frame > border", Draw::Frame}}},
             {6, 6, States::Expander, {{"expander!", Draw::Expander}}, true},
             {7, 7, States::Expander, {{"expander!", Draw::Expander}}},
             {8, 8, States::Hot, {{"button!", Draw::Box}}},
             {9, 9, States::Single, {{"list", Draw::Background}, {"frame > border", Draw::Frame}}},
             {10, 10, States::Expander, {{"expander!", Draw::Expander}}, true},
             {11, 11, States::Expander, {{"expander!", Draw::Expander}}},
             {12, 12, States::Hot, {{"button.suggested-action!", Draw::Box}}},
         }},
        {L"TREEVIEW",
         {
             {1, 1, States::Item, {{"treeview.view!", Draw::Background}}},
             {2, 2, States::Glyph, {{"treeview.view.expander!", Draw::Expander}}},
             {4, 4, States::Glyph, {{"treeview.view.expander!", Draw::Expander}}},
         }},
    };
    return classes;
}

// Answers null for an index outside the table, including the -1 that TavGtkClassIndex gives for an
// unknown name, and for a part without a recipe.
const Recipe* FindRecipe(int cls, int part) {
    const auto& classes = Classes();
    if (cls < 0 || cls >= (int)classes.size()) return nullptr;
    for (const Recipe& r : classes[cls].recipes)
        if (part >= r.firstPart && part <= r.lastPart) return &r;
    return nullptr;
}

// ---------------------------------------------------------------- style contexts
struct Node {
    // The CSS element name, such as "button"; the classes are held apart from it and without their
    // dots.
    std::string name;
    std::vector<std::string> classes;
    // True for the node that takes the state and any extra class. ParsePath sees to it that a path
    // with nodes has one.
    bool stateful = false;
};

// Splits a path into nodes at white space. "box.linked > button.combo!" gives box with the class
// linked, then button with the class combo and marked as stateful.
std::vector<Node> ParsePath(const char* text) {
    std::vector<Node> nodes;
    std::stringstream in(text);
    std::string word;
    while (in >> word) {
        // The separator is a word of its own, so it needs a space on both sides; without them it
        // would become part of a node's name.
        if (word == ">") continue;
        Node n;
        // The mark is taken off before the word is split at its dots, or it would stay on the last
        // class.
        if (!word.empty() && word.back() == '!') {
            n.stateful = true;
            word.pop_back();
        }
        size_t dot = word.find('.');
        // Without a dot the position is npos, which makes this the whole word and skips the loop
        // below.
        n.name = word.substr(0, dot);
        while (dot != std::string::npos) {
            const size_t next = word.find('.', dot + 1);
            // Takes the text between two dots, or up to the end of the word for the last class.
            n.classes.push_back(word.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1));
            dot = next;
        }
        nodes.push_back(std::move(n));
    }
    // A path without a mark puts the state on its innermost node, as Step's comment promises.
    if (!nodes.empty() && std::none_of(nodes.begin(), nodes.end(), [](const Node& n) { return n.stateful; }))
        nodes.back().stateful = true;
    return nodes;
}

// The contexts of a node path in a look, the last one's answered; parents
// are made on the way and kept with it.
GtkStyleContext* ContextFor(const char* pathText, const Look& look) {
    // Shared by all parts and kept for the life of the program. It has no lock of its own: callers
    // hold Lock().
    static std::map<std::string, GtkStyleContext*> cache;
    const std::vector<Node> nodes = ParsePath(pathText);
    // Nodes outside the marked one do not take hover or press, but an inactive window is inactive
    // as a whole.
    const GtkStateFlags outer = (GtkStateFlags)(look.flags & GTK_STATE_FLAG_BACKDROP);
    GtkStyleContext* parent = nullptr;
    // Grows node by node, so each prefix names one ancestor chain. A hot combo box button, for
    // example, is "/combobox:0/box.linked:0/button.combo:2". Flags and extra classes have to be in
    // it, or two states would share one context.
    std::string key;
    bool inside = false;
    for (const Node& n : nodes) {
        // Stays true once the marked node is reached, which carries the state on to the nodes
        // inside it, such as a button's arrow.
        inside = inside || n.stateful;
        const GtkStateFlags flags = inside ? look.flags : outer;
        key += "/" + n.name;
        for (const auto& c : n.classes) key += "." + c;
        if (n.stateful && look.extraClass) key += std::string(".") + look.extraClass;
        key += ":" + std::to_string((int)flags);
        auto found = cache.find(key);
        if (found != cache.end()) {
            // The cached context becomes the parent for the next node, so paths with a common
            // beginning share their ancestors.
            parent = found->second;
            continue;
        }
        // A widget path holds the whole chain from the root, so a child starts from a copy of its
        // parent's and appends itself.
        GtkWidgetPath* path = parent ? gtk_widget_path_copy(gtk_style_context_get_path(parent)) : gtk_widget_path_new();
        // There is no real widget, so the node has no type; theme selectors find it by the object
        // name set next.
        gtk_widget_path_append_type(path, G_TYPE_NONE);
        gtk_widget_path_iter_set_object_name(path, -1, n.name.c_str());
        for (const auto& c : n.classes) gtk_widget_path_iter_add_class(path, -1, c.c_str());
        if (n.stateful && look.extraClass) {
            std::stringstream extra(look.extraClass);
            // Splits "default.suggested-action" at the dot, as a widget path takes one class at a
            // time.
            for (std::string c; std::getline(extra, c, '.');) gtk_widget_path_iter_add_class(path, -1, c.c_str());
        }
        gtk_widget_path_iter_set_state(path, -1, flags);
        GtkStyleContext* context = gtk_style_context_new();
        gtk_style_context_set_path(context, path);
        // The parent is what inherited properties such as the text colour come from; the path
        // alone serves selector matching. The outermost node has a null parent.
        gtk_style_context_set_parent(context, parent);
        gtk_style_context_set_state(context, flags);
        // The context keeps its own hold on the path, so this reference is done with.
        gtk_widget_path_unref(path);
        // The cache takes over the reference from gtk_style_context_new and does not release it.
        // Pointers handed out therefore stay good.
        cache[key] = context;
        parent = context;
    }
    return parent;
}

// The plain window in its normal state, which NamedColor uses to look up the theme's named
// colours.
GtkStyleContext* WindowContext() { return ContextFor("window.background", Look{}); }

// Packs the colour as 0xRRGGBB and drops its alpha. Channels are clamped first and then rounded,
// so 0.5 becomes 128.
uint32_t ToRgb(const GdkRGBA& c) {
    auto byte = [](double v) { return (uint32_t)std::lround(std::clamp(v, 0.0, 1.0) * 255.0); };
    return (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
}

// ---------------------------------------------------------------- drawing
struct Box {
    double x, y, w, h;
};

// Takes the node's CSS margins off the box. Margins larger than the box leave a size of 0, not a
// negative one, and DrawStep then draws nothing.
Box Deflate(GtkStyleContext* ctx, Box b) {
    GtkBorder m{};
    gtk_style_context_get_margin(ctx, gtk_style_context_get_state(ctx), &m);
    b.x += m.left;
    b.y += m.top;
    b.w = std::max(0.0, b.w - m.left - m.right);
    b.h = std::max(0.0, b.h - m.top - m.bottom);
    return b;
}

// Reads a style property for the context's own state. The value is written through an int pointer,
// so the name must be that of an integer property such as "min-width".
int IntProperty(GtkStyleContext* ctx, const char* name) {
    int v = 0;
    gtk_style_context_get(ctx, gtk_style_context_get_state(ctx), name, &v, NULL);
    return v;
}

// The node's own size: its smallest content with border and padding.
void OwnSize(GtkStyleContext* ctx, int* w, int* h) {
    const GtkStateFlags flags = gtk_style_context_get_state(ctx);
    GtkBorder border{}, padding{};
    gtk_style_context_get_border(ctx, flags, &border);
    gtk_style_context_get_padding(ctx, flags, &padding);
    *w = IntProperty(ctx, "min-width") + border.left + border.right + padding.left + padding.right;
    *h = IntProperty(ctx, "min-height") + border.top + border.bottom + padding.top + padding.bottom;
}

// A centred square for a check or radio mark. With a 16 by 16 mark in a 20 by 13 box the side is
// 13 and the square starts 3 to the right (7 / 2, rounded down). A theme that gives no size lets
// the mark fill the shorter side.
Box OwnSquare(GtkStyleContext* ctx, Box b) {
    int w = 0, h = 0;
    OwnSize(ctx, &w, &h);
    double side = std::min(b.w, b.h);
    if (w > 0 && h > 0) side = std::min(side, (double)std::max(w, h));
    // Rounded down so that the square adds no half pixels of its own, which would blur the mark's
    // edges.
    return Box{b.x + std::floor((b.w - side) / 2), b.y + std::floor((b.h - side) / 2), side, side};
}

// The angle gtk_render_arrow wants: 0 points up and it grows clockwise, so right is a quarter turn
// and down a half. The two directions that depend on the state are first turned into fixed ones.
double ArrowAngle(Dir dir, int state) {
    if (dir == Dir::FromSort) dir = state == 2 ? Dir::Down : Dir::Up;
    if (dir == Dir::FromArrow4) {
        // State 10 is in row 2 (9 / 4), a hot left arrow. States past the fourth row also point
        // right.
        const int row = state >= 1 ? (state - 1) / 4 : 0;
        dir = row == 0 ? Dir::Up : row == 1 ? Dir::Down : row == 2 ? Dir::Left : Dir::Right;
    }
    switch (dir) {
    case Dir::Up: return 0;
    case Dir::Right: return G_PI / 2;
    case Dir::Left: return 3 * G_PI / 2;
    default: return G_PI;
    }
}

// Renders one step into the box. The look is worked out anew for each step, but its context
// usually comes from the cache. Nothing is drawn if the margins use up the box.
void DrawStep(cairo_t* cr, const Recipe& r, const Step& step, int state, Box whole) {
    // In the rows of four, states 1 to 8 are the up and down arrows and 9 to 16 left and right,
    // which sit on a horizontal bar.
    const bool horizontalArrow = step.horizontalPath && r.states == States::Arrow4 && state >= 9;
    Look look = LookOf(r.states, state);
    // GTK draws an expander as open when the checked flag is set, so the flag joins whatever hover
    // or press flags the state gave.
    if (r.open) look.flags = (GtkStateFlags)(look.flags | GTK_STATE_FLAG_CHECKED);
    // The look has to be complete before this call, since its flags are part of the cache key.
    GtkStyleContext* ctx = ContextFor(horizontalArrow ? step.horizontalPath : step.path, look);
    if (ctx == nullptr) return;
    // A mark, arrow or icon is the part itself: its margins are GTK's room
    // round it in a widget, which the caller's rectangle already leaves.
    const bool mark = step.draw == Draw::Check || step.draw == Draw::Option || step.draw == Draw::Arrow ||
                      step.draw == Draw::Icon || step.draw == Draw::Expander || step.draw == Draw::Handle ||
                      step.draw == Draw::Grip;
    const Box b = mark || step.whole ? whole : Deflate(ctx, whole);
    if (b.w <= 0 || b.h <= 0) return;
    switch (step.draw) {
    case Draw::Background: gtk_render_background(ctx, cr, b.x, b.y, b.w, b.h); break;
    case Draw::Frame: gtk_render_frame(ctx, cr, b.x, b.y, b.w, b.h); break;
    case Draw::Box:
        // The background goes first: the frame's border is drawn on top of it and would otherwise
        // be covered.
        gtk_render_background(ctx, cr, b.x, b.y, b.w, b.h);
        gtk_render_frame(ctx, cr, b.x, b.y, b.w, b.h);
        break;
    case Draw::Check:
    case Draw::Option: {
        // A square of the mark's own size in the middle of the box; smaller
        // when the box is.
        const Box m = OwnSquare(ctx, b);
        // The node's own face and border are drawn beneath the mark; themes often draw the box
        // round a check here and only the tick in the call below.
        gtk_render_background(ctx, cr, m.x, m.y, m.w, m.h);
        gtk_render_frame(ctx, cr, m.x, m.y, m.w, m.h);
        if (step.draw == Draw::Check) gtk_render_check(ctx, cr, m.x, m.y, m.w, m.h);
        else gtk_render_option(ctx, cr, m.x, m.y, m.w, m.h);
        break;
    }
    case Draw::Arrow: {
        // No larger than 16 pixels, and smaller when the box is: a 30 by 12 box gets an arrow of
        // 12, set 9 from the left.
        const double size = std::min({b.w, b.h, 16.0});
        gtk_render_arrow(ctx, cr, ArrowAngle(step.dir, state), b.x + (b.w - size) / 2, b.y + (b.h - size) / 2,
                         size);
        break;
    }
    case Draw::Expander: {
        const double size = std::min({b.w, b.h, 16.0});
        gtk_render_expander(ctx, cr, b.x + (b.w - size) / 2, b.y + (b.h - size) / 2, size, size);
        break;
    }
    case Draw::Icon: {
        const int size = (int)std::min({b.w, b.h, 16.0});
        // Under 4 pixels an icon would be unreadable, so the part is left with the button face
        // drawn before it.
        if (size < 4 || step.icon == nullptr) break;
        // The size is forced because a theme may hold the icon only in other sizes. A name the
        // theme lacks gives null, and the button then stays without an icon.
        GtkIconInfo* info = gtk_icon_theme_lookup_icon(gtk_icon_theme_get_default(), step.icon, size,
                                                       GTK_ICON_LOOKUP_FORCE_SIZE);
        if (info == nullptr) break;
        // A symbolic icon is recoloured with the context's text colour, so it follows hover, press
        // and disabled states. Errors are not asked for: a failed load shows as a null pixbuf.
        GdkPixbuf* pixbuf = gtk_icon_info_load_symbolic_for_context(info, ctx, nullptr, nullptr);
        if (pixbuf != nullptr) {
            // Centred by the pixbuf's real size, which need not be the size that was asked for.
            gtk_render_icon(ctx, cr, pixbuf, b.x + (b.w - gdk_pixbuf_get_width(pixbuf)) / 2,
                            b.y + (b.h - gdk_pixbuf_get_height(pixbuf)) / 2);
            g_object_unref(pixbuf);
        }
        g_object_unref(info);
        break;
    }
    case Draw::Line: {
        // A separator: its own thickness across the middle of the box.
        const bool vertical = std::strstr(step.path, "separator.vertical") != nullptr;
        // At least one pixel, so that a separator shows even in a theme that gives it no
        // thickness.
        const double thick = std::max(1, IntProperty(ctx, vertical ? "min-width" : "min-height"));
        if (vertical) gtk_render_background(ctx, cr, b.x + std::floor((b.w - thick) / 2), b.y, thick, b.h);
        else gtk_render_background(ctx, cr, b.x, b.y + std::floor((b.h - thick) / 2), b.w, thick);
        break;
    }
    case Draw::EdgeLine: {
        // A vertical separator of its own thickness along the right edge.
        const double thick = std::max(1, IntProperty(ctx, "min-width"));
        gtk_render_background(ctx, cr, b.x + b.w - thick, b.y, thick, b.h);
        break;
    }
    case Draw::Handle:
        // GTK's dotted handle, drawn on the toolbar's own face.
        gtk_render_handle(ctx, cr, b.x, b.y, b.w, b.h);
        break;
    case Draw::Grip: {
        // GTK's resize grip: its lines point into the corner the junction
        // names; state 2 is the bottom left corner (right-to-left).
        gtk_style_context_add_class(ctx, "grip");
        // Set on each draw, since both corners share one cached context and would otherwise keep
        // the corner drawn last.
        gtk_style_context_set_junction_sides(ctx, state == 2 ? GTK_JUNCTION_CORNER_BOTTOMLEFT
                                                             : GTK_JUNCTION_CORNER_BOTTOMRIGHT);
        gtk_render_handle(ctx, cr, b.x, b.y, b.w, b.h);
        break;
    }
    }
}

// Runs all steps of a recipe into the caller's pixels, which must hold width times height values.
// The result is premultiplied ARGB, clear where no step drew. The box may be smaller than the
// surface or lie partly outside it.
bool Render(const Recipe& r, int state, Box box, int width, int height, uint32_t* pixels) {
    std::memset(pixels, 0, (size_t)width * height * 4);
    // The surface draws straight into the caller's memory without a copy. Four bytes a pixel meet
    // cairo's row alignment for this format at any width.
    cairo_surface_t* surface = cairo_image_surface_create_for_data((unsigned char*)pixels, CAIRO_FORMAT_ARGB32,
                                                                   width, height, width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo answers a failure with an error surface, not null, and that one is released like
        // any other.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    for (const Step& step : r.steps) {
        // Keeps a step's changes to the cairo state, such as clip or source, from reaching the
        // next step.
        cairo_save(cr);
        DrawStep(cr, r, step, state, box);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return true;
}

// Looks up a colour that the theme's CSS defines by name. When the theme has none, the result is
// false and rgb keeps its value, which the fill colour's fallback depends on.
bool NamedColor(const char* name, uint32_t* rgb) {
    GdkRGBA c{};
    if (!gtk_style_context_lookup_color(WindowContext(), name, &c)) return false;
    *rgb = ToRgb(c);
    return true;
}

// The property names the colour properties read.
constexpr int kBorderColor = 3801, kFillColor = 3802, kTextColor = 3803, kEdgeFillColor = 3808,
              kGlyphTextColor = 3819, kFillColorHint = 3821, kBorderColorHint = 3822, kAccentColorHint = 3823;

}  // namespace

// ---------------------------------------------------------------- the interface
extern "C" bool TavGtkReady() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    // Run on the first call only. A failure is kept as well, so a display that appears later is
    // not tried.
    static const bool ready = StartGtk();
    return ready;
}

// Finds a class by name without regard to case and answers its place in the table, or -1. It
// neither starts GTK nor takes the lock.
extern "C" int TavGtkClassIndex(const wchar_t* text) {
    if (text == nullptr) return -1;
    const std::wstring name = text;
    const auto& classes = Classes();
    for (size_t i = 0; i < classes.size(); ++i) {
        const std::wstring own = classes[i].name;
        // The lengths are compared first because std::equal walks the second string by the length
        // of the first and would run past a shorter one.
        if (own.size() == name.size() &&
            std::equal(own.begin(), own.end(), name.begin(),
                       [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }))
            return (int)i;
    }
    return -1;
}

extern "C" bool TavGtkRenderPart(int cls, int part, int state, int x, int y, int width, int height, int surfaceWidth,
                int surfaceHeight, uint32_t* pixels) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    const Recipe* r = FindRecipe(cls, part);
    // Readiness is asked last, so that an unknown part or an empty size does not start GTK. On
    // these failures the pixels are left as they were.
    if (r == nullptr || width <= 0 || height <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0 || !TavGtkReady())
        return false;
    return Render(*r, state, Box{(double)x, (double)y, (double)width, (double)height}, surfaceWidth, surfaceHeight,
                  pixels);
}

// Answers one colour property of a part as 0xRRGGBB. A false result means that the theme has
// nothing to say and leaves rgb unset, so the caller needs a fallback of its own.
extern "C" bool TavGtkPartColor(int cls, int part, int state, int property, uint32_t* rgb) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (!TavGtkReady()) return false;
    // The accent belongs to the theme, not to a part, so it is answered before the recipe is
    // looked up and works for any class and part.
    if (property == kAccentColorHint) return NamedColor("theme_selected_bg_color", rgb);
    const Recipe* r = FindRecipe(cls, part);
    if (r == nullptr || r->steps.empty()) return false;
    // The steps before the last are mostly the ground beneath the part; the last is the node that
    // gives the part its character.
    const Step& last = r->steps.back();
    GtkStyleContext* ctx = ContextFor(last.path, LookOf(r->states, state));
    const GtkStateFlags flags = gtk_style_context_get_state(ctx);
    switch (property) {
    case kTextColor:
    case kGlyphTextColor: {
        // Text inherits its colour from the window the part sits on, as in
        // a GTK window; a node without one takes GTK's initial colour.
        const std::string rooted = std::string("window.background > ") + last.path;
        GtkStyleContext* text = std::strncmp(last.path, "window.", 7) == 0
                                    ? ctx
                                    : ContextFor(rooted.c_str(), LookOf(r->states, state));
        GdkRGBA c{};
        gtk_style_context_get_color(text, gtk_style_context_get_state(text), &c);
        *rgb = ToRgb(c);
        return true;
    }
    case kBorderColor:
    case kBorderColorHint: {
        GdkRGBA* c = nullptr;
        // One side stands for the whole border. GTK hands out a copy of the colour, which is freed
        // below.
        gtk_style_context_get(ctx, flags, "border-top-color", &c, NULL);
        // A fully transparent border counts as none, so that the caller does not paint a line the
        // theme leaves out.
        const bool seen = c != nullptr && c->alpha > 0;
        if (seen) *rgb = ToRgb(*c);
        if (c) gdk_rgba_free(c);
        return seen;
    }
    case kFillColor:
    case kFillColorHint:
    case kEdgeFillColor: {
        // The colour the part shows in its middle, over the window.
        constexpr int kSide = 24;
        // The part is really drawn and sampled, because a background may be a gradient or an image
        // that no single colour property describes.
        std::vector<uint32_t> px(kSide * kSide);
        if (!Render(*r, state, Box{0, 0, kSide, kSide}, kSide, kSide, px.data())) return false;
        const uint32_t p = px[(kSide / 2) * kSide + kSide / 2];
        const uint32_t a = p >> 24;
        // Nothing was painted in the middle, so the part has no fill to report.
        if (a == 0) return false;
        // White stands in for the window when the theme does not name its background colour.
        uint32_t under = 0xFFFFFF;
        NamedColor("theme_bg_color", &under);
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t src = (p >> shift) & 0xFF;  // premultiplied
            const uint32_t dst = (under >> shift) & 0xFF;
            // The source is already multiplied by its alpha, so only the ground is scaled: with
            // alpha 128, a source of 64 over 240 gives 64 + 240 * 127 / 255 = 183. The limit keeps
            // a channel from spilling into the next one.
            out |= std::min(255u, src + dst * (255 - a) / 255) << shift;
        }
        *rgb = out;
        return true;
    }
    default: return false;
    }
}

// Maps a Win32 system colour index to a colour name that GTK themes commonly define. Indexes not
// listed, and names the current theme lacks, give false, so the caller keeps its own colour.
extern "C" bool TavGtkSystemColor(int index, uint32_t* rgb) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (!TavGtkReady()) return false;
    const char* name = nullptr;
    switch (index) {
    case 4:   // menu
    case 15:  // button face
    case 30:  // menu bar
        name = "theme_bg_color";
        break;
    case 5: name = "theme_base_color"; break;  // window
    case 7:                                    // menu text
    case 9:                                    // caption text
    case 18:                                   // button text
        name = "theme_fg_color";
        break;
    case 8: name = "theme_text_color"; break;  // window text
    case 13:                                   // highlight
    case 29:                                   // menu highlight
        name = "theme_selected_bg_color";
        break;
    case 14: name = "theme_selected_fg_color"; break;  // highlight text
    case 16: name = "borders"; break;                  // button shadow
    case 17: name = "insensitive_fg_color"; break;     // grey text
    default: return false;
    }
    return NamedColor(name, rgb);
}

// The smallest size of the part's last node in the given state: its minimum content with border
// and padding. Width and height are written only on success.
extern "C" bool TavGtkPartSize(int cls, int part, int state, int kind, int* width, int* height) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (!TavGtkReady()) return false;
    const Recipe* r = FindRecipe(cls, part);
    if (r == nullptr || r->steps.empty()) return false;
    GtkStyleContext* ctx = ContextFor(r->steps.back().path, LookOf(r->states, state));
    int w = 0, h = 0;
    OwnSize(ctx, &w, &h);
    (void)kind;  // GTK's smallest size is its own
    // A theme that gives no size in one direction has no useful answer, so the caller is left to
    // choose.
    if (w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

namespace {
// Widens byte by byte, which suits the plain ASCII names that themes usually carry.
std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The count includes the closing zero: "Adwaita" into 5 characters becomes "Adwa". A null buffer
// or a count of 0 or less is skipped, so a caller may ask for only one of the two texts.
void CopyOut(const std::wstring& text, wchar_t* out, int chars) {
    if (out == nullptr || chars <= 0) return;
    const size_t n = std::min(text.size(), (size_t)chars - 1);
    std::wmemcpy(out, text.data(), n);
    out[n] = 0;
}

// The theme GTK uses: GTK_THEME ("name" or "name:variant") before the
// settings.
void CurrentTheme(std::string& name, bool& dark) {
    name.clear();
    dark = false;
    // The variable replaces the settings altogether, the dark preference included. "Adwaita:dark"
    // gives the name Adwaita and dark; an empty value counts as unset.
    if (const char* env = getenv("GTK_THEME"); env != nullptr && *env != 0) {
        const std::string t = env;
        const size_t colon = t.find(':');
        // Without a colon the position is npos, which keeps the whole text as the name.
        name = t.substr(0, colon);
        dark = colon != std::string::npos && t.substr(colon + 1) == "dark";
        return;
    }
    gchar* setting = nullptr;
    gboolean preferDark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &setting, "gtk-application-prefer-dark-theme",
                 &preferDark, NULL);
    if (setting) name = setting;
    // The string from g_object_get is a copy that belongs to the caller; g_free accepts null.
    g_free(setting);
    // Dark variants are often themes of their own, named with the ending "-dark". The length test
    // comes first, as substr would throw if the name were shorter than the ending.
    dark = preferDark != FALSE || (name.size() > 5 && name.substr(name.size() - 5) == "-dark");
}
}  // namespace

// Fills in the theme's name and its variant, "dark" or "normal". Both are empty texts when GTK
// could not be started, which tells the caller that there is no GTK theme to follow.
extern "C" void TavGtkThemeName(wchar_t* name, int nameChars, wchar_t* variant, int variantChars) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    std::string theme;
    bool dark = false;
    // The settings exist only after a successful start, so the theme is not asked for without one.
    if (TavGtkReady()) CurrentTheme(theme, dark);
    CopyOut(Widen(theme), name, nameChars);
    CopyOut(TavGtkReady() ? (dark ? L"dark" : L"normal") : L"", variant, variantChars);
}
