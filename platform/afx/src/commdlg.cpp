// The common dialogs of the class library.
#include "afx_internal.h"
#include "afx/commdlg.h"

#include <algorithm>
#include <cstring>

// Wraps the platform's ready-made dialogs around one request structure per object. A constructor
// zeroes and fills that structure, DoModal adds the owner window and passes it to the platform
// call, and the getters then read the answers out of the same structure, so they mean little
// before DoModal has returned IDOK. The find and replace dialog differs: it is modeless, is
// started with Create, finds its way back from a notification through a pointer stored in the
// structure, and deletes itself when its window is gone.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace {

// The owner is looked up when a dialog is about to run, not in its constructor, so a main window
// made in between still counts. No owner at all gives a null handle.
HWND OwnerOf(CWnd* pParentWnd) {
    CWnd* owner = CWnd::GetSafeOwner(pParentWnd, nullptr);
    return owner != nullptr ? owner->GetSafeHwnd() : nullptr;
}

// Copies at most size - 1 characters and ends the text with a null; longer text is cut. With size
// 128, a text of 200 characters leaves 127 plus the terminator. A null source gives an empty text.
// The size must be at least 1, because size - 1 is unsigned and would wrap.
void CopyText(LPCTSTR from, TCHAR* to, size_t size) {
    size_t n = from != nullptr ? std::min(std::wcslen(from), size - 1) : 0;
    if (n) std::memcpy(to, from, n * sizeof(TCHAR));
    to[n] = L'\0';
}

}  // namespace

// ---------------------------------------------------------------- CCommonDialog
CCommonDialog::CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

// The platform's dialog ends itself: its buttons reach its own procedure.
void CCommonDialog::OnOK() { Default(); }
void CCommonDialog::OnCancel() { Default(); }

// ---------------------------------------------------------------- CFileDialog
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL bVistaStyle)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_szFileName[0] = L'\0';
    m_szFileTitle[0] = L'\0';
    // A size of 0, or one larger than the structure, falls back to the full size, so the platform
    // is not told of more bytes than exist.
    m_ofn.lStructSize = dwSize != 0 && dwSize <= sizeof m_ofn ? dwSize : (DWORD)sizeof m_ofn;
    // The structure points into this object's own buffers. The getters read through
    // m_ofn.lpstrFile rather than m_szFileName, so a caller may put in a larger buffer of its own
    // before DoModal.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = 64;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszDefExt != nullptr) {
        // The text is kept in a member because the structure holds just a pointer, which has to
        // stay valid until DoModal runs.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    if (lpszFileName != nullptr) CopyText(lpszFileName, m_szFileName, _MAX_PATH);
    if (lpszFilter != nullptr) {
        // "desc|pattern|...||" becomes "desc\0pattern\0...\0\0".
        m_strFilter = lpszFilter;
        for (auto& c : m_strFilter)
            if (c == L'|') c = L'\0';
        // One more null makes the list end in two even without the closing bars: "Text|*.txt"
        // becomes "Text", null, "*.txt", null, followed by the string's own terminator.
        m_strFilter.push_back(L'\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

// IDCANCEL covers a failed call as well as a cancelled one, since the platform returns zero for
// both.
INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = OwnerOf(m_pParentWnd);
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    if (m_ofn.lpstrFile == nullptr) return CString();
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        // Several files: the first one's full path.
        POSITION pos = GetStartPosition();
        return pos != nullptr ? GetNextPathName(pos) : CString();
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    // ReverseFind gives -1 when there is no such separator, so a path without any yields Mid(0),
    // the whole text.
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return path.Mid(slash + 1);
}

// The extension comes without its dot and from the last dot on: "a.tar.gz" gives "gz", while
// GetFileTitle gives "a.tar". Working on the file name keeps a dot in a folder name from counting.
CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const {
    if (m_ofn.lpstrFile == nullptr || m_ofn.nFileOffset == 0) return CString();
    // nFileOffset is the index of the file name in the buffer, so one character less drops the
    // separator before it. "C:\dir\a.txt" has offset 7 and yields the 6 characters "C:\dir".
    // "C:\a.txt" has offset 3 and yields "C:", which the next line turns into "C:\".
    CString path(m_ofn.lpstrFile, m_ofn.nFileOffset - 1);
    if (path.GetLength() == 2 && path[1] == L':') path += L'\\';  // a drive root keeps its separator
    return path;
}

// A position is simply a pointer into the name buffer, starting at its first character. It goes
// stale when the buffer is replaced or the dialog runs again.
POSITION CFileDialog::GetStartPosition() const {
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == L'\0') return nullptr;
    return (POSITION)m_ofn.lpstrFile;
}

// Steps through a multiple selection, which the platform stores as the folder followed by the
// names. With "C:\dir", null, "a.txt", null, "b.txt", null, null, the first call returns
// "C:\dir\a.txt" and moves pos to "b.txt"; the second returns "C:\dir\b.txt" and sets pos to null.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
    LPCTSTR start = m_ofn.lpstrFile;
    auto* p = (LPCTSTR)pos;
    if (p == nullptr || start == nullptr) {
        pos = nullptr;
        return CString();
    }
    // Explorer-style dialogs separate the parts with nulls, older ones with spaces. With nulls the
    // list ends at two in a row, with spaces at the first null; the end tests below cover both
    // forms.
    const TCHAR sep = (m_ofn.Flags & OFN_EXPLORER) ? L'\0' : L' ';
    // One file: the buffer holds its full path only.
    auto end = [&](LPCTSTR s) {
        while (*s != L'\0' && *s != sep) ++s;
        return s;
    };
    LPCTSTR dirEnd = end(start);
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || (*dirEnd == L'\0' && (sep != L'\0' || dirEnd[1] == L'\0'))) {
        pos = nullptr;
        return CString(start, (int)(dirEnd - start));
    }
    CString dir(start, (int)(dirEnd - start));
    if (p == start) p = dirEnd + 1;  // the first name follows the folder
    LPCTSTR nameEnd = end(p);
    CString path = dir;
    // A drive root such as "C:\" already ends in a separator and must not get a second one.
    if (path.IsEmpty() || (path[path.GetLength() - 1] != L'\\' && path[path.GetLength() - 1] != L'/')) path += L'\\';
    path += CString(p, (int)(nameEnd - p));
    // The next name, or the end of the list.
    if (*nameEnd == L'\0' && (sep != L'\0' || nameEnd[1] == L'\0')) pos = nullptr;
    else pos = (POSITION)(nameEnd + 1);
    return path;
}

// ---------------------------------------------------------------- CColorDialog
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    std::memset(&m_cc, 0, sizeof m_cc);
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    // Black is 0 and therefore does not set CC_RGBINIT here; SetCurrentColor sets it for any
    // colour.
    if ((m_cc.rgbResult = clrInit) != 0) m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = OwnerOf(m_pParentWnd);
    return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

void CColorDialog::SetCurrentColor(COLORREF clr) {
    m_cc.rgbResult = clr;
    m_cc.Flags |= CC_RGBINIT;
}

// One static array serves all colour dialogs of the process. The platform writes the user's custom
// colours back through the pointer, so they reappear in the next dialog until the program ends.
COLORREF* PASCAL CColorDialog::GetSavedCustomColors() {
    static COLORREF colors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    };
    return colors;
}

// ---------------------------------------------------------------- CPrintDialog
CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
    std::memset(&m_pd, 0, sizeof m_pd);
    m_pd.lStructSize = sizeof m_pd;
    // PD_RETURNDC makes a successful dialog leave a printer DC in m_pd.hDC.
    m_pd.Flags = dwFlags | PD_RETURNDC | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
    // The DC belongs to the caller once taken (GetPrinterDC); the device
    // blocks are this object's.
    if (m_pd.hDevMode != nullptr) ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr) ::GlobalFree(m_pd.hDevNames);
}

INT_PTR CPrintDialog::DoModal() {
    m_pd.hwndOwner = OwnerOf(m_pParentWnd);
    return ::PrintDlgW(&m_pd) ? IDOK : IDCANCEL;
}

// Fetches the default printer without showing a dialog. The platform refuses PD_RETURNDEFAULT
// unless both device handles are null, so the old blocks go first; GlobalFree returns null on
// success, which clears the member too.
BOOL CPrintDialog::GetDefaults() {
    if (m_pd.hDevMode != nullptr) m_pd.hDevMode = ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames != nullptr) m_pd.hDevNames = ::GlobalFree(m_pd.hDevNames);
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    BOOL ok = ::PrintDlgW(&m_pd);
    // Just the PD_RETURNDEFAULT bit goes back to its earlier state; other flags the call changed
    // are kept.
    m_pd.Flags = (m_pd.Flags & ~PD_RETURNDEFAULT) | (flags & PD_RETURNDEFAULT);
    return ok;
}

HDC CPrintDialog::CreatePrinterDC() {
    LPDEVMODE dm = GetDevMode();
    m_pd.hDC = ::CreateDCW(GetDriverName(), GetDeviceName(), nullptr, dm);
    // GetDevMode left the block locked, and the lock has to last until CreateDC has read it.
    if (dm != nullptr) ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

// With PD_USEDEVMODECOPIES the count is in the device block, otherwise in nCopies. If that block
// is absent or cannot be locked, the answer is 1.
int CPrintDialog::GetCopies() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODE dm = GetDevMode();
        int copies = dm != nullptr ? dm->dmCopies : 1;
        if (dm != nullptr) ::GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}

// Returns a locked pointer, or null. The caller must call GlobalUnlock on m_pd.hDevMode after a
// non-null result, as CreatePrinterDC and GetCopies do.
LPDEVMODE CPrintDialog::GetDevMode() const {
    return m_pd.hDevMode != nullptr ? (LPDEVMODE)::GlobalLock(m_pd.hDevMode) : nullptr;
}

CString CPrintDialog::DevName(int which) const {
    if (m_pd.hDevNames == nullptr) return CString();
    auto* dn = (LPDEVNAMES)::GlobalLock(m_pd.hDevNames);
    if (dn == nullptr) return CString();
    WORD offset = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    // The offsets count characters, not bytes, hence the cast before the addition. The name is
    // copied while the block is still locked.
    CString name((LPCTSTR)dn + offset);
    ::GlobalUnlock(m_pd.hDevNames);
    return name;
}

CString CPrintDialog::GetDriverName() const { return DevName(0); }
CString CPrintDialog::GetDeviceName() const { return DevName(1); }
CString CPrintDialog::GetPortName() const { return DevName(2); }

// ---------------------------------------------------------------- CFindReplaceDialog
CFindReplaceDialog::CFindReplaceDialog() : CCommonDialog(nullptr) {
    std::memset(&m_fr, 0, sizeof m_fr);
    m_szFindWhat[0] = L'\0';
    m_szReplaceWith[0] = L'\0';
    m_fr.lStructSize = sizeof m_fr;
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = 128;
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = 128;
    // This pointer is how GetNotifier gets from the structure in a notification to the object.
    m_fr.lCustData = (LPARAM)this;
}

// The platform keeps using m_fr and its text buffers while the modeless dialog is open, so this
// object must outlive the window. Texts longer than 127 characters are cut.
BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith, DWORD dwFlags,
                                CWnd* pParentWnd) {
    m_fr.Flags = dwFlags;
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    m_fr.hwndOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    m_fr.hInstance = AfxGetResourceHandle();
    CopyText(lpszFindWhat, m_szFindWhat, 128);
    CopyText(lpszReplaceWith, m_szReplaceWith, 128);
    m_fr.lCustData = (LPARAM)this;
    // The hook ties the new window to this object during creation; the result is TRUE only if that
    // very window ended up in m_hWnd.
    AfxHookWindowCreate(this);
    HWND hWnd = bFindDialogOnly ? ::FindTextW(&m_fr) : ::ReplaceTextW(&m_fr);
    AfxUnhookWindowCreate();
    return hWnd != nullptr && m_hWnd == hWnd;
}

CFindReplaceDialog* PASCAL CFindReplaceDialog::GetNotifier(LPARAM lParam) {
    auto* fr = (const FINDREPLACE*)lParam;
    return fr != nullptr ? (CFindReplaceDialog*)fr->lCustData : nullptr;
}

// The object must come from new, and its pointer is dead once the window has been destroyed.
void CFindReplaceDialog::PostNcDestroy() { delete this; }
