// The text engine of the edit controls.
#include "edit_core.h"

#include <algorithm>
#include <cwctype>

namespace tavctl {

namespace {

// Scroll codes of WM_VSCROLL/WM_HSCROLL and EM_SCROLL.
constexpr int kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPos = 4, kThumbTrack = 5, kTop = 6,
              kBottom = 7;

bool Space(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

EditCore* EditFromWindow(HWND hwnd) { return tavctl::FindWindowState<EditCore>(hwnd); }
void SetEditForWindow(HWND hwnd, EditCore* core) { SetWindowLongPtrW(hwnd, tavctl::kStateSlot, (LONG_PTR)core); }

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

EditCore::EditCore(HWND hwnd, bool rich) : hwnd_(hwnd), rich_(rich) {
    limit_ = rich ? 32767 : 30000;
    LONG style = Style();
    hideSel_ = !(style & ES_NOHIDESEL);
    if (!rich && (style & ES_PASSWORD) && !(style & ES_MULTILINE)) passwordChar_ = L'*';
    measure_ = CreateCompatibleDC(nullptr);
}

EditCore::~EditCore() {
    if (measure_) DeleteDC(measure_);
}

HFONT EditCore::Font() const { return font_ ? font_ : (HFONT)GetStockObject(SYSTEM_FONT); }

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

bool EditCore::IsBreakAt(int pos, int* len) const {
    if (pos + 1 < Length() && text_[pos] == L'\r' && text_[pos + 1] == L'\n') {
        *len = 2;
        return true;
    }
    return false;
}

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

std::wstring EditCore::Shown(int from, int to) const {
    if (passwordChar_ && (Style() & ES_PASSWORD)) return std::wstring((size_t)(to - from), passwordChar_);
    return text_.substr((size_t)from, (size_t)(to - from));
}

RECT EditCore::FormatRect() const {
    if (rectSet_) return rect_;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    rc.left += marginLeft_;
    rc.right -= marginRight_;
    if (rc.right < rc.left) rc.right = rc.left;
    return rc;
}

std::vector<int> EditCore::Xs(const Line& line) {
    std::vector<int> xs((size_t)line.len + 1, 0);
    if (line.len == 0) return xs;
    std::wstring shown = Shown(line.start, line.start + line.len);
    const int ave = std::max(1, (int)Metrics(Font()).tmAveCharWidth);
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
        HFONT f = FontAt(line.start + i);
        int j = i + 1;
        while (j < line.len && shown[j] != L'\t' && FontAt(line.start + j) == f) ++j;
        dx.assign((size_t)(j - i), 0);
        HGDIOBJ old = SelectObject(measure_, f);
        SIZE sz{};
        GetTextExtentExPointW(measure_, shown.data() + i, j - i, 0, nullptr, dx.data(), &sz);
        SelectObject(measure_, old);
        for (int k = 0; k < j - i; k++) xs[i + 1 + k] = xs[i] + dx[k];
        i = j;
    }
    return xs;
}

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
            if (pe >= n) blen = 0;
        } else {
            pe = n;
        }
        if (wrap && pe > pos) {
            Line para{pos, pe - pos, 0};
            std::vector<int> xs = Xs(para);
            int s = pos;
            for (;;) {
                int e = s;
                while (e < pe && xs[e + 1 - pos] - xs[s - pos] <= width) ++e;
                if (e >= pe) {
                    lines_.push_back(Line{s, pe - s, blen});
                    break;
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
                if (b <= s) b = std::max(e, s + 1);
                while (b < pe && text_[b] == L' ') ++b;  // spaces hang at the end of the line
                if (b >= pe) {
                    lines_.push_back(Line{s, pe - s, blen});
                    break;
                }
                lines_.push_back(Line{s, b - s, 0});
                s = b;
            }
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
    top_ = std::clamp(top_, 0, (int)lines_.size() - 1);
    if (wrap) xoff_ = 0;
}

int EditCore::LineOf(int pos) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos, [](int p, const Line& l) { return p < l.start; });
    if (it == lines_.begin()) return 0;
    return (int)(it - lines_.begin()) - 1;
}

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

POINT EditCore::PosToPoint(int pos) {
    pos = std::clamp(pos, 0, Length());
    int li = LineOf(pos);
    const Line& ln = lines_[li];
    int off = std::clamp(pos - ln.start, 0, ln.len);
    const RECT fr = FormatRect();
    return POINT{LineX(li) + Xs(ln)[off], fr.top + ln.y - lines_[top_].y};
}

int EditCore::PointToPos(POINT pt) {
    const RECT fr = FormatRect();
    int yy = pt.y - fr.top + lines_[top_].y;
    int li = 0;
    while (li + 1 < (int)lines_.size() && yy >= lines_[li].y + lines_[li].height) ++li;
    const Line& ln = lines_[li];
    std::vector<int> xs = Xs(ln);
    int rel = pt.x - LineX(li);
    for (int k = 0; k < ln.len; ++k)
        if (rel < (xs[k] + xs[k + 1]) / 2) return ln.start + k;
    // The end of a wrapped line is the start of the next: stay before its last space.
    if (ln.brk == 0 && li + 1 < (int)lines_.size() && ln.len > 0 && text_[ln.start + ln.len - 1] == L' ')
        return ln.start + ln.len - 1;
    return ln.start + ln.len;
}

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
            int h = fr.bottom - fr.top;
            while (top_ < li && lines_[li].y + lines_[li].height - lines_[top_].y > h) ++top_;
        }
    }
    const bool hscroll = (Style() & ES_AUTOHSCROLL) || (rich_ && !Multiline());
    if (!hscroll) return;
    const int width = fr.right - fr.left;
    const Line& ln = lines_[li];
    std::vector<int> xs = Xs(ln);
    int cx = xs[std::clamp(caret_ - ln.start, 0, ln.len)];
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
    if (!focused_ || lines_.empty()) return;
    POINT p = PosToPoint(caret_);
    SetCaretPos(p.x, p.y);
}

void EditCore::Invalidate() {
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateScrollBars();
}

void EditCore::UpdateScrollBars() {
    const LONG style = Style();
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

bool EditCore::Changed(bool notify) {
    Reflow();
    ScrollCaret();
    if (notify && !Notify(EN_UPDATE)) return false;
    Invalidate();
    if (focused_) {
        // The caret takes the height of its new line.
        int h = lines_[LineOf(caret_)].height;
        DestroyCaret();
        CreateCaret(hwnd_, nullptr, 1, h);
        UpdateCaret();
        ShowCaret(hwnd_);
    }
    if (notify) {
        UpdateWindow(hwnd_);
        if (!Notify(EN_CHANGE)) return false;
    }
    SelectionChanged();
    return true;
}

void EditCore::SetText(const std::wstring& text, bool notify) {
    text_ = Normalize(text);
    fmt_.assign(rich_ ? text_.size() : 0, 0);
    anchor_ = caret_ = 0;
    top_ = 0;
    xoff_ = 0;
    modified_ = false;
    canUndo_ = false;
    lastKind_ = Undoable::None;
    (void)Changed(notify);
}

bool EditCore::ReplaceSelection(std::wstring ins, Undoable kind, bool notify, bool user) {
    ins = Normalize(ins);
    const int a = SelMin(), b = SelMax();
    const long long room = std::max<long long>(0, (long long)limit_ - (Length() - (b - a)));
    bool over = false;
    if ((long long)ins.size() > room) {
        ins.resize((size_t)room);
        if (!ins.empty() && ins.back() == L'\r') ins.pop_back();  // never half a line break
        over = true;
    }
    if (ins.empty() && a == b) {
        if (over) (void)Notify(EN_MAXTEXT);
        return false;
    }
    if (user && !rich_ && !ins.empty() && !Fits(a, b, ins)) {
        (void)Notify(EN_MAXTEXT);
        return false;
    }
    if (kind != Undoable::None) {
        Snapshot(kind);
    } else {
        canUndo_ = false;
        lastKind_ = Undoable::None;
    }
    text_.replace((size_t)a, (size_t)(b - a), ins);
    if (rich_) {
        fmt_.erase(fmt_.begin() + a, fmt_.begin() + b);
        fmt_.insert(fmt_.begin() + a, ins.size(), 0u);
        FormatInserted(a, (int)ins.size());
    }
    anchor_ = caret_ = a + (int)ins.size();
    modified_ = true;
    desiredX_ = -1;
    if (Changed(notify) && over) (void)Notify(EN_MAXTEXT);
    return true;
}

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

void EditCore::Snapshot(Undoable kind) {
    if (canUndo_ && kind == lastKind_ && (kind == Undoable::Typing || kind == Undoable::Deleting)) return;
    undo_.text = text_;
    undo_.fmt = fmt_;
    undo_.anchor = anchor_;
    undo_.caret = caret_;
    canUndo_ = true;
    lastKind_ = kind;
}

bool EditCore::Undo() {
    if (!canUndo_) return false;
    std::swap(undo_.text, text_);
    std::swap(undo_.fmt, fmt_);
    int a = anchor_, c = caret_;
    anchor_ = undo_.anchor;
    caret_ = undo_.caret;
    undo_.anchor = a;
    undo_.caret = c;
    lastKind_ = Undoable::None;
    modified_ = true;
    (void)Changed(true);
    return true;
}

void EditCore::SetSel(int anchor, int caret, bool scroll) {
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
    if (changed) SelectionChanged();
}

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
    if (a == b || (passwordChar_ && (Style() & ES_PASSWORD))) return;
    std::wstring s = text_.substr((size_t)a, (size_t)(b - a));
    if (rich_) {
        std::wstring crlf;
        for (wchar_t c : s) {
            crlf += c;
            if (c == L'\r') crlf += L'\n';
        }
        s.swap(crlf);
    }
    if (!OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(s.c_str(), (int)s.size()));
    CloseClipboard();
}

void EditCore::Clear() {
    if (ReadOnly() || SelMin() == SelMax()) return;
    ReplaceSelection(L"", Undoable::Other, true, true);
}

void EditCore::Cut() {
    if (ReadOnly() || (passwordChar_ && (Style() & ES_PASSWORD))) return;
    Copy();
    Clear();
}

void EditCore::Paste() {
    if (ReadOnly()) return;
    if (!OpenClipboard(hwnd_)) return;
    std::wstring s;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    bool ok = data && TavReadClipboardText((HGLOBAL)data, &s);
    CloseClipboard();
    if (!ok) return;
    if (!Multiline()) {
        size_t cut = s.find_first_of(L"\r\n");
        if (cut != std::wstring::npos) s.resize(cut);
    }
    if (s.empty()) return;
    ReplaceSelection(s, Undoable::Other, true, true);
}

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

void EditCore::OnKeyDown(WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const int n = Length();
    auto prev = [&](int p) {
        if (p <= 0) return 0;
        int l = 0;
        if (p >= 2 && IsBreakAt(p - 2, &l) && l == 2) return p - 2;
        return p - 1;
    };
    auto next = [&](int p) {
        if (p >= n) return n;
        int l = 0;
        if (IsBreakAt(p, &l)) return p + l;
        return p + 1;
    };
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
    int pos = -1;
    bool keepX = false;
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        if (vk == VK_UP && Multiline()) {
            int li = LineOf(caret_);
            POINT p = PosToPoint(caret_);
            int x = desiredX_ >= 0 ? desiredX_ : p.x;
            if (li == 0) {
                pos = caret_;
            } else {
                desiredX_ = x;
                pos = PointToPos(POINT{x, p.y - lines_[li - 1].height + 1});
            }
            keepX = true;
            break;
        }
        if (!shift && anchor_ != caret_ && !ctrl)
            pos = SelMin();
        else
            pos = ctrl ? wordLeft(caret_) : prev(caret_);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (vk == VK_DOWN && Multiline()) {
            int li = LineOf(caret_);
            POINT p = PosToPoint(caret_);
            int x = desiredX_ >= 0 ? desiredX_ : p.x;
            if (li + 1 >= (int)lines_.size()) {
                pos = caret_;
            } else {
                desiredX_ = x;
                pos = PointToPos(POINT{x, p.y + lines_[li].height + 1});
            }
            keepX = true;
            break;
        }
        if (!shift && anchor_ != caret_ && !ctrl)
            pos = SelMax();
        else
            pos = ctrl ? wordRight(caret_) : next(caret_);
        break;
    case VK_HOME:
        pos = (ctrl || !Multiline()) ? 0 : lines_[LineOf(caret_)].start;
        break;
    case VK_END:
        if (ctrl || !Multiline()) {
            pos = n;
        } else {
            const Line& ln = lines_[LineOf(caret_)];
            pos = ln.start + ln.len;
            // Stay on this line of a wrapped paragraph: before its hanging space.
            if (ln.brk == 0 && pos < n && ln.len > 0 && text_[pos - 1] == L' ') --pos;
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        if (!Multiline()) return;
        int page = VisibleLines();
        POINT p = PosToPoint(caret_);
        int x = desiredX_ >= 0 ? desiredX_ : p.x;
        int li = std::clamp(LineOf(caret_) + (vk == VK_NEXT ? page : -page), 0, (int)lines_.size() - 1);
        ScrollLines(0, vk == VK_NEXT ? page : -page);
        desiredX_ = x;
        const RECT fr = FormatRect();
        pos = PointToPos(POINT{x, fr.top + lines_[li].y - lines_[top_].y});
        keepX = true;
        break;
    }
    case VK_DELETE:
        if (shift) {
            Cut();
            return;
        }
        if (ReadOnly()) {
            MessageBeep(0xFFFFFFFF);
            return;
        }
        if (anchor_ == caret_) {
            if (caret_ >= n) return;
            anchor_ = next(caret_);
            ReplaceSelection(L"", Undoable::Deleting, true, true);
        } else {
            ReplaceSelection(L"", Undoable::Other, true, true);
        }
        return;
    case VK_INSERT:
        if (ctrl)
            Copy();
        else if (shift)
            Paste();
        return;
    default:
        return;
    }
    if (!keepX) desiredX_ = -1;
    int keep = desiredX_;
    SetSel(shift ? anchor_ : pos, pos, true);
    desiredX_ = keep;
}

void EditCore::OnChar(wchar_t c) {
    switch (c) {
    case 0x03:  // Ctrl+C
        Copy();
        return;
    case 0x16:  // Ctrl+V
        Paste();
        return;
    case 0x18:  // Ctrl+X
        Cut();
        return;
    case 0x1A:  // Ctrl+Z
        if (!ReadOnly()) Undo();
        return;
    case 0x01:  // Ctrl+A: the rich edit selects everything; the edit control does not
        if (rich_) SetSel(0, Length(), true);
        return;
    case L'\b':
        if (ReadOnly()) {
            MessageBeep(0xFFFFFFFF);
            return;
        }
        if (anchor_ == caret_) {
            if (caret_ == 0) return;
            int l = 0;
            caret_ = (caret_ >= 2 && IsBreakAt(caret_ - 2, &l) && l == 2) ? caret_ - 2 : caret_ - 1;
            ReplaceSelection(L"", Undoable::Deleting, true, true);
        } else {
            ReplaceSelection(L"", Undoable::Other, true, true);
        }
        return;
    case L'\r':
    case L'\n':
        if (!Multiline()) return;
        if (ReadOnly()) {
            MessageBeep(0xFFFFFFFF);
            return;
        }
        ReplaceSelection(L"\r\n", Undoable::Other, true, true);
        return;
    case L'\t':
        if (!Multiline()) return;
        break;
    default:
        if (c < 0x20 || c == 0x7F) return;
        break;
    }
    if (ReadOnly() || !AcceptChar(c)) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    ReplaceSelection(std::wstring(1, c), Undoable::Typing, true, true);
}

void EditCore::SetMarginsFromFont() {
    TEXTMETRICW tm = Metrics(Font());
    marginLeft_ = marginRight_ = std::max(1, (int)(tm.tmAveCharWidth + 2) / 4);
}

void EditCore::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const COLORREF textColor = PaintBackground(dc, client);
    if (lines_.empty()) return;
    const RECT fr = FormatRect();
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
        std::vector<int> xs = Xs(ln);
        const int x0 = LineX(i);
        std::wstring shown = Shown(ln.start, ln.start + ln.len);
        int k = 0;
        while (k < ln.len) {
            const int p = ln.start + k;
            const bool sel = selected(p);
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
            ExtTextOutW(dc, x0 + xs[k], y + ln.ascent - tm.tmAscent, ETO_CLIPPED, &fr, shown.data() + k,
                        (UINT)(j - k), nullptr);
            k = j;
        }
    }
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

LRESULT EditCore::Handle(UINT msg, WPARAM w, LPARAM l) {
    if (lines_.empty()) Reflow();  // messages before WM_CREATE find one empty line
    switch (msg) {
    case WM_GETDLGCODE:
        return GetDlgCode((const MSG*)l);
    case WM_SETTEXT:
        SetText(l ? std::wstring((LPCWSTR)l) : std::wstring(), NotifiesSetText());
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = (LPWSTR)l;
        int count = (int)w;
        if (!buf || count <= 0) return 0;
        std::wstring s = ExternalText();
        int n = std::min<int>((int)s.size(), count - 1);
        std::copy(s.begin(), s.begin() + n, buf);
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)ExternalText().size();
    case WM_SETFONT:
        font_ = (HFONT)w;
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
        if (LOWORD(l)) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)font_;
    case WM_SIZE:
        Reflow();
        ScrollCaret();
        Invalidate();
        UpdateCaret();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint((HDC)w);
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(hwnd_, nullptr, 1, lines_.empty() ? 16 : lines_[LineOf(caret_)].height);
        UpdateCaret();
        ShowCaret(hwnd_);
        Invalidate();
        (void)Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        Invalidate();
        (void)Notify(EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(w);
        return 0;
    case WM_CHAR:
        OnChar((wchar_t)w);
        return 0;
    case WM_SYSCHAR:
        if (w == VK_BACK) {  // Alt+Backspace undoes
            if (!ReadOnly()) Undo();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int pos = PointToPos(pt);
        desiredX_ = -1;
        SetSel((w & MK_SHIFT) ? anchor_ : pos, pos, true);
        SetCapture(hwnd_);
        tracking_ = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (tracking_ && GetCapture() == hwnd_) {
            POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            SetSel(anchor_, PointToPos(pt), true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            tracking_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        tracking_ = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int pos = PointToPos(pt);
        SetSel(WordStart(pos), WordEnd(pos), true);
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (!Multiline()) return 0;
        if (!Notify(EN_VSCROLL)) return 0;
        if (int lines = wheel_.Lines(GET_WHEEL_DELTA_WPARAM(w), VisibleLines())) ScrollLines(0, lines);
        return 0;
    case WM_VSCROLL:
    case EM_SCROLL: {
        if (!Multiline()) return msg == EM_SCROLL ? FALSE : 0;
        int before = top_, page = VisibleLines(), last = (int)lines_.size() - 1;
        switch (LOWORD(w)) {
        case kLineUp: ScrollLines(0, -1); break;
        case kLineDown: ScrollLines(0, 1); break;
        case kPageUp: ScrollLines(0, -page); break;
        case kPageDown: ScrollLines(0, page); break;
        case kThumbPos:
        case kThumbTrack: ScrollLines(0, (int)(short)HIWORD(w) - top_); break;
        case kTop: ScrollLines(0, -top_); break;
        case kBottom: ScrollLines(0, last - top_); break;
        default: break;
        }
        if (msg == EM_SCROLL) return MAKELRESULT(top_ - before, TRUE);
        (void)Notify(EN_VSCROLL);
        return 0;
    }
    case WM_HSCROLL: {
        const RECT fr = FormatRect();
        int page = std::max(1, (int)((fr.right - fr.left) / std::max<LONG>(1, Metrics(Font()).tmAveCharWidth)));
        switch (LOWORD(w)) {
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
            xoff_ = std::max(0, (int)(short)HIWORD(w));
            Invalidate();
            UpdateCaret();
            break;
        default: break;
        }
        (void)Notify(EN_HSCROLL);
        return 0;
    }
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return Undo();
    case EM_CANUNDO:
        return canUndo_;
    case EM_EMPTYUNDOBUFFER:
        canUndo_ = false;
        lastKind_ = Undoable::None;
        return 0;
    case EM_GETMODIFY:
        return modified_;
    case EM_SETMODIFY:
        modified_ = w != 0;
        return 0;
    case EM_GETSEL: {
        DWORD a = (DWORD)SelMin(), b = (DWORD)SelMax();
        if (w) *(LPDWORD)w = a;
        if (l) *(LPDWORD)l = b;
        if (a > 0xFFFF || b > 0xFFFF) return -1;
        return MAKELRESULT(a, b);
    }
    case EM_SETSEL: {
        int s = (int)w, e = (int)l;
        desiredX_ = -1;
        if (s == -1) {
            SetSel(caret_, caret_, false);  // deselect, the caret stays
            return 0;
        }
        if (e < 0) e = Length();
        if (s < 0) s = 0;
        SetSel(s, e, false);
        return 0;
    }
    case EM_REPLACESEL:
        ReplaceSelection(l ? std::wstring((LPCWSTR)l) : std::wstring(), w ? Undoable::Other : Undoable::None,
                         true, false);
        return 0;
    case EM_LIMITTEXT:
        limit_ = w ? (UINT)w : (rich_ ? 65536u : 0x7FFFFFFEu);
        return 0;
    case EM_GETLIMITTEXT:
        return limit_;
    case EM_GETLINECOUNT:
        return Multiline() ? (LRESULT)lines_.size() : 1;
    case EM_LINEINDEX: {
        if (!Multiline()) return ((int)w == -1 || w == 0) ? 0 : -1;
        int line = (int)w == -1 ? LineOf(caret_) : (int)w;
        if (line < 0 || line >= (int)lines_.size()) return -1;
        return lines_[line].start;
    }
    case EM_LINELENGTH: {
        if (!Multiline()) return (int)w == -1 ? Length() - (SelMax() - SelMin()) : Length();
        if ((int)w == -1) {
            int a = SelMin(), b = SelMax();
            const Line& la = lines_[LineOf(a)];
            const Line& lb = lines_[LineOf(b)];
            return (a - la.start) + std::max(0, lb.start + lb.len - b);
        }
        if ((int)w < 0 || (int)w > Length()) return 0;
        return lines_[LineOf((int)w)].len;
    }
    case EM_LINEFROMCHAR: {
        if (!Multiline()) return 0;
        int p = (int)w;
        if (p < 0) p = SelMin();
        return LineOf(std::min(p, Length()));
    }
    case EM_GETLINE: {
        auto* buf = (LPWSTR)l;
        if (!buf) return 0;
        int max = (WORD)buf[0];
        int line = Multiline() ? (int)w : 0;
        if (line < 0 || line >= (int)lines_.size()) return 0;
        const Line& ln = lines_[line];
        int n = std::min(max, ln.len);
        std::copy(text_.begin() + ln.start, text_.begin() + ln.start + n, buf);
        if (n < max) buf[n] = 0;
        return n;
    }
    case EM_GETFIRSTVISIBLELINE: {
        if (Multiline()) return top_;
        std::vector<int> xs = Xs(lines_[0]);
        int k = 0;
        while (k < lines_[0].len && xs[k] < xoff_) ++k;
        return k;
    }
    case EM_LINESCROLL:
        if (!Multiline()) return FALSE;
        ScrollLines((int)w, (int)l);
        return TRUE;
    case EM_SCROLLCARET:
        ScrollCaret();
        Invalidate();
        UpdateCaret();
        return TRUE;
    case EM_GETRECT:
        if (l) *(LPRECT)l = FormatRect();
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (l) {
            rect_ = *(const RECT*)l;
            rectSet_ = true;
        } else {
            rectSet_ = false;
        }
        Reflow();
        ScrollCaret();
        if (msg == EM_SETRECT) Invalidate();
        UpdateCaret();
        return 0;
    case EM_SETMARGINS: {
        TEXTMETRICW tm = Metrics(Font());
        int fromFont = std::max(1, (int)(tm.tmAveCharWidth + 2) / 4);
        if (w == EC_USEFONTINFO) {
            marginLeft_ = marginRight_ = fromFont;
        } else {
            if (w & EC_LEFTMARGIN) marginLeft_ = LOWORD(l) == EC_USEFONTINFO ? fromFont : (int)LOWORD(l);
            if (w & EC_RIGHTMARGIN) marginRight_ = HIWORD(l) == EC_USEFONTINFO ? fromFont : (int)HIWORD(l);
        }
        rectSet_ = false;
        Reflow();
        ScrollCaret();
        Invalidate();
        UpdateCaret();
        return 0;
    }
    case EM_GETMARGINS:
        return MAKELRESULT(marginLeft_, marginRight_);
    case EM_SETREADONLY: {
        LONG style = Style();
        SetWindowLongW(hwnd_, GWL_STYLE, w ? (style | ES_READONLY) : (style & ~ES_READONLY));
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        if (rich_ || Multiline()) return 0;
        passwordChar_ = (wchar_t)w;
        LONG style = Style();
        SetWindowLongW(hwnd_, GWL_STYLE, w ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD));
        Reflow();
        ScrollCaret();
        Invalidate();
        UpdateCaret();
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return (Style() & ES_PASSWORD) ? passwordChar_ : 0;
    case EM_FMTLINES:
        fmtLines_ = w != 0;
        return fmtLines_;
    case EM_SETTABSTOPS: {
        if (!Multiline()) return FALSE;
        tabs_.clear();
        const int* stops = (const int*)l;
        for (int i = 0; stops && i < (int)w; ++i) tabs_.push_back(stops[i]);
        Reflow();
        Invalidate();
        UpdateCaret();
        return TRUE;
    }
    case EM_POSFROMCHAR: {
        if ((int)w < 0 || (int)w >= Length()) return -1;
        POINT p = PosToPoint((int)w);
        return MAKELRESULT((WORD)(short)p.x, (WORD)(short)p.y);
    }
    case EM_CHARFROMPOS: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int pos = PointToPos(pt);
        return MAKELRESULT(pos, LineOf(pos));
    }
    }
    return tavctl::DefControlProc(hwnd_, msg, w, l);
}

}  // namespace tavctl
