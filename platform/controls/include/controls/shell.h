// Shell services: the folder browser and item lists, file information and
// icons, special folders and app bars.
//
// Item lists (PIDLs) are file-system paths: each holds one item with the
// full Windows-form path, allocated with CoTaskMemAlloc (free with ILFree or
// CoTaskMemFree). The shell's icons come from a small built-in set
// (folder, PDF document, other document, drive, program) kept in two
// system image lists, 16 and 32 pixels, shared by the process and never to
// be destroyed.
#pragma once

#include "controls/stddlg.h"
#include "core/com.h"
#include "core/fs.h"
#include "gdi/wingdi.h"

// ---------------------------------------------------------------- item lists
#pragma pack(push, 1)
typedef struct _SHITEMID {
    USHORT cb;  // size of the item, cb included
    BYTE abID[1];
} SHITEMID, *LPSHITEMID;
typedef struct _ITEMIDLIST {
    SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCUIDLIST_ABSOLUTE;

// The item list of a path (Windows or POSIX form); null when the path
// cannot be mapped. The item need not exist.
PIDLIST_ABSOLUTE ILCreateFromPathW(LPCWSTR pszPath);
#define ILCreateFromPath ILCreateFromPathW
void ILFree(PIDLIST_ABSOLUTE pidl);
PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE pidl);
// Copies the path (at most MAX_PATH characters with the terminator).
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath);
#define SHGetPathFromIDList SHGetPathFromIDListW
HRESULT SHParseDisplayName(LPCWSTR pszName, void* pbc, PIDLIST_ABSOLUTE* ppidl, ULONG sfgaoIn, ULONG* psfgaoOut);

// ---------------------------------------------------------------- the folder browser
#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_BROWSEINCLUDEURLS 0x00000080
#define BIF_UAHINT 0x00000100
#define BIF_NONEWFOLDERBUTTON 0x00000200
#define BIF_NOTRANSLATETARGETS 0x00000400
#define BIF_BROWSEFORCOMPUTER 0x00001000
#define BIF_BROWSEFORPRINTER 0x00002000
#define BIF_BROWSEINCLUDEFILES 0x00004000
#define BIF_SHAREABLE 0x00008000
#define BIF_BROWSEFILEJUNCTIONS 0x00010000

#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
#define BFFM_VALIDATEFAILEDW 4
#define BFFM_IUNKNOWN 5
#define BFFM_VALIDATEFAILED BFFM_VALIDATEFAILEDW

#define BFFM_SETSTATUSTEXTA (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSELECTIONW (WM_USER + 103)
#define BFFM_SETSTATUSTEXTW (WM_USER + 104)
#define BFFM_SETOKTEXT (WM_USER + 105)
#define BFFM_SETEXPANDED (WM_USER + 106)
#define BFFM_SETSELECTION BFFM_SETSELECTIONW
#define BFFM_SETSTATUSTEXT BFFM_SETSTATUSTEXTW

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

typedef struct _browseinfoW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;  // the top of the tree (null: the whole file system)
    LPWSTR pszDisplayName;       // MAX_PATH characters: the chosen folder's name
    LPCWSTR lpszTitle;           // shown above the tree
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;  // the chosen folder's index in the system image list
} BROWSEINFOW, *LPBROWSEINFOW;
typedef BROWSEINFOW BROWSEINFO;
typedef LPBROWSEINFOW LPBROWSEINFO;

// A modal dialog with the title, the folder tree ("SysTreeView32": the home
// folder on top, then the file system from Z:\ or pidlRoot, sub-folders
// listed when a folder opens; the first selection is the home folder),
// a folder field (BIF_EDITBOX, BIF_USENEWUI), a new-folder button
// (BIF_NEWDIALOGSTYLE unless BIF_NONEWFOLDERBUTTON), OK and Cancel. The
// callback gets BFFM_INITIALIZED, BFFM_SELCHANGED and, with BIF_VALIDATE,
// BFFM_VALIDATEFAILED for a typed name that is no folder. Answers the
// chosen folder's item list, or null when cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi);
#define SHBrowseForFolder SHBrowseForFolderW

// Control ids of the folder browser.
#define TAV_ID_BROWSE_TITLE 0x3742
#define TAV_ID_BROWSE_STATUS 0x3743
#define TAV_ID_BROWSE_TREE 0x3741
#define TAV_ID_BROWSE_EDIT 0x3744
#define TAV_ID_BROWSE_NEWFOLDER 0x3746

// ---------------------------------------------------------------- file information
#define SHGFI_ICON 0x000000100
#define SHGFI_DISPLAYNAME 0x000000200
#define SHGFI_TYPENAME 0x000000400
#define SHGFI_ATTRIBUTES 0x000000800
#define SHGFI_ICONLOCATION 0x000001000
#define SHGFI_EXETYPE 0x000002000
#define SHGFI_SYSICONINDEX 0x000004000
#define SHGFI_LINKOVERLAY 0x000008000
#define SHGFI_SELECTED 0x000010000
#define SHGFI_ATTR_SPECIFIED 0x000020000
#define SHGFI_LARGEICON 0x000000000
#define SHGFI_SMALLICON 0x000000001
#define SHGFI_OPENICON 0x000000002
#define SHGFI_SHELLICONSIZE 0x000000004
#define SHGFI_PIDL 0x000000008
#define SHGFI_USEFILEATTRIBUTES 0x000000010
#define SHGFI_ADDOVERLAYS 0x000000020
#define SHGFI_OVERLAYINDEX 0x000000040

#define SFGAO_CANCOPY 0x00000001L
#define SFGAO_CANMOVE 0x00000002L
#define SFGAO_CANLINK 0x00000004L
#define SFGAO_CANRENAME 0x00000010L
#define SFGAO_CANDELETE 0x00000020L
#define SFGAO_READONLY 0x00040000L
#define SFGAO_HIDDEN 0x00080000L
#define SFGAO_FILESYSANCESTOR 0x10000000L
#define SFGAO_FOLDER 0x20000000L
#define SFGAO_FILESYSTEM 0x40000000L
#define SFGAO_HASSUBFOLDER 0x80000000L

typedef struct _SHFILEINFOW {
    HICON hIcon;  // with SHGFI_ICON: the caller destroys it
    int iIcon;    // index in the system image list
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
} SHFILEINFOW;
typedef SHFILEINFOW SHFILEINFO;

// With SHGFI_SYSICONINDEX answers the system image list (small with
// SHGFI_SMALLICON), else nonzero on success; 0 when the item is missing
// (unless SHGFI_USEFILEATTRIBUTES, which takes dwFileAttributes and never
// touches the file). A drive root ("C:\") is a drive, mapped or not.
DWORD_PTR SHGetFileInfoW(LPCWSTR pszPath, DWORD dwFileAttributes, SHFILEINFOW* psfi, UINT cbFileInfo, UINT uFlags);
#define SHGetFileInfo SHGetFileInfoW

// ---------------------------------------------------------------- special folders
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_SENDTO 0x0009
#define CSIDL_STARTMENU 0x000b
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
#define CSIDL_FONTS 0x0014
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_COMMON_STARTMENU 0x0016
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_PROGRAM_FILES_COMMON 0x002b
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// The folders, as the host's conventions place them: CSIDL_PROFILE the
// home folder ($HOME); CSIDL_PERSONAL ~/Documents (the home folder when
// there is none); CSIDL_DESKTOPDIRECTORY ~/Desktop; CSIDL_TEMPLATES
// ~/Templates; CSIDL_MYPICTURES, _MYMUSIC, _MYVIDEO ~/Pictures, ~/Music,
// ~/Videos; CSIDL_APPDATA $XDG_CONFIG_HOME or ~/.config; CSIDL_LOCAL_APPDATA
// $XDG_DATA_HOME or ~/.local/share; CSIDL_COMMON_APPDATA /etc/xdg;
// CSIDL_PROGRAM_FILES(_COMMON) the program's folder; CSIDL_FONTS
// ~/.local/share/fonts; CSIDL_WINDOWS and CSIDL_SYSTEM as
// GetWindowsDirectory and GetSystemDirectory answer. Others fail with
// E_INVALIDARG. A missing folder is created with CSIDL_FLAG_CREATE (else
// it fails unless CSIDL_FLAG_DONT_VERIFY). pszPath takes MAX_PATH characters.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
BOOL SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate);
HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, PIDLIST_ABSOLUTE* ppidl);
#define SHGetFolderPath SHGetFolderPathW
#define SHGetSpecialFolderPath SHGetSpecialFolderPathW

// ---------------------------------------------------------------- app bars
#define ABM_NEW 0x00000000
#define ABM_REMOVE 0x00000001
#define ABM_QUERYPOS 0x00000002
#define ABM_SETPOS 0x00000003
#define ABM_GETSTATE 0x00000004
#define ABM_GETTASKBARPOS 0x00000005
#define ABM_ACTIVATE 0x00000006
#define ABM_GETAUTOHIDEBAR 0x00000007
#define ABM_SETAUTOHIDEBAR 0x00000008
#define ABM_WINDOWPOSCHANGED 0x0000009
#define ABM_SETSTATE 0x0000000a
#define ABN_STATECHANGE 0x0000000
#define ABN_POSCHANGED 0x0000001
#define ABN_FULLSCREENAPP 0x0000002
#define ABN_WINDOWARRANGE 0x0000003
#define ABS_AUTOHIDE 0x0000001
#define ABS_ALWAYSONTOP 0x0000002
#define ABE_LEFT 0
#define ABE_TOP 1
#define ABE_RIGHT 2
#define ABE_BOTTOM 3

typedef struct _AppBarData {
    DWORD cbSize;
    HWND hWnd;
    UINT uCallbackMessage;
    UINT uEdge;
    RECT rc;
    LPARAM lParam;
} APPBARDATA, *PAPPBARDATA;

// The desktop's app bar host. ABM_NEW registers a window once; ABM_SETPOS
// reserves the bar's strip along its edge of the primary monitor, whose
// work area shrinks by it (ABM_QUERYPOS keeps a rectangle off the strips of
// the other bars), and the other bars get ABN_POSCHANGED; ABM_REMOVE gives
// the strip back. One auto-hide bar per edge (ABM_SETAUTOHIDEBAR refuses an
// edge held by another bar or by the auto-hiding taskbar); an auto-hide bar
// reserves nothing. A reserved strip is kept free on the desktop as well
// (TavSetDesktopStrip: the display gives the bar's X window its struts)
// until the bar moves it, auto-hides or is removed. Without bars
// ABM_GETAUTOHIDEBAR answers null,
// ABM_GETTASKBARPOS FALSE and ABM_GETSTATE 0.
UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData);

// For tests: the taskbar auto-hides on edge (ABE_LEFT .. ABE_BOTTOM), or
// on none (-1, the start). ABM_GETAUTOHIDEBAR then answers a window for
// that edge, ABM_GETSTATE ABS_AUTOHIDE, ABM_GETTASKBARPOS the edge and the
// primary monitor's strip of 2 pixels along it. The work areas are
// TavSetMonitors'.
void TavSetAutoHideTaskbar(int edge);
// For tests: the taskbar is always on top (ABM_GETSTATE ABS_ALWAYSONTOP).
void TavSetTaskbarAlwaysOnTop(BOOL onTop);
// For tests: sends every registered bar its callback message with the
// notification code (ABN_STATECHANGE ...) and lParam.
void TavAppBarNotify(UINT code, LPARAM lParam);
// For tests: forgets every bar and auto-hide slot and gives the work area
// back.
void TavResetAppBars();

// ---------------------------------------------------------------- allocator and versions
// The shell's allocator: the task allocator (CoGetMalloc), with a reference.
// E_INVALIDARG for a null ppMalloc.
HRESULT SHGetMalloc(LPMALLOC* ppMalloc);

// What a library's "DllGetVersion" export fills in. "comctl32.dll"
// answers 6.0 (the common controls of this platform); cbSize must be
// sizeof(DLLVERSIONINFO), 20, or the call fails with E_INVALIDARG.
typedef struct _DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
} DLLVERSIONINFO;
#define DLLVER_PLATFORM_WINDOWS 0x00000001
#define DLLVER_PLATFORM_NT 0x00000002
typedef HRESULT(CALLBACK* DLLGETVERSIONPROC)(DLLVERSIONINFO*);
