// The dialog manager: dialog windows built from templates, the default
// dialog procedure and keyboard navigation between controls.
#include "user/user.h"
#include "user/dlgreader.h"
#include "gdi/gdi.h"
#include "resources/resources.h"

#include <unordered_map>

#include <cwctype>
#include <memory>
#include <vector>

namespace {

struct DialogData {
    DLGPROC proc = nullptr;
    LRESULT msgResult = 0;
    INT_PTR result = 0;
    BOOL ended = FALSE;
    UINT defId = 0;
    HFONT font = nullptr;      // the font the dialog answers WM_GETFONT with
    HFONT ownFont = nullptr;   // the template's font the dialog made; deleted with it
    int baseX = 0;  // average character width
    int baseY = 0;  // character height
    HWND focus = nullptr;
    HWND disabledOwner = nullptr;  // the owner a modal loop disabled
};

std::unordered_map<HWND, std::unique_ptr<DialogData>>& Dialogs() {
    static thread_local std::unordered_map<HWND, std::unique_ptr<DialogData>> map;
    return map;
}

// Data of the dialog being created, claimed by its first message.
thread_local DialogData* t_pendingDialog = nullptr;

DialogData* FindDialog(HWND hDlg) {
    auto& map = Dialogs();
    auto it = map.find(hDlg);
    if (it != map.end()) return it->second.get();
    if (t_pendingDialog != nullptr && hDlg != nullptr) {
        DialogData* d = t_pendingDialog;
        t_pendingDialog = nullptr;
        map[hDlg].reset(d);
        return d;
    }
    return nullptr;
}

void RegisterDialogClass() {
    WNDCLASSW wc{};
    if (::GetClassInfoW(nullptr, TAV_DIALOG_CLASS, &wc)) return;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
    wc.lpszClassName = TAV_DIALOG_CLASS;
    ::RegisterClassW(&wc);
}

// The average character width and the height of a font, in pixels.
void MeasureFont(HFONT hFont, int* cx, int* cy) {
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hdc, &tm);
    SIZE size{};
    static const wchar_t sample[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ::GetTextExtentPoint32W(hdc, sample, 52, &size);
    if (old != nullptr) ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    *cx = size.cx > 0 ? (size.cx / 26 + 1) / 2 : 8;
    *cy = tm.tmHeight > 0 ? tm.tmHeight : 16;
}

LPCWSTR PredefinedClass(int ordinal) {
    switch (ordinal) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return nullptr;
    }
}

bool IsTabStop(HWND h) {
    DWORD style = (DWORD)::GetWindowLongW(h, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsUsable(HWND h) {
    DWORD style = (DWORD)::GetWindowLongW(h, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

UINT DlgCode(HWND h, MSG* msg) {
    return (UINT)::SendMessageW(h, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

bool IsControlParent(HWND h) { return (::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }

// The dialog's control that holds hWnd (hWnd itself when it is one): a child
// of the dialog, or of a control parent inside it.
HWND ChildOf(HWND hDlg, HWND hWnd) {
    while (hWnd != nullptr) {
        HWND parent = ::GetParent(hWnd);
        if (parent == hDlg) return hWnd;
        if (parent != nullptr && IsControlParent(parent) && ::IsChild(hDlg, parent)) return hWnd;
        if (!(::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) return nullptr;
        hWnd = parent;
    }
    return nullptr;
}

// The dialog's controls in tab order: a visible, enabled control parent
// (WS_EX_CONTROLPARENT) stands for the controls inside it.
void Controls(HWND parent, std::vector<HWND>& out) {
    for (HWND h = ::GetWindow(parent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (IsControlParent(h)) {
            if (IsUsable(h)) Controls(h, out);
        } else {
            out.push_back(h);
        }
    }
}

// The mnemonic of a control's text ("&x"), lower case; 0 without one.
wchar_t Mnemonic(HWND h) {
    wchar_t text[256];
    int n = ::GetWindowTextW(h, text, 256);
    for (int i = 0; i + 1 < n; i++) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return (wchar_t)std::towlower(text[i + 1]);
        }
    }
    return 0;
}

void SetDialogFocus(HWND hDlg, HWND hCtl) {
    if (hCtl == nullptr) return;
    UINT code = DlgCode(hCtl, nullptr);
    ::SetFocus(hCtl);
    if (code & DLGC_HASSETSEL) ::SendMessageW(hCtl, EM_SETSEL, 0, -1);
}

}  // namespace

// ---------------------------------------------------------------- dialog units
LONG GetDialogBaseUnits() {
    int cx, cy;
    MeasureFont((HFONT)::GetStockObject(DEFAULT_GUI_FONT), &cx, &cy);
    return MAKELONG(cx, cy);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
    DialogData* d = FindDialog(hDlg);
    if (d == nullptr || lpRect == nullptr) return FALSE;
    lpRect->left = ::MulDiv(lpRect->left, d->baseX, 4);
    lpRect->right = ::MulDiv(lpRect->right, d->baseX, 4);
    lpRect->top = ::MulDiv(lpRect->top, d->baseY, 8);
    lpRect->bottom = ::MulDiv(lpRect->bottom, d->baseY, 8);
    return TRUE;
}

// ---------------------------------------------------------------- creation
HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam) {
    if (lpTemplate == nullptr) return nullptr;
    RegisterDialogClass();
    TavTemplateReader r((const BYTE*)lpTemplate);
    BOOL ex = FALSE;
    DWORD style, exStyle;
    WORD count;
    short x, y, cx, cy;
    {
        TavTemplateReader peek((const BYTE*)lpTemplate);
        WORD ver = peek.Word();
        WORD sig = peek.Word();
        ex = (ver == 1 && sig == 0xFFFF);
    }
    if (ex) {
        r.Word();
        r.Word();
        r.Dword();  // help id
        exStyle = r.Dword();
        style = r.Dword();
    } else {
        style = r.Dword();
        exStyle = r.Dword();
    }
    count = r.Word();
    x = r.Short();
    y = r.Short();
    cx = r.Short();
    cy = r.Short();
    int menuOrd, classOrd;
    CString menu = r.StringOrOrdinal(&menuOrd);
    CString className = r.StringOrOrdinal(&classOrd);
    CString title = r.String();

    auto data = std::make_unique<DialogData>();
    data->proc = lpDialogFunc;
    if (style & DS_SETFONT) {
        WORD pointSize = r.Word();
        int weight = FW_NORMAL;
        BOOL italic = FALSE;
        BYTE charset = DEFAULT_CHARSET;
        if (ex) {
            weight = r.Word();
            italic = r.Byte();
            charset = r.Byte();
        }
        CString face = r.String();
        if (pointSize == 0x7FFF || (style & DS_FIXEDSYS)) {
            data->font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
        } else {
            HDC hdc = ::CreateCompatibleDC(nullptr);
            int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
            ::DeleteDC(hdc);
            data->font = ::CreateFontW(-::MulDiv(pointSize, dpi > 0 ? dpi : 96, 72), 0, 0, 0, weight, italic, FALSE,
                                       FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, face);
            data->ownFont = data->font;
        }
    }
    MeasureFont(data->font != nullptr ? data->font : (HFONT)::GetStockObject(DEFAULT_GUI_FONT), &data->baseX,
                &data->baseY);

    RECT rc = {0, 0, ::MulDiv(cx, data->baseX, 4), ::MulDiv(cy, data->baseY, 8)};
    DWORD createStyle = style & ~WS_VISIBLE;
    // A dialog of its own window (owned or not) takes the process's
    // right-to-left layout; a child dialog takes its parent's.
    DWORD processLayout = 0;
    if (!(style & WS_CHILD) && ::GetProcessDefaultLayout(&processLayout) && (processLayout & LAYOUT_RTL))
        exStyle |= WS_EX_LAYOUTRTL;
    ::AdjustWindowRectEx(&rc, createStyle, FALSE, exStyle);
    int px = ::MulDiv(x, data->baseX, 4), py = ::MulDiv(y, data->baseY, 8);
    if (!(style & WS_CHILD) && hWndParent != nullptr) {
        POINT pt = {px, py};
        ::ClientToScreen(hWndParent, &pt);
        px = pt.x;
        py = pt.y;
    }
    LPCWSTR cls = TAV_DIALOG_CLASS;
    if (classOrd >= 0) cls = MAKEINTATOM(classOrd);
    else if (!className.IsEmpty()) cls = className;

    t_pendingDialog = data.get();
    DialogData* pData = data.release();
    HWND hDlg = ::CreateWindowExW(exStyle, cls, title, createStyle, px, py,
                                  rc.right - rc.left, rc.bottom - rc.top, hWndParent, nullptr, hInstance, nullptr);
    if (t_pendingDialog == pData) {
        // No message reached the dialog procedure.
        t_pendingDialog = nullptr;
        if (hDlg != nullptr) Dialogs()[hDlg].reset(pData);
        else {
            if (pData->ownFont != nullptr) ::DeleteObject(pData->ownFont);
            delete pData;
            return nullptr;
        }
    }
    if (hDlg == nullptr) return nullptr;
    if (pData->font != nullptr) ::SendMessageW(hDlg, WM_SETFONT, (WPARAM)pData->font, FALSE);
    if (style & DS_CENTER) {
        RECT wr, area;
        ::GetWindowRect(hDlg, &wr);
        if (hWndParent != nullptr && !(style & WS_CHILD)) ::GetWindowRect(hWndParent, &area);
        else ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        int w = wr.right - wr.left, h = wr.bottom - wr.top;
        ::SetWindowPos(hDlg, nullptr, (area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The controls.
    for (WORD i = 0; i < count; i++) {
        r.AlignDword();
        DWORD cStyle, cExStyle, id;
        if (ex) {
            r.Dword();  // help id
            cExStyle = r.Dword();
            cStyle = r.Dword();
        } else {
            cStyle = r.Dword();
            cExStyle = r.Dword();
        }
        short ix = r.Short(), iy = r.Short(), icx = r.Short(), icy = r.Short();
        id = ex ? r.Dword() : r.Word();
        int cOrd, tOrd;
        CString cClass = r.StringOrOrdinal(&cOrd);
        CString cText = r.StringOrOrdinal(&tOrd);
        WORD extra = r.Word();
        const BYTE* extraData = extra ? r.Pos() : nullptr;
        r.Skip(extra);
        LPCWSTR ctlClass = cOrd >= 0 ? PredefinedClass(cOrd) : (LPCWSTR)cClass;
        if (tOrd >= 0) cText.Format(L"#%d", tOrd);
        HWND hCtl = nullptr;
        if (ctlClass != nullptr) {
            hCtl = ::CreateWindowExW(cExStyle | WS_EX_NOPARENTNOTIFY, ctlClass, cText, cStyle | WS_CHILD,
                                     ::MulDiv(ix, pData->baseX, 4), ::MulDiv(iy, pData->baseY, 8),
                                     ::MulDiv(icx, pData->baseX, 4), ::MulDiv(icy, pData->baseY, 8), hDlg,
                                     (HMENU)(UINT_PTR)id, hInstance, (LPVOID)extraData);
        }
        if (hCtl == nullptr) {
            if (!(style & DS_NOFAILCREATE)) {
                ::DestroyWindow(hDlg);
                return nullptr;
            }
            continue;
        }
        if (pData->font != nullptr) ::SendMessageW(hCtl, WM_SETFONT, (WPARAM)pData->font, FALSE);
        if ((cStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (DlgCode(hCtl, nullptr) & DLGC_BUTTON))
            pData->defId = (UINT)id;
    }

    HWND hFirst = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (::SendMessageW(hDlg, WM_INITDIALOG, (WPARAM)hFirst, dwInitParam) && ::IsWindow(hDlg)) {
        // TRUE: focus goes to the first tab stop. A hidden modeless dialog
        // of an owner window keeps it for when it is shown: focusing it now
        // would activate it and take the focus from its owner. A modal one
        // (its owner disabled, or none) takes it now.
        HWND hFocus = GetNextDlgTabItem(hDlg, nullptr, FALSE);
        HWND hOwner = ::GetWindow(hDlg, GW_OWNER);
        const bool hidden = !(style & (WS_VISIBLE | WS_CHILD)) && !::IsWindowVisible(hDlg) && hOwner != nullptr &&
                            ::IsWindowEnabled(hOwner);
        if (hidden) {
            if (DialogData* d = FindDialog(hDlg)) d->focus = hFocus;
        } else if (hFocus != nullptr) {
            SetDialogFocus(hDlg, hFocus);
        }
    }
    if (!::IsWindow(hDlg)) return nullptr;
    if (style & WS_VISIBLE) {
        ::ShowWindow(hDlg, SW_SHOWNORMAL);
    }
    return hDlg;
}

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
    HRSRC hRes = ::FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
    if (hRes == nullptr) return nullptr;
    LPCDLGTEMPLATE t = (LPCDLGTEMPLATE)::LockResource(::LoadResource(hInstance, hRes));
    return CreateDialogIndirectParamW(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HWND hOwner = hWndParent;
    BOOL ownerWasEnabled = hOwner != nullptr && ::IsWindowEnabled(hOwner);
    HWND hDlg = CreateDialogIndirectParamW(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam);
    if (hDlg == nullptr) return -1;
    if (ownerWasEnabled) ::EnableWindow(hOwner, FALSE);
    DialogData* d = FindDialog(hDlg);
    if (d != nullptr && ownerWasEnabled) d->disabledOwner = hOwner;
    if (d != nullptr && !d->ended) ::ShowWindow(hDlg, SW_SHOWNORMAL);
    MSG msg;
    while ((d = FindDialog(hDlg)) != nullptr && !d->ended) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!IsDialogMessageW(hDlg, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    INT_PTR result = d != nullptr ? d->result : -1;
    if (ownerWasEnabled) ::EnableWindow(hOwner, TRUE);
    if (::IsWindow(hDlg)) ::DestroyWindow(hDlg);
    return result;
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
    HRSRC hRes = ::FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
    if (hRes == nullptr) return -1;
    LPCDLGTEMPLATE t = (LPCDLGTEMPLATE)::LockResource(::LoadResource(hInstance, hRes));
    return DialogBoxIndirectParamW(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    DialogData* d = FindDialog(hDlg);
    if (d == nullptr) return FALSE;
    d->result = nResult;
    d->ended = TRUE;
    // The owner is enabled before the dialog hides, so that the activation
    // goes back to it.
    if (d->disabledOwner != nullptr) {
        HWND owner = d->disabledOwner;
        d->disabledOwner = nullptr;
        ::EnableWindow(owner, TRUE);
    }
    ::ShowWindow(hDlg, SW_HIDE);
    ::PostMessageW(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

// ---------------------------------------------------------------- default procedure
namespace dlgproc {
namespace {

// The dialog procedure answers first; its answer for most messages is the
// result it set (DWLP_MSGRESULT), for a few the value it returned.
bool AskDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    DialogData* d = FindDialog(hDlg);
    if (d == nullptr || d->proc == nullptr) return false;
    d->msgResult = 0;
    INT_PTR r = d->proc(hDlg, msg, wParam, lParam);
    d = FindDialog(hDlg);
    // FALSE from WM_INITDIALOG means the procedure placed the focus itself.
    if (msg == WM_INITDIALOG) {
        *result = r;
        return true;
    }
    if (r == 0) return false;
    const bool returned = (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
                          msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON;
    *result = returned ? r : d != nullptr ? d->msgResult : 0;
    return true;
}

// The same as a press of an enabled Cancel button (or a missing one).
void PressCancel(HWND hDlg) {
    HWND hCancel = ::GetDlgItem(hDlg, IDCANCEL);
    if (hCancel == nullptr || ::IsWindowEnabled(hCancel))
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)hCancel);
}

LRESULT OnGetDefId(const DialogData* d) {
    return d != nullptr && d->defId != 0 ? MAKELONG(d->defId, DC_HASDEFID) : 0;
}

// The old default button loses its default look, the new one gains it.
LRESULT OnSetDefId(HWND hDlg, DialogData* d, UINT id) {
    if (d == nullptr) return TRUE;
    HWND hOld = d->defId ? ::GetDlgItem(hDlg, (int)d->defId) : nullptr;
    HWND hNew = id ? ::GetDlgItem(hDlg, (int)id) : nullptr;
    if (hOld != nullptr && hOld != hNew && (DlgCode(hOld, nullptr) & DLGC_DEFPUSHBUTTON))
        ::SendMessageW(hOld, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (hNew != nullptr && (DlgCode(hNew, nullptr) & DLGC_UNDEFPUSHBUTTON))
        ::SendMessageW(hNew, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if ((d = FindDialog(hDlg)) != nullptr) d->defId = id;
    return TRUE;
}

// The control given (lParam TRUE), or the next (previous) tab stop.
void OnNextDlgCtl(HWND hDlg, WPARAM which, bool isHandle) {
    HWND hNext = isHandle ? (HWND)which : GetNextDlgTabItem(hDlg, ::GetFocus(), (BOOL)which);
    SetDialogFocus(hDlg, hNext);
}

// Deactivated, the dialog remembers its focused control for when it comes back.
void OnActivate(HWND hDlg, DialogData* d, WORD state) {
    if (d == nullptr || state != WA_INACTIVE) return;
    HWND f = ::GetFocus();
    if (f != nullptr && ::IsChild(hDlg, f)) d->focus = f;
}

void OnSetFocus(HWND hDlg, const DialogData* d) {
    HWND target = (d != nullptr && d->focus != nullptr && ::IsWindow(d->focus) && ::IsChild(hDlg, d->focus))
                      ? d->focus
                      : GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (target != nullptr) SetDialogFocus(hDlg, target);
}

void OnNcDestroy(HWND hDlg) {
    auto& map = Dialogs();
    auto it = map.find(hDlg);
    if (it == map.end()) return;
    // Only the font the dialog made: one given by WM_SETFONT stays its owner's.
    if (it->second->ownFont != nullptr) ::DeleteObject(it->second->ownFont);
    map.erase(it);
}

}  // namespace
}  // namespace dlgproc

LRESULT DefDlgProcW(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    using namespace dlgproc;
    LRESULT answered;
    if (AskDialogProc(hDlg, msg, wParam, lParam, &answered)) return answered;
    DialogData* d = FindDialog(hDlg);
    switch (msg) {
    case WM_INITDIALOG: return TRUE;  // focus goes to the first control
    case WM_CLOSE: PressCancel(hDlg); return 0;
    case DM_GETDEFID: return OnGetDefId(d);
    case DM_SETDEFID: return OnSetDefId(hDlg, d, (UINT)wParam);
    case WM_NEXTDLGCTL: OnNextDlgCtl(hDlg, wParam, LOWORD(lParam) != 0); return 0;
    case WM_ACTIVATE:
        OnActivate(hDlg, d, LOWORD(wParam));
        return ::DefWindowProcW(hDlg, msg, wParam, lParam);
    case WM_SETFOCUS: OnSetFocus(hDlg, d); return 0;
    case WM_SETFONT:
        if (d != nullptr) d->font = (HFONT)wParam;
        return 0;
    case WM_GETFONT: return d != nullptr ? (LRESULT)d->font : 0;
    case WM_ERASEBKGND: {
        // The dialog's own colour answer paints its background.
        HBRUSH brush = (HBRUSH)::SendMessageW(hDlg, WM_CTLCOLORDLG, wParam, (LPARAM)hDlg);
        if (brush == nullptr) return ::DefWindowProcW(hDlg, msg, wParam, lParam);
        RECT rc;
        ::GetClientRect(hDlg, &rc);
        ::FillRect((HDC)wParam, &rc, brush);
        return 1;
    }
    case WM_NCDESTROY:
        OnNcDestroy(hDlg);
        return ::DefWindowProcW(hDlg, msg, wParam, lParam);
    default: return ::DefWindowProcW(hDlg, msg, wParam, lParam);
    }
}

// ---------------------------------------------------------------- navigation
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> all, items;
    Controls(hDlg, all);
    for (HWND h : all)
        if (IsTabStop(h)) items.push_back(h);
    if (items.empty()) return hCtl;
    HWND cur = ChildOf(hDlg, hCtl);
    int n = (int)items.size();
    int at = -1;
    if (cur != nullptr) {
        // Position of the current control among all children.
        for (int i = 0; i < n; i++)
            if (items[i] == cur) at = i;
        if (at < 0) {
            // Not a tab stop itself: start from its place in the order.
            int i = 0;
            for (HWND h : all) {
                if (h == cur) break;
                if (i < n && items[i] == h) ++i;
            }
            at = bPrevious ? i : i - 1;
            if (at < 0 && !bPrevious) at = n - 1;
        }
    }
    if (at < 0) return bPrevious ? items[n - 1] : items[0];
    return bPrevious ? items[(at + n - 1) % n] : items[(at + 1) % n];
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    HWND cur = ChildOf(hDlg, hCtl);
    if (cur == nullptr) cur = ::GetWindow(hDlg, GW_CHILD);
    if (cur == nullptr) return nullptr;
    // The group: from the WS_GROUP control at or before cur to the one
    // before the next WS_GROUP control, among cur's siblings.
    std::vector<HWND> all;
    for (HWND h = ::GetWindow(::GetParent(cur), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        all.push_back(h);
    int idx = 0;
    for (int i = 0; i < (int)all.size(); i++)
        if (all[i] == cur) idx = i;
    int start = idx;
    while (start > 0 && !(::GetWindowLongW(all[start], GWL_STYLE) & WS_GROUP)) --start;
    int end = idx + 1;
    while (end < (int)all.size() && !(::GetWindowLongW(all[end], GWL_STYLE) & WS_GROUP)) ++end;
    int n = end - start;
    for (int step = 1; step < n; step++) {
        int off = bPrevious ? (idx - start - step + n * 2) % n : (idx - start + step) % n;
        HWND h = all[start + off];
        if (IsUsable(h)) return h;
    }
    return cur;
}

// ---------------------------------------------------------------- the dialog keys
namespace dlgkeys {
namespace {

// An arrow moves within the group; an automatic radio button moved to is clicked.
void ArrowKey(HWND hDlg, HWND hFocus, bool previous) {
    HWND hNext = GetNextDlgGroupItem(hDlg, hFocus, previous);
    if (hNext == nullptr || hNext == ChildOf(hDlg, hFocus)) return;
    UINT nextCode = DlgCode(hNext, nullptr);
    SetDialogFocus(hDlg, hNext);
    if ((nextCode & DLGC_RADIOBUTTON) && (::GetWindowLongW(hNext, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        ::SendMessageW(hNext, BM_CLICK, 0, 0);
}

// Enter presses the focused push button, else the default one (IDOK without one).
void ReturnKey(HWND hDlg, HWND hFocus, UINT code) {
    UINT id;
    HWND hBtn;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        hBtn = ChildOf(hDlg, hFocus);
        id = (UINT)::GetDlgCtrlID(hBtn);
    } else {
        LRESULT def = ::SendMessageW(hDlg, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        hBtn = ::GetDlgItem(hDlg, (int)id);
    }
    if (hBtn == nullptr || ::IsWindowEnabled(hBtn))
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)hBtn);
}

// The navigation keys the focused control does not want; true when one was used.
bool DialogKey(HWND hDlg, HWND hFocus, MSG* msg) {
    UINT code = DlgCode(hFocus, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        ::SendMessageW(hDlg, WM_NEXTDLGCTL, (::GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        ArrowKey(hDlg, hFocus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return true;
    case VK_RETURN: ReturnKey(hDlg, hFocus, code); return true;
    case VK_ESCAPE: dlgproc::PressCancel(hDlg); return true;
    default: return false;
    }
}

// A mnemonic: the next control whose text marks the character takes the
// focus (a label gives it to the tab stop after it; a button is clicked).
bool MnemonicKey(HWND hDlg, HWND hFocus, wchar_t typed) {
    wchar_t ch = (wchar_t)std::towlower((wint_t)typed);
    HWND start = ChildOf(hDlg, hFocus);
    std::vector<HWND> all;
    Controls(hDlg, all);
    int n = (int)all.size(), at = -1;
    for (int i = 0; i < n; i++)
        if (all[i] == start) at = i;
    for (int step = 1; step <= n; step++) {
        HWND h = all[(at + step + n) % n];
        if (!IsUsable(h) || Mnemonic(h) != ch) continue;
        UINT hc = DlgCode(h, nullptr);
        if (hc & DLGC_STATIC) {
            HWND next = GetNextDlgTabItem(hDlg, h, FALSE);
            if (next != nullptr) SetDialogFocus(hDlg, next);
        } else if (hc & DLGC_BUTTON) {
            SetDialogFocus(hDlg, h);
            ::SendMessageW(h, BM_CLICK, 0, 0);
        } else {
            SetDialogFocus(hDlg, h);
        }
        return true;
    }
    return false;
}

// Characters the focused control does not want may be mnemonics; Tab,
// Enter and Escape were handled as keys already. True when used.
bool DialogChar(HWND hDlg, HWND hFocus, MSG* msg) {
    UINT code = DlgCode(hFocus, msg);
    if (msg->message == WM_CHAR && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) return false;
    if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return msg->message == WM_CHAR;
    return MnemonicKey(hDlg, hFocus, (wchar_t)msg->wParam);
}

}  // namespace
}  // namespace dlgkeys

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    if (hDlg == nullptr || lpMsg == nullptr) return FALSE;
    if (lpMsg->hwnd != hDlg && !::IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    HWND hFocus = lpMsg->hwnd;
    bool used = false;
    switch (lpMsg->message) {
    case WM_KEYDOWN: used = dlgkeys::DialogKey(hDlg, hFocus, lpMsg); break;
    case WM_CHAR:
    case WM_SYSCHAR: used = dlgkeys::DialogChar(hDlg, hFocus, lpMsg); break;
    default: break;
    }
    if (used) return TRUE;
    ::TranslateMessage(lpMsg);
    ::DispatchMessageW(lpMsg);
    return TRUE;
}
