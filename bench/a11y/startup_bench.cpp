// The display's start-up and end on an X server of the bench's own, as the
// wizard's main does them, when the desktop has no accessibility bus:
//
//   bench_a11y_startup [--rounds N]
//
// - no session bus at all (DBUS_SESSION_BUS_ADDRESS unset);
// - a session bus address nobody answers on (the bridge's look for the bus
//   fails on its own thread);
// against the bridge turned off (NO_AT_BRIDGE=1). Goal: each case's median
// within 10% (and 2 ms) of the bridge turned off; exit status 1 otherwise.
#include "a11y/atspi.h"
#include "display/xdisplay.h"
#include "tools/xvfb/XvfbServer.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One start and end of the display, in milliseconds; -1 when it failed.
double StartOnce() {
    const auto t0 = std::chrono::steady_clock::now();
    if (!TavStartDisplay()) return -1;
    TavStopDisplay();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Case {
    const char* what;
    const char* bus;     // DBUS_SESSION_BUS_ADDRESS, null: unset
    bool bridgeOff;
    std::vector<double> ms;
};

void Apply(const Case& c) {
    if (c.bus) setenv("DBUS_SESSION_BUS_ADDRESS", c.bus, 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.bridgeOff) setenv("NO_AT_BRIDGE", "1", 1);
    else unsetenv("NO_AT_BRIDGE");
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 40;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--rounds") == 0) rounds = std::max(5, atoi(argv[++i]));
    if (!XvfbServer::Installed()) {
        fprintf(stderr, "Xvfb is not installed (tools/deps.sh installs it)\n");
        return 2;
    }
    XvfbServer server;
    if (!server.Start("1280x1024x24")) {
        fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    // Held open: the server resets whenever its last client leaves.
    Display* held = XOpenDisplay(server.Name().c_str());
    if (held == nullptr) return 2;
    Case cases[] = {
        {"bridge turned off", nullptr, true, {}},
        {"no session bus", nullptr, false, {}},
        {"a session bus nobody answers on", "unix:path=/nonexistent/taviro-bench-bus", false, {}},
    };
    for (Case& c : cases) {  // warm up
        Apply(c);
        if (StartOnce() < 0) return 2;
    }
    // The cases take turns, each round starting with another one, so a
    // slower moment of the machine, or the place in the round, hits all.
    const size_t n = sizeof(cases) / sizeof(cases[0]);
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < n; ++k) {
            Case& c = cases[(k + (size_t)r) % n];
            Apply(c);
            const double ms = StartOnce();
            if (ms < 0) return 2;
            c.ms.push_back(ms);
        }
    const double base = Median(cases[0].ms);
    bool met = true;
    printf("display start and end, median of %d: %s %.2f ms", rounds, cases[0].what, base);
    for (size_t i = 1; i < n; ++i) {
        const double m = Median(cases[i].ms);
        printf("; %s %.2f ms", cases[i].what, m);
        if (m > base * 1.10 && m > base + 2.0) met = false;
    }
    printf(" (goal: within 10%% or 2 ms of the bridge turned off): %s\n", met ? "met" : "MISSED");
    XCloseDisplay(held);
    return met ? 0 : 1;
}
