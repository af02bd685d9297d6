// The folder browser and item lists.
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "controls/shell.h"
#include "controls/treeview.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads at most 8191 characters plus the terminator, enough for the longest text typed here
// (5000). The buffer starts zeroed, so a read that fails gives an empty string.
std::wstring EditText(HWND h) {
    wchar_t buffer[8192] = {};
    GetWindowTextW(h, buffer, 8192);
    return buffer;
}

// The callback of the shell manager: selects the initial folder; records.
struct Callback {
    // Left empty, the callback sends no selection and the browser picks its own start folder.
    std::wstring initial;
    // Holds each message in order of arrival, noted before it is handled, so tests can check both
    // which ones came and how often.
    std::vector<UINT> seen;
    std::vector<std::wstring> selected;
    // The reply to a failed validation: nonzero keeps the dialog open, zero lets it close with
    // nothing chosen.
    int validateAnswer = 1;
    static int CALLBACK Proc(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data) {
        // The browser hands back the lParam of its BROWSEINFOW here. Info() sets it to the
        // fixture's callback member, so the object outlives the dialog.
        auto* c = (Callback*)data;
        c->seen.push_back(msg);
        // The selection can be set only once the dialog exists, which this message announces. TRUE
        // in wParam says that lParam is a path string and not an item list.
        if (msg == BFFM_INITIALIZED && !c->initial.empty())
            SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)c->initial.c_str());
        if (msg == BFFM_SELCHANGED) {
            // The list in lParam belongs to the browser, so it is read and not freed. An entry
            // without a file system path is left out of the record.
            wchar_t path[MAX_PATH];
            if (SHGetPathFromIDListW((PCIDLIST_ABSOLUTE)lParam, path)) c->selected.push_back(path);
        }
        if (msg == BFFM_VALIDATEFAILEDW) return c->validateAnswer;
        return 0;
    }
};

// Gives each test a scratch home folder holding "out" and "Docs", makes HOME point to it and
// creates an owner window. Tests then either answer the request through script.answer, with no
// dialog shown, or operate the real dialog through script.drive, which runs while
// SHBrowseForFolderW is still waiting.
class BrowseTest : public sdtest::StdDialogTest {
protected:
    void SetUp() override {
        sdtest::StdDialogTest::SetUp();
        // This is the host's own path, used with mkdir, stat and ofstream. The member home names
        // its "home" subfolder in drive-letter form, as the browser reports it.
        host = sdtest::MakeScratchDir("browse");
        ASSERT_FALSE(host.empty());
        ASSERT_EQ(mkdir((host + "/home").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((host + "/home/out").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((host + "/home/Docs").c_str(), 0755), 0);
        const char* old = getenv("HOME");
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        oldHome = old ? old : "";
        // Must come before a browser is opened, since the default start folder is taken from HOME.
        setenv("HOME", (host + "/home").c_str(), 1);
        home = TavPathFromPosix(host + "/home");
        owner = Top(50, 50, 600, 500);
    }
    void TearDown() override {
        // HOME is put back before the scratch folder it named is removed.
        setenv("HOME", oldHome.c_str(), 1);
        sdtest::StdDialogTest::TearDown();
        ASSERT_TRUE(sdtest::RemoveScratchDir(host));
    }
    // As the wizard asks (flags 0x4F9), with the shell manager's callback.
    BROWSEINFOW Info(UINT flags = 0x4F9) {
        BROWSEINFOW bi{};
        bi.hwndOwner = owner;
        // The browser writes the chosen folder's name here and is told no size, so the buffer has
        // to hold MAX_PATH characters.
        bi.pszDisplayName = display;
        bi.lpszTitle = L"Please select the location to save the repaired file(s).";
        bi.ulFlags = flags;
        bi.lpfn = &Callback::Proc;
        bi.lParam = (LPARAM)&callback;
        // A value that is no icon index, so a test can tell that the browser filled the field in.
        bi.iImage = -1;
        return bi;
    }
    // Takes ownership of the list and frees it, so a caller must not use it afterwards. A null
    // result from a cancelled browse fails the conversion and comes out as an empty string.
    static std::wstring PathOf(PIDLIST_ABSOLUTE pidl) {
        wchar_t path[MAX_PATH];
        std::wstring out = SHGetPathFromIDListW(pidl, path) ? path : L"";
        ILFree(pidl);
        return out;
    }

    Callback callback;
    wchar_t display[MAX_PATH] = {};
    std::string host, oldHome;
    std::wstring home;
};

// The scripted answer replaces the dialog, but the rest of the call still runs: the request is
// built, the callback is told of the start, the answer is checked, and the display name, icon
// index and item list are filled in.
TEST_F(BrowseTest, AnsweredFolderComesBackAsAnItemList) {
    script.answer = [&](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->folder = home + L"\\out";
        return true;
    };
    BROWSEINFOW bi = Info();
    std::wstring path = PathOf(SHBrowseForFolderW(&bi));
    EXPECT_EQ(path, home + L"\\out");
    EXPECT_STREQ(display, L"out");
    SHFILEINFOW fi{};
    // With SHGFI_USEFILEATTRIBUTES the name "x" need not exist; the call gives the icon of a plain
    // folder, which the browser should report too.
    SHGetFileInfoW(L"x", FILE_ATTRIBUTE_DIRECTORY, &fi, sizeof fi, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    EXPECT_EQ(bi.iImage, fi.iIcon);
    // Stops the test before asked[0] is read from an empty vector.
    ASSERT_EQ(script.asked.size(), 1u);
    const TAVSTDDIALOG& rq = script.asked[0];
    EXPECT_EQ(rq.kind, TAVSD_FOLDER);
    EXPECT_EQ(rq.text, L"Please select the location to save the repaired file(s).");
    EXPECT_EQ(rq.flags, 0x4F9u);
    EXPECT_EQ(rq.initialDir, home);  // the home folder without a selection
    // No BFFM_SELCHANGED is expected, since neither the callback nor a user selected anything.
    EXPECT_EQ(callback.seen, std::vector<UINT>{BFFM_INITIALIZED});
    // The wizard's check of the chosen drive.
    EXPECT_EQ(GetDriveTypeW((path.substr(0, 1) + L":\\").c_str()), (UINT)DRIVE_FIXED);

    // Cancelled, or a folder that does not exist with BIF_RETURNONLYFSDIRS: nothing.
    struct Case {
        int result;
        std::wstring folder;
    };
    // The first case pairs Cancel with a folder that exists, so the null result can come only from
    // the button. The other two press OK with a missing folder and with no folder at all.
    for (const Case& c : {Case{IDCANCEL, home}, Case{IDOK, home + L"\\missing"}, Case{IDOK, L""}}) {
        script.answer = [&](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
            a->result = c.result;
            a->folder = c.folder;
            return true;
        };
        // Built anew for each pass, because the browser writes into the structure.
        bi = Info();
        EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
    }
}

// Follows the selection round the loop: BFFM_INITIALIZED makes the callback send
// BFFM_SETSELECTIONW, the path becomes the request's initialDir, and the script hands that same
// folder back as its answer.
TEST_F(BrowseTest, CallbackSelectionIsTheInitialFolder) {
    callback.initial = home + L"\\Docs";
    script.answer = [](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->folder = rq.initialDir;
        return true;
    };
    BROWSEINFOW bi = Info();
    EXPECT_EQ(PathOf(SHBrowseForFolderW(&bi)), home + L"\\Docs");
    EXPECT_EQ(script.asked.at(0).initialDir, home + L"\\Docs");
    // Setting the selection from within the callback calls it again with BFFM_SELCHANGED, once,
    // carrying the new folder.
    EXPECT_EQ(callback.selected, std::vector<std::wstring>{home + L"\\Docs"});
}

// Works the real tree with mouse and keyboard. What the dialog shows is copied into locals while
// it is open, because its windows are gone once SHBrowseForFolderW returns.
TEST_F(BrowseTest, RealDialogSelectAFolderAndOK) {
    std::vector<std::wstring> roots, homeChildren;
    bool ownerDisabled = false;
    script.drive = [&](HWND dlg) {
        // Has to be read here, since the owner is enabled again by the time the call returns.
        ownerDisabled = !IsWindowEnabled(owner);
        HWND tree = GetDlgItem(dlg, TAV_ID_BROWSE_TREE);
        ASSERT_NE(tree, nullptr);
        // Fetches an item's label into a local buffer; the zeroed buffer gives an empty string if
        // the tree does not answer.
        auto text = [&](HTREEITEM h) {
            wchar_t buf[MAX_PATH] = {};
            TVITEMW it{};
            it.mask = TVIF_TEXT | TVIF_HANDLE;
            it.hItem = h;
            it.pszText = buf;
            it.cchTextMax = MAX_PATH;
            SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&it);
            return std::wstring(buf);
        };
        auto next = [&](HTREEITEM h, UINT how) { return (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, how, (LPARAM)h); };
        // TVGN_ROOT gives the first top-level item and TVGN_NEXT its siblings, until a null handle
        // ends the walk.
        for (HTREEITEM h = next(nullptr, TVGN_ROOT); h; h = next(h, TVGN_NEXT)) roots.push_back(text(h));
        // The selection starts at the home folder, opened down to it.
        HTREEITEM home = next(nullptr, TVGN_CARET);
        ASSERT_NE(home, nullptr);
        HTREEITEM out = nullptr;
        for (HTREEITEM h = next(home, TVGN_CHILD); h; h = next(h, TVGN_NEXT)) {
            homeChildren.push_back(text(h));
            if (text(h) == L"out") out = h;
        }
        ASSERT_NE(out, nullptr);
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)out);  // the root lists every folder of /
        // Click the item, then OK with Enter.
        RECT r{};
        *(HTREEITEM*)&r = out;
        // The message reads the item handle from the start of the rectangle's memory and then
        // overwrites it with the result, so the handle must be stored there first. TRUE asks for
        // the label's bounds only, in the tree's client coordinates.
        ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, (LPARAM)&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tree, &p);
        Click(p);
        // Lets the click select the item before Enter is pressed; otherwise OK could still act on
        // the home folder.
        PumpDialog(dlg);
        Key(VK_RETURN);
    };
    BROWSEINFOW bi = Info(BIF_RETURNONLYFSDIRS);
    EXPECT_EQ(PathOf(SHBrowseForFolderW(&bi)), home + L"\\out");
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // The home shortcut, then the file system.
    EXPECT_EQ(roots, (std::vector<std::wstring>{L"Home (" + home + L")", L"Z:\\"}));
    // SetUp makes "out" before "Docs", so this order shows that the tree sorts its entries.
    EXPECT_EQ(homeChildren, (std::vector<std::wstring>{L"Docs", L"out"}));
    // Only the last entry is compared, because opening the dialog at the home folder may report
    // selections of its own.
    EXPECT_EQ(callback.selected.back(), home + L"\\out");
}

TEST_F(BrowseTest, RealDialogTypedFolderIsValidated) {
    script.drive = [&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, TAV_ID_BROWSE_EDIT);
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, L"no such folder");
        // SendMessageW returns after OK has been handled, so the next line already sees whether
        // the dialog stayed.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindowVisible(dlg));  // the callback kept it open
        SetWindowTextW(edit, L"Docs");      // relative to the selected folder
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    // BIF_VALIDATE has an effect only together with BIF_EDITBOX, since it concerns text typed into
    // that box.
    BROWSEINFOW bi = Info(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE);
    EXPECT_EQ(PathOf(SHBrowseForFolderW(&bi)), home + L"\\Docs");
    // One failure for "no such folder"; the second OK, with "Docs", passes and must not be
    // reported.
    EXPECT_EQ(std::count(callback.seen.begin(), callback.seen.end(), (UINT)BFFM_VALIDATEFAILEDW), 1);

    // The callback may close the dialog on a failed validation: nothing chosen.
    callback.validateAnswer = 0;
    // No Cancel is sent here: the callback's zero must close the dialog itself, or the call below
    // would not return.
    script.drive = [&](HWND dlg) {
        SetDlgItemTextW(dlg, TAV_ID_BROWSE_EDIT, L"still missing");
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    bi = Info(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE);
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
}

// The wizard's flags (validation asked for, no callback): OK on typed text
// that names no usable folder says why and keeps the dialog open; a missing
// folder is offered for creation.
TEST_F(BrowseTest, TypedBadPathsSayWhyAndKeepTheDialog) {
    std::vector<std::wstring> boxes;
    // The handler below captures this by reference, so later steps change the reply to a box
    // without installing a new handler.
    int boxAnswer = IDOK;
    script.answer = [&](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        // Declining the folder request makes the real dialog open for script.drive, while message
        // boxes raised from it are still answered by the script.
        if (rq.kind != TAVSD_MESSAGEBOX) return false;
        boxes.push_back(rq.text);
        a->result = boxAnswer;
        return true;
    };
    ASSERT_TRUE(std::ofstream(host + "/home/notes.txt").good());
    const std::wstring huge(5000, L'x');
    struct Case {
        const char* name;
        std::wstring typed;
        std::wstring message;  // the box's text; empty: the folder is chosen
    };
    const std::wstring notAPath = L"\nThe folder name is not valid.\nType a path such as Z:\\home or /home.";
    // A path that is too long is cut to its first 80 characters and an ellipsis in the box, so the
    // expected text is built as substr(0, 80) plus this tail.
    const std::wstring tooLong = L"\u2026\nThe path is too long.\nChoose a folder with a shorter path.";
    const std::wstring isFile = L"\nThis is a file, not a folder.\nChoose a folder and try again.";
    // Here the last name alone is too long: 256 characters, one over the usual limit of 255 bytes
    // for a file name. The shortened form shows the 7 characters of "Z:\\tmp\\" and 73 of the n's.
    const std::wstring longName = L"Z:\\tmp\\" + std::wstring(256, L'n');
    const Case cases[] = {
        {"not a path (UNC)", L"\\\\server\\share", L"\\\\server\\share" + notAPath},
        {"not a path (no such drive)", L"Q:\\out", L"Q:\\out" + notAPath},
        {"not a path (control character)", L"a\tb", L"a\tb" + notAPath},
        {"huge", huge, huge.substr(0, 80) + tooLong},
        {"a name longer than the host allows", longName, longName.substr(0, 80) + tooLong},
        {"a file instead of a folder", L"notes.txt", home + L"\\notes.txt" + isFile},
        {"a folder that does not exist, not created", L"missing\\deeper",
         home + L"\\missing\\deeper\nThis folder does not exist.\nDo you want to create it?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        bool stayed = false;
        std::wstring editAfter;
        script.drive = [&](HWND dlg) {
            HWND edit = GetDlgItem(dlg, TAV_ID_BROWSE_EDIT);
            SetWindowTextW(edit, c.typed.c_str());
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // Both the visibility and the text must be taken before the Cancel below destroys the
            // dialog.
            stayed = IsWindowVisible(dlg) != FALSE;
            editAfter = EditText(edit);
            // Ends the modal loop; the refused OK left the dialog open, and SHBrowseForFolderW
            // would otherwise keep waiting.
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        // Declines the offer to create the missing folder. The other cases show a notice, where
        // this reply chooses nothing.
        boxAnswer = IDNO;
        BROWSEINFOW bi = Info();
        // With no callback to report to, the browser has to explain the failure in a message box
        // of its own.
        bi.lpfn = nullptr;
        EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(editAfter, c.typed);  // nothing typed is lost
        // Exactly one box for each OK: no second message may follow the first.
        EXPECT_EQ(boxes, std::vector<std::wstring>{c.message});
    }
    struct stat st {};
    EXPECT_NE(stat((host + "/home/missing").c_str(), &st), 0);  // No made nothing

    // Yes makes the missing folders, and the new one is chosen.
    script.drive = [&](HWND dlg) {
        SetDlgItemTextW(dlg, TAV_ID_BROWSE_EDIT, L"missing\\deeper");
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    boxAnswer = IDYES;
    BROWSEINFOW bi = Info();
    bi.lpfn = nullptr;
    // Neither "missing" nor "deeper" existed, so the whole chain has to be made and not just the
    // last folder.
    EXPECT_EQ(PathOf(SHBrowseForFolderW(&bi)), home + L"\\missing\\deeper");
    EXPECT_EQ(stat((host + "/home/missing/deeper").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Where nothing can be made, the box says so and the dialog stays.
    ASSERT_EQ(mkdir((host + "/home/locked").c_str(), 0555), 0);
    // The mode 0555 does not stop a privileged user such as root, for whom the creation would
    // succeed, so the check is skipped when the folder is writable anyway.
    if (access((host + "/home/locked").c_str(), W_OK) != 0) {
        boxes.clear();
        bool stayed = false;
        script.drive = [&](HWND dlg) {
            SetDlgItemTextW(dlg, TAV_ID_BROWSE_EDIT, L"locked\\new");
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            stayed = IsWindowVisible(dlg) != FALSE;
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        bi = Info();
        bi.lpfn = nullptr;
        EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
        EXPECT_TRUE(stayed);
        // The offer to create the folder comes first and is answered with Yes, as boxAnswer still
        // says; the failure is the second box.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], home + L"\\locked\\new\nThe folder could not be created.\nAccess is denied.");
    }
    // Stands outside the block above, so the folder is writable again before TearDown removes the
    // scratch tree, whether or not the check ran.
    chmod((host + "/home/locked").c_str(), 0755);
    // Below a file, for any user.
    boxes.clear();
    script.drive = [&](HWND dlg) {
        SetDlgItemTextW(dlg, TAV_ID_BROWSE_EDIT, L"notes.txt\\new");
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    bi = Info();
    bi.lpfn = nullptr;
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{
                         home + L"\\notes.txt\\new\nThis folder does not exist.\nDo you want to create it?",
                         home + L"\\notes.txt\\new\nThe folder could not be created.\n"
                                L"A part of the path is not a folder."}));

    // Empty text: the folder selected in the tree.
    script.drive = [&](HWND dlg) {
        SetDlgItemTextW(dlg, TAV_ID_BROWSE_EDIT, L"");
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    bi = Info();
    bi.lpfn = nullptr;
    // With no callback to select anything, the tree still stands on its starting folder, the home
    // folder.
    EXPECT_EQ(PathOf(SHBrowseForFolderW(&bi)), home);
}

// An answer is checked as typed text is: a file is refused with the reason.
// Alt with the label's letter moves the focus to the folder field, so
// what is typed next names the folder instead of searching the tree.
TEST_F(BrowseTest, TheFolderLabelsKeyMovesTheFocusToTheField) {
    int focused = 0;
    script.drive = [&](HWND dlg) {
        // Shows where the keys would go without the shortcut: the tree has the focus when the
        // dialog opens.
        ASSERT_EQ(GetFocus(), GetDlgItem(dlg, TAV_ID_BROWSE_TREE));
        // Alt is held down across the letter and released after it, since the letter counts as a
        // shortcut only while Alt is down.
        TavKeyInput(VK_MENU, TRUE);
        Key('F');
        TavKeyInput(VK_MENU, FALSE);
        PumpDialog(dlg);
        // The id is kept instead of the window handle, because it is compared after the dialog is
        // gone.
        focused = GetDlgCtrlID(GetFocus());
        TavTypeText(L"Docs");
        Key(VK_RETURN);
    };
    BROWSEINFOW bi = Info();
    // The field starts with the home path in it, so this result also shows that the typed name
    // replaced that text and was not added to it.
    EXPECT_EQ(PathOf(SHBrowseForFolderW(&bi)), home + L"\\Docs");
    EXPECT_EQ(focused, TAV_ID_BROWSE_EDIT);
}

// A dialog opened from a focused button of the owner and closed with
// Escape gives the focus back to that button.
TEST_F(BrowseTest, EscapeGivesTheFocusBackToTheOwnersButton) {
    HWND button = CreateWindowExW(0, L"Button", L"&Save to", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10,
                                  90, 24, owner, (HMENU)100, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    std::vector<wchar_t> file(MAX_PATH, L'\0');
    // Each entry opens one modal dialog on the owner and itself checks that the result means
    // cancelled. The message box has a Cancel button, which is what Escape answers.
    const struct {
        const char* what;
        std::function<void()> open;
    } dialogs[] = {
        {"folder browser",
         [&] {
             BROWSEINFOW bi = Info();
             EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
         }},
        {"message box", [&] { EXPECT_EQ(MessageBoxW(owner, L"Stop?", L"Taviro", MB_OKCANCEL), IDCANCEL); }},
        {"file dialog",
         [&] {
             OPENFILENAMEW o{};
             o.lStructSize = sizeof o;
             o.hwndOwner = owner;
             o.lpstrFile = file.data();
             o.nMaxFile = MAX_PATH;
             o.lpstrInitialDir = home.c_str();
             o.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
             EXPECT_FALSE(GetOpenFileNameW(&o));
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        // Set up again for every dialog, so that a focus lost by one does not carry over into the
        // next.
        SetActiveWindow(owner);
        SetFocus(button);
        ASSERT_EQ(GetFocus(), button);
        HWND shown = nullptr;
        script.drive = [&](HWND dlg) {
            shown = dlg;
            Key(VK_ESCAPE);
        };
        d.open();
        // Proves that a real dialog was open; a call that failed at once would also leave the
        // focus on the button.
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_EQ(GetFocus(), button);
    }
}

TEST_F(BrowseTest, AnsweredFileIsRefusedWithTheReason) {
    ASSERT_TRUE(std::ofstream(host + "/home/notes.txt").good());
    std::vector<std::wstring> boxes;
    // This handler answers twice in one call: first the folder request, with a file, and then the
    // message box that refuses it.
    script.answer = [&](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        if (rq.kind == TAVSD_MESSAGEBOX) {
            boxes.push_back(rq.text);
            a->result = IDOK;
        } else {
            a->result = IDOK;
            a->folder = home + L"\\notes.txt";
        }
        return true;
    };
    BROWSEINFOW bi = Info();
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
    EXPECT_EQ(boxes, std::vector<std::wstring>{home + L"\\notes.txt\nThis is a file, not a folder.\n"
                                                      L"Choose a folder and try again."});
}

// Ctrl+A in the edit box selects its text: what is typed next replaces it.
TEST_F(BrowseTest, CtrlASelectsTheEditText) {
    std::wstring before, after;
    script.drive = [&](HWND dlg) {
        HWND edit = GetDlgItem(dlg, TAV_ID_BROWSE_EDIT);
        before = EditText(edit);
        SetFocus(edit);
        // Removes any selection and puts the caret at the start. Without a working Ctrl+A the
        // typed text would then land in front of the old path instead of replacing it.
        SendMessageW(edit, EM_SETSEL, 0, 0);
        TavKeyInput(VK_CONTROL, TRUE);
        Key('A');
        TavKeyInput(VK_CONTROL, FALSE);
        PumpDialog(dlg);
        TavTypeText(L"Z:\\tmp");
        // The typed characters have to be processed before the text is read back.
        PumpDialog(dlg);
        after = EditText(edit);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    BROWSEINFOW bi = Info();
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
    EXPECT_EQ(before, home);
    EXPECT_EQ(after, L"Z:\\tmp");
}

// The host path comes back with a drive letter and backslashes and without its trailing slash.
TEST(ItemLists, PathRoundTripAndForeignLists) {
    PIDLIST_ABSOLUTE p = ILCreateFromPathW(L"/tmp/some folder/");
    ASSERT_NE(p, nullptr);
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(p, path));
    EXPECT_STREQ(path, L"Z:\\tmp\\some folder");
    PIDLIST_ABSOLUTE copy = ILClone(p);
    // Freed before the copy is read, so the copy must not share memory with the original.
    ILFree(p);
    ASSERT_TRUE(SHGetPathFromIDListW(copy, path));
    EXPECT_STREQ(path, L"Z:\\tmp\\some folder");
    // Item lists live in the COM task allocator, so this frees one just as ILFree does.
    CoTaskMemFree(copy);

    // Too long for MAX_PATH, or not one of ours: FALSE and an empty path.
    std::wstring longPath = L"Z:\\" + std::wstring(300, L'a');
    p = ILCreateFromPathW(longPath.c_str());
    // Making the list works at 303 characters; only turning it back fails, because that function
    // fills a buffer assumed to hold MAX_PATH (260).
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(SHGetPathFromIDListW(p, path));
    EXPECT_STREQ(path, L"");
    ILFree(p);
    BYTE foreign[8] = {6, 0, 'x', 'y', 'z', 'w', 0, 0};
    EXPECT_FALSE(SHGetPathFromIDListW((PCIDLIST_ABSOLUTE)foreign, path));
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
    // No path gives no list at all, so callers have to expect null here.
    EXPECT_EQ(ILCreateFromPathW(L""), nullptr);
}

}  // namespace
