// A gallery of colour boxes. On the ribbon it is a button whose image
// carries a bar in the chosen colour; its drop-down shows an optional
// automatic button, the main colours, the document colours the application
// gives each time it opens, and an optional button that opens the colour
// dialog. A colour chosen here is shown by every colour button with the
// same command on the ribbon bar.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteButton.h"

class CPalette;
class CRuzaRibbonColorMenuButton;

class CRuzaRibbonColorButton : public CRuzaRibbonPaletteButton {
    DECLARE_DYNCREATE(CRuzaRibbonColorButton)
public:
    CRuzaRibbonColorButton();
    CRuzaRibbonColorButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, COLORREF color = (COLORREF)-1);
    ~CRuzaRibbonColorButton() override;

    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    BOOL HasMenu() const override { return TRUE; }
    void OnShowPopupMenu() override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    LRESULT NotifyHighlightListItem(int nIndex) override;
    void OnClickIcon(CRuzaRibbonPaletteIcon* pIcon) override;
    CString GetIconToolTip(const CRuzaRibbonPaletteIcon* pIcon) const override;
    BOOL OnClickPaletteSubItem(CRuzaRibbonButton* pItem, CRuzaRibbonPanelMenuBar* pMenuBar) override;
    int GetGroupOffset() const override { return 2; }
    void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CRuzaRibbonPaletteIcon* pIcon,
                           COLORREF clrText) override;

    // ---- not virtual
    // -1: automatic. Every colour button with the command on the ribbon
    // bar shows it too; in a popup the popup closes (a mini toolbar stays).
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }
    COLORREF GetHighlightedColor() const { return m_ColorHighlighted; }
    // The main colours from the palette (the 20 default ones for NULL).
    void SetPalette(CPalette* pPalette);
    void SetColorBoxSize(int cx, int cy);
    CSize GetColorBoxSize() const { return m_sizeBox; }
    // The main colours, then the document colours; -1 outside.
    COLORREF GetColorByIndex(int nIndex) const;
    // Replaces the main colours; an empty list or one beyond the gallery's
    // item limit is refused (FALSE).
    BOOL SetColors(const CArray<COLORREF, COLORREF>& colors);
    int GetColorCount() const { return (int)m_Colors.GetSize(); }
    // Main colours drawn as connected columns: each range from nFirst to
    // nLast (both inside the main colours, nFirst <= nLast). FALSE refuses.
    BOOL AddColumnRange(int nFirst, int nLast);
    void RemoveColumnRanges() { m_arColumnRanges.RemoveAll(); }
    int GetColumnRangeCount() const { return (int)m_arColumnRanges.GetSize(); }
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE,
                               LPCTSTR lpszToolTip = NULL, BOOL bOnTop = TRUE, BOOL bDrawBorder = FALSE);
    void EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip = NULL, BOOL bEnable = TRUE);
    // The caption of the document colours' group; empty: none are asked.
    void SetDocumentColorsLabel(LPCTSTR lpszLabel, BOOL bAutoDocumentColors = TRUE);
    void SetSimpleButtonLook(BOOL bSet = TRUE) { m_bSimpleButtonLook = bSet; }
    // The colours come in groups the caller adds with AddColorsGroup: the
    // popup keeps them.
    void SetColorGroups(BOOL bSet = TRUE) { m_bColorGroups = bSet; }
    // A named group of main colours (colour groups only); FALSE refuses.
    BOOL AddColorsGroup(LPCTSTR lpszName, const CArray<COLORREF, COLORREF>& colors);
    int GetDocumentColorCount() const { return (int)m_DocumentColors.GetSize(); }
    CRuzaRibbonColorMenuButton* GetOtherButton() const { return m_pOtherButton; }
    CRuzaRibbonColorMenuButton* GetAutomaticButton() const { return m_pAutoButton; }
    // The other-colours button's request, run once the click has unwound.
    static void RunColorDialogLater(CRuzaRibbonColorButton* pButton);

private:
    // ---- fields, in their declaration order
    COLORREF m_Color;
    COLORREF m_ColorHighlighted;
    COLORREF m_ColorAutomatic;
    CArray<COLORREF, COLORREF> m_Colors;
    CArray<COLORREF, COLORREF> m_DocumentColors;
    BOOL m_bAutoDocumentColors;
    BOOL m_bIsAutomaticButton;
    BOOL m_bIsAutomaticButtonOnTop;
    BOOL m_bDrawAutomaticColorBorder;
    BOOL m_bIsOtherButton;
    CString m_strAutomaticButtonLabel;
    CString m_strAutomaticButtonToolTip;
    CString m_strOtherButtonLabel;
    CString m_strOtherButtonToolTip;
    CString m_strDocumentColorsLabel;
    CRuzaRibbonColorMenuButton* m_pOtherButton;  // a sub-item of the last popup
    CRuzaRibbonColorMenuButton* m_pAutoButton;   // likewise
    BOOL m_bColorGroups;
    BOOL m_bSimpleButtonLook;
    CSize m_sizeBox;
    CArray<long, long> m_arColumnRanges;  // first index in the low word, last in the high

    void CommonColorInit();
    // Asks the application for the colours of its document.
    void AskDocumentColors();
    // The item size for the boxes: 3 pixels lower with column ranges of
    // caller-made groups.
    void ApplyBoxSize();
};
