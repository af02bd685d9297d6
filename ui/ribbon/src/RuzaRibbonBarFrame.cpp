// The ribbon bar's services to its frame and to the elements: the frame
// size check, minimizing, the system menu, the caption buttons of a
// maximized MDI child, print preview, forced relayout, element lookup,
// context captions, menu images, tooltips and help ids.
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"

#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCmdUI.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonQuickAccessCustomizeButton.h"
#include "res/ruza_ribbon.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"

// ---------------------------------------------------------------- parts the bar owns

void CRuzaRibbonBar::SetApplicationButton(CRuzaRibbonMainButton* button, CSize size) {
    // Setting the same button again only changes its size. Going on would delete the very object
    // that is being installed.
    if (button == m_pMainButton) {
        m_sizeMainButton = size;
        SetRecalcPending(TRUE);
        return;
    }
    if (m_pMainButton != NULL) {
        // The bar drops its references and the popup closes while the old button still exists, and
        // only then is it deleted.
        ForgetElement(m_pMainButton);
        m_pMainButton->ClosePopupMenu();
        delete m_pMainButton;
    }
    m_pMainButton = button;
    // The bar now owns the new button. NULL is allowed and leaves the bar without a main button,
    // with its size reset to 0 by 0.
    m_sizeMainButton = button != NULL ? size : CSize(0, 0);
    if (button != NULL) button->SetParentRibbonBar(this);
    SetRecalcPending(TRUE);
}

// On FALSE the element was not taken and still belongs to the caller, who has to delete it, as
// SetMaximizeMode does.
BOOL CRuzaRibbonBar::AddToTabs(CRuzaBaseRibbonElement* element) {
    if (!m_TabElements.AddButton(element)) return FALSE;
    element->SetParentRibbonBar(this);
    SetRecalcPending(TRUE);
    return TRUE;
}

namespace {

// Replaces an owned special category; the old one goes.
void RibbonBarReplaceCategory(CRuzaRibbonBar* bar, CRuzaRibbonCategory*& slot, CRuzaRibbonCategory* category) {
    // Without this check, setting the same category twice would delete it and then store the dead
    // pointer. The slot is a reference to the bar's own member, so the assignment below updates
    // the bar directly.
    if (slot == category) return;
    delete slot;
    slot = category;
    if (category != NULL) category->LinkToRibbonBar(bar);
}

}  // namespace

void CRuzaRibbonBar::SetMainCategory(CRuzaRibbonCategory* category) {
    RibbonBarReplaceCategory(this, m_pMainCategory, category);
}

void CRuzaRibbonBar::SetBackstageCategory(CRuzaRibbonCategory* category) {
    RibbonBarReplaceCategory(this, m_pBackstageCategory, category);
}

void CRuzaRibbonBar::SetPrintPreviewCategory(CRuzaRibbonCategory* category) {
    if (category == m_pPrintPreviewCategory) return;
    // The active pointer goes before the delete below, or it would be left pointing at freed
    // memory.
    if (m_pActiveCategory != NULL && m_pActiveCategory == m_pPrintPreviewCategory) m_pActiveCategory = NULL;
    // The preview category is one of the tabs, shown only in preview.
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i] == m_pPrintPreviewCategory) {
            m_arCategories.RemoveAt(i);
            break;
        }
    delete m_pPrintPreviewCategory;
    m_pPrintPreviewCategory = category;
    if (category != NULL) {
        // A category installed while preview is already on shows at once. Otherwise it stays
        // hidden until SetPrintPreviewMode turns it on.
        category->SetVisible(m_bPrintPreviewMode);
        AddCategory(category);
        // SetPrintPreviewMode does nothing until this flag is set and a preview category exists.
        m_bIsPrintPreviewSupported = TRUE;
    }
    SetRecalcPending(FALSE);
}

void CRuzaRibbonBar::SetReplaceFrameCaption(BOOL replace) {
    const BOOL changed = m_bReplaceFrameCaption != replace;
    m_bReplaceFrameCaption = replace;
    // The quick access toolbar's place follows the caption: it is on top exactly when the ribbon
    // replaces the frame's caption, and this overwrites any earlier setting.
    m_bQuickAccessToolbarOnTop = replace;
    // The frame's own caption goes, or comes back, as on a change of look.
    CRuzaWindowGuard guard(this);
    if (changed && GetSafeHwnd() != NULL) {
        if (CRuzaFrameImpl* impl = FrameImpl()) impl->OnChangeVisualManager();
        // The frame's handler can run code that destroys the bar, so no member may be touched
        // before this check.
        if (!guard.IsAlive()) return;
    }
    SetRecalcPending(FALSE);
}

// ---------------------------------------------------------------- frame services

CRuzaFrameRibbon::BackstageHit CRuzaRibbonBar::FrameRibbonBackstageHit(CPoint screen) {
    if (GetSafeHwnd() == NULL) return BackstageHit::None;
    ScreenToClient(&screen);
    const CRuzaBaseRibbonElement* hit = HitTest(screen);
    if (hit == NULL) return BackstageHit::None;
    if (hit->IsKindOf(RUNTIME_CLASS(CRuzaRibbonCaptionButton))) return BackstageHit::CaptionButton;
    if (hit->IsKindOf(RUNTIME_CLASS(CRuzaRibbonMainButton))) return BackstageHit::Closer;
    return BackstageHit::Other;
}

// The state is stored even without a window. With one, the bar is repainted at once, including its
// non-client area, so that it matches the frame's new activation.
void CRuzaRibbonBar::SetFrameActive(BOOL active) {
    m_bIsFrameActive = active;
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void CRuzaRibbonBar::CheckFrameSize(int cx, int cy) {
    // An open backstage view keeps covering the frame below the bar.
    if (m_bBackstageViewActive && GetSafeHwnd() != NULL)
        if (CRuzaFrameImpl* impl = FrameImpl())
            if (CRuzaRibbonBackstageView* view = impl->GetBackstageView()) view->Reposition();
    // Falling below either minimum is enough to hide the ribbon, and both must be met to bring it
    // back. The next line returns unless this state has changed, so ordinary resizing does not
    // queue a layout for every step.
    const BOOL tooSmall = cy < kMinFrameHeight || cx < kMinFrameWidth;
    if (tooSmall == ((m_dwHideFlags & kHideTooSmall) != 0)) return;
    if (tooSmall) {
        m_dwHideFlags |= kHideTooSmall;
        // An empty rectangle keeps the hidden main button from being hit.
        if (m_pMainButton != NULL) m_pMainButton->SetRect(CRect(0, 0, 0, 0));
    } else {
        m_dwHideFlags &= ~kHideTooSmall;
    }
    m_bRecalcPending = TRUE;
    // Posted and not called directly, so the layout runs after the current size handling has
    // returned.
    if (GetSafeHwnd() != NULL) PostMessage(RUZA_POSTRECALCLAYOUT, 0, 0);
}

void CRuzaRibbonBar::ToggleMinimized() {
    // Minimizing needs an active category whose panels can be shown or hidden. It is refused while
    // the frame is too small or the backstage view covers it.
    if ((m_dwHideFlags & kHideTooSmall) != 0 || m_bBackstageViewActive || m_pActiveCategory == NULL) return;
    // An open category popup closes first, as the tab's double click does
    // (it stayed open over the restored ribbon).
    m_pActiveCategory->GetTab().ClosePopupMenu();
    if (m_pActiveCategory->GetTab().IsDroppedDown()) m_pActiveCategory->GetTab().SetDroppedDown(NULL);
    // The argument is TRUE only when minimizing is the sole reason for hiding, so the same call
    // restores a minimized ribbon and minimizes a shown one.
    m_pActiveCategory->ShowPanelElements(m_dwHideFlags == kHideMinimized);
    if (GetSafeHwnd() == NULL) return;
    RecalcLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Shows the frame's system menu at a screen point and passes the choice back to the frame. TRUE
// means that the menu was shown, even if the user picked nothing; FALSE means there was no frame
// or no menu.
BOOL CRuzaRibbonBar::ShowSysMenu(CPoint screenPoint) {
    CWnd* frame = GetParent();
    if (frame == NULL || frame->GetSafeHwnd() == NULL) return FALSE;
    // FALSE asks for the window's own copy of the menu, which may be changed. Passing TRUE would
    // reset it to the default instead.
    CMenu* menu = frame->GetSystemMenu(FALSE);
    if (menu == NULL || menu->GetSafeHmenu() == NULL) return FALSE;
    menu->SetDefaultItem(SC_CLOSE, FALSE);
    const UINT off = MF_BYCOMMAND | MF_DISABLED | MF_GRAYED;
    const UINT on = MF_BYCOMMAND | MF_ENABLED;
    const BOOL zoomed = frame->IsZoomed();
    // A maximized frame can only be restored, and any other state gets the opposite set. These
    // items are set on each call because the menu keeps its state between calls.
    menu->EnableMenuItem(SC_SIZE, zoomed ? off : on);
    menu->EnableMenuItem(SC_MOVE, zoomed ? off : on);
    menu->EnableMenuItem(SC_MAXIMIZE, zoomed ? off : on);
    menu->EnableMenuItem(SC_RESTORE, zoomed ? on : off);
    const DWORD style = frame->GetStyle();
    // A frame without a maximize box can be neither maximized nor restored from here, so both
    // items go and not just one.
    if ((style & WS_MAXIMIZEBOX) == 0) {
        menu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
        menu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
    }
    if ((style & WS_MINIMIZEBOX) == 0) menu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
    // The handle is taken before the menu runs, because the frame may be destroyed meanwhile and
    // its CWnd could then no longer be asked.
    const HWND hwndFrame = frame->GetSafeHwnd();
    UINT command = 0;
    if (CRuzaContextMenuManager* manager = GetContextMenuManager()) {
        command = manager->TrackPopupMenu(menu->GetSafeHmenu(), screenPoint.x, screenPoint.y, frame, FALSE);
    } else {
        CWnd* owner = AfxGetMainWnd() != NULL ? AfxGetMainWnd() : frame;
        command = (UINT)::TrackPopupMenu(menu->GetSafeHmenu(), TPM_CENTERALIGN | TPM_RETURNCMD, screenPoint.x,
                                         screenPoint.y, 0, owner->GetSafeHwnd(), NULL);
    }
    // The command is posted, so a choice such as closing the frame takes effect after this method
    // has returned and not in the middle of it.
    if (command != 0 && ::IsWindow(hwndFrame)) ::PostMessage(hwndFrame, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

// Puts the caption buttons of a maximized MDI child into the tab row, or takes them away.
// m_nSystemButtonsNum counts the ones added, so a later call knows how many to remove.
void CRuzaRibbonBar::SetMaximizeMode(BOOL maximized, CWnd* mdiChild) {
    if (maximized == m_bMaximizeMode) return;
    // Removes exactly the caption buttons added before (the tab-row group's
    // last element went once per button: a later element went instead).
    for (int i = m_TabElements.GetCount() - 1; i >= 0 && m_nSystemButtonsNum > 0; --i) {
        CRuzaBaseRibbonElement* element = m_TabElements.GetButton(i);
        if (element == NULL || !element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonCaptionButton))) continue;
        // The bar's references to the button must go before RemoveAndDelete frees it.
        ForgetElement(element);
        m_TabElements.RemoveAndDelete(i);
        --m_nSystemButtonsNum;
    }
    m_nSystemButtonsNum = 0;
    if (maximized && mdiChild != NULL && mdiChild->GetSafeHwnd() != NULL) {
        const CFrameWnd* childFrame = DYNAMIC_DOWNCAST(CFrameWnd, mdiChild);
        // The child's menu counts if its style has one, or if the MFC frame class notes that it
        // kept the menu although the style was taken off.
        const BOOL hasMenu = (mdiChild->GetStyle() & WS_SYSMENU) != 0 ||
                             (childFrame != NULL && childFrame->m_bKeepSystemMenu);
        CMenu* sysMenu = hasMenu ? mdiChild->GetSystemMenu(FALSE) : NULL;
        if (sysMenu != NULL && ::IsMenu(sysMenu->GetSafeHmenu())) {
            const HWND child = mdiChild->GetSafeHwnd();
            auto add = [&](UINT command) {
                auto* button = new CRuzaRibbonCaptionButton(command, child);
                if (!AddToTabs(button)) {
                    // A button the tab row refused still belongs to this lambda. Only accepted
                    // buttons are counted.
                    delete button;
                    return (CRuzaRibbonCaptionButton*)NULL;
                }
                ++m_nSystemButtonsNum;
                return button;
            };
            // The calls set the order in the row: minimize, restore, close. A child with both
            // boxes gets three buttons, and one with neither gets only close.
            if ((mdiChild->GetStyle() & WS_MINIMIZEBOX) != 0) add(SC_MINIMIZE);
            if ((mdiChild->GetStyle() & WS_MAXIMIZEBOX) != 0) add(SC_RESTORE);
            if (CRuzaRibbonCaptionButton* close = add(SC_CLOSE)) {
                const UINT state = sysMenu->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
                // GetMenuState gives -1 when the menu has no such item. A missing close command
                // therefore disables the button just as a greyed one does.
                close->SetState(CRuzaBaseRibbonElement::StateDisabled,
                                state == (UINT)-1 || (state & (MF_DISABLED | MF_GRAYED)) != 0);
            }
        }
    }
    m_bMaximizeMode = maximized;
    // Either pointer may refer to a button that was just deleted, so both are cleared before the
    // layout and repaint below.
    m_pHighlighted = m_pPressed = NULL;
    if (GetSafeHwnd() == NULL) return;
    RecalcLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaRibbonBar::UpdateCaptionButtonsMDIChild(CWnd* mdiChild) {
    // NULL is a valid target and takes the child away from the buttons. Only caption buttons are
    // touched, and other elements in the tab row are passed over.
    const HWND target = mdiChild != NULL ? mdiChild->GetSafeHwnd() : NULL;
    for (int i = 0; i < m_TabElements.GetCount(); ++i)
        if (auto* button = DYNAMIC_DOWNCAST(CRuzaRibbonCaptionButton, m_TabElements.GetButton(i)))
            button->SetTarget(target);
}

// Entering preview hides the shown categories, records which ones they were and activates the
// preview category. Leaving shows exactly those again and returns to the category that was active
// before.
void CRuzaRibbonBar::SetPrintPreviewMode(BOOL on) {
    // A call with the current mode does nothing (a second TRUE recorded
    // only the preview category and hid the user's categories for good);
    // nothing without a preview category.
    if (!m_bIsPrintPreviewSupported || m_pPrintPreviewCategory == NULL) return;
    if ((on != FALSE) == (m_bPrintPreviewMode != FALSE)) return;
    m_bPrintPreviewMode = on;
    CRuzaRibbonCategory* preview = m_pPrintPreviewCategory;
    if (on) {
        const int panels = preview->GetPanelCount();
        // The handler gets the first three panels by position, with NULL for each one missing.
        // With two panels the third argument is NULL.
        OnSetPrintPreviewKeys(panels > 0 ? preview->GetPanel(0) : NULL, panels > 1 ? preview->GetPanel(1) : NULL,
                              panels > 2 ? preview->GetPanel(2) : NULL);
        m_arHiddenForPreview.RemoveAll();
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
            CRuzaRibbonCategory* category = m_arCategories[i];
            // Categories that were already hidden are not recorded, so leaving preview does not
            // make them appear.
            if (category == preview || !IsCategoryShown(category)) continue;
            // Indexes are stored, not pointers. They hold only as long as the category order does,
            // which is why RemoveCategory empties this list.
            m_arHiddenForPreview.Add((int)i);
            category->SetVisible(FALSE);
        }
        preview->SetVisible(TRUE);
        // Remembered before the switch to the preview category. It may be NULL, and leaving
        // preview allows for that.
        m_pPrevActiveCategory = m_pActiveCategory;
        if (m_pActiveCategory != NULL) m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory = preview;
        // A bar that had no active category now gets one, so the bar and then the frame are laid
        // out again before the category is activated.
        if (m_bNoActiveCategory) {
            m_bNoActiveCategory = FALSE;
            RecalcLayout();
            if (CFrameWnd* frame = GetParentFrame()) {
                frame->RecalcLayout();
                frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
            }
        }
        preview->SetActive(TRUE);
    } else {
        if (m_pActiveCategory != NULL) {
            m_pActiveCategory->SetActive(FALSE);
            // The empty rectangle keeps the old tab position from being hit or drawn before the
            // next layout.
            m_pActiveCategory->GetTab().SetRect(CRect(0, 0, 0, 0));
        }
        // GetCategory checks the range, so a stale index is skipped and does not read past the
        // array.
        for (INT_PTR i = 0; i < m_arHiddenForPreview.GetSize(); ++i)
            if (CRuzaRibbonCategory* category = GetCategory(m_arHiddenForPreview[i])) category->SetVisible(TRUE);
        m_arHiddenForPreview.RemoveAll();
        preview->SetVisible(FALSE);
        // Without a previous category the bar keeps none (the active one
        // is not left dangling at the hidden preview category).
        m_pActiveCategory = m_pPrevActiveCategory != preview ? m_pPrevActiveCategory : NULL;
        m_pPrevActiveCategory = NULL;
        if (m_pActiveCategory != NULL)
            m_pActiveCategory->SetActive(TRUE);
        else
            m_bNoActiveCategory = TRUE;
    }
    if (GetSafeHwnd() == NULL) return;
    RecalcLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Drops cached sizes in every category, refreshes the shared fonts and lays out the bar and its
// frame. Without a window it stops after that preparation, and both pending flags stay set for
// later.
void CRuzaRibbonBar::ForceRecalcLayout() {
    m_bRecalcPending = m_bRecalcPendingFrame = TRUE;
    if (m_pMainCategory != NULL) m_pMainCategory->CleanUpSizes();
    if (m_pBackstageCategory != NULL) m_pBackstageCategory->CleanUpSizes();
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) m_arCategories[i]->CleanUpSizes();
    GetGlobalData().UpdateFonts();
    // Customization may have hidden the category that is active. The first shown one replaces it,
    // or none if all are hidden.
    if (m_pActiveCategory != NULL && m_CustomizationData.IsCategoryHidden(m_pActiveCategory)) {
        m_pActiveCategory->SetActive(FALSE);
        m_pActiveCategory = NULL;
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
            if (IsCategoryShown(m_arCategories[i])) {
                m_pActiveCategory = m_arCategories[i];
                m_pActiveCategory->SetActive(TRUE);
                break;
            }
    }
    if (GetSafeHwnd() == NULL) return;
    RecalcLayout();
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RecalcLayout();
        frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
    // Kept set while the frame lays itself out, and cleared only when that is finished.
    m_bRecalcPendingFrame = FALSE;
}

void CRuzaRibbonBar::SetBackstageHorzOffset(int offset) {
    if (offset == m_nBackstageHorzOffset) return;
    m_nBackstageHorzOffset = offset;
    // Only the strip affected by the offset is repainted, not the whole bar.
    if (GetSafeHwnd() != NULL) RedrawWindow(m_rectBackstageOffset, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Lets the parent window veto the backstage view: any nonzero answer stops it. A window that does
// not handle the message answers 0 and so agrees, and without a parent nothing objects.
BOOL CRuzaRibbonBar::OnBeforeShowBackstageView() {
    CWnd* parent = GetParent();
    if (parent == NULL) return TRUE;
    return parent->SendMessage(RUZA_ON_BEFORE_RIBBON_BACKSTAGE_VIEW, 0, (LPARAM)this) == 0;
}

// Of the categories only the active one is updated, and not while the frame is too small to show
// it. The other categories keep their last state until they become active.
void CRuzaRibbonBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    if (GetSafeHwnd() == NULL) return;
    CRuzaRibbonCmdUI cmdUI;
    cmdUI.m_pOther = this;
    if (m_pMainButton != NULL) m_pMainButton->OnUpdateCmdUI(&cmdUI, target, disableIfNoHandler);
    m_QAToolbar.OnUpdateCmdUI(&cmdUI, target, disableIfNoHandler);
    m_TabElements.OnUpdateCmdUI(&cmdUI, target, disableIfNoHandler);
    if (m_pActiveCategory != NULL && (m_dwHideFlags & kHideTooSmall) == 0)
        m_pActiveCategory->OnUpdateCmdUI(&cmdUI, target, disableIfNoHandler);
}

// ---------------------------------------------------------------- lookup

CRuzaBaseRibbonElement* CRuzaRibbonBar::FindByID(UINT id, BOOL visibleOnly, BOOL skipQAT, BOOL nonCustom) {
    if (!skipQAT)
        if (CRuzaBaseRibbonElement* hit = m_QAToolbar.FindByID(id)) return hit;
    for (CRuzaRibbonCategory* special : {m_pMainCategory, m_pBackstageCategory})
        if (special != NULL)
            if (CRuzaBaseRibbonElement* hit = special->FindByID(id, visibleOnly, TRUE)) return hit;
    for (int i = 0; i < m_TabElements.GetCount(); ++i) {
        CRuzaBaseRibbonElement* element = m_TabElements.GetButton(i);
        // An element that got no place in the last layout has an empty rectangle and counts as not
        // visible.
        if (visibleOnly && element->GetLayoutRect().IsRectEmpty()) continue;
        if (CRuzaBaseRibbonElement* hit = element->FindByID(id)) return hit;
    }
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaRibbonCategory* category = m_arCategories[i];
        if (visibleOnly && !IsCategoryShown(category)) continue;
        if (CRuzaBaseRibbonElement* hit = category->FindByID(id, visibleOnly, nonCustom)) return hit;
    }
    return m_TabElements.FindByID(id);
}

void CRuzaRibbonBar::GetElementsByName(LPCTSTR text, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& out,
                                       DWORD flags) {
    // Emptied even when the text is NULL, so the caller never sees results from an earlier search.
    out.RemoveAll();
    if (text == NULL) return;
    for (CRuzaRibbonCategory* special : {m_pMainCategory, m_pBackstageCategory})
        if (special != NULL) {
            // Each category fills an array of its own, which is then appended. A callee that
            // clears its output first, as this method does, cannot wipe out earlier matches.
            CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> found;
            special->GetElementsByName(text, found, flags);
            out.Append(found);
        }
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> found;
        m_arCategories[i]->GetElementsByName(text, found, flags);
        out.Append(found);
    }
    m_TabElements.GetElementsByName(text, out, flags);
}

// Creates the caption on the first call for an id and changes its text and color on later ones, so
// an id never has two captions. Id 0 stands for no context and is ignored.
void CRuzaRibbonBar::SetContextCaption(LPCTSTR name, UINT contextID, int color) {
    if (contextID == 0) return;
    CRuzaBaseRibbonElement* caption = FindContextCaption(contextID);
    if (caption == NULL) {
        auto* created = new CRuzaRibbonContextCaption;
        created->SetID(contextID);
        created->SetParentRibbonBar(this);
        // From here the bar owns the caption, and the destructor deletes it.
        m_arContextCaptions.Add(created);
        caption = created;
    }
    caption->SetText(name);
    if (auto* context = DYNAMIC_DOWNCAST(CRuzaRibbonContextCaption, caption)) context->SetColor(color);
    SetRecalcPending(FALSE);
}

CRuzaBaseRibbonElement* CRuzaRibbonBar::FindContextCaption(UINT contextID) const {
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i)
        if (m_arContextCaptions[i]->GetID() == contextID) return m_arContextCaptions[i];
    return NULL;
}

// Adds one caption for each run of categories with the same context. If the visible categories
// have contexts 5, 5, 0 and 7, the captions for 5 and 7 are added. The array is not emptied first,
// so earlier entries stay.
int CRuzaRibbonBar::GetVisibleContextCaptions(
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& captions) const {
    UINT remembered = 0;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        const CRuzaRibbonCategory* category = m_arCategories[i];
        const UINT context = category->GetContextID();
        if (context == 0) continue;
        if (context != remembered) {
            // Skipping here leaves the remembered context alone. If the first category of a
            // context is hidden, the next visible one still brings in the caption.
            if (!category->IsVisible()) continue;
            if (CRuzaBaseRibbonElement* caption = FindContextCaption(context)) captions.Add(caption);
        }
        remembered = context;
    }
    // Kept: the number of categories, not of the captions collected.
    return (int)m_arCategories.GetSize();
}

// ---------------------------------------------------------------- menu images

BOOL CRuzaRibbonBar::DrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* item, const CRect& rect) {
    if (pDC == NULL || item == NULL) return FALSE;
    UINT id = item->m_nID;
    if (id == 0) return FALSE;
    // The id is unsigned, so it is cast to let the negative case labels match. The edit menu's
    // private ids are turned into the standard commands that ribbon buttons carry.
    switch ((int)id) {
    case -10002: id = 57635; break;  // cut
    case -10003: id = 57634; break;  // copy
    case -10004: id = 57637; break;  // paste
    case -10005: id = 57642; break;  // select all
    default: break;
    }
    CRuzaBaseRibbonElement* element = FindByID(id, FALSE, TRUE, TRUE);
    if (element == NULL) return FALSE;
    // Menu images are drawn at their own size, whatever the DPI.
    const CRuzaImageScalingOff unscaled;
    const CSize size = element->GetImageSize(1);
    if (size.cx <= 0 || size.cy <= 0 || size.cx > rect.Width() || size.cy > rect.Height()) return FALSE;
    // Centers the image: a 16 by 16 image in a rectangle 24 wide and 22 high starts 4 pixels in
    // and 3 down.
    const CPoint corner(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    const CRect image(corner, size);
    // The element is borrowed for drawing with the menu item's disabled and checked state. Both of
    // its own values are saved here and put back after the drawing, or the ribbon would show the
    // menu's state.
    const BOOL disabled = element->GetState(CRuzaBaseRibbonElement::StateDisabled);
    const BOOL checked = element->GetState(CRuzaBaseRibbonElement::StateChecked);
    element->SetState(CRuzaBaseRibbonElement::StateDisabled, (item->GetStyle() & 0x40000) != 0);
    element->SetState(CRuzaBaseRibbonElement::StateChecked, (item->GetStyle() & 0x10000) != 0);
    const BOOL drawn = element->OnDrawMenuImage(pDC, image);
    element->SetState(CRuzaBaseRibbonElement::StateDisabled, disabled);
    element->SetState(CRuzaBaseRibbonElement::StateChecked, checked);
    return drawn;
}

// ---------------------------------------------------------------- edits on the bar

HMENU CRuzaRibbonBar::BuildEditContextMenu(CWnd* edit) {
    if (edit == NULL || edit->GetSafeHwnd() == NULL) return NULL;
    DWORD start = 0;
    DWORD end = 0;
    edit->SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // EM_GETSEL gives equal positions when there is only a caret. For example, 3 and 3 leave cut
    // and copy greyed, while 3 and 5 enable copy.
    const BOOL selection = end > start;
    const BOOL readOnly = (edit->GetStyle() & ES_READONLY) != 0;
    const BOOL pasteable = ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
    const BOOL empty = edit->GetWindowTextLength() == 0;
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL) return NULL;
    auto add = [&](UINT id, LPCTSTR text, BOOL enabled) {
        ::AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
    };
    // Cut and paste change the text, so a read-only edit greys both. Copy needs only a selection.
    add(kEditCut, L"Cu&t", selection && !readOnly);
    add(kEditCopy, L"&Copy", selection);
    add(kEditPaste, L"&Paste", pasteable && !readOnly);
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    add(kEditSelectAll, L"Select &All", !empty);
    return menu;
}

// Sends the edit the standard message for the command. FALSE means that the edit has no window or
// the command is not one of these four, so the caller may treat it otherwise.
BOOL CRuzaRibbonBar::RunEditCommand(CWnd* edit, UINT command) {
    if (edit == NULL || edit->GetSafeHwnd() == NULL) return FALSE;
    switch (command) {
    case kEditCut: edit->SendMessage(WM_CUT); return TRUE;
    case kEditCopy: edit->SendMessage(WM_COPY); return TRUE;
    case kEditPaste: edit->SendMessage(WM_PASTE); return TRUE;
    // The range 0 to -1 selects the whole text, whatever its length.
    case kEditSelectAll: edit->SendMessage(EM_SETSEL, 0, -1); return TRUE;
    default: return FALSE;
    }
}

void CRuzaRibbonBar::OnEditContextMenu(CWnd* edit, int x, int y) {
    if (edit == NULL || edit->GetSafeHwnd() == NULL || GetSafeHwnd() == NULL) return;
    // Both coordinates are -1 when the menu was opened from the keyboard. It then appears at the
    // top left corner of the edit.
    if (x == -1 && y == -1) {
        CRect rect;
        edit->GetWindowRect(rect);
        x = rect.left;
        y = rect.top;
    }
    HMENU menu = BuildEditContextMenu(edit);
    if (menu == NULL) return;
    // Saved while the edit surely exists. After the menu only this handle is used, never the
    // passed pointer, which may be dead by then.
    const HWND hwndEdit = edit->GetSafeHwnd();
    UINT command = 0;
    if (CRuzaContextMenuManager* manager = GetContextMenuManager())
        command = manager->TrackPopupMenu(menu, x, y, edit, FALSE);
    else
        command = (UINT)::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, x, y, 0, hwndEdit, NULL);
    ::DestroyMenu(menu);
    // The edit (or the bar) may have gone while the menu ran.
    if (command != 0 && ::IsWindow(hwndEdit)) RunEditCommand(CWnd::FromHandle(hwndEdit), command);
}

// ---------------------------------------------------------------- the quick access toolbar's menu

int CRuzaRibbonBar::FindQATCommand(UINT id) {
    for (int i = 0; i < m_QAToolbar.GetCount() - 1; ++i)
        if (m_QAToolbar.GetButton(i)->GetID() == id) return i;
    return -1;
}

// Builds the command list of the customize menu: first the toolbar's default commands, then
// whatever else is on the toolbar now. The two arrays run in parallel, so ids[i] belongs to
// elements[i], and each id appears once.
void CRuzaRibbonBar::CollectQATMenuCommands(CArray<UINT, UINT>& ids, CRuzaRibbonElementArray& elements) {
    ids.RemoveAll();
    elements.RemoveAll();
    auto listed = [&ids](UINT id) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            if (ids[i] == id) return TRUE;
        return FALSE;
    };
    const CArray<UINT, UINT>& defaults = m_QAToolbar.GetDefaultState().m_arCommands;
    for (INT_PTR i = 0; i < defaults.GetSize(); ++i) {
        const UINT id = defaults[i];
        if (id == 0 || id == (UINT)-1 || listed(id)) continue;
        const int onToolbar = FindQATCommand(id);
        // The toolbar's own button is preferred. A default command that was taken off the toolbar
        // is looked up in the ribbon instead, so it can still be offered.
        CRuzaBaseRibbonElement* element =
            onToolbar >= 0 ? m_QAToolbar.GetButton(onToolbar) : FindByID(id, FALSE, TRUE, TRUE);
        // A command the ribbon does not hold cannot be put on the toolbar.
        if (element == NULL) continue;
        ids.Add(id);
        elements.Add(element);
    }
    for (int i = 0; i < m_QAToolbar.GetCount() - 1; ++i) {
        const UINT id = m_QAToolbar.GetButton(i)->GetID();
        // Defaults that are on the toolbar were listed above, so this adds only the user's own
        // additions, in toolbar order.
        if (id == 0 || id == (UINT)-1 || listed(id)) continue;
        ids.Add(id);
        elements.Add(m_QAToolbar.GetButton(i));
    }
}

// The items check the commands that are now on the toolbar. The caller owns the menu and must
// destroy it.
HMENU CRuzaRibbonBar::CreateQATCustomizeMenu() {
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL) return NULL;
    CArray<UINT, UINT> ids;
    CRuzaRibbonElementArray elements;
    CollectQATMenuCommands(ids, elements);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int onToolbar = FindQATCommand(ids[i]);
        CRuzaBaseRibbonElement* element = elements[i];
        CString text = element->GetText();
        if (text.IsEmpty()) text = element->GetToolTipText();
        // The ampersands mark access keys in the ribbon text and would underline letters in this
        // menu as well.
        text.Remove(_T('&'));
        ::AppendMenu(menu, MF_STRING | (onToolbar >= 0 ? MF_CHECKED : MF_UNCHECKED), kQATFirstCommand + (UINT)i,
                     text);
    }
    CRuzaLocalResource local;
    CString more, minimize;
    more.LoadString(IDS_RUZA_RIBBON_QAT_MORE_COMMANDS);
    minimize.LoadString(IDS_RUZA_RIBBON_QAT_MINIMIZE);
    // The list can be empty, and the menu would then begin with a separator.
    if (ids.GetSize() > 0) ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING, kQATMoreCommands, more);
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    const BOOL minimized = (m_dwHideFlags & kHideMinimized) != 0;
    ::AppendMenu(menu, MF_STRING | (minimized ? MF_CHECKED : MF_UNCHECKED), kQATMinimize, minimize);
    return menu;
}

// Runs a choice from the customize menu. A listed command is switched: it leaves the toolbar if it
// is there and is added if it is not.
void CRuzaRibbonBar::RunQATCustomizeCommand(UINT command) {
    if (command == kQATMoreCommands) {
        if (CWnd* parent = GetParent()) parent->SendMessage(RUZA_ON_RIBBON_CUSTOMIZE, 0, (LPARAM)this);
        return;
    }
    if (command == kQATMinimize) {
        ToggleMinimized();
        return;
    }
    CArray<UINT, UINT> ids;
    CRuzaRibbonElementArray elements;
    // The list is built again instead of being kept, so the index matches the menu only if the
    // toolbar has not changed since. With i = 2 the command is kQATFirstCommand + 2, which the
    // subtraction turns back into 2.
    CollectQATMenuCommands(ids, elements);
    const INT_PTR index = (INT_PTR)command - (INT_PTR)kQATFirstCommand;
    if (index < 0 || index >= ids.GetSize()) return;
    const int onToolbar = FindQATCommand(ids[index]);
    if (onToolbar >= 0) {
        // RemoveCommand takes the button off the toolbar, so the bar's references to it are
        // dropped first.
        ForgetElement(m_QAToolbar.GetButton(onToolbar));
        m_QAToolbar.RemoveCommand(onToolbar);
    } else if (!m_QAToolbar.Add(elements[index])) {
        return;
    }
    // The frame gives the bar its new height when the toolbar's row changed.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    SetRecalcPending(TRUE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
}

// Returns TRUE once the menu has been shown, even if nothing was chosen or the bar was destroyed
// meanwhile. FALSE means that no menu could be shown.
BOOL CRuzaRibbonBar::ShowQATCustomizeMenu(CPoint point) {
    if (GetSafeHwnd() == NULL) return FALSE;
    HMENU menu = CreateQATCustomizeMenu();
    if (menu == NULL) return FALSE;
    const CRuzaWindowGuard guard(this);
    // The frame owns the menu, as it owns the bar's system menu.
    CWnd* owner = GetParent() != NULL ? GetParent() : this;
    UINT command = 0;
    if (CRuzaContextMenuManager* manager = GetContextMenuManager())
        command = manager->TrackPopupMenu(menu, point.x, point.y, owner, FALSE);
    else
        command = (UINT)::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, point.x, point.y, 0,
                                         owner->GetSafeHwnd(), NULL);
    ::DestroyMenu(menu);
    // The bar may have gone while the menu ran.
    if (!guard.IsAlive()) return TRUE;
    // The menu has closed: the customize button is up again.
    CRuzaRibbonQuickAccessCustomizeButton* button = m_QAToolbar.GetCustomizeButton();
    // The button is released only if no popup of its own is still attached to it.
    if (button != NULL && button->GetPopupMenu() == NULL) button->SetDroppedDown(NULL);
    // Runs last, after the menu is destroyed and the button is up, because the command may rebuild
    // the toolbar or send a message to the parent.
    if (command != 0) RunQATCustomizeCommand(command);
    return TRUE;
}

// ---------------------------------------------------------------- the ribbon's context menu

namespace {

// Whether the element's command can stand on the quick access toolbar.
BOOL RibbonQATCandidate(const CRuzaBaseRibbonElement* element) {
    if (element == NULL) return FALSE;
    const UINT id = element->GetID();
    if (id == 0 || id == (UINT)-1) return FALSE;
    // The customize button belongs to the toolbar itself, so it cannot be added or removed like a
    // command.
    return !element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonQuickAccessCustomizeButton));
}

}  // namespace

// Offers removal when the element's command is already on the toolbar, and otherwise adding. A
// NULL or unsuitable element still gets the menu, with the add item greyed. The caller must
// destroy the menu.
HMENU CRuzaRibbonBar::CreateRibbonContextMenu(CRuzaBaseRibbonElement* element) {
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL) return NULL;
    CRuzaLocalResource local;
    CString add, remove, customize, minimize;
    add.LoadString(IDS_RUZA_RIBBON_QAT_ADD);
    remove.LoadString(IDS_RUZA_RIBBON_QAT_REMOVE);
    customize.LoadString(IDS_RUZA_RIBBON_QAT_CUSTOMIZE);
    minimize.LoadString(IDS_RUZA_RIBBON_QAT_MINIMIZE);
    const BOOL candidate = RibbonQATCandidate(element);
    if (candidate && FindQATCommand(element->GetID()) >= 0)
        ::AppendMenu(menu, MF_STRING, kRibbonRemoveFromQAT, remove);
    else
        ::AppendMenu(menu, MF_STRING | (candidate ? MF_ENABLED : MF_GRAYED), kRibbonAddToQAT, add);
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(menu, MF_STRING, kRibbonCustomizeQAT, customize);
    ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
    const BOOL minimized = (m_dwHideFlags & kHideMinimized) != 0;
    ::AppendMenu(menu, MF_STRING | (minimized ? MF_CHECKED : MF_UNCHECKED), kQATMinimize, minimize);
    return menu;
}

// The two general commands need no element and go to the customize menu's handler. Adding and
// removing do need one, so a NULL element ends the call without any change.
void CRuzaRibbonBar::RunRibbonContextCommand(UINT command, CRuzaBaseRibbonElement* element) {
    switch (command) {
    case kRibbonCustomizeQAT: RunQATCustomizeCommand(kQATMoreCommands); return;
    case kQATMinimize: RunQATCustomizeCommand(kQATMinimize); return;
    case kRibbonAddToQAT:
    case kRibbonRemoveFromQAT: break;
    default: return;
    }
    if (!RibbonQATCandidate(element)) return;
    // Looked up again by id, since the toolbar may have changed while the menu was open. Adding a
    // command that is already there, or removing one that is not, does nothing.
    const int onToolbar = FindQATCommand(element->GetID());
    if (command == kRibbonRemoveFromQAT) {
        if (onToolbar < 0) return;
        ForgetElement(m_QAToolbar.GetButton(onToolbar));
        m_QAToolbar.RemoveCommand(onToolbar);
    } else {
        if (onToolbar >= 0 || !m_QAToolbar.Add(element)) return;
    }
    // The frame gives the bar its new height when the toolbar's row changed.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    SetRecalcPending(TRUE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
}

BOOL CRuzaRibbonBar::OnShowRibbonContextMenu(CWnd* wnd, int x, int y, CRuzaBaseRibbonElement* element) {
    if (GetSafeHwnd() == NULL) return FALSE;
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) wnd = this;
    // A keyboard request has no position, so the menu goes to the element's top left corner. With
    // no element it goes to the window's client origin.
    if (x == -1 && y == -1) {
        CRect rect = element != NULL ? element->GetRect() : CRect(0, 0, 0, 0);
        wnd->ClientToScreen(rect);
        x = rect.left;
        y = rect.top;
    }
    HMENU menu = CreateRibbonContextMenu(element);
    if (menu == NULL) return FALSE;
    const CRuzaWindowGuard guard(this);
    // The element's id, to find it again: the popup it lives in may close
    // while the menu runs.
    const UINT id = element != NULL ? element->GetID() : 0;
    CWnd* owner = GetParent() != NULL ? GetParent() : this;
    UINT command = 0;
    if (CRuzaContextMenuManager* manager = GetContextMenuManager())
        command = manager->TrackPopupMenu(menu, x, y, owner, FALSE);
    else
        command = (UINT)::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, x, y, 0, owner->GetSafeHwnd(), NULL);
    ::DestroyMenu(menu);
    // The order matters: when the bar is gone, neither the toolbar nor FindByID may be used.
    if (!guard.IsAlive() || command == 0) return TRUE;
    CRuzaBaseRibbonElement* target = NULL;
    if (id != 0 && id != (UINT)-1) {
        const int onToolbar = FindQATCommand(id);
        // The toolbar's button comes first, then the ribbon's own element. If neither is found the
        // target is NULL, which still lets the general commands run.
        target = onToolbar >= 0 ? m_QAToolbar.GetButton(onToolbar) : FindByID(id, FALSE, TRUE, TRUE);
    }
    RunRibbonContextCommand(command, target);
    return TRUE;
}

void CRuzaRibbonBar::OnContextMenu(CWnd* wnd, CPoint point) {
    // A held left button means that a press is still in progress, and a menu would cut into it.
    if (m_bBackstageViewActive || ::GetKeyState(VK_LBUTTON) < 0) return;
    CRuzaBaseRibbonElement* element = NULL;
    if (point == CPoint(-1, -1)) {
        // Opened from the keyboard, the menu is for the focused element, which may be NULL. The
        // point stays at -1, -1, so OnShowRibbonContextMenu works out the place.
        element = GetFocused();
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        element = HitTest(client, TRUE);
    }
    OnShowRibbonContextMenu(this, point.x, point.y, element);
}

// ---------------------------------------------------------------- tooltips and help

void CRuzaRibbonBar::PopTooltip() {
    if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) m_pToolTip->SendMessage(TTM_POP);
}

// Copies the ids, so the caller's list may go afterwards. An empty list does not turn help off:
// the tooltip code then treats every button as having help.
void CRuzaRibbonBar::SetHelpIDs(const CList<UINT, UINT>& ids) {
    m_lstHelpIDs.RemoveAll();
    for (POSITION pos = ids.GetHeadPosition(); pos != NULL;) m_lstHelpIDs.AddTail(ids.GetNext(pos));
}

void CRuzaRibbonBar::UpdateToolTipHelpID(CObject* element) {
    // Reset first, so moving to an element without help does not leave the previous button's id
    // behind.
    m_nToolTipHelpID = 0;
    if (element == NULL || !m_bToolTipsF1Help || !element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonButton))) return;
    // The cast relies on the IsKindOf test above, which has already ruled out other classes.
    const UINT id = static_cast<CRuzaRibbonButton*>(element)->GetID();
    if (m_lstHelpIDs.IsEmpty() || m_lstHelpIDs.Find(id) != NULL) m_nToolTipHelpID = id;
}

// Fills in a tooltip just before it shows. The help prompt follows the same rule as
// UpdateToolTipHelpID, so the two must change together or the tip would promise help that F1 does
// not give.
void CRuzaRibbonBar::OnNeedTipText(CRuzaToolTipCtrl* tooltip, CRuzaBaseRibbonElement* element, CPoint location) {
    if (tooltip == NULL || element == NULL || !tooltip->IsKindOf(RUNTIME_CLASS(CRuzaToolTipCtrl))) return;
    if (m_bShowToolTipDescription) tooltip->SetDescription(element->GetDescription());
    const BOOL button = element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonButton));
    const BOOL helped =
        button && m_bToolTipsF1Help && (m_lstHelpIDs.IsEmpty() || m_lstHelpIDs.Find(element->GetID()) != NULL);
    // Only buttons are handed to the tooltip. For other elements both values are NULL, which also
    // clears what an earlier button left there.
    tooltip->SetRibbonElement(button ? element : NULL, helped ? (LPCTSTR)m_strF1Prompt : NULL);
    tooltip->m_nFixedWidthRegular = m_nTooltipWidthRegular;
    tooltip->m_nFixedWidthWithImage = m_nTooltipWidthLargeImage;
    // The point -1, -1 means that the caller has no position to ask for, and the tooltip keeps its
    // own.
    if (location != CPoint(-1, -1)) tooltip->SetLocation(location);
}
