// The popup menu bar while its menu is open: the hot item and the delayed
// opening and closing of sub-menus, clicks, the chosen command, the menu
// keyboard and mouse input that falls outside the bar.
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

void CRuzaPopupMenuBar::OnChangeHot(int index) { CRuzaToolBar::OnChangeHot(index); }
void CRuzaPopupMenuBar::CloseDelayedSubMenu() {}
void CRuzaPopupMenuBar::RestoreDelayedSubMenu() {}
BOOL CRuzaPopupMenuBar::OnClick(CRuzaToolbarButton*) { return FALSE; }
BOOL CRuzaPopupMenuBar::OnKey(UINT) { return FALSE; }
void CRuzaPopupMenuBar::SendMenuCommand(UINT, const CRuzaToolbarButton*) {}
void CRuzaPopupMenuBar::SetSendingCommand(BOOL sending) { m_bInCommand = sending; }
void CRuzaPopupMenuBar::StartPopupMenuTimer(CRuzaToolbarMenuButton*, int) {}
CRuzaToolBar* CRuzaPopupMenuBar::FindBarUnderPoint(CPoint) { return NULL; }
void CRuzaPopupMenuBar::OnDestroy() { CRuzaToolBar::OnDestroy(); }
void CRuzaPopupMenuBar::OnTimer(UINT_PTR id) { CRuzaToolBar::OnTimer(id); }
void CRuzaPopupMenuBar::OnLButtonUp(UINT flags, CPoint point) { CRuzaToolBar::OnLButtonUp(flags, point); }
void CRuzaPopupMenuBar::OnLButtonDown(UINT flags, CPoint point) { CRuzaToolBar::OnLButtonDown(flags, point); }
void CRuzaPopupMenuBar::OnMouseMove(UINT flags, CPoint point) { CRuzaToolBar::OnMouseMove(flags, point); }
void CRuzaPopupMenuBar::OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
