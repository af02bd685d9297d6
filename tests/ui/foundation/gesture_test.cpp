// Gestures: the WM_GESTURE dispatch over a scripted gesture source, the
// gesture configuration and the missing-entry-point answers.
#include "ui/foundation/RuzaGestureBase.h"
#include "ui/foundation/RuzaGestureConfig.h"
#include "ui/foundation/RuzaGestureManager.h"

#include "afx/afx.h"
#include "core/module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The gesture the fake USER32 answers next, and the handles it closed.
GESTUREINFO g_next{};
// Handles in the order they were closed; SetUp empties it before each fixture test.
std::vector<HGESTUREINFO> g_closed;

BOOL WINAPI FakeGetGestureInfo(HGESTUREINFO, PGESTUREINFO info) {
    // A caller must set cbSize before the call, or the read fails.
    if (info == NULL || info->cbSize != sizeof(GESTUREINFO)) return FALSE;
    *info = g_next;
    // Send zeroes g_next, so the copy above would otherwise hand back a cbSize of 0.
    info->cbSize = sizeof(GESTUREINFO);
    return TRUE;
}
BOOL WINAPI FakeCloseGestureInfoHandle(HGESTUREINFO handle) {
    g_closed.push_back(handle);
    return TRUE;
}

// Records what the base class's dispatch reports to its handlers. The value in handles is returned
// from each of them, so a test can choose whether the gesture counts as handled.
class CRecorder : public CRuzaGestureBase {
public:
    std::vector<double> zooms;
    std::vector<double> angles;
    int pans = 0;
    BOOL handles = TRUE;
    BOOL OnZoomGesture(const CPoint&, double factor) override {
        zooms.push_back(factor);
        return handles;
    }
    BOOL OnPanGesture(const CPoint&, const CPoint&, CSize&) override {
        ++pans;
        return handles;
    }
    BOOL OnRotateGesture(const CPoint&, double angle) override {
        angles.push_back(angle);
        return handles;
    }
};

class GestureTest : public ::testing::Test {
protected:
    // Entry points are registered before BindEntryPoints, because the manager takes them up at
    // that call. Repeating this for each test also restores the binding after a test that
    // registers a null export.
    void SetUp() override {
        TavRegisterExport(L"user32.dll", "GetGestureInfo", (void*)&FakeGetGestureInfo);
        TavRegisterExport(L"user32.dll", "CloseGestureInfoHandle", (void*)&FakeCloseGestureInfoHandle);
        GetGestureManager().BindEntryPoints();
        g_closed.clear();
    }
    // Scripts one gesture at (15, 25) and dispatches it. The result is TRUE when the message is to
    // be passed on to default processing and FALSE when it was handled; handle is the value that
    // shows up in g_closed if the dispatch closes it.
    BOOL Send(DWORD id, ULONGLONG arguments, LPARAM handle, DWORD flags = 0) {
        g_next = GESTUREINFO{};
        g_next.dwID = id;
        g_next.dwFlags = flags;
        g_next.ullArguments = arguments;
        g_next.ptsLocation = POINTS{15, 25};
        return recorder.ProcessGestureEvent(NULL, 0, handle);
    }
    CRecorder recorder;
};

TEST_F(GestureTest, BeginIsPassedOnWithItsHandleOpen) {
    EXPECT_TRUE(Send(GID_BEGIN, 200, 11));
    EXPECT_TRUE(g_closed.empty()) << "default processing closes a handle passed on";
    EXPECT_EQ(recorder.GetLastPoint(), CPoint(15, 25));
    // These saved arguments are the start distance that a later zoom is divided by.
    EXPECT_EQ(recorder.GetSavedArguments(), 200u);
}

TEST_F(GestureTest, ZoomReportsTheRatioToTheStartDistance) {
    Send(GID_BEGIN, 200, 1);
    EXPECT_FALSE(Send(GID_ZOOM, 300, 2)) << "handled";
    ASSERT_EQ(recorder.zooms.size(), 1u);
    // 300 / 200 = 1.5, from the distance saved at GID_BEGIN.
    EXPECT_DOUBLE_EQ(recorder.zooms[0], 1.5);
    EXPECT_EQ(g_closed, std::vector<HGESTUREINFO>{(HGESTUREINFO)2});
    recorder.handles = FALSE;
    EXPECT_TRUE(Send(GID_ZOOM, 150, 3)) << "not handled: passed on, not closed";
    // The one entry is still handle 2 from the handled zoom; handle 3 was not added.
    EXPECT_EQ(g_closed.size(), 1u);
}

// The start distance is the divisor of the zoom ratio, so a zero must stop the report. 0x500000000
// is nonzero as 64 bits but has zero in its low 32, which catches a check made on the full value.
TEST_F(GestureTest, ZoomWithoutAStartDistanceIsNotReported) {
    // Nothing saved yet, and a saved value whose low 32 bits are 0.
    for (ULONGLONG saved : {0ull, 0x500000000ull}) {
        // A new recorder for each case keeps the state of one from reaching the other.
        CRecorder fresh;
        if (saved != 0) {
            g_next = GESTUREINFO{};
            g_next.dwID = GID_BEGIN;
            g_next.ullArguments = saved;
            fresh.ProcessGestureEvent(NULL, 0, 1);
        }
        g_next = GESTUREINFO{};
        g_next.dwID = GID_ZOOM;
        g_next.ullArguments = 300;
        EXPECT_TRUE(fresh.ProcessGestureEvent(NULL, 0, 2)) << saved;
        EXPECT_TRUE(fresh.zooms.empty()) << saved;
    }
}

TEST_F(GestureTest, EndClearsTheGestureAndPassesOn) {
    Send(GID_BEGIN, 200, 1);
    EXPECT_TRUE(Send(GID_END, 0, 2));
    // (-1, -1) stands for no last point.
    EXPECT_EQ(recorder.GetLastPoint(), CPoint(-1, -1));
    EXPECT_EQ(recorder.GetSavedArguments(), 0u);
    EXPECT_TRUE(g_closed.empty());
}

TEST_F(GestureTest, RotateSkipsItsBeginAndReportsRadians) {
    Send(GID_BEGIN, 0, 1);
    // The rotate message flagged GF_BEGIN is passed on without calling the handler, so angles
    // stays empty until the next one.
    EXPECT_TRUE(Send(GID_ROTATE, 0, 2, GF_BEGIN));
    EXPECT_TRUE(recorder.angles.empty());
    Send(GID_ROTATE, 0x10000 - 16384, 3);
    ASSERT_EQ(recorder.angles.size(), 1u);
    // The argument sent is 65536 - 16384 = 49152, and the expected angle uses its 16-bit negation,
    // 16384, giving about -3.14154. The short pi matters: with full precision the result would
    // differ by about 3.6e-9, more than the 1e-9 tolerance.
    EXPECT_NEAR(recorder.angles[0], 16384 / 65535.0 * 4 * 3.14159265 - 6.2831853, 1e-9);
}

TEST_F(GestureTest, AFailedReadPassesTheMessageOn) {
    CRecorder fresh;
    g_next = GESTUREINFO{};
    // Registering null and binding again leaves the manager without GetGestureInfo, so the
    // dispatch cannot read the gesture and returns TRUE.
    TavRegisterExport(L"user32.dll", "GetGestureInfo", nullptr);
    GetGestureManager().BindEntryPoints();
    EXPECT_TRUE(fresh.ProcessGestureEvent(NULL, 0, 1));
    EXPECT_FALSE(GetGestureManager().GetGestureInfo(NULL, NULL));
    EXPECT_FALSE(GetGestureManager().BeginPanningFeedback(NULL));
    CRuzaGestureConfig config;
    EXPECT_FALSE(GetGestureManager().SetGestureConfig(NULL, config));
}

TEST(GestureConfig, DefaultsAndChanges) {
    CRuzaGestureConfig config;
    struct Want {
        DWORD id, want, block;
    };
    // For pan, the wanted and blocked bits are disjoint and together make 0x1A | 0x04 = 0x1E.
    const Want defaults[] = {{GID_ZOOM, 1, 0}, {GID_PAN, 0x1A, 0x04}, {GID_ROTATE, 0, 1}, {GID_TWOFINGERTAP, 1, 0},
                             {GID_PRESSANDTAP, 1, 0}};
    for (const Want& w : defaults) {
        const GESTURECONFIG* e = config.Find(w.id);
        // Stops the test before a null entry is dereferenced below.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->dwWant, w.want) << w.id;
        EXPECT_EQ(e->dwBlock, w.block) << w.id;
    }
    // A later request overrides an earlier block.
    config.EnablePan(TRUE, GC_PAN);
    // The blocked 0x04 moves over to the wanted bits, 0x1A | 0x04 = 0x1E, which leaves the block
    // empty.
    EXPECT_EQ(config.Find(GID_PAN)->dwWant, 0x1Eu);
    EXPECT_EQ(config.Find(GID_PAN)->dwBlock, 0u);
    config.EnablePan(FALSE, 0x1A);
    EXPECT_EQ(config.Find(GID_PAN)->dwWant, 0u);
    // Disabling blocks the full 0x1E, including 0x04, which the 0x1A passed in does not contain.
    EXPECT_EQ(config.Find(GID_PAN)->dwBlock, 0x1Eu);
    config.EnableRotate(TRUE);
    EXPECT_EQ(config.Find(GID_ROTATE)->dwWant, 1u);
    EXPECT_EQ(config.Find(GID_ROTATE)->dwBlock, 0u);
    // GID_BEGIN is not a gesture that can be configured here, so Modify reports failure.
    EXPECT_FALSE(config.Modify(GID_BEGIN, 1, 0));
}

}  // namespace
