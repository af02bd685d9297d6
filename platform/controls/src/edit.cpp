// The "Edit" window class: the shared text engine with the colours asked
// of the parent and notifications through WM_COMMAND.
#include "edit_core.h"

#include <cwctype>

namespace tavctl {

namespace {

class EditControl final : public EditCore {
public:
    explicit EditControl(HWND h) : EditCore(h, false) {}

protected:
    COLORREF PaintBackground(HDC dc, const RECT& client) override {
        const bool grey = ReadOnly() || !IsWindowEnabled(hwnd_);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW));
        HBRUSH brush = nullptr;
        if (HWND parent = GetParent(hwnd_))
            brush = (HBRUSH)SendMessageW(parent, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, (WPARAM)dc,
                                         (LPARAM)hwnd_);
        if (!brush) brush = GetSysColorBrush(grey ? COLOR_3DFACE : COLOR_WINDOW);
        FillRect(dc, &client, brush);
        return IsWindowEnabled(hwnd_) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    }
    void Notify(UINT code) override {
        if (HWND parent = GetParent(hwnd_))
            SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), (LPARAM)hwnd_);
    }
    bool AcceptChar(wchar_t c) override {
        if ((Style() & ES_NUMBER) && !(c >= L'0' && c <= L'9')) return false;
        return true;
    }
    // Multi-line edits stay quiet when their text is set.
    bool NotifiesSetText() const override { return !Multiline(); }
    std::wstring ExternalText() const override {
        if (!fmtLines_ || !Multiline()) return text_;
        // Soft line breaks show as CR CR LF.
        std::wstring out;
        out.reserve(text_.size() + lines_.size() * 3);
        for (const Line& ln : lines_) {
            out.append(text_, (size_t)ln.start, (size_t)(ln.len + ln.brk));
            if (ln.brk == 0 && &ln != &lines_.back()) out += L"\r\r\n";
        }
        return out;
    }
    void FontChanged() override { SetMarginsFromFont(); }
};

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    EditCore* core = EditFromWindow(h);
    if (msg == WM_NCCREATE) {
        core = new EditControl(h);
        SetEditForWindow(h, core);
        // The text lives in the control, not in the window's title.
        CREATESTRUCTW cs = *(CREATESTRUCTW*)l;
        cs.lpszName = L"";
        return DefWindowProcW(h, msg, w, (LPARAM)&cs);
    }
    if (!core) return DefWindowProcW(h, msg, w, l);
    switch (msg) {
    case WM_NCDESTROY:
        SetEditForWindow(h, nullptr);
        delete core;
        return DefWindowProcW(h, msg, w, l);
    case WM_CREATE: {
        auto* cs = (CREATESTRUCTW*)l;
        core->SetInitialText(cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : L"");
        return 0;
    }
    default:
        return core->Handle(msg, w, l);
    }
}

}  // namespace

BOOL RegisterEdit() {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = WC_EDITW;
    return RegisterClassW(&wc) != 0;
}

}  // namespace tavctl
