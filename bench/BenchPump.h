// Dispatches every queued message of the thread, as a message loop would
// between two steps of a benchmark.
#pragma once
#include "user/winuser.h"

namespace benchpump {

inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

}  // namespace benchpump
