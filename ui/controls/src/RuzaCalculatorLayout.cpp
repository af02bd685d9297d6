// The calculator's items (display and buttons), their list, the grid
// layout, the size the calculator asks for, the glyph strips and their
// recolouring, painting, and the window messages it handles itself.
#include "ui/controls/RuzaCalculator.h"

#include "ui/controls/RuzaEdit.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CCalculatorButton, CRuzaToolbarButton, 1)
IMPLEMENT_SERIAL(CCalculatorDisplay, CRuzaToolbarButton, 1)

namespace {
constexpr UINT kCalcLaySetMessageString = 0x0362;  // WM_SETMESSAGESTRING
constexpr UINT kCalcLayIdleMessage = 0xE001;       // AFX_IDS_IDLEMESSAGE
// Either bit in a button's style makes OnDraw pass state 1, ahead of any highlight.
constexpr UINT kCalcPressedOrChecked = 0x30000;
constexpr int kCalcMinButton = 25;       // the smallest button side
constexpr int kCalcSmallClient = 150;    // below it, margins of 1
constexpr int kCalcGlyphWidth = 25;
constexpr int kCalcGlyphHeight = 20;
// Clears the gripper and the four border bits of the bar style.
constexpr DWORD kCalcNoBorderNoGripper = 0xFFBFF0FF;
constexpr DWORD kCalcControlStyle = 0x50002000;  // WS_CHILD | WS_VISIBLE | top aligned

// The glyph strips every calculator shows. Drawing the labels and tinting
// three copies of them cost more than the rest of opening a calculator
// popup, and they change only with the image scale, the contrast scheme,
// the layer's font or the look's colours: the strips are made once per
// such setting and each calculator holds read-only views of them.
struct CalcGlyphCache {
    // Black ink with the text's coverage as alpha. It is never shown itself once tinted copies
    // exist: each tint is made from a fresh copy of it.
    CRuzaToolBarImages source;
    // The scale, contrast and font the source was drawn with. CalcGlyphSource redraws as soon as
    // one of the three differs from the current setting.
    double sourceScale = 0.0;
    BOOL sourceHighContrast = FALSE;
    LOGFONT sourceFont{};
    // Digits, commands, user buttons; the colour each was tinted to.
    CRuzaToolBarImages tinted[3];
    // The value -1 means not tinted yet, and CalcGlyphSource puts it back whenever the source is
    // redrawn.
    COLORREF tint[3] = {(COLORREF)-1, (COLORREF)-1, (COLORREF)-1};
};

CalcGlyphCache& CalcGlyphs() {
    // Built on the first call and shared by every calculator in the process, so a change made for
    // one is seen by the next that asks.
    static CalcGlyphCache cache;
    return cache;
}

// The labels of the strip's images, in image order: the digits, the
// commands of ids 1 to 16, the functions of ids 50 to 59.
constexpr LPCTSTR kCalcGlyphLabels[] = {
    _T("0"),  _T("1"),  _T("2"),   _T("3"),   _T("4"),   _T("5"),   _T("6"),    _T("7"),  _T("8"),
    _T("9"),  _T("CE"), _T("C"),   _T("MC"),  _T("MR"),  _T("M+"),  _T("+"),    _T("-"),  _T("*"),
    _T("/"),  _T("+/-"), _T("."),  _T("Sqrt"), _T("%"),  _T("="),   _T("1/x"),  _T("<-"), _T("Sin"),
    _T("Cos"), _T("Tan"), _T("X^2"), _T("X^3"), _T("Exp"), _T("10^x"), _T("Ln"), _T("Log"), _T("Pi"),
};

// The labels drawn side by side in the layer's font, black ink whose
// alpha is the text's coverage, one cell of cell.cx x cell.cy each.
HBITMAP CalcDrawGlyphStrip(CSize cell, CFont& font) {
    // Taken from the table: 10 digits, 16 commands and 10 functions give 36 cells.
    // CCalculatorButton computes its image index from the same order, so a label inserted in the
    // middle shifts the pictures of the buttons after it.
    const int count = (int)(sizeof kCalcGlyphLabels / sizeof kCalcGlyphLabels[0]);
    void* bits = NULL;
    HBITMAP strip = CRuzaDrawManager::CreateBitmap32(CSize(cell.cx * count, -cell.cy), &bits);  // top-down
    // Without pixel memory there is nothing to draw on. The caller tests the returned handle for
    // NULL before using it.
    if (strip == NULL || bits == NULL) return strip;
    HDC dc = ::CreateCompatibleDC(NULL);
    // The previous bitmap and font are kept so that both can be selected back before the DC is
    // deleted. A bitmap still selected into a DC could not be handed on or deleted properly.
    HGDIOBJ oldBitmap = ::SelectObject(dc, strip);
    HGDIOBJ oldFont = ::SelectObject(dc, font.GetSafeHandle());
    RECT all{0, 0, cell.cx * count, cell.cy};
    ::FillRect(dc, &all, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    for (int i = 0; i < count; ++i) {
        RECT r{i * cell.cx, 0, (i + 1) * cell.cx, cell.cy};
        ::DrawText(dc, kCalcGlyphLabels[i], -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::GdiFlush();
    // White on black gives the coverage; the ink is premultiplied black.
    // Each label's strongest pixel is full ink, so that round letters reach
    // the tint colour like straight ones.
    auto* pixel = static_cast<DWORD*>(bits);
    // Counted in pixels. Rows of 32-bit pixels need no padding, so y * stride + x addresses a
    // pixel directly, with row 0 at the top because of the negative height above.
    const int stride = cell.cx * count;
    // With subpixel text smoothing the three channels of a pixel can differ, so the strongest one
    // is taken as its coverage.
    auto coverageAt = [pixel](int i) {
        const DWORD p = pixel[i];
        return std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
    };
    for (int i = 0; i < count; ++i) {
        // Found for each cell by itself, so a thin label is not dimmed by a bolder neighbour.
        DWORD strongest = 0;
        for (int y = 0; y < cell.cy; ++y)
            for (int x = i * cell.cx; x < (i + 1) * cell.cx; ++x) strongest = std::max(strongest, coverageAt(y * stride + x));
        // This pass starts only after the cell's maximum is known. Writing the alpha zeroes the
        // colour bytes that coverageAt reads, so the two passes cannot be merged.
        for (int y = 0; y < cell.cy; ++y)
            for (int x = i * cell.cx; x < (i + 1) * cell.cx; ++x) {
                // With a strongest value of 200, a pixel of 200 becomes 255 and one of 100 becomes
                // 127. A cell without any ink keeps 0 instead of dividing by zero.
                const DWORD coverage = strongest > 0 ? coverageAt(y * stride + x) * 255 / strongest : 0;
                pixel[y * stride + x] = coverage << 24;
            }
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    // The caller owns the bitmap and has to delete it.
    return strip;
}

// The source strip for the current scale, contrast and font.
CRuzaToolBarImages& CalcGlyphSource() {
    CalcGlyphCache& cache = CalcGlyphs();
    CRuzaSystemData& data = GetGlobalData();
    const double scale = data.GetImageScale();
    const BOOL highContrast = data.IsHighContrast();
    // Zeroed first because the whole structure is compared byte for byte below, including what
    // follows the end of the face name.
    LOGFONT font{};
    data.fontRegular.GetLogFont(&font);
    if (cache.source.GetCount() > 0 && cache.sourceScale == scale && cache.sourceHighContrast == highContrast &&
        memcmp(&cache.sourceFont, &font, sizeof font) == 0)
        return cache.source;
    cache.source.Clear();
    // The tinted strips were copied from the old source. Their colour key alone would not show
    // that the scale or font has changed, so both strips and keys are reset here.
    for (CRuzaToolBarImages& strip : cache.tinted) strip.Clear();
    for (COLORREF& clr : cache.tint) clr = (COLORREF)-1;
    // Rounded to the nearest pixel: at a scale of 1.5 the 25 x 20 cell becomes 38 x 30, and at
    // 1.25 it becomes 31 x 25.
    const CSize cell((int)(kCalcGlyphWidth * scale + 0.5), (int)(kCalcGlyphHeight * scale + 0.5));
    // Set before the strip is added, because the 36 labels arrive as one wide bitmap and only the
    // cell size tells where each begins.
    cache.source.SetImageSize(cell);
    if (HBITMAP strip = CalcDrawGlyphStrip(cell, data.fontRegular)) {
        cache.source.AddImage(strip, TRUE);
        ::DeleteObject(strip);
    }
    // Recorded even if the strip could not be drawn. An empty source fails the count test above,
    // so the next call tries again.
    cache.sourceScale = scale;
    cache.sourceHighContrast = highContrast;
    cache.sourceFont = font;
    return cache.source;
}

// The strip of one button kind tinted to clrTint, made when the colour
// changed since the last time.
CRuzaToolBarImages& CalcTintedGlyphs(int kind, COLORREF clrTint) {
    // The source is used as it stands, so CalcGlyphSource has to run first to bring it up to date.
    // The kind must be 0, 1 or 2, since it indexes both arrays unchecked.
    CalcGlyphCache& cache = CalcGlyphs();
    CRuzaToolBarImages& strip = cache.tinted[kind];
    if (cache.tint[kind] != clrTint || strip.GetCount() == 0) {
        // Starts again from the black source each time. Retint replaces black, which a strip
        // already tinted to another colour no longer holds.
        cache.source.CopyTo(strip);
        strip.Retint(RGB(0, 0, 0), clrTint, FALSE);
        cache.tint[kind] = clrTint;
    }
    return strip;
}

// The key of a user button: the character after the first '&', lower case.
UINT CalcUserKeyOf(const CString& text) {
    const int amp = text.Find(_T('&'));
    // A text without '&', or with it as the last character, has no key and gives 0. "Ta&x" gives
    // 'x'.
    if (amp < 0 || amp == text.GetLength() - 1) return 0;
    return (UINT)towlower(text[amp + 1]);
}
}  // namespace

// ---------------------------------------------------------------- the button

CCalculatorButton::CCalculatorButton()
    : m_nDigit(-1),
      m_nCommandId(0),
      m_nKey(0),
      m_nAltKey(0),
      m_pCalculator(NULL),
      m_bIsVirtualKey(FALSE),
      m_bIsCtrl(FALSE),
      m_bIsUser(FALSE),
      m_nImageIndex(-1) {
    // Until another constructor fills them in, -1 stands for no digit and no glyph, and command id
    // 0 for no command.
    InitAsText();
}

CCalculatorButton::CCalculatorButton(int digit) : CCalculatorButton() {
    m_strText.Format(_T("%d"), digit);
    // The strip begins with the digits in order, so the digit is its own image index.
    m_nImageIndex = digit;
    m_nDigit = digit;
    // Id 0 is what makes OnDraw choose the digits' strip rather than the commands' one.
    m_nCommandId = 0;
    // The key is the character code, so digit 7 answers to '7'.
    m_nKey = (UINT)(_T('0') + digit);
}

CCalculatorButton::CCalculatorButton(LPCTSTR text, UINT commandId, UINT key, UINT altKey, BOOL virtualKey, BOOL ctrl,
                                     BOOL user)
    : CCalculatorButton() {
    // A null or empty text falls back to the command's own name. RebuildButtons passes an empty
    // text for the standard commands for this reason.
    m_strText = text != NULL && *text != 0 ? CString(text) : CRuzaCalculator::GetCommandName(commandId);
    m_nDigit = -1;
    m_nCommandId = commandId;
    m_nKey = key;
    m_nAltKey = altKey;
    m_bIsVirtualKey = virtualKey;
    m_bIsCtrl = ctrl;
    m_bIsUser = user;
    // Follows the order of the strip: ids 1 to 16 map to images 10 to 25, and ids 50 to 59 to
    // images 26 to 35. Any other id gets -1 and is drawn as text.
    if (commandId >= 1 && commandId <= 16)
        m_nImageIndex = (int)commandId + 9;
    else if (commandId >= 50 && commandId <= 59)
        m_nImageIndex = (int)commandId - 24;
    else
        m_nImageIndex = -1;
}

CCalculatorButton::~CCalculatorButton() = default;

void CCalculatorButton::InitAsText() {
    m_bText = TRUE;
    m_bImage = FALSE;
}

void CCalculatorButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    // NULL when the new parent is some other window or none, and OnDraw then draws nothing.
    m_pCalculator = DYNAMIC_DOWNCAST(CRuzaCalculator, pWndParent);
}

INT_PTR CCalculatorButton::OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI) {
    return CRuzaToolbarButton::OnToolHitTest(pWnd, pTI);
}

void CCalculatorButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL, BOOL, BOOL highlight, BOOL,
                               BOOL) {
    // 0 is plain, 1 pressed or checked, 2 highlighted. While toolbars are being customised every
    // button is drawn plain.
    int state = 0;
    if (!CRuzaToolBar::IsCustomizeMode()) {
        if ((m_nStyle & kCalcPressedOrChecked) != 0)
            state = 1;
        else if (highlight)
            state = 2;
    }
    if (m_pCalculator == NULL) return;
    // The look fills the button first. When it answers FALSE, no label is added on top.
    if (!m_pCalculator->OnDrawButton(pDC, rect, this, state, m_nCommandId)) return;

    const CRuzaSystemData& data = GetGlobalData();
    // Glyphs need an image for this button, a loaded strip, more than 8 bits per pixel and no high
    // contrast. In every other case the label is written as text below.
    if (m_nImageIndex >= 0 && m_pCalculator->m_imgSource.GetCount() > 0 && data.bitsPerPixel > 8 &&
        !data.IsHighContrast()) {
        // The decimal point is a command by id but shares the digits' strip and so their colour.
        // User buttons are tested first, as they carry a command id too.
        CRuzaToolBarImages* strip = &m_pCalculator->m_imgDigits;
        if (m_bIsUser)
            strip = &m_pCalculator->m_imgUser;
        else if (m_nCommandId != 0 && m_nCommandId != CRuzaCalculator::idPoint)
            strip = &m_pCalculator->m_imgCommands;
        CRect glyph = rect;
        // An odd height loses its last row, for example 25 becomes 24, so that the glyph is
        // centred in an even number of rows.
        if (glyph.Height() % 2 != 0) glyph.bottom -= 1;
        strip->DrawAligned(pDC, glyph, m_nImageIndex, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre,
                           CRect(), 255);
        return;
    }
    const COLORREF clrText = CRuzaVisualManager::GetInstance()->GetCalculatorButtonTextColor(m_bIsUser, m_nCommandId);
    // The DC goes on to the next item, so its text colour and background mode are put back before
    // returning.
    const COLORREF oldText = pDC->SetTextColor(clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect textRect = rect;
    pDC->DrawText(m_strText, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

// ---------------------------------------------------------------- the display

CCalculatorDisplay::CCalculatorDisplay(LPCTSTR text) : m_bMemoryMark(FALSE), m_pCalculator(NULL) {
    // A display made without a text starts at zero.
    m_strText = text != NULL ? text : _T("0");
    m_bText = TRUE;
    m_bImage = FALSE;
}

CCalculatorDisplay::~CCalculatorDisplay() = default;

void CCalculatorDisplay::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    m_pCalculator = DYNAMIC_DOWNCAST(CRuzaCalculator, pWndParent);
}

INT_PTR CCalculatorDisplay::OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI) {
    return CRuzaToolbarButton::OnToolHitTest(pWnd, pTI);
}

void CCalculatorDisplay::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL, BOOL, BOOL, BOOL, BOOL) {
    // The look draws the background, and a FALSE from it means no text is to be added here.
    if (m_pCalculator == NULL || !m_pCalculator->OnDrawDisplay(pDC, rect, m_strText, m_bMemoryMark)) return;
    const COLORREF clrText = CRuzaVisualManager::GetInstance()->GetCalculatorDisplayTextColor();
    // A colour of -1 leaves the DC's own colour in place. It is read all the same, so that the
    // restore at the end holds in both cases.
    const COLORREF oldText = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect textRect = rect;
    // Keeps the width of the memory mark free on the left, so a long right-aligned number does not
    // start at the same place as the "M".
    if (m_bMemoryMark) textRect.left += pDC->GetTextExtent(_T("M")).cx;
    textRect.DeflateRect(4, 2);
    pDC->DrawText(m_strText, textRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (m_bMemoryMark) {
        CRect markRect = rect;
        markRect.DeflateRect(4, 2);
        pDC->DrawText(_T("M"), markRect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

// ---------------------------------------------------------------- the calculator's window

BEGIN_MESSAGE_MAP(CRuzaCalculator, CRuzaPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaCalculator::OnMouseLeave)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaCalculator::OnChangeVisualManagerMessage)
    ON_MESSAGE(WM_SETFONT, &CRuzaCalculator::OnSetFont)
END_MESSAGE_MAP()

BOOL CRuzaCalculator::Create(CWnd* parent, DWORD style, UINT id) {
    // Emptied before the window is made, because creation already sends messages and clearing it
    // afterwards could wipe a rectangle set by an early layout.
    m_rectDisplay.SetRectEmpty();
    return CRuzaToolBar::Create(parent, style, id);
}

BOOL CRuzaCalculator::CreateControl(CWnd* parent, const CRect& rect, UINT id) {
    EnableLargeIcons(FALSE);
    if (!Create(parent, kCalcControlStyle, id)) return FALSE;
    SetBarStyle(GetBarStyle() & kCalcNoBorderNoGripper);
    CRuzaBaseControlBar::SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
    // Changes only the stacking order. The -1 values are ignored because size and position are
    // both excluded by the flags.
    CRuzaBaseControlBar::SetWindowPos(&wndTop, -1, -1, -1, -1, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    SetOwner(parent);
    m_nCommandId = id;
    SetRouteCommandsViaFrame(FALSE);
    InheritVMModeFromParent(parent);
    return TRUE;
}

int CRuzaCalculator::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaPopupMenuBar::OnCreate(lpCreateStruct) == -1) return -1;
    // Taken before OnChangeVisualManager, which leaves without tinting anything while this strip
    // is empty.
    CalcGlyphSource().CopySharedTo(m_imgSource);
    OnChangeVisualManager();
    SetKeepHotWhileFocused(FALSE);
    RebuildButtons();
    // Clicks anywhere on the screen reach a hosted calculator.
    if (m_pHostEdit != NULL) SetCapture();
    return 0;
}

LRESULT CRuzaCalculator::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // A height of 0 makes AdjustLocations measure again, now with the new font.
    m_nTextHeight = 0;
    return CRuzaPopupMenuBar::OnSetFont(wParam, lParam);
}

int CRuzaCalculator::MeasureTextHeight(CDC& dc) {
    // The caller must have selected the bar's font into the DC, as the result is kept for the next
    // layout.
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_nTextHeight = tm.tmHeight;
    return m_nTextHeight;
}

void CRuzaCalculator::OnChangeVisualManager() {
    m_nTextHeight = 0;
    // A scale or contrast change since the window was made takes a new
    // source strip.
    CRuzaToolBarImages& source = CalcGlyphSource();
    // A shared view has the same bitmap as its source, so differing handles show that the source
    // was redrawn since this calculator took its view.
    if (m_imgSource.GetStripBitmap() != source.GetStripBitmap()) source.CopySharedTo(m_imgSource);
    if (m_imgSource.GetCount() == 0) return;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    struct Tint {
        CRuzaToolBarImages* strip;
        BOOL user;
        UINT command;
    };
    // The position in this table is the kind passed to CalcTintedGlyphs, so digits, commands and
    // user buttons must stay in this order. Command ids 0, 1 and the first user id stand for their
    // whole group when the colour is asked for.
    const Tint tints[] = {{&m_imgDigits, FALSE, 0}, {&m_imgCommands, FALSE, 1}, {&m_imgUser, TRUE, kFirstUserCommand}};
    for (int kind = 0; kind < 3; ++kind) {
        const Tint& tint = tints[kind];
        CalcTintedGlyphs(kind, look->GetCalculatorButtonTextColor(tint.user, tint.command)).CopySharedTo(*tint.strip);
    }
    RedrawAll();
}

LRESULT CRuzaCalculator::OnChangeVisualManagerMessage(WPARAM, LPARAM) {
    OnChangeVisualManager();
    return 0;
}

void CRuzaCalculator::OnNcPaint() { CRuzaToolBar::OnNcPaint(); }
void CRuzaCalculator::OnMouseMove(UINT flags, CPoint point) { CRuzaToolBar::OnMouseMove(flags, point); }
void CRuzaCalculator::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    CRuzaToolBar::OnLButtonDown(flags, point);
}
void CRuzaCalculator::OnLButtonUp(UINT flags, CPoint point) { CRuzaToolBar::OnLButtonUp(flags, point); }
void CRuzaCalculator::OnLButtonDblClk(UINT flags, CPoint point) { CRuzaToolBar::OnLButtonDblClk(flags, point); }

void CRuzaCalculator::OnSize(UINT type, int cx, int cy) {
    CRuzaToolBar::OnSize(type, cx, cy);
    Invalidate(TRUE);
}

void CRuzaCalculator::OnDestroy() {
    if (m_pHostEdit != NULL) {
        CRuzaEdit* edit = m_pHostEdit;
        // Cleared before the focus moves, so that whatever the edit does on getting the focus no
        // longer finds a popup that is going away.
        edit->m_pCalcPopup = NULL;
        if (edit->GetSafeHwnd() != NULL) edit->SetFocus();
    }
    CRuzaPopupMenuBar::OnDestroy();
}

LRESULT CRuzaCalculator::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
    if (m_pHostEdit == NULL) return CRuzaToolBar::OnMouseLeave(wParam, lParam);
    if (CRuzaToolBar::IsHotTrackingHookInstalled()) return 0;
    // An open submenu keeps its button highlighted although the mouse has left the bar.
    if (IsMenuMode() && !IsCustomizeMode() && GetDroppedDownMenu() != NULL) return 0;
    m_bTracked = FALSE;
    if (m_iHighlighted >= 0) {
        // The index is kept aside and the member reset first, so that the repaint forced below
        // already draws the button without its highlight.
        const int hot = m_iHighlighted;
        m_iHighlighted = -1;
        CRuzaToolBar::OnChangeHot(-1);
        InvalidateButton(hot);
        UpdateWindow();
        // The owner, or failing that the parent, is told to show its idle message again in place
        // of the help text of the button just left.
        CWnd* owner = GetOwner();
        if (owner == NULL) owner = GetParent();
        if (owner != NULL && owner->GetSafeHwnd() != NULL) owner->SendMessage(kCalcLaySetMessageString, kCalcLayIdleMessage);
    }
    return 0;
}

void CRuzaCalculator::DoPaint(CDC* pDC) { CRuzaToolBar::DoPaint(pDC); }

BOOL CRuzaCalculator::OnDrawButton(CDC* pDC, CRect rect, CCalculatorButton* button, int state, UINT id) {
    return CRuzaVisualManager::GetInstance()->OnFillCalculatorButton(pDC, rect, button, state, id, this);
}

BOOL CRuzaCalculator::OnDrawDisplay(CDC* pDC, CRect rect, const CString& text, BOOL memory) {
    return CRuzaVisualManager::GetInstance()->OnDrawCalculatorDisplay(pDC, rect, text, memory, this);
}

// ---------------------------------------------------------------- items and layout

void CRuzaCalculator::RebuildButtons() {
    if (GetSafeHwnd() == NULL) return;
    RemoveAllButtons();
    // The display has to be item 0 and "<-" item 1, since AdjustLocations finds both by index and
    // lays out the rest from item 2 on.
    auto* display = new CCalculatorDisplay(GetShownText());
    display->m_bMemoryMark = m_dMemory != 0.0;
    InsertButtonObject(display);

    struct Standard {
        int digit;  // -1: the command
        UINT id;
        UINT key;
        UINT altKey;
        BOOL virtualKey;
        BOOL ctrl;
    };
    // After "<-" come 25 entries in reading order, five to a row: memory and clear keys, then 7 8
    // 9, 4 5 6, 1 2 3 and 0 with their operators. The grid is filled from this order, so moving an
    // entry moves its button.
    const Standard standard[] = {
        {-1, idBackspace, VK_BACK, 0, TRUE, FALSE}, {-1, idMemClear, 0x4C, 0x6C, TRUE, TRUE},
        {-1, idMemRead, 0x52, 0x72, TRUE, TRUE},    {-1, idMemAdd, 0x50, 0x70, TRUE, TRUE},
        {-1, idClear, VK_ESCAPE, 0, TRUE, FALSE},   {-1, idClearEntry, VK_DELETE, 0, TRUE, FALSE},
        {7, 0, 0, 0, FALSE, FALSE},                 {8, 0, 0, 0, FALSE, FALSE},
        {9, 0, 0, 0, FALSE, FALSE},                 {-1, idDivide, '/', 0, FALSE, FALSE},
        {-1, idMultiply, '*', 0, FALSE, FALSE},     {4, 0, 0, 0, FALSE, FALSE},
        {5, 0, 0, 0, FALSE, FALSE},                 {6, 0, 0, 0, FALSE, FALSE},
        {-1, idSign, VK_F9, 0, TRUE, FALSE},        {-1, idSubtract, '-', 0, FALSE, FALSE},
        {1, 0, 0, 0, FALSE, FALSE},                 {2, 0, 0, 0, FALSE, FALSE},
        {3, 0, 0, 0, FALSE, FALSE},                 {-1, idSqrt, '@', 0, FALSE, FALSE},
        {-1, idAdd, '+', 0, FALSE, FALSE},          {0, 0, 0, 0, FALSE, FALSE},
        {-1, idPoint, '.', ',', FALSE, FALSE},      {-1, idResult, VK_RETURN, 0, TRUE, FALSE},
        {-1, idPercent, '%', 0, FALSE, FALSE},      {-1, idReciprocal, 'R', 'r', FALSE, FALSE},
    };
    for (const Standard& s : standard) {
        if (s.digit >= 0)
            InsertButtonObject(new CCalculatorButton(s.digit));
        else
            InsertButtonObject(new CCalculatorButton(_T(""), s.id, s.key, s.altKey, s.virtualKey, s.ctrl));
    }
    for (POSITION pos = m_lstFunctionCommands.GetHeadPosition(); pos != NULL;) {
        const UINT id = m_lstFunctionCommands.GetNext(pos);
        // Function buttons get no key of their own; only id and name are passed.
        InsertButtonObject(new CCalculatorButton(GetCommandName(id), id));
    }
    // User buttons are numbered by their place in the list, so the id of a button changes when one
    // before it is added or removed.
    UINT userId = kFirstUserCommand;
    for (POSITION pos = m_lstUserCommands.GetHeadPosition(); pos != NULL;) {
        const CString& text = m_lstUserCommands.GetNext(pos);
        InsertButtonObject(new CCalculatorButton(text, userId++, CalcUserKeyOf(text), 0, FALSE, FALSE, TRUE));
    }
    if (!m_lstFunctionCommands.IsEmpty() || !m_lstUserCommands.IsEmpty()) {
        m_nColumns = 5;
        // The count includes the display and "<-", which take no grid cell. Rounding to the
        // nearest row makes up for these two: 32 items are 30 cells and give 6 rows (6.4), 33
        // items are 31 cells and give 7 (6.6).
        m_nRows = (int)((double)GetCount() / 5 + 0.5);
    } else {
        m_nRows = m_nColumns = 5;
    }
}

void CRuzaCalculator::AdjustLocations() {
    if (GetSafeHwnd() == NULL || IsRelayoutSuppressed() || GetCount() == 0) return;
    CRect r;
    GetClientRect(&r);
    // Our own: a bar not sized yet (the size message of its creation) has
    // nothing to place, and margins chosen for no room would make the
    // popup measure itself too small first and grow again.
    if (r.IsRectEmpty()) return;
    // A small client area in either direction uses margins of 1 on both axes, which leaves more
    // room for the labels.
    m_nHorzMargin = m_nVertMargin = r.Width() < kCalcSmallClient || r.Height() < kCalcSmallClient ? 1 : 3;
    r.DeflateRect(m_nHorzMargin, m_nVertMargin);
    // With a margin of 3, a client 200 wide leaves 194, so five columns are 38 wide each. Cells
    // never get narrower than the minimum, even if the grid then runs past the client area.
    const int w = std::max(kCalcMinButton, m_nColumns > 0 ? r.Width() / m_nColumns : kCalcMinButton);

    // The height CalcButtonsExtent measured just before (the popup sizes
    // itself from it first); a client DC only for a bar sized otherwise.
    int textHeight = m_nTextHeight;
    if (textHeight <= 0) {
        CClientDC dc(this);
        CFont* old = SelectDefaultFont(&dc);
        textHeight = MeasureTextHeight(dc);
        if (old != NULL) dc.SelectObject(old);
    }
    // A text height of 16 with margins of 3 gives a display band of 16 + 12 + 2 = 30.
    const int h = textHeight + 4 * m_nVertMargin + 2;

    // An item whose rectangle is unchanged is left alone, so OnMove runs only for items that
    // really move.
    auto place = [](CRuzaToolbarButton* item, const CRect& rect) {
        if (item == NULL || item->m_rect == rect) return;
        item->m_rect = rect;
        item->OnMove();
    };
    CRect display(r.left, r.top, r.right, r.top + h);
    display.DeflateRect(m_nHorzMargin, m_nVertMargin);
    CRuzaToolbarButton* back = GetButton(1);
    CRect backRect(display.right - w, display.top, display.right, display.bottom);
    backRect.DeflateRect(m_nHorzMargin, 0);
    // A first placing for the display and "<-", which stands only if the grid below never goes
    // past one full row.
    display.right = backRect.left - m_nHorzMargin;

    int y = display.bottom + m_nVertMargin;
    const int bh = std::max(kCalcMinButton, m_nRows > 0 ? (r.bottom - y) / m_nRows : kCalcMinButton);
    int x = r.left;
    int column = 0;
    for (int i = 2; i < GetCount(); ++i) {
        if (column == m_nColumns) {
            // A full row with another item after it: "<-" goes above the
            // grid's last column.
            backRect.left = x - w + m_nHorzMargin;
            // Here x is the right edge of the last column, so "<-" lines up exactly with the
            // buttons under it, and the display ends just before it.
            backRect.right = x - m_nHorzMargin;
            display.right = backRect.left - 2 * m_nHorzMargin;
            x = r.left;
            y += bh;
            column = 0;
        }
        CRect cell(x, y, x + w, y + bh);
        cell.DeflateRect(m_nHorzMargin, m_nVertMargin);
        place(GetButton(i), cell);
        x += w;
        ++column;
    }
    // Placed after the loop because each row change above may still correct both rectangles.
    place(back, backRect);
    m_rectDisplay = display;
    place(GetButton(0), display);
    UpdateTooltips();
}

CSize CRuzaCalculator::CalcButtonsExtent(BOOL) {
    if (GetCount() == 0) return CSize(0, 0);
    // The least size of a cell: with margins of 3 it is 31 x 31, and labels can only make it
    // larger.
    int bw = 2 * m_nHorzMargin + kCalcMinButton;
    int bh = 2 * m_nVertMargin + kCalcMinButton;
    {
        CClientDC dc(this);
        CFont* old = SelectDefaultFont(&dc);
        MeasureTextHeight(dc);
        // Starts at item 0, so the number on display also widens the columns when it is the
        // longest text.
        for (int i = 0; i < GetCount(); ++i) {
            const CSize text = dc.GetTextExtent(GetButton(i)->m_strText);
            bw = std::max(bw, (int)text.cx + 2 * m_nHorzMargin + 8);
            bh = std::max(bh, (int)text.cy + 2 * m_nVertMargin + 8);
        }
        if (old != NULL) dc.SelectObject(old);
    }
    // Five columns of 31 with margins of 3 give a width of 161. The height adds one line of text
    // for the display to the rows.
    return CSize(m_nColumns * bw + 2 * m_nHorzMargin, GetGlobalData().textHeight + m_nRows * bh + 6 * m_nVertMargin);
}
