// The wizard's small controls and the process-wide texts.
#include "app/QuillonApp.h"
#include "app/RichEditCtrlBold.h"
#include "app/UseShGetFileInfo.h"

#include <gtest/gtest.h>

TEST(WizardTexts, InstructionTextsStartWithALineFeed) {
    for (const CString* text : {&g_strInstructionSelect, &g_strInstructionWait, &g_strInstructionDone}) {
        ASSERT_FALSE(text->IsEmpty());
        EXPECT_EQ((*text)[0], L'\n');
    }
    EXPECT_EQ(g_strInstructionWait.Right(1), CString(L"\u2026"));
    // The view makes " Select File(s)" and " Repair" bold by position.
    EXPECT_EQ(g_strInstructionSelect.Mid(6, 15), CString(L" Select File(s)"));
    EXPECT_EQ(g_strInstructionSelect.Mid(81, 7), CString(L" Repair"));
    EXPECT_EQ(g_strInstructionDone.Mid(40, 5), CString(L" Back"));
    EXPECT_EQ(g_strInstructionDone.Mid(86, 6), CString(L"Finish"));
}
