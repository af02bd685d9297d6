// The button image editor driven by input: the tools on a 16 x 15 image
// read back pixel by pixel, the clipboard, the palettes, and an editor
// without a bitmap or with one larger than its grid.
#include "CustomizeTestSupport.h"
#include "tests/ui/EveryLook.h"

#include "res/ruza_customize.h"
#include "res/ruza_customize_art.h"
#include "ui/controls/RuzaToolBarColorButton.h"
#include "ui/customize/RuzaImageEditDlg.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include "user/display.h"

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_editorBoxes;
int EditorRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT) {
    g_editorBoxes.push_back(text);
    return IDOK;
}

HANDLE g_refusedBitmap = NULL;
BOOL RefuseBitmaps(UINT format, HANDLE data) {
    if (format != CF_BITMAP) return TRUE;
    g_refusedBitmap = data;
    return FALSE;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 30, 40);
constexpr COLORREF kGreen = RGB(20, 160, 60);

// The palette's buttons: pencil, fill, select colour, line, rectangle,
// ellipse, separator, copy, paste, clear.
enum Tool { kPencil = 0, kFill, kPick, kLine, kRect, kEllipse, kCopy = 7, kPaste, kClear };

// A bitmap of the size filled with one colour.
void MakeBitmap(CBitmap& bitmap, int width, int height, COLORREF colour, int bits = 32) {
    bitmap.DeleteObject();
    bitmap.CreateBitmap(width, height, 1, bits, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, colour);
    dc.SelectObject(old);
}

std::vector<COLORREF> Pixels(CBitmap& bitmap, int width, int height) {
    std::vector<COLORREF> pixels;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return pixels;
}

class ImageEditor : public ctltest::ControlsTest {
protected:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 15;

    void SetUp() override {
        ControlsTest::SetUp();
        previousBox = TavSetMessageBoxProc(&EditorRecordBox);
        g_editorBoxes.clear();
        ::OpenClipboard(NULL);
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    void TearDown() override {
        Close();
        TavSetMessageBoxProc(previousBox);
        ControlsTest::TearDown();
    }
    void Open(CBitmap* target, int bits = -1) {
        dialog = new CRuzaImageEditDlg(target, &parent, bits);
        ASSERT_TRUE(dialog->Create(IDD_RUZA_EDIT_IMAGE, &parent));
        dialog->ShowWindow(SW_SHOW);
        ctltest::Pump();
    }
    void Close() {
        if (dialog != nullptr && dialog->GetSafeHwnd() != NULL) dialog->DestroyWindow();
        delete dialog;
        dialog = nullptr;
    }
    CImagePaintArea& Area() { return dialog->GetPaintArea(); }
    void PickTool(int index) {
        CRuzaToolBar& bar = dialog->GetPaletteBar();
        ctltest::Click(bar, bar.GetButton(index)->GetRect().CenterPoint());
        ctltest::Pump();
    }
    CPoint At(int column, int row) { return Area().BitmapToClient(CPoint(column, row)); }
    void ClickPixel(int column, int row) { ctltest::Click(Area(), At(column, row)); }
    void UseColour(COLORREF colour) {
        dialog->GetColorBar().SetColor(colour);
        dialog->SendMessage(WM_COMMAND, IDC_RUZA_EDIT_COLORS, 0);
    }
    // A white image opened, the ink chosen, and a pencil stroke begun at
    // pixel (1, 1) and moved to (2, 1).
    void StartStroke(CBitmap& image) {
        MakeBitmap(image, kWidth, kHeight, kWhite);
        Open(&image);
        UseColour(kInk);
        ctltest::MouseDown(Area(), At(1, 1));
        ctltest::MouseMove(Area(), At(2, 1));
    }
    // The pixels, 'x' where the colour is and '.' where white is.
    std::vector<std::string> Picture(COLORREF colour) {
        const std::vector<COLORREF> pixels = Pixels(bitmap, kWidth, kHeight);
        std::vector<std::string> rows;
        for (int y = 0; y < kHeight; ++y) {
            std::string row;
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF p = pixels[y * kWidth + x];
                row += p == colour ? 'x' : p == kWhite ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> Blank() { return std::vector<std::string>(kHeight, std::string(kWidth, '.')); }

    CBitmap bitmap;
    CRuzaImageEditDlg* dialog = nullptr;
    TAVMESSAGEBOXPROC previousBox = nullptr;
};

TEST_F(ImageEditor, GridCellsComeFromTheAreaAndTheImageSize) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    CRect client;
    Area().GetClientRect(&client);
    client.DeflateRect(1, 1);
    EXPECT_EQ(Area().GetCellSize(), CSize(client.Width() / kWidth, client.Height() / kHeight));
    EXPECT_GT(Area().GetCellSize().cx, 3);
    EXPECT_EQ(Area().GetMode(), CImagePaintArea::ModePencil);
    EXPECT_EQ(Area().GetColor(), RGB(0, 0, 0));
    // The preview is the image's size, centred in its place.
    EXPECT_EQ(dialog->GetPreviewRect().Size(), CSize(kWidth, kHeight));
    // The palettes and their frames lie off the preview: painting its image
    // draws no frame of theirs.
    for (CWnd* bar : {static_cast<CWnd*>(&dialog->GetPaletteBar()), static_cast<CWnd*>(&dialog->GetColorBar())}) {
        CRect frame;
        bar->GetWindowRect(&frame);
        dialog->ScreenToClient(&frame);
        frame.InflateRect(1, 1);
        CRect common;
        EXPECT_FALSE(common.IntersectRect(&frame, &dialog->GetPreviewRect()));
    }
}

TEST_F(ImageEditor, PencilAndShapesDrawExactlyTheirPixels) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);

    ClickPixel(3, 4);
    std::vector<std::string> expected = Blank();
    expected[4][3] = 'x';
    EXPECT_EQ(Picture(kInk), expected) << "the pencil sets the pixel under the click";

    PickTool(kLine);
    EXPECT_EQ(Area().GetMode(), CImagePaintArea::ModeLine);
    ClickPixel(10, 10);
    expected[10][10] = 'x';
    EXPECT_EQ(Picture(kInk), expected) << "a click in line mode sets one pixel";

    PickTool(kRect);
    ClickPixel(12, 2);
    expected[2][12] = 'x';
    EXPECT_EQ(Picture(kInk), expected) << "and so does one in rectangle mode";

    // A rectangle dragged from (2, 3) to (5, 1) covers columns 2-5, rows 1-3.
    ctltest::MouseDown(Area(), At(2, 3));
    ctltest::MouseMove(Area(), At(4, 2));
    ctltest::MouseMove(Area(), At(5, 1));
    EXPECT_EQ(Picture(kInk), expected) << "the rubber band leaves the image alone";
    ctltest::MouseUp(Area(), At(5, 1));
    for (int x = 2; x <= 5; ++x) expected[1][x] = expected[3][x] = 'x';
    expected[2][2] = expected[2][5] = 'x';
    EXPECT_EQ(Picture(kInk), expected);

    // A line from (0, 14) to (6, 8) ends on its last pixel.
    PickTool(kLine);
    ctltest::MouseDown(Area(), At(0, 14));
    ctltest::MouseMove(Area(), At(6, 8));
    ctltest::MouseUp(Area(), At(6, 8));
    for (int i = 0; i <= 6; ++i) expected[14 - i][i] = 'x';
    EXPECT_EQ(Picture(kInk), expected);
}

// A second press soon after a click comes as a double click: it draws as
// any press does, before its release.
TEST_F(ImageEditor, AQuickSecondPressDrawsAsAPress) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    ClickPixel(3, 4);
    const COLORREF second = RGB(20, 160, 60);
    UseColour(second);
    const CPoint p = ctltest::ToScreen(Area(), At(3, 4));
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    ctltest::Pump();
    std::vector<std::string> expected = Blank();
    expected[4][3] = 'x';
    EXPECT_EQ(Picture(second), expected);
    ctltest::MouseMove(Area(), At(4, 4));
    expected[4][4] = 'x';
    EXPECT_EQ(Picture(second), expected) << "the stroke goes on from the second press";
    ctltest::MouseUp(Area(), At(4, 4));
    EXPECT_EQ(Picture(second), expected);
}

// Each pencil step repaints its cell and the preview, not the group box
// around the preview; the preview shows the new pixel with the step.
TEST_F(ImageEditor, APencilStepRepaintsThePreviewAlone) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    CWnd* group = nullptr;
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        if ((child->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX && child->IsWindowVisible()) group = child;
    ASSERT_NE(group, nullptr);
    CRect groupRect;
    group->GetWindowRect(&groupRect);
    dialog->ScreenToClient(&groupRect);
    const CRect preview = dialog->GetPreviewRect();
    ASSERT_TRUE(groupRect.PtInRect(preview.TopLeft()));

    ctltest::MouseDown(Area(), At(1, 1));
    const CPoint next = ctltest::ToScreen(Area(), At(2, 1));
    TavMouseInput(MOUSEEVENTF_MOVE, next.x, next.y);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) ::DispatchMessage(&msg);
    CRect due;
    EXPECT_FALSE(group->GetUpdateRect(&due));
    {
        CClientDC dc(dialog);
        EXPECT_EQ(dc.GetPixel(preview.left + 2, preview.top + 1), kInk) << "before any paint";
    }
    ctltest::Pump();
    CClientDC dc(dialog);
    EXPECT_EQ(dc.GetPixel(preview.left + 2, preview.top + 1), kInk);
    EXPECT_EQ(dc.GetPixel(preview.left + 3, preview.top + 1), kWhite);
    ctltest::MouseUp(Area(), At(2, 1));
}

// The pencil fills its cell on screen in the colour chosen last, whether
// from the colour bar or picked from the image.
TEST_F(ImageEditor, ThePencilsCellShowsTheColourChosenLast) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    auto cellOnScreen = [&](int column) {
        CClientDC dc(&Area());
        return dc.GetPixel(At(column, 2));
    };
    const COLORREF colours[] = {kInk, kGreen, RGB(0, 0, 0), kInk};
    for (int i = 0; i < 4; ++i) {
        UseColour(colours[i]);
        ClickPixel(i, 2);
        EXPECT_EQ(cellOnScreen(i), colours[i]) << "colour " << i;
    }
    PickTool(kPick);
    ClickPixel(1, 2);
    ASSERT_EQ(Area().GetMode(), CImagePaintArea::ModePencil);
    ClickPixel(5, 2);
    EXPECT_EQ(cellOnScreen(5), kGreen) << "the picked colour";
}

// The pencil fills the inside of its cell on screen, one pixel in from the
// cell's edges, and nothing around it.
TEST_F(ImageEditor, ThePencilFillsItsCellInsideTheGridLines) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    const CSize cell = Area().GetCellSize();
    const CRect grid = Area().GetGridRect();
    ASSERT_GT(cell.cx, 2);
    for (const CPoint pixel : {CPoint(0, 0), CPoint(3, 4), CPoint(kWidth - 1, kHeight - 1)}) {
        ClickPixel(pixel.x, pixel.y);
        CRect inside(CPoint(grid.left + pixel.x * cell.cx, grid.top + pixel.y * cell.cy), cell);
        inside.DeflateRect(1, 1);
        CClientDC dc(&Area());
        for (int y = inside.top - 1; y <= inside.bottom; ++y)
            for (int x = inside.left - 1; x <= inside.right; ++x)
                EXPECT_EQ(dc.GetPixel(x, y) == kInk, inside.PtInRect(CPoint(x, y)))
                    << "pixel (" << pixel.x << ", " << pixel.y << ") at " << x << ", " << y;
    }
}

// An editor opened over a right-to-left main window is laid out right to
// left: each pencil step repaints the preview where it lies, which then
// shows the new pixel.
TEST_F(ImageEditor, ARightToLeftEditorsPreviewFollowsTheStroke) {
    CWinApp app;
    if (AfxGetApp() != &app) GTEST_SKIP() << "the program has an application object of its own";
    parent.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    app.m_pMainWnd = &parent;
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    app.m_pMainWnd = nullptr;
    ASSERT_NE(dialog->GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    UseColour(kInk);
    const CRect preview = dialog->GetPreviewRect();
    auto inkInPreview = [&] {
        CClientDC dc(dialog);
        int count = 0;
        for (int y = preview.top; y < preview.bottom; ++y)
            for (int x = preview.left; x < preview.right; ++x) count += dc.GetPixel(x, y) == kInk ? 1 : 0;
        return count;
    };
    ASSERT_EQ(inkInPreview(), 0);
    ctltest::MouseDown(Area(), At(2, 1));
    EXPECT_EQ(inkInPreview(), 1);
    ctltest::MouseMove(Area(), At(3, 1));
    ctltest::MouseMove(Area(), At(3, 2));
    EXPECT_EQ(inkInPreview(), 3);
    ctltest::MouseUp(Area(), At(3, 2));
}

// What a stroke keeps while it moves is read again once it changes: the
// area's size, whose client rectangle bounds the pencil, and the editor's
// layout, right to left repainting the whole preview for a step.
TEST_F(ImageEditor, AChangeDuringAStrokeIsSeenByItsNextStep) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    const CSize cell = Area().GetCellSize();
    ctltest::MouseDown(Area(), At(1, 3));
    ctltest::MouseMove(Area(), At(2, 3));
    // Narrower than the grid: a move past its right edge draws at the edge.
    CRect window;
    Area().GetWindowRect(&window);
    Area().SetWindowPos(nullptr, 0, 0, window.Width() / 2, window.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    Area().GetClientRect(&client);
    const int edge = (client.right - 1) / cell.cx;
    ASSERT_TRUE(edge > 3 && edge < kWidth - 2);
    ctltest::MouseMove(Area(), At(kWidth - 2, 3));
    EXPECT_EQ(Picture(kInk)[3], std::string(".xx") + std::string(edge - 3, '.') + "x" +
                                    std::string(kWidth - edge - 1, '.'));

    // Right to left from now on: the step repaints the whole preview.
    dialog->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    dialog->ValidateRect(nullptr);
    const CPoint next = ctltest::ToScreen(Area(), At(1, 4));
    TavMouseInput(MOUSEEVENTF_MOVE, next.x, next.y);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) ::DispatchMessage(&msg);
    EXPECT_EQ(Picture(kInk)[4][1], 'x');
    CRect due;
    ASSERT_TRUE(dialog->GetUpdateRect(&due));
    EXPECT_EQ(due & dialog->GetPreviewRect(), dialog->GetPreviewRect());
    ctltest::MouseUp(Area(), At(1, 4));
}

// A stroke keeps the image selected from step to step: a reader that
// selects the image between two steps takes it, and the next step draws
// into the image again; the stroke's end, by the button or by the capture
// taken away, lets go of it, so that its owner can delete it.
TEST_F(ImageEditor, AStrokeHoldsTheImageOnlyUntilAReaderOrItsEndTakesIt) {
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "ended by the button" : "ended by the capture taken away");
        CBitmap image;
        StartStroke(image);
        EXPECT_EQ(Pixels(image, kWidth, kHeight)[kWidth + 2], kInk);
        ctltest::MouseMove(Area(), At(3, 1));
        EXPECT_EQ(Pixels(image, kWidth, kHeight)[kWidth + 3], kInk) << "the step after a reader";
        ctltest::MouseMove(Area(), At(3, 2));
        if (byButton) {
            ctltest::MouseUp(Area(), At(3, 2));
        } else {
            ::ReleaseCapture();
            ctltest::Pump();
        }
        EXPECT_TRUE(image.DeleteObject()) << "the image is still selected";
        Close();
        if (!byButton) ctltest::MouseUp(parent, CPoint(1, 1));
    }
}

// A stroke keeps the windows' DCs from step to step while they serve: once
// the area moved in the editor, or the editor's size changed, the next
// step shows its cell and its preview pixel where they are now, before any
// paint.
TEST_F(ImageEditor, AStrokesStepDrawsWhereItsWindowsAreNow) {
    struct Case {
        const char* name;
        void (*change)(CRuzaImageEditDlg& editor);
    };
    const Case cases[] = {
        {"the area moved",
         [](CRuzaImageEditDlg& editor) {
             CImagePaintArea& area = editor.GetPaintArea();
             CRect place;
             area.GetWindowRect(&place);
             editor.ScreenToClient(&place);
             area.SetWindowPos(nullptr, place.left + 6, place.top + 4, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"the editor grew",
         [](CRuzaImageEditDlg& editor) {
             CRect place;
             editor.GetWindowRect(&place);
             editor.SetWindowPos(nullptr, 0, 0, place.Width() + 20, place.Height() + 10,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap image;
        StartStroke(image);
        c.change(*dialog);
        ctltest::Pump();
        const CPoint next = ctltest::ToScreen(Area(), At(3, 1));
        TavMouseInput(MOUSEEVENTF_MOVE, next.x, next.y);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) ::DispatchMessage(&msg);
        ASSERT_EQ(Pixels(image, kWidth, kHeight)[kWidth + 3], kInk);
        {
            CClientDC area(&Area());
            EXPECT_EQ(area.GetPixel(At(3, 1)), kInk) << "the cell";
            CClientDC editor(dialog);
            const CRect preview = dialog->GetPreviewRect();
            EXPECT_EQ(editor.GetPixel(preview.left + 3, preview.top + 1), kInk) << "the preview";
        }
        ctltest::MouseUp(Area(), At(3, 1));
        Close();
    }
}

// The preview on screen against the image: each pixel its colour, the
// face of the frame where the image is light grey (the preview's
// transparent colour). The pixels that differ, as "x,y".
std::vector<std::string> PreviewMismatches(CRuzaImageEditDlg& dialog, CBitmap& bitmap, int width, int height) {
    const CRect preview = dialog.GetPreviewRect();
    CClientDC dc(&dialog);
    const COLORREF face = dc.GetPixel(preview.left - 2, preview.top - 2);
    const std::vector<COLORREF> pixels = Pixels(bitmap, width, height);
    std::vector<std::string> wrong;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = pixels[y * width + x];
            const COLORREF expected = pixel == RGB(192, 192, 192) ? face : pixel;
            if (dc.GetPixel(preview.left + x, preview.top + y) != expected)
                wrong.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    return wrong;
}

// Whatever changes the image, the preview shows the new image once the
// messages are dispatched: a stroke repaints the pixels it sets, the other
// tools the whole preview.
TEST_F(ImageEditor, ThePreviewShowsTheImageAfterEveryChange) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    const COLORREF silver = RGB(192, 192, 192);
    {
        CClientDC dc(dialog);
        const CRect preview = dialog->GetPreviewRect();
        ASSERT_NE(dc.GetPixel(preview.left - 2, preview.top - 2), silver) << "the face must differ from silver";
    }
    ASSERT_TRUE(PreviewMismatches(*dialog, bitmap, kWidth, kHeight).empty());
    auto stroke = [&](std::vector<CPoint> pixels) {
        ctltest::MouseDown(Area(), At(pixels[0].x, pixels[0].y));
        for (size_t i = 1; i < pixels.size(); ++i) ctltest::MouseMove(Area(), At(pixels[i].x, pixels[i].y));
        ctltest::MouseUp(Area(), At(pixels.back().x, pixels.back().y));
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"stroke", [&] { UseColour(kInk); stroke({{2, 1}, {3, 1}, {3, 2}, {4, 2}, {15, 14}}); }},
        {"silver over ink", [&] { UseColour(silver); stroke({{3, 1}, {3, 2}}); }},
        {"fill", [&] { PickTool(kFill); UseColour(kGreen); ClickPixel(8, 8); }},
        {"line", [&] {
             PickTool(kLine);
             UseColour(kInk);
             ctltest::MouseDown(Area(), At(1, 5));
             ctltest::MouseMove(Area(), At(12, 9));
             ctltest::MouseUp(Area(), At(12, 9));
         }},
        {"clear", [&] { PickTool(kClear); }},
        {"pencil after clear", [&] { PickTool(kPencil); UseColour(kInk); stroke({{0, 0}, {1, 0}}); }},
        {"paste", [&] {
             CBitmap small;
             MakeBitmap(small, 4, 3, kGreen);
             ASSERT_TRUE(::OpenClipboard(NULL));
             ::EmptyClipboard();
             ::SetClipboardData(CF_BITMAP, small.Detach());
             ::CloseClipboard();
             PickTool(kPaste);
         }},
    };
    for (const auto& [name, change] : changes) {
        const std::vector<COLORREF> before = Pixels(bitmap, kWidth, kHeight);
        change();
        ctltest::Pump();
        EXPECT_NE(Pixels(bitmap, kWidth, kHeight), before) << name << " changes the image";
        EXPECT_EQ(PreviewMismatches(*dialog, bitmap, kWidth, kHeight), std::vector<std::string>()) << name;
    }
}

// What the pencil tells the editor of its pixel serves only the repaint of
// that pixel: a change of the image before the repaint, on an image of one
// pixel too (where the whole preview is the pencil's pixel), or a repaint of
// another pixel shows the image.
TEST_F(ImageEditor, ThePencilsPixelServesOnlyItsOwnRepaint) {
    struct Case {
        const char* name;
        CSize size;
        bool clear;  // else: the pencil's repaint is called off, another pixel's made
    };
    for (const Case& c : {Case{"clear", CSize(kWidth, kHeight), true}, Case{"clear", CSize(1, 1), true},
                          Case{"another pixel", CSize(kWidth, kHeight), false}}) {
        CBitmap image;
        MakeBitmap(image, c.size.cx, c.size.cy, kWhite);
        Open(&image);
        UseColour(kInk);
        const CPoint p = ctltest::ToScreen(Area(), At(0, 0));
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) ::DispatchMessage(&msg);
        ASSERT_EQ(Pixels(image, 1, 1)[0], kInk);
        const CRect preview = dialog->GetPreviewRect();
        if (c.clear) {
            dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_CLEAR, 0);
            ctltest::Pump();
            EXPECT_EQ(PreviewMismatches(*dialog, image, c.size.cx, c.size.cy), std::vector<std::string>())
                << c.name << " " << c.size.cx << " x " << c.size.cy;
        } else {
            dialog->ValidateRect(nullptr);
            const CRect other(CPoint(preview.left + 1, preview.top), CSize(1, 1));
            dialog->InvalidateRect(&other, FALSE);
            dialog->UpdateWindow();
            CClientDC dc(dialog);
            EXPECT_EQ(dc.GetPixel(other.TopLeft()), kWhite) << c.name;
        }
        Close();
    }
}

// A paint of part of the preview draws that part of the image where it
// belongs, whether it is one pixel, crosses the image's edge or holds it
// whole.
TEST_F(ImageEditor, APaintOfPartOfThePreviewDrawsThatPartOfTheImage) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        for (int i = 0; i < kHeight; ++i) dc.SetPixel(i, i, kInk);
        dc.SetPixel(kWidth - 1, 0, kGreen);
        dc.SetPixel(0, kHeight - 1, RGB(192, 192, 192));
        dc.SelectObject(old);
    }
    Open(&bitmap);
    ASSERT_TRUE(PreviewMismatches(*dialog, bitmap, kWidth, kHeight).empty());
    const CRect preview = dialog->GetPreviewRect();
    COLORREF face = 0;
    {
        CClientDC dc(dialog);
        face = dc.GetPixel(preview.left - 2, preview.top - 2);
        ASSERT_NE(face, RGB(192, 192, 192));
    }
    const CRect parts[] = {
        CRect(CPoint(preview.left + 5, preview.top + 5), CSize(1, 1)),
        CRect(CPoint(preview.left, preview.bottom - 1), CSize(1, 1)),
        CRect(preview.left - 2, preview.top + 3, preview.left + 3, preview.top + 6),
        CRect(preview.right - 4, preview.top - 3, preview.right + 3, preview.top + 2),
        CRect(preview.left + 4, preview.top + 2, preview.left + 11, preview.top + 12),
        CRect(preview.left - 6, preview.top - 6, preview.right + 6, preview.bottom + 6),
    };
    for (const CRect& part : parts) {
        {
            CClientDC dc(dialog);
            CRect scribble = preview;
            scribble.InflateRect(3, 3);
            dc.FillSolidRect(&scribble, RGB(0, 0, 255));
        }
        dialog->InvalidateRect(&part, FALSE);
        dialog->UpdateWindow();
        CClientDC dc(dialog);
        const std::vector<COLORREF> pixels = Pixels(bitmap, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const CPoint at(preview.left + x, preview.top + y);
                const COLORREF pixel = pixels[y * kWidth + x];
                const COLORREF expected =
                    !part.PtInRect(at) ? RGB(0, 0, 255) : pixel == RGB(192, 192, 192) ? face : pixel;
                EXPECT_EQ(dc.GetPixel(at), expected)
                    << "part " << part.left << "," << part.top << " at " << x << "," << y;
            }
    }
}

TEST_F(ImageEditor, FillPickAndClear) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    // A wall across the image: the fill stays on its side.
    for (int y = 0; y < kHeight; ++y) ClickPixel(8, y);
    PickTool(kFill);
    UseColour(kGreen);
    ClickPixel(2, 2);
    std::vector<COLORREF> pixels = Pixels(bitmap, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(pixels[y * kWidth + x], x < 8 ? kGreen : x == 8 ? kInk : kWhite) << x << "," << y;
    // Filling with the colour already there ends and changes nothing.
    ClickPixel(2, 2);
    EXPECT_EQ(Pixels(bitmap, kWidth, kHeight), pixels);

    // The select-colour tool picks once, then the pencil is back.
    PickTool(kPick);
    EXPECT_EQ(Area().GetMode(), CImagePaintArea::ModePickColor);
    ClickPixel(8, 3);
    EXPECT_EQ(Area().GetColor(), kInk);
    EXPECT_EQ(dialog->GetColorBar().GetColor(), kInk);
    EXPECT_EQ(Area().GetMode(), CImagePaintArea::ModePencil);
    EXPECT_EQ(Pixels(bitmap, kWidth, kHeight), pixels) << "picking does not draw";

    PickTool(kClear);
    for (COLORREF p : Pixels(bitmap, kWidth, kHeight)) EXPECT_EQ(p, ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(ImageEditor, CopyAndPasteLargerAndSmaller) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    ClickPixel(1, 1);

    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    CRuzaToolBar& bar = dialog->GetPaletteBar();
    EXPECT_NE(bar.GetButtonStyle(kPaste) & TBBS_DISABLED, 0u) << "paste is greyed without a bitmap to paste";
    EXPECT_EQ(bar.GetButtonStyle(kCopy) & TBBS_DISABLED, 0u);
    EXPECT_EQ(bar.GetButtonStyle(kClear) & TBBS_DISABLED, 0u);
    EXPECT_NE(bar.GetButtonStyle(kPencil) & TBBS_CHECKED, 0u);

    PickTool(kCopy);
    ASSERT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_EQ(bar.GetButtonStyle(kPaste) & TBBS_DISABLED, 0u);
    {
        ASSERT_TRUE(::OpenClipboard(NULL));
        CBitmap* copied = CBitmap::FromHandle((HBITMAP)::GetClipboardData(CF_BITMAP));
        EXPECT_EQ(Pixels(*copied, kWidth, kHeight), Pixels(bitmap, kWidth, kHeight));
        ::CloseClipboard();
    }

    // Larger: its top-left part lands at (0, 0); light grey is not copied.
    CBitmap large;
    MakeBitmap(large, 40, 40, kGreen);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&large);
        dc.SetPixel(0, 0, RGB(192, 192, 192));
        dc.SetPixel(3, 2, kInk);
        dc.SelectObject(old);
    }
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, large.Detach());
    ::CloseClipboard();
    PickTool(kPaste);
    std::vector<COLORREF> pixels = Pixels(bitmap, kWidth, kHeight);
    EXPECT_EQ(pixels[0], ::GetSysColor(COLOR_BTNFACE)) << "the silver pixel shows the background";
    EXPECT_EQ(pixels[2 * kWidth + 3], kInk);
    EXPECT_EQ(pixels[14 * kWidth + 15], kGreen);

    // Smaller: centred on a button-face background.
    CBitmap small;
    MakeBitmap(small, 4, 3, kInk);
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, small.Detach());
    ::CloseClipboard();
    PickTool(kPaste);
    pixels = Pixels(bitmap, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 6 && x < 10 && y >= 6 && y < 9;
            EXPECT_EQ(pixels[y * kWidth + x], inside ? kInk : ::GetSysColor(COLOR_BTNFACE)) << x << "," << y;
        }
    EXPECT_TRUE(g_editorBoxes.empty());
}

TEST_F(ImageEditor, ClipboardRefusalsKeepTheImageAndSaySo) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    ClickPixel(5, 5);
    const std::vector<COLORREF> before = Pixels(bitmap, kWidth, kHeight);

    // An empty clipboard: the greyed paste does nothing.
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_PASTE, 0);
    EXPECT_TRUE(g_editorBoxes.empty());
    // A 0 x 0 bitmap on the clipboard: refused with the message.
    CBitmap empty;
    ASSERT_TRUE(empty.CreateBitmap(1, 1, 1, 32, nullptr));
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, empty.Detach());
    ::CloseClipboard();
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_PASTE, 0);
    EXPECT_TRUE(g_editorBoxes.empty()) << "a 1 x 1 bitmap pastes";
    ::OpenClipboard(NULL);
    ::EmptyClipboard();
    std::vector<COLORREF> after = Pixels(bitmap, kWidth, kHeight);
    EXPECT_EQ(after[7 * kWidth + 7], RGB(0, 0, 0)) << "the 1 x 1 paste, centred";
    EXPECT_EQ(after[0], ::GetSysColor(COLOR_BTNFACE));
    // A handle on the clipboard that is no bitmap: refused with the message.
    // (the clipboard owns the pen from now on)
    ::SetClipboardData(CF_BITMAP, ::CreatePen(PS_SOLID, 1, kInk));
    ::CloseClipboard();
    ASSERT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_PASTE, 0);
    ASSERT_EQ(g_editorBoxes.size(), 1u);
    EXPECT_EQ(g_editorBoxes[0], L"Can't paste bitmap image from the clipboard!");
    EXPECT_EQ(Pixels(bitmap, kWidth, kHeight), after) << "the image is kept";
    ::OpenClipboard(NULL);
    ::EmptyClipboard();
    ::CloseClipboard();
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Area().SetBitmap(&bitmap);
    ClickPixel(5, 5);
    EXPECT_EQ(Pixels(bitmap, kWidth, kHeight), before);

    // The clipboard held by another program: copy says so.
    g_editorBoxes.clear();
    TavSetClipboardOpenRefused(TRUE);
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_COPY, 0);
    TavSetClipboardOpenRefused(FALSE);
    ASSERT_EQ(g_editorBoxes.size(), 1u);
    EXPECT_EQ(g_editorBoxes[0], L"Can't copy bitmap image into the clipboard!");
    EXPECT_EQ(Pixels(bitmap, kWidth, kHeight), before);

    // The clipboard refuses the bitmap: the copy is not left behind.
    g_editorBoxes.clear();
    g_refusedBitmap = NULL;
    TavSetClipboardFilter(&RefuseBitmaps);
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_COPY, 0);
    TavSetClipboardFilter(nullptr);
    ASSERT_EQ(g_editorBoxes.size(), 1u);
    ASSERT_NE(g_refusedBitmap, nullptr);
    BITMAP info = {};
    EXPECT_EQ(::GetObject(g_refusedBitmap, sizeof(info), &info), 0) << "the refused copy is deleted";
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
}

BOOL ThrowOnBitmaps(UINT format, HANDLE) {
    if (format == CF_BITMAP) AfxThrowMemoryException();
    return TRUE;
}

// An exception while copying is an internal error, said as one, with the
// clipboard closed again and the image kept.
TEST_F(ImageEditor, AnExceptionWhileCopyingIsAnInternalError) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap);
    UseColour(kInk);
    ClickPixel(5, 5);
    const std::vector<COLORREF> before = Pixels(bitmap, kWidth, kHeight);
    g_editorBoxes.clear();
    TavSetClipboardFilter(&ThrowOnBitmaps);
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_COPY, 0);
    TavSetClipboardFilter(nullptr);
    ASSERT_EQ(g_editorBoxes.size(), 1u);
    EXPECT_EQ(g_editorBoxes[0], L"Toolbar internal error. Please contact your application vendor.");
    EXPECT_EQ(::GetOpenClipboardWindow(), nullptr);
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(Pixels(bitmap, kWidth, kHeight), before);
}

TEST_F(ImageEditor, PalettesFollowTheColourDepth) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    for (int bits : {8, 32}) {
        Open(&bitmap, bits);
        EXPECT_EQ(dialog->GetBitsPerPixel(), bits);
        CRuzaColorBar& colours = dialog->GetColorBar();
        if (bits == 8) {
            EXPECT_EQ(colours.GetColumns(), 4);
            EXPECT_EQ(colours.GetColors().GetSize(), 16);
            EXPECT_TRUE(colours.GetOtherLabel().IsEmpty());
        } else {
            EXPECT_EQ(colours.GetColumns(), 5);
            EXPECT_EQ(colours.GetOtherLabel(), CString(_T("Other")));
        }
        Close();
    }
}

// The tool palette is a transparent bar: between its buttons the dialog's
// background shows, in every look (the memory DC's black showed there).
TEST_F(ImageEditor, ThePaletteShowsTheDialogsBackgroundInEveryLook) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        Open(&bitmap);
        CRuzaToolBar& bar = dialog->GetPaletteBar();
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect client;
        bar.GetClientRect(&client);
        bar.ClientToScreen(&client);
        // Right of the first row of buttons, and the dialog beside the bar.
        const CRect first = bar.GetButton(0)->GetRect();
        CPoint gap(bar.GetButton(2)->GetRect().right + 1, first.CenterPoint().y);
        bar.ClientToScreen(&gap);
        CRect window;
        bar.GetWindowRect(&window);
        const COLORREF beside = ::TavGetScreenPixel(window.left - 2, gap.y);
        ASSERT_LT(gap.x, client.right) << l.name;
        EXPECT_NE(RGB(0, 0, 0), ::TavGetScreenPixel(gap.x, gap.y)) << l.name;
        EXPECT_EQ(beside, ::TavGetScreenPixel(gap.x, gap.y)) << l.name;
        EXPECT_EQ(beside, ::TavGetScreenPixel(client.left, client.top)) << l.name;
        Close();
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(ImageEditor, ThePaletteTakesTheMouseWhileToolbarsAreCustomized) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    Open(&bitmap, 32);
    CRuzaColorBar& colours = dialog->GetColorBar();
    EXPECT_TRUE(colours.IsEmbedded());
    const BOOL wasCustomizing = CRuzaToolBar::IsCustomizeMode();
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // The cell of a colour other than black, the colour at the start.
    int cell = -1;
    for (int i = 0; i < colours.GetCount() && cell < 0; ++i) {
        auto* button = DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, colours.GetButton(i));
        if (button != nullptr && button->GetColor() != RGB(0, 0, 0) && button->GetColor() != (COLORREF)-1) cell = i;
    }
    ASSERT_GE(cell, 0);
    const COLORREF wanted = static_cast<CRuzaToolBarColorButton*>(colours.GetButton(cell))->GetColor();
    ctltest::Click(colours, colours.GetButton(cell)->GetRect().CenterPoint());
    ctltest::Pump();
    EXPECT_EQ(colours.GetColor(), wanted);
    // Not embedded: the same click is a customization click and chooses
    // nothing.
    colours.SetColor(RGB(0, 0, 0));
    colours.SetEmbedded(FALSE);
    ctltest::Click(colours, colours.GetButton(cell)->GetRect().CenterPoint());
    ctltest::Pump();
    EXPECT_EQ(colours.GetColor(), RGB(0, 0, 0));
    CRuzaToolBar::SetCustomizeMode(wasCustomizing);
}

TEST_F(ImageEditor, NoBitmapOrOneLargerThanTheGrid) {
    Open(nullptr);
    EXPECT_EQ(Area().GetCellSize(), CSize(1, 1));
    ctltest::Click(Area(), CPoint(20, 20));
    PickTool(kFill);
    ctltest::Click(Area(), CPoint(20, 20));
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_CLEAR, 0);
    dialog->SendMessage(WM_COMMAND, ID_RUZA_EDIT_COPY, 0);
    Area().RedrawWindow();
    Close();

    // Larger than the grid: one pixel a cell, the click still lands.
    CBitmap huge;
    MakeBitmap(huge, 600, 500, kWhite);
    Open(&huge);
    EXPECT_EQ(Area().GetCellSize(), CSize(1, 1));
    UseColour(kInk);
    ctltest::Click(Area(), CPoint(21, 31));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&huge);
    EXPECT_EQ(dc.GetPixel(20, 30), kInk);
    EXPECT_EQ(dc.GetPixel(21, 31), kWhite);
    dc.SelectObject(old);
    Area().RedrawWindow();
}

TEST_F(ImageEditor, TheSheetRunsTheEditorModally) {
    MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    cztest::CKeptFrame frame;
    ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 500)));
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, NULL);
    for (int answer : {IDOK, IDCANCEL}) {
        cztest::CModalStep step(IDC_RUZA_EDIT_PICTURE, [answer](HWND editor) {
            // A pixel drawn through the grid, then OK or Cancel.
            CWnd* area = CWnd::FromHandle(::GetDlgItem(editor, IDC_RUZA_EDIT_PICTURE));
            auto* paint = static_cast<CImagePaintArea*>(area);
            const CPoint at = paint->BitmapToClient(CPoint(2, 2));
            ::SendMessage(area->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            ::SendMessage(area->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            ::PostMessage(editor, WM_COMMAND, answer, 0);
        });
        TavMouseInput(MOUSEEVENTF_MOVE, 5, 5);
        EXPECT_EQ(sheet.EditButtonImage(&frame, &bitmap, -1), answer == IDOK ? TRUE : FALSE);
        EXPECT_TRUE(step.Ran());
        // Cancel keeps what was drawn: the editor works on the caller's copy.
        EXPECT_EQ(Pixels(bitmap, kWidth, kHeight)[2 * kWidth + 2], RGB(0, 0, 0)) << answer;
        MakeBitmap(bitmap, kWidth, kHeight, kWhite);
    }
    frame.DestroyWindow();
}

}  // namespace
