// The taskbar list object is declared but not registered.
#include "controls/taskbarlist.h"

#include <gtest/gtest.h>

namespace {

// Asks COM for the taskbar list object and checks both failures: an unregistered class, which also
// replaces the junk pointer value 1 with null, and a null result address, which gives E_POINTER.
TEST(UnboundServices, TaskbarListCannotBeCreated) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ITaskbarList3* list = reinterpret_cast<ITaskbarList3*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, (void**)&list),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, nullptr),
              E_POINTER);
    CoUninitialize();
}

}  // namespace
