// The operations of the places docking puts a bar in
// (ui/toolbars/RuzaDockPlaces.h) that the dock bar and the mini frame
// implement.
#include "ui/toolbars/RuzaDockPlaces.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaMiniFrameWnd.h"

void CRuzaDockBar::SetEdgeRowHeight(CRuzaDockRow* row, int height, BOOL adjustLayout) {
    SetRowHeight(CRuzaDockBarRow::Of(row), height, adjustLayout);
}

CRuzaDockRow* CRuzaDockBar::FindEdgeRowBySerial(const CRuzaDockRow* row, unsigned serial) const {
    return FindRowBySerial(row, serial);
}

void CRuzaMiniFrameWnd::ShowCustomizeButton(BOOL customize) {
    SetCaptionButtons(customize ? kButtonClose | kButtonMenu : kButtonClose);
}

void CRuzaMiniFrameWnd::ReleaseMenuButton() {
    CRuzaCaptionButton* button = FindButton(kHitMenu);
    if (button != NULL && button->m_bPushed) {
        button->m_bPushed = FALSE;
        RedrawCaptionButton(button);
    }
}

void CRuzaMiniFrameWnd::PostCheckEmptyTo(HWND frame) const {
    ::PostMessage(frame, RUZAMSG_CHECKEMPTYMINIFRAME, 0, 0);
}

void CRuzaMiniFrameWnd::FitToContent() {
    SizeToContent();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
