// The gallery: its items, groups and icons, the in-ribbon view with its
// scroll and menu icons, the selection kept for the whole process, and its
// popup of several columns.
#include "ui/ribbon/RuzaRibbonPaletteButton.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonGalleryCtrl.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Shows a set of images or owner-drawn items as a scrolling grid in the ribbon, or as a plain
// button that opens them in a popup. Items live in the palette strip and the group arrays; the
// icon elements are built from these on demand, so changes to the items drop the icons and a later
// use recreates them. GetRegularSize() decides the icon class and width, OnAfterChangeRect()
// derives rows and scroll range, and RepositionIcons() gives the visible items their rectangles.
// Choices are also kept in a process-wide map, from which the popup restores the selection each
// time it opens.
IMPLEMENT_DYNCREATE(CRuzaRibbonPaletteButton, CRuzaRibbonButton)

namespace {

constexpr UINT kPaletteMoreStringId = 17107;
constexpr UINT kPaletteRowStringId = 17108;
constexpr UINT kPaletteRowsStringId = 17109;
constexpr int kPaletteRoleDropDownGrid = 58;  // ROLE_SYSTEM_BUTTONDROPDOWNGRID

// The last item chosen in every gallery, by its key, for the whole process.
CMap<UINT, UINT, int, int>& PaletteSelectionMap() {
    // Created at the first use and kept until the process ends, so a choice outlives the gallery
    // it was made in.
    static CMap<UINT, UINT, int, int> map(10);
    return map;
}

}  // namespace

CRuzaRibbonPaletteButton::CRuzaRibbonPaletteButton() { CommonPaletteInit(); }

CRuzaRibbonPaletteButton::CRuzaRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex)
    : CRuzaRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex) {
    CommonPaletteInit();
}

// Shared by both constructors. Item 0 starts out as the selected one.
void CRuzaRibbonPaletteButton::CommonPaletteInit() {
    m_nPaletteID = 0;
    m_bIsButtonMode = FALSE;
    m_bNotifyPaletteID = FALSE;
    m_nIconsInRow = 0;
    m_nPanelColumns = 6;
    m_nVisibleRows = 0;
    m_bSmallIcons = FALSE;
    m_nScrollOffset = 0;
    m_nScrollTotal = 0;
    m_nSelected = 0;
    m_bIsMenuResizable = FALSE;
    m_bIsMenuResizeVertical = FALSE;
    // Any value below 1 leaves the choice of the popup's column count to GetMenuColumns().
    m_nMenuColumns = -1;
    m_bIsOwnerDraw = FALSE;
    m_bDefaultButtonStyle = TRUE;
    m_nItems = 0;
    m_bFillMenuBackground = FALSE;
    m_bIsCollapsed = FALSE;
    m_bResetColumns = FALSE;
    m_pParentControl = NULL;
    m_bMenuListMode = FALSE;
    m_bDrawDisabledItems = FALSE;
    m_bShowCheckBoxes = FALSE;
    m_bCheckBoxOnImage = TRUE;
    m_nCheckBoxLocation = 3;
}

CRuzaRibbonPaletteButton::~CRuzaRibbonPaletteButton() { RemoveIcons(); }

// ---------------------------------------------------------------- the selection map

int CRuzaRibbonPaletteButton::GetLastSelectedItem(UINT uiKey) {
    // Returns -1 for a key without a stored choice.
    int nIndex = -1;
    return PaletteSelectionMap().Lookup(uiKey, nIndex) ? nIndex : -1;
}

void CRuzaRibbonPaletteButton::ClearLastSelectedItems() { PaletteSelectionMap().RemoveAll(); }

void CRuzaRibbonPaletteButton::StoreSelection(int nIndex) { PaletteSelectionMap().SetAt(GetSelectionKey(), nIndex); }

// ---------------------------------------------------------------- items, groups and icons

CSize CRuzaRibbonPaletteButton::GetItemSize() const {
    // An owner-drawn gallery has no images, yet its item size is kept in the same image list.
    // Without either the size is zero, which the layout takes as nothing to place.
    if (m_bIsOwnerDraw || m_imagesPalette.GetCount() > 0) return m_imagesPalette.GetImageSize();
    return CSize(0, 0);
}

// A check box beside the image widens the cell: an item 32 wide with a box 13 wide gives 45. A box
// drawn on the image adds nothing.
CSize CRuzaRibbonPaletteButton::GetIconSize() const {
    CSize size = GetItemSize();
    if (size != CSize(0, 0) && m_bShowCheckBoxes && !m_bCheckBoxOnImage)
        size.cx += CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize().cx;
    return size;
}

void CRuzaRibbonPaletteButton::RemoveIcons() {
    // The copies an open popup shows lead to these icons: it goes first,
    // whether the gallery or its menu icon opened it.
    if (m_pPopupMenu != NULL) ClosePopupMenu();
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (m_arIcons[i]->GetPopupMenu() != NULL) m_arIcons[i]->ClosePopupMenu();
    // The member array is emptied before the icons are deleted, so a query that reaches the
    // gallery meanwhile finds no dangling pointers.
    CRuzaRibbonElementArray icons;
    icons.Copy(m_arIcons);
    m_arIcons.RemoveAll();
    for (INT_PTR i = 0; i < icons.GetSize(); ++i) delete icons[i];
}

// Adds scroll up (-1), scroll down (-2) and the menu icon (-3). They must be the last three and in
// this order: GetMenuItems() cuts three off the end, the layout stacks them top down, and several
// methods take the last icon as the one that owns the popup.
void CRuzaRibbonPaletteButton::AddControlIcons() {
    for (int i = -1; i >= -3; --i) {
        auto* pIcon = new CRuzaRibbonPaletteIcon(this, i);
        pIcon->SetParentMenu(m_pParentMenu);
        m_arIcons.Add(pIcon);
    }
}

// Rebuilds the icons from m_nItems and the group arrays, so these must be up to date first. In
// list mode it leaves the array empty, without control icons.
void CRuzaRibbonPaletteButton::CreateIcons() {
    RemoveIcons();
    if (m_bMenuListMode) return;
    INT_PTR nGroup = 0;
    for (int i = 0; i < m_nItems; ++i) {
        // With groups that start at items 0 and 4, a caption goes before item 0 and another before
        // item 4. A group with an empty name gets no caption.
        if (nGroup < m_arGroupFirstItem.GetSize() && m_arGroupFirstItem[nGroup] == i) {
            const CString& strName = m_arGroupNames[nGroup];
            ++nGroup;
            if (!strName.IsEmpty()) {
                auto* pLabel = new CRuzaRibbonLabel(_T("   ") + strName);
                pLabel->SetPaletteGroup(TRUE);
                pLabel->SetParentCategory(m_pParent);
                pLabel->SetOriginal(pLabel);
                m_arIcons.Add(pLabel);
            }
        }
        auto* pIcon = new CRuzaRibbonPaletteIcon(this, i);
        pIcon->SetState(CRuzaBaseRibbonElement::StateChecked, i == m_nSelected);
        pIcon->SetParentMenu(m_pParentMenu);
        m_arIcons.Add(pIcon);
    }
    AddControlIcons();
}

// Captions sit between the items, so an array position is not an item index and the icon has to be
// found by its own index. Negative indices find the control icons.
CRuzaRibbonPaletteIcon* CRuzaRibbonPaletteButton::GetIcon(int nIndex) const {
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[i]);
        if (pIcon != NULL && pIcon->m_nIndex == nIndex) return pIcon;
    }
    return NULL;
}

// Also forgets the stored choice, which ResetItems() alone keeps.
void CRuzaRibbonPaletteButton::Clear() {
    PaletteSelectionMap().RemoveKey(GetSelectionKey());
    ResetItems();
}

// Drops the items and all that is indexed by them, tooltips included, so tooltips have to be set
// again after new items are given.
void CRuzaRibbonPaletteButton::ResetItems() {
    RemoveIcons();
    m_arGroupNames.RemoveAll();
    m_arGroupFirstItem.RemoveAll();
    m_arToolTips.RemoveAll();
    m_imagesPalette.Clear();
    m_nScrollOffset = 0;
    m_nScrollTotal = 0;
    m_nItems = 0;
}

// This overload serves owner-drawn galleries, where a group is just a name and a count.
void CRuzaRibbonPaletteButton::AddGroup(LPCTSTR lpszName, int nItems) {
    if (!m_bIsOwnerDraw) return;
    // A negative count, or one that takes the gallery past its limit, is
    // refused: the items, the groups and the icons stay as they were.
    if (nItems < 0 || nItems > kMaxItems - m_nItems) return;
    // The icons no longer match the items; the next method that needs them calls CreateIcons().
    RemoveIcons();
    m_arGroupNames.Add(lpszName != NULL ? lpszName : _T(""));
    m_arGroupFirstItem.Add(m_nItems);
    m_nItems += nItems;
}

// Adds the images as one more group and returns FALSE when they cannot be taken. All groups share
// one strip, so each must have the image size of the first. The limit is compared by subtraction,
// which cannot overflow as a sum might.
BOOL CRuzaRibbonPaletteButton::AddGroup(LPCTSTR lpszName, CRuzaToolBarImages& images) {
    if (m_bIsOwnerDraw || images.GetCount() <= 0 || images.GetCount() > kMaxItems - m_nItems) return FALSE;
    if (m_imagesPalette.GetCount() > 0 && images.GetImageSize() != m_imagesPalette.GetImageSize()) return FALSE;
    RemoveIcons();
    if (m_imagesPalette.GetCount() == 0) {
        if (!images.CopyTo(m_imagesPalette)) return FALSE;
    } else {
        // A copy of the bitmap is appended, so the caller's image list keeps its own. The copy is
        // deleted here whether or not it was added.
        HBITMAP hbm = CRuzaToolBarImages::CopyBitmap(images.GetStripBitmap());
        if (hbm == NULL) return FALSE;
        const int nBefore = m_imagesPalette.GetCount();
        m_imagesPalette.AddImage(hbm, TRUE);
        ::DeleteObject(hbm);
        // The image count tells whether the append worked; the group is recorded only after that,
        // so names and items stay in step.
        if (m_imagesPalette.GetCount() != nBefore + images.GetCount()) return FALSE;
    }
    m_arGroupNames.Add(lpszName != NULL ? lpszName : _T(""));
    m_arGroupFirstItem.Add(m_nItems);
    // One image is one item, so the count is read from the strip.
    m_nItems = m_imagesPalette.GetCount();
    return TRUE;
}

void CRuzaRibbonPaletteButton::SetImages(const CRuzaToolBarImages& images) {
    // New items; the choice kept for the command stays for the others.
    ResetItems();
    m_bIsOwnerDraw = FALSE;
    AddGroup(_T(""), const_cast<CRuzaToolBarImages&>(images));
}

void CRuzaRibbonPaletteButton::SetOwnerDrawItems(int nItems, CSize sizeItem) {
    ResetItems();
    // Set before AddGroup(), which ignores galleries that are not owner-drawn. A size that is not
    // positive leaves the gallery empty.
    m_bIsOwnerDraw = TRUE;
    if (sizeItem.cx <= 0 || sizeItem.cy <= 0) return;
    m_imagesPalette.SetImageSize(sizeItem);
    AddGroup(_T(""), nItems);
}

void CRuzaRibbonPaletteButton::SetItemToolTip(int nIndex, LPCTSTR lpszToolTip) {
    if (nIndex < 0 || nIndex >= kMaxItems) return;
    // A tooltip may be set ahead of its item. Setting index 5 in an empty array makes six entries,
    // the first five of them blank.
    if (nIndex >= m_arToolTips.GetSize()) m_arToolTips.SetSize(nIndex + 1);
    m_arToolTips[nIndex] = lpszToolTip != NULL ? lpszToolTip : _T("");
}

BOOL CRuzaRibbonPaletteButton::AddSubItem(CRuzaBaseRibbonElement* pItem, int nIndex, BOOL bOnTop) {
    if (pItem == NULL) return FALSE;
    // The flag is set before the base class sees the item and is restored if the item is refused,
    // so a failed call leaves it unchanged.
    const BOOL bOldTop = pItem->IsOnPaletteTop();
    pItem->SetOnPaletteTop(bOnTop);
    if (!CRuzaRibbonButton::AddSubItem(pItem, nIndex)) {
        pItem->SetOnPaletteTop(bOldTop);
        return FALSE;
    }
    return TRUE;
}

// The caller must pass the exact size of the last group: the count is subtracted as it comes, and
// the next group takes the resulting m_nItems as its first index.
void CRuzaRibbonPaletteButton::RemoveLastGroup(int nItems) {
    if (m_arGroupNames.GetSize() == 0) return;
    m_arGroupNames.RemoveAt(m_arGroupNames.GetSize() - 1);
    m_arGroupFirstItem.RemoveAt(m_arGroupFirstItem.GetSize() - 1);
    m_nItems -= nItems;
}

// Builds the popup's content in display order: sub-items marked for the top, then captions and
// items, then the remaining sub-items. The elements are added as pointers and still belong to the
// gallery.
void CRuzaRibbonPaletteButton::GetMenuItems(CRuzaRibbonElementArray& arItems) {
    if (m_arIcons.GetSize() == 0) CreateIcons();
    const CRuzaRibbonElementArray& arSubItems = GetSubItems();
    for (INT_PTR i = 0; i < arSubItems.GetSize(); ++i)
        if (arSubItems[i]->IsOnPaletteTop()) arItems.Add(arSubItems[i]);
    // The three control icons serve the in-ribbon view and are left out. A list has none, so all
    // of its icons are taken.
    const INT_PTR nLast = m_bMenuListMode ? m_arIcons.GetSize() : m_arIcons.GetSize() - 3;
    for (INT_PTR i = 0; i < nLast; ++i) arItems.Add(m_arIcons[i]);
    for (INT_PTR i = 0; i < arSubItems.GetSize(); ++i)
        if (!arSubItems[i]->IsOnPaletteTop()) arItems.Add(arSubItems[i]);
}

// ---------------------------------------------------------------- selection and check boxes

void CRuzaRibbonPaletteButton::RedrawWithHost() {
    // A gallery hosted in a control has to repaint that window as well.
    Redraw();
    if (m_pParentControl != NULL && m_pParentControl->GetSafeHwnd() != NULL)
        m_pParentControl->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Checks the icon with this index, unchecks the other items and stores the choice. An index that
// no item has, such as -1, leaves them all unchecked.
void CRuzaRibbonPaletteButton::SelectItem(int nIndex) {
    m_nSelected = nIndex;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[i]);
        if (pIcon != NULL && pIcon->m_nIndex >= 0)
            pIcon->SetState(CRuzaBaseRibbonElement::StateChecked, pIcon->m_nIndex == nIndex);
    }
    StoreSelection(nIndex);
    RedrawWithHost();
}

void CRuzaRibbonPaletteButton::SetIconCheckBox(int nIndex, BOOL bChecked) {
    if (nIndex < 0 || nIndex >= m_nItems) return;
    // The check state lives in the icon itself, so the icons have to exist before it can be set.
    if (m_arIcons.GetSize() == 0) CreateIcons();
    CRuzaRibbonPaletteIcon* pIcon = GetIcon(nIndex);
    if (pIcon == NULL) return;
    pIcon->m_bIsCheckBoxChecked = bChecked;
    RedrawWithHost();
}

BOOL CRuzaRibbonPaletteButton::IsIconCheckBoxChecked(int nIndex) const {
    const CRuzaRibbonPaletteIcon* pIcon = nIndex >= 0 ? GetIcon(nIndex) : NULL;
    return pIcon != NULL && pIcon->m_bIsCheckBoxChecked;
}

// The original is told too, because a click in a popup acts on a copy while the command may be
// read from either.
void CRuzaRibbonPaletteButton::SetNotifyPaletteID(BOOL bSet) {
    m_bNotifyPaletteID = bSet;
    if (auto* pOriginal = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteButton, m_pOriginal)) pOriginal->m_bNotifyPaletteID = bSet;
}

// Not a plain getter: the first call after SetNotifyPaletteID(TRUE) returns m_nPaletteID and
// clears the flag, and the calls after it return m_nID. An extra call in between would use up the
// notification.
UINT CRuzaRibbonPaletteButton::GetID() const {
    if (!m_bNotifyPaletteID) return m_nID;
    // One shot, here and on the original.
    auto* self = const_cast<CRuzaRibbonPaletteButton*>(this);
    self->m_bNotifyPaletteID = FALSE;
    if (auto* pOriginal = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteButton, m_pOriginal)) pOriginal->m_bNotifyPaletteID = FALSE;
    return m_nPaletteID;
}

void CRuzaRibbonPaletteButton::RedrawIcons() {
    CRuzaPopupMenu* pPopup = m_pPopupMenu;
    // In the in-ribbon view the popup belongs to the menu icon, the last in the array. When a
    // popup is open it is repainted and the ribbon's icons are left as they are.
    if (pPopup == NULL && m_arIcons.GetSize() > 0) pPopup = m_arIcons[m_arIcons.GetSize() - 1]->GetPopupMenu();
    if (pPopup != NULL && pPopup->GetSafeHwnd() != NULL) {
        pPopup->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) m_arIcons[i]->Redraw();
}

// ---------------------------------------------------------------- clicks

void CRuzaRibbonPaletteButton::OnClickIcon(CRuzaRibbonPaletteIcon* pIcon) {
    if (pIcon == NULL || pIcon->IsMenuIcon()) return;
    // Control icons have negative indices, and the menu icon has already been sorted out, so this
    // is a scroll step of one row. The range can be negative when all rows fit, hence the outer
    // limit of 0.
    if (pIcon->m_nIndex < 0) {
        if (pIcon->IsScrollUpIcon())
            m_nScrollOffset = std::max(m_nScrollOffset - 1, 0);
        else
            m_nScrollOffset = std::max(0, std::min(m_nScrollOffset + 1, m_nScrollTotal));
        RepositionIcons();
        Redraw();
        return;
    }
    // The icon clicked may be a popup's copy, so the gallery's own icon is matched by index as
    // well as by pointer. nCount skips captions and control icons; as items are created in index
    // order, it equals the item's index.
    int nCount = 0;
    CRuzaRibbonPaletteIcon* pClicked = NULL;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* pItem = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[i]);
        if (pItem == NULL || pItem->m_nIndex < 0) continue;
        pItem->SetState(CRuzaBaseRibbonElement::StateChecked, FALSE);
        if (pClicked == NULL && (pItem == pIcon || pItem->m_nIndex == pIcon->m_nIndex)) {
            pClicked = pItem;
            m_nSelected = nCount;
            pItem->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
        }
        ++nCount;
    }
    if (pClicked != NULL && pClicked->GetLayoutRect().IsRectEmpty() && m_nIconsInRow > 0) {
        // Chosen in the popup while scrolled out of the in-ribbon rows.
        m_nScrollOffset = std::max(0, std::min(m_nSelected / m_nIconsInRow, m_nScrollTotal));
        RepositionIcons();
    }
    Redraw();
    // Stored at the end, so the map holds the choice before the host control is repainted.
    StoreSelection(pIcon->m_nIndex);
    if (m_pParentControl != NULL && m_pParentControl->GetSafeHwnd() != NULL)
        m_pParentControl->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CString CRuzaRibbonPaletteButton::GetIconToolTip(const CRuzaRibbonPaletteIcon* pIcon) const {
    CString strText;
    if (pIcon == NULL) return strText;
    if (pIcon->IsMenuIcon()) {
        strText.LoadString(kPaletteMoreStringId);
        return strText;
    }
    if (pIcon->m_nIndex >= 0) {
        // The tooltip array may be shorter than the number of items; an item beyond its end has no
        // text.
        if (pIcon->m_nIndex < m_arToolTips.GetSize()) strText = m_arToolTips[pIcon->m_nIndex];
        return strText;
    }
    CString strFormat;
    // The scroll icons tell the position. With 35 items, 10 in a row and 3 rows visible there are
    // 4 rows and a range of 1, so at offset 1 the numbers are 2, 4 and 4. With one visible row the
    // range is 3, and offset 2 gives 3 and 4.
    if (m_nVisibleRows == 1) {
        if (strFormat.LoadString(kPaletteRowStringId)) strText.Format(strFormat, m_nScrollOffset + 1, m_nScrollTotal + 1);
    } else if (strFormat.LoadString(kPaletteRowsStringId)) {
        strText.Format(strFormat, m_nScrollOffset + 1, m_nScrollOffset + m_nVisibleRows, m_nScrollTotal + m_nVisibleRows);
    }
    return strText;
}

// The control icons share the gallery's description; items get none from here.
CString CRuzaRibbonPaletteButton::GetIconDescription(const CRuzaRibbonPaletteIcon* pIcon) const {
    return pIcon != NULL && pIcon->m_nIndex < 0 ? m_strDescription : CString();
}

// ---------------------------------------------------------------- modes and sizes

BOOL CRuzaRibbonPaletteButton::IsButtonMode() const {
    // Any one of these turns the grid into a plain button. A gallery without items is among them,
    // and ReduceSize() gets there through m_bIsCollapsed.
    return m_bFloatyMode || m_bQuickAccessMode || m_bIsButtonMode || m_bIsCollapsed || m_bSearchResultMode ||
           m_pParentGroup != NULL || m_nItems == 0 || m_bIsCustom;
}

// Besides returning the size, this settles m_bSmallIcons and m_nPanelColumns, which ReduceSize()
// and GetMenuColumns() rely on, so it has to run before them.
CSize CRuzaRibbonPaletteButton::GetRegularSize(CDC* pDC) {
    const CSize sizeIcon = GetIconSize();
    const CSize sizeSmall = m_pParent != NULL ? m_pParent->GetImageSize(FALSE) : CSize(16, 16);
    // Up to one and a half times the small image counts as small: with 16 pixel images, 24 is
    // small and 25 is large.
    m_bSmallIcons = sizeIcon.cy <= sizeSmall.cy * 3 / 2;
    if (m_bResetColumns && !m_bSmallIcons) {
        // Three in a popup's bar, unless the popup shows a whole category.
        m_nPanelColumns = m_pParentMenu != NULL && m_pParentMenu->GetCategory() == NULL ? 3 : 6;
    }
    // The request from SetInitialMode() is used up here, so columns taken away by ReduceSize()
    // later are not given back at the next measurement.
    m_bResetColumns = FALSE;
    if (IsButtonMode()) return CRuzaRibbonButton::GetRegularSize(pDC);
    if (m_arIcons.GetSize() == 0) CreateIcons();
    const CSize sizeLarge = m_pParent != NULL ? m_pParent->GetImageSize(TRUE) : CSize(0, 0);
    const int nColumns = std::max(1, std::min(m_nPanelColumns, kMaxItems));
    CSize size;
    if (m_bSmallIcons) {
        int nRows = 3;
        // As many rows as fit in twice the large image height, but at least three: 32 pixel images
        // and 16 pixel icons give 64 / 16 = 4 rows, so a height of 70.
        if (sizeLarge != CSize(0, 0) && sizeIcon.cy != 0) nRows = std::max(3, (int)(sizeLarge.cy * 2 / sizeIcon.cy));
        size = CSize(sizeIcon.cx * nColumns, nRows * sizeIcon.cy + 6);
    } else {
        // Large icons stand in one row. At 32 pixels wide, six columns take 40 * 6 = 240 before
        // the control column is added.
        size = CSize((sizeIcon.cx + 8) * nColumns, sizeIcon.cy + 18);
    }
    size.cx += GetDropDownImageWidth() + 12;
    return size;
}

CSize CRuzaRibbonPaletteButton::GetCompactSize(CDC* pDC) {
    if (IsButtonMode()) return CRuzaRibbonButton::GetCompactSize(pDC);
    // The grid has no compact form of its own, so the size of the regular button is reported.
    return CRuzaRibbonButton::GetRegularSize(pDC);
}

BOOL CRuzaRibbonPaletteButton::HasLargeMode() const {
    if (m_bIsCustom) return FALSE;
    if (m_bIsButtonMode) return HasImage(0);
    return TRUE;
}

void CRuzaRibbonPaletteButton::SetInitialMode(BOOL bOneRow) {
    CRuzaRibbonButton::SetInitialMode(bOneRow);
    // The columns are not reset here, because the right number depends on the icon class that
    // GetRegularSize() works out.
    m_bResetColumns = TRUE;
    m_bIsCollapsed = FALSE;
}

// Each call takes one step down. Large icons go from 6 columns to 5, 4 and 3 and then collapse to
// a button; small icons collapse at once.
void CRuzaRibbonPaletteButton::ReduceSize() {
    if (m_bSmallIcons || m_nPanelColumns <= 3)
        m_bIsCollapsed = TRUE;
    else
        --m_nPanelColumns;
}

// ---------------------------------------------------------------- the in-ribbon view

void CRuzaRibbonPaletteButton::OnAfterChangeRect(CDC* pDC) {
    CRuzaRibbonButton::OnAfterChangeRect(pDC);
    // A new rectangle changes the rows, so the old offset means nothing any more and the view
    // returns to the top.
    m_nScrollOffset = 0;
    m_nScrollTotal = 0;
    const CSize sizeIcon = GetIconSize();
    if (sizeIcon.cx == 0 || sizeIcon.cy == 0 || IsButtonMode()) {
        // Zero rows make RepositionIcons() empty the rectangles of all items, so the button mode
        // leaves no item to be hit or drawn.
        m_nIconsInRow = m_nVisibleRows = 0;
        RepositionIcons();
        return;
    }
    if (m_arIcons.GetSize() == 0) CreateIcons();
    const int nMargin = GetCellMargin();
    const CSize sizeCell(sizeIcon.cx + 2 * nMargin, sizeIcon.cy + 2 * nMargin);
    const int nControlWidth = GetDropDownImageWidth() + 6;
    CRect rect = m_rect;
    rect.DeflateRect(0, nMargin);
    rect.right -= nControlWidth;
    // The width left beside the control column is cut into whole cells. A negative width counts as
    // 0, which puts no items in the row and leaves the scroll range at 0.
    m_nIconsInRow = std::max(0, rect.Width()) / sizeCell.cx;
    m_nVisibleRows = std::max(0, rect.Height()) / sizeCell.cy;
    // Rows are rounded up: 35 items at 10 in a row give 44 / 10 = 4 rows, and with 3 visible the
    // range is 1. When all rows fit the result can drop below zero, as for 5 items: 1 - 3 = -2.
    if (m_nIconsInRow > 0) m_nScrollTotal = (m_nItems + m_nIconsInRow - 1) / m_nIconsInRow - m_nVisibleRows;
    RepositionIcons();

    // The control icons share a column on the right, a third each.
    CRect rectColumn = m_rect;
    rectColumn.DeflateRect(1, 3);
    rectColumn.right -= 2;
    rectColumn.left = rectColumn.right - nControlWidth;
    const int nStep = rectColumn.Height() / 3;
    int y = rectColumn.top;
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
        auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[i]);
        if (pIcon == NULL || pIcon->m_nIndex >= 0) continue;
        // The last icon takes what the division leaves over: a column 65 high gives 21, 21 and 23.
        const int bottom = i == m_arIcons.GetSize() - 1 ? rectColumn.bottom : y + nStep;
        pIcon->SetRect(CRect(rectColumn.left, y, rectColumn.right, bottom));
        y += nStep;
    }
}

// Places the items for the current scroll offset, and is all that a scroll step needs. It changes
// only the state of the control icons; their rectangles come from OnAfterChangeRect().
void CRuzaRibbonPaletteButton::RepositionIcons() {
    const int nMargin = GetCellMargin();
    const CSize sizeIcon = GetIconSize();
    const CSize sizeCell(sizeIcon.cx + 2 * nMargin, sizeIcon.cy + 2 * nMargin);
    CRect rect = m_rect;
    rect.DeflateRect(0, nMargin);
    // The height that whole rows do not fill is split evenly above and below.
    const int nOffset = std::max(0, (rect.Height() - sizeCell.cy * m_nVisibleRows) / 2);
    int i = 0;
    int j = 0;
    for (INT_PTR k = 0; k < m_arIcons.GetSize(); ++k) {
        auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[k]);
        if (pIcon == NULL) {
            m_arIcons[k]->SetRect(CRect(0, 0, 0, 0));  // group captions show only in the popup
            continue;
        }
        pIcon->m_bIsFirstInRow = pIcon->m_bIsLastInRow = pIcon->m_bIsFirstInColumn = pIcon->m_bIsLastInColumn = FALSE;
        pIcon->SetParentMenu(m_pParentMenu);
        if (pIcon->m_nIndex == -1) {
            // Scroll up is disabled on the first row. Scroll down below is disabled at the end of
            // the range, which covers a negative range too.
            pIcon->SetState(CRuzaBaseRibbonElement::StateDisabled, m_nScrollOffset == 0);
            continue;
        }
        if (pIcon->m_nIndex == -2) {
            pIcon->SetState(CRuzaBaseRibbonElement::StateDisabled, m_nScrollOffset >= m_nScrollTotal);
            continue;
        }
        if (pIcon->m_nIndex < 0) continue;
        // Here i is the item's row and j its column. Rows outside the view get empty rectangles,
        // and OnClickIcon() uses this to tell that an item is out of sight.
        if (m_nIconsInRow <= 0 || i < m_nScrollOffset || i >= m_nScrollOffset + m_nVisibleRows) {
            pIcon->SetRect(CRect(0, 0, 0, 0));
        } else {
            const int left = m_rect.left + sizeCell.cx * j + 2;
            // With 10 in a row and an offset of 1, item 23 is in row 2, column 3, and is drawn in
            // the second visible row.
            const int top = rect.top + nOffset + (i - m_nScrollOffset) * sizeCell.cy;
            pIcon->SetRect(CRect(CPoint(left, top), sizeCell));
            pIcon->m_bIsFirstInRow = j == 0;
            pIcon->m_bIsLastInRow = j + 1 == m_nIconsInRow;
            pIcon->m_bIsFirstInColumn = i == m_nScrollOffset;
            pIcon->m_bIsLastInColumn = i - m_nScrollOffset + 1 == m_nVisibleRows;
        }
        // Hidden items advance the counters as well, or the first visible row would start with the
        // wrong item.
        if (m_nIconsInRow > 0 && ++j == m_nIconsInRow) {
            j = 0;
            ++i;
        }
    }
    // A second pass, since the place of a check box follows from its icon's rectangle.
    for (INT_PTR k = 0; k < m_arIcons.GetSize(); ++k) {
        auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[k]);
        if (pIcon != NULL && pIcon->m_nIndex >= 0) pIcon->UpdateCheckBoxRect();
    }
}

void CRuzaRibbonPaletteButton::OnDraw(CDC* pDC) {
    if (pDC == NULL) return;
    if (IsButtonMode()) {
        CRuzaRibbonButton::OnDraw(pDC);
        return;
    }
    if (m_rect.IsRectEmpty()) return;
    // The same inset as the column of control icons, so the border and the column line up.
    CRect rectBorder = m_rect;
    rectBorder.DeflateRect(1, 3);
    rectBorder.right -= 2;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonPaletteBorder(pDC, this, rectBorder);
    // Every item of the view is drawn inside one session of the strip.
    CRuzaImageDrawScope scope;
    // The session can fail to open, and it may be closed only if it was opened. The icons are
    // drawn in either case.
    const BOOL bSession = BeginImageSession(scope, GetItemSize());
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) m_arIcons[i]->OnDraw(pDC);
    if (bSession) EndImageSession(scope);
}

// Keeps the lighter and shadow copies in step with the system's button face colour. A stored
// colour of -1 means no face has been recorded, and then the colour is merely noted.
void CRuzaRibbonPaletteButton::RefreshDerivedImages() {
    const COLORREF clrFace = GetGlobalData().colorButtonFace;
    if (clrFace == m_clrDerivedFace) return;
    // Only copies already made are remade: the session makes missing ones
    // against the current face itself.
    if (m_clrDerivedFace != (COLORREF)-1)
        for (int kind : {CRuzaToolBarImages::derivedLighter, CRuzaToolBarImages::derivedShadow})
            if (m_imagesPalette.HasDerivedImage(kind)) m_imagesPalette.CreateDerivedImages(kind);
    m_clrDerivedFace = clrFace;
}

// A return of TRUE must be paired with EndImageSession(). The counter is raised only on success
// and tells OnDrawPaletteIcon() that a session is already open.
BOOL CRuzaRibbonPaletteButton::BeginImageSession(CRuzaImageDrawScope& scope, CSize size) {
    if (m_imagesPalette.GetCount() <= 0) return FALSE;
    RefreshDerivedImages();
    if (!m_imagesPalette.BeginDraw(scope, size.cx, size.cy)) return FALSE;
    ++m_nImageSessions;
    return TRUE;
}

void CRuzaRibbonPaletteButton::EndImageSession(CRuzaImageDrawScope& scope) {
    m_imagesPalette.EndDraw(scope);
    --m_nImageSessions;
}

void CRuzaRibbonPaletteButton::OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex,
                                                 CRuzaRibbonPaletteIcon* pIcon, COLORREF clrText) {
    if (pDC == NULL) return;
    // An owner-drawn gallery outside a gallery control draws nothing here, as it has no images.
    if (m_bIsOwnerDraw) {
        // Owner-drawn items are drawn by a hosting gallery control.
        if (auto* pCtrl = DYNAMIC_DOWNCAST(CRuzaRibbonGalleryCtrl, m_pParentControl))
            pCtrl->OnDrawGalleryItem(pDC, rectIcon, nIconIndex, pIcon, clrText);
        return;
    }
    CRect rectImage = rectIcon;
    // The inset of 4 on each side matches the 8 pixels per column that GetRegularSize() adds for
    // large icons.
    if (!m_bSmallIcons) rectImage.DeflateRect(4, 4);
    if (nIconIndex >= 0 && nIconIndex < m_imagesPalette.GetCount()) {
        // An icon drawn on its own (a single repaint) opens its own session.
        CRuzaImageDrawScope scope;
        // Inside OnDraw() the counter is above zero and the open session is shared, so sessions
        // are not nested.
        const BOOL bOwnSession = m_nImageSessions == 0 && BeginImageSession(scope, GetItemSize());
        m_imagesPalette.Draw(pDC, rectImage.left, rectImage.top, nIconIndex, FALSE, IsDisabled());
        if (bOwnSession) EndImageSession(scope);
    }
    // Only list items carry text beside the image; grid items are finished here.
    if (!m_bMenuListMode || pIcon == NULL) return;
    CRect rectText = rectIcon;
    rectText.left += GetItemSize().cx + pIcon->GetMargin().cx;
    // A colour of -1 means the current one is kept. Both branches yield the colour to restore at
    // the end.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    const CString strDescription = pIcon->GetDescription();
    if (!strDescription.IsEmpty()) {
        CFont* pOldFont = pDC->SelectObject(&GetGlobalData().fontBold);
        // The height of the bold title places the description below it. Without a description the
        // text is centred on the row.
        const int nHeight = pDC->DrawText(pIcon->GetText(), rectText, DT_SINGLELINE);
        pDC->SelectObject(pOldFont);
        rectText.top += nHeight + GetMargin().cy;
        pDC->DrawText(strDescription, rectText, DT_SINGLELINE);
    } else {
        pDC->DrawText(pIcon->GetText(), rectText, DT_SINGLELINE | DT_VCENTER);
    }
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------- queries

CWnd* CRuzaRibbonPaletteButton::GetParentWnd() {
    if (m_pParentControl != NULL) return m_pParentControl;
    return CRuzaRibbonButton::GetParentWnd();
}

// A hosted gallery fills its control, so the client area counts and not the layout rectangle.
CRect CRuzaRibbonPaletteButton::GetRect() const {
    if (m_pParentControl != NULL && m_pParentControl->GetSafeHwnd() != NULL) {
        CRect rect;
        m_pParentControl->GetClientRect(&rect);
        return rect;
    }
    return m_rect;
}

CRuzaBaseRibbonElement* CRuzaRibbonPaletteButton::HitTest(CPoint point) {
    if (IsButtonMode()) return CRuzaRibbonButton::HitTest(point);
    if (IsDisabled()) return NULL;
    // Captions and items scrolled out of view have empty rectangles, which contain no point, so
    // they need no test of their own.
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (m_arIcons[i]->GetLayoutRect().PtInRect(point)) return m_arIcons[i];
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPaletteButton::GetPressed() {
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* pPressed = m_arIcons[i]->GetPressed()) return pPressed;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPaletteButton::GetDroppedDown() {
    if (m_arIcons.GetSize() > 0) {
        // In the grid view OnShowPopupMenu() attaches the popup to the menu icon; in button mode
        // it hangs on the gallery itself, which the base class reports.
        CRuzaBaseRibbonElement* pMenuIcon = m_arIcons[m_arIcons.GetSize() - 1];
        if (pMenuIcon->GetPopupMenu() != NULL) return pMenuIcon;
    }
    return CRuzaRibbonButton::GetDroppedDown();
}

CRuzaBaseRibbonElement* CRuzaRibbonPaletteButton::GetHighlighted() {
    if (IsButtonMode()) return CRuzaRibbonButton::GetHighlighted();
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* pHighlighted = m_arIcons[i]->GetHighlighted()) return pHighlighted;
    return NULL;
}

// A button counts as one element, while the grid hands over its icons one by one.
void CRuzaRibbonPaletteButton::GetVisibleElements(CRuzaRibbonElementArray& arElements) {
    if (IsButtonMode()) {
        arElements.Add(this);
        return;
    }
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) m_arIcons[i]->GetVisibleElements(arElements);
}

void CRuzaRibbonPaletteButton::OnEnable(BOOL bEnable) {
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        m_arIcons[i]->SetState(CRuzaBaseRibbonElement::StateDisabled, !bEnable);
}

void CRuzaRibbonPaletteButton::SetParentCategory(CRuzaRibbonCategory* pParent) {
    CRuzaRibbonButton::SetParentCategory(pParent);
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) m_arIcons[i]->SetParentCategory(pParent);
}

void CRuzaRibbonPaletteButton::OnRTLChanged(BOOL bIsRTL) {
    CRuzaRibbonButton::OnRTLChanged(bIsRTL);
    // The strip has to follow the change of direction, or its pictures would face the wrong way.
    m_imagesPalette.Mirror();
}

void CRuzaRibbonPaletteButton::OnSetFocus(BOOL bSet) {
    if (m_arIcons.GetSize() == 0) return;
    // Focus on the grid is shown on the menu icon, the one that opens the popup.
    CRuzaBaseRibbonElement* pMenuIcon = m_arIcons[m_arIcons.GetSize() - 1];
    pMenuIcon->SetState(CRuzaBaseRibbonElement::StateFocused, bSet);
    pMenuIcon->Redraw();
}

CRect CRuzaRibbonPaletteButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu) {
    if (IsButtonMode()) return CRuzaRibbonButton::GetKeyTipRect(pDC, bIsMenu);
    const CSize size = GetKeyTipSize(pDC);
    if (size.cx <= 0 || size.cy <= 0 || m_rect.IsRectEmpty()) return CRect(0, 0, 0, 0);
    // The tip is centred on the lower right corner unless the menu icon has a rectangle; then it
    // starts at that icon's middle and overlaps its bottom by 3 pixels.
    CRect rect(CPoint(m_rect.right - size.cx / 2, m_rect.bottom - size.cy / 2), size);
    const CRuzaBaseRibbonElement* pMenuIcon = m_arIcons.GetSize() > 0 ? m_arIcons[m_arIcons.GetSize() - 1] : NULL;
    if (pMenuIcon != NULL && !pMenuIcon->GetLayoutRect().IsRectEmpty())
        rect = CRect(CPoint(pMenuIcon->GetLayoutRect().CenterPoint().x, pMenuIcon->GetLayoutRect().bottom - 3), size);
    return rect;
}

// The argument is ignored and the base class gets TRUE in each case.
BOOL CRuzaRibbonPaletteButton::OnKey(BOOL) { return CRuzaRibbonButton::OnKey(TRUE); }

BOOL CRuzaRibbonPaletteButton::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaRibbonButton::GetAccData(pParent, data)) return FALSE;
    // Set after the base class has filled the data, which would otherwise put the button's role
    // back.
    data.m_nAccRole = kPaletteRoleDropDownGrid;
    return TRUE;
}

// An explicit count wins, up to kMaxItems. Otherwise small icons get 10 columns, a button 4, and
// the grid as many as in the ribbon but at least 4, so a grid reduced to 3 still opens with 4.
int CRuzaRibbonPaletteButton::GetMenuColumns() const {
    if (m_nMenuColumns >= 1) return std::min(m_nMenuColumns, kMaxItems);
    if (m_bSmallIcons) return 10;
    return IsButtonMode() ? 4 : std::max(4, std::min(m_nPanelColumns, kMaxItems));
}

// ---------------------------------------------------------------- the popup

void CRuzaRibbonPaletteButton::OnShowPopupMenu() {
    // A hosted gallery takes the ribbon bar of the thread's main window.
    if (m_pParentControl != NULL && m_pRibbonBar == NULL) {
        CRuzaRibbonBar* pMainBar = CRuzaVisualManager::GetFrameRibbonBar(NULL);
        if (pMainBar == NULL) return;
        m_pRibbonBar = pMainBar;
    }
    CWnd* pWndParent = m_pParentControl != NULL ? m_pParentControl : GetParentWnd();
    CRuzaWindowGuard guard;
    CRuzaRibbonBar* pBar = NotifyPopupMenuShown(pWndParent, guard);
    // Without a bar the popup is not opened.
    if (pBar == NULL) return;
    const BOOL bRTL = (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;

    if (m_arIcons.GetSize() == 0) CreateIcons();
    // The stored choice may have been made in another gallery with the same key, so it is applied
    // before the popup takes its items from the icons.
    const int nKept = GetLastSelectedItem(GetSelectionKey());
    if (nKept >= 0) SelectItem(nKept);
    const BOOL bButtonView = IsButtonMode();
    // The element the popup is tied to: the gallery as a button, the menu icon in the grid view.
    // GetDroppedDown() and RemoveIcons() look in both places.
    CRuzaBaseRibbonElement* pOwner = this;
    if (!bButtonView && m_arIcons.GetSize() > 0) pOwner = m_arIcons[m_arIcons.GetSize() - 1];

    CRect rectScreen = GetRect();
    pWndParent->ClientToScreen(&rectScreen);
    int x = bRTL ? rectScreen.right : rectScreen.left;
    int y = rectScreen.bottom;
    // Inside a menu the popup opens beside the gallery instead of below it. In a right-to-left
    // layout the sides are swapped.
    if (IsInMenuModePanel()) {
        x = bRTL ? rectScreen.left : rectScreen.right;
        y = rectScreen.top;
    }
    // The in-ribbon rows, on the ribbon or in a host, are covered by the popup.
    if (!bButtonView) {
        x = bRTL ? rectScreen.right : rectScreen.left;
        y = rectScreen.top + 3;
    }

    int nWidth = 0;
    // A list is as wide as its widest item, measured in the bar's font, and at least as wide as
    // the control that hosts it.
    if (m_bMenuListMode) {
        CClientDC dc(pBar);
        CFont* pOldFont = dc.SelectObject(pBar->GetFont());
        for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[i]);
            if (pIcon != NULL && pIcon->m_nIndex >= 0)
                nWidth = std::max<int>(nWidth, pIcon->GetIntermediateSize(&dc).cx);
        }
        dc.SelectObject(pOldFont);
        if (m_pParentControl != NULL) {
            CRect rectClient;
            m_pParentControl->GetClientRect(&rectClient);
            nWidth = std::max<int>(nWidth, rectClient.Width());
        }
    } else {
        // Four columns of 32 pixel icons with a margin of 4 give 160. The product is formed in 64
        // bits because the column count can be as high as kMaxItems, and it is then limited to the
        // screen width.
        const long long nCells = (long long)GetMenuColumns() * (GetIconSize().cx + 2 * GetCellMargin());
        nWidth = (int)std::min<long long>(nCells, ::GetSystemMetrics(SM_CXSCREEN));
    }

    auto* pMenu = new CRuzaRibbonPanelMenu(this);
    pMenu->SetParentRibbonElement(pOwner);
    CRuzaRibbonPanelMenuBar& menuBar = pMenu->GetRibbonMenuBar();
    menuBar.SetButtonMenu(TRUE);
    menuBar.SetPreferredSize(nWidth, 0);
    if (!pMenu->Create(pWndParent, x, y, (HMENU)NULL, FALSE, TRUE)) {
        // Nothing opened: the gallery is not left dropped down.
        pMenu->m_pParentRibbonElement = NULL;
        pOwner->SetPopupMenu(NULL);
        delete pMenu;
        if (guard.IsAlive()) pOwner->SetDroppedDown(NULL);
        return;
    }
    // Creating the window can run other code that destroys the parent and the gallery with it, so
    // no member may be touched before this test.
    if (!guard.IsAlive()) return;
    pOwner->SetDroppedDown(pMenu);
    m_bOnBeforeShowItemMenuIsSent = FALSE;
    // A popup cut to the screen lays its rows out in the height it got:
    // the bar follows every size it is given, so only a layout it has not
    // made yet is made here (without another full repaint).
    if (pMenu->IsHeightCut()) menuBar.AdjustLocations();
}

// ---------------------------------------------------------------- copies

void CRuzaRibbonPaletteButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const CRuzaRibbonPaletteButton* pSrc =
        DYNAMIC_DOWNCAST(CRuzaRibbonPaletteButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    // Copying from another kind of element ends with the base class part, and copying from itself
    // must not reach RemoveIcons().
    if (pSrc == NULL || pSrc == this) return;
    RemoveIcons();
    const_cast<CRuzaRibbonPaletteButton*>(pSrc)->m_imagesPalette.CopyTo(m_imagesPalette);
    // With no images to copy, the item size of an owner-drawn gallery would be lost, so it is set
    // on its own.
    if (pSrc->m_imagesPalette.GetCount() == 0) m_imagesPalette.SetImageSize(pSrc->m_imagesPalette.GetImageSize());
    m_bSmallIcons = pSrc->m_bSmallIcons;
    m_nSelected = pSrc->m_nSelected;
    m_bIsMenuResizable = pSrc->m_bIsMenuResizable;
    m_bIsMenuResizeVertical = pSrc->m_bIsMenuResizeVertical;
    m_nPaletteID = pSrc->m_nPaletteID;
    m_bIsButtonMode = pSrc->m_bIsButtonMode;
    m_nMenuColumns = pSrc->m_nMenuColumns;
    m_nPanelColumns = pSrc->m_nPanelColumns;
    m_bIsOwnerDraw = pSrc->m_bIsOwnerDraw;
    m_bDefaultButtonStyle = pSrc->m_bDefaultButtonStyle;
    m_nItems = pSrc->m_nItems;
    m_bFillMenuBackground = pSrc->m_bFillMenuBackground;
    m_bMenuListMode = pSrc->m_bMenuListMode;
    m_bDrawDisabledItems = pSrc->m_bDrawDisabledItems;
    m_bShowCheckBoxes = pSrc->m_bShowCheckBoxes;
    m_bCheckBoxOnImage = pSrc->m_bCheckBoxOnImage;
    m_nCheckBoxLocation = pSrc->m_nCheckBoxLocation;
    m_arGroupNames.RemoveAll();
    m_arGroupNames.Append(pSrc->m_arGroupNames);
    m_arGroupFirstItem.RemoveAll();
    m_arGroupFirstItem.Append(pSrc->m_arGroupFirstItem);
    m_arToolTips.RemoveAll();
    m_arToolTips.Append(pSrc->m_arToolTips);
    // Built only now, since the icons are made from the item count, the groups and the selection
    // copied above.
    CreateIcons();
    // Check marks are held by the icons and not by the gallery, so new icons start without them.
    // They are carried over by position, which holds only if both arrays are equally long; a
    // source whose icons are not built yet has none to give.
    if (m_bShowCheckBoxes && m_arIcons.GetSize() == pSrc->m_arIcons.GetSize()) {
        for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_arIcons[i]);
            auto* pFrom = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, pSrc->m_arIcons[i]);
            if (pIcon != NULL && pFrom != NULL) pIcon->m_bIsCheckBoxChecked = pFrom->m_bIsCheckBoxChecked;
        }
    }
}
