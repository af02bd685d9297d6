/*
 * Sizes and paints the tab that stands on an auto-hide toolbar for one docking bar, and slides
 * that bar in and out. Create ties button, toolbar and bar together and must come first, since
 * every size depends on the alignment and on both windows. Painting goes from OnDraw through
 * ReadPaintInputs, which reads title and icon once, to GetSize and GetTextSize, which use those
 * readings while m_pPaintRead is set. Two caches spare repeated work: the measured title, and the
 * thickness of the toolbar's dock row. Fills, borders and text colour come from the visual
 * manager.
 */
#include "ui/docking/RuzaAutoHideButton.h"

#include "afx/afx.h"
#include "afx/controlbar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CRuzaAutoHideButton, CObject)

BOOL CRuzaAutoHideButton::m_bCompactGroup = TRUE;

namespace {

// The bar's title as the button shows it.
CString AutoHideButtonTitle(CRuzaDockingControlBar* bar) {
    // A short title is read in one message into room on the stack; one
    // that may not have fitted is read again whole.
    constexpr int kRoom = 64;
    WCHAR room[kRoom];
    // At most 63 characters fit beside the terminator, so a result of 63 may be a cut title and
    // goes to the full read; 62 or fewer is surely whole. An empty title gives 0 and needs no
    // second read.
    const int read = ::GetWindowTextW(bar->GetSafeHwnd(), room, kRoom);
    CString text;
    if (read >= 0 && read < kRoom - 1)
        text.SetString(room, read);
    else
        bar->GetWindowText(text);
    if (!text.IsEmpty() && CRuzaVisualManager::GetInstance()->IsDockingCaptionUpperCase())
        text.MakeUpper();
    return text;
}

// A button without a toolbar counts as active, so its title is not suppressed.
BOOL AutoHideButtonToolBarActive(const CRuzaAutoHideToolBar* toolbar) {
    return toolbar == NULL || toolbar->IsActiveInGroup();
}

// The border widths, with none on the side that lies against the frame edge.
CRect AutoHideBorderSides(DWORD alignment, int width) {
    // Set up for the top edge, with top 0 and the other three sides at width; the other alignments
    // turn this same rectangle. An alignment with none of the known bits keeps the top form.
    CRect border(width, 0, width, width);
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        GetGlobalUtils().FlipRect(border, -90);
        break;
    case CBRS_ALIGN_RIGHT:
        GetGlobalUtils().FlipRect(border, 90);
        break;
    case CBRS_ALIGN_BOTTOM:
        GetGlobalUtils().FlipRect(border, 180);
        break;
    default:
        break;
    }
    return border;
}

// The content less the extra room on the side against the frame edge.
void AutoHideTrimExtra(CRect& content, DWORD alignment, int extra) {
    // The extra is what GetSize added across the button. Taking it off the frame side keeps icon
    // and title centred in the remaining part rather than in the whole thickness.
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_RIGHT:
        content.right -= extra;
        break;
    case CBRS_ALIGN_LEFT:
        content.left += extra;
        break;
    case CBRS_ALIGN_TOP:
        content.top += extra;
        break;
    case CBRS_ALIGN_BOTTOM:
        content.bottom -= extra;
        break;
    default:
        break;
    }
}

// The icon square at the content's leading edge; the content keeps what
// lies past it and the gap.
CRect AutoHideTakeIconSquare(CRect& content, BOOL horizontal, int textGap) {
    const CSize icon = GetGlobalData().smallIconSize;
    CRect square;
    if (horizontal) {
        // Centred across the content and flush with its start: a content height of 22 and a
        // 16-pixel icon leave 3 pixels above.
        square = CRect(CPoint(content.left, content.top + (content.Height() - icon.cy) / 2), icon);
        content.left = square.right + textGap;
    } else {
        square = CRect(CPoint(content.left + (content.Width() - icon.cx) / 2, content.top), icon);
        content.top = square.bottom + textGap;
    }
    return square;
}

// The title across the content, or down it in the vertical font.
void AutoHideDrawTitle(CDC* pDC, const CString& text, const CRect& content, BOOL horizontal, COLORREF color) {
    CRuzaSystemData& sys = GetGlobalData();
    // Mode, font and colour are put back at the end, as the DC belongs to the caller and the fonts
    // are shared by the whole program.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(horizontal ? &sys.fontRegular : &sys.fontVertical);
    const COLORREF oldColor = pDC->SetTextColor(color);
    if (horizontal) {
        CRect across = content;
        pDC->DrawText(text, across, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
        TEXTMETRIC tm{};
        // Must follow the selection of the vertical font, whose height is needed below.
        pDC->GetTextMetrics(&tm);
        CRect vertical = content;
        // The start is half the spare width in from the right: a width of 22 and a font height of
        // 15 give (22 - 15 + 1) / 2 = 4. The rectangle is then only 4 wide, so without DT_NOCLIP
        // the glyphs would be cut.
        vertical.left = content.right - (content.Width() - tm.tmHeight + 1) / 2;
        pDC->DrawText(text, vertical, DT_SINGLELINE | DT_NOCLIP);
    }
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}

}  // namespace

CRuzaAutoHideButton::CRuzaAutoHideButton()
    : m_bReserved1(FALSE),
      m_dwAlignment(0),
      m_nReserved2(0),
      m_bVisible(FALSE),
      m_bHighlighted(FALSE),
      m_pParentBar(NULL),
      m_pAutoHideWindow(NULL),
      m_lfMeasured{},
      m_sizeMeasured(0, 0),
      m_bMeasured(FALSE) {
}

// Always returns TRUE, even for a NULL bar, which yields a bare square of margin and borders. The
// members are set before GetSize because it reads all three.
BOOL CRuzaAutoHideButton::Create(CRuzaAutoHideToolBar* toolbar, CRuzaDockingControlBar* bar, DWORD alignment) {
    m_pParentBar = toolbar;
    m_pAutoHideWindow = bar;
    m_dwAlignment = alignment;
    if (bar != NULL)
        bar->SetAutoHideParents(toolbar, this);
    const CSize size = GetSize(FALSE);
    m_rect.SetRect(0, 0, size.cx, size.cy);
    m_bVisible = TRUE;
    return TRUE;
}

// An alignment without the top or bottom bit, 0 included, counts as vertical.
BOOL CRuzaAutoHideButton::IsHorizontal() const {
    return (m_dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// Scaled with the images and cut to whole pixels: 5 at a scale of 1.5 gives 7. Zero and negative
// values pass unscaled.
int CRuzaAutoHideButton::GetExtraSize() {
    int extra = CRuzaVisualManager::GetInstance()->GetAutoHideButtonExtraSize();
    const double scale = GetGlobalData().GetImageScale();
    if (extra > 0 && scale != 1.0)
        extra = (int)(extra * scale);
    return extra;
}

// The title's room with its margin, already turned for a vertical button. It is zero both ways
// without a title or while either window is missing, as measuring needs the toolbar's DC.
CSize CRuzaAutoHideButton::GetTextSize() const {
    if (m_pAutoHideWindow == NULL || m_pParentBar == NULL || m_pAutoHideWindow->GetSafeHwnd() == NULL ||
        m_pParentBar->GetSafeHwnd() == NULL)
        return CSize(0, 0);
    CString read;
    if (m_pPaintRead == NULL)
        read = AutoHideButtonTitle(m_pAutoHideWindow);
    const CString& text = m_pPaintRead != NULL ? *m_pPaintRead->title : read;
    if (text.IsEmpty())
        return CSize(0, 0);
    CRuzaSystemData& sys = GetGlobalData();
    const BOOL horizontal = IsHorizontal();
    CFont& font = horizontal ? sys.fontRegular : sys.fontVertical;
    LOGFONT lf{};
    // Measures again only when the title or the font's description has changed. GetLogFont fills
    // lf within this test, so it has to stay ahead of the comparison. Differing bytes behind the
    // face name merely cost one more measurement.
    if (font.GetSafeHandle() == NULL || font.GetLogFont(&lf) == 0 || !m_bMeasured || text != m_strMeasured ||
        std::memcmp(&lf, &m_lfMeasured, sizeof lf) != 0) {
        CWindowDC dc(m_pParentBar);
        CFont* oldFont = dc.SelectObject(&font);
        m_sizeMeasured = dc.GetTextExtent(text);
        dc.SelectObject(oldFont);
        m_strMeasured = text;
        m_lfMeasured = lf;
        // A size taken without a real font is not kept, so the next call measures again.
        m_bMeasured = font.GetSafeHandle() != NULL;
    }
    CSize size = m_sizeMeasured;
    size.cx += kMarginSize;
    size.cy += kMarginSize;
    // The extent is measured along the text, so a vertical button swaps it: 60 by 17 becomes 17 by
    // 60.
    if (!horizontal)
        std::swap(size.cx, size.cy);
    // An inactive member of a group loses only the length of its title. The thickness stays, so
    // switching the active member does not change it here.
    if (!AutoHideButtonToolBarActive(m_pParentBar)) {
        if (horizontal)
            size.cx = 0;
        else
            size.cy = 0;
    }
    return size;
}

// Adds up icon, title and separator along the button and takes the thicker of icon and title
// across it. Unless ignoreRow is set, the button also grows to the thickness of its dock row.
CSize CRuzaAutoHideButton::GetSize(BOOL ignoreRow) const {
    CSize size(kMarginSize + 2 * kBorderSize, kMarginSize + 2 * kBorderSize);
    if (m_pAutoHideWindow == NULL)
        return size;
    const CSize icon = GetGlobalData().smallIconSize;
    const HICON barIcon = m_pPaintRead != NULL ? m_pPaintRead->icon : BarIcon();
    const CSize text = GetTextSize();
    const BOOL horizontal = IsHorizontal();
    const int textAlong = horizontal ? text.cx : text.cy;
    // With a title the separator includes the icon's length a second time: a 16-pixel icon and a
    // title of 60 add 16 + 60 + 16 + kGroupTextMargin. Without one only 2 or 3 pixels remain.
    int separator = 0;
    if (textAlong > 0)
        separator = kGroupTextMargin + (horizontal ? icon.cx : icon.cy);
    else
        separator = barIcon != NULL ? 3 : 2;
    const int extra = GetExtraSize();
    if (horizontal) {
        size.cx += icon.cx + text.cx + separator;
        size.cy += std::max<LONG>(text.cy, icon.cy) + extra;
    } else {
        size.cx += std::max<LONG>(text.cx, icon.cx) + extra;
        size.cy += icon.cy + text.cy + separator;
    }
    if (!ignoreRow && m_pParentBar != NULL)
        if (CRuzaDockBarRow* row = CRuzaDockBarRow::Of(m_pParentBar->GetDockBarRow())) {
            // The row's own extra space is not the button's to fill: a row of 30 with 2 extra asks
            // for 28, and a button of 24 grows to that. A thicker button keeps its size.
            const int thickness = RowThickness(row) - row->GetExtraSpace();
            if (horizontal)
                size.cy = std::max<LONG>(size.cy, thickness);
            else
                size.cx = std::max<LONG>(size.cx, thickness);
        }
    return size;
}

// The attached bar must not be NULL; the callers check it. A bar without a window has no icon.
HICON CRuzaAutoHideButton::BarIcon() const {
    return m_pAutoHideWindow->GetSafeHwnd() != NULL ? m_pAutoHideWindow->GetControlBarIcon(FALSE) : NULL;
}

// Returns the row's largest bar thickness, from the last answer while the row looks unchanged.
int CRuzaAutoHideButton::RowThickness(const CRuzaDockBarRow* row) const {
    // Which bars the row holds, read without asking them anything.
    const CObList& bars = row->GetControlBarList();
    // Together with the count, the sum of the addresses tells cheaply whether the row holds other
    // bars; their order does not matter.
    ULONG_PTR sum = 0;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;)
        sum += reinterpret_cast<ULONG_PTR>(bars.GetNext(pos));
    RowKept now;
    now.row = row;
    now.serial = row->GetSerial();
    now.count = bars.GetCount();
    now.bars = sum;
    now.extra = row->GetExtraSpace();
    // Taken before the thickness is asked for, so a stamp that moves during that call makes the
    // next comparison fail.
    now.stamp = CRuzaAutoHideToolBar::GetSizeStamp();
    // Only auto-hide toolbars tell of their changes; a restored layout
    // answers visibility from the layout, a locked row counts hidden bars.
    const BOOL keepable = !CRuzaDockManager::m_bRestoringDockState && !row->IsLocked();
    const RowKept& was = m_rowKept;
    if (keepable && was.kept && was.row == now.row && was.serial == now.serial && was.count == now.count &&
        was.bars == now.bars && was.extra == now.extra && was.stamp == now.stamp)
        return was.thickness;
    now.thickness = row->GetMaxBarThickness(TRUE);
    // One bar of another kind in the row is enough to drop the answer, since its size could change
    // without moving the stamp.
    now.kept = keepable;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL && now.kept;)
        if (!bars.GetNext(pos)->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideToolBar)))
            now.kept = FALSE;
    m_rowKept = now;
    return now.thickness;
}

void CRuzaAutoHideButton::OnFillBackground(CDC* pDC, CRect rect) {
    CRuzaVisualManager::GetInstance()->OnFillAutoHideButton(pDC, rect, this);
}

void CRuzaAutoHideButton::OnDrawBorder(CDC* pDC, CRect rect, CRect rectBorderSize) {
    CRuzaVisualManager::GetInstance()->OnDrawAutoHideButtonBorder(pDC, rect, rectBorderSize, this);
}

void CRuzaAutoHideButton::ReadPaintInputs(PaintInputs& inputs) const {
    // The title and icon are read once for the size and the drawing.
    inputs.title.Empty();
    inputs.icon = NULL;
    if (m_pAutoHideWindow != NULL) {
        inputs.icon = BarIcon();
        if (m_pAutoHideWindow->GetSafeHwnd() != NULL)
            inputs.title = AutoHideButtonTitle(m_pAutoHideWindow);
    }
    // GetSize and GetTextSize find the title and icon through this pointer to a local. Reset
    // clears it on every way out, an exception included, so it never outlives the data.
    const PaintRead read{&inputs.title, inputs.icon};
    m_pPaintRead = &read;
    struct Reset {
        const PaintRead*& read;
        ~Reset() { read = NULL; }
    } reset{m_pPaintRead};
    inputs.size = GetSize(FALSE);
}

// Uses the inputs prepared in m_pPaintInputs when there are any, else reads its own. The layers go
// from back to front: the tab behind, the button, the icon, the title.
void CRuzaAutoHideButton::OnDraw(CDC* pDC) {
    const BOOL horizontal = IsHorizontal();
    const int textGap = horizontal ? 5 : 7;
    PaintInputs own;
    const PaintInputs* inputs = m_pPaintInputs;
    if (inputs == NULL) {
        ReadPaintInputs(own);
        inputs = &own;
    }
    m_rect.SetRect(0, 0, inputs->size.cx, inputs->size.cy);
    const CRect border = AutoHideBorderSides(m_dwAlignment, kBorderSize);

    // A toolbar inside a group shows the tab before it half behind its own.
    if (m_pParentBar != NULL && !m_pParentBar->IsFirstInGroup()) {
        // The same rectangle moved back so that it ends half a thickness into this button: at 100
        // by 24 it spans -88 to 12. It is drawn first so that the button's own fill and border lie
        // over it.
        CRect behind = m_rect;
        if (horizontal)
            behind.OffsetRect(m_rect.left + m_rect.Height() / 2 - behind.right, 0);
        else
            behind.OffsetRect(0, m_rect.top + m_rect.Width() / 2 - behind.bottom);
        OnFillBackground(pDC, behind);
        OnDrawBorder(pDC, behind, border);
    }
    OnFillBackground(pDC, m_rect);
    OnDrawBorder(pDC, m_rect, border);

    if (m_pAutoHideWindow == NULL)
        return;
    // The margin comes off first, then the extra room, then the icon square with its gap; what is
    // left is the title's.
    CRect content = m_rect;
    content.DeflateRect(kMarginSize, kMarginSize);
    AutoHideTrimExtra(content, m_dwAlignment, GetExtraSize());

    const CRect square = AutoHideTakeIconSquare(content, horizontal, textGap);
    if (inputs->icon != NULL)
        ::DrawIconEx(pDC->GetSafeHdc(), square.left, square.top, inputs->icon, square.Width(), square.Height(), 0,
                     NULL, DI_NORMAL);
    else
        CRuzaVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, square);

    // The title, only on the active member of a group.
    if (m_pAutoHideWindow->GetSafeHwnd() == NULL || !AutoHideButtonToolBarActive(m_pParentBar))
        return;
    if (inputs->title.IsEmpty())
        return;
    AutoHideDrawTitle(pDC, inputs->title, content, horizontal,
                      CRuzaVisualManager::GetInstance()->GetAutoHideButtonTextColor(this));
}

// Slides the bar only when its visibility differs from the wish, so a repeated call starts no
// second slide. IsWindowVisible also counts hidden parents, so a bar in a hidden frame reads as
// not visible. The toolbar's flag is set either way, even without a bar.
void CRuzaAutoHideButton::ShowAttachedWindow(BOOL show) {
    CRuzaDockingControlBar* bar = m_pAutoHideWindow;
    if (bar != NULL && bar->GetSafeHwnd() != NULL) {
        const BOOL visible = bar->IsWindowVisible();
        if ((show && !visible) || (!show && visible))
            bar->Slide(show, TRUE);
    }
    if (m_pParentBar != NULL && m_pParentBar->GetSafeHwnd() != NULL)
        m_pParentBar->SetBarFlag(show);
}

// The bar does the work and gets firstInGroup unchanged; without a bar nothing happens.
void CRuzaAutoHideButton::UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup) {
    if (m_pAutoHideWindow != NULL)
        m_pAutoHideWindow->UnSetAutoHideMode(firstInGroup);
}
