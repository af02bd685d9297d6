// The Office 2007 look's style choice and load: which resource it reads,
// when it reads none, the nested first load, the statics across looks, the
// power resume, and what every load gives back.
#include "LookTest.h"

#include "gdi/afxgdi.h"

#include <stdexcept>

namespace lookstest {

COLORREF GlyphColor(int state) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(20, 20, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    // Glyph 5, the close cross, has pixels of the glyph colour only.
    CRuzaMenuGlyphImages::Draw(&dc, 5, CPoint(0, 0), state);
    COLORREF found = RGB(255, 255, 255);
    for (int y = 0; y < 20 && found == RGB(255, 255, 255); ++y)
        for (int x = 0; x < 20 && found == RGB(255, 255, 255); ++x)
            found = dc.GetPixel(x, y);
    dc.SelectObject(previous);
    return found;
}

namespace {

using LookLoadTest = LookTest;

TEST_F(LookLoadTest, StyleResourceNames) {
    const struct {
        int style;
        const wchar_t* name;
    } cases[] = {{0, L"BLUE_ZER_IVO_OFFICE2007_STYLE"},  {1, L"BLACK_ZER_IVO_OFFICE2007_STYLE"},
                 {2, L"AQUA_ZER_IVO_OFFICE2007_STYLE"},  {3, L"SILVER_ZER_IVO_OFFICE2007_STYLE"},
                 {4, L"ZER_IVO_OFFICE2007_STYLE"},       {7, L"ZER_IVO_OFFICE2007_STYLE"},
                 {-1, L"ZER_IVO_OFFICE2007_STYLE"}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(CRuzaVisualManager2007::GetStyleResourceID(c.style).GetString()), c.name) << c.style;
    }
}

// The load rules as one table: each row chooses a style and a display, makes
// the look active and says what it loaded.
TEST_F(LookLoadTest, LoadRules) {
    struct Case {
        const char* name;
        int style;
        int bits;
        BOOL highContrast;
        BOOL loaded;
        int type;
        const wchar_t* prefix;
        int menuBorder;
    } cases[] = {
        // VERSION 2007 with TYPE 1 and a blank-padded prefix.
        {"full style", 0, 32, FALSE, TRUE, 10, L"T_", 3},
        {"no STYLE element", 1, 32, FALSE, FALSE, 20, L"", 1},
        {"VERSION 2010", 2, 32, FALSE, FALSE, 20, L"", 1},
        {"missing resource", 3, 32, FALSE, FALSE, 20, L"", 1},
        {"index 7: no VERSION, read in full", 7, 32, FALSE, TRUE, 20, L"", 1},
        // The display conditions are checked on each load; the index, the
        // module, the prefix and the style type stay.
        {"8 bits per pixel", 0, 8, FALSE, FALSE, 10, L"T_", -1},
        {"high contrast", 0, 32, TRUE, FALSE, 10, L"T_", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ActivateOther();
        EXPECT_TRUE(CRuzaVisualManager2007::SetStyle(c.style)) << "another look is active: only stored";
        EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), c.style);
        LookProbe* look = Activate();
        if (c.bits != 32 || c.highContrast) {
            TavSetScreenSettings(1920, 1080, c.bits, 96);
            GetGlobalData().UpdateSysColors();
            GetGlobalData().isBlackHighContrast = c.highContrast;
            look->OnUpdateSystemColors();
        }
        EXPECT_EQ(look->IsStyleLoaded(), c.loaded);
        EXPECT_EQ(look->m_nType, c.type);
        EXPECT_EQ(std::wstring(CRuzaVisualManager2007::GetResourcePrefix().GetString()), c.prefix);
        if (c.menuBorder >= 0) {
            EXPECT_EQ(look->GetMenuShadowDepth(), c.menuBorder);
        }
        EXPECT_EQ(look->GetRibbonQuickAccessToolbarMargin(), c.type == 10 ? 0 : 13);
        // Drawable queries follow the load; the minimize button follows the index.
        EXPECT_EQ(look->IsHighlightTabsAlways(), c.loaded);
        EXPECT_EQ(look->IsRibbonMinimizeButtonAlt(), c.style == 1);
        EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), c.style) << "the index is kept";
        TavSetScreenSettings(1920, 1080, 32, 96);
    }
}

TEST_F(LookLoadTest, SetStyleWithTheActiveLook) {
    LookProbe* look = Activate();
    ASSERT_TRUE(look->IsStyleLoaded());
    const int resets = look->m_nResets;
    // The same index with a recorded module reloads nothing.
    EXPECT_TRUE(CRuzaVisualManager2007::SetStyle(0));
    EXPECT_EQ(look->m_nResets, resets);
    // A style whose text is missing changes nothing.
    EXPECT_FALSE(CRuzaVisualManager2007::SetStyle(3));
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 0);
    EXPECT_TRUE(look->IsStyleLoaded());
    EXPECT_EQ(look->m_nResets, resets);
    // Another style loads at once.
    EXPECT_TRUE(CRuzaVisualManager2007::SetStyle(2));
    EXPECT_GT(look->m_nResets, resets);
    EXPECT_FALSE(look->IsStyleLoaded()) << "aqua's VERSION is 2010";
}

TEST_F(LookLoadTest, FirstLoadNestsAndDestroyingKeepsTheIndex) {
    ActivateOther();
    CRuzaVisualManager2007::SetStyle(0);
    LookProbe* look = Activate();
    // The outer load found no module, set the style (a nested load) and
    // read the style again.
    EXPECT_EQ(look->m_nResets, 2);
    EXPECT_TRUE(look->IsStyleLoaded());
    EXPECT_NE(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);

    CRuzaVisualManager2007::SetStyle(7);
    ActivateOther();
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 7) << "destruction keeps the index";
    EXPECT_EQ(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL) << "and forgets the module";
    EXPECT_TRUE(CRuzaVisualManager2007::GetResourcePrefix().IsEmpty());
    look = Activate();
    EXPECT_TRUE(look->IsStyleLoaded());
    EXPECT_NE(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);
}

TEST_F(LookLoadTest, PowerResumeLooksTheModuleUpAgain) {
    ActivateOther();
    CRuzaVisualManager2007::SetStyle(7);
    Activate();
    ASSERT_NE(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);
    GetGlobalData().Resume();
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 7);
    LookProbe* look = static_cast<LookProbe*>(CRuzaVisualManager::GetInstance());
    ASSERT_TRUE(look->IsKindOf(RUNTIME_CLASS(LookProbe)));
    EXPECT_TRUE(look->IsStyleLoaded());
    EXPECT_NE(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);

    // Without a default look nothing sets the style again: the clean-up
    // leaves no module and the first style.
    CRuzaVisualManager::SetDefaultManager(NULL);
    GetGlobalData().Resume();
    EXPECT_EQ(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 0);
}

// A reader that throws, as a platform exception would pass through.
class ThrowingLook : public LookProbe {
    DECLARE_DYNCREATE(ThrowingLook)
public:
    static bool s_throw;
    BOOL ParseStyleMenu(const CString& text) override {
        if (s_throw)
            throw std::runtime_error("reader failed");
        return LookProbe::ParseStyleMenu(text);
    }
};
IMPLEMENT_DYNCREATE(ThrowingLook, LookProbe)
bool ThrowingLook::s_throw = false;

TEST_F(LookLoadTest, LoadGivesModuleAndRetintBackOnEveryPath) {
    ActivateOther();
    CRuzaVisualManager2007::SetStyle(0);
    CRuzaVisualManager2007::SetResourceHandle(AfxGetResourceHandle());
    const HINSTANCE other = (HINSTANCE)(UINT_PTR)0x7777;
    AfxSetResourceHandle(other);
    LookProbe::m_clrBase = RGB(0, 0, 200);
    LookProbe::m_clrTarget = RGB(0, 150, 0);

    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(ThrowingLook));
    ThrowingLook* look = static_cast<ThrowingLook*>(CRuzaVisualManager::GetInstance());
    EXPECT_EQ(AfxGetResourceHandle(), other) << "a normal load";
    EXPECT_EQ(CRuzaTagManager::m_clrBase, (COLORREF)-1);

    ThrowingLook::s_throw = true;
    EXPECT_THROW(look->OnUpdateSystemColors(), std::runtime_error);
    ThrowingLook::s_throw = false;
    EXPECT_EQ(AfxGetResourceHandle(), other) << "the load ended by an exception";
    EXPECT_EQ(CRuzaTagManager::m_clrBase, (COLORREF)-1);
    EXPECT_EQ(CRuzaTagManager::m_clrTarget, (COLORREF)-1);
    EXPECT_FALSE(look->IsStyleLoaded());
}

TEST_F(LookLoadTest, EveryGlyphColourIsRestored) {
    const COLORREF grey = GlyphColor(1);
    const COLORREF black = GlyphColor(0);
    // The blue fixture's MENU recolours grey to red and black to its text.
    Activate();
    EXPECT_EQ(GlyphColor(1), RGB(255, 0, 0));
    EXPECT_EQ(GlyphColor(0), RGB(1, 2, 3));
    EXPECT_EQ(GlyphColor(5), RGB(1, 2, 3)) << "Black2 missing repeats Black";
    // A style without COLORS keeps nothing of the previous one's.
    CRuzaVisualManager2007::SetStyle(7);
    EXPECT_EQ(GlyphColor(1), grey);
    EXPECT_EQ(GlyphColor(0), RGB(4, 5, 6)) << "its MENU/TextNormal";
    // Switching to another look restores every state.
    CRuzaVisualManager2007::SetStyle(0);
    ActivateOther();
    EXPECT_EQ(GlyphColor(1), grey);
    EXPECT_EQ(GlyphColor(0), black);
    EXPECT_EQ(GlyphColor(5), black);
}

TEST_F(LookLoadTest, ResetEmptiesWhatTheStyleGave) {
    LookProbe* look = Activate();
    ASSERT_TRUE(look->IsStyleLoaded());
    look->m_ActivateFlag.SetAt((HWND)(UINT_PTR)0x10, FALSE);
    look->m_toolTip.m_bToolTipParams = TRUE;
    look->ResetStyle();
    EXPECT_FALSE(look->IsStyleLoaded());
    EXPECT_EQ(look->m_ActivateFlag.GetCount(), 0);
    EXPECT_FALSE(look->m_toolTip.m_bToolTipParams);
    EXPECT_FALSE(std::get<CRuzaControlRenderer*>(look->Find("MENU/ItemBack"))->IsValid());
    EXPECT_EQ(std::get<CRuzaToolBarImages*>(look->Find("MENU/ItemCheck"))->GetStripBitmap(), (HBITMAP)NULL);
    EXPECT_EQ(look->m_grid.m_GridColors.m_EvenColors.m_clrFill, (COLORREF)-1);
    EXPECT_EQ(*std::get<COLORREF*>(look->Find("TABS/3D/Face")), 0xFF000000u);
    EXPECT_EQ(*std::get<COLORREF*>(look->Find("RIBBON/MAIN/Bkgnd")), 0xFF000000u);
    EXPECT_EQ(*std::get<COLORREF*>(look->Find("PLANNER/TODAY/BorderColor")), RGB(238, 147, 17));
}

}  // namespace
}  // namespace lookstest
