// The base ribbon element: texts, display modes, copies, command routing,
// popup bookkeeping, tooltips, customization entries and text drawing.
#include "ui/ribbon/RuzaBaseRibbonElement.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCmdUI.h"
#include "ui/ribbon/RuzaRibbonCommandsListBox.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaBaseRibbonElement, CRuzaBaseAccessibleObject)

const CString g_strRibbonMnemonicMarker(_T("\x01\x01"));
// Registered messages get their numbers at run time, the same for the same text, so a handler has
// to compare against these variables and cannot use them as case labels.
const UINT RUZA_ON_BEFORE_SHOW_RIBBON_ITEM_MENU = ::RegisterWindowMessage(_T("RUZA_ON_BEFORE_SHOW_RIBBON_ITEM_MENU"));
const UINT RUZA_ON_HIGHLIGHT_RIBBON_LIST_ITEM = ::RegisterWindowMessage(_T("RUZA_ON_HIGHLIGHT_RIBBON_LIST_ITEM"));

namespace {

// Both 0 and (UINT)-1 mean that there is no command: such an element sends nothing, loads no
// tooltip and stays out of the customization lists.
BOOL HasCommand(UINT nID) { return nID != 0 && nID != (UINT)-1; }

// Commands that customization lists never show.
BOOL IsExcludedFromLists(UINT nID) {
    if (!HasCommand(nID)) return TRUE;
    if (nID >= 0xE110 && nID <= 0xE11F) return TRUE;  // recently used files
    if (!CRuzaToolBar::IsCommandPermitted(nID)) return TRUE;
    const CRuzaUserToolsManager* pTools = GetUserToolsManager();
    return pTools != NULL && pTools->IsUserToolCmd(nID);
}

// Compares with the entry that stands for the tools as a group, not with the tools' own commands.
// Without a tools manager no id matches.
BOOL IsUserToolsMenuCommand(UINT nID) {
    const CRuzaUserToolsManager* pTools = GetUserToolsManager();
    return pTools != NULL && nID == pTools->GetToolsEntryCmd();
}

}  // namespace

// "&&" is a literal ampersand and a single "&" marks a mnemonic. The pairs hide behind the marker
// while the single ones are removed, then come back as "&": "Cut && &Paste" becomes "Cut & Paste".
// Removing first would lose the literal ones too.
CString CRuzaBaseRibbonElement::StripMnemonics(const CString& strText) {
    CString str = strText;
    str.Replace(_T("&&"), g_strRibbonMnemonicMarker);
    str.Remove(_T('&'));
    str.Replace(g_strRibbonMnemonicMarker, _T("&"));
    return str;
}

// ---------------------------------------------------------------- construction

CRuzaBaseRibbonElement::CRuzaBaseRibbonElement()
    : m_Location(RibbonElementNotInGroup),
      m_nID(0),
      m_dwData(0),
      m_bTextAlwaysOnRight(FALSE),
      m_pParent(NULL),
      m_pParentGroup(NULL),
      m_pParentMenu(NULL),
      m_pRibbonBar(NULL),
      m_bCompactMode(FALSE),
      m_bIntermediateMode(FALSE),
      m_bFloatyMode(FALSE),
      m_bQuickAccessMode(FALSE),
      m_bIsOnStatusBar(FALSE),
      m_bSearchResultMode(FALSE),
      m_bIsHighlighted(FALSE),
      m_bIsFocused(FALSE),
      m_bIsPressed(FALSE),
      m_bIsDisabled(FALSE),
      m_bIsChecked(FALSE),
      m_bIsRadio(FALSE),
      m_bIsDroppedDown(FALSE),
      m_pOriginal(NULL),
      m_nRow(-1),
      m_bDontNotify(FALSE),
      m_pPopupMenu(NULL),
      m_nTextOffset(0),
      m_bAllowedByRibbonBar(FALSE),
      m_bSpareFlag1(TRUE),
      m_bIsDefaultMenuLook(FALSE),
      m_bIsAlwaysLarge(FALSE),
      m_bDrawDefaultIcon(TRUE),
      m_bIsOnPaletteTop(FALSE),
      m_bOnBeforeShowItemMenuIsSent(FALSE),
      m_bIsTopLevelItem(FALSE),
      m_bAutoLoadTooltip(TRUE),
      m_bShowShortcutKeys(TRUE),
      m_bWholePanelHeight(FALSE),
      m_nPanelLayoutFlag(0),
      m_nGlowSize(10),
      m_bIsBackstageViewMode(FALSE),
      m_nExtraMarginX(0),
      m_pCmdTarget(NULL),
      m_bIsCustom(FALSE),
      m_nTextInfoValue(-1),
      m_bSpareFlag2(FALSE),
      m_bDrawDisabledOnList(FALSE),
      m_sizePadding(0, 0),
      m_pOwnerContainer(NULL) {}

CRuzaBaseRibbonElement::~CRuzaBaseRibbonElement() {
    if (m_pPopupMenu != NULL) {
        // The popup forgets the element first. ClosePopupMenu leaves a popup that is sending its
        // command open, and that popup would otherwise keep a pointer to a destroyed element.
        m_pPopupMenu->m_pParentRibbonElement = NULL;
        ClosePopupMenu();
    }
}

// ---------------------------------------------------------------- states

BOOL CRuzaBaseRibbonElement::* CRuzaBaseRibbonElement::StateField(RibbonElementState state) {
    // In the order of RibbonElementState.
    static BOOL CRuzaBaseRibbonElement::* const kFields[] = {
        &CRuzaBaseRibbonElement::m_bIsHighlighted, &CRuzaBaseRibbonElement::m_bIsFocused,
        &CRuzaBaseRibbonElement::m_bIsPressed,     &CRuzaBaseRibbonElement::m_bIsDisabled,
        &CRuzaBaseRibbonElement::m_bIsChecked,     &CRuzaBaseRibbonElement::m_bIsRadio,
        &CRuzaBaseRibbonElement::m_bIsDroppedDown};
    // The state is the index into the table, without a range check, so a new enumerator needs its
    // field at the same position here.
    return kFields[state];
}

BOOL CRuzaBaseRibbonElement::GetState(RibbonElementState state) const { return this->*StateField(state); }

// Only the field changes; a caller that wants to see the new state calls Redraw itself.
void CRuzaBaseRibbonElement::SetState(RibbonElementState state, BOOL bOn) { this->*StateField(state) = bOn; }

// Draws the element in a borrowed state: the flag and the text are changed, OnDraw runs, and both
// are put back. bDisabled FALSE does not force the enabled look, so a disabled element still draws
// disabled.
void CRuzaBaseRibbonElement::DrawAs(CDC* pDC, BOOL bDisabled, BOOL bImageOnly) {
    const BOOL disabled = m_bIsDisabled;
    const CString text = m_strText;
    if (bDisabled) m_bIsDisabled = TRUE;
    if (bImageOnly) m_strText.Empty();
    OnDraw(pDC);
    m_strText = text;
    m_bIsDisabled = disabled;
}

// ---------------------------------------------------------------- texts

void CRuzaBaseRibbonElement::SetText(LPCTSTR lpszText) {
    m_strText = lpszText != NULL ? lpszText : _T("");
    const int nLineFeed = m_strText.Find(_T('\n'));
    // The part after the first line feed becomes the key tip: "Paste\nV" gives the text "Paste"
    // and the keys "V". Without a line feed the keys set earlier stay as they are.
    if (nLineFeed >= 0) {
        m_strKeys = m_strText.Mid(nLineFeed + 1);
        m_strText = m_strText.Left(nLineFeed);
    }
    m_strText.Trim();
}

// Both strings are replaced on each call, so passing NULL for one of them clears it and does not
// keep its old value.
void CRuzaBaseRibbonElement::SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys) {
    m_strKeys = lpszKeys != NULL ? lpszKeys : _T("");
    m_strMenuKeys = lpszMenuKeys != NULL ? lpszMenuKeys : _T("");
}

// The text goes through SetText, so a line feed in it sets the keys as well.
void CRuzaBaseRibbonElement::ApplyTextInfo(const RUZA_RIBBON_ELEMENT_TEXT_INFO* pInfo) {
    if (pInfo == NULL) return;
    SetText(pInfo->strText);
    m_nTextInfoValue = pInfo->nValue;
}

// ---------------------------------------------------------------- display modes and sizes

void CRuzaBaseRibbonElement::SetInitialMode(BOOL bOneRow) {
    // With both flags off the element has its regular size. In a group or a single row the
    // smallest mode it supports is taken, compact before intermediate; elsewhere intermediate
    // serves just the elements that have no large mode.
    m_bCompactMode = FALSE;
    m_bIntermediateMode = FALSE;
    if (m_pParentGroup != NULL || bOneRow) {
        if (HasCompactMode())
            m_bCompactMode = TRUE;
        else if (HasIntermediateMode())
            m_bIntermediateMode = TRUE;
        return;
    }
    if (!HasLargeMode() && HasIntermediateMode()) m_bIntermediateMode = TRUE;
}

// Moves one step per call. With both modes supported, two calls with TRUE go from regular through
// intermediate to compact. One call with FALSE then returns to intermediate, and a second changes
// nothing, since growing starts from compact alone. An element without an intermediate mode does
// not shrink here.
void CRuzaBaseRibbonElement::SetCompactMode(BOOL bCompact) {
    if (bCompact) {
        if (m_bCompactMode) return;
        if (m_bIntermediateMode) {
            if (HasCompactMode()) {
                m_bIntermediateMode = FALSE;
                m_bCompactMode = TRUE;
            }
        } else if (HasIntermediateMode()) {
            m_bIntermediateMode = TRUE;
        }
        return;
    }
    if (!m_bCompactMode) return;
    m_bCompactMode = FALSE;
    // Lacking an intermediate mode, the element goes straight back to its regular size.
    m_bIntermediateMode = HasIntermediateMode();
}

// Answers whether SetCompactMode(TRUE) would take another step, and also refuses elements with an
// always large image. SetCompactMode does not test for those, so the question has to be asked
// before the call.
BOOL CRuzaBaseRibbonElement::CanBeCompacted() const {
    if (IsAlwaysLargeImage() || m_bCompactMode) return FALSE;
    return m_bIntermediateMode ? HasCompactMode() : HasIntermediateMode();
}

CSize CRuzaBaseRibbonElement::GetSize(CDC* pDC) {
    // A command that is not permitted, or the user tools entry, takes no room in the layout
    // whatever its mode.
    if (!CRuzaToolBar::IsCommandPermitted(m_nID) || IsUserToolsMenuCommand(m_nID)) return CSize(0, 0);
    if (m_bIntermediateMode) return GetIntermediateSize(pDC);
    if (m_bCompactMode) return GetCompactSize(pDC);
    return GetRegularSize(pDC);
}

// Only the bottom edge moves: with the top at 10 and a height of 66 the bottom becomes 76. FALSE
// means that the rectangle was left as it was.
BOOL CRuzaBaseRibbonElement::StretchToWholeRow(CDC*, int nHeight) {
    if (!IsLargeMode() || !CanBeStretched()) return FALSE;
    m_rect.bottom = m_rect.top + nHeight;
    return TRUE;
}

BOOL CRuzaBaseRibbonElement::OnDrawMenuImage(CDC* pDC, CRect rect) {
    DrawImage(pDC, 1, rect);
    return TRUE;
}

int CRuzaBaseRibbonElement::GetDropDownImageWidth() const { return CRuzaMenuGlyphImages::GetSize().cx; }

CSize CRuzaBaseRibbonElement::GetToolTipImageSize(BOOL& bIsSmall) const {
    bIsSmall = FALSE;
    return CSize(0, 0);
}

// ---------------------------------------------------------------- tooltips

void CRuzaBaseRibbonElement::UpdateTooltipInfo() {
    // The resource string of the command holds the description, a line feed and the tip: "Saves
    // the document\nSave" gives the description "Saves the document" and the tip "Save".
    if (!m_bAutoLoadTooltip || !HasCommand(m_nID)) return;
    CString strResource;
    // Loading comes before the clearing, so an id without a string keeps the texts it was given. A
    // string that loads but is empty clears both.
    if (!strResource.LoadString(m_nID)) return;
    m_strToolTip.Empty();
    m_strDescription.Empty();
    if (strResource.IsEmpty()) return;
    const int nLineFeed = strResource.Find(_T('\n'));
    // A string without a line feed is all description. The tip then stays empty, and
    // OnAfterChangeRect will load the string again at the next layout.
    if (nLineFeed < 0) {
        m_strDescription = strResource;
        return;
    }
    m_strDescription = strResource.Left(nLineFeed);
    // Mnemonic marks are taken out of the tip only; the description is kept literally.
    m_strToolTip = StripMnemonics(strResource.Mid(nLineFeed + 1));
}

void CRuzaBaseRibbonElement::OnAfterChangeRect(CDC*) {
    // A tip that is already set, by the program or by an earlier load, is not overwritten when the
    // element moves.
    if (m_strToolTip.IsEmpty()) UpdateTooltipInfo();
}

CString CRuzaBaseRibbonElement::GetToolTipText() const {
    // While the element's own popup is open it gives no tip.
    if (IsDroppedDown()) return CString();
    CString strTip = m_strToolTip;
    // A quick-access copy without a tip shows its text instead, as the copy may be drawn without
    // one; other elements keep the empty tip.
    if (strTip.IsEmpty() && m_bQuickAccessMode) strTip = StripMnemonics(m_strText);
    if (!m_bShowShortcutKeys) return strTip;

    // The window serves only to find the frame whose accelerators are searched: the element's bar,
    // then its popup, then the bar of its parent. When no live window or frame is found, the tip
    // goes out without keys.
    CWnd* pWnd = m_pRibbonBar;
    if (pWnd == NULL) pWnd = m_pParentMenu;
    if (pWnd == NULL && m_pParent != NULL) pWnd = m_pParent->GetParentRibbonBar();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL || GetOwnerFrameWnd(pWnd) == NULL) return strTip;
    CFrameWnd* pFrame = NULL;
    // While a popup has recorded its top-level frame, that frame is preferred to the one found
    // from the window.
    if (CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL)
        pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CRuzaPopupMenu::m_pGlobalTopLevelFrame);
    if (pFrame == NULL) pFrame = pWnd->GetTopLevelFrame();
    if (pFrame == NULL) return strTip;
    CString strKeys;
    // The main frame's keys are tried first, then those of the active frame, which in an MDI
    // application is the active child. The first hit is appended: "Save" with Ctrl+S gives "Save
    // (Ctrl+S)".
    if (!CRuzaAcceleratorManager::FindDefaultAccelerator(m_nID, strKeys, pFrame, TRUE)) {
        CFrameWnd* pActive = pFrame->GetActiveFrame();
        if (pActive == NULL || !CRuzaAcceleratorManager::FindDefaultAccelerator(m_nID, strKeys, pActive, FALSE))
            return strTip;
    }
    return strTip + _T(" (") + strKeys + _T(")");
}

// ---------------------------------------------------------------- copies

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::CreateCopy() const {
    // The object is made from its runtime class, so a class must be declared with
    // DECLARE_DYNCREATE to be copied; one that cannot be created gives NULL here. CopyFrom then
    // fills it in, and the caller owns the result.
    CObject* object = GetRuntimeClass()->CreateObject();
    CRuzaBaseRibbonElement* copy = DYNAMIC_DOWNCAST(CRuzaBaseRibbonElement, object);
    if (copy == NULL) {
        delete object;
        return NULL;
    }
    copy->CopyFrom(*this);
    return copy;
}

// Copies what the element is, not where it is shown: the bar, the popup that shows it, its own
// popup, the rectangle, the original and the highlighted, pressed and disabled states are left
// alone. The parent and the group are taken as plain pointers. A derived class with fields of its
// own has to extend this, or its copies lose them.
void CRuzaBaseRibbonElement::CopyFrom(const CRuzaBaseRibbonElement& src) {
    m_nID = src.m_nID;
    m_dwData = src.m_dwData;
    m_sizePadding = src.m_sizePadding;
    m_bIsCustom = src.m_bIsCustom;
    m_nTextInfoValue = src.m_nTextInfoValue;
    m_bSpareFlag2 = src.m_bSpareFlag2;
    m_bTextAlwaysOnRight = src.m_bTextAlwaysOnRight;
    m_strText = src.m_strText;
    m_strKeys = src.m_strKeys;
    m_strMenuKeys = src.m_strMenuKeys;
    m_pParent = src.m_pParent;
    m_pParentGroup = src.m_pParentGroup;
    m_strToolTip = src.m_strToolTip;
    m_strDescription = src.m_strDescription;
    m_bQuickAccessMode = src.m_bQuickAccessMode;
    m_bSpareFlag1 = src.m_bSpareFlag1;
    m_bIsDefaultMenuLook = src.m_bIsDefaultMenuLook;
    m_bIsRadio = src.m_bIsRadio;
    m_bIsAlwaysLarge = src.m_bIsAlwaysLarge;
    m_bIsOnPaletteTop = src.m_bIsOnPaletteTop;
    m_bAutoLoadTooltip = src.m_bAutoLoadTooltip;
    m_bShowShortcutKeys = src.m_bShowShortcutKeys;
    m_bIsBackstageViewMode = src.m_bIsBackstageViewMode;
    m_pCmdTarget = src.m_pCmdTarget;
    // Only the window-list and other high commands carry their check along.
    if (m_nID > 0xFEFF) m_bIsChecked = src.m_bIsChecked;
}

// Fills in what this element lacks and keeps what it already has, except for the parent and the
// group, which are replaced. The link to the original is not made here but in SetOriginal.
void CRuzaBaseRibbonElement::SetOriginalFrom(const CRuzaBaseRibbonElement& src) {
    if (m_nID == 0) m_nID = src.m_nID;
    if (m_dwData == 0) m_dwData = src.m_dwData;
    if (m_strText.IsEmpty()) m_strText = src.m_strText;
    if (m_strKeys.IsEmpty()) m_strKeys = src.m_strKeys;
    m_pParent = src.m_pParent;
    m_pParentGroup = src.m_pParentGroup;
    if (m_strToolTip.IsEmpty()) m_strToolTip = src.m_strToolTip;
    if (m_strDescription.IsEmpty()) m_strDescription = src.m_strDescription;
}

// If B is a copy of A, then SetOriginal(B) on C stores A. An element that is its own original ends
// the walk, which would otherwise not stop. NULL removes the link.
void CRuzaBaseRibbonElement::SetOriginal(CRuzaBaseRibbonElement* pOriginal) {
    // Copies always point at the root of the copy chain.
    while (pOriginal != NULL && pOriginal->m_pOriginal != NULL && pOriginal->m_pOriginal != pOriginal)
        pOriginal = pOriginal->m_pOriginal;
    m_pOriginal = pOriginal;
}

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::CreateQATCopy() {
    CRuzaBaseRibbonElement* pCopy = CreateCopy();
    if (pCopy == NULL) return NULL;
    // The link makes NotifyCommand on the copy go to the original, which sends the command. The
    // flag set next also lets the tooltip fall back to the text. The caller owns the copy.
    pCopy->SetOriginal(m_pOriginal != NULL ? m_pOriginal : this);
    pCopy->m_bQuickAccessMode = TRUE;
    return pCopy;
}

// Unlike a quick-access copy this one gets no original, so it sends its command itself. It leaves
// the source's group and menu look behind, to be placed anywhere.
CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::CreateCustomCopy() {
    CRuzaBaseRibbonElement* pCopy = CreateCopy();
    if (pCopy == NULL) return NULL;
    pCopy->m_pParentGroup = NULL;
    pCopy->m_bIsDefaultMenuLook = FALSE;
    // Text and tip stand in for each other. An element with only the tip "Paste" gets that as its
    // text too, and one with only a text gets it as its tip.
    if (pCopy->m_strText.IsEmpty()) pCopy->SetText(pCopy->m_strToolTip);
    if (pCopy->m_strToolTip.IsEmpty()) pCopy->m_strToolTip = m_strText;
    return pCopy;
}

BOOL CRuzaBaseRibbonElement::OnAddToQAToolbar(CRuzaRibbonQuickAccessToolbar& qat) {
    qat.Add(this);
    return TRUE;
}

// ---------------------------------------------------------------- commands

CWnd* CRuzaBaseRibbonElement::GetCommandTarget() const {
    // A target set on the element wins even when there is no bar. Otherwise commands go to the
    // bar's parent, and NULL makes NotifyCommand give up.
    if (m_pCmdTarget != NULL) return m_pCmdTarget;
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    return pBar != NULL && pBar->GetSafeHwnd() != NULL ? pBar->GetParent() : NULL;
}

// A copy passes the call to its original; the original picks the target and sends. FALSE means
// that nothing was sent.
BOOL CRuzaBaseRibbonElement::NotifyCommand(BOOL bPost) {
    if (m_pOriginal != NULL && m_pOriginal != this) {
        // The original resets just its own look, so the quick-access copy that was clicked has to
        // drop its highlight here before the call moves on.
        if (m_bQuickAccessMode && (m_bIsHighlighted || m_bIsPressed || m_bIsFocused)) {
            m_bIsHighlighted = m_bIsPressed = m_bIsFocused = FALSE;
            Redraw();
        }
        return m_pOriginal->NotifyCommand(bPost);
    }
    const UINT nID = GetID();
    if (!HasCommand(nID) || GetBackstageAttachedItem() != NULL) return FALSE;
    CWnd* pTarget = GetCommandTarget();
    if (pTarget == NULL) return FALSE;

    // The states are reset and painted before the command goes out: a sent command may open a
    // dialog or rebuild the ribbon. Until then the element would look pressed, and after the send
    // its members are not touched again.
    m_bIsHighlighted = m_bIsFocused = m_bIsPressed = FALSE;
    Redraw();

    // For a window-list command m_dwData is the handle of the MDI child to activate. If that
    // window has gone, or the frame is not an MDI frame, the command goes on as an ordinary one.
    if (nID == kWindowListCommand) {
        HWND hwndChild = (HWND)m_dwData;
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        CFrameWnd* pFrame = pBar != NULL && pBar->GetSafeHwnd() != NULL ? pBar->GetTopLevelFrame() : NULL;
        CMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, pFrame);
        if (::IsWindow(hwndChild) && pMDIFrame != NULL) {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof placement;
            // A minimized child is restored first, since the user chose it to work in it.
            if (::GetWindowPlacement(hwndChild, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
                ::ShowWindow(hwndChild, SW_RESTORE);
            if (bPost)
                ::PostMessage(pMDIFrame->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)hwndChild, 0);
            else
                ::SendMessage(pMDIFrame->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)hwndChild, 0);
            return TRUE;
        }
    }
    CRuzaUserToolsManager* pTools = GetUserToolsManager();
    // A user tool is started directly and no WM_COMMAND is sent for it.
    if (pTools != NULL && pTools->InvokeTool(nID)) return TRUE;
    // Posting returns before the command is handled; sending returns after its handler has
    // finished.
    if (bPost)
        pTarget->PostMessage(WM_COMMAND, nID, 0);
    else
        pTarget->SendMessage(WM_COMMAND, nID, 0);
    return TRUE;
}

void CRuzaBaseRibbonElement::OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // Ids from 0xF000 to 0xF1EF and above 0xFEFF are not updated: 0xF1F0 and 0xFEFF still are,
    // 0xFF00 is not. This is why CopyFrom carries the check of the highest ids along, as no update
    // would set it in the copy.
    if (pCmdUI == NULL || m_nID == 0 || (m_nID >= 0xF000 && m_nID < 0xF1F0) || m_nID > 0xFEFF) return;
    const CRuzaUserToolsManager* pTools = GetUserToolsManager();
    // User tools are run by their manager and need no command handler, so a missing handler must
    // not disable them.
    if (pTools != NULL && pTools->IsUserToolCmd(m_nID)) bDisableIfNoHndler = FALSE;
    // The element is attached to the shared pCmdUI just for the time of DoUpdate and detached
    // below, so that no pointer to it stays behind.
    pCmdUI->SetUpdated(this);
    pCmdUI->m_nID = m_nID;
    CCmdTarget* pCmdTarget = m_pCmdTarget != NULL ? static_cast<CCmdTarget*>(m_pCmdTarget) : pTarget;
    if (pCmdTarget != NULL) pCmdUI->DoUpdate(pCmdTarget, bDisableIfNoHndler);
    pCmdUI->SetUpdated(NULL);
}

// User tools and their menu entry are refused first; of the rest an element needs a real command
// that is not a standard one.
BOOL CRuzaBaseRibbonElement::CanBeAddedToQuickAccessToolBar() const {
    const CRuzaUserToolsManager* pTools = GetUserToolsManager();
    if (pTools != NULL && (pTools->IsUserToolCmd(m_nID) || m_nID == pTools->GetToolsEntryCmd())) return FALSE;
    return HasCommand(m_nID) && !CRuzaToolBar::IsStandardCommand(m_nID);
}

// ---------------------------------------------------------------- popup menus

void CRuzaBaseRibbonElement::SetDroppedDown(CRuzaPopupMenu* pMenu) {
    // Called with the popup when it opens and with NULL when it has closed. The closing also tells
    // the bar's parent, with index -1, that no list item is highlighted any more.
    m_pPopupMenu = pMenu;
    if (pMenu != NULL)
        pMenu->SetParentRibbonElement(this);
    else
        NotifyHighlightListItem(-1);
    const BOOL bDroppedDown = pMenu != NULL;
    const BOOL bChanged = m_bIsDroppedDown != bDroppedDown;
    m_bIsDroppedDown = bDroppedDown;
    // Cleared before the redraw below, so that the element is painted at rest once its popup is
    // gone.
    if (pMenu == NULL) m_bIsPressed = m_bIsHighlighted = FALSE;
    if (bChanged) Redraw();
    if (pMenu == NULL && m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL) {
        // The popup that shows this element takes the keyboard again.
        CRuzaPopupMenu* pParentPopup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, m_pParentMenu->GetParent());
        // With its frame, so that it is the active popup menu again.
        if (pParentPopup != NULL) CRuzaPopupMenu::ActivatePopupMenu(pParentPopup->GetPopupFrame(), pParentPopup);
    }
    // The next opening is announced to the parent window again.
    m_bOnBeforeShowItemMenuIsSent = FALSE;
}

void CRuzaBaseRibbonElement::OnShowPopupMenu() {
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL || m_bOnBeforeShowItemMenuIsSent) return;
    CWnd* pParent = pBar->GetParent();
    if (pParent == NULL) return;
    // Set before the message is sent, so a call that comes back here from the parent's handler
    // does not announce the same opening twice.
    m_bOnBeforeShowItemMenuIsSent = TRUE;
    pParent->SendMessage(RUZA_ON_BEFORE_SHOW_RIBBON_ITEM_MENU, 0, (LPARAM)this);
}

// Returns the parent window's answer, or 0 when there is no window to ask. The element itself
// travels in lParam, so that the handler can tell which list is meant.
LRESULT CRuzaBaseRibbonElement::NotifyHighlightListItem(int nIndex) {
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return 0;
    CWnd* pParent = pBar->GetParent();
    if (pParent == NULL) return 0;
    return pParent->SendMessage(RUZA_ON_HIGHLIGHT_RIBBON_LIST_ITEM, (WPARAM)nIndex, (LPARAM)this);
}

void CRuzaBaseRibbonElement::ClosePopupMenu() {
    if (m_pPopupMenu != NULL && m_pPopupMenu->GetSafeHwnd() != NULL) {
        // A popup busy sending its command closes itself afterwards.
        if (m_pPopupMenu->IsSendingCommand()) return;
        // The popup is told not to notify its parent when it goes, because the pointer to it is
        // reset right here.
        m_pPopupMenu->m_bNotifyParentOnDestroy = FALSE;
        m_pPopupMenu->CloseMenu(FALSE);
    }
    m_pPopupMenu = NULL;
    m_bOnBeforeShowItemMenuIsSent = FALSE;
}

// Closes the popup in which this element is shown, not the one it opens. WM_CLOSE is sent and not
// posted, so the popup may be gone on return; nothing of the element is used after that.
void CRuzaBaseRibbonElement::CloseParentPopup() {
    m_bIsDroppedDown = FALSE;
    Redraw();
    if (m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL) {
        CWnd* pParent = m_pParentMenu->GetParent();
        if (pParent != NULL) pParent->SendMessage(WM_CLOSE);
    }
}

void CRuzaBaseRibbonElement::OnLButtonDown(CPoint) {
    // Closes whatever popup is open around the element.
    CRuzaRibbonPanel* pPanel = GetParentPanel();
    if (pPanel != NULL) {
        CRuzaBaseRibbonElement* pDropped = pPanel->GetDroppedDown();
        if (pDropped != NULL) pDropped->ClosePopupMenu();
    }
    // Inside a popup only an open neighbour is closed. Going on to the bar could close the very
    // popup that shows this element.
    if (m_pParentMenu != NULL) return;
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar != NULL) {
        CRuzaBaseRibbonElement* pDropped = pBar->GetDroppedDown();
        if (pDropped != NULL) pDropped->ClosePopupMenu();
    }
    if (m_pParent != NULL) {
        CRuzaBaseRibbonElement* pDropped = m_pParent->GetDroppedDown();
        if (pDropped != NULL) pDropped->ClosePopupMenu();
    }
}

// ---------------------------------------------------------------- containers and geometry

CRuzaRibbonBar* CRuzaBaseRibbonElement::GetTopLevelRibbonBar() const {
    // Tries the element's own bar, then that of its parent, then that of the popup showing it. The
    // result can be NULL or a bar without a window, so callers test both.
    if (m_pRibbonBar != NULL) return m_pRibbonBar;
    if (m_pParent != NULL && m_pParent->GetParentRibbonBar() != NULL) return m_pParent->GetParentRibbonBar();
    return m_pParentMenu != NULL ? m_pParentMenu->GetRibbonBar() : NULL;
}

// A menu is a popup whose panel lays its elements out as menu items; the
// one-row popups (mini toolbar, quick-access overflow) are not menus.
BOOL CRuzaBaseRibbonElement::IsMenuMode() const {
    const CRuzaRibbonPanel* pPanel = m_pParentMenu != NULL ? m_pParentMenu->GetPanel() : NULL;
    return pPanel != NULL && pPanel->IsMenuMode();
}

CRuzaRibbonPanel* CRuzaBaseRibbonElement::GetParentPanel() const {
    // The popup is asked first: a copy shown there still carries the parent of its source, whose
    // panels need not contain it.
    if (m_pParentMenu != NULL) return m_pParentMenu->GetPanelOf(this);
    return m_pParent != NULL ? m_pParent->FindPanelWithElem(this) : NULL;
}

void CRuzaBaseRibbonElement::SetParentRibbonBar(CRuzaRibbonBar* pRibbonBar) {
    // The status bar flag follows from the bar's class and is renewed with each new bar; NULL
    // clears it.
    m_pRibbonBar = pRibbonBar;
    m_bIsOnStatusBar = pRibbonBar != NULL && pRibbonBar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar));
}

CWnd* CRuzaBaseRibbonElement::GetParentWnd() {
    if (m_pRibbonBar != NULL) return m_pRibbonBar;
    if (m_pParentMenu != NULL) return m_pParentMenu;
    return m_pParent != NULL ? m_pParent->GetParentRibbonBar() : NULL;
}

void CRuzaBaseRibbonElement::Redraw() {
    // An empty rectangle means that the element is not laid out, so there is nothing to paint.
    if (m_rect.IsRectEmpty()) return;
    CWnd* pWnd = NULL;
    // A live popup comes before the bar, because m_rect is in the coordinates of the window that
    // shows the element.
    if (m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL)
        pWnd = m_pParentMenu;
    else
        pWnd = GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return;
    // RDW_UPDATENOW paints before the call returns, so states must be set before Redraw and not
    // after it.
    pWnd->RedrawWindow(m_rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A partly hidden element counts as scrolled out: in a client area from 0 to 100, one from 90 to
// 110 gives TRUE. Outside a popup the answer is FALSE.
BOOL CRuzaBaseRibbonElement::IsScrolledOut() const {
    if (m_pParentMenu == NULL || m_pParentMenu->GetSafeHwnd() == NULL) return FALSE;
    CRect rectClient;
    m_pParentMenu->GetClientRect(rectClient);
    return m_rect.top < rectClient.top || m_rect.bottom > rectClient.bottom;
}

// ---------------------------------------------------------------- element trees

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::Find(const CRuzaBaseRibbonElement* pElement) {
    // The pointer is compared and not followed, so a stale one does no harm here.
    return pElement == this ? this : NULL;
}

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::FindByID(UINT uiCmdID) { return m_nID == uiCmdID ? this : NULL; }

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::FindByIDNonCustom(UINT uiCmdID) {
    return m_nID == uiCmdID && !m_bIsCustom ? this : NULL;
}

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::FindByData(DWORD_PTR dwData) { return m_dwData == dwData ? this : NULL; }

// NULL matches an element that is not a copy.
CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::FindByOriginal(CRuzaBaseRibbonElement* pOriginal) {
    return m_pOriginal == pOriginal ? this : NULL;
}

void CRuzaBaseRibbonElement::GetElementsByID(UINT uiCmdID, CRuzaRibbonElementArray& arElements) {
    if (m_nID == uiCmdID) arElements.Add(this);
}

void CRuzaBaseRibbonElement::GetVisibleElements(CRuzaRibbonElementArray& arElements) {
    // Being laid out, with a rectangle that is not empty, is what counts as visible.
    if (!m_rect.IsRectEmpty()) arElements.Add(this);
}

void CRuzaBaseRibbonElement::GetElementsByName(LPCTSTR lpszName, CRuzaRibbonElementArray& arElements, DWORD) {
    if (!HasCommand(m_nID) || lpszName == NULL) return;
    CString strName(lpszName);
    strName.MakeUpper();
    CString strText = m_strText;
    strText.MakeUpper();
    // The search ignores case and accepts a part of the text: "pas" finds "Paste". The tip is
    // searched only when the text does not match, so the element is added once at most.
    if (strText.Find(strName) >= 0) {
        arElements.Add(this);
        return;
    }
    CString strTip = m_strToolTip;
    strTip.MakeUpper();
    if (strTip.Find(strName) >= 0) arElements.Add(this);
}

CRuzaBaseRibbonElement* CRuzaBaseRibbonElement::GetFirstTabStop() {
    return IsTabStop() && !m_rect.IsRectEmpty() ? this : NULL;
}

void CRuzaBaseRibbonElement::GetItemIDsList(CList<UINT, UINT>& lstItems) const {
    // An id shared by several elements goes into the list once.
    if (HasCommand(m_nID) && lstItems.Find(m_nID) == NULL) lstItems.AddTail(m_nID);
}

// ---------------------------------------------------------------- customization lists

int CRuzaBaseRibbonElement::AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL) {
    // Returns -1 when the element is not listed, otherwise its index in the list box.
    if (pWndListBox == NULL || IsExcludedFromLists(m_nID) || IsUserToolsMenuCommand(m_nID)) return -1;
    const int nCount = pWndListBox->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const CRuzaBaseRibbonElement* pListed = (const CRuzaBaseRibbonElement*)pWndListBox->GetItemData(i);
        if (pListed == NULL || pListed->GetID() != m_nID) continue;
        // The same command may appear a second time only beside an entry with a menu, and only in
        // a list that is not limited to commands.
        if (!pListed->HasMenu() || pWndListBox->IsCommandsOnly()) return -1;
    }
    UpdateTooltipInfo();
    const CString strLabel = StripMnemonics(m_strToolTip.IsEmpty() ? m_strText : m_strToolTip);
    const int nIndex = pWndListBox->AddString(strLabel);
    if (nIndex < 0) return nIndex;
    // The list keeps a pointer to this element, not a copy, so the element has to live as long as
    // its entry.
    pWndListBox->SetItemData(nIndex, (DWORD_PTR)this);
    return nIndex;
}

CRuzaGridRow* CRuzaBaseRibbonElement::AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) {
    if (pGrid == NULL || IsExcludedFromLists(m_nID) || IsSeparator()) return NULL;
    // In a customization grid every row's data is the element it lists.
    auto listsCommand = [this](const CRuzaGridRow* pRow) {
        const CRuzaBaseRibbonElement* pListed = (const CRuzaBaseRibbonElement*)pRow->GetData();
        return pListed != NULL && pListed->GetID() == m_nID;
    };
    // Duplicates are looked for on the level where the row would go: among the parent's sub-rows,
    // or among the top rows when there is no parent. The same command may thus stand under two
    // parents.
    if (pParent != NULL) {
        for (int i = 0; i < pParent->GetSubItemsCount(FALSE); ++i)
            if (listsCommand(pParent->GetSubItem(i))) return NULL;
    } else {
        for (POSITION pos = pGrid->GetRows().GetHeadPosition(); pos != NULL;)
            if (listsCommand(pGrid->GetRows().GetNext(pos))) return NULL;
    }
    UpdateTooltipInfo();
    const CString strLabel = StripMnemonics(m_strToolTip.IsEmpty() ? m_strText : m_strToolTip);
    CRuzaGridRow* pRow = pGrid->CreateRow(pGrid->GetColumnCount());
    if (pRow == NULL) return NULL;
    pRow->SetData((DWORD_PTR)this);
    CRuzaGridItem* pItem = pRow->GetItem(0);
    if (pItem != NULL) {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(strLabel.GetString());
        // The string allocated above belongs to the VARIANT and is freed by VariantClear after the
        // item has been given its value.
        pItem->SetValue(value, TRUE);
        VariantClear(&value);
    }
    if (pParent != NULL) {
        if (!pParent->AddSubItem(pRow, FALSE)) {
            // A parent that takes no sub-rows leaves no row behind.
            delete pRow;
            return NULL;
        }
    } else {
        pGrid->AddRow(pRow, FALSE);
    }
    return pRow;
}

void CRuzaBaseRibbonElement::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL) {
    const BOOL bDisabled = m_bIsDisabled;
    // The list shows the command and not its present state, so the text is drawn as enabled and
    // the flag is put back at the end.
    m_bIsDisabled = FALSE;
    if (m_bDrawDefaultIcon) {
        CRect rectImage = rect;
        rectImage.right = rectImage.left + nTextOffset;
        CRuzaVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, rectImage);
    }
    CRect rectText = rect;
    // With a row from 0 to 200 and an offset of 20 the image takes 0 to 20 and the text 23 to 197.
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 0);
    DoDrawText(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_bIsDisabled = bDisabled;
}

// ---------------------------------------------------------------- text drawing

int CRuzaBaseRibbonElement::DoDrawText(CDC* pDC, const CString& strText, CRect rectText, UINT uiDTFlags,
                                       COLORREF clrText) {
    // On glass the visual manager draws the text as it was passed in, without the mnemonic and
    // upper-case changes made below.
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        if (pBar != NULL && pBar->GetSafeHwnd() != NULL) {
            CWnd* pFrame = pBar->GetParent();
            // In a maximized frame before Windows 7 white replaces the colour the caller asked
            // for.
            if (pFrame != NULL && pFrame->IsZoomed() && !GetGlobalData().isWindows7OrLater) clrText = RGB(255, 255, 255);
        }
        CRuzaVisualManager::GetInstance()->OnDrawTextOnGlass(pDC, strText, rectText, uiDTFlags, m_nGlowSize, clrText);
        // This is the height of one line, even if the text was drawn over several.
        return pDC->GetTextExtent(strText).cy;
    }
    // A colour of -1 keeps the one set in the device context; any other is restored after the
    // drawing.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : (COLORREF)-1;
    CString strDraw = strText;
    // Search results lose their mnemonic marks, and this mode also takes precedence over upper
    // case for top-level items.
    if (m_bSearchResultMode) {
        strDraw = StripMnemonics(strText);
    } else if (m_bIsTopLevelItem && CRuzaVisualManager::GetInstance()->IsTopLevelCaptionUpperCase()) {
        strDraw.MakeUpper();
    }
    const int nHeight = pDC->DrawText(strDraw, rectText, uiDTFlags);
    if (clrText != (COLORREF)-1) pDC->SetTextColor(clrOld);
    return nHeight;
}
