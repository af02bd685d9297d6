// The message log and the per-test message override that the window and
// input fixtures share: the windows of either record what they receive here.
#pragma once

#include "user/user.h"

#include <functional>
#include <vector>

namespace msglog {

struct Rec {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Rec>& Log() {
    static std::vector<Rec> log;
    return log;
}

// A per-test override: return true with *result set to answer a message
// instead of DefWindowProc.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Handler& OnMessage() {
    static Handler h;
    return h;
}

}  // namespace msglog
