/*
 * Implements a toolbar that acts like a menu inside a drop-down frame: the item under the mouse
 * turns pressed as the mouse moves, and a click posts its command and closes the frame. The bar
 * can borrow a source toolbar's images, sizes and button pointers, so the same button objects then
 * sit in two lists at once. Commands are routed to the source bar's target instead of the hosting
 * frame. Destroying the frame also ends this bar, so code reads what it needs before that call and
 * touches no member after it.
 */
#include "ui/toolbars/RuzaDropDownToolBar.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaDropDownFrame.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaToolbarButton.h"

IMPLEMENT_SERIAL(CRuzaDropDownToolBar, CRuzaToolBar, 1)

BEGIN_MESSAGE_MAP(CRuzaDropDownToolBar, CRuzaToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
constexpr UINT kDropDownBarSeparator = 0x0001;  // TBBS_SEPARATOR
}  // namespace

CRuzaDropDownToolBar::CRuzaDropDownToolBar() {
    // The bar keeps its own images and sizes.
    m_bLocked = TRUE;
}

// The unnamed BOOL is ignored and the base gets TRUE in its place, in keeping with the locked
// state set in the constructor.
BOOL CRuzaDropDownToolBar::LoadBitmap(UINT normalId, UINT coldId, UINT menuId, BOOL, UINT disabledId,
                                      UINT menuDisabledId) {
    return CRuzaToolBar::LoadBitmap(normalId, coldId, menuId, TRUE, disabledId, menuDisabledId);
}

BOOL CRuzaDropDownToolBar::LoadToolBar(UINT resourceId, UINT coldId, UINT menuId, BOOL, UINT disabledId,
                                       UINT menuDisabledId, UINT normalId) {
    return CRuzaToolBar::LoadToolBar(resourceId, coldId, menuId, TRUE, disabledId, menuDisabledId, normalId);
}

// The frame passed in is ignored too. When the command target is not a frame window, the downcast
// gives NULL and the base receives that.
void CRuzaDropDownToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler) {
    CRuzaToolBar::OnUpdateCmdUI(DYNAMIC_DOWNCAST(CFrameWnd, GetCommandTarget()), disableIfNoHandler);
}

CWnd* CRuzaDropDownToolBar::GetCommandTarget() const {
    // Our own rule: the frame that shows the bar is a frame window with no
    // handlers of its own; the source bar's target answers for the commands.
    CRuzaDropDownFrame* frame = GetFrame();
    // The last test stops endless recursion, as a frame whose source is this very bar would make
    // the function call itself.
    if (frame != NULL && frame->GetSourceToolBar() != NULL && frame->GetSourceToolBar() != this)
        return frame->GetSourceToolBar()->GetCommandTarget();
    return CRuzaToolBar::GetCommandTarget();
}

CRuzaDropDownFrame* CRuzaDropDownToolBar::GetFrame() const {
    return DYNAMIC_DOWNCAST(CRuzaDropDownFrame, GetParent());
}

// Strips and sizes are taken together, because the borrowed images only fit the cell sizes they
// were made for.
void CRuzaDropDownToolBar::TakeLookOf(CRuzaToolBar& source) {
    m_bLocked = TRUE;
    source.m_ImagesLocked.CopySharedTo(m_ImagesLocked);
    source.m_ColdImagesLocked.CopySharedTo(m_ColdImagesLocked);
    source.m_DisabledImagesLocked.CopySharedTo(m_DisabledImagesLocked);
    source.m_LargeImagesLocked.CopySharedTo(m_LargeImagesLocked);
    source.m_LargeColdImagesLocked.CopySharedTo(m_LargeColdImagesLocked);
    source.m_LargeDisabledImagesLocked.CopySharedTo(m_LargeDisabledImagesLocked);
    m_sizeButtonLocked = source.m_sizeButtonLocked;
    m_sizeImageLocked = source.m_sizeImageLocked;
    m_sizeCurButtonLocked = source.m_sizeCurButtonLocked;
    m_sizeCurImageLocked = source.m_sizeCurImageLocked;
    m_bRouteCommandsViaFrame = source.m_bRouteCommandsViaFrame;
}

// Appends the source's own button pointers, not copies, and leaves out its customize button. The
// list is not emptied first, so a second call would show each button twice.
void CRuzaDropDownToolBar::ShowButtonsOf(const CRuzaToolBar& source) {
    for (POSITION pos = source.m_Buttons.GetHeadPosition(); pos != NULL;) {
        CObject* button = source.m_Buttons.GetNext(pos);
        if (button != NULL && button != (CObject*)source.m_pCustomizeBtn)
            m_Buttons.AddTail(button);
    }
}

// Drops the borrowed pointers without deleting the buttons, which the source still lists. The
// indexes are reset with them, since they would otherwise refer to entries of an emptied list.
void CRuzaDropDownToolBar::ForgetSharedButtons() {
    m_Buttons.RemoveAll();
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    m_iSelected = -1;
    m_iHot = -1;
    m_pDragButton = NULL;
    m_AccelKeys.RemoveAll();
}

// ---------------------------------------------------------------- the menu-like mouse

void CRuzaDropDownToolBar::OnMouseMove(UINT, CPoint point) {
    // Windows can send a mouse move although the pointer has not moved; such a message must not
    // change the hot item.
    if (point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;
    const int oldHot = m_iHighlighted;
    int hot = HitTest(point);
    CRuzaToolbarButton* hotButton = GetButton(hot);
    if (hotButton != NULL && ((hotButton->m_nStyle & kDropDownBarSeparator) != 0 ||
                              ((hotButton->m_nStyle & CRuzaToolbarButton::kStyleDisabled) != 0 &&
                               !AllowHighlightDisabled())))
        hot = -1;
    m_iHighlighted = hot;
    // A leave request is good for one notification, so m_bTracked keeps it from being made again
    // on each move.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracked = TrackMouseLeave(&track);
    }
    // The capture index follows the hot item without a button press. Going from item 2 to item 4
    // takes the pressed style off 2, puts it on 4 and repaints both at once.
    if (m_iHighlighted != oldHot) {
        m_iButtonCapture = m_iHighlighted;
        if (oldHot >= 0)
            SetButtonStyle(oldHot, GetButtonStyle(oldHot) & ~CRuzaToolbarButton::kStylePressed);
        if (m_iHighlighted >= 0)
            SetButtonStyle(m_iHighlighted, GetButtonStyle(m_iHighlighted) | CRuzaToolbarButton::kStylePressed);
        InvalidateButton(oldHot);
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
    if (m_iHighlighted >= 0)
        ShowCommandMessageString(GetItemID(m_iHighlighted));
    if (m_iHighlighted == -1 && m_iButtonCapture == -1 && !IsHotTrackingHookInstalled()) {
        if (CWnd* owner = GetOwner())
            owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    }
    OnChangeHot(m_iHighlighted);
}

void CRuzaDropDownToolBar::OnLButtonUp(UINT flags, CPoint point) {
    if (IsCustomizeMode()) {
        CRuzaToolBar::OnLButtonUp(flags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        if (CRuzaDropDownFrame* frame = GetFrame())
            frame->DestroyWindow();  // this bar goes with it
        return;
    }
    // The hot button is the clicked one; the base sends it.
    m_iButtonCapture = m_iHighlighted;
    if (m_iButtonCapture >= 0)
        SetButtonStyle(m_iButtonCapture, GetButtonStyle(m_iButtonCapture) & ~CRuzaToolbarButton::kStylePressed);
    // The base call stays last, as a click that reaches OnClick destroys the frame and this bar.
    CRuzaToolBar::OnLButtonUp(flags, point);
}

BOOL CRuzaDropDownToolBar::OnClick(CRuzaToolbarButton* button) {
    if (button == NULL || (button->m_nStyle & CRuzaToolbarButton::kStyleDisabled) != 0 || button->m_nID == 0 ||
        button->m_nID == (UINT)-1)
        return FALSE;
    // The command, frame and owner go into locals before anything is closed.
    const UINT command = button->m_nID;
    CRuzaDropDownFrame* frame = GetFrame();
    CWnd* owner = GetOwner();
    if (frame != NULL && frame->GetParentButton() != NULL)
        frame->GetParentButton()->SetDefaultCommand(command);
    // Posted rather than sent, so the command is handled after this call has returned and the
    // frame is gone.
    if (owner != NULL)
        owner->PostMessage(WM_COMMAND, command);
    if (frame != NULL)
        frame->DestroyWindow();  // this bar goes with it
    return TRUE;
}
