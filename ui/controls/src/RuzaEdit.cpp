// The edit's browse button: layout, tracking, painting, the browse actions
// and the calculator filter; the border and colours.
#include "ui/controls/RuzaEdit.h"

#include "afx/commdlg.h"
#include "res/ruza_edit.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaShellManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaEdit, CEdit)

const UINT RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST = ::RegisterWindowMessage(_T("RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST"));

namespace {

constexpr int kButtonWidth = 20;   // the browse button at scale 1
constexpr int kButtonMargin = 8;   // room beside its image
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// RDW_FRAME takes effect only together with RDW_INVALIDATE. The browse button lies in the frame,
// so a repaint of the client area alone would not reach it.
constexpr UINT kFrameRedraw = RDW_FRAME | RDW_INVALIDATE;
// Characters no file name may hold.
constexpr TCHAR kIllegalFileChars[] = _T("*?<>|");

}  // namespace

// The reflected EN_CHANGE entry is the _EX form, so the handler's result decides whether the
// parent gets the notification as well.
BEGIN_MESSAGE_MAP(CRuzaEdit, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaEdit::OnPrintClient)
    ON_MESSAGE(WM_PRINT, &CRuzaEdit::OnPrint)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, &CRuzaEdit::OnNeedTipText)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CRuzaEdit::OnChange)
    ON_WM_CTLCOLOR_REFLECT()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaEdit::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaEdit::OnSetControlAero)
END_MESSAGE_MAP()

CRuzaEdit::CRuzaEdit()
    : m_bVisualManagerStyle(FALSE),
      m_bOnGlass(FALSE),
      m_clrBackground(kNoColor),
      m_clrText(kNoColor),
      m_clrPrompt(kNoColor),
      m_clrBorder(kNoColor),
      m_clrFocusedBorder(kNoColor),
      m_rectBtn(0, 0, 0, 0),
      m_bIsButtonPressed(FALSE),
      m_bIsButtonHighlighted(FALSE),
      m_bIsButtonCaptured(FALSE),
      m_Mode(BrowseMode_None),
      m_bDefaultImage(TRUE),
      m_sizeImage(0, 0),
      m_ulBrowseFolderFlags(BIF_RETURNONLYFSDIRS),
      m_nBrowseButtonWidth(kButtonWidth),
      m_bSearchMode(FALSE),
      m_bHasPrompt(FALSE),
      m_clrSearchPrompt(kNoColor),
      m_clrErrorText(kNoColor),
      m_bTextIsEmpty(TRUE),
      m_pToolTip(nullptr),
      m_bIsPromptTruncated(FALSE),
      m_bDefaultPrintClient(FALSE),
      m_pCalcPopup(nullptr),
      m_lstCalcAdditionalCommands(10),
      m_lstCalcExtCommands(10),
      m_pPopupDlgClass(nullptr),
      m_nPopupDlgId(0),
      m_pPopupDlg(nullptr),
      m_bPopupDlgResizable(FALSE),
      m_bInAutoCompleteUpdate(FALSE) {
    // The cast drops the fraction: at scale 1.25 the button is 25 wide. OnChangeLayout works the
    // width out again once a window and perhaps a picture exist.
    const double scale = GetGlobalData().dpiScale;
    if (scale != 1.0) m_nBrowseButtonWidth = (int)(kButtonWidth * scale);
}

CRuzaEdit::~CRuzaEdit() {
    // A window still up when the object goes takes its tooltip and its
    // auto-complete list with it.
    if (m_pToolTip != nullptr) CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CloseAutocompleteList();
}

// The native control's own text: a derived edit may answer WM_GETTEXT with
// less than it shows (the masked edit leaves out its literals).
BOOL CRuzaEdit::IsTextEmpty() const {
    // An edit without a window counts as empty, so callers need no check of their own.
    return GetSafeHwnd() == NULL || const_cast<CRuzaEdit*>(this)->CWnd::DefWindowProc(WM_GETTEXTLENGTH, 0, 0) == 0;
}

void CRuzaEdit::RedrawFrame(UINT extraFlags) {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, kFrameRedraw | extraFlags);
}

// High contrast rules out the 24-bit strip even on a deep display.
BOOL CRuzaEdit::IsHighColorImages() const {
    const CRuzaSystemData& sys = GetGlobalData();
    return sys.bitsPerPixel >= 16 && sys.highColorImagesAllowed && !sys.IsHighContrast();
}

// ---- modes and layout -----------------------------------------------------

void CRuzaEdit::EnableBrowseButton(BOOL enable, LPCTSTR label) {
    m_Mode = enable ? BrowseMode_Default : BrowseMode_None;
    m_strLabel = label != nullptr ? label : _T("");
    // A picture takes precedence over the label in OnDrawBrowseButton, so one left from an earlier
    // mode has to go. With a zero image size the layout falls back to the plain width, 20 at scale
    // 1.
    m_ImageBrowse.Clear();
    m_sizeImage = CSize(0, 0);
    OnChangeLayout();
}

BOOL CRuzaEdit::EnableCalculatorButton(const CStringList* extraCommands, const CList<UINT, UINT>* commandIds,
                                       LPCTSTR displayFormat) {
    m_Mode = BrowseMode_Calculator;
    // Both lists are emptied first, so each call replaces the earlier commands and a null argument
    // leaves none. A null displayFormat works differently: the format set before stays.
    m_lstCalcAdditionalCommands.RemoveAll();
    if (extraCommands != nullptr) m_lstCalcAdditionalCommands.AddTail(const_cast<CStringList*>(extraCommands));
    m_lstCalcExtCommands.RemoveAll();
    if (commandIds != nullptr) {
        for (POSITION pos = commandIds->GetHeadPosition(); pos != NULL;)
            m_lstCalcExtCommands.AddTail(commandIds->GetNext(pos));
    }
    if (displayFormat != nullptr) m_strCalcDisplayFormat = displayFormat;
    // The pictures come before the layout, because OnChangeLayout derives the button width from
    // m_sizeImage.
    LoadDefaultBrowseImages();
    OnChangeLayout();
    return TRUE;
}

void CRuzaEdit::EnableFileBrowseButton(LPCTSTR defaultExt, LPCTSTR filter) {
    m_Mode = BrowseMode_File;
    m_strDefFileExt = defaultExt != nullptr ? defaultExt : _T("");
    m_strFileFilter = filter != nullptr ? filter : _T("");
    LoadDefaultBrowseImages();
    OnChangeLayout();
}

void CRuzaEdit::EnableFolderBrowseButton(LPCTSTR title, UINT flags) {
    m_Mode = BrowseMode_Folder;
    m_strBrowseFolderTitle = title != nullptr ? title : _T("");
    m_ulBrowseFolderFlags = flags;
    LoadDefaultBrowseImages();
    OnChangeLayout();
}

void CRuzaEdit::LoadDefaultBrowseImages() {
    if (m_ImageBrowse.GetCount() > 0) m_ImageBrowse.Clear();
    CRuzaLocalResource local;
    m_sizeImage = CSize(16, 15);
    m_ImageBrowse.SetImageSize(m_sizeImage);
    if (m_ImageBrowse.GetTransparentColor() != kMagenta) {
        m_ImageBrowse.SetTransparentColor(kMagenta);
        m_ImageBrowse.CreateDerivedImages(0);
        m_ImageBrowse.CreateDerivedImages(1);
    }
    m_ImageBrowse.Load(IsHighColorImages() ? IDB_RUZA_EDIT_BROWSE24 : IDB_RUZA_EDIT_BROWSE);
    // Marks the strip as holding one picture per browse mode, so OnDrawBrowseButton picks the
    // index from m_Mode. Without this flag it draws picture 0.
    m_bDefaultImage = TRUE;
}

void CRuzaEdit::SetColors(COLORREF clrBackground, COLORREF clrText, COLORREF clrPrompt, COLORREF clrBorder,
                          COLORREF clrFocusedBorder) {
    m_clrBackground = clrBackground;
    m_clrText = clrText;
    m_clrPrompt = clrPrompt;
    m_clrBorder = clrBorder;
    m_clrFocusedBorder = clrFocusedBorder;
    // The old brush must go before a new one can be attached to the same object. With kNoColor the
    // object stays empty, which CtlColor and the search button take as the sign to use another
    // brush.
    m_brBackground.DeleteObject();
    if (clrBackground != kNoColor) m_brBackground.CreateSolidBrush(clrBackground);
    RedrawFrame(RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaEdit::OnChangeLayout() {
    if (GetSafeHwnd() == NULL) return;
    int width = kButtonWidth;
    int margin = kButtonMargin;
    const double scale = GetGlobalData().dpiScale;
    if (scale != 1.0) {
        width = (int)(kButtonWidth * scale);
        margin = (int)(scale * kButtonMargin);
    }
    // The button grows with its picture. At scale 1 a picture 16 wide gives max(20, 8 + 16) = 24;
    // at scale 1.5 the same picture gives max(30, 12 + 16) = 30.
    m_nBrowseButtonWidth = std::max(width, margin + m_sizeImage.cx);
    // Nothing moves or changes size here. SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, and
    // OnNcCalcSize reads the button width, so the width has to be set before this call.
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (m_Mode != BrowseMode_None) {
        // The rectangle is kept in client coordinates because the mouse handlers compare client
        // points with it. The button lies to the right of the client area, so its points have an x
        // beyond the client width. CalcBrowseButtonRect sets the rectangle again, without the
        // border, when the frame is painted.
        GetWindowRect(m_rectBtn);
        m_rectBtn.left = m_rectBtn.right - m_nBrowseButtonWidth;
        ScreenToClient(m_rectBtn);
    } else {
        m_rectBtn.SetRectEmpty();
    }
}

// ---- non-client area and tracking -----------------------------------------

void CRuzaEdit::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    // Default has to run first: it turns the window rectangle in rgrc[0] into the client area, and
    // the button strip is then cut from its right side. A window 200 wide with borders of 2 and a
    // button of 24 keeps a client width of 172.
    Default();
    if (m_Mode != BrowseMode_None) params->rgrc[0].right -= m_nBrowseButtonWidth;
}

LRESULT CRuzaEdit::OnNcHitTest(CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    // HTBORDER makes the button part of the frame, so hovering arrives as WM_NCMOUSEMOVE and the
    // native edit neither shows its text cursor nor starts a selection there.
    if (m_Mode != BrowseMode_None && m_rectBtn.PtInRect(client)) return HTBORDER;
    return Default();
}

void CRuzaEdit::OnNcMouseMove(UINT, CPoint point) {
    if (!m_bIsButtonCaptured) {
        CPoint client = point;
        ScreenToClient(&client);
        if (m_rectBtn.PtInRect(client)) {
            // Capture starts on hover, before any press. From then on the mouse comes as client
            // messages, which is how OnMouseMove notices the pointer leaving and how OnLButtonDown
            // gets a press outside the client area. m_bIsButtonCaptured stays FALSE until the
            // button is really pressed.
            SetCapture();
            m_bIsButtonHighlighted = TRUE;
            RedrawFrame();
        }
    }
    Default();
}

void CRuzaEdit::OnMouseMove(UINT, CPoint point) {
    // During a press the button follows the pointer: it pops up when the pointer leaves and sinks
    // again when it returns. The frame is redrawn just on a change, and the native edit sees none
    // of these moves, so no text gets selected.
    if (m_bIsButtonCaptured) {
        const BOOL pressed = m_rectBtn.PtInRect(point);
        if (pressed != m_bIsButtonPressed) {
            m_bIsButtonPressed = pressed;
            RedrawFrame();
        }
        return;
    }
    // Ends the hover that OnNcMouseMove began. The capture must be given up here, or clicks meant
    // for other windows would keep coming to this one.
    if (m_bIsButtonHighlighted && !m_rectBtn.PtInRect(point)) {
        m_bIsButtonHighlighted = FALSE;
        ReleaseCapture();
        RedrawFrame();
    }
    Default();
}

void CRuzaEdit::OnLButtonDown(UINT, CPoint point) {
    // The hover capture turns a press on the button into this client message, with a point to the
    // right of the client area. It is not passed on, since the native edit would take it as a
    // click in the text.
    if (m_Mode != BrowseMode_None && m_rectBtn.PtInRect(point)) {
        SetFocus();
        m_bIsButtonPressed = TRUE;
        m_bIsButtonCaptured = TRUE;
        SetCapture();
        RedrawFrame();
        return;
    }
    Default();
}

void CRuzaEdit::OnLButtonUp(UINT, CPoint point) {
    if (!m_bIsButtonCaptured) {
        Default();
        return;
    }
    // Capture and flags are cleared before OnBrowse, which may run a modal dialog or end the
    // window. The browse call therefore comes last, with no member touched after it. Letting go
    // outside the button cancels the press.
    ReleaseCapture();
    m_bIsButtonPressed = m_bIsButtonHighlighted = m_bIsButtonCaptured = FALSE;
    RedrawFrame();
    if (m_rectBtn.PtInRect(point)) OnBrowse();
}

void CRuzaEdit::OnNcLButtonDblClk(UINT, CPoint) {
    // A double click on the button does nothing more than its two clicks.
}

void CRuzaEdit::OnCancelMode() {
    Default();
    CloseAutocompleteList();
    // ReleaseCapture acts on whichever window of the thread holds the capture, so the edit first
    // checks that it is the holder. The flags are reset in either case, so a cancelled press
    // cannot fire later.
    if (IsWindowEnabled() && GetCapture() == this) ReleaseCapture();
    m_bIsButtonPressed = m_bIsButtonHighlighted = m_bIsButtonCaptured = FALSE;
    RedrawFrame();
}

// ---- painting the frame ---------------------------------------------------

COLORREF CRuzaEdit::ActiveBorderColor() const {
    // The focused colour applies just while the edit has the focus. Otherwise the ordinary colour
    // is returned, and kNoColor tells the callers that no border colour of the edit's own is set.
    if (m_clrFocusedBorder != kNoColor && GetSafeHwnd() != NULL && ::GetFocus() == GetSafeHwnd())
        return m_clrFocusedBorder;
    return m_clrBorder;
}

void CRuzaEdit::PaintBorder(CDC* pDC, const CRect& rectWindow) {
    const COLORREF clrBorder = ActiveBorderColor();
    if (clrBorder == kNoColor) {
        const CRuzaDrawOnGlass glass(m_bOnGlass);
        CRuzaVisualManager::GetInstance()->OnDrawControlBorder(pDC, rectWindow, this, m_bOnGlass);
        return;
    }
    CRuzaDrawManager dm(*pDC);
    dm.DrawRect(rectWindow, kNoColor, clrBorder);
    // A second rectangle, one pixel further in, is drawn in the background colour. It covers the
    // inner ring of a two-pixel client edge, so a single coloured line remains.
    CRect inner = rectWindow;
    inner.DeflateRect(1, 1);
    dm.DrawRect(inner, kNoColor, m_clrBackground != kNoColor ? m_clrBackground : GetGlobalData().colorWindow);
}

void CRuzaEdit::OnNcPaint() {
    const DWORD style = GetStyle();
    const COLORREF clrBorder = ActiveBorderColor();
    const BOOL customLook = m_bVisualManagerStyle || m_bOnGlass || clrBorder != kNoColor;
    // Scroll bars are part of the frame and the native control paints them, so Default must run
    // when either is present, even with a custom look. It comes first so that the border and
    // button below go on top of it.
    if ((style & (WS_VSCROLL | WS_HSCROLL)) != 0 || !customLook) Default();

    if ((GetExStyle() & WS_EX_CLIENTEDGE) != 0 || (style & WS_BORDER) != 0) {
        if (clrBorder == kNoColor && (m_bVisualManagerStyle || m_bOnGlass)) {
            const CRuzaDrawOnGlass glass(m_bOnGlass);
            CRuzaVisualManager::GetInstance()->OnDrawControlNcBorder(this);
        } else if (clrBorder != kNoColor) {
            CWindowDC dc(this);
            CRect rect;
            GetWindowRect(rect);
            // A window DC has its origin at the window's top left corner, so the screen rectangle
            // is moved to start at 0, 0.
            rect.OffsetRect(-rect.left, -rect.top);
            PaintBorder(&dc, rect);
        }
    }
    if (m_Mode != BrowseMode_None) {
        CWindowDC dc(this);
        // Despite its name this also paints the button, and it brings m_rectBtn up to date for hit
        // testing.
        CalcBrowseButtonRect(&dc, FALSE);
    }
}

LRESULT CRuzaEdit::OnPrint(WPARAM wParam, LPARAM lParam) {
    CDC* pDC = CDC::FromHandle((HDC)wParam);
    if ((lParam & PRF_NONCLIENT) != 0 && pDC != nullptr) {
        const DWORD style = GetStyle();
        if ((GetExStyle() & WS_EX_CLIENTEDGE) != 0 || (style & WS_BORDER) != 0) {
            CRect rect;
            GetWindowRect(rect);
            rect.OffsetRect(-rect.left, -rect.top);
            PaintBorder(pDC, rect);
        }
        // The DC belongs to whoever asked for the print. With noClip set, no clip region is
        // selected, as resetting it afterwards would discard the caller's own.
        if (m_Mode != BrowseMode_None) CalcBrowseButtonRect(pDC, TRUE);
    }
    return Default();
}

void CRuzaEdit::CalcBrowseButtonRect(CDC* pDC, BOOL noClip) {
    CRect rectWindow, rectClient;
    GetWindowRect(rectWindow);
    GetClientRect(rectClient);
    ClientToScreen(rectClient);

    m_rectBtn = rectWindow;
    m_rectBtn.left = m_rectBtn.right - m_nBrowseButtonWidth;
    // Moves the button so that it starts exactly where the client area ends, leaving the border
    // free. With the window's right at 200, the client's right at 174 and a width of 24, the shift
    // is 174 + 24 - 200 = -2, and the button runs from 174 to 198.
    m_rectBtn.OffsetRect(rectClient.right + m_nBrowseButtonWidth - rectWindow.right, 0);
    m_rectBtn.top = rectClient.top;
    m_rectBtn.bottom = rectClient.bottom;

    CRect rectPaint = m_rectBtn;
    // Painting needs window coordinates, while m_rectBtn is still in screen coordinates at this
    // point.
    rectPaint.OffsetRect(-rectWindow.left, -rectWindow.top);
    CRgn clip;
    if (!noClip) {
        clip.CreateRectRgnIndirect(rectPaint);
        pDC->SelectClipRgn(&clip);
    }
    OnDrawBrowseButton(pDC, rectPaint, m_bIsButtonPressed, m_bIsButtonHighlighted);
    if (!noClip) pDC->SelectClipRgn(NULL);
    // Back to client coordinates, the form in which OnNcHitTest and the mouse handlers expect the
    // rectangle between paints.
    ScreenToClient(m_rectBtn);
}

// Image index of the strip at the centre of rect, drawn disabled in a
// draw scope (never at a negative offset) when the edit is disabled.
void CRuzaEdit::DrawCenteredImage(CDC* pDC, CRuzaToolBarImages& images, int index, const CRect& rect,
                                  BOOL disabled) {
    if (!disabled) {
        images.DrawAligned(pDC, rect, index, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
        return;
    }
    const CSize size = images.GetImageSize();
    // A picture larger than the button starts at the button's edge: for 16 in a width of 10, (10 -
    // 16) / 2 is -3 and is raised to 0.
    const int x = rect.left + std::max(0, (rect.Width() - size.cx) / 2);
    const int y = rect.top + std::max(0, (rect.Height() - size.cy) / 2);
    CRuzaImageDrawScope scope;
    if (images.BeginDraw(scope)) {
        images.Draw(pDC, x, y, index, FALSE, TRUE, FALSE, FALSE, FALSE, 255, FALSE);
        images.EndDraw(scope);
    }
}

void CRuzaEdit::DrawButtonLabel(CDC* pDC, CRect rect, BOOL pressed, COLORREF clrText) {
    CGdiObject* oldFont = pDC->SelectStockObject(DEFAULT_GUI_FONT);
    rect.DeflateRect(1, 2);
    // Lifts the label by two pixels. In a button from 0 to 20 the text box shrinks to 2..18 and
    // then moves to 0..16, so its centre goes from 10 to 8. A pressed button moves it one pixel
    // right and down.
    rect.OffsetRect(0, -2);
    if (pressed) rect.OffsetRect(1, 1);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (m_bOnGlass) {
        CRuzaVisualManager::GetInstance()->OnDrawTextOnGlass(pDC, m_strLabel, rect, format, 0, clrText);
    } else {
        const COLORREF oldColor = pDC->SetTextColor(clrText);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(m_strLabel, rect, format);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColor);
    }
    // The stock font must not stay selected in the caller's DC.
    pDC->SelectObject(oldFont);
}

// The cases are tried in a fixed order and the first match ends the drawing: magnifier of an empty
// search edit, clear picture of a filled one, drop arrow for a popup dialog, browse picture, and
// last the text label. From the second case on, the visual manager has painted the button face
// first.
void CRuzaEdit::OnDrawBrowseButton(CDC* pDC, CRect rect, BOOL pressed, BOOL hot) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const BOOL disabled = !IsWindowEnabled();
    const BOOL empty = IsTextEmpty();

    // An empty search edit shows its magnifier on the edit's own background.
    if (m_bSearchMode && empty && m_ImageSearch.GetCount() > 0) {
        if (m_bOnGlass) {
            CRuzaDrawManager(*pDC).DrawRect(rect, disabled ? sys.colorButtonFace : sys.colorWindow, kNoColor);
        } else {
            // The edit's own brush wins, then the visual manager's when its style is on, then the
            // system brush for an enabled or disabled edit. The result matches the client area
            // next to it.
            HBRUSH brush = (HBRUSH)m_brBackground.GetSafeHandle();
            if (brush == NULL && m_bVisualManagerStyle) brush = vm->GetEditBackgroundBrush(this);
            if (brush == NULL)
                brush = disabled ? (HBRUSH)GetGlobalData().brushButtonFace.GetSafeHandle() : sys.hbrWindow;
            ::FillRect(pDC->GetSafeHdc(), rect, brush);
        }
        DrawCenteredImage(pDC, m_ImageSearch, 0, rect, disabled);
        return;
    }

    const int state = pressed ? kButtonStatePushed : (hot ? kButtonStateHot : kButtonStateNormal);
    COLORREF clrText = m_bVisualManagerStyle ? sys.colorBarText : sys.colorButtonText;
    if (disabled && !sys.IsHighContrast()) clrText = sys.colorGrayText;
    // The visual manager can take over the whole button: when it answers FALSE, no picture or
    // label is put on top.
    if (!vm->OnDrawBrowseButton(pDC, rect, this, state, clrText)) return;

    if (m_bSearchMode && !empty && m_ImageClear.GetCount() > 0) {
        if (pressed && vm->IsOffsetPressedButton()) {
            rect.left++;
            rect.top++;
        }
        m_ImageClear.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
        return;
    }
    if (m_Mode == BrowseMode_PopupDialog) {
        CRuzaToolbarComboBoxButton button;
        vm->OnDrawComboDropButton(pDC, rect, disabled, pressed, hot, &button);
        return;
    }
    if (m_ImageBrowse.GetCount() > 0) {
        int index = 0;
        if (m_bDefaultImage) {
            if (m_Mode == BrowseMode_Calculator) index = kImageCalculator;
            else if (m_Mode == BrowseMode_File) index = kImageFile;
            else if (m_Mode == BrowseMode_Folder) index = kImageFolder;
        }
        if (pressed && vm->IsOffsetPressedButton()) {
            rect.left++;
            rect.top++;
        }
        // Glass is blended by alpha, which a picture of lower depth does not carry.
        if (m_bOnGlass) m_ImageBrowse.ConvertTo32Bpp(kNoColor);
        DrawCenteredImage(pDC, m_ImageBrowse, index, rect, disabled);
        return;
    }
    if (!m_strLabel.IsEmpty()) DrawButtonLabel(pDC, rect, pressed, clrText);
}

// ---- colours ----------------------------------------------------------------

HBRUSH CRuzaEdit::CtlColor(CDC* pDC, UINT) {
    // A NULL brush from a reflected colour message passes the question on to the parent, so an
    // edit with no colours of its own looks as the dialog wants it.
    if (!m_bVisualManagerStyle && m_clrText == kNoColor && m_brBackground.GetSafeHandle() == NULL) return NULL;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    HBRUSH brush = (HBRUSH)m_brBackground.GetSafeHandle();
    if (brush == NULL) brush = vm->GetEditBackgroundBrush(this);
    LOGBRUSH lb = {};
    // The text background is taken from the brush itself. Otherwise the cells behind the
    // characters could differ in colour from the rest of the edit.
    if (brush != NULL && ::GetObject(brush, sizeof(lb), &lb) != 0) pDC->SetBkColor(lb.lbColor);
    // A colour given to SetColors is used for editable text alone; read-only and disabled edits
    // ignore m_clrText. A disabled edit takes the visual manager's colour even when it is
    // read-only too.
    if ((GetStyle() & ES_READONLY) != 0 || !IsWindowEnabled()) {
        pDC->SetTextColor(!IsWindowEnabled() ? vm->GetEditTextColor(this) : GetGlobalData().colorBarText);
    } else {
        pDC->SetTextColor(m_clrText != kNoColor ? m_clrText : vm->GetEditTextColor(this));
    }
    return brush;
}

// Only stores the mode, as OnSetControlAero does. Neither repaints, so the new look appears at the
// next paint.
LRESULT CRuzaEdit::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaEdit::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

// ---- keys, glass refresh ------------------------------------------------------

BOOL CRuzaEdit::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_CHAR:
        // Returning TRUE swallows the character before the edit sees it. This covers typed
        // characters; text pasted or set by code does not pass through the filter.
        if (m_Mode == BrowseMode_Calculator && !FilterChar((UINT)pMsg->wParam)) return TRUE;
        break;
    case WM_SYSKEYDOWN:
        // Alt with Down or Right works the button from the keyboard. The function returns straight
        // after OnBrowse, so neither the tooltip nor the base class handles the key again.
        if (m_Mode != BrowseMode_None && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_RIGHT)) {
            OnBrowse();
            return TRUE;
        }
        break;
    default:
        break;
    }
    // Plain key presses are the edit's own: the prompt tip never sees them.
    if (pMsg->message != WM_KEYDOWN && RuzaIsToolTipRelayMessage(pMsg->message)) {
        RuzaRelayToolTipMessage(m_pToolTip, pMsg);
    }
    return CEdit::PreTranslateMessage(pMsg);
}

LRESULT CRuzaEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const BOOL watched = m_bOnGlass && ((message >= WM_MOUSEFIRST && message <= 0x20E) ||
                                        (message >= WM_KEYFIRST && message <= 0x109) || message == EM_SETSEL);
    if (!watched) return CEdit::WindowProc(message, wParam, lParam);

    // The guard is set up before the base call because a handler run by it may destroy this edit.
    // Once that has happened, no member may be used, and just the saved result is returned.
    const CRuzaWindowGuard guard(this);
    // The caret position is taken beforehand, so that a move can be told from an unchanged edit
    // after the message is handled.
    const CPoint caretBefore = GetCaretPos();
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (!guard.IsAlive()) return result;
    // On glass the native edit's partial repaints lose their alpha: repaint whole.
    if (message == EM_SETSEL || SendMessage(EM_GETSEL) != 0 || GetCaretPos() != caretBefore) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return result;
}

BOOL CRuzaEdit::FilterChar(UINT ch) {
    CString text;
    GetWindowText(text);
    if (ch >= _T('0') && ch <= _T('9')) return TRUE;
    if (ch == _T('-')) {
        int start = 0, end = 0;
        GetSel(start, end);
        // A minus is accepted once and only at the very start: with 12 in the edit and the caret
        // before the 1 it gives -12, and a second one is refused.
        return text.Find(_T('-')) < 0 && start == 0;
    }
    // Comma and dot share one place as the decimal separator, so after 1.5 both are refused.
    if (ch == _T(',') || ch == _T('.')) return text.Find(_T('.')) < 0 && text.Find(_T(',')) < 0;
    // Control characters (Backspace among them) pass; other printables not.
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// ---- browse actions ---------------------------------------------------------

void CRuzaEdit::ClosePopupDlg(BOOL, DWORD_PTR) {
    // A second call does nothing, because the pointer is cleared below. The close is posted rather
    // than sent, so the popup goes away after the handler that asked for it, often one of its own,
    // has returned.
    if (m_pPopupDlg == nullptr) return;
    CWnd* frame = m_pPopupDlg->GetParent();
    if (frame != nullptr) frame->PostMessage(WM_CLOSE);
    m_pPopupDlg = nullptr;
}

void CRuzaEdit::OnCalculatorUserCommand(CRuzaCalculator*, UINT) {
}

void CRuzaEdit::OnBrowse() {
    CRect rectWindow;
    GetWindowRect(rectWindow);
    if (m_Mode == BrowseMode_PopupDialog) {
        OnBrowsePopupDialog();
        return;
    }
    // In a filled search edit the button serves to clear the text, matching the clear picture it
    // shows. The browse mode comes into play when the edit is empty. A popup dialog is checked
    // earlier and is not affected.
    if (m_bSearchMode && !IsTextEmpty()) {
        SetWindowText(_T(""));
        m_bIsButtonHighlighted = FALSE;
        RedrawFrame(RDW_ERASE);
        return;
    }
    switch (m_Mode) {
    // The calculator returns at once instead of giving the focus back to the edit, as the other
    // modes do.
    case BrowseMode_Calculator: BrowseCalculator(); return;
    case BrowseMode_File: BrowseForFile(); break;
    case BrowseMode_Folder: BrowseForFolder(); break;
    default: break;
    }
    if (GetSafeHwnd() != NULL) SetFocus();
}

// The text a browse chose, when it differs: written, marked modified, told.
BOOL CRuzaEdit::ReplaceTextFromBrowse(const CString& text) {
    CString current;
    GetWindowText(current);
    // An unchanged choice sends no notification and leaves the modified flag alone.
    if (text == current) return FALSE;
    SetWindowText(text);
    // Setting the text clears the native modified flag, so the flag has to be set after it, not
    // before.
    SendMessage(EM_SETMODIFY, TRUE);
    OnAfterUpdate();
    return TRUE;
}

void CRuzaEdit::BrowseForFile() {
    CString text;
    GetWindowText(text);
    // OnIllegalFileName decides whether to go on. It gets the text by reference, so an override
    // may correct it and return TRUE; the answer given here is FALSE, which stops the browse.
    if (text.FindOneOf(kIllegalFileChars) >= 0 && !OnIllegalFileName(text)) {
        SetFocus();
        return;
    }
    CString folder, file;
    const DWORD attributes = ::GetFileAttributes(text);
    // An existing directory opens the dialog inside it with no file name proposed, instead of
    // being split at its last backslash.
    if (!text.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        folder = text;
    } else {
        const int slash = text.ReverseFind(_T('\\'));
        // C:\data\a.txt gives the folder C:\data and the file a.txt. Text without a backslash, or
        // with its only one at the start, is proposed whole as the file name.
        if (slash >= 1) {
            folder = text.Left(slash);
            file = text.Mid(slash + 1);
        } else {
            file = text;
        }
    }
    const CRuzaWindowGuard guard(this);
    CFileDialog dlg(TRUE, m_strDefFileExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefFileExt,
                    file.IsEmpty() ? nullptr : (LPCTSTR)file, 0,
                    m_strFileFilter.IsEmpty() ? nullptr : (LPCTSTR)m_strFileFilter, GetParent());
    // The dialog structure keeps a bare pointer to this string, so folder must stay alive and
    // unchanged until DoModal returns.
    if (!folder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = folder;
    const INT_PTR result = dlg.DoModal();
    // The dialog's loop may have run anything, the edit's end among it.
    if (!guard.IsAlive()) return;
    if (result == IDOK) ReplaceTextFromBrowse(dlg.GetPathName());
    if (CWnd* parent = GetParent()) parent->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

void CRuzaEdit::BrowseForFolder() {
    // Without a shell manager the button does nothing in folder mode.
    if (g_pShellManager == nullptr) return;
    CString current;
    GetWindowText(current);
    CString folder;
    const CRuzaWindowGuard guard(this);
    const BOOL chosen =
        g_pShellManager->BrowseForFolder(folder, this, current, m_strBrowseFolderTitle.IsEmpty()
                                                                    ? nullptr
                                                                    : (LPCTSTR)m_strBrowseFolderTitle,
                                         m_ulBrowseFolderFlags);
    // As with the file dialog, the edit may be gone by now, and the text is written only if it
    // still exists.
    if (!guard.IsAlive()) return;
    if (chosen) ReplaceTextFromBrowse(folder);
}

BOOL CRuzaEdit::OnIllegalFileName(CString& fileName) {
    CString message;
    {
        // The inner block ends the resource switch as soon as the text is loaded, before a balloon
        // or message box is shown.
        CRuzaLocalResource local;
        message.LoadString(IDS_RUZA_EDIT_INCORRECT_FILENAME);
    }
    EDITBALLOONTIP tip{sizeof(EDITBALLOONTIP), message, fileName, TTI_ERROR};
    // A zero result means the balloon could not be shown, and a message box with the file name
    // above the message takes its place.
    if (SendMessage(EM_SHOWBALLOONTIP, 0, (LPARAM)&tip) == 0) {
        CString text;
        text.Format(_T("%s\r\n%s"), (LPCTSTR)fileName, (LPCTSTR)message);
        ::MessageBox(GetSafeHwnd(), text, nullptr, MB_ICONEXCLAMATION);
    }
    return FALSE;
}

void CRuzaEdit::OnAfterUpdate() {
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    const WORD id = (WORD)GetDlgCtrlID();
    // The notifications are posted, so the parent handles them after the browse code has unwound
    // and already finds the new text and modified flag. The control id and the notification code
    // share wParam, as in a native edit notification.
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), (LPARAM)GetSafeHwnd());
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), (LPARAM)GetSafeHwnd());
}
