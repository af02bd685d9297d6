// The top-level window the grid benchmarks put their grids in.
#pragma once
#include "afx/afx.h"

class COwner : public CWnd {
public:
    COwner() {
        CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 700, nullptr,
                 nullptr);
    }
    ~COwner() override {
        if (GetSafeHwnd() != NULL) DestroyWindow();
    }
};
