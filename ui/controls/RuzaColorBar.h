// A palette of colour cells laid out as a toolbar: as popup content, as a
// child control or as a stand-alone bar.
#pragma once

#include "core/collections.h"
#include "gdi/afxgdi.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaColorButton;  // an owning colour push button; nothing supplies one
class CRuzaGridCtrl;

class CRuzaColorBar : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaColorBar)
    friend class CColorPopup;

public:
    using CRuzaToolBar::Create;
    CRuzaColorBar();
    // The content of a popup: labels given as NULL mean no such part.
    CRuzaColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR automaticLabel,
                  LPCTSTR otherLabel, LPCTSTR documentLabel, CList<COLORREF, COLORREF>& docColors, int columns,
                  int rowsDockedHorz, int columnsDockedVert, COLORREF automaticColor, UINT commandId,
                  CRuzaColorButton* ownerButton);
    // The stand-alone copy a torn-off popup leaves behind.
    CRuzaColorBar(const CRuzaColorBar& src, UINT commandId);
    ~CRuzaColorBar() override;

    // ------------------------------------------------------------ new virtual operations, in slot order
    // A bar without colours yet takes the counts and the palette's colours
    // (the system's default 20 without one); a bar with colours ignores
    // them. Then the toolbar's window.
    virtual BOOL Create(CWnd* parent, DWORD style, UINT id, CPalette* palette = NULL, int columns = 0,
                        int rowsDockedHorz = 0, int columnsDockedVert = 0);

    // Fills colours from the palette's entries (the system's default
    // palette when NULL); answers their count.
    static int InitColors(CPalette* palette, CArray<COLORREF, COLORREF>& colors);

    // Selects the colour (-1: automatic).
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_ColorSelected; }

    // On an 8-bit screen with colours: a logical palette of the first 100
    // of them in palette (any handle it had is dropped first). FALSE
    // otherwise.
    static BOOL CreatePalette(const CArray<COLORREF, COLORREF>& colors, CPalette& palette);

    // TRUE: the button for other colours opens the platform's colour
    // dialog instead of the layer's.
    void SetStandardColorDialog(BOOL standard) { m_bStdColorDlg = standard; }
    BOOL IsStandardColorDialog() const { return m_bStdColorDlg; }

    // TRUE when made by the default or copying constructor, FALSE for a
    // palette built for a popup.
    BOOL IsStandalone() const { return m_bStdalone; }

    // The grid whose colour cell opened the popup; NULL otherwise.
    void SetOwnerGrid(CRuzaGridCtrl* grid) { m_pWndPropList = grid; }
    CRuzaGridCtrl* GetOwnerGrid() const { return m_pWndPropList; }

    int GetColumns() const { return m_nNumColumns; }
    int GetRowsDockedHorz() const { return m_nNumRowsHorz; }
    int GetColumnsDockedVert() const { return m_nNumColumnsVert; }
    const CArray<COLORREF, COLORREF>& GetColors() const { return m_colors; }
    const CList<COLORREF, COLORREF>& GetDocColors() const { return m_lstDocColors; }
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    const CString& GetAutomaticLabel() const { return m_strAutoColor; }
    const CString& GetOtherLabel() const { return m_strOtherColor; }
    const CString& GetDocumentLabel() const { return m_strDocColors; }
    UINT GetCommandID() const { return m_nCommandID; }

protected:
    // ------------------------------------------------------------ fields, in the class's order
    int m_nNumColumns;      // below 1: the bar chooses
    int m_nNumRowsHorz;     // rows of a stand-alone bar docked horizontally
    int m_nNumColumnsVert;  // columns of a stand-alone bar docked vertically
    CArray<COLORREF, COLORREF> m_colors;
    CPalette m_Palette;  // 8-bit screens only, made on demand
    int m_cxCell;        // set on creation
    int m_cyCell;
    int m_nTextRowHeight;  // always m_cyCell * 3 / 2
    COLORREF m_ColorSelected;   // -1: automatic
    COLORREF m_ColorAutomatic;  // -1: none
    CString m_strAutoColor;     // empty: no automatic button
    CString m_strOtherColor;    // empty: no button for other colours, no swatch
    CString m_strDocColors;     // empty: no document block
    CList<COLORREF, COLORREF> m_lstDocColors;
    UINT m_nCommandID;  // 0 or -1: none
    BOOL m_bStdColorDlg;
    BOOL m_bIsEnabled;  // as command updating last reported it
    BOOL m_bStdalone;
    BOOL m_bShowDocColorsWhenDocked;  // TRUE in a popup
    CRuzaColorButton* m_pParentBtn;   // always NULL
    CRuzaGridCtrl* m_pWndPropList;
    int m_nHorzOffset;  // centring offsets of the cell area
    int m_nVertOffset;
    int m_nVertMargin;  // above and below the cells; the gap after a row of cells
    int m_nHorzMargin;  // left and right of the cells

private:
    void CommonInit();
};
