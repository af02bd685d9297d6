/*
 * Owner-drawn button that shows one of several colour pickers, chosen by m_nType: a preview, a
 * lightness bar, a hue and saturation field, or a set of colour or grey hexagons. Mouse and keys
 * change the hue, lightness and saturation members together with m_colorNew, then tell the parent
 * through BN_CLICKED, sent synchronously. DrawItem paints the current type into a memory bitmap
 * and needs a palette to be set first. Hexagons are built at the first paint, and the field's
 * picture is cached in m_bmpPicker, so both depend on the size and palette at that time.
 */
#include "ui/controls/RuzaColorPickerCtrl.h"

#include "ui/controls/RuzaCellObj.h"
#include "ui/controls/RuzaColorPage1.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CRuzaColorPickerCtrl, CButton)

BEGIN_MESSAGE_MAP(CRuzaColorPickerCtrl, CButton)
ON_WM_GETDLGCODE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_QUERYNEWPALETTE, &ThisClass::OnQueryNewPalette)
ON_MESSAGE(WM_PALETTECHANGED, &ThisClass::OnPaletteChanged)
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

namespace {
constexpr double kKeyStep = 0.05;  // one arrow key's change of a value
constexpr int kBarInset = 5;       // the lightness bar leaves 5 pixels at top and bottom
constexpr double kTan30 = 0.5773502588272095;
constexpr int kRings = 6;          // rings of colour hexagons around the white one
constexpr int kGreys = 15;         // grey hexagons between the white and the black one

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

CRuzaColorPickerCtrl::CRuzaColorPickerCtrl()
    : m_nType(kHueSatField),
      m_dblLum(0.5),
      m_dblSat(0),
      m_dblHue(0),
      m_colorNew(RGB(0, 0, 0)),
      m_colorReference(RGB(0, 0, 0)),
      m_nLumBarWidth(20),
      m_pPalette(NULL) {
    // Black converts to lightness 0, at which hue and saturation make no difference. That result
    // goes into a local and the member starts at 0.5, while m_colorNew stays black until a setter
    // or a pick replaces it.
    double lightness = 0;
    CRuzaDrawManager::RGBToHLS(m_colorNew, &m_dblHue, &m_dblSat, &lightness);
    m_dblLum = 0.5;
}

CRuzaColorPickerCtrl::~CRuzaColorPickerCtrl() { DeleteCells(); }

// The array holds bare pointers to cells made with new by the two Build methods. This control owns
// them, so emptying the array alone would leak them.
void CRuzaColorPickerCtrl::DeleteCells() {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) delete static_cast<CRuzaCellObj*>(m_arCells[i]);
    m_arCells.RemoveAll();
}

// Gives NULL outside the range. The cell still belongs to this control, so the pointer is good
// only until DeleteCells runs.
const CRuzaCellObj* CRuzaColorPickerCtrl::GetCell(int index) const {
    if (index < 0 || index >= m_arCells.GetSize()) return NULL;
    return static_cast<const CRuzaCellObj*>(m_arCells[index]);
}

// ---------------------------------------------------------------- set-up
void CRuzaColorPickerCtrl::SetPalette(CPalette* palette) {
    m_pPalette = palette;
    // The cached field may have been drawn in the old palette's colours. With the bitmap gone, the
    // next paint draws it afresh.
    if (m_bmpPicker.GetSafeHandle() != NULL) m_bmpPicker.DeleteObject();
    if (GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CRuzaColorPickerCtrl::SetColor(COLORREF color) {
    CRuzaDrawManager::RGBToHLS(color, &m_dblHue, &m_dblSat, &m_dblLum);
    m_colorNew = color;
    if (GetSafeHwnd() != NULL) Invalidate();
}

// Same state change as SetColor, but painted before the call returns, so a held arrow key shows
// its steps at once.
void CRuzaColorPickerCtrl::SetColorAndRedraw(COLORREF color) {
    CRuzaDrawManager::RGBToHLS(color, &m_dblHue, &m_dblSat, &m_dblLum);
    m_colorNew = color;
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A value of -1 leaves that part alone: SetHLS(-1, 0.3, -1, TRUE) changes only the lightness.
// m_colorNew is then recomputed from the three members as they stand.
void CRuzaColorPickerCtrl::SetHLS(double hue, double lightness, double saturation, BOOL redraw) {
    if (hue != -1) m_dblHue = hue;
    if (lightness != -1) m_dblLum = lightness;
    if (saturation != -1) m_dblSat = saturation;
    m_colorNew = CRuzaDrawManager::HLSToRGB(m_dblHue, m_dblLum, m_dblSat);
    if (redraw && GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CRuzaColorPickerCtrl::GetHLS(double& hue, double& lightness, double& saturation) const {
    hue = m_dblHue;
    lightness = m_dblLum;
    saturation = m_dblSat;
}

void CRuzaColorPickerCtrl::SetLightnessBarWidth(int width) {
    CRect client;
    if (GetSafeHwnd() != NULL) GetClientRect(&client);
    // The cap leaves room on the right for the triangle marker: in a client 40 wide the bar gets
    // at most 30. Without a window the client is empty and the width becomes 0.
    m_nLumBarWidth = std::min(width, client.Width() * 3 / 4);
    if (GetSafeHwnd() != NULL) Invalidate();
}

void CRuzaColorPickerCtrl::PreSubclassWindow() {
    // Covers controls attached to an existing window, such as one from a dialog template. Without
    // BS_OWNERDRAW the button would paint itself and DrawItem would not be called.
    ModifyStyle(BS_DEFPUSHBUTTON, BS_OWNERDRAW, 0);
    CButton::PreSubclassWindow();
}

BOOL CRuzaColorPickerCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    // The low four bits of a button style hold one type number, not separate flags, so the old
    // type is cleared before the new one goes in.
    cs.style = (cs.style & ~(DWORD)0xF) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

// Runs the parent's handler before it returns, and that handler may close the window. Callers
// therefore test IsWindow before they touch the window again.
void CRuzaColorPickerCtrl::NotifyOwner() {
    CWnd* parent = GetParent();
    if (parent == NULL) return;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)GetSafeHwnd());
}

// ---------------------------------------------------------------- geometry
void CRuzaColorPickerCtrl::GetBarSpan(int& top, int& bottom) const {
    CRect client;
    if (GetSafeHwnd() != NULL) GetClientRect(&client);
    top = client.top + kBarInset;
    bottom = client.bottom - kBarInset;
}

double CRuzaColorPickerCtrl::LightnessAtY(int y) const {
    int top, bottom;
    GetBarSpan(top, bottom);
    // A bar without rows has no lightness to read: the value stays.
    if (bottom <= top) return m_dblLum;
    y = std::clamp(y, top, bottom);
    // The top row is 1 and the bottom row 0. In a client 110 high the span is 5 to 105, so y = 30
    // gives 75 / 100 = 0.75.
    return (double)(bottom - y) / (bottom - top);
}

// Inverse of LightnessAtY: with a span of 5 to 105, lightness 0.75 gives 5 + 25 = 30.
int CRuzaColorPickerCtrl::YOfLightness(double lightness) const {
    int top, bottom;
    GetBarSpan(top, bottom);
    return top + (int)((1 - lightness) * (bottom - top));
}

CPoint CRuzaColorPickerCtrl::MarkerPoint() const {
    CRect client;
    if (GetSafeHwnd() != NULL) GetClientRect(&client);
    switch (m_nType) {
    case kLightnessBar:
        return CPoint(client.left + m_nLumBarWidth + 6, YOfLightness(m_dblLum));
    case kHueSatField:
        // Saturation grows upwards while y grows downwards. In a field of 200 by 100, hue 0.25 and
        // saturation 0.75 put the marker at (50, 25).
        return CPoint((int)(client.Width() * m_dblHue), (int)(client.Height() * (1 - m_dblSat)));
    default:
        return CPoint(0, 0);
    }
}

// Painting and invalidation both use this rectangle, so a marker drawn larger than it would leave
// traces when it moves. It is 9 pixels square beside the bar and 19 square on the field, with the
// marker point in the middle.
CRect CRuzaColorPickerCtrl::MarkerRect() const {
    const CPoint p = MarkerPoint();
    if (m_nType == kLightnessBar) return CRect(p.x - 4, p.y - 4, p.x - 4 + 9, p.y - 4 + 9);
    if (m_nType == kHueSatField) return CRect(p.x - 9, p.y - 9, p.x - 9 + 19, p.y - 9 + 19);
    return CRect();
}

// Whole degrees, with y growing downwards: straight right is 0, straight down 90 and straight up
// -90. Straight left is handled apart and gives -180, where atan2 would give 180.
int CRuzaColorPickerCtrl::AngleOf(int dx, int dy) {
    if (dy != 0) return (int)(std::atan2((double)dy, (double)dx) * 180.0 / 3.14159265358979323846);
    return dx < 0 ? -180 : 0;
}

// ---------------------------------------------------------------- hexagons
void CRuzaColorPickerCtrl::BuildColourHexagons() {
    // Built once: cells keep the palette and layout of the first call until DeleteCells empties
    // the array.
    if (m_arCells.GetSize() > 0) return;
    CRect rect;
    GetClientRect(&rect);
    if (rect.Width() > rect.Height())
        rect.DeflateRect((rect.Width() - rect.Height()) / 2, 0);
    else
        rect.DeflateRect(0, (rect.Height() - rect.Width()) / 2);
    // The largest square in the middle of the client is used. Six rings on both sides of the
    // centre make 13 cells across, so a client of 240 by 200 gives a square of 200 and a size of
    // 200 / 13 + 1 = 16.
    const int size = rect.Height() / 13 + 1;
    const int cx = rect.left + rect.Width() / 2;
    const int cy = rect.top + rect.Height() / 2;
    // Steps along the six sides of a ring, starting down and to the left from its rightmost cell.
    // Opposite sides cancel even after truncation to whole pixels, so the walk ends where it
    // began.
    static const double dx[6] = {-0.5, -1, -0.5, 0.5, 1, 0.5};
    static const double dy[6] = {0.8660254, 0, -0.8660254, -0.8660254, 0, 0.8660254};

    m_arCells.Add(new CRuzaCellObj(m_pPalette, RGB(255, 255, 255), cx, cy, size, 0));
    for (int ring = 1; ring <= kRings; ++ring) {
        int x = cx + ring * size;
        int y = cy;
        // Colours darken outwards: ring 1 gets 6 / 7 + 0.1, about 0.96, and ring 6 gets 1 / 7 +
        // 0.1, about 0.24.
        const double lightness = (double)(7 - ring) / 7 + 0.1;
        for (int side = 0; side < 6; ++side) {
            // A side has as many cells as the ring's number, so ring n adds 6n cells. With the
            // white centre that makes 1 + 126 = 127.
            for (int step = 0; step < ring; ++step) {
                const COLORREF c = CRuzaDrawManager::HLSToRGBDegrees(AngleOf(x - cx, y - cy), lightness, 1);
                m_arCells.Add(new CRuzaCellObj(m_pPalette, c, x, y, size, 16));
                x += (int)(size * dx[side]);
                y += (int)(size * dy[side]);
            }
        }
    }
}

void CRuzaColorPickerCtrl::BuildGreyHexagons() {
    if (m_arCells.GetSize() > 0) return;
    CRect rect;
    GetClientRect(&rect);
    int a = std::min(rect.Height() / 2 - 2, rect.Width() / 13);
    // An even width lets neighbours advance by exactly half of it. For a client of 260 by 60 this
    // is min(28, 20) = 20, the large end cells are 40 wide, and the row takes 80 + 20 + 16 * 10 =
    // 260 pixels, so x0 is 0.
    if (a % 2 != 0) ++a;
    const int big = 2 * a;
    const int cy = rect.top + rect.Height() / 2;
    // Vertical distance between the two staggered rows: 20 * 0.577 * 1.5 gives 17. Half of it,
    // rounded down, goes above the middle and the rest below.
    const int d = (int)(a * kTan30 * 1.5);
    const int y1 = cy - d / 2;
    const int y2 = cy + d - d / 2;
    // The first pass measures the row, the second centres it.
    const int width = 2 * big + a + (kGreys + 1) * (a / 2);
    const int x0 = (rect.right - width) / 2;

    m_arCells.Add(new CRuzaCellObj(m_pPalette, RGB(255, 255, 255), x0 + big / 2, cy, big, 0));
    int x = x0 + big + a;
    int y = y1;
    // Runs from 240 down to 30 in steps of 15. White and black are the separate large cells at the
    // ends.
    int grey = 240;
    for (int i = 0; i < kGreys; ++i) {
        m_arCells.Add(new CRuzaCellObj(m_pPalette, RGB(grey, grey, grey), x, y, a, 7));
        x += a / 2;
        y = y == y1 ? y2 : y1;
        grey -= 15;
    }
    m_arCells.Add(new CRuzaCellObj(m_pPalette, RGB(0, 0, 0), x + a + a / 2 - 1, cy, big, 0));
}

// The first cell containing the point wins, and its colour also replaces hue, lightness and
// saturation. A miss returns FALSE and changes nothing, so callers neither repaint nor notify.
BOOL CRuzaColorPickerCtrl::PickCellAt(int x, int y) {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
        const auto* cell = static_cast<const CRuzaCellObj*>(m_arCells[i]);
        if (!cell->Contains(CPoint(x, y))) continue;
        m_colorNew = cell->GetColor();
        CRuzaDrawManager::RGBToHLS(m_colorNew, &m_dblHue, &m_dblSat, &m_dblLum);
        return TRUE;
    }
    return FALSE;
}

// The selection is not stored as an index but found by colour. After SetHLS with a mixed colour
// there may be no match, and -1 then makes the arrow keys do nothing.
int CRuzaColorPickerCtrl::FindCurrentCell() const {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i)
        if (static_cast<const CRuzaCellObj*>(m_arCells[i])->GetColor() == m_colorNew) return (int)i;
    return -1;
}

// ---------------------------------------------------------------- painting
void CRuzaColorPickerCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (m_pPalette == NULL || dis == NULL) return;
    CDC* dcItem = CDC::FromHandle(dis->hDC);
    CPalette* oldItemPalette = dcItem->SelectPalette(m_pPalette, FALSE);
    dcItem->RealizePalette();

    CRect clip;
    dcItem->GetClipBox(&clip);
    const CRect item(dis->rcItem);

    CDC dcMem;
    CBitmap bmpMem;
    CDC* dc = dcItem;
    CBitmap* oldBmp = NULL;
    CPalette* oldMemPalette = NULL;
    // If either the DC or the bitmap cannot be made, dc stays the item's own DC and the picker is
    // painted directly, with more flicker but the same result.
    if (dcMem.CreateCompatibleDC(dcItem) && bmpMem.CreateCompatibleBitmap(dcItem, item.Width(), item.Height())) {
        oldBmp = dcMem.SelectObject(&bmpMem);
        oldMemPalette = dcMem.SelectPalette(m_pPalette, FALSE);
        dcMem.RealizePalette();
        // A new bitmap has undefined content, so the parent's background goes in first for the
        // parts the picker does not cover.
        GetGlobalData().DrawParentBackground(this, &dcMem);
        dc = &dcMem;
    }

    switch (m_nType) {
    case kPreview:
        PaintPreview(*dc, item);
        break;
    case kLightnessBar:
        PaintLightnessBar(*dc);
        // The marker comes after the picture, which would otherwise cover it.
        PaintMarker(dc, MarkerRect());
        break;
    case kHueSatField:
        PaintHueSaturationField(*dc);
        PaintMarker(dc, MarkerRect());
        dc->Draw3dRect(item, GetGlobalData().colorButtonDarkShadow, GetGlobalData().colorButtonHighlight);
        break;
    case kColourHexagons:
    case kGreyHexagons:
        if (m_nType == kColourHexagons)
            BuildColourHexagons();
        else
            BuildGreyHexagons();
        PaintCells(*dc);
        break;
    default:
        break;
    }

    if (dc == &dcMem) {
        // The whole picture is painted in memory, but only the clip box is copied, so a moving
        // marker costs little screen output.
        dcItem->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &dcMem, clip.left, clip.top, SRCCOPY);
        if (oldMemPalette != NULL) dcMem.SelectPalette(oldMemPalette, FALSE);
        // The bitmap has to leave the DC before both are destroyed at the end of the method.
        dcMem.SelectObject(oldBmp);
    }
    if (oldItemPalette != NULL) dcItem->SelectPalette(oldItemPalette, FALSE);
}

void CRuzaColorPickerCtrl::PaintPreview(CDC& dc, const CRect& rect) {
    // The new colour is above the reference colour. With an odd height such as 41 the halves cover
    // 40 rows, and the frame drawn last covers the one left over.
    const int half = rect.Height() / 2;
    dc.FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + half), m_colorNew);
    dc.FillSolidRect(CRect(rect.left, rect.top + half, rect.right, rect.top + 2 * half), m_colorReference);
    dc.Draw3dRect(rect, GetGlobalData().colorButtonDarkShadow, GetGlobalData().colorButtonDarkShadow);
}

void CRuzaColorPickerCtrl::PaintCells(CDC& dc) {
    GetGlobalData().DrawParentBackground(this, &dc);
    int selected = -1;
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
        const auto* cell = static_cast<const CRuzaCellObj*>(m_arCells[i]);
        cell->Paint(dc);
        if (cell->GetColor() == m_colorNew) selected = (int)i;
    }
    // The frame waits until the loop is over, since cells painted later could cover part of it. If
    // several cells share the colour, the last one gets the frame.
    if (selected >= 0) GetCell(selected)->PaintFrame(dc, ::GetFocus() == GetSafeHwnd());
}

void CRuzaColorPickerCtrl::PaintHueSaturationField(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();
    // A field without area has nothing to show (and no hue to divide out).
    if (W <= 0 || H <= 0) return;

    // Lightness is fixed at 0.5 in this picture, so it does not depend on the chosen colour. It
    // stays valid until SetPalette or OnSize deletes it.
    if (m_bmpPicker.GetSafeHandle() == NULL) {
        CDC dcField;
        if (!dcField.CreateCompatibleDC(&dc)) return;
        if (GetGlobalData().bitsPerPixel > 8) {
            // Every pixel its own colour: written straight into a DIB.
            BITMAPINFO bmi = {};
            bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bmi.bmiHeader.biWidth = W;
            // A negative height makes row 0 the top row. At 32 bits a row needs no padding, so
            // rows lie exactly W pixels apart.
            bmi.bmiHeader.biHeight = -H;
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 32;
            bmi.bmiHeader.biCompression = BI_RGB;
            void* bits = NULL;
            HBITMAP dib = ::CreateDIBSection(dc.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
            if (dib == NULL || bits == NULL) return;
            m_bmpPicker.Attach(dib);
            auto* pixels = static_cast<DWORD*>(bits);
            // Hue runs left to right and saturation bottom to top.
            std::vector<COLORREF> row(W);
            for (int y = 0; y < H; ++y) {
                // Saturation 0 belongs at the bottom: with H = 100, y = 0 writes row 99 and y = 99
                // writes row 0 at saturation 0.99.
                DWORD* out = pixels + (size_t)(H - y - 1) * W;
                const double saturation = (double)y / H;
                for (int x = 0; x < W; ++x) {
                    const COLORREF c = CRuzaDrawManager::HLSToRGB((double)x / W, 0.5, saturation);
                    // COLORREF has red in the lowest byte, the DIB has blue there. Pure red,
                    // 0x000000FF, is therefore stored as 0x00FF0000.
                    out[x] = (DWORD)GetBValue(c) | ((DWORD)GetGValue(c) << 8) | ((DWORD)GetRValue(c) << 16);
                }
            }
        } else {
            // Screens of a palette: blocks of 4 by 4 in the palette's colours.
            if (!m_bmpPicker.CreateCompatibleBitmap(&dc, W, H)) return;
            CBitmap* old = dcField.SelectObject(&m_bmpPicker);
            CPalette* oldPalette = m_pPalette != NULL ? dcField.SelectPalette(m_pPalette, FALSE) : NULL;
            dcField.RealizePalette();
            const int step = 4;
            for (int y = 0; y < H; y += step) {
                for (int x = 0; x < W; x += step) {
                    const COLORREF c = CRuzaDrawManager::HLSToRGB((double)x / W, 0.5, (double)y / H);
                    CBrush brush(c);
                    // Measured up from the bottom like the other branch. Blocks running past the
                    // top or right edge are cut off by the bitmap.
                    dcField.FillRect(CRect(x, H - y - step, x + step, H - y), &brush);
                }
            }
            if (oldPalette != NULL) dcField.SelectPalette(oldPalette, FALSE);
            // The bitmap has to be released from this DC, because it can be selected into only one
            // DC at a time and DrawState needs it next.
            dcField.SelectObject(old);
        }
    }
    dc.DrawState(CPoint(0, 0), CSize(W, H), &m_bmpPicker, DST_BITMAP);
}

void CRuzaColorPickerCtrl::PaintLightnessBar(CDC& dc) {
    int top, bottom;
    GetBarSpan(top, bottom);
    // Rows get their lightness from LightnessAtY, the function the mouse uses too, so a click
    // picks the colour shown under it. The last row is included, which lets the bar reach
    // lightness 0.
    for (int y = top; y <= bottom; ++y)
        dc.FillSolidRect(CRect(0, y, m_nLumBarWidth, y + 1),
                         CRuzaDrawManager::HLSToRGB(m_dblHue, LightnessAtY(y), m_dblSat));
}

void CRuzaColorPickerCtrl::PaintMarker(CDC* pDC, const CRect& r) {
    const BOOL focused = ::GetFocus() == GetSafeHwnd();
    const int half = r.Width() / 2;
    if (m_nType == kHueSatField) {
        // A cross with an open centre.
        const COLORREF clr = focused ? RGB(0, 0, 0) : RGB(255, 255, 255);
        pDC->FillSolidRect(r.left + half - 1, r.top, 3, 5, clr);
        pDC->FillSolidRect(r.left + half - 1, r.bottom - 5, 3, 5, clr);
        pDC->FillSolidRect(r.left, r.top + half - 1, 5, 3, clr);
        pDC->FillSolidRect(r.right - 5, r.top + half - 1, 5, 3, clr);
    } else if (m_nType == kLightnessBar) {
        // A triangle pointing left at the bar.
        const POINT pts[3] = {{r.left, r.top + half}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}};
        CPen pen(PS_SOLID, 1, GetGlobalData().colorButtonText);
        CBrush brush(focused ? GetGlobalData().colorButtonText : GetGlobalData().colorButtonShadow);
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Polygon(pts, 3);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
}

// ---------------------------------------------------------------- mouse
void CRuzaColorPickerCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // The capture must come before the call to OnMouseMove, which ignores moves without it. It
    // also lets a drag continue outside the window.
    SetCapture();
    SetFocus();
    OnMouseMove(flags, point);
}

void CRuzaColorPickerCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (::GetCapture() != GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The far edges are allowed on purpose: in a field 200 wide, x = 200 gives hue 1, which x =
    // 199 would miss.
    point.x = std::clamp<int>(point.x, client.left, client.right);
    point.y = std::clamp<int>(point.y, client.top, client.bottom);

    switch (m_nType) {
    case kLightnessBar:
    case kHueSatField: {
        // Taken before the values change, because MarkerRect is computed from them and the old
        // place could not be found afterwards.
        CRect old = MarkerRect();
        old.InflateRect(1, 1);
        InvalidateRect(old);
        if (m_nType == kLightnessBar) {
            m_dblLum = LightnessAtY(point.y);
        } else {
            const CPoint marker = MarkerPoint();
            if (flags & MK_CONTROL) point.x = marker.x;  // saturation only
            if (flags & MK_SHIFT) point.y = marker.y;    // hue only
            // A field without width or height keeps its values.
            if (client.Width() > 0) m_dblHue = Clamp01((double)point.x / client.Width());
            if (client.Height() > 0) m_dblSat = Clamp01(1 - (double)point.y / client.Height());
        }
        m_colorNew = CRuzaDrawManager::HLSToRGB(m_dblHue, m_dblLum, m_dblSat);
        CRect now = MarkerRect();
        now.InflateRect(1, 1);
        InvalidateRect(now);
        NotifyOwner();
        if (::IsWindow(GetSafeHwnd())) UpdateWindow();
        break;
    }
    case kColourHexagons:
    case kGreyHexagons:
        // In a gap between cells the colour stays and the parent hears nothing.
        if (PickCellAt(point.x, point.y)) {
            Invalidate();
            NotifyOwner();
            if (::IsWindow(GetSafeHwnd())) UpdateWindow();
        }
        break;
    default:
        // Types without a value to pick act as a plain button and only report the press.
        NotifyOwner();
        if (::IsWindow(GetSafeHwnd())) UpdateWindow();
        break;
    }
}

void CRuzaColorPickerCtrl::OnLButtonUp(UINT flags, CPoint point) {
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    CButton::OnLButtonUp(flags, point);
}

// The parent may close its dialog in answer, so nothing is touched after the message. Other types
// leave the double click to the button class.
void CRuzaColorPickerCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_nType == kHueSatField || m_nType == kColourHexagons || m_nType == kGreyHexagons) {
        CWnd* parent = GetParent();
        if (parent != NULL)
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_DOUBLECLICKED), (LPARAM)GetSafeHwnd());
        return;
    }
    CButton::OnLButtonDblClk(flags, point);
}

// ---------------------------------------------------------------- keys
void CRuzaColorPickerCtrl::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    switch (m_nType) {
    case kLightnessBar:
    case kHueSatField:
        StepHLS(vk);
        break;
    case kColourHexagons:
        StepColourHexagons(vk);
        break;
    case kGreyHexagons:
        StepGreyHexagons(vk);
        break;
    default:
        break;
    }
    // The steps above notify the parent, which may have destroyed this window by now.
    if (::IsWindow(GetSafeHwnd())) CButton::OnKeyDown(vk, repeat, flags);
}

BOOL CRuzaColorPickerCtrl::StepHLS(UINT vk) {
    double* value = NULL;
    double delta = 0;
    if (m_nType == kLightnessBar) {
        if (vk == VK_UP) value = &m_dblLum, delta = kKeyStep;
        if (vk == VK_DOWN) value = &m_dblLum, delta = -kKeyStep;
    } else {
        if (vk == VK_LEFT) value = &m_dblHue, delta = -kKeyStep;
        if (vk == VK_RIGHT) value = &m_dblHue, delta = kKeyStep;
        if (vk == VK_UP) value = &m_dblSat, delta = kKeyStep;
        if (vk == VK_DOWN) value = &m_dblSat, delta = -kKeyStep;
    }
    if (value == NULL) return FALSE;
    // A step past the end lands on it, so 0.98 goes to 1. The next press changes nothing, and
    // neither a repaint nor a message follows.
    const double next = Clamp01(*value + delta);
    if (next == *value) return FALSE;  // at the end of its range

    // Has to be read before the new value is stored, for the marker's old place to be erased.
    CRect old = MarkerRect();
    *value = next;
    m_colorNew = CRuzaDrawManager::HLSToRGB(m_dblHue, m_dblLum, m_dblSat);
    old.InflateRect(1, 1);
    InvalidateRect(old);
    CRect now = MarkerRect();
    now.InflateRect(1, 1);
    InvalidateRect(now);
    NotifyOwner();
    return TRUE;
}

void CRuzaColorPickerCtrl::StepColourHexagons(UINT vk) {
    const int origin = FindCurrentCell();
    if (origin < 0) return;
    const CRuzaCellObj* cell = GetCell(origin);
    const int x = cell->GetX(), y = cell->GetY(), size = cell->GetSize();
    CPoint target;
    switch (vk) {
    case VK_LEFT: target = CPoint(x - size, y); break;
    // Rows are offset by half a cell, so Up goes to the upper left and Down to the lower right,
    // which undo each other. With size 16 the next row is 13 pixels away, and a target 16 away
    // lies 3 pixels beyond that cell's centre.
    case VK_UP: target = CPoint(x - size / 2, y - size); break;
    case VK_RIGHT: target = CPoint(x + size, y); break;
    case VK_DOWN: target = CPoint(x + size / 2, y + size); break;
    default: return;
    }
    if (PickCellAt(target.x, target.y)) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        NotifyOwner();
        return;
    }
    // Down from the bottom row: on to the grey hexagons of the same page.
    auto* page = DYNAMIC_DOWNCAST(CRuzaColorPage1, GetParent());
    if (vk != VK_DOWN || page == NULL) return;
    CRuzaColorPickerCtrl& grey = page->GetGreyHexagons();
    // The grey cells exist only after that control's first paint.
    if (grey.GetCellCount() == 0) return;
    grey.SetFocus();
    // This control takes the grey picker's first colour itself and notifies; the page's click
    // handler then passes the colour on to the grey picker, which has the focus by now.
    SetColorAndRedraw(grey.GetCell(0)->GetColor());
    NotifyOwner();
}

void CRuzaColorPickerCtrl::StepGreyHexagons(UINT vk) {
    const int origin = FindCurrentCell();
    if (origin < 0) return;
    int target = -1;
    if (vk == VK_LEFT || vk == VK_UP) {
        if (origin > 0) {
            target = origin - 1;
        } else {
            // Up from the first cell: back to the colour hexagons.
            auto* page = DYNAMIC_DOWNCAST(CRuzaColorPage1, GetParent());
            if (page == NULL) return;
            CRuzaColorPickerCtrl& colours = page->GetColourHexagons();
            // Cell 0 is the white centre, so cell 1, the first of the innermost ring, is the
            // target and at least two cells are needed.
            if (colours.GetCellCount() < 2) return;
            colours.SetFocus();
            // Goes through the page as in StepColourHexagons: this control holds the colour only
            // to report it, and OnGreyClicked hands it to the colour hexagons.
            SetColorAndRedraw(colours.GetCell(1)->GetColor());
            NotifyOwner();
            return;
        }
    } else if (vk == VK_RIGHT || vk == VK_DOWN) {
        // At the black end the index stays on the last cell, whose colour is set and reported
        // again.
        target = std::min<int>(origin + 1, (int)m_arCells.GetSize() - 1);
    } else {
        return;
    }
    SetColorAndRedraw(GetCell(target)->GetColor());
    NotifyOwner();
}

// ---------------------------------------------------------------- the rest
void CRuzaColorPickerCtrl::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    // The cached field was drawn for the old size, so it is deleted before the repaint that
    // UpdateWindow forces.
    if (m_bmpPicker.GetSafeHandle() != NULL) m_bmpPicker.DeleteObject();
    Invalidate();
    UpdateWindow();
}

void CRuzaColorPickerCtrl::OnSetFocus(CWnd* oldWnd) {
    CButton::OnSetFocus(oldWnd);
    // The marker and the frame around the selected hexagon look different with focus, so gaining
    // or losing it needs a repaint.
    Invalidate();
}

void CRuzaColorPickerCtrl::OnKillFocus(CWnd* newWnd) {
    CButton::OnKillFocus(newWnd);
    Invalidate();
}

LRESULT CRuzaColorPickerCtrl::OnQueryNewPalette(WPARAM wParam, LPARAM lParam) {
    // The repaint runs DrawItem, which selects and realises the palette again.
    Invalidate();
    return Default();
}

// wParam names the window that caused the change. Repainting for its own change would realise the
// palette again and could start another round of messages.
LRESULT CRuzaColorPickerCtrl::OnPaletteChanged(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    // The palette this window realised needs no repaint.
    if ((HWND)wParam != GetSafeHwnd()) Invalidate();
    return result;
}
