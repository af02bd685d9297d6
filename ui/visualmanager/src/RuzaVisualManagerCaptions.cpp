// Base look: captions and panes.
#include "ui/visualmanager/RuzaVisualManager.h"

// Gives the caption, pane and border hooks of the visual manager their neutral defaults, so a call
// paints nothing. The void methods have empty bodies, and the ones that return a COLORREF return
// (COLORREF)-1. That value is 0xFFFFFFFF, which RGB() cannot produce because it leaves the top
// byte zero, so it can be told apart from a real colour, white included. No method here reads its
// arguments, keeps state or calls another, so the calls need no particular order.
COLORREF CRuzaVisualManager::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption, CRect rectButtons) {
    return (COLORREF)-1;
}

// The rectangle comes in by reference and goes back unchanged, so the caller must not expect it to
// be reduced by the space the text would take.
void CRuzaVisualManager::OnDrawCaptionText(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, const CString& text, CRect& rect) {}

void CRuzaVisualManager::OnDrawCaptionButton(CDC* pDC, CRuzaCaptionButton* button, BOOL active, BOOL horizontal, BOOL maximized, BOOL disabled, int glyph) {}

void CRuzaVisualManager::OnDrawDockingBarScrollButton(CDC* pDC, CRuzaDockingBarScrollButton* button) {}

// Takes no device context, so this is a pure query; the result has to be compared with
// (COLORREF)-1 before it is used as a text colour.
COLORREF CRuzaVisualManager::GetCaptionBarTextColor(CRuzaCaptionBar* bar) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) {}

void CRuzaVisualManager::OnDrawCaptionBarBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, COLORREF clrBorder, BOOL flat) {}

// The state flags make no difference here: a pressed, highlighted or disabled button gets the same
// (COLORREF)-1.
COLORREF CRuzaVisualManager::OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted, BOOL disabled, BOOL hasDropDown, BOOL isClose) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted, BOOL disabled, BOOL hasDropDown, BOOL isClose) {}

void CRuzaVisualManager::OnDrawCaptionBarCloseButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted, COLORREF color) {}

// clrText is not written, so the caller has to give it a usable value before the call.
void CRuzaVisualManager::OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down, COLORREF& clrText) {}

void CRuzaVisualManager::OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed) {}

void CRuzaVisualManager::OnDrawOutlookSplitter(CDC* pDC, CRect rect) {}

// As with the scroll button, clrText keeps whatever the caller stored in it.
void CRuzaVisualManager::OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText) {}

void CRuzaVisualManager::OnDrawOutlookBorder(CDC* pDC, CRect rect) {}

// Fills nothing even for an active frame, so the pixels under rect stay as they were.
COLORREF CRuzaVisualManager::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame, BOOL active) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder, CRect rectBorderSize) {}

void CRuzaVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksGroup* group, BOOL highlighted, BOOL selected, BOOL canCollapse) {}

void CRuzaVisualManager::OnDrawTasksPaneGroupIcon(CDC* pDC, CRuzaTasksGroup* group, int horzOffset, BOOL, BOOL, BOOL) {}

void CRuzaVisualManager::OnDrawTasksPaneGroupFrame(CDC* pDC, CRect rect, BOOL special, BOOL noCaption) {}

void CRuzaVisualManager::OnDrawTasksPaneTask(CDC* pDC, CRuzaTask* task, CImageList* icons, BOOL highlighted, BOOL selected) {}

void CRuzaVisualManager::OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph, BOOL highlighted) {}

void CRuzaVisualManager::OnDrawTasksPaneBorder(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnDrawTasksPaneFocusRect(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnErasePropertySheetBackground(CDC* pDC, CRuzaPropertySheet* sheet, CRect rect) {}

void CRuzaVisualManager::OnDrawDockingSlider(CDC* pDC, CRuzaSlider* slider, CRect rect, BOOL drawEdge) {}

void CRuzaVisualManager::OnFillAutoHideButton(CDC* pDC, CRect rect, CRuzaAutoHideButton* button) {}

void CRuzaVisualManager::OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, CRect rectBorderSize, CRuzaAutoHideButton* button) {}

void CRuzaVisualManager::OnDrawAppBarBorder(CDC* pDC, CRuzaAppBarWnd* appBar, CRect rectBorder, CRect rectBorderSize) {}

void CRuzaVisualManager::OnDrawAppBarCaption(CDC* pDC, CRuzaAppBarWnd* appBar, CRect rectCaption, CString caption) {}

void CRuzaVisualManager::OnFillGridBackground(CDC* pDC, CRect rect) {}
