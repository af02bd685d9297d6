// The responder the standard dialog tests install, and their fixture: the
// control classes registered, the responder in place, the dialog's input.
#pragma once

#include "controls/controls.h"
#include "controls/stddlg.h"
#include "tests/platform/user/input_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace sdtest {

// A fresh folder /tmp/taviro-<tag>-XXXXXX ("" when it could not be made).
inline std::string MakeScratchDir(const std::string& tag) {
    std::string path = "/tmp/taviro-" + tag + "-XXXXXX";
    return mkdtemp(path.data()) != nullptr ? path : std::string();
}

// Removes such a folder with all it holds.
inline bool RemoveScratchDir(const std::string& path) {
    std::string cmd = "rm -rf '" + path + "'";
    return std::system(cmd.c_str()) == 0;
}

// Records what each dialog asked and runs a script.
struct Script {
    std::vector<TAVSTDDIALOG> asked;
    std::vector<HWND> shown;
    // First call: answer (return true) or let the dialog run.
    std::function<bool(const TAVSTDDIALOG&, TAVSTDANSWER*)> answer;
    // Second call: the dialog is up.
    std::function<void(HWND)> drive;
    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
        auto* s = (Script*)data;
        if (rq->hwndDialog != nullptr) {
            s->shown.push_back(rq->hwndDialog);
            if (s->drive) s->drive(rq->hwndDialog);
            return TAVSD_SHOW;
        }
        s->asked.push_back(*rq);
        return s->answer && s->answer(*rq, a) ? TAVSD_ANSWERED : TAVSD_SHOW;
    }
};

class StdDialogTest : public itest::InputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        TavSetStdDialogResponder(&Script::Proc, &script);
    }
    void TearDown() override {
        TavSetStdDialogResponder(nullptr, nullptr);
        itest::InputTest::TearDown();
    }
    static void Key(WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
    }
    static void ClickItem(HWND dlg, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, id), &r);
        Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // What the modal loop does, for input that depends on earlier input.
    static void PumpDialog(HWND box) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(box, &m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        }
    }

    Script script;
    HWND owner = nullptr;
};

}  // namespace sdtest
