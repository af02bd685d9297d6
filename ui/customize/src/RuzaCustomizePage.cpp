/*
 * Lists the commands of the chosen category and shows a status text for the selected one. The
 * parent sheet fills the categories, whose item data is read here as a list of toolbar buttons.
 * Choosing a category rebuilds the command rows, and each row points at a button of that list.
 * Choosing a row ends in ShowCommandDescription, which writes the text and remembers the button.
 * The rows only borrow the buttons, so the lists must outlive them.
 */
#include "ui/customize/RuzaCustomizePage.h"

#include "afx/docview.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaCustomizePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaCustomizePage, CPropertyPage)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_CUSTOMIZE_CATEGORIES, &CRuzaCustomizePage::OnCategorySelChange)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_CUSTOMIZE_COMMANDS, &CRuzaCustomizePage::OnCommandSelChange)
END_MESSAGE_MAP()

namespace {
// The description shows at most this much of a status message.
constexpr int kRuzaCustomizeDescriptionMax = 255;
}  // namespace

CRuzaCustomizePage::CRuzaCustomizePage() : CPropertyPage(IDD_RUZA_CUSTOMIZE_COMMANDS) {}

void CRuzaCustomizePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_CUSTOMIZE_CATEGORIES, m_wndCategory);
    DDX_Control(pDX, IDC_RUZA_CUSTOMIZE_COMMANDS, m_wndTools);
    DDX_Text(pDX, IDC_RUZA_CUSTOMIZE_DESCRIPTION, m_strDescription);
}

BOOL CRuzaCustomizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    if (sheet != NULL)
        sheet->FillCategoryList(m_wndCategory, TRUE);
    m_wndCategory.SetCurSel(0);
    // Selecting a row from code sends no LBN_SELCHANGE, so the handler is called by hand. With no
    // categories there is no selection and it returns early.
    OnCategorySelChange();
    return TRUE;
}

void CRuzaCustomizePage::OnCategorySelChange() {
    UpdateData();
    const int category = m_wndCategory.GetCurSel();
    if (category < 0)
        return;
    CWaitCursor wait;
    m_wndTools.SetRedraw(FALSE);
    m_wndTools.ResetContent();

    CString categoryText;
    m_wndCategory.GetText(category, categoryText);
    // The category is recognised by its visible text, which must equal m_strAllCommands exactly.
    const BOOL allCommands = categoryText == m_strAllCommands;
    // Forgets the old button first: a category without commands then ends with a blank description
    // and no selected button.
    ShowCommandDescription(NULL);

    auto* list = static_cast<CObList*>(m_wndCategory.GetItemDataPtr(category));
    CRuzaCommandManager* commands = CRuzaCommandManager::GetInstance();
    std::vector<std::pair<CString, CRuzaToolbarButton*>> rows;
    for (POSITION pos = list != NULL ? list->GetHeadPosition() : NULL; pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(list->GetNext(pos));
        // This writes to the listed button itself, not to a copy. An id of -1 never counts as a
        // user button.
        button->m_bUserButton = button->m_nID != (UINT)-1 && commands->GetCmdImage(button->m_nID, FALSE) == -1;

        CString shown = button->m_strText;
        // The custom text is used where the plain one may not tell rows apart: under All Commands,
        // or when two buttons of this list share it.
        if (!button->m_strTextCustom.IsEmpty() &&
            (allCommands || CRuzaToolbarCustomize::CountByText(button->m_strText, *list) > 1))
            shown = button->m_strTextCustom;
        rows.emplace_back(shown, button);
    }
    // All Commands in ordinal order (capitals before small letters), equal
    // texts in catalogue order; sorted here, not by walking the list box
    // for every row.
    if (allCommands)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
    for (const auto& [shown, button] : rows) {
        const int index = m_wndTools.AddString(shown);
        // The data goes to the index AddString returned, so it stays with its row wherever the
        // list box puts it.
        m_wndTools.SetItemDataPtr(index, button);
    }
    if (m_wndTools.GetCount() > 0) {
        m_wndTools.SetCurSel(0);
        OnCommandSelChange();
    }
    m_wndTools.SetRedraw(TRUE);
    m_wndTools.Invalidate();
}

void CRuzaCustomizePage::OnCommandSelChange() {
    const int index = m_wndTools.GetCurSel();
    ShowCommandDescription(index >= 0 ? static_cast<CRuzaToolbarButton*>(m_wndTools.GetItemDataPtr(index)) : NULL);
}

// Id 0 has no status message, so the button's own text stands in. Without a live frame the
// description stays empty for other ids.
void CRuzaCustomizePage::ShowCommandDescription(CRuzaToolbarButton* button) {
    m_strDescription.Empty();
    if (button != NULL) {
        if (button->m_nID == 0) {
            m_strDescription = button->m_strText;
        } else {
            auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
            CFrameWnd* frame = sheet != NULL ? sheet->GetParentFrame() : NULL;
            if (CRuzaWindowGuard::HasLiveWindow(frame))
                frame->GetMessageString(button->m_nID, m_strDescription);
            m_strDescription = m_strDescription.Left(kRuzaCustomizeDescriptionMax);
        }
    }
    m_pSelButton = button;
    UpdateData(FALSE);
}
