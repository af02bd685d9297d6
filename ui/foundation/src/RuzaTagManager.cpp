/*
 * Reads style settings out of text made of elements such as <TAG>value</TAG> and turns them into
 * numbers, geometry, colours, image lists and renderer or tooltip parameters. A manager holds the
 * text in m_strBuffer. A reader cuts its element out of that buffer and passes the trimmed value
 * to the matching parser, and parsers of compound values put it in a manager of their own and read
 * the inner tags the same way. Because reading consumes the text, the order of reads matters where
 * tag names repeat at different depths. The static colours m_clrBase and m_clrTarget are shared by
 * all managers and steer the retinting of what is read.
 */
#include "ui/foundation/RuzaTagManager.h"

#include "ui/foundation/RuzaSystemData.h"

#include "afx/app.h"
#include "core/codepage.h"
#include "resources/resources.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaControlRendererParams.h"
#include "ui/foundation/RuzaToolTipParams.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <cwchar>
#include <utility>

namespace {

// Numbers read as the 32-bit C library reads them: decimal, leading white
// space and a sign allowed, digits up to the first other character, clamped
// to the 32-bit range.
int ToNumber(const CString& text) {
    // wcstoll itself stops at the 64-bit limits, so a digit run of any length still ends at
    // INT_MAX or INT_MIN below. Text without leading digits gives 0, and "12px" gives 12.
    long long value = wcstoll(text.GetString(), nullptr, 10);
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return (int)value;
}

const TCHAR kListDelimiter[] = _T(",");
// "TRANSPARENT" not given in an image description.
constexpr COLORREF kColorNotGiven = 0xFF000000;
// Hues this far apart (0..1) belong to different colour families.
constexpr double kHueFamily = 0.2;

// Keeps the low eight bits instead of clamping: 300 becomes 44 and -1 becomes 255.
BYTE LowByte(const CString& text) {
    return (BYTE)(ToNumber(text) & 0xFF);
}

}  // namespace

// Retinting is off while either of the two is kNoColor. Being static, the pair also applies to the
// temporary managers that the parsers create for nested values.
COLORREF CRuzaTagManager::m_clrBase = kNoColor;
COLORREF CRuzaTagManager::m_clrTarget = kNoColor;

CRuzaTagManager::CRuzaTagManager(LPCTSTR text) {
    SetBuffer(text);
}

// A null text is accepted and leaves an empty buffer, in which every lookup fails.
void CRuzaTagManager::SetBuffer(LPCTSTR text) {
    m_strBuffer = text != nullptr ? text : _T("");
}

void CRuzaTagManager::SetBuffer(CString&& text) {
    m_strBuffer = std::move(text);
}

// Replaces the buffer with a text resource, converted from the ANSI code page to wide characters.
// On any failure the old buffer stays as it was, because m_strBuffer is assigned only after the
// conversion has worked.
BOOL CRuzaTagManager::LoadFromResource(LPCTSTR name, LPCTSTR type) {
    if (name == nullptr || type == nullptr)
        return FALSE;
    const HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResource(module, name, type);
    if (resource == nullptr)
        return FALSE;
    HGLOBAL loaded = ::LoadResource(module, resource);
    if (loaded == nullptr)
        return FALSE;
    const char* bytes = (const char*)::LockResource(loaded);
    const DWORD size = ::SizeofResource(module, resource);
    BOOL result = FALSE;
    if (bytes != nullptr) {
        // The text ends at its first NUL, and at the resource's end at the latest.
        DWORD length = 0;
        while (length < size && bytes[length] != 0)
            ++length;
        // This first call only measures. The byte count is passed explicitly since the resource
        // need not end in a NUL, and zero length is kept away from the API, which rejects it.
        const int chars = length > 0 ? ::MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, nullptr, 0) : 0;
        // An empty resource is a success and gives an empty buffer; zero characters from a
        // non-empty one means the conversion failed.
        if (length == 0 || chars > 0) {
            CString text;
            if (chars > 0) {
                ::MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, text.GetBufferSetLength(chars), chars);
                // With an explicit byte count the conversion writes no terminator, so the length
                // has to be given here and cannot be searched for.
                text.ReleaseBuffer(chars);
            }
            m_strBuffer = std::move(text);
            result = TRUE;
        }
    }
    ::FreeResource(loaded);
    return result;
}

// Where the first element `tag` lies: its start, its value and its end.
// No strings are made: a style load looks up thousands of tags, most of
// them absent.
BOOL CRuzaTagManager::FindElement(LPCTSTR tag, int& start, int& content, int& closing, int& end) const {
    // An empty name would match a bare "<>", so it is refused along with null.
    if (tag == nullptr || tag[0] == 0)
        return FALSE;
    const size_t tagLength = wcslen(tag);
    const std::wstring& buffer = m_strBuffer.Std();
    const wchar_t* text = buffer.data();
    const size_t length = buffer.size();
    // The length test comes first so that the comparison cannot run past the end of the buffer.
    // The 2 stands for the angle brackets; the 3 in isClose adds the slash. Names must match
    // exactly, in case too, with no blanks or attributes inside the brackets.
    auto isOpen = [&](size_t i) {
        return i + tagLength + 2 <= length && wmemcmp(text + i + 1, tag, tagLength) == 0 &&
               text[i + 1 + tagLength] == L'>';
    };
    auto isClose = [&](size_t i) {
        return i + tagLength + 3 <= length && text[i + 1] == L'/' && wmemcmp(text + i + 2, tag, tagLength) == 0 &&
               text[i + 2 + tagLength] == L'>';
    };
    // Returns length when no bracket is left, which is the value that ends both loops below.
    auto nextBracket = [&](size_t from) -> size_t {
        const wchar_t* found = from < length ? wmemchr(text + from, L'<', length - from) : nullptr;
        return found != nullptr ? (size_t)(found - text) : length;
    };

    // Every bracket is tried whatever element encloses it, so the first match in the text wins
    // even if it lies inside another element. Callers that want an outer tag must remove the inner
    // blocks first.
    size_t i = nextBracket(0);
    while (i < length && !isOpen(i))
        i = nextBracket(i + 1);
    if (i >= length)
        return FALSE;
    start = (int)i;
    // For <X>12</X> the results are start 0, content 3, closing 5 and end 9: the value is
    // [content, closing) and the whole element is [start, end).
    content = (int)(i + tagLength + 2);
    int depth = 1;
    // Counts nested elements of the same name, so <A><A>1</A></A> yields the outer pair and not
    // the text up to the first closing tag. Tags of other names are stepped over one character at
    // a time.
    for (i = nextBracket((size_t)content); i < length; i = nextBracket(i)) {
        if (isOpen(i)) {
            ++depth;
            i += tagLength + 2;
        } else if (isClose(i)) {
            if (--depth == 0) {
                closing = (int)i;
                end = (int)(i + tagLength + 3);
                return TRUE;
            }
            i += tagLength + 3;
        } else {
            ++i;
        }
    }
    // The opening tag was never balanced. start and content may already be written here, so the
    // outputs count only when the result is TRUE.
    return FALSE;
}

// Takes the first such element out of the buffer and returns its trimmed content. A second call
// with the same tag therefore finds the next element of that name, and what remains can still be
// read as a plain list. If the tag is not found, value and buffer are unchanged.
BOOL CRuzaTagManager::ExtractTag(LPCTSTR tag, CString& value) {
    int start = 0, content = 0, closing = 0, end = 0;
    if (!FindElement(tag, start, content, closing, end))
        return FALSE;
    value = m_strBuffer.Mid(content, closing - content);
    value.Trim();
    m_strBuffer.Delete(start, end - start);
    return TRUE;
}

// Keeps only the content of the first such element and drops everything around it, so later reads
// see just that section. The buffer is untouched if the tag is not found.
BOOL CRuzaTagManager::NarrowToTag(LPCTSTR tag) {
    int start = 0, content = 0, closing = 0, end = 0;
    if (!FindElement(tag, start, content, closing, end))
        return FALSE;
    // In place: a whole style text is neither copied nor allocated again.
    m_strBuffer.Truncate(closing);
    // The tail had to be cut first: closing counts from the old start of the buffer and would
    // point too far right once the head is gone.
    m_strBuffer.Delete(0, content);
    m_strBuffer.Trim();
    return TRUE;
}

// Splits text at each delimiter. With trim and without keepEmpty, "a, ,b" gives a and b; with
// keepEmpty it gives three items. Text that holds no delimiter gives no items and FALSE, not one
// item, and ParseColor relies on that to recognise a single number. The array is emptied before
// text is read, so text must not be one of its elements.
BOOL CRuzaTagManager::SplitString(const CString& text, const CString& delimiter, CStringArray& items, BOOL trim,
                                  BOOL keepEmpty) {
    items.RemoveAll();
    if (text.IsEmpty())
        return FALSE;
    CString rest = text;
    if (trim)
        rest.Trim();
    if (rest.IsEmpty() || delimiter.IsEmpty())
        return FALSE;
    int at = rest.Find(delimiter);
    while (at >= 0) {
        CString item = rest.Left(at);
        rest = rest.Mid(at + delimiter.GetLength());
        if (trim) {
            item.Trim();
            rest.TrimLeft();
        }
        if (!item.IsEmpty() || keepEmpty)
            items.Add(item);
        at = rest.Find(delimiter);
        // The last part has no delimiter after it and is added here, once none is left. For "a,"
        // that part is empty and is stored only with keepEmpty.
        if (at < 0 && (!rest.IsEmpty() || keepEmpty))
            items.Add(rest);
    }
    return !items.IsEmpty();
}

// ---------------------------------------------------------------- readers

// Every reader: the element's value, handed to the parser of its kind.
template <class Parse>
static BOOL ReadElement(CRuzaTagManager& tags, LPCTSTR tag, Parse&& parse) {
    CString text;
    // If the tag is missing the parser does not run, so the caller's variable keeps the default it
    // was given. If the parser refuses the value, the element has been removed all the same.
    return tags.ExtractTag(tag, text) && parse(text);
}

BOOL CRuzaTagManager::ReadBool(LPCTSTR tag, BOOL& value) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseBool(text, value); });
}

BOOL CRuzaTagManager::ReadInt(LPCTSTR tag, int& value) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseInt(text, value); });
}

BOOL CRuzaTagManager::ReadPoint(LPCTSTR tag, CPoint& value) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParsePoint(text, value); });
}

BOOL CRuzaTagManager::ReadSize(LPCTSTR tag, CSize& value) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseSize(text, value); });
}

BOOL CRuzaTagManager::ReadRect(LPCTSTR tag, CRect& value) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseRect(text, value); });
}

BOOL CRuzaTagManager::ReadColor(LPCTSTR tag, COLORREF& clrValue) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseColor(text, clrValue); });
}

BOOL CRuzaTagManager::ReadImages(LPCTSTR tag, CRuzaToolBarImages& images, LPCTSTR resourceName) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseImages(text, images, resourceName); });
}

BOOL CRuzaTagManager::ReadControlRendererParams(LPCTSTR tag, CRuzaControlRendererParams& params) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseControlRendererParams(text, params); });
}

BOOL CRuzaTagManager::ReadControlRenderer(LPCTSTR tag, CRuzaControlRenderer& renderer, LPCTSTR resourceName) {
    return ReadElement(*this, tag,
                       [&](const CString& text) { return ParseControlRenderer(text, renderer, resourceName); });
}

BOOL CRuzaTagManager::ReadToolTipParams(LPCTSTR tag, CRuzaToolTipParams& params) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseToolTipParams(text, params); });
}

BOOL CRuzaTagManager::ReadGridColorData(LPCTSTR tag, RUZA_GRID_COLOR_DATA::ColorData& block) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseGridColorData(text, block); });
}

BOOL CRuzaTagManager::ReadGridColors(LPCTSTR tag, RUZA_GRID_COLOR_DATA& data) {
    return ReadElement(*this, tag, [&](const CString& text) { return ParseGridColors(text, data); });
}

// ---------------------------------------------------------------- parsers

BOOL CRuzaTagManager::ParseBool(const CString& value, BOOL& result) {
    if (value.IsEmpty())
        return FALSE;
    // Any other text, "1" and "YES" included, reads as FALSE and still counts as a successful
    // read.
    result = value.CompareNoCase(_T("TRUE")) == 0;
    return TRUE;
}

// Only an empty value fails; text that is not a number succeeds with 0.
BOOL CRuzaTagManager::ParseInt(const CString& value, int& result) {
    if (value.IsEmpty())
        return FALSE;
    result = ToNumber(value);
    return TRUE;
}

// Reads two numbers from this manager's buffer, either as two named elements or as a list such as
// "4, 7". The outputs are written only on success.
BOOL CRuzaTagManager::ReadPair(LPCTSTR first, LPCTSTR second, int& a, int& b) {
    CString textA;
    CString textB;
    const BOOL hasA = ExtractTag(first, textA);
    const BOOL hasB = ExtractTag(second, textB);
    // With one name missing, both values must come from the list. It is sought in what the two
    // extractions left over, so an element that was found no longer gets in the way.
    if (!hasA || !hasB) {
        CStringArray parts;
        if (!SplitString(m_strBuffer, kListDelimiter, parts) || parts.GetSize() != 2)
            return FALSE;
        textA = parts[0];
        textB = parts[1];
    }
    a = ToNumber(textA);
    b = ToNumber(textB);
    return TRUE;
}

BOOL CRuzaTagManager::ParsePoint(const CString& value, CPoint& result) {
    CRuzaTagManager tags(value);
    int x = 0;
    int y = 0;
    if (!tags.ReadPair(_T("X"), _T("Y"), x, y))
        return FALSE;
    result = CPoint(x, y);
    return TRUE;
}

BOOL CRuzaTagManager::ParseSize(const CString& value, CSize& result) {
    CRuzaTagManager tags(value);
    int cx = 0;
    int cy = 0;
    if (!tags.ReadPair(_T("WIDTH"), _T("HEIGHT"), cx, cy))
        return FALSE;
    result = CSize(cx, cy);
    return TRUE;
}

// Accepts three named forms and a plain list, tried in turn. OFFSET 10,20 with SIZE 30,40 gives
// the rectangle 10,20,40,60; LEFTTOP with RIGHTBOTTOM, the four named sides and the list
// "10,20,40,60" give the edges directly. The result is untouched if no form fits.
BOOL CRuzaTagManager::ParseRect(const CString& value, CRect& result) {
    CRuzaTagManager tags(value);
    CPoint offset;
    CSize size;
    if (tags.ReadPoint(_T("OFFSET"), offset) && tags.ReadSize(_T("SIZE"), size)) {
        result = CRect(offset, size);
        return TRUE;
    }
    // The failed attempt may already have taken OFFSET out of the buffer, so the next form starts
    // from the full value again.
    tags.SetBuffer(value);
    CPoint leftTop;
    CPoint rightBottom;
    if (tags.ReadPoint(_T("LEFTTOP"), leftTop) && tags.ReadPoint(_T("RIGHTBOTTOM"), rightBottom)) {
        result = CRect(leftTop, rightBottom);
        return TRUE;
    }
    tags.SetBuffer(value);
    const LPCTSTR sides[4] = {_T("LEFT"), _T("TOP"), _T("RIGHT"), _T("BOTTOM")};
    CStringArray parts;
    // The slots must exist before the loop, which extracts straight into parts[i].
    parts.SetSize(4);
    BOOL allNamed = TRUE;
    for (int i = 0; i < 4; ++i) {
        if (!tags.ExtractTag(sides[i], parts[i]))
            allNamed = FALSE;
    }
    // SplitString clears parts first, so sides found by name are not mixed with list items: either
    // all four are named or the list supplies all four.
    if (!allNamed && (!SplitString(tags.m_strBuffer, kListDelimiter, parts) || parts.GetSize() != 4))
        return FALSE;
    result = CRect(ToNumber(parts[0]), ToNumber(parts[1]), ToNumber(parts[2]), ToNumber(parts[3]));
    return TRUE;
}

// Accepts R, G, B and optional A elements, a list of three or four numbers, or one number. The
// count of parts then decides how the colour is built and whether it is retinted.
BOOL CRuzaTagManager::ParseColor(const CString& value, COLORREF& clrResult) {
    CRuzaTagManager tags(value);
    CString alpha;
    CString red;
    CString green;
    CString blue;
    const BOOL hasAlpha = tags.ExtractTag(_T("A"), alpha);
    const BOOL hasRed = tags.ExtractTag(_T("R"), red);
    const BOOL hasGreen = tags.ExtractTag(_T("G"), green);
    const BOOL hasBlue = tags.ExtractTag(_T("B"), blue);

    CStringArray parts;
    if (hasRed && hasGreen && hasBlue) {
        parts.Add(red);
        parts.Add(green);
        parts.Add(blue);
        // Alpha goes last, giving the named form the same order as a four-number list.
        if (hasAlpha)
            parts.Add(alpha);
    } else if (!SplitString(tags.m_strBuffer, kListDelimiter, parts)) {
        // A single number; an empty value reads as 0.
        CString rest = tags.m_strBuffer;
        rest.Trim();
        parts.Add(rest);
    }
    switch (parts.GetSize()) {
    case 3:
        // Three components are the only form moved towards the target colour.
        clrResult = RetintColor(RGB(LowByte(parts[0]), LowByte(parts[1]), LowByte(parts[2])), m_clrBase, m_clrTarget);
        return TRUE;
    case 4:
        // Alpha fills the top byte that a plain RGB value leaves at zero: "10,20,30,128" becomes
        // 0x801E140A. Such a colour is taken as written, without retinting.
        clrResult = RGB(LowByte(parts[0]), LowByte(parts[1]), LowByte(parts[2])) | ((COLORREF)LowByte(parts[3]) << 24);
        return TRUE;
    case 1:
        // One number is the finished COLORREF, with red in the low byte, so 255 is pure red. It
        // must be decimal, since ToNumber stops at the x of a hexadecimal prefix.
        clrResult = (COLORREF)ToNumber(parts[0]);
        return TRUE;
    default:
        return FALSE;
    }
}

// Moves a colour by the difference between base and target in hue, saturation and lightness,
// provided its hue is near the base. With base hue 0.6, target hue 0.3 and colour hue 0.7, the
// distance 0.1 is under kHueFamily and the new hue is 0.4.
COLORREF CRuzaTagManager::RetintColor(COLORREF clr, COLORREF clrBase, COLORREF clrTarget) {
    if (clrBase == kNoColor || clrTarget == kNoColor || clr == kNoColor)
        return clr;
    double hueBase, saturationBase, lightnessBase;
    double hueTarget, saturationTarget, lightnessTarget;
    double hue, saturation, lightness;
    CRuzaDrawManager::RGBToHLS(clrBase, &hueBase, &saturationBase, &lightnessBase);
    CRuzaDrawManager::RGBToHLS(clrTarget, &hueTarget, &saturationTarget, &lightnessTarget);
    CRuzaDrawManager::RGBToHLS(clr, &hue, &saturation, &lightness);
    if (fabs(hueBase - hue) >= kHueFamily)
        return clr;
    // The sums can leave the 0..1 range, for instance 0.1 + 0.0 - 0.2, and are cut to its ends.
    auto clamp = [](double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; };
    const double newHue = clamp(hue + hueTarget - hueBase);
    const double newSaturation = clamp(saturation + saturationTarget - saturationBase);
    const double newLightness = clamp(lightness + lightnessTarget - lightnessBase);
    // For target hues above 0.5 the colour keeps its own lightness; only hue and saturation move.
    // Lightness is the second argument here and saturation the third.
    return CRuzaDrawManager::HLSToRGB(newHue, hueTarget > 0.5 ? lightness : newLightness, newSaturation);
}

// Reloads the image list from resourceName using the settings in value. The list is cleared before
// anything is read, so a failure does not bring the former images back.
BOOL CRuzaTagManager::ParseImages(const CString& value, CRuzaToolBarImages& images, LPCTSTR resourceName) {
    // Taken before the list is cleared; it serves as the image size when value has no SIZE.
    const CSize defaultSize = images.GetImageSize();
    images.Clear();
    // A transparent colour from an earlier load must not act on the new strip, so it is reset and
    // the derived lighter and shadow images are brought in line with it.
    if (images.GetTransparentColor() != kNoColor) {
        images.SetTransparentColor(kNoColor);
        images.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
        images.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
    }

    CRuzaTagManager tags(value);
    CSize size = defaultSize;
    tags.ReadSize(_T("SIZE"), size);
    BOOL premultiplyCheck = TRUE;
    tags.ReadBool(_T("PREMLTCHECK"), premultiplyCheck);
    images.SetPremultiplyOnlyIfNeeded(premultiplyCheck);
    BOOL map3D = TRUE;
    tags.ReadBool(_T("MAPTO3D"), map3D);
    images.SetMap3DColors(map3D);

    // A size of 0,0 means that the whole strip is one image: no size is set before loading, and
    // the list is marked as single afterwards.
    const BOOL singleImage = size == CSize(0, 0);
    if (!singleImage)
        images.SetImageSize(size);
    // A strip that cannot be loaded is no image list.
    if (!images.LoadFromResource(resourceName, AfxGetResourceHandle(), FALSE))
        return FALSE;
    if (singleImage)
        images.SetSingleImage(TRUE);

    // Starts from a marker value so that a missing TRANSPARENT can be told from a given one. The
    // answer is needed again for the mirroring test below.
    COLORREF clrTransparent = kColorNotGiven;
    tags.ReadColor(_T("TRANSPARENT"), clrTransparent);
    const BOOL transparentGiven = clrTransparent != kColorNotGiven;
    if (transparentGiven && clrTransparent != images.GetTransparentColor()) {
        images.SetTransparentColor(clrTransparent);
        images.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
        images.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
    }
    if (m_clrBase != kNoColor && m_clrTarget != kNoColor)
        images.Retint(m_clrBase, m_clrTarget, TRUE);
    // Mirroring applies only to 32-bit strips without a TRANSPARENT setting, and only in
    // right-to-left layout.
    if (CRuzaToolBarImages::IsRightToLeft() && images.GetStripBitmap() != nullptr && !transparentGiven &&
        images.GetBitsPerPixel() == 32)
        images.Mirror();
    return TRUE;
}

// Fills a fresh record and copies it to params only at the end, so a refused value leaves params
// alone. Of the caller's params only the resource ID is carried over; settings missing from value
// get the record's defaults, not the caller's old ones.
BOOL CRuzaTagManager::ParseControlRendererParams(const CString& value, CRuzaControlRendererParams& params) {
    CRuzaControlRendererParams record;
    record.SetResourceID(params.GetResourceID());
    record.SetTintColors(m_clrBase, m_clrTarget);

    CRuzaTagManager tags(value);
    // A bare SIZE stands for an image rectangle that begins at 0,0.
    if (!tags.ReadRect(_T("RECT"), record.m_rectImage)) {
        CSize size;
        if (tags.ReadSize(_T("SIZE"), size))
            record.m_rectImage = CRect(CPoint(0, 0), size);
    }
    // The image rectangle is the one required setting: a missing one, or one without width or
    // height, fails the parse.
    if (record.m_rectImage.IsRectEmpty())
        return FALSE;
    tags.ReadRect(_T("CORNERS"), record.m_rectCorners);
    tags.ReadRect(_T("SIDES"), record.m_rectSides);
    tags.ReadRect(_T("INTERIOR"), record.m_rectInter);
    tags.ReadColor(_T("TRANSPARENT"), record.m_clrTransparent);
    tags.ReadBool(_T("PREMLTCHECK"), record.m_bPreMultiplyCheck);
    tags.ReadBool(_T("MAPTO3D"), record.m_bMapTo3DColors);
    params = record;
    return TRUE;
}

BOOL CRuzaTagManager::ParseControlRenderer(const CString& value, CRuzaControlRenderer& renderer,
                                           LPCTSTR resourceName) {
    // Done before parsing, so after a failure the renderer is left cleaned up and does not keep
    // its former look.
    renderer.CleanUp();
    // The empty rectangles are placeholders; the parser takes only the resource ID from this
    // object and replaces the rest.
    CRuzaControlRendererParams params(resourceName, CRect(), CRect());
    if (!ParseControlRendererParams(value, params))
        return FALSE;
    return renderer.Create(params, FALSE);
}

// Always succeeds. Missing tags give the defaults of a new CRuzaToolTipParams, so nothing of the
// caller's earlier params survives.
BOOL CRuzaTagManager::ParseToolTipParams(const CString& value, CRuzaToolTipParams& params) {
    CRuzaToolTipParams record;
    CRuzaTagManager tags(value);
    // Tags are matched letter for letter, so the style text has to spell this one exactly as here.
    tags.ReadBool(_T("BALLON"), record.m_bBalloonTooltip);
    tags.ReadBool(_T("DRAW_ICON"), record.m_bDrawIcon);
    tags.ReadBool(_T("DRAW_DESCRIPTION"), record.m_bDrawDescription);
    tags.ReadInt(_T("MAX_DESC_WIDTH"), record.m_nMaxDescrWidth);
    tags.ReadBool(_T("ROUNDED_CORNERS"), record.m_bRoundedCorners);
    tags.ReadBool(_T("BOLD_LABEL"), record.m_bBoldLabel);
    tags.ReadColor(_T("COLOR_FILL"), record.m_clrFill);
    tags.ReadColor(_T("COLOR_FILLGRADIENT"), record.m_clrFillGradient);
    tags.ReadInt(_T("GRADIENT_ANGLE"), record.m_nGradientAngle);
    tags.ReadColor(_T("COLOR_TEXT"), record.m_clrText);
    tags.ReadColor(_T("COLOR_BORDER"), record.m_clrBorder);
    tags.ReadBool(_T("DRAW_SEPARATOR"), record.m_bDrawSeparator);
    params = record;
    return TRUE;
}

BOOL CRuzaTagManager::ParseGridColorData(const CString& value, RUZA_GRID_COLOR_DATA::ColorData& block) {
    // Reset first, so colours missing from value fall back to defaults and do not linger from an
    // earlier read.
    block = RUZA_GRID_COLOR_DATA::ColorData();
    CRuzaTagManager tags(value);
    tags.ReadColor(_T("COLOR_FILL"), block.m_clrFill);
    tags.ReadColor(_T("COLOR_TEXT"), block.m_clrText);
    tags.ReadColor(_T("COLOR_FILLGRADIENT"), block.m_clrFillGradient);
    tags.ReadInt(_T("GRADIENT_ANGLE"), block.m_nGradientAngle);
    tags.ReadColor(_T("COLOR_BORDER"), block.m_clrBorder);
    return TRUE;
}

BOOL CRuzaTagManager::ParseGridColors(const CString& value, RUZA_GRID_COLOR_DATA& data) {
    RUZA_GRID_COLOR_DATA read;
    CRuzaTagManager tags(value);
    // The blocks must be read before the single colours. They hold COLOR_TEXT elements of their
    // own, and a lookup takes the first match at any depth; reading a block removes it, which
    // leaves only the grid's own COLOR_TEXT for the read further down.
    tags.ReadGridColorData(_T("EVEN_COLORS"), read.m_EvenColors);
    tags.ReadGridColorData(_T("ODD_COLORS"), read.m_OddColors);
    tags.ReadGridColorData(_T("GROUP_COLORS"), read.m_GroupColors);
    tags.ReadGridColorData(_T("GROUP_SEL_COLORS"), read.m_GroupSelColors);
    tags.ReadGridColorData(_T("SEL_COLORS"), read.m_SelColors);
    tags.ReadGridColorData(_T("HEADER_COLORS"), read.m_HeaderColors);
    tags.ReadGridColorData(_T("HEADER_SEL_COLORS"), read.m_HeaderSelColors);
    tags.ReadGridColorData(_T("OFFSET_COLORS"), read.m_OffsetColors);
    tags.ReadColor(_T("COLOR_BACKGROUND"), read.m_clrBackground);
    tags.ReadColor(_T("COLOR_TEXT"), read.m_clrText);
    tags.ReadColor(_T("COLOR_HEADER"), read.m_clrHeader);
    tags.ReadColor(_T("COLOR_H_LINE"), read.m_clrHLine);
    tags.ReadColor(_T("COLOR_V_LINE"), read.m_clrVLine);
    tags.ReadColor(_T("COLOR_PREVIEW_TEXT"), read.m_clrPreviewText);

    // Copied member by member: a member not listed keeps the caller's value, so a new setting
    // needs both a read above and a line here.
    data.m_clrBackground = read.m_clrBackground;
    data.m_clrText = read.m_clrText;
    data.m_clrHeader = read.m_clrHeader;
    data.m_EvenColors = read.m_EvenColors;
    data.m_OddColors = read.m_OddColors;
    data.m_GroupColors = read.m_GroupColors;
    data.m_GroupSelColors = read.m_GroupSelColors;
    data.m_SelColors = read.m_SelColors;
    data.m_HeaderColors = read.m_HeaderColors;
    data.m_HeaderSelColors = read.m_HeaderSelColors;
    data.m_OffsetColors = read.m_OffsetColors;
    data.m_clrHLine = read.m_clrHLine;
    data.m_clrVLine = read.m_clrVLine;
    data.m_clrPreviewText = read.m_clrPreviewText;
    return TRUE;
}
