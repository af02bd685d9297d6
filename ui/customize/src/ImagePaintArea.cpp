/*
 * Edits a small bitmap as a magnified grid of cells, with pencil, fill, line, rectangle, ellipse
 * and colour-picking modes. SetBitmap takes the image and sets the cell size, on which the
 * conversions between client points and image pixels rest. A press takes the capture, moves draw
 * pencil pixels or a rubber band, and the release writes shapes and fills into the image through
 * m_memDC. Pencil steps paint straight to the window and keep a DC and the selected image between
 * them, so EndStroke has to run when the stroke ends, the capture is lost or the image changes.
 */
#include "ui/customize/ImagePaintArea.h"

#include "res/ruza_color.h"
#include "res/ruza_customize_art.h"
#include "ui/customize/RuzaImageEditDlg.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CImagePaintArea, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kGridColor = RGB(128, 128, 128);
}  // namespace

// The cell size starts at 1 by 1 so that ScreenToBitmap can divide before an image is set. The
// last pencil pixel starts at (-1, -1), which no clamped pixel can equal.
CImagePaintArea::CImagePaintArea(CRuzaImageEditDlg* parentDlg)
    : m_rgbColor(RGB(0, 0, 0)), m_sizeImage(0, 0), m_pBitmap(NULL), m_Mode(ModePencil), m_hcurs{},
      m_sizeCell(1, 1), m_pParentDlg(parentDlg), m_rectDraw(0, 0, 0, 0), m_ptLastPencil(-1, -1),
      m_bMapToSysColors(TRUE), m_rectClient(0, 0, 0, 0), m_bClientRead(FALSE), m_hStrokeDC(NULL) {
    m_memDC.CreateCompatibleDC(NULL);
    // The DC's own bitmap is remembered because EndStroke selects it back to free the image.
    m_hMemOwnBitmap = ::GetCurrentObject(m_memDC.GetSafeHdc(), OBJ_BITMAP);
    // A stroke keeps the image selected from step to step; whoever selects
    // the image meanwhile takes it.
    ::TavLendSelectedBitmap(m_memDC.GetSafeHdc(), TRUE);
    m_penDraw.CreatePen(PS_SOLID, 1, m_rgbColor);
    m_brushDraw.CreateSolidBrush(m_rgbColor);
}

CImagePaintArea::~CImagePaintArea() {
    if (m_hStrokeDC != NULL)
        ::ReleaseDC(m_hWnd, m_hStrokeDC);
    for (HCURSOR& cursor : m_hcurs) {
        if (cursor != NULL)
            ::DestroyCursor(cursor);
        cursor = NULL;
    }
}

void CImagePaintArea::PreSubclassWindow() {
    {
        CRuzaLocalResource local;
        // OnSetCursor indexes m_hcurs by m_Mode, so the order of these ids must match the mode
        // values.
        const UINT ids[6] = {IDC_RUZA_EDIT_PENCIL, IDC_RUZA_EDIT_FILL,    IDC_RUZA_EDIT_LINE,
                             IDC_RUZA_EDIT_RECT,   IDC_RUZA_EDIT_ELLIPSE, IDC_RUZA_COLOR_DROPPER};
        for (int i = 0; i < 6; ++i)
            m_hcurs[i] = AfxGetApp() != NULL ? AfxGetApp()->LoadCursor(ids[i]) : NULL;
    }
    CButton::PreSubclassWindow();
}

// Fits the image to the current client area, so the window should have its size by now. A client
// 162 wide leaves a box of 160 inside the border, and an image 16 wide then gets cells 10 wide. A
// bitmap whose size can't be read counts as no image.
void CImagePaintArea::SetBitmap(CBitmap* bitmap) {
    // Must come before m_pBitmap changes, since EndStroke compares the selected bitmap with
    // m_pBitmap to know whether to release it.
    EndStroke();
    m_pBitmap = bitmap;
    m_sizeImage = CSize(0, 0);
    if (bitmap != NULL && bitmap->GetSafeHandle() != NULL) {
        BITMAP info = {};
        if (bitmap->GetBitmap(&info) != 0)
            m_sizeImage = CSize(info.bmWidth, info.bmHeight);
    }
    if (m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0) {
        m_pBitmap = NULL;
        m_sizeImage = CSize(0, 0);
    }
    CRect box(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL) {
        GetClientRect(&box);
        box.DeflateRect(1, 1);
    }
    // At least one pixel a cell: an image larger than the area, or none,
    // must not divide by zero.
    m_sizeCell.cx = m_sizeImage.cx > 0 ? std::max(1, (int)box.Width() / m_sizeImage.cx) : 1;
    m_sizeCell.cy = m_sizeImage.cy > 0 ? std::max(1, (int)box.Height() / m_sizeImage.cy) : 1;
    // The rubber band pen is as thick as the smaller cell side, so the preview of a shape is about
    // one image pixel wide.
    m_penStretch.DeleteObject();
    m_penStretch.CreatePen(PS_SOLID, std::min(m_sizeCell.cx, m_sizeCell.cy), ::GetSysColor(COLOR_BTNTEXT));
}

// The pen draws shapes into the image and the brush fills cells in pencil strokes, so both are
// rebuilt to stay in step with m_rgbColor.
void CImagePaintArea::SetColor(COLORREF color) {
    m_rgbColor = color;
    m_penDraw.DeleteObject();
    m_penDraw.CreatePen(PS_SOLID, 1, color);
    m_brushDraw.DeleteObject();
    m_brushDraw.CreateSolidBrush(color);
}

// Covers whole cells and not the full client area: a box of 165 with 16 cells of 10 gives a grid
// 160 wide.
CRect CImagePaintArea::GetGridRect() const {
    CRect box(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL)
        GetClientRect(&box);
    box.DeflateRect(1, 1);
    box.right = box.left + m_sizeCell.cx * m_sizeImage.cx;
    box.bottom = box.top + m_sizeCell.cy * m_sizeImage.cy;
    return box;
}

// Takes a client point, in spite of the name, and removes the 1-pixel border before dividing. With
// cells 10 wide, x = 37 gives (37 - 1) / 10 = column 3. Points outside the grid are clamped to the
// nearest edge pixel, and without an image the result is (0, 0).
CPoint CImagePaintArea::ScreenToBitmap(CPoint point) const {
    const int column = (point.x - 1) / m_sizeCell.cx;
    const int row = (point.y - 1) / m_sizeCell.cy;
    return CPoint(std::clamp(column, 0, std::max(0, (int)m_sizeImage.cx - 1)),
                  std::clamp(row, 0, std::max(0, (int)m_sizeImage.cy - 1)));
}

// Gives the middle of the cell, so that ScreenToBitmap leads back to the same pixel: with cells 10
// wide, column 3 gives 3 * 10 + 1 + 5 = 36, and (36 - 1) / 10 is 3 again.
CPoint CImagePaintArea::BitmapToClient(CPoint pixel) const {
    return CPoint(pixel.x * m_sizeCell.cx + 1 + m_sizeCell.cx / 2, pixel.y * m_sizeCell.cy + 1 + m_sizeCell.cy / 2);
}

// Leaves the grid lines uncovered: with cells 10 wide, column 3 spans 31 to 41 and shrinks to 32
// to 40.
CRect CImagePaintArea::CellRect(int column, int row) const {
    // The drawing box is the client rectangle, which starts at (0, 0),
    // shrunk by 1.
    CRect cell(column * m_sizeCell.cx + 1, row * m_sizeCell.cy + 1, 0, 0);
    cell.right = cell.left + m_sizeCell.cx;
    cell.bottom = cell.top + m_sizeCell.cy;
    cell.DeflateRect(1, 1);
    return cell;
}

// Erasing is skipped because DrawItem paints the parent's background itself.
BOOL CImagePaintArea::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CImagePaintArea::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CRect item = drawItem->rcItem;
    GetGlobalData().DrawParentBackground(this, dc, &item);

    CRect grid = item;
    grid.DeflateRect(1, 1);
    grid.right = grid.left + m_sizeCell.cx * m_sizeImage.cx;
    grid.bottom = grid.top + m_sizeCell.cy * m_sizeImage.cy;
    dc->Draw3dRect(&grid, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_3DLIGHT));
    if (!HasImage())
        return;

    CPen gridPen(PS_SOLID, 1, kGridColor);
    CPen* oldPen = dc->SelectObject(&gridPen);
    // Lines run between cells, from one cell inside the left edge to one cell inside the right, as
    // the outer edge is already drawn by Draw3dRect.
    for (int x = grid.left + m_sizeCell.cx; x <= grid.right - m_sizeCell.cx; x += m_sizeCell.cx) {
        dc->MoveTo(x, grid.top + 1);
        dc->LineTo(x, grid.bottom - 1);
    }
    for (int y = grid.top + m_sizeCell.cy; y <= grid.bottom - m_sizeCell.cy; y += m_sizeCell.cy) {
        dc->MoveTo(grid.left + 1, y);
        dc->LineTo(grid.right - 1, y);
    }
    dc->SelectObject(oldPen);

    // In the middle of a stroke the image may be selected already. Putting back whatever was
    // selected before leaves the stroke's state as it was.
    CBitmap* oldBitmap = m_memDC.SelectObject(m_pBitmap);
    for (int column = 0; column < m_sizeImage.cx; ++column) {
        for (int row = 0; row < m_sizeImage.cy; ++row) {
            const COLORREF pixel = m_memDC.GetPixel(column, row);
            if (pixel == CLR_INVALID)
                continue;
            dc->FillSolidRect(CellRect(column, row), CRuzaToolBarImages::SysColorToStdColor(pixel));
        }
    }
    m_memDC.SelectObject(oldBitmap);
}

void CImagePaintArea::DrawPixel(CPoint point) {
    if (HasImage())
        DrawImagePixel(ScreenToBitmap(point));
}

// Does one pencil step without a repaint of the area: fills the cell on screen, sets the pixel in
// the image, then has the preview updated. The pixel must lie within the image, which callers
// ensure through ScreenToBitmap. The DC and the selected image stay held until EndStroke.
void CImagePaintArea::DrawImagePixel(CPoint pixel) {
    // Raw handles: a stroke does this at every step, and the wrappers'
    // handle maps would cost more than the cell and the pixel. The stroke
    // keeps the window's DC while it still serves.
    m_hStrokeDC = ::TavKeepWindowDC(m_hWnd, m_hStrokeDC);
    if (m_hStrokeDC != NULL) {
        const CRect cell = CellRect(pixel.x, pixel.y);
        ::FillRect(m_hStrokeDC, &cell, (HBRUSH)m_brushDraw.GetSafeHandle());
        ::TavShowWindowDC(m_hStrokeDC);
    }
    COLORREF colour = m_rgbColor;
    // The cell shows the chosen colour, while the image stores its mapped form. DrawItem maps back
    // with SysColorToStdColor when it repaints.
    if (m_bMapToSysColors)
        colour = CRuzaToolBarImages::StdColorToSysColor(colour, TRUE);
    // Selected again once a reader of the image took it since the last step.
    const HDC memory = m_memDC.GetSafeHdc();
    const HGDIOBJ image = m_pBitmap->GetSafeHandle();
    if (::GetCurrentObject(memory, OBJ_BITMAP) != image)
        ::SelectObject(memory, image);
    // SetPixel returns the colour really stored, which can differ from the one asked for when the
    // bitmap has few colours, so the preview is given that value.
    const COLORREF held = ::SetPixel(memory, pixel.x, pixel.y, colour);
    // The preview fills its frame itself; the group box around it draws
    // nothing inside, so it is left out of the stroke's repaint. The editor
    // shows the pixel in its preview; another parent repaints the pixel's
    // place, or, right to left, where a column of the image shows depends
    // on how it is blitted, the whole preview. The editor is the parent the
    // area is made in.
    if (m_pParentDlg != NULL && m_pParentDlg->m_hWnd != NULL) {
        m_pParentDlg->ShowPencilPixel(pixel, held);
    } else if (const HWND parent = ::GetParent(m_hWnd)) {
        CRect changed = m_rectParentPreviewArea;
        if ((::GetWindowLong(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) == 0)
            changed = CRect(CPoint(changed.left + pixel.x, changed.top + pixel.y), CSize(1, 1));
        ::RedrawWindow(parent, &changed, NULL, RDW_INVALIDATE | RDW_NOCHILDREN);
    }
}

// May be called repeatedly, as each held resource is tested before it is let go. The image has to
// leave m_memDC because a bitmap can be selected into just one DC at a time.
void CImagePaintArea::EndStroke() {
    if (m_pBitmap != NULL && ::GetCurrentObject(m_memDC.GetSafeHdc(), OBJ_BITMAP) == m_pBitmap->GetSafeHandle())
        ::SelectObject(m_memDC.GetSafeHdc(), m_hMemOwnBitmap);
    if (m_hStrokeDC != NULL) {
        ::ReleaseDC(m_hWnd, m_hStrokeDC);
        m_hStrokeDC = NULL;
    }
    if (m_pParentDlg != NULL)
        m_pParentDlg->EndPencilStroke();
}

// With wholeArea the cells are repainted at once; the parent's preview is merely invalidated and
// follows with its next paint.
void CImagePaintArea::AfterImageChange(BOOL wholeArea) {
    if (wholeArea) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    if (CWnd* parent = GetParent())
        parent->InvalidateRect(&m_rectParentPreviewArea, FALSE);  // the preview fills its frame itself
}

void CImagePaintArea::FloodFill(CPoint point) {
    if (!HasImage())
        return;
    const CPoint pixel = ScreenToBitmap(point);
    CBitmap* oldBitmap = m_memDC.SelectObject(m_pBitmap);
    CBrush brush(m_rgbColor);
    CBrush* oldBrush = m_memDC.SelectObject(&brush);
    // FLOODFILLSURFACE spreads over neighbouring pixels that have the colour passed in, here the
    // colour of the clicked pixel itself.
    m_memDC.ExtFloodFill(pixel.x, pixel.y, m_memDC.GetPixel(pixel.x, pixel.y), FLOODFILLSURFACE);
    m_memDC.SelectObject(oldBrush);
    m_memDC.SelectObject(oldBitmap);
    AfterImageChange(TRUE);
}

// Works in the coordinates of the given DC: client points for the rubber band, image pixels for
// the bitmap. Rectangle and Ellipse leave out the right and bottom edges, which OnLButtonUp allows
// for.
void CImagePaintArea::DrawShape(CDC* dc, CPoint start, CPoint end) {
    switch (m_Mode) {
    case ModeLine:
        dc->MoveTo(start);
        dc->LineTo(end);
        break;
    case ModeRect:
        dc->Rectangle(start.x, start.y, end.x, end.y);
        break;
    case ModeEllipse:
        dc->Ellipse(start.x, start.y, end.x, end.y);
        break;
    default:
        break;
    }
}

// R2_NOT inverts the screen, so drawing the same shape twice restores it. The old shape is
// therefore drawn again first, from the end kept in m_rectDraw, and the new one after it. Pen,
// clip and points must be the same both times or traces remain.
void CImagePaintArea::DrawRubberBand(CPoint point) {
    CClientDC dc(this);
    CRect clip = GetGridRect();
    clip.DeflateRect(1, 1);
    dc.IntersectClipRect(&clip);
    CPen* oldPen = dc.SelectObject(&m_penStretch);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    const int oldRop = dc.SetROP2(R2_NOT);
    const CPoint start = m_rectDraw.TopLeft();
    // An end equal to the start means that no shape is on screen yet, so there is nothing to
    // remove.
    if (m_rectDraw.BottomRight() != start)
        DrawShape(&dc, BitmapToClient(start), BitmapToClient(m_rectDraw.BottomRight()));
    const CPoint end = ScreenToBitmap(point);
    m_rectDraw.right = end.x;
    m_rectDraw.bottom = end.y;
    if (end != start)
        DrawShape(&dc, BitmapToClient(start), BitmapToClient(end));
    dc.SetROP2(oldRop);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CImagePaintArea::DrawShapeIntoBitmap(CPoint point) {
    const CPoint start = m_rectDraw.TopLeft();
    const CPoint end = m_rectDraw.BottomRight();
    // A press and release on the same pixel has no extent to draw and sets a single pixel instead.
    if (start == end) {
        DrawPixel(point);
        return;
    }
    CBitmap* oldBitmap = m_memDC.SelectObject(m_pBitmap);
    CPen* oldPen = m_memDC.SelectObject(&m_penDraw);
    CGdiObject* oldBrush = m_memDC.SelectStockObject(NULL_BRUSH);
    if (m_Mode == ModeLine) {
        m_memDC.MoveTo(start);
        m_memDC.LineTo(end);
        // A line leaves out its last pixel.
        const CPoint last = ScreenToBitmap(point);
        m_memDC.SetPixel(last.x, last.y, m_rgbColor);
    } else {
        DrawShape(&m_memDC, start, end);
    }
    m_memDC.SelectObject(oldBrush);
    m_memDC.SelectObject(oldPen);
    m_memDC.SelectObject(oldBitmap);
    // The full repaint also wipes the rubber band off the screen.
    AfterImageChange(TRUE);
}

void CImagePaintArea::OnLButtonDown(UINT, CPoint point) {
    m_bClientRead = FALSE;
    if (!HasImage())
        return;
    CRect inner = GetGridRect();
    inner.DeflateRect(1, 1);
    if (!inner.PtInRect(point))
        return;
    switch (m_Mode) {
    case ModePencil:
        DrawPixel(point);
        m_ptLastPencil = ScreenToBitmap(point);
        break;
    case ModeLine:
    case ModeRect:
    case ModeEllipse: {
        const CPoint pixel = ScreenToBitmap(point);
        // An empty rectangle at the start pixel tells DrawRubberBand that nothing has been drawn
        // so far.
        m_rectDraw = CRect(pixel, pixel);
        break;
    }
    default:
        break;
    }
    // Fill and colour picking also take the capture here but do their work on release.
    SetCapture();
}

// Windows reports the second of two quick presses as a double click, so it is handled as a press
// to keep fast clicking from losing pixels.
void CImagePaintArea::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CImagePaintArea::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    // OnMouseMove caches the client rectangle for a stroke, and a new size makes that copy stale.
    m_bClientRead = FALSE;
}

void CImagePaintArea::OnMouseMove(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) == 0 || !HasImage() || ::GetCapture() != m_hWnd)
        return;
    if (!m_bClientRead) {
        GetClientRect(&m_rectClient);
        m_bClientRead = TRUE;
    }
    // Under capture the mouse can be outside the window, so the point is pulled back to the client
    // edge.
    point.x = std::clamp((int)point.x, (int)m_rectClient.left, (int)m_rectClient.right);
    point.y = std::clamp((int)point.y, (int)m_rectClient.top, (int)m_rectClient.bottom);
    switch (m_Mode) {
    case ModePencil:
        // Moves within the pixel drawn last change nothing.
        if (const CPoint pixel = ScreenToBitmap(point); pixel != m_ptLastPencil) {
            DrawImagePixel(pixel);
            m_ptLastPencil = pixel;
        }
        break;
    case ModeLine:
    case ModeRect:
    case ModeEllipse:
        DrawRubberBand(point);
        break;
    default:
        break;
    }
}

void CImagePaintArea::OnLButtonUp(UINT, CPoint point) {
    // Releasing the capture sends WM_CAPTURECHANGED at once, so EndStroke has already run before
    // the drawing below. A last pencil pixel takes the DC and the image again, which is why
    // EndStroke is called once more at the end.
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (!HasImage())
        return;
    // GDI leaves out the far edge, so the larger coordinate grows by one, whichever way the drag
    // went. From 2 to 5, right becomes 6 and columns 2 to 5 are covered; from 5 to 2, left becomes
    // 6 with the same result.
    if (m_Mode == ModeRect || m_Mode == ModeEllipse) {
        // Both end pixels belong to the shape.
        if (m_rectDraw.top != m_rectDraw.bottom)
            (m_rectDraw.top > m_rectDraw.bottom ? m_rectDraw.top : m_rectDraw.bottom)++;
        if (m_rectDraw.left != m_rectDraw.right)
            (m_rectDraw.left > m_rectDraw.right ? m_rectDraw.left : m_rectDraw.right)++;
    }
    switch (m_Mode) {
    case ModePencil:
        DrawPixel(point);
        break;
    case ModeFill:
        FloodFill(point);
        break;
    case ModeLine:
    case ModeRect:
    case ModeEllipse:
        DrawShapeIntoBitmap(point);
        break;
    case ModePickColor: {
        const CPoint pixel = ScreenToBitmap(point);
        CBitmap* oldBitmap = m_memDC.SelectObject(m_pBitmap);
        const COLORREF picked = m_memDC.GetPixel(pixel.x, pixel.y);
        m_memDC.SelectObject(oldBitmap);
        if (m_pParentDlg != NULL && picked != CLR_INVALID)
            m_pParentDlg->OnPickColor(picked);
        break;
    }
    }
    m_rectDraw.SetRectEmpty();
    EndStroke();
}

void CImagePaintArea::OnCancelMode() {
    CButton::OnCancelMode();
    // Giving up the capture leads to OnCaptureChanged, which ends the stroke.
    if (GetCapture() == this)
        ::ReleaseCapture();
}

void CImagePaintArea::OnCaptureChanged(CWnd* wnd) {
    CButton::OnCaptureChanged(wnd);
    EndStroke();
}

BOOL CImagePaintArea::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (HasImage() && GetGridRect().PtInRect(cursor) && m_hcurs[m_Mode] != NULL) {
        ::SetCursor(m_hcurs[m_Mode]);
        return TRUE;
    }
    return CButton::OnSetCursor(wnd, hitTest, message);
}
