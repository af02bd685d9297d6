// The common controls' version export and the shell's allocator.
#include "controls/controls.h"
#include "controls/shell.h"
#include "core/module.h"

#include <gtest/gtest.h>

namespace {

// Fetches the version export by name from the loaded module and calls it with a right, a wrong and
// a null record; then checks that the shell's allocator and the COM task allocator share one heap.
TEST(ComCtlVersion, DllGetVersionAnswersSixZeroForTheRightSize) {
    HMODULE comctl = GetModuleHandleW(L"COMCTL32");
    ASSERT_NE(comctl, nullptr);
    DLLGETVERSIONPROC get =
        reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(comctl, "DllGetVersion")));
    ASSERT_NE(get, nullptr);
    DLLVERSIONINFO dvi{};
    dvi.cbSize = sizeof(dvi);
    // Five 4-byte DWORDs make 20, so 19 and 21 below miss by one byte.
    ASSERT_EQ(sizeof(dvi), 20u);
    ASSERT_EQ(get(&dvi), S_OK);
    EXPECT_EQ(dvi.dwMajorVersion, 6u);
    EXPECT_EQ(dvi.dwMinorVersion, 0u);
    EXPECT_EQ(dvi.dwPlatformID, (DWORD)DLLVER_PLATFORM_NT);
    // Wrong sizes and no record are refused, nothing written.
    for (DWORD size : {0u, 19u, 21u, 32u}) {
        // Zeroed anew in each round, so a major version of 0 afterwards shows that the refused
        // call left it alone.
        DLLVERSIONINFO bad{};
        bad.cbSize = size;
        EXPECT_EQ(get(&bad), E_INVALIDARG) << size;
        EXPECT_EQ(bad.dwMajorVersion, 0u);
    }
    EXPECT_EQ(get(nullptr), E_INVALIDARG);
}

TEST(ShellAllocator, SHGetMallocHandsOutTheTaskAllocator) {
    EXPECT_EQ(SHGetMalloc(nullptr), E_INVALIDARG);
    IMalloc* m = nullptr;
    ASSERT_EQ(SHGetMalloc(&m), S_OK);
    ASSERT_NE(m, nullptr);
    void* p = m->Alloc(64);
    ASSERT_NE(p, nullptr);
    // An allocator may round up, hence a lower bound.
    EXPECT_GE(m->GetSize(p), 64u);
    CoTaskMemFree(p);  // the same allocator as the task's
    m->Release();
}

}  // namespace
