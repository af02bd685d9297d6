// The caption of a property sheet in the looks that draw captions: a sheet
// that grows for its navigation lays its caption buttons out again.
#include "afx/afx.h"
#include "controls/controls.h"
#include "tests/ui/EveryLook.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/frames/RuzaPropertySheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page of the layer from a template in memory with no controls.
class CCaptionTestPage : public CRuzaPropertyPage {
public:
    // The property page structure stores pointers and not copies: pResource points at the template
    // inside this same object, and the title has to outlive the page, which the string literals
    // passed below do. PSP_DLGINDIRECT makes the platform read the template from memory instead of
    // looking for a resource.
    explicit CCaptionTestPage(const wchar_t* title) {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(m_words);
        t->style = WS_CHILD | DS_CONTROL;
        t->cx = 160;
        t->cy = 100;
        m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
        m_psp.pResource = t;
        m_psp.pszTitle = title;
    }

private:
    // Zeroed words do part of the work: the item count stays 0, and the words after the header say
    // no menu, the default dialog class and no title. A dialog template has to start on a
    // four-byte boundary.
    alignas(4) WORD m_words[32] = {};
};

TEST(PropertySheetCaption, TheCloseButtonEndsTheCaptionOfASheetGrownForItsNavigation) {
    ASSERT_TRUE(TavRegisterControlClasses());
    int drawn = 0;
    for (const auto& style : everylook::kOfficeStyles) {
        for (auto look : {CRuzaPropertySheet::PropSheetLook_OutlookBar, CRuzaPropertySheet::PropSheetLook_Tree,
                          CRuzaPropertySheet::PropSheetLook_List, CRuzaPropertySheet::PropSheetLook_Tabs}) {
            SCOPED_TRACE(testing::Message() << style.name << ", sheet look " << (int)look);
            everylook::UseOfficeStyle(style);
            CRuzaPropertySheet sheet(_T("sheet"));
            std::vector<std::unique_ptr<CCaptionTestPage>> pages;
            for (const wchar_t* title : {L"General", L"Layout"}) {
                pages.push_back(std::make_unique<CCaptionTestPage>(title));
                sheet.AddPage(pages.back().get());
            }
            sheet.SetLook(look, 150);
            sheet.EnableVisualManagerStyle(TRUE, TRUE);
            ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0));
            ASSERT_TRUE(sheet.GetImpl().IsOwnerDrawCaption());
            // Counts the sheets that got as far as drawing their caption, so that an empty table
            // of styles cannot pass for success at the end.
            ++drawn;
            const CObList& buttons = sheet.GetImpl().GetCaptionButtons();
            ASSERT_FALSE(buttons.IsEmpty());
            const CRect close = static_cast<CRuzaFrameCaptionButton*>(buttons.GetHead())->m_rect;
            CRect window;
            sheet.GetWindowRect(window);
            // The button has to end in the last 16 pixels of the window. In a window 500 wide that
            // means past 484; buttons still placed for the width before the 150 pixels of
            // navigation were added would end far short of it.
            EXPECT_GT(close.right, window.Width() - 16) << "the close button ends at " << close.right << " of "
                                                        << window.Width();
            // The window goes while sheet and pages are both alive: the vector is declared after
            // the sheet and is therefore destroyed before it.
            sheet.DestroyWindow();
        }
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
    EXPECT_GT(drawn, 0);
}

}  // namespace
