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

// Gives each character a small id into a table of format overrides, with id 0 meaning the default
// format alone. Setting a format changes the default, the ids of a range, or the format waiting
// for the next insertion; measuring and drawing turn an id back into a full format with Overlay
// and then into a cached font. EditCore supplies the text, selection and lines, and the overridden
// methods give it fonts, colours, breaks and notifications. Handle dispatches the rich edit
// messages and leaves the rest to EditCore. A paragraph break is a lone CR inside and becomes CRLF
// where text goes out in that form.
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
    // For these attributes the CFM_ mask bit and the CFE_ effect bit have the same value, so the
    // mask itself selects the effect bits to replace.
    DWORD eff = mask & kEffectBits;
    f.effects = (f.effects & ~eff) | (cf.dwEffects & eff);
    // Bold and weight are two views of one attribute, and setting either updates the other.
    // CFM_BOLD gives 700 or 400; when a CHARFORMAT2 names both, the weight is applied later and
    // wins.
    if (mask & CFM_BOLD) f.weight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (mask & CFM_COLOR) {
        f.color = cf.crTextColor;
        // The automatic colour bit is not among kEffectBits; it travels with the colour, under
        // CFM_COLOR.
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
    // Comes after the clearing above, so that bold set through a short record still records its
    // weight, which Overlay copies only under CFM_WEIGHT.
    if (mask & CFM_BOLD) mask |= CFM_WEIGHT;
    f.mask |= mask;
}

// An override laid over a complete format.
Format Overlay(const Format& base, const Format& o) {
    // Only attributes in the override's mask replace the base, and the result keeps the base's
    // mask. An override of just CFM_ITALIC on a 200-twip default gives italic at 200 twips, and
    // follows the default if that size changes later.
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
    // XOR leaves the effect bits that are not equal. The automatic bits count as part of their
    // colours, since equal stored colours can still show differently.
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

// fmt_ holds one id per character and table_ the override behind each id. table_ only grows, so
// ids already stored stay valid. fonts_ owns the font handles, while fontById_ borrows them for
// quick lookup at the control's own resolution.
class RichEdit final : public EditCore {
public:
    explicit RichEdit(HWND h) : EditCore(h, true) {
        table_.push_back(Format{});  // id 0: no override
        SetDefaultFromFont(BaseFont());
        // With the automatic bits set, text follows the system colour at the time it is painted;
        // the values stored below are what GetCharFormat reports.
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
        // Sized to the table rather than to id, so one growth covers all ids interned so far.
        // Entries are made on demand and dropped when the default format changes.
        if (id >= fontById_.size()) fontById_.resize(table_.size(), nullptr);
        if (!fontById_[id]) fontById_[id] = FontOf(Effective(id), Dpi());
        return fontById_[id];
    }
    COLORREF ColorAt(int pos, COLORREF fallback) override {
        if (!IsWindowEnabled(hwnd_)) return GetSysColor(COLOR_GRAYTEXT);
        Format f = Effective(IdAt(pos));
        return (f.effects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : f.color;
    }
    Asked<COLORREF> PaintBackground(HDC dc, const RECT& client) override {
        HBRUSH b = CreateSolidBrush(Background());
        FillRect(dc, &client, b);
        DeleteObject(b);
        return {GetSysColor(COLOR_WINDOWTEXT), true};
    }
    bool Notify(UINT code) override {
        DWORD need = 0;
        if (code == EN_CHANGE) need = ENM_CHANGE;
        if (code == EN_UPDATE) need = ENM_UPDATE;
        if (code == EN_HSCROLL || code == EN_VSCROLL) need = ENM_SCROLL;
        // These codes go out only if the program asked for them through the event mask, which
        // starts at 0. A suppressed one answers true because the window is still alive.
        if (need && !(eventMask_ & need)) return true;
        return tavctl::NotifyCommand(hwnd_, (WORD)code).alive;
    }
    bool SelectionChanged() override {
        // The waiting format belongs to the old caret place, so a selection report drops it, even
        // one with the same range.
        insertFmt_.reset();
        const int a = SelMin(), b = SelMax();
        if (a == reportedA_ && b == reportedB_) return true;
        // Recorded even while ENM_SELCHANGE is off, so turning it on later does not report an old
        // change.
        reportedA_ = a;
        reportedB_ = b;
        if (!(eventMask_ & ENM_SELCHANGE)) return true;
        SELCHANGE sc{};
        sc.chrg = CHARRANGE{a, b};
        sc.seltyp = a == b ? SEL_EMPTY : (WORD)(SEL_TEXT | (b - a > 1 ? SEL_MULTICHAR : 0));
        return tavctl::Notify(hwnd_, EN_SELCHANGE, &sc.nmhdr).alive;
    }
    void FormatInserted(int pos, int count) override {
        if (count <= 0 || plain()) return;
        uint32_t id;
        // The new characters already have their slots at pos. They take the waiting format, else
        // that of the character before, else that of the one now after them, else the default;
        // typing at the end of a bold word stays bold.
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
            // The LF of a pair is skipped, so CRLF gives one break and not two; a lone LF is
            // turned into CR below.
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
        // Past the last character, as with a caret at the end, the waiting format counts first and
        // then that of the last character, matching what an insertion there would take.
        if (pos >= (int)fmt_.size()) {
            if (insertFmt_) return *insertFmt_;
            return fmt_.back();
        }
        return fmt_[(size_t)std::max(0, pos)];
    }
    Format Effective(uint32_t id) const { return id == 0 ? def_ : Overlay(def_, table_[id]); }
    uint32_t Intern(const Format& f) {
        // An override that sets nothing is the default, id 0. Equal overrides share one id, so
        // comparing ids is enough to find the runs of a format.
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

    // The font of a format at a resolution (dots per inch).
    HFONT FontOf(const Format& f, int dpi) {
        // Bold is covered by the weight, and colours do not affect a font, so formats that differ
        // only in colour share one. The resolution is in the key because a printer needs other
        // pixel sizes than the screen.
        auto key = std::make_tuple(f.height, f.weight, f.effects & (CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT),
                                   f.face, f.charset, dpi);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        LOGFONTW lf{};
        // A twip is 1/1440 inch, and a negative height asks for character height rather than cell
        // height: 200 twips at 96 dpi gives 13 pixels, so lfHeight is -13.
        lf.lfHeight = -MulDiv(f.height, dpi, 1440);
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
        // The reverse of FontOf, with rounding: -13 at 96 dpi comes back as 195 twips. Colours,
        // offset and the automatic bits are not part of a font and stay.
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
        // fonts_ can stay, as its keys carry the full description; the list by id cannot, since an
        // id may now stand for another font.
        fontById_.clear();
    }
    static bool ValidSize(UINT cb, bool* two) {
        *two = cb == sizeof(CHARFORMAT2W);
        // Only the two exact record sizes pass. The memcpy calls in SetCharFormat and
        // GetCharFormat rely on cbSize being no larger than a CHARFORMAT2W.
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
    // Selects cpMin to cpMax (-1: the end); a cpMin of -1 deselects. False
    // when the parent destroyed the control on hearing of the change.
    [[nodiscard]] bool SetRange(LONG cpMin, LONG cpMax) {
        if (cpMin == -1) return SetSel(caret_, caret_, true);
        if (cpMax < 0) cpMax = Length();
        return SetSel(std::max<LONG>(0, cpMin), cpMax, true);
    }

    // ---- message handlers
    LRESULT OnSetBackgroundColor(bool system, COLORREF color);
    LRESULT OnSetEventMask(DWORD mask);
    LRESULT OnSetTextMode(WPARAM mode);
    LRESULT OnExGetSel(CHARRANGE* out) const;
    LRESULT OnExSetSel(const CHARRANGE* range);
    void OnExLimitText(LPARAM limit) { limit_ = limit > 0 ? (UINT)limit : 65536u; }
    LRESULT LineFromChar(int pos) const;
    void OnHideSelection(bool hide);
    LRESULT OnGetTextRange(TEXTRANGEW* range) const;
    LRESULT OnGetSelText(LPWSTR out) const;
    LRESULT OnSelectionType() const;
    LRESULT OnGetTextLengthEx(const GETTEXTLENGTHEX* how) const;
    LRESULT OnGetTextEx(const GETTEXTEX* how, void* out) const;
    LRESULT OnSetTextEx(const SETTEXTEX* how, const void* text);
    LRESULT OnFindText(WPARAM flags, const FINDTEXTW* what);
    LRESULT OnFindTextEx(WPARAM flags, FINDTEXTEXW* what);
    LRESULT OnPointFromChar(POINTL* out, int pos);
    LRESULT OnCharFromPoint(const POINTL* pt);
    LRESULT OnFormatRange(bool render, const FORMATRANGE* range);
    void ReleaseFormatRangeFonts();
    std::vector<int> XsOn(HDC dc, int dpi, int from, int to);

    Format def_;
    std::vector<Format> table_;
    // Set by formatting an empty selection; without a value, the next insertion takes its
    // neighbour's format. A selection report or a mode change clears it.
    std::optional<uint32_t> insertFmt_;
    std::vector<HFONT> fontById_;  // fonts of the effective formats, by override id
    std::map<std::tuple<LONG, WORD, DWORD, std::wstring, BYTE, int>, HFONT> fonts_;
    bool bkSys_ = true;
    COLORREF bk_ = 0;
    DWORD eventMask_ = 0;
    int textMode_ = TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
    // The last range SelectionChanged saw, which keeps EN_SELCHANGE from repeating for an
    // unchanged one.
    int reportedA_ = 0, reportedB_ = 0;
};

LRESULT RichEdit::SetCharFormat(WPARAM scope, const CHARFORMAT2W* cf) {
    bool two = false;
    if (!cf || !ValidSize(cf->cbSize, &two)) return 0;
    CHARFORMAT2W in{};
    // Copying only cbSize bytes keeps a short record from being read past its end; the rest of the
    // copy stays zero.
    std::memcpy(&in, cf, cf->cbSize);
    const DWORD mask = cf->dwMask;
    if (scope == SCF_DEFAULT || plain()) {
        // A plain-text control has one format for all its text.
        Apply(def_, in, mask, two);
        def_.mask = CFM_ALL2;
    } else {
        int a = SelMin(), b = SelMax();
        if (scope & SCF_ALL) {
            // SCF_ALL changes the default too, so it works on an empty control and shapes text
            // typed into it later.
            a = 0;
            b = Length();
            Apply(def_, in, mask, two);
            def_.mask = CFM_ALL2;
        } else if ((scope & SCF_WORD) && a == b) {
            a = WordStart(a);
            b = WordEnd(b);
        }
        // With nothing selected the change is kept for the next insertion. It starts from the
        // waiting format if there is one, so bold and then italic add up, else from the character
        // before the caret. No existing text changes, hence no Relayout.
        if (a == b && !(scope & SCF_ALL)) {
            Format f = table_[IdAt(a > 0 ? a - 1 : a)];
            if (insertFmt_) f = table_[*insertFmt_];
            Apply(f, in, mask, two);
            insertFmt_ = Intern(f);
            return 1;
        }
        // Each distinct id is translated once and the answer reused: 1000 characters in two
        // formats need two calls of Intern. Attributes outside the mask survive, so a size set
        // over partly bold text keeps the bold.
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
    // A changed default can alter the font behind any id, so the list is dropped before Relayout.
    fontById_.clear();
    Relayout();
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
            // At a caret the answer is the format an insertion would take: the waiting one, else
            // that of the character before, or at position 0 that of the first character.
            uint32_t id = insertFmt_ ? *insertFmt_ : IdAt(a > 0 ? a - 1 : a);
            Fill(&out, Effective(id), all, two);
        } else {
            Format first = Effective(fmt_[a]);
            DWORD mask = all;
            uint32_t last = fmt_[a];
            for (int i = a + 1; i < b; ++i) {
                if (fmt_[i] == last) continue;
                last = fmt_[i];
                // The mask keeps just the attributes equal across the selection, and comparing
                // each run with the first is enough for that. With a bold and a plain character of
                // one size, CFM_BOLD and CFM_WEIGHT go while CFM_SIZE stays.
                mask &= ~Differences(first, Effective(last));
            }
            Fill(&out, first, mask, two);
        }
    }
    std::memcpy(cf, &out, cf->cbSize);
    return out.dwMask;
}

LRESULT RichEdit::Find(WPARAM flags, const CHARRANGE& range, LPCWSTR what, CHARRANGE* found) {
    // Set first, so that a search that finds nothing leaves -1 in both ends.
    if (found) *found = CHARRANGE{-1, -1};
    if (!what || !*what) return -1;
    const std::wstring needle = what;
    const int n = Length(), len = (int)needle.size();
    const bool down = (flags & FR_DOWN) != 0, matchCase = (flags & FR_MATCHCASE) != 0;
    const bool whole = (flags & FR_WHOLEWORD) != 0;
    int lo, hi;
    // Searching down runs from cpMin to cpMax; without FR_DOWN, cpMin is the upper end and cpMax
    // the lower. In a long enough text, 10 to 0 with a needle of 3 tries position 7 first and goes
    // down to 0.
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
        // Neighbours are looked up in the whole text, not just the range, so "cat" at the end of
        // "concat" is no whole word even when the range starts at the c of "cat".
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

// ---------------------------------------------------------------- message handlers
// EM_SETBKGNDCOLOR: the system's window colour, or one of the program's; answers the old one.
LRESULT RichEdit::OnSetBackgroundColor(bool system, COLORREF color) {
    // The answer is the colour in effect, so it must be taken before bkSys_ and bk_ change.
    COLORREF old = Background();
    bkSys_ = system;
    if (!system) bk_ = color;
    Invalidate();
    return old;
}

LRESULT RichEdit::OnSetEventMask(DWORD mask) {
    DWORD old = eventMask_;
    eventMask_ = mask;
    return old;
}

// Only an empty control changes its mode; each pair of modes is set apart,
// and asking for both modes of a pair (or for no mode at all) is refused.
LRESULT RichEdit::OnSetTextMode(WPARAM w) {
    constexpr int kPairs[] = {TM_PLAINTEXT | TM_RICHTEXT, TM_SINGLELEVELUNDO | TM_MULTILEVELUNDO,
                              TM_SINGLECODEPAGE | TM_MULTICODEPAGE};
    WPARAM known = 0;
    for (int pair : kPairs) {
        if ((w & pair) == (WPARAM)pair) return E_INVALIDARG;
        known |= (WPARAM)pair;
    }
    if ((w & known) == 0 || (w & ~known) != 0) return E_INVALIDARG;
    if (Length() > 0) return E_UNEXPECTED;
    int mode = textMode_;
    // Only pairs that w mentions are replaced: TM_PLAINTEXT alone turns off TM_RICHTEXT and leaves
    // the undo and code page modes. All checks came earlier, so a refused request changes nothing.
    for (int pair : kPairs)
        if (w & pair) mode = (mode & ~pair) | (int)(w & pair);
    textMode_ = mode;
    insertFmt_.reset();
    return 0;
}

LRESULT RichEdit::OnExGetSel(CHARRANGE* out) const {
    if (out) *out = CHARRANGE{SelMin(), SelMax()};
    return 0;
}

LRESULT RichEdit::OnExSetSel(const CHARRANGE* range) {
    if (range && !SetRange(range->cpMin, range->cpMax)) return 0;
    return SelMax();
}

LRESULT RichEdit::LineFromChar(int pos) const {
    // A negative index asks for the line where the selection starts; one past the end counts as
    // the end.
    if (pos < 0) pos = SelMin();
    return LineOf(std::min(pos, Length()));
}

void RichEdit::OnHideSelection(bool hide) {
    forceHideSel_ = hide;
    if (!hide) hideSel_ = false;
    Invalidate();
}

LRESULT RichEdit::OnGetTextRange(TEXTRANGEW* tr) const {
    if (!tr || !tr->lpstrText) return 0;
    int a = std::clamp<int>(tr->chrg.cpMin, 0, Length());
    int b = tr->chrg.cpMax < 0 ? Length() : std::clamp<int>(tr->chrg.cpMax, 0, Length());
    // A reversed range gives an empty string. The message carries no buffer size, so the caller
    // must provide room for b - a characters and the terminator.
    if (b < a) b = a;
    std::copy(text_.begin() + a, text_.begin() + b, tr->lpstrText);
    tr->lpstrText[b - a] = 0;
    return b - a;
}

LRESULT RichEdit::OnGetSelText(LPWSTR out) const {
    if (!out) return 0;
    int a = SelMin(), b = SelMax();
    std::copy(text_.begin() + a, text_.begin() + b, out);
    out[b - a] = 0;
    return b - a;
}

LRESULT RichEdit::OnSelectionType() const {
    int n = SelMax() - SelMin();
    return n == 0 ? SEL_EMPTY : (SEL_TEXT | (n > 1 ? SEL_MULTICHAR : 0));
}

LRESULT RichEdit::OnGetTextLengthEx(const GETTEXTLENGTHEX* g) const {
    DWORD flags = g ? g->flags : GTL_DEFAULT;
    LRESULT n = Length();
    // Each stored CR goes out as two characters: a, CR, b counts 3, or 4 with GTL_USECRLF, which
    // makes 8 bytes in UTF-16.
    if (flags & GTL_USECRLF) n += std::count(text_.begin(), text_.end(), L'\r');
    if ((flags & GTL_NUMBYTES) && g && g->codepage == 1200) n *= 2;
    return n;
}

// The text (or the selection) in UTF-16 (code page 1200) or another code page.
LRESULT RichEdit::OnGetTextEx(const GETTEXTEX* g, void* out) const {
    if (!g || !out || g->cb == 0) return 0;
    std::wstring s = (g->flags & GT_SELECTION) ? text_.substr((size_t)SelMin(), (size_t)(SelMax() - SelMin())) : text_;
    if (g->flags & GT_USECRLF) s = WithCrLf(s);
    if (g->codepage == 1200) {
        // cb is in bytes and one place goes to the terminator: 10 bytes hold 4 characters. Longer
        // text is cut, with added LFs counted.
        size_t room = g->cb / sizeof(WCHAR);
        if (room == 0) return 0;
        size_t n = std::min(room - 1, s.size());
        std::copy(s.begin(), s.begin() + (long)n, (LPWSTR)out);
        ((LPWSTR)out)[n] = 0;
        return (LRESULT)n;
    }
    int n = WideCharToMultiByte(g->codepage, 0, s.c_str(), (int)s.size(), (LPSTR)out, (int)g->cb - 1,
                                g->lpDefaultChar, g->lpUsedDefChar);
    ((LPSTR)out)[std::max(0, n)] = 0;
    return n;
}

// Sets the whole text or the selection, from UTF-16 or another code page.
LRESULT RichEdit::OnSetTextEx(const SETTEXTEX* st, const void* text) {
    std::wstring s;
    if (text) {
        if (!st || st->codepage == 1200) {
            s = (LPCWSTR)text;
        } else {
            const char* bytes = (const char*)text;
            int n = MultiByteToWideChar(st->codepage, 0, bytes, -1, nullptr, 0);
            if (n > 0) {
                s.assign((size_t)n, L'\0');
                MultiByteToWideChar(st->codepage, 0, bytes, -1, s.data(), n);
                // Given a length of -1, the conversion counts the terminator as well: three ASCII
                // letters give 4, cut back to 3 here.
                s.resize((size_t)n - 1);
            }
        }
    }
    if (st && (st->flags & ST_SELECTION))
        (void)ReplaceSelection(s, (st->flags & ST_KEEPUNDO) ? Undoable::Other : Undoable::None, true, false);
    else
        (void)SetText(s, true);
    return 1;
}

LRESULT RichEdit::OnFindText(WPARAM flags, const FINDTEXTW* ft) {
    return ft ? Find(flags, ft->chrg, ft->lpstrText, nullptr) : -1;
}

LRESULT RichEdit::OnFindTextEx(WPARAM flags, FINDTEXTEXW* ft) {
    return ft ? Find(flags, ft->chrg, ft->lpstrText, &ft->chrgText) : -1;
}

// EM_POSFROMCHAR: the point comes back through wParam; the index is lParam.
LRESULT RichEdit::OnPointFromChar(POINTL* out, int pos) {
    // Length() itself is a valid index, the place after the last character; a bad index leaves the
    // point untouched.
    if (!out || pos < 0 || pos > Length()) return 0;
    POINT p = PosToPoint(pos);
    out->x = p.x;
    out->y = p.y;
    return 0;
}

LRESULT RichEdit::OnCharFromPoint(const POINTL* pt) { return pt ? PointToPos(POINT{pt->x, pt->y}) : 0; }

// The fonts made for another resolution than the control's go.
void RichEdit::ReleaseFormatRangeFonts() {
    const int own = Dpi();
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // Fonts at the control's own resolution stay, because fontById_ holds their handles. The
        // others serve only format passes, which make them again when needed.
        if (std::get<5>(it->first) == own) {
            ++it;
            continue;
        }
        DeleteObject(it->second);
        it = fonts_.erase(it);
    }
}

// The x of each character boundary of [from, to) on a DC, from `from`.
std::vector<int> RichEdit::XsOn(HDC dc, int dpi, int from, int to) {
    // One entry more than there are characters, starting at 0, so the difference of two neighbours
    // is a character's width.
    std::vector<int> xs((size_t)(to - from) + 1, 0), dx;
    for (int i = from; i < to;) {
        HFONT f = FontOf(Effective(IdAt(i)), dpi);
        HGDIOBJ old = SelectObject(dc, f);
        if (text_[i] == L'\t') {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            const int step = 8 * std::max(1, (int)tm.tmAveCharWidth);
            // Moves to the next multiple of eight average widths: with a step of 56, x 60 goes to
            // 112, and a tab standing exactly on 56 also goes to 112.
            xs[i + 1 - from] = (xs[i - from] / step + 1) * step;
            SelectObject(dc, old);
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < to && text_[j] != L'\t' && IdAt(j) == IdAt(i)) ++j;
        dx.assign((size_t)(j - i), 0);
        SIZE sz{};
        GetTextExtentExPointW(dc, text_.data() + i, j - i, 0, nullptr, dx.data(), &sz);
        SelectObject(dc, old);
        for (int k = 0; k < j - i; ++k) xs[i + 1 + k - from] = xs[i - from] + dx[k];
        i = j;
    }
    return xs;
}

// EM_FORMATRANGE: lays out (and with render draws) the range's lines from
// the top of the rectangle while they fit; answers the first character
// left out. A NULL range releases what earlier calls made.
LRESULT RichEdit::OnFormatRange(bool render, const FORMATRANGE* fr) {
    if (!fr) {
        ReleaseFormatRangeFonts();
        return 0;
    }
    HDC dc = fr->hdc;
    if (!dc) return 0;
    const int n = Length();
    int pos = std::clamp<int>(fr->chrg.cpMin, 0, n);
    const int end = fr->chrg.cpMax < 0 ? n : std::clamp<int>(fr->chrg.cpMax, pos, n);
    const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX)), dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    // The rectangle comes in twips and is turned into device pixels: 8640 at 600 dpi is 3600.
    const RECT rc{MulDiv(fr->rc.left, dpiX, 1440), MulDiv(fr->rc.top, dpiY, 1440), MulDiv(fr->rc.right, dpiX, 1440),
                  MulDiv(fr->rc.bottom, dpiY, 1440)};
    const int width = std::max<int>(1, rc.right - rc.left);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    // metrics keeps selecting other fonts, so the first one is noted here. It has to go back at
    // the end, because a font still selected into a DC must not be deleted by a later release.
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    auto metrics = [&](int p) {
        SelectObject(dc, FontOf(Effective(IdAt(p)), dpiY));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        return tm;
    };
    int y = rc.top;
    bool full = false;
    std::vector<Line> lines;
    while (pos < end && !full) {
        int pe = pos, brk = 0;
        while (pe < end && !IsBreakAt(pe, &brk)) ++pe;
        if (pe >= end) brk = 0;
        const std::vector<int> xs = XsOn(dc, dpiY, pos, pe);
        lines.clear();
        // An empty paragraph skips Wrap and still gets one line, so blank lines take up height.
        if (pe > pos)
            Wrap(pos, pe, brk, xs, width, lines);
        else
            lines.push_back(Line{pos, 0, brk});
        for (const Line& ln : lines) {
            // The largest ascent and descent are taken separately, so mixed fonts share a
            // baseline: with ascents of 20 and 12, the smaller text starts 8 pixels lower. An
            // empty line is measured by the font at its start.
            int ascent = 0, descent = 0;
            for (int p = ln.start; p < ln.start + std::max(1, ln.len); ++p) {
                if (p > ln.start && IdAt(p) == IdAt(p - 1)) continue;  // a run's font measured once
                const TEXTMETRICW tm = metrics(p);
                ascent = std::max(ascent, (int)tm.tmAscent);
                descent = std::max(descent, (int)(tm.tmHeight - tm.tmAscent));
            }
            // Checked before drawing, so a line is drawn whole or left out. Its start becomes the
            // answer, from which the caller can continue on the next page.
            if (y + ascent + descent > rc.bottom) {
                pos = ln.start;
                full = true;
                break;
            }
            for (int k = ln.start; render && k < ln.start + ln.len;) {
                if (text_[k] == L'\t') {
                    ++k;
                    continue;
                }
                int j = k + 1;
                while (j < ln.start + ln.len && text_[j] != L'\t' && IdAt(j) == IdAt(k)) ++j;
                // Needed for more than the ascent: metrics also leaves the run's font selected for
                // ExtTextOutW.
                const TEXTMETRICW tm = metrics(k);
                SetTextColor(dc, ColorAt(k, text));
                // xs counts from the paragraph's start, so the line's own offset is taken off to
                // bring wrapped lines back to the left edge.
                ExtTextOutW(dc, rc.left + xs[k - pos] - xs[ln.start - pos], y + ascent - tm.tmAscent, ETO_CLIPPED,
                            &rc, text_.data() + k, (UINT)(j - k), nullptr);
                k = j;
            }
            y += ascent + descent;
        }
        // Steps over the break character, so the next pass starts with a new paragraph.
        if (!full) pos = std::min(pe + brk, end);
    }
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    return pos;
}

LRESULT RichEdit::Handle(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case EM_SETCHARFORMAT: return SetCharFormat(w, (const CHARFORMAT2W*)l);
    case EM_GETCHARFORMAT: return GetCharFormat(w, (CHARFORMAT2W*)l);
    case EM_SETBKGNDCOLOR: return OnSetBackgroundColor(w != 0, (COLORREF)l);
    case EM_SETEVENTMASK: return OnSetEventMask((DWORD)l);
    case EM_GETEVENTMASK: return eventMask_;
    case EM_SETTEXTMODE: return OnSetTextMode(w);
    case EM_GETTEXTMODE: return textMode_;
    case EM_EXGETSEL: return OnExGetSel((CHARRANGE*)l);
    case EM_EXSETSEL: return OnExSetSel((const CHARRANGE*)l);
    // The casts through int keep -1 negative when the message parameters are 64 bits wide.
    case EM_SETSEL: (void)SetRange((LONG)(int)w, (LONG)(int)l); return 0;
    case EM_EXLIMITTEXT: OnExLimitText(l); return 0;
    case EM_EXLINEFROMCHAR: return LineFromChar((int)l);
    case EM_LINEFROMCHAR: return LineFromChar((int)w);
    case EM_GETLINECOUNT: return (LRESULT)lines_.size();
    case EM_HIDESELECTION: OnHideSelection(w != 0); return 0;
    case EM_GETTEXTRANGE: return OnGetTextRange((TEXTRANGEW*)l);
    case EM_GETSELTEXT: return OnGetSelText((LPWSTR)l);
    case EM_SELECTIONTYPE: return OnSelectionType();
    case EM_GETTEXTLENGTHEX: return OnGetTextLengthEx((const GETTEXTLENGTHEX*)w);
    case EM_GETTEXTEX: return OnGetTextEx((const GETTEXTEX*)w, (void*)l);
    case EM_SETTEXTEX: return OnSetTextEx((const SETTEXTEX*)w, (const void*)l);
    case EM_FINDTEXT:
    case EM_FINDTEXTW: return OnFindText(w, (const FINDTEXTW*)l);
    case EM_FINDTEXTEX:
    case EM_FINDTEXTEXW: return OnFindTextEx(w, (FINDTEXTEXW*)l);
    case EM_POSFROMCHAR: return OnPointFromChar((POINTL*)w, (int)l);
    case EM_CHARFROMPOS: return OnCharFromPoint((const POINTL*)l);
    case EM_FORMATRANGE: return OnFormatRange(w != 0, (const FORMATRANGE*)l);
    case EM_CANPASTE: return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
    case EM_STOPGROUPTYPING: lastKind_ = Undoable::None; return 0;
    case EM_CANREDO:
    case EM_REDO: return 0;
    case EM_SETPASSWORDCHAR:
    case EM_GETPASSWORDCHAR:
    case EM_FMTLINES: return 0;
    case EM_SETUNDOLIMIT: return w ? 1 : 0;
    }
    return EditCore::Handle(msg, w, l);
}

// EditWindowProc is given this as a factory, which is how the shared window procedure comes to
// work with a RichEdit.
EditCore* MakeRichEdit(HWND h) { return new RichEdit(h); }

LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    return EditWindowProc(h, msg, w, l, MakeRichEdit);
}

}  // namespace

BOOL RegisterRichEdit() { return RegisterControlClass(RICHEDIT_CLASSW, RichEditProc, IDC_IBEAM); }

}  // namespace tavctl
