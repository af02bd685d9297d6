// The ribbon button: its model, sub-items, copies, images and the three
// display sizes.
#include "ui/ribbon/RuzaRibbonButton.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCheckBox.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Models a ribbon button that can hold a menu or a tree of owned sub-items, computes its size in
// three display forms and draws its image. OnCalcTextSize has to run before the size methods,
// because they read the text extents it caches; OnAfterChangeRect then chooses the large or small
// image for the final rectangle. Image queries go to the original button when this one is a linked
// copy, otherwise to icon handles, then to custom, group or category images. Menu and icon handles
// are destroyed here only while an ownership flag is set, and copies share them with the flags
// off.
IMPLEMENT_DYNCREATE(CRuzaRibbonButton, CRuzaBaseRibbonElement)

namespace {

constexpr int kRibbonButtonLargeType = 0;
constexpr int kRibbonButtonSmallType = 1;
// Icons are drawn at these sizes, scaled with the system's image scale.
constexpr int kRibbonButtonSmallIcon = 16;
constexpr int kRibbonButtonLargeIcon = 32;

int RibbonButtonScaled(int value) { return (int)(value * GetGlobalData().GetImageScale() + 0.5); }

// Both 0 and the all-ones ID count as having no command. GetRegularSize uses this to decide
// whether the menu arrow needs an extra margin.
BOOL RibbonButtonHasCommand(UINT nID) { return nID != 0 && nID != (UINT)-1; }

}  // namespace

// ---------------------------------------------------------------- construction

CRuzaRibbonButton::CRuzaRibbonButton() { CommonInit(); }

CRuzaRibbonButton::CRuzaRibbonButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex,
                                     BOOL bAlwaysShowDescription) {
    // CommonInit has to come first: it empties the word indexes and resets both image indexes, so
    // running it after SetText or the assignments below would wipe them out.
    CommonInit();
    m_nID = nID;
    SetText(lpszText);
    m_nSmallImageIndex = nSmallImageIndex;
    m_nLargeImageIndex = nLargeImageIndex;
    m_bAlwaysShowDescription = bAlwaysShowDescription;
}

CRuzaRibbonButton::CRuzaRibbonButton(UINT nID, HICON hIcon, LPCTSTR lpszText, BOOL bAutoDestroyIcon,
                                     BOOL bAlphaBlendIcon) {
    CommonInit();
    // In this mode the icon serves the small image alone: GetImageSize reports (0, 0) for the
    // large type, so HasLargeMode is FALSE and the button is laid out with its small image.
    m_bSmallIconMode = TRUE;
    m_nID = nID;
    SetText(lpszText);
    m_hIcon = NULL;
    m_hIconSmall = hIcon;
    // With TRUE the button takes over the handle and ReleaseOwnedResources destroys it; with FALSE
    // the caller has to keep the icon alive as long as this button or a copy of it draws it.
    m_bAutoDestroyIcon = bAutoDestroyIcon;
    m_bAlphaBlendIcon = bAlphaBlendIcon;
}

void CRuzaRibbonButton::CommonInit() {
    m_sizeTextRight = CSize(0, 0);
    m_sizeTextBottom = CSize(0, 0);
    m_nSmallImageIndex = -1;
    m_nLargeImageIndex = -1;
    m_hMenu = NULL;
    m_bRightAlignMenu = FALSE;
    m_bIsDefaultCommand = TRUE;
    m_nMenuArrowMargin = 2;
    m_bAutodestroyMenu = FALSE;
    // The margin depends on m_bIsBackstageViewMode, which is read here and not set, so it must
    // already hold its value when this runs.
    m_szMargin = m_bIsBackstageViewMode ? CSize(m_nExtraMarginX + 15, 5) : CSize(3, 3);
    m_rectMenu.SetRectEmpty();
    m_rectCommand.SetRectEmpty();
    m_bMenuOnBottom = FALSE;
    m_bIsMenuHighlighted = FALSE;
    m_bIsCommandHighlighted = FALSE;
    m_hIcon = NULL;
    m_hIconSmall = NULL;
    m_bAutoDestroyIcon = FALSE;
    m_bAlphaBlendIcon = FALSE;
    m_bSmallIconMode = FALSE;
    m_bIsEditHost = FALSE;
    m_bDelayedMenuPending = FALSE;
    m_bAlwaysShowDescription = FALSE;
    m_bIsLargeImage = FALSE;
    m_bHideSubItemsInLists = FALSE;
    m_bIsWindowsMenu = FALSE;
    m_nWindowsMenuItems = 0;
    m_arWordIndexes.RemoveAll();
    m_nWrapIndex = -1;
    m_arSubItems.RemoveAll();
    m_QATType = 0;
    m_bHasBorder = FALSE;
}

CRuzaRibbonButton::~CRuzaRibbonButton() { ReleaseOwnedResources(); }

// Shared by the destructor and CopyFrom, so it leaves the button reusable: handles are nulled and
// ownership flags cleared, which makes a second call harmless to handles already destroyed.
// Handles whose flag is off are merely forgotten, since another object owns them.
void CRuzaRibbonButton::ReleaseOwnedResources() {
    RemoveAllSubItems();
    if (m_bAutodestroyMenu && m_hMenu != NULL) ::DestroyMenu(m_hMenu);
    m_hMenu = NULL;
    m_bAutodestroyMenu = FALSE;
    if (m_bAutoDestroyIcon) {
        if (m_hIcon != NULL) ::DestroyIcon(m_hIcon);
        if (m_hIconSmall != NULL) ::DestroyIcon(m_hIconSmall);
    }
    m_hIcon = m_hIconSmall = NULL;
    m_bAutoDestroyIcon = FALSE;
}

void CRuzaRibbonButton::SetMenu(HMENU hMenu, BOOL bIsDefaultCommand, BOOL bRightAlign) {
    // The previous menu is destroyed only if it was owned and is not the very handle being set,
    // which would otherwise be stored after its destruction.
    if (m_bAutodestroyMenu && m_hMenu != NULL && m_hMenu != hMenu) ::DestroyMenu(m_hMenu);
    // The new menu comes in as not owned, so its lifetime stays with the caller unless the flag is
    // turned on afterwards.
    m_bAutodestroyMenu = FALSE;
    m_hMenu = hMenu;
    m_bIsDefaultCommand = bIsDefaultCommand;
    m_bRightAlignMenu = bRightAlign;
}

// On a copy linked to an original button this does not change the reported image size, because
// GetImageSize and HasImage ask the original; IsAlwaysLargeImage still reads the indexes stored
// here.
void CRuzaRibbonButton::SetImageIndex(int nIndex, BOOL bLargeImage) {
    (bLargeImage ? m_nLargeImageIndex : m_nSmallImageIndex) = nIndex;
}

// ---------------------------------------------------------------- sub-items

CRuzaBaseRibbonElement* CRuzaRibbonButton::GetSubItem(int nIndex) const {
    return nIndex >= 0 && nIndex < m_arSubItems.GetSize() ? m_arSubItems[nIndex] : NULL;
}

// On TRUE the button owns the item and deletes it in RemoveAllSubItems; on FALSE nothing has
// changed and the caller still owns it.
BOOL CRuzaRibbonButton::AddSubItem(CRuzaBaseRibbonElement* pItem, int nIndex) {
    // An element has one owner: one that sits in a group, a popup or
    // another button, or is this button, stays with its owner.
    if (pItem == NULL || pItem == this || pItem->GetOwnerContainer() != NULL) return FALSE;
    // An item that already contains this button would close a loop in the tree, and the recursive
    // searches and the deletion would then run without end.
    if (pItem->Find(this) != NULL) return FALSE;
    pItem->SetParentCategory(m_pParent);
    // This has to follow SetParentCategory: for a button with image indexes, HasLargeMode looks up
    // the image size in the category and would answer FALSE without one.
    pItem->SetDefaultMenuLook(!pItem->HasLargeMode());
    pItem->SetPadding(m_sizePadding);
    // A negative or too large index appends. With three items, index 3 or -1 adds at the end,
    // while index 1 moves the second and third items up by one.
    if (nIndex < 0 || nIndex >= m_arSubItems.GetSize())
        m_arSubItems.Add(pItem);
    else
        m_arSubItems.InsertAt(nIndex, pItem);
    pItem->SetOwnerContainer(this);
    if (m_bIsBackstageViewMode) pItem->SetBackstageViewMode();
    // Called last, so the item is already in the array and has its owner, category and display
    // mode when it is told about its new parent.
    pItem->OnAddAsSubItem(this);
    return TRUE;
}

void CRuzaRibbonButton::CloseSubItemsPopup() {
    // The copies an open popup shows forward to the sub-items: the popup
    // goes before they do.
    if (m_pPopupMenu != NULL) ClosePopupMenu();
}

CRuzaBaseRibbonElement* CRuzaRibbonButton::DetachSubItem(int nIndex) {
    if (nIndex < 0 || nIndex >= m_arSubItems.GetSize()) return NULL;
    CRuzaBaseRibbonElement* pItem = m_arSubItems[nIndex];
    m_arSubItems.RemoveAt(nIndex);
    return pItem;
}

void CRuzaRibbonButton::RemoveAllSubItems() {
    // The popup is closed while the sub-items still exist. The size test skips this for a button
    // without sub-items, even if it has a popup open for its menu handle.
    if (m_arSubItems.GetSize() > 0) CloseSubItemsPopup();
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        // The owner link is cut before the delete, so the element no longer points to this button
        // while it is being destroyed.
        m_arSubItems[i]->SetOwnerContainer(NULL);
        delete m_arSubItems[i];
    }
    m_arSubItems.RemoveAll();
    // The window list went with the others: the next rebuild starts anew.
    m_nWindowsMenuItems = 0;
}

// Extra width for the borders of a button within its group. A lone button gets 2; in a pair the
// first gets 1 and the other 0; in a group of three the widths are 1, 2 and 1. Outside a group it
// is 0.
int CRuzaRibbonButton::GetGroupExtraSpace() const {
    if (m_pParentGroup == NULL) return 0;
    const int nCount = m_pParentGroup->GetCount();
    if (nCount <= 1) return 2;
    const BOOL bEnd = m_Location == RibbonElementFirstInGroup || m_Location == RibbonElementLastInGroup;
    if (nCount == 2) return m_Location == RibbonElementFirstInGroup ? 1 : 0;
    return bEnd ? 1 : 2;
}

// ---------------------------------------------------------------- state queries

BOOL CRuzaRibbonButton::HasLargeMode() const {
    // A custom element has no large form whatever images it has, so GetRegularSize gives it the
    // intermediate size.
    return !m_bIsCustom && GetImageSize(kRibbonButtonLargeType) != CSize(0, 0);
}

BOOL CRuzaRibbonButton::HasCompactMode() const { return GetImageSize(kRibbonButtonSmallType) != CSize(0, 0); }

// Backstage mode answers FALSE even with sub-items, because there the first one is a page and not
// a menu entry; the size methods then add no arrow width on its account.
BOOL CRuzaRibbonButton::HasMenu() const {
    return (m_hMenu != NULL || m_arSubItems.GetSize() > 0) && !m_bIsBackstageViewMode;
}

// In backstage mode the first sub-item is the page the button shows.
CRuzaBaseRibbonElement* CRuzaRibbonButton::GetBackstageAttachedItem() {
    return m_bIsBackstageViewMode && m_arSubItems.GetSize() > 0 ? m_arSubItems[0] : NULL;
}

BOOL CRuzaRibbonButton::IsAlwaysLargeImage() const {
    // Having a large image and no small one forces the large look: indexes 4 and -1 give TRUE,
    // while 4 and 0 depend on the flag.
    return m_bIsAlwaysLarge || (m_nLargeImageIndex >= 0 && m_nSmallImageIndex < 0);
}

BOOL CRuzaRibbonButton::CanBeStretched() { return GetImageSize(kRibbonButtonLargeType) != CSize(0, 0); }

// The backstage margin is wide, so a third of it is used: with m_nExtraMarginX at 0 the margin is
// 15 and the gap is 5.
int CRuzaRibbonButton::GetImageTextGap() const { return m_bIsBackstageViewMode ? m_szMargin.cx / 3 : m_szMargin.cx; }

CRuzaRibbonButton* CRuzaRibbonButton::GetOriginalButton() const {
    // A button that is its own original counts as having none. Without this test the methods that
    // forward to the original, such as GetImageSize and DrawImage, would call themselves
    // endlessly.
    if (m_pOriginal == NULL || m_pOriginal == this) return NULL;
    return DYNAMIC_DOWNCAST(CRuzaRibbonButton, m_pOriginal);
}

BOOL CRuzaRibbonButton::IsInMenuModePanel() const { return IsMenuMode(); }

// ---------------------------------------------------------------- texts and sizes

void CRuzaRibbonButton::SetText(LPCTSTR lpszText) {
    CRuzaBaseRibbonElement::SetText(lpszText);
    // Zero extents mean "not measured", so the next OnCalcTextSize works them out again for the
    // new text.
    m_sizeTextRight = m_sizeTextBottom = CSize(0, 0);
    m_arWordIndexes.RemoveAll();
    // Records the position of each space as a possible place to break the text under a large
    // image: "Paste as link" gives 5 and 8. The loop reads m_strText, so the base call must have
    // stored the text first.
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (m_strText[i] == _T(' ')) m_arWordIndexes.Add(i);
}

void CRuzaRibbonButton::SetDescription(LPCTSTR lpszText) {
    CRuzaBaseRibbonElement::SetDescription(lpszText);
    // The description takes part in the measured size only when it is always shown; otherwise the
    // cached extents remain valid.
    if (m_bAlwaysShowDescription) m_sizeTextRight = m_sizeTextBottom = CSize(0, 0);
}

// To be called when something other than the text changes the measurement, such as the font:
// OnCalcTextSize returns early as long as the extents are set.
void CRuzaRibbonButton::CleanUpSizes() {
    m_sizeTextRight = CSize(0, 0);
    m_sizeTextBottom = CSize(0, 0);
}

// Reaches the sub-items present now; later ones receive the stored padding in AddSubItem.
void CRuzaRibbonButton::SetPadding(const CSize& sizePadding) {
    CRuzaBaseRibbonElement::SetPadding(sizePadding);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetPadding(sizePadding);
}

// Measures the text that stands beside the image. With a description on show, the text is measured
// in bold and the description below it in the font the caller selected, so the old font has to be
// put back in between.
void CRuzaRibbonButton::MeasureTextRight(CDC* pDC, const CString& strText) {
    if (m_bAlwaysShowDescription && !m_strDescription.IsEmpty() && !m_bIsCustom) {
        CFont* pOldFont = pDC->SelectObject(&GetGlobalData().fontBold);
        m_sizeTextRight = pDC->GetTextExtent(strText);
        pDC->SelectObject(pOldFont);
        // At least 1, so that the loop below runs at least once even for a text of zero width.
        const int cxText = std::max<int>(m_sizeTextRight.cx, 1);
        const int cyText = m_sizeTextRight.cy;
        // The narrowest width at which the description takes at most two
        // lines, from the text's width on in steps of 10.
        int cxDescription = cxText;
        int cyDescription = 0;
        // For a text 50 wide and 13 high the widths tried are 50, 60 and so on up to 490, stopping
        // at the first where the description is no higher than 26. If none fits, the last width is
        // kept.
        for (int cx = cxText; cx < 10 * cxText; cx += 10) {
            // The rectangle is built anew in each pass because DT_CALCRECT writes the measured
            // extent back into it.
            CRect rect(0, 0, cx, 32767);
            cyDescription = pDC->DrawText(m_strDescription, rect, DT_CALCRECT | DT_WORDBREAK);
            cxDescription = cx;
            if (cyDescription <= 2 * cyText) break;
        }
        m_sizeTextRight.cx = std::max<int>(m_sizeTextRight.cx, cxDescription);
        // The description counts for two text lines at most, even if it needs more. With a text
        // height of 13, a description height of 26 and a vertical margin of 3 the total is 13 + 26
        // + 6 = 45.
        m_sizeTextRight.cy += std::min(2 * cyText, cyDescription) + 2 * m_szMargin.cy;
        return;
    }
    m_sizeTextRight = pDC->GetTextExtent(strText);
}

// Fills the two cached text extents that the size methods read. Without a device context the old
// values stay as they are, but an empty text or an application button sets them to zero first.
void CRuzaRibbonButton::OnCalcTextSize(CDC* pDC) {
    // Image sizes of sub-items depend on their category, so it is handed down before anything is
    // measured; the three size methods do the same.
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetParentCategory(m_pParent);
    if (m_strText.IsEmpty() || IsApplicationButton()) {
        m_sizeTextRight = m_sizeTextBottom = CSize(0, 0);
        return;
    }
    if (pDC == NULL) return;
    // Measured already: a button without a large image has no text under
    // it to measure.
    const BOOL bBottomMeasured = m_sizeTextBottom != CSize(0, 0) || GetImageSize(kRibbonButtonLargeType) == CSize(0, 0);
    if (m_sizeTextRight != CSize(0, 0) && bBottomMeasured) return;
    // A text with nothing to strip or raise is measured as it stands.
    CString shown;
    // The pointer refers either to the stored text or to the local copy, so a string is built only
    // when there is something to change. The copy is declared outside the block because the
    // pointer is used after it.
    const CString* strText = &m_strText;
    const BOOL upper = m_bIsTopLevelItem && CRuzaVisualManager::GetInstance()->IsTopLevelCaptionUpperCase();
    if (upper || m_strText.FindOneOf(_T("&\x01")) >= 0) {
        shown = StripMnemonics(m_strText);
        if (upper) shown.MakeUpper();
        strText = &shown;
    }
    CFont* pOldFont = NULL;
    // Only a backstage button with an attached page switches the font. It stays selected for both
    // measurements and is put back after the second, so an early return added in between would
    // leave the caller's context changed.
    if (GetBackstageAttachedItem() != NULL) {
        CFont* pFont = CRuzaVisualManager::GetInstance()->GetRibbonButtonTextFont();
        if (pFont != NULL) pOldFont = pDC->SelectObject(pFont);
    }
    MeasureTextRight(pDC, *strText);
    // With TRUE, DrawBottomText is used for the size it returns. Without a large image the extent
    // stays zero, which the check above accepts as already measured.
    m_sizeTextBottom = GetImageSize(kRibbonButtonLargeType) == CSize(0, 0) ? CSize(0, 0) : DrawBottomText(pDC, TRUE);
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
}

// Image without text. A 16 by 16 image with margins of 3, and no arrow, group, menu look or
// padding, gives 22 by 22.
CSize CRuzaRibbonButton::GetCompactSize(CDC* pDC) {
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetParentCategory(m_pParent);
    if (IsApplicationButton()) return GetImageSize(kRibbonButtonSmallType) + m_sizePadding;
    CSize sizeImage = GetImageSize(kRibbonButtonSmallType);
    CSize sizeMargin(3, 3);
    int nExtra = 0;
    if (m_bQuickAccessMode || m_bFloatyMode) {
        // At other scales the vertical margin shrinks to 2: at 1.5 a 24 pixel icon gives a height
        // of 28.
        sizeMargin = GetGlobalData().GetImageScale() == 1.0 ? CSize(3, 3) : CSize(3, 2);
        // A command without a small image still gets the space of one here, so its button does not
        // collapse to its margins.
        if (sizeImage == CSize(0, 0))
            sizeImage = CSize(RibbonButtonScaled(kRibbonButtonSmallIcon), RibbonButtonScaled(kRibbonButtonSmallIcon));
    } else {
        if (m_bIsBackstageViewMode) sizeMargin = CSize(m_nExtraMarginX + 15, 5);
        nExtra = GetGroupExtraSpace() + (m_bIsDefaultMenuLook ? 6 : 0);
    }
    int nArrow = 0;
    if (HasMenu() || ReservesMenuArrowSpace()) {
        // With a margin of 3, where 3 / 2 is 1, the arrow part is 2 pixels wider than the arrow if
        // the button also has a command of its own, and 2 narrower if it just opens the menu.
        nArrow = m_bIsDefaultCommand ? GetDropDownImageWidth() + m_szMargin.cx / 2 + 1
                                     : GetDropDownImageWidth() - m_szMargin.cx / 2 - 1;
    }
    return CSize(sizeImage.cx + 2 * sizeMargin.cx + nArrow + nExtra, sizeImage.cy + 2 * sizeMargin.cy) +
           m_sizePadding;
}

// Small image with the text beside it. An image of 16 by 16 and a text of 40 by 13, with margins
// and gap of 3 and no arrow or extras, give 16 + 6 + 40 + 3 + 1 = 66 by 22.
CSize CRuzaRibbonButton::GetIntermediateSize(CDC* pDC) {
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetParentCategory(m_pParent);
    if (m_bQuickAccessMode || m_bFloatyMode) return GetCompactSize(pDC);
    const CSize sizeMargin = m_bIsBackstageViewMode ? CSize(m_nExtraMarginX + 15, 5) : CSize(3, 3);
    const int nArrow = HasMenu() || ReservesMenuArrowSpace() ? GetDropDownImageWidth() : 0;
    const CSize sizeImage = GetImageSize(kRibbonButtonSmallType);
    // The height never counts the image as less than 16, so a button without one is as high as its
    // neighbours with 16 pixel images.
    const int cyImage = std::max<int>(sizeImage.cy, 16);
    int cx = sizeImage.cx + 2 * sizeMargin.cx + nArrow + m_sizeTextRight.cx + GetImageTextGap() + GetGroupExtraSpace() +
             1 + (m_bIsDefaultMenuLook ? 6 : 0);
    int cy = std::max<int>(cyImage, m_sizeTextRight.cy) + 2 * sizeMargin.cy;
    if (GetBackstageAttachedItem() != NULL) cy += 10;
    return CSize(cx, cy) + m_sizePadding;
}

// Falls back to a smaller form before it computes its own: quick access and floaty buttons are
// compact, and those without a large mode or in search results are intermediate. The order
// matters, as an application button without a large image never reaches its own test below.
CSize CRuzaRibbonButton::GetRegularSize(CDC* pDC) {
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetParentCategory(m_pParent);
    if (m_bQuickAccessMode || m_bFloatyMode) return GetCompactSize(pDC);
    if (!HasLargeMode() || m_bSearchResultMode) return GetIntermediateSize(pDC);
    if (IsApplicationButton()) return GetImageSize(kRibbonButtonLargeType) + m_sizePadding;

    const int nExtra = GetGroupExtraSpace();
    CSize sizeLarge = GetImageSize(kRibbonButtonLargeType);
    CSize sizeSmall = GetImageSize(kRibbonButtonSmallType);
    int cx = 0;
    int cy = 0;
    const BOOL bInQAT = m_pParentGroup != NULL && m_pParentGroup->IsQuickAccessToolbar();
    if (sizeLarge == CSize(0, 0) || m_bTextAlwaysOnRight) {
        // The text beside the image.
        const BOOL bLargeBeside = m_bTextAlwaysOnRight && sizeLarge != CSize(0, 0);
        if (bLargeBeside) {
            // The large image takes the place of the small one, with 2 pixels added. A 32 pixel
            // image with a text 60 wide and a horizontal margin of 3 gives 34 + 6 + 3 + 60 + 3 =
            // 106; with a text lower than the image, the height is 34 + 10 = 44.
            sizeSmall = CSize(sizeLarge.cx + 2, sizeLarge.cy + 2);
            // The change is made to the member and so lasts beyond this call.
            m_szMargin.cy = 5;
        }
        cx = sizeSmall.cx + 2 * m_szMargin.cx;
        if (m_sizeTextRight.cx > 0) {
            cx += m_szMargin.cx + m_sizeTextRight.cx;
            if (bLargeBeside) cx += m_szMargin.cx;
        }
        cy = std::max<int>(sizeSmall.cy, m_sizeTextRight.cy) + 2 * m_szMargin.cy;
        // Without an image the text height alone decides, so the vertical margin is counted twice
        // over.
        if (sizeSmall.cy == 0) cy += 2 * m_szMargin.cy;
        if (HasMenu() || ReservesMenuArrowSpace()) {
            cx += GetDropDownImageWidth();
            // The extra margin keeps the command part and the arrow part apart, and is needed only
            // if there is both a command to run and a text beside the arrow.
            if (m_bIsDefaultCommand && RibbonButtonHasCommand(m_nID) && !m_strText.IsEmpty()) cx += m_nMenuArrowMargin;
        }
        if (m_bIsDefaultMenuLook && !bInQAT) cx += 6;
    } else {
        // The text under the large image.
        SetMargin(CSize(5, 1));
        if (IsDefaultPanelButton()) sizeLarge.cx += 2 * m_szMargin.cx + 2;
        // The wider of text and image decides. With a 32 pixel image the minimum is 42, and a text
        // 60 wide gives 65.
        cx = std::max<int>(m_sizeTextBottom.cx + 5, sizeLarge.cx + 2 * m_szMargin.cx);
        if (IsDefaultPanelButton()) cx += 2;
        if (m_bIsDefaultMenuLook) cx += 6;
        int nGap = 1;
        if (pDC != NULL && GetGlobalData().GetImageScale() == 1.0) {
            TEXTMETRIC tm;
            if (pDC->GetTextMetrics(&tm) && tm.tmHeight >= 15) nGap = 5;
        }
        // The space under the image is at least the image height plus 1, so texts of different
        // heights give equal buttons: a 32 pixel image and a text up to 33 high give 32 + 33 + 1 =
        // 66, or 70 with the gap of 5 used for taller fonts.
        cy = sizeLarge.cy + std::max<int>(sizeLarge.cy + 1, m_sizeTextBottom.cy) + nGap;
    }
    return CSize(cx + nExtra, cy) + m_sizePadding;
}

// Settles which image the button shows once its rectangle is known. The tests go from the
// strictest mode to the regular one, and the first that applies decides.
void CRuzaRibbonButton::OnAfterChangeRect(CDC* pDC) {
    CRuzaBaseRibbonElement::OnAfterChangeRect(pDC);
    if (IsApplicationButton()) {
        m_bIsLargeImage = TRUE;
    } else if (m_bQuickAccessMode || m_bFloatyMode || m_bSearchResultMode) {
        m_bIsLargeImage = FALSE;
    } else if (m_bCompactMode || m_bIntermediateMode || m_bIsCustom) {
        // The small forms use the large image only as a substitute when there is no small one.
        m_bIsLargeImage = !m_bIsCustom && HasImage(kRibbonButtonLargeType) && !HasImage(kRibbonButtonSmallType);
    } else {
        m_bIsLargeImage = HasImage(kRibbonButtonLargeType);
        if (m_bIsLargeImage && (m_hIcon != NULL || m_hIconSmall != NULL)) {
            const int nSide = RibbonButtonScaled(m_bSmallIconMode ? kRibbonButtonSmallIcon : kRibbonButtonLargeIcon);
            // An icon handle has a fixed drawing size, so a rectangle too small for it falls back
            // to the small image: at scale 1.0 a 32 pixel icon in a rectangle 30 high is not shown
            // large.
            if (m_rect.Width() < nSide || m_rect.Height() < nSide) m_bIsLargeImage = FALSE;
        }
    }
    if (m_bIsLargeImage) {
        SetMargin(CSize(5, 1));
    } else if (m_szMargin == CSize(5, 1)) {
        SetMargin(m_bIsBackstageViewMode ? CSize(m_nExtraMarginX + 15, 5) : CSize(3, 3));
    }
}

// ---------------------------------------------------------------- images

CSize CRuzaRibbonButton::GetImageSize(int nType) const {
    if (const CRuzaRibbonButton* pOriginal = GetOriginalButton()) return pOriginal->GetImageSize(nType);
    if (m_hIcon != NULL || (m_hIconSmall != NULL && m_bSmallIconMode)) {
        if (nType == kRibbonButtonLargeType && m_bSmallIconMode) return CSize(0, 0);
        // Icon handles are reported at fixed sizes whatever their real ones: 16 and 32 at scale
        // 1.0, 24 and 48 at 1.5.
        const int nSide = RibbonButtonScaled(nType == kRibbonButtonLargeType ? kRibbonButtonLargeIcon : kRibbonButtonSmallIcon);
        return CSize(nSide, nSide);
    }
    if (m_bIsCustom) {
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        return pBar != NULL ? pBar->GetCustomElementImageSize(this, nType) : CSize(0, 0);
    }
    const int nIndex = nType == kRibbonButtonLargeType ? m_nLargeImageIndex : m_nSmallImageIndex;
    if (nIndex < 0) return CSize(0, 0);
    if (m_pParentGroup != NULL) {
        const CSize sizeGroup = m_pParentGroup->GetImageSize();
        // A group with its own images overrides the category, and its one size answers for both
        // types.
        if (sizeGroup != CSize(0, 0)) return sizeGroup;
    }
    if (m_pParent == NULL) return CSize(0, 0);
    const BOOL bLarge = nType == kRibbonButtonLargeType;
    const int nCount = bLarge ? m_pParent->GetLargeImageCount() : m_pParent->GetSmallImageCount();
    // An index past the end of the category's list counts as no image: with 5 images, index 5
    // gives (0, 0).
    return nIndex < nCount ? m_pParent->GetImageSize(bLarge) : CSize(0, 0);
}

// Tells whether an image is assigned, not whether it can be drawn: an index beyond the category's
// list gives TRUE here and a zero size in GetImageSize.
BOOL CRuzaRibbonButton::HasImage(int nType) const {
    if (const CRuzaRibbonButton* pOriginal = GetOriginalButton()) return pOriginal->HasImage(nType);
    if (m_bSmallIconMode) return nType == kRibbonButtonSmallType && m_hIconSmall != NULL;
    // A single handle is enough for the small image, but the large one needs m_hIcon itself.
    if (m_hIcon != NULL || m_hIconSmall != NULL) return nType == kRibbonButtonSmallType ? TRUE : m_hIcon != NULL;
    if (m_bIsCustom) {
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        return pBar == NULL || GetImageSize(nType) != CSize(0, 0);
    }
    return (nType == kRibbonButtonLargeType ? m_nLargeImageIndex : m_nSmallImageIndex) >= 0;
}

HICON CRuzaRibbonButton::GetIcon(BOOL bLargeIcon) {
    if (CRuzaRibbonButton* pOriginal = GetOriginalButton()) return pOriginal->GetIcon(bLargeIcon);
    const int nType = bLargeIcon ? kRibbonButtonLargeType : kRibbonButtonSmallType;
    if (!HasImage(nType)) return NULL;
    // Handles go out as duplicates made by CopyIcon, so the caller has to destroy the result and
    // may keep it longer than this button lives.
    if (m_hIcon != NULL) return ::CopyIcon(m_hIcon);
    if (m_hIconSmall != NULL) return ::CopyIcon(m_hIconSmall);
    if (!bLargeIcon && m_pParentGroup != NULL && m_pParentGroup->GetImageSize() != CSize(0, 0))
        return m_pParentGroup->ExtractIcon(m_nSmallImageIndex);
    if (m_pParent == NULL) return NULL;
    const int nIndex = bLargeIcon ? m_nLargeImageIndex : m_nSmallImageIndex;
    CRuzaToolBarImages& images = bLargeIcon ? m_pParent->GetLargeImages() : m_pParent->GetSmallImages();
    return nIndex < images.GetCount() ? images.ExtractIcon(nIndex) : NULL;
}

void CRuzaRibbonButton::DrawImage(CDC* pDC, int nType, CRect rectImage) {
    if (pDC == NULL) return;
    if (m_bSearchResultMode) {
        // This test stands before the hand-over to the original because the search mode of the
        // copy is not passed on with its state and rectangle.
        if (nType != kRibbonButtonSmallType || !HasImage(kRibbonButtonSmallType)) return;
    }
    if (CRuzaRibbonButton* pOriginal = GetOriginalButton()) {
        // The original draws in this copy's state and place.
        const BOOL bDisabled = pOriginal->m_bIsDisabled;
        const CRect rect = pOriginal->m_rect;
        pOriginal->m_bIsDisabled = m_bIsDisabled;
        pOriginal->m_rect = m_rect;
        pOriginal->DrawImage(pDC, nType, rectImage);
        pOriginal->m_bIsDisabled = bDisabled;
        pOriginal->m_rect = rect;
        return;
    }
    if (m_hIcon != NULL || m_hIconSmall != NULL) {
        // A missing small icon is replaced by the large handle, scaled down by DrawIconEx; a
        // missing large icon is not replaced and nothing is drawn.
        HICON hIcon = nType == kRibbonButtonSmallType && m_hIconSmall != NULL ? m_hIconSmall : m_hIcon;
        if (hIcon == NULL) return;
        const int nSide = RibbonButtonScaled(nType == kRibbonButtonLargeType ? kRibbonButtonLargeIcon : kRibbonButtonSmallIcon);
        // Centres the icon: a rectangle 40 wide and a 32 pixel icon give an offset of 4. In a
        // rectangle smaller than the icon the offset is held at 0, so it starts at the top left
        // corner.
        const CPoint at(rectImage.left + std::max(0, (rectImage.Width() - nSide) / 2),
                        rectImage.top + std::max(0, (rectImage.Height() - nSide) / 2));
        if (m_bIsDisabled) {
            // DrawIconEx has no disabled look, so the icon is put in a temporary one-image list
            // and drawn from there.
            CRuzaToolBarImages images;
            images.SetImageSize(CSize(nSide, nSide));
            images.AddIcon(hIcon, m_bAlphaBlendIcon || CRuzaToolBarImages::IsDrawOnGlass());
            CRuzaImageDrawScope scope;
            if (images.BeginDraw(scope)) {
                images.Draw(pDC, at.x, at.y, 0, FALSE, TRUE);
                images.EndDraw(scope);
            }
            return;
        }
        CWnd* pWndParent = GetParentWnd();
        // In a window with right-to-left layout the context is mirrored, and DI_NOMIRROR keeps the
        // icon from being flipped with it.
        const BOOL bRTL = pWndParent != NULL && pWndParent->GetSafeHwnd() != NULL &&
                          (pWndParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, hIcon, nSide, nSide, 0, NULL,
                     DI_NORMAL | (bRTL ? DI_NOMIRROR : 0));
        return;
    }
    if (m_bIsCustom) {
        if (CRuzaRibbonBar* pBar = GetTopLevelRibbonBar()) pBar->DrawCustomElementImage(pDC, this, nType, rectImage);
        return;
    }
    if (m_pParentGroup != NULL && m_pParentGroup->GetImageSize() != CSize(0, 0)) {
        // The small index is used for both types, matching GetImageSize, where the group has a
        // single size.
        m_pParentGroup->DrawChildImage(pDC, rectImage, this, m_nSmallImageIndex);
        return;
    }
    if (m_pParent == NULL || rectImage.IsRectEmpty()) return;
    const BOOL bLarge = nType == kRibbonButtonLargeType;
    m_pParent->OnDrawImage(pDC, rectImage, this, bLarge, bLarge ? m_nLargeImageIndex : m_nSmallImageIndex, FALSE);
}

// ---------------------------------------------------------------- tree operations

void CRuzaRibbonButton::SetParentCategory(CRuzaRibbonCategory* pParent) {
    CRuzaBaseRibbonElement::SetParentCategory(pParent);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        m_arSubItems[i]->SetParentCategory(pParent);
        // The menu look is worked out again after the category has changed, since the category's
        // images decide whether a sub-item has a large mode.
        m_arSubItems[i]->SetDefaultMenuLook(!m_arSubItems[i]->HasLargeMode());
    }
}

void CRuzaRibbonButton::SetParentRibbonBar(CRuzaRibbonBar* pRibbonBar) {
    CRuzaBaseRibbonElement::SetParentRibbonBar(pRibbonBar);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetParentRibbonBar(pRibbonBar);
}

void CRuzaRibbonButton::SetCustom() {
    CRuzaBaseRibbonElement::SetCustom();
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetCustom();
}

void CRuzaRibbonButton::OnChangeVisualManager() {
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->OnChangeVisualManager();
}

// The sub-items close their popups first, so nested popups go from the innermost outwards.
void CRuzaRibbonButton::ClosePopupMenu() {
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->ClosePopupMenu();
    CRuzaBaseRibbonElement::ClosePopupMenu();
}

// Searches by identity, this button first and then depth first through the sub-items. AddSubItem
// and ReplaceSubitemByID rely on it to keep an element from ending up inside itself or being
// deleted with its parent.
CRuzaBaseRibbonElement* CRuzaRibbonButton::Find(const CRuzaBaseRibbonElement* pElement) {
    if (pElement == this) return this;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* pFound = m_arSubItems[i]->Find(pElement)) return pFound;
    return NULL;
}

// Returns the first match, with the button itself ahead of its sub-items and those in array order.
// If several elements share the ID, GetElementsByID goes through the whole tree.
CRuzaBaseRibbonElement* CRuzaRibbonButton::FindByID(UINT uiCmdID) {
    if (CRuzaBaseRibbonElement* pFound = CRuzaBaseRibbonElement::FindByID(uiCmdID)) return pFound;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* pFound = m_arSubItems[i]->FindByID(uiCmdID)) return pFound;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonButton::FindByIDNonCustom(UINT uiCmdID) {
    if (CRuzaBaseRibbonElement* pFound = CRuzaBaseRibbonElement::FindByIDNonCustom(uiCmdID)) return pFound;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* pFound = m_arSubItems[i]->FindByIDNonCustom(uiCmdID)) return pFound;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonButton::FindByData(DWORD_PTR dwData) {
    if (CRuzaBaseRibbonElement* pFound = CRuzaBaseRibbonElement::FindByData(dwData)) return pFound;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* pFound = m_arSubItems[i]->FindByData(dwData)) return pFound;
    return NULL;
}

void CRuzaRibbonButton::GetElementsByID(UINT uiCmdID, CRuzaRibbonElementArray& arElements) {
    CRuzaBaseRibbonElement::GetElementsByID(uiCmdID, arElements);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->GetElementsByID(uiCmdID, arElements);
}

void CRuzaRibbonButton::GetElementsByName(LPCTSTR lpszName, CRuzaRibbonElementArray& arElements, DWORD dwFlags) {
    CRuzaBaseRibbonElement::GetElementsByName(lpszName, arElements, dwFlags);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        m_arSubItems[i]->GetElementsByName(lpszName, arElements, dwFlags);
}

void CRuzaRibbonButton::GetElements(CRuzaRibbonElementArray& arElements) {
    CRuzaBaseRibbonElement::GetElements(arElements);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->GetElements(arElements);
}

void CRuzaRibbonButton::GetItemIDsList(CList<UINT, UINT>& lstItems) const {
    CRuzaBaseRibbonElement::GetItemIDsList(lstItems);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->GetItemIDsList(lstItems);
}

void CRuzaRibbonButton::SetParentMenu(CRuzaRibbonPanelMenuBar* pMenuBar) {
    CRuzaBaseRibbonElement::SetParentMenu(pMenuBar);
    // Only the backstage page is shown within the menu bar itself, so other sub-items are not
    // linked to it.
    if (m_bIsBackstageViewMode && m_arSubItems.GetSize() > 0) m_arSubItems[0]->SetParentMenu(pMenuBar);
}

void CRuzaRibbonButton::SetOriginal(CRuzaBaseRibbonElement* pOriginal) {
    CRuzaBaseRibbonElement::SetOriginal(pOriginal);
    CRuzaRibbonButton* pButton = DYNAMIC_DOWNCAST(CRuzaRibbonButton, pOriginal);
    // Sub-items are paired by position, which makes sense only for equal counts. If CopyFrom
    // skipped one of three that could not be copied, the second copy could be tied to the wrong
    // original, so then none is linked.
    if (pButton == NULL || pButton->m_arSubItems.GetSize() != m_arSubItems.GetSize()) return;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) m_arSubItems[i]->SetOriginal(pButton->m_arSubItems[i]);
}

// ---------------------------------------------------------------- copies

void CRuzaRibbonButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    const CRuzaRibbonButton* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    // A button copying itself keeps what it has.
    if (pSrc == this) return;
    ReleaseOwnedResources();
    CRuzaBaseRibbonElement::CopyFrom(s);
    // A source that is not a ribbon button supplies the base part alone.
    if (pSrc == NULL) return;
    m_nSmallImageIndex = pSrc->m_nSmallImageIndex;
    m_nLargeImageIndex = pSrc->m_nLargeImageIndex;
    // A search result shows just the image and text, so it takes the image indexes and no menu,
    // icons or sub-items.
    if (m_bSearchResultMode) return;
    m_hMenu = pSrc->m_hMenu;  // shared: the source keeps ownership
    m_bAutodestroyMenu = FALSE;
    m_bRightAlignMenu = pSrc->m_bRightAlignMenu;
    m_bIsDefaultCommand = pSrc->m_bIsDefaultCommand;
    m_szMargin = pSrc->m_szMargin;
    // The icons are shared like the menu, with ownership off, so the source has to outlive the
    // copy's use of them.
    m_hIcon = pSrc->m_hIcon;
    m_hIconSmall = pSrc->m_hIconSmall;
    m_bAutoDestroyIcon = FALSE;
    m_bAlphaBlendIcon = pSrc->m_bAlphaBlendIcon;
    m_bSmallIconMode = pSrc->m_bSmallIconMode;
    m_bIsEditHost = pSrc->m_bIsEditHost;
    m_bAlwaysShowDescription = pSrc->m_bAlwaysShowDescription;
    m_bHideSubItemsInLists = pSrc->m_bHideSubItemsInLists;
    m_bIsWindowsMenu = pSrc->m_bIsWindowsMenu;
    for (INT_PTR i = 0; i < pSrc->m_arSubItems.GetSize(); ++i) {
        CRuzaBaseRibbonElement* pSource = pSrc->m_arSubItems[i];
        CRuzaBaseRibbonElement* pCopy = pSource->CreateCopy();
        if (pCopy == NULL) continue;
        m_arSubItems.Add(pCopy);
        pCopy->SetOwnerContainer(this);
    }
    // Counted after the copies: a sub-item that could not be copied does
    // not leave the window list reaching before the array.
    m_nWindowsMenuItems = std::min<int>(pSrc->m_nWindowsMenuItems, (int)m_arSubItems.GetSize());
    m_nWrapIndex = pSrc->m_nWrapIndex;
    m_arWordIndexes.Copy(pSrc->m_arWordIndexes);
    m_QATType = pSrc->m_QATType;
}

void CRuzaRibbonButton::SetOriginalFrom(const CRuzaBaseRibbonElement& src) {
    CRuzaBaseRibbonElement::SetOriginalFrom(src);
    const CRuzaRibbonButton* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonButton, const_cast<CRuzaBaseRibbonElement*>(&src));
    // The indexes are taken over only if both are unset, so an element that came with an image of
    // its own keeps it.
    if (pSrc != NULL && m_nSmallImageIndex == -1 && m_nLargeImageIndex == -1) {
        m_nSmallImageIndex = pSrc->m_nSmallImageIndex;
        m_nLargeImageIndex = pSrc->m_nLargeImageIndex;
    }
}

// The caller owns the returned copy. Type 0 leaves the work to the base class, 1 gives a check box
// and 2 a radio button, and other values give NULL.
CRuzaBaseRibbonElement* CRuzaRibbonButton::CreateQATCopy() {
    if (m_QATType == 0) return CRuzaBaseRibbonElement::CreateQATCopy();
    CRuzaRibbonButton* pCopy = NULL;
    if (m_QATType == 1)
        pCopy = new CRuzaRibbonCheckBox;
    else if (m_QATType == 2)
        pCopy = new CRuzaRibbonRadioButton;
    else
        return NULL;
    pCopy->CopyFrom(*this);
    // A copy of a copy is linked straight to the first original, which avoids chains. This has to
    // follow CopyFrom, which creates the sub-items that SetOriginal pairs up.
    pCopy->SetOriginal(m_pOriginal != NULL ? m_pOriginal : this);
    pCopy->m_bQuickAccessMode = TRUE;
    return pCopy;
}

// Replaces the first sub-item with the given ID, searching nested sub-items as it goes. On TRUE
// the tree owns pElem and the old item is gone; on FALSE pElem still belongs to the caller.
BOOL CRuzaRibbonButton::ReplaceSubitemByID(UINT uiCmdID, CRuzaBaseRibbonElement* pElem, BOOL bCopy) {
    if (pElem == NULL || pElem == this) return FALSE;
    // An element that another container owns would be owned twice.
    if (pElem->GetOwnerContainer() != NULL) return FALSE;
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        CRuzaBaseRibbonElement* pItem = m_arSubItems[i];
        if (pItem == pElem) return FALSE;  // replacing an element by itself would delete it in use
        if (pItem->GetID() == uiCmdID) {
            // If the new element sat inside the old one, deleting the old one would destroy it as
            // well.
            if (pItem->Find(pElem) != NULL) return FALSE;
            CloseSubItemsPopup();
            // The new element takes its data from the old item, so this has to happen before the
            // delete. With bCopy it receives a full copy, otherwise just what SetOriginalFrom
            // carries over.
            if (bCopy)
                pElem->CopyFrom(*pItem);
            else
                pElem->SetOriginalFrom(*pItem);
            // Written into the same slot, so the order of the sub-items and their count stay as
            // they were.
            m_arSubItems[i] = pElem;
            pElem->SetOwnerContainer(this);
            pItem->SetOwnerContainer(NULL);
            delete pItem;
            return TRUE;
        }
        if (pItem->ReplaceSubitemByID(uiCmdID, pElem, bCopy)) return TRUE;
    }
    return FALSE;
}
