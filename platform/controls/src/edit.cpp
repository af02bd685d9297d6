// The "Edit" window class: the shared text engine with the colours asked
// of the parent and notifications through WM_COMMAND.
#include "controls/tooltip.h"
#include "edit_core.h"
#include "controls_internal.h"

#include <cwctype>

namespace tavctl {

namespace {

// Fits the shared text engine to a standard edit window: it asks the parent for colours, reports
// through the parent, filters typed characters, and adds a balloon tip and a context menu.
// Messages enter at EditProc, which hands EditWindowProc the factory MakeEdit; Handle sees them
// before EditCore::Handle does. The balloon window is made at the first showing, then hidden and
// reused until the control is destroyed. Menu choices return to the control's own window as
// ordinary messages, so they take the same path as messages sent by a program.
class EditControl final : public EditCore {
public:
    explicit EditControl(HWND h) : EditCore(h, false) {}
    ~EditControl() override {
        if (balloon_) DestroyWindow(balloon_);
    }

protected:
    COLORREF PaintBackground(HDC dc, const RECT& client) override {
        const bool grey = ReadOnly() || !IsWindowEnabled(hwnd_);
        // Defaults go into the DC before the parent is asked, so that a parent which sets nothing
        // still leaves usable colours. The text colour is read back at the end: red set by the
        // parent is used while the control is enabled, but a disabled one is always drawn in
        // COLOR_GRAYTEXT.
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
    // Passes on whether the control still exists after the parent handled the code, not the
    // parent's answer.
    bool Notify(UINT code) override { return tavctl::NotifyCommand(hwnd_, (WORD)code).alive; }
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
            // `brk` counts the units of a hard break after the line, so those are copied as
            // stored. A line with `brk` 0 was wrapped: "hello world" split after the space comes
            // out as "hello ", CR CR LF, "world". The last line gets no break.
            out.append(text_, (size_t)ln.start, (size_t)(ln.len + ln.brk));
            if (ln.brk == 0 && &ln != &lines_.back()) out += L"\r\r\n";
        }
        return out;
    }
    void FontChanged() override { SetMarginsFromFont(); }

public:
    LRESULT Handle(UINT msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_CONTEXTMENU:
            ContextMenu(l);
            return 0;
        case EM_SHOWBALLOONTIP:
            return ShowBalloon((const EDITBALLOONTIP*)l);
        case EM_HIDEBALLOONTIP:
            return HideBalloon();
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
            HideBalloon();  // the balloon goes with the next thing the user does
            break;
        default:
            break;
        }
        return EditCore::Handle(msg, w, l);
    }

private:
    HWND balloon_ = nullptr;
    std::wstring balloonText_;

    // Window and id 1 are the same in each call, which lets delete, add and activate address one
    // tool. `lpszText` points into `balloonText_`, so the text must be set before this is called.
    TTTOOLINFOW Tool() {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        ti.hwnd = hwnd_;
        ti.uId = 1;
        ti.lpszText = balloonText_.data();
        return ti;
    }
    // A balloon under the caret with a title, a text and an icon (TTI_).
    BOOL ShowBalloon(const EDITBALLOONTIP* tip) {
        if (!tip || tip->cbStruct != sizeof(EDITBALLOONTIP)) return FALSE;
        HideBalloon();
        if (!balloon_) {
            balloon_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_NOPREFIX | TTS_BALLOON | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                                       nullptr, nullptr, nullptr);
            if (!balloon_) return FALSE;
        }
        balloonText_ = tip->pszText ? tip->pszText : L"";
        TTTOOLINFOW ti = Tool();
        // Removes the tool left by an earlier showing, so that the new text is added afresh.
        SendMessageW(balloon_, TTM_DELTOOLW, 0, (LPARAM)&ti);
        if (!SendMessageW(balloon_, TTM_ADDTOOLW, 0, (LPARAM)&ti)) return FALSE;
        SendMessageW(balloon_, TTM_SETTITLEW, (WPARAM)tip->ttiIcon, (LPARAM)(tip->pszTitle ? tip->pszTitle : L""));
        POINT pt = PosToPoint(caret_);
        pt.y += lines_.empty() ? 0 : lines_[LineOf(caret_)].height;
        ClientToScreen(hwnd_, &pt);
        // The position is set before activation, so the balloon appears in place.
        SendMessageW(balloon_, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x, pt.y));
        SendMessageW(balloon_, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
        return TRUE;
    }
    BOOL HideBalloon() {
        // TRUE only when a visible balloon was hidden; the window itself stays for the next
        // showing.
        if (!balloon_ || !IsWindowVisible(balloon_)) return FALSE;
        TTTOOLINFOW ti = Tool();
        SendMessageW(balloon_, TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
        return TRUE;
    }

    // The edit's own menu: its commands are the messages they send.
    void ContextMenu(LPARAM at) {
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        POINT pt{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        if (at == (LPARAM)-1) {  // from the keyboard: at the caret
            pt = PosToPoint(caret_);
            pt.y += lines_.empty() ? 0 : lines_[LineOf(caret_)].height;
            ClientToScreen(hwnd_, &pt);
        }
        // Cut and Copy are greyed for a masked password, which keeps its text off the clipboard;
        // Paste and Delete do not depend on this.
        const bool ro = ReadOnly(), hidden = passwordChar_ && (Style() & ES_PASSWORD);
        const bool sel = SelMin() != SelMax();
        auto state = [](bool on) { return MF_STRING | (on ? MF_ENABLED : MF_GRAYED); };
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, state(canUndo_ && !ro), WM_UNDO, L"&Undo");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, state(sel && !ro && !hidden), WM_CUT, L"Cu&t");
        AppendMenuW(menu, state(sel && !hidden), WM_COPY, L"&Copy");
        AppendMenuW(menu, state(!ro && IsClipboardFormatAvailable(CF_UNICODETEXT)), WM_PASTE, L"&Paste");
        AppendMenuW(menu, state(sel && !ro), WM_CLEAR, L"&Delete");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // Greyed when there is nothing left to select: with 5 units, a selection of 5 fails 5 < 5,
        // and an empty text fails the first test.
        AppendMenuW(menu, state(Length() > 0 && SelMax() - SelMin() < Length()), EM_SETSEL, L"Select &All");
        // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND; 0 means the menu was
        // dismissed, and nothing is sent.
        UINT cmd = (UINT)TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD |
                                                  TPM_NONOTIFY,
                                        pt.x, pt.y, 0, hwnd_, nullptr);
        DestroyMenu(menu);
        // EM_SETSEL needs the range 0 to -1 for the whole text; the other commands take zeros.
        if (cmd == EM_SETSEL)
            SendMessageW(hwnd_, EM_SETSEL, 0, -1);
        else if (cmd)
            SendMessageW(hwnd_, cmd, 0, 0);
    }
};

EditCore* MakeEdit(HWND h) { return new EditControl(h); }

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return EditWindowProc(h, msg, w, l, MakeEdit); }

}  // namespace

BOOL RegisterEdit() { return RegisterControlClass(WC_EDITW, EditProc, IDC_IBEAM); }

}  // namespace tavctl
