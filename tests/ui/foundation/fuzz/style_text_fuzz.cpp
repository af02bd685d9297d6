// Fuzz target: the style text reader over any text. Every parser and reader
// runs on the elements found, nested and cut in any way.
#include "ui/foundation/RuzaTagManager.h"

#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaControlRendererParams.h"
#include "ui/foundation/RuzaToolTipParams.h"

#include <cstddef>
#include <cstdint>

namespace {

const LPCTSTR kTags[] = {_T("A"), _T("R"), _T("G"), _T("B"), _T("X"), _T("Y"), _T("SIZE"), _T("RECT"),
                         _T("OFFSET"), _T("LEFT"), _T("EVEN_COLORS"), _T("COLOR_FILL"), _T("S")};

void ParseAll(const CString& value) {
    BOOL flag;
    int number;
    COLORREF color;
    CPoint point;
    CSize size;
    CRect rect;
    CRuzaTagManager::ParseBool(value, flag);
    CRuzaTagManager::ParseInt(value, number);
    CRuzaTagManager::ParseColor(value, color);
    CRuzaTagManager::ParsePoint(value, point);
    CRuzaTagManager::ParseSize(value, size);
    CRuzaTagManager::ParseRect(value, rect);
    CRuzaToolTipParams tooltip;
    CRuzaTagManager::ParseToolTipParams(value, tooltip);
    RUZA_GRID_COLOR_DATA grid;
    CRuzaTagManager::ParseGridColors(value, grid);
    CRuzaControlRendererParams renderer;
    CRuzaTagManager::ParseControlRendererParams(value, renderer);
    CStringArray items;
    CRuzaTagManager::SplitString(value, _T(","), items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384)
        return 0;
    // The bytes as the 8-bit text of a style resource.
    CString text;
    for (size_t i = 0; i < size; ++i)
        text += (TCHAR)data[i];
    CRuzaTagManager::m_clrBase = size > 0 && (data[0] & 1) ? RGB(0, 0, 200) : 0xFFFFFFFF;
    CRuzaTagManager::m_clrTarget = RGB(0, 150, 0);

    ParseAll(text);
    CRuzaTagManager tags(text);
    CString value;
    for (int round = 0; round < 3; ++round) {
        for (LPCTSTR tag : kTags) {
            if (tags.ExtractTag(tag, value))
                ParseAll(value);
        }
    }
    // Strips are asked for a resource that is not there.
    CRuzaToolBarImages images;
    CRuzaTagManager::ParseImages(text, images, _T("NO_SUCH_STRIP"));
    return 0;
}
