/*
 * Attaches one tooltip control to an owner window as a single tool that covers the client area,
 * and restarts it as the mouse passes from one ribbon element to another. Create builds the
 * control and registers the tool, and OnMouseMessage relays mouse input to it. When the control
 * asks for its text, BeginNeedText checks the sender and gives the cursor position, and FillText
 * supplies the text. The tooltip pointer and the tracked element live with the caller.
 */
#include "ui/ribbon/RuzaRibbonToolTips.h"

#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"

namespace {

TOOLINFO OwnTool(CWnd* owner) {
    TOOLINFO info = {};
    info.cbSize = sizeof(TOOLINFO);
    info.hwnd = owner->GetSafeHwnd();
    info.uId = CRuzaRibbonToolTips::kToolID;
    // No text is stored in the tool: the control asks the owner by notification when it needs one,
    // so a single tool can serve many elements.
    info.lpszText = LPSTR_TEXTCALLBACK;
    owner->GetClientRect(&info.rect);
    return info;
}

BOOL HasWindow(const CToolTipCtrl* tip) { return tip != NULL && tip->GetSafeHwnd() != NULL; }

void AddTool(CToolTipCtrl* tip, CWnd* owner) {
    TOOLINFO info = OwnTool(owner);
    tip->SendMessage(TTM_ADDTOOL, 0, (LPARAM)&info);
}

void DelTool(CToolTipCtrl* tip, CWnd* owner) {
    TOOLINFO info = OwnTool(owner);
    tip->SendMessage(TTM_DELTOOL, 0, (LPARAM)&info);
}

}  // namespace

BOOL CRuzaRibbonToolTips::Create(CToolTipCtrl*& tip, CWnd* owner) {
    if (owner == NULL || owner->GetSafeHwnd() == NULL) return FALSE;
    if (!CRuzaTooltipFactory::CreateToolTip(tip, owner, RUZA_TOOLTIP_TYPE_RIBBON, RUNTIME_CLASS(CRuzaToolTipCtrl)))
        return FALSE;
    tip->SetMaxTipWidth(kMaxTipWidth);
    AddTool(tip, owner);
    return TRUE;
}

// Clearing tracked makes the first element met after the new control is made count as a change,
// which resets the tool in OnMouseMessage.
void CRuzaRibbonToolTips::OnUpdateToolTips(WPARAM types, CToolTipCtrl*& tip, CWnd* owner,
                                           const CRuzaBaseRibbonElement*& tracked) {
    if ((types & RUZA_TOOLTIP_TYPE_RIBBON) == 0) return;
    tracked = NULL;
    Create(tip, owner);
}

// The tool's rectangle is a snapshot of the client area, so it has to be refreshed after the owner
// changes size.
void CRuzaRibbonToolTips::UpdateToolRect(CToolTipCtrl* tip, CWnd* owner) {
    if (!HasWindow(tip) || owner == NULL || owner->GetSafeHwnd() == NULL) return;
    TOOLINFO info = OwnTool(owner);
    tip->SendMessage(TTM_NEWTOOLRECT, 0, (LPARAM)&info);
}

void CRuzaRibbonToolTips::OnMouseMessage(CToolTipCtrl* tip, CWnd* owner, UINT message, WPARAM wParam,
                                          LPARAM lParam, const CRuzaBaseRibbonElement* element,
                                          const CRuzaBaseRibbonElement*& tracked) {
    if (!HasWindow(tip) || owner == NULL || owner->GetSafeHwnd() == NULL) return;
    // To the control, all elements are the same tool, so moving between them would not start a new
    // tip. Hiding the tip and adding the tool again does. A null element counts as a change too.
    if (element != tracked) {
        tracked = element;
        tip->SendMessage(TTM_POP);
        DelTool(tip, owner);
        AddTool(tip, owner);
    }
    MSG relayed = {owner->GetSafeHwnd(), message, wParam, lParam, 0, {0, 0}};
    tip->RelayEvent(&relayed);
}

// On FALSE, result and cursor are left untouched; on TRUE, cursor is in the owner's client
// coordinates.
BOOL CRuzaRibbonToolTips::BeginNeedText(const CToolTipCtrl* tip, const NMHDR* header, LRESULT* result, CWnd* owner,
                                        CPoint& cursor) {
    if (!IsFrom(tip, header)) return FALSE;
    *result = 0;
    ::GetCursorPos(&cursor);
    owner->ScreenToClient(&cursor);
    return TRUE;
}

BOOL CRuzaRibbonToolTips::IsFrom(const CToolTipCtrl* tip, const NMHDR* header) {
    return HasWindow(tip) && header != NULL && header->hwndFrom == tip->GetSafeHwnd();
}

void CRuzaRibbonToolTips::FillText(CToolTipCtrl* tip, NMHDR* header, CRuzaRibbonBar* bar,
                                   CRuzaBaseRibbonElement* element, CPoint location) {
    // The tooltip keeps the pointer while it shows: one buffer for the process.
    static CString* text = new CString;
    text->Empty();
    if (bar != NULL) bar->UpdateToolTipHelpID(element);
    // The bar is asked first; the element's own text is used when there is no bar or the bar
    // declines.
    if (element != NULL && (bar == NULL || !bar->OnGetElementToolTip(element, *text))) *text = element->GetToolTipText();
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    info->lpszText = const_cast<LPTSTR>((LPCTSTR)*text);
    info->szText[0] = 0;
    if (text->IsEmpty() || bar == NULL) return;
    bar->OnNeedTipText(DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, tip), element, location);
}
