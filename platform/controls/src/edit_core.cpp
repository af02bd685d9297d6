// The text engine of the edit controls.
#include "edit_core.h"

#include <algorithm>
#include <climits>
#include <cwctype>

namespace tavctl {

namespace {

// Scroll codes of WM_VSCROLL/WM_HSCROLL and EM_SCROLL.
constexpr int kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPos = 4, kThumbTrack = 5, kTop = 6,
              kBottom = 7;

// Only these four characters part words. Punctuation counts as part of a word, so "foo,bar" is one
// word for double-click, Ctrl+Left and Ctrl+Right.
bool Space(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

EditCore* EditFromWindow(HWND hwnd) { return tavctl::FindWindowState<EditCore>(hwnd); }
void SetEditForWindow(HWND hwnd, EditCore* core) { SetWindowLongPtrW(hwnd, tavctl::kStateSlot, (LONG_PTR)core); }

// The window owns its core through the state slot. WM_NCCREATE makes it, WM_CREATE gives it the
// first text, other messages go to Handle, and WM_NCDESTROY deletes it. Default processing gets a
// copy of the creation data with an empty name, so the caller's structure keeps the text that
// WM_CREATE reads.
LRESULT EditWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l, EditCore* (*make)(HWND)) {
    EditCore* core = EditFromWindow(h);
    if (msg == WM_NCCREATE) {
        core = make(h);
        SetEditForWindow(h, core);
        // The text lives in the control, not in the window's title.
        CREATESTRUCTW cs = *(CREATESTRUCTW*)l;
        cs.lpszName = L"";
        return DefWindowProcW(h, msg, w, (LPARAM)&cs);
    }
    // Messages can arrive before WM_NCCREATE has made a core and after WM_NCDESTROY has deleted
    // it.
    if (!core) return DefWindowProcW(h, msg, w, l);
    switch (msg) {
    case WM_NCDESTROY:
        // The order matters: the offer is withdrawn while the core still exists, and the slot is
        // emptied before the delete so that a later lookup finds null and not a dead pointer.
        core->WithdrawOffer(true);
        SetEditForWindow(h, nullptr);
        delete core;
        return DefWindowProcW(h, msg, w, l);
    case WM_CREATE: {
        auto* cs = (CREATESTRUCTW*)l;
        // The name may be a small resource number in place of a pointer. Reading that as a string
        // would fault, so it counts as empty text.
        core->SetInitialText(cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : L"");
        return 0;
    }
    default: {
        const LRESULT result = core->Handle(msg, w, l);
        // Fetched again: the message may have destroyed the window.
        if (EditCore* still = EditFromWindow(h)) still->WithdrawOffer(false);
        return result;
    }
    }
}

// With gone set, an offer is withdrawn whatever is selected. Otherwise it ends only once the
// selection has collapsed to a bare caret, which EditWindowProc checks after each message it
// passes to Handle. The flag is cleared before the call, so a second call does nothing.
void EditCore::WithdrawOffer(bool gone) {
    if (!offered_ || (!gone && anchor_ != caret_)) return;
    offered_ = false;
    TavWithdrawSelectedText(hwnd_);
}

EditCore::EditCore(HWND hwnd, bool rich) : hwnd_(hwnd), rich_(rich) {
    limit_ = rich ? 32767 : 30000;
    LONG style = Style();
    hideSel_ = !(style & ES_NOHIDESEL);
    // Masking starts only for a plain single-line edit. With ES_MULTILINE the password style sets
    // no mask character here.
    if (!rich && (style & ES_PASSWORD) && !(style & ES_MULTILINE)) passwordChar_ = L'*';
    // A memory DC kept for the core's lifetime and used only for measuring. The methods that
    // select a font or alignment into it put the old one back, because they share it.
    measure_ = CreateCompatibleDC(nullptr);
}

EditCore::~EditCore() {
    if (measure_) DeleteDC(measure_);
}

HFONT EditCore::Font() const { return font_ ? font_ : (HFONT)GetStockObject(SYSTEM_FONT); }

// Caches the metrics by font handle, since layout asks for them on each line. The cache trusts the
// handle, so it must be emptied when the control's font changes, as OnSetFont does.
TEXTMETRICW EditCore::Metrics(HFONT font) {
    auto it = metrics_.find(font);
    if (it != metrics_.end()) return it->second;
    TEXTMETRICW tm{};
    HGDIOBJ old = SelectObject(measure_, font);
    GetTextMetricsW(measure_, &tm);
    SelectObject(measure_, old);
    metrics_[font] = tm;
    return tm;
}

// A break is the pair \r\n; a lone \r or \n does not count here. *len is written only when the
// answer is true, so callers give it a value first.
bool EditCore::IsBreakAt(int pos, int* len) const {
    if (pos + 1 < Length() && text_[pos] == L'\r' && text_[pos + 1] == L'\n') {
        *len = 2;
        return true;
    }
    return false;
}

// The case change maps one character to one character, so the length stays as it was. ES_UPPERCASE
// wins if both styles are set.
std::wstring EditCore::Normalize(const std::wstring& in) const {
    std::wstring s = in;
    LONG style = Style();
    if (style & ES_UPPERCASE)
        for (auto& c : s) c = (wchar_t)std::towupper(c);
    else if (style & ES_LOWERCASE)
        for (auto& c : s) c = (wchar_t)std::towlower(c);
    return s;
}

bool EditCore::AcceptChar(wchar_t c) { return true; }

// The text as drawn and measured. Under a password each character becomes one mask character, so
// indexes into the result still match text_: positions 2 to 5 give three mask characters. The mask
// needs both the character and the ES_PASSWORD style.
std::wstring EditCore::Shown(int from, int to) const {
    if (passwordChar_ && (Style() & ES_PASSWORD)) return std::wstring((size_t)(to - from), passwordChar_);
    return text_.substr((size_t)from, (size_t)(to - from));
}

// The area for text in client coordinates: the rectangle set by message if there is one, else the
// client area less the side margins. The width does not fall below zero: a client 10 wide with
// margins of 6 gives left 6 and right 4, and right is raised to 6.
RECT EditCore::FormatRect() const {
    if (rectSet_) return rect_;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    rc.left += marginLeft_;
    rc.right -= marginRight_;
    if (rc.right < rc.left) rc.right = rc.left;
    return rc;
}

std::vector<int> EditCore::Xs(const Line& line) { return Xs(line, Shown(line.start, line.start + line.len)); }

// Returns len + 1 edges measured from the line's start: xs[k] is the left edge of character k and
// the last entry is the line's width. Characters 7 and 6 wide give 0, 7, 13. The edges are in text
// order; lines that need visual order go through Visual instead.
std::vector<int> EditCore::Xs(const Line& line, const std::wstring& shown) {
    std::vector<int> xs((size_t)line.len + 1, 0);
    if (line.len == 0) return xs;
    const int ave = std::max(1, (int)Metrics(Font()).tmAveCharWidth);
    // Stops are in quarters of the average character width. One stop repeats: a stop of 32 with an
    // average of 8 gives a step of 64, so x = 70 goes to 128, and x = 64 also goes to 128, since a
    // tab has to move on. Several stops are tried in list order, and beyond them a tab goes to the
    // next multiple of eight average characters.
    auto nextTab = [&](int x) {
        if (tabs_.size() == 1) {
            int step = std::max(1, tabs_[0] * ave / 4);
            return (x / step + 1) * step;
        }
        for (int t : tabs_) {
            int px = t * ave / 4;
            if (px > x) return px;
        }
        int step = 8 * ave;
        return (x / step + 1) * step;
    };
    int i = 0;
    std::vector<int> dx;
    while (i < line.len) {
        if (shown[i] == L'\t') {
            xs[i + 1] = nextTab(xs[i]);
            ++i;
            continue;
        }
        // A run ends at a tab or a change of font, because one measuring call covers one font and
        // tabs have their own rule.
        HFONT f = FontAt(line.start + i);
        int j = i + 1;
        while (j < line.len && shown[j] != L'\t' && FontAt(line.start + j) == f) ++j;
        dx.assign((size_t)(j - i), 0);
        HGDIOBJ old = SelectObject(measure_, f);
        SIZE sz{};
        GetTextExtentExPointW(measure_, shown.data() + i, j - i, 0, nullptr, dx.data(), &sz);
        SelectObject(measure_, old);
        // The call fills dx with extents summed from the run's start, not single widths, so each
        // is added to the x where the run begins.
        for (int k = 0; k < j - i; k++) xs[i + 1 + k] = xs[i] + dx[k];
        i = j;
    }
    return xs;
}

// With WS_EX_RTLREADING the answer is the same for any text. With only WS_EX_LAYOUTRTL it depends
// on the text passed in, so two lines of one control can differ.
bool EditCore::ReadsRightToLeft(const std::wstring& shown) const {
    // A mirrored edit reads its text in the text's own order, as its DC does.
    const LONG exStyle = GetWindowLongW(hwnd_, GWL_EXSTYLE);
    return (exStyle & WS_EX_RTLREADING) != 0 ||
           ((exStyle & WS_EX_LAYOUTRTL) != 0 && !TavTextStartsLeftToRight(shown.c_str(), (int)shown.size()));
}

// Works out the screen cell of each character for a line whose screen order may differ from its
// text order. False means the caller should use the plain edges from Xs, and out then holds
// nothing useful. CaretX, PointToPos and Paint all ask here, so that the caret, the mouse and the
// drawing agree. Empty lines and lines with a tab give false.
bool EditCore::Visual(const Line& line, const std::wstring& shown, VisualCells& out, bool mirrored) {
    if (line.len == 0) return false;
    // Right-to-left letters and directional marks all lie at or above U+0590.
    bool high = false;
    for (wchar_t c : shown) {
        if (c == L'\t') return false;
        high = high || (uint32_t)c >= 0x590;
    }
    HFONT f = FontAt(line.start);
    bool oneFont = true;
    for (int i = 1; i < line.len && oneFont; ++i) oneFont = FontAt(line.start + i) == f;
    // A line of one font reading left to right, or of one font without
    // right-to-left letters, keeps its logical order here: the platform puts
    // it in order when it is drawn whole. Runs of several fonts are one
    // paragraph: they are ordered together, then each drawn in its place
    // (on a mirrored surface a left-to-right line's runs turn round too).
    if (!high && (oneFont || (!ReadsRightToLeft(shown) && !mirrored))) return false;
    const int n = line.len;
    std::vector<UINT> order((size_t)n);
    std::vector<int> dx((size_t)n), caret((size_t)n);
    GCP_RESULTSW r{};
    r.lStructSize = sizeof r;
    r.lpOrder = order.data();
    r.lpDx = dx.data();
    r.lpCaretPos = caret.data();
    HGDIOBJ old = SelectObject(measure_, f);
    // The alignment tells the placement which way the paragraph reads, and that decides where
    // neutral characters and whole runs go. It is put back because the DC is shared.
    const UINT oldAlign = SetTextAlign(measure_, ReadsRightToLeft(shown) ? TA_RTLREADING : 0);
    const DWORD done = GetCharacterPlacementW(measure_, shown.c_str(), n, 0, &r, GCP_REORDER);
    SetTextAlign(measure_, oldAlign);
    SelectObject(measure_, old);
    if (!done) return false;
    // A character whose caret is at the right edge of its cell (in the
    // placement of the first font) runs right to left.
    std::vector<int> byPlace((size_t)n);
    // order gives each character's place on the screen; byPlace is the inverse, giving the
    // character at each place. For order {2, 0, 1} it becomes {1, 2, 0}. The cap at n - 1 keeps
    // the write inside the vector.
    for (int i = 0; i < n; ++i) byPlace[std::min<UINT>(order[i], (UINT)n - 1)] = i;
    std::vector<int> placeRight((size_t)n);
    for (int v = 0, x = 0; v < n; ++v) {
        x += dx[byPlace[v]];
        placeRight[byPlace[v]] = x;
    }
    out.rtl.assign((size_t)n, 0);
    // For two characters 10 wide with order {1, 0}, the first has its right edge at 20, and a
    // caret of 20 there marks it right to left. A character of no width has both edges in one
    // place and so is taken as left to right.
    for (int i = 0; i < n; ++i) out.rtl[i] = dx[i] > 0 && caret[i] == placeRight[i];
    // The cells in that order, each as wide as its own font makes it.
    if (!oneFont) {
        // The placement measured the whole line in its first font. That serves for order and
        // direction, but the widths must come from each character's own font.
        const std::vector<int> xs = Xs(line, shown);
        for (int i = 0; i < n; ++i) dx[i] = xs[i + 1] - xs[i];
    }
    out.left.assign((size_t)n, 0);
    out.right.assign((size_t)n, 0);
    int x = 0;
    // Walks the places from left to right and sets the cells side by side. left and right are
    // indexed by character, while visual is indexed by place. At the end x is the full width of
    // the line, which the mirroring below needs.
    for (int v = 0; v < n; ++v) {
        const int i = byPlace[v];
        out.left[i] = x;
        x += dx[i];
        out.right[i] = x;
    }
    out.oneFont = oneFont;
    out.visual.swap(byPlace);
    // On a mirrored surface x runs from the right: the cells turn round,
    // and with them the side of each cell its caret stands on.
    out.mirrored = mirrored;
    if (mirrored) {
        for (int i = 0; i < n; ++i) {
            const int l = out.left[i];
            out.left[i] = x - out.right[i];
            out.right[i] = x - l;
        }
    }
    return true;
}

bool EditCore::Mirrored() const { return (GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// The caret's x from the line's left edge. Before a character it stands on the side where that
// character starts; at the end of the line it stands on the far side of the last one. If that last
// cell is 20 to 30 with its caret on the right, the offset before it gives 30 and the end gives
// 20.
int EditCore::CaretX(const Line& line, int off) {
    off = std::clamp(off, 0, line.len);
    const std::wstring shown = Shown(line.start, line.start + line.len);
    VisualCells v;
    if (!Visual(line, shown, v, Mirrored())) return Xs(line, shown)[off];
    if (off < line.len) return v.CaretOnRight(off) ? v.right[off] : v.left[off];
    return v.CaretOnRight(off - 1) ? v.left[off - 1] : v.right[off - 1];
}

// Rebuilds lines_ from the text, styles, fonts and format rectangle, and must run after a change
// to any of them before positions are asked for. There is at least one line, even for empty text.
// Each y counts from the top of the text, not of the view, so scrolling does not need a new
// layout.
void EditCore::Reflow() {
    lines_.clear();
    const RECT fr = FormatRect();
    const int width = fr.right - fr.left;
    const bool wrap = Multiline() && !(Style() & ES_AUTOHSCROLL) && !(Style() & WS_HSCROLL);
    const int n = Length();
    int pos = 0;
    for (;;) {
        int pe = pos, blen = 0;
        if (Multiline()) {
            while (pe < n && !IsBreakAt(pe, &blen)) ++pe;
            // The last paragraph ends at the end of the text and has no break. Text that ends in a
            // break gets one more, empty line: "a\r\n" gives a line at 0 of length 1 with a break
            // of 2, then a line at 3 of length 0.
            if (pe >= n) blen = 0;
        } else {
            pe = n;
        }
        if (wrap && pe > pos) {
            // The paragraph is measured once as a whole, and Wrap cuts it using differences
            // between those edges.
            Wrap(pos, pe, blen, Xs(Line{pos, pe - pos, 0}), width, lines_);
        } else {
            lines_.push_back(Line{pos, pe - pos, blen});
        }
        if (pe >= n) break;
        pos = pe + blen;
    }
    // Heights: the tallest font of each line.
    int y = 0;
    for (auto& ln : lines_) {
        int asc = 0, desc = 0;
        HFONT last = nullptr;
        for (int p = ln.start; p <= ln.start + ln.len; ++p) {
            // The position after the last character is looked at only for an empty line, which
            // takes its height from the font there.
            if (p == ln.start + ln.len && ln.len > 0) break;
            HFONT f = FontAt(p);
            if (f == last) continue;
            last = f;
            TEXTMETRICW tm = Metrics(f);
            asc = std::max(asc, (int)tm.tmAscent);
            desc = std::max(desc, (int)(tm.tmHeight - tm.tmAscent));
        }
        ln.y = y;
        ln.ascent = asc;
        ln.height = std::max(1, asc + desc);
        y += ln.height;
    }
    // The text may have become shorter, so the first visible line is brought back into range.
    // Other methods index lines_ with top_ unchecked.
    top_ = std::clamp(top_, 0, (int)lines_.size() - 1);
    if (wrap) xoff_ = 0;
}

// Fills each line with what fits and cuts after the last space or tab. With characters 10 wide and
// a width of 50, "abc defg" fits up to position 5, goes back to 4 and gives "abc " and "defg". xs
// is indexed from pos. Only the last piece carries the paragraph's break length; the others get 0,
// by which PointToPos and the End key know a wrapped line.
void EditCore::Wrap(int pos, int pe, int brk, const std::vector<int>& xs, int width, std::vector<Line>& out) const {
    int s = pos;
    for (;;) {
        int e = s;
        while (e < pe && xs[e + 1 - pos] - xs[s - pos] <= width) ++e;
        if (e >= pe) {
            out.push_back(Line{s, pe - s, brk});
            return;
        }
        int b = -1;
        if (text_[e] == L' ') {
            b = e;
        } else {
            for (int k = e; k > s; --k)
                if (text_[k - 1] == L' ' || text_[k - 1] == L'\t') {
                    b = k;
                    break;
                }
        }
        // A word wider than the line is cut where it stops fitting. Taking at least one character
        // keeps the loop moving even when the width is zero.
        if (b <= s) b = std::max(e, s + 1);
        while (b < pe && text_[b] == L' ') ++b;  // spaces hang at the end of the line
        // The hanging spaces can use up the rest of the paragraph. It then ends on this line, with
        // no empty line after it.
        if (b >= pe) {
            out.push_back(Line{s, pe - s, brk});
            return;
        }
        out.push_back(Line{s, b - s, 0});
        s = b;
    }
}

// Finds the last line that starts at or before pos, so lines_ must be in order of start. With
// lines at 0 and 4, position 3 is on the first line and 4 on the second: the point where a line
// wraps belongs to the next line, and a position inside a break to the line before it.
int EditCore::LineOf(int pos) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos, [](int p, const Line& l) { return p < l.start; });
    if (it == lines_.begin()) return 0;
    return (int)(it - lines_.begin()) - 1;
}

// The client x of the line's left edge, with scrolling and alignment applied. With 30 to spare a
// centred line moves by 15 and a right-aligned one by 30. A line wider than the area is not moved,
// so its start can be reached.
int EditCore::LineX(int line) {
    const RECT fr = FormatRect();
    int x = fr.left - xoff_;
    LONG align = Style() & (ES_CENTER | ES_RIGHT);
    if (align) {
        int w = Xs(lines_[line]).back();
        int room = (fr.right - fr.left) - w;
        if (room > 0) x += (align & ES_CENTER) ? room / 2 : room;
    }
    return x;
}

// Gives the top left of the caret in client coordinates. y is relative to the first visible line,
// so a position scrolled out above gives a y above the format rectangle. A position inside a line
// break counts as the end of its line.
POINT EditCore::PosToPoint(int pos) {
    pos = std::clamp(pos, 0, Length());
    int li = LineOf(pos);
    const Line& ln = lines_[li];
    int off = std::clamp(pos - ln.start, 0, ln.len);
    const RECT fr = FormatRect();
    return POINT{LineX(li) + CaretX(ln, off), fr.top + ln.y - lines_[top_].y};
}

// The inverse of PosToPoint, for any point: above the text it uses the first line, below it the
// last, and beside a line the nearest character. The half of the character that was hit decides
// between its start and its end.
int EditCore::PointToPos(POINT pt) {
    const RECT fr = FormatRect();
    int yy = pt.y - fr.top + lines_[top_].y;
    int li = 0;
    while (li + 1 < (int)lines_.size() && yy >= lines_[li].y + lines_[li].height) ++li;
    const Line& ln = lines_[li];
    int rel = pt.x - LineX(li);
    const std::wstring shown = Shown(ln.start, ln.start + ln.len);
    VisualCells v;
    if (Visual(ln, shown, v, Mirrored())) {
        // The character under the point (the nearest one beside the line),
        // and the side of it that is nearer: its start or its end.
        int hit = 0, best = INT_MAX;
        for (int k = 0; k < ln.len; ++k) {
            // Zero inside the cell, else the distance to it. The right edge belongs to the next
            // cell: for 10 to 20, x = 20 is at distance 1, while a cell starting at 20 gets 0.
            const int d = rel < v.left[k] ? v.left[k] - rel : rel >= v.right[k] ? rel - v.right[k] + 1 : 0;
            if (d < best) best = d, hit = k;
        }
        // In a cell whose caret stands on the left, the left half means before the character;
        // where it stands on the right, the halves change meaning. The end of the last character
        // falls through to the rule for the line's end below.
        const bool before = (rel < (v.left[hit] + v.right[hit]) / 2) != v.CaretOnRight(hit);
        if (before || hit + 1 < ln.len) return ln.start + hit + (before ? 0 : 1);
    } else {
        std::vector<int> xs = Xs(ln, shown);
        for (int k = 0; k < ln.len; ++k)
            if (rel < (xs[k] + xs[k + 1]) / 2) return ln.start + k;
    }
    // The end of a wrapped line is the start of the next: stay before its last space.
    if (ln.brk == 0 && li + 1 < (int)lines_.size() && ln.len > 0 && text_[ln.start + ln.len - 1] == L' ')
        return ln.start + ln.len - 1;
    return ln.start + ln.len;
}

// Counts the lines fully in view from top_ on, so the count can fall near the end of the text. A
// line cut off at the bottom does not count: 50 pixels hold three lines of 16. At least 1 is
// returned, so paging moves even in a very low control.
int EditCore::VisibleLines() const {
    const RECT fr = FormatRect();
    int h = fr.bottom - fr.top, count = 0;
    for (int i = top_; i < (int)lines_.size(); ++i) {
        if (lines_[i].y - lines_[top_].y + lines_[i].height > h) break;
        ++count;
    }
    return std::max(1, count);
}

void EditCore::ScrollCaret() {
    if (lines_.empty()) return;
    const RECT fr = FormatRect();
    const int li = LineOf(caret_);
    if (Multiline()) {
        if (li < top_) {
            top_ = li;
        } else {
            // Scrolls down only as far as needed to show the whole line. It stops when the caret's
            // line is at the top, which also covers an area lower than one line.
            int h = fr.bottom - fr.top;
            while (top_ < li && lines_[li].y + lines_[li].height - lines_[top_].y > h) ++top_;
        }
    }
    const bool hscroll = (Style() & ES_AUTOHSCROLL) || (rich_ && !Multiline());
    if (!hscroll) return;
    const int width = fr.right - fr.left;
    const Line& ln = lines_[li];
    // Once the caret leaves the view, the text jumps a quarter of the width further, so that
    // typing at the edge does not scroll on each character. With a width of 100, no offset and the
    // caret at 100, the offset becomes 100 - 100 + 1 + 25 = 26.
    int cx = CaretX(ln, caret_ - ln.start);
    if (cx - xoff_ < 0)
        xoff_ = std::max(0, cx - width / 4);
    else if (cx - xoff_ > width - 1)
        xoff_ = cx - width + 1 + width / 4;
    // No blank space beyond the longest line.
    int widest = 0;
    for (const auto& l : lines_) widest = std::max(widest, Xs(l).back());
    xoff_ = std::clamp(xoff_, 0, std::max(0, widest + 1 - width + (cx >= widest ? width / 4 : 0)));
}

void EditCore::UpdateCaret() {
    // A message queue has a single caret. Moving it without the focus could move the caret of
    // another control.
    if (!focused_ || lines_.empty()) return;
    POINT p = PosToPoint(caret_);
    SetCaretPos(p.x, p.y);
}

void EditCore::Invalidate() {
    // No erase is asked for: WM_ERASEBKGND does nothing and Paint covers the background itself.
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateScrollBars();
}

void EditCore::UpdateScrollBars() {
    const LONG style = Style();
    // Setting a scroll bar can resize the client area, and the WM_SIZE that follows comes back
    // here through Relayout. The flag breaks that circle.
    if (!(style & (WS_VSCROLL | WS_HSCROLL)) || lines_.empty() || updatingBars_) return;
    updatingBars_ = true;
    // The bars stay, disabled, while everything fits: showing and hiding
    // them would change the width the text wraps in.
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if ((style & WS_VSCROLL) && Multiline()) {
        si.nMin = 0;
        si.nMax = (int)lines_.size() - 1;
        si.nPage = (UINT)VisibleLines();
        si.nPos = top_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        const RECT fr = FormatRect();
        int widest = 0;
        for (const auto& l : lines_) widest = std::max(widest, Xs(l).back());
        si.nMin = 0;
        si.nMax = widest;
        si.nPage = (UINT)std::max<LONG>(1, fr.right - fr.left);
        si.nPos = xoff_;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
    updatingBars_ = false;
}

// The common end of each change to the text: layout and scroll first, EN_UPDATE before drawing,
// then caret and repaint, and EN_CHANGE once the new text is on the screen. False means that the
// caller must return without touching a member, because a notification lets the parent run code
// that may destroy the control.
bool EditCore::Changed(bool notify) {
    Reflow();
    ScrollCaret();
    if (notify && !Notify(EN_UPDATE)) return false;
    Invalidate();
    if (focused_) {
        // The caret takes the height of its new line.
        int h = lines_[LineOf(caret_)].height;
        // The system caret has a fixed size from its creation, so a new height needs a new caret.
        DestroyCaret();
        CreateCaret(hwnd_, nullptr, 1, h);
        UpdateCaret();
        ShowCaret(hwnd_);
    }
    if (notify) {
        UpdateWindow(hwnd_);
        if (!Notify(EN_CHANGE)) return false;
    }
    return SelectionChanged();
}

void EditCore::Relayout() {
    Reflow();
    ScrollCaret();
    Invalidate();
    UpdateCaret();
}

// Replaces the whole text and starts afresh: caret at the start, no scrolling, not modified,
// nothing to undo. fmt_ has one entry per character in a rich edit and is empty otherwise. limit_
// is not applied here.
bool EditCore::SetText(const std::wstring& text, bool notify) {
    text_ = Normalize(text);
    fmt_.assign(rich_ ? text_.size() : 0, 0);
    anchor_ = caret_ = 0;
    top_ = 0;
    xoff_ = 0;
    modified_ = false;
    canUndo_ = false;
    lastKind_ = Undoable::None;
    return Changed(notify);
}

// The path for typing, deleting, pasting and EM_REPLACESEL. It normalizes the new text, cuts it to
// the limit, checks the fit for user input, saves the undo state, edits text_ and fmt_ together,
// and hands over to Changed. The result is false once the control may be gone.
bool EditCore::ReplaceSelection(std::wstring ins, Undoable kind, bool notify, bool user) {
    ins = Normalize(ins);
    const int a = SelMin(), b = SelMax();
    // The selection makes way first, so its length counts as free: a limit of 10 with 8
    // characters, 3 of them selected, leaves room for 5. The limit may have been set below the
    // present length, and then the room is 0. The wider type keeps the subtraction from
    // overflowing.
    const long long room = std::max<long long>(0, (long long)limit_ - (Length() - (b - a)));
    bool over = false;
    if ((long long)ins.size() > room) {
        ins.resize((size_t)room);
        if (!ins.empty() && ins.back() == L'\r') ins.pop_back();  // never half a line break
        over = true;
    }
    // Nothing to insert and nothing to remove: the text, the undo state and the modified flag stay
    // as they are, and only a text cut to nothing is reported.
    if (ins.empty() && a == b) return !over || Notify(EN_MAXTEXT);
    // Text that does not fit is refused whole, before anything has changed, unlike text over the
    // limit, which is shortened. Deletions skip the check, so they are possible even when the
    // present text does not fit.
    if (user && !rich_ && !ins.empty() && !Fits(a, b, ins)) return Notify(EN_MAXTEXT);
    if (kind != Undoable::None) {
        Snapshot(kind);
    } else {
        // A change that cannot be undone also drops the older snapshot, since going back to that
        // would silently take this change away too.
        canUndo_ = false;
        lastKind_ = Undoable::None;
    }
    text_.replace((size_t)a, (size_t)(b - a), ins);
    if (rich_) {
        // fmt_ must stay in step with text_, one entry per character. The new entries start at 0,
        // and FormatInserted is then told their range.
        fmt_.erase(fmt_.begin() + a, fmt_.begin() + b);
        fmt_.insert(fmt_.begin() + a, ins.size(), 0u);
        FormatInserted(a, (int)ins.size());
    }
    anchor_ = caret_ = a + (int)ins.size();
    modified_ = true;
    desiredX_ = -1;
    // After a false answer no member may be read. The line after it uses only the local flag
    // before it notifies.
    if (!Changed(notify)) return false;
    return !over || Notify(EN_MAXTEXT);
}

// Tries the edit by swapping the candidate into text_, so that the usual measuring code sees it,
// and swaps the real text back before returning. A single line is checked for width and a
// multi-line edit for height, each only if the control cannot scroll that way.
bool EditCore::Fits(int a, int b, const std::wstring& ins) {
    const LONG style = Style();
    const bool checkWidth = !Multiline() && !(style & ES_AUTOHSCROLL);
    const bool checkHeight = Multiline() && !(style & (ES_AUTOVSCROLL | WS_VSCROLL));
    if (!checkWidth && !checkHeight) return true;
    // Without scrolling in a direction the text must fit the control there.
    const RECT fr = FormatRect();
    std::wstring candidate = text_;
    candidate.replace((size_t)a, (size_t)(b - a), ins);
    candidate.swap(text_);
    bool fits;
    if (checkWidth) {
        fits = Xs(Line{0, Length(), 0}).back() <= fr.right - fr.left;
    } else {
        // Reflow overwrites the lines and may clamp the scroll position, so all three are saved
        // and put back. Otherwise a refused character could still move the view.
        std::vector<Line> saved = lines_;
        const int top = top_, xoff = xoff_;
        Reflow();
        fits = lines_.back().y + lines_.back().height <= fr.bottom - fr.top;
        lines_.swap(saved);
        top_ = top;
        xoff_ = xoff;
    }
    candidate.swap(text_);
    return fits;
}

// Keeps one state, not a history. Characters typed in a row share the snapshot from before the
// first, so typing "abc" is undone in one step, and deletions in a row work the same way. SetSel
// resets lastKind_, so moving the caret starts a new step.
void EditCore::Snapshot(Undoable kind) {
    if (canUndo_ && kind == lastKind_ && (kind == Undoable::Typing || kind == Undoable::Deleting)) return;
    undo_.text = text_;
    undo_.fmt = fmt_;
    undo_.anchor = anchor_;
    undo_.caret = caret_;
    canUndo_ = true;
    lastKind_ = kind;
}

// Swaps the saved state with the present one, so a second undo brings the change back. The first
// part of the result says whether anything was undone, the second whether the control is still
// there.
Done EditCore::Undo() {
    if (!canUndo_) return {false, true};
    std::swap(undo_.text, text_);
    std::swap(undo_.fmt, fmt_);
    int a = anchor_, c = caret_;
    anchor_ = undo_.anchor;
    caret_ = undo_.caret;
    undo_.anchor = a;
    undo_.caret = c;
    lastKind_ = Undoable::None;
    modified_ = true;
    return {true, Changed(true)};
}

// Sets the selection; the anchor may lie after the caret. Positions are brought into the text, and
// in a plain edit one between \r and \n moves back before the pair: in "a\r\nb", 2 becomes 1. Like
// Changed, it gives false when the caller must stop.
bool EditCore::SetSel(int anchor, int caret, bool scroll) {
    auto fix = [&](int p) {
        p = std::clamp(p, 0, Length());
        if (!rich_ && p > 0 && p < Length() && text_[p - 1] == L'\r' && text_[p] == L'\n') --p;
        return p;
    };
    anchor = fix(anchor);
    caret = fix(caret);
    lastKind_ = Undoable::None;
    const bool changed = anchor != anchor_ || caret != caret_;
    anchor_ = anchor;
    caret_ = caret;
    if (scroll) ScrollCaret();
    if (changed || scroll) Invalidate();
    UpdateCaret();
    // What the user selects is offered to other programs; a password never.
    if (changed && anchor != caret && GetFocus() == hwnd_ && !(Style() & ES_PASSWORD)) {
        TavOfferSelectedText(hwnd_, text_.c_str() + SelMin(), SelMax() - SelMin());
        offered_ = true;
    }
    return !changed || SelectionChanged();
}

// Moves the view, not the caret: dy in lines and dx in average character widths. The last line may
// be scrolled up to the top. An edit that wraps ignores dx, because its lines are made to fit the
// width.
void EditCore::ScrollLines(int dx, int dy) {
    if (lines_.empty()) return;
    top_ = std::clamp(top_ + dy, 0, (int)lines_.size() - 1);
    if (!(Multiline() && !(Style() & ES_AUTOHSCROLL) && !(Style() & WS_HSCROLL))) {
        int ave = std::max(1, (int)Metrics(Font()).tmAveCharWidth);
        xoff_ = std::max(0, xoff_ + dx * ave);
    }
    Invalidate();
    UpdateCaret();
}

// Used with WordEnd for a double-click. In "ab cd" position 3 gives 3 to 5. Position 2, just after
// "ab", gives 0 to 2. Between two spaces both return pos and nothing is selected.
int EditCore::WordStart(int pos) const {
    pos = std::clamp(pos, 0, Length());
    while (pos > 0 && !Space(text_[pos - 1])) --pos;
    return pos;
}

int EditCore::WordEnd(int pos) const {
    pos = std::clamp(pos, 0, Length());
    while (pos < Length() && !Space(text_[pos])) ++pos;
    return pos;
}

void EditCore::Copy() {
    const int a = SelMin(), b = SelMax();
    // Returning before the clipboard is opened keeps its old content when there is nothing to copy
    // or the text is masked.
    if (a == b || (passwordChar_ && (Style() & ES_PASSWORD))) return;
    std::wstring s = text_.substr((size_t)a, (size_t)(b - a));
    if (rich_) {
        std::wstring crlf;
        // Rich text marks a line end with \r alone, while programs that paste expect \r\n, so the
        // \n is added on the way out.
        for (wchar_t c : s) {
            crlf += c;
            if (c == L'\r') crlf += L'\n';
        }
        s.swap(crlf);
    }
    if (!OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    // Once the clipboard has accepted the memory, the system owns it, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(s.c_str(), (int)s.size()));
    CloseClipboard();
}

bool EditCore::Clear() {
    if (ReadOnly() || SelMin() == SelMax()) return true;
    return ReplaceSelection(L"", Undoable::Other, true, true);
}

bool EditCore::Cut() {
    // Masked text is not cut at all: Copy would refuse it, and clearing it then would lose it.
    if (ReadOnly() || (passwordChar_ && (Style() & ES_PASSWORD))) return true;
    Copy();
    return Clear();
}

bool EditCore::Paste() {
    if (ReadOnly()) return true;
    if (!OpenClipboard(hwnd_)) return true;
    std::wstring s;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    // The memory belongs to the clipboard, so the text is copied out while it is open. It is
    // closed before the edit, because the notifications run the parent's code, which may want the
    // clipboard itself.
    bool ok = data && TavReadClipboardText((HGLOBAL)data, &s);
    CloseClipboard();
    if (!ok) return true;
    if (!Multiline()) {
        // A single line takes the text only up to the first line break: "ab\r\ncd" pastes "ab".
        size_t cut = s.find_first_of(L"\r\n");
        if (cut != std::wstring::npos) s.resize(cut);
    }
    if (s.empty()) return true;
    return ReplaceSelection(s, Undoable::Other, true, true);
}

// A multi-line edit asks for all keys but gives Tab, Escape and, without ES_WANTRETURN, Enter back
// to the dialog, so that focus changes and the default button still work. msg is null when the
// dialog asks in general and not about one key.
LRESULT EditCore::GetDlgCode(const MSG* msg) const {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multiline()) {
        code |= DLGC_WANTALLKEYS;
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)) {
            WPARAM k = msg->wParam;
            if ((k == VK_RETURN && !(Style() & ES_WANTRETURN)) || k == VK_TAB || k == VK_ESCAPE)
                code &= ~(LRESULT)DLGC_WANTALLKEYS;
        }
    }
    return code;
}

// Steps over a line break as one character, as NextPos does the other way: in "a\r\nb", 3 goes
// back to 1 and 1 goes on to 3.
int EditCore::PrevPos(int p) const {
    if (p <= 0) return 0;
    int l = 0;
    if (p >= 2 && IsBreakAt(p - 2, &l) && l == 2) return p - 2;
    return p - 1;
}

int EditCore::NextPos(int p) const {
    if (p >= Length()) return Length();
    int l = 0;
    if (IsBreakAt(p, &l)) return p + l;
    return p + 1;
}

// Works out where a key takes the caret but leaves the selection to OnKeyDown; -1 means the key
// does not move it. The vertical moves store their column in desiredX_ and set *keepX so that the
// caller does not clear it. In a single-line edit Up and Down act as Left and Right.
int EditCore::KeyTarget(WPARAM vk, bool shift, bool ctrl, bool* keepX) {
    const int n = Length();
    // Skips the spaces before the caret, then the word: in "ab cd  " the end, 7, goes to 5 and
    // then to 3. wordRight skips the word first, so from 0 it stops at 3, the start of the next
    // word.
    auto wordLeft = [&](int p) {
        while (p > 0 && Space(text_[p - 1])) --p;
        while (p > 0 && !Space(text_[p - 1])) --p;
        return p;
    };
    auto wordRight = [&](int p) {
        while (p < n && !Space(text_[p])) ++p;
        while (p < n && Space(text_[p])) ++p;
        return p;
    };
    // Up and down keep the column the caret had when they started.
    auto lineStep = [&](bool down) {
        *keepX = true;
        int li = LineOf(caret_);
        POINT p = PosToPoint(caret_);
        // The remembered x is used in place of the caret's own, so that passing through a short
        // line does not lose the column.
        int x = desiredX_ >= 0 ? desiredX_ : p.x;
        if (down ? li + 1 >= (int)lines_.size() : li == 0) return caret_;
        desiredX_ = x;
        // The point lies one pixel inside the target line: below the whole present line when going
        // down, and one previous line's height up when going up. Lines can differ in height, so
        // each direction uses a different one.
        return PointToPos(POINT{x, down ? p.y + lines_[li].height + 1 : p.y - lines_[li - 1].height + 1});
    };
    switch (vk) {
    case VK_UP:
        if (Multiline()) return lineStep(false);
        [[fallthrough]];
    case VK_LEFT:
        // Without Shift or Ctrl, an arrow key on a selection only collapses it to the end on that
        // side.
        if (!shift && anchor_ != caret_ && !ctrl) return SelMin();
        return ctrl ? wordLeft(caret_) : PrevPos(caret_);
    case VK_DOWN:
        if (Multiline()) return lineStep(true);
        [[fallthrough]];
    case VK_RIGHT:
        if (!shift && anchor_ != caret_ && !ctrl) return SelMax();
        return ctrl ? wordRight(caret_) : NextPos(caret_);
    case VK_HOME:
        return (ctrl || !Multiline()) ? 0 : lines_[LineOf(caret_)].start;
    case VK_END: {
        if (ctrl || !Multiline()) return n;
        const Line& ln = lines_[LineOf(caret_)];
        int pos = ln.start + ln.len;
        // Stay on this line of a wrapped paragraph: before its hanging space.
        if (ln.brk == 0 && pos < n && ln.len > 0 && text_[pos - 1] == L' ') --pos;
        return pos;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        if (!Multiline()) return -1;
        int page = VisibleLines();
        POINT p = PosToPoint(caret_);
        int x = desiredX_ >= 0 ? desiredX_ : p.x;
        // The target line and the column are taken before the view scrolls, because both the page
        // size and the point depend on top_. The y below is worked out after the scroll, since
        // PointToPos reads it against the new top_.
        int li = std::clamp(LineOf(caret_) + (vk == VK_NEXT ? page : -page), 0, (int)lines_.size() - 1);
        ScrollLines(0, vk == VK_NEXT ? page : -page);
        desiredX_ = x;
        *keepX = true;
        const RECT fr = FormatRect();
        return PointToPos(POINT{x, fr.top + lines_[li].y - lines_[top_].y});
    }
    default:
        return -1;
    }
}

bool EditCore::DeleteKey(bool shift) {
    if (shift) return Cut();
    if (ReadOnly()) {
        MessageBeep(0xFFFFFFFF);
        return true;
    }
    if (anchor_ != caret_) return ReplaceSelection(L"", Undoable::Other, true, true);
    if (caret_ >= Length()) return true;
    // Selects the next character, or both halves of a line break, and deletes it as a selection.
    // Undoable::Deleting lets repeated presses share one undo step.
    anchor_ = NextPos(caret_);
    return ReplaceSelection(L"", Undoable::Deleting, true, true);
}

bool EditCore::Backspace() {
    if (ReadOnly()) {
        MessageBeep(0xFFFFFFFF);
        return true;
    }
    if (anchor_ != caret_) return ReplaceSelection(L"", Undoable::Other, true, true);
    if (caret_ == 0) return true;
    // Only the caret moves, so the character before it becomes the selection that is then removed.
    // Snapshot records that selection, and undo brings the character back selected.
    caret_ = PrevPos(caret_);
    return ReplaceSelection(L"", Undoable::Deleting, true, true);
}

void EditCore::OnKeyDown(WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    // The clipboard keys go through the clipboard messages, so a control
    // that handles them (a masked edit, say) sees every cut and paste.
    if (vk == VK_DELETE) {
        if (shift)
            SendMessageW(hwnd_, WM_CUT, 0, 0);
        else
            (void)DeleteKey(false);
        return;
    }
    if (vk == VK_INSERT) {
        if (ctrl)
            SendMessageW(hwnd_, WM_COPY, 0, 0);
        else if (shift)
            SendMessageW(hwnd_, WM_PASTE, 0, 0);
        return;
    }
    bool keepX = false;
    const int pos = KeyTarget(vk, shift, ctrl, &keepX);
    if (pos < 0) return;
    if (!keepX) desiredX_ = -1;
    // The column is kept in a local because SetSel notifies, and code run from there may send
    // EM_SETSEL, which clears it. When SetSel answers false the member is not written.
    const int keep = desiredX_;
    if (!SetSel(shift ? anchor_ : pos, pos, true)) return;
    desiredX_ = keep;
}

void EditCore::OnChar(wchar_t c) {
    switch (c) {
    case 0x03:  // Ctrl+C
        SendMessageW(hwnd_, WM_COPY, 0, 0);
        return;
    case 0x16:  // Ctrl+V
        SendMessageW(hwnd_, WM_PASTE, 0, 0);
        return;
    case 0x18:  // Ctrl+X
        SendMessageW(hwnd_, WM_CUT, 0, 0);
        return;
    case 0x1A:  // Ctrl+Z
        if (!ReadOnly()) (void)Undo();
        return;
    case 0x01:  // Ctrl+A: the rich edit selects everything; the edit control does not
        if (rich_) (void)SetSel(0, Length(), true);
        return;
    case L'\b':
        (void)Backspace();
        return;
    case L'\r':
    case L'\n':
        if (!Multiline()) return;
        // Enter is its own undo step, because its kind is not Typing: what is typed before and
        // after the break is undone separately.
        if (ReadOnly()) {
            MessageBeep(0xFFFFFFFF);
            return;
        }
        (void)ReplaceSelection(L"\r\n", Undoable::Other, true, true);
        return;
    case L'\t':
        if (!Multiline()) return;
        break;
    default:
        // Other control characters are dropped without a sound. The beep below is for characters
        // that would be text but are refused.
        if (c < 0x20 || c == 0x7F) return;
        break;
    }
    if (ReadOnly() || !AcceptChar(c)) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    (void)ReplaceSelection(std::wstring(1, c), Undoable::Typing, true, true);
}

void EditCore::SetMarginsFromFont() {
    TEXTMETRICW tm = Metrics(Font());
    // About a quarter of the average character width, at least one pixel: an average of 7 gives (7
    // + 2) / 4 = 2.
    marginLeft_ = marginRight_ = std::max(1, (int)(tm.tmAveCharWidth + 2) / 4);
}

// Draws the background, then the visible lines from top_ down. Lines that need visual order go to
// PaintVisualLine; the others are drawn in runs here. False means that the control went away while
// the background was asked for, and no member may be used then.
bool EditCore::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const Asked<COLORREF> background = PaintBackground(dc, client);
    if (!background.alive) return false;
    const COLORREF textColor = background.value;
    if (lines_.empty()) return true;
    const RECT fr = FormatRect();
    // Without the focus the selection shows only in an edit with ES_NOHIDESEL, and forceHideSel_
    // hides it in either case.
    const bool showSel = anchor_ != caret_ && !forceHideSel_ && (focused_ || !hideSel_);
    const int selA = SelMin(), selB = SelMax();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    const int baseY = fr.top - lines_[top_].y;
    auto selected = [&](int p) { return showSel && p >= selA && p < selB; };
    for (int i = top_; i < (int)lines_.size(); ++i) {
        const Line& ln = lines_[i];
        const int y = baseY + ln.y;
        if (y >= fr.bottom) break;
        const int x0 = LineX(i);
        const std::wstring shown = Shown(ln.start, ln.start + ln.len);
        VisualCells v;
        // The direction comes from the DC being drawn on, not from the window, because
        // WM_PRINTCLIENT can hand over a DC with another layout. A hidden selection is passed on
        // as the empty range 0 to 0.
        if (Visual(ln, shown, v, (GetLayout(dc) & LAYOUT_RTL) != 0)) {
            PaintVisualLine(dc, ln, shown, v, x0, y, fr, textColor, showSel ? selA : 0, showSel ? selB : 0);
            continue;
        }
        std::vector<int> xs = Xs(ln, shown);
        int k = 0;
        while (k < ln.len) {
            const int p = ln.start + k;
            const bool sel = selected(p);
            // A tab has no glyph to draw; only its highlight is filled, across the full width it
            // takes up.
            if (shown[k] == L'\t') {
                if (sel) {
                    RECT r{x0 + xs[k], y, x0 + xs[k + 1], y + ln.height}, c;
                    if (IntersectRect(&c, &r, &fr)) FillRect(dc, &c, GetSysColorBrush(COLOR_HIGHLIGHT));
                }
                ++k;
                continue;
            }
            HFONT f = FontAt(p);
            COLORREF col = ColorAt(p, textColor);
            int j = k + 1;
            // A run goes on while the font, the colour and the selected state stay the same, so
            // each run needs one text call.
            while (j < ln.len && shown[j] != L'\t' && FontAt(ln.start + j) == f &&
                   ColorAt(ln.start + j, textColor) == col && selected(ln.start + j) == sel)
                ++j;
            if (sel) {
                RECT r{x0 + xs[k], y, x0 + xs[j], y + ln.height}, c;
                if (IntersectRect(&c, &r, &fr)) FillRect(dc, &c, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, col);
            }
            SelectObject(dc, f);
            TEXTMETRICW tm = Metrics(f);
            // Moves a smaller font down to the shared baseline: with a line ascent of 12 and a
            // font ascent of 10 the run starts 2 pixels lower. Clipping to the format rectangle
            // keeps scrolled text out of the margins.
            ExtTextOutW(dc, x0 + xs[k], y + ln.ascent - tm.tmAscent, ETO_CLIPPED, &fr, shown.data() + k,
                        (UINT)(j - k), nullptr);
            k = j;
        }
    }
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    return true;
}

void EditCore::PaintVisualLine(HDC dc, const Line& ln, const std::wstring& shown, const VisualCells& v, int x0,
                               int y, const RECT& fr, COLORREF textColor, int selA, int selB) {
    if (!v.oneFont) {
        PaintVisualRuns(dc, ln, shown, v, x0, y, fr, textColor, selA, selB);
        return;
    }
    // The line is drawn whole (the platform puts it in visual order); the
    // selected characters' cells, merged where they touch, are filled and
    // the line drawn again inside them in the selection's colours.
    HFONT f = FontAt(ln.start);
    SelectObject(dc, f);
    TEXTMETRICW tm = Metrics(f);
    const int ty = y + ln.ascent - tm.tmAscent;
    const UINT reading = ReadsRightToLeft(shown) ? ETO_RTLREADING : 0;
    SetTextColor(dc, ColorAt(ln.start, textColor));
    ExtTextOutW(dc, x0, ty, ETO_CLIPPED | reading, &fr, shown.c_str(), (UINT)ln.len, nullptr);
    std::vector<std::pair<int, int>> cells;
    for (int k = 0; k < ln.len; ++k)
        if (ln.start + k >= selA && ln.start + k < selB) cells.emplace_back(v.left[k], v.right[k]);
    if (cells.empty()) return;
    // The cells were collected in text order, which is not their order on the screen, so they are
    // sorted before neighbours are joined. Cells 10 to 20, 0 to 10 and 30 to 40 become the spans 0
    // to 20 and 30 to 40.
    std::sort(cells.begin(), cells.end());
    std::vector<std::pair<int, int>> spans{cells.front()};
    for (const auto& c : cells) {
        if (c.first <= spans.back().second) spans.back().second = std::max(spans.back().second, c.second);
        else spans.push_back(c);
    }
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    for (const auto& sp : spans) {
        RECT r{x0 + sp.first, y, x0 + sp.second, y + ln.height}, c;
        if (!IntersectRect(&c, &r, &fr)) continue;
        FillRect(dc, &c, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The whole line is drawn again at the same place, clipped to the span. Drawing only the
        // selected characters could change their order or the joined shapes of their letters.
        ExtTextOutW(dc, x0, ty, ETO_CLIPPED | reading, &c, shown.c_str(), (UINT)ln.len, nullptr);
    }
}

void EditCore::PaintVisualRuns(HDC dc, const Line& ln, const std::wstring& shown, const VisualCells& v, int x0,
                               int y, const RECT& fr, COLORREF textColor, int selA, int selB) {
    // Runs of one font, colour, direction and selection state, each in its
    // cells: the characters of a run that follow each other on the screen
    // follow each other in the text too. A run is drawn with its direction
    // forced, so the paragraph's direction moves nothing inside it.
    const UINT reading = ReadsRightToLeft(shown) ? ETO_RTLREADING : 0;
    auto selected = [&](int k) { return ln.start + k >= selA && ln.start + k < selB; };
    const int n = ln.len;
    std::vector<INT> dx;
    std::wstring text;
    for (int at = 0; at < n;) {
        const int first = v.visual[at];
        const HFONT f = FontAt(ln.start + first);
        const COLORREF col = ColorAt(ln.start + first, textColor);
        const bool rtl = v.rtl[first] != 0, sel = selected(first);
        const int step = rtl ? -1 : 1;
        int end = at + 1;
        while (end < n) {
            const int k = v.visual[end];
            // The next place joins the run only if its character also follows in the text, upwards
            // for left to right and downwards for right to left.
            if (k != v.visual[end - 1] + step || FontAt(ln.start + k) != f || ColorAt(ln.start + k, textColor) != col ||
                (v.rtl[k] != 0) != rtl || selected(k) != sel)
                break;
            ++end;
        }
        // Turns the run into a text range. A right-to-left run starts at its highest index: places
        // holding 5, 4, 3 give a = 3 and b = 6.
        const int a = std::min(first, v.visual[end - 1]), b = std::max(first, v.visual[end - 1]) + 1;
        int left = INT_MAX, right = INT_MIN;
        for (int k = a; k < b; ++k) {
            left = std::min(left, v.left[k]);
            right = std::max(right, v.right[k]);
        }
        text.assign(1, rtl ? L'\u202E' : L'\u202D');  // override to the run's direction
        text.append(shown, (size_t)a, (size_t)(b - a));
        text += L'\u202C';
        dx.assign(text.size(), 0);
        // Index 0 is the override mark, so widths start one entry later. Both marks keep a width
        // of 0, and the run then fills just the cells that the caret and the mouse use.
        for (int k = a; k < b; ++k) dx[(size_t)(k - a + 1)] = v.right[k] - v.left[k];
        if (sel) {
            RECT r{x0 + left, y, x0 + right, y + ln.height}, c;
            if (IntersectRect(&c, &r, &fr)) FillRect(dc, &c, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, col);
        }
        SelectObject(dc, f);
        const TEXTMETRICW tm = Metrics(f);
        ExtTextOutW(dc, x0 + left, y + ln.ascent - tm.tmAscent, ETO_CLIPPED | reading, &fr, text.c_str(),
                    (UINT)text.size(), dx.data());
        at = end;
    }
}

void EditCore::PaintEdit(HWND h, HDC dc) {
    if (EditCore* e = EditFromWindow(h)) (void)e->Paint(dc);
}

// ---------------------------------------------------------------- message handlers
LRESULT EditCore::OnSetText(LPCWSTR text) {
    (void)SetText(text ? std::wstring(text) : std::wstring(), NotifiesSetText());
    return TRUE;
}

// count includes the closing zero: "hello" with a count of 5 copies "hell" and returns 4. The text
// comes from ExternalText, the same source that WM_GETTEXTLENGTH measures.
LRESULT EditCore::OnGetText(int count, LPWSTR out) const {
    if (!out || count <= 0) return 0;
    std::wstring s = ExternalText();
    int n = std::min<int>((int)s.size(), count - 1);
    std::copy(s.begin(), s.begin() + n, out);
    out[n] = 0;
    return n;
}

void EditCore::OnSetFont(HFONT font, bool redraw) {
    font_ = font;
    metrics_.clear();  // a handle may come back for another font
    FontChanged();
    Reflow();
    ScrollCaret();
    if (focused_) {
        DestroyCaret();
        CreateCaret(hwnd_, nullptr, 1, lines_[LineOf(caret_)].height);
        UpdateCaret();
        ShowCaret(hwnd_);
    }
    if (redraw) InvalidateRect(hwnd_, nullptr, TRUE);
}

void EditCore::OnSetFocus() {
    focused_ = true;
    // The caret is made before it is placed, because UpdateCaret only moves an existing one.
    // Notify comes last, since the parent may destroy the edit in answer.
    CreateCaret(hwnd_, nullptr, 1, lines_.empty() ? 16 : lines_[LineOf(caret_)].height);
    UpdateCaret();
    ShowCaret(hwnd_);
    Invalidate();
    (void)Notify(EN_SETFOCUS);
}

void EditCore::OnKillFocus() {
    focused_ = false;
    DestroyCaret();
    Invalidate();
    (void)Notify(EN_KILLFOCUS);
}

// Alt+Backspace undoes.
bool EditCore::OnSysChar(wchar_t c) {
    if (c != VK_BACK) return false;
    if (!ReadOnly()) (void)Undo();
    return true;
}

void EditCore::OnLButtonDown(POINT pt, WPARAM keys) {
    // The handle is kept in a local because the core may be deleted during SetFocus. After that
    // the handle is tested before any member is read.
    const HWND h = hwnd_;
    // Taking the focus tells the parent (EN_SETFOCUS), which may destroy the edit.
    if (GetFocus() != h) SetFocus(h);
    if (!IsWindow(h)) return;
    int pos = PointToPos(pt);
    desiredX_ = -1;
    // With Shift the old anchor stays and the selection grows to the click. The capture is taken
    // only if the control survived, and lets a drag go on outside the window.
    if (!SetSel((keys & MK_SHIFT) ? anchor_ : pos, pos, true)) return;
    SetCapture(hwnd_);
    tracking_ = true;
}

void EditCore::OnMouseMove(POINT pt) {
    if (tracking_ && GetCapture() == hwnd_) (void)SetSel(anchor_, PointToPos(pt), true);
}

void EditCore::OnLButtonUp() {
    if (!tracking_) return;
    // Cleared before the release, which sends WM_CAPTURECHANGED back to this control.
    tracking_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void EditCore::OnLButtonDblClk(POINT pt) {
    int pos = PointToPos(pt);
    (void)SetSel(WordStart(pos), WordEnd(pos), true);
}

void EditCore::OnMouseWheel(int delta) {
    // The parent is told before the scroll here, so the answer must be checked before the view is
    // touched.
    if (!Multiline() || !Notify(EN_VSCROLL)) return;
    if (int lines = wheel_.Lines(delta, VisibleLines())) ScrollLines(0, lines);
}

int EditCore::ScrollVertically(WORD code, int thumb) {
    const int before = top_, page = VisibleLines(), last = (int)lines_.size() - 1;
    switch (code) {
    case kLineUp: ScrollLines(0, -1); break;
    case kLineDown: ScrollLines(0, 1); break;
    case kPageUp: ScrollLines(0, -page); break;
    case kPageDown: ScrollLines(0, page); break;
    case kThumbPos:
    case kThumbTrack: ScrollLines(0, thumb - top_); break;
    case kTop: ScrollLines(0, -top_); break;
    case kBottom: ScrollLines(0, last - top_); break;
    default: break;
    }
    return top_ - before;
}

void EditCore::OnVScroll(WORD code, int thumb) {
    if (!Multiline()) return;
    ScrollVertically(code, thumb);
    (void)Notify(EN_VSCROLL);
}

// EM_SCROLL: the lines moved in the low word, TRUE in the high word.
LRESULT EditCore::OnScroll(WORD code, int thumb) {
    if (!Multiline()) return FALSE;
    return MAKELRESULT(ScrollVertically(code, thumb), TRUE);
}

void EditCore::OnHScroll(WORD code, int thumb) {
    const RECT fr = FormatRect();
    // The page is in average characters, the unit ScrollLines takes: a width of 200 with an
    // average of 7 gives 28.
    int page = std::max(1, (int)((fr.right - fr.left) / std::max<LONG>(1, Metrics(Font()).tmAveCharWidth)));
    switch (code) {
    case kLineUp: ScrollLines(-1, 0); break;
    case kLineDown: ScrollLines(1, 0); break;
    case kPageUp: ScrollLines(-page, 0); break;
    case kPageDown: ScrollLines(page, 0); break;
    case kTop:
        xoff_ = 0;
        Invalidate();
        UpdateCaret();
        break;
    case kThumbPos:
    case kThumbTrack:
        xoff_ = std::max(0, thumb);
        Invalidate();
        UpdateCaret();
        break;
    default: break;
    }
    (void)Notify(EN_HSCROLL);
}

// The selection's ends through the pointers; both in one result while they fit 16 bits.
LRESULT EditCore::OnGetSel(DWORD* start, DWORD* end) const {
    DWORD a = (DWORD)SelMin(), b = (DWORD)SelMax();
    if (start) *start = a;
    if (end) *end = b;
    // Each half of the result holds 16 bits. For larger positions -1 tells the caller to use the
    // pointers, which have been filled by then.
    if (a > 0xFFFF || b > 0xFFFF) return -1;
    return MAKELRESULT(a, b);
}

// EM_SETSEL: -1 deselects (the caret stays); an end below 0 is the end of the text.
void EditCore::OnSetSel(int start, int end) {
    desiredX_ = -1;
    if (start == -1) {
        (void)SetSel(caret_, caret_, false);
        return;
    }
    // So 0 and -1 select the whole text with the caret at its end. start becomes the anchor and
    // end the caret, in the order given, and the view does not scroll.
    if (end < 0) end = Length();
    if (start < 0) start = 0;
    (void)SetSel(start, end, false);
}

// Text from a message is not held to the size of the control as typed text is, but limit_ still
// applies. Without undoable the saved undo state is dropped.
void EditCore::OnReplaceSel(LPCWSTR text, bool undoable) {
    (void)ReplaceSelection(text ? std::wstring(text) : std::wstring(), undoable ? Undoable::Other : Undoable::None,
                           true, false);
}

void EditCore::OnEmptyUndoBuffer() {
    canUndo_ = false;
    lastKind_ = Undoable::None;
}

// Zero asks for the largest limit. Text already longer than a new limit is not cut;
// ReplaceSelection then simply finds no room.
void EditCore::OnLimitText(UINT limit) { limit_ = limit ? limit : (rich_ ? 65536u : 0x7FFFFFFEu); }

LRESULT EditCore::OnLineIndex(int line) const {
    if (!Multiline()) return (line == -1 || line == 0) ? 0 : -1;
    if (line == -1) line = LineOf(caret_);
    if (line < 0 || line >= (int)lines_.size()) return -1;
    return lines_[line].start;
}

// The length of the line holding pos; for -1, what the selection leaves of its lines.
LRESULT EditCore::OnLineLength(int pos) const {
    if (!Multiline()) return pos == -1 ? Length() - (SelMax() - SelMin()) : Length();
    if (pos == -1) {
        int a = SelMin(), b = SelMax();
        const Line& la = lines_[LineOf(a)];
        const Line& lb = lines_[LineOf(b)];
        // With "hello" and "world" on two lines, selected from 2 in the first to 3 in the second,
        // this gives 2 + 2 = 4. The max covers an end that lies beyond the line's last character.
        return (a - la.start) + std::max(0, lb.start + lb.len - b);
    }
    if (pos < 0 || pos > Length()) return 0;
    return lines_[LineOf(pos)].len;
}

LRESULT EditCore::OnLineFromChar(int pos) const {
    if (!Multiline()) return 0;
    if (pos < 0) pos = SelMin();
    return LineOf(std::min(pos, Length()));
}

// The buffer's first WORD says how many characters it holds.
LRESULT EditCore::OnGetLine(int line, LPWSTR buf) const {
    if (!buf) return 0;
    // The size has to be read first, since the copy overwrites it. The text is closed with a zero
    // only if there is room left, so callers must use the returned length.
    int max = (WORD)buf[0];
    if (!Multiline()) line = 0;
    if (line < 0 || line >= (int)lines_.size()) return 0;
    const Line& ln = lines_[line];
    int n = std::min(max, ln.len);
    std::copy(text_.begin() + ln.start, text_.begin() + ln.start + n, buf);
    if (n < max) buf[n] = 0;
    return n;
}

// A single-line edit answers the first character shown.
LRESULT EditCore::OnGetFirstVisibleLine() {
    if (Multiline()) return top_;
    std::vector<int> xs = Xs(lines_[0]);
    // Counts the characters that start left of the view: with edges 0, 7, 14 and an offset of 10
    // the answer is 2, since character 1 is partly cut off.
    int k = 0;
    while (k < lines_[0].len && xs[k] < xoff_) ++k;
    return k;
}

LRESULT EditCore::OnLineScroll(int dx, int dy) {
    if (!Multiline()) return FALSE;
    ScrollLines(dx, dy);
    return TRUE;
}

void EditCore::OnScrollCaret() {
    // Only a scroll repaints: a caret already in view leaves the text as drawn.
    const int top = top_, xoff = xoff_;
    ScrollCaret();
    if (top_ != top || xoff_ != xoff) Invalidate();
    UpdateCaret();
}

// EM_SETRECT and EM_SETRECTNP: null goes back to the rectangle from the margins.
void EditCore::OnSetRect(const RECT* rc, bool redraw) {
    rectSet_ = rc != nullptr;
    if (rc) rect_ = *rc;
    Reflow();
    ScrollCaret();
    if (redraw) Invalidate();
    UpdateCaret();
}

void EditCore::OnSetMargins(WPARAM which, LPARAM margins) {
    TEXTMETRICW tm = Metrics(Font());
    int fromFont = std::max(1, (int)(tm.tmAveCharWidth + 2) / 4);
    if (which == EC_USEFONTINFO) {
        marginLeft_ = marginRight_ = fromFont;
    } else {
        if (which & EC_LEFTMARGIN) marginLeft_ = LOWORD(margins) == EC_USEFONTINFO ? fromFont : (int)LOWORD(margins);
        if (which & EC_RIGHTMARGIN) marginRight_ = HIWORD(margins) == EC_USEFONTINFO ? fromFont : (int)HIWORD(margins);
    }
    // A set rectangle would hide the new margins, because FormatRect prefers it, so it is given
    // up.
    rectSet_ = false;
    Relayout();
}

LRESULT EditCore::OnSetReadOnly(bool on) {
    LONG style = Style();
    SetWindowLongW(hwnd_, GWL_STYLE, on ? (style | ES_READONLY) : (style & ~ES_READONLY));
    InvalidateRect(hwnd_, nullptr, TRUE);
    return TRUE;
}

// A single-line edit only; 0 shows the text again.
void EditCore::OnSetPasswordChar(wchar_t c) {
    if (rich_ || Multiline()) return;
    // The character and the style change together, because masking needs both. The mask has other
    // widths than the text, so the layout is done again.
    passwordChar_ = c;
    LONG style = Style();
    SetWindowLongW(hwnd_, GWL_STYLE, c ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD));
    Relayout();
}

LRESULT EditCore::OnSetTabStops(int n, const int* stops) {
    if (!Multiline()) return FALSE;
    // An empty list, also the result of null stops, goes back to a tab at each eighth average
    // character.
    tabs_.clear();
    for (int i = 0; stops && i < n; ++i) tabs_.push_back(stops[i]);
    Reflow();
    Invalidate();
    UpdateCaret();
    return TRUE;
}

LRESULT EditCore::OnPosFromChar(int pos) {
    if (pos < 0 || pos >= Length()) return -1;
    POINT p = PosToPoint(pos);
    // The coordinates are signed 16-bit values, because text scrolled out to the left or above has
    // negative ones.
    return MAKELRESULT((WORD)(short)p.x, (WORD)(short)p.y);
}

LRESULT EditCore::OnCharFromPos(POINT pt) {
    int pos = PointToPos(pt);
    return MAKELRESULT(pos, LineOf(pos));
}

// Maps each message to its handler and passes the rest to the default procedure. Many handlers end
// in a notification after which the core may be gone, so after calling one, code here must not
// touch a member.
LRESULT EditCore::Handle(UINT msg, WPARAM w, LPARAM l) {
    if (lines_.empty()) Reflow();  // messages before WM_CREATE find one empty line
    switch (msg) {
    case WM_GETDLGCODE: return GetDlgCode((const MSG*)l);
    case WM_SETTEXT: return OnSetText((LPCWSTR)l);
    case WM_GETTEXT: return OnGetText((int)w, (LPWSTR)l);
    case WM_GETTEXTLENGTH: return (LRESULT)ExternalText().size();
    case WM_SETFONT: OnSetFont((HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)font_;
    case WM_SIZE: Relayout(); return 0;
    // Answers that the background is done. Paint fills it together with the text, which avoids
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow(hwnd_, PaintEdit);
    case WM_PRINTCLIENT: (void)Paint((HDC)w); return 0;
    case WM_ENABLE: Invalidate(); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_KEYDOWN: OnKeyDown(w); return 0;
    case WM_CHAR: OnChar((wchar_t)w); return 0;
    case WM_SYSCHAR:
        if (OnSysChar((wchar_t)w)) return 0;
        break;
    case WM_LBUTTONDOWN: OnLButtonDown(PointOf(l), w); return 0;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(l)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    // Another window can take the capture in the middle of a drag. The drag then ends, and later
    // mouse moves do not change the selection.
    case WM_CAPTURECHANGED: tracking_ = false; return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(PointOf(l)); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(w)); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(w), (short)HIWORD(w)); return 0;
    case EM_SCROLL: return OnScroll(LOWORD(w), (short)HIWORD(w));
    case WM_HSCROLL: OnHScroll(LOWORD(w), (short)HIWORD(w)); return 0;
    case WM_CUT: (void)Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: (void)Paste(); return 0;
    case WM_CLEAR: (void)Clear(); return 0;
    case WM_UNDO:
    case EM_UNDO: return Undo().ok;
    case EM_CANUNDO: return canUndo_;
    case EM_EMPTYUNDOBUFFER: OnEmptyUndoBuffer(); return 0;
    case EM_GETMODIFY: return modified_;
    case EM_SETMODIFY: modified_ = w != 0; return 0;
    case EM_GETSEL: return OnGetSel((DWORD*)w, (DWORD*)l);
    case EM_SETSEL: OnSetSel((int)w, (int)l); return 0;
    case EM_REPLACESEL: OnReplaceSel((LPCWSTR)l, w != 0); return 0;
    case EM_LIMITTEXT: OnLimitText((UINT)w); return 0;
    case EM_GETLIMITTEXT: return limit_;
    case EM_GETLINECOUNT: return Multiline() ? (LRESULT)lines_.size() : 1;
    case EM_LINEINDEX: return OnLineIndex((int)w);
    case EM_LINELENGTH: return OnLineLength((int)w);
    case EM_LINEFROMCHAR: return OnLineFromChar((int)w);
    case EM_GETLINE: return OnGetLine((int)w, (LPWSTR)l);
    case EM_GETFIRSTVISIBLELINE: return OnGetFirstVisibleLine();
    case EM_LINESCROLL: return OnLineScroll((int)w, (int)l);
    case EM_SCROLLCARET: OnScrollCaret(); return TRUE;
    case EM_GETRECT:
        if (l) *(LPRECT)l = FormatRect();
        return 0;
    case EM_SETRECT: OnSetRect((const RECT*)l, true); return 0;
    case EM_SETRECTNP: OnSetRect((const RECT*)l, false); return 0;
    case EM_SETMARGINS: OnSetMargins(w, l); return 0;
    case EM_GETMARGINS: return MAKELRESULT(marginLeft_, marginRight_);
    case EM_SETREADONLY: return OnSetReadOnly(w != 0);
    case EM_SETPASSWORDCHAR: OnSetPasswordChar((wchar_t)w); return 0;
    case EM_GETPASSWORDCHAR: return (Style() & ES_PASSWORD) ? passwordChar_ : 0;
    case EM_FMTLINES: fmtLines_ = w != 0; return fmtLines_;
    case EM_SETTABSTOPS: return OnSetTabStops((int)w, (const int*)l);
    case EM_POSFROMCHAR: return OnPosFromChar((int)w);
    case EM_CHARFROMPOS: return OnCharFromPos(PointOf(l));
    }
    return tavctl::DefControlProc(hwnd_, msg, w, l);
}

}  // namespace tavctl
