// The drag loop between windows: targets entered, left and dropped on, the
// effects the source gets, Esc, resting pointers, revoked targets, and the
// calls' refusals of bad input.
#include "ole_fixture.h"

#include <thread>

using namespace oletest;

namespace {

class DragDropTest : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        // The windows span x = 100 to 400 and 500 to 800, so they never overlap and a point
        // belongs to one of them at most.
        a = Top(100, 100, 300, 200, L"a");
        b = Top(500, 100, 300, 200, L"b");
        Pump();
    }
    // Registered targets are members of the fixture, so the registrations must go before those
    // members do. Revoking a window that has none only returns an error, which is ignored here.
    void TearDown() override {
        RevokeDragDrop(a);
        RevokeDragDrop(b);
        OleTest::TearDown();
    }
    // Left button down in a, then the moves and keys queued by `path`, then
    // the drag.
    HRESULT Drag(std::function<void()> path, DWORD ok = DROPEFFECT_COPY | DROPEFFECT_MOVE) {
        // The input is queued before DoDragDrop starts, and the drag loop then works through it. A
        // path therefore has to contain whatever ends the drag, or a target's onCall has to supply
        // it.
        PressAt(At(a, 20, 20));
        path();
        return DoDragDrop(&data, &source, ok, &effect);
    }
    static void MoveTo(POINT p) { TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y); }
    static void ReleaseAt(POINT p) { TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y); }

    HWND a = nullptr, b = nullptr;
    FakeDataObject data;
    FakeDropSource source;
    FakeDropTarget targetA, targetB;
    // Starts at a value that no test expects, so an effect that was never written shows up.
    DWORD effect = 0xFFFF;
};

TEST_F(DragDropTest, DropOnAnotherWindowGivesTheTargetsEffect) {
    ASSERT_EQ(RegisterDragDrop(a, &targetA), S_OK);
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    targetA.effect = DROPEFFECT_MOVE;
    targetB.effect = DROPEFFECT_COPY;
    POINT drop = At(b, 40, 50);
    HRESULT hr = Drag([&] {
        MoveTo(At(a, 60, 60));
        MoveTo(At(b, 10, 10));
        ReleaseAt(drop);
    });
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
    // The first window is left before the second takes over and hears nothing of the drop.
    EXPECT_EQ(targetA.log, (std::vector<std::string>{"enter", "over", "leave"}));
    ASSERT_FALSE(targetB.log.empty());
    EXPECT_EQ(targetB.log.front(), "enter");
    EXPECT_EQ(targetB.log.back(), "drop");
    EXPECT_EQ(targetB.Count("leave"), 0);
    EXPECT_EQ(targetB.dataSeen, &data);
    // The drop happens where the button came up, in screen coordinates,
    // with the button no longer down; the target is told what is allowed.
    EXPECT_EQ(targetB.lastPt.x, drop.x);
    EXPECT_EQ(targetB.lastPt.y, drop.y);
    EXPECT_EQ(targetB.lastKeys & MK_LBUTTON, 0u);
    EXPECT_EQ(targetB.allowedSeen.back(), (DWORD)(DROPEFFECT_COPY | DROPEFFECT_MOVE));
    // Feedback followed the targets, and the platform's cursor showed it.
    EXPECT_NE(std::find(source.feedback.begin(), source.feedback.end(), (DWORD)DROPEFFECT_MOVE), source.feedback.end());
    EXPECT_EQ(source.feedback.back(), (DWORD)DROPEFFECT_COPY);
    EXPECT_EQ(source.cursorsSeen.back(), TavGetDragCursor(DROPEFFECT_COPY));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(GetCursor(), TavGetDragCursor(DROPEFFECT_COPY));  // put back afterwards
}

TEST_F(DragDropTest, EscapeCancelsAndTheTargetIsLeft) {
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    HRESULT hr = Drag([&] {
        MoveTo(At(b, 10, 10));
        TavKeyInput(VK_ESCAPE, TRUE);
        ReleaseAt(At(b, 20, 20));  // too late: the drag is over
    });
    EXPECT_EQ(hr, DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
    // Esc ends the drag by leaving the target: no drop follows, although a release over b is
    // already queued.
    EXPECT_EQ(targetB.log, (std::vector<std::string>{"enter", "leave"}));
    // The release queued after Esc was not used by the drag; it is handled here.
    Pump();
}

TEST_F(DragDropTest, RefusedOrDisallowedDropsReportNone) {
    struct Case {
        // The target's answer counts only where the source allows it: MOVE against an allowed COPY
        // leaves NONE, while COPY | MOVE against COPY leaves COPY. With NONE left the target gets
        // a leave in place of the drop, yet the call still returns DRAGDROP_S_DROP because the
        // button was released.
        DWORD answer;
        DWORD ok;
        DWORD want;
        bool dropped;
    };
    for (Case c : {Case{DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_NONE, false},
                   Case{DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE, false},
                   Case{DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY, true},
                   Case{DROPEFFECT_LINK, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_LINK, true}}) {
        // A new target for each case, so counts and log start empty. It is revoked before the end
        // of the loop body, as it lives only that long.
        FakeDropTarget target;
        target.effect = c.answer;
        ASSERT_EQ(RegisterDragDrop(b, &target), S_OK);
        HRESULT hr = Drag([&] { ReleaseAt(At(b, 30, 30)); }, c.ok);
        EXPECT_EQ(hr, DRAGDROP_S_DROP) << c.answer;
        EXPECT_EQ(effect, c.want) << c.answer;
        EXPECT_EQ(target.Count("drop"), c.dropped ? 1 : 0) << c.answer;
        EXPECT_EQ(target.Count("leave"), c.dropped ? 0 : 1) << c.answer;
        EXPECT_EQ(RevokeDragDrop(b), S_OK);
        EXPECT_EQ(target.refs, 1);  // every reference given back
    }
}

TEST_F(DragDropTest, ChildWindowsDropOnTheirRegisteredAncestor) {
    // The child is not registered itself; the search goes up its parents to b.
    HWND child = Child(b, itest::kDbl, L"c", 0, 50, 50, 100, 80);
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    HRESULT hr = Drag([&] { ReleaseAt(At(child, 5, 5)); });
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_EQ(targetB.Count("drop"), 1);
}

TEST_F(DragDropTest, ARestingPointerKeepsGettingDragOver) {
    // Targets scroll while the pointer rests near an edge: they are asked
    // again every 50 ms without any move.
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    ULONGLONG start = 0;
    targetB.onCall = [&](const std::string& what) {
        if (what == "enter") start = TavClockNow();
        // The release comes from inside the fourth over, so the drag cannot end without the
        // repeats. Four calls have three gaps of 50 ms between them, which is the 150 checked
        // below.
        if (what == "over" && targetB.Count("over") == 4) ReleaseAt(At(b, 10, 10));
    };
    // Cleared before the watchdog is made and still false after the drag: the drop has to come
    // from the fourth over.
    ReleaseWatchdog::Fired() = false;
    ReleaseWatchdog watchdog(At(b, 10, 10), 5000);
    HRESULT hr = Drag([&] { MoveTo(At(b, 10, 10)); });
    EXPECT_FALSE(ReleaseWatchdog::Fired());
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_GE(TavClockNow() - start, 150u);
    EXPECT_EQ(targetB.Count("drop"), 1);
}

TEST_F(DragDropTest, KeysChangeTheEffectWithoutAMove) {
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    targetB.effect = DROPEFFECT_MOVE;
    targetB.onCall = [&](const std::string& what) {
        // Chooses the effect from the key state of the current call, as a real target does for
        // copy and move.
        if (what == "over") targetB.effect = (targetB.lastKeys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    };
    HRESULT hr = Drag([&] {
        MoveTo(At(b, 10, 10));
        TavKeyInput(VK_CONTROL, TRUE);
        // Released at the same point, so only the Ctrl key can account for the change of effect.
        // Its key-up is queued after the release and so comes too late to turn the drop back into
        // a move.
        ReleaseAt(At(b, 10, 10));
        TavKeyInput(VK_CONTROL, FALSE);
    });
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
    // Before the key the same place was a move.
    auto move = std::find(source.feedback.begin(), source.feedback.end(), (DWORD)DROPEFFECT_MOVE);
    EXPECT_NE(move, source.feedback.end());
    // The search starts at the first MOVE, which proves the order and not just that both occurred.
    EXPECT_NE(std::find(move, source.feedback.end(), (DWORD)DROPEFFECT_COPY), source.feedback.end());
    Pump();
}

TEST_F(DragDropTest, ATargetRevokedDuringTheDragIsNotCalledAgain) {
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    targetB.onCall = [&](const std::string& what) {
        if (what == "enter") {
            // Revoked from within its own DragEnter. The target then gets neither over, leave nor
            // drop, the effect is NONE, and its count is back at 1, so the drag keeps no reference
            // either.
            EXPECT_EQ(RevokeDragDrop(b), S_OK);
        }
    };
    HRESULT hr = Drag([&] {
        MoveTo(At(b, 10, 10));
        ReleaseAt(At(b, 20, 20));
    });
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
    EXPECT_EQ(targetB.log, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(targetB.refs, 1);
}

TEST_F(DragDropTest, BadArgumentsAreRefused) {
    // Starts at 7 so that NONE below proves the effect is written even when the call is refused.
    DWORD e = 7;
    EXPECT_EQ(DoDragDrop(nullptr, &source, DROPEFFECT_COPY, &e), E_INVALIDARG);
    EXPECT_EQ(e, (DWORD)DROPEFFECT_NONE);
    EXPECT_EQ(DoDragDrop(&data, nullptr, DROPEFFECT_COPY, &e), E_INVALIDARG);
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, nullptr), E_INVALIDARG);
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_NONE, &e), E_INVALIDARG);
    // The source was never consulted, so the refusals came before any drag began.
    EXPECT_EQ(source.questions, 0);

    EXPECT_EQ(RegisterDragDrop(a, nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterDragDrop((HWND)(UINT_PTR)0x7777, &targetA), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RegisterDragDrop(a, &targetA), S_OK);
    EXPECT_EQ(RegisterDragDrop(a, &targetB), DRAGDROP_E_ALREADYREGISTERED);
    // The refused second registration took no reference.
    EXPECT_EQ(targetB.refs, 1);
    EXPECT_EQ(RevokeDragDrop(a), S_OK);
    EXPECT_EQ(RevokeDragDrop(a), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(RevokeDragDrop(nullptr), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(targetA.refs, 1);

    // A drag inside a drag, and a thread that never initialised OLE.
    ASSERT_EQ(RegisterDragDrop(b, &targetB), S_OK);
    HRESULT nested = S_OK;
    targetB.onCall = [&](const std::string& what) {
        DWORD inner = 0;
        // Called from DragEnter while the outer drag is still running; only the inner result
        // matters, so the outer one is ignored.
        if (what == "enter") nested = DoDragDrop(&data, &source, DROPEFFECT_COPY, &inner);
    };
    Drag([&] { ReleaseAt(At(b, 5, 5)); });
    EXPECT_EQ(nested, E_UNEXPECTED);
    HRESULT noOle[2] = {S_OK, S_OK};
    // OLE is initialised per thread, so valid arguments are refused on a new one. The join comes
    // before the results are read and keeps the captured locals alive for the thread.
    std::thread([&] {
        DWORD x = 0;
        noOle[0] = DoDragDrop(&data, &source, DROPEFFECT_COPY, &x);
        noOle[1] = RegisterDragDrop(a, &targetA);
    }).join();
    EXPECT_EQ(noOle[0], CO_E_NOTINITIALIZED);
    EXPECT_EQ(noOle[1], CO_E_NOTINITIALIZED);
}

TEST_F(DragDropTest, DragCursorsDifferByEffect) {
    HCURSOR none = TavGetDragCursor(DROPEFFECT_NONE);
    HCURSOR copy = TavGetDragCursor(DROPEFFECT_COPY);
    HCURSOR move = TavGetDragCursor(DROPEFFECT_MOVE);
    HCURSOR link = TavGetDragCursor(DROPEFFECT_LINK);
    for (HCURSOR c : {none, copy, move, link}) EXPECT_NE(c, nullptr);
    EXPECT_NE(none, copy);
    EXPECT_NE(copy, move);
    EXPECT_NE(move, link);
    // The scroll flag is added to an effect and does not change the cursor.
    EXPECT_EQ(TavGetDragCursor(DROPEFFECT_COPY | DROPEFFECT_SCROLL), copy);
}

}  // namespace
