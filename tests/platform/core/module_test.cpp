/*
 * Checks looking up modules and their exports by name, the handle of the executable, and the
 * system facts reported to callers. Fake functions are registered during static initialisation,
 * before any test runs. The tests then load the modules under several spellings and call the
 * functions through the pointers they get back.
 */
#include "core/module.h"

#include <gtest/gtest.h>

namespace {

// The result depends on argument order, so a wrong calling convention shows: (4, 2) gives 42,
// swapped it would be 24.
int WINAPI FakeBlend(int a, int b) { return a * 10 + b; }
int WINAPI FakeVersion() { return 6; }

// Registered the way other areas do: at static initialisation.
const bool g_registered = [] {
    TavRegisterExport(L"tavtest32.dll", "FakeBlend", (void*)&FakeBlend);
    // Upper case and no extension still name the module of the line above, so both exports are
    // found under one module.
    TavRegisterExport(L"TAVTEST32", "FakeVersion", (void*)&FakeVersion);
    // A module with no exports still loads, but finds no functions.
    TavRegisterModule(L"tavempty.dll");
    return true;
}();

TEST(Modules, ExportsAreFoundByModuleAndName) {
    ASSERT_TRUE(g_registered);
    // Letter case, a missing extension and a leading folder make no difference to which module is
    // found.
    for (const wchar_t* name : {L"tavtest32.dll", L"TAVTEST32.DLL", L"TavTest32", L"Z:\\windows\\system32\\tavtest32.dll"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        HMODULE h = LoadLibraryW(name);
        ASSERT_NE(h, nullptr);
        auto blend = reinterpret_cast<int(WINAPI*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(h, "FakeBlend")));
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend(4, 2), 42);
        EXPECT_EQ(GetModuleHandleW(name), h);
        EXPECT_TRUE(FreeLibrary(h));
    }
    HMODULE h = LoadLibraryA("tavtest32");
    auto version = reinterpret_cast<int(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(h, "FakeVersion")));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 6);

    SetLastError(0);
    EXPECT_EQ(GetProcAddress(h, "fakeblend"), nullptr);  // names keep their case
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
    // Asks by ordinal 1 instead of by name; the module registered its functions by name only.
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);

    HMODULE empty = LoadLibraryW(L"tavempty.dll");
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty, h);
    EXPECT_EQ(GetProcAddress(empty, "FakeBlend"), nullptr);

    EXPECT_EQ(LoadLibraryW(L"uxtheme.dll"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(GetModuleHandleW(L"no-such.dll"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(FreeLibrary((HMODULE)(uintptr_t)0x5000));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST(Modules, TheExecutableIsTheInstance) {
    EXPECT_EQ(GetModuleHandleW(nullptr), TAV_EXE_INSTANCE);
    EXPECT_EQ(GetModuleHandleW(L"test_platform_core_module_test.exe"), TAV_EXE_INSTANCE);
    EXPECT_EQ(LoadLibraryW(L"test_platform_core_module_test"), TAV_EXE_INSTANCE);
}

TEST(System, FixedVersionAndHostFacts) {
    OSVERSIONINFOW v{};
    // The size field must be filled in before the call, as it tells which form of the structure
    // was passed.
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(v.dwMajorVersion, 6u);
    EXPECT_EQ(v.dwMinorVersion, 1u);
    EXPECT_EQ(v.dwBuildNumber, 7601u);
    EXPECT_EQ(v.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
    EXPECT_STREQ(v.szCSDVersion, L"Service Pack 1");
    OSVERSIONINFOEXW ex{};
    // The longer form goes through the same function, and its size is what gets the service pack
    // and product fields filled.
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(GetVersionExW((LPOSVERSIONINFOW)&ex));
    EXPECT_EQ(ex.wServicePackMajor, 1);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
    OSVERSIONINFOW bad{};
    // Matches neither structure size, so the call is refused.
    bad.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExW(&bad));
    DWORD packed = GetVersion();
    // The low word holds the major version in its low byte and the minor in its high byte; the
    // build number is in the high word.
    EXPECT_EQ(LOBYTE(LOWORD(packed)), 6);
    EXPECT_EQ(HIBYTE(LOWORD(packed)), 1);
    EXPECT_EQ(HIWORD(packed), 7601);

    BOOL wow = TRUE;
    // -1 is the pseudo handle of the current process. wow starts as TRUE, so the call has to write
    // the FALSE expected next.
    EXPECT_TRUE(IsWow64Process((HANDLE)(LONG_PTR)-1, &wow));
    EXPECT_FALSE(wow);
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    EXPECT_GE(si.dwNumberOfProcessors, 1u);
    EXPECT_GE(si.dwPageSize, 4096u);
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    ASSERT_TRUE(GlobalMemoryStatusEx(&ms));
    EXPECT_GT(ms.ullTotalPhys, 0u);
    EXPECT_LE(ms.ullAvailPhys, ms.ullTotalPhys);
    EXPECT_LE(ms.dwMemoryLoad, 100u);
}

}  // namespace
