// A palette of colour cells laid out as a toolbar: as popup content, as a
// child control or as a stand-alone bar.
#pragma once

#include "core/collections.h"
#include "gdi/afxgdi.h"
#include "ui/controls/RuzaColorCCmdUI.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaColorBarGrid;
class CRuzaColorButton;  // an owning colour push button; nothing supplies one
class CRuzaColorMenuButton;
class CRuzaToolBarColorButton;


// The colour picked in the platform's colour dialog (opened with those
// flags) or in the layer's; FALSE when cancelled.
BOOL RuzaPickColor(BOOL platformDialog, DWORD platformFlags, COLORREF initial, COLORREF& result);

class CRuzaColorBar : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaColorBar)
    friend class CColorPopup;

public:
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

    // A visible child control filling rect; columns below 1 are chosen
    // from the space.
    virtual BOOL CreateControl(CWnd* parent, const CRect& rect, UINT id, int columns = -1, CPalette* palette = NULL);
    // TRUE with the result when the dialog for other colours was confirmed.
    virtual BOOL OpenColorDialog(COLORREF initial, COLORREF& result);
    // Makes the buttons again from the settings (nothing without a window).
    virtual void Rebuild();

    // ------------------------------------------------------------ overrides
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* pDC) override;
    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    BOOL AllowShowTextLabels() const override { return FALSE; }
    void AdjustLocations() override;
    void OnChangeHot(int index) override { CRuzaPopupMenuBar::OnChangeHot(index); }
    BOOL OnClick(CRuzaToolbarButton* button) override;
    BOOL AllowShowOnList() const override { return TRUE; }
    BOOL OnKey(UINT vk) override;
    void ShowCommandMessageString(UINT id) override;
    BOOL HasImageColumn() const override { return FALSE; }

    // ------------------------------------------------------------ geometry
    // Palette cells only (document colours are not counted).
    CSize GetColumnsAndRows(BOOL vertical) const;
    // Everything but the rows of palette cells.
    int GetExtraHeight(int columns) const;
    // The bar's whole size.
    CSize CalcMaxButtonSize(BOOL vertical) { return CalcButtonsExtent(vertical); }
    // Fits the cells to the client area (square, centred); a bar without
    // colours is left as it is.
    void FitCellsToClient(BOOL square, BOOL center);
    void SetHorzMargin(int margin);
    void SetVertMargin(int margin);
    CSize GetCellSize() const { return CSize(m_cxCell, m_cyCell); }
    int GetTextRowHeight() const { return m_nTextRowHeight; }
    CPoint GetOffsets() const { return CPoint(m_nHorzOffset, m_nVertOffset); }

    void EnableAutomaticButton(LPCTSTR label, COLORREF automatic, BOOL enable = TRUE);
    void EnableOtherButton(LPCTSTR label, BOOL libraryDialog = TRUE, BOOL enable = TRUE);

    // On an 8-bit screen: the bar's palette selected and realised (the
    // previous one answered); elsewhere the bar drops its handle.
    CPalette* SelectPalette(CDC* pDC);
    BOOL HasPaletteHandle() const { return m_Palette.GetSafeHandle() != NULL; }
    BOOL IsCommandEnabled() const { return m_bIsEnabled; }
    void SetCommandID(UINT id) { m_nCommandID = id; }

    // The colour menu button whose popup holds the bar; NULL otherwise.
    CRuzaColorMenuButton* GetMenuButtonReceiver() const;

    // The names of colours shown as the cells' tooltips (empty unless a
    // program adds some).
    static CMap<COLORREF, COLORREF, CString, LPCTSTR>& GetColorNames();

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

    // An embedded palette (one in a dialog) keeps answering the mouse
    // while toolbar customization runs; others ignore it then.
    void SetEmbedded(BOOL embedded) { m_bEmbedded = embedded; }
    BOOL IsEmbedded() const { return m_bEmbedded; }

    // The grid whose colour cell opened the popup; NULL otherwise.
    void SetOwnerGrid(CRuzaColorBarGrid* grid) { m_pWndPropList = grid; }
    CRuzaColorBarGrid* GetOwnerGrid() const { return m_pWndPropList; }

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
    CRuzaColorBarGrid* m_pWndPropList;
    int m_nHorzOffset;  // centring offsets of the cell area
    int m_nVertOffset;
    int m_nVertMargin;  // above and below the cells; the gap after a row of cells
    int m_nHorzMargin;  // left and right of the cells

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CommonInit();
    // Toolbar customization runs and the palette is not embedded.
    BOOL IgnoresMouse() const { return IsCustomizeMode() && !m_bEmbedded; }
    BOOL m_bEmbedded = FALSE;
    // The steps of OnClick.
    BOOL ChooseOtherColor(CRuzaToolbarButton* button, COLORREF& chosen);
    void Deliver(COLORREF chosen);
    // Measures the cell from the menu image size and the bar's own font.
    void InitCellSize();
    CRuzaToolBarColorButton* ColorButtonAt(int index) const;
};
