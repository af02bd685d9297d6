// The text engine shared by the "Edit" and "RichEdit20W" window classes:
// the text, its lines, the selection and caret, scrolling, undo, the
// keyboard, the mouse, the clipboard and painting. Each front end derives
// from it and supplies fonts, colours and notifications.
#pragma once

#include "controls/controls.h"
#include "controls_internal.h"
#include "controls/wheel.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavctl {

class EditCore {
public:
    EditCore(HWND hwnd, bool rich);
    virtual ~EditCore();
    EditCore(const EditCore&) = delete;
    EditCore& operator=(const EditCore&) = delete;

    // The messages both controls answer the same way; the rest go to
    // DefWindowProc.
    virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    // Sets the text a window is created with (no notification).
    void SetInitialText(LPCWSTR text) { (void)SetText(text ? text : L"", false); }
    // The text offered to other programs as the selection is withdrawn once
    // the selection is empty, or (gone) when the window is.
    void WithdrawOffer(bool gone);

protected:
    struct Line {
        int start = 0;   // first character
        int len = 0;     // characters shown (trailing spaces of a wrapped line included)
        int brk = 0;     // characters of the line break that follows (0: soft break or end)
        int y = 0;       // top, relative to the first line
        int height = 0;
        int ascent = 0;
    };
    enum class Undoable { None, Typing, Deleting, Other };

    // ---- what the front ends supply
    // Font drawing the character at pos (pos may equal the length: the insertion font).
    virtual HFONT FontAt(int pos) { return Font(); }
    // Text colour of the character at pos; `fallback` is the colour chosen for the control.
    virtual COLORREF ColorAt(int pos, COLORREF fallback) { return fallback; }
    // Fills the background and sets the DC's text colour; answers the colour
    // (the parent may be asked for its brush, and destroy the window then).
    virtual Asked<COLORREF> PaintBackground(HDC dc, const RECT& client) = 0;
    // Sends a notification (EN_ code) if the front end sends it; false
    // when the window is gone (and this engine with it).
    [[nodiscard]] virtual bool Notify(UINT code) = 0;
    // The selection changed (for notifications); false when the window is gone.
    [[nodiscard]] virtual bool SelectionChanged() { return true; }
    // The characters inserted at pos take the insertion format (rich only).
    virtual void FormatInserted(int pos, int count) {}
    // The paragraph mark inside the text ("\r\n" for "Edit", "\r" for rich edit).
    virtual bool IsBreakAt(int pos, int* len) const;
    // Text as the front end stores it: line breaks normalised, case applied.
    virtual std::wstring Normalize(const std::wstring& in) const;
    // Whether a character typed is taken.
    virtual bool AcceptChar(wchar_t c);
    // Whether WM_SETTEXT sends EN_UPDATE and EN_CHANGE.
    virtual bool NotifiesSetText() const { return true; }
    // The text WM_GETTEXT answers.
    virtual std::wstring ExternalText() const { return text_; }
    // WM_SETFONT gave a new font.
    virtual void FontChanged() {}

    // ---- engine operations
    // Those that may notify the parent answer false when it destroyed the
    // window, and this engine with it: the caller then touches nothing.
    HFONT Font() const;
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    LONG Style() const { return GetWindowLongW(hwnd_, GWL_STYLE); }
    int Length() const { return (int)text_.size(); }
    int SelMin() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int SelMax() const { return anchor_ < caret_ ? caret_ : anchor_; }
    // Sets the whole text (no limit, no undo, modify flag cleared).
    [[nodiscard]] bool SetText(const std::wstring& text, bool notify);
    // Replaces the selection (what does not fit the limit is left out).
    [[nodiscard]] bool ReplaceSelection(std::wstring text, Undoable kind, bool notify, bool user);
    [[nodiscard]] bool SetSel(int anchor, int caret, bool scroll);
    // Whether the text with ins in place of [a, b) fits a control that does not scroll.
    bool Fits(int a, int b, const std::wstring& ins);
    // False when a notification destroyed the window (and this engine).
    [[nodiscard]] bool Changed(bool notify);
    void Reflow();
    // Breaks the paragraph [pos, pe), whose break of brk characters follows,
    // into lines at most width wide; xs: the x of each character boundary
    // from pos.
    void Wrap(int pos, int pe, int brk, const std::vector<int>& xs, int width, std::vector<Line>& out) const;
    // Lines again, the caret in view, drawn again.
    void Relayout();
    void ScrollCaret();
    void UpdateCaret();
    void Invalidate();
    void UpdateScrollBars();
    // x of every character boundary of a line, relative to the line's left;
    // `shown` is the line's Shown text when the caller has it.
    std::vector<int> Xs(const Line& line);
    std::vector<int> Xs(const Line& line, const std::wstring& shown);
    // Where the characters of a line stand when it is put in visual order:
    // each one's cell from the line's left (from its right on a mirrored
    // surface) and whether it runs right to left. False for a line drawn in
    // logical order: no right-to-left text (one font, or a left-to-right
    // reading), or tabs in it.
    struct VisualCells {
        std::vector<int> left, right;
        std::vector<uint8_t> rtl;
        std::vector<int> visual;  // the characters from the left of an unmirrored surface
        bool oneFont = true;      // the line can be drawn whole
        bool mirrored = false;
        // Whether the caret before character k stands at its cell's right.
        bool CaretOnRight(int k) const { return (rtl[k] != 0) != mirrored; }
    };
    bool Visual(const Line& line, const std::wstring& shown, VisualCells& out, bool mirrored);
    bool Mirrored() const;  // the window is laid out right to left
    // x of the caret before the line's character `off` (off == len: after
    // the last), from the line's left.
    int CaretX(const Line& line, int off);
    bool ReadsRightToLeft(const std::wstring& shown) const;
    int LineOf(int pos) const;
    int LineX(int line);  // left of the line's text in client coordinates
    POINT PosToPoint(int pos);
    int PointToPos(POINT pt);
    RECT FormatRect() const;
    int VisibleLines() const;
    void ScrollLines(int dx, int dy);
    // Scrolls by a scroll bar code (SB_LINEUP ...); answers the lines moved.
    int ScrollVertically(WORD code, int thumb);
    void Copy();
    [[nodiscard]] bool Paste();
    [[nodiscard]] bool Cut();
    [[nodiscard]] bool Clear();
    // `ok`: there was something to undo.
    tavctl::Done Undo();
    void Snapshot(Undoable kind);
    [[nodiscard]] bool Paint(HDC dc);
    void PaintVisualLine(HDC dc, const Line& ln, const std::wstring& shown, const VisualCells& v, int x0, int y,
                         const RECT& fr, COLORREF textColor, int selA, int selB);
    void PaintVisualRuns(HDC dc, const Line& ln, const std::wstring& shown, const VisualCells& v, int x0, int y,
                         const RECT& fr, COLORREF textColor, int selA, int selB);
    static void PaintEdit(HWND h, HDC dc);
    TEXTMETRICW Metrics(HFONT font);
    int WordStart(int pos) const;
    int WordEnd(int pos) const;
    // The places before and after the character at pos (a CR LF counts as one).
    int PrevPos(int pos) const;
    int NextPos(int pos) const;
    // The caret's new place for a movement key, or -1; `keepX` when up and
    // down keep the column.
    int KeyTarget(WPARAM vk, bool shift, bool ctrl, bool* keepX);
    [[nodiscard]] bool DeleteKey(bool shift);
    [[nodiscard]] bool Backspace();
    LRESULT GetDlgCode(const MSG* msg) const;
    void SetMarginsFromFont();
    std::wstring Shown(int from, int to) const;  // password characters when hidden

    // ---- message handlers
    LRESULT OnSetText(LPCWSTR text);
    LRESULT OnGetText(int count, LPWSTR out) const;
    void OnSetFont(HFONT font, bool redraw);
    void OnSetFocus();
    void OnKillFocus();
    void OnKeyDown(WPARAM vk);
    void OnChar(wchar_t c);
    bool OnSysChar(wchar_t c);  // false: not the edit's
    void OnLButtonDown(POINT pt, WPARAM keys);
    void OnMouseMove(POINT pt);
    void OnLButtonUp();
    void OnLButtonDblClk(POINT pt);
    void OnMouseWheel(int delta);
    void OnVScroll(WORD code, int thumb);
    LRESULT OnScroll(WORD code, int thumb);
    void OnHScroll(WORD code, int thumb);
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnSetSel(int start, int end);
    void OnReplaceSel(LPCWSTR text, bool undoable);
    void OnEmptyUndoBuffer();
    void OnLimitText(UINT limit);
    LRESULT OnLineIndex(int line) const;
    LRESULT OnLineLength(int pos) const;
    LRESULT OnLineFromChar(int pos) const;
    LRESULT OnGetLine(int line, LPWSTR buf) const;
    LRESULT OnGetFirstVisibleLine();
    LRESULT OnLineScroll(int dx, int dy);
    void OnScrollCaret();
    void OnSetRect(const RECT* rc, bool redraw);
    void OnSetMargins(WPARAM which, LPARAM margins);
    LRESULT OnSetReadOnly(bool on);
    void OnSetPasswordChar(wchar_t c);
    LRESULT OnSetTabStops(int n, const int* stops);
    LRESULT OnPosFromChar(int pos);
    LRESULT OnCharFromPos(POINT pt);

    HWND hwnd_;
    bool rich_;
    std::wstring text_;
    int anchor_ = 0, caret_ = 0;
    std::vector<Line> lines_;
    int top_ = 0;       // first visible line
    tavctl::WheelScroll wheel_;
    int xoff_ = 0;      // pixels scrolled to the left
    HFONT font_ = nullptr;
    UINT limit_;
    bool modified_ = false;
    bool focused_ = false;
    bool hideSel_ = true;  // hide the selection without the focus (ES_NOHIDESEL clears it)
    bool forceHideSel_ = false;
    bool offered_ = false;  // the selection is the text on offer to other programs
    wchar_t passwordChar_ = 0;
    int marginLeft_ = 0, marginRight_ = 0;
    bool rectSet_ = false;
    RECT rect_{};          // format rectangle set by EM_SETRECT
    std::vector<int> tabs_;  // tab stops in pixels (empty: every 8 average characters)
    bool fmtLines_ = false;
    bool tracking_ = false;
    bool updatingBars_ = false;
    int desiredX_ = -1;    // column kept by up and down
    // Undo: the state before the last change; undoing swaps it with the present.
    struct Snap {
        std::wstring text;
        std::vector<uint32_t> fmt;
        int anchor = 0, caret = 0;
    };
    Snap undo_;
    bool canUndo_ = false;
    Undoable lastKind_ = Undoable::None;
    // Per character format ids (rich edit only, kept the length of the text).
    std::vector<uint32_t> fmt_;
    std::map<HFONT, TEXTMETRICW> metrics_;
    HDC measure_ = nullptr;
};

// Edit controls and rich edits store their engine with the window.
EditCore* EditFromWindow(HWND hwnd);
void SetEditForWindow(HWND hwnd, EditCore* core);

// The window procedure both kinds share: `make` builds the engine when the
// window is created; it is deleted with the window.
LRESULT EditWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l, EditCore* (*make)(HWND));

}  // namespace tavctl
