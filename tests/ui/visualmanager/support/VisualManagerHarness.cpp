/*
 * Draws into an off-screen bitmap and judges the result by reading pixels and DC state back.
 * ProbeCanvas owns the bitmap, and its probes compare pixels with the sentinel that Clear painted,
 * so they must run between the drawing and the next Clear. DCStateCheck keeps one such canvas for
 * all its runs: each run sets up the DC, captures a DCState on both sides of the operation, and
 * then restores the DC and clears the canvas.
 */
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "tests/TestPaths.h"

#include <algorithm>

namespace vmtest {

ProbeCanvas::ProbeCanvas(int width, int height) : m_width(width), m_height(height), m_bitmap(NULL), m_previous(NULL) {
    m_dc.CreateCompatibleDC(NULL);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, with its first row in memory at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    m_bitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
    m_previous = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    Clear();
}

// The original bitmap goes back first, because GDI doesn't delete a bitmap that is still selected
// into a DC.
ProbeCanvas::~ProbeCanvas() {
    ::SelectObject(m_dc.GetSafeHdc(), m_previous);
    ::DeleteObject(m_bitmap);
}

void ProbeCanvas::Clear(COLORREF color) {
    CRect all(0, 0, m_width, m_height);
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_dc.GetSafeHdc(), &all, brush);
    ::DeleteObject(brush);
}

bool ProbeCanvas::UntouchedOutside(const CRect& rect) const {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!rect.PtInRect(CPoint(x, y)) && At(x, y) != kSentinel) {
                return false;
            }
        }
    }
    return true;
}

// An empty rectangle passes, as 0 equals 0. One that sticks out of the canvas fails, because
// GetPixel returns CLR_INVALID there and those pixels aren't counted.
bool ProbeCanvas::UntouchedInside(const CRect& rect) const {
    return Count(rect, kSentinel) == rect.Width() * rect.Height();
}

int ProbeCanvas::Count(const CRect& rect, COLORREF color) const {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            count += At(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

void ProbeCanvas::Save(const std::wstring& name) const {
    const std::string dir = taviro_test::kBinaryDir;
    std::wstring path = std::wstring(dir.begin(), dir.end()) + L"/" + name + L".png";
    TavSaveDCToPng(m_dc.GetSafeHdc(), path.c_str());
}

// Index 0 gives RGB(20, 230, 60) and index 30 gives RGB(230, 50, 120), so the channels fit a byte
// for the indexes Apply uses. Red rises by 7 each step, which keeps the tags distinct; red and
// green would meet only at 210/13, not a whole index, which rules out grey.
COLORREF SysColorTags::Tag(int index) {
    // Distinct, not grey, not the sentinel.
    return RGB(20 + index * 7, 230 - index * 6, 60 + (index * 37) % 150);
}

double StrongestContrast(const ProbeCanvas& canvas, const CRect& area, COLORREF back) {
    // The lowest possible ratio, that of two equal colours; it is also the result for an empty
    // area.
    double strongest = 1.0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            strongest = std::max(strongest, CRuzaVisualManager::ContrastRatio(canvas.At(x, y), back));
    return strongest;
}

void SysColorTags::Apply() {
    constexpr int kColors = 31;
    INT indexes[kColors];
    COLORREF colors[kColors];
    for (int i = 0; i < kColors; ++i) {
        indexes[i] = i;
        colors[i] = Tag(i);
    }
    TavSetSysColors(kColors, indexes, colors);
    // Has to follow the change above, or the global data would keep the colours it read earlier.
    GetGlobalData().UpdateSysColors();
}

void SysColorTags::Restore() {
    TavResetSystemSettings();
    GetGlobalData().UpdateSysColors();
}

DCState DCState::Capture(HDC hdc) {
    DCState state;
    state.pen = ::GetCurrentObject(hdc, OBJ_PEN);
    state.brush = ::GetCurrentObject(hdc, OBJ_BRUSH);
    state.font = ::GetCurrentObject(hdc, OBJ_FONT);
    state.text = ::GetTextColor(hdc);
    state.back = ::GetBkColor(hdc);
    state.backMode = ::GetBkMode(hdc);
    state.align = ::GetTextAlign(hdc);
    state.rop2 = ::GetROP2(hdc);
    ::GetViewportOrgEx(hdc, &state.viewportOrg);
    ::GetWindowOrgEx(hdc, &state.windowOrg);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn fills an existing region and returns 1 only if the DC has a clip region; 0 means
    // none.
    state.hasClip = ::GetClipRgn(hdc, region) == 1;
    if (state.hasClip) {
        // The first call, without a buffer, returns the bytes needed; the second fills them. Diff
        // can then compare regions by content, not by handle.
        const DWORD size = ::GetRegionData(region, 0, NULL);
        state.clip.resize(size);
        ::GetRegionData(region, size, (LPRGNDATA)state.clip.data());
    }
    ::DeleteObject(region);
    return state;
}

std::string DCState::Diff(const DCState& other) const {
    std::string diff;
    auto note = [&diff](bool differs, const char* name) {
        if (differs) {
            // Only the names after the first get a separator, so a changed pen and ROP2 read "pen,
            // ROP2".
            diff += diff.empty() ? name : std::string(", ") + name;
        }
    };
    note(pen != other.pen, "pen");
    note(brush != other.brush, "brush");
    note(font != other.font, "font");
    note(text != other.text, "text colour");
    note(back != other.back, "background colour");
    note(backMode != other.backMode, "background mode");
    note(align != other.align, "text alignment");
    note(rop2 != other.rop2, "ROP2");
    note(viewportOrg.x != other.viewportOrg.x || viewportOrg.y != other.viewportOrg.y, "viewport origin");
    note(windowOrg.x != other.windowOrg.x || windowOrg.y != other.windowOrg.y, "window origin");
    note(hasClip != other.hasClip || clip != other.clip, "clip region");
    return diff;
}

DCStateCheck::DCStateCheck() : m_canvas(160, 120) {
    m_pen.CreatePen(PS_SOLID, 1, RGB(9, 8, 7));
    m_brush.CreateSolidBrush(RGB(7, 8, 9));
    LOGFONTW font = {};
    font.lfHeight = -11;
    ::lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    m_font.CreateFontIndirect(&font);
}

DCStateCheck::~DCStateCheck() = default;

std::string DCStateCheck::Run(const std::function<void(CDC*)>& operation) {
    CDC* dc = m_canvas.DC();
    const int saved = dc->SaveDC();
    dc->SelectObject(&m_pen);
    dc->SelectObject(&m_brush);
    dc->SelectObject(&m_font);
    dc->SetTextColor(RGB(11, 12, 13));
    dc->SetBkColor(RGB(14, 15, 16));
    dc->SetBkMode(OPAQUE);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    dc->SetROP2(R2_COPYPEN);
    CRgn clip;
    clip.CreateRectRgn(3, 4, 150, 110);
    // The DC takes a copy of the region, so the local CRgn may go at the end of the run.
    dc->SelectClipRgn(&clip);

    const DCState before = DCState::Capture(dc->GetSafeHdc());
    operation(dc);
    // Captured before RestoreDC, which would undo whatever the operation changed and hide it.
    const DCState after = DCState::Capture(dc->GetSafeHdc());
    // Going back to the saved level also drops any SaveDC the operation left open. It must precede
    // Clear, whose fill would otherwise be limited to the clip region.
    dc->RestoreDC(saved);
    m_canvas.Clear();
    return before.Diff(after);
}

}  // namespace vmtest
