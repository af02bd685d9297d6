// The colour gallery: its boxes, the bar in its image, the popup with the
// automatic and other-colours buttons and the document colours, and the
// colour kept in step between the buttons of one command.
#include "ui/ribbon/RuzaRibbonColorButton.h"

#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaColorButton.h"
#include "ui/controls/RuzaColorDialog.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonColorMenuButton.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNCREATE(CRuzaRibbonColorButton, CRuzaRibbonPaletteButton)

namespace {

// Main and document colours beyond this are refused or cut off.
constexpr int kRibbonColorMaxColors = 4096;
constexpr int kRibbonColorBarHeight = 5;
constexpr COLORREF kRibbonColorAutomaticFrame = RGB(197, 197, 197);

// The colour buttons alive now: the colour dialog, run after the click
// that asked for it has unwound, finds its buttons again among these.
std::set<CRuzaRibbonColorButton*>& RibbonColorButtonsAlive() {
    // A local static is built on first use, so even a button constructed during static
    // initialisation finds the set ready.
    static std::set<CRuzaRibbonColorButton*> alive;
    return alive;
}

// Runs the colour dialog asked for by an other-colours button once the
// click, the popup and possibly the button that asked are gone.
class CRuzaRibbonColorDialogRunner : public CWnd {
public:
    UINT m_nID = 0;
    CRuzaRibbonBar* m_pBar = NULL;
    // Kept beside m_pBar because the pointer alone cannot tell whether the bar still exists; Run
    // tests this handle before it calls into the bar.
    HWND m_hwndBar = NULL;
    HWND m_hwndHost = NULL;  // a colour picker hosting the gallery
    COLORREF m_colorInitial = (COLORREF)-1;
    static constexpr UINT kRunMessage = WM_APP + 0x351;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kRunMessage) return CWnd::WindowProc(message, wParam, lParam);
        Run();
        // Leads to PostNcDestroy, which deletes this object, so no member may be touched after
        // this call.
        DestroyWindow();
        return 0;
    }
    void PostNcDestroy() override { delete this; }

private:
    void Run() {
        const BOOL barAlive = m_hwndBar != NULL && ::IsWindow(m_hwndBar);
        // FromHandlePermanent finds only a CWnd that was attached to the handle by its owner,
        // never a temporary wrapper, so the cast to CRuzaColorButton below sees the real class.
        CWnd* pHost = m_hwndHost != NULL && ::IsWindow(m_hwndHost) ? CWnd::FromHandlePermanent(m_hwndHost) : NULL;
        CWnd* pParent = pHost != NULL ? pHost : barAlive ? m_pBar->GetTopLevelParent() : NULL;
        // The dialog needs a real colour to start from, so the automatic colour opens it on black.
        const COLORREF initial = m_colorInitial == (COLORREF)-1 ? RGB(0, 0, 0) : m_colorInitial;
        CRuzaColorDialog dialog(initial, 0, pParent, NULL);
        if (dialog.DoModal() != IDOK) return;
        const COLORREF color = dialog.GetColor();
        // A picker hosting the gallery receives the colour itself; no ribbon button is looked up
        // and no command is sent from here.
        if (auto* pPicker = DYNAMIC_DOWNCAST(CRuzaColorButton, pHost)) {
            pPicker->SetColor(color);
            return;
        }
        // The buttons are reached by the command, now: the one that asked
        // may have been a copy in a popup that has closed.
        CRuzaRibbonColorButton* pTarget = NULL;
        for (CRuzaRibbonColorButton* pButton : RibbonColorButtonsAlive()) {
            // Buttons hosted in a control are passed over: their colour belongs to that control,
            // not to the command on the bar.
            if (pButton->GetCommandID() != m_nID || pButton->GetParentControl() != NULL) continue;
            CRuzaRibbonBar* pButtonBar = pButton->GetTopLevelRibbonBar();
            if (pButtonBar != (barAlive ? m_pBar : NULL)) continue;
            // The first match is held until one without an original turns up, so a copy receives
            // the colour only when no original qualifies.
            if (pTarget == NULL || (pTarget->GetOriginal() != NULL && pButton->GetOriginal() == NULL)) pTarget = pButton;
        }
        if (pTarget == NULL) return;
        pTarget->SetColor(color);
        // Comes after SetColor, so a command handler that asks the button for its colour reads the
        // new one.
        pTarget->NotifyCommand(FALSE);
    }
};

}  // namespace

CRuzaRibbonColorButton::CRuzaRibbonColorButton() { CommonColorInit(); }

CRuzaRibbonColorButton::CRuzaRibbonColorButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, COLORREF color)
    : CRuzaRibbonPaletteButton(nID, lpszText, nSmallImageIndex, -1) {
    CommonColorInit();
    // Must follow CommonColorInit, which resets m_Color to automatic.
    m_Color = color;
}

// Without this the set would keep a dead pointer, which the dialog runner would later call into.
CRuzaRibbonColorButton::~CRuzaRibbonColorButton() { RibbonColorButtonsAlive().erase(this); }

void CRuzaRibbonColorButton::CommonColorInit() {
    RibbonColorButtonsAlive().insert(this);
    // In m_Color this value means the automatic colour. GetColorByIndex returns the same value for
    // an index with no colour, so callers have to tell the two apart before they pass a result on.
    m_Color = (COLORREF)-1;
    m_ColorHighlighted = (COLORREF)-1;
    m_ColorAutomatic = RGB(0, 0, 0);
    CRuzaColorBar::InitColors(NULL, m_Colors);
    m_bAutoDocumentColors = TRUE;
    m_bIsAutomaticButton = FALSE;
    m_bIsAutomaticButtonOnTop = TRUE;
    m_bDrawAutomaticColorBorder = FALSE;
    m_bIsOtherButton = FALSE;
    m_pOtherButton = NULL;
    m_pAutoButton = NULL;
    m_bColorGroups = FALSE;
    m_bSimpleButtonLook = FALSE;
    SetOwnerDrawStyle(TRUE, FALSE);
    SetButtonMode(TRUE);
    SetMenuColumns(5);
    SetSmallIcons(TRUE);
    m_sizeBox = CSize(22, 22);
    SetColorBoxSize(22, 22);
    // One unnamed group with an item for each colour, so that item n stands for m_Colors[n].
    AddGroup(_T(""), (int)m_Colors.GetSize());
}

// ---------------------------------------------------------------- colours

COLORREF CRuzaRibbonColorButton::GetColorByIndex(int nIndex) const {
    if (nIndex < 0) return (COLORREF)-1;
    if (nIndex < m_Colors.GetSize()) return m_Colors[nIndex];
    // Document colours are numbered on from the main ones. With 40 main and 3 document colours,
    // index 41 becomes 1 and picks the second document colour, while index 43 becomes 3 and gives
    // (COLORREF)-1.
    nIndex -= (int)m_Colors.GetSize();
    return nIndex < m_DocumentColors.GetSize() ? m_DocumentColors[nIndex] : (COLORREF)-1;
}

BOOL CRuzaRibbonColorButton::SetColors(const CArray<COLORREF, COLORREF>& colors) {
    // A refused list leaves the present colours, ranges and items untouched.
    if (colors.GetSize() == 0 || colors.GetSize() > kRibbonColorMaxColors) return FALSE;
    m_Colors.RemoveAll();
    m_Colors.Append(colors);
    // Ranges that no longer lie inside the colours go.
    for (INT_PTR i = m_arColumnRanges.GetSize() - 1; i >= 0; --i)
        if (HIWORD(m_arColumnRanges[i]) >= m_Colors.GetSize()) m_arColumnRanges.RemoveAt(i);
    // Without colour groups the items are rebuilt to match the new count. With them the items are
    // left alone, since their division into groups is not known here.
    if (!m_bColorGroups) {
        Clear();
        AddGroup(_T(""), (int)m_Colors.GetSize());
    }
    return TRUE;
}

BOOL CRuzaRibbonColorButton::AddColorsGroup(LPCTSTR lpszName, const CArray<COLORREF, COLORREF>& colors) {
    if (!m_bColorGroups || colors.GetSize() == 0) return FALSE;
    // Compares against the room left instead of adding the two sizes, so a huge count cannot
    // overflow the sum.
    if (colors.GetSize() > kRibbonColorMaxColors - m_Colors.GetSize()) return FALSE;
    if (GetItemCount() != m_Colors.GetSize()) {
        // The items follow the colours: a first group starts them afresh.
        Clear();
        m_Colors.RemoveAll();
    }
    // Colours and items are appended together and in the same order, which keeps item indexes
    // valid as indexes into m_Colors.
    m_Colors.Append(colors);
    AddGroup(lpszName, (int)colors.GetSize());
    return TRUE;
}

BOOL CRuzaRibbonColorButton::AddColumnRange(int nFirst, int nLast) {
    // Both ends are packed into one 32-bit value, 16 bits each, hence the limit of 0xFFFF. The
    // range 10 to 19 is stored with 10 in the low word and 19 in the high word, and both ends
    // belong to it.
    if (nFirst < 0 || nLast < nFirst || nLast >= m_Colors.GetSize() || nLast > 0xFFFF) return FALSE;
    m_arColumnRanges.Add(MAKELONG(nFirst, nLast));
    // The first range can change the box height, so the image size is worked out again.
    ApplyBoxSize();
    return TRUE;
}

// Stores the settings only; the button itself is made by the next OnShowPopupMenu. The automatic
// colour has a second use, as the fill of the bar in the image while m_Color is automatic. NULL
// texts become empty strings.
void CRuzaRibbonColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable,
                                                   LPCTSTR lpszToolTip, BOOL bOnTop, BOOL bDrawBorder) {
    m_bIsAutomaticButton = bEnable;
    m_strAutomaticButtonLabel = lpszLabel != NULL ? lpszLabel : _T("");
    m_strAutomaticButtonToolTip = lpszToolTip != NULL ? lpszToolTip : _T("");
    m_ColorAutomatic = colorAutomatic;
    m_bIsAutomaticButtonOnTop = bOnTop;
    m_bDrawAutomaticColorBorder = bDrawBorder;
}

void CRuzaRibbonColorButton::EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip, BOOL bEnable) {
    m_bIsOtherButton = bEnable;
    m_strOtherButtonLabel = lpszLabel != NULL ? lpszLabel : _T("");
    m_strOtherButtonToolTip = lpszToolTip != NULL ? lpszToolTip : _T("");
}

// An empty label switches the document colours off, whatever the flag says, because
// OnShowPopupMenu asks for them only when both are set.
void CRuzaRibbonColorButton::SetDocumentColorsLabel(LPCTSTR lpszLabel, BOOL bAutoDocumentColors) {
    m_strDocumentColorsLabel = lpszLabel != NULL ? lpszLabel : _T("");
    m_bAutoDocumentColors = bAutoDocumentColors;
}

void CRuzaRibbonColorButton::SetPalette(CPalette* pPalette) {
    // Replacing the colours here would break the match between the groups' items and m_Colors, so
    // the call is ignored in group mode.
    if (m_bColorGroups) return;
    if (pPalette != NULL) SetColorBoxSize(16, 16);
    m_Colors.RemoveAll();
    CRuzaColorBar::InitColors(pPalette, m_Colors);
    if (m_Colors.GetSize() > kRibbonColorMaxColors) m_Colors.SetSize(kRibbonColorMaxColors);
}

void CRuzaRibbonColorButton::SetColorBoxSize(int cx, int cy) {
    // Nothing drawn from a box of no size or an absurd one.
    cx = std::clamp(cx, 1, 512);
    cy = std::clamp(cy, 1, 512);
    const double scale = GetGlobalData().GetImageScale();
    if (scale != 1.0) {
        // Adding 0.5 before the cut rounds to the nearest pixel: 22 at a scale of 1.25 is 27.5 and
        // becomes 28.
        cx = (int)(cx * scale + 0.5);
        cy = (int)(cy * scale + 0.5);
    }
    m_sizeBox = CSize(cx, cy);
    ApplyBoxSize();
}

// Derives the drawn size from m_sizeBox without changing it, so repeated calls do not shrink the
// boxes further. In group mode with column ranges a box 22 high becomes 19, and the height never
// drops below 1.
void CRuzaRibbonColorButton::ApplyBoxSize() {
    CSize size = m_sizeBox;
    if (m_bColorGroups && m_arColumnRanges.GetSize() > 0) size.cy = std::max<int>(1, size.cy - 3);
    GetImages().SetImageSize(size);
}

void CRuzaRibbonColorButton::SetColor(COLORREF color) {
    // Choosing the present colour again changes nothing, and it does not close the popup from here
    // either.
    if (color == m_Color) return;
    m_Color = color;
    // Inside a colour picker the picker takes over, and neither the bar's buttons nor a popup is
    // touched.
    if (auto* pPicker = DYNAMIC_DOWNCAST(CRuzaColorButton, GetParentControl())) {
        pPicker->SetColor(color);
        return;
    }
    if (CRuzaRibbonBar* pBar = GetTopLevelRibbonBar()) {
        CRuzaRibbonElementArray arElements;
        pBar->GetElementsByID(m_nID, arElements, TRUE);
        for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
            auto* pOther = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, arElements[i]);
            if (pOther == NULL || pOther == this) continue;
            // Written directly: calling SetColor on each button would start this walk over the bar
            // again and could close a popup.
            pOther->m_Color = color;
            pOther->Redraw();
        }
    }
    if (m_pParentMenu == NULL) {
        Redraw();
        return;
    }
    // In a mini toolbar the choice leaves it open; any other popup closes.
    if (m_pParentMenu->IsFloatyMode() && m_pParentMenu->GetSafeHwnd() != NULL &&
        DYNAMIC_DOWNCAST(CRuzaRibbonFloaty, m_pParentMenu->GetParent()) != NULL)
        return;
    // The close is posted, not sent, so the popup still stands while the callers finish;
    // OnClickIcon, for one, goes on to the base class after this.
    CWnd* pFrame = m_pParentMenu->GetSafeHwnd() != NULL ? GetOwnerFrameWnd(m_pParentMenu) : NULL;
    if (pFrame != NULL && pFrame->GetSafeHwnd() != NULL) pFrame->PostMessage(WM_CLOSE);
}

// ---------------------------------------------------------------- the image

void CRuzaRibbonColorButton::DrawImage(CDC* pDC, int nType, CRect rectImage) {
    if (pDC == NULL) return;
    // The simple look has no colour bar, so the picture keeps its place and is drawn by the base
    // class alone.
    if (m_bSimpleButtonLook) {
        CRuzaRibbonPaletteButton::DrawImage(pDC, nType, rectImage);
        return;
    }
    const double scale = GetGlobalData().GetImageScale();
    const int height = scale != 1.0 ? (int)(kRibbonColorBarHeight * scale) : kRibbonColorBarHeight;
    CRect rectBar = rectImage;
    // Places the bar along the lower edge. With a bottom of 16 and a height of 5 the top is 12, so
    // rows 12 to 15 are filled. The picture itself moves up by one and is drawn first, so the bar
    // lies over it.
    rectBar.top = rectBar.bottom - height + 1;
    if (m_rect.Width() % 2 == 0) rectBar.OffsetRect(1, 0);
    CRect rectShifted = rectImage;
    rectShifted.OffsetRect(0, -1);
    CRuzaRibbonPaletteButton::DrawImage(pDC, nType, rectShifted);

    COLORREF clrFill = m_Color == (COLORREF)-1 ? m_ColorAutomatic : m_Color;
    // Overrides the chosen colour, so a disabled button does not show it.
    if (IsDisabled()) clrFill = GetGlobalData().colorButtonShadow;
    const COLORREF clrFrame =
        m_bDrawAutomaticColorBorder && m_Color == (COLORREF)-1 ? kRibbonColorAutomaticFrame : (COLORREF)-1;
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        rectBar.DeflateRect(1, 1);
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rectBar, clrFill, clrFrame);
        return;
    }
    // PALETTERGB makes a palette device match the colour to the nearest entry of its logical
    // palette; elsewhere it acts like plain RGB.
    CBrush brush(PALETTERGB(GetRValue(clrFill), GetGValue(clrFill), GetBValue(clrFill)));
    pDC->FillRect(rectBar, &brush);
    if (clrFrame != (COLORREF)-1) pDC->Draw3dRect(rectBar, clrFrame, clrFrame);
}

// ---------------------------------------------------------------- the popup

void CRuzaRibbonColorButton::AskDocumentColors() {
    // Emptied first, so each early return below leaves no colours from an earlier popup.
    m_DocumentColors.RemoveAll();
    CWnd* pWnd = GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return;
    CWnd* pTarget = NULL;
    // In an MDI application the active child is asked, as the colours belong to its document.
    // Without an active child, or outside MDI, the top-level frame is asked.
    if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pWnd->GetTopLevelFrame())) pTarget = pMDIFrame->MDIGetActive();
    if (pTarget == NULL) pTarget = pWnd->GetTopLevelFrame();
    if (pTarget == NULL || pTarget->GetSafeHwnd() == NULL) return;
    CList<COLORREF, COLORREF> colors(10);
    const CRuzaWindowGuard guard(pWnd);
    // The message is sent, not posted: the handler fills the list through its address, and the
    // list lives on this stack frame.
    pTarget->SendMessage(VERUDAVODU__GETDOCUMENTCOLORS, (WPARAM)m_nID, (LPARAM)&colors);
    // A huge list from the application is cut at the limit.
    for (POSITION pos = colors.GetHeadPosition(); pos != NULL;) {
        const COLORREF color = colors.GetNext(pos);
        // The limit covers main and document colours together: with 40 main colours at most 4056
        // document colours are taken.
        if (m_DocumentColors.GetSize() >= kRibbonColorMaxColors - m_Colors.GetSize()) break;
        m_DocumentColors.Add(color);
    }
}

// Rebuilds the content of the popup at each opening. The order matters: the owner is notified, old
// extra buttons go, the main colours are regrouped, document colours follow them, the extra
// buttons are added, and only then does the base class show the popup.
void CRuzaRibbonColorButton::OnShowPopupMenu() {
    m_ColorHighlighted = (COLORREF)-1;
    // The notice first: what its handler changes shows in this popup.
    CWnd* pWndParent = GetParentWnd();
    const CRuzaWindowGuard notified(pWndParent);
    CRuzaBaseRibbonElement::OnShowPopupMenu();
    // The handler may have destroyed the parent window, and then there is nothing left to open a
    // popup for.
    if (pWndParent != NULL && !notified.IsAlive()) return;
    // The extra buttons of the last popup go; new ones are made below.
    for (int i = GetSubItemCount() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to be visited valid while items are taken
        // out.
        CRuzaBaseRibbonElement* pItem = GetSubItem(i);
        if (!pItem->IsKindOf(RUNTIME_CLASS(CRuzaRibbonColorMenuButton))) continue;
        // Taken out of the list before the delete, so the list never holds a dead pointer.
        DetachSubItem(i);
        pItem->SetOwnerContainer(NULL);
        delete pItem;
    }
    // Both may point at buttons deleted just above, and they stay NULL if the matching button is
    // not enabled below.
    m_pOtherButton = m_pAutoButton = NULL;
    if (!m_bColorGroups) {
        Clear();
        AddGroup(_T(""), (int)m_Colors.GetSize());
    }
    int nDocument = 0;
    if (m_bAutoDocumentColors && !m_strDocumentColorsLabel.IsEmpty()) {
        const CRuzaWindowGuard guard(GetParentWnd());
        AskDocumentColors();
        nDocument = (int)m_DocumentColors.GetSize();
    }
    // Added behind the main colours, which is the order GetColorByIndex relies on when it splits
    // an index.
    if (nDocument > 0) AddGroup(m_strDocumentColorsLabel, nDocument);
    if (m_bIsOtherButton) {
        m_pOtherButton = new CRuzaRibbonColorMenuButton(0, m_strOtherButtonLabel, FALSE, this,
                                                        CRuzaRibbonColorMenuButton::kOtherColors);
        m_pOtherButton->SetToolTipText(m_strOtherButtonToolTip);
        AddSubItem(m_pOtherButton, 0, FALSE);
    }
    if (m_bIsAutomaticButton) {
        // Starts out checked when m_Color is automatic, so the popup shows the current choice.
        m_pAutoButton = new CRuzaRibbonColorMenuButton(0, m_strAutomaticButtonLabel, m_Color == (COLORREF)-1, this,
                                                       CRuzaRibbonColorMenuButton::kAutomatic);
        m_pAutoButton->SetToolTipText(m_strAutomaticButtonToolTip);
        AddSubItem(m_pAutoButton, 0, m_bIsAutomaticButtonOnTop);
    }
    ApplyBoxSize();
    CRuzaRibbonPaletteButton::OnShowPopupMenu();
    // The document colours never outlive the popup they were asked for.
    if (nDocument > 0) RemoveLastGroup(nDocument);
}

// ---------------------------------------------------------------- the boxes

void CRuzaRibbonColorButton::OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex,
                                               CRuzaRibbonPaletteIcon* pIcon, COLORREF) {
    if (pDC == NULL) return;
    // These defaults serve the call without an icon, which draws the box of the automatic colour:
    // it is checked while m_Color is automatic and has both its edges.
    COLORREF color = m_ColorAutomatic;
    BOOL bChecked = m_Color == (COLORREF)-1;
    BOOL bHighlighted = FALSE;
    BOOL bDrawTop = TRUE;
    BOOL bDrawBottom = TRUE;
    int nInset = 2;
    if (pIcon != NULL) {
        color = GetColorByIndex(nIconIndex);
        bChecked = m_Color == color;
        bHighlighted = pIcon->IsHighlighted();
        BOOL bInRange = FALSE;
        // Ranges index the main colours only, so document colours are never treated as part of a
        // column.
        if (nIconIndex >= 0 && nIconIndex < m_Colors.GetSize()) {
            for (INT_PTR i = 0; i < m_arColumnRanges.GetSize() && !bInRange; ++i)
                bInRange = nIconIndex >= LOWORD(m_arColumnRanges[i]) && nIconIndex <= HIWORD(m_arColumnRanges[i]);
        }
        if (bInRange) {
            // Boxes of a range join into one column: there is no gap above or below, and the top
            // and bottom edges are drawn only at the ends of the column.
            nInset = 0;
            bDrawTop = pIcon->IsFirstInColumn();
            bDrawBottom = pIcon->IsLastInColumn();
            if (bDrawTop) rectIcon.top += 1;
            if (bDrawBottom) rectIcon.bottom -= 1;
        } else {
            // Outside a range the gap is 2 on each side while no ranges exist. Once there are some
            // it is 0, with one pixel taken off the bottom instead.
            nInset = m_arColumnRanges.GetSize() == 0 ? 2 : 0;
            if (m_arColumnRanges.GetSize() > 0) rectIcon.bottom -= 1;
        }
    }
    // A 22 by 22 cell without ranges leaves a box of 18 by 18; a 22 by 19 cell in the middle of a
    // column keeps its full height and leaves 18 by 19.
    rectIcon.DeflateRect(2, nInset);
    if (rectIcon.IsRectEmpty()) return;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonColorPaletteBox(pDC, this, pIcon, color, rectIcon, bDrawTop,
                                                                    bDrawBottom, bHighlighted, bChecked, FALSE);
}

// ---------------------------------------------------------------- choosing

void CRuzaRibbonColorButton::OnClickIcon(CRuzaRibbonPaletteIcon* pIcon) {
    if (pIcon != NULL) {
        const COLORREF color = GetColorByIndex(pIcon->GetItemIndex());
        // An index without a colour gives (COLORREF)-1, which SetColor would take as a choice of
        // the automatic colour, so it is dropped here.
        if (color != (COLORREF)-1) SetColor(color);
    }
    // Called last, so the new colour is already in place when the base class handles the click.
    CRuzaRibbonPaletteButton::OnClickIcon(pIcon);
}

void CRuzaRibbonColorButton::RunColorDialogLater(CRuzaRibbonColorButton* pButton) {
    if (pButton == NULL) return;
    auto* pRunner = new CRuzaRibbonColorDialogRunner;
    // The command and starting colour come from the original where there is one, because the
    // clicked button may be a copy in a popup. The bar and the hosting control are still taken
    // from the clicked button.
    auto* pOriginal = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, pButton->GetOriginal());
    CRuzaRibbonColorButton* pSource = pOriginal != NULL ? pOriginal : pButton;
    pRunner->m_nID = pSource->m_nID;
    pRunner->m_pBar = pButton->GetTopLevelRibbonBar();
    pRunner->m_hwndBar = pRunner->m_pBar != NULL ? pRunner->m_pBar->GetSafeHwnd() : NULL;
    pRunner->m_hwndHost = pButton->GetParentControl() != NULL ? pButton->GetParentControl()->GetSafeHwnd() : NULL;
    pRunner->m_colorInitial = pSource->m_Color;
    if (!pRunner->CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP, CRect(0, 0, 0, 0), NULL, 0)) {
        delete pRunner;
        return;
    }
    // From here on the runner looks after itself: the message starts the dialog, and the end of
    // its window deletes it.
    pRunner->PostMessage(CRuzaRibbonColorDialogRunner::kRunMessage);
}

BOOL CRuzaRibbonColorButton::OnClickPaletteSubItem(CRuzaRibbonButton* pItem, CRuzaRibbonPanelMenuBar*) {
    auto* pMenuButton = DYNAMIC_DOWNCAST(CRuzaRibbonColorMenuButton, pItem);
    if (pMenuButton == NULL) return FALSE;
    // The popup may show copies of the extra buttons, so the original is what gets compared with
    // this button's own sub-items.
    CRuzaBaseRibbonElement* pOriginal = pMenuButton->GetOriginal() != NULL ? pMenuButton->GetOriginal() : pMenuButton;
    BOOL bOurs = FALSE;
    for (int i = 0; i < GetSubItemCount() && !bOurs; ++i) bOurs = GetSubItem(i) == pOriginal;
    if (!bOurs) return FALSE;
    if (pMenuButton->GetButtonKind() == CRuzaRibbonColorMenuButton::kOtherColors) {
        // What the dialog needs is taken now; the dialog runs once this
        // click has unwound, and nothing of this button is touched after
        // the popup closes.
        RunColorDialogLater(this);
        // In the ribbon view the popup hangs from the menu icon.
        CRuzaBaseRibbonElement* pOpener = GetDroppedDown();
        (pOpener != NULL ? pOpener : this)->ClosePopupMenu();
        // TRUE is returned for the other-colours button alone; a foreign item and the automatic
        // button both give FALSE.
        return TRUE;
    }
    if (pMenuButton->GetButtonKind() == CRuzaRibbonColorMenuButton::kAutomatic) {
        // Does nothing if the colour is automatic already, but the command is still sent by the
        // next line.
        SetColor((COLORREF)-1);
        NotifyCommand(TRUE);
    }
    return FALSE;
}

LRESULT CRuzaRibbonColorButton::NotifyHighlightListItem(int nIndex) {
    // Stored before the base class is called, so the highlighted colour is up to date by then. An
    // index that matches no colour, such as a negative one, resets it to (COLORREF)-1.
    m_ColorHighlighted = GetColorByIndex(nIndex);
    return CRuzaRibbonPaletteButton::NotifyHighlightListItem(nIndex);
}

CString CRuzaRibbonColorButton::GetIconToolTip(const CRuzaRibbonPaletteIcon* pIcon) const {
    const COLORREF color = pIcon != NULL ? GetColorByIndex(pIcon->GetItemIndex()) : (COLORREF)-1;
    if (color == (COLORREF)-1) return CRuzaRibbonPaletteButton::GetIconToolTip(pIcon);
    CString strName;
    if (CRuzaColorBar::GetColorNames().Lookup(color, strName)) return strName;
    // Colours without a known name show their parts in red, green, blue order: RGB(255, 128, 0)
    // gives Hex={FF,80,00}.
    strName.Format(_T("Hex={%02X,%02X,%02X}"), GetRValue(color), GetGValue(color), GetBValue(color));
    return strName;
}

// ---------------------------------------------------------------- copies

void CRuzaRibbonColorButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonPaletteButton::CopyFrom(s);
    const CRuzaRibbonColorButton* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    // Copying from itself has to stop here: the arrays are emptied before they are filled from the
    // source. The pointers to the extra buttons are not copied below, as those buttons belong to
    // the source's own popup.
    if (pSrc == NULL || pSrc == this) return;
    m_Color = pSrc->m_Color;
    m_ColorAutomatic = pSrc->m_ColorAutomatic;
    m_Colors.RemoveAll();
    m_Colors.Append(pSrc->m_Colors);
    if (!m_bAutoDocumentColors) {
        m_DocumentColors.RemoveAll();
        m_DocumentColors.Append(pSrc->m_DocumentColors);
    }
    m_arColumnRanges.RemoveAll();
    m_arColumnRanges.Append(pSrc->m_arColumnRanges);
    m_bIsAutomaticButton = pSrc->m_bIsAutomaticButton;
    m_bIsAutomaticButtonOnTop = pSrc->m_bIsAutomaticButtonOnTop;
    m_bDrawAutomaticColorBorder = pSrc->m_bDrawAutomaticColorBorder;
    m_bIsOtherButton = pSrc->m_bIsOtherButton;
    m_strAutomaticButtonLabel = pSrc->m_strAutomaticButtonLabel;
    m_strAutomaticButtonToolTip = pSrc->m_strAutomaticButtonToolTip;
    m_strOtherButtonLabel = pSrc->m_strOtherButtonLabel;
    m_strOtherButtonToolTip = pSrc->m_strOtherButtonToolTip;
    m_strDocumentColorsLabel = pSrc->m_strDocumentColorsLabel;
    m_bColorGroups = pSrc->m_bColorGroups;
    // Already scaled in the source, so it is copied directly; passing it through SetColorBoxSize
    // would scale it a second time.
    m_sizeBox = pSrc->m_sizeBox;
    m_bSimpleButtonLook = pSrc->m_bSimpleButtonLook;
    GetImages().SetImageSize(pSrc->GetImages().GetImageSize());
    m_bAutoDocumentColors = pSrc->m_bAutoDocumentColors;
}
