// The message box: a dialog of statics and push buttons sized to its text.
#include "stddlg_internal.h"

#include <algorithm>

namespace {

// Both ids share the dialog's id space with the buttons, so they must differ from the values
// ButtonsOf returns; Layout and BoxProc find the controls by them.
constexpr WORD kIconId = 0x0014;
constexpr WORD kTextId = 0xFFFF;
// These are pixels, not dialog units: Layout adds them to measured text sizes and screen metrics.
constexpr int kMargin = 11;
constexpr int kGap = 7;
constexpr int kMaxTextWidth = 420;

// One box's data, living on the stack of MessageBoxIndirectW. The dialog keeps only a pointer to
// it in DWLP_USER, which holds because the dialog call does not return until the box is closed.
struct BoxState {
    TAVSTDDIALOG request;
    UINT type = 0;
    HICON icon = nullptr;
    DWORD_PTR helpId = 0;
    MSGBOXCALLBACK callback = nullptr;
    HWND owner = nullptr;
};

// The order is both the left-to-right order on screen and the order the default-button index
// counts in. An empty list means an unknown type, which the caller turns into
// ERROR_INVALID_PARAMETER.
std::vector<int> ButtonsOf(UINT type) {
    std::vector<int> ids;
    switch (type & MB_TYPEMASK) {
    case MB_OK: ids = {IDOK}; break;
    case MB_OKCANCEL: ids = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: ids = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: ids = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: ids = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    default: return ids;
    }
    // Help goes last so that it does not shift the indices of the other buttons: with MB_OKCANCEL,
    // index 1 stays Cancel and Help becomes 2.
    if (type & MB_HELP) ids.push_back(IDHELP);
    return ids;
}

const wchar_t* ButtonText(int id) {
    switch (id) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"&Abort";
    case IDRETRY: return L"&Retry";
    case IDIGNORE: return L"&Ignore";
    case IDYES: return L"&Yes";
    case IDNO: return L"&No";
    case IDTRYAGAIN: return L"&Try Again";
    case IDCONTINUE: return L"&Continue";
    case IDHELP: return L"Help";
    default: return L"";
    }
}

// Gives -1 for no icon and also for MB_USERICON, which the caller therefore tests first.
int StockIconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return TAVICON_HAND;
    case MB_ICONQUESTION: return TAVICON_QUESTION;
    case MB_ICONEXCLAMATION: return TAVICON_EXCLAMATION;
    case MB_ICONASTERISK: return TAVICON_ASTERISK;
    default: return -1;
    }
}

// Null until WM_INITDIALOG has stored the pointer, and a dialog receives messages before that, so
// callers check it.
BoxState* State(HWND h) { return (BoxState*)::GetWindowLongPtrW(h, DWLP_USER); }

bool Has(const BoxState* st, int id) {
    return std::find(st->request.buttons.begin(), st->request.buttons.end(), id) != st->request.buttons.end();
}

// Computes the real geometry once, during WM_INITDIALOG; the sizes in the template are only
// placeholders. It measures text and buttons in the dialog's font, derives the client size, places
// the controls, then sizes and positions the window.
void Layout(HWND hDlg, BoxState* st) {
    HFONT font = (HFONT)::SendMessageW(hDlg, WM_GETFONT, 0, 0);
    HDC dc = ::GetDC(hDlg);
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;

    // The text, wrapped at the maximum width.
    int screenW = ::GetSystemMetrics(SM_CXSCREEN);
    // Five eighths of the screen, held between 160 and 420: a 640 pixel screen gives 400, a 1024
    // pixel one gives 640 and so 420.
    int maxWidth = std::max(160, std::min(kMaxTextWidth, screenW * 5 / 8));
    RECT text{0, 0, maxWidth, 0};
    // Empty text is measured as one space, so the box still keeps the height of a line.
    // DT_CALCRECT draws nothing; it shrinks or grows the rectangle to the wrapped text, and one
    // overlong word can make it wider than maxWidth.
    const std::wstring& s = st->request.text;
    ::DrawTextW(dc, s.empty() ? L" " : s.c_str(), s.empty() ? 1 : (int)s.size(), &text,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int textW = text.right - text.left, textH = text.bottom - text.top;

    // Buttons: at least 75 x 14 dialog units, wide enough for their text.
    RECT unit{0, 0, 75, 14};
    ::MapDialogRect(hDlg, &unit);
    int btnW = unit.right, btnH = unit.bottom;
    // The buttons share one width, that of the widest. DT_NOPREFIX is left out here, so the & in a
    // label counts as a mnemonic mark and not as a character.
    for (int id : st->request.buttons) {
        RECT r{0, 0, 0, 0};
        ::DrawTextW(dc, ButtonText(id), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        btnW = std::max(btnW, (int)(r.right - r.left) + 16);
    }
    int count = (int)st->request.buttons.size();
    // Three buttons of 75 pixels take 3 * 75 + 2 * 7 = 239. The count is at least 1, since an
    // empty list was refused before the dialog was made.
    int rowW = count * btnW + (count - 1) * kGap;

    // The caption should not be cut either.
    RECT cap{0, 0, 0, 0};
    ::DrawTextW(dc, st->request.caption.c_str(), (int)st->request.caption.size(), &cap, DT_CALCRECT | DT_SINGLELINE);
    // The font belongs to the dialog, so it is taken out of the DC before the DC is released.
    if (oldFont != nullptr) ::SelectObject(dc, oldFont);
    ::ReleaseDC(hDlg, dc);

    const int iconSize = st->icon != nullptr ? 32 : 0;
    // With an icon the text starts at 11 + 32 + 11 = 54, without one at 11.
    int textLeft = kMargin + (iconSize ? iconSize + kMargin : 0);
    // The widest of text, button row and caption decides, then the screen limits it: on a 1024
    // pixel screen the client area stops at 984.
    int clientW = std::max({textLeft + textW + kMargin, rowW + 2 * kMargin, (int)(cap.right - cap.left) + 80});
    clientW = std::min(clientW, std::max(screenW - 40, 200));
    // Icon and text are centred on each other within the taller of the two. A 16 pixel line beside
    // the icon gets textTop = 11 + (32 - 16) / 2 = 19, and the buttons start at 11 + 32 + 11 + 4 =
    // 58.
    int bodyH = std::max(textH, iconSize);
    int textTop = kMargin + (bodyH - textH) / 2;
    int btnTop = kMargin + bodyH + kMargin + 4;
    int clientH = btnTop + btnH + kMargin;

    if (HWND icon = ::GetDlgItem(hDlg, kIconId))
        ::SetWindowPos(icon, nullptr, kMargin, kMargin + (bodyH - iconSize) / 2, iconSize, iconSize,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND t = ::GetDlgItem(hDlg, kTextId)) {
        // SS_RIGHT aligns within the control, so right-aligned text needs a control reaching to
        // the right margin; otherwise the measured width is enough.
        int w = (st->type & MB_RIGHT) ? clientW - textLeft - kMargin : textW;
        ::SetWindowPos(t, nullptr, textLeft, textTop, w, textH, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    int x = (clientW - rowW) / 2;
    for (int id : st->request.buttons) {
        if (HWND b = ::GetDlgItem(hDlg, id))
            ::SetWindowPos(b, nullptr, x, btnTop, btnW, btnH, SWP_NOZORDER | SWP_NOACTIVATE);
        x += btnW + kGap;
    }

    // The sizes so far are client sizes; the window's current styles give the frame and caption to
    // add.
    RECT wr{0, 0, clientW, clientH};
    ::AdjustWindowRectEx(&wr, (DWORD)::GetWindowLongW(hDlg, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongW(hDlg, GWL_EXSTYLE));
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    RECT area;
    // Centres on the owner only when it can be seen, as a minimised window's rectangle does not
    // show where the user is looking.
    if (st->owner != nullptr && ::IsWindowVisible(st->owner) && !::IsIconic(st->owner)) ::GetWindowRect(st->owner, &area);
    else ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    int px = (area.left + area.right - w) / 2, py = (area.top + area.bottom - h) / 2;
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The outer max wins, so a box larger than the work area keeps its left and top edges, and
    // with them the start of its caption, in view. With a work area 0 to 1024 and a 300 wide box,
    // px 900 becomes 724.
    px = std::max((int)work.left, std::min(px, (int)work.right - w));
    py = std::max((int)work.top, std::min(py, (int)work.bottom - h));
    ::SetWindowPos(hDlg, nullptr, px, py, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Serves both the Help button and WM_HELP. The callback takes precedence over the owner, and with
// neither nothing happens. The HELPINFO is a local, so receivers may use it only during the call.
void Help(HWND hDlg, BoxState* st) {
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = IDHELP;
    hi.hItemHandle = hDlg;
    hi.dwContextId = st->helpId;
    ::GetCursorPos(&hi.MousePos);
    if (st->callback != nullptr) st->callback(&hi);
    else if (st->owner != nullptr) ::SendMessageW(st->owner, WM_HELP, 0, (LPARAM)&hi);
}

INT_PTR CALLBACK BoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* st = (BoxState*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)st);
        if (st->icon != nullptr) ::SendDlgItemMessageW(hDlg, kIconId, STM_SETICON, (WPARAM)st->icon, 0);
        Layout(hDlg, st);
        ::SendMessageW(hDlg, DM_SETDEFID, (WPARAM)st->request.defaultButton, 0);
        // DM_SETDEFID alone decides what Enter presses; the focus is moved as well so that Space
        // presses the same button.
        if (HWND def = ::GetDlgItem(hDlg, st->request.defaultButton)) ::SetFocus(def);
        if (st->type & (MB_TOPMOST | MB_SYSTEMMODAL))
            ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::PostMessageW(hDlg, tavdlg::kShownMessage, 0, 0);
        return FALSE;  // the focus is set
    }
    // Posted by WM_INITDIALOG, so it is handled only after that handler has returned and messages
    // are being pumped.
    case tavdlg::kShownMessage:
        if (BoxState* st = State(hDlg)) {
            if (st->type & MB_SETFOREGROUND) ::SetForegroundWindow(hDlg);
            tavdlg::Shown(st->request, hDlg);
        }
        return TRUE;
    case WM_COMMAND: {
        BoxState* st = State(hDlg);
        // Enter and Escape also arrive as WM_COMMAND with a high word of 0, which equals
        // BN_CLICKED, so they pass this test like real clicks.
        if (st == nullptr || HIWORD(wParam) != BN_CLICKED) return FALSE;
        int id = LOWORD(wParam);
        // Must come before the general case below, which would close the box with IDHELP as its
        // result.
        if (id == IDHELP && Has(st, IDHELP)) {
            Help(hDlg, st);
            return TRUE;
        }
        if (id == IDCANCEL && !Has(st, IDCANCEL)) {
            // Escape and the close box cancel only a box that can be cancelled;
            // a box with OK alone takes them as OK.
            if ((st->type & MB_TYPEMASK) == MB_OK) ::EndDialog(hDlg, IDOK);
            return TRUE;
        }
        // Ids without a button are swallowed, so the dialog ends only with an id from the
        // request's list.
        if (Has(st, id)) ::EndDialog(hDlg, id);
        return TRUE;
    }
    case WM_HELP:
        if (BoxState* st = State(hDlg)) Help(hDlg, st);
        return TRUE;
    default:
        return FALSE;
    }
}

// Remembers exactly the windows that were enabled, so that windows the program had disabled itself
// stay disabled after the box closes.
struct DisabledWindows {
    std::vector<HWND> list;
    static BOOL CALLBACK Collect(HWND h, LPARAM l) {
        auto* self = (DisabledWindows*)l;
        if (::IsWindowEnabled(h) && !(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) self->list.push_back(h);
        return TRUE;
    }
};

}  // namespace

// Returns the id of the button chosen, or 0 on failure. The type is checked first, then
// tavdlg::Ask may answer the request, and only otherwise is a dialog built and run.
int MessageBoxIndirectW(const MSGBOXPARAMSW* p) {
    if (p == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BoxState st;
    st.type = p->dwStyle;
    st.helpId = p->dwContextHelpId;
    st.callback = p->lpfnMsgBoxCallback;
    st.owner = tavdlg::OwnerTop(p->hwndOwner);
    TAVSTDDIALOG& rq = st.request;
    rq.kind = TAVSD_MESSAGEBOX;
    rq.hwndOwner = p->hwndOwner;
    rq.caption = p->lpszCaption != nullptr ? p->lpszCaption : L"Error";
    rq.text = p->lpszText != nullptr ? p->lpszText : L"";
    rq.flags = p->dwStyle;
    rq.buttons = ButtonsOf(p->dwStyle);
    if (rq.buttons.empty()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The default-button bits shifted down are an index: MB_DEFBUTTON2 (0x100) gives 1. An index
    // past the end falls back to the first button, so MB_YESNO with MB_DEFBUTTON3 gives Yes.
    size_t def = (p->dwStyle & MB_DEFMASK) >> 8;
    rq.defaultButton = rq.buttons[def < rq.buttons.size() ? def : 0];

    TAVSTDANSWER answer;
    // When Ask has answered, no icon is loaded, no sound is played and no window is created.
    if (tavdlg::Ask(rq, answer)) return answer.result;

    // LR_SHARED leaves the icon to the system, so it must not be destroyed here. If loading fails
    // the icon stays null and the box is laid out without one.
    if ((p->dwStyle & MB_ICONMASK) == MB_USERICON) {
        if (p->lpszIcon != nullptr)
            st.icon = (HICON)::LoadImageW(p->hInstance, p->lpszIcon, IMAGE_ICON, 32, 32, LR_SHARED);
    } else if (int which = StockIconOf(p->dwStyle); which >= 0) {
        st.icon = TavGetStockIcon(which, 32);
    }

    TavRegisterControlClasses();
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    if (p->dwStyle & (MB_TOPMOST | MB_SYSTEMMODAL)) exStyle |= WS_EX_TOPMOST;
    tavdlg::TemplateBuilder t(style, exStyle, 100, 40, rq.caption);
    if (st.icon != nullptr) t.Add(L"Static", L"", kIconId, SS_ICON | WS_VISIBLE | WS_GROUP, 0, 0, 21, 20);
    t.Add(L"Static", rq.text, kTextId,
          ((p->dwStyle & MB_RIGHT) ? SS_RIGHT : SS_LEFT) | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, 0, 0, 10, 8);
    bool first = true;
    for (int id : rq.buttons) {
        DWORD bs = (id == rq.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_VISIBLE | WS_TABSTOP;
        // WS_GROUP on the first button alone makes the row one group, which the arrow keys move
        // within.
        if (first) bs |= WS_GROUP;
        first = false;
        t.Add(L"Button", ButtonText(id), (WORD)id, bs, 0, 0, 50, 14);
    }

    // Without an owner a task-modal box disables the thread's top-level windows.
    DisabledWindows disabled;
    // The windows are collected first and disabled afterwards, so the enumeration sees their state
    // unchanged.
    if (st.owner == nullptr && (p->dwStyle & MB_TASKMODAL)) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &DisabledWindows::Collect, (LPARAM)&disabled);
        for (HWND h : disabled.list) ::EnableWindow(h, FALSE);
    }
    // The icon bits also select the system sound, so a box without an icon is silent.
    if (p->dwStyle & MB_ICONMASK) ::MessageBeep(p->dwStyle & MB_ICONMASK);
    INT_PTR r = ::DialogBoxIndirectParamW(p->hInstance, t.Get(), st.owner, &BoxProc, (LPARAM)&st);
    // A window may have been destroyed while the box was open, hence the IsWindow check.
    for (HWND h : disabled.list)
        if (::IsWindow(h)) ::EnableWindow(h, TRUE);
    // DialogBoxIndirectParamW reports failure as -1 or 0; callers get 0 for both.
    return r > 0 ? (int)r : 0;
}

int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId) {
    // Zeroed, so there is no help callback or icon resource: MB_USERICON through this route shows
    // no icon.
    MSGBOXPARAMSW p{};
    p.cbSize = sizeof p;
    p.hwndOwner = hWnd;
    p.lpszText = lpText;
    p.lpszCaption = lpCaption;
    p.dwStyle = uType;
    p.dwLanguageId = wLanguageId;
    return MessageBoxIndirectW(&p);
}

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return MessageBoxExW(hWnd, lpText, lpCaption, uType, 0);
}
