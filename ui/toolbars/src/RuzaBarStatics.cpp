// The process-wide objects of the bar layer, in one place so that they are
// made in this order before the application starts and destroyed in the
// reverse order at exit (objects of one source file are constructed in the
// order they are defined). Objects of classes that later parts of the
// layer build keep their place here as a note until those classes exist.
#include "ui/toolbars/RuzaBarGlobals.h"

#include "afx/docview.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

// ---------------------------------------------------------------- toolbar strings
const CString g_strRuzaToolbarProfile(_T("VERUdavOdus"));
const CString g_strRuzaMenuBarProfile(_T("RuzaMenuBar"));
const CString g_strRuzaUserToolsProfile(_T("RuzaUserToolsManager"));
const CString g_strRuzaUserToolsEntry(_T("Tools"));
const CString g_strRuzaTearOffBarsProfile(_T("ControlBars-TearOff"));
const CString g_strRuzaContextMenuProfile(_T("RuzaContextMenuManager"));
const CString g_strRuzaMouseProfile(_T("RuzaMouseManager"));
const CString g_strRuzaMouseEntry(_T("Mouse"));
const CString g_strRuzaKeyboardProfile(_T("RuzaKeyboardManager"));
const CString g_strRuzaAccelSeparator(_T("; "));
const CString g_strRuzaMnemonicPlaceholder(_T("\x01\x01"));
// The button clipboard format's name, formatted on first demand.
CString CRuzaToolbarButton::m_strClipboardFormatName;

// ---------------------------------------------------------------- the eleven toolbar messages
UINT VERUDAVODU_POPUPMENU = ::RegisterWindowMessageW(L"VERUDAVODU_POPUPMENU");
UINT VERUDAVODU_CUSTOMIZE = ::RegisterWindowMessageW(L"VERUDAVODU_CUSTOMIZE");
UINT VERUDAVODU_CREATE = ::RegisterWindowMessageW(L"VERUDAVODU_CREATE");
UINT VERUDAVODU_DELETE = ::RegisterWindowMessageW(L"VERUDAVODU_DELETE");
UINT VERUDAVODU_CUSTOMIZEHELP = ::RegisterWindowMessageW(L"VERUDAVODU_CUSTOMIZEHELP");
UINT VERUDAVODU_RESETTOOLBAR = ::RegisterWindowMessageW(L"VERUDAVODU_RESETTOOLBAR");
UINT VERUDAVODU_RESETMENU = ::RegisterWindowMessageW(L"VERUDAVODU_RESETMENU");
UINT VERUDAVODU_SHOWREGULARMENU = ::RegisterWindowMessageW(L"VERUDAVODU_SHOWREGULARMENU");
UINT VERUDAVODU_RESETCONTEXTMENU = ::RegisterWindowMessageW(L"VERUDAVODU_RESETCONTEXTMENU");
UINT VERUDAVODU_RESETKEYBAORD = ::RegisterWindowMessageW(L"VERUDAVODU_RESETKEYBAORD");
UINT VERUDAVODU_RESETRPROMPT = ::RegisterWindowMessageW(L"VERUDAVODU_RESETRPROMPT");

// ---------------------------------------------------------------- toolbars and buttons
CObList CRuzaToolBar::m_lstToolbars;
// The toolbar drop source (dragging buttons) comes here.
// The eight shared image strips are made on first use by their accessors
// (CRuzaToolBar::GetImages and its siblings): a strip needs the display.
CSize CRuzaToolBar::m_sizeButton(23, 22);
CSize CRuzaToolBar::m_sizeImage(16, 15);
CSize CRuzaToolBar::m_sizeCurButton(23, 22);
CSize CRuzaToolBar::m_sizeCurImage(16, 15);
CSize CRuzaToolBar::m_sizeMenuImage(-1, -1);
CSize CRuzaToolBar::m_sizeMenuButton(-1, -1);
CMap<UINT, UINT, int, int> CRuzaToolBar::m_DefaultImages;
CList<UINT, UINT> CRuzaToolBar::m_lstUnpermittedCommands;
CList<UINT, UINT> CRuzaToolBar::m_lstBasicCommands;
// The command usage counters (recently used commands).
CCmdUsageCount g_RuzaCmdUsageCount;

// ---------------------------------------------------------------- keyboard, commands, menu hash
namespace {
// Frees the accelerator manager's cached tables at exit.
struct CRuzaKeyboardStatics {
    CRuzaKeyboardStatics() = default;
    ~CRuzaKeyboardStatics() { CRuzaAcceleratorManager::CleanUp(); }
    CRuzaKeyboardStatics(const CRuzaKeyboardStatics&) = delete;
    CRuzaKeyboardStatics& operator=(const CRuzaKeyboardStatics&) = delete;
};
}  // namespace

CRuzaAcceleratorManager::CCachedTable CRuzaAcceleratorManager::m_DefaultCache;
CRuzaAcceleratorManager::CCachedTable CRuzaAcceleratorManager::m_ActiveCache;
std::vector<HACCEL> CRuzaAcceleratorManager::m_OwnTables;
static CRuzaKeyboardStatics g_ruzaKeyboardStatics;
CRuzaCommandManager CRuzaCommandManager::m_Instance;
// The menu hash (menus kept in temporary files).
CRuzaMenuHash g_RuzaMenuHash;

// ---------------------------------------------------------------- remaining lists and messages
CList<CFrameWnd*, CFrameWnd*> CRuzaFrameSite::m_lstFrames;
// Commands the application keeps from being edited while customizing.
CList<UINT, UINT> CRuzaToolbarButton::m_lstProtectedCommands;
// The colour map of colour buttons, the date map of calendar buttons and
// the font list of font combo buttons come here.
UINT RUZAM_ON_AFTER_SHELL_COMMAND = ::RegisterWindowMessageW(L"RUZAM_ON_AFTER_SHELL_COMMAND");
UINT VERUDAVODU__GETDOCUMENTCOLORS = ::RegisterWindowMessageW(L"VERUDAVODU__GETDOCUMENTCOLORS");
