// Round after round of invalidating and painting, as a stroke does: each
// round paints every window given something to paint once, however often it
// was invalidated, in tree order, and nothing else; windows validated
// before their turn, destroyed or replaced between rounds leave nothing
// behind for the rounds after.

#include "tests/platform/user/window_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace wtest;

namespace {

using PaintRoundsTest = WindowTest;

// The windows given WM_PAINT since the log was last cleared, in order.
std::vector<HWND> Painted() {
    std::vector<HWND> out;
    for (const Rec& r : Log())
        if (r.msg == WM_PAINT) out.push_back(r.hwnd);
    Log().clear();
    return out;
}

TEST_F(PaintRoundsTest, EachRoundPaintsEveryWaitingWindowOnceInTreeOrder) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, WS_EX_NOACTIVATE);
    std::vector<HWND> kids;
    auto makeKid = [&](int i) { return Make(WS_CHILD | WS_VISIBLE, i * 40, 10, 30, 30, top); };
    for (int i = 0; i < 6; ++i) kids.push_back(makeKid(i));
    Pump();
    Painted();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round % 10 == 9) {
            // One child replaced: the new one may take the old one's handle.
            const size_t k = (size_t)(round / 10) % kids.size();
            DestroyWindow(kids[k]);
            kids[k] = makeKid((int)k);
            Pump();
            Painted();
        }
        // Some children (and now and then the top) invalidated one to three
        // times; one of them validated again before the round is painted.
        std::vector<HWND> waiting;
        if (round % 5 == 0) {
            RECT free{250, 60, 260, 70};
            InvalidateRect(top, &free, FALSE);
            waiting.push_back(top);
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            if ((i * 7 + (size_t)round) % 3 == 0) continue;
            for (int n = 0; n <= (round + (int)i) % 3; ++n) {
                RECT part{n, n, n + 4, n + 4};
                InvalidateRect(kids[i], &part, FALSE);
            }
            waiting.push_back(kids[i]);
        }
        HWND validated = kids[(size_t)round % kids.size()];
        if (round % 4 == 1) {
            InvalidateRect(validated, nullptr, FALSE);
            ValidateRect(validated, nullptr);
            waiting.erase(std::remove(waiting.begin(), waiting.end(), validated), waiting.end());
        }
        EXPECT_EQ((GetQueueStatus(QS_PAINT) & QS_PAINT) != 0, !waiting.empty());
        Pump();
        // The top first, then its children from the top of the z-order.
        std::vector<HWND> want;
        if (std::find(waiting.begin(), waiting.end(), top) != waiting.end()) want.push_back(top);
        for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (std::find(waiting.begin(), waiting.end(), c) != waiting.end()) want.push_back(c);
        EXPECT_EQ(Painted(), want);
        EXPECT_EQ(GetQueueStatus(QS_PAINT) & QS_PAINT, 0u);
    }
    DestroyWindow(top);
    Pump();
}

}  // namespace
