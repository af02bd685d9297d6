// The toolbar's layout: its size for a length or docking mode, where rows
// wrap, each button's rectangle, the buttons hidden for lack of room and
// the window fitted to its content.
#include "ui/toolbars/RuzaToolBar.h"

#include "controls/rebar.h"

#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaTabWndQuery.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <optional>

namespace {
constexpr int kLayoutLeadingOffset = 1;  // before the first button along the main axis
constexpr int kLayoutRowGap = 5;          // between wrapped rows; the strip under a wrapped button
// Stands for "no limit" as a width or height in WrapButtons, and as the extent of a stretched side
// in CalcLayout. AdjustSizeToLayout recognises that extent by an exact compare and replaces it
// with the parent's, so both places must use the same value.
constexpr int kLayoutUnbounded = 32767;
constexpr int kCustomizeRedrawMargin = 10;
constexpr int kRoundCorner = 4;

BOOL LayoutIsSeparator(const CRuzaToolbarButton* button) { return (button->m_nStyle & TBBS_SEPARATOR) != 0; }

// A NULL parent, or one of another class, makes the downcast give NULL and the answer FALSE, so
// callers can pass GetParent() unchecked.
BOOL InReBar(CWnd* parent) {
    const auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, parent);
    return bar != NULL && bar->IsReBar();
}
}  // namespace

// Returns the font that was selected before. The caller must select it back when its measuring is
// done, because the DC must not be released with the layout font still in it.
CFont* CRuzaToolBar::SelectLayoutFont(CDC& dc) const {
    auto* self = const_cast<CRuzaToolBar*>(this);
    if (IsHorizontal())
        return self->SelectDefaultFont(&dc);
    return dc.SelectObject(&GetGlobalData().fontVertical);
}

BOOL CRuzaToolBar::IsDockedBar() const { return GetParentDockBar() != NULL; }

// ---------------------------------------------------------------- wrapping

int CRuzaToolBar::WrapButtons(int width, int height, CDC* dc, int defaultWidth, int defaultHeight) {
    // A DC of the bar's own only when the caller has none to measure with.
    std::optional<CClientDC> clientDC;
    // Stays NULL when the caller passed a DC. In that case the caller must already have selected
    // the layout font, and the font is left alone at the end.
    CFont* oldFont = NULL;
    if (dc == NULL) {
        clientDC.emplace(this);
        dc = &*clientDC;
        oldFont = SelectLayoutFont(*clientDC);
    }
    CRect client;
    GetClientRect(&client);
    int x = 0;
    int y = client.top;
    int rows = 0;
    // A floating frame is fitted to the rows afterwards, so its present client height must not
    // limit how many rows the buttons may take.
    if (IsFloating())
        height = kLayoutUnbounded;
    // One negative default is enough to replace both, so a caller cannot supply just a width or
    // just a height.
    if (defaultWidth < 0 || defaultHeight < 0) {
        defaultWidth = GetColumnWidth();
        defaultHeight = GetRowHeight();
    }
    const BOOL horz = IsHorizontal();
    // A docked horizontal bar keeps room at its end for the customize button. A floating bar does
    // not show that button, so its rows get the full width.
    if (m_pCustomizeBtn != NULL && horz && !IsFloating()) {
        width -= m_pCustomizeBtn->OnCalculateSize(dc, CSize(defaultWidth, defaultHeight), horz).cx;
    }
    CRuzaToolbarButton* previous = NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            break;
        // Cleared before the checks below, so that a break left by an earlier pass with another
        // width cannot survive on a button this pass skips.
        button->m_bWrap = FALSE;
        if (pos == NULL && m_pCustomizeBtn != NULL)
            break;  // the customize button is never wrapped
        if (!button->m_bVisible)
            continue;
        CSize size = button->OnCalculateSize(dc, CSize(defaultWidth, defaultHeight), horz);
        // A separator that would open a row takes no room, so the row starts with the button after
        // it.
        if (x == 0 && LayoutIsSeparator(button))
            size = CSize(0, 0);
        // The break is recorded on the last button of the full row, not on the one that moves
        // down. With width 50 and buttons of 23 by 22, x runs 0, 23, 46; the third button would
        // end at 69, so the second gets m_bWrap and y grows by 22 + 5 = 27. A separator does not
        // start a new row, the first visible button has nothing before it to break after, and once
        // the height is used up the remaining buttons run on along the last row.
        if (x + size.cx > width && y + size.cy < height && !LayoutIsSeparator(button) && previous != NULL) {
            previous->m_bWrap = TRUE;
            x = 0;
            y += size.cy + kLayoutRowGap;
            ++rows;
        }
        previous = button;
        x += size.cx;
    }
    if (oldFont != NULL)
        clientDC->SelectObject(oldFont);
    // Counts breaks plus the row in progress, so a bar without buttons still reports one row.
    return rows + 1;
}

// The result is the set of m_bWrap flags left on the buttons by the last WrapButtons call, which
// CalcButtonsExtent and AdjustLocations then read. Trial calls overwrite those flags, so each path
// must end with a call for the width it settled on.
void CRuzaToolBar::FitButtonsToLength(int length, BOOL lengthIsHeight) {
    CClientDC dc(this);
    CFont* oldFont = SelectLayoutFont(dc);
    const int cx = GetColumnWidth();
    const int cy = GetRowHeight();
    if (!lengthIsHeight) {
        // Despite the name this is the count at width 0, where the bar breaks into as many rows as
        // it can. If the wanted length gives the same count, there is nothing to search for.
        const int rowsMin = WrapButtons(0, kLayoutUnbounded, &dc, cx, cy);
        const int rowsWanted = WrapButtons(length, kLayoutUnbounded, &dc, cx, cy);
        if (rowsMin != rowsWanted) {
            int low = 0;
            int high = length;
            // Finds the narrowest width that keeps the wanted row count, so that a wide length
            // does not leave empty space. Three buttons of 23 in length 60 make two rows, and the
            // search closes in on 46, since at 45 the second button no longer fits beside the
            // first.
            while (low < high) {
                const int mid = (low + high) / 2;
                if (WrapButtons(mid, kLayoutUnbounded, &dc, cx, cy) == rowsWanted) {
                    // When this makes high equal to low the loop ends, and the flags already fit
                    // because the last trial used this very width.
                    high = mid;
                } else if (low == mid) {
                    // Here high is low + 1 and the trial at mid has just left the flags of a
                    // narrower layout, so the buttons are wrapped again for high.
                    WrapButtons(high, kLayoutUnbounded, &dc, cx, cy);
                    break;
                } else {
                    low = mid;
                }
            }
        }
        const CSize size = CalcButtonsExtent(FALSE);
        // Wrapped once more for the measured extent, which includes the leading offset: in the
        // example above 1 + 46 = 47, still two rows.
        WrapButtons(size.cx, kLayoutUnbounded, &dc, cx, cy);
    } else {
        // Starts from a single row. If that row is already as tall as the wanted height or taller,
        // no search is made and the row is kept.
        WrapButtons(kLayoutUnbounded, kLayoutUnbounded, &dc, cx, cy);
        CSize size = CalcButtonsExtent(FALSE);
        if (length > size.cy) {
            // Our own rule: the width grows by at least one pixel a step, so
            // that a button width of 0 cannot stall the search.
            const int step = std::max(1, (int)GetButtonSize().cx);
            int width = 0;
            // Widens from one button upwards and stops at the first width whose rows fit the
            // height. With rows of 22 and gaps of 5, three rows are 76 tall and two are 49, so a
            // length of 60 keeps widening at three rows and stops at two. The bound on width ends
            // the search when even one row stays too tall.
            do {
                width += step;
                WrapButtons(width, kLayoutUnbounded, &dc, cx, cy);
                size = CalcButtonsExtent(FALSE);
            } while (length < size.cy && width < kLayoutUnbounded);
        }
        WrapButtons(size.cx, kLayoutUnbounded, &dc, cx, cy);
    }
    dc.SelectObject(oldFont);
}

// ---------------------------------------------------------------- sizes

CSize CRuzaToolBar::CalcButtonsExtent(BOOL vertical) {
    // Measures with the m_bWrap flags as they stand, so in a horizontal layout the buttons must
    // have been wrapped first. An empty bar reports the size of one button rather than nothing.
    if (m_Buttons.IsEmpty())
        return GetButtonSize();
    CClientDC dc(this);
    CFont* oldFont = SelectLayoutFont(dc);
    const int cx = GetColumnWidth();
    const int cy = GetRowHeight();
    // One cell is the smallest result, even when the buttons present measure zero.
    CSize result(cx, cy);
    const int startX = vertical ? 0 : kLayoutLeadingOffset;
    const int startY = vertical ? kLayoutLeadingOffset : 0;
    int x = startX;
    int y = startY;
    const BOOL horz = !vertical;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            break;
        // The last entry is the customize button, which a floating bar hides, so it must not widen
        // the frame.
        if (pos == NULL && m_pCustomizeBtn != NULL && IsFloating())
            break;
        // m_bLabelsTaller and m_nMaxBtnHeight both come from CalcMaxTextLabelHeight, which has to
        // run before this method, or heights from an earlier label state are used.
        const CSize defaultSize(cx, m_bLabelsTaller ? GetButtonSize().cy : cy);
        CSize size = button->OnCalculateSize(&dc, defaultSize, horz);
        if (m_bLabelsTaller)
            size.cy = m_nMaxBtnHeight;
        if (horz) {
            // A separator at either end of a row has nothing to separate and takes no room.
            // AdjustLocations hides the one at the start in the same way.
            if (LayoutIsSeparator(button) && (x == startX || button->m_bWrap))
                size = CSize(0, 0);
            // The extent is the far edge of the widest row, leading offset included: two buttons
            // of 23 give 1 + 23 + 23 = 47.
            result.cx = std::max((int)result.cx, x + (int)size.cx);
            result.cy = std::max((int)result.cy, y + (int)size.cy);
            x += size.cx;
            // The row step has to match the one in AdjustLocations, otherwise the measured height
            // and the placed rows drift apart.
            if (button->m_bWrap) {
                x = startX;
                y += cy + kLayoutRowGap;
            }
        } else {
            result.cx = std::max((int)result.cx, x + (int)size.cx);
            result.cy = std::max((int)result.cy, y + (int)size.cy);
            x = startX;
            y += size.cy;
        }
    }
    dc.SelectObject(oldFont);
    return result;
}

// Returns the tallest button with text below and sets m_bLabelsTaller as a side effect. It does
// not store the height itself; callers put the result in m_nMaxBtnHeight. Without text labels, or
// on a vertical bar, the flag is cleared and the result is 0.
int CRuzaToolBar::CalcMaxTextLabelHeight() {
    m_bLabelsTaller = FALSE;
    if (!m_bTextLabels || !IsHorizontal())
        return 0;
    CClientDC dc(this);
    CFont* oldFont = SelectDefaultFont(&dc);
    int tallest = 0;
    const CSize buttonSize = GetButtonSize();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        // Depends on m_bTextBelow, which AdjustLayout sets before it asks for a size.
        if (button == NULL || !button->m_bTextBelow)
            continue;
        // The text is fetched before measuring, since an empty label would give too small a
        // height.
        if (button->m_strText.IsEmpty())
            LoadButtonTextFromCommand(button);
        tallest = std::max(tallest, (int)button->OnCalculateSize(&dc, buttonSize, TRUE).cy);
    }
    dc.SelectObject(oldFont);
    // Strictly taller: with buttons 22 high, a tallest label button of 22 leaves the flag FALSE
    // and one of 36 sets it.
    m_bLabelsTaller = tallest > buttonSize.cy;
    return tallest;
}

// Wraps for the given length and returns the bare extent of the buttons; unlike CalcLayout it does
// not add the borders. Outside a dock bar the resulting length is remembered in m_nMRUWidth for
// later floating layouts.
CSize CRuzaToolBar::CalcSize(int length, BOOL lengthIsHeight) {
    // A zero size left by an earlier CalcLayout would make the customize button measure as nothing
    // here.
    if (m_pCustomizeBtn != NULL)
        m_pCustomizeBtn->m_bZeroSize = FALSE;
    m_nMaxBtnHeight = CalcMaxTextLabelHeight();
    FitButtonsToLength(length, lengthIsHeight);
    const CSize size = CalcButtonsExtent(!IsHorizontal());
    if (GetParentDockBar() == NULL)
        m_nMRUWidth = IsHorizontal() ? size.cx : size.cy;
    return size;
}

CSize CRuzaToolBar::CalcLayout(DWORD mode, int length) {
    if (m_pCustomizeBtn != NULL)
        m_pCustomizeBtn->m_bZeroSize = FALSE;
    m_nMaxBtnHeight = CalcMaxTextLabelHeight();
    const DWORD barStyle = GetBarStyle();
    // Starting from an empty rectangle, the inside rectangle's width and height are the change the
    // borders make, negative when they take room. With 2 pixels on each side the width is -4:
    // adding it turns an outer length of 100 into 96 for the buttons, and subtracting it later
    // turns 96 back into 100.
    auto borders = [this, mode]() {
        CRect inside(0, 0, 0, 0);
        CalcInsideRect(inside, (mode & LM_HORZ) != 0);
        return inside;
    };
    // The first matching mode wins, so the order matters: a request for the remembered width comes
    // before the docking modes, and those before an explicit length. A bar of fixed size keeps its
    // present row breaks.
    if ((barStyle & CBRS_SIZE_FIXED) == 0) {
        const BOOL dynamic = (barStyle & CBRS_SIZE_DYNAMIC) != 0;
        if (dynamic && (mode & LM_MRUWIDTH) != 0) {
            FitButtonsToLength(m_nMRUWidth, FALSE);
        } else if (dynamic && (mode & LM_HORZDOCK) != 0) {
            FitButtonsToLength(kLayoutUnbounded, FALSE);
        } else if (dynamic && (mode & LM_VERTDOCK) != 0) {
            // Length 0 puts a break after nearly every button, which gives a column.
            FitButtonsToLength(0, FALSE);
        } else if (dynamic && length != -1) {
            const CRect inside = borders();
            length += (mode & LM_LENGTHY) != 0 ? inside.Height() : inside.Width();
            FitButtonsToLength(length, (mode & LM_LENGTHY) != 0);
        } else if (dynamic && (barStyle & CBRS_FLOATING) != 0) {
            FitButtonsToLength(m_nMRUWidth, FALSE);
        } else {
            FitButtonsToLength((mode & LM_HORZ) != 0 ? kLayoutUnbounded : 0, FALSE);
        }
    }
    CSize size = CalcButtonsExtent((mode & LM_HORZ) == 0);
    // With no customize command and no hidden buttons the customize button has nothing to offer.
    // It is set to zero size and the bar measured again, so no gap is left for it. The list of
    // hidden buttons is the one from the last placing.
    if (m_pCustomizeBtn != NULL && m_pCustomizeBtn->m_iCustomizeCmdId <= 0 &&
        m_pCustomizeBtn->m_lstInvisibleButtons.IsEmpty()) {
        m_pCustomizeBtn->m_bZeroSize = TRUE;
        size = CalcButtonsExtent((mode & LM_HORZ) == 0);
    }
    // Stored before the borders are added, because FitButtonsToLength takes the width of the
    // buttons alone. A layout without LM_COMMIT is a trial and leaves the remembered width as it
    // was.
    if ((mode & LM_COMMIT) != 0 && (barStyle & CBRS_FLOATING) != 0 && (barStyle & CBRS_SIZE_DYNAMIC) != 0 &&
        (mode & LM_HORZ) != 0)
        m_nMRUWidth = size.cx;
    const CRect inside = borders();
    size.cy -= inside.Height();
    size.cx -= inside.Width();
    if ((mode & LM_STRETCH) != 0) {
        if ((mode & LM_HORZ) != 0)
            size.cx = std::max((int)size.cx, kLayoutUnbounded);
        else
            size.cy = std::max((int)size.cy, kLayoutUnbounded);
    }
    RebuildMnemonicMap();
    return size;
}

// ---------------------------------------------------------------- placing the buttons

CSize CRuzaToolBar::MeasureCustomizeReserve(CDC& dc, const CRect& rc, CSize defaultSize, BOOL horz) {
    // Emptied at the start of a placing pass; AdjustLocations fills it again with the buttons that
    // find no room.
    m_pCustomizeBtn->m_lstInvisibleButtons.RemoveAll();
    const BOOL zero = m_pCustomizeBtn->m_bZeroSize;
    // Zero size is switched off just for the measuring, so that the reserve is the room the button
    // would need if something has to be hidden. The old state is put back afterwards.
    m_pCustomizeBtn->m_bZeroSize = FALSE;
    const CSize measureSize = horz ? CSize(defaultSize.cx, rc.Height()) : CSize(rc.Width(), defaultSize.cy);
    const CSize reserve = m_pCustomizeBtn->OnCalculateSize(&dc, measureSize, horz);
    m_pCustomizeBtn->m_bZeroSize = zero;
    return reserve;
}

void CRuzaToolBar::StoreButtonPlace(CRuzaToolbarButton* button, const CRect& rect, BOOL shown) {
    // Buttons are notified only of real changes, so repeated layouts with the same result cause no
    // calls. OnShow comes first, while the button still holds its old rectangle.
    if (button->m_bIsHidden != !shown) {
        button->m_bIsHidden = !shown;
        button->OnShow(shown);
    }
    if (button->m_rect != rect) {
        button->m_rect = rect;
        button->OnMove();
    }
}

// Moves the buttons from rowStart up to and including last, leaving the rows after it where they
// are.
void CRuzaToolBar::ShiftRow(POSITION rowStart, const CRuzaToolbarButton* last, int offset) {
    for (POSITION walk = rowStart; walk != NULL;) {
        auto* member = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(walk));
        CRect moved = member->m_rect;
        moved.OffsetRect(offset, 0);
        if (moved != member->m_rect) {
            member->m_rect = moved;
            member->OnMove();
        }
        if (member == last)
            break;
    }
}

// Must run after the other buttons are placed, because whether there is something to offer depends
// on the hidden list they fill. When it is not shown, the button gets an empty rectangle.
void CRuzaToolBar::PlaceCustomizeButton(const CRect& rc, CSize reserve, BOOL inRebar, BOOL horz) {
    CRect rect(0, 0, 0, 0);
    BOOL shown = FALSE;
    const BOOL nothingToOffer =
        m_pCustomizeBtn->m_iCustomizeCmdId <= 0 && m_pCustomizeBtn->m_lstInvisibleButtons.IsEmpty();
    if (!nothingToOffer && !IsFloating() && !inRebar) {
        rect = rc;
        if (horz) {
            // Ends one pixel short of the client edge: with a right edge of 200 and a reserve of
            // 12 it spans 188 to 199.
            rect.right = rc.right - 1;
            rect.left = rc.right - reserve.cx;
        } else {
            rect.bottom = rc.bottom - 1;
            rect.top = rc.bottom - 1 - reserve.cy;
        }
        shown = TRUE;
    }
    StoreButtonPlace(m_pCustomizeBtn, rect, shown);
}

// Walks the buttons once, giving each its rectangle from the row breaks already set, and collects
// those without room for the customize button to offer. It does not choose the row breaks itself,
// so a changed width needs a new wrap first.
void CRuzaToolBar::AdjustLocations() {
    if (m_Buttons.IsEmpty() || GetSafeHwnd() == NULL)
        return;
    const BOOL horz = IsHorizontal();
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    CFont* oldFont = SelectLayoutFont(dc);

    const int start = horz ? rc.left + kLayoutLeadingOffset : rc.top + kLayoutLeadingOffset;
    const CSize defaultSize(GetColumnWidth(), GetRowHeight());
    const BOOL docked = !IsFloating();
    const BOOL inRebar = m_bCustomizeMode && InReBar(GetParent());
    const CSize reserve = m_pCustomizeBtn != NULL && docked && !inRebar
                              ? MeasureCustomizeReserve(dc, rc, defaultSize, horz)
                              : CSize(0, 0);

    int position = start;
    int rowTop = rc.top;
    int rowLength = 0;
    BOOL lastWasSeparator = FALSE;
    POSITION rowStart = m_Buttons.GetHeadPosition();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL || button == m_pCustomizeBtn)
            break;  // the customize button is placed below
        BOOL shown = TRUE;
        CSize size = button->OnCalculateSize(&dc, defaultSize, horz);
        if (horz && button->m_bTextBelow)
            size.cy = defaultSize.cy;
        if (LayoutIsSeparator(button)) {
            // A separator that opens a row or directly follows another one is hidden and given no
            // size, so hidden neighbours do not leave doubled lines.
            if (position == start || lastWasSeparator) {
                size = CSize(0, 0);
                shown = FALSE;
            } else {
                lastWasSeparator = TRUE;
            }
        }
        const int before = position;
        const CRect rect = horz ? CRect(position, rowTop, position + size.cx, rowTop + size.cy)
                                : CRect(rc.left, position, rc.left + size.cx, position + size.cy);
        position += horz ? size.cx : size.cy;
        if (horz)
            rowLength += size.cx;
        const BOOL nextIsCustomize = pos != NULL && m_Buttons.GetAt(pos) == m_pCustomizeBtn;
        // Customize mode hides nothing: every button stays reachable.
        if (m_pCustomizeBtn != NULL && docked && !m_bCustomizeMode) {
            // For the last ordinary button, with nothing hidden so far and no customize command,
            // the customize button will not appear and its reserve can be used. With a right edge
            // of 200 and a reserve of 12, a last button ending at 195 stays; measured against 188
            // it would be hidden.
            const BOOL noRoomNeeded = m_pCustomizeBtn->m_iCustomizeCmdId <= 0 &&
                                      m_pCustomizeBtn->m_lstInvisibleButtons.IsEmpty() && nextIsCustomize;
            const CSize need = noRoomNeeded ? CSize(0, 0) : reserve;
            if (horz ? rect.right > rc.right - need.cx : rect.bottom > rc.bottom - need.cy) {
                shown = FALSE;
                // The position goes back to where this button would have started, so a narrower
                // button after it can still use the space.
                position = before;
                if (horz)
                    rowLength -= size.cx;
                m_pCustomizeBtn->m_lstInvisibleButtons.AddTail(button);
            }
        }
        StoreButtonPlace(button, rect, shown);
        // A button hidden for lack of room leaves the flag as it was, since it puts nothing
        // between two separators.
        if (shown)
            lastWasSeparator = LayoutIsSeparator(button);

        if (horz && (button->m_bWrap || pos == NULL || nextIsCustomize)) {
            // Half the free space in the row: a client width of 201, a row of 100 and a start of 1
            // give 50. Only a floating bar with text labels centres its rows this way.
            const int offset = (rc.right - rowLength - start) / 2;
            if (IsFloating() && m_bTextLabels && offset > 0)
                ShiftRow(rowStart, button, offset);
            position = start;
            rowLength = 0;
            rowTop += GetRowHeight() + kLayoutRowGap;
            rowStart = pos;
        }
    }
    if (m_pCustomizeBtn != NULL)
        PlaceCustomizeButton(rc, reserve, inRebar, horz);
    dc.SelectObject(oldFont);
    UpdateTooltips();
    RedrawCustomizeButton();
}

void CRuzaToolBar::AdjustLayout() {
    if (GetSafeHwnd() == NULL)
        return;
    const BOOL horz = IsHorizontal();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        // Set before the sizes are worked out, because the label height counts just the buttons
        // with this flag.
        if (button != NULL)
            button->m_bTextBelow = !LayoutIsSeparator(button) && m_bTextLabels && horz;
    }
    // Inside a rebar the band decides the bar's size, so the bar resizes itself only when
    // SetReBarBand reports another kind of parent. Either way the buttons are placed after the
    // size is settled.
    if (!SetReBarBand())
        AdjustSizeToLayout();
    AdjustLocations();
    // While the customize switch lays every bar out, the bars are painted
    // once afterwards, not here as well.
    const UINT now = m_bLayoutPaintDeferred ? 0 : RDW_UPDATENOW;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | now);
}

// Returns TRUE whenever the parent is a rebar, even if no band holds this bar, so AdjustLayout
// does not go on to size the window itself.
BOOL CRuzaToolBar::SetReBarBand() {
    CWnd* rebar = GetParent();
    if (!InReBar(rebar))
        return FALSE;
    // The system data's record size is that of 32-bit programs; the
    // platform's record holds 64-bit handles, so the whole record goes.
    const UINT infoSize = std::max<UINT>(GetGlobalData().GetRebarBandInfoSize(), sizeof(REBARBANDINFO));
    const int count = (int)rebar->SendMessage(RB_GETBANDCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        REBARBANDINFO band = {};
        band.cbSize = infoSize;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        // The band is found by its child window, and one that cannot be read is passed over.
        if (!rebar->SendMessage(RB_GETBANDINFO, (WPARAM)index, (LPARAM)&band) || band.hwndChild != GetSafeHwnd())
            continue;
        m_nMaxBtnHeight = CalcMaxTextLabelHeight();
        CSize size = CalcButtonsExtent(FALSE);
        CRect inside(0, 0, 0, 0);
        CalcInsideRect(inside, TRUE);
        size.cx = std::max<int>(0, size.cx - inside.Width());
        size.cy = std::max<int>(0, size.cy - inside.Height());
        band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        // The band may shrink to one button in width, while its ideal width shows the whole row.
        band.cxMinChild = (UINT)GetBaseButtonSize().cx;
        band.cyMinChild = (UINT)size.cy;
        band.cxIdeal = (UINT)size.cx;
        // Setting the band can resize this bar, and OnWindowPosChanging would then start another
        // AdjustLayout from inside this one. The flag stops that loop.
        m_bSettingBand = TRUE;
        const CRuzaWindowGuard self(this);
        rebar->SendMessage(RB_SETBANDINFO, (WPARAM)index, (LPARAM)&band);
        // The message can run code that destroys the bar, so the member is written only if the bar
        // still exists.
        if (self.IsAlive())
            m_bSettingBand = FALSE;
        break;
    }
    return TRUE;
}

void CRuzaToolBar::OpenFloatingRow() {
    if (!IsFloating())
        return;
    // The remembered length is the one row's own extent: the row may grow.
    BOOL first = TRUE;
    int top = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL || button == m_pCustomizeBtn || button->m_rect.IsRectEmpty())
            continue;
        // A second top edge means the bar has several rows, and its remembered width is kept so
        // that it wraps as before. The rectangles read are those of the last placing, so this must
        // run before the new layout.
        if (!first && button->m_rect.top != top)
            return;
        top = button->m_rect.top;
        first = FALSE;
    }
    m_nMRUWidth = kLayoutUnbounded;
}

void CRuzaToolBar::AdjustSizeToLayout() {
    CWnd* frame = GetOwnerFrameWnd(this);
    if (frame == NULL)
        return;
    const BOOL horz = IsHorizontal();
    CSize size = CalcFixedLayout(GetParentDockBar() == NULL, horz);
    CWnd* parent = GetParent();
    CRect parentClient(0, 0, 0, 0);
    if (parent != NULL)
        parent->GetClientRect(&parentClient);
    auto clampStretched = [this](LONG& extent, int parentExtent) {
        // Only the exact mark of a stretched side is replaced. With a parent 640 wide and
        // m_nMaxLen 400 the side becomes 400; a limit of 0 means none.
        if (extent == kLayoutUnbounded) {
            extent = parentExtent;
            if (m_nMaxLen != 0)
                extent = std::min((int)extent, m_nMaxLen);
        }
    };
    clampStretched(size.cx, parentClient.Width());
    clampStretched(size.cy, parentClient.Height());

    CRect window;
    GetWindowRect(&window);
    if (RuzaIsTabWnd(parent)) {
        // The page the tab window shows its bars in, not its whole client
        // area with the tabs.
        CRect area;
        static_cast<CRuzaBaseTabWnd*>(parent)->GetWndArea(area);
        CWnd::SetWindowPos(NULL, 0, 0, area.Width(), area.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Only the thickness across the row is compared. A change in length alone does not resize the
    // window here.
    const BOOL resize = horz ? (size.cy != window.Height() && size.cy != kLayoutUnbounded)
                             : (size.cx != window.Width() && size.cx != kLayoutUnbounded);
    if (resize) {
        // Outside customize mode the bar may not become smaller than its minimum size.
        if (!m_bCustomizeMode) {
            CSize minimum;
            GetMinSize(minimum);
            size.cx = std::max(size.cx, minimum.cx);
            size.cy = std::max(size.cy, minimum.cy);
        }
        CWnd::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateVirtualRect();
    }
    // The dock row follows the bar with the docking framework's rows.
    // A floating bar's frame grows and shrinks with the buttons.
    if (CRuzaFloatFrame* floatFrame = CRuzaFloatFrame::FromWnd(parent))
        floatFrame->FitToContent();
    else if (!IsKindOf(RUNTIME_CLASS(CRuzaDropDownToolBar)) && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        static_cast<CFrameWnd*>(frame)->RecalcLayout(TRUE);
}

void CRuzaToolBar::RecalcLayoutNow() {
    AdjustLayout();
    // A docked bar takes its new length too: the layout above keeps the
    // window's length along its row.
    if (GetParentDockBar() != NULL)
        AdjustSizeImmediate(TRUE);
}

// With wrapStrip, a button that ends a row yields the gap under it across the whole client width:
// for a bottom of 22 that is 22 to 27. Otherwise the result is the button's own rectangle.
void CRuzaToolBar::GetButtonPaintRect(CRuzaToolbarButton* button, CRect& rect, BOOL wrapStrip) const {
    rect = button->m_rect;
    if (button->m_bWrap && wrapStrip) {
        CRect client;
        GetClientRect(&client);
        rect.left = client.left;
        rect.right = client.right;
        rect.top = button->m_rect.bottom;
        rect.bottom = rect.top + kLayoutRowGap;
    }
}

void CRuzaToolBar::RedrawCustomizeButton() {
    if (GetSafeHwnd() == NULL || m_pCustomizeBtn == NULL)
        return;
    CRect rect = m_pCustomizeBtn->GetInvalidateRect();
    if (m_pCustomizeBtn->IsExtraSize())
        rect.InflateRect(m_pCustomizeBtn->m_sizeExtra);
    rect.right += kCustomizeRedrawMargin;
    rect.bottom += kCustomizeRedrawMargin;
    RedrawWindow(&rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void CRuzaToolBar::UpdateWindowRegion() {
    if (GetSafeHwnd() == NULL)
        return;
    if (m_bRoundShape && GetParentDockBar() != NULL) {
        CRect window;
        GetWindowRect(&window);
        CRgn region;
        // A region leaves out its right and bottom edges, so one pixel is added on each to keep
        // the last column and row of the window.
        region.CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, kRoundCorner, kRoundCorner);
        // The system owns the region after this call. It is detached so that the destructor of
        // CRgn does not delete a handle still in use.
        SetWindowRgn((HRGN)region.Detach(), FALSE);
    } else {
        SetWindowRgn(NULL, FALSE);
    }
}

// ---------------------------------------------------------------- window messages and docking hooks

void CRuzaToolBar::OnSize(UINT type, int cx, int cy) {
    UpdateWindowRegion();
    CRuzaBaseToolBar::OnSize(type, cx, cy);
    if (m_bCustomizeMode && !m_bLocked)
        OnCancelMode();
    // Places depend on the client size, so they are worked out again here unless m_bInUpdateShadow
    // is set.
    if (!m_bInUpdateShadow)
        AdjustLocations();
}

void CRuzaToolBar::OnWindowPosChanging(WINDOWPOS* pos) {
    CRuzaBaseToolBar::OnWindowPosChanging(pos);
    // Skipped while SetReBarBand is sending its new sizes, because the layout that caused this
    // change is still running.
    if (InReBar(GetParent()) && !m_bSettingBand)
        AdjustLayout();
}

void CRuzaToolBar::OnWindowPosChanged(WINDOWPOS* pos) {
    // Compared before m_sizeLast takes the new size; the other way round, growth would never be
    // seen.
    const BOOL grew = pos->cx > m_sizeLast.cx || pos->cy > m_sizeLast.cy;
    m_sizeLast = CSize(pos->cx, pos->cy);
    CRuzaBaseToolBar::OnWindowPosChanged(pos);
    const BOOL inRebar = InReBar(GetParent());
    if (grew || inRebar)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RedrawCustomizeButton();
}

void CRuzaToolBar::EnableDocking(DWORD alignment) {
    SetControlBarStyle(RUZA_BAR_CAN_FLOAT);
    CRuzaBaseToolBar::EnableDocking(alignment);
}

void CRuzaToolBar::OnBeforeChangeParent(CWnd* newParent, BOOL delay) {
    CRuzaBaseToolBar::OnBeforeChangeParent(newParent, delay);
    m_bFloating = CRuzaFloatFrame::FromWnd(newParent) != NULL;
}

void CRuzaToolBar::OnAfterFloat() {
    // The base lays the bar along the top of its floating frame.
    CRuzaBaseToolBar::OnAfterFloat();
    // Wraps the buttons again for the remembered floating width, so the frame below is fitted to
    // these rows.
    CalcSize(m_nMRUWidth, FALSE);
    if (CRuzaFloatFrame* floatFrame = CRuzaFloatFrame::FromWnd(GetParent()))
        floatFrame->FitToContent();
    m_bFloating = TRUE;
}

void CRuzaToolBar::OnAfterDock(CRuzaBaseControlBar*, LPCRECT, int) {
    m_bFloating = FALSE;
    // The buttons were placed for the floating frame (no customize button
    // there); a bar whose client size docking left as it was hears of no
    // size change, so they are placed again for the dock bar.
    AdjustLocations();
    if (CWnd* parent = GetParent()) {
        CRect rect;
        GetWindowRect(&rect);
        // RedrawWindow expects the parent's client coordinates, while GetWindowRect gives screen
        // coordinates.
        parent->ScreenToClient(&rect);
        parent->RedrawWindow(&rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CRuzaToolBar::OnChangeVisualManager() {
    m_bRoundShape = CRuzaVisualManager::GetInstance()->IsToolbarRoundShape(this);
    if (m_bRoundShape)
        UpdateWindowRegion();
    else if (GetSafeHwnd() != NULL)
        SetWindowRgn(NULL, FALSE);
    // The new look's buttons may be larger: a floating bar of one row stays
    // one row, and a docked bar takes its new length in its row.
    if (!m_bLocked && !IsTabbed() && GetSafeHwnd() != NULL) {
        // Before the layout, since it reads the old button places and may lift the width limit
        // that the layout then uses.
        OpenFloatingRow();
        RecalcLayoutNow();
    }
    ResetAllImageScales();
    // The old pen is released first, because a CPen must be empty before a new one can be created
    // in it.
    m_penDrag.DeleteObject();
    m_penDrag.CreatePen(PS_SOLID, 1, GetGlobalData().colorBarText);
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
