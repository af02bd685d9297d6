#include "ui/controls/RuzaFontComboBox.h"

#include "afx/wnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaFontDesc.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarFontCombo.h"

IMPLEMENT_DYNAMIC(CRuzaFontComboBox, CRuzaComboBox)

BOOL CRuzaFontComboBox::m_bDrawUsingFont = FALSE;

BEGIN_MESSAGE_MAP(CRuzaFontComboBox, CRuzaComboBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaFontComboBox::CRuzaFontComboBox() : m_bOwnsData(FALSE) {}

CRuzaFontComboBox::~CRuzaFontComboBox() = default;

BOOL CRuzaFontComboBox::IsToolbarMode() const {
    CWnd* parent = GetParent();
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar));
}

BOOL CRuzaFontComboBox::Setup(int nFontType, BYTE nCharSet, BYTE nPitchAndFamily) {
    if (GetSafeHwnd() == NULL || IsToolbarMode())
        return FALSE;
    ClearData();
    CRuzaToolbarFontCombo fonts(0, -1, nFontType, nCharSet, CBS_DROPDOWN, 0, nPitchAndFamily);
    for (int index = 0; index < (int)fonts.GetCount(); ++index) {
        LPCTSTR name = fonts.GetItem(index);
        auto* desc = reinterpret_cast<CRuzaFontDesc*>(fonts.GetItemData(index));
        if (name == NULL || desc == NULL || FindStringExact(-1, name) != CB_ERR)
            continue;
        const int at = AddString(name);
        if (at >= 0)
            SetItemDataPtr(at, new CRuzaFontDesc(*desc));
    }
    m_bOwnsData = TRUE;
    return TRUE;
}

void CRuzaFontComboBox::ClearData() {
    if (GetSafeHwnd() == NULL || !m_bOwnsData)
        return;
    const int count = GetCount();
    for (int index = 0; index < count; ++index)
        delete static_cast<CRuzaFontDesc*>(GetItemDataPtr(index));
    ResetContent();
    m_bOwnsData = FALSE;
}

void CRuzaFontComboBox::OnDestroy() {
    ClearData();
    CRuzaComboBox::OnDestroy();
}

void CRuzaFontComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == NULL)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRuzaSystemData& data = GetGlobalData();
    const int saved = pDC->SaveDC();
    CRect rect = lpDIS->rcItem;
    // Fill.
    if ((lpDIS->itemState & ODS_SELECTED) != 0) {
        CBrush brush(data.colorHighlight);
        pDC->FillRect(rect, &brush);
        pDC->SetTextColor(data.colorHighlightText);
    } else {
        CBrush brush(pDC->GetBkColor());
        pDC->FillRect(rect, &brush);
    }
    pDC->SetBkMode(TRANSPARENT);
    // Text, after the room of the kind's image.
    if ((int)lpDIS->itemID >= 0) {
        const auto* desc = reinterpret_cast<const CRuzaFontDesc*>(lpDIS->itemData);
        if (desc != NULL && desc != (const CRuzaFontDesc*)(DWORD_PTR)CB_ERR)
            rect.left += kImageRoom;
        CString text;
        if (lpDIS->itemState & ODS_COMBOBOXEDIT)
            GetWindowText(text);
        if (text.IsEmpty() && (int)lpDIS->itemID < GetCount())
            GetLBText((int)lpDIS->itemID, text);
        pDC->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER);
    }
    pDC->RestoreDC(saved);
}
