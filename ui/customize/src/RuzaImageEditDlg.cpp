/*
 * Edits a small bitmap in a dialog that joins an enlarged drawing area, a tool palette, a colour
 * bar and a preview in actual size. Palette commands set the mode of the drawing area, and the
 * colour bar sets its colour. Clear and Paste draw straight into the bitmap the caller passed,
 * then invalidate both views. Single pencil pixels take a shorter way: ShowPencilPixel draws them
 * into the preview through a window DC that is kept until EndPencilStroke. The update handlers run
 * at idle time and after each mode change, and keep the palette's checks in step with the mode.
 */
#include "ui/customize/RuzaImageEditDlg.h"

#include "afx/app.h"
#include "afx/controlbar.h"
#include "res/ruza_customize.h"
#include "res/ruza_customize_art.h"
#include "res/ruza_images.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CRuzaImageEditDlg, CRuzaDialog)
    ON_WM_PAINT()
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_KICKIDLE, &CRuzaImageEditDlg::OnKickIdle)
    ON_COMMAND(IDC_RUZA_EDIT_COLORS, &CRuzaImageEditDlg::OnColors)
    ON_COMMAND(ID_RUZA_EDIT_PENCIL, &CRuzaImageEditDlg::OnToolPencil)
    ON_COMMAND(ID_RUZA_EDIT_FILL, &CRuzaImageEditDlg::OnToolFill)
    ON_COMMAND(ID_RUZA_EDIT_LINE, &CRuzaImageEditDlg::OnToolLine)
    ON_COMMAND(ID_RUZA_EDIT_RECT, &CRuzaImageEditDlg::OnToolRect)
    ON_COMMAND(ID_RUZA_EDIT_ELLIPSE, &CRuzaImageEditDlg::OnToolEllipse)
    ON_COMMAND(ID_RUZA_EDIT_PICK_COLOR, &CRuzaImageEditDlg::OnToolPickColor)
    ON_COMMAND(ID_RUZA_EDIT_COPY, &CRuzaImageEditDlg::OnToolCopy)
    ON_COMMAND(ID_RUZA_EDIT_PASTE, &CRuzaImageEditDlg::OnToolPaste)
    ON_COMMAND(ID_RUZA_EDIT_CLEAR, &CRuzaImageEditDlg::OnToolClear)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_PENCIL, &CRuzaImageEditDlg::OnUpdateToolPencil)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_FILL, &CRuzaImageEditDlg::OnUpdateToolFill)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_LINE, &CRuzaImageEditDlg::OnUpdateToolLine)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_RECT, &CRuzaImageEditDlg::OnUpdateToolRect)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_ELLIPSE, &CRuzaImageEditDlg::OnUpdateToolEllipse)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_PICK_COLOR, &CRuzaImageEditDlg::OnUpdateToolPickColor)
    ON_UPDATE_COMMAND_UI(ID_RUZA_EDIT_PASTE, &CRuzaImageEditDlg::OnUpdateToolPaste)
END_MESSAGE_MAP()

namespace {
constexpr UINT kPaletteBarId = 0xE800;
constexpr DWORD kTransparentBarStyle = 0x8000;  // TBSTYLE_TRANSPARENT
// This exact grey counts as transparent in the preview and in a pasted image. A near grey such as
// RGB(192, 192, 191) is drawn as an ordinary colour.
constexpr COLORREF kPreviewTransparent = RGB(192, 192, 192);

// One pixel of the preview: its colour, or the face (asked for only then)
// where the image is transparent, without a fill under it.
template <class Face>
void ShowPreviewPixel(HDC hdc, const CRect& at, COLORREF colour, Face face) {
    if (colour != kPreviewTransparent)
        ::SetPixel(hdc, at.left, at.top, colour);
    else
        ::FillRect(hdc, &at, face());
}

// Runs the dialog's update handlers for the tool palette's buttons: checks
// and enables are written into the buttons' styles.
class CPaletteCmdUI : public CCmdUI {
public:
    explicit CPaletteCmdUI(CRuzaToolBar& bar) : m_bar(bar) {}
    // The flag tells CCmdUI::DoUpdate that a handler has decided the state. Without it DoUpdate
    // would set the state again, by whether the command has a handler.
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        Apply(TBBS_DISABLED, !on);
    }
    void SetCheck(int check) override { Apply(TBBS_CHECKED, check != 0); }

private:
    // Changes one bit and keeps the others, so a check does not undo a disabled state. The style
    // is written only when it differs, so an idle pass that finds nothing new leaves the bar
    // alone.
    void Apply(UINT bit, BOOL set) {
        const UINT old = m_bar.GetButtonStyle((int)m_nIndex);
        const UINT style = set ? (old | bit) : (old & ~bit);
        if (style != old)
            m_bar.SetButtonStyle((int)m_nIndex, style);
    }
    CRuzaToolBar& m_bar;
};

// The local resource object lives only for the load and is gone before the caller uses the text. A
// string that is not found gives an empty text.
CString MessageText(UINT id) {
    CRuzaLocalResource local;
    CString text;
    text.LoadString(id);
    return text;
}
}  // namespace

// The dialog keeps the caller's pointer and does not delete the bitmap, so the bitmap must outlive
// it. Size and monochrome state are read from the bitmap. A depth of -1 takes the bitmap's own: a
// 24-bit image gives 24, and OnInitDialog then offers the wider colour choice. Without a usable
// bitmap the size stays 0 by 0.
CRuzaImageEditDlg::CRuzaImageEditDlg(CBitmap* bitmap, CWnd* parent, int bitsPerPixel)
    : CRuzaDialog(IDD_RUZA_EDIT_IMAGE, parent), m_wndLargeDrawArea(this), m_pBitmap(bitmap), m_sizeImage(0, 0),
      m_nBitsPixel(bitsPerPixel), m_bMonoImage(FALSE), m_hWndLayoutRead(NULL), m_bRightToLeft(FALSE),
      m_hPencilDC(NULL) {
    BITMAP info = {};
    if (bitmap != NULL && bitmap->GetSafeHandle() != NULL && bitmap->GetBitmap(&info) != 0) {
        m_sizeImage = CSize(info.bmWidth, info.bmHeight);
        m_bMonoImage = info.bmBitsPixel == 1;
        if (m_nBitsPixel == -1)
            m_nBitsPixel = info.bmBitsPixel;
    }
    m_bUsesLibraryResources = TRUE;
    EnableVisualManagerStyle(GetGlobalData().dialogsUseVisualManager, TRUE);
}

CRuzaImageEditDlg::~CRuzaImageEditDlg() {
    EndPencilStroke();
}

void CRuzaImageEditDlg::DoDataExchange(CDataExchange* pDX) {
    CRuzaDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_EDIT_COLORS, m_wndColorPickerLocation);
    DDX_Control(pDX, IDC_RUZA_EDIT_TOOLS, m_wndPaletteBarLocation);
    DDX_Control(pDX, IDC_RUZA_EDIT_PREVIEW, m_wndPreview);
    DDX_Control(pDX, IDC_RUZA_EDIT_PICTURE, m_wndLargeDrawArea);
}

BOOL CRuzaImageEditDlg::CreateColorPalette16(CPalette& palette) {
    // The twenty system colours without the four of the middle.
    static const COLORREF colours[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
        RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),  RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    // LOGPALETTE ends in an array of one entry. The fifteen behind it complete the sixteen
    // announced in palNumEntries, in one block as CreatePalette reads them.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[15];
    } logical = {};
    logical.header.palVersion = 0x300;
    logical.header.palNumEntries = 16;
    PALETTEENTRY* entries = logical.header.palPalEntry;
    for (int i = 0; i < 16; ++i) {
        entries[i].peRed = GetRValue(colours[i]);
        entries[i].peGreen = GetGValue(colours[i]);
        entries[i].peBlue = GetBValue(colours[i]);
        entries[i].peFlags = 0;
    }
    // An earlier palette is dropped first, because the object can hold only one handle. This lets
    // the method run again on the same object.
    palette.DeleteObject();
    return palette.CreatePalette(&logical.header);
}

BOOL CRuzaImageEditDlg::OnInitDialog() {
    CRuzaDialog::OnInitDialog();
    CWnd* main = AfxGetMainWnd();
    // The dialog follows the main window's reading direction. This comes before any rectangle is
    // measured, since client coordinates run from the right in a mirrored window.
    if (main != NULL && main->GetSafeHwnd() != NULL && (main->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    CRuzaSystemData& data = GetGlobalData();

    // The tool palette.
    m_wndPaletteBarLocation.ShowWindow(SW_HIDE);
    // The hidden placeholder control only supplies the position and width of the bar, converted to
    // dialog coordinates.
    CRect paletteRect;
    m_wndPaletteBarLocation.GetClientRect(&paletteRect);
    m_wndPaletteBarLocation.MapWindowPoints(this, &paletteRect);
    // One pixel is given up on each side for the frame that OnPaint draws just outside the bar's
    // window. The colour bar below is treated the same way.
    paletteRect.DeflateRect(1, 1);
    m_wndPaletteBar.EnableLargeIcons(FALSE);
    m_wndPaletteBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                     CBRS_HIDE_INPLACE, kPaletteBarId);
    m_wndPaletteBar.InheritVMModeFromParent(this);
    m_wndPaletteBar.ModifyStyle(0, kTransparentBarStyle);
    {
        CRuzaLocalResource local;
        const BOOL hot = data.highColorImagesAllowed && data.bitsPerPixel >= 16 && !data.IsHighContrast();
        m_wndPaletteBar.LoadToolBar(IDR_RUZA_EDIT_TOOLS, 0, 0, TRUE, 0, 0, hot ? IDB_RUZA_EDIT_TOOLS_HOT : 0);
    }
    m_wndPaletteBar.SetBarStyle((m_wndPaletteBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                                ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    m_wndPaletteBar.SetBorders(10, 5, 10, 5);
    const CSize button = m_wndPaletteBar.GetButtonSize();
    // The width of three buttons makes rows of three. The height is large enough to set no
    // practical limit.
    m_wndPaletteBar.WrapButtons(button.cx * 3, 0x7FFF);

    const CSize extent = m_wndPaletteBar.CalcButtonsExtent(FALSE);
    // The 10 added to the height is the top and bottom border of 5 set above: buttons 66 high give
    // a bar of 76.
    m_wndPaletteBar.SetWindowPos(&CWnd::wndTop, paletteRect.left, paletteRect.top, paletteRect.Width(),
                                 extent.cy + 10, SWP_NOACTIVATE);
    CRect placeholder;
    m_wndPaletteBarLocation.GetWindowRect(&placeholder);
    // The placeholder grows only when the bar is taller than it. With buttons 66 high and a
    // placeholder of 70, 76 exceeds 70 and the new height is 83.
    if (extent.cy + 10 > placeholder.Height())
        m_wndPaletteBarLocation.SetWindowPos(NULL, 0, 0, placeholder.Width(), extent.cy + 17,
                                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The dialog is made the owner and routing through the frame is turned off, so that the tool
    // commands reach this dialog's message map.
    m_wndPaletteBar.SetOwner(this);
    m_wndPaletteBar.SetRouteCommandsViaFrame(FALSE);
    // With an image scale set, the height is replaced whatever it was before: buttons 66 high give
    // 86.
    if (data.GetImageScale() != 0) {
        m_wndPaletteBarLocation.GetWindowRect(&placeholder);
        m_wndPaletteBarLocation.SetWindowPos(NULL, 0, 0, placeholder.Width(), extent.cy + 20,
                                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The colour palette.
    m_wndColorPickerLocation.ShowWindow(SW_HIDE);
    CRect colorRect;
    m_wndColorPickerLocation.GetClientRect(&colorRect);
    m_wndColorPickerLocation.MapWindowPoints(this, &colorRect);
    colorRect.DeflateRect(1, 1);
    int columns = 4;
    CPalette* palette = NULL;
    // Up to 8 bits per pixel the bar offers the sixteen fixed colours in four columns. Deeper
    // images get five columns, no palette from here, and a button for other colours.
    if (m_nBitsPixel <= 8) {
        CreateColorPalette16(m_palColorPicker);
        palette = &m_palColorPicker;
    } else {
        m_wndColorBar.EnableOtherButton(_T("Other"), TRUE, TRUE);
        columns = 5;
        m_wndColorBar.SetHorzMargin(1);
        m_wndColorBar.SetVertMargin(1);
    }
    // The palette takes the mouse while the Customize sheet is open.
    m_wndColorBar.SetEmbedded(TRUE);
    m_wndColorBar.CreateControl(this, colorRect, IDC_RUZA_EDIT_COLORS, columns, palette);
    m_wndColorBar.InheritVMModeFromParent(this);
    m_wndColorBar.SetColor(RGB(0, 0, 0));

    // The pixel grid: square when it fits left of the palettes.
    CRect areaRect;
    m_wndLargeDrawArea.GetWindowRect(&areaRect);
    ScreenToClient(&areaRect);
    CRect colorWindow, paletteWindow;
    m_wndColorBar.GetWindowRect(&colorWindow);
    m_wndPaletteBar.GetWindowRect(&paletteWindow);
    ScreenToClient(&colorWindow);
    ScreenToClient(&paletteWindow);
    // The palettes may start at different places, so the one further left sets the limit.
    const int limit = std::min(colorWindow.left, paletteWindow.left);
    // An area 100 wide and 140 high at left 10 needs 10 + 140 + 10 = 160. It becomes 140 by 140 if
    // the limit is above 160 and keeps its shape otherwise.
    if (areaRect.Width() < areaRect.Height() && areaRect.left + areaRect.Height() + 10 < limit)
        m_wndLargeDrawArea.SetWindowPos(NULL, 0, 0, areaRect.Height(), areaRect.Height(),
                                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndLargeDrawArea.SetBitmap(m_pBitmap);

    // The preview.
    CRect previewPlace;
    m_wndPreview.GetClientRect(&previewPlace);
    m_wndPreview.MapWindowPoints(this, &previewPlace);
    // Centres the image without scaling: a place from 20 to 80 and an image 16 wide give (20 + 80
    // - 16) / 2 = 42, so the image spans 42 to 58 and its frame 38 to 62.
    m_rectPreviewImage.left = (previewPlace.left + previewPlace.right - m_sizeImage.cx) / 2;
    m_rectPreviewImage.top = (previewPlace.top + previewPlace.bottom - m_sizeImage.cy) / 2;
    m_rectPreviewImage.right = m_rectPreviewImage.left + m_sizeImage.cx;
    m_rectPreviewImage.bottom = m_rectPreviewImage.top + m_sizeImage.cy;
    m_rectPreviewFrame = m_rectPreviewImage;
    m_rectPreviewFrame.InflateRect(4, 4);
    m_wndLargeDrawArea.SetPreviewRect(m_rectPreviewImage);

    m_wndLargeDrawArea.ModifyStyle(WS_TABSTOP, 0);
    return TRUE;
}

void CRuzaImageEditDlg::OnPaint() {
    // Raw handles: a stroke right to left repaints the preview at every
    // step, and the DC wrapper's handle map would cost more than the preview.
    PAINTSTRUCT ps;
    // Each way out below this check has to call EndPaint, the early return included, or the DC
    // would not be given back.
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (hdc == NULL)
        return;
    // Only what the paint reaches is drawn: often the preview alone.
    const CRect paint(ps.rcPaint);
    // Rectangles exclude their right and bottom edges, so a paint that ends at 10 does not reach a
    // rectangle that starts at 10.
    auto reached = [&paint](const CRect& rect) {
        CRect common;
        return common.IntersectRect(&paint, &rect) != FALSE;
    };
    auto frameReached = [&paint, &reached](const CRect& rect) {
        // Inside the frame's edges: none of them.
        if (paint.left > rect.left && paint.top > rect.top && paint.right < rect.right && paint.bottom < rect.bottom)
            return false;
        // The four one-pixel edges of a rectangle's frame.
        return reached(CRect(rect.left, rect.top, rect.right, rect.top + 1)) ||
               reached(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom)) ||
               reached(CRect(rect.left, rect.top, rect.left + 1, rect.bottom)) ||
               reached(CRect(rect.right - 1, rect.top, rect.right, rect.bottom));
    };
    const BOOL look = IsVisualManagerStyle();
    CRuzaSystemData& data = GetGlobalData();
    CRect area;
    if (area.IntersectRect(&paint, &m_rectPreviewFrame))
        DrawPreview(hdc, area, (HBRUSH)(look ? data.brushBarFace : data.brushButtonFace).GetSafeHandle());
    // The frames only, through the wrapper of the handle.
    auto dc = [hdc]() { return CDC::FromHandle(hdc); };
    // Must follow DrawPreview, whose fill covers the whole frame rectangle and would wipe out the
    // edges.
    if (frameReached(m_rectPreviewFrame)) {
        if (look)
            dc()->Draw3dRect(&m_rectPreviewFrame, data.colorBarHighlight, data.colorBarShadow);
        else
            dc()->Draw3dRect(&m_rectPreviewFrame, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }

    // The bars lie outside the preview's group: a paint inside the preview
    // image reaches none of their frames.
    CRect inside;
    if (inside.IntersectRect(&paint, &m_rectPreviewImage) && inside == paint) {
        ::EndPaint(m_hWnd, &ps);
        return;
    }
    const COLORREF frame = look ? CRuzaVisualManager::GetInstance()->GetSeparatorColor() : ::GetSysColor(COLOR_BTNSHADOW);
    for (CWnd* bar : {static_cast<CWnd*>(&m_wndPaletteBar), static_cast<CWnd*>(&m_wndColorBar)}) {
        if (bar->GetSafeHwnd() == NULL)
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.InflateRect(1, 1);
        if (frameReached(rect))
            dc()->Draw3dRect(&rect, frame, frame);
    }
    ::EndPaint(m_hWnd, &ps);
}

// The direction is asked once per window, as the pencil needs it at every step. The stored handle
// marks the window it was read from. Before the window exists both handles are NULL and the answer
// is FALSE, without asking for a style.
BOOL CRuzaImageEditDlg::IsRightToLeft() {
    if (m_hWndLayoutRead != m_hWnd) {
        m_bRightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        m_hWndLayoutRead = m_hWnd;
    }
    return m_bRightToLeft;
}

void CRuzaImageEditDlg::OnStyleChanged(int styleType, LPSTYLESTRUCT styles) {
    CRuzaDialog::OnStyleChanged(styleType, styles);
    // Clearing the handle makes IsRightToLeft read the style again. A change of the ordinary style
    // cannot alter the direction and keeps the stored answer.
    if (styleType == GWL_EXSTYLE)
        m_hWndLayoutRead = NULL;
}

// Takes a position in the image and the colour held there. With the preview at (42, 30), pixel (3,
// 2) covers the single place (45, 32). CLR_INVALID, a monochrome image, a place outside the
// preview or a missing DC leads to an invalidation, and OnPaint then draws the pixel.
void CRuzaImageEditDlg::ShowPencilPixel(CPoint pixel, COLORREF held) {
    const CRect at(m_rectPreviewImage.TopLeft() + pixel, CSize(1, 1));
    if (IsRightToLeft()) {
        // Where a column of the image shows depends on how it is blitted:
        // the whole preview is repainted.
        ::RedrawWindow(m_hWnd, &m_rectPreviewImage, NULL, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    // The pixel is drawn at once, as a paint of its place would draw it
    // (a monochrome image is blitted through the DC's colours by a paint).
    // What hides it now (the window hidden, covered or locked) repaints it
    // once it shows. The preview fills its frame itself: the group box
    // around it is not repainted.
    // The DC is kept through the stroke while it still serves.
    if (held != CLR_INVALID && !m_bMonoImage && m_rectPreviewImage.PtInRect(at.TopLeft())) {
        // The returned handle replaces the kept one and stays in the member for the next pixel.
        // Later code must not release it except through EndPencilStroke.
        m_hPencilDC = ::TavKeepWindowDC(m_hWnd, m_hPencilDC);
        if (m_hPencilDC != NULL) {
            ShowPreviewPixel(m_hPencilDC, at, held, [this] {
                CRuzaSystemData& data = GetGlobalData();
                return (HBRUSH)(IsVisualManagerStyle() ? data.brushBarFace : data.brushButtonFace).GetSafeHandle();
            });
            ::TavShowWindowDC(m_hPencilDC);
            return;
        }
    }
    ::RedrawWindow(m_hWnd, &at, NULL, RDW_INVALIDATE | RDW_NOCHILDREN);
}

// Has to follow a stroke, since ShowPencilPixel leaves its DC open. Calling it twice, or without a
// stroke, does nothing, because the handle is cleared; the destructor relies on that.
void CRuzaImageEditDlg::EndPencilStroke() {
    if (m_hPencilDC != NULL) {
        ::ReleaseDC(m_hWnd, m_hPencilDC);
        m_hPencilDC = NULL;
    }
}

// Paints the given part of the preview frame: the face in the margin, and the image where the two
// overlap. With no bitmap, or a part that lies wholly in the margin, the face is all there is.
void CRuzaImageEditDlg::DrawPreview(HDC hdc, const CRect& area, HBRUSH face) {
    const HBITMAP image = m_pBitmap != NULL ? (HBITMAP)m_pBitmap->GetSafeHandle() : NULL;
    CRect shown;
    if (image == NULL || !shown.IntersectRect(&area, &m_rectPreviewImage)) {
        ::FillRect(hdc, &area, face);
        return;
    }
    // Made once: the preview is repainted often.
    if (m_dcPreview.GetSafeHdc() == NULL)
        m_dcPreview.CreateCompatibleDC(CDC::FromHandle(hdc));
    const HDC source = m_dcPreview.GetSafeHdc();
    // The memory DC lasts, but the bitmap is selected only for this call. A bitmap fits into one
    // DC at a time, so leaving it here would keep Clear, Copy and Paste from selecting it.
    const HGDIOBJ old = ::SelectObject(source, image);
    const BOOL rightToLeft = IsRightToLeft();
    // The quick way matches what ShowPencilPixel draws. A place at 45 in a preview that starts at
    // 42 reads column 3 of the image.
    if (shown == area && shown.Width() == 1 && shown.Height() == 1 && !rightToLeft && !m_bMonoImage) {
        // One pixel of the image, read from it; one it cannot read is blitted.
        const COLORREF pixel =
            ::GetPixel(source, shown.left - m_rectPreviewImage.left, shown.top - m_rectPreviewImage.top);
        if (pixel != CLR_INVALID) {
            ShowPreviewPixel(hdc, shown, pixel, [face] { return face; });
        } else {
            ::FillRect(hdc, &area, face);
            CRuzaToolBarImages::BlitTransparent(hdc, shown.left, shown.top, 1, 1, &m_dcPreview,
                                                shown.left - m_rectPreviewImage.left,
                                                shown.top - m_rectPreviewImage.top, kPreviewTransparent);
        }
    } else {
        ::FillRect(hdc, &area, face);
        if (rightToLeft) {
            // Where a column of the image shows depends on how it is
            // blitted: the whole image, clipped to the paint.
            CRuzaToolBarImages::BlitTransparent(hdc, m_rectPreviewImage.left, m_rectPreviewImage.top, m_sizeImage.cx,
                                                m_sizeImage.cy, &m_dcPreview, 0, 0, kPreviewTransparent);
        } else {
            // Source and target are shifted by the same amount, so a partial paint shows the same
            // pixels a full one would.
            CRuzaToolBarImages::BlitTransparent(hdc, shown.left, shown.top, shown.Width(), shown.Height(),
                                                &m_dcPreview, shown.left - m_rectPreviewImage.left,
                                                shown.top - m_rectPreviewImage.top, kPreviewTransparent);
        }
    }
    ::SelectObject(source, old);
}

// Runs when the dialog's message loop goes idle, and directly from SetMode. Returning 0 asks for
// no further idle calls until new messages have come.
LRESULT CRuzaImageEditDlg::OnKickIdle(WPARAM, LPARAM) {
    if (m_wndPaletteBar.GetSafeHwnd() == NULL)
        return 0;
    CPaletteCmdUI state(m_wndPaletteBar);
    state.m_pOther = &m_wndPaletteBar;
    state.m_nIndexMax = (UINT)m_wndPaletteBar.GetCount();
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        CRuzaToolbarButton* button = m_wndPaletteBar.GetButton((int)index);
        // Separators and buttons without an id have no command to ask about, so their styles are
        // left as they are.
        if (button == NULL || button->m_nID == 0 || (button->m_nStyle & TBBS_SEPARATOR) != 0)
            continue;
        state.m_nIndex = index;
        state.m_nID = button->m_nID;
        // TRUE disables a button whose command has no handler. Copy and Clear have no update
        // handler, but they stay enabled because their commands are in the message map.
        state.DoUpdate(this, TRUE);
    }
    return 0;
}

void CRuzaImageEditDlg::SetMode(CImagePaintArea::Mode mode) {
    m_wndLargeDrawArea.SetMode(mode);
    // Moves the check to the new tool's button at once instead of at the next idle time.
    OnKickIdle(0, 0);
}

void CRuzaImageEditDlg::OnColors() {
    m_wndLargeDrawArea.SetColor(m_wndColorBar.GetColor());
}

// Sets both the bar and the drawing area, so that they agree on the colour. Going back to the
// pencil makes picking a colour a single step: the next click draws.
void CRuzaImageEditDlg::OnPickColor(COLORREF color) {
    m_wndColorBar.SetColor(color);
    m_wndLargeDrawArea.SetColor(color);
    SetMode(CImagePaintArea::ModePencil);
}

// The tool commands only switch the mode; no pixel changes here. The update handlers below compare
// against the same mode, so a new tool needs a command and an update handler as well as their map
// entries.
void CRuzaImageEditDlg::OnToolPencil() { SetMode(CImagePaintArea::ModePencil); }
void CRuzaImageEditDlg::OnToolFill() { SetMode(CImagePaintArea::ModeFill); }
void CRuzaImageEditDlg::OnToolLine() { SetMode(CImagePaintArea::ModeLine); }
void CRuzaImageEditDlg::OnToolRect() { SetMode(CImagePaintArea::ModeRect); }
void CRuzaImageEditDlg::OnToolEllipse() { SetMode(CImagePaintArea::ModeEllipse); }
void CRuzaImageEditDlg::OnToolPickColor() { SetMode(CImagePaintArea::ModePickColor); }

void CRuzaImageEditDlg::OnUpdateToolPencil(CCmdUI* ui) {
    ui->SetCheck(m_wndLargeDrawArea.GetMode() == CImagePaintArea::ModePencil);
}
void CRuzaImageEditDlg::OnUpdateToolFill(CCmdUI* ui) {
    ui->SetCheck(m_wndLargeDrawArea.GetMode() == CImagePaintArea::ModeFill);
}
void CRuzaImageEditDlg::OnUpdateToolLine(CCmdUI* ui) {
    ui->SetCheck(m_wndLargeDrawArea.GetMode() == CImagePaintArea::ModeLine);
}
void CRuzaImageEditDlg::OnUpdateToolRect(CCmdUI* ui) {
    ui->SetCheck(m_wndLargeDrawArea.GetMode() == CImagePaintArea::ModeRect);
}
void CRuzaImageEditDlg::OnUpdateToolEllipse(CCmdUI* ui) {
    ui->SetCheck(m_wndLargeDrawArea.GetMode() == CImagePaintArea::ModeEllipse);
}
void CRuzaImageEditDlg::OnUpdateToolPickColor(CCmdUI* ui) {
    ui->SetCheck(m_wndLargeDrawArea.GetMode() == CImagePaintArea::ModePickColor);
}
void CRuzaImageEditDlg::OnUpdateToolPaste(CCmdUI* ui) {
    // Follows the clipboard at every idle pass. OnToolPaste still checks for itself, since another
    // program can change the clipboard in between.
    ui->Enable(::IsClipboardFormatAvailable(CF_BITMAP));
}

// To be called after the bitmap has been changed and taken out of its DC, so that the next paint
// can select it. The margin around the image does not depend on the bitmap and is not invalidated.
void CRuzaImageEditDlg::AfterImageChange() {
    InvalidateRect(&m_rectPreviewImage, TRUE);
    m_wndLargeDrawArea.Invalidate(TRUE);
}

void CRuzaImageEditDlg::ShowMessage(UINT id) {
    AfxMessageBox(MessageText(id), MB_OK);
}

void CRuzaImageEditDlg::OnToolClear() {
    if (m_pBitmap == NULL || m_pBitmap->GetSafeHandle() == NULL)
        return;
    CDC memory;
    memory.CreateCompatibleDC(NULL);
    CBitmap* old = memory.SelectObject(m_pBitmap);
    // Overwrites the whole bitmap in place with the button face colour. No copy of the old pixels
    // is kept here.
    memory.FillSolidRect(0, 0, m_sizeImage.cx, m_sizeImage.cy, ::GetSysColor(COLOR_BTNFACE));
    memory.SelectObject(old);
    AfterImageChange();
}

// The clipboard gets a bitmap of its own, because it takes over the handle it is given, while the
// edited bitmap has to stay with the dialog.
void CRuzaImageEditDlg::OnToolCopy() {
    if (m_pBitmap == NULL || m_pBitmap->GetSafeHandle() == NULL)
        return;
    CRuzaLocalResource local;
    // Tells the exception handler whether the clipboard still has to be closed. It must change
    // together with each open and close.
    BOOL clipboardOpen = FALSE;
    try {
        CClientDC windowDC(this);
        CBitmap copy;
        // Made from the window's DC: a fresh memory DC holds a monochrome bitmap, and a copy
        // compatible with it would lose the colours.
        if (!copy.CreateCompatibleBitmap(&windowDC, m_sizeImage.cx, m_sizeImage.cy)) {
            ShowMessage(IDS_RUZA_CLIPBOARD_COPY_FAILED);
            return;
        }
        {
            // The inner block ends the use of both DCs before the copy is handed over, since a
            // bitmap still selected into a DC must not go to the clipboard.
            CDC source, target;
            source.CreateCompatibleDC(&windowDC);
            target.CreateCompatibleDC(&windowDC);
            CBitmap* oldSource = source.SelectObject(m_pBitmap);
            CBitmap* oldTarget = target.SelectObject(&copy);
            target.BitBlt(0, 0, m_sizeImage.cx, m_sizeImage.cy, &source, 0, 0, SRCCOPY);
            source.SelectObject(oldSource);
            target.SelectObject(oldTarget);
        }
        if (!OpenClipboard()) {
            ShowMessage(IDS_RUZA_CLIPBOARD_COPY_FAILED);
            return;  // the copy goes with its object
        }
        clipboardOpen = TRUE;
        // Emptying also makes this window the clipboard's owner, so it has to come before
        // SetClipboardData.
        if (!::EmptyClipboard()) {
            ShowMessage(IDS_RUZA_CLIPBOARD_COPY_FAILED);
            clipboardOpen = FALSE;
            ::CloseClipboard();
            return;
        }
        // The clipboard owns the bitmap only once it took it; a refused one is
        // deleted with its object here.
        if (::SetClipboardData(CF_BITMAP, copy.GetSafeHandle()) != NULL)
            copy.Detach();
        else
            ShowMessage(IDS_RUZA_CLIPBOARD_COPY_FAILED);
        // Cleared before the close, so that the handler below cannot close the clipboard a second
        // time.
        clipboardOpen = FALSE;
        ::CloseClipboard();
    } catch (CException* e) {
        e->Delete();
        if (clipboardOpen)
            ::CloseClipboard();
        ShowMessage(IDS_RUZA_TOOLBAR_INTERNAL_ERROR);
    }
}

void CRuzaImageEditDlg::OnToolPaste() {
    if (m_pBitmap == NULL || m_pBitmap->GetSafeHandle() == NULL)
        return;
    if (!::IsClipboardFormatAvailable(CF_BITMAP) || !OpenClipboard()) {
        ShowMessage(IDS_RUZA_CANT_PASTE_IMAGE);
        return;
    }
    // The handle still belongs to the clipboard. It is only read, never deleted, and must not be
    // used after CloseClipboard.
    HBITMAP pasted = (HBITMAP)::GetClipboardData(CF_BITMAP);
    BITMAP info = {};
    // A handle that cannot be queried or an empty image ends the paste before the edited bitmap is
    // touched.
    if (pasted == NULL || ::GetObject(pasted, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
        ::CloseClipboard();
        ShowMessage(IDS_RUZA_CANT_PASTE_IMAGE);
        return;
    }
    CDC source, target;
    if (!source.CreateCompatibleDC(NULL) || !target.CreateCompatibleDC(NULL)) {
        ::CloseClipboard();
        ShowMessage(IDS_RUZA_CANT_PASTE_IMAGE);
        return;
    }
    HGDIOBJ oldSource = ::SelectObject(source.GetSafeHdc(), pasted);
    CBitmap* oldTarget = target.SelectObject(m_pBitmap);
    // The face is laid down first. It remains around a smaller image and under the pixels that
    // count as transparent.
    target.FillRect(CRect(0, 0, m_sizeImage.cx, m_sizeImage.cy), &GetGlobalData().brushButtonFace);
    // A smaller image is centred and a larger one is cut, not scaled. For an image 16 wide, a
    // pasted width of 10 gives x = 3 and width 10. A pasted width of 40 gives -12, raised to 0,
    // and width 16, so its left part is kept.
    const int x = std::max(0, (int)(m_sizeImage.cx - info.bmWidth) / 2);
    const int y = std::max(0, (int)(m_sizeImage.cy - info.bmHeight) / 2);
    const int width = std::min((int)info.bmWidth, (int)m_sizeImage.cx - x);
    const int height = std::min((int)info.bmHeight, (int)m_sizeImage.cy - y);
    CRuzaToolBarImages::BlitTransparent(target.GetSafeHdc(), x, y, width, height, &source, 0, 0, kPreviewTransparent);
    // Both bitmaps leave their DCs before the clipboard is closed and the views repaint: one goes
    // back to its owner, the other is needed by the preview.
    target.SelectObject(oldTarget);
    ::SelectObject(source.GetSafeHdc(), oldSource);
    ::CloseClipboard();
    AfterImageChange();
}
