// Monitor queries after each way the display's layout changes, back to an
// earlier layout included.
#include "input_fixture.h"

#include <functional>

using namespace itest;

namespace {

class MonitorTest : public InputTest {
protected:
    // TavResetSystemSettings drops the monitor list but keeps the last screen size, as the final
    // step below expects 1280 x 800 after it, so the size has to be set back separately for later
    // tests.
    void TearDown() override {
        InputTest::TearDown();
        TavResetSystemSettings();
        TavSetScreen(1920, 1080, 32, 96);
    }
};

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST_F(MonitorTest, QueriesFollowEveryChangeOfTheLayout) {
    // Right and bottom edges are exclusive: the second monitor starts at x 1920, where the first
    // ends, and is 1280 x 1024.
    const RECT two[2] = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    const RECT twoWork[2] = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1000}};
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<RECT> monitors, works;  // what the queries must answer afterwards
    };
    // The steps build on each other and can't be reordered: the last one expects 1280 x 800
    // because the smaller screen was set three steps earlier.
    const Step steps[] = {
        {"two monitors", [&] { ASSERT_TRUE(TavSetMonitors(2, two, twoWork)); }, {two[0], two[1]},
         {twoWork[0], twoWork[1]}},
        {"the second's work area",
         [] {
             // The rectangle lies on the second monitor, so that one's work area changes and the
             // primary's stays.
             RECT w{1920, 50, 3200, 1024};
             ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &w, 0));
         },
         {two[0], two[1]}, {twoWork[0], RECT{1920, 50, 3200, 1024}}},
        {"one monitor again", [] { ASSERT_TRUE(TavSetMonitors(0, nullptr, nullptr)); }, {RECT{0, 0, 1920, 1080}},
         {RECT{0, 0, 1920, 1040}}},
        {"a smaller screen", [] { TavSetScreen(1280, 800, 0, 0); }, {RECT{0, 0, 1280, 800}}, {RECT{0, 0, 1280, 760}}},
        {"the first two again", [&] { ASSERT_TRUE(TavSetMonitors(2, two, twoWork)); }, {two[0], two[1]},
         {twoWork[0], twoWork[1]}},
        {"the primary's work area whole",
         [] { ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, nullptr, 0)); }, {two[0], two[1]},
         {two[0], twoWork[1]}},
        {"settings reset", [] { TavResetSystemSettings(); }, {RECT{0, 0, 1280, 800}}, {RECT{0, 0, 1280, 760}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A failed ASSERT inside a step leaves just its lambda; the queries below still run.
        step.change();
        const size_t n = step.monitors.size();
        EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), (int)n);
        for (size_t i = 0; i < n; ++i) {
            const RECT& rc = step.monitors[i];
            // The last pixel inside, (3199, 1023) for the second monitor; with
            // MONITOR_DEFAULTTONULL a miss gives null instead of a nearby monitor.
            HMONITOR m = MonitorFromPoint(POINT{rc.right - 1, rc.bottom - 1}, MONITOR_DEFAULTTONULL);
            ASSERT_NE(m, nullptr) << i;
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            ASSERT_TRUE(GetMonitorInfoW(m, &mi));
            EXPECT_TRUE(Same(mi.rcMonitor, rc)) << i;
            EXPECT_TRUE(Same(mi.rcWork, step.works[i])) << i;
            EXPECT_EQ(MonitorFromRect(&rc, MONITOR_DEFAULTTONULL), m) << i;
        }
        // Just right of the last monitor lies no monitor.
        const RECT& last = step.monitors.back();
        EXPECT_EQ(MonitorFromPoint(POINT{last.right, last.top}, MONITOR_DEFAULTTONULL), nullptr);
        RECT work{};
        // SPI_GETWORKAREA answers for the primary monitor, so each step must list that one first.
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_TRUE(Same(work, step.works[0]));
    }
}

}  // namespace
