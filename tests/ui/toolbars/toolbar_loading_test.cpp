// Loading toolbars from toolbar resources: buttons, images appended to the
// shared strips, sizes, locked bars with strips of their own, and toolbar
// data that is refused.
#include "ToolbarTestSupport.h"

#include "resources/resources.h"
#include "ui/toolbars/RuzaCommandManager.h"

#include <cstring>
#include <string>

using tbtest::CProbeToolBar;
using tbtest::CToolbarStateGuard;

namespace {

// The ids of the bar in display order.
std::vector<UINT> LoadedIds(const CRuzaToolBar& bar) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
    return ids;
}

// Raw resources the refusal cases register: toolbar data as it may come
// from a damaged module, and one bitmap whose pixels are cut short.
struct RawResources {
    std::vector<std::vector<BYTE>> blobs;
    std::vector<TavResourceEntry> entries;

    void Add(WORD type, WORD id, std::vector<BYTE> bytes) {
        blobs.push_back(std::move(bytes));
        entries.push_back({nullptr, type, nullptr, id, 0, nullptr, 0});
    }
    void Register() {
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].data = blobs[i].data();
            entries[i].size = (DWORD)blobs[i].size();
        }
        TavRegisterResources(entries.data(), entries.size());
    }
};

std::vector<BYTE> ToolbarBytes(WORD width, WORD height, WORD count, std::vector<WORD> ids) {
    std::vector<BYTE> bytes;
    for (WORD value : std::initializer_list<WORD>{1, width, height, count}) {
        bytes.push_back((BYTE)(value & 0xFF));
        bytes.push_back((BYTE)(value >> 8));
    }
    for (WORD id : ids) {
        bytes.push_back((BYTE)(id & 0xFF));
        bytes.push_back((BYTE)(id >> 8));
    }
    return bytes;
}

// A 24-bit bitmap header for 3 images of 16 x 15 with a few bytes of its pixels.
std::vector<BYTE> ShortBitmapBytes() {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = 48;
    header.biHeight = 15;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::vector<BYTE> bytes(sizeof(header) + 10, 0x55);
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

constexpr WORD kShortHeader = 3101;
constexpr WORD kCountBeyondData = 3102;
constexpr WORD kHugeCount = 3103;
constexpr WORD kZeroWidth = 3104;
constexpr WORD kZeroHeight = 3105;
constexpr WORD kShortBitmap = 3106;
constexpr WORD kOddSizeNoBitmap = 3107;

void RegisterDamagedToolbars() {
    static const bool done = [] {
        static RawResources raw;
        raw.Add(241, kShortHeader, {1, 0, 16, 0, 15});
        raw.Add(241, kCountBeyondData, ToolbarBytes(16, 15, 10, {ID_TEST_CMD1, ID_TEST_CMD2, ID_TEST_CMD3}));
        raw.Add(241, kHugeCount, ToolbarBytes(16, 15, 0xFFFF, {ID_TEST_CMD1, ID_TEST_CMD2}));
        raw.Add(241, kZeroWidth, ToolbarBytes(0, 15, 2, {ID_TEST_CMD1, ID_TEST_CMD2}));
        raw.Add(241, kZeroHeight, ToolbarBytes(16, 0, 2, {ID_TEST_CMD1, ID_TEST_CMD2}));
        raw.Add(241, kShortBitmap, ToolbarBytes(16, 15, 3, {ID_TEST_CMD1, ID_TEST_CMD2, ID_TEST_CMD3}));
        raw.Add(2, kShortBitmap, ShortBitmapBytes());
        raw.Add(241, kOddSizeNoBitmap, ToolbarBytes(20, 18, 2, {ID_TEST_CMD1, ID_TEST_CMD2}));
        raw.Register();
        return true;
    }();
    (void)done;
}

}  // namespace

TEST(ToolbarLoading, ResourceGivesButtonsImagesAndSizes) {
    CToolbarStateGuard state;
    CProbeToolBar bar;
    // Images an earlier test of the process loaded are found where they
    // are; else they are appended to the shared strip.
    const int known = CRuzaToolBar::GetImages().GetResourceOffset(IDR_TEST_BAR);
    const int before = CRuzaToolBar::GetImages().GetCount();
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR));
    EXPECT_EQ(LoadedIds(bar), (std::vector<UINT>{ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0,
                                                  ID_TEST_CMD5, ID_TEST_CMD6}));
    EXPECT_EQ(CRuzaToolBar::GetImages().GetCount(), known < 0 ? before + 6 : before);
    const int offset = bar.GetImageOffset();
    EXPECT_EQ(offset, known < 0 ? before : known);
    // Images run over the commands; separators take none.
    const int images[] = {0, 1, -1, 2, 3, -1, 4, 5};
    for (int i = 0; i < 8; ++i) {
        if (images[i] < 0) {
            EXPECT_NE(bar.GetButtonStyle(i) & TBBS_SEPARATOR, 0u) << i;
            continue;
        }
        EXPECT_EQ(bar.GetButton(i)->m_iImage, offset + images[i]) << i;
        int image = -1;
        EXPECT_TRUE(CRuzaToolBar::GetDefaultImage(bar.GetItemID(i), image));
        EXPECT_EQ(image, offset + images[i]);
        EXPECT_EQ(CRuzaCommandManager::GetInstance()->GetCmdImage(bar.GetItemID(i), FALSE), offset + images[i]);
    }
    // 16 x 15 images make buttons of 22 x 21.
    EXPECT_EQ(CRuzaToolBar::GetBaseButtonSize(), CSize(22, 21));
    EXPECT_EQ(CRuzaToolBar::GetBaseImageSize(), CSize(16, 15));
    EXPECT_EQ(bar.GetResourceID(), (UINT)IDR_TEST_BAR);
}

TEST(ToolbarLoading, SecondBarAppendsToTheSharedStrips) {
    CToolbarStateGuard state;
    CProbeToolBar first;
    CProbeToolBar second;
    ASSERT_TRUE(first.LoadToolBar(IDR_TEST_BAR));
    // Earlier tests of the process may have loaded the second bar's images:
    // then they are found where they are, else appended after the others.
    const CRuzaToolBarImages& images = CRuzaToolBar::GetImages();
    const int known = images.GetResourceOffset(IDR_TEST_BAR_SECOND);
    const int count = images.GetCount();
    ASSERT_TRUE(second.LoadToolBar(IDR_TEST_BAR_SECOND));
    if (known < 0) {
        EXPECT_EQ(second.GetImageOffset(), count);
        EXPECT_EQ(images.GetCount(), count + 3);
    } else {
        EXPECT_EQ(second.GetImageOffset(), known);
        EXPECT_EQ(images.GetCount(), count);  // never loaded twice
    }
    // The two bars' images do not overlap.
    EXPECT_TRUE(second.GetImageOffset() >= first.GetImageOffset() + 6 ||
                second.GetImageOffset() + 3 <= first.GetImageOffset());
    EXPECT_EQ(second.GetButton(0)->m_iImage, second.GetImageOffset());
    EXPECT_EQ(second.GetButton(2)->m_iImage, second.GetImageOffset() + 2);
    // The first bar's images stay where they were.
    EXPECT_EQ(first.GetButton(0)->m_iImage, first.GetImageOffset());
}

TEST(ToolbarLoading, ButtonSizeFollowsTheDpiScaleButImagesDoNot) {
    CToolbarStateGuard state;
    GetGlobalData().dpiScale = 1.5;
    GetGlobalData().imageScaling = TRUE;
    CProbeToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR_SECOND));
    // 22 x 1.5 + 0.5 = 33.5 and 21 x 1.5 + 0.5 = 32, truncated.
    EXPECT_EQ(CRuzaToolBar::GetBaseButtonSize(), CSize(33, 32));
    EXPECT_EQ(CRuzaToolBar::GetBaseImageSize(), CSize(16, 15));

    // With image scaling off the factor is 1.0.
    GetGlobalData().imageScaling = FALSE;
    CProbeToolBar plain;
    ASSERT_TRUE(plain.LoadToolBar(IDR_TEST_BAR_SECOND));
    EXPECT_EQ(CRuzaToolBar::GetBaseButtonSize(), CSize(22, 21));
}

TEST(ToolbarLoading, LockedBarKeepsStripsAndSizesOfItsOwn) {
    CToolbarStateGuard state;
    const int sharedBefore = CRuzaToolBar::GetImages().GetCount();
    const CSize sharedButton = CRuzaToolBar::GetBaseButtonSize();
    CProbeToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED));
    EXPECT_TRUE(bar.IsLocked());
    EXPECT_EQ(CRuzaToolBar::GetImages().GetCount(), sharedBefore);
    EXPECT_EQ(CRuzaToolBar::GetBaseButtonSize(), sharedButton);
    EXPECT_EQ(bar.m_ImagesLocked.GetCount(), 6);
    EXPECT_EQ(bar.m_ColdImagesLocked.GetCount(), 6);
    EXPECT_EQ(bar.m_DisabledImagesLocked.GetCount(), 6);
    EXPECT_EQ(bar.GetButtonSize(), CSize(22, 21));
    // A locked bar's buttons count from its own first image.
    EXPECT_EQ(bar.GetButton(0)->m_iImage, 0);
    EXPECT_EQ(bar.GetButton(7)->m_iImage, 5);
}

TEST(ToolbarLoading, LargeIconsDoubleTheCurrentSizes) {
    CToolbarStateGuard state;
    CProbeToolBar bar;
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR_SECOND));
    CRuzaToolBar::SetLargeIcons(TRUE);
    EXPECT_EQ(bar.GetButtonSize(), CSize(44, 42));
    EXPECT_EQ(bar.GetImageSize(), CSize(32, 30));
    bar.EnableLargeIcons(FALSE);  // the bar keeps the base sizes
    EXPECT_EQ(bar.GetButtonSize(), CSize(22, 21));
    bar.EnableLargeIcons(TRUE);
    CRuzaToolBar::SetLargeIcons(FALSE);
    EXPECT_EQ(bar.GetButtonSize(), CSize(22, 21));
}

TEST(ToolbarLoadingRefusal, DamagedDataIsRefusedAndChangesNothing) {
    RegisterDamagedToolbars();
    CToolbarStateGuard state;
    // The damaged data comes with a sound bitmap, so that only the data
    // can be what refuses it.
    const struct {
        const char* what;
        UINT id;
        UINT bitmap;
    } cases[] = {
        {"header cut short", kShortHeader, IDR_TEST_BAR},
        {"count beyond the data", kCountBeyondData, IDR_TEST_BAR},
        {"huge count", kHugeCount, IDR_TEST_BAR},
        {"zero image width", kZeroWidth, IDR_TEST_BAR},
        {"zero image height", kZeroHeight, IDR_TEST_BAR},
        {"no such toolbar", 3199, IDR_TEST_BAR},
    };
    for (const auto& c : cases) {
        CProbeToolBar bar;
        bar.InsertButton(CRuzaToolbarButton(ID_TEST_SECOND1, -1, _T("kept"), FALSE, TRUE));
        bar.InsertButton(CRuzaToolbarButton(ID_TEST_SECOND2, -1, _T("kept"), FALSE, TRUE));
        const int normal = CRuzaToolBar::GetImages().GetCount();
        const int cold = CRuzaToolBar::GetColdImages().GetCount();
        const CSize button = CRuzaToolBar::GetBaseButtonSize();
        const CSize image = CRuzaToolBar::GetBaseImageSize();
        const CSize stripImage = CRuzaToolBar::GetImages().GetImageSize();

        EXPECT_FALSE(bar.LoadToolBar(c.id, IDB_TEST_BAR_COLD, 0, FALSE, 0, 0, c.bitmap)) << c.what;
        EXPECT_EQ(LoadedIds(bar), (std::vector<UINT>{ID_TEST_SECOND1, ID_TEST_SECOND2})) << c.what;
        EXPECT_EQ(CRuzaToolBar::GetImages().GetCount(), normal) << c.what;
        EXPECT_EQ(CRuzaToolBar::GetColdImages().GetCount(), cold) << c.what;
        EXPECT_EQ(CRuzaToolBar::GetBaseButtonSize(), button) << c.what;
        EXPECT_EQ(CRuzaToolBar::GetBaseImageSize(), image) << c.what;
        EXPECT_EQ(CRuzaToolBar::GetImages().GetImageSize(), stripImage) << c.what;
        EXPECT_EQ(bar.GetResourceID(), 0u) << c.what;
    }
}

// A bitmap that does not load refuses the bar, but the sizes the data gave
// stay: the bar's own when locked, the shared ones otherwise.
TEST(ToolbarLoadingRefusal, AFailedBitmapKeepsTheSizesOfTheData) {
    RegisterDamagedToolbars();
    const struct {
        const char* what;
        UINT id;
        CSize image;
    } cases[] = {
        {"bitmap missing", kOddSizeNoBitmap, CSize(20, 18)},
        {"bitmap missing, sample", IDR_TEST_BAR_NO_BITMAP, CSize(16, 15)},
        {"bitmap cut short", kShortBitmap, CSize(16, 15)},
    };
    for (BOOL locked : {FALSE, TRUE}) {
        for (const auto& c : cases) {
            CToolbarStateGuard state;
            CRuzaToolBar::SetSizes(CSize(40, 38), CSize(34, 32));
            CProbeToolBar bar;
            bar.SetLockedSizes(CSize(40, 38), CSize(34, 32));
            bar.InsertButton(CRuzaToolbarButton(ID_TEST_SECOND1, -1, _T("kept"), FALSE, TRUE));
            const int normal = CRuzaToolBar::GetImages().GetCount();

            EXPECT_FALSE(bar.LoadToolBar(c.id, 0, 0, locked)) << c.what << locked;
            EXPECT_EQ(LoadedIds(bar), (std::vector<UINT>{ID_TEST_SECOND1})) << c.what << locked;
            EXPECT_EQ(CRuzaToolBar::GetImages().GetCount(), normal) << c.what << locked;
            EXPECT_EQ(bar.GetResourceID(), 0u) << c.what << locked;
            const CSize button = c.image + CSize(6, 6);
            EXPECT_EQ(bar.GetButtonSize(), button) << c.what << locked;
            EXPECT_EQ(bar.GetImageSize(), c.image) << c.what << locked;
            EXPECT_EQ(CRuzaToolBar::GetBaseButtonSize(), locked ? CSize(40, 38) : button) << c.what << locked;
            EXPECT_EQ(CRuzaToolBar::GetBaseImageSize(), locked ? CSize(34, 32) : c.image) << c.what << locked;
        }
    }
}
