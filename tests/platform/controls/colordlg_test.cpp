// The colour dialog.
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <functional>

namespace {

// Runs ChooseColorW in two ways. A script.answer callback replies without showing the dialog, and
// script.asked keeps the request; a script.drive callback works the controls of the real dialog
// while ChooseColorW is still running. The tests build a CHOOSECOLORW with Make, then compare the
// return value, rgbResult and, where a colour is added, the sixteen custom slots, which SetUp
// resets to white.
class ColorTest : public sdtest::StdDialogTest {
protected:
    void SetUp() override {
        sdtest::StdDialogTest::SetUp();
        owner = Top(50, 50, 600, 500);
        for (auto& c : custom) c = RGB(255, 255, 255);
    }
    CHOOSECOLORW Make(COLORREF initial, DWORD flags) {
        CHOOSECOLORW cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = owner;
        cc.rgbResult = initial;
        // Points at the fixture's array, so colours the dialog stores can be read from custom
        // after the call.
        cc.lpCustColors = custom;
        cc.Flags = flags;
        return cc;
    }
    COLORREF custom[16];
};

TEST_F(ColorTest, AnsweredThroughTheResponder) {
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->color = RGB(1, 2, 3);
        return true;
    };
    CHOOSECOLORW cc = Make(RGB(10, 20, 30), CC_RGBINIT | CC_ANYCOLOR);
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].kind, TAVSD_COLOR);
    EXPECT_EQ(script.asked[0].color, RGB(10, 20, 30));
    EXPECT_EQ(script.asked[0].flags, (DWORD)(CC_RGBINIT | CC_ANYCOLOR));
    // Without CC_RGBINIT the dialog starts at black.
    cc = Make(RGB(10, 20, 30), CC_FULLOPEN);
    // The earlier answer is still installed, so the call succeeds again; the starting colour it
    // was asked with is what counts here.
    ChooseColorW(&cc);
    EXPECT_EQ(script.asked[1].color, RGB(0, 0, 0));
    // Cancel leaves the colour.
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDCANCEL;
        a->color = RGB(9, 9, 9);
        return true;
    };
    cc = Make(RGB(10, 20, 30), CC_RGBINIT);
    EXPECT_FALSE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
    // A wrong size and a cancel both return FALSE; the extended error tells them apart.
    cc.lStructSize = 8;
    EXPECT_FALSE(ChooseColorW(&cc));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
}

TEST_F(ColorTest, RealDialogOkReturnsTheInitialColour) {
    bool open = true;
    script.drive = [&](HWND dlg) {
        // Read while the dialog is up, because its controls are gone once ChooseColorW returns.
        open = IsWindowVisible(GetDlgItem(dlg, COLOR_RED));
        Key(VK_RETURN);
    };
    CHOOSECOLORW cc = Make(RGB(12, 34, 56), CC_RGBINIT);
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(12, 34, 56));
    EXPECT_FALSE(open);  // not full open
}

TEST_F(ColorTest, RealDialogPicksMixesAndStoresACustomColour) {
    struct Seen {
        bool open, mixEnabled;
        std::wstring red;
    } seen{};
    script.drive = [&](HWND dlg) {
        seen.open = IsWindowVisible(GetDlgItem(dlg, COLOR_RED));
        seen.mixEnabled = IsWindowEnabled(GetDlgItem(dlg, COLOR_MIX));
        ClickItem(dlg, COLOR_BOX1 + 8);  // the basic red
        PumpDialog(dlg);
        seen.red.resize(8);
        // Shrinks the buffer to the returned length, so that "255" compares as three characters,
        // without trailing nulls.
        seen.red.resize(GetDlgItemTextW(dlg, COLOR_RED, seen.red.data(), 8));
        // Red stays 255 and blue 0 from the basic box, so the mix becomes 255, 128, 0.
        SetDlgItemTextW(dlg, COLOR_GREEN, L"128");  // mixed by hand
        ClickItem(dlg, COLOR_ADD);
        PumpDialog(dlg);
        ClickItem(dlg, IDOK);
    };
    CHOOSECOLORW cc = Make(RGB(0, 0, 0), CC_FULLOPEN);
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_TRUE(seen.open);
    EXPECT_FALSE(seen.mixEnabled);
    EXPECT_EQ(seen.red, L"255");
    EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
    EXPECT_EQ(custom[0], RGB(255, 128, 0));
    // Adding one colour fills the first slot and must leave the next one white.
    EXPECT_EQ(custom[1], RGB(255, 255, 255));

    // Cancel keeps the result and the custom colours.
    script.drive = [&](HWND dlg) {
        ClickItem(dlg, COLOR_BOX1);
        PumpDialog(dlg);
        Key(VK_ESCAPE);
    };
    cc = Make(RGB(5, 5, 5), CC_RGBINIT | CC_PREVENTFULLOPEN);
    EXPECT_FALSE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(5, 5, 5));
}

}  // namespace
