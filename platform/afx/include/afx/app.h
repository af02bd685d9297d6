// Threads with message loops, the application object, its profile in the
// registry, the recent-file list and the command line.
#pragma once

#include "afx/wnd.h"
#include "controls/commdlg.h"

class CDocTemplate;
class CDocument;
class CCommandLineInfo;
class CRecentFileList;
class COleMessageFilter;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    MSG m_msgCur{};
    // Set by AfxOleInit: the thread has initialised OLE through the class
    // library. Owned by the thread object.
    COleMessageFilter* m_pMessageFilter = nullptr;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance();
    // The message loop: idle processing while the queue is empty, then
    // PumpMessage until WM_QUIT; answers ExitInstance.
    virtual int Run();
    virtual BOOL PumpMessage();
    // Idle work; lCount counts the calls since the last message. Answers
    // whether more idle time is wanted.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual void ProcessMessageFilter(int code, LPMSG lpMsg) {}
    virtual CWnd* GetMainWnd();
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
    }

protected:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

class CPrintDialog;

// The process's application object.
class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszHelpFilePath = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CRecentFileList* m_pRecentFileList = nullptr;
    BOOL m_bHelpMode = FALSE;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The registry key: HKEY_CURRENT_USER\Software\<key>\<application>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // The caller frees *ppData with delete[].
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    LONG DelRegTree(HKEY hParentKey, const CString& strKeyName);

    // Loads the recent-file list ("Recent File List", "File%d") of nMaxMRU
    // entries and the "Settings" "PreviewPages" value.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);

    // ---- documents
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return (CDocTemplate*)m_templateList.GetNext(pos); }
    // Opens a file with the first template (the one document of a
    // single-document template is reused).
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();
    int GetOpenDocumentCount();

    // ---- command line
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // Help goes to the main window's WinHelp (see CWnd::WinHelp).
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001);
    // Asks for a file name with the file dialog: the filters of the
    // template (or of every template) and "All Files (*.*)", the title of
    // string nIDSTitle. FALSE when cancelled; fileName is the initial name
    // and the answer.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    void EnableHtmlHelp() {}
    BOOL Enable3dControls() { return TRUE; }
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0)) {}
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // Command handlers of the standard commands.
    afx_msg void OnFileNew();
    // Asks for a file (DoPromptFileName) and opens it.
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // The print setup dialog over the application's printer settings; OK
    // keeps what was chosen for the following print jobs.
    afx_msg void OnFilePrintSetup();

    // ---- the application's printer settings (device mode and names, NULL
    // until first chosen or asked for)
    // Runs the print dialog with the application's settings; IDOK keeps
    // the dialog's choice as the settings.
    virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // The settings, made from the default printer when there are none yet,
    // copied into the record (which then owns its copies); FALSE without a
    // printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;

    CPtrList m_templateList;  // CDocTemplate*, owned
    BOOL m_bOleInitialized = FALSE;
    UINT m_nNumPreviewPages = 0;
    BOOL m_bControlContainer = FALSE;

    // Which of the names above this object allocated.
    BOOL m_bOwnsRegistryKey = FALSE;
    BOOL m_bOwnsProfileName = FALSE;
    BOOL m_bOwnsAppName = FALSE;

protected:
    DECLARE_MESSAGE_MAP()
};

// Command-line parse result.
class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override = default;

    // Called once per argument; bFlag when it began with '-' or '/'
    // (pszParam has the sign removed).
    virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    BOOL m_bRegisterPerUser = FALSE;
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        RestartByRestartManager,
        FileNothing = -1
    } m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    CString m_strRestartIdentifier;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const TCHAR* pszParam);
    void ParseLast(BOOL bLast);
};

// The recent-file list: most recent first, case-insensitive duplicates
// removed, stored in the registry as "File1".."FileN".
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);
    virtual ~CRecentFileList();

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[nIndex]; }
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The menu text of entry nIndex: the file name alone when it lies in
    // lpszCurDir, else the path shortened to nMaxDispLen.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    CString* m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;
};

// Titles and filter of the file prompts.
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_SAVEFILECOPY 0xF004

#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_FILE_MRU_FIRST ID_FILE_MRU_FILE1
#define ID_FILE_MRU_LAST ID_FILE_MRU_FILE16

// ---------------------------------------------------------------- global access
CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
LPCTSTR AfxGetAppName();
// The message box of the application: the platform's MessageBox (answerable
// through the standard-dialog responder) unless TavSetMessageBoxProc installs another.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// The platform's message box seam: installs the function that shows boxes.
typedef int (*TAVMESSAGEBOXPROC)(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
TAVMESSAGEBOXPROC TavSetMessageBoxProc(TAVMESSAGEBOXPROC proc);

// Initialises OLE for the calling thread and gives its thread object a
// message filter (once); AfxOleTerm undoes it (CWinApp::ExitInstance calls it).
BOOL AfxOleInit();
void AfxOleTerm();
void AfxEnableControlContainer();
BOOL AfxOleGetUserCtrl();

// The framework's start: initialises the application object and runs it.
// hInstance NULL means the executable.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AfxWinTerm();
// Idle helpers used by modal loops.
BOOL AfxInternalPumpMessage();
