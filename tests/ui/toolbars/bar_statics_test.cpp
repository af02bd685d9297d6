// The bar layer's registered messages, registry sections and shared
// objects as the rest of the layer and the application find them.
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

#include <set>

// First in its own program: it sees the shared objects as a process starts.
TEST(BarStatics, SharedObjectsStartEmptyAtTheirDefaults) {
    // Eight distinct strips and the user strip, each the same object every time.
    std::set<const CRuzaToolBarImages*> strips = {
        &CRuzaToolBar::GetImages(),         &CRuzaToolBar::GetColdImages(),
        &CRuzaToolBar::GetMenuImages(),     &CRuzaToolBar::GetDisabledImages(),
        &CRuzaToolBar::GetDisabledMenuImages(), &CRuzaToolBar::GetLargeImages(),
        &CRuzaToolBar::GetLargeColdImages(), &CRuzaToolBar::GetLargeDisabledImages(),
        &CRuzaToolBar::GetUserImages(),
    };
    // The set keys on addresses, so two getters returning one object would collapse into a single
    // entry and leave fewer than 9.
    EXPECT_EQ(9u, strips.size());
    EXPECT_EQ(&CRuzaToolBar::GetMenuImages(), &CRuzaToolBar::GetMenuImages());
    for (const CRuzaToolBarImages* strip : strips)
        EXPECT_EQ(0, strip->GetCount());

    EXPECT_EQ(CRuzaToolBar::GetMenuImageSize(), CSize(16, 15));
    EXPECT_TRUE(CRuzaToolBar::GetBasicCommands().IsEmpty());
    // Starts at a value that is never stored, so the 3 read back below can only have been written
    // by the successful lookup.
    int image = 7;
    // The miss has to be checked before SetDefaultImage, which adds the command to a table shared
    // by the whole process; nothing here removes it again.
    EXPECT_FALSE(CRuzaToolBar::GetDefaultImage(0x7A01, image));
    CRuzaToolBar::SetDefaultImage(0x7A01, 3);
    EXPECT_TRUE(CRuzaToolBar::GetDefaultImage(0x7A01, image));
    EXPECT_EQ(3, image);
    EXPECT_EQ(CRuzaCommandManager::GetInstance(), CRuzaCommandManager::GetInstance());
    EXPECT_NE(nullptr, CRuzaCommandManager::GetInstance());
}

TEST(BarStatics, MessagesAreRegisteredUnderTheirExactNames) {
    const struct {
        UINT message;
        const wchar_t* name;
    } cases[] = {
        {VERUDAVODU_POPUPMENU, L"VERUDAVODU_POPUPMENU"},
        {VERUDAVODU_CUSTOMIZE, L"VERUDAVODU_CUSTOMIZE"},
        {VERUDAVODU_CREATE, L"VERUDAVODU_CREATE"},
        {VERUDAVODU_DELETE, L"VERUDAVODU_DELETE"},
        {VERUDAVODU_CUSTOMIZEHELP, L"VERUDAVODU_CUSTOMIZEHELP"},
        {VERUDAVODU_RESETTOOLBAR, L"VERUDAVODU_RESETTOOLBAR"},
        {VERUDAVODU_RESETMENU, L"VERUDAVODU_RESETMENU"},
        {VERUDAVODU_SHOWREGULARMENU, L"VERUDAVODU_SHOWREGULARMENU"},
        {VERUDAVODU_RESETCONTEXTMENU, L"VERUDAVODU_RESETCONTEXTMENU"},
        {VERUDAVODU_RESETKEYBAORD, L"VERUDAVODU_RESETKEYBAORD"},
        {VERUDAVODU_RESETRPROMPT, L"VERUDAVODU_RESETRPROMPT"},
        {RUZAM_ON_AFTER_SHELL_COMMAND, L"RUZAM_ON_AFTER_SHELL_COMMAND"},
        {VERUDAVODU__GETDOCUMENTCOLORS, L"VERUDAVODU__GETDOCUMENTCOLORS"},
    };
    std::set<UINT> seen;
    for (const auto& c : cases) {
        // RegisterWindowMessage yields ids from 0xC000 to 0xFFFF, and 0 when it fails, so a failed
        // registration is caught here.
        EXPECT_GE(c.message, 0xC000u) << c.name;
        // Registering a string again returns the id it already has, so equality shows the layer
        // used this same spelling. A sender that spells the name differently gets another id and
        // its message goes unrecognised.
        EXPECT_EQ(c.message, ::RegisterWindowMessageW(c.name)) << c.name;
        // insert reports false in second for an id already in the set, which would mean two
        // messages share one id.
        EXPECT_TRUE(seen.insert(c.message).second) << c.name;
    }
}

TEST(BarStatics, SectionNamesAndTextsAreSpelledAsStored) {
    const struct {
        // Bound by reference, so each row reads the global itself rather than a copy.
        const CString& value;
        const wchar_t* text;
    } cases[] = {
        {g_strRuzaToolbarProfile, L"VERUdavOdus"},
        {g_strRuzaMenuBarProfile, L"RuzaMenuBar"},
        {g_strRuzaUserToolsProfile, L"RuzaUserToolsManager"},
        {g_strRuzaUserToolsEntry, L"Tools"},
        {g_strRuzaTearOffBarsProfile, L"ControlBars-TearOff"},
        {g_strRuzaContextMenuProfile, L"RuzaContextMenuManager"},
        {g_strRuzaMouseProfile, L"RuzaMouseManager"},
        {g_strRuzaMouseEntry, L"Mouse"},
        {g_strRuzaKeyboardProfile, L"RuzaKeyboardManager"},
        {g_strRuzaAccelSeparator, L"; "},
        {g_strRuzaMnemonicPlaceholder, L"\x01\x01"},
    };
    // Compares contents, not pointers; the mnemonic placeholder, for instance, must be exactly two
    // characters of code 1.
    for (const auto& c : cases)
        EXPECT_EQ(c.value, CString(c.text));
}

TEST(BarStatics, FramesJoinTheSharedFrameList) {
    // Counting from the current size keeps the test independent of frames already listed.
    const INT_PTR before = CRuzaFrameImpl::GetFrameList().GetCount();
    {
        // No window is created for this frame, so it can live on the stack. At the end of the
        // block impl is destroyed first, while the frame it points to still exists, and the count
        // must then be back at its starting value.
        CFrameWnd frame;
        CRuzaFrameImpl impl(&frame);
        EXPECT_EQ(before + 1, CRuzaFrameImpl::GetFrameList().GetCount());
        EXPECT_NE(nullptr, CRuzaFrameImpl::GetFrameList().Find(&frame));
    }
    EXPECT_EQ(before, CRuzaFrameImpl::GetFrameList().GetCount());
}
