/*
 * Lays out, paints and runs a bar holding an image, a button and a line of text with bold and link
 * parts, plus a close button in message-bar mode. Setters that change the layout store their
 * values and, once the window exists, go through AdjustLayout to RecalcLayout, which fills the
 * element rectangles. Painting, tooltips and mouse handling all read those rectangles. Link
 * rectangles differ: OnDrawText rebuilds them while painting, so hit tests see the last paint.
 * Clicks are sent to the owner under a window guard, because its handler may destroy the bar.
 */
#include "ui/panes/RuzaCaptionBar.h"

#include "afx/commonctrls.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaNcPaintRects.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/input.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaCaptionBar, CRuzaControlBar)

const UINT RUZA_ON_CLICK_CAPTIONBAR_HYPERLINK = ::RegisterWindowMessage(_T("RUZA_ON_CLICK_CAPTIONBAR_HYPERLINK"));

namespace {
// Tooltip tools: close button, truncated text, image, button.
enum : UINT { kCaptionBarToolClose = 1, kCaptionBarToolText = 2, kCaptionBarToolImage = 3, kCaptionBarToolButton = 4 };
// Giving the tooltip control a maximum width, in pixels, also lets it break longer text into
// several lines.
constexpr int kCaptionBarTipWidth = 640;
// The close button is the menu glyph plus this, both ways; its top sits
// this far below the client top.
constexpr int kCaptionBarCloseExtra = 8;
constexpr int kCaptionBarCloseTop = 4;
// Message-bar look: the client area's inner margin; the button's extra width
// (and label inset on each side); the drop-down arrow's strip.
constexpr int kCaptionBarMessageInset = 4;
constexpr int kCaptionBarMessageButtonExtra = 20;
// Twice this must equal kCaptionBarMessageButtonExtra: LayoutButton adds 20 to the width and
// OnDrawButton takes 10 off each side, which gives the label its measured width back.
constexpr int kCaptionBarMessageLabelInset = 10;
// LayoutButton adds this to the width and OnDrawButton takes it off the label, under the same
// condition: a command id, an enabled button and the arrow flag.
constexpr int kCaptionBarArrowStrip = 10;
// String "Close" of the panes.
constexpr UINT kCaptionBarCloseString = 16032;

// One buffer serves the caption bars together, and each tip request overwrites it. It is allocated
// once and not freed, so the pointer handed out in OnNeedTipText stays valid after the handler
// returns.
CString& CaptionBarTipText() {
    static CString* text = new CString;  // the tooltip keeps the pointer
    return *text;
}

// A plain range test: it holds only while ALIGN_LEFT is the lowest and ALIGN_CENTER the highest
// enumerator, with no gaps between them.
BOOL CaptionBarValidAlignment(int alignment) {
    return alignment >= CRuzaCaptionBar::ALIGN_LEFT && alignment <= CRuzaCaptionBar::ALIGN_CENTER;
}
}  // namespace

// The tooltip sends its tool id, 1 to 4 here, as the id of the notification, so the TTN_NEEDTEXTW
// entry takes the whole range and OnNeedTipText sorts out what is ours.
BEGIN_MESSAGE_MAP(CRuzaCaptionBar, CRuzaControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_SETFONT, &CRuzaCaptionBar::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaCaptionBar::OnGetFont)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaCaptionBar::OnMouseLeave)
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaCaptionBar::OnUpdateToolTips)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaCaptionBar::OnNeedTipText)
END_MESSAGE_MAP()

CRuzaCaptionBar::CRuzaCaptionBar()
    : m_clrBarText((COLORREF)-1),
      m_clrBarBackground((COLORREF)-1),
      m_clrBarBorder((COLORREF)-1),
      m_bIsMessageBarMode(FALSE),
      m_pToolTip(NULL),
      m_hIcon(NULL),
      m_bStretchImage(FALSE),
      m_bmpAlignment(ALIGN_LEFT),
      m_hFont(NULL),
      m_textAlignment(ALIGN_LEFT),
      m_bTextIsTruncated(FALSE),
      m_nHotLink(-1),
      m_nPressedLink(-1),
      m_uiBtnID(0),
      m_btnAlignment(ALIGN_LEFT),
      m_bIsBtnPressed(FALSE),
      m_bIsBtnHighlighted(FALSE),
      m_bIsBtnForcePressed(FALSE),
      m_bTracked(FALSE),
      m_bBtnEnabled(TRUE),
      m_bBtnHasDropDownArrow(TRUE),
      m_nBorderSize(4),
      m_nMargin(4),
      m_nHorzElementOffset(4),
      m_nDefaultHeight(-1),
      m_nCurrentHeight(0),
      m_bFlatBorder(FALSE),
      m_bIsCloseBtnPressed(FALSE),
      m_bIsCloseBtnHighlighted(FALSE) {}

CRuzaCaptionBar::~CRuzaCaptionBar() = default;

BOOL CRuzaCaptionBar::Create(DWORD style, CWnd* parent, UINT id, int height, BOOL messageBarMode) {
    // Both values are set before the window is made, because messages sent during creation already
    // use them: OnNcCalcSize reads the mode and the layout reads the height. A height of -1 means
    // that it is computed from the content.
    m_nDefaultHeight = height;
    m_bIsMessageBarMode = messageBarMode;
    if ((style & CBRS_ALIGN_ANY) == 0) style |= CBRS_TOP;
    return CRuzaControlBar::Create(NULL, style, CRect(0, 0, 0, 0), parent, id, 0);
}

// ---------------------------------------------------------------- markup

void CRuzaCaptionBar::ParseMarkup(const CString& markup) {
    // Splits the markup into two parallel arrays, text and kind, and joins the bare text in
    // m_strText. "Save <b>now</b> or <a>later</a>" gives the parts "Save ", "now", " or " and
    // "later", of kinds plain, bold, plain and link, and the text "Save now or later".
    m_strText.Empty();
    m_arTextParts.RemoveAll();
    m_arPartKinds.RemoveAll();
    CString part;
    int kind = PART_PLAIN;
    // Both variables are captured by reference, so a flush must come before the kind changes or
    // the part gets the wrong kind. Empty parts are dropped: "<b></b>" leaves nothing behind.
    auto flush = [&]() {
        if (!part.IsEmpty()) {
            m_arTextParts.Add(part);
            m_arPartKinds.Add(kind);
            m_strText += part;
            part.Empty();
        }
    };
    const int length = markup.GetLength();
    for (int i = 0; i < length; ++i) {
        const TCHAR ch = markup[i];
        // The doubled bracket is tested before the tags so that it can escape one: "<<b>" comes
        // out as the literal text "<b>".
        if (ch == _T('<') && i + 1 < length && markup[i + 1] == _T('<')) {
            part += _T('<');
            ++i;
            continue;
        }
        // Tags do not nest: an opening tag counts only in plain text, and "<a>" inside bold stays
        // as written. Adding 2 here and 1 in the loop header steps over the three characters.
        if (ch == _T('<') && kind == PART_PLAIN && i + 2 < length && markup[i + 2] == _T('>') &&
            (markup[i + 1] == _T('b') || markup[i + 1] == _T('a'))) {
            flush();
            kind = markup[i + 1] == _T('b') ? PART_BOLD : PART_LINK;
            i += 2;
            continue;
        }
        // Only the tag that closes the current kind ends it, so "</a>" inside bold is kept as
        // text.
        if (ch == _T('<') && kind != PART_PLAIN && i + 3 < length && markup[i + 1] == _T('/') &&
            markup[i + 3] == _T('>') && markup[i + 2] == (kind == PART_BOLD ? _T('b') : _T('a'))) {
            flush();
            kind = PART_PLAIN;
            i += 3;
            continue;
        }
        part += ch;
    }
    // A tag left open runs to the end of the text, since the last part is stored with whatever
    // kind is current.
    flush();
}

// ---------------------------------------------------------------- setters

void CRuzaCaptionBar::RedrawIfWindow() {
    // RDW_FRAME is needed as well, because the borders lie outside the client area and are painted
    // by OnNcPaint.
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// A bad alignment is refused before anything changes, so the old text stays whole.
BOOL CRuzaCaptionBar::SetText(const CString& markup, BarElementAlignment alignment) {
    if (!CaptionBarValidAlignment(alignment)) return FALSE;
    ParseMarkup(markup);
    m_textAlignment = alignment;
    // These indexes and rectangles belong to the old text. Kept, they would let HitTestLink report
    // links that no longer exist until the next paint rebuilds the array.
    m_nHotLink = m_nPressedLink = -1;
    m_arLinks.RemoveAll();
    if (GetSafeHwnd() != NULL) {
        AdjustLayout();
        RedrawIfWindow();
    }
    return TRUE;
}

// The bar shows either an icon or a bitmap, so setting one drops the other. Only the icon's handle
// is stored and nothing here destroys it, so it must stay valid for as long as the bar uses it.
BOOL CRuzaCaptionBar::SetIcon(HICON icon, BarElementAlignment alignment) {
    if (!CaptionBarValidAlignment(alignment)) return FALSE;
    m_Bitmap.Clear();
    m_hIcon = icon;
    m_bmpAlignment = alignment;
    if (GetSafeHwnd() != NULL) {
        AdjustLayout();
        RedrawIfWindow();
    }
    return TRUE;
}

BOOL CRuzaCaptionBar::SetBitmap(HBITMAP bitmap, COLORREF clrTransparent, BOOL stretch, BarElementAlignment alignment) {
    if (!CaptionBarValidAlignment(alignment)) return FALSE;
    m_hIcon = NULL;
    m_Bitmap.Clear();
    if (bitmap != NULL) {
        BITMAP info = {};
        // A null, unreadable or zero-sized bitmap leaves the bar without an image; the call still
        // stores the alignment and returns TRUE.
        if (::GetObject(bitmap, sizeof(info), &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0) {
            m_Bitmap.SetImageSize(CSize(info.bmWidth, info.bmHeight));
            m_Bitmap.SetTransparentColor(clrTransparent);
            m_Bitmap.AddImage(bitmap, TRUE);
        }
    }
    m_bStretchImage = stretch;
    m_bmpAlignment = alignment;
    if (GetSafeHwnd() != NULL) {
        AdjustLayout();
        RedrawIfWindow();
    }
    return TRUE;
}

void CRuzaCaptionBar::RemoveIcon() {
    m_hIcon = NULL;
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

void CRuzaCaptionBar::RemoveBitmap() {
    m_Bitmap.Clear();
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

void CRuzaCaptionBar::SetImageToolTip(LPCTSTR toolTip, LPCTSTR description) {
    // Null is stored as empty, and an empty tip text makes UpdateTooltips give the tool an empty
    // rectangle, so no tip appears for it.
    m_strImageToolTip = toolTip != NULL ? toolTip : _T("");
    m_strImageDescription = description != NULL ? description : _T("");
    if (GetSafeHwnd() != NULL) UpdateTooltips();
}

// An empty label means no button, as LayoutButton then leaves its rectangle empty. With command 0
// the button is drawn but does not react, since the mouse handlers test the id first.
BOOL CRuzaCaptionBar::SetButton(LPCTSTR label, UINT command, BarElementAlignment alignment, BOOL hasDropDownArrow) {
    if (!CaptionBarValidAlignment(alignment)) return FALSE;
    m_strBtnText = label != NULL ? label : _T("");
    m_uiBtnID = command;
    m_btnAlignment = alignment;
    m_bBtnHasDropDownArrow = hasDropDownArrow;
    m_bIsBtnPressed = m_bIsBtnHighlighted = FALSE;
    if (GetSafeHwnd() != NULL) {
        AdjustLayout();
        RedrawIfWindow();
    }
    return TRUE;
}

void CRuzaCaptionBar::SetButtonToolTip(LPCTSTR toolTip, LPCTSTR description) {
    m_strButtonToolTip = toolTip != NULL ? toolTip : _T("");
    m_strButtonDescription = description != NULL ? description : _T("");
    if (GetSafeHwnd() != NULL) UpdateTooltips();
}

void CRuzaCaptionBar::EnableButton(BOOL enable) {
    m_bBtnEnabled = enable;
    if (!enable) m_bIsBtnPressed = m_bIsBtnHighlighted = FALSE;
    if (GetSafeHwnd() != NULL) {
        // A new layout is needed and not just a repaint: a disabled button has no arrow strip, so
        // its width can change by 10.
        AdjustLayout();
        RedrawIfWindow();
    }
}

void CRuzaCaptionBar::SetButtonPressed(BOOL pressed) {
    // Changes only the look: OnDrawButton combines this flag with m_bIsBtnPressed, while the click
    // handling looks at m_bIsBtnPressed alone.
    m_bIsBtnForcePressed = pressed;
    RedrawIfWindow();
}

void CRuzaCaptionBar::SetMargin(int margin) {
    m_nMargin = std::max(0, margin);
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

void CRuzaCaptionBar::SetHorizontalMargin(int margin) {
    m_nHorzElementOffset = std::max(0, margin);
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

void CRuzaCaptionBar::SetBorderSize(int size) {
    m_nBorderSize = std::max(0, size);
    if (GetSafeHwnd() != NULL) {
        // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again; without it the client area
        // would keep the old border until the next resize.
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustLayout();
    }
}

void CRuzaCaptionBar::SetFixedHeight(int height) {
    m_nDefaultHeight = height < 0 ? -1 : height;
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

void CRuzaCaptionBar::SetMessageBarMode(BOOL messageBar) {
    m_bIsMessageBarMode = messageBar;
    if (GetSafeHwnd() != NULL) {
        // OnNcCalcSize depends on the mode, so the client area has to be recomputed before
        // AdjustLayout measures it.
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustLayout();
        RedrawIfWindow();
    }
}

// ---------------------------------------------------------------- layout

CFont* CRuzaCaptionBar::BarFont() const {
    // FromHandle may return a temporary MFC object, so callers should use the result at once and
    // not store it.
    return m_hFont != NULL ? CFont::FromHandle(m_hFont) : &GetGlobalData().fontRegular;
}

// A bitmap takes precedence over an icon. The result is 0 by 0 when there is neither or when the
// icon cannot be queried.
CSize CRuzaCaptionBar::GetImageSize() const {
    if (m_Bitmap.GetCount() > 0) return m_Bitmap.GetImageSize();
    if (m_hIcon == NULL) return CSize(0, 0);
    ICONINFO info = {};
    if (!::GetIconInfo(m_hIcon, &info)) return CSize(0, 0);
    CSize size(0, 0);
    BITMAP bitmap = {};
    if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof(bitmap), &bitmap) != 0) {
        size = CSize(bitmap.bmWidth, bitmap.bmHeight);
    } else if (info.hbmMask != NULL && ::GetObject(info.hbmMask, sizeof(bitmap), &bitmap) != 0) {
        // A monochrome icon has no colour bitmap: its mask holds the AND
        // and the XOR halves one above the other.
        size = CSize(bitmap.bmWidth, bitmap.bmHeight / 2);
    }
    // The query hands out copies; the bar asks at every layout.
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    return size;
}

// The caller must have selected the bar font, because the text height comes from the DC. With a
// font height of 16, no image and the default margin and border of 4, the result is 18 + 8 + 4 =
// 30. A fixed height replaces that sum, but message-bar mode still adds the visual manager's
// margins to it.
int CRuzaCaptionBar::ComputeHeight(CDC* pDC) {
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    int textHeight = tm.tmHeight + 2;
    const CSize image = GetImageSize();
    const int vmMargin = CRuzaVisualManager::GetInstance()->GetCaptionBarMargin();
    const int border = m_bIsMessageBarMode ? 0 : m_nBorderSize;
    int height;
    if (m_nDefaultHeight != -1) {
        height = m_nDefaultHeight;
    } else {
        if (m_bIsMessageBarMode && !m_strBtnText.IsEmpty()) textHeight += 2 * vmMargin;
        height = std::max<int>(textHeight, image.cy) + 2 * m_nMargin + border;
    }
    if (m_bIsMessageBarMode) height += 2 * vmMargin;
    return height;
}

// Moves the rectangle when keepSize is set and cuts it otherwise. With bounds 0 to 100 and margin
// 4, a rectangle from 80 to 120 becomes 56 to 96 when moved and 80 to 96 when cut.
void CRuzaCaptionBar::ClampRect(CRect& rect, const CRect& bounds, int margin, BOOL keepSize) const {
    if (rect.left < bounds.left + margin) {
        const int shift = bounds.left + margin - rect.left;
        rect.left += shift;
        if (keepSize) {
            rect.right += shift;
            return;  // the left edge wins
        }
    }
    if (rect.right > bounds.right - margin) {
        const int shift = rect.right - (bounds.right - margin);
        rect.right -= shift;
        if (keepSize) rect.left -= shift;
    }
}

// Works on the horizontal extent only and widens the obstacle by m_nHorzElementOffset to leave a
// gap. With an offset of 4, an obstacle from 10 to 50 counts as 6 to 54, so a rectangle from 30 to
// 200 shrinks to 54 to 200.
void CRuzaCaptionBar::AvoidOverlap(CRect& rect, const CRect& obstacleIn, BOOL obstacleOnRight) const {
    if (rect.IsRectEmpty() || obstacleIn.IsRectEmpty()) return;
    CRect obstacle = obstacleIn;
    obstacle.InflateRect(m_nHorzElementOffset, 0);
    const BOOL leftInside = rect.left >= obstacle.left && rect.left <= obstacle.right;
    const BOOL rightInside = rect.right >= obstacle.left && rect.right <= obstacle.right;
    if (leftInside && rightInside) {
        rect.right = rect.left;  // wholly inside: nothing of it is left
    } else if (leftInside) {
        rect.left = obstacle.right;
    } else if (rightInside) {
        rect.right = obstacle.left;
    } else if (rect.left < obstacle.left && rect.right > obstacle.right) {
        // The rectangle reaches past the obstacle on both sides; only the piece on the expected
        // side is kept, so that the element does not change places with the obstacle.
        if (obstacleOnRight)
            rect.right = obstacle.left;
        else
            rect.left = obstacle.right;
    }
    // Whatever ended up beyond the obstacle on the wrong side is given up altogether.
    if (obstacleOnRight ? rect.left >= obstacle.right : rect.right <= obstacle.left) rect.SetRectEmpty();
}

void CRuzaCaptionBar::AdjustLayout() {
    if (GetSafeHwnd() == NULL) return;
    CFrameWnd* frame = GetParentFrame();
    // The frame goes first: its pass can ask CalcFixedLayout for the new height and resize the
    // bar. RecalcLayout then places the elements in the client area that results, and also covers
    // a bar without a frame.
    if (frame != NULL) frame->RecalcLayout(TRUE);
    RecalcLayout();
}

CSize CRuzaCaptionBar::CalcFixedLayout(BOOL, BOOL) {
    RecalcLayout();
    // 32767 is the usual MFC value for as wide as the frame allows; only the height is our own.
    // RecalcLayout sets that height even while the client area is still empty, so a new bar can
    // report it.
    return CSize(32767, m_nCurrentHeight);
}

// Where the layout stands while it places the elements.
struct CRuzaCaptionBar::LayoutCursor {
    CRect client;
    // The two edges close in on each other as image, button and text take their room from either
    // side.
    int leftX = 0;
    int rightX = 0;
    // Each centred element takes off half its width, so in the end this is where the centred group
    // starts, not its middle.
    int centerX = 0;
    int centerY = 0;
    int vmMargin = 0;
    BOOL imageOnRight = FALSE;  // the others avoid the image from this side
    BOOL imageCentered = FALSE;
    BOOL buttonCentered = FALSE;
    BOOL textCentered = FALSE;
    // The full width the text needs; FitElements compares it with the room left to detect
    // truncation.
    CSize textSize;
};

void CRuzaCaptionBar::RecalcLayout() {
    if (GetSafeHwnd() == NULL) return;
    CClientDC dc(this);
    // Selected before ComputeHeight and the element layout, since both measure text through this
    // DC.
    CFont* oldFont = dc.SelectObject(BarFont());
    m_nCurrentHeight = ComputeHeight(&dc);

    LayoutCursor cursor;
    GetClientRect(cursor.client);
    if (!cursor.client.IsRectEmpty()) {
        cursor.vmMargin = CRuzaVisualManager::GetInstance()->GetCaptionBarMargin();
        // This call shrinks the client rectangle in the cursor, so it must run before the edges
        // and the centre are taken from it.
        LayoutCloseButton(cursor.client);
        cursor.leftX = cursor.client.left + m_nMargin;
        cursor.rightX = cursor.client.right - m_nMargin;
        cursor.centerX = cursor.client.CenterPoint().x;
        cursor.centerY = cursor.client.CenterPoint().y;
        LayoutImage(cursor);
        // Our setters refuse other alignments; a bad one ends the layout.
        if (LayoutButton(&dc, cursor) && LayoutText(&dc, cursor)) {
            PlaceCentred(cursor);
            FitElements(cursor);
        }
    }
    dc.SelectObject(oldFont);
}

void CRuzaCaptionBar::LayoutCloseButton(CRect& client) {
    m_rectClose.SetRectEmpty();
    if (!m_bIsMessageBarMode) return;
    // With a client 400 wide and a glyph 9 wide the button is 17 wide and spans 382 to 399. The
    // inset and the button's width then leave 4 to 379 for the other elements.
    const CSize glyph = CRuzaMenuGlyphImages::GetSize() + CSize(kCaptionBarCloseExtra, kCaptionBarCloseExtra);
    m_rectClose = CRect(CPoint(client.right - glyph.cx, client.top + kCaptionBarCloseTop), glyph);
    m_rectClose.OffsetRect(-1, 0);
    client.DeflateRect(kCaptionBarMessageInset, kCaptionBarMessageInset);
    client.right -= m_rectClose.Width();
}

void CRuzaCaptionBar::LayoutImage(LayoutCursor& c) {
    m_rectImage.SetRectEmpty();
    if (m_hIcon == NULL && m_Bitmap.GetCount() == 0) return;
    const CSize image = GetImageSize();
    // Outside message-bar mode, an image as tall as the client area or taller starts at the top
    // margin instead of being centred, which would push its top out of view.
    const int top = (image.cy < c.client.Height() || m_bIsMessageBarMode) ? c.centerY - image.cy / 2
                                                                         : c.client.top + m_nMargin;
    const int bottom = m_bStretchImage ? c.client.bottom - m_nMargin : top + image.cy;
    switch (m_bmpAlignment) {
    case ALIGN_LEFT:
        m_rectImage = CRect(c.leftX, top, c.leftX + image.cx, bottom);
        c.leftX = m_rectImage.right + m_nHorzElementOffset;
        break;
    case ALIGN_RIGHT:
        m_rectImage = CRect(c.rightX - image.cx, top, c.rightX, bottom);
        c.rightX = m_rectImage.left - m_nHorzElementOffset;
        c.imageOnRight = TRUE;
        break;
    case ALIGN_CENTER:
        m_rectImage = CRect(0, top, image.cx, bottom);
        c.imageCentered = TRUE;
        c.centerX -= image.cx / 2;
        break;
    default:
        break;
    }
}

BOOL CRuzaCaptionBar::LayoutButton(CDC* pDC, LayoutCursor& c) {
    // Reset before the early return, because FitElements moves the button whenever this flag is
    // set.
    m_bButtonAfterText = FALSE;
    m_rectButton.SetRectEmpty();
    if (m_strBtnText.IsEmpty()) return TRUE;
    // A label 50 wide with an offset of 4 gives 58, message-bar mode makes it 78 and the arrow
    // strip 88. OnDrawButton takes the same amounts off again and is left with 50 for the label.
    int width = pDC->GetTextExtent(m_strBtnText).cx + 2 * m_nHorzElementOffset;
    if (m_bIsMessageBarMode) width += kCaptionBarMessageButtonExtra;
    if (m_uiBtnID != 0 && m_bBtnEnabled && m_bBtnHasDropDownArrow) width += kCaptionBarArrowStrip;
    int top = c.client.top, bottom = c.client.bottom;
    if (m_bIsMessageBarMode) {
        top += c.vmMargin;
        bottom -= c.vmMargin;
    }
    switch (m_btnAlignment) {
    case ALIGN_LEFT:
        // The text has not been measured yet, so the button gets only a provisional position at 0;
        // FitElements moves it behind the text once leftX is known.
        if (m_bIsMessageBarMode && m_textAlignment == ALIGN_LEFT) {
            m_rectButton = CRect(0, top, width, bottom);
            m_bButtonAfterText = TRUE;
        } else {
            m_rectButton = CRect(c.leftX, top, c.leftX + width, bottom);
            c.leftX = m_rectButton.right + m_nHorzElementOffset;
        }
        return TRUE;
    case ALIGN_RIGHT:
        m_rectButton = CRect(c.rightX - width, top, c.rightX, bottom);
        c.rightX = m_rectButton.left - m_nHorzElementOffset;
        return TRUE;
    case ALIGN_CENTER:
        m_rectButton = CRect(0, top, width, bottom);
        c.buttonCentered = TRUE;
        c.centerX -= width / 2;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CRuzaCaptionBar::LayoutText(CDC* pDC, LayoutCursor& c) {
    m_rectText.SetRectEmpty();
    m_rectDrawText.SetRectEmpty();
    if (m_strText.IsEmpty()) return TRUE;
    c.textSize = GetTextSize(pDC, m_strText);
    const int top = c.centerY - c.textSize.cy / 2;
    switch (m_textAlignment) {
    case ALIGN_LEFT:
        m_rectText = CRect(c.leftX, top, c.leftX + c.textSize.cx, top + c.textSize.cy);
        // FitElements puts a button that follows the text at this new edge, two margins past the
        // text.
        c.leftX += c.textSize.cx + 2 * m_nMargin;
        break;
    case ALIGN_RIGHT:
        m_rectText = CRect(c.rightX - c.textSize.cx, top, c.rightX, top + c.textSize.cy);
        break;
    case ALIGN_CENTER:
        m_rectText = CRect(0, top, c.textSize.cx, top + c.textSize.cy);
        c.textCentered = TRUE;
        c.centerX -= c.textSize.cx / 2;
        break;
    default:
        return FALSE;
    }
    // Centred text still stands at a provisional position, so cutting it has to wait for
    // PlaceCentred.
    if (!c.textCentered) ClampRect(m_rectText, c.client, m_nMargin, FALSE);
    // From here on the two differ: m_rectText stays the placed position, while FitElements narrows
    // m_rectDrawText to the room that is really free.
    m_rectDrawText = m_rectText;
    return TRUE;
}

void CRuzaCaptionBar::PlaceCentred(LayoutCursor& c) {
    // In the order image, button, text, side by side from the centre.
    if (c.imageCentered) {
        // With the centre at 200, an image 20 wide, text 100 wide and an offset of 4, centerX
        // arrives as 200 - 10 - 50 = 140. The image takes 140 to 160 and the text 164 to 264.
        m_rectImage.OffsetRect(c.centerX - m_rectImage.left, 0);
        c.centerX = m_rectImage.right + m_nHorzElementOffset;
    }
    if (c.buttonCentered) {
        m_rectButton.OffsetRect(c.centerX - m_rectButton.left, 0);
        c.centerX = m_rectButton.right + m_nHorzElementOffset;
    }
    if (c.textCentered) {
        m_rectText.OffsetRect(c.centerX - m_rectText.left, 0);
        ClampRect(m_rectText, c.client, m_nMargin, FALSE);
        m_rectDrawText = m_rectText;
        c.centerX = m_rectText.right + m_nHorzElementOffset;
    }
}

void CRuzaCaptionBar::FitElements(const LayoutCursor& c) {
    const CRect& client = c.client;
    // A button after the text, pulled back inside the bar.
    if (m_bButtonAfterText) {
        m_rectButton.OffsetRect(c.leftX - m_rectButton.left, 0);
        if (m_rectButton.right + m_nMargin > client.right)
            m_rectButton.OffsetRect(client.right - m_nMargin - m_rectButton.right, 0);
    }
    // The image stays inside or goes.
    if (!m_rectImage.IsRectEmpty()) {
        // An unstretched image is moved and keeps its size, while a stretched one may be cut.
        ClampRect(m_rectImage, client, m_nMargin, !m_bStretchImage);
        if (m_rectImage.left < client.left || m_rectImage.right > client.right) m_rectImage.SetRectEmpty();
    }
    // A left-aligned element has a centred image on its right.
    const BOOL imageRightOfButton = c.imageOnRight || (c.imageCentered && m_btnAlignment == ALIGN_LEFT);
    const BOOL imageRightOfText = c.imageOnRight || (c.imageCentered && m_textAlignment == ALIGN_LEFT);
    // The button avoids the image; it goes when the two do not fit.
    CRect button = m_rectButton;
    if (!button.IsRectEmpty()) {
        AvoidOverlap(button, m_rectImage, imageRightOfButton);
        ClampRect(button, client, 0, FALSE);
        // A button of 80 and an image of 40 with a margin of 4 need 128, so in a client area 120
        // wide the button goes. Its copy is emptied too, which makes the overlap check below
        // ignore it and leaves the room to the text.
        if (m_rectButton.Width() + m_rectImage.Width() + 2 * m_nMargin > client.Width()) {
            m_rectButton.SetRectEmpty();
            button.SetRectEmpty();
        }
    }
    // The text draws in what the image and the button leave.
    AvoidOverlap(m_rectDrawText, m_rectImage, imageRightOfText);
    const BOOL buttonOnRight =
        m_btnAlignment == ALIGN_RIGHT || m_bButtonAfterText || (c.buttonCentered && m_textAlignment == ALIGN_LEFT);
    AvoidOverlap(m_rectDrawText, button, buttonOnRight);
    // Decides whether the text gets a tooltip: UpdateTooltips gives the text tool a rectangle only
    // when this is set, so it must be known before the call below.
    m_bTextIsTruncated = m_rectDrawText.Width() < c.textSize.cx;
    UpdateTooltips();
}

// Adds up the widths of the parts and takes the tallest height, each part in the font of its kind.
// A single part is measured with the font already in the DC, just as OnDrawText draws a single
// part.
CSize CRuzaCaptionBar::GetTextSize(CDC* pDC, const CString& text) {
    if (m_arTextParts.GetSize() == 1) return pDC->GetTextExtent(text);
    CRuzaSystemData& sys = GetGlobalData();
    CSize total(0, 0);
    CFont* oldFont = pDC->GetCurrentFont();
    for (int i = 0; i < m_arTextParts.GetSize(); ++i) {
        const CString& part = m_arTextParts[i];
        if (part.IsEmpty()) continue;
        CFont* font = m_arPartKinds[i] == PART_LINK ? &sys.fontUnderline
                      : m_arPartKinds[i] == PART_BOLD ? &sys.fontBold
                                                       : BarFont();
        pDC->SelectObject(font);
        const CSize size = pDC->GetTextExtent(part);
        total.cx += size.cx;
        total.cy = std::max(total.cy, size.cy);
    }
    if (oldFont != NULL) pDC->SelectObject(oldFont);
    return total;
}

// ---------------------------------------------------------------- tooltips

BOOL CRuzaCaptionBar::CreateToolTipWithTools() {
    if (!CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_CAPTIONBAR) || m_pToolTip == NULL)
        return FALSE;
    m_pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, kCaptionBarTipWidth);
    const CRect empty(0, 0, 0, 0);
    // The tools start with empty rectangles, which the mouse cannot hit; UpdateTooltips places
    // them after each layout. LPSTR_TEXTCALLBACK makes the control ask OnNeedTipText for the text
    // when a tip is due.
    for (UINT id = kCaptionBarToolClose; id <= kCaptionBarToolButton; ++id)
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &empty, id);
    return TRUE;
}

// Does nothing without a tooltip window, so layouts that run before it is created or after it is
// deleted are harmless here.
void CRuzaCaptionBar::UpdateTooltips() {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL) return;
    const CRect empty(0, 0, 0, 0);
    m_pToolTip->SetToolRect(this, kCaptionBarToolClose, m_rectClose);
    m_pToolTip->SetToolRect(this, kCaptionBarToolText, m_bTextIsTruncated ? m_rectDrawText : empty);
    m_pToolTip->SetToolRect(this, kCaptionBarToolImage, m_strImageToolTip.IsEmpty() ? empty : m_rectImage);
    m_pToolTip->SetToolRect(this, kCaptionBarToolButton, m_strButtonToolTip.IsEmpty() ? empty : m_rectButton);
}

BOOL CRuzaCaptionBar::OnNeedTipText(UINT, NMHDR* nmhdr, LRESULT* result) {
    // The map entry takes any id, so notifications from other tooltips arrive as well; FALSE
    // passes them on. No tip is given while a popup menu is open.
    if (m_pToolTip == NULL || nmhdr->hwndFrom != m_pToolTip->GetSafeHwnd() || CRuzaPopupMenu::GetActiveMenu() != NULL)
        return FALSE;
    CString& text = CaptionBarTipText();
    CString description;
    switch ((UINT)nmhdr->idFrom) {
    case kCaptionBarToolClose:
        text.LoadString(kCaptionBarCloseString);
        break;
    case kCaptionBarToolText:
        text = m_strText;
        text.Remove(_T('\b'));
        break;
    case kCaptionBarToolImage:
        text = m_strImageToolTip;
        description = m_strImageDescription;
        break;
    case kCaptionBarToolButton:
        text = m_strButtonToolTip;
        description = m_strButtonDescription;
        break;
    default:
        return FALSE;
    }
    if (!text.IsEmpty()) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(nmhdr);
        info->lpszText = const_cast<LPTSTR>(text.GetString());
        auto* tip = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, m_pToolTip);
        // A description needs our own tooltip class; any other tooltip control shows the plain
        // text alone.
        if (tip != NULL && !description.IsEmpty()) tip->SetDescription(description);
    }
    if (result != NULL) *result = 0;
    return TRUE;
}

LRESULT CRuzaCaptionBar::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    // wParam is a set of bits, one per kind of tooltip, so other bits are ignored. The new tooltip
    // starts with empty tools, hence the UpdateTooltips after it.
    if ((wParam & RUZA_TOOLTIP_TYPE_CAPTIONBAR) != 0) {
        CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
        if (CreateToolTipWithTools()) UpdateTooltips();
    }
    return 0;
}

BOOL CRuzaCaptionBar::PreTranslateMessage(MSG* msg) {
    if (RuzaIsToolTipClientRelayMessage(msg->message)) RuzaRelayToolTipMessage(m_pToolTip, msg);
    return CRuzaControlBar::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- messages

int CRuzaCaptionBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaControlBar::OnCreate(lpcs) == -1) return -1;
    // The result is ignored on purpose: the bar works without a tooltip, as the methods that use
    // it test for NULL.
    CreateToolTipWithTools();
    SetWindowText(_T("Caption Bar"));
    return 0;
}

void CRuzaCaptionBar::OnDestroy() {
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CRuzaControlBar::OnDestroy();
}

void CRuzaCaptionBar::OnSize(UINT type, int cx, int cy) {
    CRuzaControlBar::OnSize(type, cx, cy);
    // Only the elements are placed again here. AdjustLayout would ask the frame for a new layout
    // in the middle of a resize, which could lead straight back to this handler.
    RecalcLayout();
    InvalidateRect(NULL, TRUE);
}

BOOL CRuzaCaptionBar::OnEraseBkgnd(CDC*) {
    // TRUE tells Windows the background is done: DoPaint fills all of it in a memory DC, and
    // erasing first would only flicker.
    return TRUE;
}

// The empty handler keeps the base class's handling of this message from running.
void CRuzaCaptionBar::OnSysColorChange() {}

void CRuzaCaptionBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
    // Only the top and the bottom give up room for the border. In message-bar mode the client area
    // is the whole window.
    if (!m_bIsMessageBarMode) {
        params->rgrc[0].top += m_nBorderSize;
        params->rgrc[0].bottom -= m_nBorderSize;
    }
}

void CRuzaCaptionBar::OnNcPaint() {
    CWindowDC dc(this);
    DrawCaption(&dc);
}

LRESULT CRuzaCaptionBar::OnSetFont(WPARAM wParam, LPARAM) {
    // Following the WM_SETFONT convention, the font stays the sender's and must outlive its use
    // here. A null handle brings back the global regular font through BarFont.
    m_hFont = (HFONT)wParam;
    AdjustLayout();
    return 0;
}

LRESULT CRuzaCaptionBar::OnGetFont(WPARAM, LPARAM) {
    return (LRESULT)m_hFont;
}

// ---------------------------------------------------------------- drawing

void CRuzaCaptionBar::DrawCaption(CDC* pDC) {
    CRect window;
    CRect client;
    RuzaGetNcPaintRects(*this, window, client);
    const int saved = pDC->SaveDC();
    // OnDrawBorder inflates each strip by 2, so without this clipping it would paint over the
    // client area. In message-bar mode the strips have no height and the client area is the whole
    // window, so nothing shows.
    pDC->ExcludeClipRect(client);
    const int border = m_bIsMessageBarMode ? 0 : m_nBorderSize;
    CRect top = window;
    top.bottom = top.top + border;
    CRect bottom = window;
    bottom.top = bottom.bottom - border;
    OnDrawBorder(pDC, top);
    OnDrawBorder(pDC, bottom);
    pDC->RestoreDC(saved);
}

void CRuzaCaptionBar::OnDrawBorder(CDC* pDC, CRect rect) {
    rect.InflateRect(2, 2);
    CRuzaVisualManager::GetInstance()->OnDrawCaptionBarBorder(pDC, this, rect, m_clrBarBorder, m_bFlatBorder);
}

void CRuzaCaptionBar::OnDrawBackground(CDC* pDC, CRect rect) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->OnFillBarBackground(pDC, this, rect, rect);
    if (m_bIsMessageBarMode) {
        rect.DeflateRect(vm->GetCaptionBarMargin(), vm->GetCaptionBarMargin());
        // The info area ends short of the close button, the same width that LayoutCloseButton
        // withholds from the elements.
        rect.right -= m_rectClose.Width();
        vm->OnDrawCaptionBarInfoArea(pDC, this, rect);
    }
}

void CRuzaCaptionBar::DoPaint(CDC* pDCPaint) {
    CRect client;
    GetClientRect(client);
    CRuzaMemDC memDC(*pDCPaint, this);
    CDC* pDC = &memDC.GetDC();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();

    OnDrawBackground(pDC, client);

    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(m_clrBarText != (COLORREF)-1 ? m_clrBarText : vm->GetCaptionBarTextColor(this));
    CFont* oldFont = pDC->SelectObject(BarFont());

    if (!m_rectButton.IsRectEmpty()) {
        CRect button = m_rectButton;
        button.top = std::max<int>(button.top, client.top + 1);
        button.bottom = std::min<int>(button.bottom, client.bottom - 1);
        OnDrawButton(pDC, button, m_strBtnText, m_bBtnEnabled);
    }
    // Runs even when there is no room for the text, because OnDrawText also rebuilds m_arLinks.
    if (!m_rectDrawText.IsRectEmpty() || !m_strText.IsEmpty()) OnDrawText(pDC, m_rectDrawText, m_strText);
    if (!m_rectImage.IsRectEmpty()) OnDrawImage(pDC, m_rectImage);
    if (!m_rectClose.IsRectEmpty()) {
        // The order matters: the fill comes first and returns the colour for the cross, and the
        // border goes on top of both.
        const COLORREF clr =
            vm->OnFillCaptionBarButton(pDC, this, m_rectClose, m_bIsCloseBtnPressed, m_bIsCloseBtnHighlighted, FALSE, FALSE, TRUE);
        vm->OnDrawCaptionBarCloseButton(pDC, this, m_rectClose, m_bIsCloseBtnPressed, m_bIsCloseBtnHighlighted, clr);
        vm->OnDrawCaptionBarButtonBorder(pDC, this, m_rectClose, m_bIsCloseBtnPressed, m_bIsCloseBtnHighlighted, FALSE,
                                         FALSE, TRUE);
    }

    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

void CRuzaCaptionBar::DrawDropDownArrow(CDC* pDC, const CRect& button, const CRect& label) {
    const COLORREF clr = GetGlobalData().IsHighContrast() ? GetGlobalData().colorWindowText : pDC->GetTextColor();
    // The label has already given up the arrow strip, so this is the middle of what lies right of
    // it. With the button ending at 100 and the label at 86, the centre is 93 and the arrow spans
    // 90 to 96.
    const int centerX = (label.right + button.right) / 2;
    const int centerY = button.CenterPoint().y;
    const POINT points[3] = {{centerX - 3, centerY - 1}, {centerX + 3, centerY - 1}, {centerX, centerY + 2}};
    CBrush brush(clr);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = (CPen*)pDC->SelectStockObject(NULL_PEN);
    pDC->Polygon(points, 3);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CRuzaCaptionBar::OnDrawButton(CDC* pDC, CRect rect, const CString& label, BOOL enabled) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const BOOL pressed = m_bIsBtnPressed || m_bIsBtnForcePressed;
    const BOOL dropDown = m_uiBtnID != 0 && enabled && m_bBtnHasDropDownArrow;
    const COLORREF clr =
        vm->OnFillCaptionBarButton(pDC, this, rect, pressed, m_bIsBtnHighlighted, !enabled, m_bBtnHasDropDownArrow, FALSE);
    // A fill result of -1 means keep the current text colour; either way oldText holds the colour
    // to restore at the end.
    const COLORREF oldText = clr != (COLORREF)-1 ? pDC->SetTextColor(clr) : pDC->GetTextColor();
    CRect labelRect = rect;
    labelRect.DeflateRect(m_nHorzElementOffset, 0);
    if (m_bIsMessageBarMode) labelRect.DeflateRect(kCaptionBarMessageLabelInset, 0);
    if (dropDown) labelRect.right -= kCaptionBarArrowStrip;
    CString text = label;
    pDC->DrawText(text, labelRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (dropDown) DrawDropDownArrow(pDC, rect, labelRect);
    pDC->SetTextColor(oldText);
    vm->OnDrawCaptionBarButtonBorder(pDC, this, rect, pressed, m_bIsBtnHighlighted, !enabled, m_bBtnHasDropDownArrow,
                                     FALSE);
}

void CRuzaCaptionBar::OnDrawText(CDC* pDC, CRect rect, const CString& text) {
    // Rebuilt on every call, in the order of the link parts, so a link's index here is also the
    // number sent to the owner on a click.
    m_arLinks.RemoveAll();
    if (m_arTextParts.GetSize() == 1) {
        CString whole = text;
        pDC->DrawText(whole, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        return;
    }
    CRuzaSystemData& sys = GetGlobalData();
    CFont* oldFont = pDC->GetCurrentFont();
    int x = rect.left;
    int link = 0;
    for (int i = 0; i < m_arTextParts.GetSize(); ++i) {
        CString part = m_arTextParts[i];
        if (part.IsEmpty()) continue;
        const int kind = m_arPartKinds[i];
        CFont* font = BarFont();
        // The link under the mouse is drawn in the bar font and so loses its underline, which is
        // what marks it as hot.
        if (kind == PART_LINK && link != m_nHotLink) font = &sys.fontUnderline;
        if (kind == PART_BOLD) font = &sys.fontBold;
        pDC->SelectObject(font);
        const int width = pDC->GetTextExtent(part).cx;
        // Each part is cut at the right edge, and the ellipsis appears in the part that was cut.
        // In a rectangle from 10 to 100, parts 60 and 50 wide get 10 to 70 and 70 to 100; a third
        // would start past the edge and not be drawn.
        CRect partRect(x, rect.top, std::min<int>(x + width, rect.right), rect.bottom);
        if (partRect.left < rect.right) pDC->DrawText(part, partRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        if (kind == PART_LINK) {
            // Added even when the part was not drawn, so that the numbering of the links does not
            // depend on the width of the bar.
            m_arLinks.Add(CRect(x, rect.top, x + width, rect.bottom));
            ++link;
        }
        x += width;
    }
    if (oldFont != NULL) pDC->SelectObject(oldFont);
}

void CRuzaCaptionBar::OnDrawImage(CDC* pDC, CRect rect) {
    if (m_hIcon != NULL) {
        ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top, m_hIcon, rect.Width(), rect.Height(), 0, NULL, DI_NORMAL);
        return;
    }
    if (m_Bitmap.GetCount() > 0) {
        const CSize size = m_bStretchImage ? rect.Size() : m_rectImage.Size();
        CRuzaImageDrawScope scope;
        // EndDraw belongs only to a BeginDraw that succeeded; on failure the image is left out of
        // this paint.
        if (m_Bitmap.BeginDraw(scope, size.cx, size.cy)) {
            m_Bitmap.Draw(pDC, rect.left, rect.top, 0);
            m_Bitmap.EndDraw(scope);
        }
    }
}

// ---------------------------------------------------------------- mouse

void CRuzaCaptionBar::InvalidateButton() {
    if (!m_rectButton.IsRectEmpty()) {
        InvalidateRect(m_rectButton);
        // Paints at once instead of waiting for the queue, so the pressed look is visible before
        // OnLButtonDown sends the command to the owner.
        UpdateWindow();
    }
}

void CRuzaCaptionBar::InvalidateCloseButton() {
    if (!m_rectClose.IsRectEmpty()) {
        InvalidateRect(m_rectClose);
        UpdateWindow();
    }
}

void CRuzaCaptionBar::OnMouseMove(UINT flags, CPoint point) {
    CRuzaControlBar::OnMouseMove(flags, point);
    BOOL requestLeave = FALSE;
    if (m_uiBtnID != 0 && m_bBtnEnabled) {
        const BOOL highlighted = m_rectButton.PtInRect(point);
        if (highlighted != m_bIsBtnHighlighted) {
            m_bIsBtnHighlighted = highlighted;
            // Moving off the button clears the pressed state and moving back with the left button
            // still held sets it again, so a release outside does not count as a click.
            m_bIsBtnPressed = highlighted && (flags & MK_LBUTTON) != 0;
            InvalidateButton();
            requestLeave = highlighted;
        }
    }
    if (!m_rectClose.IsRectEmpty()) {
        const BOOL highlighted = m_rectClose.PtInRect(point);
        if (highlighted != m_bIsCloseBtnHighlighted) {
            m_bIsCloseBtnHighlighted = highlighted;
            m_bIsCloseBtnPressed = highlighted && (flags & MK_LBUTTON) != 0;
            InvalidateCloseButton();
            requestLeave = highlighted;
        }
    }
    const int link = HitTestLink(point);
    if (link != m_nHotLink) {
        // The range test is needed because a paint may have rebuilt m_arLinks with fewer entries
        // since the link became hot.
        if (m_nHotLink >= 0 && m_nHotLink < m_arLinks.GetSize()) InvalidateRect(m_arLinks[m_nHotLink]);
        if (link >= 0) InvalidateRect(m_arLinks[link]);
        m_nHotLink = link;
        UpdateWindow();
        requestLeave = TRUE;
    }
    // One request yields one WM_MOUSELEAVE, so m_bTracked prevents repeated requests until
    // OnMouseLeave clears it.
    if (requestLeave && !m_bTracked) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = GetSafeHwnd();
        tme.dwHoverTime = HOVER_DEFAULT;
        m_bTracked = ::TrackMouseEvent(&tme);
    }
}

LRESULT CRuzaCaptionBar::OnMouseLeave(WPARAM, LPARAM) {
    m_bTracked = FALSE;
    if (m_bIsBtnPressed || m_bIsBtnHighlighted) {
        m_bIsBtnPressed = m_bIsBtnHighlighted = FALSE;
        InvalidateButton();
    }
    if (m_bIsCloseBtnPressed || m_bIsCloseBtnHighlighted) {
        m_bIsCloseBtnPressed = m_bIsCloseBtnHighlighted = FALSE;
        InvalidateCloseButton();
    }
    if (m_nHotLink >= 0 && m_nHotLink < m_arLinks.GetSize()) {
        InvalidateRect(m_arLinks[m_nHotLink]);
        UpdateWindow();
    }
    m_nHotLink = -1;
    return 0;
}

void CRuzaCaptionBar::OnLButtonDown(UINT flags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaControlBar::OnLButtonDown(flags, point);
    if (!guard.IsAlive()) return;
    // Relies on the highlight that OnMouseMove set rather than testing the point again.
    if (m_uiBtnID != 0 && m_bBtnEnabled && m_bIsBtnHighlighted) {
        m_bIsBtnPressed = TRUE;
        InvalidateButton();
        // A button with the arrow sends its command on the press, one without it on the release in
        // OnLButtonUp, so a click sends it once.
        if (m_bBtnHasDropDownArrow) {
            CWnd* owner = GetOwner();
            // The owner may destroy the bar in its handler.
            if (owner != NULL && !CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), WM_COMMAND, m_uiBtnID, 0))
                return;
        }
    } else if (m_bIsCloseBtnHighlighted) {
        m_bIsCloseBtnPressed = TRUE;
        InvalidateCloseButton();
    }
    m_nPressedLink = HitTestLink(point);
}

void CRuzaCaptionBar::OnLButtonUp(UINT flags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaControlBar::OnLButtonUp(flags, point);
    if (!guard.IsAlive()) return;
    CWnd* owner = GetOwner();
    // OnMouseMove and OnMouseLeave clear this flag when the mouse goes off the button, so it still
    // being set means the release is over it.
    if (m_bIsBtnPressed) {
        m_bIsBtnPressed = FALSE;
        InvalidateButton();
        if (!m_bBtnHasDropDownArrow && m_uiBtnID != 0 && owner != NULL &&
            !CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), WM_COMMAND, m_uiBtnID, 0))
            return;
    } else if (m_bIsCloseBtnPressed) {
        m_bIsCloseBtnPressed = FALSE;
        InvalidateCloseButton();
        if (CanHideOnClose()) ShowControlBar(FALSE, FALSE, FALSE);
    } else if (m_nPressedLink >= 0 && m_nPressedLink == m_nHotLink && owner != NULL) {
        // The index is copied and the member cleared before the send, because the owner's handler
        // may change the text or destroy the bar. The index goes out in wParam: a click on the
        // second link sends 1.
        const int link = m_nPressedLink;
        m_nPressedLink = -1;
        if (!CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), RUZA_ON_CLICK_CAPTIONBAR_HYPERLINK, (WPARAM)link, 0))
            return;
    }
    m_nPressedLink = -1;
}

void CRuzaCaptionBar::OnRButtonUp(UINT flags, CPoint point) {
    if (CRuzaToolBar::IsCustomizeMode()) {
        Default();
        return;
    }
    // The menu is opened with screen coordinates, whereas the message brings client ones.
    ClientToScreen(&point);
    OnShowControlBarMenu(GetOwner(), point);
}

BOOL CRuzaCaptionBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The message carries no position, so the cursor is read and converted for the same hit test
    // that the clicks use.
    if (HitTestLink(cursor) >= 0) {
        ::SetCursor(GetGlobalData().GetHandCursor());
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

int CRuzaCaptionBar::HitTestLink(CPoint point) const {
    // Uses the rectangles of the last paint, so nothing is hit before the first one. Returns the
    // first match, or -1 when the point is on no link.
    for (int i = 0; i < m_arLinks.GetSize(); ++i)
        if (m_arLinks[i].PtInRect(point)) return i;
    return -1;
}
