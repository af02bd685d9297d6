// The control tests' fixture: the control classes registered and an active
// top-level parent, its messages recorded, to put the controls in.
#pragma once

#include "controls/controls.h"
#include "tests/platform/user/input_fixture.h"

#include <string>
#include <vector>

namespace ctest {

// Appends the items "item 0" .. "item n-1" to a list view.
inline void AddListItems(HWND list, int n) {
    for (int k = 0; k < n; ++k) {
        std::wstring t = L"item " + std::to_wstring(k);
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = k;
        it.pszText = t.data();
        ListView_InsertItem(list, &it);
    }
}

class ControlTest : public itest::InputTest {
protected:
    explicit ControlTest(int width = 400, int height = 300) : width_(width), height_(height) {}

    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        parent = Top(100, 100, width_, height_);
        SetActiveWindow(parent);
        Pump();
        itest::Log().clear();
    }
    // A visible child of the parent.
    HWND Control(const wchar_t* cls, DWORD style, int x, int y, int cx, int cy, int id, const wchar_t* text = L"") {
        HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                                 (HMENU)(INT_PTR)id, nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }
    // The notification codes the parent got from control id, in order.
    std::vector<int> Codes(int id) {
        std::vector<int> out;
        for (auto& r : Got(parent, WM_COMMAND))
            if (LOWORD(r.wParam) == id) out.push_back(HIWORD(r.wParam));
        return out;
    }

    HWND parent = nullptr;

private:
    int width_;
    int height_;
};

}  // namespace ctest
