// What the tests of the flat look share: a fixture with tagged system
// colours (bar colours distinct from button colours) and a temporary flat
// look, and the colours its brushes and pens hold.
#pragma once

#include "../toolbars/MenuButtonProbe.h"
#include "BaseLookTest.h"

#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

namespace xplooktest {

using namespace baselooktest;

inline COLORREF BrushColor(CBrush& brush) {
    LOGBRUSH logBrush = {};
    brush.GetLogBrush(&logBrush);
    return logBrush.lbColor;
}

inline COLORREF PenColor(CPen& pen) {
    LOGPEN logPen = {};
    pen.GetLogPen(&logPen);
    return logPen.lopnColor;
}

// Whether two canvases of the same size hold the same pixels.
inline bool SameCanvas(const ProbeCanvas& a, const ProbeCanvas& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A bar window at (100, 100) holding one menu button 40 pixels wide, and
// the button's popup menu dropped below it, its left edge 5 pixels left of
// the button's.
class DroppedMenu {
public:
    DroppedMenu() = default;
    DroppedMenu(const DroppedMenu&) = delete;
    DroppedMenu& operator=(const DroppedMenu&) = delete;
    ~DroppedMenu() {
        button.SetPopup(NULL);
        if (menu != nullptr) {
            menu->DestroyWindow();  // the menu deletes itself with its window
        }
        bar.DestroyWindow();
    }
    // FALSE when a window cannot be made.
    BOOL Create() {
        if (!bar.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP, 100, 100, 200, 30, nullptr, nullptr)) {
            return FALSE;
        }
        button.m_rect.SetRect(10, 0, 50, 30);
        button.m_pWndParent = &bar;
        menu = new CRuzaPopupMenu;
        if (!menu->CreateEx(0, AfxRegisterWndClass(0), L"menu", WS_POPUP, CRect(105, 130, 255, 230))) {
            delete menu;
            menu = nullptr;
            return FALSE;
        }
        menu->m_pParentBtn = &button;
        menu->m_DropDirection = CRuzaPopupMenu::DropDirection::Bottom;
        button.SetPopup(menu);
        return TRUE;
    }

    CWnd bar;
    CMenuButtonProbe button;
    CRuzaPopupMenu* menu = nullptr;
};

// The flat look with its brush refresh reachable from the tests.
class CXPLookUnderTest : public CRuzaVisualManagerXP {
public:
    CXPLookUnderTest() : CRuzaVisualManagerXP(TRUE) {}
    void UpdateBrushesAndPensForTest() { UpdateBrushesAndPens(); }
};

class XPLookTest : public testing::Test {
protected:
    void SetUp() override {
        TavSetScreenSettings(1920, 1080, 32, 96);
        // The active manager exists before the colours are tagged: making
        // it re-reads the system colours.
        CRuzaVisualManager::GetInstance();
        SysColorTags::Apply();
        m_xp = new CXPLookUnderTest;
        DistinctBarColors();
        m_xp->OnUpdateSystemColors();
    }
    void TearDown() override {
        delete m_xp;
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
        GetGlobalData().isBlackHighContrast = FALSE;
        GetGlobalData().isWhiteHighContrast = FALSE;
        TavSetScreenSettings(1920, 1080, 32, 96);
        SysColorTags::Restore();
        CRuzaMenuGlyphImages::CleanUp();
    }
    // The screen depth; the system data reads it again (which also gives
    // the bar colours their system values back).
    void SetScreenBits(int bits) {
        TavSetScreenSettings(1920, 1080, bits, 96);
        GetGlobalData().UpdateSysColors();
        DistinctBarColors();
        m_xp->OnUpdateSystemColors();
    }
    // High contrast as the look sees it, the tagged colours kept.
    void SetHighContrast(BOOL black, BOOL white) {
        GetGlobalData().isBlackHighContrast = black;
        GetGlobalData().isWhiteHighContrast = white;
        m_xp->OnUpdateSystemColors();
    }

    CXPLookUnderTest* m_xp = nullptr;
};

}  // namespace xplooktest
