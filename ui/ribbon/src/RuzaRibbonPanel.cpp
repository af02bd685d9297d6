// The ribbon panel: its elements, painting, hit tests, highlight, the
// mouse, the keyboard and the popup of a collapsed panel. The layouts are
// in RuzaRibbonPanelLayout.cpp and RuzaRibbonPanelGallery.cpp.
#include "ui/ribbon/RuzaRibbonPanel.h"

#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <unordered_set>

// Run-time creation by class name goes through the constructor without arguments, so that one has
// to stay. It hands NULL for the name and the icon to the constructor below, and the panel ends up
// with an empty name.
IMPLEMENT_DYNCREATE(CRuzaRibbonPanel, CRuzaBaseAccessibleObject)

namespace {

// The panel's host window is still there, or the panel had none to lose.
BOOL RibbonPanelHostAlive(const CRuzaWindowGuard& guard) {
    // A guard built on a NULL window, or on a window without a handle, counts as alive, so a panel
    // that has no host yet carries on after a callback. A caller that needs a real window
    // afterwards has to test GetHwnd() as well, as MouseButtonUp does.
    return guard.GetHwnd() == NULL || guard.IsAlive();
}

// Every panel that exists: a command run from a panel's element may delete
// the panel (with its category) while its host window lives on.
std::unordered_set<const CRuzaRibbonPanel*>& RibbonLivePanels() {
    // Never destroyed: panels that are static objects go after it.
    static auto* panels = new std::unordered_set<const CRuzaRibbonPanel*>;
    // The set holds addresses and owns nothing. CommonInit inserts the panel and the destructor
    // erases it, so looking up a stale pointer compares the address without dereferencing it.
    // There is no lock, so panels have to be created, destroyed and looked up on one thread.
    return *panels;
}

}  // namespace

namespace {

// Ids of collapsed buttons: -10 down, one counter for every panel.
int g_nRibbonPanelNextDefaultID = -10;

}  // namespace

// The counter holds the id to give next and runs downwards. With the counter at -101 the call
// returns -101, the decrement makes it -102, and the jump sets it to -109, so the following call
// returns -109.
int CRuzaRibbonPanel::NextDefaultButtonID() {
    const int id = g_nRibbonPanelNextDefaultID--;
    // -102 to -108 are never given (the commands of the bar's own buttons).
    if (g_nRibbonPanelNextDefaultID == -102) g_nRibbonPanelNextDefaultID = -109;
    // The value taken before the decrement is returned, so the jump above changes the next id and
    // not this one.
    return id;
}

// Reads the counter without using up an id: this is the id the next constructed panel will get.
int CRuzaRibbonPanel::GetNextDefaultButtonID() { return g_nRibbonPanelNextDefaultID; }

// Moves the counter for all panels at once. Ids already given are not compared with the new value,
// so setting it back to a higher number can give the same id to two panels.
void CRuzaRibbonPanel::SetNextDefaultButtonID(int id) { g_nRibbonPanelNextDefaultID = id; }

// The cast picks the constructor that takes a string; a bare NULL for the name could be read as a
// number or another pointer type.
CRuzaRibbonPanel::CRuzaRibbonPanel() : CRuzaRibbonPanel((LPCTSTR)NULL, NULL, TRUE) {}

// Both public ways to construct a panel end here. The member list gives plain starting values,
// among them three rows and column alignment on, and CommonInit does the work that needs the
// finished members, such as wiring the two built-in buttons to this panel.
CRuzaRibbonPanel::CRuzaRibbonPanel(LPCTSTR name, HICON icon, BOOL destroyIcon)
    : m_pParent(NULL),
      m_pParentMenuBar(NULL),
      m_bMenuMode(FALSE),
      m_nXMargin(4),
      m_nYMargin(2),
      m_nScrollOffset(0),
      m_nHorzOffset(0),
      m_bSearchNavigation(FALSE),
      m_nID(-1),
      m_bIsCustom(FALSE),
      m_bIsHighlighted(FALSE),
      m_btnDefault(this),
      m_bFloatyMode(FALSE),
      m_bMenuImageColumn(FALSE),
      m_bIsFixedSize(FALSE),
      m_bQuickAccessOverflow(FALSE),
      m_bMenuOverflow(FALSE),
      m_bAlignByColumn(TRUE),
      m_nRows(3),
      m_bShowCaption(FALSE),
      m_bForceCollapse(FALSE),
      m_bNonCollapsible(FALSE),
      m_bAlwaysCollapsed(FALSE),
      m_bCenterColumnVert(FALSE),
      m_bJustifyColumns(FALSE),
      m_bFullSizeElements(FALSE),
      m_bNoRowBalancing(FALSE),
      m_nExtraRowHeight(0),
      m_bIgnoreCaptionWidth(FALSE),
      m_nCurrWidthIndex(0),
      m_bSuspendWidthMap(FALSE),
      m_pHighlighted(NULL),
      m_bMouseIsDown(FALSE),
      m_nFullWidth(0),
      m_nRowsCount(0) {
    CommonInit(name, icon, destroyIcon);
}

// The name may carry the key tip of the collapsed button after a line feed. For "Clipboard\nZC"
// the line feed is at 9, so Mid(10) gives the keys "ZC" and Left(9) leaves the name "Clipboard".
// The keys have to be cut out before m_strName is shortened.
void CRuzaRibbonPanel::CommonInit(LPCTSTR name, HICON icon, BOOL destroyIcon) {
    m_strName = name != NULL ? name : _T("");
    const int lineFeed = m_strName.Find(_T('\n'));
    if (lineFeed >= 0) {
        m_btnDefault.SetKeys(m_strName.Mid(lineFeed + 1));
        m_strName = m_strName.Left(lineFeed);
    }
    m_btnDefault.SetIcon(icon, destroyIcon);
    m_btnDefault.SetImages(NULL);
    // Minus one stands for no image index, so the collapsed button starts with the icon given
    // above and no picture from an image list.
    m_btnDefault.SetImageIndex(-1, FALSE);
    m_btnDefault.SetPanel(this);
    m_btnLaunch.SetParentPanel(this);
    // Comes after the split at the line feed, so the button's text is the bare name without the
    // keys.
    m_btnDefault.SetText(m_strName);
    // The ids are negative and are stored as unsigned: -10 becomes 0xFFFFFFF6. A comparison with
    // such an id has to use the same unsigned form, as FindByID does with its UINT argument.
    m_btnDefault.SetID((UINT)NextDefaultButtonID());
    // From here on IsLivePanel answers TRUE for this address, until the destructor takes it out
    // again.
    RibbonLivePanels().insert(this);
}

// Takes a pointer that may already be dangling, since it is looked up and not followed. A new
// panel allocated at the address of a deleted one would also be reported as live, so the answer is
// meant for use right after a callback, not for pointers kept for long.
BOOL CRuzaRibbonPanel::IsLivePanel(const CRuzaRibbonPanel* panel) {
    return panel != NULL && RibbonLivePanels().count(panel) != 0;
}

// Picks the name in a fixed order: the one from the bar's customization data, then
// m_strDisplayName, then m_strName. The result may be a reference to the caller's own buffer, so
// that string has to outlive the use of the reference; GetDisplayName does this by returning a
// copy.
const CString& CRuzaRibbonPanel::DisplayName(CString& custom) const {
    if (m_pParent != NULL && m_pParent->GetParentRibbonBar() != NULL &&
        m_pParent->GetParentRibbonBar()->GetCustomizationData().GetPanelName(this, custom))
        return custom;
    return m_strDisplayName.IsEmpty() ? m_strName : m_strDisplayName;
}

CString CRuzaRibbonPanel::GetDisplayName() const {
    CString custom;
    return DisplayName(custom);
}

// A panel without a category, or whose category has no bar, answers FALSE, so the callers need no
// checks of their own.
BOOL CRuzaRibbonPanel::IsScenicLook() const {
    if (m_pParent == NULL || m_pParent->GetParentRibbonBar() == NULL) return FALSE;
    return m_pParent->GetParentRibbonBar()->IsScenicLook();
}

// The address leaves the live set before the elements are deleted, so code that runs while they
// are torn down already gets FALSE from IsLivePanel for this panel.
CRuzaRibbonPanel::~CRuzaRibbonPanel() {
    RibbonLivePanels().erase(this);
    RemoveAll();
}

// ---------------------------------------------------------------- elements

BOOL CRuzaRibbonPanel::Add(CRuzaBaseRibbonElement* element) { return Insert(element, -1); }

// On success the panel owns the element and RemoveAll deletes it; on FALSE it stays with the
// caller. Index -1 appends, and the other valid values run from 0 to GetCount(): with three
// elements, 3 appends and 4 is refused.
BOOL CRuzaRibbonPanel::Insert(CRuzaBaseRibbonElement* element, int index) {
    // An element that already has an owner is refused, because two containers would both delete
    // it.
    if (element == NULL || element->GetOwnerContainer() != NULL) return FALSE;
    if (index == -1) index = GetCount();
    if (index < 0 || index > GetCount()) return FALSE;
    // Find is asked of the elements in turn, so an element that one of them reports as its own is
    // refused as well as one that stands in the list itself.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->Find(element) != NULL) return FALSE;
    InsertElement(element, index);
    return TRUE;
}

// The unchecked part of an insertion, shared by Insert, InsertSeparator and CopyFrom. The callers
// see to it that the index is in range and that nobody else owns the element.
void CRuzaRibbonPanel::InsertElement(CRuzaBaseRibbonElement* element, int index) {
    element->SetParentCategory(m_pParent);
    // One element that cannot be aligned by column switches the alignment off for the whole panel.
    // Inserting others later does not switch it on again; RemoveAll does, once the panel is empty.
    if (!element->CanBeAlignedByColumn()) m_bAlignByColumn = FALSE;
    m_arElements.InsertAt(index, element);
    element->SetWholePanelHeight(m_bFullSizeElements);
    if (m_bIsCustom) element->SetCustom();
    element->SetOwnerContainer(this);
}

BOOL CRuzaRibbonPanel::AddSeparator() { return InsertSeparator(GetCount()); }

// Unlike Insert, this does not accept -1 as the end; AddSeparator passes GetCount() instead. The
// range is tested before the separator is allocated, so a refused index leaks nothing.
BOOL CRuzaRibbonPanel::InsertSeparator(int index) {
    if (index < 0 || index > GetCount()) return FALSE;
    InsertElement(new CZOROZevuziReparator(FALSE), index);
    return TRUE;
}

// Empties the panel in a fixed order: popups close, the list and the highlight are cleared, and
// then the elements are deleted. Pointers to elements held by a caller dangle afterwards. The two
// built-in buttons are members and stay.
void CRuzaRibbonPanel::RemoveAll() {
    // Copies in an open popup forward to these elements: it closes first.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->GetDroppedDown() != NULL) m_arElements[i]->ClosePopupMenu();
    if (m_btnDefault.GetPopupMenu() != NULL) m_btnDefault.ClosePopupMenu();
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> elements;
    // The elements are deleted from a copy of the list. Code that an element's destructor calls
    // back into the panel finds an empty list and no highlight, not pointers to elements that are
    // half gone.
    elements.Copy(m_arElements);
    m_arElements.RemoveAll();
    m_pHighlighted = NULL;
    m_bAlignByColumn = TRUE;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        // The link to this panel is cut before the delete, so the element's destructor finds no
        // container to turn to.
        elements[i]->SetOwnerContainer(NULL);
        delete elements[i];
    }
}

// An index out of range, negative ones included, gives NULL and not an assertion of the array.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetElement(int index) const {
    return index >= 0 && index < GetCount() ? m_arElements[index] : NULL;
}

// Appends to the caller's array and does not clear it first. The launch button is listed when it
// has a command id, and the collapsed button is listed except for the main panel, whether or not
// either is on the screen now.
void CRuzaRibbonPanel::GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->GetElements(elements);
    if (m_btnLaunch.GetID() != 0) elements.Add(const_cast<CRuzaRibbonLaunchButton*>(&m_btnLaunch));
    if (!IsMainPanel()) elements.Add(const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault));
}

// The order built here numbers the accessible children: the child with id n is entry n - 1 of this
// list. The count, navigation, hit test, default action and focus event all rebuild the list and
// rely on the same order, so a change here shifts the ids in all of them. FindNextByKey walks the
// same list.
void CRuzaRibbonPanel::GetVisibleElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    CRuzaBaseRibbonElement* attached = NULL;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->GetVisibleElements(elements);
        CRuzaBaseRibbonElement* item = m_arElements[i]->GetBackstageAttachedItem();
        // An attached item with an empty rectangle is not laid out and is passed over. If several
        // are laid out, the last one in list order is used.
        if (item != NULL && !item->GetLayoutRect().IsRectEmpty()) attached = item;
    }
    // The page shown beside a backstage button: its elements follow.
    if (attached != NULL) attached->GetVisibleElements(elements);
    const_cast<CRuzaRibbonDefaultPanelButton&>(m_btnDefault).GetVisibleElements(elements);
    const_cast<CRuzaRibbonLaunchButton&>(m_btnLaunch).GetVisibleElements(elements);
}

// Compares the pointers of the panel's own list and does not look inside containers; HasElement
// does look inside them through Find.
int CRuzaRibbonPanel::GetIndex(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i] == element) return (int)i;
    return -1;
}

BOOL CRuzaRibbonPanel::HasElement(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->Find(element) != NULL) return TRUE;
    return FALSE;
}

// The collapsed button is asked first, since the popup of a collapsed panel hangs on it and not on
// an element in the list. Otherwise the first element that reports an open popup is the answer,
// and that may be an element nested inside a group.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetDroppedDown() const {
    if (IsCollapsed() && m_btnDefault.IsDroppedDown()) return const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetDroppedDown()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetPressed() const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetPressed()) return element;
    return NULL;
}

// Asks the elements for their state and does not read m_pHighlighted. The two can differ: the
// launch button and the collapsed button may be in m_pHighlighted but are not looked at here.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetHighlighted() const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetHighlighted()) return element;
    return NULL;
}

// The collapsed button counts only while it has a rectangle, so a focus state left on it after the
// panel was expanded is not reported. The launch button is tested by its state alone.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetFocused() const {
    if (!m_btnDefault.GetLayoutRect().IsRectEmpty() && m_btnDefault.IsFocused())
        return const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault);
    if (m_btnLaunch.IsFocused()) return const_cast<CRuzaRibbonLaunchButton*>(&m_btnLaunch);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetFocused()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindByOriginal(CRuzaBaseRibbonElement* original) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->FindByOriginal(original)) return element;
    return NULL;
}

// The panel's elements are searched before the two built-in buttons, so an element with the same
// id as one of those wins. With nonCustom the elements are searched by their own non-custom
// lookup, while the built-in buttons are compared in the same way as without it.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindByID(UINT id, BOOL nonCustom) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = nonCustom ? m_arElements[i]->FindByIDNonCustom(id) : m_arElements[i]->FindByID(id);
        if (element != NULL) return element;
    }
    if (m_btnLaunch.GetID() == id) return const_cast<CRuzaRibbonLaunchButton*>(&m_btnLaunch);
    if (m_btnDefault.GetID() == id) return const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault);
    return NULL;
}

// Makes this panel a working copy, as for a popup, with copies of the elements that point back to
// their sources. The function adds to what is there: the widths are appended and the elements go
// to the end, so it expects an empty panel. The collapsed button is not copied and keeps the id it
// got at construction.
void CRuzaRibbonPanel::CopyFrom(const CRuzaRibbonPanel& src) {
    m_nID = src.m_nID;
    m_strName = src.m_strName;
    // Set before the loop, because InsertElement gives m_pParent to the elements it puts in. The
    // same goes for m_bIsCustom, which decides whether the copies are marked custom.
    m_pParent = src.m_pParent;
    m_bIsCustom = src.m_bIsCustom;
    m_nXMargin = src.m_nXMargin;
    m_nYMargin = src.m_nYMargin;
    m_bShowCaption = src.m_bShowCaption;
    m_bAlignByColumn = src.m_bAlignByColumn;
    m_nRows = src.m_nRows;
    m_nExtraRowHeight = src.m_nExtraRowHeight;
    m_bCenterColumnVert = src.m_bCenterColumnVert;
    m_bJustifyColumns = src.m_bJustifyColumns;
    m_bNoRowBalancing = src.m_bNoRowBalancing;
    m_bNonCollapsible = src.m_bNonCollapsible;
    m_bAlwaysCollapsed = src.m_bAlwaysCollapsed;
    m_arWidths.Append(src.m_arWidths);
    for (INT_PTR i = 0; i < src.m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* source = src.m_arElements[i];
        CRuzaBaseRibbonElement* copy = source->CreateCopy();
        // An element that yields no copy is skipped, so indexes in the copy can be lower than in
        // the source. FindByOriginal finds the counterpart of an element whatever its index.
        if (copy == NULL) continue;
        copy->SetOriginal(source);
        InsertElement(copy, GetCount());
    }
    m_btnLaunch.CopyFrom(src.m_btnLaunch);
    m_btnLaunch.SetOriginal(const_cast<CRuzaRibbonLaunchButton*>(&src.m_btnLaunch));
}

// The nearest host wins: the menu bar the panel itself sits in, then the menu bar of its category,
// then the ribbon bar. The element rectangles are in the client coordinates of this window, so
// redrawing and the screen conversions have to use it. A panel with none of the three gets NULL.
CWnd* CRuzaRibbonPanel::GetParentWnd() {
    if (m_pParentMenuBar != NULL) return m_pParentMenuBar;
    // A panel of a category shown in a popup lives in that popup.
    if (m_pParent != NULL && m_pParent->GetParentMenuBar() != NULL) return m_pParent->GetParentMenuBar();
    if (m_pParent != NULL && m_pParent->GetParentRibbonBar() != NULL) return m_pParent->GetParentRibbonBar();
    return NULL;
}

// Paints at once instead of waiting for the next paint message, so a highlight follows the mouse
// without delay. An element without a rectangle or a panel without a window is skipped, which lets
// the callers pass whatever element they hold.
void CRuzaRibbonPanel::RedrawElement(CRuzaBaseRibbonElement* element) {
    if (element == NULL || element->GetLayoutRect().IsRectEmpty()) return;
    CWnd* pWnd = GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return;
    pWnd->InvalidateRect(element->GetLayoutRect(), TRUE);
    pWnd->UpdateWindow();
}

// Drops the measured widths. The empty m_arWidths is also the sign by which ShowPopup knows that
// it has to measure again.
void CRuzaRibbonPanel::CleanUpSizes() {
    m_arWidths.RemoveAll();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->CleanUpSizes();
    m_btnDefault.CleanUpSizes();
}

void CRuzaRibbonPanel::OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL disableIfNoHandler) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnUpdateCmdUI(pCmdUI, pTarget, disableIfNoHandler);
    m_btnLaunch.OnUpdateCmdUI(pCmdUI, pTarget, disableIfNoHandler);
}

// Called after the rectangles were set: an empty rectangle means that the element is hidden in
// this layout. The element hears whether it is shown before it hears of its new place.
void CRuzaRibbonPanel::OnAfterChangeRect(CDC* pDC) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->OnShow(!m_arElements[i]->GetLayoutRect().IsRectEmpty());
        m_arElements[i]->OnAfterChangeRect(pDC);
    }
    m_btnDefault.OnShow(!m_btnDefault.GetLayoutRect().IsRectEmpty());
    m_btnDefault.OnAfterChangeRect(pDC);
    m_btnLaunch.OnAfterChangeRect(pDC);
}

// Showing the panel does not show the elements the layout left out, as their rectangles are empty.
// Hiding it passes FALSE to all elements in the list.
void CRuzaRibbonPanel::OnShow(BOOL show) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnShow(show && !m_arElements[i]->GetLayoutRect().IsRectEmpty());
}

// ---------------------------------------------------------------- painting

void CRuzaRibbonPanel::DoPaint(CDC* pDC) {
    // An empty clip box is taken further down as no limit, so everything is drawn then. For a clip
    // box with an area, the parts that lie outside it are skipped.
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRect rectClip;
    pDC->GetClipBox(rectClip);
    CRect rectInter;
    if (!rectClip.IsRectEmpty() && !rectInter.IntersectRect(m_rect, rectClip)) return;

    // A panel of a category, on the bar or in the popup of its collapsed
    // button, has its background and caption; a menu or a gallery has not.
    COLORREF clrText = GetGlobalData().colorBarText;
    if (m_pParent != NULL && m_pPaletteButton == NULL)
        clrText = CRuzaVisualManager::GetInstance()->OnDrawRibbonPanel(pDC, this, m_rect, m_rectCaption);
    if (!m_rectCaption.IsRectEmpty() && (rectClip.IsRectEmpty() || rectInter.IntersectRect(m_rectCaption, rectClip)))
        CRuzaVisualManager::GetInstance()->OnDrawRibbonPanelCaption(pDC, this, m_rectCaption);
    if (!m_btnLaunch.GetLayoutRect().IsRectEmpty() &&
        (rectClip.IsRectEmpty() || rectInter.IntersectRect(m_btnLaunch.GetLayoutRect(), rectClip)))
        m_btnLaunch.OnDraw(pDC);
    // The text colour comes from the visual manager when it drew the background, otherwise from
    // the global bar text colour. The old colour is put back on each of the three ways out below;
    // a new early return has to do so too.
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    if (IsCollapsed()) {
        m_btnDefault.OnDraw(pDC);
        pDC->SetTextColor(clrOld);
        return;
    }
    if (m_pPaletteButton != NULL) {
        DrawPaletteMenu(pDC);
        pDC->SetTextColor(clrOld);
        return;
    }
    if (m_bMenuImageColumn && m_pParentMenuBar != NULL) {
        CRuzaPopupMenuBar* bar = m_pParentMenuBar;
        const BOOL noImage = bar->m_bDisableSideBarInXPMode;
        // The flag is cleared just for this one fill of the background and then restored, because
        // it belongs to the menu bar and other drawing reads it.
        bar->m_bDisableSideBarInXPMode = FALSE;
        CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, bar, m_rect, m_rect, FALSE);
        bar->m_bDisableSideBarInXPMode = noImage;
    }
    DrawElements(pDC, rectClip, clrText);
    pDC->SetTextColor(clrOld);
}

// Draws the elements in list order. The strip beside a buttons group is held back until another
// element of the same row comes up for drawing, so the last group of a row gets no strip after it.
void CRuzaRibbonPanel::DrawElements(CDC* pDC, const CRect& rectClip, COLORREF clrText) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL groupSeparators = look->GetRibbonPanelLayoutOption() != 0;
    // Read once before the loop. The element with the open sub-menu borrows the highlight only
    // while nothing in the panel is really highlighted, so two entries do not look selected at the
    // same time.
    const BOOL nothingHighlighted = m_pHighlighted == NULL;
    // The strip right of a buttons group, drawn before the next element of
    // its row.
    CRect strip;
    int stripRow = -1;
    CRect rectInter;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (element->GetLayoutRect().IsRectEmpty()) continue;
        if (!rectClip.IsRectEmpty() && !rectInter.IntersectRect(element->GetLayoutRect(), rectClip)) continue;
        if (!strip.IsRectEmpty() && element->GetRow() == stripRow) look->OnDrawRibbonPanelSeparatorEx(pDC, strip);
        // Set again for each element, because drawing the one before it may have left another text
        // colour in the device context.
        pDC->SetTextColor(clrText);
        // In a menu the element whose sub-menu is open stays highlighted.
        const BOOL highlighted = element->GetState(CRuzaBaseRibbonElement::StateHighlighted);
        if (m_bMenuMode && nothingHighlighted && element->IsDroppedDown())
            element->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        element->OnDraw(pDC);
        // The borrowed state is taken back right after drawing. If it stayed, Highlight and
        // GetHighlighted would find an element marked that m_pHighlighted does not point to.
        element->SetState(CRuzaBaseRibbonElement::StateHighlighted, highlighted);
        if (groupSeparators && element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonButtonsGroup)) &&
            element->IsGroupSeparatorAllowed()) {
            const CRect& rect = element->GetLayoutRect();
            // The strip starts at the right edge of the group and is as wide as the extra margin.
            // For a group from 10 to 60 with a margin of 4 it covers 60 to 64, at the group's own
            // height.
            strip = CRect(rect.right, rect.top, rect.right + look->GetRibbonElementExtraMargin(), rect.bottom);
            stripRow = element->GetRow();
        } else {
            strip.SetRectEmpty();
            stripRow = -1;
        }
    }
}

// ---------------------------------------------------------------- hit tests and the mouse

CRuzaBaseRibbonElement* CRuzaRibbonPanel::HitTest(CPoint point, BOOL checkCaption) {
    // The order decides who gets a point that lies in several rectangles: the collapsed button,
    // the launch button, the elements with their attached items, and last the caption. The launch
    // button lies before the caption in this order, so a point in both goes to the button.
    if (IsCollapsed() && m_btnDefault.GetLayoutRect().PtInRect(point)) return &m_btnDefault;
    if (m_btnLaunch.GetLayoutRect().PtInRect(point)) return &m_btnLaunch;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!element->GetLayoutRect().IsRectEmpty() && element->GetLayoutRect().PtInRect(point))
            return element->HitTest(point);
        CRuzaBaseRibbonElement* attached = element->GetBackstageAttachedItem();
        if (attached != NULL && attached->GetLayoutRect().PtInRect(point)) return attached->HitTest(point);
    }
    // With checkCaption a point on the caption answers with the collapsed button, even when the
    // panel is not collapsed, so the caller gets an element that stands for the whole panel.
    if (checkCaption && m_rectCaption.PtInRect(point)) return &m_btnDefault;
    return NULL;
}

// Gives the index in the panel's own list, not the nested element under the point. For a point in
// a buttons group this is the group's index, while HitTest returns what the group finds inside
// itself.
int CRuzaRibbonPanel::HitTestEx(CPoint point) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (!m_arElements[i]->GetLayoutRect().IsRectEmpty() && m_arElements[i]->GetLayoutRect().PtInRect(point))
            return (int)i;
    return -1;
}

// Moves the highlight to the element under the point, or takes it away when highlight is FALSE.
// The old element is told first, then the new one, then the host window and the menu bar.
// m_pHighlighted is what MouseButtonDown and MouseButtonUp act on, so it has to be up to date
// before a click.
void CRuzaRibbonPanel::Highlight(BOOL highlight, CPoint point) {
    if (!highlight) m_bMouseIsDown = FALSE;
    const BOOL wasHighlighted = m_bIsHighlighted;
    m_bIsHighlighted = highlight;
    CRuzaBaseRibbonElement* hit = highlight ? HitTest(point) : NULL;
    // The high bit of the result means that the button is down at this moment. With the button
    // held, an element that is not pressed gets no mouse moves and no highlight outside menu mode,
    // so dragging from one button across others does not light them up.
    const BOOL buttonDown = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    if (hit != NULL && (!buttonDown || hit->IsPressed() || m_bMenuMode)) {
        hit->OnMouseMove(point);
        // The mouse move may close the popup this panel lives in, so the members are not read
        // again until the host is known to exist.
        if (!RibbonPanelHostAlive(hostGuard)) return;
    }
    const BOOL changed = hit != m_pHighlighted;
    if (changed) {
        CRuzaRibbonBar* bar = m_pParent != NULL ? m_pParent->GetParentRibbonBar() : NULL;
        if (hit != NULL && bar != NULL && bar->GetSafeHwnd() != NULL) bar->PopTooltip();
        if (m_pParentMenuBar != NULL) m_pParentMenuBar->PopTooltip();
        BOOL focusMoves = FALSE;
        if (m_pHighlighted != NULL) {
            CRuzaBaseRibbonElement* old = m_pHighlighted;
            old->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
            old->OnHighlight(FALSE);
            // In a menu the keyboard focus follows the mouse: if the old element had the focus,
            // focusMoves carries it over to the new one. Without this, the keys would go on from
            // an entry that no longer looks selected.
            if (m_bMenuMode && old->GetState(CRuzaBaseRibbonElement::StateFocused)) {
                old->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
                old->OnSetFocus(FALSE);
                focusMoves = TRUE;
            }
            RedrawElement(old);
            m_pHighlighted = NULL;
        }
        if (hit != NULL && (m_bMenuMode || !buttonDown || hit->IsPressed())) {
            // An element that is already marked highlighted is not told again and not redrawn, but
            // m_pHighlighted is still set to it below.
            if (!hit->GetState(CRuzaBaseRibbonElement::StateHighlighted)) {
                hit->OnHighlight(TRUE);
                hit->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
                if (focusMoves) {
                    hit->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
                    hit->OnSetFocus(TRUE);
                }
                RedrawElement(hit);
            }
            m_pHighlighted = hit;
        }
    }
    // The whole panel is redrawn when the mouse enters or leaves it, since its background may look
    // different then. A panel without a category skips this.
    if (wasHighlighted != m_bIsHighlighted && m_pParent != NULL && pWnd != NULL && pWnd->GetSafeHwnd() != NULL)
        pWnd->RedrawWindow(m_rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (wasHighlighted != m_bIsHighlighted && m_bFloatyMode && m_pParentMenuBar != NULL)
        m_pParentMenuBar->NotifyHighlightChanged(m_bIsHighlighted);
    if (changed && m_pParentMenuBar != NULL) m_pParentMenuBar->OnChangeHighlighted(m_pHighlighted);
}

// Presses the highlighted element and not whatever lies under the point, so Highlight must have
// run for this position before. The return value is the element still highlighted after the press,
// or NULL if there was none or the host window is gone.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::MouseButtonDown(CPoint point) {
    m_bMouseIsDown = TRUE;
    CRuzaBaseRibbonElement* element = m_pHighlighted;
    if (element == NULL) return NULL;
    BOOL press = TRUE;
    CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, element);
    // A button with a menu, or with room kept for the arrow, looks pressed only when the point is
    // in its command part. On the arrow part, or when the button has no command part, it still
    // gets OnLButtonDown below but no pressed state.
    if (button != NULL && (button->HasMenu() || button->ReservesMenuArrowSpace()))
        press = !button->GetCommandRect().IsRectEmpty() && button->GetCommandRect().PtInRect(point);
    if (press) {
        element->SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
        RedrawElement(element);
    }
    // The press may close the popup the panel is shown in, and the panel
    // with it: nothing of it is touched then.
    CWnd* pWnd = GetParentWnd();
    // The guard has to be made before the call, because GetParentWnd reads members of a panel that
    // may not exist afterwards.
    const CRuzaWindowGuard hostGuard(pWnd);
    element->OnLButtonDown(point);
    if (!RibbonPanelHostAlive(hostGuard)) return NULL;
    return m_pHighlighted;
}

void CRuzaRibbonPanel::MouseButtonUp(CPoint point) {
    m_bMouseIsDown = FALSE;
    CRuzaBaseRibbonElement* element = m_pHighlighted;
    if (element == NULL) return;
    const UINT id = element->GetID();
    // The two built-in buttons are members of the panel, so their addresses hold as long as the
    // panel does. They are remembered by pointer, and other elements by id.
    const BOOL ownButton = element == &m_btnDefault || element == &m_btnLaunch;
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    // The button-up sends the element's command; its handler may empty
    // or rebuild the panel. Nothing held before is touched after it: the
    // element is found again by its id.
    element->OnLButtonUp(point);
    // The two tests cover different cases: the window can be gone, or the window can live on while
    // the panel was deleted. IsLivePanel(this) only looks up the address, so the call works for a
    // deleted panel too.
    if (!RibbonPanelHostAlive(hostGuard) || hostGuard.GetHwnd() == NULL || !IsLivePanel(this)) return;
    CRuzaBaseRibbonElement* again = ownButton ? element : FindByID(id);
    // An element that was rebuilt during the command is a new object that is not pressed, so
    // nothing is left to undo for it.
    if (again == NULL || !again->GetState(CRuzaBaseRibbonElement::StatePressed)) return;
    again->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
    RedrawElement(again);
    if (m_pHighlighted != NULL && m_pHighlighted != again) RedrawElement(m_pHighlighted);
}

// ---------------------------------------------------------------- searches, forwarders, accessibility

void CRuzaRibbonPanel::GetElementsByID(UINT id, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->GetElementsByID(id, elements);
    m_btnDefault.GetElementsByID(id, elements);
    m_btnLaunch.GetElementsByID(id, elements);
}

void CRuzaRibbonPanel::GetElementsByName(LPCTSTR name,
                                         CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements,
                                         DWORD flags) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->GetElementsByName(name, elements, flags);
    if (IsMainPanel() || IsBackstageView()) return;
    m_btnDefault.GetElementsByName(name, elements, flags);
    m_btnLaunch.GetElementsByName(name, elements, flags);
}

// Stops at the first element that takes the notification, so the list order decides when several
// could.
BOOL CRuzaRibbonPanel::NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->NotifyControlCommand(accelerator, notifyCode, wParam, lParam)) return TRUE;
    return FALSE;
}

void CRuzaRibbonPanel::OnRTLChanged(BOOL rtl) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->OnRTLChanged(rtl);
    m_btnDefault.OnRTLChanged(rtl);
    m_btnLaunch.OnRTLChanged(rtl);
}

// The element that opened the popup this panel is shown in. A panel on the bar has no menu bar and
// gets NULL, and so does a menu bar whose parent window is not a popup menu.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetParentButton() const {
    if (m_pParentMenuBar == NULL || m_pParentMenuBar->GetSafeHwnd() == NULL) return NULL;
    CRuzaPopupMenu* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, m_pParentMenuBar->GetParent());
    return popup != NULL ? popup->GetParentRibbonElement() : NULL;
}

HRESULT CRuzaRibbonPanel::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    *pcountChildren = (long)visible.GetSize();
    return S_OK;
}

HRESULT CRuzaRibbonPanel::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    // A panel outside a category has no accessible parent to report; the out value is already NULL
    // by then, so the caller does not read a stale pointer.
    if (m_pParent == NULL) return E_INVALIDARG;
    *ppdispParent = m_pParent->GetAccessible();
    return *ppdispParent != NULL ? S_OK : S_FALSE;
}

HRESULT CRuzaRibbonPanel::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    CWnd* pWnd = GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return S_FALSE;
    CRect rect = m_rect;
    // The panel's own rectangle is in client coordinates and is converted here. A child's
    // rectangle comes from m_AccData, which its GetAccData fills with the host window at hand.
    if (varChild.lVal == CHILDID_SELF)
        pWnd->ClientToScreen(&rect);
    else if (UpdateAccChildData(varChild.lVal))
        rect = m_AccData.m_rectAccLocation;
    else
        return E_INVALIDARG;
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaRibbonPanel::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt == NULL) return E_INVALIDARG;
    pvarEndUpAt->vt = VT_EMPTY;
    if (varStart.vt != VT_I4) return E_INVALIDARG;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    const long count = (long)visible.GetSize();
    const long start = varStart.lVal;
    // Child ids count from 1, as 0 is CHILDID_SELF. With five visible elements, a step right from
    // 5 asks for 6 and gives S_FALSE with the result left at VT_EMPTY.
    auto child = [&](long id) {
        if (id < 1 || id > count) return S_FALSE;
        pvarEndUpAt->vt = VT_I4;
        pvarEndUpAt->lVal = id;
        return S_OK;
    };
    // From the panel itself: its neighbour in the category.
    auto panel = [&](int step) {
        const int index = m_pParent != NULL ? m_pParent->GetPanelIndex(this) : -1;
        const int to = index + step;
        // The test of index comes first: a panel without a category has index -1, and the rest of
        // the condition, which follows m_pParent, is then not evaluated.
        CRuzaRibbonPanel* next =
            index >= 0 && to >= 0 && to < m_pParent->GetPanelCount() ? m_pParent->GetPanel(to) : NULL;
        if (next == NULL) return S_FALSE;
        pvarEndUpAt->vt = VT_DISPATCH;
        pvarEndUpAt->pdispVal = next->GetAccessible();
        return S_OK;
    };
    switch (navDir) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        return start == CHILDID_SELF ? panel(-1) : child(start - 1);
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        return start == CHILDID_SELF ? panel(1) : child(start + 1);
    case NAVDIR_FIRSTCHILD:
        // The children have no children of their own in this numbering, so first and last child
        // are answered for the panel itself alone.
        return start == CHILDID_SELF ? child(1) : S_FALSE;
    case NAVDIR_LASTCHILD:
        return start == CHILDID_SELF ? child(count) : S_FALSE;
    default:
        return S_FALSE;
    }
}

HRESULT CRuzaRibbonPanel::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    CWnd* pWnd = GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return S_FALSE;
    CPoint point(xLeft, yTop);
    pWnd->ScreenToClient(&point);
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
        if (!visible[i]->GetLayoutRect().PtInRect(point)) continue;
        visible[i]->GetAccData(pWnd, m_AccData);
        // The list index is turned into a child id: entry 0 is child 1. The first visible element
        // that contains the point wins, and a point on none of them leaves CHILDID_SELF.
        pvarChild->lVal = (long)i + 1;
        break;
    }
    return S_OK;
}

HRESULT CRuzaRibbonPanel::accDoDefaultAction(VARIANT varChild) {
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    if (varChild.lVal == CHILDID_SELF) return S_FALSE;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    if (varChild.lVal < 1 || varChild.lVal > (long)visible.GetSize()) return E_INVALIDARG;
    // The action may run a command and change the panel, so nothing of the panel or of the list is
    // used after it.
    visible[varChild.lVal - 1]->OnAccDefaultAction();
    return S_OK;
}

// Fills m_AccData for a child id counted from 1. The data is cleared first, so a FALSE answer
// leaves it empty and not with the values of the child asked for before.
BOOL CRuzaRibbonPanel::UpdateAccChildData(long child) {
    m_AccData.Clear();
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    CWnd* pWnd = GetParentWnd();
    if (child < 1 || child > (long)visible.GetSize() || pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return FALSE;
    return visible[child - 1]->GetAccData(pWnd, m_AccData);
}

BOOL CRuzaRibbonPanel::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    data.Clear();
    data.m_strAccName = GetDisplayName();
    data.m_strAccValue = _T("Group");
    data.m_nAccRole = ROLE_SYSTEM_TOOLBAR;
    CRect rect = m_rect;
    // Without a window the rectangle stays in client coordinates, as there is nothing to convert
    // it with.
    if (pParent != NULL && pParent->GetSafeHwnd() != NULL) pParent->ClientToScreen(&rect);
    data.m_rectAccLocation = rect;
    return TRUE;
}

// Takes back the highlight, the press and the focus without running a command. All three states
// are cleared before the element is told, so a handler that asks for them sees the final values.
void CRuzaRibbonPanel::CancelMode() {
    m_bMouseIsDown = FALSE;
    if (m_pHighlighted != NULL) {
        CRuzaBaseRibbonElement* element = m_pHighlighted;
        element->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        element->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
        element->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
        element->OnHighlight(FALSE);
        element->OnSetFocus(FALSE);
        RedrawElement(element);
        m_pHighlighted = NULL;
    }
    if (m_bIsHighlighted) {
        m_bIsHighlighted = FALSE;
        CWnd* pWnd = GetParentWnd();
        // Unlike in Highlight, RDW_UPDATENOW is left out, so the repaint waits for the next paint
        // message.
        if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) pWnd->RedrawWindow(m_rect, NULL, RDW_INVALIDATE | RDW_ERASE);
    }
}

// ---------------------------------------------------------------- the popup of a collapsed panel

CRuzaRibbonPanelMenu* CRuzaRibbonPanel::ShowPopup(CRuzaRibbonDefaultPanelButton* button) {
    if (button == NULL) button = &m_btnDefault;
    CWnd* pWnd = button->GetParentWnd();
    if (button->GetParentMenu() != NULL && button->GetParentMenu()->GetSafeHwnd() != NULL)
        pWnd = button->GetParentMenu();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return NULL;
    // The category scrolls the button into view first, because the popup is placed by the button's
    // rectangle further down. A button on the quick access toolbar is not in the category's area
    // and is left out.
    if (m_pParent != NULL && !button->IsQuickAccessMode()) m_pParent->EnsureVisible(button);
    if (m_arWidths.GetSize() == 0) {
        // Measured as the bar shows it: its font, the category's height.
        CRuzaRibbonBar* bar = button->GetTopLevelRibbonBar();
        if (bar != NULL && bar->GetSafeHwnd() == NULL) bar = NULL;
        CClientDC dc(bar != NULL ? static_cast<CWnd*>(bar) : pWnd);
        CFont* font = bar != NULL ? bar->GetFont() : NULL;
        // The old font is selected back before the device context goes out of scope, as the font
        // used here belongs to the bar or to the global data.
        CFont* oldFont = dc.SelectObject(font != NULL ? font : &GetGlobalData().fontRegular);
        RecalcWidths(&dc, m_pParent != NULL ? m_pParent->GetMaxHeight(&dc) : GetHeight(&dc));
        dc.SelectObject(oldFont);
    }
    auto* menu = new CRuzaRibbonPanelMenu(this);
    menu->SetParentRibbonElement(button);
    CRect rect = button->GetLayoutRect();
    pWnd->ClientToScreen(&rect);
    // In a mirrored window the client x axis runs from right to left, so after the conversion to
    // the screen the popup is placed by the other edge of the rectangle.
    const BOOL rtl = (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (!menu->Create(pWnd, rtl ? rect.right : rect.left, rect.bottom, (HMENU)NULL)) {
        // Nothing opened: the menu goes and the button keeps no pointer
        // to it and is not marked dropped down.
        menu->m_pParentRibbonElement = NULL;
        button->SetPopupMenu(NULL);
        delete menu;
        return NULL;
    }
    // Done after Create has succeeded, so a button marked as dropped down has a popup window that
    // was really created.
    button->SetDroppedDown(menu);
    return menu;
}

// ---------------------------------------------------------------- keyboard

void CRuzaRibbonPanel::SetFocused(CRuzaBaseRibbonElement* button) {
    CRuzaBaseRibbonElement* focused = GetFocused();
    if (focused == button) return;
    if (focused != NULL) {
        focused->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
        focused->OnSetFocus(FALSE);
        if (focused->GetState(CRuzaBaseRibbonElement::StateHighlighted)) {
            focused->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
            focused->OnHighlight(FALSE);
            if (m_pHighlighted == focused) m_pHighlighted = NULL;
        }
        RedrawElement(focused);
    }
    if (button != NULL) {
        button->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        button->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
        button->OnHighlight(TRUE);
        button->OnSetFocus(TRUE);
        m_pHighlighted = button;
        RedrawElement(button);
    }
}

// An element may be a container and returns its own first stop, or NULL when it has none, and then
// the next one is asked. A gallery panel has its own rules for the icons.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetFirstTabStop() const {
    if (m_pPaletteButton != NULL) return GetPaletteFirstTabStop();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetFirstTabStop()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetLastTabStop() const {
    if (m_pPaletteButton != NULL) return GetPaletteLastTabStop();
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetLastTabStop()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindNextByKey(UINT key, CRuzaBaseRibbonElement* current) const {
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    if (m_bSearchNavigation)
        for (INT_PTR i = visible.GetSize() - 1; i >= 0; --i)
            if (!visible[i]->IsSearchResultMode() && visible[i] != current) visible.RemoveAt(i);
    // The bar's walk over the panel's area: Tab in list order, the arrows
    // to the element that lies in their direction (a gallery's Down is the
    // icon below).
    int scroll = 0;
    return CRuzaRibbonBar::FindNextFocusedElement(key, visible, m_rect, current, FALSE, FALSE, scroll);
}

// Makes the target the highlighted and focused element after a key. It is used without a test, so
// callers have to rule out NULL first, as OnKey does. If the target is already highlighted, it is
// not cleared first but still gets all the notifications.
void CRuzaRibbonPanel::SetKeyboardTarget(CRuzaBaseRibbonElement* target) {
    if (target != m_pHighlighted && m_pHighlighted != NULL) {
        CRuzaBaseRibbonElement* old = m_pHighlighted;
        old->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        old->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
        old->OnHighlight(FALSE);
        old->OnSetFocus(FALSE);
        RedrawElement(old);
        m_pHighlighted = NULL;
    }
    if (GetGlobalData().accessibilitySupport && m_pParentMenuBar != NULL) {
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
        GetVisibleElements(visible);
        for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
            if (visible[i] != target) continue;
            // The child data is refreshed before the focus event goes out, since a screen reader
            // may ask for the child as soon as it hears the event. The id in the event is the list
            // index plus one.
            m_pParentMenuBar->UpdateAccChildData((long)i + 1);
            GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParentMenuBar->GetSafeHwnd(), OBJID_CLIENT,
                                           (LONG)i + 1);
        }
    }
    m_pHighlighted = target;
    target->OnHighlight(TRUE);
    target->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    target->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    target->OnSetFocus(TRUE);
    RedrawElement(target);
    if (m_pPaletteButton != NULL)
        MakePaletteItemVisible(target, FALSE);
    else if (m_pParentMenuBar != NULL)
        m_pParentMenuBar->ScrollToElement(target);
    // The popup's opener hears a highlight the keys moved, as one the mouse moved.
    CRuzaRibbonPanelMenu* popup = m_pParentMenuBar != NULL && m_pParentMenuBar->GetSafeHwnd() != NULL
                                      ? DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, m_pParentMenuBar->GetParent())
                                      : NULL;
    if (popup != NULL && popup->GetParentRibbonElement() != NULL)
        popup->GetParentRibbonElement()->OnPopupHighlightChanged(m_pParentMenuBar, target);
}

// Does for Enter and Space what a click would do. TRUE means that the key is used up, also for a
// disabled button that does nothing; FALSE means that the highlighted element is no ribbon button
// or that there is none.
BOOL CRuzaRibbonPanel::ActivateHighlighted() {
    CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, m_pHighlighted);
    if (button == NULL) return FALSE;
    if (m_pParentMenuBar != NULL) m_pParentMenuBar->StopDelayedMenuTimer();
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    if (button->HasMenu()) {
        button->OnShowPopupMenu();
        if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
        CRuzaPopupMenu* popup = button->GetPopupMenu();
        // The Home key sent to the new popup selects its first entry, so that the arrow keys work
        // in it right away.
        if (popup != NULL && popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_KEYDOWN, VK_HOME);
        return TRUE;
    }
    if (button->IsDisabled()) return TRUE;
    CRuzaRibbonBar* bar = m_pParentMenuBar != NULL ? m_pParentMenuBar->GetTopLevelRibbonBar() : NULL;
    // The frame's window handle is fetched before the click, because afterwards the panel and its
    // menu bar may be gone. A plain handle can still be tested with IsWindow then.
    const HWND hwndFrame = bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetTopLevelFrame() != NULL
                               ? bar->GetTopLevelFrame()->GetSafeHwnd()
                               : NULL;
    // ---- ribbon keyboard: a command run from this panel's key tips ends
    // key-tip mode first; the frame takes the focus after the click (taken
    // before it, the popup would close without running the command)
    if (bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetKeyTipTarget() == this) {
        bar->DeactivateKeyboardFocus(FALSE);
        if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
    }
    // ---- end ribbon keyboard
    button->OnClick(button->GetLayoutRect().TopLeft());
    // Only local values are used after OnClick. The command may have closed the frame as well,
    // which is why the handle is tested again.
    if (hwndFrame != NULL && ::IsWindow(hwndFrame)) ::SetFocus(hwndFrame);
    return TRUE;
}

// Returns TRUE when the key was used. The highlighted element is asked first, then the gallery,
// and then the panel handles the key itself. Outside menu mode Home, End and the letter keys are
// left to the caller.
BOOL CRuzaRibbonPanel::OnKey(UINT key) {
    if (GetCount() == 0) return FALSE;
    if (m_pHighlighted != NULL && m_pHighlighted->OnProcessKey(key)) return TRUE;
    if (m_pPaletteButton != NULL && OnPaletteKey(key)) return TRUE;
    CRuzaBaseRibbonElement* target = NULL;
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        return ActivateHighlighted();
    case VK_HOME:
    case VK_END:
        if (!m_bMenuMode) return FALSE;
        target = key == VK_HOME ? GetFirstTabStop() : GetLastTabStop();
        break;
    case VK_RIGHT:
        // Right opens the sub-menu of the highlighted entry if it is not open yet. In the other
        // cases the key falls through and moves the highlight like the other arrows.
        if (m_bMenuMode && m_pHighlighted != NULL && m_pHighlighted->HasMenu() && !m_pHighlighted->IsDroppedDown()) {
            CRuzaBaseRibbonElement* element = m_pHighlighted;
            element->OnShowPopupMenu();
            if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
            CRuzaPopupMenu* popup = element->GetPopupMenu();
            if (popup != NULL && popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_KEYDOWN, VK_HOME);
            return TRUE;
        }
        [[fallthrough]];
    case VK_LEFT:
        // The key is tested again because Right falls through to this place as well. Left closes a
        // sub-menu and goes back to the popup that opened it; in a popup without a parent popup it
        // moves the highlight.
        if (key == VK_LEFT && m_bMenuMode && m_pParentMenuBar != NULL &&
            (m_pHighlighted == NULL || !m_pHighlighted->HandlesLeftArrowKey())) {
            CRuzaPopupMenu* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, pWnd->GetParent());
            if (popup != NULL && popup->GetParentPopupMenu() != NULL) {
                // ---- ribbon keyboard: the key tips go back to the level
                // this panel returns to
                CRuzaRibbonBar* bar = m_pParentMenuBar->GetTopLevelRibbonBar();
                if (bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetKeyTipTarget() == this) {
                    // The key tips are set back while the popup still exists, since the bar still
                    // has this panel as its key tip target. Closing the popup first would take
                    // that panel away.
                    bar->ShowKeyTips(bar->GetKeyTipReturnLevel(), TRUE);
                    if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
                }
                // ---- end ribbon keyboard
                popup->CloseMenu(FALSE);
                return TRUE;
            }
        }
        [[fallthrough]];
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
        if (m_pHighlighted == NULL) {
            // With nothing highlighted, the forward keys Tab, Right and Down start at the first
            // stop, and Left and Up start at the last.
            target = key == VK_TAB || key == VK_RIGHT || key == VK_DOWN ? GetFirstTabStop() : GetLastTabStop();
        } else {
            target = FindNextByKey(key, m_pHighlighted);
            // The search's navigation walks its results and does not wrap.
            if (target == NULL && m_bMenuMode && !m_bSearchNavigation)
                target = key == VK_DOWN ? GetFirstTabStop() : GetLastTabStop();
        }
        break;
    default:
        if (!m_bMenuMode) return FALSE;
        {
            UINT upper = key;
            // Printable keys are turned into upper case here, to match the upper-case letter taken
            // from the text below.
            if (CRuzaAcceleratorManager::IsKeyPrintable(key)) upper = CRuzaAcceleratorManager::TranslateCharToUpper(key);
            for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
                // The elements get the key before the '&' letters are searched, so an element that
                // handles it itself comes first. It may also close the popup, hence the test of
                // the host after each one.
                if (m_arElements[i]->OnMenuKey(upper)) return TRUE;
                if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
            }
            for (INT_PTR i = 0; i < m_arElements.GetSize() && target == NULL; ++i) {
                const CString& text = m_arElements[i]->GetText();
                for (int pos = text.Find(_T('&')); pos >= 0 && pos + 1 < text.GetLength(); pos = text.Find(_T('&'), pos + 2)) {
                    // A doubled "&&" is a literal ampersand and not a key mark. In "A&&B&C" the
                    // first hit at 1 is skipped, the search goes on at 3 and finds the mark at 4,
                    // so the key is C.
                    if (text[pos + 1] == _T('&')) continue;
                    // CharUpperW takes a single character in place of a pointer when the high part
                    // of the value is zero, and returns the upper-case character in the same way.
                    if ((UINT)(WCHAR)(DWORD_PTR)::CharUpperW((LPWSTR)(DWORD_PTR)text[pos + 1]) == upper)
                        target = m_arElements[i];
                    break;
                }
            }
            if (target == NULL) return FALSE;
            SetKeyboardTarget(target);
            // A disabled entry is highlighted but not run, and the key still counts as used.
            if (!target->IsDisabled()) ActivateHighlighted();
            return TRUE;
        }
    }
    if (target == NULL) return FALSE;
    SetKeyboardTarget(target);
    return TRUE;
}
