// Base look: combo, edit, header, check and radio boxes, spin, date-time,
// calendar colours, expand box, borders, calculator, browse and clear
// buttons, auxiliary frames and the item list.
#include "ui/foundation/RuzaVisualManager.h"

#include "controls/header.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

using namespace baselook;

namespace {

// Button theme: the check box part and its unchecked normal state.
constexpr int kButtonPartCheckBox = 3;
constexpr int kCheckBoxUncheckedNormal = 1;

// The calendar's today frame.
constexpr COLORREF kCalendarToday = RGB(187, 85, 3);

// Calculator key colours.
constexpr COLORREF kCalculatorUserKey = RGB(255, 0, 255);
constexpr COLORREF kCalculatorOperatorKey = RGB(255, 0, 0);
constexpr COLORREF kCalculatorDigitKey = RGB(0, 0, 255);
// Commands that keep the digit colour.
constexpr UINT kCalculatorPlainCommand = 11;

// A header uses the button colours in a dialog, or when it has a window
// that does not draw through the look.
BOOL HeaderUsesButtonColors(const CRuzaHeaderCtrl* header) {
    // A NULL header yields FALSE and so the bar colours. The window test comes before the style
    // test, so a header without a window that is not a dialog control also yields FALSE.
    return header != NULL &&
           (header->IsDialogControl() || (header->GetSafeHwnd() != NULL && !header->IsVisualManagerStyle()));
}

BOOL IsFlatList(const CRuzaItemListCtrl* list) {
    // A missing list counts as not flat, which selects the button colours in the item list panes.
    return list != NULL && list->IsFlat();
}

// The description and commands panes of the item list share it.
COLORREF FillItemListPane(CDC* pDC, const CRuzaItemListCtrl* list, const CRect& rect) {
    // The flag is read once so that the fill and the returned colour come from the same family,
    // bar or button.
    const BOOL flat = IsFlatList(list);
    pDC->FillRect(rect, flat ? &Sys().brushBarFace : &Sys().brushButtonFace);
    return flat ? Sys().colorBarShadow : Sys().colorButtonShadow;
}

BOOL IsWindowDisabled(CWnd* wnd) {
    // A NULL pointer or an object without a window counts as enabled; the handle is checked first
    // because IsWindowEnabled needs a real window.
    return wnd != NULL && wnd->GetSafeHwnd() != NULL && !wnd->IsWindowEnabled();
}

// The background of spin and date-time buttons.
void FillSmallButtonArea(CDC* pDC, const CRect& rect) {
    if (IsDrawOnGlass()) {
        // The draw manager paints the fill and the outline in one call, so the glass branch needs
        // no separate frame.
        CRuzaDrawManager(*pDC).DrawRect(rect, Sys().colorBarFace, Sys().colorBarHighlight);
        return;
    }
    pDC->FillRect(rect, &Sys().brushBarFace);
    Frame(pDC, rect, Sys().colorBarHighlight);
}

// A small button's frame: sunken when pressed, raised otherwise.
void DrawSmallButtonFrame(CDC* pDC, const CRect& rect, BOOL pressed) {
    CRuzaSystemData& sys = Sys();
    if (IsDrawOnGlass()) {
        // DrawRect takes a single outline colour, so on glass the pressed state shows as a change
        // of colour, shadow instead of highlight, and not as swapped light and dark sides.
        CRuzaDrawManager(*pDC).DrawRect(rect, kNoColor, pressed ? sys.colorBarShadow : sys.colorBarHighlight);
    } else if (pressed) {
        Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    } else {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    }
}

// A list box on a backstage page: the page is the light content
// background, where the light half of a sunken frame disappears.
BOOL IsOnBackstagePage(CWnd* control) {
    // DYNAMIC_DOWNCAST gives NULL for a NULL control or one of another class, so IsBackstageMode
    // is reached only on a real list box.
    const CRuzaListBox* list = DYNAMIC_DOWNCAST(CRuzaListBox, control);
    return list != NULL && list->IsBackstageMode();
}

// Control borders: on glass two draw-manager frames; otherwise a popup
// window gets a flat frame, a control on a backstage page the sunken
// frame's dark colour all round, any other a sunken one; then a window
// frame.
void DrawBorderPair(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass, COLORREF clrFlat, COLORREF clrSunkenTop,
                    COLORREF clrSunkenBottom) {
    // rect is a copy, so shrinking it for the inner frame does not reach the caller.
    if (onGlass) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, kNoColor, clrFlat);
        rect.DeflateRect(1, 1);
        dm.DrawRect(rect, kNoColor, Sys().colorWindow);
        return;
    }
    // The popup test comes first, so a popup list box in backstage mode still gets the flat frame.
    // A NULL control fails both tests and ends with the sunken frame.
    if (control != NULL && control->GetSafeHwnd() != NULL && (control->GetStyle() & WS_POPUP) != 0) {
        Frame(pDC, rect, clrFlat);
    } else if (IsOnBackstagePage(control)) {
        Frame(pDC, rect, clrSunkenTop);
    } else {
        Frame3d(pDC, rect, clrSunkenTop, clrSunkenBottom);
    }
    // The border is two pixels deep in total: for (0,0,100,20) the outer frame runs round that
    // rectangle and the window-coloured one round (1,1,99,19).
    rect.DeflateRect(1, 1);
    Frame(pDC, rect, Sys().colorWindow);
}

// The frame of a control, drawn in its window DC.
template <typename Draw>
void DrawInWindowDC(CWnd* control, Draw draw) {
    // Without a window there is no DC to open, so draw is not called at all.
    if (control == NULL || control->GetSafeHwnd() == NULL) {
        return;
    }
    // A window DC covers the non-client area too, which is where the border lies. It is released
    // when dc goes out of scope, so draw must not keep the pointer.
    CWindowDC dc(control);
    CRect rect;
    control->GetWindowRect(rect);
    // GetWindowRect returns screen coordinates, while the window DC has its origin at the window's
    // top left corner. A window at (300,200)-(400,220) therefore becomes (0,0)-(100,20).
    rect.OffsetRect(-rect.left, -rect.top);
    draw(&dc, rect);
}

}  // namespace

// ---------------------------------------------------------------- combo parts

void CRuzaVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                                               CRuzaToolbarComboBoxButton*) {
    CRuzaSystemData& sys = Sys();
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, sys.colorBarFace, sys.colorBarHighlight);
        if (pressed) {
            // Only the frame and the arrow move: the fill above used the original rectangle. For
            // (0,0,16,20) the pressed frame and glyph use (1,1,17,21).
            rect.OffsetRect(1, 1);
            dm.DrawRect(rect, kNoColor, sys.colorBarShadow);
        } else if (highlighted) {
            dm.DrawRect(rect, kNoColor, sys.colorBarShadow);
        }
    } else {
        pDC->FillRect(rect, &sys.brushBarFace);
        Frame(pDC, rect, sys.colorBarHighlight);
        if (pressed) {
            rect.OffsetRect(1, 1);
            Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
        } else if (highlighted || IsHighContrast()) {
            // High contrast gets the raised frame even when the button is idle, so its edge does
            // not depend on hovering.
            Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
        }
    }
    // Drawn last, over the fill, and in the shifted rectangle when pressed, so the arrow moves
    // with the frame.
    DrawGlyph(pDC, kGlyphArrowDown, rect, disabled ? kGlyphGrey : kGlyphBlack);
}

void CRuzaVisualManager::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL highlighted, BOOL droppedDown,
                                           CRuzaToolbarComboBoxButton*) {
    // An idle combo has no border of its own; high contrast is the exception and always goes on to
    // draw one.
    if (!highlighted && !droppedDown && !IsHighContrast()) {
        return;
    }
    CRuzaSystemData& sys = Sys();
    // This happens before the glass test, so the flat look moves the frame one pixel inwards on
    // glass as well.
    if (m_bMenuFlatLook) {
        rect.DeflateRect(1, 1);
    }
    if (IsDrawOnGlass()) {
        CRuzaDrawManager(*pDC).DrawRect(rect, kNoColor, sys.colorBarDarkShadow);
    } else if (m_bMenuFlatLook) {
        Frame(pDC, rect, sys.colorBarDarkShadow);
    } else {
        Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    }
}

void CRuzaVisualManager::OnFillComboInterior(CDC* pDC, CRect rect, BOOL disabled, BOOL, BOOL,
                                             CRuzaToolbarComboBoxButton*) {
    CRuzaSystemData& sys = Sys();
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        if (disabled) {
            // Only a disabled combo gets an outline here; the enabled one is a plain
            // window-coloured fill, on glass and off it.
            dm.DrawRect(rect, sys.colorButtonFace, sys.colorBarHighlight);
        } else {
            dm.DrawRect(rect, sys.colorWindow, kNoColor);
        }
        return;
    }
    if (disabled) {
        pDC->FillRect(rect, &sys.brushButtonFace);
        Frame(pDC, rect, sys.colorBarHighlight);
    } else {
        pDC->FillRect(rect, &sys.brushWindow);
    }
}

COLORREF CRuzaVisualManager::GetComboTextColor(CRuzaToolbarComboBoxButton*, BOOL disabled, BOOL, BOOL) {
    return disabled ? Sys().colorGrayText : Sys().colorWindowText;
}

// Both colours are written on each call, and clrBack matches the returned brush so that the text
// background blends with the fill. The handle still belongs to the CBrush in the shared system
// data, so the caller must not delete it.
HBRUSH CRuzaVisualManager::GetComboEditColors(CRuzaToolbarComboBoxButton*, COLORREF& clrText, COLORREF& clrBack) {
    clrText = Sys().colorWindowText;
    clrBack = Sys().colorWindow;
    return (HBRUSH)Sys().brushWindow.GetSafeHandle();
}

void CRuzaVisualManager::OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton*, BOOL drawBorder, BOOL) {
    // With drawBorder FALSE nothing is painted, and an old edge is not erased either.
    if (drawBorder) {
        pDC->DrawEdge(rect, EDGE_SUNKEN, BF_RECT);
    }
}

// ---------------------------------------------------------------- header control

void CRuzaVisualManager::OnFillHeaderCtrlBackground(CRuzaHeaderCtrl* header, CDC* pDC, CRect rect) {
    pDC->FillRect(rect, HeaderUsesButtonColors(header) ? &Sys().brushButtonFace : &Sys().brushBarFace);
}

void CRuzaVisualManager::OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                                BOOL) {
    CRuzaSystemData& sys = Sys();
    const BOOL buttonColors = HeaderUsesButtonColors(header);
    // Only a header with the filter bar style is filled here, before the frame, which the fill
    // would otherwise cover. Other headers rely on the background painted beforehand.
    if (header != NULL && header->GetSafeHwnd() != NULL && (header->GetStyle() & HDS_FILTERBAR) != 0) {
        pDC->FillRect(rect, &sys.brushButtonFace);
    }
    if (pressed) {
        Frame(pDC, rect, buttonColors ? sys.colorButtonShadow : sys.colorBarShadow);
        // rect is a reference, so the caller sees the shift and can offset the content of a
        // pressed item. (0,0,80,20) comes back as (1,1,80,20), while the frame was drawn round the
        // original.
        rect.left++;
        rect.top++;
        return;
    }
    if (buttonColors) {
        Frame3d(pDC, rect, sys.colorButtonHighlight, sys.colorButtonShadow);
    } else {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    }
}

void CRuzaVisualManager::OnDrawHeaderCtrlSortArrow(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL ascending) {
    // Tests the dialog flag alone and not HeaderUsesButtonColors, so a header that has a window
    // but does not draw through the look passes FALSE here.
    DrawSortArrow(pDC, rect, ascending, header != NULL && header->IsDialogControl());
}

// ---------------------------------------------------------------- check boxes and radio buttons

CSize CRuzaVisualManager::GetCheckRadioDefaultSize() {
    // Both the entry point and the theme handle can be missing; either case drops to the system
    // metrics below.
    if (m_pfGetThemePartSize != NULL && m_hThemeButton != NULL) {
        SIZE size = {0, 0};
        // A successful call with a size of 0 by 0 is rejected too. A reported 13 by 13 gives 14 by
        // 14, as one pixel is added on each axis.
        if (SUCCEEDED(m_pfGetThemePartSize(m_hThemeButton, NULL, kButtonPartCheckBox, kCheckBoxUncheckedNormal, NULL,
                                           TS_TRUE, &size)) &&
            (size.cx != 0 || size.cy != 0)) {
            return CSize(size.cx + 1, size.cy + 1);
        }
    }
    // The fallback uses the menu check mark size, with the same extra pixel as the themed size.
    return CSize(::GetSystemMetrics(SM_CXMENUCHECK) + 1, ::GetSystemMetrics(SM_CYMENUCHECK) + 1);
}

void CRuzaVisualManager::OnDrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled) {
    // A BOOL may hold a nonzero value other than 1, and 2 would mean BST_INDETERMINATE, so checked
    // is normalised to 0 or 1. Note that the state goes before the highlight flag in the extended
    // call.
    OnDrawCheckBoxEx(pDC, rect, checked ? 1 : 0, highlighted, FALSE, enabled);
}

void CRuzaVisualManager::OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL,
                                          BOOL enabled) {
    CRuzaSystemData& sys = Sys();
    if (IsDrawOnGlass()) {
        rect.DeflateRect(1, 1);
        CRuzaDrawManager(*pDC).DrawRect(rect, enabled ? sys.colorWindow : sys.colorBarFace, sys.colorBarShadow);
        if (state == BST_CHECKED) {
            DrawGlyph(pDC, kGlyphCheck, rect, kGlyphBlack);
        }
        return;
    }
    if (highlighted) {
        // Drawn on the full rectangle before it shrinks, so the box painted next leaves the focus
        // mark visible round it. DrawFocusRect works by XOR: a second call on the same pixels
        // removes it.
        pDC->DrawFocusRect(rect);
    }
    rect.DeflateRect(1, 1);
    // The fill has to come before the two frames, which lie on its outer pixels. From a 16 by 16
    // rectangle the outer frame is 14 by 14 and the inner one 12 by 12.
    FillSolid(pDC, rect, enabled ? sys.colorWindow : sys.colorBarFace);
    Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarHighlight);
    rect.DeflateRect(1, 1);
    Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarLight);
    if (state == BST_CHECKED) {
        DrawGlyph(pDC, kGlyphCheck, rect, kGlyphBlack);
    } else if (state == BST_INDETERMINATE) {
        // Indeterminate: a checker in the DC's text and background colours.
        rect.DeflateRect(1, 1);
        CBrush brush;
        // If the brush cannot be created, the box keeps its plain fill. The local CBrush deletes
        // its GDI object when the block ends.
        if (CreateCheckerBrush(brush)) {
            pDC->FillRect(rect, &brush);
        }
    }
}

void CRuzaVisualManager::OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL,
                                           BOOL enabled) {
    CRuzaSystemData& sys = Sys();
    rect.DeflateRect(1, 1);
    // The darker border needs both flags, so hovering over a disabled button does not change it.
    // The dot below reuses this colour.
    const COLORREF clrBorder = highlighted && enabled ? sys.colorBarDarkShadow : sys.colorBarShadow;
    CRuzaDrawManager dm(*pDC);
    dm.DrawEllipse(rect, enabled ? sys.colorBarHighlight : sys.colorBarFace, clrBorder);
    if (on) {
        // The inset comes from the width and is applied to both axes, which suits a square
        // rectangle. For 15 by 15 the ring is 13 wide, the inset 4 and the dot 5 wide.
        const int inset = rect.Width() / 3;
        rect.DeflateRect(inset, inset);
        dm.DrawEllipse(rect, clrBorder, kNoColor);
    }
}

// ---------------------------------------------------------------- spin, date-time, calendar, expand box

void CRuzaVisualManager::OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal,
                                           CRuzaSpinButtonCtrl*) {
    rect.DeflateRect(1, 1);
    CRect rectButtons[2] = {rect, rect};
    if (horizontal) {
        // Index 0 is the right-hand button. With rect at (1,1,22,11) the width is 21, so the right
        // one spans 12 to 22 and the left one 1 to 12, sharing the edge without a gap.
        rectButtons[0].left = rect.right - rect.Width() / 2;  // right half
        rectButtons[1].right = rectButtons[0].left;           // left part
    } else {
        // Index 0 is the upper button. With rect at (1,1,11,21) the upper one ends at 11 and the
        // lower one starts at 12, which leaves one row of background between them.
        rectButtons[0].bottom -= rect.Height() / 2;  // upper half
        rectButtons[1].top = rectButtons[0].bottom + 1;
    }
    // Fills the area of both buttons at once, so it must come before the frames and glyphs.
    FillSmallButtonArea(pDC, rect);
    // Bit 1 presses the first button, bit 2 the second; both or none press
    // neither.
    const int pressed = (state & (CRuzaSpinButtonCtrl::kSpinFirstPressed | CRuzaSpinButtonCtrl::kSpinSecondPressed)) - 1;
    const int glyphState = (state & CRuzaSpinButtonCtrl::kSpinDisabled) ? kGlyphGrey : kGlyphBlack;
    // The row is the orientation and the column the button index, so the columns must keep the
    // order of rectButtons: up then down, right then left.
    static const int kGlyphs[2][2] = {{kGlyphArrowUp, kGlyphArrowDown}, {kGlyphArrowRightSmall, kGlyphArrowLeftSmall}};
    for (int i = 0; i < 2; ++i) {
        DrawSmallButtonFrame(pDC, rectButtons[i], pressed == i);
        DrawGlyph(pDC, kGlyphs[horizontal ? 1 : 0][i], rectButtons[i], glyphState);
    }
}

void CRuzaVisualManager::OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL,
                                                  CRuzaDateTimeCtrl*) {
    // The fill comes first because the frame and the arrow are painted over it; both helpers
    // choose between glass and normal drawing themselves.
    FillSmallButtonArea(pDC, rect);
    DrawSmallButtonFrame(pDC, rect, pressed);
    DrawGlyph(pDC, kGlyphArrowDown, rect, disabled ? kGlyphGrey : kGlyphBlack);
}

void CRuzaVisualManager::GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) {
    CRuzaSystemData& sys = Sys();
    const BOOL disabled = IsWindowDisabled(calendar);
    const BOOL highContrast = IsHighContrast();
    colors.clrCaption = sys.colorButtonFace;
    colors.clrCaptionText = disabled ? sys.colorGrayText : sys.colorButtonText;
    // High contrast swaps text and face colour to make the selection stand out, and it takes
    // precedence over the grey of a disabled calendar.
    colors.clrSelected = highContrast ? sys.colorButtonText : sys.colorButtonFace;
    colors.clrSelectedText = highContrast ? sys.colorButtonFace : (disabled ? sys.colorGrayText : sys.colorButtonText);
    colors.clrTodayBorder = kCalendarToday;
    // clrText and clrLine are written only for a disabled calendar. For an enabled one they keep
    // the caller's values, so the palette must be filled in before the call.
    if (disabled) {
        colors.clrText = sys.colorGrayText;
        colors.clrLine = sys.colorButtonLight;
    }
}

void CRuzaVisualManager::OnDrawExpandingBox(CDC* pDC, CRect rect, BOOL expanded, COLORREF clrFrame) {
    Frame(pDC, rect, clrFrame);
    // Leaves a gap between the frame and the sign. A 9 by 9 box at the origin shrinks to
    // (2,2,7,7), with its centre at (4,4).
    rect.DeflateRect(2, 2);
    CPen pen(PS_SOLID, 1, Sys().colorBarText);
    const CPoint centre = rect.CenterPoint();
    PenLine(pDC, rect.left, centre.y, rect.right, centre.y, &pen);
    // The horizontal stroke alone is a minus; a collapsed box adds the vertical one to make a
    // plus.
    if (!expanded) {
        PenLine(pDC, centre.x, rect.top, centre.x, rect.bottom, &pen);
    }
}

// ---------------------------------------------------------------- control borders and the calculator

void CRuzaVisualManager::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) {
    DrawBorderPair(pDC, rect, control, onGlass, Sys().colorBarShadow, Sys().colorBarDarkShadow, Sys().colorBarLight);
}

void CRuzaVisualManager::OnDrawControlNcBorder(CWnd* control) {
    // The lambda runs before DrawInWindowDC returns, so capturing by reference is fine. The glass
    // flag is read from the toolbar images at paint time.
    DrawInWindowDC(control, [&](CDC* pDC, const CRect& rect) {
        OnDrawControlBorder(pDC, rect, control, CRuzaToolBarImages::IsDrawOnGlass());
    });
}

void CRuzaVisualManager::OnDrawCalculatorBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) {
    // The flat colour and the upper sunken colour are the same here, so a popup and a list box on
    // a backstage page end up with the same outer frame.
    DrawBorderPair(pDC, rect, control, onGlass, Sys().colorButtonShadow, Sys().colorButtonShadow,
                   Sys().colorButtonLight);
}

void CRuzaVisualManager::OnDrawCalculatorNcBorder(CWnd* control) {
    DrawInWindowDC(control, [&](CDC* pDC, const CRect& rect) {
        OnDrawCalculatorBorder(pDC, rect, control, CRuzaToolBarImages::IsDrawOnGlass());
    });
}

BOOL CRuzaVisualManager::OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton*, int state, UINT,
                                                CRuzaCalculator*) {
    CRuzaSystemData& sys = Sys();
    // Only pushed and hot keys are filled; a key in another state keeps the background already on
    // the DC and gets just the raised frame.
    if (state == kButtonStatePushed || state == kButtonStateHot) {
        pDC->FillRect(rect, &sys.brushLight);
    }
    if (state == kButtonStatePushed) {
        Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    } else {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    }
    return TRUE;
}

// Paints the empty field only: the text argument is unnamed and unused, yet the result is TRUE.
BOOL CRuzaVisualManager::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CRuzaCalculator*) {
    pDC->FillRect(rect, &Sys().brushWindow);
    Frame3d(pDC, rect, Sys().colorBarShadow, Sys().colorBarHighlight);
    return TRUE;
}

COLORREF CRuzaVisualManager::GetCalculatorButtonTextColor(BOOL userCommand, UINT command) {
    // Tested first, so high contrast overrides the fixed key colours, user commands included.
    if (IsHighContrast()) {
        return Sys().colorBarText;
    }
    if (userCommand) {
        return kCalculatorUserKey;
    }
    // Command 0 and command 11 take the digit colour; another value, such as 5, takes the operator
    // colour.
    return command != 0 && command != kCalculatorPlainCommand ? kCalculatorOperatorKey : kCalculatorDigitKey;
}

// ---------------------------------------------------------------- edit buttons

BOOL CRuzaVisualManager::OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF&) {
    CRuzaSystemData& sys = Sys();
    const BOOL pressed = state == kButtonStatePushed;
    if (edit != NULL && edit->IsOnGlass()) {
        CRuzaDrawManager(*pDC).DrawRect(rect, pressed ? sys.colorButtonShadow : sys.colorButtonFace,
                                        sys.colorButtonText);
        return TRUE;
    }
    pDC->FillRect(rect, &sys.brushButtonFace);
    CRect rectFrame = rect;
    // The frame grows at the top, right and bottom but not at the left: a fill of (10,10,30,30)
    // gets a frame of (10,9,31,31), so three sides lie outside rect.
    rectFrame.top--;
    rectFrame.right++;
    rectFrame.bottom++;
    Frame(pDC, rectFrame, sys.colorButtonDarkShadow);
    rect.DeflateRect(1, 1);
    pDC->DrawEdge(rect, pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    return TRUE;
}

void CRuzaVisualManager::OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect) {
    pDC->FillRect(rect, &Sys().brushButtonFace);
    rect.DeflateRect(1, 1);
    // Both states are required, so a button that is pushed but no longer highlighted is drawn
    // raised.
    const BOOL pressed = button != NULL && button->IsPushed() && button->IsHighlighted();
    pDC->DrawEdge(rect, pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
}

HBRUSH CRuzaVisualManager::GetEditBackgroundBrush(CWnd* edit) {
    const HBRUSH window = (HBRUSH)Sys().brushWindow.GetSafeHandle();
    // The window brush serves an enabled, writable edit and also a NULL or windowless one. Only a
    // disabled or read-only edit goes on to ask for its parent's dialog background.
    if (edit == NULL || edit->GetSafeHwnd() == NULL ||
        (edit->IsWindowEnabled() && (edit->GetStyle() & ES_READONLY) == 0)) {
        return window;
    }
    CBrush* brush = GetDialogBackgroundBrush(edit->GetParent());
    // Falls back to the window brush when there is no dialog brush. In both cases the CBrush
    // object keeps ownership of the handle.
    return brush != NULL ? (HBRUSH)brush->GetSafeHandle() : window;
}

// ---------------------------------------------------------------- auxiliary frames and fills

void CRuzaVisualManager::OnDrawAuxSunkenFrame(CDC* pDC, CWnd*, CRect rect) {
    Frame3d(pDC, rect, Sys().colorBarShadow, Sys().colorBarHighlight);
    rect.DeflateRect(1, 1);
    Frame(pDC, rect, Sys().colorBarFace);
}

void CRuzaVisualManager::OnDrawAuxRaisedFrame(CDC* pDC, CWnd*, CRect rect) {
    // The top and left sides use the bar face colour, so on a background of that colour only the
    // right and bottom edges show.
    Frame3d(pDC, rect, Sys().colorBarFace, Sys().colorBarShadow);
}

void CRuzaVisualManager::OnFillAuxBackground(CDC* pDC, CWnd*, CRect rect) {
    FillSolid(pDC, rect, Sys().colorBarFace);
}

COLORREF CRuzaVisualManager::OnFillAuxCaption(CDC* pDC, CRect rect) {
    // The fill, the frame and the returned text colour all come from the inactive caption set,
    // with no active variant.
    pDC->FillRect(rect, &Sys().brushInactiveCaption);
    Frame(pDC, rect, Sys().colorInactiveBorder);
    return Sys().colorInactiveCaptionText;
}

void CRuzaVisualManager::OnFillAuxLightBackground(CDC* pDC, CWnd*, CRect rect) {
    FillSolid(pDC, rect, Sys().colorBarLight);
}

// ---------------------------------------------------------------- item list

COLORREF CRuzaVisualManager::OnFillItemListBackground(CDC* pDC, CRuzaItemListCtrl*, CRect rect, COLORREF& clrBack) {
    pDC->FillRect(rect, &Sys().brushWindow);
    // Reports the colour just painted, so the caller can use it as the text background.
    clrBack = Sys().colorWindow;
    return Sys().colorWindowText;
}

void CRuzaVisualManager::OnFillItemListGroup(CDC* pDC, CRuzaItemListCtrl* list, CRect rect) {
    // A NULL or windowless list gets the bar face here, unlike the panes in FillItemListPane,
    // where a NULL list gets the button face.
    const BOOL buttonFace = list != NULL && list->GetSafeHwnd() != NULL && !list->IsFlat();
    pDC->FillRect(rect, buttonFace ? &Sys().brushButtonFace : &Sys().brushBarFace);
}

COLORREF CRuzaVisualManager::OnFillItemListItemName(CDC* pDC, CRuzaItemListCtrl*, CRect rect, BOOL selected,
                                                    BOOL enabled) {
    CRuzaSystemData& sys = Sys();
    if (selected) {
        pDC->FillRect(rect, &sys.brushHighlight);
        // A disabled item keeps the selection fill and shows its state through grey text alone.
        return enabled ? sys.colorHighlightText : sys.colorGrayText;
    }
    pDC->FillRect(rect, &sys.brushBarFace);
    return enabled ? sys.colorBarText : sys.colorGrayText;
}

COLORREF CRuzaVisualManager::OnFillItemListDescription(CDC* pDC, CRuzaItemListCtrl* list, CRect rect) {
    return FillItemListPane(pDC, list, rect);
}

COLORREF CRuzaVisualManager::OnFillItemListCommands(CDC* pDC, CRuzaItemListCtrl* list, CRect rect) {
    return FillItemListPane(pDC, list, rect);
}

void CRuzaVisualManager::OnDrawItemListMarker(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL) {
    CRuzaSystemData& sys = Sys();
    // Paints the same background as the description pane so that the ellipse sits on a matching
    // area; the returned text colour is not needed.
    OnFillItemListDescription(pDC, list, rect);
    rect.DeflateRect(2, 2);
    CRuzaDrawManager(*pDC).DrawEllipse(rect, IsFlatList(list) ? sys.colorBarHighlight : sys.colorWindow,
                                       sys.colorHighlight);
    COLORREF clrSign = GetItemListDisabledTextColor(list);
    // kNoColor is not a paintable colour, so the sign falls back to grey text.
    if (clrSign == kNoColor) {
        clrSign = sys.colorGrayText;
    }
    // An "i": a two-pixel dot, and a stroke below it when there is room.
    const int x = rect.CenterPoint().x;
    // With an original rectangle of (0,0,20,20), rect is now (2,2,18,18) and x is 10, so the dot
    // covers columns 9 to 10 and rows 5 to 6.
    FillSolid(pDC, CRect(x - 1, rect.top + 3, x + 1, rect.top + 5), clrSign);
    // The stroke runs from top + 6 to bottom - 4, so a height of 10 would leave it empty and 11
    // gives one row. In the example above it covers rows 8 to 13.
    if (rect.Height() > 10) {
        FillSolid(pDC, CRect(x - 1, rect.top + 6, x + 1, rect.bottom - 4), clrSign);
    }
}

void CRuzaVisualManager::OnDrawItemListButton(CDC* pDC, CRuzaItemListCtrl*, CRect rect, BOOL highlighted,
                                              BOOL pressed) {
    // The themed version is tried first, and a nonzero result means the button is done; the
    // classic drawing below is the fallback.
    if (OnDrawComboDropButtonWinXP(pDC, rect, FALSE, pressed, highlighted)) {
        return;
    }
    pDC->FillRect(rect, &Sys().brushButtonFace);
    // A temporary button stands in as the owner because the item list has none to pass; it lives
    // until the call below has returned.
    CRuzaToolbarComboBoxButton owner;
    OnDrawComboDropButton(pDC, rect, FALSE, pressed, highlighted, &owner);
}
