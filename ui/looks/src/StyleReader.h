// The section readers' view of a style text: the tag reader's value
// kinds, with image and renderer resources named through the style's
// prefix.
#pragma once

#include "ui/foundation/RuzaTagManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/foundation/RuzaControlRenderer.h"

#include <algorithm>

namespace looks2007 {

// Colour not set; and not set yet, for a few that a later step fills in.
constexpr COLORREF kUnset = (COLORREF)-1;
constexpr COLORREF kUnsetLater = 0xFF000000;

class StyleReader {
public:
    explicit StyleReader(const CString& text) : m_tags(text) {}

    CRuzaTagManager& Tags() { return m_tags; }

    // The inner text of the element; FALSE when missing.
    BOOL Element(LPCTSTR tag, CString& text) { return m_tags.ExtractTag(tag, text); }
    BOOL Color(LPCTSTR tag, COLORREF& clr) { return m_tags.ReadColor(tag, clr); }
    BOOL Bool(LPCTSTR tag, BOOL& value) { return m_tags.ReadBool(tag, value); }
    BOOL Size(LPCTSTR tag, CSize& value) { return m_tags.ReadSize(tag, value); }
    // An integer kept only inside [low, high]; outside, the member keeps
    // its value and the answer is FALSE.
    BOOL IntInRange(LPCTSTR tag, int& value, int low, int high) {
        int read = 0;
        if (!m_tags.ReadInt(tag, read) || read < low || read > high)
            return FALSE;
        value = read;
        return TRUE;
    }
    BOOL Renderer(LPCTSTR tag, CRuzaControlRenderer& renderer, LPCTSTR baseName) {
        return m_tags.ReadControlRenderer(tag, renderer, CRuzaVisualManager2007::MakeResourceID(baseName));
    }
    BOOL Images(LPCTSTR tag, CRuzaToolBarImages& images, LPCTSTR baseName) {
        return m_tags.ReadImages(tag, images, CRuzaVisualManager2007::MakeResourceID(baseName));
    }
    BOOL Params(LPCTSTR tag, CRuzaControlRendererParams& params) {
        return m_tags.ReadControlRendererParams(tag, params);
    }

private:
    CRuzaTagManager m_tags;
};

// Deletes a GDI object and makes it again in the colour: a solid brush,
// or a solid pen one pixel wide.
inline void Rebuild(CBrush& brush, COLORREF clr) {
    brush.DeleteObject();
    brush.CreateSolidBrush(clr);
}

inline void Rebuild(CPen& pen, COLORREF clr) {
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, clr);
}

}  // namespace looks2007
