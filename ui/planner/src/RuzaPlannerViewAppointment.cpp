// The base drawing of one appointment piece, which the month and week views
// use: fill, shadow, frame, times, icons, description, in that order.
#include "ui/planner/RuzaPlannerView.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/src/RuzaPlannerPieceSteps.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {

// The high byte is set, which no RGB() value has, so this marks "no colour" and cannot be mistaken
// for black. The steps below compare against it before they fill or correct the time colour.
constexpr COLORREF kRuzaPieceNoColor = 0xFF000000;

// Drawing flags the piece reads.
constexpr DWORD kPieceGradient = 0x0001;
constexpr DWORD kPieceRounded = 0x0002;
constexpr DWORD kPieceSelectionFrame = 0x0004;
constexpr DWORD kPieceBarTimesAsText = 0x0008;
constexpr DWORD kPieceNoImages = 0x0040;
constexpr DWORD kPieceNoRecurrenceIcon = 0x0080;
// The look's time colour is moved only where it reads below this on its
// fill, and only this far.
constexpr double kReadableTime = 3.0;

// A bar end at exactly 00:00:00 counts as having no time, so neither an icon nor a text is drawn
// there.
BOOL RuzaPieceHasTimeOfDay(const COleDateTime& t) {
    return t.GetHour() != 0 || t.GetMinute() != 0 || t.GetSecond() != 0;
}

// One piece being drawn: what the steps share.
struct RuzaPiece {
    CDC* pDC;
    CRuzaAppointment* pApp;
    const CRect record;
    DWORD border;
    DWORD flags;
    BOOL multi;
    BOOL bothEnds;
    BOOL zero;
    BOOL selected;
    BOOL rounded;
    BOOL selectionFrame;
    // The room still free. The steps take what they use off its sides, so their order decides
    // where times, icons and description land.
    CRect rect;
    CRgn region;
    COLORREF clrFill = kRuzaPieceNoColor;
    COLORREF clrFill2 = kRuzaPieceNoColor;
    COLORREF clrFrame = kRuzaPieceNoColor;
    COLORREF clrText = kRuzaPieceNoColor;
    COLORREF clrBack = kRuzaPieceNoColor;  // what the piece was filled with, when it was
    COleDateTime start;
    COleDateTime finish;
    CString strStart;
    CString strFinish;
    BOOL toolTip = FALSE;
    BOOL hasIcons = FALSE;

    // Start, finish and their texts are copied, so RuzaPieceMidnightTimes can change what is shown
    // without touching the appointment. Of the border value just the two low bits are kept, which
    // are compared with BorderStart and BorderFinish later.
    RuzaPiece(CDC* dc, CRuzaAppointment* app, const CRect& r, DWORD b, DWORD f)
        : pDC(dc), pApp(app), record(r), border(b & 3), flags(f), rect(r) {
        multi = app->IsAllDay() || app->IsMultiDay();
        bothEnds = !multi || border == 3;
        // The status is compared too, so an invalid or null date next to a valid one is not taken
        // for a zero-length appointment.
        zero = !multi && app->GetStart() == app->GetFinish() &&
               app->GetStart().GetStatus() == app->GetFinish().GetStatus();
        selected = app->IsSelected();
        rounded = (f & kPieceRounded) != 0;
        selectionFrame = (f & kPieceSelectionFrame) != 0;
        start = app->GetStart();
        finish = app->GetFinish();
        strStart = app->GetStartTimeText();
        strFinish = app->GetFinishTimeText();
    }
    BOOL ShowsStart() const { return (border & CRuzaAppointmentDrawStruct::BorderStart) != 0; }
    BOOL ShowsFinish() const { return (border & CRuzaAppointmentDrawStruct::BorderFinish) != 0; }
};

// A timed appointment across midnight: the piece that shows only one end
// shows midnight of the finish's day as its other end.
void RuzaPieceMidnightTimes(RuzaPiece& p) {
    // An appointment from Monday 22:00 to Tuesday 02:00 shows 22:00 and midnight on its first
    // piece, midnight and 02:00 on its last. A piece with both border bits or with none keeps the
    // real times.
    if (p.multi || IsOneDay(p.start, p.finish)) return;
    const COleDateTime midnight = RuzaPlannerDateOnly(p.pApp->GetFinish());
    CString text = FormatTime(midnight, TIME_NOSECONDS, FALSE);
    text.MakeLower();
    if (p.border == CRuzaAppointmentDrawStruct::BorderStart) {
        p.finish = midnight;
        p.strFinish = text;
    } else if (p.border == CRuzaAppointmentDrawStruct::BorderFinish) {
        p.start = midnight;
        p.strStart = text;
    }
}

// Rounded pieces draw inside a round-cornered region; square ends where a
// bar continues. Without rounding the piece only narrows.
void RuzaPieceShape(RuzaPiece& p) {
    CRect& r = p.rect;
    // A selected timed piece without a selection frame keeps its full width here, because
    // RuzaPieceBackground fills that width as the highlight and takes the 5 pixels off afterwards.
    // The later steps then start at the same left edge as on an unselected piece.
    if (!p.rounded) {
        if (p.multi)
            r.DeflateRect(3, 0);
        else if (!p.selected || p.selectionFrame)
            r.DeflateRect(p.selectionFrame ? 3 : 5, 0);
        return;
    }
    int insetLeft = 3;
    int insetRight = 3;
    if (p.multi) {
        if (!p.bothEnds) {
            if (!p.ShowsStart()) insetLeft = 0;
            if (!p.ShowsFinish()) insetRight = 0;
        }
        // A selected bar is one pixel taller at top and bottom while the region is made, which
        // gives the frame room outside the fill. The last line of this function takes the extra
        // pixels off rect again.
        if (p.selected) r.InflateRect(0, 1);
    } else if (p.selected) {
        if (p.selectionFrame)
            r.InflateRect(0, 1);
        else
            insetLeft = insetRight = 0;
    }
    r.left += insetLeft;
    r.right -= insetRight;
    p.region.CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, 5, 5);
    if (p.multi && !p.bothEnds) {
        if (!p.ShowsStart()) {
            CRgn square;
            // The strip covers the two left corners that the round region cuts away, which gives
            // the continuing side a straight edge. It reaches one pixel past the rectangle.
            square.CreateRectRgn(r.left - 1, r.top, r.left + 3, r.bottom);
            p.region.CombineRgn(&p.region, &square, RGN_OR);
        }
        if (!p.ShowsFinish()) {
            CRgn square;
            square.CreateRectRgn(r.right - 4, r.top, r.right + 1, r.bottom);
            p.region.CombineRgn(&p.region, &square, RGN_OR);
        }
    }
    // Our own: the piece stays inside the caller's clip (the region is
    // combined with it, not put in its place); the caller's clip comes
    // back at the end.
    p.pDC->SelectClipRgn(&p.region, RGN_AND);
    // Matches the two InflateRect calls above: rect returns to its height, while the region keeps
    // the extra rows for FrameRgn.
    if (p.selected && (p.multi || p.selectionFrame)) r.DeflateRect(0, 1);
}

void RuzaPieceSolid(CDC* pDC, const CRect& rect, COLORREF clr) {
    if (clr == kRuzaPieceNoColor) return;
    CBrush brush(clr);
    pDC->FillRect(rect, &brush);
}

void RuzaPieceBackground(RuzaPiece& p, CRuzaPlannerView* pView) {
    const BOOL gradient = (p.flags & kPieceGradient) != 0;
    // Without a gradient, a timed appointment that has no colour of its own is left unfilled.
    // clrBack then keeps the no-colour value, which tells RuzaPieceTimeTexts to use the time
    // colour unchanged.
    if (!p.selected || p.selectionFrame) {
        if (gradient) {
            CRuzaDrawManager dm(*p.pDC);
            dm.FillGradient(p.rect, p.clrFill, p.clrFill2, TRUE, 0, 0);
            p.clrBack = p.clrFill2;
        } else if (p.pApp->GetBackgroundColor() != kRuzaPieceNoColor || p.multi) {
            RuzaPieceSolid(p.pDC, p.rect, p.clrFill);
            p.clrBack = p.clrFill;
        }
    } else {
        // The highlight covers the full width first; after that rect is narrowed to where an
        // unselected piece would begin: 3 pixels when rounded, 5 when not.
        RuzaPieceSolid(p.pDC, p.rect, p.clrFill);
        p.clrBack = p.clrFill;
        if (!p.multi) p.rect.DeflateRect(p.rounded ? 3 : 5, 0);
    }
    if (pView->IsDrawShadow() && !p.selected) {
        CRect shadow = p.rect;
        shadow.bottom += 1;
        CRuzaDrawManager dm(*p.pDC);
        dm.DrawShadow(shadow, 5, 100, 75, NULL, NULL, (COLORREF)-1, TRUE);
    }
}

void RuzaPieceFrame(RuzaPiece& p) {
    CDC* pDC = p.pDC;
    CRect& r = p.rect;
    if (p.rounded) {
        // FrameRgn follows the region rather than rect, so the straight ends of a continuing bar
        // and the extra rows of a selected one are framed too. An unselected timed piece gets no
        // frame.
        if (p.multi || (p.selected && p.selectionFrame)) {
            CBrush brush(p.clrFrame);
            const int w = (p.multi && !p.selected) ? 1 : 2;
            pDC->FrameRgn(&p.region, &brush, w, w);
        }
    } else if (p.multi) {
        RuzaPlannerDrawBarFrame(pDC, r, p.clrFrame, p.bothEnds, p.ShowsStart(), p.ShowsFinish(), p.selected);
    } else if (p.selected && p.selectionFrame) {
        CRect inner = r;
        inner.DeflateRect(1, 0);
        pDC->Draw3dRect(inner, p.clrFrame, p.clrFrame);
        inner.InflateRect(1, 1);
        pDC->Draw3dRect(inner, p.clrFrame, p.clrFrame);
    }
    if (p.rounded)
        r.DeflateRect(p.multi ? 1 : 3, 0);
    else if (p.selectionFrame)
        r.DeflateRect(p.multi ? 1 : 2, 0);
}

void RuzaPieceTimeIcons(RuzaPiece& p, CRuzaPlannerView* pView, const CSize& icon) {
    CRect& r = p.rect;
    const int y = r.top + (r.Height() - icon.cy) / 2;
    if (p.multi) {
        if (p.ShowsStart() && RuzaPieceHasTimeOfDay(p.start)) {
            pView->DrawClockIcon(p.pDC, CPoint(r.left + 1, y), p.start);
            r.left += icon.cx + 3;
        }
        if (p.ShowsFinish() && RuzaPieceHasTimeOfDay(p.finish)) {
            pView->DrawClockIcon(p.pDC, CPoint(r.right - icon.cx - 1, y), p.finish);
            r.right -= icon.cx + 3;
        }
        return;
    }
    // With 16-pixel icons the start needs 48 pixels and then takes 19; the finish needs 64 of what
    // is left, so 83 in all. The finish is thus never drawn without the start.
    if (r.Width() >= 3 * icon.cx) {
        pView->DrawClockIcon(p.pDC, CPoint(r.left + 1, y), p.start);
        r.left += icon.cx + 3;
    }
    if (r.Width() >= 4 * icon.cx && pView->IsDrawTimeFinish()) {
        pView->DrawClockIcon(p.pDC, CPoint(r.left + 1, y), p.finish);
        r.left += icon.cx + 3;
    }
    p.toolTip = TRUE;
}

void RuzaPieceTimeTexts(RuzaPiece& p, CRuzaPlannerView* pView) {
    if (p.strStart.IsEmpty()) return;
    CDC* pDC = p.pDC;
    CRect& r = p.rect;
    const COLORREF clrTime = CRuzaVisualManager::GetInstance()->GetAppointmentTextColor(
        pView, p.selected ? p.pApp : NULL, !p.multi, p.flags);
    if (clrTime != kRuzaPieceNoColor) {
        // The look's time colour is a shade of the view's colour: on an item
        // of its own colour it is darkened (hue kept) until it reads.
        COLORREF readable = clrTime;
        if (p.clrBack != kRuzaPieceNoColor) {
            const COLORREF back = (p.flags & kPieceGradient) != 0
                                      ? CRuzaVisualManager::WorseBack(clrTime, p.clrFill, p.clrFill2)
                                      : p.clrBack;
            if (CRuzaVisualManager::ContrastRatio(clrTime, back) < kReadableTime)
                readable = CRuzaVisualManager::ReadableOn(clrTime, back, kReadableTime);
        }
        pDC->SetTextColor(readable);
    }
    // The slot width comes from one sample time, not from the actual texts, so right-aligned times
    // line up from piece to piece.
    const int sw = pDC->GetTextExtent(RuzaPlannerTimeSample()).cx;
    const int bw = pDC->GetTextExtent(CString(_T(" "))).cx;
    const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // If a sample time is 40 pixels wide and a space 4, a timed piece needs 88 pixels and a bar
    // 132. With less, no time is drawn and the tooltip is asked for.
    if (r.Width() < (p.multi ? 3 : 2) * (sw + bw)) {
        p.toolTip = TRUE;
    } else if (p.multi) {
        if (p.ShowsStart() && RuzaPieceHasTimeOfDay(p.start)) {
            CRect t(r.left + 2, r.top, r.left + 2 + sw, r.bottom - 1);
            pDC->DrawText(p.strStart, t, format);
            r.left = t.right + bw;
        }
        if (p.ShowsFinish() && RuzaPieceHasTimeOfDay(p.finish)) {
            CRect t(r.right - 3 - sw, r.top, r.right - 3, r.bottom - 1);
            pDC->DrawText(p.strFinish, t, format);
            r.right = t.left - bw;
        }
    } else {
        CRect t(r.left, r.top, r.left + sw, r.bottom - 1);
        pDC->DrawText(p.strStart, t, format);
        r.left = t.right + bw;
        // Measured after the start has taken its slot: with 40-pixel times, 120 pixels must
        // remain. Given that room, a zero-length appointment shows its start alone and does not
        // ask for the tooltip.
        if (!pView->IsDrawTimeFinish() || r.Width() < 3 * sw) {
            p.toolTip = TRUE;
        } else if (!p.zero) {
            t.SetRect(r.left, r.top, r.left + sw, r.bottom - 1);
            pDC->DrawText(p.strFinish, t, format);
            r.left = t.right + bw;
        }
    }
    pDC->SetTextColor(p.clrText);
}

void RuzaPieceTimes(RuzaPiece& p, CRuzaPlannerView* pView) {
    if (p.pApp->IsAllDay()) return;
    const CSize icon = pView->GetClockIconSize();
    const BOOL wantIcons = pView->IsDrawTimeAsIcons() || (p.multi && (p.flags & kPieceBarTimesAsText) == 0);
    if (wantIcons && icon.cx > 0 && icon.cy > 0)
        RuzaPieceTimeIcons(p, pView, icon);
    else
        RuzaPieceTimeTexts(p, pView);
}

// Where the record's text and in-place editor go.
void RuzaPieceRecordRects(const RuzaPiece& p, CRuzaAppointmentDrawStructEx* pEx) {
    if (pEx == NULL) return;
    // The left edge comes from rect, already past the start time, but the right edge comes from
    // the record, so the room taken by a bar's finish time is not subtracted.
    int right = p.record.right;
    if (!p.multi && p.selectionFrame) right -= 4;
    if (p.multi && !p.rounded) right -= 3;
    CRect r(p.rect.left, p.rect.top, right, p.rect.bottom);
    CRect edit = r;
    // On a bar the editor starts again from the record's left edge and so covers the start time as
    // well. With rounding, a real end is set 4 pixels in and a continuing one is not.
    if (p.multi && p.rounded) {
        edit.left = p.record.left + (p.ShowsStart() ? 4 : 0);
        if (p.ShowsFinish()) edit.right -= 4;
    } else if (p.multi) {
        edit.left = p.record.left + 3;
        edit.InflateRect(0, 1);
        if (!p.ShowsStart()) edit.left -= 1;
        if (!p.ShowsFinish()) edit.right += 1;
    }
    edit.DeflateRect(1, 0);
    pEx->SetRectEdit(edit);
    r.DeflateRect(1, 0);
    pEx->SetRectText(r);
}

// The recurrence and image icons; FALSE when they used up the room for
// the description.
BOOL RuzaPieceIcons(RuzaPiece& p) {
    CRuzaPlannerManagerCtrl::EnsureViewImages();
    const CSize image = CRuzaPlannerManagerCtrl::GetViewImageSize();
    if (image.cx == 0 && image.cy == 0) return TRUE;
    CRect& r = p.rect;
    int x = r.left + 1;
    CArray<int, int> icons;
    BOOL roomLeft = TRUE;
    // The recurrence icon wants more than one and a half image widths, 24 pixels for 16-pixel
    // images. If it does not fit it is left out and roomLeft stays TRUE, unlike with the
    // appointment's own images.
    if (p.pApp->IsRecurrenceClone() && (p.flags & kPieceNoRecurrenceIcon) == 0 && 1.5 * image.cx < r.right - x) {
        icons.Add(p.pApp->IsRecurrenceException() ? 1 : 0);
        x += image.cx;
    }
    const CList<int, int>& images = p.pApp->GetImages();
    if (!images.IsEmpty() && (p.flags & kPieceNoImages) == 0) {
        for (POSITION pos = images.GetHeadPosition(); pos != NULL;) {
            const int index = images.GetNext(pos);
            // The first image without room ends the list. Those already added are still drawn, but
            // the FALSE result makes RuzaPieceDescription drop the text and ask for the tooltip.
            if (image.cx >= r.right - x) {
                roomLeft = FALSE;
                break;
            }
            x += image.cx;
            icons.Add(index);
        }
    }
    if (icons.GetSize() == 0) return roomLeft;
    CPoint pt(r.left + 1, r.top + (r.Height() - image.cy) / 2);
    // On a bar the icons and the description are centred as one group if they fit together;
    // hasIcons then keeps RuzaPieceDescription from centring the text a second time.
    if (p.multi) {
        const int total = (int)icons.GetSize() * image.cx + p.pDC->GetTextExtent(p.pApp->GetDescription()).cx;
        if (total < r.right - r.left) pt.x = (r.right - r.left - total) / 2 + r.left + 1;
    }
    for (INT_PTR i = 0; i < icons.GetSize(); ++i) {
        CRuzaPlannerManagerCtrl::DrawViewImage(p.pDC, pt, icons[i]);
        pt.x += image.cx;
    }
    r.left = pt.x + 1;
    p.hasIcons = TRUE;
    return roomLeft;
}

void RuzaPieceDescription(RuzaPiece& p, BOOL roomLeft) {
    const CString text = p.pApp->GetDescription();
    if (text.IsEmpty()) return;
    if (!roomLeft) {
        p.toolTip = TRUE;
        return;
    }
    const CRect& rect = p.rect;
    CRect r(rect.left + 4, rect.top, rect.right - 1, rect.bottom - 1);
    const int tw = p.pDC->GetTextExtent(text).cx;
    // With rect from 0 to 200 and a text 100 wide, r.left goes from 4 to (200 - 4 - 100 - 1) / 2 +
    // 4 = 51. Timed pieces stay left-aligned.
    if (p.multi && !p.hasIcons && tw < rect.right - r.left - 1)
        r.left = (rect.right - r.left - tw - 1) / 2 + r.left;
    p.pDC->DrawText(text, r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (r.Width() < tw) p.toolTip = TRUE;
}

}  // namespace

void CRuzaPlannerView::DrawClockIcon(CDC* pDC, const CPoint& pt, const COleDateTime& time) {
    if (pDC == NULL || m_pPlanner == NULL || m_pPlanner->GetClockIcons() == NULL) return;
    m_pPlanner->GetClockIcons()->DrawIcon(pDC, pt, time);
}

void CRuzaPlannerView::DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || pApp == NULL || pDS == NULL) return;
    const DWORD flags = m_pPlanner != NULL ? m_pPlanner->GetDrawFlags() : 0;
    RuzaPiece p(pDC, pApp, pDS->GetRect(), pDS->GetBorder(), flags);
    RuzaPieceMidnightTimes(p);

    // Our own: the caller's clip region, text colour and background mode
    // come back at the end.
    CRgn callerClip;
    // GetClipRgn copies into an existing region, so an empty one is made first. It returns 1 when
    // a clip region is set; if there was none, passing NULL at the end removes ours.
    callerClip.CreateRectRgn(0, 0, 0, 0);
    const BOOL hadClip = ::GetClipRgn(pDC->GetSafeHdc(), (HRGN)callerClip.GetSafeHandle()) == 1;
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldBkColor = pDC->GetBkColor();

    RuzaPieceShape(p);

    const COLORREF clrWindowFrame = GetGlobalData().colorWindowFrame;
    p.clrFill = p.clrFill2 = pApp->GetBackgroundColor();
    p.clrFrame = clrWindowFrame;
    p.clrText = pApp->GetTextColor();
    COLORREF clrFrameUnused = clrWindowFrame;
    CRuzaVisualManager::GetInstance()->GetAppointmentColors(this, p.selected, !p.multi, flags, p.clrFill, p.clrFill2,
                                                            clrFrameUnused, p.clrFrame, p.clrText);

    RuzaPieceBackground(p, this);
    const COLORREF oldText = pDC->SetTextColor(p.clrText);
    RuzaPieceFrame(p);
    RuzaPieceTimes(p, this);
    auto* pEx = dynamic_cast<CRuzaAppointmentDrawStructEx*>(pDS);
    // Must run after the times and before the icons: the text rectangle begins behind the start
    // time but still includes the icons.
    RuzaPieceRecordRects(p, pEx);
    const BOOL roomLeft = RuzaPieceIcons(p);
    RuzaPieceDescription(p, roomLeft);

    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldBkMode);
    pDC->SetBkColor(oldBkColor);
    if (p.rounded) pDC->SelectClipRgn(hadClip ? &callerClip : NULL);
    if (pEx != NULL) pEx->SetToolTipNeeded(p.toolTip);
}
