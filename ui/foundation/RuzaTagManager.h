// Reader of style texts: named elements, each an opening tag "<NAME>", its
// value (plain text or further elements) and a closing tag "</NAME>". Every
// element read is cut out of the text, so that reading a name again gives the
// next element of that name.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "ui/foundation/RuzaGridColorData.h"

class CRuzaToolBarImages;
class CRuzaControlRenderer;
class CRuzaControlRendererParams;
class CRuzaToolTipParams;

class CRuzaTagManager : public CObject {
public:
    explicit CRuzaTagManager(LPCTSTR text = nullptr);
    ~CRuzaTagManager() override = default;

    void SetBuffer(LPCTSTR text);
    // Takes a large text over without copying it.
    void SetBuffer(CString&& text);
    const CString& GetBuffer() const { return m_strBuffer; }
    // The style text of a resource of the current resource module, read as
    // 8-bit text in the system code page up to its first NUL or its end.
    BOOL LoadFromResource(LPCTSTR name, LPCTSTR type);

    // The trimmed value of the first element `tag`, cut out of the buffer.
    BOOL ExtractTag(LPCTSTR tag, CString& value);
    // Keeps only the trimmed value of the first element `tag` as the buffer;
    // FALSE, with the buffer unchanged, when the element is missing.
    BOOL NarrowToTag(LPCTSTR tag);

    // Each reader extracts the element and hands its value to the parser of
    // its kind; FALSE, with the output unchanged, when the element is missing.
    BOOL ReadBool(LPCTSTR tag, BOOL& value);
    BOOL ReadInt(LPCTSTR tag, int& value);
    BOOL ReadPoint(LPCTSTR tag, CPoint& value);
    BOOL ReadSize(LPCTSTR tag, CSize& value);
    BOOL ReadRect(LPCTSTR tag, CRect& value);
    BOOL ReadColor(LPCTSTR tag, COLORREF& clrValue);
    BOOL ReadImages(LPCTSTR tag, CRuzaToolBarImages& images, LPCTSTR resourceName);
    BOOL ReadControlRendererParams(LPCTSTR tag, CRuzaControlRendererParams& params);
    BOOL ReadControlRenderer(LPCTSTR tag, CRuzaControlRenderer& renderer, LPCTSTR resourceName);
    BOOL ReadToolTipParams(LPCTSTR tag, CRuzaToolTipParams& params);
    BOOL ReadGridColorData(LPCTSTR tag, RUZA_GRID_COLOR_DATA::ColorData& block);
    BOOL ReadGridColors(LPCTSTR tag, RUZA_GRID_COLOR_DATA& data);

    static BOOL ParseBool(const CString& value, BOOL& result);
    static BOOL ParseInt(const CString& value, int& result);
    static BOOL ParsePoint(const CString& value, CPoint& result);
    static BOOL ParseSize(const CString& value, CSize& result);
    static BOOL ParseRect(const CString& value, CRect& result);
    // Three numbers (red, green, blue; re-tinted), four (with alpha in the
    // top byte) or one (the whole COLORREF); an empty value is no colour.
    static BOOL ParseColor(const CString& value, COLORREF& clrResult);
    // Loads the strip from resourceName as the value describes it; FALSE
    // when the strip cannot be loaded.
    static BOOL ParseImages(const CString& value, CRuzaToolBarImages& images, LPCTSTR resourceName);
    static BOOL ParseControlRendererParams(const CString& value, CRuzaControlRendererParams& params);
    static BOOL ParseControlRenderer(const CString& value, CRuzaControlRenderer& renderer, LPCTSTR resourceName);
    static BOOL ParseToolTipParams(const CString& value, CRuzaToolTipParams& params);
    static BOOL ParseGridColorData(const CString& value, RUZA_GRID_COLOR_DATA::ColorData& block);
    // Fills the members the style text gives, which lead the record; the
    // later members keep their values.
    static BOOL ParseGridColors(const CString& value, RUZA_GRID_COLOR_DATA& data);
    // The colour shifted from the base colour's family toward the target's;
    // unchanged when any of the three is not set or the hues are far apart.
    static COLORREF RetintColor(COLORREF clr, COLORREF clrBase, COLORREF clrTarget);

    // Re-tinting of colours and images read from now on; both not set
    // (0xFFFFFFFF) until a visual manager sets them.
    static COLORREF m_clrBase;
    static COLORREF m_clrTarget;

    // Splits text at each delimiter; a text without the delimiter gives no
    // items (FALSE).
    static BOOL SplitString(const CString& text, const CString& delimiter, CStringArray& items, BOOL trim = TRUE,
                            BOOL keepEmpty = FALSE);

private:
    BOOL FindElement(LPCTSTR tag, int& start, int& content, int& closing, int& end) const;
    // The parts of a two-number value: the two named elements when both
    // are there, else the comma list of the rest.
    BOOL ReadPair(LPCTSTR first, LPCTSTR second, int& a, int& b);

    CString m_strBuffer;
};
