// A toolbar or menu button that picks a colour: on a bar its image with a
// stripe of the current colour under it; its popup is a colour popup with
// optional automatic, other-colours and document-colour parts. Every copy
// of the button with the same command and every colour bar of that command
// show the same colour; the last colour set for a command is kept class-wide.
#pragma once

#include "core/collections.h"
#include "gdi/afxgdi.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaColorMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CRuzaColorMenuButton)

public:
    CRuzaColorMenuButton();
    // A button of the command with its image and text; the palette is the
    // colour bar's default set until SetColors.
    CRuzaColorMenuButton(UINT id, int image, LPCTSTR text = NULL, COLORREF automatic = RGB(0, 0, 0));
    ~CRuzaColorMenuButton() override;

    // ------------------------------------------------------------ new virtual operations, in slot order
    // Stores the colour (-1: automatic), records it for the command and
    // repaints; with notify every other button and colour bar of the
    // command follows.
    virtual void SetColor(COLORREF color, BOOL notify = TRUE);
    // The dialog for other colours this button is set up for; TRUE with
    // the result when it was confirmed.
    virtual BOOL OpenColorDialog(COLORREF initial, COLORREF& result);

    // ------------------------------------------------------------ overrides
    // After the menu button's part; the current colour is not stored and
    // comes from a live copy of the command.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    CRuzaPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }

    // ------------------------------------------------------------ settings of the popup
    void SetColors(const CArray<COLORREF, COLORREF>& colors);
    const CArray<COLORREF, COLORREF>& GetColors() const { return m_Colors; }
    // label NULL or enable FALSE: no such part.
    void EnableAutomaticButton(LPCTSTR label, COLORREF automatic, BOOL enable = TRUE);
    // libraryDialog TRUE: the layer's colour dialog; FALSE: the platform's.
    void EnableOtherButton(LPCTSTR label, BOOL libraryDialog = TRUE, BOOL enable = TRUE);
    void EnableDocumentColors(LPCTSTR label, BOOL enable = TRUE);
    // -1: the colour bar's choice.
    void SetColumnsNumber(int columns) { m_nColumns = columns; }
    // Rows of a torn-off palette docked horizontally, and vertically.
    void SetDockedRows(int horzRows, int vertRows) {
        m_nHorzDockRows = horzRows;
        m_nVertDockColumns = vertRows;
    }

    COLORREF GetColor() const { return m_Color; }
    COLORREF GetAutomaticColor() const { return m_clrAutomatic; }
    // The colour the stripe shows: the automatic colour for -1.
    COLORREF GetShownColor() const { return m_Color == (COLORREF)-1 ? m_clrAutomatic : m_Color; }
    int GetColumns() const { return m_nColumns; }
    int GetHorzDockRows() const { return m_nHorzDockRows; }
    int GetVertDockRows() const { return m_nVertDockColumns; }
    BOOL IsAutomaticButton() const { return m_bIsAutomaticButton; }
    BOOL IsOtherButton() const { return m_bIsOtherButton; }
    BOOL IsDocumentColors() const { return m_bIsDocumentColors; }
    const CString& GetAutomaticLabel() const { return m_strAutomaticButtonLabel; }
    const CString& GetOtherLabel() const { return m_strOtherButtonLabel; }
    const CString& GetDocumentLabel() const { return m_strDocumentColorsLabel; }
    BOOL IsStandardColorDialog() const { return m_bStdColorDlg; }
    BOOL HasPaletteHandle() const { return m_Palette.GetSafeHandle() != NULL; }

    // The last colour set for each command (by the buttons and by a colour
    // bar of the command); -1 when none.
    static COLORREF GetColorByCmdID(UINT id);
    static void SetColorByCmdID(UINT id, COLORREF color) { ColorsByCommand().SetAt(id, color); }
    // Every command's colour is forgotten.
    static void ClearColorsByCommand() { ColorsByCommand().RemoveAll(); }

    // The stripe's rectangle under an image drawn at imageRect.
    CRect GetStripeRect(const CRect& imageRect) const;

protected:
    static CMap<UINT, UINT, COLORREF, COLORREF>& ColorsByCommand();

    // ------------------------------------------------------------ fields, in the class's order
    COLORREF m_Color;         // -1: automatic
    COLORREF m_clrAutomatic;  // shown for -1 and offered by the automatic button
    CArray<COLORREF, COLORREF> m_Colors;  // empty: the colour bar's default set
    CPalette m_Palette;                   // 8-bit screens only, made when drawn
    int m_nColumns;                       // -1: the colour bar's choice
    int m_nHorzDockRows;
    int m_nVertDockColumns;  // rows when docked vertically
    BOOL m_bIsAutomaticButton;
    BOOL m_bIsOtherButton;
    BOOL m_bIsDocumentColors;
    CString m_strAutomaticButtonLabel;
    CString m_strOtherButtonLabel;
    CString m_strDocumentColorsLabel;
    BOOL m_bStdColorDlg;  // TRUE: the platform's colour dialog

private:
    void CommonInit();
    // The steps of OnDraw.
    void DrawStripe(CDC* pDC, CRect stripe, BOOL highlight, BOOL customizeMode);
};

// The parent-change and customize-list bodies the colour and calendar
// menu buttons share: the plain button's parent change, the text shown on
// menu bars and in menus, menu mode only in menus, the arrow always.
void RuzaPickerButtonParentChange(CRuzaToolbarMenuButton& button, CWnd* parent, BOOL& menuMode, BOOL& drawArrow);
// The menu button's customize-list drawing with the command id cleared for
// the time.
int RuzaPickerButtonCustomizeList(CRuzaToolbarMenuButton& button, CDC* pDC, const CRect& rect, BOOL selected);
