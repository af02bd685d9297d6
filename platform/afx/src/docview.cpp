// Documents, views, document templates and frames: creation of the three
// together, command routing among them, titles and the status message.
#include "afx_internal.h"
#include "afx/controlbar.h"
#include "afx/menu.h"
#include "controls/commdlg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

// Ties documents, views, templates and frames into one life cycle. A template's OpenDocumentFile
// makes the document, then a frame; the frame's WM_CREATE handler makes the view, which joins the
// document named in the CCreateContext. Contents are loaded after that, and InitialUpdateFrame
// then refreshes and shows the views. Two sets of links must change in step: a document's view
// list with each view's m_pDocument, and a template's documents with m_pDocTemplate. Closing runs
// backwards: frames go, views detach, and an auto-delete document deletes itself last. Printing,
// border space and splitter layout build on the same windows.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

// ---------------------------------------------------------------- CWinApp's documents
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // Loading comes before listing, so a template found in the list already has its strings and,
    // for a multi-document template, has tried to load its shared menu and accelerators.
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

// The first template registered opens the file; the name plays no part in the choice, so the order
// of the AddDocTemplate calls matters.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (m_templateList.IsEmpty()) return nullptr;
    CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetHead();
    return pTemplate->OpenDocumentFile(lpszFileName);
}

void CWinApp::OnFileNew() {
    if (m_templateList.IsEmpty()) return;
    ((CDocTemplate*)m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;)
        ((CDocTemplate*)m_templateList.GetNext(pos))->CloseAllDocuments(bEndSession);
}

// Stops at the first document that may not go. Documents saved before that stay saved, and nothing
// has been closed yet, so a cancel leaves the whole application open.
BOOL CWinApp::SaveAllModified() {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;)
        if (!((CDocTemplate*)m_templateList.GetNext(pos))->SaveAllModified()) return FALSE;
    return TRUE;
}

int CWinApp::GetOpenDocumentCount() {
    int n = 0;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;) {
        CDocTemplate* t = (CDocTemplate*)m_templateList.GetNext(pos);
        // GetNextDoc moves d on through its reference parameter; the document it returns is not
        // needed for the count.
        for (POSITION d = t->GetFirstDocPosition(); d != nullptr; t->GetNextDoc(d)) ++n;
    }
    return n;
}

// ---------------------------------------------------------------- CDocument
BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

// The back pointers are cleared directly instead of through RemoveView, because RemoveView calls
// OnChangedViewList, which could start closing and deleting this document again.
CDocument::~CDocument() {
    // Views still attached lose their document.
    while (!m_viewList.IsEmpty()) ((CView*)m_viewList.RemoveHead())->m_pDocument = nullptr;
    // Without this the template would go on listing a dead document. A template destroyed earlier
    // has already set the pointer to null.
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

// Frames are reached through the views, so a frame holding two views is asked twice. The repeat is
// cheap, since UpdateFrameTitleForDocument sets the window text only when it differs.
void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// The title is what follows the last backslash: for "C:\docs\a.txt" slash is 7 and Mid(8) gives
// "a.txt". A name without a backslash is used whole. SetTitle also refreshes the frames.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    CString title = m_strPathName;
    int slash = title.ReverseFind('\\');
    if (slash >= 0) title = title.Mid(slash + 1);
    SetTitle(title);
    if (bAddToMRU && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

// Adding the same view twice does nothing. A view coming from another document must be detached
// there first, as that document's list is not touched here.
void CDocument::AddView(CView* pView) {
    if (pView->m_pDocument == this) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// An unknown view is ignored. Removing the last view of an auto-delete document can delete the
// document, so callers must not use it afterwards; for the same reason the view's pointer is
// cleared before OnChangedViewList runs.
void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (pos == nullptr) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // The last view gone takes an auto-delete document with it.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        // The call may end in "delete this", so no member may be touched after it.
        OnCloseDocument();
        return;
    }
}

// A null pSender updates all the views. GetNextView steps pos on before OnUpdate is called, so a
// view that detaches itself there does not spoil the walk.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

// Also runs on a document that is being reused, hence the clearing first. The emptied path is what
// makes the next save ask for a name.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException fe;
    // A file that cannot be opened returns before anything is changed: the contents and the
    // modified flag stay as they were.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) return FALSE;
    DeleteContents();
    // The flag stays set if loading fails. CSingleDocTemplate::OpenDocumentFile relies on that: a
    // modified document after a failed open means its old contents are gone.
    SetModifiedFlag(TRUE);  // dirty while it loads
    try {
        // With bNoFlushOnDelete the archive's destructor does not close it, so an exception from
        // Serialize does not lead to a second one while the stack unwinds. The price is that Close
        // must be called explicitly on success.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // Drops whatever was read before the failure, so no half-loaded document remains.
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) return FALSE;
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        // Both closes sit inside the try because buffered data may reach the disk only here. An
        // error such as a full disk then counts as a failed save, and the modified flag stays set.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Closes without asking about changes; callers go through SaveModified first when the user should
// be asked. The document may be deleted on return.
void CDocument::OnCloseDocument() {
    // Destroy the frames of the views; a view leaving detaches itself.
    BOOL bAutoDelete = m_bAutoDelete;
    // Each view that goes calls RemoveView, and the last one would find the list empty in
    // OnChangedViewList. With the flag still on, that would close and delete the document in the
    // middle of this loop.
    m_bAutoDelete = FALSE;  // not while the frames go
    // The head is read afresh each time because destroying one frame can take several views out of
    // the list.
    while (!m_viewList.IsEmpty()) {
        CView* pView = (CView*)m_viewList.GetHead();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // Keeps the loop moving: a view that is still at the head after its window was destroyed
        // is taken off by hand, otherwise the same view would come up again for ever.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // Must stay last, after the flag is restored and DeleteContents has run on a whole object.
    if (m_bAutoDelete) delete this;
}

// TRUE means the caller may go on: nothing to save, the save worked, or the user declined it.
// FALSE means cancel or a failed save, and the document must stay open. The prompt shows the path,
// or the title when there is none yet.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt;
    prompt.Format(_T("Save changes to %s?"), (LPCTSTR)name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, 0)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    case IDNO:
    default:
        return TRUE;
    }
}

// The user is asked about changes only when pFrameArg is the last frame showing the document;
// while another frame shows it, nothing can be lost.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
    // Other frames of this document keep it open.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        if (pFrame != nullptr && pFrame != pFrameArg) return TRUE;
    }
    return SaveModified();
}

// An empty name makes it ask for one. With bReplace the document takes over the new name (Save,
// Save As); without it a copy is written and the document keeps its path and title. FALSE covers
// both a cancelled prompt and a failed write.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        // Ask for the name: the document's path, else its title with the
        // template's first extension.
        CDocTemplate* pTemplate = GetDocTemplate();
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            CString exts, ext;
            if (pTemplate != nullptr && pTemplate->GetDocString(exts, CDocTemplate::filterExt) &&
                AfxExtractSubString(ext, exts, 0, ';')) {
                ext.Trim();
                // Adds the extension only if it is missing, ignoring case. With the filter
                // ".txt;.text" ext is ".txt": the title "Report" becomes "Report.txt", while
                // "Report.TXT" stays as it is.
                if (!ext.IsEmpty() && ext[0] == '.' && newName.Right(ext.GetLength()).CompareNoCase(ext) != 0)
                    newName += ext;
            }
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr || !pApp->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                                         OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate))
            return FALSE;  // cancelled
    }
    if (!OnSaveDocument(newName)) return FALSE;
    // The name changes only after the write succeeded, so a failed Save As leaves the document
    // tied to its old file.
    if (bReplace) SetPathName(newName);
    return TRUE;
}

// A document without a path passes an empty name, so its first save turns into a Save As prompt.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName); }

// Closes the document with all its frames, not just the active one, and may delete it; nothing may
// follow OnCloseDocument here.
void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
// The null name forces the prompt even when the document has a path; that path is then the
// suggested name.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// The document's own handlers come first, then its template's. The first to return TRUE ends the
// search.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------- CView
BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
END_MESSAGE_MAP()

CView::CView() = default;

// For a view deleted while still attached. If the document died first, its destructor has already
// cleared m_pDocument. Removing the last view can delete an auto-delete document.
CView::~CView() {
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
        cs.lpszClass = _afxWndFrameOrView;
    }
    // Keeps the view from drawing over sibling windows that overlap it, such as other panes or
    // bars of the frame.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The creation parameter is taken to be a CCreateContext without a check, so code that creates
    // a view window must pass one or null. This is where a view made by a frame or splitter joins
    // its document.
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    // Otherwise the frame would keep routing commands and focus to a view whose window is gone.
    if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

// OnPrepareDC is called without print information, so the paging logic there is skipped when
// painting on the screen.
void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// The base class answers first. If that answer refuses activation, the active view stays as it
// was; otherwise this view becomes active before the mouse button message reaches it.
int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr) pParentFrame->SetActiveView(this);
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

// The first update is an ordinary OnUpdate with no sender and no hint, so a view that overrides
// only OnUpdate gets it too.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (bActivate && pActivateView == this) {
        CFrameWnd* pFrame = GetParentFrame();
        // Focus is left alone when it is already in the view or one of its children, so clicking
        // an edit control inside the view does not take focus away from it. A hidden view does not
        // take focus either.
        if (pFrame != nullptr && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()) &&
            ::IsWindowVisible(m_hWnd))
            SetFocus();
    }
}

// Decides for the print loops whether m_nCurPage is to be printed. With a maximum of 3, pages 1 to
// 3 go on and page 4 stops. An override can set m_bContinuePrinting itself when it finds the end
// only while paginating.
void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pInfo == nullptr) return;
    // A view that sets no page count (the record's 0xFFFF) has one page.
    pInfo->m_bContinuePrinting =
        pInfo->GetMaxPage() == 0xFFFF ? pInfo->m_nCurPage == 1 : pInfo->m_nCurPage <= pInfo->GetMaxPage();
}

// TRUE means printing can start: either a preview, or a printer DC now sits in the dialog record,
// where PrintJob picks it up and CPrintInfo later deletes it.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo == nullptr || pInfo->m_pPD == nullptr) return FALSE;
    // A preview draws on the screen: it needs no dialog and no printer.
    if (pInfo->m_bPreview) return TRUE;
    CPrintDialog* pDialog = pInfo->m_pPD;
    // A DC left from an earlier preparation is released here, since the record's handle is about
    // to be replaced and would otherwise leak.
    if (pDialog->m_pd.hDC != nullptr) {
        ::DeleteDC(pDialog->m_pd.hDC);
        pDialog->m_pd.hDC = nullptr;
    }
    // The application's printer settings (its print setup) come first.
    CWinApp* app = AfxGetApp();
    if (pInfo->m_bDirect) {
        // Printing without a dialog: when nothing can print, the person is
        // told why.
        std::wstring why;
        // The application's own settings win. The system's default printer is tried only when the
        // application has none, not when its chosen printer fails to give a DC.
        if (app != nullptr && app->GetPrinterDeviceDefaults(&pDialog->m_pd)) {
            if (pDialog->CreatePrinterDC() != nullptr) return TRUE;
            why = L"The printer \"" + std::wstring(pDialog->GetDeviceName().GetString()) + L"\" cannot be reached.";
        } else if (pDialog->GetDefaults() && pDialog->m_pd.hDC != nullptr) {
            return TRUE;
        } else if (::CommDlgExtendedError() == PDERR_NODEFAULTPRN) {
            std::vector<TAVPRINTER> printers;
            why = L"The printing system has no printers.";
            TavEnumPrinters(&printers, &why);
        }
        if (!why.empty())
            AfxMessageBox((L"No printer is available.\n\n" + why).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    pDialog->m_pParentWnd = this;
    // The dialog offers the whole document first.
    pDialog->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
    pDialog->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    const INT_PTR result = app != nullptr ? app->DoPrintDialog(pDialog) : pDialog->DoModal();
    // An OK alone is not enough, as the job cannot run without a DC.
    return result == IDOK && pDialog->m_pd.hDC != nullptr;
}

namespace {

// The printable page in the DC's logical units.
CRect PrintablePage(CDC* pDC) {
    // HORZRES and VERTRES are device pixels. DPtoLP converts them by the mapping mode in force, so
    // this must be called after OnPrepareDC has set that mode for the page.
    CRect rect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    pDC->DPtoLP(rect);
    return rect;
}

}  // namespace

// Draws the pages on a DC the caller provides and keeps. It starts no document and no pages on the
// device; PrintJob is the one that does that. m_bDirect is set so that the default preparation
// shows no print dialog.
BOOL CView::PrintTo(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr || pInfo == nullptr) return FALSE;
    pInfo->m_bDirect = TRUE;
    if (!OnPreparePrinting(pInfo)) return FALSE;
    const BOOL bWasPrinting = pDC->m_bPrinting;
    pDC->m_bPrinting = TRUE;
    OnBeginPrinting(pDC, pInfo);
    // Starts at the larger of the from page and the minimum page: a from page of 0 with a minimum
    // of 1 starts at 1. With the to page left at 0xFFFF, it is m_bContinuePrinting that ends the
    // loop.
    for (pInfo->m_nCurPage = pInfo->GetFromPage() < pInfo->GetMinPage() ? pInfo->GetMinPage() : pInfo->GetFromPage();
         pInfo->m_nCurPage <= pInfo->GetToPage(); pInfo->m_nCurPage++) {
        // Comes first for each page, since it sets both the continue flag tested next and the
        // mapping that PrintablePage uses.
        OnPrepareDC(pDC, pInfo);
        if (!pInfo->m_bContinuePrinting) break;
        pInfo->m_rectDraw = PrintablePage(pDC);
        OnPrint(pDC, pInfo);
    }
    OnEndPrinting(pDC, pInfo);
    // Put back rather than cleared, so a DC that was already marked as printing stays marked.
    pDC->m_bPrinting = bWasPrinting;
    return TRUE;
}

// Runs a whole print job on the DC found by OnPreparePrinting. TRUE means the job was ended
// normally; a cancelled dialog, a missing DC or an error at any page gives FALSE.
BOOL CView::PrintJob(CPrintInfo* pInfo) {
    if (pInfo == nullptr || !OnPreparePrinting(pInfo) || pInfo->m_pPD == nullptr) return FALSE;
    HDC hdc = pInfo->m_pPD->m_pd.hDC;
    if (hdc == nullptr) return FALSE;
    CDC dc;
    // The DC is only borrowed: it belongs to the CPrintInfo, and without the Detach at the end
    // both objects would delete it.
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    // No return comes between here and OnEndPrinting, so whatever an override allocates at the
    // start can be released there even when the job fails.
    OnBeginPrinting(&dc, pInfo);
    CString strTitle = m_pDocument != nullptr ? m_pDocument->GetTitle() : CString();
    if (strTitle.IsEmpty()) strTitle = _T("Document");
    BOOL bOk = dc.StartDoc(strTitle) > 0;
    // The range is read after OnBeginPrinting, which may set the page count.
    const UINT nLast = pInfo->GetLastJobPage();
    for (pInfo->m_nCurPage = pInfo->GetFirstJobPage(); bOk && pInfo->m_nCurPage <= nLast; pInfo->m_nCurPage++) {
        OnPrepareDC(&dc, pInfo);
        // Stopping here is a normal end, not an error: bOk stays TRUE and the document is closed
        // with EndDoc.
        if (!pInfo->m_bContinuePrinting) break;
        if (dc.StartPage() <= 0) {
            bOk = FALSE;
            break;
        }
        pInfo->m_rectDraw = PrintablePage(&dc);
        OnPrint(&dc, pInfo);
        if (dc.EndPage() <= 0) bOk = FALSE;
        // Stepping past UINT_MAX would wrap to 0, which is still within the range, and the loop
        // would start over.
        if (pInfo->m_nCurPage == UINT_MAX) break;
    }
    // A job that failed part way is aborted rather than ended, so the pages already sent are not
    // finished off as a complete document.
    if (bOk)
        bOk = dc.EndDoc() > 0;
    else
        ::AbortDoc(hdc);
    // A document the printer did not take is never a silent success.
    if (const std::wstring why = TavGetPrintError(hdc); !why.empty())
        AfxMessageBox((L"The document could not be printed.\n\n" + why).c_str(), MB_OK | MB_ICONEXCLAMATION);
    OnEndPrinting(&dc, pInfo);
    dc.Detach();  // the info's dialog keeps the DC
    return bOk;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    // ID_FILE_PRINT_DIRECT prints on the set-up printer without asking.
    const MSG* msg = GetCurrentMessage();
    // The handler gets no argument telling which command called it, so it looks at the message
    // being handled. Without a WM_COMMAND message, for instance when called from code, the dialog
    // is shown.
    info.m_bDirect = msg != nullptr && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT;
    if (!PrintJob(&info)) TavAfxTrace(_T("Printing: cancelled or no printer"));
}

// ---------------------------------------------------------------- CPrintInfo
CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    // Pages run from 1, and 0xFFFF as the maximum stands for "no count set", which
    // CView::OnPrepareDC tests for. OnBeginPrinting can still narrow the range.
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
    // The information owns the dialog and the DC inside it. The DC has to go first, while the
    // record holding its handle still exists.
    if (m_pPD != nullptr && m_pPD->m_pd.hDC != nullptr) ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

namespace {
// The dialog record stores pages in 16 bits. A plain cast would turn 70000 into 4464; the clamp
// gives 65535.
WORD DialogPage(UINT nPage) { return (WORD)std::min<UINT>(nPage, 0xFFFF); }
}  // namespace

void CPrintInfo::SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = DialogPage(nMinPage); }
// A count of 0xFFFF or more reads back as 0xFFFF, the value that means no count was set.
void CPrintInfo::SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = DialogPage(nMaxPage); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
UINT CPrintInfo::GetFromPage() const { return m_pPD->m_pd.nFromPage; }
UINT CPrintInfo::GetToPage() const { return m_pPD->m_pd.nToPage; }

// The user's range counts only if one was chosen in the dialog; otherwise the job covers the whole
// document. Either way it is kept within the document: for pages 1 to 4 and a chosen range of 0 to
// 9, the job runs from 1 to 4.
UINT CPrintInfo::GetFirstJobPage() const {
    const UINT nFirst = m_pPD->PrintRange() ? GetFromPage() : GetMinPage();
    return std::max(nFirst, GetMinPage());
}

// With no page count set this is 0xFFFF, and the print loop then depends on m_bContinuePrinting to
// stop.
UINT CPrintInfo::GetLastJobPage() const {
    const UINT nLast = m_pPD->PrintRange() ? GetToPage() : GetMaxPage();
    return std::min(nLast, GetMaxPage());
}

// The view's own handlers, then its document, which passes on to its template. CFrameWnd::OnCmdMsg
// enters the chain here.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Finds the nearest frame above this window, never the window itself. GetTopLevelFrame depends on
// that to climb from one frame to the next.
CFrameWnd* CWnd::GetParentFrame() const {
    if (m_hWnd == nullptr) return nullptr;
    for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent()) {
        if (pParent->IsFrameWnd()) return (CFrameWnd*)pParent;
    }
    return nullptr;
}

// Starts from the window itself if it is a frame, else from its nearest frame, and climbs until no
// frame is above. Null when there is no window or no frame around it.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (m_hWnd == nullptr) return nullptr;
    CWnd* pFrameWnd = const_cast<CWnd*>(this);
    if (!IsFrameWnd()) pFrameWnd = GetParentFrame();
    if (pFrameWnd != nullptr) {
        CWnd* pTemp;
        while ((pTemp = pFrameWnd->GetParentFrame()) != nullptr) pFrameWnd = pTemp;
    }
    return (CFrameWnd*)pFrameWnd;
}

// ---------------------------------------------------------------- CDocTemplate
CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Loaded once; adding the template again keeps the strings it has.
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// The index picks one of the parts, split by newlines, of the template's resource string. FALSE
// means the string has no such part, so callers need a fallback.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex i) const {
    return AfxExtractSubString(rString, m_strDocStrings, (int)i);
}

// The base class keeps just the back pointer. Templates that track documents override both methods
// and call these as well.
void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr) return nullptr;
    // The cast yields null when the class does not make a CDocument. The document belongs to the
    // caller until a view and frame are attached to it.
    CDocument* pDocument = DYNAMIC_DOWNCAST(CDocument, m_pDocClass->CreateObject());
    if (pDocument == nullptr) return nullptr;
    AddDocument(pDocument);
    return pDocument;
}

// The context lives on this stack frame. It is good only while LoadFrame runs, when the frame and
// view are created and read it, so nobody may keep a pointer to it.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr) return nullptr;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pFrameClass->CreateObject());
    if (pFrame == nullptr) return nullptr;
    // A non-null context also tells LoadFrame to leave out the initial update; the template sends
    // it later through InitialUpdateFrame, once the document has its contents.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;  // the frame deleted itself
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL bEndSession) {
    // A snapshot: closing changes the list (and documents that do not
    // delete themselves stay in it).
    CPtrList docs;
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) docs.AddTail(GetNextDoc(pos));
    while (!docs.IsEmpty()) {
        CDocument* pDoc = (CDocument*)docs.RemoveHead();
        // Still one of ours (closing one may have closed another).
        BOOL bLive = FALSE;
        // Compares addresses only. pDoc may already be deleted at this point, so it must not be
        // dereferenced until it is found in the list.
        for (POSITION pos = GetFirstDocPosition(); pos != nullptr && !bLive;) bLive = GetNextDoc(pos) == pDoc;
        if (bLive) pDoc->OnCloseDocument();
    }
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------- CSingleDocTemplate
CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Deletes no document. It only cuts the link, so that a document outliving its template does not
// call back into it from its destructor.
CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc != nullptr) {
        m_pOnlyDoc->m_pDocTemplate = nullptr;
        m_pOnlyDoc = nullptr;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
    CDocTemplate::RemoveDocument(pDoc);
}

// There is no real list, so position 1 serves as a marker for "the one document" and must not be
// used as a pointer. GetNextDoc clears it, which makes the usual loops run at most once.
POSITION CSingleDocTemplate::GetFirstDocPosition() const { return m_pOnlyDoc == nullptr ? nullptr : (POSITION)1; }

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* pDoc = rPos == (POSITION)1 ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString strDocName;
    if (!GetDocString(strDocName, docName) || strDocName.IsEmpty()) {
        if (!strDocName.LoadString(AFX_IDS_UNTITLED)) strDocName = _T("Untitled");
    }
    pDocument->SetTitle(strDocName);
}

// Reuses the existing document and frame when there are any. Null means the user cancelled,
// creation failed or the file did not load; after a failed load an existing document stays open,
// either with its old contents or as a new untitled one.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    BOOL bWasModified = FALSE;
    if (m_pOnlyDoc != nullptr) {
        // The one document is reused; its changes are saved first.
        pDocument = m_pOnlyDoc;
        if (!pDocument->SaveModified()) return nullptr;
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos != nullptr) pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        if (pDocument == nullptr) return nullptr;
        bCreated = TRUE;
    }
    if (pFrame == nullptr) {
        // If the frame fails, its view may already have joined and left the document. With
        // auto-delete on, that would delete the document here, and the delete below would free it
        // a second time.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;  // a failed frame must not delete it
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            if (bCreated) delete pDocument;
            return nullptr;
        }
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            // Destroying the frame takes its view along, and losing its last view deletes an
            // auto-delete document. Deleting the document here as well would free it twice.
            if (bCreated) pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        bWasModified = pDocument->IsModified();
        // Cleared so that the flag can tell afterwards how far a failed open got; OnOpenDocument
        // sets it only once it has thrown the old contents away.
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // Three ways to fail. A newly made frame is simply removed. A reused document that is
            // still unmodified kept its contents, so its former flag is put back. One now modified
            // has lost them and is restarted as a new, untitled document.
            if (bCreated) pFrame->DestroyWindow();
            else if (!pDocument->IsModified()) pDocument->SetModifiedFlag(bWasModified);
            else {
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    CWinThread* pThread = AfxGetThread();
    // The first document's frame becomes the main window if there is none yet. CFrameWnd::OnClose
    // compares against it to decide whether the whole application closes.
    if (bCreated && pThread != nullptr && pThread->m_pMainWnd == nullptr) pThread->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------- CMultiDocTemplate
CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Templates holding a shared menu. Templates often live until the static
// objects go (the application's), after the window system's menus: the
// menus are destroyed at exit before that.
static std::vector<CMultiDocTemplate*>& MenuTemplates() {
    // Allocated and left undeleted on purpose: template destructors may run during static
    // destruction and still need the list, which a plain static vector might not survive.
    static auto* list = new std::vector<CMultiDocTemplate*>;
    return *list;
}

// The handles are set to null so that a template destroyed later does not destroy its menu a
// second time.
static void DestroySharedMenusAtExit() {
    for (CMultiDocTemplate* t : MenuTemplates()) {
        if (t->m_hMenuShared != nullptr && ::IsMenu(t->m_hMenuShared)) ::DestroyMenu(t->m_hMenuShared);
        t->m_hMenuShared = nullptr;
    }
    MenuTemplates().clear();
}

// Documents still open are cut loose, not deleted. The template also leaves the menu list, or the
// exit function would visit a dead object.
CMultiDocTemplate::~CMultiDocTemplate() {
    while (!m_docList.IsEmpty()) ((CDocument*)m_docList.RemoveHead())->m_pDocTemplate = nullptr;
    auto& list = MenuTemplates();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_hMenuShared != nullptr && ::IsMenu(m_hMenuShared)) ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    HINSTANCE hInst = AfxGetResourceHandle();
    // Each resource is loaded only while its handle is null, so repeated calls neither leak a menu
    // nor list the template twice. A menu that could not be loaded is tried again at the next
    // call.
    if (m_hMenuShared == nullptr) {
        m_hMenuShared = ::LoadMenuW(hInst, MAKEINTRESOURCEW(m_nIDResource));
        if (m_hMenuShared != nullptr) {
            // Registered after the menus came to be, so it runs before they go.
            static const bool registered = std::atexit(&DestroySharedMenusAtExit) == 0;
            (void)registered;
            MenuTemplates().push_back(this);
        }
    }
    if (m_hAccelTable == nullptr) m_hAccelTable = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(m_nIDResource));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    POSITION pos = m_docList.Find(pDoc);
    if (pos != nullptr) m_docList.RemoveAt(pos);
    CDocTemplate::RemoveDocument(pDoc);
}

// Numbers the untitled documents: with the counter at 0, a document name of "Sheet" gives "Sheet1"
// and then "Sheet2". Closing a document does not give its number back.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString strDocName;
    if (!GetDocString(strDocName, docName) || strDocName.IsEmpty()) {
        if (!strDocName.LoadString(AFX_IDS_UNTITLED)) strDocName = _T("Untitled");
    }
    CString title;
    title.Format(_T("%s%u"), (LPCTSTR)strDocName, ++m_nUntitledCount);
    pDocument->SetTitle(title);
}

// Makes a new document and frame for each call, whatever is open already. A failure to create or
// load returns null.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == nullptr) return nullptr;
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    // As in the single template, a frame that fails must not delete the document by itself, since
    // it is deleted below.
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
        delete pDocument;
        return nullptr;
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // Removes the view with the frame, and an auto-delete document goes with its last
            // view.
            pFrame->DestroyWindow();
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------- CFrameWnd
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    // The active view paints the client; a frame without one erases it with
    // its class's brush.
    TAV_WM(WM_ERASEBKGND, _c.lResult = _p->GetActiveView() != nullptr
                                            ? _p->OnEraseBkgnd(CDC::FromHandle((HDC)_c.wParam))
                                            : _p->Default();)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_WM_EXITMENULOOP()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CFrameWnd::OnToolTipText)
    ON_MESSAGE(WM_HELPHITTEST, &CFrameWnd::OnHelpHitTest)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
        cs.lpszClass = _afxWndFrameOrView;
    }
    // Frames that add the document name to their title show it in front by default.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    // Kept before the window exists, because updates of the title build it from this string.
    m_strTitle = lpszWindowName;
    HWND hWndParent = AfxHwndOf(pParentWnd);
    // For rectDefault a plain right - left would be 0 - CW_USEDEFAULT, which overflows an int, so
    // the extents go through AfxRectExtent. The menu handle is m_hMenuDefault, which LoadFrame
    // fills in beforehand.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, AfxRectExtent(rect.left, rect.right),
                  AfxRectExtent(rect.top, rect.bottom), hWndParent, m_hMenuDefault, (LPVOID)pContext))
        return FALSE;  // PostNcDestroy has run
    return TRUE;
}

// One resource id serves for the title string, the menu, the accelerators and the icon. On FALSE
// the caller must not delete or use the frame, as a failed creation cleans up by itself.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    // The title: the first part of the resource string.
    CString strFullString, title;
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(title, strFullString, 0);
    m_strTitle = title;
    // The menu and accelerators of the same id; the icon through the class.
    HINSTANCE hInst = AfxGetResourceHandle();
    // A child window cannot have a menu; Windows reads that parameter as the control id instead. A
    // menu set before the call is kept.
    if (!(dwDefaultStyle & WS_CHILD) && m_hMenuDefault == nullptr)
        m_hMenuDefault = ::LoadMenuW(hInst, MAKEINTRESOURCEW(nIDResource));
    LoadAccelTable(MAKEINTRESOURCEW(nIDResource));
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEW(nIDResource), 0L,
                pContext))
        return FALSE;
    // With a context, the template sends the initial update itself after the document is loaded.
    // Without one nobody else would, so it is sent here.
    if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    // The client comes before the layout, so that the view, created with an empty rectangle, gets
    // its size from RecalcLayout. Returning -1 makes the creation of the frame fail.
    if (!OnCreateClient(lpcs, pContext)) return -1;
    RecalcLayout();
    return 0;
}

// Makes one view that fills the client. A frame that wants a splitter or several views overrides
// this. With no view class the client stays empty, which is not an error.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
    }
    return TRUE;
}

// The id matters: RecalcLayout stretches the window with AFX_IDW_PANE_FIRST, and
// InitialUpdateFrame looks for the same id to find the first view.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CWnd* pView = DYNAMIC_DOWNCAST(CWnd, pContext->m_pNewViewClass->CreateObject());
    if (pView == nullptr) return nullptr;
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view deletes itself in PostNcDestroy only once it had a window.
        return nullptr;
    }
    return pView;
}

void CFrameWnd::RecalcLayout(BOOL bNotify) {
    // Moving bars and panes can cause size messages that lead back here; the flag stops that
    // recursion.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

// The rectangles of borderRequest and borderSet hold four widths, one for each edge, not
// coordinates. borderGet returns the room left by the control bars.
BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
    CRect room;
    switch (nBorderCmd) {
    case borderGet:
        if (lpRectBorder == nullptr) return FALSE;
        GetClientRect(room);
        // reposQuery only measures; no window is moved.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &room, &room);
        *lpRectBorder = room;
        return TRUE;
    case borderRequest: {
        if (lpRectBorder == nullptr) return FALSE;
        const CRect& want = *lpRectBorder;
        if (want.left < 0 || want.top < 0 || want.right < 0 || want.bottom < 0) return FALSE;
        NegotiateBorderSpace(borderGet, room);
        // In a room 800 wide, 300 on the left and 400 on the right fit, while 500 and 400 do not.
        // The sums are made in 64 bits so that huge widths cannot overflow and seem to fit.
        return (LONGLONG)want.left + want.right <= room.Width() && (LONGLONG)want.top + want.bottom <= room.Height();
    }
    case borderSet: {
        // A null rectangle in borderSet gives all the border space back.
        CRect widths(0, 0, 0, 0);
        if (lpRectBorder != nullptr) {
            if (!NegotiateBorderSpace(borderRequest, lpRectBorder)) return FALSE;
            widths = *lpRectBorder;
        }
        if (widths == m_rectBorder) return TRUE;
        m_rectBorder = widths;
        RecalcLayout();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// While the old view is told, the frame has no active view, so code called from there does not see
// a half-made switch. The new one is set before it is notified. bNotify holds back only the new
// view's notice.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    m_pViewActive = nullptr;
    if (pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 leaves the choice to the frame: a minimized one is restored, any other is shown normally.
    if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    if (IsWindowVisible()) BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = GetActiveView();
    if (pView == nullptr) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = (CView*)pWnd;
            // The view is not notified yet, as the frame may still be hidden and
            // CView::OnActivateView gives focus to visible views only. The notice follows below,
            // after ActivateFrame.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Sent before the frame is shown, so the views have taken in the document's data by their
        // first paint.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr) pView->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame(-1);
        if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (GetStyle() & FWS_ADDTOTITLE) {
        CDocument* pDocument = GetActiveDocument();
        if (bAddToTitle && pDocument != nullptr) UpdateFrameTitleForDocument(pDocument->GetTitle());
        else UpdateFrameTitleForDocument(nullptr);
    }
}

// With the frame title "Editor" and the document "a.txt", a prefixing frame shows "a.txt - Editor"
// and others "Editor - a.txt". An empty or null document name leaves the frame title alone,
// without a dash.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    CString text;
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName != nullptr && *lpszDocName) {
            text = lpszDocName;
            text += _T(" - ");
        }
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName != nullptr && *lpszDocName) {
            text += _T(" - ");
            text += lpszDocName;
        }
    }
    CString cur;
    GetWindowText(cur);
    // Skips setting the same text again, which would redraw the caption; title updates often come
    // once for each view.
    if (cur != text) SetWindowText(text);
}

// The message is the first part of the command's resource string. A missing string empties
// rMessage, so old text does not linger.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    CString s;
    if (s.LoadString(nID)) AfxExtractSubString(rMessage, s, 0);
    else rMessage.Empty();
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    return DYNAMIC_DOWNCAST(CControlBar, GetDescendantWindow((int)nID, TRUE));
}

// The layout has to follow, since the client pane must take over the room of a hidden bar or give
// it up. With bDelay that is put off.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bDelay) DelayRecalcLayout();
    else RecalcLayout();
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr) {
        pCmdUI->ContinueRouting();
        return;
    }
    // Reads the bar's own style bit. IsWindowVisible would report a shown bar as hidden whenever
    // the frame itself is hidden.
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

// FALSE when this frame has no such bar, so that the command goes on to other handlers.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr) return FALSE;
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    int vk = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
             : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
             : pCmdUI->m_nID == ID_INDICATOR_SCRL ? VK_SCROLL
                                                  : 0;
    if (vk == 0) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->Enable((::GetKeyState(vk) & 1) != 0);  // the toggle bit
}

// Sent rather than posted, so the text needs to live only until the call returns.
void CFrameWnd::SetMessageText(LPCTSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText); }
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID); }

// Returns the id of the message shown before. A text in lParam wins over the id in wParam, and
// with both zero the bar is cleared. The ids are recorded even when the frame has no message bar.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT nIDLast = m_nIDLastMessage;
    m_nIDLastMessage = (UINT)wParam;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr) {
        CString strMessage;
        LPCTSTR lpsz = nullptr;
        if (lParam != 0) {
            lpsz = (LPCTSTR)lParam;
        } else if (wParam != 0) {
            // The idle message, else the command's own text.
            if (wParam == AFX_IDS_IDLEMESSAGE && !strMessage.LoadString(AFX_IDS_IDLEMESSAGE)) strMessage = _T("Ready");
            else if (wParam != AFX_IDS_IDLEMESSAGE) GetMessageString((UINT)wParam, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz != nullptr ? lpsz : _T(""));
    }
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
    return OnSetMessageString(wParam != 0 ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

// Does the work that was put off as flags, so several requests between two idle moments cost one
// update each of menu, title and layout.
LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(m_hMenuAlt);
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
    m_nIdleFlags = 0;
    return 0;
}

void CFrameWnd::OnClose() {
    CWinApp* pApp = AfxGetApp();
    CDocument* pDocument = GetActiveDocument();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // The main window closes every document with it, once each may go.
        if (!pApp->SaveAllModified()) return;
        pApp->CloseAllDocuments(FALSE);
        // The frame may already be deleted here, so the test goes through pApp and touches no
        // member.
        if (pApp->m_pMainWnd == nullptr) return;  // closing the documents took the frame
        DestroyWindow();
        return;
    }
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;  // the user said no
    if (pDocument != nullptr) {
        // The last frame of a document closes the document.
        BOOL bOther = FALSE;
        for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
            CFrameWnd* pFrame = pDocument->GetNextView(pos)->GetParentFrame();
            if (pFrame != nullptr && pFrame != this) bOther = TRUE;
        }
        if (!bOther) {
            // This destroys the frame along with the document's views, so DestroyWindow must not
            // be called after it.
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // The frame gets WM_DESTROY before its children. With the pointer cleared, a dying view finds
    // that it is not the active one and does not call back to be deactivated.
    m_pViewActive = nullptr;
    // The window destroys the menu it shows: its own, not a shared one.
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault && !(GetStyle() & WS_CHILD))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, and laying it out would shrink the panes to
    // nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// The frame passes the focus on, so that typing goes to the active view after the frame is
// activated.
void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr) m_pViewActive->SetFocus();
    else CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view (and its document) first, then the frame, then the application.
    CView* pView = GetActiveView();
    // One call covers the view, its document and the document's template.
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND hWndCtrl = (HWND)lParam;
    UINT nID = LOWORD(wParam);
    // A command from a menu or accelerator goes to the active frame first.
    CFrameWnd* pFrameWnd = GetTopLevelFrame();
    // A null control handle marks a menu or accelerator command; notices from controls stay with
    // this frame. The test that pActive is another frame keeps the message from being sent round
    // in a circle.
    if (pFrameWnd == this && hWndCtrl == nullptr && nID != 0) {
        CFrameWnd* pActive = GetActiveFrame();
        if (pActive != nullptr && pActive != this && pActive->m_hWnd != nullptr)
            return (BOOL)pActive->SendMessage(WM_COMMAND, wParam, lParam);
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        // Accelerators are translated for this frame's window, so the resulting command enters
        // OnCommand here.
        return hAccel != nullptr && ::TranslateAcceleratorW(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ---------------------------------------------------------------- CMiniFrameWnd
BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
    m_strTitle = lpWindowName;
    if (lpClassName == nullptr) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
        lpClassName = _afxWndFrameOrView;
    }
    // The tool window style is added whatever the caller asks for. For a child frame the menu
    // parameter carries the control id.
    return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                          AfxRectExtent(rect.left, rect.right), AfxRectExtent(rect.top, rect.bottom), AfxHwndOf(pParentWnd),
                          (HMENU)(UINT_PTR)nID);
}

// ---------------------------------------------------------------- CFormView
IMPLEMENT_DYNAMIC(CFormView, CView)

IMPLEMENT_DYNCREATE(CHtmlView, CFormView)

CHtmlView::CHtmlView() : CFormView((LPCTSTR) nullptr) {}

BOOL CHtmlView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // Goes past CFormView::Create, which needs a dialog template; this class is constructed with
    // none.
    return CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

// Loads nothing: it writes the address to the trace and returns FALSE. A null address is traced as
// an empty one.
BOOL CHtmlView::Navigate(LPCTSTR lpszURL, DWORD, LPCTSTR, LPCTSTR, LPVOID, DWORD) {
    CString text = _T("Navigation (no browser): ");
    text += lpszURL != nullptr ? lpszURL : _T("");
    TavAfxTrace(text);
    return FALSE;
}

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)) {}
CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwRequestedStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    // The window comes from the dialog template, so the class and window names passed in are
    // ignored.
    if (AfxCreateChildFromTemplate(this, m_lpszTemplateName, pParentWnd) == nullptr) return FALSE;
    // The template does not know the pane's id. Frames and splitters find their panes by it, so it
    // is set before any layout.
    SetDlgCtrlID((int)nID);
    // The template creation above is not given the context, so CView::OnCreate cannot attach the
    // view from it; that is done here instead.
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
    SetWindowPos(nullptr, rect.left, rect.top, AfxRectExtent(rect.left, rect.right), AfxRectExtent(rect.top, rect.bottom),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwRequestedStyle & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    // Applies the initial data stored with the template, such as the entries of list and combo
    // boxes.
    ExecuteDlgInit(m_lpszTemplateName);
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    // Puts the member values into the controls before the general update.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    // Gives the form the keyboard handling of a dialog, such as Tab and the arrow keys, but only
    // for keys meant for the form or a window inside it.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return ::IsDialogMessageW(m_hWnd, pMsg);
    return FALSE;
}

// ---------------------------------------------------------------- CSplitterWnd
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    // Must succeed once before CreateView: until then m_nRows and m_nCols offer no valid pane. A
    // splitter that already has a window is refused, since its panes depend on the present arrays.
    if (nRows < 1 || nRows > 16 || nCols < 1 || nCols > 16 || m_hWnd != nullptr) return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    // Arrays may be left from an attempt in which the window could not be created.
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
    m_pRowInfo = new CRowColInfo[nRows];
    m_pColInfo = new CRowColInfo[nCols];
    CRect rc;
    if (pParentWnd != nullptr) pParentWnd->GetClientRect(&rc);
    AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG);
    return CreateEx(0, _afxWndFrameOrView, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rc, pParentWnd, nID);
}

// Fills one empty pane; an occupied or nonexistent one gives FALSE. The size passed in becomes the
// ideal size of the whole column and row, so the last pane created in a column decides its width.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col) != nullptr) return FALSE;
    m_pColInfo[col].nIdealSize = sizeInit.cx;
    m_pRowInfo[row].nIdealSize = sizeInit.cy;
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pViewClass->CreateObject());
    if (pWnd == nullptr) return FALSE;
    if (!pWnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW & ~WS_BORDER, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      (UINT)IdFromRowCol(row, col), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (m_hWnd == nullptr) return nullptr;
    // Looks up the pane by its id and accepts only a window with a lasting C++ object; an empty
    // pane gives null.
    return FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

// Only stores the sizes. They take effect at the next RecalcLayout, which the caller has to ask
// for.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    if (row < 0 || row >= m_nRows) return;
    m_pRowInfo[row].nIdealSize = cyIdeal;
    m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    if (col < 0 || col >= m_nCols) return;
    m_pColInfo[col].nIdealSize = cxIdeal;
    m_pColInfo[col].nMinSize = cxMin;
}

// cyCur is the height given by the last layout, not the ideal one. An invalid row yields zeros.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    cyCur = cyMin = 0;
    if (row < 0 || row >= m_nRows) return;
    cyCur = m_pRowInfo[row].nCurSize;
    cyMin = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    cxCur = cxMin = 0;
    if (col < 0 || col >= m_nCols) return;
    cxCur = m_pColInfo[col].nCurSize;
    cxMin = m_pColInfo[col].nMinSize;
}

// Sizes along one direction: each pane its ideal size (at least its
// minimum), the last one takes what is left; a pane that does not fit
// gets nothing.
void CSplitterWnd::LayoutLine(CRowColInfo* infos, int nCount, int total, int gap) {
    // With a total of 300, a gap of 5 and ideal sizes of 100 and 80 for the first two of three
    // panes, they get 100 and 80, and the last gets 300 - 105 - 85 = 110. With a total of 120 they
    // get 100, 15 and 0.
    int left = total;
    for (int i = 0; i < nCount; i++) {
        CRowColInfo& info = infos[i];
        int size = i == nCount - 1 ? left : (info.nIdealSize > info.nMinSize ? info.nIdealSize : info.nMinSize);
        if (size > left) size = left;
        if (size < 0) size = 0;
        info.nCurSize = size;
        left -= size;
        if (i != nCount - 1) left -= gap;
        if (left < 0) left = 0;
    }
}

void CSplitterWnd::RecalcLayout() {
    if (m_hWnd == nullptr || m_nRows == 0) return;
    CRect rc;
    GetClientRect(&rc);
    // Widths and heights are worked out first, each direction on its own, so all panes of a column
    // share a width and all panes of a row a height.
    LayoutLine(m_pColInfo, m_nCols, rc.Width(), m_cxSplitter);
    LayoutLine(m_pRowInfo, m_nRows, rc.Height(), m_cySplitter);
    int y = 0;
    for (int row = 0; row < m_nRows; row++) {
        int x = 0;
        for (int col = 0; col < m_nCols; col++) {
            if (CWnd* pane = GetPane(row, col))
                pane->SetWindowPos(nullptr, x, y, m_pColInfo[col].nCurSize, m_pRowInfo[row].nCurSize,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
            // The offset moves on even when the pane is empty, so the other panes keep their
            // places in the grid.
            x += m_pColInfo[col].nCurSize + m_cxSplitter;
        }
        y += m_pRowInfo[row].nCurSize + m_cySplitter;
    }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}
