// The docking wrapper: the key its name is kept under, the name saved and
// loaded with the pane's state (which loads even without the name's key),
// what a wrapped bar passes on, and the wrapped window filling the client.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <gtest/gtest.h>

namespace {

// The trailing backslash matters: the wrapper's key name is joined straight onto the path, as the
// "P\\" cases below show.
constexpr TCHAR kWrapperTestPath[] = _T("SOFTWARE\\TaviroTests\\WrapperState\\");

class DockingWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted earlier run may have left, so that a load can only find what
        // the same test saved.
        DeleteKeys();
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, L"wrappers", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500)));
        frame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the handle may be
        // NULL here. The wrappers are locals of the test body and are gone before the frame's
        // window is destroyed.
        if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        dockingtest::Pump();
        DeleteKeys();
    }
    static void DeleteKeys() {
        CRuzaRegistryHolder holder;
        holder.Create(FALSE, FALSE).DeleteKey(kWrapperTestPath, FALSE);
    }
    BOOL Make(CRuzaDockingCBWrapper& wrapper, LPCTSTR name, UINT id) {
        return wrapper.CreateWithRect(name, frame, CRect(0, 0, 200, 150), TRUE, id, WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    }
    static CString Text(CWnd& window) {
        CString text;
        window.GetWindowText(text);
        return text;
    }
    CRuzaFrameWnd* frame = nullptr;
};

}  // namespace

// The index is written in decimal and the id in lowercase hexadecimal. Without the dash, index
// 1001 with id 0x5 and index 100 with id 0x15 would both end in "10015" and share one key. An id
// of -1 drops its part and the dash before it.
TEST(DockingWrapperKeys, DecimalAndHexadecimalPartsNeverRunTogether) {
    const struct {
        int index;
        UINT id;
        const TCHAR* key;
    } cases[] = {
        {1001, 0x5, _T("P\\RuzaDockingCBWrapper-1001-5")},
        {1001, 0x1A, _T("P\\RuzaDockingCBWrapper-1001-1a")},
        {100, 0x15, _T("P\\RuzaDockingCBWrapper-100-15")},
        {1001, (UINT)-1, _T("P\\RuzaDockingCBWrapper-1001")},
        {-1, (UINT)-1, _T("P\\RuzaDockingCBWrapper-77")},
    };
    // The last argument, 77, stands in for the index only when that is -1, as in the final case.
    for (const auto& c : cases)
        EXPECT_EQ(CRuzaDockingCBWrapper::BuildWrapperKey(_T("P\\"), c.index, c.id, 77), CString(c.key)) << c.key;
}

TEST_F(DockingWrapper, TheNameComesBackWithThePanesState) {
    CRuzaDockingCBWrapper saved;
    ASSERT_TRUE(Make(saved, L"Output", 300));
    ASSERT_TRUE(saved.SaveState(kWrapperTestPath, 1001, 5));
    CRuzaDockingCBWrapper loaded;
    // The window id and the text both differ from the saved wrapper's, so the match below shows
    // that the index and id passed to LoadState select the state.
    ASSERT_TRUE(Make(loaded, L"placeholder", 301));
    EXPECT_TRUE(loaded.LoadState(kWrapperTestPath, 1001, 5));
    EXPECT_EQ(Text(loaded), CString(L"Output"));
    EXPECT_TRUE(loaded.IsRestoredFromRegistry());
}

TEST_F(DockingWrapper, AnEmptyNameLeavesTheTextAndAMissingNameKeyStillLoadsTheState) {
    CRuzaDockingCBWrapper saved;
    ASSERT_TRUE(Make(saved, L"", 300));
    ASSERT_TRUE(saved.SaveState(kWrapperTestPath, 7, (UINT)-1));
    CRuzaDockingCBWrapper loaded;
    ASSERT_TRUE(Make(loaded, L"Kept", 301));
    EXPECT_TRUE(loaded.LoadState(kWrapperTestPath, 7, (UINT)-1));
    EXPECT_EQ(Text(loaded), CString(L"Kept"));

    // The wrapper's own key gone: the pane's state still loads.
    {
        CRuzaRegistryHolder holder;
        // Index and id must repeat those given to SaveState to reach the same key. The fallback 0
        // goes unused because the index is 7.
        const CString key = CRuzaDockingCBWrapper::BuildWrapperKey(kWrapperTestPath, 7, (UINT)-1, 0);
        ASSERT_TRUE(holder.Create(FALSE, FALSE).DeleteKey(key, FALSE));
    }
    CRuzaDockingCBWrapper again;
    ASSERT_TRUE(Make(again, L"Again", 302));
    EXPECT_TRUE(again.LoadState(kWrapperTestPath, 7, (UINT)-1));
    EXPECT_TRUE(again.IsRestoredFromRegistry());
    EXPECT_EQ(Text(again), CString(L"Again"));
}

TEST_F(DockingWrapper, AWrappedBarPassesOnItsSidesAndStateAPlainWindowDocksAnywhere) {
    CRuzaDockingControlBar bar;
    ASSERT_TRUE(bar.CreateWithRect(L"inner", frame, CRect(0, 0, 100, 100), TRUE, 310,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    bar.SetRestoredFromRegistry(TRUE);
    bar.SetSavedDockedRect(CRect(1, 2, 30, 40));
    CRuzaDockingCBWrapper wrapsBar;
    ASSERT_TRUE(Make(wrapsBar, L"bar", 311));
    // Bottom is in neither the bar's sides nor its own later result, so the check below shows that
    // wrapping replaced the wrapper's setting.
    wrapsBar.EnableDocking(CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(wrapsBar.SetWrappedWnd(&bar));
    EXPECT_EQ(wrapsBar.GetWrappedWnd(), &bar);
    EXPECT_EQ(bar.GetParent(), &wrapsBar);
    EXPECT_EQ(wrapsBar.GetEnabledAlignment(), (DWORD)(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP));
    EXPECT_TRUE(wrapsBar.IsRestoredFromRegistry());
    EXPECT_EQ(wrapsBar.GetSavedDockedRect(), CRect(1, 2, 30, 40));
    EXPECT_EQ(wrapsBar.GetRecentVisibleState(), bar.GetRecentVisibleState());

    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 312));
    CRuzaDockingCBWrapper wrapsPlain;
    ASSERT_TRUE(Make(wrapsPlain, L"plain", 313));
    wrapsPlain.EnableDocking(CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(wrapsPlain.SetWrappedWnd(&plain));
    // A plain window has no docking sides of its own to pass on, so the bottom-only setting gives
    // way to every side.
    EXPECT_EQ(wrapsPlain.GetEnabledAlignment(), (DWORD)CBRS_ALIGN_ANY);
    // Resizing the wrapper fills its client area with the wrapped window.
    wrapsPlain.SetWindowPos(NULL, 0, 0, 180, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client, inner;
    wrapsPlain.GetClientRect(client);
    plain.GetWindowRect(inner);
    // GetWindowRect answers in screen coordinates, while the client rectangle starts at (0, 0);
    // both must be in the wrapper's client coordinates to compare.
    wrapsPlain.ScreenToClient(inner);
    EXPECT_EQ(inner, client);
    // Locals are destroyed in reverse order, so wrapsPlain would go before plain; the child window
    // is ended here while its parent still exists.
    plain.DestroyWindow();
}
