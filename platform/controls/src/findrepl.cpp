// The modeless find and replace dialogs.
#include "stddlg_internal.h"
#include "controls/commdlg.h"

#include <algorithm>

#ifndef EN_CHANGE
#define EN_CHANGE 0x0300
#endif

namespace {

// Placed one above the shown message so that FindProc can tell the two posted messages apart.
constexpr UINT kAnswerMessage = tavdlg::kShownMessage + 1;
// These bits say what the owner is being asked to do. Send clears them before setting the new
// request, so one from an earlier message does not linger.
constexpr DWORD kRequestFlags = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;
// The search options that Send writes back to the owner; the structure's other flags pass through
// unchanged.
constexpr DWORD kOptionFlags = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD;

// State of one modeless dialog. It is allocated on the heap because Create returns while the
// window lives on; once WM_INITDIALOG has stored it, the window owns it and frees it in
// WM_NCDESTROY.
struct FindDlg {
    // The caller's own structure, not a copy. It is read and written on each request, so it and
    // its buffers must outlive the dialog.
    LPFINDREPLACEW fr = nullptr;
    bool replace = false;
    TAVSTDDIALOG request;
    TAVSTDANSWER answer;  // when the responder answered
    bool answered = false;
    // Points at a local variable of Create, so it may be used only during window creation and
    // dangles afterwards.
    bool* initialized = nullptr;  // set once WM_INITDIALOG has taken the state
};

FindDlg* FindStateOf(HWND h) { return (FindDlg*)::GetWindowLongPtrW(h, DWLP_USER); }

// Registered once and then reused. The owner gets the same number by registering FINDMSGSTRINGW
// itself.
UINT FindMessage() {
    static const UINT id = ::RegisterWindowMessageW(FINDMSGSTRINGW);
    return id;
}

void CopyText(const std::wstring& text, LPWSTR buf, WORD size) {
    // The zero test also protects the subtraction below, which would wrap round to a huge count.
    if (buf == nullptr || size == 0) return;
    // Longer text is cut to leave room for the terminator: "search" into a buffer of 5 is stored
    // as "sear".
    size_t n = std::min(text.size(), (size_t)size - 1);
    std::copy(text.begin(), text.begin() + (ptrdiff_t)n, buf);
    buf[n] = L'\0';
}

// The texts and options the window shows (the structure's when a control is missing).
void ReadWindow(HWND hDlg, FindDlg& d, std::wstring& find, std::wstring& repl, DWORD& options) {
    HWND e1 = ::GetDlgItem(hDlg, edt1), e2 = ::GetDlgItem(hDlg, edt2);
    find = e1 != nullptr ? tavdlg::WindowText(e1) : d.request.text;
    repl = e2 != nullptr ? tavdlg::WindowText(e2) : d.request.replaceWith;
    // Starts from the structure's flags, so an option whose control is missing keeps its present
    // value.
    options = d.fr->Flags & kOptionFlags;
    auto check = [&](int id, DWORD flag) {
        HWND h = ::GetDlgItem(hDlg, id);
        if (h == nullptr) return;
        if (::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) options |= flag;
        else options &= ~flag;
    };
    check(chx1, FR_WHOLEWORD);
    check(chx2, FR_MATCHCASE);
    // The replace dialog has no direction buttons, so FR_DOWN stays as the caller set it.
    if (!d.replace) check(rad2, FR_DOWN);
}

// Tells the owner about a request; FR_DIALOGTERM also closes the dialog.
void Send(HWND hDlg, FindDlg& d, DWORD request, const std::wstring& find, const std::wstring& repl, DWORD options) {
    LPFINDREPLACEW fr = d.fr;
    // The texts and flags must be in place before the message goes out, because the owner reads
    // them from the structure while handling it.
    CopyText(find, fr->lpstrFindWhat, fr->wFindWhatLen);
    if (d.replace) CopyText(repl, fr->lpstrReplaceWith, fr->wReplaceWithLen);
    fr->Flags = (fr->Flags & ~(kRequestFlags | kOptionFlags)) | request | (options & kOptionFlags);
    // Once the message is sent, neither fr nor d is touched again: the owner may destroy the
    // dialog while handling it, which frees d. That is also why IsWindow is asked before
    // DestroyWindow.
    HWND owner = fr->hwndOwner;
    if (owner != nullptr) ::SendMessageW(owner, FindMessage(), 0, (LPARAM)fr);
    if ((request & FR_DIALOGTERM) && ::IsWindow(hDlg)) ::DestroyWindow(hDlg);
}

// Find Next, Replace and Replace All need a search text, so they are disabled while the field is
// empty. IDs that a dialog lacks give a null window, which has no effect.
void UpdateButtons(HWND hDlg) {
    HWND e1 = ::GetDlgItem(hDlg, edt1);
    if (e1 == nullptr) return;
    BOOL any = ::GetWindowTextLengthW(e1) > 0;
    ::EnableWindow(::GetDlgItem(hDlg, IDOK), any);
    ::EnableWindow(::GetDlgItem(hDlg, psh1), any);
    ::EnableWindow(::GetDlgItem(hDlg, psh2), any);
}

INT_PTR CALLBACK FindProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = (FindDlg*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)d);
        *d->initialized = true;
        DWORD f = d->fr->Flags;
        ::SetDlgItemTextW(hDlg, edt1, d->request.text.c_str());
        ::SetDlgItemTextW(hDlg, edt2, d->request.replaceWith.c_str());
        ::SendDlgItemMessageW(hDlg, chx1, BM_SETCHECK, (f & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageW(hDlg, chx2, BM_SETCHECK, (f & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageW(hDlg, rad1, BM_SETCHECK, (f & FR_DOWN) ? BST_UNCHECKED : BST_CHECKED, 0);
        ::SendDlgItemMessageW(hDlg, rad2, BM_SETCHECK, (f & FR_DOWN) ? BST_CHECKED : BST_UNCHECKED, 0);
        // Hiding takes precedence over disabling when the caller sets both flags. Controls absent
        // from this template are skipped.
        auto apply = [&](DWORD hideFlag, DWORD noFlag, std::initializer_list<int> ids) {
            for (int id : ids) {
                HWND h = ::GetDlgItem(hDlg, id);
                if (h == nullptr) continue;
                if (f & hideFlag) ::ShowWindow(h, SW_HIDE);
                else if (f & noFlag) ::EnableWindow(h, FALSE);
            }
        };
        apply(FR_HIDEWHOLEWORD, FR_NOWHOLEWORD, {chx1});
        apply(FR_HIDEMATCHCASE, FR_NOMATCHCASE, {chx2});
        // 0x0430 is the Direction group box, which is hidden or disabled together with its two
        // buttons.
        apply(FR_HIDEUPDOWN, FR_NOUPDOWN, {rad1, rad2, 0x0430});
        // Needed at the start because the initial search text may be empty.
        UpdateButtons(hDlg);
        ::PostMessageW(hDlg, d->answered ? kAnswerMessage : tavdlg::kShownMessage, 0, 0);
        return TRUE;
    }
    case tavdlg::kShownMessage:
        if (FindDlg* d = FindStateOf(hDlg)) tavdlg::Shown(d->request, hDlg);
        return TRUE;
    case kAnswerMessage:
        if (FindDlg* d = FindStateOf(hDlg)) {
            // An answer without a request bit sends nothing. Otherwise it goes out through Send
            // like a button press, with the answer's texts and options in place of the window's.
            DWORD request = d->answer.flags & kRequestFlags;
            if (request != 0) Send(hDlg, *d, request, d->answer.findWhat, d->answer.replaceWith, d->answer.flags);
        }
        return TRUE;
    case WM_COMMAND: {
        FindDlg* d = FindStateOf(hDlg);
        if (d == nullptr) return FALSE;
        int id = LOWORD(wParam);
        // Typing in the search field changes which buttons make sense; the field's other
        // notifications fall through to the default case.
        if (id == edt1 && HIWORD(wParam) == EN_CHANGE) {
            UpdateButtons(hDlg);
            return TRUE;
        }
        DWORD request = 0;
        switch (id) {
        case IDOK: request = FR_FINDNEXT; break;
        case psh1: request = d->replace ? FR_REPLACE : 0; break;
        case psh2: request = d->replace ? FR_REPLACEALL : 0; break;
        case IDCANCEL: request = FR_DIALOGTERM; break;
        default: return FALSE;
        }
        // Reached for psh1 or psh2 in a find dialog, which has neither button.
        if (request == 0) return FALSE;
        std::wstring find, repl;
        DWORD options = 0;
        ReadWindow(hDlg, *d, find, repl, options);
        // A search needs text, but closing must work with an empty field, since the owner has to
        // receive FR_DIALOGTERM.
        if (request != FR_DIALOGTERM && find.empty()) return TRUE;
        Send(hDlg, *d, request, find, repl, options);
        return TRUE;
    }
    case WM_NCDESTROY:
        // The last message a window gets, so the state can be freed here however the dialog was
        // closed. Clearing the pointer makes a later lookup return null.
        delete FindStateOf(hDlg);
        ::SetWindowLongPtrW(hDlg, DWLP_USER, 0);
        return FALSE;
    default:
        return FALSE;
    }
}

// The two layouts share control IDs, so FindProc serves both and passes over the controls that one
// of them lacks.
LPCDLGTEMPLATE BuildFindTemplate(tavdlg::TemplateBuilder& t, bool replace) {
    const DWORD vis = WS_VISIBLE;
    t.Add(L"Static", L"Fi&nd what:", 0xFFFF, SS_LEFT | vis, 6, 8, 46, 9);
    t.Add(L"Edit", L"", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | vis, 54, 6, 120, 12);
    if (replace) {
        t.Add(L"Static", L"Re&place with:", 0xFFFF, SS_LEFT | vis, 6, 25, 46, 9);
        t.Add(L"Edit", L"", edt2, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | vis, 54, 23, 120, 12);
        t.Add(L"Button", L"Match &whole word only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | vis, 6, 46, 104,
              12);
        t.Add(L"Button", L"Match &case", chx2, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | vis, 6, 60, 104, 12);
        t.Add(L"Button", L"&Find Next", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 180, 5, 60, 14);
        t.Add(L"Button", L"&Replace", psh1, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 180, 22, 60, 14);
        t.Add(L"Button", L"Replace &All", psh2, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 180, 39, 60, 14);
        t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 180, 56, 60, 14);
    } else {
        t.Add(L"Button", L"Match &whole word only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | vis, 6, 28, 100,
              12);
        t.Add(L"Button", L"Match &case", chx2, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | vis, 6, 42, 100, 12);
        t.Add(L"Button", L"Direction", 0x0430, BS_GROUPBOX | WS_GROUP | vis, 110, 24, 64, 30);
        t.Add(L"Button", L"&Up", rad1, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP | vis, 114, 36, 28, 12);
        // Has no WS_GROUP, unlike the controls round it, which puts it in one group with the Up
        // button so that choosing one clears the other.
        t.Add(L"Button", L"&Down", rad2, BS_AUTORADIOBUTTON | vis, 142, 36, 30, 12);
        t.Add(L"Button", L"&Find Next", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 180, 5, 60, 14);
        t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 180, 22, 60, 14);
    }
    return t.Get();
}

HWND Create(LPFINDREPLACEW fr, bool replace) {
    if (!tavdlg::CheckStruct(fr)) return nullptr;
    // Requests are delivered as messages to the owner, so a dialog without a live owner window
    // could report nothing.
    if (fr->hwndOwner == nullptr || !::IsWindow(fr->hwndOwner)) {
        tavdlg::SetCommDlgError(CDERR_DIALOGFAILURE);
        return nullptr;
    }
    // Both buffers are also written on each request; the replacement buffer is required for the
    // replace dialog alone.
    if (fr->lpstrFindWhat == nullptr || fr->wFindWhatLen == 0 ||
        (replace && (fr->lpstrReplaceWith == nullptr || fr->wReplaceWithLen == 0))) {
        tavdlg::SetCommDlgError(FRERR_BUFFERLENGTHZERO);
        return nullptr;
    }
    auto* d = new FindDlg;
    d->fr = fr;
    d->replace = replace;
    TAVSTDDIALOG& rq = d->request;
    rq.kind = replace ? TAVSD_REPLACE : TAVSD_FIND;
    rq.hwndOwner = fr->hwndOwner;
    rq.caption = replace ? L"Replace" : L"Find";
    // The search for the terminator stops at wFindWhatLen, so a buffer filled to the end without
    // one is not read past its size.
    rq.text.assign(fr->lpstrFindWhat, std::find(fr->lpstrFindWhat, fr->lpstrFindWhat + fr->wFindWhatLen, L'\0'));
    if (replace)
        rq.replaceWith.assign(fr->lpstrReplaceWith,
                              std::find(fr->lpstrReplaceWith, fr->lpstrReplaceWith + fr->wReplaceWithLen, L'\0'));
    rq.flags = fr->Flags;
    // Asked before the window exists, because the outcome decides whether the window is visible
    // and which message WM_INITDIALOG posts.
    d->answered = tavdlg::Ask(rq, d->answer) != FALSE;
    bool initialized = false;
    d->initialized = &initialized;

    TavRegisterControlClasses();
    // An answered dialog stays hidden: its window exists for the owner's
    // IsDialogMessage and delivers the answer once the owner's loop runs.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE |
                  (d->answered ? 0 : WS_VISIBLE);
    tavdlg::TemplateBuilder t(style, WS_EX_DLGMODALFRAME, 246, replace ? 76 : 60, rq.caption);
    HWND hDlg = ::CreateDialogIndirectParamW(fr->hInstance, BuildFindTemplate(t, replace), fr->hwndOwner, &FindProc,
                                             (LPARAM)d);
    if (hDlg == nullptr) {
        // Before WM_INITDIALOG the state still belongs to this function. After it, WM_NCDESTROY
        // has freed it, and a second delete would corrupt the heap.
        if (!initialized) delete d;  // else the window took it and freed it
        tavdlg::SetCommDlgError(CDERR_DIALOGFAILURE);
        return nullptr;
    }
    // The dialog's right edge goes 20 pixels inside the owner's and its top 40 below the owner's
    // top: with the owner's right edge at 1000 and a width of 400, x is 580. A hidden dialog needs
    // no placing.
    if (!d->answered) {
        // Beside the owner's window.
        RECT o, w;
        ::GetWindowRect(fr->hwndOwner, &o);
        ::GetWindowRect(hDlg, &w);
        ::SetWindowPos(hDlg, nullptr, o.right - (w.right - w.left) - 20, o.top + 40, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return hDlg;
}

}  // namespace

HWND FindTextW(LPFINDREPLACEW lpfr) { return Create(lpfr, false); }
HWND ReplaceTextW(LPFINDREPLACEW lpfr) { return Create(lpfr, true); }
