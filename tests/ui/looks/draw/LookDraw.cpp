/*
 * Builds the solid-colour bitmaps, renderers and image strips that drawing tests put into a look,
 * reads the fill a tree paints behind an item, and switches the active look. The bitmap makers
 * hand a new bitmap to their caller, who must delete it; the renderer and strip helpers do so once
 * Create or AddImage has succeeded. The fixture's Load methods change the process-wide default
 * manager and style, and TearDown undoes that along with the system data SetUp saved.
 */
#include "LookDraw.h"

#include "ui/controls/RuzaTreeCtrl.h"
#include "ui/foundation/RuzaControlRendererParams.h"

namespace looksdraw {

namespace {

// A 32-bit opaque bitmap of w x h whose pixel (x, y) has the colour given.
template <class Colour>
HBITMAP MakeBitmap(int w, int h, Colour colour) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // Top-down, so the y passed to colour counts from the top row.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // Without pixel memory there is nothing to fill; a NULL handle goes on to the caller.
    if (bitmap == NULL || bits == nullptr) {
        return bitmap;
    }
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = colour(x, y);
            pixels[y * w + x] = 0xFF000000u | (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
        }
    }
    return bitmap;
}

}  // namespace

HBITMAP MakeStateBitmap(int w, int h, const std::vector<COLORREF>& states) {
    // Integer division picks the state: with h = 12, row 25 belongs to state 2.
    return MakeBitmap(w, h * (int)states.size(), [&](int, int y) { return states[y / h]; });
}

HBITMAP MakeTwoColourBitmap(int w, int h, COLORREF left, COLORREF right) {
    // With an odd width the right part gets the extra column: of 5 columns, 2 are left and 3
    // right.
    return MakeBitmap(w, h, [&](int x, int) { return x < w / 2 ? left : right; });
}

void MakeSolidRenderer(CRuzaControlRenderer& renderer, const std::vector<COLORREF>& states, int edge, int w,
                       int h) {
    HBITMAP bitmap = MakeStateBitmap(w, h, states);
    renderer.CleanUp();
    const CRect corners(edge, edge, edge, edge);
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
    // failure.
    ASSERT_TRUE(renderer.Create(CRuzaControlRendererParams(bitmap, kRendererNoColor, CRect(0, 0, w, h), corners,
                                                           corners)));
    ::DeleteObject(bitmap);
    ASSERT_TRUE(renderer.IsValid());
}

namespace {

// Gives the strip the bitmap of its rows of w x h images.
void SetStrip(CRuzaToolBarImages& strip, HBITMAP bitmap, int w, int h) {
    // The old images go before the size changes, and the size is set before the new bitmap comes
    // in, so that it is divided into w x h images.
    strip.Clear();
    strip.SetImageSize(CSize(w, h));
    ASSERT_GE(strip.AddImage(bitmap, TRUE), 0);
    ::DeleteObject(bitmap);
}

}  // namespace

void MakeSolidStrip(CRuzaToolBarImages& strip, const std::vector<COLORREF>& rows, int w, int h) {
    SetStrip(strip, MakeStateBitmap(w, h, rows), w, h);
}

void MakeSolidRow(CRuzaToolBarImages& strip, const std::vector<COLORREF>& colours, int w, int h) {
    SetStrip(strip, MakeBitmap(w * (int)colours.size(), h, [&](int x, int) { return colours[x / w]; }), w, h);
}

void MakeTwoColourStrip(CRuzaToolBarImages& strip, const std::vector<COLORREF>& rows, COLORREF right, int w,
                        int h) {
    SetStrip(strip, MakeBitmap(w, h * (int)rows.size(), [&](int x, int y) { return x < w / 2 ? rows[y / h] : right; }),
             w, h);
}

COLORREF TreeItemFill(TreeItemState state) {
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60), NULL, 0);
    CRuzaTreeCtrl tree;
    tree.SetVisualManagerStyle(TRUE);
    // Without TVS_SHOWSELALWAYS a tree hides its selection when it loses the focus, and the
    // unfocused case would have no fill to read.
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS, CRect(0, 0, 120, 60), &host, 1);
    tree.InsertItem(_T("first"));
    const HTREEITEM second = tree.InsertItem(_T("second"));
    // The drop target is marked without selecting the item, so its fill cannot come from a
    // selection.
    if (state == TreeItemState::UnfocusedDropTarget)
        tree.SelectDropTarget(second);
    else
        tree.SelectItem(second);
    if (state == TreeItemState::FocusedSelection)
        tree.SetFocus();
    else
        host.SetFocus();
    DrawCanvas canvas;
    // Has the tree paint its client area into the canvas, so the result does not depend on what is
    // visible on the screen.
    tree.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.dc.GetSafeHdc(), PRF_CLIENT);
    CRect label;
    tree.GetItemRect(second, label, TRUE);
    // One pixel inside the label's corner, to read the fill rather than the edge or the text.
    const COLORREF fill = canvas.At(label.left + 1, label.top + 1);
    tree.DestroyWindow();
    host.DestroyWindow();
    return fill;
}

void ExpectTreeItemFills(COLORREF active, COLORREF inactive) {
    const struct {
        TreeItemState state;
        COLORREF fill;
    } cases[] = {{TreeItemState::FocusedSelection, active},
                 {TreeItemState::UnfocusedSelection, inactive},
                 {TreeItemState::UnfocusedDropTarget, active}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.state);
        EXPECT_EQ(TreeItemFill(c.state), c.fill);
    }
}

void LookDrawTest::SetUp() {
    CRuzaVisualManager2007::CleanStyle();
    m_savedBits = GetGlobalData().bitsPerPixel;
    m_savedScale = GetGlobalData().dpiScale;
    m_savedScaling = GetGlobalData().imageScaling;
}

void LookDrawTest::TearDown() {
    GetGlobalData().bitsPerPixel = m_savedBits;
    GetGlobalData().dpiScale = m_savedScale;
    GetGlobalData().imageScaling = m_savedScaling;
    // The probe is replaced as the active look before the style it was loaded from is cleaned.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::SetDefaultManager(NULL);
    CRuzaVisualManager2007::CleanStyle();
    GetGlobalData().UpdateSysColors();
}

LookProbe* LookDrawTest::Load(int style) {
    // Passing through the 2003 look makes the probe class a real change even when a probe was
    // active already, so a second Load in a test takes up the new style. The style is set before
    // GetInstance asks for the probe.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    CRuzaVisualManager2007::SetStyle(style);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe));
    look = static_cast<LookProbe*>(CRuzaVisualManager::GetInstance());
    EXPECT_TRUE(look->IsStyleLoaded());
    return look;
}

LookProbe2010* LookDrawTest::Load2010(int style) {
    // SetUp and TearDown clean the 2007 style only, so a 2010 style from an earlier load is
    // dropped here.
    CRuzaVisualManager2010::CleanStyle();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    CRuzaVisualManager2010::SetStyle(style);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe2010));
    // Unlike Load, this leaves the member look as it was; tests use the returned pointer.
    auto* probe = static_cast<LookProbe2010*>(CRuzaVisualManager::GetInstance());
    EXPECT_TRUE(probe->IsStyleLoaded());
    return probe;
}

}  // namespace looksdraw
