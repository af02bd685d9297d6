// The "RichEdit20W" window class: the shared text engine with character
// formats per character, a background colour of its own, an event mask and
// the rich edit messages.
#include "controls/richedit.h"
#include "edit_core.h"
#include "controls_internal.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <tuple>

namespace tavctl {

namespace {

constexpr DWORD kEffectBits = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK;

// Character attributes. As an override, `mask` says which of them it sets;
// the default format sets them all.
struct Format {
    DWORD mask = 0;
    DWORD effects = 0;
    LONG height = 0;  // twips
    LONG offset = 0;
    COLORREF color = 0;
    BYTE charset = DEFAULT_CHARSET;
    BYTE pitch = 0;
    std::wstring face;
    WORD weight = FW_NORMAL;
    COLORREF back = 0;

    bool operator==(const Format& o) const {
        return mask == o.mask && effects == o.effects && height == o.height && offset == o.offset &&
               color == o.color && charset == o.charset && pitch == o.pitch && face == o.face &&
               weight == o.weight && back == o.back;
    }
};

// Copies the attributes `mask` names from a CHARFORMAT(2) into a format.
void Apply(Format& f, const CHARFORMAT2W& cf, DWORD mask, bool two) {
    DWORD eff = mask & kEffectBits;
    f.effects = (f.effects & ~eff) | (cf.dwEffects & eff);
    if (mask & CFM_BOLD) f.weight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (mask & CFM_COLOR) {
        f.color = cf.crTextColor;
        f.effects = (f.effects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
    }
    if (mask & CFM_SIZE) f.height = cf.yHeight;
    if (mask & CFM_OFFSET) f.offset = cf.yOffset;
    if (mask & CFM_CHARSET) f.charset = cf.bCharSet;
    if (mask & CFM_FACE) {
        f.face.assign(cf.szFaceName, wcsnlen(cf.szFaceName, LF_FACESIZE_RE));
        f.pitch = cf.bPitchAndFamily;
    }
    if (two) {
        if (mask & CFM_WEIGHT) {
            f.weight = cf.wWeight;
            f.effects = (f.effects & ~CFE_BOLD) | (cf.wWeight >= FW_BOLD ? CFE_BOLD : 0);
            mask |= CFM_BOLD;
        }
        if (mask & CFM_BACKCOLOR) {
            f.back = cf.crBackColor;
            f.effects = (f.effects & ~CFE_AUTOBACKCOLOR) | (cf.dwEffects & CFE_AUTOBACKCOLOR);
        }
    } else {
        mask &= ~(CFM_WEIGHT | CFM_BACKCOLOR);
    }
    if (mask & CFM_BOLD) mask |= CFM_WEIGHT;
    f.mask |= mask;
}

// An override laid over a complete format.
Format Overlay(const Format& base, const Format& o) {
    Format f = base;
    DWORD eff = o.mask & kEffectBits;
    f.effects = (f.effects & ~eff) | (o.effects & eff);
    if (o.mask & CFM_COLOR) {
        f.color = o.color;
        f.effects = (f.effects & ~CFE_AUTOCOLOR) | (o.effects & CFE_AUTOCOLOR);
    }
    if (o.mask & CFM_SIZE) f.height = o.height;
    if (o.mask & CFM_OFFSET) f.offset = o.offset;
    if (o.mask & CFM_CHARSET) f.charset = o.charset;
    if (o.mask & CFM_FACE) {
        f.face = o.face;
        f.pitch = o.pitch;
    }
    if (o.mask & CFM_WEIGHT) f.weight = o.weight;
    if (o.mask & CFM_BACKCOLOR) {
        f.back = o.back;
        f.effects = (f.effects & ~CFE_AUTOBACKCOLOR) | (o.effects & CFE_AUTOBACKCOLOR);
    }
    return f;
}

// The attributes in which two complete formats differ, as CFM_ bits.
DWORD Differences(const Format& a, const Format& b) {
    DWORD d = (a.effects ^ b.effects) & kEffectBits;
    if (a.color != b.color || ((a.effects ^ b.effects) & CFE_AUTOCOLOR)) d |= CFM_COLOR;
    if (a.height != b.height) d |= CFM_SIZE;
    if (a.offset != b.offset) d |= CFM_OFFSET;
    if (a.charset != b.charset) d |= CFM_CHARSET;
    if (a.face != b.face) d |= CFM_FACE;
    if (a.weight != b.weight) d |= CFM_WEIGHT;
    if (a.back != b.back || ((a.effects ^ b.effects) & CFE_AUTOBACKCOLOR)) d |= CFM_BACKCOLOR;
    return d;
}

class RichEdit final : public EditCore {
public:
    explicit RichEdit(HWND h) : EditCore(h, true) {
        table_.push_back(Format{});  // id 0: no override
        SetDefaultFromFont(BaseFont());
        def_.effects |= CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
        def_.color = GetSysColor(COLOR_WINDOWTEXT);
        def_.back = GetSysColor(COLOR_WINDOW);
    }
    ~RichEdit() override {
        for (auto& [key, font] : fonts_) DeleteObject(font);
    }

    LRESULT Handle(UINT msg, WPARAM w, LPARAM l) override;

protected:
    HFONT FontAt(int pos) override {
        uint32_t id = IdAt(pos);
        if (id >= fontById_.size()) fontById_.resize(table_.size(), nullptr);
        if (!fontById_[id]) fontById_[id] = FontOf(Effective(id));
        return fontById_[id];
    }
    COLORREF ColorAt(int pos, COLORREF fallback) override {
        if (!IsWindowEnabled(hwnd_)) return GetSysColor(COLOR_GRAYTEXT);
        Format f = Effective(IdAt(pos));
        return (f.effects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : f.color;
    }
    COLORREF PaintBackground(HDC dc, const RECT& client) override {
        HBRUSH b = CreateSolidBrush(Background());
        FillRect(dc, &client, b);
        DeleteObject(b);
        return GetSysColor(COLOR_WINDOWTEXT);
    }
    bool Notify(UINT code) override {
        DWORD need = 0;
        if (code == EN_CHANGE) need = ENM_CHANGE;
        if (code == EN_UPDATE) need = ENM_UPDATE;
        if (code == EN_HSCROLL || code == EN_VSCROLL) need = ENM_SCROLL;
        if (need && !(eventMask_ & need)) return true;
        return tavctl::NotifyCommand(hwnd_, (WORD)code).alive;
    }
    void SelectionChanged() override {
        insertFmt_.reset();
        const int a = SelMin(), b = SelMax();
        if (a == reportedA_ && b == reportedB_) return;
        reportedA_ = a;
        reportedB_ = b;
        if (!(eventMask_ & ENM_SELCHANGE)) return;
        SELCHANGE sc{};
        sc.chrg = CHARRANGE{a, b};
        sc.seltyp = a == b ? SEL_EMPTY : (WORD)(SEL_TEXT | (b - a > 1 ? SEL_MULTICHAR : 0));
        (void)tavctl::Notify(hwnd_, EN_SELCHANGE, &sc.nmhdr);
    }
    void FormatInserted(int pos, int count) override {
        if (count <= 0 || plain()) return;
        uint32_t id;
        if (insertFmt_)
            id = *insertFmt_;
        else if (pos > 0)
            id = fmt_[pos - 1];
        else if (pos + count < Length())
            id = fmt_[pos + count];
        else
            id = 0;
        std::fill(fmt_.begin() + pos, fmt_.begin() + pos + count, id);
    }
    bool IsBreakAt(int pos, int* len) const override {
        if (pos < Length() && text_[pos] == L'\r') {
            *len = 1;
            return true;
        }
        return false;
    }
    std::wstring Normalize(const std::wstring& in) const override {
        std::wstring s = EditCore::Normalize(in);
        std::wstring out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            wchar_t c = s[i];
            if (c == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
            if (c == L'\n') c = L'\r';
            if (c == L'\r' && !Multiline()) break;  // one paragraph in a single-line control
            out += c;
        }
        return out;
    }
    std::wstring ExternalText() const override { return WithCrLf(text_); }

private:
    bool plain() const { return (textMode_ & TM_PLAINTEXT) != 0; }
    // The font of the default format: the one set, else the regular GUI font.
    HFONT BaseFont() const { return font_ ? font_ : (HFONT)GetStockObject(DEFAULT_GUI_FONT); }
    uint32_t IdAt(int pos) const {
        if (fmt_.empty() || plain()) return 0;
        if (pos >= (int)fmt_.size()) {
            if (insertFmt_) return *insertFmt_;
            return fmt_.back();
        }
        return fmt_[(size_t)std::max(0, pos)];
    }
    Format Effective(uint32_t id) const { return id == 0 ? def_ : Overlay(def_, table_[id]); }
    uint32_t Intern(const Format& f) {
        if (f.mask == 0) return 0;
        for (size_t i = 1; i < table_.size(); ++i)
            if (table_[i] == f) return (uint32_t)i;
        table_.push_back(f);
        return (uint32_t)table_.size() - 1;
    }
    COLORREF Background() const { return bkSys_ ? GetSysColor(COLOR_WINDOW) : bk_; }
    static std::wstring WithCrLf(const std::wstring& s) {
        std::wstring out;
        out.reserve(s.size() + 8);
        for (wchar_t c : s) {
            out += c;
            if (c == L'\r') out += L'\n';
        }
        return out;
    }
    int Dpi() const { return std::max(1, GetDeviceCaps(measure_, LOGPIXELSY)); }

    HFONT FontOf(const Format& f) {
        auto key = std::make_tuple(f.height, f.weight, f.effects & (CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT),
                                   f.face, f.charset);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        LOGFONTW lf{};
        lf.lfHeight = -MulDiv(f.height, Dpi(), 1440);
        lf.lfWeight = f.weight;
        lf.lfItalic = (f.effects & CFE_ITALIC) ? 1 : 0;
        lf.lfUnderline = (f.effects & CFE_UNDERLINE) ? 1 : 0;
        lf.lfStrikeOut = (f.effects & CFE_STRIKEOUT) ? 1 : 0;
        lf.lfCharSet = f.charset;
        lf.lfPitchAndFamily = f.pitch;
        wcsncpy(lf.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&lf);
        fonts_[key] = font;
        return font;
    }
    void SetDefaultFromFont(HFONT font) {
        LOGFONTW lf{};
        if (!GetObjectW(font, sizeof lf, &lf)) return;
        def_.mask = CFM_ALL2;
        def_.height = MulDiv(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 1440, Dpi());
        def_.weight = (WORD)(lf.lfWeight ? lf.lfWeight : FW_NORMAL);
        def_.effects = (def_.effects & ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT)) |
                       (lf.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0) |
                       (lf.lfUnderline ? CFE_UNDERLINE : 0) | (lf.lfStrikeOut ? CFE_STRIKEOUT : 0);
        def_.face = lf.lfFaceName;
        def_.charset = lf.lfCharSet;
        def_.pitch = lf.lfPitchAndFamily;
    }
    void FontChanged() override {
        SetDefaultFromFont(BaseFont());
        fontById_.clear();
    }
    static bool ValidSize(UINT cb, bool* two) {
        *two = cb == sizeof(CHARFORMAT2W);
        return cb == sizeof(CHARFORMATW) || *two;
    }
    static void Fill(CHARFORMAT2W* out, const Format& f, DWORD mask, bool two) {
        out->dwMask = mask;
        out->dwEffects = f.effects & (kEffectBits | CFE_AUTOCOLOR | (two ? CFE_AUTOBACKCOLOR : 0));
        out->yHeight = f.height;
        out->yOffset = f.offset;
        out->crTextColor = f.color;
        out->bCharSet = f.charset;
        out->bPitchAndFamily = f.pitch;
        std::memset(out->szFaceName, 0, sizeof out->szFaceName);
        wcsncpy(out->szFaceName, f.face.c_str(), LF_FACESIZE_RE - 1);
        if (two) {
            out->wWeight = f.weight;
            out->crBackColor = f.back;
        }
    }
    LRESULT SetCharFormat(WPARAM scope, const CHARFORMAT2W* cf);
    LRESULT GetCharFormat(WPARAM scope, CHARFORMAT2W* cf);
    LRESULT Find(WPARAM flags, const CHARRANGE& range, LPCWSTR what, CHARRANGE* found);
    void SetRange(LONG cpMin, LONG cpMax) {
        if (cpMin == -1) {
            SetSel(caret_, caret_, true);
            return;
        }
        if (cpMax < 0) cpMax = Length();
        SetSel(std::max<LONG>(0, cpMin), cpMax, true);
    }

    Format def_;
    std::vector<Format> table_;
    std::optional<uint32_t> insertFmt_;
    std::vector<HFONT> fontById_;  // fonts of the effective formats, by override id
    std::map<std::tuple<LONG, WORD, DWORD, std::wstring, BYTE>, HFONT> fonts_;
    bool bkSys_ = true;
    COLORREF bk_ = 0;
    DWORD eventMask_ = 0;
    int textMode_ = TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
    int reportedA_ = 0, reportedB_ = 0;
};

LRESULT RichEdit::SetCharFormat(WPARAM scope, const CHARFORMAT2W* cf) {
    bool two = false;
    if (!cf || !ValidSize(cf->cbSize, &two)) return 0;
    CHARFORMAT2W in{};
    std::memcpy(&in, cf, cf->cbSize);
    const DWORD mask = cf->dwMask;
    if (scope == SCF_DEFAULT || plain()) {
        // A plain-text control has one format for all its text.
        Apply(def_, in, mask, two);
        def_.mask = CFM_ALL2;
    } else {
        int a = SelMin(), b = SelMax();
        if (scope & SCF_ALL) {
            a = 0;
            b = Length();
            Apply(def_, in, mask, two);
            def_.mask = CFM_ALL2;
        } else if ((scope & SCF_WORD) && a == b) {
            a = WordStart(a);
            b = WordEnd(b);
        }
        if (a == b && !(scope & SCF_ALL)) {
            Format f = table_[IdAt(a > 0 ? a - 1 : a)];
            if (insertFmt_) f = table_[*insertFmt_];
            Apply(f, in, mask, two);
            insertFmt_ = Intern(f);
            return 1;
        }
        std::map<uint32_t, uint32_t> done;
        for (int i = a; i < b; ++i) {
            uint32_t id = fmt_[i];
            auto it = done.find(id);
            if (it == done.end()) {
                Format f = table_[id];
                Apply(f, in, mask, two);
                it = done.emplace(id, Intern(f)).first;
            }
            fmt_[i] = it->second;
        }
    }
    fontById_.clear();
    Reflow();
    ScrollCaret();
    Invalidate();
    UpdateCaret();
    return 1;
}

LRESULT RichEdit::GetCharFormat(WPARAM scope, CHARFORMAT2W* cf) {
    bool two = false;
    if (!cf || !ValidSize(cf->cbSize, &two)) return 0;
    const DWORD all = two ? CFM_ALL2 : CFM_ALL;
    CHARFORMAT2W out{};
    out.cbSize = cf->cbSize;
    if (scope == SCF_DEFAULT || plain()) {
        Fill(&out, def_, all, two);
    } else {
        const int a = SelMin(), b = SelMax();
        if (a == b) {
            uint32_t id = insertFmt_ ? *insertFmt_ : IdAt(a > 0 ? a - 1 : a);
            Fill(&out, Effective(id), all, two);
        } else {
            Format first = Effective(fmt_[a]);
            DWORD mask = all;
            uint32_t last = fmt_[a];
            for (int i = a + 1; i < b; ++i) {
                if (fmt_[i] == last) continue;
                last = fmt_[i];
                mask &= ~Differences(first, Effective(last));
            }
            Fill(&out, first, mask, two);
        }
    }
    std::memcpy(cf, &out, cf->cbSize);
    return out.dwMask;
}

LRESULT RichEdit::Find(WPARAM flags, const CHARRANGE& range, LPCWSTR what, CHARRANGE* found) {
    if (found) *found = CHARRANGE{-1, -1};
    if (!what || !*what) return -1;
    const std::wstring needle = what;
    const int n = Length(), len = (int)needle.size();
    const bool down = (flags & FR_DOWN) != 0, matchCase = (flags & FR_MATCHCASE) != 0;
    const bool whole = (flags & FR_WHOLEWORD) != 0;
    int lo, hi;
    if (down) {
        lo = std::clamp<int>(range.cpMin, 0, n);
        hi = range.cpMax < 0 ? n : std::clamp<int>(range.cpMax, 0, n);
    } else {
        hi = range.cpMin < 0 ? n : std::clamp<int>(range.cpMin, 0, n);
        lo = range.cpMax < 0 ? 0 : std::clamp<int>(range.cpMax, 0, n);
    }
    auto word = [](wchar_t c) { return std::iswalnum(c) || c == L'_'; };
    auto matchAt = [&](int p) {
        for (int k = 0; k < len; ++k) {
            wchar_t x = text_[p + k], y = needle[k];
            if (!matchCase) {
                x = (wchar_t)std::towlower(x);
                y = (wchar_t)std::towlower(y);
            }
            if (x != y) return false;
        }
        if (whole && ((p > 0 && word(text_[p - 1])) || (p + len < n && word(text_[p + len])))) return false;
        return true;
    };
    if (hi - lo < len) return -1;
    if (down) {
        for (int p = lo; p + len <= hi; ++p)
            if (matchAt(p)) {
                if (found) *found = CHARRANGE{p, p + len};
                return p;
            }
    } else {
        for (int p = hi - len; p >= lo; --p)
            if (matchAt(p)) {
                if (found) *found = CHARRANGE{p, p + len};
                return p;
            }
    }
    return -1;
}

LRESULT RichEdit::Handle(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case EM_SETCHARFORMAT:
        return SetCharFormat(w, (const CHARFORMAT2W*)l);
    case EM_GETCHARFORMAT:
        return GetCharFormat(w, (CHARFORMAT2W*)l);
    case EM_SETBKGNDCOLOR: {
        COLORREF old = Background();
        bkSys_ = w != 0;
        if (!bkSys_) bk_ = (COLORREF)l;
        Invalidate();
        return old;
    }
    case EM_SETEVENTMASK: {
        DWORD old = eventMask_;
        eventMask_ = (DWORD)l;
        return old;
    }
    case EM_GETEVENTMASK:
        return eventMask_;
    case EM_SETTEXTMODE: {
        if (Length() > 0) return E_UNEXPECTED;  // only an empty control changes its mode
        int mode = textMode_;
        if (w & (TM_PLAINTEXT | TM_RICHTEXT)) mode = (mode & ~(TM_PLAINTEXT | TM_RICHTEXT)) | (int)(w & (TM_PLAINTEXT | TM_RICHTEXT));
        if (w & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO))
            mode = (mode & ~(TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO)) | (int)(w & (TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO));
        if (w & (TM_SINGLECODEPAGE | TM_MULTICODEPAGE))
            mode = (mode & ~(TM_SINGLECODEPAGE | TM_MULTICODEPAGE)) | (int)(w & (TM_SINGLECODEPAGE | TM_MULTICODEPAGE));
        textMode_ = mode;
        insertFmt_.reset();
        return 0;
    }
    case EM_GETTEXTMODE:
        return textMode_;
    case EM_EXGETSEL:
        if (l) *(CHARRANGE*)l = CHARRANGE{SelMin(), SelMax()};
        return 0;
    case EM_EXSETSEL:
        if (!l) return SelMax();
        SetRange(((const CHARRANGE*)l)->cpMin, ((const CHARRANGE*)l)->cpMax);
        return SelMax();
    case EM_SETSEL:
        SetRange((LONG)(int)w, (LONG)(int)l);
        return 0;
    case EM_EXLIMITTEXT:
        limit_ = l > 0 ? (UINT)l : 65536u;
        return 0;
    case EM_EXLINEFROMCHAR: {
        int p = (int)l;
        if (p < 0) p = SelMin();
        return LineOf(std::min(p, Length()));
    }
    case EM_LINEFROMCHAR: {
        int p = (int)w;
        if (p < 0) p = SelMin();
        return LineOf(std::min(p, Length()));
    }
    case EM_GETLINECOUNT:
        return (LRESULT)lines_.size();
    case EM_HIDESELECTION:
        forceHideSel_ = w != 0;
        if (!w) hideSel_ = false;
        Invalidate();
        return 0;
    case EM_GETTEXTRANGE: {
        auto* tr = (TEXTRANGEW*)l;
        if (!tr || !tr->lpstrText) return 0;
        int a = std::clamp<int>(tr->chrg.cpMin, 0, Length());
        int b = tr->chrg.cpMax < 0 ? Length() : std::clamp<int>(tr->chrg.cpMax, 0, Length());
        if (b < a) b = a;
        std::copy(text_.begin() + a, text_.begin() + b, tr->lpstrText);
        tr->lpstrText[b - a] = 0;
        return b - a;
    }
    case EM_GETSELTEXT: {
        auto* buf = (LPWSTR)l;
        if (!buf) return 0;
        int a = SelMin(), b = SelMax();
        std::copy(text_.begin() + a, text_.begin() + b, buf);
        buf[b - a] = 0;
        return b - a;
    }
    case EM_SELECTIONTYPE: {
        int n = SelMax() - SelMin();
        return n == 0 ? SEL_EMPTY : (SEL_TEXT | (n > 1 ? SEL_MULTICHAR : 0));
    }
    case EM_GETTEXTLENGTHEX: {
        const auto* g = (const GETTEXTLENGTHEX*)w;
        DWORD flags = g ? g->flags : GTL_DEFAULT;
        LRESULT n = Length();
        if (flags & GTL_USECRLF) n += std::count(text_.begin(), text_.end(), L'\r');
        if ((flags & GTL_NUMBYTES) && g && g->codepage == 1200) n *= 2;
        return n;
    }
    case EM_GETTEXTEX: {
        const auto* g = (const GETTEXTEX*)w;
        if (!g || !l || g->cb == 0) return 0;
        std::wstring s = (g->flags & GT_SELECTION) ? text_.substr((size_t)SelMin(), (size_t)(SelMax() - SelMin())) : text_;
        if (g->flags & GT_USECRLF) s = WithCrLf(s);
        if (g->codepage == 1200) {
            size_t room = g->cb / sizeof(WCHAR);
            if (room == 0) return 0;
            size_t n = std::min(room - 1, s.size());
            std::copy(s.begin(), s.begin() + (long)n, (LPWSTR)l);
            ((LPWSTR)l)[n] = 0;
            return (LRESULT)n;
        }
        int n = WideCharToMultiByte(g->codepage, 0, s.c_str(), (int)s.size(), (LPSTR)l, (int)g->cb - 1,
                                    g->lpDefaultChar, g->lpUsedDefChar);
        ((LPSTR)l)[std::max(0, n)] = 0;
        return n;
    }
    case EM_SETTEXTEX: {
        const auto* st = (const SETTEXTEX*)w;
        std::wstring s;
        if (l) {
            if (!st || st->codepage == 1200) {
                s = (LPCWSTR)l;
            } else {
                const char* bytes = (const char*)l;
                int n = MultiByteToWideChar(st->codepage, 0, bytes, -1, nullptr, 0);
                if (n > 0) {
                    s.assign((size_t)n, L'\0');
                    MultiByteToWideChar(st->codepage, 0, bytes, -1, s.data(), n);
                    s.resize((size_t)n - 1);
                }
            }
        }
        if (st && (st->flags & ST_SELECTION))
            ReplaceSelection(s, (st->flags & ST_KEEPUNDO) ? Undoable::Other : Undoable::None, true, false);
        else
            SetText(s, true);
        return 1;
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTW: {
        const auto* ft = (const FINDTEXTW*)l;
        if (!ft) return -1;
        return Find(w, ft->chrg, ft->lpstrText, nullptr);
    }
    case EM_FINDTEXTEX:
    case EM_FINDTEXTEXW: {
        auto* ft = (FINDTEXTEXW*)l;
        if (!ft) return -1;
        return Find(w, ft->chrg, ft->lpstrText, &ft->chrgText);
    }
    case EM_POSFROMCHAR: {
        // The point comes back through wParam; the index is lParam.
        auto* pt = (POINTL*)w;
        if (!pt || (int)l < 0 || (int)l > Length()) return 0;
        POINT p = PosToPoint((int)l);
        pt->x = p.x;
        pt->y = p.y;
        return 0;
    }
    case EM_CHARFROMPOS: {
        const auto* pt = (const POINTL*)l;
        if (!pt) return 0;
        return PointToPos(POINT{pt->x, pt->y});
    }
    case EM_CANPASTE:
        return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
    case EM_STOPGROUPTYPING:
        lastKind_ = Undoable::None;
        return 0;
    case EM_CANREDO:
    case EM_REDO:
        return 0;
    case EM_SETPASSWORDCHAR:
    case EM_GETPASSWORDCHAR:
    case EM_FMTLINES:
        return 0;
    case EM_SETUNDOLIMIT:
        return w ? 1 : 0;
    }
    return EditCore::Handle(msg, w, l);
}

EditCore* MakeRichEdit(HWND h) { return new RichEdit(h); }

LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    return EditWindowProc(h, msg, w, l, MakeRichEdit);
}

}  // namespace

BOOL RegisterRichEdit() { return RegisterControlClass(RICHEDIT_CLASSW, RichEditProc, IDC_IBEAM); }

}  // namespace tavctl
