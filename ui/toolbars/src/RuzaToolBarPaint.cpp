// The toolbar's painting: background, the buttons from the strip that fits
// each one's state, separators, the customize selection and the drop
// marker, all off-screen and copied once.
#include "ui/toolbars/RuzaToolBar.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <map>

namespace {
constexpr DWORD kTransparentToolbar = 0x8000;  // TBSTYLE_TRANSPARENT
constexpr int kCustomizeInvalidateMargin = 10;

BOOL PaintHasImages(const CRuzaToolBarImages* strip) { return strip != NULL && strip->GetCount() > 0; }

CSize PaintScaled(CSize size, double factor) {
    // Adding 0.5 before the cast rounds a positive size to the nearest pixel: 16 x 15 at 1.5 gives
    // 24 x 23, since 22.5 + 0.5 is cut to 23.
    return CSize((int)(size.cx * factor + 0.5), (int)(size.cy * factor + 0.5));
}

}  // namespace

// The button face each strip's derived (lighter and shadow) images were
// made for; a strip rebuilds them when the face has changed since.
void CRuzaToolBar::RefreshDerivedImages(CRuzaToolBarImages* strip) {
    // One map serves all toolbars, so a strip painted by several of them is remade once per face
    // change and not once per bar. The strip's address is only a key here and is not followed.
    static std::map<const CRuzaToolBarImages*, COLORREF> madeFor;
    if (strip == NULL || strip->GetCount() == 0)
        return;
    const COLORREF face = GetGlobalData().colorButtonFace;
    auto found = madeFor.find(strip);
    // All three conditions must hold for a strip to be left alone: one that has lost a derived
    // image gets both again, even when the face is unchanged.
    if (found != madeFor.end() && found->second == face &&
        strip->HasDerivedImage(CRuzaToolBarImages::derivedLighter) &&
        strip->HasDerivedImage(CRuzaToolBarImages::derivedShadow))
        return;
    madeFor[strip] = face;
    strip->CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
    strip->CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
}

// The strips of one paint and the one drawing pass open at a time.
struct CRuzaToolBar::PaintStrips {
    CRuzaToolBarImages* normal = NULL;
    CRuzaToolBarImages* cold = NULL;
    CRuzaToolBarImages* disabled = NULL;
    CRuzaToolBarImages* menu = NULL;
    CRuzaToolBarImages* menuDisabled = NULL;
    CRuzaToolBarImages* current = NULL;  // the strip of the drawing pass
    BOOL begun = FALSE;                   // the current strip has an open pass
    BOOL drawImages = FALSE;
    CSize imageSize;
    double factor = 1.0;
    BOOL fade = FALSE;          // the look's switch, for the drawing passes
    BOOL fadeButtons = FALSE;   // what the buttons are told: a cold strip fades nothing
    CRuzaImageDrawScope scope;

    // Can be called with no pass open, and twice in a row, because begun is cleared after the
    // first call. Each successful BeginDraw is paired with one EndDraw on the same strip and
    // scope.
    void End() {
        if (begun && current != NULL)
            current->EndDraw(scope);
        begun = FALSE;
    }
    // Ends the pass of the strip before and opens one on strip.
    void Switch(CRuzaToolBarImages* strip) {
        // This has to come before current and scope change, since EndDraw needs the strip and the
        // scope that the open pass was begun with.
        End();
        current = strip;
        CRuzaToolBar::RefreshDerivedImages(strip);
        // Only a strip still at scale 1.0 is resized, so repeated paints don't enlarge it again:
        // at factor 1.5 the first paint resizes it and later ones find a scale other than 1.0. It
        // happens between passes, before BeginDraw.
        if (factor != 1.0 && strip->GetScale() == 1.0)
            strip->SmoothResize(factor);
        scope = CRuzaImageDrawScope();
        scope.bGrey = CRuzaVisualManager::GetInstance()->IsGrayscaleImages();
        // When this fails, current already names the new strip while begun is FALSE. Buttons that
        // follow with the same strip then draw without images and don't try to open it again.
        begun = strip->BeginDraw(scope, imageSize.cx, imageSize.cy, fade);
    }
};

// A locked bar takes its own strips, any other bar the shared ones. The large strip is used only
// outside menu mode and only when it holds images; otherwise the normal-sized one is returned,
// which may be empty, so callers check the count.
CRuzaToolBarImages* CRuzaToolBar::ChooseStrip(CRuzaToolBarImages& shared, CRuzaToolBarImages& own,
                                             CRuzaToolBarImages& sharedLarge, CRuzaToolBarImages& ownLarge) const {
    const BOOL large = !m_bMenuMode && m_bLargeIcons;
    if (m_bLocked)
        return large && ownLarge.GetCount() > 0 ? &ownLarge : &own;
    return large && sharedLarge.GetCount() > 0 ? &sharedLarge : &shared;
}

double CRuzaToolBar::GetScaleFactor() const {
    const BOOL noScale = m_bLocked ? m_bDontScaleLocked : m_bDontScaleImages;
    return noScale ? 1.0 : GetGlobalData().GetImageScale();
}

// In menu mode only the highlighted index counts. Elsewhere a captured button shuts out the
// others: with 3 highlighted and 5 captured, 3 gives FALSE and 5 gives TRUE. An unlocked bar in
// customize mode highlights nothing.
BOOL CRuzaToolBar::IsButtonHighlighted(int index) const {
    if (m_bCustomizeMode && !m_bLocked)
        return FALSE;
    if (m_bMenuMode)
        return index >= 0 && index == m_iHighlighted;
    if (index < 0 || (index != m_iHighlighted && index != m_iButtonCapture))
        return FALSE;
    return m_iButtonCapture == -1 || m_iButtonCapture == index;
}

// Returns the button even when there is no window to invalidate, so NULL means only that the index
// has no button.
CRuzaToolbarButton* CRuzaToolBar::InvalidateButton(int index) {
    CRuzaToolbarButton* button = GetButton(index);
    if (button == NULL || GetSafeHwnd() == NULL)
        return button;
    CRect rect;
    GetInvalidateItemRect(index, &rect);
    if (button == m_pCustomizeBtn) {
        rect.right += kCustomizeInvalidateMargin;
        rect.bottom += kCustomizeInvalidateMargin;
    }
    InvalidateRect(&rect, TRUE);
    // The extra size can reach past the client area, which InvalidateRect does not cover.
    // RDW_FRAME makes the non-client part inside the grown rectangle repaint as well.
    if (button == m_pCustomizeBtn && m_pCustomizeBtn->m_sizeExtra != CSize(0, 0)) {
        rect.InflateRect(m_pCustomizeBtn->m_sizeExtra);
        RedrawWindow(&rect, NULL, RDW_INVALIDATE | RDW_FRAME);
    }
    return button;
}

void CRuzaToolBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL horz) {
    CRuzaVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, horz);
}

// TRUE comes back for a button that is hidden or outside the visible region too, so the result
// does not tell whether anything was drawn.
BOOL CRuzaToolBar::DrawButton(CDC* pDC, CRuzaToolbarButton* button, CRuzaToolBarImages* images, BOOL highlighted,
                              BOOL drawDisabledImages) {
    if (!button->m_bVisible || button->m_bIsHidden || !pDC->RectVisible(button->m_rect))
        return TRUE;
    const BOOL horz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
    const BOOL customize = m_bCustomizeMode && !CRuzaToolbarButton::m_bAltCustomizing && !m_bLocked;
    // The last argument asks the button to grey its image. It is off when the image already comes
    // from a disabled strip, which would otherwise be greyed on top of its own disabled look.
    button->OnDraw(pDC, button->m_rect, images, horz, customize, highlighted, m_bDrawBorders,
                   m_bGrayDisabledButtons && !drawDisabledImages);
    return TRUE;
}

void CRuzaToolBar::DoPaint(CDC* pPaintDC) {
    const CRuzaDrawOnGlass glass(IsOnGlass());
    CRect clip;
    pPaintDC->GetClipBox(&clip);
    const BOOL horz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;

    CRuzaMemDC memDC(*pPaintDC, this);
    CDC& dc = memDC.GetDC();
    CRect client;
    GetClientRect(&client);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // A transparent bar shows its parent's background, whether or not its
    // borders are transparent too: the painter fills only for those, and
    // the memory DC's own black showed through; without a parent that
    // paints, the look fills.
    const BOOL transparent = (GetStyle() & kTransparentToolbar) != 0;
    if (transparent && IsTransparentBorders())
        m_Impl.FillBackground(&dc);
    else if (!transparent || !GetGlobalData().DrawParentBackground(this, &dc, NULL))
        look->OnFillBarBackground(&dc, this, client, clip, FALSE);
    OnFillBackground(&dc);

    // The old text colour and background mode are kept for both ways out of this method: the early
    // return and the normal end.
    const COLORREF oldText = dc.SetTextColor(GetGlobalData().colorButtonText);
    const int oldMode = dc.SetBkMode(TRANSPARENT);

    PaintStrips strips;
    strips.factor = GetScaleFactor();
    strips.normal = ChooseStrip(GetImages(), m_ImagesLocked, GetLargeImages(), m_LargeImagesLocked);
    strips.cold = ChooseStrip(GetColdImages(), m_ColdImagesLocked, GetLargeColdImages(), m_LargeColdImagesLocked);
    strips.disabled = ChooseStrip(GetDisabledImages(), m_DisabledImagesLocked, GetLargeDisabledImages(),
                                  m_LargeDisabledImagesLocked);
    strips.menu = m_bLocked ? &m_MenuImagesLocked : &GetMenuImages();
    strips.menuDisabled = m_bLocked ? &m_MenuImagesLockedDisabled : &GetDisabledMenuImages();
    // The normal strip alone decides whether images are drawn. If it is empty, the cold, disabled
    // and menu strips stay unused for this paint.
    strips.drawImages = PaintHasImages(strips.normal);

    CSize imageSize = m_bMenuMode ? m_sizeMenuImage : GetImageSize();
    if (strips.factor != 1.0) {
        // A menu image size of (-1, -1) stands for no size of its own, so a real one is put in
        // before scaling. Scaling up starts from m_sizeImage when large icons are enabled, so 16 x
        // 16 at 1.5 becomes 24 x 24.
        if (m_bMenuMode && imageSize == CSize(-1, -1))
            imageSize = strips.factor > 1.0 && m_bLargeIconsAreEnbaled ? m_sizeImage : GetImageSize();
        imageSize = PaintScaled(imageSize, strips.factor);
    }
    // A size that is not positive in both directions is passed on as 0 x 0. This is where an
    // unscaled (-1, -1) ends up.
    strips.imageSize = imageSize.cx > 0 && imageSize.cy > 0 ? imageSize : CSize(0, 0);

    strips.fade = look->IsFadeInactiveImage();
    if (strips.drawImages) {
        // A normal strip that cannot open its pass ends the paint: the
        // background stays, no button is drawn.
        strips.Switch(strips.normal);
        if (!strips.begun) {
            dc.SetBkMode(oldMode);
            dc.SetTextColor(oldText);
            return;
        }
    }

    // The font is selected after the early return above, so that return has no font to put back.
    CFont* oldFont = horz ? SelectDefaultFont(&dc) : dc.SelectObject(&GetGlobalData().fontVertical);
    strips.fadeButtons = PaintHasImages(strips.cold) ? FALSE : strips.fade;

    DrawButtons(dc, clip, horz, strips);

    // Buttons may have been removed since the selection was made. An index past the end is dropped
    // before the selection frame looks it up.
    if (m_iSelected >= GetCount())
        m_iSelected = -1;
    DrawCustomizeSelection(dc);
    if (m_bCustomizeMode && m_iDragIndex >= 0 && !m_bLocked)
        DrawDragMarker(&dc);

    dc.SelectObject(oldFont);
    // DrawButtons leaves the pass of the last strip it used open, and this closes it.
    strips.End();
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}

void CRuzaToolBar::DrawButtons(CDC& dc, const CRect& clip, BOOL horz, PaintStrips& strips) {
    int index = 0;
    // The index advances on every continue too, separators and clipped buttons included, so it
    // stays the list position that IsButtonHighlighted compares.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            break;
        CRect rect = button->m_rect;
        CRect common;
        if ((button->m_nStyle & TBBS_SEPARATOR) != 0) {
            GetButtonPaintRect(button, rect, horz);
            // A separator that wraps the row on a horizontal bar is drawn in the other direction,
            // as on a vertical bar.
            const BOOL separatorHorz = horz && !button->m_bWrap;
            if (common.IntersectRect(rect, clip) && !button->m_bIsHidden)
                DrawSeparator(&dc, rect, separatorHorz);
            continue;
        }
        if (!common.IntersectRect(rect, clip) || !dc.RectVisible(rect))
            continue;
        const BOOL highlighted = IsButtonHighlighted(index);
        // In customize mode a disabled button is treated as enabled here, so its image comes from
        // the ordinary strips.
        const BOOL disabled = (button->m_nStyle & CRuzaToolbarButton::kStyleDisabled) != 0 && !m_bCustomizeMode;
        BOOL drawDisabledImages = FALSE;
        if (strips.drawImages) {
            // Stays NULL for a user button without an image. No switch follows then, and the
            // button is handed whichever strip is open.
            CRuzaToolBarImages* chosen = NULL;
            if (button->m_bUserButton) {
                if (button->m_iUserImage >= 0)
                    chosen = &GetUserImages();
            } else if (m_bMenuMode) {
                // Menu mode prefers menu strips to toolbar strips. A disabled button with no
                // disabled menu strip takes the plain menu image, and drawDisabledImages stays
                // FALSE so that DrawButton may still have it greyed.
                if (disabled && PaintHasImages(strips.menuDisabled)) {
                    chosen = strips.menuDisabled;
                    drawDisabledImages = TRUE;
                } else if (PaintHasImages(strips.menu)) {
                    chosen = strips.menu;
                } else if (disabled && PaintHasImages(strips.disabled)) {
                    chosen = strips.disabled;
                    drawDisabledImages = TRUE;
                } else {
                    chosen = strips.normal;
                }
            } else {
                if (disabled && PaintHasImages(strips.disabled)) {
                    chosen = strips.disabled;
                    drawDisabledImages = TRUE;
                } else {
                    chosen = strips.normal;
                }
                // The cold strip is for idle buttons only: not highlighted, pressed or dropped
                // down. A disabled button with no disabled strip to draw from also lands here.
                if (!highlighted && !drawDisabledImages &&
                    (button->m_nStyle & CRuzaToolbarButton::kStylePressed) == 0 && PaintHasImages(strips.cold) &&
                    !button->IsDroppedDown())
                    chosen = strips.cold;
            }
            OnBeforeDrawButton(button, chosen);
            // Neighbouring buttons with the same strip share one pass; a new one is opened only
            // when the strip changes.
            if (chosen != NULL && chosen != strips.current)
                strips.Switch(chosen);
        }
        // Our own rule: a strip without an open pass draws no images.
        CRuzaToolBarImages* images = strips.drawImages && strips.begun ? strips.current : NULL;
        const CRuzaToolbarButton::PaintFade fade(*button, strips.fadeButtons);
        DrawButton(&dc, button, images, highlighted, drawDisabledImages);
    }
}

// Only the toolbar that owns the current selection draws the frame. A button that can't be stored
// gets none, and two nested one-pixel rectangles make the frame two pixels thick.
void CRuzaToolBar::DrawCustomizeSelection(CDC& dc) {
    if (!(m_bCustomizeMode || CRuzaToolbarButton::m_bAltCustomizing) || m_iSelected < 0 || m_bLocked ||
        m_pSelToolbar != this)
        return;
    CRuzaToolbarButton* selected = GetButton(m_iSelected);
    if (selected == NULL || !selected->CanBeStored())
        return;
    const COLORREF frame = GetGlobalData().colorBarText;
    CRect rect = selected->m_rect;
    dc.Draw3dRect(rect, frame, frame);
    rect.DeflateRect(1, 1);
    dc.Draw3dRect(rect, frame, frame);
}

void CRuzaToolBar::DrawDragMarker(CDC* pDC) {
    const BOOL horz = IsHorizontal();
    CPen* oldPen = pDC->SelectObject(&m_penDrag);
    const CRect& r = m_rectDrag;
    // The marker is a two-pixel stem with a tapering bar at each end. For a horizontal bar with
    // left 10 and right 16, mid is 13 and the stem covers x 12 and 13; the outer end line runs
    // from 10 to 16 and the inner from 11 to 15, with LineTo leaving out its end point.
    const int mid = horz ? r.left + (r.right - r.left) / 2 : r.top + (r.bottom - r.top) / 2;
    for (int i = 0; i < 2; ++i) {
        if (horz) {
            pDC->MoveTo(mid + i - 1, r.top);
            pDC->LineTo(mid + i - 1, r.bottom);
            pDC->MoveTo(r.left + i, r.top + i);
            pDC->LineTo(r.right - i, r.top + i);
            pDC->MoveTo(r.left + i, r.bottom - i - 1);
            pDC->LineTo(r.right - i, r.bottom - i - 1);
        } else {
            pDC->MoveTo(r.left, mid + i - 1);
            pDC->LineTo(r.right, mid + i - 1);
            pDC->MoveTo(r.left + i, r.top + i);
            pDC->LineTo(r.left + i, r.bottom - i);
            pDC->MoveTo(r.right - i - 1, r.top + i);
            pDC->LineTo(r.right - i - 1, r.bottom - i);
        }
    }
    // The member pen must not stay selected in the DC, so the earlier pen goes back.
    pDC->SelectObject(oldPen);
}

void CRuzaToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) { m_Impl.CalcNcSize(params); }

void CRuzaToolBar::OnNcPaint() {
    // The customize button at the bar's end takes the room the looks fill
    // past it.
    if (auto* customize = DYNAMIC_DOWNCAST(CCustomizeButton, GetButton(GetCount() - 1)))
        customize->UpdateSizeExtra();
    m_Impl.DrawNcArea();
}

// Claims the erase without drawing, because DoPaint fills the background off-screen. Erasing here
// as well would show as flicker.
BOOL CRuzaToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

// The whole window counts as client area, so mouse input over the borders arrives as client
// messages.
LRESULT CRuzaToolBar::OnNcHitTest(CPoint) { return HTCLIENT; }
