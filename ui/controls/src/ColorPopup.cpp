#include "ui/controls/ColorPopup.h"

#include "ui/toolbars/RuzaColorMenuButton.h"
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
    // The popup does not open while the toolbars are customized.
    if (CRuzaToolBar::IsCustomizeMode() && !m_bEnabledInCustomizeMode) {
        AbandonCreate();
        return -1;
    }
    // The frame's own creation only: the colour bar replaces the popup
    // menu's item bar.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) {
        AbandonCreate();
        return -1;
    }
    DWORD style = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    // The opening animation reveals the bar.
    if (GetAnimationType() != NO_ANIMATION && !CRuzaToolBar::IsCustomizeMode()) style &= ~WS_VISIBLE;

    if (!m_wndColorBar.Create(this, style | CBRS_TOOLTIPS | CBRS_FLYBY, 1, NULL, 0, 0, 0)) {
        AbandonCreate();
        return -1;
    }
    m_wndColorBar.SetOwner(GetParent());
    m_wndColorBar.SetBarStyle(m_wndColorBar.GetBarStyle() | CBRS_TOOLTIPS);

    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pGlobalTopLevelFrame);
    if (frame == NULL && GetParent() != NULL) frame = GetParent()->GetTopLevelFrame();
    ActivatePopupMenu(frame, this);
    RecalcLayout(TRUE);
    return 0;
}

CRuzaToolBar* CColorPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) {
    auto* button = DYNAMIC_DOWNCAST(CRuzaColorMenuButton, m_pParentBtn);
    if (button == NULL) return NULL;
    auto* bar = new CRuzaColorBar(m_wndColorBar, button->m_nID);
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    if (!bar->Create(frame, style, id, NULL, 0, 0, 0)) {
        delete bar;
        return NULL;
    }
    bar->SetWindowText(name);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}
