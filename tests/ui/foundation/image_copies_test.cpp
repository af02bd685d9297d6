// Copies of image strips, the exchange with image lists, icons, the
// clipboard and regions, the vertical flip and re-tinting.
#include "StripTestSupport.h"
#include "afx/app.h"
#include "data/strips.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "user/clipboard.h"

#include <future>
#include <thread>

using namespace striptest;

namespace {

class ImageCopiesTest : public StripTest {
protected:
    void SetUp() override {
        StripTest::SetUp();
        TavResetClipboard();
        s_messages.clear();
        m_previousBox = TavSetMessageBoxProc(&RecordMessage);
    }
    void TearDown() override {
        TavSetMessageBoxProc(m_previousBox);
        TavSetClipboardFilter(NULL);
        TavResetClipboard();
        StripTest::TearDown();
    }
    static int RecordMessage(HWND, LPCTSTR text, LPCTSTR, UINT) {
        s_messages.push_back(text);
        return IDOK;
    }
    static std::vector<std::wstring> s_messages;

private:
    TAVMESSAGEBOXPROC m_previousBox = NULL;
};
std::vector<std::wstring> ImageCopiesTest::s_messages;

constexpr COLORREF kMagenta = RGB(255, 0, 255);

void LoadSixteen(CRuzaToolBarImages& strip, UINT id, BOOL add = FALSE) {
    ASSERT_TRUE(strip.SetImageSize(CSize(16, 16)));
    ASSERT_TRUE(strip.Load(id, NULL, add));
}

// A strip of one image of w x 1 pixels made from 32-bit elements (B, G, R, A).
void StripOfElements(CRuzaToolBarImages& strip, const std::vector<DWORD>& elements) {
    void* bits = NULL;
    HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(CSize((int)elements.size(), 1), &bits);
    memcpy(bits, elements.data(), elements.size() * 4);
    strip.SetImageSize(CSize((int)elements.size(), 1));
    ASSERT_EQ(0, strip.AddImage(bitmap, TRUE));
    ::DeleteObject(bitmap);
}

DWORD ElementOf(const CRuzaToolBarImages& strip, int x) {
    DIBSECTION ds = {};
    ::GetObject(strip.GetStripBitmap(), sizeof ds, &ds);
    return ((const DWORD*)ds.dsBm.bmBits)[x];
}

}  // namespace

TEST_F(ImageCopiesTest, RetintMovesOnlyTheBaseHueFamily) {
    // Hue 0.05 (orange) is not near a base of hue 0.95: no wrap-around.
    const COLORREF orange = CRuzaDrawManager::HLSToRGB(0.05, 0.5, 1.0);
    const COLORREF crimson = CRuzaDrawManager::HLSToRGB(0.95, 0.5, 1.0);
    auto element = [](COLORREF c, int alpha) {
        return (DWORD)alpha << 24 | (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
    };
    CRuzaToolBarImages strip;
    StripOfElements(strip, {element(orange, 255), element(crimson, 255), 0u});
    strip.Retint(crimson, RGB(0, 0, 255), FALSE);
    EXPECT_EQ(element(orange, 255), ElementOf(strip, 0));
    const DWORD moved = ElementOf(strip, 1);
    EXPECT_EQ(0xFFu, moved >> 24);
    EXPECT_GT((int)(moved & 0xFF), 200);  // blue now
    EXPECT_LT((int)((moved >> 16) & 0xFF), 60);
    EXPECT_EQ(0u, ElementOf(strip, 2));
}

TEST_F(ImageCopiesTest, RetintOfAnOverfullPixelDoesNotWrap) {
    // Red 150 at alpha 60 is more than a premultiplied pixel can hold:
    // un-premultiplied it stops at 255 and comes back as 60.
    CRuzaToolBarImages strip;
    StripOfElements(strip, {0x3C960000u});
    strip.Retint(RGB(255, 0, 0), RGB(255, 0, 0), FALSE);
    EXPECT_EQ(0x3C3C0000u, ElementOf(strip, 0));
}

TEST_F(ImageCopiesTest, RegionFromImageCutsOutTheTransparentColour) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    HRGN none = CRuzaToolBarImages::CreateRegionFromImage(strip.GetStripBitmap(), RGB(1, 2, 3));
    ASSERT_NE(nullptr, none);
    RECT box;
    EXPECT_EQ(SIMPLEREGION, ::GetRgnBox(none, &box));
    EXPECT_EQ(CRect(0, 0, 32, 16), CRect(box));
    ::DeleteObject(none);

    HRGN cut = CRuzaToolBarImages::CreateRegionFromImage(strip.GetStripBitmap(), kMagenta);
    ASSERT_NE(nullptr, cut);
    EXPECT_FALSE(::PtInRegion(cut, 0, 0));
    EXPECT_TRUE(::PtInRegion(cut, 4, 4));
    EXPECT_TRUE(::PtInRegion(cut, 27, 11));
    EXPECT_FALSE(::PtInRegion(cut, 28, 11));
    ::DeleteObject(cut);
    EXPECT_EQ(nullptr, CRuzaToolBarImages::CreateRegionFromImage(NULL, kMagenta));
}

TEST_F(ImageCopiesTest, CopyToReplacesTheDestinationAndKeepsResourceIds) {
    CRuzaToolBarImages source;
    LoadSixteen(source, IDB_TEST_STRIP24, TRUE);
    LoadSixteen(source, IDB_TEST_STRIP24_SECOND, TRUE);
    source.SetTransparentColor(kMagenta);
    CRuzaToolBarImages dest;
    LoadSixteen(dest, IDB_TEST_STRIP4);
    ASSERT_TRUE(source.CopyTo(dest));
    EXPECT_EQ(3, dest.GetCount());
    EXPECT_EQ(kMagenta, dest.GetTransparentColor());
    EXPECT_EQ(2, dest.GetResourceOffset(IDB_TEST_STRIP24_SECOND));
    EXPECT_NE(source.GetStripBitmap(), dest.GetStripBitmap());
    ASSERT_TRUE(dest.SmoothResize(2.0));
    dest.ResetScale();
    EXPECT_EQ(3, dest.GetCount());
    EXPECT_EQ(CSize(16, 16), dest.GetImageSize());

    CRuzaToolBarImages view;
    source.CopySharedTo(view);
    EXPECT_FALSE(source.CopyTo(view));
}

TEST_F(ImageCopiesTest, IconsAndImageListsKeepTransparency) {
    CRuzaToolBarImages alpha;
    LoadSixteen(alpha, IDB_TEST_STRIP32);
    CRuzaToolBarImages masked;
    LoadSixteen(masked, IDB_TEST_STRIP24);
    masked.SetTransparentColor(kMagenta);
    EXPECT_EQ(nullptr, alpha.ExtractIcon(2));
    EXPECT_EQ(nullptr, alpha.ExtractIcon(-1));

    struct Case {
        CRuzaToolBarImages* strip;
        COLORREF inside;
    } cases[] = {{&alpha, RGB(255, 0, 0)}, {&masked, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        HICON icon = c.strip->ExtractIcon(0);
        ASSERT_NE(nullptr, icon);
        Canvas fromIcon(16, 16);
        ::DrawIconEx(fromIcon.Dc()->GetSafeHdc(), 0, 0, icon, 16, 16, 0, NULL, DI_NORMAL);
        EXPECT_EQ(c.inside, fromIcon.At(6, 6));
        EXPECT_EQ(kSentinel, fromIcon.At(0, 8));
        ::DestroyIcon(icon);

        CImageList list;
        ASSERT_TRUE(c.strip->ExportToImageList(list));
        EXPECT_EQ(2, list.GetImageCount());
        Canvas fromList(16, 16);
        list.Draw(fromList.Dc(), 0, CPoint(0, 0), ILD_NORMAL);
        EXPECT_EQ(c.inside, fromList.At(6, 6));
        EXPECT_EQ(kSentinel, fromList.At(0, 8));

        CRuzaToolBarImages rebuilt;
        ASSERT_TRUE(rebuilt.CreateFromImageList(list));
        EXPECT_EQ(2, rebuilt.GetCount());
        EXPECT_EQ(CSize(16, 16), rebuilt.GetImageSize());
    }
}

TEST_F(ImageCopiesTest, CopyImageToClipboardPutsTheImageOnAFaceColouredGround) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    strip.SetTransparentColor(kMagenta);
    ASSERT_TRUE(strip.CopyImageToClipboard(0));
    EXPECT_TRUE(s_messages.empty());
    ASSERT_TRUE(::OpenClipboard(NULL));
    HBITMAP copied = (HBITMAP)::GetClipboardData(CF_BITMAP);
    ASSERT_NE(nullptr, copied);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, copied);
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(dc, 6, 6));
    EXPECT_EQ(Face(), ::GetPixel(dc, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::CloseClipboard();
}

TEST_F(ImageCopiesTest, ClipboardFailuresAreReportedAndFreeTheBitmap) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    const std::wstring message = L"Toolbar internal error. Please contact your application vendor.";

    // The clipboard refuses the bitmap: it stays ours and is deleted.
    static HANDLE s_refused = NULL;
    TavSetClipboardFilter([](UINT, HANDLE data) -> BOOL {
        s_refused = data;
        return FALSE;
    });
    EXPECT_FALSE(strip.CopyImageToClipboard(0));
    TavSetClipboardFilter(NULL);
    ASSERT_NE(nullptr, s_refused);
    EXPECT_EQ(0u, (UINT)::GetObjectType(s_refused));
    ASSERT_EQ(1u, s_messages.size());
    EXPECT_EQ(message, s_messages[0]);
    ASSERT_TRUE(::OpenClipboard(NULL));  // closed again
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
    ::CloseClipboard();

    // Another thread holds the clipboard open.
    std::promise<void> opened, done;
    std::thread holder([&] {
        EXPECT_TRUE(::OpenClipboard(NULL));
        opened.set_value();
        done.get_future().wait();
        ::CloseClipboard();
    });
    opened.get_future().wait();
    EXPECT_FALSE(strip.CopyImageToClipboard(0));
    done.set_value();
    holder.join();
    EXPECT_EQ(2u, s_messages.size());

    // No image of that index.
    EXPECT_FALSE(strip.CopyImageToClipboard(2));
    EXPECT_EQ(3u, s_messages.size());
}

TEST_F(ImageCopiesTest, MirrorVerticalTurnsEveryImageUpsideDown) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP32);
    ASSERT_TRUE(strip.MirrorVertical());
    // The half-transparent band moves from the top rows to the bottom rows.
    Canvas canvas(32, 16);
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(strip.BeginDraw(scope));
    strip.Draw(canvas.Dc(), 0, 0, 0);
    strip.Draw(canvas.Dc(), 16, 0, 1);
    strip.EndDraw(scope);
    EXPECT_EQ(kSentinel, canvas.At(3, 0));
    EXPECT_NE(kSentinel, canvas.At(3, 15));
    EXPECT_EQ(kSentinel, canvas.At(16, 15));
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(16, 0));
    HBITMAP none = NULL;
    EXPECT_TRUE(CRuzaToolBarImages::MirrorBitmapVertical(none, 16));
    HBITMAP strip24 = CRuzaToolBarImages::CopyBitmap(strip.GetStripBitmap());
    EXPECT_FALSE(CRuzaToolBarImages::MirrorBitmapVertical(strip24, 0));
    ::DeleteObject(strip24);
}
