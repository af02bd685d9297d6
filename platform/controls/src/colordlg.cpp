// The colour dialog.
#include "stddlg_internal.h"
#include "controls/commdlg.h"

#include <algorithm>
#include <cwchar>

#ifndef EN_CHANGE
#define EN_CHANGE 0x0300
#endif
#ifndef ES_NUMBER
#define ES_NUMBER 0x2000L
#endif

namespace {

// The index is the swatch's place in the dialog: colour i belongs to control COLOR_BOX1 + i, eight
// to a row. Drawing, clicking and the template all rely on that match, so the order and the count
// of 48 must change together with them.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// State of one run of the dialog. It lives on the stack of ChooseColorW for the length of the
// modal call, and ColorProc reaches it through DWLP_USER. The edits, the swatches and the preview
// are all views of `current`; `custom` is a working copy of the caller's colours.
struct ColorDlg {
    LPCHOOSECOLORW cc = nullptr;
    TAVSTDDIALOG request;
    COLORREF current = 0;
    COLORREF custom[16] = {};
    // The custom slot, 0 to 15, that the add button fills next.
    int nextCustom = 0;
    bool open = false;
    // True while ShowValues writes the edits, so that their EN_CHANGE is not taken for typing.
    bool updating = false;
    int narrowWidth = 0;  // window widths, pixels
    int wideWidth = 0;
};

void SetNumber(HWND hDlg, int id, UINT v) {
    wchar_t text[16];
    swprintf(text, 16, L"%u", v);
    ::SetDlgItemTextW(hDlg, id, text);
}

ColorDlg* ColorStateOf(HWND h) { return (ColorDlg*)::GetWindowLongPtrW(h, DWLP_USER); }

// The ids 0x0500 to 0x0502 are the labels of the three edits; they have ids of their own so that
// they can be hidden along with them.
bool IsRightPart(int id) {
    return id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE || id == COLOR_CURRENT || id == COLOR_ADD ||
           (id >= 0x0500 && id <= 0x0502);
}

// Switches between the narrow and the wide dialog. Both widths must be known before the call. The
// controls on the right are hidden as well as cut off, which keeps them out of the tab order while
// the dialog is narrow.
void ShowRightPart(HWND hDlg, ColorDlg& d, bool open) {
    d.open = open;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (IsRightPart(::GetDlgCtrlID(h))) ::ShowWindow(h, open ? SW_SHOWNA : SW_HIDE);
    RECT wr;
    ::GetWindowRect(hDlg, &wr);
    ::SetWindowPos(hDlg, nullptr, 0, 0, open ? d.wideWidth : d.narrowWidth, wr.bottom - wr.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::EnableWindow(::GetDlgItem(hDlg, COLOR_MIX), !open && !(d.cc->Flags & CC_PREVENTFULLOPEN));
}

void ShowValues(HWND hDlg, ColorDlg& d) {
    // Setting an edit's text sends EN_CHANGE at once. Without the flag, writing red would rebuild
    // `current` from the new red and the old green and blue, and the next two lines would then
    // show the old values.
    d.updating = true;
    SetNumber(hDlg, COLOR_RED, GetRValue(d.current));
    SetNumber(hDlg, COLOR_GREEN, GetGValue(d.current));
    SetNumber(hDlg, COLOR_BLUE, GetBValue(d.current));
    d.updating = false;
    ::InvalidateRect(::GetDlgItem(hDlg, COLOR_CURRENT), nullptr, TRUE);
}

void Select(HWND hDlg, ColorDlg& d, COLORREF c) {
    // The high byte is dropped so that the colour compares equal to the table's entries, which
    // have none.
    d.current = c & 0x00FFFFFF;
    ShowValues(hDlg, d);
    // Every box is repainted, since the frame must leave the old choice as well as appear on the
    // new one.
    for (int i = 0; i < 48; ++i) ::InvalidateRect(::GetDlgItem(hDlg, COLOR_BOX1 + i), nullptr, TRUE);
    for (int i = 0; i < 16; ++i) ::InvalidateRect(::GetDlgItem(hDlg, COLOR_CUSTOM1 + i), nullptr, TRUE);
}

// Reads an edit as a channel value from 0 to 255. Empty text gives 0, and so does text with any
// character that is not a digit, for example one that was pasted.
int Channel(HWND hDlg, int id) {
    std::wstring text = tavdlg::WindowText(::GetDlgItem(hDlg, id));
    long v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        // The cap keeps a long run of digits from overflowing. "99999" goes 9, 99, 999, 1000, 1000
        // and comes out as 255.
        v = std::min(v * 10 + (c - L'0'), 1000L);
    }
    return (int)std::min(v, 255L);
}

void DrawSwatch(const DRAWITEMSTRUCT* di, COLORREF c, bool chosen) {
    // BF_ADJUST shrinks r to the inside of the edge, so the fill below leaves the edge visible.
    RECT r = di->rcItem;
    ::DrawEdge(di->hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(di->hDC, &r, b);
    ::DeleteObject(b);
    // The frame starts again from the full item rectangle, because r has been shrunk by now.
    if (chosen) {
        RECT f = di->rcItem;
        ::InflateRect(&f, -1, -1);
        ::FrameRect(di->hDC, &f, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
}

INT_PTR CALLBACK ColorProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        // The state is stored before anything else: the calls below send messages back to this
        // procedure, which looks it up. Messages that come before this one find null and are left
        // alone.
        auto* d = (ColorDlg*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)d);
        RECT wr, add;
        ::GetWindowRect(hDlg, &wr);
        // The template creates the window at its full width, so the wide size is simply the
        // present one.
        d->wideWidth = wr.right - wr.left;
        HWND mix = ::GetDlgItem(hDlg, COLOR_MIX);
        if (mix != nullptr) {
            ::GetWindowRect(mix, &add);
            // The narrow window ends after the button, with the button's left margin repeated on
            // its right. A button from 10 to 240 pixels gives a width of 250.
            d->narrowWidth = (add.right - wr.left) + (add.left - wr.left);
        } else {
            d->narrowWidth = d->wideWidth;
        }
        ShowValues(hDlg, *d);
        // CC_PREVENTFULLOPEN wins when both flags are given.
        ShowRightPart(hDlg, *d, (d->cc->Flags & CC_FULLOPEN) && !(d->cc->Flags & CC_PREVENTFULLOPEN));
        tavdlg::FocusControl(hDlg, IDOK);
        ::PostMessageW(hDlg, tavdlg::kShownMessage, 0, 0);
        return FALSE;  // the focus is set
    }
    // Posted by WM_INITDIALOG, so it is handled after the initialisation has returned.
    case tavdlg::kShownMessage:
        if (ColorDlg* d = ColorStateOf(hDlg)) tavdlg::Shown(d->request, hDlg);
        return TRUE;
    case WM_DRAWITEM: {
        ColorDlg* d = ColorStateOf(hDlg);
        auto* di = (const DRAWITEMSTRUCT*)lParam;
        if (d == nullptr || di == nullptr) return FALSE;
        int id = (int)di->CtlID;
        if (id >= COLOR_BOX1 && id < COLOR_BOX1 + 48) {
            // The choice is recognised by colour, not by box. RGB(64, 0, 64) stands at 38 and 46
            // in the table, so both boxes are framed when it is current.
            DrawSwatch(di, kBasic[id - COLOR_BOX1], kBasic[id - COLOR_BOX1] == d->current);
        } else if (id >= COLOR_CUSTOM1 && id < COLOR_CUSTOM1 + 16) {
            DrawSwatch(di, d->custom[id - COLOR_CUSTOM1], false);
        } else if (id == COLOR_CURRENT) {
            DrawSwatch(di, d->current, false);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    case WM_COMMAND: {
        ColorDlg* d = ColorStateOf(hDlg);
        if (d == nullptr) return FALSE;
        int id = LOWORD(wParam);
        int code = HIWORD(wParam);
        bool swatch = (id >= COLOR_BOX1 && id < COLOR_BOX1 + 48) || (id >= COLOR_CUSTOM1 && id < COLOR_CUSTOM1 + 16);
        // Statics with SS_NOTIFY also report being enabled or disabled; those codes must not
        // select a colour.
        if (swatch && code != STN_CLICKED && code != STN_DBLCLK) return FALSE;
        if (id >= COLOR_BOX1 && id < COLOR_BOX1 + 48) {
            Select(hDlg, *d, kBasic[id - COLOR_BOX1]);
        } else if (id >= COLOR_CUSTOM1 && id < COLOR_CUSTOM1 + 16) {
            // A click on a custom box also makes it the one that the add button overwrites.
            d->nextCustom = id - COLOR_CUSTOM1;
            Select(hDlg, *d, d->custom[id - COLOR_CUSTOM1]);
        } else if (id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) {
            // Typing updates the colour and its preview but does not write the numbers back, which
            // would disturb the text being typed. A typed 300 stays in the edit while the colour
            // uses 255.
            if (code == EN_CHANGE && !d->updating) {
                d->current = RGB(Channel(hDlg, COLOR_RED), Channel(hDlg, COLOR_GREEN), Channel(hDlg, COLOR_BLUE));
                ::InvalidateRect(::GetDlgItem(hDlg, COLOR_CURRENT), nullptr, TRUE);
            }
        } else if (id == COLOR_MIX) {
            if (!(d->cc->Flags & CC_PREVENTFULLOPEN)) ShowRightPart(hDlg, *d, true);
        } else if (id == COLOR_ADD) {
            d->custom[d->nextCustom] = d->current;
            ::InvalidateRect(::GetDlgItem(hDlg, COLOR_CUSTOM1 + d->nextCustom), nullptr, TRUE);
            // After slot 15 the next one is 0 again, so a seventeenth colour replaces the first.
            d->nextCustom = (d->nextCustom + 1) % 16;
        } else if (id == IDOK) {
            ::EndDialog(hDlg, IDOK);
        } else if (id == IDCANCEL) {
            ::EndDialog(hDlg, IDCANCEL);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Lays the controls out in dialog units. The swatches stand in rows of eight, 18 units apart
// across and 14 down: basic box 10 is column 2 of row 1, at x = 6 + 36 = 42 and y = 15 + 14 = 29.
LPCDLGTEMPLATE BuildColorTemplate(tavdlg::TemplateBuilder& t) {
    const DWORD vis = WS_VISIBLE;
    t.Add(L"Static", L"&Basic colors:", 0xFFFF, SS_LEFT | vis, 6, 5, 140, 9);
    // The swatches: owner-drawn statics that report clicks.
    for (int i = 0; i < 48; ++i)
        t.Add(L"Static", L"", (WORD)(COLOR_BOX1 + i), SS_OWNERDRAW | SS_NOTIFY | vis, (short)(6 + (i % 8) * 18),
              (short)(15 + (i / 8) * 14), 16, 12);
    t.Add(L"Static", L"&Custom colors:", 0xFFFF, SS_LEFT | vis, 6, 103, 140, 9);
    for (int i = 0; i < 16; ++i)
        t.Add(L"Static", L"", (WORD)(COLOR_CUSTOM1 + i), SS_OWNERDRAW | SS_NOTIFY | vis, (short)(6 + (i % 8) * 18),
              (short)(113 + (i / 8) * 14), 16, 12);
    t.Add(L"Button", L"&Define Custom Colors >>", COLOR_MIX, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 6, 145,
          142, 14);
    t.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 6, 165, 44, 14);
    t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | vis, 55, 165, 44, 14);
    // The part shown when the dialog is open.
    t.Add(L"Static", L"", COLOR_CURRENT, SS_OWNERDRAW | vis, 160, 15, 70, 40);
    // Each label comes right before its edit, because the label's access key moves the focus to
    // the next control that can take it.
    t.Add(L"Static", L"&Red:", 0x0500, SS_RIGHT | vis, 160, 64, 30, 9);
    t.Add(L"Edit", L"", COLOR_RED, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP | vis, 194, 62, 36, 12);
    t.Add(L"Static", L"&Green:", 0x0501, SS_RIGHT | vis, 160, 80, 30, 9);
    t.Add(L"Edit", L"", COLOR_GREEN, ES_NUMBER | WS_BORDER | WS_TABSTOP | vis, 194, 78, 36, 12);
    t.Add(L"Static", L"Bl&ue:", 0x0502, SS_RIGHT | vis, 160, 96, 30, 9);
    t.Add(L"Edit", L"", COLOR_BLUE, ES_NUMBER | WS_BORDER | WS_TABSTOP | vis, 194, 94, 36, 12);
    t.Add(L"Button", L"&Add to Custom Colors", COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 160, 145, 80,
          14);
    return t.Get();
}

}  // namespace

// The caller's structure is written only when the user confirms; cancelling or failing returns
// FALSE and leaves it as it was.
BOOL ChooseColorW(LPCHOOSECOLORW cc) {
    if (!tavdlg::CheckStruct(cc)) return FALSE;
    ColorDlg d;
    d.cc = cc;
    d.current = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
    // Without an array from the caller the sixteen boxes start white.
    for (int i = 0; i < 16; ++i) d.custom[i] = cc->lpCustColors != nullptr ? cc->lpCustColors[i] : RGB(255, 255, 255);

    TAVSTDDIALOG& rq = d.request;
    rq.kind = TAVSD_COLOR;
    rq.hwndOwner = cc->hwndOwner;
    rq.caption = L"Color";
    rq.flags = cc->Flags;
    rq.color = d.current;
    TAVSTDANSWER answer;
    // When Ask returns true its answer settles the call, and the built-in dialog below is not
    // shown.
    if (tavdlg::Ask(rq, answer)) {
        if (answer.result != IDOK) return FALSE;
        cc->rgbResult = answer.color & 0x00FFFFFF;
        return TRUE;
    }

    TavRegisterControlClasses();
    tavdlg::TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE |
                                  DS_CENTER,
                              WS_EX_DLGMODALFRAME, 248, 186, rq.caption);
    // The call returns when the dialog has ended, so a pointer to the local d is good for the
    // dialog's whole life.
    INT_PTR r = ::DialogBoxIndirectParamW(nullptr, BuildColorTemplate(t), tavdlg::OwnerTop(cc->hwndOwner), &ColorProc,
                                          (LPARAM)&d);
    // -1 means the dialog could not be run, unlike a cancel, so an error code is set for the
    // caller to ask for.
    if (r == -1) {
        tavdlg::SetCommDlgError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    if (r != IDOK) return FALSE;
    cc->rgbResult = d.current;
    // Colours added to the boxes reach the caller here, after OK; a cancel drops them.
    if (cc->lpCustColors != nullptr)
        for (int i = 0; i < 16; ++i) cc->lpCustColors[i] = d.custom[i];
    return TRUE;
}
