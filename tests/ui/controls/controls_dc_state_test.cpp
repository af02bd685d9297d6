// Every drawing step of the edit, masked edit, combo box, spin and slider
// gives the caller's DC back as it found it (objects, colours, modes,
// alignment, ROP2, origins, clip region), in each look, on glass and off.
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <vector>

using namespace ctltest;

namespace {

// Build creates one control for each state to be drawn, Operations wraps their drawing steps as
// named callables taking a DC, and the test runs that list under each look. The callables refer to
// the fixture's controls, so they may run only between Build and the destruction of the windows.
class ControlsDCStateTest : public ControlsTest {
protected:
    // The controls in every state the operations draw, on glass or not.
    void Build(BOOL onGlass) {
        const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
        // Both messages go to an existing window, so this runs after Create. The glass flag is
        // sent even when FALSE, which makes the state explicit in both passes.
        const auto style = [&](CWnd& wnd) {
            wnd.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
            wnd.SendMessage(RUZA_ONSETCONTROLAERO, onGlass);
        };
        ASSERT_TRUE(prompt.Create(editStyle, CRect(5, 5, 120, 29), &parent, 1));
        prompt.SetPrompt(_T("A prompt too long to fit in the edit"));
        ASSERT_TRUE(error.Create(editStyle, CRect(5, 35, 120, 59), &parent, 2));
        // The edit holds text of its own, so the error has something to be drawn over.
        error.SetWindowText(_T("text"));
        error.SetErrorMessage(_T("Wrong"), RGB(200, 0, 0));
        ASSERT_TRUE(label.Create(editStyle, CRect(5, 65, 120, 89), &parent, 3));
        label.EnableBrowseButton(TRUE, _T("..."));
        // Created disabled so that its image button is drawn in the disabled state.
        ASSERT_TRUE(file.Create(editStyle | WS_DISABLED, CRect(5, 95, 120, 119), &parent, 4));
        file.EnableFileBrowseButton();
        ASSERT_TRUE(search.Create(editStyle, CRect(5, 125, 120, 149), &parent, 5));
        search.EnableSearchMode(TRUE, _T("Find"));
        // Two search edits are needed because the glyph depends on the content: the empty one
        // above offers the search glyph, this one with a word in it the clear glyph.
        ASSERT_TRUE(searchText.Create(editStyle, CRect(5, 155, 120, 179), &parent, 6));
        searchText.EnableSearchMode(TRUE, _T("Find"));
        searchText.SetWindowText(_T("word"));
        ASSERT_TRUE(mask.EnableMask(_T("DDDD"), _T("__-_"), _T('_')));
        ASSERT_TRUE(mask.Create(editStyle, CRect(5, 185, 120, 209), &parent, 7));
        mask.SetPrompt(_T("Code"));
        // The cast gives the braced list one element type; without it the list mixes two pointer
        // types and its type can't be deduced.
        for (CRuzaEdit* edit : {&prompt, &error, &label, &file, &search, &searchText, (CRuzaEdit*)&mask}) style(*edit);

        const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
        // The height of a drop-down combo includes its dropped list, so these rectangles may
        // overlap: 5 to 100 and 35 to 130 here, while the closed fields sit one below the other.
        ASSERT_TRUE(list.Create(comboStyle | CBS_DROPDOWNLIST, CRect(130, 5, 260, 100), &parent, 10));
        list.AddString(_T("Alpha"));
        list.SetCurSel(0);
        ASSERT_TRUE(listPrompt.Create(comboStyle | CBS_DROPDOWNLIST, CRect(130, 35, 260, 130), &parent, 11));
        listPrompt.SetPrompt(_T("Choose"));
        ASSERT_TRUE(combo.Create(comboStyle | CBS_DROPDOWN, CRect(130, 65, 260, 160), &parent, 12));
        combo.SetErrorMessage(_T("Required"));
        for (CRuzaComboBox* c : {&list, &listPrompt, &combo}) style(*c);

        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(270, 5, 288, 41), &parent, 20));
        // TBS_ENABLESELRANGE is what lets the slider have a selection; 2 to 6 below lies inside
        // the range 0 to 10, so the selection is drawn as well.
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS | TBS_ENABLESELRANGE, CRect(270, 50, 390, 90),
                                  &parent, 21));
        slider.SetRange(0, 10, TRUE);
        slider.SetSelection(2, 6);
        style(spin);
        style(slider);
        Pump();
    }

    std::vector<vmtest::NamedOperation> Operations() {
        std::vector<vmtest::NamedOperation> ops;
        // The inner lambda captures a reference to the control itself, not to this call's
        // parameter, so it stays usable after the helper returns.
        const auto print = [](CWnd& wnd, UINT flags) {
            return [&wnd, flags](CDC* dc) { wnd.SendMessage(WM_PRINTCLIENT, (WPARAM)dc->GetSafeHdc(), flags); };
        };
        // PRF_NONCLIENT alone asks for the frame without the client area, which is where the
        // edits' browse buttons are drawn.
        const auto printFrame = [](CWnd& wnd) {
            return [&wnd](CDC* dc) { wnd.SendMessage(WM_PRINT, (WPARAM)dc->GetSafeHdc(), PRF_NONCLIENT); };
        };
        // Calls the drawing step directly with a fixed 22 by 20 rectangle, so pressed and hot
        // states need no mouse input.
        const auto button = [](CRuzaEdit& edit, BOOL pressed, BOOL hot) {
            return [&edit, pressed, hot](CDC* dc) { edit.OnDrawBrowseButton(dc, CRect(2, 2, 24, 22), pressed, hot); };
        };
        ops.push_back({"edit prompt", print(prompt, PRF_CLIENT)});
        ops.push_back({"edit error over text", print(error, PRF_CLIENT)});
        ops.push_back({"masked edit prompt", print(mask, PRF_CLIENT)});
        ops.push_back({"edit frame with label button", printFrame(label)});
        ops.push_back({"edit frame with disabled image", printFrame(file)});
        ops.push_back({"label button pressed", button(label, TRUE, FALSE)});
        ops.push_back({"label button hot", button(label, FALSE, TRUE)});
        ops.push_back({"image button disabled", button(file, FALSE, FALSE)});
        ops.push_back({"search glyph", button(search, FALSE, FALSE)});
        ops.push_back({"clear glyph pressed", button(searchText, TRUE, FALSE)});
        ops.push_back({"combo list in the look", print(list, PRF_CLIENT)});
        ops.push_back({"combo list prompt", [this](CDC* dc) { listPrompt.OnDraw(dc, TRUE); }});
        ops.push_back({"combo with edit", print(combo, PRF_CLIENT)});
        ops.push_back({"spin", [this](CDC* dc) { spin.OnDraw(dc); }});
        ops.push_back({"slider", print(slider, PRF_CLIENT)});
        return ops;
    }

    CRuzaEdit prompt, error, label, file, search, searchText;
    CRuzaMaskEdit mask;
    CRuzaComboBox list, listPrompt, combo;
    CRuzaSpinButtonCtrl spin;
    CRuzaSliderCtrl slider;
};

// Hands over 15 operations for each of 3 looks, off glass and on: 90 combinations in all.
TEST_F(ControlsDCStateTest, EveryDrawingStepKeepsTheCallersDCInEveryLook) {
    CRuntimeClass* looks[] = {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                              RUNTIME_CLASS(CRuzaVisualManager2003)};
    // Glass is the outer loop because it is set while the controls are built; the look can change
    // under controls that already exist.
    for (BOOL onGlass : {FALSE, TRUE}) {
        Build(onGlass);
        for (CRuntimeClass* look : looks) {
            SCOPED_TRACE(testing::Message() << look->m_lpszClassName << (onGlass ? " on glass" : ""));
            CRuzaVisualManager::SetDefaultManager(look);
            vmtest::ExpectEveryOperationKeepsDCState(Operations());
        }
        // Destroying the windows detaches the member objects, so the next pass can call Create on
        // them again with the same IDs. The element type is spelled out because the controls are
        // of different classes.
        for (CWnd* wnd : std::initializer_list<CWnd*>{&prompt, &error, &label, &file, &search, &searchText, &mask,
                                                      &list, &listPrompt, &combo, &spin, &slider})
            wnd->DestroyWindow();
    }
}

}  // namespace
