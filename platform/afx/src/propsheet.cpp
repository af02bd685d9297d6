// Property sheets and pages.
#include "afx_internal.h"
#include "afx/propsheet.h"
#include "controls/commctrl.h"
#include "controls/tab.h"
#include "user/dlgreader.h"

#include <cstring>

// Runs tabbed property sheets and wizards as ordinary dialogs that build their own tab control and
// buttons. A sheet makes an empty template in memory, creates its window from it, and on
// WM_INITDIALOG lays itself out around the largest page and shows the start page. Pages get their
// windows when they are first shown, from a copy of their template restyled as a child. Sheet and
// pages talk through window messages: the sheet sends PSN_ notifications, whose results may veto a
// step, and pages answer with PSM_ messages. The active index is -1 while no page is shown, and a
// page change asks the old page with KillActive before ShowPage runs.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// What the sheet needs of a dialog template: its size in bytes, where the
// style words are, its size in dialog units and its caption.
struct TemplateInfo {
    size_t size = 0;
    // Byte offsets from the start of the template. The two formats store the style words in
    // opposite order, so a caller patches the template through these and needs no knowledge of the
    // format.
    size_t styleOffset = 0;
    size_t exStyleOffset = 0;
    short cx = 0;
    short cy = 0;
    CString caption;
};

// Walks the whole template, as its length is stored nowhere in it: the size is simply where the
// reader stands after the last item. A first reader looks at two words to tell the format, and a
// second one starts again from the beginning for the real pass.
TemplateInfo ReadTemplate(LPCDLGTEMPLATE lpTemplate) {
    TemplateInfo info;
    TavTemplateReader r((const BYTE*)lpTemplate);
    WORD ver = r.Word();
    WORD sig = r.Word();
    // An extended template begins with version 1 and signature 0xFFFF. Read as a classic template
    // those four bytes would be the style, so the test has to come before the header is read.
    bool ex = ver == 1 && sig == 0xFFFF;
    TavTemplateReader h((const BYTE*)lpTemplate);
    DWORD style;
    if (ex) {
        // Version, signature and help ID take 8 bytes. The extended style follows at 8 and the
        // style at 12, whereas a classic template has the style at 0 and the extended style at 4.
        h.Skip(8);
        info.exStyleOffset = 8;
        info.styleOffset = 12;
        h.Dword();
        style = h.Dword();
    } else {
        info.styleOffset = 0;
        info.exStyleOffset = 4;
        style = h.Dword();
        h.Dword();
    }
    WORD count = h.Word();
    h.Word();
    h.Word();
    info.cx = (short)h.Word();
    info.cy = (short)h.Word();
    h.SkipStringOrOrdinal();  // menu
    h.SkipStringOrOrdinal();  // class
    info.caption = h.String();
    // The font fields exist only with DS_SETFONT. Reading them without it, or leaving them unread
    // with it, would shift the start of the items and make the size wrong.
    if (style & DS_SETFONT) {
        h.Word();
        // An extended template has weight, italic and character set between the point size and the
        // face name, 4 bytes in all.
        if (ex) h.Skip(4);
        h.String();
    }
    for (WORD i = 0; i < count; i++) {
        // Items start on DWORD boundaries, so the padding after the previous item or the header
        // must be passed before the fixed part is skipped. That part is 24 bytes in an extended
        // template (help ID, two styles, four coordinates, DWORD ID) and 18 in a classic one (two
        // styles, four coordinates, WORD ID).
        h.AlignDword();
        h.Skip(ex ? 24 : 18);
        h.SkipStringOrOrdinal();
        h.SkipStringOrOrdinal();
        // The count of creation data bytes is read and skipped here, as the data belongs to the
        // item and has to be part of the size that PageTemplate copies.
        WORD extra = h.Word();
        h.Skip(extra);
    }
    info.size = h.Offset();
    return info;
}

// Stores the value byte by byte, low byte first, which is the order of a template in memory and
// asks nothing of the alignment of p.
void PutDword(BYTE* p, DWORD v) {
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
    p[2] = (BYTE)(v >> 16);
    p[3] = (BYTE)(v >> 24);
}

DWORD GetDword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

void PutWord(std::vector<BYTE>& v, WORD w) {
    v.push_back((BYTE)w);
    v.push_back((BYTE)(w >> 8));
}

// Writes a null string as the terminator alone, which a template reads as an empty string.
void PutString(std::vector<BYTE>& v, LPCTSTR s) {
    for (; s != nullptr && *s; ++s) PutWord(v, (WORD)*s);
    PutWord(v, 0);
}

// A page's template made into a hidden child control parent.
std::vector<BYTE> PageTemplate(LPCDLGTEMPLATE lpTemplate) {
    TemplateInfo info = ReadTemplate(lpTemplate);
    const BYTE* p = (const BYTE*)lpTemplate;
    // The resource is left as it is, and the styles are changed in a copy. The copy has to reach
    // to the end of the last item, since the dialog is created from it.
    std::vector<BYTE> copy(p, p + info.size);
    DWORD style = GetDword(&copy[info.styleOffset]);
    // The bits must be cleared before the new ones are set: WS_MAXIMIZEBOX and WS_TABSTOP are the
    // same bit, so the other order would take the tab stop away again. WS_VISIBLE goes too,
    // because ShowPage decides when the page appears.
    style &= ~(DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME |
                      DS_CENTER | DS_SYSMODAL | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    style |= WS_CHILD | WS_TABSTOP | DS_CONTROL | DS_3DLOOK;
    PutDword(&copy[info.styleOffset], style);
    DWORD exStyle = GetDword(&copy[info.exStyleOffset]);
    // WS_EX_CONTROLPARENT lets the sheet's IsDialogMessage go into the page, so that Tab and the
    // mnemonics reach the page's controls from the sheet.
    exStyle = (exStyle & ~(DWORD)(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)) | WS_EX_CONTROLPARENT;
    PutDword(&copy[info.exStyleOffset], exStyle);
    return copy;
}

// The button gets a nominal 10 by 10 size at the origin, and LayOut moves it to its place. The ID
// travels in the menu argument, as it does for child windows. Returns null when the creation
// fails.
HWND MakeButton(HWND hSheet, int nID, LPCTSTR text, HFONT hFont, DWORD extra = 0) {
    HWND h = ::CreateWindowExW(0, L"Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | extra, 0, 0,
                               10, 10, hSheet, (HMENU)(UINT_PTR)nID, AfxGetInstanceHandle(), nullptr);
    if (h != nullptr && hFont != nullptr) ::SendMessageW(h, WM_SETFONT, (WPARAM)hFont, FALSE);
    return h;
}

// True when the focus is on the window itself or on one of its descendants. A null parent gives
// false, so a page without a window can be asked about too.
bool FocusInside(HWND hParent) {
    HWND f = ::GetFocus();
    return f != nullptr && hParent != nullptr && (f == hParent || ::IsChild(hParent, f));
}

}  // namespace

// ---------------------------------------------------------------- CPropertyPage
CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0); }

// The size is stored after CommonConstruct, which resets the whole m_psp and would overwrite it.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize) {
    CommonConstruct(MAKEINTRESOURCEW(nIDTemplate), nIDCaption);
    m_psp.dwSize = dwSize;
    m_nIDHelp = nIDTemplate;
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize) {
    CommonConstruct(lpszTemplateName, nIDCaption);
    m_psp.dwSize = dwSize;
}

// Sheet and page may be destroyed in either order. The page takes itself out of a sheet that still
// exists, and the sheet's destructor clears m_pSheet in the pages that outlive it, so this branch
// is then skipped.
CPropertyPage::~CPropertyPage() {
    if (m_pSheet != nullptr) {
        // A page that goes first leaves the sheet.
        CPropertySheet* pSheet = m_pSheet;
        int i = pSheet->GetPageIndex(this);
        if (i >= 0) pSheet->RemovePage(i);
    }
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
    CommonConstruct(MAKEINTRESOURCEW(nIDTemplate), nIDCaption);
    m_nIDHelp = nIDTemplate;
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption) { CommonConstruct(lpszTemplateName, nIDCaption); }

// Resets the page header to its defaults. Without a caption ID, or when the string does not load,
// PSP_USETITLE stays off and GetCaption falls back to the caption in the template.
void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
    m_psp = PROPSHEETPAGE{};
    m_psp.dwSize = sizeof(PROPSHEETPAGE);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = lpszTemplateName;
    m_lpszTemplateName = lpszTemplateName;
    if (nIDCaption != 0) {
        if (m_strCaption.LoadString(nIDCaption)) {
            // This points into the buffer of m_strCaption, so it holds only as long as that string
            // is neither changed nor destroyed.
            m_psp.pszTitle = m_strCaption;
            m_psp.dwFlags |= PSP_USETITLE;
        }
    }
    m_bFirstSetActive = TRUE;
}

// Finds the page's template, and its RT_DLGINIT data when ppInit is given. *ppInit is cleared
// first, so it is valid on every return, including that of an in-memory template
// (PSP_DLGINDIRECT), which has no such data here. The result is resource memory or the caller's
// own template, so it must be neither written to nor freed.
LPCDLGTEMPLATE CPropertyPage::GetTemplate(void** ppInit) const {
    if (ppInit != nullptr) *ppInit = nullptr;
    if (m_psp.dwFlags & PSP_DLGINDIRECT) return m_psp.pResource;
    if (m_psp.pszTemplate == nullptr) return nullptr;
    HINSTANCE hInst = m_psp.hInstance != nullptr ? m_psp.hInstance : AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, m_psp.pszTemplate, RT_DIALOG);
    if (hRes == nullptr) return nullptr;
    if (ppInit != nullptr) {
        HRSRC hInit = ::FindResourceW(hInst, m_psp.pszTemplate, RT_DLGINIT);
        *ppInit = hInit != nullptr ? ::LockResource(::LoadResource(hInst, hInit)) : nullptr;
    }
    return (LPCDLGTEMPLATE)::LockResource(::LoadResource(hInst, hRes));
}

// Takes the title from the header when PSP_USETITLE is set, else the caption of the template, else
// an empty string. A title may be a string ID in place of a pointer: MAKEINTRESOURCE(101) loads
// string 101.
CString CPropertyPage::GetCaption() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle != nullptr) {
        if (IS_INTRESOURCE(m_psp.pszTitle)) {
            CString s;
            s.LoadString(LOWORD((UINT_PTR)m_psp.pszTitle));
            return s;
        }
        return m_psp.pszTitle;
    }
    LPCDLGTEMPLATE t = GetTemplate();
    return t != nullptr ? ReadTemplate(t).caption : CString();
}

// Keeps the flag in the page even without a sheet window. With one, the sheet finds the page by
// its window handle, sets the same flag and enables or disables Apply from the flags of all its
// pages.
void CPropertyPage::SetModified(BOOL bChanged) {
    m_bModified = bChanged;
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr)
        m_pSheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd);
}

void CPropertyPage::CancelToClose() {
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr) m_pSheet->SendMessage(PSM_CANCELTOCLOSE);
}

// Returns the first nonzero answer of the pages that have a window, or 0 when there is none or the
// sheet is not open.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    if (m_pSheet == nullptr || m_pSheet->m_hWnd == nullptr) return 0;
    return m_pSheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam);
}

// The first activation only clears the flag. Later ones copy the members to the controls again, so
// that the page shows what other pages may have changed meanwhile.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
    else UpdateData(FALSE);
    return TRUE;
}

// UpdateData gives FALSE when a value does not pass validation. OnNotify turns that into a nonzero
// result, and the sheet then stays on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// The controls need no reading here: the sheet's Apply sends PSN_KILLACTIVE to the active page
// first, and the other visited pages got theirs when they were left.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// The result tells the sheet where to go: 0 is the neighbouring page, -1 stays here, and another
// value is the template ID of the page to show. OnWizardNext follows the same rule.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) {
    // The sheet runs the dialog keys for all its pages.
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // Only notifications from the parent, the sheet, are page events. A control on the page could
    // use the same code numbers, so its notifications go on to CDialog.
    if (pNMHDR != nullptr && pNMHDR->hwndFrom != nullptr && pNMHDR->hwndFrom == ::GetParent(m_hWnd)) {
        switch (pNMHDR->code) {
        // The handlers return TRUE for consent, but the results on the wire differ. PSN_SETACTIVE
        // refuses with -1, while PSN_KILLACTIVE, PSN_QUERYCANCEL and PSN_WIZFINISH refuse with
        // nonzero, hence the negations: OnKillActive returning FALSE gives 1, and KillActive in
        // the sheet then fails.
        case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
        case PSN_KILLACTIVE: *pResult = !OnKillActive(); return TRUE;
        // A refused apply keeps the page that is showing. An override that wants the sheet to turn
        // to the refusing page has to answer the notification with PSNRET_INVALID itself.
        case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
        case PSN_RESET: OnReset(); *pResult = 0; return TRUE;
        case PSN_QUERYCANCEL: *pResult = !OnQueryCancel(); return TRUE;
        case PSN_WIZBACK: *pResult = OnWizardBack(); return TRUE;
        case PSN_WIZNEXT: *pResult = OnWizardNext(); return TRUE;
        case PSN_WIZFINISH: *pResult = !OnWizardFinish(); return TRUE;
        // Help becomes an ID_HELP command to the page, so it takes the same route as a help
        // command from elsewhere.
        case PSN_HELP: SendMessage(WM_COMMAND, ID_HELP); *pResult = 0; return TRUE;
        default: break;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- CPropertySheet
BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::OnSetCurSel)
    ON_MESSAGE(PSM_SETCURSELID, &CPropertySheet::OnSetCurSelId)
    ON_MESSAGE(PSM_REMOVEPAGE, &CPropertySheet::OnRemovePageMsg)
    ON_MESSAGE(PSM_ADDPAGE, &CPropertySheet::OnAddPageMsg)
    ON_MESSAGE(PSM_CHANGED, &CPropertySheet::OnChanged)
    ON_MESSAGE(PSM_UNCHANGED, &CPropertySheet::OnUnchanged)
    ON_MESSAGE(PSM_CANCELTOCLOSE, &CPropertySheet::OnCancelToClose)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CPropertySheet::OnQuerySiblings)
    ON_MESSAGE(PSM_APPLY, &CPropertySheet::OnApplyMsg)
    ON_MESSAGE(PSM_SETWIZBUTTONS, &CPropertySheet::OnSetWizButtons)
    ON_MESSAGE(PSM_PRESSBUTTON, &CPropertySheet::OnPressButton)
    ON_MESSAGE(PSM_GETTABCONTROL, &CPropertySheet::OnGetTabControl)
    ON_MESSAGE(PSM_ISDIALOGMESSAGE, &CPropertySheet::OnIsDialogMessage)
    ON_MESSAGE(PSM_GETCURRENTPAGEHWND, &CPropertySheet::OnGetCurrentPageHwnd)
    ON_MESSAGE(PSM_SETTITLEW, &CPropertySheet::OnSetTitleMsg)
    ON_MESSAGE(PSM_SETFINISHTEXTW, &CPropertySheet::OnSetFinishTextMsg)
    ON_MESSAGE(PSM_INDEXTOHWND, &CPropertySheet::OnIndexToHwnd)
    ON_MESSAGE(PSM_HWNDTOINDEX, &CPropertySheet::OnHwndToIndex)
    ON_MESSAGE(PSM_INDEXTOPAGE, &CPropertySheet::OnIndexToPage)
    ON_MESSAGE(PSM_PAGETOINDEX, &CPropertySheet::OnPageToIndex)
    ON_MESSAGE(PSM_IDTOINDEX, &CPropertySheet::OnIdToIndex)
    ON_MESSAGE(PSM_INDEXTOID, &CPropertySheet::OnIndexToId)
    ON_MESSAGE(PSM_GETRESULT, &CPropertySheet::OnGetResult)
END_MESSAGE_MAP()

INT_PTR CALLBACK TavSheetDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        // The creation hook has tied the CPropertySheet to the window by the time this message
        // comes, so the permanent map finds it. A window that is not a sheet gets only the default
        // focus.
        CPropertySheet* pSheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(hWnd));
        return pSheet != nullptr ? pSheet->OnInitDialog() : TRUE;
    }
    // Zero hands the message to the dialog's own default handling. The sheet's commands and PSM_
    // messages arrive through the message map.
    return 0;
}

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    Construct(pszCaption, pParentWnd, iSelectPage);
}

// The window goes first, while the page list is still whole. The pages are not deleted, as the
// sheet does not own them; they only lose their pointer to it.
CPropertySheet::~CPropertySheet() {
    if (m_hWnd != nullptr) DestroyWindow();
    for (INT_PTR i = 0; i < m_pages.GetSize(); i++) ((CPropertyPage*)m_pages[i])->m_pSheet = nullptr;
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
    m_psh = PROPSHEETHEADER{};
    m_psh.dwSize = sizeof(PROPSHEETHEADER);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_bStacked = TRUE;
    m_bModeless = FALSE;
}

// Copies the page headers into one array and points m_psh at it. The pointer is taken after the
// loop, because push_back may move the array. The copies do not follow later changes to the pages,
// so DoModal and Create build them anew.
void CPropertySheet::BuildPropPageArray() {
    m_pspArray.clear();
    for (INT_PTR i = 0; i < m_pages.GetSize(); i++) m_pspArray.push_back(((CPropertyPage*)m_pages[i])->m_psp);
    m_psh.nPages = (UINT)m_pspArray.size();
    m_psh.ppsp = m_pspArray.empty() ? nullptr : m_pspArray.data();
    m_psh.pszCaption = m_strCaption;
}

int CPropertySheet::GetPageCount() const { return (int)m_pages.GetSize(); }

// Gives null for an index outside the list. Callers count on this when m_nActive is -1.
CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
    return (CPropertyPage*)m_pages[nPage];
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
    for (int i = 0; i < GetPageCount(); i++)
        if (m_pages[i] == pPage) return i;
    return -1;
}

// Before the window exists the start page stands for the active one. Afterwards the result is -1
// as long as no page is shown.
int CPropertySheet::GetActiveIndex() const {
    if (m_hWnd == nullptr) return (int)m_psh.nStartPage;
    return m_nActive;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

CWnd* CPropertySheet::GetTabControl() const { return CWnd::FromHandle(Button(AFX_IDC_TAB_CONTROL)); }

void CPropertySheet::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

CString CPropertySheet::PageCaption(int nPage) const {
    CPropertyPage* p = GetPage(nPage);
    return p != nullptr ? p->GetCaption() : CString();
}

// Before the sheet is open this only extends the list. In an open sheet the page also gets a tab
// at the end, but its window waits until ShowPage needs it. The page object must stay alive while
// it is in the list, as only its pointer is stored.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (pPage == nullptr) return;
    m_pages.Add(pPage);
    pPage->m_pSheet = this;
    if (m_hWnd == nullptr) return;
    HWND hTab = Button(AFX_IDC_TAB_CONTROL);
    if (hTab != nullptr) {
        CString text = pPage->GetCaption();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.GetBuffer();
        ::SendMessageW(hTab, TCM_INSERTITEMW, (WPARAM)(GetPageCount() - 1), (LPARAM)&item);
        text.ReleaseBuffer();
    }
    // An open sheet without an active page shows the new one at once.
    if (m_nActive < 0) ShowPage(GetPageCount() - 1, 1);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    int i = GetPageIndex(pPage);
    if (i >= 0) RemovePage(i);
}

// Takes the page out without asking it: no PSN_KILLACTIVE is sent and its window is destroyed. An
// index outside the list does nothing.
void CPropertySheet::RemovePage(int nPage) {
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr) return;
    if (m_hWnd != nullptr) {
        if (pPage->m_hWnd != nullptr) pPage->DestroyWindow();
        HWND hTab = Button(AFX_IDC_TAB_CONTROL);
        if (hTab != nullptr) ::SendMessageW(hTab, TCM_DELETEITEM, (WPARAM)nPage, 0);
    }
    m_pages.RemoveAt(nPage);
    pPage->m_pSheet = nullptr;
    if (m_hWnd == nullptr) {
        // The start page moves down with the list: with start page 2, removing page 0 makes it 1,
        // which is still the same page.
        if ((int)m_psh.nStartPage > nPage) m_psh.nStartPage--;
        return;
    }
    // With pages 0 to 3 and page 2 active, removing page 0 leaves the same page active as number
    // 1. The page stays on the screen, so only the index and the tab selection are corrected.
    if (nPage < m_nActive) {
        m_nActive--;
        HWND hTab = Button(AFX_IDC_TAB_CONTROL);
        if (hTab != nullptr) ::SendMessageW(hTab, TCM_SETCURSEL, (WPARAM)m_nActive, 0);
    } else if (nPage == m_nActive) {
        // The index is cleared before ShowPage runs, or it would take the page that moved into
        // this slot for the old one. The page after the removed one is shown, or the new last one:
        // removing 3 of 0 to 3 shows 2.
        m_nActive = -1;
        int count = GetPageCount();
        if (count > 0) ShowPage(nPage < count ? nPage : count - 1, 1);
    }
    // The removed page may have been the only modified one.
    UpdateApply();
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText;
    m_psh.dwFlags = (m_psh.dwFlags & ~(DWORD)PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != nullptr) SendMessage(PSM_SETTITLEW, nStyle, (LPARAM)lpszText);
}

// The flags are stored at once, so that a call before the window exists is honoured by
// OnInitDialog. In an open sheet the change to the buttons is posted, so a page calling this from
// OnSetActive sees it happen only after the page change is complete.
void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    m_dwWizButtons = dwFlags;
    if (m_hWnd != nullptr) PostMessage(PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
    if (m_hWnd != nullptr) SendMessage(PSM_SETFINISHTEXTW, 0, (LPARAM)lpszText);
}

// FALSE means that the sheet is not open or the button is missing or disabled. TRUE says only that
// it was pressed, not that the pages agreed.
BOOL CPropertySheet::PressButton(int nButton) {
    if (m_hWnd == nullptr) return FALSE;
    return (BOOL)SendMessage(PSM_PRESSBUTTON, (WPARAM)nButton);
}

void CPropertySheet::EndDialog(int nEndID) { Finish(nEndID); }

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

// Before the window exists this chooses the start page. In an open sheet the active page must
// agree to be left first, and FALSE leaves it showing. An index of -1, as GetPageIndex gives for a
// stranger, is refused by the range test.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    if (nPage == m_nActive) {
        // The page takes its place again (the tab control may have moved).
        CPropertyPage* pPage = GetPage(nPage);
        CRect r = PageRect();
        if (pPage->m_hWnd != nullptr)
            ::SetWindowPos(pPage->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    if (!KillActive()) return FALSE;
    return ShowPage(nPage, nPage > m_nActive ? 1 : -1);
}

// ---------------------------------------------------------------- creation
LPCDLGTEMPLATE CPropertySheet::BuildTemplate(DWORD dwStyle, DWORD dwExStyle) {
    CString caption = m_strCaption;
    if (m_psh.dwFlags & PSH_PROPTITLE) caption = _T("Properties for ") + m_strCaption;
    m_template.clear();
    // A DLGTEMPLATE without items; OnInitDialog builds the sheet.
    PutWord(m_template, LOWORD(dwStyle | DS_SETFONT));
    // DS_SETFONT has to be set in the style, since it announces the point size and face name
    // written at the end. The font matters beyond the text: LayOut converts dialog units by it.
    PutWord(m_template, HIWORD(dwStyle | DS_SETFONT));
    PutWord(m_template, LOWORD(dwExStyle));
    PutWord(m_template, HIWORD(dwExStyle));
    PutWord(m_template, 0);    // items
    PutWord(m_template, 0);    // x
    PutWord(m_template, 0);    // y
    PutWord(m_template, 100);  // cx, cy: the layout sets the size
    PutWord(m_template, 100);
    PutWord(m_template, 0);  // menu
    PutWord(m_template, 0);  // class
    PutString(m_template, caption);
    PutWord(m_template, 8);
    PutString(m_template, _T("MS Shell Dlg"));
    return (LPCDLGTEMPLATE)m_template.data();
}

INT_PTR CPropertySheet::DoModal() {
    if (m_hWnd != nullptr) return -1;
    m_bModeless = FALSE;
    m_psh.dwFlags &= ~(DWORD)PSH_MODELESS;
    BuildPropPageArray();
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    HWND hWndParent = AfxHwndOf(pOwner);
    m_psh.hwndParent = hWndParent;
    BOOL bEnableParent = FALSE;
    // Only a parent that was enabled is disabled, and bEnableParent remembers that. An already
    // disabled parent belongs to someone else's modal state and must stay disabled at the end.
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CENTER;
    if (!(m_psh.dwFlags & PSH_NOCONTEXTHELP) && !IsWizard()) style |= DS_CONTEXTHELP;
    LPCDLGTEMPLATE t = BuildTemplate(style, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    m_nActive = -1;
    m_bEnded = FALSE;
    m_nModalResult = -1;
    // Set before the window is created, because a page may end the sheet while it is being
    // created. EndModalLoop then clears the flag, and the test below skips the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    // The hook ties the next window created to this object, so that messages sent during creation,
    // WM_INITDIALOG among them, already reach the sheet.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), t, hWndParent, &TavSheetDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd != nullptr && m_hWnd == hWnd) {
        // The window is created without WS_VISIBLE. MLF_SHOWONIDLE shows it once the queue is
        // empty, by when the first page is in place.
        if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop(MLF_SHOWONIDLE);
        if (m_hWnd != nullptr)
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    } else if (hWnd != nullptr) {
        ::DestroyWindow(hWnd);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The parent is enabled and activated before the sheet is destroyed. With the parent still
    // disabled, the system would have to activate some other window when the sheet goes.
    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr) DestroyWindow();
    m_nActive = -1;
    // Still -1 when the window could not be created or no result was set; otherwise the value that
    // Finish passed to EndModalLoop, such as IDOK.
    return m_nModalResult;
}

// Opens the sheet without a loop of its own and returns at once. The object must outlive the
// window, and the caller's message loop has to run PreTranslateMessage for the dialog keys to
// work.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (m_hWnd != nullptr) return FALSE;
    if (dwStyle == (DWORD)-1) {
        dwStyle = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
        if (!(m_psh.dwFlags & PSH_NOCONTEXTHELP)) dwStyle |= DS_CONTEXTHELP;
    }
    // A child sheet sits inside another dialog, so it drops the popup and frame styles that
    // contradict WS_CHILD and becomes a control parent, which lets the outer dialog's Tab key
    // enter it.
    if (dwStyle & WS_CHILD) {
        dwStyle = (dwStyle & ~(DWORD)(WS_POPUP | DS_MODALFRAME)) | DS_CONTROL;
        dwExStyle |= WS_EX_CONTROLPARENT;
    } else {
        dwExStyle |= WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    }
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    m_bModeless = TRUE;
    m_psh.dwFlags |= PSH_MODELESS;
    m_psh.hwndParent = AfxHwndOf(pParentWnd);
    BuildPropPageArray();
    LPCDLGTEMPLATE t = BuildTemplate(dwStyle | DS_3DLOOK, dwExStyle);
    m_nActive = -1;
    m_bEnded = FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), t, AfxHwndOf(pParentWnd), &TavSheetDlgProc, 0);
    // An unused hook means that no window was tied to the object, so no destruction message will
    // bring PostNcDestroy later. It is called here for the cleanup that derived classes do in it.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    if (hWnd != nullptr && m_hWnd != hWnd) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return hWnd != nullptr;
}

namespace {

// The pages follow the tab control in the tab order, so they lie below it
// among the sheet's children although they sit over its display area. The
// tab control therefore leaves the shown page's area to the page: it paints
// around it and lets the mouse through to it.
CRect ShownPageInTab(HWND hTab, HWND hSheet) {
    HWND hPage = (HWND)::SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    // The empty rectangle makes both callers treat the tab control as an ordinary one: no point
    // lies in it and nothing is cut out of the painting.
    if (hPage == nullptr || !::IsWindowVisible(hPage)) return CRect();
    CRect r;
    ::GetWindowRect(hPage, &r);
    ::MapWindowPoints(nullptr, hTab, (POINT*)&r, 2);
    return r;
}

LRESULT CALLBACK TabUnderPagesProc(HWND hTab, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    const HWND hSheet = (HWND)ref;
    switch (msg) {
    case WM_NCHITTEST: {
        // Screen coordinates are signed, as a monitor may lie left of or above the primary one.
        // LOWORD alone would give 65436 for -100, and the cast to short restores it.
        POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ::ScreenToClient(hTab, &pt);
        if (ShownPageInTab(hTab, hSheet).PtInRect(pt)) return HTTRANSPARENT;
        break;
    }
    case WM_PAINT: {
        const CRect page = ShownPageInTab(hTab, hSheet);
        if (page.IsRectEmpty()) break;
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hTab, &ps);
        ::ExcludeClipRect(dc, page.left, page.top, page.right, page.bottom);
        // The control draws itself into the clipped DC through WM_PRINTCLIENT, since passing
        // WM_PAINT on would make it open a DC of its own without the cut-out.
        DefSubclassProc(hTab, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
        ::EndPaint(hTab, &ps);
        return 0;
    }
    // The subclass must be removed before the window is gone. The message still goes on to the
    // control's own handling below.
    case WM_NCDESTROY: ::RemoveWindowSubclass(hTab, TabUnderPagesProc, 0); break;
    default: break;
    }
    return DefSubclassProc(hTab, msg, wParam, lParam);
}

}  // namespace

// The order counts. LayOut creates the tab control and buttons that ShowPage works with, the
// wizard buttons come after ShowPage so that flags set by the first page's OnSetActive are used,
// and the centring needs the final size. A start page outside the list becomes page 0.
BOOL CPropertySheet::OnInitDialog() {
    LayOut();
    int count = GetPageCount();
    if (count > 0) {
        int start = (int)m_psh.nStartPage;
        if (start < 0 || start >= count) start = 0;
        ShowPage(start, 1);
    }
    if (IsWizard()) ApplyWizardButtons(m_dwWizButtons);
    if (!(GetStyle() & WS_CHILD) && (GetStyle() & DS_CENTER)) CenterWindow();
    return TRUE;
}

// Creates the tab control and the buttons and sizes the sheet from the inside out: largest page,
// tab control around it, row of buttons, window frame. It measures the pages in the list at that
// time, and AddPage does not run it again.
void CPropertySheet::LayOut() {
    HFONT hFont = (HFONT)SendMessage(WM_GETFONT);
    BOOL bWizard = IsWizard();
    // The rectangle is only a carrier for four separate measures. MapDialogRect scales left and
    // right horizontally and top and bottom vertically, so each comes out in pixels: with a font
    // averaging 6 pixels in width, the button width of 50 becomes 75.
    CRect dlu(7, 7, 50, 14);  // margin x, margin y, button width, button height
    MapDialogRect(&dlu);
    CRect gapRect(4, 4, 0, 0);
    MapDialogRect(&gapRect);
    int mx = dlu.left, my = dlu.top, bw = dlu.right, bh = dlu.bottom, gap = gapRect.left;

    // The largest page.
    CSize page(0, 0);
    for (int i = 0; i < GetPageCount(); i++) {
        LPCDLGTEMPLATE t = GetPage(i)->GetTemplate();
        if (t == nullptr) continue;
        TemplateInfo info = ReadTemplate(t);
        CRect r(0, 0, info.cx, info.cy);
        MapDialogRect(&r);
        // Width and height are taken separately: pages of 200 by 100 and 150 by 180 give an area
        // of 200 by 180, in which both fit.
        page.cx = std::max(page.cx, (LONG)r.Width());
        page.cy = std::max(page.cy, (LONG)r.Height());
    }

    struct Slot {
        int id;
        CString text;
        bool shown;
    };
    std::vector<Slot> row;
    if (bWizard) {
        row = {{ID_WIZBACK, _T("< &Back"), true}, {ID_WIZNEXT, _T("&Next >"), true}, {IDCANCEL, _T("Cancel"), true}};
    } else {
        row = {{IDOK, _T("OK"), true},
               {IDCANCEL, _T("Cancel"), true},
               {ID_APPLY_NOW, _T("&Apply"), !(m_psh.dwFlags & PSH_NOAPPLYNOW)}};
    }
    row.push_back({IDHELP, _T("Help"), (m_psh.dwFlags & PSH_HASHELP) != 0});
    // Hidden buttons take no room in the row. With buttons 75 wide and a gap of 6, OK, Cancel and
    // Apply need 3 * 75 + 2 * 6 = 237, and Back, Next and Cancel need one gap less, 231.
    int nShown = 0;
    for (const Slot& slot : row) nShown += slot.shown ? 1 : 0;
    // The pages are at least as wide as the row of buttons under them, so
    // that the first button keeps the left margin (Back and Next touch).
    const int rowWidth = nShown * bw + (nShown - 1) * gap - (bWizard ? gap : 0);

    // The tab control (hidden in a wizard, which shows no tabs) around the
    // page area.
    int contentRight, contentBottom;
    // WS_CLIPSIBLINGS keeps the tab control from painting over siblings above it. The 100 pixels
    // added to the height below are working room for the rows of tabs, until their real height is
    // known.
    DWORD tabStyle = WS_CHILD | WS_CLIPSIBLINGS | (m_bStacked ? TCS_MULTILINE : 0);
    if (!bWizard) tabStyle |= WS_VISIBLE | WS_TABSTOP;
    HWND hTab = ::CreateWindowExW(0, L"SysTabControl32", L"", tabStyle, mx, my, page.cx + 8, page.cy + 100, m_hWnd,
                                  (HMENU)(UINT_PTR)AFX_IDC_TAB_CONTROL, AfxGetInstanceHandle(), nullptr);
    if (hTab != nullptr) {
        ::SetWindowSubclass(hTab, TabUnderPagesProc, 0, (DWORD_PTR)m_hWnd);
        if (hFont != nullptr) ::SendMessageW(hTab, WM_SETFONT, (WPARAM)hFont, FALSE);
        ::SendMessageW(hTab, TCM_DELETEALLITEMS, 0, 0);
        for (int i = 0; i < GetPageCount(); i++) {
            CString text = PageCaption(i);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.GetBuffer();
            ::SendMessageW(hTab, TCM_INSERTITEMW, (WPARAM)i, (LPARAM)&item);
            text.ReleaseBuffer();
        }
    }
    if (hTab != nullptr && !bWizard) {
        // The tab window around the page: its borders first, then the rows
        // of tabs for that width.
        CRect probe(0, 0, page.cx + 8, page.cy + 100);
        // TCM_ADJUSTRECT turns a window rectangle into the display area inside it, and the
        // difference is what the borders take. If 208 leaves 200, extraW is 8.
        CRect r = probe;
        ::SendMessageW(hTab, TCM_ADJUSTRECT, FALSE, (LPARAM)&r);
        int extraW = probe.Width() - r.Width();
        // The page area grows when the buttons need more room: with a row of 237 and an extraW of
        // 8, a page of 200 becomes 229, and the tab control is then exactly as wide as the row.
        page.cx = std::max(page.cx, (LONG)(rowWidth - extraW));
        ::MoveWindow(hTab, mx, my, page.cx + extraW, page.cy + 100, FALSE);
        // The second measurement must follow the move to the final width, because the width
        // decides how many rows the tabs take, and with them the height above the page.
        probe = CRect(0, 0, page.cx + extraW, page.cy + 100);
        r = probe;
        ::SendMessageW(hTab, TCM_ADJUSTRECT, FALSE, (LPARAM)&r);
        int extraH = probe.Height() - r.Height();
        ::MoveWindow(hTab, mx, my, page.cx + extraW, page.cy + extraH, FALSE);
        // The measured rectangle counts from the tab control's own corner, so the margins are
        // added to get the sheet's coordinates.
        m_rectPage = CRect(CPoint(mx + r.left, my + r.top), page);
        contentRight = mx + page.cx + extraW;
        contentBottom = my + page.cy + extraH;
    } else {
        page.cx = std::max(page.cx, (LONG)rowWidth);
        m_rectPage = CRect(CPoint(mx, my), page);
        // The hidden tab control takes exactly the page area, since PageRect returns its whole
        // rectangle in a wizard.
        if (hTab != nullptr) ::MoveWindow(hTab, m_rectPage.left, m_rectPage.top, page.cx, page.cy, FALSE);
        contentRight = m_rectPage.right;
        contentBottom = m_rectPage.bottom;
    }

    // The buttons, right-aligned under the pages. Apply and Help are always
    // there; the header's flags hide them (PSH_NOAPPLYNOW, no PSH_HASHELP).
    int y = contentBottom + my;
    if (bWizard) {
        HWND hLine = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, y - my / 2,
                                       contentRight + mx, 2, m_hWnd, (HMENU)(UINT_PTR)AFX_IDC_WIZARD_LINE,
                                       AfxGetInstanceHandle(), nullptr);
        (void)hLine;
    }
    int x = contentRight - rowWidth;
    for (size_t i = 0; i < row.size(); i++) {
        HWND h = MakeButton(m_hWnd, row[i].id, row[i].text, hFont);
        if (h == nullptr) continue;
        // A hidden button is also disabled, so that OnCommand and OnPressButton refuse its
        // command. It skips the step of x below and so leaves no hole in the row.
        if (!row[i].shown) {
            // Hidden in the place of the last button.
            ::MoveWindow(h, contentRight - bw, y, bw, bh, FALSE);
            ::ShowWindow(h, SW_HIDE);
            ::EnableWindow(h, FALSE);
            continue;
        }
        ::MoveWindow(h, x, y, bw, bh, FALSE);
        // Finish is created right after Next, which puts it at the same point of the tab order as
        // the button it replaces.
        if (bWizard && row[i].id == ID_WIZNEXT) {
            // Finish takes Next's place when it shows.
            HWND hFinish = MakeButton(m_hWnd, ID_WIZFINISH, _T("Finish"), hFont);
            if (hFinish != nullptr) {
                ::MoveWindow(hFinish, x, y, bw, bh, FALSE);
                ::ShowWindow(hFinish, (m_psh.dwFlags & PSH_WIZARDHASFINISH) ? SW_SHOWNA : SW_HIDE);
            }
        }
        x += bw + ((bWizard && row[i].id == ID_WIZBACK) ? 0 : gap);
    }
    if (!bWizard) {
        SetButtonDefault(IDOK);
        // Apply waits until a page reports a change through SetModified.
        if (HWND hApply = Button(ID_APPLY_NOW)) ::EnableWindow(hApply, FALSE);
    }

    // The sheet's client area.
    CRect client(0, 0, contentRight + mx, y + bh + my);
    ::AdjustWindowRectEx(&client, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect CPropertySheet::PageRect() const {
    // The display area of the tab control (in a wizard the hidden tab
    // control's own rectangle) as it is now.
    HWND hTab = Button(AFX_IDC_TAB_CONTROL);
    // Without a tab control the area computed by LayOut is the only one known.
    if (hTab == nullptr) return m_rectPage;
    CRect r;
    ::GetWindowRect(hTab, &r);
    ScreenToClient(&r);
    if (IsWizard()) return r;
    CRect d(0, 0, r.Width(), r.Height());
    ::SendMessageW(hTab, TCM_ADJUSTRECT, FALSE, (LPARAM)&d);
    // The display area was computed for a control at the origin, so it is moved to where the
    // control stands in the sheet.
    d.OffsetRect(r.TopLeft());
    return d;
}

// Creates the page's window, hidden, from the restyled template. Fails when the page has no
// template or the dialog cannot be created, and ShowPage then gives up.
BOOL CPropertySheet::CreatePageWindow(CPropertyPage* pPage) {
    void* init = nullptr;
    LPCDLGTEMPLATE t = pPage->GetTemplate(&init);
    if (t == nullptr) return FALSE;
    // The vector owns the bytes handed to CreateIndirect, so it has to live until that call
    // returns.
    std::vector<BYTE> copy = PageTemplate(t);
    pPage->m_pSheet = this;
    if (!pPage->CreateIndirect((LPCDLGTEMPLATE)copy.data(), this, init)) return FALSE;
    // Pages follow the tab control in the tab order (wizards: first).
    HWND hAfter = Button(AFX_IDC_TAB_CONTROL);
    CRect r = PageRect();
    ::SetWindowPos(pPage->m_hWnd, hAfter != nullptr ? hAfter : HWND_TOP, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOACTIVATE);
    return TRUE;
}

// Sends a WM_NOTIFY whose sender is the sheet itself, which is how the page's OnNotify recognises
// it. A page without a window answers 0, which counts as consent, so pages that were not visited
// hold nothing up. The structure is on the stack, which is enough because SendMessage waits.
LRESULT CPropertySheet::NotifyPage(CPropertyPage* pPage, UINT code, LPARAM lParam) {
    if (pPage == nullptr || pPage->m_hWnd == nullptr) return 0;
    PSHNOTIFY n{};
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
    n.hdr.code = code;
    n.lParam = lParam;
    return pPage->SendMessage(WM_NOTIFY, n.hdr.idFrom, (LPARAM)&n);
}

// Asks the active page whether it may be left. TRUE also when there is no active page.
BOOL CPropertySheet::KillActive() {
    CPropertyPage* pOld = GetPage(m_nActive);
    return pOld == nullptr || NotifyPage(pOld, PSN_KILLACTIVE) == 0;
}

// Makes a page active and hides the old one. It does not ask the old page, so callers run
// KillActive first when a consent is needed. nDirection is the way to go on when a page refuses;
// FALSE means that no page was shown.
BOOL CPropertySheet::ShowPage(int nPage, int nDirection) {
    int count = GetPageCount();
    // A page that refuses to show (-1) hands over to the next in the direction.
    for (; nPage >= 0 && nPage < count; nPage += nDirection < 0 ? -1 : 1) {
        CPropertyPage* pPage = GetPage(nPage);
        if (pPage->m_hWnd == nullptr) {
            HWND hFocus = ::GetFocus();
            BOOL ok = CreatePageWindow(pPage);
            // Creating a page does not move the focus.
            if (hFocus != nullptr && ::IsWindow(hFocus) && ::GetFocus() != hFocus) ::SetFocus(hFocus);
            if (!ok) return FALSE;
        }
        // The page takes its place before it is told, so that a page (or
        // its sheet) that places it otherwise on PSN_SETACTIVE keeps that.
        CRect rcPage = PageRect();
        ::SetWindowPos(pPage->m_hWnd, nullptr, rcPage.left, rcPage.top, rcPage.Width(), rcPage.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        LRESULT r = NotifyPage(pPage, PSN_SETACTIVE);
        // With three pages and page 1 refusing, Next from page 0 lands on page 2. If page 2
        // refuses as well there is no page 3 to try, and page 2 is shown all the same, so the
        // sheet does not end up without a page.
        if (r == -1 && nPage + (nDirection < 0 ? -1 : 1) >= 0 && nPage + (nDirection < 0 ? -1 : 1) < count) continue;
        CPropertyPage* pOld = GetPage(m_nActive);
        // This has to be known before the old page is hidden, as hiding it can take the focus
        // away.
        BOOL bFocusInOld = pOld != nullptr && FocusInside(pOld->m_hWnd);
        m_nActive = nPage;
        HWND hTab = Button(AFX_IDC_TAB_CONTROL);
        if (hTab != nullptr) ::SendMessageW(hTab, TCM_SETCURSEL, (WPARAM)nPage, 0);
        ::SetWindowPos(pPage->m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The old page goes only after the new one is visible, so the area does not show empty in
        // between.
        if (pOld != nullptr && pOld != pPage && pOld->m_hWnd != nullptr) pOld->ShowWindow(SW_HIDE);
        // The focus follows the page only if it was in the old page, on the sheet itself or
        // nowhere. On a tab or a button it stays, so the arrow keys can go on along the tabs. A
        // page without a tab stop leaves it to the tab control.
        if (bFocusInOld || ::GetFocus() == nullptr || ::GetFocus() == m_hWnd) {
            HWND hFirst = ::GetNextDlgTabItem(pPage->m_hWnd, nullptr, FALSE);
            if (hFirst != nullptr && ::IsChild(pPage->m_hWnd, hFirst)) ::SetFocus(hFirst);
            else if (hTab != nullptr && ::IsWindowVisible(hTab)) ::SetFocus(hTab);
        }
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- buttons
void CPropertySheet::SetButtonDefault(int nID) { SendMessage(DM_SETDEFID, (WPARAM)nID); }

// Apply is enabled as long as at least one page is modified.
void CPropertySheet::UpdateApply() {
    HWND hApply = Button(ID_APPLY_NOW);
    if (hApply == nullptr || !::IsWindowVisible(hApply)) return;  // PSH_NOAPPLYNOW
    BOOL bAny = FALSE;
    for (int i = 0; i < GetPageCount(); i++)
        if (GetPage(i)->m_bModified) bAny = TRUE;
    ::EnableWindow(hApply, bAny);
}

// Lets the active page validate, then asks each page that has a window, in list order, to apply.
// The first refusal stops the round, and pages before it have applied by then. bClosing travels in
// lParam and is TRUE when the sheet is to close after it.
BOOL CPropertySheet::Apply(BOOL bClosing) {
    if (!KillActive()) return FALSE;
    for (int i = 0; i < GetPageCount(); i++) {
        CPropertyPage* pPage = GetPage(i);
        if (pPage->m_hWnd == nullptr) continue;
        LRESULT r = NotifyPage(pPage, PSN_APPLY, bClosing);
        if (r == PSNRET_INVALID) {
            // PSNRET_INVALID brings the refusing page forward so that the user can correct it,
            // while PSNRET_INVALID_NOCHANGEPAGE leaves the shown page as it is.
            ShowPage(i, 1);
            return FALSE;
        }
        if (r == PSNRET_INVALID_NOCHANGEPAGE) return FALSE;
    }
    // The flags are cleared only after every page asked has agreed, so after a refusal Apply stays
    // available.
    for (int i = 0; i < GetPageCount(); i++) GetPage(i)->m_bModified = FALSE;
    UpdateApply();
    return TRUE;
}

// The active page alone may refuse. After that each page with a window gets PSN_RESET, and the
// result is IDCANCEL.
void CPropertySheet::Cancel() {
    CPropertyPage* pActive = GetPage(m_nActive);
    if (pActive != nullptr && NotifyPage(pActive, PSN_QUERYCANCEL) != 0) return;
    for (int i = 0; i < GetPageCount(); i++) NotifyPage(GetPage(i), PSN_RESET);
    Finish(IDCANCEL);
}

// Ends the sheet with a result. A modal sheet only leaves its loop here, and DoModal destroys the
// window. For a modeless one the result is stored before DestroyWindow, since a derived class may
// delete the object in PostNcDestroy, so callers must not touch members afterwards.
void CPropertySheet::Finish(int nResult) {
    m_bEnded = TRUE;
    if (!m_bModeless) {
        EndModalLoop(nResult);
    } else if (m_hWnd != nullptr) {
        m_nModalResult = nResult;
        DestroyWindow();
    }
}

// Sets the state of Back, Next and Finish from the PSWIZB_ flags. Without PSH_WIZARDHASFINISH,
// Finish replaces Next: PSWIZB_BACK | PSWIZB_FINISH hides Next and shows an enabled Finish, and
// PSWIZB_DISABLEDFINISH shows it greyed.
void CPropertySheet::ApplyWizardButtons(DWORD dwFlags) {
    m_dwWizButtons = dwFlags;
    HWND hBack = Button(ID_WIZBACK), hNext = Button(ID_WIZNEXT), hFinish = Button(ID_WIZFINISH);
    if (hBack != nullptr) ::EnableWindow(hBack, (dwFlags & PSWIZB_BACK) != 0);
    BOOL bFinish = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    BOOL bBoth = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
    if (hNext != nullptr) {
        ::EnableWindow(hNext, (dwFlags & PSWIZB_NEXT) != 0);
        ::ShowWindow(hNext, bFinish && !bBoth ? SW_HIDE : SW_SHOWNA);
    }
    if (hFinish != nullptr) {
        ::EnableWindow(hFinish, (dwFlags & PSWIZB_FINISH) != 0 || (bBoth && !(dwFlags & PSWIZB_DISABLEDFINISH)));
        ::ShowWindow(hFinish, bFinish || bBoth ? SW_SHOWNA : SW_HIDE);
    }
    // Enter presses Finish when it is there, else Next.
    if (hFinish != nullptr && ::IsWindowVisible(hFinish) && ::IsWindowEnabled(hFinish) && (!bBoth || !(dwFlags & PSWIZB_NEXT)))
        SetButtonDefault(ID_WIZFINISH);
    else if (hNext != nullptr && ::IsWindowEnabled(hNext))
        SetButtonDefault(ID_WIZNEXT);
    else
        SetButtonDefault(0);
    // The focus leaves a button that went away.
    HWND hFocus = ::GetFocus();
    // A hidden or disabled button that kept the focus would leave the keyboard without a target.
    // The focus goes to Finish, Next or Cancel, the first of them that can take it.
    if (hFocus != nullptr && (hFocus == hBack || hFocus == hNext || hFocus == hFinish) &&
        (!::IsWindowVisible(hFocus) || !::IsWindowEnabled(hFocus))) {
        HWND hTo = (hFinish != nullptr && ::IsWindowVisible(hFinish) && ::IsWindowEnabled(hFinish)) ? hFinish
                   : (hNext != nullptr && ::IsWindowVisible(hNext) && ::IsWindowEnabled(hNext))   ? hNext
                                                                                                  : Button(IDCANCEL);
        if (hTo != nullptr) ::SetFocus(hTo);
    }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The message map may take a button over.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    UINT nID = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    // BN_CLICKED is 0, the code that the dialog manager also uses for Enter and Escape, so the
    // keys take this path too. Once m_bEnded is set, further clicks no longer act on a closing
    // sheet.
    if (nCode != BN_CLICKED || m_bEnded) return FALSE;
    HWND hBtn = Button((int)nID);
    // The keyboard can send the command of a disabled button, so it is swallowed here.
    if (hBtn != nullptr && !::IsWindowEnabled(hBtn)) return TRUE;
    BOOL bWizard = IsWizard();
    switch (nID) {
    case IDOK:
        if (!bWizard && Apply(TRUE)) Finish(IDOK);
        return TRUE;
    case IDCANCEL:
        if (m_bCancelToClose && !bWizard) {
            if (Apply(TRUE)) Finish(IDCANCEL);
            return TRUE;
        }
        Cancel();
        return TRUE;
    case ID_APPLY_NOW:
        if (!bWizard) Apply(FALSE);
        return TRUE;
    case IDHELP:
        NotifyPage(GetPage(m_nActive), PSN_HELP);
        return TRUE;
    case ID_WIZBACK:
    case ID_WIZNEXT: {
        if (!bWizard || hBtn == nullptr) return TRUE;
        CPropertyPage* pPage = GetPage(m_nActive);
        if (pPage == nullptr) return TRUE;
        int dir = nID == ID_WIZNEXT ? 1 : -1;
        LRESULT r = NotifyPage(pPage, nID == ID_WIZNEXT ? PSN_WIZNEXT : PSN_WIZBACK);
        // The page's answer chooses the target. -1 stays and 0 goes to the neighbour; with 205,
        // the page whose template ID is 205 is looked up. If that is page 4 while page 1 is
        // active, the direction becomes forward. An ID that no page has changes nothing.
        if (r == -1) return TRUE;
        int target = m_nActive + dir;
        if (r != 0) {
            // The page named the template of the page to go to.
            target = -1;
            for (int i = 0; i < GetPageCount(); i++) {
                LPCTSTR name = GetPage(i)->m_psp.pszTemplate;
                if (IS_INTRESOURCE(name) && (LRESULT)LOWORD((UINT_PTR)name) == r) target = i;
            }
            if (target < 0) return TRUE;
            dir = target > m_nActive ? 1 : -1;
        }
        if (target < 0 || target >= GetPageCount()) return TRUE;
        // The page is asked twice: first PSN_WIZNEXT or PSN_WIZBACK for the target, then
        // PSN_KILLACTIVE, which by default validates its data. Going past either end has already
        // returned above.
        if (!KillActive()) return TRUE;
        ShowPage(target, dir);
        return TRUE;
    }
    case ID_WIZFINISH: {
        if (!bWizard) return TRUE;
        CPropertyPage* pPage = GetPage(m_nActive);
        // Only the active page is asked, and neither PSN_KILLACTIVE nor PSN_APPLY is sent, so a
        // last page has to read its controls in OnWizardFinish itself.
        if (pPage != nullptr && NotifyPage(pPage, PSN_WIZFINISH) != 0) return TRUE;
        Finish(ID_WIZFINISH);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hTab = Button(AFX_IDC_TAB_CONTROL);
    if (pNMHDR != nullptr && hTab != nullptr && pNMHDR->hwndFrom == hTab) {
        if (pNMHDR->code == TCN_SELCHANGING) {
            // The page being left may refuse (TRUE keeps the tab).
            *pResult = !KillActive();
            return TRUE;
        }
        if (pNMHDR->code == TCN_SELCHANGE) {
            // The tab control has already moved its selection. If no page can be shown the old tab
            // is selected again; TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not come back
            // here.
            int nSel = (int)::SendMessageW(hTab, TCM_GETCURSEL, 0, 0);
            int nOld = m_nActive;
            if (!ShowPage(nSel, nSel >= nOld ? 1 : -1)) ::SendMessageW(hTab, TCM_SETCURSEL, (WPARAM)nOld, 0);
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Messages of windows outside the sheet are left alone, as a modeless sheet shares its loop
    // with them.
    if (m_hWnd == nullptr || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
    if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && !IsWizard()) {
        // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp turn the pages.
        int dir = 0;
        if (pMsg->wParam == VK_TAB) dir = (::GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
        else if (pMsg->wParam == VK_NEXT) dir = 1;
        else if (pMsg->wParam == VK_PRIOR) dir = -1;
        int count = GetPageCount();
        if (dir != 0 && count > 0) {
            // Adding count keeps the dividend from going negative, since % would give -1 for it.
            // With four pages, forward from page 3 is (3 + 1 + 4) % 4 = 0 and backward from page 0
            // is (0 - 1 + 4) % 4 = 3.
            int target = ((m_nActive < 0 ? 0 : m_nActive) + dir + count) % count;
            if (target != m_nActive && KillActive()) ShowPage(target, dir);
            // The key is used up even when the page refuses to be left or there is just one page.
            return TRUE;
        }
    }
    return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

// ---------------------------------------------------------------- PSM_ messages
LRESULT CPropertySheet::OnIsDialogMessage(WPARAM, LPARAM lParam) {
    MSG* pMsg = (MSG*)lParam;
    // Only keyboard messages go to IsDialogMessage. The rest return FALSE and are dispatched as
    // usual.
    if (pMsg == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

// A nonzero lParam is the window handle of the page and overrides the index in wParam. A handle
// that matches no page gives -1, which SetActivePage refuses.
LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM lParam) {
    int nPage = (int)wParam;
    if (lParam != 0) {
        nPage = -1;
        for (int i = 0; i < GetPageCount(); i++)
            if ((LPARAM)GetPage(i)->m_hWnd == lParam) nPage = i;
    }
    return SetActivePage(nPage);
}

LRESULT CPropertySheet::OnSetCurSelId(WPARAM, LPARAM lParam) {
    return OnSetCurSel((WPARAM)OnIdToIndex(0, lParam), 0);
}

LRESULT CPropertySheet::OnRemovePageMsg(WPARAM wParam, LPARAM lParam) {
    int nPage = (int)wParam;
    // An unknown handle gives -1, and RemovePage ignores that.
    if (lParam != 0) nPage = (int)OnHwndToIndex(lParam, 0);
    RemovePage(nPage);
    return 0;
}

LRESULT CPropertySheet::OnAddPageMsg(WPARAM, LPARAM lParam) {
    // lParam is the CPropertyPage object itself, and the sheet keeps the pointer.
    AddPage((CPropertyPage*)lParam);
    return TRUE;
}

LRESULT CPropertySheet::OnChanged(WPARAM wParam, LPARAM) {
    for (int i = 0; i < GetPageCount(); i++)
        if ((WPARAM)GetPage(i)->m_hWnd == wParam) GetPage(i)->m_bModified = TRUE;
    UpdateApply();
    return 0;
}

LRESULT CPropertySheet::OnUnchanged(WPARAM wParam, LPARAM) {
    for (int i = 0; i < GetPageCount(); i++)
        if ((WPARAM)GetPage(i)->m_hWnd == wParam) GetPage(i)->m_bModified = FALSE;
    UpdateApply();
    return 0;
}

// For pages whose changes can no longer be undone: OK now reads Close, and Cancel is disabled.
LRESULT CPropertySheet::OnCancelToClose(WPARAM, LPARAM) {
    m_bCancelToClose = TRUE;
    if (HWND hOK = Button(IDOK)) ::SetWindowTextW(hOK, _T("Close"));
    if (HWND hCancel = Button(IDCANCEL)) ::EnableWindow(hCancel, FALSE);
    return 0;
}

LRESULT CPropertySheet::OnQuerySiblings(WPARAM wParam, LPARAM lParam) {
    for (int i = 0; i < GetPageCount(); i++) {
        CPropertyPage* p = GetPage(i);
        if (p->m_hWnd == nullptr) continue;
        // The page that asked receives the message too, as the sheet does not know the sender. The
        // first nonzero answer ends the round.
        LRESULT r = p->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam);
        if (r != 0) return r;
    }
    return 0;
}

LRESULT CPropertySheet::OnApplyMsg(WPARAM, LPARAM) { return Apply(FALSE); }

LRESULT CPropertySheet::OnSetWizButtons(WPARAM, LPARAM lParam) {
    ApplyWizardButtons((DWORD)lParam);
    return 0;
}

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM) {
    // The order is that of the PSBTN_ values, which serve as the index: 3 is PSBTN_OK and gives
    // IDOK.
    static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (wParam >= sizeof(ids) / sizeof(ids[0])) return FALSE;
    int nID = ids[wParam];
    HWND hBtn = Button(nID);
    if (hBtn == nullptr || !::IsWindowEnabled(hBtn)) return FALSE;
    // The press goes through WM_COMMAND, so message map handlers and OnCommand treat it like a
    // real click.
    SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)hBtn);
    return TRUE;
}

LRESULT CPropertySheet::OnGetTabControl(WPARAM, LPARAM) { return (LRESULT)Button(AFX_IDC_TAB_CONTROL); }

LRESULT CPropertySheet::OnGetCurrentPageHwnd(WPARAM, LPARAM) {
    // Zero after the end is the usual sign for the loop of a modeless sheet that the sheet is
    // done.
    if (m_bEnded) return 0;
    CPropertyPage* p = GetPage(m_nActive);
    return p != nullptr ? (LRESULT)p->m_hWnd : 0;
}

LRESULT CPropertySheet::OnSetTitleMsg(WPARAM wParam, LPARAM lParam) {
    CString text;
    // A small value is a string ID, and anything else is a pointer to the text.
    if (IS_INTRESOURCE((LPCTSTR)lParam)) text.LoadString(LOWORD(lParam));
    else text = (LPCTSTR)lParam;
    if (wParam & PSH_PROPTITLE) text = _T("Properties for ") + text;
    SetWindowText(text);
    return 0;
}

LRESULT CPropertySheet::OnSetFinishTextMsg(WPARAM, LPARAM lParam) {
    // The wizard shows Finish with this text and hides Back and Next.
    HWND hFinish = Button(ID_WIZFINISH);
    if (hFinish == nullptr) return 0;
    ::SetWindowTextW(hFinish, (LPCTSTR)lParam);
    ::ShowWindow(hFinish, SW_SHOWNA);
    ::EnableWindow(hFinish, TRUE);
    if (HWND h = Button(ID_WIZBACK)) ::ShowWindow(h, SW_HIDE);
    if (HWND h = Button(ID_WIZNEXT)) ::ShowWindow(h, SW_HIDE);
    // m_dwWizButtons keeps its value, so a later PSM_SETWIZBUTTONS decides about Next and Finish
    // afresh.
    SetButtonDefault(ID_WIZFINISH);
    return 0;
}

LRESULT CPropertySheet::OnIndexToHwnd(WPARAM wParam, LPARAM) {
    CPropertyPage* p = GetPage((int)wParam);
    return p != nullptr ? (LRESULT)p->m_hWnd : 0;
}

// Zero is excluded, because pages that have no window yet hold a null handle and would match it.
LRESULT CPropertySheet::OnHwndToIndex(WPARAM wParam, LPARAM) {
    for (int i = 0; i < GetPageCount(); i++)
        if ((WPARAM)GetPage(i)->m_hWnd == wParam && wParam != 0) return i;
    return -1;
}

LRESULT CPropertySheet::OnIndexToPage(WPARAM wParam, LPARAM) { return (LRESULT)GetPage((int)wParam); }

LRESULT CPropertySheet::OnPageToIndex(WPARAM, LPARAM lParam) { return GetPageIndex((CPropertyPage*)lParam); }

// Works only for pages whose template is named by a number. Gives -1 when none has the ID, and
// OnSetCurSelId relies on that to refuse an unknown one.
LRESULT CPropertySheet::OnIdToIndex(WPARAM, LPARAM lParam) {
    for (int i = 0; i < GetPageCount(); i++) {
        LPCTSTR name = GetPage(i)->m_psp.pszTemplate;
        if (IS_INTRESOURCE(name) && (LPARAM)LOWORD((UINT_PTR)name) == lParam) return i;
    }
    return -1;
}

LRESULT CPropertySheet::OnIndexToId(WPARAM wParam, LPARAM) {
    CPropertyPage* p = GetPage((int)wParam);
    if (p == nullptr || !IS_INTRESOURCE(p->m_psp.pszTemplate)) return 0;
    return (LRESULT)LOWORD((UINT_PTR)p->m_psp.pszTemplate);
}

// Gives -1 until Finish has run, so a caller can tell an open sheet from one that ended.
LRESULT CPropertySheet::OnGetResult(WPARAM, LPARAM) { return m_bEnded ? m_nModalResult : -1; }
