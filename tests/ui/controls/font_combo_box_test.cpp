// The font combo box with a fontconfig file of its own (a bitmap family
// made here and the system's DejaVu outline fonts): filled on creation and
// on subclassing in a dialog, empty and not owning its data on a toolbar,
// item sizes, the compare record (index -1 too), and the drawing: room and
// images by font kind, only the images the strip holds, colours by state.
#include "ControlsTestSupport.h"

#include "ui/controls/RuzaFontComboBox.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaFontDesc.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/controls/RuzaToolbarFontCombo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fontboxtest {

namespace fs = std::filesystem;

// An 8 x 8 cell bitmap font of one glyph, in the text bitmap format.
constexpr const char kFontBoxPixelFont[] = R"(STARTFONT 2.1
FONT -taviro-Taviro Box Pixel-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -1
STARTPROPERTIES 5
FAMILY_NAME "Taviro Box Pixel"
WEIGHT_NAME "Medium"
SPACING "C"
FONT_ASCENT 7
FONT_DESCENT 1
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 -1
BITMAP
18
24
42
42
7E
42
42
00
ENDCHAR
ENDFONT
)";

fs::path FontBoxFixtureDir() { return fs::temp_directory_path() / ("taviro-font-box-" + std::to_string(::getpid())); }

// Written before main: fontconfig reads its file once, at the first use.
const bool kFontBoxFixtureReady = [] {
    const fs::path dir = FontBoxFixtureDir();
    fs::create_directories(dir / "cache");
    std::ofstream(dir / "pixel.bdf") << kFontBoxPixelFont;
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                         "<fontconfig>\n  <dir>"
                                      << dir.string() << "</dir>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                      << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(FontBoxFixtureDir(), ignored);
    });
    return true;
}();

std::vector<CString> ListNames(CComboBox& box) {
    std::vector<CString> names;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString name;
        box.GetLBText(i, name);
        names.push_back(name);
    }
    return names;
}

const CRuzaFontDesc* DescOf(CComboBox& box, LPCTSTR name) {
    const int at = box.FindStringExact(-1, name);
    if (at < 0) return nullptr;
    return static_cast<const CRuzaFontDesc*>(box.GetItemDataPtr(at));
}

// Empties a filled box, deleting the font records it owns as its items' data.
void EmptyFontBox(CRuzaFontComboBox& box) {
    for (int index = 0; index < box.GetCount(); ++index)
        delete static_cast<CRuzaFontDesc*>(box.GetItemDataPtr(index));
    box.ResetContent();
}

class FontComboBoxFixtureTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kFontBoxFixtureReady);
        ControlsTest::SetUp();
    }
    void TearDown() override {
        CRuzaFontComboBox::m_bDrawUsingFont = FALSE;
        ControlsTest::TearDown();
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                    CBS_HASSTRINGS;
};

TEST_F(FontComboBoxFixtureTest, InADialogItFillsItselfOnCreationWithOneCopyPerFamily) {
    CRuzaFontComboBox box;
    ASSERT_TRUE(box.Create(kStyle, CRect(10, 10, 210, 200), &parent, 77));
    EXPECT_FALSE(box.IsToolBarMode());
    const std::vector<CString> names = ListNames(box);
    ASSERT_FALSE(names.empty());
    // In the enumeration's order, each family once.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const CString& a, const CString& b) { return std::wcscmp(a, b) < 0; }));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    // The kinds of the fixture's families.
    const CRuzaFontDesc* pixel = DescOf(box, _T("Taviro Box Pixel"));
    const CRuzaFontDesc* outline = DescOf(box, _T("DejaVu Sans"));
    ASSERT_NE(pixel, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(pixel->m_nType & (TRUETYPE_FONTTYPE | RASTER_FONTTYPE), RASTER_FONTTYPE);
    EXPECT_EQ(pixel->GetImageIndex(), -1);
    EXPECT_NE(outline->m_nType & TRUETYPE_FONTTYPE, 0);
    EXPECT_EQ(outline->GetImageIndex(), 3);  // TrueType OpenType
    // Copies: the shared list of the toolbar combos went with its user.
    EXPECT_TRUE(CRuzaToolbarFontCombo::GetFonts().empty());
    for (int i = 0; i < box.GetCount(); ++i) {
        const auto* desc = static_cast<const CRuzaFontDesc*>(box.GetItemDataPtr(i));
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->m_strName, names[(size_t)i]);
    }
    // Setup again (only TrueType) replaces the copies; the window frees
    // the last ones (the sanitizer run checks).
    ASSERT_TRUE(box.Setup(TRUETYPE_FONTTYPE));
    EXPECT_EQ(DescOf(box, _T("Taviro Box Pixel")), nullptr);
    EXPECT_NE(DescOf(box, _T("DejaVu Sans")), nullptr);
    // An empty font list (no printer fonts here): an empty combo.
    ASSERT_TRUE(box.Setup(DEVICE_FONTTYPE));
    EXPECT_EQ(box.GetCount(), 0);
    box.DestroyWindow();
}

TEST_F(FontComboBoxFixtureTest, ASubclassedComboFillsItselfToo) {
    HWND plain = ::CreateWindowEx(0, _T("COMBOBOX"), _T(""), kStyle, 10, 10, 200, 200, parent.GetSafeHwnd(),
                                  (HMENU)78, NULL, NULL);
    ASSERT_NE(plain, (HWND)NULL);
    EXPECT_EQ(::SendMessage(plain, CB_GETCOUNT, 0, 0), 0);
    CRuzaFontComboBox box;
    ASSERT_TRUE(box.SubclassWindow(plain));
    EXPECT_GT(box.GetCount(), 0);
    EXPECT_NE(DescOf(box, _T("DejaVu Sans")), nullptr);
    box.DestroyWindow();
}

TEST_F(FontComboBoxFixtureTest, OnAToolbarItStaysEmptyAndLeavesTheButtonsData) {
    CRuzaToolBar bar;
    ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1241));
    CRuzaFontComboBox box;
    ASSERT_TRUE(box.Create(kStyle, CRect(0, 0, 150, 200), &bar, 79));
    EXPECT_TRUE(box.IsToolBarMode());
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_FALSE(box.Setup());
    // The data of the items the button put in stay the button's.
    CRuzaFontDesc desc(_T("Owned"), _T(""), ANSI_CHARSET, 0, TRUETYPE_FONTTYPE);
    const int at = box.AddString(_T("Owned"));
    box.SetItemDataPtr(at, &desc);
    box.DestroyWindow();
    EXPECT_EQ(desc.m_strName, CString(_T("Owned")));  // not deleted (the sanitizer run checks)
    bar.DestroyWindow();
}

TEST_F(FontComboBoxFixtureTest, ItemsAreTheWindowsWidthAndAtLeastFifteenHigh) {
    CRuzaFontComboBox box;
    ASSERT_TRUE(box.Create(kStyle, CRect(10, 10, 190, 200), &parent, 80));
    CRuzaSystemData& data = GetGlobalData();
    const int savedHeight = data.textHeight;
    for (int textHeight : {8, 15, 23}) {
        data.textHeight = textHeight;
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_COMBOBOX;
        box.MeasureItem(&mis);
        EXPECT_EQ(mis.itemHeight, (UINT)std::max(textHeight, 15));
        EXPECT_EQ(mis.itemWidth, 180u);
    }
    data.textHeight = savedHeight;
    box.DestroyWindow();
}

TEST_F(FontComboBoxFixtureTest, CompareUsesTheTextsAndTheFaceNameOfANewItem) {
    CRuzaFontComboBox box;
    ASSERT_TRUE(box.Create(kStyle, CRect(10, 10, 190, 200), &parent, 81));
    EmptyFontBox(box);
    box.AddString(_T("Beta"));
    box.AddString(_T("alpha"));
    CRuzaFontDesc newcomer(_T("Alpha"), _T(""), ANSI_CHARSET, 0, TRUETYPE_FONTTYPE);
    struct Case {
        int first, second;
        const CRuzaFontDesc* data1;
        int sign;
    } cases[] = {
        {0, 1, nullptr, -1},     // "Beta" before "alpha": code points
        {1, 0, nullptr, 1},
        {0, 0, nullptr, 0},
        {-1, 0, &newcomer, -1},  // "Alpha" (the item data) before "Beta"
        {-1, 1, &newcomer, -1},
        {-1, 0, nullptr, -1},    // no data: an empty name
    };
    for (const Case& c : cases) {
        COMPAREITEMSTRUCT cis{};
        cis.CtlType = ODT_COMBOBOX;
        cis.itemID1 = (UINT)c.first;
        cis.itemData1 = (ULONG_PTR)c.data1;
        cis.itemID2 = (UINT)c.second;
        const int result = box.CompareItem(&cis);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first << " " << c.second;
    }
    box.DestroyWindow();
}

// Draws one item into a bitmap and reads it back.
class FontComboBoxDrawTest : public FontComboBoxFixtureTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 18;
    static constexpr COLORREF kBack = RGB(1, 2, 3);

    std::vector<COLORREF> Draw(CRuzaFontComboBox& box, int item, const CRuzaFontDesc* desc, UINT state) {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap bitmap;
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(kWidth, kHeight), NULL));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        dc.SetBkColor(kBack);
        // The combo's own font, as its window gives it.
        CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = (UINT)item;
        dis.itemState = state;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = CRect(0, 0, kWidth, kHeight);
        dis.itemData = (ULONG_PTR)desc;
        box.DrawItem(&dis);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(dc.GetPixel(x, y));
        EXPECT_EQ(dc.GetBkColor(), kBack);  // the DC's state comes back
        EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), GetGlobalData().fontRegular.GetSafeHandle());
        dc.SelectObject(oldFont);
        dc.SelectObject(old);
        return pixels;
    }
    // The leftmost column holding a pixel of neither fill colour; -1 none.
    static int FirstInk(const std::vector<COLORREF>& pixels, COLORREF fill) {
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) {
                const COLORREF c = pixels[(size_t)y * kWidth + x];
                if (c != fill && c != RGB(255, 255, 255)) return x;
            }
        return -1;
    }
    static int Count(const std::vector<COLORREF>& pixels, COLORREF clr) {
        return (int)std::count(pixels.begin(), pixels.end(), clr);
    }
};

// At high colour the strip's bitmap is missing: no kind shows an image and
// the strip is asked for again with every item. Below it the two-image strip
// (printer, TrueType) has no image 2 to 4, and those kinds keep only the
// room. Raster fonts never show an image.
TEST_F(FontComboBoxDrawTest, KindsKeepTheImagesRoomAndOnlyHeldImagesDraw) {
    const CRuzaFontDesc raster(_T("Wide Name"), _T(""), ANSI_CHARSET, 0, RASTER_FONTTYPE);
    const CRuzaFontDesc trueType(_T("Wide Name"), _T(""), ANSI_CHARSET, 0, TRUETYPE_FONTTYPE);
    const CRuzaFontDesc outline(_T("Wide Name"), _T(""), ANSI_CHARSET, 0, TRUETYPE_FONTTYPE,
                                CRuzaFontDesc::kTrueTypeOpenType);
    const CRuzaFontDesc type1(_T("Wide Name"), _T(""), ANSI_CHARSET, 0, TRUETYPE_FONTTYPE, CRuzaFontDesc::kType1);
    CRuzaSystemData& data = GetGlobalData();
    const int savedDepth = data.bitsPerPixel;
    for (int depth : {32, 8}) {
        data.bitsPerPixel = depth;
        CRuzaFontComboBox box;
        ASSERT_TRUE(box.Create(kStyle, CRect(10, 10, 170, 200), &parent, 82));
        EmptyFontBox(box);
        box.AddString(_T("Wide Name"));
        struct Case {
            const CRuzaFontDesc* desc;
            int textFrom;  // the name starts at or after this column
        } cases[] = {{nullptr, 0}, {&raster, 22}, {&trueType, 22}, {&outline, 22}, {&type1, 22}};
        for (const Case& c : cases) {
            const auto pixels = Draw(box, 0, c.desc, 0);
            const int ink = FirstInk(pixels, kBack);
            ASSERT_GE(ink, 0);
            const int image = c.desc != nullptr && c.desc != &raster ? c.desc->GetImageIndex() : -1;
            if (depth != 32 && (image == 0 || image == 1))
                EXPECT_LT(ink, 16) << depth << ": the kind's image " << image;
            else
                EXPECT_GE(ink, c.textFrom) << depth << ": an image the strip does not hold, " << image;
        }
        EXPECT_EQ(box.GetImages().GetCount(), depth == 32 ? 0 : 2);
        box.DestroyWindow();
    }
    data.bitsPerPixel = savedDepth;
}

TEST_F(FontComboBoxDrawTest, SelectionColoursAndTheNamesOwnFont) {
    CRuzaFontComboBox box;
    ASSERT_TRUE(box.Create(kStyle, CRect(10, 10, 170, 200), &parent, 83));
    const int at = box.FindStringExact(-1, _T("DejaVu Sans"));
    ASSERT_GE(at, 0);
    auto* desc = static_cast<const CRuzaFontDesc*>(box.GetItemDataPtr(at));
    const CRuzaSystemData& data = GetGlobalData();
    const auto selected = Draw(box, at, desc, ODS_SELECTED);
    EXPECT_GT(Count(selected, data.colorHighlight), kWidth * kHeight / 2);
    EXPECT_EQ(Count(selected, kBack), 0);
    const auto plain = Draw(box, at, desc, 0);
    EXPECT_GT(Count(plain, kBack), kWidth * kHeight / 2);
    EXPECT_EQ(Count(plain, data.colorHighlight), 0);
    // A negative index fills and draws nothing more.
    const auto none = Draw(box, -1, nullptr, 0);
    EXPECT_EQ(Count(none, kBack), kWidth * kHeight);
    // In its own font the name is drawn taller.
    auto inkRows = [](const std::vector<COLORREF>& pixels) {
        int rows = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[(size_t)y * kWidth + x] != kBack) {
                    ++rows;
                    break;
                }
        return rows;
    };
    CRuzaFontComboBox::m_bDrawUsingFont = TRUE;
    const auto ownFont = Draw(box, at, desc, 0);
    EXPECT_GT(inkRows(ownFont), inkRows(plain));
    box.DestroyWindow();
}

}  // namespace fontboxtest
