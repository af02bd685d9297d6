// CFont and the text members of CDC.
#include "gdi/gdi.h"

#include <cstdlib>
#include <cwchar>

// Creates fonts and draws, measures and queries text by passing the work to GDI. The CFont
// creators end in Attach, which takes the new GDI handle, and the point-size versions first turn
// the size into a logical height. The CDC members share two handles: drawing goes to m_hDC, while
// most measuring and font queries go to m_hAttribDC, so the two can be different devices. Text
// settings are written to both handles, which keeps measured and drawn text in step. CString
// overloads of the drawing and extent calls forward to the pointer-and-length form.
IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirectW(lf)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR face) {
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

// Here lfHeight carries the size in tenths of a point, not a logical height, until
// CreatePointFontIndirect converts it.
BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    // Copies at most 31 characters; the zeroed LOGFONT supplies the terminator that wcsncpy leaves
    // out when the name is cut.
    if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

// Works on a copy, so the caller's LOGFONT keeps its height in tenths of a point.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lfIn, CDC* dc) {
    if (!lfIn) return FALSE;
    LOGFONT lf = *lfIn;
    // Tenths of a point to logical units through the vertical resolution.
    int dpi = 96;
    // A CDC without an attribute handle takes the same screen fallback as a null dc.
    HDC h = dc ? dc->m_hAttribDC : nullptr;
    if (h) {
        dpi = ::GetDeviceCaps(h, LOGPIXELSY);
        // 720 is 72 points per inch times ten: size 120 (12 pt) at 96 dpi gives 96 * 120 / 720 =
        // 16 pixels.
        POINT pt{0, ::MulDiv(dpi, lf.lfHeight, 720)};
        POINT org{0, 0};
        ::DPtoLP(h, &pt, 1);
        ::DPtoLP(h, &org, 1);
        // Subtracting the converted origin leaves only the scale. With a window origin of 100 in
        // MM_TEXT, 16 pixels map to 116 and the origin to 100, giving 16. The abs covers mapping
        // modes whose y axis points up, and the minus sign asks GDI for character height rather
        // than cell height.
        lf.lfHeight = -std::abs(pt.y - org.y);
    } else {
        // Only dpi is used; the other three values just fill the argument list.
        int w, hgt, bpp;
        ::TavGetScreenSettings(&w, &hgt, &bpp, &dpi);
        lf.lfHeight = -std::abs(::MulDiv(dpi, lf.lfHeight, 720));
    }
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* lf) { return GetObject(sizeof(LOGFONT), lf); }

// ---------------------------------------------------------------- CDC text

UINT CDC::SetTextAlign(UINT flags) {
    UINT old = 0xFFFFFFFFu;  // GDI_ERROR
    // Skipped when both handles are the same, because a second call would return the alignment
    // just set instead of the previous one. When they differ, the attribute DC's old value is the
    // one returned.
    if (m_hDC && m_hDC != m_hAttribDC) old = ::SetTextAlign(m_hDC, flags);
    if (m_hAttribDC) old = ::SetTextAlign(m_hAttribDC, flags);
    return old;
}

int CDC::GetTextFace(int count, LPTSTR face) const { return ::GetTextFaceW(m_hAttribDC, count, face); }

int CDC::GetTextFace(CString& face) const {
    int n = ::GetTextFaceW(m_hAttribDC, LF_FACESIZE, face.GetBuffer(LF_FACESIZE));
    // Sets the string's length from the terminator GDI wrote; it must follow the write into the
    // buffer.
    face.ReleaseBuffer();
    return n;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hAttribDC, tm); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hDC, tm); }
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }

int CDC::SetTextCharacterExtra(int extra) {
    // GDI's failure value for this call, returned unchanged if both handles are null.
    int old = (int)0x80000000;
    if (m_hDC && m_hDC != m_hAttribDC) old = ::SetTextCharacterExtra(m_hDC, extra);
    if (m_hAttribDC) old = ::SetTextCharacterExtra(m_hAttribDC, extra);
    return old;
}

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const { return ::GetCharWidthW(m_hAttribDC, first, last, widths); }
BOOL CDC::GetOutputCharWidth(UINT first, UINT last, LPINT widths) const { return ::GetCharWidthW(m_hDC, first, last, widths); }
BOOL CDC::GetCharABCWidths(UINT first, UINT last, LPABC abc) const { return ::GetCharABCWidthsW(m_hAttribDC, first, last, abc); }

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, (LPCTSTR)text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rc, LPCTSTR text, UINT count, LPINT dx) {
    return ::ExtTextOutW(m_hDC, x, y, options, rc, text, count, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rc, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, rc, (LPCTSTR)text, (UINT)text.GetLength(), dx);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR text, int count, int nTabs, LPINT tabs, int tabOrigin) {
    LONG r = ::TabbedTextOutW(m_hDC, x, y, text, count, nTabs, tabs, tabOrigin);
    // GDI packs the size into one LONG, width low and height high: 0x00100040 becomes 64 wide and
    // 16 high.
    return CSize((short)LOWORD(r), (short)HIWORD(r));
}
CSize CDC::TabbedTextOut(int x, int y, const CString& text, int nTabs, LPINT tabs, int tabOrigin) {
    return TabbedTextOut(x, y, (LPCTSTR)text, text.GetLength(), nTabs, tabs, tabOrigin);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rc, UINT format) { return ::DrawTextW(m_hDC, text, count, rc, format); }
int CDC::DrawText(const CString& text, LPRECT rc, UINT format) {
    return DrawText((LPCTSTR)text, text.GetLength(), rc, format);
}

int CDC::DrawTextEx(LPTSTR text, int count, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
    return ::DrawTextExW(m_hDC, text, count, rc, format, params);
}
// Clearing DT_MODIFYSTRING is what permits the const_cast: with an ellipsis flag, GDI would
// otherwise write the shortened text back into the CString's buffer.
int CDC::DrawTextEx(const CString& text, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
    // The string is not to be changed through this form.
    return DrawTextEx(const_cast<LPTSTR>((LPCTSTR)text), text.GetLength(), rc, format & ~(UINT)DT_MODIFYSTRING, params);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    // Starts at zero, so a failed measurement yields an empty size rather than stray values.
    SIZE s{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC, text, count, &s);
    return CSize(s.cx, s.cy);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent((LPCTSTR)text, text.GetLength()); }

CSize CDC::GetOutputTextExtent(LPCTSTR text, int count) const {
    SIZE s{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, count, &s);
    return CSize(s.cx, s.cy);
}
CSize CDC::GetOutputTextExtent(const CString& text) const { return GetOutputTextExtent((LPCTSTR)text, text.GetLength()); }

CSize CDC::GetTabbedTextExtent(LPCTSTR text, int count, int nTabs, LPINT tabs) const {
    DWORD r = ::GetTabbedTextExtentW(m_hAttribDC, text, count, nTabs, tabs);
    return CSize(LOWORD(r), HIWORD(r));
}
CSize CDC::GetTabbedTextExtent(const CString& text, int nTabs, LPINT tabs) const {
    return GetTabbedTextExtent((LPCTSTR)text, text.GetLength(), nTabs, tabs);
}

BOOL CDC::GetTextExtentExPoint(LPCTSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const {
    return ::GetTextExtentExPointW(m_hAttribDC, text, count, maxExtent, fit, dx, size);
}

BOOL CDC::GrayString(CBrush* brush, BOOL(CALLBACK* output)(HDC, LPARAM, int), LPARAM data, int count, int x, int y,
                     int w, int h) {
    return ::GrayStringW(m_hDC, (HBRUSH)brush->GetSafeHandle(), output, data, count, x, y, w, h);
}

// Reads the font selected in m_hDC, not the one in m_hAttribDC.
int CDC::GetTextCharsetInfo(LPFONTSIGNATURE sig, DWORD flags) const { return ::GetTextCharsetInfo(m_hDC, sig, flags); }
