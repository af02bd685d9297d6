// The data grid window of the component layer: a header, optional row
// headers and group-by box, and rows of items.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaWnd.h"
#include "ui/grid/RuzaGridColorData.h"

class CRuzaGridCtrl : public CRuzaWnd {
    DECLARE_DYNAMIC(CRuzaGridCtrl)
public:
    CRuzaGridCtrl();
    ~CRuzaGridCtrl() override;

    const RUZA_GRID_COLOR_DATA& GetColorTheme() const { return m_ColorData; }
    void SetColorTheme(const RUZA_GRID_COLOR_DATA& data) { m_ColorData = data; }
    COLORREF GetAlternateRowColor() const { return m_clrAlternateRow; }
    BOOL IsFocused() const { return m_bFocused; }
    BOOL IsControlBarColors() const { return m_bControlBarColors; }
    BOOL IsGroupStyle() const { return m_bGroupStyle; }

    BOOL m_bFocused;           // set while the grid has the focus
    BOOL m_bControlBarColors;  // created in a parent that is not a dialog
    BOOL m_bGroupStyle;        // never changed in this system

protected:
    RUZA_GRID_COLOR_DATA m_ColorData;
    COLORREF m_clrAlternateRow;
};
