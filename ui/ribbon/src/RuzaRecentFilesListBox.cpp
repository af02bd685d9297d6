// The recent files (or folders) list of the backstage recent page.
#include "afx/commdlg.h"
#include "afx/docfilter.h"
#include "controls/shell.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/ribbon/RuzaRibbonBackstagePageRecent.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Lists pinned paths first, then a separator and the application's recent files, and opens what is
// chosen. Each row's text is the name, a line break and the folder, from which GetItemPath
// rebuilds the path, so AddItem, GetItemPath and the drawing must agree on that format. The item
// data holds a command id for a recent file and 0 for a pinned one. m_arIcons runs parallel to the
// rows and owns its icon handles. Choosing an item posts a close to the backstage view, so later
// steps work on values taken beforehand.
IMPLEMENT_DYNAMIC(CRuzaRecentFilesListBox, CRuzaListBox)

BEGIN_MESSAGE_MAP(CRuzaRecentFilesListBox, CRuzaListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const UINT kFirstRecentFileCommand = 57616;
const UINT kOpenTitleString = 61440;
const UINT kAllFilesString = 61442;

// Splits a path after its last backslash or slash: the folder (with the
// separator) and the file.
void SplitPath(const CString& path, CString& folder, CString& file) {
    // ReverseFind gives -1 when nothing is found, so a bare "a.txt" yields an empty folder and the
    // whole text as the file.
    const int cut = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    folder = path.Left(cut + 1);
    file = path.Mid(cut + 1);
}
}  // namespace

CRuzaRecentFilesListBox::CRuzaRecentFilesListBox() { m_bVisualManagerStyle = TRUE; }

CRuzaRecentFilesListBox::~CRuzaRecentFilesListBox() { DestroyIcons(); }

void CRuzaRecentFilesListBox::DestroyIcons() {
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i)
        if (m_arIcons[i] != NULL) ::DestroyIcon(m_arIcons[i]);
    // Emptying the array matters because OnDestroy, the destructor and FillList all come here: a
    // handle left in it would be destroyed twice.
    m_arIcons.RemoveAll();
}

void CRuzaRecentFilesListBox::OnDestroy() {
    DestroyIcons();
    CRuzaListBox::OnDestroy();
}

void CRuzaRecentFilesListBox::SetFoldersMode(BOOL folders) {
    if (m_bFoldersMode == folders) return;
    m_bFoldersMode = folders;
    if (GetSafeHwnd() != NULL) FillList(NULL);
}

int CRuzaRecentFilesListBox::GetIconSize() {
    const double scale = GetGlobalData().GetImageScale();
    // Adding 0.5 rounds to the nearest pixel: a scale of 1.5 gives 48, and 1.1 gives 35.
    return scale == 1.0 ? 32 : (int)(32 * scale + 0.5);
}

HICON CRuzaRecentFilesListBox::GetItemIcon(int index) const {
    return index >= 0 && index < m_arIcons.GetSize() ? m_arIcons[index] : NULL;
}

void CRuzaRecentFilesListBox::FillList(LPCTSTR selectPath) {
    if (GetSafeHwnd() == NULL) return;
    SendMessage(LB_RESETCONTENT);
    m_nHotItem = -1;
    const int icon = GetIconSize();
    // Rows need room for two text lines and for the icon. With a text height of 16 and a 32 pixel
    // icon the larger of 40 and 36 is taken.
    SendMessage(LB_SETITEMHEIGHT, 0, std::max(GetGlobalData().textHeight * 5 / 2, icon + 4));
    DestroyIcons();
    const CString select = selectPath != NULL ? selectPath : L"";
    auto selectIf = [&](int index, const CString& path) {
        if (index >= 0 && !select.IsEmpty() && path == select) SetCurSel(index);
    };
    int pinned = 0;
    if (CRuzaAppWorkspace* workspace = GetAppWorkspace()) {
        // TRUE asks for files and FALSE for folders, the same meaning the first argument of
        // PinPath has in OnClickPin.
        const CStringArray& paths = workspace->GetPinnedPaths(!m_bFoldersMode);
        for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
            const int index = AddItem(paths[i], 0, TRUE);
            if (index >= 0) ++pinned;
            selectIf(index, paths[i]);
        }
    }
    if (pinned > 0) {
        AddSeparator();
        // The separator has no icon but still takes a slot, or the icons of the rows after it
        // would be off by one.
        m_arIcons.Add(NULL);
    }
    CWinApp* app = AfxGetApp();
    CRecentFileList* recent = app != NULL ? app->m_pRecentFileList : NULL;
    if (recent != NULL) {
        for (int i = 0; i < recent->GetSize(); ++i) {
            const CString path = (*recent)[i];
            // The id follows the position in the recent list, not the row: skipped duplicates and
            // pinned rows shift the rows, while entry 2 still gets 57618.
            const int index = AddItem(path, kFirstRecentFileCommand + i, FALSE);
            selectIf(index, path);
        }
    }
    // No separator is left as the last row.
    const int count = GetCount();
    // This happens when the recent files add no row after the pinned ones. Two pinned paths put
    // the separator at row 2; the row and its icon slot go together.
    if (count > 0 && IsSeparatorItem(count - 1)) {
        DeleteString(count - 1);
        if (m_arIcons.GetSize() >= count) m_arIcons.RemoveAt(count - 1);
    }
}

int CRuzaRecentFilesListBox::AddItem(const CString& path, UINT commandId, BOOL pinned) {
    if (path.IsEmpty() || GetSafeHwnd() == NULL) return -1;
    CString folder, file;
    SplitPath(path, folder, file);
    CString name = file;
    if (m_bFoldersMode) {
        CString trimmed = folder;
        // The trailing separator is cut so that the last folder can be found: "C:\Docs\Work\a.txt"
        // has the folder "C:\Docs\Work\" and gets the name "Work".
        while (!trimmed.IsEmpty() && (trimmed.Right(1) == L"\\" || trimmed.Right(1) == L"/"))
            trimmed = trimmed.Left(trimmed.GetLength() - 1);
        const int cut = std::max(trimmed.ReverseFind(L'\\'), trimmed.ReverseFind(L'/'));
        // Without a separator left (a root folder) the name stays empty.
        name = cut >= 0 ? trimmed.Mid(cut + 1) : CString();
    }
    const CString text = name + L"\n" + folder;
    // A row with the same text is not added again. This keeps a pinned file from reappearing among
    // the recent ones, and in folders mode merges files that share a folder.
    if (FindStringExact(-1, text) != LB_ERR) return -1;
    const int index = AddString(text);
    if (index < 0) return -1;
    SetItemData(index, commandId);
    if (pinned) SetItemPinned(index, TRUE, FALSE);
    SHFILEINFO info = {};
    const CString source = m_bFoldersMode ? folder : path;
    HICON icon = NULL;
    // The shell hands over an icon that the caller must destroy, which DestroyIcons does. If the
    // lookup fails, NULL is stored and the row is drawn without an icon.
    if (::SHGetFileInfo(source, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SHELLICONSIZE) != 0) icon = info.hIcon;
    m_arIcons.SetAtGrow(index, icon);
    return index;
}

CString CRuzaRecentFilesListBox::GetItemPath(int index) const {
    if (index < 0 || index >= GetCount()) return CString();
    CString text;
    GetText(index, text);
    const int cut = text.Find(L'\n');
    if (cut < 0) return CString();
    CString path = text.Mid(cut + 1);
    // The folder part keeps its separator, so "a.txt", line break, "C:\Docs\" becomes
    // "C:\Docs\a.txt". In folders mode the name is already part of the folder and is left out.
    if (!m_bFoldersMode) path += text.Left(cut);
    return path;
}

void CRuzaRecentFilesListBox::OnDrawItemContent(CDC* pDC, CRect rect, int index) {
    if (IsCaptionItem(index)) {
        CRuzaListBox::OnDrawItemContent(pDC, rect, index);
        return;
    }
    if (HICON icon = GetItemIcon(index)) {
        const int size = GetIconSize();
        ::DrawIconEx(pDC->GetSafeHdc(), rect.left + 3, rect.top + std::max(0, (rect.Height() - size) / 2), icon, size,
                     size, 0, NULL, DI_NORMAL);
        rect.left += size + 1;
    }
    CRect text = rect;
    text.DeflateRect(10, 0);
    CString item;
    GetText(index, item);
    const int cut = item.Find(L'\n');
    if (cut < 0) {
        pDC->DrawText(item, text, 0);
        return;
    }
    const CString line1 = item.Left(cut);
    const CString line2 = item.Mid(cut + 1);
    // An empty line is measured as a space so that it keeps its height, as with a root folder's
    // empty name.
    const int height1 = pDC->GetTextExtent(line1.IsEmpty() ? CString(L" ") : line1).cy;
    const int height2 = pDC->GetTextExtent(line2.IsEmpty() ? CString(L" ") : line2).cy;
    // The spare height is split into three: above, between and below the lines. A row of 40 with
    // two lines of 16 leaves 8, so each gap is 2.
    const int gap = std::max(0, (rect.Height() - height1 - height2) / 3);
    CRect r1(text.left, text.top + gap, text.right, text.top + gap + height1);
    CFont* old = pDC->SelectObject(&GetGlobalData().fontBold);
    pDC->DrawText(line1, r1, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
    CRect r2(text.left, r1.bottom + gap, text.right, r1.bottom + gap + height2);
    pDC->DrawText(line2, r2, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CRuzaRecentFilesListBox::OnClickPin(int index) {
    if (index < 0 || index >= GetCount()) return;
    const BOOL pin = !IsItemPinned(index);
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL) {
        // With no workspace to record the pin, only the row's own mark changes and the order stays
        // as it is.
        SetItemPinned(index, pin, TRUE);
        return;
    }
    const CString path = GetItemPath(index);
    workspace->PinPath(!m_bFoldersMode, path, pin);
    // The list is rebuilt because pinning moves the entry between the two groups; the path selects
    // it again in its new place. It was read above, before the rows are cleared.
    FillList(path);
}

void CRuzaRecentFilesListBox::OnClickItem(int index) { Choose(index); }

BOOL CRuzaRecentFilesListBox::OnReturnKey() {
    Choose(GetCurSel());
    return TRUE;
}

void CRuzaRecentFilesListBox::Choose(int index) {
    if (index < 0 || index >= GetCount() || IsCaptionItem(index)) return;
    // Taken first: what follows may end with this list gone.
    const CString path = GetItemPath(index);
    const UINT id = (UINT)GetItemData(index);
    // In folders mode a row always leads to the file dialog, whatever its id. Otherwise a recent
    // file goes by its command and a pinned one, with id 0, by its path.
    if (m_bFoldersMode)
        OnBrowse(path);
    else if (id != 0)
        OnChooseCommand(id);
    else
        OnOpenFile(path);
}

CWnd* CRuzaRecentFilesListBox::GetCommandFrame() {
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL || frame->GetSafeHwnd() == NULL) frame = GetTopLevelFrame();
    return frame;
}

void CRuzaRecentFilesListBox::CloseBackstageView() {
    for (CWnd* parent = GetParent(); parent != NULL; parent = parent->GetParent()) {
        if (parent->IsKindOf(RUNTIME_CLASS(CRuzaRibbonBackstageView))) {
            // Posted: the view, the page and this list live until the
            // handler that chose has returned.
            parent->PostMessage(WM_CLOSE);
            return;
        }
    }
}

void CRuzaRecentFilesListBox::OnChooseCommand(UINT id) {
    // Posted before the close, so the command is queued first and runs after this handler has
    // returned.
    if (CWnd* frame = GetCommandFrame()) frame->PostMessage(WM_COMMAND, id);
    CloseBackstageView();
}

void CRuzaRecentFilesListBox::OnOpenFile(LPCTSTR path) {
    const CString target = path != NULL ? path : L"";
    CloseBackstageView();
    if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(target);
}

void CRuzaRecentFilesListBox::OnBrowse(LPCTSTR folder) {
    const CString start = folder != NULL ? folder : L"";
    // The frame is looked up while this list still has its parents, as the dialog needs it as
    // owner.
    CWnd* parent = GetCommandFrame();
    CloseBackstageView();
    CWinApp* app = AfxGetApp();
    if (app == NULL) return;
    // From here the list may be gone (the dialog runs the posted close):
    // only locals are used.
    // One filter per document template that names its files, then all files;
    // the first template's extension is the default one.
    CString all;
    all.LoadString(kAllFilesString);
    CString filter, defExt;
    const int templates = TavDocTemplateFilter(filter, &defExt, app, NULL, all);
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, parent);
    dialog.m_ofn.nMaxCustFilter += templates + 1;
    if (!defExt.IsEmpty()) {
        // The dialog structure keeps bare pointers, so defExt, title and start must stay alive and
        // unchanged until the last DoModal.
        dialog.m_ofn.lpstrDefExt = defExt;
        dialog.m_ofn.nFilterIndex = 1;
    }
    CString title;
    title.LoadString(kOpenTitleString);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = start;
    // The buffer grows while the dialog says the chosen name does not fit.
    std::vector<wchar_t> buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        dialog.m_ofn.lpstrFile = buffer.data();
        dialog.m_ofn.nMaxFile = (DWORD)buffer.size();
        if (dialog.DoModal() == IDOK) {
            app->OpenDocumentFile(buffer.data());
            return;
        }
        // Cancelling ends here too, since the extended error is then 0. Only a buffer that is too
        // small leads to another attempt.
        if (::CommDlgExtendedError() != FNERR_BUFFERTOOSMALL) return;
        // In this case the dialog leaves the required size in the first two bytes of the buffer.
        // It must be read before assign overwrites them; from 260 characters with 300 needed, the
        // next size is 520.
        const WORD needed = *reinterpret_cast<const WORD*>(buffer.data());
        buffer.assign(std::max<size_t>(buffer.size() * 2, (size_t)needed + 1), L'\0');
    }
}

void CRuzaRecentFilesListBox::OnMouseMove(UINT nFlags, CPoint point) {
    // No hot tracking while an item is pressed.
    if (m_nPressedItem >= 0) return;
    CRuzaListBox::OnMouseMove(nFlags, point);
}
