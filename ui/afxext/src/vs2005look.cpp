// The development environment's look over the 2003 look: the environment's
// tool window captions.
#include "afxext/visualmanagers.h"

#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

COLORREF CMFCVisualManagerVS2005::FillToolCaption(CDC* pDC, CRect rect, BOOL active) {
    const CRuzaSystemData& sys = GetGlobalData();
    // FillSolidRect changes the DC's background colour, so the scope keeps that from reaching the
    // caption text drawn later.
    CRuzaDCStateScope scope(pDC);
    if (active) {
        CRuzaDrawManager dm(*pDC);
        dm.FillGradient(rect, sys.colorActiveCaption, sys.colorActiveCaptionGradient, FALSE);
        // Each branch returns the text colour that belongs to the face it has just painted.
        return sys.colorCaptionText;
    }
    pDC->FillSolidRect(rect, sys.colorBarFace);
    // The frame follows the fill, which would otherwise cover it. Using one colour for both edge
    // pairs makes it flat instead of raised.
    pDC->Draw3dRect(rect, sys.colorBarShadow, sys.colorBarShadow);
    return sys.colorBarText;
}

COLORREF CMFCVisualManagerVS2005::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active,
                                                          CRect rectCaption, CRect rectButtons) {
    // Without rich colours the 2003 look draws the whole caption and picks its text colour.
    if (!IsRichColor()) {
        return CMFCVisualManagerOffice2003::OnFillDockingBarCaption(pDC, bar, active, rectCaption, rectButtons);
    }
    return FillToolCaption(pDC, rectCaption, active);
}

COLORREF CMFCVisualManagerVS2005::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame,
                                                         BOOL active) {
    // The same test as for docked bars keeps floating and docked captions alike.
    if (!IsRichColor()) {
        return CMFCVisualManagerOffice2003::OnFillMiniFrameCaption(pDC, rect, frame, active);
    }
    return FillToolCaption(pDC, rect, active);
}
