/*
 * Shows a colour bar inside a popup menu. The constructor passes its colour arguments straight to
 * the embedded bar, so they are in place before OnCreate creates the bar's window inside the
 * popup. Tearing the menu off copies the embedded bar into a new, separately allocated one on the
 * frame.
 */
#include "ui/controls/ColorPopup.h"

#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaToolBar.h"

IMPLEMENT_DYNAMIC(CColorPopup, CRuzaPopupMenu)

BEGIN_MESSAGE_MAP(CColorPopup, CRuzaPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

CColorPopup::CColorPopup(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR automaticLabel,
                         LPCTSTR otherLabel, LPCTSTR documentLabel, CList<COLORREF, COLORREF>& docColors,
                         int columns, int rowsDockedHorz, int columnsDockedVert, COLORREF automaticColor,
                         UINT commandId, CRuzaColorButton* ownerButton)
    : m_bEnabledInCustomizeMode(FALSE),
      m_wndColorBar(colors, color, automaticLabel, otherLabel, documentLabel, docColors, columns, rowsDockedHorz,
                    columnsDockedVert, automaticColor, commandId, ownerButton) {}

CColorPopup::~CColorPopup() = default;

int CColorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CreateWithOwnBar(lpCreateStruct, m_bEnabledInCustomizeMode, [this](DWORD style) {
        return m_wndColorBar.Create(this, style, 1, NULL, 0, 0, 0);
    });
}

// Works only for a popup opened from a colour menu button, whose command ID the new bar takes;
// with another parent button, or none, it returns NULL.
CRuzaToolBar* CColorPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) {
    auto* button = DYNAMIC_DOWNCAST(CRuzaColorMenuButton, m_pParentBtn);
    if (button == NULL) return NULL;
    auto* bar = new CRuzaColorBar(m_wndColorBar, button->m_nID);
    return FinishTearOffBar(bar, bar->Create(frame, kOwnBarStyle, id, NULL, 0, 0, 0), name);
}
