// LoadIcon and the stock icons, and the late-bound services this platform
// declares but leaves unbound (theme, composition, gestures).
#include "core/module.h"
#include "user/dwmapi.h"
#include "user/gesture.h"
#include "user/user.h"
#include "user/uxtheme.h"

#include <gtest/gtest.h>

namespace {

// Checks which icons LoadIcon gives for stock ids, a program resource and bad names, and which
// functions the late-bound modules export. IconWidth measures an icon by its bitmap, giving -1
// when the handle is refused. Screen settings and registered exports are shared by the whole
// process: the DPI test puts 96 back, and the test that registers a theme module must run after
// the one that expects none.
int IconWidth(HICON icon) {
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return -1;
    BITMAP bm{};
    // An icon without a colour bitmap keeps its image in the mask, which has the same width, so
    // either one serves.
    GetObject(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    // Both bitmaps are the caller's to delete; the icon is left alone because it may be shared.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return bm.bmWidth;
}

TEST(LoadIcon, StockIdsGiveSharedIconsOfTheSystemSize) {
    LPCWSTR ids[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING, IDI_ERROR, IDI_QUESTION, IDI_WINLOGO};
    for (LPCWSTR id : ids) {
        HICON icon = LoadIcon(nullptr, id);
        ASSERT_NE(icon, nullptr) << (ULONG_PTR)id;
        EXPECT_EQ(LoadIcon(nullptr, id), icon);
        EXPECT_EQ(IconWidth(icon), GetSystemMetrics(SM_CXICON));
    }
    EXPECT_EQ(LoadIcon(nullptr, IDI_WARNING), TavGetStockIcon(TAVICON_EXCLAMATION, GetSystemMetrics(SM_CXICON)));
    EXPECT_EQ(LoadIcon(nullptr, IDI_WINLOGO), LoadIcon(nullptr, IDI_APPLICATION));
    EXPECT_NE(LoadIcon(nullptr, IDI_ERROR), LoadIcon(nullptr, IDI_QUESTION));
}

TEST(LoadIcon, StockIconsFollowTheDpi) {
    // At 192 DPI, twice the usual 96, an icon of 32 pixels becomes 64.
    TavSetScreen(1920, 1080, 32, 192);
    HICON icon = LoadIcon(nullptr, IDI_QUESTION);
    int width = IconWidth(icon);
    // The width is already saved, so the screen can be put back before the check and a failure
    // leaves no changed DPI behind.
    TavSetScreen(1920, 1080, 32, 96);
    EXPECT_EQ(width, 64);
}

TEST(LoadIcon, ApplicationIconFromResources) {
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(7));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconWidth(icon), 32);
    EXPECT_EQ(LoadIconA(GetModuleHandle(nullptr), MAKEINTRESOURCEA(7)), icon);
}

TEST(LoadIcon, BadNamesAreRefused) {
    struct Case {
        HINSTANCE inst;
        LPCWSTR name;
        DWORD error;
    };
    // A null name is a bad parameter with or without a module; an unknown id or string without a
    // module is a name not found.
    const Case cases[] = {
        {nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {nullptr, MAKEINTRESOURCE(123), ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, MAKEINTRESOURCE(32519), ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, L"APPICON", ERROR_RESOURCE_NAME_NOT_FOUND},
        {GetModuleHandle(nullptr), nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Clearing the error first keeps one left by an earlier case from satisfying the check.
        SetLastError(0);
        EXPECT_EQ(LoadIcon(c.inst, c.name), nullptr) << (ULONG_PTR)c.name;
        EXPECT_EQ(GetLastError(), c.error) << (ULONG_PTR)c.name;
    }
    SetLastError(0);
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(99)), nullptr);
    // Any error will do here, unlike in the table above, which fixes the exact code.
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(TavGetStockIcon(TAVICON_COUNT, 32), nullptr);
    EXPECT_EQ(TavGetStockIcon(TAVICON_HAND, 0), nullptr);
    // This sees the error of the last call only, the one asking for size 0.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST(UnboundServices, ThemeCompositionAndGesturesAreMissing) {
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(TAV_THEME_MODULE), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
    // The composition module is there, and says composition is off while
    // no display composes the windows: no frame can be extended.
    HMODULE dwm = LoadLibrary(TAV_COMPOSITION_MODULE);
    ASSERT_NE(dwm, nullptr);
    // Going through void (*)() lets the function pointer be cast to its real type without a
    // mismatch warning.
    auto enabled = (PFN_DwmIsCompositionEnabled)(void (*)())GetProcAddress(dwm, "DwmIsCompositionEnabled");
    auto extend = (PFN_DwmExtendFrameIntoClientArea)(void (*)())GetProcAddress(dwm, "DwmExtendFrameIntoClientArea");
    ASSERT_TRUE(enabled && extend);
    // Starting from TRUE proves that the call itself writes FALSE.
    BOOL on = TRUE;
    EXPECT_EQ(enabled(&on), S_OK);
    EXPECT_FALSE(on);
    EXPECT_EQ(enabled(nullptr), E_INVALIDARG);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"UnboundServicesTop";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    const MARGINS band{0, 0, 20, 0};
    // With a real window and margins, only composition being off can fail the call; the next two
    // show that bad arguments are still told apart from that.
    EXPECT_EQ(extend(top, &band), DWM_E_COMPOSITIONDISABLED);
    EXPECT_EQ(extend(top, nullptr), E_INVALIDARG);
    EXPECT_EQ(extend((HWND)0x7777, &band), E_HANDLE);
    DestroyWindow(top);
    // A loaded module need not have every function, so callers must test each pointer they look
    // up.
    EXPECT_EQ(GetProcAddress(dwm, "DwmDefWindowProc"), nullptr);
    HMODULE user32 = LoadLibrary(L"USER32.DLL");
    ASSERT_NE(user32, nullptr);
    for (const char* name : {"GetGestureInfo", "CloseGestureInfoHandle", "SetGestureConfig", "GetGestureConfig"})
        EXPECT_EQ(GetProcAddress(user32, name), nullptr) << name;
}

// S_FALSE marks the answer as coming from this fake rather than from an ordinary S_OK.
HRESULT WINAPI FakeCloseThemeData(HTHEME) { return S_FALSE; }

TEST(UnboundServices, ATestCanRegisterAThemeModule) {
    // Registering one export is enough to make the module loadable, here also by its short name;
    // functions not registered still come back null.
    TavRegisterExport(TAV_THEME_MODULE, "CloseThemeData", (void*)&FakeCloseThemeData);
    HMODULE theme = LoadLibrary(L"uxtheme");
    ASSERT_NE(theme, nullptr);
    auto close = (PFN_CloseThemeData)(void (*)())GetProcAddress(theme, "CloseThemeData");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close(nullptr), S_FALSE);
    EXPECT_EQ(GetProcAddress(theme, "OpenThemeData"), nullptr);
}

}  // namespace
