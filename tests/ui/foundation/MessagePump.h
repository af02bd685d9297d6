// Runs the messages that wait in the calling thread's queue.
#pragma once

#include "user/user.h"

inline void PumpMessages() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}
