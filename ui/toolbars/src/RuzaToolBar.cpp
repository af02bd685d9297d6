#include "ui/toolbars/RuzaToolBar.h"

#include "ui/toolbars/RuzaUserToolsManager.h"

#include "ui/toolbars/RuzaToolbarButton.h"

IMPLEMENT_SERIAL(CRuzaToolBar, CRuzaBaseToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CRuzaToolBar, CRuzaBaseToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT kButtonSeparator = 0x0001;  // TBBS_SEPARATOR
constexpr double kLargeIconFactor = 2.0;
}  // namespace

BOOL CRuzaToolBar::m_bLargeIcons = FALSE;
BOOL CRuzaToolBar::m_bCustomizeMode = FALSE;
COLORREF CRuzaToolBar::m_clrTextHot = (COLORREF)-1;

CRuzaToolBar::CRuzaToolBar()
    : m_pCustomizeBtn(NULL),
      m_bLocked(FALSE),
      m_iHighlighted(-1),
      m_iButtonCapture(-1),
      m_sizeButtonLocked(23, 22),
      m_sizeImageLocked(16, 15) {
    SetBorders(4, 2, 4, 2);
}

CRuzaToolBar::~CRuzaToolBar() {
    while (!m_Buttons.IsEmpty()) {
        delete m_Buttons.RemoveHead();
    }
}

int CRuzaToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseToolBar::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    m_lstToolbars.AddTail(this);
    return 0;
}

void CRuzaToolBar::OnDestroy() {
    if (POSITION pos = m_lstToolbars.Find(this)) {
        m_lstToolbars.RemoveAt(pos);
    }
    CRuzaBaseToolBar::OnDestroy();
}

CRuzaToolbarButton* CRuzaToolBar::GetButton(int index) const {
    if (index < 0 || index >= GetCount()) {
        return NULL;
    }
    return static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(m_Buttons.FindIndex(index)));
}

int CRuzaToolBar::HitTest(CPoint point) const {
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button->m_rect.PtInRect(point)) {
            return (button->m_nStyle & kButtonSeparator) ? -1 : index;
        }
    }
    return -1;
}

BOOL CRuzaToolBar::IsButtonHighlighted(int index) const {
    return index >= 0 && (index == m_iHighlighted || index == m_iButtonCapture);
}

CSize CRuzaToolBar::ScaledForLargeIcons(CSize size) {
    if (!m_bLargeIcons) {
        return size;
    }
    return CSize((int)(size.cx * kLargeIconFactor + 0.5), (int)(size.cy * kLargeIconFactor + 0.5));
}

CSize CRuzaToolBar::GetButtonSize() const {
    return ScaledForLargeIcons(m_bLocked ? m_sizeButtonLocked : m_sizeButton);
}

CSize CRuzaToolBar::GetImageSize() const {
    return ScaledForLargeIcons(m_bLocked ? m_sizeImageLocked : m_sizeImage);
}

CSize CRuzaToolBar::GetMenuImageSize() {
    return m_sizeMenuImage.cx > 0 ? m_sizeMenuImage : m_sizeImage;
}

COLORREF CRuzaToolBar::GetHotTextColor() {
    return m_clrTextHot != (COLORREF)-1 ? m_clrTextHot : ::GetSysColor(COLOR_BTNTEXT);
}

void CRuzaToolBar::SetLargeIcons(BOOL large) {
    m_bLargeIcons = large;
}

void CRuzaToolBar::SetCustomizeMode(BOOL customize) {
    m_bCustomizeMode = customize;
}

void CRuzaToolBar::OnChangeVisualManager() {
    if (GetSafeHwnd() != NULL) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void CRuzaToolBar::OnGlobalFontsChanged() {
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos))->OnGlobalFontsChanged();
    }
}

BOOL CRuzaToolBar::IsStandardCommand(UINT uiCmd) {
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    return (uiCmd >= 0xE110 && uiCmd <= 0xE11F) ||  // recently used files
           (uiCmd >= 0xF000 && uiCmd < 0xF1F0) ||   // system commands
           (int)uiCmd >= 0xFF00 ||                  // compared as signed: (UINT)-1 is not one
           (uiCmd >= 0xE210 && uiCmd <= 0xE21F) ||  // OLE verbs
           (tools != NULL && uiCmd == tools->GetToolsEntryCmd());
}

void CRuzaToolBar::SetNonPermittedCommands(const CList<UINT, UINT>& lstCommands) {
    m_lstUnpermittedCommands.RemoveAll();
    m_lstUnpermittedCommands.AddTail(&lstCommands);
}

CRuzaToolBarImages& CRuzaToolBar::GetImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetColdImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetUserImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetMenuImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetDisabledImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetDisabledMenuImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetLargeImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetLargeColdImages() {
    static CRuzaToolBarImages images;
    return images;
}

CRuzaToolBarImages& CRuzaToolBar::GetLargeDisabledImages() {
    static CRuzaToolBarImages images;
    return images;
}

BOOL CRuzaToolBar::GetDefaultImage(UINT uiCmd, int& iImage) {
    return m_DefaultImages.Lookup(uiCmd, iImage);
}

void CRuzaToolBar::SetDefaultImage(UINT uiCmd, int iImage) {
    m_DefaultImages.SetAt(uiCmd, iImage);
}
