/*
 * Lets the user bind a command to a double click in each kind of view. Choosing a view loads its
 * binding from the mouse manager into the two radio buttons, the command list and the description;
 * the radio buttons and the command list write changes straight back, so nothing waits for an OK.
 * The handlers share m_iCurrViewId, where -1 means that no view is selected, and a command of 0
 * means that double click does nothing. The commands and the frame that describes them come from
 * the parent customize sheet.
 */
#include "ui/customize/RuzaMousePage.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaMouseManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaMousePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaMousePage, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RUZA_MOUSE_VIEWS, &CRuzaMousePage::OnItemChangedViews)
    ON_COMMAND(IDC_RUZA_MOUSE_NO_DBLCLICK, &CRuzaMousePage::OnNoDblClick)
    ON_COMMAND(IDC_RUZA_MOUSE_USE_DBLCLICK, &CRuzaMousePage::OnUseDblClick)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_MOUSE_COMMANDS, &CRuzaMousePage::OnSelChangeCommands)
END_MESSAGE_MAP()

CRuzaMousePage::CRuzaMousePage() : CPropertyPage(IDD_RUZA_CUSTOMIZE_MOUSE) {}

// The description is bound twice, as a window and as text. Code that changes
// m_strCommandDescription must call UpdateData(FALSE) afterwards for the text to reach the window.
void CRuzaMousePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_MOUSE_VIEWS, m_wndListOfViews);
    DDX_Control(pDX, IDC_RUZA_MOUSE_COMMANDS, m_wndListOfCommands);
    DDX_Control(pDX, IDC_RUZA_MOUSE_DESCRIPTION, m_wndCommandDescription);
    DDX_Text(pDX, IDC_RUZA_MOUSE_DESCRIPTION, m_strCommandDescription);
}

BOOL CRuzaMousePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CRuzaMouseManager* mouse = GetMouseManager();
    CStringList names;
    // Without a manager the name list stays empty, which is what lets the loop below use mouse
    // unchecked.
    if (mouse != NULL)
        mouse->GetViewNames(names);
    const CSize icon = GetGlobalData().smallIconSize.cx > 0 ? GetGlobalData().smallIconSize : CSize(16, 16);
    m_ViewsImages.Create(icon.cx, icon.cy, ILC_COLOR32 | ILC_MASK, (int)names.GetCount(), 1);
    m_wndListOfViews.SetImageList(&m_ViewsImages, LVSIL_SMALL);
    CRect client;
    m_wndListOfViews.GetClientRect(client);
    m_wndListOfViews.InsertColumn(0, _T(""), LVCFMT_LEFT, client.Width() - 1);

    int widest = 0;
    for (POSITION pos = names.GetHeadPosition(); pos != NULL;) {
        const CString name = names.GetNext(pos);
        const int viewId = mouse->GetViewIdByName(name);
        // -1 stays for a view without an icon, so its row is inserted without an image index.
        int image = -1;
        if (const UINT iconId = mouse->GetViewIconId(viewId); iconId != 0) {
            if (HICON hicon = ::LoadIcon(::AfxGetResourceHandle(), MAKEINTRESOURCE(iconId))) {
                image = m_ViewsImages.Add(hicon);
                ::DestroyIcon(hicon);
            }
        }
        // Sorted by ordinal comparison, whatever order the manager gives.
        int before = m_wndListOfViews.GetItemCount();
        // Finds the first row that sorts after the new name. With Alpha and Gamma listed, Beta
        // stops at Gamma and goes in at index 1; if no row is greater, the name is appended.
        for (int i = 0; i < m_wndListOfViews.GetItemCount(); ++i) {
            if (m_wndListOfViews.GetItemText(i, 0).Compare(name) > 0) {
                before = i;
                break;
            }
        }
        const int index = m_wndListOfViews.InsertItem(before, name, image);
        // The view id travels with the row, so OnItemChangedViews needs neither the name nor the
        // row order.
        m_wndListOfViews.SetItemData(index, (DWORD_PTR)viewId);
        widest = std::max(widest, m_wndListOfViews.GetStringWidth(name));
    }
    // The column is fitted to the widest name plus the real image width and 10 pixels of slack:
    // 120 and 16 give 146. Without images the image part is 0.
    IMAGEINFO info{};
    const int imageWidth = m_ViewsImages.GetImageCount() > 0 && m_ViewsImages.GetImageInfo(0, &info)
                               ? (int)(info.rcImage.right - info.rcImage.left)
                               : 0;
    m_wndListOfViews.SetColumnWidth(0, widest + imageWidth + 10);

    // The commands must be listed before the first view is selected, because that selection
    // notifies OnItemChangedViews, which looks for the bound command in the list.
    if (auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent()))
        sheet->ListAllCommands(m_wndListOfCommands);
    m_wndListOfViews.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndListOfViews.EnsureVisible(0, FALSE);
    return TRUE;
}

// Gives an empty text for command 0, for a parent that is not the customize sheet and for a frame
// whose window is gone.
CString CRuzaMousePage::DescriptionOf(UINT command) const {
    CString text;
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    CFrameWnd* frame = sheet != NULL ? sheet->GetParentFrame() : NULL;
    if (command != 0 && CRuzaWindowGuard::HasLiveWindow(frame))
        frame->GetMessageString(command, text);
    return text;
}

void CRuzaMousePage::OnItemChangedViews(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if ((change->uChanged & LVIF_STATE) == 0)
        return;
    // The selection is read from the list and not from the notification, since moving it reports
    // both the row that loses it and the row that gains it. With no row selected the id becomes -1
    // and the command side is cleared.
    const int item = m_wndListOfViews.GetNextItem(-1, LVNI_SELECTED);
    m_iCurrViewId = item >= 0 ? (int)m_wndListOfViews.GetItemData(item) : -1;
    CRuzaMouseManager* mouse = GetMouseManager();
    const UINT command = mouse != NULL && m_iCurrViewId >= 0 ? mouse->GetViewDblClickCommand(m_iCurrViewId) : 0;
    CheckDlgButton(IDC_RUZA_MOUSE_USE_DBLCLICK, command != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RUZA_MOUSE_NO_DBLCLICK, command != 0 ? BST_UNCHECKED : BST_CHECKED);
    if (command != 0) {
        EnableCommandSide(TRUE, FALSE);
        SelectCommand(command);
    } else {
        EnableCommandSide(FALSE, TRUE);
    }
}

void CRuzaMousePage::SelectCommand(UINT command) {
    m_strCommandDescription = DescriptionOf(command);
    UpdateData(FALSE);
    // Clearing first leaves no row selected when the command is not in the list. SetCurSel sends
    // no LBN_SELCHANGE, so showing a binding does not write it back to the manager.
    m_wndListOfCommands.SetCurSel(-1);
    for (int i = 0; i < m_wndListOfCommands.GetCount(); ++i) {
        if ((UINT)m_wndListOfCommands.GetItemData(i) == command) {
            m_wndListOfCommands.SetCurSel(i);
            m_wndListOfCommands.SetTopIndex(i);
            break;
        }
    }
}

void CRuzaMousePage::EnableCommandSide(BOOL enable, BOOL clear) {
    m_wndListOfCommands.EnableWindow(enable);
    m_wndCommandDescription.EnableWindow(enable);
    // The clear argument counts only when disabling; enabling keeps the selection and the
    // description.
    if (!enable && clear) {
        m_wndListOfCommands.SetCurSel(-1);
        m_strCommandDescription.Empty();
        UpdateData(FALSE);
    }
}

void CRuzaMousePage::OnNoDblClick() {
    CheckDlgButton(IDC_RUZA_MOUSE_NO_DBLCLICK, BST_CHECKED);
    CheckDlgButton(IDC_RUZA_MOUSE_USE_DBLCLICK, BST_UNCHECKED);
    if (CRuzaMouseManager* mouse = GetMouseManager(); mouse != NULL && m_iCurrViewId >= 0)
        mouse->SetCommandForDblClick(m_iCurrViewId, 0);
    EnableCommandSide(FALSE, TRUE);
}

// The enabled state of the command list is the record of whether double click was already on, so
// it has to be read before EnableCommandSide changes it.
void CRuzaMousePage::OnUseDblClick() {
    // Clicked while already on: the command the list shows stays the
    // view's (dropping it would leave the list showing a binding that is
    // gone).
    const BOOL wasOn = m_wndListOfCommands.IsWindowEnabled();
    CheckDlgButton(IDC_RUZA_MOUSE_USE_DBLCLICK, BST_CHECKED);
    CheckDlgButton(IDC_RUZA_MOUSE_NO_DBLCLICK, BST_UNCHECKED);
    EnableCommandSide(TRUE, FALSE);
    if (m_iCurrViewId < 0) {
        ::MessageBeep((UINT)-1);
        return;
    }
    if (wasOn)
        return;
    // Switching on binds nothing yet: 0 is stored until OnSelChangeCommands gets a choice, and a
    // view left before that shows as having no double click when it is selected again.
    if (CRuzaMouseManager* mouse = GetMouseManager())
        mouse->SetCommandForDblClick(m_iCurrViewId, 0);
}

void CRuzaMousePage::OnSelChangeCommands() {
    if (m_iCurrViewId < 0) {
        ::MessageBeep((UINT)-1);
        return;
    }
    const int index = m_wndListOfCommands.GetCurSel();
    // No selected row gives command 0, which removes the view's binding.
    const UINT command = index >= 0 ? (UINT)m_wndListOfCommands.GetItemData(index) : 0;
    m_strCommandDescription = DescriptionOf(command);
    if (CRuzaMouseManager* mouse = GetMouseManager())
        mouse->SetCommandForDblClick(m_iCurrViewId, command);
    UpdateData(FALSE);
}
