#include "ui/controls/RuzaColorBar.h"

#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CRuzaColorBar, CRuzaPopupMenuBar, 1)

namespace {
constexpr int kMaxPaletteColors = 100;  // the logical palette of an 8-bit screen
constexpr int kDefaultMargin = 4;
constexpr int kDefaultPaletteColors = 20;
}  // namespace

void CRuzaColorBar::CommonInit() {
    m_nNumColumns = 0;
    m_nNumRowsHorz = 0;
    m_nNumColumnsVert = 0;
    m_cxCell = 0;
    m_cyCell = 0;
    m_nTextRowHeight = 0;
    m_ColorSelected = (COLORREF)-1;
    m_ColorAutomatic = (COLORREF)-1;
    m_nCommandID = 0;
    m_bStdColorDlg = FALSE;
    m_bIsEnabled = TRUE;
    m_bStdalone = TRUE;
    m_bShowDocColorsWhenDocked = FALSE;
    m_pParentBtn = NULL;
    m_pWndPropList = NULL;
    m_nHorzOffset = 0;
    m_nVertOffset = 0;
    m_nVertMargin = kDefaultMargin;
    m_nHorzMargin = kDefaultMargin;
    // Colour bars are never customized: the toolbar part of their archive
    // holds no buttons.
    m_bLocked = TRUE;
}

CRuzaColorBar::CRuzaColorBar() : m_lstDocColors(10) { CommonInit(); }

CRuzaColorBar::CRuzaColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR automaticLabel,
                             LPCTSTR otherLabel, LPCTSTR documentLabel, CList<COLORREF, COLORREF>& docColors,
                             int columns, int rowsDockedHorz, int columnsDockedVert, COLORREF automaticColor,
                             UINT commandId, CRuzaColorButton* ownerButton)
    : m_lstDocColors(10) {
    CommonInit();
    m_nNumColumns = columns;
    m_nNumRowsHorz = rowsDockedHorz;
    m_nNumColumnsVert = columnsDockedVert;
    m_ColorSelected = color;
    m_ColorAutomatic = automaticColor;
    m_strAutoColor = automaticLabel != NULL ? automaticLabel : _T("");
    m_strOtherColor = otherLabel != NULL ? otherLabel : _T("");
    m_strDocColors = documentLabel != NULL ? documentLabel : _T("");
    m_nCommandID = commandId;
    m_bStdalone = FALSE;
    m_bShowDocColorsWhenDocked = TRUE;
    m_pParentBtn = ownerButton;
    m_colors.Copy(colors);
    m_lstDocColors.AddTail(&docColors);
}

CRuzaColorBar::CRuzaColorBar(const CRuzaColorBar& src, UINT commandId) : m_lstDocColors(10) {
    CommonInit();
    m_nNumColumns = src.m_nNumColumns;
    m_nNumRowsHorz = src.m_nNumRowsHorz;
    m_nNumColumnsVert = src.m_nNumColumnsVert;
    m_ColorSelected = src.m_ColorSelected;
    m_ColorAutomatic = src.m_ColorAutomatic;
    m_strAutoColor = src.m_strAutoColor;
    m_strOtherColor = src.m_strOtherColor;
    m_strDocColors = src.m_strDocColors;
    m_bStdColorDlg = src.m_bStdColorDlg;
    m_colors.Copy(src.m_colors);
    for (POSITION pos = src.m_lstDocColors.GetHeadPosition(); pos != NULL;)
        m_lstDocColors.AddTail(src.m_lstDocColors.GetNext(pos));
    m_nCommandID = commandId;
}

CRuzaColorBar::~CRuzaColorBar() = default;

BOOL CRuzaColorBar::Create(CWnd* parent, DWORD style, UINT id, CPalette* palette, int columns, int rowsDockedHorz,
                           int columnsDockedVert) {
    if (m_colors.GetSize() == 0) {
        m_nNumColumns = columns;
        m_nNumRowsHorz = rowsDockedHorz;
        m_nNumColumnsVert = columnsDockedVert;
        InitColors(palette, m_colors);
    }
    return CRuzaToolBar::Create(parent, style, id);
}

int CRuzaColorBar::InitColors(CPalette* palette, CArray<COLORREF, COLORREF>& colors) {
    // Without a palette: the system's default one of 20 colours.
    HPALETTE source = (HPALETTE)::GetStockObject(DEFAULT_PALETTE);
    int count = kDefaultPaletteColors;
    if (palette != NULL) {
        source = (HPALETTE)palette->GetSafeHandle();
        count = source != NULL ? palette->GetEntryCount() : 0;
    }
    colors.SetSize(count);
    std::vector<PALETTEENTRY> entries(count + 1);
    const int read = count > 0 ? (int)::GetPaletteEntries(source, 0, (UINT)count, entries.data()) : 0;
    for (int i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        colors[i] = i < read ? RGB(e.peRed, e.peGreen, e.peBlue) : RGB(0, 0, 0);
    }
    return count;
}

void CRuzaColorBar::SetColor(COLORREF color) {
    if (color == m_ColorSelected) return;
    m_ColorSelected = color;
}

BOOL CRuzaColorBar::CreatePalette(const CArray<COLORREF, COLORREF>& colors, CPalette& palette) {
    if (palette.GetSafeHandle() != NULL) palette.DeleteObject();
    if (GetGlobalData().bitsPerPixel != 8 || colors.GetSize() == 0) return FALSE;

    const int count = std::min<int>((int)colors.GetSize(), kMaxPaletteColors);
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = (WORD)count;
    for (int i = 0; i < count; ++i) {
        const COLORREF c = colors[i];
        logical->palPalEntry[i].peRed = GetRValue(c);
        logical->palPalEntry[i].peGreen = GetGValue(c);
        logical->palPalEntry[i].peBlue = GetBValue(c);
        logical->palPalEntry[i].peFlags = 0;
    }
    return palette.CreatePalette(logical);
}
