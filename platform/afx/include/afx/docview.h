// Documents, views, document templates and frame windows.
#pragma once

#include "afx/app.h"
#include "afx/commdlg.h"

class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;
class CControlBar;

// What a frame needs to create its view and attach it to a document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Printing state handed through the view's printing hooks. The page range
// lives in the print dialog's record (16-bit pages): larger counts are
// clamped to 65,535, never wrapped. The dialog's printer DC, once made, is
// deleted with the info.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    UINT GetFromPage() const;
    UINT GetToPage() const;
    // The pages a job prints: the range chosen in the dialog, else all.
    UINT GetFirstJobPage() const;
    UINT GetLastJobPage() const;

    CPrintDialog* m_pPD = nullptr;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;
};

// ---------------------------------------------------------------- documents
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const { return (CView*)m_viewList.GetNext(rPosition); }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks whether to save a modified document: answers FALSE when the
    // user cancels (or when no message box can ask).
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame) {}
    virtual void OnChangedViewList();
    // Saves to lpszPathName; without one the user is asked for a name
    // (bReplace: the document takes it as its path).
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()
    friend class CDocTemplate;
};

// ---------------------------------------------------------------- views
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Printing: OnPreparePrinting (which calls DoPreparePrinting), then
    // OnBeginPrinting, per page OnPrepareDC and OnPrint, OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // Runs the printing hooks against pDC (the printer's device context).
    BOOL PrintTo(CDC* pDC, CPrintInfo* pInfo);
    // The whole print job of ID_FILE_PRINT: OnPreparePrinting (the print
    // dialog, or the default printer when pInfo->m_bDirect), then the pages
    // on the chosen printer's DC, which stays in pInfo->m_pPD until the info
    // is destroyed. FALSE when the dialog was cancelled or no DC was made.
    BOOL PrintJob(CPrintInfo* pInfo);
    // Shows this view's pages in a preview view of the class (a
    // CPreviewView) in the frame; the preview keeps what it needs until it
    // is closed. FALSE when it could not start.
    BOOL DoFilePrintPreview(CRuntimeClass* pPreviewViewClass);
    // ID_FILE_PRINT_PREVIEW with the class library's preview view.
    afx_msg void OnFilePrintPreview();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override { delete this; }

    CDocument* m_pDocument = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    afx_msg void OnFilePrint();
    DECLARE_MESSAGE_MAP()
    friend class CDocument;
    friend class CFrameWnd;
};

// ---------------------------------------------------------------- document templates
class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

public:
    ~CDocTemplate() override;

    // The template's string resource: "window\nnew name\nfilter name\n
    // filter extension\nfile type id\nfile type name".
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    virtual void LoadTemplate();

    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    // NULL opens a new document; the one document (and its frame) is reused.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    CDocument* m_pOnlyDoc = nullptr;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const override { return (CDocument*)m_docList.GetNext(rPos); }
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    // Loads the strings, the shared menu and the accelerators of the
    // template's resource id (the menu is the template's, destroyed with it).
    void LoadTemplate() override;

    CPtrList m_docList;
    UINT m_nUntitledCount = 0;
};

// ---------------------------------------------------------------- frames
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_UNTITLED 0xE002
#define AFX_IDS_HELPMODEMESSAGE 0xE003
#define AFX_IDS_MDICHILD 0xEF1F
#define AFX_IDS_SCFIRST 0xEF00
#define ID_COMMAND_FROM_SC(sc) (((sc - 0xF000) >> 4) + AFX_IDS_SCFIRST)

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame from resource nIDResource: its title is the first
    // part of the string of that id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL IsFrameWnd() const override { return TRUE; }
    void PostNcDestroy() override { delete this; }

    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // ---- print preview: the frame puts its bars and main pane aside while
    // a preview runs (TRUE) and brings back what is still there (FALSE).
    virtual void OnSetPreviewMode(BOOL bPreview, class CPrintPreviewState* pState);
    // ---- end print preview
    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    // The control bar with child id nID, or NULL.
    CControlBar* GetControlBar(UINT nID);
    // Shows or hides a bar and lays the frame out again (at the next idle
    // time with bDelay).
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }
    // A bar's menu command (ID_VIEW_STATUS_BAR) is checked while the bar of
    // that id is shown, and shows or hides it.
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);
    // The key indicators are enabled while Caps Lock, Num Lock or Scroll
    // Lock is on.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    // The message of command nID for the status bar: its string up to '\n'.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar();
    virtual void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    // Shows hMenuAlt, or (NULL) the frame's own menu m_hMenuDefault.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    // The same at the next idle time.
    virtual void DelayUpdateFrameMenu(HMENU hMenuAlt);
    // The accelerators for this frame: the active document's template's
    // table when it has one, else m_hAccelTable.
    virtual HACCEL GetDefaultAccelerator();
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    // A window class like the frame's own with the icon of resource
    // nIDResource (the frame's class when there is no such icon).
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    enum { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    CView* m_pViewActive = nullptr;
    UINT m_nIDHelp = 0;
    CString m_strTitle;
    BOOL m_bAutoMenuEnable = TRUE;
    // A child frame whose system menu stands without WS_SYSMENU (its
    // caption buttons are shown by the bar that draws its caption).
    BOOL m_bKeepSystemMenu = FALSE;
    UINT m_nIdleFlags = 0;
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    CRect m_rectBorder;
    // Border space for an in-place object's bars around the view:
    // borderGet gives the room the frame's bars leave (client
    // coordinates), borderRequest answers whether those widths fit there,
    // borderSet keeps the widths (NULL: none) in m_rectBorder and lays the
    // frame out again. FALSE for widths that do not fit or an unknown
    // command.
    enum BorderCmd { borderGet = 1, borderRequest = 2, borderSet = 3 };
    virtual BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder);
    // Set while an in-place active item of this frame hooks its messages
    // (none outside an in-place activation).
    class COleFrameHook* m_pNotifyHook = nullptr;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    BOOL m_bInRecalcLayout = FALSE;

    // Context help: the mode a Shift+F1 (ID_CONTEXT_HELP) starts. The
    // cursor turns into the help cursor until a click, Escape, a right click
    // or a lost capture ends the mode; a click asks the window under it and
    // its parents for a help id (WM_HELPHITTEST) and asks for help on it
    // (HELP_CONTEXT), or on the frame when none answers; -1 means a window
    // gave its help itself. m_bHelpMode holds HELP_ACTIVE while it runs.
    enum { HELP_INACTIVE = 0, HELP_ACTIVE = 1 };
    int m_bHelpMode = HELP_INACTIVE;
    virtual BOOL CanEnterHelpMode();
    afx_msg void OnContextHelp();
    // Ends a running context-help mode (from a handler it dispatched).
    void ExitHelpMode();
    // The help id of the window under a screen point, asked as the mode
    // asks: 0 when no window answers.
    static LRESULT PASCAL HelpIdFromPoint(POINT screen);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    // Tooltip text of a command: its string after "\n".
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

public:
    // Runs the update handlers (CCmdUI) over the items of a menu that is
    // about to open: items without a command handler are disabled when
    // m_bAutoMenuEnable is set; a submenu follows the update of its first item.
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);

protected:
    DECLARE_MESSAGE_MAP()
    HMENU m_hMenuAlt = nullptr;  // the menu a delayed update shows
    friend class CView;
};

// A frame with a small caption; it lays out like a frame.
class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd() = default;
    BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, UINT nID = 0);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd = nullptr, UINT nID = 0);
};

// The string resource of the application (CWinApp's doc-template list lives here).
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_APP_EXIT 0xE141
#define ID_APP_ABOUT 0xE140
#ifndef ID_CONTEXT_HELP
#define ID_CONTEXT_HELP 0xE145
#endif
// A frame's help id: its resource id plus this base.
#define HID_BASE_RESOURCE 0x00020000UL
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_VIEW_REBAR 0xE804

// Status bar panes: the message pane and the key indicators.
#define ID_SEPARATOR 0
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// Prompts of the system commands (ID_COMMAND_FROM_SC).
#define AFX_IDS_SCSIZE 0xEF00
#define AFX_IDS_SCMOVE 0xEF01
#define AFX_IDS_SCMINIMIZE 0xEF02
#define AFX_IDS_SCMAXIMIZE 0xEF03
#define AFX_IDS_SCNEXTWINDOW 0xEF04
#define AFX_IDS_SCPREVWINDOW 0xEF05
#define AFX_IDS_SCCLOSE 0xEF06
#define AFX_IDS_SCRESTORE 0xEF12
#define AFX_IDS_SCTASKLIST 0xEF13

// The class library's cursors: the split bars and the no-drop cursor.
#define AFX_IDC_HSPLITBAR 30980
#define AFX_IDC_VSPLITBAR 30981
#define AFX_IDC_NODROPCRSR 30982

// ---------------------------------------------------------------- scrolling views
#include "afx/scrollview.h"

// ---------------------------------------------------------------- form views
// A view whose window is a child dialog built from a template.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);

public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnDraw(CDC* pDC) override {}
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCTSTR m_lpszTemplateName;
};

// A view that would show a web page. No browser exists here: the view is a
// plain window that draws nothing and navigates nowhere (Navigate answers
// as failed).
class CHtmlView : public CFormView {
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView();
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override { return CView::PreTranslateMessage(pMsg); }
    BOOL Navigate(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                  LPCTSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    CString GetLocationURL() const { return m_strURL; }
    LPDISPATCH GetHtmlDocument() const { return nullptr; }

protected:
    CString m_strURL;
};

// ---------------------------------------------------------------- static splitters
// A window divided into a fixed grid of panes (rows and columns) separated
// by splitter bars. Panes are children with ids AFX_IDW_PANE_FIRST +
// row * 16 + column. (Dragging the bars is not part of this.)
class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    virtual void RecalcLayout();

    int m_cxSplitter = 7;  // width of a bar between panes
    int m_cySplitter = 7;

protected:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };
    int m_nRows = 0;
    int m_nCols = 0;
    CRowColInfo* m_pRowInfo = nullptr;
    CRowColInfo* m_pColInfo = nullptr;
    static void LayoutLine(CRowColInfo* infos, int nCount, int total, int gap);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
