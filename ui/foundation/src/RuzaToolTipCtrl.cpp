/*
 * Draws a tooltip made of a label, an optional description, an icon and a line of extra text.
 * Before the tip appears, OnShow fixes the icon size and margins, runs the text methods in
 * measuring mode through MeasureContent, then sizes and perhaps moves the window. OnPaint runs the
 * same text methods again to draw, so a change of layout has to be made in both passes.
 * m_sizeImage and m_sizeBorder carry values from OnShow into painting. Balloon tips skip this
 * measuring and painting and are left to the common control.
 */
#include "ui/foundation/RuzaToolTipCtrl.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWorkArea.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// The runtime class lets a tooltip factory create this control from a CRuntimeClass and recognise
// it with DYNAMIC_DOWNCAST.
IMPLEMENT_DYNCREATE(CRuzaToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CRuzaToolTipCtrl, CToolTipCtrl)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_NOTIFY_REFLECT(TTN_SHOW, &CRuzaToolTipCtrl::OnShow)
    ON_NOTIFY_REFLECT(TTN_POP, &CRuzaToolTipCtrl::OnPop)
END_MESSAGE_MAP()

namespace {

// Built-in margins of the text, pixels.
constexpr int kMarginX = 6;
constexpr int kMarginY = 4;
// Icons up to this width (times the image scale) take the regular width.
constexpr int kSmallIconWidth = 32;
constexpr int kDefaultGradientAngle = 90;
// TTM_SETDELAYTIME with this value puts the delays back to the system's.
constexpr int kSystemDelays = 0xFFFF;

CString WithoutTabs(const CString& text) {
    CString result = text;
    result.Replace(_T("\t"), _T("    "));
    return result;
}

// A delay of 0 counts as not set, so one nonzero field is enough to say that the parameters
// override the system's timing.
BOOL HasDelays(const CRuzaToolTipParams& params) {
    return params.m_nAutoPopDelay != 0 || params.m_nInitialDelay != 0 || params.m_nReshowDelay != 0 ||
           params.m_nAutomaticDelay != 0;
}

// A colour of -1 means none was chosen; the system's tooltip text colour is read at each call, so
// it follows a change of scheme.
COLORREF OrInfoText(COLORREF clr) {
    return clr == (COLORREF)-1 ? ::GetSysColor(COLOR_INFOTEXT) : clr;
}

}  // namespace

CRuzaToolTipCtrl::CRuzaToolTipCtrl(const CRuzaToolTipParams* params) {
    if (params != nullptr)
        m_Params = *params;
}

// ---------------------------------------------------------------- settings

void CRuzaToolTipCtrl::SetParams(const CRuzaToolTipParams* params) {
    // Both old values are taken before m_Params is overwritten; they decide whether the style and
    // the delays have to change.
    const BOOL wasBalloon = m_Params.m_bBalloonTooltip;
    const BOOL hadDelays = HasDelays(m_Params);
    if (params == nullptr) {
        if (hadDelays)
            m_bResetDelayTime = TRUE;
        m_Params = CRuzaToolTipParams();
    } else {
        m_Params = *params;
        // Delays already sent to the control stay there until replaced. Going from some delays to
        // none therefore needs an explicit reset, which ApplyDelayTimes carries out.
        if (hadDelays && !HasDelays(m_Params))
            m_bResetDelayTime = TRUE;
    }
    if (wasBalloon != m_Params.m_bBalloonTooltip && GetSafeHwnd() != nullptr) {
        if (m_Params.m_bBalloonTooltip)
            ModifyStyle(0, TTS_BALLOON);
        else
            ModifyStyle(TTS_BALLOON, 0);
    }
    ApplyDelayTimes();
}

void CRuzaToolTipCtrl::ApplyDelayTimes() {
    // Without a window nothing is sent and m_bResetDelayTime stays set, so a later call can still
    // do the reset.
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_bResetDelayTime) {
        SetDelayTime(TTDT_AUTOMATIC, kSystemDelays);
        m_bResetDelayTime = FALSE;
        return;
    }
    // The automatic delay wins over the three single ones, because TTDT_AUTOMATIC derives them all
    // from one number: 500 gives an initial delay of 500 ms, a reshow delay of 100 ms and an
    // autopop time of 5000 ms.
    if (m_Params.m_nAutomaticDelay != 0) {
        SetDelayTime(TTDT_AUTOMATIC, LOWORD(m_Params.m_nAutomaticDelay));
        return;
    }
    if (m_Params.m_nAutoPopDelay != 0)
        SetDelayTime(TTDT_AUTOPOP, LOWORD(m_Params.m_nAutoPopDelay));
    if (m_Params.m_nInitialDelay != 0)
        SetDelayTime(TTDT_INITIAL, LOWORD(m_Params.m_nInitialDelay));
    if (m_Params.m_nReshowDelay != 0)
        SetDelayTime(TTDT_RESHOW, LOWORD(m_Params.m_nReshowDelay));
}

void CRuzaToolTipCtrl::SetDescription(const CString& description) {
    FindHotButton();
    m_strDescription = WithoutTabs(description);
}

CString CRuzaToolTipCtrl::GetLabel() {
    CString text;
    GetWindowText(text);
    return text;
}

// Measuring and painting both ask here whether there is a description, so the size reserved and
// the parts drawn agree. It also decides on the bold label and its vertical centring.
BOOL CRuzaToolTipCtrl::ShowsDescription() const {
    return m_Params.m_bDrawDescription && !m_strDescription.IsEmpty();
}

CSize CRuzaToolTipCtrl::Margins() const {
    return CSize(kMarginX + m_Params.m_nExtraMarginX, kMarginY + m_Params.m_nExtraMarginY);
}

// ---------------------------------------------------------------- the hot button and its icon

int CRuzaToolTipCtrl::GetWidthForIcon() const {
    // The limit grows with the image scale: at a scale of 1.5 it is 48 pixels, so an icon 40
    // pixels wide still gets the regular width.
    const int smallLimit = (int)(GetGlobalData().GetImageScale() * kSmallIconWidth);
    return m_sizeImage.cx > smallLimit ? m_nFixedWidthWithImage : m_nFixedWidthRegular;
}

// ---------------------------------------------------------------- texts

CSize CRuzaToolTipCtrl::OnDrawLabel(CDC* pDC, CRect rect, BOOL calcOnly) {
    // With calcOnly the text is only measured. The rectangle is a copy, so DT_CALCRECT can widen
    // it here without touching the caller's.
    const CString text = WithoutTabs(GetLabel());
    CRuzaSystemData& data = GetGlobalData();
    CFont* previous =
        pDC->SelectObject(m_Params.m_bBoldLabel && ShowsDescription() ? &data.fontBold : &data.fontTooltip);
    CSize size;
    if (text.Find(_T('\n')) >= 0) {
        const int height = pDC->DrawText(text, rect, DT_NOPREFIX | (calcOnly ? DT_CALCRECT : 0));
        size = CSize(rect.Width(), height);
    } else if (calcOnly) {
        size = pDC->GetTextExtent(text);
    } else {
        UINT format = DT_SINGLELINE | DT_NOCLIP;
        // Only a label that stands alone is centred; otherwise it stays at the top, since OnPaint
        // places the other texts below its height.
        if (!ShowsDescription() && m_strExtraText.IsEmpty())
            format |= DT_VCENTER;
        // For a ribbon element ampersands are drawn as they are instead of underlining the next
        // letter.
        if (m_pRibbonElement != nullptr)
            format |= DT_NOPREFIX;
        const int height = pDC->DrawText(text, rect, format);
        size = CSize(rect.Width(), height);
    }
    pDC->SelectObject(previous);
    return size;
}

CSize CRuzaToolTipCtrl::OnDrawDescription(CDC* pDC, CRect rect, BOOL calcOnly) {
    if (!m_Params.m_bDrawDescription)
        return CSize(0, 0);
    CFont* previous = pDC->SelectObject(&GetGlobalData().fontTooltip);
    const int fixedWidth = GetWidthForIcon();
    // Without a usable fixed width, or beside a large icon, the description wraps at
    // m_nMaxDescrWidth. Otherwise the icon and one margin come out of the fixed width: 200 with a
    // 16 pixel icon and a margin of 6 leaves 178 for the text.
    if (fixedWidth < 1 || m_sizeImage.cx > kSmallIconWidth) {
        rect.right = rect.left + m_Params.m_nMaxDescrWidth;
    } else {
        rect.right = rect.left + fixedWidth;
        if (m_sizeImage.cx > 0 && m_Params.m_bDrawIcon)
            rect.right -= m_sizeImage.cx + m_sizeMargin.cx;
    }
    const int height = pDC->DrawText(m_strDescription, rect, DT_WORDBREAK | (calcOnly ? DT_CALCRECT : 0));
    pDC->SelectObject(previous);
    return CSize(rect.Width(), height);
}

CSize CRuzaToolTipCtrl::OnDrawExtraText(CDC* pDC, CRect rect, BOOL calcOnly) {
    // The zero size tells MeasureContent to add neither a row nor its margin.
    if (m_strExtraText.IsEmpty())
        return CSize(0, 0);
    CFont* previous = pDC->SelectObject(&GetGlobalData().fontTooltip);
    const int height =
        pDC->DrawText(m_strExtraText, rect, DT_SINGLELINE | DT_VCENTER | (calcOnly ? DT_CALCRECT : 0));
    pDC->SelectObject(previous);
    return CSize(rect.Width(), height);
}

void CRuzaToolTipCtrl::OnDrawSeparator(CDC* pDC, int x1, int x2, int y) {
    pDC->MoveTo(x1, y);
    pDC->LineTo(x2, y);
}

// ---------------------------------------------------------------- background and border

void CRuzaToolTipCtrl::OnFillBackground(CDC* pDC, CRect rect, COLORREF& clrText, COLORREF& clrBorder) {
    // A fill of -1 hands the background to the current look, which also receives the text and
    // border colours by reference and may replace them. The plain and gradient fills leave both as
    // the caller set them.
    if (m_Params.m_clrFill == (COLORREF)-1) {
        CRuzaVisualManager::GetInstance()->OnFillToolTip(pDC, this, rect, clrText, clrBorder);
    } else if (m_Params.m_clrFillGradient == (COLORREF)-1) {
        CBrush brush(m_Params.m_clrFill);
        pDC->FillRect(rect, &brush);
    } else {
        CRuzaDrawManager draw(*pDC);
        draw.FillGradientAngle(rect, m_Params.m_clrFillGradient, m_Params.m_clrFill,
                               m_Params.m_nGradientAngle == -1 ? kDefaultGradientAngle : m_Params.m_nGradientAngle);
    }
}

void CRuzaToolTipCtrl::OnDrawBorder(CDC* pDC, CRect rect, COLORREF clrBorder) {
    const int cx = m_sizeBorder.cx / 2;
    const int cy = m_sizeBorder.cy / 2;
    // Halving is in whole pixels, so a border size of 0 or 1 in either direction gives a plain
    // rectangle.
    if (cx == 0 || cy == 0) {
        pDC->Draw3dRect(rect, clrBorder, clrBorder);
        return;
    }
    // An octagon: the corners cut by half the border size.
    pDC->MoveTo(rect.left + cx, rect.top);
    // Right and bottom lie just outside the rectangle, hence the -1. LineTo leaves out its end
    // point, which the next segment then draws. For a 100 by 40 rectangle with cuts of 3, the top
    // edge runs from (3,0) to (96,0) and the corner goes on to (99,3). The pen is the one OnPaint
    // selected.
    pDC->LineTo(rect.right - cx - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.top + cy);
    pDC->LineTo(rect.right - 1, rect.bottom - cy - 1);
    pDC->LineTo(rect.right - cx - 1, rect.bottom - 1);
    pDC->LineTo(rect.left + cx, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.bottom - cy - 1);
    pDC->LineTo(rect.left, rect.top + cy);
    pDC->LineTo(rect.left + cx, rect.top);
}

BOOL CRuzaToolTipCtrl::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    COLORREF clrText = OrInfoText(m_Params.m_clrText);
    COLORREF clrBorder = OrInfoText(m_Params.m_clrBorder);
    OnFillBackground(pDC, client, clrText, clrBorder);
    // TRUE tells Windows that the background is done, so it is not erased again with the class
    // brush.
    return TRUE;
}

// ---------------------------------------------------------------- creation, show and pop

CSize CRuzaToolTipCtrl::MeasureContent(CDC& dc) {
    const CSize margin = m_sizeMargin;
    const CSize label = OnDrawLabel(&dc, CRect(), TRUE);
    CSize size = label;
    CSize description(0, 0);
    if (ShowsDescription()) {
        description = OnDrawDescription(&dc, CRect(), TRUE);
        // The texts stack up beside the icon, so the taller of the two sets the height. A label of
        // 80 by 16 over a description of 200 by 32, with margins 6 and 4 and no icon, gives 200 by
        // 56 here and 212 by 64 with the outer margins.
        size.cy = std::max(m_sizeImage.cy, label.cy + description.cy + 2 * margin.cy);
        size.cx = std::max(size.cx, description.cx);
    } else {
        size.cy = std::max(m_sizeImage.cy, label.cy);
    }
    const CSize extra = OnDrawExtraText(&dc, CRect(), TRUE);
    if (extra != CSize(0, 0)) {
        size.cy += extra.cy + margin.cy;
        size.cx = std::max(size.cx, extra.cx);
    }
    if (m_sizeImage.cx > 0 && m_Params.m_bDrawIcon)
        size.cx += m_sizeImage.cx + margin.cx;
    size.cx += 2 * margin.cx;
    size.cy += 2 * margin.cy;
    // A fixed width is a minimum for the whole tip, outer margins included, and applies only when
    // a description was measured.
    if (GetWidthForIcon() > 0 && description != CSize(0, 0))
        size.cx = std::max(size.cx, GetWidthForIcon());
    return size;
}

void CRuzaToolTipCtrl::OnShow(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (m_Params.m_bVisualManagerTheme) {
        CRuzaVisualManager::GetInstance()->GetToolTipParams(m_Params, (UINT)-1);
        // GetToolTipParams writes into m_Params and could clear this flag; setting it again makes
        // the next show ask the look once more.
        m_Params.m_bVisualManagerTheme = TRUE;
    }
    if (m_Params.m_bBalloonTooltip)
        return;

    CPoint cursor;
    ::GetCursorPos(&cursor);
    FindHotButton();
    // Icon size and margins must be set before MeasureContent, which reads both members.
    m_sizeImage = m_Params.m_bDrawIcon ? GetIconSize() : CSize(0, 0);
    m_sizeMargin = Margins();

    CSize size;
    {
        CClientDC dc(this);
        size = MeasureContent(dc);
    }
    CRect rect;
    GetWindowRect(rect);
    rect = CRect(rect.TopLeft(), size);
    // Place may move the rectangle. If it declines, only the size is changed, and the zero result
    // leaves the position to the common control; a result of 1 tells it to keep the position set
    // here.
    const BOOL placed = Place(rect, size, cursor);
    if (placed)
        SetWindowPos(nullptr, rect.left, rect.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_sizeBorder = CRuzaVisualManager::GetInstance()->GetToolTipBorderSize(this);
    // The frame is recalculated only now, after the border size is known.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    *pResult = placed ? 1 : 0;
}

// ---------------------------------------------------------------- painting

void CRuzaToolTipCtrl::OnPaint() {
    if (m_Params.m_bBalloonTooltip) {
        Default();
        return;
    }
    CPaintDC paintDC(this);
    CRuzaMemDC memDC(paintDC, this);
    CDC* pDC = &memDC.GetDC();
    // The member is refreshed as well as the local copy, because OnDrawDescription reads
    // m_sizeMargin.
    const CSize margin = m_sizeMargin = Margins();

    CRect client;
    GetClientRect(client);
    CRect controlMargins;
    GetMargin(controlMargins);
    CRect text = client;
    text.DeflateRect(controlMargins.left, controlMargins.top, controlMargins.right, controlMargins.bottom);
    text.DeflateRect(margin.cx, margin.cy);

    COLORREF clrBorder = OrInfoText(m_Params.m_clrBorder);
    COLORREF clrText = OrInfoText(m_Params.m_clrText);
    // The fill comes before the pen and the text colour are set, since it may change clrText and
    // clrBorder.
    OnFillBackground(pDC, client, clrText, clrBorder);

    CPen pen(PS_SOLID, 1, clrBorder);
    CPen* previousPen = pDC->SelectObject(&pen);
    OnDrawBorder(pDC, client, clrBorder);

    int iconBottom = 0;
    if (m_sizeImage != CSize(0, 0) && m_Params.m_bDrawIcon) {
        const CRect icon(text.TopLeft(), m_sizeImage);
        OnDrawIcon(pDC, icon);
        // Label and description both start to the right of the icon; the extra text below uses the
        // client width instead.
        text.left += m_sizeImage.cx + margin.cx;
        iconBottom = icon.bottom + margin.cy;
    }

    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    const CSize label = OnDrawLabel(pDC, text, FALSE);
    // With a label 16 high and a margin of 4, the description starts 22 pixels below the top of
    // the text and the separator lies 2 pixels above it.
    int y = text.top + label.cy + margin.cy * 3 / 2;

    if (ShowsDescription()) {
        CRect description = text;
        description.top = y;
        if (m_Params.m_bDrawSeparator)
            OnDrawSeparator(pDC, description.left, description.right, y - margin.cy / 2);
        y += OnDrawDescription(pDC, description, FALSE).cy + margin.cy;
    }

    if (!m_strExtraText.IsEmpty()) {
        // The dividing line must clear the icon too. With the text starting at 4, a margin of 4, a
        // label 16 high and an icon 32 high, y moves from 26 down to 40.
        y = std::max(y, iconBottom);
        const COLORREF clrLine = m_Params.m_clrBorder != (COLORREF)-1
                                  ? m_Params.m_clrBorder
                                  : CRuzaVisualManager::GetInstance()->GetSeparatorColor();
        CRuzaDrawManager draw(*pDC);
        draw.DrawLine(client.left + 1, y, client.right - 2, y, clrLine);
        CRect extra = client;
        extra.top = y;
        extra.DeflateRect(margin.cx, 0);
        OnDrawExtraText(pDC, extra, FALSE);
    }
    // The pen is a local object and has to be out of the device context before it is destroyed.
    pDC->SelectObject(previousPen);
}
