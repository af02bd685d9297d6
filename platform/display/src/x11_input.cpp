// Pointer, keyboard and focus events of the server fed to the window
// system's input entry point. Keys go through the X input method: a key
// whose character the US layout gives from its virtual key is fed as that
// key (WM_KEYDOWN, then WM_CHAR from TranslateMessage); any other text
// (other layouts, composed and non-Latin characters) is typed as Unicode.
// A key whose symbol is no Latin letter (Cyrillic, Greek, Hebrew, Arabic
// layouts) takes the virtual key of its place on the keyboard, so that
// shortcuts work on every layout.
#include "platform/display/src/x11_internal.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iterator>
#include <string>

namespace tx11 {

namespace {

// Keys pressed as virtual keys, so their release goes out as the same key.
std::map<unsigned, WORD>& Pressed() {
    static auto* m = new std::map<unsigned, WORD>;
    return *m;
}

struct KeyMap {
    KeySym sym;
    WORD vk;
    bool extended;
};
const KeyMap kKeys[] = {
    {XK_BackSpace, VK_BACK, false},   {XK_Tab, VK_TAB, false},          {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_Return, VK_RETURN, false},    {XK_KP_Enter, VK_RETURN, true},   {XK_Escape, VK_ESCAPE, false},
    {XK_space, VK_SPACE, false},      {XK_Delete, VK_DELETE, true},     {XK_Insert, VK_INSERT, true},
    {XK_Home, VK_HOME, true},         {XK_End, VK_END, true},           {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},         {XK_Left, VK_LEFT, true},         {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},       {XK_Down, VK_DOWN, true},         {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},    {XK_Control_L, VK_CONTROL, false}, {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},       {XK_Alt_R, VK_MENU, true},        {XK_Meta_L, VK_MENU, false},
    {XK_Meta_R, VK_MENU, true},       {XK_Super_L, VK_LWIN, true},      {XK_Super_R, VK_RWIN, true},
    {XK_Menu, VK_APPS, true},         {XK_Caps_Lock, VK_CAPITAL, false}, {XK_Num_Lock, VK_NUMLOCK, true},
    {XK_Scroll_Lock, VK_SCROLL, false}, {XK_Pause, VK_PAUSE, false},    {XK_Print, VK_SNAPSHOT, true},
    {XK_KP_Home, VK_HOME, false},     {XK_KP_End, VK_END, false},       {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Next, VK_NEXT, false},     {XK_KP_Left, VK_LEFT, false},     {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},   {XK_KP_Down, VK_DOWN, false},     {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_Delete, VK_DELETE, false}, {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Add, VK_ADD, false},
    {XK_KP_Subtract, VK_SUBTRACT, false}, {XK_KP_Decimal, VK_DECIMAL, false}, {XK_KP_Divide, VK_DIVIDE, true},
    {XK_minus, VK_OEM_MINUS, false},  {XK_equal, VK_OEM_PLUS, false},   {XK_bracketleft, VK_OEM_4, false},
    {XK_bracketright, VK_OEM_6, false}, {XK_backslash, VK_OEM_5, false}, {XK_semicolon, VK_OEM_1, false},
    {XK_apostrophe, VK_OEM_7, false}, {XK_grave, VK_OEM_3, false},      {XK_comma, VK_OEM_COMMA, false},
    {XK_period, VK_OEM_PERIOD, false}, {XK_slash, VK_OEM_2, false},
};

// The virtual key of a key: from its first-level symbol, which is Latin on
// every common layout.
WORD VirtualKey(KeySym sym, bool* extended) {
    *extended = false;
    if (sym >= XK_a && sym <= XK_z) return (WORD)('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z) return (WORD)('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9) return (WORD)('0' + (sym - XK_0));
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return (WORD)(VK_NUMPAD0 + (sym - XK_KP_0));
    if (sym >= XK_F1 && sym <= XK_F24) return (WORD)(VK_F1 + (sym - XK_F1));
    for (const KeyMap& k : kKeys)
        if (k.sym == sym) {
            *extended = k.extended;
            return k.vk;
        }
    return 0;
}

// Keys of the alphanumeric block by their name in the keyboard
// description, and the virtual keys those places have.
struct KeyPlace {
    const char* name;
    WORD vk;
};
const KeyPlace kPlaces[] = {
    {"TLDE", VK_OEM_3},  {"AE01", '1'},         {"AE02", '2'},          {"AE03", '3'},        {"AE04", '4'},
    {"AE05", '5'},       {"AE06", '6'},         {"AE07", '7'},          {"AE08", '8'},        {"AE09", '9'},
    {"AE10", '0'},       {"AE11", VK_OEM_MINUS}, {"AE12", VK_OEM_PLUS}, {"AD01", 'Q'},        {"AD02", 'W'},
    {"AD03", 'E'},       {"AD04", 'R'},         {"AD05", 'T'},          {"AD06", 'Y'},        {"AD07", 'U'},
    {"AD08", 'I'},       {"AD09", 'O'},         {"AD10", 'P'},          {"AD11", VK_OEM_4},   {"AD12", VK_OEM_6},
    {"BKSL", VK_OEM_5},  {"AC12", VK_OEM_5},    {"AC01", 'A'},          {"AC02", 'S'},        {"AC03", 'D'},
    {"AC04", 'F'},       {"AC05", 'G'},         {"AC06", 'H'},          {"AC07", 'J'},        {"AC08", 'K'},
    {"AC09", 'L'},       {"AC10", VK_OEM_1},    {"AC11", VK_OEM_7},     {"LSGT", VK_OEM_102}, {"AB01", 'Z'},
    {"AB02", 'X'},       {"AB03", 'C'},         {"AB04", 'V'},          {"AB05", 'B'},        {"AB06", 'N'},
    {"AB07", 'M'},       {"AB08", VK_OEM_COMMA}, {"AB09", VK_OEM_PERIOD}, {"AB10", VK_OEM_2},
};

// Keyboard layouts of the X rules and the languages they are for.
struct LayoutLanguage {
    const char* layout;
    WORD lang;
};
const LayoutLanguage kLayouts[] = {
    {"us", 0x0409},  {"gb", 0x0809},  {"ie", 0x1809},  {"au", 0x0C09}, {"in", 0x4009}, {"ca", 0x0C0C},
    {"de", 0x0407},  {"at", 0x0C07},  {"ch", 0x0807},  {"fr", 0x040C}, {"be", 0x080C}, {"nl", 0x0413},
    {"es", 0x0C0A},  {"latam", 0x080A}, {"pt", 0x0816}, {"br", 0x0416}, {"it", 0x0410}, {"se", 0x041D},
    {"no", 0x0414},  {"dk", 0x0406},  {"fi", 0x040B},  {"is", 0x040F}, {"ee", 0x0425}, {"lv", 0x0426},
    {"lt", 0x0427},  {"pl", 0x0415},  {"cz", 0x0405},  {"sk", 0x041B}, {"hu", 0x040E}, {"si", 0x0424},
    {"hr", 0x041A},  {"rs", 0x0C1A},  {"ro", 0x0418},  {"bg", 0x0402}, {"mk", 0x042F}, {"ru", 0x0419},
    {"ua", 0x0422},  {"by", 0x0423},  {"kz", 0x043F},  {"gr", 0x0408}, {"tr", 0x041F}, {"il", 0x040D},
    {"ara", 0x0401}, {"eg", 0x0C01},  {"iq", 0x0801},  {"sy", 0x2801}, {"ir", 0x0429}, {"pk", 0x0420},
    {"th", 0x041E},  {"vn", 0x042A},  {"jp", 0x0411},  {"kr", 0x0412}, {"cn", 0x0804}, {"tw", 0x0404},
};

// Letters, digits and punctuation: keys that give characters.
bool IsCharacterKey(WORD vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_OEM_1 && vk <= VK_OEM_3) ||
           (vk >= VK_OEM_4 && vk <= VK_OEM_7);
}

void Key(WORD vk, bool down, bool extended) { TavKeyInput(vk, down ? TRUE : FALSE, extended ? KEYEVENTF_EXTENDEDKEY : 0); }

// Whether the Alt held now has had something else between its press and
// now, told to the program already.
bool g_altTapCut = false;

bool AltHeld() {
    return std::any_of(Pressed().begin(), Pressed().end(),
                       [](const std::pair<const unsigned, WORD>& k) { return k.second == VK_MENU; });
}

// Something the program does not see as a key took place while Alt is held
// (a grab of the window manager for its Alt+drag or Alt+Space, a press of a
// button): a key of no meaning, pressed and released, tells the program, so
// that Alt's release selects no menu.
void CutAltTap() {
    if (g_altTapCut || !AltHeld()) return;
    g_altTapCut = true;
    constexpr WORD kNoMeaningKey = 0xFF;
    Key(kNoMeaningKey, true, false);
    Key(kNoMeaningKey, false, false);
}

// Keys the program saw pressed whose release went elsewhere (to a window
// manager's grab, to another program's window) are released now: the
// program would take them for held, Alt for one, and every letter typed
// later for a mnemonic.
void ReleaseKeysNoLongerDown(Conn& c) {
    if (Pressed().empty()) return;
    char down[32] = {};
    XQueryKeymap(c.dpy, down);
    for (auto it = Pressed().begin(); it != Pressed().end();) {
        const unsigned code = it->first;
        if (code < 256 && ((down[code / 8] >> (code % 8)) & 1) != 0) {
            ++it;
            continue;
        }
        bool extended = false;
        VirtualKey(XkbKeycodeToKeysym(c.dpy, (KeyCode)code, 0, 0), &extended);
        const WORD vk = it->second;
        it = Pressed().erase(it);
        Key(vk, false, extended);
    }
}

bool HandleKeyPress(Conn& c, XKeyEvent& e) {
    char stack[64];
    std::vector<char> heap;
    char* buffer = stack;
    int capacity = sizeof stack;
    KeySym sym = NoSymbol;
    Status status = XLookupNone;
    int n = 0;
    if (c.ic) {
        n = Xutf8LookupString(c.ic, &e, buffer, capacity, &sym, &status);
        if (status == XBufferOverflow) {
            heap.resize((size_t)n + 1);
            buffer = heap.data();
            capacity = n + 1;
            n = Xutf8LookupString(c.ic, &e, buffer, capacity, &sym, &status);
        }
        if (status == XLookupNone) return false;
        if (status != XLookupChars && status != XLookupBoth) n = 0;
    } else {
        n = XLookupString(&e, buffer, capacity, &sym, nullptr);
    }
    std::wstring text;
    if (n > 0) {
        if (c.ic) {
            text = FromUtf8(buffer, (size_t)n);
        } else {
            for (int i = 0; i < n; ++i) text += (wchar_t)(unsigned char)buffer[i];  // Latin-1
        }
    }
    // Committed text of the input method comes without a key.
    const KeySym base = e.keycode ? XLookupKeysym(&e, 0) : NoSymbol;
    bool extended = false;
    WORD vk = base != NoSymbol ? VirtualKey(base, &extended) : 0;
    if (!vk && base != NoSymbol && e.keycode < 256) vk = c.placeKeys[e.keycode];
    const bool controlOrAlt = (e.state & (ControlMask | Mod1Mask)) != 0;
    bool asKey = vk && (!IsCharacterKey(vk) || controlOrAlt);
    if (vk && !asKey && text.size() == 1) {
        // The US layout gives the same character from this key and Shift.
        const SHORT scan = VkKeyScanW(text[0]);
        const bool shifted = (e.state & ShiftMask) != 0;
        const bool caps = (e.state & LockMask) != 0 && vk >= 'A' && vk <= 'Z';
        asKey = scan != -1 && LOBYTE(scan) == vk && ((HIBYTE(scan) & 1) != 0) == (shifted != caps) &&
                (HIBYTE(scan) & ~1) == 0;
    }
    if (asKey) {
        if (vk == VK_MENU && !AltHeld()) g_altTapCut = false;
        Pressed()[e.keycode] = vk;
        Key(vk, true, extended);
        return true;
    }
    if (!text.empty()) {
        // Control characters come from their keys; the rest is text.
        std::wstring printable;
        for (wchar_t ch : text)
            if (ch >= 0x20 && ch != 0x7F) printable += ch;
        if (!printable.empty()) {
            TavTypeText(printable.c_str());
            return true;
        }
    }
    return false;
}

bool HandleKeyRelease(XKeyEvent& e) {
    auto it = Pressed().find(e.keycode);
    if (it == Pressed().end()) return false;
    bool extended = false;
    VirtualKey(XLookupKeysym(&e, 0), &extended);
    const WORD vk = it->second;
    Pressed().erase(it);
    Key(vk, false, extended);
    return true;
}

bool HandleButton(XButtonEvent& e, bool down) {
    if (down && (e.button < Button4 || e.button > 7)) CutAltTap();  // the wheels press nothing
    DWORD flags = 0, data = 0;
    switch (e.button) {
    case Button1: flags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
    case Button2: flags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
    case Button3: flags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
    case Button4:
    case Button5:
        if (!down) return false;
        flags = MOUSEEVENTF_WHEEL;
        data = (DWORD)(e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
        break;
    case 6:
    case 7:
        if (!down) return false;
        flags = MOUSEEVENTF_HWHEEL;
        data = (DWORD)(e.button == 7 ? WHEEL_DELTA : -WHEEL_DELTA);
        break;
    case 8:
    case 9:
        flags = down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP;
        data = e.button == 8 ? XBUTTON1 : XBUTTON2;
        break;
    default:
        return false;
    }
    TavMouseInput(flags | MOUSEEVENTF_MOVE, e.x_root, e.y_root, data);
    return true;
}

}  // namespace

// The lock keys as the keyboard's lights show them.
void ReadLocks(Conn& c) {
    static const struct {
        const char* light;
        int vk;
    } kLocks[] = {{"Caps Lock", VK_CAPITAL}, {"Num Lock", VK_NUMLOCK}, {"Scroll Lock", VK_SCROLL}};
    for (const auto& lock : kLocks) {
        Bool on = False;
        const Atom name = XInternAtom(c.dpy, lock.light, True);
        if (name != None && XkbGetNamedIndicator(c.dpy, name, nullptr, &on, nullptr, nullptr))
            TavSetKeyToggled(lock.vk, on ? TRUE : FALSE);
    }
}

void StartInput(Conn& c) {
    // The input method works in a UTF-8 locale of the character type; the
    // program's own locale is left as it was.
    const std::string previous = setlocale(LC_CTYPE, nullptr) ? setlocale(LC_CTYPE, nullptr) : "C";
    if (!XSupportsLocale()) setlocale(LC_CTYPE, "C.UTF-8");
    XSetLocaleModifiers("");
    c.im = XOpenIM(c.dpy, nullptr, nullptr, nullptr);
    if (!c.im) {
        XSetLocaleModifiers("@im=none");
        c.im = XOpenIM(c.dpy, nullptr, nullptr, nullptr);
    }
    if (c.im) c.ic = XCreateIC(c.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, nullptr);
    setlocale(LC_CTYPE, previous.c_str());
    Pressed().clear();
    // Lock keys already on, or switched while another program has the keys.
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(c.dpy, &opcode, &event, &error, &major, &minor)) {
        c.xkbEvent = event;
        XkbSelectEventDetails(c.dpy, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                              XkbAllIndicatorsMask);
        XkbSelectEventDetails(c.dpy, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
        XkbSelectEvents(c.dpy, XkbUseCoreKbd, XkbNewKeyboardNotifyMask, XkbNewKeyboardNotifyMask);
        ReadLocks(c);
    }
    ReadKeyPlaces(c);
    ReadLayout(c);
}

void ReadKeyPlaces(Conn& c) {
    std::fill(std::begin(c.placeKeys), std::end(c.placeKeys), 0);
    XkbDescPtr xkb = XkbGetMap(c.dpy, 0, XkbUseCoreKbd);
    if (!xkb) return;
    if (XkbGetNames(c.dpy, XkbKeyNamesMask, xkb) == Success && xkb->names && xkb->names->keys) {
        for (int code = xkb->min_key_code; code <= xkb->max_key_code && code < 256; ++code) {
            const char* name = xkb->names->keys[code].name;
            for (const KeyPlace& p : kPlaces)
                if (std::strncmp(name, p.name, XkbKeyNameLength) == 0) c.placeKeys[code] = p.vk;
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    ReadKeyCharacters(c);
}

namespace {

// The character of a key symbol: Unicode symbols and Latin-1 stand for
// themselves; the older Cyrillic, Greek, Hebrew and Arabic ranges by table.
wchar_t SymbolCharacter(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return (wchar_t)sym;
    if (sym >= 0x1000100 && sym <= 0x100FFFF) return (wchar_t)(sym - 0x1000000);
    // Cyrillic: the letters in the order of their old 8-bit code.
    static const wchar_t kCyrillic[] = L"\u044E\u0430\u0431\u0446\u0434\u0435\u0444\u0433\u0445\u0438\u0439"
                                       L"\u043A\u043B\u043C\u043D\u043E\u043F\u044F\u0440\u0441\u0442\u0443"
                                       L"\u0436\u0432\u044C\u044B\u0437\u0448\u044D\u0449\u0447\u044A";
    if (sym >= 0x6C0 && sym <= 0x6DF) return kCyrillic[sym - 0x6C0];
    if (sym >= 0x6E0 && sym <= 0x6FF) return (wchar_t)(kCyrillic[sym - 0x6E0] - 0x20);
    static const struct {
        KeySym sym;
        wchar_t ch;
    } kOthers[] = {{0x6A3, 0x0451}, {0x6B3, 0x0401}, {0x6A4, 0x0454}, {0x6B4, 0x0404}, {0x6A6, 0x0456},
                   {0x6B6, 0x0406}, {0x6A7, 0x0457}, {0x6B7, 0x0407}, {0x6AD, 0x0491}, {0x6BD, 0x0490},
                   {0x6AE, 0x045E}, {0x6BE, 0x040E}, {0x7F2, 0x03C3}, {0x7F3, 0x03C2}, {0x7D2, 0x03A3},
                   {0x5AC, 0x060C}, {0x5BB, 0x061B}, {0x5BF, 0x061F}};
    for (const auto& o : kOthers)
        if (o.sym == sym) return o.ch;
    // Greek: alpha to omega, small and capital, final sigma aside.
    if (sym >= 0x7E1 && sym <= 0x7F9) return (wchar_t)(0x03B1 + (sym - 0x7E1));
    if (sym >= 0x7C1 && sym <= 0x7D9) return (wchar_t)(0x0391 + (sym - 0x7C1));
    if (sym >= 0xCE0 && sym <= 0xCFA) return (wchar_t)(0x05D0 + (sym - 0xCE0));  // Hebrew
    if (sym >= 0x5C1 && sym <= 0x5F2) return (wchar_t)(0x0621 + (sym - 0x5C1));  // Arabic
    return 0;
}

}  // namespace

// The characters of the character keys in the keyboard's current group,
// alone and with Shift, handed to the keyboard functions.
void ReadKeyCharacters(Conn& c) {
    XkbDescPtr xkb = XkbGetMap(c.dpy, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!xkb) return;
    XkbStateRec state{};
    const int group = XkbGetState(c.dpy, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    std::vector<TAVKEYCHARS> keys;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code && code < 256; ++code) {
        const int groups = XkbKeyNumGroups(xkb, code);
        if (groups <= 0) continue;
        bool extended = false;
        WORD vk = VirtualKey(XkbKeySymEntry(xkb, code, 0, 0), &extended);
        if (!vk) vk = c.placeKeys[code];
        if (!IsCharacterKey(vk) && vk != VK_OEM_102) continue;
        const int g = group < groups ? group : 0;
        const int width = XkbKeyGroupWidth(xkb, code, g);
        const wchar_t plain = SymbolCharacter(XkbKeySymEntry(xkb, code, 0, g));
        const wchar_t shifted = width > 1 ? SymbolCharacter(XkbKeySymEntry(xkb, code, 1, g)) : plain;
        if (std::none_of(keys.begin(), keys.end(), [&](const TAVKEYCHARS& k) { return k.vk == vk; }))
            keys.push_back(TAVKEYCHARS{vk, plain, shifted});
    }
    XkbFreeKeyboard(xkb, 0, True);
    TavSetKeyboardCharacters(keys.data(), (int)keys.size());
}

void ReadLayout(Conn& c) {
    // The rules' names: rules, model, layouts, variants, options, each
    // ended by a null.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> fields;
    if (XGetWindowProperty(c.dpy, c.root, c.atoms.xkbRulesNames, 0, 1024, False, XA_STRING, &type, &format, &count,
                           &after, &data) == Success && data) {
        if (format == 8) {
            const char* p = (const char*)data;
            const char* end = p + count;
            while (p < end) {
                const size_t n = strnlen(p, (size_t)(end - p));
                fields.emplace_back(p, n);
                p += n + 1;
            }
        }
        XFree(data);
    }
    XkbStateRec state{};
    const int group = XkbGetState(c.dpy, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    std::string layout = "us";
    if (fields.size() > 2) {
        // The group's entry of the comma-separated list.
        const std::string& list = fields[2];
        size_t start = 0;
        for (int g = 0; g < group && start != std::string::npos; ++g) {
            start = list.find(',', start);
            if (start != std::string::npos) ++start;
        }
        if (start != std::string::npos) layout = list.substr(start, list.find(',', start) - start);
    }
    WORD lang = 0x0409;
    for (const LayoutLanguage& l : kLayouts)
        if (layout == l.layout) lang = l.lang;
    TavSetKeyboardLayout((HKL)(ULONG_PTR)MAKELONG(lang, lang));
    ReadKeyCharacters(c);
}

void StopInput(Conn& c) {
    if (c.ic) XDestroyIC(c.ic);
    if (c.im) XCloseIM(c.im);
    c.ic = nullptr;
    c.im = nullptr;
}

bool HandleInputEvent(Conn& c, XEvent& ev) {
    if (c.xkbEvent >= 0 && ev.type == c.xkbEvent) {
        const XkbEvent& xe = reinterpret_cast<XkbEvent&>(ev);
        if (xe.any.xkb_type == XkbIndicatorStateNotify) ReadLocks(c);
        if (xe.any.xkb_type == XkbStateNotify && (xe.state.changed & XkbGroupStateMask)) ReadLayout(c);
        if (xe.any.xkb_type == XkbNewKeyboardNotify) ReadKeyPlaces(c);
        return false;
    }
    switch (ev.type) {
    case MotionNotify: {
        // Only the latest place of a run of moves matters.
        XEvent next;
        while (XCheckTypedEvent(c.dpy, MotionNotify, &next)) ev = next;
        c.lastTime = ev.xmotion.time;
        TavMouseInput(MOUSEEVENTF_MOVE, ev.xmotion.x_root, ev.xmotion.y_root);
        return true;
    }
    case ButtonPress:
    case ButtonRelease:
        c.lastTime = ev.xbutton.time;
        return HandleButton(ev.xbutton, ev.type == ButtonPress);
    case KeyPress:
        c.lastTime = ev.xkey.time;
        if (XFilterEvent(&ev, None)) return false;
        return HandleKeyPress(c, ev.xkey);
    case KeyRelease:
        c.lastTime = ev.xkey.time;
        if (XFilterEvent(&ev, None)) return false;
        return HandleKeyRelease(ev.xkey);
    case EnterNotify:
    case LeaveNotify:
        if (ev.xcrossing.mode == NotifyGrab) CutAltTap();
        return false;
    case FocusIn: {
        if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab) CutAltTap();
        ReleaseKeysNoLongerDown(c);
        if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab || ev.xfocus.detail == NotifyPointer ||
            ev.xfocus.detail == NotifyInferior)
            return false;
        XSurface* s = FindSurface(c, ev.xfocus.window);
        if (!s) return false;
        if (c.ic) {
            XSetICValues(c.ic, XNFocusWindow, s->xwin, XNClientWindow, s->xwin, nullptr);
            XSetICFocus(c.ic);
        }
        // The echo of the display's own request, or news older than it: the
        // program has moved on (following it would undo its activation).
        if (s->hwnd == c.focusAsked || ev.xfocus.serial < c.focusSerial) return false;
        // A window manager or another program gave the focus.
        c.focused = s->hwnd;
        c.focusAsked = nullptr;
        if (GetActiveWindow() != s->hwnd && IsWindowEnabled(s->hwnd) && !s->overrideRedirect)
            SetActiveWindow(s->hwnd);
        return false;
    }
    case FocusOut:
        if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab) CutAltTap();
        if (ev.xfocus.mode != NotifyNormal || ev.xfocus.detail == NotifyInferior || ev.xfocus.detail == NotifyPointer)
            return false;
        if (c.ic) XUnsetICFocus(c.ic);
        // Another program may have taken it: looked at when the queue is
        // empty, once the window system has done its own moves.
        c.focusLeft = true;
        if (!c.dirty.exchange(true)) TavMarkDisplayPending();
        return false;
    default:
        return false;
    }
}

}  // namespace tx11
