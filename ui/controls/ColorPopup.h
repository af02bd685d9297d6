// The popup that shows a colour bar under a colour menu button or a grid's
// colour cell. Its menu bar is the embedded colour bar.
#pragma once

#include "ui/controls/RuzaColorBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

class CColorPopup : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CColorPopup)
public:
    // The bar is built with the same arguments, in the same order.
    CColorPopup(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR automaticLabel,
                LPCTSTR otherLabel, LPCTSTR documentLabel, CList<COLORREF, COLORREF>& docColors, int columns,
                int rowsDockedHorz, int columnsDockedVert, COLORREF automaticColor, UINT commandId,
                CRuzaColorButton* ownerButton);
    ~CColorPopup() override;

    CRuzaPopupMenuBar* GetMenuBar() override { return &m_wndColorBar; }
    CRuzaColorBar* GetColorBar() { return &m_wndColorBar; }
    // A stand-alone copy of the bar with the colour menu button's command;
    // NULL for any other opener (a grid's popup is not torn off).
    CRuzaToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) override;

    // TRUE lets the popup open while the toolbars are customized; both of
    // its creators leave it FALSE.
    BOOL m_bEnabledInCustomizeMode;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    CRuzaColorBar m_wndColorBar;
};
