// The font combos: descriptions and their images, the shared sorted list
// and its filters, enumeration whenever the list is empty, the items by
// font kind, the archive of the font-name combo, and the font combo box.
#include "ToolbarTestSupport.h"

#include "core/file.h"
#include "ui/controls/RuzaFontComboBox.h"
#include "ui/toolbars/RuzaFontDesc.h"
#include "ui/controls/RuzaToolbarFontCombo.h"
#include "ui/controls/RuzaToolbarFontSizeCombo.h"

namespace fontcombotest {

using Bytes = std::vector<BYTE>;

// The structure starts zeroed and at most 31 characters are copied, so the face name is terminated
// even when the given name is too long.
LOGFONT Face(LPCTSTR name, BYTE charSet = ANSI_CHARSET, BYTE pitch = VARIABLE_PITCH | FF_SWISS) {
    LOGFONT lf{};
    wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitch;
    return lf;
}

// Full names in the order of the shared list, with the script in brackets where there is one. This
// reads the list behind the combos, while Items reads what one combo shows.
std::vector<CString> Names() {
    std::vector<CString> names;
    for (const CRuzaFontDesc* desc : CRuzaToolbarFontCombo::GetFonts()) names.push_back(desc->GetFullName());
    return names;
}

std::vector<CString> Items(const CRuzaToolbarComboBoxButton& combo) {
    std::vector<CString> items;
    for (int i = 0; i < (int)combo.GetCount(); ++i) items.emplace_back(combo.GetItem(i));
    return items;
}

TEST(FontDesc, FullNameAndImageByKind) {
    // The rows fix the precedence. The device bit wins even beside TrueType; without either, an
    // outline flag alone gives no image (-1). Among TrueType fonts, PostScript OpenType beats
    // TrueType OpenType (2), which beats Type 1 (3); Type 1 alone gives 4 and no outline flag
    // gives 1.
    struct Case {
        int type, outline;
        int image;
    } cases[] = {
        {DEVICE_FONTTYPE, 0, 0},
        {DEVICE_FONTTYPE | TRUETYPE_FONTTYPE, 0, 0},
        {RASTER_FONTTYPE, 0, -1},
        {0, CRuzaFontDesc::kPostScriptOpenType, -1},
        {TRUETYPE_FONTTYPE, CRuzaFontDesc::kPostScriptOpenType | CRuzaFontDesc::kTrueTypeOpenType, 2},
        {TRUETYPE_FONTTYPE, CRuzaFontDesc::kTrueTypeOpenType | CRuzaFontDesc::kType1, 3},
        {TRUETYPE_FONTTYPE, CRuzaFontDesc::kType1, 4},
        {TRUETYPE_FONTTYPE, 0, 1},
    };
    for (const Case& c : cases) {
        const CRuzaFontDesc desc(_T("Face"), _T(""), 0, 0, c.type, c.outline);
        EXPECT_EQ(desc.GetImageIndex(), c.image) << c.type << " " << c.outline;
        const CRuzaFontDesc copy(desc);
        EXPECT_EQ(copy.GetImageIndex(), c.image);
    }
    EXPECT_EQ(CRuzaFontDesc(_T("Face"), _T("Greek"), 161, 0, 4).GetFullName(), CString(_T("Face (Greek)")));
    EXPECT_EQ(CRuzaFontDesc(_T("Face"), _T(""), 0, 0, 4).GetFullName(), CString(_T("Face")));
    // Every field has a value of its own, so a copy that mixes up charset and pitch, or name and
    // script, is noticed.
    const CRuzaFontDesc source(_T("N"), _T("S"), 7, 8, 4, CRuzaFontDesc::kType1);
    const CRuzaFontDesc copy(source);
    EXPECT_EQ(copy.m_strName + copy.m_strScript, CString(_T("NS")));
    EXPECT_EQ(copy.m_nCharSet, 7);
    EXPECT_EQ(copy.m_nPitchAndFamily, 8);
    EXPECT_EQ(copy.m_nOutlineType, CRuzaFontDesc::kType1);
}

TEST(FontList, AddFontKeepsOneSortedDescriptionPerFace) {
    CRuzaToolbarFontCombo user;  // counts as a user, enumerates nothing
    // The list is shared by all combos, so this also needs every combo of earlier tests to be
    // gone.
    ASSERT_TRUE(CRuzaToolbarFontCombo::GetFonts().empty());
    struct Case {
        LPCTSTR name;
        BYTE charSet;
        LPCTSTR script;
        BOOL added;
    } cases[] = {
        {_T("Mid"), ANSI_CHARSET, _T("Western"), TRUE},
        {_T("Alpha"), ANSI_CHARSET, _T("Western"), TRUE},
        {_T("Mid"), RUSSIAN_CHARSET, _T("Cyrillic"), FALSE},  // the first report stays
        {_T("mid"), ANSI_CHARSET, _T(""), TRUE},              // names are case-sensitive
        {_T("Zeta"), ANSI_CHARSET, _T(""), TRUE},
        {_T("Mac"), MAC_CHARSET, _T(""), FALSE},
        {_T("@Vertical"), ANSI_CHARSET, _T(""), TRUE},  // no double-byte support here
    };
    for (const Case& c : cases) {
        const LOGFONT lf = Face(c.name, c.charSet);
        EXPECT_EQ(user.AddFont(&lf, TRUETYPE_FONTTYPE, c.script), c.added) << (LPCSTR)CStringA(c.name);
    }
    // The order is by character code: '@' comes before the capitals and the capitals before small
    // letters, which puts "mid" after "Zeta".
    EXPECT_EQ(Names(), (std::vector<CString>{_T("@Vertical"), _T("Alpha (Western)"), _T("Mid (Western)"), _T("Zeta"),
                                             _T("mid")}));
    // The count goes by face name without the script: "Mid" is found although its full name is
    // "Mid (Western)".
    EXPECT_EQ(CRuzaToolbarFontCombo::GetFontsCount(_T("Mid")), 1);
    EXPECT_EQ(CRuzaToolbarFontCombo::GetFontsCount(_T("Nope")), 0);
    EXPECT_EQ(CRuzaToolbarFontCombo::GetFontsCount(nullptr), 0);
    EXPECT_EQ(user.AddFont(nullptr, TRUETYPE_FONTTYPE, _T("")), FALSE);
}

TEST(FontList, APitchFilterTakesOnlyFacesSharingABit) {
    CRuzaToolbarFontCombo fixed;  // no pitch filter
    CRuzaToolbarFontCombo filter(0, -1, TRUETYPE_FONTTYPE, DEFAULT_CHARSET, CBS_DROPDOWN, 0, FIXED_PITCH);
    // A combo built with arguments fills an empty list from the screen, so the list is emptied
    // once both combos exist and before the test's own faces go in.
    CRuzaToolbarFontCombo::ClearFonts();
    const LOGFONT mono = Face(_T("Mono"), ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    const LOGFONT sans = Face(_T("Sans"), ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    // FIXED_PITCH is bit 1. Mono carries it, while Sans has only the variable-pitch bit and its
    // family bits, so the mask leaves nothing and the face is refused.
    EXPECT_TRUE(filter.AddFont(&mono, TRUETYPE_FONTTYPE, _T("")));
    EXPECT_FALSE(filter.AddFont(&sans, TRUETYPE_FONTTYPE, _T("")));
    EXPECT_TRUE(fixed.AddFont(&sans, TRUETYPE_FONTTYPE, _T("")));
}

TEST(FontList, EachComboListsItsKindsAndTheListLivesWithItsUsers) {
    {
        CRuzaToolbarFontCombo user;
        const LOGFONT raster = Face(_T("Bitmap"));
        const LOGFONT outline = Face(_T("Outline"));
        const LOGFONT device = Face(_T("Printer"));
        user.AddFont(&raster, RASTER_FONTTYPE, _T(""));
        // The outline flag travels in the same type value as TRUETYPE_FONTTYPE; the description
        // separates it into m_nOutlineType, which is checked below.
        user.AddFont(&outline, TRUETYPE_FONTTYPE | CRuzaFontDesc::kTrueTypeOpenType, _T(""));
        user.AddFont(&device, DEVICE_FONTTYPE, _T(""));
        // The list is not empty: nothing more is enumerated.
        CRuzaToolbarFontCombo trueTypeOnly(0x7F01, -1, TRUETYPE_FONTTYPE);
        CRuzaToolbarFontCombo all(0x7F02, -1);
        // The type mask decides what a combo shows and not what the list holds: the raster and
        // printer faces are left out here but appear in the unfiltered combo.
        EXPECT_EQ(Items(trueTypeOnly), std::vector<CString>{_T("Outline")});
        EXPECT_EQ(Items(all), (std::vector<CString>{_T("Bitmap"), _T("Outline"), _T("Printer")}));
        EXPECT_EQ(CString(all.GetText()), CString(_T("Bitmap")));  // the first item
        const auto* data = reinterpret_cast<const CRuzaFontDesc*>(trueTypeOnly.GetItemData(0));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_nOutlineType, CRuzaFontDesc::kTrueTypeOpenType);
        EXPECT_EQ(CRuzaToolbarFontCombo::GetFonts().size(), 3u);  // the others stay for other combos
        // The three are user, trueTypeOnly and all. When the block ends the count falls to 0, and
        // the last one to go takes the descriptions with it.
        EXPECT_EQ(CRuzaToolbarFontCombo::GetLiveCount(), 3);
    }
    EXPECT_EQ(CRuzaToolbarFontCombo::GetLiveCount(), 0);
    EXPECT_TRUE(CRuzaToolbarFontCombo::GetFonts().empty());
}

TEST(FontList, AComboEnumeratesWhenItFindsTheListEmpty) {
    // A default-made combo counts as a user without enumerating; the next
    // combo still finds the families of the screen.
    CRuzaToolbarFontCombo first;
    // The user count is already above zero here while the list is still empty, so the decision to
    // enumerate has to rest on the list and not on the count.
    CRuzaToolbarFontCombo second(0x7F03, -1);
    ASSERT_FALSE(CRuzaToolbarFontCombo::GetFonts().empty());
    EXPECT_GT(second.GetCount(), 0);
    // Every screen family is listed once, in order.
    const std::vector<CString> names = Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const CString& a, const CString& b) { return std::wcscmp(a, b) < 0; }));
    // Each item must match exactly one description; a family reported once per charset would
    // otherwise be listed several times.
    for (int i = 0; i < (int)second.GetCount(); ++i)
        EXPECT_EQ(CRuzaToolbarFontCombo::GetFontsCount(second.GetItem(i)), 1) << i;
    // The platform's outline fonts are TrueType ones.
    const auto* desc = reinterpret_cast<const CRuzaFontDesc*>(second.GetItemData(0));
    ASSERT_NE(desc, nullptr);
    EXPECT_NE(desc->m_nType & TRUETYPE_FONTTYPE, 0);
}

TEST(FontComboArchive, NameComboStoresNoItemsAndRefillsOnLoad) {
    // Keeps the shared list alive with two known faces, so the combos below find it filled and the
    // fonts of the machine stay out of the test.
    CRuzaToolbarFontCombo user;
    const LOGFONT a = Face(_T("Able"));
    const LOGFONT b = Face(_T("Baker"));
    user.AddFont(&a, TRUETYPE_FONTTYPE, _T(""));
    user.AddFont(&b, TRUETYPE_FONTTYPE, _T(""));
    CRuzaToolbarFontCombo combo(0x7F04, -1, TRUETYPE_FONTTYPE, ANSI_CHARSET, CBS_DROPDOWN, 90);
    ASSERT_TRUE(combo.SelectItem(1));
    CRuzaToolbarButton plain;
    plain.CopyFrom(combo);
    CMemFile baseFile;
    {
        CArchive ar(&baseFile, CArchive::store);
        plain.Serialize(ar);
        ar.Close();
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        combo.Serialize(ar);
        ar.Close();
    }
    const UINT length = (UINT)file.GetLength();
    Bytes image(length);
    file.SeekToBegin();
    file.Read(image.data(), length);
    // No sentinel is written here, so the combo's own fields begin right at the length of the
    // plain button's image.
    const Bytes fields(image.begin() + (long)baseFile.GetLength(), image.end());
    // Neither an item count nor the item names are stored; "Baker" appears nowhere. The font types
    // and charset close the record, so a reader knows its filter only after the last field.
    const Bytes expected{
        90, 0, 0, 0,                                 // width
        0x02, 0, 0x20, 0x50,                         // style
        1, 0, 0, 0,                                  // selected
        0xFF, 0xFE, 0xFF, 4, 'A', 0, 'b', 0, 'l', 0, 'e', 0,  // current text: the first item
        150, 0, 0, 0,                                // drop-down height
        4, 0, 0, 0,                                  // font types
        ANSI_CHARSET,                                // charset
    };
    EXPECT_EQ(fields, expected);

    CRuzaToolbarFontCombo loaded;
    {
        // Declared before the file and the archive, so it is destroyed after them and the buffer
        // stays valid until the archive has closed.
        Bytes copy = image;
        CMemFile in(copy.data(), (UINT)copy.size());
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    // The names come from the shared list, filtered by the types and charset just read. The stored
    // index 1 must still hold after the refill, where it means "Baker".
    EXPECT_EQ(Items(loaded), (std::vector<CString>{_T("Able"), _T("Baker")}));
    EXPECT_EQ(loaded.GetCurSel(), 1);
    EXPECT_EQ(loaded.GetFontTypes(), TRUETYPE_FONTTYPE);
    EXPECT_EQ(loaded.GetCharSet(), ANSI_CHARSET);
}

class FontComboBoxTest : public ctltest::ControlsTest {};

TEST_F(FontComboBoxTest, OnItsOwnItListsCopiesAndFreesThem) {
    CRuzaFontComboBox box;
    // CBS_HASSTRINGS matters: an owner-drawn combo box without it keeps only the item data, and
    // GetLBText could not return the names compared below.
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 200, 200),
                           &parent, 77));
    ASSERT_TRUE(box.Setup());
    ASSERT_GT(box.GetCount(), 0);
    // The temporary combo was the last user, so the shared descriptions went with it. The box can
    // go on using its item data only because it holds copies, which the loop below reads after the
    // list is empty.
    EXPECT_TRUE(CRuzaToolbarFontCombo::GetFonts().empty());  // the temporary combo is gone
    for (int i = 0; i < box.GetCount(); ++i) {
        const auto* desc = static_cast<const CRuzaFontDesc*>(box.GetItemDataPtr(i));
        ASSERT_NE(desc, nullptr);
        CString name;
        box.GetLBText(i, name);
        EXPECT_EQ(desc->m_strName, name);
    }
    box.DestroyWindow();  // frees the copies (the sanitizer run checks)
}

TEST_F(FontComboBoxTest, InsideAToolbarTheButtonFillsIt) {
    tbtest::CProbeToolBar bar;
    ASSERT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1239));
    auto* sizes = new CRuzaToolbarFontSizeCombo;
    sizes->m_nID = 0x7F05;
    // Filled before the button joins the bar, so the items are already there when its combo box
    // window is made.
    for (LPCTSTR size : {_T("8"), _T("10"), _T("12")}) sizes->AddItem(size);
    ASSERT_NE(bar.AddButton(sizes), nullptr);
    // The cast gives NULL for any other class, so the next check proves that the size combo
    // creates a font combo box as its window.
    auto* box = DYNAMIC_DOWNCAST(CRuzaFontComboBox, sizes->GetComboBox());
    ASSERT_NE(box, nullptr);
    // Inside a toolbar Setup declines and adds nothing: the three sizes stay as the button put
    // them, with no font names among them.
    EXPECT_FALSE(box->Setup());
    EXPECT_EQ(box->GetCount(), 3);
    bar.DestroyWindow();
}

}  // namespace fontcombotest
