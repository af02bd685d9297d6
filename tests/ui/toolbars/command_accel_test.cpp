// Command images kept per command, and the frames' accelerator tables:
// installing, key texts, key tests and the keypad's upper case.
#include "afx/app.h"
#include "afx/docview.h"
#include "res/samplebars/bars.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "user/input.h"

#include <gtest/gtest.h>

namespace {

// Commands of these tests, apart from any other test's.
constexpr UINT kCmdSave = 0x7B01;
constexpr UINT kCmdOpen = 0x7B02;
constexpr UINT kCmdOther = 0x7B03;

// These tests share the one command manager from GetInstance, so each test clears it afterwards;
// an image left for one of the ids would change what the next test reads.
class CommandImages : public ::testing::Test {
protected:
    void TearDown() override { manager->ClearAllCmdImages(); }
    CRuzaCommandManager* manager = CRuzaCommandManager::GetInstance();
};

// A frame window of the test's own, destroyed with the fixture.
class AccelFrames : public ::testing::Test {
protected:
    // The window check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value. The frame is listed for TearDown, so a test must not destroy it
    // itself.
    CFrameWnd* NewFrame() {
        auto* frame = new CFrameWnd;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(NULL, L"accel", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
        frames.push_back(frame);
        return frame;
    }
    void TearDown() override {
        for (CFrameWnd* frame : frames) {
            // The handle comes off the frame before the table is destroyed, so the frame does not
            // hold a dead handle while its window is closing.
            HACCEL table = frame->m_hAccelTable;
            frame->m_hAccelTable = NULL;
            ::DestroyAcceleratorTable(table);
            // This also deletes the frame object, so the pointers left in the list must not be
            // used after this loop.
            frame->DestroyWindow();
        }
        ::TavResetInput();
        ::TavSetKeyToggled(VK_NUMLOCK, FALSE);
    }
    // CreateAcceleratorTable wants a pointer to non-const entries, which an initializer_list
    // cannot give, hence the copy. The caller owns the table until a frame or the manager takes
    // it.
    static HACCEL Table(std::initializer_list<ACCEL> entries) {
        std::vector<ACCEL> copy(entries);
        return ::CreateAcceleratorTable(copy.data(), (int)copy.size());
    }
    // With a NULL buffer CopyAcceleratorTable answers the number of entries, and 0 for a handle
    // that names no table. An empty table would look dead too, so the tables tested here need at
    // least one entry.
    static BOOL Alive(HACCEL table) { return ::CopyAcceleratorTable(table, NULL, 0) > 0; }

    std::vector<CFrameWnd*> frames;
};

}  // namespace

TEST_F(CommandImages, ACommandHasAnImageInOneMapOnly) {
    manager->SetCmdImage(kCmdSave, 4, FALSE);
    // Refused without an error: the command already has image 4 in the default map, so the user
    // map stays empty and answers -1, meaning no image.
    manager->SetCmdImage(kCmdSave, 5, TRUE);
    EXPECT_EQ(4, manager->GetCmdImage(kCmdSave, FALSE));
    EXPECT_EQ(-1, manager->GetCmdImage(kCmdSave, TRUE)) << "a default image keeps the user image out";
    manager->SetCmdImage(kCmdSave, 6, FALSE);
    EXPECT_EQ(6, CRuzaCommandManager::LookupCmdImage(kCmdSave, FALSE)) << "the same map is overwritten";

    // The same rule the other way round: user image 2 came first, so default image 9 is not
    // stored.
    manager->SetCmdImage(kCmdOpen, 2, TRUE);
    manager->SetCmdImage(kCmdOpen, 9, FALSE);
    EXPECT_EQ(2, manager->GetCmdImage(kCmdOpen, TRUE));
    EXPECT_EQ(-1, manager->GetCmdImage(kCmdOpen, FALSE));
    // The call names no map, yet it removes the user image as well.
    manager->ClearCmdImage(kCmdOpen);
    EXPECT_EQ(-1, manager->GetCmdImage(kCmdOpen, TRUE));

    // Neither id can carry an image, so setting one must leave both maps without an entry.
    for (UINT separatorOrPopup : {0u, 0xFFFFFFFFu}) {
        manager->SetCmdImage(separatorOrPopup, 1, FALSE);
        manager->SetCmdImage(separatorOrPopup, 1, TRUE);
        EXPECT_EQ(-1, manager->GetCmdImage(separatorOrPopup, FALSE));
        EXPECT_EQ(-1, manager->GetCmdImage(separatorOrPopup, TRUE));
    }
}

TEST_F(CommandImages, MenuItemImagesAreSwitchedPerCommand) {
    manager->EnableMenuItemImage(kCmdSave, FALSE);
    // The command is already listed as having no image; a second entry here would survive the
    // single enable below.
    manager->EnableMenuItemImage(kCmdSave, FALSE, 3);
    EXPECT_TRUE(manager->IsMenuItemWithoutImage(kCmdSave));
    manager->EnableMenuItemImage(kCmdSave, TRUE);
    EXPECT_FALSE(manager->IsMenuItemWithoutImage(kCmdSave)) << "listed once, so one enable takes it off";

    manager->EnableMenuItemImage(kCmdOpen, TRUE, 7);
    EXPECT_EQ(7, manager->GetMenuUserImage(kCmdOpen));
    // Disabling drops the user image 7 as well, and enabling with index -1 further down does the
    // same.
    manager->EnableMenuItemImage(kCmdOpen, FALSE);
    EXPECT_EQ(-1, manager->GetMenuUserImage(kCmdOpen));
    manager->EnableMenuItemImage(kCmdOpen, TRUE, 7);
    manager->EnableMenuItemImage(kCmdOpen, TRUE, -1);
    EXPECT_EQ(-1, manager->GetMenuUserImage(kCmdOpen));

    manager->SetCmdImage(kCmdOther, 1, FALSE);
    manager->EnableMenuItemImage(kCmdOther, FALSE);
    // One call has to empty both the image map and the list of commands without an image.
    manager->ClearAllCmdImages();
    EXPECT_EQ(-1, manager->GetCmdImage(kCmdOther, FALSE));
    EXPECT_FALSE(manager->IsMenuItemWithoutImage(kCmdOther));
}

TEST_F(AccelFrames, TheFirstKeyOfACommandIsReported) {
    CFrameWnd* frame = NewFrame();
    // The old text shows that a failed search empties the string instead of leaving the previous
    // key in it.
    CString keys = L"old";
    EXPECT_FALSE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, frame, TRUE));
    EXPECT_TRUE(keys.IsEmpty()) << "no table";
    EXPECT_FALSE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, NULL, TRUE));

    // Save has two keys, Ctrl+S and Ctrl+Shift+S; the search answers with the first entry, while
    // the key tests below look at both.
    frame->m_hAccelTable = Table({{FVIRTKEY | FCONTROL, 'S', (WORD)kCmdSave},
                                  {FVIRTKEY | FCONTROL | FSHIFT, 'S', (WORD)kCmdSave},
                                  {FVIRTKEY | FALT, VK_F4, (WORD)kCmdOther}});
    for (BOOL isDefault : {TRUE, FALSE}) {
        EXPECT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, frame, isDefault));
        EXPECT_EQ(keys, CString(L"Ctrl+S"));
        EXPECT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdOther, keys, frame, isDefault));
        EXPECT_EQ(keys, CString(L"Alt+F4"));
        EXPECT_FALSE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdOpen, keys, frame, isDefault));
        EXPECT_TRUE(keys.IsEmpty());
    }
    // Modifiers have to match exactly: Ctrl+Shift+S is the second entry and is found, but Shift+S
    // without Ctrl matches neither.
    EXPECT_TRUE(CRuzaAcceleratorManager::IsKeyHandled('S', FVIRTKEY | FCONTROL | FSHIFT, frame, TRUE));
    EXPECT_FALSE(CRuzaAcceleratorManager::IsKeyHandled('S', FVIRTKEY | FSHIFT, frame, TRUE));
    EXPECT_FALSE(CRuzaAcceleratorManager::IsKeyHandled('O', FVIRTKEY | FCONTROL, frame, FALSE));
    EXPECT_FALSE(CRuzaAcceleratorManager::IsKeyHandled('S', FVIRTKEY | FCONTROL, NULL, FALSE));
}

TEST_F(AccelFrames, InstallingATableDestroysTheOldOneNobodyElseHolds) {
    CFrameWnd* frame = NewFrame();
    CFrameWnd* other = NewFrame();
    const ACCEL open = {FVIRTKEY | FCONTROL, 'O', (WORD)kCmdOpen};
    const ACCEL save = {FVIRTKEY | FCONTROL, 'S', (WORD)kCmdSave};

    // A frame without a table gets one.
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 1, frame));
    const HACCEL ours = frame->m_hAccelTable;
    ASSERT_NE(nullptr, ours);

    // Ours, still held by another frame: kept until nobody holds it.
    other->m_hAccelTable = ours;
    // The frame lets go of the first table, but the other frame still has it, so it must survive
    // until that frame is given a new one.
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &save, 1, frame));
    EXPECT_TRUE(Alive(ours));
    const HACCEL second = frame->m_hAccelTable;
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &save, 1, other));
    EXPECT_FALSE(Alive(ours)) << "our table, held by nobody now";

    // One the application made goes the same way: destroyed once nothing
    // else holds it, kept while another frame does.
    const HACCEL appTable = Table({open});
    other->m_hAccelTable = appTable;
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 1, other));
    EXPECT_FALSE(Alive(appTable)) << "the application's table, held by nobody";
    const HACCEL shared = Table({save});
    other->m_hAccelTable = shared;
    CFrameWnd* third = NewFrame();
    third->m_hAccelTable = shared;
    // Here the manager is handed a ready table instead of entries. The old one is still on the
    // third frame and has to stay.
    ASSERT_TRUE(CRuzaAcceleratorManager::SetAccelTable(NULL, Table({open}), other));
    EXPECT_TRUE(Alive(shared)) << "still the third frame's";
    // A NULL table is accepted when there is a frame: it takes the last holder's table away, which
    // destroys it.
    ASSERT_TRUE(CRuzaAcceleratorManager::SetAccelTable(NULL, NULL, third));
    EXPECT_FALSE(Alive(shared));

    // The table of the frame's resource is the one the resource gives every
    // caller: it stays.
    third->m_nIDHelp = IDR_TEST_ACCEL;
    const HACCEL resourceTable = ::LoadAccelerators(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_TEST_ACCEL));
    ASSERT_NE(nullptr, resourceTable);
    third->m_hAccelTable = resourceTable;
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 1, third));
    EXPECT_TRUE(Alive(resourceTable));
    // Loading again gives the same handle, so destroying it on replacement would have broken every
    // later load of this resource.
    EXPECT_EQ(resourceTable, ::LoadAccelerators(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_TEST_ACCEL)));

    // Replaced while unheld: gone.
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 1, frame));
    EXPECT_FALSE(Alive(second));

    // Nowhere to install: nothing changes, the new table is not kept.
    EXPECT_EQ(nullptr, AfxGetMainWnd());
    // The check above rules out a main window, so a NULL frame leaves the call nothing to install
    // on.
    EXPECT_FALSE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 1, NULL));
    EXPECT_FALSE(CRuzaAcceleratorManager::SetAccelTable(NULL, NULL, NULL));
    // The frame is valid here; the count of 0 entries is what gets refused.
    EXPECT_FALSE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 0, frame));
}

TEST_F(AccelFrames, AReplacedTableIsNotAnsweredFromTheCache) {
    CFrameWnd* frame = NewFrame();
    const ACCEL save = {FVIRTKEY | FCONTROL, 'S', (WORD)kCmdSave};
    // Same command as before but under Ctrl+O, so an answer of Ctrl+S can only come from the
    // replaced table.
    const ACCEL open = {FVIRTKEY | FCONTROL, 'O', (WORD)kCmdSave};
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &save, 1, frame));
    const HACCEL first = frame->m_hAccelTable;
    CString keys;
    // Both searches run before the replacement so that whatever is remembered for either value of
    // the last argument is already filled in.
    ASSERT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, frame, TRUE));
    ASSERT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, frame, FALSE));
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, &open, 1, frame));
    EXPECT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, frame, TRUE));
    EXPECT_EQ(keys, CString(L"Ctrl+O"));
    // A later table under the destroyed one's handle (handles are reused)
    // is read afresh: here that handle names no table at all.
    const HACCEL current = frame->m_hAccelTable;
    // The replacement destroyed this table, as no other frame held it. An answer remembered by
    // handle alone would still report Ctrl+S.
    frame->m_hAccelTable = first;
    for (BOOL isDefault : {TRUE, FALSE}) {
        EXPECT_FALSE(CRuzaAcceleratorManager::FindDefaultAccelerator(kCmdSave, keys, frame, isDefault));
        EXPECT_FALSE(CRuzaAcceleratorManager::IsKeyHandled('S', FVIRTKEY | FCONTROL, frame, isDefault));
    }
    // Puts the live table back so that TearDown destroys it and not the dead handle.
    frame->m_hAccelTable = current;
}

TEST_F(AccelFrames, KeysAreUpperCasedByTheLayout) {
    ::TavResetInput();
    ::TavSetKeyToggled(VK_NUMLOCK, TRUE);
    // With Num Lock on, the keypad key gives the character 1, so it also counts as printable.
    EXPECT_EQ((UINT)'1', CRuzaAcceleratorManager::TranslateCharToUpper(VK_NUMPAD1));
    EXPECT_TRUE(CRuzaAcceleratorManager::IsKeyPrintable(VK_NUMPAD1));
    // Num Lock off: the layout gives the keypad key no character.
    ::TavSetKeyToggled(VK_NUMLOCK, FALSE);
    EXPECT_FALSE(CRuzaAcceleratorManager::IsKeyPrintable(VK_NUMPAD1));
    // A key without a character comes back as its own code, unchanged.
    EXPECT_EQ((UINT)VK_NUMPAD1, CRuzaAcceleratorManager::TranslateCharToUpper(VK_NUMPAD1));
    EXPECT_EQ((UINT)'B', CRuzaAcceleratorManager::TranslateCharToUpper('B'));
    EXPECT_EQ((UINT)'Q', CRuzaAcceleratorManager::TranslateCharToUpper('q'));
    EXPECT_TRUE(CRuzaAcceleratorManager::IsKeyPrintable('B'));
    EXPECT_FALSE(CRuzaAcceleratorManager::IsKeyPrintable(VK_F5));

    ::TavSetKeyToggled(VK_NUMLOCK, TRUE);
    // Num Lock is on again, so only the held Alt can explain why neither the keypad key nor the
    // small q is translated.
    ASSERT_TRUE(::TavKeyInput(VK_MENU, TRUE));
    EXPECT_EQ((UINT)VK_NUMPAD1, CRuzaAcceleratorManager::TranslateCharToUpper(VK_NUMPAD1)) << "Alt held";
    EXPECT_EQ((UINT)'q', CRuzaAcceleratorManager::TranslateCharToUpper('q')) << "Alt held";
    ::TavKeyInput(VK_MENU, FALSE);
}
