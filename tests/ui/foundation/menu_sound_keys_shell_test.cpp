// The menu sound thread, accelerator texts and the folder browser.
#include "ui/foundation/RuzaKeyHelper.h"
#include "ui/foundation/RuzaMenuSound.h"
#include "ui/foundation/RuzaShellManager.h"

#include "controls/controls.h"
#include "controls/stddlg.h"
#include "core/path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// The counters are atomic because the sound function raises them on the menu sound thread while
// the test thread polls them. They are not reset, so the expected values build up through the
// test.
std::atomic<int> g_commandSounds{0};
std::atomic<int> g_popupSounds{0};
std::atomic<int> g_purges{0};

// Takes the place of PlaySoundW. A null sound with SND_PURGE counts as a purge. A named sound
// counts only with exactly these three flags, so a request played with other flags leaves the
// counters alone and the waiting test fails. A name other than MenuPopup counts as the command
// sound.
BOOL CountSound(LPCWSTR sound, HMODULE, DWORD flags) {
    if (sound == nullptr && (flags & SND_PURGE))
        ++g_purges;
    else if (sound != nullptr && flags == (SND_ALIAS | SND_NODEFAULT | SND_NOWAIT))
        ++(std::wstring(sound) == L"MenuPopup" ? g_popupSounds : g_commandSounds);
    return TRUE;
}

// Polls about once a millisecond and returns as soon as the counter reaches the value. A check
// that nothing plays therefore always costs its whole time limit, which is why those calls pass
// short limits.
bool WaitFor(const std::atomic<int>& counter, int value, int milliseconds = 2000) {
    for (int i = 0; i < milliseconds && counter < value; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return counter >= value;
}

// Asks for the command sound while the first popup sound plays.
BOOL AskDuringTheFirstPopup(LPCWSTR sound, HMODULE module, DWORD flags) {
    // The popup is counted first, so g_popupSounds is already 1 when the condition below looks at
    // it. A second popup makes it 2 and asks for nothing.
    CountSound(sound, module, flags);
    if (sound != nullptr && std::wstring(sound) == L"MenuPopup" && g_popupSounds == 1)
        PlayMenuSound(RUZA_MENUSOUND_COMMAND);
    return TRUE;
}

TEST(MenuSoundTest, ARequestDuringASoundIsLostAndAStopIsFinal) {
    // Installed before the first request, so that no step of this test reaches the real sound
    // function.
    g_pfnPlayMenuSound = &AskDuringTheFirstPopup;
    // A stop before any sound does nothing.
    PlayMenuSound(RUZA_MENUSOUND_STOP);
    EXPECT_EQ(g_purges, 0);

    // The thread goes back to idle after a sound, over what came meanwhile.
    PlayMenuSound(RUZA_MENUSOUND_POPUP);
    EXPECT_TRUE(WaitFor(g_popupSounds, 1));
    // The request made inside the popup sound must not be played later. The same request on the
    // next line, made when the thread is idle, does play, which shows that only the moment made
    // the difference.
    EXPECT_FALSE(WaitFor(g_commandSounds, 1, 100));
    PlayMenuSound(RUZA_MENUSOUND_COMMAND);
    EXPECT_TRUE(WaitFor(g_commandSounds, 1));

    menuSoundsEnabled = FALSE;
    PlayMenuSound(RUZA_MENUSOUND_POPUP);
    // One popup has played so far, so a count of 2 would mean that the disabled request got
    // through.
    EXPECT_FALSE(WaitFor(g_popupSounds, 2, 30));
    menuSoundsEnabled = TRUE;

    // After a stop the thread ends and is forgotten: later requests play nothing.
    PlayMenuSound(RUZA_MENUSOUND_STOP);
    EXPECT_TRUE(WaitFor(g_purges, 1));
    PlayMenuSound(RUZA_MENUSOUND_POPUP);
    EXPECT_FALSE(WaitFor(g_popupSounds, 2, 100));
    EXPECT_EQ(g_purges, 1);
    g_pfnPlayMenuSound = &::PlaySoundW;
}

TEST(KeyHelperTest, AcceleratorTexts) {
    // Without FVIRTKEY the key is a character code: 'q' is shown as it stands, while 27 has no
    // visible character and leaves the text ending in a plus sign.
    struct Case {
        BYTE virt;
        WORD key;
        const TCHAR* text;
    } cases[] = {
        {FCONTROL | FSHIFT | FVIRTKEY, 'S', _T("Ctrl+Shift+S")},
        {FALT | FVIRTKEY, VK_F4, _T("Alt+F4")},
        {FVIRTKEY, VK_NEXT, _T("Page down")},
        {FCONTROL | FVIRTKEY, VK_PAUSE, _T("Ctrl+Pause")},
        {FCONTROL | FALT, 27, _T("Ctrl+Alt+")},
        {FSHIFT, 'q', _T("Shift+q")},
    };
    for (const Case& c : cases) {
        ACCEL accel{c.virt, c.key, 1};
        // The old text shows that Format replaces what the string held and does not append to it.
        // Without an accelerator the result is empty.
        CString text = _T("old");
        CRuzaKeyHelper(&accel).Format(text);
        EXPECT_EQ(text, CString(c.text));
    }
    CString text = _T("old");
    CRuzaKeyHelper().Format(text);
    EXPECT_TRUE(text.IsEmpty());
}

// Passed to AnswerBrowse through its untyped data pointer: the test sets the answer, and the
// responder writes back what the dialog showed.
struct BrowseScript {
    std::wstring answer;  // empty: cancel
    std::wstring shownSelection;
};

int AnswerBrowse(const TAVSTDDIALOG* request, TAVSTDANSWER* answer, void* data) {
    auto* script = (BrowseScript*)data;
    if (request->kind != TAVSD_FOLDER)
        return TAVSD_SHOW;
    if (request->hwndDialog == nullptr)
        return TAVSD_SHOW;
    // The dialog runs: read what is selected, then choose.
    WCHAR text[MAX_PATH] = {};
    ::GetDlgItemTextW(request->hwndDialog, TAV_ID_BROWSE_EDIT, text, MAX_PATH);
    script->shownSelection = text;
    // For a cancel the edit box stays as it is. The button command is posted, not sent, so the
    // dialog handles it only after this function has returned.
    if (!script->answer.empty())
        ::SetDlgItemTextW(request->hwndDialog, TAV_ID_BROWSE_EDIT, script->answer.c_str());
    ::PostMessageW(request->hwndDialog, WM_COMMAND, script->answer.empty() ? IDCANCEL : IDOK, 0);
    return TAVSD_SHOW;
}

TEST(ShellManagerTest, BrowseStartsAtTheInitialFolderAndKeepsTheTextWhenCancelled) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CString tmp = TavPathFromPosix(::testing::TempDir().c_str()).c_str();
    if (tmp.Right(1) == _T("\\"))
        tmp = tmp.Left(tmp.GetLength() - 1);
    CRuzaShellManager shell;

    BrowseScript script{std::wstring(tmp.GetString()), {}};
    TavSetStdDialogResponder(&AnswerBrowse, &script);
    CString folder = _T("unchanged");
    EXPECT_TRUE(shell.BrowseForFolder(folder, nullptr, tmp, _T("Pick"), BIF_RETURNONLYFSDIRS | BIF_EDITBOX));
    EXPECT_STREQ(script.shownSelection.c_str(), tmp.GetString());
    EXPECT_STREQ(folder.GetString(), tmp.GetString());

    // The responder still holds the address of this script, so emptying the answer is enough to
    // make the second dialog cancel.
    script.answer.clear();
    folder = _T("unchanged");
    EXPECT_FALSE(shell.BrowseForFolder(folder, nullptr, tmp));
    EXPECT_EQ(folder, CString(_T("unchanged")));
    // The script is a local variable, so the responder has to be removed before the test returns.
    TavSetStdDialogResponder(nullptr, nullptr);
}

}  // namespace
