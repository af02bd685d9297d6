/*
 * Holds one external tool that the user can start: label, command, arguments, start directory,
 * command id and icon. Changing the command drops the old icons and fetches a new one, from the
 * program itself or from two shared defaults. DrawToolIcon paints that icon for the clipboard copy
 * too, and makes a gray version when the look wants one. Changes of id through copying or loading
 * are counted for all tools together, so that the tools manager knows when to count its ids again.
 * Launch hands the stored strings to the shell.
 */
#include "ui/toolbars/RuzaUserTool.h"

#include "afx/app.h"
#include "core/process.h"
#include "gdi/afxgdi.h"
#include "res/ruza_customize.h"
#include "res/ruza_customize_art.h"
#include "res/ruza_images.h"
#include "controls/shell.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <atomic>

IMPLEMENT_SERIAL(CRuzaUserTool, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// ShellExecute answers a value above this when it started the program.
constexpr INT_PTR kUserToolShellSuccess = 32;
// Ids read from archives by any tool (CRuzaUserTool::IdChanges).
std::atomic<UINT> g_uiToolIdChanges{0};
}  // namespace

CRuzaUserTool::CRuzaUserTool() : m_uiCmdId(0), m_hIcon(NULL) {
}

void CRuzaUserTool::DrawToolIcon(CDC* pDC, const CRect& rect) {
    HICON icon = m_hIcon != NULL ? m_hIcon : GetDefaultIcon();
    if (icon == NULL)
        return;
    if (CRuzaVisualManager::GetInstance()->IsGrayscaleImages()) {
        // The gray icon is made at the first gray drawing and kept until FreeIcons, which runs
        // whenever the icon is replaced.
        if (m_hGrayIcon == NULL)
            m_hGrayIcon = GetGlobalUtils().CreateGrayIcon(icon);
        if (m_hGrayIcon != NULL)
            icon = m_hGrayIcon;
    }
    // The icon's own size, from its colour bitmap.
    CSize size(0, 0);
    ICONINFO info{};
    // GetIconInfo creates both bitmaps for the caller, so they are deleted here; otherwise each
    // drawing would leak them.
    if (::GetIconInfo(icon, &info)) {
        BITMAP bm{};
        if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof bm, &bm) != 0)
            size = CSize(bm.bmWidth, bm.bmHeight);
        if (info.hbmColor != NULL)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != NULL)
            ::DeleteObject(info.hbmMask);
    }
    // Centres the icon: 16 pixels in a width of 24 start at 4. An icon larger than the rectangle
    // starts at its left or top edge instead of before it.
    const int x = std::max(0, (int)(rect.Width() - size.cx) / 2);
    const int y = std::max(0, (int)(rect.Height() - size.cy) / 2);
    ::DrawIconEx(pDC->GetSafeHdc(), rect.left + x, rect.top + y, icon, size.cx, size.cy, 0, NULL, DI_NORMAL);
}

HICON CRuzaUserTool::GetDefaultIcon() const {
    CString command = m_strCommand;
    command.MakeLower();
    BOOL address = FALSE;
    for (LPCTSTR prefix : {_T("http://"), _T("https://"), _T("ftp://"), _T("mailto:")})
        address = address || command.Find(prefix) == 0;
    CRuzaSystemData& data = GetGlobalData();
    // A reference into the global data, so the icon loaded below is stored there and later calls
    // find it. It is loaded with LR_SHARED and must not be destroyed by a tool.
    HICON& shared = address ? data.iconUserToolMenu : data.iconUserTool;
    if (shared == NULL) {
        const CSize small = data.smallIconSize.cx > 0 ? data.smallIconSize : CSize(16, 16);
        CRuzaLocalResource local;
        shared = (HICON)::LoadImage(::AfxGetResourceHandle(),
                                    MAKEINTRESOURCE(address ? IDI_RUZA_USER_TOOL_ADDRESS : IDI_RUZA_USER_TOOL),
                                    IMAGE_ICON, small.cx, small.cy, LR_SHARED);
    }
    return shared;
}

CRuzaUserTool::~CRuzaUserTool() { FreeIcons(); }

HICON CRuzaUserTool::ExtractToolIcon() {
    CString path = m_strCommand;
    if (path.IsEmpty())
        return GetDefaultIcon();
    // A bare name such as "notepad.exe" is looked up on the search path. A command with a slash,
    // backslash or colon goes to the shell as it stands.
    if (path.FindOneOf(_T("\\/:")) < 0) {
        TCHAR found[MAX_PATH] = {};
        if (::SearchPath(NULL, path, NULL, MAX_PATH, found, NULL) == 0)
            return GetDefaultIcon();
        path = found;
    }
    SHFILEINFO info = {};
    if (::SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE) == 0 ||
        info.hIcon == NULL)
        return GetDefaultIcon();
    // An icon from the shell belongs to the caller, unlike the default icons returned above;
    // FreeIcons tells the two apart.
    return info.hIcon;
}

// The ownership flag alone does not decide, since ChangeCommand sets it even when it got a shared
// default; the comparison with both shared icons keeps those alive. The gray icon is the tool's
// own in either case.
void CRuzaUserTool::FreeIcons() {
    if (m_hIcon != NULL && m_bOwnIcon && m_hIcon != GetGlobalData().iconUserTool &&
        m_hIcon != GetGlobalData().iconUserToolMenu)
        ::DestroyIcon(m_hIcon);
    if (m_hGrayIcon != NULL)
        ::DestroyIcon(m_hGrayIcon);
    m_hIcon = NULL;
    m_hGrayIcon = NULL;
    m_bOwnIcon = FALSE;
}

// The ownership flag stays FALSE after FreeIcons, so the tool uses the given icon without ever
// destroying it.
void CRuzaUserTool::SetIcon(HICON icon) {
    FreeIcons();
    m_hIcon = icon;
}

void CRuzaUserTool::ChangeCommand(LPCTSTR command) {
    const CString text = command != NULL ? command : _T("");
    // The same text keeps the present icon, even one given through SetIcon. NULL counts as an
    // empty command.
    if (text == m_strCommand)
        return;
    m_strCommand = text;
    FreeIcons();
    m_hIcon = ExtractToolIcon();
    m_bOwnIcon = TRUE;  // FreeIcons leaves the shared ones
}

void CRuzaUserTool::CopyTool(const CRuzaUserTool& other) {
    // Copying a tool onto itself must stop here, because FreeIcons would drop the icon that is
    // about to be copied.
    if (&other == this)
        return;
    FreeIcons();
    if (m_uiCmdId != other.m_uiCmdId)
        g_uiToolIdChanges.fetch_add(1, std::memory_order_relaxed);
    m_uiCmdId = other.m_uiCmdId;
    // The tool gets an icon handle of its own, so either tool can go first. Without a source icon
    // it stays NULL and drawing falls back to the default.
    if (other.m_hIcon != NULL) {
        m_hIcon = ::CopyIcon(other.m_hIcon);
        m_bOwnIcon = TRUE;
    }
    m_strLabel = other.m_strLabel;
    m_strArguments = other.m_strArguments;
    m_strInitialDirectory = other.m_strInitialDirectory;
    // Set directly and not through ChangeCommand, which would replace the copied icon with one
    // extracted again.
    m_strCommand = other.m_strCommand;
}

BOOL CRuzaUserTool::CopyIconToClipboard() {
    CRuzaSystemData& data = GetGlobalData();
    const CSize small = data.smallIconSize.cx > 0 ? data.smallIconSize : CSize(16, 16);
    CWindowDC screen(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), small.cx, small.cy);
    BOOL handedOver = FALSE;
    if (bitmap != NULL) {
        try {
            CDC dc;
            dc.CreateCompatibleDC(&screen);
            HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
            const CRect rect(0, 0, small.cx, small.cy);
            ::FillRect(dc.GetSafeHdc(), rect, (HBRUSH)data.brushButtonFace.GetSafeHandle());
            DrawToolIcon(&dc, rect);
            ::SelectObject(dc.GetSafeHdc(), old);
        } catch (CException* e) {
            // The memory DC went with the unwinding; the bitmap is free.
            e->Delete();
            ::DeleteObject(bitmap);
            CRuzaLocalResource local;
            AfxMessageBox(IDS_RUZA_TOOLBAR_INTERNAL_ERROR);
            return FALSE;
        }
        CWnd* main = AfxGetMainWnd();
        if (::OpenClipboard(main != NULL ? main->GetSafeHwnd() : NULL)) {
            // Once SetClipboardData succeeds, the system owns the bitmap and it must not be
            // deleted here. It was taken out of the memory DC beforehand.
            if (::EmptyClipboard())
                handedOver = ::SetClipboardData(CF_BITMAP, bitmap) != NULL;
            ::CloseClipboard();
        }
    }
    if (!handedOver && bitmap != NULL)
        ::DeleteObject(bitmap);
    if (!handedOver) {
        CRuzaLocalResource local;
        AfxMessageBox(IDS_RUZA_CLIPBOARD_COPY_FAILED);
    }
    // A refused hand-over copied nothing: FALSE, and the bitmap stays ours
    // to delete (deleted above).
    return handedOver;
}

void CRuzaUserTool::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory << (DWORD)m_uiCmdId;
        return;
    }
    // All values are read into locals first, so an archive that ends early throws before the tool
    // has changed. The order must match the storing branch.
    CString label, command, arguments, directory;
    DWORD id = 0;
    ar >> label >> command >> arguments >> directory >> id;
    m_strLabel = label;
    // The icon is not in the archive; a changed command fetches it here.
    ChangeCommand(command);
    m_strArguments = arguments;
    m_strInitialDirectory = directory;
    m_uiCmdId = (UINT)id;
    // Counted even if the id is the same as before, which costs the manager no more than one extra
    // count.
    g_uiToolIdChanges.fetch_add(1, std::memory_order_relaxed);
}

UINT CRuzaUserTool::IdChanges() { return g_uiToolIdChanges.load(std::memory_order_relaxed); }

BOOL CRuzaUserTool::Launch() {
    if (m_strCommand.IsEmpty())
        return FALSE;
    CWnd* main = AfxGetMainWnd();
    const HINSTANCE result = ::ShellExecute(main != NULL ? main->GetSafeHwnd() : NULL, NULL, m_strCommand,
                                            m_strArguments, m_strInitialDirectory, SW_SHOWNORMAL);
    return (INT_PTR)result > kUserToolShellSuccess;
}
