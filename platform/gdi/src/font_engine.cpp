// FreeType faces found through fontconfig, realized fonts and their glyphs.
#include "font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav::text {

namespace {

// Takes each wchar_t as a whole code point and does not join surrogate pairs. U+00E9 becomes the
// bytes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
std::string ToUtf8(const std::wstring& w) {
    std::string s;
    for (wchar_t wc : w) {
        uint32_t c = (uint32_t)wc;
        if (c < 0x80) s += (char)c;
        else if (c < 0x800) { s += (char)(0xC0 | (c >> 6)); s += (char)(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { s += (char)(0xE0 | (c >> 12)); s += (char)(0x80 | ((c >> 6) & 0x3F)); s += (char)(0x80 | (c & 0x3F)); }
        else { s += (char)(0xF0 | (c >> 18)); s += (char)(0x80 | ((c >> 12) & 0x3F)); s += (char)(0x80 | ((c >> 6) & 0x3F)); s += (char)(0x80 | (c & 0x3F)); }
    }
    return s;
}

// A null pointer gives an empty string. The lead byte sets how many continuation bytes to expect,
// and reading stops early at a byte that is not one, the terminator included, so a truncated
// sequence does not run past the end.
std::wstring FromUtf8(const char* s) {
    std::wstring w;
    const unsigned char* p = (const unsigned char*)s;
    while (p && *p) {
        uint32_t c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Strips the length bits from the lead byte: the mask is 0x1F for one extra byte, 0x0F for
        // two and 0x07 for three.
        if (extra) c &= (0x3F >> extra);
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) c = (c << 6) | (*p++ & 0x3F);
        w += (wchar_t)c;
    }
    return w;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

const wchar_t kSymbolFace[] = L"Marlett";

// System face names and the installed families that stand in for them
// (metric-compatible where such a family exists).
struct FaceAlias {
    const wchar_t* face;
    const wchar_t* family;
};
const FaceAlias kFaceMap[] = {
    {L"MS Shell Dlg", L"Liberation Sans"},
    {L"MS Shell Dlg 2", L"Liberation Sans"},
    {L"MS Sans Serif", L"Liberation Sans"},
    {L"Microsoft Sans Serif", L"Liberation Sans"},
    {L"Tahoma", L"Liberation Sans"},
    {L"Segoe UI", L"Liberation Sans"},
    {L"Arial", L"Liberation Sans"},
    {L"Helvetica", L"Liberation Sans"},
    {L"System", L"Liberation Sans"},
    {L"Verdana", L"DejaVu Sans"},
    {L"Times New Roman", L"Liberation Serif"},
    {L"Times", L"Liberation Serif"},
    {L"Courier New", L"Liberation Mono"},
    {L"Courier", L"Liberation Mono"},
    {L"Lucida Console", L"Liberation Mono"},
    {L"Consolas", L"Liberation Mono"},
    {L"Terminal", L"Liberation Mono"},
    {L"Fixedsys", L"Liberation Mono"},
};

// The result points into the static table, so it stays valid and must not be freed; null means the
// map does not know the face.
const FaceAlias* FindAlias(const std::wstring& face) {
    for (const FaceAlias& a : kFaceMap)
        if (EqualNoCase(face, a.face)) return &a;
    return nullptr;
}

// One FreeType library for the process, created on first use and never released, since cached
// fonts keep faces that belong to it.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// What fontconfig found. Weight and slant are on fontconfig's own scales, not those of FontSpec,
// and keep these defaults when the pattern names none.
struct Match {
    std::string file;
    int index = 0;
    std::wstring family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// A scalable pattern of the weight, for the caller to add to; null when
// fontconfig cannot start.
FcPattern* ScalablePattern(int lfWeight) {
    static bool ok = FcInit();
    if (!ok) return nullptr;
    FcPattern* p = FcPatternCreate();
    // Zero or a negative weight counts as 400 and anything above 1000 as 1000, before the
    // conversion to fontconfig's scale, where 400 is 80 and 700 is 200.
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(lfWeight <= 0 ? 400 : std::min(lfWeight, 1000)));
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    return p;
}

// The installed font nearest the pattern, which it takes; its file and face
// index in out. Null for none.
FcPattern* BestMatch(FcPattern* p, Match& out) {
    // FcFontMatch expects both substitutions to have been applied to the pattern, in this order.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    // The pattern is released on every path, so callers must not touch it afterwards. What they
    // get back is a second pattern, which they have to destroy.
    FcPatternDestroy(p);
    FcChar8* file = nullptr;
    if (m != nullptr && FcPatternGetString(m, FC_FILE, 0, &file) != FcResultMatch) {
        FcPatternDestroy(m);
        return nullptr;
    }
    if (m != nullptr) {
        // The file string belongs to the matched pattern, so it is copied while that still exists.
        out.file = (const char*)file;
        if (FcPatternGetInteger(m, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    }
    return m;
}

// A match is the nearest font, not necessarily the family asked for: an unknown name still
// succeeds with some other family. That is why out.family reports what was found. An empty family
// leaves the choice to fontconfig's configuration.
bool FontconfigMatch(const std::wstring& family, int lfWeight, bool italic, Match& out) {
    FcPattern* p = ScalablePattern(lfWeight);
    if (p == nullptr) return false;
    if (!family.empty()) FcPatternAddString(p, FC_FAMILY, (const FcChar8*)ToUtf8(family).c_str());
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPattern* m = BestMatch(p, out);
    if (m == nullptr) return false;
    FcChar8* fam = nullptr;
    if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch) out.family = FromUtf8((const char*)fam);
    // The weight and slant actually found let Realize decide whether bold or italic must be
    // synthesized.
    FcPatternGetInteger(m, FC_WEIGHT, 0, &out.weight);
    FcPatternGetInteger(m, FC_SLANT, 0, &out.slant);
    FcPatternDestroy(m);
    return true;
}

// A scalable font that has the character, for text the chosen face and the
// first fallback lack (Chinese, Japanese, Korean names).
bool FontconfigMatchChar(wchar_t ch, int lfWeight, Match& out) {
    FcPattern* p = ScalablePattern(lfWeight);
    if (p == nullptr) return false;
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, (FcChar32)ch);
    FcPatternAddCharSet(p, FC_CHARSET, wanted);
    // The pattern holds its own reference to the set, so this one can go.
    FcCharSetDestroy(wanted);
    FcPattern* m = BestMatch(p, out);
    if (m == nullptr) return false;
    // The best match may still lack the character when no font has it.
    FcCharSet* has = nullptr;
    // The character set belongs to the matched pattern, so it has to be asked before the pattern
    // is destroyed.
    const bool found = FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, (FcChar32)ch);
    FcPatternDestroy(m);
    return found;
}

// Recursive, because a caller that already holds TextLock may call Realize or Families, which lock
// again.
std::recursive_mutex& EngineMutex() {
    static std::recursive_mutex m;
    return m;
}

}  // namespace

// ---------------------------------------------------------------- sources

// A glyph as a source's shaper gives it: the face among the source's
// faces, the index there and the placement in 26.6 pixels.
struct RawGlyph {
    int face = 0;
    unsigned index = 0;
    // Index of the glyph's character in the whole text given to Shape, not within the run.
    int cluster = 0;
    long advance = 0, xOffset = 0, yOffset = 0;
};

// Where a RealFont gets its glyphs. Has and Render go by character; Shape and RenderIndexed belong
// together, since the face number and index that Shape reports are what RenderIndexed takes. A
// source without a shaper overrides neither, and RealFont::ShapeRun then works character by
// character.
class FontSource {
public:
    virtual ~FontSource() = default;
    virtual bool Has(wchar_t ch) const = 0;
    virtual Glyph Render(wchar_t ch) = 0;
    // Shapes [from, from + len) of text in one direction, glyphs left to
    // right; false when the source has no shaper (one glyph per character).
    virtual bool Shape(const uint32_t*, int, int, int, bool, std::vector<RawGlyph>&) { return false; }
    virtual Glyph RenderIndexed(int, unsigned) { return Glyph{}; }
};

namespace {

// A font made of one main face and the fallbacks opened as characters need them. It owns all the
// faces and their shapers. Faces are numbered by slot, and charFallbacks only grows, so a slot
// number stays valid in RealFont's glyph cache and in the slots map.
class FreeTypeSource : public FontSource {
public:
    FT_Face face = nullptr;
    FT_Face fallback = nullptr;  // for characters the face lacks
    // Stays true after a failure too, so a missing fallback is searched for once only.
    bool fallbackTried = false;
    // Pixels per em in each direction, possibly fractional. They must be set before a fallback is
    // opened, because fallbacks are sized from them.
    double emX = 0, emY = 0;
    // Here bold and italic mean that the style has to be synthesized because the matched face
    // lacks it, not merely that it was requested.
    bool bold = false, italic = false, mono = false, symbolMap = false;
    // Whole pixels that synthetic bold adds to a glyph's width and advance.
    int boldExtra = 0;

    // Faces found for single characters the face and the fallback lack.
    std::vector<std::pair<std::string, FT_Face>> charFallbacks;
    // The shaper's fonts over the faces: 0 the face, 1 the fallback, 2 + k
    // the k-th character fallback.
    std::vector<hb_font_t*> shapers;

    ~FreeTypeSource() override {
        // Entries are null for slots that were never shaped with. Each shaper holds its own
        // reference to its face, so FT_Done_Face below gives up only the source's reference.
        for (hb_font_t* f : shapers)
            if (f) hb_font_destroy(f);
        if (face) FT_Done_Face(face);
        if (fallback) FT_Done_Face(fallback);
        for (auto& f : charFallbacks) FT_Done_Face(f.second);
    }

    FT_UInt Index(FT_Face f, wchar_t ch) const {
        uint32_t c = (uint32_t)ch;
        if (f == face && symbolMap) {
            // Symbol charmaps place their glyphs from 0xF000 up, so 'A' (0x41) is looked up at
            // 0xF041 first and by its plain code after that. This applies to the main face only;
            // fallbacks are asked by the plain code.
            FT_UInt gi = c < 0x100 ? FT_Get_Char_Index(f, 0xF000 + c) : 0;
            return gi ? gi : FT_Get_Char_Index(f, c);
        }
        return FT_Get_Char_Index(f, c);
    }

    bool Has(wchar_t ch) const override { return Index(face, ch) != 0; }

    FT_Face Fallback() {
        if (!fallbackTried) {
            fallbackTried = true;
            Match m;
            if (FontconfigMatch(L"DejaVu Sans", bold ? 700 : 400, false, m) &&
                FT_New_Face(Library(), m.file.c_str(), m.index, &fallback) == 0) {
                // At 72 dpi a point is a pixel, so the em in pixels times 64 is the 26.6 size
                // FreeType takes.
                FT_Set_Char_Size(fallback, (FT_F26Dot6)std::lround(emX * 64), (FT_F26Dot6)std::lround(emY * 64), 72, 72);
            } else {
                fallback = nullptr;
            }
        }
        return fallback;
    }

    // The face with a glyph for the character among the fallbacks; its glyph
    // index in gi.
    FT_Face FallbackFor(wchar_t ch, FT_UInt& gi) {
        // Asks the cheap places first: the common fallback, then faces already opened for other
        // characters, and only then fontconfig. A newly found face joins the list and serves later
        // characters as well. On failure the result is null and gi is 0.
        gi = 0;
        if (FT_Face fb = Fallback()) {
            if ((gi = FT_Get_Char_Index(fb, (FT_ULong)ch)) != 0) return fb;
        }
        for (auto& f : charFallbacks)
            if ((gi = FT_Get_Char_Index(f.second, (FT_ULong)ch)) != 0) return f.second;
        Match m;
        if (!FontconfigMatchChar(ch, bold ? 700 : 400, m)) return nullptr;
        // The index is part of the key because one collection file can hold several faces.
        const std::string key = m.file + "#" + std::to_string(m.index);
        for (auto& f : charFallbacks)
            if (f.first == key) return nullptr;  // that face was asked already and lacks it
        FT_Face extra = nullptr;
        if (FT_New_Face(Library(), m.file.c_str(), m.index, &extra) != 0) return nullptr;
        FT_Set_Char_Size(extra, (FT_F26Dot6)std::lround(emX * 64), (FT_F26Dot6)std::lround(emY * 64), 72, 72);
        charFallbacks.emplace_back(key, extra);
        gi = FT_Get_Char_Index(extra, (FT_ULong)ch);
        return gi != 0 ? extra : nullptr;
    }

    Glyph Render(wchar_t ch) override {
        Glyph g;
        g.ready = true;
        if (ch < 0x20 || ch == 0x7F) return g;  // control characters draw nothing
        FT_Face f = face;
        FT_UInt gi = Index(face, ch);
        // Glyph 0 is the face's missing-character glyph. It is what gets drawn when no fallback
        // has the character either, and a symbol font goes straight to it without asking the
        // fallbacks.
        if (!gi && !symbolMap) {
            FT_UInt fgi = 0;
            if (FT_Face fb = FallbackFor(ch, fgi)) { f = fb; gi = fgi; }
        }
        return RenderFace(f, gi);
    }

    // The inverse of SlotFor: slot 3, for example, is charFallbacks[1]. The result is null for
    // slot 1 without a common fallback and for slots past the list.
    FT_Face FaceAt(int slot) const {
        if (slot == 0) return face;
        if (slot == 1) return fallback;
        size_t k = (size_t)slot - 2;
        return k < charFallbacks.size() ? charFallbacks[k].second : nullptr;
    }

    // The index is a glyph index within that slot's face, not a character. A slot without a face
    // gives a blank glyph that is marked ready.
    Glyph RenderIndexed(int slot, unsigned index) override {
        FT_Face f = FaceAt(slot);
        if (!f) {
            Glyph g;
            g.ready = true;
            return g;
        }
        return RenderFace(f, index);
    }

    // The face that draws the character: the font's own, else a fallback
    // (remembered: asking fontconfig for a character no font has is slow).
    int SlotFor(uint32_t ch) {
        // A symbol font stays with its own face for every character.
        if (Index(face, (wchar_t)ch) || symbolMap) return 0;
        auto known = slots.find(ch);
        if (known != slots.end()) return known->second;
        FT_UInt gi = 0;
        FT_Face f = FallbackFor((wchar_t)ch, gi);
        // Slot 0 also stands for a character that no face has, so the main face draws its
        // missing-character glyph. That answer is remembered like any other.
        int slot = 0;
        if (f == fallback && f) slot = 1;
        for (size_t k = 0; f && k < charFallbacks.size(); ++k)
            if (charFallbacks[k].second == f) slot = (int)k + 2;
        slots.emplace(ch, slot);
        return slot;
    }
    std::unordered_map<uint32_t, int> slots;

    // Creates the shaper on first use. HarfBuzz takes the scale from the face at that moment, so
    // the face must already have its size set.
    hb_font_t* ShaperAt(int slot) {
        if ((size_t)slot >= shapers.size()) shapers.resize((size_t)slot + 1, nullptr);
        if (!shapers[slot]) {
            FT_Face f = FaceAt(slot);
            if (!f) return nullptr;
            shapers[slot] = hb_ft_font_create_referenced(f);
            // The load flags match those in RenderFace, so the advances used for shaping are those
            // of the glyphs that get drawn.
            hb_ft_font_set_load_flags(shapers[slot], FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP |
                                                        (mono ? FT_LOAD_TARGET_MONO : 0));
        }
        return shapers[slot];
    }

    bool Shape(const uint32_t* text, int textLen, int from, int len, bool rtl, std::vector<RawGlyph>& out) override {
        // A symbol font is left to the character path, where Index knows about the 0xF000 range.
        if (symbolMap || len <= 0) return false;
        // Pieces of one face each; marks and joiners stay with the face
        // before them when it has them.
        struct Piece {
            int from, len, slot;
        };
        std::vector<Piece> pieces;
        hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
        // Neighbouring characters with the same slot are joined: two Latin letters, a Chinese
        // character from the first character fallback and another Latin letter give slot 0 with
        // length 2, slot 2 with length 1 and slot 0 with length 1.
        for (int i = from; i < from + len; ++i) {
            uint32_t c = text[i];
            int slot = -1;
            if (!pieces.empty()) {
                hb_unicode_general_category_t cat = hb_unicode_general_category(uf, c);
                bool clings = cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                              cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
                              cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
                              cat == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
                // Splitting a mark from its base would stop the shaper from placing one over the
                // other, so the previous face is kept if it has a glyph for the mark; if not, the
                // mark gets a face like any other character.
                FT_Face prev = FaceAt(pieces.back().slot);
                if (clings && prev && FT_Get_Char_Index(prev, c)) slot = pieces.back().slot;
            }
            if (slot < 0) slot = SlotFor(c);
            if (!pieces.empty() && pieces.back().slot == slot) ++pieces.back().len;
            else pieces.push_back(Piece{i, 1, slot});
        }
        // Glyphs are returned left to right. HarfBuzz does that within a piece, but the order of
        // the pieces has to be turned here.
        if (rtl) std::reverse(pieces.begin(), pieces.end());
        hb_buffer_t* buf = hb_buffer_create();
        for (const Piece& p : pieces) {
            hb_font_t* hb = ShaperAt(p.slot);
            if (!hb) continue;
            hb_buffer_clear_contents(buf);
            // The whole text is passed with the piece's range, so letters beyond the piece still
            // influence joining forms, and clusters come out as indices into the whole text.
            hb_buffer_add_utf32(buf, text, textLen, (unsigned)p.from, p.len);
            // Set before the guess, which fills in only what is still unset, such as script and
            // language.
            hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buf);
            hb_shape(hb, buf, nullptr, 0);
            unsigned n = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
            for (unsigned k = 0; k < n; ++k) {
                RawGlyph g;
                g.face = p.slot;
                g.index = info[k].codepoint;
                g.cluster = (int)info[k].cluster;
                g.advance = pos[k].x_advance;
                // Marks without an advance stay at zero, or they would push the following glyphs
                // away from their base.
                if (bold && g.advance) g.advance += boldExtra * 64;
                g.xOffset = pos[k].x_offset;
                g.yOffset = pos[k].y_offset;
                out.push_back(g);
            }
        }
        hb_buffer_destroy(buf);
        return true;
    }

    Glyph RenderFace(FT_Face f, FT_UInt gi) {
        Glyph g;
        g.ready = true;
        FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
        if (mono) flags |= FT_LOAD_TARGET_MONO;
        // A glyph that cannot be loaded comes back blank, with no advance but marked ready, so it
        // is not tried again.
        if (FT_Load_Glyph(f, gi, flags) != 0) return g;
        FT_GlyphSlot slot = f->glyph;
        // Rounds 26.6 to the nearest pixel: 480 units are 7.5 pixels, and (480 + 32) >> 6 gives 8.
        g.advance = (int)((slot->advance.x + 32) >> 6);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (bold) {
                // Thickens horizontally only, so the height still agrees with the metrics. The
                // strength is in 26.6 units, hence the 64, and the advance grows by the same whole
                // pixels.
                FT_Outline_EmboldenXY(&slot->outline, boldExtra * 64, 0);
                g.advance += boldExtra;
            }
            if (italic) {
                // A shear in 16.16 fixed point: 0x366A is about 0.21, so a point 100 pixels above
                // the baseline moves 21 to the right while the baseline stays in place.
                FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        // If rendering fails, the advance is still returned, so the text keeps its spacing.
        if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = (int)bm.width;
        g.height = (int)bm.rows;
        g.left = slot->bitmap_left;
        // FreeType counts the top upwards from the baseline while Glyph counts down, so a bitmap
        // that starts 10 pixels above the baseline gets -10.
        g.top = -slot->bitmap_top;
        g.mask.assign((size_t)g.width * g.height, 0);
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which need not equal the width; the mask in Glyph is
            // packed without padding.
            const unsigned char* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
            uint8_t* dst = g.mask.data() + (size_t)y * g.width;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel with the leftmost in the high bit: x = 10 is bit 0x20 of byte
                // 1. Set bits become full coverage, so callers see the same mask format in both
                // modes.
                for (int x = 0; x < g.width; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                std::memcpy(dst, row, (size_t)g.width);
            }
        }
        return g;
    }
};

// Draws the built-in symbols as squares of em pixels. Realize also uses it as the source of its
// blank font and leaves em at 0 there, so advances are 0.
class SymbolSource : public FontSource {
public:
    int em = 0;
    bool Has(wchar_t ch) const override {
        // Drawn at a small size into a mask that is thrown away, since only the yes or no matters.
        std::vector<uint8_t> m;
        return BuiltInSymbolGlyph(ch, 4, m);
    }
    Glyph Render(wchar_t ch) override {
        Glyph g;
        g.ready = true;
        g.advance = em;
        if (BuiltInSymbolGlyph(ch, em, g.mask)) {
            g.width = g.height = em;
            g.left = 0;
            // The square stands on the baseline, in line with SymbolMetrics, where the ascent is
            // em and the descent 0.
            g.top = -em;
        } else {
            // A character without a symbol draws nothing but still advances by em.
            g.mask.clear();
        }
        return g;
    }
};

int Round(double v) { return (int)std::lround(v); }

}  // namespace

// ---------------------------------------------------------------- RealFont

RealFont::~RealFont() = default;

bool RealFont::HasGlyph(wchar_t ch) const { return m_source && m_source->Has(ch); }

Glyph RealFont::Render(wchar_t ch) { return Turned(m_source->Render(ch)); }

// Turns a glyph by the font's escapement while its advance stays that of the upright glyph,
// measured along the baseline. Marking it ready here covers sources that return a default Glyph;
// otherwise Get would render it again on each call.
Glyph RealFont::Turned(Glyph g) const {
    if (m_escapement % 3600 != 0) {
        int adv = g.advance;
        g = RotateGlyph(g, m_escapement);
        g.advance = adv;
    }
    g.ready = true;
    return g;
}

const Glyph& RealFont::GetIndexed(int face, unsigned index) {
    // The face fills the upper 32 bits and the glyph index the lower: face 2 with index 5 is
    // 0x200000005. The same index in two faces means two different glyphs.
    const uint64_t key = ((uint64_t)(uint32_t)face << 32) | index;
    auto it = m_indexed.find(key);
    if (it != m_indexed.end()) return it->second;
    // ShapeRun keeps the address of the returned glyph while it adds further ones, so m_indexed
    // must be a container whose elements stay in place on insertion.
    return m_indexed.emplace(key, Turned(m_source->RenderIndexed(face, index))).first->second;
}

// Appends the run's glyphs to out in left-to-right order for either direction and returns the pen
// position after the run, which can serve as penX for the next one.
int RealFont::ShapeRun(const uint32_t* text, int textLen, int from, int len, bool rtl, int penX,
                       std::vector<ShapedGlyph>& out) {
    std::vector<RawGlyph> raw;
    if (m_source && m_source->Shape(text, textLen, from, len, rtl, raw)) {
        // Positions are summed in 26.6 and rounded once each, so the run's
        // width does not drift.
        long pen = (long)penX * 64;
        for (const RawGlyph& r : raw) {
            ShapedGlyph g;
            g.glyph = &GetIndexed(r.face, r.index);
            g.index = r.index;
            g.x = (int)((pen + r.xOffset + 32) >> 6);
            // The offset points up and g.y points down, so it is negated; the 32 rounds to the
            // nearest pixel.
            g.y = (int)((32 - r.yOffset) >> 6);
            g.cluster = r.cluster;
            long next = pen + r.advance;
            // The difference of two rounded positions, so the advances add up exactly to the run's
            // width. Three glyphs of 474 units (7.4 pixels) from pen 0 end at 7, 15 and 22: their
            // advances are 7, 8 and 7, where rounding each alone would give 21.
            g.advance = (int)((next + 32) >> 6) - (int)((pen + 32) >> 6);
            pen = next;
            out.push_back(g);
        }
        return (int)((pen + 32) >> 6);
    }
    // One glyph per character; a right-to-left run is laid from its last
    // character, with mirrored brackets.
    int x = penX;
    for (int k = 0; k < len; ++k) {
        // For a right-to-left run with from 4 and len 3 this visits 6, 5 and 4.
        int i = rtl ? from + len - 1 - k : from + k;
        uint32_t c = text[i];
        if (rtl) {
            FriBidiChar m = 0;
            // In right-to-left text an opening bracket is drawn with the shape of the closing one.
            // Only the glyph changes; the cluster still points to the original character.
            if (fribidi_get_mirror_char(c, &m)) c = m;
        }
        ShapedGlyph g;
        g.glyph = &Get((wchar_t)c);
        g.index = c;
        g.x = x;
        g.cluster = i;
        g.advance = g.glyph->advance;
        x += g.advance;
        out.push_back(g);
    }
    return x;
}

// Renders a glyph on first use and then hands out the stored one. Codes below 256 sit in a flat
// array, the rest in pages of 256 that are allocated when needed: U+4E2D is entry 0x2D of page
// 0x4E.
const Glyph& RealFont::Get(wchar_t ch) {
    uint32_t c = (uint32_t)ch;
    if (c < 256) {
        Glyph& g = m_low[c];
        if (!g.ready) g = Render(ch);
        return g;
    }
    // Codes past the end of Unicode become the replacement character, which also limits how far
    // the page table can grow.
    if (c > 0x10FFFF) c = 0xFFFD;
    size_t page = c >> 8;
    // Growing the table moves only the page pointers, not the glyphs, so references returned
    // earlier remain valid.
    if (m_pages.size() <= page) m_pages.resize(page + 1);
    if (!m_pages[page]) m_pages[page].reset(new Glyph[256]);
    Glyph& g = m_pages[page][c & 0xFF];
    if (!g.ready) g = Render((wchar_t)c);
    return g;
}

// The mutex is held for as long as the caller keeps the returned object, so a discarded result
// locks nothing.
std::unique_lock<std::recursive_mutex> TextLock() {
    return std::unique_lock<std::recursive_mutex>(EngineMutex());
}

const wchar_t* BuiltInSymbolFace() { return kSymbolFace; }

// The symbol face maps to itself, and a face the map does not know gives an empty string.
std::wstring MappedFamily(const std::wstring& face) {
    if (EqualNoCase(face, kSymbolFace)) return kSymbolFace;
    const FaceAlias* a = FindAlias(face);
    return a ? a->family : L"";
}

namespace {

// Two specs with equal keys share one font in Realize, so a field that affects the result has to
// be part of the key. The face is lower-cased, which makes "ARIAL" and "Arial" one entry, and
// comes last because it is the only part of free length and content.
std::string SpecKey(const FontSpec& s) {
    std::string k;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d|%d|%d|%d|%d%d%d|%d|%d|%d|", s.height, s.width, s.escapement, s.weight,
                  s.italic, s.underline, s.strikeOut, s.charSet, s.quality, s.pitchAndFamily);
    k = buf;
    for (wchar_t c : s.face) k += ToUtf8(std::wstring(1, (wchar_t)std::towlower(c)));
    return k;
}

void SymbolMetrics(FontMetrics& m, int em) {
    m.height = em;
    m.ascent = em;
    m.descent = 0;
    m.internalLeading = 0;
    m.externalLeading = 0;
    m.aveCharWidth = em;
    m.maxCharWidth = em;
    m.emHeight = em;
    m.firstChar = 0x20;
    m.lastChar = 0xFF;
    m.defaultChar = 0x20;
    m.breakChar = 0x20;
    m.pitchAndFamily = 0x50 | 0x06;  // decorative, vector, TrueType; fixed pitch
    m.charSet = 2;                   // SYMBOL_CHARSET
    m.underlinePos = 1;
    // A line is a fourteenth of the em but at least one pixel: 28 gives 2, and 13 gives 1.
    m.underlineSize = std::max(1, em / 14);
    m.strikeoutPos = em / 2;
    m.strikeoutSize = m.underlineSize;
    m.codePageRange[0] = 0x80000000u;  // symbol code page
}

}  // namespace

// Returns the font for a spec, from the cache when it was made before. The result is not null:
// with no usable face it is a blank font with plausible metrics. Metrics are worked out in the
// font's design units and scaled to pixels, and the glyph source is sized at the same time so that
// both agree.
std::shared_ptr<RealFont> Realize(const FontSpec& specIn) {
    auto lock = TextLock();
    static std::unordered_map<std::string, std::shared_ptr<RealFont>> cache;
    FontSpec spec = specIn;
    // Sizes beyond any screen are cut down (and nothing overflows when
    // they are negated).
    const int kMaxSize = 16384;
    spec.height = std::clamp(spec.height, -kMaxSize, kMaxSize);
    // A negative width means the same as a positive one. Values below -kMaxSize are replaced
    // before any negation, since the lowest int has no positive counterpart.
    spec.width = std::min(spec.width < 0 ? (spec.width < -kMaxSize ? kMaxSize : -spec.width) : spec.width, kMaxSize);
    // Built after the limits are applied, so sizes that end up equal share one font.
    std::string key = SpecKey(spec);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Past 512 entries, fonts that only the cache still holds are dropped. Those in use elsewhere
    // stay, so the cache can remain above that number.
    if (cache.size() > 512) {
        for (auto i = cache.begin(); i != cache.end();) {
            if (i->second.use_count() == 1) i = cache.erase(i);
            else ++i;
        }
    }

    std::shared_ptr<RealFont> font(new RealFont());
    font->m_spec = spec;
    // The second modulo brings negative angles into 0 to 3599: -900 becomes 2700.
    font->m_escapement = ((spec.escapement % 3600) + 3600) % 3600;
    FontMetrics& m = font->m_metrics;
    m.weight = spec.weight <= 0 ? 400 : spec.weight;
    m.italic = spec.italic ? 1 : 0;
    m.underlined = spec.underline ? 1 : 0;
    m.struckOut = spec.strikeOut ? 1 : 0;

    // The face: the built-in symbol font, a mapped system face, or whatever
    // fontconfig finds for the name.
    std::wstring face = spec.face;
    if (EqualNoCase(face, kSymbolFace)) {
        int em;
        // Cell height and em are the same for the symbol font, so the sign of the height makes no
        // difference here.
        if (spec.height < 0) em = -spec.height;
        else if (spec.height > 0) em = spec.height;
        else em = 13;
        em = std::max(1, em);
        auto src = std::make_unique<SymbolSource>();
        src->em = em;
        font->m_source = std::move(src);
        font->m_faceName = kSymbolFace;
        font->m_familyName = kSymbolFace;
        font->m_symbol = true;
        font->m_builtIn = true;
        SymbolMetrics(m, em);
        m.weight = spec.weight <= 0 ? 400 : spec.weight;
        cache[key] = font;
        return font;
    }

    std::wstring family, reported;
    // With no name given, pitch and family choose the face: fixed pitch or the modern family, then
    // roman, and Arial for the rest.
    if (face.empty()) {
        BYTE fam = spec.pitchAndFamily & 0xF0;
        BYTE pitch = spec.pitchAndFamily & 0x03;
        if (pitch == 1 /*FIXED_PITCH*/ || fam == 0x30 /*FF_MODERN*/) reported = L"Courier New";
        else if (fam == 0x10 /*FF_ROMAN*/) reported = L"Times New Roman";
        else reported = L"Arial";
        // Used without a null check, which holds only as long as the three names above remain in
        // kFaceMap.
        family = FindAlias(reported)->family;
    } else if (const FaceAlias* a = FindAlias(face)) {
        family = a->family;
        // Reports the table's spelling, so "arial" comes back as "Arial".
        reported = a->face;
    } else {
        // Leaves reported empty, which is how the code below recognizes a name the map does not
        // know.
        family = face;
    }

    Match match;
    bool haveMatch = FontconfigMatch(family, m.weight, spec.italic, match);
    auto src = std::make_unique<FreeTypeSource>();
    if (!haveMatch || FT_New_Face(Library(), match.file.c_str(), match.index, &src->face) != 0) {
        // No usable font at all: a blank font with sane metrics.
        src->face = nullptr;
        int em = spec.height < 0 ? -spec.height : spec.height > 0 ? spec.height : 13;
        // The height is split four to one: 20 gives an ascent of 16 and a descent of 4.
        m.height = std::max(1, em);
        m.ascent = m.height * 4 / 5;
        m.descent = m.height - m.ascent;
        m.emHeight = em;
        m.aveCharWidth = m.maxCharWidth = std::max(1, em / 2);
        font->m_faceName = reported.empty() ? face : reported;
        font->m_familyName = font->m_faceName;
        font->m_source = std::make_unique<SymbolSource>();
        cache[key] = font;
        return font;
    }
    font->m_familyName = match.family;
    // A face the map does not know keeps the requested name only when the
    // installed family has it; otherwise the stand-in's name is reported.
    if (!reported.empty()) font->m_faceName = reported;
    else if (EqualNoCase(match.family, face)) font->m_faceName = match.family;
    else font->m_faceName = match.family;

    FT_Face f = src->face;
    // A face without an 'A' in its default charmap may be a symbol font. If it has a symbol
    // charmap, that one is selected and Index starts looking in the 0xF000 range.
    if (!FT_Get_Char_Index(f, 'A')) {
        for (int i = 0; i < f->num_charmaps; ++i)
            if (f->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
                FT_Set_Charmap(f, f->charmaps[i]);
                src->symbolMap = true;
                font->m_symbol = true;
            }
    }

    // These tables belong to the face and must not be freed; each pointer is null when the font
    // lacks the table.
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(f, FT_SFNT_OS2);
    TT_HoriHeader* hhea = (TT_HoriHeader*)FT_Get_Sfnt_Table(f, FT_SFNT_HHEA);
    TT_Postscript* post = (TT_Postscript*)FT_Get_Sfnt_Table(f, FT_SFNT_POST);
    // Design units per em; the substitute keeps the divisions below from dividing by zero.
    double upem = f->units_per_EM ? f->units_per_EM : 1000;
    double winAscent, winDescent;
    // FreeType marks a missing OS/2 table with version 0xFFFF. Without usable values there, the
    // face's own ascender and descender define the cell, the descender being negative below the
    // baseline, and fixed shares of the em are used if those come to nothing.
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    } else {
        winAscent = f->ascender;
        winDescent = -f->descender;
        if (winAscent + winDescent <= 0) { winAscent = upem * 0.9; winDescent = upem * 0.2; }
    }
    double cell = winAscent + winDescent;

    double em;
    // A negative height gives the em itself, a positive one the whole cell. With 1000 units per em
    // and a cell of 1250, -20 gives an em of 20 and a cell of 25, while 20 gives an em of 16. Zero
    // means a cell of 16 pixels.
    if (spec.height < 0) em = -spec.height;
    else if (spec.height > 0) em = spec.height * upem / cell;
    else em = 16 * upem / cell;
    double scale = em / upem;
    m.emHeight = Round(em);
    m.ascent = Round(winAscent * scale);
    if (spec.height > 0) {
        m.height = spec.height;
        // Taken as the remainder, so that ascent and descent add up exactly to the requested
        // height whatever the rounding did.
        m.descent = m.height - m.ascent;
    } else {
        m.descent = Round(winDescent * scale);
        m.height = m.ascent + m.descent;
    }
    m.internalLeading = std::max(0, m.height - m.emHeight);
    if (hhea) {
        // The part of the line gap that the cell has not already used up. With a gap of 100, a
        // cell of 1250 and an hhea extent of 1200, 50 units remain, which is 1 pixel at an em of
        // 20 and 1000 units per em.
        double gap = hhea->Line_Gap - (cell - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, Round(gap * scale));
    }

    double avgUnits = (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : upem / 2;
    double xscale = 1.0;
    // The requested width is that of the average character: if that would be 10 pixels wide, a
    // width of 15 stretches the font by 1.5. Zero keeps the natural proportions.
    if (spec.width > 0 && avgUnits * scale > 0) xscale = spec.width / (avgUnits * scale);
    src->emY = em;
    src->emX = em * xscale;
    FT_Set_Char_Size(f, (FT_F26Dot6)std::lround(src->emX * 64), (FT_F26Dot6)std::lround(src->emY * 64), 72, 72);

    bool faceBold = match.weight >= FC_WEIGHT_DEMIBOLD;
    bool faceItalic = match.slant != FC_SLANT_ROMAN;
    // Thickens only when the request is for 600 or more and the matched face is lighter than
    // demibold, so a face that is already bold is not emboldened twice.
    src->bold = m.weight >= 600 && !faceBold;
    // One pixel for each 24 of the em, rounded, and at least one: an em of 48 gives 2.
    src->boldExtra = std::max(1, Round(em / 24.0));
    src->italic = spec.italic && !faceItalic;
    src->mono = spec.quality == 3;  // NONANTIALIASED_QUALITY

    m.aveCharWidth = std::max(1, Round(avgUnits * scale * xscale));
    double maxUnits = hhea ? hhea->advance_Width_Max : upem;
    // Includes the pixels that RenderFace adds to each advance when it emboldens.
    m.maxCharWidth = std::max(1, Round(maxUnits * scale * xscale)) + (src->bold ? src->boldExtra : 0);
    if (src->bold) m.overhang = 0;
    if (post) {
        // The font gives the position as negative below the baseline, the metrics as a positive
        // distance: -150 units at a scale of 0.02 become 3 pixels. Both values are at least 1, so
        // that the line stays visible and below the baseline.
        m.underlinePos = std::max(1, Round(-post->underlinePosition * scale));
        m.underlineSize = std::max(1, Round(post->underlineThickness * scale));
    } else {
        m.underlinePos = std::max(1, m.descent / 2);
        m.underlineSize = std::max(1, m.emHeight / 14);
    }
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        m.strikeoutPos = Round(os2->yStrikeoutPosition * scale);
        m.strikeoutSize = std::max(1, Round(os2->yStrikeoutSize * scale));
    } else {
        m.strikeoutPos = m.ascent / 3;
        m.strikeoutSize = m.underlineSize;
    }
    if (os2 && os2->version != 0xFFFF) {
        m.unicodeRange[0] = (DWORD)os2->ulUnicodeRange1;
        m.unicodeRange[1] = (DWORD)os2->ulUnicodeRange2;
        m.unicodeRange[2] = (DWORD)os2->ulUnicodeRange3;
        m.unicodeRange[3] = (DWORD)os2->ulUnicodeRange4;
        // The code page fields exist only from version 1 of the table on.
        if (os2->version >= 1) {
            m.codePageRange[0] = (DWORD)os2->ulCodePageRange1;
            m.codePageRange[1] = (DWORD)os2->ulCodePageRange2;
        }
    }

    bool fixed = FT_IS_FIXED_WIDTH(f);
    std::wstring lower;
    for (wchar_t c : match.family) lower += (wchar_t)std::towlower(c);
    // A variable-pitch face is classed by its name: "Liberation Serif" counts as roman, while a
    // name that also contains "sans" counts as swiss, like all remaining ones.
    BYTE familyBits = fixed ? 0x30 : (lower.find(L"serif") != std::wstring::npos && lower.find(L"sans") == std::wstring::npos) ? 0x10 : 0x20;
    // The low bit is set for a variable-pitch font; 2 and 4 mark an outline
    // (TrueType) font.
    m.pitchAndFamily = (BYTE)(familyBits | 0x06 | (fixed ? 0 : 0x01));
    // DEFAULT_CHARSET is a request and not a real character set, so it is reported as 0. Other
    // requested sets are echoed without asking the face whether it covers them.
    if (font->m_symbol) m.charSet = 2;
    else m.charSet = spec.charSet == 1 /*DEFAULT_CHARSET*/ ? 0 : spec.charSet;
    m.firstChar = 0x1E;
    m.lastChar = 0xFFFC;
    m.defaultChar = 0x1F;
    m.breakChar = 0x20;

    font->m_source = std::move(src);
    cache[key] = font;
    return font;
}

// ---------------------------------------------------------------- rotation

Glyph RotateGlyph(const Glyph& g, int escapement) {
    // Angles are tenths of a degree, counter-clockwise, brought into 0 to 3599.
    int esc = ((escapement % 3600) + 3600) % 3600;
    if (esc == 0 || g.width == 0 || g.height == 0) return g;
    Glyph r;
    r.advance = g.advance;
    r.ready = true;
    const int w = g.width, h = g.height, L = g.left, T = g.top;
    // Does no bounds check, so callers must keep x and y inside the upright mask.
    auto src = [&](int x, int y) { return g.mask[(size_t)y * w + x]; };
    // Quarter turns copy pixels one for one, so nothing is blurred and a black-and-white mask
    // stays that way.
    if (esc == 900) {
        // With y pointing down, a quarter turn takes (x, y) to (y, -x). A 4 by 10 glyph at left 1,
        // top -10 becomes 10 by 4 at left -10, top -5, and its last column becomes the first row.
        r.width = h; r.height = w; r.left = T; r.top = -L - w;
        r.mask.resize((size_t)w * h);
        for (int j = 0; j < r.height; ++j)
            for (int i = 0; i < r.width; ++i) r.mask[(size_t)j * r.width + i] = src(w - 1 - j, i);
        return r;
    }
    if (esc == 2700) {
        // The opposite quarter turn takes (x, y) to (-y, x), so the bottom row of the upright
        // glyph becomes the first column.
        r.width = h; r.height = w; r.left = -T - h; r.top = L;
        r.mask.resize((size_t)w * h);
        for (int j = 0; j < r.height; ++j)
            for (int i = 0; i < r.width; ++i) r.mask[(size_t)j * r.width + i] = src(j, h - 1 - i);
        return r;
    }
    if (esc == 1800) {
        r.width = w; r.height = h; r.left = -L - w; r.top = -T - h;
        r.mask.resize((size_t)w * h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) r.mask[(size_t)j * w + i] = src(w - 1 - i, h - 1 - j);
        return r;
    }
    // Any other angle: the rotated box, each pixel sampled bilinearly from
    // the upright mask through the inverse rotation.
    double a = esc * M_PI / 1800.0, c = std::cos(a), s = std::sin(a);
    // Forward: (dx, dy) -> (dx c + dy s, -dx s + dy c).
    double xs[4] = {(double)L, (double)L + w, (double)L, (double)L + w};
    double ys[4] = {(double)T, (double)T, (double)T + h, (double)T + h};
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    for (int k = 0; k < 4; ++k) {
        double X = xs[k] * c + ys[k] * s, Y = -xs[k] * s + ys[k] * c;
        minx = std::min(minx, X); maxx = std::max(maxx, X);
        miny = std::min(miny, Y); maxy = std::max(maxy, Y);
    }
    // Rounded outwards on all sides, so no partly covered pixel is lost at the edges.
    r.left = (int)std::floor(minx);
    r.top = (int)std::floor(miny);
    r.width = (int)std::ceil(maxx) - r.left;
    r.height = (int)std::ceil(maxy) - r.top;
    r.mask.assign((size_t)r.width * r.height, 0);
    for (int j = 0; j < r.height; ++j)
        for (int i = 0; i < r.width; ++i) {
            // Works from pixel centres, hence the halves here and the half taken off again below,
            // which makes whole numbers in dx and dy fall on the centres of source pixels.
            double X = r.left + i + 0.5, Y = r.top + j + 0.5;
            // Inverse: (X, Y) -> (X c - Y s, X s + Y c).
            double dx = X * c - Y * s - L - 0.5, dy = X * s + Y * c - T - 0.5;
            int x0 = (int)std::floor(dx), y0 = (int)std::floor(dy);
            double fx = dx - x0, fy = dy - y0;
            double v = 0;
            // Bit 0 of q picks the right neighbour and bit 1 the lower one. For fx 0.25 and fy 0.5
            // the weights are 0.375, 0.125, 0.375 and 0.125. Neighbours outside the mask count as
            // empty, which makes the edges fade out.
            for (int q = 0; q < 4; ++q) {
                int xx = x0 + (q & 1), yy = y0 + (q >> 1);
                if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                double wgt = ((q & 1) ? fx : 1 - fx) * ((q >> 1) ? fy : 1 - fy);
                v += wgt * src(xx, yy);
            }
            r.mask[(size_t)j * r.width + i] = (uint8_t)std::min(255.0, v + 0.5);
        }
    return r;
}

// ---------------------------------------------------------------- enumeration

const wchar_t* ScriptName(BYTE cs) {
    switch (cs) {
    case 0: return L"Western";
    case 2: return L"Symbol";
    case 161: return L"Greek";
    case 162: return L"Turkish";
    case 163: return L"Vietnamese";
    case 177: return L"Hebrew";
    case 178: return L"Arabic";
    case 186: return L"Baltic";
    case 204: return L"Cyrillic";
    case 222: return L"Thai";
    case 238: return L"Central European";
    // An empty string and not null, so the result can be used as text without a test.
    default: return L"";
    }
}

namespace {
// The list is reached only through the two functions below, which hold TextLock while they use it.
std::vector<std::wstring>& HiddenFamilies() {
    static std::vector<std::wstring> v;
    return v;
}
}  // namespace

void SetFamilyHidden(const std::wstring& name, bool hidden) {
    auto lock = TextLock();
    auto& v = HiddenFamilies();
    // The name is compared without regard to case and stored at most once, so hiding a family
    // twice is undone by showing it once.
    auto it = std::find_if(v.begin(), v.end(), [&](const std::wstring& n) { return EqualNoCase(n, name); });
    if (hidden && it == v.end()) v.push_back(name);
    if (!hidden && it != v.end()) v.erase(it);
}

// Families does not apply this list, so whoever enumerates fonts has to ask here for each name.
bool IsFamilyHidden(const std::wstring& name) {
    auto lock = TextLock();
    for (const auto& n : HiddenFamilies())
        if (EqualNoCase(n, name)) return true;
    return false;
}

const std::vector<FamilyInfo>& Families() {
    auto lock = TextLock();
    // Built on the first call and unchanged afterwards, so the returned reference remains usable
    // once the lock is gone. Fonts installed later do not appear until the process restarts.
    static std::vector<FamilyInfo> list;
    static bool built = false;
    if (built) return list;
    built = true;
    // Gathers the faces of a family into one entry and, being ordered, also sets the order of the
    // final list.
    std::map<std::wstring, FamilyInfo> byName;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FONTFORMAT, FC_CHARSET, nullptr);
        FcFontSet* fs = FcFontList(nullptr, pat, os);
        // One typical letter stands for each character set: a family counts as supporting the set
        // when one of its faces has that letter.
        static const struct { BYTE cs; FcChar32 probe; } probes[] = {
            {0, 0x00E9}, {238, 0x0141}, {204, 0x0416}, {161, 0x03A9}, {162, 0x011F},
            {186, 0x0172}, {163, 0x01A0}, {177, 0x05D0}, {178, 0x0627}, {222, 0x0E01}};
        for (int i = 0; fs && i < fs->nfont; ++i) {
            FcPattern* p = fs->fonts[i];
            FcChar8* fam = nullptr;
            if (FcPatternGetString(p, FC_FAMILY, 0, &fam) != FcResultMatch) continue;
            std::wstring name = FromUtf8((const char*)fam);
            // Finds the entry an earlier face of the family made, or creates it. The flags and
            // character sets below are only added to, so one fixed-pitch face marks the whole
            // family.
            FamilyInfo& info = byName[name];
            info.name = name;
            info.style = L"Regular";
            int spacing = FC_PROPORTIONAL;
            if (FcPatternGetInteger(p, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO) info.fixedPitch = true;
            FcChar8* format = nullptr;
            if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
                std::string f = (const char*)format;
                if (f == "Type 1" || f == "CFF") info.postscript = true;
                if (f == "Type 1") info.type1 = true;
            }
            std::wstring lower;
            for (wchar_t c : name) lower += (wchar_t)std::towlower(c);
            info.serif = lower.find(L"serif") != std::wstring::npos && lower.find(L"sans") == std::wstring::npos;
            FcCharSet* chars = nullptr;
            if (FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) == FcResultMatch && chars) {
                bool latin = FcCharSetHasChar(chars, 'A');
                for (auto& pr : probes)
                    if (FcCharSetHasChar(chars, pr.probe) &&
                        std::find(info.charSets.begin(), info.charSets.end(), pr.cs) == info.charSets.end())
                        info.charSets.push_back(pr.cs);
                // A face with neither an 'A' nor a probe letter, in a family that has gathered no
                // character set so far, is taken for a symbol font.
                if (!latin && info.charSets.empty()) info.symbol = true;
            }
        }
        if (fs) FcFontSetDestroy(fs);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        // Bitmap families with no outline face of the same name: raster
        // fonts to the enumeration.
        FcPattern* bitmaps = FcPatternCreate();
        FcPatternAddBool(bitmaps, FC_SCALABLE, FcFalse);
        FcObjectSet* bitmapObjects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
        FcFontSet* bitmapSet = FcFontList(nullptr, bitmaps, bitmapObjects);
        for (int i = 0; bitmapSet && i < bitmapSet->nfont; ++i) {
            FcChar8* fam = nullptr;
            if (FcPatternGetString(bitmapSet->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch) continue;
            std::wstring name = FromUtf8((const char*)fam);
            // Skips names that already have a scalable face, as well as further bitmap faces of a
            // family added a moment ago.
            if (byName.count(name)) continue;
            FamilyInfo& info = byName[name];
            info.name = name;
            info.style = L"Regular";
            info.scalable = false;
            int spacing = FC_PROPORTIONAL;
            if (FcPatternGetInteger(bitmapSet->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO)
                info.fixedPitch = true;
        }
        if (bitmapSet) FcFontSetDestroy(bitmapSet);
        FcObjectSetDestroy(bitmapObjects);
        FcPatternDestroy(bitmaps);
    }
    for (auto& [name, info] : byName) {
        // After these two steps every family has at least one character set.
        if (info.symbol && info.charSets.empty()) info.charSets.push_back(2);
        if (info.charSets.empty()) info.charSets.push_back(0);
        // For example, {204, 0, 161} becomes {0, 161, 204}.
        std::sort(info.charSets.begin(), info.charSets.end(), [](BYTE a, BYTE b) {
            // Western first, then by value.
            return (a == 0) != (b == 0) ? a == 0 : a < b;
        });
    }
    for (const FaceAlias& a : kFaceMap) {
        auto it = byName.find(a.family);
        if (it == byName.end() || byName.count(a.face)) continue;
        FamilyInfo alias = it->second;
        alias.name = a.face;
        alias.postscript = false;
        alias.type1 = false;
        byName[a.face] = alias;
    }
    // The built-in symbol face is listed even when fontconfig could not start, and replaces an
    // installed family of the same name.
    FamilyInfo sym;
    sym.name = kSymbolFace;
    sym.style = L"Regular";
    sym.symbol = true;
    sym.charSets = {2};
    byName[kSymbolFace] = sym;
    for (auto& [name, info] : byName) list.push_back(info);
    return list;
}

}  // namespace tav::text
