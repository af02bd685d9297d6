// The frame painting's drawing operations give the caller's DC back as they
// found it, with the style loaded, with its images missing and with the
// style not drawable.
#include "LookDraw.h"
#include "VisualManagerHarness.h"

#include "ui/docking/RuzaCaptionButton.h"

namespace {

using looksdraw::LookDrawTest;
using looksdraw::LookProbe;

// Nothing is drawn here: each entry holds a call that runs later, when it is handed a DC. The
// entries keep the look pointer and the address of the button list, so both must outlive the
// returned vector.
std::vector<vmtest::NamedOperation> FrameDCStateOperations(LookProbe* look, CObList& buttons) {
    CPen* first = new CPen(PS_SOLID, 1, RGB(1, 1, 1));
    CPen* second = new CPen(PS_SOLID, 1, RGB(2, 2, 2));
    // The separator entries run after this function has returned, so they capture these shared
    // pointers by value. The pens live until the last copy of those entries is gone, including
    // copies of the operations made by a test.
    std::shared_ptr<CPen> keepFirst(first), keepSecond(second);
    // Turns one set of flags into an operation. The inner lambda captures by value because the
    // flags are gone by the time it runs.
    auto text = [look](BOOL rtl, BOOL glass, BOOL prefix) {
        return [=](CDC* dc) {
            CRect rect(0, 0, 150, 20);
            look->DrawNcCaptionText(dc, rect, _T("Appl - "), _T("Doc"), prefix, TRUE, rtl, TRUE, glass, 6, RGB(5, 5, 5));
        };
    };
    auto button = [look](UINT command, int state, BOOL small) {
        return [=](CDC* dc) {
            CRect rect(10, 2, 35, 22);
            look->DrawNcCaptionButton(dc, rect, command, state, small, TRUE, FALSE, TRUE);
        };
    };
    // CObList cannot be copied, so the lambdas capture its address and see the list as it is when
    // they run.
    CObList* list = &buttons;
    return {
        {"DrawNcCaption", [look, list](CDC* dc) {
             look->DrawNcCaption(dc, CRect(0, 0, 200, 40), WS_OVERLAPPEDWINDOW, 0, _T("Appl - "), _T("Doc"), NULL,
                                 FALSE, TRUE, TRUE, *list);
         }},
        {"DrawNcCaption short", [look, list](CDC* dc) {
             // The strip is only 4 units high, against 40 in the entry above, and the second text
             // is empty.
             look->DrawNcCaption(dc, CRect(0, 0, 200, 4), WS_OVERLAPPEDWINDOW, WS_EX_LAYOUTRTL, _T("Appl"), _T(""), NULL,
                                 FALSE, FALSE, FALSE, *list);
         }},
        {"DrawNcCaptionText", text(FALSE, FALSE, FALSE)},
        {"DrawNcCaptionText prefix", text(FALSE, FALSE, TRUE)},
        {"DrawNcCaptionText right-to-left", text(TRUE, FALSE, FALSE)},
        {"DrawNcCaptionText glass", text(FALSE, TRUE, FALSE)},
        {"DrawNcCaptionButton close normal", button(SC_CLOSE, 0, FALSE)},
        {"DrawNcCaptionButton close pressed", button(SC_CLOSE, 1, FALSE)},
        {"DrawNcCaptionButton restore highlighted", button(SC_RESTORE, 2, FALSE)},
        {"DrawNcCaptionButton small help", button(SC_CONTEXTHELP, 2, TRUE)},
        {"DrawDoubleSeparator horizontal", [look, keepFirst, keepSecond](CDC* dc) {
             look->DrawDoubleSeparator(dc, CRect(0, 0, 50, 10), *keepFirst, *keepSecond, TRUE);
         }},
        {"DrawDoubleSeparator vertical", [look, keepFirst, keepSecond](CDC* dc) {
             look->DrawDoubleSeparator(dc, CRect(0, 0, 10, 50), *keepFirst, *keepSecond, FALSE);
         }},
        {"DrawStyleSeparator", [look](CDC* dc) { look->DrawStyleSeparator(dc, CRect(0, 0, 50, 10), TRUE); }},
    };
}

class FrameDCStateTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        // CObList stores bare pointers and does not delete its elements, so TearDown has to free
        // both buttons.
        buttons.AddTail(new CRuzaCaptionButton(19));
        buttons.AddTail(new CRuzaCaptionButton(28));
    }
    // RemoveHead unlinks a button before it is deleted, so the list never holds a dangling
    // pointer. The buttons go before the base fixture is torn down.
    void TearDown() override {
        while (!buttons.IsEmpty()) delete buttons.RemoveHead();
        LookDrawTest::TearDown();
    }
    CObList buttons;
};

TEST_F(FrameDCStateTest, EveryFrameOperationKeepsTheDCWithTheStyleLoaded) {
    vmtest::ExpectEveryOperationKeepsDCState(FrameDCStateOperations(look, buttons));
}

// Right to left, as a mirrored window's DC comes: the state is kept and
// the DC stays mirrored.
TEST_F(FrameDCStateTest, EveryFrameOperationKeepsAMirroredDC) {
    std::vector<vmtest::NamedOperation> mirrored;
    for (const vmtest::NamedOperation& op : FrameDCStateOperations(look, buttons)) {
        // The name and callable are copied because op refers into a temporary vector that is
        // destroyed when the loop ends, before the wrapped operations run.
        mirrored.push_back({op.name, [name = op.name, run = op.run](CDC* dc) {
                                dc->SetLayout(LAYOUT_RTL);
                                run(dc);
                                // The layout is checked before the reset below, which would
                                // otherwise hide a change made by the operation. A failed
                                // EXPECT_EQ does not return, so the reset still happens.
                                EXPECT_EQ(dc->GetLayout(), (DWORD)LAYOUT_RTL) << name;
                                dc->SetLayout(0);
                            }});
    }
    vmtest::ExpectEveryOperationKeepsDCState(mirrored);
}

TEST_F(FrameDCStateTest, EveryFrameOperationKeepsTheDCWithTheImagesMissing) {
    look->ResetStyle();
    // Set after the reset, so the flag is TRUE whatever ResetStyle leaves in it, and drawing
    // starts with a style marked as loaded.
    look->m_bLoaded = TRUE;
    vmtest::ExpectEveryOperationKeepsDCState(FrameDCStateOperations(look, buttons));
}

TEST_F(FrameDCStateTest, EveryFrameOperationKeepsTheDCWhenNotDrawable) {
    // The style stays loaded from SetUp, so the colour depth is the only difference from the first
    // test.
    GetGlobalData().bitsPerPixel = 8;
    vmtest::ExpectEveryOperationKeepsDCState(FrameDCStateOperations(look, buttons));
}

}  // namespace
