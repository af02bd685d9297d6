// The font engine behind the text functions: face matching through
// fontconfig and a map of the system's face names, FreeType faces, realized
// fonts with their metrics and a glyph cache, and the built-in symbol font.
// Nothing here knows about device contexts.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tav::text {

// What chooses a realized font: the fields of a logical font.
struct FontSpec {
    int height = 0;        // < 0: character (em) height; > 0: cell height; 0: default
    int width = 0;         // average character width, 0 = natural
    int escapement = 0;    // tenths of a degree, counter-clockwise
    int weight = 0;        // 0 = normal (400)
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    BYTE charSet = 1;      // DEFAULT_CHARSET
    BYTE quality = 0;
    BYTE pitchAndFamily = 0;
    std::wstring face;

    bool operator==(const FontSpec&) const = default;
};

// The text metrics of a realized font, in pixels.
struct FontMetrics {
    int height = 0, ascent = 0, descent = 0;
    int internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
    int weight = 400, overhang = 0;
    int digitizedAspectX = 96, digitizedAspectY = 96;
    wchar_t firstChar = 0x20, lastChar = 0xFFFC, defaultChar = 0x1F, breakChar = 0x20;
    BYTE italic = 0, underlined = 0, struckOut = 0;
    BYTE pitchAndFamily = 0, charSet = 0;
    int emHeight = 0;
    // Below the baseline for the underline, above it for the strike-out line.
    int underlinePos = 1, underlineSize = 1;
    int strikeoutPos = 0, strikeoutSize = 1;
    // The face's Unicode ranges and code pages (a font signature).
    DWORD unicodeRange[4] = {0, 0, 0, 0};
    DWORD codePageRange[2] = {0, 0};
};

// One glyph: its advance along the baseline and its coverage mask, placed
// relative to the pen position on the baseline (device pixels, y down).
// For a rotated font the mask is the rotated one; the advance is unrotated.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0;     // offset of the mask's top-left pixel
    int width = 0, height = 0;
    std::vector<uint8_t> mask; // width * height coverage values
    bool ready = false;
};

class FontSource;

// A glyph of shaped text, placed along the baseline.
struct ShapedGlyph {
    const Glyph* glyph = nullptr;
    unsigned index = 0;  // the glyph's index in its face
    int x = 0, y = 0;    // pen position from the text's left end (y down)
    int advance = 0;
    int cluster = 0;     // first character (index into the text) it draws
};

// A font at one size and style. Instances are shared and never change once
// made, apart from filling the glyph cache; callers hold TextLock while they
// ask for glyphs.
class RealFont {
public:
    ~RealFont();
    const FontMetrics& Metrics() const { return m_metrics; }
    const FontSpec& Spec() const { return m_spec; }
    // The face name that GetTextFace reports.
    const std::wstring& FaceName() const { return m_faceName; }
    // The family actually used (fontconfig's answer, or the built-in one).
    const std::wstring& FamilyName() const { return m_familyName; }
    bool IsSymbol() const { return m_symbol; }
    bool IsBuiltIn() const { return m_builtIn; }
    int Escapement() const { return m_escapement; }

    int Advance(wchar_t ch) { return Get(ch).advance; }
    const Glyph& Get(wchar_t ch);
    bool HasGlyph(wchar_t ch) const;
    // Shapes the characters [from, from + len) of text (the rest is context
    // for joining) in one direction and appends their glyphs left to right,
    // placed from penX; answers the pen after them. Characters are code
    // points, already made valid.
    int ShapeRun(const uint32_t* text, int textLen, int from, int len, bool rtl, int penX,
                 std::vector<ShapedGlyph>& out);

private:
    friend std::shared_ptr<RealFont> Realize(const FontSpec&);
    RealFont() = default;
    Glyph Render(wchar_t ch);
    Glyph Turned(Glyph g) const;
    const Glyph& GetIndexed(int face, unsigned index);

    FontSpec m_spec;
    FontMetrics m_metrics;
    std::wstring m_faceName, m_familyName;
    bool m_symbol = false, m_builtIn = false;
    int m_escapement = 0;
    std::unique_ptr<FontSource> m_source;
    Glyph m_low[256];
    std::vector<std::unique_ptr<Glyph[]>> m_pages; // 256-glyph pages above 0xFF
    std::unordered_map<uint64_t, Glyph> m_indexed;  // shaped glyphs by face and index
};

// Held around any use of the engine (realizing fonts, reading glyphs).
std::unique_lock<std::recursive_mutex> TextLock();

// A realized font for the logical font; never null (a missing face gives the
// nearest installed one).
std::shared_ptr<RealFont> Realize(const FontSpec& spec);

// The installed family that stands in for a face name of the system (empty
// when the name is not in the map), e.g. "Arial" -> "Liberation Sans".
std::wstring MappedFamily(const std::wstring& face);
// The face name of the built-in symbol font.
const wchar_t* BuiltInSymbolFace();

// A family as EnumFontFamiliesEx reports it.
struct FamilyInfo {
    std::wstring name;
    std::wstring style;       // "Regular"
    bool fixedPitch = false;
    bool serif = false;
    bool symbol = false;
    bool scalable = true;     // false: a bitmap family, enumerated as a raster font
    bool postscript = false;  // Type 1 / CFF outlines
    bool type1 = false;       // Type 1 outlines (FC_FONTFORMAT "Type 1")
    std::vector<BYTE> charSets;
};
// Every family: the installed ones, the faces of the map whose stand-in is
// installed, and the built-in symbol font; sorted by name.
const std::vector<FamilyInfo>& Families();
// Families that enumeration leaves out, so that a test can play a system
// without some font (matching a face is not affected).
void SetFamilyHidden(const std::wstring& name, bool hidden);
bool IsFamilyHidden(const std::wstring& name);

// Script name of a character set ("Western", "Cyrillic" ...).
const wchar_t* ScriptName(BYTE charSet);

// Glyph masks turned about the pen origin by a multiple of 90 degrees, or by
// any angle (sampled).
Glyph RotateGlyph(const Glyph& g, int escapement);

// The built-in symbol font: a mask of size em x em for the character, empty
// when the font has no such glyph.
bool BuiltInSymbolGlyph(wchar_t ch, int em, std::vector<uint8_t>& mask);

}  // namespace tav::text
